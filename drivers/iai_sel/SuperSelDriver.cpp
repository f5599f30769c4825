// The IAI Super SEL protocol class: ports, flags, variables, program and
// status numbers by one letter and a number, position data by axis and
// point ("PA2.15"), an optional station 1 to 64, and the jog settings of
// eight axes.

#include <array>
#include <cstdio>
#include <iterator>
#include <new>

#include "drivers/skeleton/LdFormPage.h"
#include "drivers/skeleton/LdRecordDriver.h"
#include "drivers/skeleton/LdScan.h"
#include "platform/CRuntime.h"

namespace {

constexpr LdPlcModelRecord kModels[] = {{"SSEL", "Super SEL Controller"}};
constexpr LdProtocolRecord kProtocols[] = {
    {"SSEL", "Serial Communication Protocol", kModels, 1, "SSEL", "SSEL", {0x01, 0x0D, 0x00, 0x02}, {1, 1, 1, 1}},
};
constexpr LdStringEntry kStrings[] = {
    {4, "About"}, {5, "Version"}, {7, "Settings"}, {10001, "Driver Configuration"}};

constexpr int kAxes = 8;
// Must agree with the "0.3" texts in the settings and transaction tables: the constructor fills
// the floats from this number, while the tables carry the same default as text.
constexpr double kDefaultAcceleration = 0.3;
constexpr int32_t kDefaultVelocity = 30;
// These spellings serve both the configuration and the transaction table, and
// EndConfigurationStrings compares incoming keys with them, so the index in the array must stay
// the axis number less one.
constexpr const char* kVelocityKeys[kAxes] = {"Vel[1]", "Vel[2]", "Vel[3]", "Vel[4]",
                                              "Vel[5]", "Vel[6]", "Vel[7]", "Vel[8]"};
constexpr const char* kAccelerationKeys[kAxes] = {"Acc[1]", "Acc[2]", "Acc[3]", "Acc[4]",
                                                  "Acc[5]", "Acc[6]", "Acc[7]", "Acc[8]"};

// Rows 0 to 7 the velocities, 8 to 15 the accelerations (floats held by the
// protocol class).
constexpr auto MakeSettings() {
  std::array<LdSettingDef, 2 * kAxes> s{};
  for (int i = 0; i < kAxes; ++i) {
    s[i] = {LdSettingKind::Int32, kDefaultVelocity, nullptr};
    // A Custom row has its value in acceleration_, reached through CustomSettingText and
    // SetCustomSetting; row 10, for example, is acceleration_[2], the third axis.
    s[kAxes + i] = {LdSettingKind::Custom, 0, "0.3"};
  }
  return s;
}
constexpr auto kSettings = MakeSettings();
// Ties each key to its settings row. The row numbers must follow the layout of MakeSettings,
// velocities first, or a key would set another axis or the other quantity.
constexpr auto MakeConfig() {
  std::array<LdConfigKey, 2 * kAxes> c{};
  for (int i = 0; i < kAxes; ++i) {
    c[i] = {kVelocityKeys[i], i};
    c[kAxes + i] = {kAccelerationKeys[i], kAxes + i};
  }
  return c;
}
constexpr auto kConfig = MakeConfig();
constexpr auto MakeTransaction() {
  std::array<LdTransactionKey, 2 * kAxes> t{};
  for (int i = 0; i < kAxes; ++i) {
    t[i] = {kVelocityKeys[i], i, kDefaultVelocity, nullptr, nullptr};
    t[kAxes + i] = {kAccelerationKeys[i], kAxes + i, 0, "0.3", nullptr};
  }
  return t;
}
constexpr auto kTransaction = MakeTransaction();

// The spec keeps pointers into the three arrays, which therefore have to be namespace-scope
// constants and not temporaries.
constexpr LdDriverSpec kSpec = {
    "SSEL", "SSEL", LdFunctions({1, 3}), 10, 16, {1, 9600, 8, 1, 'N'},
    kSettings.data(), kSettings.size(), kConfig.data(), kConfig.size(),
    kTransaction.data(), kTransaction.size()};

// One row per device: Parse matches the text, the address keeps the letter, and Format and
// CheckRange find the row again by that letter. Letters must therefore be unique.
struct SelDevice {
  char letter;
  const char* text;
  bool bit;
  uint16_t offset;  // typed number - offset = stored number
  // The model's range: axis and stored number.
  uint8_t axisMin, axisMax;
  // Compared after the offset is taken off: Q accepts stored 0 to 287, which the user types as
  // Q300 to Q587.
  uint16_t numberMin, numberMax;
};

// In matching order; "PA" (position data, letter D) first.
constexpr SelDevice kDevices[] = {
    {'D', "PA", false, 0, 1, 8, 1, 2000}, {'I', "I", true, 0, 0, 0, 0, 287},
    {'Q', "Q", true, 300, 0, 0, 0, 287},  {'M', "M", true, 600, 0, 0, 0, 287},
    {'H', "H", true, 0, 0, 0, 1, 8},      {'S', "S", true, 0, 0, 0, 1, 8},
    {'F', "F", true, 0, 0, 0, 1, 8},      {'B', "B", true, 0, 0, 0, 1, 8},
    {'P', "P", true, 0, 0, 0, 1, 64},     {'R', "R", true, 0, 0, 0, 0, 287},
    {'G', "G", false, 0, 0, 0, 200, 399}, {'L', "L", false, 0, 0, 0, 1, 199},
    {'E', "E", false, 0, 0, 0, 1, 8},     {'C', "C", false, 0, 0, 0, 1, 8},
};

// A zero letter, as in an empty address, finds no row; Format and CheckRange rely on the null
// result.
const SelDevice* DeviceOf(char letter) {
  for (const SelDevice& d : kDevices)
    if (letter && d.letter == letter) return &d;
  return nullptr;
}

constexpr uint8_t kSuffixL = 2, kSuffixRB = 7, kSuffixRF = 8, kSuffixSH = 11, kSuffixRD = 13;

// The parsed address. Device 0 marks it empty, and number holds the stored form, without the
// device's offset.
struct SelAddress {
  uint8_t wordForm = 0;
  uint8_t suffix = 0;
  uint8_t indexRegister = 0;
  uint8_t station = 0;  // 0 none
  char device = 0;
  uint8_t bit = 0;
  uint8_t axis = 0;
  uint16_t number = 0;
};

// A decimal number as scanf "%d" reads it, refused beyond 16 bits (it
// would name another address).
bool ReadNumber(std::string_view& rest, int64_t& value) {
  // The text is advanced only on success. Negative numbers down to -32768 pass here; they wrap
  // when stored in 16 bits and end above every device's maximum, so CheckRange refuses them.
  size_t used = 0;
  if (!ld::ScanSigned(rest, value, &used) || value < -32768 || value > 65535) return false;
  rest.remove_prefix(used);
  return true;
}

class CSuperSelDriver : public CLdRecordDriver<SelAddress> {
 public:
  CSuperSelDriver() : CLdRecordDriver(kSpec) { acceleration_.fill(static_cast<float>(kDefaultAcceleration)); }

  // Turns text into an address: station, device, number, then suffix and index register. Empty
  // text succeeds with an empty address. The device is stored only after the last check that can
  // fail, so a refused text leaves an address that IsEmpty reports as empty.
  bool Parse(char* text, SelAddress& out) override {
    out = SelAddress{};
    std::string work;
    const ld::WorkText kind = ld::ReadWorkText(text, work, true);
    if (kind != ld::WorkText::Address) return kind == ld::WorkText::Empty;
    std::string_view rest(work);
    if (const ld::StationPrefix station = ld::TakeStationPrefix(rest); station.present) {
      if (station.text.empty() || station.number < 1 || station.number > 64) return false;
      out.station = static_cast<uint8_t>(station.number);
    }
    const SelDevice* device = nullptr;
    // The first match wins, so "PA" has to come before "P"; otherwise "PA2.15" would be taken as
    // device P and fail on the "A".
    for (const SelDevice& d : kDevices) {
      if (rest.starts_with(d.text)) {
        device = &d;
        break;
      }
    }
    if (!device) return false;
    rest.remove_prefix(std::char_traits<char>::length(device->text));
    const std::string_view afterDevice = rest;
    int64_t number = 0;
    // Position data needs both numbers: "PA2.15" gives axis 2 and number 15. The limit of 8 axes
    // is left to CheckRange.
    if (device->letter == 'D') {
      int64_t axis = 0;
      if (!ReadNumber(rest, axis) || rest.empty() || rest.front() != '.') return false;
      rest.remove_prefix(1);
      // An axis beyond 8 bits would name another axis.
      if (axis < 0 || axis > 255 || !ReadNumber(rest, number)) return false;
      out.axis = static_cast<uint8_t>(axis);
    } else if (!ReadNumber(rest, number)) {
      return false;
    }
    out.device = device->letter;
    // M610 is stored as 10. A number below the offset wraps, as Q5 does to 65241, and CheckRange
    // then refuses it.
    out.number = static_cast<uint16_t>(number - device->offset);
    out.bit = device->bit ? 1 : 0;
    out.wordForm = device->bit ? 0 : 1;

    uint8_t suffix = static_cast<uint8_t>(ld::FindSuffix(afterDevice));
    // G from 300 and L from 100 hold real values, the numbers below them integers.
    const bool real = (out.device == 'G' && out.number >= 300) || (out.device == 'L' && out.number >= 100);
    if (out.device == 'G' || out.device == 'L') {
      // The suffix is made to fit the value: L150 gets kSuffixRD unless kSuffixRF was typed, while
      // L50 typed with one of the three suffixes tested below falls back to kSuffixL. Device E
      // takes kSuffixSH whatever was typed.
      if (real && suffix != kSuffixRF) suffix = kSuffixRD;
      if (!real && (suffix == kSuffixRB || suffix == kSuffixRF || suffix == kSuffixRD)) suffix = kSuffixL;
    } else if (out.device == 'E') {
      suffix = kSuffixSH;
    }
    out.suffix = suffix;
    out.indexRegister = ld::IndexRegisterAfterFirstI(afterDevice);
    return true;
  }

  bool Format(const SelAddress& a, std::string& out) override {
    const SelDevice* device = DeviceOf(a.device);
    if (!device) return false;
    char buf[48];
    // Added in unsigned, wider than the 16-bit field: stored 287 of device M is written as M887.
    const unsigned typed = static_cast<unsigned>(a.number) + device->offset;
    // D is the one device whose letter differs from its text, so its "PA" is spelled out here.
    if (device->letter == 'D')
      std::snprintf(buf, sizeof buf, "PA%u.%u", static_cast<unsigned>(a.axis), typed);
    else
      std::snprintf(buf, sizeof buf, "%c%u", device->letter, typed);
    out = a.station ? crt::Ultoa(a.station) + ":" : std::string();
    out += buf;
    out += LdTailText(a.indexRegister, a.suffix);
    return true;
  }

  bool IsEmpty(const SelAddress& a) const override { return a.device == 0; }
  bool IsBit(const SelAddress& a) const override { return a.bit != 0; }
  int16_t CheckRange(const char* text, const SelAddress& a) override {
    if (*text == '\0') return 1;
    const SelDevice* d = DeviceOf(a.device);
    // Devices other than position data have an axis range of 0 to 0, which the untouched axis
    // field meets. Station 0, meaning none, passes as well.
    if (crt::EqualsNoCase(SelectedModelName(), "SSEL") && d && a.station <= 64 && a.axis >= d->axisMin &&
        a.axis <= d->axisMax && a.number >= d->numberMin && a.number <= d->numberMax)
      return 1;
    return ld::Fail(ld::kErrValidation, "Invalid address, axis or program number");
  }
  // Number ranks before axis, so PA1.5 and PA2.5 both sort ahead of PA1.6. Suffix and index
  // register take no part.
  int Compare(const SelAddress& a, const SelAddress& b) override {
    if (int r = LdOrder(a.device, b.device)) return r;
    if (int r = LdOrder(a.number, b.number)) return r;
    if (int r = LdOrder(a.station, b.station)) return r;
    return LdOrder(a.axis, b.axis);
  }

  // The accelerations of the configuration strings are read from at most
  // their first four characters ("%4g"); a text without a number leaves the
  // acceleration as it was.
  int16_t EndConfigurationStrings() override {
    for (const LdConfigPair& pair : PendingPairs()) {
      for (int i = 0; i < kAxes; ++i) {
        if (pair.key == kVelocityKeys[i]) SetSetting(i, crt::Atoi(pair.value));
        if (pair.key != kAccelerationKeys[i]) continue;
        std::string_view value(pair.value);
        while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
        double read = 0;
        // Leading blanks are dropped before the cut, so they do not use up the four characters;
        // "0.255" is read as 0.25.
        if (crt::ScanDouble(value.substr(0, 4), read)) acceleration_[i] = static_cast<float>(read);
      }
    }
    // Applied pairs are dropped so that a later call does not set them again.
    ClearPendingPairs();
    return 1;
  }

 protected:
  std::string CustomSettingText(int row) override { return crt::Formatg(acceleration_[row - kAxes]); }
  // Unlike the configuration strings, this text is not cut to four characters. The row must be 8
  // to 15, or the index leaves the array.
  void SetCustomSetting(int row, const std::string& text) override {
    acceleration_[row - kAxes] = static_cast<float>(crt::Atof(text));
  }

  std::vector<std::unique_ptr<CLdSettingsPage>> SettingsPages() override {
    // Velocity edits by axis; their ids do not follow the axes' order.
    constexpr int kVelocityIds[kAxes] = {1014, 1016, 1018, 1024, 1020, 1022, 1026, 1028};
    static constexpr const char* kLabels[kAxes] = {"Axis &1:", "Axis &2:", "Axis &3:", "Axis &4:",
                                                   "Axis &5:", "Axis &6:", "Axis &7:", "Axis &8:"};
    auto page = std::make_unique<CLdFormPage>(7);
    page->Group("Jog Settings").Static(0, nullptr, std::string("Acceleration")).SameRow().Static(0, nullptr, std::string("Velocity"));
    for (int i = 0; i < kAxes; ++i) {
      // Acceleration ids are the odd numbers 1013 to 1027, between the even velocity ids. The
      // callbacks capture this driver, so the page must not be used after the driver is gone.
      page->Real(
          1013 + 2 * i, kLabels[i], 0.01, 2, [this, i] { return double{acceleration_[i]}; },
          [this, i](double v) { acceleration_[i] = static_cast<float>(v); });
      page->SameRow().Number(kVelocityIds[i], "", {0, 3000, true}, *this, i);
    }
    return LdPageList(std::move(page));
  }

 private:
  // Holds the accelerations themselves; the page, the custom settings rows and the configuration
  // strings all read or write here. Velocities live in settings rows 0 to 7 instead.
  std::array<float, kAxes> acceleration_{};
};

}  // namespace

const LdLibraryInfo& LdGetLibraryInfo() {
  static const LdLibraryInfo info = {"IAI", nullptr, kProtocols, 1, kStrings, std::size(kStrings)};
  return info;
}

// Gives null instead of throwing when memory runs out.
CLdDriver* LdCreateDriver() { return new (std::nothrow) CSuperSelDriver; }
