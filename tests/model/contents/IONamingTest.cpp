/*
 * Tests the list of I/O names together with its two sorted indexes, one by name and one by
 * address. Entries are added, changed, replaced and removed, and the results are read back both in
 * list order, through Names, and in index order, through NameOrder and AddressOrder. The indexes
 * must follow every such change, or lookups would find stale entries or miss new ones. Validity,
 * normal form, datatype text and address order depend on the driver in the shared context, so
 * those tests run with and without one and clear it before the local driver is destroyed.
 */
#include "ContentsPrint.h"
#include "ListPartFixtures.h"
#include "model/contents/IONaming.h"
#include "support/TestDriver.h"

namespace listparts {
namespace {

class IONamingTest : public ListPartTest {
 protected:
  void SetUp() override {
    ListPartTest::SetUp();
    test_driver::Reset();
  }
  static DIONaming Entry(const std::string& address, const std::string& name, const std::string& comment = "") {
    DIONaming e;
    e.SetAddress(address);
    e.SetName(name);
    e.SetComment(comment);
    return e;
  }
  // Gives the order of the list itself, which is independent of the order in the indexes.
  static std::vector<std::string> Names(const DIONamingContainer& list) {
    std::vector<std::string> out;
    list.ForEachChild([&](const DBase& c) { out.push_back(static_cast<const DIONaming&>(c).GetName()); });
    return out;
  }
  // The name index walked from its first entry.
  static std::vector<std::string> NameOrder(DIONamingContainer& list) {
    std::vector<std::string> out;
    std::string a, n;
    // Each step is handed the address and name that the previous step filled in, so the two
    // variables must stay untouched between the calls.
    for (bool more = list.NameFindFirst(a, n); more; more = list.NameFindNext(a, n)) out.push_back(n);
    return out;
  }
  static std::vector<std::string> AddressOrder(DIONamingContainer& list) {
    std::vector<std::string> out;
    std::string a, n;
    for (bool more = list.IOFindFirst(a, n); more; more = list.IOFindNext(a, n)) out.push_back(a);
    return out;
  }
};

// A duplicate gets its address appended to its name, and the result is the number of entries that
// had to be removed. In the first list D100 keeps MOTOR, the other two become MOTOR_D200 and
// MOTOR_D100, and nothing is removed.
TEST_F(IONamingTest, DuplicateNamesAreRenamedThenRemoved) {
  DIONamingContainer list;
  for (const char* a : {"D100", "D200", "D100"}) list.AppendNaming(Entry(a, "MOTOR"));
  EXPECT_EQ(list.ResolveDuplicateNames(), 0);
  EXPECT_EQ(Names(list), (std::vector<std::string>{"MOTOR", "MOTOR_D200", "MOTOR_D100"}));
  EXPECT_EQ(NameOrder(list), (std::vector<std::string>{"MOTOR", "MOTOR_D100", "MOTOR_D200"}));

  // Here the way out is blocked: the entry at D100 would become MOTOR_D100, but the entry at D5
  // already has that name. It is removed instead, and the result is 1. Both indexes must shrink to
  // two along with the list.
  DIONamingContainer second;
  second.AppendNaming(Entry("D5", "MOTOR_D100"));
  second.AppendNaming(Entry("D1", "MOTOR"));
  second.AppendNaming(Entry("D100", "MOTOR"));
  EXPECT_EQ(second.ResolveDuplicateNames(), 1);
  EXPECT_EQ(Names(second), (std::vector<std::string>{"MOTOR_D100", "MOTOR"}));
  EXPECT_EQ(second.GetNameIndex().GetCount(), 2u);
  EXPECT_EQ(second.GetAddressIndex().GetCount(), 2u);
}

// The new name given to D2, PUMP_D2, collides with the original name of D3. As the later entry, D3
// is the one to be renamed, to PUMP_D2_D3, so a name made along the way must be checked against
// the entries that follow.
TEST_F(IONamingTest, ARenamedEntryMeetsTheNameOfALaterOne) {
  DIONamingContainer list;
  list.AppendNaming(Entry("D1", "PUMP"));
  list.AppendNaming(Entry("D2", "PUMP"));
  list.AppendNaming(Entry("D3", "PUMP_D2"));
  EXPECT_EQ(list.ResolveDuplicateNames(), 0);
  EXPECT_EQ(Names(list), (std::vector<std::string>{"PUMP", "PUMP_D2", "PUMP_D2_D3"}));
}

TEST_F(IONamingTest, DeleteAllEmptiesTheListAndBothIndexes) {
  DIONamingContainer list;
  for (const char* a : {"D1", "D2", "D3"}) list.AppendNaming(Entry(a, std::string("N") + a));
  EXPECT_TRUE(list.DeleteAll());
  EXPECT_EQ(list.GetChildCount(), 0);
  EXPECT_EQ(list.GetNameIndex().GetCount(), 0u);
  EXPECT_EQ(list.GetAddressIndex().GetCount(), 0u);
  // Appending again shows that the indexes are not just empty but still usable.
  list.AppendNaming(Entry("D9", "AFTER"));
  EXPECT_EQ(NameOrder(list), (std::vector<std::string>{"AFTER"}));
}

TEST_F(IONamingTest, LooksUpByNameAndAddress) {
  DIONamingContainer list;
  list.AppendNaming(Entry("D300", "Speed", "motor speed"));
  list.AppendNaming(Entry("D100", "Level"));
  list.AppendNaming(Entry("D200", "alarm"));
  std::string out = "unchanged", name;
  // Lookups ignore case, both for names and for addresses, and return the spelling that was
  // stored.
  EXPECT_TRUE(list.FindAddressByName("SPEED", out));
  EXPECT_EQ(out, "D300");
  EXPECT_TRUE(list.FindNameByAddress("d100", out));
  EXPECT_EQ(out, "Level");
  EXPECT_TRUE(list.IOToComment("D300", out));
  EXPECT_EQ(out, "motor speed");
  // A failed lookup leaves the output as it was, so callers have to go by the return value.
  out = "unchanged";
  EXPECT_FALSE(list.FindNameByAddress("D150", out));
  EXPECT_EQ(out, "unchanged");

  std::string address;
  // No entry has D150, so the search lands on the next higher address, D200. Stepping on gives
  // D300, and one step more reports the end.
  ASSERT_TRUE(list.IOFindGE("D150", address, name));
  EXPECT_EQ(address, "D200");
  ASSERT_TRUE(list.IOFindNext(address, name));
  EXPECT_EQ(address, "D300");
  EXPECT_FALSE(list.IOFindNext(address, name));
  // The names sort as alarm, Level, Speed without regard to case, so "b" finds Level, and the step
  // back gives alarm.
  ASSERT_TRUE(list.NameFindGE("b", address, name));
  EXPECT_EQ(name, "Level");
  ASSERT_TRUE(list.NameFindPrev(address, name));
  EXPECT_EQ(name, "alarm");
  ASSERT_TRUE(list.IOFindLast(address, name));
  EXPECT_EQ(address, "D300");

  // After a replacement the old entry's address is gone from the indexes.
  DContainer::Position pos;
  ASSERT_NE(list.GetChildAt(1, &pos), nullptr);
  // Replace takes over the new entry and hands the old one back to the caller, who has to delete
  // it. The unique_ptr does that here.
  std::unique_ptr<DBase> old(list.Replace(pos, new DIONaming(Entry("D999", "Other"))));
  ASSERT_TRUE(old);
  EXPECT_FALSE(list.FindNameByAddress("D100", out));
  EXPECT_TRUE(list.FindNameByAddress("D999", out));
  EXPECT_EQ(list.GetAddressIndex().GetCount(), 3u);
}

TEST_F(IONamingTest, IndexesStaySortedThroughEveryChange) {
  DIONamingContainer list;
  list.AppendNaming(Entry("D1", "b"));
  list.AddNaming(0, Entry("D3", "c"));
  // Position 9 lies beyond the end and means append. The list goes from b to c, b and then to c,
  // b, a.
  list.AddNaming(9, Entry("D2", "a"));
  EXPECT_EQ(Names(list), (std::vector<std::string>{"c", "b", "a"}));
  EXPECT_EQ(NameOrder(list), (std::vector<std::string>{"a", "b", "c"}));
  // Changing an entry in place puts it back into its sorted places.
  ASSERT_NE(list.SetNamingAt(2, Entry("D9", "z")), nullptr);
  // The entry a at D2 has become z at D9, so it moves from the front to the back of the name order
  // and from the middle to the end of the address order.
  EXPECT_EQ(NameOrder(list), (std::vector<std::string>{"b", "c", "z"}));
  EXPECT_EQ(AddressOrder(list), (std::vector<std::string>{"D1", "D3", "D9"}));
  std::string out;
  EXPECT_TRUE(list.FindAddressByName("z", out));
  EXPECT_FALSE(list.FindAddressByName("a", out));
  // An index past the end changes nothing and gives null.
  EXPECT_EQ(list.SetNamingAt(5, Entry("D1", "x")), nullptr);

  // The list is c, b, z at this point, so deleting position 0 takes c out of the name order too.
  EXPECT_TRUE(list.DeleteAt(0));
  EXPECT_FALSE(list.DeleteAt(7));
  EXPECT_EQ(NameOrder(list), (std::vector<std::string>{"b", "z"}));
  // RemoveHead only detaches the entry, which then belongs to the caller, unlike DeleteAt, which
  // needs no delete.
  delete list.RemoveHead();
  EXPECT_EQ(NameOrder(list), (std::vector<std::string>{"z"}));

  // Copies, the text file and the project file all give working indexes.
  DIONamingContainer copy;
  copy.CopyFrom(list);
  // Looking up by name goes through the index, so it would fail if only the entries had been
  // copied.
  EXPECT_TRUE(copy.FindAddressByName("z", out));
  DIONamingContainer imported;
  Import(imported, Export(list));
  EXPECT_TRUE(imported.FindAddressByName("z", out));
  EXPECT_EQ(out, "D9");
  auto loaded = ArchiveRoundTrip(list);
  auto& loadedList = static_cast<DIONamingContainer&>(*loaded);
  EXPECT_TRUE(loadedList.FindNameByAddress("D9", out));
  EXPECT_EQ(out, "z");
  EXPECT_TRUE(loadedList.Compare(list));
  // Only the name changes while the address stays D9. An ordinary Compare sees that, but verify
  // does not count it.
  loadedList.SetNamingAt(0, Entry("D9", "y"));
  EXPECT_FALSE(loadedList.Compare(list));
  StartVerifyLog();
  SetVerifyReporting(true);
  EXPECT_TRUE(loadedList.Compare(list));
}

TEST_F(IONamingTest, EntriesKeepTheirFieldsInOrder) {
  DIONaming e = Entry("M12", "Start", "start button");
  e.SetTagrelayName("tag.start");
  e.SetDatatype(1);
  e.SetTagID(77);
  std::string text = Export(e);
  const char* keys[] = {"IONamingAddress=M12", "IONamingName=Start", "IONamingComment=start button",
                        "TagrelayName=tag.start", "Datatype=1", "TagID=77"};
  // Each search starts where the previous key was found, so a key that is present but out of order
  // fails as well.
  size_t at = 0;
  for (const char* k : keys) {
    size_t found = text.find(k, at);
    ASSERT_NE(found, std::string::npos) << k;
    at = found;
  }
  EXPECT_EQ(e.GetDatatypeText(), "");  // no driver
  auto driver = MakeTestDriver();
  context.SetDriver(driver.get());
  // The text for a datatype comes from the driver: 1 is named Bit, 0 has no name, and without a
  // driver even 1 gives an empty text.
  EXPECT_EQ(e.GetDatatypeText(), "Bit");
  e.SetDatatype(0);
  EXPECT_EQ(e.GetDatatypeText(), "");
  context.SetDriver(nullptr);
}

// The comments are digits that run against the names, so sorting by comment and sorting by name
// give opposite orders and cannot be mistaken for each other.
TEST_F(IONamingTest, DriverMaintenance) {
  auto driver = MakeTestDriver();
  DIONamingContainer list;
  list.AppendNaming(Entry("m5", "b", "2"));
  list.AppendNaming(Entry("d7", "a", "3"));
  list.AppendNaming(Entry("X1", "c", "1"));
  list.AppendNaming(Entry("", "d", "0"));
  EXPECT_EQ(list.CountInvalidAddresses(), 3);  // without a driver no address is valid but the empty one
  context.SetDriver(driver.get());
  // With the driver m5 and d7 become valid despite their lower case, and only X1 remains invalid.
  EXPECT_EQ(list.CountInvalidAddresses(), 1);
  // Normalizing brings d7 to D7. It succeeds although the list still contains X1, which the driver
  // does not accept.
  EXPECT_TRUE(list.NormalizeAddresses());
  std::string out;
  EXPECT_TRUE(list.FindAddressByName("a", out));
  EXPECT_EQ(out, "D7");
  // Column 3 is the comment and column 2 the name. A column outside the known ones, such as 4, is
  // refused.
  EXPECT_TRUE(list.SortBy(3));
  EXPECT_EQ(Names(list), (std::vector<std::string>{"d", "c", "b", "a"}));
  EXPECT_TRUE(list.SortBy(2));
  EXPECT_EQ(Names(list), (std::vector<std::string>{"a", "b", "c", "d"}));
  EXPECT_FALSE(list.SortBy(4));
  // X1 goes, and with it the name c. The entry with the empty address stays, because an empty
  // address counts as valid.
  EXPECT_TRUE(list.RemoveInvalidAddresses());
  EXPECT_EQ(Names(list), (std::vector<std::string>{"a", "b", "d"}));
  EXPECT_EQ(list.GetNameIndex().GetCount(), 3u);
  DIONamingContainer pair;
  pair.AppendNaming(Entry("M5", "a"));
  pair.AppendNaming(Entry("D7", "b"));
  EXPECT_TRUE(pair.SortBy(1));  // the driver's order: D before M
  EXPECT_EQ(Names(pair), (std::vector<std::string>{"b", "a"}));
  context.SetDriver(nullptr);
  // Without a driver nothing is removed, even though CountInvalidAddresses would then call D7 and
  // M5 invalid. Otherwise a missing driver would cost the user the whole list of addressed names.
  EXPECT_TRUE(list.RemoveInvalidAddresses());
  EXPECT_EQ(list.GetChildCount(), 3);
  EXPECT_TRUE(pair.SortBy(1));  // without a driver addresses tie: by name
  EXPECT_EQ(Names(pair), (std::vector<std::string>{"a", "b"}));
}

TEST_F(IONamingTest, DriverChangeRewritesAddresses) {
  auto driver = MakeTestDriver();
  context.SetDriver(driver.get());
  // The conversion driver is set separately from the context's driver, and both are cleared at the
  // end because they point to the local object.
  SetConversionDriver(driver.get());
  DIONaming good = Entry("d7i2", "Level");
  // A successful conversion rewrites the address in the driver's form, d7i2 to D7I2, and leaves
  // the name alone. A failed one returns false and keeps the address as it was.
  EXPECT_TRUE(good.ConvertIOAddresses());
  EXPECT_EQ(good.GetAddress(), "D7I2");
  EXPECT_EQ(good.GetName(), "Level");
  DIONaming bad = Entry("X1", "Other");
  EXPECT_FALSE(bad.ConvertIOAddresses());
  EXPECT_EQ(bad.GetAddress(), "X1");
  SetConversionDriver(nullptr);
  context.SetDriver(nullptr);
}

TEST_F(IONamingTest, PrintsTheNameList) {
  PrintOptions options;
  options.printIONameList = 1;
  DIONamingContainer list;
  // Even with the option switched on, an empty list prints no heading.
  EXPECT_EQ(contentstest::PrintToText(list, options, "names-empty").find("I/O name list"), std::string::npos);
  list.AppendNaming(Entry("D100", "Level", "tank level"));
  // An entry without a name is still printed, which the search for D200 below relies on.
  list.AppendNaming(Entry("D200", "", "no name"));
  std::string printed = contentstest::PrintToText(list, options, "names");
  EXPECT_NE(printed.find("I/O name list"), std::string::npos);
  EXPECT_NE(printed.find("Name"), std::string::npos);
  EXPECT_NE(printed.find("Comment"), std::string::npos);
  EXPECT_NE(printed.find("tank level"), std::string::npos);
  EXPECT_NE(printed.find("D200"), std::string::npos);
}

}  // namespace
}  // namespace listparts
