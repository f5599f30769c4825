#pragma once
// A list of function key definitions in ascending key number: the project's
// global keys, or the local keys of one block (a block owns a key list of its
// own). Only defined keys are stored. The project's list goes to the terminal
// as one "FK" record with an entry for every key number of the terminal and,
// when an extended key is defined, "EK" records of at most 16 keys.

#include <cstdint>
#include <string>

#include "model/contents/Key.h"
#include "model/contents/ListContainer.h"

class DKeyContainer : public DListContainer {
  JV_DECLARE_DATA_CLASS(DKeyContainer)

 public:
  // Keys per "EK" record.
  static constexpr int kKeysPerExtendedRecord = 16;

  DKeyContainer() = default;

  int GetTypeId() const override { return 18; }
  DBase* CreateSameType() const override { return new DKeyContainer; }
  bool AcceptsChildType(int typeId) const override { return typeId == 8; }
  bool HoldsClassOf(const DBase& child) const override { return HoldsOnly<DKey>(child); }
  bool Validate(Property** failing) override;
  bool SendRecord(TransferFrame& frame) override;
  bool ReceiveRecord(TransferFrame& frame) override;
  std::string GetDisplayName() const override;
  bool RemoveUnsupported(bool remove) override;
  bool PrintBody(PrintContext& ctx, PrintExtent& extent, const PrintOptions& options) override;
  bool WantsNewPage(PrintContext& ctx, const PrintOptions& options) override;
  bool IsPrinted(PrintContext& ctx, const PrintOptions& options) override;

  // The stored key of a number, or null.
  DKey* FindKey(uint32_t number) const;
  // The key of a number; a new one is inserted in order when none is stored.
  // Null when the insertion is refused.
  DKey* GetOrCreateKey(uint32_t number);
  // Stores a copy of a definition under a number. An empty definition deletes
  // the entry with the key's own number instead (true when one was deleted)
  // and answers true at once when the number has no entry.
  bool SetKey(uint32_t number, const DKey& key);
  // The stored key of the number, or a default key with that number.
  void CopyKeyTo(uint32_t number, DKey& out) const;
  // The list belongs to a block (type 3, 4 or 5), not to the project.
  bool IsBlockKeyList() const;
};
