// The I/O reference list: one entry per address in the driver's order, the
// use records of each entry, the address range, removal of an object.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CoreFixtures.h"
#include "model/core/IOReferenceList.h"
#include "support/TestDataObject.h"
#include "support/TestDriver.h"

namespace coretest {
namespace {

// A data object with a name of its own and one address.
struct User : TestDataObject {
  explicit User(std::string n) : name(std::move(n)) {}
  std::string GetDisplayName() const override { return name; }
  std::string name;
};

IOProperty Address(const std::string& text) {
  IOProperty p;
  p.FromString(text);
  return p;
}

class IOReferenceListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test_driver::Reset();
    driver = MakeTestDriver();
    context.SetDriver(driver.get());
  }
  // The entries' addresses in list order.
  std::vector<std::string> Addresses() {
    std::vector<std::string> out;
    for (IOXRefEntry* e = list.FirstEntry(); e; e = list.NextEntry()) out.push_back(e->Signal().GetAddress());
    return out;
  }
  void Add(User& user, const std::string& address) {
    IOProperty p = Address(address);
    EXPECT_TRUE(list.AddReference(user, p));
  }

  std::unique_ptr<DPLCDriver> driver;
  FixedContext context;
  IOReferenceList list;
  User alpha{"Alpha"}, beta{"Beta"}, gamma{"Gamma"};
};

TEST_F(IOReferenceListTest, OneEntryPerAddressInDriverOrderWithItsUsers) {
  Add(beta, "M5");
  Add(gamma, "D100");
  Add(alpha, "D7");
  Add(beta, "D100");
  Add(alpha, "");  // no address: nothing
  // The test driver puts D before M, then orders by number.
  EXPECT_EQ(Addresses(), (std::vector<std::string>{"D7", "D100", "M5"}));
  IOXRefEntry* shared = list.FindEntryByText("D100");
  ASSERT_NE(shared, nullptr);
  EXPECT_EQ(shared->GetUseCount(), 2);
  EXPECT_EQ(list.CountAll(), 4);
  // Users by display name.
  EXPECT_EQ(shared->FirstUserObject(), &beta);
  EXPECT_EQ(shared->NextUserObject(), &gamma);
  EXPECT_EQ(shared->NextUserObject(), nullptr);
  EXPECT_EQ(shared->NextUserObject(), nullptr);
  // Every use in address order.
  std::vector<DBase*> owners;
  for (IOUseRecord* use = list.FirstUse(); use; use = list.NextUse()) owners.push_back(use->GetOwner());
  EXPECT_EQ(owners, (std::vector<DBase*>{&alpha, &beta, &gamma, &beta}));
  EXPECT_EQ(list.GetEntryText(0), "D7");
  EXPECT_EQ(list.GetEntryText(3), "");
  EXPECT_EQ(list.FindEntryByText("D8"), nullptr);
}

TEST_F(IOReferenceListTest, APropertyIsCountedOnceAndKeptAsACopy) {
  IOProperty p = Address("M1");
  ASSERT_TRUE(list.AddReference(alpha, p));
  ASSERT_TRUE(list.AddReference(alpha, p));
  IOXRefEntry* entry = list.FindEntry(p);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->TotalCount(), 1);
  {
    IOProperty cell = Address("M1");  // lives for the call only
    ASSERT_TRUE(list.AddReference(alpha, cell));
  }
  ASSERT_EQ(entry->FindUse(&alpha)->GetCount(), 2);
  EXPECT_EQ(entry->FindUse(&alpha)->GetAt(1).GetAddress(), "M1");
  EXPECT_EQ(entry->FindUse(&beta), nullptr);
}

TEST_F(IOReferenceListTest, RangeLimitsWhatIsTaken) {
  ASSERT_TRUE(list.SetRange(Address("D10"), Address("D20")));
  for (const char* a : {"D5", "D10", "D20", "D21", "M15"}) Add(alpha, a);
  EXPECT_EQ(Addresses(), (std::vector<std::string>{"D10", "D20"}));
  // A reversed range is refused and the range stays.
  EXPECT_FALSE(list.SetRange(Address("D20"), Address("D10")));
  EXPECT_EQ(list.GetRangeStart().GetAddress(), "D10");
  EXPECT_EQ(list.GetRangeEnd().GetAddress(), "D20");
  // Open sides.
  IOReferenceList upTo;
  ASSERT_TRUE(upTo.SetRange(IOProperty(), Address("D10")));
  IOReferenceList from;
  ASSERT_TRUE(from.SetRange(Address("D10"), IOProperty()));
  for (const char* a : {"D9", "D10", "D11"}) {
    IOProperty p = Address(a);
    upTo.AddReference(alpha, p);
    from.AddReference(alpha, p);
  }
  EXPECT_EQ(upTo.GetEntryCount(), 2);
  EXPECT_EQ(from.GetEntryCount(), 2);
}

TEST_F(IOReferenceListTest, RemovingAnObjectDropsItsUsesAndEmptyEntries) {
  Add(alpha, "D1");
  Add(alpha, "D2");
  Add(beta, "D2");
  list.RemoveObject(&alpha);
  EXPECT_EQ(Addresses(), (std::vector<std::string>{"D2"}));
  EXPECT_EQ(list.CountAll(), 1);
  list.Clear();
  EXPECT_EQ(list.GetEntryCount(), 0);
  EXPECT_EQ(list.FirstUse(), nullptr);
}

TEST_F(IOReferenceListTest, AddressesTheDriverCannotCompareFallBack) {
  // The driver compares none of these: what it accepts as an address sorts
  // first, texts it rejects go by their text without case.
  for (const char* a : {"zz", "M3", "Aa", "D4"}) Add(alpha, a);
  EXPECT_EQ(Addresses(), (std::vector<std::string>{"D4", "M3", "Aa", "zz"}));
  // Without a driver the texts alone decide.
  context.SetDriver(nullptr);
  IOReferenceList plain;
  for (const char* a : {"b", "A", "C"}) {
    IOProperty p = Address(a);
    plain.AddReference(alpha, p);
  }
  std::vector<std::string> texts;
  for (IOXRefEntry* e = plain.FirstEntry(); e; e = plain.NextEntry()) texts.push_back(e->Signal().GetAddress());
  EXPECT_EQ(texts, (std::vector<std::string>{"A", "b", "C"}));
}

}  // namespace
}  // namespace coretest
