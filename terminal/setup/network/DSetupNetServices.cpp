#include "terminal/setup/network/DSetupNetServices.h"

#include <memory>
#include <vector>

#include "app/print/PrintContext.h"
#include "codec/RecordCodec.h"
#include "model/core/ErrorText.h"
#include "model/core/ObjectTypeTable.h"
#include "model/core/PrintOptions.h"

JV_IMPLEMENT_DATA_CLASS(DSetupNetServices)

void DSetupNetServices::Serialize(Archive& ar) {
  DContainer::Serialize(ar);
  if (ar.IsStoring()) return;
  // The container holds services only: whatever else a damaged file puts in
  // it is dropped rather than handed to code that takes every child for a
  // service.
  std::vector<DBase*> stray;
  ForEachChild([&](const DBase& child) {
    if (!dynamic_cast<const DSetupNetService*>(&child) || !AcceptsChildType(child.GetTypeId()))
      stray.push_back(const_cast<DBase*>(&child));
  });
  for (DBase* child : stray) DeleteAt(FindPosition(child));
}

void DSetupNetServices::Reset() {
  DeleteAll();
  EnsureServices();
}

bool DSetupNetServices::IsSupported() const { return CurrentNetServicesCodec() != nullptr; }

DSetupNetService* DSetupNetServices::FindServiceByType(int typeId) const {
  Position pos;
  for (DBase* child = GetFirstChild(pos); child; child = GetNextChild(pos))
    if (child->GetTypeId() == typeId) return dynamic_cast<DSetupNetService*>(child);
  return nullptr;
}

void DSetupNetServices::EnsureServices() {
  const DSetupNetServicesCodecRules* rules = CurrentNetServicesRules();
  if (!rules) return;
  for (int type : netservice::kTypeList) {
    if (!rules->SupportsServiceType(type) || FindServiceByType(type)) continue;
    std::unique_ptr<DBase> service(TypeTableFindFactory(type));
    if (!service) continue;
    service->Reset();
    AddHead(service.release());
  }
}

bool DSetupNetServices::RemoveUnsupported(bool remove) {
  bool result = DContainer::RemoveUnsupported(remove);
  if (remove) EnsureServices();
  return result;
}

void DSetupNetServices::SortByType() {
  Sort([](const DBase* a, const DBase* b) { return a->GetTypeId() - b->GetTypeId(); });
}

bool DSetupNetServices::Compare(const DBase& other) {
  auto* o = dynamic_cast<const DSetupNetServices*>(&other);
  if (!o) return ReportValidation(false, nullptr);
  auto& theirs = const_cast<DSetupNetServices&>(*o);
  SortByType();
  theirs.SortByType();
  bool equal = true;
  if (GetChildCount() != theirs.GetChildCount()) {
    ReportValidation(false, "Different no of services");
    if (!IsVerifyReporting()) return false;
    equal = false;
  }
  Position a, b;
  DBase* mine = GetFirstChild(a);
  DBase* their = theirs.GetFirstChild(b);
  for (; mine && their && (equal || IsVerifyReporting()); mine = GetNextChild(a), their = theirs.GetNextChild(b))
    if (!mine->Compare(*their)) equal = false;
  return ReportValidation(equal, nullptr);
}

bool DSetupNetServices::SendRecord(TransferFrame& frame) {
  RecordCodec* codec = CurrentNetServicesCodec();
  return codec && codec->Write(frame, *this);
}

bool DSetupNetServices::ReceiveRecord(TransferFrame& frame) {
  RecordCodec* codec = CurrentNetServicesCodec();
  return codec && codec->Read(frame, *this);
}

bool DSetupNetServices::IsPrinted(PrintContext&, const PrintOptions& options) { return options.printSetup != 0; }

bool DSetupNetServices::WantsNewPage(PrintContext& ctx, const PrintOptions&) { return !ctx.IsCompact(); }

bool DSetupNetServices::KeepTogether(PrintContext& ctx, const PrintOptions&) { return !ctx.IsCompact(); }

bool DSetupNetServices::PrintBody(PrintContext& ctx, PrintExtent& extent, const PrintOptions& options) {
  if (IsEmpty()) return true;
  static constexpr int32_t kColumns[] = {9, 40, 40};
  TabStopArray columns(kColumns, 3);
  TabStopArray* previous = ctx.SetColumns(columns);
  bool ok = ctx.PrintThickSeparator();
  if (ok) {
    ctx.PrintCentredTitle(GetDisplayName());
    ok = DContainer::PrintBody(ctx, extent, options);
  }
  ctx.SetTabStops(previous);
  return ok;
}
