#include "modules/ionaming/NameIndex.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "modules/ionaming/DirectAddress.h"

namespace {

using ionaming::CNameEntry;
using ionaming::CNameIndex;
using ionaming::Step;

int ByAddress(const CNameEntry& a, const CNameEntry& b) {
  return ionaming::CompareAddresses(a.address, b.address, ionaming::AddressFlavour::Paldor);
}

// The index of the (name, address) pairs, built.
std::unique_ptr<CNameIndex> Index(const std::vector<std::pair<std::string, std::string>>& entries) {
  auto index = std::make_unique<CNameIndex>();
  for (const auto& [name, address] : entries) index->Add(name, address);
  index->Build(ionaming::CompareNamesNoCase, ByAddress);
  return index;
}

std::string NameAt(const CNameEntry* e) { return e ? e->name : "(none)"; }

CNameEntry Name(const std::string& name) { return {name, {}, {}}; }
CNameEntry Address(const std::string& address) { return {{}, address, {}}; }

TEST(NameIndexTest, WithoutEntriesTheIndexIsInvalid) {
  CNameIndex index;
  EXPECT_FALSE(index.Build(ionaming::CompareNamesNoCase, ByAddress));
  EXPECT_FALSE(index.Valid());
}

TEST(NameIndexTest, EqualNamesLeaveTheOneReadLast) {
  // A name declared twice, and names that differ only in case.
  auto index = Index({{"Pump", "X1"}, {"Motor", "X2"}, {"Pump", "X3"}, {"MOTOR", "X4"}});
  ASSERT_TRUE(index->Valid());
  EXPECT_EQ(index->ByName().Count(), 2);
  EXPECT_EQ(index->ByName().Find(Name("pump"))->address, "X3");
  EXPECT_EQ(index->ByName().Find(Name("Motor"))->address, "X4");
  // All four stay in I/O order.
  EXPECT_EQ(index->ByAddress().Count(), 4);
}

TEST(NameIndexTest, EqualAddressesLeaveOneButEveryNameFindsIt) {
  auto index = Index({{"Start", "X1"}, {"Begin", "X1"}, {"Wide6", "X123456"}, {"Wide7", "X123457"}});
  EXPECT_EQ(index->ByAddress().Count(), 2);
  EXPECT_EQ(NameAt(index->ByAddress().Find(Address("X1"))), "Begin");
  EXPECT_EQ(index->ByName().Find(Name("Start"))->address, "X1");
  EXPECT_EQ(index->ByName().Find(Name("Begin"))->address, "X1");
  // Addresses that differ after their sixth character are the same place in I/O order.
  EXPECT_EQ(NameAt(index->ByAddress().Find(Address("X123456"))), NameAt(index->ByAddress().Find(Address("X123457"))));
}

TEST(NameIndexTest, UpToTwelveInversionsKeepEqualEntriesInReadingOrder) {
  // Twelve inversions: a bubble sort, which keeps the later of two equal names.
  std::vector<std::pair<std::string, std::string>> entries;
  for (int i = 12; i >= 0; --i) entries.emplace_back("N" + std::string(1, static_cast<char>('a' + i)), "X" + std::to_string(i));
  entries.emplace_back("Nm", "Y1");
  auto index = Index(entries);
  ASSERT_EQ(index->ByName().Count(), 13);
  EXPECT_EQ(index->ByName().Find(Name("Nm"))->address, "Y1");
  for (int i = 0; i < 13; ++i) EXPECT_EQ(index->ByName().At(i)->name, "N" + std::string(1, static_cast<char>('a' + i)));

  // Thirteen and more: a quick sort; the order is still right.
  entries.clear();
  for (int i = 40; i >= 0; --i) entries.emplace_back("S" + std::to_string(100 + i), "X" + std::to_string(i));
  index = Index(entries);
  for (int i = 0; i < 41; ++i) {
    EXPECT_EQ(index->ByName().At(i)->name, "S" + std::to_string(100 + i));
    EXPECT_EQ(index->ByAddress().At(i)->address, "X" + std::to_string(i));  // X9 before X10
  }
}

TEST(NameIndexTest, CursorsStepAndStopAtTheEnds) {
  auto index = Index({{"B", "X2"}, {"A", "X3"}, {"C", "X1"}});
  auto& names = index->ByName();
  EXPECT_EQ(NameAt(names.Move(Step::Curr)), "A");  // both cursors start on the first entry
  EXPECT_EQ(NameAt(index->ByAddress().Move(Step::Curr)), "C");
  EXPECT_EQ(NameAt(names.Move(Step::Last)), "C");
  EXPECT_EQ(NameAt(names.Move(Step::Next)), "(none)");
  EXPECT_EQ(NameAt(names.Move(Step::Next)), "(none)");
  EXPECT_EQ(NameAt(names.Move(Step::Prev)), "(none)");
  EXPECT_EQ(NameAt(names.Move(Step::Curr)), "(none)");
  EXPECT_EQ(NameAt(names.Move(Step::First)), "A");
  EXPECT_EQ(NameAt(names.Move(Step::Prev)), "(none)");
  EXPECT_EQ(NameAt(names.FindGE(Name("b"))), "B");
  EXPECT_EQ(NameAt(names.Move(Step::Curr)), "B");
  EXPECT_EQ(NameAt(names.FindGE(Name("BB"))), "C");
  EXPECT_EQ(NameAt(names.FindGE(Name("D"))), "(none)");
  EXPECT_EQ(NameAt(names.Move(Step::Curr)), "C");  // a failed search leaves the cursor
  EXPECT_EQ(names.Find(Name("Q")), nullptr);
  EXPECT_EQ(NameAt(names.Move(Step::Curr)), "C");
  // The I/O cursor did not move.
  EXPECT_EQ(NameAt(index->ByAddress().Move(Step::Curr)), "C");
  EXPECT_EQ(NameAt(index->ByAddress().FindGE(Address("X9"))), "(none)");
}

}  // namespace
