// The three renderers reckon with a scale's 32-bit float values in 32-bit
// floats: the range and the number of steps in it. A range in tenths then
// has as many steps as the same range in units (0 to 1 by 0.1 is 10 steps,
// as 0 to 10 by 1 is; the quotient in double precision, 9.99999985, would
// lose the far end), so every scale, meter and grid that shows no value
// texts looks the same in either, and a layout picks the same font.

#include <gtest/gtest.h>

#include <functional>

#include "render/ColourFixtures.h"
#include "render/RendererA.h"

namespace rendertest {
namespace {

class ScaleStepCount : public ColourFixture {
 protected:
  void SetUp() override {
    ColourFixture::SetUp();
    Reset(320, 240);
    termC::TermSetLinePattern(0);  // renderer C's lines start without a pattern
    project_.width = 320;
    project_.height = 240;
  }
  FakeRenderSource project_;
};

// A range of `steps` steps of `step` from 0: the step in tenths (or
// fifths) and, scaled up, in units.
struct Range {
  float max, step;     // in tenths
  float unitMax, unit;  // the same in units
};
// In double precision the first four fall just short of a whole count,
// the others just beyond it.
const Range kRanges[] = {{1.0f, 0.1f, 10, 1},  {0.7f, 0.1f, 7, 1},  {2.0f, 0.2f, 10, 1}, {1.5f, 0.1f, 15, 1},
                         {0.3f, 0.1f, 3, 1},   {0.6f, 0.1f, 6, 1},  {1.2f, 0.1f, 12, 1}, {2.4f, 0.1f, 24, 1}};

// A drawing of a range that shows no value texts.
struct Picture {
  const char* name;
  std::function<void(float max, float step)> draw;
};

TEST_F(ScaleStepCount, PicturesOfTenthsAreThoseOfUnits) {
  const Picture pictures[] = {
      {"A scale ticks", [](float max, float step) { termA::TermDrawScale(10, 60, 210, 60, 0, max, step, 0, 2, 0, 0, 1); }},
      {"A vertical scale ticks",
       [](float max, float step) { termA::TermDrawScale(50, 10, 50, 150, 0, max, step, 0, 0, 0, 0, 1); }},
      {"A meter ticks",
       [](float max, float step) { termA::TermDrawMeter(150, 120, 90, 60, 210, 130, 60, 180, 0, max, 0, step, 0, 0, 0, 1); }},
      {"B scale ticks",
       [](float max, float step) { termB::TermDrawScale(10, 60, 210, 60, 0, max, step, 0, 2, 0, 0, 1, 9); }},
      {"B meter ticks",
       [](float max, float step) { termB::TermDrawMeterScale(150, 120, 60, 540, 0, max, 0, step, 0, 9, 1, 0, 1); }},
      {"B diagram grid",
       [](float max, float step) {
         termB::TermDrawDiagramGrid(10, 10, 210, 150, max, 0, max, 0, step, step, step, step, 9);
       }},
      {"B trend value lines",
       [](float max, float step) { termB::TermDrawTrendGrid(10, 10, 210, 150, max, 0, 0, 0, step, step, 0, 9); }},
      {"C float scale ticks",
       [](float max, float step) { termC::TermDrawScaleFloat(10, 60, 210, 60, 0, max, step, 0, 2, 0, 0, 0); }},
      {"C meter ticks",
       [](float max, float step) { termC::TermDrawMeter(150, 120, 90, 60, 210, 130, 60, 180, 0, max, 0, step, 0, 0, 0); }},
      {"C VU ticks",
       [](float max, float step) {
         termC::TermDrawVUMeter(60, 20, 260, 140, 90, 30, 230, 120, 0, 0, max, step, 100 * step, 0, 0, 0);
       }},
  };
  for (const Picture& picture : pictures)
    for (const Range& range : kRanges) {
      const auto tenths = Drawn([&] { picture.draw(range.max, range.step); });
      const auto units = Drawn([&] { picture.draw(range.unitMax, range.unit); });
      EXPECT_FALSE(units.empty()) << picture.name;
      EXPECT_EQ(tenths, units) << picture.name << ", 0 to " << range.max << " by " << range.step;
    }
}

TEST_F(ScaleStepCount, TenthsLabelTheFarEnd) {
  // 0 to 1 by 0.1 over 100 pixels: label ticks (the third pixel from the
  // line) every 10 pixels up to the far end, whose label is "1".
  const std::vector<int> everyTen{0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100};
  auto labelTicks = [&](int row) {
    std::vector<int> on;
    for (int x = 0; x <= 100; ++x)
      if (At(x, row)) on.push_back(x);
    return on;
  };
  EXPECT_EQ(termA::TermDrawScale(0, 60, 100, 60, 0, 1, 0, 0.1f, 2, 0, 0, 1), 3);
  EXPECT_EQ(labelTicks(57), everyTen) << "A";
  ClearCanvas();
  EXPECT_EQ(termB::TermDrawScale(0, 60, 100, 60, 0, 1, 0, 0.1f, 2, 0, 0, 1, 9), 3);
  EXPECT_EQ(labelTicks(57), everyTen) << "B";
  ClearCanvas();
  EXPECT_EQ(termC::TermDrawScaleFloat(0, 60, 100, 60, 0, 1, 0, 0.1f, 2, 0, 0, 0), 3);
  EXPECT_EQ(labelTicks(57), everyTen) << "C";
  // The far end's label is the text "1" centred on x 100.
  const auto one = Drawn([] { termA::TermDrawStringCentred(100, 60 - 4 - 5, "1", 1); });
  const auto scale = Drawn([] { termA::TermDrawScale(0, 60, 100, 60, 0, 1, 0, 0.1f, 2, 0, 0, 1); });
  for (const auto& [p, c] : one) EXPECT_TRUE(scale.count(p)) << p.first << "," << p.second;
}

TEST_F(ScaleStepCount, LayoutsFitTenthsAsUnits) {
  // The font a layout keeps depends on the rows per label step: the same
  // for tenths as for units at every height.
  using Layout = std::function<int(int height, float max, float step)>;
  // Renderers A and B lay out bar graphs and diagrams with the same
  // arguments; a vertical bar graph, a diagram with values up the side.
  auto barGraph = [](auto layout) -> Layout {
    return [layout](int height, float max, float step) {
      int l, t, r, b, font = -1;
      layout(0, 0, 60, height, 1, 1, 0, max, step, 0, 0, l, t, r, b, font);
      return font;
    };
  };
  auto diagram = [](auto layout) -> Layout {
    return [layout](int height, float max, float step) {
      int t, l, b, r, font = -1;
      layout(0, max, step, 0, 100, 0, 0, 0, height, 200, t, l, b, r, 1, font);
      return font;
    };
  };
  const std::pair<const char*, Layout> layouts[] = {
      {"A bar graph", barGraph(&termA::TermBarGraphLayout)},
      {"B bar graph", barGraph(&termB::TermBarGraphLayout)},
      {"A diagram", diagram(&termA::TermDiagramLayout)},
      {"B diagram", diagram(&termB::TermDiagramLayout)},
      {"A trend",
       [](int height, float max, float step) {
         int t, l, b, r, font = -1;
         termA::TermTrendLayout(0, max, 1, 0, 0, height, 200, t, l, b, r, 1, 1, step, font);
         return font;
       }},
      {"B trend",
       [](int height, float max, float step) {
         int t, l, b, r, font = -1;
         termB::TermTrendLayout(0, max, 1, 0, 0, height, 200, t, l, b, r, 1, 1, step, font, 0);
         return font;
       }},
  };
  for (const auto& [name, layout] : layouts)
    for (const Range& range : kRanges)
      for (int height = 20; height <= 240; ++height)
        EXPECT_EQ(layout(height, range.max, range.step), layout(height, range.unitMax, range.unit))
            << name << ", 0 to " << range.max << " by " << range.step << ", height " << height;
}

}  // namespace
}  // namespace rendertest
