// Renderer A: number texts and field extents, its rows of the shared rules.

#include "render/FieldLayout.h"
#include "render/NumberFormat.h"
#include "render/RendererA.h"
#include "render/RendererAInternal.h"

namespace termA {

namespace {

// The numeric object reads types 0..15 and takes a raw value whole; the
// numeric table reads the low 16 bits of types 0 and 1 and of raw digits.
constexpr NumberFormatRule kFieldNumbers{0x0F, true, true, false, true};
constexpr NumberFormatRule kTableNumbers{0xFF, false, false, false, true};

// The two rules differ in their first number and in font 5, which this one has in both font sets
// and kLines has only in the second. One-line and multi-line fields can therefore come out
// different in that font, even for a single line.
constexpr FieldRectRule kOneLine{2, 7, FontBits({1, 2, 4, 5}), FontBits({1, 2, 4, 5})};
constexpr FieldRectRule kLines{3, 7, FontBits({1, 2, 4}), FontBits({1, 2, 4, 5})};

// Repacks the renderer's own cell into the type the shared rules take. The values are matched by
// position: width, height, then the empty columns and rows.
FieldCell FieldCellOf(int font) {
  const Cell c = CellOf(font);
  return {c.w, c.h, c.dx, c.dy};
}

}  // namespace

std::string TermFormatNumber(int width, int decimals, int type, float offset, float scale, uint32_t value,
                             int flags, char fill) {
  return FormatTerminalNumber(kFieldNumbers, width, decimals, type, offset, scale, value, flags, fill);
}

std::string TermFormatTableNumber(int width, int decimals, int type, float offset, float scale, uint32_t value,
                                  int flags, char fill) {
  return FormatTerminalNumber(kTableNumbers, width, decimals, type, offset, scale, value, flags, fill);
}

// Uses the rule of the numeric object, so a change to kFieldNumbers reaches these integers too.
std::string TermFormatIntegerField(int32_t value, int width, int unsigned16, char fill) {
  return FormatIntegerField(kFieldNumbers, value, width, unsigned16 != 0, fill);
}

// x and y are passed on by reference, so the caller's corner can be changed; keep a copy if it is
// needed afterwards.
void TermFieldRect(int& x, int& y, int& right, int& bottom, int font, int chars, int framed) {
  FieldRect(kOneLine, FieldCellOf(font), font, x, y, right, bottom, chars, 1, framed != 0);
}

void TermFieldRectLines(int& x, int& y, int& right, int& bottom, int font, int chars, int lines, int framed) {
  FieldRect(kLines, FieldCellOf(font), font, x, y, right, bottom, chars, lines, framed != 0);
}

// Takes the same rule and cell as TermFieldRect, so that the outer and the text rectangle of one
// field agree.
void TermFieldRectFramed(int& x, int& y, int& right, int& bottom, int font, int chars, int framed) {
  FieldRectFramed(kOneLine, FieldCellOf(font), font, x, y, right, bottom, chars, 1, framed != 0);
}

void TermFieldRectFramedLines(int& x, int& y, int& right, int& bottom, int font, int chars, int lines, int framed) {
  FieldRectFramed(kLines, FieldCellOf(font), font, x, y, right, bottom, chars, lines, framed != 0);
}

}  // namespace termA
