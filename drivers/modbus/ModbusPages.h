#pragma once
// Settings pages and page parts of the MODBUS drivers that the slave, the
// MEMOBUS and the VLC drivers show too.

#include <memory>

#include "drivers/skeleton/LdFormPage.h"
#include "drivers/skeleton/LdTableDriver.h"

// The string table of the family's libraries: the captions of their pages.
inline constexpr LdStringEntry kModbusFamilyStrings[] = {{1, "Settings"},  {3, "Data format"},
                                                         {4, "About"},     {5, "Version"},
                                                         {7, "Addressing"}, {10001, "Driver configuration"}};

// Group "Station selection": the station edit 191, a whole number 0 to 63.
void AddModbusStation(CLdFormPage& page, CLdTableDriver& driver, int row, const char* label);
// Group "Comm setting": the block size edit 192 and "&bytes per message".
void AddModbusBlockSize(CLdFormPage& page, CLdTableDriver& driver, int row, LdNumberRule rule);

// The "Data format" page (caption text 3): Motorola (0) or Intel (1) word
// order of 32-bit values, radios 1011 and 1012.
std::unique_ptr<CLdFormPage> MakeModbusDataFormatPage(CLdTableDriver& driver, int formatRow);
