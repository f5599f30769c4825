// The symbol editor's tools and commands without a window: ASCII goldens of
// the shapes, the selection's lift, copy, move and paste, the pixel
// commands, the zoom and the eight steps of undo.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "editors/SymbolEditEngine.h"
#include "editors/SymbolPixels.h"

namespace {

using Engine = SymbolEditEngine;

// Sixteen greys, 0 black and 15 white; the bitmap's colour table is the
// palette, with a red (100, 0, 0) at 20 that the palette lacks.
std::vector<QRgb> Greys() {
  // Entry 14 is 14 * 16 = 224. Entry 15 would come to 240, so it is set to 255 to be true white.
  std::vector<QRgb> p;
  for (int i = 0; i < 16; ++i) p.push_back(i == 15 ? qRgb(255, 255, 255) : qRgb(i * 16, i * 16, i * 16));
  return p;
}

std::unique_ptr<Dib> White(int w, int h, const std::vector<QRgb>& palette) {
  auto dib = Dib::Create(w, h, 8);
  // qRgb sets the alpha byte to 0xFF; the mask removes it so that only the colour goes into the
  // table.
  for (size_t i = 0; i < palette.size(); ++i) dib->SetColor(static_cast<int>(i), palette[i] & 0xFFFFFF);
  dib->SetColor(20, 0x640000);
  FillDIB(*dib, 15);
  return dib;
}

// One engine serves a whole test. Open loads a fresh white bitmap into it, Drag plays the mouse,
// and Pixels gives the text that is compared with a golden.
class EngineTest : public testing::Test {
 protected:
  // On two colours white is index 1 and not 15, so the palette, the colour table and the fill are
  // all replaced.
  void Open(int w, int h, int screenW = 320, int screenH = 240, int colors = 16, int symbolColors = 16) {
    Engine::Screen screen{screenW, screenH, colors, Greys()};
    if (colors == 2) screen.palette = {qRgb(0, 0, 0), qRgb(255, 255, 255)};
    auto dib = White(w, h, Greys());
    if (colors == 2) {
      dib->SetColor(1, 0xFFFFFF);
      FillDIB(*dib, 1);
    }
    // The bitmap is destroyed when Open returns, yet the tests read engine.Bitmap() afterwards, so
    // Load must not hold on to this pointer.
    engine.Load(dib.get(), screen, symbolColors);
    // The goldens rely on these two: 0 draws the lines and outlines, 7 shows as the inside of the
    // filled ellipse.
    engine.SetPrimary(0);
    engine.SetSecondary(7);
  }
  // One digit for each pixel, with f for index 15, and a newline after every row.
  std::string Pixels() const { return symbolpixels::ToText(*engine.Bitmap()); }
  // A left drag through the points.
  void Drag(std::initializer_list<QPoint> points, bool ctrl = false) {
    // The first point is only pressed, the others are moves, and the release comes at the last
    // one. A list of one point is a plain click; an empty list is not allowed.
    auto it = points.begin();
    engine.LeftDown(*it, true, ctrl);
    for (++it; it != points.end(); ++it) engine.MouseMove(*it);
    engine.LeftUp(*(points.end() - 1), true);
  }
  Engine engine;
};

struct ShapeCase {
  const char* what;
  int tool;
  QPoint from, to;
  const char* golden;
};

// The line to (7, 5) stops at (6, 4), and the rectangle from (1, 1) to (6, 5) covers columns 1 to
// 5 and rows 1 to 4. The pen differs: its golden includes the end point (5, 3).
TEST_F(EngineTest, ShapesLeaveOutTheirLastPointAndTheBoxesRightAndBottom) {
  const ShapeCase cases[] = {
      {"pen", Engine::kPen, {2, 1}, {5, 3},
       "ffffffff\n"
       "ff00ffff\n"
       "ffff0fff\n"
       "fffff0ff\n"
       "ffffffff\n"
       "ffffffff\n"},
      {"line", Engine::kLine, {0, 0}, {7, 5},
       "0fffffff\n"
       "f0ffffff\n"
       "ff00ffff\n"
       "ffff0fff\n"
       "fffff00f\n"
       "ffffffff\n"},
      {"rectangle", Engine::kRectangle, {1, 1}, {6, 5},
       "ffffffff\n"
       "f00000ff\n"
       "f0fff0ff\n"
       "f0fff0ff\n"
       "f00000ff\n"
       "ffffffff\n"},
      {"filled ellipse", Engine::kFilledEllipse, {0, 0}, {7, 5},
       "ff000fff\n"
       "f07770ff\n"
       "0777770f\n"
       "f07770ff\n"
       "ff000fff\n"
       "ffffffff\n"},
      {"arc, drawn to the right: the upper half", Engine::kArc, {0, 0}, {7, 5},
       "ff000fff\n"
       "f0fff0ff\n"
       "0fffff0f\n"
       "ffffffff\n"
       "ffffffff\n"
       "ffffffff\n"},
      {"arc, drawn to the left: the lower half", Engine::kArc, {7, 5}, {0, 0},
       "ffffffff\n"
       "ffffffff\n"
       "0fffff0f\n"
       "f0fff0ff\n"
       "ff000fff\n"
       "ffffffff\n"},
  };
  for (const ShapeCase& c : cases) {
    Open(8, 6);
    engine.SetTool(c.tool);
    // The stop halfway makes the engine replace an unfinished shape by the final one. QPoint
    // rounds the division, so the pen's middle (3.5, 2) becomes (4, 2), and its stroke runs (2,
    // 1), (4, 2), (5, 3).
    Drag({c.from, (c.from + c.to) / 2, c.to});
    EXPECT_EQ(Pixels(), c.golden) << c.what;
  }
}

TEST_F(EngineTest, FillTakesTheConnectedPixelsOfOneColourOnly) {
  Open(8, 6);
  engine.SetTool(Engine::kRectangle);
  Drag({{1, 1}, {6, 5}});
  // Changed only after the rectangle is drawn, so the outline keeps colour 0 and bounds the fill.
  engine.SetPrimary(3);
  engine.SetTool(Engine::kFill);
  engine.LeftDown({3, 2}, true, false);
  engine.LeftUp({3, 2}, true);
  EXPECT_EQ(Pixels(),
            "ffffffff\n"
            "f00000ff\n"
            "f03330ff\n"
            "f03330ff\n"
            "f00000ff\n"
            "ffffffff\n");
  // A fill in its own colour changes nothing and cannot fail.
  engine.LeftDown({3, 2}, true, false);
  // A row takes eight digits and a newline, nine characters, so row 2 starts at 18.
  EXPECT_EQ(Pixels().substr(18, 8), "f03330ff");
}

TEST_F(EngineTest, NothingIsWrittenOutsideTheBitmap) {
  Open(4, 3);
  // With a width of 3 the thickness of a line also crosses the edge, not just its end points.
  engine.SetLineWidth(3);
  for (int tool : {int(Engine::kBrush), int(Engine::kLine), int(Engine::kFilledRectangle), int(Engine::kEllipse)}) {
    engine.SetTool(tool);
    // The pixel one past the edge is reachable.
    Drag({{4, 3}, {0, 3}, {4, 0}});
  }
  engine.SetTool(Engine::kPen);
  Drag({{4, 3}, {-5, 9}});
  EXPECT_EQ(engine.Width(), 4);
  EXPECT_EQ(engine.Height(), 3);
}

TEST_F(EngineTest, TheDropperTakesTheNearestEntryAndTheLowerOnATie) {
  auto palette = Greys();
  // 90 and 110 are both 10 away from the red of 100, which forces the tie.
  palette[1] = qRgb(90, 0, 0);
  palette[2] = qRgb(110, 0, 0);  // as near to (100, 0, 0) as entry 1
  Engine::Screen screen{320, 240, 16, palette};
  auto dib = White(4, 4, Greys());
  dib->SetPixel(1, 1, 20);
  engine.Load(dib.get(), screen, 16);
  engine.SetTool(Engine::kDropper);
  engine.LeftDown({1, 1}, true, false);
  EXPECT_EQ(engine.Primary(), 1);
  EXPECT_EQ(engine.GetTool(), Engine::kPointer);
  engine.SetTool(Engine::kDropper);
  engine.LeftUp({1, 1}, true);
  // The right button picks the secondary colour. The pixel at (0, 0) is white, which the palette
  // holds exactly at 15.
  engine.RightDown({0, 0}, true);
  EXPECT_EQ(engine.Secondary(), 15);
}

TEST_F(EngineTest, ASelectionIsLiftedOrCopiedAndStopsAtTheEdges) {
  struct Case {
    bool ctrl;
    const char* golden;
  };
  const Case cases[] = {
      {false,
       "ffffffff\n"
       "ffffff00\n"
       "ffffff00\n"
       "ffffffff\n"},
      {true,
       "ffffffff\n"
       "f00fff00\n"
       "f00fff00\n"
       "ffffffff\n"},
  };
  for (const Case& c : cases) {
    Open(8, 4);
    engine.SetTool(Engine::kFilledRectangle);
    // Both colours are now 0, so the rectangle is solid black whatever part of it is outline or
    // inside.
    engine.SetSecondary(0);
    Drag({{1, 1}, {3, 3}});
    engine.SetTool(Engine::kSelect);
    Drag({{1, 1}, {3, 3}});
    ASSERT_TRUE(engine.HasSelection());
    EXPECT_EQ(engine.SelectionRect(), QRect(1, 1, 2, 2));
    // Dragged far past the right edge: it stops with its right edge there.
    Drag({{1, 1}, {4, 1}, {20, 1}}, c.ctrl);
    EXPECT_TRUE(engine.SelectionFloats());
    // The bitmap is 8 wide and the selection 2, so its left edge can go no further than 6.
    EXPECT_EQ(engine.SelectionRect(), QRect(6, 1, 2, 2));
    // Choosing another tool puts the floating selection down into the bitmap; the golden can be
    // compared only after that.
    engine.SetTool(Engine::kPen);
    EXPECT_FALSE(engine.HasSelection());
    EXPECT_EQ(Pixels(), c.golden) << (c.ctrl ? "ctrl" : "plain");
  }
}

TEST_F(EngineTest, ASelectDragThatEndsWhereItBeganLeavesNoSelection) {
  Open(8, 4);
  engine.SetTool(Engine::kSelect);
  // The rectangle grows and shrinks back to nothing, so what counts is the end of the drag and not
  // its widest extent.
  Drag({{2, 2}, {5, 3}, {2, 2}});
  EXPECT_FALSE(engine.HasSelection());
  Drag({{2, 2}, {2, 3}});
  EXPECT_FALSE(engine.HasSelection()) << "a rectangle of no width";
}

TEST_F(EngineTest, APastedPictureLargerThanTheSymbolKeepsItsTopLeftPart) {
  Open(3, 2);
  auto big = White(5, 4, Greys());
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 5; ++x) big->SetPixel(x, y, x + y);
  engine.SetModified(false);
  engine.Paste(*big);
  EXPECT_TRUE(engine.IsModified()) << "a paste is a change to be saved";
  EXPECT_EQ(engine.GetTool(), Engine::kSelect);
  EXPECT_EQ(engine.SelectionRect(), QRect(0, 0, 3, 2));
  // Composite shows the bitmap with the floating selection on it. Bitmap itself gets these pixels
  // only through DropSelection.
  EXPECT_EQ(symbolpixels::ToText(*engine.Composite()), "012\n123\n");
  engine.DropSelection();
  EXPECT_EQ(Pixels(), "012\n123\n");
}

TEST_F(EngineTest, CutAndDeleteLeaveWhiteMarkTheSymbolAndCanBeUndone) {
  for (bool cut : {true, false}) {
    Open(4, 2);
    engine.SetTool(Engine::kFilledRectangle);
    engine.SetSecondary(0);
    Drag({{0, 0}, {4, 2}});
    engine.SetTool(Engine::kSelect);
    Drag({{1, 0}, {3, 2}});
    engine.SetModified(false);
    // Drawing the black area has already taken undo steps, so the test counts from here and
    // expects just one more.
    const int undo = engine.UndoCount();
    if (cut) {
      std::unique_ptr<Dib> taken = engine.Cut();
      ASSERT_NE(taken, nullptr);
      EXPECT_EQ(symbolpixels::ToText(*taken), "00\n00\n");
    } else {
      engine.DeleteSelection();
    }
    EXPECT_EQ(Pixels(), "0ff0\n0ff0\n");
    EXPECT_TRUE(engine.IsModified());
    EXPECT_FALSE(engine.HasSelection());
    EXPECT_EQ(engine.UndoCount(), undo + 1);
    engine.Undo();
    EXPECT_EQ(Pixels(), "0000\n0000\n");
  }
}

TEST_F(EngineTest, EightStepsOfUndo) {
  Open(10, 1);
  engine.SetTool(Engine::kPen);
  // Nine clicks set pixels 0 to 8, one undo step each. The oldest step is dropped, so undoing goes
  // back no further than the picture with its first dot.
  for (int i = 0; i < 9; ++i) Drag({{i, 0}});
  EXPECT_EQ(engine.UndoCount(), 8);
  for (int i = 0; i < 8; ++i) engine.Undo();
  EXPECT_EQ(Pixels(), "0fffffffff\n") << "the state after the first change";
  engine.Undo();
  EXPECT_EQ(Pixels(), "0fffffffff\n");
  EXPECT_FALSE(engine.CanUndo());
}

TEST_F(EngineTest, PixelCommandsAndTheirUndo) {
  Open(3, 2);
  engine.SetTool(Engine::kPen);
  Drag({{0, 0}});
  engine.SetPrimary(5);
  Drag({{1, 0}});
  ASSERT_EQ(Pixels(), "05f\nfff\n");
  struct Case {
    void (Engine::*command)();
    const char* golden;
  };
  const Case cases[] = {
      {&Engine::Mirror, "f50\nfff\n"},
      {&Engine::Flip, "fff\n05f\n"},
      {&Engine::RotateRight, "f0\nf5\nff\n"},
  };
  for (const Case& c : cases) {
    // Cleared for each command, so that the flag checked below can only come from that command.
    engine.SetModified(false);
    (engine.*c.command)();
    EXPECT_EQ(Pixels(), c.golden);
    EXPECT_TRUE(engine.IsModified());
    // Each case starts from the picture the undo restores, so a failed undo here would spoil the
    // following cases too.
    engine.Undo();
    EXPECT_EQ(Pixels(), "05f\nfff\n");
    EXPECT_EQ(engine.GetTool(), Engine::kNoTool) << "Undo leaves no tool";
  }
}

TEST_F(EngineTest, RotationIsLimitedToTheScreen) {
  Open(100, 50, 160, 80);
  // Turned, the picture would be 50 by 100, but the screen is only 80 high, so the height is cut.
  // Undo brings back the full size.
  engine.RotateRight();
  EXPECT_EQ(engine.Width(), 50);
  EXPECT_EQ(engine.Height(), 80);
  engine.Undo();
  EXPECT_EQ(engine.Width(), 100);
  EXPECT_EQ(engine.Height(), 50);
}

TEST_F(EngineTest, InvertOnlyForTwoColours) {
  Open(3, 1, 320, 240, 2, 2);
  ASSERT_TRUE(engine.CanInvert());
  engine.SetTool(Engine::kPen);
  Drag({{1, 0}});
  ASSERT_EQ(Pixels(), "101\n");
  engine.Invert();
  EXPECT_EQ(Pixels(), "010\n");
  Open(3, 1);
  EXPECT_FALSE(engine.CanInvert());
  // Called although CanInvert is false: on sixteen colours the command must leave the pixels
  // alone.
  engine.Invert();
  EXPECT_EQ(Pixels(), "fff\n");
}

TEST_F(EngineTest, OnTwoColoursTheRightButtonPaintsWhite) {
  Open(6, 1, 320, 240, 2, 2);
  // The secondary colour is made black on purpose: white pixels at the end then prove that the
  // right button did not use it.
  engine.SetSecondary(0);
  engine.SetTool(Engine::kPen);
  Drag({{0, 0}, {6, 0}});
  ASSERT_EQ(Pixels(), "000000\n");
  engine.RightDown({0, 0}, true);
  engine.MouseMove({3, 0});
  engine.MouseMove({5, 0});
  engine.RightUp();
  EXPECT_EQ(Pixels(), "111111\n");
}

TEST_F(EngineTest, EnterEndsAPolyLineAndTheNextClickStartsAnew) {
  Open(8, 4);
  engine.SetTool(Engine::kPolyLine);
  for (QPoint p : {QPoint(0, 0), QPoint(4, 0), QPoint(4, 3)}) {
    engine.LeftDown(p, true, false);
    engine.LeftUp(p, true);
  }
  // The button is up, but a poly line stays open between clicks and counts as a drag until the
  // double click.
  EXPECT_TRUE(engine.Dragging());
  engine.MouseMove({0, 3});
  // The window sends Enter as a double click at the cursor.
  engine.LeftDoubleClick({0, 3});
  EXPECT_FALSE(engine.Dragging());
  EXPECT_EQ(Pixels(),
            "00000fff\n"
            "ffff0fff\n"
            "ffff0fff\n"
            "f0000fff\n");
  engine.LeftDown({7, 3}, true, false);
  engine.LeftUp({7, 3}, true);
  engine.LeftDown({7, 0}, true, false);
  // Read while the button is still down: the side being drawn is already in the bitmap, without
  // its end point (7, 0).
  EXPECT_EQ(Pixels(),
            "00000fff\n"
            "ffff0ff0\n"
            "ffff0ff0\n"
            "f0000ff0\n")
      << "a new poly line from (7, 3), nothing joins it to the last";
}

TEST_F(EngineTest, TheStartingZoomAndItsLimits) {
  struct Case {
    int w, h;
    int zoom;
    bool zoomIn;
    int afterOut;
  };
  // The zoom starts at the largest whole factor that fits the screen both ways: for 16 x 16 the
  // smaller of 320 / 16 = 20 and 240 / 16 = 15. Zooming out goes from 15 to 10, so the steps are
  // not single, and 1 is the least.
  const Case cases[] = {
      {16, 16, 15, false, 10},
      {320, 10, 1, true, 1},
      {100, 100, 2, true, 1},
  };
  for (const Case& c : cases) {
    Open(c.w, c.h);
    EXPECT_EQ(engine.Zoom(), c.zoom) << c.w;
    EXPECT_EQ(engine.CanZoomIn(), c.zoomIn) << c.w;
    engine.ZoomBy(-1);
    EXPECT_EQ(engine.Zoom(), c.afterOut) << c.w;
  }
  Engine::Screen screen{320, 240, 16, Greys()};
  // Without a bitmap there is nothing to zoom in either direction.
  engine.Load(nullptr, screen, 16);
  EXPECT_FALSE(engine.CanZoomIn());
  EXPECT_FALSE(engine.CanZoomOut());
}

}  // namespace
