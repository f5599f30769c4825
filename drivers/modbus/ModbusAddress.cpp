/*
 * Converts MODBUS register references between text and the ModbusAddress record. Reading splits
 * the text into station, number and tail, turns the number into a class digit and a register
 * number according to the addressing mode, then takes bit, index register and suffix from the
 * tail. Writing puts the same parts back in the same order. The record keeps no addressing mode,
 * so a caller must supply the mode for each conversion.
 */
#include "drivers/modbus/ModbusAddress.h"

#include <cstdio>
#include <cstring>

#include "drivers/skeleton/LdScan.h"
#include "drivers/skeleton/LdTables.h"
#include "platform/CRuntime.h"

const ModbusDialect kModbusMasterDialect = {true, ":ILR+BFSHDACE.", true, 18};

const char* ModbusSuffixText(int index) { return index == 19 ? "BY" : LdSuffixText(index); }

bool ReadModbusStation(std::string_view text, uint8_t& station, std::string_view& rest) {
  rest = text;
  const ld::StationPrefix prefix = ld::TakeStationPrefix(rest);
  if (prefix.text.size() > kModbusPartLimit) return false;
  station = prefix.present ? static_cast<uint8_t>(prefix.value & 0xFF) : kModbusNoStation;
  return true;
}

bool ReadModbusTail(std::string_view tail, ModbusAddress& out, int suffixCount) {
  out.suffix = static_cast<uint8_t>(ld::FindSuffix(tail, suffixCount, ModbusSuffixText));
  // The suffix is already stored when the reference is refused, but the index register is not yet
  // read.
  if (out.suffix == 5 || out.suffix == 6) return false;  // no preset datatypes
  out.indexRegister = ld::IndexRegisterAfterFirstI(tail);
  return true;
}

bool ParseModbusAddress(char* text, ModbusAddress& out, const ModbusAddressing& mode,
                        const ModbusDialect& dialect) {
  // This changes the caller's buffer even when the reference is refused later.
  if (dialect.upperCase) ld::UpperInPlace(text);
  out = ModbusAddress{};
  std::string_view t(text);
  // Only a text that is empty from the start counts as the empty reference; one of nothing but
  // spaces is refused below for want of a number.
  if (t.empty() || t == "\n") return true;
  while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
  for (char c : t)
    if (!ld::IsDecimalDigit(c) && !std::strchr(dialect.letters, c)) return false;

  std::string_view rest;
  if (!ReadModbusStation(t, out.station, rest)) return false;
  size_t n = 0;
  // With hexNumberRun the letters A to F join the number text in decimal mode too, where the value
  // stops before them: "40001B" reads as 40001 with an empty tail.
  while (n < rest.size() && (dialect.hexNumberRun ? ld::IsHexDigitUpper(rest[n]) : ld::IsDecimalDigit(rest[n])))
    ++n;
  const std::string_view number = rest.substr(0, n);
  const std::string_view tail = rest.substr(n);
  if (number.empty() || number.size() > kModbusPartLimit || tail.size() > kModbusPartLimit) return false;

  if (mode.hexadecimal) {
    const int64_t value = ld::LeadingNumber(number, 16);
    if (value > 0x4FFFF) return false;
    // The fifth hex digit from the right is the class: 4001F gives class '4' and number 0x001F,
    // which is 31.
    out.registerClass = static_cast<char>('0' + value / 0x10000);
    out.number = static_cast<uint16_t>(value % 0x10000);
  } else {
    // The decimal number ends at the first letter; a number text that
    // begins with a letter names no register.
    size_t digits = 0;
    const int64_t value = ld::LeadingNumber(number, 10, &digits);
    const int64_t span = mode.sixDigit ? 100000 : 10000;
    if (digits == 0 || value > 5 * span - 1) return false;
    // Only six-digit references can fail here: 465535 gives class '4' and number 65535, but 470000
    // leaves 70000, which does not fit the 16-bit number.
    if (value % span > 65535) return false;
    out.registerClass = static_cast<char>('0' + value / span);
    out.number = static_cast<uint16_t>(value % span);
  }
  // The number is kept as typed, not shifted to start at 0: 40001 stores 1 in either base.
  if (mode.oneBased && out.number == 0) return false;

  if (!tail.empty() && tail.front() == '.') {
    size_t digits = 0;
    const int64_t bit = ld::LeadingNumber(tail.substr(1), 10, &digits);
    if (digits == 0 || bit > 15) return false;
    // Stored one higher because 0 means the whole register: ".0" becomes 1 and ".15" becomes 16.
    out.bit = static_cast<uint8_t>(bit + 1);
  }
  return ReadModbusTail(tail, out, dialect.suffixCount);
}

std::string ModbusStationText(uint8_t station) {
  if (station == kModbusNoStation) return {};
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02d:", station);
  return buf;
}

std::string ModbusTailText(const ModbusAddress& address) {
  std::string text;
  if (address.indexRegister >= 1 && address.indexRegister <= 8) {
    text += 'I';
    text += static_cast<char>('0' + address.indexRegister);
  }
  return text + ModbusSuffixText(address.suffix);
}

bool FormatModbusAddress(std::string& out, const ModbusAddress& address,
                         const ModbusAddressing& mode) {
  if (!address.registerClass || address.suffix == 5 || address.suffix == 6) return false;
  std::string text = ModbusStationText(address.station);
  text += address.registerClass;
  char buf[16];
  // The class digit is already written, so only the number is padded: class '4' with number 1
  // becomes 40001, or 400001 in six-digit form.
  std::snprintf(buf, sizeof buf, mode.hexadecimal ? "%04X" : mode.sixDigit ? "%05d" : "%04d",
                static_cast<int>(address.number));
  text += buf;
  if (address.bit) {
    std::snprintf(buf, sizeof buf, ".%d", address.bit - 1);
    text += buf;
  }
  text += ModbusTailText(address);
  out = text;
  return true;
}

bool IsModbusBitAddress(const ModbusAddress& address) {
  return address.registerClass == '0' || address.registerClass == '1' || address.bit != 0;
}
