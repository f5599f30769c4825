#pragma once
// The two commands of the main window's "&Update terminal drivers" menu:
// "from &Internet..." and "from &Disk...". Both refuse while a project is
// open; each makes the bindings it needs (and says which library is
// missing instead of opening the dialog), the disk command first asks for
// a driver list file, then the driver update dialog runs modally. The
// bindings live as long as the command.

#include <functional>
#include <string>

class CDriverDownloadDialog;
class QWidget;

struct DriverUpdateHooks {
  // Asks for the driver list file; empty when the user cancels. Default:
  // an open-file dialog for "Driver File" (*.jvd).
  std::function<std::string(QWidget* parent)> chooseListFile;
  // Runs the dialog. Default: DoModal.
  std::function<void(CDriverDownloadDialog& dialog)> runDialog;
  // The cabinet library to bind (tests name one that is missing).
  std::string cabinetLibrary;
};

void UpdateDriversFromInternet(QWidget* parent, const DriverUpdateHooks& hooks = {});
void UpdateDriversFromDisk(QWidget* parent, const DriverUpdateHooks& hooks = {});
