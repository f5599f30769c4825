#include "editors/GraphEditorFixture.h"

#include <functional>

#include "editors/BlockClipboard.h"
#include "editors/GraphCommands.h"
#include "model/core/ObjectTypeTable.h"
#include "editors/TextEditingEngine.h"
#include "model/blocks/DTextBlock.h"
#include "model/blocks/graphic/StaticTexts.h"
#include "model/blocks/text/DTxFields.h"
#include "model/blocks/text/DTxStaticText.h"
#include "model/contents/BlockContainer.h"
#include "model/project/ProjectFile.h"
#include "views/CViewBlockList.h"
#include "model/blocks/BlockServices.h"
#include "model/blocks/graphic/Symbols.h"
#include "model/contents/ProjectAccess.h"
#include "model/contents/Symbol.h"
#include "model/contents/SymbolContainer.h"
#include "model/core/CurrentContext.h"
#include "support/TestDriver.h"
#include "support/TextObjectOrder.h"
#include "terminal/models/TerminalModel.h"

namespace editortest {
namespace {

class BlockClipboardTest : public GraphEditorTest {
 protected:
  DSymbolContainer* Symbols() { return ProjectAccess::Find(project)->GetSymbolContainer(); }
  DSymbol* AddProjectSymbol(const std::string& name, int w) {
    DSymbol* s = Symbols()->CreateSymbol();
    s->SetName(name);
    s->CreateBitmap(w, 4);
    Symbols()->AddTail(s);
    return s;
  }
  // Puts the record on the clipboard as the program's own copy puts it.
  static void PutOnClipboard(const std::vector<uint8_t>& record) {
    auto* mime = new QMimeData;
    mime->setData(kPrivateClipboardMime,
                  QByteArray(reinterpret_cast<const char*>(record.data()), static_cast<qsizetype>(record.size())));
    QGuiApplication::clipboard()->setMimeData(mime);
  }
  DGrStaticSymbol* AddStaticSymbol(const std::string& name, int x, int y) {
    auto* o = new DGrStaticSymbol;
    o->m_Symbol.Set(name);
    o->SetRowOrX(x);
    o->SetColOrY(y);
    block->AddTail(o);
    return o;
  }
};

TEST_F(BlockClipboardTest, TheFirstWordIsTheKindAndAnotherKindIsRefused) {
  AddRect(10, 10, 20, 20);
  const std::vector<uint8_t> record = WriteClipboardRecord(*block);
  ASSERT_GE(record.size(), 2u);
  EXPECT_EQ(ClipboardRecordKind(record), 3);
  DTextBlock text;
  const std::vector<uint8_t> textRecord = WriteClipboardRecord(text);
  EXPECT_EQ(ClipboardRecordKind(textRecord), 5);
  DGraphicBlock target;
  EXPECT_FALSE(ReadClipboardRecord(textRecord, target));
  EXPECT_TRUE(ReadClipboardRecord(record, target));
  EXPECT_EQ(target.GetChildCount(), 1);
  EXPECT_TRUE(prompt.asked.empty());
}

TEST_F(BlockClipboardTest, DamagedRecordsAreAFailedLoadThatChangesNothing) {
  AddRect(10, 10, 20, 20);
  const std::vector<uint8_t> record = WriteClipboardRecord(*block);
  const std::vector<std::vector<uint8_t>> damaged = {
      {record.begin(), record.begin() + 4},                       // cut in the header
      {record.begin(), record.end() - 3},                         // cut in the object
      [&] { auto r = record; r[4] = 0xFF; r[5] = 0xFF; return r; }(),  // a string past the end
  };
  for (const auto& bytes : damaged) {
    DGraphicBlock target;
    prompt.asked.clear();
    EXPECT_FALSE(ReadClipboardRecord(bytes, target));
    EXPECT_EQ(target.GetChildCount(), 0);
    ASSERT_EQ(prompt.asked.size(), 1u);
    EXPECT_NE(prompt.asked[0].text.find("ClipBoard"), std::string::npos);
  }
  // Through the clipboard: the engine's block and selection stay.
  PutOnClipboard(damaged[1]);
  editor.SelectAll();
  // The fixture adds its objects without counting their sizes, and a store
  // counts them: the first store settles the block's size.
  (void)BlockBytes();
  const std::vector<uint8_t> before = BlockBytes();
  EXPECT_FALSE(editor.Paste());
  EXPECT_EQ(BlockBytes(), before);
  EXPECT_FALSE(editor.CanUndo());
}

TEST_F(BlockClipboardTest, AnUnknownDriverPastesUnconvertedAndAPathLoadsNothing) {
  AddRect(10, 10, 20, 20);
  DGraphicBlock loose;
  loose.CopyFrom(*block);
  // The driver name replaced by "../x": no registered driver file has it.
  Archive ar;
  ar.WriteU16(3);
  ar.WriteU16(static_cast<uint16_t>(kTerminalType));
  ar.WriteString("../x");
  ar.WriteString("TEST");
  ar.WriteString("TEST-PLC");
  loose.Serialize(ar);
  DGraphicBlock target;
  EXPECT_TRUE(ReadClipboardRecord(ar.GetData(), target));
  EXPECT_EQ(target.GetChildCount(), 1);
  EXPECT_EQ(project->GetTerminal()->GetTypeNumber(), kTerminalType);
}

TEST_F(BlockClipboardTest, AnotherPlcModelIsReadUnderItsHardwareAndConverted) {
  std::unique_ptr<DGrObject> numeric = CGraphEditor::MakeObject(26);
  ASSERT_NE(numeric, nullptr);
  Property* io = FindPropertyOfKind(*numeric, kKindIO);
  ASSERT_NE(io, nullptr);
  io->FromString("D10");
  numeric->SetRectFromPoints(DPoint(10, 10), DPoint(40, 18));
  block->AddTail(numeric.release());
  DGraphicBlock loose;
  loose.CopyFrom(*block);
  Archive ar;
  ar.WriteU16(3);
  ar.WriteU16(static_cast<uint16_t>(kTerminalType));
  ar.WriteString("test_drv");
  ar.WriteString("TEST");
  ar.WriteString("OTHER-PLC");
  loose.Serialize(ar);
  const int before = test_driver::Calls("IOToConvNotation");
  DGraphicBlock target;
  ASSERT_TRUE(ReadClipboardRecord(ar.GetData(), target));
  ASSERT_EQ(target.GetChildCount(), 1);
  // The address went through the neutral notation of the record's driver
  // into this project's.
  EXPECT_GT(test_driver::Calls("IOToConvNotation"), before);
  Property* pasted = FindPropertyOfKind(*target.FindChildByIndex(0), kKindIO);
  ASSERT_NE(pasted, nullptr);
  EXPECT_EQ(pasted->ToString(), "D10");
  // The project has its own hardware back.
  int type = 0;
  DriverIdentity identity;
  ASSERT_TRUE(project->GetHardwareSelection(type, identity));
  EXPECT_EQ(identity.GetModel(), "TEST-PLC");
  EXPECT_EQ(project->GetTerminal()->GetTypeNumber(), kTerminalType);
  EXPECT_EQ(GetConversionDriver(), nullptr);
}

TEST_F(BlockClipboardTest, APastedSymbolTheLibraryLacksJoinsIt) {
  AddProjectSymbol("VALVE", 6);
  AddStaticSymbol("VALVE", 10, 10);
  editor.SelectAll();
  std::unique_ptr<DGraphicBlock> copy = editor.CopySelectionAsBlock();
  ASSERT_NE(copy, nullptr);
  // Into a project without the symbol: the library gets it, the block
  // keeps only its objects.
  DSymbol* own = Symbols()->FindByName("VALVE");
  Symbols()->DeleteAt(Symbols()->FindPosition(own));
  ASSERT_EQ(Symbols()->FindByName("VALVE"), nullptr);
  const int count = Symbols()->GetChildCount();
  ResolveEmbeddedSymbols(*copy);
  EXPECT_EQ(Symbols()->GetChildCount(), count + 1);
  DSymbol* added = Symbols()->FindByName("VALVE");
  ASSERT_NE(added, nullptr);
  DContainer::Position pos;
  for (DBase* c = copy->GetFirstChild(pos); c; c = copy->GetNextChild(pos))
    EXPECT_EQ(dynamic_cast<DSymbol*>(c), nullptr);
}

TEST_F(BlockClipboardTest, CopyCarriesProjectSymbolsAndPasteKeepsTheLibrarys) {
  AddProjectSymbol("PUMP", 8);
  AddStaticSymbol("PUMP", 10, 10);
  BuiltInSymbolEntry builtIn;
  const bool hasBuiltIn = project->GetTerminal()->GetBuiltInSymbol(0, builtIn);
  if (hasBuiltIn) AddStaticSymbol(builtIn.name, 40, 10);
  editor.SelectAll();
  std::unique_ptr<DGraphicBlock> copy = editor.CopySelectionAsBlock();
  ASSERT_NE(copy, nullptr);
  int symbols = 0;
  DContainer::Position pos;
  for (DBase* c = copy->GetFirstChild(pos); c; c = copy->GetNextChild(pos)) symbols += dynamic_cast<DSymbol*>(c) != nullptr;
  EXPECT_EQ(symbols, 1);  // the built-in one is not carried

  // Pasted back: the library has PUMP, so it keeps its own and adds none.
  DSymbol* own = Symbols()->FindByName("PUMP");
  const int count = Symbols()->GetChildCount();
  ASSERT_TRUE(editor.Copy());
  ASSERT_TRUE(editor.Paste());
  EXPECT_EQ(Symbols()->GetChildCount(), count);
  EXPECT_EQ(Symbols()->FindByName("PUMP"), own);
}

TEST_F(BlockClipboardTest, ASecondPasteLandsThreePixelsAwayOrStays) {
  struct Case {
    DRect rect;
    DPoint shift;
  };
  const Case cases[] = {
      {{10, 10, 20, 20}, {3, 3}},
      {{W() - 12, H() - 12, W() - 2, H() - 2}, {-3, -3}},
      {{1, 1, W() - 2, H() - 2}, {0, 0}},
  };
  for (const Case& c : cases) {
    block->DeleteAll();
    editor.ClearSelection();
    AddRect(c.rect.Left(), c.rect.Top(), c.rect.Right(), c.rect.Bottom());
    editor.SelectAll();
    ASSERT_TRUE(editor.Copy());
    ASSERT_TRUE(editor.Paste());
    ASSERT_EQ(block->GetChildCount(), 2);
    auto* pasted = dynamic_cast<DGrObject*>(block->FindChildByIndex(1));
    DRect expected = c.rect;
    expected.Offset(c.shift);
    EXPECT_EQ(pasted->GetRect(), expected);
    EXPECT_EQ(editor.GetFirstSelected(), pasted);
  }
}

// The graphic classes a QOV 90 has no rules for reach none of its blocks
// through the editor: their tools are off, and a block pasted from a
// terminal that has them arrives without them.
TEST_F(BlockClipboardTest, AQov90BlockTakesNoClassItLacks) {
  constexpr int kQov90_100 = 7;
  constexpr int kLacking[] = {23, 25, 34, 43, 47, 48, 53, 55, 95};  // the R700 V5 has each of them
  for (int type : kLacking) {
    ASSERT_NE(CurrentCodecForType(type), nullptr) << type;
    DBase* object = TypeTableFindFactory(type);
    ASSERT_NE(dynamic_cast<DGrObject*>(object), nullptr) << type;
    block->AddTail(object);
  }
  AddRect(10, 10, 20, 20);
  const std::vector<uint8_t> record = WriteClipboardRecord(*block);
  ASSERT_TRUE(project->SetHardware(kQov90_100, DriverIdentity("test_drv", "TEST", "TEST-PLC")));
  for (const ToolCommand& tool : GraphToolCommands())
    if (std::find(std::begin(kLacking), std::end(kLacking), tool.type) != std::end(kLacking)) {
      EXPECT_FALSE(IsGraphToolEnabled(tool, block)) << tool.id;
    }
  DGraphicBlock target;
  ASSERT_TRUE(ReadClipboardRecord(record, target));
  ASSERT_EQ(target.GetChildCount(), 1);
  EXPECT_EQ(target.FindChildByIndex(0)->GetTypeId(), DGrRectangle::kTypeId);
}

// Records of blocks holding an object of the other block kind's class, as
// no edit makes one (the object put in past the block's own check): every
// paste that reads such a block, alone or in a list of blocks, refuses the
// record as damaged, says so, and leaves the project as it was.
TEST_F(BlockClipboardTest, ABlockHoldingTheOtherKindsObjectIsRefusedByEveryPaste) {
  DBlockContainer& blocks = *ProjectAccess::Find(project)->GetBlockContainer();
  auto* text = dynamic_cast<DTextBlock*>(blocks.GetOrCreateBlock(30, false));
  ASSERT_NE(text, nullptr);
  TextEditingEngine engine;
  engine.SetProject(project);
  engine.SetBlock(text);
  auto graphicInText = [] {
    auto made = std::make_unique<DTextBlock>(31);
    auto* graphic = new DGrStaticText;
    graphic->m_Text.Set("GR");
    made->DContainer::AddTailNoSize(graphic);
    return std::unique_ptr<DBlock>(std::move(made));
  };
  auto textInGraphic = [] {
    auto made = std::make_unique<DGraphicBlock>(32);
    made->DContainer::AddTailNoSize(new DTxStaticString("AB", 0, 0));
    return std::unique_ptr<DBlock>(std::move(made));
  };
  auto inAList = [](std::unique_ptr<DBlock> made) {
    auto list = std::make_unique<DBlockContainer>();
    list->AddTail(made.release());
    return std::unique_ptr<DBase>(std::move(list));
  };
  struct Road {
    const char* name;
    std::unique_ptr<DBase> record;
    std::function<bool()> paste;
  };
  Road roads[] = {
      {"a text block holding a graphic text, into the text editor", graphicInText(), [&] { return engine.Paste(); }},
      {"a graphic block holding a static string, into the graphic editor", textInGraphic(),
       [&] { return editor.Paste(); }},
      {"a text block holding a graphic text, into the block list", inAList(graphicInText()),
       [&] { return PasteBlocksIntoProject(*doc, nullptr) != 0; }},
      {"a graphic block holding a static string, into the block list", inAList(textInGraphic()),
       [&] { return PasteBlocksIntoProject(*doc, nullptr) != 0; }},
  };
  for (Road& road : roads) {
    SCOPED_TRACE(road.name);
    PutOnClipboard(WriteClipboardRecord(*road.record));
    const std::string before = ProjectFileBytes(*project, ProjectFileKind::Binary);
    prompt.asked.clear();
    EXPECT_FALSE(road.paste());
    ASSERT_EQ(prompt.asked.size(), 1u);
    EXPECT_EQ(prompt.asked[0].text, "Failed to open document.\nClipBoard");
    EXPECT_TRUE(ProjectFileBytes(*project, ProjectFileKind::Binary) == before) << "the project changed";
  }
}

// A text block of a terminal with fixed rows (or a damaged one) whose text
// lies on the highest row a record carries, pasted into the project of a
// terminal with free-running text: the rows get their line ends up to the
// terminal's last row, no further, and the text beyond goes on that row.
TEST_F(BlockClipboardTest, AForeignTextFarDownPastesOntoTheTerminalsLastRow) {
  constexpr int kQov10 = 1, kR100 = 10;
  constexpr uint32_t kLastRow = 2047;
  const DriverIdentity identity("test_drv", "TEST", "TEST-PLC");
  ASSERT_TRUE(project->SetHardware(kQov10, identity));
  auto* text = dynamic_cast<DTextBlock*>(ProjectAccess::Find(project)->GetBlockContainer()->GetOrCreateBlock(30, false));
  ASSERT_NE(text, nullptr);
  ASSERT_EQ(text->Blockwidth().Get(), 16u);
  text->AddTail(new DTxStaticString("AB", 0, 0));
  text->AddTail(new DTxStaticString("CD", 1, 3));
  text->AddTail(new DTxStaticString("EF", DTextBlock::kMostRows, 0));
  DBlockContainer list;
  list.AddTail(text->CreateSameType()->CopyFrom(*text));
  const std::vector<uint8_t> blockRecord = WriteClipboardRecord(*text);
  const std::vector<uint8_t> listRecord = WriteClipboardRecord(list);
  ASSERT_TRUE(project->SetHardware(kR100, identity));
  DBlockContainer& blocks = *ProjectAccess::Find(project)->GetBlockContainer();
  blocks.DeleteBlock(30);
  auto* target = dynamic_cast<DTextBlock*>(blocks.GetOrCreateBlock(31, false));
  ASSERT_TRUE(target && target->IsFreeRunning());
  TextEditingEngine engine;
  engine.SetProject(project);
  engine.SetBlock(target);
  struct Road {
    const char* name;
    const std::vector<uint8_t>& record;
    uint32_t block;
    std::function<bool()> paste;
  } roads[] = {
      {"into the block list", listRecord, 30, [&] { return PasteBlocksIntoProject(*doc, nullptr) != 0; }},
      {"into the text editor", blockRecord, 31, [&] { return engine.Paste(); }},
  };
  for (Road& road : roads) {
    SCOPED_TRACE(road.name);
    auto* mime = new QMimeData;
    mime->setData(kPrivateClipboardMime, QByteArray(reinterpret_cast<const char*>(road.record.data()),
                                                    static_cast<qsizetype>(road.record.size())));
    QGuiApplication::clipboard()->setMimeData(mime);
    EXPECT_TRUE(road.paste());
    auto* pasted = dynamic_cast<DTextBlock*>(blocks.FindBlock(road.block));
    ASSERT_NE(pasted, nullptr);
    uint32_t lineEnds = 0;
    pasted->ForEachChild([&](DBase& child) {
      if (auto* string = dynamic_cast<DTxStaticString*>(&child))
        lineEnds += static_cast<uint32_t>(std::count(string->View().begin(), string->View().end(), '\r'));
      else if (static_cast<DTxObject&>(child).IsLineBreak())
        ++lineEnds;
    });
    EXPECT_EQ(lineEnds, kLastRow);
    EXPECT_FALSE(pasted->HasTooManyRows());
    std::vector<std::string> shown;
    for (uint32_t row : {0u, 1u, 2u, kLastRow, kLastRow + 1}) {
      std::string line;
      shown.push_back(pasted->RenderRowText(row, 0, 39, line) ? line : "(none)");
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"AB", "   CD", "", "EF", "(none)"}));
  }
}

// A pasted text block is as the project's next opening leaves it: of a
// record whose free-running block holds its objects out of their order and
// without the carriage returns of their rows (as no edit makes them), the
// block the list's paste puts in the project and the objects the text
// editor's paste puts in a block keep their rows, each in a cell of its own,
// and the project saves, opens and saves again to the same text.
TEST_F(BlockClipboardTest, APastedTextBlockKeepsItsObjectsRows) {
  DBlockContainer& blocks = *ProjectAccess::Find(project)->GetBlockContainer();
  auto* text = dynamic_cast<DTextBlock*>(blocks.GetOrCreateBlock(30, false));
  ASSERT_NE(text, nullptr);
  ASSERT_TRUE(text->IsFreeRunning());
  TextEditingEngine engine;
  engine.SetProject(project);
  engine.SetBlock(text);
  auto outOfOrder = [] {
    auto made = std::make_unique<DTextBlock>(31);
    for (uint32_t row : {3u, 0u}) {
      auto* numeric = new DTxAnaNumeric(row, 0);
      numeric->m_IO.FromString(row == 0 ? "D2" : "D1");
      numeric->m_Positions.Set(4);
      made->DContainer::AddTailNoSize(numeric);
    }
    made->DContainer::AddTailNoSize(new DTxEndOfBlock(3, 4));
    return made;
  };
  // The numerics' rows and signals in the order of the block.
  auto numerics = [](const DTextBlock& block) {
    std::string rows;
    block.ForEachChild([&](const DBase& child) {
      if (auto* n = dynamic_cast<const DTxAnaNumeric*>(&child))
        rows += std::to_string(n->Row().Get()) + ":" + n->m_IO.ToString() + " ";
    });
    return rows;
  };
  struct Road {
    const char* name;
    std::unique_ptr<DBase> record;
    std::function<bool()> paste;
    uint32_t block;
  };
  auto inAList = [&] {
    auto list = std::make_unique<DBlockContainer>();
    list->AddTail(outOfOrder().release());
    return std::unique_ptr<DBase>(std::move(list));
  };
  Road roads[] = {
      {"into the text editor", outOfOrder(), [&] { return engine.Paste(); }, 30},
      {"into the block list", inAList(), [&] { return PasteBlocksIntoProject(*doc, nullptr) != 0; }, 31},
  };
  for (Road& road : roads) {
    SCOPED_TRACE(road.name);
    PutOnClipboard(WriteClipboardRecord(*road.record));
    ASSERT_TRUE(road.paste());
    auto* pasted = dynamic_cast<DTextBlock*>(blocks.FindBlock(road.block));
    ASSERT_NE(pasted, nullptr);
    EXPECT_EQ(numerics(*pasted), "0:D2 3:D1 ");
    EXPECT_TRUE(testsupport::TextObjectsInOrder(*pasted));
    const std::string saved = ProjectFileBytes(*project, ProjectFileKind::ImportExport);
    std::unique_ptr<DProject> reopened = OpenProjectBytes(saved, "p.jva");
    ASSERT_NE(reopened, nullptr);
    EXPECT_TRUE(ProjectFileBytes(*reopened, ProjectFileKind::ImportExport) == saved) << "the second save differs";
    ReplaceCurrentProject(project);
  }
}

TEST_F(BlockClipboardTest, TheListHelpersTestTheKindWord) {
  AddRect(10, 10, 20, 20);
  ASSERT_EQ(CopyContainerToClipboard(*block, true), 1);
  EXPECT_TRUE(ClipboardHasKind(3));
  EXPECT_FALSE(ClipboardHasKind(5));
  std::unique_ptr<DBase> pasted = PasteContainerFromClipboard(3);
  ASSERT_NE(pasted, nullptr);
  EXPECT_EQ(dynamic_cast<DGraphicBlock*>(pasted.get())->GetChildCount(), 1);
  EXPECT_EQ(PasteContainerFromClipboard(5), nullptr);
}

}  // namespace
}  // namespace editortest
