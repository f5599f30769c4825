// The Allen-Bradley DF1 library: SLC and MicroLogix data-table addresses and
// the two node numbers.

#include <iterator>
#include <new>

#include "drivers/df1/AbDriver.h"

namespace {

constexpr LdPlcModelRecord kModels[] = {{"MicroLogix", "MicroLogix"}, {"SLC", "SLC"}};

// The model count is written by hand and has to match kModels.
constexpr LdProtocolRecord kProtocols[] = {
    {"Allen Bradley DF1", "DF1", kModels, 2, "DF1", "DF1", {0x01, 0x03, 0x00, 0x01}, {1, 1, 1, 1}},
};

constexpr LdStringEntry kStrings[] = {
    {1, "Settings"}, {4, "About"}, {5, "Version"}, {10001, "Driver configuration"}};

// Row order follows CAbDriver::Row: This node first, then Remote node. The key tables below refer
// to these rows by index, so reordering one side alone would swap the nodes.
constexpr LdSettingDef kSettings[] = {{LdSettingKind::UInt16, 0, nullptr}, {LdSettingKind::UInt16, 0, nullptr}};
constexpr LdConfigKey kConfig[] = {{"ThisN", CAbDriver::kThisNode}, {"RemN", CAbDriver::kRemoteNode}};
// "PLC" is tied to the selected model instead of a settings row.
constexpr LdTransactionKey kTransaction[] = {{"PLC", kLdSelectedModel, 0, nullptr, nullptr},
                                             {"ThisN", CAbDriver::kThisNode, 0, nullptr, nullptr},
                                             {"RemN", CAbDriver::kRemoteNode, 0, nullptr, nullptr}};

constexpr LdDriverSpec kSpec = {
    "Allen Bradley DF1", "MicroLogix", LdFunctions({1, 3}), 10, 10, {1, 9600, 8, 1, 'N'},
    kSettings, std::size(kSettings), kConfig, std::size(kConfig),
    kTransaction, std::size(kTransaction), 1011};

// With a null note, SettingsPages adds no note to the page.
constexpr AbNodePageTexts kPage = {"&This node:", "&Remote node:", nullptr};

}  // namespace

const LdLibraryInfo& LdGetLibraryInfo() {
  static const LdLibraryInfo info = {"Allen-Bradley", nullptr, kProtocols, 1, kStrings, std::size(kStrings)};
  return info;
}

// The driver keeps references to the syntax and page texts, so both must outlive it, as these
// constants do. Null when memory runs out.
CLdDriver* LdCreateDriver() { return new (std::nothrow) CAbDriver(kSpec, kDf1Syntax, kPage); }
