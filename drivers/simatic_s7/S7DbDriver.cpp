// The SIMATIC S7 protocol classes over MPI and Profibus DP: inputs, outputs,
// flags and data blocks (DB10.DBW4, or DBW4 with single DB access of the
// DP library), and over MPI timers and counters.

#include <iterator>
#include <new>

#include "drivers/simatic_s7_200/SimaticShared.h"
#include "drivers/skeleton/LdScan.h"

#ifndef JV_DRIVER_ROW
#error "built once per library with its row (jv_driver_library ROW)"
#endif

namespace {

// Translates SIMATIC S7 addresses between text and a record that keeps the data-block number apart
// from the byte or bit number. CS7DbDriver does the reading, writing, range checks and stepping
// for both libraries, guided by an S7DbLibrary row. Its two subclasses add the settings pages, and
// the Profibus one also the port rules and a choice of notation. That choice comes in through the
// virtual MultiDb, which Parse and Format ask on each data-block address, so both follow the
// current setting. JV_DRIVER_ROW selects the row and the matching subclass at compile time.
constexpr LdPlcModelRecord kModels[] = {{"S7_SIMATIC_ENG", "SIMATIC S7-series (English)"},
                                        {"S7_SIMATIC_GER", "SIMATIC S7-series (German)"}};
constexpr const char* kEnglishModel = "S7_SIMATIC_ENG";

// The kind selects the branch in Parse and Format. Timers and counters are read by the same
// default branch and differ there in nothing but their area code.
enum Kind : uint8_t { kByteArea, kDataBlock, kTimer, kCounter };

// The MPI library has all eight rows, the DP library the first six.
constexpr SimaticArea kAreas[] = {
    {"I", "E", 'X', kByteArea}, {"E", "I", 'X', kByteArea},   {"Q", "A", 'Y', kByteArea},
    {"A", "Q", 'Y', kByteArea}, {"M", "M", 'M', kByteArea},   {"DB", "DB", 'D', kDataBlock},
    {"T", "T", 'T', kTimer},    {"C", "C", 'C', kCounter},
};

// One row serves all the area codes listed in letters. The block limits count just when boundsDb
// is set.
struct DbRange {
  const char* letters;
  bool bit;
  uint32_t lowest, highest;
  bool boundsDb;
  uint16_t dbLowest, dbHighest;
};
// The bit limit 524287 is 65535 * 8 + 7 and lies above what the 16-bit number can hold, so in
// practice Parse bounds the bits, at byte 8191. Words end at 65534, the last byte with another one
// after it.
constexpr DbRange kMpiRanges[] = {
    {"XYM", true, 0, 524287, false, 0, 0}, {"D", true, 0, 65535, false, 0, 0},
    {"XYM", false, 0, 65534, false, 0, 0}, {"D", false, 0, 65534, true, 0, 65535},
    {"TC", false, 0, 255, false, 0, 0},
};
// Without timers and counters, as this library has no such areas. The last row takes data words of
// any block, which the row before it accepts for block 0 alone.
constexpr DbRange kDpRanges[] = {
    {"XYM", true, 0, 524287, false, 0, 0}, {"D", true, 0, 65535, false, 0, 0},
    {"XYM", false, 0, 65534, false, 0, 0}, {"D", false, 0, 65534, true, 0, 0},
    {"D", false, 0, 65534, false, 0, 0},
};

using simatic::kHighestAddress;
using simatic::kPanelAddress;
using simatic::kPlcAddress;
// The key tables below refer to these settings by index, so the order here has to agree with
// kPanelAddress, kPlcAddress and kHighestAddress.
constexpr LdSettingDef kMpiSettings[] = {
    {LdSettingKind::Int16, 3, nullptr}, {LdSettingKind::Int16, 2, nullptr}, {LdSettingKind::Int16, 15, nullptr}};
constexpr LdConfigKey kMpiConfig[] = {{"PnlMPI", kPanelAddress}, {"PLCMPI", kPlcAddress}, {"MAXMPI", kHighestAddress}};
constexpr LdTransactionKey kMpiTransaction[] = {{"PnlMPI", kPanelAddress, 0, nullptr, nullptr},
                                                {"PLCMPI", kPlcAddress, 0, nullptr, nullptr},
                                                {"MAXMPI", kHighestAddress, 0, nullptr, nullptr}};
// The one setting holds the data-block notation: 1 for addresses with a block number, 0 for those
// without.
constexpr LdSettingDef kDpSettings[] = {{LdSettingKind::Int32, 0, nullptr}};
constexpr LdConfigKey kDpConfig[] = {{"MultiDB", 0}};
constexpr LdTransactionKey kDpTransaction[] = {{"MultiDB", 0, 0, nullptr, nullptr}};

constexpr LdStringEntry kMpiStrings[] = {
    {4, "About"}, {5, "Version"}, {7, "S7 MPI"}, {10001, "Driver configuration"}};
constexpr LdStringEntry kDpStrings[] = {
    {3, "Data format"}, {4, "About"}, {5, "Version"}, {10001, "Driver configuration"}};

// What the two libraries differ in.
struct S7DbLibrary {
  LdProtocolRecord protocol;
  LdDriverSpec spec;
  size_t areaCount;
  const DbRange* ranges;
  size_t rangeCount;
  const LdStringEntry* strings;
  size_t stringCount;
};

constexpr S7DbLibrary kMpi = {
    {"SIS7MPI", "S7 MPI (HMI adapter)", kModels, 2, "S7MPI", "S7MPI", {0x04, 0x02, 0x00, 0x01}, {1, 1, 1, 1}},
    {"SIS7MPI", "S7_SIMATIC_GER", LdFunctions({1, 3, 4}), 10, 18, {1, 38400, 8, 1, 'O'}, kMpiSettings,
     std::size(kMpiSettings), kMpiConfig, std::size(kMpiConfig), kMpiTransaction, std::size(kMpiTransaction)},
    std::size(kAreas), kMpiRanges, std::size(kMpiRanges), kMpiStrings, std::size(kMpiStrings)};
// The 6 cuts kAreas off before the timer and counter rows. A new area row placed ahead of them
// means this count must grow too.
constexpr S7DbLibrary kDp = {
    {"SIS7DP", "S7 Profibus DP", kModels, 2, "S7 Profibus DP", "S7DP", {0x02, 0x02, 0x00, 0x01}, {1, 1, 1, 1}},
    {"SIS7DP", "S7_SIMATIC_GER", LdFunctions({1, 3}), 10, 16, {9, 38400, 8, 1, 'O'}, kDpSettings,
     std::size(kDpSettings), kDpConfig, std::size(kDpConfig), kDpTransaction, std::size(kDpTransaction)},
    6, kDpRanges, std::size(kDpRanges), kDpStrings, std::size(kDpStrings)};

// With single DB access the block number stays 0. Bits are packed as in DBX4.3 = 4 * 8 + 3 = 35,
// and the bit flag tells such a number from byte 35.
struct S7DbAddress {
  uint8_t size = 0;
  uint8_t suffix = 0;
  uint8_t indexRegister = 0;
  uint8_t area = 0;     // X, Y, M, D, T or C
  uint16_t number = 0;  // bit: byte * 8 + bit; word: byte; timer, counter: its number
  uint16_t db = 0;
  uint8_t bit = 0;
};

class CS7DbDriver : public CSimaticDriver<S7DbAddress> {
 public:
  explicit CS7DbDriver(const S7DbLibrary& lib) : CSimaticDriver(lib.spec, kEnglishModel), lib_(lib) {}

  // Upper-cases the caller's text in place.
  bool Parse(char* text, S7DbAddress& out) override {
    out = S7DbAddress{};
    ld::UpperInPlace(text);
    std::string_view t(text);
    // Empty text is a valid address; its area stays 0, which IsEmpty reports.
    if (t.empty() || t == "\n") return true;
    while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
    if (t.size() > kLdMaxAddressText) return false;
    // The area count makes "T5" fail here in the Profibus library, while the MPI library finds the
    // timer row.
    const int row = simatic::FindArea(kAreas, lib_.areaCount, t, English());
    if (row < 0) return false;
    const SimaticArea& area = kAreas[row];
    const std::string_view rest = t.substr(std::char_traits<char>::length(simatic::Mnemonic(area, English())));
    simatic::Size size = simatic::Size::Word;
    // Where the search for a suffix begins. In "IW4" the 2 steps over the mnemonic and the size
    // letter; the other forms set their own start below.
    size_t suffixFrom = 2;
    uint32_t db = 0, byte = 0, bit = 0;
    switch (area.kind) {
      case kByteArea:
        if (rest.find('.') != std::string_view::npos) {
          // Byte 8191 is the highest whose bits fit into the 16-bit number: 8191 * 8 + 7 = 65535.
          // The data-block forms below use the same limit.
          if (rest.empty() || !ld::IsDecimalDigit(rest.front()) || !simatic::Scan(rest, "#.#", {&byte, &bit}) ||
              byte > 8191 || bit > 7)
            return false;
          size = simatic::Size::Bit;
        } else if (simatic::Scan(rest, "W#", {&byte}) || simatic::Scan(rest, "D#", {&byte})) {
          size = rest.front() == 'D' ? simatic::Size::Double : simatic::Size::Word;
        } else {
          return false;
        }
        break;
      case kDataBlock:
        if (MultiDb()) {
          // The ? stands for one character of the text, so this pattern does not itself insist on
          // an X. "DB10.DBX4.3" gives block 10, byte 4 and bit 3.
          if (simatic::Scan(t, "DB#.DB?#.#", {&db, &byte, &bit})) {
            if (byte > 8191 || bit > 7) return false;
            size = simatic::Size::Bit;
          } else if (simatic::Scan(t, "DB#.DBW#", {&db, &byte}) || simatic::Scan(t, "DB#.DBD#", {&db, &byte})) {
            // The size letter follows ".DB": in "DB10.DBW4" the dot is at index 4 and the W at 7.
            size = t[t.find(".DB") + 3] == 'D' ? simatic::Size::Double : simatic::Size::Word;
          } else {
            return false;
          }
          suffixFrom = t.find(".DB") + 3;
        } else if (simatic::Scan(t, "DBW#", {&byte}) || simatic::Scan(t, "DBD#", {&byte})) {
          size = t[2] == 'D' ? simatic::Size::Double : simatic::Size::Word;
        } else if (t.starts_with("DBX") && simatic::Scan(t, "DB?#.#", {&byte, &bit})) {
          if (byte > 8191 || bit > 7) return false;
          size = simatic::Size::Bit;
        } else {
          return false;
        }
        break;
      default:
        if (!simatic::Scan(rest, "#", {&byte})) return false;
        // A timer or counter has a one-letter name and no size letter, so the suffix may begin one
        // character earlier.
        suffixFrom = 1;
        break;
    }
    out.area = area.code;
    out.db = static_cast<uint16_t>(db);
    out.bit = size == simatic::Size::Bit ? 1 : 0;
    out.number = static_cast<uint16_t>(out.bit ? byte * 8 + bit : byte);
    // Replaces the start chosen above: for a bit the whole text is searched for a suffix.
    if (out.bit) suffixFrom = 0;
    out.size = simatic::SizeCode(size, t.back() == '+');
    // The length test keeps substr from throwing when the start lies beyond the end. The suffix
    // found is then matched to the size, because Format takes the size letter from the suffix.
    out.suffix = simatic::NormaliseSuffix(
        static_cast<uint8_t>(ld::FindSuffix(suffixFrom < t.size() ? t.substr(suffixFrom) : std::string_view())), size);
    out.indexRegister = simatic::IndexRegister(t);
    return true;
  }

  bool Format(const S7DbAddress& a, std::string& out) override {
    const SimaticArea* area = simatic::AreaOfCode(kAreas, lib_.areaCount, a.area);
    if (!area) return false;
    // Format does not read the size field; a long suffix alone makes it write D instead of W.
    const std::string letter(1, simatic::IsLongSuffix(a.suffix) ? 'D' : 'W');
    // Under single DB access the block number is dropped, so a stored block other than 0 doesn't
    // show in the text.
    const std::string db = MultiDb() ? "DB" + crt::Ultoa(a.db) + "." : std::string();
    // Worked out for every address but used just for bits: 35 gives 35 / 8 = 4 and 35 % 8 = 3,
    // hence "4.3".
    const std::string bit = crt::Ultoa(a.number / 8u) + "." + crt::Ultoa(a.number % 8u);
    switch (area->kind) {
      case kByteArea: out = simatic::Mnemonic(*area, English()) + (a.bit ? bit : letter + crt::Ultoa(a.number)); break;
      case kDataBlock: out = db + (a.bit ? "DBX" + bit : "DB" + letter + crt::Ultoa(a.number)); break;
      case kTimer: out = "T" + crt::Ultoa(a.number); break;
      default: out = "C" + crt::Ultoa(a.number); break;
    }
    out += simatic::Tail(a.indexRegister, a.suffix);
    return true;
  }

  bool IsEmpty(const S7DbAddress& a) const override { return a.area == 0; }
  bool IsBit(const S7DbAddress& a) const override {
    // The area must also exist in this library, so a record with the bit flag but an unknown area
    // is no bit.
    return a.bit && simatic::AreaOfCode(kAreas, lib_.areaCount, a.area);
  }

  int16_t CheckRange(const char* text, const S7DbAddress& a) override {
    if (*text == '\0') return 1;
    const bool model = crt::EqualsNoCase(SelectedModelName(), "S7_SIMATIC_ENG") ||
                       crt::EqualsNoCase(SelectedModelName(), "S7_SIMATIC_GER");
    // A row that doesn't fit is skipped and the next one tried, so an area may have several rows
    // and one match is enough. A foreign model name or area 0 keeps the loop from starting.
    for (size_t i = 0; model && a.area && i < lib_.rangeCount; ++i) {
      const DbRange& r = lib_.ranges[i];
      if (std::string_view(r.letters).find(static_cast<char>(a.area)) == std::string_view::npos) continue;
      if (r.bit != (a.bit != 0) || a.number < r.lowest || a.number > r.highest) continue;
      if (r.boundsDb && (a.db < r.dbLowest || a.db > r.dbHighest)) continue;
      return 1;
    }
    return ld::Fail(ld::kErrValidation, "Invalid address");
  }

  // Words and double words count in words (their numbers are bytes).
  bool Difference(const S7DbAddress& a, const S7DbAddress& b, int32_t& difference) override {
    difference = int32_t{a.number} - int32_t{b.number};
    if (!a.bit) difference /= 2;
    return true;
  }
  void Step(S7DbAddress& a, int32_t n) override {
    // One step takes DBW4 to DBW6 but DBX0.7 to DBX1.0. A negative n works by unsigned
    // wrap-around, and the 64-bit doubling can't overflow. The block number stays as it is.
    a.number = static_cast<uint16_t>(a.number + static_cast<uint32_t>(a.bit ? n : 2 * int64_t{n}));
  }
  // Bits before the others.
  int Compare(const S7DbAddress& a, const S7DbAddress& b) override {
    if (int r = LdOrder(!a.bit, !b.bit)) return r;
    if (int r = LdOrder(a.area, b.area)) return r;
    // The block comes before the number, so the addresses of one block stay together when sorted.
    if (int r = LdOrder(a.db, b.db)) return r;
    return LdOrder(a.number, b.number);
  }

 protected:
  // Data blocks are written with their block number (always over MPI).
  virtual bool MultiDb() const { return true; }

 private:
  // A reference into the constants above, which live as long as the program; a row with a shorter
  // life would leave it dangling.
  const S7DbLibrary& lib_;
};

// Leaves MultiDb as in the base class, so its data blocks need a block number in the text.
class CS7MpiDriver : public CS7DbDriver {
 public:
  CS7MpiDriver() : CS7DbDriver(kMpi) {}

 protected:
  std::vector<std::unique_ptr<CLdSettingsPage>> SettingsPages() override {
    return LdPageList(simatic::MakeAddressPage(
        {7, "P&anel MPI Address:", "&PLC MPI Address:", "&Highest MPI Address:", 1, 32, 1, false}, *this));
  }
};

// Takes the rules for ports and resources from the shared Profibus functions instead of the base
// class.
class CS7ProfibusDriver : public CS7DbDriver {
 public:
  CS7ProfibusDriver() : CS7DbDriver(kDp) {}

  int16_t IsFunctionValidOnPort(int16_t function, int16_t port) override {
    return simatic::DpFunctionValidOnPort(function, port);
  }
  int16_t CanRunWithResources(int16_t count, const int16_t* resources) override {
    return simatic::DpCanRunWithResources(count, resources);
  }
  // Multi DB access survives; any other value becomes single DB access.
  int16_t SetDefaultConfiguration() override {
    // Leaves one of the two values that the radio buttons of the settings page offer, so that page
    // has a choice to show.
    SetSetting(0, Setting(0) == 1 ? 1 : 0);
    return 1;
  }

 protected:
  // Read from the setting on each call and not stored, so a change on the settings page takes
  // effect with the next address parsed or written.
  bool MultiDb() const override { return Setting(0) == 1; }
  // The two radio buttons write 0 or 1 into setting 0, the same values that MultiDb and
  // SetDefaultConfiguration test.
  std::vector<std::unique_ptr<CLdSettingsPage>> SettingsPages() override {
    auto page = std::make_unique<CLdFormPage>(3);
    page->Group("Data format")
        .Radios({{1011, "&Single DB access", 0, nullptr}, {1012, "&Multi DB access", 1, nullptr}}, *this, 0)
        .Group("NOTE!!")
        .Note("Multi DB Access requires JVQ V5.0 or higher if S7 English is selected.")
        .Note("S7 German works with JVQ V4.0 or higher.");
    return LdPageList(std::move(page));
  }
};

constexpr const S7DbLibrary& kThis = JV_DRIVER_ROW == 0 ? kMpi : kDp;

}  // namespace

const LdLibraryInfo& LdGetLibraryInfo() {
  static const LdLibraryInfo info = {"Siemens", "SIMATIC", &kThis.protocol, 1, kThis.strings, kThis.stringCount};
  return info;
}

// Tests the same row as kThis, so the library data and the driver class belong together; a new row
// has to be added in both places. The result is null when the memory can't be had, and the caller
// owns the driver.
CLdDriver* LdCreateDriver() {
  if constexpr (JV_DRIVER_ROW == 0)
    return new (std::nothrow) CS7MpiDriver;
  else
    return new (std::nothrow) CS7ProfibusDriver;
}
