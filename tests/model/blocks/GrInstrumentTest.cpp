// What the instruments and the analog filler do beyond the class test: the
// filler's point geometry and reset.

#include "GrClassTest.h"
#include "model/blocks/graphic/DGrAnaFill.h"

namespace grclass {
namespace {

class GrInstrumentTest : public GrClassFixture {
 protected:
  void SetUp() override {
    GrClassFixture::SetUp();
    InstallCodec(DGrAnaFill::kTypeId, MakeCodec<>(terminal));
  }
};

TEST_F(GrInstrumentTest, TheFillerIsPickedAndHandledAtItsPosition) {
  DGrAnaFill fill;
  fill.SetRowOrX(100);
  fill.SetColOrY(50);
  EXPECT_TRUE(fill.HitTestPoint(DPoint(102, 48)));
  EXPECT_TRUE(fill.HitTestPoint(DPoint(98, 52)));
  EXPECT_FALSE(fill.HitTestPoint(DPoint(103, 50)));
  EXPECT_FALSE(fill.HitTestPoint(DPoint(100, 47)));

  struct Case {
    int index, cursor;
    DPoint point;
  } handles[] = {
      {0, kCursorTopLeft, DPoint(98, 48)},    {1, kCursorTop, DPoint(100, 48)},
      {2, kCursorTopRight, DPoint(102, 48)},  {3, kCursorLeft, DPoint(98, 50)},
      {4, kCursorRight, DPoint(102, 50)},     {5, kCursorBottomLeft, DPoint(98, 52)},
      {6, kCursorBottom, DPoint(100, 52)},    {7, kCursorBottomRight, DPoint(102, 52)},
  };
  for (const Case& c : handles) {
    int cursor = 0;
    DPoint point;
    ASSERT_TRUE(fill.GetHandle(c.index, cursor, point)) << c.index;
    EXPECT_EQ(cursor, c.cursor) << c.index;
    EXPECT_EQ(point, c.point) << c.index;
  }
  int cursor = -1;
  DPoint point(1, 1);
  EXPECT_FALSE(fill.GetHandle(8, cursor, point));
  EXPECT_EQ(cursor, -1);

  // Without its codec the drawing covers the pick square.
  terminal.Drop(DGrAnaFill::kTypeId);
  EXPECT_EQ(fill.GetDrawRect(), DRect(98, 48, 102, 52));
}

TEST_F(GrInstrumentTest, AResetFillerHasNoAddressAndIsRefusedInReportAllMode) {
  DGrAnaFill fill;
  fill.m_IO.FromString("D100");
  fill.Reset();
  EXPECT_TRUE(fill.m_IO.IsEmpty());
  SetErrorReporting(true);
  EXPECT_FALSE(fill.Validate(nullptr));
  ColorProperty color;
  EXPECT_FALSE(fill.GetBackgroundColor(color));
  EXPECT_FALSE(fill.GetForegroundColor(color));
}

}  // namespace
}  // namespace grclass
