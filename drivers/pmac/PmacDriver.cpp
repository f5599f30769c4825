// The PMAC protocol class (PMAC and UMAC motion controllers): motor values,
// the I, P, M and Q variables and words of X and Y memory, each with an
// optional station "@n" or station index register "@In".

#include <cstdio>
#include <iterator>
#include <new>

#include "drivers/skeleton/LdFormPage.h"
#include "drivers/skeleton/LdRecordDriver.h"
#include "drivers/skeleton/LdScan.h"
#include "platform/CRuntime.h"

namespace {

// Reads, writes, checks and orders PMAC references, each a kind from kKinds with a number and an
// optional station. Parse takes the station first, then the kind prefix, then the number and its
// tail; Format writes the parts back in that order. Parse accepts numbers outside a kind's range,
// and CheckRange refuses them later against the same table row. The three settings are shared by
// the configuration keys, the transaction keys and the settings page, all through the Setting
// positions.
constexpr LdPlcModelRecord kModels[] = {{"PMAC", "PMAC"}, {"UMAC", "UMAC"}};
constexpr LdProtocolRecord kProtocols[] = {
    {"PMAC", "PMAC", kModels, 2, "PMAC", "PMAC", {0x01, 0x10, 0x00, 0x02}, {1, 1, 1, 1}},
};
constexpr LdStringEntry kStrings[] = {
    {4, "About"}, {5, "Version"}, {7, "Settings"}, {10001, "Driver Configuration"}};

// The values are positions in kSettings, so both lists must keep the same order. kConfig and
// kTransaction refer to the settings by these names.
enum Setting { kDefaultStation, kStationUsed, kTimeBetweenPolls };
constexpr LdSettingDef kSettings[] = {
    {LdSettingKind::Int16, 0, nullptr}, {LdSettingKind::Int32, 0, nullptr}, {LdSettingKind::Int16, 0, nullptr}};
constexpr LdConfigKey kConfig[] = {
    {"DefaultStation", kDefaultStation}, {"StationUsed", kStationUsed}, {"TimeBetweenPolls", kTimeBetweenPolls}};
constexpr LdTransactionKey kTransaction[] = {{"DefaultStation", kDefaultStation, 0, nullptr, nullptr},
                                             {"StationUsed", kStationUsed, 0, nullptr, nullptr},
                                             {"TimeBetweenPolls", kTimeBetweenPolls, 0, nullptr, nullptr}};
constexpr LdDriverSpec kSpec = {
    "PMAC", "PMAC", LdFunctions({1, 2, 3}), 10, 20, {2, 9600, 8, 1, 'N'},
    kSettings, std::size(kSettings), kConfig, std::size(kConfig),
    kTransaction, std::size(kTransaction)};

// One way of writing a reference. Both limits are inclusive and apply to the number as read, so
// X:$FFFFFF and X:16777215 reach the same limit.
struct PmacKind {
  const char* prefix;
  bool hex;  // "%lx" (written with lower-case digits)
  uint32_t lowest, highest;
};

// In matching order; the kind code is the position (1-based). "POS" comes
// before "P", "X:$" before "X:".
constexpr PmacKind kKinds[] = {
    {"POS", false, 1, 32},       {"VEL", false, 1, 32},        {"FERR", false, 1, 32},
    {"I", false, 0, 8191},       {"P", false, 0, 8191},        {"M", false, 0, 8191},
    {"Q", false, 0, 8191},       {"X:$", true, 0, 0xFFFFFF},   {"X:", false, 0, 16777215},
    {"Y:$", true, 0, 0xFFFFFF},  {"Y:", false, 0, 16777215},
};
constexpr uint8_t kKindCount = std::size(kKinds);
// Needed because 0 is a real station: "@0P5" and "P5" are different references.
constexpr uint8_t kNoStation = 255;

struct PmacAddress {
  uint32_t spare = 0;
  uint8_t suffix = 0;
  uint8_t indexRegister = 0;
  // Parse stores kNoStation here when the text has no "@", and 0 when an index register supplies
  // the station.
  uint8_t station = 0;
  uint8_t stationIndexRegister = 0;
  uint8_t kind = 0;  // 1 to 11; 0 the empty reference
  uint32_t number = 0;
};

// scanf "%lu" or "%lx" (with its "0x" prefix): blanks, a sign (negating
// modulo 2^32), digits. A number beyond 32 bits is refused: it would name
// another reference.
bool ReadNumber(std::string_view text, bool hex, uint32_t& value) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  // The prefix is skipped only when a hexadecimal digit follows it. Otherwise the 0 itself is the
  // number and reading stops at the X.
  if (hex && text.substr(i, 2) == "0X" && i + 2 < text.size() && ld::IsHexDigitUpper(text[i + 2])) i += 2;
  size_t digits = 0;
  const int64_t v = ld::LeadingNumber(text.substr(i), hex ? 16 : 10, &digits);
  if (digits == 0 || v > 0xFFFFFFFFll) return false;
  // I-1 becomes 4294967295, which is above the highest number of its kind, so CheckRange refuses
  // it.
  value = negative ? 0u - static_cast<uint32_t>(v) : static_cast<uint32_t>(v);
  return true;
}

class CPmacDriver : public CLdRecordDriver<PmacAddress> {
 public:
  CPmacDriver() : CLdRecordDriver(kSpec) {}

  // Fills out step by step, so after a false return it may hold a station or kind without a valid
  // number. Use it only when the result is true.
  bool Parse(char* text, PmacAddress& out) override {
    out = PmacAddress{};
    std::string work;
    const ld::WorkText kind = ld::ReadWorkText(text, work, true);
    // An empty text is a success and leaves kind 0, which IsEmpty recognises; a text that is
    // neither empty nor an address is refused.
    if (kind != ld::WorkText::Address) return kind == ld::WorkText::Empty;
    std::string_view rest(work);
    out.station = kNoStation;
    if (const size_t at = rest.find('@'); at != std::string_view::npos) {
      rest.remove_prefix(at + 1);
      if (rest.empty()) return false;
      if (rest.front() == 'I') {
        if (rest.size() < 2 || rest[1] < '1' || rest[1] > '8') return false;
        out.stationIndexRegister = static_cast<uint8_t>(rest[1] - '0');
        // A station within 0 to 15 lets the reference pass the station test of CheckRange; the
        // register itself is kept in its own field.
        out.station = 0;
        rest.remove_prefix(2);
      } else {
        // The station is exactly one character. In "@12P5" the station is 1, and the remaining
        // "2P5" matches no prefix and is refused.
        const int station = rest.front() - '0';
        if (station < 0 || station > 15) return false;
        out.station = static_cast<uint8_t>(station);
        rest.remove_prefix(1);
      }
    }
    // The first match ends the loop, which is why the table order matters: POS5 becomes kind 1 and
    // never reaches P.
    for (uint8_t code = 1; code <= kKindCount && !out.kind; ++code)
      if (rest.starts_with(kKinds[code - 1].prefix)) out.kind = code;
    if (!out.kind) return false;
    const PmacKind& k = kKinds[out.kind - 1];
    rest.remove_prefix(std::char_traits<char>::length(k.prefix));
    if (!ReadNumber(rest, k.hex, out.number)) return false;
    out.suffix = static_cast<uint8_t>(ld::FindSuffix(rest));
    out.indexRegister = ld::IndexRegisterAfterFirstI(rest);
    return true;
  }

  // A station comes back in the form the reader takes: "@I" and the digit of
  // a station index register, "@" and one character (the station's code
  // above '0', so 10 to 15 are ':' to '?') of a station.
  bool Format(const PmacAddress& a, std::string& out) override {
    if (a.kind < 1 || a.kind > kKindCount) return false;
    out.clear();
    // Must be tested before the station, since a reference with a station index register also
    // holds station 0 and would be written as "@0". With kNoStation neither branch applies and no
    // prefix is written.
    if (a.stationIndexRegister >= 1 && a.stationIndexRegister <= 8) {
      out = "@I";
      out += static_cast<char>('0' + a.stationIndexRegister);
    } else if (a.station <= 15) {
      out = "@";
      out += static_cast<char>('0' + a.station);
    }
    const PmacKind& k = kKinds[a.kind - 1];
    char number[24];
    // Number 255 of the kind X:$ is written as "X:$ff", and of the kind X: as "X:255".
    std::snprintf(number, sizeof number, k.hex ? "%lx" : "%lu", static_cast<unsigned long>(a.number));
    out += k.prefix;
    out += number;
    out += LdTailText(a.indexRegister, a.suffix);
    return true;
  }

  bool IsEmpty(const PmacAddress& a) const override { return a.kind == 0; }
  // Every reference is a word, and both questions answer 1 for it.
  bool IsBit(const PmacAddress&) const override { return true; }
  bool IsWord(const PmacAddress&) const override { return true; }
  int32_t SplitDatatype(const PmacAddress& a) override { return LdDatatypeOfSuffix(a.suffix); }

  int16_t CheckRange(const char* text, const PmacAddress& a) override {
    if (*text == '\0') return 1;
    const std::string& model = SelectedModelName();
    const bool known = crt::EqualsNoCase(model, "PMAC") || crt::EqualsNoCase(model, "UMAC");
    const bool stationOk = a.station <= 15 || a.station == kNoStation;
    // POS1 to POS32 pass, while POS0 and POS33 fail. Under a model name other than PMAC or UMAC,
    // in any letter case, every non-empty text fails.
    if (known && stationOk && a.kind >= 1 && a.kind <= kKindCount && a.number >= kKinds[a.kind - 1].lowest &&
        a.number <= kKinds[a.kind - 1].highest)
      return 1;
    return ld::Fail(ld::kErrValidation, "Invalid address or station");
  }
  bool Difference(const PmacAddress& a, const PmacAddress& b, int32_t& difference) override {
    // Unsigned subtraction wraps and the cast restores the sign: 5 minus 7 gives -2. Kind and
    // station are not looked at here.
    difference = static_cast<int32_t>(a.number - b.number);
    return true;
  }
  void Step(PmacAddress& a, int32_t n) override {
    // Only the low 16 bits of the step count, taken as signed: a step of 65535 moves number 100 to
    // 99.
    a.number += static_cast<uint32_t>(static_cast<int32_t>(static_cast<int16_t>(n)));
  }
  // Kinds sort in table order, not by their letters. The station comes last, so the same variable
  // at several stations stays together, with the one without a station (255) at the end.
  int Compare(const PmacAddress& a, const PmacAddress& b) override {
    if (int r = LdOrder(a.kind, b.kind)) return r;
    if (int r = LdOrder(a.number, b.number)) return r;
    return LdOrder(a.station, b.station);
  }

 protected:
  // The callbacks hold this driver, so the page must not outlive it. The station field is enabled
  // by the state of the check box on the page, not by the stored setting, and its range 0 to 15 is
  // the one Parse accepts.
  std::vector<std::unique_ptr<CLdSettingsPage>> SettingsPages() override {
    auto page = std::make_unique<CLdFormPage>(7);
    page->CheckBox(
            1012, "&Use station number", [this] { return Setting(kStationUsed); },
            [this](int32_t v) { SetSetting(kStationUsed, v); })
        .Number(1004, "&Default Station:", {0, 15, true}, *this, kDefaultStation)
        .UpDown(1005, 0, 15)
        .Number(1006, "&Time between polls (ms):", {0, 9999, true}, *this, kTimeBetweenPolls)
        .Enabled(1004, [](const CLdFormPage& p) { return p.IsChecked(1012); });
    return LdPageList(std::move(page));
  }
};

}  // namespace

const LdLibraryInfo& LdGetLibraryInfo() {
  // Built at the first call and kept until the program ends, so the returned reference stays
  // valid.
  static const LdLibraryInfo info = {"DELTA TAU", nullptr, kProtocols, 1, kStrings, std::size(kStrings)};
  return info;
}

// Answers null instead of throwing when there is no memory for the driver.
CLdDriver* LdCreateDriver() { return new (std::nothrow) CPmacDriver; }
