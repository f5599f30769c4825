#pragma once
// One PLC signal of the I/O cross reference: the signal (address and
// symbolic name of the reference that made the entry) and one use record per
// project object that refers to it, each with that object's properties that
// refer to the signal.
//
// The use records are kept in the order of their owners' display names (the
// locale's collation; equal names by the owner's identity, so that every
// owner has one fixed place) and found by bisection in that order.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "model/core/IOProperty.h"

class DBase;

// One object's use of one signal (the use record). The properties are copies: an object may
// offer a property that lives only for the call (the further cells of a
// table); the identity of each offered property keeps it in the record at
// most once and is never followed.
class IOUseRecord {
 public:
  explicit IOUseRecord(DBase* owner) : owner_(owner) {}
  DBase* GetOwner() const { return owner_; }
  int GetCount() const { return static_cast<int>(properties_.size()); }
  const IOProperty& GetAt(int index) const { return properties_[static_cast<size_t>(index)].copy; }
  // False when the property is in the record already.
  bool Add(const IOProperty& property);

 private:
  struct Use {
    const IOProperty* identity;
    IOProperty copy;
  };
  DBase* owner_;
  std::vector<Use> properties_;
};

// The place of a key among `count` sorted items, where `order(i)` compares
// item i with the key (negative: the item comes first). `found` tells whether
// an item compares equal; otherwise the answer is where the key would go.
template <class Order>
size_t BisectSorted(size_t count, Order order, bool& found) {
  size_t low = 0, high = count;
  found = false;
  while (low < high) {
    const size_t middle = low + (high - low) / 2;
    const int cmp = order(middle);
    if (cmp == 0) {
      found = true;
      return middle;
    }
    if (cmp < 0)
      low = middle + 1;
    else
      high = middle;
  }
  return low;
}

class IOXRefEntry {
 public:
  explicit IOXRefEntry(const IOProperty& signal);
  IOXRefEntry(const IOXRefEntry&) = delete;
  IOXRefEntry& operator=(const IOXRefEntry&) = delete;
  ~IOXRefEntry();

  IOUseRecord* FindUse(const DBase* object) const;
  // Finds or inserts the object's use record, then adds the property unless
  // it is there already; true.
  bool AddUse(DBase& object, const IOProperty& property);
  // The properties over all use records.
  int TotalCount() const;
  IOProperty GetSignal() const { return signal_; }
  const IOProperty& Signal() const { return signal_; }
  int GetUseCount() const { return static_cast<int>(uses_.size()); }
  IOUseRecord* GetUse(int index) const;
  // Walks in record order: First starts at record 0, Next goes on; null at
  // the end (the cursor stops at the count).
  DBase* FirstUserObject();
  DBase* NextUserObject();
  IOUseRecord* FirstUse();
  IOUseRecord* NextUse();
  // Deletes every use record of the object.
  void RemoveObject(const DBase* object);

 private:
  // The index of the object's record, or where it belongs (found false).
  size_t Locate(const DBase* object, bool& found) const;

  IOProperty signal_;
  std::vector<std::unique_ptr<IOUseRecord>> uses_;
  size_t cursor_ = 0;
};
