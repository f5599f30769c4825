// The SIMATIC S7-200 PPI protocol class: S7-200 memory (V100.3, VW100,
// VD200+, AIW4, T37, HC0) with an optional station, numbers counted in
// bits, mnemonics in English or German by the selected model.

#include <iterator>
#include <new>

#include "drivers/simatic_s7_200/SimaticShared.h"
#include "drivers/skeleton/LdScan.h"

namespace {

constexpr LdPlcModelRecord kModels[] = {{"S7_SIMATIC_ENG", "SIMATIC S7-200 PPI (English)"},
                                        {"S7_SIMATIC_GER", "SIMATIC S7-200 PPI (German)"}};
constexpr LdProtocolRecord kProtocols[] = {
    {"SIS7PPI", "S7 200 PPI ", kModels, 2, "S7-200 PPI", "S7200PPI", {0x07, 0x02, 0x00, 0x01}, {1, 1, 1, 1}},
};
constexpr LdStringEntry kStrings[] = {
    {1, "PLC Port"}, {4, "About"}, {5, "Version"}, {7, "S7 PPI"}, {10001, "Driver Configuration"}};

using simatic::kHighestAddress;
using simatic::kPanelAddress;
using simatic::kPlcAddress;
// Rows are reached by position: kPanelAddress, kPlcAddress and kHighestAddress are 0, 1 and 2.
// kConfig, kTransaction and the settings page use the same indexes, so a reordered row would store
// one address under another's key.
constexpr LdSettingDef kSettings[] = {
    {LdSettingKind::Int16, 3, nullptr}, {LdSettingKind::Int16, 2, nullptr}, {LdSettingKind::Int16, 31, nullptr}};
constexpr LdConfigKey kConfig[] = {{"PnlPPI", kPanelAddress}, {"PLCPPI", kPlcAddress}, {"MAXPPI", kHighestAddress}};
constexpr LdTransactionKey kTransaction[] = {{"PnlPPI", kPanelAddress, 0, nullptr, nullptr},
                                             {"PLCPPI", kPlcAddress, 0, nullptr, nullptr},
                                             {"MAXPPI", kHighestAddress, 0, nullptr, nullptr}};
constexpr LdDriverSpec kSpec = {
    "SIS7PPI", "S7_SIMATIC_GER", LdFunctions({1, 3, 4}), 10, 16, {2, 9600, 8, 1, 'E'},
    kSettings, std::size(kSettings), kConfig, std::size(kConfig),
    kTransaction, std::size(kTransaction)};

// Access kinds: 1 byte-addressed (bits, W and D), 4 analog words, 30
// counters, 31 timers, 32 high-speed counters; W makes 4 and D 6.
enum Access : uint8_t { kBytes = 1, kWord = 4, kDouble = 6, kCounter = 30, kTimer = 31, kHighSpeed = 32 };

// Both columns are read in either language; the rows marked by being the
// first of their code are the ones written.
constexpr SimaticArea kAreas[] = {
    {"AIW", "AEW", 0x06, kWord},  {"AEW", "AIW", 0x06, kWord},     {"AQW", "AAW", 0x07, kWord},
    {"AAW", "AQW", 0x07, kWord},  {"I", "E", 0x81, kBytes},        {"E", "I", 0x81, kBytes},
    {"Q", "A", 0x82, kBytes},     {"A", "Q", 0x82, kBytes},        {"M", "M", 0x83, kBytes},
    {"SM", "SM", 0x05, kBytes},   {"S", "S", 0x04, kBytes},        {"V", "V", 0x84, kBytes},
    {"T", "T", 0x1F, kTimer},     {"C", "Z", 0x1E, kCounter},      {"Z", "C", 0x1E, kCounter},
    {"HC", "HC", 0x20, kHighSpeed},
};

struct PpiRange {
  uint8_t area;
  // Inclusive, and counted as byte * 8 + bit like S7PpiAddress::bit: V ends at 5119 * 8 + 7 =
  // 40959. Areas without bits count their number as a byte, so T255 is 255 * 8 = 2040.
  uint16_t highestBit;
};
// Both models: V bytes 0..5119, I and Q 0..7, M 0..31, SM 0..199, T and C
// 0..255, S 0..31, AIW and AQW 0..30, HC0..HC2.
constexpr PpiRange kRanges[] = {{0x84, 40959}, {0x81, 63},   {0x82, 63},  {0x83, 255},
                                {0x05, 1599},  {0x1F, 2040}, {0x1E, 2040}, {0x04, 255},
                                {0x06, 240},   {0x07, 240},  {0x20, 16}};
constexpr const char* kRangeModels[] = {"S7_SIMATIC_ENG", "S7_SIMATIC_GER"};

// Lies outside the 0 to 126 that Parse accepts, so it cannot be mistaken for a written station;
// station 0 stays a real one.
constexpr uint16_t kNoStation = 0xFFFF;

struct S7PpiAddress {
  uint8_t size = 0;  // 0 bit, 1/2 word, 3/4 double word (2, 4: text ends with "+")
  uint8_t suffix = 0;
  uint8_t indexRegister = 0;
  uint16_t station = 0;
  // An Access value, or 0 for an empty record; IsEmpty, Format and CheckRange rely on no Access
  // value being 0.
  uint8_t access = 0;
  uint16_t bit = 0;  // byte * 8 + bit
  uint8_t area = 0;
};

bool IsDoubleSize(uint8_t size) { return size >= 3; }

// Parse and Format are inverse steps around S7PpiAddress, and the other overrides work on the
// parsed record. Size, access and suffix all describe the width of the operand, so a change to one
// of them in Parse has to keep the other two in agreement.
class CS7PpiDriver : public CSimaticDriver<S7PpiAddress> {
 public:
  // Selecting this model name gives the English mnemonics; with other names English() is false and
  // the German column is used.
  CS7PpiDriver() : CSimaticDriver(kSpec, "S7_SIMATIC_ENG") {}

  // Reads station, mnemonic, size letter, number and tail in that order, cutting each from rest as
  // it goes. An empty text succeeds with an empty record, while a failure returns false and leaves
  // the record empty too. VD200+ becomes access 6, size 4, bit 1600.
  bool Parse(char* text, S7PpiAddress& out) override {
    out = S7PpiAddress{};
    std::string work;
    const ld::WorkText kind = ld::ReadWorkText(text, work, true);
    if (kind != ld::WorkText::Address) return kind == ld::WorkText::Empty;
    std::string_view rest(work);
    out.station = kNoStation;
    if (const ld::StationPrefix station = ld::TakeStationPrefix(rest); station.present) {
      // Wider than the station limit of CheckRange: station 100 parses here but fails the range
      // check there.
      if (station.text.empty() || station.number < 0 || station.number > 126) return Clear(out);
      out.station = static_cast<uint16_t>(station.number);
    }
    // The first matching row wins, so the table keeps SM ahead of S and the German AEW and AAW
    // ahead of A. With S first, SM0.1 would leave M0.1 as its number and be refused.
    const int row = simatic::FindArea(kAreas, std::size(kAreas), rest, English());
    if (row < 0) return Clear(out);
    const SimaticArea& area = kAreas[row];
    out.area = area.code;
    out.access = area.kind;
    rest.remove_prefix(std::char_traits<char>::length(simatic::Mnemonic(area, English())));
    const std::string_view afterMnemonic = rest;

    simatic::Size size = simatic::Size::Word;
    // Timers and counters may be written with a dot as well: T5.0 is a bit address while T5 is a
    // word, both at bit 40.
    const bool dottable = area.kind == kBytes || area.kind == kCounter || area.kind == kTimer;
    if (rest.find('.') != std::string_view::npos && dottable) {
      uint32_t byte = 0, bit = 0;
      // The number has to start right after the mnemonic. Byte 8191 is the limit because 8191 * 8
      // + 7 = 65535 is the last value the 16-bit field holds.
      if (rest.empty() || !ld::IsDecimalDigit(rest.front()) || !simatic::Scan(rest, "#.#", {&byte, &bit}) ||
          byte > 8191 || bit > 7)
        return Clear(out);
      size = simatic::Size::Bit;
      // V100.3 gives 100 * 8 + 3 = 803.
      out.bit = static_cast<uint16_t>(byte * 8 + bit);
    } else {
      // The letter is optional: V100 keeps the initial word size and Format writes it back as
      // VW100.
      if (!rest.empty() && ((rest.front() == 'W' && area.kind == kBytes) || rest.front() == 'D')) {
        const bool dbl = rest.front() == 'D';
        out.access = dbl ? kDouble : kWord;
        size = dbl ? simatic::Size::Double : simatic::Size::Word;
        rest.remove_prefix(1);
      }
      // High-speed counters are double words without a D in their text, so HC0 gets size 3 and the
      // 32-bit suffix form.
      if (area.kind == kHighSpeed) size = simatic::Size::Double;
      uint32_t byte = 0;
      if (rest.empty() || !ld::IsDecimalDigit(rest.front()) || !simatic::Scan(rest, "#", {&byte}) || byte > 8191)
        return Clear(out);
      out.bit = static_cast<uint16_t>(byte * 8);
    }
    out.size = simatic::SizeCode(size, work.back() == '+');
    // Depends on the final size, so it comes after the letter and the counter rule. In VD200+ the
    // suffix 1 becomes 3, from which Format later derives the D.
    out.suffix = simatic::NormaliseSuffix(static_cast<uint8_t>(ld::FindSuffix(afterMnemonic)), size);
    out.indexRegister = ld::IndexRegisterAfterFirstI(afterMnemonic);
    return true;
  }

  // Writes the mnemonic of the selected model, whichever language the text was read in: area 0x81,
  // bit 3 gives I0.3 in English and E0.3 in German. An empty record or an unknown area code
  // returns false.
  bool Format(const S7PpiAddress& a, std::string& out) override {
    const SimaticArea* area = simatic::AreaOfCode(kAreas, std::size(kAreas), a.area);
    if (a.access == 0 || !area) return false;
    out = a.station != kNoStation ? crt::Ultoa(a.station & 0xFF) + ":" : std::string();
    out += simatic::Mnemonic(*area, English());
    if (a.size == 0) {
      out += crt::Ultoa(a.bit / 8u) + "." + crt::Ultoa(a.bit % 8u);
    } else {
      // The letter follows the suffix, not the size field, so replacing the suffix alone is enough
      // to turn VW100 into VD100. Other areas take no letter because the mnemonic already implies
      // the width.
      if (area->kind == kBytes) out += simatic::IsLongSuffix(a.suffix) ? 'D' : 'W';
      out += crt::Ultoa(a.bit / 8u);
    }
    out += simatic::Tail(a.indexRegister, a.suffix);
    return true;
  }

  bool IsEmpty(const S7PpiAddress& a) const override { return a.access == 0; }
  bool IsBit(const S7PpiAddress& a) const override { return a.size == 0; }

  // Passes an empty text, then requires one of the two models, a station up to 31 or none, and a
  // start within the area's range. V5119.7 is 40959 and passes; V5120.0 is 40960 and is reported
  // as a validation error.
  int16_t CheckRange(const char* text, const S7PpiAddress& a) override {
    if (*text == '\0') return 1;
    bool model = false;
    for (const char* name : kRangeModels) model = model || crt::EqualsNoCase(SelectedModelName(), name);
    const bool station = a.station <= 31 || a.station == kNoStation;
    if (model && station && a.access != 0)
      for (const PpiRange& r : kRanges)
        if (r.area == a.area && a.bit <= r.highestBit) return 1;
    return ld::Fail(ld::kErrValidation, "Invalid address or station");
  }

  // In units of the first address: bits, words or double words.
  bool Difference(const S7PpiAddress& a, const S7PpiAddress& b, int32_t& difference) override {
    difference = int32_t{a.bit} - int32_t{b.bit};
    // VW104 minus VW100 is 32 bits, hence 2 words.
    if (a.size != 0) difference /= IsDoubleSize(a.size) ? 32 : 16;
    return true;
  }
  // Counterpart of Difference, moving by n units of the address's own size: VW100 with n = 3 goes
  // from bit 800 to 848, which is VW106.
  void Step(S7PpiAddress& a, int32_t n) override {
    const int32_t unit = a.size == 0 ? 1 : IsDoubleSize(a.size) ? 32 : 16;
    // The product is formed in 64 bits because n * 32 can overflow 32 bits. The unsigned wrap
    // makes a negative n work: VW100 with n = -1 ends at bit 784, VW98.
    a.bit = static_cast<uint16_t>(a.bit + static_cast<uint32_t>(int64_t{n} * unit));
  }
  // Access kind comes first, so bits, words and double words of one area sort in separate groups.
  // Suffix and index register do not count, and an address without station sorts after the same
  // one with a station.
  int Compare(const S7PpiAddress& a, const S7PpiAddress& b) override {
    if (int r = LdOrder(a.access, b.access)) return r;
    if (int r = LdOrder(a.area, b.area)) return r;
    if (int r = LdOrder(a.bit, b.bit)) return r;
    return LdOrder(a.station, b.station);
  }

 protected:
  std::vector<std::unique_ptr<CLdSettingsPage>> SettingsPages() override {
    // Panel and PLC take 0 to 126 and the highest address 1 to 126; the final true also caps the
    // first two at the highest address entered.
    return LdPageList(simatic::MakeAddressPage(
        {7, "P&anel PPI Address:", "&PLC PPI Address:", "&Highest PPI Address:", 0, 126, 1, true}, *this));
  }

 private:
  // Wipes what Parse has filled in so far, so that a refused text cannot pass for a partly valid
  // address.
  static bool Clear(S7PpiAddress& a) {
    a = S7PpiAddress{};
    return false;
  }
};

}  // namespace

const LdLibraryInfo& LdGetLibraryInfo() {
  static const LdLibraryInfo info = {"Siemens", "SIMATIC", kProtocols, 1, kStrings, std::size(kStrings)};
  return info;
}

// Failed allocation gives the caller a null pointer instead of an exception.
CLdDriver* LdCreateDriver() { return new (std::nothrow) CS7PpiDriver; }
