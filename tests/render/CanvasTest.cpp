// The terminal canvas and the pixel back end.

#include <gtest/gtest.h>

#include "model/core/CurrentContext.h"
#include "render/RenderFixtures.h"
#include "terminal/models/ModelClasses.h"

namespace rendertest {
namespace {

// Checks what a 240 by 64 canvas records when it is drawn on directly and when the free Term
// functions draw on it through the current raster targets. Each test draws a few pixels and reads
// them back as a set, a bounding box, rows of text or the changed area. The drawing mode, clip
// rectangle and limit rectangle are state outside the canvas, so a test that alters one puts it
// back before its next independent check.
class Canvas : public CanvasFixture {};

TEST_F(Canvas, WritesOutsideAreIgnoredDroppedOrClamped) {
  canvas->SetPixelColor(-1, 0, 1);
  canvas->SetPixelColor(240, 0, 1);
  // A rejected write must not grow the changed area either; x runs from 0 to 239, so -1 and 240
  // are the nearest misses.
  EXPECT_FALSE(canvas->IsChanged());
  EXPECT_TRUE(SetPixels().empty());

  canvas->DrawHorizontalRun(5, 240, 3, 1, 1);  // right end outside: dropped whole
  canvas->DrawVerticalRun(2, -1, 4, 1, 1);
  EXPECT_TRUE(SetPixels().empty());
  EXPECT_FALSE(canvas->IsChanged());

  // FillRect takes both x values before both y values, while the box and the dirty rectangle read
  // left, top, right, bottom: 5..250 on row 3 becomes 5, 3, 239, 3.
  canvas->FillRect(5, 250, 3, 3, 1, 0);  // clamped to the right edge
  EXPECT_EQ(Box(), (std::vector<int>{5, 3, 239, 3}));
  uint32_t l, t, r, b;
  canvas->GetDirtyRect(l, t, r, b);
  EXPECT_EQ(std::vector<uint32_t>({l, t, r, b}), std::vector<uint32_t>({5, 3, 239, 3}));

  canvas->ResetDirtyRect();
  EXPECT_FALSE(canvas->IsChanged());
  EXPECT_TRUE(canvas->IsDirtyEmpty());
  EXPECT_TRUE(canvas->GetChangedImage().isNull());
}

TEST_F(Canvas, RunsOrderTheirEndsAndFillsDotTheScreen) {
  canvas->DrawHorizontalRun(9, 6, 2, 1, 1);
  canvas->DrawVerticalRun(20, 8, 5, 1, 1);
  std::set<Pixel> expected;
  for (int x = 6; x <= 9; ++x) expected.insert({x, 2});
  for (int y = 5; y <= 8; ++y) expected.insert({20, y});
  EXPECT_EQ(SetPixels(), expected);

  ClearCanvas();
  // The last argument selects the screen pattern, which sets the pixels whose x + y is even, here
  // (0,0) and (1,1).
  canvas->FillRect(0, 1, 0, 1, 1, 1);
  EXPECT_EQ(Art(0, 0, 1, 1), (std::vector<std::string>{"#.", ".#"}));
  // A band centred on its row.
  ClearCanvas();
  // Width 3 around row 10 covers rows 9 to 11.
  canvas->DrawHorizontalLine(3, 4, 10, 3, 1, 0);
  EXPECT_EQ(Box(), (std::vector<int>{3, 9, 4, 11}));
}

TEST_F(Canvas, ChangedAreaIsTheImageShown) {
  canvas->SetPixelColor(7, 3, 1);
  canvas->SetPixelColor(2, 9, 1);
  QImage changed = canvas->GetChangedImage();
  // The area bounds both pixels inclusively: columns 2..7 give 6 and rows 3..9 give 7. Pixel (7,3)
  // therefore lands at (5,0) and (2,9) at (0,6).
  ASSERT_EQ(changed.size(), QSize(6, 7));
  EXPECT_EQ(changed.pixelIndex(5, 0), 1);
  EXPECT_EQ(changed.pixelIndex(0, 6), 1);
  EXPECT_EQ(changed.pixelIndex(1, 1), 0);
  EXPECT_EQ(canvas->GetImage().size(), QSize(240, 64));
  // Clear paints the background and empties the changed area.
  canvas->Clear();
  EXPECT_TRUE(SetPixels().empty());
  EXPECT_FALSE(canvas->IsChanged());
}

TEST_F(Canvas, TwoColourTerminalsTakeTheirTableAndReverseIt) {
  FixedContext context;
  auto model = CreateModelOfClass(ModelId::R300V4);
  context.SetTerminal(model.get());
  FakeRenderSource source;
  {
    CTerminalColorCanvas plain(240, 64, 15);
    EXPECT_EQ(plain.GetBackground(), 0);  // colour 15 is the light background
    EXPECT_EQ(plain.GetDIB()->GetColor(0), 0xFFFFFFu);
    EXPECT_EQ(plain.GetDIB()->GetColor(1), 0x000000u);
    EXPECT_EQ(CTerminalColorCanvas(240, 64, 0).GetBackground(), 1);
  }
  source.reversed = true;
  CTerminalColorCanvas reversed(240, 64, 15);
  EXPECT_EQ(reversed.GetDIB()->GetColor(1), 0xFFFFFFu);
  EXPECT_EQ(reversed.GetDIB()->GetColor(0), 0x000000u);
  // A colour terminal keeps its table whatever the project says.
  auto colour = CreateModelOfClass(ModelId::R700V4);
  // The source is still set to reversed here, which is what makes the colour table checks
  // meaningful.
  context.SetTerminal(colour.get());
  CTerminalColorCanvas colourCanvas(320, 240, 9);
  EXPECT_EQ(colourCanvas.GetBackground(), 9);
  EXPECT_EQ(colourCanvas.GetDIB()->GetColor(9), 0x0000FFu);
  EXPECT_EQ(colourCanvas.GetDIB()->GetColor(0), 0x000000u);
}

TEST_F(Canvas, PlotFollowsTheDrawModeAndTheClipRectangle) {
  // Mode 2 inverts, so a second plot erases the first; mode 1 sets and mode 0 clears.
  termA::DrawMode = 2;
  TermPlotPixel(4, 4);
  EXPECT_EQ(At(4, 4), 1);
  TermPlotPixel(4, 4);
  EXPECT_EQ(At(4, 4), 0);
  termA::DrawMode = 1;
  TermPlotPixel(5, 5);
  termA::DrawMode = 0;
  TermPlotPixel(5, 5);
  EXPECT_EQ(At(5, 5), 0);
  termA::DrawMode = 1;

  TermSetClipRect(10, 10, 20, 20);
  TermPlotPixel(9, 10);
  EXPECT_EQ(At(9, 10), 0);
  // A pattern line is tested at its first point only.
  TermDrawPatternHLine(5, 12, 15);
  EXPECT_EQ(At(12, 12), 0);
  // Starts inside at x 12 and so runs on to 30, past the clip's right edge at 20.
  TermDrawPatternHLine(12, 13, 30);
  EXPECT_EQ(Box(), (std::vector<int>{12, 13, 30, 13}));
  TermClearClipRect();
  TermPlotPixel(9, 10);
  EXPECT_EQ(At(9, 10), 1);
}

TEST_F(Canvas, ColourFunctionsSkipNoColourAndHonourTheLimit) {
  TermSetPixel(3, 3, kNoColour);
  TermFillRect(0, 0, 5, 5, kNoColour);
  TermDrawHorizontalLine(0, 1, 9, kNoColour);
  EXPECT_TRUE(SetPixels().empty());
  TermSetLimitRect(0, 0, 5, 5);
  // Column 6 is the first one past the limit's right edge.
  TermSetPixel(6, 2, 1);
  TermDrawVerticalLine(7, 0, 4, 1);
  EXPECT_TRUE(SetPixels().empty());
  TermSetPixel(2, 2, 1);
  EXPECT_EQ(At(2, 2), 1);
  TermClearLimitRect();
  // A colour frame of two rows is only its sides; taller ones are whole.
  ClearCanvas();
  TermDrawColorFrame(10, 10, 14, 11, 1);
  EXPECT_EQ(Art(10, 10, 14, 11), (std::vector<std::string>{"#...#", "#...#"}));
  ClearCanvas();
  TermDrawColorFrame(10, 10, 13, 12, 1);
  EXPECT_EQ(Art(10, 10, 13, 12), (std::vector<std::string>{"####", "#..#", "####"}));
}

TEST_F(Canvas, BackEndDoesNothingWithoutItsTargets) {
  SetRasterWindowTarget(nullptr);
  TermDrawFrame(1, 1, 5, 5);
  TermFillRect(1, 1, 5, 5, 1);
  // The result depends on the line, not on the target: 1 for the level line, 0 once its ends
  // differ by a row.
  EXPECT_EQ(TermDrawWideLine(1, 1, 9, 1, 3, 0), 1);
  EXPECT_EQ(TermDrawWideLine(1, 1, 9, 2, 3, 0), 0);
  EXPECT_TRUE(SetPixels().empty());
  SetRasterTarget(nullptr);
  TermPlotPixel(1, 1);
  EXPECT_EQ(TermGetPixel(1, 1), 0);
  EXPECT_TRUE(SetPixels().empty());
}

}  // namespace
}  // namespace rendertest
