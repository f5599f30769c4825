// The VLC serial protocol class, built on the MODBUS master's: coils "C" and
// registers "R" with a decimal number, read into the MODBUS register record;
// the default station and the block size.

#include <cstdio>
#include <iterator>
#include <new>

#include "drivers/modbus/ModbusFamilyDriver.h"
#include "drivers/modbus/ModbusPages.h"
#include "drivers/skeleton/LdScan.h"

namespace {

// The values number the rows of kSettings; the tables below and the settings page refer to them,
// so both orders must change together.
enum Row { kStation, kBlockSize };

constexpr LdPlcModelRecord kModels[] = {{"Serial", "VLC"}};

constexpr LdProtocolRecord kProtocols[] = {
    {"Serial", "Serial", kModels, 1, "VLC Serial", "VLCSER", {0x01, 0x14, 0x00, 0x01}, {1, 1, 1, 1}},
};

constexpr LdStringEntry kStrings[] = {
    {1, "Settings"}, {4, "About"}, {5, "Version"}, {10001, "Driver configuration"}};

constexpr LdSettingDef kSettings[] = {{LdSettingKind::Int16, 2, nullptr}, {LdSettingKind::Int32, 32, nullptr}};
constexpr LdConfigKey kConfig[] = {{"DefaultStation", kStation}, {"BlockSize", kBlockSize}};
// An absent block size keeps its default: a block of 0 bytes carries no
// message.
constexpr LdTransactionKey kTransaction[] = {{"Stn", kStation, 2, nullptr, nullptr},
                                             {"BlockSize", kBlockSize, 32, nullptr, nullptr}};

constexpr LdDriverSpec kSpec = {
    "Serial", "Serial", LdFunctions({1, 2, 3}), 10, 15, {1, 38400, 7, 1, 'N'},
    kSettings, std::size(kSettings), kConfig, std::size(kConfig),
    kTransaction, std::size(kTransaction)};

constexpr ModbusFamilyRules kRules = {&kModbusMasterDialect, false, false};

// Supplies only the address text, the addressing and the settings page; the rest comes from the
// base class, steered by kSpec and kRules.
class CVlcSerialDriver : public CModbusFamilyDriver {
 public:
  CVlcSerialDriver() : CModbusFamilyDriver(kSpec, kRules) {}

  // References are always read as start-0 decimal ones.
  ModbusAddressing Addressing() const override { return {}; }

  // Reads a station, then C or R, a decimal number and the tail. The text is upper-cased in the
  // caller's buffer, so lower-case letters work and the buffer is changed. After a failure out may
  // be partly filled.
  bool Parse(char* text, ModbusAddress& out) override {
    ld::UpperInPlace(text);
    out = ModbusAddress{};
    std::string_view t(text);
    // An empty address is accepted and leaves out at its defaults.
    if (t.empty() || t == "\n") return true;
    while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
    std::string_view rest;
    // The test for an empty rest must come before rest.front() is read below.
    if (!ReadModbusStation(t, out.station, rest) || rest.empty()) return false;
    if (rest.front() == 'C') out.registerClass = '0';
    else if (rest.front() == 'R') out.registerClass = '4';
    else return false;
    const std::string_view after = rest.substr(1);
    int64_t number = 0;
    // The range check makes the narrowing to 16 bits below lossless: 65535 passes, 65536 is
    // refused.
    if (!ld::ScanSigned(after, number) || number < 0 || number > 65535) return false;
    out.number = static_cast<uint16_t>(number);
    // The scan yields only the value, so the digits are counted again to find where the tail
    // begins: "12" leaves an empty tail, "12X" leaves "X".
    size_t digits = 0;
    while (digits < after.size() && ld::IsDecimalDigit(after[digits])) ++digits;
    return ReadModbusTail(after.substr(digits), out);
  }

  bool Format(const ModbusAddress& a, std::string& out) override {
    // An address without a register class has no text, nor has one with suffix 5 or 6.
    if (!a.registerClass || a.suffix == 5 || a.suffix == 6) return false;
    char buf[16];
    // The number is padded to at least four digits: 12 in class '4' becomes "R0012", while 65535
    // keeps its five. Every class other than '4' is written as C.
    std::snprintf(buf, sizeof buf, "%c%04d", a.registerClass == '4' ? 'R' : 'C', a.number);
    out = ModbusStationText(a.station) + buf + ModbusTailText(a);
    return true;
  }

  // Each helper ties its field to a row of the settings, so the page edits the same values that
  // the tables above name.
  std::vector<std::unique_ptr<CLdSettingsPage>> SettingsPages() override {
    auto settings = std::make_unique<CLdFormPage>(1);
    AddModbusStation(*settings, *this, kStation, "&Default station:");
    AddModbusBlockSize(*settings, *this, kBlockSize, {});
    return LdPageList(std::move(settings));
  }
};

}  // namespace

const LdLibraryInfo& LdGetLibraryInfo() {
  // Static, so the returned reference stays valid after the call. The protocol count is written by
  // hand and must follow kProtocols.
  static const LdLibraryInfo info = {"Steeplechase", nullptr, kProtocols, 1, kStrings, std::size(kStrings)};
  return info;
}

// Each call makes a new object; null is returned when its memory cannot be had.
CLdDriver* LdCreateDriver() { return new (std::nothrow) CVlcSerialDriver; }
