// The six H-series libraries: the shared address syntax and where the
// libraries' device sets differ, the range tables of the specific models,
// the answers of each connection, the station and the U71's settings, and
// the settings sheets.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLineEdit>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "common/DriverCases.h"
#include "common/SheetCases.h"

namespace {

// Puts six libraries with one address syntax through common tables, then through tables that hold
// one row per library for what differs. Tests that compare libraries loop over them: Open loads
// the next one into the fixture's driver, and SCOPED_TRACE names it in a failure. Address ranges
// are checked only after SelectPLCModel has chosen a specific model, so the range test selects one
// before each group of reads. Settings are written by transaction string or by name and read back
// as a whole string. The sheet tests work outside the fixture and end on that same string.
constexpr const char* kLibraries[] = {"paldor_hcpu_drv", "paldor_z24_drv", "paldor_hdp_drv",
                                      "paldor_u71_drv",  "paldor_j4_drv",  "paldor_hbus_drv"};

// Has no SetUp of its own: each test opens the library it needs, often several in turn.
class PaldorH : public drvtest::DriverTest {};

TEST_F(PaldorH, SyntaxSharedByAllLibraries) {
  for (const char* library : kLibraries) {
    SCOPED_TRACE(library);
    Open(library);
    // A null pointer marks a refused text. X and W numbers are hexadecimal and D numbers decimal,
    // so X1F is read whole while D1F ends at the F. Stations and numbers too large or negative are
    // refused, not wrapped round. At least one character must follow the device letter, which is
    // why DZ gives D0 but D alone fails.
    ExpectReads({
        {"", ""},
        {"\n", ""},
        {"D100", "D100"},
        {"d100", "D100"},
        {"D 100", "D100"},  // the scan skips the blank
        {"  D100", "D100"},
        {"01:D100", "01:D100"},
        {"  01:D100", "01:D100"},
        {"0:D1", "00:D1"},
        {"100:D1", "100:D1"},
        {"255:D1", "D1"},  // 255 is the value of no station
        {"01: D100", nullptr},
        {"256:D1", nullptr},  // not station 0
        {"-1:D1", nullptr},   // not station 255
        {"  ", nullptr},
        {"X1F", "X1F"},
        {"x1f", "X1F"},
        {"D1F", "D1"},  // the decimal scan stops at F
        {"DZ", "D0"},
        {"D", nullptr},
        {"Q5", nullptr},
        {"D100L", "D100L"},
        {"D100I3L+", "D100I3L+"},
        {"D100I9", "D100"},
        {"W1FFI2", "W1FFI2"},
        {"D65535", "D65535"},
        {"D65536", nullptr},  // not D0
        {"D-1", nullptr},     // not D65535
        {"X1000", "X1000"},   // the generic model checks no range
        // The station part (or the whole text) is read in 19 characters.
        {"0000000000000000001:D1", "01:D1"},
        {"00000000000000000001:D1", nullptr},
        {"D000000000000000001", "D1"},
        {"D0000000000000000001", nullptr},
    });
    // The station is compared first, then the device letter, then the number; D5 stands before M1
    // although its number is higher.
    ExpectOrders({
        {"01:D5", "D9", -1},  // station 1 is below 255, no station
        {"D5", "M1", -1},     // D is below M
        {"D5", "d5", 0},
        {"D6", "D5", 1},
        {"Q5", "D5", drvtest::kUnreadable},
    });
    // Stepping wraps at 16 bits, so D65535 goes on to D0, whereas reading refuses D65536. X counts
    // in hexadecimal, FF + 1 = 100, and the station, index and suffix are carried along.
    ExpectAdds({{"D65535", 1, "D0"}, {"01:XFF", 1, "01:X100"}, {"D5I2L", -5, "D0I2L"}});
    // Only the numbers are subtracted: D10 less M3 is 7, and a station on one side alone changes
    // nothing. The last row expects the call to fail because Q5's letter is no device.
    ExpectDifferences({{"D10", "M3", 7}, {"01:D10", "D12", -2}, {"D10", "Q1", 0, false}});
    // A bit device gives flag 1 whatever the suffix, and a suffix without a flag, such as PRE,
    // falls back to the word flag 2.
    ExpectSplits({
        {"M5L", "M5", 1, 0},
        {"D5LB", "D5", 2048, 0},
        {"01:D5I2L", "01:D5", 16, 2},
        {"X10", "X10", 1, 0},
        {"D5PRE", "D5", 2, 0},
        {"Q5", nullptr, 0, 0},
    });
    // BuildIO does not look at the device: a word suffix goes onto a bit.
    ExpectBuilds({
        {"D5", 16, 3, "D5I3L"},
        {"X1", 16, 0, "X1L"},
        {"01:D5", 0x4000, 0, "01:D5RD"},
        {"D5", 3, 0, "D5"},
        {"D5", 4, 0, nullptr},
        {"D5", 32, 0, nullptr},
        {"D5", 0x8000, 0, nullptr},
        {"Q5", 2, 0, nullptr},
    });
    // The answer does not depend on the device: a bit and a word address give the same result for
    // each flag here.
    for (int32_t flag : {1, 2, 8, 16, 64, 128, 256, 1024, 2048, 4096, 8192, 0x4000})
      ExpectDatatypes({{"X1", flag, 1}, {"D5", flag, 1}});
    ExpectDatatypes({{"D5", 4, 0}, {"D5", 32, 0}});
    ExpectSplitBuildRoundTrips({"01:D5I2L", "W10LH", "X7"});
    ExpectKinds({{"X5", 1, 0}, {"M5", 1, 0}, {"D5", 0, 1}, {"W5", 0, 1}, {"Q5", 0, 0}});
    // Leaves a marker as the last error; finding -13 still in place further down shows that the
    // calls between did not overwrite it.
    MarkLastError();
    ExpectDefaultDatatypes({{"D5", -1}, {"X1", -1}, {"Q5", -1}});
    EXPECT_EQ(LastError(), -13) << "GetDefaultDatatype sets no error";
    for (const auto& [text, base] : {std::pair{"X10", 16}, {"B3", 16}, {"D5", 10}, {"t5", 10}, {"c5", 10},
                                      {"x10", 0}, {"01:X10", 0}, {"", 0}}) {
      // The entry point is called directly, with a writable copy instead of the literal.
      // Lower-case t and c answer 10 but lower-case x gives 0, and so does an address that begins
      // with a station.
      char copy[16];
      std::snprintf(copy, sizeof copy, "%s", text);
      EXPECT_EQ(driver->GetEntryPoints().AddressBase(driver->GetDriverHandle(), copy), base) << text;
    }
    EXPECT_EQ(driver->MaxLenAddress(), 10);
    std::string conv;
    ASSERT_EQ(driver->IOToConvNotation("01:d100", conv), 1);
    EXPECT_EQ(conv, "SimplIO=01:D100;") << "the text is upper-cased where it stands";
    EXPECT_EQ(driver->IOToConvNotation("Q5", conv), 0);
  }
}

TEST_F(PaldorH, DeviceSetsOfTheLibraries) {
  struct Case {
    const char* library;
    const char* x1ar;  // X1AR written back: "AR" refused on bits reads X1A with suffix R
    // True where T and C answer both as a bit and as a word, false where they are words only.
    bool timerIsBit;
    // Where this or hasR is false, the device letter has to be refused.
    bool hasF;
    bool hasR;
  };
  for (const Case& c : {Case{"paldor_hcpu_drv", "X1AR", true, true, true},
                        Case{"paldor_z24_drv", "X1AAR", true, true, true},
                        Case{"paldor_hdp_drv", "X1AAR", false, false, true},
                        Case{"paldor_u71_drv", "X1AAR", true, true, true},
                        Case{"paldor_j4_drv", "X1AR", true, true, false},
                        Case{"paldor_hbus_drv", "X1AAR", true, true, true}}) {
    SCOPED_TRACE(c.library);
    Open(c.library);
    // A step of 0 keeps the number and shows how the text was divided. X1AR is either number 1
    // with the suffix AR, or number 1A with a suffix, which comes back as X1AAR. D1AR leaves no
    // choice, since a decimal number ends at the A.
    ExpectAdds({{"X1AR", 0, c.x1ar}, {"D1AR", 0, "D1AR"}});
    ExpectReads({{"F5", c.hasF ? "F5" : nullptr}, {"R0", c.hasR ? "R0" : nullptr}});
    if (c.timerIsBit) {
      ExpectKinds({{"T5", 1, 1}, {"C5", 1, 1}});
      // The flags add up: T5 is bit 1 plus word 2 = 3, and C5L is bit 1 plus 16 for the L = 17.
      ExpectSplits({{"T5", "T5", 3, 0}, {"C5L", "C5", 17, 0}});
    } else {
      ExpectKinds({{"T5", 0, 1}, {"C5", 0, 1}});
      ExpectSplits({{"T5", "T5", 2, 0}, {"C5L", "C5", 16, 0}});
    }
  }
}

TEST_F(PaldorH, RangesOfTheSpecificModels) {
  Open("paldor_hcpu_drv");
  struct Case {
    const char* model;
    std::vector<drvtest::ReadCase> reads;
  };
  // Limits are hexadecimal for X, Y, B and W and decimal for the others. M and D have a second
  // area from 9000 in PaldorH1N, so M2048 fails while M9000 passes. A lone line break is refused
  // under this model, though the generic one reads it as empty.
  const Case cases[] = {
      {"PaldorH1N",
       {{"XFF", "XFF"}, {"X100", nullptr}, {"YFF", "YFF"}, {"R0", nullptr}, {"M2047", "M2047"}, {"M2048", nullptr},
        {"M9000", "M9000"}, {"M9255", "M9255"}, {"M9256", nullptr}, {"D9255", "D9255"}, {"D1024", nullptr},
        {"B3FF", "B3FF"}, {"B400", nullptr}, {"F255", "F255"}, {"W3FF", "W3FF"}, {"T255", "T255"},
        {"C256", nullptr}, {"01:D0", "01:D0"}, {"", ""}, {"\n", nullptr}}},
      {"PaldorH1S", {{"R4095", "R4095"}, {"R4096", nullptr}}},
      {"PaldorH2SH-S1", {{"X3FF", "X3FF"}, {"X400", nullptr}, {"R8191", "R8191"}}},
      {"PaldorH2A", {{"D6143", "D6143"}, {"D6144", nullptr}, {"C1023", "C1023"}, {"T2047", "T2047"}}},
      {"PaldorH4U", {{"XFFF", "XFFF"}, {"X1000", nullptr}, {"W1FFF", "W1FFF"}, {"D8191", "D8191"}}},
      {"PaldorH3M", {{"X7FF", "X7FF"}, {"X800", nullptr}, {"R8191", "R8191"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model);
    // The ranges belong to the selected model, so a failed selection has to stop the test;
    // otherwise the reads would be judged by the model before.
    ASSERT_EQ(driver->SelectPLCModel("Paldor H CPU", c.model), 1);
    for (const drvtest::ReadCase& r : c.reads) ExpectReads({r});
  }
  // The loop ended on PaldorH3M, which has R devices. PaldorH1N is selected again because R0 is
  // out of range there.
  ASSERT_EQ(driver->SelectPLCModel("Paldor H CPU", "PaldorH1N"), 1);
  EXPECT_EQ(ValidationError("R0"), -13) << "a failed range check sets no error";
  ExpectAdds({{"XFF", 1, "X100"}});  // the stepped address is not checked
}

TEST_F(PaldorH, AnswersOfEachConnection) {
  struct Case {
    const char* library;
    std::vector<int16_t> functions;
    // Each pair is a function code followed by a port number, here and in notOnPorts.
    std::vector<std::pair<int16_t, int16_t>> validOnPorts;
    std::vector<std::pair<int16_t, int16_t>> notOnPorts;
    // Only the first entry is used, as the one resource in a mixed list that lets the library run.
    std::vector<int16_t> resourcesThatRun;
    drvtest::SerialDefaults serial;
    // Compared only where stationPortParameters is true; the other libraries answer that call with
    // 0 and error -4.
    int16_t defaultStation;
    bool stationPortParameters;
  };
  const Case cases[] = {
      {"paldor_hcpu_drv", {1, 2, 3, 4}, {{2, 1}, {5, 7}}, {{2, 5}, {5, 9}}, {1}, {2, 9600, 8, 1, 'O'}, 0, false},
      {"paldor_z24_drv", {1, 2, 3, 4}, {{2, 1}, {5, 7}}, {{2, 5}}, {2}, {2, 19200, 8, 1, 'N'}, 0, true},
      {"paldor_hdp_drv", {1, 2, 3, 4}, {{5, 9}}, {{2, 1}, {5, 7}, {5, 10}}, {9}, {9, 9600, 8, 1, 'O'}, 0, false},
      {"paldor_u71_drv", {1, 3, 4}, {{5, 11}}, {{2, 1}, {5, 9}}, {11}, {11, 19200, 8, 1, 'N'}, 255, true},
      {"paldor_j4_drv", {1, 3, 4}, {{2, 1}, {5, 7}}, {{2, 5}}, {1}, {2, 9600, 8, 1, 'O'}, 1, false},
      {"paldor_hbus_drv", {1, 3, 4}, {{5, 10}}, {{2, 1}, {5, 11}}, {10}, {10, 9600, 8, 1, 'O'}, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.library);
    Open(c.library);
    // The codes run past both ends of the supported ones, and gaps between them are tested too,
    // such as 2 on the U71.
    for (int16_t f = 0; f <= 6; ++f) {
      const bool supported = std::find(c.functions.begin(), c.functions.end(), f) != c.functions.end();
      EXPECT_EQ(driver->IsFunctionSupported(f), supported ? 1 : 0) << f;
    }
    for (auto [f, port] : c.validOnPorts) EXPECT_EQ(driver->IsFunctionValidOnPort(f, port), 1) << f << " " << port;
    for (auto [f, port] : c.notOnPorts) EXPECT_EQ(driver->IsFunctionValidOnPort(f, port), 0) << f << " " << port;
    // One fitting resource is enough, even as the last entry. The 0 stands in both lists and does
    // not make the library run.
    const int16_t runs[] = {0, 5, c.resourcesThatRun[0]};
    EXPECT_EQ(driver->CanRunWithResources(3, runs), 1);
    const int16_t never[] = {0, 3, 4};
    EXPECT_EQ(driver->CanRunWithResources(3, never), 0);
    const LdEntryPoints& ld = driver->GetEntryPoints();
    const int32_t h = driver->GetDriverHandle();
    EXPECT_EQ(ld.IsResourceUsed(h, 1), 0);
    ExpectSerialDefaults(c.serial);
    // The buffer starts as "x", so finding it empty afterwards proves that the driver wrote the
    // terminator.
    char clock[8] = "x";
    EXPECT_EQ(ld.GetDefaultClockIO(h, clock, sizeof clock), 1);
    EXPECT_STREQ(clock, "");

    // Starts at -1, which is no library's default station, so a value left unwritten would show
    // up.
    int16_t station = -1, ignored = 0;
    EXPECT_EQ(driver->BWC_GetPLCPortParameters(station, ignored), c.stationPortParameters ? 1 : 0);
    if (c.stationPortParameters) {
      EXPECT_EQ(station, c.defaultStation);
      // 70000 does not fit in 16 bits: 70000 - 65536 = 4464.
      ASSERT_EQ(driver->BWC_SetPLCPortParameters(70000, 9), 1);
      ASSERT_EQ(driver->BWC_GetPLCPortParameters(station, ignored), 1);
      EXPECT_EQ(station, 4464) << "the low 16 bits are kept";
    } else {
      EXPECT_EQ(LastError(), -4);
    }
    EXPECT_EQ(ld.BWC_TerminalSupportsPreset(h, 1), 0);
    EXPECT_EQ(LastError(), -4);
    EXPECT_EQ(ld.TerminalSupportsLoadableDrivers(h, 1), 0);
    EXPECT_EQ(LastError(), -4);
  }
  // Resources 1 and 2 are the skeleton's; the bus connection runs only with
  // its own.
  Open("paldor_hbus_drv");
  const int16_t serial[] = {1, 2};
  EXPECT_EQ(driver->CanRunWithResources(2, serial), 0);
}

TEST_F(PaldorH, StationOfTheSerialLibraries) {
  for (const char* library : {"paldor_hcpu_drv", "paldor_z24_drv", "paldor_hdp_drv", "paldor_hbus_drv"}) {
    SCOPED_TRACE(library);
    Open(library);
    EXPECT_EQ(Transaction(), "Station=0\n");
    ExpectConfigurationStrings({{"DefaultStation", "0"}});
    ExpectTransactions({
        {"", "Station=0\n"},
        {"Station=12\n", "Station=12\n"},
        {"Station=70000\n", "Station=4464\n"},
        {"Other=1\n", "Station=0\n"},
        // The key is found anywhere, also as the tail of another key.
        {"DefaultStation=5\n", "Station=5\n"},
    });
    SetConfigurationStrings({{"DefaultStation", "7"}, {"DefaultStation", "9"}, {"Station", "3"}});
    EXPECT_EQ(Transaction(), "Station=9\n") << "the named key is DefaultStation; the last pair wins";
  }
  Open("paldor_j4_drv");
  EXPECT_EQ(Transaction(), "Station=1\n");
  // A fresh J4 driver has station 1, but a string without the key sets 0 instead of restoring that
  // default.
  ExpectTransactions({{"", "Station=0\n"}});
}

TEST_F(PaldorH, SettingsOfTheEthernetUnit) {
  Open("paldor_u71_drv");
  const std::string defaults = "Station=255\nIP_Addr=\nMy_Port=6010\nU71_Port=1280\nProtocol=0\nTimeOut=5\n";
  EXPECT_EQ(Transaction(), defaults);
  ExpectConfigurationStrings({{"DefaultStation", "255"}, {"IP_Addr", ""}, {"My_Port", "6010"},
                              {"U71_Port", "1280"}, {"TimeOut", "5"}, {"Protocol", "0"}});
  // Absent keys become 0 or an empty text, not the defaults: TimeOut is 5 on a fresh driver and 0
  // after the first string. The zeros of the last string remain in the driver, which is why both
  // ports read 0 in the steps that follow. Station 300 is kept whole.
  ExpectTransactions({
      {"IP_Addr=192.168.0.10\n", "Station=0\nIP_Addr=192.168.0.10\nMy_Port=0\nU71_Port=0\nProtocol=0\nTimeOut=0\n"},
      {"Station=300\nIP_Addr=10.0.0.1\nMy_Port=1\nU71_Port=2\nProtocol=1\nTimeOut=100\n",
       "Station=300\nIP_Addr=10.0.0.1\nMy_Port=1\nU71_Port=2\nProtocol=1\nTimeOut=100\n"},
      // The address is a text taken as it stands (the unit's own name or a
      // typing slip alike); only a text that would add pairs is dropped.
      {"IP_Addr=10.0.0.300\n", "Station=0\nIP_Addr=10.0.0.300\nMy_Port=0\nU71_Port=0\nProtocol=0\nTimeOut=0\n"},
      {"IP_Addr=plc-unit \n", "Station=0\nIP_Addr=plc-unit \nMy_Port=0\nU71_Port=0\nProtocol=0\nTimeOut=0\n"},
      {"IP_Addr=plc;Station=1\n", "Station=1\nIP_Addr=\nMy_Port=0\nU71_Port=0\nProtocol=0\nTimeOut=0\n"},
  });
  // Unlike a transaction string, named pairs change only the settings they name, so the two ports
  // stay as they were.
  SetConfigurationStrings({{"IP_Addr", "172.16.1.2"}, {"TimeOut", "8"}, {"Protocol", "1"}, {"DefaultStation", "4"}});
  const std::string set = "Station=4\nIP_Addr=172.16.1.2\nMy_Port=0\nU71_Port=0\nProtocol=1\nTimeOut=8\n";
  EXPECT_EQ(Transaction(), set);
  // None of these is a complete dotted address: one part missing, a part above 255, a trailing
  // blank and a host name. Each is stored as typed.
  for (const char* taken : {"172.16.1", "172.16.1.256", "172.16.1.2 ", "plc.example"}) {
    SetConfigurationStrings({{"IP_Addr", taken}});
    EXPECT_EQ(Transaction(), "Station=4\nIP_Addr=" + std::string(taken) +
                                 "\nMy_Port=0\nU71_Port=0\nProtocol=1\nTimeOut=8\n")
        << taken;
  }
  // Puts the address back to the value in set, so that the comparison after the next block can
  // show that nothing changed.
  SetConfigurationStrings({{"IP_Addr", "172.16.1.2"}});
  {
    drvtest::RecordingPrompt prompt;
    // The line break would turn the rest of the value into a second pair. The whole pair is left
    // out, so neither the address nor the timeout of 8 moves.
    SetConfigurationStrings({{"IP_Addr", "1.2.3.4\nTimeOut=1"}});
    EXPECT_EQ(prompt.asked.size(), 1u) << "the wrapper warns of a pair it leaves out";
  }
  EXPECT_EQ(Transaction(), set);
  // An empty text is a valid value and clears the address; the other settings keep theirs.
  SetConfigurationStrings({{"IP_Addr", ""}});
  ExpectConfigurationStrings({{"DefaultStation", "4"}, {"IP_Addr", ""}, {"My_Port", "0"},
                              {"U71_Port", "0"}, {"TimeOut", "8"}, {"Protocol", "1"}});
}

TEST(PaldorHSheet, PagesOfEachLibrary) {
  using drvtest::SheetCase;
  // These sheets have only the version page, so storing them has to return the station of 7
  // unchanged.
  for (const char* library : {"paldor_hcpu_drv", "paldor_hdp_drv", "paldor_hbus_drv"})
    drvtest::RunSheetCase({library, "Station=7\n", "Driver configuration", {"About"}, 1011, {}, {}, {}, {}, "", {},
                           "Station=7\n"});
  // Refused and accepted values lie next to each other: 64 and 63 here, 256 and 255 for the J4,
  // whose station range is wider.
  drvtest::RunSheetCase({"paldor_z24_drv", "", "Driver configuration", {"Settings", "About"}, 1011, {{191, "0"}},
                         {}, {}, {{191, "64"}}, "Please enter an integer between 0 and 63.", {{191, "63"}},
                         "Station=63\n"});
  drvtest::RunSheetCase({"paldor_j4_drv", "", "Driver configuration", {"Settings", "About"}, 1011, {{191, "1"}},
                         {}, {}, {{191, "256"}}, "Please enter an integer between 0 and 255.", {{191, "255"}},
                         "Station=255\n"});
  // 1016 and 1017 exclude each other, and choosing 1017 stores Protocol=1. The empty message means
  // that no refusal is expected, so a timeout of 64 is still in range.
  drvtest::RunSheetCase({"paldor_u71_drv", "", "Driver configuration", {"Settings", "About"}, 1011,
                         {{191, "255"}, {1012, ""}, {1013, "1280"}, {1014, "6010"}, {1015, "5"},
                          {1016, "checked"}, {1017, "unchecked"}},
                         {1017}, {{1016, "unchecked"}, {1017, "checked"}},
                         {{1012, "plc-unit"}, {1013, "2000"}, {1015, "64"}}, "", {},
                         "Station=255\nIP_Addr=plc-unit\nMy_Port=6010\nU71_Port=2000\nProtocol=1\nTimeOut=64\n"});
  // One above the limit is refused, and 0 then passes as the lowest timeout.
  drvtest::RunSheetCase({"paldor_u71_drv", "", "Driver configuration", {"Settings", "About"}, 1011, {}, {}, {},
                         {{1015, "65"}}, "Please enter an integer between 0 and 64.", {{1015, "0"}},
                         "Station=255\nIP_Addr=\nMy_Port=6010\nU71_Port=1280\nProtocol=0\nTimeOut=0\n"});
}

// The station edit of the U71 page is shown but cannot be edited, and the
// terminal's own port only with UDP; a disabled edit is stored all the same.
TEST(PaldorHSheet, EthernetUnitPageEnablesItsEdits) {
  DPLCDriver driver(drvtest::LibraryPath("paldor_u71_drv"));
  // Protocol=1 opens the sheet on TCP. The keys left out become 0 or empty, which is where
  // U71_Port=0 and TimeOut=0 in the final string come from.
  ASSERT_EQ(driver.SetConfigurationTransactionString("Station=3\nProtocol=1\nMy_Port=7\n"), 1);
  std::vector<std::pair<std::string, bool>> seen;
  drvtest::RunConfigure(driver, [&](QWidget* sheet) {
    auto* station = sheet->findChild<QLineEdit*>("191");
    auto* ownPort = sheet->findChild<QLineEdit*>("1014");
    ASSERT_NE(station, nullptr);
    ASSERT_NE(ownPort, nullptr);
    // Records both states under a label each time it is called, so the list can be compared as a
    // sequence after the sheet has closed.
    auto look = [&](const char* when) {
      seen.emplace_back(std::string(when) + " station", station->isEnabled());
      seen.emplace_back(std::string(when) + " own port", ownPort->isEnabled());
    };
    look("TCP");
    // click() also sends the clicked signal, as a user's click does, which merely setting the
    // checked state would not.
    qobject_cast<QAbstractButton*>(sheet->findChild<QWidget*>("1016"))->click();
    look("UDP");
    qobject_cast<QAbstractButton*>(sheet->findChild<QWidget*>("1017"))->click();
    look("TCP again");
    // setText works on a disabled edit too. The 8 differs from the 7 loaded at the start, so
    // My_Port=8 in the end shows that the edit itself was read.
    ownPort->setText("8");
    drvtest::Press(sheet, "1");
  });
  const std::vector<std::pair<std::string, bool>> expected = {
      {"TCP station", false},      {"TCP own port", false},       {"UDP station", false},
      {"UDP own port", true},      {"TCP again station", false},  {"TCP again own port", false}};
  EXPECT_EQ(seen, expected);
  std::string text;
  driver.GetConfigurationTransactionString(text);
  EXPECT_EQ(text, "Station=3\nIP_Addr=\nMy_Port=8\nU71_Port=0\nProtocol=1\nTimeOut=0\n");
}

}  // namespace
