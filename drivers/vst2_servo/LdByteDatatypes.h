#pragma once
// The later variant of the datatype table that the servo library and the
// MODBUS slave library carry: it knows "Byte 8-bit" (0x10000, suffix "B")
// and numbers the other datatypes one higher from code 2 on, the byte
// datatype taking code 2.

#include <cstdint>

#include "drivers/skeleton/LdTables.h"

inline constexpr int32_t kLdByte = 0x10000;

// The row of a flag in the later table, or null.
const LdDatatypeRow* LdFindByteTableDatatype(int32_t flag);
