// demo_drv: the bits M0 to M100 and words D0 to D100 of the terminal's demo
// driver, and the 25 values of its simulated channels.

#include <gtest/gtest.h>

#include "common/DriverCases.h"
#include "common/SheetCases.h"

namespace {

// The transaction string of a new driver object.
std::string InitialTransaction() {
  // Twenty lines, four for each of five channels, come before the five "_d" lines. An index below
  // 20 is therefore channel * 4 + field: 14 is 3 * 4 + 2, "3_Ma", and 22 is 20 + 2, "2_d".
  std::string text;
  for (int channel = 0; channel < 5; ++channel)
    for (const char* field : {"_F=1000\n", "_Mi=0\n", "_Ma=100\n", "_Ty=0\n"}) text += std::to_string(channel) + field;
  for (int channel = 0; channel < 5; ++channel) text += std::to_string(channel) + "_d=1000\n";
  return text;
}

class Demo : public drvtest::DriverTest {
 protected:
  void SetUp() override { Open("demo_drv"); }
};

TEST_F(Demo, ReadsBitsAndWords) {
  // The right side is the address as written back, and null means refused. An index that is
  // missing or out of range is dropped, so "D5I9" becomes "D5", while "D5I3" keeps its index.
  ExpectReads({
      {"", ""},
      {"M0", "M0"},
      {"M100", "M100"},
      {"D0", "D0"},
      {"D100", "D100"},
      {"m5", "M5"},
      {"  D7", "D7"},
      {"D5L", "D5L"},
      {"D5I3", "D5I3"},
      {"D5I", "D5"},
      {"D5I9", "D5"},
      {"M5BI", "M5BI"},
      {"M101", nullptr},
      {"D101", nullptr},
      {"MX", nullptr},
      {"M", nullptr},
      {"X5", nullptr},
      {"D", nullptr},
  });
  EXPECT_EQ(ValidationError("D101"), -13) << "no error code";
  // Each row gives the address, its base without suffixes, the datatype flag and the index. "D5RD"
  // falls back to the plain word flag 2, in line with 0x4000 being refused for D5 in Arithmetic.
  ExpectSplits({{"D5L", "D5", 16, 0}, {"D5RD", "D5", 2, 0}, {"M5L", "M5", 1, 0}, {"D5I3SB", "D5", 1024, 3}});
  ExpectKinds({{"M5", 1, 0}, {"D5", 0, 1}, {"", 0, 0}, {"D101", 0, 0}});
  EXPECT_EQ(driver->AddressBase("D5"), 10);
  char text[] = "D101";
  EXPECT_EQ(driver->GetEntryPoints().AddressBase(driver->GetDriverHandle(), text), 0);
}

TEST_F(Demo, Arithmetic) {
  ExpectAdds({
      {"M100", 5, "M105"},  // a bit is written with any number
      {"D5I2L", 3, "D8I2L"},
      {"D100", 1, ""},  // no word beyond D100: an empty text, and success
      {"D95I1L", 6, ""},
      {"D100", -100, "D0"},
  });
  EXPECT_EQ(Validate("M105"), 0);
  // The suffix does not count in the order, so M5 equals M5L, and D100 comes before M0 despite its
  // higher number.
  ExpectOrders({{"D100", "M0", -1}, {"M5", "M5L", 0}, {"D5", "D7", -1}, {"X1", "D1", drvtest::kUnreadable}});
  // Only the numbers are subtracted: M5 and D2 differ by 3 although one is a bit and the other a
  // word.
  ExpectDifferences({{"M5", "D2", 3}, {"D2", "D5", -3}});
  ExpectBuilds({{"D5", 0x4000, 0, nullptr}, {"D5", 128, 0, nullptr}, {"D5", 16, 1, "D5I1L"}, {"M5", 1, 0, "M5"}});
  ExpectDatatypes({{"D5", 256, 1}, {"D5", 0x4000, 0}, {"D5", 128, 0}, {"M5", 1, 1}});
}

TEST_F(Demo, ChannelValues) {
  const std::string initial = Transaction();
  EXPECT_EQ(initial, InitialTransaction());
  EXPECT_EQ(initial.substr(0, 41), "0_F=1000\n0_Mi=0\n0_Ma=100\n0_Ty=0\n1_F=1000\n");
  EXPECT_EQ(driver->GetNoOfConfigurationStrings(), 25);
  std::string key, value;
  ASSERT_EQ(driver->GetConfigurationString(14, key, value), 1);
  EXPECT_EQ(key + "=" + value, "3_Ma=100");
  ASSERT_EQ(driver->GetConfigurationString(22, key, value), 1);
  EXPECT_EQ(key + "=" + value, "2_d=1000");
  // 25 is one past the last index.
  EXPECT_EQ(driver->GetConfigurationString(25, key, value), 0);
  EXPECT_EQ(LastError(), -5);

  // "7_F" and "_Q" name no value of the five channels; they stand first to show that the known
  // keys after them still take effect.
  SetConfigurationStrings({{"7_F", "1"}, {"_Q", "2"}, {"3_Ma", "250"}, {"1_d", "-5"}});
  ASSERT_EQ(driver->GetConfigurationString(14, key, value), 1);
  EXPECT_EQ(value, "250");
  ASSERT_EQ(driver->GetConfigurationString(21, key, value), 1);
  EXPECT_EQ(value, "-5");
  ASSERT_EQ(driver->GetEntryPoints().SetDefaultConfiguration(driver->GetDriverHandle()), 1);
  ASSERT_EQ(driver->GetConfigurationString(14, key, value), 1);
  EXPECT_EQ(value, "250") << "the defaults are set only when the driver object is created";

  ASSERT_EQ(driver->SetConfigurationTransactionString("2_Mi=7\n"), 1);
  // Every absent key takes its initial value.
  std::string expected = initial;
  // The 6 is the length of "2_Mi=0", so the line end stays. Building on the initial string also
  // checks that 3_Ma is back from 250 to 100 and 1_d from -5 to 1000.
  expected.replace(expected.find("2_Mi=0"), 6, "2_Mi=7");
  EXPECT_EQ(Transaction(), expected);
  ExpectSerialDefaults({2, 9600, 8, 1, 'N'});
  EXPECT_EQ(driver->GetEntryPoints().GetBitmaps(driver->GetDriverHandle(), nullptr, nullptr, nullptr), 1);
}

TEST(DemoSheet, VersionPageOnly) {
  // The empty lists leave only the title, the tab and the version list to check; Cancel and OK
  // must both leave the initial values.
  drvtest::RunSheetCase({"demo_drv", "", "Driver configuration", {"About"}, 1011, {}, {}, {}, {}, "", {},
                         InitialTransaction()});
}

}  // namespace
