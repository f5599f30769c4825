// The shared field helpers: I/O fields with the octal translation, signals
// with their reset flag, "Y"/"N", the code maps, the value and scale checks,
// the controller codes and the port operations.

#include <gtest/gtest.h>

#include "codec/framework/CodecBases.h"
#include "codec/framework/FieldHelpers.h"
#include "model/core/CurrentContext.h"
#include "model/core/IOProperty.h"
#include "model/core/Property.h"
#include "platform/Profile.h"
#include "terminal/models/ModelClasses.h"
#include "tests/support/RecordingFrame.h"
#include "tests/support/TestDataObject.h"
#include "tests/support/TestDriver.h"
#include "tests/support/TestProfile.h"

namespace {

// Bare descriptors shared by the tests below. Several properties of one test may be built on the
// same one, as the four scale values are, so a failing property is told apart by its address and
// not by its key.
const PropertyDesc kSignal{.key = "Signal"};
const PropertyDesc kReset{.key = "Reset"};
const PropertyDesc kValue{.key = "Value"};
const PropertyDesc kChoice{.key = "Choice"};

// The test driver, here with an address base of 16 for every address.
std::unique_ptr<DPLCDriver> MakeHexDriver() {
  // Takes the test driver's own entry points and replaces just the one that answers the address
  // base. The other entries stay those of the test driver, so addresses are judged as before and
  // only the octal translation can behave differently.
  LdEntryPoints entries = test_driver::EntryPoints();
  entries.AddressBase = [](int32_t, char*) -> int16_t { return 16; };
  return std::make_unique<DPLCDriver>(entries, "test_drv");
}

// Holds the octal setting for one scope: the constructor stores the value and the destructor
// deletes the key. The end of a scope therefore leaves the setting absent and does not bring back
// an earlier value, so two of these must not overlap: the end of the inner one would take away the
// value of the outer one.
class OctalSetting {
 public:
  explicit OctalSetting(int value) {
    EnsureScratchProfile();
    Profile::App().WriteProfileInt("Settings", "OctalTranslation", value);
  }
  ~OctalSetting() { Profile::App().DeleteProfileKey("Settings", "OctalTranslation"); }
};

// Gives each test a freshly reset test driver, installed in the current context, and one terminal
// of each address kind. The helpers are not handed a driver, so what they find out about an
// address comes from the one in the context.
class FieldHelpers : public ::testing::Test {
 protected:
  void SetUp() override {
    test_driver::Reset();
    driver_ = MakeTestDriver();
    context_.SetDriver(driver_.get());
  }
  void UseDriver(std::unique_ptr<DPLCDriver> driver) {
    // The assignment deletes the previous driver, so the context has to get the new pointer before
    // anything asks it for a driver. The context is given a plain pointer; ownership stays with
    // driver_.
    driver_ = std::move(driver);
    context_.SetDriver(driver_.get());
  }

  FixedContext context_;
  std::unique_ptr<DPLCDriver> driver_;
  std::unique_ptr<TerminalQOV50_230> full_ = CreateModelOfClass(ModelId::R700V4);   // full addresses
  std::unique_ptr<TerminalQOV50_230> split_ = CreateModelOfClass(ModelId::R700V2);  // split addresses
};

TEST_F(FieldHelpers, AddressesAreSplitWhereTheTerminalWantsThem) {
  IOProperty io(kSignal, "D10I3L");
  EXPECT_EQ(FormatIOForTerminal(*full_, io), "D10I3L");
  EXPECT_EQ(FormatIOForTerminal(*split_, io), "D10");
  // With a station prefix the cut falls at the other end only: "3>" stays in front and the
  // trailing L goes.
  io.FromString("3>D10L");
  EXPECT_EQ(FormatIOForTerminal(*split_, io), "3>D10");
}

TEST_F(FieldHelpers, OctalTranslationOnlyWithTheSettingAndABase16Address) {
  IOProperty io(kSignal, "D17");
  {
    // The setting is off (absent) and the address base is 10: nothing.
    EXPECT_FALSE(IsOctalTranslationOn());
    EXPECT_EQ(FormatIOForTerminal(*split_, io), "D17");
    // Lives to the end of this block only, so the setting is absent again when the base 16 driver
    // comes in below.
    OctalSetting on(1);
    EXPECT_EQ(FormatIOForTerminal(*split_, io), "D17");  // base 10
  }
  UseDriver(MakeHexDriver());
  EXPECT_EQ(FormatIOForTerminal(*split_, io), "D17");  // setting off
  // Parsing takes no terminal, so the setting and the driver's address base alone decide whether
  // "DF" is read as a hexadecimal number.
  EXPECT_EQ(ParseIOFromTerminal("DF"), "DF");
  {
    // A stored 0 must act like an absent key; the test is on the value, not on the key being
    // there.
    OctalSetting zero(0);
    EXPECT_EQ(ParseIOFromTerminal("DF"), "DF");
  }
  OctalSetting on(1);
  // Octal 17 is 1 * 8 + 7 = 15, which is f. Hexadecimal digits are written in lower case, while
  // the parser below takes either case.
  EXPECT_EQ(FormatIOForTerminal(*split_, io), "Df");
  EXPECT_EQ(ParseIOFromTerminal("Df"), "D17");
  EXPECT_EQ(ParseIOFromTerminal("DF"), "D17");
  EXPECT_EQ(ParseIOFromTerminal(""), "");
  // Full addresses are sent as they are.
  EXPECT_EQ(FormatIOForTerminal(*full_, io), "D17");
  // The station prefix stays out of the translation.
  EXPECT_EQ(OctalToHexAddress("3>D17"), "3>Df");
  // Hexadecimal FF is 255, and 255 = 3 * 64 + 7 * 8 + 7 gives octal 377. The helpers called
  // directly translate whatever the setting says; the setting counts in the format and parse
  // functions.
  EXPECT_EQ(HexToOctalAddress("12>MFF"), "12>M377");
  // As far as the leading digits go; 0 for none.
  EXPECT_EQ(OctalToHexAddress("D178"), "Df");
  // The text that stops the number is dropped, not carried over: X is gone and the 0 stands in its
  // place.
  EXPECT_EQ(OctalToHexAddress("DX"), "D0");
  EXPECT_EQ(OctalToHexAddress("D"), "D0");
}

// WriteIOWithReset writes two fields per call. For full addresses the flag is an R behind the
// address and the second field stays 0; for split addresses the address stays bare and the flag
// makes the second field 4. WriteIOWithResetSuffix writes one field, with the R, for either kind.
// The five calls thus give 3 * 2 + 2 * 1 = 8 fields.
TEST_F(FieldHelpers, SignalsWithTheirResetFlag) {
  IOProperty io(kSignal, "M10");
  BoolProperty reset(kReset, true);
  RecordingFrame frame;
  frame.BeginRecord(RecordKind::TX);
  ASSERT_TRUE(WriteIOWithReset(frame, *full_, io, reset));
  ASSERT_TRUE(WriteIOWithReset(frame, *split_, io, reset));
  reset.Set(false);
  ASSERT_TRUE(WriteIOWithReset(frame, *split_, io, reset));
  ASSERT_TRUE(WriteIOWithResetSuffix(frame, io, reset));
  reset.Set(true);
  ASSERT_TRUE(WriteIOWithResetSuffix(frame, io, reset));
  // Turns the record just written into the one being read. The loop then collects fields until
  // ReadText fails at the end of the record, so a surplus field would show up as well.
  ASSERT_TRUE(frame.ReceiveSentRecord());
  std::vector<std::string> fields;
  for (std::string f; frame.ReadText(f);) fields.push_back(f);
  EXPECT_EQ(fields, (std::vector<std::string>{"M10R", "0", "M10", "4", "M10", "0", "M10", "M10R"}));
}

TEST_F(FieldHelpers, ReadingSignalsWithTheirResetFlag) {
  struct Case {
    bool fullAddresses;
    std::string body;
    bool flagBefore;
    const char* address;
    bool flagAfter;
  };
  // The address starts as D1, so an expected "D1" means that it was left alone. Where the flag
  // must change, flagBefore is the opposite of flagAfter; where it must be kept, both are equal.
  // With split addresses an R at the end belongs to the address and the second field alone sets
  // the flag: "M10R" with 0 keeps its R and clears the flag.
  const Case cases[] = {
      {true, RecordingFrame::Body({"M10R", "0"}), false, "M10", true},
      {true, RecordingFrame::Body({"M10", "0"}), true, "M10", false},
      {true, RecordingFrame::Body({"R", "0"}), true, "R", true},    // a single R is an address
      {true, RecordingFrame::Body({"R", "0"}), false, "R", false},
      {true, RecordingFrame::Body({"", "0"}), true, "D1", true},    // empty: unchanged
      {false, RecordingFrame::Body({"M10", "4"}), false, "M10", true},
      {false, RecordingFrame::Body({"M10R", "0"}), true, "M10R", false},
      {false, RecordingFrame::Body({"", ""}), true, "D1", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    RecordingFrame frame;
    ASSERT_TRUE(frame.LoadRecord(RecordKind::TX, c.body));
    IOProperty io(kSignal, "D1");
    BoolProperty reset(kReset, c.flagBefore);
    EXPECT_TRUE(ReadIOWithReset(frame, c.fullAddresses ? *full_ : *split_, io, reset));
    EXPECT_EQ(io.GetAddress(), c.address);
    EXPECT_EQ(reset.Get(), c.flagAfter);
    // Both fields are consumed even when the address is empty and ignored; otherwise the next
    // property of a record would be read from the wrong field.
    EXPECT_EQ(frame.GetBytesLeft(), 0);
  }
  RecordingFrame frame;
  ASSERT_TRUE(frame.LoadRecord(RecordKind::TX, RecordingFrame::Body({"M5R"})));
  IOProperty io(kSignal);
  BoolProperty reset(kReset, false);
  EXPECT_TRUE(ReadIOWithResetSuffix(frame, io, reset));
  EXPECT_EQ(io.GetAddress(), "M5");
  EXPECT_TRUE(reset.Get());
  EXPECT_FALSE(ReadIOWithResetSuffix(frame, io, reset));  // nothing left
}

TEST(YesNo, OnlyTheFirstCharacterCounts) {
  EXPECT_TRUE(YNToBool("y"));
  EXPECT_TRUE(YNToBool("Y"));
  EXPECT_TRUE(YNToBool("yes"));
  EXPECT_TRUE(YNToBool("Ynot"));
  EXPECT_FALSE(YNToBool("N"));
  EXPECT_FALSE(YNToBool(""));
  EXPECT_FALSE(YNToBool(" Y"));
  EXPECT_STREQ(FlagToYN(5), "Y");
  EXPECT_STREQ(FlagToYN(0), "N");
  BoolProperty flag(kValue, true);
  EXPECT_STREQ(BoolToYN(flag), "Y");
}

// The two directions are not inverses for the flag: choice 3 becomes flag 0, which comes back as
// choice 1. The codes do return the choices 1 to 3: 1 gives 2, 2 gives 0, 3 gives 1, and back. A
// value outside the map has its own fallback: choice 7 gives code 0, code 5 gives choice 2.
TEST(CodeMaps, EachWayHasItsOwnDefault) {
  UIntProperty choice(kChoice, 0);
  struct Case {
    int64_t choice;
    int flag;
    int code;
  };
  for (const Case& c : {Case{1, 0, 2}, Case{2, 1, 0}, Case{3, 0, 1}, Case{7, 0, 0}}) {
    choice.Set(static_cast<uint32_t>(c.choice));
    EXPECT_EQ(CodecFlagFromChoice(c.choice), c.flag) << c.choice;
    EXPECT_EQ(CodecCodeFromChoice(choice), c.code) << c.choice;
  }
  for (auto [flag, expected] : {std::pair{1, 2}, {0, 1}, {9, 1}}) {
    CodecChoiceFromFlag(flag, choice);
    EXPECT_EQ(choice.Get(), static_cast<uint32_t>(expected)) << flag;
  }
  for (auto [code, expected] : {std::pair{1, 3}, {2, 1}, {0, 2}, {5, 2}}) {
    CodecChoiceFromCode(code, choice);
    EXPECT_EQ(choice.Get(), static_cast<uint32_t>(expected)) << code;
  }
}

TEST(CodeMaps, PortChoicesAndTerminalCodes) {
  auto model = CreateModelOfClass(ModelId::R700V4);
  static const CodecDescription kPort{.form = RecordForm::Fields};
  PortRecordCodec port(*model, kPort);
  UIntProperty choice(kChoice, 0);
  EXPECT_EQ(port.FlagFromChoice(2), 1);
  EXPECT_EQ(port.FlagFromChoice(3), 0);
  EXPECT_EQ(port.TerminalCodeFromChoice(2), 1);
  EXPECT_EQ(port.TerminalCodeFromChoice(3), 0);
  // Choice 1 has a terminal code of its own, 255, where the flag map has only 0 and 1.
  EXPECT_EQ(port.TerminalCodeFromChoice(1), 255);
  EXPECT_EQ(port.ChoiceFromFlag(1, choice), 2);
  EXPECT_EQ(port.ChoiceFromFlag(0, choice), 1);
  EXPECT_EQ(port.ChoiceFromCode(1, choice), 3);
  EXPECT_EQ(port.ChoiceFromCode(2, choice), 2);
  EXPECT_EQ(port.ChoiceFromCode(0, choice), 1);
  // This one stores the choice in the property and returns a success flag, unlike ChoiceFromFlag
  // and ChoiceFromCode above, whose result is the choice.
  EXPECT_TRUE(port.ChoiceFromTerminalCode(0, choice));
  EXPECT_EQ(choice.Get(), 3u);
  port.ChoiceFromTerminalCode(1, choice);
  EXPECT_EQ(choice.Get(), 2u);
  port.ChoiceFromTerminalCode(255, choice);
  EXPECT_EQ(choice.Get(), 1u);
  UIntProperty bits(kValue, 7);
  EXPECT_EQ(port.ValidateDataBits(bits), 0);
  bits.Set(9);
  EXPECT_EQ(port.ValidateDataBits(bits), 1005);
  EXPECT_EQ(port.ValidateStopBits(bits), 1005);
  bits.Set(2);
  EXPECT_EQ(port.ValidateStopBits(bits), 0);
  EXPECT_EQ(port.ValidateChoice(bits), 0);
  bits.Set(4);
  EXPECT_EQ(port.ValidateSecondChoice(bits), 1005);
  EXPECT_EQ(port.ValidateBaudrate(bits), 0);

  static const PropertyDesc kPortKeys[] = {{.key = "Port"}, {.key = "Baudrate"}, {.key = "Parity"},
                                           {.key = "StopBits"}, {.key = "DataBits"}};
  TestDataObject object(92);
  // 77 is none of the expected defaults, so a property that ApplyPortDefaults passes over stays
  // visible in the list below.
  for (const PropertyDesc& d : kPortKeys) object.Emplace<UIntProperty>(d, 77);
  port.ApplyPortDefaults(object);
  std::vector<uint32_t> values;
  for (size_t i = 0; i < object.GetPropertyCount(); ++i)
    values.push_back(static_cast<UIntProperty&>(object.GetProperty(i)).Get());
  EXPECT_EQ(values, (std::vector<uint32_t>{1, 9600, 1, 1, 8}));
}

// Names are matched without regard to case, and an unknown one gives 0. The way back is not an
// inverse: s5_dp_drv gives 4, but 4 gives s5_pg_drv.
TEST(ControllerCodes, DriversAndBack) {
  EXPECT_EQ(ControllerCodeFromDriverName("paldor_kzcpu_drv"), 1);
  EXPECT_EQ(ControllerCodeFromDriverName("PALDOR_HDP_DRV"), 2);
  EXPECT_EQ(ControllerCodeFromDriverName("s5_dp_drv"), 4);
  EXPECT_EQ(ControllerCodeFromDriverName("paldor_wcpu_drv"), 8);
  EXPECT_EQ(ControllerCodeFromDriverName("modbus_drv"), 0);
  std::string driver, protocol, model;
  DriverNamesFromControllerCode(4, driver, protocol, model);
  EXPECT_EQ(driver + "|" + protocol + "|" + model, "s5_pg_drv|SIS5PG|S5PG_GER");
  // The strings still hold the result of the previous code, so each call has to overwrite all
  // three. Code 2 shares the fallback with codes that no driver name above produces, such as 7 and
  // 42.
  for (int code : {0, 2, 7, 42}) {
    DriverNamesFromControllerCode(code, driver, protocol, model);
    EXPECT_EQ(driver + "|" + protocol + "|" + model, "paldor_hcpu_drv|Paldor H CPU|PaldorH") << code;
  }
  DriverNamesFromControllerCode(6, driver, protocol, model);
  EXPECT_EQ(driver + "|" + protocol + "|" + model, "df1_drv|Allen Bradley DF1|MicroLogix");
}

TEST(ValueChecks, FloatRangeAndGain) {
  DoubleProperty value(kValue, 0);
  EXPECT_EQ(ValidateFloatRange(value), 0);
  EXPECT_EQ(ValidateGain(value), 1003);
  // Negative values are judged by magnitude. -1e-38 lies under the smallest normal
  // single-precision number, about 1.18e-38, and -3.5e38 lies beyond the largest, about 3.4028e38.
  // Zero is accepted as a value but refused as a gain.
  for (auto [v, expected] : {std::pair{1e-37, 0}, {-1e-38, 1038}, {3.4e38, 0}, {-3.5e38, 1039}, {2.5, 0}}) {
    value.Set(v);
    EXPECT_EQ(ValidateFloatRange(value), expected) << v;
    EXPECT_EQ(ValidateGain(value), expected) << v;
  }
}

TEST(ValueChecks, ScaleDivisionAndTic) {
  struct Case {
    double division, tic, minimum, maximum;
    int limit;
    int expected;
    const char* failing;  // "div", "tic" or ""
  };
  // The limit caps the range divided by the step: 100 / 1 = 100 tics exceed 50, while 100 / 10 =
  // 10 divisions and 100 / 5 = 20 tics pass. A step of 0 means there is none and skips its checks,
  // the comparison of division with tic included. In the last row 100 / 0.1 = 1000 meets the limit
  // exactly and still passes.
  const Case cases[] = {
      {0, 0, 0, 1e9, 10, 0, ""},           // no division and no tic: always fine
      {10, 5, 0, 100, 50, 0, ""},
      {0, 200, 0, 100, 50, 1048, "tic"},   // tic above the range
      {0, 1, 0, 100, 50, 1050, "tic"},     // too many tics
      {200, 0, 0, 100, 50, 1047, "div"},   // division above the range
      {1, 0, 100, 0, 50, 1049, "div"},     // too many divisions (range is |max - min|)
      {200, 1, 0, 100, 50, 1047, "div"},   // the division's verdict replaces the tic's
      {5, 10, 0, 100, 50, 1061, "tic"},    // division smaller than tic
      {0.1, 0.1, 0, 100, 1000, 0, ""},     // single precision on both sides
  };
  for (const Case& c : cases) {
    DoubleProperty division(kValue, c.division), tic(kValue, c.tic), minimum(kValue, c.minimum),
        maximum(kValue, c.maximum);
    // Cleared for each case, so the empty name in the table also proves that a passing check
    // reports no property.
    Property* failing = nullptr;
    EXPECT_EQ(CodecValidateScale(division, tic, minimum, maximum, &failing, c.limit), c.expected)
        << c.division << " " << c.tic;
    const std::string which = failing == &division ? "div" : failing == &tic ? "tic" : "";
    EXPECT_EQ(which, c.failing);
  }
}

TEST_F(FieldHelpers, IOReferenceAndTheSharedIOValidators) {
  auto model = CreateModelOfClass(ModelId::R700V4);
  static const CodecDescription kNothing{.form = RecordForm::Fields};
  DescribedCodec codec(*model, kNothing);
  IOProperty io(kSignal);
  // The call count is compared with its value just before the check, so earlier calls do not
  // matter.
  const int calls = test_driver::Calls("ValidateIO");
  EXPECT_EQ(codec.CheckIOReference(io), 0);
  EXPECT_EQ(test_driver::Calls("ValidateIO"), calls);  // an empty address asks no driver
  io.FromString("M5");
  EXPECT_EQ(codec.CheckIOReference(io), 0);
  EXPECT_EQ(CodecCheckDigitalIO(codec, io), 0);
  EXPECT_EQ(CodecCheckAnalogIO(codec, io), 1011);
  io.FromString("D5");
  EXPECT_EQ(CodecCheckDigitalIO(codec, io), 1009);
  EXPECT_EQ(CodecCheckAnalogIO(codec, io), 0);
  // The driver's refusal comes before the question of digital or analog, so the digital check
  // returns 1008 here and not 1009.
  io.FromString("Q5");
  EXPECT_EQ(codec.CheckIOReference(io), 1008);
  EXPECT_EQ(CodecCheckDigitalIO(codec, io), 1008);
  context_.SetDriver(nullptr);
  EXPECT_EQ(codec.CheckIOReference(io), 1008);  // no driver accepts nothing
  // An empty address passes before a driver is needed, so it is valid even without one.
  io.FromString("");
  EXPECT_EQ(codec.CheckIOReference(io), 0);
}

}  // namespace
