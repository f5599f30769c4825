// The SIMATIC S5 protocol classes over Profibus DP and the programming port:
// inputs, outputs, flags (I0.1, QW4, FD8; German E, A, M) and data-block
// words (DB10.DW4). Addresses are kept for conversion in their German form.

#include <iterator>
#include <new>

#include "drivers/simatic_s7_200/SimaticShared.h"
#include "drivers/skeleton/LdConfig.h"
#include "drivers/skeleton/LdScan.h"

#ifndef JV_DRIVER_ROW
#error "built once per library with its row (jv_driver_library ROW)"
#endif

namespace {

// Translates SIMATIC S5 addresses between text and a packed record, in the English or German
// mnemonics of the selected model. ParseIn and FormatIn do the work with the language as an
// argument: Parse and Format pass the current one, while the two conversion methods pass German on
// the side of the conversion text. Difference, Step, Compare and CheckRange use the packed number,
// whose unit depends on the area and the bit flag. JV_DRIVER_ROW picks the Profibus or the
// programming-port library, which share this code apart from the port rules.
enum Kind : uint8_t { kByteArea, kDataBlock };

// Each language reads only its own mnemonics.
constexpr SimaticArea kAreas[] = {
    {"I", "E", 'X', kByteArea}, {"Q", "A", 'Y', kByteArea}, {"F", "M", 'M', kByteArea}, {"DB", "DB", 'D', kDataBlock}};

// The limits are in the units of S5Address::number, so bit rows count bits: I127.7 is 127 * 8 + 7
// = 1023 and F255.7 is 255 * 8 + 7 = 2047. Word rows count bytes and end at an even one, where the
// last whole word begins.
struct S5Range {
  char area;
  bool bit;
  int32_t lowest, highest;
};
// Every model of both libraries: I0.0..I127.7, Q0.0..Q127.7, F0.0..F255.7,
// IW0..IW126, QW0..QW126, FW0..FW254, every data block.
constexpr S5Range kRanges[] = {
    {'X', true, 0, 1023},  {'Y', true, 0, 1023},  {'M', true, 0, 2047},  {'X', false, 0, 126}, {'Y', false, 0, 126},
    {'M', false, 0, 254},  {'D', false, 0, 65535}, {'T', false, 0, 255}, {'C', false, 0, 255},
};

constexpr LdStringEntry kStrings[] = {{4, "About"}, {5, "Version"}, {10001, "Driver configuration"}};
// One conversion method writes this key and the other looks for it, so conversion text made under
// another key would not be found.
constexpr const char* kConvKey = "SimplIO";

struct S5Library {
  LdProtocolRecord protocol;
  LdDriverSpec spec;
  const char* englishModel;
  const char* germanModel;
  bool profibus;  // runs only on the Profibus port
};

constexpr LdPlcModelRecord kDpModels[] = {{"S5DP_GER", "SIMATIC S5-series (German)"},
                                          {"S5DP_ENG", "SIMATIC S5-series (English)"}};
constexpr LdPlcModelRecord kPgModels[] = {{"S5PG_GER", "SIMATIC S5-series (German)"},
                                          {"S5PG_ENG", "SIMATIC S5-series (English)"}};

// The port is the one line parameter in which the two libraries differ.
constexpr LdDriverSpec Spec(const char* protocol, const char* model, int16_t port) {
  return {protocol, model, LdFunctions({1, 3}), 10, 16, {port, 9600, 8, 2, 'E'}, nullptr, 0, nullptr, 0, nullptr, 0};
}

constexpr S5Library kDp = {
    {"SIS5DP", "S5 Profibus DP", kDpModels, 2, "S5 Profibus DP", "S5DP", {0x01, 0x02, 0x00, 0x01}, {1, 1, 1, 1}},
    Spec("SIS5DP", "S5DP_GER", 9), "S5DP_ENG", "S5DP_GER", true};
constexpr S5Library kPg = {
    {"SIS5PG", "S5 PG/AS511", kPgModels, 2, "S5 PG/AS511", "S5PG", {0x03, 0x02, 0x00, 0x01}, {1, 1, 1, 1}},
    Spec("SIS5PG", "S5PG_GER", 1), "S5PG_ENG", "S5PG_GER", false};

// The number can't be read without area and bit: 10 is I1.2 for a bit, IW10 for a word and
// DB0.DW10 for a data block.
struct S5Address {
  uint8_t size = 0;
  uint8_t suffix = 0;
  uint8_t indexRegister = 0;
  uint8_t area = 0;     // X, Y, M or D
  uint16_t number = 0;  // bit: byte * 8 + bit; word: byte; data block: DB * 256 + data word
  uint8_t bit = 0;
};

class CS5Driver : public CSimaticDriver<S5Address> {
 public:
  explicit CS5Driver(const S5Library& lib) : CSimaticDriver(lib.spec, lib.englishModel), lib_(lib) {}

  bool Parse(char* text, S5Address& out) override { return ParseIn(text, out, English()); }
  bool Format(const S5Address& a, std::string& out) override { return FormatIn(a, out, English()); }

  bool IsEmpty(const S5Address& a) const override { return a.area == 0; }
  bool IsBit(const S5Address& a) const override { return a.bit != 0; }

  int16_t CheckRange(const char* text, const S5Address& a) override {
    if (*text == '\0') return 1;
    const bool model = crt::EqualsNoCase(SelectedModelName(), lib_.englishModel) ||
                       crt::EqualsNoCase(SelectedModelName(), lib_.germanModel);
    // The first row that fits ends the search. With a foreign model name no row can fit, and the
    // loop runs through to the failure below.
    for (const S5Range& r : kRanges)
      if (model && a.area == r.area && (a.bit != 0) == r.bit && a.number >= r.lowest && a.number <= r.highest)
        return 1;
    return ld::Fail(ld::kErrValidation, "Invalid address");
  }

  // Byte-area words count in words; bits and data words one by one.
  bool Difference(const S5Address& a, const S5Address& b, int32_t& difference) override {
    difference = int32_t{a.number} - int32_t{b.number};
    if (ByteWord(a)) difference /= 2;
    return true;
  }
  void Step(S5Address& a, int32_t n) override {
    // The reverse of Difference: one step takes IW4 to IW6 but I0.7 to I1.0, since bits are
    // numbered through. A negative n works by unsigned wrap-around, and the doubling is done in 64
    // bits so that it can't overflow.
    a.number = static_cast<uint16_t>(a.number + static_cast<uint32_t>(ByteWord(a) ? 2 * int64_t{n} : n));
  }
  // Bits before the others.
  int Compare(const S5Address& a, const S5Address& b) override {
    // The flags are negated so that a bit address yields 0 and sorts ahead of a word, which yields
    // 1.
    if (int r = LdOrder(!a.bit, !b.bit)) return r;
    if (int r = LdOrder(a.area, b.area)) return r;
    return LdOrder(a.number, b.number);
  }

  // The Profibus library replaces the rules of the base class for port and resources; the
  // programming-port library keeps them.
  int16_t IsFunctionValidOnPort(int16_t function, int16_t port) override {
    return lib_.profibus ? simatic::DpFunctionValidOnPort(function, port)
                         : CSimaticDriver::IsFunctionValidOnPort(function, port);
  }
  int16_t CanRunWithResources(int16_t count, const int16_t* resources) override {
    return lib_.profibus ? simatic::DpCanRunWithResources(count, resources)
                         : CSimaticDriver::CanRunWithResources(count, resources);
  }

  // The conversion form has the German mnemonics whatever the model.
  int16_t IOToConvNotation(char* address, char* buf, uint16_t len) override {
    if (!ValidateIO(address)) return 0;
    S5Address a;
    // The copy is taken before ParseIn upper-cases the address, and it is what gets written if
    // parsing or formatting fails. With an English model "I0.1" becomes "E0.1".
    std::string text = address;
    if (ParseIn(address, a, English())) FormatIn(a, text, false);
    std::string conv;
    if (!ld::AppendConfigPair(conv, kConvKey, text)) return 0;
    return ld::CopyOut(conv, buf, len);
  }
  int16_t IOFromConvNotation(char* conv, char* buf, uint16_t len) override {
    const std::string value = ld::ReadConfigText(conv ? conv : "", kConvKey, "");
    // ParseIn changes its text in place, so it works on a copy. The untouched value is the
    // fallback when the text can't be read as a German address.
    std::string work = value, text;
    S5Address a;
    if (!ParseIn(work.data(), a, false) || !FormatIn(a, text, English())) text = value;
    return ld::CopyOut(text, buf, len);
  }

 private:
  // Words of the byte areas are numbered by byte and so move by 2; data blocks are numbered by
  // data word and move by 1.
  bool ByteWord(const S5Address& a) const { return !a.bit && a.area != 'D'; }

  // Upper-cases the text in place.
  static bool ParseIn(char* text, S5Address& out, bool english) {
    out = S5Address{};
    ld::UpperInPlace(text);
    std::string_view t(text);
    if (t.empty() || t == "\n") return true;
    while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
    if (t.size() > kLdMaxAddressText) return false;
    const int row = simatic::FindArea(kAreas, std::size(kAreas), t, english);
    if (row < 0) return false;
    const SimaticArea& area = kAreas[row];
    const std::string_view rest = t.substr(std::char_traits<char>::length(simatic::Mnemonic(area, english)));
    simatic::Size size = simatic::Size::Word;
    // Where the search for a suffix begins. The value 1 steps over the one-letter mnemonic; the
    // data-block and bit forms set a later start from the position of their dot.
    size_t suffixFrom = 1;
    uint32_t first = 0, second = 0;
    if (area.kind == kDataBlock) {
      if (simatic::Scan(t, "DB#.DW#", {&first, &second}) || simatic::Scan(t, "DB#.DD#", {&first, &second})) {
        // Both parts share one 16-bit number, so each must fit into 8 bits: DB10.DW4 is 10 * 256 +
        // 4 = 2564.
        if (first > 255 || second > 255) return false;
        // The size letter stands two characters after the dot. The successful scan makes sure that
        // it exists.
        size = t[t.find('.') + 2] == 'D' ? simatic::Size::Double : simatic::Size::Word;
        suffixFrom = t.find('.') + 3;
        out.number = static_cast<uint16_t>(first * 256 + second);
      } else {
        return false;
      }
    } else if (rest.find('.') != std::string_view::npos) {
      // 8191 is the highest byte whose bits fit into 16 bits, as 8191 * 8 + 7 = 65535. The
      // narrower limits of the controller are left to CheckRange.
      if (rest.empty() || !ld::IsDecimalDigit(rest.front()) || !simatic::Scan(rest, "#.#", {&first, &second}) ||
          first > 8191 || second > 7)
        return false;
      size = simatic::Size::Bit;
      suffixFrom = t.find('.') + 1;
      out.number = static_cast<uint16_t>(first * 8 + second);
      out.bit = 1;
    } else if (simatic::Scan(rest, "W#", {&first}) || simatic::Scan(rest, "D#", {&first})) {
      size = rest.front() == 'D' ? simatic::Size::Double : simatic::Size::Word;
      out.number = static_cast<uint16_t>(first);
    } else {
      return false;
    }
    out.area = area.code;
    out.size = simatic::SizeCode(size, t.back() == '+');
    out.suffix = simatic::NormaliseSuffix(
        static_cast<uint8_t>(ld::FindSuffix(suffixFrom < t.size() ? t.substr(suffixFrom) : std::string_view())), size);
    out.indexRegister = simatic::IndexRegister(t);
    return true;
  }

  static bool FormatIn(const S5Address& a, std::string& out, bool english) {
    const SimaticArea* area = simatic::AreaOfCode(kAreas, std::size(kAreas), a.area);
    // Leaves out untouched, which IOToConvNotation relies on to keep the text it was given.
    if (!area) return false;
    // The suffix decides between D and W here; the size field is not read.
    const char letter = simatic::IsLongSuffix(a.suffix) ? 'D' : 'W';
    if (area->kind == kDataBlock)
      out = "DB" + crt::Ultoa(a.number / 256u) + ".D" + letter + crt::Ultoa(a.number % 256u);
    else if (a.bit)
      out = simatic::Mnemonic(*area, english) + crt::Ultoa(a.number / 8u) + "." + crt::Ultoa(a.number % 8u);
    else
      out = simatic::Mnemonic(*area, english) + (letter + crt::Ultoa(a.number));
    out += simatic::Tail(a.indexRegister, a.suffix);
    return true;
  }

  const S5Library& lib_;
};

// Row 0 is the Profibus library and any other row the programming port.
constexpr const S5Library& kThis = JV_DRIVER_ROW == 0 ? kDp : kPg;

}  // namespace

const LdLibraryInfo& LdGetLibraryInfo() {
  static const LdLibraryInfo info = {"Siemens", "SIMATIC", &kThis.protocol, 1, kStrings, std::size(kStrings)};
  return info;
}

// Gives null when the memory can't be had; the caller owns the new driver.
CLdDriver* LdCreateDriver() { return new (std::nothrow) CS5Driver(kThis); }
