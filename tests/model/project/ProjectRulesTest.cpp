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
#include "support/TestDriver.h"
#include "terminal/setup/DCommPort.h"
#include "terminal/setup/DPortSel.h"
#include "terminal/setup/DSetup.h"
#include "terminal/setup/DSetupClock.h"
#include "terminal/setup/DSetupDataBuffert.h"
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
  std::unique_ptr<DProject> p = OpenProjectBytes(OldFile("TESTTERMINAL", "OLDPLC"), "old.prj", &kind);
  EXPECT_EQ(kind, ProjectFileKind::OldText);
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
  } catch (const FileException& e) {
    EXPECT_EQ(e.GetFileName(), "old.prj");
    EXPECT_NE(std::string(e.what()).find("NOSUCHPLC"), std::string::npos);
  }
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
