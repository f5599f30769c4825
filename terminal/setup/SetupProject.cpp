#include "terminal/setup/SetupProject.h"

#include "model/contents/ProjectAccess.h"
#include "model/core/DBase.h"

DBase* CurrentProjectObject() { return dynamic_cast<DBase*>(GetCurrentProjectAccess()); }

bool SetProjectAttribute(std::string_view key, const Property& value) {
  DBase* project = CurrentProjectObject();
  if (!project) return false;
  bool set = false;
  project->VisitProperties([&](Property& p, const PropertyWalkerEntry& e) {
    if (e.arrayIndex >= 0 || key != p.GetKey()) return DBase::Visit::Next;
    p.Assign(value);
    set = true;
    return DBase::Visit::Stop;
  });
  return set;
}

DDriverConfig* CurrentDriverConfig() {
  ProjectAccess* access = GetCurrentProjectAccess();
  return access ? access->GetDriverConfig() : nullptr;
}
