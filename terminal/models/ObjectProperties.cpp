#include "terminal/models/ObjectProperties.h"

#include <cstdint>
#include <cstring>
#include <string>

#include "model/core/DBase.h"
#include "model/core/EnumProperty.h"
#include "model/core/Property.h"
#include "platform/CRuntime.h"

Property* FindObjectProperty(DBase& object, std::string_view key, int arrayIndex) {
  for (int level = 0;; ++level) {
    PropertyWalker walker = object.GetPropertyWalker(level);
    if (!walker) return nullptr;
    PropertyWalkerEntry entry;
    for (int i = 0;; ++i) {
      entry.Init();
      if (!walker(&object, i, entry)) break;
      if (entry.property && entry.arrayIndex == arrayIndex && entry.property->GetKey() &&
          key == entry.property->GetKey())
        return entry.property;
    }
  }
}

const Property* FindObjectProperty(const DBase& object, std::string_view key, int arrayIndex) {
  // The walkers take a mutable object; nothing is changed through it here.
  return FindObjectProperty(const_cast<DBase&>(object), key, arrayIndex);
}

int64_t PropertyNumber(const Property& property) {
  if (auto* p = dynamic_cast<const UIntProperty*>(&property)) return p->Get();
  if (auto* p = dynamic_cast<const ULongProperty*>(&property)) return p->Get();
  if (auto* p = dynamic_cast<const IntProperty*>(&property)) return p->Get();
  if (auto* p = dynamic_cast<const EnumProperty*>(&property)) return p->GetValue();
  if (auto* p = dynamic_cast<const BoolProperty*>(&property)) return p->Get() ? 1 : 0;
  if (auto* p = dynamic_cast<const DoubleProperty*>(&property)) return static_cast<int64_t>(p->Get());
  return crt::Atol(property.GetText());
}

double PropertyDouble(const Property& property) {
  if (auto* p = dynamic_cast<const DoubleProperty*>(&property)) return p->Get();
  if (dynamic_cast<const StringProperty*>(&property)) return crt::Atof(property.GetText());
  return static_cast<double>(PropertyNumber(property));
}

bool SetPropertyNumber(Property& property, int64_t value) {
  if (auto* p = dynamic_cast<UIntProperty*>(&property)) {
    p->Set(static_cast<uint32_t>(value));
  } else if (auto* p = dynamic_cast<ULongProperty*>(&property)) {
    p->Set(static_cast<uint32_t>(value));
  } else if (auto* p = dynamic_cast<IntProperty*>(&property)) {
    p->Set(static_cast<int32_t>(value));
  } else if (auto* p = dynamic_cast<EnumProperty*>(&property)) {
    // A choice number its file form (16 bits) cannot hold is left out, as
    // a text file's reading leaves it: the choice keeps what it held.
    if (value >= 0 && value <= UINT16_MAX) p->SetValue(static_cast<int32_t>(value));
  } else if (auto* p = dynamic_cast<BoolProperty*>(&property)) {
    p->Set(value != 0);
  } else if (auto* p = dynamic_cast<DoubleProperty*>(&property)) {
    p->Set(static_cast<double>(value));
  } else {
    return false;
  }
  return true;
}
