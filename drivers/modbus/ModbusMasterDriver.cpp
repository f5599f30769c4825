/*
 * Defines the MODBUS master driver for ASCII and RTU: its tables, its settings and its settings
 * pages. The Row enum ties the parts together, since the key tables, the pages and Addressing()
 * all find a setting by its row. Three of these settings decide how a reference is read and
 * written, including the controller clock register, which is held as a parsed record outside the
 * ordinary settings. The order in which addressing and clock are stored therefore matters.
 */
#include "drivers/modbus/ModbusMasterDriver.h"

#include <cstdio>
#include <iterator>
#include <new>

#include "drivers/modbus/ModbusPages.h"
#include "drivers/skeleton/LdSettingsSheet.h"

namespace {

using Row = CModbusMasterDriver::Row;

constexpr LdPlcModelRecord kModels[] = {{"ModBus", "Generic Modbus"}};

// GetDefaultSerialCommPar compares the selected protocol with the literal "ModBus ASCII", so
// renaming that record would lose its 7 data bits.
constexpr LdProtocolRecord kProtocols[] = {
    {"ModBus ASCII", "Modbus Master ASCII", kModels, 1, "MODBUS Master", "MODBUS",
     {0x01, 0x08, 0x00, 0x01}, {1, 1, 1, 1}},
    {"ModBus RTU", "Modbus Master RTU", kModels, 1, "MODBUS Master", "MODBUS",
     {0x01, 0x08, 0x00, 0x01}, {1, 1, 1, 1}},
};

using K = LdSettingKind;
// The entries stand in the order of the Row enum. The defaults 2 and 32 for station and block size
// are repeated in kTransaction.
constexpr LdSettingDef kSettings[] = {
    {K::Int16, 2, nullptr}, {K::Int32, 0, nullptr}, {K::Int32, 0, nullptr}, {K::Int32, 32, nullptr},
    {K::Int32, 0, nullptr}, {K::Int32, 0, nullptr}, {K::Custom, 0, nullptr}};

// The clock text is parsed with the start, maximum and format settings, so those must be loaded
// before it; "ClockIO" stands last here and in kTransaction.
constexpr LdConfigKey kConfig[] = {
    {"DefaultStation", Row::kStation}, {"Format", Row::kFormat},
    {"AddrForm", Row::kAddrForm},      {"BlockSize", Row::kBlockSize},
    {"AddressBase", Row::kAddressBase}, {"MaxAddress", Row::kMaxAddress},
    {"ClockIO", Row::kClock}};

// An absent block size reads as the default: a block of 0 bytes carries no
// message.
constexpr LdTransactionKey kTransaction[] = {
    {"Prot", kLdSelectedProtocol, 0, nullptr, nullptr},
    {"Stn", Row::kStation, 2, nullptr, nullptr},
    {"Format", Row::kFormat, 0, nullptr, nullptr},
    {"AddrForm", Row::kAddrForm, 0, nullptr, nullptr},
    {"BlockSize", Row::kBlockSize, 32, nullptr, nullptr},
    {"MaxAddress", Row::kMaxAddress, 0, nullptr, nullptr},
    {"AddressBase", Row::kAddressBase, 0, nullptr, nullptr},
    {"ClockIO", Row::kClock, 0, "", nullptr}};

constexpr LdDriverSpec kSpec = {
    "ModBus RTU", "ModBus", LdFunctions({1, 2, 3, 4}), 10, 15, {1, 9600, 8, 1, 'N'},
    kSettings, std::size(kSettings), kConfig, std::size(kConfig),
    kTransaction, std::size(kTransaction)};

// Bit references sort first, and a difference counts bits as soon as the first address carries
// one.
constexpr ModbusFamilyRules kRules = {&kModbusMasterDialect, true, false};

// "Coil", "Input", "Input reg" and "Holding reg" ranges of the addressing
// page for the addressing shown on it.
std::string RangeText(char registerClass, const ModbusAddressing& mode) {
  const unsigned start = mode.oneBased ? 1 : 0;
  const unsigned end = mode.sixDigit ? 65535 : 9999;
  char buf[32];
  if (registerClass == '0') {
    // For coils the class digit 0 is simply part of the zero padding, hence one more digit than
    // below. In hexadecimal the end 9999 shows as 0270F and 65535 as 0FFFF.
    std::snprintf(buf, sizeof buf, mode.hexadecimal ? "%05X-%05X" : mode.sixDigit ? "%06u-%06u" : "%05u-%05u",
                  start, end);
  } else {
    std::snprintf(buf, sizeof buf, mode.hexadecimal ? "%c%04X-%c%04X" : mode.sixDigit ? "%c%05u-%c%05u" : "%c%04u-%c%04u",
                  registerClass, start, registerClass, end);
  }
  return buf;
}

ModbusAddressing PageAddressing(const CLdFormPage& page) {
  // Each group is asked for by the id of its first radio. Reading the page and not the driver
  // makes the ranges follow choices that are not stored yet.
  return {page.Choice(1013) != 0, page.Choice(1017) != 0, page.Choice(1015) != 0};
}

}  // namespace

const LdLibraryInfo& LdGetLibraryInfo() {
  static const LdLibraryInfo info = {"MODICON", nullptr, kProtocols, 2, kModbusFamilyStrings, std::size(kModbusFamilyStrings)};
  return info;
}

CLdDriver* LdCreateDriver() { return new (std::nothrow) CModbusMasterDriver; }

CModbusMasterDriver::CModbusMasterDriver() : CModbusFamilyDriver(kSpec, kRules) {}

ModbusAddressing CModbusMasterDriver::Addressing() const {
  // The row names differ from the fields they fill: kAddrForm selects the start at 1, kAddressBase
  // selects hexadecimal.
  return {Setting(kAddrForm) != 0, Setting(kMaxAddress) != 0, Setting(kAddressBase) != 0};
}

std::string CModbusMasterDriver::CustomSettingText(int) {
  std::string text;
  // The empty register is refused by the writer, which leaves the text empty. Otherwise the text
  // follows the current addressing: the same register shows as 40001 or 400001.
  FormatModbusAddress(text, clock_, Addressing());
  return text;
}

void CModbusMasterDriver::SetCustomSetting(int, const std::string& text) {
  // A text that cannot be read leaves the register as far as it was read.
  std::string copy = text;
  ParseModbusAddress(copy.data(), clock_, Addressing());
}

int16_t CModbusMasterDriver::GetDefaultSerialCommPar(int16_t* port, int32_t* baud,
                                                     int16_t* dataBits, int16_t* stopBits,
                                                     char* parity) {
  CLdTableDriver::GetDefaultSerialCommPar(port, baud, dataBits, stopBits, parity);
  // Must follow the base call, which would otherwise overwrite the 7 with the table's 8.
  if (SelectedProtocolName() == "ModBus ASCII") *dataBits = 7;
  return 1;
}

std::vector<std::unique_ptr<CLdSettingsPage>> CModbusMasterDriver::SettingsPages() {
  // The callbacks on these pages capture this driver, so it must outlive them.
  auto settings = std::make_unique<CLdFormPage>(1);
  AddModbusStation(*settings, *this, kStation, "&Default station:");
  AddModbusBlockSize(*settings, *this, kBlockSize, {1, 128, true});
  // The page is stored before the addressing page: the clock register is
  // read with the addressing in force before the sheet.
  settings->Group("Controller clock")
      .Text(193, "&Clock register", {}, [this] { return CustomSettingText(kClock); },
            [this](const std::string& text) { SetCustomSetting(kClock, text); });

  auto addressing = std::make_unique<CLdFormPage>(7);
  addressing->Group("&StartAddress").Radios({{1013, "&0", 0, nullptr}, {1014, "&1", 1, nullptr}}, *this, kAddrForm);
  addressing->Group("&MaxAddress")
      .Radios({{1017, "&9999", 0, nullptr}, {1018, "&65535", 1, nullptr}}, *this, kMaxAddress);
  addressing->Group("&Format")
      .Radios({{1015, "&Decimal", 0, nullptr}, {1016, "&Hexadecimal", 1, nullptr}}, *this, kAddressBase);
  addressing->Group(nullptr);
  const struct {
    int id;
    const char* text;
    char registerClass;
  } ranges[] = {{1019, "Coil", '0'}, {1020, "Input", '1'}, {1021, "Input reg", '3'}, {1022, "Holding reg", '4'}};
  for (const auto& r : ranges) {
    // Copied so that the callback, which runs after the loop has ended, holds its own class digit.
    const char registerClass = r.registerClass;
    addressing->Static(r.id, r.text, CLdFormPage::Source([registerClass](const CLdFormPage& page) {
                         return RangeText(registerClass, PageAddressing(page));
                       }));
  }

  return LdPageList(std::move(settings), std::move(addressing), MakeModbusDataFormatPage(*this, kFormat));
}
