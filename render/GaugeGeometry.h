#pragma once
// The geometry the renderers' scales, meters, needles and clocks share:
// label fitting, bounded mark counts, the angles of meter arcs and clock
// hands, the VU scale's fixed-point angle steps and the shape of a needle.
// Angles are in units of a third of a degree (Sine.h).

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

// The number of marks of a scale, (max - min) / step truncated; -1 (none)
// when the step is 0, the count is not finite or exceeds kMaxMarkCount.
inline int64_t BoundedMarkCount(double span, double step) {
  if (step == 0) return -1;
  const double count = span / step;
  if (!std::isfinite(count) || count > kMaxMarkCount) return -1;
  return static_cast<int64_t>(count);
}

// "pixels per label": a quotient whose divisor comes from object values;
// nothing is divided by 0 (the labels then count as fitting).
inline bool FitsPerLabel(double need, double available, double count) {
  return count == 0 || !std::isfinite(count) || need <= available / count;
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
template <class Visit>
void WalkVUScale(int64_t n, Visit visit) {
  if (n <= 0 || n > static_cast<int64_t>(kMaxMarkCount)) return;
  const int64_t step = (int64_t{204} << 16) / n;
  for (int64_t k = 0; k <= n; ++k) {
    int angle = 708 + static_cast<int>((k * step) >> 16);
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
