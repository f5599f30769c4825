#pragma once
// The project's blocks (graphic, system and text blocks; type ids 3, 4, 5)
// in ascending block number.

#include <cstdint>

#include "model/core/DContainer.h"

class DBlockContainer : public DContainer {
  JV_DECLARE_DATA_CLASS(DBlockContainer)

 public:
  DBlockContainer() = default;

  int GetTypeId() const override { return 17; }
  DBase* CreateSameType() const override { return new DBlockContainer; }
  bool AcceptsChildType(int typeId) const override { return typeId == 3 || typeId == 4 || typeId == 5; }

  // The block whose `No` equals the number, null when none; walks the whole
  // list with the container's own cursor.
  DBase* FindBlock(uint32_t number);

  // A block's number (its `No` property).
  static uint32_t GetBlockNumber(const DBase& block);
};
