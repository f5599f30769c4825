// The MICRO3 and MICRO3C library: the Idec address syntax with twelve
// device prefixes and stations 0 to 31, the default station as its one
// setting, and the station page.

#include <iterator>
#include <new>

#include "drivers/idec_fa/IdecDriver.h"
#include "drivers/skeleton/LdNumberPage.h"

namespace {

constexpr LdPlcModelRecord kModels[] = {{"MICRO3", "MICRO3/3C"}};

constexpr LdProtocolRecord kProtocols[] = {
    {"MICRO", "MICRO3 series protocol", kModels, 1, "MICRO", "MICRO", {0x05, 0x0C, 0x00, 0x01}, {1, 1, 1, 1}},
};

constexpr LdStringEntry kStrings[] = {
    {4, "About"}, {5, "Version"}, {7, "Settings"}, {10001, "Driver Configuration"}};

// In matching order: "TP" before "T", "CP" before "C", "HSCP" before "HSC".
constexpr IdecDevice kDevices[] = {
    {"I", 'X', true, false},     {"Q", 'Y', true, false},   {"M", 'M', true, false},  {"R", 'R', false, false},
    {"D", 'D', false, true},     {"TP", 'T', false, true},  {"T", 't', false, true},  {"CP", 'C', false, true},
    {"C", 'c', false, true},     {"HSCP", 'U', false, true}, {"HSC", 'u', false, true}, {"W", 'W', false, true}};

// W has no range: no W address validates.
constexpr LdRange kRanges[] = {{'X', 0, 31}, {'Y', 0, 31}, {'M', 0, 255}, {'R', 0, 63}, {'D', 0, 499},
                               {'T', 0, 31}, {'t', 0, 31}, {'C', 0, 31},  {'c', 0, 31}, {'U', 0, 3},
                               {'u', 0, 3}};
constexpr LdRangeTable kRangeTables[] = {{"MICRO3", kRanges, std::size(kRanges)}};

constexpr IdecSyntax kSyntax = {
    kDevices, std::size(kDevices), /*stationAccepted*/ true, 0, 31, /*stationNone*/ 254,
    kRangeTables, std::size(kRangeTables), "Invalid address or station", true, true};

constexpr LdSettingDef kSettings[] = {{LdSettingKind::Int16, 0, nullptr}};
constexpr LdConfigKey kConfig[] = {{"DefaultStation", 0}};
constexpr LdTransactionKey kTransaction[] = {{"DefaultStation", 0, 0, nullptr, nullptr}};

constexpr LdDriverSpec kSpec = {
    "MICRO", "MICRO3", LdFunctions({1, 3, 4}), 10, 16, {1, 9600, 7, 1, 'E'},
    kSettings, std::size(kSettings), kConfig, std::size(kConfig), kTransaction, std::size(kTransaction)};

class CIdecMicroDriver : public CIdecDriver {
 public:
  CIdecMicroDriver() : CIdecDriver(kSpec, kSyntax) {}

 protected:
  // OK takes any number; the up-down control runs from 0 to 31.
  std::vector<std::unique_ptr<CLdSettingsPage>> SettingsPages() override {
    return LdPageList(LdSettingNumberPage({7, "&Default Station:", false, 0, 0, 0, 31}, *this, 0));
  }
};

}  // namespace

const LdLibraryInfo& LdGetLibraryInfo() {
  static const LdLibraryInfo info = {"Idec", nullptr, kProtocols, 1, kStrings, std::size(kStrings)};
  return info;
}

CLdDriver* LdCreateDriver() { return new (std::nothrow) CIdecMicroDriver; }
