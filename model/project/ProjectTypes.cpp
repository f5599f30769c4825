#include "model/project/ProjectTypes.h"

#include "model/contents/Main.h"
#include "model/core/DProject.h"
#include "model/core/ObjectTypeTable.h"
#include "model/project/ProjectMembers.h"
#include "platform/Archive.h"
#include "terminal/models/TerminalModel.h"

namespace {

DBase* MakeProject() { return new DProject; }

DBase* MakeProjectFor(int terminalType, const DriverIdentity& driver) { return new DProject(terminalType, driver); }

const TerminalTypeServices kTerminalTypes{
    [](int type) { return CreateTerminalModel(type); },
    [](const std::string& key) { return FindTerminalTypeByName(key); },
    [](int type) { return GetTerminalTypeKey(type); },
    [] { return TerminalTypeGate::IsGateA(); },
    [] { return TerminalTypeGate::IsGateB(); },
    [](const TerminalModel& model, DriverIdentity& identity) { return model.GetDefaultController(identity); },
    [](const TerminalModel& model, const DriverIdentity& identity) { return model.SupportsController(identity); },
};

}  // namespace

void RegisterProjectTypes() {
  SetTerminalTypeServices(kTerminalTypes);
  ClassRegistry::Register(&DProject::classInfo);
  DProject::SetServicesFactory(&ProjectMembers::Make);
  TypeTableRegisterFactory(DProject::kTypeId, &MakeProject);
  DMain::SetProjectFactory(&MakeProjectFor);
}
