// paldor_wcpu_drv: the W series through the CPU's own port. One- and
// two-letter devices, 32-bit numbers, bit-of-word addresses "D100.F" (which
// a terminal without loadable drivers cannot address), no station prefix.

#include <cstdio>
#include <iterator>
#include <new>

#include "drivers/paldor_w/PaldorModernDriver.h"

namespace {

// Turns W-series CPU-port address texts into small records and back, and answers questions about
// those records. Parse finds the device's row in kDevices, reads the number in that row's base and
// takes an optional bit digit; Format rebuilds the text from the same row, so a device is defined
// in one place. The kind, order and datatype methods work on the record alone, while AddressBase
// parses its text first. CheckRange also depends on shared state: the capability flag that
// TerminalSupportsLoadableDrivers stores as a setting.
constexpr LdPlcModelRecord kModels[] = {{"PALDOR_WnH", "W Series"}};
constexpr LdProtocolRecord kProtocols[] = {
    {"Paldor W CPU", "W CPU Protocol", kModels, 1, "W-SERIES (CPU)", "WCPU", {0x05, 0x01, 0x00, 0x01}, {1, 1, 1, 1}},
};

constexpr LdDriverSpec kSpec = {
    "Paldor W CPU", "PALDOR_WnH", LdFunctions({1, 2, 3, 4}), 10, 10, {2, 19200, 8, 1, 'O'},
    paldor::kModernSettings, std::size(paldor::kModernSettings), paldor::kStationConfig, 1,
    paldor::kStationTransaction, 1, paldor::kVersionList};

constexpr paldor::Connection kConnection = {0, false, 0};

struct PaldorModernCpuAddress {
  uint8_t suffix = 0;
  uint8_t indexRegister = 0;
  char code = 0;    // internal device code; 0: the empty address
  uint8_t bit = 0;  // 0 the whole word, else bit number + 1
  int32_t number = 0;
};

enum Kind : uint8_t { kBit = 1, kWord = 2 };

// The one-character code is the device's identity inside the record and keeps one-letter and
// two-letter texts apart: T is 'T' but ST is 't', D is 'D' but SD is 'd'. Compare sorts by this
// code, not by the text.
struct PaldorModernCpuDevice {
  char code;
  uint8_t kinds;
  const char* text;
  int base;
};

// Timers, counters and the retentive timers have a contact and a value.
constexpr PaldorModernCpuDevice kDevices[] = {
    {'X', kBit, "X", 16},          {'Y', kBit, "Y", 16},          {'M', kBit, "M", 10},
    {'L', kBit, "L", 10},          {'B', kBit, "B", 16},          {'F', kBit, "F", 10},
    {'T', kBit | kWord, "T", 10},  {'t', kBit | kWord, "ST", 10}, {'C', kBit | kWord, "C", 10},
    {'V', kBit, "V", 10},          {'D', kWord, "D", 10},         {'W', kWord, "W", 16},
    {'R', kWord, "R", 10},         {'r', kWord, "ZR", 10},        {'m', kBit, "SM", 10},
    {'d', kWord, "SD", 10},        {'b', kBit, "SB", 16},         {'w', kWord, "SW", 16},
    {'S', kBit, "S", 10},          {'Z', kWord, "Z", 10}};

// Code 0 finds no row, so the empty address gives null here and the callers must test for it.
const PaldorModernCpuDevice* FindDevice(char code) {
  for (const PaldorModernCpuDevice& d : kDevices)
    if (code && d.code == code) return &d;
  return nullptr;
}

// The code of the device text at the start of text, and the text's length.
char DeviceCode(std::string_view text, size_t& length) {
  length = 1;
  if (text.empty()) return 0;
  // A digit after S or Z means the one-letter device: S10 is device S with number 10, while SD10
  // goes on to the two-letter table.
  if ((text[0] == 'S' || text[0] == 'Z') && text.size() > 1 && !ld::IsDecimalDigit(text[1])) {
    length = 2;
    constexpr struct {
      const char* text;
      char code;
    } kTwoLetters[] = {{"SD", 'd'}, {"SM", 'm'}, {"SB", 'b'}, {"SW", 'w'}, {"ST", 't'}, {"ZR", 'r'}};
    for (const auto& two : kTwoLetters)
      if (text.substr(0, 2) == two.text) return two.code;
  }
  return text[0];
}

constexpr bool IsTimerOrCounter(char code) { return code == 'C' || code == 'T' || code == 't'; }

class CPaldorModernCpuDriver final : public paldor::CModernDriver<PaldorModernCpuAddress> {
 public:
  CPaldorModernCpuDriver() : CModernDriver(kSpec, kConnection) {}

  bool Parse(char* text, PaldorModernCpuAddress& out) override {
    out = PaldorModernCpuAddress{};
    std::string_view t;
    if (paldor::UpperEmptyAddress(text, t)) return true;
    while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
    size_t length = 0;
    const PaldorModernCpuDevice* device = FindDevice(DeviceCode(t, length));
    // This test must come before the substr below. For a text of blanks only, DeviceCode answers 0
    // with length 1, and substr(1) on an empty view would throw.
    if (!device) return false;
    const std::string_view rest = t.substr(length);
    // Filled locally and copied at the end, so a refused text leaves out as the empty address.
    PaldorModernCpuAddress a;
    a.code = device->code;
    if (const size_t dot = rest.find('.'); dot != std::string_view::npos) {
      const char b = dot + 1 < rest.size() ? rest[dot + 1] : '\0';
      // Only a device with a word value has bits to pick, so M5.1 is refused. A dot at the end of
      // the text yields '\0', which is no hexadecimal digit, and is refused too.
      if (!(device->kinds & kWord) || !ld::IsHexDigitUpper(b)) return false;
      // Stored one higher because 0 stands for the whole word: D100.0 gives 1 and D100.F gives 15
      // + 1 = 16.
      a.bit = static_cast<uint8_t>((ld::IsDecimalDigit(b) ? b - '0' : b - 'A' + 10) + 1);
    }
    bool scanned = false;
    // The scan stops at the dot, so D100.F gives 100. In a base 16 device FFFFFFFF becomes -1. A
    // number beyond 32 bits or a text without digits is refused.
    if (rest.empty() || !paldor::ReadModernNumber(rest, device->base, a.number, scanned) || !scanned) return false;
    // Skipping two characters passes over the longest device text, so the letters of SD or ZR are
    // not searched for a suffix.
    if (t.size() > 2) a.suffix = static_cast<uint8_t>(ld::FindSuffix(t.substr(2)));
    a.indexRegister = ld::IndexRegisterAfterFirstI(t.substr(1));
    out = a;
    return true;
  }

  bool Format(const PaldorModernCpuAddress& a, std::string& out) override {
    const PaldorModernCpuDevice* device = FindDevice(a.code);
    if (!device) return false;
    char buf[48];
    // Non-decimal numbers pass through uint32_t first, so -1 prints as FFFFFFFF even where long
    // has 64 bits.
    const char* form = device->base == 16 ? "%s%lX" : device->base == 8 ? "%s%lo" : "%s%ld";
    if (device->base == 10)
      std::snprintf(buf, sizeof buf, form, device->text, static_cast<long>(a.number));
    else
      std::snprintf(buf, sizeof buf, form, device->text, static_cast<unsigned long>(static_cast<uint32_t>(a.number)));
    std::string text = buf;
    if (a.bit) {
      // Undoes the offset of Parse: a stored 16 is written as ".F". It must precede the index
      // register and suffix tail.
      std::snprintf(buf, sizeof buf, ".%X", a.bit - 1u);
      text += buf;
    }
    text += LdTailText(a.indexRegister, a.suffix);
    out = text;
    return true;
  }

  bool IsEmpty(const PaldorModernCpuAddress& a) const override { return a.code == 0; }
  bool IsBit(const PaldorModernCpuAddress& a) const override {
    const PaldorModernCpuDevice* device = FindDevice(a.code);
    return a.bit != 0 || (device && (device->kinds & kBit));
  }
  bool IsWord(const PaldorModernCpuAddress& a) const override { return !IsBit(a) || IsTimerOrCounter(a.code); }

  // A terminal that cannot run loadable drivers cannot address bits of words.
  int16_t CheckRange(const char*, const PaldorModernCpuAddress& a) override {
    // With the flag at 0, D100.F fails here although it parsed, while D100 still passes.
    if (a.bit && Setting(paldor::kCapabilityRow) == 0)
      return ld::Fail(ld::kErrValidation, "Bit addressing not supported in terminal");
    return 1;
  }

  // D100 sorts before D100.0 because their bit fields are 0 and 1. Numbers compare as signed, so
  // hexadecimal FFFFFFFF comes before 0. Suffix and index register take no part.
  int Compare(const PaldorModernCpuAddress& a, const PaldorModernCpuAddress& b) override {
    if (int r = LdOrder(static_cast<uint8_t>(a.code), static_cast<uint8_t>(b.code))) return r;
    if (int r = LdOrder(a.number, b.number)) return r;
    return LdOrder(a.bit, b.bit);
  }

  // A bit of a word, or a bit device other than a timer or counter, is a Bit
  // alone (the bit stays in the base); the others add their suffix's
  // datatype.
  int32_t SplitDatatype(const PaldorModernCpuAddress& a) override {
    if (IsBit(a) && !IsTimerOrCounter(a.code)) return kLdBit;
    // T5 yields the Bit flag together with its suffix's datatype; D100 yields the datatype only.
    return (IsBit(a) ? kLdBit : 0) | LdDatatypeOfSuffix(a.suffix);
  }

  int16_t AddressBase(char* text) override {
    PaldorModernCpuAddress a;
    // The empty address parses successfully but has no device row, so it ends in 0 just as an
    // unreadable text does.
    if (!Parse(text, a)) return 0;
    const PaldorModernCpuDevice* device = FindDevice(a.code);
    return static_cast<int16_t>(device ? device->base : 0);
  }
};

}  // namespace

const LdLibraryInfo& LdGetLibraryInfo() {
  static const LdLibraryInfo info = paldor::LibraryInfo(kProtocols);
  return info;
}

CLdDriver* LdCreateDriver() { return new (std::nothrow) CPaldorModernCpuDriver; }
