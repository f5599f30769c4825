// The two FA 1:1 link libraries as rows of one table: idec_fa12_drv (the
// FA-1/2 Junior and MICRO-1, no station prefix) and idec_fa3_drv (the FA-3
// in the expanded protocol, stations 1 to 31, larger ranges). Each library
// is built from this file with its row.

#include <array>
#include <iterator>
#include <new>

#include "drivers/idec_fa/IdecFaDriver.h"

#ifndef JV_DRIVER_ROW
#error "built once per library with its row (jv_driver_library ROW)"
#endif

namespace {

constexpr LdStringEntry kStrings[] = {{4, "About"}, {5, "Version"}, {10001, "Driver Configuration"}};

// The device prefixes in matching order ("TP" before "T", "CP" before "C")
// with the internal letters of the range tables.
constexpr IdecDevice kDevices[] = {
    {"I", 'X', true, false},  {"Q", 'Y', true, false}, {"M", 'M', true, false}, {"R", 'R', false, false},
    {"TP", 'T', false, true}, {"T", 'A', false, true}, {"H", 'H', false, true}, {"CP", 'C', false, true},
    {"C", 'B', false, true},  {"D", 'D', false, true}};

// The highest number of each device (every range starts at 0), in the
// order of the device table.
struct Highest {
  uint16_t i, q, m, r, tp, t, h, cp, c, d;
};
constexpr std::array<LdRange, 10> Ranges(Highest h) {
  return {{{'X', 0, h.i}, {'Y', 0, h.q}, {'M', 0, h.m}, {'R', 0, h.r}, {'T', 0, h.tp},
           {'A', 0, h.t}, {'H', 0, h.h}, {'C', 0, h.cp}, {'B', 0, h.c}, {'D', 0, h.d}}};
}
constexpr auto kFa12Ranges = Ranges({255, 255, 511, 127, 79, 79, 79, 47, 47, 399});
constexpr auto kFa3Ranges = Ranges({255, 255, 1055, 223, 255, 255, 79, 102, 102, 3071});

constexpr LdPlcModelRecord kFa12Models[] = {{"fa1/2", "FA-1/2 Junior"}, {"MICRO-1", "MICRO-1"}};
constexpr LdPlcModelRecord kFa3Models[] = {{"fa3", "FA-3 CP12/13"}};

// Both FA-1/2 models have the same ranges.
constexpr LdRangeTable kFa12Tables[] = {{"fa1/2", kFa12Ranges.data(), kFa12Ranges.size()},
                                        {"MICRO-1", kFa12Ranges.data(), kFa12Ranges.size()}};
constexpr LdRangeTable kFa3Tables[] = {{"fa3", kFa3Ranges.data(), kFa3Ranges.size()}};

struct Library {
  LdProtocolRecord protocol;
  IdecSyntax syntax;
  LdDriverSpec spec;
};

constexpr LdSerialDefaults kSerial = {2, 9600, 8, 1, 'E'};

constexpr Library kLibraries[] = {
    {{"idecfa11", "FA series 1:1 protocol", kFa12Models, 2, "FA series 1:1 protocol", "idecfa11",
      {0x01, 0x0C, 0x00, 0x01}, {1, 1, 1, 1}},
     {kDevices, std::size(kDevices), /*stationAccepted*/ false, 0, 0, /*stationNone*/ 255, kFa12Tables,
      std::size(kFa12Tables), "Invalid address", false, false},
     {"idecfa11", "fa1/2", LdFunctions({1, 3}), 10, 16, kSerial, nullptr, 0, nullptr, 0, nullptr, 0}},
    {{"IDECFA3", "FA series 1:1 prot.(expanded)", kFa3Models, 1, "FA 1:1 prot.(exp.)", "IDECFA3",
      {0x02, 0x0C, 0x00, 0x01}, {1, 1, 1, 1}},
     {kDevices, std::size(kDevices), /*stationAccepted*/ true, 1, 31, /*stationNone*/ 255, kFa3Tables,
      std::size(kFa3Tables), "Invalid address", false, false},
     {"IDECFA3", "fa3", LdFunctions({1, 3}), 10, 16, kSerial, nullptr, 0, nullptr, 0, nullptr, 0}},
};

constexpr const Library& kLibrary = kLibraries[JV_DRIVER_ROW];

}  // namespace

const LdLibraryInfo& LdGetLibraryInfo() {
  static const LdLibraryInfo info = {"Idec", nullptr, &kLibrary.protocol, 1, kStrings, std::size(kStrings)};
  return info;
}

CLdDriver* LdCreateDriver() { return new (std::nothrow) CIdecFaDriver(kLibrary.spec, kLibrary.syntax); }
