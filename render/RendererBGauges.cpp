// Renderer B: scales and the objects built from them (bar graphs, sliders,
// diagrams, trends, VU meters, meters, analog clocks), as previews: bars,
// knobs and needles at the start of their range, the trend's time axis at
// 23:00:00, the clock at 11:10:20.

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/CRuntime.h"
#include "render/DateTimeText.h"
#include "render/GaugeGeometry.h"
#include "render/NumberFormat.h"
#include "render/PixelBackEnd.h"
#include "render/RenderSource.h"
#include "render/RendererB.h"
#include "render/ScaleWalk.h"

namespace termB {

namespace {

// Character cell of a font in pixels. Label lengths are counted in characters, so layouts multiply
// them by w and stack text lines by h.
struct Cell {
  int w = 0, h = 0;
};
Cell CellOf(int font) {
  Cell c;
  TermGetFontCellSize(font, c.w, c.h);
  return c;
}

// The object frame of scale and dial objects: a filled bevel 2 pixels wide,
// raised for kind 1.
void DrawObjectBevel(int x1, int y1, int x2, int y2, int background, int frame) {
  TermDrawBevelBox(x1, y1, x2, y2, background, 1, 2, frame == 1);
}

// The count of steps of a range, as a float quotient; 0 for no step.
float StepCount(float min, float max, float step) { return StepCountOf(min, max, step); }

// A raised 3 x 3 bevel mark centred on (x, y).
void Mark3(int x, int y, int colour) { TermDrawBevelBox(x - 1, y - 1, x + 1, y + 1, colour, 1, 1, 1); }

// The values are positional and must follow the member order of ScaleRule; a field inserted there
// would silently shift their meaning here.
constexpr ScaleRule kScaleRule{true, true, false, true, true, false, false, 4, true};

// Drawing target handed to DrawLinearScale: the shared walk decides where marks and labels go, and
// these members put them on the terminal. Text passes kNoColour in the background position, unlike
// the meter labels, which pass a real background.
struct ScaleSink {
  int font, colour;
  void pixel(int x, int y) const { TermSetPixel(x, y, colour); }
  void centred(int x, int y, const std::string& t) const {
    TermDrawStringCentred(x, y, t.c_str(), font, kNoColour, colour);
  }
  void string(int x, int y, const std::string& t) const { TermDrawString(x, y, t.c_str(), font, kNoColour, colour); }
};

}  // namespace

// Bar graphs pass their orientation 0 to 3 straight through as kind. Sliders, the diagram's value
// axis and trends use 0 for an upright scale, the horizontal slider uses 2, and the diagram's
// lower axis uses 4. The trend's right-hand scale differs from its left-hand one by side 1.
int TermDrawScale(int x1, int y1, int x2, int y2, float min, float max, float minorStep, float majorStep, int kind,
                  int side, int startAtOne, int font, int colour) {
  const Cell c = CellOf(font);
  ScaleSink sink{font, colour};
  return DrawLinearScale(kScaleRule, sink, x1, y1, x2, y2, min, max, minorStep, majorStep, kind, side, startAtOne,
                         c.w, c.h);
}

// ------------------------------------------------------------ bar graph

void TermBarGraphLayout(int x1, int y1, int x2, int y2, int scaleShown, int framed, float min, float max,
                        float majorStep, int orientation, int valueBox, int& bx1, int& by1, int& bx2, int& by2,
                        int& font) {
  // The bar starts as the whole object, so an orientation outside 0 to 3 returns that rectangle
  // and leaves font untouched.
  bx1 = x1, by1 = y1, bx2 = x2, by2 = y2;
  if (orientation < 0 || orientation > 3) return;
  const int lbl = TermScaleLabelLength(min, max, majorStep);
  const float n = StepCount(min, max, majorStep);
  if (orientation >= 2) {
    // The callback both tests a candidate font and writes the bar rectangle, so the outputs hold
    // what its last call computed. It must restart from x1, y1, x2 and y2 on each call, because
    // the later adjustments are relative and would otherwise add up over several fonts.
    font = FitLabelFont(TermSizeClass(x2 - x1), [&](int f) {
      const Cell c = CellOf(f);
      const int in = framed ? 6 : 1;
      bx1 = x1 + in, by1 = y1 + in, bx2 = x2 - in, by2 = y2 - in;
      if (valueBox) bx1 += 3, bx2 -= 3, by2 -= 8;
      // End labels are centred on the end marks, so half a label is kept free on both sides: 4
      // characters of 8 pixels take 16 pixels left and right. Without a major step there are no
      // labels to make room for.
      if (scaleShown && majorStep != 0) bx1 += c.w * lbl / 2, bx2 -= c.w * lbl / 2, by1 += c.h + 5;
      return majorStep == 0 || FitsPerLabel(static_cast<uint8_t>(c.w * lbl), bx2 - bx1, n);
    });
  } else {
    // Labels of an upright bar stack on top of each other, so the cell height decides the fit
    // here, where the horizontal bar uses the label width.
    font = FitLabelFont(TermSizeClass(y2 - y1), [&](int f) {
      const Cell c = CellOf(f);
      const int half = c.h / 2, top = y1 + 1, bottom = y2 - 1;
      if (framed)
        bx1 = x1 + 8, by1 = top + half + 6, bx2 = x2 - 8, by2 = bottom - half - 6;
      else
        bx1 = x1 + 1, by1 = top, bx2 = x2 - 1, by2 = bottom;
      if (valueBox) bx2 -= 9, by1 += 3, by2 -= 3;
      if (scaleShown) {
        by1 += half;
        // An odd cell height loses a pixel when halved, and the bottom takes it: a height of 13
        // removes 6 pixels at the top and 7 at the bottom.
        by2 -= half + c.h % 2;
        if (majorStep != 0) bx1 += static_cast<uint8_t>(c.w * lbl) + 4;
      }
      return majorStep == 0 || FitsPerLabel(c.h, by2 - by1, n);
    });
  }
}

// Expects bx1 to by2 and font as TermBarGraphLayout returned them for the same range and
// orientation. The object bevel is filled, so it has to come first or it would cover the scale.
void TermDrawBarGraph(int x1, int y1, int x2, int y2, int border, int scaleShown, int frame, float min, float max,
                      float minorStep, float majorStep, int orientation, int bx1, int by1, int bx2, int by2, int font,
                      int background, int scaleColour) {
  if (frame) DrawObjectBevel(x1, y1, x2, y2, background, frame);
  if (orientation < 0 || orientation > 3) return;
  // The scale and the border run one pixel outside the bar, which leaves the bar area itself free.
  const int sx1 = bx1 - 1, sy1 = by1 - 1, sy2 = by2 + 1;
  const bool horizontal = orientation >= 2;
  if (scaleShown) {
    // Without a border box, two plain lines take its place: one along the scale and one across the
    // end where the bar starts.
    if (!border) {
      if (horizontal) {
        TermDrawLine(sx1, sy1, bx2 + 1, sy1, scaleColour);
        // Orientation 2 starts at the left and 3 at the right.
        const int zero = orientation == 2 ? bx1 : bx2;
        TermDrawLine(zero, by1, zero, by2, scaleColour);
      } else {
        TermDrawLine(sx1, sy1, sx1, sy2, scaleColour);
        // Orientation 1 starts at the top and 0 at the bottom.
        const int zero = orientation == 1 ? sy1 : sy2;
        TermDrawLine(bx1, zero, bx2, zero, scaleColour);
      }
    }
    if (horizontal)
      TermDrawScale(sx1, sy1, bx2 + 1, by2, min, max, minorStep, majorStep, orientation, 0, 0, font, scaleColour);
    else
      TermDrawScale(sx1, sy1, bx2, sy2, min, max, minorStep, majorStep, orientation, 0, 0, font, scaleColour);
  }
  // With frame 0 no object bevel has painted the background, so this box fills itself; otherwise
  // it draws just its edge. It is raised for frame 2, where the outer bevel is not, so the two
  // reliefs stay opposite.
  if (border) TermDrawBevelBox(sx1, sy1, bx2 + 1, sy2, background, frame == 0, 1, frame == 2);
}

// ------------------------------------------------------------ slider

void TermSliderLayout(int x1, int y1, int x2, int y2, int& sx1, int& sy1, int& sx2, int& sy2, int& font, float min,
                      float max, int horizontal, float majorStep, int framed) {
  const int lbl = TermScaleLabelLength(min, max, majorStep);
  const float n = StepCount(min, max, majorStep);
  // An unframed slider gets back 5 of the 6 pixels of inset used below, so its margin is 1 pixel
  // on each side instead of 6.
  const int m = framed ? 0 : -5, f = framed ? 0 : 5;
  const bool labels = majorStep != 0;
  if (horizontal) {
    font = FitLabelFont(TermSizeClass(x2 - x1), [&](int fn) {
      const Cell c = CellOf(fn);
      // At least 7 pixels stay free beyond the scale ends because the knob reaches 7 pixels to
      // either side of its centre. With 8-pixel characters, a 3-character label gives 24 / 2 = 12,
      // while a single character gives 4 and is lifted to 7.
      const int lw = c.w * lbl, half = labels ? std::max(lw / 2, 7) : 7, top = labels ? c.h + 5 : 0;
      sx1 = x1 + half + m + 6, sx2 = x2 + f - half - 6, sy1 = y1 + top + m + 6, sy2 = y2 + f - 6;
      return !labels || FitsPerLabel(lw, sx2 - sx1, n);
    });
  } else {
    font = FitLabelFont(TermSizeClass(y2 - y1), [&](int fn) {
      const Cell c = CellOf(fn);
      // The same knob margin applies upright: half a cell or 7 pixels at top and bottom, even
      // without labels. The label column on the left is the label width plus 5.
      const int left = labels ? std::max(c.w * lbl + 5, 7) : 7, half = std::max(c.h / 2, 7);
      sx1 = x1 + left + m + 6, sx2 = x2 + f - 6, sy1 = y1 + half + m + 6, sy2 = y2 + f - half - 6;
      return !labels || FitsPerLabel(c.h, sy2 - sy1, n);
    });
  }
}

// Takes the scale rectangle from TermSliderLayout, whose end margins leave room for the knob and
// the box. Frame, box, scale, groove and knob are painted in that order, each over the one before.
void TermDrawSlider(int x1, int y1, int x2, int y2, int sx1, int sy1, int sx2, int sy2, int font, float min,
                    float max, float minorStep, float majorStep, int horizontal, int frame, int knobShown,
                    int background, int scaleColour, int knobColour) {
  if (frame) DrawObjectBevel(x1, y1, x2, y2, background, frame);
  // Groove and knob line are drawn in colour 0, or in 8 where the surface below is itself 0 and
  // would hide them.
  const int g = background == 0 ? 8 : 0, k = knobColour == 0 ? 8 : 0;
  const bool steps = minorStep != 0 || majorStep != 0;
  if (horizontal) {
    // The box reaches 8 pixels past the scale ends, one more than the knob, so the knob at the
    // start of the range stays inside its edge.
    if (steps) TermDrawBevelBox(sx1 - 8, sy1, sx2 + 8, sy2, background, 1, 1, frame == 2);
    TermDrawScale(sx1, sy1, sx2, sy2, min, max, minorStep, majorStep, 2, 0, 0, font, scaleColour);
    // Leaving here skips the groove as well as the knob.
    if (!knobShown) return;
    const int c = (sy1 + sy2) / 2;
    TermDrawRectangle(sx1, c - 1, sx2, c + 1, g);
    TermDrawLine(sx1 + 1, c, sx2 - 1, c, g);
    // The knob is centred on sx1, the minimum of a horizontal scale; the upright branch centres it
    // on sy2, the bottom.
    TermDrawBevelBox(sx1 - 7, sy1 + 1, sx1 + 7, sy2 - 1, knobColour, 1, 2, 1);
    TermDrawLine(sx1, sy1 + 3, sx1, c, k);
  } else {
    if (steps) TermDrawBevelBox(sx1, sy1 - 8, sx2, sy2 + 8, background, 1, 1, frame == 2);
    TermDrawScale(sx1, sy1, sx2, sy2, min, max, minorStep, majorStep, 0, 0, 0, font, scaleColour);
    if (!knobShown) return;
    // Repaints the inside of the box after the scale has been drawn, stopping one pixel short of
    // the box edge, so that groove and knob stand on plain background.
    TermFillRect(sx1 + 1, sy1 - 7, sx2 - 1, sy2 + 7, background);
    const int c = (sx1 + sx2) / 2;
    TermDrawRectangle(c - 1, sy1, c + 1, sy2, g);
    TermDrawLine(c, sy1 + 1, c, sy2 - 1, g);
    TermDrawBevelBox(sx1 + 1, sy2 - 7, sx2 - 1, sy2 + 7, knobColour, 1, 2, 1);
    TermDrawLine(sx1 + 3, sy2, c, sy2, k);
  }
}

// ------------------------------------------------------------ diagram

void TermDiagramLayout(float vMin, float vMax, float vStep, float hMin, float hMax, float hStep, int top, int left,
                       int bottom, int right, int& top2, int& left2, int& bottom2, int& right2, int framed,
                       int& font) {
  const int lv = TermScaleLabelLength(vMin, vMax, vStep), lh = TermScaleLabelLength(hMin, hMax, hStep);
  const float nv = StepCount(vMin, vMax, vStep), nh = StepCount(hMin, hMax, hStep);
  // One font serves both axes, so a candidate is accepted only if the horizontal labels fit the
  // plot width and the value labels fit its height. The plot rectangle is computed afresh from the
  // outer one for each candidate.
  font = FitLabelFont(TermSizeClass(bottom - top), [&](int f) {
    const Cell c = CellOf(f);
    // The value labels get a column one character wider than the longest of them. Half a cell at
    // the top and half a label at the right hold the parts of the end labels that stick out beyond
    // the plot.
    top2 = top + c.h / 2, bottom2 = bottom - c.h - 5, left2 = left + (lv + 1) * c.w, right2 = right - c.w * lh / 2;
    if (framed) top2 += 5, left2 += 5, bottom2 -= 5, right2 -= 5;
    return FitsPerLabel(c.w * lh, right2 - left2, nh) && FitsPerLabel(c.h, bottom2 - top2, nv);
  });
}

void TermDiagramMinimumSize(float vMin, float vMax, float vMajor, float vMinor, float hMin, float hMax, float hMajor,
                            float hMinor, int framed, int& width, int& height) {
  // Hands over the layout function itself, so the minimum size follows the same margins as the
  // real layout. A change to the parameters of TermDiagramLayout must also suit
  // DiagramMinimumSize.
  DiagramMinimumSize(&TermDiagramLayout, vMin, vMax, vMajor, vMinor, hMin, hMax, hMajor, hMinor,
                     framed, width, height);
}

void TermDrawDiagram(int x1, int y1, int x2, int y2, int px1, int py1, int px2, int py2, float vMin, float vMax,
                     float vMajor, float vMinor, float hMin, float hMax, float hMajor, float hMinor, int frame,
                     int background, int scaleColour, int font, int gridShown, int gridColour) {
  if (frame) DrawObjectBevel(x1, y1, x2, y2, background, frame);
  // A diagram with no steps at all gets no plot box. As with the bar graph, the box fills itself
  // only when there is no object frame.
  if (vMajor != 0 || vMinor != 0 || hMajor != 0 || hMinor != 0)
    TermDrawBevelBox(px1 - 1, py1 - 1, px2 + 1, py2 + 1, background, frame == 0, 1, frame == 2);
  TermDrawScale(px1 - 1, py1, px1 - 1, py2, vMin, vMax, vMinor, vMajor, 0, 0, 0, font, scaleColour);
  TermDrawScale(px1, py2 + 1, px2, py2 + 1, hMin, hMax, hMinor, hMajor, 4, 0, 0, font, scaleColour);
  if (gridShown)
    TermDrawDiagramGrid(px1, py1, px2, py2, vMax, vMin, hMax, hMin, hMinor, vMinor, vMajor, hMajor, gridColour);
}

namespace {

// The value lines of a grid: every (range / step)-th of the height, from
// the bottom, while below the count.
void DrawValueLines(int px1, int py1, int px2, int py2, double range, double step, int colour) {
  // A negative count means there is nothing that can be drawn, and it has to be checked before the
  // quotient is used as a divisor.
  if (BoundedMarkCount(range, step) < 0) return;
  // The quotient stays fractional, so a last partial step ends up at the top. A range of 100 with
  // step 30 over 200 pixels gives about 3.33 steps of 60 pixels, with lines at 60, 120 and 180
  // from the bottom. With step 25 the quotient is 4 and k stops at 3, leaving out the line on the
  // top edge.
  const float u = StepQuotient(range, step), s = static_cast<float>(py2 - py1) / u;
  for (int64_t k = 1; k < u; ++k)
    TermDrawHorizontalLine(px1, py2 - static_cast<int>(static_cast<float>(k) * s), px2, colour);
}

}  // namespace

void TermDrawDiagramGrid(int px1, int py1, int px2, int py2, float vMax, float vMin, float hMax, float hMin,
                         float hMinor, float vMinor, float vMajor, float hMajor, int colour) {
  // Both steps of an axis must be set before it gets grid lines, and the lines then follow the
  // minor one.
  if (hMinor != 0 && hMajor != 0) {
    const int64_t u = BoundedMarkCount(ScaleRange(hMin, hMax), hMinor);
    // Testing u inside the loop condition guards the division below, since a count of 0 or less
    // ends the loop at once.
    for (int64_t k = 0; u > 0 && k <= u + 1; ++k) {
      const int x = px1 + static_cast<int>(k * (px2 - px1) / u);
      // Lines on the plot's edges are dropped. With 4 steps over 200 pixels, the offsets 0, 50,
      // 100, 150, 200 and 250 leave 50, 100 and 150.
      if (px1 < x && x < px2) TermDrawVerticalLine(x, py1, py2 - py1 + 1, colour);
    }
  }
  if (vMinor != 0 && vMajor != 0) DrawValueLines(px1, py1, px2, py2, ScaleRange(vMin, vMax), vMinor, colour);
}

// ------------------------------------------------------------ VU meter

int TermVUScaleRadius(int a, int b) { return static_cast<int>(static_cast<float>(a - b) * 0.88235295f); }

void TermVUMeterLayout(int x1, int y1, int x2, int y2, int& sx1, int& sy1, int& sx2, int& sy2, int framed,
                       float min, float max, float majorStep, int& font) {
  const int lbl = TermScaleLabelLength(min, max, majorStep), ends = TermScaleLabelLength(min, max, 0);
  const float n = StepCount(min, max, majorStep);
  const int in = framed ? 5 : 0;
  const int left = x1 + in, top = y1 + in, right = x2 - in, bottom = y2 - in;
  font = FitLabelFont(TermSizeClass(x2 - x1), [&](int f) {
    const Cell c = CellOf(f);
    // The side margin is sized by the labels of the range ends alone, measured with step 0, while
    // the fit test uses the longest label of the stepped scale. End labels of 3 characters at 8
    // pixels give 12 + 5 = 17.
    const int m = static_cast<uint8_t>(ends * c.w / 2 + 5);
    // The scale box ends a fifth of the height above the bottom: with top 10 and bottom 110, sy2
    // is 110 - 20 = 90.
    sx1 = left + m, sx2 = right - m, sy1 = top + 3 * c.h / 2 + 4, sy2 = bottom + (top - bottom) * 20 / 100;
    return majorStep == 0 || FitsPerLabel(lbl * c.w, sx2 - sx1, n);
  });
}

void TermDrawVUMeter(int x1, int y1, int x2, int y2, int sx1, int sy1, int sx2, int sy2, int frame, float min,
                     float max, float minorStep, float majorStep, int needleShown, int floatLabels, int font,
                     int background, int scaleColour, int needleColour) {
  const int r = TermVUScaleRadius(sx2, sx1);
  int left = x1, right = x2, top = y1;
  if (frame) {
    DrawObjectBevel(x1, y1, x2, y2, background, frame);
    left = x1 + 5, right = x2 - 5, top = y1 + 5;
  }
  // The inner box covers only the dial part down to sy2. It fills itself when there is no frame
  // and is raised for frame 2.
  TermDrawBevelBox(left, top, right, sy2, background, frame == 0, 1, frame == 2);
  TermDrawVUScale(left, right, sx1, sy1, sx2, min, max, minorStep, majorStep, floatLabels, scaleColour, font);
  // Angles are in thirds of a degree, 1080 to the circle, so 708 is 236 degrees, the left end of
  // the arc and the start of the range. The needle is one pixel shorter than the radius, and its
  // lower limit is the last row inside the box.
  if (needleShown) TermDrawVUNeedle((x1 + x2) / 2, sy1 + r, r - 1, 708, sy2 - 1, needleColour);
}

void TermDrawVUScale(int left, int right, int sx1, int sy1, int sx2, float min, float max, float minorStep,
                     float majorStep, int floatLabels, int colour, int font) {
  const int cx = (left + right) / 2, r = TermVUScaleRadius(sx2, sx1);
  // TermDrawArc takes whole degrees. The arc spans 34 degrees to either side of 270, which points
  // straight up, and lies one row below the circle the ticks are placed on.
  TermDrawArc(cx, sy1 + r + 1, r, 236, 304, colour, 1.0f);
  if (minorStep == 0) return;
  // Adding a half before truncation rounds to the nearest count, so a quotient of 9.9999 still
  // gives 10 steps. The check must come before the conversion to an integer, which is undefined
  // for values out of range.
  const float steps = StepCountOf(min, max, minorStep) + 0.5f;
  if (!std::isfinite(steps) || steps > kMaxMarkCount) return;
  const int16_t n = static_cast<int16_t>(static_cast<int64_t>(steps));
  const float ratio = majorStep / minorStep + 0.5f;
  const int64_t every = std::isfinite(ratio) && ratio <= kMaxMarkCount ? static_cast<int64_t>(ratio) : 0;
  // Starting the counter at its limit makes the first tick a labelled one. With major 25 and minor
  // 5, every is 5: the counter goes to 6 and is reset, the next four ticks count 1 to 4 and are
  // small, and the fifth reaches 5 and is labelled again.
  int64_t counter = every, label = 0;
  WalkVUScale(n, [&](int, int angle) {
    const int x = cx + TermCosScaled(r, angle), y = sy1 + r + TermSinScaled(r, angle);
    if (++counter < every) {
      TermDrawVUTick(x, y, 2, angle, nullptr, colour, font);
      return;
    }
    counter = 0;
    // The value comes from the label's index rather than a running sum, so rounding errors don't
    // build up along the scale. With min -50 and step 25, label 2 has product 50 and is set to
    // exactly 0.
    const float product = majorStep * static_cast<float>(label++);
    const float value = product == -min ? 0.0f : min + product;
    // Without float labels the fraction is cut off, so 2.5 is shown as 2.
    const std::string text = floatLabels ? FormatScaleLabel(value) : crt::Itoa(static_cast<int16_t>(value));
    TermDrawVUTick(x, y, 4, angle, text.c_str(), colour, font);
  });
}

// Draws a tick and, if label is not null, its text above it. ComposeVUTick both plots the tick and
// returns the x position for the label.
void TermDrawVUTick(int x, int y, int size, int angle, const char* label, int colour, int font) {
  const int labelX = ComposeVUTick(x, y, size, angle, [colour](int px, int py) { TermSetPixel(px, py, colour); });
  if (!label) return;
  const Cell c = CellOf(font);
  const int n = static_cast<int>(std::string(label).size());
  // Longer labels sit slightly higher, by one pixel for two characters: 4 characters in a 16-pixel
  // cell are centred at y - 18, and one higher for ticks of size 5 or more.
  TermDrawStringCentred(labelX, y - n / 2 - c.h - (size >= 5 ? 1 : 0), label, font, kNoColour, colour);
}

void TermDrawVUNeedle(int cx, int pivotY, int length, int angle, int limitY, int colour) {
  ComposeVUNeedle(cx, pivotY, length, angle, limitY, 3, true,
                  [colour](int a, int b, int c, int d) { TermDrawLine(a, b, c, d, colour); });
}

// ------------------------------------------------------------ meter

int TermMeterLayout(int cx, int cy, int radius, int sweep, int framed, int& x1, int& y1, int& x2, int& y2,
                    int& font) {
  // The font is set before the screen check, so it is valid even if 0 is returned.
  font = TermSizeClass(2 * radius);
  const int width = RenderScreenWidth(), height = RenderScreenHeight();
  // A centre off the screen returns 0 with the box outputs unset; a box that only sticks out is
  // still written before 0 is returned below.
  if (cx < 0 || cy < 0 || cx > width - 1 || cy > height - 1) return 0;
  MeterBox(cx, cy, radius, sweep,
           [&](int r, int a, int& x, int& y) { TermPolarPoint(cx, cy, r, a, x, y, 0, kNoColour); }, x1, y1, x2, y2);
  if (framed) x1 -= 4, y1 -= 4, x2 += 4, y2 += 7;
  return x1 >= 0 && y1 >= 0 && x2 <= width - 1 && y2 <= height - 1 ? 1 : 0;
}

void TermDrawMeter(int cx, int cy, int x1, int y1, int x2, int y2, int radius, int sweep, float min, float max,
                   float majorStep, float minorStep, int frame, int needleShown, int, int font, int background,
                   int scaleColour, int needleColour) {
  // The frameless meter gives up one pixel of radius, and the scale and needle below follow it.
  if (!frame) radius -= 1;
  const MeterArc arc(sweep);
  if (frame)
    DrawObjectBevel(x1, y1, x2, y2, background, frame);
  else
    TermFillRect(x1, y1, x2, y2, background);
  // From 195 degrees on, the dial is a shaded arc closed by a straight line. The arc call returns
  // the row for that line, whose colour matches the relief: dark for frame 2, light otherwise.
  // Smaller sweeps get a plain arc in the scale colour.
  if (sweep >= 195) {
    const int yb = TermDrawShadedArc(cx, cy, radius, arc.start / 3, arc.end / 3, background, 1.0f, frame == 2);
    int light = 0, dark = 0;
    TermShadeColours(background, light, dark);
    TermDrawLine(cx + TermCosScaled(radius, arc.start), yb, cx + TermCosScaled(radius, arc.end), yb,
                 frame == 2 ? dark : light);
  } else {
    TermDrawArc(cx, cy, radius, arc.start / 3, arc.end / 3, scaleColour, 1.0f);
  }
  // The factor 3 turns the sweep from degrees into the thirds of a degree the scale works in. The
  // needle follows so that it lies over labels and marks.
  TermDrawMeterScale(cx, cy, radius, 3 * sweep, min, max, majorStep, minorStep, background, scaleColour, 1, 1, font);
  if (needleShown) TermDrawNeedle(cx, cy, radius - 6, arc.start, needleColour, 1, 0);
}

void TermDrawMeterScale(int cx, int cy, int radius, int sweepUnits, float min, float max, float majorStep,
                        float minorStep, int background, int colour, int ticksShown, int labelsShown, int font) {
  // 810 is straight up and the sweep is split evenly around it: 240 degrees are 720 units, so the
  // scale starts at 450 and runs clockwise to 1170, which wraps to 90.
  const int start = 810 - sweepUnits / 2, rt = radius - 3;
  const float range = ScaleRange(min, max);
  // Counts taken as 8 bits, as the terminal keeps them.
  auto count8 = [&](float step) {
    const int64_t c = BoundedMarkCount(range, step);
    // A count of 0 means no marks to the loops below, and it also keeps angleAt from dividing by
    // zero.
    return c < 0 ? 0 : static_cast<int>(static_cast<uint8_t>(c));
  };
  auto angleAt = [&](int k, int o) {
    // Fixed-point division with 16 fraction bits keeps the truncation error of a single step from
    // growing with k. For 720 units in 10 steps, k = 3 gives 216, so the angle is 450 + 216 = 666.
    const int a = start + static_cast<int>((k * ((static_cast<int64_t>(sweepUnits) << 16) / o)) >> 16);
    return a > 1079 ? a - 1080 : a;
  };
  if (const int o = ticksShown ? count8(minorStep) : 0; o != 0)
    for (int k = 0; k <= o; ++k) {
      const int a = angleAt(k, o);
      const int px = cx + TermCosScaled(rt, a), py = cy + TermSinScaled(rt, a);
      // A minor mark is 2 by 2 pixels. Past 810 it uses the columns px - 1 and px, otherwise px
      // and px + 1.
      for (int y = py - 1; y <= py; ++y) {
        TermSetPixel(a > 810 ? px - 1 : px, y, colour);
        TermSetPixel(a < 811 ? px + 1 : px, y, colour);
      }
    }
  if (const int o = count8(majorStep); o != 0) {
    const Cell c = CellOf(font);
    const int last = sweepUnits == 1080 ? o - 1 : o;  // a full circle's last label would cover the first
    for (int k = 0; k <= last; ++k) {
      const int a = angleAt(k, o);
      const float product = static_cast<float>(k) * majorStep;
      const float value = product == -min ? 0.0f : min + product;
      const std::string text = FormatScaleLabel(value);
      const int len = static_cast<int>(text.size());
      // The label centre is pulled inwards by the full text width across and by 9/5 of the cell
      // height down, so long labels stay clear of the marks. At radius 100 with 3 characters of 8
      // by 16 pixels, the radii are 74 across and 72 down.
      const int x = cx + TermCosScaled(radius - len * c.w - 2, a) + (a < 810 ? 1 : 0);
      const int y = cy + TermSinScaled(radius - 9 * c.h / 5, a);
      if (labelsShown) TermDrawStringCentred(x, y, text.c_str(), font, background, colour);
      if (ticksShown) Mark3(cx + TermCosScaled(rt, a), cy + TermSinScaled(rt, a), colour);
    }
  }
}

// LineWidth is shared drawing state that the callback changes from line to line. It is saved first
// and restored at the end, so callers keep their own width.
void TermDrawNeedle(int cx, int cy, int length, int angle, int colour, int hub, int heavy) {
  const uint8_t saved = LineWidth;
  ComposeNeedle(cx, cy, length, angle, heavy != 0, [colour](int a, int b, int c, int d, int width) {
    LineWidth = static_cast<uint8_t>(width);
    TermDrawLine(a, b, c, d, colour);
  });
  // The hub must not inherit the width of the last needle line. Its radius grows with the needle:
  // a length of 80 gives 80 / 16 + 1 = 6.
  LineWidth = 1;
  if (hub) {
    TermFillEllipse(cx, cy, length / 16 + 1, colour, 1.0f);
    TermDrawShadedArc(cx, cy, length / 16 + 1, 0, 360, colour, 1.0f, 1);
  }
  LineWidth = saved;
}

// ------------------------------------------------------------ analog clock

void TermDrawAnalogClock(int cx, int cy, int radius, int secondsShown, int frame, int face, int markColour,
                         int handColour, int handsShown) {
  int r = radius;
  if (frame) {
    TermDrawBevelBox(cx - radius, cy - radius, cx + radius, cy + radius, face, 1, 2, frame == 1);
    // Takes off the 2 pixels of the bevel, so ring, marks and hands keep the same distance from
    // the inner edge with or without a frame.
    r = radius - 2;
  } else {
    TermFillRect(cx - radius, cy - radius, cx + radius, cy + radius, face);
  }
  TermDrawShadedArc(cx, cy, r - 4, 0, 360, face, 1.0f, frame == 2);
  const bool large = r >= 40;
  // The marks lie 8 pixels inside r, the same inset TermDrawClockHands applies to its radius, so
  // hands and marks share one measure.
  const int rm = r - 8;
  auto mark = [&](int x, int y) {
    if (large)
      Mark3(x, y, markColour);
    else
      TermSetPixel(x, y, markColour);
  };
  ComposeClockFace(cx, cy, rm, large, TermCosScaled, TermSinScaled, mark,
                   [&](int x, int y) { TermSetPixel(x, y, markColour); });
  // The hands routine expects the top left corner and adds the radius to find the centre, hence cx
  // - r and cy - r. Passing no previous time and redrawAll 1 draws the numerals and erases
  // nothing.
  if (handsShown) TermDrawClockHands(cx - r, cy - r, r, secondsShown, face, markColour, handColour, 11, 10, 20, nullptr, 1);
}

void TermDrawClockHands(int x, int y, int radius, int secondsShown, int face, int markColour, int handColour,
                        int hour, int minute, int second, ClockTime* previous, int redrawAll) {
  const uint8_t savedWidth = LineWidth;
  const int cx = x + radius, cy = y + radius;
  // One routine draws and erases, so erasing covers the same geometry as the earlier drawing. The
  // caller supplies the face colour for erasing.
  auto draw = [&](int h, int m, int s, int colour, bool erasing) {
    const ClockHands hands(radius - 8, h, m, s);
    TermDrawNeedle(cx, cy, hands.hourLength, hands.hourAngle, colour, 1, 1);
    TermDrawNeedle(cx, cy, hands.minuteLength, hands.minuteAngle, colour, 0, 0);
    if (!secondsShown) return;
    const int sx = cx + TermCosScaled(hands.secondLength, hands.secondAngle);
    const int sy = cy + TermSinScaled(hands.secondLength, hands.secondAngle);
    // If the second mark would come within 4 pixels of the minute hand's length, it shrinks to a
    // single pixel. A larger mark is erased with a plain fill of the same 3 by 3 area, because a
    // bevel in the face colour would leave its light and dark edges.
    if (hands.secondLength - hands.minuteLength < 4)
      TermSetPixel(sx, sy, colour);
    else if (erasing)
      TermFillRect(sx - 1, sy - 1, sx + 1, sy + 1, face);
    else
      Mark3(sx, sy, colour);
  };
  if (redrawAll) {
    const int font = TermSizeClass(2 * radius);
    const Cell c = CellOf(font);
    const int rs = ClockHands(radius - 8, 0, 0, 0).secondLength;
    const char* const numbers[4] = {"3", "6", "9", "12"};
    for (int i = 0; i < 4; ++i) {
      int nx = 0, ny = 0;
      // A step of 270 units is 90 degrees, which puts 3 at the right, 6 at the bottom, 9 at the
      // left and 12 at the top.
      ClockNumeralPoint(cx, cy, rs, static_cast<int>(std::string(numbers[i]).size()), c.w, c.h, i * 270, nx, ny);
      TermDrawStringCentred(nx, ny, numbers[i], font, face, markColour);
    }
  } else if (previous && (previous->hour != hour || previous->minute != minute ||
                          (secondsShown && second % 15 < 3))) {
    // The old hands are drawn over in the face colour before the new ones appear, as the two can
    // overlap and the new ones must stay whole.
    draw(previous->hour, previous->minute, previous->second, face, true);
  }
  draw(hour, minute, second, handColour, false);
  // Remembers the time just drawn, which the next call needs to erase these hands.
  if (previous) *previous = {static_cast<uint8_t>(hour), static_cast<uint8_t>(minute), static_cast<uint8_t>(second)};
  LineWidth = savedWidth;
}

// ------------------------------------------------------------ trend

namespace {

constexpr uint32_t kPreviewEndTime = 82800;  // 23:00:00

}  // namespace

void TermTrendLayout(float min, float max, int sides, int top, int left, int bottom, int right, int& top2,
                     int& left2, int& bottom2, int& right2, int withoutSeconds, int framed, float majorStep,
                     int& font, int reserveBottom) {
  const int lbl = TermScaleLabelLength(min, max, majorStep);
  const float n = StepCount(min, max, majorStep);
  // Candidates are judged by the height available to the value labels; the width of the time
  // labels only shapes the side margins.
  font = FitLabelFont(TermSizeClass(bottom - top), [&](int f) {
    const Cell c = CellOf(f);
    // Half a time label has to fit beyond each end of the plot, 5 characters without seconds or 8
    // with them: 20 or 32 pixels at a width of 8. Below the plot, two text lines are kept, for
    // times and dates.
    const int v = (withoutSeconds ? 5 * c.w : 8 * c.w) / 2;
    top2 = top + 3, left2 = left + v, bottom2 = bottom - 2 * c.h - 9, right2 = right - v;
    // Value labels and the overhang of the time labels share the same margin, so the larger need
    // wins instead of the two being added.
    if (sides == 1 || sides == 3) left2 = std::max(left2, left + c.w * lbl + 5);
    if (sides == 2 || sides == 3) right2 = std::min(right2, right - c.w * lbl - 5);
    if (framed) top2 += 5, left2 += 5, bottom2 -= 5, right2 -= 5;
    if (reserveBottom) bottom2 -= 31;
    return majorStep == 0 || FitsPerLabel(c.h, bottom2 - top2, n);
  });
}

// Expects the plot rectangle and font from TermTrendLayout. Grid and pens come after the box,
// which may be filled and would cover them.
void TermDrawTrend(int x1, int y1, int x2, int y2, int px1, int py1, int px2, int py2, float min, float max,
                   float minorStep, float majorStep, int sides, int timeSpan, int timeStep, int minorTimeStep,
                   int timeAxisShown, int frame, int gridShown, int font, int background, int scaleColour,
                   int gridColour, const uint8_t penColours[6], int reserveBottom) {
  if (frame) DrawObjectBevel(x1, y1, x2, reserveBottom ? y2 - 29 : y2, background, frame);
  TermDrawBevelBox(px1 - 1, py1 - 1, px2 + 1, py2 + 1, background, frame == 0, 1, frame == 2);
  TermDrawTrendScales(x1, x2, y1, y2, px1, py1, px2, py2, min, max, minorStep, majorStep, sides, font, scaleColour,
                      reserveBottom);
  // Steps of a minute or more are labelled without seconds, so the layout should have been asked
  // for the same form. The axis begins below the plot box, whose edge lies at py2 + 1.
  if (timeAxisShown)
    TermDrawTrendTimeAxis(x1, x2, px1, py1, px2, py2 + 2, timeSpan, timeStep, minorTimeStep, kPreviewEndTime,
                          timeStep > 59, frame, font, background, scaleColour);
  if (gridShown)
    TermDrawTrendGrid(px1, py1, px2, py2, max, min, timeSpan, minorTimeStep, minorStep, majorStep, kPreviewEndTime,
                      gridColour);
  if (!penColours) return;
  // The sample curves are six straight lines laid out in sixths of the plot height, kept one pixel
  // away from its left and right sides. A null colour table leaves them out.
  const int a = px1 + 1, b = px2 - 1, K = (py2 - py1) / 6;
  const int pens[6][2] = {{py1 + K, py1 + 2 * K}, {py2 - K, py2 - 1},       {py2 + 1, py1 + 1},
                          {py2 - 2 * K, py1 + K}, {py1 + 2 * K, py1 + 3 * K}, {py1 + 1, py2 - 2 * K}};
  for (int i = 0; i < 6; ++i) TermDrawLine(a, pens[i][0], b, pens[i][1], penColours[i]);
}

void TermDrawTrendScales(int x1, int x2, int y1, int y2, int px1, int py1, int px2, int py2, float min, float max,
                         float minorStep, float majorStep, int sides, int font, int colour, int reserveBottom) {
  // Keeps the clearing below off the 2-pixel object bevel; with a reserved bottom area, it also
  // stops above that area.
  y1 += 2;
  y2 = (reserveBottom ? y2 - 31 : y2) - 2;
  if (sides == 1 || sides == 3) {
    // The label column is cleared in the colour found at its own corner, so the scale can be
    // redrawn over old labels without being told the background. The fill stops at px1 - 2, next
    // to the plot box edge.
    TermFillRect(x1 + 2, y1, px1 - 2, y2, TermGetPixel(x1 + 2, y1));
    TermDrawScale(px1 - 1, py1, px2, py2, min, max, minorStep, majorStep, 0, 0, 0, font, colour);
  }
  if (sides == 2 || sides == 3) {
    TermFillRect(px2 + 2, y1, x2 - 2, y2, TermGetPixel(px2 + 2, y1));
    TermDrawScale(px1, py1, px2 + 1, py2, min, max, minorStep, majorStep, 0, 1, 0, font, colour);
  }
}

void TermDrawTrendTimeAxis(int x1, int x2, int px1, int py1, int px2, int y, int timeSpan, int timeStep,
                           int minorTimeStep, uint32_t endTime, int withoutSeconds, int frame, int font,
                           int stripColour, int colour) {
  const Cell c = CellOf(font);
  const int lx1 = frame ? x1 + 2 : x1, lx2 = frame ? x2 - 2 : x2;
  // Without a frame, the strip takes its colour from the screen, so this pixel must be read before
  // the fills below.
  const int strip = frame ? stripColour : TermGetPixel(px1, y + 4);
  if (minorTimeStep != 0 || timeStep != 0) TermFillRect(px1, y, px2, y + 4, strip);
  if (timeStep != 0) TermFillRect(lx1, y + 5, lx2, y + 5 + 2 * c.h, strip);
  const int64_t W = px2 - px1;
  if (minorTimeStep != 0) {
    // Marks are limited to the plot's width, while the labels further down may extend to the
    // object's edges.
    TermSetLimitRect(px1, py1, px2, y + 4);
    WalkTimeMarks(timeSpan, minorTimeStep, W, endTime,
                  [&](int64_t, int offset, int64_t) { TermDrawVerticalLine(px1 + offset, y, 2, colour); });
    TermClearLimitRect();
  }
  if (timeStep != 0) {
    uint32_t previous = 0;
    WalkTimeMarks(timeSpan, timeStep, W, endTime, [&](int64_t k, int offset, int64_t d) {
      const int x = px1 + offset;
      // The limit is switched twice per mark, because mark and label need different areas.
      TermSetLimitRect(px1, py1, px2, y + 4);
      TermDrawVerticalLine(x, y, 3, colour);
      const int64_t t0 = static_cast<int64_t>(endTime) - d * timeStep;
      // Subtracting the remainder puts labels on whole multiples of the step. With end 82830, step
      // 60 and d = 5, the mark k = 5 gives 82530 + 300 - 30 = 82800, which is 23:00:00.
      const uint32_t t = static_cast<uint32_t>(t0 + k * timeStep - static_cast<int64_t>(endTime % timeStep));
      const std::string text = TermFormatTimeOfDay(t, withoutSeconds != 0);
      TermSetLimitRect(lx1, y + 5, lx2, y + 5 + 2 * c.h);
      TermDrawString(x - static_cast<int>(text.size()) * c.w / 2, y + 5, text.c_str(), font, kNoColour, colour);
      // A date goes on the second text line where the day changes from the previous mark. The
      // first mark has no predecessor, so it gets none.
      if (k > 0 && TermIsOtherDay(t, previous)) {
        std::string date, time;
        TermFormatDateTimeSeconds(nullptr, date, time, t);
        TermDrawString(x - static_cast<int>(date.size()) * c.w / 2, y + c.h + 7, date.c_str(), font, kNoColour,
                       colour);
      }
      previous = t;
    });
  }
  // The last label leaves its limit in force, and later drawing would be cut to the label strip
  // without this.
  TermClearLimitRect();
}

void TermDrawTrendGrid(int px1, int py1, int px2, int py2, float max, float min, int timeSpan, int minorTimeStep,
                       float minorStep, float majorStep, uint32_t endTime, int colour) {
  if (minorTimeStep > 0 && timeSpan > 0) {
    const int64_t t = timeSpan / minorTimeStep, W = px2 - px1;
    if (t > 0 && t + 2 <= static_cast<int64_t>(kMaxMarkCount)) {
      // A dense grid keeps every u-th line.
      const int64_t u = W / 2 < t + 2 ? std::max<int64_t>((t + 2) / 4, 1) : 1;
      // Moves the lines left by the time elapsed since the last whole step. With end 82830, step
      // 60, span 600 and 300 pixels, the phase is 15, so lines fall at 15, 45 and so on up to 285.
      // The two extra values of k cover the gap this shift opens at the right.
      const int64_t phase = (endTime % minorTimeStep) * W / timeSpan;
      for (int64_t k = 0; k < t + 2; k += u) {
        const int x = px1 + static_cast<int>(k * W / t - phase);
        if (px1 < x && x < px2) TermDrawVerticalLine(x, py1, py2 - py1 + 1, colour);
      }
    }
  }
  // One step is enough for value lines here: the minor one if set, otherwise the major one. The
  // diagram grid asks for both.
  if (minorStep != 0 || majorStep != 0)
    DrawValueLines(px1, py1, px2, py2, ScaleRange(min, max), minorStep != 0 ? minorStep : majorStep, colour);
}

}  // namespace termB
