// idec_fa12_drv and idec_fa3_drv: the IDEC word-and-bit numbers, the device
// prefixes, the station prefix only in the expanded protocol, the range
// tables of each library, no settings.

#include <gtest/gtest.h>

#include "common/DriverCases.h"
#include "common/SheetCases.h"

namespace {

constexpr const char* kLibraries[] = {"idec_fa12_drv", "idec_fa3_drv"};

// There is no SetUp here because the tests run over both libraries and call Open themselves,
// before any use of the driver.
class IdecFa : public drvtest::DriverTest {};

// The last digit of a bit address is a bit from 0 to 7, which is why I17 reads and I8 and I19 do
// not. An index register beyond the valid digits is dropped instead of refused, so D10I9 becomes
// D10. D65935 would be 65935 - 65536 = 399 if it were cut to 16 bits.
TEST_F(IdecFa, AddressesOfBothLibraries) {
  for (const char* library : kLibraries) {
    SCOPED_TRACE(library);
    Open(library);
    ExpectReads({
        {"", ""},
        {"I0", "I0"},
        {"I7", "I7"},
        {"I17", "I17"},
        {"I317", "I317"},
        {"i10", "I10"},
        {" Q25", "Q25"},
        {"I8", nullptr},
        {"I19", nullptr},
        {"I", nullptr},
        {"TP5", "TP5"},
        {"T5", "T5"},
        {"CP5", "CP5"},
        {"C5", "C5"},
        {"H79", "H79"},
        {"H80", nullptr},
        {"D10L", "D10L"},
        {"D10I3", "D10I3"},
        {"D10I9", "D10"},
        {"R0", "R0"},
        {"X1", nullptr},
        {"D", nullptr},
        {"D65935", nullptr},  // beyond 16 bits: not D399 in disguise
        {"D-1", nullptr},
    });
    // I12345 reads its first four digits: word 123, bit 4.
    ExpectOrders({
        {"I12345", "I1234", 0},
        {"I12345", "I1233", 1},
        {"TP5", "T5", 1},  // the internal letters T and A
        {"CP5", "C5", 1},  // C and B
        {"D5", "D6", -1},
        {"I8", "I0", drvtest::kUnreadable},
    });
    // The two numbers are the answers for bit device and word device. X1 does not read and gives 0
    // for both, so a 0 for one kind does not imply the other.
    ExpectKinds({{"R10", 1, 0}, {"M5", 1, 0}, {"I17", 1, 0}, {"D10", 0, 1}, {"TP5", 0, 1}, {"X1", 0, 0}});
    // A bit device loses its datatype suffix when split: M5L gives the base M5 with datatype 1.
    ExpectSplits({{"D10I3L", "D10", 16, 3}, {"M5L", "M5", 1, 0}, {"Q17", "Q17", 1, 0}, {"H80", nullptr, 0, 0}});
    // Building does not drop the suffix on a bit device as splitting does: I17 with 64 becomes
    // I17L+. Datatype 4 is refused.
    ExpectBuilds({{"D10", 8, 2, "D10I2+"}, {"I17", 64, 0, "I17L+"}, {"D10", 4, 0, nullptr}});
    // Bit addresses count in eights. I317 is word 31, bit 7, or 31 * 8 + 7 = 255; one more is 256,
    // which is word 32, bit 0, written I320.
    ExpectAdds({{"I317", 1, "I320"}, {"I7", 1, "I10"}, {"D399", -399, "D0"}});
    // I10 is bit 8 and I7 is bit 7, hence 1. D10 minus M3 gives 7 because the devices are not
    // compared. An address that does not read makes the call fail.
    ExpectDifferences({{"I10", "I7", 1}, {"D10", "M3", 7}, {"D10", "D65935", 0, false}});
    ExpectSplitBuildRoundTrips({"D10I3L", "M7", "TP5RF"});
    // The message is fetched straight after the refusal of H80, because the error belongs to the
    // driver and later calls can change it.
    EXPECT_EQ(ValidationError("H80"), -6);
    EXPECT_EQ(drvtest::LastErrorText(driver->GetEntryPoints()), "Invalid address");
    EXPECT_EQ(ValidationError(" "), -6) << "a blank reads as no address but is not the empty text";
    EXPECT_EQ(ValidationError("I8"), -13) << "a text that does not read sets no error";
  }
}

TEST_F(IdecFa, StationsAndRangesOfEachLibrary) {
  Open("idec_fa12_drv");
  // M637 is followed by M640, since the last digit ends at 7. This library takes no station, so
  // even 1:D10 is refused.
  ExpectReads({{"1:D10", nullptr}, {"M637", "M637"}, {"M640", nullptr}, {"D399", "D399"}, {"D400", nullptr},
               {"R127", "R127"}, {"R128", nullptr}, {"CP47", "CP47"}, {"C48", nullptr}});
  EXPECT_EQ(ValidationError("M640"), -6);
  // Selecting another model must leave the range table as it was, so the same two M addresses are
  // checked again.
  ASSERT_EQ(driver->SelectPLCModel("idecfa11", "MICRO-1"), 1);
  ExpectReads({{"M637", "M637"}, {"M640", nullptr}});

  // Opening the second library in the same test replaces the first. M640, refused above, is valid
  // here, and stations 1 to 31 are read. 4294967297 is 2^32 + 1, which would become 1 in 32 bits.
  Open("idec_fa3_drv");
  ExpectReads({
      {"1:D10", "1:D10"},
      {"31:D10L", "31:D10L"},
      {"32:D10", nullptr},
      {"0:D10", nullptr},
      {":D10", nullptr},
      {"4294967297:D10", nullptr},  // not station 1 after a wrap
      {"M640", "M640"},
      {"M1317", "M1317"},
      {"M1320", nullptr},
      {"D3071", "D3071"},
      {"D3072", nullptr},
      {"TP255", "TP255"},
      {"H80", nullptr},
  });
  // Stations do not take part in the order: 1:D5 and 2:D5 compare as equal although they are
  // different addresses. An order of 0 is therefore no proof of the same text.
  ExpectOrders({{"1:D5", "2:D5", 0}, {"1:D5", "D6", -1}});
  ExpectSplits({{"2:D10I3L", "2:D10", 16, 3}});
}

TEST_F(IdecFa, NoSettings) {
  for (const char* library : kLibraries) {
    SCOPED_TRACE(library);
    Open(library);
    EXPECT_EQ(Transaction(), "");
    ExpectTransactions({{"DefaultStation=5\n", ""}, {"", ""}});
    // The count is the limit a caller has to use. GetConfigurationString returns 1 even for index
    // 99, so a loop that waits for a 0 would not end here.
    EXPECT_EQ(driver->GetNoOfConfigurationStrings(), 0);
    for (int16_t i : {0, 1, 99}) {
      // The strings start non-empty so that the checks prove the call cleared them.
      std::string key = "x", value = "y";
      EXPECT_EQ(driver->GetConfigurationString(i, key, value), 1) << "any index answers an empty pair";
      EXPECT_EQ(key, "");
      EXPECT_EQ(value, "");
    }
    SetConfigurationStrings({{"DefaultStation", "5"}});
    EXPECT_EQ(Transaction(), "");
    ExpectSerialDefaults({2, 9600, 8, 1, 'E'});
    for (int16_t f : {1, 3}) EXPECT_EQ(driver->IsFunctionSupported(f), 1) << f;
    for (int16_t f : {0, 2, 4}) EXPECT_EQ(driver->IsFunctionSupported(f), 0) << f;
    EXPECT_EQ(driver->MaxLenAddress(), 16);
    // The buffer starts as "x" for the same reason: an untouched buffer would fail the comparison
    // with the empty text.
    char clock[8] = "x";
    EXPECT_EQ(driver->GetEntryPoints().GetDefaultClockIO(driver->GetDriverHandle(), clock, sizeof clock), 1);
    EXPECT_STREQ(clock, "");
  }
}

// With only the About page there is nothing to edit, and the stored text stays empty, matching the
// empty transaction string of both libraries.
TEST(IdecFaSheet, VersionPageOnly) {
  for (const char* library : kLibraries)
    drvtest::RunSheetCase({library, "", "Driver Configuration", {"About"}, 1004, {}, {}, {}, {}, "", {}, ""});
}

}  // namespace
