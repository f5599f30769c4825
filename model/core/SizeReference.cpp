/*
 * Keeps reference objects in a per-thread map that exists only while an outermost SizeCountScope
 * lives. SizeReference looks there through Kept first and hands a newly made object to Keep on a
 * miss.
 */
#include "model/core/SizeReference.h"

#include <map>
#include <tuple>
#include <unordered_map>

#include "model/core/DBase.h"

struct SizeReference::Entry {
  std::unique_ptr<DBase> object;
  std::unordered_map<const void*, std::vector<const Property*>> lists;
};

namespace {

using Key = std::tuple<const void*, int, int>;
using KeptEntries = std::map<Key, std::unique_ptr<SizeReference::Entry>>;
// The references of the count that runs on this thread (null when none).
thread_local KeptEntries* t_kept = nullptr;

}  // namespace

SizeCountScope::SizeCountScope() : outermost_(t_kept == nullptr) {
  if (outermost_) t_kept = new KeptEntries;
}

// A nested scope leaves the map alone. Ending the outermost one destroys the kept entries, so a
// SizeReference that took its entry from the map must not be used afterwards.
SizeCountScope::~SizeCountScope() {
  if (!outermost_) return;
  delete t_kept;
  t_kept = nullptr;
}

SizeReference::~SizeReference() = default;
void SizeReference::EntryDeleter::operator()(Entry* entry) const { delete entry; }

const DBase* SizeReference::ObjectOf(const Entry* entry) { return entry ? entry->object.get() : nullptr; }

SizeReference::Entry* SizeReference::Kept(const void* codec, int typeId, SizeDefaults way) {
  if (!t_kept) return nullptr;
  const auto it = t_kept->find(Key(codec, typeId, static_cast<int>(way)));
  return it == t_kept->end() ? nullptr : it->second.get();
}

// Takes the object out of made. The entry belongs to the map during a count, otherwise to this
// SizeReference.
SizeReference::Entry* SizeReference::Keep(const void* codec, int typeId, SizeDefaults way,
                                          std::unique_ptr<DBase>& made) {
  if (!made) return nullptr;
  auto entry = std::make_unique<Entry>();
  entry->object = std::move(made);
  Entry* kept = entry.get();
  if (t_kept)
    (*t_kept)[Key(codec, typeId, static_cast<int>(way))] = std::move(entry);
  else
    owned_.reset(entry.release());
  return kept;
}

// The first request creates an empty list, whose size tells PropertiesOf to fill it.
std::vector<const Property*>& SizeReference::KeptList(const void* list) const { return entry_->lists[list]; }
