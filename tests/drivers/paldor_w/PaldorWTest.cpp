// paldor_wcpu_drv and paldor_wz24_drv: the two W-series syntaxes with their
// device tables, bit-of-word addresses and the terminal capability of the
// CPU library, the station prefix of the serial unit, 32-bit numbers, and
// the settings of both.

#include <gtest/gtest.h>

#include <cstdio>

#include "common/DriverCases.h"
#include "common/SheetCases.h"

namespace {

// The two helpers call the entry points directly with the handle of the library opened last, so a
// test has to call Open before using them.
class PaldorW : public drvtest::DriverTest {
 protected:
  // The text is passed in a writable buffer; snprintf cuts it at 31 characters and always
  // terminates it.
  int16_t AddressBase(const char* text) {
    char copy[32];
    std::snprintf(copy, sizeof copy, "%s", text);
    return driver->GetEntryPoints().AddressBase(driver->GetDriverHandle(), copy);
  }
  int16_t TerminalSupportsLoadableDrivers(int16_t flag) {
    return driver->GetEntryPoints().TerminalSupportsLoadableDrivers(driver->GetDriverHandle(), flag);
  }
};

TEST_F(PaldorW, CpuPortAddresses) {
  Open("paldor_wcpu_drv");
  // Bit numbers after the point are one hexadecimal digit and are written in upper case. Decimal
  // numbers end at 2147483647, while the hexadecimal X uses all 32 bits up to XFFFFFFFF.
  ExpectReads({
      {"", ""},
      {"\n", ""},
      {"D100", "D100"},
      {"  d100", "D100"},
      {"D100.F", "D100.F"},
      {"D100.a", "D100.A"},
      {"T5.3", "T5.3"},
      {"W1F.0", "W1F.0"},
      {"M100.1", nullptr},  // M has no word entry
      {"D100.G", nullptr},
      {"D100.", nullptr},
      {"SD10", "SD10"},
      {"SM10", "SM10"},
      {"SB1F", "SB1F"},
      {"SW1F", "SW1F"},
      {"ST5", "ST5"},
      {"ZR100", "ZR100"},
      {"SX1", "S1"},  // an unknown two-letter text is its first letter
      {"S1", "S1"},
      {"Z5", "Z5"},
      {"X1F", "X1F"},
      {"V7", "V7"},
      {"D", nullptr},
      {"DA", nullptr},  // the decimal scan converts nothing
      {"Q5", nullptr},
      {"D-1", "D-1"},
      {"D5I3RF", "D5I3RF"},
      {"D2147483647", "D2147483647"},
      {"D2147483648", nullptr},  // beyond 32 bits: not D-2147483648
      {"XFFFFFFFF", "XFFFFFFFF"},
      {"X100000000", nullptr},
  });
  // Choosing a bit overrides the suffix: D10L is 16, but D10.3I2L stays at 1 and keeps only the
  // index 2. T5 alone gives 3, and ST5L gives 16 + 1 = 17.
  ExpectSplits({
      {"T5", "T5", 3, 0},
      {"ST5L", "ST5", 17, 0},
      {"M5L", "M5", 1, 0},
      {"D10.3", "D10.3", 1, 0},
      {"D10.3I2L", "D10.3", 1, 2},
      {"D10L", "D10", 16, 0},
      {"W10LH", "W10", 8192, 0},
  });
  ExpectBuilds({{"D10", 16, 1, "D10I1L"}, {"D10.3", 2, 0, "D10.3"}, {"D10", 4, 0, nullptr}});
  // The bit number changes the kind: D10 sets only the second flag, D10.3 only the first.
  ExpectKinds({{"D10.3", 1, 0}, {"T5", 1, 1}, {"C5", 1, 1}, {"M5", 1, 0}, {"D10", 0, 1}, {"Q5", 0, 0}});
  ExpectOrders({
      {"D5", "D10", -1},
      {"D5.1", "D5", 1},
      {"D-1", "D0", -1},  // numbers are signed
      {"X5", "D5", 1},
      {"d5", "D5", 0},
      {"Q5", "D5", drvtest::kUnreadable},
  });
  // The amount acts as a signed 16-bit number: 70000 - 65536 = 4464, and 65535 becomes -1, which
  // takes X0 to XFFFFFFFF. With a bit address the word moves and the bit stays, so D100.F goes to
  // D101.F.
  ExpectAdds({{"D0", -1, "D-1"}, {"D0", 70000, "D4464"}, {"X0", 65535, "XFFFFFFFF"}, {"D100.F", 1, "D101.F"}});
  // Device letters do not count in a difference: 10 - 3 = 7. Signed numbers give -5 - 5 = -10.
  ExpectDifferences({{"D10", "M3", 7}, {"D-5", "D5", -10}, {"D10", "Q1", 0, false}});
  for (const auto& [text, base] : {std::pair{"X10", 16}, {"D5", 10}, {"SB1", 16}, {"SW1", 16}, {"x10", 16},
                                    {"Q5", 0}, {"", 0}})
    EXPECT_EQ(AddressBase(text), base) << text;
  EXPECT_EQ(driver->MaxLenAddress(), 10);

  // A terminal without loadable drivers cannot address bits of words.
  ASSERT_EQ(TerminalSupportsLoadableDrivers(0), 1);
  EXPECT_EQ(Validate("D100.1"), 0);
  EXPECT_EQ(LastError(), -6);
  EXPECT_EQ(drvtest::LastErrorText(driver->GetEntryPoints()), "Bit addressing not supported in terminal");
  // Only the bit form is lost: whole words and the M bits still read, while T5.1 is refused like
  // D100.1.
  ExpectReads({{"D100", "D100"}, {"M5", "M5"}, {"T5.1", nullptr}});
  // The capability flag stays at 0 until the default configuration is restored, which makes bit
  // addresses readable again.
  ASSERT_EQ(driver->GetEntryPoints().SetDefaultConfiguration(driver->GetDriverHandle()), 1);
  ExpectReads({{"D100.1", "D100.1"}});
}

TEST_F(PaldorW, SerialUnitAddresses) {
  Open("paldor_wz24_drv");
  // Hexadecimal digits come out in lower case here, unlike in the CPU library. The station
  // 4294967301 is 2^32 + 5 and would pass as 5 if it were cut to 32 bits. An index of 9 is dropped
  // without refusing the address, so 05:D5I9L becomes 05:D5L.
  ExpectReads({
      {"", ""},
      {"5:D100", "05:D100"},
      {"  05:D100", "05:D100"},
      {"31:D1", "31:D1"},
      {"0:D1", "D1"},  // station 0 is none
      {"32:D1", nullptr},
      {"-1:D1", nullptr},  // not station 255
      {"4294967301:D1", nullptr},
      {"0000000000000000005:D1", "05:D1"},
      {"00000000000000000005:D1", nullptr},
      // Named, not supported, and not read as F or D.
      {"FX1", nullptr},
      {"FY1", nullptr},
      {"FD1", nullptr},
      {"DX1", nullptr},
      {"DY1", nullptr},
      {"F1", "F1"},
      {"SB1F", "SB1f"},
      {"SW1F", "SW1f"},
      {"X1f", "X1f"},
      {"W1A", "W1a"},
      {"ST5", "ST5"},
      {"SM5", "SM5"},
      {"SD5", "SD5"},
      {"ZR5", "ZR5"},
      {"S5", "S5"},
      {"Z5", "Z5"},
      {"D", nullptr},
      {"DZ", "D0"},  // the scan result is not tested
      {"D-5", "D-5"},
      {"D5I2L", "D5I2L"},
      {"05:D5I9L", "05:D5L"},
      {"Q5", nullptr},
  });
  // The station remains part of the base address, while index and datatype are split off. The L
  // suffix does not change X10, which stays at 1.
  ExpectSplits({
      {"X10", "X10", 1, 0},
      {"X10L", "X10", 1, 0},
      {"T5", "T5", 3, 0},
      {"C5L", "C5", 17, 0},
      {"D5L", "D5", 16, 0},
      {"05:D5I3L", "05:D5", 16, 3},
  });
  ExpectKinds({{"T5", 1, 1}, {"ST5", 1, 1}, {"X5", 1, 0}, {"F5", 1, 0}, {"SB5", 1, 0}, {"D5", 0, 1},
               {"W5", 0, 1}, {"FX1", 0, 0}});
  // An address that does not read makes CmpIO answer 0.
  ExpectOrders({
      {"Q5", "D5", drvtest::kUnreadable},
      {"D5", "FX1", drvtest::kUnreadable},
      {"01:D5", "D5", 1},  // no station is 0
      {"X5", "D5", 1},
      {"D5", "D10", -1},
      {"D-1", "D0", 1},  // numbers are compared unsigned
  });
  // The prefix survives the addition, and 255 is written as the hexadecimal ff. The amount is cut
  // to 16 bits as in the CPU library, 70000 giving 4464.
  ExpectAdds({{"D0", -1, "D-1"}, {"D0", 70000, "D4464"}, {"05:W0", 255, "05:Wff"}});
  ExpectDifferences({{"05:D10", "M3", 7}, {"D10", "FX1", 0, false}});
  // The base is found behind the station prefix, so 05:X1 gives 16. Devices that are refused give
  // 0, as does an empty text.
  for (const auto& [text, base] : {std::pair{"", 0}, {"W10", 16}, {"D5", 10}, {"05:X1", 16}, {"FX1", 0}, {"Q5", 0}})
    EXPECT_EQ(AddressBase(text), base) << text;
  // The flag is kept, and nothing of this syntax reads it.
  ASSERT_EQ(TerminalSupportsLoadableDrivers(0), 1);
  ExpectReads({{"D100", "D100"}});
}

TEST_F(PaldorW, SettingsOfBothLibraries) {
  struct Case {
    const char* library;
    std::vector<int16_t> functions;
    drvtest::SerialDefaults serial;
    // Tells whether the library exchanges its station through the port parameter calls; if not,
    // the read must answer 0 and the write is not tried.
    bool stationPortParameters;
  };
  for (const Case& c : {Case{"paldor_wcpu_drv", {1, 2, 3, 4}, {2, 19200, 8, 1, 'O'}, false},
                        Case{"paldor_wz24_drv", {1, 2, 3, 4, 6}, {2, 19200, 8, 1, 'N'}, true}}) {
    SCOPED_TRACE(c.library);
    Open(c.library);
    EXPECT_EQ(Transaction(), "Station=0\n");
    ExpectConfigurationStrings({{"DefaultStation", "0"}});
    ExpectTransactions({{"Station=12\n", "Station=12\n"}, {"", "Station=0\n"}});
    // The station 9 set here is also what the port parameter check further down expects, so no
    // step in between may change it.
    SetConfigurationStrings({{"DefaultStation", "9"}});
    EXPECT_EQ(Transaction(), "Station=9\n");
    for (int16_t f = 0; f <= 7; ++f) {
      const bool supported = std::find(c.functions.begin(), c.functions.end(), f) != c.functions.end();
      EXPECT_EQ(driver->IsFunctionSupported(f), supported ? 1 : 0) << f;
    }
    ExpectSerialDefaults(c.serial);
    ExpectDefaultDatatypes({{"D5", -1}, {"X1", -1}});
    // The start value -1 differs from the expected 9, so the check on the station can pass only if
    // the call has written it.
    int16_t station = -1, ignored = 0;
    EXPECT_EQ(driver->BWC_GetPLCPortParameters(station, ignored), c.stationPortParameters ? 1 : 0);
    if (c.stationPortParameters) {
      EXPECT_EQ(station, 9);
      // The station is cut to 16 bits: 70000 - 65536 = 4464. The call succeeds and the range of
      // the settings page is not applied.
      ASSERT_EQ(driver->BWC_SetPLCPortParameters(70000, 0), 1);
      EXPECT_EQ(Transaction(), "Station=4464\n");
    }
  }
}

TEST(PaldorWSheet, PagesOfBothLibraries) {
  // With only an About page there is nothing to edit, and the loaded station 3 has to come back
  // unchanged.
  drvtest::RunSheetCase({"paldor_wcpu_drv", "Station=3\n", "Driver configuration", {"About"}, 1011, {}, {}, {}, {},
                         "", {}, "Station=3\n"});
  // The page takes stations up to 63 and refuses 64, whereas the address prefix of the same
  // library ends at 31.
  drvtest::RunSheetCase({"paldor_wz24_drv", "Station=3\n", "Driver configuration", {"Settings", "About"}, 1011,
                         {{191, "3"}}, {}, {}, {{191, "64"}}, "Please enter an integer between 0 and 63.",
                         {{191, "63"}}, "Station=63\n"});
}

}  // namespace
