// fanuc_snp_drv: "%" memory type and number with an optional station that
// is kept when the reference is rewritten, the SNP ID text.

#include <gtest/gtest.h>

#include "common/DriverCases.h"
#include "common/SheetCases.h"

namespace {

// Each test opens a fresh driver through the fixture and hands tables of input and expected output
// to the shared helpers, where nullptr stands for a refused reference. The tests go from reading
// references, through splitting, building and arithmetic on them, to the station text sent to the
// terminal. The sheet test at the end stands outside the fixture and edits the same text through
// the driver's settings page.
class Snpx : public drvtest::DriverTest {
 protected:
  void SetUp() override { Open("fanuc_snp_drv"); }
};

TEST_F(Snpx, ReadsAndWritesReferences) {
  // Numbers run from 1 to 32767, and a missing "%" is added. A station runs from 0 to 31; a letter
  // in its place reads as 0, but an empty one is refused. The last two rows fix the length limit:
  // 3 characters and 28 blanks make 31 and pass, one more blank is refused.
  ExpectReads({
      {"", ""},
      {"\n", ""},
      {"   ", ""},
      {"R1", "%R1"},
      {"r100", "%R100"},
      {"%R32767", "%R32767"},
      {"%G1", "%G1"},
      {"%R0", nullptr},
      {"%R-5", nullptr},
      {"%R32768", nullptr},
      {"%X1", nullptr},
      {"%R", nullptr},
      {"R", nullptr},
      {"%SA3", "%SA3"},
      {"%S3", "%S3"},
      {"%AI5L", "%AI5L"},
      {"%AQ2", "%AQ2"},
      // A station is read, checked and kept.
      {"31:%R1", "31:%R1"},
      {"3:%I17", "3:%I17"},
      {"0:%R1", "0:%R1"},
      {"A:%R1", "0:%R1"},
      {"32:%R1", nullptr},
      {":%R1", nullptr},
      {"%R1I3L", "%R1I3L"},
      {"%R1I9", "%R1"},
      {"%R1PRE", "%R1PRE"},  // any suffix with any memory type
      {("%R1" + std::string(28, ' ')).c_str(), "%R1"},
      {("%R1" + std::string(29, ' ')).c_str(), nullptr},
  });
  // Bit memory gives 1, 0 and word memory 0, 1. Empty input counts as a word, while an unreadable
  // reference gives 0 for both.
  ExpectKinds({{"%I5", 1, 0}, {"%M5", 1, 0}, {"%R5", 0, 1}, {"%AI5", 0, 1}, {"", 0, 1}, {"%R0", 0, 0}});
}

TEST_F(Snpx, DatatypesAndArithmetic) {
  ExpectSplits({
      {"%I5", "%I5", 1, 0},
      {"%R5RD", "%R5", 0x4000, 0},
      {"2:%R5", "2:%R5", 2, 0},
      {"%R5RB", "%R5", 128, 0},
      {"%R5I4LH", "%R5", 8192, 4},
      {"%R5PRE", "%R5", 2, 0},
  });
  // The types 128 and 4 cannot be built, in line with the flags that the loop below expects to be
  // refused.
  ExpectBuilds({
      {"%R5", 128, 0, nullptr},
      {"%R5", 16, 2, "%R5I2L"},
      {"2:%R5", 8, 0, "2:%R5+"},
      {"%R5", 4, 0, nullptr},
      {"%R0", 2, 0, nullptr},
  });
  // The flags are tried one at a time, on a word and a bit reference, because the accepted set is
  // the same for both.
  for (const char* a : {"%R1", "%I1"}) {
    for (int32_t flag : {1, 2, 8, 16, 64, 256, 1024, 2048, 4096, 8192, 0x4000}) ExpectDatatypes({{a, flag, 1}});
    for (int32_t flag : {4, 32, 128, 0x8000}) ExpectDatatypes({{a, flag, 0}});
  }
  // Only the number changes, and station and suffix stay: 10 - 9 gives 1, so %R10I1L becomes
  // %R1I1L.
  ExpectAdds({
      {"%R10", 5, "%R15"},
      {"%R10I1L", -9, "%R1I1L"},
      {"%R32767", 1, "%R32768"},
      {"3:%R1", 1, "3:%R2"},
      {"%R0", 1, nullptr},
  });
  ExpectDifferences({{"%I20", "%R5", 15}});
  // The station outweighs the memory type and the number, so 1:%R1 comes after %G9. A reference
  // without a station equals one with station 0.
  ExpectOrders({{"%R5", "%AI1", -1}, {"1:%R1", "%G9", 1}, {"0:%R1", "%R1", 0}, {"%X1", "%R1", drvtest::kUnreadable}});
}

TEST_F(Snpx, SnpId) {
  EXPECT_EQ(Transaction(), "Station=\n");
  ExpectConfigurationStrings({{"DefaultStation", ""}});
  ExpectTransactions({
      {"Station=ABC12\n", "Station=ABC12\n"},
      {"", "Station=\n"},
      {"DefaultStation=Q7\n", "Station=Q7\n"},
      // A value that would carry another key to the terminal is dropped.
      {"Station=1;Other=2\n", "Station=\n"},
      {"Station=a=b", "Station=\n"},
  });
  // Once DefaultStation has a value it becomes the station, while a configuration string named
  // Station has no effect.
  SetConfigurationStrings({{"DefaultStation", "X1"}, {"Station", "ignored"}});
  EXPECT_EQ(Transaction(), "Station=X1\n");
  ExpectSerialDefaults({2, 19200, 8, 1, 'O'});
  EXPECT_EQ(driver->IsFunctionSupported(3), 1);
  EXPECT_EQ(driver->IsFunctionSupported(4), 0);
}

TEST(SnpxSheet, SnpIdPage) {
  // Seven characters are typed into field 191 and six are stored: ABCDEFG ends up as ABCDEF.
  drvtest::RunSheetCase({"fanuc_snp_drv", "Station=OLD\n", "Driver configuration", {"Settings", "About"}, 1011,
                         {{191, "OLD"}}, {}, {}, {{191, "ABCDEFG"}}, "", {}, "Station=ABCDEF\n"});
}

}  // namespace
