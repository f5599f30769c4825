// The COMLI protocol class (ABB SattCon controllers): octal I/O bits, plain
// or with "M", octal analog inputs "AI" and decimal registers "R", with an
// optional station 1 to 32; one text setting, the node identity.

#include <cstdio>
#include <iterator>
#include <new>

#include "drivers/skeleton/LdFormPage.h"
#include "drivers/skeleton/LdRecordDriver.h"
#include "drivers/skeleton/LdScan.h"
#include "platform/CRuntime.h"

namespace {

constexpr LdPlcModelRecord kModels[] = {{"COMLI", "SattCon series"}};

constexpr LdProtocolRecord kProtocols[] = {
    {"COMLI", "COMLI", kModels, 1, "COMLI", "COMLI", {0x01, 0x07, 0x00, 0x01}, {1, 1, 1, 1}},
};

constexpr LdStringEntry kStrings[] = {
    {1, "PLC Port"}, {4, "About"}, {5, "Version"}, {10001, "Driver configuration"}};

constexpr LdSettingDef kSettings[] = {{LdSettingKind::Text, 0, "1"}};
constexpr LdConfigKey kConfig[] = {{"Station", 0}};
constexpr LdTransactionKey kTransaction[] = {{"Station", 0, 0, "1", nullptr}};

constexpr LdDriverSpec kSpec = {
    "COMLI", "COMLI", LdFunctions({1, 3, 4}), 10, 10, {1, 9600, 8, 1, 'N'},
    kSettings, std::size(kSettings), kConfig, std::size(kConfig),
    kTransaction, std::size(kTransaction), 1011};

enum Code : uint8_t { kBits = 1, kRegister = 2, kAnalogInput = 4 };

struct ComliAddress {
  uint8_t suffix = 0;
  uint8_t indexRegister = 0;
  uint8_t code = 0;  // 0: the empty reference
  uint16_t number = 0;
  uint16_t station = 0;  // 0 none, 1 to 32
  uint16_t kind = 0;     // 1 octal, 2 decimal
  uint8_t plain = 0;     // 1: given by digits only
  uint8_t word = 0;      // 1: "R" and "AI"
};

// An octal number at the start of text, no digit 8 or 9 anywhere in text.
bool ReadOctal(std::string_view text, uint16_t& value) {
  if (text.find_first_of("89") != std::string_view::npos) return false;
  size_t digits = 0;
  const int64_t v = ld::LeadingNumber(text, 8, &digits);
  // A number beyond 16 bits would name another, smaller address.
  if (digits == 0 || v > 0xFFFF) return false;
  value = static_cast<uint16_t>(v);
  return true;
}

class CComliDriver : public CLdRecordDriver<ComliAddress> {
 public:
  CComliDriver() : CLdRecordDriver(kSpec) {}

  bool Parse(char* text, ComliAddress& out) override {
    out = ComliAddress{};
    std::string copy;
    const ld::WorkText kind = ld::ReadWorkText(text, copy);
    if (kind != ld::WorkText::Address) return kind == ld::WorkText::Empty;
    std::string_view rest(copy);
    if (const ld::StationPrefix station = ld::TakeStationPrefix(rest); station.present) {
      const int value = station.value & 0xFF;
      if (station.text.empty() || value < 1 || value > 32) return false;
      out.station = static_cast<uint16_t>(value);
    }
    if (rest.empty()) return false;
    size_t numberAt = 0;
    if (ld::IsDecimalDigit(rest.front())) {
      out.code = kBits;
      out.kind = 1;
      out.plain = 1;
      if (!ReadOctal(rest, out.number)) return false;
    } else if (rest.front() == 'M' || rest.substr(0, 2) == "AI") {
      numberAt = rest.front() == 'M' ? 1 : 2;
      out.code = numberAt == 1 ? kBits : kAnalogInput;
      out.kind = 1;
      out.word = numberAt == 2;
      if (!ReadOctal(rest.substr(numberAt), out.number) || out.number % 4 != 0) return false;
    } else if (rest.front() == 'R') {
      numberAt = 1;
      int64_t n = 0;
      if (!ld::ScanSigned(rest.substr(1), n) || n < 0 || n >= 3072) return false;
      out.code = kRegister;
      out.kind = 2;
      out.word = 1;
      out.number = static_cast<uint16_t>(n);
    } else {
      return false;
    }
    const std::string_view fromNumber = rest.substr(numberAt);
    out.suffix = static_cast<uint8_t>(ld::FindSuffix(fromNumber));
    // The first "I" after a digit: a letter I of a suffix is none.
    for (size_t i = 1; i < fromNumber.size(); ++i) {
      if (fromNumber[i] == 'I' && ld::IsDecimalDigit(fromNumber[i - 1])) {
        out.indexRegister = ld::IndexRegisterAt(fromNumber, i);
        break;
      }
    }
    return true;
  }

  bool Format(const ComliAddress& a, std::string& out) override {
    char buf[32];
    switch (a.code) {
      // An "M" reference keeps its "M": without it the word would read back
      // as a plain bit reference.
      case kBits: std::snprintf(buf, sizeof buf, a.plain ? "%04o" : "M%04o", a.number); break;
      case kAnalogInput: std::snprintf(buf, sizeof buf, "AI%04o", a.number); break;
      case kRegister: std::snprintf(buf, sizeof buf, "R%04d", a.number); break;
      default: return false;
    }
    std::string text;
    if (a.station) text = crt::Ultoa(a.station) + ":";
    text += buf;
    if (a.indexRegister >= 1 && a.indexRegister <= 8) {
      text += 'I';
      text += static_cast<char>('0' + a.indexRegister);
    }
    out = text + LdSuffixText(a.suffix);
    return true;
  }

  bool IsEmpty(const ComliAddress& a) const override { return a.code == 0; }
  bool IsBit(const ComliAddress& a) const override { return a.plain != 0; }
  int Compare(const ComliAddress& a, const ComliAddress& b) override {
    if (int r = LdOrder(a.station, b.station)) return r;
    if (int r = LdOrder(a.code, b.code)) return r;
    return LdOrder(a.number, b.number);
  }

  // Plain bit references are octal numbers, the others decimal.
  int16_t AddressBase(char* address) override {
    ComliAddress a;
    if (!Valid(address, a)) return 0;
    return a.plain ? 8 : 10;
  }

  int16_t GetBitmaps(void*, void*, void*) override { return 1; }

  std::vector<std::unique_ptr<CLdSettingsPage>> SettingsPages() override {
    auto page = std::make_unique<CLdFormPage>(1);
    page->Group("Station selection").Text(191, "&Nod Id:", {6, true}, *this, 0);
    return LdPageList(std::move(page));
  }
};

}  // namespace

const LdLibraryInfo& LdGetLibraryInfo() {
  static const LdLibraryInfo info = {"ABB", nullptr, kProtocols, 1, kStrings, std::size(kStrings)};
  return info;
}

CLdDriver* LdCreateDriver() { return new (std::nothrow) CComliDriver; }
