#pragma once
// What the controller selection offers a terminal: a driver's protocol and
// PLC model fit when the terminal accepts them, the driver can select them,
// run with the terminal's resources and, where the terminal checks them,
// its interface versions overlap the terminal's; and when the driver talks
// through an expansion card (a fieldbus driver), the terminal takes that
// card: the model's port table names card ports that some terminals take
// no card for, and a controller there would have no port at all. The
// controller selection lists exactly these; a new project takes no other.

#include <cstdint>
#include <string>
#include <vector>

class DPLCDriver;
class DriverIdentity;
class TerminalModel;

// The two version ranges overlap: [D1, D2] with [T1, T2] and [D3, D4] with
// [T3, T4], compared as unsigned 16-bit numbers.
bool DriverInterfaceVersionsFit(const uint16_t terminal[4], const uint16_t driver[4]);

// The resource codes of a terminal's features (2-11 and 13 or else 12),
// in the order the drivers are handed them.
std::vector<int16_t> TerminalResourceCodes(const TerminalModel& terminal);

// Whether model m of protocol p of the driver fits the terminal; the names
// of the protocol and the model come back.
bool ModelFitsTerminal(TerminalModel& terminal, DPLCDriver& driver, int16_t protocol, int16_t model,
                       std::string* protocolName = nullptr, std::string* modelName = nullptr);

// Whether the driver's protocol and model of the identity are offered for
// the terminal (the driver is the identity's, already loaded).
bool IsControllerOffered(TerminalModel& terminal, DPLCDriver& driver, const DriverIdentity& identity);

// The first controller offered for the terminal among the registered driver
// libraries, in their order: the first protocol of a library that has a
// fitting model and its first fitting model. False when none fits.
bool FirstOfferedController(TerminalModel& terminal, DriverIdentity& identity);
