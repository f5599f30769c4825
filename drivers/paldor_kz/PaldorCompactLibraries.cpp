// The two compact-series libraries as rows of one table: paldor_kzcpu_drv
// (the CPU's own port, the newer interface generation, the preset datatypes
// of timers and counters) and paldor_kzadp_drv (the RS-485 adapter, a
// station prefix, the station page). Each library is built from this file
// with its row.

#include <iterator>
#include <new>

#include "drivers/paldor_kz/PaldorCompactDriver.h"

#ifndef JV_DRIVER_ROW
#error "built once per library with its row (jv_driver_library ROW)"
#endif

namespace {

constexpr LdPlcModelRecord kModels[] = {
    {"PaldorKZn", "KZ Series"}, {"PaldorKZ0", "KZ0"},    {"Paldor_KZ0n", "KZ0N"}, {"KZ0s", "KZ0S"},
    {"PaldorKZ2", "KZ"},        {"Paldor_KZ2C", "KZ2C"}, {"KZ2n", "KZ2N"},        {"KZu", "KZU"}};

// The station and the terminal's preset capability.
constexpr LdSettingDef kCpuSettings[] = {{LdSettingKind::Int16, 0, nullptr}, {LdSettingKind::Int32, 1, nullptr}};
constexpr LdSettingDef kAdapterSettings[] = {{LdSettingKind::Int16, 0, nullptr},
                                             {LdSettingKind::Int32, 0, nullptr}};

constexpr LdDriverSpec Spec(const char* protocol, uint32_t functions, LdSerialDefaults serial,
                            const LdSettingDef* settings) {
  return {protocol, kPaldorCompactGenericModel, functions, 10, 10, serial, settings, 2,
          paldor::kStationConfig, 1, paldor::kStationTransaction, 1, paldor::kVersionList};
}

struct Library {
  LdProtocolRecord protocol;
  PaldorCompactLibrary library;
};

constexpr Library kLibraries[] = {
    {{"Paldor KZ CPU", "KZ CPU Protocol", kModels, 8, "KZ-SERIES (CPU)", "KZ", {0x02, 0x01, 0x00, 0x01}, {1, 1, 1, 1}},
     {Spec("Paldor KZ CPU", LdFunctions({1, 2, 3, 4}), {2, 9600, 7, 1, 'E'}, kCpuSettings), {0, false, 0},
      /*stationPrefix*/ false, /*presetDatatypes*/ true, "KZ2n"}},
    {{"Paldor KZ ADP", "KZ 485ADP", kModels, 8, "KZ-SERIES (ADP)", "KZADP", {0x0B, 0x01, 0x00, 0x01}, {1, 1, 1, 1}},
     {Spec("Paldor KZ ADP", LdFunctions({1, 3}), {2, 19200, 8, 1, 'N'}, kAdapterSettings), {0, false, 15},
      /*stationPrefix*/ true, /*presetDatatypes*/ false, nullptr}},
};

constexpr const Library& kLibrary = kLibraries[JV_DRIVER_ROW];

}  // namespace

const LdLibraryInfo& LdGetLibraryInfo() {
  static const LdLibraryInfo info = paldor::LibraryInfo(&kLibrary.protocol);
  return info;
}

CLdDriver* LdCreateDriver() { return new (std::nothrow) CPaldorCompactDriver(kLibrary.library); }
