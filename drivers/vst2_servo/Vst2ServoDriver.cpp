// The PALSERVO VS-T2 servo amplifier protocol class: one device character
// and a decimal number 0 to 600, with an optional station prefix "n:";
// default datatypes by device and number; one setting, the default station.

#include <cstdio>
#include <iterator>
#include <new>

#include "drivers/skeleton/LdFormPage.h"
#include "drivers/skeleton/LdRecordDriver.h"
#include "drivers/skeleton/LdScan.h"
#include "drivers/vst2_servo/LdByteDatatypes.h"
#include "platform/CRuntime.h"

namespace {

constexpr LdPlcModelRecord kModels[] = {{"VS-T2-C-S100", "VS-T2-C-S100"}};

constexpr LdProtocolRecord kProtocols[] = {
    {"VS-T2-C-S100", "VS-T2-C-S100", kModels, 1, "VS-T2-C-S100", "VST2", {0x00, 0x01, 0x00, 0x01}, {1, 1, 1, 1}},
};

constexpr LdStringEntry kStrings[] = {
    {1, "Settings"}, {4, "About"}, {5, "Version"}, {10001, "Driver configuration"}};

constexpr LdSettingDef kSettings[] = {{LdSettingKind::Int16, 0, nullptr}};
constexpr LdConfigKey kConfig[] = {{"DefaultStation", 0}};
constexpr LdTransactionKey kTransaction[] = {{"DefaultStation", 0, 0, nullptr, nullptr}};

constexpr LdDriverSpec kSpec = {
    "VS-T2-C-S100", "VS-T2-C-S100", LdFunctions({1, 2, 3}), 10, 10, {1, 9600, 8, 1, 'E'},
    kSettings, std::size(kSettings), kConfig, std::size(kConfig),
    kTransaction, std::size(kTransaction), 1011};

// One parsed address, as Parse fills it and Format, Compare and GetDefaultDatatype read it. The
// defaults form the empty address; device 0 is what marks it.
struct ServoAddress {
  uint32_t spare = 0;
  uint8_t suffix = 0;
  uint8_t indexRegister = 0;
  uint8_t station = 0;  // 255 none; 0 in the empty address
  char device = 0;      // 0 only in the empty address
  uint16_t number = 0;
};

constexpr uint8_t kNoStation = 255;
// The station prefix is collected in a scratch area of 20 characters.
constexpr size_t kStationLimit = 19;

class CServoDriver : public CLdRecordDriver<ServoAddress> {
 public:
  CServoDriver() : CLdRecordDriver(kSpec) {}

  // Upper-cases the caller's buffer in place, then takes the text apart from left to right:
  // blanks, station prefix, device character, number, suffix and index register. The text "2:p31"
  // gives station 2, device P and number 31; "p31" gives the same with station 255.
  bool Parse(char* text, ServoAddress& out) override {
    ld::UpperInPlace(text);
    out = ServoAddress{};
    std::string_view t(text);
    // Empty text is a valid address with device 0, while text of blanks alone runs on and fails at
    // the missing device character.
    if (t.empty() || t == "\n") return true;
    while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
    out.station = kNoStation;
    if (const ld::StationPrefix prefix = ld::TakeStationPrefix(t); prefix.present) {
      if (prefix.text.size() > kStationLimit) return false;
      out.station = static_cast<uint8_t>(prefix.value & 0xFF);
    }
    if (t.empty()) return false;
    out.device = t.front();
    const std::string_view after = t.substr(1);
    int64_t number = 0;
    // Both limits are checked on the wide value, so the narrowing below loses nothing: 600 is
    // taken, 601 and -1 are refused.
    if (!ld::ScanSigned(after, number) || number < 0 || number > 600) return false;
    out.number = static_cast<uint16_t>(number);
    out.suffix = static_cast<uint8_t>(ld::FindSuffix(after));
    if (out.suffix == 5 || out.suffix == 6) return false;
    // The index register is looked for after the device character: a device
    // "I" is no index register.
    out.indexRegister = ld::IndexRegisterAfterFirstI(after);
    return true;
  }

  bool Format(const ServoAddress& a, std::string& out) override {
    // The empty address has no text form; out is left untouched.
    if (!a.device) return false;
    char buf[32];
    // The number is padded to four digits and a station to two: P31 becomes "P0031" without a
    // station and "02:P0031" with station 2.
    if (a.station == kNoStation)
      std::snprintf(buf, sizeof buf, "%c%04d", a.device, a.number);
    else
      std::snprintf(buf, sizeof buf, "%02d:%c%04d", a.station, a.device, a.number);
    out = buf;
    // Values outside 1 to 8 add no text, so 0 can stand for no index register.
    if (a.indexRegister >= 1 && a.indexRegister <= 8) {
      out += 'I';
      out += static_cast<char>('0' + a.indexRegister);
    }
    out += LdSuffixText(a.suffix);
    return true;
  }

  bool IsEmpty(const ServoAddress& a) const override { return !a.device; }
  bool IsBit(const ServoAddress& a) const override { return a.device == 'M'; }
  // Orders by station, then device, then number. Suffix and index register do not count, so
  // addresses that differ in these alone compare as equal.
  int Compare(const ServoAddress& a, const ServoAddress& b) override {
    if (int r = LdOrder(a.station, b.station)) return r;
    if (int r = LdOrder(static_cast<unsigned char>(a.device), static_cast<unsigned char>(b.device))) return r;
    return LdOrder(a.number, b.number);
  }

  // Answers 0 and leaves *datatype alone when the text does not parse or the device is neither S
  // nor P, which includes the empty address. Parse works on the caller's buffer, so address comes
  // back in upper case.
  int16_t GetDefaultDatatype(char* address, int32_t* datatype) override {
    ServoAddress a;
    if (!Parse(address, a)) return 0;
    if (a.device == 'S') {
      *datatype = kLdFloatNoExp;
      return 1;
    }
    if (a.device != 'P') return 0;
    const unsigned n = a.number;
    // The number alone decides for device P: P8 gives kLdHex16, P31 kLdSigned16, P50 kLdSigned32
    // and P100, in no listed range, kLdUnsigned16.
    if (n <= 3 || n == 8 || (n >= 16 && n <= 23)) *datatype = kLdHex16;
    else if (n == 31 || n == 32 || n == 42) *datatype = kLdSigned16;
    else if (n >= 46 && n <= 53) *datatype = kLdSigned32;
    else *datatype = kLdUnsigned16;
    return 1;
  }

  std::vector<std::unique_ptr<CLdSettingsPage>> SettingsPages() override {
    auto page = std::make_unique<CLdFormPage>(1);
    page->Group("Station selection").Number(191, "&Default station:", {0, 63, true}, *this, 0);
    return LdPageList(std::move(page));
  }

 protected:
  // Looks flags up in the table that holds the byte datatype, where a shared code of 2 has become
  // 3.
  const LdDatatypeRow* DatatypeRow(int32_t flag) const override { return LdFindByteTableDatatype(flag); }
};

}  // namespace

const LdLibraryInfo& LdGetLibraryInfo() {
  static const LdLibraryInfo info = {"KESTRAVOLT", "PALSERVO", kProtocols, 1, kStrings, std::size(kStrings)};
  return info;
}

// A failed allocation gives null instead of an exception.
CLdDriver* LdCreateDriver() { return new (std::nothrow) CServoDriver; }
