// The smallest diagram of renderers A and B: at its minimum each renderer's
// own layout leaves a pixel for every division of both scales beside the
// label margins, and a pixel less in width no longer does.

#include <gtest/gtest.h>

#include "render/GaugeGeometry.h"
#include "render/RendererA.h"
#include "render/RendererB.h"

namespace {

struct Renderer {
  const char* name;
  DiagramLayoutFn layout;
  void (*minimum)(float, float, float, float, float, float, float, float, int, int&, int&);
};

const Renderer kRenderers[] = {
    {"A", &termA::TermDiagramLayout, &termA::TermDiagramMinimumSize},
    {"B", &termB::TermDiagramLayout, &termB::TermDiagramMinimumSize},
};

struct Case {
  float yMin, yMax, yDiv, yTic, xMin, xMax, xDiv, xTic;
  int framed;
  int xDivisions, yDivisions;  // of the finer step, at least 1
};

const Case kCases[] = {
    {0, 100, 20, 10, 0, 100, 20, 10, 0, 10, 10},   // the new diagram's scales
    {0, 100, 20, 10, 0, 100, 20, 10, 1, 10, 10},   // framed
    {-50, 50, 25, 0, 0, 1000, 0, 5, 0, 200, 4},    // ticks only, labels only
    {0, 10, 0, 0, 0, 10, 0, 0, 1, 1, 1},           // no steps: a one-pixel plot
    {0, 100, 20, 1e-30f, 0, 100, 20, 0, 0, 5, 5},  // a tick count past any screen draws no ticks
};

TEST(DiagramMinimum, LeavesAPixelForEachDivision) {
  for (const Renderer& r : kRenderers) {
    for (const Case& c : kCases) {
      int width = 0, height = 0;
      r.minimum(c.yMin, c.yMax, c.yDiv, c.yTic, c.xMin, c.xMax, c.xDiv, c.xTic, c.framed, width, height);
      auto plot = [&](int w, int h, int& across, int& down) {
        int top = 0, left = 0, bottom = 0, right = 0, font = 0;
        r.layout(c.yMin, c.yMax, c.yDiv, c.xMin, c.xMax, c.xDiv, 0, 0, h - 1, w - 1, top, left, bottom, right,
                 c.framed, font);
        across = right - left, down = bottom - top;
      };
      int across = 0, down = 0;
      plot(width, height, across, down);
      EXPECT_EQ(across, c.xDivisions) << r.name << " " << c.xMax;
      EXPECT_EQ(down, c.yDivisions) << r.name << " " << c.yMax;
      plot(width - 1, height, across, down);
      EXPECT_LT(across, c.xDivisions) << r.name << " " << c.xMax;
    }
  }
}

TEST(DiagramMinimum, MarginsOfTheSmallestLabelFont) {
  // 5 x 5 cells: three-character Y labels and a character's margin on the
  // left, half an X label on the right, half a row above and a row with 5
  // pixels below; a frame takes 5 pixels on each side.
  for (const Renderer& r : kRenderers) {
    for (int framed : {0, 1}) {
      int width = 0, height = 0;
      r.minimum(0, 100, 20, 10, 0, 100, 20, 10, framed, width, height);
      EXPECT_EQ(width, 1 + 4 * 5 + 5 * 3 / 2 + 10 + 10 * framed) << r.name;
      EXPECT_EQ(height, 1 + 5 / 2 + 5 + 5 + 10 + 10 * framed) << r.name;
    }
  }
}

}  // namespace
