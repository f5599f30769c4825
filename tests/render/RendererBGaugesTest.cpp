// Renderer B: scales, bar graphs, sliders, diagrams, VU meters, meters,
// needles, clocks and trend time axes, checked against the Parts' cases:
// marks by position, labels against the strings drawn on their own.

#include <gtest/gtest.h>

#include "render/ColourFixtures.h"
#include "render/GaugeGeometry.h"

namespace rendertest {
namespace {

using namespace termB;

class RendererBGauges : public ColourScreenFixture {
 protected:
  static void Add(std::set<Pixel>& to, const std::set<Pixel>& from) { to.insert(from.begin(), from.end()); }
};

TEST_F(RendererBGauges, HorizontalScaleTicksAndLabels) {
  for (int startAtOne : {0, 1}) {
    int longest = 0;
    const std::set<Pixel> got = Of(9, [&] { longest = TermDrawScale(10, 40, 110, 40, 0, 100, 10, 50, 2, 0, startAtOne, 0, 9); });
    EXPECT_EQ(longest, 3);
    std::set<Pixel> expected;
    for (int x = 10; x <= 110; x += 10) expected.insert({{x, 38}, {x, 39}});
    const char* labels[] = {"0", "50", "100"};
    for (int k = startAtOne; k < 3; ++k) {
      const int p = 10 + 50 * k;
      expected.insert({p, 37});
      Add(expected, Of(9, [&] { TermDrawStringCentred(p, 40 - 5 / 2 - 5, labels[k], 0, kNoColour, 9); }));
    }
    EXPECT_EQ(got, expected) << startAtOne;
  }
  // Kind 4: marks and labels below the line; kind 3 from the right.
  const std::set<Pixel> below = Of(9, [] { TermDrawScale(10, 40, 110, 40, 0, 100, 0, 100, 4, 0, 0, 0, 9); });
  EXPECT_TRUE(below.count({10, 41}) && below.count({10, 43}) && !below.count({10, 39}));
  const std::set<Pixel> reversed = Of(9, [] { TermDrawScale(10, 40, 110, 40, 0, 100, 30, 0, 3, 0, 0, 0, 9); });
  EXPECT_EQ(reversed, (std::set<Pixel>{{110, 38}, {110, 39}, {80, 38}, {80, 39}, {50, 38}, {50, 39}, {20, 38}, {20, 39}}));
}

TEST_F(RendererBGauges, AStepThatDoesNotDivideLeavesTheFarEndOut) {
  const std::set<Pixel> ticks = Of(9, [] { TermDrawScale(10, 40, 110, 40, 0, 100, 30, 0, 2, 0, 0, 0, 9); });
  EXPECT_EQ(ticks, (std::set<Pixel>{{10, 38}, {10, 39}, {40, 38}, {40, 39}, {70, 38}, {70, 39}, {100, 38}, {100, 39}}));
  // A step larger than the range, and more marks than the limit, draw none.
  EXPECT_TRUE(Of(9, [] { TermDrawScale(10, 40, 110, 40, 0, 100, 200, 200, 2, 0, 0, 0, 9); }).empty());
  EXPECT_EQ(Of(9, [] { TermDrawScale(10, 40, 110, 40, 0, 100, 0.0001f, 50, 2, 0, 0, 0, 9); }),
            Of(9, [] { TermDrawScale(10, 40, 110, 40, 0, 100, 0, 50, 2, 0, 0, 0, 9); }));
  EXPECT_EQ(TermDrawScale(10, 40, 110, 40, 0, 100, 0, 0.0001f, 2, 0, 0, 0, 9), 0);
}

TEST_F(RendererBGauges, VerticalLabelsSnapToZero) {
  int longest = 0;
  const std::set<Pixel> got = Of(9, [&] { longest = TermDrawScale(60, 20, 60, 120, -10, 10, 0, 5, 0, 0, 0, 1, 9); });
  EXPECT_EQ(longest, 3);
  std::set<Pixel> expected;
  const char* labels[] = {"-10", "-5", "0", "5", "10"};
  for (int k = 0; k < 5; ++k) {
    const int p = k == 4 ? 20 : 120 - 25 * k, len = static_cast<int>(std::string(labels[k]).size());
    expected.insert({{57, p}, {58, p}, {59, p}});
    Add(expected, Of(9, [&] { TermDrawString(60 - len * 6 - 4, p - 8 / 2 + 1, labels[k], 1, kNoColour, 9); }));
  }
  EXPECT_EQ(got, expected);
}

TEST_F(RendererBGauges, BarGraphLayoutAndOrientations) {
  int bx1, by1, bx2, by2, font = -1;
  TermBarGraphLayout(0, 0, 150, 60, 1, 1, 0, 100, 0, 2, 0, bx1, by1, bx2, by2, font);
  EXPECT_EQ(font, 2);
  EXPECT_EQ((std::vector<int>{bx1, by1, bx2, by2}), (std::vector<int>{6, 6, 144, 54}));
  // Labels too wide for the room shrink the font down to 0.
  TermBarGraphLayout(0, 0, 220, 60, 1, 0, 0, 100000, 10000, 2, 0, bx1, by1, bx2, by2, font);
  EXPECT_EQ(font, 0);
  TermBarGraphLayout(0, 0, 60, 150, 1, 0, 0, 100, 0, 0, 1, bx1, by1, bx2, by2, font);
  EXPECT_EQ(font, 2);
  EXPECT_EQ((std::vector<int>{bx1, by1, bx2, by2}), (std::vector<int>{1, 1 + 3 + 4, 59 - 9, 149 - 3 - 4}));
  // An orientation beyond 3 shows only the object's frame.
  EXPECT_EQ(Drawn([] { TermDrawBarGraph(0, 0, 80, 50, 1, 1, 1, 0, 100, 10, 50, 4, 5, 5, 70, 40, 0, 7, 9); }),
            Drawn([] { TermDrawBevelBox(0, 0, 80, 50, 7, 1, 2, 1); }));
  // A bar with its scale: the axis and zero lines in the scale colour.
  TermBarGraphLayout(0, 0, 150, 60, 1, 0, 0, 100, 50, 2, 0, bx1, by1, bx2, by2, font);
  TermDrawBarGraph(0, 0, 150, 60, 0, 1, 0, 0, 100, 10, 50, 2, bx1, by1, bx2, by2, font, 7, 9);
  EXPECT_EQ(At(bx1, by2), 9);
  EXPECT_EQ(At(bx2 + 1, by1 - 1), 9);
}

TEST_F(RendererBGauges, SliderAndDiagramLayouts) {
  int sx1, sy1, sx2, sy2, font;
  TermSliderLayout(0, 0, 100, 40, sx1, sy1, sx2, sy2, font, 0, 100, 1, 0, 1);
  EXPECT_EQ((std::vector<int>{sx1, sy1, sx2, sy2, font}), (std::vector<int>{13, 6, 87, 34, 1}));
  TermSliderLayout(0, 0, 40, 100, sx1, sy1, sx2, sy2, font, 0, 100, 0, 50, 0);
  EXPECT_EQ(font, 1);
  EXPECT_EQ((std::vector<int>{sx1, sy1, sx2, sy2}), (std::vector<int>{std::max(6 * 3 + 5, 7) - 5 + 6, 7 + 1, 39,
                                                                     105 - 7 - 6}));
  int top, left, bottom, right;
  TermDiagramLayout(0, 100, 50, 0, 10, 5, 0, 0, 100, 200, top, left, bottom, right, 0, font);
  EXPECT_EQ(font, 1);
  EXPECT_EQ((std::vector<int>{top, left, bottom, right}), (std::vector<int>{4, 24, 87, 200 - 6 * 2 / 2}));
  // The drawn slider: its knob at the minimum in the knob colour.
  TermSliderLayout(0, 0, 100, 40, sx1, sy1, sx2, sy2, font, 0, 100, 1, 50, 1);
  TermDrawSlider(0, 0, 100, 40, sx1, sy1, sx2, sy2, font, 0, 100, 10, 50, 1, 1, 1, 7, 9, 12);
  EXPECT_EQ(At(sx1 + 3, (sy1 + sy2) / 2 - 1), 12);
  EXPECT_EQ(At(sx1, (sy1 + sy2) / 2 - 1), 0);  // the grip line
  // The grid lines of a diagram lie strictly inside the plot.
  ClearCanvas();
  TermDrawDiagramGrid(10, 10, 110, 60, 100, 0, 100, 0, 25, 25, 50, 50, 3);
  EXPECT_EQ(InColour(3).size(), static_cast<size_t>(3 * 51 + 3 * 101 - 9));
}

TEST_F(RendererBGauges, VUTicksAndNeedles) {
  // At 810 (straight up) a long tick is three pixels upwards, the label
  // centred on x.
  std::set<Pixel> expected{{50, 50}, {50, 49}, {50, 48}};
  Add(expected, Of(9, [] { TermDrawStringCentred(50, 50 - 0 - 8, "5", 1, kNoColour, 9); }));
  EXPECT_EQ(Of(9, [] { TermDrawVUTick(50, 50, 4, 810, "5", 9, 1); }), expected);
  EXPECT_EQ(Of(9, [] { TermDrawVUTick(50, 50, 2, 700, nullptr, 9, 1); }), (std::set<Pixel>{{50, 50}, {49, 49}}));
  EXPECT_EQ(Of(9, [] { TermDrawVUTick(50, 50, 5, 740, nullptr, 9, 1); }),
            (std::set<Pixel>{{50, 50}, {50, 49}, {49, 48}, {49, 47}}));

  // A needle of length 30 straight up is one line of width 2; at 800 a fan.
  const std::set<Pixel> up = Of(9, [] { TermDrawNeedle(60, 60, 30, 810, 9, 0, 0); });
  EXPECT_EQ(up, Of(9, [] {
              LineWidth = 2;
              TermDrawLine(60, 60, 60, 30, 9);
              LineWidth = 1;
            }));
  const std::set<Pixel> fan = Of(9, [] { TermDrawNeedle(60, 60, 30, 800, 9, 0, 0); });
  EXPECT_GT(fan.size(), 31u);
  EXPECT_NE(fan, up);
  EXPECT_EQ(LineWidth, 1);

  // The VU needle's tip never goes below its limit row.
  const std::set<Pixel> vu = Of(9, [] { TermDrawVUNeedle(50, 60, 40, 540, 55, 9); });
  for (auto [x, y] : vu) EXPECT_LE(y, 55);
}

TEST_F(RendererBGauges, VUMeterWithoutMinorStepHasNoTicks) {
  int sx1, sy1, sx2, sy2, font;
  TermVUMeterLayout(0, 0, 160, 100, sx1, sy1, sx2, sy2, 1, 0, 100, 50, font);
  EXPECT_EQ(font, 2);
  auto meter = [&](float minor, float major) {
    return Drawn([&] { TermDrawVUMeter(0, 0, 160, 100, sx1, sy1, sx2, sy2, 1, 0, 100, minor, major, 1, 0, font, 7, 9, 12); });
  };
  const auto bare = meter(0, 50);
  EXPECT_EQ(bare, meter(0, 0));
  EXPECT_NE(bare, meter(10, 50));
  int needle = 0;
  for (auto [p, c] : bare) needle += c == 12;
  EXPECT_GT(needle, 0);
}

TEST_F(RendererBGauges, MeterLayoutOnTheScreenOnly) {
  int x1, y1, x2, y2, font;
  EXPECT_EQ(TermMeterLayout(100, 100, 40, 270, 1, x1, y1, x2, y2, font), 1);
  EXPECT_EQ(font, 1);
  EXPECT_EQ((std::vector<int>{x1, y1, x2}), (std::vector<int>{56, 56, 144}));
  EXPECT_EQ(TermMeterLayout(20, 100, 40, 270, 0, x1, y1, x2, y2, font), 0);
  EXPECT_EQ(TermMeterLayout(-1, 100, 40, 270, 0, x1, y1, x2, y2, font), 0);
  EXPECT_EQ(TermMeterLayout(100, 230, 40, 270, 0, x1, y1, x2, y2, font), 0);
  // A narrow sweep spans from its start point to its end point.
  EXPECT_EQ(TermMeterLayout(100, 100, 40, 90, 0, x1, y1, x2, y2, font), 1);
  EXPECT_EQ(x1, 100 + termB::TermCosScaled(40, 810 - 135));
  EXPECT_EQ(x2, 100 + termB::TermCosScaled(40, 810 + 135));
  TermDrawMeter(100, 100, x1, y1, x2, y2, 40, 90, 0, 100, 25, 5, 0, 1, 0, font, 7, 9, 12);
  EXPECT_FALSE(InColour(12).empty());
}

TEST_F(RendererBGauges, ClockHandsAtTenPastEleven) {
  TermDrawAnalogClock(60, 60, 50, 1, 1, 7, 9, 12, 1);
  const ClockHands hands(48 - 8, 11, 10, 20);
  const int sx = 60 + termB::TermCosScaled(hands.secondLength, hands.secondAngle);
  const int sy = 60 + termB::TermSinScaled(hands.secondLength, hands.secondAngle);
  EXPECT_EQ(At(sx, sy), 12);  // close to the minute hand's tip: one pixel
  EXPECT_FALSE(InColour(12).empty());
  ClearCanvas();
  TermDrawAnalogClock(60, 60, 50, 1, 1, 7, 9, 12, 0);
  EXPECT_TRUE(InColour(12).empty());
  // Moving on erases the previous hands in the face colour.
  TermDrawClockHands(12, 12, 48, 0, 7, 9, 12, 11, 10, 20, nullptr, 1);
  ClockTime previous{11, 10, 20};
  TermDrawClockHands(12, 12, 48, 0, 7, 9, 12, 11, 25, 0, &previous, 0);
  EXPECT_EQ(previous.minute, 25);
  const std::set<Pixel> moved = InColour(12);
  EXPECT_EQ(moved, Of(12, [] { TermDrawClockHands(12, 12, 48, 0, 7, 9, 12, 11, 25, 0, nullptr, 1); }));
}

TEST_F(RendererBGauges, TrendTimeLabelsFromTwentyTwoToTwentyThree) {
  const int px1 = 40, px2 = 200, y = 100;
  const auto got = Of(9, [&] {
    TermDrawTrendTimeAxis(0, 239, px1, 20, px2, y, 3600, 900, 0, 82800, 1, 0, 0, 0, 9);
  });
  std::set<Pixel> expected;
  const char* labels[] = {"22:00", "22:15", "22:30", "22:45", "23:00", "23:15"};
  for (int k = 0; k < 6; ++k) {
    const int x = px1 + k * (px2 - px1) / 4;
    if (x <= px2) expected.insert({{x, y}, {x, y + 1}, {x, y + 2}});
    for (auto [lx, ly] : Of(9, [&] { TermDrawString(x - 5 * 5 / 2, y + 5, labels[k], 0, kNoColour, 9); }))
      if (lx <= 239) expected.insert({lx, ly});
  }
  EXPECT_EQ(got, expected);
  // A span of 0, or a step of more marks than the limit, draws no marks.
  EXPECT_TRUE(Of(9, [&] { TermDrawTrendTimeAxis(0, 239, px1, 20, px2, y, 0, 900, 60, 82800, 1, 0, 0, 0, 9); }).empty());
  EXPECT_TRUE(Of(9, [&] { TermDrawTrendTimeAxis(0, 239, px1, 20, px2, y, 100000, 0, 1, 82800, 1, 0, 0, 0, 9); }).empty());
  EXPECT_TRUE(Of(9, [&] { TermDrawTrendGrid(px1, 20, px2, 90, 0, 0, 100000, 1, 0, 0, 82800, 9); }).empty());
  // A dense grid of one step on a narrow plot still moves on (every line).
  EXPECT_EQ(Of(9, [] { TermDrawTrendGrid(10, 10, 13, 40, 0, 0, 60, 60, 0, 0, 0, 9); }).size(), 0u);
  EXPECT_EQ(Of(9, [] { TermDrawTrendGrid(10, 10, 14, 40, 0, 0, 120, 60, 0, 0, 0, 9); }).size(), 31u);
}

TEST_F(RendererBGauges, TrendWithPensGridAndScales) {
  int top, left, bottom, right, font;
  TermTrendLayout(0, 100, 3, 0, 0, 200, 300, top, left, bottom, right, 1, 1, 50, font, 0);
  EXPECT_EQ(font, 2);
  EXPECT_EQ((std::vector<int>{top, left, bottom, right}), (std::vector<int>{8, 34, 200 - 16 - 9 - 5, 266}));
  const uint8_t pens[6] = {1, 2, 3, 4, 5, 6};
  TermDrawTrend(0, 0, 300, 200, left, top, right, bottom, 0, 100, 10, 50, 3, 3600, 900, 300, 1, 1, 1, font, 7, 9, 11,
                pens, 0);
  for (int pen = 1; pen <= 6; ++pen) EXPECT_FALSE(InColour(pen).empty()) << pen;
  EXPECT_FALSE(InColour(11).empty());
  EXPECT_FALSE(InColour(9).empty());
}

}  // namespace
}  // namespace rendertest
