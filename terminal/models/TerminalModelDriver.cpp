// The operations of the terminal model that take a driver identity (kept in a
// file of their own, so that only their callers need the driver host).

#include "drivers/host/DPLCDriver.h"
#include "terminal/models/TerminalModel.h"

bool TerminalModel::GetDefaultController(DriverIdentity& identity) const {
  std::string driver, protocol, model;
  if (!GetDefaultControllerNames(driver, protocol, model)) return false;
  identity = DriverIdentity(driver, protocol, model);
  return true;
}

bool TerminalModel::SupportsController(const DriverIdentity& identity) const {
  return SupportsControllerCode(identity.GetLegacyModelCode(),
                                static_cast<uint32_t>(identity.GetLegacyProtocolFlags()));
}
