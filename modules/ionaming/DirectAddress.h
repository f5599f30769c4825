#pragma once
// IEC 61131-3 direct addresses (%IX12, %MW1.5) in the PLC's own device
// notation (X12, D100, WR3), and the order of device addresses.
//
// Two flavours, chosen by the protocol name of the I/O naming object: the
// MEWTOCOL flavour when the protocol starts with "MEWTOCOL-COM" (any case),
// the Paldor flavour for every other protocol and for none. Within the
// Paldor flavour, "Paldor KZ CPU" writes X and Y numbers in octal; the other
// protocols write B, W, X, Y, SB and SW numbers in hexadecimal.

#include <string>
#include <string_view>

namespace ionaming {

enum class AddressFlavour { Paldor, Mewtocol };

AddressFlavour FlavourOf(std::string_view protocol);

enum class Conversion {
  Converted,      // the address is now in device notation
  NotRecognised,  // left as written
  Emptied,        // a malformed form: the address is now empty
};

// Converts an address that starts with "%" in place.
Conversion ConvertDirectAddress(std::string& address, std::string_view protocol);

// The device kind that orders addresses: a higher kind sorts later; 0 is a
// device without a kind and sorts first.
int GetDeviceKindIndex(std::string_view address, AddressFlavour flavour);

// The order of two addresses: by device kind; within a kind by the device
// number (the first five characters after the device letter, right-aligned),
// within kind 0 by the text after the first character; both without regard
// to case.
int CompareAddresses(std::string_view a, std::string_view b, AddressFlavour flavour);

}  // namespace ionaming
