// A project is the user's work: saved and opened again, in either kind, it
// is the same project. For a new project of every terminal type and for
// projects filled from generated values, save, open and save again gives
// the same bytes, binary and text, and a binary save, open and text save
// gives the bytes of a direct text save. (A text file holds no values that
// do not apply on its terminal, so its binary save may differ from the
// first one's in those.)

#include <algorithm>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "codec/setup/SetupCodecSupport.h"
#include "model/blocks/BlockServices.h"
#include "model/blocks/DBlock.h"
#include "model/blocks/DGrObject.h"
#include "model/blocks/DTextBlock.h"
#include "model/blocks/graphic/AnalogInstruments.h"
#include "model/blocks/graphic/DGrAnaFill.h"
#include "model/blocks/graphic/DGrGroup.h"
#include "model/blocks/graphic/DigitalObjects.h"
#include "model/blocks/graphic/Shapes.h"
#include "model/blocks/graphic/StaticTexts.h"
#include "model/blocks/text/DTxFields.h"
#include "model/blocks/text/DTxStaticText.h"
#include "model/blocks/DGraphicBlock.h"
#include "model/contents/Alarm.h"
#include "model/contents/AlarmContainer.h"
#include "model/contents/BlockContainer.h"
#include "model/contents/Key.h"
#include "model/contents/KeyContainer.h"
#include "model/contents/LED.h"
#include "model/contents/LEDContainer.h"
#include "model/contents/ListItemRules.h"
#include "model/contents/TimeChannel.h"
#include "model/contents/TimeChannelContainer.h"
#include "model/contents/ProjectAccess.h"
#include "model/core/BlockObject.h"
#include "model/core/CurrentContext.h"
#include "model/core/DContainer.h"
#include "model/core/EnumProperty.h"
#include "model/core/ErrorText.h"
#include "model/core/IOProperty.h"
#include "model/core/ObjectTypeTable.h"
#include "model/core/Property.h"
#include "model/core/TextFileContext.h"
#include "model/project/ProjectTransfer.h"
#include "terminal/setup/DCommPort.h"
#include "terminal/setup/DPortSel.h"
#include "terminal/setup/DSetup.h"
#include "terminal/setup/DSetupExpansionPorts.h"
#include "tests/support/DamagedFile.h"
#include "tests/support/GeneratedProject.h"
#include "tests/support/RecordingFrame.h"
#include "tests/support/TextObjectOrder.h"
#include "tests/model/project/ProjectFixture.h"

namespace projecttest {
namespace {

const DriverIdentity kIdentity("test_drv", "TEST", "TEST-PLC");

// What differs between a project's own saves, for failure messages: the
// first line that differs and its neighbours.
std::string FirstDifference(const std::string& a, const std::string& b) {
  size_t at = 0;
  while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
  const size_t from = at > 120 ? at - 120 : 0;
  return "at byte " + std::to_string(at) + "\n--- first:\n" + a.substr(from, 240) + "\n--- again:\n" +
         b.substr(from, 240);
}

class ProjectRoundTrip : public ProjectTest {
 protected:
  // Every codec the program has, the setup's with them.
  void SetUp() override {
    ProjectTest::SetUp();
    RegisterSetupCodecFamilies();
  }
  static std::vector<int> Types() {
    std::vector<int> types;
    TerminalListEntry e;
    for (int i = 0; GetTerminalListEntry(i, e); ++i) types.push_back(e.typeNumber);
    return types;
  }
  // A new project as a new document gets it: the setup at the terminal's
  // defaults, the sizes counted.
  DProject& NewProjectFor(int type) {
    EXPECT_TRUE(root->CreateProjectFor(type, kIdentity)) << type;
    DProject& project = *GetCurrentProject();
    if (DBase* setup = project.GetMember(DProject::kSetup)) setup->Reset();
    project.RecomputeSize();
    return project;
  }
  // Saves, opens and saves again in each kind, and opens the binary save
  // to save it as text.
  void ExpectSameProject(DProject& project, const std::string& what) {
    const std::string binary = ProjectFileBytes(project, ProjectFileKind::Binary);
    const std::string text = ProjectFileBytes(project, ProjectFileKind::ImportExport);
    std::unique_ptr<DProject> fromBinary = OpenProjectBytes(binary, "p.jvq");
    ASSERT_NE(fromBinary, nullptr) << what;
    const std::string binaryAgain = ProjectFileBytes(*fromBinary, ProjectFileKind::Binary);
    EXPECT_TRUE(binaryAgain == binary) << what << " binary " << FirstDifference(binary, binaryAgain);
    const std::string binaryThenText = ProjectFileBytes(*fromBinary, ProjectFileKind::ImportExport);
    EXPECT_TRUE(binaryThenText == text) << what << " binary, then text " << FirstDifference(text, binaryThenText);
    std::unique_ptr<DProject> fromText = OpenProjectBytes(text, "p.jva");
    ASSERT_NE(fromText, nullptr) << what;
    const std::string textAgain = ProjectFileBytes(*fromText, ProjectFileKind::ImportExport);
    EXPECT_TRUE(textAgain == text) << what << " text " << FirstDifference(text, textAgain);
  }
};

TEST_F(ProjectRoundTrip, ANewProjectOfEveryTerminalType) {
  for (int type : Types()) {
    DProject& project = NewProjectFor(type);
    ExpectSameProject(project, "type " + std::to_string(type));
  }
}

// A file without its setup section (as programs that wrote none left them)
// opens as one whose setup section is empty: with the setup its own
// terminal makes, not the one of the terminal the opening project was made
// for first (the program's last one).
TEST_F(ProjectRoundTrip, AFileWithoutItsSetupSectionReadsAsAnEmptySection) {
  for (int type : Types()) {
    DProject& project = NewProjectFor(type);
    const std::string text = ProjectFileBytes(project, ProjectFileKind::ImportExport);
    const std::string open = "    [[Setup]]\n";
    const size_t from = text.find(open);
    ASSERT_NE(from, std::string::npos) << type;
    const size_t to = text.find("\n    [[", from + 1);
    ASSERT_NE(to, std::string::npos) << type;
    std::unique_ptr<DProject> without = OpenProjectBytes(text.substr(0, from) + text.substr(to + 1), "a.jva");
    std::unique_ptr<DProject> empty = OpenProjectBytes(text.substr(0, from) + open + text.substr(to + 1), "b.jva");
    ASSERT_TRUE(without && empty) << type;
    const std::string a = ProjectFileBytes(*without, ProjectFileKind::ImportExport);
    const std::string b = ProjectFileBytes(*empty, ProjectFileKind::ImportExport);
    EXPECT_TRUE(a == b) << "type " << type << " " << FirstDifference(b, a);
  }
}

// A new project is one its own test takes, each setup part by its own check
// too (the three serial ports, which the setup's check passes over, among
// them: on the older terminals they carry the controller's line). The one
// exception is the keyboard card built into the VT, whose two start
// addresses only the user can give: given, the project passes.
TEST_F(ProjectRoundTrip, ANewProjectOfEveryTerminalTypePassesItsOwnTest) {
  for (int type : Types()) {
    DProject& project = NewProjectFor(type);
    auto* setup = dynamic_cast<DSetup*>(project.GetMember(DProject::kSetup));
    ASSERT_NE(setup, nullptr) << type;
    DSetupExpansionPorts* cards = setup->GetExpansionPorts();
    if (cards && cards->IsSupported() && cards->CardType(1).GetValue() == DSetupExpansionPorts::k64E) {
      EXPECT_FALSE(project.Validate(nullptr)) << type;
      cards->XQ64E().StartIO().FromString("M100");
      cards->XQ64E().StartIOLed().FromString("M200");
    }
    for (int m = 1; m <= DSetup::kMemberCount; ++m) {
      DBase* part = setup->GetMember(m);
      Property* failing = nullptr;
      if (part && part->IsSupported()) {
        EXPECT_TRUE(part->Validate(&failing))
            << "type " << type << ", " << part->GetKeyword() << ": " << (failing ? failing->GetKey() : "")
            << " = " << (failing ? failing->ToString() : "");
      }
    }
    EXPECT_TRUE(project.Validate(nullptr)) << type;
    ExpectSameProject(project, "type " + std::to_string(type));
  }
}

// Files that opened to a project which changed when saved and opened again,
// and what opening them now does. Each saves, opens and saves again to the
// same bytes.
struct DamagedFile {
  const char* name;
  const char* opening;
};
constexpr DamagedFile kDamagedFiles[] = {
    {"older_ports_and_selection_disagree.txt",
     "an older text file whose ports and selection disagree (a controller port the model lacks, a "
     "pass-through port on a terminal without one): the ports win within what the selection takes"},
    {"object_past_the_screen.jvb", "an object past the screen is kept on it, as a text file's reading keeps it"},
    {"text_with_line_breaks.jvb", "a text line holds what reading gives back"},
    {"font_name_with_separators.jvb", "a font name holding the text form's separator is held as that form gives it"},
    {"port_of_a_function_the_terminal_lacks.jvb", "no port follows from a function no text file carries"},
    {"network_services_missing.jvb", "the lists are fitted to the terminal, the services added with their defaults"},
    {"network_connection_missing.jvb", "the connection is added with its defaults"},
    {"network_lists_the_terminal_lacks.jvb", "network lists on a terminal without them go"},
    {"system_block_missing.jvb", "the system block is added, as a text file's opening adds it"},
    {"port_selection_out_of_range.jvb", "a function whose code no port has holds \"None\""},
    {"fixed_size_wider_than_the_screen.jvb", "a fixed size wider than the screen starts at its start"},
    {"fixed_size_taller_than_the_screen.jvb", "a fixed size taller than the screen starts at its top"},
    {"key_number_the_terminal_lacks.jvb", "a block key of a number the terminal has no key of is dropped"},
    {"font_name_with_a_nul.txt", "a font is held up to a NUL, as an archive's reading holds it"},
    {"graphic_block_at_a_number_the_terminal_lacks.jvb",
     "a graphic block under a system number the terminal gives no graphic block goes, as the removal pass "
     "that ends a text file's opening removes it"},
    {"status_bits_and_symbol_case_the_terminal_lacks.jvb",
     "status bits the terminal lacks go and a built-in symbol's name takes the terminal's case, by the same pass"},
    {"fixed_size_of_nothing.jvb",
     "a system monitor of no height stays where it is instead of moving a pixel back at every placing"},
    {"stray_child_in_a_list.jvb", "a child of a class its list does not hold is passed over, as its text section is"},
    {"choice_number_beyond_16_bits.txt",
     "a choice number the binary file cannot hold is not taken from a text file (the default stays)"},
    {"frame_the_terminal_lacks.txt",
     "a rectangle whose frame the terminal lacks loses it and is placed again, its wider line on the screen"},
    {"group_name_with_characters_the_ansi_page_lacks.jvb",
     "an alarm group's name keeps its box-drawing characters when a text file's reading makes it upper case"},
    {"group_name_in_lower_case.jvb", "an alarm group's name is upper case, as a text file's reading makes it"},
    {"static_text_a_line_cannot_hold.jvb",
     "a static text whose text a line cannot hold goes, as the empty line it saves to reads back"},
    {"text_value_starting_with_a_nul.txt",
     "a value ends at a NUL, as its line's save ends it: the static text without text goes at once"},
};

TEST_F(ProjectRoundTrip, DamagedFilesSaveTheSameAgain) {
  for (const DamagedFile& damaged : kDamagedFiles) {
    const std::vector<uint8_t> file = testsupport::ReadDamagedFile(damaged.name);
    ASSERT_FALSE(file.empty()) << damaged.name;
    std::unique_ptr<DProject> project = OpenProjectBytes(std::string(file.begin(), file.end()), damaged.name);
    ASSERT_NE(project, nullptr) << damaged.name;
    CurrentProjectScope current(project.get());
    ExpectSameProject(*project, std::string(damaged.name) + ": " + damaged.opening);
  }
}

// A project file with a stray child whose stored owner is an object its
// failed reading frees: the file is refused, and the stray child, kept until
// the archive closes, reaches no freed owner then (the fuzz build's
// sanitizers watch this).
TEST_F(ProjectRoundTrip, AFailedReadingFreesItsStrayChildrenCleanly) {
  const char* name = "stray_child_owned_by_what_a_failed_reading_frees.jvb";
  const std::vector<uint8_t> file = testsupport::ReadDamagedFile(name);
  ASSERT_FALSE(file.empty());
  EXPECT_THROW(OpenProjectBytes(std::string(file.begin(), file.end()), name), FileException);
}

// A project file whose graphic block holds a text object and whose text
// block holds a graphic object (as no edit makes them): either kind of file
// opens with the objects of the other kind passed over, as a text file's
// section of a class its block does not hold is, and saves, opens and saves
// again to the same bytes. (The binary file is made from a project whose
// blocks were given the objects past their own check.)
TEST_F(ProjectRoundTrip, ABlockHoldingTheOtherKindsObjectOpensWithoutIt) {
  DProject& made = NewProjectFor(36);
  DBlockContainer& blocks = *ProjectAccess::Find(&made)->GetBlockContainer();
  auto* graphic = dynamic_cast<DGraphicBlock*>(blocks.GetOrCreateBlock(2, true));
  auto* text = dynamic_cast<DTextBlock*>(blocks.GetOrCreateBlock(30, false));
  ASSERT_TRUE(graphic && text);
  auto graphicText = [] {
    auto* t = new DGrStaticText;
    t->m_Text.Set("GR");
    t->SetRowOrX(10);
    t->SetColOrY(20);
    return t;
  };
  DGrStaticText* crossed = graphicText();
  graphic->DContainer::AddTailNoSize(new DTxStaticString("AB", 0, 0));
  graphic->AddTail(graphicText());
  text->DContainer::AddTailNoSize(crossed);
  text->AddTail(new DTxStaticString("AB", 0, 0));
  const std::string binary = ProjectFileBytes(made, ProjectFileKind::Binary);
  // The made project lets its crossed objects go before it is checked.
  delete text->DContainer::RemoveAt(text->FindPosition(crossed));
  delete graphic->DContainer::RemoveHead();
  ASSERT_FALSE(binary.empty());

  const struct {
    const char* name;
    std::string bytes;
    ProjectFileKind kind;
  } files[] = {
      {"p.jvq", binary, ProjectFileKind::Binary},
      {"blocks_holding_each_others_objects.txt",
       testsupport::ReadDamagedText("blocks_holding_each_others_objects.txt"), ProjectFileKind::ImportExport},
  };
  for (const auto& file : files) {
    SCOPED_TRACE(file.name);
    ASSERT_FALSE(file.bytes.empty());
    std::unique_ptr<DProject> opened = OpenProjectBytes(file.bytes, file.name);
    ASSERT_NE(opened, nullptr);
    CurrentProjectScope current(opened.get());
    DBlockContainer& read = *ProjectAccess::Find(opened.get())->GetBlockContainer();
    auto* readGraphic = dynamic_cast<DContainer*>(read.FindBlock(2));
    auto* readText = dynamic_cast<DContainer*>(read.FindBlock(30));
    ASSERT_TRUE(readGraphic && readText);
    EXPECT_EQ(readGraphic->GetChildCount(), 1);
    readGraphic->ForEachChild([](const DBase& c) { EXPECT_NE(dynamic_cast<const DGrObject*>(&c), nullptr); });
    EXPECT_EQ(readText->GetChildCount(), 1);
    readText->ForEachChild([](const DBase& c) { EXPECT_NE(dynamic_cast<const DTxObject*>(&c), nullptr); });
    const std::string saved = ProjectFileBytes(*opened, file.kind);
    std::unique_ptr<DProject> reopened = OpenProjectBytes(saved, file.name);
    ASSERT_NE(reopened, nullptr);
    EXPECT_TRUE(ProjectFileBytes(*reopened, file.kind) == saved) << "the second save differs";
  }
}

// A new text block is as reading a file on its terminal leaves it: a width
// and a screen size the terminal takes (the QOV 10 takes no width 0).
TEST_F(ProjectRoundTrip, ANewTextBlockTakesAWidthAndScreenSizeItsTerminalHas) {
  int texts = 0;
  for (int type : Types()) {
    NewProjectFor(type);
    DTextBlock block(2);
    if (!GetCurrentTerminal()->GetDTextBlockCodec()) continue;
    ++texts;
    EXPECT_TRUE(!block.Blockwidth().IsActive() || block.Blockwidth().Validate()) << type;
    EXPECT_TRUE(!block.ScreenSize().IsActive() || block.ScreenSize().Validate()) << type;
  }
  EXPECT_GT(texts, 10);
}

TEST_F(ProjectRoundTrip, AProjectWithEveryObjectClassListAndSetupPartFromGeneratedValues) {
  for (int type : Types()) {
    DProject& project = NewProjectFor(type);
    const TerminalScreenInfo* screen = project.GetTerminal()->GetScreenInfo();
    const bool graphic = screen && screen->IsGraphic();
    EXPECT_GT(testsupport::FillProject(project, static_cast<uint32_t>(type)), graphic ? 10 : 3) << type;
    ExpectSameProject(project, "generated on type " + std::to_string(type));
  }
}

}  // namespace
}  // namespace projecttest

namespace projecttest {
namespace {

// A filler is a point: at the screen's corners it stays where it is written,
// in a block of every terminal that has it, through either file (its codec's
// marks around the point reach past the screen's edge there).
TEST_F(ProjectRoundTrip, AFillerAtTheScreensCornersStaysThereInABlockOfEveryTerminal) {
  using Placed = std::tuple<int, int32_t, int32_t>;  // type id, x, y
  int tried = 0;
  for (int type : Types()) {
    DProject& project = NewProjectFor(type);
    TerminalModel* terminal = project.GetTerminal();
    const TerminalScreenInfo* screen = terminal->GetScreenInfo();
    if (!screen || !screen->IsGraphic()) continue;
    std::vector<int> kinds;
    for (int id : {DGrAnaFill::kTypeId, DGrDigFill::kTypeId})
      if (terminal->GetCodecForType(id)) kinds.push_back(id);
    if (kinds.empty()) continue;
    ++tried;
    SCOPED_TRACE(terminal->GetFullName());
    auto* block = dynamic_cast<DContainer*>(ProjectAccess::Find(&project)->GetBlockContainer()->GetOrCreateBlock(2, true));
    ASSERT_NE(block, nullptr);
    const int32_t w = screen->GetWidth(), h = screen->GetHeight();
    std::vector<Placed> placed;
    for (int id : kinds)
      for (const DPoint& at : {DPoint(0, 0), DPoint(w - 1, h - 1), DPoint(0, h - 1), DPoint(w - 1, 0)}) {
        std::unique_ptr<DBase> made(TypeTableFindFactory(id));
        auto* fill = dynamic_cast<DGrObject*>(made.get());
        ASSERT_NE(fill, nullptr);
        fill->SetRowOrX(at.x);
        fill->SetColOrY(at.y);
        ASSERT_TRUE(block->AddTail(made.release()));
        placed.emplace_back(id, at.x, at.y);
      }
    project.RecomputeSize();
    std::sort(placed.begin(), placed.end());
    for (ProjectFileKind kind : {ProjectFileKind::Binary, ProjectFileKind::ImportExport}) {
      std::unique_ptr<DProject> back =
          OpenProjectBytes(ProjectFileBytes(project, kind), kind == ProjectFileKind::Binary ? "p.jvq" : "p.jva");
      ASSERT_NE(back, nullptr);
      auto* read = dynamic_cast<DContainer*>(ProjectAccess::Find(back.get())->GetBlockContainer()->FindBlock(2));
      ASSERT_NE(read, nullptr);
      std::vector<Placed> got;
      read->ForEachChild([&](const DBase& child) {
        if (auto* fill = dynamic_cast<const DGrObject*>(&child))
          got.emplace_back(fill->GetTypeId(), fill->GetRowOrX(), fill->GetColOrY());
      });
      std::sort(got.begin(), got.end());
      EXPECT_EQ(got, placed) << (kind == ProjectFileKind::Binary ? "binary" : "text");
      ReplaceCurrentProject(&project);
    }
    ExpectSameProject(project, "fillers on type " + std::to_string(type));
  }
  EXPECT_GE(tried, 10);
}

// A new project already has all its terminal has (the network services and
// connections, the system blocks), so that reading its file adds nothing:
// written alone to either file and read back, it compares equal to itself,
// each way, whether its setup is still as the project was made or at the
// terminal's defaults (as a new document resets it).
TEST_F(ProjectRoundTrip, ANewProjectOfEveryTerminalTypeReadsBackEqualToItself) {
  for (const bool resetSetup : {false, true}) {
    for (int type : Types()) {
      ASSERT_TRUE(root->CreateProjectFor(type, kIdentity)) << type;
      DProject& project = *GetCurrentProject();
      if (resetSetup) project.GetMember(DProject::kSetup)->Reset();
      project.RecomputeSize();
      for (ProjectFileKind kind : {ProjectFileKind::Binary, ProjectFileKind::ImportExport}) {
        const std::string what = "type " + std::to_string(type) + (resetSetup ? ", setup reset, " : ", ") +
                                 (kind == ProjectFileKind::Binary ? "binary" : "text");
        std::unique_ptr<DProject> back =
            OpenProjectBytes(ProjectFileBytes(project, kind), kind == ProjectFileKind::Binary ? "p.jvq" : "p.jva");
        ASSERT_NE(back, nullptr) << what;
        ReplaceCurrentProject(&project);
        StartVerifyLog();
        SetVerifyReporting(true);
        EXPECT_TRUE(project.CompareMembers(*back)) << what << "\n" << VerifyLogText();
        StartVerifyLog();
        EXPECT_TRUE(back->CompareMembers(project)) << what << ", read against made\n" << VerifyLogText();
        SetVerifyReporting(false);
        ClearVerifyLog();
      }
    }
  }
}

}  // namespace
}  // namespace projecttest

namespace projecttest {
namespace {

// An object's own section as a text file holds it.
std::string ObjectText(DBase& object) {
  TextFileContext out;
  out.OpenMemory();
  EXPECT_TRUE(object.ExportText(out));
  return out.TakeText();
}

// A new object of the same class with the same values.
std::unique_ptr<DGrObject> CopyOf(DGrObject& from) {
  std::unique_ptr<DGrObject> made(dynamic_cast<DGrObject*>(from.CreateSameType()));
  if (made) made->CopyFrom(from);
  return made;
}

// The graphic block 2 of a new project of the terminal type, filled with
// generated values; null for a terminal without a graphic screen.
DGraphicBlock* FilledGraphicBlock(DProject& project, uint32_t seed) {
  const TerminalScreenInfo* screen = project.GetTerminal()->GetScreenInfo();
  if (!screen || !screen->IsGraphic()) return nullptr;
  testsupport::FillProject(project, seed);
  auto* block = dynamic_cast<DGraphicBlock*>(ProjectAccess::Find(&project)->GetBlockContainer()->FindBlock(2));
  EXPECT_NE(block, nullptr) << "the filled project's graphic block";
  return block;
}

// The ground on which the pass that ends a project's reading leaves an
// object placed as it was read where it is (DGrObject::IsPlacedAsRead):
// every object of a class whose placing asks only its own values, filled
// with generated values on every graphic terminal and put where a file may
// put it (beyond the screen too), once placed as read, stays where it is
// when it is placed again as the pass's own placing and the block's last
// placing do it: same place, size and font, and the last placing changes
// nothing at all. (The objects' frames already fit: a frame the pass must
// change ends the mark.)
TEST_F(ProjectRoundTrip, AnObjectPlacedAsReadIsWherePlacingItAgainPutsIt) {
  int tried = 0;
  std::set<int> classes;
  for (int type : Types()) {
    DProject& project = NewProjectFor(type);
    DGraphicBlock* block = FilledGraphicBlock(project, static_cast<uint32_t>(type) * 7u + 1u);
    if (!block) continue;
    const TerminalScreenInfo* screen = project.GetTerminal()->GetScreenInfo();
    const int32_t w = screen->GetWidth(), h = screen->GetHeight();
    const DRect starts[] = {DRect(-30, -20, w + 40, h + 50), DRect(0, 0, w + 40, h + 50),
                            DRect(w - 20, h - 10, w + 20, h + 20), DRect(w / 3, h / 3, w / 3 + 5, h / 3 + 3),
                            DRect(w - 1, h - 1, w - 1, h - 1)};
    for (DGrObject* object : block->GetExpandedObjects()) {
      if (!object->IsPlacedByOwnValues() || object->GetParentGroup()) continue;
      classes.insert(object->GetTypeId());
      for (int start = -1; start < static_cast<int>(std::size(starts)); ++start) {
        const std::string what = "type " + std::to_string(type) + ", " + object->GetKeyword() + ", start " +
                                 std::to_string(start);
        std::unique_ptr<DGrObject> read = CopyOf(*object);
        ASSERT_NE(read, nullptr) << what;
        if (start >= 0) read->SetRect(starts[start]);
        read->KeepOnScreenAsRead();
        if (read->RemoveUnsupported(false)) continue;
        const std::string asRead = ObjectText(*read);
        auto font = [](DGrObject& o) {
          FontProperty record;
          return o.GetFont(record) ? record.ToString() : std::string();
        };

        std::unique_ptr<DGrObject> passed = CopyOf(*read);
        passed->RemoveUnsupported(true);
        EXPECT_EQ(passed->GetRect(), read->GetRect()) << what << ": the removal pass's placing";
        EXPECT_EQ(font(*passed), font(*read)) << what << ": the removal pass's placing";
        passed->KeepOnScreenAsRead();
        EXPECT_EQ(passed->GetRect(), read->GetRect()) << what << ": both placings";
        EXPECT_EQ(font(*passed), font(*read)) << what << ": both placings";

        std::unique_ptr<DGrObject> again = CopyOf(*read);
        again->KeepOnScreenAsRead();
        EXPECT_EQ(ObjectText(*again), asRead) << what << ": the block's last placing";
        ++tried;
      }
    }
  }
  // The static text, the character fields, the digital and multiple-choice
  // texts and the jump, the shapes and the line, and the bar graph and the
  // other analog instruments, on many terminals.
  EXPECT_GE(classes.size(), 12u);
  for (const int drawn : {DGrRectangle::kTypeId, DGrEllipse::kTypeId, DGrLine::kTypeId, DGrAnaBar::kTypeId})
    EXPECT_EQ(classes.count(drawn), 1u) << drawn;
  EXPECT_GT(tried, 200);
}

// A reading keeps the font each text object's rectangle fitted, for the
// objects after it that ask the same: every text-like object of generated
// values on every graphic terminal, put where a file may put it, is placed
// inside a reading (where the first of a question fits and the rest take
// the kept answer, the same object's second placing among them) as it is
// placed outside one, where nothing is kept.
TEST_F(ProjectRoundTrip, AReadingPlacesATextObjectAsPlacingItOutsideAReadingDoes) {
  int tried = 0;
  for (int type : Types()) {
    DProject& project = NewProjectFor(type);
    DGraphicBlock* block = FilledGraphicBlock(project, static_cast<uint32_t>(type) * 11u + 3u);
    if (!block) continue;
    const TerminalScreenInfo* screen = project.GetTerminal()->GetScreenInfo();
    const int32_t w = screen->GetWidth(), h = screen->GetHeight();
    const DRect starts[] = {DRect(-30, -20, w + 40, h + 50), DRect(0, 0, 7, 5), DRect(w - 20, h - 10, w + 20, h + 20),
                            DRect(w / 3, h / 3, w / 3 + 60, h / 3 + 30), DRect(4, 4, 4 + w / 2, 4 + h / 4)};
    std::vector<DGrObject*> texts;
    for (DGrObject* object : block->GetExpandedObjects())
      if (CachedCast<DGrDynText>(object) && !object->GetParentGroup()) texts.push_back(object);
    auto placed = [](DGrObject& object, const DRect& start) {
      std::unique_ptr<DGrObject> made = CopyOf(object);
      made->SetRect(start);
      return ObjectText(*made);
    };
    std::vector<std::string> outside;
    ASSERT_EQ(CurrentProjectReading(), 0u);
    for (DGrObject* object : texts)
      for (const DRect& start : starts) outside.push_back(placed(*object, start));
    ProjectReadingScope reading;
    for (int round = 0; round < 2; ++round) {
      size_t at = 0;
      for (DGrObject* object : texts)
        for (size_t s = 0; s < std::size(starts); ++s, ++at) {
          EXPECT_EQ(placed(*object, starts[s]), outside[at])
              << "type " << type << ", " << object->GetKeyword() << ", start " << s << ", round " << round;
          ++tried;
        }
    }
  }
  EXPECT_GT(tried, 400);
}

}  // namespace
}  // namespace projecttest

namespace projecttest {
namespace {

// The objects of a text block as "row,col:class" in list order.
std::string CellsOf(DContainer& block) {
  std::string cells;
  block.ForEachChild([&](const DBase& child) {
    auto& object = static_cast<const DTxObject&>(child);
    cells += std::to_string(object.Row().Get()) + "," + std::to_string(object.Col().Get()) + ":" +
             std::to_string(object.GetTypeId()) + " ";
  });
  return cells;
}

// A text object keeps its row however a block that holds it out of order
// comes in: two analog numerics given in the order row r, then row 0, in
// a block of every text terminal (rows 1 and 40; more rows on one), opened
// from either file and received from the terminal, end in order on rows 0 and r, each in a cell of its
// own (in free-running text the missing line breaks added before the
// second), up to the last row a terminal's text has; one on a row no
// terminal has goes. And the project saves, opens and saves again to the
// same bytes.
TEST_F(ProjectRoundTrip, ATextObjectKeepsItsRowOnEveryRoadIntoTheProject) {
  int freeRunning = 0;
  // The last row a terminal's text has, on one terminal; and a row none
  // has, whose object goes on after the text on the terminal's last row.
  constexpr int kQOVR100_400 = 10;
  constexpr uint32_t kNoTerminalsRow = 65535;
  constexpr uint32_t kR100LastRow = 2047;
  for (int type : Types()) {
    std::vector<uint32_t> rows = {1, 40};
    if (type == kQOVR100_400) rows = {1, 2, 3, 8, 40, 2047, kNoTerminalsRow};
    for (uint32_t row : rows) {
      DProject& project = NewProjectFor(type);
      if (!project.GetTerminal()->GetDTextBlockCodec() || !project.GetTerminal()->GetCodecForType(DTxAnaNumeric::kTypeId)) break;
      const std::string what = "type " + std::to_string(type) + ", row " + std::to_string(row);
      DBlockContainer& blocks = *ProjectAccess::Find(&project)->GetBlockContainer();
      auto* block = dynamic_cast<DTextBlock*>(blocks.GetOrCreateBlock(30, false));
      ASSERT_NE(block, nullptr) << what;
      if (row == 1 && block->IsFreeRunning()) ++freeRunning;
      const std::string where = what + " (width " + std::to_string(block->GetLineWidth()) + ")";
      auto numeric = [](uint32_t r, const char* io) {
        auto* n = new DTxAnaNumeric(r, 0);
        n->m_IO.FromString(io);
        n->m_Positions.Set(4);
        return n;
      };
      // As a damaged file or record gives them: past the block's own order.
      block->DContainer::AddTailNoSize(numeric(row, "D1"));
      block->DContainer::AddTailNoSize(numeric(0, "D2"));
      project.RecomputeSize();
      auto expectKept = [&](DProject& opened, const char* road) {
        CurrentProjectScope current(&opened);
        auto* read = dynamic_cast<DTextBlock*>(ProjectAccess::Find(&opened)->GetBlockContainer()->FindBlock(30));
        ASSERT_NE(read, nullptr) << where << " " << road;
        const std::string cells = CellsOf(*read);
        EXPECT_TRUE(testsupport::TextObjectsInOrder(*read)) << where << " " << road << ": " << cells;
        std::vector<std::pair<uint32_t, std::string>> numerics;
        read->ForEachChild([&](const DBase& child) {
          if (auto* n = dynamic_cast<const DTxAnaNumeric*>(&child)) numerics.emplace_back(n->Row().Get(), n->m_IO.ToString());
        });
        std::vector<std::pair<uint32_t, std::string>> expected = {{0, "D2"}, {row, "D1"}};
        if (row == kNoTerminalsRow) expected.back().first = kR100LastRow;
        EXPECT_EQ(numerics, expected) << where << " " << road << ": " << cells;
        if (read->IsFreeRunning()) {
          uint32_t lineEnds = 0;
          read->ForEachChild([&](const DBase& child) {
            auto& object = static_cast<const DTxObject&>(child);
            EXPECT_EQ(object.Row().Get(), lineEnds) << where << " " << road << ": " << cells;
            std::string chars;
            if (object.IsStatic()) object.GetCharacters(chars);
            lineEnds += static_cast<uint32_t>(std::count(chars.begin(), chars.end(), '\r'));
          });
        }
        ExpectSameProject(opened, what + " " + road);
      };
      for (ProjectFileKind kind : {ProjectFileKind::Binary, ProjectFileKind::ImportExport}) {
        std::unique_ptr<DProject> back =
            OpenProjectBytes(ProjectFileBytes(project, kind), kind == ProjectFileKind::Binary ? "p.jvq" : "p.jva");
        ASSERT_NE(back, nullptr) << what;
        expectKept(*back, kind == ProjectFileKind::Binary ? "binary" : "text");
        ReplaceCurrentProject(&project);
      }
      // Received: the project the terminal's records filled, merged.
      {
        std::unique_ptr<DProject> received = OpenProjectBytes(ProjectFileBytes(project, ProjectFileKind::Binary), "r");
        ASSERT_NE(received, nullptr);
        auto* got = dynamic_cast<DTextBlock*>(ProjectAccess::Find(received.get())->GetBlockContainer()->FindBlock(30));
        ASSERT_NE(got, nullptr);
        got->DContainer::DeleteAll();
        got->DContainer::AddTailNoSize(numeric(row, "D1"));
        got->DContainer::AddTailNoSize(numeric(0, "D2"));
        RecordingFrame frame;
        ASSERT_TRUE(GetProjectTransfer(project)->MergeAfterReceive(frame, *received)) << what;
        expectKept(*received, "received");
        ReplaceCurrentProject(&project);
      }
    }
  }
  EXPECT_GE(freeRunning, 3);
}

}  // namespace
}  // namespace projecttest
