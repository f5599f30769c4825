// mewtocol_drv through the host's wrapper: its address syntax, settings,
// images and identification.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "common/DriverTestSupport.h"
#include "platform/VersionBlock.h"

namespace {

// Each test owns a new driver object, so settings and the last error start afresh. A failed ASSERT
// in SetUp makes GoogleTest skip the test body, which protects the bodies from using a driver that
// did not load.
class Mewtocol : public ::testing::Test {
 protected:
  void SetUp() override {
    driver = std::make_unique<DPLCDriver>(drvtest::LibraryPath("mewtocol_drv"));
    ASSERT_TRUE(driver->IsValid());
  }
  // EXPECT is used because ASSERT needs a function that returns void. On a failure the text is
  // still returned, and the caller's comparison then runs on it.
  std::string Transaction() {
    std::string text;
    EXPECT_EQ(driver->GetConfigurationTransactionString(text), 1);
    return text;
  }
  // The library's own answer, without the wrapper's shortcuts.
  int16_t RawValidate(const char* text) {
    // ValidateIO takes a writable char pointer, so the constant text is copied into a local string
    // that lives through the call.
    std::string copy(text);
    return driver->GetEntryPoints().ValidateIO(driver->GetDriverHandle(), copy.data());
  }
  std::unique_ptr<DPLCDriver> driver;
};

TEST_F(Mewtocol, Identification) {
  EXPECT_EQ(driver->GetName(), "mewtocol_drv");
  std::string ui, name, brand;
  EXPECT_EQ(driver->GetNoOfProtocols(), 1);
  ASSERT_EQ(driver->GetProtocol(0, ui, name), 1);
  EXPECT_EQ(ui, "MEWTOCOL-COM");
  EXPECT_EQ(name, "MEWTOCOL-COM");
  // The name shown to the user and the name used for lookups differ for the model: FP Series is
  // shown, while the lookup below accepts neither that text nor a protocol name in lower case.
  ASSERT_EQ(driver->GetPLCModel(0, 0, ui, name), 1);
  EXPECT_EQ(ui, "FP Series");
  EXPECT_EQ(name, "MEWTOCOL-COM");
  EXPECT_EQ(driver->GetPLCModel(0, 1, ui, name), 0);
  EXPECT_EQ(driver->GetBrandName(brand), 1);
  EXPECT_EQ(brand, "MATSUSHITA");
  std::string protocol, model;
  ASSERT_EQ(driver->GetSelectedPLCModel(protocol, model), 1);
  EXPECT_EQ(protocol, "MEWTOCOL-COM");
  EXPECT_EQ(model, "MEWTOCOL-COM");
  int16_t index = -1;
  EXPECT_EQ(driver->FindProtocol("mewtocol-com", index), 0) << "names are case-sensitive";
  EXPECT_EQ(driver->FindPLCModel(0, "FP Series", index), 0) << "the UI name is no model name";
  EXPECT_EQ(driver->SupportsPaldorIONaming(), 0);
  EXPECT_EQ(driver->AddressBase("DT1"), 10);
  EXPECT_EQ(driver->MaxLenAddress(), 16);

  // The library is loaded a second time to look at its exported symbols directly. This object must
  // outlive the calls through the function pointer taken from it.
  drvtest::RawLibrary lib(drvtest::LibraryPath("mewtocol_drv"));
  auto mew = reinterpret_cast<int16_t (*)(int32_t)>(lib.Symbol("ld_SupportsMewIONaming"));
  ASSERT_NE(mew, nullptr);
  // 12345 is no handle obtained from the library, so the answer must not depend on the driver
  // handle.
  EXPECT_EQ(mew(12345), 1);
  // These functions are optional exports. The wrapper still answered 0 for the first one above, so
  // a missing symbol has to read as not supported.
  EXPECT_EQ(lib.Symbol("ld_SupportsPaldorIONaming"), nullptr);
  EXPECT_EQ(lib.Symbol("ld_SupportsTagrelay"), nullptr);
}

TEST_F(Mewtocol, FunctionsPortsAndResources) {
  for (int16_t f : {1, 2, 3}) EXPECT_EQ(driver->IsFunctionSupported(f), 1) << f;
  for (int16_t f : {0, 4}) EXPECT_EQ(driver->IsFunctionSupported(f), 0) << f;
  EXPECT_EQ(driver->IsFunctionValidOnPort(2, 1), 1);
  EXPECT_EQ(driver->IsFunctionValidOnPort(5, 7), 1);
  EXPECT_EQ(driver->IsFunctionValidOnPort(2, 5), 0);
  EXPECT_EQ(driver->IsFunctionValidOnPort(2, 8), 0);
  EXPECT_EQ(driver->IsFunctionValidOnPort(3, 1), 0);
  // One usable entry is enough: the first list holds 5 and 2, the second neither. The first
  // argument is the number of entries, and with 0 even the good list gives 0.
  const int16_t some[] = {0, 5, 2}, none[] = {0, 3, 4};
  EXPECT_EQ(driver->CanRunWithResources(3, some), 1);
  EXPECT_EQ(driver->CanRunWithResources(3, none), 0);
  EXPECT_EQ(driver->CanRunWithResources(0, some), 0);
  // The results start at 0 so that the expected values can only come from the call.
  int16_t port = 0, dataBits = 0, stopBits = 0;
  int32_t baud = 0;
  char parity = 0;
  ASSERT_EQ(driver->GetDefaultSerialCommPar(port, baud, dataBits, stopBits, parity), 1);
  EXPECT_EQ(port, 1);
  EXPECT_EQ(baud, 9600);
  EXPECT_EQ(dataBits, 8);
  EXPECT_EQ(stopBits, 1);
  EXPECT_EQ(parity, 'O');
  int32_t datatype = 0;
  EXPECT_EQ(driver->GetDefaultDatatype("DT1", datatype), 0);
  EXPECT_EQ(driver->GetLastErrorText(), "Not supported/implemented");
}

// One address with the answer expected from ValidateIO. The formatted text is null for refused
// addresses, which ends the check for that row.
struct ValidCase {
  const char* text;
  int16_t valid;
  const char* formatted;  // AddIO by 0: the address as the driver writes it back
};

// The R numbers show how a bit address is put together: decimal word, then one hexadecimal bit.
// R40955 is 4095 * 16 + 5 = 65525 and fits in 16 bits; R40960 is 4096 * 16 = 65536 and does not.
// Word 0 is written without its digit, so R5 is valid and R0F is not. Stations run from 1 to 64.
// An index register that cannot be used, as in DT10I9, is dropped instead of refused.
TEST_F(Mewtocol, ValidatesAndWritesBackAddresses) {
  const ValidCase cases[] = {
      {"DT100", 1, "DT100"},
      {"1:DT100", 1, "1:DT100"},
      {"64:DT0", 1, "64:DT0"},
      {"0:DT100", 0, nullptr},
      {"65:DT100", 0, nullptr},
      {":DT100", 0, nullptr},
      {"x:DT100", 0, nullptr},
      {"DWX5", 1, "DWX5L"},  // the default suffix of the 32-bit forms is written back
      {"R1F", 1, "R1F"},
      {"R5", 1, "R5"},
      {"RA", 1, "RA"},
      {"R0F", 0, nullptr},  // word 0 written with two characters
      {"C12", 1, "C12"},
      {"T7", 1, "T7"},
      {"DT10L+", 1, "DT10L+"},
      {"DT10I3", 1, "DT10I3"},
      {"dt5", 1, "DT5"},
      {"   DT5", 1, "DT5"},
      {"DT5 junk", 1, "DT5"},  // text after the number is ignored
      {"DT10BI", 1, "DT10BI"},  // the 'I' of "BI" is no index register
      {"DT10I9", 1, "DT10"},
      {"DT65535", 1, "DT65535"},
      {"DT65536", 0, nullptr},  // would wrap to DT0
      {"R40955", 1, "R40955"},
      {"R40960", 0, nullptr},  // word 4096 is beyond the 16-bit number
      {"Q5", 0, nullptr},
      {"DT", 0, nullptr},
      {"RG", 0, nullptr},
      {"3>DT100", 1, "3>DT100"},  // the wrapper's station prefix
  };
  for (const ValidCase& c : cases) {
    // The trace adds the address to a failure message, since all rows share the same checks.
    SCOPED_TRACE(c.text);
    EXPECT_EQ(driver->ValidateIO(c.text), c.valid);
    if (!c.formatted) continue;
    std::string out;
    ASSERT_EQ(driver->AddIO(c.text, 0, out), 1);
    EXPECT_EQ(out, c.formatted);
  }
}

TEST_F(Mewtocol, TextsLongerThanTheWorkBufferAreRefused) {
  // 31 characters after the leading blanks fit; a longer text is not cut
  // (cutting could leave another valid address).
  EXPECT_EQ(driver->ValidateIO("  DT1" + std::string(28, ' ')), 1);
  // Three characters and 29 blanks make 32, one too many. The two leading blanks do not count. The
  // next line reaches 32 with no blanks, so the limit holds for any characters.
  EXPECT_EQ(driver->ValidateIO("  DT1" + std::string(29, ' ')), 0);
  EXPECT_EQ(driver->ValidateIO("DT1" + std::string(29, 'L')), 0);
}

TEST_F(Mewtocol, EmptyAndBlankTexts) {
  EXPECT_EQ(driver->ValidateIO(""), 1);
  // The empty text is asked twice because the wrapper may answer it without the library; both
  // answers must agree.
  EXPECT_EQ(RawValidate(""), 1);
  EXPECT_EQ(RawValidate("\n"), 0) << "not empty, and no device";
  // A blank parses as empty but is not empty: the range check refuses it.
  EXPECT_EQ(driver->ValidateIO(" "), 0);
  EXPECT_EQ(driver->GetLastErrorText(), "Invalid address or station");
}

// The blank sets the range error first, and the failed model lookup comes before the real check.
// If Q5 set the range error as the blank does, its message would appear again at the end.
TEST_F(Mewtocol, SyntaxErrorsLeaveTheLastError) {
  driver->ValidateIO(" ");
  ASSERT_EQ(driver->GetLastErrorText(), "Invalid address or station");
  int16_t model = 0;
  driver->FindPLCModel(0, "nothing", model);
  EXPECT_EQ(driver->ValidateIO("Q5"), 0);
  EXPECT_EQ(driver->GetLastErrorText(), "Unknown error code") << "a parse failure sets no error";
}

// An address and the three results expected from SplitIO: base, datatype flag and index register.
struct SplitCase {
  const char* address;
  const char* base;
  int32_t datatype;
  int16_t index;
};

// The rows tie each suffix to its flag, for example L to 16, L+ to 64 and RF to 256. Without a
// suffix a word device gives 2, a bit device 1 and DWX 16. PRE and ALARM are no datatypes, so
// those addresses split like a plain DT10. A station or wrapper prefix stays in the base.
TEST_F(Mewtocol, SplitsAddresses) {
  const SplitCase cases[] = {
      {"DWX5", "DWX5", 16, 0},        {"2:DT10I3L", "2:DT10", 16, 3}, {"DT10", "DT10", 2, 0},
      {"DT10+", "DT10", 8, 0},        {"DT10L+", "DT10", 64, 0},      {"DT10RB", "DT10", 128, 0},
      {"DT10RF", "DT10", 256, 0},     {"DT10SB", "DT10", 1024, 0},    {"DT10LB", "DT10", 2048, 0},
      {"DT10SH", "DT10", 4096, 0},    {"DT10LH", "DT10", 8192, 0},    {"DT10RD", "DT10", 0x4000, 0},
      {"DT10PRE", "DT10", 2, 0},      {"DT10ALARM", "DT10", 2, 0},    {"R1F", "R1F", 1, 0},
      {"T7", "T7", 1, 0},             {"3>DT10I3L", "3>DT10", 16, 3}, {"", "", 2, 0},
  };
  for (const SplitCase& c : cases) {
    SCOPED_TRACE(c.address);
    // The results start with values that no row expects, so a result the call leaves untouched
    // fails the check.
    std::string base = "stale";
    int32_t datatype = -1;
    int16_t index = -1;
    ASSERT_EQ(driver->SplitIO(c.address, base, datatype, index), 1);
    EXPECT_EQ(base, c.base);
    EXPECT_EQ(datatype, c.datatype);
    EXPECT_EQ(index, c.index);
  }
  std::string base = "stale";
  // These two stay unset because the failing call below is checked only for its return value and
  // the base.
  int32_t datatype;
  int16_t index;
  EXPECT_EQ(driver->SplitIO("Q5", base, datatype, index), 0);
  EXPECT_EQ(base, "") << "the base is emptied first";
}

// The arguments of one BuildIO call and the address expected from it.
struct BuildCase {
  const char* base;
  int32_t datatype;
  int16_t index;
  const char* address;  // null: BuildIO fails
};

// The datatype is a set of flags: 3 is 2 + 1 and gives no suffix, like 2 or 1 alone. 4, 32, 512
// and 0x8000 have no form in this driver and fail. DWX5 with 2 is written without a suffix, and
// such a text reads as the 32-bit type again.
TEST_F(Mewtocol, BuildsAddresses) {
  const BuildCase cases[] = {
      {"2:DT10", 8, 3, "2:DT10I3+"}, {"DT10", 16, 0, "DT10L"},    {"DT10", 3, 0, "DT10"},
      {"DT10", 1, 0, "DT10"},        {"DWX5", 2, 0, "DWX5"},      {"DT10", 0x4000, 2, "DT10I2RD"},
      {"5>DT7", 16, 0, "5>DT7L"},    {"R1F", 1, 0, "R1F"},        {"DT10", 4, 0, nullptr},
      {"DT10", 32, 0, nullptr},      {"DT10", 0x8000, 0, nullptr}, {"DT10", 512, 0, nullptr},
      {"Q5", 2, 0, nullptr},
  };
  for (const BuildCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.base << " " << c.datatype);
    std::string address;
    // The return value is checked for each row, but the address only where one is expected.
    ASSERT_EQ(driver->BuildIO(c.base, c.datatype, c.index, address), c.address ? 1 : 0);
    if (c.address) {
      EXPECT_EQ(address, c.address);
    }
  }
  // Split and build are inverse on every datatype the driver writes.
  for (const char* a : {"2:DT10I3L", "DT7RF", "DDT9", "DT0I8LH", "R12"}) {
    std::string base, rebuilt;
    int32_t datatype;
    int16_t index;
    ASSERT_EQ(driver->SplitIO(a, base, datatype, index), 1) << a;
    ASSERT_EQ(driver->BuildIO(base, datatype, index, rebuilt), 1) << a;
    int16_t order = 9;
    // The rebuilt address is compared through CmpIO and not as text, because the driver may spell
    // an address differently, as with DWX5 and DWX5L.
    ASSERT_EQ(driver->CmpIO(a, rebuilt, order), 1);
    EXPECT_EQ(order, 0) << a << " " << rebuilt;
  }
}

// The address counts as well as the flag: Q5 does not read, so even the common type 2 gives 0. The
// unsupported flags 4 and 32 are the ones BuildIO refuses too.
TEST_F(Mewtocol, DatatypeSupport) {
  EXPECT_EQ(driver->IsDatatypeSupported("DT10", 16), 1);
  EXPECT_EQ(driver->IsDatatypeSupported("DT10", 8), 1);
  EXPECT_EQ(driver->IsDatatypeSupported("DT10", 4), 0);
  EXPECT_EQ(driver->IsDatatypeSupported("DT10", 32), 0);
  EXPECT_EQ(driver->IsDatatypeSupported("Q5", 2), 0);
  EXPECT_EQ(driver->IsDatatypeSupported("3>DT10", 64), 1);
}

// A start address, a signed step and the address expected from AddIO.
struct ArithmeticCase {
  const char* a;
  int32_t n;
  const char* result;  // null: fails
};

// Sums wrap at 16 bits: DT65535 plus 1 is DT0, and DT5 less 6 is DT65535. ValidateIO in contrast
// refuses a typed DT65536. Bit addresses carry into the word: R1F is 1 * 16 + 15 = 31, and one
// more is 32, written R20. Station, index, suffix and wrapper prefix are kept.
TEST_F(Mewtocol, AddsAndSubtracts) {
  const ArithmeticCase adds[] = {
      {"DT65535", 1, "DT0"},      {"3>DT100", 1, "3>DT101"}, {"R1F", 1, "R20"},
      {"R1", 15, "R10"},          {"DT5", -6, "DT65535"},    {"1:DT10I2L", 5, "1:DT15I2L"},
      {"Q5", 1, nullptr},         {"3>Q5", 1, nullptr},
  };
  for (const ArithmeticCase& c : adds) {
    SCOPED_TRACE(c.a);
    std::string out = "unchanged";
    ASSERT_EQ(driver->AddIO(c.a, c.n, out), c.result ? 1 : 0);
    if (c.result) {
      EXPECT_EQ(out, c.result);
    }
  }
  int32_t difference = 0;
  EXPECT_EQ(driver->SubtractIO("DT10", "WR3", difference), 1);
  EXPECT_EQ(difference, 7) << "devices are not compared";
  // R20 is 32 and R1F is 31, so the difference counts bits and not words.
  EXPECT_EQ(driver->SubtractIO("R20", "R1F", difference), 1);
  EXPECT_EQ(difference, 1);
  EXPECT_EQ(driver->SubtractIO("DT3", "DT10", difference), 1);
  EXPECT_EQ(difference, -7);
  EXPECT_EQ(driver->SubtractIO("DT3", "Q1", difference), 0);
}

// Two addresses and the sign of their order: -1 when a comes first, 0 for equal, 1 when b comes
// first.
struct CompareCase {
  const char* a;
  const char* b;
  int16_t order;
};

// The wrapper's prefix is compared first and as a number: 2 comes before 10, whatever the address
// after it. With equal prefixes the addresses decide, so 2>DT100 follows 2>DT5. Without the
// prefix, an address with a station comes before the same one without, and the empty text comes
// before DT1.
TEST_F(Mewtocol, ComparesAddresses) {
  const CompareCase cases[] = {
      {"DT5", "DT10", -1},   {"DT10", "DT5", 1},    {"DT5", "dt5", 0},      {"1:DT5", "DT5", -1},
      {"2:DT5", "1:DT5", 1}, {"DWX1", "DT1", -1},   {"R1F", "R20", -1},     {"2>DT100", "10>DT5", -1},
      {"2>DT100", "2>DT5", 1}, {"", "DT1", -1},
  };
  for (const CompareCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << " vs " << c.b);
    // 9 is no possible order, so a result that was never written fails the check.
    int16_t order = 9;
    ASSERT_EQ(driver->CmpIO(c.a, c.b, order), 1);
    EXPECT_EQ(order, c.order);
  }
  int16_t order = 9;
  EXPECT_EQ(driver->CmpIO("Q1", "DT1", order), 0);
}

// An address that does not read is neither bit nor word. Code that takes a 0 from IsDigital as
// proof of a word device would be wrong for Q1.
TEST_F(Mewtocol, BitAndWordDevices) {
  for (const char* a : {"R10", "T3", "C0", "X1", "Y1F", "L5"}) {
    EXPECT_EQ(driver->IsDigital(a), 1) << a;
    EXPECT_EQ(driver->IsAnalog(a), 0) << a;
  }
  for (const char* a : {"DT3", "WR0", "DWX1", "FL9", "4>DT1"}) {
    EXPECT_EQ(driver->IsDigital(a), 0) << a;
    EXPECT_EQ(driver->IsAnalog(a), 1) << a;
  }
  EXPECT_EQ(driver->IsDigital("Q1"), 0);
  EXPECT_EQ(driver->IsAnalog("Q1"), 0);
}

// The neutral form is the key SimplIO, the address and a semicolon. Reading it back finds the key
// after other entries too.
TEST_F(Mewtocol, ConversionNotation) {
  std::string neutral, address;
  ASSERT_EQ(driver->IOToConvNotation("DT10", neutral), 1);
  EXPECT_EQ(neutral, "SimplIO=DT10;");
  ASSERT_EQ(driver->IOToConvNotation("dt10", neutral), 1);
  EXPECT_EQ(neutral, "SimplIO=dt10;") << "the caller's text as it was";
  EXPECT_EQ(driver->IOToConvNotation("Q1", neutral), 0);
  ASSERT_EQ(driver->IOFromConvNotation("Other=1\nSimplIO=R5;", address), 1);
  EXPECT_EQ(address, "R5");
  // A text without the key still returns success, with an empty address. The caller has to test
  // the address, not only the return value.
  ASSERT_EQ(driver->IOFromConvNotation("Other=1;", address), 1);
  EXPECT_EQ(address, "");
  // With a station prefix the round trip keeps it.
  ASSERT_EQ(driver->IOToConvNotation("3>DT10", neutral), 1);
  ASSERT_EQ(driver->IOFromConvNotation(neutral, address), 1);
  EXPECT_EQ(address, "3>DT10");
}

// Single strings are set between StartConfigurationStrings and EndConfigurationStrings. The last
// value for a key wins, and the lower-case key is ignored, so 9 remains.
TEST_F(Mewtocol, ConfigurationStringsAndTransactionString) {
  EXPECT_EQ(Transaction(), "DefaultStation=1\n");
  EXPECT_EQ(driver->GetNoOfConfigurationStrings(), 1);
  ASSERT_EQ(driver->StartConfigurationStrings(), 1);
  EXPECT_EQ(driver->SetConfigurationString("DefaultStation", "7"), 1);
  EXPECT_EQ(driver->SetConfigurationString("DefaultStation", "9"), 1);
  EXPECT_EQ(driver->SetConfigurationString("defaultstation", "5"), 1);
  ASSERT_EQ(driver->EndConfigurationStrings(), 1);
  EXPECT_EQ(Transaction(), "DefaultStation=9\n");
  // The length counts the line break but no terminator: 14 characters of key, the equals sign, one
  // digit and the line break make 17.
  EXPECT_EQ(driver->GetConfigurationTransactionStringLen(), 17);
  std::string key, value;
  ASSERT_EQ(driver->GetConfigurationString(0, key, value), 1);
  EXPECT_EQ(key, "DefaultStation");
  EXPECT_EQ(value, "9");
  EXPECT_EQ(driver->GetConfigurationString(1, key, value), 0);
  EXPECT_EQ(driver->GetLastErrorText(), "Index value out of range");

  // The rows run one after another on the same driver. The empty text comes after 99, so getting 1
  // shows that an absent key restores the default and does not keep the old value.
  struct {
    const char* text;
    const char* transaction;
  } reads[] = {
      {"DefaultStation=12;", "DefaultStation=12\n"},
      {"DefaultStation=abc", "DefaultStation=0\n"},
      {"DefaultStation=99\n", "DefaultStation=99\n"},  // no range check
      {"", "DefaultStation=1\n"},
      {"Other=3\nMyDefaultStation=4\n", "DefaultStation=4\n"},  // found anywhere in the text
  };
  for (const auto& r : reads) {
    ASSERT_EQ(driver->SetConfigurationTransactionString(r.text), 1);
    EXPECT_EQ(Transaction(), r.transaction) << r.text;
  }
}

// GetDriverBinary takes a buffer, an offset and a length, and the piece must end inside the image.
// Offset 33990 with 10 bytes ends exactly at 34000 and works; offset 33991 would end at 34001 and
// is refused as a whole.
TEST_F(Mewtocol, GeneralDriverImage) {
  ASSERT_EQ(driver->GetDriverBinarySize(), 34000);
  uint8_t head[8];
  ASSERT_EQ(driver->GetDriverBinary(head, 0, 8), 1);
  const uint8_t expected[8] = {2, 1, 0, 0, 0, 0, 0, 2};
  EXPECT_EQ(std::memcmp(head, expected, 8), 0);
  uint8_t tail[10];
  ASSERT_EQ(driver->GetDriverBinary(tail, 34000 - 10, 10), 1);
  for (uint8_t b : tail) EXPECT_EQ(b, 0xFF);
  EXPECT_EQ(driver->GetDriverBinary(tail, 34000 - 9, 10), 0);
  EXPECT_EQ(driver->GetLastErrorText(), "Index value out of range");

  std::string description;
  int32_t version = 0, id = 0;
  ASSERT_EQ(driver->GetDriverInfo(description, version, id), 1);
  // The version is packed with 2 above the low 16 bits and 1 in the byte below, which makes
  // 131328.
  EXPECT_EQ(version, 2 * 65536 + 1 * 256);
  EXPECT_EQ(id, 0x01001201);
  EXPECT_EQ(description, "MEWTOCOL-COM");
}

// A supported terminal name need not have an image of its own: R-series is supported but has size
// 0, while R50 v1.0 has 140215 bytes. A null name selects the general image of 34000 bytes.
// Callers should therefore ask for the size before fetching.
TEST_F(Mewtocol, TerminalDriverImage) {
  EXPECT_EQ(driver->GetDriverSupportsTerminal("R-series"), 1);
  EXPECT_EQ(driver->GetDriverSupportsTerminal("R50 v1.0"), 1);
  EXPECT_EQ(driver->GetDriverSupportsTerminal("r-series"), 0);
  EXPECT_EQ(driver->GetDriverBinarySizeForTerminal(nullptr), 34000);
  EXPECT_EQ(driver->GetDriverBinarySizeForTerminal("R-series"), 0);
  EXPECT_EQ(driver->GetLastErrorText(), "Unknown error code");
  const int32_t size = driver->GetDriverBinarySizeForTerminal("R50 v1.0");
  ASSERT_EQ(size, 140215);
  // A string serves as the byte buffer, sized before the call, so that the text searches below can
  // work on it directly.
  std::string text(static_cast<size_t>(size), '\0');
  ASSERT_EQ(driver->GetDriverBinaryForTerminal("R50 v1.0", reinterpret_cast<uint8_t*>(text.data()), 0, size), 1);
  // The header record holds the lower-case driver name.
  const std::string name = "mewtocol_drv";
  std::string hex;
  // The loop variable is unsigned so that %02X writes exactly two digits, which with the
  // terminator fill h. The letter m, for example, becomes 6D, and the 12 characters of the name
  // become 24 digits.
  for (unsigned char c : name) {
    char h[3];
    std::snprintf(h, sizeof h, "%02X", c);
    hex += h;
  }
  EXPECT_EQ(text.substr(0, 8), "S00F0000");
  EXPECT_EQ(text.substr(8, hex.size()), hex);
  EXPECT_NE(text.find("\r\nBBOOTV101\r\nS00B0000626F6F7476313031"), std::string::npos);
  // The closing record has 12 characters and a line break of two on each side, which makes the 16
  // compared here.
  EXPECT_EQ(text.substr(text.size() - 16), "\r\nS804000000FB\r\n");
  uint8_t first[2];
  // A null name again selects the general image, whose first byte is the 2 checked in
  // GeneralDriverImage.
  ASSERT_EQ(driver->GetDriverBinaryForTerminal(nullptr, first, 0, 2), 1);
  EXPECT_EQ(first[0], 2);
}

// The mark is a named version string of the library, not a part of the image bytes. The wrapper's
// HasGeneratedDriverImages must agree with it.
TEST_F(Mewtocol, PlaceholderImagesAreMarkedOutsideTheImages) {
  char generated[260] = "";
  ASSERT_EQ(vk_GetVerStr(drvtest::LibraryPath("mewtocol_drv").c_str(), "GeneratedDriverImages", generated,
                         sizeof generated),
            1);
  EXPECT_STREQ(generated, "MEWTOCOL.1111 MEWTOCOL.1112");
  EXPECT_TRUE(driver->HasGeneratedDriverImages());
  // A driver object for a file that does not exist can still be built and asked; it answers false.
  EXPECT_FALSE(DPLCDriver("/no/such/file.so").HasGeneratedDriverImages());
  char description[260];
  vk_GetVerStr(drvtest::LibraryPath("mewtocol_drv").c_str(), "FileDescription", description, sizeof description);
  EXPECT_STREQ(description, "Mewtocol edit component for loadable drivers");
}

}  // namespace
