// vst2_servo_drv: one device character and a number 0 to 600, the default
// datatypes of P and S, the datatype table with the byte datatype, the
// default station.

#include <gtest/gtest.h>

#include "common/DriverCases.h"
#include "common/SheetCases.h"

namespace {

// Checks the driver by tables of inputs and exact answers, from reading an address through
// datatypes and arithmetic to settings. The fixture opens the driver before each of its tests. The
// sheet test runs apart from it, since its case carries the driver name and the starting settings.
class Vst2Servo : public drvtest::DriverTest {
 protected:
  void SetUp() override { Open("vst2_servo_drv"); }
};

TEST_F(Vst2Servo, ReadsAndWritesAddresses) {
  // Number and suffix are judged apart: P601 fails on its number and P10LP on its suffix, while
  // P10I9 is read with the I9 dropped. An empty station, as in ":P1", becomes 00.
  ExpectReads({
      {"", ""},
      {"\n", ""},
      {"P1", "P0001"},
      {"p1", "P0001"},
      {"5:P10", "05:P0010"},
      {":P1", "00:P0001"},
      {"300:P1", "44:P0001"},  // the station keeps its low 8 bits
      {"P600", "P0600"},
      {"P601", nullptr},
      {"P-1", nullptr},
      {"P", nullptr},
      {"P 5", "P0005"},
      {"P+5", "P0005+"},  // the sign is read as the suffix "+" too
      {"X0001", "X0001"},
      {"10", "10000"},  // device '1', number 0
      {"M5", "M0005"},
      {"P10L", "P0010L"},
      {"P10PRE", nullptr},
      {"P10LP", nullptr},
      {"P10I3L", "P0010I3L"},
      {"P10I9", "P0010"},
      {"I10", "I0010"},  // the device I is no index register
      {"  P7", "P0007"},
      {(std::string(19, '1') + ":P1").c_str(), "199:P0001"},
      {(std::string(20, '1') + ":P1").c_str(), nullptr},
  });
  ExpectKinds({{"M5", 1, 0}, {"P1", 0, 1}, {"", 0, 1}, {"P601", 0, 0}});
}

TEST_F(Vst2Servo, SplitsBuildsAndDatatypes) {
  ExpectSplits({
      {"M5", "M0005", 1, 0},
      {"P10L", "P0010", 16, 0},
      {"5:P10I2LH", "05:P0010", 8192, 2},
      {"P10RD", "P0010", 0x4000, 0},
      {"P601", nullptr, 0, 0},
  });
  // Building refuses the preset types 4 and 32, in line with P10PRE and P10LP failing to read, and
  // also the byte type 0x10000. A station in the input is carried into the result.
  ExpectBuilds({
      {"P1", 16, 2, "P0001I2L"},
      {"5:P1", 8, 0, "05:P0001+"},
      {"P1", 0x10000, 0, nullptr},
      {"P1", 4, 0, nullptr},
      {"P1", 32, 0, nullptr},
  });
  ExpectDatatypes({{"P1", 0x10000, 0}, {"P1", 16, 1}, {"P1", 4, 0}, {"M1", 2, 1}});
  // The default for P follows its number: P23 still gives 4096, but P24 gives 8. The answer is -1
  // for a bit device, an empty address or a number above 600.
  ExpectDefaultDatatypes({
      {"P8", 4096}, {"P0", 4096}, {"P3", 4096}, {"P16", 4096}, {"P23", 4096}, {"P24", 8},
      {"P31", 2},   {"P32", 2},   {"P42", 2},   {"P46", 16},   {"P50", 16},   {"P53", 16},
      {"P54", 8},   {"P4", 8},    {"S3", 0x4000}, {"M1", -1},  {"", -1},      {"P700", -1},
  });
  // A code with two bits set answers as its higher bit: 3 as 2, and 0x10001 as 0x10000. The suffix
  // alone doesn't identify a type, as 1024 and 0x8000 share "SB". The unused code 512 gives empty
  // texts and 0.
  ExpectDatatypeStrings({
      {1, "", "Bit", 1},
      {2, "", "Signed 16-bit", 3},
      {3, "", "Signed 16-bit", 3},
      {4, "PRE", "Preset 16-bit", 5},
      {8, "+", "Unsigned 16-bit", 4},
      {16, "L", "Signed 32-bit", 6},
      {32, "LP", "Preset 32-bit", 8},
      {64, "L+", "Unsigned 32-bit", 7},
      {128, "RB", "BCD Float", 11},
      {256, "RF", "Float with exponent", 9},
      {1024, "SB", "BCD 16-bit", 12},
      {2048, "LB", "BCD 32-bit", 13},
      {4096, "SH", "HEX 16-bit", 14},
      {8192, "LH", "HEX 32-bit", 15},
      {0x4000, "RD", "Float without exp.", 10},
      {0x8000, "SB", "BCD System", 16},
      {0x10000, "B", "Byte 8-bit", 2},
      {0x10001, "B", "Byte 8-bit", 2},
      {512, "", "", 0},
  });
  // Having a name doesn't mean having limits: 0x8000 is named in the table above, yet gives no
  // information here, just like 512.
  ExpectDatatypeInfos({
      {0x10000, 1, 3, 0, 0, 255, 0, 255, 3, 0},
      {16, 1, 4, 1, -2147483648.0, 2147483647.0, -999999, 999999, 7, 0},
      {0x8000, 0},
      {512, 0},
  });
}

TEST_F(Vst2Servo, AddsSubtractsAndCompares) {
  // The 600 limit applies to the address going in, not to the result, which wraps at 16 bits: P0
  // less 1 is P65535, while P601 is refused as input.
  ExpectAdds({{"P0600", 1, "P0601"}, {"5:P10I2L", 5, "05:P0015I2L"}, {"P0", -1, "P65535"}, {"P601", 1, nullptr}});
  EXPECT_EQ(Validate("P0601"), 0) << "a stepped address is not validated";
  // Only the numbers count, so 1:P4 against P10 is 4 - 10 = -6 despite the station. An unreadable
  // side gives 0 with a false result, which tells it from a true difference of 0.
  ExpectDifferences({{"P10", "M4", 6}, {"1:P4", "P10", -6}, {"P10", "P601", 0, false}});
  ExpectOrders({{"1:P5", "P5", -1}, {"P5", "M5", 1}, {"P5", "P5", 0}, {"P4", "P5", -1}, {"P601", "P1", drvtest::kUnreadable}});
}

TEST_F(Vst2Servo, SettingsAndDefaults) {
  EXPECT_EQ(Transaction(), "DefaultStation=0\n");
  ExpectConfigurationStrings({{"DefaultStation", "0"}});
  // 70000 - 65536 = 4464. Text without the key brings back 0, not the 12 set by the row before.
  ExpectTransactions({
      {"DefaultStation=12\n", "DefaultStation=12\n"},
      {"", "DefaultStation=0\n"},
      {"DefaultStation=70000\n", "DefaultStation=4464\n"},  // the field keeps 16 bits
  });
  // Names match by exact case. The lower-case entry comes last, so it would leave 9 if it were
  // accepted.
  SetConfigurationStrings({{"DefaultStation", "7"}, {"defaultstation", "9"}});
  EXPECT_EQ(Transaction(), "DefaultStation=7\n");
  ExpectSerialDefaults({1, 9600, 8, 1, 'E'});
  for (int16_t f : {1, 2, 3}) EXPECT_EQ(driver->IsFunctionSupported(f), 1);
  EXPECT_EQ(driver->IsFunctionSupported(4), 0);
  EXPECT_EQ(driver->MaxLenAddress(), 10);
}

// The page holds the station to 0 to 63, tested on both sides of the upper limit, although the
// settings text takes larger numbers.
TEST(Vst2ServoSheet, StationPage) {
  drvtest::RunSheetCase({"vst2_servo_drv", "DefaultStation=5\n", "Driver configuration", {"Settings", "About"}, 1011,
                         {{191, "5"}}, {}, {}, {{191, "64"}}, "Please enter an integer between 0 and 63.",
                         {{191, "63"}}, "DefaultStation=63\n"});
}

}  // namespace
