/*
 * Looks up texts by binary search in sorted arrays, and compiles the program's own array in from
 * an included list. The order the search relies on is checked at compile time for that array and
 * at construction for every table.
 */
#include "platform/StringTable.h"

#include <algorithm>

namespace {

#define JV_STRING(id, text) {id, text},
constexpr StringTableEntry kProgramStrings[] = {
#include "platform/strings/StringTable.inc"
};
#undef JV_STRING

constexpr bool IsSortedWithoutRepeats(const StringTableEntry* entries, size_t count) {
  for (size_t i = 1; i < count; ++i)
    if (entries[i - 1].id >= entries[i].id) return false;
  return true;
}

static_assert(IsSortedWithoutRepeats(kProgramStrings, std::size(kProgramStrings)),
              "the string table must be in ascending id order without repeats");

}  // namespace

// An unsorted table gets count 0, so that a search finds nothing instead of missing some ids at
// random.
StringTable::StringTable(const StringTableEntry* entries, size_t count)
    : entries_(entries), count_(IsSortedWithoutRepeats(entries, count) ? count : 0) {}

const std::string_view* StringTable::Find(uint32_t id) const {
  const StringTableEntry* it =
      std::lower_bound(begin(), end(), id, [](const StringTableEntry& e, uint32_t key) { return e.id < key; });
  // lower_bound stops at the first id not below the wanted one: with ids 10 and 20, a search for
  // 15 stops at 20 and gives null.
  return it != end() && it->id == id ? &it->text : nullptr;
}

const StringTable& StringTable::Program() {
  static const StringTable table(kProgramStrings, std::size(kProgramStrings));
  return table;
}

std::string LoadString(uint32_t id, bool* found) {
  const std::string_view* text = StringTable::Program().Find(id);
  if (found) *found = text != nullptr;
  return text ? std::string(*text) : std::string();
}

bool LoadString(uint32_t id, std::string& text) {
  bool found = false;
  text = LoadString(id, &found);
  return found;
}
