/*
 * Computes field rectangles: FieldRect yields the text's extent, and FieldRectFramed widens that
 * unframed extent by the border.
 */
#include "render/FieldLayout.h"

namespace {

// The range test comes first because shifting by a negative count or by 32 is undefined.
bool Has(uint32_t fonts, int font) { return font >= 0 && font < 32 && (fonts & (1u << font)) != 0; }

}  // namespace

void FieldRect(const FieldRectRule& rule, const FieldCell& cell, int font, int& x, int& y, int& right,
               int& bottom, int chars, int lines, bool framed) {
  if (framed) {
    x += 5;
    y += font != 0 ? 6 : 5;
  }
  right = x + cell.w * chars - cell.dx + 1;
  bottom = y + cell.h * lines - cell.dy + 1;
  if (font == 0) {
    right -= rule.font0RightCut;
    bottom -= 2;
  }
  if (font == rule.widestFont) right += 2;
  if (!framed && Has(rule.unframedBottomCut, font)) bottom -= 1;
}

void FieldRectFramed(const FieldRectRule& rule, const FieldCell& cell, int font, int& x, int& y, int& right,
                     int& bottom, int chars, int lines, bool framed) {
  // Passing false leaves x and y alone and applies unframedBottomCut to framed fields too.
  FieldRect(rule, cell, font, x, y, right, bottom, chars, lines, false);
  if (!framed) return;
  right += 10;
  bottom += 10;
  if (Has(rule.framedBottomExtra, font)) bottom += 1;
}
