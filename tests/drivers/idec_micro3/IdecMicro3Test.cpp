// idec_micro3_drv: twelve device prefixes, the IDEC word-and-bit numbers,
// stations 0 to 31 in the address and in the range check, the default
// station and its page.

#include <gtest/gtest.h>

#include "common/DriverCases.h"
#include "common/SheetCases.h"

namespace {

// The library is opened again for each test, so the settings tests start from the default station.
class IdecMicro3 : public drvtest::DriverTest {
 protected:
  void SetUp() override { Open("idec_micro3_drv"); }
};

// The pairs mark the edges of the ranges. For I, Q and M the last digit is a bit from 0 to 7, so
// the numbers after I37 and M317 are I40 and M320. D and R count in decimal, ending at D499 and
// R63. Station 0 is valid here, but a colon without a number is refused.
TEST_F(IdecMicro3, ReadsAndChecksAddresses) {
  ExpectReads({
      {"", ""},
      {"0:D10", "0:D10"},
      {"31:D10", "31:D10"},
      {"32:D10", nullptr},
      {":D10", nullptr},
      {"D10", "D10"},
      {"D499", "D499"},
      {"D500", nullptr},
      {"I37", "I37"},
      {"I40", nullptr},
      {"Q37", "Q37"},
      {"M317", "M317"},
      {"M320", nullptr},
      {"R63", "R63"},
      {"R64", nullptr},
      {"TP31", "TP31"},
      {"T31", "T31"},
      {"CP31", "CP31"},
      {"C32", nullptr},
      {"HSC2", "HSC2"},
      {"HSCP2", "HSCP2"},
      {"HSC3", "HSC3"},
      {"HSC4", nullptr},
      {"W0", nullptr},
      {"hsc1L", "HSC1L"},
      {"5:D10I2RF", "5:D10I2RF"},
  });
  // I40 reads but lies outside its range, which sets an error code. I8 below fails earlier, while
  // being read.
  EXPECT_EQ(ValidationError("I40"), -6);
  EXPECT_EQ(drvtest::LastErrorText(driver->GetEntryPoints()), "Invalid address or station");
  EXPECT_EQ(ValidationError("W0"), -6) << "W reads, but has no range";
  EXPECT_EQ(ValidationError("I8"), -13) << "a text that does not read sets no error";
  // Device letters are compared by character code: U is 85 and u is 117, so HSCP2 comes before
  // HSC2. For the same reason TP5 comes before T5.
  ExpectOrders({
      {"HSCP2", "HSC2", -1},  // internal letters U and u
      {"TP5", "T5", -1},      // T and t
      {"1:D5", "2:D5", -1},   // stations are compared last
      {"1:D5", "D5", -1},     // no station sorts after every station
      {"D5", "D4", 1},
  });
  ExpectKinds({{"I37", 1, 0}, {"R5", 1, 0}, {"D10", 0, 1}, {"HSC2", 0, 1}, {"W0", 0, 0}});
  ExpectSplits({{"3:D10I3L", "3:D10", 16, 3}, {"M17", "M17", 1, 0}});
  ExpectBuilds({{"3:D10", 128, 1, "3:D10I1RB"}});
}

TEST_F(IdecMicro3, DefaultStation) {
  EXPECT_EQ(Transaction(), "DefaultStation=0\n");
  ExpectConfigurationStrings({{"DefaultStation", "0"}});
  // An empty text restores station 0. A semicolon ends a value as well as a line break does.
  ExpectTransactions({{"", "DefaultStation=0\n"}, {"DefaultStation=12;", "DefaultStation=12\n"}});
  // Keys are case-sensitive: the second pair is ignored and the station stays 7.
  SetConfigurationStrings({{"DefaultStation", "7"}, {"defaultstation", "8"}});
  EXPECT_EQ(Transaction(), "DefaultStation=7\n");
  ExpectSerialDefaults({1, 9600, 7, 1, 'E'});
  for (int16_t f : {1, 3, 4}) EXPECT_EQ(driver->IsFunctionSupported(f), 1) << f;
  EXPECT_EQ(driver->IsFunctionSupported(2), 0);
}

// The typed 50 is stored without a message, although addresses accept stations only up to 31. The
// limit of the page sits in the up-down control alone, which goes from 30 to 31 and from 31 back
// to 0.
TEST(IdecMicro3Sheet, StationPageWithoutRangeCheck) {
  drvtest::RunSheetCase({"idec_micro3_drv", "", "Driver Configuration", {"Settings", "About"}, 1004,
                         {{1004, "0"}, {1006, "&Default Station:"}}, {}, {}, {{1004, "50"}}, "", {},
                         "DefaultStation=50\n"});
  EXPECT_EQ(drvtest::EditAfterArrowKey("idec_micro3_drv", 1004, "30", true), "31");
  EXPECT_EQ(drvtest::EditAfterArrowKey("idec_micro3_drv", 1004, "31", true), "0")
      << "the up-down control ends at 31 (and wraps, as on every page of this layout)";
}

}  // namespace
