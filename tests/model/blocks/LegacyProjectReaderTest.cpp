// The line reader of the old text project file and its keyword look-up.

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "model/blocks/LegacyProjectReader.h"

namespace {

TEST(LegacyProjectReaderTest, SplitsEachKindOfLine) {
  struct Case {
    const char* line;
    bool section;
    int depth;  // the depth after the line (-1: unchanged from 7)
    const char* name;
    bool key;
    const char* keyText;
    const char* value;
    bool blank;
  } cases[] = {
      {"[TextBlock]", true, 1, "TextBlock", false, "", "", false},
      {" \t[[Text]]]", true, 2, "Text", false, "", "", false},
      {"[[[Digital", true, 3, "Digital", false, "", "", false},
      {"[Key]Handle=3", true, 1, "Key", true, "Handle", "3", false},
      {"BlockNo=12", false, -1, "", true, "BlockNo", "12", false},
      {"  Key  =  v=w", false, -1, "", true, "Key  ", "  v=w", false},
      {"Empty=", false, -1, "", true, "Empty", "", false},
      {"no key here", false, -1, "", false, "", "", false},
      {" \t ", false, -1, "", false, "", "", true},
      {"", false, -1, "", false, "", "", true},
  };
  for (const Case& c : cases) {
    std::istringstream in(std::string(c.line) + "\n");
    LegacyProjectReader reader(in);
    while (reader.GetDepth() < 7) reader.EnterSection();
    ASSERT_TRUE(reader.ReadLine()) << c.line;
    EXPECT_EQ(reader.IsSection(), c.section) << c.line;
    EXPECT_EQ(reader.GetDepth(), c.depth < 0 ? 7 : c.depth) << c.line;
    EXPECT_EQ(reader.GetSection(), c.name) << c.line;
    EXPECT_EQ(reader.HasKey(), c.key) << c.line;
    EXPECT_EQ(reader.GetKey(), c.keyText) << c.line;
    EXPECT_EQ(reader.GetValue(), c.value) << c.line;
    EXPECT_EQ(reader.IsBlank(), c.blank) << c.line;
  }
}

TEST(LegacyProjectReaderTest, ReadsValuesAsNumbers) {
  struct Case {
    const char* value;
    uint32_t u;
    int32_t i;
    double d;
  } cases[] = {
      {"12", 12, 12, 12},      {" 40 km", 40, 40, 40},  {"-5", 0, -5, -5},
      {"2.5e1", 2, 2, 25},     {"abc", 0, 0, 0},        {"", 0, 0, 0},
      {"4294967297", 1, 1, 4294967297.0},
  };
  for (const Case& c : cases) {
    std::istringstream in(std::string("K=") + c.value + "\n");
    LegacyProjectReader reader(in);
    ASSERT_TRUE(reader.ReadLine());
    EXPECT_EQ(reader.GetUInt(), c.u) << c.value;
    EXPECT_EQ(reader.GetInt(), c.i) << c.value;
    EXPECT_DOUBLE_EQ(reader.GetDouble(), c.d) << c.value;
  }
}

TEST(LegacyProjectReaderTest, LongLinesAreReadWhole) {
  // Lines of any length keep every character; the next line follows as it
  // stands.
  std::string text(1000, 'x');
  for (size_t i = 0; i < text.size(); i += 10) text[i] = static_cast<char>('0' + (i / 10) % 10);
  std::string longest = "Text=" + text;
  std::istringstream in(longest + "\r\nNext=1\r\n");
  LegacyProjectReader reader(in);
  ASSERT_TRUE(reader.ReadLine());
  EXPECT_EQ(reader.GetKey(), "Text");
  EXPECT_EQ(reader.GetValue(), text);
  ASSERT_TRUE(reader.ReadLine());
  EXPECT_EQ(reader.GetKey(), "Next");
  EXPECT_EQ(reader.GetValue(), "1");
  EXPECT_EQ(reader.GetLineNumber(), 2u);
}

TEST(LegacyProjectReaderTest, RawReadsCountWhatTheyTakeAndStopAtTheEnd) {
  std::istringstream in("ab\r\n\n  [Speed #00012 km/h=x\nlast");
  LegacyProjectReader reader(in);
  EXPECT_EQ(reader.ReadRawLine(), 4u);  // a, b, carriage return, line feed
  EXPECT_EQ(reader.GetLine(), "ab");
  EXPECT_EQ(reader.ReadRawLine(), 1u);
  EXPECT_EQ(reader.GetLine(), "");
  // Raw text: the whole line is the value, no section, no key.
  ASSERT_TRUE(reader.ReadRawText());
  EXPECT_FALSE(reader.IsSection());
  EXPECT_FALSE(reader.HasKey());
  EXPECT_EQ(reader.GetValue(), "  [Speed #00012 km/h=x");
  // A last line without a line feed is still a line.
  EXPECT_FALSE(reader.AtEnd());
  ASSERT_TRUE(reader.ReadLine());
  EXPECT_EQ(reader.GetLine(), "last");
  EXPECT_FALSE(reader.AtEnd());
  EXPECT_FALSE(reader.ReadLine());
  EXPECT_TRUE(reader.AtEnd());
  EXPECT_EQ(reader.GetValue(), "");
  EXPECT_EQ(reader.ReadRawLine(), 0u);
}

// A NUL ends a line's text (the project's own text file ends a value
// there): neither a key's value nor a raw text line holds one, and the
// count of what was taken still holds the whole line.
TEST(LegacyProjectReaderTest, ANulEndsTheTextOfALine) {
  std::istringstream in(std::string("Text=Ov\x11\0\0\0at\nLevel\0 <M5>\r\nnext\n", 32));
  LegacyProjectReader reader(in);
  ASSERT_TRUE(reader.ReadLine());
  EXPECT_EQ(reader.GetKey(), "Text");
  EXPECT_EQ(reader.GetValue(), "Ov\x11");
  EXPECT_EQ(reader.ReadRawLine(), 13u);
  EXPECT_EQ(reader.GetLine(), "Level");
  ASSERT_TRUE(reader.ReadRawText());
  EXPECT_EQ(reader.GetValue(), "next");
}

TEST(KeywordTableTest, FindsFromTheRowAfterTheLastHit) {
  static constexpr KeywordRow rows[] = {{"Handle", 1}, {"IO", 2}, {"Man", 3}, {"io", 4}};
  KeywordTable table(rows);
  EXPECT_EQ(table.Find("handle"), 1);
  EXPECT_EQ(table.Find("IO"), 2);
  // The search goes on after the hit, so the second row of the same
  // keyword answers, and wraps around to the first again.
  EXPECT_EQ(table.Find("IO"), 4);
  EXPECT_EQ(table.Find("MAN"), 3);
  EXPECT_EQ(table.GetLastHit(), 2);
  // A miss forgets the last hit: the next search starts at the first row.
  EXPECT_EQ(table.Find("Positions"), -1);
  EXPECT_EQ(table.GetLastHit(), -1);
  EXPECT_EQ(table.Find("io"), 2);
  KeywordTable empty(std::span<const KeywordRow>{});
  EXPECT_EQ(empty.Find("IO"), -1);
}

}  // namespace
