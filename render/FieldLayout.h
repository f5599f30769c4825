#pragma once
// The extents of text fields, which every renderer builds its text and field
// objects from and the record codecs measure objects with. One rule with a
// row per renderer variant: from a top-left corner, a font cell and a number
// of characters and lines, the text rectangle, and the outer rectangle of
// the field's frame. A framed field's text starts 5 pixels in (6 down for
// fonts other than 0) and its frame reaches 10 pixels beyond the text's
// unframed extent.

#include <cstdint>
#include <initializer_list>

// A font cell: width and height, and the spacing (empty columns and rows at
// its right and bottom).
struct FieldCell {
  int w = 0, h = 0, dx = 0, dy = 0;
};

struct FieldRectRule {
  int font0RightCut;           // font 0: so many columns less on the right
  int widestFont;              // this font: 2 more on the right
  uint32_t unframedBottomCut;  // fonts (bit per font) one row shorter without a frame
  uint32_t framedBottomExtra;  // fonts whose frame reaches one row lower
};

constexpr uint32_t FontBits(std::initializer_list<int> fonts) {
  uint32_t bits = 0;
  for (int f : fonts) bits |= 1u << f;
  return bits;
}

// The text rectangle (x, y)-(right, bottom) of a field of `chars`
// characters and `lines` lines at (x, y); framed moves x and y in.
void FieldRect(const FieldRectRule& rule, const FieldCell& cell, int font, int& x, int& y, int& right,
               int& bottom, int chars, int lines, bool framed);
// The outer rectangle: x and y stay, the frame's right and bottom when
// framed, else the unframed text's.
void FieldRectFramed(const FieldRectRule& rule, const FieldCell& cell, int font, int& x, int& y, int& right,
                     int& bottom, int chars, int lines, bool framed);
