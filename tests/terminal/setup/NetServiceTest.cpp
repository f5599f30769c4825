// Single network services: the one walker level, copy, compare, archive and
// text forms, the numbered entries and the whole-service check.

#include <gtest/gtest.h>

#include "NetServicesFixtures.h"
#include "model/core/TextFileContext.h"
#include "platform/Archive.h"

namespace setuptest {
namespace {

std::vector<std::string> KeysOfAllLevels(const DBase& object) {
  std::vector<std::string> keys;
  object.VisitProperties([&](Property& p, const PropertyWalkerEntry&) {
    keys.push_back(p.GetKey());
    return DBase::Visit::Next;
  });
  return keys;
}

TEST_F(NetServicesTest, TransparentModeHasOneWalkerLevelButCopiesTheBaseLevel) {
  DSetupNetServiceTranspMode tm;
  EXPECT_EQ(tm.GetTypeId(), 115);
  EXPECT_EQ(tm.Protocol().GetValue(), DSetupNetServiceTranspMode::kTCP);
  EXPECT_EQ(tm.GetPropertyWalker(1), nullptr);
  EXPECT_EQ(KeysOfAllLevels(tm), (std::vector<std::string>{"NetServiceEnabled", "NetServicePort", "Protocol"}));

  tm.Doc().Set("spare channel");
  tm.CreateTime().Set("20200101");
  tm.SetEnabled(true);
  tm.NetServicePort().Set(6010);
  tm.Protocol().SetValue(DSetupNetServiceTranspMode::kUDP);
  std::unique_ptr<DBase> copy(tm.CreateSameType());
  ASSERT_NE(dynamic_cast<DSetupNetServiceTranspMode*>(copy.get()), nullptr);
  copy->CopyFrom(tm);
  auto& c = static_cast<DSetupNetServiceTranspMode&>(*copy);
  EXPECT_EQ(c.Doc().Get(), "spare channel");
  EXPECT_EQ(c.CreateTime().Get(), "20200101");
  EXPECT_TRUE(c.IsEnabled());
  EXPECT_EQ(c.GetPort(), 6010u);
  EXPECT_EQ(c.Protocol().GetValue(), DSetupNetServiceTranspMode::kUDP);
  EXPECT_TRUE(c.Compare(tm));

  // The other service of the same port settings is not equal: another type.
  DSetupNetService plain(115 - 1);
  EXPECT_FALSE(tm.Compare(plain));
}

TEST_F(NetServicesTest, EveryKindWalksTheServicePropertiesFirst) {
  struct Case {
    int type;
    size_t count;
    const char* third;
    const char* last;
  };
  const Case cases[] = {
      {110, 2, nullptr, "NetServicePort"},
      {112, 5, "DataRegIO", "NetServiceMaxClients"},
      {113, 22, "CtrlRegIO", "VNTPServer_16"},
      {114, 3, "RequestAuthentication", "RequestAuthentication"},
      {115, 3, "Protocol", "Protocol"},
      {116, 7, "DataPort", "ConnectionTimeOut"},
      {118, 22, "MailServer", "Address_16"},
      {120, 3, "UserName", "UserName"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    std::unique_ptr<DBase> service(TypeTableFindFactory(c.type));
    ASSERT_NE(service, nullptr);
    EXPECT_EQ(service->GetTypeId(), c.type);
    std::vector<std::string> keys = KeysOfAllLevels(*service);
    ASSERT_EQ(keys.size(), c.count);
    EXPECT_EQ(keys[0], "NetServiceEnabled");
    EXPECT_EQ(keys[1], "NetServicePort");
    if (c.third) {
      EXPECT_EQ(keys[2], c.third);
    }
    EXPECT_EQ(keys.back(), c.last);
    // Every entry is a scalar of its own key.
    PropertyWalkerEntry e;
    for (int i = 0; service->GetPropertyWalker(0)(service.get(), i, e); ++i) EXPECT_EQ(e.arrayIndex, -1);
  }
}

TEST_F(NetServicesTest, ArchiveHoldsTheBaseLevelThenTheServiceProperties) {
  DSetupNetServiceTranspMode tm;
  tm.SetEnabled(true);
  tm.NetServicePort().Set(6004);
  tm.Protocol().SetValue(DSetupNetServiceTranspMode::kUDP);
  Archive out;
  tm.Serialize(out);
  const std::vector<uint8_t>& bytes = out.GetData();
  // After the dates, the documentation text, the size and the null owner:
  // NetServiceEnabled, NetServicePort, Protocol as 16-bit words.
  const std::vector<uint8_t> tail{0x01, 0x00, 0x74, 0x17, 0x01, 0x00};
  ASSERT_GE(bytes.size(), tail.size());
  EXPECT_EQ(std::vector<uint8_t>(bytes.end() - 6, bytes.end()), tail);
  Archive plainOut;
  DSetupNetService plain;
  plain.Serialize(plainOut);
  EXPECT_EQ(bytes.size(), plainOut.GetData().size() + 2);

  Archive in(bytes, "tm");
  DSetupNetServiceTranspMode back;
  back.Serialize(in);
  EXPECT_TRUE(back.Compare(tm));
  EXPECT_EQ(in.GetPosition(), bytes.size());
}

TEST_F(NetServicesTest, TextSectionOfTheTransparentMode) {
  DSetupNetServiceTranspMode tm;
  tm.NetServicePort().Set(6004);
  TextFileContext out;
  out.OpenMemory();
  ASSERT_TRUE(tm.ExportText(out));
  std::string text = out.TakeText();
  EXPECT_NE(text.find("[NetServiceTransparentMode]"), std::string::npos);
  size_t doc = text.find("Doc=");
  size_t enabled = text.find("NetServiceEnabled=FALSE");
  size_t port = text.find("NetServicePort=6004");
  size_t protocol = text.find("Protocol=TCP");
  ASSERT_NE(protocol, std::string::npos) << text;
  EXPECT_LT(doc, enabled);
  EXPECT_LT(enabled, port);
  EXPECT_LT(port, protocol);

  // Choice names are matched exactly on import.
  for (auto [line, expected] : {std::pair{"Protocol=UDP", 1}, {"Protocol=udp", 2}, {"Protocol=TCP", 2}}) {
    DSetupNetServiceTranspMode in;
    TextFileContext ctx;
    ctx.OpenText(std::string("[NetServiceTransparentMode]\n") + line + "\n");
    ctx.NextLine();
    ctx.NextLine();
    in.ImportLine(ctx);
    EXPECT_EQ(in.Protocol().GetValue(), expected) << line;
  }
}

TEST_F(NetServicesTest, ServerEntries) {
  DSetupNetServiceVNTPClient client;
  StringEntryProperty* entry = nullptr;
  int number = 0;
  EXPECT_FALSE(client.FirstServer(entry, number));
  EXPECT_FALSE(client.GetServer(0, entry));
  EXPECT_FALSE(client.GetServer(17, entry));

  // The only server in the last entry: found as number 16, then the end.
  client.ServerEntry(15).Set("10.0.0.16");
  ASSERT_TRUE(client.FirstServer(entry, number));
  EXPECT_EQ(number, 16);
  EXPECT_EQ(entry, &client.ServerEntry(15));
  EXPECT_FALSE(client.NextServer(entry, number));
  EXPECT_FALSE(client.NextServer(entry, number));

  for (int i = 0; i < 15; ++i) EXPECT_TRUE(client.AddServer("10.0.0." + std::to_string(i + 1)));
  EXPECT_FALSE(client.AddServer("10.0.0.99"));
  for (int i = 0; i < 16; ++i) EXPECT_EQ(client.ServerEntry(i).Get(), "10.0.0." + std::to_string(i + 1));
  EXPECT_EQ(client.FindEmptyServer(0), -1);

  EXPECT_EQ(client.ClearServer(5), 4);
  EXPECT_EQ(client.ClearServer(0), -1);
  EXPECT_EQ(client.ClearServer(17), 16);
  EXPECT_EQ(client.FindEmptyServer(0), 4);
  EXPECT_EQ(client.FindNextServer(4), 5);
  EXPECT_EQ(client.FindNextServer(-3), 0);
  EXPECT_EQ(client.FindNextServer(16), -1);

  std::vector<int> numbers;
  for (bool more = client.FirstServer(entry, number); more; more = client.NextServer(entry, number))
    numbers.push_back(number);
  EXPECT_EQ(numbers.size(), 15u);
  EXPECT_EQ(numbers, client.GetDefinedServerNumbers());

  // A server is defined only while the client runs.
  EXPECT_FALSE(client.IsServerDefined(1));
  client.SetEnabled(true);
  EXPECT_TRUE(client.IsServerDefined(1));
  EXPECT_FALSE(client.IsServerDefined(5));
  EXPECT_FALSE(client.IsServerDefined(0));
  EXPECT_FALSE(client.IsServerDefined(17));

  // The SMTP client's keys come from the string table.
  DSetupNetServiceSMTPClient smtp;
  EXPECT_STREQ(smtp.AddressEntry(0).GetKey(), "Address_1");
  EXPECT_STREQ(smtp.AddressEntry(15).GetKey(), "Address_16");
  EXPECT_EQ(smtp.Connection().GetValue(), 1);
}

// One check of an enabled service on the terminal with eight kinds.
struct ValidationCase {
  const char* name;
  int type;
  std::function<void(DSetupNetService&)> setup;
  int code;            // LastErrorCode after the check; 0 when it passes
  const char* text;    // the error text, or null
  const char* failing; // the failing property's key, or null
};

TEST_F(NetServicesTest, WholeServiceCheckOfEnabledServices) {
  auto client = [](DSetupNetService& s) -> DSetupNetServiceVNTPClient& {
    return static_cast<DSetupNetServiceVNTPClient&>(s);
  };
  const ValidationCase cases[] = {
      {"port 9999", 110, [](DSetupNetService& s) { s.NetServicePort().Set(9999); }, 0, nullptr, nullptr},
      {"port 10000", 110, [](DSetupNetService& s) { s.NetServicePort().Set(10000); }, 1004, "Value is too large",
       "NetServicePort"},
      {"port 0", 114, [](DSetupNetService& s) { s.NetServicePort().Set(0); }, 1003, "Value is too small",
       "NetServicePort"},
      {"server bit register", 112,
       [](DSetupNetService& s) { static_cast<DSetupNetServiceVNTPServer&>(s).DataRegIO().FromString("M3"); }, 1011,
       "I/O must be of word type", "DataRegIO"},
      {"client data before control", 113,
       [&](DSetupNetService& s) {
         client(s).CtrlRegIO().FromString("X1");
         client(s).DataRegIO().FromString("M1");
       },
       1011, nullptr, "DataRegIO"},
      {"client control block", 113, [&](DSetupNetService& s) { client(s).CtrlRegIO().FromString("X1"); }, 1008,
       nullptr, "CtrlRegIO"},
      {"clock server 0", 113,
       [&](DSetupNetService& s) {
         client(s).ClockSync().Set(true);
         client(s).ClockServer().Set(0);
       },
       1003, nullptr, "ClockServer"},
      {"clock server without sync", 113,
       [&](DSetupNetService& s) {
         client(s).ClockSync().Set(false);
         client(s).ClockServer().Set(40);
       },
       0, nullptr, nullptr},
      {"duplicate servers", 113,
       [&](DSetupNetService& s) {
         client(s).ServerEntry(1).Set("10.0.0.1");
         client(s).ServerEntry(4).Set("10.0.0.2");
         client(s).ServerEntry(9).Set("10.0.0.1");
         client(s).ServerEntry(12).Set("10.0.0.2");
       },
       1071, "Duplicate VNTP server", "VNTPServer_10"},
      {"servers differing in case", 113,
       [&](DSetupNetService& s) {
         client(s).ServerEntry(0).Set("host");
         client(s).ServerEntry(1).Set("HOST");
       },
       0, nullptr, nullptr},
      {"transparent mode outside a setup", 115, [](DSetupNetService&) {}, 1071,
       DSetupNetServiceTranspMode::kNotAttachedText, "NetServiceEnabled"},
  };
  for (const ValidationCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<DBase> made(TypeTableFindFactory(c.type));
    auto& service = static_cast<DSetupNetService&>(*made);
    service.Reset();
    service.SetEnabled(true);
    c.setup(service);
    ClearErrorText();
    Property* failing = nullptr;
    EXPECT_EQ(service.ValidateSelf(&failing), c.code == 0);
    EXPECT_EQ(LastErrorCode(), c.code);
    if (c.text) {
      EXPECT_EQ(ErrorTextCopy(), c.text);
    }
    if (c.failing) {
      ASSERT_NE(failing, nullptr);
      EXPECT_STREQ(failing->GetKey(), c.failing);
    } else {
      EXPECT_EQ(failing, nullptr);
    }
  }
}

TEST_F(NetServicesTest, DisabledServicesPassAndTheCodecIsAskedPerKind) {
  DSetupNetServiceVNTPClient client;
  client.NetServicePort().Set(0);
  client.ServerEntry(0).Set("10.0.0.1");
  client.ServerEntry(1).Set("10.0.0.1");
  EXPECT_TRUE(client.ValidateSelf());
  EXPECT_TRUE(v5Codec.calls.empty());

  client.SetEnabled(true);
  client.NetServicePort().Set(6002);
  client.ClockSync().Set(true);
  EXPECT_FALSE(client.ValidateSelf());
  EXPECT_EQ(v5Codec.calls, (std::vector<std::string>{"CheckServicePort", "CheckClientDataRegIO",
                                                      "CheckClientCtrlRegIO", "CheckClockServer"}));

  // Field checks of the dialogs go to the same named checks.
  v5Codec.calls.clear();
  DSetupNetServiceVNTPServer server;
  EXPECT_TRUE(server.DataRegIO().IsValidText("D10"));
  EXPECT_FALSE(server.DataRegIO().IsValidText("M10"));
  EXPECT_EQ(LastErrorCode(), 1011);
  EXPECT_FALSE(client.ClockServer().IsValidValue(17));
  EXPECT_TRUE(client.ClockServer().IsValidValue(16));
  EXPECT_EQ(v5Codec.calls, (std::vector<std::string>{"CheckServerDataRegIO", "CheckServerDataRegIO",
                                                      "CheckClockServer", "CheckClockServer"}));
  Use(none);
  EXPECT_FALSE(client.ClockServer().IsValidValue(1));
  EXPECT_FALSE(client.DataRegIO().IsValidText("D10"));
}

TEST_F(NetServicesTest, TransparentModeMustBeAttachedToATCPIPConnection) {
  FakeSetup setup;
  setup.services.Reset();
  auto* tm = setup.services.FindService<DSetupNetServiceTranspMode>();
  ASSERT_NE(tm, nullptr);
  EXPECT_TRUE(tm->ValidateSelf());  // disabled
  tm->SetEnabled(true);
  EXPECT_FALSE(tm->ValidateSelf());
  setup.transparentOnTCPIP = true;
  EXPECT_TRUE(tm->ValidateSelf());

  // In report-all mode the failure goes to the error list with its text.
  setup.transparentOnTCPIP = false;
  SetErrorReporting(true);
  EXPECT_FALSE(setup.services.ValidateSelf());
  const ErrorList* list = GetErrorList();
  ASSERT_NE(list, nullptr);
  ASSERT_FALSE(list->empty());
  EXPECT_EQ(list->back().object, tm);
  SetErrorReporting(false, true);
}

}  // namespace
}  // namespace setuptest
