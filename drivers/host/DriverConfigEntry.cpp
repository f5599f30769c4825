/*
 * Holds a driver setting as a key and value pair that is copied, compared and serialized as a
 * unit.
 */
#include "drivers/host/DPLCDriver.h"
#include "platform/CRuntime.h"

JV_IMPLEMENT_SERIAL(DriverConfigEntry)

DriverConfigEntry::DriverConfigEntry(std::string key, std::string value)
    : key_(std::move(key)), value_(std::move(value)) {}

DriverConfigEntry& DriverConfigEntry::operator=(const DriverConfigEntry& other) {
  if (this != &other) {
    key_ = other.key_;
    value_ = other.value_;
  }
  return *this;
}

int32_t DriverConfigEntry::Equals(const DriverConfigEntry& other) const {
  return key_ == other.key_ && value_ == other.value_;
}

// Reading takes the key before the value because that is the order in which they are written.
void DriverConfigEntry::Serialize(Archive& ar) {
  if (ar.IsStoring()) {
    ar.WriteString(key_);
    ar.WriteString(value_);
  } else {
    key_ = ar.ReadString();
    value_ = ar.ReadString();
  }
}

// Letter case does not matter: "notrans_Port" gives 0, while "NoTrans", one character short of the
// prefix, gives 1.
int32_t DriverConfigEntry::IsTransferable() const {
  static constexpr std::string_view kPrefix = "NoTrans_";
  return !(key_.size() >= kPrefix.size() && crt::Strnicmp(key_, kPrefix, kPrefix.size()) == 0);
}
