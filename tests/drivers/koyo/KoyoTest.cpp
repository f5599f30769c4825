// ksequence_drv and directnet_drv: one design, two sets of constants. The
// cases both answer alike run against each; the ranges they differ in are a
// table of their own.

#include <gtest/gtest.h>

#include "common/DriverCases.h"
#include "common/SheetCases.h"

namespace {

// One parameter of the shared tests: the library to open, and the protocol and model names that
// GetSelectedPLCModel should return for it.
struct KoyoLibrary {
  const char* name;
  const char* protocol;
  const char* model;
};

// SetUp opens the library named by the test parameter, so each TEST_P below runs once for each
// entry of the INSTANTIATE_TEST_SUITE_P list.
class Koyo : public drvtest::DriverTest, public ::testing::WithParamInterface<KoyoLibrary> {
 protected:
  void SetUp() override { Open(GetParam().name); }
};

// Numbers are octal, so the address after V41237 is V41240 and the one after X777 is X1000.
// V200000 is 2 * 8^5 = 65536, one more than 16 bits hold. V18 keeps the digit it could read, while
// V8 has no octal digit at all and fails.
TEST_P(Koyo, ReadsOctalAddressesWithStations) {
  ExpectReads({
      {"", ""},
      {"V0", "V0"},
      {"V41237", "V41237"},
      {"X777", "X777"},
      {"C1777", "C1777"},
      {"90:V0", "90:V0"},
      {"x7", "X7"},
      {"vx5", "VX5"},
      {"V0100", "V100"},
      {"5:X17", "5:X17"},
      {"V18", "V1"},  // reading stops at the first digit that is not octal
      {"VCT5", "VCT5"},
      {"CTA3", "CTA3"},
      {"TA3", "TA3"},
      {"CT177", "CT177"},
      {"V100ALARM", "V100ALARM"},
      {"V100L+", "V100L+"},
      {"V100I3", "V100I3"},
      {"V100BI", "V100BI"},  // the "I" of a suffix is no index register
      {"V100I9", "V100"},
      {"V41240", nullptr},
      {"X1000", nullptr},
      {"91:V0", nullptr},
      {"0:V0", nullptr},
      {":V0", nullptr},
      {"V", nullptr},
      {"Q5", nullptr},
      {"V8", nullptr},
      {"V200000", nullptr},  // beyond 16 bits
      {"GX0", nullptr},
      {"GY0", nullptr},
      {"V1234567890123456789012345678901", nullptr},  // longer than any address
  });
  EXPECT_EQ(ValidationError("   "), -6);
  // GX0 reads as an address but has no range, so it gives the range error, unlike V8, which fails
  // while being read.
  EXPECT_EQ(ValidationError("GX0"), -6);
  EXPECT_EQ(driver->GetLastErrorText(), "Invalid address or station");
  EXPECT_EQ(ValidationError("V8"), -13) << "unreadable: no error code";
  // The empty text counts as a bit device here, and an unreadable one as neither kind.
  ExpectKinds({{"", 1, 0}, {"X0", 1, 0}, {"VX0", 0, 1}, {"TA0", 0, 1}, {"V8", 0, 0}});
  EXPECT_EQ(driver->AddressBase("X10"), 10);
}

TEST_P(Koyo, ArithmeticAndDatatypes) {
  // The sum is worked out on the value and written in octal: 5 + 3 = 8 becomes V10, with station,
  // index and suffix kept. X777 plus 1 gives X1000 without a range check, which the Validate call
  // below then expects to be refused.
  ExpectAdds({{"V7", 1, "V10"}, {"X777", 1, "X1000"}, {"2:V5I2L", 3, "2:V10I2L"}, {"GX0", 1, nullptr}});
  EXPECT_EQ(Validate("X1000"), 0);
  // X20 is 16 and V17 is 15, so the difference is 1 although the devices differ.
  ExpectDifferences({{"V10", "V7", 1}, {"X20", "V17", 1}, {"V8", "V7", 0, false}});
  // X5 sorts before V5, so the order is not alphabetical. GX0 can be compared even though adding
  // to it fails.
  ExpectOrders({{"V10", "V7", 1}, {"1:V5", "V5", -1}, {"X5", "V5", -1}, {"GX0", "GX0", 0}, {"V8", "V7", drvtest::kUnreadable}});
  // A bit device drops the suffix, so X5L splits into X5 with datatype 1.
  ExpectSplits({{"2:V100I2L", "2:V100", 16, 2}, {"X5L", "X5", 1, 0}, {"V5RD", "V5", 0x4000, 0}});
  // The datatype is a set of flags. 9 is 8 + 1 and is written with the "+" of flag 8, while 4, 32
  // and 0x8000 have no form here and make the build fail.
  ExpectBuilds({{"V100", 0x4000, 1, "V100I1RD"}, {"V100", 4, 0, nullptr}, {"V100", 32, 0, nullptr},
                {"V100", 0x8000, 0, nullptr}, {"V100", 9, 0, "V100+"}});
  ExpectSplitBuildRoundTrips({"2:V100I2L", "X5", "VX3LB"});
}

TEST_P(Koyo, DefaultStationAndIdentity) {
  std::string protocol, model;
  ASSERT_EQ(driver->GetSelectedPLCModel(protocol, model), 1);
  EXPECT_EQ(protocol, GetParam().protocol);
  EXPECT_EQ(model, GetParam().model);
  EXPECT_EQ(Transaction(), "DefaultStation=1\n");
  ExpectConfigurationStrings({{"DefaultStation", "1"}});
  // The transaction text is stored without a range check: 99 is kept, although addresses take
  // stations from 1 to 90 only. An empty text restores 1.
  ExpectTransactions({{"DefaultStation=99\n", "DefaultStation=99\n"}, {"", "DefaultStation=1\n"}});
  // Pairs are applied in order, so the last DefaultStation wins, and the unknown key between them
  // does not stop the rest.
  SetConfigurationStrings({{"DefaultStation", "5"}, {"Other", "7"}, {"DefaultStation", "6"}});
  EXPECT_EQ(Transaction(), "DefaultStation=6\n");
  ExpectSerialDefaults({1, 9600, 8, 1, 'O'});
  for (int16_t f : {1, 3, 4}) EXPECT_EQ(driver->IsFunctionSupported(f), 1) << f;
  EXPECT_EQ(driver->IsFunctionSupported(2), 0);
  EXPECT_EQ(driver->MaxLenAddress(), 16);
  int32_t datatype = 0;
  EXPECT_EQ(driver->GetDefaultDatatype("V0", datatype), 0);
  // The error code must be read right after the refused call, before another one replaces it.
  EXPECT_EQ(LastError(), -4);
}

// The last argument names each test instance after its library. GoogleTest allows only letters,
// digits and underscores there, so a new library name has to keep to these.
INSTANTIATE_TEST_SUITE_P(Libraries, Koyo,
                         ::testing::Values(KoyoLibrary{"ksequence_drv", "KSEQ", "Kseq"},
                                           KoyoLibrary{"directnet_drv", "DNET", "Dnet"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The ranges in which the two libraries differ.
TEST(KoyoRanges, KSequenceIsNarrowerThanDirectNet) {
  // An address with the ValidateIO answer expected from each library, 1 for valid and 0 for
  // refused.
  struct Case {
    const char* text;
    int16_t ksequence;
    int16_t directnet;
  };
  // The numbers are octal: CT177 is 127 and CT200 is 128, T777 is 511 and T1000 is 512. Most pairs
  // sit on both sides of a limit.
  const Case cases[] = {{"CT177", 1, 1}, {"CT200", 0, 1}, {"VX40", 0, 1}, {"T400", 0, 1},
                        {"VCT7", 1, 1},  {"VCT10", 0, 1}, {"T777", 0, 1}, {"T1000", 0, 0}};
  for (const char* lib : {"ksequence_drv", "directnet_drv"}) {
    DPLCDriver driver(drvtest::LibraryPath(lib));
    ASSERT_TRUE(driver.IsValid());
    for (const Case& c : cases) {
      // The entry point takes a writable char pointer, so the literal is copied into a string
      // first.
      std::string copy = c.text;
      EXPECT_EQ(driver.GetEntryPoints().ValidateIO(driver.GetDriverHandle(), copy.data()),
                std::string(lib) == "ksequence_drv" ? c.ksequence : c.directnet)
          << lib << " " << c.text;
    }
    // The older datatype names of DirectNET have no BCD System.
    std::string suffix, name;
    int16_t code = -1;
    // The call succeeds for both libraries even when there is no name, so a caller has to test the
    // name and not the return value.
    ASSERT_EQ(driver.GetDatatypeString(0x8000, suffix, name, code), 1);
    EXPECT_EQ(name.empty(), std::string(lib) == "directnet_drv") << lib;
  }
}

// 91 is one above the limit and brings the message; 90 is accepted and stored. The arrow key wraps
// from 90 to 1, the lowest station.
TEST(KoyoSheet, DefaultStationPage) {
  for (const char* lib : {"ksequence_drv", "directnet_drv"}) {
    drvtest::RunSheetCase({lib, "", "Driver Configuration", {"Settings", "About"}, 1004, {{1004, "1"}}, {}, {},
                           {{1004, "91"}}, "Please enter an integer between 1 and 90.", {{1004, "90"}},
                           "DefaultStation=90\n"});
  }
  EXPECT_EQ(drvtest::EditAfterArrowKey("ksequence_drv", 1004, "90", true), "1");
}

}  // namespace
