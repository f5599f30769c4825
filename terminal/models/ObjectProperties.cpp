#include "terminal/models/ObjectProperties.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "model/core/DBase.h"
#include "model/core/EnumProperty.h"
#include "model/core/Property.h"
#include "model/core/PropertyWalker.h"
#include "platform/CRuntime.h"

namespace {

Property* SearchWalkers(DBase& object, std::string_view key, int arrayIndex) {
  Property* found = nullptr;
  ForEachWalkerPlace(object, [&](int, int, PropertyWalkerEntry& e) {
    if (e.arrayIndex == arrayIndex && e.property->GetKey() && key == e.property->GetKey()) found = e.property;
    return !found;
  });
  return found;
}

// Where a class keeps the property of each keyword: the walker level and
// index of its first one, found once per class from the class's fixed level
// tables. A class with a keyword of its own making (not its description's)
// has none and is always searched.
struct Place {
  int arrayIndex;
  int level;
  int index;
};
struct ClassPlaces {
  bool fixedKeys = true;
  // The keywords are their descriptions' texts, which live as long as the
  // program.
  std::unordered_map<std::string_view, std::vector<Place>> byKey;
};

ClassPlaces MakePlaces(DBase& object) {
  ClassPlaces places;
  places.fixedKeys = ForEachWalkerPlace(object, [&places](int level, int index, PropertyWalkerEntry& e) {
    const Property* p = e.property;
    if (!p->GetKey()) return true;
    if (p->GetKey() != p->GetDesc().key) return false;
    std::vector<Place>& found = places.byKey[p->GetKey()];
    const bool known = std::any_of(found.begin(), found.end(),
                                   [&e](const Place& place) { return place.arrayIndex == e.arrayIndex; });
    if (!known) found.push_back({e.arrayIndex, level, index});
    return true;
  });
  if (!places.fixedKeys) places.byKey.clear();
  return places;
}

const ClassPlaces& PlacesOf(DBase& object) {
  // One table per thread: no lock on a look-up.
  thread_local std::unordered_map<const std::type_info*, ClassPlaces> classes;
  const std::type_info* type = &typeid(object);
  auto it = classes.find(type);
  if (it == classes.end()) it = classes.emplace(type, MakePlaces(object)).first;
  return it->second;
}

}  // namespace

Property* FindObjectProperty(DBase& object, std::string_view key, int arrayIndex) {
  // The place the class keeps the keyword at answers when it holds the
  // keyword there (a level that walks fewer properties in some state does
  // not); everything else is searched as the walkers give it.
  const ClassPlaces& places = PlacesOf(object);
  if (places.fixedKeys) {
    const auto found = places.byKey.find(key);
    if (found != places.byKey.end())
      for (const Place& place : found->second) {
        if (place.arrayIndex != arrayIndex) continue;
        PropertyWalker walker = object.GetPropertyWalker(place.level);
        PropertyWalkerEntry entry;
        if (walker && walker(&object, place.index, entry) && entry.property && entry.arrayIndex == arrayIndex &&
            entry.property->GetKey() && key == entry.property->GetKey())
          return entry.property;
        break;
      }
  }
  return SearchWalkers(object, key, arrayIndex);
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
    p->SetValue(static_cast<int32_t>(value));
  } else if (auto* p = dynamic_cast<BoolProperty*>(&property)) {
    p->Set(value != 0);
  } else if (auto* p = dynamic_cast<DoubleProperty*>(&property)) {
    p->Set(static_cast<double>(value));
  } else {
    return false;
  }
  return true;
}
