// Renderer B: its seven fonts over the terminal's glyph sets, code pages,
// text styles, strings and number texts.

#include <array>
#include <cstring>
#include <vector>

#include "render/FieldLayout.h"
#include "render/GlyphTables.h"
#include "render/NumberFormat.h"
#include "render/PixelBackEnd.h"
#include "render/RendererB.h"

namespace termB {

namespace {

struct FontRow {
  int w, h;    // cell width, glyph height
  // This gap is already part of the cell and is not added to the advance; the centring routines
  // subtract it once so that the blank after the last character does not count.
  int sx, sy;  // spacing
  GlyphSet set;
  int px, py;  // screen pixels per glyph pixel
};

// The rows are indexed by font number. The larger fonts repeat glyph pixels: font 4 doubles the 8
// x 8 set across to 16 x 8, and font 6 enlarges the 8 x 16 set 4 by 2 to 32 x 32.
constexpr FontRow kFonts[7] = {
    {5, 5, 0, 0, GlyphSet::Set4x5, 1, 1},   {6, 8, 1, 1, GlyphSet::Set6x8, 1, 1},
    {8, 8, 1, 1, GlyphSet::Set8x8, 1, 1},   {8, 16, 1, 2, GlyphSet::Set8x16, 1, 1},
    {16, 8, 2, 1, GlyphSet::Set8x8, 2, 1},  {16, 16, 2, 2, GlyphSet::Set8x16, 2, 1},
    {32, 32, 4, 2, GlyphSet::Set8x16, 4, 2},
};

const FontRow* FontOf(int font) { return font >= 0 && font <= 6 ? &kFonts[font] : nullptr; }

// Renderer B draws the digit 0 of these sets as a plain oval.
struct DigitZero {
  GlyphSet set;
  // A set of 8 rows uses only the first 8 bytes. LowerOf copies bytesPerGlyph of them, so a set
  // listed here may not have more than 16.
  std::array<uint8_t, 16> rows;
};
constexpr DigitZero kDigitZeros[] = {
    {GlyphSet::Set6x8, {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E, 0x00}},
    {GlyphSet::Set8x8, {0x38, 0x6C, 0xC6, 0xC6, 0xC6, 0x6C, 0x38, 0x00}},
    {GlyphSet::Set8x16,
     {0x00, 0x00, 0x38, 0x6C, 0xC6, 0xC6, 0xC6, 0xC6, 0xC6, 0xC6, 0x6C, 0x38, 0x00, 0x00, 0x00, 0x00}},
};

// The codes 32..127 of a set as renderer B draws them.
const uint8_t* LowerOf(GlyphSet set) {
  // Built once, on the first call, as copies, so that replacing the zero does not touch the shared
  // glyphs. The zero lies 16 glyphs in, as the tables start at code 32. Nothing changes the copies
  // later, so pointers into them stay valid.
  static const auto tables = [] {
    std::array<std::vector<uint8_t>, kGlyphSetCount> t;
    for (int s = 0; s < kGlyphSetCount; ++s) {
      const GlyphSet g = static_cast<GlyphSet>(s);
      const int bytes = FormatOf(g).bytesPerGlyph;
      const uint8_t* lower = GetLowerGlyphs(g);
      t[static_cast<size_t>(s)].assign(lower, lower + kLowerGlyphCount * bytes);
      for (const DigitZero& zero : kDigitZeros)
        if (zero.set == g)
          std::memcpy(t[static_cast<size_t>(s)].data() + ('0' - 32) * bytes, zero.rows.data(),
                      static_cast<size_t>(bytes));
    }
    return t;
  }();
  return tables[static_cast<size_t>(set)].data();
}

// Renderer B's own 6 x 8 pointer; the other three are shared with A.
const uint8_t* g_upper6x8 = nullptr;

const uint8_t* UpperOf(GlyphSet set) { return SelectedUpperGlyphs(set, g_upper6x8); }

constexpr TextStyle kDefaultStyle{2, 0, 0, true};
std::array<TextStyle, 8> g_slots = {kDefaultStyle};
// A copy of the selected slot: a change to the slot shows only after it is selected again.
// g_currentSlot remembers where the copy came from.
TextStyle g_current = kDefaultStyle;
TextStyle* g_currentSlot = &g_slots[0];
// Where the next search for a free slot begins: the slot freed last, or 1 at the start, as slot 0
// holds the default style.
int g_searchHint = 1;

// Compares addresses only, so null or a pointer from elsewhere can be passed and gives -1.
int SlotIndex(const TextStyle* slot) {
  for (size_t i = 0; i < g_slots.size(); ++i)
    if (slot == &g_slots[i]) return static_cast<int>(i);
  return -1;
}

int CellHeight(const FontRow& f) { return f.h + g_current.spacing1 + g_current.spacing2; }

// Null counts as empty, and text beyond 255 characters is neither measured nor drawn.
int TextLength(const char* text) { return text ? static_cast<int>(strnlen(text, 255)) : 0; }

// B's numbers: types 0..15, type 0 its low 16 bits, the signed integer
// field 16 bits, scaling in double.
constexpr NumberFormatRule kNumbers{0x0F, false, true, true, false};

}  // namespace

// The page is handed back whether or not it is one of the four known ones, so the answer does not
// tell if the glyphs were switched. An unknown page leaves the selection as it was.
int TermSelectCodePage(int codePage) {
  if (codePage != 437 && codePage != 850 && codePage != 852 && codePage != 866) return codePage;
  SelectSharedUpperGlyphs(&GetUpperGlyphs, codePage, g_upper6x8);
  return codePage;
}

// The height depends on the current style: font 3 with spacings 2 and 0 gives 18. An unknown font
// leaves both values untouched, so callers set them beforehand. Only the low byte of the height is
// kept.
void TermGetFontCellSize(int font, int& width, int& height) {
  const FontRow* f = FontOf(font);
  if (!f) return;
  width = static_cast<uint8_t>(f->w);
  height = static_cast<uint8_t>(CellHeight(*f));
}

void TermGetFontSpacing(int font, int& horizontal, int& vertical) {
  const FontRow* f = FontOf(font);
  horizontal = f ? f->sx : 0;
  vertical = f ? f->sy : 0;
}

void TermDrawChar(int x, int y, int ch, int font, int background, int foreground) {
  const FontRow* f = FontOf(font);
  if (!f) return;
  if (background != kNoColour)
    TermFillRect(x, y + g_current.spacing2 / 2, x + f->w - 1, y + CellHeight(*f) - g_current.spacing2 - 1,
                 background);
  // Brings a negative char back to 0..255. Codes 0 to 31 and 255 have no glyph and show the
  // background only.
  ch &= 0xFF;
  const GlyphSetFormat& format = FormatOf(f->set);
  const uint8_t* glyph = nullptr;
  if (ch >= 32 && ch <= 127)
    glyph = LowerOf(f->set) + (ch - 32) * format.bytesPerGlyph;
  else if (ch >= 128 && ch <= 254)
    if (const uint8_t* upper = UpperOf(f->set)) glyph = upper + (ch - 128) * format.bytesPerGlyph;
  if (!glyph || foreground == kNoColour) return;
  const int top = y + (g_current.spacing1 + g_current.spacing2) / 2;
  for (int r = 0; r < format.bytesPerGlyph; ++r) {
    const uint8_t row = glyph[r];
    for (int c = 0; row && c < format.width; ++c) {
      // The highest bit of the set's width is the leftmost pixel: in a set 8 wide, 0x38 sets
      // columns 2, 3 and 4. Font 4 doubles these to x + 4 up to x + 9.
      if (!(row & (1 << (format.width - 1 - c)))) continue;
      for (int py = 0; py < f->py; ++py)
        for (int px = 0; px < f->px; ++px) TermSetPixel(x + c * f->px + px, top + r * f->py + py, foreground);
    }
  }
}

void TermFillTextBackground(int x, int y, int font, int count, int background) {
  const FontRow* f = FontOf(font);
  if (!f) return;
  TermFillRect(x, y + g_current.spacing2 / 2, x + count * f->w - 1, y + CellHeight(*f) - g_current.spacing2 - 1,
               background);
}

void TermDrawString(int x, int y, const char* text, int font, int background, int foreground) {
  const FontRow* f = FontOf(font);
  const int n = TextLength(text);
  if (!f || n == 0) return;
  // The background goes down once for the whole string, over the same rows TermDrawChar would
  // fill, and the characters follow without one.
  if (background != kNoColour) TermFillTextBackground(x, y, font, n, background);
  for (int i = 0; i < n; ++i, x += f->w) TermDrawChar(x, y, static_cast<uint8_t>(text[i]), font, kNoColour, foreground);
}

// Centres on the point x, y. Four characters of font 2 without style spacing start at x - (32 - 1)
// / 2 = x - 15 and y - (8 - 1) / 2 = y - 3.
void TermDrawStringCentred(int x, int y, const char* text, int font, int background, int foreground) {
  int w = 0, h = 0, sx = 0, sy = 0;
  TermGetFontCellSize(font, w, h);
  TermGetFontSpacing(font, sx, sy);
  const int n = TextLength(text);
  TermDrawString(x - (n * w - sx) / 2, y - (h - sy) / 2, text, font, background, foreground);
}

void TermDrawStringBetween(int x1, int x2, int y, const char* text, int font, int background, int foreground) {
  int w = 0, h = 0, sx = 0, sy = 0;
  TermGetFontCellSize(font, w, h);
  TermGetFontSpacing(font, sx, sy);
  int x0 = static_cast<int16_t>((x1 + x2) / 2 - (TextLength(text) * w - sx) / 2);
  // Text too wide for the space starts at the left edge and runs over the right one.
  if (x0 < x1) x0 = x1;
  TermDrawString(x0, y, text, font, background, foreground);
}

// Searches all eight slots in a circle from the hint and answers null when none is free. The new
// style has no effect until it is selected.
TextStyle* TermAllocTextStyle(int font, int spacing1, int spacing2) {
  for (int i = 0; i < 8; ++i) {
    TextStyle& slot = g_slots[static_cast<size_t>((g_searchHint + i) % 8)];
    if (slot.inUse) continue;
    slot = {static_cast<uint8_t>(font), static_cast<uint8_t>(spacing1), static_cast<uint8_t>(spacing2), true};
    return &slot;
  }
  return nullptr;
}

// Answers the slot selected before, to be selected again later. A pointer from outside the slots
// gives null and changes nothing.
TextStyle* TermSelectTextStyle(TextStyle* slot) {
  if (SlotIndex(slot) < 0) return nullptr;
  TextStyle* previous = g_currentSlot;
  g_current = *slot;
  g_currentSlot = slot;
  return previous;
}

bool TermFreeTextStyle(TextStyle* slot) {
  const int index = SlotIndex(slot);
  if (index < 0) return true;
  // The selected slot cannot be freed; another must be selected first. A pointer from outside the
  // slots counts as freed already.
  if (slot == g_currentSlot) return false;
  slot->inUse = false;
  g_searchHint = index;
  return true;
}

const TextStyle& TermCurrentTextStyle() { return g_current; }

std::string TermFormatIntegerField(int32_t value, int width, int unsignedForm, char fill) {
  return FormatIntegerField(kNumbers, value, width, unsignedForm != 0, fill);
}

std::string TermFormatNumber(int width, int decimals, int dataType, float offset, float scale, uint32_t value,
                             int flags, char fill) {
  return FormatTerminalNumber(kNumbers, width, decimals, dataType, offset, scale, value, flags, fill);
}

// ------------------------------------------------------------ field extents

namespace {

constexpr FieldRectRule kFieldRule{3, 6, FontBits({1, 2, 4}), FontBits({1, 2, 4})};

// Measures with the current style, so the same field comes out taller when the style adds spacing.
FieldCell FieldCellOf(int font) {
  FieldCell cell;
  TermGetFontCellSize(font, cell.w, cell.h);
  TermGetFontSpacing(font, cell.dx, cell.dy);
  return cell;
}

}  // namespace

// x and y go in as the object's corner and come back as that of the text area, while
// TermFieldRectFramed measures out to the frame's edge. Callers that still need the corner pass
// copies.
void TermFieldRect(int& x, int& y, int& x2, int& y2, int font, int columns, int rows, int frame) {
  FieldRect(kFieldRule, FieldCellOf(font), font, x, y, x2, y2, columns, rows, frame != 0);
}

void TermFieldRectFramed(int& x, int& y, int& x2, int& y2, int font, int columns, int rows, int frame) {
  FieldRectFramed(kFieldRule, FieldCellOf(font), font, x, y, x2, y2, columns, rows, frame != 0);
}

void ResetRendererB() {
  LineWidth = 1;
  g_slots = {kDefaultStyle};
  g_current = kDefaultStyle;
  g_currentSlot = &g_slots[0];
  g_searchHint = 1;
  g_upper6x8 = nullptr;
  // These tables are shared with renderer A, so its code page selection is dropped as well.
  SharedUpperGlyphTables() = SharedUpperGlyphs{};
}

}  // namespace termB
