#pragma once
// The object a record's size is counted against: a new object of the class
// with the defaults a codec gives it (each property that differs from it
// costs its bytes). A count of a whole project's sizes asks for the same few
// references thousands of times, and nothing changes what a new object is
// while it runs: inside a SizeCountScope each reference is made once (per
// codec, class and way of filling it) and kept until the count ends.
// Outside one, each is made anew.

#include <memory>
#include <vector>

#include "model/core/ObjectTypeTable.h"

class DBase;
class Property;

class SizeCountScope {
 public:
  SizeCountScope();
  ~SizeCountScope();
  SizeCountScope(const SizeCountScope&) = delete;
  SizeCountScope& operator=(const SizeCountScope&) = delete;

 private:
  bool outermost_;
};

// How a reference's defaults are filled in; each way is a reference of its
// own.
enum class SizeDefaults : int {
  AsMade,       // as the class makes a new object
  CodecDefaults,  // the codec's SetDefaults
  ClassDefaults,  // the codec's own class defaults
};

class SizeReference {
 public:
  // `fill(DBase&)` puts the defaults on a new object of the type; `codec`
  // (with `way`) tells references of one type apart.
  template <class Fill>
  SizeReference(const void* codec, int typeId, SizeDefaults way, Fill&& fill) {
    entry_ = Kept(codec, typeId, way);
    if (!entry_) {
      std::unique_ptr<DBase> made(TypeTableFindFactory(typeId));
      if (made) fill(*made);
      entry_ = Keep(codec, typeId, way, made);
    }
    object_ = ObjectOf(entry_);
  }
  ~SizeReference();
  SizeReference(const SizeReference&) = delete;
  SizeReference& operator=(const SizeReference&) = delete;

  // Null when the type has no factory.
  const DBase* get() const { return object_; }
  // Only for the walkers, which take a mutable object and change nothing.
  DBase* mutable_get() const { return const_cast<DBase*>(object_); }

  // The reference's property of each keyword of a codec's list (`list`
  // tells the lists apart: the codec's own table of them), in the list's
  // order: `find(i)` gives the one of entry i. A count compares thousands of
  // objects with one reference keyword by keyword; the reference's side is
  // found once for the count. Only for a reference get() answers.
  template <class Find>
  const std::vector<const Property*>& PropertiesOf(const void* list, size_t count, Find&& find) const {
    std::vector<const Property*>& kept = KeptList(list);
    if (kept.size() != count) {
      kept.clear();
      for (size_t i = 0; i < count; ++i) kept.push_back(find(i));
    }
    return kept;
  }

  // A kept reference with what was found on it.
  struct Entry;

 private:
  static const DBase* ObjectOf(const Entry* entry);
  static Entry* Kept(const void* codec, int typeId, SizeDefaults way);
  // Keeps the object for the count, or here when none runs.
  Entry* Keep(const void* codec, int typeId, SizeDefaults way, std::unique_ptr<DBase>& made);
  std::vector<const Property*>& KeptList(const void* list) const;

  struct EntryDeleter {
    void operator()(Entry* entry) const;
  };
  std::unique_ptr<Entry, EntryDeleter> owned_;
  Entry* entry_ = nullptr;
  const DBase* object_ = nullptr;
};
