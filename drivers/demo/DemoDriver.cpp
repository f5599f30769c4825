// The demo protocol class: a terminal run without a controller, against the
// terminal's simulated bits M0 to M100 and words D0 to D100, with the 25
// values of its five simulated channels.

#include <array>
#include <cstdio>
#include <iterator>
#include <new>

#include "drivers/skeleton/LdRecordDriver.h"
#include "drivers/skeleton/LdScan.h"
#include "platform/CRuntime.h"

namespace {

constexpr LdPlcModelRecord kModels[] = {{"DEMO", "DEMO"}};
constexpr LdProtocolRecord kProtocols[] = {
    {"DEMO", "DEMO", kModels, 1, "DEMO", "DEMO", {0x01, 0x00, 0x00, 0x01}, {1, 1, 1, 1}},
};
constexpr LdStringEntry kStrings[] = {{4, "About"}, {5, "Version"}, {10001, "Driver configuration"}};

constexpr int kChannels = 5;
constexpr int kHighest = 100;

// The fields of a channel record and their values when the driver object is
// created; then the channels' "_d" values.
struct ChannelField {
  const char* name;
  int32_t initial;
};
constexpr ChannelField kRecordFields[] = {{"_F", 1000}, {"_Mi", 0}, {"_Ma", 100}, {"_Ty", 0}};
constexpr ChannelField kDelay = {"_d", 1000};
constexpr int kRecordFieldCount = std::size(kRecordFields);
constexpr int kValueCount = kChannels * kRecordFieldCount + kChannels;

constexpr const char* FieldName(int i) {
  return i < kChannels * kRecordFieldCount ? kRecordFields[i % kRecordFieldCount].name : kDelay.name;
}
constexpr int ChannelOf(int i) {
  return i < kChannels * kRecordFieldCount ? i / kRecordFieldCount : i - kChannels * kRecordFieldCount;
}

// The keys in the order of the configuration strings and the transaction
// string: the four record fields of channel 0 to 4, then the five "_d".
constexpr auto MakeKeys() {
  std::array<std::array<char, 8>, kValueCount> keys{};
  for (int i = 0; i < kValueCount; ++i) {
    const char* name = FieldName(i);
    keys[i][0] = static_cast<char>('0' + ChannelOf(i));
    for (int k = 0; name[k]; ++k) keys[i][k + 1] = name[k];
  }
  return keys;
}
constexpr auto kKeys = MakeKeys();

constexpr int32_t InitialValue(int i) {
  return i < kChannels * kRecordFieldCount ? kRecordFields[i % kRecordFieldCount].initial : kDelay.initial;
}

constexpr auto MakeSettings() {
  std::array<LdSettingDef, kValueCount> s{};
  for (int i = 0; i < kValueCount; ++i) s[i] = {LdSettingKind::Int32, InitialValue(i), nullptr};
  return s;
}
constexpr auto kSettings = MakeSettings();
constexpr auto MakeConfig() {
  std::array<LdConfigKey, kValueCount> c{};
  for (int i = 0; i < kValueCount; ++i) c[i] = {kKeys[i].data(), i};
  return c;
}
constexpr auto kConfig = MakeConfig();
constexpr auto MakeTransaction() {
  std::array<LdTransactionKey, kValueCount> t{};
  for (int i = 0; i < kValueCount; ++i) t[i] = {kKeys[i].data(), i, InitialValue(i), nullptr, nullptr};
  return t;
}
constexpr auto kTransaction = MakeTransaction();

constexpr LdDriverSpec kSpec = {
    "DEMO", "DEMO", LdFunctions({1, 2, 3}), 10, 10, {2, 9600, 8, 1, 'N'},
    kSettings.data(), kSettings.size(), kConfig.data(), kConfig.size(),
    kTransaction.data(), kTransaction.size(), 1011};

constexpr uint8_t kSuffixRD = 13;

struct DemoAddress {
  uint8_t suffix = 0;
  uint8_t indexRegister = 0;
  char device = 0;  // 'M' or 'D'; 0 the empty address
  uint16_t number = 0;
  uint8_t bit = 0;
};

class CDemoDriver : public CLdRecordDriver<DemoAddress> {
 public:
  CDemoDriver() : CLdRecordDriver(kSpec) {}

  // Upper-cases the caller's text in place, as the terminal's addresses are
  // kept.
  bool Parse(char* text, DemoAddress& out) override {
    out = DemoAddress{};
    ld::UpperInPlace(text);
    const std::string_view whole(text);
    if (whole.empty() || whole == "\n") return true;
    std::string_view rest = whole;
    while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
    if (rest.empty() || (rest.front() != 'M' && rest.front() != 'D')) return false;
    const char device = rest.front();
    rest.remove_prefix(1);
    int64_t number = 0;
    if (rest.empty() || !ld::IsDecimalDigit(rest.front()) || !ld::ScanSigned(rest, number) || number > kHighest)
      return false;
    out.device = device;
    out.number = static_cast<uint16_t>(number);
    out.bit = device == 'M' ? 1 : 0;
    out.suffix = static_cast<uint8_t>(ld::FindSuffix(whole.size() > 2 ? whole.substr(2) : std::string_view()));
    out.indexRegister = ld::IndexRegisterAfterFirstI(whole.substr(1));
    return true;
  }

  // A word beyond D100 has no text.
  bool Format(const DemoAddress& a, std::string& out) override {
    if ((a.device != 'M' && a.device != 'D') || (a.device == 'D' && a.number > kHighest)) return false;
    out = a.device + crt::Ultoa(a.number) + LdTailText(a.indexRegister, a.suffix);
    return true;
  }

  // A word stepped beyond D100 has no text: the call succeeds with the
  // empty text, which names no address.
  int16_t AddIO(char* address, int32_t n, char* buf, uint16_t len) override {
    DemoAddress a;
    if (!Valid(address, a)) return 0;
    Step(a, n);
    std::string text;
    if (!Format(a, text)) text.clear();
    return ld::CopyOut(text, buf, len);
  }

  bool IsEmpty(const DemoAddress& a) const override { return a.device == 0; }
  bool IsBit(const DemoAddress& a) const override { return a.device == 'M'; }
  bool IsWord(const DemoAddress& a) const override { return a.device == 'D'; }
  int Compare(const DemoAddress& a, const DemoAddress& b) override {
    if (int r = LdOrder(a.device, b.device)) return r;
    return LdOrder(a.number, b.number);
  }
  int32_t SplitDatatype(const DemoAddress& a) override {
    if (IsBit(a)) return kLdBit;
    return a.suffix == kSuffixRD ? kLdSigned16 : LdDatatypeOfSuffix(a.suffix);
  }
  int SuffixOfDatatype(int32_t datatype) override {
    const int32_t d = LdNormalizeDatatype(datatype);
    return d == kLdBcdFloat || d == kLdFloatNoExp ? -1 : LdSuffixOfDatatype(datatype);
  }

  int16_t AddressBase(char* address) override {
    DemoAddress a;
    return Valid(address, a) ? 10 : 0;
  }

  // The values are set only when the driver object is created.
  int16_t SetDefaultConfiguration() override { return 1; }

  // A key is the channel's digits and the field's name: "3_Ma".
  int16_t EndConfigurationStrings() override {
    for (const LdConfigPair& pair : PendingPairs()) {
      size_t digits = 0;
      const int64_t channel = ld::LeadingNumber(pair.key, 10, &digits);
      if (channel < 0 || channel >= kChannels) continue;
      const std::string_view field = std::string_view(pair.key).substr(digits);
      for (int i = 0; i < kValueCount; ++i)
        if (ChannelOf(i) == channel && field == FieldName(i)) SetSetting(i, crt::Atol(pair.value));
    }
    ClearPendingPairs();
    return 1;
  }

  int16_t GetBitmaps(void*, void*, void*) override { return 1; }
};

}  // namespace

const LdLibraryInfo& LdGetLibraryInfo() {
  static const LdLibraryInfo info = {"DEMO", nullptr, kProtocols, 1, kStrings, std::size(kStrings)};
  return info;
}

CLdDriver* LdCreateDriver() { return new (std::nothrow) CDemoDriver; }
