/*
 * Reads, checks, compares and rewrites PLC address texts as an LdSyntax table directs. The IO
 * operations turn a text into an LdAddress through the virtual ParseAddress, and those that return
 * a text write it through FormatAddress, so an override in a derived class reaches them as well.
 * SubtractIO, AddIO, SplitIO and the two bit tests call ValidateIO first, which adds the range
 * check of the selected model; CmpIO and BuildIO only parse. The syntax table is held by reference
 * and must outlive the driver, while no parsed address is kept between calls.
 */
#include "drivers/skeleton/LdAddressSyntax.h"

#include <cstdio>
#include <cstring>

#include "drivers/skeleton/LdConfig.h"
#include "drivers/skeleton/LdError.h"
#include "platform/CRuntime.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// Upper case only; ParseAddress converts its copy of the text before using this.
bool IsHexDigit(char c) { return IsDigit(c) || (c >= 'A' && c <= 'F'); }
int HexValue(char c) { return IsDigit(c) ? c - '0' : c - 'A' + 10; }

// The decimal value of the leading digits; false when it exceeds 65535
// (such a number would silently name another address).
bool ReadDecimal(const char* p, size_t n, uint32_t& value) {
  value = 0;
  for (size_t i = 0; i < n && IsDigit(p[i]); ++i) {
    value = value * 10 + static_cast<uint32_t>(p[i] - '0');
    // Tested after each digit, so value never exceeds 65535 * 10 + 9 and the 32-bit arithmetic
    // cannot wrap on a long number.
    if (value > 0xFFFF) return false;
  }
  return true;
}

struct SuffixMap {
  uint8_t suffix;
  int32_t datatype;
};
constexpr SuffixMap kSuffixDatatypes[] = {
    {1, kLdUnsigned16}, {2, kLdSigned32}, {3, kLdUnsigned32}, {7, kLdBcdFloat},
    {8, kLdFloatExp},   {9, kLdBcd16},    {10, kLdBcd32},     {11, kLdHex16},
    {12, kLdHex32},     {13, kLdFloatNoExp}};

}  // namespace

// Suffix 0 and suffixes missing from the map count as signed 16-bit.
int32_t LdDatatypeOfSuffix(uint8_t suffix) {
  for (const SuffixMap& m : kSuffixDatatypes)
    if (m.suffix == suffix) return m.datatype;
  return kLdSigned16;
}

int LdSuffixOfDatatype(int32_t datatype) {
  datatype = LdNormalizeDatatype(datatype);
  // Neither type is in the map: both are written without a suffix, and without this test they
  // would end in -1.
  if (datatype == kLdBit || datatype == kLdSigned16) return 0;
  for (const SuffixMap& m : kSuffixDatatypes)
    if (m.datatype == datatype) return m.suffix;
  return -1;
}

std::string LdTailText(uint8_t indexRegister, uint8_t suffix) {
  std::string text;
  if (indexRegister >= 1 && indexRegister <= 8) {
    text = 'I';
    text += static_cast<char>('0' + indexRegister);
  }
  return text + LdSuffixText(suffix);
}

// Codes count from 1, so 0, the value of an address without device, gives null like a code past
// the end.
const LdDevice* CLdAddressDriver::Device(uint8_t code) const {
  return code >= 1 && code <= syntax_.deviceCount ? &syntax_.devices[code - 1] : nullptr;
}

// Splits the text into station, device prefix, number and tail. An empty text succeeds with device
// 0, which callers must expect. After -1 some fields may already be set, so out is only meaningful
// with a result of 0.
int CLdAddressDriver::ParseAddress(const char* text, LdAddress& out) {
  out = LdAddress{};
  while (*text == ' ') ++text;
  // Longer texts are refused rather than cut: a cut text could be another
  // valid address.
  if (std::strlen(text) > kLdMaxAddressText) return -1;
  if (*text == '\0' || *text == '\n') return 0;
  // Sized to the length limit tested above, which is what makes the strcpy fit.
  char work[kLdMaxAddressText + 1];
  std::strcpy(work, text);
  for (char* c = work; *c; ++c)
    if (*c >= 'a' && *c <= 'z') *c = static_cast<char>(*c - 'a' + 'A');

  const char* p = work;
  if (const char* colon = std::strchr(work, ':')) {
    int station = crt::Atoi(std::string_view(work, colon - work));
    // A colon needs a number before it; without a colon the station gets the stationNone marker
    // instead.
    if (colon == work || station < syntax_.stationMin || station > syntax_.stationMax) return -1;
    out.station = static_cast<uint8_t>(station);
    p = colon + 1;
  } else {
    out.station = syntax_.stationNone;
  }

  const LdDevice* device = nullptr;
  for (size_t i = 0; i < syntax_.deviceCount; ++i) {
    const LdDevice& d = syntax_.devices[i];
    if (std::strncmp(p, d.prefix, std::strlen(d.prefix)) == 0) {
      device = &d;
      // Position plus one, leaving 0 free to mean no device; Device() undoes the offset.
      out.device = static_cast<uint8_t>(i + 1);
      out.format = d.format;
      break;
    }
  }
  if (!device) return -1;
  const char* rest = p + std::strlen(device->prefix);

  uint32_t number = 0;
  if (device->form == LdNumberForm::Decimal) {
    if (!IsDigit(*rest) || !ReadDecimal(rest, std::strlen(rest), number)) return -1;
  } else {
    if (!IsHexDigit(*rest)) return -1;
    // The last hexadecimal digit is the bit and the digits before it are the decimal word: 10F is
    // 10 * 16 + 15 = 175. A single digit is a bit of word 0, so F is 15.
    size_t count = 0;
    while (IsHexDigit(rest[count])) ++count;
    if (count <= 1) {
      number = static_cast<uint32_t>(HexValue(rest[0]));
    } else {
      uint32_t word = 0;
      // Word 0 has to be left out, as FormatAddress does: F is read, 0F is refused.
      if (!ReadDecimal(rest, count - 1, word) || word == 0) return -1;
      number = word * 16 + static_cast<uint32_t>(HexValue(rest[count - 1]));
      // Word 4095 is the last that fits, as 4095 * 16 + 15 = 65535.
      if (number > 0xFFFF) return -1;
    }
  }
  out.number = static_cast<uint16_t>(number);
  // Set before the search below so that a suffix in the text replaces it.
  if (device->defaultSuffix) out.suffix = device->defaultSuffix;

  // Counts down because some short suffixes are contained in later ones: "L+" (3) also contains
  // "L" (2) and "+" (1), and an upward search would stop at "+".
  for (int s = kLdSuffixCount; s >= 1; --s) {
    if (std::strstr(rest, LdSuffixText(s))) {
      out.suffix = static_cast<uint8_t>(s);
      break;
    }
  }
  // Only "I" followed by 1 to 8 is an index register; the 'I' of a suffix
  // such as "BI" is not.
  if (const char* i = std::strchr(rest, 'I'); i && i[1] >= '1' && i[1] <= '8')
    out.indexRegister = static_cast<uint8_t>(i[1] - '0');
  return 0;
}

// Writes what ParseAddress reads, and returns -1 for an address without a valid device. With
// withoutStation the index register and suffix are dropped along with the station.
int CLdAddressDriver::FormatAddress(const LdAddress& address, std::string& out,
                                    bool withoutStation) {
  out.clear();
  const LdDevice* device = Device(address.device);
  if (!device) return -1;
  char buf[64];
  if (address.station != syntax_.stationNone && !withoutStation) {
    std::snprintf(buf, sizeof buf, "%u:", static_cast<unsigned>(address.station));
    out += buf;
  }
  out += device->prefix;
  if (device->form == LdNumberForm::WordBit) {
    int word = address.number / 16;
    // Number 15 becomes F and 175 becomes 10F; a written 0 for the word would be refused on
    // reading.
    if (word != 0) {
      std::snprintf(buf, sizeof buf, "%d", word);
      out += buf;
    }
    std::snprintf(buf, sizeof buf, "%hX", static_cast<unsigned short>(address.number & 15));
    out += buf;
  } else {
    std::snprintf(buf, sizeof buf, "%u", static_cast<unsigned>(address.number));
    out += buf;
  }
  if (!withoutStation && (address.indexRegister || address.suffix)) {
    if (address.indexRegister >= 1 && address.indexRegister <= 8) {
      std::snprintf(buf, sizeof buf, "I%d", address.indexRegister);
      out += buf;
    }
    out += LdSuffixText(address.suffix);
  }
  return out.empty() ? -1 : 0;
}

const LdRangeTable* LdFindRangeTable(const LdRangeTable* tables, size_t count, std::string_view model) {
  for (size_t t = 0; t < count; ++t)
    if (crt::EqualsNoCase(tables[t].model, model)) return &tables[t];
  return nullptr;
}

// Both ends are inclusive, and a device may have several entries, of which one has to hold the
// number.
bool LdInRange(const LdRangeTable& table, uint8_t device, uint32_t number) {
  for (size_t i = 0; i < table.count; ++i) {
    const LdRange& r = table.entries[i];
    if (r.device == device && r.lowest <= number && number <= r.highest) return true;
  }
  return false;
}

int16_t CLdAddressDriver::CheckAddressRange(const std::string& model, const LdAddress& address) {
  const LdRangeTable* table = LdFindRangeTable(syntax_.ranges, syntax_.rangeCount, model);
  // The marker is tested separately because it may be larger than stationLimit.
  const bool stationOk = address.station <= syntax_.stationLimit || address.station == syntax_.stationNone;
  if (table && stationOk && LdInRange(*table, address.device, address.number)) return 1;
  return ld::Fail(ld::kErrValidation, syntax_.rangeMessage);
}

// An address without a device is not a bit address.
bool CLdAddressDriver::IsBitAddress(const LdAddress& address) {
  const LdDevice* device = Device(address.device);
  return device && device->bit;
}

// A syntax error returns 0 before any range check; an empty text returns 1 without one, since it
// has no device to look up.
int16_t CLdAddressDriver::ValidateIO(char* address) {
  LdAddress a;
  if (ParseAddress(address, a) != 0) return 0;
  if (*address == '\0') return 1;
  return CheckAddressRange(SelectedModelName(), a);
}

// Both texts have passed ValidateIO, so the parses below cannot fail and their results are not
// tested. The difference is in units of number, which are bits for a WordBit device: 10F minus 100
// is 175 - 160 = 15.
int16_t CLdAddressDriver::SubtractIO(char* a, char* b, int32_t* difference) {
  if (!ValidateIO(a) || !ValidateIO(b)) return 0;
  LdAddress pa, pb;
  ParseAddress(a, pa);
  ParseAddress(b, pb);
  *difference = static_cast<int32_t>(pa.number) - static_cast<int32_t>(pb.number);
  return 1;
}

int16_t CLdAddressDriver::AddIO(char* address, int32_t n, char* buf, uint16_t len) {
  if (!ValidateIO(address)) return 0;
  LdAddress a;
  ParseAddress(address, a);
  // Unsigned arithmetic makes a negative n work: 3 plus -1 wraps to 2 once cut to 16 bits.
  a.number = static_cast<uint16_t>(static_cast<uint32_t>(a.number) + static_cast<uint32_t>(n));
  std::string text;
  FormatAddress(a, text, false);
  return ld::CopyOut(text, buf, len);
}

// Orders by position in the device table, then number, then station. Suffix and index register are
// ignored, so addresses that differ only there compare as equal. Ranges are not checked.
int16_t CLdAddressDriver::CmpIO(char* a, char* b, int16_t* order) {
  LdAddress pa, pb;
  if (ParseAddress(a, pa) != 0 || ParseAddress(b, pb) != 0) return 0;
  auto cmp = [](unsigned x, unsigned y) -> int16_t { return x > y ? 1 : x < y ? -1 : 0; };
  int16_t r = cmp(pa.device, pb.device);
  if (!r) r = cmp(pa.number, pb.number);
  if (!r) r = cmp(pa.station, pb.station);
  *order = r;
  return 1;
}

int16_t CLdAddressDriver::IsDigital(char* address) {
  if (!ValidateIO(address)) return 0;
  LdAddress a;
  ParseAddress(address, a);
  return IsBitAddress(a) ? 1 : 0;
}

int16_t CLdAddressDriver::IsAnalog(char* address) {
  if (!ValidateIO(address)) return 0;
  LdAddress a;
  ParseAddress(address, a);
  return IsBitAddress(a) ? 0 : 1;
}

// Separates an address into its base and the datatype and index that its tail stood for; BuildIO
// joins them again. A bit device reports kLdBit whatever its suffix.
int16_t CLdAddressDriver::SplitIO(char* address, char* base, uint16_t len, int32_t* datatype,
                                  int16_t* index) {
  if (!ValidateIO(address)) return 0;
  LdAddress a;
  ParseAddress(address, a);
  *index = a.indexRegister;
  *datatype = IsBitAddress(a) ? kLdBit : LdDatatypeOfSuffix(a.suffix);
  // Cleared only after datatype and index have been taken from these fields; FormatAddress then
  // writes the base without a tail, but with its station.
  a.suffix = 0;
  a.indexRegister = 0;
  std::string text;
  FormatAddress(a, text, false);
  if (!ld::CopyOut(text, base, len)) return 0;
  return 1;
}

// Puts a new tail on base, replacing the one it may have. A datatype without a suffix is refused,
// while a bit or signed 16-bit type leaves the suffix empty.
int16_t CLdAddressDriver::BuildIO(char* base, int32_t datatype, int16_t index, char* buf,
                                  uint16_t len) {
  LdAddress a;
  if (ParseAddress(base, a) != 0) return 0;
  int suffix = LdSuffixOfDatatype(datatype);
  if (suffix < 0) return 0;
  a.suffix = static_cast<uint8_t>(suffix);
  // Only 1 to 8 show up in the text; FormatAddress writes no register for other values.
  a.indexRegister = static_cast<uint8_t>(index & 0xFF);
  std::string text;
  FormatAddress(a, text, false);
  return ld::CopyOut(text, buf, len);
}
