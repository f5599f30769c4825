#pragma once
// Shapes that more than one renderer composes from its own rectangles and
// lines.

// The shadow frame of text and field objects: the outline, a second one 2
// pixels in, and the gap between them filled on the right and at the
// bottom. rectangle(x1, y1, x2, y2) and line(x1, y1, x2, y2) draw with the
// renderer's current width.
template <class Rectangle, class Line>
void ComposeShadowFrame(int x1, int y1, int x2, int y2, Rectangle rectangle, Line line) {
  rectangle(x1, y1, x2, y2);
  rectangle(x1 + 2, y1 + 2, x2 - 2, y2 - 2);
  line(x2 - 1, y1 + 1, x2 - 1, y2 - 1);
  line(x1 + 1, y2 - 1, x2 - 1, y2 - 1);
}
