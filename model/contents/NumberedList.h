#pragma once
// The list shapes of a project's containers.
//
// Numbered lists (function keys, LEDs): only the numbers the user defined
// have an entry, the entries stay in ascending number at every insertion, and
// a search by number stops at the first larger number. An item class gives
// No() (its number property), IsEmpty() and Assign().
//
// Lists in the user's order (alarms, time channels): copies appended,
// inserted at a position or assigned in place; the position is the number.

#include <cstdint>
#include <memory>

#include "codec/RecordCodec.h"
#include "comm/TransferFrame.h"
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

// What a number nobody defined stands for: the plain defaults with only the
// number set. The defaults a new item takes for its number (the fixed actions
// some terminals give a few keys) suggest a definition; a number without one
// defines nothing, so a user who cleared it gets nothing on the terminal too.
template <class Item>
void MakeUndefined(Item& item, uint32_t number) {
  item.Reset();
  item.No().Set(number);
}

// The stored definition of the number, or the undefined one of that number.
template <class Item>
void CopyNumberedTo(const DContainer& list, uint32_t number, Item& out) {
  if (Item* found = FindNumbered<Item>(list, number)) {
    out.Assign(*found);
  } else {
    Item fresh;
    MakeUndefined(fresh, number);
    out.Assign(fresh);
  }
}

// Writes the stored or the undefined definition of every number from first to
// last into the send record (each item writes itself through its codec);
// adds the stored items' sizes to `bytes`. False on the first failed write.
template <class Item>
bool WriteNumbered(const DContainer& list, TransferFrame& frame, int first, int last, uint32_t& bytes) {
  for (int n = first; n <= last; ++n) {
    if (Item* stored = FindNumbered<Item>(list, static_cast<uint32_t>(n))) {
      if (!stored->SendRecord(frame)) return false;
      bytes += static_cast<uint32_t>(stored->GetSize() < 0 ? 0 : stored->GetSize());
    } else {
      Item fresh;
      MakeUndefined(fresh, static_cast<uint32_t>(n));
      if (!fresh.SendRecord(frame)) return false;
    }
  }
  return true;
}

// Reads definition after definition from the received record while the
// codec answers one, and hands every one that is not empty to `store`; a
// failed store sets the engine state 35 and answers false.
template <class Item, class Store>
bool ReadNumbered(TransferFrame& frame, const RecordCodec& codec, Store store) {
  Item received;
  for (;;) {
    received.Reset();
    int before = frame.GetBytesLeft();
    if (!codec.Read(frame, received)) break;
    if (!received.IsEmpty() && !store(received)) {
      frame.SetStatus(TransferStatus::MemoryAllocFailed);
      return false;
    }
    // A read that took nothing from the record would repeat for ever.
    if (frame.GetBytesLeft() >= before) break;
  }
  return true;
}

// A copy of the source appended; null when the list refuses it.
template <class Item>
Item* AppendCopy(DContainer& list, const Item& source) {
  auto item = std::make_unique<Item>(source);
  if (!list.AddTail(item.get())) return nullptr;
  return item.release();
}

// A copy inserted before the child at the zero-based index, or appended past
// the end; null when the list refuses it.
template <class Item>
Item* InsertCopyAt(DContainer& list, int index, const Item& source) {
  DContainer::Position pos;
  list.FindChildByIndex(index, &pos);
  auto item = std::make_unique<Item>(source);
  bool added = pos ? list.InsertBefore(pos, item.get()) : list.AddTail(item.get());
  if (!added) return nullptr;
  return item.release();
}

// The child at the zero-based index takes the source's values; null past
// the end.
template <class Item>
Item* AssignAt(DContainer& list, int index, const Item& source) {
  auto* item = dynamic_cast<Item*>(list.FindChildByIndex(index));
  if (!item) return nullptr;
  item->Assign(source);
  return item;
}

}  // namespace contents
