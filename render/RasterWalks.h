#pragma once
// The point walks the terminal renderers share: the line stepper, the
// midpoint ellipse walk with its two regions, and the octant rules of arcs.
// Each renderer adds its own cross-section, pattern and pixel sink.

#include <algorithm>
#include <cstdint>
#include <cstdlib>

// The points of a line from (x1, y1) to (x2, y2), both ends included, along
// its major axis (x when |dx| >= |dy|): before each point the error grows by
// the minor delta, and when it then exceeds the major delta it drops by it
// and the minor coordinate steps. visit(i, x, y, xMajor) for i = 0..major.
template <class Visit>
void StepLine(int x1, int y1, int x2, int y2, Visit visit) {
  const int dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
  const int sx = x2 > x1 ? 1 : (x2 < x1 ? -1 : 0);
  const int sy = y2 > y1 ? 1 : (y2 < y1 ? -1 : 0);
  const bool xMajor = dx >= dy;
  const int major = xMajor ? dx : dy, minor = xMajor ? dy : dx;
  const int stepAlong = xMajor ? sx : sy, stepAcross = xMajor ? sy : sx;
  int x = x1, y = y1, err = 0;
  int& along = xMajor ? x : y;
  int& across = xMajor ? y : x;
  for (int i = 0; i <= major; ++i) {
    err += minor;
    if (err > major) {
      err -= major;
      across += stepAcross;
    }
    visit(i, x, y, xMajor);
    along += stepAlong;
  }
}

// The two regions of the ellipse walk.
enum class EllipseRegion { First, Second };

// One ring of the midpoint walk over an ellipse with vertical semi-axis a,
// A2 = a * a and B2 the squared horizontal semi-axis. The walk starts at the
// top and bottom points (0, +-a), steps x through the first region while the
// curve is flatter than 45 degrees, then y down to 0 through the second.
// visit(x, y, region) for every step; the four points (cx +- x, cy +- y)
// are the caller's. Arithmetic is 64-bit, so large radii do not overflow.
template <class Visit>
void WalkEllipseRing(int64_t a, int64_t A2, int64_t B2, Visit visit) {
  int64_t d = 2 * A2 - 2 * a * B2 + B2;
  int64_t x = 0, y = a;
  if (a * B2 > 0) {
    int64_t t = 4 * B2 * a, v = a * B2, inc = 6 * A2, sum = 0;
    do {
      visit(static_cast<int>(x), static_cast<int>(y), EllipseRegion::First);
      if (d >= 0) {
        y -= 1;
        t -= 4 * B2;
        v -= B2;
        d -= t;
      }
      d += inc;
      inc += 4 * A2;
      x += 1;
      sum += A2;
    } while (v > sum);
  }
  int64_t g = 2 * B2 * (y - 1) * (y - 1) + 2 * A2 * x * (x + 1) + A2 * (1 - 2 * B2);
  int64_t s = 4 * A2 * x;
  while (y >= 0) {
    visit(static_cast<int>(x), static_cast<int>(y), EllipseRegion::Second);
    if (g <= 0) {
      x += 1;
      s += 4 * A2;
      g += s;
    }
    // The step down is reckoned from the row just plotted; reckoned from
    // the next row, circles come out narrower than they are tall.
    g += 2 * B2 * (3 - 2 * y);
    y -= 1;
  }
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
