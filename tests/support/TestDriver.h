#pragma once
// A PLC driver in memory, for tests of everything that works through a
// DPLCDriver (I/O properties, series copy, driver configuration, transfer).
// MakeTestDriver() gives a valid wrapper bound to it; no library is loaded.
//
// Address syntax (letters in any case; the driver upper-cases the text it is
// handed in place, as some real libraries do, so the wrapper's copy is
// tested too):
//   M0 .. M9999  bit devices    (IsDigital 1, datatype 1 "Bit")
//   D0 .. D9999  word devices   (IsAnalog 1, default datatype 2 "Signed 16-bit")
//   then an optional index register I1 .. I8, then an optional datatype
//   suffix of a word device: "+" 8, "L" 16, "L+" 64, "RF" 256, "SH" 4096.
//   Examples: M12, D100, D10I3, D10L, d7i2rf. A station prefix ("3>D100")
//   is the wrapper's business.
// Order (CmpIO): D before M, then by number. AddIO steps the number and
// fails beyond 0 .. 9999; SubtractIO gives a - b of the same device and
// fails across devices. SplitIO gives the base ("D10"), the datatype and the
// index register; BuildIO joins them (datatype 1 only on M, 2/8/16/64/256/4096
// only on D).
// Neutral notation: "SimplIO=<address>;" (IOToConvNotation/IOFromConvNotation).
// Failures set the last error -6 with "Invalid address".
// Protocol "TEST", model "TEST-PLC"; one configuration string "Speed"
// (default 9600; transaction string "Speed=<n>\n"); a general driver image of
// 256 bytes whose byte i is i; GetDriverInfo: "Test driver", version 0x010200,
// id 0x7E000001.

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "drivers/host/DPLCDriver.h"

namespace test_driver {

// The entry points (all required ones and GetDatatypeInfo, IsFunctionValidOnPort,
// SetAppFlags, the terminal image calls).
LdEntryPoints EntryPoints();

// Back to the start: configuration default, no recorded calls, no error.
void Reset();

// How often each entry point was called (by name without "ld_"), and the
// address text of the latest address call as the driver received it.
int Calls(const std::string& entryPoint);
const std::string& LastAddress();
// The flags of the latest ld_SetAppFlags call (0 before any).
uint32_t LastAppFlags();

// The image the driver hands out (the general one, and the one of a named
// terminal series) and its information (version major << 16 | minor << 8 |
// build, identifier); Reset brings back the defaults above.
void SetImage(const std::string& bytes);
void SetSeriesImage(const std::string& series, const std::string& bytes);
void SetDriverInfo(int32_t version, int32_t id);
// With silent errors the driver refuses as before but leaves no error text.
void SetSilentErrors(bool on);
// With quiet parsing an address the driver cannot read sets no error at all,
// as the driver libraries' address syntax does: the last error stays the
// one an earlier call left.
void SetQuietParsing(bool on);
// Compound validation: with errors set (address, text), the driver asks for
// the check and fails it with them; CompoundList() holds the addresses the
// latest CompoundValidate checked.
void SetCompoundErrors(const std::vector<std::pair<std::string, std::string>>& errors);
const std::vector<std::string>& CompoundList();

}  // namespace test_driver

// A valid wrapper bound to the test driver (GetName() gives "test_drv").
std::unique_ptr<DPLCDriver> MakeTestDriver();
