// vlc_serial_drv: coils "C" and registers "R" on the MODBUS register
// record, the station and block size.

#include <gtest/gtest.h>

#include "common/DriverCases.h"
#include "common/SheetCases.h"

namespace {

// Feeds tables of address texts and settings to the shared Expect helpers and compares each answer
// with the exact text or number wanted. The fixture opens the driver before each address and
// settings test, so changes made in one don't depend on another. The sheet test stands outside the
// fixture and names the driver in its own case.
class VlcSerial : public drvtest::DriverTest {
 protected:
  void SetUp() override { Open("vlc_serial_drv"); }
};

TEST_F(VlcSerial, CoilsAndRegisters) {
  // A nullptr marks a refused address. The c_str() rows point into temporaries that live only
  // until this call ends, so the table must stay inline. Nineteen ones read as station 199, the
  // number modulo 256.
  ExpectReads({
      {"", ""},
      {"\n", ""},
      {"r12", "R0012"},
      {"C100", "C0100"},
      {"R65535", "R65535"},
      {"R65536", nullptr},
      {"R-1", nullptr},
      {"R 5", "R0005"},
      {"X1", nullptr},
      {"R", nullptr},
      {"RL", nullptr},
      {"5:R1", "05:R0001"},
      {"R10L", "R0010L"},
      {"R10I2LH", "R0010I2LH"},
      {"R10BI", "R0010BI"},
      {"R10PRE", nullptr},
      {"  C7", "C0007"},
      {(std::string(19, '1') + ":R1").c_str(), "199:R0001"},
      {(std::string(20, '1') + ":R1").c_str(), nullptr},
  });
  ExpectKinds({{"C1", 1, 0}, {"R1", 0, 1}, {"", 0, 1}, {"X1", 0, 0}});
  // A coil drops the suffix: C10L splits to type 1, where R10L gives 16.
  ExpectSplits({{"R10L", "R0010", 16, 0}, {"C10L", "C0010", 1, 0}, {"2:R10I3RF", "02:R0010", 256, 3}});
  ExpectBuilds({{"R10", 16, 1, "R0010I1L"}, {"C10", 8, 0, "C0010+"}, {"R10", 4, 0, nullptr}});
  // Stepping wraps at 16 bits, so C0 less 1 is C65535.
  ExpectAdds({{"R10", 5, "R0015"}, {"C0", -1, "C65535"}, {"X1", 1, nullptr}});
  ExpectDifferences({{"R10", "C4", 6}});
  // An address with a station sorts before one without, and letter case makes no difference.
  ExpectOrders({{"C100", "R1", -1}, {"1:R1", "R1", -1}, {"R2", "R1", 1}, {"r1", "R1", 0}});
}

TEST_F(VlcSerial, Settings) {
  EXPECT_EQ(Transaction(), "Stn=2\nBlockSize=32\n");
  ExpectConfigurationStrings({{"DefaultStation", "2"}, {"BlockSize", "32"}});
  ExpectTransactions({
      {"Stn=9\nBlockSize=16\n", "Stn=9\nBlockSize=16\n"},
      {"", "Stn=2\nBlockSize=32\n"},  // the block size keeps 32
      {"AddrForm=1\nStn=3\n", "Stn=3\nBlockSize=32\n"},
  });
  ExpectReads({{"R0", "R0000"}});  // always start 0
  ExpectSerialDefaults({1, 38400, 7, 1, 'N'});
  EXPECT_EQ(driver->IsFunctionSupported(3), 1);
  EXPECT_EQ(driver->IsFunctionSupported(4), 0);
}

// The refused attempt leaves 1000 in field 192. The second edit changes only field 191, so the
// stored block size is 1000.
TEST(VlcSerialSheet, StationAndBlockSize) {
  drvtest::RunSheetCase({"vlc_serial_drv", "", "Driver configuration", {"Settings", "About"}, 1004,
                         {{191, "2"}, {192, "32"}}, {}, {}, {{191, "99"}, {192, "1000"}},
                         "Please enter an integer between 0 and 63.", {{191, "12"}},
                         "Stn=12\nBlockSize=1000\n"});
}

}  // namespace
