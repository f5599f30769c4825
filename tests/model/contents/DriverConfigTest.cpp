/*
 * Tests the driver configuration, an ordered list of key and value pairs, in its text and binary
 * files, in comparison and verify, and in its exchange with a driver. Config builds a list and
 * Pairs flattens one into "key=value" strings, so that content and order are checked together. The
 * test driver keeps global call counts, which are reset before each test. A driver put into the
 * shared context is taken out again, because the tests own it locally.
 */
#include "ContentsPrint.h"
#include "ListPartFixtures.h"
#include "model/contents/DriverConfig.h"
#include "support/TestDriver.h"

namespace listparts {
namespace {

class DriverConfigTest : public ListPartTest {
 protected:
  void SetUp() override {
    ListPartTest::SetUp();
    // The call counts are global, so without this the exact number expected of
    // SetConfigurationString would depend on the tests run before.
    test_driver::Reset();
  }
  static DDriverConfig Config(std::initializer_list<std::pair<const char*, const char*>> pairs) {
    DDriverConfig c;
    for (const auto& [k, v] : pairs) c.Append(k, v);
    return c;
  }
  static std::vector<std::string> Pairs(const DDriverConfig& c) {
    std::vector<std::string> out;
    for (size_t i = 0; i < c.GetCount(); ++i) out.push_back(c.GetAt(i).GetKey() + "=" + c.GetAt(i).GetValue());
    return out;
  }
};

TEST_F(DriverConfigTest, BothFilesKeepThePairsInOrder) {
  DDriverConfig config = Config({{"DefaultStation", "1"}, {"NoTrans_Flag", "0"}});
  std::string text = Export(config);
  size_t header = text.find("[Driver]");
  size_t first = text.find("DefaultStation=1");
  size_t second = text.find("NoTrans_Flag=0");
  ASSERT_NE(header, std::string::npos);
  EXPECT_LT(text.find("Doc="), first);  // after the base properties
  EXPECT_LT(first, second);
  // The old entry shows that an import replaces the list instead of adding to it.
  DDriverConfig imported = Config({{"Old", "x"}});
  Import(imported, text);
  EXPECT_EQ(Pairs(imported), (std::vector<std::string>{"DefaultStation=1", "NoTrans_Flag=0"}));

  auto loaded = ArchiveRoundTrip(config);
  EXPECT_EQ(Pairs(static_cast<DDriverConfig&>(*loaded)), Pairs(config));

  // An empty configuration stores a count of 0 and nothing else.
  DDriverConfig empty;
  Archive a, b;
  empty.Serialize(a);
  DBase plain;
  plain.Serialize(b);
  // A plain DBase gives the size of the inherited part. What the empty list adds to it is exactly
  // two bytes, both zero: the count.
  ASSERT_EQ(a.GetData().size(), b.GetData().size() + 2);
  EXPECT_EQ(a.GetData()[a.GetData().size() - 2], 0);
  EXPECT_EQ(a.GetData().back(), 0);

  empty.Assign(config);
  EXPECT_EQ(Pairs(empty), Pairs(config));
  empty.Reset();
  EXPECT_EQ(empty.GetCount(), 0);
}

TEST_F(DriverConfigTest, VerifySkipsEntriesThatAreNotTransferred) {
  DDriverConfig mine = Config({{"DefaultStation", "1"}, {"NoTrans_Flag", "0"}});
  // The differing value 0 against 1 fails an ordinary Compare. In verify it is passed over and
  // logs nothing, even though the key is spelled in another case.
  DDriverConfig theirs = Config({{"DefaultStation", "1"}, {"notrans_flag", "1"}});
  EXPECT_FALSE(mine.Compare(theirs));
  StartVerifyLog();
  SetVerifyReporting(true);
  EXPECT_TRUE(mine.Compare(theirs));
  EXPECT_EQ(GetVerifyLog()->GetCount(), 0);

  // This list lacks the NoTrans_Flag entry, yet the first message is about the value.
  DDriverConfig changed = Config({{"DefaultStation", "2"}});
  EXPECT_FALSE(mine.Compare(changed));
  std::string objectText, message;
  DBase* object = nullptr;
  ASSERT_TRUE(GetVerifyLog()->GetAt(0, objectText, message, object));
  EXPECT_EQ(message, "DefaultStation=1 != DefaultStation=2");
  // Both lists hold two entries, but NoTrans_Flag is not counted in verify. That makes it one
  // against two, and the count is reported as different.
  DDriverConfig more = Config({{"DefaultStation", "1"}, {"Extra", "1"}});
  // The earlier messages must go first, since the check below reads entry 0.
  ClearVerifyLog();
  StartVerifyLog();
  EXPECT_FALSE(mine.Compare(more));
  ASSERT_TRUE(GetVerifyLog()->GetAt(0, objectText, message, object));
  EXPECT_EQ(message, "Configuration string count differs");
}

TEST_F(DriverConfigTest, TravelsBetweenTheProjectAndTheDriver) {
  auto driver = MakeTestDriver();
  ASSERT_TRUE(driver && driver->IsValid());
  DDriverConfig config = Config({{"Speed", "19200"}, {"Unknown", "7"}});
  ASSERT_TRUE(config.ApplyToDriver(*driver));
  // The driver is offered both pairs, including the key it does not keep, and applying still
  // succeeds.
  EXPECT_EQ(test_driver::Calls("SetConfigurationString"), 2);
  DDriverConfig fromDriver = Config({{"Stale", "1"}});
  ASSERT_TRUE(fromDriver.LoadFromDriver(*driver));
  // Loading discards the stale entry and takes what the driver holds, where Unknown never arrived.
  EXPECT_EQ(Pairs(fromDriver), (std::vector<std::string>{"Speed=19200"}));
  EXPECT_EQ(hints, (std::vector<int>{kHintDriverConfigReloaded}));

  // The printout shows what the driver has now, not the stored list.
  context.SetDriver(driver.get());
  PrintOptions options;
  std::string printed = contentstest::PrintToText(config, options, "driver-config");
  EXPECT_NE(printed.find("Driver con"), std::string::npos);  // "fi" prints as a ligature
  EXPECT_NE(printed.find("Speed"), std::string::npos);
  EXPECT_EQ(printed.find("Unknown"), std::string::npos);
  context.SetDriver(nullptr);
  // Without a driver the printout does not fall back to the stored pairs.
  EXPECT_EQ(contentstest::PrintToText(config, options, "driver-config-none").find("Speed"), std::string::npos);
}

}  // namespace
}  // namespace listparts
