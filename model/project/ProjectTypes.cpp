#include "model/project/ProjectTypes.h"

#include "codec/setup/ControllerSelection.h"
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

// The setup record of the older terminals carries the project's driver as a
// controller code; a received code that names another driver replaces the
// project's selection. When neither that driver nor any other loads for the
// terminal the project keeps its driver and the transfer fails.
class ProjectControllerSelection : public ControllerSelection {
 public:
  bool GetSelection(DProject* project, DriverIdentity& identity) override {
    int type = 0;
    return project && project->GetHardwareSelection(type, identity);
  }
  bool ReplaceSelection(DProject* project, const DriverIdentity& identity) override {
    if (!project) return false;
    try {
      return project->SetDriverSelection(identity);
    } catch (const UserAbortException&) {
      return false;
    }
  }
};

ProjectControllerSelection g_controllerSelection;

}  // namespace

void RegisterProjectTypes() {
  SetTerminalTypeServices(kTerminalTypes);
  ClassRegistry::Register(&DProject::classInfo);
  DProject::SetServicesFactory(&ProjectMembers::Make);
  TypeTableRegisterFactory(DProject::kTypeId, &MakeProject);
  DMain::SetProjectFactory(&MakeProjectFor);
  ControllerSelection::Install(&g_controllerSelection);
}
