#pragma once
// The protocol class of the two FA 1:1 link libraries: the Idec address
// syntax on the library's tables, no settings, a sheet with the version page
// only. Both libraries carry the same code; their tables differ.

#include "drivers/idec_fa/IdecDriver.h"
#include "drivers/skeleton/LdError.h"

class CIdecFaDriver : public CIdecDriver {
 public:
  using CIdecDriver::CIdecDriver;

  // There is no setting: every index answers an empty key and value.
  int16_t GetConfigurationString(int16_t, char* key, uint16_t keyLen, char* value, uint16_t valueLen) override {
    if (!ld::CopyOut("", key, keyLen)) return 0;
    return ld::CopyOut("", value, valueLen);
  }
};
