#pragma once
// The vocabulary tables between the program and the tag server: PLC model
// keys and numbers, terminal model numbers, datatype codes and sizes, and
// the device texts the server spells otherwise.

#include <cstdint>
#include <optional>
#include <string>

namespace taglink {

int32_t GetPLCModelNumber(const std::string& key);
std::string GetPLCModelKey(int32_t number);
int32_t GetTerminalModelNumber(const std::string& name);

// By the program's datatype flag.
std::string GetDatatypeName(int32_t flag);
int16_t ToServerDatatype(int32_t flag);
int16_t ServerDatatypeSize(int32_t flag);
// By the server's code.
int32_t FromServerDatatype(int32_t code);

// Both turn the text to upper case first. FromServerDevice refuses the timer
// and counter contacts and coils (text emptied, answer false).
std::string ToServerDevice(const std::string& device);
bool FromServerDevice(std::string& device);

// Addresses. The bit number of an address is the part after its last '.',
// in hexadecimal.
std::optional<int32_t> BitNumber(const std::string& io);
// A number in base 8 or 16 (lower-case digits), else in decimal.
std::string InBase(int32_t number, int32_t base);
// Device text and number of an (upper-case) address in the base of its
// number part: the number starts at the first digit of the base after the
// first character ("SB" stays whole in base 16); for another base the device
// is the first character and the number 0.
struct SplitAddressParts {
  std::string device;
  int32_t number = 0;
};
SplitAddressParts SplitAddress(const std::string& io, int32_t base);
// The devices that are bits whatever the driver says.
bool IsBitDevice(const std::string& device);
// The address a change from the server is handed out with: device and
// number in the base, and for a bit (datatype 1) of an address with '.', the
// bit number in hexadecimal.
std::string ChangeAddress(const std::string& device, int32_t number, const std::string& io, int32_t datatype,
                          int32_t base);

}  // namespace taglink
