// Drawing that reaches past the canvas: the walks skip what lies outside
// instead of stepping through it, and every pixel that lands on the canvas
// is the one the whole walk gives. The line stepper is compared with the
// plain step-by-step walk; the renderers' lines, fills, frames and scales
// drawn partly off a small canvas are compared with the same drawing
// shifted onto a canvas large enough to hold all of it.

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <functional>
#include <random>
#include <tuple>
#include <vector>

#include "render/PixelBackEnd.h"
#include "render/RasterWalks.h"
#include "render/RendererA.h"
#include "render/RendererB.h"
#include "render/RendererC.h"
#include "render/TerminalCanvas.h"
#include "tests/render/RenderFixtures.h"

namespace {

using Step = std::tuple<int64_t, int, int>;

// The stepper as it walks every point, one after the other.
std::vector<Step> EveryStep(int x1, int y1, int x2, int y2) {
  std::vector<Step> steps;
  const int dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
  const int sx = x2 > x1 ? 1 : (x2 < x1 ? -1 : 0), sy = y2 > y1 ? 1 : (y2 < y1 ? -1 : 0);
  const bool xMajor = dx >= dy;
  const int major = xMajor ? dx : dy, minor = xMajor ? dy : dx;
  int x = x1, y = y1, err = 0;
  for (int i = 0; i <= major; ++i) {
    err += minor;
    if (err > major) {
      err -= major;
      (xMajor ? y : x) += xMajor ? sy : sx;
    }
    steps.emplace_back(i, x, y);
    (xMajor ? x : y) += xMajor ? sx : sy;
  }
  return steps;
}

std::vector<Step> ClippedSteps(int x1, int y1, int x2, int y2, WalkBounds bounds) {
  std::vector<Step> steps;
  StepLine(x1, y1, x2, y2, bounds, [&](int64_t i, int x, int y, bool) { steps.emplace_back(i, x, y); });
  return steps;
}

TEST(ClippedLineWalk, VisitsTheStepsOfTheWholeWalkThatLieOnTheCanvasAlongItsMajorAxis) {
  const WalkBounds bounds = CanvasWalkBounds(240, 128);
  struct Line {
    int x1, y1, x2, y2;
  };
  std::vector<Line> lines = {
      {0, 0, 0, 0},        {-5, 3, -5, 3},       {-50, -50, 300, 200}, {300, 200, -50, -50},
      {239, 0, -1000, 127}, {-1000, 60, 1200, 61}, {120, -900, 121, 900}, {10, 500, 200, -400},
      {-1, -1, 240, 128},  {240, 128, 500, 500},  {-300, 10, -1, 100},   {100, -700, 100, 700},
  };
  std::mt19937 random(7);
  std::uniform_int_distribution<int> coordinate(-1500, 1500);
  for (int k = 0; k < 400; ++k)
    lines.push_back({coordinate(random), coordinate(random), coordinate(random), coordinate(random)});
  for (const Line& l : lines) {
    const std::vector<Step> all = EveryStep(l.x1, l.y1, l.x2, l.y2);
    const bool xMajor = std::abs(l.x2 - l.x1) >= std::abs(l.y2 - l.y1);
    std::vector<Step> onCanvas;
    for (const Step& s : all) {
      const int along = xMajor ? std::get<1>(s) : std::get<2>(s);
      if (along >= 0 && along < (xMajor ? 240 : 128)) onCanvas.push_back(s);
    }
    EXPECT_EQ(ClippedSteps(l.x1, l.y1, l.x2, l.y2, bounds), onCanvas) << l.x1 << "," << l.y1 << " " << l.x2 << "," << l.y2;
    EXPECT_EQ(ClippedSteps(l.x1, l.y1, l.x2, l.y2, kUnboundedWalk), all);
  }
}

TEST(ClippedLineWalk, LinesAcrossTheWholeCoordinateRangeKeepTheirSlope) {
  // Ends far outside 32-bit differences: the steps on the canvas are those
  // of the line's slope through it.
  const WalkBounds bounds = CanvasWalkBounds(64, 64);
  auto diagonal = ClippedSteps(INT_MIN + 1, INT_MIN + 1, INT_MAX, INT_MAX, bounds);
  ASSERT_EQ(diagonal.size(), 64u);
  for (int k = 0; k < 64; ++k) {
    EXPECT_EQ(std::get<1>(diagonal[k]), k);
    EXPECT_EQ(std::get<2>(diagonal[k]), k);
  }
  // Two rows down for every column: y-major, so the rows are walked.
  auto steep = ClippedSteps(-(1 << 29), -(1 << 30), 1 << 29, 1 << 30, bounds);
  ASSERT_EQ(steep.size(), 64u);
  for (int k = 0; k < 64; ++k) {
    EXPECT_EQ(std::get<2>(steep[k]), k);
    EXPECT_EQ(std::get<1>(steep[k]), k / 2);
  }
  // Steep and off to the right: the rows on the canvas are walked, halfway
  // down, where the line has moved 2 of its 5 columns.
  auto offRight = ClippedSteps(INT_MAX, INT_MIN, INT_MAX - 5, INT_MAX, bounds);
  ASSERT_EQ(offRight.size(), 64u);
  for (const Step& s : offRight) EXPECT_EQ(std::get<1>(s), INT_MAX - 2);
  EXPECT_TRUE(ClippedSteps(100, -5, 6000, 60, bounds).empty());
}

// A drawing, given the offset of the canvas origin.
using Drawing = std::function<void(int dx, int dy)>;

// The colour fill as rows of runs, every row walked.
void EveryRowFill(CTerminalCanvas& canvas, int x1, int y1, int x2, int y2, int colour) {
  for (int y = y1; y <= y2; ++y) canvas.DrawHorizontalRun(x1, x2, y, 1, static_cast<uint8_t>(colour));
}

class ClippedDrawing : public rendertest::CanvasFixture {
 protected:
  // The picture of the drawing on a w x h canvas, and on one that holds it
  // whole, seen through a w x h window at the offset (even, so that the
  // screen checkerboards coincide).
  void ExpectSameAsUnclipped(const Drawing& draw, const std::string& what) {
    constexpr int kOffset = 1024, kLarge = 2 * kOffset + 256, w = 240, h = 128;
    Reset(kLarge, kLarge);
    canvas->FillRect(0, kLarge - 1, 0, kLarge - 1, 5, 0);
    draw(kOffset, kOffset);
    std::vector<int> whole;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) whole.push_back(At(x + kOffset, y + kOffset));
    Reset(w, h);
    canvas->FillRect(0, w - 1, 0, h - 1, 5, 0);
    draw(0, 0);
    std::vector<int> clipped;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) clipped.push_back(At(x, y));
    EXPECT_EQ(clipped, whole) << what;
  }
  // The same on one w x h canvas, drawn by the renderer and by the walk of
  // every row or column (runs are drawn only when wholly on the canvas, so
  // a larger canvas would show more of them).
  void ExpectSameAsEveryStep(const std::function<void()>& draw, const std::function<void()>& everyStep,
                             const std::string& what) {
    Reset(240, 128);
    draw();
    const QImage drawn = canvas->GetImage();
    Reset(240, 128);
    everyStep();
    EXPECT_EQ(drawn, canvas->GetImage()) << what;
  }
};

TEST_F(ClippedDrawing, LinesFillsFramesAndScalesOffTheCanvasKeepEveryPixelOnIt) {
  std::mt19937 random(11);
  std::uniform_int_distribution<int> x(-900, 1100), y(-900, 1000), width(1, 5), pattern(0, 1), colour(1, 15);
  for (int k = 0; k < 60; ++k) {
    const int x1 = x(random), y1 = y(random), x2 = x(random), y2 = y(random);
    const int w = width(random), p = pattern(random), c = colour(random);
    const int radius = 1 + std::abs(x2 - x1) / 2;
    const float aspect = 0.4f + static_cast<float>(k % 7) * 0.2f;
    const std::string at = std::to_string(x1) + "," + std::to_string(y1) + " " + std::to_string(x2) + "," +
                           std::to_string(y2) + " width " + std::to_string(w) + " pattern " + std::to_string(p);
    const struct {
      const char* name;
      Drawing draw;
    } cases[] = {
        {"A line", [&](int dx, int dy) {
           termA::LineWidth = static_cast<uint8_t>(w);
           termA::TermDrawLine(x1 + dx, y1 + dy, x2 + dx, y2 + dy, p);
         }},
        {"A horizontal and vertical lines", [&](int dx, int dy) {
           termA::LineWidth = static_cast<uint8_t>(w);
           termA::TermDrawLine(x1 + dx, y1 + dy, x2 + dx, y1 + dy, p);
           termA::TermDrawLine(x1 + dx, y1 + dy, x1 + dx, y2 + dy, p);
         }},
        {"A fill", [&](int dx, int dy) { termA::TermFillRectPattern(x1 + dx, y1 + dy, x2 + dx, y2 + dy, p); }},
        {"A rectangle", [&](int dx, int dy) {
           termA::LineWidth = static_cast<uint8_t>(w);
           termA::TermDrawRectangle(x1 + dx, y1 + dy, x2 + dx, y2 + dy, p);
         }},
        {"A scale", [&](int dx, int dy) {
           termA::TermDrawScale(x1 + dx, y1 + dy, x1 + 600 + dx, y1 + 500 + dy, 0, 100, 1, 5, k % 5, p, 0, 0);
         }},
        {"B line", [&](int dx, int dy) {
           termB::LineWidth = static_cast<uint8_t>(w);
           termB::TermDrawLine(x1 + dx, y1 + dy, x2 + dx, y2 + dy, c);
         }},
        {"A ellipse", [&](int dx, int dy) {
           termA::LineWidth = static_cast<uint8_t>(w);
           termA::TermDrawEllipse(x1 + dx, y1 + dy, radius, aspect, p);
         }},
        {"A filled ellipse", [&](int dx, int dy) {
           termA::LineWidth = static_cast<uint8_t>(w);
           termA::TermFillEllipse(x1 + dx, y1 + dy, radius, aspect, p);
         }},
        {"B ellipse", [&](int dx, int dy) {
           termB::LineWidth = static_cast<uint8_t>(w);
           termB::TermDrawEllipse(x1 + dx, y1 + dy, radius, c, aspect);
         }},
        {"C ellipse", [&](int dx, int dy) {
           termC::LineWidthC = static_cast<uint8_t>(w);
           termC::TermDrawEllipse(x1 + dx, y1 + dy, radius, aspect);
           termC::TermFillEllipse(x2 + dx, y2 + dy, radius / 2, aspect);
           termC::LineWidthC = 1;
         }},
        {"C fill", [&](int dx, int dy) {
           termC::TermSetLinePattern(p);
           termC::TermFillRectPattern(x1 + dx, y1 + dy, x2 + dx, y2 + dy);
           termC::TermSetLinePattern(0);
         }},
        {"clear", [&](int dx, int dy) { TermClearRect(x1 + dx, y1 + dy, x2 + dx, y2 + dy); }},
    };
    for (const auto& c : cases) ExpectSameAsUnclipped(c.draw, std::string(c.name) + " " + at);
    ExpectSameAsEveryStep([&] { TermFillRect(x1, y1, x2, y2, c); },
                          [&] { EveryRowFill(*canvas, x1, y1, x2, y2, c); }, "B fill " + at);
    // Rows on the canvas with the ends on it too.
    const int left = (x1 % 240 + 240) % 240, right = (x2 % 240 + 240) % 240;
    ExpectSameAsEveryStep([&] { TermFillRect(left, y1, right, y2, c); },
                          [&] { EveryRowFill(*canvas, left, y1, right, y2, c); }, "B fill on the canvas " + at);
  }
  termA::LineWidth = 1;
  termB::LineWidth = 1;
}

TEST_F(ClippedDrawing, ShapesAcrossTheWholeCoordinateRangeDrawWhatCrossesTheCanvas) {
  // The draws end; what lands on the canvas is the part of the shape there.
  Reset(16, 8);
  termA::TermDrawLine(INT_MIN, 3, INT_MAX, 3, 0);
  termA::TermFillRectPattern(5, INT_MIN, 6, INT_MAX, 0);
  TermClearRect(6, INT_MIN, INT_MAX, INT_MAX);
  EXPECT_EQ(Art(0, 0, 15, 7), (std::vector<std::string>{
                                   ".....#..........",
                                   ".....#..........",
                                   ".....#..........",
                                   "######..........",
                                   ".....#..........",
                                   ".....#..........",
                                   ".....#..........",
                                   ".....#..........",
                               }));
  // Ellipses far off the canvas, and one whose edge just reaches it.
  ClearCanvas();
  termA::TermDrawEllipse(INT_MAX / 2, 4, 1 << 29, 1.0f, 0);
  termA::TermFillEllipse(4, INT_MIN / 2, 1 << 29, 0.5f, 0);
  termB::TermFillEllipse(-(1 << 30), -(1 << 30), 1 << 29, 1, 1.0f);
  termA::TermDrawEllipse(-300, 3, 300, 1.0f, 0);
  // Radius 300: the rightmost column spans 3 +- 17 rows.
  EXPECT_EQ(SetPixels(), (std::set<rendertest::Pixel>{{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}, {0, 6}, {0, 7}}));
  // A circle of radius 2^19 whose top crosses the canvas, and an ellipse
  // 2 rows high and 2 * 10^9 columns wide: flat where they cross it.
  ClearCanvas();
  termA::TermDrawEllipse(8, 4 + (1 << 19), 1 << 19, 1.0f, 0);
  termA::TermDrawEllipse(8, 1, 1, 1e-9f, 0);
  termB::TermDrawEllipse(8, 6, 1, 1, 1e-9f);
  EXPECT_EQ(Art(0, 0, 15, 7), (std::vector<std::string>{
                                   "################",
                                   "................",
                                   "################",
                                   "................",
                                   "################",
                                   "################",
                                   "................",
                                   "################",
                               }));
  ClearCanvas();
  termB::TermDrawLine(INT_MIN + 1, INT_MIN + 1, INT_MAX, INT_MAX, 1);
  // Runs are drawn only when wholly on the canvas.
  TermFillRect(0, 6, 15, INT_MAX, 1);
  TermFillRect(INT_MIN, 0, INT_MAX, 7, 1);
  termB::TermDrawBevelBox(INT_MIN, INT_MIN, INT_MAX, INT_MAX, 7, 0, 1, 1);
  EXPECT_EQ(Art(0, 0, 15, 7), (std::vector<std::string>{
                                   "#...............",
                                   ".#..............",
                                   "..#.............",
                                   "...#............",
                                   "....#...........",
                                   ".....#..........",
                                   "################",
                                   "################",
                               }));
}

}  // namespace
