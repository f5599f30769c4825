/*
 * Accepts an empty address without asking a driver, and refuses a non-empty one while no driver is
 * current.
 */
#include "codec/RecordCodec.h"

#include "drivers/host/DPLCDriver.h"
#include "model/core/CurrentContext.h"
#include "model/core/IOProperty.h"

int RecordCodec::CheckIOReference(const IOProperty& address) const {
  if (address.IsEmpty()) return 0;
  DPLCDriver* driver = GetCurrentDriver();
  return driver && driver->ValidateIO(address.GetAddress()) ? 0 : 1008;
}
