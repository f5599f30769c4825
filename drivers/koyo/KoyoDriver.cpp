// The Koyo DL-series protocol classes: K-Sequence and DirectNET. Both read
// the same 19 device prefixes with octal numbers and an optional station 1
// to 90; they differ in their names, their range tables and the datatype
// table they carry.

#include <cstdio>
#include <iterator>
#include <new>

#include "drivers/skeleton/LdNumberPage.h"
#include "drivers/skeleton/LdRecordDriver.h"
#include "drivers/skeleton/LdScan.h"
#include "platform/CRuntime.h"

#ifndef JV_DRIVER_ROW
#error "built once per library with its row (jv_driver_library ROW)"
#endif

namespace {

// Marks an address without a station prefix; it lies outside 1 to 90, so it cannot be mistaken for
// a real station.
constexpr uint8_t kNoStation = 255;

// One row of the prefix table; bit is true for a bit device and false for a word device.
struct KoyoDevice {
  const char* prefix;
  bool bit;
};

// In matching order; the device code is the position (1-based). "CTA" and
// "VCT" come before "CT" and "VC", the one-letter prefixes last.
constexpr KoyoDevice kDevices[] = {
    {"CTA", false}, {"VCT", false}, {"VSP", false}, {"CT", true},  {"GX", true},
    {"GY", true},   {"SP", true},   {"TA", false},  {"VX", false}, {"VY", false},
    {"VC", false},  {"VS", false},  {"VT", false},  {"X", true},   {"Y", true},
    {"C", true},    {"S", true},    {"T", true},    {"V", false},
};
// Also the highest valid device code, as the codes start at 1.
constexpr uint8_t kDeviceCount = std::size(kDevices);

// Octal ranges by device code; "GX" (5) and "GY" (6) have none.
constexpr LdRange kKseqRanges[] = {
    {1, 0, 0177},   {2, 0, 07},     {3, 0, 037},    {4, 0, 0177},   {7, 0, 0777},
    {8, 0, 0377},   {9, 0, 037},    {10, 0, 037},   {11, 0, 077},   {12, 0, 0117},
    {13, 0, 0117},  {14, 0, 0777},  {15, 0, 0777},  {16, 0, 01777}, {17, 0, 01777},
    {18, 0, 0377},  {19, 0, 041237},
};
// The first value is the device code, so moving a row of kDevices means renumbering both range
// tables. The leading 0 makes the limits octal: 041237 is 17055 in decimal.
constexpr LdRange kDnetRanges[] = {
    {1, 0, 0777},   {2, 0, 0777},   {3, 0, 0777},   {4, 0, 0777},   {7, 0, 0777},
    {8, 0, 0777},   {9, 0, 0777},   {10, 0, 0777},  {11, 0, 0777},  {12, 0, 0777},
    {13, 0, 0777},  {14, 0, 0777},  {15, 0, 0777},  {16, 0, 01777}, {17, 0, 01777},
    {18, 0, 0777},  {19, 0, 041237},
};
// The table name has to equal the model name in the driver spec, since CheckRange looks the table
// up by the selected model.
constexpr LdRangeTable kKseqTables[] = {{"Kseq", kKseqRanges, std::size(kKseqRanges)}};
constexpr LdRangeTable kDnetTables[] = {{"Dnet", kDnetRanges, std::size(kDnetRanges)}};

constexpr LdStringEntry kStrings[] = {
    {4, "About"}, {5, "Version"}, {7, "Settings"}, {10001, "Driver Configuration"}};

constexpr LdSettingDef kSettings[] = {{LdSettingKind::Int16, 1, nullptr}};
constexpr LdConfigKey kConfig[] = {{"DefaultStation", 0}};
// When the key is absent the station reads as 1, the same as the default in kSettings.
constexpr LdTransactionKey kTransaction[] = {{"DefaultStation", 0, 1, nullptr, nullptr}};

// Both libraries share the settings and serial defaults; only the protocol and model names vary.
constexpr LdDriverSpec Spec(const char* protocol, const char* model) {
  return {protocol, model, LdFunctions({1, 3, 4}), 10, 16, {1, 9600, 8, 1, 'O'},
          kSettings, std::size(kSettings), kConfig, std::size(kConfig),
          kTransaction, std::size(kTransaction)};
}

// The constants in which the two libraries differ.
struct KoyoConstants {
  LdPlcModelRecord model;
  LdProtocolRecord protocol;
  LdDriverSpec spec;
  // Points to a single table; CheckRange passes a count of 1.
  const LdRangeTable* ranges;
  bool olderDatatypes;  // the datatype names without BCD System
};

constexpr LdPlcModelRecord kKseqModel = {"Kseq", "DL Series"};
constexpr LdPlcModelRecord kDnetModel = {"Dnet", "DL Series"};

constexpr KoyoConstants kKSequence = {
    kKseqModel,
    {"KSEQ", "K-Sequence", &kKseqModel, 1, "K-Sequence", "KSEQ", {0x01, 0x06, 0x00, 0x02}, {1, 1, 1, 1}},
    Spec("KSEQ", "Kseq"), kKseqTables, false};
constexpr KoyoConstants kDirectNet = {
    kDnetModel,
    {"DNET", "DirectNET", &kDnetModel, 1, "DirectNET", "DNET", {0x02, 0x06, 0x00, 0x02}, {1, 1, 1, 1}},
    Spec("DNET", "Dnet"), kDnetTables, true};

// After a successful Parse of a device, exactly one of word and bit is 1. The number is kept as a
// plain value, and its octal form exists only in text.
struct KoyoAddress {
  uint8_t word = 0;
  uint8_t suffix = 0;
  uint8_t indexRegister = 0;
  uint8_t station = 0;
  uint8_t device = 0;  // 1 to 19; 0 the empty address
  uint8_t bit = 0;
  uint16_t number = 0;
};

// Holds the behaviour common to both protocols; the derived classes only choose the constants.
class CKoyoDriver : public CLdRecordDriver<KoyoAddress> {
 public:
  explicit CKoyoDriver(const KoyoConstants& constants) : CLdRecordDriver(constants.spec), c_(constants) {}

  // Reads station, device prefix and octal number in that order: "5:V2000" gives station 5, device
  // 19 and number 1024. Empty text is accepted as the empty address. Use out only when the result
  // is true, because the device code is already set when a bad number is refused.
  bool Parse(char* text, KoyoAddress& out) override {
    out = KoyoAddress{};
    std::string work;
    const ld::WorkText kind = ld::ReadWorkText(text, work, true);
    if (kind != ld::WorkText::Address) return kind == ld::WorkText::Empty;
    std::string_view rest(work);
    out.station = kNoStation;
    if (const ld::StationPrefix station = ld::TakeStationPrefix(rest); station.present) {
      if (station.text.empty() || station.number < 1 || station.number > 90) return false;
      out.station = static_cast<uint8_t>(station.number);
    }
    // The loop stops at the first match, which is why the table order matters: with "C" ahead of
    // "CTA", the text "CTA10" would match "C" and then fail on "TA10".
    for (uint8_t code = 1; code <= kDeviceCount && !out.device; ++code)
      if (rest.starts_with(kDevices[code - 1].prefix)) out.device = code;
    if (!out.device) return false;
    const KoyoDevice& device = kDevices[out.device - 1];
    rest.remove_prefix(std::char_traits<char>::length(device.prefix));
    size_t digits = 0;
    const int64_t number = ld::LeadingNumber(rest, 8, &digits);
    // A first digit 8 or 9 is no octal number; a number beyond 16 bits
    // would name another address.
    if (rest.empty() || !ld::IsDecimalDigit(rest.front()) || digits == 0 || number > 0xFFFF) return false;
    out.number = static_cast<uint16_t>(number);
    out.bit = device.bit ? 1 : 0;
    out.word = device.bit ? 0 : 1;
    // The rest still begins with the digits here; the suffix and the index register are looked for
    // in the same text.
    out.suffix = static_cast<uint8_t>(ld::FindSuffix(rest));
    out.indexRegister = ld::IndexRegisterAfterFirstI(rest);
    return true;
  }

  // Writes the number in octal without a leading zero, so 1024 on device 19 becomes "V2000". The
  // device check comes first: it guards the table index and leaves out untouched on refusal.
  bool Format(const KoyoAddress& a, std::string& out) override {
    if (a.device < 1 || a.device > kDeviceCount) return false;
    out.clear();
    if (a.station != kNoStation) out = crt::Ultoa(a.station) + ":";
    char number[16];
    std::snprintf(number, sizeof number, "%o", static_cast<unsigned>(a.number));
    out += kDevices[a.device - 1].prefix;
    out += number;
    out += LdTailText(a.indexRegister, a.suffix);
    return true;
  }

  bool IsEmpty(const KoyoAddress& a) const override { return a.device == 0; }
  // Tests word rather than bit, so the empty address, where both are 0, counts as a bit too.
  bool IsBit(const KoyoAddress& a) const override { return a.word == 0; }
  // Empty text passes without a look at the address. Otherwise the model needs a range table, the
  // station must be at most 90 or absent, and the number must lie in the device's range; "GX" and
  // "GY" parse but fail here because they have no range.
  int16_t CheckRange(const char* text, const KoyoAddress& a) override {
    if (*text == '\0') return 1;
    const LdRangeTable* table = LdFindRangeTable(c_.ranges, 1, SelectedModelName());
    const bool stationOk = a.station <= 90 || a.station == kNoStation;
    if (table && stationOk && LdInRange(*table, a.device, a.number)) return 1;
    return ld::Fail(ld::kErrValidation, "Invalid address or station");
  }
  // Orders by device code first, that is by position in kDevices and not by the alphabet. The
  // station decides last, with a missing one compared as 255.
  int Compare(const KoyoAddress& a, const KoyoAddress& b) override {
    if (int r = LdOrder(a.device, b.device)) return r;
    if (int r = LdOrder(a.number, b.number)) return r;
    return LdOrder(a.station, b.station);
  }

 protected:
  // The limits 1 to 90 match the stations Parse accepts.
  std::vector<std::unique_ptr<CLdSettingsPage>> SettingsPages() override {
    return LdPageList(LdSettingNumberPage({7, "&Default Station:", true, 1, 90, 1, 90}, *this, 0));
  }
  const LdDatatypeRow* DatatypeRow(int32_t flag) const override {
    return c_.olderDatatypes ? LdFindOlderDatatype(flag) : LdFindDatatype(flag);
  }

 private:
  // A reference, not a copy: the constants must outlive the driver, as the two constexpr objects
  // above do.
  const KoyoConstants& c_;
};

class CKSequenceDriver : public CKoyoDriver {
 public:
  CKSequenceDriver() : CKoyoDriver(kKSequence) {}
};

class CDirectNetDriver : public CKoyoDriver {
 public:
  CDirectNetDriver() : CKoyoDriver(kDirectNet) {}
};

// Row 0 is K-Sequence and any other row DirectNET. LdCreateDriver tests the same condition; the
// two must agree, or the library would describe one protocol and create the driver of the other.
constexpr const KoyoConstants& kThis = JV_DRIVER_ROW == 0 ? kKSequence : kDirectNet;

}  // namespace

const LdLibraryInfo& LdGetLibraryInfo() {
  static const LdLibraryInfo info = {"Koyo", nullptr, &kThis.protocol, 1, kStrings, std::size(kStrings)};
  return info;
}

// Gives a null pointer instead of throwing when memory runs out.
CLdDriver* LdCreateDriver() {
  if constexpr (JV_DRIVER_ROW == 0)
    return new (std::nothrow) CKSequenceDriver;
  else
    return new (std::nothrow) CDirectNetDriver;
}
