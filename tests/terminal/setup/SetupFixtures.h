#pragma once
// The fakes of the setup tests: a setup codec whose answers the test sets
// (it carries every setup rules interface), a terminal model that hands it
// out for the getters the test chooses, a project that owns a setup and
// hands out its members, and the defaults the terminals give the setup parts.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "codec/RecordCodec.h"
#include "model/contents/DriverConfig.h"
#include "model/contents/ProjectAccess.h"
#include "model/core/CurrentContext.h"
#include "model/core/DataLevel.h"
#include "model/core/ErrorText.h"
#include "model/core/ObjectTypeTable.h"
#include "model/core/TextFileContext.h"
#include "platform/Archive.h"
#include "platform/Clock.h"
#include "terminal/models/TerminalModel.h"
#include "terminal/setup/DCommPort.h"
#include "terminal/setup/DPortConfig.h"
#include "terminal/setup/DPortSel.h"
#include "terminal/setup/DSetup.h"
#include "terminal/setup/DSetupAlarm.h"
#include "terminal/setup/DSetupClock.h"
#include "terminal/setup/DSetupCountry.h"
#include "terminal/setup/DSetupDataBuffert.h"
#include "terminal/setup/DSetupExpansionPorts.h"
#include "terminal/setup/DSetupIndex.h"
#include "terminal/setup/DSetupOnline.h"
#include "terminal/setup/DSetupPeripherals.h"
#include "terminal/setup/DSetupSystemSignals.h"
#include "terminal/setup/SetupRules.h"
#include "terminal/setup/SetupTypes.h"
#include "terminal/setup/network/DSetupNetAccounts.h"
#include "terminal/setup/network/DSetupNetConnections.h"
#include "terminal/setup/network/DSetupNetServices.h"

#include "support/MinimalTerminal.h"
#include "support/ModelTestState.h"
#include "support/RecordingPrompt.h"
#include "support/TestDriver.h"

namespace setuptest {

// A setup codec: every property is used unless the test says otherwise,
// values pass unless a check says otherwise, and the object check asks the
// value checks of the used properties in walker order.
class FakeSetupCodec : public RecordCodec,
                       public DSetupIndexRules,
                       public DSetupAlarmRules,
                       public DSetupSystemSignalsRules,
                       public DSetupExpansionPortsRules,
                       public DSetupNetConnRules,
                       public DSetupNetAccountRules {
 public:
  using Check = std::function<int(const Property&)>;
  explicit FakeSetupCodec(TerminalModel& owner) : RecordCodec(owner) {}

  bool Write(TransferFrame&, DBase& o) const override {
    written.push_back(&o);
    return true;
  }
  bool Read(TransferFrame&, DBase& o) const override {
    read.push_back(&o);
    return true;
  }
  int GetRecordSize(const DBase&) const override { return recordSize; }

  bool IsPropertyActive(const Property& p) const override { return !useNone && unused.count(p.GetKey()) == 0; }
  int CheckPropertyValue(const Property& p) const override {
    auto it = checks.find(p.GetKey());
    return it == checks.end() ? 0 : it->second(p);
  }
  int ValidateObject(DBase& object, Property** failing) const override {
    int code = 0;
    object.VisitProperties([&](Property& p, const PropertyWalkerEntry&) {
      if (!p.IsActive()) return DBase::Visit::Next;
      code = CheckPropertyValue(p);
      if (code == 0 || code == 1001) return DBase::Visit::Next;
      if (failing) *failing = &p;
      return DBase::Visit::Stop;
    });
    return code;
  }
  void SetDefaults(DBase& object) const override {
    if (defaults) defaults(object);
  }

  bool IsEntryUsed(const IOProperty&, int number) const override { return number < usedIndexEntries; }
  bool IsListSizeInKilobytes() const override { return kilobytes; }
  uint32_t GetMaxCommandsLength() const override { return maxCommands; }
  int GetExpansionSlotCount() const override { return slots; }
  int CheckLogonScript(DBase& connection, Property** failing) const override;
  bool SupportsAccountRight(int index) const override { return index < knownRights; }

  bool useNone = false;
  std::set<std::string> unused;
  std::map<std::string, Check> checks;
  std::function<void(DBase&)> defaults;
  int usedIndexEntries = 8;
  bool kilobytes = false;
  uint32_t maxCommands = 40;
  int slots = 2;
  int knownRights = 4;
  int recordSize = 0;
  // The controller port's port after its defaults.
  int32_t plcPortDefault = 1;
  mutable std::vector<DBase*> written;
  mutable std::vector<DBase*> read;
};

// The defaults the terminal models give the setup parts (the same on every
// model here but for the codec's settings).
void ApplyPartDefaults(DBase& object, const FakeSetupCodec& codec);

// A terminal that hands out the fake codec for the getters the test puts in.
class FakeSetupTerminal : public testsupport::MinimalTerminal {
 public:
  FakeSetupTerminal();

#define JV_FAKE_GETTER(name) \
  RecordCodec* Get##name() override { return Lookup(CodecGetter::name); }
  JV_TERMINAL_CODEC_GETTERS(JV_FAKE_GETTER)
#undef JV_FAKE_GETTER

  TerminalScreenInfo* GetScreenInfo() override { return screen.get(); }
  bool IsFourthGeneration() const override { return fourthGeneration; }
  bool IsSecondBrand() const override { return secondBrand; }

  // Hands out the codec for every setup getter.
  void UseEverySetupCodec();
  void Use(CodecGetter getter) { handedOut.insert(getter); }
  void Drop(CodecGetter getter) { handedOut.erase(getter); }
  void SetColors(int colors) { screen = std::make_unique<TerminalScreenInfo>(2, 40, 16, 100, 320, 240, colors); }

  FakeSetupCodec codec{*this};
  std::set<CodecGetter> handedOut;
  // Another codec for a getter.
  std::map<CodecGetter, RecordCodec*> others;
  std::unique_ptr<TerminalScreenInfo> screen;
  bool fourthGeneration = false;
  bool secondBrand = false;

 private:
  RecordCodec* Lookup(CodecGetter g) {
    if (auto it = others.find(g); it != others.end()) return it->second;
    return handedOut.count(g) ? &codec : nullptr;
  }
};

// A project as the setup sees it: it owns a setup and hands out its members,
// and it has the two default object colours as attributes.
class SetupProject : public DataLevel<SetupProject, DBase>, public ProjectAccess {
 public:
  SetupProject() : ProjectAccess(reinterpret_cast<DProject*>(this)) {}
  static bool OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry);
  int GetTypeId() const override { return 11; }

  bool CreateMembers() override {
    setup = std::make_unique<DSetup>();
    setup->SetOwner(this);
    return true;
  }
  TerminalModel* GetTerminal() override { return nullptr; }
  TerminalModel* SwapTerminal(TerminalModel*) override { return nullptr; }
  DPLCDriver* GetDriver() override { return nullptr; }
  IONameSource* GetTagLink() override { return nullptr; }
  DefaultColorTable* GetColorTable() override { return nullptr; }
  DSetup* GetSetup() override { return setup.get(); }
  DSetupSystemSignals* GetSetupSystemSignals() override { return setup ? setup->GetSystemSignals() : nullptr; }
  DSetupIndex* GetSetupIndex() override { return setup ? setup->GetIndex() : nullptr; }
  DSetupClock* GetSetupClock() override { return setup ? setup->GetClock() : nullptr; }
  DSetupCountry* GetSetupCountry() override { return setup ? setup->GetCountry() : nullptr; }
  DSetupOnline* GetSetupOnline() override { return setup ? setup->GetOnline() : nullptr; }
  DSetupAlarm* GetSetupAlarm() override { return setup ? setup->GetAlarm() : nullptr; }
  DSetupUI* GetSetupUI() override { return setup ? setup->GetUI() : nullptr; }
  DSetupNetServices* GetNetServices() override { return setup ? setup->GetNetServices() : nullptr; }
  DSetupNetConnections* GetNetConnections() override { return setup ? setup->GetNetConnections() : nullptr; }
  DSetupNetAccounts* GetNetAccounts() override { return setup ? setup->GetNetAccounts() : nullptr; }
  DSetupExpansionPorts* GetExpansionPorts() override { return setup ? setup->GetExpansionPorts() : nullptr; }
  DSetupPrinter* GetSetupPrinter() override { return setup ? setup->GetPrinter() : nullptr; }
  DSetupDataBuffert* GetSetupDataBuffert() override { return setup ? setup->GetDataBuffert() : nullptr; }
  DSetupDisk* GetSetupDisk() override { return setup ? setup->GetDisk() : nullptr; }
  DBlockContainer* GetBlockContainer() override { return nullptr; }
  DAlarmContainer* GetAlarmContainer() override { return nullptr; }
  DAlarmGroupContainer* GetAlarmGroupContainer() override { return nullptr; }
  DPassword* GetPassword() override { return nullptr; }
  DTimeChContainer* GetTimeChContainer() override { return nullptr; }
  DKeyContainer* GetKeyContainer() override { return nullptr; }
  DLEDContainer* GetLEDContainer() override { return nullptr; }
  DSymbolContainer* GetSymbolContainer() override { return nullptr; }
  DTextStripContainer* GetTextStripContainer() override { return nullptr; }
  DTextLibrary* GetTextLibrary() override { return nullptr; }
  bool GetClockFormats(std::string& date, std::string& time) override {
    DSetupClock* clock = GetSetupClock();
    if (!clock) return false;
    date = clock->DateFormat().Get();
    time = clock->TimeFormat().Get();
    return true;
  }
  DDriverConfig* GetDriverConfig() override { return &driverConfig; }
  int32_t GetDefaultVNTPStation() override { return 0; }
  bool GetVNTPClient(VNTPClientInfo&) override { return false; }
  int32_t GetPLCPortSetting() override { return 0; }

  DProject* Handle() { return GetProject(); }

  static inline const PropertyDesc kDefaultBg{.key = "DefaultObjectBgColor"};
  static inline const PropertyDesc kDefaultFg{.key = "DefaultObjectFgColor"};
  ColorProperty defaultBg{kDefaultBg, 99};
  ColorProperty defaultFg{kDefaultFg, 99};
  std::unique_ptr<DSetup> setup;
  DDriverConfig driverConfig;
};

// The PLC driver of a test: the test driver with the answers a test changes.
struct DriverAnswers {
  bool clockFunction = true;            // function 4
  bool transparentMode = true;          // function 2
  bool allowsPorts = true;              // IsFunctionValidOnPort
  int16_t port = 1;                     // GetDefaultSerialCommPar
  int32_t baud = 9600;
  int16_t dataBits = 8;
  int16_t stopBits = 1;
  char parity = 'N';
};
DriverAnswers& Answers();
std::unique_ptr<DPLCDriver> MakeSetupDriver();

class SetupTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // A setup test project made current, with its members.
  SetupProject& MakeProject();
  void Use(TerminalModel* t) { context.SetTerminal(t); }

  ManualClock clock;
  testsupport::RecordingPrompt prompt;
  FakeSetupTerminal terminal;
  FixedContext context;
  std::unique_ptr<DPLCDriver> driver;
  std::unique_ptr<SetupProject> project;
};

// The key lines an object exports of its own (the DBase lines left out).
std::vector<std::string> ExportedLines(DBase& object);
// The whole export of an object.
std::string ExportText(DBase& object);
// An object read from a text of one section (its header on the first line).
void ImportInto(DBase& object, const std::string& text);
// Archive round trip through an object record.
template <class T>
std::unique_ptr<T> ArchiveCopy(T& object) {
  Archive out;
  out.WriteObject(&object);
  Archive in(out.GetData(), "setup.jvp");
  return std::unique_ptr<T>(in.ReadObjectAs<T>());
}

}  // namespace setuptest
