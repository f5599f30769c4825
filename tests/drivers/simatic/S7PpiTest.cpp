// s7_ppi_drv: S7-200 memory counted in bits, stations, English and German
// mnemonics, the three PPI addresses.

#include <gtest/gtest.h>

#include "common/DriverCases.h"
#include "common/SheetCases.h"

namespace {

// Opens s7_ppi_drv with its German model; English() switches the mnemonics that addresses are
// written in. Either set is understood on input, so the tests select a model for the sake of the
// expected output.
class S7Ppi : public drvtest::DriverTest {
 protected:
  void SetUp() override { Open("s7_ppi_drv"); }
  void English() { ASSERT_EQ(driver->SelectPLCModel("SIS7PPI", "S7_SIMATIC_ENG"), 1); }
};

TEST_F(S7Ppi, EnglishAddresses) {
  English();
  // An address without a size letter or bit is read as a word, so V100 becomes VW100. Where the
  // suffix and the mnemonic disagree on the size, the mnemonic wins: VW100LB comes back as
  // VW100SB, while VD100LB stays.
  ExpectReads({
      {"", ""},
      {"vw100", "VW100"},
      {"  VW100", "VW100"},
      {"V100", "VW100"},
      {"I0", "IW0"},
      {"V5119.7", "V5119.7"},
      {"VW5119", "VW5119"},
      {"I7.7", "I7.7"},
      {"SM199.7", "SM199.7"},
      {"T255", "T255"},
      {"T5.3", "T5.3"},
      {"AIW30", "AIW30"},
      {"HC2", "HC2"},
      {"31:VW0", "31:VW0"},
      {"0:VW0", "0:VW0"},
      {"2:IW0", "2:IW0"},
      {"AEW4", "AIW4"},
      {"Z5", "C5"},
      {"C5", "C5"},
      {"V10.3", "V10.3"},
      {"VD100L", "VD100"},
      {"VD100", "VD100"},
      {"VW100L", "VW100"},
      {"VW100+", "VW100+"},
      {"VW100L+", "VW100+"},
      {"VD100+", "VD100+"},
      {"VD100LB", "VD100LB"},
      {"VW100SB", "VW100SB"},
      {"VW100LB", "VW100SB"},
      {"VW100X", "VW100"},
      {"VW100I3", "VW100I3"},
      {"VW100BI", "VW100BI"},  // the "I" of "BI" is no index register
      {"VB100", nullptr},
      {"VW8192", nullptr},
      {"127:VW0", nullptr},
      {":VW0", nullptr},
      {"X5", nullptr},
      {"V1234567890123456789012345678901", nullptr},
  });
  // Each numbered entry is the first value past its limit, such as V5120.0 after V5119.7 or
  // station 32 after 31. They can be read, so they report -6, unlike VW8192 below: 8192 * 8 =
  // 65536 bits no longer fits 16 bits.
  for (const char* outside : {"V5120.0", "VW5120", "I8.0", "T256", "AIW31", "HC3", "32:VW0", "   "}) {
    EXPECT_EQ(ValidationError(outside), -6) << outside;
    EXPECT_EQ(driver->GetLastErrorText(), "Invalid address or station");
  }
  EXPECT_EQ(ValidationError("VW8192"), -13) << "a syntax error sets no error code";
  // Unreadable text such as VB0 is neither a bit nor a word.
  ExpectKinds({{"V0.1", 1, 0}, {"VW0", 0, 1}, {"T5", 0, 1}, {"VB0", 0, 0}});
}

TEST_F(S7Ppi, GermanAddresses) {
  ExpectReads({{"AEW4", "AEW4"}, {"AIW4", "AEW4"}, {"E0.1", "E0.1"}, {"I0.0", "E0.0"}, {"AW2", "AW2"},
               {"Z5", "Z5"}, {"C5", "Z5"}, {"Q0.1", "A0.1"}});
}

TEST_F(S7Ppi, ArithmeticAndDatatypes) {
  English();
  // Distances are counted in units of the operand: 8 bytes between VD100 and VD108 make 2 double
  // words, and 4 bytes between VW100 and VW104 make 2 words.
  ExpectDifferences({{"VW104", "VW100", 2}, {"VD108", "VD100", 2}, {"V1.0", "V0.0", 8}, {"VW100", "VW104", -2}});
  ExpectAdds({{"VW100", 1, "VW102"}, {"V10.7", 1, "V11.0"}, {"T5", 1, "T7"}, {"VD100", 2, "VD108"},
              {"2:VW100I1+", 1, "2:VW102I1+"}});
  // The suffix does not take part in the order, so VW0 and VW0L are equal. A bit sorts before the
  // word at the same place, and a written station before none.
  ExpectOrders({{"VW100", "VW102", -1}, {"V0.0", "VW0", -1}, {"2:VW0", "VW0", -1}, {"VW0", "VW0L", 0},
                {"VB0", "VW0", drvtest::kUnreadable}});
  // The plain types come from the mnemonic: VW gives 2 and VD gives 16. PRE is no type of this
  // driver and is dropped, so VW4PRE ends up as an ordinary word.
  ExpectSplits({{"VD100I2LB", "VD100", 2048, 2}, {"VW100", "VW100", 2, 0}, {"VW100+", "VW100", 8, 0},
                {"VD100", "VD100", 16, 0}, {"V10.3SB", "V10.3SB", 1, 0}, {"VW4PRE", "VW4", 2, 0}});
  // Building changes the mnemonic to the size of the requested type, in both directions: flag 2
  // narrows VD100 to VW100, and 0x4000 widens VW100 to VD100.
  ExpectBuilds({{"VW100", 8, 0, "VW100+"}, {"VW100", 16, 0, "VD100"}, {"VW100", 4, 0, nullptr},
                {"VD100", 2, 3, "VW100I3"}, {"VW100", 0x4000, 0, "VD100RD"}});
  ExpectSplitBuildRoundTrips({"VD100I2LB", "VW100+", "2:VD8"});
}

TEST_F(S7Ppi, PpiAddresses) {
  EXPECT_EQ(Transaction(), "PnlPPI=3\nPLCPPI=2\nMAXPPI=31\n");
  ExpectConfigurationStrings({{"PnlPPI", "3"}, {"PLCPPI", "2"}, {"MAXPPI", "31"}});
  ExpectTransactions({{"PnlPPI=4\nPLCPPI=5\n", "PnlPPI=4\nPLCPPI=5\nMAXPPI=0\n"}});
  // Keys are case-sensitive: "pnlppi" matches nothing, so PnlPPI keeps the 4 from the transaction
  // above, while MAXPPI takes its new value.
  SetConfigurationStrings({{"MAXPPI", "100"}, {"pnlppi", "9"}});
  EXPECT_EQ(Transaction(), "PnlPPI=4\nPLCPPI=5\nMAXPPI=100\n");
  ExpectSerialDefaults({2, 9600, 8, 1, 'E'});
  for (int16_t f : {1, 3, 4}) EXPECT_EQ(driver->IsFunctionSupported(f), 1) << f;
  EXPECT_EQ(driver->IsFunctionSupported(2), 0);
  EXPECT_EQ(driver->MaxLenAddress(), 16);
}

TEST(S7PpiSheet, AddressPage) {
  const std::vector<std::string> tabs = {"S7 PPI", "About"};
  // Without MAXPPI the highest address is 0, and OK waits for 1..126.
  drvtest::RunSheetCase({"s7_ppi_drv", "PnlPPI=4\nPLCPPI=5\n", "Driver Configuration", tabs, 1004,
                         {{1011, "0"}, {1004, "4"}, {1008, "5"}}, {}, {}, {}, "Please enter an integer between 1 and 126.",
                         {{1011, "10"}}, "PnlPPI=4\nPLCPPI=5\nMAXPPI=10\n"});
  // The panel and PLC addresses go up to the highest one.
  drvtest::RunSheetCase({"s7_ppi_drv", "", "Driver Configuration", tabs, 1004, {{1011, "31"}}, {}, {},
                         {{1004, "50"}}, "Please enter an integer between 0 and 31.", {{1004, "30"}},
                         "PnlPPI=30\nPLCPPI=2\nMAXPPI=31\n"});
  // An emptied field gets a message of its own, without a range.
  drvtest::RunSheetCase({"s7_ppi_drv", "", "Driver Configuration", tabs, 1004, {}, {}, {}, {{1008, ""}},
                         "Please enter an integer.", {{1008, "7"}}, "PnlPPI=3\nPLCPPI=7\nMAXPPI=31\n"});
  // The highest address steps from 126 round to 1, since 0 is not allowed here.
  EXPECT_EQ(drvtest::EditAfterArrowKey("s7_ppi_drv", 1011, "126", true), "1");
}

}  // namespace
