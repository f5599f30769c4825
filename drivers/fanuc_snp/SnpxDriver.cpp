// The GE Fanuc SNPX protocol class: references "%" memory type and number,
// with an optional station "n:"; one text setting, the controller's SNP ID.

#include <iterator>
#include <new>
#include <string_view>

#include "drivers/skeleton/LdFormPage.h"
#include "drivers/skeleton/LdRecordDriver.h"
#include "drivers/skeleton/LdScan.h"
#include "platform/CRuntime.h"

namespace {

constexpr LdPlcModelRecord kModels[] = {{"GE Fanuc", "Generic GE Fanuc"}};

constexpr LdProtocolRecord kProtocols[] = {
    {"GE Fanuc SNPX", "SNPX", kModels, 1, "GE Fanuc SNPX", "SNPX", {0x01, 0x04, 0x00, 0x01}, {1, 1, 1, 1}},
};

constexpr LdStringEntry kStrings[] = {
    {1, "Settings"}, {4, "About"}, {5, "Version"}, {10001, "Driver configuration"}};

constexpr LdSettingDef kSettings[] = {{LdSettingKind::Text, 0, ""}};
// The one setting, row 0, is called "DefaultStation" in the configuration strings but "Station" in
// the transaction string.
constexpr LdConfigKey kConfig[] = {{"DefaultStation", 0}};
constexpr LdTransactionKey kTransaction[] = {{"Station", 0, 0, "", nullptr}};

constexpr LdDriverSpec kSpec = {
    "GE Fanuc SNPX", "GE Fanuc", LdFunctions({1, 3}), 10, 10, {2, 19200, 8, 1, 'O'},
    kSettings, std::size(kSettings), kConfig, std::size(kConfig),
    kTransaction, std::size(kTransaction), 1011};

// Memory type code = position, in matching order: "SA", "SB" and "SC"
// before "S".
constexpr const char* kMemoryTypes[] = {"R", "AI", "AQ", "I", "Q", "T", "M", "SA", "SB", "SC", "S", "G"};
// One flag per entry of kMemoryTypes, in the same order: "R", "AI" and "AQ" are words, the other
// nine are bits. A change to one table needs the same change in the other.
constexpr std::string_view kDiscrete = "000111111111";

struct SnpxAddress {
  uint8_t suffix = 0;
  uint8_t indexRegister = 0;
  uint8_t station = 0;     // 0 to 31; 0 also when none is given
  // Keeps "0:%R1" apart from "%R1", as both have station 0.
  bool hasStation = false;
  uint8_t memoryType = 0;  // 1 to 12; 0 in the empty reference
  int16_t number = 0;
  uint8_t discrete = 0;
};

class CSnpxDriver : public CLdRecordDriver<SnpxAddress> {
 public:
  CSnpxDriver() : CLdRecordDriver(kSpec) {}

  // Takes the text apart from the front: station, optional "%", memory type, number. The suffix
  // and index register are then searched for in what follows the type.
  bool Parse(char* text, SnpxAddress& out) override {
    out = SnpxAddress{};
    std::string copy;
    const ld::WorkText kind = ld::ReadWorkText(text, copy, true);
    // An empty text is a valid result and leaves the default record, whose memoryType is 0.
    if (kind != ld::WorkText::Address) return kind == ld::WorkText::Empty;
    std::string_view rest(copy);
    if (const ld::StationPrefix station = ld::TakeStationPrefix(rest); station.present) {
      if (station.text.empty() || station.value < 0 || station.value > 31) return false;
      out.station = static_cast<uint8_t>(station.value);
      out.hasStation = true;
    }
    // "R5" and "%R5" read alike; Format writes "%R5" for both.
    if (!rest.empty() && rest.front() == '%') rest.remove_prefix(1);
    uint8_t type = 0;
    // Stops at the first match, so "%SA3" gives type 8 ("SA"). If "S" came earlier in the table,
    // it would match first and leave "A3", which is no number.
    for (size_t i = 0; i < std::size(kMemoryTypes) && !type; ++i)
      if (rest.substr(0, std::string_view(kMemoryTypes[i]).size()) == kMemoryTypes[i]) type = static_cast<uint8_t>(i + 1);
    if (!type) return false;
    const std::string_view number = rest.substr(std::string_view(kMemoryTypes[type - 1]).size());
    int64_t value = 0;
    // Numbers start at 1, and the upper limit is what the int16_t field can hold.
    if (!ld::ScanSigned(number, value) || value < 1 || value > 32767) {
      // The station may already be stored at this point, so the record is cleared again.
      out = SnpxAddress{};
      return false;
    }
    out.memoryType = type;
    out.number = static_cast<int16_t>(value);
    out.discrete = kDiscrete[type - 1] == '1';
    // Both searches get only the text behind the memory type, so the "I" of "%AI12" or "%I5" is
    // not mistaken for an index register.
    out.suffix = static_cast<uint8_t>(ld::FindSuffix(number));
    out.indexRegister = ld::IndexRegisterAfterFirstI(number);
    return true;
  }

  bool Format(const SnpxAddress& a, std::string& out) override {
    // Rejects the empty reference and also keeps the table index below in range.
    if (a.memoryType < 1 || a.memoryType > std::size(kMemoryTypes)) return false;
    std::string text;
    // A reference keeps its station, so that rewriting it never moves it
    // to another controller.
    if (a.hasStation) text = crt::Ultoa(a.station) + ":";
    text += '%';
    text += kMemoryTypes[a.memoryType - 1];
    text += crt::Ultoa(static_cast<uint16_t>(a.number));
    // An index register outside 1 to 8 is left out of the text, since only one digit is written.
    if (a.indexRegister >= 1 && a.indexRegister <= 8) {
      text += 'I';
      text += static_cast<char>('0' + a.indexRegister);
    }
    out = text + LdSuffixText(a.suffix);
    return true;
  }

  bool IsEmpty(const SnpxAddress& a) const override { return a.memoryType == 0; }
  bool IsBit(const SnpxAddress& a) const override { return a.discrete != 0; }
  // Orders by station, then memory type code, then number, so the order of kMemoryTypes is also
  // the sort order. hasStation, suffix and index register do not count: "%R1" and "0:%R1" compare
  // as equal.
  int Compare(const SnpxAddress& a, const SnpxAddress& b) override {
    if (int r = LdOrder(a.station, b.station)) return r;
    if (int r = LdOrder(a.memoryType, b.memoryType)) return r;
    return LdOrder(static_cast<uint16_t>(a.number), static_cast<uint16_t>(b.number));
  }
  // BCD Float is read but cannot be built.
  int SuffixOfDatatype(int32_t datatype) override {
    return LdNormalizeDatatype(datatype) == kLdBcdFloat ? -1 : LdSuffixOfDatatype(datatype);
  }

  std::vector<std::unique_ptr<CLdSettingsPage>> SettingsPages() override {
    auto page = std::make_unique<CLdFormPage>(1);
    // The last argument is the settings row, the same row 0 that both key tables use.
    page->Group("Station selection").Text(191, "&SNP ID:", {6, false}, *this, 0);
    return LdPageList(std::move(page));
  }
};

}  // namespace

const LdLibraryInfo& LdGetLibraryInfo() {
  static const LdLibraryInfo info = {"GE Fanuc", nullptr, kProtocols, 1, kStrings, std::size(kStrings)};
  return info;
}

// Gives null instead of throwing when memory runs out, so the caller has to check the result.
CLdDriver* LdCreateDriver() { return new (std::nothrow) CSnpxDriver; }
