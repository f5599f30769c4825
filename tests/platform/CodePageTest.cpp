/*
 * Checks conversion between Windows-1252, four OEM code pages and UTF-8. Iconv serves as an
 * independent reference for characters that both pages hold, while hand-written tables cover what
 * iconv does not decide here: best fits and the '?' for the rest. The current OEM page is state
 * shared by the process, so the test that changes it sets 850 again at its end.
 */
#include "platform/CodePage.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <string>

namespace {

// What iconv itself says about one byte of one page in another page, without
// any best fit: the byte in the target page, or -1 when the target lacks it.
int ExactIconv(int from, int to, int byte) {
  // iconv_open takes the target first and the source second, the reverse of this function's own
  // order.
  iconv_t cd = iconv_open(("CP" + std::to_string(to)).c_str(), ("CP" + std::to_string(from)).c_str());
  // A page iconv cannot open gives -2, kept apart from -1 so that a missing converter stops the
  // test instead of counting as a character the page lacks.
  if (cd == reinterpret_cast<iconv_t>(-1)) return -2;
  char in = static_cast<char>(byte);
  char out[8];
  char* ip = &in;
  char* op = out;
  size_t il = 1, ol = sizeof out;
  const size_t r = iconv(cd, &ip, &il, &op, &ol);
  iconv_close(cd);
  if (r == static_cast<size_t>(-1) || op - out != 1) return -1;
  return static_cast<uint8_t>(out[0]);
}

// The count constructor keeps byte 0 as a text of length one; building from a C string would give
// an empty one.
std::string Byte(int b) { return std::string(1, static_cast<char>(b)); }

const int kOemPages[] = {437, 850, 852, 866};

// Walks all 256 byte values in both directions. Where iconv finds an exact match, the result must
// equal it and convert back to the same byte. Where it finds none, the value is left to the tables
// below, since a best fit cannot be undone.
TEST(CodePageTest, CharactersOfBothPagesConvertExactlyAndRoundTrip) {
  for (int oem : kOemPages) {
    int shared = 0;
    for (int b = 0; b < 256; ++b) {
      const int expected = ExactIconv(1252, oem, b);
      ASSERT_NE(expected, -2) << "iconv lacks CP" << oem;
      const std::string converted = CodePage::AnsiToOem(Byte(b), oem);
      ASSERT_EQ(converted.size(), 1u);
      if (expected >= 0) {
        ++shared;
        EXPECT_EQ(static_cast<uint8_t>(converted[0]), expected) << "ANSI 0x" << std::hex << b << " to " << std::dec << oem;
        EXPECT_EQ(CodePage::OemToAnsi(converted, oem), Byte(b)) << "ANSI 0x" << std::hex << b << " via " << std::dec << oem;
      }
      const int back = ExactIconv(oem, 1252, b);
      if (back >= 0) {
        EXPECT_EQ(CodePage::OemToAnsi(Byte(b), oem), Byte(back)) << "OEM 0x" << std::hex << b << " of " << std::dec << oem;
        EXPECT_EQ(CodePage::AnsiToOem(Byte(back), oem), Byte(b));
      }
    }
    // ASCII at least, and the Latin-1 letters of the Western pages.
    EXPECT_GE(shared, 128) << oem;
  }
}

struct Case {
  int oem;
  int ansi;      // a byte of Windows-1252
  int expected;  // its byte in the OEM page
  const char* what;
};

// Letters the OEM page has, best fits for letters it lacks, and '?' for the
// rest. Bytes from the code page charts.
const Case kAnsiToOem[] = {
    {437, 0xE9, 0x82, "e acute"},
    {437, 0xC4, 0x8E, "A diaeresis"},
    {437, 0xDF, 0xE1, "sharp s"},
    {437, 0xB0, 0xF8, "degree"},
    {437, 0xC0, 'A', "A grave: best fit"},
    {437, 0xD5, 'O', "O tilde: best fit"},
    {437, 0x8A, 'S', "S caron: best fit"},
    {437, 0x80, '?', "euro sign"},
    {437, 0xA9, '?', "copyright sign"},
    {850, 0xE9, 0x82, "e acute"},
    {850, 0xD8, 0x9D, "O stroke"},
    {850, 0xE3, 0xC6, "a tilde"},
    {850, 0xAE, 0xA9, "registered sign"},
    {850, 0x9A, 's', "s caron: best fit"},
    {850, 0x9F, 'Y', "Y diaeresis: best fit"},
    {850, 0x9C, '?', "oe ligature: no single letter"},
    {850, 0x93, '?', "left double quote"},
    {852, 0xE9, 0x82, "e acute"},
    {852, 0x8A, 0xE6, "S caron"},
    {852, 0x9E, 0xA7, "z caron"},
    {852, 0xE8, 'e', "e grave: best fit"},
    {852, 0xF1, 'n', "n tilde: best fit"},
    {852, 0xC5, 'A', "A ring: best fit"},
    {852, 0xBD, '?', "one half"},
    {866, 0xE9, 'e', "e acute: best fit"},
    {866, 0xDC, 'U', "U diaeresis: best fit"},
    {866, 0xB0, 0xF8, "degree"},
    {866, 0xA0, 0xFF, "no-break space"},
    {866, 0xDF, '?', "sharp s: no single letter"},
    {866, 0xC6, '?', "AE ligature"},
    {866, 0xA7, '?', "section sign"},
};

TEST(CodePageTest, AnsiToOemTable) {
  for (const Case& c : kAnsiToOem) {
    EXPECT_EQ(CodePage::AnsiToOem(Byte(c.ansi), c.oem), Byte(c.expected)) << c.oem << ": " << c.what;
    EXPECT_EQ(CodePage::AnsiToOemChar(static_cast<char>(c.ansi), c.oem), static_cast<char>(c.expected));
  }
}

// The columns turn round here: the field named ansi holds the OEM byte going in and expected holds
// the Windows-1252 byte coming out, so {850, 0x9D, 0xD8} converts OEM 0x9D and wants 0xD8.
const Case kOemToAnsi[] = {
    {437, 0x82, 0xE9, "e acute"},
    {437, 0x9B, 0xA2, "cent sign"},
    {437, 0xC4, '?', "box drawing"},
    {437, 0xE3, '?', "pi"},
    {850, 0x9D, 0xD8, "O stroke"},
    {850, 0xD5, 'i', "dotless i: best fit"},
    {852, 0xE6, 0x8A, "S caron"},
    {852, 0x9F, 'c', "c caron: best fit"},
    {852, 0xA5, 'a', "a ogonek: best fit"},
    {852, 0x9D, 'L', "L stroke: best fit"},
    {852, 0xFB, 'u', "u double acute: best fit"},
    {866, 0x80, '?', "Cyrillic A"},
    {866, 0xF8, 0xB0, "degree"},
};

TEST(CodePageTest, OemToAnsiTable) {
  for (const Case& c : kOemToAnsi) {
    EXPECT_EQ(CodePage::OemToAnsi(Byte(c.ansi), c.oem), Byte(c.expected)) << c.oem << ": " << c.what;
  }
}

TEST(CodePageTest, TextsKeepTheirLength) {
  // The literal is split after \xDF and \xB0 because a hex escape takes in as many hex digits as
  // follow, and the e or C would become part of it.
  const std::string ansi = "Gr\xFC\xDF" "e \x80 10\xB0" "C \xBD";  // "Grüße € 10°C ½"
  for (int oem : kOemPages) {
    EXPECT_EQ(CodePage::AnsiToOem(ansi, oem).size(), ansi.size());
    EXPECT_EQ(CodePage::OemToAnsi(ansi, oem).size(), ansi.size());
  }
  // In page 850, 0xFC becomes 0x81, 0xDF becomes 0xE1, 0xB0 becomes 0xF8 and 0xBD becomes 0xAB;
  // the euro sign has no place there and turns into a single '?'.
  EXPECT_EQ(CodePage::AnsiToOem(ansi, 850), "Gr\x81\xE1" "e ? 10\xF8" "C \xAB");
  std::string buffer = "\xE9t\xE9";
  CodePage::AnsiToOemInPlace(buffer.data(), buffer.size(), 866);
  EXPECT_EQ(buffer, "ete");
  // The explicit length keeps the zero byte inside the text, which shows that conversion does not
  // stop at it.
  std::string withZero("a\0b", 3);
  EXPECT_EQ(CodePage::OemToAnsi(withZero, 437), withZero);
}

TEST(CodePageTest, CurrentOemPage) {
  // Holds only while the current page is still 850, so a test that changes it has to set 850
  // again, as the last line here does.
  EXPECT_EQ(CodePage::GetCurrentOem(), 850);
  EXPECT_EQ(CodePage::AnsiToOem("\xD8"), "\x9D");
  EXPECT_TRUE(CodePage::SetCurrentOem(852));
  EXPECT_EQ(CodePage::GetCurrentOem(), 852);
  EXPECT_EQ(CodePage::AnsiToOem("\x8A"), "\xE6");
  EXPECT_EQ(CodePage::OemToAnsi("\xE6"), "\x8A");
  EXPECT_FALSE(CodePage::SetCurrentOem(1252));
  EXPECT_EQ(CodePage::GetCurrentOem(), 852);
  // A page that is not an OEM page converts in the current one.
  EXPECT_EQ(CodePage::AnsiToOem("\x8A", 0), "\xE6");
  EXPECT_TRUE(CodePage::SetCurrentOem(850));
}

TEST(CodePageTest, AnsiAndUtf8) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  EXPECT_EQ(CodePage::Utf8ToAnsi(CodePage::AnsiToUtf8(all)), all);
  // 0x80 is U+20AC and takes three bytes, 0xE9 is U+00E9 and takes two, and 0x81, which
  // Windows-1252 leaves undefined, passes as U+0081 so that the round trip above loses nothing.
  EXPECT_EQ(CodePage::AnsiToUtf8("\x80 \xE9\x81"), "\xE2\x82\xAC \xC3\xA9\xC2\x81");
  // Characters Windows-1252 lacks: a letter's best fit, otherwise '?'.
  EXPECT_EQ(CodePage::Utf8ToAnsi("\xC4\x8D\xC5\x82\xE2\x82\xBD\xF0\x9F\x98\x80"), "cl??");  // č ł ₽ 😀
  // Each byte of a malformed sequence becomes '?'.
  EXPECT_EQ(CodePage::Utf8ToAnsi("a\xC3"), "a?");
  EXPECT_EQ(CodePage::Utf8ToAnsi("\xC0\xAF" "b"), "??b");           // overlong '/'
  EXPECT_EQ(CodePage::Utf8ToAnsi("\xED\xA0\x80"), "???");            // surrogate
  EXPECT_EQ(CodePage::Utf8ToAnsi("\xE2\x82" "x"), "??x");            // cut short
  EXPECT_EQ(CodePage::OemToUtf8("\x80\xF8", 866), "\xD0\x90\xC2\xB0");  // А°
  EXPECT_EQ(CodePage::Utf8ToOem("\xD0\x90\xC3\xA9", 866), "\x80" "e");
}

}  // namespace
