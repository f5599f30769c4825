// Renderer A's scales and gauge objects.

#include <gtest/gtest.h>

#include <cmath>

#include "render/GaugeGeometry.h"
#include "render/RenderFixtures.h"

namespace rendertest {
namespace {

using namespace termA;

class Gauges : public CanvasFixture {
 protected:
  void SetUp() override {
    CanvasFixture::SetUp();
    Reset(240, 128);
    project_.height = 128;
  }
  // The set pixels of one row (or column) between two bounds.
  std::vector<int> OnInRow(int y, int x1, int x2) const {
    std::vector<int> on;
    for (int x = x1; x <= x2; ++x)
      if (At(x, y)) on.push_back(x);
    return on;
  }
  std::vector<int> OnInColumn(int x, int y1, int y2) const {
    std::vector<int> on;
    for (int y = y1; y <= y2; ++y)
      if (At(x, y)) on.push_back(y);
    return on;
  }
  FakeRenderSource project_;
};

TEST_F(Gauges, HorizontalScaleWithLabelsOnTicks) {
  EXPECT_EQ(TermDrawScale(0, 60, 100, 60, 0, 100, 10, 50, 2, 0, 0, 1), 3);
  // Two-pixel ticks every 10, three-pixel label ticks at 0, 50 and 100.
  EXPECT_EQ(OnInRow(58, 0, 100), (std::vector<int>{0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100}));
  EXPECT_EQ(OnInRow(57, 0, 100), (std::vector<int>{0, 50, 100}));
  // The labels sit centred above: "0" at 0, "50" at 50, "100" at 100.
  std::set<Pixel> all = SetPixels();
  ClearCanvas();
  TermDrawStringCentred(0, 60 - 4 - 5, "0", 1);
  TermDrawStringCentred(50, 60 - 4 - 5, "50", 1);
  TermDrawStringCentred(100, 60 - 4 - 5, "100", 1);
  for (const Pixel& p : SetPixels()) EXPECT_TRUE(all.count(p));

  // skipFirst leaves the first label out.
  ClearCanvas();
  TermDrawScale(0, 60, 100, 60, 0, 100, 10, 50, 2, 0, 1, 1);
  EXPECT_EQ(OnInRow(57, 0, 100), (std::vector<int>{50, 100}));
  // Kind 4 has its marks below; kind 3 runs from right to left.
  ClearCanvas();
  TermDrawScale(0, 60, 100, 60, 0, 100, 25, 0, 4, 0, 0, 1);
  EXPECT_EQ(OnInRow(61, 0, 100), (std::vector<int>{0, 25, 50, 75, 100}));
  EXPECT_EQ(OnInRow(62, 0, 100), (std::vector<int>{0, 25, 50, 75, 100}));
  ClearCanvas();
  EXPECT_EQ(TermDrawScale(0, 60, 90, 60, 0, 3, 1, 0, 3, 0, 0, 1), 0);
  EXPECT_EQ(OnInRow(59, 0, 100), (std::vector<int>{0, 30, 60, 90}));
}

TEST_F(Gauges, VerticalScaleLabelsAndTheirZero) {
  // -1 to 1 in halves: the middle label is "0", not a negative zero.
  EXPECT_EQ(TermDrawScale(50, 10, 50, 110, -1, 1, 0, 0.5f, 0, 0, 0, 1), 4);
  EXPECT_EQ(OnInColumn(49, 0, 127), (std::vector<int>{10, 35, 60, 85, 110}));
  std::set<Pixel> all = SetPixels();
  ClearCanvas();
  TermDrawString(50 - 6 - 4, 60 - 4 + 1, "0", 1);
  for (const Pixel& p : SetPixels()) EXPECT_TRUE(all.count(p));
  // On the right side the marks lie right of x2.
  ClearCanvas();
  TermDrawScale(50, 10, 50, 110, 0, 4, 1, 0, 1, 1, 0, 1);
  EXPECT_EQ(OnInColumn(51, 0, 127), (std::vector<int>{10, 35, 60, 85, 110}));
  EXPECT_EQ(OnInColumn(52, 0, 127), (std::vector<int>{10, 35, 60, 85, 110}));
}

TEST_F(Gauges, ScalesWithoutUsableCountsDrawNothingOfThem) {
  // Both steps 0, an unknown kind, min equal to max (no division by 0), a
  // step so small that the count is beyond 65535, and max below min.
  EXPECT_EQ(TermDrawScale(0, 60, 100, 60, 0, 100, 0, 0, 2, 0, 0, 1), 0);
  EXPECT_EQ(TermDrawScale(0, 60, 100, 60, 0, 100, 10, 10, 5, 0, 0, 1), 0);
  EXPECT_TRUE(SetPixels().empty());
  TermDrawScale(0, 60, 100, 60, 5, 5, 1, 1, 2, 0, 0, 1);
  EXPECT_EQ(OnInRow(58, 0, 100), (std::vector<int>{100}));  // the one mark at the far end
  ClearCanvas();
  EXPECT_EQ(TermDrawScale(0, 60, 100, 60, 0, 100, 0.001f, 0.0001f, 2, 0, 0, 1), 0);
  EXPECT_TRUE(SetPixels().empty());
  EXPECT_EQ(TermDrawScale(0, 60, 100, 60, 100, 0, 10, 10, 2, 0, 0, 1), 0);
  EXPECT_TRUE(SetPixels().empty());
  // The rest of an object is drawn: a bar graph with a useless tick step.
  int left, top, right, bottom, font;
  TermBarGraphLayout(0, 0, 120, 40, 1, 1, 0, 100, 0, 2, 0, left, top, right, bottom, font);
  TermDrawBarGraph(0, 0, 120, 40, 0, 1, 1, 0, 100, 1e-9f, 0, 2, left, top, right, bottom, font);
  EXPECT_EQ(At(0, 0), 1);
  EXPECT_EQ(At(left - 1, top - 1), 1);
}

TEST_F(Gauges, BarGraphLayoutFitsItsLabelFont) {
  int left, top, right, bottom, font;
  // Wide enough: the size class of the width, labels inside the frame.
  TermBarGraphLayout(0, 0, 229, 60, 1, 1, 0, 100, 50, 2, 0, left, top, right, bottom, font);
  EXPECT_EQ(font, 3);
  EXPECT_EQ(std::vector<int>({left, top, right, bottom}), std::vector<int>({6 + 12, 6 + 21, 223 - 12, 54}));
  // Too many labels for the width: the font is lowered down to 0.
  TermBarGraphLayout(0, 0, 229, 60, 1, 1, 0, 100, 1, 2, 0, left, top, right, bottom, font);
  EXPECT_EQ(font, 0);
  // Vertical, not framed, with a bar frame.
  TermBarGraphLayout(0, 0, 40, 100, 1, 0, 0, 100, 50, 0, 1, left, top, right, bottom, font);
  EXPECT_EQ(font, 1);
  EXPECT_EQ(std::vector<int>({left, top, right, bottom}), std::vector<int>({1 + 22, 1 + 3 + 4, 39 - 9, 99 - 3 - 4}));
  // Kinds 4 and up keep the rectangle.
  TermBarGraphLayout(3, 4, 50, 60, 1, 1, 0, 100, 50, 4, 0, left, top, right, bottom, font);
  EXPECT_EQ(std::vector<int>({left, top, right, bottom}), std::vector<int>({3, 4, 50, 60}));
}

TEST_F(Gauges, DiagramDrawsOnlyTheAxesWithSteps) {
  int top, left, bottom, right, font;
  TermDiagramLayout(0, 10, 5, 0, 100, 0, 0, 0, 100, 200, top, left, bottom, right, 0, font);
  TermDrawDiagram(0, 0, 200, 100, left, top, right, bottom, 0, 10, 5, 1, 0, 100, 0, 0, 0, font);
  EXPECT_EQ(OnInColumn(left - 1, top - 1, bottom + 1).size(), static_cast<size_t>(bottom - top + 3));
  EXPECT_EQ(OnInRow(bottom + 1, left, right - 1), std::vector<int>{});
  EXPECT_FALSE(OnInColumn(left - 2, top, bottom).empty());  // the y ticks
}

TEST_F(Gauges, VUMeterMarksSpanItsArc) {
  int left, top, right, bottom, font;
  TermVUMeterLayout(0, 0, 200, 110, left, top, right, bottom, 0, 0, 10, 0, font);
  // Without labels: 11 short marks from 236 to 304 degrees.
  std::vector<int> angles;
  WalkVUScale(10, [&](int, int angle) { angles.push_back(angle); });
  ASSERT_EQ(angles.size(), 11u);
  EXPECT_EQ(angles.front(), 708);
  EXPECT_EQ(angles.back(), 911);  // 204 units in 16.16 steps of 204 / 10: 708 + 203
  TermDrawVUMeter(0, 0, 200, 110, left, top, right, bottom, 0, 0, 10, 1, 0, 0, 0, font);
  const int R = static_cast<int>((right - left) * 0.88235295f), cx = 100;
  for (int a : angles) {
    const int x = cx + TermCosScaled(R, a), y = top + R + TermSinScaled(R, a);
    EXPECT_EQ(At(x, y), 1) << a;
    EXPECT_GE(At(x - 1, y - 1) + At(x, y - 1) + At(x + 1, y - 1), 1) << a;
  }
  // A tick count of 0 draws the arc and no marks; neither does a huge one.
  ClearCanvas();
  TermDrawVUMeter(0, 0, 200, 110, left, top, right, bottom, 0, 0, 10, 0, 0, 0, 0, font);
  const std::set<Pixel> arcOnly = SetPixels();
  ClearCanvas();
  TermDrawVUMeter(0, 0, 200, 110, left, top, right, bottom, 0, 0, 1e9f, 1e-3f, 1, 0, 0, font);
  EXPECT_EQ(SetPixels(), arcOnly);
  WalkVUScale(0, [](int, int) { ADD_FAILURE(); });
  WalkVUScale(70000, [](int, int) { ADD_FAILURE(); });
}

TEST_F(Gauges, FullCircleMeterLeavesOutItsLastLabel) {
  MeterArc arc(360);
  EXPECT_EQ(arc.start, 270);
  EXPECT_EQ(arc.end, 267);  // start and end meet: the end moves back
  int x1, y1, x2, y2, font;
  ASSERT_EQ(TermMeterLayout(120, 64, 50, 360, 0, x1, y1, x2, y2, font), 1);
  // With labels at 0 and 360 degrees the first label stands alone.
  TermDrawMeter(120, 64, x1, y1, x2, y2, 50, 360, 0, 4, 1, 0, 0, 0, 0, font);
  const std::set<Pixel> full = SetPixels();
  ClearCanvas();
  TermDrawMeter(120, 64, x1, y1, x2, y2, 50, 360, 0, 4, 1, 0, 0, 0, 0, font);
  EXPECT_EQ(SetPixels(), full);
  // Labels at 0, 90, 180 and 270 degrees from the start; the fifth ("4")
  // would cover the first ("0"), whose cell shows "0" alone.
  for (int k = 0; k < 4; ++k) {
    const int a = (270 + k * 270) % 1080;
    EXPECT_EQ(At(120 + TermCosScaled(46, a), 64 + TermSinScaled(46, a)), 1) << k;
  }
  const std::vector<std::string> startLabel = Art(119, 96, 124, 103);
  ClearCanvas();
  TermDrawStringCentred(121, 99, "0", 1);
  EXPECT_EQ(Art(119, 96, 124, 103), startLabel);
  // A meter off the screen does not fit.
  EXPECT_EQ(TermMeterLayout(120, 64, 80, 180, 0, x1, y1, x2, y2, font), 0);
  EXPECT_EQ(TermMeterLayout(-1, 64, 10, 180, 0, x1, y1, x2, y2, font), 0);
}

TEST_F(Gauges, NeedlesAndClock) {
  LineWidth = 3;
  TermDrawNeedle(60, 60, 40, 0, 0, 0);  // axis-aligned and thin: one line, m = 2 wide
  EXPECT_EQ(LineWidth, 3);
  EXPECT_EQ(Box(), (std::vector<int>{60, 59, 100, 60}));
  ClearCanvas();
  TermDrawNeedle(60, 60, 50, 135, 1, 1);
  EXPECT_EQ(At(60, 60), 1);  // the hub
  EXPECT_EQ(At(60 + TermCosScaled(50, 135), 60 + TermSinScaled(50, 135)), 1);  // the tip
  LineWidth = 1;

  ClearCanvas();
  TermDrawAnalogClock(120, 64, 50, 1, 1, 1);
  const std::vector<int> box = Box();
  EXPECT_EQ(box, (std::vector<int>{70, 14, 170, 114}));
  EXPECT_EQ(DrawMode, 1);

  // Hands: a repeated time with no seconds draws nothing; a new minute
  // erases the old hands first.
  ClearCanvas();
  ClockTime previous{11, 10, 20};
  TermDrawClockHands(70, 14, 50, 0, 11, 10, 20, previous, 0, 0);
  EXPECT_TRUE(SetPixels().empty());
  TermDrawClockHands(70, 14, 50, 0, 11, 40, 20, previous, 0, 0);
  EXPECT_EQ(previous.minute, 40);
  const std::set<Pixel> at1140 = SetPixels();
  ClearCanvas();
  ClockTime none{};
  TermDrawClockHands(70, 14, 50, 0, 11, 40, 20, none, 1, 0);
  EXPECT_EQ(SetPixels(), at1140);
}

TEST_F(Gauges, TrendTimeAxisAtElevenPm) {
  int top, left, bottom, right, font;
  TermTrendLayout(0, 100, 1, 10, 10, 110, 230, top, left, bottom, right, 1, 0, 50, font);
  TermDrawTrend(10, 10, 230, 110, left, top, right, bottom, 0, 100, 10, 50, 1, 3600, 600, 300, 1, 0, font);
  const int y = bottom + 2;
  // Major ticks every 600 s over an hour: 7 within the curve's width.
  std::vector<int> major = OnInRow(y + 2, left, right);
  EXPECT_EQ(major.size(), 7u);
  std::vector<int> minor = OnInRow(y + 1, left, right);
  EXPECT_EQ(minor.size(), 13u);
  // A span of 0 or an interval longer than the span draws no ticks.
  ClearCanvas();
  TermDrawTrend(10, 10, 230, 110, left, top, right, bottom, 0, 100, 10, 50, 1, 0, 600, 300, 1, 0, font);
  EXPECT_TRUE(OnInRow(bottom + 3, left, right).empty());
  ClearCanvas();
  TermDrawTrend(10, 10, 230, 110, left, top, right, bottom, 0, 100, 10, 50, 1, 100, 600, 300, 1, 0, font);
  EXPECT_TRUE(OnInRow(bottom + 3, left, right).empty());
  // An interval of 1 s over a day would be 86400 ticks: none are drawn.
  ClearCanvas();
  TermDrawTrend(10, 10, 230, 110, left, top, right, bottom, 0, 100, 10, 50, 1, 86400, 0, 1, 1, 0, font);
  EXPECT_TRUE(OnInRow(bottom + 3, left, right).empty());
}

TEST_F(Gauges, SliderKnobAtTheStart) {
  int left, top, right, bottom, font;
  TermSliderLayout(0, 0, 200, 40, left, top, right, bottom, font, 0, 100, 1, 50, 1);
  TermDrawSlider(0, 0, 200, 40, left, top, right, bottom, font, 0, 100, 10, 50, 1, 1, 1);
  // The knob's frame around x = left, cleared inside.
  EXPECT_EQ(At(left - 7, (top + bottom) / 2), 1);
  EXPECT_EQ(At(left + 7, (top + bottom) / 2), 1);
  EXPECT_EQ(At(left, top + 3), 1);
  EXPECT_EQ(At(left - 4, (top + bottom) / 2 + 1), 0);
}

}  // namespace
}  // namespace rendertest
