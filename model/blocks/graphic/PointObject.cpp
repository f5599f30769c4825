/*
 * Treats an object as a single screen point, for picking, handles and placing, using only its
 * position and never its size.
 */
#include "model/blocks/graphic/PointObject.h"

#include "model/blocks/BlockServices.h"

namespace grpoint {

DRect PickSquare(const DGrObject& object) {
  const int32_t x = object.GetRowOrX(), y = object.GetColOrY();
  return DRect(x - kPickTolerance, y - kPickTolerance, x + kPickTolerance, y + kPickTolerance);
}

bool ContainsPoint(const DGrObject& object, int32_t px, int32_t py) {
  DRect r = PickSquare(object);
  // Both edges count, so with a tolerance of 2 the square is 5 by 5 pixels.
  return px >= r.Left() && px <= r.Right() && py >= r.Top() && py <= r.Bottom();
}

bool GetHandle(const DGrObject& object, int index, int& cursor, DPoint& point) {
  struct Handle {
    int cursor;
    int dx, dy;
  };
  static constexpr Handle handles[8] = {
      {kCursorTopLeft, -1, -1},    {kCursorTop, 0, -1},    {kCursorTopRight, 1, -1},
      {kCursorLeft, -1, 0},        {kCursorRight, 1, 0},   {kCursorBottomLeft, -1, 1},
      {kCursorBottom, 0, 1},       {kCursorBottomRight, 1, 1},
  };
  if (index < 0 || index > 7) return false;
  const Handle& h = handles[index];
  cursor = h.cursor;
  // The factors -1, 0 and 1 select a corner or an edge middle: for a point at 50, 40, handle 0
  // lies at 48, 38.
  point = DPoint(object.GetRowOrX() + h.dx * kPickTolerance, object.GetColOrY() + h.dy * kPickTolerance);
  return true;
}

DRect PointRect(const DGrObject& object) {
  const int32_t x = object.GetRowOrX(), y = object.GetColOrY();
  return DRect(x, y, x, y);
}

// Only the left and top of the rectangle matter. The extent passed is 1, the point itself, not the
// pick square.
void Place(DGrObject& object, const DRect& rect) {
  object.SetRowOrX(KeepOnScreen(rect.Left(), 1, CurrentScreenWidth()));
  object.SetColOrY(KeepOnScreen(rect.Top(), 1, CurrentScreenHeight()));
}

}  // namespace grpoint
