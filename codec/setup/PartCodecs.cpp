// The codecs of the setup parts that travel inside the setup record (alarm,
// user interface, online, no-protocol mode, printer, system signals, index
// registers, clock, country, disk) and of the two that send a record of their
// own (modem "MO", data buffer "DL"). Each part's offered properties are one
// matrix of rows; its checks and terminal codes are written once.

#include <algorithm>
#include <cctype>
#include <climits>
#include <string>

#include "codec/framework/FieldHelpers.h"
#include "codec/setup/SetupCodecSupport.h"
#include "comm/TransferFrame.h"
#include "drivers/host/DPLCDriver.h"
#include "model/core/CurrentContext.h"
#include "model/core/DBase.h"
#include "model/core/IOProperty.h"
#include "model/core/Property.h"
#include "terminal/models/ObjectProperties.h"
#include "terminal/setup/DSetupIndex.h"
#include "terminal/setup/SetupRules.h"

namespace {

using namespace setupcodec;
using enum ValueCheck;

// Stands in for a missing upper limit in a Range row. Interval uses it, so whole numbers from 0 up
// to the largest int pass and only the low side really limits the entry.
constexpr int kNoMax = INT_MAX;

// Builds one row of a part's matrix. With just a key the row carries no check of its own. The
// bounds are inclusive, and a value below or above them has its own code: Rule("PageLength",
// Range, 0, 999) gives 1003 for -1 and 1004 for 1000.
constexpr PropertyRule Rule(const char* key, ValueCheck check = None, int64_t low = 0, int64_t high = 0,
                            int lowCode = 1003, int highCode = 1004) {
  return {.key = key, .check = check, .low = low, .high = high, .lowCode = lowCode, .highCode = highCode};
}
// Builds a row whose value is judged by a function that returns 0 for a good value or the error
// code to report. The function also gets the codec, so a limit may depend on the terminal model,
// as the buffer size and Commands checks do.
constexpr PropertyRule Checked(const char* key, int (*fn)(const RecordCodec&, const Property&),
                              bool inValidateAll = true) {
  return {.key = key, .check = ValueCheck::Custom, .custom = fn, .inValidateAll = inValidateAll};
}
// A range in which both sides report the same code, for properties whose values are list choices
// rather than amounts. Choice("Symbol", 1, 4) answers 1005 for 0 as well as for 5.
constexpr PropertyRule Choice(const char* key, int64_t first, int64_t last, int code = 1005) {
  return Rule(key, Range, first, last, code, code);
}

// The cast is needed because GetMemoryCapacity cannot be called on a const model, while the size
// checks reach the model through a const codec.
int ModelMemory(const TerminalModel& model) { return const_cast<TerminalModel&>(model).GetMemoryCapacity(); }

// ---------------------------------------------------------------- terminal codes

constexpr CodeMap::Pair kSymbolPairs[] = {{1, 0}, {2, 1}, {3, 2}, {4, 3}};
// Each pair is {property value, terminal code}. The two numbers after the pairs are the code sent
// for an unpaired value and the value stored for an unpaired code. Here value 3 goes out as 2 and
// value 9 as 0, while code 2 comes back as 3 and code 9 as 1.
constexpr CodeMap kSymbolCodes{kSymbolPairs, 0, 1};
constexpr CodeMap::Pair kTrendPairs[] = {{1, 0}};  // StoreChanged 0, StoreAll (and any other) 1
// Code 1 has no pair, so both directions of StoreAll run through the fallbacks: value 2 goes out
// as 1, and 1 comes back as 2. Changing either fallback would break that round trip.
constexpr CodeMap kTrendCodes{kTrendPairs, 1, 2};
constexpr CodeMap::Pair kNewLinePairs[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}};
// Value and code are the same number for 0 to 3. The pairs still matter, since anything outside
// them is turned into 0 in both directions.
constexpr CodeMap kNewLineCodes{kNewLinePairs, 0, 0};
constexpr CodeMap::Pair kHandshakePairs[] = {{1, 0}, {2, 1}};
constexpr CodeMap kHandshakeCodes{kHandshakePairs, 0, 1};
constexpr CodeMap::Pair kGrSizePairs[] = {{1, 0}, {2, 1}, {4, 2}};
// The values double while the codes count up, so they can't be derived by subtracting one: 4 goes
// out as 2. An unlisted value such as 3 is sent as 1, the code of size 2, and an unlisted code is
// read as size 2.
constexpr CodeMap kGrSizeCodes{kGrSizePairs, 1, 2};
constexpr CodeMap::Pair kOrientationPairs[] = {{1, 0}, {2, 1}};
constexpr CodeMap kOrientationCodes{kOrientationPairs, 0, 1};
constexpr CodeMap::Pair kScreenDumpPairs[] = {{1, 0}};
// Works like the trend map: value 2 has no pair and travels as code 1 through the fallbacks.
constexpr CodeMap kScreenDumpCodes{kScreenDumpPairs, 1, 2};
constexpr CodeMap::Pair kPrinterTypePairs[] = {{1, 0}, {2, 1}, {3, 2}};
constexpr CodeMap kPrinterTypeCodes{kPrinterTypePairs, 0, 1};
// The codes are not consecutive: port 2 is sent as 4 and port 1 as 0. Codes 1, 2 and 3 have no
// pair and are read as port 1.
constexpr CodeMap::Pair kPrinterPortPairs[] = {{2, 4}, {1, 0}};
constexpr CodeMap kPrinterPortCodes{kPrinterPortPairs, 0, 1};
constexpr CodeMap::Pair kPaperPairs[] = {{1, 0},  {2, 1},  {3, 2},   {4, 3},   {5, 4},   {6, 5},   {7, 6},
                                         {8, 7},  {9, 8},  {10, 9},  {11, 10}, {12, 11}, {13, 12}, {14, 13}};
constexpr CodeMap kPaperCodes{kPaperPairs, 0, 1};
constexpr CodeMap::Pair kDialPairs[] = {{2, 0}};  // Tone 0, Pulse (and any other) 1
// Value 0, which the DialMode rule accepts, goes out as 1 just as value 1 does, so it reads back
// as 1.
constexpr CodeMap kDialCodes{kDialPairs, 1, 1};

// These lists tie a property key to its map. The key must match the property name used in the rule
// rows exactly, or the value and its terminal code lose their link.
constexpr KeyedCodeMap kAlarmMapList[] = {{"Symbol", &kSymbolCodes}};
constexpr KeyedCodeMap kUIMapList[] = {{"TrendStorage", &kTrendCodes}};
constexpr KeyedCodeMap kPrinterMapList[] = {
    {"NewLine", &kNewLineCodes},         {"Handshake", &kHandshakeCodes},        {"GrSize", &kGrSizeCodes},
    {"GrOrientation", &kOrientationCodes}, {"TextOrientation", &kOrientationCodes}, {"ScreenDump", &kScreenDumpCodes},
    {"PrinterType", &kPrinterTypeCodes}, {"PrinterPort", &kPrinterPortCodes},    {"PaperType", &kPaperCodes},
};
constexpr KeyedCodeMap kModemMapList[] = {{"DialMode", &kDialCodes}};
// The families table hands these spans to MakeSetupPart by address as template arguments, which
// calls for named objects with static storage; a temporary span would not compile there.
constexpr std::span<const KeyedCodeMap> kAlarmMaps{kAlarmMapList};
constexpr std::span<const KeyedCodeMap> kUIMaps{kUIMapList};
constexpr std::span<const KeyedCodeMap> kPrinterMaps{kPrinterMapList};
constexpr std::span<const KeyedCodeMap> kModemMaps{kModemMapList};

// Country codes: unknown values go out as 0, unknown codes come back as 1.
constexpr CodeMap::Pair kL1Pairs[] = {{1, 0}, {2, 1}, {3, 2}, {4, 3}, {5, 4}};
// Language 4 is left out, so 5 moves up to code 3. The same language therefore has different codes
// in different maps: 5 is code 4 in kL1Pairs but 3 here. A family must be paired with the map of
// its own terminals.
constexpr CodeMap::Pair kL2Pairs[] = {{1, 0}, {2, 1}, {3, 2}, {5, 3}};
// Same as kL2Pairs with language 6 added as code 4, a code that kL1Pairs uses for language 5.
constexpr CodeMap::Pair kL3Pairs[] = {{1, 0}, {2, 1}, {3, 2}, {5, 3}, {6, 4}};
// The order of the last two pairs is no slip in sorting: character set 8 is code 6 and set 7 is
// code 7.
constexpr CodeMap::Pair kC1Pairs[] = {{1, 0}, {2, 1}, {3, 2}, {4, 3}, {5, 4}, {6, 5}, {8, 6}, {7, 7}};
// Set 10 takes code 4, which belongs to set 5 in kC1Pairs, and set 9 takes code 6. Sets 5, 7 and 8
// have no pair here and would go out as 0, so a family using this map must not offer them.
constexpr CodeMap::Pair kC2Pairs[] = {{1, 0}, {2, 1}, {3, 2}, {4, 3}, {10, 4}, {6, 5}, {9, 6}};
constexpr CodeMap kL1{kL1Pairs, 0, 1}, kL2{kL2Pairs, 0, 1}, kL3{kL3Pairs, 0, 1};
constexpr CodeMap kC1{kC1Pairs, 0, 1}, kC2{kC2Pairs, 0, 1};
// One list for each pairing of language map and character set map in use. For every country family
// below, the values its rules accept all have a pair in the chosen maps, so an accepted value is
// not sent as the fallback 0. Keep this when adding a value to either side.
constexpr KeyedCodeMap kCountryL1C1[] = {{"Language", &kL1}, {"CharacterSet", &kC1}};
constexpr KeyedCodeMap kCountryL2C1[] = {{"Language", &kL2}, {"CharacterSet", &kC1}};
constexpr KeyedCodeMap kCountryL2C2[] = {{"Language", &kL2}, {"CharacterSet", &kC2}};
constexpr KeyedCodeMap kCountryL3C2[] = {{"Language", &kL3}, {"CharacterSet", &kC2}};
constexpr std::span<const KeyedCodeMap> kL1C1{kCountryL1C1}, kL2C1{kCountryL2C1}, kL2C2{kCountryL2C2},
    kL3C2{kCountryL3C2};

// ---------------------------------------------------------------- alarm

// Columns: IOActive, IOUnAck, ListLength, IOListClear, ListClearReset, Symbol,
// Backlight, AlarmCursorColor (validate-all order; the cursor colour is
// checked on entry only).
enum AlarmColumn : uint32_t {
  // Each bit stands for the row at the same position in AlarmChecks: kBacklight is 64, bit 6, and
  // Backlight is row 6 counted from 0. Inserting a row in the middle means renumbering the bits
  // after it, or the masks will offer the wrong properties.
  kActive = 1, kUnAck = 2, kLength = 4, kListClear = 8, kClearReset = 16, kSymbol = 32, kBacklight = 64,
  kCursorColor = 128,
};
constexpr uint32_t kAlarmBase = kActive | kUnAck | kLength | kSymbol;
// Adds the two clear properties to the base set: 39 | 24 = 63, which is the first six rows.
constexpr uint32_t kAlarmListClear = kAlarmBase | kListClear | kClearReset;

// The matrix is the same for all alarm parts except for the list length limit. A maxLength of 0
// means that no limit is checked; with 30, a length of 0 gives 1003 and 31 gives 1004.
constexpr std::array<PropertyRule, 8> AlarmChecks(int64_t maxLength) {
  return {Rule("IOActive", DigitalIO),
          Rule("IOUnAck", DigitalIO),
          maxLength ? Rule("ListLength", Range, 1, maxLength) : Rule("ListLength"),
          Rule("IOListClear", DigitalIO),
          Rule("ListClearReset"),
          Choice("Symbol", 1, 4),
          Choice("Backlight", 1, 3),
          PropertyRule{.key = "AlarmCursorColor", .check = Color, .inValidateAll = false}};
}

// The argument of AlarmChecks is the longest list for these terminals, the mask is what they
// offer. Only R300V1 (30) and R200V1 (100) have a limit on the length.
constexpr auto kAlarmQOV50_230Rules = OfferedRules(AlarmChecks(0), kAlarmBase);
constexpr auto kAlarmQOV90_110Rules = OfferedRules(AlarmChecks(0), kAlarmListClear);
constexpr auto kAlarmR300V1Rules = OfferedRules(AlarmChecks(30), kAlarmListClear);
constexpr auto kAlarmR700V2Rules = OfferedRules(AlarmChecks(0), kAlarmListClear | kBacklight);
constexpr auto kAlarmR200V1Rules = OfferedRules(AlarmChecks(100), kAlarmListClear);
constexpr auto kAlarmR700V4Rules = OfferedRules(AlarmChecks(0), kAlarmListClear | kBacklight | kCursorColor);

// A part without the property counts as length 0, so the size functions below can use the result
// without a test.
int64_t ListLength(const DBase& alarm) {
  const Property* p = FindObjectProperty(alarm, "ListLength");
  return p ? PropertyNumber(*p) : 0;
}
// Eight bytes for each entry: the default length of 32 takes 32 * 8 = 256 bytes.
int AlarmBytes8(const RecordCodec&, const DBase& alarm) { return static_cast<int>(ListLength(alarm) * 8); }
// Each unit of length takes 2048 bytes, with 50 more for the list as a whole. The default length
// of 1 gives 2098 bytes, and a length of 0 still gives 50.
int AlarmKilobytes(const RecordCodec&, const DBase& alarm) { return static_cast<int>(ListLength(alarm) * 2048 + 50); }
// Adds the space of one signal reference, whose size depends on the terminal model and so must be
// asked of the codec's owner.
int AlarmKilobytesAndSignal(const RecordCodec& codec, const DBase& alarm) {
  return AlarmKilobytes(codec, alarm) + codec.GetOwner().GetIORefSize();
}

constexpr PropertyDefault kAlarmRootDefaults[] = {
    Text("IOActive", ""),          Text("IOUnAck", ""),           Text("IOListClear", ""),
    Number("Symbol", &Const<4>),   Number("ListLength", &Const<32>), Number("ListClearReset", &Const<0>),
    Number("Backlight", &Const<1>), Number("AlarmCursorColor", &Const<0>),
};
// Laid over the root defaults through the base chain, this replaces just Symbol; the other values
// stay as the root has them.
constexpr PropertyDefault kAlarmUnackDefaults[] = {Number("Symbol", &Const<2>)};
// The root default of 32 would be 32 * 2048 + 50 = 65586 bytes where the length is counted in
// large units, so those parts start at 1. Every description that uses AlarmKilobytes or
// AlarmKilobytesAndSignal needs this row.
constexpr PropertyDefault kAlarmOneDefaults[] = {Number("ListLength", &Const<1>)};

// Root of the alarm chain. The list takes a constant 0 bytes here whatever its length; the
// descriptions built on it switch to a size function.
const CodecDescription kAlarmQOV50_230{.sizePolicy = SizePolicy::Constant,
                                       .sizeBytes = 0,
                                       .rules = kAlarmQOV50_230Rules,
                                       .defaults = kAlarmRootDefaults};
const CodecDescription kAlarmQOV90_110{.base = &kAlarmQOV50_230,
                                       .sizePolicy = SizePolicy::Custom,
                                       .size = &AlarmBytes8,
                                       .rules = kAlarmQOV90_110Rules,
                                       .defaults = kAlarmUnackDefaults};
// Names no rules and no size policy of its own, so it relies on kAlarmQOV90_110 for both and
// changes the size function and the default length.
const CodecDescription kAlarmR700V1{
    .base = &kAlarmQOV90_110, .size = &AlarmKilobytes, .defaults = kAlarmOneDefaults};
const CodecDescription kAlarmR300V1{
    .base = &kAlarmQOV90_110, .size = &AlarmKilobytes, .rules = kAlarmR300V1Rules, .defaults = kAlarmOneDefaults};
const CodecDescription kAlarmR700V2{.base = &kAlarmQOV90_110,
                                    .size = &AlarmKilobytesAndSignal,
                                    .rules = kAlarmR700V2Rules,
                                    .defaults = kAlarmOneDefaults};
// Keeps the eight bytes an entry of its base and changes just the rules, so the longest list of
// 100 takes 800 bytes. That is why its family uses AlarmSetupCodec<false>, unlike the other R
// families.
const CodecDescription kAlarmR200V1{.base = &kAlarmQOV90_110, .rules = kAlarmR200V1Rules};
const CodecDescription kAlarmR700V4{.base = &kAlarmQOV90_110,
                                    .size = &AlarmKilobytesAndSignal,
                                    .rules = kAlarmR700V4Rules,
                                    .defaults = kAlarmOneDefaults};

// The terminals whose alarm list is counted in kilobytes keep the length
// across a model change.
template <bool Kilobytes>
class AlarmSetupCodec : public SetupPartCodec, public DSetupAlarmRules {
 public:
  using SetupPartCodec::SetupPartCodec;
  // Must agree with the size function in the description that the family is built from: true goes
  // with the 2048 byte units, false with the eight byte entries or the constant size. Nothing in
  // the code ties the two together but the families table.
  bool IsListSizeInKilobytes() const override { return Kilobytes; }
  bool KeepsListLengthOnModelChange() const override { return Kilobytes; }
};

// ---------------------------------------------------------------- user interface

// Columns: Beep, Repeat, Luminance, Speed, Reverse, ScreenSaveTime,
// KeyDelayTime, BgColor, FgColor, WindowColor, TrendStorage.
enum UIColumn : uint32_t {
  // Bit positions follow the rows of kUIChecks, from Beep at bit 0 to TrendStorage at bit 10. A
  // new property belongs at the end of both.
  kBeep = 1, kRepeat = 2, kLuminance = 4, kSpeed = 8, kReverse = 16, kScreenSave = 32, kKeyDelay = 64,
  kBg = 128, kFg = 256, kWindow = 512, kTrend = 1024,
};
// The three colours are handed to OfferedRules as a separate argument instead of being mixed into
// the ordinary mask, so they must not be added to the first mask as well.
constexpr uint32_t kColors = kBg | kFg | kWindow;
constexpr int64_t kLuminances[] = {25, 50, 75, 100};
// Speed reports 1002 on both sides and ScreenSaveTime 1005 on both sides, unlike the default pair
// 1003 and 1004. Luminance takes one of four steps, so 60 is refused although it lies between 25
// and 100.
constexpr std::array<PropertyRule, 11> kUIChecks = {
    Rule("Beep"),
    Rule("Repeat"),
    PropertyRule{.key = "Luminance", .check = OneOf, .highCode = 1005, .values = kLuminances},
    Rule("Speed", Range, 0, 255, 1002, 1002),
    Rule("Reverse"),
    Rule("ScreenSaveTime", Range, 0, 99, 1005, 1005),
    Rule("KeyDelayTime"),
    Rule("BgColor", Color),
    Rule("FgColor", Color),
    Rule("WindowColor", Color),
    Rule("TrendStorage")};

constexpr PropertyDefault kUIDefaultsA[] = {
    Number("Beep", &Const<1>),         Number("Repeat", &Const<1>),  Number("Luminance", &Const<75>),
    Number("Speed", &Const<20>),       Number("Reverse", &Const<0>), Number("ScreenSaveTime", &Const<10>),
    Number("BgColor", &Const<15>),     Number("FgColor", &Const<0>), Number("WindowColor", &Const<3>)};
// QOV10 offers just Repeat, so the user can't reach Beep there; this turns off the 1 that would
// otherwise come from kUIDefaultsA.
constexpr PropertyDefault kUIDefaultsB[] = {Number("Beep", &Const<0>)};
// Gives KeyDelayTime and TrendStorage their first defaults in the chain. TrendStorage is not
// offered by R700V1_10 itself, but R700V5 and R600V5, which build on it, do offer it.
constexpr PropertyDefault kUIDefaultsC[] = {Number("BgColor", &Const<1>), Number("FgColor", &Const<0>),
                                            Number("WindowColor", &Const<7>), Number("KeyDelayTime", &Const<500>),
                                            Number("TrendStorage", &Const<1>)};
// D on top of C: A's colours and no screen saver.
constexpr PropertyDefault kUIDefaultsD[] = {Number("BgColor", &Const<15>), Number("FgColor", &Const<0>),
                                            Number("WindowColor", &Const<3>), Number("ScreenSaveTime", &Const<0>)};
// E on top of D: C's colours.
constexpr PropertyDefault kUIDefaultsE[] = {Number("BgColor", &Const<1>), Number("FgColor", &Const<0>),
                                            Number("WindowColor", &Const<7>), Number("ScreenSaveTime", &Const<0>)};
// Replaces the 10 of kUIDefaultsA, which reaches R700V5 through its bases, while the colours from
// kUIDefaultsC stay as they are.
constexpr PropertyDefault kUIDefaultsNoSaver[] = {Number("ScreenSaveTime", &Const<0>)};

// Each mask names the whole set that a terminal offers, not the difference from its base.
// QOV90_100 drops Luminance and Speed, which its base offers, simply by leaving them out.
constexpr auto kUIQOV50_230Rules = OfferedRules(kUIChecks, kBeep | kRepeat | kLuminance | kSpeed);
constexpr auto kUIQOV90_100Rules = OfferedRules(kUIChecks, kBeep | kRepeat | kReverse | kScreenSave);
constexpr auto kUIQOV10Rules = OfferedRules(kUIChecks, kRepeat);
constexpr auto kUIR700V1Rules = OfferedRules(kUIChecks, kBeep | kRepeat | kScreenSave, kColors);
constexpr auto kUIR700V1_10Rules = OfferedRules(kUIChecks, kBeep | kRepeat | kScreenSave | kKeyDelay, kColors);
constexpr auto kUIR600V4Rules =
    OfferedRules(kUIChecks, kBeep | kRepeat | kReverse | kScreenSave | kKeyDelay, kColors);
constexpr auto kUIR200V1Rules = OfferedRules(kUIChecks, kRepeat | kScreenSave | kKeyDelay, kColors);
constexpr auto kUIR700V5Rules =
    OfferedRules(kUIChecks, kBeep | kRepeat | kScreenSave | kKeyDelay | kTrend, kColors);
constexpr auto kUIR600V5Rules =
    OfferedRules(kUIChecks, kBeep | kRepeat | kReverse | kScreenSave | kKeyDelay | kTrend, kColors);

// Root of the user interface chain. The defaults of a description are laid over those of its base,
// so a changed value here shows up in every description below that doesn't set the property again.
const CodecDescription kUIQOV50_230{.rules = kUIQOV50_230Rules, .defaults = kUIDefaultsA};
const CodecDescription kUIQOV90_100{.base = &kUIQOV50_230, .rules = kUIQOV90_100Rules};
const CodecDescription kUIQOV10{.base = &kUIQOV50_230, .rules = kUIQOV10Rules, .defaults = kUIDefaultsB};
const CodecDescription kUIR700V1{.base = &kUIQOV90_100, .rules = kUIR700V1Rules};
const CodecDescription kUIR700V1_10{.base = &kUIR700V1, .rules = kUIR700V1_10Rules, .defaults = kUIDefaultsC};
// Shares its rules with R700V1_10 and differs in the defaults alone: background 15 instead of 1,
// window 3 instead of 7, and a screen saver time of 0.
const CodecDescription kUIR300V1{.base = &kUIR700V1_10, .rules = kUIR700V1_10Rules, .defaults = kUIDefaultsD};
const CodecDescription kUIR600V4{.base = &kUIR300V1, .rules = kUIR600V4Rules};
const CodecDescription kUIR200V1{.base = &kUIR300V1, .rules = kUIR200V1Rules};
const CodecDescription kUIR700V5{.base = &kUIR700V1_10, .rules = kUIR700V5Rules, .defaults = kUIDefaultsNoSaver};
// The path is A, C, D, E. The colours change from 15, 0, 3 to 1, 0, 7, back to 15, 0, 3, and end
// as 1, 0, 7; the screen saver time is 0 and the key delay stays at the 500 set by C.
const CodecDescription kUIR600V5{.base = &kUIR600V4, .rules = kUIR600V5Rules, .defaults = kUIDefaultsE};

// ---------------------------------------------------------------- online

constexpr std::array<PropertyRule, 4> kOnlineChecks = {Rule("OnlineTimeCh"), Rule("OnlineFKeys"),
                                                       Rule("OnlineObjects"), Rule("OnlineLEDs")};
// The masks are written as bits, with the rightmost digit for the first row. 0b0111 offers the
// time channels, function keys and objects but not the LEDs; 0b0001 offers the time channels
// alone.
constexpr auto kOnlineQOV50_230Rules = OfferedRules(kOnlineChecks, 0b0111);
constexpr auto kOnlineQOV90_100Rules = OfferedRules(kOnlineChecks, 0b1111);
constexpr auto kOnlineTimeChRules = OfferedRules(kOnlineChecks, 0b0001);
constexpr auto kOnlineNoneRules = OfferedRules(kOnlineChecks, 0);
constexpr PropertyDefault kOnlineDefaults[] = {Number("OnlineTimeCh", &Const<1>), Number("OnlineFKeys", &Const<0>),
                                               Number("OnlineObjects", &Const<0>), Number("OnlineLEDs", &Const<0>)};
// R710V1_10 offers no online property at all, so the user could not switch off the 1 that
// kOnlineDefaults gives OnlineTimeCh. This sets it to 0, as the other three already are.
constexpr PropertyDefault kOnlineAllOff[] = {Number("OnlineTimeCh", &Const<0>)};

const CodecDescription kOnlineQOV50_230{.rules = kOnlineQOV50_230Rules, .defaults = kOnlineDefaults};
const CodecDescription kOnlineQOV90_100{.base = &kOnlineQOV50_230, .rules = kOnlineQOV90_100Rules};
const CodecDescription kOnlineQOV10{.base = &kOnlineQOV50_230, .rules = kOnlineTimeChRules};
const CodecDescription kOnlineR700V1{.base = &kOnlineQOV90_100, .rules = kOnlineTimeChRules};
const CodecDescription kOnlineR710V1_10{.base = &kOnlineR700V1, .rules = kOnlineNoneRules, .defaults = kOnlineAllOff};

// ---------------------------------------------------------------- no-protocol mode

constexpr PropertyRule kNoProtRules[] = {Rule("NoProtCtrl", AnalogIO), Checked("NoProtOn", &CheckNotAnalogIO)};
// Both signals start out empty. The rules above treat them in opposite ways: the control signal
// must be analog, while the on signal must not be.
constexpr PropertyDefault kNoProtDefaults[] = {Text("NoProtCtrl", ""), Text("NoProtOn", "")};
const CodecDescription kNoProt{.rules = kNoProtRules, .defaults = kNoProtDefaults};

// ---------------------------------------------------------------- printer

// A choice inside the property's list passes; any other value is no error
// either (1001).
constexpr PropertyRule Lenient(const char* key, int64_t last) { return Choice(key, 1, last, 1001); }

// Columns: NewLine, Handshake, PageLength, GrSize, GrOrientation,
// IOPrinterDisable, PrinterType, PrinterPort, PaperType, TextOrientation,
// ScreenDump (validate-all order).
enum PrinterColumn : uint32_t {
  // Bits follow the rows of kPrinterChecks. The first mask below is rows 0 to 2, and the R700V4Ext
  // mask adds up to 2047, all eleven rows.
  kNewLine = 1, kHandshake = 2, kPageLength = 4, kGrSize = 8, kGrOrientation = 16, kPrinterDisable = 32,
  kPrinterType = 64, kPrinterPort = 128, kPaperType = 256, kTextOrientation = 512, kScreenDump = 1024,
};
constexpr uint32_t kPrinterBase = kNewLine | kHandshake | kPageLength;
constexpr uint32_t kPrinterGraphics = kGrSize | kGrOrientation;
constexpr uint32_t kPrinterKinds = kPrinterType | kPrinterPort | kPaperType | kTextOrientation | kScreenDump;
// Value 3 is the gap in this list, as it is in kGrSizePairs, so each size that passes the check
// also has a terminal code of its own.
constexpr int64_t kGrSizes[] = {1, 2, 4};  // "Triple" is refused
// The last choices of the Lenient rows, 3, 2, 14 and 2, match the highest values known to the code
// maps. A longer list in a row needs a longer map too, or the new value goes out as the fallback
// code.
constexpr std::array<PropertyRule, 11> kPrinterChecks = {
    Choice("NewLine", 0, 3),
    Choice("Handshake", 1, 2),
    Rule("PageLength", Range, 0, 999),
    PropertyRule{.key = "GrSize", .check = OneOf, .highCode = 1005, .values = kGrSizes},
    Choice("GrOrientation", 1, 2),
    Checked("IOPrinterDisable", &CheckNotAnalogIO),
    Lenient("PrinterType", 3),
    Lenient("PrinterPort", 2),
    Lenient("PaperType", 14),
    Rule("TextOrientation"),
    Lenient("ScreenDump", 2)};
constexpr auto kPrinterQOV50_230Rules = OfferedRules(kPrinterChecks, kPrinterBase);
constexpr auto kPrinterR200V4Rules = OfferedRules(kPrinterChecks, kPrinterBase | kPrinterDisable);
constexpr auto kPrinterQOV90_110Rules = OfferedRules(kPrinterChecks, kPrinterBase | kPrinterGraphics);
constexpr auto kPrinterR300V4Rules = OfferedRules(kPrinterChecks, kPrinterBase | kPrinterGraphics | kPrinterDisable);
// Offers GrOrientation without GrSize, so kPrinterGraphics can't be used here. The size still has
// the default 2 from kPrinterB, and R700V4Ext, which builds on this, offers it again.
constexpr auto kPrinterR700V4Rules = OfferedRules(kPrinterChecks, kPrinterBase | kGrOrientation | kPrinterKinds);
constexpr auto kPrinterR700V4ExtRules =
    OfferedRules(kPrinterChecks, kPrinterBase | kPrinterGraphics | kPrinterDisable | kPrinterKinds);

constexpr PropertyDefault kPrinterA[] = {Number("NewLine", &Const<0>), Number("PageLength", &Const<60>),
                                         Number("Handshake", &Const<1>)};
// Defaults for the two graphics properties, added on top of line end, page length and handshake
// from kPrinterA.
constexpr PropertyDefault kPrinterB[] = {Number("GrSize", &Const<2>), Number("GrOrientation", &Const<1>)};
constexpr PropertyDefault kPrinterC[] = {Number("PrinterType", &Const<2>),     Number("PrinterPort", &Const<1>),
                                         Number("PaperType", &Const<1>),       Number("GrOrientation", &Const<2>),
                                         Number("TextOrientation", &Const<1>), Number("ScreenDump", &Const<1>)};
// Laid over kPrinterC for R700V4Ext: the orientation goes from 2 back to 1, and the graph size
// from the 2 of kPrinterB to 1. The printer type, port and paper stay as kPrinterC sets them.
constexpr PropertyDefault kPrinterD[] = {Number("GrSize", &Const<1>), Number("GrOrientation", &Const<1>)};

const CodecDescription kPrinterQOV50_230{.rules = kPrinterQOV50_230Rules, .defaults = kPrinterA};
const CodecDescription kPrinterR200V4{.base = &kPrinterQOV50_230, .rules = kPrinterR200V4Rules};
const CodecDescription kPrinterQOV90_110{
    .base = &kPrinterQOV50_230, .rules = kPrinterQOV90_110Rules, .defaults = kPrinterB};
const CodecDescription kPrinterR300V4{.base = &kPrinterQOV90_110, .rules = kPrinterR300V4Rules};
const CodecDescription kPrinterR700V4{.base = &kPrinterQOV90_110, .rules = kPrinterR700V4Rules, .defaults = kPrinterC};
const CodecDescription kPrinterR700V4Ext{
    .base = &kPrinterR700V4, .rules = kPrinterR700V4ExtRules, .defaults = kPrinterD};

// ---------------------------------------------------------------- system signals

int CheckCommands(const RecordCodec& codec, const Property& probe) {
  // The text may be exactly as long as the terminal has text columns; one character more gives
  // 1013. The length is cast to a signed type so that the comparison does not mix signed and
  // unsigned numbers.
  return static_cast<int64_t>(probe.GetText().size()) > TextColumns(codec) ? 1013 : 0;
}

// Columns in validate-all order, the cursor signal (checked on entry only)
// last but one.
enum SignalColumn : uint32_t {
  // Bits follow the rows of SignalChecks, from IODisplay at bit 0 to Commands at bit 12.
  // IOCursorCtrl sits in the matrix like any other row and is taken out of validate-all by its
  // flag, not by its mask.
  kDisplay = 1, kNewDisplay = 2, kPrinterSig = 4, kBeepSig = 8, kVFLum = 16, kNoProtCtrl = 32, kReverseSig = 64,
  kBacklightSig = 128, kRecipeCtrl = 256, kCurrentRecipe = 512, kLibraryIndex = 1024, kCursorCtrl = 2048,
  kCommands = 4096,
};
// The beep signal is the one row that differs between the terminal families, so its check is the
// parameter and the other twelve rows are shared.
constexpr std::array<PropertyRule, 13> SignalChecks(ValueCheck beep) {
  return {Rule("IODisplay", AnalogIO),     Rule("IONewDisplay", AnalogIO),    Rule("IOPrinter", DigitalIO),
          Rule("IOBeep", beep),            Rule("IOVFLum", AnalogIO),         Rule("IONoProtCtrl", AnalogIO),
          Rule("IOReverse", DigitalIO),    Rule("IOBacklight", DigitalIO),    Rule("IORecipeCtrl", AnalogIO),
          Rule("IOCurrentRecipe", AnalogIO), Rule("IOLibraryIndex", AnalogIO),
          PropertyRule{.key = "IOCursorCtrl", .check = AnalogIO, .inValidateAll = false},
          Checked("Commands", &CheckCommands)};
}
// The QOV terminals take a digital beep signal, the R terminals an analog one. Choosing the wrong
// matrix for a description would still compile and show up only as refused signals.
constexpr auto kQOVSignals = SignalChecks(DigitalIO);
constexpr auto kRSignals = SignalChecks(AnalogIO);

// Leaves out kVFLum, which QOV50_300 offers although this terminal builds on it.
constexpr uint32_t kSigMaskQOV90_100 =
    kDisplay | kNewDisplay | kPrinterSig | kBeepSig | kNoProtCtrl | kReverseSig | kBacklightSig | kCommands;
constexpr uint32_t kSigMaskR700V1 = kDisplay | kNewDisplay | kBeepSig | kNoProtCtrl | kBacklightSig | kCursorCtrl | kCommands;
// Not built from kSigMaskR700V1, since the beep and cursor signals are missing here while both
// recipe signals are present.
constexpr uint32_t kSigMaskR200V1 = kDisplay | kNewDisplay | kNoProtCtrl | kBacklightSig | kRecipeCtrl | kCurrentRecipe | kCommands;
constexpr uint32_t kSigMaskR300V1_10 = kSigMaskR700V1 | kRecipeCtrl | kCurrentRecipe;

constexpr auto kSigQOV50_230Rules = OfferedRules(kQOVSignals, kDisplay | kPrinterSig | kCommands);
constexpr auto kSigQOV50_300Rules = OfferedRules(
    kQOVSignals, kDisplay | kNewDisplay | kPrinterSig | kBeepSig | kVFLum | kNoProtCtrl | kCommands);
constexpr auto kSigQOV90_100Rules = OfferedRules(kQOVSignals, kSigMaskQOV90_100);
constexpr auto kSigQOV90_110Rules = OfferedRules(kQOVSignals, kSigMaskQOV90_100 | kCursorCtrl);
constexpr auto kSigDisplayRules = OfferedRules(kQOVSignals, kDisplay | kCommands);
constexpr auto kSigR700V1Rules = OfferedRules(kRSignals, kSigMaskR700V1);
constexpr auto kSigR700V1_10Rules = OfferedRules(kRSignals, kSigMaskR700V1 | kRecipeCtrl);
constexpr auto kSigR300V1_10Rules = OfferedRules(kRSignals, kSigMaskR300V1_10);
constexpr auto kSigR200V1Rules = OfferedRules(kRSignals, kSigMaskR200V1);
constexpr auto kSigR100V4Rules = OfferedRules(kRSignals, kSigMaskR200V1 | kLibraryIndex);
constexpr auto kSigR300V4Rules = OfferedRules(kRSignals, kSigMaskR300V1_10 | kLibraryIndex);
constexpr auto kSigR600V4Rules = OfferedRules(kRSignals, kSigMaskR300V1_10 | kLibraryIndex | kReverseSig);
constexpr auto kSigR50V1Rules = OfferedRules(kRSignals, kDisplay | kNewDisplay | kNoProtCtrl | kBacklightSig | kCommands);

// Gives an empty text to all thirteen properties, also those that a given terminal doesn't offer.
// The other signal descriptions therefore add no defaults of their own.
constexpr PropertyDefault kSignalDefaults[] = {
    Text("IODisplay", ""),    Text("IONewDisplay", ""), Text("IOPrinter", ""),       Text("IOBeep", ""),
    Text("IOVFLum", ""),      Text("IONoProtCtrl", ""), Text("IOReverse", ""),       Text("IOBacklight", ""),
    Text("IOCursorCtrl", ""), Text("IORecipeCtrl", ""), Text("IOCurrentRecipe", ""), Text("IOLibraryIndex", ""),
    Text("Commands", "")};

const CodecDescription kSigQOV50_230{.rules = kSigQOV50_230Rules, .defaults = kSignalDefaults};
const CodecDescription kSigQOV50_300{.base = &kSigQOV50_230, .rules = kSigQOV50_300Rules};
const CodecDescription kSigQOV90_100{.base = &kSigQOV50_300, .rules = kSigQOV90_100Rules};
const CodecDescription kSigQOV90_110{.base = &kSigQOV90_100, .rules = kSigQOV90_110Rules};
const CodecDescription kSigQOV10{.base = &kSigQOV50_230, .rules = kSigDisplayRules};
const CodecDescription kSigQOV40{.base = &kSigQOV50_230, .rules = kSigDisplayRules};
const CodecDescription kSigR700V1{.base = &kSigQOV90_110, .rules = kSigR700V1Rules};
const CodecDescription kSigR700V1_10{.base = &kSigR700V1, .rules = kSigR700V1_10Rules};
const CodecDescription kSigR300V1_10{.base = &kSigR700V1_10, .rules = kSigR300V1_10Rules};
const CodecDescription kSigR200V1{.base = &kSigR300V1_10, .rules = kSigR200V1Rules};
const CodecDescription kSigR100V4{.base = &kSigR200V1, .rules = kSigR100V4Rules};
const CodecDescription kSigR300V4{.base = &kSigR300V1_10, .rules = kSigR300V4Rules};
// Adds nothing to its base. It exists so that the R700V4 family has a description of its own to be
// built from, and changes made to kSigR300V4 reach it as well.
const CodecDescription kSigR700V4{.base = &kSigR300V4};
const CodecDescription kSigR600V4{.base = &kSigR300V4, .rules = kSigR600V4Rules};
// Goes back to five signals by leaving out the two recipe signals that its base R200V1 offers.
const CodecDescription kSigR50V1{.base = &kSigR200V1, .rules = kSigR50V1Rules};

class SystemSignalsCodec : public SetupPartCodec, public DSetupSystemSignalsRules {
 public:
  using SetupPartCodec::SetupPartCodec;
  // Uses the same column count as CheckCommands, so the longest text the rules announce is also
  // the longest one the check accepts. Change both together.
  uint32_t GetMaxCommandsLength() const override { return static_cast<uint32_t>(TextColumns(*this)); }
};

// ---------------------------------------------------------------- index registers

bool IndexEntryUsed(const RecordCodec& codec, const Property& property) {
  // Both casts may fail. A codec without the index rules, or a property that isn't an index entry,
  // counts as used, so it is checked rather than passed over.
  auto* rules = dynamic_cast<const DSetupIndexRules*>(&codec);
  auto* io = dynamic_cast<const IndexEntryProperty*>(&property);
  return !rules || !io || rules->IsEntryUsed(*io, io->GetNumber());
}
constexpr PropertyRule kIndexRules[] = {
    {.key = "IO", .usage = Usage::If, .usedIf = &IndexEntryUsed, .check = AnalogIO}};
// The last number is the position of the entry, 0 to 7. There is one rule row for all positions,
// and IndexEntryUsed decides for each entry whether it applies.
constexpr PropertyDefault kIndexDefaults[] = {Text("IO", "", 0), Text("IO", "", 1), Text("IO", "", 2),
                                              Text("IO", "", 3), Text("IO", "", 4), Text("IO", "", 5),
                                              Text("IO", "", 6), Text("IO", "", 7)};
// The first three entries of the same array, for terminals with three index registers. This 3 and
// the eight rows above must match the Count given to IndexCodec in the families table.
constexpr std::span<const PropertyDefault> kIndexDefaults3{kIndexDefaults, 3};
const CodecDescription kIndexQOV50_300{.rules = kIndexRules, .defaults = kIndexDefaults3};
const CodecDescription kIndexR700V1{.base = &kIndexQOV50_300, .defaults = kIndexDefaults};

// Count is the number of index registers of the terminal. Positions start at 0, so IndexCodec<3>
// uses entries 0, 1 and 2 and reports entry 3 as unused.
template <int Count>
class IndexCodec : public SetupPartCodec, public DSetupIndexRules {
 public:
  using SetupPartCodec::SetupPartCodec;
  bool IsEntryUsed(const IOProperty&, int number) const override { return number < Count; }
};

// ---------------------------------------------------------------- clock

// A date or time format: groups of one allowed letter, two long (four for
// 'Y'), each letter once, separated by anything else but digits.
bool IsValidFormat(std::string_view format, std::string_view letters) {
  // An empty format is refused here, because the loop below would accept a text in which it finds
  // nothing to object to.
  if (format.empty()) return false;
  std::string seen;
  for (size_t i = 0; i < format.size();) {
    // Letters are compared in upper case, so "yy-mm-dd" is as good as "YY-MM-DD". The cast to
    // unsigned char is needed because the character functions are undefined for negative values.
    const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(format[i])));
    if (std::isdigit(static_cast<unsigned char>(c))) return false;
    // Foreign letters must be caught before the separator test below, which would otherwise skip
    // the S in a date format as if it were a dash.
    if (std::isalpha(static_cast<unsigned char>(c)) && letters.find(c) == std::string_view::npos) return false;
    if (c == ' ' || letters.find(c) == std::string_view::npos) {
      ++i;
      continue;
    }
    // Counts the run of one letter, in either case. The first character is known to match, so i
    // moves on by at least one and the outer loop ends.
    size_t n = 0;
    while (i < format.size() && std::toupper(static_cast<unsigned char>(format[i])) == c) ++i, ++n;
    // A letter seen in an earlier group is refused, so "YY-MM-YY" fails at its third group. Groups
    // may touch, as in "YYMMDD", and not every letter has to appear: "HH:MM" passes.
    if (seen.find(c) != std::string::npos) return false;
    // Two letters fit every group and four fit the year alone: "YYYY" passes, while "YYY", "M" and
    // "HHHH" fail.
    if (!(n == 2 || (c == 'Y' && n == 4))) return false;
    seen += c;
  }
  return true;
}
int CheckDateFormat(const RecordCodec&, const Property& p) { return IsValidFormat(p.GetText(), "YMD") ? 0 : 1021; }
int CheckTimeFormat(const RecordCodec&, const Property& p) { return IsValidFormat(p.GetText(), "HMS") ? 0 : 1022; }

// Columns: IODump, Interval, DateFormat, TimeFormat, UseTermClock,
// DumpToDevice, then the ten summer-time properties.
constexpr std::array<PropertyRule, 16> kClockChecks = {
    Rule("IODump", AnalogIO),      Rule("Interval", Range, 0, kNoMax), Checked("DateFormat", &CheckDateFormat),
    Checked("TimeFormat", &CheckTimeFormat), Rule("UseTermClock"),  Rule("DumpToDevice"),
    Rule("StartWDay"),             Rule("StartOrderWDay"),            Rule("StartMonth"),
    Rule("StartHour"),             Rule("StartAdjust"),               Rule("EndWDay"),
    Rule("EndOrderWDay"),          Rule("EndMonth"),                  Rule("EndHour"),
    Rule("EndAdjust")};
// The first six rows of kClockChecks, IODump to DumpToDevice.
constexpr uint32_t kClockBasic = 0b111111;
// Bits 2 and 3, DateFormat and TimeFormat, the two clock properties that QOV40 offers.
constexpr uint32_t kClockFormats = 0b001100;
// Bits 6 to 15, the ten summer-time rows. Together with kClockBasic this makes 0xFFFF, all sixteen
// rows, so a new row needs a bit beyond these.
constexpr uint32_t kSummerTime = 0xFFC0;
constexpr auto kClockQOV50_230Rules = OfferedRules(kClockChecks, kClockBasic);
constexpr auto kClockQOV40Rules = OfferedRules(kClockChecks, kClockFormats);
constexpr auto kClockR700V1Rules = OfferedRules(kClockChecks, kClockBasic | kSummerTime);
// The formats given here pass IsValidFormat: each has three groups of two letters. The two
// adjustments are texts, not numbers, and carry their own sign.
constexpr PropertyDefault kClockDefaults[] = {
    Number("UseTermClock", &Const<0>),  Number("DumpToDevice", &Const<0>), Text("IODump", ""),
    Number("Interval", &Const<60>),     Text("DateFormat", "YY-MM-DD"),    Text("TimeFormat", "HH:MM:SS"),
    Number("StartWDay", &Const<0>),     Number("StartOrderWDay", &Const<4>), Number("StartMonth", &Const<3>),
    Number("StartHour", &Const<2>),     Text("StartAdjust", "1"),          Number("EndWDay", &Const<0>),
    Number("EndOrderWDay", &Const<4>),  Number("EndMonth", &Const<10>),    Number("EndHour", &Const<3>),
    Text("EndAdjust", "-1")};
const CodecDescription kClockQOV50_230{.rules = kClockQOV50_230Rules, .defaults = kClockDefaults};
const CodecDescription kClockQOV40{.base = &kClockQOV50_230, .rules = kClockQOV40Rules};
const CodecDescription kClockR700V1{.base = &kClockQOV50_230, .rules = kClockR700V1Rules};

// ---------------------------------------------------------------- country

constexpr int64_t kLang1to5[] = {1, 2, 3, 4, 5}, kLang15[] = {1, 5}, kLang1235[] = {1, 2, 3, 5},
                  kLang12356[] = {1, 2, 3, 5, 6};
// These lists must stay within the character sets paired in the map that the family uses:
// kSetSlavic goes with kC2Pairs, the other three with kC1Pairs.
constexpr int64_t kSet1to8[] = {1, 2, 3, 4, 5, 6, 7, 8}, kSet1to6[] = {1, 2, 3, 4, 5, 6},
                  kSetSlavic[] = {1, 2, 3, 4, 6, 9, 10}, kSet12346[] = {1, 2, 3, 4, 6};
// The array holds spans, not copies, so the lists passed in must live as long as the rules. The
// lists above do, being constants at namespace level.
constexpr std::array<PropertyRule, 2> CountryRules(std::span<const int64_t> sets, std::span<const int64_t> languages) {
  return {PropertyRule{.key = "CharacterSet", .check = OneOf, .highCode = 1005, .values = sets},
          PropertyRule{.key = "Language", .check = OneOf, .highCode = 1005, .values = languages}};
}
constexpr auto kCountryQOV50_230Rules = CountryRules(kSet1to8, kLang1to5);
constexpr auto kCountryQOV10Rules = CountryRules(kSet1to6, kLang1to5);
constexpr auto kCountryQOV40Rules = CountryRules(kSet1to6, kLang15);
constexpr auto kCountryR700V1Rules = CountryRules(kSet1to6, kLang1235);
constexpr auto kCountryR700V2Rules = CountryRules(kSetSlavic, kLang1235);
constexpr auto kCountryR300V1Rules = CountryRules(kSet12346, kLang1235);
constexpr auto kCountryR300V1_10Rules = CountryRules(kSetSlavic, kLang12356);
constexpr PropertyDefault kCountryDefaults[] = {Number("Language", &Const<1>), Number("CharacterSet", &Const<1>)};
// Root of the country chain. Its defaults, language 1 and character set 1, are in every list
// above, so no description further down needs defaults of its own.
const CodecDescription kCountryQOV50_230{.rules = kCountryQOV50_230Rules, .defaults = kCountryDefaults};
const CodecDescription kCountryQOV10{.base = &kCountryQOV50_230, .rules = kCountryQOV10Rules};
const CodecDescription kCountryQOV40{.base = &kCountryQOV50_230, .rules = kCountryQOV40Rules};
const CodecDescription kCountryQOV90_100{.base = &kCountryQOV50_230, .rules = kCountryQOV10Rules};
const CodecDescription kCountryR700V1{.base = &kCountryQOV90_100, .rules = kCountryR700V1Rules};
const CodecDescription kCountryR700V2{.base = &kCountryR700V1, .rules = kCountryR700V2Rules};
const CodecDescription kCountryR300V1{.base = &kCountryR700V1, .rules = kCountryR300V1Rules};
const CodecDescription kCountryR300V1_10{.base = &kCountryR300V1, .rules = kCountryR300V1_10Rules};

// ---------------------------------------------------------------- disk

constexpr PropertyRule kDiskRules[] = {Rule("Size"), Rule("Extension"), Rule("Separator")};
// Gives Size a range. The default of 128 in the base is the lowest size that passes, so a fresh
// part is valid.
constexpr PropertyRule kDiskR300V1Rules[] = {Rule("Size", Range, 128, 2048)};
constexpr PropertyDefault kDiskDefaults[] = {Number("Size", &Const<128>), Text("Extension", "SKV"),
                                             Number("Separator", &Const<59>)};
const CodecDescription kDiskQOV90_110{.rules = kDiskRules, .defaults = kDiskDefaults};
const CodecDescription kDiskR300V1{.base = &kDiskQOV90_110, .rules = kDiskR300V1Rules};

// ---------------------------------------------------------------- data buffer "DL"

int DataBufferBytes(const RecordCodec&, const DBase& buffer) {
  // A buffer without entries takes no memory at all. Otherwise each entry takes two bytes, with 5
  // more for the buffer: 100 entries give 205 bytes. A missing Size property counts as 0.
  const Property* size = FindObjectProperty(buffer, "Size");
  const int64_t n = size ? PropertyNumber(*size) : 0;
  return n == 0 ? 0 : static_cast<int>(n * 2 + 5);
}
int CheckBufferSizeQOV90(const RecordCodec& codec, const Property& p) {
  // The memory is capped at 65535 bytes before it is halved into entries of two bytes, so no more
  // than 32767 entries pass however large the memory is. With 32000 bytes of memory the limit is
  // 16000.
  const int64_t max = std::min(ModelMemory(codec.GetOwner()), 65535);
  return PropertyNumber(p) > max / 2 ? 1004 : 0;
}
// The same limit without the cap of 65535, so here the model's memory alone decides.
int CheckBufferSizeQOV12(const RecordCodec& codec, const Property& p) {
  return PropertyNumber(p) > ModelMemory(codec.GetOwner()) / 2 ? 1004 : 0;
}
constexpr PropertyRule kBufferRules[] = {Rule("IOControl", AnalogIO), Rule("IORead"),
                                         Checked("Size", &CheckBufferSizeQOV90)};
constexpr PropertyRule kBufferQOV12Rules[] = {Checked("Size", &CheckBufferSizeQOV12)};
constexpr PropertyDefault kBufferDefaults[] = {Text("IOControl", ""), Text("IORead", ""), Number("Size", &Const<0>)};
// The status and record kind here are the same ones that DataBufferCodec sets by hand in Write and
// Read; change them in both places.
const CodecDescription kBufferQOV90_100{.code = "DL",
                                        .recordKind = RecordKind::DL,
                                        .readStatus = TransferStatus::DataBuf,
                                        .missingFields = MissingFields::Keep,
                                        .sizePolicy = SizePolicy::Custom,
                                        .size = &DataBufferBytes,
                                        .rules = kBufferRules,
                                        .defaults = kBufferDefaults};
// Replaces the check of Size with the one that has no cap. Code, record kind, size function and
// defaults come from the base.
const CodecDescription kBufferQOV12{.base = &kBufferQOV90_100, .rules = kBufferQOV12Rules};

class DataBufferCodec : public SetupPartCodec {
 public:
  using SetupPartCodec::SetupPartCodec;

  // Sends one record with two fields, the control signal as text and then the size as a number.
  // Read takes them in the same order. IORead is not part of the record.
  bool Write(TransferFrame& frame, DBase& buffer) const override {
    frame.SetStatus(TransferStatus::DataBuf);
    frame.BeginRecord(RecordKind::DL);
    const Property* control = FindObjectProperty(buffer, "IOControl");
    const Property* size = FindObjectProperty(buffer, "Size");
    // Without either property there is no complete record to send, so the method gives up before
    // writing a field.
    if (!control || !size) return false;
    // The writes report failure when a field can't be placed in the frame; the record is then
    // refused as a whole instead of being sent cut short.
    if (!frame.WriteText(control->GetText()) || !frame.WriteDword(static_cast<uint32_t>(PropertyNumber(*size))))
      return RefuseTooLarge(frame, "Data buffer");
    return SendBuiltRecord(frame);
  }
  // Only the older terminals have a data buffer, and they keep every field
  // as it is: an empty field is an empty signal or a buffer of no entries.
  // A record that ends early leaves the missing fields as they are.
  bool Read(TransferFrame& frame, DBase& buffer) const override {
    frame.SetStatus(TransferStatus::DataBuf);
    std::string control;
    // The field is read before the property is looked up, so a part without IOControl still moves
    // the frame on to the size. An empty text is stored too and clears the signal, unlike in the
    // modem record, where empty fields are skipped.
    if (frame.ReadText(control))
      if (Property* p = FindObjectProperty(buffer, "IOControl")) p->SetAndGetText(control);
    uint32_t size = 0;
    // An empty field is stored as 0 explicitly instead of relying on what the read left in the
    // variable.
    if (frame.ReadDword(size))
      if (Property* p = FindObjectProperty(buffer, "Size")) SetPropertyNumber(*p, frame.LastFieldEmpty() ? 0 : size);
    // Must come after Size has been stored: the record size is worked out from the part, so the
    // progress count then reflects the buffer just received.
    frame.AddDoneBytes(static_cast<uint32_t>(GetRecordSize(buffer)));
    return true;
  }
};

// ---------------------------------------------------------------- modem "MO"

int CheckControlBlock(const RecordCodec& codec, const Property& probe) {
  // Works from the cheapest answer to the dearest. A property that isn't an I/O property passes, a
  // bad reference returns the general code, and an empty one passes because the control block is
  // optional here. Only then are the type and the following register examined.
  auto* io = dynamic_cast<const IOProperty*>(&probe);
  if (!io) return 0;
  if (const int code = codec.CheckIOReference(*io)) return code;
  if (io->IsEmpty()) return 0;
  if (!CodecIsAnalogIO(*io)) return 1011;
  // The block takes two registers: the next one must exist too.
  DPLCDriver* driver = GetCurrentDriver();
  std::string next;
  // Any failure along the way gives 1065: no current driver, no address one step further, or an
  // address the driver doesn't accept. The last valid register of a controller is therefore
  // refused, since the second half of the block would lie beyond it.
  if (!driver || !driver->AddIO(io->GetText(), 1, next) || next.empty() || !driver->ValidateIO(next)) return 1065;
  return 0;
}
// The two modem versions differ in TimeOut alone. With false its row is kept but marked as never
// used, which is what leaves the field out of the record.
constexpr std::array<PropertyRule, 5> ModemChecks(bool timeOut) {
  return {Checked("ControlBlockReg", &CheckControlBlock), Checked("Init", &CheckOwnMaxLength),
          Rule("DialMode", Range, 0, 2, 1002, 1002), Checked("PhoneNo", &CheckOwnMaxLength),
          PropertyRule{.key = "TimeOut", .usage = timeOut ? Usage::Always : Usage::Never}};
}
constexpr auto kModemV4Rules = ModemChecks(false);
constexpr auto kModemV5Rules = ModemChecks(true);
// TimeOut has its default of 30 here although R700V4 doesn't use it, so that R700V5 gets it
// through its base.
constexpr PropertyDefault kModemDefaults[] = {Number("DialMode", &Const<2>), Text("Init", ""),
                                              Number("TimeOut", &Const<30>)};
const CodecDescription kModemR700V4{.code = "MO",
                                    .recordKind = RecordKind::MO,
                                    .readStatus = TransferStatus::Modem,
                                    .missingFields = MissingFields::Keep,
                                    .rules = kModemV4Rules,
                                    .defaults = kModemDefaults};
const CodecDescription kModemR700V5{.base = &kModemR700V4, .rules = kModemV5Rules};

class ModemCodec : public SetupPartCodec {
 public:
  using SetupPartCodec::SetupPartCodec;

  // Puts the whole body into the frame first and sends it only when WriteBody has succeeded, so no
  // half-filled modem record goes out.
  bool Write(TransferFrame& frame, DBase& modem) const override {
    frame.SetStatus(TransferStatus::Modem);
    frame.BeginRecord(RecordKind::MO);
    return (WriteBody(frame, modem) ? SendBuiltRecord(frame) : RefuseTooLarge(frame, "Modem"));
  }

  // Takes the fields in exactly the order WriteBody writes them: control block, dial mode, init
  // text, ten numbered phone numbers and perhaps the time-out. An empty field leaves the property
  // at its present value. The fields are read one after the other, so skipping a read would shift
  // everything behind it.
  bool Read(TransferFrame& frame, DBase& modem) const override {
    frame.SetStatus(TransferStatus::Modem);
    std::string text;
    int32_t number = 0;
    // A record that ends early leaves the rest as it was.
    [&] {
      // Null when the part has no such property or it isn't an I/O property. The field is read all
      // the same, to keep the frame in step.
      auto* reg = dynamic_cast<IOProperty*>(FindObjectProperty(modem, "ControlBlockReg"));
      if (!frame.ReadText(text)) return;
      if (reg && !frame.LastFieldEmpty()) reg->SetAndGetText(ParseIOFromTerminal(text));
      if (!frame.ReadLong(number)) return;
      // The code is turned back into a value by the modem's own map: 0 becomes 2, and any other
      // code becomes 1.
      if (Property* dial = FindObjectProperty(modem, "DialMode"); dial && !frame.LastFieldEmpty())
        SetPropertyNumber(*dial, kDialCodes.ToValue(number));
      if (!frame.ReadText(text)) return;
      if (Property* init = FindObjectProperty(modem, "Init"); init && !frame.LastFieldEmpty()) init->SetAndGetText(text);
      for (int i = 0; i < 10; ++i) {
        uint32_t index = 0;
        // The number in front of each phone entry must be read to get past it but is not used; the
        // entry goes to the position given by the loop.
        if (!frame.ReadDword(index) || !frame.ReadText(text)) return;
        // The empty test refers to the phone text, because that was the last field read, not to
        // the number before it. No other read may come between the two.
        if (Property* phone = FindObjectProperty(modem, "PhoneNo", i); phone && !frame.LastFieldEmpty())
          phone->SetAndGetText(text);
      }
      Property* timeOut = FindObjectProperty(modem, "TimeOut");
      uint32_t value = 0;
      // The field is read only if the property is active, the same condition under which WriteBody
      // sends it. The order of the tests matters: an inactive property must not consume a field.
      if (timeOut && IsPropertyActive(*timeOut) && frame.ReadDword(value) && !frame.LastFieldEmpty())
        SetPropertyNumber(*timeOut, value);
    }();
    // The returns above leave just the lambda, so a short record also ends here and counts as
    // read.
    return true;
  }

 private:
  // Fills the record without sending it. Returns false if one of the three leading properties is
  // missing or a field can't be written.
  bool WriteBody(TransferFrame& frame, DBase& modem) const {
    auto* reg = dynamic_cast<IOProperty*>(FindObjectProperty(modem, "ControlBlockReg"));
    const Property* dial = FindObjectProperty(modem, "DialMode");
    const Property* init = FindObjectProperty(modem, "Init");
    if (!reg || !dial || !init) return false;
    // The register is written in the terminal's own notation for this model; Read turns it back
    // with ParseIOFromTerminal.
    if (!frame.WriteText(FormatIOForTerminal(GetOwner(), *reg)) ||
        !frame.WriteLong(kDialCodes.ToCode(static_cast<int32_t>(PropertyNumber(*dial)))) ||
        !frame.WriteText(init->GetText()))
      return false;
    for (int i = 0; i < 10; ++i) {
      const Property* phone = FindObjectProperty(modem, "PhoneNo", i);
      // Entries are numbered from 1, so i = 0 goes out as 1 and the last as 10. A missing phone
      // number is sent as an empty text, since the terminal's record has ten entries and the
      // time-out comes after them.
      if (!frame.WriteDword(static_cast<uint32_t>(i + 1)) || !frame.WriteText(phone ? phone->GetText() : ""))
        return false;
    }
    const Property* timeOut = FindObjectProperty(modem, "TimeOut");
    // A missing or inactive time-out counts as success and adds no field. This is the one optional
    // field, which works because it is the last.
    return !timeOut || !IsPropertyActive(*timeOut) || frame.WriteDword(static_cast<uint32_t>(PropertyNumber(*timeOut)));
  }
};

// ---------------------------------------------------------------- families

constexpr BuiltCodecFamily kFamilies[] = {
    {"DSetupAlarmCodecQOV50_230", &MakeSetupPart<kAlarmQOV50_230, AlarmSetupCodec<false>, &kAlarmMaps>},
    {"DSetupAlarmCodecQOV90_110", &MakeSetupPart<kAlarmQOV90_110, AlarmSetupCodec<false>, &kAlarmMaps>},
    {"DSetupAlarmCodecR700V1", &MakeSetupPart<kAlarmR700V1, AlarmSetupCodec<true>, &kAlarmMaps>},
    {"DSetupAlarmCodecR300V1", &MakeSetupPart<kAlarmR300V1, AlarmSetupCodec<true>, &kAlarmMaps>},
    {"DSetupAlarmCodecR700V2", &MakeSetupPart<kAlarmR700V2, AlarmSetupCodec<true>, &kAlarmMaps>},
    {"DSetupAlarmCodecR200V1", &MakeSetupPart<kAlarmR200V1, AlarmSetupCodec<false>, &kAlarmMaps>},
    {"DSetupAlarmCodecR700V4", &MakeSetupPart<kAlarmR700V4, AlarmSetupCodec<true>, &kAlarmMaps>},
    {"DSetupUICodecQOV50_230", &MakeSetupPart<kUIQOV50_230, SetupPartCodec, &kUIMaps>},
    {"DSetupUICodecQOV90_100", &MakeSetupPart<kUIQOV90_100, SetupPartCodec, &kUIMaps>},
    {"DSetupUICodecQOV10", &MakeSetupPart<kUIQOV10, SetupPartCodec, &kUIMaps>},
    {"DSetupUICodecR700V1", &MakeSetupPart<kUIR700V1, SetupPartCodec, &kUIMaps>},
    {"DSetupUICodecR700V1_10", &MakeSetupPart<kUIR700V1_10, SetupPartCodec, &kUIMaps>},
    {"DSetupUICodecR300V1", &MakeSetupPart<kUIR300V1, SetupPartCodec, &kUIMaps>},
    {"DSetupUICodecR600V4", &MakeSetupPart<kUIR600V4, SetupPartCodec, &kUIMaps>},
    {"DSetupUICodecR200V1", &MakeSetupPart<kUIR200V1, SetupPartCodec, &kUIMaps>},
    {"DSetupUICodecR700V5", &MakeSetupPart<kUIR700V5, SetupPartCodec, &kUIMaps>},
    {"DSetupUICodecR600V5", &MakeSetupPart<kUIR600V5, SetupPartCodec, &kUIMaps>},
    {"DSetupOnlineCodecQOV50_230", &MakeSetupPart<kOnlineQOV50_230>},
    {"DSetupOnlineCodecQOV90_100", &MakeSetupPart<kOnlineQOV90_100>},
    {"DSetupOnlineCodecQOV10", &MakeSetupPart<kOnlineQOV10>},
    {"DSetupOnlineCodecR700V1", &MakeSetupPart<kOnlineR700V1>},
    {"DSetupOnlineCodecR710V1_10", &MakeSetupPart<kOnlineR710V1_10>},
    {"DSetupNoProtCodecQOV50_230", &MakeSetupPart<kNoProt>},
    {"DSetupPrinterCodecQOV50_230", &MakeSetupPart<kPrinterQOV50_230, SetupPartCodec, &kPrinterMaps>},
    {"DSetupPrinterCodecR200V4", &MakeSetupPart<kPrinterR200V4, SetupPartCodec, &kPrinterMaps>},
    {"DSetupPrinterCodecQOV90_110", &MakeSetupPart<kPrinterQOV90_110, SetupPartCodec, &kPrinterMaps>},
    {"DSetupPrinterCodecR300V4", &MakeSetupPart<kPrinterR300V4, SetupPartCodec, &kPrinterMaps>},
    {"DSetupPrinterCodecR700V4", &MakeSetupPart<kPrinterR700V4, SetupPartCodec, &kPrinterMaps>},
    {"DSetupPrinterCodecR700V4Ext", &MakeSetupPart<kPrinterR700V4Ext, SetupPartCodec, &kPrinterMaps>},
    {"DSetupModemCodecR700V4", &MakeSetupPart<kModemR700V4, ModemCodec, &kModemMaps>},
    {"DSetupModemCodecR700V5", &MakeSetupPart<kModemR700V5, ModemCodec, &kModemMaps>},
    {"DSetupSystemSignalsCodecQOV50_230", &MakeSetupPart<kSigQOV50_230, SystemSignalsCodec>},
    {"DSetupSystemSignalsCodecQOV50_300", &MakeSetupPart<kSigQOV50_300, SystemSignalsCodec>},
    {"DSetupSystemSignalsCodecQOV90_100", &MakeSetupPart<kSigQOV90_100, SystemSignalsCodec>},
    {"DSetupSystemSignalsCodecQOV90_110", &MakeSetupPart<kSigQOV90_110, SystemSignalsCodec>},
    {"DSetupSystemSignalsCodecQOV10", &MakeSetupPart<kSigQOV10, SystemSignalsCodec>},
    {"DSetupSystemSignalsCodecQOV40", &MakeSetupPart<kSigQOV40, SystemSignalsCodec>},
    {"DSetupSystemSignalsCodecR700V1", &MakeSetupPart<kSigR700V1, SystemSignalsCodec>},
    {"DSetupSystemSignalsCodecR700V1_10", &MakeSetupPart<kSigR700V1_10, SystemSignalsCodec>},
    {"DSetupSystemSignalsCodecR300V1_10", &MakeSetupPart<kSigR300V1_10, SystemSignalsCodec>},
    {"DSetupSystemSignalsCodecR200V1", &MakeSetupPart<kSigR200V1, SystemSignalsCodec>},
    {"DSetupSystemSignalsCodecR100V4", &MakeSetupPart<kSigR100V4, SystemSignalsCodec>},
    {"DSetupSystemSignalsCodecR300V4", &MakeSetupPart<kSigR300V4, SystemSignalsCodec>},
    {"DSetupSystemSignalsCodecR700V4", &MakeSetupPart<kSigR700V4, SystemSignalsCodec>},
    {"DSetupSystemSignalsCodecR600V4", &MakeSetupPart<kSigR600V4, SystemSignalsCodec>},
    {"DSetupSystemSignalsCodecR50V1", &MakeSetupPart<kSigR50V1, SystemSignalsCodec>},
    {"DSetupIndexCodecQOV50_300", &MakeSetupPart<kIndexQOV50_300, IndexCodec<3>>},
    {"DSetupIndexCodecR700V1", &MakeSetupPart<kIndexR700V1, IndexCodec<8>>},
    {"DSetupClockCodecQOV50_230", &MakeSetupPart<kClockQOV50_230>},
    {"DSetupClockCodecQOV40", &MakeSetupPart<kClockQOV40>},
    {"DSetupClockCodecR700V1", &MakeSetupPart<kClockR700V1>},
    {"DSetupCountryCodecQOV50_230", &MakeSetupPart<kCountryQOV50_230, SetupPartCodec, &kL1C1>},
    {"DSetupCountryCodecQOV10", &MakeSetupPart<kCountryQOV10, SetupPartCodec, &kL1C1>},
    {"DSetupCountryCodecQOV40", &MakeSetupPart<kCountryQOV40, SetupPartCodec, &kL1C1>},
    {"DSetupCountryCodecQOV90_100", &MakeSetupPart<kCountryQOV90_100, SetupPartCodec, &kL1C1>},
    {"DSetupCountryCodecR700V1", &MakeSetupPart<kCountryR700V1, SetupPartCodec, &kL2C1>},
    {"DSetupCountryCodecR700V2", &MakeSetupPart<kCountryR700V2, SetupPartCodec, &kL2C2>},
    {"DSetupCountryCodecR300V1", &MakeSetupPart<kCountryR300V1, SetupPartCodec, &kL2C1>},
    {"DSetupCountryCodecR300V1_10", &MakeSetupPart<kCountryR300V1_10, SetupPartCodec, &kL3C2>},
    {"DSetupDiskCodecQOV90_110", &MakeSetupPart<kDiskQOV90_110>},
    {"DSetupDiskCodecR300V1", &MakeSetupPart<kDiskR300V1>},
    {"DSetupDataBuffertCodecQOV90_100", &MakeSetupPart<kBufferQOV90_100, DataBufferCodec>},
    {"DSetupDataBuffertCodecQOV12", &MakeSetupPart<kBufferQOV12, DataBufferCodec>},
};

}  // namespace

// The one name this file makes visible outside. The span refers to a constant table with static
// storage, so callers may keep it. Each entry joins a family name to a factory that fixes the
// description, the codec class and the code maps; a new terminal variant needs its entry there,
// with the three chosen to match.
std::span<const BuiltCodecFamily> setupcodec::PartFamilies() { return kFamilies; }
