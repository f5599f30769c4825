#include "model/core/SizeReference.h"

#include <map>
#include <tuple>

#include "model/core/DBase.h"

namespace {

using Key = std::tuple<const void*, int, int>;
// The references of the count that runs on this thread (null when none).
thread_local std::map<Key, std::unique_ptr<DBase>>* t_kept = nullptr;

}  // namespace

SizeCountScope::SizeCountScope() : outermost_(t_kept == nullptr) {
  if (outermost_) t_kept = new std::map<Key, std::unique_ptr<DBase>>;
}

SizeCountScope::~SizeCountScope() {
  if (!outermost_) return;
  delete t_kept;
  t_kept = nullptr;
}

const DBase* SizeReference::Kept(const void* codec, int typeId, SizeDefaults way) {
  if (!t_kept) return nullptr;
  const auto it = t_kept->find(Key(codec, typeId, static_cast<int>(way)));
  return it == t_kept->end() ? nullptr : it->second.get();
}

const DBase* SizeReference::Keep(const void* codec, int typeId, SizeDefaults way, std::unique_ptr<DBase>& made) {
  const DBase* object = made.get();
  if (!made) return nullptr;
  if (t_kept)
    (*t_kept)[Key(codec, typeId, static_cast<int>(way))] = std::move(made);
  else
    owned_ = std::move(made);
  return object;
}
