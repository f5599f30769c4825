/*
 * Runs the two dialogs that replace I/O addresses and the confirmation dialog they share. Each of
 * the two checks its input, gathers references with IOChangeScope::Collect into its own list_,
 * builds an IOChangeWalk on the stack and gives it to RunWalk, which applies it at once or steps
 * through it with the user. The walk holds the position and the proposed address; the confirmation
 * dialog shows them and passes each answer back through Next. CDiaIOChange gets there through the
 * base class's apply step, the station dialog straight from its OnOK.
 */
#include "dialogs/setup/IOChangeDialogs.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>

#include "model/contents/ListPartServices.h"
#include "model/contents/ProjectAccess.h"
#include "model/core/CurrentContext.h"
#include "model/core/DProject.h"
#include "model/core/ErrorText.h"
#include "model/core/OemText.h"
#include "drivers/host/DPLCDriver.h"
#include "platform/UserPrompt.h"
#include "terminal/setup/DSetup.h"
#include "terminal/setup/StringEntryProperty.h"
#include "terminal/setup/network/DSetupNetServices.h"
#include "terminal/setup/network/NetServiceKinds.h"
#include "ui/DialogRegistry.h"
#include "ui/DialogTemplate.h"
#include "ui/FieldBinding.h"
#include "ui/IOSignalFieldGroup.h"

namespace {

using C = CDiaConfirmIOChange;
using S = IOChangeScope;

// Why the I/O change refuses its addresses.
constexpr const char* kBlankText = "Field must not be blank";
constexpr const char* kEndTypeText = "The end I/O must be of the data type of the start I/O";
constexpr const char* kToTypeText = "The new I/O must be of the type of the I/O it replaces (bit or word)";
constexpr int kErrEndBeyondBound = 1065;  // "End IO exceeds upper bound"

// ---- Confirm I/O change (342) ----

const ControlSpec kConfirmControls[] = {
    {831, ControlKind::Static, "In:", 7, 9, 40, 8},
    {C::kOwner, ControlKind::Edit, nullptr, 52, 7, 236, 12, kStyleReadOnly},
    {828, ControlKind::Static, "Address:", 52, 26, 60, 8},
    {829, ControlKind::Static, "Index:", 116, 26, 40, 8},
    {830, ControlKind::Static, "Data type:", 160, 26, 60, 8},
    {313, ControlKind::Static, "Name:", 224, 26, 60, 8},
    {818, ControlKind::Static, "Change from:", 7, 39, 44, 8},
    {C::kFromAddress, ControlKind::Edit, nullptr, 52, 37, 60, 12, kStyleReadOnly},
    {C::kFromIndex, ControlKind::Edit, nullptr, 116, 37, 40, 12, kStyleReadOnly},
    {C::kFromType, ControlKind::Edit, nullptr, 160, 37, 60, 12, kStyleReadOnly},
    {C::kFromName, ControlKind::Edit, nullptr, 224, 37, 64, 12, kStyleReadOnly},
    {819, ControlKind::Static, "Change to:", 7, 55, 44, 8},
    {C::kToAddress, ControlKind::Edit, nullptr, 52, 53, 60, 12, kStyleReadOnly},
    {C::kToIndex, ControlKind::Edit, nullptr, 116, 53, 40, 12, kStyleReadOnly},
    {C::kToType, ControlKind::Edit, nullptr, 160, 53, 60, 12, kStyleReadOnly},
    {C::kToName, ControlKind::Edit, nullptr, 224, 53, 64, 12, kStyleReadOnly},
    {C::kYes, ControlKind::DefPushButton, "&Yes", 40, 74, 50, 14},
    {C::kYesToAll, ControlKind::PushButton, "Yes to &all", 95, 74, 50, 14},
    {C::kNo, ControlKind::PushButton, "&No", 150, 74, 50, 14},
    {2, ControlKind::PushButton, "Cancel", 205, 74, 50, 14},
};
const DialogTemplate kConfirmTemplate{C::kTemplateId, "Confirm I/O change", 295, 95, kConfirmControls};

// Takes ANSI text; a control that is not found is passed over.
void SetText(const QWidget& dlg, int id, const std::string& ansi) {
  if (auto* e = FindControlAs<QLineEdit>(dlg, id)) e->setText(FromAnsi(ansi));
}

// The row of one address: address, index, datatype text, name; false when
// the driver does not split it.
bool ShowRow(const QWidget& dlg, const IOProperty& signal, const int (&ids)[4]) {
  // Nothing is written to the controls until the address has split, so a failed row keeps its
  // former texts.
  std::string base, name;
  uint32_t index = 0;
  int32_t datatype = 0;
  if (!signal.SplitAddress(base, index, datatype, name)) return false;
  std::string suffix, typeName;
  int16_t code = 0;
  // A datatype of 0 or one without a text leaves the type field blank instead of refusing the row.
  if (datatype == 0 || !signal.GetDatatypeString(datatype, suffix, typeName, code)) typeName.clear();
  SetText(dlg, ids[0], base);
  // Index 0 means no index and shows blank; index 3 shows as "I3".
  SetText(dlg, ids[1], index ? "I" + std::to_string(index) : std::string());
  SetText(dlg, ids[2], typeName);
  SetText(dlg, ids[3], TerminalOemToAnsi(name));
  return true;
}

// The dialog is the context object of the connection, so a handler that captures it is dropped
// when the dialog is destroyed.
void ConnectButton(QWidget& dlg, int id, std::function<void()> handler) {
  if (auto* b = FindControlAs<QAbstractButton>(dlg, id)) QObject::connect(b, &QAbstractButton::clicked, &dlg, handler);
}

void NoReferences() { ShowMessage(LoadOemString(11108), LoadOemString(11109), PromptIcon::None); }

// ---- I/O change (359) ----

using I = CDiaIOChange;

// Gives the four controls of one address row, without a trailing comma. The ids come from kGroups,
// which Init also uses to find the controls, so the two cannot drift apart. The offsets line the
// controls up with the edit field: for y = 60 the caption is at 62 and the button at 59.
#define JV_GROUP_ROW(i, caption, y)                                                  \
  {I::kGroups[i].label, ControlKind::Static, caption, 5, (y) + 2, 60, 8},            \
      {I::kGroups[i].edit, ControlKind::Edit, nullptr, 70, y, 70, 12},               \
      {I::kGroups[i].browse, ControlKind::PushButton, "I/O", 143, (y) - 1, 22, 14},  \
      {I::kGroups[i].comment, ControlKind::Edit, nullptr, 168, y, 117, 12, kStyleReadOnly | kStyleDisabled}

const ControlSpec kIOChangeControls[] = {
    {810, ControlKind::GroupBox, "Change I/O in", 5, 5, 105, 45},
    {S::kWholeRadio, ControlKind::RadioButton, "&Whole project", 15, 20, 85, 10, kStyleGroup},
    {S::kSelectedRadio, ControlKind::RadioButton, "&Selected objects", 15, 35, 85, 10},
    {811, ControlKind::GroupBox, "Change", 115, 5, 105, 45},
    {I::kSingle, ControlKind::RadioButton, "S&ingle I/O change", 125, 20, 85, 10, kStyleGroup},
    {I::kRange, ControlKind::RadioButton, "Move I/O &range", 125, 35, 85, 10},
    JV_GROUP_ROW(0, "&From I/O:", 60),
    JV_GROUP_ROW(1, "&End I/O:", 76),
    JV_GROUP_ROW(2, "&To I/O:", 100),
    {S::kConfirm, ControlKind::CheckBox, "&Confirm each change", 5, 120, 110, 10},
    {1, ControlKind::DefPushButton, "&Start", 235, 10, 50, 14},
    {2, ControlKind::PushButton, "E&xit", 235, 26, 50, 14},
};
#undef JV_GROUP_ROW
const DialogTemplate kIOChangeTemplate{I::kTemplateId, "I/O change", 291, 133, kIOChangeControls};

// ---- VNTP Station change (534) ----

using V = CDiaVNTPStationChange;

const ControlSpec kStationControls[] = {
    {1383, ControlKind::GroupBox, "Change station in", 5, 5, 125, 45},
    {S::kWholeRadio, ControlKind::RadioButton, "&Whole project", 15, 20, 100, 10, kStyleGroup},
    {S::kSelectedRadio, ControlKind::RadioButton, "&Selected objects", 15, 35, 100, 10},
    {1381, ControlKind::Static, "&From station", 5, 62, 65, 8},
    {V::kFrom, ControlKind::ComboDropDown, nullptr, 75, 60, 55, 60},
    {1382, ControlKind::Static, "&To station:", 5, 77, 45, 8},
    {V::kTo, ControlKind::ComboDropDown, nullptr, 75, 75, 55, 55},
    {S::kConfirm, ControlKind::CheckBox, "&Confirm each change", 5, 95, 110, 10},
    {1, ControlKind::DefPushButton, "&Start", 140, 10, 50, 14},
    {2, ControlKind::PushButton, "E&xit", 140, 26, 50, 14},
};
const DialogTemplate kStationTemplate{V::kTemplateId, "VNTP Station change", 192, 106, kStationControls};

// Serves both change dialogs, because their templates take the radio ids from IOChangeScope.
// Anything but a checked "Selected objects" button counts as the whole project.
int CheckedScope(const QWidget& dlg) {
  auto* selected = FindControlAs<QAbstractButton>(dlg, S::kSelectedRadio);
  return selected && selected->isChecked() ? S::kSelectedObjects : S::kWholeProject;
}

bool Checked(const QWidget& dlg, int id) {
  auto* b = FindControlAs<QAbstractButton>(dlg, id);
  return b && b->isChecked();
}

}  // namespace

// ---------------------------------------------------------------- confirm

CDiaConfirmIOChange::CDiaConfirmIOChange(IOChangeWalk& walk, QWidget* parent)
    : CDiaGeneral(&kConfirmTemplate, parent), walk_(walk) {
  SetChangeTracking(false);
  ConnectButton(*this, kYes, [this] { Answer(true); });
  ConnectButton(*this, kNo, [this] { Answer(false); });
  // The rest includes the reference now on show, which has not been answered yet.
  ConnectButton(*this, kYesToAll, [this] {
    walk_.ApplyRest();
    Finish();
  });
}

// Shows the walk's current reference without starting the walk, so Start must have run before, as
// it does in RunWalk.
void CDiaConfirmIOChange::Init() { ShowCurrent(); }

void CDiaConfirmIOChange::Finish() {
  ShowMessage(kDone, {}, PromptIcon::None);
  done(0);
}

// Fills both rows from the walk, going past references that cannot be shown, and finishes the
// dialog when none is left.
void CDiaConfirmIOChange::ShowCurrent() {
  static const int kFromRow[4] = {kFromAddress, kFromIndex, kFromType, kFromName};
  static const int kToRow[4] = {kToAddress, kToIndex, kToType, kToName};
  while (walk_.HasCurrent()) {
    // The upper row may already be filled when the lower one fails; the next pass writes over it.
    if (ShowRow(*this, *walk_.Current(), kFromRow) && ShowRow(*this, walk_.Proposal(), kToRow)) {
      // A reference without an owner gets a blank field, so the name of the one before does not
      // stay.
      SetText(*this, kOwner, walk_.CurrentOwner() ? walk_.CurrentOwner()->GetDisplayName() : std::string());
      return;
    }
    // Not shown, not changed: the walk goes on with the next one.
    walk_.Next(false);
  }
  Finish();
}

// Next both carries out the answer and moves on; false means that the walk has no further
// reference.
void CDiaConfirmIOChange::Answer(bool apply) {
  if (!walk_.Next(apply)) {
    Finish();
    return;
  }
  ShowCurrent();
}

// When Start answers false there is nothing to ask about, so the dialog does not open even with
// confirm set. Both ways end with the same message.
int CDiaConfirmIOChange::RunWalk(IOChangeWalk& walk, bool confirm, QWidget* parent) {
  if (!walk.Start() || !confirm) {
    walk.ApplyRest();
    ShowMessage(kDone, {}, PromptIcon::None);
    return 0;
  }
  CDiaConfirmIOChange dlg(walk, parent);
  return dlg.DoModal();
}

int CDiaConfirmIOChange::Run(DialogRequest& request) {
  // The cast is not checked at run time, so the request must really carry an IOChangeWalk. Only
  // null is turned away.
  auto* walk = static_cast<IOChangeWalk*>(request.object);
  return walk ? RunWalk(*walk, request.number != 0, request.parent) : QDialog::Rejected;
}

bool IOChangeScope::Collect(IOChangeReferences& list, int scope) {
  // The dialogs stay open and use the same list for each run, so references from the run before
  // must go first.
  list.ClearReferences();
  DProject* project = GetCurrentProject();
  bool collected = false;
  // The two calls answer differently, one with a bool and one with a number; without a project
  // collected stays false and the user gets the same message as for an empty result.
  if (project) collected = scope == kWholeProject ? project->CollectIOReferences(list) : project->UpdateActiveView(list) != 0;
  if (!collected || list.Count() == 0) {
    NoReferences();
    return false;
  }
  // Sorting after the collection puts references to the same address next to each other.
  list.SortByAddress();
  return true;
}

// ---------------------------------------------------------------- I/O change

CDiaIOChange::CDiaIOChange(QWidget* parent) : CDiaGeneral(&kIOChangeTemplate, parent) {
  // The groups exist from construction on, but have no controls until Init attaches them.
  for (auto& g : groups_) g = std::make_unique<IOSignalFieldGroup>();
  ConnectButton(*this, kSingle, [this] { OnMode(false); });
  ConnectButton(*this, kRange, [this] { OnMode(true); });
  // The box is an option of the run and not a value to save, so a click on it must not leave the
  // dialog marked as modified.
  ConnectButton(*this, S::kConfirm, [this] { ShowModified(false); });
}

// Defined here, where IOSignalFieldGroup is a complete type; the header only declares it, and
// unique_ptr needs the full type to delete it.
CDiaIOChange::~CDiaIOChange() = default;

void CDiaIOChange::Init() {
  // The order must be that of kGroups: from, end, to. OnMode and Validate use the same indexes 0,
  // 1 and 2.
  IOProperty* work[] = {&from_, &end_, &to_};
  for (size_t i = 0; i < groups_.size(); ++i) {
    const GroupRow& row = kGroups[i];
    groups_[i]->AttachAndLoad(Control(row.label), FindControlAs<QLineEdit>(*this, row.edit), Control(row.browse),
                              nullptr, nullptr, Control(row.comment), work[i]);
  }
  if (auto* b = FindControlAs<QAbstractButton>(*this, S::kWholeRadio)) b->setChecked(true);
  if (auto* b = FindControlAs<QAbstractButton>(*this, kSingle)) b->setChecked(true);
  // setChecked does not emit clicked, so the handler is called here to set the captions and
  // disable the end row.
  OnMode(false);
}

// Only a range has an end address, so group 1 follows the mode while the other two stay enabled.
// The captions of the from and to rows change with it.
void CDiaIOChange::OnMode(bool range) {
  groups_[1]->Enable(range);
  groups_[0]->Enable(true);
  groups_[2]->Enable(true);
  IOSignalFieldGroup::SetControlText(Control(kFromLabel), LoadOemString(range ? 11107 : 11106));
  IOSignalFieldGroup::SetControlText(Control(kToLabel), LoadOemString(range ? 11105 : 11104));
  ShowModified(false);
}

// Only saving does anything, since Init sets the buttons. It has to run before Validate, which
// reads mode_, and before Store, which reads scope_ and confirm_.
bool CDiaIOChange::DoDataExchange(bool save) {
  if (save) {
    scope_ = CheckedScope(*this);
    mode_ = Checked(*this, kRange) ? 1 : 0;
    confirm_ = Checked(*this, S::kConfirm) ? 1 : 0;
  }
  return true;
}

bool CDiaIOChange::Validate() {
  // Brings the field texts into from_, end_ and to_, on which all the tests below work.
  for (auto& g : groups_) g->Exchange(true);
  // A single change is treated as a range whose end is its start. This must follow the exchange,
  // which would otherwise put the end field's text back into end_.
  if (mode_ == 0) end_ = from_;
  const bool fromOk = groups_[0]->Check(true);
  const bool endOk = groups_[1]->Check(true);
  // Every refusal names its reason and goes to the field it concerns: a
  // group that refuses leaves its own error text, which the apply step
  // shows.
  auto refuse = [this](const char* text, size_t group) {
    SetErrorText(text);
    FocusAndSelect(Control(kGroups[group].edit));
    return false;
  };
  // Catches a range with just one end filled in and sends the user to the blank one. It comes
  // before the results of the two checks are used, so this reason wins over theirs.
  if (from_.IsEmpty() != end_.IsEmpty()) return refuse(kBlankText, from_.IsEmpty() ? 0 : 1);
  // The target is checked only when both ends have passed, so the first problem is the one
  // reported.
  if (!fromOk || !endOk || !groups_[2]->Check(true)) return false;
  if (to_.IsEmpty()) return refuse(kBlankText, 2);
  if (!end_.IsEmpty() && end_.GetDatatype() != from_.GetDatatype()) return refuse(kEndTypeText, 1);
  if (!DatatypeFlagsAgree(from_.GetDatatype(), to_.GetDatatype())) return refuse(kToTypeText, 2);
  // The whole range must land on addresses the controller has.
  DPLCDriver* driver = GetCurrentDriver();
  std::string last;
  // Moves the length of the range onto the new start: when the end lies 7 beyond the start, the
  // address 7 beyond the new one must be valid. Having no driver is refused in the same way.
  if (!driver || !driver->AddIO(to_.GetAddress(), end_.Distance(from_), last) || !driver->ValidateIO(last)) {
    ErrorText(kErrEndBeyondBound);
    FocusAndSelect(Control(kGroups[2].edit));
    return false;
  }
  // The list takes the range only after every other test has passed, and Store then collects into
  // that same list.
  if (list_.SetRange(from_, end_)) return true;
  FocusAndSelect(Control(kGroups[0].edit));
  return false;
}

// Collect has already told the user when it finds nothing, so this just returns.
void CDiaIOChange::Store() {
  if (!IOChangeScope::Collect(list_, scope_)) return;
  IOChangeWalk walk(list_, from_, to_);
  CDiaConfirmIOChange::RunWalk(walk, confirm_ != 0, this);
}

void CDiaIOChange::OnOK() {
  // The dialog is not closed here; the mark is cleared afterwards so that it is ready for the next
  // change.
  ApplyChanges();
  ShowModified(false);
}

void CDiaIOChange::OnCancel() {
  // Cleared before the base class handles the cancel, so that it finds no pending change.
  ShowModified(false);
  CDiaGeneral::OnCancel();
}

// ---------------------------------------------------------------- station change

CDiaVNTPStationChange::CDiaVNTPStationChange(QWidget* parent) : CDiaGeneral(&kStationTemplate, parent) {
  SetChangeTracking(false);
}

void CDiaVNTPStationChange::Init() {
  auto* from = FindControlAs<QComboBox>(*this, kFrom);
  auto* to = FindControlAs<QComboBox>(*this, kTo);
  if (!from || !to) return;
  // Goes in first in both boxes, so index 0 selected below is this entry.
  for (QComboBox* combo : {from, to}) combo->addItem(kNone);
  DSetup* setup = GetCurrentSetup();
  DSetupNetServices* services = setup ? setup->GetNetServices() : nullptr;
  auto* client = services ? services->FindService<DSetupNetServiceVNTPClient>() : nullptr;
  StringEntryProperty* entry = nullptr;
  int number = 0;
  // A missing setup, service list or client makes the condition false at once, and the boxes then
  // hold only "None".
  for (bool more = client && client->FirstServer(entry, number); more; more = client->NextServer(entry, number))
    for (QComboBox* combo : {from, to}) combo->addItem(QString::number(number));
  if (auto* b = FindControlAs<QAbstractButton>(*this, S::kWholeRadio)) b->setChecked(true);
  from->setCurrentIndex(0);
  to->setCurrentIndex(0);
}

// Both texts must parse before anything is collected; the first that does not gets the focus and
// ends the run. The dialog stays open either way.
void CDiaVNTPStationChange::OnOK() {
  int stations[2] = {-1, -1};
  const int ids[2] = {kFrom, kTo};
  for (int i = 0; i < 2; ++i) {
    auto* combo = FindControlAs<QComboBox>(*this, ids[i]);
    if (!combo || !ParseStationText(ToAnsi(combo->currentText()), stations[i])) {
      if (combo) combo->setFocus();
      ShowMessage("Invalid station", {}, PromptIcon::Error);
      return;
    }
  }
  if (!IOChangeScope::Collect(list_, CheckedScope(*this))) return;
  // The order follows ids: first the station to replace, then its replacement.
  IOChangeWalk walk(list_, stations[0], stations[1]);
  CDiaConfirmIOChange::RunWalk(walk, Checked(*this, S::kConfirm), this);
  // A walk in which every change was declined leaves the document unmarked.
  if (walk.Changed() > 0) SetActiveDocumentModified();
}

void CDiaVNTPStationChange::OnCancel() { done(QDialog::Rejected); }
