// The services container: completeness on every terminal, the terminal
// change, comparison, transfer through the codec, archive and printout.

#include <gtest/gtest.h>

#include "NetServicesFixtures.h"
#include "model/core/TextFileContext.h"
#include "platform/Archive.h"
#include "support/PrintToText.h"
#include "support/RecordingFrame.h"

namespace setuptest {
namespace {

TEST_F(NetServicesTest, ResetFillsTheSupportedKindsWithTheCodecDefaults) {
  Use(v4);
  DSetupNetServices services;
  EXPECT_TRUE(services.IsSupported());
  services.Reset();
  // Each kind goes to the head, so the list runs backwards.
  EXPECT_EQ(TypesOf(services), (std::vector<int>{114, 113, 112, 110}));
  EXPECT_TRUE(services.FindServiceByType(110)->IsEnabled());
  EXPECT_EQ(services.FindServiceByType(110)->GetPort(), 6000u);
  EXPECT_EQ(services.FindServiceByType(114)->GetPort(), 6001u);
  EXPECT_EQ(services.FindService<DSetupNetServiceVNTPServer>()->MaxClients().Get(), 8u);
  EXPECT_EQ(services.FindServiceByType(115), nullptr);

  // A reset starts over: changed settings are gone, nothing is doubled.
  services.FindServiceByType(110)->NetServicePort().Set(7000);
  services.Reset();
  EXPECT_EQ(services.GetChildCount(), 4);
  EXPECT_EQ(services.FindServiceByType(110)->GetPort(), 6000u);

  // The plain kind keeps its type through the factory and a fresh copy.
  std::unique_ptr<DBase> same(services.FindServiceByType(110)->CreateSameType());
  EXPECT_EQ(same->GetTypeId(), 110);
  EXPECT_EQ(std::string(same->GetKeyword()), "NetServiceAPLTR");
}

TEST_F(NetServicesTest, WithoutNetworkServicesNothingIsAddedAndServicesDoNotValidate) {
  DSetupNetServices services;
  Use(v5);
  services.Reset();
  ASSERT_EQ(services.GetChildCount(), 8);
  DSetupNetService* server = services.FindServiceByType(110);

  Use(none);
  EXPECT_FALSE(services.IsSupported());
  EXPECT_FALSE(server->IsSupported());
  EXPECT_FALSE(server->ValidateSelf());
  DSetupNetServices empty;
  empty.Reset();
  EXPECT_TRUE(empty.IsEmpty());

  // A codec without the services' rules: the container is there, its kinds
  // are not.
  BareCodec bare(none);
  none.netCodec = &bare;
  EXPECT_TRUE(empty.IsSupported());
  empty.Reset();
  EXPECT_TRUE(empty.IsEmpty());
  EXPECT_FALSE(server->IsSupported());
}

TEST_F(NetServicesTest, TerminalChangeAddsAndRemovesKindsAndKeepsTheOthers) {
  Use(v4);
  DSetupNetServices services;
  services.Reset();
  auto* client = services.FindService<DSetupNetServiceVNTPClient>();
  client->SetEnabled(true);
  client->NetServicePort().Set(7002);
  client->AddServer("10.0.0.7");

  Use(v5);
  services.RemoveUnsupported(true);
  EXPECT_EQ(TypesOf(services), (std::vector<int>{120, 118, 116, 115, 114, 113, 112, 110}));
  EXPECT_EQ(services.FindService<DSetupNetServiceVNTPClient>(), client);
  EXPECT_EQ(client->GetPort(), 7002u);
  EXPECT_TRUE(client->IsServerDefined(1));
  auto* tm = services.FindService<DSetupNetServiceTranspMode>();
  ASSERT_NE(tm, nullptr);
  EXPECT_FALSE(tm->IsEnabled());
  EXPECT_EQ(tm->GetPort(), 6004u);
  EXPECT_EQ(tm->Protocol().GetValue(), DSetupNetServiceTranspMode::kTCP);
  EXPECT_EQ(services.FindService<DSetupNetServiceFTPServer>()->DataPort().Get(), 20u);
  EXPECT_EQ(services.FindService<DSetupNetServiceFTPServer>()->ConnectionTimeOut().Get(), 10);
  EXPECT_EQ(services.FindService<DSetupNetServiceWWWServer>()->GetPort(), 80u);

  Use(v4);
  EXPECT_TRUE(services.RemoveUnsupported(false));
  EXPECT_TRUE(services.RemoveUnsupported(true));
  EXPECT_EQ(TypesOf(services), (std::vector<int>{114, 113, 112, 110}));
  EXPECT_EQ(client->GetPort(), 7002u);
}

// The comparison (a verify's) walks both lists in type order and leaves each
// in its own: a verify changes neither project.
TEST_F(NetServicesTest, CompareWalksByTypeLeavingBothListsAndReportsADifferentCount) {
  DSetupNetServices a, b;
  a.Reset();
  b.Reset();
  // The same services in another order are equal.
  b.SortByType();
  const auto mine = TypesOf(a), theirs = TypesOf(b);
  EXPECT_NE(mine, theirs);
  EXPECT_TRUE(a.Compare(b));
  EXPECT_TRUE(b.Compare(a));
  EXPECT_EQ(TypesOf(a), mine);
  EXPECT_EQ(TypesOf(b), theirs);

  b.FindServiceByType(114)->NetServicePort().Set(6101);
  EXPECT_FALSE(a.Compare(b));

  Use(v4);
  DSetupNetServices four;
  four.Reset();
  StartVerifyLog();
  SetVerifyReporting(true);
  EXPECT_FALSE(a.Compare(four));
  SetVerifyReporting(false);
  const VerifyLog* log = GetVerifyLog();
  ASSERT_NE(log, nullptr);
  std::vector<std::string> messages;
  for (int i = 0; i < log->GetCount(); ++i) {
    std::string object, message;
    DBase* o = nullptr;
    log->GetAt(i, object, message, o);
    messages.push_back(message);
  }
  EXPECT_NE(std::find(messages.begin(), messages.end(), "Different no of services"), messages.end());
}

TEST_F(NetServicesTest, TransferGoesThroughTheNetworkServicesCodec) {
  DSetupNetServices services;
  services.Reset();
  RecordingFrame frame;
  EXPECT_TRUE(services.SendRecord(frame));
  EXPECT_TRUE(services.ReceiveRecord(frame));
  EXPECT_EQ(v5Codec.written, (std::vector<DBase*>{&services}));
  EXPECT_EQ(v5Codec.read, (std::vector<DBase*>{&services}));

  v5Codec.transferResult = false;
  EXPECT_FALSE(services.SendRecord(frame));
  Use(none);
  EXPECT_FALSE(services.SendRecord(frame));
  EXPECT_FALSE(services.ReceiveRecord(frame));
}

TEST_F(NetServicesTest, ArchiveRoundTripKeepsEveryKindAndItsSettings) {
  DSetupNetServices services;
  services.Reset();
  services.FindServiceByType(110)->NetServicePort().Set(6100);
  auto* client = services.FindService<DSetupNetServiceVNTPClient>();
  client->SetEnabled(true);
  client->DataRegIO().FromString("D100");
  client->ServerEntry(15).Set("192.168.0.16");
  auto* smtp = services.FindService<DSetupNetServiceSMTPClient>();
  smtp->Connection().SetValue(2);
  smtp->AddAddress("service@example.org");
  services.FindService<DSetupNetServiceTranspMode>()->Protocol().SetValue(DSetupNetServiceTranspMode::kUDP);
  services.FindService<DSetupNetServiceFTPServer>()->PreLoginText().Set("Welcome");
  services.FindService<DSetupNetServiceFTPServer>()->ConnectionTimeOut().Set(-5);

  Archive out;
  out.WriteObject(&services);
  Archive in(out.GetData(), "services.jvp");
  std::unique_ptr<DSetupNetServices> back(in.ReadObjectAs<DSetupNetServices>());
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(TypesOf(*back), TypesOf(services));
  EXPECT_TRUE(back->Compare(services));
  EXPECT_EQ(back->FindServiceByType(110)->GetPort(), 6100u);
  EXPECT_EQ(back->FindService<DSetupNetServiceVNTPClient>()->ServerEntry(15).Get(), "192.168.0.16");
  EXPECT_EQ(back->FindService<DSetupNetServiceSMTPClient>()->AddressEntry(0).Get(), "service@example.org");
  EXPECT_EQ(back->FindService<DSetupNetServiceFTPServer>()->ConnectionTimeOut().Get(), -5);
  EXPECT_EQ(back->FindServiceByType(110)->GetOwner(), back.get());
}

TEST_F(NetServicesTest, ArchiveDropsWhatIsNotAService) {
  // A damaged file: the services container holding a plain container.
  DSetupNetServices services;
  services.Reset();
  // Bypass the container's own check the way a file can.
  DContainer& raw = services;
  raw.AddTail(new DContainer);
  ASSERT_EQ(services.GetChildCount(), 9);
  Archive out;
  out.WriteObject(&services);
  Archive in(out.GetData(), "damaged.jvp");
  std::unique_ptr<DSetupNetServices> back(in.ReadObjectAs<DSetupNetServices>());
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->GetChildCount(), 8);
}

TEST_F(NetServicesTest, TextFileRoundTripOfTheContainer) {
  DSetupNetServices services;
  services.Reset();
  services.FindService<DSetupNetServiceVNTPClient>()->ServerEntry(2).Set("10.1.1.3");
  services.FindService<DSetupNetServiceSMTPClient>()->AddressEntry(15).Set("ops@example.org");
  services.FindService<DSetupNetServiceWWWServer>()->UserName().Set("admin");

  TextFileContext out;
  out.OpenMemory();
  ASSERT_TRUE(services.ExportText(out));
  std::string text = out.TakeText();
  EXPECT_NE(text.find("[NetServices]"), std::string::npos);
  EXPECT_NE(text.find("[[NetServiceAPLTR]]"), std::string::npos);
  EXPECT_NE(text.find("VNTPServer_3=10.1.1.3"), std::string::npos);
  EXPECT_NE(text.find("Address_16=ops@example.org"), std::string::npos);
  EXPECT_NE(text.find("Connection=TCP/IP Connection 1"), std::string::npos);

  TextFileContext in;
  in.OpenText(text, "services.txt");
  in.NextLine();
  in.NextLine();
  in.EnterSection();
  DSetupNetServices back;
  ASSERT_TRUE(back.ImportText(in));
  EXPECT_EQ(TypesOf(back), TypesOf(services));
  EXPECT_TRUE(back.Compare(services));
  EXPECT_EQ(back.FindService<DSetupNetServiceWWWServer>()->UserName().Get(), "admin");
}

TEST_F(NetServicesTest, PrintoutListsTheServicesUnderTheTitle) {
  FakeSetup setup;
  setup.services.Reset();
  auto* client = setup.services.FindService<DSetupNetServiceVNTPClient>();
  client->ServerEntry(2).Set("10.1.1.3");
  client->DataRegIO().FromString("D7");
  setup.services.FindService<DSetupNetServiceTranspMode>()->Protocol().SetValue(DSetupNetServiceTranspMode::kUDP);

  PrintOptions options;
  options.printSetup = 1;
  std::string text = testprint::PrintObjectToText(setup.services, options, "net_services");
  size_t title = text.find("Network services setup");
  size_t tm = text.find("Transparent Mode");
  size_t tmEnabled = text.find("Service enabled", tm);
  size_t protocol = text.find("Protocol:", tm);
  size_t next = text.find("Terminal Controller");
  ASSERT_NE(title, std::string::npos) << text;
  ASSERT_NE(tm, std::string::npos) << text;
  EXPECT_LT(title, tm);
  // The protocol line ends the transparent-mode part, after its enabled line.
  EXPECT_LT(tmEnabled, protocol);
  EXPECT_LT(protocol, next);
  EXPECT_NE(text.find("UDP", protocol), std::string::npos);
  EXPECT_NE(text.find("6004"), std::string::npos);
  EXPECT_NE(text.find("VNTP Servers"), std::string::npos);
  EXPECT_NE(text.find("Server 3"), std::string::npos);
  EXPECT_EQ(text.find("Server 1 "), std::string::npos);
  EXPECT_NE(text.find("Data register"), std::string::npos);

  options.printSetup = 0;
  text = testprint::PrintObjectToText(setup.services, options, "net_services_off");
  EXPECT_EQ(text.find("Network services setup"), std::string::npos);
}

}  // namespace
}  // namespace setuptest
