// omron_drv: Host Link area addresses, checked for their syntax only, with
// stations, the default station.

#include <gtest/gtest.h>

#include "common/DriverCases.h"
#include "common/SheetCases.h"

namespace {

// Runs omron_drv through the shared driver harness: each test hands the fixture's Expect helpers
// tables of an input and its expected result, covering address syntax, ordering and arithmetic,
// datatype suffixes and the default station. SetUp opens the driver before each test, so a station
// set in one table can matter to later checks of the same test. The settings page is tested apart
// from the fixture, by a sheet case that names the driver itself.
class HostLink : public drvtest::DriverTest {
 protected:
  void SetUp() override { Open("omron_drv"); }
};

TEST_F(HostLink, ReadsAndWritesAddresses) {
  // A nullptr marks an address that must be refused; blank input is accepted and reads back empty.
  // Bits run from 0 to 15, stations from 0 to 31.
  ExpectReads({
      {"", ""},
      {"   ", ""},
      {"dm100", "DM100"},
      {"  DM100", "DM100"},
      {"5", "IR5"},
      {"5.3", "IR5.3"},
      {"IR5.15", "IR5.15"},
      {"TC10", "TC10"},
      {"HR10.15", "HR10.15"},
      {"AR3", "AR3"},
      {"LR2.7", "LR2.7"},
      {"RC20", "RC20"},
      {"31:DM0", "31:DM0"},
      {"3:DM10", "3:DM10"},  // the station stays with the address
      {"0:DM10", "0:DM10"},
      {"DM5XYZ", "DM5"},
      {"DM10I9", "DM10"},
      {"DM10I2L", "DM10I2L"},
      {"DM10BI", "DM10BI"},  // the "I" of "BI" is no index register
      {"DM65535", "DM65535"},
      {"IR5.16", nullptr},
      {"IR5.", nullptr},
      {"DM10.3", nullptr},
      {"RC10.3", nullptr},
      {"TC10.3", nullptr},
      {"32:DM0", nullptr},
      {":DM0", nullptr},
      {"65536:DM0", nullptr},  // beyond 16 bits the station would be another one
      {"DM", nullptr},
      {"DMX", nullptr},
      {"XY5", nullptr},
      {"DM70000", nullptr},  // beyond 16 bits: no other word is addressed
      {"DM-1", nullptr},
      {"IR-1.3", nullptr},
      {"IR5.-1", nullptr},
      {"DM1234567890123456789012345678901", nullptr},
  });
  EXPECT_EQ(ValidationError("DM70000"), -13) << "no error code";
  ExpectKinds({{"IR5.3", 1, 0}, {"TC10", 1, 0}, {"DM5", 0, 1}, {"DM", 0, 0}});
}

TEST_F(HostLink, Arithmetic) {
  // A word sorts before its own bit 0, and areas don't sort alphabetically: RC comes before DM, DM
  // before IR.
  ExpectOrders({{"DM5", "IR5", -1}, {"1:DM5", "DM5", 1}, {"IR5.0", "IR5", 1}, {"RC1", "DM1", -1},
                {"DM", "DM1", drvtest::kUnreadable}});
  // Bit addresses differ in bits, 16 to the word: IR5.3 is 5*16+3=83 and IR4.15 is 79, giving 4.
  // TC counts 16 per number too, so six apart gives 96. DM10 and IR3 differ by their word numbers
  // alone.
  ExpectDifferences({{"IR5.3", "IR4.15", 4}, {"DM10", "IR3", 7}, {"TC10", "TC4", 96}});
  // IR5.3 less 18 is 83-18=65, which is word 4, bit 1. Station and index suffix survive the
  // addition.
  ExpectAdds({
      {"TC4", 96, "TC10"},
      {"IR5.15", 1, "IR6.0"},
      {"DM65535", 1, "DM0"},
      {"DM10I2L", 5, "DM15I2L"},
      {"3:DM10", 0, "3:DM10"},
      {"IR5.0", -1, "IR4.15"},  // a step back below bit 0 borrows from the word
      {"IR5.3", -18, "IR4.1"},
  });
}

TEST_F(HostLink, Datatypes) {
  ExpectSplits({{"DM10I3L", "DM10", 16, 3}, {"HR2.7", "HR2.7", 1, 0}, {"DM10RB", "DM10", 128, 0},
                {"2:DM4SB", "2:DM4", 1024, 0}});
  // Splitting accepts more than building: DM10RB splits to type 128, yet building DM10 with 128 is
  // refused.
  ExpectBuilds({{"DM10", 8, 2, "DM10I2+"}, {"DM10", 128, 0, nullptr}, {"DM10", 4, 0, nullptr},
                {"DM10", 0x4000, 0, "DM10RD"}});
  ExpectDatatypes({{"DM10", 128, 0}, {"DM10", 1024, 1}});
  // -1 comes back for a readable DM20 as well as for the unreadable XY, so it doesn't prove an
  // address invalid.
  ExpectDefaultDatatypes({{"RC20", 1024}, {"DM20", -1}, {"XY", -1}});
  ExpectSplitBuildRoundTrips({"DM10I3L", "3:HR2.7"});
}

TEST_F(HostLink, DefaultStation) {
  EXPECT_EQ(Transaction(), "Station=0\n");
  ExpectConfigurationStrings({{"DefaultStation", "0"}});
  // The key DefaultStation is accepted on reading, but Station is what gets written back.
  ExpectTransactions({{"Station=12\n", "Station=12\n"}, {"", "Station=0\n"}, {"DefaultStation=5\n", "Station=5\n"}});
  SetConfigurationStrings({{"DefaultStation", "99"}});
  EXPECT_EQ(Transaction(), "Station=99\n");
  ExpectSerialDefaults({1, 9600, 7, 2, 'E'});
  for (int16_t f : {1, 2, 3, 4}) EXPECT_EQ(driver->IsFunctionSupported(f), 1) << f;
  EXPECT_EQ(driver->IsFunctionSupported(5), 0);
  EXPECT_EQ(driver->MaxLenAddress(), 10);
}

TEST(HostLinkSheet, DefaultStationPage) {
  drvtest::RunSheetCase({"omron_drv", "", "Driver configuration", {"Settings", "About"}, 1011, {{191, "0"}}, {}, {},
                         {{191, "64"}}, "Please enter an integer between 0 and 63.", {{191, "63"}}, "Station=63\n"});
}

}  // namespace
