#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <string_view>

#include "CoreFixtures.h"
#include "model/core/Progress.h"
#include "model/core/TextFileContext.h"
#include "platform/FileException.h"

namespace {

using coretest::CountingSink;

struct LineCase {
  const char* line;
  bool section;
  bool key;
  const char* keyText;
  const char* value;
};

class TextLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(TextLineTest, Parses) {
  const LineCase& c = GetParam();
  TextFileContext r;
  r.OpenText(c.line);
  ASSERT_TRUE(r.NextLine());
  EXPECT_EQ(r.IsSectionLine(), c.section);
  EXPECT_EQ(r.IsKeyLine(), c.key);
  EXPECT_EQ(std::string(r.GetKey()), c.keyText);
  EXPECT_EQ(std::string(r.GetValue()), c.value);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, TextLineTest,
    ::testing::Values(LineCase{"Name =\tword ", false, true, "Name", "word "},
                      LineCase{"Name= word", false, true, "Name", " word"},
                      LineCase{"   Key=v=w", false, true, "Key", "v=w"},
                      LineCase{"Name word", false, false, "", ""},
                      LineCase{"Name\t=", false, true, "Name", ""},
                      LineCase{"[[GraphicBlock]] trailing", true, false, "", ""},
                      LineCase{"\n", false, false, "", ""}));

TEST(TextFileContext, SectionDepths) {
  TextFileContext r;
  r.OpenText("[[[GraphicBlock]]]\n");
  r.NextLine();
  EXPECT_EQ(r.GetSectionName(), "GraphicBlock");
  EXPECT_EQ(r.GetSectionDepth(), 3);
  r.SetDepth(2);
  EXPECT_TRUE(r.IsDeeperSection());
  r.SetDepth(3);
  EXPECT_FALSE(r.IsDeeperSection());
}

TEST(TextFileContext, ArrayKeys) {
  TextFileContext r;
  r.OpenText("Color_0=1\nColor=2\nColor_1=3\nColor_10=4\n");
  r.NextLine();
  EXPECT_TRUE(r.KeyMatches("Color", 0));
  EXPECT_FALSE(r.KeyMatches("Color", -1));
  r.NextLine();
  EXPECT_TRUE(r.KeyMatches("Color", 0));
  EXPECT_TRUE(r.KeyMatches("Color", -1));
  EXPECT_FALSE(r.KeyMatches("Color", 1));
  r.NextLine();
  EXPECT_TRUE(r.KeyMatches("Color", 1));
  EXPECT_FALSE(r.KeyMatches("Color", 0));
  r.NextLine();
  EXPECT_FALSE(r.KeyMatches("Color", 1));
  EXPECT_TRUE(r.KeyMatches("Color", 10));
}

// A key name as a C string and as a view answer alike, for names that are a
// prefix of the line's key, longer than it, or none at all.
TEST(TextFileContext, KeyNamesOfBothKinds) {
  TextFileContext r;
  r.OpenText("Color_10=4\n");
  r.NextLine();
  const struct {
    const char* name;
    int index;
    bool matches;
  } cases[] = {{"Color", 10, true}, {"Colo", 10, false}, {"Color_1", 0, false}, {"Color_10", -1, true},
               {"Color_100", -1, false}, {"", -1, false}, {"Colour", 10, false}};
  for (const auto& c : cases) {
    EXPECT_EQ(r.KeyMatches(c.name, c.index), c.matches) << c.name;
    EXPECT_EQ(r.KeyMatches(std::string_view(c.name), c.index), c.matches) << c.name;
  }
  EXPECT_FALSE(r.KeyMatches(static_cast<const char*>(nullptr), -1));
}

TEST(TextFileContext, LineEndsAndLongLines) {
  std::string longValue(5000, 'x');
  std::string body = "A=1\r\nB=" + longValue + "\nC=" + std::string(395, 'y') + "\r junk\nD=4";
  TextFileContext r;
  r.OpenText(body);
  std::vector<std::string> values;
  while (r.NextLine()) values.emplace_back(r.GetValue());
  ASSERT_EQ(values.size(), 4u);
  EXPECT_EQ(values[0], "1");
  EXPECT_EQ(values[1], longValue);  // long values are read back whole
  EXPECT_EQ(values[2], std::string(395, 'y'));
  EXPECT_EQ(values[3], "4");
  EXPECT_TRUE(r.IsAtEnd());
}

TEST(TextFileContext, WriterIndentsAndBrackets) {
  TextFileContext w;
  w.OpenMemory();
  w.WriteSectionHeader("Project");
  w.WriteKeyValue("Name", "x");
  w.WriteEmptyLine();
  w.EnterSection();
  w.WriteSectionHeader("BlockContainer");
  w.WriteInt("Count", -3);
  w.WriteUInt("Size", 4000000000u);
  w.WriteDouble("Gain", 0.5, 2);
  w.LeaveSection();
  w.LeaveSection();
  EXPECT_EQ(w.GetDepth(), 0);
  EXPECT_EQ(w.TakeText(),
            "[Project]\n"
            "Name=x\n"
            "\n"
            "    [[BlockContainer]]\n"
            "    Count=-3\n"
            "    Size=4000000000\n"
            "    Gain_2=0.5\n");
}

TEST(TextFileContext, ValueReaders) {
  TextFileContext r;
  r.OpenText("A=  42x\nB=true\nC=70000\nD=1.5e2\nE=abcdef\nno value\n");
  int32_t i = 0;
  uint32_t u = 0;
  double d = 0;
  char buf[4];
  r.NextLine();
  EXPECT_TRUE(r.ReadInt(i));
  EXPECT_EQ(i, 42);
  r.NextLine();
  EXPECT_TRUE(r.ReadWord(u));
  EXPECT_EQ(u, 1u);
  r.NextLine();
  EXPECT_TRUE(r.ReadWord(u));
  EXPECT_EQ(u, 0u);
  r.NextLine();
  EXPECT_TRUE(r.ReadDouble(d));
  EXPECT_EQ(d, 150.0);
  r.NextLine();
  EXPECT_TRUE(r.ReadChars(buf, sizeof buf));
  EXPECT_STREQ(buf, "abc");
  r.NextLine();
  EXPECT_FALSE(r.ReadInt(i));
  char key[3];
  r.OpenText("LongKey=1\n");
  r.NextLine();
  EXPECT_FALSE(r.GetKey(key, sizeof key));
}

// A key line without a value reads as an empty text: the buffer ends at
// once (an empty value has no characters to copy, and the sanitizer build
// stops a copy from its missing data).
TEST(TextFileContext, AnEmptyValueReadsAsAnEmptyText) {
  TextFileContext r;
  r.OpenText("Font=\nShape=\t\n");
  for (int line = 0; line < 2; ++line) {
    ASSERT_TRUE(r.NextLine());
    char buf[8] = "xxxxxxx";
    EXPECT_TRUE(r.ReadChars(buf, sizeof buf)) << line;
    EXPECT_STREQ(buf, "") << line;
  }
}

TEST(TextFileContext, SkipSectionStopsAtSiblingOrHigher) {
  TextFileContext r;
  r.OpenText("[[A]]\nx=1\n[[[Child]]]\ny=2\n[[B]]\n");
  r.SetDepth(2);
  r.NextLine();
  r.SkipSection();
  EXPECT_EQ(r.GetSectionName(), "Child");
  r.SetDepth(1);
  r.SkipSection();
  EXPECT_EQ(r.GetSectionName(), "B");
}

TEST(TextFileContext, FilesAreWrittenOnlyOnClose) {
  const char* tmp = std::getenv("JV_TEST_TMP");
  std::string dir = tmp ? tmp : "/tmp";
  std::system(("mkdir -p '" + dir + "'").c_str());
  std::string path = dir + "/textfile_test.jva";
  {
    std::ofstream f(path);
    f << "previous";
  }
  {
    TextFileContext w;
    w.Open(path, false);
    w.WriteLine("; header");
    w.Abort();
  }
  {
    TextFileContext r;
    r.Open(path, true);
    r.NextLine();
    EXPECT_EQ(r.GetLine(), "previous");  // an aborted export keeps the old file
  }
  {
    TextFileContext w;
    w.Open(path, false);
    w.WriteLine("; header");
    w.Close();
  }
  TextFileContext r;
  r.Open(path, true);
  r.NextLine();
  EXPECT_EQ(r.GetLine(), "; header");
  std::remove(path.c_str());
  EXPECT_THROW(r.Open(path, true), FileException);
  EXPECT_THROW(r.Open("/nonexistent-dir/x.jva", false), FileException);
}

}  // namespace

// A value is written as reading gives it back: a line break in it (a text
// from an archive may hold one) would end the line and start lines of its
// own, and reading passes over tabs at the value's start.
TEST(TextFileContext, AValueIsWrittenAsReadingGivesItBack) {
  using namespace std::literals;
  const struct {
    std::string_view value;
    const char* line;
  } cases[] = {{"plain"sv, "Uid=plain\n"},     {"ab\rcd"sv, "Uid=ab\n"}, {"ab\n[[Setup]]"sv, "Uid=ab\n"},
               {"\t\tab\tc"sv, "Uid=ab\tc\n"}, {"\r\n"sv, "Uid=\n"},    {"ab\0cd"sv, "Uid=ab\n"}};
  for (const auto& c : cases) {
    TextFileContext w;
    w.OpenMemory();
    ASSERT_TRUE(w.WriteKeyValue("Uid", c.value));
    const std::string text = w.TakeText();
    EXPECT_EQ(text, c.line) << c.value;
    TextFileContext r;
    r.OpenText(text);
    ASSERT_TRUE(r.NextLine());
    EXPECT_EQ(std::string(r.GetValue()) + "\n", std::string(c.line).substr(4)) << c.value;
    EXPECT_FALSE(r.NextLine()) << c.value;
  }
}

// The window's pace reads the clock at each report: a long file reports
// at its first line, then every few hundred lines, not at each line, and
// still ends at its end; a pressed Cancel stops the reading within those
// lines.
TEST(TextFileContext, ReportsItsPositionEveryFewHundredLinesAndAtTheEnd) {
  std::string text;
  constexpr int kLines = 10000;
  for (int i = 0; i < kLines; ++i) text += "Key=" + std::to_string(i) + "\n";
  for (const bool cancel : {false, true}) {
    CountingSink sink;
    sink.cancelled = cancel;
    TextFileContext r;
    r.OpenText(text);
    int lines = 0;
    try {
      while (r.NextLine()) {
        if (++lines == 1) {
          EXPECT_EQ(sink.reports, 1) << "the first line";
        }
      }
      EXPECT_FALSE(cancel);
    } catch (const FileException&) {
      EXPECT_TRUE(cancel);
    }
    if (cancel) {
      EXPECT_LT(lines, static_cast<int>(kProgressStepsPerReport));
      continue;
    }
    EXPECT_EQ(lines, kLines);
    EXPECT_LE(sink.reports, kLines / static_cast<int>(kProgressStepsPerReport) + 2);
    EXPECT_GE(sink.reports, 2);
    EXPECT_EQ(sink.GetPosition(), text.size());
  }
}
