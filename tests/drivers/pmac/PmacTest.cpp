// pmac_drv: motor values, variables and memory words of PMAC and UMAC
// controllers, stations and station index registers, three settings.

#include <gtest/gtest.h>

#include "common/DriverCases.h"
#include "common/SheetCases.h"

namespace {

// Opens pmac_drv afresh before a test body runs, so settings and model choices made in one test
// don't reach the next. The tests then feed the driver tables of input and expected answer, from
// reading references to the settings and their page.
class Pmac : public drvtest::DriverTest {
 protected:
  void SetUp() override { Open("pmac_drv"); }
};

TEST_F(Pmac, ReadsAndWritesReferences) {
  // A null expectation marks text that must be refused. The station is the single character after
  // "@", counted from "0": ":" follows "9" in ASCII and gives 10, while "G" lies 23 above "0" and
  // is refused.
  ExpectReads({
      {"", ""},
      {"POS1", "POS1"},
      {"VEL32", "VEL32"},
      {"FERR32", "FERR32"},
      {"P8191", "P8191"},
      {"I0", "I0"},
      {"X:$FFFFFF", "X:$ffffff"},
      {"X:16777215", "X:16777215"},
      {"m10", "M10"},
      {"Y:$A", "Y:$a"},
      {"@3M10", "@3M10"},
      {"@I3P1", "@I3P1"},   // read back as the same reference, not as an I variable
      {"@:P1", "@:P1"},     // station 10: the one character after "@"
      {"Q5I2L", "Q5I2L"},
      {"Q5BI", "Q5BI"},     // the "I" of a suffix is no index register
      {"X:$0x10", "X:$10"},
      {"P10 junk", "P10"},
      {"@3", nullptr},
      {"POS5@3", nullptr},
      {"@GM10", nullptr},
      {"@I9P1", nullptr},
      {"@I0P1", nullptr},
      {"@", nullptr},
      {"Z5", nullptr},
      {"P", nullptr},
      {"P99999999999", nullptr},  // beyond 32 bits
      {"P1234567890123456789012345678901", nullptr},
  });
  // These are refused with a code, unlike "@3" below. POS0 and POS33 lie just outside 1 to 32,
  // P8192 is one past 8191, and Y:$1000000 is one past the 24-bit $FFFFFF.
  for (const char* refused : {"POS0", "POS33", "P8192", "Y:$1000000", "   ", "M-1"}) {
    EXPECT_EQ(ValidationError(refused), -6) << refused;
    EXPECT_EQ(driver->GetLastErrorText(), "Invalid address or station");
  }
  EXPECT_EQ(ValidationError("@3"), -13) << "unreadable: no error code";
  ExpectKinds({{"", 1, 1}, {"P5", 1, 1}, {"P8192", 0, 0}, {"Z5", 0, 0}});
  // Choosing the UMAC model leaves the limit of P where it was.
  ASSERT_EQ(driver->SelectPLCModel("PMAC", "UMAC"), 1);
  EXPECT_EQ(Validate("P8191"), 1);
  EXPECT_EQ(Validate("P8192"), 0);
}

TEST_F(Pmac, ArithmeticAndDatatypes) {
  // Adding works on the number alone and does no range check: P8191 becomes P8192, which
  // validation refuses. Station, index register and suffix are carried over, as in 5 - 3 = 2 for
  // "@2Q5I1L".
  ExpectAdds({{"P8191", 1, "P8192"}, {"X:$ff", 1, "X:$100"}, {"@2Q5I1L", -3, "@2Q2I1L"}, {"", 1, ""}});
  // The area plays no part in a difference, and the notation is resolved first: decimal 5 minus
  // $10, which is 16, gives -11.
  ExpectDifferences({{"P10", "M3", 7}, {"X:5", "X:$10", -11}});
  ExpectOrders({{"P5", "M5", -1}, {"@2P5", "P5", -1}, {"P5", "P5L", 0}, {"Z1", "P5", drvtest::kUnreadable}});
  ExpectSplits({{"P10L", "P10", 16, 0}, {"@3Q5I2RB", "@3Q5", 128, 2}, {"", "", 2, 0}});
  ExpectBuilds({{"P10", 0x4000, 2, "P10I2RD"}, {"P10", 4, 0, nullptr}, {"P10", 32, 0, nullptr},
                {"", 2, 0, nullptr}, {"P10", 128, 0, "P10RB"}});
  ExpectDatatypes({{"P1", 1, 1},    {"P1", 2, 1},    {"P1", 8, 1},      {"P1", 16, 1},   {"P1", 64, 1},
                   {"P1", 128, 1},  {"P1", 256, 1},  {"P1", 1024, 1},   {"P1", 2048, 1}, {"P1", 4096, 1},
                   {"P1", 8192, 1}, {"P1", 0x4000, 1}, {"P1", 4, 0},    {"P1", 32, 0},   {"P1", 512, 0},
                   {"P1", 0x8000, 0}});
  ExpectSplitBuildRoundTrips({"@3Q5I2RB", "X:$1fL+"});
}

TEST_F(Pmac, Settings) {
  EXPECT_EQ(Transaction(), "DefaultStation=0\nStationUsed=0\nTimeBetweenPolls=0\n");
  ExpectTransactions({{"DefaultStation=5\nStationUsed=1\nTimeBetweenPolls=250\n",
                       "DefaultStation=5\nStationUsed=1\nTimeBetweenPolls=250\n"},
                      {"", "DefaultStation=0\nStationUsed=0\nTimeBetweenPolls=0\n"}});
  SetConfigurationStrings({{"TimeBetweenPolls", "70000"}, {"StationUsed", "1"}});
  // A setting keeps its low 16 bits: 70000 - 65536 = 4464.
  ExpectConfigurationStrings({{"DefaultStation", "0"}, {"StationUsed", "1"}, {"TimeBetweenPolls", "4464"}});
  ExpectSerialDefaults({2, 9600, 8, 1, 'N'});
  EXPECT_EQ(driver->MaxLenAddress(), 20);
}

TEST(PmacSheet, StationNumberPage) {
  // Station 16 is refused with the message, and 15 then lets the page close. Ticking 1012 is what
  // turns StationUsed to 1.
  drvtest::RunSheetCase({"pmac_drv", "", "Driver Configuration", {"Settings", "About"}, 1004,
                         {{1012, "unchecked"}, {1004, "0"}, {1006, "0"}}, {1012}, {{1012, "checked"}},
                         {{1004, "16"}, {1006, "500"}}, "Please enter an integer between 0 and 15.", {{1004, "15"}},
                         "DefaultStation=15\nStationUsed=1\nTimeBetweenPolls=500\n", {1004}});
  // Stepping on from the highest station wraps round to 0.
  EXPECT_EQ(drvtest::EditAfterArrowKey("pmac_drv", 1004, "15", true), "0");
}

}  // namespace
