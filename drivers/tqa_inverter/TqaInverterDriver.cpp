// The TORQVAN TQ-A and TQ-E inverter protocol class: six devices (SP, P, A
// and R words, S and B bits) with decimal numbers, a station prefix that may
// name an index register, range tables for the two models; one setting, the
// default station.

#include <iterator>
#include <new>

#include "drivers/skeleton/LdNumberPage.h"
#include "drivers/skeleton/LdRecordDriver.h"
#include "drivers/skeleton/LdScan.h"
#include "platform/CRuntime.h"

namespace {

constexpr LdPlcModelRecord kModels[] = {{"TQ-A", "TQ-A"}, {"TQ-E", "TQ-E"}};

constexpr LdProtocolRecord kProtocols[] = {
    {"TQ-A", "TQ-A", kModels, 2, "TQ-A", "tq_a", {0x08, 0x01, 0x00, 0x02}, {1, 1, 1, 1}},
};

constexpr LdStringEntry kStrings[] = {
    {4, "About"}, {5, "Version"}, {7, "Settings"}, {10001, "Driver Configuration"}};

constexpr LdSettingDef kSettings[] = {{LdSettingKind::Int16, 0, nullptr}};
constexpr LdConfigKey kConfig[] = {{"DefaultStation", 0}};
constexpr LdTransactionKey kTransaction[] = {{"DefaultStation", 0, 0, nullptr, nullptr}};

constexpr LdDriverSpec kSpec = {
    "TQ-A", "TQ-A", LdFunctions({1, 3}), 10, 16, {2, 19200, 8, 2, 'E'},
    kSettings, std::size(kSettings), kConfig, std::size(kConfig),
    kTransaction, std::size(kTransaction)};

// The parser limit is wider than the model's range for some devices: SP200 can be read, but
// CheckRange allows 108 to 127.
struct Device {
  const char* text;
  bool word;
  int64_t parserLimit;  // numbers above fail the read
};

// Device code = position, in matching order: "SP" before "P" and "S".
constexpr Device kDevices[] = {
    {"SP", true, 65535}, {"P", true, 65535}, {"S", false, 65535},
    {"A", true, 65535},  {"R", true, 63},    {"B", false, 63},
};

// Both models have the same ranges, one per device code.
constexpr LdRange kRanges[] = {{1, 108, 127}, {2, 0, 991}, {3, 0, 7}, {4, 0, 7}, {5, 0, 63}, {6, 0, 63}};
constexpr const char* kRangeModels[] = {"TQ-A", "TQ-E"};

// Lies outside the stations Parse accepts (0 to 31 and 99), so it cannot be mistaken for one.
constexpr uint8_t kNoStation = 255;

// A default record has device 0, which IsEmpty takes as the empty reference.
struct InverterAddress {
  uint8_t word = 0;  // 0 for S, B and no device
  uint8_t suffix = 0;
  uint8_t indexRegister = 0;
  uint8_t station = 0;  // kNoStation none; 0 with a station register
  uint8_t stationRegister = 0;
  uint16_t number = 0;
  uint8_t device = 0;  // 1 to 6; 0 none
};

class CInverterDriver : public CLdRecordDriver<InverterAddress> {
 public:
  CInverterDriver() : CLdRecordDriver(kSpec) {}

  // Reads prefix, device, number and tail in that order, cutting the prefix off first. "I2:P120"
  // gives station register 2, station 0, device 2 and number 120. Text without a known device
  // still succeeds, with device 0; the model's ranges are left to CheckRange.
  bool Parse(char* text, InverterAddress& out) override {
    out = InverterAddress{};
    std::string copy;
    const ld::WorkText kind = ld::ReadWorkText(text, copy, true);
    // Empty text is a success that leaves the cleared record; any other kind that is not an
    // address fails.
    if (kind != ld::WorkText::Address) return kind == ld::WorkText::Empty;
    std::string_view rest(copy);
    out.station = kNoStation;
    if (const ld::StationPrefix prefix = ld::TakeStationPrefix(rest); prefix.present) {
      if (!prefix.text.empty() && prefix.text.front() == 'I') {
        // "In:" names an index register as the station.
        if (prefix.text.size() < 2 || prefix.text[1] < '1' || prefix.text[1] > '8') return false;
        out.station = 0;
        out.stationRegister = static_cast<uint8_t>(prefix.text[1] - '0');
      } else {
        const int32_t station = prefix.value;
        // The station must be 0 to 31, with digits actually present before the colon, or 99.
        if (!((station >= 0 && station <= 31 && !prefix.text.empty()) || station == 99)) return false;
        out.station = static_cast<uint8_t>(station);
      }
    }
    size_t after = 0;
    for (size_t i = 0; i < std::size(kDevices); ++i) {
      const std::string_view device = kDevices[i].text;
      // The first match wins. If "S" were tried before "SP", "SP110" would look for its number at
      // "P110" and fail.
      if (rest.substr(0, device.size()) != device) continue;
      // Codes start at 1 so that 0 can mean no device; Format and the range table count the same
      // way.
      out.device = static_cast<uint8_t>(i + 1);
      after = device.size();
      break;
    }
    if (out.device) {
      const Device& d = kDevices[out.device - 1];
      size_t digits = 0;
      const int64_t number = ld::LeadingNumber(rest.substr(after), 10, &digits);
      // The limit is tested on the 64-bit value, before the cast to uint16_t could wrap it. R63
      // passes, R64 and a bare "R" fail.
      if (digits == 0 || number > d.parserLimit) return false;
      out.number = static_cast<uint16_t>(number);
      out.word = d.word ? 1 : 0;
    }
    // The tail still begins with the digits of the number; without a device it is the whole rest.
    const std::string_view tail = rest.substr(after);
    out.suffix = static_cast<uint8_t>(ld::FindSuffix(tail));
    out.indexRegister = ld::IndexRegisterAfterFirstI(tail);
    // P has two gaps. P399, P900 to P915 and P990 pass here, while P400 and P916 fail; CheckRange
    // then ends the device at 991.
    if (out.device == 2 && ((out.number >= 400 && out.number <= 899) || (out.number >= 916 && out.number <= 989)))
      return false;
    return true;
  }

  // The reverse of Parse: station 3, device 2, number 120, index register 2 and suffix 1 give
  // "3:P120I2+". A station register takes precedence over the station, which is 0 beside it.
  // Without a valid device the result is false and out keeps its old text.
  bool Format(const InverterAddress& a, std::string& out) override {
    if (a.device < 1 || a.device > std::size(kDevices)) return false;
    std::string text;
    if (a.stationRegister >= 1 && a.stationRegister <= 8) {
      text = 'I';
      text += static_cast<char>('0' + a.stationRegister);
      text += ':';
    } else if (a.station != kNoStation) {
      text = crt::Ultoa(a.station) + ":";
    }
    text += kDevices[a.device - 1].text;
    text += crt::Ultoa(a.number);
    if (a.indexRegister || a.suffix) {
      if (a.indexRegister >= 1 && a.indexRegister <= 8) {
        text += 'I';
        text += static_cast<char>('0' + a.indexRegister);
      }
      text += LdSuffixText(a.suffix);
    }
    out = text;
    return true;
  }

  // Needs the text as well as the record, because empty text is valid although its device 0 has no
  // range. Otherwise the selected model, compared without case, the station and the device's range
  // must all fit.
  int16_t CheckRange(const char* text, const InverterAddress& a) override {
    if (*text == '\0') return 1;
    const bool stationOk = a.station <= 31 || a.station == 99 || a.station == kNoStation;
    for (const char* model : kRangeModels) {
      if (!crt::EqualsNoCase(model, SelectedModelName())) continue;
      for (const LdRange& r : kRanges)
        if (stationOk && r.device == a.device && r.lowest <= a.number && a.number <= r.highest) return 1;
      // Model names are distinct, so once the selected one has been tried without success the
      // check fails.
      break;
    }
    return ld::Fail(ld::kErrValidation, "Invalid address or station");
  }

  bool IsEmpty(const InverterAddress& a) const override { return a.device == 0; }
  // The device has to be tested too: word is 0 for S and B but also for an empty record.
  bool IsBit(const InverterAddress& a) const override { return a.device != 0 && !a.word; }
  bool IsWord(const InverterAddress& a) const override { return a.word != 0; }
  // The station register is not compared.
  int Compare(const InverterAddress& a, const InverterAddress& b) override {
    // Device decides first, then number, then station. Index register and suffix take no part, so
    // addresses that differ just in those compare as equal.
    if (int r = LdOrder(a.device, b.device)) return r;
    if (int r = LdOrder(a.number, b.number)) return r;
    return LdOrder(a.station, b.station);
  }

  std::vector<std::unique_ptr<CLdSettingsPage>> SettingsPages() override {
    return LdPageList(LdSettingNumberPage({7, "&Default Station:", false, 0, 0, 0, 31}, *this, 0));
  }
};

}  // namespace

const LdLibraryInfo& LdGetLibraryInfo() {
  // A function-local static, so the returned reference stays valid after the call.
  static const LdLibraryInfo info = {"KESTRAVOLT", "TORQVAN", kProtocols, 1, kStrings, std::size(kStrings)};
  return info;
}

CLdDriver* LdCreateDriver() { return new (std::nothrow) CInverterDriver; }
