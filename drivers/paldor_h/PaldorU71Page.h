#pragma once
// The settings of the H-series Ethernet unit U71 beyond the station, and its
// settings page.

#include <memory>

#include "drivers/skeleton/LdSettingsSheet.h"

class CLdTableDriver;

// The rows of the U71's settings table.
enum PaldorU71Setting { kStation, kAddress, kOwnPort, kUnitPort, kTimeOut, kProtocol };

// "U71 Configuration": the station (shown, not editable), the address, the
// two ports, the time-out and UDP or TCP; the terminal's own port is not
// used with TCP.
std::unique_ptr<CLdSettingsPage> MakePaldorU71Page(CLdTableDriver& driver);
