#include "terminal/setup/network/DSetupNetServices.h"

#include <memory>

#include "model/core/ErrorText.h"
#include "model/core/ObjectTypeTable.h"

JV_IMPLEMENT_DATA_CLASS(DSetupNetServices)

void DSetupNetServices::Reset() {
  DeleteAll();
  EnsureServices();
}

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
