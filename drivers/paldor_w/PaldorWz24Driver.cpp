// paldor_wz24_drv: the W series through the serial computer-link unit WZ24.
// Device texts matched in table order (some of them named but not
// supported), 32-bit numbers, stations 1 to 31 written "05:".

#include <cstdio>
#include <cstring>
#include <iterator>
#include <new>

#include "drivers/paldor_w/PaldorModernDriver.h"

namespace {

// Handles W-series addresses for the serial link unit, with an optional station in front of the
// device. Parse splits off the station, matches the device text against kTexts in order and keeps
// a one-character code; Format and the base, kind and datatype queries go back from that code
// through DeviceIndex or the code lists. The tables are parallel and must stay aligned position by
// position. The record holds no table index, so the code is the only link between a parsed address
// and its row.
constexpr LdPlcModelRecord kModels[] = {{"Paldor_WnH", "W Series"}};
constexpr LdProtocolRecord kProtocols[] = {
    {"Paldor W Z24", "W Z24 Protocol", kModels, 1, "W-SERIES (Z24)", "WZ24", {0x06, 0x01, 0x00, 0x01}, {1, 1, 1, 1}},
};

constexpr LdDriverSpec kSpec = {
    "Paldor W Z24", "Paldor_WnH", LdFunctions({1, 2, 3, 4, 6}), 10, 10, {2, 19200, 8, 1, 'N'},
    paldor::kModernSettings, std::size(paldor::kModernSettings), paldor::kStationConfig, 1,
    paldor::kStationTransaction, 1, paldor::kVersionList};

constexpr paldor::Connection kConnection = {0, true, 63};

// The device texts in matching order (a two-letter text before the
// one-letter text it begins with), their codes, bases and whether the
// terminal supports them.
constexpr const char* kTexts[] = {"X",  "Y",  "M",  "L",  "V",  "B",  "W", "T", "ST", "C",  "FX", "FY", "FD",
                                  "SM", "SD", "SB", "SW", "DX", "DY", "R", "ZR", "S", "Z", "D",  "F"};
// Position i here and in kBases and kSupported describes kTexts[i], so a device must be inserted
// in all four at the same place. Codes often differ from the device letters: T is 'A', ST is 'G',
// C is 'J', and 'T' is SD.
constexpr char kCodes[] = "XYMLVBWAGJOPQSTUZ]^R`[_DF";
constexpr char kBases[] = "1100011000000001111000000";
// A row marked 0 still takes part in the matching, so DX10 stops at DX and is refused instead of
// going on to D.
constexpr char kSupported[] = "1111111111000111100111111";
// Lists codes, not device texts, and the length check below does not cover it. A new bit device
// has to be added here as well.
constexpr char kBitCodes[] = "XYMLVBAGJOPSU[]^F";
constexpr size_t kDeviceCount = std::size(kTexts);
static_assert(sizeof kCodes - 1 == kDeviceCount && sizeof kBases - 1 == kDeviceCount &&
              sizeof kSupported - 1 == kDeviceCount);

constexpr int kStationMax = 31;

struct PaldorModernSerialAddress {
  uint8_t suffix = 0;
  uint8_t indexRegister = 0;
  char code = 0;  // 0: the empty address
  int32_t number = 0;
  uint8_t station = 0;  // 0: none
};

int DeviceIndex(char code) {
  // The test for 0 is needed because strchr also finds the terminating null: the empty address
  // would otherwise get index 25, past the last row.
  const char* at = code ? std::strchr(kCodes, code) : nullptr;
  return at ? static_cast<int>(at - kCodes) : -1;
}

int BaseOf(char code) {
  const int i = DeviceIndex(code);
  return i < 0 ? 0 : kBases[i] == '1' ? 16 : 10;
}

// These are the codes of T, ST and C, which have both a contact and a value.
constexpr bool IsValueDevice(char code) { return code == 'A' || code == 'G' || code == 'J'; }

class CPaldorModernSerialUnitDriver final : public paldor::CModernDriver<PaldorModernSerialAddress> {
 public:
  CPaldorModernSerialUnitDriver() : CModernDriver(kSpec, kConnection) {}

  bool Parse(char* text, PaldorModernSerialAddress& out) override {
    out = PaldorModernSerialAddress{};
    std::string_view t;
    if (paldor::UpperEmptyAddress(text, t)) return true;
    const paldor::StationPart part = paldor::ReadStationPart(t);
    if (!part.readable) return false;
    // A station beyond the unit's stations is refused (its low 8 bits would
    // silently name another).
    if (part.present && (part.station < 0 || part.station > kStationMax)) return false;
    PaldorModernSerialAddress a;
    // Station 0 is stored like no station at all, so Format writes no prefix for it.
    a.station = static_cast<uint8_t>(part.station);
    const size_t afterStation = part.afterStation;
    const std::string_view rest = t.substr(part.device);
    size_t device = 0;
    while (device < kDeviceCount && rest.substr(0, std::strlen(kTexts[device])) != kTexts[device]) ++device;
    if (device == kDeviceCount || kSupported[device] != '1') return false;
    const std::string_view number = rest.substr(std::strlen(kTexts[device]));
    if (number.empty()) return false;
    a.code = kCodes[device];
    bool scanned = false;
    if (!paldor::ReadModernNumber(number, BaseOf(a.code), a.number, scanned)) return false;
    // Both tail searches count from the end of the station, so the prefix is not searched. Two
    // characters further on lies beyond the longest device text; a shorter text keeps suffix 0.
    if (afterStation + 2 < t.size()) a.suffix = static_cast<uint8_t>(ld::FindSuffix(t.substr(afterStation + 2)));
    a.indexRegister = ld::IndexRegisterAfterFirstI(t.substr(afterStation + 1));
    out = a;
    return true;
  }

  bool Format(const PaldorModernSerialAddress& a, std::string& out) override {
    const int i = DeviceIndex(a.code);
    if (i < 0) return false;
    char buf[48];
    std::string text;
    if (a.station) {
      std::snprintf(buf, sizeof buf, "%02d:", a.station);
      text = buf;
    }
    // Hexadecimal digits come out in lower case: station 5, code 'W' and number 31 give "05:W1f".
    // The cast to uint32_t keeps -1 at eight digits where long is wider.
    if (kBases[i] == '1')
      std::snprintf(buf, sizeof buf, "%s%lx", kTexts[i], static_cast<unsigned long>(static_cast<uint32_t>(a.number)));
    else
      std::snprintf(buf, sizeof buf, "%s%ld", kTexts[i], static_cast<long>(a.number));
    text += buf;
    text += LdTailText(a.indexRegister, a.suffix);
    out = text;
    return true;
  }

  bool IsEmpty(const PaldorModernSerialAddress& a) const override { return a.code == 0; }
  bool IsBit(const PaldorModernSerialAddress& a) const override {
    // Without the test for 0, strchr would match the terminating null and report the empty address
    // as a bit.
    return a.code && std::strchr(kBitCodes, a.code);
  }
  bool IsWord(const PaldorModernSerialAddress& a) const override { return !IsBit(a) || IsValueDevice(a.code); }

  // Two addresses that both read are ordered; one that does not read makes
  // the call answer 0 (CLdRecordDriver::CmpIO).
  int Compare(const PaldorModernSerialAddress& a, const PaldorModernSerialAddress& b) override {
    // The station decides first, so the addresses of one station stay together. Numbers compare as
    // unsigned here, which puts FFFFFFFF last rather than before 0.
    if (int r = LdOrder(a.station, b.station)) return r;
    if (int r = LdOrder(static_cast<uint8_t>(a.code), static_cast<uint8_t>(b.code))) return r;
    return LdOrder(static_cast<uint32_t>(a.number), static_cast<uint32_t>(b.number));
  }

  int32_t SplitDatatype(const PaldorModernSerialAddress& a) override {
    // X10 gives Bit alone, D10 its suffix's datatype alone, and T10 both.
    return (IsBit(a) ? kLdBit : 0) | (IsWord(a) ? LdDatatypeOfSuffix(a.suffix) : 0);
  }

  int16_t AddressBase(char* text) override {
    PaldorModernSerialAddress a;
    if (!Parse(text, a)) return 0;
    // The empty address parses with code 0, for which BaseOf answers 0.
    return static_cast<int16_t>(BaseOf(a.code));
  }
};

}  // namespace

const LdLibraryInfo& LdGetLibraryInfo() {
  static const LdLibraryInfo info = paldor::LibraryInfo(kProtocols);
  return info;
}

CLdDriver* LdCreateDriver() { return new (std::nothrow) CPaldorModernSerialUnitDriver; }
