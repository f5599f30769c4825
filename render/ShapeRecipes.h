#pragma once
// Shapes that more than one renderer composes from its own rectangles and
// lines, and the line-pattern table of the two monochrome renderers.

#include <cstdint>

// Selects pattern `index` of a renderer's four-entry table (0 solid, 1
// 0xAA, 2 0x55, 3 the pattern selected last): its byte also becomes entry
// 3 and gives the eight flags, most significant bit first. Indexes above
// 3, which a file can carry, take the dashed pattern (entry 1). Answers the
// index selected.
inline uint8_t SelectLinePattern(uint8_t (&table)[4], uint8_t (&flags)[8], int index) {
  if (index < 0 || index > 3) index = 1;
  const uint8_t b = table[index];
  table[3] = b;
  for (int i = 0; i < 8; ++i) flags[i] = (b >> (7 - i)) & 1;
  return static_cast<uint8_t>(index);
}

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
