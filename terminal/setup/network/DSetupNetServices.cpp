/*
 * Keeps the container filled with a settings object for the service kinds that the current codec
 * rules support. Reset and RemoveUnsupported both end in EnsureServices, which adds what is
 * supported and not yet found by type. Compare works on sorted copies of the child lists, while
 * SortByType changes the stored order itself.
 */
#include "terminal/setup/network/DSetupNetServices.h"

#include <memory>
#include <vector>

#include "model/core/ErrorText.h"
#include "model/core/ObjectTypeTable.h"

JV_IMPLEMENT_DATA_CLASS(DSetupNetServices)

void DSetupNetServices::Reset() {
  // EnsureServices skips kinds already present, so without this deletion the old services would
  // keep their settings.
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
  // Without current rules nothing is added, so a Reset then leaves the container empty.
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
  // Runs after the base class's removal, so that the lookup by type sees only the services that
  // stayed.
  if (remove) EnsureServices();
  return result;
}

namespace {
int ByType(const DBase* a, const DBase* b) { return a->GetTypeId() - b->GetTypeId(); }
}  // namespace

void DSetupNetServices::SortByType() { Sort(&ByType); }

bool DSetupNetServices::Compare(const DBase& other) {
  auto* o = dynamic_cast<const DSetupNetServices*>(&other);
  if (!o) return ReportValidation(false, nullptr);
  // Both in the order of their type ids, as the lists stand: a verify
  // leaves the project's services where they are.
  const std::vector<DBase*> mine = SortedChildren(&ByType);
  const std::vector<DBase*> theirs = o->SortedChildren(&ByType);
  bool equal = true;
  if (mine.size() != theirs.size()) {
    ReportValidation(false, "Different no of services");
    // Only a reporting verify goes on after a count mismatch, to compare the pairs up to the
    // shorter list's end.
    if (!IsVerifyReporting()) return false;
    equal = false;
  }
  for (size_t i = 0; i < mine.size() && i < theirs.size() && (equal || IsVerifyReporting()); ++i)
    if (!mine[i]->Compare(*theirs[i])) equal = false;
  return ReportValidation(equal, nullptr);
}
