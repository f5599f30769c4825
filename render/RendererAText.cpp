// Renderer A: bitmap fonts, code pages and strings.

#include <cstring>

#include "render/PixelBackEnd.h"
#include "render/RendererA.h"
#include "render/RendererAInternal.h"

namespace termA {

namespace {

// The cell already includes the spacing, so a string advances by w alone. The scaled glyph fills
// the cell: font 5 draws 6 x 8 glyphs with 2 x 2 pixels per dot for a cell of 12 x 16.
struct FontRow {
  int w, h;     // cell
  int dx, dy;   // spacing
  GlyphSet set;
  int sx, sy;   // pixels per glyph pixel
};

constexpr FontRow kFonts[8] = {
    {5, 5, 0, 0, GlyphSet::Set4x5, 1, 1},   {6, 8, 1, 1, GlyphSet::Set6x8, 1, 1},
    {8, 8, 1, 1, GlyphSet::Set8x8, 1, 1},   {8, 16, 1, 2, GlyphSet::Set8x16, 1, 1},
    {16, 8, 2, 1, GlyphSet::Set8x8, 2, 1},  {12, 16, 2, 2, GlyphSet::Set6x8, 2, 2},
    {16, 16, 2, 2, GlyphSet::Set8x16, 2, 1}, {32, 32, 4, 2, GlyphSet::Set8x16, 4, 2},
};

const GlyphSource kTerminalGlyphs = {&GetLowerGlyphs, &GetUpperGlyphs};
const GlyphSource* g_source = &kTerminalGlyphs;
// Renderer A's own 6 x 8 pointer; the other three are shared with B.
const uint8_t* g_upper6x8 = nullptr;

const uint8_t* UpperOf(GlyphSet set) { return SelectedUpperGlyphs(set, g_upper6x8); }

}  // namespace

void SetGlyphSource(const GlyphSource* source) {
  g_source = source ? source : &kTerminalGlyphs;
  // The selected upper tables came from the former source, so a code page has to be selected again
  // after a change.
  ResetGlyphState();
}

void ResetGlyphState() {
  g_upper6x8 = nullptr;
  SharedUpperGlyphTables() = SharedUpperGlyphs{};
}

int TermSelectCodePage(int codePage) {
  // Any other page is answered as it came, and the earlier selection stays.
  if (codePage != 437 && codePage != 850 && codePage != 852 && codePage != 866) return codePage;
  SelectSharedUpperGlyphs(g_source->upper, codePage, g_upper6x8);
  return codePage;
}

Cell CellOf(int font) {
  if (font < 0 || font > 7) return {};
  const FontRow& f = kFonts[font];
  return {f.w, f.h, f.dx, f.dy};
}

int TextLength(const char* text) { return text ? static_cast<int>(strnlen(text, 255)) : 0; }

void TermGetFontCellSize(int style, int& width, int& height) {
  const int font = style & 0x3F;
  // An unknown font leaves both outputs as they were, while TermGetFontSpacing sets its outputs to
  // 0.
  if (font > 7) return;
  width = static_cast<uint8_t>(kFonts[font].w);
  height = static_cast<uint8_t>(kFonts[font].h);
}

void TermGetFontSpacing(int style, int& dx, int& dy) {
  const Cell c = CellOf(style & 0x3F);
  dx = c.dx;
  dy = c.dy;
}

void TermDrawChar(int x, int y, int code, int font) {
  if (font < 0 || font > 7) return;
  const FontRow& f = kFonts[font];
  const GlyphSetFormat& format = FormatOf(f.set);
  code &= 0xFF;
  const uint8_t* glyph = nullptr;
  // Codes 0 to 31 and 255 draw nothing, nor do 128 to 254 while the set has no upper table
  // selected.
  if (code >= 32 && code <= 127)
    glyph = g_source->lower(f.set) + (code - 32) * format.bytesPerGlyph;
  else if (code >= 128 && code <= 254)
    if (const uint8_t* upper = UpperOf(f.set)) glyph = upper + (code - 128) * format.bytesPerGlyph;
  if (!glyph) return;
  for (int r = 0; r < format.bytesPerGlyph; ++r) {
    const uint8_t row = glyph[r];
    if (row == 0) continue;
    for (int c = 0; c < format.width; ++c) {
      // The leftmost pixel is the highest bit used: in a glyph 6 wide, column 0 is bit 5 and
      // column 5 is bit 0.
      if (!(row & (1 << (format.width - 1 - c)))) continue;
      for (int py = 0; py < f.sy; ++py)
        for (int px = 0; px < f.sx; ++px) TermPlotPixel(x + c * f.sx + px, y + r * f.sy + py);
    }
  }
}

void TermDrawString(int x, int y, const char* text, int style) {
  const int n = TextLength(text);
  if (n == 0) return;
  const int font = style & 0x3F;
  int w = 0, h = 0;
  TermGetFontCellSize(style, w, h);
  // The background is filled before DrawMode changes, so only the characters are drawn with mode
  // 0. Inverse wins when both styles are given.
  if (style & kStyleInverse) {
    TermFillRectPattern(x, y, x + n * w - 1, y + h - 1, 0);
    DrawMode = 0;
  } else if (style & kStyleOpaque) {
    TermClearRect(x, y, x + n * w - 1, y + h - 1);
  }
  for (int i = 0; i < n; ++i, x += w) TermDrawChar(x, y, static_cast<uint8_t>(text[i]), font);
  // This is 1 and not the mode found on entry, so a caller working in another mode has to save it.
  DrawMode = 1;
}

void TermDrawStringCentred(int x, int y, const char* text, int style) {
  const Cell c = CellOf(style & 0x3F);
  const int n = TextLength(text);
  // The spacing after the last character is left out: five characters of font 3 count as 39
  // pixels, so the text starts 19 left of x.
  TermDrawString(x - (n * c.w - c.dx) / 2, y - (c.h - c.dy) / 2, text, style);
}

void TermDrawStringBetween(int x1, int x2, int y, const char* text, int style) {
  const Cell c = CellOf(style & 0x3F);
  int x = (x1 + x2) / 2 - (TextLength(text) * c.w - c.dx) / 2;
  // Text wider than the span keeps its beginning at x1 and runs on past x2.
  if (x < x1) x = x1;
  TermDrawString(x, y, text, style);
}

void TermDrawStringCentredX(int x, int y, const char* text, int style) {
  const Cell c = CellOf(style & 0x3F);
  // Here the trailing spacing counts: four characters of font 1 start 12 left of x, against 11 in
  // TermDrawStringCentred.
  TermDrawString(x - (TextLength(text) * c.w) / 2, y, text, style);
}

}  // namespace termA
