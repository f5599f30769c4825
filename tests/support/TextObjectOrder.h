#pragma once
// The order a text block keeps its objects in, for the tests of the roads
// a block comes in by.

#include "model/core/BlockObject.h"
#include "model/core/DContainer.h"

namespace testsupport {

// Whether every text object of the block starts at or after the cell after
// the one before it: the objects in their order, no two sharing a cell.
inline bool TextObjectsInOrder(const DContainer& block) {
  const DTxObject* previous = nullptr;
  bool ok = true;
  block.ForEachChild([&](const DBase& child) {
    auto& object = static_cast<const DTxObject&>(child);
    if (previous && !previous->IsAfter(object.Row().Get(), object.Col().Get())) ok = false;
    previous = &object;
  });
  return ok;
}

}  // namespace testsupport
