// What the instruments and the analog filler do beyond the class test: the
// bar graph's pattern, the directions, the speedometer's dial, the VU meter's
// doubled frame, the colour attributes, and the filler's point geometry and
// reset.

#include "GrInstrumentFakes.h"
#include "model/blocks/graphic/AnalogInstruments.h"
#include "model/blocks/graphic/DGrAnaFill.h"

namespace grclass {
namespace {

class GrInstrumentTest : public GrClassFixture {
 protected:
  void SetUp() override {
    GrClassFixture::SetUp();
    for (int type : {DGrAnaBar::kTypeId, DGrAnaFill::kTypeId, DGrAnaSlide::kTypeId, DGrAnaVU::kTypeId})
      InstallCodec(type, MakeCodec<>(terminal));
    // The speedometer asks its codec for the dial's geometry, which the plain fake codec does not
    // answer, so it gets one that does.
    InstallCodec(DGrAnaSMeter::kTypeId, MakeCodec<DialCodec>(terminal));
  }
};

TEST_F(GrInstrumentTest, ANewBarGraphTakesTheProjectsPatternOverTheCodecs) {
  blocktest::TestProject project;  // its fill pattern is 2
  InstallTestProject(&project);
  // The codec offers 1 and the project 2, so the result tells which one had the last word. Both
  // must be in place before the bar is made, because the constructor takes the defaults.
  terminal.Codec(DGrAnaBar::kTypeId).defaults = [](DBase& o) { static_cast<DGrAnaBar&>(o).m_Pattern.SetValue(1); };
  DGrAnaBar bar;
  EXPECT_EQ(bar.m_Pattern.GetValue(), 2);

  // The record starts with 1, so reading 2 from it proves that GetPattern filled it.
  EnumProperty record(DGrAnaBar::kPattern, 1);
  EXPECT_TRUE(bar.GetPattern(record));
  EXPECT_EQ(record.GetValue(), 2);
  // Clearing the flag first ties the later check to SetPattern and not to the construction.
  bar.SetModified(false);
  record.SetValue(1);
  EXPECT_TRUE(bar.SetPattern(record));
  EXPECT_EQ(bar.m_Pattern.GetValue(), 1);
  EXPECT_TRUE(bar.IsModified());
  DGrAnaSlide slide;
  // A slide has no pattern, so it answers false and the caller can pass over it.
  EXPECT_FALSE(slide.GetPattern(record));
}

TEST_F(GrInstrumentTest, ABarHasFourDirectionsAndASlideTwo) {
  for (const char* direction : {"Up", "Down", "Right", "Left"}) {
    auto bar = ImportText(std::string("[GrAnaBar]\nDirection=") + direction + "\n");
    ASSERT_TRUE(bar);
    EXPECT_EQ(static_cast<DGrAnaBar&>(*bar).m_Direction.ToString(), direction);
  }
  DGrAnaSlide slide;
  EXPECT_EQ(slide.m_Direction.GetChoiceCount(), 2);
  auto right = ImportText("[GrAnaSlide]\nDirection=Right\n");
  EXPECT_EQ(static_cast<DGrAnaSlide&>(*right).m_Direction.GetValue(), 2);
  auto down = ImportText("[GrAnaSlide]\nDirection=Down\n");
  // A slide has two directions, and Right is 2. Reading Down, which a bar accepts, leaves the
  // slide at 1, within its own range.
  EXPECT_EQ(static_cast<DGrAnaSlide&>(*down).m_Direction.GetValue(), 1);
}

TEST_F(GrInstrumentTest, ASpeedometerFitsItsRectangleToItsDialWhenMade) {
  terminal.Codec(DGrAnaSMeter::kTypeId).defaults = [](DBase& o) {
    static_cast<DGrObject&>(o).SetRect(DRect(10, 10, 89, 49));  // 80 x 40
  };
  DGrAnaSMeter meter;
  // The centre is ((10 + 89) / 2, (10 + 49) / 2) = (49,29) in whole numbers, and the radius (40 -
  // 1) / 2 = 19. That gives the edges 30 and 68 across, 10 and 48 down, a square of 39 pixels.
  EXPECT_EQ(meter.GetRect(), DRect(30, 10, 68, 48));  // the circle of radius 19 about (49, 29)
  EXPECT_GT(static_cast<GrFakeCodec&>(terminal.Codec(DGrAnaSMeter::kTypeId)).placings, 0);

  // A codec without dials leaves the rectangle as its defaults set it.
  InstallCodec(DGrAnaSMeter::kTypeId, MakeCodec<>(terminal));
  // The defaults belong to the codec object that was just replaced, so they have to be set again
  // on the new one.
  terminal.Codec(DGrAnaSMeter::kTypeId).defaults = [](DBase& o) {
    static_cast<DGrObject&>(o).SetRect(DRect(10, 10, 89, 49));
  };
  EXPECT_EQ(DGrAnaSMeter().GetRect(), DRect(10, 10, 89, 49));
}

TEST_F(GrInstrumentTest, AVUMeterWritesItsFrameTwiceAndReadsOneOrTwo) {
  DGrAnaVU vu;
  vu.m_IO.FromString("D7");
  vu.m_Frame.SetValue(kFrameInset);
  std::string text = ExportText(vu);
  const std::vector<std::string> golden = {"IO",     "IO_Name", "MinValue", "MaxValue", "ScaleDiv",
                                           "ScaleTic", "ValueForm", "Offset", "Gain",     "Frame",
                                           "BgColor", "ScaleColor", "NeedleColor", "Frame"};
  // The comparison starts at IO, which leaves out the keys that come before the class's own. The
  // order counts too: Frame stands after Gain and once more at the very end.
  EXPECT_EQ(KeysFrom(text, "IO"), golden);
  // The first and the last occurrence differ just when the line is there at least twice, both
  // times with the same value.
  EXPECT_NE(text.find("Frame=Inset"), text.rfind("Frame=Inset"));

  auto twice = ImportText(text);
  ASSERT_TRUE(twice);
  EXPECT_TRUE(twice->Compare(vu));
  auto once = ImportText("[GrAnaVU]\nIO=D7\nFrame=Inset\n");
  ASSERT_TRUE(once);
  EXPECT_EQ(static_cast<DGrAnaVU&>(*once).m_Frame.GetValue(), kFrameInset);
  // The archive carries it twice as well, both read into the one member.
  EXPECT_EQ(ArchiveRoundTrip(vu)->m_Frame.GetValue(), kFrameInset);

  // Neither the value form nor the frame is listed.
  for (const std::string& line : Listing(vu, false)) {
    EXPECT_EQ(line.find("ValueForm"), std::string::npos) << line;
    EXPECT_EQ(line.find("Frame"), std::string::npos) << line;
  }
  // Without a codec the value form is linear.
  terminal.Drop(DGrAnaVU::kTypeId);
  EXPECT_EQ(DGrAnaVU().m_ValueForm.GetValue(), 1);
}

TEST_F(GrInstrumentTest, TheEditorsColoursAreTheBackgroundAndTheScaleColour) {
  DGrAnaBar bar;
  DGrAnaSlide slide;
  DGrAnaSMeter meter;
  DGrAnaVU vu;
  // Each case points into its own object, so the loop can set a colour through the common
  // interface and check the member behind it.
  struct Case {
    DGrObject* object;
    ColorProperty* background;
    ColorProperty* scale;
  } cases[] = {{&bar, &bar.m_BgColor, &bar.m_ScaleColor},
               {&slide, &slide.m_BgColor, &slide.m_ScaleColor},
               {&meter, &meter.m_BgColor, &meter.m_ScaleColor},
               {&vu, &vu.m_BgColor, &vu.m_ScaleColor}};
  for (const Case& c : cases) {
    // One record serves both calls. The values 5 and 9 differ, so swapped members would show.
    ColorProperty record(5);
    EXPECT_TRUE(c.object->SetBackgroundColor(record));
    record.Set(9);
    EXPECT_TRUE(c.object->SetForegroundColor(record));
    EXPECT_EQ(c.background->Get(), 5u) << c.object->GetTypeId();
    EXPECT_EQ(c.scale->Get(), 9u) << c.object->GetTypeId();
    EXPECT_TRUE(c.object->GetBackgroundColor(record));
    // The record still held 9 from the foreground call, so 5 must have been read from the object.
    EXPECT_EQ(record.Get(), 5u);
  }
}

TEST_F(GrInstrumentTest, TheFillerIsPickedAndHandledAtItsPosition) {
  DGrAnaFill fill;
  fill.SetRowOrX(100);
  fill.SetColOrY(50);
  // The pick square reaches 2 pixels to each side with its edges included: 98 to 102 across and 48
  // to 52 down. The two refused points lie one pixel beyond it.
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
  // The handles sit on the same square around (100,50), numbered row by row from the top left. The
  // centre is skipped, so 3 and 4 are the left and the right one.
  for (const Case& c : handles) {
    int cursor = 0;
    DPoint point;
    ASSERT_TRUE(fill.GetHandle(c.index, cursor, point)) << c.index;
    EXPECT_EQ(cursor, c.cursor) << c.index;
    EXPECT_EQ(point, c.point) << c.index;
  }
  // These values could not come from a handle of this filler, so the cursor shows that a refused
  // index leaves it alone.
  int cursor = -1;
  DPoint point(1, 1);
  EXPECT_FALSE(fill.GetHandle(8, cursor, point));
  EXPECT_EQ(cursor, -1);

  // Without its codec nothing is drawn around the point: the pick square is
  // the editor's, the object's extent is its point.
  terminal.Drop(DGrAnaFill::kTypeId);
  EXPECT_EQ(fill.GetDrawRect(), DRect(100, 50, 100, 50));
  EXPECT_TRUE(fill.HitTestPoint(DPoint(102, 48)));
}

TEST_F(GrInstrumentTest, AResetFillerHasNoAddressAndIsRefusedInReportAllMode) {
  DGrAnaFill fill;
  fill.m_IO.FromString("D100");
  fill.Reset();
  EXPECT_TRUE(fill.m_IO.IsEmpty());
  // The mode must be on before Validate is called, since it is in this mode that the missing
  // address is refused.
  SetErrorReporting(true);
  EXPECT_FALSE(fill.Validate(nullptr));
  ColorProperty color;
  // The filler has no colours of its own, so both queries answer false.
  EXPECT_FALSE(fill.GetBackgroundColor(color));
  EXPECT_FALSE(fill.GetForegroundColor(color));
}

}  // namespace
}  // namespace grclass
