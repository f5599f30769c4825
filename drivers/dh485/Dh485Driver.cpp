// The Allen-Bradley DH485 library: the DF1 addresses with a node prefix,
// timer, counter and control addresses that name a word or a bit, and the
// two node numbers.

#include <iterator>
#include <new>

#include "drivers/df1/AbDriver.h"

namespace {

constexpr LdPlcModelRecord kModels[] = {{"SLC", "SLC"}};

constexpr LdProtocolRecord kProtocols[] = {
    {"DH485", "DH485", kModels, 1, "DH485", "DH485", {0x02, 0x03, 0x00, 0x01}, {1, 1, 1, 1}},
};

constexpr LdStringEntry kStrings[] = {
    {1, "Settings"}, {4, "About"}, {5, "Version"}, {10001, "Driver configuration"}};

constexpr LdSettingDef kSettings[] = {{LdSettingKind::UInt16, 2, nullptr}, {LdSettingKind::UInt16, 1, nullptr}};
constexpr LdConfigKey kConfig[] = {{"ThisN", CAbDriver::kThisNode}, {"RemN", CAbDriver::kRemoteNode}};
constexpr LdTransactionKey kTransaction[] = {{"PLC", kLdSelectedModel, 0, nullptr, nullptr},
                                             {"ThisN", CAbDriver::kThisNode, 0, nullptr, nullptr},
                                             {"RemN", CAbDriver::kRemoteNode, 0, nullptr, nullptr}};

constexpr LdDriverSpec kSpec = {
    "DH485", "SLC", LdFunctions({1, 3}), 10, 10, {2, 19200, 8, 1, 'E'},
    kSettings, std::size(kSettings), kConfig, std::size(kConfig),
    kTransaction, std::size(kTransaction), 1011};

constexpr AbNodePageTexts kPage = {"&Terminal node:", "&PLC node:", "Make sure Terminal node is higher than PLC node."};

class CDh485Driver : public CAbDriver {
 public:
  CDh485Driver() : CAbDriver(kSpec, kDh485Syntax, kPage) {}

  // The difference is 0 when the two cannot be subtracted.
  int16_t SubtractIO(char* a, char* b, int32_t* difference) override {
    *difference = 0;
    return CAbDriver::SubtractIO(a, b, difference);
  }

 protected:
  // The older datatype table: no BCD System.
  const LdDatatypeRow* DatatypeRow(int32_t flag) const override { return LdFindOlderDatatype(flag); }
};

}  // namespace

const LdLibraryInfo& LdGetLibraryInfo() {
  static const LdLibraryInfo info = {"Allen-Bradley", nullptr, kProtocols, 1, kStrings, std::size(kStrings)};
  return info;
}

CLdDriver* LdCreateDriver() { return new (std::nothrow) CDh485Driver; }
