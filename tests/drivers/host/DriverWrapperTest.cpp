// The driver wrapper bound to the in-memory test driver: station prefixes,
// writable copies, optional entry points, the configuration entries.

#include <gtest/gtest.h>

#include "common/DriverTestSupport.h"
#include "support/TestDriver.h"

namespace {

// The wrapper runs on a table of in-memory functions, which lets the tests count the calls that
// reach the library and read the last address and flags it was given. SetUp clears these records
// and then builds a valid driver, and as construction makes calls too, tests that count them reset
// once more. For an older or damaged library a test copies the table, clears or replaces entries
// and builds its own wrapper from the copy. DriverConfigEntry is tested at the end without the
// fixture.
class Wrapper : public ::testing::Test {
 protected:
  void SetUp() override {
    test_driver::Reset();
    driver = MakeTestDriver();
    ASSERT_TRUE(driver->IsValid());
  }
  std::unique_ptr<DPLCDriver> driver;
};

TEST_F(Wrapper, StationPrefixIsSplitAtTheFirstGreaterThan) {
  struct Case {
    const char* text;
    const char* prefix;
    const char* address;
    int32_t station;
  } cases[] = {
      {"3>D100", "3>", "D100", 3}, {"D100", "", "D100", 0},   {" -2>D1", " -2>", "D1", -2},
      {"x>D1", "x>", "D1", 0},     {"3>4>D1", "3>", "4>D1", 3}, {">D1", ">", "D1", 0},
      {"12abc>M5", "12abc>", "M5", 12},
  };
  // The prefix is kept as written, blanks and '>' included, so prefix plus address gives the input
  // back in each case. The station is the number the prefix starts with: "12abc>" gives 12, "x>"
  // and ">" give 0.
  for (const Case& c : cases) {
    StationAddress s = SplitStationPrefix(c.text);
    EXPECT_EQ(s.prefix, c.prefix) << c.text;
    EXPECT_EQ(s.address, c.address) << c.text;
    EXPECT_EQ(s.station, c.station) << c.text;
  }
}

TEST_F(Wrapper, EmptyAddressIsValidWithoutAskingTheLibrary) {
  EXPECT_EQ(driver->ValidateIO(""), 1);
  // Zero calls show that the wrapper answered by itself. This has to be checked before the next
  // line, whose call does reach the library.
  EXPECT_EQ(test_driver::Calls("ValidateIO"), 0);
  EXPECT_EQ(driver->ValidateIO("3>D100"), 1);
  EXPECT_EQ(test_driver::LastAddress(), "D100") << "the library never sees the prefix";
  EXPECT_EQ(driver->ValidateIO("3>Q1"), 0);
  EXPECT_EQ(driver->GetLastErrorText(), "Invalid address");
}

TEST_F(Wrapper, LibrariesGetWritableCopiesOfAddressTexts) {
  // The test driver upper-cases what it is handed.
  const std::string address = "2>d10i3l";
  std::string result;
  // Adding 1 moves the number from 10 to 11 and leaves the index and type suffix, I3L, alone. The
  // capitals in the result come from the library working on its copy.
  ASSERT_EQ(driver->AddIO(address, 1, result), 1);
  EXPECT_EQ(address, "2>d10i3l");
  EXPECT_EQ(result, "2>D11I3L");
  EXPECT_EQ(driver->IsAnalog(address), 1);
  EXPECT_EQ(address, "2>d10i3l");
}

TEST_F(Wrapper, CmpIOOrdersStationsBeforeAskingTheLibrary) {
  int16_t order = 0;
  // Stations compare as numbers: 2 is below 10, so the order is -1 although D100 is above D5. As
  // text "10" would come before "2" and turn the result round.
  ASSERT_EQ(driver->CmpIO("2>D100", "10>D5", order), 1);
  EXPECT_EQ(order, -1);
  ASSERT_EQ(driver->CmpIO("10>D5", "2>D100", order), 1);
  EXPECT_EQ(order, 1);
  EXPECT_EQ(test_driver::Calls("CmpIO"), 0);
  // With equal stations the library decides, and D100 is above D5. It gets both addresses without
  // their prefix.
  ASSERT_EQ(driver->CmpIO("2>D100", "2>D5", order), 1);
  EXPECT_EQ(order, 1);
  EXPECT_EQ(test_driver::LastAddress(), "D5");
  ASSERT_EQ(driver->CmpIO("D5", "0>D100", order), 1) << "no prefix and station 0 are one station";
  EXPECT_EQ(order, -1);
}

TEST_F(Wrapper, ResultsGetTheInputsPrefixOnlyOnSuccess) {
  std::string out = "unchanged";
  ASSERT_EQ(driver->AddIO("3>D100", 1, out), 1);
  EXPECT_EQ(out, "3>D101");
  out = "x";
  // The addition fails at D9999, and the marker put into out beforehand shows that the caller's
  // string is left as it was.
  EXPECT_EQ(driver->AddIO("3>D9999", 1, out), 0);
  EXPECT_EQ(out, "x") << "a failed call adds no prefix";

  ASSERT_EQ(driver->IOToConvNotation("4>M7", out), 1);
  EXPECT_EQ(out, "4>SimplIO=M7;");
  // Input and output are the same string, so this works only if the prefix and text are read
  // before the result is written.
  ASSERT_EQ(driver->IOFromConvNotation(out, out), 1);
  EXPECT_EQ(out, "4>M7");

  int32_t difference = 0;
  // Subtraction ignores the stations: 10 - 3 = 7 even though one address is on station 1 and the
  // other on station 2.
  ASSERT_EQ(driver->SubtractIO("1>D10", "2>D3", difference), 1);
  EXPECT_EQ(difference, 7);
}

TEST_F(Wrapper, SplitAndBuildKeepThePrefix) {
  std::string base = "stale";
  int32_t datatype = 0;
  int16_t index = 0;
  // An empty address counts as success and clears the base, so no old text remains in it.
  ASSERT_EQ(driver->SplitIO("", base, datatype, index), 1);
  EXPECT_EQ(base, "");
  ASSERT_EQ(driver->SplitIO("5>D10I3L", base, datatype, index), 1);
  EXPECT_EQ(base, "5>D10");
  EXPECT_EQ(datatype, 16);
  EXPECT_EQ(index, 3);
  std::string address;
  // The reverse of the split: datatype 8 with index 2 becomes the suffix "I2+". Datatype 16 on an
  // M address is refused below.
  ASSERT_EQ(driver->BuildIO("5>D10", 8, 2, address), 1);
  EXPECT_EQ(address, "5>D10I2+");
  EXPECT_EQ(driver->BuildIO("5>M1", 16, 0, address), 0);
  base = "stale";
  // Unlike AddIO, a failed SplitIO does not keep the caller's text: the base comes back empty.
  EXPECT_EQ(driver->SplitIO("Q", base, datatype, index), 0);
  EXPECT_EQ(base, "");
}

TEST_F(Wrapper, ForwardsDatatypeQuestions) {
  int32_t datatype = 0;
  ASSERT_EQ(driver->GetDefaultDatatype("7>M3", datatype), 1);
  EXPECT_EQ(datatype, 1);
  // The answer depends on the address as well as the type: 256 is accepted for D3 and refused for
  // M3.
  EXPECT_EQ(driver->IsDatatypeSupported("7>D3", 256), 1);
  EXPECT_EQ(driver->IsDatatypeSupported("7>M3", 256), 0);
  std::string suffix, name;
  int16_t code = 0;
  ASSERT_EQ(driver->GetDatatypeString(64, suffix, name, code), 1);
  EXPECT_EQ(suffix, "L+");
  EXPECT_EQ(name, "Unsigned 32-bit");
  EXPECT_EQ(code, 6);
  int16_t kind, isSigned, width, decimals;
  double mn, mx, lo, hi, factor, offset;
  EXPECT_EQ(driver->GetDatatypeInfo(16, kind, isSigned, mn, mx, lo, hi, factor, offset, width, decimals), 1);
  EXPECT_EQ(mx, 2147483647.0);
  EXPECT_EQ(driver->IsDigital("1>M1"), 1);
  EXPECT_EQ(driver->MaxLenAddress(), 10);
}

TEST_F(Wrapper, OptionalEntryPointsAnswerFixedDefaults) {
  // e is a copy, so clearing its entries leaves the test driver's own table whole for the other
  // tests.
  LdEntryPoints e = test_driver::EntryPoints();
  e.IsFunctionValidOnPort = nullptr;
  e.GetDatatypeInfo = nullptr;
  e.SetAppFlags = nullptr;
  DPLCDriver minimal(e, "minimal_drv.so");
  ASSERT_TRUE(minimal.IsValid());
  // A missing check permits: any function and port are accepted with 1. The other missing
  // functions answer 0.
  EXPECT_EQ(minimal.IsFunctionValidOnPort(9, 99), 1);
  int16_t kind, isSigned, width, decimals;
  double mn, mx, lo, hi, factor, offset;
  EXPECT_EQ(minimal.GetDatatypeInfo(16, kind, isSigned, mn, mx, lo, hi, factor, offset, width, decimals), 0);
  EXPECT_EQ(minimal.SupportsPaldorIONaming(), 0);
  EXPECT_EQ(minimal.ShowHelp(3, 0), 0);
  minimal.SetAppFlags(5);  // nothing to call
  EXPECT_EQ(minimal.GetName(), "minimal_drv");
}

TEST_F(Wrapper, OlderGenerationIsValidWithoutTerminalEntryPoints) {
  LdEntryPoints e = test_driver::EntryPoints();
  e.GetDriverSupportsTerminal = nullptr;
  e.GetDriverBinarySizeForTerminal = nullptr;
  e.GetDriverBinaryForTerminal = nullptr;
  DPLCDriver older(e, "older_drv");
  ASSERT_TRUE(older.IsValid());
  EXPECT_EQ(older.GetDriverSupportsTerminal("R-series"), -4);
  EXPECT_EQ(older.GetDriverBinarySizeForTerminal("R50 v1.0"), 0);
  uint8_t buf[4];
  EXPECT_EQ(older.GetDriverBinaryForTerminal(nullptr, buf, 0, 4), 0);
}

TEST_F(Wrapper, MissingRequiredEntryPointMakesItInvalidWithoutInit) {
  LdEntryPoints e = test_driver::EntryPoints();
  e.GetDefaultClockIO = nullptr;  // required, though the host never calls it
  // Clears the calls made by SetUp's own driver, so the counts below belong to the broken wrapper
  // alone.
  test_driver::Reset();
  {
    DPLCDriver broken(e, "broken_drv");
    EXPECT_FALSE(broken.IsValid());
    EXPECT_EQ(broken.GetDriverHandle(), 0);
  }
  // Counted after the inner scope has ended, so the destructor is covered too: without a
  // successful Init there is no handle for Exit to close.
  EXPECT_EQ(test_driver::Calls("Init"), 0);
  EXPECT_EQ(test_driver::Calls("Exit"), 0);
  EXPECT_EQ(test_driver::Calls("SetAppFlags"), 1) << "the flags are passed also to an invalid library";
}

TEST_F(Wrapper, InitReturningZeroMakesItInvalid) {
  LdEntryPoints e = test_driver::EntryPoints();
  // A lambda without captures converts to the plain function pointer the table holds. Returning 0
  // stands for a library that gives out no handle.
  e.Init = [](int32_t, int16_t*, int16_t*) -> int32_t { return 0; };
  test_driver::Reset();
  {
    DPLCDriver refused(e, "refused_drv");
    EXPECT_FALSE(refused.IsValid());
  }
  EXPECT_EQ(test_driver::Calls("Exit"), 0);
}

TEST_F(Wrapper, ApplicationFlagsReachEveryNewWrapper) {
  // The flags are shared by the whole program, so the value is saved here and put back at the end.
  // Otherwise wrappers in later tests would be given 1.
  const uint32_t saved = GetDriverAppFlags();
  EXPECT_EQ(saved, 0xFFFFFFFFu) << "until the program sets its flags";
  {
    auto d = MakeTestDriver();
    EXPECT_EQ(test_driver::LastAppFlags(), 0xFFFFFFFFu);
  }
  SetDriverAppFlags(1);
  {
    auto d = MakeTestDriver();
    EXPECT_EQ(test_driver::LastAppFlags(), 1u);
  }
  SetDriverAppFlags(saved);
}

TEST_F(Wrapper, DestructionClosesTheHandle) {
  // Drops the calls made in SetUp. Exit is then counted for the one destruction in the next line.
  test_driver::Reset();
  driver.reset();
  EXPECT_EQ(test_driver::Calls("Exit"), 1);
}

TEST_F(Wrapper, ConfigurationTransactionStringUsesItsOwnLength) {
  ASSERT_EQ(driver->SetConfigurationTransactionString("Speed=19200\n"), 1);
  std::string text;
  ASSERT_EQ(driver->GetConfigurationTransactionString(text), 1);
  EXPECT_EQ(text, "Speed=19200\n");
}

TEST_F(Wrapper, UnsafeConfigurationPairsAreLeftOutWithAWarning) {
  drvtest::RecordingPrompt prompt;
  ASSERT_EQ(driver->StartConfigurationStrings(), 1);
  // A pair that is left out still returns 1, so the return value does not tell the caller. The
  // signs are the untouched call count and one warning for each of the three pairs: a ';' in the
  // value, a '=' in the key and a line break in the value.
  EXPECT_EQ(driver->SetConfigurationString("Speed", "4800;Station=9"), 1);
  EXPECT_EQ(driver->SetConfigurationString("Speed=1", "2"), 1);
  EXPECT_EQ(driver->SetConfigurationString("Speed", "1\n2"), 1);
  EXPECT_EQ(test_driver::Calls("SetConfigurationString"), 0);
  EXPECT_EQ(prompt.asked.size(), 3u);
  EXPECT_EQ(prompt.asked[0].icon, PromptIcon::Warning);
  EXPECT_EQ(driver->SetConfigurationString("Speed", "4800"), 1);
  ASSERT_EQ(driver->EndConfigurationStrings(), 1);
  std::string text;
  driver->GetConfigurationTransactionString(text);
  EXPECT_EQ(text, "Speed=4800\n");
  EXPECT_EQ(prompt.asked.size(), 3u);
}

TEST(DriverConfigEntry, TransferableEqualAndArchived) {
  // The prefix is matched without regard to case and needs all 8 characters, underscore included.
  // "NoTrans_" with nothing after it is enough.
  EXPECT_EQ(DriverConfigEntry("notrans_speed", "1").IsTransferable(), 0);
  EXPECT_EQ(DriverConfigEntry("NoTrans_", "1").IsTransferable(), 0);
  EXPECT_EQ(DriverConfigEntry("NoTrans", "1").IsTransferable(), 1) << "7 characters are not the prefix";
  EXPECT_EQ(DriverConfigEntry("Speed", "1").IsTransferable(), 1);

  DriverConfigEntry a("Speed", "9600"), b("Speed", "9600"), c("speed", "9600");
  EXPECT_EQ(a.Equals(b), 1);
  // Keys compare with regard to case, unlike the prefix above: "Speed" and "speed" differ even
  // with equal values.
  EXPECT_EQ(a.Differs(c), 1);
  c = a;
  EXPECT_EQ(c.Equals(a), 1);
  const DriverConfigEntry& itself = c;
  // Assigns the entry to itself through a reference. The key must survive it.
  c = itself;
  EXPECT_EQ(c.GetKey(), "Speed");

  Archive out;
  // 300 characters do not fit a length of one byte, which ends at 255, while "Speed" and "9600"
  // are written with one byte each, 5 and 4.
  DriverConfigEntry long_value("Key", std::string(300, 'v'));
  a.Serialize(out);
  long_value.Serialize(out);
  const std::vector<uint8_t> expected_head = {5, 'S', 'p', 'e', 'e', 'd', 4, '9', '6', '0', '0'};
  ASSERT_GE(out.GetData().size(), expected_head.size());
  EXPECT_TRUE(std::equal(expected_head.begin(), expected_head.end(), out.GetData().begin()));
  Archive in(out.GetData());
  DriverConfigEntry r1, r2;
  // The same Serialize reads when the archive was built from bytes. Entries must be read in the
  // order they were written, and r2 comes out right only if r1 used up exactly its own bytes.
  r1.Serialize(in);
  r2.Serialize(in);
  EXPECT_EQ(r1.Equals(a), 1);
  EXPECT_EQ(r2.Equals(long_value), 1);
}

}  // namespace
