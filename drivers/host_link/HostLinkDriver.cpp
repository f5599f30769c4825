// The OMRON Host Link protocol class: area addresses such as DM100, IR5.3,
// HR10.15 and TC7 (a bare number is an IR address), with an optional
// station 0 to 31. Addresses are checked for their syntax only.

#include <iterator>
#include <new>

#include "drivers/skeleton/LdFormPage.h"
#include "drivers/skeleton/LdRecordDriver.h"
#include "drivers/skeleton/LdScan.h"
#include "platform/CRuntime.h"

namespace {

constexpr LdPlcModelRecord kModels[] = {{"OMRON", "Generic OMRON"}};
constexpr LdProtocolRecord kProtocols[] = {
    {"OMRON Host Link", "Host Link", kModels, 1, "OMRON Host Link", "OMRON", {0x01, 0x05, 0x00, 0x01}, {1, 1, 1, 1}},
};
constexpr LdStringEntry kStrings[] = {
    {1, "Settings"}, {4, "About"}, {5, "Version"}, {10001, "Driver configuration"}};

constexpr LdSettingDef kSettings[] = {{LdSettingKind::Int16, 0, nullptr}};
constexpr LdConfigKey kConfig[] = {{"DefaultStation", 0}};
constexpr LdTransactionKey kTransaction[] = {{"Station", 0, 0, nullptr, nullptr}};
constexpr LdDriverSpec kSpec = {
    "OMRON Host Link", "OMRON", LdFunctions({1, 2, 3, 4}), 10, 10, {1, 9600, 7, 2, 'E'},
    kSettings, std::size(kSettings), kConfig, std::size(kConfig),
    kTransaction, std::size(kTransaction), 1011, /*tallVersionPage*/ true};

struct HostLinkArea {
  const char* mnemonic;
  char letter;  // of the area's read command; orders the areas
  bool dotted;  // word.bit accepted
  bool bitOnly;
};

constexpr HostLinkArea kAreas[] = {
    {"AR", 'J', true, false}, {"IR", 'R', true, false},  {"DM", 'D', false, false}, {"HR", 'H', true, false},
    {"LR", 'L', true, false}, {"RC", 'C', false, false}, {"TC", 'G', false, true},
};
constexpr size_t kIr = 1;

const HostLinkArea* AreaOf(char letter) {
  for (const HostLinkArea& a : kAreas)
    if (letter && a.letter == letter) return &a;
  return nullptr;
}

struct HostLinkAddress {
  uint8_t suffix = 0;
  uint8_t indexRegister = 0;
  uint8_t station = 0;
  uint8_t hasStation = 0;  // the text had a station prefix
  char area = 0;
  uint16_t word = 0;
  uint8_t bit = 0;
  uint8_t bitNumber = 0;
};

// A signed decimal number ("%hd") that must be a word number: a number
// beyond 16 bits, or negative, would address another word.
bool ReadWord(std::string_view& rest, uint16_t& word) {
  int64_t v = 0;
  size_t used = 0;
  if (!ld::ScanSigned(rest, v, &used) || v < 0 || v > 0xFFFF) return false;
  word = static_cast<uint16_t>(v);
  rest.remove_prefix(used);
  return true;
}

class CHostLinkDriver : public CLdRecordDriver<HostLinkAddress> {
 public:
  CHostLinkDriver() : CLdRecordDriver(kSpec) {}

  bool Parse(char* text, HostLinkAddress& out) override {
    out = HostLinkAddress{};
    std::string work;
    const ld::WorkText kind = ld::ReadWorkText(text, work, true);
    if (kind != ld::WorkText::Address) return kind == ld::WorkText::Empty;
    std::string_view rest(work);
    if (const ld::StationPrefix station = ld::TakeStationPrefix(rest); station.present) {
      if (station.text.empty() || station.number < 0 || station.number > 31) return false;
      out.station = static_cast<uint8_t>(station.number);
      out.hasStation = 1;
    }
    const HostLinkArea* area = nullptr;
    if (!rest.empty() && ld::IsDecimalDigit(rest.front())) {
      area = &kAreas[kIr];
    } else {
      for (const HostLinkArea& a : kAreas) {
        if (rest.starts_with(a.mnemonic)) {
          area = &a;
          rest.remove_prefix(2);
          break;
        }
      }
    }
    if (!area || rest.empty()) return false;
    const std::string_view numberPart = rest;
    if (work.find('.') != std::string::npos) {
      int64_t bit = 0;
      if (!area->dotted || !ReadWord(rest, out.word) || rest.empty() || rest.front() != '.') return false;
      rest.remove_prefix(1);
      if (!ld::ScanSigned(rest, bit) || bit < 0 || bit >= 16) return false;
      out.bit = 1;
      out.bitNumber = static_cast<uint8_t>(bit);
    } else {
      if (!ReadWord(rest, out.word)) return false;
      out.bit = area->bitOnly ? 1 : 0;
    }
    out.area = area->letter;
    out.suffix = static_cast<uint8_t>(ld::FindSuffix(numberPart));
    out.indexRegister = ld::IndexRegisterAfterFirstI(std::string_view(work).substr(1));
    return true;
  }

  // A station given in the text is written back, so that an address never
  // moves to another station.
  bool Format(const HostLinkAddress& a, std::string& out) override {
    const HostLinkArea* area = AreaOf(a.area);
    if (!area) return false;
    out = a.hasStation ? crt::Ultoa(a.station) + ":" : std::string();
    out += area->mnemonic;
    out += crt::Ultoa(a.word);
    if (a.bit && !area->bitOnly) out += "." + crt::Ultoa(a.bitNumber);
    out += LdTailText(a.indexRegister, a.suffix);
    return true;
  }

  bool IsEmpty(const HostLinkAddress& a) const override { return a.area == 0; }
  bool IsBit(const HostLinkAddress& a) const override { return a.bit != 0; }
  bool Difference(const HostLinkAddress& a, const HostLinkAddress& b, int32_t& difference) override {
    difference = int32_t{a.word} - int32_t{b.word};
    if (a.bit) difference = difference * 16 + a.bitNumber - b.bitNumber;
    return true;
  }
  // n counts bits on a bit address (16 to a word), words otherwise. A step
  // backwards below bit 0 borrows from the word before.
  void Step(HostLinkAddress& a, int32_t count) override {
    const int n = static_cast<int16_t>(count);
    if (!a.bit) {
      a.word = static_cast<uint16_t>(a.word + n);
      return;
    }
    int word = a.word + n / 16;
    int bit = a.bitNumber + n % 16;
    if (bit >= 16) {
      ++word;
      bit -= 16;
    } else if (bit < 0) {
      --word;
      bit += 16;
    }
    a.word = static_cast<uint16_t>(word);
    a.bitNumber = static_cast<uint8_t>(bit);
  }
  int Compare(const HostLinkAddress& a, const HostLinkAddress& b) override {
    if (int r = LdOrder(a.station, b.station)) return r;
    if (int r = LdOrder(a.area, b.area)) return r;
    if (int r = LdOrder(a.word, b.word)) return r;
    if (int r = LdOrder(a.bit, b.bit)) return r;
    return LdOrder(a.bitNumber, b.bitNumber);
  }
  // BCD Float has no suffix this driver writes.
  int SuffixOfDatatype(int32_t datatype) override {
    return LdNormalizeDatatype(datatype) == kLdBcdFloat ? -1 : LdSuffixOfDatatype(datatype);
  }

  // Timer/counter present values are BCD.
  int16_t GetDefaultDatatype(char* address, int32_t* datatype) override {
    HostLinkAddress a;
    if (!Parse(address, a) || a.area != 'C') return 0;
    *datatype = kLdBcd16;
    return 1;
  }

 protected:
  std::vector<std::unique_ptr<CLdSettingsPage>> SettingsPages() override {
    auto page = std::make_unique<CLdFormPage>(1);
    page->Group("Station selection").Number(191, "&Default station:", {0, 63, true}, *this, 0);
    return LdPageList(std::move(page));
  }
};

}  // namespace

const LdLibraryInfo& LdGetLibraryInfo() {
  static const LdLibraryInfo info = {"OMRON", nullptr, kProtocols, 1, kStrings, std::size(kStrings)};
  return info;
}

CLdDriver* LdCreateDriver() { return new (std::nothrow) CHostLinkDriver; }
