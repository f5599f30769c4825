#pragma once
// The project's symbols: in the user's order, names unique (compared without
// case on terminals that keep upper-case names). It sends its symbols in
// packages, receives them back, adapts their names on a terminal change and
// prints them under "GRAPHIC SYMBOLS".

#include <string>

#include "model/contents/SymbolTransfer.h"
#include "model/core/DContainer.h"

class DSymbol;

class DSymbolContainer : public DContainer {
  JV_DECLARE_DATA_CLASS(DSymbolContainer)

 public:
  DSymbolContainer() = default;

  bool Validate(Property** failing) override;
  int GetTypeId() const override { return 20; }
  bool Compare(const DBase& other) override;
  bool SendRecord(TransferFrame& frame) override;
  bool ReceiveRecord(TransferFrame& frame) override;
  DBase* CreateSameType() const override { return new DSymbolContainer; }
  bool RemoveUnsupported(bool remove) override;
  bool PrintBody(PrintContext& ctx, PrintExtent& extent, const PrintOptions& options) override;
  bool WantsNewPage(PrintContext& ctx, const PrintOptions& options) override;
  bool KeepTogether(PrintContext& ctx, const PrintOptions& options) override;
  bool IsPrinted(PrintContext& ctx, const PrintOptions& options) override;
  bool AcceptsChildType(int typeId) const override { return typeId == 12; }
  bool HoldsClassOf(const DBase& child) const override;
  // A new default symbol, not inserted.
  virtual DSymbol* CreateSymbol() const;

  // The first symbol of the name: exactly, or without regard to case where
  // the terminal compares symbol names so.
  DSymbol* FindByName(const std::string& name) const;
  // A copy of the source appended; null when its name is taken or the list
  // refuses it.
  DSymbol* AddSymbol(const DSymbol& source);

 private:
  // The symbol received last; only good for the receive it came with (a
  // record numbered 0 replaces it, and it is used only while it is a child).
  SymbolReceiveState receive_;
};
