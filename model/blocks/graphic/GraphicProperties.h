#pragma once
// Property kinds that several graphic-object classes share beyond the
// shared keywords: a signal limited to 16-bit words, and a property that is
// used on every terminal while its codec still checks its values.

#include <memory>

#include "model/core/IOProperty.h"

// A signal that selects one of several texts or symbols: the terminal reads
// it as a signed or BCD 16-bit word, so only those datatypes are offered.
class WordSignalProperty : public IOProperty {
 public:
  using IOProperty::IOProperty;
  static constexpr int32_t kSigned16 = 2;
  static constexpr int32_t kBcd16 = 1024;
  bool SupportsDatatype(int32_t datatype) const override {
    return (datatype == kSigned16 || datatype == kBcd16) && IOProperty::SupportsDatatype(datatype);
  }
  std::unique_ptr<Property> MakeProbe() const override { return std::make_unique<WordSignalProperty>(*this); }
};

// Used on every terminal that has the class; the class's codec checks it.
template <class Base>
class AlwaysActive : public Base {
 public:
  using Base::Base;
  bool IsActive() const override { return true; }
  std::unique_ptr<Property> MakeProbe() const override { return std::make_unique<AlwaysActive>(*this); }
};
