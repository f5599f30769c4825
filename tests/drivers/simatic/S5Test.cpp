// s5_dp_drv and s5_pg_drv: one S5 address syntax (each language reads only
// its own mnemonics), the German conversion form, the ports they run on.

#include <gtest/gtest.h>

#include "common/DriverCases.h"
#include "common/SheetCases.h"

namespace {

// Holds what differs between the two S5 libraries, so that one set of tests can run on both. The
// tests open the library by name, pick the English model by its two names and derive the expected
// port behaviour from the port number.
struct S5Library {
  const char* name;
  const char* protocol;
  const char* englishModel;
  // 9 stands for Profibus in these tests; PortsAndConfiguration chooses its expected answers by
  // it.
  int16_t port;
};

class S5 : public drvtest::DriverTest, public ::testing::WithParamInterface<S5Library> {
 protected:
  void SetUp() override { Open(GetParam().name); }
  void English() { ASSERT_EQ(driver->SelectPLCModel(GetParam().protocol, GetParam().englishModel), 1); }
  // Works on a copy, because the entry point takes a writable buffer. "<0>" stands for a failed
  // call, which keeps it apart from a success with empty output. FromConv follows the same pattern
  // in the other direction.
  std::string ToConv(const char* address) {
    std::string copy = address;
    char out[64] = "";
    if (!driver->GetEntryPoints().IOToConvNotation(driver->GetDriverHandle(), copy.data(), out, sizeof out)) return "<0>";
    return out;
  }
  std::string FromConv(const char* conv) {
    std::string copy = conv;
    char out[64] = "";
    if (!driver->GetEntryPoints().IOFromConvNotation(driver->GetDriverHandle(), copy.data(), out, sizeof out))
      return "<0>";
    return out;
  }
};

TEST_P(S5, Addresses) {
  // Must come first: the libraries open with the German model, and one model does not read the
  // mnemonics of the other.
  English();
  ExpectReads({
      {"", ""},
      {"I127.7", "I127.7"},
      {"F255.7", "F255.7"},
      {"IW126", "IW126"},
      {"FW254", "FW254"},
      {"QD4", "QD4"},
      {"DB255.DW255", "DB255.DW255"},
      {"DB10.DW4.3", "DB10.DW4"},  // there is no data-block bit
      {"db10.dd6", "DB10.DD6"},
      {"DB10.DW4+", "DB10.DW4+"},
      {"IW4I3", "IW4I3"},
      {"E0.0", nullptr},
      {"M0.0", nullptr},
      {"IB4", nullptr},
      {"I4", nullptr},
      {"DB256.DW0", nullptr},
      {"DB10.DW256", nullptr},
      {"T5", nullptr},
      {"C5", nullptr},
  });
  // A word needs two bytes, so IW127 would reach input byte 128 and FW255 flag byte 256, both one
  // past the end. Such addresses are well formed, hence -6.
  for (const char* outside : {"I128.0", "IW127", "FW255"}) EXPECT_EQ(ValidationError(outside), -6) << outside;
  EXPECT_EQ(driver->GetLastErrorText(), "Invalid address");
  ASSERT_EQ(driver->SelectPLCModel(GetParam().protocol, GetParam().englishModel), 1);
  // The conversion form is German whatever the model: I0.1 goes out as E0.1 and is turned back on
  // the way in.
  EXPECT_EQ(ToConv("I0.1"), "SimplIO=E0.1;");
  EXPECT_EQ(FromConv("SimplIO=E0.1;"), "I0.1");
  EXPECT_EQ(FromConv("SimplIO=X9;"), "X9") << "what cannot be read is copied unchanged";
  EXPECT_EQ(ToConv("E0.1"), "<0>");
}

TEST_P(S5, GermanAddresses) {
  ExpectReads({{"E0.0", "E0.0"}, {"M255.7", "M255.7"}, {"AW4", "AW4"}, {"MD8", "MD8"}, {"I0.0", nullptr},
               {"F0.0", nullptr}});
  EXPECT_EQ(ToConv("MW4"), "SimplIO=MW4;");
  EXPECT_EQ(FromConv("SimplIO=MW4;"), "MW4");
}

TEST_P(S5, ArithmeticAndDatatypes) {
  English();
  // IW is numbered in bytes and DW in words: IW8 - IW4 is 4 bytes or 2 words, while DW8 - DW4 is 4
  // words. Bit addresses count single bits across bytes.
  ExpectDifferences({{"IW8", "IW4", 2}, {"I1.0", "I0.0", 8}, {"DB10.DW8", "DB10.DW4", 4}});
  ExpectAdds({{"IW4", 1, "IW6"}, {"I0.7", 1, "I1.0"}, {"DB10.DW4", 1, "DB10.DW5"}});
  // Bits sort before words, inputs before outputs, and data blocks before flags.
  ExpectOrders({{"I0.0", "IW0", -1}, {"IW0", "QW0", -1}, {"DB1.DW0", "FW0", -1}, {"T5", "IW0", drvtest::kUnreadable}});
  ExpectSplits({{"DB10.DD4", "DB10.DD4", 16, 0}, {"IW4I2SH", "IW4", 4096, 2}});
  // Flag 2048 is a 32-bit type, so the build widens W to D and also adds the suffix that tells it
  // from a plain double word.
  ExpectBuilds({{"IW4", 2048, 0, "ID4LB"}, {"IW4", 4, 0, nullptr}});
  ExpectKinds({{"I0.1", 1, 0}, {"IW0", 0, 1}});
}

TEST_P(S5, PortsAndConfiguration) {
  const bool profibus = GetParam().port == 9;
  EXPECT_EQ(driver->IsFunctionValidOnPort(5, 9), profibus ? 1 : 0);
  EXPECT_EQ(driver->IsFunctionValidOnPort(2, 1), profibus ? 0 : 1);
  // The first argument of the call is the length of this array. Port 1 is in both lists, so the
  // serial library runs with either; the Profibus one needs the 9.
  const int16_t resources[] = {1, 9};
  EXPECT_EQ(driver->CanRunWithResources(2, resources), 1);
  const int16_t noProfibus[] = {1, 2};
  EXPECT_EQ(driver->CanRunWithResources(2, noProfibus), profibus ? 0 : 1);
  ExpectSerialDefaults({GetParam().port, 9600, 8, 2, 'E'});
  EXPECT_EQ(Transaction(), "");
  EXPECT_EQ(driver->GetNoOfConfigurationStrings(), 0);
  std::string key, value;
  // No setting exists, so index 0 is already past the end and gives -5. The 3964R libraries answer
  // the same call with an empty pair.
  EXPECT_EQ(driver->GetConfigurationString(0, key, value), 0);
  EXPECT_EQ(LastError(), -5);
  int32_t datatype = 0;
  EXPECT_EQ(driver->GetDefaultDatatype("IW4", datatype), 0);
  EXPECT_EQ(driver->IsFunctionSupported(3), 1);
  EXPECT_EQ(driver->IsFunctionSupported(4), 0);
  drvtest::RunSheetCase({GetParam().name, "", "Driver configuration", {"About"}, 1004, {}, {}, {}, {}, "", {}, ""});
}

// GoogleTest allows only letters, digits and underscores in these names, which the library names
// satisfy.
INSTANTIATE_TEST_SUITE_P(Libraries, S5,
                         ::testing::Values(S5Library{"s5_dp_drv", "SIS5DP", "S5DP_ENG", 9},
                                           S5Library{"s5_pg_drv", "SIS5PG", "S5PG_ENG", 1}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
