// Renderer C: its objects as previews. The geometry follows the colour
// renderer's objects, drawn in set pixels: text areas are cleared, frames
// are shadow frames, scales and labels are in the 5 x 5 font, and several
// objects are simpler (no grids, pens or hands).

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/CRuntime.h"
#include "render/DateTimeText.h"
#include "render/GaugeGeometry.h"
#include "render/NumberFormat.h"
#include "render/PixelBackEnd.h"
#include "render/RendererC.h"
#include "render/ScaleWalk.h"
#include "render/TextObjectTexts.h"

namespace termC {

namespace {

// Draws preview objects, from text fields and scales to meters, clocks, trends and sliders, out of
// set-pixel primitives. Where an object has a layout function, that one shrinks the outer box to
// leave room for labels and frame, and the draw function then takes the inner box, so both depend
// on the same label cell. Text objects go through DrawTextField, linear scales through
// DrawScaleWith into DrawLinearScale. Line width and line pattern are shared renderer state, so
// code that changes them for one step sets them again afterwards.
struct Cell {
  int w = 0, h = 0, sx = 0, sy = 0;
};
// An unknown font leaves w and h untouched in TermGetFontCellSize, so the zeros of Cell's defaults
// are what make such a cell empty.
Cell CellOf(int font) {
  Cell c;
  TermGetFontCellSize(font, c.w, c.h);
  TermGetFontSpacing(font, c.sx, c.sy);
  return c;
}
constexpr int kLabelFont = 0;
// Has to equal what CellOf(kLabelFont) gives, since the layouts reckon with this constant while
// the drawing looks the font up.
const Cell kLabelCell = {5, 5, 0, 0};

// A text field of n characters: the shadow frame around it when framed,
// then its text rectangle cleared (unless `clear` is off) and the text at
// its top left or centred on its middle. `extraRows` lengthens the cleared
// rectangle.
void DrawTextField(int x, int y, int font, int n, int frame, const std::string& text, bool centred,
                   bool clear = true, int extraRows = 0) {
  const Cell c = CellOf(font);
  // Leaves 6 pixels before the text rectangle and 5 after it. Four characters of font 1 take 4 * 8
  // - 1 = 31, so the text runs from x + 6 to x + 37 and the frame ends at x + 42.
  if (frame) TermDrawShadowFrame(x, y, x + n * c.w - c.sx + 11, y + c.h - c.sy + 11);
  const int tx = frame ? x + 6 : x, ty = frame ? y + 6 : y;
  const int tr = tx + n * c.w - c.sx, tb = ty + c.h - c.sy + extraRows;
  if (clear) TermClearRect(tx, ty, tr, tb);
  if (centred)
    TermDrawStringCentredX((tx + tr) / 2, ty, text.c_str(), font);
  else
    TermDrawString(tx, ty, text.c_str(), font);
}

// One of the eight fields of a multiple choice, never past its 8 bytes.
std::string ChoiceField(const char* block, int i) { return std::string(block + 8 * i, strnlen(block + 8 * i, 8)); }

// The decimal text of an integer.
int DecimalLength(int32_t v) { return static_cast<int>(crt::Itoa(v).size()); }

constexpr ScaleRule kIntScale{false, false, true, false, false, true, true, 4, false};
// Truncating a 32-bit float position could put the last mark a pixel short, so farEnd pins a mark
// at a whole count to the line's end. Kind 4 draws nothing with this rule.
constexpr ScaleRule kFloatScale{false, false, true, false, true, false, true, 3, true};

struct ScaleSink {
  int font;
  void pixel(int x, int y) const { TermPlotPixelOn(x, y); }
  void centred(int x, int y, const std::string& t) const { TermDrawStringCentred(x, y, t.c_str(), font); }
  void string(int x, int y, const std::string& t) const { TermDrawString(x, y, t.c_str(), font); }
};

// The scale with float or integer labels (the values truncated).
int DrawScaleBy(int floatLabels, int x1, int y1, int x2, int y2, float min, float max, float minorStep,
                float majorStep, int kind, int side, int startAtOne) {
  // With integer labels the limits and steps themselves are truncated, not only the texts: a step
  // of 2.5 is walked as 2, so the marks move too.
  if (floatLabels)
    return TermDrawScaleFloat(x1, y1, x2, y2, min, max, minorStep, majorStep, kind, side, startAtOne, kLabelFont);
  return TermDrawScaleInt(x1, y1, x2, y2, static_cast<int32_t>(min), static_cast<int32_t>(max),
                          static_cast<int32_t>(minorStep), static_cast<int32_t>(majorStep), kind, side, startAtOne,
                          kLabelFont);
}

// A label value as the terminal prints it: "%g", or a 32-bit integer.
std::string ValueText(double value, int floatLabels) {
  return floatLabels ? FormatScaleLabel(static_cast<float>(value)) : crt::Itoa(static_cast<int32_t>(value));
}

// The pattern-1 fill of a track, the pattern then 0 again.
void FillTrack(int x1, int y1, int x2, int y2) {
  // TermFillRectPattern gives back the pattern it found, which is 1 here, so it takes the last
  // call to return later lines to pattern 0.
  TermSetLinePattern(1);
  TermFillRectPattern(x1, y1, x2, y2);
  TermSetLinePattern(0);
}

void Solid3x3(int x, int y) {
  for (int j = -1; j <= 1; ++j)
    for (int i = -1; i <= 1; ++i) TermPlotPixelOn(x + i, y + j);
}

constexpr uint32_t kPreviewEndTime = 82800;  // 23:00:00

}  // namespace

// ------------------------------------------------------------ text fields

void TermDrawDigitalText(int x, int y, const char* offText, const char* onText, int font, int centred, int frame) {
  DrawTextField(x, y, font, TermLongerLength(offText, onText), frame, ShownDigitalText(offText, onText),
                centred != 0);
}

void TermDrawNumeric(int x, int y, int font, int width, int decimals, int leadingZeros, int centred, float offset,
                     float scale, int frame) {
  const std::string text =
      NumericPreviewText(TermFormatNumber(width, decimals, 1, offset, scale, 0, 0, leadingZeros ? ' ' : '_'), width,
                         leadingZeros != 0, centred != 0);
  DrawTextField(x, y, font, width, frame, text, centred != 0);
}

void TermDrawMultipleChoice(int x, int y, const char* block, int font, int centred, int frame) {
  const int n = TermLongestOfEight(block);
  std::string first;
  for (int i = 0; block && i < 8 && first.empty(); ++i) first = ChoiceField(block, i);
  // With all eight fields empty n is 0 too: a framed object still shows its empty frame, measured
  // as in DrawTextField, and an unframed one draws and clears nothing.
  if (first.empty()) {
    if (frame) {
      const Cell c = CellOf(font);
      TermDrawShadowFrame(x, y, x + n * c.w - c.sx + 11, y + c.h - c.sy + 11);
    }
    return;
  }
  DrawTextField(x, y, font, n, frame, first, centred != 0);
}

void TermDrawAscii(int x, int y, int font, int length, int centred, int frame) {
  DrawTextField(x, y, font, length, frame, AsciiPreviewText(length, centred != 0), centred != 0);
}

void TermDrawJump(int x, int y, int font, int length, int centred, const char* text, int frame) {
  // The last argument turns the clearing off, so what is already drawn stays visible between the
  // letters.
  DrawTextField(x, y, font, length, frame, PlainFieldText(text, centred != 0), centred != 0, false);
}

void TermDrawAlarmBanner(int x, int y, int font, int length) {
  DrawTextField(x, y, font, length, 0, PlaceholderText('A', length), false);
}

void TermDrawDigitalClock(int x, int y, int weekday, int date, int time, int font, int frame) {
  const std::string text = TermClockText(weekday != 0, date != 0, time != 0, false);
  // The extra rows cancel the vertical spacing that DrawTextField takes off, so an unframed clock
  // in font 1 clears down to y + 8 - 1 + 1 = y + 8.
  DrawTextField(x, y, font, static_cast<int>(text.size()), frame, text, false, true, CellOf(font).sy);
}

// ------------------------------------------------------------ scales

namespace {

int DrawScaleWith(const ScaleRule& rule, int x1, int y1, int x2, int y2, double min, double max, double minorStep,
                  double majorStep, int kind, int side, int startAtOne, int font) {
  const Cell c = CellOf(font);
  ScaleSink sink{font};
  return DrawLinearScale(rule, sink, x1, y1, x2, y2, min, max, minorStep, majorStep, kind, side, startAtOne, c.w,
                         c.h);
}

}  // namespace

int TermDrawScaleInt(int x1, int y1, int x2, int y2, int32_t min, int32_t max, int32_t minorStep, int32_t majorStep,
                     int kind, int side, int startAtOne, int font) {
  return DrawScaleWith(kIntScale, x1, y1, x2, y2, min, max, minorStep, majorStep, kind, side, startAtOne, font);
}

int TermDrawScaleFloat(int x1, int y1, int x2, int y2, float min, float max, float minorStep, float majorStep,
                       int kind, int side, int startAtOne, int font) {
  return DrawScaleWith(kFloatScale, x1, y1, x2, y2, min, max, minorStep, majorStep, kind, side, startAtOne, font);
}

// ------------------------------------------------------------ bar graph

void TermDrawBarGraph(int x1, int y1, int x2, int y2, int border, int scaleShown, int frame, float min, float max,
                      float minorStep, float majorStep, int orientation, int valueBox, int& bx1, int& by1, int& bx2,
                      int& by2, int floatLabels) {
  const Cell c = kLabelCell;
  int lbl = TermScaleLabelLength(min, max, majorStep);
  if (orientation == 2 || orientation == 3) {
    lbl = TermScaleLabelLength(min, max, 0);
    if (frame) {
      TermDrawShadowFrame(x1, y1, x2, y2);
      x1 += 3, y1 += 5, x2 -= 3, y2 -= 5;
    }
    if (valueBox) y2 -= 7;
    if (scaleShown) {
      // The commas keep all three changes under the condition. For 0 to 100 half a label, 15 / 2 =
      // 7 pixels, is reserved at each end and 9 rows above, which puts the labels' top row on the
      // old y1.
      if (majorStep != 0) x1 += c.w * lbl / 2, x2 -= c.w * lbl / 2, y1 += c.h + 4;
      TermDrawLine(x1, y1, x2, y1);
      // The base line stands where the bar begins. Orientation doubles as the scale's kind, which
      // counts from the same end.
      const int zero = orientation == 2 ? x1 : x2;
      TermDrawLine(zero, y1, zero, y2);
      DrawScaleBy(floatLabels, x1, y1, x2, y2, min, max, minorStep, majorStep, orientation, 0, 0);
    }
  } else if (orientation == 0 || orientation == 1) {
    if (frame) {
      TermDrawShadowFrame(x1, y1, x2, y2);
      const int a = c.h / 2;
      x1 += 5, y1 += a + 4, x2 -= 5, y2 -= a + 4;
    }
    if (valueBox) x2 -= 7;
    if (scaleShown) {
      // Room for the widest label left of the axis: 0 to 100 by 25 gives 3 * 5 + 4 = 19, and
      // DrawLinearScale starts that label at x1 - 19, the old edge.
      if (majorStep != 0) x1 += static_cast<uint8_t>(c.w * lbl) + 4;
      y1 += c.h / 2;
      y2 -= c.h / 2;
      TermDrawLine(x1, y1, x1, y2);
      const int zero = orientation == 1 ? y1 : y2;
      TermDrawLine(x1, zero, x2, zero);
      DrawScaleBy(floatLabels, x1, y1, x2, y2, min, max, minorStep, majorStep, orientation, 0, 0);
    }
  }
  if (border) TermDrawRectangle(x1, y1, x2, y2);
  // The caller gets the rectangle left after frame, value box and scale. An orientation outside
  // 0..3 hands back the input unchanged.
  bx1 = x1, by1 = y1, bx2 = x2, by2 = y2;
}

// ------------------------------------------------------------ VU meter

void TermVUMeterLayout(int x1, int y1, int x2, int y2, int& sx1, int& sy1, int& sx2, int& sy2, int framed,
                       float min, float max) {
  const int lbl = TermScaleLabelLength(min, max, 0);
  const int m = static_cast<uint8_t>(lbl * kLabelCell.w / 2 + 4) + (framed ? 2 : 0);
  if (framed) y1 += 2, y2 -= 2;
  sx1 = x1 + m;
  sx2 = x2 - m;
  sy1 = y1 + 11;
  // Leaves the lowest fifth of the height under the arc: y1 = 0 and y2 = 100 give sy2 = 80.
  sy2 = y2 + (y1 - y2) * 20 / 100;
}

void TermDrawVUMeter(int x1, int y1, int x2, int y2, int sx1, int sy1, int sx2, int sy2, int frame, float min,
                     float max, float minorStep, float majorStep, int, int needleShown, int floatLabels) {
  const int cx = (x1 + x2) / 2;
  if (frame) {
    TermDrawShadowFrame(x1, y1, x2, y2);
    FillTrack(x1 + 3, sy2, x2 - 3, y2 - 3);
    TermDrawLine(x1 + 3, sy2, x2 - 3, sy2);
  }
  // The arc runs 34 degrees to each side of straight up, so its chord is about 1.118 r. A width of
  // 100 gives r = 88 and a chord of about 98, which nearly spans sx1 to sx2.
  const int r = static_cast<int>(static_cast<float>(sx2 - sx1) * 0.88235295f);
  const int py = sy1 + static_cast<uint8_t>(r);
  TermDrawArc(cx, py + 1, r, 236, 304, 1.0f);
  if (minorStep != 0) {
    const int64_t t = BoundedMarkCount(ScaleRange(min, max), minorStep);
    const double ratio = majorStep / minorStep;
    // Minor marks per major mark. A ratio that is not finite or too large gives 0, which keeps the
    // cast defined and makes each mark a long one.
    const int64_t every = std::isfinite(ratio) && std::fabs(ratio) <= kMaxMarkCount ? static_cast<int64_t>(ratio) : 0;
    // Starting at the full count makes the first mark a labelled one. With steps 25 and 5, marks
    // 0, 5 and 10 get the labels min, min + 25 and min + 50.
    int64_t counter = every;
    double value = min;
    WalkVUScale(
        t,
        [&](int, int angle) {
          const int x = cx + TermCosScaled(r, angle), y = py + TermSinScaled(r, angle);
          if (++counter < every) {
            TermDrawVUTick(x, y, 2, angle, nullptr);
            return;
          }
          counter = 0;
          TermDrawVUTick(x, y, 4, angle, ValueText(value, floatLabels).c_str());
          value = static_cast<float>(value + majorStep);
        },
        true);
  }
  // Angle 708 is 236 degrees in thirds of a degree, the start of the arc, so the needle rests at
  // min.
  if (needleShown) TermDrawVUNeedle(cx, py, static_cast<uint8_t>(r) - 1, 708, sy2 - 1);
}

void TermDrawVUTick(int x, int y, int size, int angle, const char* label) {
  const int labelX = ComposeVUTick(x, y, size, angle, TermPlotPixelOn);
  if (label) TermDrawStringCentred(labelX, size == 4 ? y - 6 : y - 7, label, kLabelFont);
}

void TermDrawVUNeedle(int cx, int pivotY, int length, int angle, int limitY) {
  ComposeVUNeedle(cx, pivotY, length, angle, limitY, 2, false, TermDrawLine);
}

// ------------------------------------------------------------ meter

int TermMeterLayout(int cx, int cy, int radius, int sweep, int framed, int& x1, int& y1, int& x2, int& y2) {
  // The 0 passed to TermPolarPoint makes it reckon the point without drawing a line, so the layout
  // leaves the screen alone.
  MeterBox(cx, cy, radius, sweep, [&](int r, int a, int& x, int& y) { TermPolarPoint(cx, cy, r, a, x, y, 0); }, x1,
           y1, x2, y2);
  if (framed) x1 -= 4, y1 -= 4, x2 += 4, y2 += 4;
  return 1;
}

void TermDrawMeter(int cx, int cy, int x1, int y1, int x2, int y2, int radius, int sweep, float min, float max,
                   float majorStep, float minorStep, int frame, int needleShown, int floatLabels) {
  const MeterArc arc(sweep);
  const int s = 3 * sweep;
  TermDrawArc(cx, cy, radius, arc.start / 3, arc.end / 3, 1.0f);
  if (frame) TermDrawShadowFrame(x1, y1, x2, y2);
  const float range = ScaleRange(min, max);
  auto angleAt = [&](int64_t k, int64_t count) {
    // Angles are thirds of a degree, and the step keeps 16 fractional bits. A 270 degree sweep in
    // 10 steps is 810 / 10 = 81 a step, so k = 3 lies 243 past the start; a result past 1079 wraps
    // by one turn.
    const int a = arc.start + TermRoundFixed(k * ((static_cast<int64_t>(s) << 16) / count));
    return a > 1079 ? a - 1080 : a;
  };
  // A negative count becomes 0 and skips the loop, which also keeps angleAt from dividing by 0.
  if (const int64_t o = static_cast<uint8_t>(std::max<int64_t>(BoundedMarkCount(range, minorStep), 0)); o != 0)
    for (int64_t k = 0; k <= o; ++k) {
      const int a = angleAt(k, o);
      const int px = cx + TermCosScaled(radius - 3, a), py = cy + TermSinScaled(radius - 3, a);
      for (int y = py - 1; y <= py; ++y) {
        // The mark is two pixels wide and leans inward at the top: up to 810, straight up, it
        // covers px and px + 1, beyond that px - 1 and px.
        TermPlotPixelOn(a > 810 ? px - 1 : px, y);
        TermPlotPixelOn(a < 811 ? px + 1 : px, y);
      }
    }
  if (const int64_t count = BoundedMarkCount(range, majorStep); count > 0) {
    double value = min;
    for (int64_t k = 0; k <= count; ++k) {
      // A full circle stops before the label of max, which would cover the first.
      if (sweep == 360 && static_cast<float>(value) == max) break;
      const int a = angleAt(k, count);
      Solid3x3(cx + TermCosScaled(radius - 3, a), cy + TermSinScaled(radius - 3, a));
      const std::string text = ValueText(value, floatLabels);
      const int half = (static_cast<int>(text.size()) * kLabelCell.w + 1) / 2;
      // The centre moves inward by half the text's width, so longer labels keep clear of the
      // marks: three characters give half = 8 and a distance of radius - 13.
      const int x = cx + TermCosScaled(radius - half - 5, a) + (a < 811 ? 1 : 0);
      TermDrawStringCentred(x, cy + TermSinScaled(radius - 9, a), text.c_str(), kLabelFont);
      value = static_cast<float>(value + majorStep);
    }
  }
  TermFillEllipse(cx, cy, 2, 1.0f);
  if (needleShown) {
    // The other primitives read the same line width, so it is saved around the needle, which
    // points to arc.start, the place of min.
    const uint8_t saved = LineWidthC;
    LineWidthC = radius < 26 ? 1 : 2;
    TermDrawPolarLine(cx, cy, radius - 6, arc.start);
    LineWidthC = saved;
  }
}

// ------------------------------------------------------------ analog clock

void TermDrawAnalogClock(int cx, int cy, int radius, int framed) {
  int r = radius;
  if (framed) {
    TermDrawShadowFrame(cx - radius, cy - radius, cx + radius, cy + radius);
    r = radius - 2;
  }
  // Judged after the frame has taken its 2 pixels: a framed clock of radius 21 has r = 19 and gets
  // single-pixel marks.
  const bool large = r >= 20;
  const int rm = r - 3;
  auto mark = [&](int x, int y) {
    if (large)
      TermFillRectPattern(x - 1, y - 1, x + 1, y + 1);
    else
      TermPlotPixelOn(x, y);
  };
  ComposeClockFace(cx, cy, rm, large, TermCosScaled, TermSinScaled, mark, TermPlotPixelOn);
  TermFillEllipse(cx, cy, std::max(r / 15, 1), 1.0f);
}

// ------------------------------------------------------------ trend

void TermTrendLayout(int32_t min, int32_t max, int sides, int top, int left, int bottom, int right, int& top2,
                     int& left2, int& bottom2, int& right2, int withoutSeconds) {
  const Cell c = kLabelCell;
  const int lbl = std::max(DecimalLength(min), DecimalLength(max));
  // Half of a time label, since these are centred on the ends of the axis: 12 pixels without
  // seconds, 20 with them.
  const int v = (withoutSeconds ? 5 * c.w : 8 * c.w) / 2;
  top2 = top + 3, left2 = left + v, bottom2 = bottom - c.h - 3, right2 = right - v;
  if (sides == 1 || sides == 3) left2 = std::max(left2, left + lbl * c.w + 4);
  if (sides == 2 || sides == 3) right2 = std::min(right2, right - lbl * c.w - 3);
}

void TermDrawTrend(int px1, int py1, int px2, int py2, int32_t min, int32_t max, int32_t minorStep, int32_t majorStep,
                   int sides, int timeSpan, int timeStep, int minorTimeStep, int timeAxisShown) {
  for (int side : {0, 1}) {
    // Bit 0 of sides is the left axis and bit 1 the right; with neither set the base line is left
    // out as well.
    if (!(sides & (1 << side))) continue;
    const int x = side ? px2 : px1;
    TermDrawLine(x, py1, x, py2);
    TermDrawLine(px1, py2, px2, py2);
    // Starting at one leaves out the label of min, which would stand in the corner by the time
    // labels.
    TermDrawScaleInt(px1, py1, px2, py2, min, max, minorStep, majorStep, 0, side, 1, kLabelFont);
  }
  if (timeAxisShown)
    TermDrawTrendTimeAxis(px1, px2, py2, timeSpan, timeStep, minorTimeStep, kPreviewEndTime, timeStep >= 60);
}

void TermDrawTrendTimeAxis(int x1, int x2, int y, int timeSpan, int timeStep, int minorTimeStep, uint32_t endTime,
                           int withoutSeconds) {
  const Cell c = kLabelCell;
  const int half = withoutSeconds ? 2 * c.w + c.w / 2 : 4 * c.w;
  // The strip stays on the 240-pixel screen.
  TermClearRect(half >= x1 ? 0 : x1 - half, y + 1, std::min(x2 + half, 239), y + c.h + 2);
  // Tested after the strip is cleared, so an empty span still removes old labels; the walk below
  // divides by timeSpan.
  if (timeSpan <= 0) return;
  auto walk = [&](int step, auto mark) {
    if (step <= 0 || timeSpan / step > static_cast<int64_t>(kMaxMarkCount)) return;
    // Goes back from the newest time at x2, so a step that does not divide the span leaves its
    // remainder at the left. Span 3600, step 900 and x from 20 to 220 put 23:00 at 220, 22:45 at
    // 170 and 22:00 at 20.
    int64_t t = endTime;
    for (int64_t m = timeSpan; m >= 0; m -= step, t -= step)
      mark(x1 + static_cast<int16_t>(m * (x2 - x1) / timeSpan), static_cast<uint32_t>(t));
  };
  walk(minorTimeStep, [&](int p, uint32_t) { TermDrawLine(p, y, p, y + 1); });
  walk(timeStep, [&](int p, uint32_t t) {
    TermDrawLine(p, y, p, y + 2);
    const std::string text = TermFormatTimeOfDay(t, withoutSeconds != 0);
    TermDrawString(p - static_cast<int>(text.size()) * c.w / 2, y + c.h / 2 + 1, text.c_str(), kLabelFont);
  });
}

// ------------------------------------------------------------ diagram

void TermDiagramLayout(int32_t vMin, int32_t vMax, int32_t hMin, int32_t hMax, int top, int left, int bottom,
                       int right, int& top2, int& left2, int& bottom2, int& right2) {
  const Cell c = kLabelCell;
  top2 = top + 3;
  bottom2 = bottom - c.h - 4;
  left2 = left + std::max(DecimalLength(vMin), DecimalLength(vMax)) * c.w + 4;
  right2 = right - std::max(DecimalLength(hMin), DecimalLength(hMax)) * c.w / 2;
}

void TermDrawDiagram(int px1, int py1, int px2, int py2, int, float vMin, float vMax, float vMajor, float vMinor,
                     float hMin, float hMax, float hMajor, float hMinor) {
  TermDrawLine(px1, py1, px1, py2);
  TermDrawLine(px1, py2, px2, py2);
  DrawScaleBy(0, px1, py1, px2, py2, vMin, vMax, vMinor, vMajor, 0, 0, 1);
  // Integer labels are needed here: the float rule ends at kind 3 and would draw nothing. Kind 4
  // hangs its marks under the first y, hence py2 twice.
  DrawScaleBy(0, px1, py2, px2, py2, hMin, hMax, hMinor, hMajor, 4, 0, 1);
}

// ------------------------------------------------------------ slider

void TermSliderLayout(int x1, int y1, int x2, int y2, int& sx1, int& sy1, int& sx2, int& sy2, float min, float max,
                      int horizontal, float majorStep, int framed) {
  const Cell c = kLabelCell;
  const int lbl = TermScaleLabelLength(min, max, majorStep);
  const int frameIn = framed ? 6 : 0;
  if (!horizontal) {
    const int m = (majorStep != 0 ? lbl * c.w + 3 : 2) + (framed ? 5 : 0);
    // The 7 rows at each end are half a knob, which reaches that far past the scale when it stands
    // at an end.
    sx1 = x1 + m, sx2 = x2 - frameIn, sy1 = y1 + 7 + frameIn, sy2 = y2 - 7 - frameIn;
    return;
  }
  const int l0 = TermScaleLabelLength(min, max, 0);
  const int m = (majorStep != 0 ? std::max(l0 * c.w / 2, 7) : 7) + (framed ? 5 : 0);
  sx1 = x1 + m, sx2 = x2 - m;
  // Without a frame this is just the room the marks need: 3 + 5 + 1 = 9 rows with labels, 3 - 1 =
  // 2 for bare minor ticks.
  sy1 = y1 + 3 + (majorStep != 0 ? c.h : 0) + (framed ? 6 : majorStep != 0 ? 1 : -1);
  sy2 = y2 - frameIn;
}

void TermDrawSlider(int x1, int y1, int x2, int y2, int sx1, int sy1, int sx2, int sy2, float min, float max,
                    float minorStep, float majorStep, int horizontal, int frame, int knobShown, int floatLabels) {
  if (horizontal) {
    DrawScaleBy(floatLabels, sx1, sy1, sx2, sy2, min, max, minorStep, majorStep, 2, 0, 0);
    if (frame) {
      TermDrawRectangle(sx1 - 8, sy1, sx2 + 8, sy2);
      FillTrack(sx1 - 7, sy1 + 1, sx2 + 7, sy2 - 1);
      TermDrawShadowFrame(x1, y1, x2, y2);
    }
    if (!knobShown) return;
    const int c = (sy1 + sy2) / 2;
    TermDrawRectangle(sx1, c - 1, sx2, c + 1);
    TermDrawLine(sx1 + 1, c, sx2 - 1, c);
    // Cleared after the groove and the fill, which would otherwise show through the knob. The knob
    // stands at sx1, the place of min.
    TermClearRect(sx1 - 7, sy1 + 1, sx1 + 7, sy2 - 1);
    TermDrawShadowFrame(sx1 - 7, sy1, sx1 + 7, sy2);
    TermDrawLine(sx1, sy1 + 1, sx1, c);
  } else {
    DrawScaleBy(floatLabels, sx1, sy1, sx2, sy2, min, max, minorStep, majorStep, 0, 0, 0);
    if (frame) {
      FillTrack(sx1 + 1, sy1 - 7, sx2 - 1, sy2 + 7);
      TermDrawRectangle(sx1, sy1 - 8, sx2, sy2 + 8);
      TermDrawShadowFrame(x1, y1, x2, y2);
    }
    if (!knobShown) return;
    const int c = (sx1 + sx2) / 2;
    TermDrawRectangle(c - 1, sy1, c + 1, sy2);
    TermDrawLine(c, sy1 + 1, c, sy2 - 1);
    // A vertical scale counts up from the bottom, so the knob for min sits at sy2.
    TermClearRect(sx1 + 1, sy2 - 7, sx2 - 1, sy2 + 7);
    TermDrawShadowFrame(sx1, sy2 - 7, sx2, sy2 + 7);
    TermDrawLine(sx1 + 1, sy2, c, sy2);
  }
}

}  // namespace termC
