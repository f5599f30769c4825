// Geometry, handles, hit tests, series copy and the removal pass of the
// graphic-object base and its size families.

#include "BlockFixtures.h"
#include "support/DamagedFile.h"

namespace blocktest {
namespace {

CTerminalCanvas& NoCanvas() {
  // The test codec records the draw calls and never touches the canvas.
  alignas(std::max_align_t) static char storage[64];
  return *reinterpret_cast<CTerminalCanvas*>(storage);
}

// An analog clock's size family: always square.
class TestSquare : public GrObjectClass<TestSquare, DGrSquareSize> {
 public:
  static constexpr int kTypeId = 32;
  static constexpr uint32_t kNameId = 14620;
  TestSquare() { FinishConstruction(); }
  static bool OwnPropertyWalker(DBase*, int, PropertyWalkerEntry&) { return false; }
};

// A fixed-size object wider than the screen.
class TestWide : public GrObjectClass<TestWide, DGrDynFixSize> {
 public:
  static constexpr int kTypeId = 36;
  static constexpr uint32_t kNameId = 14780;
  TestWide() {
    m_xSize.Set(400);
    m_ySize.Set(10);
    FinishConstruction();
  }
  static bool OwnPropertyWalker(DBase*, int, PropertyWalkerEntry&) { return false; }
};

class GrObjectTest : public BlockTest {};

TEST_F(GrObjectTest, SetRectKeepsTheObjectOnTheScreen) {
  struct Case {
    DRect asked;
    DRect placed;
  } cases[] = {
      {DRect(310, 10, 329, 29), DRect(300, 10, 319, 29)},  // 20 wide at 310 on a 320 screen
      {DRect(-5, -8, 14, 11), DRect(0, 0, 19, 19)},
      {DRect(0, 0, 399, 9), DRect(0, 0, 319, 9)},          // wider than the screen: cut to it
      {DRect(100, 230, 109, 249), DRect(100, 220, 109, 239)},
  };
  for (const Case& c : cases) {
    TestField field;
    field.SetRect(c.asked);
    EXPECT_EQ(field.GetRect(), c.placed) << c.asked.Left() << "," << c.asked.Top();
  }
  // A fixed size stays; it is only moved.
  TestSymbol symbol;
  symbol.SetRect(DRect(315, 0, 400, 100));
  EXPECT_EQ(symbol.GetRect(), DRect(304, 0, 319, 15));
  // Wider than the screen and unable to shrink: the loop stops.
  TestWide wide;
  wide.SetRect(DRect(50, 5, 60, 14));
  EXPECT_EQ(wide.GetWidth(), 400);
}

TEST_F(GrObjectTest, PositionsAndSizesFromAFileAreBoundedBeforeTheyAreAdded) {
  const std::vector<uint8_t> damaged = testsupport::ReadDamagedFile("graphic_object_past_int_range.txt");
  ASSERT_FALSE(damaged.empty());
  for (const std::string& text :
       {std::string(damaged.begin(), damaged.end()),
        std::string("[GrAnaNumeric]\nx=-2147483000\ny=-2147483600\nxSize=-1000\nySize=2147483647\n")}) {
    SCOPED_TRACE(text);
    auto object = ImportText(text);
    ASSERT_TRUE(object);
    const DRect r = static_cast<DGrObject&>(*object).GetRect();
    EXPECT_GE(r.Left(), 0);
    EXPECT_GE(r.Top(), 0);
    EXPECT_LE(r.Right(), 319);
    EXPECT_LE(r.Bottom(), 239);
  }
}

TEST_F(GrObjectTest, EdgesAndCorners) {
  TestField field;
  field.SetRect(DRect(10, 20, 29, 59));
  EXPECT_EQ(field.GetRight(), 29);
  EXPECT_EQ(field.GetBottom(), 59);
  EXPECT_EQ(field.SetRight(49), 49);
  EXPECT_EQ(field.GetWidth(), 40);
  EXPECT_EQ(field.SetBottom(20), 20);
  EXPECT_EQ(field.GetHeight(), 1);
  DPoint tl, br;
  field.GetCorners(tl, br);
  EXPECT_EQ(tl, DPoint(10, 20));
  EXPECT_EQ(br, DPoint(49, 20));
  field.SetRectFromPoints(DPoint(40, 50), DPoint(20, 30));
  EXPECT_EQ(field.GetRect(), DRect(20, 30, 40, 50));
}

// An object of no extent has its far corner one pixel before its position;
// placing it from its corners (each reading, each alignment) leaves it
// where it is instead of moving it back a pixel every time.
TEST_F(GrObjectTest, AnObjectOfNoExtentStaysWherePlacingItsCornersPutsIt) {
  TestWide empty;
  empty.XSize().Set(0);
  empty.YSize().Set(0);
  empty.SetRowOrX(100);
  empty.SetColOrY(50);
  for (int placing = 0; placing < 3; ++placing) {
    DPoint tl, br;
    empty.GetCorners(tl, br);
    empty.SetRectFromPoints(tl, br);
    EXPECT_EQ(empty.GetRowOrX(), 100) << placing;
    EXPECT_EQ(empty.GetColOrY(), 50) << placing;
  }
  // A drag one pixel back from its start still covers both pixels.
  TestField field;
  field.SetRectFromPoints(DPoint(40, 50), DPoint(38, 48));
  EXPECT_EQ(field.GetRect(), DRect(38, 48, 40, 50));
}

TEST_F(GrObjectTest, HandlesGoClockwiseFromTheTopLeftCorner) {
  TestField field;
  field.SetRect(DRect(10, 20, 29, 39));
  const struct {
    int cursor;
    DPoint point;
  } expected[8] = {{7, {10, 20}}, {3, {19, 20}}, {8, {29, 20}}, {6, {10, 29}},
                   {5, {29, 29}}, {9, {10, 39}}, {4, {19, 39}}, {10, {29, 39}}};
  for (int i = 0; i < 8; ++i) {
    int cursor = 0;
    DPoint p;
    ASSERT_TRUE(field.GetHandle(i, cursor, p));
    EXPECT_EQ(cursor, expected[i].cursor) << i;
    EXPECT_EQ(p, expected[i].point) << i;
  }
  for (int index : {8, -1}) {
    int cursor = 77;
    DPoint p(5, 6);
    EXPECT_FALSE(field.GetHandle(index, cursor, p));
    EXPECT_EQ(cursor, 77);
    EXPECT_EQ(p, DPoint(5, 6));
  }
}

TEST_F(GrObjectTest, MovingHandles) {
  TestField field;
  field.SetRect(DRect(10, 20, 29, 39));
  EXPECT_TRUE(field.MoveHandle(kCursorRight, DPoint(49, 0)));
  EXPECT_EQ(field.GetRect(), DRect(10, 20, 49, 39));
  // An edge never passes the opposite one.
  EXPECT_TRUE(field.MoveHandle(kCursorTop, DPoint(0, 100)));
  EXPECT_EQ(field.GetRect(), DRect(10, 38, 49, 39));
  EXPECT_TRUE(field.MoveHandle(kCursorBottomRight, DPoint(5, 5)));
  EXPECT_EQ(field.GetRect(), DRect(10, 38, 11, 39));
  EXPECT_FALSE(field.MoveHandle(11, DPoint(0, 0)));

  // A fixed-size object dragged by its left or top handle moves, keeping
  // the opposite edge where it was.
  TestSymbol symbol;
  symbol.SetRect(DRect(100, 50, 115, 65));
  EXPECT_TRUE(symbol.MoveHandle(kCursorLeft, DPoint(90, 57)));
  EXPECT_EQ(symbol.GetRect(), DRect(100, 50, 115, 65));
  EXPECT_TRUE(symbol.MoveHandle(kCursorTopLeft, DPoint(0, 0)));
  EXPECT_EQ(symbol.GetRight(), 115);
  EXPECT_EQ(symbol.GetBottom(), 65);
}

TEST_F(GrObjectTest, HitTestsUseTheDrawnRectangleEdgesIncluded) {
  TestField field;
  field.SetRect(DRect(10, 10, 19, 19));
  EXPECT_TRUE(field.ContainsPoint(10, 10));
  EXPECT_TRUE(field.HitTestPoint(DPoint(19, 19)));
  EXPECT_FALSE(field.ContainsPoint(20, 15));
  EXPECT_TRUE(field.IntersectsRect(19, 19, 30, 30));  // one common pixel
  EXPECT_FALSE(field.IntersectsRect(20, 0, 30, 30));
  EXPECT_TRUE(field.IntersectsRect(DRect(30, 30, 15, 15)));  // corners in any order
  EXPECT_TRUE(field.IsInsideRect(DRect(10, 10, 19, 19)));
  EXPECT_FALSE(field.IsInsideRect(DRect(11, 10, 30, 30)));
}

TEST_F(GrObjectTest, SeriesCopyAdvancesPositionAndAddresses) {
  TestField a, b;
  a.SetRect(DRect(10, 0, 29, 9));
  b.SetRect(DRect(10, 10, 29, 19));
  a.m_Signal.FromString("D100");
  b.m_Signal.FromString("D105");
  b.m_Label.Set("B");
  bool clamped = true;
  auto c = DGrObject::CreateNextInSeries(&a, &b, clamped);
  ASSERT_TRUE(c);
  auto* next = dynamic_cast<TestField*>(c.get());
  ASSERT_TRUE(next);
  EXPECT_FALSE(clamped);
  EXPECT_EQ(next->GetRect(), DRect(10, 20, 29, 29));
  EXPECT_EQ(next->m_Signal.ToString(), "D110");
  EXPECT_EQ(next->m_Label.Get(), "B");

  // At the bottom of the screen the row stops at the last place that fits.
  a.SetRect(DRect(10, 200, 29, 219));
  b.SetRect(DRect(10, 215, 29, 234));
  c = DGrObject::CreateNextInSeries(&a, &b, clamped);
  ASSERT_TRUE(c);
  EXPECT_TRUE(clamped);
  EXPECT_EQ(c->GetColOrY(), 240 - 20 - 1);

  // Of two different classes the next one is a plain copy of the last.
  TestSymbol symbol;
  symbol.SetRect(DRect(50, 50, 65, 65));
  c = DGrObject::CreateNextInSeries(&a, &symbol, clamped);
  ASSERT_TRUE(c);
  EXPECT_EQ(c->GetTypeId(), TestField::kTypeId);
  EXPECT_EQ(c->GetRect().Left(), 50);
  EXPECT_FALSE(DGrObject::CreateNextInSeries(nullptr, &b, clamped));
}

TEST_F(GrObjectTest, SeriesCopyAsksBeforeTheProjectOverflows) {
  TestProject project;
  InstallTestProject(&project);
  terminal.memory = 10;
  terminal.Codec(TestField::kTypeId).recordSize = 64;
  TestField a, b;
  a.RecomputeSize();
  prompt.answer = PromptAnswer::No;
  bool clamped = false;
  EXPECT_FALSE(DGrObject::CreateNextInSeries(&a, &b, clamped));
  EXPECT_EQ(prompt.asked.size(), 1u);
  prompt.answer = PromptAnswer::Yes;
  EXPECT_TRUE(DGrObject::CreateNextInSeries(&a, &b, clamped));
}

TEST_F(GrObjectTest, FramesTheTerminalCannotShowAreReported) {
  TestCodec& codec = terminal.Codec(TestField::kTypeId);
  // Inactive but not "None": unsupported; the removal makes it "None".
  codec.inactive["Frame"] = true;
  TestField field;
  field.m_Frame.SetValue(kFrameInset);
  EXPECT_TRUE(field.RemoveUnsupported(false));
  EXPECT_EQ(field.m_Frame.GetValue(), kFrameInset);
  EXPECT_TRUE(field.RemoveUnsupported(true));
  EXPECT_EQ(field.m_Frame.GetValue(), kFrameNone);
  EXPECT_FALSE(field.RemoveUnsupported(false));

  // Active with a value the terminal refuses: "Raised", else "Inset".
  codec.inactive.clear();
  codec.checks["Frame"] = [](const Property& p) { return p.ToString() == "Inset" ? 0 : 1033; };
  field.m_Frame.SetValue(kFrameRaised);
  EXPECT_TRUE(field.RemoveUnsupported(true));
  EXPECT_EQ(field.m_Frame.GetValue(), kFrameInset);
}

TEST_F(GrObjectTest, RemovalPutsTheObjectBackOnTheScreen) {
  TestField field;
  field.X().Set(300);
  field.Y().Set(-10);
  field.XSize().Set(40);
  EXPECT_FALSE(field.RemoveUnsupported(true));
  EXPECT_EQ(field.GetRect(), DRect(280, 0, 319, 49));
}

TEST_F(GrObjectTest, ColoursOfATwoColourProjectTakeTheNewDefaults) {
  TestTerminal mono(2);
  terminal.Codec(TestField::kTypeId).defaults = [](DBase& o) { static_cast<TestField&>(o).m_BgColor.Set(9); };
  TestField field;
  field.m_BgColor.Set(1);
  SetConversionTerminal(&mono);
  field.RemoveUnsupported(true);
  EXPECT_EQ(field.m_BgColor.Get(), 9u);
  // Only from two colours to more.
  field.m_BgColor.Set(1);
  SetConversionTerminal(&terminal);
  field.RemoveUnsupported(true);
  EXPECT_EQ(field.m_BgColor.Get(), 1u);
}

TEST_F(GrObjectTest, TextObjectsFollowTheirTextAndAreDraggedFromTheFirstPoint) {
  TestText text;
  text.m_Text.Set("ABCD");
  EXPECT_EQ(text.GetWidth(), 32);
  EXPECT_EQ(text.GetHeight(), 8);
  text.SetRectFromPoints(DPoint(100, 50), DPoint(20, 10));
  EXPECT_EQ(text.GetRight(), 100);
  EXPECT_EQ(text.GetBottom(), 50);
  text.SetRectFromPoints(DPoint(316, 2), DPoint(319, 30));
  EXPECT_EQ(text.GetRowOrX(), 320 - 32);
  // Without text-object rules the size is 0.
  terminal.Drop(38);
  EXPECT_EQ(text.GetWidth(), 0);
}

TEST_F(GrObjectTest, SizeFamilies) {
  TestField free;
  EXPECT_EQ(free.GetWidth(), 50);
  EXPECT_EQ(free.GetHeight(), 50);
  EXPECT_TRUE(free.HasFreeSize());
  DGrDynFixSize fixed;
  EXPECT_EQ(fixed.GetWidth(), 0);
  fixed.SetWidth(30);
  EXPECT_EQ(fixed.GetWidth(), 0);

  TestSquare square;
  square.SetWidth(40);
  EXPECT_EQ(square.GetRect(), DRect(0, 0, 39, 39));
  square.SetHeight(30);
  EXPECT_EQ(square.GetWidth(), 30);
  square.SetRect(DRect(300, 0, 339, 19));  // the height wins, kept on the screen
  EXPECT_EQ(square.GetRect(), DRect(300, 0, 319, 19));
}

TEST_F(GrObjectTest, LineStyleCouplingAndProjectDefaults) {
  TestProject project;
  InstallTestProject(&project);
  TestLine line;
  EXPECT_EQ(line.LineWidth().Get(), 3u);
  EXPECT_EQ(line.Pattern().GetValue(), 2);
  TestText text;
  EXPECT_EQ(text.Font().GetSizeText(), "8x16");

  EnumProperty pattern(blockprops::kPrimitivePattern, 2);
  line.LineWidth().Set(3);
  EXPECT_TRUE(line.SetPattern(pattern));
  EXPECT_EQ(line.LineWidth().Get(), 1u);
  UIntProperty width(blockprops::kLineWidth, 2);
  EXPECT_TRUE(line.SetLineWidth(width));
  EXPECT_EQ(line.Pattern().GetValue(), 1);
  EXPECT_TRUE(line.IsModified());

  // The records carry attributes only between objects that have them.
  ColorProperty color;
  EXPECT_TRUE(line.GetForegroundColor(color));
  EXPECT_FALSE(line.GetFont(color));
  EXPECT_FALSE(text.GetLineWidth(width));
}

// A project that keeps the same attributes in another order, and a project
// without them: a new object takes the defaults of whichever project is
// current, however often the current project changes between them.
class ReorderedProject : public DataLevel<ReorderedProject, DBase> {
 public:
  int GetTypeId() const override { return 11; }
  static bool OwnPropertyWalker(DBase* o, int i, PropertyWalkerEntry& e) {
    static constexpr WalkerRow rows[] = {
        Prop<ReorderedProject, &ReorderedProject::m_LineWidth>(),
        Prop<ReorderedProject, &ReorderedProject::m_Font>(),
        Prop<ReorderedProject, &ReorderedProject::m_Pattern>(),
    };
    return WalkRows(rows, o, i, e);
  }
  UIntProperty m_LineWidth{TestProject::kLineWidth, 5};
  FontProperty m_Font{TestProject::kFont, "Standard", "16x16"};
  EnumProperty m_Pattern{TestProject::kPattern, 1};
};

class BareProject : public DataLevel<BareProject, DBase> {
 public:
  int GetTypeId() const override { return 11; }
  static bool OwnPropertyWalker(DBase*, int, PropertyWalkerEntry&) { return false; }
};

DBase* g_other = nullptr;

TEST_F(GrObjectTest, NewObjectsTakeTheCurrentProjectsDefaultsAcrossProjects) {
  TestProject first;
  ReorderedProject second;
  BareProject bare;
  for (int round = 0; round < 3; ++round) {
    InstallTestProject(&first);
    EXPECT_EQ(TestLine().LineWidth().Get(), 3u);
    EXPECT_EQ(TestText().Font().GetSizeText(), "8x16");
    first.m_LineWidth.Set(4);
    EXPECT_EQ(TestLine().LineWidth().Get(), 4u);
    first.m_LineWidth.Set(3);
    SetProjectObjectAccessor([] { return g_other; });
    g_other = &second;
    EXPECT_EQ(TestLine().LineWidth().Get(), 5u);
    EXPECT_EQ(TestLine().Pattern().GetValue(), 1);
    EXPECT_EQ(TestText().Font().GetSizeText(), "16x16");
    g_other = &bare;
    UIntProperty width(TestProject::kLineWidth, 9);
    EXPECT_FALSE(CopyProjectAttribute("LineWidth", width));
    EXPECT_EQ(width.Get(), 9u);
  }
  InstallTestProject(nullptr);
}

TEST_F(GrObjectTest, PrimitivesWithNegativeExtentsStoreTheOtherEnd) {
  TestLine line;
  line.XSize().Set(-10);
  line.SetRowOrX(50);
  EXPECT_EQ(line.GetRowOrX(), 50 - 10 - 1);
  line.XSize().Set(10);
  line.SetRowOrX(50);
  EXPECT_EQ(line.GetRowOrX(), 50);
}

TEST_F(GrObjectTest, StaticObjectsAreDrawnInTheFirstPass) {
  TestField field;
  TestLine line;
  TestCodec& fieldCodec = terminal.Codec(TestField::kTypeId);
  TestCodec& lineCodec = terminal.Codec(TestLine::kTypeId);
  for (DGrObject* o : {static_cast<DGrObject*>(&field), static_cast<DGrObject*>(&line)}) o->DrawFirstPass(NoCanvas(), 0);
  EXPECT_TRUE(fieldCodec.drawn.empty());
  EXPECT_EQ(lineCodec.drawn.size(), 1u);
  for (DGrObject* o : {static_cast<DGrObject*>(&field), static_cast<DGrObject*>(&line)})
    o->DrawSecondPass(NoCanvas(), 0);
  EXPECT_EQ(fieldCodec.drawn.size(), 1u);
  EXPECT_EQ(lineCodec.drawn.size(), 1u);
}

TEST_F(GrObjectTest, ListingOrderAndNames) {
  TestField a, b;
  a.SetRect(DRect(10, 5, 19, 14));
  b.SetRect(DRect(5, 10, 14, 19));
  EXPECT_EQ(DGrObject::CompareListingOrder(&a, &b), -1);
  EXPECT_EQ(DGrObject::CompareListingOrder(&b, &a), 1);
  TestSymbol s;
  s.SetRect(DRect(10, 5, 25, 20));
  EXPECT_EQ(DGrObject::CompareListingOrder(&a, &s), -1);  // same place: by type id
  EXPECT_EQ(DGrObject::CompareListingOrder(&a, &a), 0);

  EXPECT_EQ(a.GetDisplayName(), "Block -1: Analog numeric, [10,5]");
  EXPECT_FALSE(a.IsInOrdinaryBlock());
  DGraphicBlock block(7);
  auto* field = new TestField;
  field->SetRect(DRect(10, 20, 19, 29));
  block.AddTail(field);
  EXPECT_EQ(field->GetDisplayName(), "Block 7: Analog numeric, [10,20]");
  EXPECT_TRUE(field->IsInOrdinaryBlock());
  block.SetNumber(992);
  EXPECT_FALSE(field->IsInOrdinaryBlock());
}

}  // namespace
}  // namespace blocktest
