// The one function of the codec interface that is not inline, and so the
// home of its type information and table of virtual functions: it lives in
// the data model's core, which every library that asks a codec links, so
// that asking a codec (a dynamic_cast to one of its rule interfaces among
// them) never reaches up into the codec library.
#include "codec/RecordCodec.h"

#include "drivers/host/DPLCDriver.h"
#include "model/core/CurrentContext.h"
#include "model/core/IOProperty.h"

int RecordCodec::CheckIOReference(const IOProperty& address) const {
  if (address.IsEmpty()) return 0;
  DPLCDriver* driver = GetCurrentDriver();
  return driver && driver->ValidateIO(address.GetAddress()) ? 0 : 1008;
}
