// s7_3964r_drv and s5_3964r_drv: one protocol class layout with two area
// tables; addresses are checked for their syntax only.

#include <gtest/gtest.h>

#include "common/DriverCases.h"
#include "common/SheetCases.h"

namespace {

// Has no SetUp, because the tests differ in the library they load: a body must call Open before it
// touches the driver. Both libraries start with German mnemonics, and English() switches the open
// driver to the other model.
class Rk512 : public drvtest::DriverTest {
 protected:
  void English(const char* protocol, const char* model) { ASSERT_EQ(driver->SelectPLCModel(protocol, model), 1); }
};

TEST_F(Rk512, S7Addresses) {
  Open("s7_3964r_drv");
  // With the German model E and A are the input and output letters. Data block words must start on
  // an even byte, so DBW254 is the last one and DBW5 is refused.
  ExpectReads({
      {"", ""},
      {"M5.3", "M5.3"},
      {"M4.3", "M4.3"},
      {"MW65535", "MW65535"},
      {"db10.dbw4", "DB10.DBW4"},
      {"DB10.DBD6", "DB10.DBD6"},
      {"DB10.DBW4.3", "DB10.DBW4.3"},
      {"DB255.DBW254", "DB255.DBW254"},
      {"T7", "T7"},
      {"C5", "C5"},
      {"Z5", nullptr},
      {"E0.1", "E0.1"},
      {"AW4", "AW4"},
      {"M32767.7", "M32767.7"},
      {"M32768.0", nullptr},
      {"DB10.DBW5", nullptr},  // an odd byte
      {"DB256.DBW4", nullptr},
      {"DB10.DBW256", nullptr},
      {"DB10.DBX4.3", nullptr},
      {"DB10.DBW4.8", nullptr},
      {"D5", nullptr},
      {"MB5", nullptr},
  });
  // ValidateIO writes the normalised text back into the caller's buffer, so it needs a writable
  // array and not a literal.
  char text[] = "db10.dbw4";
  ASSERT_EQ(driver->GetEntryPoints().ValidateIO(driver->GetDriverHandle(), text), 1);
  EXPECT_STREQ(text, "DB10.DBW4");
  ExpectOrders({{"DB10.DBW4.5", "DB10.DBW4.3", 1}, {"M4.3", "M4.5", -1}, {"Z5", "C5", drvtest::kUnreadable}});
  // The unit depends on the area: MW counts two bytes to a step, (8 - 4) / 2 = 2, and DBW four, (8
  // - 4) / 4 = 1. The additions below use the same steps.
  ExpectDifferences({{"MW8", "MW4", 2}, {"DB10.DBW8", "DB10.DBW4", 1}});
  ExpectAdds({{"MW4", 1, "MW6"}, {"DB10.DBW4", 1, "DB10.DBW8"}, {"T5", 1, "T7"}});
  ExpectSplits({{"DB10.DBW4.3", "DB10.DBW4.3", 1, 0}, {"T5L", "T5", 16, 0}, {"MD4I2", "MD4", 16, 2}});
  // A plain 32-bit type is expressed by the mnemonic and not by a suffix, so flag 16 turns MW4
  // into MD4.
  ExpectBuilds({{"MW4", 16, 0, "MD4"}, {"MW4", 4, 0, nullptr}});
  ExpectKinds({{"M5.3", 1, 0}, {"MW4", 0, 1}, {"T5", 0, 1}, {"DB1.DBW2.3", 1, 0}});
  // The error is marked first, so that the check after the two failing calls can tell that neither
  // of them set a code.
  MarkLastError();
  ExpectDefaultDatatypes({{"MW4", -1}, {"Z5", -1}});
  EXPECT_EQ(LastError(), -13) << "no error code";
  English("S7_3964R/RK512", "S7_3964R/RK512_ENG");
  ExpectReads({{"QW4", "QW4"}, {"AW4", "QW4"}, {"I0.1", "I0.1"}, {"Z5", nullptr}, {"C5", "C5"}});
}

TEST_F(Rk512, S5Addresses) {
  Open("s5_3964r_drv");
  // Unlike the S7 form, DW numbers whole words, so odd numbers such as DW5 are valid and DW6 - DW4
  // is 2.
  ExpectReads({{"M5.3", "M5.3"}, {"F5.3", "M5.3"}, {"DB10.DW5", "DB10.DW5"}, {"DB10.DD4", "DB10.DD4"},
               {"DB10.DW4.3", "DB10.DW4.3"}, {"C5", "C5"}, {"Z5", nullptr}, {"T5", "T5"}, {"DB10.DBW4", nullptr}});
  ExpectDifferences({{"MW8", "MW4", 2}, {"DB10.DW6", "DB10.DW4", 2}, {"M5.3", "M5.1", 2}});
  English("S5_3964R/RK512", "S5_3964R/RK512_ENG");
  // After the switch the flags are written with F instead of M, and the German A comes back as Q.
  ExpectReads({{"F255.7", "F255.7"}, {"F256.0", nullptr}, {"M5.3", "F5.3"}, {"QW4", "QW4"}, {"A0.1", "Q0.1"}});
  ExpectAdds({{"FW4", 1, "FW6"}, {"DB10.DW4", 1, "DB10.DW5"}, {"F4.3", 1, "F4.4"}, {"F4.7", 1, "F4.8"}});
}

TEST_F(Rk512, NoConfiguration) {
  for (const char* lib : {"s7_3964r_drv", "s5_3964r_drv"}) {
    SCOPED_TRACE(lib);
    Open(lib);
    EXPECT_EQ(Transaction(), "");
    EXPECT_EQ(driver->GetNoOfConfigurationStrings(), 0);
    // Both strings start filled, so the empty result proves that the call wrote them. These
    // libraries answer index 0 with success and an empty pair even though they count no settings.
    std::string key = "x", value = "y";
    EXPECT_EQ(driver->GetConfigurationString(0, key, value), 1);
    EXPECT_EQ(key + value, "");
    // Text with an unknown key is accepted, although there is nothing to store.
    EXPECT_EQ(driver->SetConfigurationTransactionString("Anything=1\n"), 1);
    ExpectSerialDefaults({1, 9600, 8, 1, 'E'});
    EXPECT_EQ(driver->MaxLenAddress(), 20);
    drvtest::RunSheetCase({lib, "", "Driver configuration", {"About"}, 1011, {}, {}, {}, {}, "", {}, ""});
  }
}

}  // namespace
