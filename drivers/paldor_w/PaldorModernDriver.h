#pragma once
// What the two W-series libraries share around their two address syntaxes:
// 32-bit device numbers, the station and the terminal capability flag as
// settings (the flag set by TerminalSupportsLoadableDrivers), one generic
// model without range checks.

#include <cstdint>
#include <string_view>

#include "drivers/paldor_h/PaldorFamily.h"
#include "drivers/skeleton/LdScan.h"

namespace paldor {

inline constexpr int kCapabilityRow = 1;
inline constexpr LdSettingDef kModernSettings[] = {{LdSettingKind::Int16, 0, nullptr},
                                                   {LdSettingKind::Int32, 1, nullptr}};

// A 32-bit device number read from text as scanf "%ld" or "%lx" reads it
// (blanks, sign, digits of the base; hexadecimal up to FFFFFFFF, which is
// -1). Scanned is false when no digit could be read (number 0); a value
// beyond 32 bits gives false, since cutting it would name another address.
inline bool ReadModernNumber(std::string_view text, int base, int32_t& number, bool& scanned) {
  int64_t value = 0;
  number = 0;
  scanned = ld::ScanSigned(text, value, nullptr, base);
  if (!scanned) return true;
  const int64_t low = base == 10 ? INT32_MIN : -int64_t{UINT32_MAX};
  const int64_t high = base == 10 ? INT32_MAX : int64_t{UINT32_MAX};
  if (value < low || value > high) return false;
  number = static_cast<int32_t>(static_cast<uint32_t>(value));
  return true;
}

template <class Rec>
class CModernDriver : public CDriver<Rec> {
 public:
  using CDriver<Rec>::CDriver;

  int16_t TerminalSupportsLoadableDrivers(int16_t flag) override {
    this->SetSetting(kCapabilityRow, flag);
    return 1;
  }
  bool Difference(const Rec& a, const Rec& b, int32_t& difference) override {
    difference = static_cast<int32_t>(static_cast<uint32_t>(a.number) - static_cast<uint32_t>(b.number));
    return true;
  }
  // The step is taken as a signed 16-bit value.
  void Step(Rec& address, int32_t n) override {
    address.number = static_cast<int32_t>(static_cast<uint32_t>(address.number) +
                                          static_cast<uint32_t>(int32_t{static_cast<int16_t>(n)}));
  }
};

}  // namespace paldor
