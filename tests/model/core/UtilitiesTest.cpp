/*
 * Pins the exact results of the core helpers: number and string conversion, size prompts, small
 * lists, rectangles, sorted pointer arrays, text field positions and the keyword table. Tests that
 * need a terminal or a prompt set the memory limit and the answer first, call the helper, then
 * read back what was asked. Lists and sorted arrays carry a cursor, so the order of the First,
 * Next, Find and Remove calls is part of what is checked.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "CoreFixtures.h"
#include "model/core/BlockObject.h"
#include "model/core/FlatKeywordMap.h"
#include "model/core/Geometry.h"
#include "model/core/SmallUtilities.h"
#include "model/core/SortedPtrArray.h"

namespace coretest {
namespace {

class UtilitiesTest : public CoreTest {};

TEST_F(UtilitiesTest, NumberTexts) {
  char buf[16];
  // FormatDecimal keeps at most the low five digits: 10000 comes out whole, 123456 loses its
  // leading 1. The count returned is that of the shortened text.
  struct Case {
    uint32_t value;
    const char* text;
  } cases[] = {{0, "0"}, {9, "9"}, {10, "10"}, {999, "999"}, {9999, "9999"}, {10000, "10000"}, {123456, "23456"}};
  for (auto& c : cases) {
    int n = FormatDecimal(buf, c.value);
    EXPECT_STREQ(buf, c.text);
    EXPECT_EQ(n, static_cast<int>(std::strlen(c.text)));
  }
  FormatDecimalAny(buf, 123456);
  EXPECT_STREQ(buf, "123456");
  // The filler shows that exactly four digits are written and no terminator: the fifth byte is
  // still z.
  std::memset(buf, 'z', sizeof buf);
  WriteHexDigits(buf, 31, 4);
  EXPECT_EQ(std::string(buf, 5), "001Fz");
  WriteDecimalDigits(buf, 42, 4);
  EXPECT_EQ(std::string(buf, 4), "0042");
  EXPECT_EQ(ParseHexText("1f", 2), 31u);
  // A character that is no hex digit adds nothing and does not end the parse.
  EXPECT_EQ(ParseHexText("G1", 2), 1u);
  EXPECT_EQ(ParseDecimalText("0042", 4), 42u);
  EXPECT_EQ(ParseDecimalText("7", 0), 0u);
  EXPECT_EQ(ParseLong(" -12x"), -12);
}

TEST_F(UtilitiesTest, ProjectSizeQuestionUsesKilobytesFrom10241) {
  EXPECT_EQ(ProjectSizeQuestion(10240, 500, 600),
            "You are about to add 10240 bytes to the project. This would make the project size 500 . Maximum "
            "project size in this terminal is  600 . Add the bytes?");
  // Kilobytes are rounded up: 10241 / 1024 is just over 10 and gives 11, while 20480 gives exactly
  // 20.
  EXPECT_EQ(ProjectSizeQuestion(10241, 20480, 65536),
            "You are about to add 11 kbytes to the project. This would make the project size 20 kbytes. Maximum "
            "project size in this terminal is  64 kbytes. Add the bytes?");
}

TEST_F(UtilitiesTest, ConfirmationsAskOnlyBeyondTheLimit) {
  SampleList project;
  terminal.memory = 100;
  // An increase that just reaches the limit of 100 passes unasked; 101 is the first to ask.
  EXPECT_TRUE(ConfirmProjectSizeIncrease(project, 100));
  EXPECT_TRUE(prompt.asked.empty());
  prompt.answer = PromptAnswer::No;
  EXPECT_FALSE(ConfirmProjectSizeIncrease(project, 101));
  ASSERT_EQ(prompt.asked.size(), 1u);
  EXPECT_EQ(prompt.asked[0].caption, "Project memory full!");
  EXPECT_EQ(prompt.asked[0].buttons, PromptButtons::YesNo);
  EXPECT_EQ(prompt.asked[0].defaultAnswer, PromptAnswer::No);

}

TEST_F(UtilitiesTest, SmallLists) {
  Sample a, b;
  ObjectPtrList list;
  EXPECT_TRUE(list.AddUnique(&a));
  // A duplicate also answers true, so only the count tells that it was not added again.
  EXPECT_TRUE(list.AddUnique(&a));
  list.AddUnique(&b);
  EXPECT_EQ(list.GetCount(), 2u);
  EXPECT_EQ(list.First(), &a);
  EXPECT_EQ(list.Next(), &b);
  EXPECT_EQ(list.Next(), nullptr);

  LinkedList l1, l2;
  EXPECT_EQ(l1.First(), nullptr);
  LinkedListNode n1, n2;
  l1.Append(n1);
  l1.Append(n2);
  EXPECT_EQ(l1.Count(), 2);
  l2.Append(n1);  // linking a linked node moves it
  EXPECT_EQ(l1.Count(), 1);
  EXPECT_EQ(l2.First(), &n1);
  EXPECT_EQ(l2.Next(n1), nullptr);
  {
    // A node unlinks itself when it is destroyed, or the list would keep a pointer to a dead
    // local.
    LinkedListNode temp;
    l2.Append(temp);
    EXPECT_EQ(l2.Count(), 2);
  }
  EXPECT_EQ(l2.Count(), 1);
}

TEST_F(UtilitiesTest, WideStrings) {
  std::u16string wide = u"Grüße";
  std::string ansi = WideToMultiByte(wide);
  // The literal is split because the e would otherwise be read as a further digit of the hex
  // escape.
  EXPECT_EQ(ansi, "Gr\xFC\xDF" "e");
  EXPECT_EQ(MultiByteToWide(ansi), wide);
  EXPECT_EQ(WideToCString(std::u16string(300, u'a')).size(), 255u);
}

TEST(Geometry, Rectangles) {
  // Right and bottom belong to the rectangle, so 0 to 9 is 10 wide.
  DRect r(0, 0, 9, 4);
  EXPECT_EQ(r.Width(), 10);
  EXPECT_EQ(r.Height(), 5);
  DRect a(0, 0, 5, 5);
  // Sharing only the edge x = 5 is no intersection, and a failed call leaves the rectangle as it
  // was.
  EXPECT_FALSE(a.Intersect(DRect(5, 0, 10, 5)));
  EXPECT_EQ(a, DRect(0, 0, 5, 5));
  EXPECT_TRUE(a.Intersect(DRect(4, 0, 10, 5)));
  EXPECT_EQ(a, DRect(4, 0, 5, 5));
  DRect n(9, 8, 1, 2);
  n.Normalize();
  EXPECT_EQ(n, DRect(1, 2, 9, 8));
  n.IncludePoint(DPoint(0, 20));
  EXPECT_EQ(n, DRect(0, 2, 9, 20));
  n.Offset(DPoint(1, 1));
  EXPECT_EQ(n.BottomRight(), DPoint(10, 21));
}

struct Entry {
  std::string address, name;
  const std::string& GetAddress() const { return address; }
  const std::string& GetName() const { return name; }
};

TEST(Geometry, SortedPointerArrays) {
  Entry d10a{"D10", "alpha"}, d10b{"d10", "Beta"}, d5{"D5", "zeta"}, m1{"M1", ""};
  IONamingByAddressArrayOf<Entry> byAddress;
  // Addresses compare as text without case, so d10 comes before D5; equal addresses are ordered by
  // name, also without case, so alpha comes before Beta.
  for (Entry* e : {&d10b, &d5, &m1, &d10a}) byAddress.Insert(e);
  EXPECT_EQ(byAddress.First(), &d10a);
  EXPECT_EQ(byAddress.Next(), &d10b);
  EXPECT_EQ(byAddress.Next(), &d5);
  EXPECT_EQ(byAddress.Next(), &m1);
  EXPECT_EQ(byAddress.Next(), nullptr);
  Entry key{"D10", ""};
  EXPECT_EQ(byAddress.FindEqual(&key), &d10a);  // an empty name matches any
  EXPECT_EQ(byAddress.GetCursor(), 0);
  Entry equal{"D10", "alpha"};
  byAddress.Insert(&equal);  // after the equal one
  EXPECT_EQ(byAddress.GetAt(1), &equal);
  // The array is now d10a, equal, d10b, d5, m1. Two steps put the cursor at 2; removing index 0
  // shifts d10b to 1, and the cursor follows it.
  byAddress.First();
  byAddress.Next();
  byAddress.Next();
  EXPECT_TRUE(byAddress.Remove(&d10a));  // before the cursor: it moves back
  EXPECT_EQ(byAddress.Current(), &d10b);
  IONamingByNameArrayOf<Entry> byName;
  byName.Insert(&d5);
  EXPECT_TRUE(byName.Remove(&d5));
  EXPECT_EQ(byName.GetCursor(), -1);
  EXPECT_FALSE(byName.Remove(&d5));
  for (Entry* e : {&d5, &d10a, &d10b}) byName.Insert(e);
  Entry nameKey{"", "BETA"};
  EXPECT_EQ(byName.FindEqual(&nameKey), &d10b);
  EXPECT_EQ(byName.Find(&nameKey), &d10b);
}

TEST_F(UtilitiesTest, TextObjectGeometryAndListings) {
  class Field : public DTxDynamic {
   public:
    uint32_t GetLength() const override { return 5; }
    int GetTypeId() const override { return 56; }
  };
  Field f;
  f.Row().Set(2);
  f.Col().Set(78);
  // The end is exclusive and wraps with the line: 78 + 5 = 83, less 80, is column 3 of the next
  // row. Width 0 means no wrapping, so the column stays 83.
  EXPECT_EQ(f.GetEndRowFor(80), 3u);
  EXPECT_EQ(f.GetEndColFor(80), 3u);
  EXPECT_EQ(f.GetEndRowFor(0), 2u);
  EXPECT_EQ(f.GetEndColFor(0), 83u);
  std::string chars;
  EXPECT_EQ(f.GetCharacters(chars), 5u);
  EXPECT_EQ(chars, "#----");
  EXPECT_EQ(f.GetLineEndChar(), '\r');
  EXPECT_EQ(f.GetOwnerLineWidth(), 0u);
  // Positions are shown counted from one: row 2, column 78 becomes [3,79].
  EXPECT_EQ(f.GetDisplayName(), "Analog numeric, [3,79]");
  EXPECT_EQ(f.GetIODescription(), "Analog numeric");

  EXPECT_EQ(FormatScaling(0, 1), "1*X");
  EXPECT_EQ(FormatScaling(5, 2), "5+2*X");
  EXPECT_EQ(FormatScaling(0, 0), "");
  EXPECT_EQ(DBase::FormatTwoValues("a", "bc"), "0[       a] 1[      bc]");
}

// The keyword table answers every keyword it holds with its first value
// and nothing else: keywords alike in their first and last bytes and their
// length (whose hashes are the same) included, across its growing.
TEST(FlatKeywordMapTest, FindsEachKeywordItHoldsAndNoOther) {
  std::vector<std::string> keys = {"IO", "x", "Font", "Text_0", "Text_1", "BgColor", "MinValue", "MaxValue"};
  // Sixty names, ScaleDivATic0_Name to ScaleDivHTic2_Name, all 18 characters from S to e, so they
  // all share one hash and only a full comparison tells them apart.
  for (int i = 0; i < 60; ++i) keys.push_back("ScaleDiv" + std::string(1, static_cast<char>('A' + i % 26)) + "Tic" +
                                              std::to_string(i / 26) + "_Name");
  FlatKeywordMap<int> table;
  for (size_t i = 0; i < keys.size(); ++i) table.Add(keys[i], static_cast<int>(i));
  table.Add("Font", -1);  // the first value stays
  table.Add("", -2);      // an empty keyword is never held
  EXPECT_EQ(table.size(), keys.size());
  for (size_t i = 0; i < keys.size(); ++i) {
    const int* found = table.Find(keys[i]);
    ASSERT_NE(found, nullptr) << keys[i];
    EXPECT_EQ(*found, static_cast<int>(i)) << keys[i];
  }
  // ScaleDivZTic9_Name has the hash of the sixty names too, and must still be refused.
  for (const char* absent : {"", "I", "IOX", "Fonts", "Text_2", "ScaleDivZTic9_Name", "MinValue ", "ScaleDivATic0_Nam"})
    EXPECT_EQ(table.Find(absent), nullptr) << absent;
  EXPECT_EQ(FlatKeywordMap<int>().Find("IO"), nullptr);
}

}  // namespace
}  // namespace coretest
