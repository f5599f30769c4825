// The MODBUS slave protocol class (RTU): the master's five-digit decimal
// references typed in upper case, the slave station, start address, data
// format and block size, and a four-page settings sheet.

#include <iterator>
#include <new>

#include "drivers/modbus/ModbusFamilyDriver.h"
#include "drivers/modbus/ModbusPages.h"
#include "drivers/vst2_servo/LdByteDatatypes.h"

namespace {

enum Row { kStation, kFormat, kAddrForm, kBlockSize };

constexpr LdPlcModelRecord kModels[] = {{"ModBus", "Generic Modbus"}};

constexpr LdProtocolRecord kProtocols[] = {
    {"ModBus S RTU", "Modbus Slave RTU", kModels, 1, "MODBUS Slave", "MBSLAVE", {0x02, 0x08, 0x00, 0x01}, {1, 1, 1, 1}},
};

using K = LdSettingKind;
constexpr LdSettingDef kSettings[] = {
    {K::Int16, 2, nullptr}, {K::Int32, 0, nullptr}, {K::Int32, 0, nullptr}, {K::Int32, 32, nullptr}};

constexpr LdConfigKey kConfig[] = {
    {"DefaultStation", kStation}, {"Format", kFormat}, {"AddrForm", kAddrForm}, {"BlockSize", kBlockSize}};

// An absent block size reads as the default: a block of 0 bytes carries no
// message.
constexpr LdTransactionKey kTransaction[] = {
    {"Prot", kLdSelectedProtocol, 0, nullptr, nullptr}, {"Stn", kStation, 2, nullptr, nullptr},
    {"Format", kFormat, 0, nullptr, nullptr},           {"AddrForm", kAddrForm, 0, nullptr, nullptr},
    {"BlockSize", kBlockSize, 32, nullptr, nullptr}};

constexpr LdDriverSpec kSpec = {
    "ModBus S RTU", "ModBus", LdFunctions({1, 3}), 10, 15, {1, 9600, 8, 1, 'N'},
    kSettings, std::size(kSettings), kConfig, std::size(kConfig),
    kTransaction, std::size(kTransaction)};

// Letters are typed in upper case; the number is decimal digits only; the
// suffixes include "BY", whose "Y" can therefore be typed too.
constexpr ModbusDialect kDialect = {false, ":ILR+BFSHDY.", false, 19};
constexpr ModbusFamilyRules kRules = {&kDialect, false, true};

class CModbusSlaveDriver : public CModbusFamilyDriver {
 public:
  CModbusSlaveDriver() : CModbusFamilyDriver(kSpec, kRules) {}

  ModbusAddressing Addressing() const override { return {Setting(kAddrForm) > 0, false, false}; }

  std::vector<std::unique_ptr<CLdSettingsPage>> SettingsPages() override {
    auto settings = std::make_unique<CLdFormPage>(1);
    AddModbusStation(*settings, *this, kStation, "&Slave station no:");
    auto addressing = std::make_unique<CLdFormPage>(7);
    addressing->Radios({{1013, "&0-based", 0, "Coil 00000-02047   Holding reg 40000-42047"},
                        {1014, "&1-based", 1, "Coil 00001-02047   Holding reg 40001-42047"}},
                       [this] { return Setting(kAddrForm) > 0 ? 1 : 0; },
                       [this](int32_t v) { SetSetting(kAddrForm, v); });
    return LdPageList(std::move(settings), std::move(addressing), MakeModbusDataFormatPage(*this, kFormat));
  }

 protected:
  const LdDatatypeRow* DatatypeRow(int32_t flag) const override { return LdFindByteTableDatatype(flag); }
};

}  // namespace

const LdLibraryInfo& LdGetLibraryInfo() {
  static const LdLibraryInfo info = {"MODICON", nullptr, kProtocols, 1, kModbusFamilyStrings, std::size(kModbusFamilyStrings)};
  return info;
}

CLdDriver* LdCreateDriver() { return new (std::nothrow) CModbusSlaveDriver; }
