// The project's block list holding the blocks library's blocks: persistence
// of graphic and system blocks with keys, key fields and nested groups; the
// block operations the list reaches through its hooks (copy of a block,
// blocks re-made on a terminal change, objects moved onto a smaller screen).

#include "IntegrationFixtures.h"

namespace integration {
namespace {

using blocktest::TestField;
using blocktest::TestSymbol;

class BlockListTest : public IntegrationTest {
 protected:
  // Graphic block 3 "Main" (two keys, a key field, a field, a symbol and a
  // group holding a field and a group with a symbol), graphic block 7 with
  // the two further symbol classes, and a key on system block 999.
  void FillBlocks() {
    auto* main = dynamic_cast<DGraphicBlock*>(blocks->GetOrCreateBlock(3, true));
    ASSERT_TRUE(main);
    main->Name().FromString("Main");
    main->IODisplay().FromString("D20");
    main->BgColor().Set(2);
    DKey signal(1);
    signal.IO().FromString("M10");
    main->GetKeys()->SetKey(1, signal);
    DKey jump(2);
    jump.Type().SetValue(keytype::kBlockJump);
    jump.BlockNo().Set(7);
    main->GetKeys()->SetKey(2, jump);
    main->GetKeyField()->Size().Set(2);
    main->GetKeyField()->Upper(0).Set("Start");
    main->GetKeyField()->Lower(1).Set("Stop");
    main->AddTail(Field(10, 10, "D100"));
    main->AddTail(Symbol(40, 10, "pump"));
    auto* outer = new DGrGroup(100, 100, 46, 26);
    outer->AddMember(Field(100, 100, "M5"));
    auto* inner = new DGrGroup(130, 110, 16, 16);
    inner->AddMember(Symbol(130, 110, "Pump"));
    outer->AddMember(inner);
    main->AddTail(outer);

    auto* second = dynamic_cast<DGraphicBlock*>(blocks->GetOrCreateBlock(7, true));
    ASSERT_TRUE(second);
    second->Name().FromString("Tanks");
    auto* lamp = new TestDigSymbol;
    lamp->m_Off.Set("off");
    lamp->m_On.Set("on");
    second->AddTail(lamp);
    auto* states = new TestMultiSymbol;
    states->SetRowOrX(50);
    states->m_Symbols[0].Set("valve");
    states->m_Symbols[7].Set("pump");
    second->AddTail(states);

    auto* keys = dynamic_cast<DBlock*>(blocks->FindBlock(999));
    ASSERT_TRUE(keys);
    DKey stop(3);
    stop.IO().FromString("M30");
    keys->GetKeys()->SetKey(3, stop);
  }

  static std::vector<std::string> Numbers(DBlockContainer& list) {
    std::vector<std::string> out;
    list.ForEachChild([&](const DBase& b) {
      out.push_back(std::to_string(DBlockContainer::GetBlockNumber(b)) + ":" + std::to_string(b.GetTypeId()));
    });
    return out;
  }

  // The list through the archive, written as a top-level object.
  std::unique_ptr<DBlockContainer> ArchiveCopy() {
    blocks->SetOwner(nullptr);
    Archive out;
    out.WriteObject(blocks);
    blocks->SetOwner(&project);
    Archive in(out.GetData(), "test");
    return std::unique_ptr<DBlockContainer>(in.ReadObjectAs<DBlockContainer>());
  }
};

TEST_F(BlockListTest, TheBlockListRoundTripsThroughArchiveAndTextFile) {
  FillBlocks();
  const std::vector<std::string> numbers{"3:3", "7:3", "990:4", "991:4", "998:4", "999:4"};
  ASSERT_EQ(Numbers(*blocks), numbers);

  auto archived = ArchiveCopy();
  ASSERT_TRUE(archived);
  // The system blocks the fresh list made for itself are replaced, not
  // doubled, by the stored ones.
  EXPECT_EQ(Numbers(*archived), numbers);
  SetVerifyReporting(true);
  StartVerifyLog();
  EXPECT_TRUE(archived->Compare(*blocks));
  EXPECT_TRUE(blocks->Compare(*archived));
  EXPECT_EQ(GetVerifyLog() ? GetVerifyLog()->GetCount() : 0, 0);
  SetVerifyReporting(false);
  auto* main = dynamic_cast<DGraphicBlock*>(archived->FindBlock(3));
  ASSERT_TRUE(main);
  EXPECT_EQ(main->GetOwner(), archived.get());
  EXPECT_EQ(main->GetKeys()->FindKey(2)->BlockNo().Get(), 7u);
  EXPECT_EQ(main->GetKeyField()->Lower(1).Get(), "Stop");
  ASSERT_EQ(main->GetExpandedObjects().size(), 4u);
  EXPECT_EQ(static_cast<TestSymbol*>(main->GetExpandedObjects()[3])->m_Symbol.Get(), "Pump");
  EXPECT_EQ(static_cast<DBlock*>(archived->FindBlock(999))->GetKeys()->FindKey(3)->IO().ToString(), "M30");

  std::string text = ExportText(*blocks);
  for (const char* section : {"[GraphicBlock]", "[SystemBlock]", "[[KeyContainer]]", "[[KeyField]]", "[[GrGroup]]"})
    EXPECT_NE(text.find(section), std::string::npos) << section << "\n" << text;
  auto imported = ImportText(text);
  auto* back = dynamic_cast<DBlockContainer*>(imported.get());
  ASSERT_TRUE(back);
  EXPECT_EQ(Numbers(*back), numbers);
  EXPECT_TRUE(back->Compare(*blocks));
  EXPECT_EQ(ExportText(*back), text);
  auto* tanks = dynamic_cast<DGraphicBlock*>(back->FindBlock(7));
  ASSERT_TRUE(tanks);
  auto* states = dynamic_cast<TestMultiSymbol*>(tanks->GetExpandedObjects().at(1));
  ASSERT_TRUE(states);
  EXPECT_EQ(states->m_Symbols[7].Get(), "pump");

  // A difference deep inside a nested group is found.
  auto* symbol = static_cast<TestSymbol*>(main->GetExpandedObjects()[3]);
  symbol->m_Symbol.Set("Valve");
  EXPECT_FALSE(archived->Compare(*blocks));
}

TEST_F(BlockListTest, SystemBlocksMadeByTheListTakeTheirFixedNames) {
  const std::pair<uint32_t, const char*> named[] = {
      {990, "Alarms"}, {991, "Time channels"}, {998, "LED indicators"}, {999, "Function keys"}};
  auto names = [&](const char* path) {
    SCOPED_TRACE(path);
    for (const auto& [number, name] : named) {
      auto* block = dynamic_cast<DSystemBlock*>(blocks->FindBlock(number));
      ASSERT_TRUE(block) << number;
      EXPECT_EQ(block->Name().Get(), name) << number;
    }
  };
  names("the list's own system blocks");
  for (const auto& [number, name] : named) blocks->DeleteBlock(number);
  for (const auto& [number, name] : named) blocks->GetOrCreateBlock(number, false);
  names("made one by one");
  for (const auto& [number, name] : named) blocks->DeleteBlock(number);
  blocks->CreateSystemBlocks();
  names("made again together");
}

TEST_F(BlockListTest, OnATerminalThatSizesTextObjectsTheListSumsItsBlocks) {
  terminal.Codec(3).recordSize = 10;
  // Blocks made while size accounting is off are missing from the stored
  // total, as after a text import.
  SetSizeTracking(false);
  blocks->GetOrCreateBlock(3, true)->RecomputeSize();
  blocks->GetOrCreateBlock(4, true)->RecomputeSize();
  SetSizeTracking(true);
  // Text objects have no size here: the stored total.
  const int32_t stored = blocks->GetSize();
  int32_t live = stored - blocks->GetChildrenSize();
  blocks->ForEachChild([&](const DBase& block) { live += block.GetSize(); });
  ASSERT_GT(live, stored);
  terminal.Codec(63).recordSize = 2;
  EXPECT_EQ(blocks->GetSize(), live);
  // A change still reaches the owner.
  const int32_t before = project.GetSize();
  blocks->GetOrCreateBlock(5, true);
  EXPECT_EQ(blocks->GetSize(), live + 10);
  EXPECT_EQ(project.GetSize(), before + 10);
}

TEST_F(BlockListTest, ABlockMadeFromAnotherTakesItsHeaderAndKeepsItsNumber) {
  FillBlocks();
  const DBase& source = *blocks->FindBlock(3);
  auto* copy = dynamic_cast<DGraphicBlock*>(blocks->CreateBlockFrom(12, true, source));
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->GetNumber(), 12u);
  EXPECT_EQ(copy->Name().Get(), "Main");
  EXPECT_EQ(copy->IODisplay().ToString(), "D20");
  EXPECT_EQ(copy->GetKeys()->GetChildCount(), 2);
  EXPECT_EQ(copy->GetKeyField()->Upper(0).Get(), "Start");
  EXPECT_EQ(copy->GetChildCount(), 0);
  EXPECT_EQ(blocks->FindBlock(12), copy);
  EXPECT_GT(modified, 0);

  // An existing block keeps its objects and its number.
  auto* tanks = dynamic_cast<DGraphicBlock*>(blocks->CreateBlockFrom(7, true, source));
  ASSERT_TRUE(tanks);
  EXPECT_EQ(tanks->GetNumber(), 7u);
  EXPECT_EQ(tanks->Name().Get(), "Main");
  EXPECT_EQ(tanks->GetChildCount(), 2);
}

TEST_F(BlockListTest, ASystemBlockShownAsGraphicBlockIsMadeAgainOnATerminalChange) {
  // The new terminal shows system block 998 as a graphic block; within the
  // old terminal's family the new block takes the old one's header with its
  // keys, from another family only the block properties.
  const struct {
    const char* family;
    bool keysKept;
  } cases[] = {{"TEST", true}, {"OTHER", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.family);
    auto* lamps = dynamic_cast<DSystemBlock*>(blocks->FindBlock(998));
    ASSERT_TRUE(lamps);
    lamps->Name().FromString("Lamps");
    lamps->IODisplay().FromString("M98");
    DKey key(4);
    key.IO().FromString("M40");
    lamps->GetKeys()->SetKey(4, key);

    PanelTerminal panel;
    GiveObjectCodecs(panel);
    panel.family = c.family;
    panel.graphicSystem = {998};
    context.SetTerminal(&panel);
    SetConversionTerminal(&terminal);
    EXPECT_TRUE(blocks->RemoveUnsupported(true));
    auto* remade = dynamic_cast<DGraphicBlock*>(blocks->FindBlock(998));
    ASSERT_TRUE(remade);
    EXPECT_EQ(remade->Name().Get(), "Lamps");
    EXPECT_EQ(remade->IODisplay().ToString(), "M98");
    EXPECT_EQ(remade->GetNumber(), 998u);
    EXPECT_EQ(remade->GetKeys()->FindKey(4) != nullptr, c.keysKept);
    EXPECT_EQ(remade->GetOwner(), blocks);

    // Back to the old terminal, which makes it a system block again.
    SetConversionTerminal(nullptr);
    context.SetTerminal(&terminal);
    blocks->DeleteBlock(998);
    blocks->CreateSystemBlocks();
  }
}

TEST_F(BlockListTest, ObjectsOutsideASmallerScreenAreMovedBackInside) {
  auto* block = dynamic_cast<DGraphicBlock*>(blocks->GetOrCreateBlock(3, true));
  ASSERT_TRUE(block);
  auto* inside = Field(10, 10);
  auto* wide = Field(300, 10);
  block->AddTail(inside);
  block->AddTail(wide);
  auto* outer = new DGrGroup(100, 100, 46, 26);
  auto* member = Field(100, 100);
  outer->AddMember(member);
  auto* inner = new DGrGroup(130, 110, 16, 16);
  auto* symbol = Symbol(130, 110, "pump");
  inner->AddMember(symbol);
  outer->AddMember(inner);
  block->AddTail(outer);

  modified = 0;
  blocks->FitObjectsToScreen();
  EXPECT_EQ(modified, 0) << "everything fits on 320 x 240";

  terminal.SetScreen(16, 120, 100);
  blocks->FitObjectsToScreen();
  EXPECT_EQ(modified, 1);
  EXPECT_EQ(inside->GetRect(), DRect(10, 10, 29, 19));
  EXPECT_EQ(wide->GetRect(), DRect(100, 10, 119, 19));
  // Members of groups, nested ones too, keep their sizes and end inside.
  EXPECT_EQ(member->GetRect(), DRect(100, 90, 119, 99));
  EXPECT_EQ(symbol->GetRect(), DRect(104, 84, 119, 99));
  EXPECT_EQ(outer->GetDrawRect(), DRect(100, 84, 119, 99));

  // Once inside, nothing is touched again.
  modified = 0;
  blocks->FitObjectsToScreen();
  EXPECT_EQ(modified, 0);
  EXPECT_EQ(symbol->GetRect(), DRect(104, 84, 119, 99));
}

}  // namespace
}  // namespace integration
