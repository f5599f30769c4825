/*
 * Looks up, adds, compares, transfers and prints the project's symbols. FindByName is the shared
 * base: AddSymbol uses it to refuse a taken name, and Compare uses it to pair the symbols of two
 * lists. Sending, receiving and the terminal change are passed on to functions shared outside the
 * class, and received symbols come back through AddSymbol, so the same name check applies to them.
 */
#include "model/contents/SymbolContainer.h"

#include "print/PrintContext.h"
#include "model/contents/Symbol.h"
#include "model/contents/SymbolNames.h"
#include "model/core/ErrorText.h"
#include "model/core/PrintOptions.h"
#include "platform/CRuntime.h"

JV_IMPLEMENT_DATA_CLASS(DSymbolContainer)

namespace {

bool NamesEqual(const std::string& a, const std::string& b, bool withoutCase) {
  return withoutCase ? UpperCaseSymbolName(a) == UpperCaseSymbolName(b) : a == b;
}

}  // namespace

DSymbol* DSymbolContainer::CreateSymbol() const { return new DSymbol; }

DSymbol* DSymbolContainer::FindByName(const std::string& name) const {
  // Without codec rules the names must match exactly.
  SymbolCodecRules* rules = GetSymbolCodecRules();
  bool withoutCase = rules && rules->IsNameCaseInsensitive();
  Position pos;
  for (DBase* child = GetFirstChild(pos); child; child = GetNextChild(pos)) {
    auto* symbol = static_cast<DSymbol*>(child);
    if (NamesEqual(symbol->GetName(), name, withoutCase)) return symbol;
  }
  return nullptr;
}

DSymbol* DSymbolContainer::AddSymbol(const DSymbol& source) {
  if (FindByName(source.GetName())) return nullptr;
  // The copy belongs to the unique_ptr until AddTail has accepted it, so a refused copy is deleted
  // here; release then leaves it to the list.
  std::unique_ptr<DSymbol> symbol(CreateSymbol());
  symbol->Assign(source);
  if (!AddTail(symbol.get())) return nullptr;
  return symbol.release();
}

bool DSymbolContainer::HoldsClassOf(const DBase& child) const { return HoldsOnly<DSymbol>(child); }

bool DSymbolContainer::Validate(Property** failing) { return ReportError(DContainer::Validate(failing)); }

// Symbols are paired by name, so a different order alone is no difference. With verify reporting
// on, an unequal count or symbol does not end the comparison, and further differences can still be
// reported.
bool DSymbolContainer::Compare(const DBase& other) {
  auto* o = dynamic_cast<const DSymbolContainer*>(&other);
  if (!o || o->GetTypeId() != GetTypeId()) return false;
  bool equal = true;
  if (GetChildCount() != o->GetChildCount()) {
    ReportValidation(false, "Symbol count differs");
    equal = false;
    if (!IsVerifyReporting()) return false;
  }
  Position pos;
  for (DBase* child = GetFirstChild(pos); child; child = GetNextChild(pos)) {
    auto* mine = static_cast<DSymbol*>(child);
    DSymbol* theirs = o->FindByName(mine->GetName());
    if (!theirs) return ReportValidation(false, nullptr);
    if (!mine->Compare(*theirs)) {
      equal = false;
      if (!IsVerifyReporting()) break;
    }
  }
  return equal;
}

bool DSymbolContainer::SendRecord(TransferFrame& frame) { return SendSymbolRecords(frame, *this); }

bool DSymbolContainer::ReceiveRecord(TransferFrame& frame) {
  return ReceiveSymbolRecord(frame, *this, receive_, [this](const DSymbol& s) { return AddSymbol(s); });
}

bool DSymbolContainer::RemoveUnsupported(bool remove) { return RemoveUnsupportedSymbols(*this, remove); }

bool DSymbolContainer::IsPrinted(PrintContext&, const PrintOptions& options) { return options.printSymbol != 0; }
bool DSymbolContainer::WantsNewPage(PrintContext& ctx, const PrintOptions&) { return !ctx.IsCompact(); }
bool DSymbolContainer::KeepTogether(PrintContext& ctx, const PrintOptions&) { return !ctx.IsCompact(); }

bool DSymbolContainer::PrintBody(PrintContext& ctx, PrintExtent& extent, const PrintOptions& options) {
  // Also an empty list prints its title.
  static const int32_t kColumns[] = {9, 26, 13, 2, 2, 1, 2, 5, 5, 5, 10};
  // The 11 is the number of entries in kColumns and must change with them.
  TabStopArray columns(kColumns, 11);
  TabStopArray* previous = ctx.SetColumns(columns);
  bool ok = ctx.PrintThickSeparator() && ctx.PrintCentredTitleById(15200) &&
            DContainer::PrintBody(ctx, extent, options);
  // Reached after a failed print step too, so the caller gets its own columns back either way.
  ctx.SetTabStops(previous);
  return ok;
}
