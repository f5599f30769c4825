/*
 * Implements address reading, writing, distance, stepping and ordering for the MODBUS drivers. The
 * dialect and two rule flags come from the concrete driver, and Addressing() is asked anew for
 * each conversion, so a changed setting takes effect at once. Stored bits are one higher than bit
 * numbers throughout.
 */
#include "drivers/modbus/ModbusFamilyDriver.h"

bool CModbusFamilyDriver::Parse(char* text, ModbusAddress& out) {
  return ParseModbusAddress(text, out, Addressing(), *rules_.dialect);
}

bool CModbusFamilyDriver::Format(const ModbusAddress& address, std::string& out) {
  return FormatModbusAddress(out, address, Addressing());
}

bool CModbusFamilyDriver::Difference(const ModbusAddress& a, const ModbusAddress& b,
                                     int32_t& difference) {
  const int32_t registers = int32_t{a.number} - int32_t{b.number};
  const bool countBits = rules_.bitDifferenceNeedsBoth ? a.bit && b.bit : a.bit != 0;
  // The stored offset of 1 cancels out: 40002.0 minus 40001.15 is 16 + 1 - 16 = 1.
  difference = countBits ? registers * 16 + a.bit - b.bit : registers;
  return true;
}

void CModbusFamilyDriver::Step(ModbusAddress& address, int32_t n) {
  if (!address.bit) {
    // Unsigned arithmetic lets a negative n step back and wraps at the ends: 65535 plus 1 gives 0.
    address.number = static_cast<uint16_t>(address.number + static_cast<uint32_t>(n));
    return;
  }
  // A bit moves forward only, from bit 15 to bit 0 of the next register.
  if (n <= 0) return;
  const int64_t position = int64_t{address.number} * 16 + (address.bit - 1) + n;
  address.number = static_cast<uint16_t>(position / 16);
  address.bit = static_cast<uint8_t>(position % 16 + 1);
}

int CModbusFamilyDriver::Compare(const ModbusAddress& a, const ModbusAddress& b) {
  if (int r = LdOrder(a.station, b.station)) return r;
  // Tested before class and number, so within a station 40009.0 sorts ahead of a plain 00001.
  if (rules_.bitReferencesFirst && (a.bit != 0) != (b.bit != 0)) return a.bit ? -1 : 1;
  if (int r = LdOrder(a.registerClass, b.registerClass)) return r;
  if (int r = LdOrder(a.number, b.number)) return r;
  return LdOrder(a.bit, b.bit);
}
