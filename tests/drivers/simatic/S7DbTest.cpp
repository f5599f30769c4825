// s7_mpi_drv and s7_dp_drv: S7 inputs, outputs, flags and data blocks; over
// MPI timers and counters, over Profibus DP data blocks with or without
// their number.

#include <gtest/gtest.h>

#include <cstring>

#include "common/DriverCases.h"
#include "common/SheetCases.h"

namespace {

class S7Mpi : public drvtest::DriverTest {
 protected:
  void SetUp() override { Open("s7_mpi_drv"); }
  void English() { ASSERT_EQ(driver->SelectPLCModel("SIS7MPI", "S7_SIMATIC_ENG"), 1); }
};

TEST_F(S7Mpi, Addresses) {
  English();
  // Bits are limited by their count: M8191.7 is bit 8191 * 8 + 7 = 65535, the last that fits 16
  // bits, and M8192.0 would be 65536.
  ExpectReads({
      {"", ""},
      {"i0.1", "I0.1"},
      {"E0.1", "I0.1"},
      {"M0.7", "M0.7"},
      {"MW0", "MW0"},
      {"MD0", "MD0"},
      {"M8191.7", "M8191.7"},
      {"MW65534", "MW65534"},
      {"DB10.DBX4.5", "DB10.DBX4.5"},
      {"DB10.DBW4.5", "DB10.DBX4.5"},  // any letter stands for the X
      {"DB10.DBW4", "DB10.DBW4"},
      {"DB10.DBD4", "DB10.DBD4"},
      {"DB10.DBW4L+", "DB10.DBW4+"},
      {"DB65535.DBW0", "DB65535.DBW0"},
      {"T255", "T255"},
      {"C255", "C255"},
      {"MW4I2", "MW4I2"},
      {"MD4LB", "MD4LB"},
      {"M5", nullptr},
      {"MB5", nullptr},
      {"M8192.0", nullptr},
      {"DB10.DBX4.8", nullptr},
      {"DBX8192.0", nullptr},
      {"DBW4", nullptr},
      {"Z5", nullptr},
      {"   ", nullptr},
      {"MW70000", nullptr},  // beyond 16 bits
  });
  // The second byte of this word would be 65536. The number itself still fits 16 bits, so it is a
  // range error with a code, whereas MW70000 can't be read at all.
  EXPECT_EQ(ValidationError("MW65535"), -6);
  EXPECT_EQ(driver->GetLastErrorText(), "Invalid address");
  EXPECT_EQ(ValidationError("T256"), -6);
  EXPECT_EQ(ValidationError("M5"), -13) << "a syntax error sets no error code";
  // The caller's text comes back upper-cased.
  char text[] = "i0.1";
  ASSERT_EQ(driver->GetEntryPoints().ValidateIO(driver->GetDriverHandle(), text), 1);
  EXPECT_STREQ(text, "I0.1");
  // Under the German model the English letters are still read, but come back as E and A. Counters
  // keep their C.
  ASSERT_EQ(driver->SelectPLCModel("SIS7MPI", "S7_SIMATIC_GER"), 1);
  ExpectReads({{"I0.1", "E0.1"}, {"A0.1", "A0.1"}, {"Q0.1", "A0.1"}, {"C5", "C5"}});
}

TEST_F(S7Mpi, ArithmeticAndDatatypes) {
  English();
  ExpectBuilds({{"MW4", 16, 0, "MD4"}, {"MW4", 4, 0, nullptr}, {"T5", 8, 1, "T5I1+"}});
  ExpectSplits({{"DB10.DBD4", "DB10.DBD4", 16, 0}, {"MW4I2SB", "MW4", 1024, 2}, {"M0.1", "M0.1", 1, 0}});
  // Double words are counted in words too, so MD8 - MD4 is 2 and not 1. Timers go in steps of two:
  // T7 - T5 is 1, and T5 + 1 is T7.
  ExpectDifferences({{"M1.0", "M0.0", 8}, {"MW8", "MW4", 2}, {"MD8", "MD4", 2}, {"T7", "T5", 1}});
  ExpectAdds({{"MW4", 1, "MW6"}, {"MD4", 1, "MD6"}, {"T5", 1, "T7"}, {"M0.7", 1, "M1.0"}, {"DB2.DBW4", 2, "DB2.DBW8"}});
  // The block number weighs more than the offset, so DB1.DBW8 comes before DB2.DBW0.
  ExpectOrders({{"M0.0", "MW0", -1}, {"I0.0", "Q0.0", -1}, {"IW0", "QW0", -1}, {"DB1.DBW8", "DB2.DBW0", -1},
                {"M5", "MW0", drvtest::kUnreadable}});
  ExpectKinds({{"M0.0", 1, 0}, {"MW0", 0, 1}, {"T5", 0, 1}});
  ExpectSplitBuildRoundTrips({"DB10.DBD4", "MW4I2SB"});
}

TEST_F(S7Mpi, MpiAddresses) {
  EXPECT_EQ(Transaction(), "PnlMPI=3\nPLCMPI=2\nMAXMPI=15\n");
  ExpectConfigurationStrings({{"PnlMPI", "3"}, {"PLCMPI", "2"}, {"MAXMPI", "15"}});
  // A key left out of the transaction becomes 0 and does not fall back to its default of 15.
  ExpectTransactions({{"PnlMPI=4\nPLCMPI=5\n", "PnlMPI=4\nPLCMPI=5\nMAXMPI=0\n"}});
  ExpectSerialDefaults({1, 38400, 8, 1, 'O'});
  EXPECT_EQ(driver->MaxLenAddress(), 18);
  for (int16_t f : {1, 3, 4}) EXPECT_EQ(driver->IsFunctionSupported(f), 1) << f;
}

TEST(S7MpiSheet, AddressPage) {
  const std::vector<std::string> tabs = {"S7 MPI", "About"};
  // 1011 is the highest address, 1004 the panel and 1008 the PLC. The limit of 32 applies to the
  // highest address; 33 keeps the page open until it is corrected.
  drvtest::RunSheetCase({"s7_mpi_drv", "", "Driver configuration", tabs, 1004, {{1011, "15"}, {1004, "3"}, {1008, "2"}},
                         {}, {}, {{1011, "33"}, {1004, "20"}}, "Please enter an integer between 1 and 32.",
                         {{1011, "32"}}, "PnlMPI=20\nPLCMPI=2\nMAXMPI=32\n"});
  // Without MAXMPI the field starts at 0, which is refused even though nothing was edited. The
  // stored 4 and 5 are kept although the new highest address is 2.
  drvtest::RunSheetCase({"s7_mpi_drv", "PnlMPI=4\nPLCMPI=5\n", "Driver configuration", tabs, 1004, {{1011, "0"}}, {},
                         {}, {}, "Please enter an integer between 1 and 32.", {{1011, "2"}},
                         "PnlMPI=4\nPLCMPI=5\nMAXMPI=2\n"});
}

// Opens s7_dp_drv, where the MultiDB setting decides which of two data block notations is valid.
class S7Dp : public drvtest::DriverTest {
 protected:
  void SetUp() override { Open("s7_dp_drv"); }
};

TEST_F(S7Dp, SingleAndMultiDbAccess) {
  EXPECT_EQ(Transaction(), "MultiDB=0\n");
  // With MultiDB=0 data addresses must leave out the block number. The other areas do not depend
  // on the setting.
  ExpectReads({{"DBX4.5", "DBX4.5"}, {"DBW4", "DBW4"}, {"DBD4", "DBD4"}, {"dbw4l", "DBW4"}, {"DBD4L", "DBD4"},
               {"DB10.DBX4.5", nullptr}, {"DB10.DBW4", nullptr}, {"DBX8192.0", nullptr}, {"T5", nullptr},
               {"C5", nullptr}, {"E0.1", "E0.1"}});
  ExpectTransactions({{"MultiDB=1\n", "MultiDB=1\n"}});
  // Relies on the transaction just above having left MultiDB=1 in the driver. The two notations
  // exclude each other, so the short forms are now refused.
  ExpectReads({{"DB10.DBX4.5", "DB10.DBX4.5"}, {"DB10.DBW4", "DB10.DBW4"}, {"DB10.DBD4", "DB10.DBD4"},
               {"DBW4", nullptr}, {"DBX4.5", nullptr}});
  ASSERT_EQ(driver->GetEntryPoints().SetDefaultConfiguration(driver->GetDriverHandle()), 1);
  EXPECT_EQ(Transaction(), "MultiDB=1\n") << "multi DB access survives the defaults";
  // 5 is stored and returned as given, but only the value 1 is seen to outlive
  // SetDefaultConfiguration; 5 falls back to 0.
  ExpectTransactions({{"MultiDB=5\n", "MultiDB=5\n"}});
  ASSERT_EQ(driver->GetEntryPoints().SetDefaultConfiguration(driver->GetDriverHandle()), 1);
  EXPECT_EQ(Transaction(), "MultiDB=0\n");
  ExpectConfigurationStrings({{"MultiDB", "0"}});
}

TEST_F(S7Dp, ProfibusPortAndResources) {
  EXPECT_EQ(driver->IsFunctionValidOnPort(5, 9), 1);
  EXPECT_EQ(driver->IsFunctionValidOnPort(5, 1), 0);
  EXPECT_EQ(driver->IsFunctionValidOnPort(2, 9), 0);
  // The lists differ only in port 9, so the two answers show that this library can't run without
  // it.
  const int16_t withProfibus[] = {1, 9}, without[] = {1, 2};
  EXPECT_EQ(driver->CanRunWithResources(2, withProfibus), 1);
  EXPECT_EQ(driver->CanRunWithResources(2, without), 0);
  ExpectSerialDefaults({9, 38400, 8, 1, 'O'});
  EXPECT_EQ(driver->IsFunctionSupported(3), 1);
  EXPECT_EQ(driver->IsFunctionSupported(4), 0);
  EXPECT_EQ(driver->MaxLenAddress(), 16);
}

TEST(S7DpSheet, DataFormatPage) {
  // The two buttons exclude each other: clicking 1012 clears 1011, and the page then delivers
  // MultiDB=1.
  drvtest::RunSheetCase({"s7_dp_drv", "", "Driver configuration", {"Data format", "About"}, 1004,
                         {{1011, "checked"}, {1012, "unchecked"}}, {1012}, {{1011, "unchecked"}}, {}, "", {},
                         "MultiDB=1\n"});
}

}  // namespace
