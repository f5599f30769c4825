#pragma once
// The terminal's four glyph sets. Each glyph is one byte per row from the
// top, the leftmost pixel in the highest used bit. A set has one table for
// the codes 32..127 and, per OEM code page (437, 850, 852, 866), one for the
// codes 128..254. Codes 0..31 and 255 have no glyph.
//
// The tables are generated at build time from fixed bitmap fonts (see
// tools/GlyphTableTool.cpp); sizes, layout and spacing are the terminal's,
// the glyph shapes are those fonts'.

#include <cstdint>

enum class GlyphSet : int {
  Set4x5 = 0,   // 5 bytes, bits 3..0
  Set6x8 = 1,   // 8 bytes, bits 5..0; left column and bottom row empty
  Set8x8 = 2,   // 8 bytes, bits 7..0; right column and bottom row empty
  Set8x16 = 3,  // 16 bytes, bits 7..0
};
constexpr int kGlyphSetCount = 4;

struct GlyphSetFormat {
  int bytesPerGlyph;  // = rows
  int width;          // pixels per row
};
constexpr GlyphSetFormat kGlyphSetFormats[kGlyphSetCount] = {{5, 4}, {8, 6}, {8, 8}, {16, 8}};
constexpr const GlyphSetFormat& FormatOf(GlyphSet set) { return kGlyphSetFormats[static_cast<int>(set)]; }

constexpr int kLowerGlyphCount = 96;   // codes 32..127
constexpr int kUpperGlyphCount = 127;  // codes 128..254

// The glyphs of codes 32..127 of a set.
const uint8_t* GetLowerGlyphs(GlyphSet set);
// The glyphs of codes 128..254 of a set in a code page; null for a page
// other than 437, 850, 852 and 866.
const uint8_t* GetUpperGlyphs(GlyphSet set, int codePage);
// The glyph of a code: lower table for 32..127, the given upper table for
// 128..254 (null upper: none); null for codes without a glyph.
const uint8_t* FindGlyph(GlyphSet set, const uint8_t* upper, int code);

// The glyphs of codes 128..254 that renderers A and B draw with, as the
// last code-page selection of either left them: a selection in one renderer
// sets these three for both (each renderer keeps its own 6 x 8 pointer).
// Null until a code page is selected.
struct SharedUpperGlyphs {
  const uint8_t* set4x5 = nullptr;
  const uint8_t* set8x8 = nullptr;
  const uint8_t* set8x16 = nullptr;
};
SharedUpperGlyphs& SharedUpperGlyphTables();
// A renderer's selection of a code page: the three shared pointers and its
// own 6 x 8 pointer from `upper` (the glyph source's upper tables).
void SelectSharedUpperGlyphs(const uint8_t* (*upper)(GlyphSet, int), int codePage, const uint8_t*& own6x8);
// The upper table a renderer draws a set with: its own for 6 x 8, else the
// shared one.
const uint8_t* SelectedUpperGlyphs(GlyphSet set, const uint8_t* own6x8);
