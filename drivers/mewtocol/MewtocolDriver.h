#pragma once
// The MEWTOCOL-COM protocol class: the address syntax of the FP-series PLCs
// (27 device prefixes, word-and-bit numbering of the bit devices, station
// prefix "n:"), one setting (the default station) and its settings page.

#include "drivers/skeleton/LdAddressSyntax.h"

class CMewtocolDriver : public CLdAddressDriver {
 public:
  static constexpr const char* kStationKey = "DefaultStation";
  static constexpr int16_t kDefaultStation = 1;

  CMewtocolDriver();

  int16_t GetDefaultStation() const { return static_cast<int16_t>(Setting(0)); }
  void SetDefaultStation(int16_t station) { SetSetting(0, station); }

 protected:
  std::vector<std::unique_ptr<CLdSettingsPage>> SettingsPages() override;
};
