#include "model/core/PropertyPlaces.h"

#include <algorithm>
#include <memory>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

#include "model/core/DBase.h"
#include "model/core/FlatKeywordMap.h"
#include "model/core/PerClassTable.h"
#include "model/core/Property.h"
#include "model/core/PropertyWalker.h"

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
  const char* key;  // the description's text
  RowTableHint row;  // where a row table found it, when one did
};

// The keywords' places: the description texts each class's properties
// have, found once per class.
struct ClassPlaces {
  struct Span {
    uint32_t first = 0, count = 0;  // into places
  };
  bool fixedKeys = true;
  FlatKeywordMap<Span> byKey;
  std::vector<Place> places;
};

ClassPlaces MakePlaces(DBase& object) {
  ClassPlaces table;
  // The places of each keyword in the order the walkers give them, one per
  // array index.
  std::vector<std::pair<std::string_view, std::vector<Place>>> byKey;
  table.fixedKeys = ForEachWalkerPlace(object, [&byKey](int level, int index, PropertyWalkerEntry& e) {
    const Property* p = e.property;
    if (!p->GetKey()) return true;
    if (p->GetKey() != p->GetDesc().key) return false;
    const std::string_view key = p->GetKey();
    if (key.empty()) return true;  // never asked for: no keyword to match
    auto at = std::find_if(byKey.begin(), byKey.end(), [key](const auto& k) { return k.first == key; });
    if (at == byKey.end()) at = byKey.insert(byKey.end(), {key, {}});
    std::vector<Place>& found = at->second;
    const bool known = std::any_of(found.begin(), found.end(),
                                   [&e](const Place& place) { return place.arrayIndex == e.arrayIndex; });
    if (!known) found.push_back({e.arrayIndex, level, index, p->GetKey(), LastRowTableHint()});
    return true;
  });
  if (!table.fixedKeys) return table;
  for (const auto& [key, found] : byKey) {
    table.byKey.Add(key, {static_cast<uint32_t>(table.places.size()), static_cast<uint32_t>(found.size())});
    table.places.insert(table.places.end(), found.begin(), found.end());
  }
  return table;
}

const ClassPlaces& PlacesOf(DBase& object) {
  return PerClassTable<ClassPlaces>(typeid(object), [&object] { return MakePlaces(object); });
}

// The place FindKeywordProperty tries first for the keyword: the first of
// the class's places of the keyword with that array index; null when the
// class has none (it searches at once).
const Place* FirstPlace(const ClassPlaces& places, std::string_view key, int arrayIndex) {
  if (!places.fixedKeys) return nullptr;
  const ClassPlaces::Span* span = places.byKey.Find(key);
  if (!span) return nullptr;
  for (uint32_t i = span->first; i < span->first + span->count; ++i)
    if (places.places[i].arrayIndex == arrayIndex) return &places.places[i];
  return nullptr;
}

// The property at the place when the object holds the keyword there.
Property* AtPlace(DBase& object, const Place& place, std::string_view key, int arrayIndex) {
  PropertyWalker walker = object.GetPropertyWalker(place.level);
  PropertyWalkerEntry entry;
  if (place.row.rows) SetRowTableHint(place.row);
  if (walker && walker(&object, place.index, entry) && entry.property && entry.arrayIndex == arrayIndex) {
    const char* held = entry.property->GetKey();
    if (held && (held == place.key || key == held)) return entry.property;
  }
  return nullptr;
}

bool g_keywordShortcut = true;

// The lists of keywords of one class, by list.
struct KeywordListsOfClass {
  // Each list where it was made: a list made later leaves the earlier ones
  // where their users hold them.
  std::vector<std::pair<const void*, std::unique_ptr<KeywordPlaces>>> lists;
};

}  // namespace

Property* FindKeywordProperty(DBase& object, std::string_view key, int arrayIndex) {
  // The place the class keeps the keyword at answers when it holds the
  // keyword there (a level that walks fewer properties in some state does
  // not); everything else is searched as the walkers give it.
  if (const Place* place = FirstPlace(PlacesOf(object), key, arrayIndex))
    if (Property* found = AtPlace(object, *place, key, arrayIndex)) return found;
  return SearchWalkers(object, key, arrayIndex);
}

// ------------------------------------------------------------ lists of keywords

void KeywordPlaces::SetShortcut(bool on) { g_keywordShortcut = on; }
bool KeywordPlaces::IsShortcut() { return g_keywordShortcut; }

KeywordPlaces KeywordPlaces::Make(DBase& object, size_t count, const std::function<Keyword(size_t)>& keyword) {
  KeywordPlaces made;
  const ClassPlaces& places = PlacesOf(object);
  made.entries_.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    Entry entry;
    entry.keyword = keyword(i);
    if (const Place* place = FirstPlace(places, entry.keyword.key, entry.keyword.arrayIndex)) {
      entry.level = place->level;
      entry.index = place->index;
      entry.descKey = place->key;
      entry.row = place->row;
    }
    made.entries_.push_back(entry);
  }
  return made;
}

Property* KeywordPlaces::Find(DBase& object, size_t i) const {
  const Entry& entry = entries_[i];
  const std::string_view key = entry.keyword.key;
  const int arrayIndex = entry.keyword.arrayIndex;
  if (!g_keywordShortcut) return FindKeywordProperty(object, key, arrayIndex);
  if (entry.level >= 0) {
    const Place place{arrayIndex, entry.level, entry.index, entry.descKey, entry.row};
    if (Property* found = AtPlace(object, place, key, arrayIndex)) return found;
  }
  return SearchWalkers(object, key, arrayIndex);
}

const KeywordPlaces& PlacesOfKeywords(DBase& object, const void* list, size_t count,
                                      const std::function<KeywordPlaces::Keyword(size_t)>& keyword) {
  // A table of the class's lists, found once per class; a class is asked
  // for one or two lists, so they are looked through in turn.
  auto& lists = const_cast<KeywordListsOfClass&>(
      PerClassTable<KeywordListsOfClass>(typeid(object), [] { return KeywordListsOfClass{}; }));
  for (const auto& [kept, places] : lists.lists)
    if (kept == list && places->size() == count) return *places;
  lists.lists.emplace_back(list, std::make_unique<KeywordPlaces>(KeywordPlaces::Make(object, count, keyword)));
  return *lists.lists.back().second;
}
