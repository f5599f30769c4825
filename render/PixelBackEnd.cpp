/*
 * Keeps one process-wide record of two targets and two rectangles, and turns drawing requests into
 * calls on a CTerminalCanvas. Single pixels and colour runs go to the raster target, while pattern
 * lines, wide lines, fills and clears go to the canvas reached through the window target. Both
 * targets are plain pointers that nothing here frees, so whoever sets one must keep it alive or
 * replace it. Targets and rectangles stay in force from one drawing to the next until they are
 * changed or reset.
 */
#include "render/PixelBackEnd.h"

#include <algorithm>
#include <cstdint>

#include "render/RendererA.h"
#include "render/TerminalCanvas.h"

namespace {

struct Rect {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool enabled = false;
  // A rectangle that is off excludes nothing; one that is on with left above right, or top above
  // bottom, excludes every point.
  bool Excludes(int x, int y) const { return enabled && (x < left || x > right || y < top || y > bottom); }
};

struct BackEnd {
  CTerminalCanvas* raster = nullptr;
  RasterWindow* window = nullptr;
  Rect clip;
  Rect limit;
};

BackEnd g_state;

// Looked up again on each call, so a new canvas in the window counts at once; a window with a null
// canvas is the same as no window.
CTerminalCanvas* WindowCanvas() { return g_state.window ? g_state.window->canvas : nullptr; }

}  // namespace

void SetRasterTarget(CTerminalCanvas* canvas) { g_state.raster = canvas; }
CTerminalCanvas* GetRasterTarget() { return g_state.raster; }
void SetRasterWindowTarget(RasterWindow* window) { g_state.window = window; }
RasterWindow* GetRasterWindowTarget() { return g_state.window; }

void ResetPixelBackEnd() { g_state = BackEnd{}; }

namespace {

void ExtentOf(const CTerminalCanvas* canvas, int& width, int& height) {
  width = canvas ? static_cast<int>(canvas->GetWidth()) : 0;
  height = canvas ? static_cast<int>(canvas->GetHeight()) : 0;
}

}  // namespace

void TermRasterExtent(int& width, int& height) { ExtentOf(g_state.raster, width, height); }
void TermWindowExtent(int& width, int& height) { ExtentOf(WindowCanvas(), width, height); }
// Each axis takes its own maximum: canvases of 240 x 64 and 128 x 128 give 240 x 128, a size
// neither of them has.
void TermDrawingExtent(int& width, int& height) {
  int w = 0, h = 0;
  ExtentOf(g_state.raster, width, height);
  ExtentOf(WindowCanvas(), w, h);
  width = std::max(width, w);
  height = std::max(height, h);
}

void TermPlotPixel(int x, int y) {
  if (!g_state.raster || g_state.clip.Excludes(x, y)) return;
  uint8_t colour;
  switch (termA::DrawMode) {
    case 0: colour = 0; break;
    // Inverting reads the raster target back, the same canvas that is written below; any colour
    // other than 0 turns to 0, so a point plotted twice in one shape loses its mark again.
    case 2: colour = TermGetPixel(x, y) == 0 ? 1 : 0; break;
    default: colour = 1; break;
  }
  g_state.raster->SetPixelColor(x, y, colour);
}

void TermPlotPixelOn(int x, int y) {
  if (g_state.raster) g_state.raster->SetPixelColor(x, y, 1);
}

int TermGetPixel(int x, int y) { return g_state.raster ? g_state.raster->GetPixel(x, y) : 0; }

void TermDrawPatternHLine(int x1, int y, int x2) {
  CTerminalCanvas* canvas = WindowCanvas();
  if (!canvas || g_state.clip.Excludes(x1, y)) return;
  canvas->DrawHorizontalLine(x1, x2, y, 1, 1, termA::TermGetLinePattern());
}

void TermDrawPatternVLine(int x, int y1, int y2) {
  CTerminalCanvas* canvas = WindowCanvas();
  if (!canvas || g_state.clip.Excludes(x, y1)) return;
  canvas->DrawVerticalLine(x, y1, y2, 1, 1, termA::TermGetLinePattern());
}

// Each side is clipped by its own first point: with a clip of 0..10 both ways, a frame from (5, 5)
// to (20, 20) keeps its top and left sides whole and drops the other two.
void TermDrawFrame(int x1, int y1, int x2, int y2) {
  TermDrawPatternHLine(x1, y1, x2);
  TermDrawPatternHLine(x1, y2, x2);
  TermDrawPatternVLine(x1, y1, y2);
  TermDrawPatternVLine(x2, y1, y2);
}

// The result depends on the direction alone, so 1 comes back even without a canvas. A single point
// counts as vertical.
int TermDrawWideLine(int x1, int y1, int x2, int y2, int width, int dotted) {
  CTerminalCanvas* canvas = WindowCanvas();
  if (x1 == x2) {
    if (canvas) canvas->DrawVerticalLine(x1, y1, y2, width, 1, dotted);
    return 1;
  }
  if (y1 == y2) {
    if (canvas) canvas->DrawHorizontalLine(x1, x2, y1, width, 1, dotted);
    return 1;
  }
  return 0;
}

void TermClearRect(int x1, int y1, int x2, int y2) {
  if (CTerminalCanvas* canvas = WindowCanvas()) canvas->ClearRect(x1, y1, x2, y2);
}

void TermSetPixel(int x, int y, int colour) {
  if (!g_state.raster || colour == kNoColour || g_state.limit.Excludes(x, y)) return;
  g_state.raster->SetPixelColor(x, y, static_cast<uint8_t>(colour));
}

void TermDrawHorizontalLine(int x1, int y, int x2, int colour) {
  if (!g_state.raster || colour == kNoColour) return;
  g_state.raster->DrawHorizontalRun(x1, x2, y, 1, static_cast<uint8_t>(colour));
}

// The length counts the first row: y 10 and length 5 end at row 14.
void TermDrawVerticalLine(int x, int y, int length, int colour) {
  if (!g_state.raster || colour == kNoColour || g_state.limit.Excludes(x, y)) return;
  // A run ending past the 32-bit range is not wholly on the canvas either.
  const int64_t end = std::clamp<int64_t>(int64_t{y} + length - 1, INT32_MIN, INT32_MAX);
  g_state.raster->DrawVerticalRun(x, y, static_cast<int>(end), 1, static_cast<uint8_t>(colour));
}

void TermDrawColorFrame(int x1, int y1, int x2, int y2, int colour) {
  // Only frames map 253 to 255; the other colour functions pass 253 on as it is.
  if (colour == 253) colour = 255;
  const int64_t h64 = int64_t{y2} - y1 + 1;
  const int h = static_cast<int>(std::clamp<int64_t>(h64, INT32_MIN, INT32_MAX));
  TermDrawVerticalLine(x1, y1, h, colour);
  TermDrawVerticalLine(x2, y1, h, colour);
  if (h64 > 2) {
    // The vertical sides already hold the corners, so for x1 3 and x2 8 this run covers 4 to 7.
    TermDrawHorizontalLine(x1 + 1, y1, x2 - 1, colour);
    TermDrawHorizontalLine(x1 + 1, y2, x2 - 1, colour);
  }
}

void TermFillRect(int x1, int y1, int x2, int y2, int colour) {
  CTerminalCanvas* canvas = WindowCanvas();
  if (!canvas || colour == kNoColour) return;
  // Rows off the canvas draw nothing: only those on it are walked.
  y1 = std::max(y1, 0);
  // This bound also keeps ++y from overflowing when the caller passes INT_MAX; a canvas of height
  // 0 gives -1 and no rows.
  y2 = std::min(y2, static_cast<int>(canvas->GetHeight()) - 1);
  for (int y = y1; y <= y2; ++y) canvas->DrawHorizontalRun(x1, x2, y, 1, static_cast<uint8_t>(colour));
}

void TermSetClipRect(int left, int top, int right, int bottom) { g_state.clip = {left, top, right, bottom, true}; }
// The corners stay stored but are ignored until the next set call, which replaces them and
// switches the clip on.
void TermClearClipRect() { g_state.clip.enabled = false; }
void TermSetLimitRect(int left, int top, int right, int bottom) { g_state.limit = {left, top, right, bottom, true}; }
void TermClearLimitRect() { g_state.limit.enabled = false; }
