#pragma once
// The object a record's size is counted against: a new object of the class
// with the defaults a codec gives it (each property that differs from it
// costs its bytes). A count of a whole project's sizes asks for the same few
// references thousands of times, and nothing changes what a new object is
// while it runs: inside a SizeCountScope each reference is made once (per
// codec, class and way of filling it) and kept until the count ends.
// Outside one, each is made anew.

#include <memory>

#include "model/core/ObjectTypeTable.h"

class DBase;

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
    object_ = Kept(codec, typeId, way);
    if (object_) return;
    std::unique_ptr<DBase> made(TypeTableFindFactory(typeId));
    if (made) fill(*made);
    object_ = Keep(codec, typeId, way, made);
  }
  SizeReference(const SizeReference&) = delete;
  SizeReference& operator=(const SizeReference&) = delete;

  // Null when the type has no factory.
  const DBase* get() const { return object_; }
  // Only for the walkers, which take a mutable object and change nothing.
  DBase* mutable_get() const { return const_cast<DBase*>(object_); }

 private:
  static const DBase* Kept(const void* codec, int typeId, SizeDefaults way);
  // Keeps the object for the count, or here when none runs.
  const DBase* Keep(const void* codec, int typeId, SizeDefaults way, std::unique_ptr<DBase>& made);

  std::unique_ptr<DBase> owned_;
  const DBase* object_ = nullptr;
};
