/*
 * Hands out integers for driver pointers and turns them back into pointers. Enter fills a slot,
 * and both Get and Remove go through IsValid first. count_ follows the filled slots, which lets
 * Enter skip the search when none is free.
 */
#include "drivers/skeleton/LdHandleTable.h"

#include <algorithm>
#include <new>

#include "drivers/skeleton/LdError.h"

int32_t LdHandleTable::Enter(CLdDriver* driver) {
  if (!driver) return ld::Fail(ld::kErrInvalidParameter);
  if (count_ < slots_.size()) {
    for (size_t i = 0; i < slots_.size(); ++i) {
      if (!slots_[i]) {
        slots_[i] = driver;
        ++count_;
        return static_cast<int32_t>(i + 1);
      }
    }
  }
  const uint32_t oldCapacity = Capacity();
  // Capacities are multiples of 10, so 16380 still grows and 16390 does not.
  if (oldCapacity >= kGrowthLimit) return ld::Fail(ld::kErrMemory);
  try {
    // A fresh array of the larger size, so that a failed allocation leaves
    // the table as it was.
    std::vector<CLdDriver*> grown(oldCapacity + kGrowth, nullptr);
    std::copy(slots_.begin(), slots_.end(), grown.begin());
    slots_.swap(grown);
  } catch (const std::bad_alloc&) {
    return ld::Fail(ld::kErrMemory);
  }
  // The old capacity is the index of the first new slot: a full table of 10 gives handle 11.
  slots_[oldCapacity] = driver;
  ++count_;
  return static_cast<int32_t>(oldCapacity + 1);
}

bool LdHandleTable::IsValid(int32_t handle) const {
  return handle > 0 && static_cast<uint32_t>(handle - 1) < Capacity() && slots_[handle - 1];
}

int16_t LdHandleTable::Remove(int32_t handle) {
  if (!IsValid(handle)) return ld::Fail(ld::kErrInvalidHandle);
  slots_[handle - 1] = nullptr;
  // Swapping with an empty vector releases the memory once the last driver leaves; the next Enter
  // starts again at handle 1.
  if (--count_ == 0) std::vector<CLdDriver*>().swap(slots_);
  return 1;
}

CLdDriver* LdHandleTable::Get(int32_t handle) {
  if (!IsValid(handle)) {
    ld::Fail(ld::kErrInvalidHandle);
    return nullptr;
  }
  return slots_[handle - 1];
}

LdHandleTable& LdHandleTable::Instance() {
  static LdHandleTable table;
  return table;
}
