#pragma once
// The address syntax of the six H-series libraries: an optional station
// "nn:", a device letter, a number in the device's base (X, Y, B and W
// hexadecimal, the others decimal), a datatype suffix and an index register;
// and the range tables of the 23 specific models. The libraries differ only
// in the device set (PaldorClassicDevices).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "drivers/skeleton/LdAddressSyntax.h"

struct PaldorClassicAddress {
  uint8_t suffix = 0;
  uint8_t indexRegister = 0;
  char device = 0;  // 0: no device (the empty address)
  uint16_t number = 0;
  uint8_t station = 0;  // kPaldorClassicNoStation without a prefix
};

inline constexpr uint8_t kPaldorClassicNoStation = 255;

struct PaldorClassicDevices {
  const char* letters;     // in table order
  const char* bases;       // per letter: '0' decimal, '1' hexadecimal, '2' octal
  const char* bitDevices;  // letters that address single bits
  bool arRefusedOnBits;    // suffix "AR" is not taken on a bit device
};

// The base of a device letter (10, 16 or 8), 0 for a character that is no
// device letter. Letters are compared as they are (no upper-casing).
int PaldorClassicBase(const PaldorClassicDevices& devices, char letter);

// Reads an address; the caller's text is upper-cased in place. The empty
// text and a single line feed are the empty address. False for a text that
// is no address.
bool ParsePaldorClassicAddress(char* text, PaldorClassicAddress& out, const PaldorClassicDevices& devices);
// Writes an address; false (nothing written) without a device.
bool FormatPaldorClassicAddress(std::string& out, const PaldorClassicAddress& address,
                                const PaldorClassicDevices& devices);
bool IsPaldorClassicBitDevice(const PaldorClassicAddress& address, const PaldorClassicDevices& devices);

// The generic model, whose addresses are valid on their syntax alone.
inline constexpr const char* kPaldorClassicGenericModel = "PaldorH";
// True when a range of the model's table holds the address; false for a
// model without a table.
bool CheckPaldorClassicModelRange(std::string_view model, const PaldorClassicAddress& address);
