/*
 * Narrows a register signal to two data types, each still subject to the base class's check.
 */
#include "terminal/setup/SetupProperties.h"

bool RegisterIOProperty::SupportsDatatype(int32_t datatype) const {
  return (datatype == kSigned16 || datatype == kBCD16) && IOProperty::SupportsDatatype(datatype);
}
