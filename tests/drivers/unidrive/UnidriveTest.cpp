// unidrive_drv: drive parameters menu.parameter with bits, bit fields and
// drive addresses, the index-register form, the default drive address.

#include <gtest/gtest.h>

#include "common/DriverCases.h"
#include "common/SheetCases.h"

namespace {

// The fixture opens unidrive_drv before each of its tests and runs tables of inputs and expected
// answers against it. Addresses are first read into their normal form, and the later tables split,
// build, step and compare them. Settings are checked as stored text, and the sheet test, outside
// the fixture, checks the same default address through the page's input field.
class Unidrive : public drvtest::DriverTest {
 protected:
  void SetUp() override { Open("unidrive_drv"); }
};

TEST_F(Unidrive, ReadsAndWritesParameters) {
  // Menu and parameter come back with two digits. Drive addresses holding a 0 digit, such as 10
  // and 20, are refused. The last two rows probe the length: 3 + 28 = 31 characters are read, 32
  // are not. Their temporary strings live until the whole call ends, so the c_str() pointers stay
  // valid.
  ExpectReads({
      {"", ""},
      {"\n", ""},
      {"1.2", "01.02"},
      {"11:1.2", "11:01.02"},
      {"99:1.2", "99:01.02"},
      {"10:1.2", nullptr},
      {"20:1.2", nullptr},
      {"9:1.2", nullptr},
      {":1.2", nullptr},
      {"11:", nullptr},
      {"12", nullptr},
      {"1.", nullptr},
      {"1.2.15", "01.02.15"},
      {"1.2.16", nullptr},
      {"1.2.3-5", "01.02.3-5"},
      {"1.2.5-3", nullptr},
      {"1.2.3-16", nullptr},
      {"I256", "I256"},
      {"i5", "I5"},
      {"I0", nullptr},
      {"I257", nullptr},
      {"100.1", nullptr},
      {"1.100", nullptr},
      {"1.-2", nullptr},
      {"1.2RF", "01.02RF"},
      {"1.2I3L", "01.02I3L"},
      {"1.2I9", "01.02"},
      {"  1.2", "01.02"},
      {("1.2" + std::string(28, ' ')).c_str(), "01.02"},
      {("1.2" + std::string(29, ' ')).c_str(), nullptr},
  });
  ExpectKinds({{"1.2", 1, 1}, {"I5", 1, 1}, {"X", 0, 0}});
}

TEST_F(Unidrive, DatatypesAndArithmetic) {
  ExpectSplits({
      {"1.2RF", "01.02", 256, 0},
      {"11:1.2.3I2L", "11:01.02.3", 16, 2},
      {"1.2", "01.02", 2, 0},
      {"I5", "I5", 2, 0},
  });
  ExpectBuilds({
      {"1.2", 16, 3, "01.02I3L"},
      {"1.2", 1, 0, "01.02"},
      {"1.2", 256, 0, nullptr},
      {"1.2", 128, 0, nullptr},
      {"1.2", 0x4000, 0, nullptr},
      {"X", 2, 0, nullptr},
  });
  for (int32_t flag : {1, 2, 8, 16, 64, 1024, 2048, 4096, 8192}) ExpectDatatypes({{"1.2", flag, 1}});
  // Type 256 is refused here although a typed RF suffix splits into 256 above.
  for (int32_t flag : {4, 32, 128, 256, 0x4000, 0x8000}) ExpectDatatypes({{"1.2", flag, 0}});
  ExpectDefaultDatatypes({{"1.2", 0}, {"I5", 0}, {"X", -1}});
  // The step goes to the parameter and keeps drive address, bit and suffix: 11:1.2.3I1L plus 2 is
  // 11:01.04.3I1L. I256 is the last register, so it cannot step.
  ExpectAdds({{"1.99", 1, "01.100"}, {"11:1.2.3I1L", 2, "11:01.04.3I1L"}, {"I256", 1, nullptr}});
  EXPECT_EQ(Validate("01.100"), 0) << "a stepped parameter is not checked";
  // Only parameter numbers are subtracted: 1.5 and 2.3 give 5 - 3 = 2 despite different menus.
  ExpectDifferences({{"1.5", "2.3", 2}, {"11:1.5.2", "1.2", 3}, {"1.5", "X", 0, false}});
  ExpectOrders({{"11:1.2", "1.2", -1}, {"1.2", "2.1", -1}, {"1.2.3", "1.2", 1}, {"X", "1.2", drvtest::kUnreadable}});
}

TEST_F(Unidrive, Settings) {
  EXPECT_EQ(Transaction(), "DefaultStation=11\n");
  ExpectConfigurationStrings({{"DefaultStation", "11"}});
  // An empty text gives 0, not the starting value 11, and the key Station is read as
  // DefaultStation.
  ExpectTransactions({
      {"DefaultStation=25\n", "DefaultStation=25\n"},
      {"", "DefaultStation=0\n"},
      {"Station=30\n", "DefaultStation=30\n"},
  });
  ExpectSerialDefaults({2, 4800, 7, 1, 'E'});
  EXPECT_EQ(driver->IsFunctionSupported(1), 1);
  EXPECT_EQ(driver->IsFunctionSupported(2), 0);
  EXPECT_EQ(driver->MaxLenAddress(), 20);
}

TEST(UnidriveSheet, DriveAddressPage) {
  // Entering 10 brings up the message, then 42 is accepted and stored.
  drvtest::RunSheetCase({"unidrive_drv", "", "Driver configuration", {"Settings", "About"}, 1011, {{191, "11"}},
                         {}, {}, {{191, "10"}}, "Please enter an integer between 11 and 99.", {{191, "42"}},
                         "DefaultStation=42\n"});
}

}  // namespace
