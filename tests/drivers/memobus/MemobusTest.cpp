// memobus_drv: the eight registers, datatypes fitted to the register size,
// bit arithmetic across registers, the datatype limits, the settings.

#include <gtest/gtest.h>

#include "common/DriverCases.h"
#include "common/SheetCases.h"

namespace {

// A fresh fixture and library for each test keep the settings written by one test out of the
// others.
class Memobus : public drvtest::DriverTest {
 protected:
  void SetUp() override { Open("memobus_drv"); }
};

TEST_F(Memobus, ReadsAndWritesRegisters) {
  ExpectReads({
      {"", ""},
      {"\n", ""},
      {"MB32767F", "MB32767F"},
      {"MB32768F", nullptr},
      {"MB999999F", nullptr},
      {"MB5", "MB000005"},  // one digit: register 0, that bit
      {"MB", nullptr},
      {"mw10", "MW00010"},
      {"MW32767", "MW32767"},
      {"MW32768", nullptr},
      {"ML32766", "ML32766"},
      {"ML32767", nullptr},
      {"MF10", "MF00010RF"},  // a real register without suffix is Float with exponent
      {"MWA", nullptr},
      {"IW0FFF", "IW0FFF"},
      {"IW1000", nullptr},
      {"IL0FFF", "IL0FFF"},  // beyond the page's 0FFE, still valid
      {"IWG1", nullptr},
      {"IBFFFF", "IB0FFFF"},
      {"MW10L", "MW00010"},  // a 16-bit register drops a 32-bit suffix
      {"ML10+", "ML00010"},  // a long register is Signed 32-bit, written without "L"
      {"ML10RB", "ML00010RB"},
      {"MW10PRE", nullptr},
      {"MW10LP", nullptr},
      {"MW10I3+", "MW00010I3+"},
      {"MW10BI", "MW00010"},
      {"1F:MW10", "1F:MW00010"},
      {"1:MW10", "01:MW00010"},
      {"FF:MW1", nullptr},
      {"G:MW1", nullptr},
      {"123:MW1", nullptr},
      {"QW1", nullptr},
      {"MW0000000000000001", "MW00001"},
      {"MW00000000000000001", "MW00001"},
      {"MW000000000000000001", nullptr},  // longer than the reader's 19 characters
  });
  // The empty text counts as a word device here, and an address that does not read as neither
  // kind.
  ExpectKinds({{"MB1", 1, 0}, {"IB1", 1, 0}, {"MW1", 0, 1}, {"IF1", 0, 1}, {"", 0, 1}, {"QW1", 0, 0}});
}

TEST_F(Memobus, SplitsBuildsAndDatatypes) {
  // Without a suffix the register decides the datatype: MW gives 2, ML gives 16 and MF gives 256.
  ExpectSplits({
      {"MB00001F+", "MB00001F+", 1, 0},  // bit registers keep their suffix in the base
      {"ML10I3", "ML00010", 16, 3},
      {"MF10", "MF00010", 256, 0},
      {"MW10", "MW00010", 2, 0},
      {"MW10+", "MW00010", 8, 0},
      {"ML10LH", "ML00010", 8192, 0},
      {"IW5SH", "IW0005", 4096, 0},
  });
  // Datatypes are fitted to the register instead of refused. ML1 with the 16-bit type 2 and MW1
  // with the 32-bit type 16 are both written without a suffix. Only types without a form here,
  // such as 4, and bases that do not read make the build fail.
  ExpectBuilds({
      {"ML1", 2, 0, "ML00001"},
      {"MW1", 8, 2, "MW00001I2+"},
      {"MW1", 16, 0, "MW00001"},
      {"MF1", 0x4000, 0, "MF00001RD"},
      {"MW1", 4, 0, nullptr},
      {"QW1", 2, 0, nullptr},
  });
  ExpectSplitBuildRoundTrips({"ML10I3", "MF10", "IW5SH", "02:MB00012"});
  // The answer does not depend on the register size. MW1 reports 16 as supported although building
  // it above drops the suffix.
  for (int32_t flag : {1, 2, 8, 16, 64, 128, 256, 1024, 2048, 4096, 8192, 0x4000})
    ExpectDatatypes({{"MW1", flag, 1}, {"MB1", flag, 1}});
  ExpectDatatypes({{"MW1", 4, 0}, {"MW1", 32, 0}, {"MW1", 0x8000, 0}});
  // 5 is 4 + 1 and gets the same limits as 2. The signed 32-bit range starts at -2147483647, one
  // above the lowest value of the type, while the 16-bit range uses its full width.
  ExpectDatatypeInfos({
      {1, 1, 1, 0, 0, 0, 0, 0, 5, 0},
      {2, 1, 3, 1, -32768, 32767, -32768, 32767, 6, 0},
      {5, 1, 3, 1, -32768, 32767, -32768, 32767, 6, 0},
      {16, 1, 4, 1, -2147483647, 2147483647, -2147483647, 2147483647, 11, 0},
      {64, 1, 4, 0, 0, 4294967295.0, 0, 4294967295.0, 11, 0},
      {128, 1, 5, 1, 0, 9999.9999, 0, 9999.9999, 9, 4},
      {256, 1, 5, 1, -3.04e38, 3.04e38, -3.04e38, 3.04e38, 7, 3},
      {1024, 1, 3, 0, 0, 9999, 0, 9999, 4, 0},
      {8192, 1, 4, 0, 0, 4294967295.0, 0, 4294967295.0, 8, 0},
      {0x4000, 1, 5, 1, -3.04e38, 3.04e38, -3.04e38, 3.04e38, 9, 2},
      {0x8000, 0},
      {512, 0},
  });
  // 0x8000 still has a suffix and a name although it is refused as a datatype above. The last
  // column is the bit position of the flag: 0x8000 is 2^15 and 256 is 2^8.
  ExpectDatatypeStrings({{0x8000, "SB", "BCD System", 15}, {256, "RF", "Float with exponent", 8}});
}

// A bit address counts as register * 16 + bit. MB000020 is 32; adding 33 gives 65 = 4 * 16 + 1,
// written MB000041, and taking 17 away gives 15, written MB00000F.
TEST_F(Memobus, BitsMoveAcrossRegisters) {
  ExpectAdds({
      {"MB00001F", 1, "MB000020"},
      {"MB000020", -1, "MB00001F"},
      {"MB000020", 33, "MB000041"},
      {"MB000020", -17, "MB00000F"},
      {"MW10", -5, "MW00005"},
      {"IB0001F", 1, "IB00020"},
  });
  // 2 * 16 + 3 = 35 less 1 * 16 + 1 = 17 gives 18. Word registers are counted in registers, so
  // MW10 less MW4 is 6.
  ExpectDifferences({
      {"MB000023", "MB000011", 18},
      {"MW10", "MW4", 6},
      {"MB000020", "MW1", 16 + 0 + 1},  // a missing bit counts as -1
  });
  ExpectOrders({
      {"MB000010", "MW00001", -1},
      {"01:MW1", "MW1", -1},
      {"MW1", "mw1", 0},
      {"MB000012", "MB000011", 1},
      {"QW1", "MW1", drvtest::kUnreadable},
  });
}

TEST_F(Memobus, Settings) {
  EXPECT_EQ(Transaction(), "Prot=0\nFormat=0\nStn=1\nBlockSize=32\n");
  // The two ways to reach the settings use different names and order: Stn in the transaction text
  // is DefaultStation here, and Prot is not among these strings.
  ExpectConfigurationStrings({{"DefaultStation", "1"}, {"BlockSize", "32"}, {"Format", "0"}});
  ExpectTransactions({
      {"Format=1\nStn=7\nBlockSize=64\n", "Prot=0\nFormat=1\nStn=7\nBlockSize=64\n"},
      {"", "Prot=0\nFormat=0\nStn=2\nBlockSize=32\n"},  // an absent station reads as 2
  });
  // Single strings change only the settings they name. The station stays 2 from the empty
  // transaction text read just before, so the order of these calls matters.
  SetConfigurationStrings({{"Format", "1"}, {"BlockSize", "8"}});
  EXPECT_EQ(Transaction(), "Prot=0\nFormat=1\nStn=2\nBlockSize=8\n");
  ExpectSerialDefaults({1, 9600, 8, 1, 'E'});
  EXPECT_EQ(driver->MaxLenAddress(), 10);
}

// The page starts with 1011 checked, and choosing 1012 is what turns the stored Format from 0 to
// 1. The text x in control 192 is no number and brings the message. Control 191 ends up in Stn.
TEST(MemobusSheet, PagesAndStore) {
  drvtest::RunSheetCase({"memobus_drv", "", "Driver configuration",
                         {"Settings", "Addressing", "Data format", "About"}, 1004,
                         {{191, "1"}, {192, "32"}, {1011, "checked"}}, {1012}, {},
                         {{191, "5"}, {192, "x"}}, "Please enter a positive integer.", {{192, "0"}},
                         "Prot=0\nFormat=1\nStn=5\nBlockSize=0\n"});
}

}  // namespace
