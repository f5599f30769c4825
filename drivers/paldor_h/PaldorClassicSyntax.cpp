/*
 * Turns H-series address text into a PaldorClassicAddress and back, and checks a parsed address
 * against the limits of a model. The caller's PaldorClassicDevices decides which letters exist and
 * in which base their numbers are read and printed, so one parser and one formatter serve
 * different device sets. Parsing knows nothing of the model: a text can parse and still fail the
 * range check, which is a separate step on the parsed result. The range tables are built at
 * compile time from rows of limits.
 */
#include "drivers/paldor_h/PaldorClassicSyntax.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "drivers/paldor_h/PaldorFamily.h"
#include "drivers/skeleton/LdScan.h"
#include "drivers/skeleton/LdTables.h"

namespace {

// ---- Range tables ----

// The upper limits of one group of models; every range starts at 0, and
// every model also has M 9000-9255 and D 9000-9255.
struct Limits {
  // Limits are plain values even where the address is written in hexadecimal: a W limit of 1023
  // admits addresses up to W3FF.
  uint16_t xy, m, b, f, d, w, t, c;
  int32_t r;  // -1: no R range
};

// The number of rows that Make lists; a further range there needs a larger count here.
constexpr size_t kMaxEntries = 12;
struct Entries {
  std::array<LdRange, kMaxEntries> ranges;
  size_t count;
};

// Without an R range the R row is still built, as 0 to 0, and then hidden by a count of 11, so R
// must stay last. For k1N this puts even R0 out of range.
constexpr Entries Make(Limits l) {
  Entries e{{{{'X', 0, l.xy}, {'Y', 0, l.xy}, {'M', 0, l.m}, {'M', 9000, 9255}, {'B', 0, l.b}, {'F', 0, l.f},
              {'D', 0, l.d}, {'D', 9000, 9255}, {'W', 0, l.w}, {'T', 0, l.t}, {'C', 0, l.c},
              {'R', 0, static_cast<uint16_t>(l.r < 0 ? 0 : l.r)}}},
            kMaxEntries};
  if (l.r < 0) e.count = kMaxEntries - 1;  // the R entry is the last
  return e;
}

//                              X/Y   M     B     F     D     W     T     C     R
constexpr Entries k1N = Make({255, 2047, 1023, 255, 1023, 1023, 255, 255, -1});
constexpr Entries k1S = Make({255, 2047, 1023, 255, 1023, 1023, 255, 255, 4095});
constexpr Entries k1SH = Make({255, 2047, 1023, 255, 1023, 1023, 255, 255, 8191});
// Some limits serve several models in kModelRanges: this one also covers H1SS1, H2S and H2C, so a
// change here moves them too.
constexpr Entries k2N = Make({511, 2047, 1023, 255, 1023, 1023, 255, 255, 4095});
constexpr Entries k2SH = Make({511, 2047, 1023, 255, 1023, 1023, 255, 255, 8191});
constexpr Entries k2NS1 = Make({1023, 2047, 1023, 255, 1023, 1023, 255, 255, 4095});
constexpr Entries k2SHS1 = Make({1023, 2047, 1023, 255, 1023, 1023, 255, 255, 8191});
constexpr Entries k3N = Make({2047, 2047, 1023, 255, 1023, 1023, 255, 255, 8191});
constexpr Entries k2A = Make({511, 8191, 4095, 2047, 6143, 4095, 2047, 1023, 8191});
constexpr Entries k2AS1 = Make({1023, 8191, 4095, 2047, 6143, 4095, 2047, 1023, 8191});
constexpr Entries k3A = Make({2047, 8191, 4095, 2047, 6143, 4095, 2047, 1023, 8191});
constexpr Entries k2U = Make({511, 8191, 8191, 2047, 8191, 8191, 2047, 1023, 8191});
constexpr Entries k2US1 = Make({1023, 8191, 8191, 2047, 8191, 8191, 2047, 1023, 8191});
constexpr Entries k3U = Make({2047, 8191, 8191, 2047, 8191, 8191, 2047, 1023, 8191});
constexpr Entries k4U = Make({4095, 8191, 8191, 2047, 8191, 8191, 2047, 1023, 8191});

// The table keeps a pointer into the Entries, so it needs an object of static storage such as the
// constants above, not a temporary.
constexpr LdRangeTable Table(const char* model, const Entries& e) { return {model, e.ranges.data(), e.count}; }

// The generic model PaldorH has no table.
constexpr LdRangeTable kModelRanges[] = {
    Table("PaldorH2A", k2A),       Table("PaldorH2AS1", k2AS1),   Table("PaldorH3A", k3A),
    Table("PaldorH1N", k1N),       Table("PaldorH2N", k2N),       Table("PaldorH2N-S1", k2NS1),
    Table("PaldorH3N", k3N),       Table("PaldorH1S", k1S),       Table("PaldorH1SS1", k2N),
    Table("PaldorH2S", k2N),       Table("PaldorH2S-S1", k2NS1),  Table("PaldorH2AS", k2A),
    Table("PaldorH2AS-S1", k2AS1), Table("PaldorH2C", k2N),       Table("PaldorH3H", k3N),
    Table("PaldorH3M", k3N),       Table("PaldorH1SH", k1SH),     Table("PaldorH2SH", k2SH),
    Table("PaldorH2SH-S1", k2SHS1), Table("PaldorH2U", k2U),      Table("PaldorH2U-S1", k2US1),
    Table("PaldorH3U", k3U),       Table("PaldorH4U", k4U)};

// The suffix whose text "AR" some libraries do not take on a bit device.
constexpr int kSuffixAR = 15;

}  // namespace

// strchr also finds the terminating zero, so a zero letter is turned away before the search. The
// two strings run in parallel: the position of the letter in letters picks its digit in bases.
int PaldorClassicBase(const PaldorClassicDevices& devices, char letter) {
  const char* at = letter ? std::strchr(devices.letters, letter) : nullptr;
  if (!at) return 0;
  switch (devices.bases[at - devices.letters]) {
    case '1': return 16;
    case '2': return 8;
    default: return 10;
  }
}

// Without the test of the device, strchr would match 0 with the end of the list and make the empty
// address a bit device.
bool IsPaldorClassicBitDevice(const PaldorClassicAddress& address, const PaldorClassicDevices& devices) {
  return address.device && std::strchr(devices.bitDevices, address.device);
}

// With X hexadecimal, "05:X1F" gives station 5 and device offset 3, then base 16 from the X and
// the number 31 from "1F". The device is stored after the last check that can fail, so a refused
// text leaves it 0.
bool ParsePaldorClassicAddress(char* text, PaldorClassicAddress& out, const PaldorClassicDevices& devices) {
  out = PaldorClassicAddress{};
  std::string_view t;
  if (paldor::UpperEmptyAddress(text, t)) return true;
  const paldor::StationPart part = paldor::ReadStationPart(t);
  if (!part.readable) return false;
  // A station that its 8 bits cannot hold would silently name another.
  if (part.present && (part.station < 0 || part.station > 255)) return false;
  out.station = part.present ? static_cast<uint8_t>(part.station) : kPaldorClassicNoStation;
  const size_t start = part.device;
  const size_t afterStation = part.afterStation;

  const char letter = start < t.size() ? t[start] : '\0';
  const int base = PaldorClassicBase(devices, letter);
  if (!base) return false;
  // A non-zero base proves that start lies inside the text, so this substr cannot throw.
  const std::string_view number = t.substr(start + 1);
  if (number.empty()) return false;
  // An octal scan would stop at the 8 or 9 and accept what came before, reading "X18" as X1.
  if (base == 8 && number.find_first_of("89") != std::string_view::npos) return false;
  // scanf of a 16-bit value: blanks, sign and the digits of the base; no
  // digit leaves 0. A value beyond 16 bits would name another address.
  int64_t value = 0;
  ld::ScanSigned(number, value, nullptr, base);
  if (value < 0 || value > 0xFFFF) return false;
  out.device = letter;
  out.number = static_cast<uint16_t>(value);

  const std::string_view fromSuffix = afterStation + 2 <= t.size() ? t.substr(afterStation + 2) : std::string_view();
  const bool bit = IsPaldorClassicBitDevice(out, devices);
  // Runs from the highest suffix number down and accepts a text found anywhere in the rest, so the
  // highest match wins.
  for (int s = kLdSuffixCount; s >= 1; --s) {
    if (fromSuffix.find(LdSuffixText(s)) == std::string_view::npos) continue;
    // A refused AR does not refuse the address: lower numbers are still tried, and the suffix
    // stays 0 if none matches.
    if (s == kSuffixAR && bit && devices.arRefusedOnBits) continue;
    out.suffix = static_cast<uint8_t>(s);
    break;
  }
  out.indexRegister = ld::IndexRegisterAfterFirstI(t.substr(afterStation + 1));
  return true;
}

bool FormatPaldorClassicAddress(std::string& out, const PaldorClassicAddress& a, const PaldorClassicDevices& devices) {
  const int base = PaldorClassicBase(devices, a.device);
  if (!base) return false;
  char buf[32];
  std::string text;
  if (a.station != kPaldorClassicNoStation) {
    // Two digits are the minimum, not a limit: 5 becomes "05:" and 120 becomes "120:".
    std::snprintf(buf, sizeof buf, "%02d:", a.station);
    text = buf;
  }
  // Prints in the base the parser reads: the value 31 becomes X1F in hexadecimal, X37 in octal and
  // X31 in decimal.
  std::snprintf(buf, sizeof buf, base == 16 ? "%c%X" : base == 8 ? "%c%o" : "%c%d", a.device, unsigned{a.number});
  text += buf;
  text += LdTailText(a.indexRegister, a.suffix);
  out = text;
  return true;
}

bool CheckPaldorClassicModelRange(std::string_view model, const PaldorClassicAddress& address) {
  // The generic model finds no table and so fails, which a caller has to settle beforehand. Gaps
  // count as outside: M3000 fails for PaldorH1N, whose M ends at 2047 and resumes at 9000.
  const LdRangeTable* table = LdFindRangeTable(kModelRanges, std::size(kModelRanges), model);
  return table && LdInRange(*table, static_cast<uint8_t>(address.device), address.number);
}
