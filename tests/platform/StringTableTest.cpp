/*
 * Looks up texts by number, first in the program's own table through both forms of LoadString,
 * then in small tables built by hand. Blanks, tabs and line ends are part of a text and are
 * compared exactly. An unknown number gives an empty text and a cleared flag.
 */
#include "platform/StringTable.h"

#include <gtest/gtest.h>

namespace {

TEST(StringTableTest, KnownTexts) {
  const std::pair<uint32_t, const char*> known[] = {
      {14001, "YES"},
      {14002, "NO"},
      {17400, "Entry is not valid"},
      {14162, "No differences found"},
      {14161, "Verify Ok"},
      {17474, "Too many objects used in block  (%d objects) Max is %d."},
      {15401, "Day of the week "},      // trailing blank kept
      {17652, "    VNTP Servers"},      // leading blanks kept
      {34030, "Name\tI/O\tComment"},    // tabs
      {10080, "The project is converted to new file format (.jva).\n"},
      {18075, "[Current default]"},
  };
  for (const auto& [id, text] : known) {
    // Starts at the opposite of the expected answer, so a flag left unwritten fails the test.
    bool found = false;
    EXPECT_EQ(LoadString(id, &found), text) << id;
    EXPECT_TRUE(found) << id;
  }
}

TEST(StringTableTest, UnknownIdsAreEmptyAndNotFound) {
  for (uint32_t id : {0u, 1u, 14003u, 99999u, 0xFFFFFFFFu}) {
    bool found = true;
    EXPECT_EQ(LoadString(id, &found), "");
    EXPECT_FALSE(found) << id;
    std::string text = "stale";
    EXPECT_FALSE(LoadString(id, text));
    EXPECT_EQ(text, "");
  }
  std::string text;
  EXPECT_TRUE(LoadString(565, text));
  EXPECT_EQ(text, "Version");
}

TEST(StringTableTest, TablesOfOtherLibraries) {
  static const StringTableEntry entries[] = {{4, "About"}, {10001, "Driver configuration"}};
  const StringTable table(entries, std::size(entries));
  ASSERT_NE(table.Find(4), nullptr);
  EXPECT_EQ(*table.Find(10001), "Driver configuration");
  // Number 5 lies between the entries 4 and 10001, so a search must not settle for a neighbour.
  EXPECT_EQ(table.Find(5), nullptr);
  // Entries must ascend by number; with 2 before 1 the table ends up empty.
  static const StringTableEntry unsorted[] = {{2, "b"}, {1, "a"}};
  EXPECT_EQ(StringTable(unsorted, 2).Size(), 0u);
  EXPECT_GT(StringTable::Program().Size(), 800u);
}

}  // namespace
