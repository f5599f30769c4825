// The Unidrive protocol class (ANSI serial protocol of the drives): drive
// parameters menu.parameter with an optional bit or bit field and drive
// address "n:", and the index-register form "In"; one setting, the default
// drive address.

#include <cstdio>
#include <iterator>
#include <new>

#include "drivers/skeleton/LdFormPage.h"
#include "drivers/skeleton/LdRecordDriver.h"
#include "drivers/skeleton/LdScan.h"
#include "platform/CRuntime.h"

namespace {

constexpr LdPlcModelRecord kModels[] = {{"Unidrive", "Unidrive"}};

constexpr LdProtocolRecord kProtocols[] = {
    {"ANSI", "ANSI", kModels, 1, "Unidrive", "UNIDRIVE", {0x01, 0x09, 0x00, 0x02}, {1, 1, 1, 1}},
};

constexpr LdStringEntry kStrings[] = {
    {1, "Settings"}, {4, "About"}, {5, "Version"}, {10001, "Driver configuration"}};

constexpr LdSettingDef kSettings[] = {{LdSettingKind::Int16, 11, nullptr}};
constexpr LdConfigKey kConfig[] = {{"DefaultStation", 0}};
// Written as "DefaultStation", read back through the "Station" inside it;
// absent, the station reads as 0.
constexpr LdTransactionKey kTransaction[] = {{"DefaultStation", 0, 0, nullptr, "Station"}};

constexpr LdDriverSpec kSpec = {
    "ANSI", "Unidrive", LdFunctions({1, 3}), 10, 20, {2, 4800, 7, 1, 'E'},
    kSettings, std::size(kSettings), kConfig, std::size(kConfig),
    kTransaction, std::size(kTransaction), 1011};

// Outside the accepted drive addresses 11 to 99, and different from the 0 that marks an empty
// reference.
constexpr uint16_t kNoStation = 255;

// Bits are stored plus one so that a cleared record means no bit: bit 0 is stored as 1, bit 15 as
// 16.
struct UnidriveAddress {
  uint8_t suffix = 0;
  uint8_t indexRegister = 0;
  uint8_t registerForm = 0;  // 1: "I" and a register number
  uint16_t station = 0;      // kNoStation none, else 11 to 99; 0 in the empty reference
  uint16_t menu = 0;
  uint16_t parameter = 0;    // the register number in the register form
  uint8_t firstBit = 0;      // bit + 1; 0 none
  uint8_t lastBit = 0;       // last bit of a field + 1; 0 none
};

// Reads "%hd" at pos: blanks, a sign, digits. Advances pos.
bool ReadNumber(std::string_view text, size_t& pos, int64_t& value) {
  // pos moves only on success, by the length that was read, so the next read or Expect starts
  // right behind the number.
  size_t used = 0;
  if (!ld::ScanSigned(text.substr(pos), value, &used)) return false;
  pos += used;
  return true;
}

// Consumes c if it is the next character. The end of the text counts as a mismatch, and pos then
// stays where it was.
bool Expect(std::string_view text, size_t& pos, char c) {
  if (pos >= text.size() || text[pos] != c) return false;
  ++pos;
  return true;
}

class CUnidriveDriver : public CLdRecordDriver<UnidriveAddress> {
 public:
  CUnidriveDriver() : CLdRecordDriver(kSpec) {}

  // Tries the register form first, then [station:]menu.parameter[.bit[-bit]]. "12:01.21.3-5" gives
  // station 12, menu 1, parameter 21, firstBit 4 and lastBit 6. Values are collected in locals and
  // copied to out after the checks, so a failure leaves the cleared record.
  bool Parse(char* text, UnidriveAddress& out) override {
    out = UnidriveAddress{};
    std::string copy;
    const ld::WorkText kind = ld::ReadWorkText(text, copy);
    if (kind != ld::WorkText::Address) return kind == ld::WorkText::Empty;
    std::string_view rest(copy);

    // The register form takes no station prefix: "12:I5" does not begin with I, goes on below and
    // fails for want of a dot.
    if (rest.front() == 'I') {
      int64_t n = 0;
      if (!ld::ScanSigned(rest.substr(1), n) || n < 1 || n > 256) return false;
      out.registerForm = 1;
      // Must not stay 0, the station value of an empty reference.
      out.station = kNoStation;
      out.parameter = static_cast<uint16_t>(n);
      return true;
    }
    uint16_t station = kNoStation;
    if (const ld::StationPrefix prefix = ld::TakeStationPrefix(rest); prefix.present) {
      const int32_t s = prefix.value;
      // Multiples of ten are refused, so "19:" and "21:" pass and "20:" fails. A prefix with
      // nothing behind it fails as well.
      if (prefix.text.empty() || s < 11 || s > 99 || s % 10 == 0 || rest.empty()) return false;
      station = static_cast<uint16_t>(s);
    }
    const size_t dot = rest.find('.');
    if (dot == std::string_view::npos) return false;
    const size_t second = rest.find('.', dot + 1);
    // The hyphen is searched from the second dot on, so one standing earlier does not make a bit
    // field.
    const bool field = second != std::string_view::npos && rest.find('-', second) != std::string_view::npos;
    size_t pos = 0;
    // -1 means not given; the test of first below relies on it.
    int64_t menu = 0, parameter = 0, first = -1, last = -1;
    // Text left behind the last number is no error here, as an index register or suffix may
    // follow; those are looked up further down.
    if (!ReadNumber(rest, pos, menu) || !Expect(rest, pos, '.') || !ReadNumber(rest, pos, parameter)) return false;
    if (second != std::string_view::npos) {
      if (!Expect(rest, pos, '.') || !ReadNumber(rest, pos, first)) return false;
      if (field && (!Expect(rest, pos, '-') || !ReadNumber(rest, pos, last))) return false;
    }
    // Checked in 64 bits, before the casts to narrower types could wrap a value into range.
    if (menu < 0 || menu > 99 || parameter < 0 || parameter > 99) return false;
    if (second != std::string_view::npos && (first < 0 || first > 15)) return false;
    // last needs no lower bound of its own, since first is at least 0 and may not exceed it. A
    // field of one bit, such as "3-3", is allowed.
    if (field && (last > 15 || first > last)) return false;

    out.station = station;
    out.menu = static_cast<uint16_t>(menu);
    out.parameter = static_cast<uint16_t>(parameter);
    if (first >= 0) out.firstBit = static_cast<uint8_t>(first + 1);
    if (field) out.lastBit = static_cast<uint8_t>(last + 1);
    out.suffix = static_cast<uint8_t>(ld::FindSuffix(rest));
    // Skipping one character is possible because rest holds at least a number and a dot by now.
    out.indexRegister = ld::IndexRegisterAfterFirstI(rest.substr(1));
    return true;
  }

  // Writes what Parse reads, with menu and parameter padded to two digits: station 12, menu 1,
  // parameter 5 and firstBit 4 give "12:01.05.3". On failure out is left alone.
  bool Format(const UnidriveAddress& a, std::string& out) override {
    if (IsEmpty(a)) return false;
    char buf[48];
    if (a.registerForm) {
      // Checked again because Step changes the number without testing its limits.
      if (a.parameter < 1 || a.parameter > 256) return false;
      std::snprintf(buf, sizeof buf, "I%d", a.parameter);
      out = buf;
      return true;
    }
    std::string text;
    if (a.station != kNoStation) text = crt::Itoa(a.station) + ":";
    // The field comes first, since a field has firstBit set as well and would otherwise lose its
    // last bit.
    if (a.lastBit)
      std::snprintf(buf, sizeof buf, "%02d.%02d.%d-%d", a.menu, a.parameter, a.firstBit - 1, a.lastBit - 1);
    else if (a.firstBit)
      std::snprintf(buf, sizeof buf, "%02d.%02d.%d", a.menu, a.parameter, a.firstBit - 1);
    else
      std::snprintf(buf, sizeof buf, "%02d.%02d", a.menu, a.parameter);
    text += buf;
    if (a.indexRegister >= 1 && a.indexRegister <= 8) {
      text += 'I';
      text += static_cast<char>('0' + a.indexRegister);
    }
    out = text + LdSuffixText(a.suffix);
    return true;
  }

  // After a successful Parse of an address the station is 255 or 11 to 99, so 0 is left to the
  // cleared record.
  bool IsEmpty(const UnidriveAddress& a) const override { return a.station == 0 && !a.registerForm; }
  // Every parameter is both a bit and a word address.
  bool IsBit(const UnidriveAddress&) const override { return true; }
  bool IsWord(const UnidriveAddress&) const override { return true; }
  int32_t SplitDatatype(const UnidriveAddress& a) override { return LdDatatypeOfSuffix(a.suffix); }
  // No real or BCD Float datatypes.
  int SuffixOfDatatype(int32_t datatype) override {
    // Normalized for the choice, so 17 is accepted like 16. The preset types and BCD System also
    // end in -1.
    switch (LdNormalizeDatatype(datatype)) {
      case kLdBit: case kLdSigned16: case kLdUnsigned16: case kLdSigned32: case kLdUnsigned32:
      case kLdBcd16: case kLdBcd32: case kLdHex16: case kLdHex32:
        return LdSuffixOfDatatype(datatype);
      default:
        return -1;
    }
  }
  // The counterpart of Step: moving b by d gives it the parameter number of a. Parameters 5 and 7
  // give -2.
  bool Difference(const UnidriveAddress& a, const UnidriveAddress& b, int32_t& d) override {
    d = int32_t{a.parameter} - int32_t{b.parameter};
    return true;
  }
  void Step(UnidriveAddress& a, int32_t n) override {
    // The unsigned sum cut to 16 bits also handles a negative n: 5 stepped by -2 gives 3.
    a.parameter = static_cast<uint16_t>(a.parameter + static_cast<uint32_t>(n));
  }
  int Compare(const UnidriveAddress& a, const UnidriveAddress& b) override {
    if (int r = LdOrder(a.station, b.station)) return r;
    if (int r = LdOrder(a.menu, b.menu)) return r;
    if (int r = LdOrder(a.parameter, b.parameter)) return r;
    // Because bits are stored plus one, a whole parameter (0) and its bit 0 (1) remain different
    // addresses.
    return LdOrder(a.firstBit, b.firstBit);
  }

  // Any text that Parse accepts, empty text included, answers 1 with datatype 0. On failure
  // *datatype is not written.
  int16_t GetDefaultDatatype(char* address, int32_t* datatype) override {
    UnidriveAddress a;
    if (!Parse(address, a)) return 0;
    *datatype = 0;
    return 1;
  }

  std::vector<std::unique_ptr<CLdSettingsPage>> SettingsPages() override {
    auto page = std::make_unique<CLdFormPage>(1);
    // The limits match the lowest and highest station that Parse takes.
    page->Group("Station selection").Number(191, "&Default station:", {11, 99, true}, *this, 0);
    return LdPageList(std::move(page));
  }
};

}  // namespace

const LdLibraryInfo& LdGetLibraryInfo() {
  static const LdLibraryInfo info = {"Control Techniques", nullptr, kProtocols, 1, kStrings, std::size(kStrings)};
  return info;
}

CLdDriver* LdCreateDriver() { return new (std::nothrow) CUnidriveDriver; }
