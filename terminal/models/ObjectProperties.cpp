/*
 * Looks up an object's property by keyword and turns its value into an integer or a double,
 * falling back on the property's text when it has no numeric form.
 */
#include "terminal/models/ObjectProperties.h"

#include "model/core/DBase.h"
#include "model/core/Property.h"
#include "model/core/PropertyPlaces.h"
#include "platform/CRuntime.h"

Property* FindObjectProperty(DBase& object, std::string_view key, int arrayIndex) {
  return FindKeywordProperty(object, key, arrayIndex);
}

const Property* FindObjectProperty(const DBase& object, std::string_view key, int arrayIndex) {
  // The walkers take a mutable object; nothing is changed through it here.
  return FindKeywordProperty(const_cast<DBase&>(object), key, arrayIndex);
}

int64_t PropertyNumber(const Property& property) {
  int64_t value = 0;
  return property.GetNumber(value) ? value : crt::Atol(property.GetText());
}

// A DoubleProperty is read directly because PropertyNumber goes through int64_t and would lose the
// fraction. For text, atof keeps the 2.5 of "2.5", where atol stops at 2.
double PropertyDouble(const Property& property) {
  if (auto* p = dynamic_cast<const DoubleProperty*>(&property)) return p->Get();
  if (dynamic_cast<const StringProperty*>(&property)) return crt::Atof(property.GetText());
  return static_cast<double>(PropertyNumber(property));
}

bool SetPropertyNumber(Property& property, int64_t value) { return property.SetNumber(value); }
