#pragma once
// The registered driver list: the driver libraries installed on this machine,
// test-loaded, filtered for a terminal, one file per library name (the
// newest), and cached for 60 seconds per terminal filter. On top of it the
// look-ups that open a driver for a project.
//
// What a test load learns of a library is kept between runs in the user's
// cache folder (DriverFactsCache), keyed by the file's path, size, inode and
// times: a scan loads only the libraries whose files changed or are new,
// and those that failed to load before. The trust checks below and the
// messages of the first scan do not depend on it.
//
// Registration: the INI file "Vornaks/SharedFiles.ini" in the system config
// folders ($XDG_CONFIG_DIRS, else /etc/xdg), else in the config folder of
// the install the program lies in, or the file named by the environment
// variable JV_DRIVER_REGISTRATION, section "HMI Drivers": the value "Dir"
// (any case) names a folder whose "*.so" files are candidates; every other
// value is the path of one library; a relative one lies relative to the
// registration's folder. After them come the
// "*.so" files of the user's own driver folder (UserDriverFolder), where the
// driver update installs. A folder or file that
// other users could change (world-writable, or owned by a user other than
// root and the current user) is not loaded: the libraries run code inside
// the program.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "drivers/host/DPLCDriver.h"

// What the list asks of a terminal model: the series name that the
// libraries are asked about and whether it is a terminal of the second
// brand.
struct DriverTerminalFilter {
  std::string seriesName;
  bool secondBrand = false;
  bool operator==(const DriverTerminalFilter&) const = default;
};

// The terminal whose drivers are listed for a terminal type number: a
// temporary model of that type when the number names one, otherwise the
// current project's model; nothing when there is none. The program installs
// the lookup at start-up (from CreateTerminalModel, GetCurrentTerminal,
// TerminalModel::GetSeriesName and TerminalModel::IsSecondBrand); tests
// install their own. Without one, no terminal filters the list.
using DriverTerminalLookup = std::function<std::optional<DriverTerminalFilter>(int32_t terminalType)>;
void SetDriverTerminalLookup(DriverTerminalLookup lookup);

// The registration file in use (JV_DRIVER_REGISTRATION, else the first
// existing file of the system config folders, else the default path).
std::string DriverRegistrationPath();

// Empties the list, then fills it with the full paths of the usable
// libraries for the terminal type (0: the current project's terminal, or
// none); answers the count.
int32_t ListDriverFiles(std::vector<std::string>& list, int32_t terminalType);
// Forgets every cached list; the next ListDriverFiles rescans without
// messages.
void ClearDriverFileCache();
// Back to the state at program start: no cached list, and the next scan is
// the first one (with its messages). For tests.
void ResetDriverList();
// The "Dir" value of the registration; empty when it cannot be read.
std::string GetDriverFolder();
// The user's driver folder: "drivers" in the user's data folder
// (UserDataFolder). It need not exist.
std::string UserDriverFolder();

// Each answers a new wrapper owned by the caller, or null.
std::unique_ptr<DPLCDriver> LoadDriverByIdentity(const DriverIdentity& identity, int32_t terminalType);
std::unique_ptr<DPLCDriver> LoadFirstDriver(int32_t terminalType);
std::unique_ptr<DPLCDriver> LoadDriverById(int32_t driverId);

// Look-ups through the legacy controller table.
std::unique_ptr<DPLCDriver> LoadDriverByLegacyCodes(int32_t modelCode, int16_t variant,
                                                    int32_t linkCodeA, int32_t linkCodeB,
                                                    int32_t terminalType);
std::unique_ptr<DPLCDriver> LoadDriverByLegacyModelName(const std::string& name, int16_t variant,
                                                        int32_t linkCodeA, int32_t linkCodeB,
                                                        int32_t terminalType);
std::unique_ptr<DPLCDriver> LoadDriverByLegacyCodeAndText(int32_t modelCode,
                                                          const std::string& variantText,
                                                          int32_t linkCodeA, int32_t linkCodeB,
                                                          int32_t terminalType);
std::unique_ptr<DPLCDriver> LoadDriverByLegacyModelNameAndText(const std::string& name,
                                                               const std::string& variantText,
                                                               int32_t linkCodeA,
                                                               int32_t linkCodeB,
                                                               int32_t terminalType);
