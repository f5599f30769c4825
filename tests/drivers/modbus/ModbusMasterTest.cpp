// modbus_drv: the register references in their three addressing forms, the
// settings and the transaction string, the settings sheet.

#include <gtest/gtest.h>

#include <QTabWidget>
#include <QTreeWidget>

#include "common/DriverCases.h"
#include "common/SheetCases.h"

namespace {

// Drives the Modbus master driver through tables that pair an address text, a settings string or a
// sheet entry with the expected answer. The ModbusMaster fixture opens the library for each test,
// Use switches the addressing through a transaction string, and the Expect helpers then read,
// split, build, step and compare addresses under the settings in force. Those settings live in the
// driver, so order within a test matters: whatever one call sets holds for the tables after it.
// The sheet tests use a driver outside the fixture and are judged by what the widgets show and
// what is stored.
constexpr const char* kDefaults =
    "Prot=1\nStn=2\nFormat=0\nAddrForm=0\nBlockSize=32\nMaxAddress=0\nAddressBase=0\nClockIO=\n";

class ModbusMaster : public drvtest::DriverTest {
 protected:
  void SetUp() override { Open("modbus_drv"); }
  // A key missing from the string goes back to a fixed value instead of keeping its present one,
  // so each call replaces the whole set of settings. A failed ASSERT here ends only this helper,
  // and the calling test runs on.
  void Use(const char* settings) { ASSERT_EQ(driver->SetConfigurationTransactionString(settings), 1); }
};

TEST_F(ModbusMaster, FiveDigitDecimalReferences) {
  // Each pair holds the typed text and the form the driver writes back; a null pointer means the
  // text is refused. The first of the five digits is the class and the other four are the number,
  // so 1 is padded to 00001 and 49999 is the highest reference. The station is padded to two
  // digits, suffix letters are raised to upper case, and the index is written ahead of the type
  // letters whichever way round they were typed.
  ExpectReads({
      {"", ""},
      {"\n", ""},
      {"40001", "40001"},
      {"1", "00001"},  // a lone digit is coil 1
      {"0", "00000"},
      {"49999", "49999"},
      {"50000", nullptr},
      {"20001", "20001"},  // class 2 is read like the others
      {"1:40001l+", "01:40001L+"},
      {":40001", "00:40001"},
      {"256:40001", "00:40001"},  // the station keeps its low 8 bits
      {"3.2", "00003.2"},
      {"40001.15", "40001.15"},
      {"40001.16", nullptr},
      {"40001.", nullptr},
      {"4000A", "04000"},  // a letter ends the decimal number and is dropped
      {"A", nullptr},      // a number text without a digit names no register
      {"40001RH", "40001RH"},
      {"40001I3L", "40001I3L"},
      {"40001LI3", "40001I3L"},
      {"40001BI", "40001"},  // the 'I' of "BI" is no index register
      {"40001I9", "40001"},
      {"   40001", "40001"},
      {"40001 ", nullptr},
      {"40001X", nullptr},
      {"40001PRE", nullptr},
      {"40001LP", nullptr},
  });
}

TEST_F(ModbusMaster, PartsLongerThanTheirBuffersAreRefused) {
  // Holds 18 zeros. With "1" added the station part is 19 characters long, the most that is taken;
  // with "01" it is 20 and refused.
  const std::string nineteen(18, '0');
  // The number and the suffix have the same limit: 14 zeros and five digits make 19 characters and
  // pass, 15 zeros make 20 and fail, and 19 plus signs pass as a single one. The temporary strings
  // live until the end of this statement, so the c_str() pointers stay valid while the cases run.
  ExpectReads({
      {(nineteen + "1:40001").c_str(), "01:40001"},
      {(nineteen + "01:40001").c_str(), nullptr},
      {(std::string(14, '0') + "40001").c_str(), "40001"},
      {(std::string(15, '0') + "40001").c_str(), nullptr},
      {("40001" + std::string(19, '+')).c_str(), "40001+"},
      {("40001" + std::string(20, '+')).c_str(), nullptr},
  });
}

TEST_F(ModbusMaster, StartAddressOne) {
  Use("AddrForm=1\n");
  // Numbers now count from 1, so number 0 is refused in each class tried, while the empty address
  // stays valid.
  ExpectReads({{"40000", nullptr}, {"00000", nullptr}, {"10000", nullptr}, {"40001", "40001"}, {"", ""}});
}

TEST_F(ModbusMaster, SixDigitDecimalReferences) {
  Use("MaxAddress=1\n");
  // The class digit is followed by five digits that may not exceed 65535, hence 465535 passes and
  // 465536 does not. Short texts are padded on the left, so 40001 becomes 040001: class 0 with
  // number 40001, no longer a class 4 register.
  ExpectReads({
      {"465535", "465535"},
      {"465536", nullptr},
      {"499999", nullptr},
      {"500000", nullptr},
      {"1", "000001"},
      {"40001", "040001"},
  });
}

TEST_F(ModbusMaster, HexadecimalReferences) {
  // Four hexadecimal digits after the class already reach FFFF, so MaxAddress makes no difference
  // to these texts and one table serves both settings.
  for (const char* settings : {"AddressBase=1\n", "AddressBase=1\nMaxAddress=1\n"}) {
    SCOPED_TRACE(settings);
    Use(settings);
    ExpectReads({
        {"4FFFF", "4FFFF"},
        {"4ffffL", "4FFFFL"},
        {"50000", nullptr},
        {"1", "00001"},
        {"3000A.4", "3000A.4"},
        {"12:4000F", "12:4000F"},
    });
  }
}

TEST_F(ModbusMaster, BitAndWordReferences) {
  // The two numbers are the answers to "is it a bit" and "is it a word". Classes 0 and 1 are bits,
  // 3 and 4 are words, and a bit number turns a word register into a bit. The empty address counts
  // as a word; an unreadable one is neither.
  ExpectKinds({
      {"", 0, 1},
      {"00001", 1, 0},
      {"10001", 1, 0},
      {"30001", 0, 1},
      {"40001", 0, 1},
      {"40001.3", 1, 0},
      {"X", 0, 0},
  });
}

TEST_F(ModbusMaster, SplitsAndBuilds) {
  // Each row gives the text, the address without index and type suffix, the datatype flag and the
  // index number. A plain word gives 2 and a bit gives 1 even with a suffix, as 00001L shows. RH
  // and BI have no flag of their own here and fall back to 2.
  ExpectSplits({
      {"", "", 2, 0},
      {"40001I3L", "40001", 16, 3},
      {"1:40001.3L", "01:40001.3", 1, 0},
      {"00001L", "00001", 1, 0},
      {"40001", "40001", 2, 0},
      {"40001+", "40001", 8, 0},
      {"40001L+", "40001", 64, 0},
      {"40001RB", "40001", 128, 0},
      {"40001RF", "40001", 256, 0},
      {"40001SB", "40001", 1024, 0},
      {"40001LB", "40001", 2048, 0},
      {"40001SH", "40001", 4096, 0},
      {"40001LH", "40001", 8192, 0},
      {"40001RD", "40001", 0x4000, 0},
      {"40001RH", "40001", 2, 0},
      {"40001BI", "40001", 2, 0},
      {"X", nullptr, 0, 0},
  });
  // Building does not look at the class, so the coil 00001 takes a "+" as well. Flag 3 adds no
  // suffix, and flags such as 4 and 512 are refused.
  ExpectBuilds({
      {"40001", 16, 3, "40001I3L"},
      {"40001", 3, 0, "40001"},
      {"1:00001", 8, 0, "01:00001+"},
      {"40001", 0x4000, 8, "40001I8RD"},
      {"40001", 4, 0, nullptr},
      {"40001", 32, 0, nullptr},
      {"40001", 0x8000, 0, nullptr},
      {"40001", 512, 0, nullptr},
      {"X", 2, 0, nullptr},
  });
  // These texts are already in the form the driver writes, so splitting and building again has to
  // return them unchanged.
  ExpectSplitBuildRoundTrips({"40001I3L", "01:40001.3", "30005LH", "00007"});
  // The answer depends on the flag alone: a register and a coil give the same result for each flag
  // tried.
  for (const char* address : {"40001", "00001"}) {
    for (int32_t flag : {1, 2, 8, 16, 64, 128, 256, 1024, 2048, 4096, 8192, 0x4000})
      ExpectDatatypes({{address, flag, 1}});
    ExpectDatatypes({{address, 4, 0}, {address, 32, 0}, {address, 0x8000, 0}});
  }
}

TEST_F(ModbusMaster, AddsSubtractsAndCompares) {
  // A step past bit 15 carries into the next register at bit 0. Otherwise the number moves and the
  // station, index and suffix stay, and the empty address stays empty.
  ExpectAdds({
      {"40001.15", 1, "40002.0"},
      {"40001.15", -1, "40001.15"},  // a bit never moves back
      {"40001.3", 0, "40001.3"},
      {"40010", -5, "40005"},
      {"1:40010I2L", 5, "01:40015I2L"},
      {"", 3, ""},
      {"X", 1, nullptr},
  });
  // If the first address has a bit, the distance is counted in bits, 16 to a register: 40002.3
  // less 40001.1 is 16 + 2 = 18. Against plain 40001 it is 20, one more than the distance to bit
  // 0. If the first has no bit, only the registers are subtracted.
  ExpectDifferences({
      {"40010", "40001", 9},
      {"40002.3", "40001.1", 18},
      {"40002.3", "40001", 20},
      {"40001", "40002.3", -1},
      {"00005", "40001", 4},  // classes are not compared
      {"40001", "X", 0, false},
  });
  // The class outweighs the number, so 00009 comes before 40001. An address without a station
  // sorts after station 1, and a plain register after its own bit 0.
  ExpectOrders({
      {"40001.0", "40001", -1},
      {"40001", "40001.0", 1},
      {"1:40001", "40001", -1},
      {"00009", "40001", -1},
      {"40002", "40001", 1},
      {"40001.2", "40001.1", 1},
      {"40001", "40001", 0},
      {"X", "40001", drvtest::kUnreadable},
  });
}

TEST_F(ModbusMaster, ConfigurationStrings) {
  EXPECT_EQ(Transaction(), kDefaults);
  ExpectConfigurationStrings({{"DefaultStation", "2"}, {"Format", "0"}, {"AddrForm", "0"}, {"BlockSize", "32"},
                              {"AddressBase", "0"}, {"MaxAddress", "0"}, {"ClockIO", ""}});
  // The clock register is read with the addressing as it stands at that
  // point of the batch.
  SetConfigurationStrings({{"AddressBase", "1"}, {"ClockIO", "4000A"}, {"DefaultStation", "9"}, {"Other", "1"}});
  // "Other" names no setting and is passed over; the remaining pairs of the batch still take
  // effect.
  ExpectConfigurationStrings({{"DefaultStation", "9"}, {"Format", "0"}, {"AddrForm", "0"}, {"BlockSize", "32"},
                              {"AddressBase", "1"}, {"MaxAddress", "0"}, {"ClockIO", "4000A"}});
  // The pairs are applied from front to back. At the second one the base is still decimal, so the
  // A is dropped and 4000 is kept; once the base changes, the same number shows as FA0, which is
  // 15 * 256 + 10 * 16.
  SetConfigurationStrings({{"AddressBase", "0"}, {"ClockIO", "4000A"}, {"AddressBase", "1"}});
  std::string key, value;
  // Index 6 is the seventh setting, ClockIO, counted in the order of the list above.
  ASSERT_EQ(driver->GetConfigurationString(6, key, value), 1);
  EXPECT_EQ(value, "00FA0") << "read as decimal 4000, shown in hexadecimal";
  SetConfigurationStrings({{"ClockIO", "garbage"}});
  ASSERT_EQ(driver->GetConfigurationString(6, key, value), 1);
  EXPECT_EQ(value, "") << "an unreadable clock register is not reported";
}

TEST_F(ModbusMaster, TransactionString) {
  // Each pair is the string given and the string read back. A fresh driver reports Prot=1, but a
  // string without that key selects 0. A semicolon parts pairs as well as a line break does. In
  // the last case bit 16 does not exist, and the clock register is kept without it, although the
  // same text is refused as an address.
  ExpectTransactions({
      {"Prot=1\nStn=5\nFormat=1\nAddrForm=1\nBlockSize=64\nMaxAddress=1\nAddressBase=0\nClockIO=400010\n",
       "Prot=1\nStn=5\nFormat=1\nAddrForm=1\nBlockSize=64\nMaxAddress=1\nAddressBase=0\nClockIO=400010\n"},
      // Absent keys: the block size keeps its default of 32, not 0.
      {"", "Prot=0\nStn=2\nFormat=0\nAddrForm=0\nBlockSize=32\nMaxAddress=0\nAddressBase=0\nClockIO=\n"},
      {"Stn=7;AddressBase=1\nClockIO=4ffff\n",
       "Prot=0\nStn=7\nFormat=0\nAddrForm=0\nBlockSize=32\nMaxAddress=0\nAddressBase=1\nClockIO=4FFFF\n"},
      {"Prot=1\nBlockSize=0\n",
       "Prot=1\nStn=2\nFormat=0\nAddrForm=0\nBlockSize=0\nMaxAddress=0\nAddressBase=0\nClockIO=\n"},
      {"Prot=1\nClockIO=40001.16\n",
       "Prot=1\nStn=2\nFormat=0\nAddrForm=0\nBlockSize=32\nMaxAddress=0\nAddressBase=0\nClockIO=40001\n"},
  });
}

TEST_F(ModbusMaster, ProtocolIndexSelectsTheProtocol) {
  // Asks the driver again on every call, because the answer follows the selected protocol: 7 data
  // bits for ASCII, 8 for RTU.
  auto dataBits = [&] {
    int16_t port, bits, stop;
    int32_t baud;
    char parity;
    EXPECT_EQ(driver->GetDefaultSerialCommPar(port, baud, bits, stop, parity), 1);
    return bits;
  };
  std::string protocol, model;
  ExpectSerialDefaults({1, 9600, 8, 1, 'N'});
  ASSERT_EQ(driver->SelectPLCModel("ModBus ASCII", "ModBus"), 1);
  EXPECT_EQ(dataBits(), 7);
  // The selected protocol follows the index the string carries, and with it
  // the serial defaults.
  ASSERT_EQ(driver->SetConfigurationTransactionString("Prot=1\n"), 1);
  driver->GetSelectedPLCModel(protocol, model);
  EXPECT_EQ(protocol, "ModBus RTU");
  EXPECT_EQ(model, "ModBus");
  EXPECT_EQ(dataBits(), 8);
  ASSERT_EQ(driver->SetConfigurationTransactionString("Prot=0\nStn=4\n"), 1);
  driver->GetSelectedPLCModel(protocol, model);
  EXPECT_EQ(protocol, "ModBus ASCII");
  EXPECT_EQ(dataBits(), 7);
  // An index that names no protocol leaves the selection; the call says so.
  EXPECT_EQ(driver->SetConfigurationTransactionString("Prot=2\nStn=6\n"), 0);
  EXPECT_EQ(LastError(), -5);
  driver->GetSelectedPLCModel(protocol, model);
  EXPECT_EQ(protocol, "ModBus ASCII");
  // The rest of the string is applied although the call returned 0: Stn has become 6.
  EXPECT_EQ(Transaction(), "Prot=0\nStn=6\nFormat=0\nAddrForm=0\nBlockSize=32\nMaxAddress=0\nAddressBase=0\nClockIO=\n");
}

TEST_F(ModbusMaster, FunctionsAndConstants) {
  for (int16_t f : {1, 2, 3, 4}) EXPECT_EQ(driver->IsFunctionSupported(f), 1) << f;
  for (int16_t f : {0, 5, -1}) EXPECT_EQ(driver->IsFunctionSupported(f), 0) << f;
  EXPECT_EQ(driver->AddressBase("40001"), 10);
  EXPECT_EQ(driver->MaxLenAddress(), 15);
  int32_t datatype = 0;
  // The driver offers no default datatype: the call returns 0 and the last error reads -4.
  EXPECT_EQ(driver->GetDefaultDatatype("40001", datatype), 0);
  EXPECT_EQ(LastError(), -4);
}

TEST(ModbusMasterSheet, PagesRangesAndStoreOrder) {
  // The sheet opens on the defaults, and choosing 1014 and 1018 changes the range labels at once,
  // from 00000-09999 to 000001-065535 for the first class. Station 64 is one above the limit and
  // brings the message; after that only the station is typed again, so the 128 and 40010 entered
  // before must have survived the refusal.
  drvtest::RunSheetCase({
      "modbus_drv",
      "",
      "Driver configuration",
      {"Settings", "Addressing", "Data format", "About"},
      1004,
      {{191, "2"}, {192, "32"}, {193, ""}, {1013, "checked"}, {1017, "checked"}, {1015, "checked"},
       {1011, "checked"}, {1019, "00000-09999"}, {1020, "10000-19999"}, {1021, "30000-39999"},
       {1022, "40000-49999"}},
      {1014, 1018},
      {{1019, "000001-065535"}, {1020, "100001-165535"}, {1021, "300001-365535"}, {1022, "400001-465535"}},
      {{191, "64"}, {192, "128"}, {193, "40010"}},
      "Please enter an integer between 0 and 63.",
      {{191, "7"}},
      // The clock register is read with the addressing before the sheet:
      // five-digit holding register 10, then written in six digits.
      "Prot=1\nStn=7\nFormat=0\nAddrForm=1\nBlockSize=128\nMaxAddress=1\nAddressBase=0\nClockIO=400010\n",
  });
  // Here the sheet opens on hexadecimal with the full range. Choosing 1017 cuts it to 9999
  // numbers, which reads 270F in hexadecimal, and 1014 moves its start to 1. The block size is
  // tried at 0, just below its range, and then at the lowest accepted value, 1.
  drvtest::RunSheetCase({
      "modbus_drv",
      "Prot=1\nAddressBase=1\nMaxAddress=1\nFormat=1\nClockIO=4000A\n",
      "Driver configuration",
      {"Settings", "Addressing", "Data format", "About"},
      1004,
      {{193, "4000A"}, {1016, "checked"}, {1018, "checked"}, {1012, "checked"}, {1019, "00000-0FFFF"},
       {1022, "40000-4FFFF"}},
      {1014, 1017, 1011},
      {{1019, "00001-0270F"}, {1020, "10001-1270F"}, {1021, "30001-3270F"}, {1022, "40001-4270F"}},
      {{192, "0"}},
      "Please enter an integer between 1 and 128.",
      {{192, "1"}},
      "Prot=1\nStn=2\nFormat=0\nAddrForm=1\nBlockSize=1\nMaxAddress=0\nAddressBase=1\nClockIO=4000A\n",
  });
}

TEST(ModbusMasterSheet, VersionPageListsBothProtocols) {
  DPLCDriver driver(drvtest::LibraryPath("modbus_drv"));
  std::vector<std::vector<std::string>> rows;
  drvtest::RunConfigure(driver, [&](QWidget* sheet) {
    // The list is read without turning to its page, so it has to be filled by the time the sheet
    // is shown.
    auto* list = sheet->findChild<QTreeWidget*>("1004");
    ASSERT_NE(list, nullptr);
    for (int i = 0; i < list->topLevelItemCount(); ++i)
      rows.push_back({list->topLevelItem(i)->text(0).toStdString(), list->topLevelItem(i)->text(1).toStdString(),
                      list->topLevelItem(i)->text(2).toStdString()});
    drvtest::Press(sheet, "2");
  });
  // The rows stand in the order of the Prot index, ASCII being 0 and RTU 1.
  EXPECT_EQ(rows, (std::vector<std::vector<std::string>>{{"Modbus Master ASCII", "MODBUS Master", "2.00"},
                                                         {"Modbus Master RTU", "MODBUS Master", "2.00"}}));
}

}  // namespace
