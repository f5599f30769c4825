#pragma once
// The point walks the terminal renderers share: the line stepper, the
// midpoint ellipse walk with its two regions, and the octant rules of arcs.
// Each renderer adds its own cross-section, pattern and pixel sink.

#include <algorithm>
#include <cstdint>
#include <cmath>
#include <cstdlib>

#include "render/Sine.h"

// The points a walk visits: columns left..right, rows top..bottom. Points
// outside them are skipped without being stepped through, so a walk over a
// canvas costs what lies on the canvas, whatever its ends.
struct WalkBounds {
  int64_t left, top, right, bottom;
};
inline constexpr WalkBounds kUnboundedWalk{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};
// The pixels of a canvas of w x h.
inline WalkBounds CanvasWalkBounds(int64_t w, int64_t h) { return {0, 0, w - 1, h - 1}; }

// The points of a line from (x1, y1) to (x2, y2), both ends included, along
// its major axis (x when |dx| >= |dy|): before each point the error grows by
// the minor delta, and when it then exceeds the major delta it drops by it
// and the minor coordinate steps. visit(i, x, y, xMajor) for those of
// i = 0..major whose major coordinate lies within the bounds; the walk
// starts at the first of them with the error and minor coordinate the
// steps before it would have left (after k steps the minor coordinate has
// stepped (k * minor - 1) div major times), so the points are exactly
// those of the whole walk. Arithmetic is 64-bit: any 32-bit ends.
template <class Visit>
void StepLine(int x1, int y1, int x2, int y2, WalkBounds bounds, Visit visit) {
  const int64_t dx = std::abs(int64_t{x2} - x1), dy = std::abs(int64_t{y2} - y1);
  const int sx = x2 > x1 ? 1 : (x2 < x1 ? -1 : 0);
  const int sy = y2 > y1 ? 1 : (y2 < y1 ? -1 : 0);
  const bool xMajor = dx >= dy;
  const int64_t major = xMajor ? dx : dy, minor = xMajor ? dy : dx;
  const int stepAlong = xMajor ? sx : sy, stepAcross = xMajor ? sy : sx;
  const int64_t startAlong = xMajor ? x1 : y1;
  const int64_t lo = xMajor ? bounds.left : bounds.top, hi = xMajor ? bounds.right : bounds.bottom;
  // The steps whose major coordinate startAlong + i * stepAlong is in lo..hi.
  int64_t first = 0, last = major;
  if (stepAlong > 0) {
    first = std::max(first, lo - startAlong);
    last = std::min(last, hi - startAlong);
  } else if (stepAlong < 0) {
    first = std::max(first, startAlong - hi);
    last = std::min(last, startAlong - lo);
  } else if (startAlong < lo || startAlong > hi) {
    return;
  }
  if (first > last) return;
  // Products up to 2^64: unsigned.
  const uint64_t added = static_cast<uint64_t>(first) * static_cast<uint64_t>(minor);
  const uint64_t stepped = added == 0 ? 0 : (added - 1) / static_cast<uint64_t>(major);
  int64_t err = static_cast<int64_t>(added - stepped * static_cast<uint64_t>(major));
  int64_t along = startAlong + first * stepAlong;
  int64_t across = (xMajor ? y1 : x1) + static_cast<int64_t>(stepped) * stepAcross;
  for (int64_t i = first; i <= last; ++i) {
    err += minor;
    if (err > major) {
      err -= major;
      across += stepAcross;
    }
    const int along32 = static_cast<int>(along), across32 = static_cast<int>(across);
    visit(i, xMajor ? along32 : across32, xMajor ? across32 : along32, xMajor);
    along += stepAlong;
  }
}

template <class Visit>
void StepLine(int x1, int y1, int x2, int y2, Visit visit) {
  StepLine(x1, y1, x2, y2, kUnboundedWalk, visit);
}

// The two regions of the ellipse walk.
enum class EllipseRegion { First, Second };

// The walk's arithmetic, checked: a value past 64 bits marks the walk
// spoilt. Where nothing overflows the values are those of plain 64-bit
// arithmetic.
class CheckedWalkArithmetic {
 public:
  bool Spoilt() const { return spoilt_; }
  int64_t Fit(__int128 v) {
    if (v > INT64_MAX || v < INT64_MIN) spoilt_ = true;
    return static_cast<int64_t>(v);
  }
  int64_t Add(int64_t a, int64_t b) {
    int64_t r = 0;
    spoilt_ |= __builtin_add_overflow(a, b, &r);
    return r;
  }
  int64_t Sub(int64_t a, int64_t b) {
    int64_t r = 0;
    spoilt_ |= __builtin_sub_overflow(a, b, &r);
    return r;
  }

 private:
  bool spoilt_ = false;
};

// One ring of the midpoint walk over an ellipse with vertical semi-axis a,
// A2 = a * a and B2 the squared horizontal semi-axis. The walk starts at the
// top and bottom points (0, +-a), steps x through the first region while the
// curve is flatter than 45 degrees, then y down to 0 through the second.
// visit(x, y, region) for every step; the four points (cx +- x, cy +- y)
// are the caller's. Arithmetic is 64-bit, the starting values reckoned in
// 128 bits; a ring whose values would pass 64 bits (a semi-axis of about a
// million pixels and more) ends at the point where they would, so it costs
// at most that many steps and never walks on overflowed values. x never
// falls, so the walk ends before the first x past `reach`.
template <class Visit>
void WalkEllipseRing(int64_t a, int64_t A2, int64_t B2, Visit visit, int64_t reach = INT64_MAX) {
  using Wide = __int128;
  CheckedWalkArithmetic c;
  int64_t d = c.Fit(Wide{2} * A2 - Wide{2} * a * B2 + B2);
  int64_t x = 0, y = a;
  if (Wide{a} * B2 > 0) {
    int64_t t = c.Fit(Wide{4} * B2 * a), v = c.Fit(Wide{a} * B2), inc = c.Fit(Wide{6} * A2), sum = 0;
    const int64_t t4 = c.Fit(Wide{4} * B2), inc4 = c.Fit(Wide{4} * A2);
    do {
      if (x > reach) return;
      visit(static_cast<int>(x), static_cast<int>(y), EllipseRegion::First);
      if (c.Spoilt()) return;
      if (d >= 0) {
        y -= 1;
        t = c.Sub(t, t4);
        v = c.Sub(v, B2);
        d = c.Sub(d, t);
      }
      d = c.Add(d, inc);
      inc = c.Add(inc, inc4);
      x += 1;
      sum = c.Add(sum, A2);
    } while (v > sum);
  }
  int64_t g = c.Fit(Wide{2} * B2 * (y - 1) * (y - 1) + Wide{2} * A2 * x * (x + 1) + Wide{A2} * (1 - Wide{2} * B2));
  int64_t s = c.Fit(Wide{4} * A2 * x);
  const int64_t s4 = c.Fit(Wide{4} * A2);
  while (y >= 0) {
    if (x > reach) return;
    visit(static_cast<int>(x), static_cast<int>(y), EllipseRegion::Second);
    if (c.Spoilt()) return;
    if (g <= 0) {
      x += 1;
      s = c.Add(s, s4);
      g = c.Add(g, s);
    }
    // The step down is reckoned from the row just plotted; reckoned from
    // the next row, circles come out narrower than they are tall.
    g = c.Add(g, c.Fit(Wide{2} * B2 * (3 - 2 * Wide{y})));
    y -= 1;
  }
}

// A line of the stepper with a cross-section: at every point i that
// `gate(i)` lets through, the pixels offset lo..hi across the major axis.
// Points whose major coordinate is outside the bounds put no pixel on the
// canvas and are skipped.
template <class Gate, class Plot>
void StepBand(int x1, int y1, int x2, int y2, int lo, int hi, WalkBounds bounds, Gate gate, Plot plot) {
  StepLine(x1, y1, x2, y2, bounds, [&](int64_t i, int x, int y, bool xMajor) {
    if (!gate(i)) return;
    for (int j = lo; j <= hi; ++j) {
      // Past the 32-bit range a pixel is off every canvas.
      const int64_t offset = int64_t{xMajor ? y : x} + j;
      if (offset < INT32_MIN || offset > INT32_MAX) continue;
      if (xMajor)
        plot(x, static_cast<int>(offset));
      else
        plot(static_cast<int>(offset), y);
    }
  });
}

// Every ring of a shape `width` pixels wide around the vertical semi-axis
// r: r - width / 2, then one more per ring.
template <class Ring>
void ForEachRing(int r, int width, Ring ring) {
  for (int k = 0; k < width; ++k) ring(r - width / 2 + k);
}

// The squared horizontal semi-axis of a ring of vertical semi-axis a:
// trunc(a^2 / aspect^2), aspect = vertical / horizontal.
inline int64_t HorizontalSquare(int64_t A2, float aspect) {
  const float k2 = aspect * aspect;
  const float b2 = static_cast<float>(A2) / k2;
  if (!std::isfinite(b2)) return 0;
  // Past 64 bits the walk could not reckon with it anyway.
  return b2 >= 9.2e18f ? INT64_MAX : b2 <= -9.2e18f ? INT64_MIN : static_cast<int64_t>(b2);
}

// The points of an ellipse `width` rings wide: visit(step, x, y) for every
// step of every ring, step counting from 0 in each ring; the four points
// (cx +- x, cy +- y) are the caller's. Each ring ends before its first x
// past `reach`.
template <class Visit>
void WalkEllipse(int r, int width, float aspect, Visit visit, int64_t reach = INT64_MAX) {
  ForEachRing(r, width, [&](int a) {
    const int64_t A2 = static_cast<int64_t>(a) * a;
    int step = 0;
    WalkEllipseRing(
        a, A2, HorizontalSquare(A2, aspect), [&](int x, int y, EllipseRegion) { visit(step++, x, y); }, reach);
  });
}

// Whether no point (cx +- x, cy +- y) of any ring of an ellipse walk can lie
// within the bounds, so the walk can be left out. A ring of semi-axis a
// keeps y within 0..a; x stays below B2 * a / A2 + 1 while the first region
// lasts (it runs while B2 * y > A2 * x) and steps in the second only while
// (x + 1/2)^2 <= B2. Lines drawn from the points (fills) reach `width`
// further. The reach is taken generously; what it leaves out is off the
// bounds.
inline bool EllipseOutside(int cx, int cy, int r, int width, float aspect, WalkBounds bounds) {
  double down = 0, across = 0;
  ForEachRing(r, width, [&](int a) {
    if (a <= 0) return;  // a ring of 0 is its centre, below 0 nothing
    const int64_t A2 = static_cast<int64_t>(a) * a, B2 = HorizontalSquare(A2, aspect);
    down = std::max(down, static_cast<double>(a));
    if (B2 > 0)
      across = std::max({across, static_cast<double>(B2) * a / static_cast<double>(A2) + 1,
                         std::sqrt(static_cast<double>(B2)) + 1});
  });
  down = down * (1 + 1e-9) + width + 2;
  across = across * (1 + 1e-9) + width + 2;
  return cy - down > bounds.bottom || cy + down < bounds.top || cx - across > bounds.right ||
         cx + across < bounds.left;
}

// The largest x of an ellipse step around cx whose points (or the lines of
// `width` drawn from them) can reach columns left..right: beyond it both
// cx - x and cx + x lie off them.
inline int64_t EllipseReach(int cx, int width, WalkBounds bounds) {
  return std::max(bounds.right - cx, cx - bounds.left) + width + 2;
}

// What of an ellipse can be seen within the bounds: nothing, or the steps
// up to a reach.
struct EllipseView {
  bool outside;
  int64_t reach;
};
inline EllipseView ViewEllipse(int cx, int cy, int r, int width, float aspect, WalkBounds bounds) {
  return {EllipseOutside(cx, cy, r, width, aspect, bounds), EllipseReach(cx, width, bounds)};
}

// The four points (cx +- x, cy +- y) of an ellipse step.
template <class Plot>
void PlotSymmetric(int cx, int cy, int x, int y, Plot plot) {
  plot(cx + x, cy + y);
  plot(cx + x, cy - y);
  plot(cx - x, cy + y);
  plot(cx - x, cy - y);
}

// The points of an ellipse walk (steps up to `reach`) that gate(step) lets
// through, each of the four to plot(x, y).
template <class Gate, class Plot>
void PlotEllipse(int cx, int cy, int r, int width, float aspect, int64_t reach, Gate gate, Plot plot) {
  WalkEllipse(
      r, width, aspect,
      [&](int step, int x, int y) {
        if (gate(step)) PlotSymmetric(cx, cy, x, y, plot);
      },
      reach);
}

// The columns of a filled ellipse: line(x, top, x, bottom) at cx + x, then
// at cx - x, for every step up to `reach`.
template <class Line>
void FillEllipseColumns(int cx, int cy, int r, int width, float aspect, int64_t reach, Line line) {
  WalkEllipse(
      r, width, aspect,
      [&](int, int x, int y) {
        line(cx + x, cy - y, cx + x, cy + y);
        line(cx - x, cy - y, cx - x, cy + y);
      },
      reach);
}

// Which points of an octant an arc keeps.
enum class ArcOctant : uint8_t { None, Whole, FromStart, ToEnd, BothEnds };

// The nine-entry octant table of an arc from `start` to `end` degrees
// (taken within 0..360): octant k covers k * 45 to (k + 1) * 45 degrees
// clockwise from 3 o'clock; octant 8 holds no points. A start above the end
// wraps through 360.
struct ArcOctants {
  ArcOctant entry[9] = {};

  ArcOctants(int start, int end) {
    const int so = std::clamp(start, 0, 360) / 45, eo = std::clamp(end, 0, 360) / 45;
    if (so == eo) {
      entry[so] = ArcOctant::BothEnds;
      return;
    }
    entry[so] = ArcOctant::FromStart;
    entry[eo] = ArcOctant::ToEnd;
    for (int k = (so + 1) % 9; k != eo; k = (k + 1) % 9) entry[k] = ArcOctant::Whole;
  }

  // Whether the point at screen x of an octant lies on the arc, with xs and
  // xe the x of the start and end directions. In the upper half (octants 4
  // to 7) the angle grows with x, in the lower half (0 to 3) it falls.
  bool Keeps(int octant, int x, int xs, int xe) const {
    const bool upper = octant >= 4;
    const bool afterStart = upper ? x >= xs : x <= xs;
    const bool beforeEnd = upper ? x <= xe : x >= xe;
    switch (entry[octant]) {
      case ArcOctant::Whole: return true;
      case ArcOctant::FromStart: return afterStart;
      case ArcOctant::ToEnd: return beforeEnd;
      case ArcOctant::BothEnds: return afterStart && beforeEnd;
      case ArcOctant::None: break;
    }
    return false;
  }
};

// The octants of the four points (cx + x, cy + y), (cx - x, cy + y),
// (cx - x, cy - y), (cx + x, cy - y) of a walk step, by region.
constexpr int kArcPointOctants[2][4] = {{1, 2, 5, 6}, {0, 3, 4, 7}};

// The points of the arc from `start` to `end` degrees around (cx, cy),
// `width` rings wide, each ring's vertical semi-axis taken as 8 bits (arcs
// are defined for radii 1..255): every point of the walk that lies on the
// arc and that gate(step) lets through (the step counting again in each
// region) goes to plot(x, y). Answers the largest y plotted, 0 when none.
template <class Gate, class Plot>
int WalkArc(int cx, int cy, int r, int start, int end, float aspect, int width, Gate gate, Plot plot) {
  const ArcOctants octants(start, end);
  int largestY = 0;
  bool any = false;
  ForEachRing(r, width, [&](int ring) {
    const int64_t a = static_cast<uint8_t>(ring);
    const int64_t A2 = a * a;
    int64_t B2 = A2, g = a;
    if (aspect != 1.0f) {
      B2 = HorizontalSquare(A2, aspect);
      g = static_cast<int64_t>(std::sqrt(static_cast<double>(B2)));
    }
    const int xs = cx + static_cast<int>(g * TermCosDegrees(start) / 32767);
    const int xe = cx + static_cast<int>(g * TermCosDegrees(end) / 32767);
    int step = 0;
    EllipseRegion current = EllipseRegion::First;
    WalkEllipseRing(a, A2, B2, [&](int x, int y, EllipseRegion region) {
      if (region != current) {
        current = region;
        step = 0;
      }
      const int* octant = kArcPointOctants[region == EllipseRegion::First ? 0 : 1];
      const int px[4] = {cx + x, cx - x, cx - x, cx + x};
      const int py[4] = {cy + y, cy + y, cy - y, cy - y};
      if (gate(step))
        for (int i = 0; i < 4; ++i)
          if (octants.Keeps(octant[i], px[i], xs, xe)) {
            plot(px[i], py[i]);
            largestY = any ? std::max(largestY, py[i]) : py[i];
            any = true;
          }
      ++step;
    });
  });
  return any ? largestY : 0;
}
