#pragma once
// The geometry the renderers' scales, meters, needles and clocks share:
// label fitting, bounded mark counts, the angles of meter arcs and clock
// hands, the VU scale's fixed-point angle steps and the shape of a needle.
// Angles are in units of a third of a degree (Sine.h).

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "render/Sine.h"

// The font a scale's labels get: the first font tried, lowered by one while
// `fits(font)` says no and the font is not 0. fits recomputes the layout.
template <class Fits>
int FitLabelFont(int startFont, Fits fits) {
  int font = startFont;
  while (font > 0 && !fits(font)) --font;
  if (font == 0) fits(0);  // the layout of the font kept
  return font;
}

// Marks counted from object values are drawn at most this many times; a
// larger count draws none of them, as a count of 0 does.
constexpr double kMaxMarkCount = 65535;

// A scale's values are 32-bit floats, and what is reckoned from them is
// reckoned in 32-bit floats as the terminal does: the range max - min, the
// number of steps in it and the pixels per step. (In double precision the
// same floats give 0 to 1 in steps of 0.1 as 9.99999985 steps, and the
// scale would lose its far end.)
inline float ScaleRange(double min, double max) { return static_cast<float>(max) - static_cast<float>(min); }
inline float StepQuotient(double range, double step) { return static_cast<float>(range) / static_cast<float>(step); }
// The steps of `step` from min to max; 0 for no step.
inline float StepCountOf(double min, double max, double step) {
  return step != 0 ? StepQuotient(ScaleRange(min, max), step) : 0.0f;
}

// The number of marks of a scale, range / step truncated; -1 (none) when
// the step is 0, the count is not finite or exceeds kMaxMarkCount.
inline int64_t BoundedMarkCount(double range, double step) {
  if (step == 0) return -1;
  const float count = StepQuotient(range, step);
  if (!std::isfinite(count) || count > kMaxMarkCount) return -1;
  return static_cast<int64_t>(count);
}

// "pixels per label": a quotient whose divisor comes from object values;
// nothing is divided by 0 (the labels then count as fitting).
inline bool FitsPerLabel(double need, double available, double count) {
  return count == 0 || !std::isfinite(count) || need <= StepQuotient(available, count);
}

// The divisions of a scale a plot area must give a pixel each: those of
// the finer of its two steps, at least 1.
inline int ScaleDivisions(double min, double max, double majorStep, double minorStep) {
  const float range = ScaleRange(min, max);
  const int64_t n = std::max({BoundedMarkCount(range, majorStep), BoundedMarkCount(range, minorStep),
                              int64_t{1}});
  return static_cast<int>(n);
}

// The smallest width and height of an object whose plot area, as
// `layout(x2, y2, top, left, bottom, right)` places it in (0, 0, x2, y2),
// spans `across` pixels from left to right and `down` from top to bottom.
// A larger object can take a larger label font and so wider margins: the
// size grows by what is missing until the layout's own plot is large
// enough (the font only grows with the size, so this ends).
template <class Layout>
void PlotMinimumSize(int across, int down, Layout layout, int& width, int& height) {
  width = 1, height = 1;
  for (int round = 0; round < 16; ++round) {
    int top = 0, left = 0, bottom = 0, right = 0;
    layout(width - 1, height - 1, top, left, bottom, right);
    const int missingWidth = across - (right - left), missingHeight = down - (bottom - top);
    if (missingWidth <= 0 && missingHeight <= 0) return;
    width += std::max(missingWidth, 0);
    height += std::max(missingHeight, 0);
  }
}

// The minimum of a diagram over a renderer's diagram layout (vertical range
// and label step, horizontal range and label step, the rectangle as top,
// left, bottom, right, the plot area out likewise, framed, the font out).
using DiagramLayoutFn = void (*)(float, float, float, float, float, float, int, int, int, int, int&, int&, int&,
                                 int&, int, int&);
inline void DiagramMinimumSize(DiagramLayoutFn layout, float vMin, float vMax, float vMajor, float vMinor, float hMin,
                               float hMax, float hMajor, float hMinor, int framed, int& width, int& height) {
  PlotMinimumSize(ScaleDivisions(hMin, hMax, hMajor, hMinor), ScaleDivisions(vMin, vMax, vMajor, vMinor),
                  [&](int x2, int y2, int& top, int& left, int& bottom, int& right) {
                    int font = 0;
                    layout(vMin, vMax, vMajor, hMin, hMax, hMajor, 0, 0, y2, x2, top, left, bottom, right, framed,
                           font);
                  },
                  width, height);
}

// The arc of a meter dial of `spanDegrees`, centred on straight up (810):
// start = 810 - half and end = half - 270 (or half + 810) with half =
// 3 * span / 2 units; an end equal to the start moves 3 units back.
struct MeterArc {
  int half, start, end;
  explicit MeterArc(int spanDegrees) {
    half = (3 * spanDegrees) / 2;
    start = 810 - half;
    end = half > 270 ? half - 270 : half + 810;
    if (start == end) end -= 3;
  }
};

// The box of a meter dial before its frame: across the whole circle for a
// sweep of 180 degrees or more, else from the start point to the end
// point; from the top of the circle to one row below the start point, but
// at least 3 rows below the centre. polar(r, angle, x, y) is the renderer's
// polar point.
template <class Polar>
void MeterBox(int cx, int cy, int r, int spanDegrees, Polar polar, int& x1, int& y1, int& x2, int& y2) {
  const MeterArc arc(spanDegrees);
  int xs = 0, ys = 0, xe = 0, ye = 0;
  polar(r, arc.start, xs, ys);
  polar(r, arc.end, xe, ye);
  y2 = std::max(ys + 1, cy + 3);
  x1 = spanDegrees >= 180 ? cx - r : xs;
  x2 = spanDegrees >= 180 ? cx + r : xe;
  y1 = cy - r;
}

// The clock's hands at a time: lengths from the dial radius g and angles.
struct ClockHands {
  int secondLength, minuteLength, hourLength;
  int hourAngle, minuteAngle, secondAngle;
  ClockHands(int g, int hour, int minute, int second) {
    secondLength = g * 90 / 100 - 1;
    minuteLength = g * 80 / 100;
    hourLength = g * 53 / 100;
    const int u = (minute * 3) / 2 + (hour % 12) * 90;
    hourAngle = u >= 270 ? u - 270 : u + 810;
    minuteAngle = MinuteAngle(minute);
    secondAngle = MinuteAngle(second);
  }
  static int MinuteAngle(int m) { return m * 18 - 270 + (m < 15 ? 1080 : 0); }
};

// Where a clock numeral of n characters in a w x h cell is centred at
// angle a, inside the second hand's circle of radius rs.
inline void ClockNumeralPoint(int cx, int cy, int rs, int n, int w, int h, int a, int& x, int& y) {
  const int width = (n * w + 1) / 2 * 2;
  x = cx + TermCosScaled(rs - width / 2 - w + 7, a) + (a < 810 ? 1 : 0);
  y = cy + TermSinScaled(rs - h + 5, a);
}

// The marks of a VU scale of n steps over 204 units (68 degrees) from 708:
// visit(k, angle) for k = 0..n, the angle step kept in 16.16 fixed point.
// With roundUp a fraction of 65281 / 65536 or more counts as a whole unit.
inline int64_t FixedToUnits(int64_t v, bool roundUp) { return (v >> 16) + (roundUp && (v & 0xFFFF) >= 65281 ? 1 : 0); }

template <class Visit>
void WalkVUScale(int64_t n, Visit visit, bool roundUp = false) {
  if (n <= 0 || n > static_cast<int64_t>(kMaxMarkCount)) return;
  const int64_t step = (int64_t{204} << 16) / n;
  for (int64_t k = 0; k <= n; ++k) {
    int angle = 708 + static_cast<int>(FixedToUnits(k * step, roundUp));
    if (angle > 912) angle = 912;
    visit(static_cast<int>(k), angle);
  }
}

// The lines of a meter needle from (cx, cy): the centre line to the tip,
// and, unless it is a plain line, side lines from points 1..c pixels from
// the centre at +135 and +225 degrees, the inner ones also to the middle.
// line(x1, y1, x2, y2, width) draws one line.
template <class Line>
void ComposeNeedle(int cx, int cy, int length, int angle, bool thick, Line line) {
  const int tipX = cx + TermCosScaled(length, angle), tipY = cy + TermSinScaled(length, angle);
  const bool axis = angle == 0 || angle == 270 || angle == 540 || angle == 810;
  const int m = thick ? length / 10 : length / 20, c = m + 1;
  if (c == 1 || (axis && m < 4)) {
    line(cx, cy, tipX, tipY, m < 2 ? c : m);
    return;
  }
  line(cx, cy, tipX, tipY, 1);
  const int midX = cx + TermCosScaled(length / 2, angle), midY = cy + TermSinScaled(length / 2, angle);
  for (int side : {angle + 405, angle + 675}) {
    side %= 1080;
    for (int i = 1; i <= c; ++i) {
      const int px = cx + TermCosScaled(i, side), py = cy + TermSinScaled(i, side);
      if (!axis && i < c / 2) line(px, py, midX, midY, c / 2);
      line(px, py, tipX, tipY, 1);
    }
  }
}

// The pixels of a VU scale mark at angle a below its point, by the angle's
// band: one for a short mark, two for a long one (some bands put the long
// mark's pixels elsewhere than the short one's), a third for the longest,
// and the x offset its label is centred on.
struct VUTickRow {
  int upTo;                       // the highest angle of the band
  int shortDx, shortDy;           // the pixel of a short mark
  int longDx1, longDy1, longDx2, longDy2;
  int thirdDx, thirdDy;
  int labelDx;
};
inline constexpr VUTickRow kVUTickRows[] = {
    {674, -1, -1, -1, -1, -2, -1, -3, -2, -4},    {719, -1, -1, -1, -1, -2, -2, -3, -3, -4},
    {764, -1, -1, 0, -1, -1, -2, -1, -3, -1},     {794, -1, -1, -1, -1, -1, -2, -2, -3, -1},
    {824, 0, -1, 0, -1, 0, -2, 0, -3, 0},         {854, 1, -1, 1, -1, 1, -2, 2, -3, 1},
    {899, 1, -1, 0, -1, 1, -2, 1, -3, 1},         {944, 1, -1, 1, -1, 2, -2, 3, -3, 4},
    {1 << 30, 1, -1, 1, -1, 2, -1, 3, -2, 4},
};
inline const VUTickRow& VUTickRowOf(int angle) {
  const VUTickRow* row = kVUTickRows;
  while (angle > row->upTo) ++row;
  return *row;
}
// The mark of `size` at (x, y): size below 3 the point and the short
// pixel, 3 and more the long pair instead, 5 and more the third as well.
// plot(x, y) sets a pixel; answers the x the label is centred on.
template <class Plot>
int ComposeVUTick(int x, int y, int size, int angle, Plot plot) {
  const VUTickRow& row = VUTickRowOf(angle);
  plot(x, y);
  if (size < 3) {
    plot(x + row.shortDx, y + row.shortDy);
  } else {
    plot(x + row.longDx1, y + row.longDy1);
    plot(x + row.longDx2, y + row.longDy2);
  }
  if (size >= 5) plot(x + row.thirdDx, y + row.thirdDy);
  return x + row.labelDx;
}

// The VU needle rising from its pivot: the tip on radius `length` (not
// below limitY when `limitTip`), the foot on the row limitY under the point
// at length / footDivisor; two or three lines from the tip region to the
// foot. line(x1, y1, x2, y2) draws one.
template <class Line>
void ComposeVUNeedle(int cx, int pivotY, int length, int angle, int limitY, int footDivisor, bool limitTip,
                     Line line) {
  const int tipX = cx + TermCosScaled(length, angle);
  int tipY = pivotY + TermSinScaled(length, angle);
  if (limitTip && tipY > limitY) tipY = limitY;
  const int footX = cx + TermCosScaled(length / footDivisor, angle);
  line(tipX, tipY, footX, limitY);
  if (tipX == footX)
    line(tipX - 1, (limitY + tipY) / 2, footX - 1, limitY);
  else
    line(tipX, tipY, footX - 1, limitY);
  if (angle < 780 || angle > 840) line(tipX, tipY, footX + 1, limitY);
}

// The marks of a trend's time axis every `interval` seconds over a span
// drawn `width` pixels wide, the axis ending at endTime: c = span div
// interval marks apart, shifted by where endTime lies in its interval.
// mark(k, offset, c) for k = 0..c + 1 with the offset from the axis start.
// Counts from object values are bounded; a span or count of 0 draws none.
template <class Mark>
void WalkTimeMarks(int64_t span, int64_t interval, int64_t width, int64_t endTime, Mark mark) {
  if (span <= 0 || interval <= 0) return;
  const int64_t c = span / interval;
  if (c <= 0 || c + 1 > static_cast<int64_t>(kMaxMarkCount)) return;
  const int64_t phase = (endTime % interval) * width / span;
  for (int64_t k = 0; k <= c + 1; ++k) mark(k, static_cast<int>(k * width / c - phase), c);
}

// The marks of a clock face on radius rm: the hours at 30 and 60 degrees
// mirrored into the four quadrants and those on the axes go to mark(x, y);
// with `dots` the minute dots every 6 degrees of the first quadrant,
// mirrored likewise, to dot(x, y). cosScaled and sinScaled are the
// renderer's scaled sine.
template <class Scaled, class Mark, class Dot>
void ComposeClockFace(int cx, int cy, int rm, bool dots, Scaled cosScaled, Scaled sinScaled, Mark mark, Dot dot) {
  auto mirrored = [&](int a, auto put) {
    const int dx = cosScaled(rm, a), dy = sinScaled(rm, a);
    put(cx + dx, cy + dy), put(cx - dx, cy + dy), put(cx - dx, cy - dy), put(cx + dx, cy - dy);
  };
  mirrored(90, mark);
  mirrored(180, mark);
  mark(cx + rm, cy), mark(cx - rm, cy), mark(cx, cy + rm), mark(cx, cy - rm);
  if (dots)
    for (int a = 0; a <= 252; a += 18) mirrored(a, dot);
}
