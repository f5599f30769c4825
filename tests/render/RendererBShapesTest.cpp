// Renderer B: line width, sine, lines, bevels, frames, ellipses and arcs in
// colour, with pictures checked by hand against the steps of each routine.

#include <gtest/gtest.h>

#include <sstream>

#include "render/ColourFixtures.h"
#include "render/Sine.h"

namespace rendertest {
namespace {

using namespace termB;
using Rows = std::vector<std::string>;

// The tests set the global LineWidth, draw into the fixture's canvas and compare the result with
// pixel sets, character pictures or grids of colour numbers. The simple shapes are checked against
// literal pictures, and the arcs then against the ellipse and against renderers A and C. LineWidth
// stays in force between calls, so a test that changes it affects the draws that follow in the
// same test.
class RendererB : public ColourFixture {};

// Both corners are included: RectPixels(10, 9, 20, 11) holds 11 * 3 = 33 pixels. The corners must
// be in ascending order, otherwise the set is empty.
std::set<Pixel> RectPixels(int x1, int y1, int x2, int y2) {
  std::set<Pixel> on;
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) on.insert({x, y});
  return on;
}

// An odd width lies evenly about the line, so width 3 at y = 10 covers rows 9 to 11. An even width
// puts its extra pixel above or to the left: width 2 covers rows 9 and 10, or columns 9 and 10.
// Width 0 draws nothing.
TEST_F(RendererB, LinesOfEveryWidth) {
  struct Case {
    int width, x1, y1, x2, y2;
    std::set<Pixel> expected;
  };
  const Case cases[] = {
      {3, 10, 10, 20, 10, RectPixels(10, 9, 20, 11)},
      {2, 10, 10, 20, 10, RectPixels(10, 9, 20, 10)},
      {1, 10, 10, 20, 10, RectPixels(10, 10, 20, 10)},
      {2, 10, 20, 10, 10, RectPixels(9, 10, 10, 20)},
      {1, 0, 0, 4, 2, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}}},
      {2, 0, 0, 4, 2, {{0, -1}, {0, 0}, {1, -1}, {1, 0}, {2, 0}, {2, 1}, {3, 0}, {3, 1}, {4, 1}, {4, 2}}},
      {1, 5, 5, 5, 5, {{5, 5}}},
      {1, 5, 5, 6, 5, {{5, 5}, {6, 5}}},
      {0, 0, 0, 30, 30, {}},
  };
  for (const Case& c : cases) {
    LineWidth = static_cast<uint8_t>(c.width);
    // Drawn away from the canvas edge so that offsets below 0 are seen.
    std::set<Pixel> shifted, got;
    // The expected sets reach y = -1, so both they and the line move by 2 to keep these pixels on
    // the canvas.
    for (auto [x, y] : c.expected) shifted.insert({x + 2, y + 2});
    for (auto [p, colour] : Drawn([&] { TermDrawLine(c.x1 + 2, c.y1 + 2, c.x2 + 2, c.y2 + 2, 9); })) got.insert(p);
    EXPECT_EQ(got, shifted) << c.width << " " << c.x2 << "," << c.y2;
  }
}

TEST_F(RendererB, RectanglesOfWidthOneAndThree) {
  TermDrawRectangle(1, 1, 5, 4, 3);
  EXPECT_EQ(Art(0, 0, 6, 5), (Rows{".......", ".#####.", ".#...#.", ".#...#.", ".#####.", "......."}));
  ClearCanvas();
  // The outline is centred on the edge: with the left edge at x = 3 it covers 2 to 4, so 4 is
  // painted and 5 is clear.
  LineWidth = 3;
  TermDrawRectangle(3, 3, 9, 9, 3);
  EXPECT_EQ(Box(), (std::vector<int>{2, 2, 10, 10}));
  EXPECT_EQ(At(6, 6), 0);
  EXPECT_EQ(At(4, 6), 3);
  EXPECT_EQ(At(5, 6), 0);
}

TEST_F(RendererB, SineInItsNamesAndPolarPoints) {
  // The argument counts thirds of a degree, 1080 to a full circle. So 270 is 90 degrees, 810 is
  // 270 degrees, and -270 wraps round to 810.
  EXPECT_EQ(termB::TermSin(810), -32767);
  EXPECT_EQ(termB::TermSin(270), 32767);
  EXPECT_EQ(termB::TermSin(1080), 0);
  EXPECT_EQ(termB::TermSin(-270), termB::TermSin(810));
  EXPECT_EQ(termB::TermCosScaled(100, 0), 100);
  // 135 thirds are 45 degrees, and 100 * sin gives 70.7, cut down to 70.
  EXPECT_EQ(termB::TermSinScaled(100, 135), 70);
  EXPECT_EQ(termB::TermCosDegrees(180), -32767);
  int x = 0, y = 0;
  // At 270 degrees the sine is negative and y grows downwards, so the point lies 10 above the
  // centre, at (20, 10). The call also draws the line from centre to point in colour 5.
  TermPolarPoint(20, 20, 10, 810, x, y, 1, 5);
  EXPECT_EQ(std::make_pair(x, y), std::make_pair(20, 10));
  EXPECT_EQ(InColour(5), RectPixels(20, 10, 20, 20));
}

TEST_F(RendererB, ShadesFollowTheSixteenColourOrder) {
  // Each case is colour, light shade, dark shade. A colour below 8 lightens by adding 8 and
  // darkens to 0, except 7, which darkens to 8. A colour above 8 lightens to 15 and darkens by
  // subtracting 8; 8 itself gives 7 and 0.
  const int cases[][3] = {{7, 15, 8}, {8, 7, 0}, {12, 15, 4}, {3, 11, 0}, {0, 8, 0}, {15, 15, 7}, {9, 15, 1}};
  for (const auto& c : cases) {
    // Neither start value is a valid expected shade, so an output that is not written fails the
    // comparison.
    int light = -1, dark = -1;
    TermShadeColours(c[0], light, dark);
    EXPECT_EQ(std::make_pair(light, dark), std::make_pair(c[1], c[2])) << c[0];
  }
}

TEST_F(RendererB, BevelBoxesOwnTheirCorners) {
  // The top row is light up to its right end and the bottom row dark from its left end, so the two
  // rows decide the corners where light and dark meet.
  TermDrawBevelBox(0, 0, 5, 4, 7, 1, 1, 1);
  EXPECT_EQ(Colours(0, 0, 5, 4), (Rows{"15 15 15 15 15 15", "15 7 7 7 7 8", "15 7 7 7 7 8", "15 7 7 7 7 8",
                                       "8 8 8 8 8 8"}));
  // Corners given the other way round, sunken: the shades change places.
  ClearCanvas();
  TermDrawBevelBox(5, 4, 0, 0, 7, 1, 1, 0);
  EXPECT_EQ(Colours(0, 0, 5, 4), (Rows{"8 8 8 8 8 8", "8 7 7 7 7 15", "8 7 7 7 7 15", "8 7 7 7 7 15",
                                       "15 15 15 15 15 15"}));
  ClearCanvas();
  LineWidth = 4;
  // Without a bevel this is a plain fill that must stay inside its corners even at line width 4,
  // and LineWidth must be the same afterwards.
  TermDrawBevelBox(2, 2, 6, 5, 12, 1, 0, 1);
  EXPECT_EQ(InColour(12), RectPixels(2, 2, 6, 5));
  EXPECT_EQ(Painted().size(), RectPixels(2, 2, 6, 5).size());
  EXPECT_EQ(LineWidth, 4);
}

TEST_F(RendererB, ObjectFramesOfBothKinds) {
  const Rows kind1{"15 15 15 15 15 15 15 15 15", "15 15 15 15 15 15 15 15 8", "15 15 7 7 7 7 7 8 8",
                   "15 15 7 8 8 8 7 8 8",        "15 15 7 8 7 15 7 8 8",      "15 15 7 15 15 15 7 8 8",
                   "15 15 7 7 7 7 7 8 8",        "15 8 8 8 8 8 8 8 8",        "8 8 8 8 8 8 8 8 8"};
  // From outside in: a raised bevel two pixels thick, one ring in the frame's own colour, then a
  // sunken bevel of one pixel around the centre.
  TermDrawObjectFrame(0, 0, 8, 8, 7, 1);
  EXPECT_EQ(Colours(0, 0, 8, 8), kind1);
  // Kind 2 is the same picture with the two shades exchanged.
  Rows kind2 = kind1;
  // Each cell is matched as a whole word and replaced once, so a 15 that became 8 is not turned
  // back.
  for (std::string& row : kind2) {
    std::string out, cell;
    std::istringstream in(row);
    while (in >> cell) out += (out.empty() ? "" : " ") + (cell == "15" ? std::string("8") : cell == "8" ? "15" : cell);
    row = out;
  }
  ClearCanvas();
  TermDrawObjectFrame(0, 0, 8, 8, 7, 2);
  EXPECT_EQ(Colours(0, 0, 8, 8), kind2);
}

TEST_F(RendererB, ArcsSetTheSamePixelsOnAllThreeRenderers) {
  struct Case {
    int cx, cy, r, start, end;
    float aspect;
    int width;
  };
  // The angles are degrees. The second case runs from 300 through 0 to 30, and the last is a 10
  // degree piece with a thick line.
  const Case cases[] = {{30, 30, 12, 30, 300, 1.0f, 1}, {30, 30, 20, 300, 30, 0.7f, 1}, {30, 30, 9, 0, 360, 1.0f, 2},
                        {30, 30, 15, 100, 110, 1.3f, 3}};
  for (const Case& c : cases) {
    // The renderers keep separate line widths, so all three are set before the same arc is drawn.
    termA::LineWidth = LineWidth = termC::LineWidthC = static_cast<uint8_t>(c.width);
    termC::TermSetLinePattern(0);
    int answerA = 0, answerB = 0;
    const auto a = Drawn([&] { answerA = termA::TermDrawArc(c.cx, c.cy, c.r, c.start, c.end, c.aspect, 0); });
    const auto b = Drawn([&] { answerB = TermDrawArc(c.cx, c.cy, c.r, c.start, c.end, 1, c.aspect); });
    const auto cc = Drawn([&] { termC::TermDrawArc(c.cx, c.cy, c.r, c.start, c.end, c.aspect); });
    // Without this check three empty drawings would count as equal.
    EXPECT_FALSE(a.empty());
    EXPECT_EQ(a, b) << c.start << "-" << c.end;
    EXPECT_EQ(a, cc) << c.start << "-" << c.end;
    EXPECT_EQ(answerA, answerB);
  }
}

TEST_F(RendererB, EllipsesAndTheWholeArc) {
  const auto ellipse = Drawn([] { TermDrawEllipse(3, 3, 3, 1, 1.0f); });
  EXPECT_EQ(Drawn([] { TermDrawArc(3, 3, 3, 0, 360, 1, 1.0f); }), ellipse);
  TermDrawEllipse(3, 3, 3, 1, 1.0f);
  EXPECT_EQ(Art(0, 0, 6, 6), (Rows{"..###..", ".#...#.", "#.....#", "#.....#", "#.....#", ".#...#.", "..###.."}));
  ClearCanvas();
  TermFillEllipse(3, 3, 3, 2, 1.0f);
  EXPECT_EQ(Art(0, 0, 6, 6), (Rows{"..###..", ".#####.", "#######", "#######", "#######", ".#####.", "..###.."}));
  // The arc answers the largest row it set.
  ClearCanvas();
  // 90 degrees points down, so the lowest row is 6 + 5 = 11. With line width 0 no row is set and
  // the answer is 0.
  EXPECT_EQ(TermDrawArc(6, 6, 5, 0, 90, 1, 1.0f), 11);
  LineWidth = 0;
  EXPECT_EQ(TermDrawArc(6, 6, 5, 0, 360, 1, 1.0f), 0);
}

TEST_F(RendererB, ShadedArcLightAboveLeftDarkBelowRight) {
  const int answer = TermDrawShadedArc(20, 20, 10, 0, 360, 7, 1.0f, 1);
  // The lowest row again, 20 + 10.
  EXPECT_EQ(answer, 30);
  std::set<Pixel> all;
  for (auto [p, c] : Painted()) all.insert(p);
  EXPECT_EQ(all, SetPixels());
  ClearCanvas();
  TermDrawEllipse(20, 20, 10, 1, 1.0f);
  // Shading may change colours but not the outline, so the plain ellipse has to set the same
  // pixels.
  EXPECT_EQ(SetPixels(), all);
  ClearCanvas();
  TermDrawShadedArc(20, 20, 10, 0, 360, 7, 1.0f, 1);
  EXPECT_EQ(At(20, 10), 15);  // up: 270 degrees
  EXPECT_EQ(At(10, 20), 15);  // left: 180
  EXPECT_EQ(At(20, 30), 8);   // down: 90
  EXPECT_EQ(At(30, 20), 8);   // right: 0
  ClearCanvas();
  // The last argument 0 exchanges the light and dark sides.
  TermDrawShadedArc(20, 20, 10, 0, 360, 7, 1.0f, 0);
  EXPECT_EQ(At(20, 10), 8);
  EXPECT_EQ(At(30, 20), 15);
}

TEST_F(RendererB, ColourNoneDrawsNothingAnywhere) {
  const std::function<void()> draws[] = {
      [] { TermDrawLine(0, 0, 30, 10, kNoColour); },
      [] { TermDrawLine(0, 5, 30, 5, kNoColour); },
      [] { TermDrawRectangle(1, 1, 20, 20, kNoColour); },
      [] { TermDrawBevelBox(1, 1, 20, 20, kNoColour, 1, 2, 1); },
      [] { TermDrawObjectFrame(1, 1, 20, 20, kNoColour, 2); },
      [] { TermDrawEllipse(20, 20, 8, kNoColour, 1.0f); },
      [] { TermFillEllipse(20, 20, 8, kNoColour, 1.0f); },
      [] { TermDrawArc(20, 20, 8, 0, 360, kNoColour, 1.0f); },
      [] { TermDrawShadedArc(20, 20, 8, 0, 360, kNoColour, 1.0f, 1); },
      [] { TermDrawString(2, 2, "AB", 2, kNoColour, kNoColour); },
      [] { TermDrawNeedle(30, 30, 20, 800, kNoColour, 1, 1); },
      [] { TermDrawTouchKey(1, 1, 30, 20, kNoColour, 2); },
  };
  // The canvas is not cleared between the draws, so the first index reported is the one to look
  // at.
  for (size_t i = 0; i < std::size(draws); ++i) {
    LineWidth = 2;
    draws[i]();
    EXPECT_FALSE(canvas->IsChanged()) << i;
  }
}

}  // namespace
}  // namespace rendertest
