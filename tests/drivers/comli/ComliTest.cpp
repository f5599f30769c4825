// comli_drv: octal bits (plain or "M"), analog inputs and registers, the
// node identity text.

#include <gtest/gtest.h>

#include "common/DriverCases.h"
#include "common/SheetCases.h"

namespace {

// Each test gets a newly opened driver, so its configuration checks begin at the default
// Station=1.
class Comli : public drvtest::DriverTest {
 protected:
  void SetUp() override { Open("comli_drv"); }
};

// Digits are padded to four. Bits are octal, so 177777 is 65535 and the last one taken; registers
// are decimal and end at 3071. The station prefix runs from 1 to 32. A bad bit index is treated in
// two ways: 17I8 is refused, but R5I9 is read and written back without its index.
TEST_F(Comli, ReadsAndWritesReferences) {
  ExpectReads({
      {"", ""},
      {"\n", ""},
      {"17", "0017"},
      {"18", nullptr},
      {"177777", "177777"},
      {"200000", nullptr},  // beyond 16 bits
      {"M10", "M0010"},     // an "M" word reads back as the same word
      {"m4", "M0004"},
      {"M11", nullptr},
      {"M", nullptr},
      {"M18", nullptr},
      {"R3071", "R3071"},
      {"R3072", nullptr},
      {"R100", "R0100"},
      {"R-1", nullptr},
      {"R", nullptr},
      {"AI4", "AI0004"},
      {"AI5", nullptr},
      {"AI10", "AI0010"},
      {"32:17", "32:0017"},
      {"1:17", "1:0017"},
      {"33:17", nullptr},
      {"0:17", nullptr},
      {":17", nullptr},
      {"17I8", nullptr},  // the 8 is not octal
      {"17I3", "0017I3"},
      {"R5I9", "R0005"},
      {"R5I3", "R0005I3"},
      {"R5L", "R0005L"},
      {"AI4BI", "AI0004BI"},
      {"X1", nullptr},
  });
  ExpectKinds({{"17", 1, 0}, {"M10", 0, 1}, {"R5", 0, 1}, {"AI4", 0, 1}, {"", 0, 1}, {"18", 0, 0}});
  // The base follows the kind of address, and 0 marks an unreadable one. M10 answers 10 although
  // its digits count in octal, as the sums in the next test show.
  EXPECT_EQ(driver->AddressBase("17"), 8);
  EXPECT_EQ(driver->AddressBase("R5"), 10);
  EXPECT_EQ(driver->AddressBase("M10"), 10);
  EXPECT_EQ(driver->AddressBase("18"), 0);
}

TEST_F(Comli, DatatypesAndArithmetic) {
  ExpectSplits({
      {"17", "0017", 1, 0},
      {"R5L", "R0005", 16, 0},
      {"M10I2", "M0010", 2, 2},
      {"3:AI4I1RF", "3:AI0004", 256, 1},
  });
  ExpectBuilds({{"R5", 16, 1, "R0005I1L"}, {"17", 8, 0, "0017+"}, {"R5", 4, 0, nullptr}});
  ExpectSplitBuildRoundTrips({"M10I2", "R5L", "2:17"});
  // Adding carries in the address's own base: 17 plus 1 is 20, and M4 plus 4 is M10. R3071 plus 1
  // gives R3072, which reading refuses, so AddIO does not hold to the upper limit.
  ExpectAdds({{"R3071", 1, "R3072"}, {"17", 1, "0020"}, {"M4", 4, "M0010"}, {"18", 1, nullptr}});
  // Differences are taken on the decoded numbers: R10 is 10 and octal 17 is 15, giving -5; AI10 is
  // octal 8, less 4 gives 4.
  ExpectDifferences({{"R10", "17", -5}, {"AI10", "M4", 4}});
  ExpectOrders({{"1:17", "17", 1}, {"17", "R5", -1}, {"M10", "10", 0}, {"R5", "AI4", -1}, {"18", "17", drvtest::kUnreadable}});
}

TEST_F(Comli, NodeIdentity) {
  EXPECT_EQ(Transaction(), "Station=1\n");
  ExpectConfigurationStrings({{"Station", "1"}});
  // The rows run in order on one driver. After Station=7 the empty text gives Station=1, so a
  // missing key returns to the default instead of keeping the last value.
  ExpectTransactions({
      {"Station=42\n", "Station=42\n"},
      {"Station=7", "Station=7\n"},
      {"", "Station=1\n"},
      // A value that would carry another key to the terminal is dropped.
      {"Station=1;Other=2\n", "Station=1\n"},
      {"Station=5=6\n", "Station=1\n"},
  });
  // A key given twice keeps its last value.
  SetConfigurationStrings({{"Station", "123"}, {"Station", "456"}});
  EXPECT_EQ(Transaction(), "Station=456\n");
  ASSERT_EQ(driver->StartConfigurationStrings(), 1);
  // Sent straight to the entry point, which takes writable texts. The call answers 1, yet the
  // value with a line break is dropped and 456 stays.
  char key[] = "Station", value[] = "9\nOther=1";
  EXPECT_EQ(driver->GetEntryPoints().SetConfigurationString(driver->GetDriverHandle(), key, value), 1);
  ASSERT_EQ(driver->EndConfigurationStrings(), 1);
  EXPECT_EQ(Transaction(), "Station=456\n");
  EXPECT_EQ(driver->GetEntryPoints().GetBitmaps(driver->GetDriverHandle(), nullptr, nullptr, nullptr), 1);
  ExpectSerialDefaults({1, 9600, 8, 1, 'N'});
  for (int16_t f : {1, 3, 4}) EXPECT_EQ(driver->IsFunctionSupported(f), 1) << f;
  EXPECT_EQ(driver->IsFunctionSupported(2), 0);
}

TEST(ComliSheet, NodeIdPage) {
  // Seven digits are entered for control 191 and six arrive in the transaction string.
  drvtest::RunSheetCase({"comli_drv", "", "Driver configuration", {"PLC Port", "About"}, 1011, {{191, "1"}},
                         {}, {}, {{191, "1234567"}}, "", {}, "Station=123456\n"});
}

}  // namespace
