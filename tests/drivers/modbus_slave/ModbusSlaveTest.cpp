// modbus_slave_drv: the master's five-digit references typed in upper case,
// its own bit rules for SubtractIO and CmpIO, the settings and the sheet.

#include <gtest/gtest.h>

#include "common/DriverCases.h"
#include "common/SheetCases.h"

namespace {

// Runs the Modbus slave driver through the shared address, settings and sheet tables, with the
// library opened for each fixture test. Address tests read a text first and then take it apart,
// rebuild it, step it and compare it; settings tests write a transaction string or named values
// and read the whole string back. Settings stay in the driver until the next write, so the reads
// after a change of AddrForm see the new addressing. The sheet test works outside the fixture and
// checks what is stored after the pages have been used.
class ModbusSlave : public drvtest::DriverTest {
 protected:
  void SetUp() override { Open("modbus_slave_drv"); }
};

TEST_F(ModbusSlave, ReadsUpperCaseDecimalReferences) {
  // A null pointer marks a refused text. A stray letter refuses the whole text instead of ending
  // the number, so 4000E is not read as 4000. BY and BI are kept in the text written back.
  ExpectReads({
      {"", ""},
      {"\n", ""},
      {"40001L", "40001L"},
      {"40001l", nullptr},  // letters are typed in upper case
      {"40001A", nullptr},
      {"40001C", nullptr},
      {"4000E", nullptr},
      {"49999", "49999"},
      {"50000", nullptr},
      {"43000", "43000"},  // beyond the page's 2047, still valid
      {"1:40001", "01:40001"},
      {"40001.3", "40001.3"},
      {"40001.16", nullptr},
      {"40001BY", "40001BY"},
      {"40001I3", "40001I3"},
      {"40001BI", "40001BI"},
      {"   40001", "40001"},
      {(std::string(15, '0') + "40001").c_str(), nullptr},
  });
  EXPECT_EQ(driver->SetConfigurationTransactionString("AddrForm=5\n"), 1);
  // The value 5 acts as counting from 1, so number 0 of a class is refused.
  ExpectReads({{"40000", nullptr}, {"00000", nullptr}, {"40001", "40001"}});
}

TEST_F(ModbusSlave, DatatypesAndArithmetic) {
  // BY is accepted in a text but splits to the plain word flag 2, so building from that flag does
  // not bring it back. A bit keeps its index: .2I4 gives flag 1 and index 4.
  ExpectSplits({
      {"40001BY", "40001", 2, 0},
      {"40001L", "40001", 16, 0},
      {"00001", "00001", 1, 0},
      {"1:40001.2I4", "01:40001.2", 1, 4},
  });
  ExpectBuilds({{"40001", 0x10000, 0, nullptr}, {"40001", 16, 1, "40001I1L"}, {"40001", 4, 0, nullptr}});
  ExpectDatatypes({{"40001", 0x10000, 0}, {"40001", 64, 1}});
  // Bits count only when both addresses have one: 40002.3 less 40001.1 is 16 + 2 = 18, but less
  // plain 40001 it is 1, the distance in registers.
  ExpectDifferences({{"40002.3", "40001", 1}, {"40002.3", "40001.1", 18}, {"40001", "40002.3", -1}});
  // A register sorts ahead of its own bit 0, and the class outweighs the number.
  ExpectOrders({{"40001.0", "40001", 1}, {"1:40001", "40001", -1}, {"00009", "40001", -1}, {"40001.2", "40001.1", 1}});
  ExpectAdds({{"40001.15", 1, "40002.0"}, {"40010", -5, "40005"}});
  ExpectKinds({{"00001", 1, 0}, {"40001", 0, 1}, {"40001.1", 1, 0}, {"", 0, 1}});
}

TEST_F(ModbusSlave, Settings) {
  EXPECT_EQ(Transaction(), "Prot=0\nStn=2\nFormat=0\nAddrForm=0\nBlockSize=32\n");
  ExpectConfigurationStrings({{"DefaultStation", "2"}, {"Format", "0"}, {"AddrForm", "0"}, {"BlockSize", "32"}});
  // The 0 closing the last row is the expected return value: index 1 names no protocol here, yet
  // Stn=4 from the same string is applied.
  ExpectTransactions({
      {"Stn=9\nFormat=1\nAddrForm=1\nBlockSize=16\n", "Prot=0\nStn=9\nFormat=1\nAddrForm=1\nBlockSize=16\n"},
      {"", "Prot=0\nStn=2\nFormat=0\nAddrForm=0\nBlockSize=32\n"},  // the block size keeps 32
      {"Prot=1\nStn=4\n", "Prot=0\nStn=4\nFormat=0\nAddrForm=0\nBlockSize=32\n", 0},
  });
  // The setting named DefaultStation is the one that the transaction string carries as Stn.
  SetConfigurationStrings({{"BlockSize", "64"}, {"DefaultStation", "3"}});
  EXPECT_EQ(Transaction(), "Prot=0\nStn=3\nFormat=0\nAddrForm=0\nBlockSize=64\n");
  ExpectSerialDefaults({1, 9600, 8, 1, 'N'});
  EXPECT_EQ(driver->IsFunctionSupported(1), 1);
  EXPECT_EQ(driver->IsFunctionSupported(2), 0);
  EXPECT_EQ(driver->IsFunctionSupported(3), 1);
  EXPECT_EQ(driver->IsFunctionSupported(4), 0);
}

TEST(ModbusSlaveSheet, PagesAndStore) {
  const std::vector<std::string> tabs = {"Settings", "Addressing", "Data format", "About"};
  // Clicking 1014 and 1012 yields AddrForm=1 and Format=1. Station 70 is refused and 7 stored,
  // while the block size, never touched on the pages, stays at 32.
  drvtest::RunSheetCase({"modbus_slave_drv", "", "Driver configuration", tabs, 1004,
                         {{191, "2"}, {1013, "checked"}, {1011, "checked"}}, {1014, 1012}, {},
                         {{191, "70"}}, "Please enter an integer between 0 and 63.", {{191, "7"}},
                         "Prot=0\nStn=7\nFormat=1\nAddrForm=1\nBlockSize=32\n"});
  // Any start address above 0 is 1-based; the block size goes through
  // unchanged.
  drvtest::RunSheetCase({"modbus_slave_drv", "AddrForm=5\nBlockSize=99\n", "Driver configuration", tabs, 1004,
                         {{1014, "checked"}}, {}, {}, {}, "", {},
                         "Prot=0\nStn=2\nFormat=0\nAddrForm=1\nBlockSize=99\n"});
}

}  // namespace
