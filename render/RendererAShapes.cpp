// Renderer A: its state, line patterns, code pages and the line and shape
// primitives.

#include <algorithm>
#include <cmath>
#include <cstring>

#include "render/PixelBackEnd.h"
#include "render/RasterWalks.h"
#include "render/RendererA.h"
#include "render/RendererAInternal.h"
#include "render/ShapeRecipes.h"
#include "render/Sine.h"

namespace termA {

// Shared with the text functions: TermDrawString sets it to 0 for the characters of an inverse
// string and leaves 1 behind after any string it draws.
uint8_t DrawMode = 1;
uint8_t LineWidth = 1;
uint8_t LinePattern = 0;
// Patterned looks these up by step modulo 8, so a pattern repeats every eight steps along a line
// or curve.
uint8_t PatternFlags[8] = {1, 1, 1, 1, 1, 1, 1, 1};
uint8_t PatternTable[4] = {0xFF, 0xAA, 0x55, 0xFF};

void TermSetLinePattern(int index) { LinePattern = SelectLinePattern(PatternTable, PatternFlags, index); }

int TermGetLinePattern() { return LinePattern; }

int TermSizeClass(int length) {
  if (length < 70) return 0;
  if (length < 130) return 1;
  if (length < 210) return 2;
  return 3;
}

void TermPolarPoint(int cx, int cy, int r, int angle, int& x, int& y, int draw) {
  // Radius and angle are cut to unsigned 16 bits, so -1 becomes 65535 before the sine is taken.
  const int ur = static_cast<uint16_t>(r), ua = static_cast<uint16_t>(angle);
  x = cx + TermCosScaled(ur, ua);
  y = cy + TermSinScaled(ur, ua);
  if (draw) TermDrawLine(cx, cy, x, y, 0);
}

void ResetRendererA() {
  DrawMode = 1;
  LineWidth = 1;
  const uint8_t table[4] = {0xFF, 0xAA, 0x55, 0xFF};
  std::memcpy(PatternTable, table, sizeof table);
  // The table is restored first because the selection works from it. ResetGlyphState below also
  // clears the glyph tables shared with renderer B, but the source given to SetGlyphSource stays.
  TermSetLinePattern(0);
  ResetGlyphState();
}

namespace {

// The step must not be negative, as the remainder would then index before the array.
bool Patterned(int64_t step) { return PatternFlags[step % 8] != 0; }

WalkBounds RasterBounds() {
  int w = 0, h = 0;
  TermRasterExtent(w, h);
  return CanvasWalkBounds(w, h);
}

// What of the ellipse can land on either target.
EllipseView View(int cx, int cy, int r, float aspect) {
  int w = 0, h = 0;
  TermDrawingExtent(w, h);
  return ViewEllipse(cx, cy, r, LineWidth, aspect, CanvasWalkBounds(w, h));
}

}  // namespace

// ------------------------------------------------------------ lines

void TermDrawLine(int x1, int y1, int x2, int y2, int pattern) {
  const int w = LineWidth;
  // A single point counts as horizontal, so vertical is true only when the two y values differ.
  const bool horizontal = y1 == y2, vertical = x1 == x2 && !horizontal;
  if ((horizontal || vertical) && w <= 1) {
    // A dashed line takes the screen checkerboard: the same pixels for every
    // line, whatever its start.
    if (pattern != 0) TermSetLinePattern(((horizontal ? y1 : x1) & 1) + 1);
    if (horizontal)
      TermDrawPatternHLine(x1, y1, x2);
    else
      TermDrawPatternVLine(x1, y1, y2);
    if (pattern != 0) TermSetLinePattern(0);
    return;
  }
  if (horizontal || vertical) {
    // The band is exactly w pixels thick: width 3 gives offsets -1 to 1, width 4 gives -2 to 1.
    const int from = -(w / 2), to = from + w - 1;
    if (horizontal)
      TermFillRectPattern(x1, y1 + from, x2, y1 + to, pattern);
    else
      TermFillRectPattern(x1 + from, y1, x1 + to, y2, pattern);
    return;
  }
  // A slanted line uses the pattern index as given, not the parity of a coordinate as thin
  // straight lines do. The solid pattern is selected again afterwards, since drawing with pattern
  // 0 often selects nothing itself.
  TermSetLinePattern(pattern);
  const int half = w / 2;
  StepBand(x1, y1, x2, y2, -half, half, RasterBounds(), Patterned, TermPlotPixel);
  TermSetLinePattern(0);
}

void TermFillRectPattern(int x1, int y1, int x2, int y2, int pattern) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  // Lines off the window's canvas draw nothing: only those on it are walked.
  int w = 0, h = 0;
  TermWindowExtent(w, h);
  // Columns are used only when half the height exceeds the width: 10 across and 30 down gives
  // vertical lines, 10 across and 20 down horizontal ones. The 64-bit differences cannot overflow
  // for corners far apart.
  if ((int64_t{y2} - y1) / 2 > int64_t{x2} - x1) {
    for (int x = std::max(x1, 0), last = std::min(x2, w - 1); x <= last; ++x) {
      // The parity of each line's own coordinate picks pattern 1 or 2, as in TermDrawLine, so
      // patterned fills and thin lines share one checkerboard. The pattern argument counts only as
      // zero or not.
      if (pattern != 0) TermSetLinePattern((x & 1) + 1);
      TermDrawPatternVLine(x, y1, y2);
    }
  } else {
    for (int y = std::max(y1, 0), last = std::min(y2, h - 1); y <= last; ++y) {
      if (pattern != 0) TermSetLinePattern((y & 1) + 1);
      TermDrawPatternHLine(x1, y, x2);
    }
  }
  if (pattern != 0) TermSetLinePattern(0);
}

void TermDrawRectangle(int x1, int y1, int x2, int y2, int pattern) {
  const int w = LineWidth;
  if (w <= 1) {
    if (pattern != 0) TermSetLinePattern(pattern);
    TermDrawFrame(x1, y1, x2, y2);
    if (pattern != 0) TermSetLinePattern(0);
    return;
  }
  // No pattern is selected here: TermDrawLine does so for each piece and goes back to solid
  // afterwards.
  ComposeWideRectangle(x1, y1, x2, y2, w, [&](int a, int b, int c, int d) { TermDrawLine(a, b, c, d, pattern); });
}

void TermDrawShadowFrame(int x1, int y1, int x2, int y2) {
  ComposeShadowFrame(
      x1, y1, x2, y2, [](int a, int b, int c, int d) { TermDrawRectangle(a, b, c, d, 0); },
      [](int a, int b, int c, int d) { TermDrawLine(a, b, c, d, 0); });
}

void TermDrawObjectFrame(int x1, int y1, int x2, int y2, int clearFirst, int kind) {
  // The frame is drawn one pixel wide whatever LineWidth holds; the caller's width comes back at
  // the end.
  const uint8_t saved = LineWidth;
  LineWidth = 1;
  if (clearFirst) TermClearRect(x1, y1, x2, y2);
  if (kind == 3)
    TermDrawShadowFrame(x1, y1, x2, y2);
  else
    TermDrawRectangle(x1, y1, x2, y2, 0);
  LineWidth = saved;
}

// ------------------------------------------------------------ ellipses

void TermDrawEllipse(int cx, int cy, int r, float aspect, int pattern) {
  if (pattern != 0) TermSetLinePattern(pattern);
  const EllipseView view = View(cx, cy, r, aspect);
  if (!view.outside) PlotEllipse(cx, cy, r, LineWidth, aspect, view.reach, Patterned, TermPlotPixel);
  if (pattern != 0) TermSetLinePattern(0);
}

void TermFillEllipse(int cx, int cy, int r, float aspect, int pattern) {
  const int p = pattern != 0 ? 1 : 0;
  const EllipseView view = View(cx, cy, r, aspect);
  if (view.outside) {
    // The lines would have left the solid pattern selected.
    if (p != 0 && r - LineWidth / 2 + LineWidth - 1 >= 0) TermSetLinePattern(0);
    return;
  }
  FillEllipseColumns(cx, cy, r, LineWidth, aspect, view.reach,
                     [p](int x1, int y1, int x2, int y2) { TermDrawLine(x1, y1, x2, y2, p); });
}

int TermDrawArc(int cx, int cy, int r, int start, int end, float aspect, int pattern) {
  if (pattern != 0) TermSetLinePattern(pattern);
  // The result is kept so that the solid pattern can be selected again before returning.
  const int largestY = WalkArc(cx, cy, r, start, end, aspect, LineWidth, Patterned, TermPlotPixel);
  if (pattern != 0) TermSetLinePattern(0);
  return largestY;
}

}  // namespace termA
