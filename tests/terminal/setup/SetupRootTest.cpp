// The terminal setup root: its 22 members and their orders, the round trips
// through archive, text file and copy, reset, compare, validation, the
// listing and the ports after a driver change.

#include <gtest/gtest.h>

#include "NetServicesFixtures.h"
#include "SetupFixtures.h"
#include "support/PrintToText.h"

namespace setuptest {
namespace {

// The member type ids in the order of construction.
const std::vector<int> kMemberTypes = {79, 72, 69, 68, 76, 92, 93, 91, 67, 80, 77,
                                       70, 71, 81, 75, 108, 106, 107, 87, 109, 121, 123};

// The child section keywords of a text, in order.
std::vector<std::string> ChildSections(const std::string& text) {
  std::vector<std::string> sections;
  size_t pos = 0;
  // Fits exported text only, where a child header starts a new line, is indented by four spaces
  // and opens with two brackets. Headers written at the margin, like those in the hand-made import
  // text below, are not found.
  const std::string header = "\n    [[";
  while ((pos = text.find(header, pos)) != std::string::npos) {
    pos += header.size();
    // A third bracket straight after the two means a section one level deeper, which is not a
    // child of the root. The position is already past the header, so the next search moves on.
    if (text[pos] == '[') continue;
    sections.push_back(text.substr(pos, text.find("]]", pos) - pos));
  }
  return sections;
}

// Changes a value of every member that has one of its own.
void Change(DSetup& s) {
  // These values must differ from what a new or reset setup holds, or the round trip and reset
  // tests would pass without proving anything: the language becomes 6, for example, where a reset
  // gives 1. The services are left alone because a new setup has none.
  s.GetSystemSignals()->IODisplay().FromString("D1");
  s.GetIndex()->Entry(5).FromString("D5");
  s.GetCountry()->Language().SetValue(6);
  s.GetClock()->DateFormat().Set("DD/MM/YY");
  s.GetOnline()->OnlineLEDs().Set(true);
  s.GetPLCPort()->Station().Set(7);
  s.GetPTNPort()->Station().Set(3);
  s.GetNetPort()->Station().SetValue(4);
  s.GetAlarm()->Symbol().SetValue(3);
  s.GetUI()->Speed().Set(33);
  s.GetPrinter()->PaperType().SetValue(3);
  s.GetDataBuffert()->Size().Set(99);
  s.GetDisk()->Extension().Set("CSV");
  s.GetExpansionPorts()->Card1Type().SetValue(DSetupExpansionPorts::k50E);
  s.GetModem()->PhoneNo(2).Set("0123");
  s.GetPortSel()->PrinterPort().SetValue(3);
  // The two serial configurations are changed in different properties, so a copy that mixes them
  // up does not compare equal.
  s.GetRS232()->Baudrate().Set(19200);
  s.GetRS422()->DataBits().Set(7);
  s.GetNoProt()->NoProtOn().FromString("M3");
  // Connection 2 can be used without a null check because the connections are made together with
  // the setup.
  s.GetNetConnections()->FindConnection(2)->ConnectionName().Set("uplink");
  auto* account = new DSetupNetAccount;
  account->Username().Set("operator");
  // The account is not deleted here; the list holds it from now on. Calling this function twice on
  // one setup would add a second account and break the child counts the tests expect.
  s.GetNetAccounts()->AddTail(account);
}

TEST_F(SetupTest, ANewSetupHoldsItsMembersInTheirOrder) {
  DSetup setup;
  std::vector<int> types;
  // Members are numbered from 1, so the loop includes kMemberCount itself. The assertion on null
  // comes first because the lines after it call through the pointer.
  for (int n = 1; n <= DSetup::kMemberCount; ++n) {
    ASSERT_NE(setup.GetMember(n), nullptr) << n;
    EXPECT_EQ(setup.GetMember(n)->GetOwner(), &setup) << n;
    types.push_back(setup.GetMember(n)->GetTypeId());
  }
  EXPECT_EQ(types, kMemberTypes);
  // Just outside the range on both sides, 0 and 23, the answer is null and not a neighbouring
  // member.
  EXPECT_EQ(setup.GetMember(0), nullptr);
  EXPECT_EQ(setup.GetMember(23), nullptr);
  // The services are filled by a reset; the connections are made at once.
  EXPECT_TRUE(setup.GetNetServices()->IsEmpty());
  EXPECT_NE(setup.GetNetConnections()->FindConnection(1), nullptr);
  EXPECT_NE(setup.GetNetConnections()->FindConnection(2), nullptr);

  // The export order, the two port configurations by their own keywords.
  EXPECT_EQ(ChildSections(ExportText(setup)),
            (std::vector<std::string>{"SetupIndex", "SetupSystemSignals", "SetupClock", "SetupCountry",
                                      "SetupOnline", "SetupAlarm", "SetupUI", "SetupPrinter", "PLCPort", "NetPort",
                                      "PTNPort", "SetupDataBuffert", "SetupDisk", "SetupExpansionPorts",
                                      "SetupModem", "PortSel", "RS232", "RS422", "SetupNoProt", "NetServices",
                                      "NetConnections", "NetAccounts"}));

  // The type table and the archive make setups.
  std::unique_ptr<DBase> made(TypeTableFindFactory(DSetup::kTypeId));
  // A dynamic_cast of null gives null, so this one check covers both a missing factory and a
  // factory that makes the wrong class.
  EXPECT_NE(dynamic_cast<DSetup*>(made.get()), nullptr);
  ASSERT_NE(ClassRegistry::Find("DSetup"), nullptr);
}

TEST_F(SetupTest, ArchiveTextAndCopyGiveAnEqualSetup) {
  for (bool useNone : {false, true}) {
    SCOPED_TRACE(useNone ? "a terminal that uses no property" : "a terminal that uses every property");
    // Set before the setup is made, so that construction, export, import and comparison all run
    // under the same terminal.
    terminal.codec.useNone = useNone;
    DSetup setup;
    Change(setup);

    std::unique_ptr<DSetup> archived = ArchiveCopy(setup);
    ASSERT_NE(archived, nullptr);
    // Compared in both directions, since each side walks its own members. With useNone the
    // inactive properties count as equal, so a true result says little about the values; that is
    // why single values are also read directly below.
    EXPECT_TRUE(archived->Compare(setup));
    EXPECT_TRUE(setup.Compare(*archived));
    // Archive and copy keep even what the terminal does not use.
    EXPECT_EQ(archived->GetClock()->DateFormat().Get(), "DD/MM/YY");
    // The two serial configurations are told apart by type id, 107 here for RS-422 and 106 for
    // RS-232, and must keep it through the archive and the copy.
    EXPECT_EQ(archived->GetRS422()->GetTypeId(), 107);
    EXPECT_EQ(archived->GetNetAccounts()->GetChildCount(), 1);
    // The owner has to be the new setup. A pointer carried over from the source would dangle once
    // the source is gone.
    EXPECT_EQ(archived->GetExpansionPorts()->GetOwner(), archived.get());

    DSetup copy;
    copy.CopyFrom(setup);
    EXPECT_TRUE(copy.Compare(setup));
    EXPECT_EQ(copy.GetModem()->PhoneNo(2).Get(), "0123");
    EXPECT_EQ(copy.GetRS232()->GetTypeId(), 106);

    DSetup imported;
    ImportInto(imported, ExportText(setup));
    // Holds in both passes. With useNone the imported clock still has its default format, but a
    // property the terminal does not use is no difference.
    EXPECT_TRUE(imported.Compare(setup));
    // The text file holds the used properties only.
    EXPECT_EQ(imported.GetClock()->DateFormat().Get(), useNone ? "YY-MM-DD" : "DD/MM/YY");
    // The account is a child object and not a property, so it comes through the text even when no
    // property is written.
    EXPECT_EQ(imported.GetNetAccounts()->GetChildCount(), 1);
  }
}

TEST_F(SetupTest, AnUnknownChildSectionIsSkipped) {
  DSetup setup;
  // Three things could go wrong here: "DateFormat=B" landing in the clock, the deeper section
  // ending the skip too early so that the disk is missed, and "[Next]" not ending the setup, which
  // would turn the extension into "NO".
  ImportInto(setup,
             "[Setup]\n\n[[SetupClock]]\nDateFormat=A\n\n[[NoSuchSetup]]\nDateFormat=B\n[[[Deeper]]]\nX=1\n"
             "\n[[SetupDisk]]\nExtension=TXT\n\n[Next]\nExtension=NO\n");
  EXPECT_EQ(setup.GetClock()->DateFormat().Get(), "A");
  EXPECT_EQ(setup.GetDisk()->Extension().Get(), "TXT");
}

TEST_F(SetupTest, ResetKeepsTheClockAndTheControllersChoiceAndSetsTheModemString) {
  // The driver's 'E' shows up as parity value 3. The test sets 2 by hand before the reset, so
  // reading 3 afterwards proves that the driver was asked again.
  Answers().parity = 'E';
  Answers().stopBits = 2;
  DSetup setup;
  Change(setup);
  setup.GetPLCPort()->UseHJ71().Set(true);
  setup.GetUI()->KeyDelayTime().Set(9);
  setup.GetPLCPort()->Parity().SetValue(2);
  setup.Reset();
  // Had the clock been reset with the rest, this would read the default "YY-MM-DD".
  EXPECT_EQ(setup.GetClock()->DateFormat().Get(), "DD/MM/YY");
  EXPECT_EQ(setup.GetCountry()->Language().GetValue(), 1);
  EXPECT_EQ(setup.GetSystemSignals()->IODisplay().GetAddress(), "");
  EXPECT_EQ(setup.GetDisk()->Extension().Get(), "SKV");
  EXPECT_EQ(setup.GetUI()->KeyDelayTime().Get(), 9u);
  EXPECT_EQ(setup.GetModem()->Init().Get(), "AT &f &K0 E0 Q0 V1");
  EXPECT_EQ(setup.GetModem()->DialMode().ToString(), "Tone");
  EXPECT_EQ(setup.GetModem()->TimeOut().Get(), 30u);
  // The controller port follows the driver again and keeps "UseHJ71".
  EXPECT_TRUE(setup.GetPLCPort()->UseHJ71().Get());
  EXPECT_EQ(setup.GetPLCPort()->Parity().GetValue(), 3);
  EXPECT_EQ(setup.GetPLCPort()->StopBits().Get(), 2u);
  EXPECT_EQ(setup.GetPLCPort()->Station().Get(), 0u);
  // The port selection takes the controller's port from the driver.
  EXPECT_EQ(setup.GetPortSel()->PLCPort().GetValue(), portcode::kRS232);
  // Reset must leave each member attached to this setup, whether it fills the member in place or
  // not.
  for (int n = 1; n <= DSetup::kMemberCount; ++n) EXPECT_EQ(setup.GetMember(n)->GetOwner(), &setup) << n;
}

TEST_F(SetupTest, CompareLeavesOutTheNoProtocolSignalThePortsAndUnsupportedParts) {
  DSetup a, b;
  EXPECT_TRUE(a.Compare(b));
  b.GetSystemSignals()->IONoProtCtrl().FromString("D9");
  b.GetPLCPort()->Station().Set(3);
  b.GetPTNPort()->Baudrate().Set(1200);
  b.GetNetPort()->Station().SetValue(5);
  // Four differences are in place by now, one signal and three ports, and none of them counts.
  EXPECT_TRUE(a.Compare(b));
  b.GetDisk()->Size().Set(512);
  EXPECT_FALSE(a.Compare(b));
  // Dropping the codec makes the disk unsupported, so its size of 512 against 128 no longer
  // matters. It also leaves the clock and the alarm, changed next, as the differences to be
  // logged.
  terminal.Drop(CodecGetter::DSetupDiskCodec);
  EXPECT_TRUE(a.Compare(b));

  // With verify reporting the walk goes on and logs each difference.
  b.GetClock()->DateFormat().Set("X");
  b.GetAlarm()->ListLength().Set(1);
  // The log is started before reporting is switched on, so the comparison writes to a fresh log.
  StartVerifyLog();
  SetVerifyReporting(true);
  EXPECT_FALSE(a.Compare(b));
  // Reporting is a global switch; it goes off again at once so that later comparisons are not
  // logged.
  SetVerifyReporting(false);
  std::vector<std::string> messages;
  for (int i = 0; i < GetVerifyLog()->GetCount(); ++i) {
    std::string object, message;
    DBase* o = nullptr;
    GetVerifyLog()->GetAt(i, object, message, o);
    // Object and message are joined so that one substring search can match either of them.
    messages.push_back(object + ": " + message);
  }
  auto has = [&](const std::string& part) {
    return std::any_of(messages.begin(), messages.end(),
                       [&](const std::string& m) { return m.find(part) != std::string::npos; });
  };
  EXPECT_TRUE(has("DateFormat:[YY-MM-DD] != [X]"));
  EXPECT_TRUE(has("ListLength:[200] != [1]"));
  EXPECT_TRUE(has("Setup"));
}

TEST_F(SetupTest, ValidationStopsAtTheFirstInvalidMemberUnlessEveryErrorIsCollected) {
  DSetup setup;
  // A check returns 0 for a valid value and otherwise the error code that validation reports.
  terminal.codec.checks["DateFormat"] = [](const Property& p) { return p.ToString() == "BAD" ? 1043 : 0; };
  terminal.codec.checks["Extension"] = [](const Property& p) { return p.ToString() == "BAD" ? 1005 : 0; };
  EXPECT_TRUE(setup.ValidateSelf());
  setup.GetClock()->DateFormat().Set("BAD");
  setup.GetDisk()->Extension().Set("BAD");
  // The ports are not validated here.
  terminal.codec.checks["Station"] = [](const Property&) { return 1004; };

  // Clock and disk are both invalid, with codes 1043 and 1005. The code left behind shows that the
  // clock is reached first and that the walk ended there.
  EXPECT_FALSE(setup.ValidateSelf());
  EXPECT_EQ(LastErrorCode(), 1043);

  SetErrorReporting(true);
  EXPECT_FALSE(setup.ValidateSelf());
  const ErrorList* errors = GetErrorList();
  ASSERT_NE(errors, nullptr);
  std::vector<DBase*> failed;
  for (const ErrorListEntry& e : *errors) failed.push_back(e.object);
  // The exact list also proves that the ports were passed over: their check fails for every value,
  // so validating one would add an entry.
  EXPECT_EQ(failed, (std::vector<DBase*>{setup.GetClock(), setup.GetDisk()}));
  SetErrorReporting(false);

  // An unsupported member is valid.
  terminal.Drop(CodecGetter::DSetupClockCodec);
  terminal.Drop(CodecGetter::DSetupDiskCodec);
  // The clock and the disk still hold "BAD"; what makes the setup valid is that their codecs are
  // gone.
  EXPECT_TRUE(setup.ValidateSelf());
}

TEST_F(SetupTest, TheListingPrintsTheSupportedMembersInItsOrder) {
  SetupProject& p = MakeProject();
  DSetup& setup = *p.setup;
  // These addresses are distinctive on purpose, so that finding "D77" or "M66" in the printout can
  // only mean that a signal that is never listed was printed.
  setup.GetSystemSignals()->IONoProtCtrl().FromString("D77");
  setup.GetAlarm()->IOListClear().FromString("M66");
  setup.GetAlarm()->IOActive().FromString("M5");
  terminal.Drop(CodecGetter::DSetupPrinterCodec);
  PrintOptions options;
  options.printSetup = 1;
  std::string text = testprint::PrintObjectToText(setup, options, "setup");
  // This is the order of the listing, which differs from both the construction order and the
  // export order. The country, for instance, comes before the clock here and after it in the text
  // file.
  const std::vector<std::string> order = {"TERMINAL SETUP",
                                          "SYSTEM SIGNALS",
                                          "INDEX REGISTERS",
                                          "COUNTRY SETTINGS",
                                          "DATE/TIME FORMAT",
                                          "RS-232C port",
                                          "RS-422 port",
                                          "NETWORK PORT SETUP",
                                          "No protocol mode",
                                          "ONLINE SETTINGS",
                                          "TERMINAL OPTIONS",
                                          "ALARM SETTINGS",
                                          "DATABUFFER SETTING",
                                          "SETUP DISK",
                                          "EXPANSION SLOTS",
                                          "Setup of modem",
                                          "Port selections",
                                          "Driver con",  // the PDF text joins "fi"
                                          "Network connections"};
  size_t at = 0;
  for (const std::string& heading : order) {
    // Each search starts where the previous heading was found, so a heading that is printed too
    // early is missed and fails the test.
    size_t found = text.find(heading, at);
    ASSERT_NE(found, std::string::npos) << heading << " in\n" << text;
    at = found;
  }
  // Not supported, and never listed.
  EXPECT_EQ(text.find("Setup of printer settings"), std::string::npos);
  for (const char* never : {"D77", "M66", "IONoProtCtrl", "IOListClear", "ListClearReset", "AlarmCursorColor",
                            "ThisNode"})
    EXPECT_EQ(text.find(never), std::string::npos) << never;
  EXPECT_NE(text.find("M5"), std::string::npos);

  options.printSetup = 0;
  EXPECT_EQ(testprint::PrintObjectToText(setup, options, "setup_off").find("TERMINAL SETUP"), std::string::npos);
}

TEST_F(SetupTest, ADriverChangeMovesTheLineSettingsWithTheController) {
  DSetup setup;
  // The reset makes the port selection follow the driver, which puts the controller on RS-232, the
  // starting point the rest of the test relies on.
  setup.Reset();
  // These references are used across all the driver changes: the line settings move between the
  // configurations while the objects stay where they are.
  DPortConfig& rs232 = *setup.GetRS232();
  DPortConfig& rs422 = *setup.GetRS422();
  DPortSel& selection = *setup.GetPortSel();
  ASSERT_EQ(selection.PLCPort().GetValue(), portcode::kRS232);
  rs232.Baudrate().Set(4800);
  rs422.Baudrate().Set(38400);
  rs422.Parity().SetValue(2);

  // The new driver talks on the RS-422 port with its own settings.
  Answers().port = 2;
  Answers().baud = 19200;
  Answers().dataBits = 7;
  Answers().parity = 'E';
  // The controller moves from RS-232 to RS-422. The 38400 baud and parity 2 set on RS-422 pass to
  // RS-232, RS-422 takes the driver's 19200, 7 and 'E', and the controller's old 4800 is dropped.
  setup.OnDriverChanged();
  EXPECT_EQ(selection.PLCPort().GetValue(), portcode::kRS422);
  EXPECT_EQ(rs232.Baudrate().Get(), 38400u);
  EXPECT_EQ(rs232.Parity().GetValue(), 2);
  EXPECT_EQ(rs422.Baudrate().Get(), 19200u);
  EXPECT_EQ(rs422.DataBits().Get(), 7u);
  EXPECT_EQ(rs422.Parity().GetValue(), 3);
  // Each configuration keeps its port.
  EXPECT_EQ(rs232.GetTypeId(), 106);
  EXPECT_EQ(rs422.GetTypeId(), 107);
  std::vector<std::string> sections = ChildSections(ExportText(setup));
  // If the port identity had moved along with the settings, one keyword would appear twice or not
  // at all.
  EXPECT_EQ(std::count(sections.begin(), sections.end(), "RS232"), 1);
  EXPECT_EQ(std::count(sections.begin(), sections.end(), "RS422"), 1);

  // The controller stays on RS-422: RS-232 keeps the settings it had.
  rs232.Baudrate().Set(2400);
  // The port is the same as before, so nothing is moved: 2400 stays on RS-232, though RS-422 is
  // still given the driver's 19200.
  setup.OnDriverChanged();
  EXPECT_EQ(rs232.Baudrate().Get(), 2400u);
  EXPECT_EQ(rs422.Baudrate().Get(), 19200u);

  // Equal settings on a controller without a serial port come back.
  rs232.AssignLineSettings(rs422);
  rs232.Baudrate().Set(1200);
  rs422.Baudrate().Set(1200);
  // The driver still answers 19200 baud, but port 9 selects a port that is neither of the two
  // serial ones, so both configurations keep their 1200.
  Answers().port = 9;
  setup.OnDriverChanged();
  EXPECT_EQ(selection.PLCPort().GetValue(), portcode::kXQBPBDP);
  EXPECT_EQ(rs232.Baudrate().Get(), 1200u);
  EXPECT_EQ(rs422.Baudrate().Get(), 1200u);
}

TEST_F(SetupTest, TheSetupFillsItsServicesOnResetAndAnswersWhereTransparentModeIs) {
  FakeNetCodec services(terminal, kEightKinds);
  // The terminal stores just a pointer to this local codec. It is declared before the setup and so
  // outlives it.
  terminal.others[CodecGetter::DSetupNetServicesCodec] = &services;
  DSetup setup;
  EXPECT_TRUE(setup.GetNetServices()->IsEmpty());
  setup.Reset();
  // One service for each kind the codec offers; before the reset the list was empty although the
  // codec was already in place.
  EXPECT_EQ(setup.GetNetServices()->GetChildCount(), 8);

  auto* tm = setup.GetNetServices()->FindService<DSetupNetServiceTranspMode>();
  ASSERT_NE(tm, nullptr);
  DPortSel& selection = *setup.GetPortSel();
  // TCP/IP and transparent mode are put on the same Ethernet port, and this alone makes the
  // service report itself enabled; the test never switches it on directly.
  selection.SetPortForFunction(portfunction::kTCPIP1, portcode::kEthernetCX);
  selection.SetPortForFunction(portfunction::kTransparentMode, portcode::kEthernetCX);
  EXPECT_TRUE(tm->IsEnabled());
  EXPECT_TRUE(tm->ValidateSelf());
  // Enabled while transparent mode is elsewhere: the service refuses.
  selection.TranspModePort().SetValue(portcode::kRS232);
  EXPECT_FALSE(tm->ValidateSelf());
  EXPECT_EQ(LastErrorCode(), 1071);
}

}  // namespace
}  // namespace setuptest
