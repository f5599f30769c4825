// Number texts (both forms of renderer A and the shared rules) and the
// field extents of the eight fonts.

#include <gtest/gtest.h>

#include <cstring>

#include "render/NumberFormat.h"
#include "render/RendererA.h"
#include "render/RendererB.h"
#include "render/RendererC.h"

namespace {

using namespace termA;

// Gives the bit pattern of a float, to be passed as a raw 32-bit value for the rows of type 8.
// Copying the bytes avoids the undefined behaviour of reading a float through an integer pointer.
uint32_t Bits(float f) {
  uint32_t b;
  std::memcpy(&b, &f, sizeof b);
  return b;
}

// Runs one set of arguments through four formatters, each with its own expected text, because they
// agree on most input but differ on how much of the value and of the type they read.
TEST(NumberText, BothFormsOfRendererA) {
  struct Case {
    int width, decimals, type;
    float offset, scale;
    uint32_t value;
    int flags;
    char fill;
    const char* field;  // the numeric object's text
    const char* table;  // the numeric table's text
    const char* b;      // renderer B's text
    const char* c;      // renderer C's text
  };
  // For type 0 the object form and renderer C take the whole value, while the table form and
  // renderer B take the low 16 bits as signed: 70000 becomes 70000 - 65536 = 4464, and 32768
  // becomes -32768. Type 0x10 splits them differently: the object form and renderer B still print
  // 5, the table form and renderer C print 0. The fill replaces leading blanks after formatting,
  // so 21.50 in 8 places gives three fill characters.
  const Case cases[] = {
      {6, 2, 1, 0, 1, 0, 0, '-', "--0.00", "--0.00", "--0.00", "--0.00"},
      {6, 2, 1, 0, 1, 1234, 0, '-', "1234.0", "1234.0", "1234.0", "1234.0"},      // cut at the right
      {8, 2, 1, 0, 1, 1234, 0, '-', "-1234.00", "-1234.00", "-1234.00", "-1234.00"},  // the blank became the fill
      {4, 1, 2, 0, 1, 1234, 0, ' ', "1234", "1234", "1234", "1234"},          // 1234.5 rounds beyond the field
      {8, 0, 0, 0, 1, 32768, 0, ' ', "   32768", "  -32768", "  -32768", "   32768"},  // type 0: whole value or low 16 bits
      {8, 0, 0, 0, 1, 0x10010, 0, ' ', "   65552", "      16", "      16", "   65552"},
      {8, 0, 0x10, 0, 1, 5, 0, ' ', "       5", "       0", "       5", "       0"},   // the table form reads the whole type byte
      {6, 1, 7, 0, 1, 0x50000012, 0, ' ', "  12.5", "  12.5", "  12.5", "  12.5"},  // BCD 0012 + 5000 x 0.0001
      {8, 2, 1, 1.5f, 2, 10, 0, '*', "***21.50", "***21.50", "***21.50", "***21.50"},   // raw x scale + offset
      {8, 2, 1, 1.5f, 2, 10, 4, '*', "***10.00", "***10.00", "***10.00", "***10.00"},   // raw: no scaling
      {4, 0, 0, 0, 1, static_cast<uint32_t>(-5), 4 + 1, ' ', "  -5", "  -5", "  -5", "  -5"},
      {5, 0, 0, 0, 1, 123, 4 + 2, '0', "00123", "00123", "00123", "00123"},
      {5, 0, 0, 0, 1, 0x1FFFF, 4 + 2, ' ', "65535", "65535", "65535", "65535"},  // unsigned 16-bit digits
      {6, 0, 0, 0, 1, 70000, 4 + 1, ' ', " 70000", "  4464", "  4464", " 70000"},   // signed digits of 32 or 16 bits
      {10, 0, 0, 0, 1, 0xFFFFFFFF, 4 + 0x20, ' ', "4294967295", "4294967295", "4294967295", "4294967295"},
      {6, 0, 0, 0, 1, 0xFFFFFFFF, 4 + 0x10, ' ', "    -1", "    -1", "    -1", "    -1"},
      {8, 0, 8, 0, 1, Bits(2.5f), 0, ' ', "     2.5", "     2.5", "     2.5", "     2.5"},
      {8, 0, 8, 0, 1, 0x00400000, 0, ' ', "       0", "       0", "       0", "       0"},  // a denormal reads 0
      {8, 2, 5, 0, 1, 77, 0, '-', "----0.00", "----0.00", "----0.00", "----0.00"},         // a type without conversion
  };
  for (const Case& c : cases) {
    // Unqualified names are renderer A's here, through the using directive; the other two
    // renderers need their namespace.
    EXPECT_EQ(TermFormatNumber(c.width, c.decimals, c.type, c.offset, c.scale, c.value, c.flags, c.fill), c.field)
        << c.width << " " << c.type << " " << c.value << " " << c.flags;
    EXPECT_EQ(TermFormatTableNumber(c.width, c.decimals, c.type, c.offset, c.scale, c.value, c.flags, c.fill),
              c.table)
        << c.width << " " << c.type << " " << c.value << " " << c.flags;
    EXPECT_EQ(termB::TermFormatNumber(c.width, c.decimals, c.type, c.offset, c.scale, c.value, c.flags, c.fill), c.b)
        << c.width << " " << c.type << " " << c.value << " " << c.flags;
    EXPECT_EQ(termC::TermFormatNumber(c.width, c.decimals, c.type, c.offset, c.scale, c.value, c.flags, c.fill), c.c)
        << c.width << " " << c.type << " " << c.value << " " << c.flags;
  }
}

TEST(NumberText, ALargeFloatIsPrintedWholeAndThenCut) {
  // The large number reaches the formatter by two routes: as these raw bits with type 8, and as
  // the offset added to a raw value of 0 with type 1.
  const uint32_t huge = Bits(3.0e38f);
  // "%6.2f" of it has 42 characters; the field keeps the first six.
  EXPECT_EQ(TermFormatNumber(6, 2, 1, 3.0e38f, 1, 0, 0, ' '), "300000");
  // Type 8 gives the short exponent form, so the 200 decimals have no effect and one blank pads
  // the five characters to six.
  EXPECT_EQ(TermFormatNumber(6, 200, 8, 0, 1, huge, 0, ' '), " 3e+38");
  // The full text would be a sign, 39 digits, a point and 255 decimals, 296 characters in all; the
  // result must still end at the field width.
  EXPECT_EQ(TermFormatNumber(255, 255, 1, -3.0e38f, 1, 0, 0, ' ').size(), 255u);
  EXPECT_EQ(TermFormatNumber(0, 2, 1, 5, 1, 0, 0, ' '), "");
  EXPECT_EQ(termB::TermFormatNumber(6, 2, 1, 3.0e38f, 1, 0, 0, ' '), "300000");
  EXPECT_EQ(termC::TermFormatNumber(6, 200, 8, 0, 1, huge, 0, ' '), " 3e+38");
  // 2000000000 x 1e20 is about 2e29, far beyond any integer type, and the field keeps its four
  // leading digits.
  EXPECT_EQ(termB::TermFormatNumber(4, 0, 2, 0, 1e20f, 2000000000, 0, ' '), "2000");
}

TEST(NumberText, IntegerFieldsAndHelpers) {
  EXPECT_EQ(TermFormatIntegerField(42, 5, 0, '0'), "00042");
  EXPECT_EQ(TermFormatIntegerField(42, 5, 0, '-'), "---42");
  EXPECT_EQ(TermFormatIntegerField(-7, 2, 0, ' '), "-7");
  EXPECT_EQ(TermFormatIntegerField(123456, 3, 0, ' '), "123");  // the leading digits
  // With the third argument 1 only the low 16 bits count: 0x2345 is 9029.
  EXPECT_EQ(TermFormatIntegerField(0x12345, 6, 1, ' '), "  9029");

  EXPECT_EQ(TermFormatDecimal(0), "0");
  EXPECT_EQ(TermFormatDecimal(0x1FFFF), "65535");
  EXPECT_EQ(TermBcdToBinary(0x1234), 1234);
  // The upper 16 bits are ignored, so only the four digits 1234 are converted.
  EXPECT_EQ(TermBcdToBinary(0xFFFF1234), 1234);
  EXPECT_EQ(TermBcdToBinary(0x00A0), 100);  // a nibble above 9 counts as it is

  // Null and empty entries count as length 0, so "abcd" decides the result.
  const char* eight[8] = {"a", nullptr, "abcd", "", "ab", nullptr, "abc", "x"};
  EXPECT_EQ(TermLongestOfEight(eight), 4);
  EXPECT_EQ(TermLongerLength("ON", nullptr), 2);
  EXPECT_EQ(TermLongerLength(nullptr, nullptr), 0);

  std::string text = "AB \t\n";
  TermTrimRight(text);
  EXPECT_EQ(text, "AB");
  // A carriage return is not among the trimmed characters, and being last it also ends the
  // trimming.
  text = "AB\r";
  TermTrimRight(text);
  EXPECT_EQ(text, "AB\r");
  // An array rather than a literal, since this overload shortens the text in place.
  char buffer[] = "XY  \n";
  TermTrimRight(buffer);
  EXPECT_STREQ(buffer, "XY");
  // A null pointer must be accepted; the check is that the call returns.
  TermTrimRight(static_cast<char*>(nullptr));

  EXPECT_EQ(TermScaleLabelLength(0, 100, 10), 3);
  EXPECT_EQ(TermScaleLabelLength(-5, 5, 1), 2);
  EXPECT_EQ(TermScaleLabelLength(-1, 1, 0.25f), 5);  // "-0.75"
  EXPECT_EQ(TermScaleLabelLength(-1, 1, 10), 3);  // the step counts one more

  // Only blanks before the number become zeros, and a minus sign moves to the front: " -1.50"
  // gives "-01.50". Blanks inside or after the text stay, as in " 1 2" and "x  ".
  const std::pair<const char*, const char*> fills[] = {
      {"  0.00", "000.00"}, {" -1.50", "-01.50"}, {"-12", "-12"}, {"  -3", "-003"}, {" 1 2", "01 2"}, {"x  ", "x  "}};
  for (auto [in, out] : fills) {
    std::string s = in;
    ZeroFillNumber(s, static_cast<int>(s.size()));
    EXPECT_EQ(s, out) << in;
  }
  EXPECT_EQ(WithoutLeadingBlanks("  1.0 "), "1.0 ");
  // Negative zero must lose its sign, or a scale passing through zero could show "-0".
  EXPECT_EQ(FormatScaleLabel(-0.0), "0");
}

// The extents of one field of 3 characters (and 2 lines) at (0, 0), over
// the eight fonts, unframed and framed: text rectangle and outer rectangle.
TEST(FieldRect, TheEightFontsFramedAndNot) {
  struct Row {
    int font;
    int right, bottom;                     // TermFieldRect, no frame
    int fx, fy, fright, fbottom;           // TermFieldRect, framed
    int oright, obottom;                   // TermFieldRectFramed, framed
    int lright, lbottom;                   // TermFieldRectLines, no frame
    int lfright, lfbottom;                 // TermFieldRectLines, framed
    int loright, lobottom;                 // TermFieldRectFramedLines, framed
  };
  // In the row of font 7, three characters take 96 columns, so right is 95. Framed, the text
  // starts at 5 and ends at 100, and the outer rectangle ends at 105. A second line moves the
  // unframed bottom from 31 to 63. The vertical margins vary with the font, so they are listed and
  // not calculated.
  const Row rows[] = {
      {0, 14, 4, 5, 5, 19, 9, 24, 14, 13, 9, 18, 14, 23, 19},
      {1, 18, 7, 5, 6, 23, 14, 28, 18, 18, 15, 23, 22, 28, 26},
      {2, 24, 7, 5, 6, 29, 14, 34, 18, 24, 15, 29, 22, 34, 26},
      {3, 24, 15, 5, 6, 29, 21, 34, 25, 24, 31, 29, 37, 34, 41},
      {4, 47, 7, 5, 6, 52, 14, 57, 18, 47, 15, 52, 22, 57, 26},
      {5, 35, 14, 5, 6, 40, 21, 45, 25, 35, 31, 40, 37, 45, 42},
      {6, 47, 15, 5, 6, 52, 21, 57, 25, 47, 31, 52, 37, 57, 41},
      {7, 95, 31, 5, 6, 100, 37, 105, 41, 95, 63, 100, 69, 105, 73},
  };
  for (const Row& r : rows) {
    // Brings the four functions under one call shape. The corner is passed by reference because a
    // framed text rectangle moves it, and right and bottom start at -1 so that a function that
    // fails to set them is noticed.
    auto run = [&](auto fn, bool framed, int lines) {
      int x = 0, y = 0, right = -1, bottom = -1;
      if (lines)
        fn(x, y, right, bottom, r.font, 3, lines, framed ? 1 : 0);
      else
        fn(x, y, right, bottom, r.font, 3, 0, framed ? 1 : 0);
      return std::vector<int>{x, y, right, bottom};
    };
    // The one-line functions have no line count, so this adapter takes the argument and drops it.
    auto oneLine = [](int& x, int& y, int& right, int& bottom, int font, int chars, int, int framed) {
      TermFieldRect(x, y, right, bottom, font, chars, framed);
    };
    auto oneLineFramed = [](int& x, int& y, int& right, int& bottom, int font, int chars, int, int framed) {
      TermFieldRectFramed(x, y, right, bottom, font, chars, framed);
    };
    EXPECT_EQ(run(oneLine, false, 0), (std::vector<int>{0, 0, r.right, r.bottom})) << r.font;
    EXPECT_EQ(run(oneLine, true, 0), (std::vector<int>{r.fx, r.fy, r.fright, r.fbottom})) << r.font;
    // Without a frame the outer rectangle is the text rectangle itself, so the same columns of the
    // row serve both functions.
    EXPECT_EQ(run(oneLineFramed, false, 0), (std::vector<int>{0, 0, r.right, r.bottom})) << r.font;
    // The outer rectangle keeps its corner at (0, 0), where the framed text rectangle moves to
    // (fx, fy).
    EXPECT_EQ(run(oneLineFramed, true, 0), (std::vector<int>{0, 0, r.oright, r.obottom})) << r.font;
    EXPECT_EQ(run(TermFieldRectLines, false, 2), (std::vector<int>{0, 0, r.lright, r.lbottom})) << r.font;
    EXPECT_EQ(run(TermFieldRectLines, true, 2), (std::vector<int>{r.fx, r.fy, r.lfright, r.lfbottom})) << r.font;
    EXPECT_EQ(run(TermFieldRectFramedLines, true, 2), (std::vector<int>{0, 0, r.loright, r.lobottom})) << r.font;
  }
}

}  // namespace
