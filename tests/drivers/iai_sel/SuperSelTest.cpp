// iai_sel_drv: ports, flags, variables and position data of the Super SEL
// controller, the datatypes the reader sets itself, the jog settings.

#include <gtest/gtest.h>

#include "common/DriverCases.h"
#include "common/SheetCases.h"

namespace {

// GoogleTest builds a new fixture for each test and runs SetUp before the body, so a setting
// changed in one test does not carry over into the next.
class SuperSel : public drvtest::DriverTest {
 protected:
  void SetUp() override { Open("iai_sel_drv"); }
};

// Each pair holds the text given and the text expected back, with nullptr for a refusal. The
// datatype can follow from the number: G250RF comes back as G250L, while G300RF keeps its RF and a
// plain G350 gains RD. For the wrap cases, 257 cut to 8 bits would be axis 1, and 65537 cut to 16
// bits would be I1.
TEST_F(SuperSel, ReadsAndChecksAddresses) {
  ExpectReads({
      {"", ""},
      {"I0", "I0"},
      {"I287", "I287"},
      {"Q300", "Q300"},
      {"Q587", "Q587"},
      {"M600", "M600"},
      {"M887", "M887"},
      {"P64", "P64"},
      {"G200", "G200"},
      {"G399", "G399RD"},
      {"L1", "L1"},
      {"L199", "L199RD"},
      {"E8", "E8SH"},
      {"C1", "C1"},
      {"PA1.1", "PA1.1"},
      {"PA8.2000", "PA8.2000"},
      {"64:R5", "64:R5"},
      {"pa2.15", "PA2.15"},
      {"G350", "G350RD"},
      {"G250RF", "G250L"},
      {"G300RF", "G300RF"},
      {"G299RB", "G299L"},
      {"E3", "E3SH"},
      {"5:I10", "5:I10"},
      {"G200I3", "G200I3"},
      {"I288", nullptr},
      {"Q299", nullptr},
      {"Q588", nullptr},
      {"M599", nullptr},
      {"H0", nullptr},
      {"H9", nullptr},
      {"P65", nullptr},
      {"G199", nullptr},
      {"G400", nullptr},
      {"L0", nullptr},
      {"L200", nullptr},
      {"PA0.5", nullptr},
      {"PA9.5", nullptr},
      {"PA1.0", nullptr},
      {"PA1.2001", nullptr},
      {"PA1", nullptr},
      {"PA257.5", nullptr},  // beyond 8 bits the axis would be another one
      {"I65537", nullptr},   // beyond 16 bits the number would be another one
      {"65:R5", nullptr},
      {":R5", nullptr},
      {"X5", nullptr},
  });
  // Three blanks differ from the empty text, which the first pair above accepts. They end in the
  // range error, and the message is read before another call can replace it.
  EXPECT_EQ(ValidationError("   "), -6);
  EXPECT_EQ(driver->GetLastErrorText(), "Invalid address, axis or program number");
  // The columns are text, base, datatype flag and index. G300 and E1 carry no suffix, yet split
  // into 0x4000 (RD) and 4096 (SH), because the reader sets these types from the device and
  // number. A station stays in the base.
  ExpectSplits({{"G300", "G300", 0x4000, 0}, {"L50", "L50", 2, 0}, {"E1", "E1", 4096, 0},
                {"I5", "I5", 1, 0}, {"3:G210I2L", "3:G210", 16, 2}});
  ExpectKinds({{"I5", 1, 0}, {"G200", 0, 1}, {"PA1.1", 0, 1}});
}

TEST_F(SuperSel, Arithmetic) {
  // Q numbers count from Q300, so Q305 is offset 5 and I10 minus Q305 gives 10 - 5 = 5. The device
  // letters play no part in the result.
  ExpectDifferences({{"Q310", "Q300", 10}, {"I10", "Q305", 5}});
  // Adding does not check the range: Q587 plus 1 gives Q588, which the next check expects
  // ValidateIO to refuse. A caller has to validate the sum.
  ExpectAdds({{"Q587", 1, "Q588"}, {"PA1.5", 2, "PA1.7"}, {"M600", 5, "M605"}});
  EXPECT_EQ(Validate("Q588"), 0);
  ExpectOrders({{"I5", "Q300", -1}, {"PA2.1", "PA1.1", 1}, {"2:I5", "I5", 1}, {"X5", "I5", drvtest::kUnreadable}});
  ExpectBuilds({{"G210", 16, 1, "G210I1L"}, {"G210", 4, 0, nullptr}});
}

TEST_F(SuperSel, JogSettings) {
  EXPECT_EQ(Transaction(),
            "Vel[1]=30\nVel[2]=30\nVel[3]=30\nVel[4]=30\nVel[5]=30\nVel[6]=30\nVel[7]=30\nVel[8]=30\n"
            "Acc[1]=0.3\nAcc[2]=0.3\nAcc[3]=0.3\nAcc[4]=0.3\nAcc[5]=0.3\nAcc[6]=0.3\nAcc[7]=0.3\nAcc[8]=0.3\n");
  EXPECT_EQ(driver->GetNoOfConfigurationStrings(), 16);
  // The index runs through the eight Vel entries first and then the eight Acc entries, so index 10
  // is Acc[3] (8 + 2) and index 1 is Vel[2]. An Acc value is written with at most two decimals
  // here, so 1.234 comes back as 1.23.
  SetConfigurationStrings({{"Acc[3]", "1.234"}, {"Vel[2]", "250"}, {"Acc[4]", "x"}, {"Other", "1"}});
  std::string key, value;
  ASSERT_EQ(driver->GetConfigurationString(10, key, value), 1);
  EXPECT_EQ(key + "=" + value, "Acc[3]=1.23");
  ASSERT_EQ(driver->GetConfigurationString(1, key, value), 1);
  EXPECT_EQ(key + "=" + value, "Vel[2]=250");
  ASSERT_EQ(driver->GetConfigurationString(11, key, value), 1);
  EXPECT_EQ(key + "=" + value, "Acc[4]=0.3") << "a value without a number leaves the setting";
  // Sixteen strings have the indexes 0 to 15, so 16 is the first one refused.
  EXPECT_EQ(driver->GetConfigurationString(16, key, value), 0);
  EXPECT_EQ(LastError(), -5);
  // Reading a transaction text replaces the whole set. Acc[3] still holds 1.23 from the strings
  // above and must fall back to 0.3, as the last search in this test checks.
  ASSERT_EQ(driver->SetConfigurationTransactionString("Vel[1]=100\nAcc[1]=1.5\nAcc[2]=0.25\n"), 1);
  const std::string text = Transaction();
  EXPECT_NE(text.find("Vel[1]=100\n"), std::string::npos);
  EXPECT_NE(text.find("Vel[5]=30\n"), std::string::npos) << "an absent key gives the default";
  EXPECT_NE(text.find("Acc[1]=1.5\nAcc[2]=0.25\nAcc[3]=0.3\n"), std::string::npos);
  ExpectSerialDefaults({1, 9600, 8, 1, 'N'});
  EXPECT_EQ(driver->IsFunctionSupported(3), 1);
  EXPECT_EQ(driver->IsFunctionSupported(4), 0);
}

// 2.5 in control 1015 is above the limit of 2 and brings the message, and 1.5 is then accepted.
// The stored text shows where the edits land: 1015 in Acc[2] and 1024 in Vel[4].
TEST(SuperSelSheet, JogSettingsPage) {
  drvtest::RunSheetCase({"iai_sel_drv", "", "Driver Configuration", {"Settings", "About"}, 1004,
                         {{1013, "0.3"}, {1014, "30"}, {1028, "30"}}, {}, {},
                         {{1015, "2.5"}, {1024, "3000"}}, "Please enter a number between 0.01 and 2.",
                         {{1015, "1.5"}},
                         "Vel[1]=30\nVel[2]=30\nVel[3]=30\nVel[4]=3000\nVel[5]=30\nVel[6]=30\nVel[7]=30\nVel[8]=30\n"
                         "Acc[1]=0.3\nAcc[2]=1.5\nAcc[3]=0.3\nAcc[4]=0.3\nAcc[5]=0.3\nAcc[6]=0.3\nAcc[7]=0.3\n"
                         "Acc[8]=0.3\n"});
}

}  // namespace
