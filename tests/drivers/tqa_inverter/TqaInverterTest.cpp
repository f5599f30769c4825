// tqa_inverter_drv: six devices, the grouped numbers of P, station prefixes
// naming an index register, the range tables of both models.

#include <gtest/gtest.h>

#include "common/DriverCases.h"
#include "common/SheetCases.h"

namespace {

// The fixture opens tqa_inverter_drv before each of its tests, and the Expect calls run tables of
// inputs and expected answers against that driver. The tables cover reading and checking
// addresses, then taking them apart, building, ordering and stepping them, and then the stored
// settings. The sheet test at the end stands outside the fixture and names the library itself.
class TqaInverter : public drvtest::DriverTest {
 protected:
  void SetUp() override { Open("tqa_inverter_drv"); }
};

TEST_F(TqaInverter, ReadsAndChecksAddresses) {
  ExpectReads({
      {"", ""},
      {"P0", "P0"},
      {"P399", "P399"},
      {"P900", "P900"},
      {"P915", "P915"},
      {"P990", "P990"},
      {"P991", "P991"},
      {"P400", nullptr},
      {"P916", nullptr},
      {"P992", nullptr},
      {"SP108", "SP108"},
      {"SP127", "SP127"},
      {"SP110", "SP110"},
      {"SP5", nullptr},
      {"S7", "S7"},
      {"S8", nullptr},
      {"B63", "B63"},
      {"B64", nullptr},
      {"R63", "R63"},
      {"R64", nullptr},
      {"A7", "A7"},
      {"5:P10", "5:P10"},
      {"0:P10", "0:P10"},
      {"99:P10", "99:P10"},
      {"32:P10", nullptr},
      {":P10", nullptr},
      {"I3:P10", "I3:P10"},
      {"I9:P10", nullptr},
      {"I:P10", nullptr},
      {"p5", "P5"},
      {"P5I2+", "P5I2+"},
      {"P5BI", "P5BI"},  // the 'I' of "BI" is no index register
      {"P5I", "P5"},
      {"X5", nullptr},
      {"P", nullptr},
  });
  // Parse failures set no error; a readable address out of range sets -6.
  EXPECT_EQ(ValidationError("P400"), -13);
  EXPECT_EQ(ValidationError("B64"), -13);
  // P992 is just past the last readable P991 and gives -6, while P400, in the gap between P399 and
  // P900, gives -13.
  EXPECT_EQ(ValidationError("P992"), -6);
  EXPECT_EQ(drvtest::LastErrorText(driver->GetEntryPoints()), "Invalid address or station");
  EXPECT_EQ(ValidationError("SP5"), -6);
  EXPECT_EQ(ValidationError("X5"), -6);
  EXPECT_EQ(ValidationError("5:"), -6);
  EXPECT_EQ(ValidationError(" "), -6);
  // The chosen model stays in force for the driver, so this comes after the checks made with the
  // starting model.
  ASSERT_EQ(driver->SelectPLCModel("TQ-A", "TQ-E"), 1);
  ExpectReads({{"P5", "P5"}, {"SP5", nullptr}});
}

TEST_F(TqaInverter, DatatypesAndArithmetic) {
  ExpectKinds({{"S7", 1, 0}, {"B63", 1, 0}, {"P5", 0, 1}, {"SP110", 0, 1}, {"X5", 0, 0}});
  // The third value is the type taken from the suffix (L is 16, RF is 256, none on S7 is 1), the
  // fourth the index register.
  ExpectSplits({{"I3:P5L", "I3:P5", 16, 0}, {"S7", "S7", 1, 0}, {"P5I4RF", "P5", 256, 4}, {"P400", nullptr, 0, 0}});
  ExpectBuilds({{"P5", 8, 2, "P5I2+"}, {"5:R3", 16, 0, "5:R3L"}, {"P5", 32, 0, nullptr}});
  // An index register in the station place does not affect the order, so I3 and I4 compare equal;
  // a plain station sorts before none.
  ExpectOrders({{"I3:P5", "I4:P5", 0}, {"P5", "SP110", 1}, {"1:P5", "P5", -1}, {"P4", "P5", -1}, {"P400", "P5", drvtest::kUnreadable}});
  // Adding does not check the range: P399 steps to P400, which Validate then refuses.
  ExpectAdds({{"P399", 1, "P400"}, {"I2:R1", 2, "I2:R3"}});
  EXPECT_EQ(Validate("P400"), 0);
  // Only the numbers are subtracted, even between P and SP: 10 - 108 = -98.
  ExpectDifferences({{"P10", "SP108", -98}, {"P10", "P400", 0, false}});
  for (int16_t f : {1, 3}) EXPECT_EQ(driver->IsFunctionSupported(f), 1) << f;
  for (int16_t f : {2, 4}) EXPECT_EQ(driver->IsFunctionSupported(f), 0) << f;
}

TEST_F(TqaInverter, Settings) {
  EXPECT_EQ(Transaction(), "DefaultStation=0\n");
  ExpectConfigurationStrings({{"DefaultStation", "0"}});
  ExpectTransactions({{"DefaultStation=9\n", "DefaultStation=9\n"}, {"", "DefaultStation=0\n"}});
  ExpectSerialDefaults({2, 19200, 8, 2, 'E'});
  EXPECT_EQ(driver->MaxLenAddress(), 16);
}

TEST(TqaInverterSheet, StationPageWithoutRangeCheck) {
  // The page saves 500 as typed, though the arrows stay within 0 to 31.
  drvtest::RunSheetCase({"tqa_inverter_drv", "", "Driver Configuration", {"Settings", "About"}, 1004,
                         {{1004, "0"}, {1006, "&Default Station:"}}, {}, {}, {{1004, "500"}}, "", {},
                         "DefaultStation=500\n"});
  EXPECT_EQ(drvtest::EditAfterArrowKey("tqa_inverter_drv", 1004, "31", true), "0")
      << "the up-down control runs from 0 to 31 and wraps";
}

}  // namespace
