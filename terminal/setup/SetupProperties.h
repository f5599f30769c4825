#pragma once
// Property kinds that several setup parts share.

#include <cstdint>
#include <memory>
#include <span>

#include "model/core/EnumProperty.h"
#include "model/core/IOProperty.h"

// A register signal: besides the driver's and the terminal's acceptance only
// the data types 2 ("Signed 16-bit") and 1024 ("BCD 16-bit") are taken.
class RegisterIOProperty : public IOProperty {
 public:
  using IOProperty::IOProperty;
  static constexpr int32_t kSigned16 = 2;
  static constexpr int32_t kBCD16 = 1024;

  bool SupportsDatatype(int32_t datatype) const override;
  bool IsRestrictedDatatype() const override { return true; }
  std::unique_ptr<Property> MakeProbe() const override { return std::make_unique<RegisterIOProperty>(*this); }
};

// A number whose drop-down list offers fixed texts; an index past the list
// gives "??".
template <class Base>
class ListedNumberProperty : public Base {
 public:
  ListedNumberProperty(const PropertyDesc& desc, std::span<const char* const> texts, uint32_t value = 0)
      : Base(desc, value), texts_(texts) {}

  const char* GetChoiceText(int i) const override {
    return i >= 0 && static_cast<size_t>(i) < texts_.size() ? texts_[static_cast<size_t>(i)] : "??";
  }
  int GetChoiceCount() const override { return static_cast<int>(texts_.size()); }
  std::unique_ptr<Property> MakeProbe() const override { return std::make_unique<ListedNumberProperty>(*this); }

 private:
  std::span<const char* const> texts_;
};

// A property the terminal always uses whose values its codec still checks.
template <class Base>
class AlwaysActive : public Base {
 public:
  using Base::Base;
  bool IsActive() const override { return true; }
  std::unique_ptr<Property> MakeProbe() const override { return std::make_unique<AlwaysActive>(*this); }
};

// The baud rates the lists of the serial settings offer.
namespace setuplists {
inline constexpr const char* kBaudrates[] = {"600",   "1200",  "2400",  "4800",  "9600",
                                             "19200", "38400", "57600", "115200"};
}  // namespace setuplists
