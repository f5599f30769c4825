#pragma once
// The fakes of the network-services tests: a network-services codec whose
// kinds, checks and transfer answers the test sets, two terminal models that
// hand it out (the generations with four and with eight kinds), a terminal
// without one, and a setup that owns a services container and answers the
// port selection's transparent-mode question.

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "codec/RecordCodec.h"
#include "model/core/CurrentContext.h"
#include "model/core/DContainer.h"
#include "model/core/ErrorText.h"
#include "model/core/ObjectTypeTable.h"
#include "platform/Clock.h"
#include "terminal/models/TerminalModel.h"
#include "terminal/setup/SetupTypes.h"
#include "terminal/setup/network/DSetupNetServices.h"
#include "terminal/setup/network/NetServiceKinds.h"

#include "support/MinimalTerminal.h"
#include "support/ModelTestState.h"

namespace setuptest {

class FakeNetCodec : public RecordCodec, public DSetupNetServicesCodecRules {
 public:
  FakeNetCodec(TerminalModel& owner, std::set<int> kinds) : RecordCodec(owner), kinds(std::move(kinds)) {}

  bool Write(TransferFrame&, DBase& o) const override {
    written.push_back(&o);
    return transferResult;
  }
  bool Read(TransferFrame&, DBase& o) const override {
    read.push_back(&o);
    return transferResult;
  }

  bool SupportsServiceType(int typeId) const override { return kinds.count(typeId) != 0; }
  bool SupportsClockSync(const Property&) const override { return clockSync; }
  // The defaults of the terminal's codec by kind.
  void ResetService(DBase& service) const override {
    auto* s = dynamic_cast<DSetupNetService*>(&service);
    if (!s) return;
    struct Row {
      int type;
      bool enabled;
      uint32_t port;
    };
    static constexpr Row rows[] = {{110, true, 6000}, {112, false, 6002}, {113, false, 6002}, {114, true, 6001},
                                   {115, false, 6004}, {116, false, 21},  {118, false, 25},   {120, false, 80}};
    for (const Row& r : rows) {
      if (r.type != s->GetTypeId()) continue;
      s->SetEnabled(r.enabled);
      s->NetServicePort().Set(r.port);
    }
    if (auto* server = dynamic_cast<DSetupNetServiceVNTPServer*>(s)) {
      server->MaxClients().Set(8);
      server->ClockSync().Set(true);
    } else if (auto* client = dynamic_cast<DSetupNetServiceVNTPClient*>(s)) {
      client->ClockSync().Set(true);
      client->ClockServer().Set(1);
    } else if (auto* tm = dynamic_cast<DSetupNetServiceTranspMode*>(s)) {
      tm->Protocol().SetValue(2);
    } else if (auto* ftp = dynamic_cast<DSetupNetServiceFTPServer*>(s)) {
      ftp->DataPort().Set(20);
      ftp->ConnectionTimeOut().Set(10);
    } else if (auto* smtp = dynamic_cast<DSetupNetServiceSMTPClient*>(s)) {
      smtp->Connection().SetValue(1);
    }
  }

  int CheckServicePort(const Property& port) const override {
    calls.push_back("CheckServicePort");
    uint32_t v = static_cast<const UIntProperty&>(port).Get();
    return v == 0 ? 1003 : v >= 10000 ? 1004 : 0;
  }
  // Addresses: empty or "D..." are word addresses, "M..." bit addresses,
  // anything else is refused by the driver.
  static int CheckRegister(const IOProperty& io) {
    const std::string& a = io.GetAddress();
    if (a.empty() || a[0] == 'D') return 0;
    return a[0] == 'M' ? 1011 : 1008;
  }
  int CheckServerDataRegIO(const IOProperty& io) const override {
    calls.push_back("CheckServerDataRegIO");
    return CheckRegister(io);
  }
  int CheckClientDataRegIO(const IOProperty& io) const override {
    calls.push_back("CheckClientDataRegIO");
    return CheckRegister(io);
  }
  int CheckClientCtrlRegIO(const IOProperty& io) const override {
    calls.push_back("CheckClientCtrlRegIO");
    return CheckRegister(io);
  }
  int CheckClockServer(const Property& number) const override {
    calls.push_back("CheckClockServer");
    uint32_t v = static_cast<const UIntProperty&>(number).Get();
    return v == 0 ? 1003 : v > 16 ? 1004 : 0;
  }

  std::set<int> kinds;
  bool clockSync = true;
  bool transferResult = true;
  mutable std::vector<DBase*> written;
  mutable std::vector<DBase*> read;
  mutable std::vector<std::string> calls;
};

// A codec of the network services that lacks the rules interface.
class BareCodec : public RecordCodec {
 public:
  using RecordCodec::RecordCodec;
  bool Write(TransferFrame&, DBase&) const override { return true; }
  bool Read(TransferFrame&, DBase&) const override { return true; }
};

class FakeTerminal : public testsupport::MinimalTerminal {
 public:
  RecordCodec* GetDSetupNetServicesCodec() override { return netCodec; }

  RecordCodec* netCodec = nullptr;
};

// The kinds of the two terminal generations with network services.
inline const std::set<int> kFourKinds{110, 112, 113, 114};
inline const std::set<int> kEightKinds{110, 112, 113, 114, 115, 116, 118, 120};

// A terminal setup as the services see it: it owns their container and
// answers the port selection's question.
class FakeSetup : public DBase, public NetServicesHost {
 public:
  FakeSetup() { services.SetOwner(this); }
  bool IsTransparentModeOnTCPIP() const override { return transparentOnTCPIP; }
  DSetupNetServices services;
  bool transparentOnTCPIP = false;
};

class NetServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Clock::Install(&clock);
    clock.SetDate({2026, 3, 14});
    RegisterModelCoreTypes();
    RegisterTerminalSetupTypes();
    v4.netCodec = &v4Codec;
    v5.netCodec = &v5Codec;
    context.SetTerminal(&v5);
    testsupport::ResetDataModelModes();
  }
  void TearDown() override {
    testsupport::ResetDataModelModes();
    Clock::Install(nullptr);
  }
  void Use(TerminalModel& terminal) { context.SetTerminal(&terminal); }

  ManualClock clock;
  FakeTerminal v4;
  FakeTerminal v5;
  FakeTerminal none;
  FakeNetCodec v4Codec{v4, kFourKinds};
  FakeNetCodec v5Codec{v5, kEightKinds};
  FixedContext context;
};

// The type ids of a container's services in list order.
inline std::vector<int> TypesOf(const DContainer& c) {
  std::vector<int> types;
  c.ForEachChild([&](const DBase& child) { types.push_back(child.GetTypeId()); });
  return types;
}

}  // namespace setuptest
