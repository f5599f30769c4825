/*
 * Runs the driver update from the Internet or from a list file on disk. Either command first
 * refuses if a project is open, then binds its libraries, and only opens the dialog once they are
 * complete. The hooks replace the file chooser, the dialog run and the cabinet library's name.
 */
#include "drivers/update/DriverUpdateCommands.h"

#include <QFileDialog>

#include "drivers/update/CDriverDownloadDialog.h"
#include "model/core/CurrentContext.h"
#include "platform/CabinetLibrary.h"
#include "platform/UserPrompt.h"
#include "platform/net/InternetLibrary.h"
#include "ui/DialogTemplate.h"

namespace {

bool RefuseWithOpenProject() {
  if (!GetCurrentProject()) return false;
  ShowMessage("Please close all open projects before downloading drivers", {}, PromptIcon::Error);
  return true;
}

// False after telling the user which library is missing and what brings it.
bool Bound(const CDynamicLibrary& library, const char* package) {
  // Any result but 1 counts as missing.
  if (library.AllFound() == 1) return true;
  ShowMessage("The driver update needs " + library.GetFileName() + ": install the Debian package " + package + ".",
              "Can not load " + library.GetFileName(), PromptIcon::Warning);
  return false;
}

std::string CabinetLibraryName(const DriverUpdateHooks& hooks) {
  return hooks.cabinetLibrary.empty() ? std::string(CCabinetLibrary::kFileName) : hooks.cabinetLibrary;
}

void Run(CDriverDownloadDialog& dialog, const DriverUpdateHooks& hooks) {
  if (hooks.runDialog)
    hooks.runDialog(dialog);
  else
    dialog.DoModal();
}

}  // namespace

void UpdateDriversFromInternet(QWidget* parent, const DriverUpdateHooks& hooks) {
  if (RefuseWithOpenProject()) return;
  // The dialog is given plain pointers to these bindings, so they are declared before it and
  // destroyed after it.
  CInternetLibrary internet;
  CCabinetLibrary cabinets(CabinetLibraryName(hooks));
  // The second library is only checked when the first is bound, so the user sees one message at a
  // time.
  if (!Bound(internet, CInternetLibrary::kPackageName) || !Bound(cabinets, CCabinetLibrary::kPackageName)) return;
  CDriverDownloadDialog dialog(&internet, &cabinets, parent);
  Run(dialog, hooks);
}

void UpdateDriversFromDisk(QWidget* parent, const DriverUpdateHooks& hooks) {
  if (RefuseWithOpenProject()) return;
  const std::string listFile =
      hooks.chooseListFile
          ? hooks.chooseListFile(parent)
          : QFileDialog::getOpenFileName(parent, {}, {}, QStringLiteral("Driver File (*.jvd)")).toLocal8Bit().toStdString();
  // An empty name means the user cancelled; the command ends without a message.
  if (listFile.empty()) return;
  CCabinetLibrary cabinets(CabinetLibraryName(hooks));
  if (!Bound(cabinets, CCabinetLibrary::kPackageName)) return;
  CDriverDownloadDialog dialog(listFile, &cabinets, parent);
  Run(dialog, hooks);
}
