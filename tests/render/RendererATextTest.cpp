// Renderer A: fonts and strings, with synthetic glyphs (each glyph row is
// its code's bits) so that every pixel's place can be checked, and the
// terminal's own glyph tables.

#include <gtest/gtest.h>

#include "render/GlyphTables.h"
#include "render/RenderFixtures.h"

namespace rendertest {
namespace {

using namespace termA;

class RendererAText : public CanvasFixture {
 protected:
  void SetUp() override {
    CanvasFixture::SetUp();
    SetGlyphSource(&kSyntheticGlyphs);
  }
  void TearDown() override {
    SetGlyphSource(nullptr);
    CanvasFixture::TearDown();
  }

  // The pixels a string of the synthetic glyphs sets at (x, y).
  static std::set<Pixel> Expected(int x, int y, const std::string& text, int font) {
    static const struct {
      int w, bits, rows, sx, sy;
    } kFonts[8] = {{5, 4, 5, 1, 1}, {6, 6, 8, 1, 1}, {8, 8, 8, 1, 1},  {8, 8, 16, 1, 1},
                   {16, 8, 8, 2, 1}, {12, 6, 8, 2, 2}, {16, 8, 16, 2, 1}, {32, 8, 16, 4, 2}};
    const auto& f = kFonts[font];
    std::set<Pixel> on;
    for (size_t i = 0; i < text.size(); ++i) {
      const int code = static_cast<uint8_t>(text[i]) & ((1 << f.bits) - 1);
      for (int r = 0; r < f.rows; ++r)
        for (int c = 0; c < f.bits; ++c)
          if (code & (1 << (f.bits - 1 - c)))
            for (int py = 0; py < f.sy; ++py)
              for (int px = 0; px < f.sx; ++px)
                on.insert({x + static_cast<int>(i) * f.w + c * f.sx + px, y + r * f.sy + py});
    }
    return on;
  }
};

TEST_F(RendererAText, CellsAndSpacingOfTheEightFonts) {
  struct Case {
    int font, w, h, dx, dy;
  };
  const Case cases[] = {{0, 5, 5, 0, 0},  {1, 6, 8, 1, 1},  {2, 8, 8, 1, 1},  {3, 8, 16, 1, 2},
                        {4, 16, 8, 2, 1}, {5, 12, 16, 2, 2}, {6, 16, 16, 2, 2}, {7, 32, 32, 4, 2}};
  for (const Case& c : cases) {
    int w = -1, h = -1, dx = -1, dy = -1;
    TermGetFontCellSize(c.font | kStyleOpaque | kStyleInverse, w, h);
    TermGetFontSpacing(c.font, dx, dy);
    EXPECT_EQ(std::vector<int>({w, h, dx, dy}), std::vector<int>({c.w, c.h, c.dx, c.dy})) << c.font;
  }
  int w = -1, h = -1, dx = -1, dy = -1;
  TermGetFontCellSize(8, w, h);
  TermGetFontSpacing(8, dx, dy);
  EXPECT_EQ(std::vector<int>({w, h, dx, dy}), std::vector<int>({-1, -1, 0, 0}));
}

TEST_F(RendererAText, StringsPlaceEveryGlyphPixel) {
  for (int font = 0; font < 8; ++font) {
    ClearCanvas();
    TermDrawString(3, 2, "AB~", font);
    EXPECT_EQ(SetPixels(), Expected(3, 2, "AB~", font)) << font;
  }
  // The box of "AB" in font 1 is (0, 0)-(11, 7): the inverse style fills it.
  ClearCanvas();
  TermDrawString(0, 0, "AB", 1 | kStyleInverse);
  EXPECT_EQ(Box(), (std::vector<int>{0, 0, 11, 7}));
  // Font 7 draws the 8 x 16 glyph as 32 x 32 pixels.
  ClearCanvas();
  TermDrawString(0, 0, "\x7F", 7);  // every bit of the 8 x 16 rows but the top one
  EXPECT_EQ(Box(), (std::vector<int>{4, 0, 31, 31}));
}

TEST_F(RendererAText, OpaqueAndInverseStyles) {
  TermFillRectPattern(0, 0, 30, 10, 0);
  TermDrawString(0, 0, "AB", 1 | kStyleOpaque);
  // The box is cleared, then only the glyphs are set; outside it stays.
  EXPECT_EQ(SetPixels().count({12, 0}), 1u);
  for (int y = 0; y <= 7; ++y)
    for (int x = 0; x <= 11; ++x)
      EXPECT_EQ(At(x, y), Expected(0, 0, "AB", 1).count({x, y}) ? 1 : 0) << x << "," << y;

  ClearCanvas();
  TermDrawString(0, 0, "AB", 1 | kStyleInverse | kStyleOpaque);
  for (int y = 0; y <= 7; ++y)
    for (int x = 0; x <= 11; ++x)
      EXPECT_EQ(At(x, y), Expected(0, 0, "AB", 1).count({x, y}) ? 0 : 1) << x << "," << y;
  EXPECT_EQ(DrawMode, 1);
}

TEST_F(RendererAText, CentredAndBetween) {
  TermDrawStringCentred(60, 20, "ABC", 1);
  EXPECT_EQ(SetPixels(), Expected(52, 17, "ABC", 1));
  ClearCanvas();
  TermDrawStringBetween(10, 20, 0, "ABCDEF", 2);  // would start at 15 - 23 = -8
  EXPECT_EQ(SetPixels(), Expected(10, 0, "ABCDEF", 2));
  ClearCanvas();
  TermDrawStringBetween(10, 60, 0, "AB", 2);
  EXPECT_EQ(SetPixels(), Expected(35 - 7, 0, "AB", 2));
  ClearCanvas();
  TermDrawStringCentredX(40, 3, "ABC", 1);
  EXPECT_EQ(SetPixels(), Expected(31, 3, "ABC", 1));
  // An empty or missing text draws nothing.
  ClearCanvas();
  TermDrawString(0, 0, "", 1 | kStyleInverse);
  TermDrawString(0, 0, nullptr, 1);
  EXPECT_TRUE(SetPixels().empty());
}

TEST_F(RendererAText, InvertTwiceRestoresAndUpperCodesNeedACodePage) {
  TermFillRectPattern(0, 0, 7, 7, 0);
  const std::set<Pixel> before = SetPixels();
  DrawMode = 2;
  TermDrawChar(0, 0, 'A', 2);
  EXPECT_NE(SetPixels(), before);
  DrawMode = 2;
  TermDrawChar(0, 0, 'A', 2);
  EXPECT_EQ(SetPixels(), before);
  DrawMode = 1;

  ClearCanvas();
  TermDrawChar(0, 0, 0xC1, 1);
  TermDrawChar(0, 0, 0x1F, 1);
  TermDrawChar(0, 0, 0xFF, 1);
  EXPECT_TRUE(SetPixels().empty());
  TermSelectCodePage(437);
  TermDrawString(0, 0, "\xC1", 1);
  EXPECT_EQ(SetPixels(), Expected(0, 0, "\xC1", 1));
}

// The terminal's own tables: every code a code page shows has a glyph of
// the right sizes and keeps the set's spacing free.
TEST(GlyphTables, EveryShownCodeHasAGlyphThatKeepsItsSpacing) {
  for (int cp : {437, 850, 852, 866}) {
    for (GlyphSet set : {GlyphSet::Set4x5, GlyphSet::Set6x8, GlyphSet::Set8x8, GlyphSet::Set8x16}) {
      const uint8_t* upper = GetUpperGlyphs(set, cp);
      ASSERT_NE(upper, nullptr);
      const GlyphSetFormat& f = FormatOf(set);
      for (int code = 33; code <= 126; ++code) {
        const uint8_t* g = FindGlyph(set, upper, code);
        int bits = 0;
        for (int r = 0; r < f.bytesPerGlyph; ++r) bits |= g[r];
        EXPECT_NE(bits, 0) << "set " << static_cast<int>(set) << " code " << code;
        EXPECT_EQ(bits & ~((1 << f.width) - 1), 0);
        // 6 x 8 keeps its left column and bottom row empty; 8 x 8 its right
        // column and bottom row wherever its source glyph allows (letters
        // and digits do; "Q", "j", "_" and "*" reach into them).
        if (set == GlyphSet::Set6x8) {
          EXPECT_EQ(bits & 0x20, 0) << code;
          EXPECT_EQ(g[7], 0) << code;
        }
        const bool plain = (code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z' && code != 'Q');
        if (set == GlyphSet::Set8x8 && plain) {
          EXPECT_EQ(bits & 0x01, 0) << code;
          EXPECT_EQ(g[7], 0) << code;
        }
      }
    }
  }
  EXPECT_EQ(GetUpperGlyphs(GlyphSet::Set6x8, 1252), nullptr);
  EXPECT_EQ(FindGlyph(GlyphSet::Set6x8, nullptr, 200), nullptr);
  EXPECT_EQ(FindGlyph(GlyphSet::Set6x8, GetUpperGlyphs(GlyphSet::Set6x8, 850), 255), nullptr);
  EXPECT_EQ(FindGlyph(GlyphSet::Set6x8, GetUpperGlyphs(GlyphSet::Set6x8, 850), 31), nullptr);
  // The code pages differ where their characters do: 0x9B is a cent sign
  // in 437 and an o with stroke in 850.
  EXPECT_NE(std::vector<uint8_t>(FindGlyph(GlyphSet::Set8x8, GetUpperGlyphs(GlyphSet::Set8x8, 437), 0x9B),
                                 FindGlyph(GlyphSet::Set8x8, GetUpperGlyphs(GlyphSet::Set8x8, 437), 0x9B) + 8),
            std::vector<uint8_t>(FindGlyph(GlyphSet::Set8x8, GetUpperGlyphs(GlyphSet::Set8x8, 850), 0x9B),
                                 FindGlyph(GlyphSet::Set8x8, GetUpperGlyphs(GlyphSet::Set8x8, 850), 0x9B) + 8));
}

}  // namespace
}  // namespace rendertest
