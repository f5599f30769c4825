// prosec_t_drv: T-series word devices in decimal, bit devices in
// hexadecimal, stations 1 to 31, the default station.

#include <gtest/gtest.h>

#include "common/DriverCases.h"
#include "common/DriverTestSupport.h"
#include "common/SheetCases.h"

namespace {

// Opens prosec_t_drv for a test, so each body starts from default station 1 and the model chosen
// at opening. The tests check address reading, datatypes and the single setting through that
// driver.
class ComputerLink : public drvtest::DriverTest {
 protected:
  void SetUp() override { Open("prosec_t_drv"); }
};

TEST_F(ComputerLink, ReadsAndWritesAddresses) {
  ExpectReads({
      {"", ""},
      {"D0", "D0"},
      {"D65535", "D65535"},
      {"XW0", "XW0"},
      {"T.5", "T.5"},
      {"C.12", "C.12"},
      {"X1F", "X1F"},
      {"xf", "XF"},
      {"31:RW3", "31:RW3"},
      {"xw12", "XW12"},
      {"IW12", "XW12"},
      {"O1F", "Y1F"},
      {"5:D100L", "5:D100L"},
      {"X0010", "X10"},
      {"X1G", "X1"},  // what follows the number is not checked
      {"D5PRE", "D5PRE"},
      {"D5ALARM", "D5AR"},  // "ALARM" is no suffix of this driver
      {"D5I3", "D5I3"},
      {"D5BI", "D5BI"},  // the "I" of "BI" is no index register
      {"D65536", nullptr},
      {"X10000", nullptr},
      {"32:D1", nullptr},
      {"0:D1", nullptr},
      {":D1", nullptr},
      {"D", nullptr},
      {"Q5", nullptr},
      {"DX", nullptr},
      {"D1234567890123456789012345678901", nullptr},
  });
  EXPECT_EQ(ValidationError("   "), -6);
  EXPECT_EQ(driver->GetLastErrorText(), "Invalid address or station");
  // Aliases compare equal, since both sides are read first. A written station still counts: "1:D5"
  // sorts before "D5" although the default station is 1.
  ExpectOrders({{"IW7", "XW7", 0}, {"X5", "D5", -1}, {"1:D5", "D5", -1}, {"Q5", "D5", drvtest::kUnreadable}});
  // The carry follows the base of the device: hexadecimal 1F + 1 is 20.
  ExpectAdds({{"X1F", 1, "X20"}, {"3:D10I2L", -2, "3:D8I2L"}});
  ExpectDifferences({{"X20", "X1F", 1}, {"D10", "XW3", 7}});
  // Being a bit device does not make the number hexadecimal: T.5 is a bit, yet has base 10. Text
  // that can't be read also answers 10.
  EXPECT_EQ(driver->AddressBase("X1F"), 16);
  EXPECT_EQ(driver->AddressBase("D5"), 10);
  EXPECT_EQ(driver->AddressBase("T.5"), 10);
  EXPECT_EQ(driver->AddressBase("Q5"), 10);
  ExpectKinds({{"X1", 1, 0}, {"T.5", 1, 0}, {"T5", 0, 1}, {"D1", 0, 1}});
}

TEST_F(ComputerLink, DatatypesAndModel) {
  // A bit address takes no datatype from its suffix: the "L" of X1FL is dropped and the flag stays
  // 1.
  ExpectSplits({{"5:D100L", "5:D100", 16, 0}, {"X1FL", "X1F", 1, 0}, {"D1I2RD", "D1", 0x4000, 2}});
  ExpectBuilds({{"D1", 0x4000, 1, "D1I1RD"}, {"D1", 4, 0, nullptr}, {"D1", 0x8000, 0, nullptr}});
  ExpectSplitBuildRoundTrips({"5:D100L", "XW3SH"});
  // The older datatype names: no BCD System.
  ExpectDatatypeStrings({{0x8000, "", "", 0}});
  ASSERT_EQ(driver->SelectPLCModel("Computer link", "T-series"), 1);
  EXPECT_EQ(Validate("D1"), 1);
}

TEST_F(ComputerLink, DefaultStationAndIdentity) {
  EXPECT_EQ(Transaction(), "DefaultStation=1\n");
  ExpectConfigurationStrings({{"DefaultStation", "1"}});
  // The empty string brings back station 1, not 0.
  ExpectTransactions({{"DefaultStation=7\n", "DefaultStation=7\n"}, {"", "DefaultStation=1\n"}});
  ExpectSerialDefaults({2, 9600, 8, 1, 'O'});
  for (int16_t f : {1, 3, 4}) EXPECT_EQ(driver->IsFunctionSupported(f), 1) << f;
  EXPECT_EQ(driver->IsFunctionSupported(2), 0);
  drvtest::RawLibrary lib(drvtest::LibraryPath("prosec_t_drv"));
  // The common suite skips its itoa test when the symbol is absent, so the absence is pinned down
  // here.
  EXPECT_EQ(lib.Symbol("itoa"), nullptr) << "the oldest form exports no itoa";
}

TEST(ComputerLinkSheet, DefaultStationPage) {
  // The empty message means that no refusal is expected: 45 goes into the transaction as typed.
  // The limits 1 to 31 show in the arrow keys below, which wrap from 31 to 1.
  drvtest::RunSheetCase({"prosec_t_drv", "", "Driver Configuration", {"Settings", "About"}, 1004, {{1004, "1"}}, {},
                         {}, {{1004, "45"}}, "", {}, "DefaultStation=45\n"});
  EXPECT_EQ(drvtest::EditAfterArrowKey("prosec_t_drv", 1004, "31", true), "1");
}

}  // namespace
