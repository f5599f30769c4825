/*
 * Reads, writes and range-checks the addresses of the compact series, and tells the driver how an
 * address behaves as bit, word and datatype. The free functions work on text and a plain
 * PaldorCompactAddress without knowing the driver; the driver's methods add the selected model and
 * the options in library_. IsBit and IsWord are the basis for SplitDatatype, which turns a suffix
 * into a datatype, while SuffixOnBase goes the opposite way. Parsing does not look at the model,
 * so a readable address may still be refused by CheckRange.
 */
#include "drivers/paldor_kz/PaldorCompactDriver.h"

#include <cstdio>
#include <cstring>
#include <iterator>

#include "drivers/skeleton/LdError.h"
#include "drivers/skeleton/LdScan.h"

namespace {

constexpr char kLetters[] = "XYMSTCD";
// T and C are listed here and also count as words in IsWord; D is the one letter that is never a
// bit.
constexpr char kBitDevices[] = "MSXYTC";

constexpr int kStationMax = 254;

constexpr int kSuffixPre = 5;
constexpr int kSuffixLp = 6;

// X and Y numbers are octal in text but plain values in the range tables: a limit of 127 is the
// address X177.
bool IsOctal(char device) { return device == 'X' || device == 'Y'; }
bool IsTimerOrCounter(char device) { return device == 'T' || device == 'C'; }

// ---- Range tables ----

constexpr LdRange kKz0[] = {{'X', 0, 15},      {'Y', 0, 13},  {'M', 0, 511},   {'M', 8000, 8255},
                            {'S', 0, 63},      {'D', 0, 31},  {'D', 8000, 8255}, {'T', 0, 55},
                            {'C', 0, 15},      {'C', 235, 254}};
// Several ranges for one letter leave gaps that are refused: D500 is invalid here, between 255 and
// 1000.
constexpr LdRange kKz0n[] = {{'X', 0, 127},   {'Y', 0, 127},    {'M', 0, 511}, {'M', 8000, 8255},
                             {'S', 0, 127},   {'D', 0, 255},    {'D', 1000, 2499}, {'D', 8000, 8255},
                             {'T', 0, 63},    {'C', 0, 31},     {'C', 235, 254}};
constexpr LdRange kKz2[] = {{'X', 0, 127},    {'Y', 0, 127},     {'M', 0, 1023}, {'M', 8000, 8255},
                            {'S', 0, 999},    {'D', 0, 511},     {'D', 1000, 2999}, {'D', 8000, 8255},
                            {'T', 0, 255},    {'C', 0, 255}};
constexpr LdRange kKz2c[] = {{'X', 0, 223},   {'Y', 0, 223}, {'M', 0, 1535}, {'M', 8000, 8255}, {'S', 0, 999},
                             {'D', 0, 2999},  {'D', 6000, 8255}, {'T', 0, 255}, {'C', 0, 255}};
constexpr LdRange kKz2n[] = {{'X', 0, 255},   {'Y', 0, 255}, {'M', 0, 3071}, {'M', 8000, 8255}, {'S', 0, 999},
                             {'D', 0, 8255},  {'T', 0, 255}, {'C', 0, 255}};

// Taking the array by reference lets the compiler deduce N, so the count cannot disagree with the
// list.
template <size_t N>
constexpr LdRangeTable Table(const char* model, const LdRange (&entries)[N]) {
  return {model, entries, N};
}

// The generic model PaldorKZn has no table.
constexpr LdRangeTable kModelRanges[] = {Table("PaldorKZ0", kKz0),     Table("KZ0s", kKz0),
                                         Table("Paldor_KZ0n", kKz0n),  Table("PaldorKZ2", kKz2),
                                         Table("Paldor_KZ2C", kKz2c),  Table("KZ2n", kKz2n),
                                         Table("KZu", kKz2c)};

}  // namespace

// Fills a local address and copies it to out at the end, so a refused text leaves out as the empty
// address without a station. For example, "05:X17-3" read with a station prefix gives station 5,
// device X, number 15 and group 3.
bool ParsePaldorCompactAddress(char* text, PaldorCompactAddress& out, bool stationPrefix) {
  out = PaldorCompactAddress{};
  out.station = kPaldorCompactNoStation;
  std::string_view t;
  // Tested before the blanks are removed: a text of blanks alone is not the empty address and
  // fails further down for want of a device.
  if (paldor::UpperEmptyAddress(text, t)) return true;
  while (!t.empty() && t.front() == ' ') t.remove_prefix(1);

  PaldorCompactAddress a;
  a.station = kPaldorCompactNoStation;
  // Without stationPrefix a ':' is not looked for, and "05:D3" fails because '0' is no device
  // letter.
  if (const size_t colon = t.find(':'); stationPrefix && colon != std::string_view::npos) {
    const std::string_view station = t.substr(0, colon);
    if (station.size() > paldor::kScratchChars) return false;
    // An index register as station: "I3:D10" stores 3 and sets stationRegister, which keeps it
    // apart from the plain station 3.
    if (!station.empty() && station.front() == 'I') {
      if (station.size() < 2 || station[1] < '1' || station[1] > '8') return false;
      a.station = static_cast<uint8_t>(station[1] - '0');
      a.stationRegister = true;
    } else {
      // atoi of the station text; one its 8 bits cannot hold, or the value
      // of no station, would silently name another station.
      int64_t value = 0;
      ld::ScanSigned(station, value);
      if (value < 0 || value > kStationMax) return false;
      a.station = static_cast<uint8_t>(value);
    }
    t.remove_prefix(colon + 1);
  }

  if (t.empty() || !std::strchr(kLetters, t.front())) return false;
  a.device = t.front();
  const std::string_view rest = t.substr(1);
  if (rest.empty()) return false;
  // The octal scan would otherwise stop at the 8 or 9 and read "X18" as X1.
  if (IsOctal(a.device) && rest.find_first_of("89") != std::string_view::npos) return false;
  // scanf of a 16-bit value (no digit leaves 0); a number or group beyond
  // its field would silently name another address.
  int64_t number = 0;
  ld::ScanSigned(rest, number, nullptr, IsOctal(a.device) ? 8 : 10);
  if (number < 0 || number > 0xFFFF) return false;
  a.number = static_cast<uint16_t>(number);
  // The number scan has already stopped at the '-', so "D10-3" is number 10 and group 3. A '-'
  // straight after the letter makes the number negative and was refused above.
  if (const size_t dash = rest.find('-'); dash != std::string_view::npos) {
    int64_t group = 0;
    ld::ScanSigned(rest.substr(dash + 1), group);
    if (group < 0 || group > 255) return false;
    a.group = static_cast<uint8_t>(group);
  }
  if (t.size() > 2) a.suffix = static_cast<uint8_t>(ld::FindSuffix(t.substr(2)));
  a.indexRegister = ld::IndexRegisterAfterFirstI(t.substr(1));
  out = a;
  return true;
}

bool FormatPaldorCompactAddress(std::string& out, const PaldorCompactAddress& a) {
  // The device is tested first because strchr would find 0 at the end of the letters.
  if (!a.device || !std::strchr(kLetters, a.device)) return false;
  char buf[32];
  std::string text;
  if (a.station != kPaldorCompactNoStation) {
    if (a.stationRegister)
      std::snprintf(buf, sizeof buf, "I%01d:", a.station);
    else
      std::snprintf(buf, sizeof buf, "%02d:", a.station);
    text = buf;
  }
  // Octal output mirrors the parser: the value 15 is written as X17 but as D15.
  std::snprintf(buf, sizeof buf, IsOctal(a.device) ? "%c%o" : "%c%d", a.device, unsigned{a.number});
  text += buf;
  // Group 0 means no group, so "D10-0" is written back as "D10".
  if (a.group) text += "-" + std::to_string(a.group);
  text += LdTailText(a.indexRegister, a.suffix);
  out = text;
  return true;
}

bool CheckPaldorCompactModelRange(std::string_view model, const PaldorCompactAddress& address) {
  const LdRangeTable* table = LdFindRangeTable(kModelRanges, std::size(kModelRanges), model);
  return table && LdInRange(*table, static_cast<uint8_t>(address.device), address.number);
}

// A group makes any device a word.
bool CPaldorCompactDriver::IsBit(const PaldorCompactAddress& a) const {
  return a.device && a.group == 0 && std::strchr(kBitDevices, a.device);
}

bool CPaldorCompactDriver::IsWord(const PaldorCompactAddress& a) const {
  // A plain timer such as T5 is both bit and word; with a group it is a word only.
  return !IsBit(a) || IsTimerOrCounter(a.device);
}

int16_t CPaldorCompactDriver::Unreadable() { return ld::Fail(ld::kErrValidation, "Invalid I/O"); }

int16_t CPaldorCompactDriver::CheckRange(const char* text, const PaldorCompactAddress& a) {
  // The generic model has no range table and would fail the check below, so it has to be let
  // through first. The text must not be null.
  if (*text == '\0' || SelectedModelName() == kPaldorCompactGenericModel) return 1;
  if (CheckPaldorCompactModelRange(SelectedModelName(), a)) return 1;
  return ld::Fail(ld::kErrValidation, "Invalid address");
}

int CPaldorCompactDriver::Compare(const PaldorCompactAddress& a, const PaldorCompactAddress& b) {
  // A station held in an index register sorts after the station numbers,
  // before no station.
  auto station = [](const PaldorCompactAddress& x) {
    // The offsets lie above the 8-bit station numbers: station 5 sorts as 5, register I3 as 259
    // and no station as 512.
    return x.station == kPaldorCompactNoStation ? 0x200 : x.stationRegister ? 0x100 + x.station : x.station;
  };
  if (int r = LdOrder(station(a), station(b))) return r;
  if (int r = LdOrder(static_cast<uint8_t>(a.device), static_cast<uint8_t>(b.device))) return r;
  return LdOrder(a.number, b.number);
}

// Bit devices are a Bit alone (the group stays in the base); words, timers
// and counters add their suffix's datatype, in the CPU library with the
// preset datatypes of "PRE" and "LP" on timers and counters.
int32_t CPaldorCompactDriver::SplitDatatype(const PaldorCompactAddress& a) {
  // For a pure bit device such as M10 the suffix has no influence on the datatype.
  if (!IsWord(a)) return kLdBit;
  int32_t datatype = LdDatatypeOfSuffix(a.suffix);
  if (library_.presetDatatypes && IsTimerOrCounter(a.device)) {
    if (a.suffix == kSuffixPre) datatype = kLdPreset16;
    if (a.suffix == kSuffixLp) datatype = kLdPreset32;
  }
  // A timer or counter without a group combines Bit with its word datatype; a D address, or one
  // with a group, gets the word datatype alone.
  return (IsBit(a) ? kLdBit : 0) | datatype;
}

int CPaldorCompactDriver::SuffixOnBase(const PaldorCompactAddress& base, int32_t datatype) {
  if (!library_.presetDatatypes) return LdSuffixOfDatatype(datatype);
  // The odd datatypes are not taken apart here: only Bit is odd.
  if (datatype != kLdBit && (datatype & 1)) return -1;
  if (datatype == kLdPreset16 || datatype == kLdPreset32) {
    // Presets belong to timers and counters; on another device they give suffix 0 rather than -1.
    if (!IsTimerOrCounter(base.device)) return 0;
    return datatype == kLdPreset16 ? kSuffixPre : kSuffixLp;
  }
  return LdSuffixOfDatatype(datatype);
}

// Looks at the first character as it stands, without parsing: a lower-case letter, a leading blank
// or a station prefix gives 0.
int16_t CPaldorCompactDriver::AddressBase(char* text) {
  const char first = text ? text[0] : '\0';
  if (!first || !std::strchr(kLetters, first)) return 0;
  return IsOctal(first) ? 8 : 10;
}

int16_t CPaldorCompactDriver::GetDefaultDatatype(char* address, int32_t* datatype) {
  PaldorCompactAddress a;
  // Counters 200 to 255 are treated as 32-bit: C235 gets the unsigned 32-bit type, while C199
  // returns 0 and leaves *datatype untouched.
  if (!Parse(address, a) || a.device != 'C' || a.number < 200 || a.number > 255) return 0;
  *datatype = kLdUnsigned32;
  return 1;
}

int16_t CPaldorCompactDriver::BWC_TerminalSupportsPreset(int16_t flags) {
  // The flags are kept as a row of the settings table, not in a member of their own.
  SetSetting(kPaldorCompactPresetRow, flags);
  return 1;
}

int16_t CPaldorCompactDriver::GetDefaultSerialCommPar(int16_t* port, int32_t* baud, int16_t* dataBits,
                                                      int16_t* stopBits, char* parity) {
  // The base class has to run first, since it fills in the values of which the next line replaces
  // the baud rate.
  CLdTableDriver::GetDefaultSerialCommPar(port, baud, dataBits, stopBits, parity);
  // fastModel may be null for a library without such a model, so it is tested before the
  // comparison.
  if (library_.fastModel && SelectedModelName() == library_.fastModel) *baud = 19200;
  return 1;
}
