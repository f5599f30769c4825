/*
 * Checks how an I/O property holds an address such as D100 together with its name, and how it
 * compares, splits, rebuilds, offsets and converts addresses. The fixture puts a test driver,
 * which judges and orders addresses, and a small name table into the current context, where the
 * properties find them. Both therefore have to be in place before a property is filled. The last
 * test runs conversion and collection over a data object with two such properties.
 */
#include <gtest/gtest.h>

#include "CoreFixtures.h"
#include "model/core/IONameSource.h"
#include "support/EmptyNameSource.h"
#include "model/core/IOReferenceList.h"
#include "model/core/TextFileContext.h"
#include "support/TestDriver.h"

namespace coretest {
namespace {

// A name source with a fixed table of names (the project's tag link).
class Names : public testsupport::EmptyNameSource<IONameSource> {
 public:
  std::map<std::string, std::string> byAddress;
  std::string GetNameFileText() override { return {}; }
  bool HasOwner() override { return true; }
  bool IOToName(const std::string& a, std::string& n) override {
    auto it = byAddress.find(a);
    if (it == byAddress.end()) return false;
    n = it->second;
    return true;
  }
  // Searches by value, as the map is keyed by address. If two addresses had the same name, the one
  // that sorts first would win; an unknown name leaves the output untouched.
  bool NameToIO(const std::string& n, std::string& a) override {
    for (auto& [addr, name] : byAddress)
      if (name == n) {
        a = addr;
        return true;
      }
    return false;
  }
};

class IOPropertyTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    test_driver::Reset();
    driver = MakeTestDriver();
    // The context gets a plain pointer; the fixture's unique_ptr remains the owner.
    context.SetDriver(driver.get());
    names.byAddress = {{"D100", "Speed"}, {"M5", "Start"}};
    context.SetTagLink(&names);
  }
  // Any text is accepted, even one that is no address, which lets the tests build invalid
  // properties too.
  IOProperty Io(const std::string& a) {
    IOProperty p;
    p.FromString(a);
    return p;
  }
  std::unique_ptr<DPLCDriver> driver;
  Names names;
};

TEST_F(IOPropertyTest, OrderFollowsTheDriverThenValidityThenText) {
  // The numbers decide, not the characters: as plain text, D100 would come before D5.
  EXPECT_LT(Io("D5").Compare(Io("D100")), 0);
  EXPECT_LT(Io("D9999").Compare(Io("M0")), 0);  // the driver's own order
  EXPECT_LT(Io("D10").Compare(Io("garbage")), 0);  // the valid one first
  EXPECT_GT(Io("garbage").Compare(Io("M1")), 0);
  EXPECT_EQ(Io("abc").Compare(Io("ABC")), 0);
  EXPECT_TRUE(Io("D10").Equals(Io("d10")));
  // Station 2 comes before station 10 even though its address number is the larger one, 100
  // against 5.
  EXPECT_LT(Io("2>D100").Compare(Io("10>D5")), 0);  // stations first
  EXPECT_EQ(Io("").Compare(Io("")), 0);  // unset signals do not differ in a verify
  EXPECT_TRUE(Io("").Equals(Io("")));
  // An unset address sorts ahead of a valid one, whereas an invalid text sorts behind it.
  EXPECT_LT(Io("").Compare(Io("D1")), 0);
}

TEST_F(IOPropertyTest, NamesAreLookedUpWhenTheAddressChanges) {
  IOProperty p;
  p.FromString("D100");
  EXPECT_EQ(p.GetName(), "Speed");
  p.FromString("D101");
  EXPECT_EQ(p.GetName(), "");
  p.FromString("d10l");  // split to the base before the look-up
  names.byAddress["D10"] = "Ten";
  // The table gained D10 after the address was set, and a change in the table does not reach the
  // property until the look-up is repeated.
  p.UpdateName();
  EXPECT_EQ(p.GetName(), "Ten");
}

TEST_F(IOPropertyTest, TextLinesOfAddressAndName) {
  IOProperty p;
  p.FromString("D100");
  TextFileContext w;
  w.OpenMemory();
  // Index -1 writes the bare keys, while index 2 adds the suffix _2. An empty property still
  // writes both of its lines.
  p.ExportText(w, -1);
  IOProperty empty;
  empty.ExportText(w, 2);
  EXPECT_EQ(w.TakeText(), "IO=D100\nIO_Name=Speed\nIO_2=\nIO_Name_2=\n");

  IOProperty q;
  q.FromString("M5");
  TextFileContext r;
  r.OpenText("IO=D7\n");
  r.NextLine();
  EXPECT_TRUE(q.ImportText(r, -1));
  EXPECT_EQ(q.GetAddress(), "D7");
  EXPECT_EQ(q.GetName(), "Start");  // the name line is what sets the name
  r.OpenText("IO_Name=Other\n");
  r.NextLine();
  EXPECT_TRUE(q.ImportText(r, -1));
  EXPECT_EQ(q.GetAddress(), "D7");
  EXPECT_EQ(q.GetName(), "Other");
}

TEST_F(IOPropertyTest, ValidationAndArithmetic) {
  IOProperty p;
  EXPECT_TRUE(p.IsValidText(""));
  EXPECT_TRUE(p.IsValidText("M12"));
  EXPECT_FALSE(p.IsValidText("X1"));
  EXPECT_EQ(LastErrorCode(), 1008);
  // The general text of code 1008 is followed by the detail of why the address was refused.
  EXPECT_EQ(ErrorTextCopy(), "Invalid I/O - Invalid address");

  IOProperty d = Io("D100");
  // Offset returns a new property and leaves d as it was.
  EXPECT_EQ(d.Offset(0).GetAddress(), "D100");
  EXPECT_EQ(d.Offset(5).GetAddress(), "D105");
  EXPECT_EQ(d.GetAddress(), "D100");
  // Increment, unlike Offset, changes d itself, so the distance below is counted from D101: 101 -
  // 90 = 11.
  EXPECT_EQ(d.Increment().GetAddress(), "D101");
  EXPECT_EQ(d.Distance(Io("D90")), 11);
  IOProperty none;
  EXPECT_EQ(none.Increment().GetAddress(), "");
  EXPECT_EQ(none.Offset(3).GetAddress(), "");
  EXPECT_TRUE(Io("M3").IsDigital());
  EXPECT_TRUE(Io("D3").IsAnalog());
  // The station prefix is kept while the number carries over from 99 to 100.
  EXPECT_EQ(Io("3>D99").Offset(1).GetAddress(), "3>D100");
}

TEST_F(IOPropertyTest, SplitAndRebuild) {
  IOProperty p = Io("D10I3L");
  std::string base, name;
  uint32_t index = 0;
  int32_t datatype = 0;
  // D10I3L splits into the base D10, index register 3 from I3, and datatype 16 from the suffix L.
  EXPECT_TRUE(p.SplitAddress(base, index, datatype, name));
  EXPECT_EQ(base, "D10");
  EXPECT_EQ(index, 3u);
  EXPECT_EQ(datatype, 16);
  EXPECT_EQ(p.GetIndexRegister(), 3u);
  EXPECT_TRUE(p.SetIndexRegister(5));
  EXPECT_EQ(p.GetIndexRegister(), 5u);
  EXPECT_TRUE(p.SetDatatype(8));
  EXPECT_EQ(p.GetDatatype(), 8);
  EXPECT_TRUE(p.HasDatatypeSuffix());

  IOProperty bad = Io("nonsense");
  EXPECT_FALSE(bad.SetIndexRegister(2));
  EXPECT_EQ(bad.GetAddress(), "nonsense");
  // A failed split still fills its outputs: the whole text becomes the base, and the index is
  // reset from the 3 left by the first split to 0.
  EXPECT_FALSE(bad.SplitAddress(base, index, datatype, name));
  EXPECT_EQ(base, "nonsense");
  EXPECT_EQ(index, 0u);

  IOProperty parts;
  // The parts are put together as D100, I2 and L. The name is found through the base D100, as the
  // table has no entry for the full text.
  parts.SetAddressParts("D100", 2, 16);
  EXPECT_EQ(parts.GetAddress(), "D100I2L");
  EXPECT_EQ(parts.GetName(), "Speed");
}

TEST_F(IOPropertyTest, EnteredNamesBecomeAddresses) {
  IOProperty p;
  std::string previous;
  EXPECT_TRUE(p.SetAddressOrName("Speed", 0, 0, previous));
  EXPECT_EQ(p.GetAddress(), "D100");
  EXPECT_EQ(previous, "Speed");
  // Cleared so that the name checked below can come only from the second call, which enters an
  // address instead of a name.
  previous.clear();
  EXPECT_TRUE(p.SetAddressOrName("M5", 0, 0, previous));
  EXPECT_EQ(p.GetName(), "Start");
  EXPECT_EQ(previous, "Start");
}

TEST_F(IOPropertyTest, ConversionBetweenDrivers) {
  IOProperty p = Io("D42");
  EXPECT_FALSE(p.ConvertFromOldDriver());  // no conversion driver set
  auto old = MakeTestDriver();
  SetConversionDriver(old.get());
  EXPECT_TRUE(p.ConvertFromOldDriver());
  // Old and new driver are of the same kind here, so the address comes through unchanged.
  EXPECT_EQ(p.GetAddress(), "D42");
  IOProperty empty;
  EXPECT_TRUE(empty.ConvertFromOldDriver());
  // The conversion driver is set as a plain pointer to a local, so it has to be withdrawn before
  // that local is destroyed.
  SetConversionDriver(nullptr);
}

TEST_F(IOPropertyTest, DataObjectsConvertAndCollectTheirAddresses) {
  class Holder : public DataLevel<Holder, DBase> {
   public:
    // The row order, a before b, is the order in which the references arrive below.
    static bool OwnPropertyWalker(DBase* o, int i, PropertyWalkerEntry& e) {
      static constexpr WalkerRow rows[] = {Prop<Holder, &Holder::a>(), Prop<Holder, &Holder::b>()};
      return WalkRows(rows, o, i, e);
    }
    IOProperty a, b;
  } holder;
  holder.a.FromString("D1");
  holder.b.FromString("M2");
  struct Collect : IOReferenceList {
    bool AddReference(DBase&, IOProperty& p) override {
      seen.push_back(p.GetAddress());
      // The address is stored before the limit is tested. With a limit of 1, D1 is taken and the
      // answer is already false, so M2 is not offered; with 10, both are taken.
      return seen.size() < limit;
    }
    std::vector<std::string> seen;
    size_t limit = 10;
  } all, one;
  one.limit = 1;
  EXPECT_TRUE(holder.CollectIOReferences(all));
  EXPECT_EQ(all.seen, (std::vector<std::string>{"D1", "M2"}));
  holder.CollectIOReferences(one);
  EXPECT_EQ(one.seen.size(), 1u);  // a refusal skips the rest of the level

  auto old = MakeTestDriver();
  SetConversionDriver(old.get());
  EXPECT_TRUE(holder.ConvertIOAddresses());
  // A single address that cannot be converted makes the result false for the whole object,
  // although a is still valid.
  holder.b.FromString("bad!");
  EXPECT_FALSE(holder.ConvertIOAddresses());
  SetConversionDriver(nullptr);
}

}  // namespace
}  // namespace coretest
