// Renderer A: state, line patterns, code pages and the shape primitives,
// with pictures checked by hand against the walks.

#include <gtest/gtest.h>

#include "render/GlyphTables.h"
#include "render/RenderFixtures.h"
#include "render/Sine.h"

namespace rendertest {
namespace {

using namespace termA;
using Rows = std::vector<std::string>;

// Each test sets the renderer's shared state (LineWidth, DrawMode, line pattern or code page),
// draws on a small canvas and reads the pixels back as a set, a bounding box (left, top, right,
// bottom) or rows of text. That state stays in force between the pictures of one test, so a test
// sets it again before a picture that needs another value and clears the canvas in between. The
// expected pictures are exact, so a change in rounding or plotting order that moves a single pixel
// shows up here.
class RendererA : public CanvasFixture {};

std::vector<int> Flags() { return std::vector<int>(PatternFlags, PatternFlags + 8); }

TEST_F(RendererA, LinePatternsAndTheRepeatedOne) {
  const std::vector<int> dashed{1, 0, 1, 0, 1, 0, 1, 0}, shifted{0, 1, 0, 1, 0, 1, 0, 1};
  TermSetLinePattern(1);
  EXPECT_EQ(Flags(), dashed);
  TermSetLinePattern(3);
  EXPECT_EQ(Flags(), dashed);
  // Pattern 3 keeps the flags of the selection before it: dashed after 1, shifted after 2. The
  // getter still answers 3, not the pattern being repeated.
  TermSetLinePattern(2);
  TermSetLinePattern(3);
  EXPECT_EQ(Flags(), shifted);
  EXPECT_EQ(TermGetLinePattern(), 3);
  // A number a file carries beyond the table stays inside it and dashes.
  for (int index : {4, 77, 255, 256, -1}) {
    TermSetLinePattern(index);
    EXPECT_EQ(Flags(), dashed) << index;
    // 256 cut to eight bits would be 0, the solid pattern, so the stored number is checked as well
    // as the flags.
    EXPECT_NE(TermGetLinePattern(), 0) << index;
  }
  TermSetLinePattern(0);
  EXPECT_EQ(Flags(), std::vector<int>(8, 1));
}

TEST_F(RendererA, SizeClassesSineAndPolarPoints) {
  // Each pair of lengths sits on both sides of a class limit: 69/70, 129/130 and 209/210.
  const std::pair<int, int> classes[] = {{69, 0}, {70, 1}, {129, 1}, {130, 2}, {209, 2}, {210, 3}};
  for (auto [length, cls] : classes) EXPECT_EQ(TermSizeClass(length), cls) << length;

  // Angles count thirds of a degree: 270 is 90 degrees and 1080 a full turn. Entry 135 is the
  // table's own value; a rounded sine of 45 degrees would give 23170, so a recomputed table would
  // fail here.
  EXPECT_EQ(TermSineTableEntry(0), 0);
  EXPECT_EQ(TermSineTableEntry(135), 23103);
  EXPECT_EQ(TermSineTableEntry(270), 32767);
  EXPECT_EQ(TermSin(810), -32767);
  EXPECT_EQ(TermSin(270), 32767);
  EXPECT_EQ(TermSin(1080), 0);
  EXPECT_EQ(TermSin(-270), TermSin(810));
  EXPECT_EQ(TermSin(1350), TermSin(270));
  EXPECT_EQ(TermCosScaled(100, 0), 100);
  // 100 * 23103 / 32767 is about 70.5; the answer 70 shows that the fraction is dropped.
  EXPECT_EQ(TermSinScaled(100, 135), 70);
  EXPECT_EQ(TermCosDegrees(90), TermSin(540));

  int x = 0, y = 0;
  // Rows grow downwards, so 270 points down and 810 up. With a last argument of 0 the point is
  // only computed, and may lie off the canvas.
  TermPolarPoint(10, 10, 20, 270, x, y, 0);
  EXPECT_EQ(std::make_pair(x, y), std::make_pair(10, 30));
  TermPolarPoint(10, 10, 20, 810, x, y, 0);
  EXPECT_EQ(std::make_pair(x, y), std::make_pair(10, -10));
  EXPECT_TRUE(SetPixels().empty());
  TermPolarPoint(10, 10, 5, 0, x, y, 1);
  EXPECT_EQ(Box(), (std::vector<int>{10, 10, 15, 10}));
}

TEST_F(RendererA, CodePagesSelectTheUpperGlyphs) {
  EXPECT_EQ(SharedUpperGlyphTables().set8x8, nullptr);
  // Before any selection the upper half draws nothing.
  TermDrawChar(0, 0, 0x8E, 2);
  EXPECT_TRUE(SetPixels().empty());
  // The answer repeats the requested number even though no table was loaded, so it does not tell
  // whether the upper glyphs changed.
  EXPECT_EQ(TermSelectCodePage(1252), 1252);
  EXPECT_EQ(SharedUpperGlyphTables().set8x8, nullptr);
  EXPECT_EQ(TermSelectCodePage(850), 850);
  EXPECT_EQ(SharedUpperGlyphTables().set8x8, GetUpperGlyphs(GlyphSet::Set8x8, 850));
  TermSelectCodePage(1252);  // keeps 850
  EXPECT_EQ(SharedUpperGlyphTables().set8x16, GetUpperGlyphs(GlyphSet::Set8x16, 850));
  TermDrawChar(0, 0, 0x8E, 2);  // Ä
  EXPECT_FALSE(SetPixels().empty());
}

TEST_F(RendererA, HorizontalAndVerticalLines) {
  struct Case {
    int width;
    std::vector<int> box;
  };
  // A level line covers width / 2 rows above its own and (width - 1) / 2 below: width 4 at row 10
  // gives rows 8 to 11.
  for (const Case& c : {Case{1, {10, 10, 20, 10}}, Case{2, {10, 9, 20, 10}}, Case{3, {10, 9, 20, 11}},
                        Case{4, {10, 8, 20, 11}}}) {
    ClearCanvas();
    LineWidth = static_cast<uint8_t>(c.width);
    TermDrawLine(10, 10, 20, 10, 0);
    EXPECT_EQ(Box(), c.box) << c.width;
    EXPECT_EQ(SetPixels().size(), 11u * c.width) << c.width;
  }
  ClearCanvas();
  LineWidth = 3;
  TermDrawLine(30, 5, 30, 1, 0);
  EXPECT_EQ(Box(), (std::vector<int>{29, 1, 31, 5}));

  // Dashed lines take the screen checkerboard, whatever their start.
  ClearCanvas();
  LineWidth = 1;
  TermDrawLine(0, 10, 7, 10, 1);
  TermDrawLine(1, 11, 7, 11, 1);
  EXPECT_EQ(Art(0, 10, 7, 11), (Rows{"#.#.#.#.", ".#.#.#.#"}));
  EXPECT_EQ(TermGetLinePattern(), 0);
}

TEST_F(RendererA, DiagonalLinesStepAlongTheirMajorAxis) {
  TermDrawLine(0, 0, 4, 2, 0);
  // On a tie the line stays in its row: at x = 1 the exact y is 0.5 and the pixel is (1, 0).
  EXPECT_EQ(SetPixels(), (std::set<Pixel>{{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}}));
  ClearCanvas();
  TermDrawLine(0, 0, 3, 3, 0);
  EXPECT_EQ(SetPixels(), (std::set<Pixel>{{0, 0}, {1, 1}, {2, 2}, {3, 3}}));
  ClearCanvas();
  TermDrawLine(2, 0, 0, 5, 0);  // y-major, leftwards
  // This pins the walk itself, not the nearest pixel: at y = 4 the exact x is 0.4, but the column
  // is still 1.
  EXPECT_EQ(Art(0, 0, 2, 5), (Rows{"..#", "..#", ".#.", ".#.", ".#.", "#.."}));
  // Width 2 draws three pixels across, width 4 five.
  for (auto [width, count] : {std::pair{2, 3}, std::pair{4, 5}}) {
    ClearCanvas();
    LineWidth = static_cast<uint8_t>(width);
    TermDrawLine(10, 10, 14, 12, 0);
    // Five steps along x give 15 and 25 pixels. Even widths come out one pixel wider here than on
    // level lines.
    EXPECT_EQ(SetPixels().size(), 5u * count) << width;
  }
  // A dashed diagonal skips every second point.
  ClearCanvas();
  LineWidth = 1;
  // On this diagonal x + y is even at every point, so the screen checkerboard would leave it
  // solid; the dashes have to follow the steps instead.
  TermDrawLine(0, 0, 7, 7, 1);
  EXPECT_EQ(SetPixels(), (std::set<Pixel>{{0, 0}, {2, 2}, {4, 4}, {6, 6}}));
  EXPECT_EQ(TermGetLinePattern(), 0);
}

TEST_F(RendererA, FillsAndRectangles) {
  // Tall rectangles fill by columns, others by rows: the same pixels.
  TermFillRectPattern(0, 0, 1, 19, 1);
  const Rows tall = Art(0, 0, 1, 19);
  ClearCanvas();
  TermFillRectPattern(0, 0, 19, 1, 1);
  const Rows wide = Art(0, 0, 19, 1);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 2; ++x) EXPECT_EQ(tall[y][x], ((x + y) % 2 == 0) ? '#' : '.');
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 20; ++x) EXPECT_EQ(wide[y][x], ((x + y) % 2 == 0) ? '#' : '.');

  ClearCanvas();
  LineWidth = 3;
  TermDrawRectangle(10, 10, 20, 20, 0);
  EXPECT_EQ(Box(), (std::vector<int>{9, 9, 21, 21}));
  // The top edge is full from corner to corner, so the thick sides leave no notch where they meet.
  for (int x = 9; x <= 21; ++x)
    for (int y = 9; y <= 11; ++y) EXPECT_EQ(At(x, y), 1) << x << "," << y;
  EXPECT_EQ(At(15, 15), 0);

  ClearCanvas();
  LineWidth = 1;
  // The inner outline spans columns 2 to 7 and rows 2 to 4. The gap around it stays clear at the
  // top and left but is filled in column 8 and row 5, which makes the shadow.
  TermDrawShadowFrame(0, 0, 9, 6);
  EXPECT_EQ(Art(0, 0, 9, 6), (Rows{"##########", "#.......##", "#.########", "#.#....###", "#.########",
                                   "##########", "##########"}));
}

TEST_F(RendererA, ObjectFramesRestoreTheLineWidth) {
  LineWidth = 4;
  for (int i = 0; i < 3; ++i) canvas->SetPixelColor(5 + i, 5, 1);
  TermDrawObjectFrame(0, 0, 12, 12, 1, 1);
  EXPECT_EQ(LineWidth, 4);
  EXPECT_EQ(At(5, 5), 0);  // cleared first
  // At the caller's width of 4 the frame would reach past column 12, so the box shows it was drawn
  // thinner.
  EXPECT_EQ(Box(), (std::vector<int>{0, 0, 12, 12}));
  ClearCanvas();
  TermDrawObjectFrame(0, 0, 12, 12, 0, 3);
  EXPECT_EQ(At(2, 2), 1);  // the inner outline of the shadow frame
}

TEST_F(RendererA, EllipseGolden) {
  TermDrawEllipse(3, 3, 3, 1.0f, 0);
  EXPECT_EQ(Art(0, 0, 6, 6), (Rows{"..###..", ".#...#.", "#.....#", "#.....#", "#.....#", ".#...#.", "..###.."}));
  ClearCanvas();
  TermDrawEllipse(10, 10, 0, 1.0f, 0);
  EXPECT_EQ(SetPixels(), (std::set<Pixel>{{10, 10}}));
  // Circles are as wide as they are tall.
  for (int r : {5, 9, 20, 28}) {
    ClearCanvas();
    TermDrawEllipse(60, 30, r, 1.0f, 0);
    EXPECT_EQ(Box(), (std::vector<int>{60 - r, 30 - r, 60 + r, 30 + r})) << r;
  }
  // A flatter ellipse is twice as wide as high.
  ClearCanvas();
  // The radius is the half height and the ratio divides it for the half width: 3 / 0.5 = 6, so
  // columns 14 to 26.
  TermDrawEllipse(20, 10, 3, 0.5f, 0);
  EXPECT_EQ(Box(), (std::vector<int>{14, 7, 26, 13}));
}

TEST_F(RendererA, FilledEllipseCoversTheOutline) {
  TermFillEllipse(10, 10, 6, 1.0f, 0);
  std::set<Pixel> filled = SetPixels();
  ClearCanvas();
  TermDrawEllipse(10, 10, 6, 1.0f, 0);
  for (const Pixel& p : SetPixels()) EXPECT_TRUE(filled.count(p)) << p.first << "," << p.second;
  EXPECT_TRUE(filled.count({10, 10}));
}

TEST_F(RendererA, ArcGoldenAndItsOctants) {
  // Arc angles are whole degrees, clockwise on the screen from the right. The answer is the lowest
  // row drawn, 6 + 5 = 11.
  EXPECT_EQ(TermDrawArc(6, 6, 5, 0, 90, 1.0f, 0), 11);
  EXPECT_EQ(SetPixels(),
            (std::set<Pixel>{{11, 6}, {11, 7}, {11, 8}, {10, 9}, {9, 10}, {6, 11}, {7, 11}, {8, 11}}));

  // 0..360 is the whole ellipse.
  ClearCanvas();
  TermDrawArc(20, 20, 9, 0, 360, 1.0f, 0);
  const std::set<Pixel> arc = SetPixels();
  ClearCanvas();
  TermDrawEllipse(20, 20, 9, 1.0f, 0);
  EXPECT_EQ(arc, SetPixels());

  // 90..90 keeps the bottom point of each ring only.
  ClearCanvas();
  LineWidth = 2;
  // Width 2 adds a ring inwards, radius 8 inside radius 9, hence rows 28 and 29.
  EXPECT_EQ(TermDrawArc(20, 20, 9, 90, 90, 1.0f, 0), 29);
  EXPECT_EQ(SetPixels(), (std::set<Pixel>{{20, 28}, {20, 29}}));
  LineWidth = 1;

  // A start above the end wraps through 360: right half only.
  ClearCanvas();
  TermDrawArc(20, 20, 9, 300, 60, 1.0f, 0);
  for (const Pixel& p : SetPixels()) EXPECT_GT(p.first, 20) << p.first << "," << p.second;
  EXPECT_EQ(At(29, 20), 1);
  EXPECT_EQ(At(11, 20), 0);

  // The upper arc answers its own lowest row, above the centre.
  ClearCanvas();
  // A search for the lowest row that started at the centre would wrongly answer 20 here.
  const int lowest = TermDrawArc(20, 20, 9, 200, 340, 1.0f, 0);
  EXPECT_EQ(lowest, Box()[3]);
  EXPECT_LT(lowest, 20);
  LineWidth = 0;
  EXPECT_EQ(TermDrawArc(20, 20, 9, 0, 360, 1.0f, 0), 0);
}

TEST_F(RendererA, InvertModeCancelsTheSymmetricPoints) {
  DrawMode = 2;
  // Plotting a pixel twice in this mode undoes it, so the picture also fixes how often the walk
  // visits each point.
  TermDrawEllipse(3, 3, 3, 1.0f, 0);
  // The four points on the axes are plotted twice and come back clear.
  EXPECT_EQ(Art(0, 0, 6, 6), (Rows{"..#.#..", ".#...#.", "#.....#", ".......", "#.....#", ".#...#.", "..#.#.."}));
  DrawMode = 1;
}

}  // namespace
}  // namespace rendertest
