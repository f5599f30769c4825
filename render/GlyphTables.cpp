/*
 * Looks up glyph bitmaps in the generated tables and holds the code-page selection.
 * SelectSharedUpperGlyphs stores the upper tables, SelectedUpperGlyphs picks one for a set, and
 * FindGlyph indexes it by code.
 */
#include "render/GlyphTables.h"

namespace glyphdata {
// In the source file the build generates; page 0 is the table of codes
// 32..127, the others are code pages.
const uint8_t* GeneratedGlyphTable(int set, int page);
}  // namespace glyphdata

const uint8_t* GetLowerGlyphs(GlyphSet set) { return glyphdata::GeneratedGlyphTable(static_cast<int>(set), 0); }

const uint8_t* GetUpperGlyphs(GlyphSet set, int codePage) {
  // Page 0 must stop here too, as it would fetch the lower table.
  if (codePage != 437 && codePage != 850 && codePage != 852 && codePage != 866) return nullptr;
  return glyphdata::GeneratedGlyphTable(static_cast<int>(set), codePage);
}

const uint8_t* FindGlyph(GlyphSet set, const uint8_t* upper, int code) {
  const int bytes = FormatOf(set).bytesPerGlyph;
  // Code 65 in the 8 x 16 set starts at byte (65 - 32) * 16 = 528.
  if (code >= 32 && code <= 127) return GetLowerGlyphs(set) + (code - 32) * bytes;
  // 255 is excluded because the table ends with the glyph of 254.
  if (code >= 128 && code <= 254 && upper) return upper + (code - 128) * bytes;
  return nullptr;
}

SharedUpperGlyphs& SharedUpperGlyphTables() {
  static SharedUpperGlyphs shared;
  return shared;
}

void SelectSharedUpperGlyphs(const uint8_t* (*upper)(GlyphSet, int), int codePage, const uint8_t*& own6x8) {
  SharedUpperGlyphs& shared = SharedUpperGlyphTables();
  // Whatever `upper` returns replaces the old pointer, null included.
  shared.set4x5 = upper(GlyphSet::Set4x5, codePage);
  own6x8 = upper(GlyphSet::Set6x8, codePage);
  shared.set8x8 = upper(GlyphSet::Set8x8, codePage);
  shared.set8x16 = upper(GlyphSet::Set8x16, codePage);
}

const uint8_t* SelectedUpperGlyphs(GlyphSet set, const uint8_t* own6x8) {
  const SharedUpperGlyphs& shared = SharedUpperGlyphTables();
  switch (set) {
    case GlyphSet::Set4x5: return shared.set4x5;
    case GlyphSet::Set6x8: return own6x8;
    case GlyphSet::Set8x8: return shared.set8x8;
    case GlyphSet::Set8x16: return shared.set8x16;
  }
  return nullptr;
}
