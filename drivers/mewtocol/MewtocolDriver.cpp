/*
 * Describes the MEWTOCOL-COM protocol almost wholly through constant tables. They leave the file
 * by two routes: LdGetLibraryInfo hands out the protocol, model and string records, while the
 * driver made by LdCreateDriver passes its spec and address syntax to the base class. The tables
 * point at one another, so each is defined ahead of the table that refers to it and lives in
 * static storage.
 */
#include "drivers/mewtocol/MewtocolDriver.h"

#include <array>
#include <iterator>
#include <new>

#include "drivers/mewtocol/MewtocolSettingsPage.h"
#include "drivers/skeleton/LdSettingsSheet.h"

namespace {

constexpr LdPlcModelRecord kModels[] = {{"MEWTOCOL-COM", "FP Series"}};

constexpr LdProtocolRecord kProtocols[] = {
    {"MEWTOCOL-COM", "MEWTOCOL-COM", kModels, 1, "MEWTOCOL-COM", "MEWTOCOL",
     {0x01, 0x12, 0x00, 0x01}, {1, 1, 1, 1}},
};

constexpr LdStringEntry kStrings[] = {
    {4, "About"}, {5, "Version"}, {7, "Settings"}, {10001, "Driver Configuration"}};

constexpr uint8_t kSuffixL = 2;
using F = LdNumberForm;
// Device code = position. Formats: 0 the 32-bit forms, 1 the other words,
// 2 the bit devices.
constexpr LdDevice kDevices[] = {
    {"DWX", F::Decimal, 0, false, kSuffixL}, {"DWY", F::Decimal, 0, false, kSuffixL},
    {"DWR", F::Decimal, 0, false, kSuffixL}, {"DSV", F::Decimal, 0, false, kSuffixL},
    {"DEV", F::Decimal, 0, false, kSuffixL}, {"DDT", F::Decimal, 0, false, kSuffixL},
    {"DFL", F::Decimal, 0, false, kSuffixL}, {"DWL", F::Decimal, 0, false, kSuffixL},
    {"DLD", F::Decimal, 0, false, kSuffixL}, {"SV", F::Decimal, 1, false, 0},
    {"EV", F::Decimal, 1, false, 0},         {"LD", F::Decimal, 1, false, 0},
    {"DT", F::Decimal, 1, false, 0},         {"ID", F::Decimal, 1, false, 0},
    {"IX", F::Decimal, 1, false, 0},         {"IY", F::Decimal, 1, false, 0},
    {"WL", F::Decimal, 1, false, 0},         {"WR", F::Decimal, 1, false, 0},
    {"WX", F::Decimal, 1, false, 0},         {"WY", F::Decimal, 1, false, 0},
    {"FL", F::Decimal, 1, false, 0},         {"C", F::Decimal, 2, true, 0},
    {"L", F::WordBit, 2, true, 0},           {"R", F::WordBit, 2, true, 0},
    {"T", F::Decimal, 2, true, 0},           {"X", F::WordBit, 2, true, 0},
    {"Y", F::WordBit, 2, true, 0},
};
constexpr size_t kDeviceCount = sizeof kDevices / sizeof kDevices[0];

// Every device over the whole 16-bit range.
constexpr auto MakeRanges() {
  std::array<LdRange, kDeviceCount> ranges{};
  // The device code in a range counts from 1: "DWX" at index 0 gets code 1 and "Y" at index 26
  // gets code 27. Inserting a device renumbers those after it.
  for (size_t i = 0; i < kDeviceCount; ++i)
    ranges[i] = LdRange{static_cast<uint8_t>(i + 1), 0, 65535};
  return ranges;
}
constexpr auto kRanges = MakeRanges();
constexpr LdRangeTable kRangeTables[] = {{"MEWTOCOL-COM", kRanges.data(), kRanges.size()}};

// The station is row 0 here, and the config key, the transaction key and the driver's getter and
// setter all use that number, so they must change together if a row is put before it.
constexpr LdSettingDef kSettings[] = {{LdSettingKind::Int16, CMewtocolDriver::kDefaultStation, nullptr}};
constexpr LdConfigKey kConfig[] = {{CMewtocolDriver::kStationKey, 0}};
constexpr LdTransactionKey kTransaction[] = {
    {CMewtocolDriver::kStationKey, 0, CMewtocolDriver::kDefaultStation, nullptr, nullptr}};

constexpr LdDriverSpec kSpec = {
    "MEWTOCOL-COM", "MEWTOCOL-COM", LdFunctions({1, 2, 3}), 10, 16, {1, 9600, 8, 1, 'O'},
    kSettings, std::size(kSettings), kConfig, std::size(kConfig),
    kTransaction, std::size(kTransaction)};

// The mark for no station, 254, lies above both the maximum 64 and the limit 90, so it cannot
// coincide with a station inside either bound.
constexpr LdSyntax kSyntax = {
    kDevices, kDeviceCount,
    /*stationMin*/ 1, /*stationMax*/ 64, /*stationNone*/ 254, /*stationLimit*/ 90,
    kRangeTables, 1, "Invalid address or station",
    /*addressBase*/ 10, /*maxLenAddress*/ 16};

}  // namespace

const LdLibraryInfo& LdGetLibraryInfo() {
  static const LdLibraryInfo info = {"MATSUSHITA", nullptr, kProtocols, 1, kStrings,
                                     sizeof kStrings / sizeof kStrings[0]};
  return info;
}

// A failed allocation of the object gives null instead of an exception, so the caller has to test
// the pointer.
CLdDriver* LdCreateDriver() { return new (std::nothrow) CMewtocolDriver; }

// Exported for compatibility; no caller looks it up.
extern "C" __attribute__((visibility("default"))) int16_t ld_SupportsMewIONaming(int32_t) {
  return 1;
}

CMewtocolDriver::CMewtocolDriver() : CLdAddressDriver(kSpec, kSyntax) {}

// The page's callbacks hold a reference to this driver, which must therefore outlive the returned
// pages.
std::vector<std::unique_ptr<CLdSettingsPage>> CMewtocolDriver::SettingsPages() {
  return LdPageList(std::make_unique<CMewtocolSettingsPage>(*this));
}
