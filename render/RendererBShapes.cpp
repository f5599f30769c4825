// Renderer B: its line width, the sine in its names, and the line, box,
// bevel, ellipse and arc primitives in colour.

#include <algorithm>
#include <cstdlib>

#include "render/PixelBackEnd.h"
#include "render/RasterWalks.h"
#include "render/RendererA.h"
#include "render/RendererB.h"
#include "render/ShapeRecipes.h"
#include "render/Sine.h"

namespace termB {

// Shared by lines, rectangles, ellipses and arcs, and kept between calls. At 0 TermDrawLine draws
// nothing.
uint8_t LineWidth = 1;

// The leading :: is essential in these forwarders: without it each would find its own name in
// termB and call itself without end.
int16_t TermSin(int angle) { return ::TermSin(angle); }
int32_t TermSinScaled(int r, int angle) { return ::TermSinScaled(r, angle); }
int32_t TermCosScaled(int r, int angle) { return ::TermCosScaled(r, angle); }
int16_t TermCosDegrees(int degrees) { return ::TermCosDegrees(degrees); }
int TermSizeClass(int length) { return termA::TermSizeClass(length); }

namespace {

// The test handed to the shared walks; it passes everything, since this renderer draws its
// outlines unbroken.
bool Always(int64_t) { return true; }

// A width saved and set to 1 for the routine's own drawing.
class ThinLines {
 public:
  ThinLines() : saved_(LineWidth) { LineWidth = 1; }
  // Restoring in the destructor covers every way out of the routine. Copying is ruled out so that
  // one saved width is not put back twice.
  ~ThinLines() { LineWidth = saved_; }
  ThinLines(const ThinLines&) = delete;
  ThinLines& operator=(const ThinLines&) = delete;

 private:
  uint8_t saved_;
};

// What of the ellipse can land on either target.
EllipseView View(int cx, int cy, int r, float aspect) {
  int w = 0, h = 0;
  TermDrawingExtent(w, h);
  return ViewEllipse(cx, cy, r, LineWidth, aspect, CanvasWalkBounds(w, h));
}

}  // namespace

void TermDrawLine(int x1, int y1, int x2, int y2, int colour) {
  const int w = LineWidth;
  if (w == 0 || colour == kNoColour) return;
  // Taken in 64 bits, because the distance between two far apart int coordinates can overflow an
  // int.
  const int64_t dx = std::abs(int64_t{x2} - x1), dy = std::abs(int64_t{y2} - y1);
  // The band runs from -half to hi across the line. Width 3 gives -1 to 1; width 4 gives -2 to 1,
  // so an even width has its extra pixel on the upper or left side.
  const int half = w / 2, hi = half - (w % 2 == 0 ? 1 : 0);
  if (dx >= dy && dy == 0 && dx > 1) {
    if (w == 1)
      TermDrawHorizontalLine(x1, y1, x2, colour);
    else
      TermFillRect(std::min(x1, x2), y1 - half, std::max(x1, x2), y1 + hi, colour);
    return;
  }
  if (dy > dx && dx == 0 && dy > 1) {
    if (w == 1)
      TermDrawVerticalLine(x1, std::min(y1, y2), dy + 1, colour);
    else
      TermFillRect(x1 - half, std::min(y1, y2), x1 + hi, std::max(y1, y2), colour);
    return;
  }
  // Slanted lines, single points and lines of two pixels end up here, walked within the bounds of
  // the raster.
  int width = 0, height = 0;
  TermRasterExtent(width, height);
  StepBand(x1, y1, x2, y2, -half, hi, CanvasWalkBounds(width, height), Always,
           [colour](int x, int y) { TermSetPixel(x, y, colour); });
}

void TermDrawRectangle(int x1, int y1, int x2, int y2, int colour) {
  if (LineWidth == 1) {
    TermDrawColorFrame(x1, y1, x2, y2, colour);
    return;
  }
  ComposeWideRectangle(x1, y1, x2, y2, LineWidth,
                       [colour](int a, int b, int c, int d) { TermDrawLine(a, b, c, d, colour); });
}

// x and y are set even when `draw` is 0, so it can be used just to find a point. The offsets are
// cut to 16 bits before they are added to the centre.
void TermPolarPoint(int cx, int cy, int r, int angle, int& x, int& y, int draw, int colour) {
  x = cx + static_cast<int16_t>(TermCosScaled(r, angle));
  y = cy + static_cast<int16_t>(TermSinScaled(r, angle));
  if (draw) TermDrawLine(cx, cy, x, y, colour);
}

// Colours 0 to 7 have their bright partner 8 higher: 1 gives light 9 and dark 0, 12 gives light 15
// and dark 4. The greys 7 and 8 need their own cases; by the last rule 8 would get light 16.
void TermShadeColours(int colour, int& light, int& dark) {
  if (colour == kNoColour) {
    light = dark = kNoColour;  // no colour has no shades either
  } else if (colour == 7) {
    light = 15, dark = 8;
  } else if (colour == 8) {
    light = 7, dark = 0;
  } else if (colour > 8) {
    light = 15, dark = colour - 8;
  } else {
    light = colour + 8, dark = 0;
  }
}

void TermDrawBevelBox(int x1, int y1, int x2, int y2, int colour, int fill, int edge, int raised) {
  // Corners may come in any order; sorting them keeps the light on the upper left.
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  ThinLines thin;
  int light = 0, dark = 0;
  TermShadeColours(colour, light, dark);
  const int topLeft = raised ? light : dark, bottomRight = raised ? dark : light;
  for (int i = 0; i < edge; ++i) {
    // The count stops one pixel short of the bottom line. From y1 = 0 to y2 = 10 it is 10,
    // covering 0 to 9, so the lower left corner keeps the bottom line's colour. The top line is
    // drawn after the right one and takes the upper right corner.
    const int run = static_cast<int>(std::min<int64_t>(int64_t{y2} - y1 - 2 * i, INT32_MAX));
    TermDrawHorizontalLine(x1 + i, y2 - i, x2 - i, bottomRight);
    TermDrawVerticalLine(x2 - i, y1 + i, run, bottomRight);
    TermDrawHorizontalLine(x1 + i, y1 + i, x2 - i, topLeft);
    TermDrawVerticalLine(x1 + i, y1 + i, run, topLeft);
  }
  if (fill) TermFillRect(x1 + edge, y1 + edge, x2 - edge, y2 - edge, colour);
}

// Kind 1 is raised outside and sunken inside, kind 2 the reverse, and any other kind is sunken
// twice. The inner box must come second, because the outer one fills the area it lies in.
void TermDrawObjectFrame(int x1, int y1, int x2, int y2, int colour, int kind) {
  TermDrawBevelBox(x1, y1, x2, y2, colour, 1, 2, kind == 1);
  TermDrawBevelBox(x1 + 3, y1 + 3, x2 - 3, y2 - 3, colour, 1, 1, kind == 2);
}

void TermDrawEllipse(int cx, int cy, int r, int colour, float aspect) {
  const EllipseView view = View(cx, cy, r, aspect);
  if (colour == kNoColour || view.outside) return;
  PlotEllipse(cx, cy, r, LineWidth, aspect, view.reach, Always,
              [colour](int px, int py) { TermSetPixel(px, py, colour); });
}

// The columns go through TermDrawLine and so take the current LineWidth; at 0 the ellipse stays
// empty.
void TermFillEllipse(int cx, int cy, int r, int colour, float aspect) {
  const EllipseView view = View(cx, cy, r, aspect);
  if (colour == kNoColour || view.outside) return;
  FillEllipseColumns(cx, cy, r, LineWidth, aspect, view.reach,
                     [colour](int x1, int y1, int x2, int y2) { TermDrawLine(x1, y1, x2, y2, colour); });
}

int TermDrawArc(int cx, int cy, int r, int start, int end, int colour, float aspect) {
  return WalkArc(cx, cy, r, start, end, aspect, LineWidth, Always,
                 [colour](int x, int y) { TermSetPixel(x, y, colour); });
}

int TermDrawShadedArc(int cx, int cy, int r, int start, int end, int colour, float aspect, int raised) {
  int light = 0, dark = 0;
  TermShadeColours(colour, light, dark);
  const int lowerRight = raised ? dark : light, upperLeft = raised ? light : dark;
  // For 0 to 360, the full ring of a touch key, this draws 315 to 360 in the lower right shade,
  // the next step 0 to 135 in the same shade, and the last one 135 to 315 in the upper left shade.
  if (end > 315 || end < start) {
    TermDrawArc(cx, cy, r, 315, end, lowerRight, aspect);
    end = 315;
  }
  int lower = 0;
  if (start < 135) {
    lower = TermDrawArc(cx, cy, r, start, 135, lowerRight, aspect);
    start = 135;
  }
  return std::max(lower, TermDrawArc(cx, cy, r, start, end, upperLeft, aspect));
}

}  // namespace termB
