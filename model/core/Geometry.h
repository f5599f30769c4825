/*
 * Provides the arithmetic for points and axis-parallel rectangles, with a rectangle stored as two
 * corner points. Sizes are worked out from the corners on demand, so moving a corner changes the
 * size. The growing and intersecting methods expect topLeft not to exceed bottomRight; Normalize
 * brings corners given in another order into that form.
 */
#pragma once
// Points and rectangles of terminal coordinates (pixels or character cells).
// Rectangle corners are inclusive: a rectangle from 0 to 9 is 10 units wide.

#include <cstdint>
#include <utility>

struct DPoint {
  int32_t x = 0;
  int32_t y = 0;
  DPoint() = default;
  DPoint(int32_t x_, int32_t y_) : x(x_), y(y_) {}
  void Set(const DPoint& o) { *this = o; }
  bool operator==(const DPoint& o) const { return x == o.x && y == o.y; }
  bool operator!=(const DPoint& o) const { return !(*this == o); }
  DPoint& operator+=(const DPoint& o) {
    x += o.x;
    y += o.y;
    return *this;
  }
  DPoint& operator-=(const DPoint& o) {
    x -= o.x;
    y -= o.y;
    return *this;
  }
};

struct DRect {
  DPoint topLeft;
  DPoint bottomRight;

  // Covers the single point 0,0 and so is 1 wide, not empty; growing it with IncludePoint keeps
  // the origin inside.
  DRect() = default;
  DRect(int32_t left, int32_t top, int32_t right, int32_t bottom) : topLeft(left, top), bottomRight(right, bottom) {}
  DRect(const DPoint& tl, const DPoint& br) : topLeft(tl), bottomRight(br) {}
  explicit DRect(const DPoint& p) : topLeft(p), bottomRight(p) {}

  int32_t Left() const { return topLeft.x; }
  int32_t Top() const { return topLeft.y; }
  int32_t Right() const { return bottomRight.x; }
  int32_t Bottom() const { return bottomRight.y; }

  // Each axis is swapped on its own: corners (9,2) and (0,5) become (0,2) and (9,5).
  void Normalize() {
    if (topLeft.x > bottomRight.x) std::swap(topLeft.x, bottomRight.x);
    if (topLeft.y > bottomRight.y) std::swap(topLeft.y, bottomRight.y);
  }
  int32_t Width() const { return bottomRight.x - topLeft.x + 1; }
  // Keeps the left edge: left 5 and width 10 give right 14. A width of 0 puts right one below
  // left, which Normalize would turn into a width of 2.
  void SetWidth(int32_t w) { bottomRight.x = topLeft.x + w - 1; }
  int32_t Height() const { return bottomRight.y - topLeft.y + 1; }
  void SetHeight(int32_t h) { bottomRight.y = topLeft.y + h - 1; }
  const DPoint& BottomRight() const { return bottomRight; }
  void Offset(const DPoint& p) {
    topLeft += p;
    bottomRight += p;
  }
  // The else branches rely on ordered corners, where a point can lie beyond only one side of each
  // axis.
  void IncludePoint(const DPoint& p) {
    if (p.x < topLeft.x)
      topLeft.x = p.x;
    else if (p.x > bottomRight.x)
      bottomRight.x = p.x;
    if (p.y < topLeft.y)
      topLeft.y = p.y;
    else if (p.y > bottomRight.y)
      bottomRight.y = p.y;
  }
  void IncludeRect(const DRect& o) {
    IncludePoint(o.topLeft);
    IncludePoint(o.bottomRight);
  }
  // Rectangles that share only a boundary column or row do not overlap.
  bool Intersect(const DRect& o) {
    // Both axes are tested before anything is assigned, so a false answer leaves this rectangle
    // unchanged. Columns 0 to 9 and 5 to 20 give 5 to 9; 0 to 9 and 9 to 20 fail, as 9 < 9 is
    // false.
    if (!(o.topLeft.x < bottomRight.x && topLeft.x < o.bottomRight.x)) return false;
    if (!(o.topLeft.y < bottomRight.y && topLeft.y < o.bottomRight.y)) return false;
    *this = DRect(topLeft.x > o.topLeft.x ? topLeft.x : o.topLeft.x, topLeft.y > o.topLeft.y ? topLeft.y : o.topLeft.y,
                  bottomRight.x < o.bottomRight.x ? bottomRight.x : o.bottomRight.x,
                  bottomRight.y < o.bottomRight.y ? bottomRight.y : o.bottomRight.y);
    return true;
  }
  bool operator==(const DRect& o) const { return topLeft == o.topLeft && bottomRight == o.bottomRight; }
  bool operator!=(const DRect& o) const { return !(*this == o); }
};
