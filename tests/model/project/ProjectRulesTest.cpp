// The project-wide checks of the project test and the old text project file.

#include <sstream>

#include "model/blocks/DTextBlock.h"
#include "model/blocks/text/DTxFields.h"
#include "model/contents/AlarmContainer.h"
#include "model/contents/BlockContainer.h"
#include "model/contents/DocHeader.h"
#include "model/contents/KeyContainer.h"
#include "model/contents/LEDContainer.h"
#include "model/contents/ProjectAccess.h"
#include "model/core/ErrorText.h"
#include "support/DamagedFile.h"
#include "support/TestDriver.h"
#include "terminal/setup/DCommPort.h"
#include "terminal/setup/DPortSel.h"
#include "terminal/setup/DSetup.h"
#include "terminal/setup/DSetupClock.h"
#include "terminal/setup/DSetupDataBuffert.h"
#include "terminal/setup/DSetupOnline.h"
#include "terminal/setup/DSetupSystemSignals.h"
#include "terminal/setup/DPortConfig.h"
#include "tests/model/project/ProjectFixture.h"

namespace projecttest {
namespace {

// The error-list lines that carry a text.
int LinesWith(const std::string& text) {
  const ErrorList* list = GetErrorList();
  int n = 0;
  if (list)
    for (const ErrorListEntry& e : *list)
      if (e.text.find(text) != std::string::npos) ++n;
  return n;
}

// The lines of the error list that name an object but no reason.
std::vector<std::string> LinesWithoutReason() {
  std::vector<std::string> lines;
  if (const ErrorList* list = GetErrorList())
    for (const ErrorListEntry& e : *list)
      if (e.text.size() < 3 || e.text.compare(e.text.size() - 3, 3, " - ") == 0) lines.push_back(e.text);
  return lines;
}

TEST_F(ProjectTest, JumpTargetsMustNameABlock) {
  DProject& p = NewProject();
  DBlockContainer* blocks = ProjectAccess::Find(&p)->GetBlockContainer();
  auto* block = dynamic_cast<DTextBlock*>(blocks->GetOrCreateBlock(1, false));
  ASSERT_NE(block, nullptr);
  const struct {
    const char* target;
    bool fails;
  } cases[] = {{"994", false}, {"995", false}, {"1", false}, {"12", true}};
  uint32_t column = 0;
  for (const auto& c : cases) {
    auto* jump = new DTxJump(0, column);
    column += 2;
    jump->VisitProperties([&](Property& prop, const PropertyWalkerEntry&) {
      if (!prop.IsKind(kKindBlockNo)) return DBase::Visit::Next;
      prop.FromString(c.target);
      return DBase::Visit::Stop;
    });
    block->AddTail(jump);
  }
  SetErrorReporting(true);
  p.Validate(nullptr);
  EXPECT_EQ(LinesWith("Reference to undefined block"), 1);
  // Every line says why (a setup part the test terminal has no rules for:
  // that it is not supported).
  EXPECT_EQ(LinesWithoutReason(), std::vector<std::string>());
  SetErrorReporting(false);
  blocks->GetOrCreateBlock(12, false);
  SetErrorReporting(true);
  p.Validate(nullptr);
  EXPECT_EQ(LinesWith("Reference to undefined block"), 0);
  SetErrorReporting(false);
}

TEST_F(ProjectTest, TooManyTrendsAndTooLargeProjects) {
  testsupport::ProjectTestTerminal::nextMaxTrends = 1;
  DProject p(testsupport::ProjectTestTerminal::kType, DriverIdentity("test_drv", "TEST", "TEST-PLC"));
  p.CreateMembers();
  DProject* previous = ReplaceCurrentProject(&p);
  DBlockContainer* blocks = ProjectAccess::Find(&p)->GetBlockContainer();
  auto* graphic = dynamic_cast<DContainer*>(blocks->GetOrCreateBlock(2, true));
  ASSERT_NE(graphic, nullptr);
  if (TypeTableHasFactory(54)) {
    for (int i = 0; i < 2; ++i) graphic->AddTail(TypeTableFindFactory(54));
    EXPECT_EQ(p.CountTrends(), 2);
    SetErrorReporting(true);
    EXPECT_FALSE(p.Validate(nullptr));
    EXPECT_EQ(LinesWith(ErrorMessageOf(1058)), 1);
    SetErrorReporting(false);
  }
  ReplaceCurrentProject(previous);
}

// On a real terminal the limit comes from its trend codec: the R600 V4 takes
// ten trends in a project, the R700 V4 any number.
TEST_F(ProjectTest, TrendLimitOfARealTerminal) {
  const struct {
    int type;
    int trends;
    bool tooMany;
  } cases[] = {{17, 10, false}, {17, 11, true}, {23, 11, false}};
  for (const auto& c : cases) {
    const DriverIdentity identity("test_drv", "TEST", "TEST-PLC");
    DProject p(c.type, identity);
    ASSERT_TRUE(p.CreateMembers());
    DProject* previous = ReplaceCurrentProject(&p);
    p.SetHardware(c.type, identity);
    ASSERT_TRUE(TypeTableHasFactory(54));
    ASSERT_NE(p.GetTerminal(), nullptr);
    ASSERT_NE(p.GetTerminal()->GetDGrTrendCodec(), nullptr) << c.type;
    auto* graphic = dynamic_cast<DContainer*>(ProjectAccess::Find(&p)->GetBlockContainer()->GetOrCreateBlock(2, true));
    ASSERT_NE(graphic, nullptr);
    for (int i = 0; i < c.trends; ++i) graphic->AddTail(TypeTableFindFactory(54));
    EXPECT_EQ(p.CountTrends(), c.trends);
    SetErrorReporting(true);
    p.Validate(nullptr);
    EXPECT_EQ(LinesWith(ErrorMessageOf(1058)), c.tooMany ? 1 : 0) << p.GetTerminal()->GetFullName() << " " << c.trends;
    SetErrorReporting(false);
    ReplaceCurrentProject(previous);
  }
}

// An old text project file: header lines, a text block, the lists, the
// setup sections and the document header.
std::string OldFile(const std::string& terminal, const std::string& controller) {
  return "; Velodan Project file\n"
         "[Project]\n"
         "ProjectName=Demo\n"
         "VintaName=names.vin\n"
         "QOVType=" + terminal + "\n"
         "PLCType=" + controller + "\n"
         "[TextBlock]\n"
         "BlockNo=3\n"
         "BlockName=Start\n"
         "[[Text]]\n"
         "Text=\n"
         "Hello\n"
         "\\e\n"
         "[Alarms]\n"
         "[[Alarm]]\n"
         "IO=M5\n"
         "Text=Overheat\n"
         "[[Alarm]]\n"
         "IO=M6\n"
         "Text=Low level\n"
         "[FunctionKeys]\n"
         "[[Key]]\n"
         "KeyName=F2\n"
         "IO=M20\n"
         "[LEDs]\n"
         "[[LED]]\n"
         "No=4\n"
         "IO=M4\n"
         "[XNSetup]\n"
         "[[Deeper]]\n"
         "A=1\n"
         "[Setup]\n"
         "DateFormat=YY-MM-DD\n"
         "[Datalog]\n"
         "LogSize=12\n"
         "[Header]\n"
         "DrawNo=D-42\n";
}

TEST_F(ProjectTest, OldTextProjectOpensWithItsBlocksListsAndSetup) {
  ProjectFileKind kind = ProjectFileKind::Binary;
  DProject* before = GetCurrentProject();
  std::unique_ptr<DProject> p = OpenProjectBytes(OldFile("TESTTERMINAL", "OLDPLC"), "old.prj", &kind);
  EXPECT_EQ(kind, ProjectFileKind::OldText);
  // The opened project was current only while it was read.
  EXPECT_EQ(GetCurrentProject(), before);
  EXPECT_EQ(hardware.legacyNames.front(), "OLDPLC");
  ProjectAccess* access = ProjectAccess::Find(p.get());
  EXPECT_EQ(p->IONaming().Get(), "names.vin");
  EXPECT_FALSE(p->SupportsLoadable().Get());
  auto* block = dynamic_cast<DBlock*>(access->GetBlockContainer()->FindBlock(3));
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block->Name().Get(), "Start");
  EXPECT_EQ(access->GetAlarmContainer()->GetChildCount(), 2);
  EXPECT_NE(access->GetKeyContainer()->FindKey(2), nullptr);
  ASSERT_NE(access->GetLEDContainer()->FindLED(4), nullptr);
  EXPECT_EQ(access->GetLEDContainer()->FindLED(4)->IO().GetAddress(), "M4");
  ASSERT_NE(access->GetSetupClock(), nullptr);
  EXPECT_EQ(access->GetSetupClock()->DateFormat().Get(), "YY-MM-DD");
  auto* header = dynamic_cast<DDocHeader*>(p->GetMember(DProject::kDocHeader));
  ASSERT_NE(header, nullptr);
  // Saved again, the project reads back the same from the text kind.
  std::string text = ProjectFileBytes(*p, ProjectFileKind::ImportExport);
  EXPECT_TRUE(OpenProjectBytes(text, "new.jva")->CompareMembers(*p));
}

// The old text project kept in tests/data/roundtrip: opened, it leaves the
// project that was current before current, as the open promises.
TEST_F(ProjectTest, AnOldTextProjectFileLeavesThePreviousProjectCurrent) {
  DProject& previous = NewProject();
  ProjectFileKind kind = ProjectFileKind::Binary;
  std::unique_ptr<DProject> p =
      OpenProjectBytes(testsupport::ReadRoundTripText("old_text_project.prj"), "old_text_project.prj", &kind);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(kind, ProjectFileKind::OldText);
  EXPECT_EQ(GetCurrentProject(), &previous);
  auto* block = dynamic_cast<DBlock*>(ProjectAccess::Find(p.get())->GetBlockContainer()->FindBlock(3));
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block->Name().Get(), "Start");
}

TEST_F(ProjectTest, OldTextProjectWithUnknownControllerNamesWhatFailed) {
  TerminalListEntry entry;
  ASSERT_TRUE(FindTerminalListEntryByType(10, entry));
  hardware.loadsLegacy = false;
  DProject p;
  p.CreateMembers();
  std::istringstream file(OldFile(entry.name, "NOSUCHPLC"));
  EXPECT_FALSE(p.ImportOldTextProject(file));
  EXPECT_EQ(p.CtrlUnit().Get(), "NOSUCHPLC");
  try {
    OpenProjectBytes(OldFile(entry.name, "NOSUCHPLC"), "old.prj");
    ADD_FAILURE() << "no error";
  } catch (const OldTextProjectError& e) {
    EXPECT_EQ(e.GetFileName(), "old.prj");
    EXPECT_NE(std::string(e.what()).find("NOSUCHPLC"), std::string::npos);
    EXPECT_EQ(e.Message(), "JV+ does not support .jv file with 'NOSUCHPLC' PLC");
  }
}

// What the user is told of an old text project that does not read: the
// unknown terminal first, then the unknown controller, else the path.
TEST_F(ProjectTest, OldTextProjectFailuresHaveTheirOwnTexts) {
  TerminalListEntry entry;
  ASSERT_TRUE(FindTerminalListEntryByType(10, entry));
  const struct {
    std::string terminal, controller, text;
  } cases[] = {
      {"NOSUCHTERMINAL", "NOSUCHPLC", "JV+ does not support .jv file with 'NOSUCHTERMINAL' Terminal"},
      {entry.name, "NOSUCHPLC", "JV+ does not support .jv file with 'NOSUCHPLC' PLC"},
      {entry.name, "PaldorH", "Failed to load jv file C:\\old.prj"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(OldTextProjectFailure(c.terminal, c.controller, "C:\\old.prj"), c.text) << c.terminal;
}

}  // namespace
}  // namespace projecttest

namespace projecttest {
namespace {

TEST_F(ProjectTest, PLCPortNoneNeedsAVNTPClient) {
  std::unique_ptr<DProject> p = TestTerminalProject();
  DSetup* setup = ProjectAccess::Find(p.get())->GetSetup();
  ASSERT_NE(setup, nullptr);
  ASSERT_NE(setup->GetPortSel(), nullptr);
  setup->GetPortSel()->PLCPort().SetValue(1);
  EXPECT_FALSE(p->Validate(nullptr));
  EXPECT_EQ(ErrorTextCopy(), "PLC Port must be connected if not VNTP client or if VNTP server");
  setup->GetPortSel()->PLCPort().SetValue(2);
  EXPECT_TRUE(p->Validate(nullptr));
}

// The no-protocol address is kept in the system signals' commands behind an
// "NP" prefix: the address is what follows the prefix, and the commands hold
// it once however often the two sides are brought in step.
TEST_F(ProjectTest, NoProtocolAddressBetweenCommandsAndSetup) {
  std::unique_ptr<DProject> p = TestTerminalProject();
  DSetup* setup = ProjectAccess::Find(p.get())->GetSetup();
  ASSERT_TRUE(setup->GetSystemSignals() && setup->GetNoProt());
  StringProperty& commands = setup->GetSystemSignals()->Commands();
  IOProperty& on = setup->GetNoProt()->NoProtOn();
  commands.Set("X NPD100");
  ASSERT_TRUE(p->SyncDriverAndPorts(0));
  EXPECT_EQ(on.GetAddress(), "D100");
  for (int round = 0; round < 3; ++round) {
    ASSERT_TRUE(p->SyncDriverAndPorts(1));
    EXPECT_EQ(commands.Get(), "X NPD100") << round;
    ASSERT_TRUE(p->SyncDriverAndPorts(0));
    EXPECT_EQ(on.GetAddress(), "D100") << round;
  }
  // A new address replaces the old item; commands without one get it.
  on.FromString("M7");
  ASSERT_TRUE(p->SyncDriverAndPorts(1));
  EXPECT_EQ(commands.Get(), "X NPM7");
  commands.Set("X");
  ASSERT_TRUE(p->SyncDriverAndPorts(1));
  EXPECT_EQ(commands.Get(), "X NPM7");
  // The controller's signals go to the setup's no-protocol part.
  setup->GetSystemSignals()->IONoProtCtrl().FromString("M9");
  ASSERT_TRUE(p->SyncDriverAndPorts(1));
  EXPECT_EQ(setup->GetNoProt()->NoProtCtrl().GetAddress(), "M9");
}

// The line settings between the port objects of the older kind and the port
// selection with its two serial configurations, both ways.
TEST_F(ProjectTest, PortObjectsAndPortSelectionInStep) {
  std::unique_ptr<DProject> p = TestTerminalProject();
  DSetup* setup = ProjectAccess::Find(p.get())->GetSetup();
  DPortSel* selection = setup->GetPortSel();
  ASSERT_TRUE(setup->GetPLCPort() && setup->GetPTNPort() && setup->GetRS232() && setup->GetRS422() && selection);
  const struct {
    int plcPort, ptnPort;
    int plcSelected, secondSelected;
  } fromPorts[] = {{2, 3, 2, 3}, {3, 2, 3, 2}, {1, 1, 1, -1}};
  for (const auto& c : fromPorts) {
    SCOPED_TRACE(c.plcPort);
    selection->PrinterPort().SetValue(1);
    setup->GetPLCPort()->Port().SetValue(c.plcPort);
    setup->GetPLCPort()->Baudrate().Set(19200);
    setup->GetPTNPort()->Port().SetValue(c.ptnPort);
    setup->GetPTNPort()->Baudrate().Set(4800);
    ASSERT_TRUE(p->SyncDriverAndPorts(1));
    EXPECT_EQ(selection->PLCPort().GetValue(), c.plcSelected);
    if (c.plcSelected == 2 || c.plcSelected == 3) {
      DPortConfig* config = c.plcSelected == 2 ? setup->GetRS232() : setup->GetRS422();
      EXPECT_EQ(config->Baudrate().Get(), 19200u);
    }
    if (c.secondSelected > 0) {
      for (PortFunctionProperty* f : {&selection->PrinterPort(), &selection->NoProtPort(), &selection->TranspModePort(),
                                      &selection->HMIToolsPort()})
        EXPECT_EQ(f->GetValue(), c.secondSelected);
      DPortConfig* config = c.secondSelected == 2 ? setup->GetRS232() : setup->GetRS422();
      EXPECT_EQ(config->Baudrate().Get(), 4800u);
    } else {
      EXPECT_EQ(selection->PrinterPort().GetValue(), 1);
    }
  }
  // And back: the selection's controller port ("None" counts as RS-232)
  // with its configuration's line; the second line from the printer port.
  const struct {
    int plcSelected, printer;
    int plcPort, ptnPort;
  } toPorts[] = {{3, 2, 3, 2}, {2, 3, 2, 3}, {1, 1, 2, 1}};
  for (const auto& c : toPorts) {
    SCOPED_TRACE(c.plcSelected);
    selection->PLCPort().SetValue(c.plcSelected);
    selection->PrinterPort().SetValue(c.printer);
    selection->NoProtPort().SetValue(1);
    selection->TranspModePort().SetValue(1);
    setup->GetRS232()->Baudrate().Set(38400);
    setup->GetRS422()->Baudrate().Set(1200);
    ASSERT_TRUE(p->SyncDriverAndPorts(0));
    EXPECT_EQ(setup->GetPLCPort()->Port().GetValue(), c.plcPort);
    EXPECT_EQ(setup->GetPLCPort()->Baudrate().Get(), c.plcPort == 3 ? 1200u : 38400u);
    EXPECT_EQ(setup->GetPTNPort()->Port().GetValue(), c.ptnPort);
    if (c.ptnPort != 1) { EXPECT_EQ(setup->GetPTNPort()->Baudrate().Get(), c.ptnPort == 3 ? 1200u : 38400u); }
  }
}

// Outside report-all mode a failing member ends the member chain, but the
// driver's compound check of the project's addresses still runs.
TEST_F(ProjectTest, CompoundCheckRunsAfterAFailingMember) {
  std::unique_ptr<DProject> p = TestTerminalProject();
  DLEDContainer* leds = ProjectAccess::Find(p.get())->GetLEDContainer();
  leds->GetOrCreateLED(3)->IO().FromString("D7");
  test_driver::SetCompoundErrors({{"D7", "D7 overlaps"}});
  ASSERT_TRUE(p->Validate(nullptr) == false);
  const int clean = test_driver::Calls("CompoundValidate");
  EXPECT_EQ(clean, 1);
  EXPECT_EQ(test_driver::CompoundList(), std::vector<std::string>{"D7"});

  // A member that fails: the jump check and the rest are skipped, the
  // compound check is not.
  leds->GetOrCreateLED(4)->IO().FromString("Q1");
  EXPECT_FALSE(p->Validate(nullptr));
  EXPECT_EQ(test_driver::Calls("CompoundValidate"), clean + 1);
  EXPECT_EQ(ErrorTextCopy(), "D7 overlaps");
  test_driver::SetCompoundErrors({});
}

// The further registers of a run (an ASCII field's, a numeric table's
// cells, a diagram curve's) are handed to the checks for that call only:
// the compound check still gets each one with its own address, and an
// error at one of them names the object that holds the run.
TEST_F(ProjectTest, TheChecksTakeEveryRegisterOfARun) {
  // An R710 V5.00: it has the diagram's curves.
  const DriverIdentity identity("test_drv", "TEST", "TEST-PLC");
  auto p = std::make_unique<DProject>(37, identity);
  ASSERT_TRUE(p->CreateMembers());
  CurrentProjectScope current(p.get());
  ASSERT_TRUE(p->SetHardware(37, identity));
  auto* graphic = dynamic_cast<DContainer*>(ProjectAccess::Find(p.get())->GetBlockContainer()->GetOrCreateBlock(2, true));
  ASSERT_NE(graphic, nullptr);
  const struct {
    int type;
    std::vector<std::pair<std::string, std::string>> values;
  } objects[] = {
      {31, {{"IO", "D15"}, {"Positions", "8"}}},
      {47, {{"StartIO", "D20"}, {"Rows", "3"}, {"Columns", "2"}}},
      {34, {{"RegCount", "3"}, {"XIO", "D40"}, {"YIO", "D50"}}},
  };
  std::vector<DBase*> made;
  for (const auto& o : objects) {
    DBase* object = TypeTableFindFactory(o.type);
    ASSERT_NE(object, nullptr) << o.type;
    for (const auto& entry : o.values) {
      // Named, not bound: clang 14's lambdas take no structured binding.
      const std::string& key = entry.first;
      const std::string& value = entry.second;
      bool set = false;
      object->VisitProperties([&](Property& prop, const PropertyWalkerEntry&) {
        if (!prop.GetKey() || prop.GetKey() != key) return DBase::Visit::Next;
        prop.FromString(value);
        set = true;
        return DBase::Visit::Stop;
      });
      EXPECT_TRUE(set) << o.type << " " << key;
    }
    graphic->AddTail(object);
    made.push_back(object);
  }
  test_driver::SetCompoundErrors({{"D24", "D24 overlaps"}});
  SetErrorReporting(true);
  EXPECT_FALSE(p->Validate(nullptr));
  SetErrorReporting(false);
  EXPECT_EQ(test_driver::CompoundList(),
            (std::vector<std::string>{"D15", "D16", "D17", "D18", "D20", "D21", "D22", "D23", "D24", "D25", "D50",
                                      "D40", "D41", "D42", "D51", "D52"}));
  EXPECT_EQ(LinesWith("D24 overlaps"), 1);
  const ErrorList* list = GetErrorList();
  ASSERT_NE(list, nullptr);
  for (const ErrorListEntry& e : *list) {
    if (e.text.find("D24 overlaps") != std::string::npos) { EXPECT_EQ(e.object, made[1]); }
  }
  test_driver::SetCompoundErrors({});
}

TEST_F(ProjectTest, IOAddressesConvertThroughTheOldDriver) {
  std::unique_ptr<DProject> p = TestTerminalProject();
  DLEDContainer* leds = ProjectAccess::Find(p.get())->GetLEDContainer();
  leds->GetOrCreateLED(3)->IO().FromString("d7");
  std::unique_ptr<DPLCDriver> old = MakeTestDriver();
  SetConversionDriver(old.get());
  EXPECT_TRUE(p->ConvertIOAddresses());
  SetConversionDriver(nullptr);
  EXPECT_GT(test_driver::Calls("IOToConvNotation"), 0);
  EXPECT_EQ(leds->FindLED(3)->IO().GetAddress(), "D7");
}

TEST_F(ProjectTest, OlderTextFileTakesTheDriverSideFromThePorts) {
  std::unique_ptr<DProject> p = TestTerminalProject();
  DSetup* setup = ProjectAccess::Find(p.get())->GetSetup();
  setup->GetPLCPort()->Port().SetValue(3);
  std::string text = ProjectFileBytes(*p, ProjectFileKind::ImportExport);
  size_t at = text.find("SupportsLoadable=TRUE\n");
  ASSERT_NE(at, std::string::npos);
  text.erase(at, std::string("SupportsLoadable=TRUE\n").size());
  std::unique_ptr<DProject> back = OpenProjectBytes(text, "old.jva");
  DSetup* read = ProjectAccess::Find(back.get())->GetSetup();
  EXPECT_EQ(read->GetPortSel()->PLCPort().GetValue(), 3);
}

TEST_F(ProjectTest, HardwareSelectionAndDescription) {
  DProject& p = NewProject();
  int type = 0;
  DriverIdentity identity;
  ASSERT_TRUE(p.GetHardwareSelection(type, identity));
  EXPECT_EQ(type, 10);
  EXPECT_EQ(identity, DriverIdentity("test_drv", "TEST", "TEST-PLC"));
  std::string name, driverText;
  EXPECT_TRUE(p.GetHardwareDescription(name, driverText));
  TerminalListEntry entry;
  ASSERT_TRUE(FindTerminalListEntryByType(10, entry));
  EXPECT_EQ(name, entry.name);
  EXPECT_NE(driverText.find('/'), std::string::npos);
  // A type without a model changes nothing.
  EXPECT_FALSE(p.SetHardware(32, identity));
  EXPECT_EQ(p.GetTerminal()->GetTypeNumber(), 10);
}

}  // namespace
}  // namespace projecttest
