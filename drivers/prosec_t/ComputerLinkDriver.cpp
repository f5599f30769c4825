// The Toshiba T-series computer link protocol class: word devices with
// decimal numbers, bit devices with hexadecimal ones (register digits and a
// bit digit), timer and counter contacts "T." and "C.", and an optional
// station 1 to 31.

#include <cstdio>
#include <iterator>
#include <new>

#include "drivers/skeleton/LdNumberPage.h"
#include "drivers/skeleton/LdRecordDriver.h"
#include "drivers/skeleton/LdScan.h"
#include "platform/CRuntime.h"

namespace {

// Reads Toshiba T-series addresses such as "5:XW10" into a small record and writes them back in
// one normal spelling. Parse takes off the station, finds the device by its prefix in kDevices and
// reads the number in that device's base; Format goes the other way through DeviceOf. CheckRange,
// Compare and AddressBase work on the record that Parse fills, so a new device or field has to be
// known to both directions. The two functions at the end hand out the library data and a new
// driver.
constexpr LdPlcModelRecord kModels[] = {{"T-series", "T-series"}};
constexpr LdProtocolRecord kProtocols[] = {
    {"Computer link", "Computer link", kModels, 1, "T-series", "T", {0x01, 0x0A, 0x00, 0x01}, {1, 1, 1, 1}},
};
constexpr LdStringEntry kStrings[] = {
    {4, "About"}, {5, "Version"}, {7, "Settings"}, {10001, "Driver Configuration"}};

constexpr LdSettingDef kSettings[] = {{LdSettingKind::Int16, 1, nullptr}};
constexpr LdConfigKey kConfig[] = {{"DefaultStation", 0}};
constexpr LdTransactionKey kTransaction[] = {{"DefaultStation", 0, 1, nullptr, nullptr}};
constexpr LdDriverSpec kSpec = {
    "Computer link", "T-series", LdFunctions({1, 3, 4}), 10, 16, {2, 9600, 8, 1, 'O'},
    kSettings, std::size(kSettings), kConfig, std::size(kConfig),
    kTransaction, std::size(kTransaction)};

// Marks an address without a station. It lies outside 1 to 31, so it can't collide with a station
// that Parse accepts, and Format leaves the prefix out when it finds it.
constexpr uint8_t kNoStation = 255;

// One spelling of a device. The address keeps the code and not the spelling, so "IW5" is stored
// with code 2 and written back as "XW5".
struct TSeriesDevice {
  const char* prefix;
  uint8_t code;
  bool bit;
  bool hex;  // numbered in hexadecimal: register digits and a bit digit
};

// In matching order. "IW"/"OW" and "I"/"O" are other names of "XW"/"YW"
// and "X"/"Y": the writer uses the first prefix of a code.
constexpr TSeriesDevice kDevices[] = {
    {"XW", 2, false, false}, {"IW", 2, false, false}, {"YW", 4, false, false}, {"OW", 4, false, false},
    {"SW", 6, false, false}, {"LW", 8, false, false}, {"RW", 10, false, false}, {"W", 12, false, false},
    {"D", 13, false, false}, {"F", 14, false, false}, {"T.", 15, true, false},  {"T", 16, false, false},
    {"C.", 17, true, false}, {"C", 18, false, false}, {"X", 1, true, true},     {"I", 1, true, true},
    {"Y", 3, true, true},    {"O", 3, true, true},    {"S", 5, true, true},     {"L", 7, true, true},
    {"R", 9, true, true},    {"Z", 11, true, true},
};

// Gives null for code 0 and for codes without a row; Format and CheckRange both turn that into a
// failure.
const TSeriesDevice* DeviceOf(uint8_t code) {
  for (const TSeriesDevice& d : kDevices)
    if (d.code == code) return &d;
  return nullptr;
}

// The one model: every device over the whole 16-bit range.
constexpr const char* kRangeModel = "T-Series";

// wordForm is 1 for decimal numbering and 0 for hexadecimal, which is not the opposite of bit: the
// contact "T.5" has both set to 1.
struct TSeriesAddress {
  uint8_t wordForm = 0;
  uint8_t suffix = 0;
  uint8_t indexRegister = 0;
  uint8_t station = 0;
  uint8_t device = 0;  // 1 to 18; 0 the empty address
  uint8_t bit = 0;
  uint16_t number = 0;
};

class CComputerLinkDriver : public CLdRecordDriver<TSeriesAddress> {
 public:
  CComputerLinkDriver() : CLdRecordDriver(kSpec) {}

  bool Parse(char* text, TSeriesAddress& out) override {
    out = TSeriesAddress{};
    std::string work;
    const ld::WorkText kind = ld::ReadWorkText(text, work, true);
    // Empty text succeeds and leaves device at 0, which IsEmpty looks for; other text that is no
    // address fails.
    if (kind != ld::WorkText::Address) return kind == ld::WorkText::Empty;
    std::string_view rest(work);
    out.station = kNoStation;
    if (const ld::StationPrefix station = ld::TakeStationPrefix(rest); station.present) {
      if (station.text.empty() || station.number < 1 || station.number > 31) return false;
      out.station = static_cast<uint8_t>(station.number);
    }
    const TSeriesDevice* device = nullptr;
    for (const TSeriesDevice& d : kDevices) {
      // The first match wins, so a longer prefix must stand before its own beginning. With "X"
      // ahead of "XW", the text "XW5" would leave "W5" and fail the digit check below.
      if (rest.starts_with(d.prefix)) {
        device = &d;
        break;
      }
    }
    if (!device) return false;
    rest.remove_prefix(std::char_traits<char>::length(device->prefix));
    if (rest.empty() || !(device->hex ? ld::IsHexDigitUpper(rest.front()) : ld::IsDecimalDigit(rest.front())))
      return false;
    // A hexadecimal device keeps its register and bit digit in one number: "X1F" gives 0x1F = 31,
    // register 1 and bit F.
    const int64_t number = ld::LeadingNumber(rest, device->hex ? 16 : 10);
    // A number beyond 16 bits would name another address.
    if (number > 0xFFFF) return false;
    out.number = static_cast<uint16_t>(number);
    out.device = device->code;
    out.bit = device->bit ? 1 : 0;
    out.wordForm = device->hex ? 0 : 1;
    // "ALARM" (18) is no suffix of this driver.
    out.suffix = static_cast<uint8_t>(ld::FindSuffix(rest, 17));
    out.indexRegister = ld::IndexRegisterAfterFirstI(rest);
    return true;
  }

  bool Format(const TSeriesAddress& a, std::string& out) override {
    const TSeriesDevice* device = DeviceOf(a.device);
    if (!device) return false;
    out.clear();
    if (a.station != kNoStation) out = crt::Ultoa(a.station) + ":";
    char number[16];
    // Uses the same base as Parse: 31 is written as "1F" for X but as "31" for D.
    std::snprintf(number, sizeof number, device->hex ? "%X" : "%u", static_cast<unsigned>(a.number));
    out += device->prefix;
    out += number;
    out += LdTailText(a.indexRegister, a.suffix);
    return true;
  }

  bool IsEmpty(const TSeriesAddress& a) const override { return a.device == 0; }
  bool IsBit(const TSeriesAddress& a) const override { return a.bit != 0; }
  int16_t CheckRange(const char* text, const TSeriesAddress& a) override {
    if (*text == '\0') return 1;
    const bool stationOk = (a.station >= 1 && a.station <= 31) || a.station == kNoStation;
    // The constant has a capital S where the model record has "T-series", so the comparison must
    // ignore case. The number needs no test because the whole range of its uint16_t is allowed.
    if (crt::EqualsNoCase(SelectedModelName(), kRangeModel) && stationOk && DeviceOf(a.device)) return 1;
    return ld::Fail(ld::kErrValidation, "Invalid address or station");
  }
  // Suffix and index register take no part, so addresses that differ just in these compare as
  // equal.
  int Compare(const TSeriesAddress& a, const TSeriesAddress& b) override {
    if (int r = LdOrder(a.device, b.device)) return r;
    if (int r = LdOrder(a.number, b.number)) return r;
    return LdOrder(a.station, b.station);
  }

  // Hexadecimal bit devices are numbered in base 16.
  int16_t AddressBase(char* address) override {
    TSeriesAddress a;
    return Parse(address, a) && a.device && a.wordForm == 0 ? 16 : 10;
  }

 protected:
  std::vector<std::unique_ptr<CLdSettingsPage>> SettingsPages() override {
    // The limits 1 and 31 repeat the station range of Parse and CheckRange and must change
    // together with it.
    return LdPageList(LdSettingNumberPage({7, "&Default Station:", false, 0, 0, 1, 31}, *this, 0));
  }
  const LdDatatypeRow* DatatypeRow(int32_t flag) const override { return LdFindOlderDatatype(flag); }
};

}  // namespace

const LdLibraryInfo& LdGetLibraryInfo() {
  static const LdLibraryInfo info = {"TOSHIBA", "PROSEC", kProtocols, 1, kStrings, std::size(kStrings)};
  return info;
}

// Gives null when the memory can't be had. No pointer is kept here, so the object belongs to the
// caller.
CLdDriver* LdCreateDriver() { return new (std::nothrow) CComputerLinkDriver; }
