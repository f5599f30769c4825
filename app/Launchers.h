#pragma once
// The setup launchers: one function per dialog that runs it modally on the
// current project and tells whether the user pressed OK. The dialogs are
// looked up in the dialog registry by their template id; a launcher whose
// dialog is not in this build opens nothing and answers false. Besides the
// launchers: the block header, the project test, the driver's own settings,
// transparent mode and the controller system.

#include <string>

class DProject;
class UIntProperty;

// Name, dialog id, caption, argument (a port or mode selector) and the
// step after OK, one row per launcher.
#define JV_LAUNCHERS(X)                                                                      \
  X(OpenSystemSignalsDialog, 109, "System Signals", 0, None)                                 \
  X(OpenIndexRegistersDialog, 108, "Index Registers", 0, None)                               \
  X(OpenCountrySettingsDialog, 103, "Country Settings", 0, None)                             \
  X(OpenDateTimeFormatDialog, 110, "Date / Time Format", 0, None)                            \
  X(OpenControllerCommDialog, 112, "Controller Communications", 0, None)                     \
  X(OpenNetworkCommDialog, 112, "Controller Communications", 1, None)                        \
  X(OpenControllerCommDialogAlt, 112, "Controller Communications", 2, None)                  \
  X(OpenOnlineSettingsDialog, 102, "Online Settings", 0, None)                               \
  X(OpenTerminalOptionsDialog, 105, "Terminal Options", 0, None)                             \
  X(OpenExpansionSlotsDialog, 322, "Expansion Slots", 0, None)                               \
  X(OpenAlarmSettingsDialog, 111, "Alarm Settings", 0, RecomputeSize)                        \
  X(OpenPrinterSettingsDialog, 113, "Printer Settings", 0, None)                             \
  X(OpenProjectSettingsDialog, 184, "Project Settings", 0, None)                             \
  X(OpenIOBrowser, 104, "I/O Browser", 0, None)                                              \
  X(OpenDatabufferSettingDialog, 183, "Databuffer Setting", 0, None)                         \
  X(OpenDocumentHeaderDialog, 186, "Document Header", 0, None)                               \
  X(OpenGraphEditorDialog, 263, "Graph Editor", 0, None)                                     \
  X(OpenGridSettingsDialog, 267, "Grid settings", 0, None)                                   \
  X(OpenPasswordDialog, 273, "Password", 0, None)                                            \
  X(OpenPortParametersDialog, 408, "Port parameters", 1, None)                               \
  X(OpenPortParametersDialogAlt, 408, "Port parameters", 2, None)                            \
  X(OpenPortSelectionsDialog, 409, "Port selections", 0, None)                               \
  X(OpenNoProtocolModeDialog, 417, "No protocol mode", 0, None)                              \
  X(OpenModemSettingDialog, 401, "Modem Setting", 0, None)

enum class LauncherStep { None, RecomputeSize };

struct LauncherRow {
  const char* name;
  int dialogId;
  const char* caption;
  int argument;
  LauncherStep step;
};

// Runs a launcher's dialog: the argument goes as the request's number, the
// object (the card item of the expansion slots, the I/O signal group of the
// browser) as its object.
bool Launch(const LauncherRow& row, void* object = nullptr);
// Every launcher, in the table's order.
const LauncherRow* LauncherRows(size_t& count);
const LauncherRow* FindLauncher(const std::string& name);

#define JV_LAUNCHER_DECL(name, id, caption, argument, step) bool name(void* object = nullptr);
JV_LAUNCHERS(JV_LAUNCHER_DECL)
#undef JV_LAUNCHER_DECL

// The dialogs the document's commands open besides the launchers'.
enum : int {
  kBlockHeaderDialog = 123,
  kDiskSettingsDialog = 349,
  kIOChangeDialog = 359,
  kPeripheralsDialog = 414,
  kNetServicesDialog = 436,
  kSerialTCPIPDialog = 437,
  kNetworkTCPIPDialog = 439,
  kAccountsDialog = 444,
  kIONamingDialog = 461,
  kStationNumberDialog = 514,
  kTransparentModeDialog = 533,
  kStationChangeDialog = 534,
  kSelectControllerDialog = 405,
};

// The Block Header dialog on the current project's block of that number;
// on OK the active document's views get hint 2 with the number property.
bool EditBlockHeader(UIntProperty& blockNumber);
// Validates the project collecting every error. Valid: "Project is valid"
// when showResult, else the error list closes. Not valid: the test result
// view lists the errors when showResult, else the error list closes.
bool RunProjectTest(DProject& project, bool showResult);
// The driver library's own settings sheet; non-zero when it changed the
// settings (the project's driver configuration is read again then).
bool OpenDriverSettingsDialog();
bool OpenTransparentModeDialog();
// The controller system of the current project; a changed driver converts
// the project's I/O addresses with the old one.
bool OpenSelectControllerSystemDialog();
// The external bitmap editor of "Settings"/"GraphEditorFile", started as a
// program with arguments, never through a shell.
bool RunBitmapEditor();
