// The settings sheet of a table-driven protocol class (widgets code, apart
// from the rest of the class).

#include "drivers/skeleton/LdSettingsSheet.h"
#include "drivers/skeleton/LdTableDriver.h"

std::vector<std::unique_ptr<CLdSettingsPage>> CLdTableDriver::SettingsPages() { return {}; }

int16_t CLdTableDriver::Configure(int16_t portCount, const int16_t* portCodes,
                                  const char* const* portNames) {
  return LdRunSettingsSheet({portCount, portCodes, portNames}, SettingsPages(), spec_.versionListId,
                            spec_.tallVersionPage);
}
