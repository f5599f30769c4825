/*
 * Converts property values to and from record fields and validates them, as free functions. Both
 * directions of a conversion share their pieces: Translate for the octal and hex forms,
 * StoreWithResetSuffix for the "R" flag, and one pair table for each code. The model decides which
 * address form travels, while the current driver and the profile setting decide on the octal
 * translation. The validators return 0 or an error code.
 */
#include "codec/framework/FieldHelpers.h"

#include <cmath>

#include "codec/RecordCodec.h"
#include "comm/TransferFrame.h"
#include "drivers/host/DPLCDriver.h"
#include "model/core/CurrentContext.h"
#include "model/core/IOProperty.h"
#include "model/core/Property.h"
#include "platform/CRuntime.h"
#include "platform/Profile.h"
#include "terminal/models/ModelClasses.h"
#include "terminal/models/ObjectProperties.h"
#include "terminal/models/TerminalModel.h"

namespace {

constexpr CodeMap::Pair kChoiceFlagPairs[] = {{2, 1}};
constexpr CodeMap::Pair kChoiceCodePairs[] = {{1, 2}, {3, 1}};

int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  // Above both bases, so a character that is no digit ends the loop in Translate.
  return 99;
}

// The first character of the address proper is kept; the digits after it
// are read in one base as far as they go and written in the other.
std::string Translate(std::string_view text, unsigned fromBase, unsigned toBase) {
  StationAddress split = SplitStationPrefix(std::string(text));
  const std::string& address = split.address;
  if (address.empty()) return std::string(text);
  uint64_t value = 0;
  for (size_t i = 1; i < address.size(); ++i) {
    const int digit = DigitValue(address[i]);
    // Reading octal, this also stops at 8, 9 and the letters; whatever follows the stop is dropped
    // from the result.
    if (digit >= static_cast<int>(fromBase)) break;
    value = (value * fromBase + static_cast<unsigned>(digit)) & 0xFFFFFFFFu;
  }
  std::string digits;
  // Runs once even for 0, so an address without digits gets "0". The address part "X017" read as
  // octal gives 15 and comes out as "Xf".
  do {
    digits.insert(digits.begin(), "0123456789abcdef"[value % toBase]);
    value /= toBase;
  } while (value != 0);
  return split.prefix + address[0] + digits;
}

// The driver's address base of a text (0 without a driver).
int AddressBaseOf(const std::string& text) {
  DPLCDriver* driver = GetCurrentDriver();
  return driver ? driver->AddressBase(text) : 0;
}

void SetFlag(Property& flag, bool value) { SetPropertyNumber(flag, value ? 1 : 0); }

// A received address with its flag as an "R" suffix. A single "R" is an
// address of its own, and the flag stays as it was.
void StoreWithResetSuffix(std::string text, IOProperty& address, Property& resetFlag) {
  if (text.size() > 1) {
    const bool flag = text.back() == 'R';
    // Text without the suffix clears the flag: "X1R" stores "X1" with 1, "X1" stores the same
    // address with 0.
    SetFlag(resetFlag, flag);
    if (flag) text.pop_back();
  }
  address.SetAndGetText(text);
}

}  // namespace

// The numbers after the pairs are the code for an unlisted value, then the value for an unlisted
// code: choice 3 travels as flag 0, and flag 0 comes back as choice 1.
const CodeMap kChoiceFlagMap{kChoiceFlagPairs, 0, 1};
const CodeMap kChoiceCodeMap{kChoiceCodePairs, 0, 2};

// ---- I/O address fields ----

bool IsOctalTranslationOn() { return Profile::App().GetProfileInt("Settings", "OctalTranslation", 0) != 0; }

std::string OctalToHexAddress(std::string_view address) { return Translate(address, 8, 16); }
std::string HexToOctalAddress(std::string_view address) { return Translate(address, 16, 8); }

std::string FormatIOForTerminal(const TerminalModel& model, const IOProperty& address) {
  if (model.UsesIOFlagSuffix()) return address.GetAddress();
  std::string text;
  DPLCDriver* driver = GetCurrentDriver();
  int32_t datatype = 0;
  int16_t index = 0;
  // The whole address also stands in when there is no driver or the split fails, replacing
  // whatever SplitIO left in the text.
  if (address.IsEmpty() || !driver || !driver->SplitIO(address.GetAddress(), text, datatype, index))
    text = address.GetAddress();
  if (!text.empty() && IsOctalTranslationOn() && AddressBaseOf(address.GetAddress()) == 16)
    text = OctalToHexAddress(text);
  return text;
}

std::string ParseIOFromTerminal(std::string_view received) {
  std::string text(received);
  // Without a driver the base is 0, so the text is stored as received.
  if (!text.empty() && IsOctalTranslationOn() && AddressBaseOf(text) == 16) text = HexToOctalAddress(text);
  return text;
}

// The address goes out without the split or translation of FormatIOForTerminal. Both forms write
// two fields, so the 0 fills the second place when the text already carries the flag.
bool WriteIOWithReset(TransferFrame& frame, const TerminalModel& model, const IOProperty& address,
                      const Property& resetFlag) {
  const bool flag = PropertyNumber(resetFlag) != 0;
  if (model.UsesIOFlagSuffix())
    return frame.WriteText(address.GetAddress() + (flag ? "R" : "")) && frame.WriteDword(0);
  return frame.WriteText(address.GetAddress()) && frame.WriteDword(flag ? 4 : 0);
}

bool ReadIOWithReset(TransferFrame& frame, const TerminalModel& model, IOProperty& address, Property& resetFlag) {
  std::string text;
  if (!frame.ReadText(text)) return false;
  // Kept now, because the next read changes what LastFieldEmpty answers.
  const bool textEmpty = frame.LastFieldEmpty();
  if (model.UsesIOFlagSuffix()) {
    if (!textEmpty) StoreWithResetSuffix(std::move(text), address, resetFlag);
    uint32_t ignored = 0;
    // The second field is consumed although the flag came with the text, or the caller's next read
    // would start on it. A failure here is let pass.
    frame.ReadDword(ignored);
    return true;
  }
  if (!textEmpty) address.SetAndGetText(text);
  uint32_t code = 0;
  // Any nonzero code sets the flag, not just the 4 that is written; a missing or empty field
  // leaves it as it was.
  if (frame.ReadDword(code) && !frame.LastFieldEmpty()) SetFlag(resetFlag, code != 0);
  return true;
}

bool WriteIOWithResetSuffix(TransferFrame& frame, const IOProperty& address, const Property& resetFlag) {
  return frame.WriteText(address.GetAddress() + (PropertyNumber(resetFlag) != 0 ? "R" : ""));
}

bool ReadIOWithResetSuffix(TransferFrame& frame, IOProperty& address, Property& resetFlag) {
  std::string text;
  if (!frame.ReadText(text)) return false;
  if (!frame.LastFieldEmpty()) StoreWithResetSuffix(std::move(text), address, resetFlag);
  return true;
}

// ---- Booleans, flags and choices ----

const char* BoolToYN(const Property& flag) { return FlagToYN(PropertyNumber(flag)); }
const char* FlagToYN(int64_t value) { return value != 0 ? "Y" : "N"; }
bool YNToBool(std::string_view text) { return !text.empty() && (text[0] == 'Y' || text[0] == 'y'); }

int CodecFlagFromChoice(int64_t choice) { return kChoiceFlagMap.ToCode(static_cast<int32_t>(choice)); }
void CodecChoiceFromFlag(int64_t flag, Property& choice) {
  SetPropertyNumber(choice, kChoiceFlagMap.ToValue(static_cast<int32_t>(flag)));
}
int CodecCodeFromChoice(const Property& choice) {
  return kChoiceCodeMap.ToCode(static_cast<int32_t>(PropertyNumber(choice)));
}
void CodecChoiceFromCode(int64_t code, Property& choice) {
  SetPropertyNumber(choice, kChoiceCodeMap.ToValue(static_cast<int32_t>(code)));
}

// ---- I/O type codes ----

namespace {

constexpr CodeMap::Pair kDatatypeCodes[] = {{8, 1}, {16, 2}, {32, 2}, {64, 3}, {128, 7}, {256, 8}};

// Both the class and the id must fit: models of this class with ids from R700V1 on use the other
// index layout.
bool IsQOVModel(const TerminalModel& model) {
  auto* m = dynamic_cast<const TerminalQOV50_230*>(&model);
  return m && static_cast<int>(m->GetModelId()) < static_cast<int>(ModelId::R700V1);
}

}  // namespace

int CodecIOTypeCode(const TerminalModel& model, const IOProperty& address) {
  if (model.UsesIOFlagSuffix() || address.IsEmpty()) return 0;
  int base = 0;
  for (const CodeMap::Pair& pair : kDatatypeCodes)
    if (pair.value == address.GetDatatype()) base = pair.code;
  const uint32_t index = address.GetIndexRegister();
  // Datatype 16 with index register 2 gives 2 + 0x40 = 66 here and 32 + 2 = 34 below. An index
  // above 3 adds nothing here, while below only its low four bits count, so 17 travels as 1.
  if (IsQOVModel(model)) return base + (index >= 1 && index <= 3 ? static_cast<int>(index) * 0x20 : 0);
  return static_cast<int>((index & 0x0F) * 16) + base;
}

void CodecSetIOTypeCode(const TerminalModel& model, IOProperty& address, int64_t code) {
  if (model.UsesIOFlagSuffix() || address.IsEmpty()) return;
  const int64_t base = code & 0x0F;
  // Undoes the two layouts: 66 >> 5 and 34 >> 4 both give index 2.
  const int64_t index = IsQOVModel(model) ? (code >> 5) & 0x03 : (code >> 4) & 0x0F;
  // 16 and 32 share a code: the first one is the datatype that comes back.
  for (const CodeMap::Pair& pair : kDatatypeCodes)
    if (base != 0 && pair.code == base) {
      address.SetDatatype(pair.value);
      break;
    }
  // Index 0 is not applied, so a register the address already has stays.
  if (index != 0) address.SetIndexRegister(static_cast<uint32_t>(index));
}

// ---- I/O tests and validators ----

bool CodecIsAnalogIO(const IOProperty& address) { return address.IsAnalog(); }
bool CodecIsDigitalIO(const IOProperty& address) { return address.IsDigital(); }
bool CodecHasIO(const IOProperty& address) { return !address.IsEmpty(); }

int CodecCheckDigitalIO(const RecordCodec& codec, const IOProperty& address) {
  // The reference check's own code wins over 1009.
  if (int code = codec.CheckIOReference(address)) return code;
  return !address.IsEmpty() && !address.IsDigital() ? 1009 : 0;
}

int CodecCheckAnalogIO(const RecordCodec& codec, const IOProperty& address) {
  if (int code = codec.CheckIOReference(address)) return code;
  return !address.IsEmpty() && !address.IsAnalog() ? 1011 : 0;
}

int ValidateFloatRange(const Property& value) {
  const double v = std::fabs(PropertyDouble(value));
  if (v == 0) return 0;
  if (v < 1e-37) return 1038;
  if (v > 3.4e38) return 1039;
  return 0;
}

// Zero is refused here because ValidateFloatRange lets it pass.
int ValidateGain(const Property& gain) { return PropertyDouble(gain) == 0 ? 1003 : ValidateFloatRange(gain); }

// Tic, division and then their relation are tested in turn, and a later failure replaces an
// earlier one in both code and property. With range 100 and limit 10, a tic of 5 gives 1050, since
// 100 > 50; tic 20 with division 10 passes both limits but ends as 1061. The failing pointer is
// written only on a failure.
int CodecValidateScale(Property& division, Property& tic, const Property& minimum, const Property& maximum,
                       Property** failing, int limitCount) {
  const double range = std::fabs(PropertyDouble(maximum) - PropertyDouble(minimum));
  const double ticValue = static_cast<float>(PropertyDouble(tic));
  const double divisionValue = static_cast<float>(PropertyDouble(division));
  int result = 0;
  Property* failed = nullptr;
  // A step (tic or division) above the range, or too small for the limit.
  auto checkStep = [&](double step, Property& property, int aboveRange, int tooMany) {
    // A step of 0 is exempt, and the final comparison skips it too.
    if (step == 0) return;
    if (step > range) {
      result = aboveRange;
      failed = &property;
    } else if (range > step * limitCount) {
      result = tooMany;
      failed = &property;
    }
  };
  checkStep(ticValue, tic, 1048, 1050);
  checkStep(divisionValue, division, 1047, 1049);
  if (ticValue != 0 && divisionValue != 0 && divisionValue < ticValue) {
    result = 1061;
    failed = &tic;
  }
  if (failing && failed) *failing = failed;
  return result;
}
