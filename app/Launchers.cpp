/*
 * Runs the setup dialogs modally and carries out what has to follow an OK: a recomputed project
 * size, refreshed views, a driver configuration read again or converted I/O addresses. The
 * launcher table is expanded into rows and again into functions, and each generated function finds
 * its own row by name and hands it to Launch. The functions with needs of their own build the
 * dialog request from the current project, driver or terminal instead. The project test and the
 * bitmap editor run without a registry dialog and report through messages and the error list.
 */
#include "app/Launchers.h"

#include <QApplication>
#include <QDialog>
#include <QProcess>

#include "app/ChildFrame.h"
#include "app/MainFrame.h"
#include "model/contents/BlockContainer.h"
#include "model/contents/DriverConfig.h"
#include "model/contents/Main.h"
#include "model/core/CurrentContext.h"
#include "model/core/DProject.h"
#include "model/core/ErrorText.h"
#include "platform/Profile.h"
#include "platform/UserPrompt.h"
#include "terminal/models/TerminalModel.h"
#include "terminal/setup/DPortSel.h"
#include "terminal/setup/DSetup.h"
#include "terminal/setup/network/DSetupNetServices.h"
#include "ui/DialogRegistry.h"
#include "ui/DialogTemplate.h"

namespace {

// A row's name is the macro argument turned into a string, so it equals the name of the function
// generated from the same entry further down.
constexpr LauncherRow kLaunchers[] = {
#define JV_LAUNCHER_ROW(name, id, caption, argument, step) {#name, id, caption, argument, LauncherStep::step},
    JV_LAUNCHERS(JV_LAUNCHER_ROW)
#undef JV_LAUNCHER_ROW
};

// The transparent-mode network service.
constexpr int kTransparentModeService = 115;

// Null both without a current project and when the setup member is of another type, so callers
// test a single pointer.
DSetup* CurrentSetup() {
  DProject* project = GetCurrentProject();
  return project ? dynamic_cast<DSetup*>(project->GetMember(DProject::kSetup)) : nullptr;
}

bool RunOk(int dialogId, int number = 0, void* object = nullptr) {
  DialogRequest request;
  request.number = number;
  request.object = object;
  return RunDialogOk(dialogId, request);
}

void ReloadDriverConfig(DProject& project) {
  // Without a loaded driver the configuration keeps its present contents.
  if (auto* config = dynamic_cast<DDriverConfig*>(project.GetMember(DProject::kDriverConfig)))
    if (project.GetDriver()) config->LoadFromDriver(*project.GetDriver());
}

}  // namespace

const LauncherRow* LauncherRows(size_t& count) {
  count = std::size(kLaunchers);
  return kLaunchers;
}

const LauncherRow* FindLauncher(const std::string& name) {
  for (const LauncherRow& row : kLaunchers)
    if (name == row.name) return &row;
  return nullptr;
}

bool Launch(const LauncherRow& row, void* object) {
  if (!RunOk(row.dialogId, row.argument, object)) return false;
  // The project is looked up after the dialog has closed. A missing one skips the step but does
  // not change the answer, which tells of the OK alone.
  if (row.step == LauncherStep::RecomputeSize)
    if (DProject* project = GetCurrentProject()) project->RecomputeSize();
  return true;
}

// The lookup finds a row for each name, because rows and functions are expanded from the same
// list. A launcher written outside the list would have no row to dereference.
#define JV_LAUNCHER_DEF(name, id, caption, argument, step) \
  bool name(void* object) { return Launch(*FindLauncher(#name), object); }
JV_LAUNCHERS(JV_LAUNCHER_DEF)
#undef JV_LAUNCHER_DEF

bool EditBlockHeader(UIntProperty& blockNumber) {
  DProject* project = GetCurrentProject();
  auto* blocks = project ? dynamic_cast<DBlockContainer*>(project->GetMember(DProject::kBlocks)) : nullptr;
  // A missing project, container or block all end as a null block, so one test below covers the
  // three.
  DBase* block = blocks ? blocks->FindBlock(blockNumber.Get()) : nullptr;
  if (!block || !RunOk(kBlockHeaderDialog, 0, block)) return false;
  UpdateActiveDocumentViews(nullptr, 2, &blockNumber);
  return true;
}

bool RunProjectTest(DProject& project, bool showResult) {
  // Reporting is on just while Validate runs, and it is switched off afterwards whatever it was
  // before.
  SetErrorReporting(true);
  const bool valid = project.Validate(nullptr);
  SetErrorReporting(false);
  if (valid && showResult) {
    ShowMessage("Project is valid", "Test result", PromptIcon::None);
  } else if (!valid && showResult) {
    if (HasViewFactory(kViewTest)) OpenViewOfKind(kViewTest);
    ShowErrorList();
  } else {
    CloseErrorList();
  }
  return valid;
}

bool OpenDriverSettingsDialog() {
  DProject* project = GetCurrentProject();
  DPLCDriver* driver = GetCurrentDriver();
  if (!driver) return false;
  static const int16_t kPortCodes[] = {0, 1, 2};
  static const char* const kPortNames[] = {"None", "RS232", "RS422"};
  // The 3 must match the length of both arrays, which pair code and name by position: code 1 is
  // RS232.
  const int16_t result = driver->Configure(3, kPortCodes, kPortNames);
  if (result != 0 && project) ReloadDriverConfig(*project);
  return result != 0;
}

bool OpenTransparentModeDialog() {
  DSetup* setup = CurrentSetup();
  if (setup && setup->GetPortSel() && setup->GetPortSel()->IsTransparentModeOnTCPIP()) {
    DSetupNetServices* services = setup->GetNetServices();
    DBase* service = services ? services->FindServiceByType(kTransparentModeService) : nullptr;
    return RunOk(kTransparentModeDialog, 0, service);
  }
  // Reached when the port selection does not put transparent mode on TCP/IP. The station number
  // dialog then serves the two families named below, and another family opens nothing.
  TerminalModel* terminal = GetCurrentTerminal();
  const std::string family = terminal ? terminal->GetFamilyName() : std::string();
  if (family == "50" || family == "90") return RunOk(kStationNumberDialog);
  return false;
}

bool OpenSelectControllerSystemDialog() {
  DProject* project = GetCurrentProject();
  int type = 0;
  DriverIdentity identity;
  if (!project || !project->GetHardwareSelection(type, identity)) return false;
  // The dialog edits identity in place through request.object. The copy tells afterwards whether
  // anything changed and which driver the addresses came from.
  const DriverIdentity old = identity;
  std::unique_ptr<TerminalModel> terminal = GetProjectHardwareSource().createTerminal(type);
  if (!terminal) return false;
  DialogRequest request;
  request.context = terminal.get();
  request.object = &identity;
  if (!RunDialogOk(kSelectControllerDialog, request)) return false;
  if (identity == old) return true;
  try {
    project->SetHardware(type, identity);
  } catch (const UserAbortException&) {
    return true;  // the binding told the user
  }
  // The addresses keep their texts when the old driver cannot be loaded.
  if (std::unique_ptr<DPLCDriver> previous = GetProjectHardwareSource().loadDriver(old, type)) {
    // The conversion driver is borrowed from previous, so it has to be cleared again before this
    // block ends and the driver is destroyed.
    SetConversionDriver(previous.get());
    project->ConvertIOAddresses();
    UpdateActiveDocumentViews(nullptr, 16, nullptr);
    SetConversionDriver(nullptr);
  }
  if (DSetup* setup = CurrentSetup()) setup->OnDriverChanged();
  ReloadDriverConfig(*project);
  return true;
}

bool RunBitmapEditor() {
  const std::string command = Profile::App().GetProfileString("Settings", "GraphEditorFile", "PBRUSH.EXE");
  // The value names a program and its arguments; it is split the way a
  // command line is quoted and the program started directly, so nothing in
  // it reaches a shell.
  QStringList arguments = QProcess::splitCommand(FromAnsi(command));
  bool started = false;
  // A blank setting splits into no parts and ends in the same message as a program that does not
  // start.
  if (!arguments.isEmpty()) {
    const QString program = arguments.takeFirst();
    started = QProcess::startDetached(program, arguments);
  }
  if (!started) ShowMessage("Failed to load program!", "Error", PromptIcon::Warning);
  return started;
}
