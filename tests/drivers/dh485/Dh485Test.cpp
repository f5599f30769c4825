// dh485_drv: the DF1 addresses with a node prefix, timer, counter and
// control addresses that name a word or a bit, the file check of
// SubtractIO, the older datatype table, the node defaults.

#include <gtest/gtest.h>

#include "common/DriverCases.h"
#include "common/SheetCases.h"

namespace {

class Dh485 : public drvtest::DriverTest {
 protected:
  void SetUp() override { Open("dh485_drv"); }
};

TEST_F(Dh485, NodePrefixAndStructureFiles) {
  // The node prefix runs from 0 to 32, and 0 is dropped when written back. "T4:0" alone is refused
  // here, while "T4:0.1" and "T4:0/DN" are read.
  ExpectReads({
      {"", ""},
      {"5:N7:0", "5:N7:0"},
      {"0:N7:0", "N7:0"},
      {"32:B3/17", "32:B3:1/1"},
      {"33:N7:0", nullptr},
      {"256:N7:0", nullptr},
      {"5N7:0", nullptr},
      {"12", nullptr},
      {"T4:0", nullptr},
      {"C5:3", nullptr},
      {"R6:0", nullptr},
      {"T4:0.ACC", "T4:0.ACC"},
      {"T4:0/DN", "T4:0/DN"},
      {"T4:0.1", "T4:0.1"},
      {"T4:0.2", "T4:0.ACC"},
      {"N7:0", "N7:0"},
      {"3:F8:2", "3:F8:2RD"},
  });
  ExpectSplits({{"5:N7:0I2L", "5:N7:0", 16, 2}});
  ExpectBuilds({{"5:N7:0", 8, 0, "5:N7:0+"}});
  ExpectAdds({{"5:B3:0/15", 1, "5:B3:1/0"}});
  // The node is left out of the difference: 5:N7:5 minus N7:2 is 3.
  ExpectDifferences({{"N7:5", "N7:2", 3}, {"5:N7:5", "N7:2", 3}});
  // Starts at 99 so that the 0 is seen to be written by the failing call.
  int32_t difference = 99;
  EXPECT_EQ(driver->SubtractIO("N7:5", "N9:2", difference), 0);
  EXPECT_EQ(difference, 0) << "other files: 0 and a difference of 0";
  // The node ranks above the word number, and no prefix comes before node 1. A word still comes
  // before a bit whatever the node.
  ExpectOrders({{"2:N7:0", "1:N7:5", 1}, {"N7:0", "1:N7:0", -1}, {"1:N7:0", "B3:0/0", -1}});
}

TEST_F(Dh485, SettingsAndDatatypes) {
  EXPECT_EQ(Transaction(), "PLC=0\nThisN=2\nRemN=1\n");
  ExpectConfigurationStrings({{"ThisN", "2"}, {"RemN", "1"}});
  // Nodes 2 and 1 belong only to a new driver object; a key missing from the string gives 0. PLC=1
  // names no model here, so the call returns 0, yet the nodes are still set.
  ExpectTransactions({
      {"ThisN=9\nRemN=3\n", "PLC=0\nThisN=9\nRemN=3\n"},
      {"", "PLC=0\nThisN=0\nRemN=0\n"},
      {"PLC=1\n", "PLC=0\nThisN=0\nRemN=0\n", 0},
  });
  ExpectDatatypeStrings({{0x8000, "", "", 0}, {1024, "SB", "BCD 16-bit", 11}});
  // The maximum is all nines: four digits in BCD 16-bit and eight in the wider type.
  ExpectDatatypeInfos({{1024, 1, 3, 0, 0, 9999, 0, 9999, 4, 0}, {2048, 1, 4, 0, 0, 99999999, 0, 99999999, 8, 0}});
  ExpectSerialDefaults({2, 19200, 8, 1, 'E'});
}

TEST(Dh485Sheet, NodePageKeepsTheNodesAsTyped) {
  // 209 holds ThisN and 211 RemN; both are accepted at the first OK.
  drvtest::RunSheetCase({"dh485_drv", "", "Driver configuration", {"Settings", "About"}, 1011,
                         {{209, "2"}, {211, "1"}}, {}, {}, {{209, "1"}, {211, "5"}}, "", {},
                         "PLC=0\nThisN=1\nRemN=5\n"});
}

}  // namespace
