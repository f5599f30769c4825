// df1_drv: SLC and MicroLogix data-table addresses with their mnemonics, the
// short bit form and the suffixes, the address operations, the two nodes.

#include <gtest/gtest.h>

#include "common/DriverCases.h"
#include "common/SheetCases.h"

namespace {

class Df1 : public drvtest::DriverTest {
 protected:
  void SetUp() override { Open("df1_drv"); }
};

TEST_F(Df1, ReadsAndWritesAddresses) {
  // Without a file number the letter gives it: N means 7 and B means 3. The short bit form counts
  // bits through the whole file, 16 to a word: 17 is 1 * 16 + 1, so "B3/17" is word 1, bit 1; 4095
  // is 255 * 16 + 15, the last one, and 4096 would need word 256. Numbers that have a mnemonic are
  // written back with it, such as bit 13 of a timer as DN.
  ExpectReads({
      {"", ""},
      {"\n", ""},
      {"N7:0", "N7:0"},
      {"N:0", "N7:0"},
      {"N:12", "N7:12"},
      {"N7:255", "N7:255"},
      {"N7:256", nullptr},
      {"N6:0", nullptr},
      {"N256:0", nullptr},
      {" N7:0", nullptr},
      {"N9:0", "N9:0"},
      {"T200:5", "T200:5"},
      {"B255:0/15", "B255:0/15"},
      {"B3/17", "B3:1/1"},
      {"B/5", "B3:0/5"},
      {"B3/4095", "B3:255/15"},
      {"B3/4096", nullptr},
      {"B3/", nullptr},
      {"N3/5", nullptr},
      {"B3.1/2", nullptr},
      {"t4:2.acc", "T4:2.ACC"},
      {"T4:0.2", "T4:0.ACC"},
      {"T4:0.0", "T4:0.0"},
      {"O0:0/1", "O:0/1"},
      {"S:1/5", "S:1/5"},
      {"I1:3/7", "I:3/7"},
      {"C5:1/CU", "C5:1/CU"},
      {"R6:0/FD", "R6:0/FD"},
      {"R6:0.POS", "R6:0.POS"},
      {"T4:0/5", "T4:0/5"},
      {"T4:0/13", "T4:0/DN"},
      {"T4:0/DNX", "T4:0/DN"},
      {"T4:0.1/DN", "T4:0.1/13"},  // a word mnemonic is not read beside a bit
      {"T4:0.1", "T4:0.1"},        // "PRE" would read back with the suffix PRE
      {"R6:0.1", "R6:0.1"},        // "LEN" would read back as Signed 32-bit
      {"R6:0/11", "R6:0/11"},
      {"C5:0.2", "C5:0.ACC"},
      {"N7:0.1", nullptr},
      {"B3:0/EN", nullptr},
      {"T4:0/CU", nullptr},
      {"T4:0.LEN", nullptr},
      {"N7:0/16", nullptr},
      {"N7:/3", nullptr},
      {"N7:", "N7:0"},
      {"F8:0", "F8:0RD"},
      {"F8:0RF", "F8:0RF"},
      {"F8:0L", nullptr},
      {"F8:0+", nullptr},
      {"F8:0SH", nullptr},
      {"N7:5I2L", "N7:5I2L"},
      {"N7:5LI2", "N7:5I2L"},
      {"N7:0I9", "N7:0"},
      {"N7:0I3", "N7:0I3"},
      // The suffix search looks inside the mnemonics too.
      {"T4:0.PRE", "T4:0.PREPRE"},
      {"R6:0/ER", "R6:0/ERR"},
      {"R6:0/UL", "R6:0/ULL"},
      {"R6:0.LEN", "R6:0.LENL"},
      {"X7:0", nullptr},
  });
  // The two numbers say whether the address can be a bit and a word. DN of a timer or counter
  // counts as both, DN of a control element as a bit only.
  ExpectKinds({
      {"", 1, 0},
      {"N7:0/1", 1, 0},
      {"T4:0/DN", 1, 1},
      {"C5:0/DN", 1, 1},
      {"R6:0/DN", 1, 0},
      {"N7:0", 0, 1},
      {"T4:0", 0, 1},
      {"X7:0", 0, 0},
  });
}

TEST_F(Df1, SplitsBuildsAndDatatypes) {
  // DN of a timer gives 9, which is 8 + 1, and DN of a counter gives 3, which is 2 + 1: the bit
  // flag joined with a word flag. F8 defaults to 0x4000 where N7 defaults to 2.
  ExpectSplits({
      {"N7:0I2L", "N7:0", 16, 2},
      {"T4:0/DN", "T4:0/DN", 9, 0},
      {"C5:0/DN", "C5:0/DN", 3, 0},
      {"B3:0/1", "B3:0/1", 1, 0},
      {"F8:0", "F8:0", 0x4000, 0},
      {"F8:0RF", "F8:0", 256, 0},
      {"T4:0.ACC", "T4:0.ACC", 8, 0},
      {"N7:0", "N7:0", 2, 0},
      {"N7:0PRE", "N7:0", 2, 0},
      {"N7:256", nullptr, 0, 0},
  });
  // Index 0 is not written, so flag 16 gives "N7:0L", while index 1 appears as "I1". Null means
  // that no address can be built.
  ExpectBuilds({
      {"N7:0", 0x4000, 1, "N7:0I1RD"},
      {"N7:0", 16, 0, "N7:0L"},
      {"N7:0", 4, 0, nullptr},
      {"N7:0", 32, 0, nullptr},
      {"X7:0", 2, 0, nullptr},
  });
  ExpectSplitBuildRoundTrips({"N7:0I2L", "B3:0/1", "F8:4RF", "N9:7LH"});
  for (int32_t flag : {1, 2, 8, 16, 64, 128, 256, 1024, 2048, 4096, 8192, 0x4000})
    ExpectDatatypes({{"N7:0", flag, 1}, {"B3:0/2", flag, 1}});
  // The twelve flags that N7 takes split for F8 into these five and the seven refused below.
  for (int32_t flag : {1, 2, 128, 256, 0x4000}) ExpectDatatypes({{"F8:0", flag, 1}});
  for (int32_t flag : {8, 16, 64, 1024, 2048, 4096, 8192}) ExpectDatatypes({{"F8:0", flag, 0}});
  for (int32_t flag : {4, 32, 0x8000}) ExpectDatatypes({{"N7:0", flag, 0}, {"F8:0", flag, 0}});
}

TEST_F(Df1, AddsSubtractsAndCompares) {
  // A bit carries into the next word: B3:0/15 plus 1 is B3:1/0. Going below zero wraps the word
  // number in 16 bits, hence 65535 with bit 15. A mnemonic moves by whole elements. Adding does
  // not check the upper limit, so N7:256 comes out although reading refuses it.
  ExpectAdds({
      {"B3:0/15", 1, "B3:1/0"},
      {"N7:0/0", -1, "N7:65535/15"},
      {"T4:0/DN", 1, "T4:1/DN"},
      {"N7:255", 1, "N7:256"},
      {"T4:0.PRE", 1, "T4:1.PREPRE"},
      {"N7:5I2L", -5, "N7:0I2L"},
  });
  EXPECT_EQ(Validate("N7:256"), 0);
  // Bit addresses count in bits: 1 * 16 + 2 - 0 is 18. The false in the last row marks a call that
  // must fail, because N7:256 cannot be read.
  ExpectDifferences({
      {"B3:1/2", "B3:0/0", 18},
      {"N7:10", "N7:4", 6},
      {"T4:3/DN", "T4:1/DN", 2},
      {"N7:10", "N9:4", 6},  // files are not compared
      {"N7:10", "N7:256", 0, false},
  });
  // B3:0 comes before N7:5, but B3:0/1 comes after it, so naming a bit outweighs the file. Letter
  // case makes no difference.
  ExpectOrders({
      {"N7:5", "B3:0/1", -1},
      {"B3:0", "N7:5", -1},
      {"T4:0.ACC", "T4:0", -1},
      {"N7:5", "N7:4", 1},
      {"N7:5", "N9:5", -1},
      {"n7:5", "N7:5", 0},
      {"X7:0", "N7:5", drvtest::kUnreadable},
  });
}

TEST_F(Df1, NodesAndModel) {
  EXPECT_EQ(Transaction(), "PLC=0\nThisN=0\nRemN=0\n");
  ExpectConfigurationStrings({{"ThisN", "0"}, {"RemN", "0"}});
  // The rows run on one driver object, so the last row keeps the PLC=1 set by the row before it. A
  // missing node key becomes 0, and a node is cut to 16 bits: 70000 - 65536 is 4464.
  ExpectTransactions({
      {"PLC=1\nThisN=5\nRemN=70000\n", "PLC=1\nThisN=5\nRemN=4464\n"},
      {"", "PLC=0\nThisN=0\nRemN=0\n"},
      {"PLC=1\n", "PLC=1\nThisN=0\nRemN=0\n"},
      // A model index that names no model leaves the model; the call says so.
      {"PLC=2\nThisN=3\n", "PLC=1\nThisN=3\nRemN=0\n", 0},
  });
  EXPECT_EQ(LastError(), -5);
  std::string protocol, model;
  driver->GetSelectedPLCModel(protocol, model);
  EXPECT_EQ(model, "SLC");
  // ThisN is given twice, and the later value holds.
  SetConfigurationStrings({{"ThisN", "65535"}, {"RemN", "7"}, {"ThisN", "8"}});
  ExpectConfigurationStrings({{"ThisN", "8"}, {"RemN", "7"}});
  ASSERT_EQ(driver->BWC_SetPLCPortParameters(4, 9), 1);
  int16_t thisNode = 0, remoteNode = 0;
  ASSERT_EQ(driver->BWC_GetPLCPortParameters(thisNode, remoteNode), 1);
  EXPECT_EQ(thisNode, 4);
  EXPECT_EQ(remoteNode, 9);
  // The port parameters are the same two nodes that the transaction string carries; setting them
  // leaves the model alone.
  EXPECT_EQ(Transaction(), "PLC=1\nThisN=4\nRemN=9\n");
  int16_t index;
  // Fails on purpose to leave -13 as the last error, so the check after the datatype calls can
  // tell that they did not change it.
  driver->FindProtocol("none", index);
  ExpectDefaultDatatypes({{"N7:0", -1}, {"X7:0", -1}});
  EXPECT_EQ(LastError(), -13) << "GetDefaultDatatype sets no error";
  ExpectSerialDefaults({1, 9600, 8, 1, 'N'});
  EXPECT_EQ(driver->IsFunctionSupported(3), 1);
  EXPECT_EQ(driver->IsFunctionSupported(2), 0);
}

TEST(Df1Sheet, NodePage) {
  // The first OK is refused for the "x" in 211. Only that edit is typed again, so the 12 in 209
  // must survive the refusal, and 70000 is stored as 4464, as it is from a transaction string.
  drvtest::RunSheetCase({"df1_drv", "", "Driver configuration", {"Settings", "About"}, 1011,
                         {{209, "0"}, {211, "0"}}, {}, {}, {{209, "12"}, {211, "x"}},
                         "Please enter a positive integer.", {{211, "70000"}}, "PLC=0\nThisN=12\nRemN=4464\n"});
}

}  // namespace
