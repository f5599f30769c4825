#include "model/project/ProjectTypes.h"

#include "model/contents/Main.h"
#include "model/core/DProject.h"
#include "model/core/ObjectTypeTable.h"
#include "model/project/ProjectMembers.h"
#include "platform/Archive.h"

namespace {

DBase* MakeProject() { return new DProject; }

DBase* MakeProjectFor(int terminalType, const DriverIdentity& driver) { return new DProject(terminalType, driver); }

}  // namespace

void RegisterProjectTypes() {
  ClassRegistry::Register(&DProject::classInfo);
  DProject::SetServicesFactory(&ProjectMembers::Make);
  TypeTableRegisterFactory(DProject::kTypeId, &MakeProject);
  DMain::SetProjectFactory(&MakeProjectFor);
}
