// Renderer B: its seven fonts over the terminal's glyph tables, code pages
// shared with renderer A, text styles, strings and number texts.

#include <gtest/gtest.h>

#include <cstring>

#include "render/ColourFixtures.h"
#include "render/GlyphTables.h"
#include "render/NumberFormat.h"

namespace rendertest {
namespace {

using namespace termB;

// The tests draw single characters and strings and compare them with pixels computed straight from
// the glyph tables. Glyph looks up the rows, and GlyphPixels expands them by the font's block
// size. Two pieces of state outlive a call: the selected code page, which decides the glyphs above
// 127, and the selected text style, which changes cell height and placement. Expectations
// therefore depend on the selection made before the draw.
class RendererBText : public ColourFixture {
 protected:
  // The pixels of glyph rows (`bits` wide) drawn with px x py blocks.
  static std::set<Pixel> GlyphPixels(const uint8_t* rows, int count, int bits, int px, int py, int x, int y) {
    // The leftmost pixel is bit bits - 1, so 0x0E in a 6 bit row sets columns 2 to 4. Each bit
    // becomes a block of px by py pixels: with 4 by 2, an 8 by 16 glyph fills 32 by 32.
    std::set<Pixel> on;
    for (int r = 0; r < count; ++r)
      for (int c = 0; c < bits; ++c)
        if (rows[r] & (1 << (bits - 1 - c)))
          for (int j = 0; j < py; ++j)
            for (int i = 0; i < px; ++i) on.insert({x + c * px + i, y + r * py + j});
    return on;
  }
  // The code page picks the table of upper glyphs. The default of 850 matches the page that
  // GlyphsOfEveryFontAndScale selects.
  static const uint8_t* Glyph(GlyphSet set, int code, int codePage = 850) {
    return FindGlyph(set, GetUpperGlyphs(set, codePage), code);
  }
};

TEST_F(RendererBText, CellsAndSpacingOfTheSevenFonts) {
  // Each case is font, cell width, cell height, then horizontal and vertical spacing.
  const int cases[][5] = {{0, 5, 5, 0, 0},  {1, 6, 8, 1, 1},   {2, 8, 8, 1, 1},  {3, 8, 16, 1, 2},
                          {4, 16, 8, 2, 1}, {5, 16, 16, 2, 2}, {6, 32, 32, 4, 2}};
  for (const auto& c : cases) {
    int w = -1, h = -1, sx = -1, sy = -1;
    TermGetFontCellSize(c[0], w, h);
    TermGetFontSpacing(c[0], sx, sy);
    EXPECT_EQ(std::vector<int>({w, h, sx, sy}), std::vector<int>({c[1], c[2], c[3], c[4]})) << c[0];
  }
  // For font 7, which does not exist, the cell size outputs are left as they were, at -1, while
  // the spacing outputs are set to 0.
  int w = -1, h = -1, sx = -1, sy = -1;
  TermGetFontCellSize(7, w, h);
  TermGetFontSpacing(7, sx, sy);
  EXPECT_EQ(std::vector<int>({w, h, sx, sy}), std::vector<int>({-1, -1, 0, 0}));
}

TEST_F(RendererBText, GlyphsOfEveryFontAndScale) {
  TermSelectCodePage(850);
  struct Case {
    int font;
    GlyphSet set;
    int rows, bits, px, py;
  };
  // Seven fonts share four tables: fonts 4, 5 and 6 are scaled copies of the 8x8 and 8x16 glyphs.
  // Font 0 draws 4 bits although its cell is 5 wide.
  const Case cases[] = {{0, GlyphSet::Set4x5, 5, 4, 1, 1},  {1, GlyphSet::Set6x8, 8, 6, 1, 1},
                        {2, GlyphSet::Set8x8, 8, 8, 1, 1},  {3, GlyphSet::Set8x16, 16, 8, 1, 1},
                        {4, GlyphSet::Set8x8, 8, 8, 2, 1},  {5, GlyphSet::Set8x16, 16, 8, 2, 1},
                        {6, GlyphSet::Set8x16, 16, 8, 4, 2}};
  for (const Case& c : cases)
    for (int code : {65, 103, 0x8E}) {
      // Drawing at (3, 2) and not at the origin also checks that the offset is added after
      // scaling. Code 0x8E needs the code page selected above.
      std::set<Pixel> got;
      for (auto [p, colour] : Drawn([&] { TermDrawChar(3, 2, code, c.font, kNoColour, 9); })) got.insert(p);
      EXPECT_EQ(got, GlyphPixels(Glyph(c.set, code), c.rows, c.bits, c.px, c.py, 3, 2)) << c.font << " " << code;
    }
  // Codes without a glyph draw only their background.
  for (int code : {0, 31, 255}) {
    TermDrawChar(0, 0, code, 2, 4, 9);
    EXPECT_TRUE(InColour(9).empty()) << code;
  }
}

TEST_F(RendererBText, TheThreeDigitZerosArePlainOvals) {
  TermSelectCodePage(437);
  // The expected rows for fonts 1 to 3 are written out here, while font 0 is compared with its
  // table entry. In the 8 bit rows 0x38 sets columns 2 to 4.
  const uint8_t six[8] = {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E, 0x00};
  const uint8_t eight[8] = {0x38, 0x6C, 0xC6, 0xC6, 0xC6, 0x6C, 0x38, 0x00};
  const uint8_t sixteen[16] = {0x00, 0x00, 0x38, 0x6C, 0xC6, 0xC6, 0xC6, 0xC6,
                               0xC6, 0xC6, 0x6C, 0x38, 0x00, 0x00, 0x00, 0x00};
  const struct {
    int font;
    const uint8_t* rows;
    int count, bits;
  } cases[] = {{1, six, 8, 6}, {2, eight, 8, 8}, {3, sixteen, 16, 8}, {0, Glyph(GlyphSet::Set4x5, '0'), 5, 4}};
  for (const auto& c : cases) {
    std::set<Pixel> got;
    for (auto [p, colour] : Drawn([&] { TermDrawChar(0, 0, '0', c.font, kNoColour, 1); })) got.insert(p);
    EXPECT_EQ(got, GlyphPixels(c.rows, c.count, c.bits, 1, 1, 0, 0)) << c.font;
  }
}

TEST_F(RendererBText, CodePagesSharedWithRendererA) {
  // Nothing above 127 before a code page is selected.
  TermDrawChar(0, 0, 0x80, 2, kNoColour, 1);
  EXPECT_FALSE(canvas->IsChanged());
  // The page number is accepted and returned, but 0x80 still draws nothing in font 2.
  EXPECT_EQ(TermSelectCodePage(1252), 1252);
  TermDrawChar(0, 0, 0x80, 2, kNoColour, 1);
  EXPECT_FALSE(canvas->IsChanged());

  EXPECT_EQ(TermSelectCodePage(866), 866);
  // The order matters: renderer A selects last. Font 2 then shows page 437, because the 8x8 upper
  // glyphs are shared, while font 1 keeps renderer B's page 866.
  termA::TermSelectCodePage(437);
  std::set<Pixel> font2, font1;
  for (auto [p, c] : Drawn([] { TermDrawChar(0, 0, 0x80, 2, kNoColour, 1); })) font2.insert(p);
  for (auto [p, c] : Drawn([] { TermDrawChar(0, 0, 0x80, 1, kNoColour, 1); })) font1.insert(p);
  EXPECT_EQ(font2, GlyphPixels(Glyph(GlyphSet::Set8x8, 0x80, 437), 8, 8, 1, 1, 0, 0));
  EXPECT_EQ(font1, GlyphPixels(Glyph(GlyphSet::Set6x8, 0x80, 866), 8, 6, 1, 1, 0, 0));
  // This proves that the two pages differ at 0x80, without which the check of font 1 would say
  // nothing.
  EXPECT_NE(font1, GlyphPixels(Glyph(GlyphSet::Set6x8, 0x80, 437), 8, 6, 1, 1, 0, 0));
}

TEST_F(RendererBText, StyleSpacingMovesGlyphAndBackground) {
  // The spacing of 2 makes the cell 8 + 2 = 10 rows high, and half of it goes above the glyph. So
  // the background covers rows 0 to 9 and the glyph starts at row 1.
  TextStyle* style = TermAllocTextStyle(1, 2, 0);
  ASSERT_NE(style, nullptr);
  TermSelectTextStyle(style);
  int w = 0, h = 0;
  TermGetFontCellSize(1, w, h);
  EXPECT_EQ(std::make_pair(w, h), std::make_pair(6, 10));
  TermDrawChar(0, 0, 'A', 1, 4, 9);
  std::set<Pixel> cell;
  for (auto [p, c] : Painted()) cell.insert(p);
  std::set<Pixel> expected;
  for (int y = 0; y <= 9; ++y)
    for (int x = 0; x <= 5; ++x) expected.insert({x, y});
  EXPECT_EQ(cell, expected);
  EXPECT_EQ(InColour(9), GlyphPixels(Glyph(GlyphSet::Set6x8, 'A'), 8, 6, 1, 1, 0, 1));

  // The second spacing narrows the background by half of it at the top and
  // all of it at the bottom.
  TermSelectTextStyle(TermAllocTextStyle(2, 1, 2));
  ClearCanvas();
  // The text has no colour, so the box measures the background alone: two cells of 8 columns, rows
  // 1 to 8.
  TermDrawString(0, 0, "AB", 2, 4, kNoColour);
  EXPECT_EQ(Box(), (std::vector<int>{0, 1, 15, 8}));
}

TEST_F(RendererBText, CentredAndBetweenPlacement) {
  // The text is 16 by 8 pixels, and the start is the centre less half the size plus one: 100 - 7 =
  // 93 and 50 - 3 = 47.
  const auto centred = Drawn([] { TermDrawStringCentred(100, 50, "AB", 2, kNoColour, 1); });
  EXPECT_EQ(centred, Drawn([] { TermDrawString(93, 47, "AB", 2, kNoColour, 1); }));
  // Four characters need 32 pixels and do not fit between 10 and 20, so the text starts at the
  // left limit instead of being centred.
  EXPECT_EQ(Drawn([] { TermDrawStringBetween(10, 20, 5, "ABCD", 2, kNoColour, 1); }),
            Drawn([] { TermDrawString(10, 5, "ABCD", 2, kNoColour, 1); }));
  EXPECT_EQ(Drawn([] { TermDrawStringBetween(10, 60, 5, "AB", 2, kNoColour, 1); }),
            Drawn([] { TermDrawString(35 - 7, 5, "AB", 2, kNoColour, 1); }));
  // An opaque string fills its cells first; an empty one draws nothing.
  TermDrawString(0, 0, "A", 2, 4, 9);
  EXPECT_EQ(Box(), (std::vector<int>{0, 0, 7, 7}));
  ClearCanvas();
  TermDrawString(0, 0, "", 2, 4, 9);
  TermDrawString(0, 0, nullptr, 2, 4, 9);
  EXPECT_FALSE(canvas->IsChanged());
}

TEST_F(RendererBText, EightStyleSlots) {
  EXPECT_EQ(TermCurrentTextStyle().font, 2);
  std::vector<TextStyle*> taken;
  // One of the eight slots already holds the current style with font 2, so seven more can be taken
  // and the next request answers null.
  for (int i = 0; i < 7; ++i) taken.push_back(TermAllocTextStyle(i, 0, 0));
  for (int i = 1; i < 7; ++i) EXPECT_EQ(taken[i] - taken[0], i) << "the search goes on from its hint";
  EXPECT_EQ(TermAllocTextStyle(1, 1, 1), nullptr);

  // Freeing sets the hint: the next style takes that slot.
  EXPECT_TRUE(TermFreeTextStyle(taken[3]));
  EXPECT_EQ(TermAllocTextStyle(5, 1, 1), taken[3]);

  // Selecting answers the style that was current before, which the caller needs in order to
  // restore it.
  TextStyle* previous = TermSelectTextStyle(taken[2]);
  ASSERT_NE(previous, nullptr);
  EXPECT_EQ(TermCurrentTextStyle().font, 2);
  // The selected style is refused, so it must be deselected before it can be freed.
  EXPECT_FALSE(TermFreeTextStyle(taken[2]));
  EXPECT_EQ(TermSelectTextStyle(previous), taken[2]);
  TextStyle outside;
  // A pointer outside the slots, or null, counts as freed, but selecting one answers null.
  EXPECT_TRUE(TermFreeTextStyle(&outside));
  EXPECT_TRUE(TermFreeTextStyle(nullptr));
  EXPECT_EQ(TermSelectTextStyle(&outside), nullptr);
  EXPECT_EQ(TermSelectTextStyle(nullptr), nullptr);
}

TEST_F(RendererBText, IntegerFieldsLabelLengthsAndTrims) {
  EXPECT_EQ(TermFormatIntegerField(42, 5, 0, '-'), "---42");
  EXPECT_EQ(TermFormatIntegerField(-7, 2, 0, ' '), "-7");
  // The value is cut to 16 bits: 123456 becomes 57920, which is -7616 when signed, and three
  // places keep its first characters, -76.
  EXPECT_EQ(TermFormatIntegerField(123456, 3, 0, ' '), "-76");
  // 70000 - 65536 = 4464, padded to six places.
  EXPECT_EQ(TermFormatIntegerField(70000, 6, 1, ' '), "  4464");
  EXPECT_EQ(TermFormatDecimal(0), "0");
  EXPECT_EQ(TermBcdToBinary(0x1234), 1234);
  // The value is packed decimal: the low four digits 1234 are the whole part, and the upper 0050
  // gives the three decimals 005. One blank fills the ninth place.
  EXPECT_EQ(TermFormatNumber(9, 3, 7, 0, 1, 0x00501234, 0, ' '), " 1234.005");

  // The length is that of the longest label on the scale: "100" takes 3 places, and "-5" takes 2
  // with its sign.
  EXPECT_EQ(TermScaleLabelLength(0, 100, 10), 3);
  EXPECT_EQ(TermScaleLabelLength(-5, 5, 1), 2);
  // The text is trimmed in place, so it has to be a writable array. Blank, tab and newline are
  // removed, but a carriage return stays.
  char text[] = "AB \t\n";
  TermTrimRight(text);
  EXPECT_STREQ(text, "AB");
  char kept[] = "AB\r";
  TermTrimRight(kept);
  EXPECT_STREQ(kept, "AB\r");
}

}  // namespace
}  // namespace rendertest
