#pragma once
// The "Settings" page of the MEWTOCOL-COM driver: the default station. OK
// accepts 1 to 64; the up-down control runs from 1 to 90.

#include "drivers/mewtocol/MewtocolDriver.h"
#include "drivers/skeleton/LdNumberPage.h"

class CMewtocolSettingsPage : public CLdNumberPage {
 public:
  explicit CMewtocolSettingsPage(CMewtocolDriver& driver)
      : CLdNumberPage({7, "&Default Station:", true, 1, 64, 1, 90},
                      [&driver] { return int32_t{driver.GetDefaultStation()}; },
                      [&driver](int32_t v) { driver.SetDefaultStation(static_cast<int16_t>(v)); }) {}
};
