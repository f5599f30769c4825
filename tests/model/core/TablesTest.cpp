#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>

#include "CoreFixtures.h"

namespace coretest {
namespace {

class TablesTest : public CoreTest {};

// Every row is found by its keyword in either case and by its id, as a walk
// through the table in order finds it (the first row of a keyword wins).
TEST_F(TablesTest, EveryRowIsFoundByKeywordAndIdAsInTableOrder) {
  int count = 0;
  const ObjectTypeRow* rows = TypeTableRows(count);
  auto upper = [](std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
  };
  for (int i = 0; i < count; ++i) {
    SCOPED_TRACE(rows[i].typeId);
    int first = i;
    for (int j = 0; j < i; ++j)
      if (upper(rows[j].keyword) == upper(rows[i].keyword)) first = std::min(first, j);
    EXPECT_EQ(TypeTableFindTypeId(rows[i].keyword), rows[first].typeId);
    EXPECT_EQ(TypeTableFindTypeId(upper(rows[i].keyword)), rows[first].typeId);
    EXPECT_STREQ(TypeTableGetKeyword(rows[i].typeId), rows[i].keyword);
    EXPECT_EQ(TypeTableFindTypeId(std::string(rows[i].keyword) + "x"), [&] {
      for (int j = 0; j < count; ++j)
        if (upper(rows[j].keyword) == upper(std::string(rows[i].keyword) + "x")) return rows[j].typeId;
      return 0;
    }());
  }
  EXPECT_EQ(TypeTableFindTypeId(""), 0);
  EXPECT_EQ(TypeTableGetKeyword(-1), nullptr);
  EXPECT_EQ(TypeTableGetKeyword(100000), nullptr);
}

TEST_F(TablesTest, ObjectTypeTableRows) {
  int count = 0;
  const ObjectTypeRow* rows = TypeTableRows(count);
  ASSERT_EQ(count, 119);
  std::set<int> ids;
  for (int i = 0; i < count; ++i) ids.insert(rows[i].typeId);
  EXPECT_EQ(ids.size(), 119u);  // every row its own type id
  EXPECT_EQ(rows[0].typeId, 14);
  EXPECT_EQ(rows[118].typeId, 125);
  EXPECT_EQ(TypeTableFindTypeId("graphicblock"), 3);
  EXPECT_EQ(TypeTableFindTypeId("Text library table"), 98);
  EXPECT_EQ(TypeTableFindTypeId("NoSuchKeyword"), 0);
  EXPECT_STREQ(TypeTableGetKeyword(87), "SetupNoProt");
  EXPECT_EQ(TypeTableGetKeyword(2), nullptr);
  std::string name;
  EXPECT_TRUE(TypeTableGetDisplayName(48, name));
  EXPECT_EQ(name, "OBC");
  EXPECT_FALSE(TypeTableGetDisplayName(2, name));
  EXPECT_EQ(name, "Undefined");
  EXPECT_EQ(TypeTableFindFactory(85), nullptr);  // a keyword without a class
  EXPECT_EQ(TypeTableFindFactory(2), nullptr);
}

TEST_F(TablesTest, EveryRegisteredClassIsMadeFromItsIdAndKeyword) {
  int count = 0;
  const ObjectTypeRow* rows = TypeTableRows(count);
  int made = 0;
  for (int i = 0; i < count; ++i) {
    if (!TypeTableHasFactory(rows[i].typeId)) continue;
    std::unique_ptr<DBase> obj(TypeTableFindFactory(TypeTableFindTypeId(rows[i].keyword)));
    ASSERT_TRUE(obj) << rows[i].keyword;
    EXPECT_EQ(obj->GetTypeId(), rows[i].typeId) << rows[i].keyword;
    EXPECT_STREQ(obj->GetKeyword(), rows[i].keyword);
    ++made;
  }
  EXPECT_GE(made, 1);
  std::unique_ptr<DBase> c(TypeTableFindFactory(14));
  ASSERT_TRUE(c);
  EXPECT_EQ(c->GetDisplayName(), "Container");
}

TEST_F(TablesTest, ColourTableRows) {
  const ColorTableRow* rows = DefaultColorTable::Rows();
  for (int i = 0; i < DefaultColorTable::kEntries; ++i) EXPECT_EQ(rows[i].index, i);
  EXPECT_EQ(DefaultColorTable::FindColorIndex(54, "PlotColor"), 54);
  EXPECT_EQ(DefaultColorTable::FindColorIndex(3, "bgcolor"), DefaultColorTable::kNotFound);  // keys keep case
  EXPECT_EQ(DefaultColorTable::FindColorIndex(47, "BgColor"), 65);
  EXPECT_EQ(DefaultColorTable::GetEntryName(0), "GraphicBlockBgColor");
  EXPECT_EQ(DefaultColorTable::GetEntryName(68), "");
  EXPECT_EQ(DefaultColorTable::GetEntryRoles(61), kRoleObjectBackground);
  EXPECT_EQ(DefaultColorTable::GetEntryDisplayName(67), "System Monitor - Background color");
  EXPECT_EQ(DefaultColorTable::GetCountName(), "NumberOfColors");

  DefaultColorTable table;
  EXPECT_FALSE(table.SetColor(68, 5));
  EXPECT_FALSE(table.SetColor(69, 5));
  EXPECT_EQ(table.GetColor(68), 0u);
  EXPECT_TRUE(table.SetColor(3, 12));
  EXPECT_EQ(table.MakeColorProperty(3).Get(), 12u);
  EXPECT_EQ(table.GetColorCount(), 0);  // a monochrome terminal

  // Entries are supported where the terminal has the class's codec; the
  // trend plot rows also need enough curves.
  EXPECT_FALSE(DefaultColorTable::IsEntrySupported(nullptr, 0));
  terminal.CodecFor(3);
  EXPECT_TRUE(DefaultColorTable::IsEntrySupported(&terminal, 0));
  terminal.CodecFor(54);
  EXPECT_TRUE(DefaultColorTable::IsEntrySupported(&terminal, 52));
  DefaultColorTable::SetTrendCurveCount([](TerminalModel&) { return 2; });
  EXPECT_TRUE(DefaultColorTable::IsEntrySupported(&terminal, 55));
  EXPECT_FALSE(DefaultColorTable::IsEntrySupported(&terminal, 56));
  DefaultColorTable::SetTrendCurveCount(nullptr);
  EXPECT_FALSE(DefaultColorTable::IsEntrySupported(&terminal, 54));
}

TEST_F(TablesTest, DefaultsAreReadFromFreshObjects) {
  // The sample stands in for the analog bar graph: its colours are the
  // defaults of entries 13 (BgColor) and the project colour count follows the
  // terminal.
  TypeTableRegisterFactory(24, [] {
    auto* s = new Sample;
    s->typeId = 24;
    s->m_Color[2].Set(6);
    return static_cast<DBase*>(s);
  });
  terminal.color = true;
  DefaultColorTable table;
  EXPECT_EQ(table.GetColor(13), 6u);  // the last BgColor found
  TypeTableRegisterFactory(24, nullptr);
}

}  // namespace
}  // namespace coretest
