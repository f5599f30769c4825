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

// A rectangle outline of lines `width` pixels wide: the top and bottom lines
// reach over the corners, the sides run between them.
template <class Line>
void ComposeWideRectangle(int x1, int y1, int x2, int y2, int width, Line line) {
  const int half = width / 2, h2 = (width - 1) / 2;
  line(x1 - half, y1, x2 + h2, y1);
  line(x1 - half, y2, x2 + h2, y2);
  line(x1, y1 + half, x1, y2 - half);
  line(x2, y1 + half, x2, y2 - half);
}
