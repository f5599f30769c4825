/*
 * Appends alarms for a range of I/O names and runs the modal dialog that asks for the range. Init
 * ties the signal fields to properties of two scratch alarms and fills the group list. OnOK calls
 * Import, which checks both ends against the name link, walks the link once to settle their order,
 * then walks the range and appends. check_ holds the outcome of the latest check that sets it;
 * OnCancel uses it to decide whether to ask, and Run turns it into the dialog's result.
 */
#include "views/CDiaAlarmImport.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>

#include "model/contents/AlarmContainer.h"
#include "model/contents/AlarmGroupContainer.h"
#include "model/contents/ListPartServices.h"
#include "model/contents/ProjectAccess.h"
#include "model/core/CurrentContext.h"
#include "model/core/IONameSource.h"
#include "model/core/OemText.h"
#include "platform/CRuntime.h"
#include "platform/UserPrompt.h"
#include "terminal/models/TerminalModel.h"
#include "ui/DialogRegistry.h"
#include "ui/IOSignalFieldGroup.h"

namespace {

using D = CDiaAlarmImport;

const ControlSpec kControls[] = {
    {677, ControlKind::Static, "Start IO:", 7, 9, 44, 8},
    {D::kStart, ControlKind::Edit, nullptr, 54, 7, 60, 12},
    {D::kStartBrowse, ControlKind::PushButton, "I/O", 118, 7, 20, 12},
    {528, ControlKind::Edit, nullptr, 142, 7, 90, 12, kStyleReadOnly},
    {678, ControlKind::Static, "End IO:", 7, 25, 44, 8},
    {D::kEnd, ControlKind::Edit, nullptr, 54, 23, 60, 12},
    {D::kEndBrowse, ControlKind::PushButton, "I/O", 118, 23, 20, 12},
    {685, ControlKind::Edit, nullptr, 142, 23, 90, 12, kStyleReadOnly},
    {679, ControlKind::GroupBox, "Alarm settings", 7, 42, 225, 62},
    {681, ControlKind::Static, "Ack. action:", 13, 56, 40, 8},
    {D::kAck, ControlKind::Edit, nullptr, 54, 54, 60, 12},
    {D::kAckBrowse, ControlKind::PushButton, "I/O", 118, 54, 20, 12},
    {686, ControlKind::Edit, nullptr, 142, 54, 84, 12, kStyleReadOnly},
    {D::kAcknowledge, ControlKind::CheckBox, "Acknowledge", 13, 71, 60, 10},
    {D::kHistory, ControlKind::CheckBox, "History", 80, 71, 60, 10},
    {680, ControlKind::Static, "Alarm group:", 13, 87, 40, 8},
    {D::kGroup, ControlKind::ComboDropList, nullptr, 54, 85, 84, 80},
    {D::kImport, ControlKind::DefPushButton, "Import", 240, 7, 50, 14},
    {D::kExit, ControlKind::PushButton, "Exit", 240, 25, 50, 14},
};
const DialogTemplate kTemplate{D::kTemplateId, "Alarm Import", 297, 111, kControls};

// Import compares link addresses only after this cut, so both sides of a comparison are shortened
// alike and an overlong entry can still match itself.
std::string Bounded(std::string text) {
  if (text.size() > D::kMaxNameFileText) text.resize(D::kMaxNameFileText);
  return text;
}

}  // namespace

void RegisterAlarmImportDialog() { RegisterDialog(D::kTemplateId, &CDiaAlarmImport::Run); }

// The result comes from check_, not from DoModal's return value.
int CDiaAlarmImport::Run(DialogRequest& request) {
  CDiaAlarmImport dialog(request.parent);
  dialog.DoModal();
  return dialog.CheckFlag() ? QDialog::Accepted : QDialog::Rejected;
}

CDiaAlarmImport::CDiaAlarmImport(QWidget* parent)
    : CDiaGeneral(&kTemplate, parent),
      link_(GetCurrentTagLink()),
      start_(std::make_unique<IOSignalFieldGroup>()),
      end_(std::make_unique<IOSignalFieldGroup>()),
      ack_(std::make_unique<IOSignalFieldGroup>()) {
  SetChangeTracking(false);
}

CDiaAlarmImport::~CDiaAlarmImport() = default;

// Init and Import both ask this, so the group combo is enabled in just the cases where Import
// demands a group.
bool CDiaAlarmImport::GroupsOnTerminal() const { return first_.GroupName().IsActive(); }

// first_ and second_ are never appended; they only lend their properties to the fields. The end
// field takes its signal from second_ because first_'s signal already serves the start field.
void CDiaAlarmImport::Init() {
  start_->AttachAndLoad(Control(677), FindControlAs<QLineEdit>(*this, kStart), Control(kStartBrowse), nullptr, nullptr,
                        Control(528), &first_.IOActive());
  end_->AttachAndLoad(Control(678), FindControlAs<QLineEdit>(*this, kEnd), Control(kEndBrowse), nullptr, nullptr,
                      Control(685), &second_.IOActive());
  ack_->AttachAndLoad(Control(681), FindControlAs<QLineEdit>(*this, kAck), Control(kAckBrowse), nullptr, nullptr,
                      Control(686), &first_.IOAck());
  auto* combo = FindControlAs<QComboBox>(*this, kGroup);
  if (!combo) return;
  if (!GroupsOnTerminal()) {
    combo->setEnabled(false);
    return;
  }
  DAlarmGroupContainer* groups = GetCurrentAlarmGroupContainer();
  if (!groups) return;
  // A default group is made first so that the combo has an entry to choose; Import refuses an
  // empty group.
  if (groups->IsEmpty()) groups->EnsureDefaultGroup();
  groups->ForEachChild([&](DBase& each) {
    // Group names are converted from the terminal's OEM text for display; Import converts the
    // chosen one back before it goes into an alarm.
    if (auto* g = dynamic_cast<DAlarmGroup*>(&each)) combo->addItem(FromAnsi(TerminalOemToAnsi(g->GroupName().Get())));
  });
}

// Gives the trimmed text in OEM form, the form in which it is compared with the link's addresses.
// A missing control yields an empty string, which ExistsInFile rejects.
std::string CDiaAlarmImport::Text(int id) const {
  auto* e = FindControlAs<QLineEdit>(*this, id);
  return e ? AnsiToTerminalOem(ToAnsi(e->text().trimmed())) : std::string();
}

void CDiaAlarmImport::Refuse(const std::string& message, int focus) {
  ShowMessage(message, "Import", PromptIcon::None);
  if (QWidget* w = Control(focus)) w->setFocus();
}

// IOFindGE may stop on a later entry than the one typed, so only an address equal to the typed
// text counts. The outputs can be filled even when the result is false; use them only after true.
bool CDiaAlarmImport::ExistsInFile(const std::string& typed, std::string& address, std::string& name) {
  if (typed.empty() || !link_ || !link_->IOFindGE(typed, address, name)) return false;
  address = Bounded(address);
  name = Bounded(name);
  return address == typed;
}

// Each refusal returns -1, which makes OnOK leave the dialog open. No alarm is appended before the
// checks have passed.
int CDiaAlarmImport::Import() {
  const std::string start = Text(kStart), end = Text(kEnd), ackText = Text(kAck);
  std::string endAddress, endName, startAddress, startName;
  const bool endExists = ExistsInFile(end, endAddress, endName);
  check_ = endExists ? 1 : 0;
  // The comma operator runs Refuse first and then yields -1 as the return value.
  if (!endExists) return Refuse("Please specify an IO that exists in the file!", kEndBrowse), -1;
  if (!first_.IOActive().IsValidText(end)) return Refuse("Please specify an end!", kEndBrowse), -1;
  const bool startExists = ExistsInFile(start, startAddress, startName);
  check_ = startExists ? 1 : 0;
  if (!startExists) return Refuse("Please specify an IO that exists in the file!", kEndBrowse), -1;
  if (!first_.IOActive().IsValidText(start)) return Refuse("Please specify a start!", kStartBrowse), -1;
  // The start must come first in the file's order.
  std::string address, name;
  bool ordered = false, found = false;
  // Whichever end the walk meets first decides. With entries A, B, C, start C and end A, the walk
  // meets A first, ordered stays false and the range is refused. The start is tested before the
  // end, so a range with the same address at both ends passes.
  for (bool more = link_->IOFindFirst(address, name); more; more = link_->IOFindNext(address, name)) {
    if (crt::EqualsNoCase(Bounded(address), start)) {
      ordered = found = true;
      break;
    }
    if (crt::EqualsNoCase(Bounded(address), end)) {
      found = true;
      break;
    }
  }
  if (!found) return -1;
  if (!ordered) return Refuse("StartIO has to be less than EndIO!", kStartBrowse), -1;
  auto* combo = FindControlAs<QComboBox>(*this, kGroup);
  // Stays empty when the terminal has no groups, and the alarms then get an empty group name.
  std::string group;
  if (GroupsOnTerminal()) {
    const bool met = combo && combo->isEnabled() && !combo->currentText().isEmpty();
    check_ = met ? 1 : 0;
    if (!met) return Refuse("Please specify an alarmgroup!", kGroup), -1;
    group = AnsiToTerminalOem(ToAnsi(combo->currentText()));
  }
  auto checked = [this](int id) {
    auto* b = FindControlAs<QAbstractButton>(*this, id);
    return b && b->isChecked();
  };
  DAlarmContainer* alarms = GetCurrentAlarmContainer();
  int made = 0;
  if (alarms && link_->IOFindGE(startAddress, address, name)) {
    for (;;) {
      address = Bounded(address);
      name = Bounded(name);
      std::string comment;
      // Entries whose address is not valid for the signal, or that have no comment, are passed
      // over without ending the walk. A range can therefore give 0 alarms and still count as done.
      if (first_.IOActive().IsValidText(address) && link_->IOToComment(address, comment) && !comment.empty()) {
        comment = Bounded(comment);
        DAlarm alarm;
        alarm.IOActive().FromString(address);
        alarm.IOAck().FromString(ackText);
        alarm.Text().Set(comment);
        alarm.Acknowledge().Set(checked(kAcknowledge));
        alarm.History().Set(checked(kHistory));
        alarm.GroupName().Set(group);
        alarm.SetEditActive(true);
        alarm.InsertText(comment);
        // A refused append ends the import; the alarms already made stay and are counted.
        if (!alarms->AppendAlarm(alarm)) break;
        ++made;
      }
      // Tested after the append, so the end entry is included. The name is compared too, so that
      // the walk ends on the very entry ExistsInFile found, not on another with the same address.
      if (address == endAddress && name == endName) break;
      if (!link_->IOFindNext(address, name)) break;
    }
  }
  // What was imported belongs to the project now: it must not be lost at
  // close without the question.
  if (made > 0) SetActiveDocumentModified();
  UpdateActiveDocumentViews(4);
  return made;
}

void CDiaAlarmImport::OnOK() {
  if (Import() < 0) return;
  done(QDialog::Accepted);
}

void CDiaAlarmImport::OnCancel() {
  // Asks only when both ends are filled in and check_ is 0, as it is before the first import
  // attempt. OK merely returns to the dialog; nothing is imported here.
  if (!Text(kStart).empty() && !Text(kEnd).empty() && check_ == 0 &&
      AskUser("Do you want to import the selected range before exiting ?", "Exit", PromptButtons::OkCancel,
              PromptIcon::Question, PromptAnswer::Ok) == PromptAnswer::Ok)
    return;
  done(check_ ? QDialog::Accepted : QDialog::Rejected);
}
