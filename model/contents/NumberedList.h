#pragma once
// The numbered lists of a project (function keys, LEDs): only the numbers the
// user defined have an entry, the entries stay in ascending number at every
// insertion, and a search by number stops at the first larger number. An item
// class gives No() (its number property), IsEmpty() and Assign().

#include <cstdint>
#include <memory>

#include "model/core/DContainer.h"

namespace contents {

// The entry with the number, or null; `larger` gets the position of the first
// entry with a larger number (none when there is no such entry).
template <class Item>
Item* FindNumbered(const DContainer& list, uint32_t number, DContainer::Position* larger = nullptr) {
  DContainer::Position pos;
  for (DBase* child = list.GetFirstChild(pos); child; child = list.GetNextChild(pos)) {
    auto* item = dynamic_cast<Item*>(child);
    if (!item) continue;
    uint32_t n = item->No().Get();
    if (n == number) return item;
    if (n > number) {
      if (larger) *larger = pos;
      return nullptr;
    }
  }
  if (larger) *larger = DContainer::Position();
  return nullptr;
}

// The entry with the number; a new one (Item(number)) is inserted in order
// when there is none. Null when the list refuses it.
template <class Item>
Item* GetOrCreateNumbered(DContainer& list, uint32_t number) {
  DContainer::Position larger;
  if (Item* found = FindNumbered<Item>(list, number, &larger)) return found;
  auto item = std::make_unique<Item>(number);
  bool added = larger ? list.InsertBefore(larger, item.get()) : list.AddTail(item.get());
  if (!added) return nullptr;
  return item.release();
}

// Deletes the entry with the number; true when there was one.
template <class Item>
bool DeleteNumbered(DContainer& list, uint32_t number) {
  Item* found = FindNumbered<Item>(list, number);
  return found && list.DeleteAt(list.FindPosition(found));
}

// Stores a copy of a definition under the number (an empty definition is
// not stored; see the containers for what they delete then).
template <class Item>
bool StoreNumbered(DContainer& list, uint32_t number, const Item& item) {
  Item* entry = GetOrCreateNumbered<Item>(list, number);
  if (!entry) return false;
  entry->Assign(item);
  entry->No().Set(number);
  return true;
}

// The stored definition of the number, or a default one with that number.
template <class Item>
void CopyNumberedTo(const DContainer& list, uint32_t number, Item& out) {
  if (Item* found = FindNumbered<Item>(list, number)) {
    out.Assign(*found);
  } else {
    Item fresh(number);
    out.Assign(fresh);
  }
}

}  // namespace contents
