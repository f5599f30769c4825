#pragma once
// The project's LED definitions in ascending LED number. Only LEDs with a
// signal are stored; the terminal receives all its LEDs, defined or not, in
// one "LD" record.

#include <cstdint>

#include "model/contents/LED.h"
#include "model/contents/ListContainer.h"

class DLEDContainer : public DListContainer {
  JV_DECLARE_DATA_CLASS(DLEDContainer)

 public:
  DLEDContainer() = default;

  int GetTypeId() const override { return 19; }
  DBase* CreateSameType() const override { return new DLEDContainer; }
  bool AcceptsChildType(int typeId) const override { return typeId == 9; }
  bool HoldsClassOf(const DBase& child) const override { return HoldsOnly<DLED>(child); }
  bool SendRecord(TransferFrame& frame) override;
  bool ReceiveRecord(TransferFrame& frame) override;
  bool RemoveUnsupported(bool remove) override;
  bool PrintBody(PrintContext& ctx, PrintExtent& extent, const PrintOptions& options) override;
  bool IsPrinted(PrintContext& ctx, const PrintOptions& options) override;

  DLED* FindLED(uint32_t number) const;
  // The LED of a number; a new one is inserted in order when none is stored.
  DLED* GetOrCreateLED(uint32_t number);
  // Stores a copy under the number; an LED without a signal deletes the
  // entry of that number instead (true when the number then has no entry).
  bool SetLED(uint32_t number, const DLED& led);
  // The stored LED of the number, or a default one with that number.
  void CopyLEDTo(uint32_t number, DLED& out) const;
};
