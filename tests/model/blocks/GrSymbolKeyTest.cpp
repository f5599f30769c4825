// What the symbol objects and the keys do beyond the class test: sizes from
// their pictures, the case of symbol names, the OBC mask as a number, the
// key boxes and touch keys that turn into each other, in a block and in a
// group, and the touch key's checks and links.

#include <tuple>

#include "../contents/ContentsFixtures.h"
#include "GrInstrumentFakes.h"
#include "GrPictureFakes.h"
#include "model/blocks/graphic/StaticTexts.h"
#include "model/contents/BlockContainer.h"
#include "model/contents/Key.h"
#include "model/core/ErrorText.h"
#include "render/TerminalCanvas.h"

namespace grclass {
namespace {

// Checks symbol objects, key boxes and touch keys against fake codecs and pictures that each test
// installs in a fixture terminal. The codec present for a type decides what that terminal
// supports, so tests install or drop codecs first and then import text, ask a property for its
// verdict, or call RemoveUnsupported on an object or its block. The conversion tests build a
// block, sometimes with a group inside, run RemoveUnsupported on the block and read the objects
// again. The link test instead records what the block reports through a global hook.
class GrSymbolTest : public GrClassFixture {
 protected:
  void SetUp() override {
    GrClassFixture::SetUp();
    for (int type : {DGrStaticSymbol::kTypeId, DGrDigSymbol::kTypeId, DGrMultiSymbol::kTypeId, DGrOPC::kTypeId})
      InstallCodec(type, MakeCodec<>(terminal));
    // Neither picture is the larger one in both directions, so a test can tell whether width and
    // height are taken separately.
    pictures.Add("WIDE", 16, 8);
    pictures.Add("TALL", 8, 16);
  }
  // The two flags work apart: upper changes the case of any name, builtInUpper that of names the
  // terminal has built in. A later call replaces the rules of an earlier one, which lets one test
  // go through several terminals.
  void UseSymbolCodec(bool upper, bool builtInUpper) {
    InstallCodec(12, std::make_unique<SymbolNameCodec>(terminal, upper, builtInUpper));
  }
  SymbolPictures pictures;
};

TEST_F(GrSymbolTest, TakeTheLargestSizeOfTheirPictures) {
  DGrDigSymbol digital;
  digital.m_SymbolOff.Set("WIDE");
  digital.m_SymbolOn.Set("TALL");
  // The width comes from WIDE (16x8) and the height from TALL (8x16), so the object is 16x16
  // although neither picture is. The rectangle's corners are inclusive and therefore end at 15.
  EXPECT_EQ(digital.GetWidth(), 16);
  EXPECT_EQ(digital.GetHeight(), 16);
  EXPECT_EQ(digital.GetRect(), DRect(0, 0, 15, 15));
  EXPECT_EQ(digital.ShownSymbol(), &digital.m_SymbolOff);
  // An empty off name makes the on symbol the one shown; while both are set, the off symbol comes
  // first.
  digital.m_SymbolOff.Set("");
  EXPECT_EQ(digital.ShownSymbol(), &digital.m_SymbolOn);

  DGrMultiSymbol multi;
  // Without any picture the size is 1x1, not zero, and there is no shown symbol to point at.
  EXPECT_EQ(multi.GetWidth(), 1);
  EXPECT_EQ(multi.GetHeight(), 1);
  EXPECT_EQ(multi.ShownSymbol(), nullptr);
  // The empty entries before index 5 are passed over, so the first one with a name is shown.
  multi.m_Symbol[5].Set("TALL");
  EXPECT_EQ(multi.ShownSymbol(), &multi.m_Symbol[5]);
  EXPECT_EQ(multi.GetHeight(), 16);

  DGrStaticSymbol unknown;
  // A name that no picture answers to gives the same 1x1 as no name at all.
  unknown.m_Symbol.Set("NOWHERE");
  EXPECT_EQ(unknown.GetWidth(), 1);
  EXPECT_EQ(unknown.GetHeight(), 1);
}

TEST_F(GrSymbolTest, DrawTheirShownPicture) {
  pictures.Add("DOT", 2, 2);
  DGrStaticSymbol symbol;
  symbol.m_Symbol.Set("DOT");
  symbol.SetRowOrX(5);
  symbol.SetColOrY(6);
  CTerminalColorCanvas canvas(32, 32, 15);
  symbol.Draw(canvas, 0);
  uint32_t l, t, r, b;
  canvas.GetDirtyRect(l, t, r, b);
  // A 2x2 picture at (5, 6) covers columns 5 to 6 and rows 6 to 7, because the right and bottom
  // edges count as part of the dirty rectangle.
  EXPECT_EQ(std::make_tuple(l, t, r, b), std::make_tuple(5u, 6u, 6u, 7u));

  DGrMultiSymbol empty;
  CTerminalColorCanvas untouched(32, 32, 15);
  // An object with no symbol to show must leave the canvas unmarked, not paint its 1x1 size.
  empty.Draw(untouched, 0);
  EXPECT_FALSE(untouched.IsChanged());
}

TEST_F(GrSymbolTest, ImportedNamesTakeTheUpperCaseTheTerminalWants) {
  UseSymbolCodec(true, true);
  auto read = ImportText("[GrDigSymbol]\nSymbolOn=lamp\nSymbolOff=Valve\n");
  ASSERT_TRUE(read);
  EXPECT_EQ(static_cast<DGrDigSymbol&>(*read).m_SymbolOn.Get(), "LAMP");
  EXPECT_EQ(static_cast<DGrDigSymbol&>(*read).m_SymbolOff.Get(), "VALVE");

  // With upper off, the import keeps the case of the file, even though builtInUpper is on.
  UseSymbolCodec(false, true);
  read = ImportText("[GrDigSymbol]\nSymbolOn=lamp\n");
  ASSERT_TRUE(read);
  EXPECT_EQ(static_cast<DGrDigSymbol&>(*read).m_SymbolOn.Get(), "lamp");
}

TEST_F(GrSymbolTest, ATerminalChangeGivesBuiltInNamesTheTerminalsCase) {
  // The list mixes cases on purpose: "lamp" has to match "Lamp", and the result takes the
  // terminal's case, "LAMP" or "lamp", not the spelling in this list.
  terminal.builtIn = {"ARROW", "Lamp"};
  // "Valve" is not built in, so it keeps its case while upper is off. With upper on, names become
  // upper case whether built in or not, and a false builtInUpper does not turn "LAMP" back.
  struct Case {
    bool upper, builtInUpper;
    const char* name;
    const char* expected;
  } cases[] = {{false, true, "lamp", "LAMP"}, {false, false, "LAMP", "lamp"}, {false, true, "Valve", "Valve"},
               {true, false, "lamp", "LAMP"}, {true, false, "valve", "VALVE"}};
  for (const Case& c : cases) {
    UseSymbolCodec(c.upper, c.builtInUpper);
    DGrOPC obc;
    obc.m_SymbolOn.Set(c.name);
    obc.RemoveUnsupported(true);
    EXPECT_EQ(obc.m_SymbolOn.Get(), c.expected) << c.name;
  }
}

TEST_F(GrSymbolTest, TheMaskIsReadAndWrittenAsANumber) {
  DGrOPC obc;
  EXPECT_EQ(obc.m_Mask.Get(), "0000");
  obc.m_Mask.Set("00ff");
  EXPECT_EQ(obc.m_Mask.GetHexValue(), 0xFFu);
  // Digits of either case count, and the trailing "zz" adds nothing to the value.
  obc.m_Mask.Set("aB12zz");
  EXPECT_EQ(obc.m_Mask.GetHexValue(), 0xAB12u);
  obc.m_Mask.Set("F");
  EXPECT_EQ(obc.m_Mask.GetHexValue(), 0xFu);
  // Only the low four hex digits are kept, so 0x1ABCD is written as "ABCD". Smaller values are
  // filled with zeros to four digits, in upper case.
  obc.m_Mask.SetHexValue(0x1ABCD);
  EXPECT_EQ(obc.m_Mask.Get(), "ABCD");
  obc.m_Mask.SetHexValue(0x2a);
  EXPECT_EQ(obc.m_Mask.Get(), "002A");
}

// ------------------------------------------------------------ conversions

class GrKeyTest : public GrSymbolTest {
 protected:
  void SetUp() override {
    GrSymbolTest::SetUp();
    InstallCodec(DGraphicBlock::kTypeId, std::make_unique<blocktest::TestCodec>(terminal));
  }
  // A terminal with touch keys and no key boxes, or the other way round.
  void UseTouchKeys() {
    terminal.Drop(DGrKeyBox::kTypeId);
    InstallCodec(DGrTouchKey::kTypeId, MakeCodec<>(terminal));
  }
  void UseKeyBoxes() {
    terminal.Drop(DGrTouchKey::kTypeId);
    InstallCodec(DGrKeyBox::kTypeId, MakeCodec<KeyBoxCodec>(terminal));
  }
  // Returns a new box that the caller hands on to a block or group. The positions are set by
  // themselves and need not fit the height, which allows a box with no fields. Width 30 and colour
  // 6 are fixed because the conversion tests look for them on the new keys.
  static DGrKeyBox* Box(int32_t x, int32_t y, int32_t height, uint32_t positions) {
    auto* box = new DGrKeyBox;
    box->SetRowOrX(x);
    box->SetColOrY(y);
    box->SetWidth(30);
    box->SetHeight(height);
    box->m_Positions.Set(positions);
    box->m_BgColor.Set(6);
    return box;
  }
  // Collects the block's direct children in order. A child that is not a graphic object stays in
  // the list as null, so the count still shows it.
  static std::vector<DGrObject*> Children(DGraphicBlock& block) {
    std::vector<DGrObject*> objects;
    block.ForEachChild([&](const DBase& c) { objects.push_back(const_cast<DGrObject*>(dynamic_cast<const DGrObject*>(&c))); });
    return objects;
  }
  // The cursor filled by GetFirstMember has to go on to GetNextMember unchanged; a null member
  // ends the walk.
  static std::vector<DGrObject*> Members(DGrGroup& group) {
    std::vector<DGrObject*> objects;
    size_t cursor = 0;
    for (DGrObject* m = group.GetFirstMember(cursor); m; m = group.GetNextMember(cursor)) objects.push_back(m);
    return objects;
  }
  // Gives -1 for a null entry, so a child of the wrong kind fails the comparison instead of
  // crashing the test.
  static std::vector<int32_t> Tops(const std::vector<DGrObject*>& objects) {
    std::vector<int32_t> tops;
    for (DGrObject* o : objects) tops.push_back(o ? o->GetColOrY() : -1);
    return tops;
  }
};

TEST_F(GrKeyTest, AKeyBoxBecomesATouchKeyPerFieldInItsBlock) {
  UseTouchKeys();
  DGraphicBlock block(5);
  block.AddTail(new DGrStaticText);
  block.AddTail(Box(10, 20, 100, 4));
  block.AddTail(Box(50, 50, 90, 0));
  block.RemoveUnsupported(true);

  std::vector<DGrObject*> objects = Children(block);
  ASSERT_EQ(objects.size(), 5u) << "the box of no fields is gone";
  EXPECT_EQ(objects[0]->GetTypeId(), DGrStaticText::kTypeId);
  // Four fields in a height of 100 are 25 high each and start at 20, 45, 70 and 95. The key of the
  // first field comes last in the block, after those of the other three.
  EXPECT_EQ(Tops({objects.begin() + 1, objects.end()}), (std::vector<int32_t>{45, 70, 95, 20}));
  for (size_t i = 1; i < objects.size(); ++i) {
    auto* key = dynamic_cast<DGrTouchKey*>(objects[i]);
    ASSERT_TRUE(key);
    EXPECT_EQ(key->GetRowOrX(), 10);
    EXPECT_EQ(key->GetWidth(), 30);
    EXPECT_EQ(key->GetHeight(), 25);
    EXPECT_EQ(key->m_BgColor.Get(), 6u);
    // The new keys must belong to the block, just as the box they replace did.
    EXPECT_EQ(key->GetOwner(), &block);
  }
}

TEST_F(GrKeyTest, AKeyBoxInAGroupBecomesTouchKeysAtTheGroupsHead) {
  UseTouchKeys();
  DGraphicBlock block(5);
  auto* group = new DGrGroup(0, 0, 200, 200);
  group->AddMember(new DGrStaticText);
  group->AddMember(Box(10, 20, 100, 4));
  block.AddTail(group);
  block.RemoveUnsupported(true);

  std::vector<DGrObject*> members = Members(*group);
  ASSERT_EQ(group->GetMemberCount(), 5u) << "one record per key, none for the box";
  // In a group the keys stand before the other members and run from the bottom field to the top
  // one, the reverse of their places on the screen. The final 0 is the static text, which was
  // first before the conversion.
  EXPECT_EQ(Tops(members), (std::vector<int32_t>{95, 70, 45, 20, 0}));
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(members[i]->GetTypeId(), DGrTouchKey::kTypeId);
    EXPECT_EQ(members[i]->GetParentGroup(), group);
  }
}

TEST_F(GrKeyTest, ATouchKeyBecomesAOneFieldKeyBoxAtItsPlace) {
  UseKeyBoxes();
  DGraphicBlock block(5);
  auto* key = new DGrTouchKey;
  key->SetRowOrX(40);
  key->SetColOrY(60);
  key->SetWidth(35);
  key->SetHeight(41);
  key->m_BgColor.Set(9);
  block.AddTail(key);
  auto* group = new DGrGroup(0, 0, 200, 200);
  // This pointer is not used after RemoveUnsupported, because a key box takes the touch key's
  // place; the test asks the group for its members again.
  auto* member = new DGrTouchKey;
  group->AddMember(member);
  block.AddTail(group);
  block.RemoveUnsupported(true);

  std::vector<DGrObject*> objects = Children(block);
  ASSERT_EQ(objects.size(), 2u);
  auto* box = dynamic_cast<DGrKeyBox*>(objects[0]);
  ASSERT_TRUE(box);
  // The width is kept, 40 + 35 - 1 = 74, but the height of 41 gives way to a single field: 60 + 25
  // - 1 = 84.
  EXPECT_EQ(box->GetRect(), DRect(40, 60, 74, 84));  // one field 25 high
  EXPECT_EQ(box->m_Positions.Get(), 1u);
  EXPECT_EQ(box->m_BgColor.Get(), 9u);
  std::vector<DGrObject*> members = Members(*group);
  ASSERT_EQ(members.size(), 1u);
  EXPECT_EQ(members[0]->GetTypeId(), DGrKeyBox::kTypeId);
}

TEST_F(GrKeyTest, KeyFieldSymbolsBecomeKeyBoxes) {
  // "KEYFLD" turns into a box of four fields even where the terminal has no key box codec.
  // "ONEKEY" turns into a box of one field only where that codec exists, and an ordinary name such
  // as "LAMP" stays a symbol.
  struct Case {
    const char* name;
    bool keyBoxCodec;
    bool converts;
    uint32_t positions;
  } cases[] = {{"KEYFLD", false, true, 4}, {"KEYFLD", true, true, 4}, {"ONEKEY", true, true, 1},
               {"ONEKEY", false, false, 0}, {"LAMP", true, false, 0}};
  // Each case sets the codec both ways, installing or dropping it, so nothing carries over from
  // the case before.
  for (const Case& c : cases) {
    if (c.keyBoxCodec)
      InstallCodec(DGrKeyBox::kTypeId, MakeCodec<KeyBoxCodec>(terminal));
    else
      terminal.Drop(DGrKeyBox::kTypeId);
    DGraphicBlock block(5);
    auto* symbol = new DGrStaticSymbol;
    symbol->m_Symbol.Set(c.name);
    symbol->SetRowOrX(30);
    symbol->SetColOrY(40);
    block.AddTail(symbol);
    auto* group = new DGrGroup(0, 0, 200, 200);
    auto* inner = new DGrStaticSymbol;
    inner->m_Symbol.Set(c.name);
    group->AddMember(inner);
    block.AddTail(group);
    block.RemoveUnsupported(true);

    std::vector<DGrObject*> objects = Children(block);
    // The replacement is one for one: the new box takes the symbol's slot, and the group stays
    // behind it in the block.
    ASSERT_EQ(objects.size(), 2u) << c.name;
    std::vector<DGrObject*> members = Members(*group);
    ASSERT_EQ(members.size(), 1u) << c.name;
    const int expected = c.converts ? DGrKeyBox::kTypeId : DGrStaticSymbol::kTypeId;
    EXPECT_EQ(objects[0]->GetTypeId(), expected) << c.name;
    EXPECT_EQ(members[0]->GetTypeId(), expected) << c.name;
    EXPECT_EQ(members[0]->GetParentGroup(), group) << c.name;
    if (!c.converts) continue;
    auto* box = static_cast<DGrKeyBox*>(objects[0]);
    EXPECT_EQ(box->GetRowOrX(), 30) << c.name;
    EXPECT_EQ(box->GetColOrY(), 40) << c.name;
    EXPECT_EQ(box->m_Positions.Get(), c.positions) << c.name;
  }

  // The conversion swaps an object inside its block or group. A symbol that stands in neither has
  // no slot to swap and keeps its name.
  DGrStaticSymbol alone;
  alone.m_Symbol.Set("KEYFLD");
  alone.RemoveUnsupported(true);
  EXPECT_EQ(alone.m_Symbol.Get(), "KEYFLD");
}

TEST_F(GrKeyTest, AKeyBoxIsWholeFieldsHigh) {
  UseKeyBoxes();
  DGrKeyBox box;
  // The rectangle is 240 high, room for nine fields of 25, yet the box stops at four fields and a
  // height of 100.
  box.SetRect(DRect(293, 0, 319, 239));
  EXPECT_EQ(box.m_Positions.Get(), 4u);
  EXPECT_EQ(box.GetHeight(), 100);
  // 61 rows hold two whole fields, and the remaining 11 are dropped, so the bottom is 10 + 50 - 1
  // = 59.
  box.SetRect(DRect(10, 10, 15, 70));
  EXPECT_EQ(box.m_Positions.Get(), 2u);
  EXPECT_EQ(box.GetRect(), DRect(10, 10, 19, 59));  // at least 10 wide
  // Three rows are less than one field, but a box keeps at least one. It then covers rows 10 to
  // 34, with its centre in row 22.
  box.SetRect(DRect(10, 10, 40, 12));
  EXPECT_EQ(box.m_Positions.Get(), 1u);
  EXPECT_EQ(box.GetKeyCenter(0), DPoint(25, 22));

  // Nothing is converted where the terminal has key boxes.
  DGraphicBlock block(5);
  block.AddTail(Box(10, 20, 100, 4));
  block.RemoveUnsupported(true);
  EXPECT_EQ(Children(block)[0]->GetTypeId(), DGrKeyBox::kTypeId);
}

// ------------------------------------------------------------ touch key

TEST(GrTouchKeyChecks, ActionsByGeneration) {
  using touchkey::Generation;
  // Zero means the action is accepted and 1005 that it is refused. Action 14 is accepted by V4
  // alone, 22 and 28 by V2 and V4, while 9, 10, 29, 30 and 0 are refused by all three.
  struct Case {
    int32_t action;
    int v1, v2, v4;
  } cases[] = {{1, 0, 0, 0},       {8, 0, 0, 0},       {9, 1005, 1005, 1005}, {10, 1005, 1005, 1005},
               {11, 0, 0, 0},      {13, 0, 0, 0},      {14, 1005, 1005, 0},   {15, 0, 0, 0},
               {21, 0, 0, 0},      {22, 1005, 0, 0},   {28, 1005, 0, 0},      {29, 1005, 1005, 1005},
               {30, 1005, 1005, 1005}, {0, 1005, 1005, 1005}};
  for (const Case& c : cases) {
    EXPECT_EQ(touchkey::CheckType(c.action, Generation::V1), c.v1) << c.action;
    EXPECT_EQ(touchkey::CheckType(c.action, Generation::V2), c.v2) << c.action;
    EXPECT_EQ(touchkey::CheckType(c.action, Generation::V4), c.v4) << c.action;
  }
  EXPECT_EQ(touchkey::CheckButtonType(3), 0);
  EXPECT_EQ(touchkey::CheckButtonType(4), 1005);
}

TEST_F(GrKeyTest, TheCodecsRefuseWhatTheirGenerationLacks) {
  // A touch-key codec of the first generation (R710 V1.20) and of V4.00.
  class TouchKeyCodec : public GrFakeCodec {
   public:
    TouchKeyCodec(TerminalModel& owner, touchkey::Generation g) : GrFakeCodec(owner), generation(g) {}
    // The property's key decides both the check and the cast, so a key named here must belong to a
    // property of that class. Other properties pass with 0.
    int CheckPropertyValue(const Property& p) const override {
      std::string key = p.GetKey();
      if (key == "Type") return touchkey::CheckType(static_cast<const EnumProperty&>(p).GetValue(), generation);
      if (key == "BlockNo") return touchkey::CheckBlockNo(GetOwner(), static_cast<const UIntProperty&>(p).Get());
      return 0;
    }
    touchkey::Generation generation;
  };
  InstallCodec(DGrTouchKey::kTypeId, std::make_unique<TouchKeyCodec>(terminal, touchkey::Generation::V1));
  DGrTouchKey key;
  EXPECT_FALSE(key.m_Type.IsValidText("Change login password"));  // "LogSet"
  EXPECT_EQ(ErrorTextCopy(), "Entry is not valid");
  // 990 is accepted along with the ordinary number 989, while 995 is refused with an error text of
  // its own.
  EXPECT_TRUE(key.m_BlockNo.IsValidText("990"));
  EXPECT_TRUE(key.m_BlockNo.IsValidText("989"));
  EXPECT_FALSE(key.m_BlockNo.IsValidText("995"));
  EXPECT_EQ(ErrorTextCopy(), "Block number is not valid");
  // The key was made under the earlier codec, yet the new one decides at once: the property asks
  // the terminal's current codec at each check.
  InstallCodec(DGrTouchKey::kTypeId, std::make_unique<TouchKeyCodec>(terminal, touchkey::Generation::V4));
  EXPECT_TRUE(key.m_Type.IsValidText("Change login password"));
}

TEST_F(GrKeyTest, TouchKeysAndJumpsReportTheirBlockLinks) {
  // The hook's lambda captures nothing, so it can only reach a list with static storage. That list
  // outlives the test, hence the clear before use.
  static std::vector<std::tuple<int, int, int>> links;
  links.clear();
  SetBlockLinkAdder([](BlockDiagramLayout&, int source, int target, int kind, DBase*) {
    links.emplace_back(source, target, kind);
  });
  contentstest::FakeProject project;
  auto* blocks = project.Own(new DBlockContainer);
  project.blocks = blocks;
  context.SetProject(project.Handle());
  auto* shown = new DGraphicBlock(30);
  // Block 30 is shown by signal M5, which is how a key that sets M5 can be linked to it without
  // naming a block number.
  shown->IODisplay().FromString("M5");
  blocks->AddTail(shown);

  DGraphicBlock block(7);
  auto add = [&](int32_t type, uint32_t target, const char* io) {
    auto* key = new DGrTouchKey;
    key->m_Type.SetValue(type);
    key->m_BlockNo.Set(target);
    key->m_IO.FromString(io);
    return key;
  };
  block.AddTail(add(touchkey::kMain, 0, ""));
  block.AddTail(add(touchkey::kBlockJump, 12, ""));
  block.AddTail(add(touchkey::kAlarmList, 0, ""));
  block.AddTail(add(touchkey::kIO, 0, "M5"));
  block.AddTail(add(touchkey::kIO, 0, ""));
  block.AddTail(add(touchkey::kReturn, 3, ""));
  auto* group = new DGrGroup(0, 0, 100, 100);
  auto* jump = new DGrJump;
  jump->m_BlockNo.Set(345);
  group->AddMember(jump);
  block.AddTail(group);

  alignas(std::max_align_t) char layout[64];
  EXPECT_FALSE(block.ReportBlockLinks(*reinterpret_cast<BlockDiagramLayout*>(layout)));
  // The main key leads to block 0, the jump key to its own 12 and the alarm list to 990, whatever
  // number the key holds. The M5 key finds block 30 and is reported with kind 5. The key without a
  // signal and the return key report nothing, even though the latter holds a 3. The jump is found
  // inside its group and has kind 1.
  EXPECT_EQ(links, (std::vector<std::tuple<int, int, int>>{{7, 0, 4}, {7, 12, 4}, {7, 990, 4}, {7, 30, 5}, {7, 345, 1}}));
  // The project has no block 345, so the link is reported but there is no name to give.
  EXPECT_EQ(jump->GetTargetName(), "");
  // The hook is global and the project is a local object, so both are taken out before the test
  // ends.
  SetBlockLinkAdder(nullptr);
  context.SetProject(nullptr);
}

TEST_F(GrKeyTest, ATouchKeyCarriesItsSecurityLevelTwice) {
  DGrTouchKey key;
  key.m_SecurityLevel.Set(4);
  // The level is written after the block number and again after the button type. A reader of the
  // file may depend on this order, so both lines must stay where they are.
  const std::vector<std::string> golden = {"Type", "IO", "BlockNo", "SecurityLevel", "BgColor", "ButtonType",
                                           "SecurityLevel", "IOEvent"};
  std::string text = ExportText(key);
  std::vector<std::string> keys = KeysFrom(text, "Type");
  // The signal's name line is left out of the comparison; only the order of the other keys matters
  // here.
  keys.erase(std::remove(keys.begin(), keys.end(), "IO_Name"), keys.end());
  EXPECT_EQ(keys, golden);
  auto read = ImportText(text);
  ASSERT_TRUE(read);
  EXPECT_TRUE(read->Compare(key));
  EXPECT_EQ(static_cast<DGrTouchKey&>(*read).m_SecurityLevel.Get(), 4u);
}

}  // namespace
}  // namespace grclass
