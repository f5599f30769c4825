/*
 * Checks that number parsing, number printing and case-blind comparison in the crt functions give
 * fixed results whatever the environment. The parsing tests pin how blanks, signs, trailing text
 * and large values are handled. The locale test changes process-wide state and puts it back,
 * because tests after it may run in the same process.
 */
#include <gtest/gtest.h>

#include <clocale>

#include "platform/CRuntime.h"

namespace {

// A value past the int32_t range wraps instead of clamping: 4294967295 is 0xFFFFFFFF, which is -1
// as int32_t.
TEST(CRuntime, IntegerParsingFollowsAtol) {
  struct Case {
    const char* text;
    int32_t value;
  } cases[] = {{"42", 42}, {"  -17xyz", -17}, {"+8", 8}, {"abc", 0}, {"", 0}, {"\t12 3", 12}, {"4294967295", -1}};
  for (auto& c : cases) EXPECT_EQ(crt::Atol(c.text), c.value) << c.text;
}

TEST(CRuntime, ScannersReportWhetherAnythingWasRead) {
  // Set beforehand to show that a failed scan leaves the caller's value alone.
  uint32_t u = 7;
  EXPECT_FALSE(crt::ScanULong("x1", u));
  EXPECT_EQ(u, 7u);
  EXPECT_TRUE(crt::ScanULong(" 70000", u));
  EXPECT_EQ(u, 70000u);
  EXPECT_TRUE(crt::ScanULong("-1", u));
  EXPECT_EQ(u, 0xFFFFFFFFu);
  double d = 0;
  EXPECT_TRUE(crt::ScanDouble(" 1.5e3q", d));
  EXPECT_EQ(d, 1500.0);
  EXPECT_FALSE(crt::ScanDouble("q", d));
}

TEST(CRuntime, NumbersIgnoreTheProcessLocale) {
  // A locale with a decimal comma must not change the bytes of files.
  const char* old = std::setlocale(LC_ALL, nullptr);
  // Copied, because the string setlocale returns may be overwritten by the next call.
  std::string saved = old ? old : "C";
  bool have = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr || std::setlocale(LC_ALL, "C.UTF-8") != nullptr;
  (void)have;
  EXPECT_EQ(crt::FormatG(1.5), "1.5");
  EXPECT_DOUBLE_EQ(crt::Atof("2.25"), 2.25);
  std::setlocale(LC_ALL, saved.c_str());
}

TEST(CRuntime, FormatGMatchesPrintf) {
  struct Case {
    double v;
    const char* g;
  } cases[] = {{0.0, "0"},        {1.0, "1"},          {-2.5, "-2.5"},         {100000.0, "100000"},
               {1000000.0, "1E+06"}, {0.0001, "0.0001"}, {0.00001, "1E-05"},    {3.14159265, "3.14159"},
               {1.7e300, "1.7E+300"}, {123456789.0, "1.23457E+08"}};
  for (auto& c : cases) EXPECT_EQ(crt::FormatG(c.v), c.g) << c.v;
  EXPECT_EQ(crt::Formatg(1e-5), "1e-05");
}

TEST(CRuntime, CaseInsensitiveCompare) {
  EXPECT_EQ(crt::Stricmp("GraphicBlock", "graphicblock"), 0);
  EXPECT_LT(crt::Stricmp("abc", "ABD"), 0);
  EXPECT_TRUE(crt::EqualsNoCase("NoTrans_", "notrans_"));
  EXPECT_EQ(crt::Strnicmp("NoTrans_speed", "NOTRANS_", 8), 0);
}

}  // namespace
