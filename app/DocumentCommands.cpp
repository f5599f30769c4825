/*
 * Looks up a command id in one constant table and answers from its row whether the command can
 * run, how it is shown and what it starts. DocumentCommandState and RunDocumentCommand share
 * FindRow, Enabled and WindowMissing, so a menu entry and the command behind it follow the same
 * rules. Rules, check marks and actions read the current project, terminal, driver and view at the
 * moment of the call; the table itself keeps no state. Most rows open a dialog or a view, while
 * two switch an option and send a hint to the active document's views.
 */
#include "app/DocumentCommands.h"

#include <QApplication>

#include "app/ChildFrame.h"
#include "app/CommunicationParametersDialog.h"
#include "app/Launchers.h"
#include "app/MainFrame.h"
#include "drivers/host/DPLCDriver.h"
#include "model/blocks/DBlock.h"
#include "model/core/CurrentContext.h"
#include "model/core/DProject.h"
#include "terminal/models/TerminalModel.h"
#include "terminal/setup/DPortSel.h"
#include "terminal/setup/DSetup.h"
#include "ui/BlockFileDialogs.h"
#include "ui/CViewBlockEditor.h"
#include "ui/DialogRegistry.h"
#include "ui/ToolWindows.h"

namespace {

using G = CodecGetter;
// Marks a row that needs no codec. Enabled tests for it before it calls HasCodec, so this value is
// not passed to GetCodec.
constexpr G kNoCodec = G::Count;

// Null without a current project, and also when the member stored under kSetup is not a DSetup.
DSetup* CurrentSetup() {
  DProject* project = GetCurrentProject();
  return project ? dynamic_cast<DSetup*>(project->GetMember(DProject::kSetup)) : nullptr;
}

// False without a current terminal, so a row with a codec is disabled until there is one.
bool HasCodec(G getter) {
  TerminalModel* t = GetCurrentTerminal();
  return t && t->GetCodec(getter) != nullptr;
}


// Any number other than 1 picks the second connection; the table passes 1 and 2. The entry belongs
// to the port selection of the current setup, so it is fetched anew for each use and not kept.
PortFunctionProperty* ConnectionEntry(int connection) {
  DSetup* setup = CurrentSetup();
  DPortSel* selection = setup ? setup->GetPortSel() : nullptr;
  if (!selection) return nullptr;
  return connection == 1 ? &selection->TCPIPConn1Port() : &selection->TCPIPConn2Port();
}

bool ConnectionActive(int connection) {
  PortFunctionProperty* entry = ConnectionEntry(connection);
  return entry && entry->IsActive();
}

// A serial port (RS-232 or RS-422, on board or on a card) takes the serial
// connection dialog, every other port the network one.
int ConnectionDialog(int connection) {
  // Without an entry the group is 0, which gives the network dialog. WindowMissing can therefore
  // ask for the dialog id even when no project is open.
  PortFunctionProperty* entry = ConnectionEntry(connection);
  const int group = entry ? entry->GetInterfaceClass() : 0;
  return group == 1 || group == 2 ? kSerialTCPIPDialog : kNetworkTCPIPDialog;
}

// Needs both the codec and a terminal that does not support loadable drivers, which a single codec
// column cannot express.
bool NetworkPortRule() {
  TerminalModel* t = GetCurrentTerminal();
  return HasCodec(G::DNetPortCodec) && t && !t->SupportsLoadableDrivers();
}

// A second-brand terminal refuses before the driver is asked. Only the low 16 bits of the driver's
// answer count: 1 means yes, while 0x10000 would mean no.
bool PaldorNamingRule() {
  TerminalModel* t = GetCurrentTerminal();
  if (t && t->IsSecondBrand()) return false;
  DPLCDriver* d = GetCurrentDriver();
  return d && (d->SupportsPaldorIONaming() & 0xFFFF) != 0;
}

bool HasFrontPanel() {
  TerminalModel* t = GetCurrentTerminal();
  return t && t->GetFrontPanel() != nullptr;
}

// Without a main window an option reads as 0, which shows as unchecked.
int MainOption(const char* key) {
  CMainFrame* main = GetMainFrame();
  return main ? main->GetOption(key) : 0;
}

// The project's flag decides the new state, and the main window's option is then set to match it.
// Both are written before hint 21 goes out, so a view that redraws on the hint finds the new
// value.
void ToggleShowTerminal() {
  DProject* project = GetCurrentProject();
  if (!project) return;
  const bool on = !project->ShowTerminalAround().Get();
  project->ShowTerminalAround().Set(on);
  if (CMainFrame* main = GetMainFrame()) main->SetOption("ShowTerminalAround", on);
  UpdateActiveDocumentViews(nullptr, 21, nullptr);
}

// Here the main window's option is the state itself: any nonzero value becomes 0, and 0 becomes 1.
// The project is not touched.
void ToggleToolTips() {
  CMainFrame* main = GetMainFrame();
  if (!main) return;
  main->SetOption("ShowToolTips", !main->GetOption("ShowToolTips"));
  UpdateActiveDocumentViews(nullptr, 50, nullptr);
}

// The suspension object has to live until the launcher returns, so it is a named local; an unnamed
// temporary would be destroyed before the launcher ran. The launchers used here take one pointer,
// which is passed as null.
void RunWithSuspension(bool (*launcher)(void*)) {
  ToolWindowSuspension suspended;
  launcher(nullptr);
}

// The connection number travels in the request, since both connections may use the same dialog id.
void RunConnection(int connection) {
  if (!ConnectionActive(connection)) return;
  DialogRequest request;
  request.number = connection;
  RunDialog(ConnectionDialog(connection), request);
}

// A hintOnOk of 0 means that no view needs to hear of the change. Otherwise the hint goes out only
// after the dialog was accepted, as with hint 4 for the I/O and station changes.
void RunPlain(int dialogId, int hintOnOk) {
  DialogRequest request;
  if (RunDialogOk(dialogId, request) && hintOnOk) UpdateActiveDocumentViews(nullptr, hintOnOk, nullptr);
}

// The dialog and view columns say which window must exist; opening it is the job of run. The two
// have to be kept in step by hand, or a command is judged by one window and opens another. View
// uses -1 for none because 0 counts as a view kind, and dialogNow, when set, replaces dialog.
struct CommandRow {
  int id;
  G codec = kNoCodec;                   // enabled only with this codec ...
  bool (*rule)() = nullptr;             // ... and when this answers true
  int dialog = 0;                       // the dialog it opens (0: none)
  int view = -1;                        // the view it opens (-1: none)
  void (*run)() = nullptr;
  bool (*checked)() = nullptr;
  int (*dialogNow)() = nullptr;         // a dialog that depends on the project
};

// These macros make lambdas without captures, since only those convert to the plain function
// pointers of CommandRow. The argument of VIEW must therefore be a constant.
#define LAUNCH(name) [] { name(); }
#define LAUNCH_SUSPENDED(name) [] { RunWithSuspension(&name); }
#define VIEW(kind) [] { OpenViewOfKind(kind); }

// Ids must be unique, because FindRow stops at the first match. The order of the rows is the order
// in which the id lists are answered.
const CommandRow kCommands[] = {
    {32768, G::DSetupOnlineCodec, nullptr, 102, -1, LAUNCH(OpenOnlineSettingsDialog)},
    {32769, G::DSetupCountryCodec, nullptr, 103, -1, LAUNCH(OpenCountrySettingsDialog)},
    {32770, G::DSetupUICodec, nullptr, 105, -1, LAUNCH(OpenTerminalOptionsDialog)},
    {32771, G::DSetupIndexCodec, nullptr, 108, -1, LAUNCH(OpenIndexRegistersDialog)},
    {32772, G::DSetupSystemSignalsCodec, nullptr, 109, -1, LAUNCH(OpenSystemSignalsDialog)},
    {32773, G::DSetupAlarmCodec, nullptr, 111, -1, LAUNCH(OpenAlarmSettingsDialog)},
    {32774, G::DPLCPortCodec, nullptr, 112, -1, LAUNCH(OpenControllerCommDialog)},
    {32775, G::DPTNPortCodec, nullptr, 112, -1, LAUNCH(OpenControllerCommDialogAlt)},
    {32776, G::DSetupPrinterCodec, nullptr, 113, -1, LAUNCH(OpenPrinterSettingsDialog)},
    {32777, kNoCodec, &NetworkPortRule, 112, -1,
     [] {
       if (NetworkPortRule()) OpenNetworkCommDialog();
     }},
    {32779, G::DSetupClockCodec, nullptr, 110, -1, LAUNCH(OpenDateTimeFormatDialog)},
    {32781, G::DKeyCodec, nullptr, 0, kViewFunctionKeys, VIEW(kViewFunctionKeys)},
    {32782, kNoCodec, [] { return GetCurrentTerminal() && GetCurrentTerminal()->GetLEDInfo() != nullptr; }, 0, kViewLeds,
     VIEW(kViewLeds)},
    {32783, G::DAlarmCodec, nullptr, 0, kViewAlarms, VIEW(kViewAlarms)},
    {32784, G::DTimeChannelCodec, nullptr, 0, kViewTimeChannels, VIEW(kViewTimeChannels)},
    {32785, kNoCodec, nullptr, 0, -1, [] { RunBitmapEditor(); }},
    {32787, kNoCodec, [] { return GetActiveViewBlock() != nullptr; }, kBlockHeaderDialog, -1,
     [] {
       // The active view's block may be absent or of another type; the cast then gives null and
       // nothing opens.
       if (auto* block = dynamic_cast<DBlock*>(GetActiveViewBlock())) EditBlockHeader(block->No());
     }},
    {32827, kNoCodec, nullptr, 0, -1,
     [] {
       // Suspended by hand because this dialog takes the main window as its argument, so it cannot
       // go through RunWithSuspension.
       ToolWindowSuspension suspended;
       OpenCommunicationParametersDialog(GetMainFrame());
     }},
    {32828, G::DSymbolCodec, nullptr, 0, kViewSymbols, VIEW(kViewSymbols)},
    {32836, kNoCodec, nullptr, 184, -1, LAUNCH_SUSPENDED(OpenProjectSettingsDialog)},
    {32837, G::DSetupDataBuffertCodec, nullptr, 183, -1, LAUNCH(OpenDatabufferSettingDialog)},
    {32838, kNoCodec, nullptr, 186, -1, LAUNCH_SUSPENDED(OpenDocumentHeaderDialog)},
    {32843, kNoCodec, nullptr, 0, kViewTest,
     [] {
       DProject* project = GetCurrentProject();
       // Leaves before the wait cursor is set, so that each override is matched by one restore.
       if (!project) return;
       QApplication::setOverrideCursor(Qt::WaitCursor);
       RunProjectTest(*project, true);
       QApplication::restoreOverrideCursor();
     }},
    {32850, kNoCodec, nullptr, 263, -1, LAUNCH(OpenGraphEditorDialog)},
    {32854, G::DSetupDiskCodec, nullptr, kDiskSettingsDialog, -1, [] { RunPlain(kDiskSettingsDialog, 0); }},
    {32862, G::DAlarmGroupCodec, nullptr, 0, kViewAlarmGroups, VIEW(kViewAlarmGroups)},
    {32863, G::DPasswordCodec, nullptr, 273, -1, LAUNCH(OpenPasswordDialog)},
    {32877, G::DSetupExpansionPortsCodec, nullptr, 322, -1, LAUNCH(OpenExpansionSlotsDialog)},
    {32884, G::TextLibraryTableCodec, nullptr, 0, kViewTextLibrary, VIEW(kViewTextLibrary)},
    {32897, kNoCodec, nullptr, 0, kViewBlockDiagram, VIEW(kViewBlockDiagram)},
    // The view asks its address range first.
    {32915, kNoCodec, nullptr, 391, kViewIOXReference, VIEW(kViewIOXReference)},
    {32917, kNoCodec, nullptr, kIOChangeDialog, -1, [] { RunPlain(kIOChangeDialog, 4); }},
    {32924, kNoCodec, &HasFrontPanel, 0, -1, &ToggleShowTerminal,
     [] {
       DProject* project = GetCurrentProject();
       // The flag can stay set in a project whose terminal has no front panel; the check mark is
       // then left off.
       return HasFrontPanel() && project && project->ShowTerminalAround().Get();
     }},
    {33000, kNoCodec, [] { return ConnectionActive(1); }, 0, -1, [] { RunConnection(1); }, nullptr,
     [] { return ConnectionDialog(1); }},
    {33001, kNoCodec, [] { return ConnectionActive(2); }, 0, -1, [] { RunConnection(2); }, nullptr,
     [] { return ConnectionDialog(2); }},
    {34010, kNoCodec, [] { return GetActiveChildFrame() && GetActiveChildFrame()->GetViewKind() == kViewGraphicBlock; },
     0, kViewGraphicBlock,
     [] {
       // The rule looks at the frame's view kind, but the library needs the editor interface of
       // the view itself, hence the cast.
       if (auto* editor = dynamic_cast<ObjectLibraryEditor*>(GetActiveView())) RunObjectLibrary(*editor, GetMainFrame());
     }},
    {34012, kNoCodec, nullptr, 0, -1, &ToggleToolTips, [] { return MainOption("ShowToolTips") != 0; }},
    {34015, G::DSetupModemCodec, nullptr, 401, -1, LAUNCH(OpenModemSettingDialog)},
    {34016, kNoCodec, [] { return GetCurrentDriver() != nullptr; }, 0, -1, [] { OpenDriverSettingsDialog(); }},
    {34017, kNoCodec, nullptr, 0, kViewNameList, VIEW(kViewNameList)},
    {34018, kNoCodec, nullptr, 408, -1, LAUNCH(OpenPortParametersDialog)},
    {34019, kNoCodec, nullptr, 408, -1, LAUNCH(OpenPortParametersDialogAlt)},
    {34020, kNoCodec, nullptr, 409, -1, LAUNCH(OpenPortSelectionsDialog)},
    {34021, kNoCodec, nullptr, kPeripheralsDialog, -1, [] { RunPlain(kPeripheralsDialog, 0); }},
    {34025, kNoCodec, &PaldorNamingRule, kIONamingDialog, -1,
     [] {
       if (PaldorNamingRule()) RunPlain(kIONamingDialog, 0);
     }},
    // Offered only where the driver has a help file to open: a command that
    // opens nothing is no help.
    {34033, kNoCodec, [] { DPLCDriver* driver = GetCurrentDriver(); return driver && driver->HasHelp(); }, 0, -1,
     [] {
       if (DPLCDriver* driver = GetCurrentDriver()) driver->ShowHelp(3, 0);
     }},
    {34100, G::DSetupNetServicesCodec, nullptr, kNetServicesDialog, -1, [] { RunPlain(kNetServicesDialog, 0); }},
    {34101, G::DSetupNetAccountCodec, nullptr, kAccountsDialog, -1, [] { RunPlain(kAccountsDialog, 0); }},
    {34202, kNoCodec, nullptr, kStationChangeDialog, -1, [] { RunPlain(kStationChangeDialog, 4); }},
};

#undef LAUNCH
#undef LAUNCH_SUSPENDED
#undef VIEW

// Answers a pointer into the constant table, which stays valid for the whole run, or null for an
// unknown id.
const CommandRow* FindRow(int id) {
  for (const CommandRow& row : kCommands)
    if (row.id == id) return &row;
  return nullptr;
}

// A row that names both a dialog and a view needs both: 32915 counts as missing without dialog 391
// even if its view can be made. A row with dialog 0 and view -1, such as 32785, is not reported
// missing.
bool WindowMissing(const CommandRow& row) {
  const int dialog = row.dialogNow ? row.dialogNow() : row.dialog;
  if (dialog && !HasDialog(dialog)) return true;
  return row.view >= 0 && !HasViewFactory(row.view);
}

// The codec is tested first, so a rule runs only once the codec is there. A row with neither is
// enabled even without a project, and its action has to cope with that.
bool Enabled(const CommandRow& row) {
  if (row.codec != kNoCodec && !HasCodec(row.codec)) return false;
  return !row.rule || row.rule();
}

}  // namespace

// For an unknown id the state is left untouched. Enabled and notInBuild are set independently, so
// enabled can be true while the window is missing; the reader has to look at both. Checkable is
// written only for rows with a check function.
bool DocumentCommandState(int id, CommandState& state) {
  const CommandRow* row = FindRow(id);
  if (!row) return false;
  state.enabled = Enabled(*row);
  state.notInBuild = WindowMissing(*row);
  if (row->checked) {
    state.checkable = true;
    state.checked = row->checked();
  }
  // The first command of the network submenu answers for the submenu too.
  if (id == 34100)
    state.submenu = HasCodec(G::DSetupNetServicesCodec) || HasCodec(G::DSetupNetAccountCodec) ||
                    HasCodec(G::DSetupNetConnCodec);
  return true;
}

// True means that the id belongs to the table, not that something ran: a disabled command also
// answers true.
bool RunDocumentCommand(int id) {
  const CommandRow* row = FindRow(id);
  if (!row) return false;
  // A command the update rule disables does not run.
  if (Enabled(*row) && !WindowMissing(*row) && row->run) row->run();
  return true;
}

std::vector<int> DocumentCommandIds() {
  std::vector<int> ids;
  for (const CommandRow& row : kCommands) ids.push_back(row.id);
  return ids;
}

// The answer can change between calls, since the connection rows choose their dialog from the
// current project's ports.
std::vector<int> DocumentCommandsWithoutWindow() {
  std::vector<int> ids;
  for (const CommandRow& row : kCommands)
    if (WindowMissing(row)) ids.push_back(row.id);
  return ids;
}
