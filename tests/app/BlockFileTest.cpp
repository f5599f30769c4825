// Block templates and object library files: a block and the symbols it
// uses written as a one-block project and read back into a project,
// converted when the template came from another terminal.

#include <gtest/gtest.h>

#include "support/ShellProjectFixture.h"

#include <QApplication>
#include <QTimer>

#include <filesystem>
#include <fstream>

#include "model/blocks/DGraphicBlock.h"
#include "model/blocks/DTextBlock.h"
#include "model/blocks/text/DTxStaticText.h"
#include "model/blocks/graphic/DGrGroup.h"
#include "model/blocks/graphic/Symbols.h"
#include "model/contents/BlockContainer.h"
#include "model/contents/Symbol.h"
#include "model/contents/SymbolContainer.h"
#include "model/core/DProject.h"
#include "model/core/Geometry.h"
#include "terminal/models/TerminalModel.h"
#include "ui/BlockFileDialogs.h"

namespace fs = std::filesystem;

namespace {

using testsupport::ProjectTestTerminal;

const DriverIdentity kTestIdentity("test_drv", "TEST", "TEST-PLC");

// Type 99 predefines the symbol "ARROW"; type 98 has no digital symbols.
class BuiltInTerminal : public ProjectTestTerminal {
 public:
  bool SupportsControllerCode(int, uint32_t) const override { return true; }
  // Index 0 is the one entry; any other index answers false and leaves entry untouched. This makes
  // ARROW a name that an export can leave out of the file.
  bool GetBuiltInSymbol(int index, BuiltInSymbolEntry& entry) const override {
    if (index != 0) return false;
    entry.name = "ARROW";
    return true;
  }
};
// Derives from BuiltInTerminal, so ARROW stays built in here too. Reading a type 99 template under
// type 98 therefore differs by the missing digital symbols, which is what the conversion test
// counts.
class PlainTerminal : public BuiltInTerminal {
 public:
  int GetTypeNumber() const override { return 98; }
  std::string GetTypeKey() const override { return "PLAINTERMINAL"; }
  RecordCodec* GetDGrDigSymbolCodec() override { return nullptr; }
};

// Knows the types 99 and 98 only and answers null for others. A further test terminal needs a
// branch here and its key in FindType.
std::unique_ptr<TerminalModel> MakeTerminal(int type) {
  if (type == 99) return std::make_unique<BuiltInTerminal>();
  if (type == 98) return std::make_unique<PlainTerminal>();
  return nullptr;
}
// The way back from a type key to the number MakeTerminal takes. An unknown key gives 0, for which
// MakeTerminal has no terminal.
int FindType(const std::string& key) { return key == "TESTTERMINAL" ? 99 : key == "PLAINTERMINAL" ? 98 : 0; }
// Both loaders ignore what they are asked for and answer with the test driver, so kTestIdentity
// need not match an installed one.
std::unique_ptr<DPLCDriver> LoadDriver(const DriverIdentity&, int) { return MakeTestDriver(); }
std::unique_ptr<DPLCDriver> LoadFirst(int) { return MakeTestDriver(); }

// The folder is made on demand and stays after the run, so files of an earlier run may still be
// there. Tests use a name of their own, and one that checks that a file appears has to remove it
// first.
std::string Scratch(const std::string& name) {
  const char* tmp = std::getenv("JV_TEST_TMP");
  const fs::path folder = fs::path(tmp ? tmp : "/tmp") / "blockfiles";
  fs::create_directories(folder);
  return (folder / name).string();
}

class BlockFiles : public testsupport::ShellProjectFixture {
 protected:
  void SetUp() override {
    ShellProjectFixture::SetUp();
    // The base fixture is set up first, then its hardware source is swapped for the functions
    // above. The old source is kept for TearDown.
    previous = SetProjectHardwareSource({&MakeTerminal, &FindType, &LoadDriver, &LoadFirst, nullptr, nullptr});
    Profile::App().WriteProfileString("General", "Terminal", "");
  }
  void TearDown() override {
    // Undone in the reverse order of SetUp, so that tests running later in the same program do not
    // get this file's terminals.
    SetProjectHardwareSource(previous);
    ShellProjectFixture::TearDown();
  }
  DProject* MakeProject(int type) {
    // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot stand in a
    // function that returns one.
    EXPECT_TRUE(root->CreateProjectFor(type, kTestIdentity));
    return GetCurrentProject();
  }
  // The cast result is used unchecked, so the project must already have its members. A project
  // built by hand needs CreateMembers first.
  static DBlockContainer& Blocks(DProject& p) { return *dynamic_cast<DBlockContainer*>(p.GetMember(DProject::kBlocks)); }
  static DSymbolContainer& Symbols(DProject& p) {
    return *dynamic_cast<DSymbolContainer*>(p.GetMember(DProject::kSymbols));
  }
  // The number ends up in m_BlockNo and serves the tests as a mark: symbols from MakeTwentyBlocks
  // carry 8, and one put in beforehand with 3 can be told from them.
  static void AddSymbol(DProject& p, const std::string& name, int width) {
    DSymbol s;
    s.SetName(name);
    s.m_BlockNo.Set(static_cast<uint32_t>(width));
    Symbols(p).AddSymbol(s);
  }
  // The names come in container order; the callers sort them, so their expectations do not depend
  // on the order in which symbols were added.
  static std::vector<std::string> SymbolNames(DProject& p) {
    std::vector<std::string> names;
    DContainer::Position pos;
    for (DBase* s = Symbols(p).GetFirstChild(pos); s; s = Symbols(p).GetNextChild(pos))
      names.push_back(static_cast<DSymbol*>(s)->GetName());
    return names;
  }
  // Twenty blocks; block 5 is a graphic block with a static symbol, a
  // digital symbol and a group holding another static symbol.
  DProject* MakeTwentyBlocks() {
    DProject* p = MakeProject(99);
    // True asks for graphic blocks, which the cast of block 5 below relies on. The text block of a
    // later test is made with false.
    for (uint32_t n = 1; n <= 20; ++n) EXPECT_NE(Blocks(*p).GetOrCreateBlock(n, true), nullptr) << n;
    auto* five = dynamic_cast<DGraphicBlock*>(Blocks(*p).FindBlock(5));
    five->Name().Set("Main screen: 2.a");
    auto* pump = new DGrStaticSymbol;
    pump->m_Symbol.Set("PUMP");
    five->AddTail(pump);
    auto* valve = new DGrDigSymbol;
    valve->m_SymbolOff.Set("VALVE");
    // One object refers to a project symbol and a built-in one, so an export has to decide for
    // each state separately: VALVE goes along, ARROW does not.
    valve->m_SymbolOn.Set("ARROW");
    five->AddTail(valve);
    auto* group = new DGrGroup(0, 0, 20, 20);
    auto* fan = new DGrStaticSymbol;
    fan->m_Symbol.Set("FAN");
    // FAN is referred to from inside the group only, so it reaches an export just when the search
    // for symbols goes down into groups.
    group->AddMember(fan);
    five->AddTail(group);
    // UNUSED has no object referring to it. ARROW is added although it is built in, so its absence
    // from an export cannot come from the project lacking it.
    for (const char* name : {"PUMP", "VALVE", "FAN", "UNUSED", "ARROW"}) AddSymbol(*p, name, 8);
    return p;
  }
  ProjectHardwareSource previous;
};

TEST_F(BlockFiles, ABlockExportsAloneWithTheSymbolsItUses) {
  DProject* source = MakeTwentyBlocks();
  DBase* block = Blocks(*source).FindBlock(5);
  // The dialog takes the address of the block pointer. A pointer to a block puts it in export
  // mode, a null one in import mode.
  CTemplateFileDialog dlg(&block, nullptr);
  EXPECT_TRUE(dlg.IsExportMode()) << "a block of the project saves";
  dlg.InitDialog();
  // The space, colon and dot of "Main screen: 2.a" fall away and the letters and digits close up.
  EXPECT_EQ(dlg.GetDefaultFileName(), "Mainscreen2a");
  const std::string path = Scratch("five.jvt");
  ASSERT_TRUE(dlg.WriteFile(path));
  // The file is written as a project of its own, and writing it must not leave that one current.
  EXPECT_EQ(GetCurrentProject(), source);

  DProject check;
  check.CreateMembers();
  // Empties the fresh project of blocks, so that any block found after the import came from the
  // file.
  Blocks(check).DeleteAll();
  ASSERT_TRUE(check.ImportTextFile(path));
  EXPECT_NE(Blocks(check).FindBlock(5), nullptr);
  for (uint32_t n = 1; n <= 20; ++n)
    if (n != 5) { EXPECT_EQ(Blocks(check).FindBlock(n), nullptr) << n; }
  // Block 5 refers to PUMP, VALVE, ARROW and FAN. Without the built-in ARROW three names remain,
  // and UNUSED was never among them.
  std::vector<std::string> names = SymbolNames(check);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"FAN", "PUMP", "VALVE"})) << "ARROW is built in, UNUSED not used";
}

TEST_F(BlockFiles, AReadTemplateKeepsTheSymbolsThatExistAndTakesTheMissingOnes) {
  DProject* source = MakeTwentyBlocks();
  DBase* five = Blocks(*source).FindBlock(5);
  const std::string path = Scratch("round.jvt");
  {
    CTemplateFileDialog dlg(&five, nullptr);
    ASSERT_TRUE(dlg.WriteFile(path));
  }
  // The dialog is given no project, so ReadFile puts the missing symbols into the current one. The
  // target must therefore be made before the reading.
  DProject* target = MakeProject(99);
  // Marked 3 where the source's PUMP has 8, so the value found afterwards tells whether the
  // target's symbol was kept or overwritten.
  AddSymbol(*target, "PUMP", 3);
  DBase* fresh = nullptr;
  CTemplateFileDialog dlg(&fresh, nullptr);
  EXPECT_FALSE(dlg.IsExportMode()) << "a new block opens";
  ASSERT_TRUE(dlg.ReadFile(path));
  // The read block is handed over as a unique_ptr, so from here on the test owns it and it is not
  // yet part of the target's blocks.
  std::unique_ptr<DBlock> read = dlg.TakeReadBlock();
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->GetNumber(), 5u);
  // The three are PUMP's object, the digital symbol and the group. The FAN object counts as a
  // member of the group, not as a child of the block.
  EXPECT_EQ(dynamic_cast<DContainer*>(read.get())->GetChildCount(), 3);
  std::vector<std::string> names = SymbolNames(*target);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"FAN", "PUMP", "VALVE"}));
  EXPECT_EQ(Symbols(*target).FindByName("PUMP")->m_BlockNo.Get(), 3u) << "the existing symbol is used";
}

TEST_F(BlockFiles, ATemplateOfAnotherTerminalIsConverted) {
  DProject* source = MakeTwentyBlocks();
  DBase* five = Blocks(*source).FindBlock(5);
  const std::string path = Scratch("other.jvt");
  {
    CTemplateFileDialog dlg(&five, nullptr);
    ASSERT_TRUE(dlg.WriteFile(path));
  }
  // Makes the type 98 project current; the file was written under type 99, so reading it has to
  // convert.
  MakeProject(98);
  DBase* fresh = nullptr;
  CTemplateFileDialog dlg(&fresh, nullptr);
  ASSERT_TRUE(dlg.ReadFile(path));
  std::unique_ptr<DBlock> read = dlg.TakeReadBlock();
  auto* graphic = dynamic_cast<DContainer*>(read.get());
  ASSERT_NE(graphic, nullptr);
  // Of the three children the digital symbol is dropped, since type 98 has no codec for it. The
  // static symbol and the group remain.
  EXPECT_EQ(graphic->GetChildCount(), 2) << "the digital symbol is gone";
}

TEST_F(BlockFiles, OnlyImportExportFilesWithABlockAreRead) {
  MakeProject(99);
  DBase* fresh = nullptr;
  CTemplateFileDialog dlg(&fresh, nullptr);
  EXPECT_FALSE(dlg.ReadFile(Scratch("missing.jvt")));
  const std::string other = Scratch("other.txt");
  // The stream is a temporary and closes at the end of the statement, so the text is on disk
  // before ReadFile opens the file.
  std::ofstream(other) << "; something else entirely\n";
  EXPECT_FALSE(dlg.ReadFile(other));
  EXPECT_TRUE(prompt.asked.empty()) << "neither is reported";
  // An exported project without blocks, its first line in other letters.
  DProject* empty = MakeProject(99);
  Blocks(*empty).DeleteAll();
  const std::string none = Scratch("none.jvt");
  ASSERT_TRUE(empty->ExportTextFile(none));
  std::string text;
  {
    std::ifstream in(none, std::ios::binary);
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // Puts the first 20 characters in capitals. The cast to unsigned char is needed because toupper
  // is undefined for negative values.
  for (size_t i = 0; i < 20; ++i) text[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[i])));
  std::ofstream(none, std::ios::binary) << text;
  EXPECT_FALSE(dlg.ReadFile(none));
  // The message shows that the file was recognised despite its capitals and failed for want of a
  // block. Had its first line been refused, it would have been turned down silently like the two
  // files before.
  ASSERT_EQ(prompt.asked.size(), 1u);
  EXPECT_EQ(prompt.asked[0].text, "The template was not valid!");
  EXPECT_EQ(prompt.asked[0].caption, "Template name");
}

TEST_F(BlockFiles, AFailedWriteIsReportedAndKeepsWhatWasThere) {
  DProject* source = MakeTwentyBlocks();
  DBase* five = Blocks(*source).FindBlock(5);
  // The target is a folder: the file cannot take its place.
  const std::string path = Scratch("taken.jvt");
  fs::create_directories(path);
  // A file inside makes the folder non-empty, so a plain remove cannot clear it away, and its
  // survival shows that nothing was replaced.
  std::ofstream(path + "/kept") << "x";
  CTemplateFileDialog dlg(&five, nullptr);
  EXPECT_FALSE(dlg.WriteFile(path));
  ASSERT_EQ(prompt.asked.size(), 1u);
  // A search from the end limited to position 0 matches only at the start of the text, so whatever
  // follows the first sentence is left open.
  EXPECT_EQ(prompt.asked[0].text.rfind("The template could not be written!", 0), 0u);
  EXPECT_TRUE(fs::exists(path + "/kept"));
  EXPECT_EQ(GetCurrentProject(), source);
}

TEST_F(BlockFiles, ALibraryFileCountsOnlyWhenItsBlockStartsWithAGroupOfObjects) {
  DProject* source = MakeTwentyBlocks();
  auto* five = dynamic_cast<DGraphicBlock*>(Blocks(*source).FindBlock(5));
  DGrGroup group(0, 0, 30, 30);
  auto* pump = new DGrStaticSymbol;
  pump->m_Symbol.Set("PUMP");
  group.AddMember(pump);
  const std::string library = Scratch("pump.jvl");
  {
    // Here the mode depends on the group's content: with an object in it the dialog saves, and the
    // empty group below makes it open a file.
    CLibraryFileDialog dlg(group, nullptr);
    dlg.InitDialog();
    EXPECT_TRUE(dlg.IsExportMode());
    ASSERT_TRUE(dlg.WriteFile(library));
  }
  DGrGroup empty;
  {
    CLibraryFileDialog dlg(empty, nullptr);
    dlg.InitDialog();
    EXPECT_FALSE(dlg.IsExportMode()) << "an empty group opens";
    EXPECT_FALSE(dlg.WriteFile(Scratch("empty.jvl"))) << "nothing to write";
    ASSERT_TRUE(dlg.ReadFile(library));
    std::unique_ptr<DBlock> read = dlg.TakeReadBlock();
    DContainer::Position pos;
    // The library file is a block as well. The saved group comes back as its first child, with the
    // one symbol inside.
    auto* first = dynamic_cast<DGrGroup*>(dynamic_cast<DContainer*>(read.get())->GetFirstChild(pos));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->CountObjects(), 1);
  }
  // A template whose block starts with a symbol is no library.
  DBase* block = five;
  const std::string notLibrary = Scratch("symbol-first.jvt");
  {
    CTemplateFileDialog dlg(&block, nullptr);
    ASSERT_TRUE(dlg.WriteFile(notLibrary));
  }
  CLibraryFileDialog dlg(empty, nullptr);
  dlg.InitDialog();
  // Block 5 does hold a group, but as its third child; the first is the PUMP symbol, and the first
  // child decides.
  EXPECT_FALSE(dlg.ReadFile(notLibrary));
}

// A template whose text block holds a graphic object's section, and a
// library whose group holds a text object's: each is read with that object
// passed over, as the text file's reading passes over a section of a class
// its block (or group) does not hold.
TEST_F(BlockFiles, AnObjectOfTheOtherBlockKindInATemplateOrLibraryIsPassedOver) {
  auto fileText = [](const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  // The file's section named `from` (its last one) renamed `to`; with
  // `copy`, a section `to` of the same depth goes in before it instead.
  auto rename = [&](const std::string& path, const std::string& from, const std::string& to, bool copy = false) {
    std::string text = fileText(path);
    // Searching from the end picks the last section of that name. With several objects of one
    // class the earlier ones stay as they are.
    const size_t at = text.rfind("[" + from + "]");
    ASSERT_NE(at, std::string::npos) << from;
    // The header is taken from the start of its line, so whatever stands before the bracket is
    // carried into the new header. With no line break before it, npos + 1 gives 0, the start of
    // the text.
    const size_t line = text.rfind('\n', at) + 1;
    std::string header = text.substr(line, text.find('\n', at) - line);
    header.replace(header.find(from), from.size(), to);
    // When replacing, the length to cut out is that of the old header. The variable already holds
    // the new one, so the difference of the names is put back: both names used with this branch
    // have 14 letters, and the correction is 0.
    if (copy)
      text.insert(line, header + "\n\n");
    else
      text.replace(line, header.size() + from.size() - to.size(), header);
    std::ofstream(path, std::ios::binary) << text;
  };
  DProject* source = MakeTwentyBlocks();
  // Number 21 is the first one MakeTwentyBlocks leaves free, and false asks for a text block.
  auto* text = dynamic_cast<DTextBlock*>(Blocks(*source).GetOrCreateBlock(21, false));
  ASSERT_NE(text, nullptr);
  ASSERT_TRUE(text->AddObject(std::make_unique<DTxStaticString>("AB", 0, 0)));
  ASSERT_TRUE(text->AddObject(std::make_unique<DTxStaticString>("CD", 0, 5)));
  DBase* held = text;
  const std::string templatePath = Scratch("crossed.jvt");
  {
    CTemplateFileDialog dlg(&held, nullptr);
    ASSERT_TRUE(dlg.WriteFile(templatePath));
  }
  rename(templatePath, "TxStaticString", "GrStaticText", true);
  {
    DBase* fresh = nullptr;
    CTemplateFileDialog dlg(&fresh, nullptr);
    ASSERT_TRUE(dlg.ReadFile(templatePath));
    std::unique_ptr<DBlock> read = dlg.TakeReadBlock();
    ASSERT_NE(dynamic_cast<DTextBlock*>(read.get()), nullptr);
    EXPECT_EQ(read->GetChildCount(), 1);
    read->ForEachChild([](const DBase& c) { EXPECT_NE(dynamic_cast<const DTxObject*>(&c), nullptr); });
  }

  DGrGroup group(0, 0, 30, 30);
  // Two symbols, because the last section is renamed and passed over: one object must be left in
  // the group for the count below.
  for (const char* name : {"PUMP", "FAN"}) {
    auto* symbol = new DGrStaticSymbol;
    symbol->m_Symbol.Set(name);
    group.AddMember(symbol);
  }
  const std::string libraryPath = Scratch("crossed.jvl");
  {
    CLibraryFileDialog dlg(group, nullptr);
    dlg.InitDialog();
    ASSERT_TRUE(dlg.WriteFile(libraryPath));
  }
  rename(libraryPath, "GrStaticSymbol", "TxStaticString");
  DGrGroup empty;
  CLibraryFileDialog dlg(empty, nullptr);
  dlg.InitDialog();
  ASSERT_TRUE(dlg.ReadFile(libraryPath));
  std::unique_ptr<DBlock> read = dlg.TakeReadBlock();
  DContainer::Position pos;
  auto* first = dynamic_cast<DGrGroup*>(read->GetFirstChild(pos));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->CountObjects(), 1);
  // Passing over a foreign section is silent, in the template as well as in the library.
  EXPECT_TRUE(prompt.asked.empty());
}

TEST(BlockFileNames, NameCharactersAreKept) {
  EXPECT_EQ(CBlockFileDialog::CleanFileName("Main screen: 2.a"), "Mainscreen2a");
  EXPECT_EQ(CBlockFileDialog::CleanFileName("a\tb..c::d"), "abcd");
  // Hyphen, digit and underscore stay, and so does the byte 0xE9, which lies outside ASCII and is
  // negative where char is signed.
  EXPECT_EQ(CBlockFileDialog::CleanFileName("Pump-1_\xE9"), "Pump-1_\xE9");
}

}  // namespace

namespace {

// Stands in for the block editor and records what RunObjectLibrary asks of it. The value -1 in
// inserted means that no insertion took place, which 0 could not say, as a block may have no
// children.
class FakeEditor : public ObjectLibraryEditor {
 public:
  int GetSelectionCount() const override { return static_cast<int>(selected.size()); }
  DBase* GetSelectedObject(int i) const override { return selected[static_cast<size_t>(i)]; }
  void ClearSelection() override { ++cleared; }
  void InsertBlockObjects(DBlock& block) override {
    // The cast to a reference throws for a block that is no container, so such a block fails the
    // test instead of being counted.
    inserted = dynamic_cast<DContainer&>(block).GetChildCount();
  }
  void SelectObjectAt(const DPoint& point) override { selectedAt = point; }
  void InvalidateView() override { ++invalidated; }
  std::vector<DBase*> selected;
  int cleared = 0, inserted = -1, invalidated = 0;
  DPoint selectedAt{-1, -1};
};

// Answers the next file dialog with a path (empty: Cancel).
void AnswerFileDialog(const std::string& path) {
  // The shot waits in the event queue until the modal dialog runs its loop, so this must be called
  // before the command that opens the dialog. The path is captured by value, because the argument
  // may be a temporary that is gone by then.
  QTimer::singleShot(0, [path] {
    auto* dlg = dynamic_cast<CJVFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dlg, nullptr);
    if (path.empty()) {
      dlg->reject();
      return;
    }
    dlg->SetNameText(path);
    dlg->accept();
  });
}

TEST_F(BlockFiles, ObjectLibrarySavesASelectedGroupAndOtherwiseInsertsAFile) {
  MakeTwentyBlocks();
  DGrGroup group(4, 6, 30, 30);
  auto* pump = new DGrStaticSymbol;
  pump->m_Symbol.Set("PUMP");
  group.AddMember(pump);
  const std::string library = Scratch("command.jvl");
  // A file left from an earlier run would make the check for its existence pass without a save.
  fs::remove(library);
  FakeEditor exporting;
  exporting.selected = {&group};
  AnswerFileDialog(library);
  RunObjectLibrary(exporting, nullptr);
  EXPECT_TRUE(fs::exists(library));
  EXPECT_EQ(exporting.inserted, -1) << "a save inserts nothing";

  FakeEditor importing;
  DGrStaticSymbol notAGroup;
  // A selected object that is not a group does not lead to a save; the command opens a file
  // instead.
  importing.selected = {&notAGroup};
  AnswerFileDialog(library);
  RunObjectLibrary(importing, nullptr);
  EXPECT_EQ(importing.cleared, 1);
  // The library's block has the group as its one child, so 1 is counted; the symbol inside does
  // not add to it.
  EXPECT_EQ(importing.inserted, 1);
  EXPECT_EQ(importing.invalidated, 1);

  FakeEditor cancelled;
  // Cancel must leave the editor untouched: the selection is cleared only once a file has been
  // chosen.
  AnswerFileDialog("");
  RunObjectLibrary(cancelled, nullptr);
  EXPECT_EQ(cancelled.inserted, -1);
  EXPECT_EQ(cancelled.cleared, 0);
}

}  // namespace
