/*
 * Runs three dialogs that ask for a choice and act on it in different ways. The terminal selection
 * splits text entries into terminal and version, shows them in two linked lists and returns the
 * joined pick as text. The crossreference dialog reads a start and an end signal and hands the
 * range to the caller's reference list while validating. The alarm group dialog changes the
 * project directly from its Move and Delete buttons, without a copy or a separate store step, and
 * leaves the group object itself alone. Each Run unpacks a DialogRequest whose untyped pointers
 * must have the type that Run casts them to.
 */
#include "dialogs/setup/SelectionDialogs.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>

#include "app/ChildFrame.h"
#include "model/blocks/DGraphicBlock.h"
#include "model/blocks/graphic/CharacterFields.h"
#include "model/contents/Alarm.h"
#include "model/contents/AlarmContainer.h"
#include "model/contents/AlarmGroup.h"
#include "model/contents/AlarmGroupContainer.h"
#include "model/contents/BlockContainer.h"
#include "model/contents/ProjectAccess.h"
#include "model/core/ErrorText.h"
#include "model/core/IOReferenceList.h"
#include "model/core/OemText.h"
#include "platform/UserPrompt.h"
#include "ui/DialogRegistry.h"
#include "ui/DialogTemplate.h"
#include "ui/FieldBinding.h"
#include "ui/IOSignalFieldGroup.h"

namespace {

// ---- Select terminal (422) ----

using T = CDiaSelectTerminal;

// Only the version list is sorted; the terminals keep the order of the entries.
const ControlSpec kTerminalControls[] = {
    {-1, ControlKind::Static, "Terminal", 7, 7, 28, 8},
    {T::kTerminals, ControlKind::ListBox, nullptr, 7, 18, 63, 112},
    {-1, ControlKind::Static, "Version", 76, 7, 24, 8},
    {T::kVersions, ControlKind::ListBox, nullptr, 76, 18, 54, 56, kStyleSorted},
    {1, ControlKind::DefPushButton, "OK", 79, 90, 50, 14},
    {2, ControlKind::PushButton, "Cancel", 79, 115, 50, 14},
};
const DialogTemplate kTerminalTemplate{T::kTemplateId, "Select terminal", 140, 137, kTerminalControls};

// The first row that begins with the text (either case), or -1.
int FindPrefix(const QListWidget& list, const std::string& text) {
  // An empty text is the beginning of any string, so it finds row 0 if the list has rows.
  const QString prefix = FromAnsi(text);
  for (int i = 0; i < list.count(); ++i)
    if (list.item(i)->text().startsWith(prefix, Qt::CaseInsensitive)) return i;
  return -1;
}

// ---- I/O crossreference (391) ----

const ControlSpec kRangeControls[] = {
    {677, ControlKind::Static, "&Start IO:", 10, 12, 43, 8},
    {1001, ControlKind::Edit, nullptr, 55, 10, 50, 12},
    {682, ControlKind::PushButton, "I/O", 105, 10, 15, 12},
    {804, ControlKind::Edit, nullptr, 125, 10, 105, 12, kStyleReadOnly | kStyleDisabled},
    {678, ControlKind::Static, "&End IO:", 10, 32, 43, 8},
    {1002, ControlKind::Edit, nullptr, 55, 30, 50, 12},
    {340, ControlKind::PushButton, "I/O", 105, 30, 15, 12},
    {805, ControlKind::Edit, nullptr, 125, 30, 105, 12, kStyleReadOnly | kStyleDisabled},
    {1, ControlKind::DefPushButton, "OK", 244, 8, 40, 16},
    {2, ControlKind::PushButton, "Cancel", 244, 28, 40, 16},
};
const DialogTemplate kRangeTemplate{CDiaIOCrossreference::kTemplateId, "I/O crossreference", 297, 50, kRangeControls};

// ---- Alarm group (333) ----

using A = CDiaReplaceAlarmgroup;

const ControlSpec kGroupControls[] = {
    {611, ControlKind::Static,
     "Select an alarmgroup to move the referencing alarms \n and alarmbanners into, or delete them.", 5, 5, 175, 20},
    {A::kTargets, ControlKind::ComboDropDown, nullptr, 5, 25, 85, 65, kStyleSorted | kStyleOemFont},
    {A::kNewNameLabel, ControlKind::Static, "New alarmgroup name:", 5, 45, 75, 8},
    {A::kNewName, ControlKind::Edit, nullptr, 5, 55, 70, 12, kStyleReadOnly | kStyleOemFont},
    {757, ControlKind::Static, "Alarmgroup to be deleted/updated:", 5, 75, 115, 8},
    {A::kOldName, ControlKind::Edit, nullptr, 5, 85, 70, 12, kStyleReadOnly | kStyleOemFont},
    {A::kMove, ControlKind::DefPushButton, "Move", 200, 10, 40, 14},
    {2, ControlKind::PushButton, "Cancel", 200, 30, 40, 14},
    {A::kDelete, ControlKind::PushButton, "Delete", 200, 50, 40, 14},
};
const DialogTemplate kGroupTemplate{A::kTemplateId, "Deleting or replacing an Alarmgroup", 246, 103, kGroupControls};

constexpr int kAlarmsChangedHint = 17;

}  // namespace

// Splits at the last blank, so a terminal name may contain blanks itself: "Panel A 6.1" gives
// "Panel A". An entry without a blank is all terminal.
std::string TerminalPartOf(const std::string& entry) {
  const size_t blank = entry.rfind(' ');
  return blank == std::string::npos ? entry : entry.substr(0, blank);
}

// Keeps the blank in front: "Panel A 6.1" gives " 6.1". OnOK relies on this when it joins the two
// parts without adding a separator.
std::string VersionPartOf(const std::string& entry) {
  const size_t blank = entry.rfind(' ');
  return blank == std::string::npos ? std::string() : entry.substr(blank);
}

// ---------------------------------------------------------------- 422

CDiaSelectTerminal::CDiaSelectTerminal(std::string current, std::vector<std::string> entries, QWidget* parent)
    : CDiaGeneral(&kTerminalTemplate, parent), result_(std::move(current)), entries_(std::move(entries)) {
  SetChangeTracking(false);
  if (QListWidget* terminals = List(kTerminals)) {
    // Each change of terminal rebuilds the version list, and a double click on a terminal counts
    // as OK.
    QObject::connect(terminals, &QListWidget::currentRowChanged, this, [this] { FillVersions(); });
    QObject::connect(terminals, &QListWidget::itemDoubleClicked, this, [this] { OnOK(); });
  }
}

QListWidget* CDiaSelectTerminal::List(int id) const { return FindControlAs<QListWidget>(*this, id); }

void CDiaSelectTerminal::Init() {
  QListWidget* terminals = List(kTerminals);
  QListWidget* versions = List(kVersions);
  if (!terminals || !versions) return;
  // Adding rows and selecting one would each call FillVersions through the signal; with the
  // terminal list quiet, the single call below does it once.
  const QSignalBlocker quiet(terminals);
  for (const std::string& entry : entries_) {
    const QString terminal = FromAnsi(TerminalPartOf(entry));
    // A terminal has one entry per version but gets only one row.
    if (terminals->findItems(terminal, Qt::MatchFixedString).isEmpty()) terminals->addItem(terminal);
  }
  // When nothing matches, the row is -1 and no terminal is selected.
  terminals->setCurrentRow(FindPrefix(*terminals, TerminalPartOf(result_)));
  FillVersions();
  // FillVersions has already chosen a default version; the current one replaces it only if it is
  // in the list.
  const int version = FindPrefix(*versions, VersionPartOf(result_));
  if (version >= 0) versions->setCurrentRow(version);
}

void CDiaSelectTerminal::FillVersions() {
  QListWidget* terminals = List(kTerminals);
  QListWidget* versions = List(kVersions);
  if (!terminals || !versions) return;
  versions->clear();
  // Without a selected terminal the name is empty, so the list stays clear of the real terminals'
  // versions.
  const std::string terminal = terminals->currentItem() ? ToAnsi(terminals->currentItem()->text()) : std::string();
  std::string last;
  for (const std::string& entry : entries_)
    if (TerminalPartOf(entry) == terminal) {
      versions->addItem(FromAnsi(VersionPartOf(entry)));
      // Follows the order of the entries, not the sorted one: if "Panel 6.1" comes before "Panel
      // 5.0", the version selected is 5.0, though it is sorted first.
      last = VersionPartOf(entry);
    }
  // Sorting moves rows, so the row to select is looked up afterwards.
  versions->sortItems();
  // The version of the terminal's last entry.
  versions->setCurrentRow(FindPrefix(*versions, last));
}

// Joins the two selections into one entry again. With no terminal selected result_ keeps the entry
// the dialog was opened with; with no version selected it is the terminal name alone. The dialog
// is closed here directly, without a call to Validate or Store.
void CDiaSelectTerminal::OnOK() {
  QListWidget* terminals = List(kTerminals);
  QListWidget* versions = List(kVersions);
  if (terminals && terminals->currentItem())
    result_ = ToAnsi(terminals->currentItem()->text()) +
              (versions && versions->currentItem() ? ToAnsi(versions->currentItem()->text()) : std::string());
  done(QDialog::Accepted);
}

// The context is a pointer to the list of entries, and null means an empty list. The caller's
// textOut is written only on OK, so a cancel leaves it as it was.
int CDiaSelectTerminal::Run(DialogRequest& request) {
  const auto* entries = static_cast<const std::vector<std::string>*>(request.context);
  CDiaSelectTerminal dlg(request.text, entries ? *entries : std::vector<std::string>{}, request.parent);
  const int result = dlg.DoModal();
  if (result == QDialog::Accepted) request.textOut = dlg.GetResult();
  return result;
}

// ---------------------------------------------------------------- 391

CDiaIOCrossreference::CDiaIOCrossreference(IOReferenceList& list, QWidget* parent)
    : CDiaGeneral(&kRangeTemplate, parent),
      list_(list),
      start_(std::make_unique<IOSignalFieldGroup>()),
      end_(std::make_unique<IOSignalFieldGroup>()) {}

CDiaIOCrossreference::~CDiaIOCrossreference() = default;

// Ties each group's label, edit, I/O button and name field to a member of the dialog. The bare ids
// are those of kRangeControls and must change with them.
void CDiaIOCrossreference::Init() {
  start_->AttachAndLoad(Control(677), FindControlAs<QLineEdit>(*this, 1001), Control(682), nullptr, nullptr,
                        Control(804), &startValue_);
  end_->AttachAndLoad(Control(678), FindControlAs<QLineEdit>(*this, 1002), Control(340), nullptr, nullptr,
                      Control(805), &endValue_);
  // A range is taken as typed: no default station is added.
  start_->SetDefaultStationPrefix(false);
  end_->SetDefaultStationPrefix(false);
}

// The members are filled before the checks because SetRange takes its values from them. A faulty
// start ends the check before the end is looked at, and the list gets the range only when both
// signals pass.
bool CDiaIOCrossreference::Validate() {
  start_->Exchange(true);
  end_->Exchange(true);
  if (!start_->Validate() || !end_->Validate()) return false;
  // A start after the end: the range says why, and the start is to change.
  if (list_.SetRange(startValue_, endValue_)) return true;
  FocusAndSelect(Control(1001));
  return false;
}

// The request's object is the list that receives the range. Without one there is nothing to fill,
// and the call returns as cancelled.
int CDiaIOCrossreference::Run(DialogRequest& request) {
  auto* list = static_cast<IOReferenceList*>(request.object);
  if (!list) return QDialog::Rejected;
  CDiaIOCrossreference dlg(*list, request.parent);
  return dlg.DoModal();
}

// ---------------------------------------------------------------- 333

CDiaReplaceAlarmgroup::CDiaReplaceAlarmgroup(std::string group, std::string proposed, QWidget* parent)
    : CDiaGeneral(&kGroupTemplate, parent), group_(std::move(group)), proposed_(std::move(proposed)) {
  SetChangeTracking(false);
  if (auto* b = FindControlAs<QAbstractButton>(*this, kMove))
    QObject::connect(b, &QAbstractButton::clicked, this, [this] { OnMove(); });
  if (auto* b = FindControlAs<QAbstractButton>(*this, kDelete))
    QObject::connect(b, &QAbstractButton::clicked, this, [this] { OnDelete(); });
}

void CDiaReplaceAlarmgroup::Init() {
  // Group names are terminal text, shown as each control shows it.
  for (auto [id, name] : {std::pair{kOldName, &group_}, std::pair{kNewName, &proposed_}})
    if (auto* e = FindControlAs<QLineEdit>(*this, id)) e->setText(ShowTerminalText(e, *name));
  auto* combo = FindControlAs<QComboBox>(*this, kTargets);
  if (!combo) return;
  combo->clear();
  auto shown = [combo](const std::string& oem) { return ShowTerminalText(combo, oem); };
  if (DAlarmGroupContainer* groups = GetCurrentAlarmGroupContainer())
    groups->ForEachChild([&](const DBase& each) {
      if (auto* g = dynamic_cast<const DAlarmGroup*>(&each)) combo->addItem(shown(g->GroupName().Get()));
    });
  // The group being given up is taken out of the choices, so its alarms can't be moved to where
  // they already are.
  const int own = combo->findText(shown(group_));
  if (own >= 0) combo->removeItem(own);
  if (!proposed_.empty()) {
    // The proposed name may belong to a group that does not exist yet, so it is added if the list
    // lacks it. Its row is looked up again after the sort, which may have moved it.
    if (combo->findText(shown(proposed_)) < 0) combo->addItem(shown(proposed_));
    combo->model()->sort(0);
    combo->setCurrentIndex(combo->findText(shown(proposed_)));
  } else {
    combo->model()->sort(0);
    // Nothing is preselected without a proposal, so pressing Move at once leads to the message in
    // OnMove. The two controls for the new name are greyed, as they have nothing to show.
    combo->setCurrentIndex(-1);
    combo->setEditText({});
    for (int id : {kNewNameLabel, kNewName}) Control(id)->setEnabled(false);
  }
  combo->setFocus();
}

// Deletes the alarms whose stored group name equals group_. The comparison uses terminal text, not
// the converted text on screen.
void CDiaReplaceAlarmgroup::OnDelete() {
  if (DAlarmContainer* alarms = GetCurrentAlarmContainer()) {
    DContainer::Position pos;
    for (DBase* a = alarms->GetFirstChild(pos); a;) {
      // The position of the alarm is saved and the next one fetched before the deletion, so the
      // walk never continues from a deleted element.
      DContainer::Position here = pos;
      DBase* next = alarms->GetNextChild(pos);
      auto* alarm = dynamic_cast<DAlarm*>(a);
      if (alarm && alarm->GroupName().Get() == group_) alarms->DeleteAt(here);
      a = next;
    }
  }
  UpdateActiveDocumentViews(this, kAlarmsChangedHint, nullptr);
  done(QDialog::Accepted);
}

void CDiaReplaceAlarmgroup::OnMove() {
  auto* combo = FindControlAs<QComboBox>(*this, kTargets);
  // The combo can be typed into, so the name is put into capitals before it is converted back to
  // terminal text: "pumps" becomes "PUMPS".
  const std::string target = combo ? TerminalTextOf(combo, combo->currentText().toUpper()) : std::string();
  // An empty name stops the move before anything has changed, and the dialog stays open for
  // another try.
  if (target.empty()) {
    ShowMessage(LoadOemString(17429), LoadOemString(10104), PromptIcon::None);
    if (combo) combo->setFocus();
    return;
  }
  // Renaming the group inside an alarm leaves the container's structure alone, so this can be done
  // during the walk, unlike the deletion above. The cast is needed because the walk hands out
  // const children.
  if (DAlarmContainer* alarms = GetCurrentAlarmContainer())
    alarms->ForEachChild([&](const DBase& each) {
      auto* alarm = dynamic_cast<DAlarm*>(const_cast<DBase*>(&each));
      if (alarm && alarm->GroupName().Get() == group_) {
        alarm->GroupName().Set(target);
        alarm->SetModified(true);
      }
    });
  UpdateActiveDocumentViews(this, kAlarmsChangedHint, nullptr);
  // Alarm banners lie one level deeper, as objects inside graphic blocks, so each block is
  // searched in turn; other kinds of block are passed over.
  if (DBlockContainer* blocks = GetCurrentBlockContainer())
    blocks->ForEachChild([&](const DBase& each) {
      auto* block = dynamic_cast<DGraphicBlock*>(const_cast<DBase*>(&each));
      if (!block) return;
      block->ForEachChild([&](const DBase& object) {
        auto* banner = dynamic_cast<DGrAlarmBanner*>(const_cast<DBase*>(&object));
        if (banner && banner->m_GroupName.Get() == group_) {
          banner->m_GroupName.Set(target);
          // The block is marked as changed, not the banner, and only if it holds a banner of this
          // group.
          block->SetModified(true);
        }
      });
    });
  done(QDialog::Accepted);
}

// The request's text is the group to give up and its context an optional proposed name. A null
// context becomes an empty name, which Init treats as no proposal.
int CDiaReplaceAlarmgroup::Run(DialogRequest& request) {
  const auto* proposed = static_cast<const std::string*>(request.context);
  CDiaReplaceAlarmgroup dlg(request.text, proposed ? *proposed : std::string(), request.parent);
  return dlg.DoModal();
}
