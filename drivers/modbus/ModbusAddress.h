#pragma once
// The MODBUS register reference: a register class digit and a register
// number, with an optional station "n:", bit ".b", index register "In" and
// datatype suffix. The master reads it in three addressing forms (start 0 or
// 1, five- or six-digit decimal, hexadecimal); the slave and the VLC drivers
// read their own variants into the same record and write it with the same
// writer.

#include <cstdint>
#include <string>
#include <string_view>

struct ModbusAddress {
  uint8_t suffix = 0;         // 0 none, 1 to 19
  uint8_t indexRegister = 0;  // 0 none, 1 to 8
  uint8_t station = 0;        // kModbusNoStation when the text has none
  char registerClass = 0;     // '0' coil, '1' input, '3' input register, '4' holding; 0 empty
  uint16_t number = 0;
  uint8_t bit = 0;            // 0 the whole register, else bit number + 1
};

inline constexpr uint8_t kModbusNoStation = 255;

// The three addressing settings of the master.
struct ModbusAddressing {
  bool oneBased = false;    // register numbers start at 1
  bool sixDigit = false;    // maximum address 65535: six-digit decimal references
  bool hexadecimal = false;
};

// How a driver of the family reads the reference text.
struct ModbusDialect {
  bool upperCase;           // the caller's text is upper-cased in place first
  const char* letters;      // the characters allowed besides the digits
  bool hexNumberRun;        // the number text runs over 0-9 and A-F (else 0-9)
  int suffixCount;          // suffix indexes tried, from this one down to 1
};

extern const ModbusDialect kModbusMasterDialect;

// The suffix texts of the family: the 18 of the skeleton and 19 "BY".
const char* ModbusSuffixText(int index);

// Each part of a reference (station text, number text, tail) holds at most
// this many characters; a longer part is refused, never cut.
inline constexpr size_t kModbusPartLimit = 19;

// Reads a reference (false: refused). The empty text and a single line feed
// are the empty reference. `out` is filled as far as reading got.
bool ParseModbusAddress(char* text, ModbusAddress& out, const ModbusAddressing& mode,
                        const ModbusDialect& dialect = kModbusMasterDialect);
// Writes a reference; false (out untouched) for the empty reference or the
// preset suffixes.
bool FormatModbusAddress(std::string& out, const ModbusAddress& address,
                         const ModbusAddressing& mode);
// A coil or input, or a register bit.
bool IsModbusBitAddress(const ModbusAddress& address);

// Pieces of the reader that the family's other syntaxes share.
// The station before the first ':' (low 8 bits of its decimal value); rest
// gets the text after it. Without ':' the station is none and rest is text.
// False for a station text longer than kModbusPartLimit.
bool ReadModbusStation(std::string_view text, uint8_t& station, std::string_view& rest);
// The datatype suffix (the preset suffixes "PRE" and "LP" refuse the
// reference) and the index register of a tail.
bool ReadModbusTail(std::string_view tail, ModbusAddress& out, int suffixCount = 18);
// "%02d:" of a station that is set, nothing for none.
std::string ModbusStationText(uint8_t station);
// "I" and the digit of an index register 1 to 8, then the suffix text.
std::string ModbusTailText(const ModbusAddress& address);
