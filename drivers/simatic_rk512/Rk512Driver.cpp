// The SIMATIC protocol classes over 3964R/RK512: S7 controllers with
// byte-addressed data blocks (DB10.DBW4), S5 controllers with word-addressed
// ones (DB10.DW4). Addresses are checked for their syntax only.

#include <iterator>
#include <new>

#include "drivers/simatic_s7_200/SimaticShared.h"
#include "drivers/skeleton/LdScan.h"

#ifndef JV_DRIVER_ROW
#error "built once per library with its row (jv_driver_library ROW)"
#endif

namespace {

// Translates SIMATIC addresses between text and a packed record for two libraries, S7 and S5, with
// one driver class. JV_DRIVER_ROW picks the Rk512Library row at compile time, and the class asks
// that row for its area table, data-block spelling and numbering. Parse packs the block and word,
// or for S5 the byte and bit, into one 16-bit number; Format unpacks it, and Difference, Step and
// Compare calculate with it directly. A change to the packing therefore has to be made in all of
// them.
enum Kind : uint8_t { kByteArea, kSpecial };

// The first column is the English mnemonic and the second the German one. The rows with swapped
// columns let either language read both spellings: "I4.0" and "E4.0" both get the code 'E'.
constexpr SimaticArea kS7Areas[] = {
    {"I", "E", 'E', kByteArea}, {"E", "I", 'E', kByteArea}, {"Q", "A", 'A', kByteArea},
    {"A", "Q", 'A', kByteArea}, {"M", "M", 'M', kByteArea}, {"D", "D", 'D', kSpecial},
    {"T", "T", 'T', kSpecial},  {"C", "Z", 'C', kSpecial},  {"Z", "C", 'C', kSpecial},
};
// Flags have the code 'M' under both F and M. Counters have the code 'Z' here but 'C' in the S7
// table; Format writes "C" for both.
constexpr SimaticArea kS5Areas[] = {
    {"I", "E", 'E', kByteArea}, {"E", "I", 'E', kByteArea}, {"F", "M", 'M', kByteArea},
    {"M", "F", 'M', kByteArea}, {"Q", "A", 'A', kByteArea}, {"A", "Q", 'A', kByteArea},
    {"D", "D", 'D', kSpecial},  {"T", "T", 'T', kSpecial},  {"C", "Z", 'Z', kSpecial},
    {"Z", "C", 'Z', kSpecial},
};

constexpr LdStringEntry kStrings[] = {{4, "About"}, {5, "Version"}, {10001, "Driver configuration"}};

// What the two libraries differ in.
struct Rk512Library {
  LdProtocolRecord protocol;
  LdDriverSpec spec;
  const char* englishModel;
  const SimaticArea* areas;
  size_t areaCount;
  bool s5;
  uint16_t highestBitByte;  // of a bit of a byte area
  const char* dbWord;       // the data-block forms: ".DBW" / ".DW"
  const char* dbDouble;
};

// The null pointers with zero counts stand for empty lists of settings, configuration keys and
// transaction keys.
constexpr LdDriverSpec Spec(const char* protocol, const char* model) {
  return {protocol, model, LdFunctions({1, 3, 4}), 10, 20, {1, 9600, 8, 1, 'E'},
          nullptr, 0, nullptr, 0, nullptr, 0, 1011, /*tallVersionPage*/ true};
}

constexpr LdPlcModelRecord kS7Models[] = {{"S7_3964R/RK512_GER", "SIMATIC S7-series (German)"},
                                          {"S7_3964R/RK512_ENG", "SIMATIC S7-series (English)"}};
constexpr LdPlcModelRecord kS5Models[] = {{"S5_3964R/RK512_GER", "SIMATIC S5-series (German)"},
                                          {"S5_3964R/RK512_ENG", "SIMATIC S5-series (English)"}};
constexpr Rk512Library kS7 = {
    {"S7_3964R/RK512", "S7 3964R/RK512", kS7Models, 2, "S7_3964R", "S7_3964R", {0x06, 0x02, 0x00, 0x01}, {1, 1, 1, 1}},
    Spec("S7_3964R/RK512", "S7_3964R/RK512_GER"), "S7_3964R/RK512_ENG", kS7Areas, std::size(kS7Areas), false,
    32767, ".DBW", ".DBD"};
constexpr Rk512Library kS5 = {
    {"S5_3964R/RK512", "S5 3964R/RK512", kS5Models, 2, "S5_3964R", "S5_3964R", {0x05, 0x02, 0x00, 0x01}, {1, 1, 1, 1}},
    Spec("S5_3964R/RK512", "S5_3964R/RK512_GER"), "S5_3964R/RK512_ENG", kS5Areas, std::size(kS5Areas), true,
    255, ".DW", ".DD"};

// The meaning of number depends on the other fields. S7 "I3.5" has number 3 and bitNumber 5, while
// S5 "I3.5" has 3 * 256 + 5 = 773. A data-block address has the block in the high byte, and db
// tells it apart from the byte areas.
struct Rk512Address {
  uint8_t size = 0;
  uint8_t suffix = 0;
  uint8_t indexRegister = 0;
  uint8_t area = 0;
  uint16_t number = 0;
  uint16_t bitNumber = 0;
  uint8_t db = 0;
  uint8_t bit = 0;
};

class CRk512Driver : public CSimaticDriver<Rk512Address> {
 public:
  explicit CRk512Driver(const Rk512Library& lib) : CSimaticDriver(lib.spec, lib.englishModel), lib_(lib) {}

  // Upper-cases the caller's text in place.
  bool Parse(char* text, Rk512Address& out) override {
    out = Rk512Address{};
    ld::UpperInPlace(text);
    std::string_view t(text);
    // Empty text is a valid address with area 0, which IsEmpty reports.
    if (t.empty() || t == "\n") return true;
    while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
    if (t.size() > kLdMaxAddressText) return false;
    const int row = simatic::FindArea(lib_.areas, lib_.areaCount, t, English());
    if (row < 0) return false;
    const SimaticArea& area = lib_.areas[row];
    const std::string_view rest = t.substr(std::char_traits<char>::length(simatic::Mnemonic(area, English())));
    simatic::Size size = simatic::Size::Bit;
    bool sized = true;  // W or D given: the suffix follows the size
    uint32_t db = 0, number = 0, bit = 0;
    const std::string dbBit = std::string("DB#") + lib_.dbWord + "#.#";
    const std::string dbWord = std::string("DB#") + lib_.dbWord + "#";
    const std::string dbDouble = std::string("DB#") + lib_.dbDouble + "#";
    if (area.kind == kByteArea) {
      if (rest.find('.') != std::string_view::npos) {
        // The byte limit of S5 is 255 because the byte goes into the high half of number: 255 *
        // 256 + 7 = 65287 still fits into 16 bits.
        if (rest.empty() || !ld::IsDecimalDigit(rest.front()) || !simatic::Scan(rest, "#.#", {&number, &bit}) ||
            bit > 7 || number > lib_.highestBitByte)
          return false;
        out.bit = 1;
        out.bitNumber = static_cast<uint16_t>(bit);
        if (lib_.s5) number = number * 256 + bit;
      } else if (simatic::Scan(rest, "W#", {&number}) || simatic::Scan(rest, "D#", {&number})) {
        size = rest.front() == 'D' ? simatic::Size::Double : simatic::Size::Word;
      } else {
        return false;
      }
    } else if (simatic::Scan(t, dbBit.c_str(), {&db, &number, &bit}) ||
               simatic::Scan(t, dbWord.c_str(), {&db, &number}) ||
               simatic::Scan(t, dbDouble.c_str(), {&db, &number})) {
      // The condition above tells that one of three forms matched but not which one, so the text
      // is scanned again. The bit form was tried first there because the word pattern is its
      // beginning.
      const bool isBit = simatic::Scan(t, dbBit.c_str(), {&db, &number, &bit});
      // S7 data blocks hold words at even bytes.
      if (db > 255 || number > 255 || bit > 7 || (!lib_.s5 && number % 2 != 0)) return false;
      out.db = 1;
      out.bit = isBit ? 1 : 0;
      out.bitNumber = static_cast<uint16_t>(isBit ? bit : 0);
      if (!isBit) size = simatic::Scan(t, dbDouble.c_str(), {&db, &number}) ? simatic::Size::Double : simatic::Size::Word;
      // "DB10.DBW4" of S7 gives 10 * 256 + 2 = 2562, and "DB10.DW4" of S5 gives 10 * 256 + 4 =
      // 2564.
      number = db * 256 + (lib_.s5 ? number : number / 2);
    } else if ((t.front() == 'T' || t.front() == 'C') && simatic::Scan(t.substr(1), "#", {&number})) {
      // A timer or counter has no size letter, so its suffix is stored as found instead of being
      // matched to a size.
      sized = false;
    } else {
      return false;
    }
    out.area = area.code;
    out.number = static_cast<uint16_t>(number);
    out.size = simatic::SizeCode(size, t.back() == '+');
    // The search skips the first two characters. The length test is needed because substr throws
    // when its start lies beyond the end.
    const uint8_t found = static_cast<uint8_t>(ld::FindSuffix(t.size() > 2 ? t.substr(2) : std::string_view()));
    out.suffix = sized ? simatic::NormaliseSuffix(found, size) : found;
    out.indexRegister = simatic::IndexRegister(t);
    return true;
  }

  bool Format(const Rk512Address& a, std::string& out) override {
    const SimaticArea* area = simatic::AreaOfCode(lib_.areas, lib_.areaCount, a.area);
    if (!area) return false;
    // The size letter comes from the suffix and not from the size field, so code that changes the
    // suffix of an address also changes how it is written.
    const char letter = simatic::IsLongSuffix(a.suffix) ? 'D' : 'W';
    if (area->kind == kByteArea) {
      out = simatic::Mnemonic(*area, English());
      // An S5 bit holds its bit in its number, so that stepping it moves
      // the bit.
      if (a.bit)
        out += lib_.s5 ? crt::Ultoa(a.number / 256u) + "." + crt::Ultoa(a.number % 256u)
                       : crt::Ultoa(a.number) + "." + crt::Ultoa(a.bitNumber);
      else
        out += letter + crt::Ultoa(a.number);
    } else if (a.db) {
      // Undoes the packing of Parse: for S7 the number 2562 has the low byte 2 and gives byte 4
      // again. Halved S7 bytes run from 0 to 127, hence the mask of seven bits.
      const unsigned word = lib_.s5 ? a.number % 256u : 2u * (a.number & 0x7Fu);
      out = "DB" + crt::Ultoa(a.number / 256u) + (lib_.s5 ? ".D" : ".DB");
      out += a.bit ? std::string("W") + crt::Ultoa(word) + "." + crt::Ultoa(a.bitNumber) : letter + crt::Ultoa(word);
    } else {
      out = (a.area == 'T' ? "T" : "C") + crt::Ultoa(a.number);
    }
    out += simatic::Tail(a.indexRegister, a.suffix);
    return true;
  }

  bool IsEmpty(const Rk512Address& a) const override { return a.area == 0; }
  bool IsBit(const Rk512Address& a) const override { return a.bit != 0; }

  // S7 counts every difference in words; S5 bits and data words one by one.
  bool Difference(const Rk512Address& a, const Rk512Address& b, int32_t& difference) override {
    difference = int32_t{a.number} - int32_t{b.number};
    if (WordSteps(a)) difference /= 2;
    return true;
  }
  void Step(Rk512Address& a, int32_t n) override {
    // Negative steps rely on unsigned wrap-around: one step back from "IW4" adds 0xFFFFFFFE to 4
    // and leaves 2. Doubling in 64 bits keeps a large n from overflowing.
    a.number = static_cast<uint16_t>(a.number + static_cast<uint32_t>(WordSteps(a) ? 2 * int64_t{n} : n));
  }
  int Compare(const Rk512Address& a, const Rk512Address& b) override {
    if (int r = LdOrder(a.area, b.area)) return r;
    if (int r = LdOrder(a.number, b.number)) return r;
    // Decides between bits of one S7 byte or of one data word, whose numbers are equal.
    return LdOrder(a.bitNumber, b.bitNumber);
  }

  int16_t GetDefaultDatatype(char* address, int32_t*) override {
    Rk512Address a;
    // The result is not used: 0 is returned for good and bad addresses alike, and the second
    // argument is left unwritten. What remains of the call is that the caller's text is
    // upper-cased.
    Parse(address, a);
    return 0;
  }
  // No configuration strings: an empty pair for any index.
  int16_t GetConfigurationString(int16_t, char* key, uint16_t keyLen, char* value, uint16_t valueLen) override {
    if (!ld::CopyOut("", key, keyLen)) return 0;
    return ld::CopyOut("", value, valueLen);
  }

 private:
  bool WordSteps(const Rk512Address& a) const { return !lib_.s5 || (!a.bit && !a.db); }

  // A reference and not a copy, so the library row must outlive the driver; kS7 and kS5 last as
  // long as the program.
  const Rk512Library& lib_;
};

// Row 0 is the S7 library and any other row the S5 one.
constexpr const Rk512Library& kThis = JV_DRIVER_ROW == 0 ? kS7 : kS5;

}  // namespace

const LdLibraryInfo& LdGetLibraryInfo() {
  static const LdLibraryInfo info = {"Siemens", "SIMATIC", &kThis.protocol, 1, kStrings, std::size(kStrings)};
  return info;
}

// Gives null when the memory can't be had; the caller owns the new driver.
CLdDriver* LdCreateDriver() { return new (std::nothrow) CRk512Driver(kThis); }
