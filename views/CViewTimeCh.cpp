/*
 * Shows the project's time channels as a numbered list beside a form for one channel: its text,
 * its I/O signal and four day and time intervals. The form works on edited_, a copy, and the
 * container is changed by the append, insert, update, delete, cut and paste paths. Synchronise
 * carries data from the selected row into edited_ and the controls; Store carries the controls
 * back into edited_. A row number doubles as the child index in the container, so a change there
 * needs the matching row change before a row is selected and Synchronise runs.
 */
#include "views/CViewTimeCh.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>

#include <algorithm>
#include <cstdio>

#include "app/ChildFrame.h"
#include "app/Commands.h"
#include "app/Document.h"
#include "editors/BlockClipboard.h"
#include "model/contents/TimeChannel.h"
#include "model/contents/TimeChannelContainer.h"
#include "model/core/CurrentContext.h"
#include "model/core/DProject.h"
#include "model/core/ErrorText.h"
#include "model/core/OemText.h"
#include "model/core/SmallUtilities.h"
#include "ui/ComboBinding.h"
#include "ui/FieldDesc.h"
#include "ui/FullRowListCtrl.h"
#include "ui/IOSignalFieldGroup.h"
#include "ui/ResizeLayout.h"
#include "views/ListEditCycle.h"
#include "views/ListRowCommands.h"
#include "views/PendingSelections.h"

namespace {

using V = CViewTimeCh;

// OnUpdate acts on these three: 4 refills the list and keeps the selection, 11 refreshes the
// enabling of the signal controls, 12 selects the channel passed as the hint object.
constexpr int kRefillHint = 4;
constexpr int kSignalSettingsHint = 11;
constexpr int kSelectHint = 12;

// The controls of one interval row (label, start day, start time, end day,
// end time) at its height.
#define JV_INTERVAL_ROW(i, label, y)                                                     \
  {-1, ControlKind::Static, label, 14, y + 2, 14, 8},                                    \
      {V::kStartDay[i], ControlKind::ComboDropList, nullptr, 32, y, 62, 80},             \
      {V::kStartTime[i], ControlKind::Edit, nullptr, 98, y, 36, 12, kStyleNone, 4},      \
      {V::kEndDay[i], ControlKind::ComboDropList, nullptr, 142, y, 62, 80},              \
      {V::kEndTime[i], ControlKind::Edit, nullptr, 208, y, 36, 12, kStyleNone, 4}

// The four interval rows stand 16 units apart (156, 172, 188, 204). The last ends at 204 + 12 =
// 216, inside the group box, which ends at 134 + 90 = 224.
const ControlSpec kControls[] = {
    {V::kList, ControlKind::ListView, nullptr, 7, 7, 260, 90},
    {V::kUpdate, ControlKind::DefPushButton, "&Update", 275, 7, 50, 14},
    {V::kAppend, ControlKind::PushButton, "&Append", 275, 25, 50, 14},
    {V::kInsert, ControlKind::PushButton, "&Insert", 275, 43, 50, 14},
    {V::kDelete, ControlKind::PushButton, "&Delete", 275, 61, 50, 14},
    {173, ControlKind::Static, "&Interval text:", 7, 103, 56, 8},
    {V::kText, ControlKind::Edit, nullptr, 65, 101, 202, 12, kStyleOemFont},
    {V::kSignalLabel, ControlKind::Static, "&Signal:", 7, 119, 56, 8},
    {V::kSignal, ControlKind::Edit, nullptr, 65, 117, 80, 12},
    {V::kBrowse, ControlKind::PushButton, "I/O", 148, 116, 22, 14},
    {V::kComment, ControlKind::Edit, nullptr, 173, 117, 94, 12},
    {V::kIntervalGroup, ControlKind::GroupBox, "Interval", 7, 134, 260, 90},
    {473, ControlKind::Static, "No", 14, 145, 15, 8},
    {474, ControlKind::Static, "From Day", 32, 145, 60, 8},
    {477, ControlKind::Static, "From Time", 98, 145, 42, 8},
    {476, ControlKind::Static, "To Day", 142, 145, 60, 8},
    {475, ControlKind::Static, "To Time", 208, 145, 42, 8},
    JV_INTERVAL_ROW(0, "&1", 156),
    JV_INTERVAL_ROW(1, "&2", 172),
    JV_INTERVAL_ROW(2, "&3", 188),
    JV_INTERVAL_ROW(3, "&4", 204),
    {V::kExit, ControlKind::PushButton, "E&xit", 275, 210, 50, 14},
};
#undef JV_INTERVAL_ROW
const DialogTemplate kTemplate{V::kTemplateId, nullptr, 332, 230, kControls};

// The four controls of an entry's field indexes 1 + 4 k ...: start day,
// end day, start time, end time.
int ControlOfEntryField(int entry, int part) {
  // Both days come before both times here, unlike on the screen, so that GetField can tell combos
  // (part below 2) from edits.
  switch (part) {
    case 0: return V::kStartDay[entry];
    case 1: return V::kEndDay[entry];
    case 2: return V::kStartTime[entry];
    default: return V::kEndTime[entry];
  }
}

// The part order must stay the same as in ControlOfEntryField and in the entries_ offsets that
// Validate reads; otherwise a control would be bound to another control's property.
Property& EntryProperty(DTimeChannel& channel, int entry, int part) {
  TimeIntervalProperty& interval = channel.Interval(entry);
  switch (part) {
    case 0: return interval.StartDay();
    case 1: return interval.EndDay();
    case 2: return interval.StartTime();
    default: return interval.EndTime();
  }
}

}  // namespace

// The factory's second argument is ignored: the view takes all it shows from the document's
// project.
void RegisterTimeChannelView() {
  RegisterViewFactory(kViewTimeChannels, [](CJVWinDoc& doc, int) -> QWidget* { return new CViewTimeCh(doc); });
}

// The list control has to be replaced before the cycle is made, because the cycle is given a
// reference to the new list. The cycle also gets Synchronise as its callback.
CViewTimeCh::CViewTimeCh(CJVWinDoc& doc)
    : CFormViewGeneral(&kTemplate), doc_(doc), edited_(std::make_unique<DTimeChannel>()),
      signal_(std::make_unique<IOSignalFieldGroup>()) {
  list_ = FullRowListCtrl::Replace(*this, kList);
  ListEditRules rules;
  rules.afterUpdate = ListEditRules::AfterLast::LastRow;
  rules.deleteQuestion = 10068;
  cycle_ = std::make_unique<ListEditCycle>(*this, doc_, *list_, rules, [this] { Synchronise(); });
  const std::pair<int, void (CViewTimeCh::*)()> buttons[] = {
      {kAppend, &CViewTimeCh::OnAppend}, {kInsert, &CViewTimeCh::OnInsert}, {kUpdate, &CViewTimeCh::OnUpdateChannel}};
  // The handler is copied into the lambda by an init capture, since a structured binding can't be
  // captured by plain name before C++20.
  for (auto [id, handler] : buttons)
    if (auto* b = FindControlAs<QAbstractButton>(*this, id))
      connect(b, &QAbstractButton::clicked, this, [this, handler = handler] { (this->*handler)(); });
  // Delete is connected apart from the other buttons because its handler takes an argument and
  // Update has to become the default button afterwards.
  if (auto* b = FindControlAs<QAbstractButton>(*this, kDelete))
    connect(b, &QAbstractButton::clicked, this, [this] {
      DeleteSelected(true);
      cycle_->MakeDefault(kUpdate);
    });
  auto* del = new QAction(list_);
  del->setShortcut(Qt::Key_Delete);
  // With a widget shortcut the Delete key removes channels just while the list itself has the
  // focus; in the edit fields it still deletes characters.
  del->setShortcutContext(Qt::WidgetShortcut);
  list_->addAction(del);
  connect(del, &QAction::triggered, this, [this] { DeleteSelected(true); });
}

// Defined here, where the types held by the unique_ptr members are complete, as their deletion
// requires.
CViewTimeCh::~CViewTimeCh() = default;

// Looked up anew at each call, so no pointer outlives a change of project. The result is null
// without a project or when the member has another type, and callers must check for that.
DTimeChContainer* CViewTimeCh::Channels() const {
  DProject* project = doc_.GetProject();
  return project ? dynamic_cast<DTimeChContainer*>(project->GetMember(DProject::kTimeChannels)) : nullptr;
}

// Index 0 is the interval text, 1 to 16 are the four intervals with four parts each, and other
// indexes give false. Index 7, for example, gives entry (7 - 1) / 4 = 1 and part 6 % 4 = 2: the
// start time of the second interval, buffered in entries_[6].
bool CViewTimeCh::GetField(int index, FieldDesc& field) {
  field.SetDialog(this);
  if (index == 0) {
    field.SetTextData(&text_);
    field.SetStringProperty(&edited_->Text());
    field.SetWindow(Control(kText));
    return true;
  }
  if (index < 1 || index > 16) return false;
  const int entry = (index - 1) / 4, part = (index - 1) % 4;
  field.SetTextData(&entries_[static_cast<size_t>(index - 1)]);
  Property& property = EntryProperty(*edited_, entry, part);
  // Days are bound as text properties and times as string properties. The cast relies on
  // EntryProperty returning a StringProperty for parts 2 and 3.
  if (part < 2)
    field.SetTextProperty(&property);
  else
    field.SetStringProperty(static_cast<StringProperty*>(&property));
  field.SetWindow(Control(ControlOfEntryField(entry, part)));
  if (part >= 2) field.SetTextLimit(4);
  return true;
}

void CViewTimeCh::Init() {
  CurrentProjectScope scope(doc_.GetProject());
  list_->setColumnCount(3);
  list_->setHeaderLabels({"No:", "I/O", "I/O Name"});
  const int widths[] = {30, 50, 150};
  for (int i = 0; i < 3; ++i) list_->setColumnWidth(i, widths[i]);
  // Taken before the list is filled but applied at the very end, since the selection of the first
  // row below would otherwise replace it.
  const DBase* pending = TakePendingObject(kViewTimeChannels);
  FillList();
  PrepareAllFields();
  if (auto* text = FindControlAs<QLineEdit>(*this, kText)) {
    // A maximum length of 0 leaves the edit control's own limit in place.
    const uint32_t limit = edited_->Text().GetMaxLength();
    if (limit > 0) text->setMaxLength(static_cast<int>(limit));
  }
  for (int i = 0; i < 4; ++i)
    for (int id : {kStartTime[i], kEndTime[i]})
      if (auto* e = FindControlAs<QLineEdit>(*this, id)) e->setMaxLength(4);
  // The signal group is tied to the IO property inside edited_. For that reason edited_ is only
  // ever assigned to, never replaced by a new object.
  signal_->AttachAndLoad(Control(kSignalLabel), FindControlAs<QLineEdit>(*this, kSignal), Control(kBrowse), nullptr,
                         nullptr, Control(kComment), &edited_->IO());
  for (int i = 0; i < 4; ++i) {
    for (int id : {kStartDay[i], kEndDay[i]})
      if (auto* c = FindControlAs<QComboBox>(*this, id)) {
        c->clear();
        // Both combos of a row are filled from the start day property, so start and end offer the
        // same choices.
        FillComboFromProperty(edited_->Interval(i).StartDay(), *c);
      }
  }
  cycle_->SelectQuietly(list_->topLevelItemCount() > 0 ? 0 : -1);
  // Remembers how the signal group left the browse button. This must precede Synchronise, because
  // LoadEditor combines the remembered state with the number of selected rows.
  if (QWidget* browse = Control(kBrowse)) browseEnabled_ = browse->isEnabled();
  ShowModified(false);
  Synchronise();
  FocusText();
  // Has to follow Synchronise, which makes Update the default. A pending channel selected below
  // runs Synchronise again, so Update is then the default after all.
  cycle_->MakeDefault(kAppend);
  if (pending) SelectChannel(static_cast<const DTimeChannel*>(pending));
}

void CViewTimeCh::RegisterLayout() {
  for (int id : {kUpdate, kInsert, kDelete, kAppend, kExit}) Layout()->AddControlById(id, 1, 0, 0, 0);
  Layout()->AddControlById(kList, 0, 1, 0, 1);
  for (int id : {int(kText), int(kComment), int(kIntervalGroup)}) Layout()->AddControlById(id, 0, 1, 0, 0);
}

std::string CViewTimeCh::GetPrintTitle() const { return LoadOemString(10067); }
QTreeWidget* CViewTimeCh::GetListCtrl() { return list_; }

// Rewrites one existing row from its channel and does nothing if the row is missing. The number
// shown is the row plus one, and the texts are converted from OEM to ANSI for display.
void CViewTimeCh::WriteRow(int row, DTimeChannel& channel) {
  QTreeWidgetItem* item = list_->topLevelItem(row);
  if (!item) return;
  item->setText(0, QString::number(row + 1));
  item->setText(1, FromAnsi(TerminalOemToAnsi(channel.IO().ToString())));
  item->setText(2, FromAnsi(TerminalOemToAnsi(channel.Text().ToString())));
}

// Rebuilds all rows from the container. A child that is not a time channel still gets a numbered
// row with empty columns, which keeps row numbers equal to child indexes.
void CViewTimeCh::FillList() {
  list_->setUpdatesEnabled(false);
  list_->Programmatic([&] {
    list_->clear();
    if (DTimeChContainer* channels = Channels()) {
      QList<QTreeWidgetItem*> items;
      int row = 0;
      channels->ForEachChild([&](DBase& child) {
        auto* channel = dynamic_cast<DTimeChannel*>(&child);
        auto* item = new QTreeWidgetItem;
        item->setText(0, QString::number(++row));
        if (channel) {
          item->setText(1, FromAnsi(TerminalOemToAnsi(channel->IO().ToString())));
          item->setText(2, FromAnsi(TerminalOemToAnsi(channel->Text().ToString())));
        }
        items.push_back(item);
      });
      list_->addTopLevelItems(items);
    }
  });
  list_->setUpdatesEnabled(true);
}

// Shows edited_ in the controls without changing it. The day combos are set separately from their
// properties, after the general exchange.
void CViewTimeCh::LoadEditor(bool enable) {
  LoadAllFields();
  signal_->Exchange(false);
  DoDataExchange(false);
  for (int i = 0; i < 4; ++i)
    for (int id : {kStartDay[i], kEndDay[i]})
      if (auto* c = FindControlAs<QComboBox>(*this, id)) {
        SelectComboFromProperty(id == kStartDay[i] ? edited_->Interval(i).StartDay() : edited_->Interval(i).EndDay(), *c);
      }
  for (int i = 0; i < 4; ++i)
    for (int id : {kStartDay[i], kEndDay[i], kStartTime[i], kEndTime[i]})
      if (QWidget* w = Control(id)) w->setEnabled(enable);
  for (int id : {int(kSignal), int(kText)})
    if (QWidget* w = Control(id)) w->setEnabled(enable);
  // Browsing needs at most one selected row, and count_ is read here, so Synchronise has to update
  // count_ before it calls this method.
  if (QWidget* browse = Control(kBrowse)) browse->setEnabled(browseEnabled_ && count_ <= 1);
}

// Brings edited_, the controls and the buttons in line with the list selection. One selected row
// loads its channel, none gives an empty channel open for entry, and several give an empty,
// disabled form.
void CViewTimeCh::Synchronise() {
  // A nested call, such as one caused by changing the selection below, returns at once. No return
  // may be added before the flag is reset at the end, or the form would stop following the list.
  if (synchronising_) return;
  synchronising_ = true;
  CurrentProjectScope scope(doc_.GetProject());
  const int n = list_->GetSelectedCount();
  const int before = count_;
  bool keptRow = false;
  bool enable = true;
  // The question about unsaved edits is put only when something is selected; clearing the
  // selection goes straight to the empty form.
  if (n > 0 && !ConfirmDiscard()) {
    // The user kept the edits, so the selection goes back to the row they belong to and the
    // controls stay untouched. The test for one earlier row is needed because loaded_ keeps its
    // old value when the selection is cleared or extended.
    if (before == 1 && loaded_ >= 0) {
      cycle_->SelectQuietly(loaded_);
      keptRow = true;
    } else {
      edited_->Assign(DTimeChannel());
      enable = false;
    }
  } else if (n == 1) {
    loaded_ = list_->GetFirstSelected();
    if (DTimeChContainer* channels = Channels())
      if (auto* channel = dynamic_cast<DTimeChannel*>(channels->FindChildByIndex(loaded_))) edited_->Assign(*channel);
  } else {
    edited_->Assign(DTimeChannel());
    enable = n == 0;
  }
  // A restored row counts as one selected row, whatever n was: with n = 3 and the edits kept,
  // count_ becomes 1 and the buttons are set for a single row.
  const int now = keptRow ? 1 : n;
  count_ = now;
  if (!keptRow) LoadEditor(enable);
  auto set = [this](int id, bool on) {
    if (QWidget* w = Control(id)) w->setEnabled(on);
  };
  if (now == 0) {
    for (int id : {int(kInsert), int(kDelete), int(kUpdate)}) set(id, false);
  } else {
    set(kInsert, now == 1);
    set(kUpdate, now == 1);
    set(kDelete, true);
    set(kAppend, now == 1);
  }
  // Kept edits are still unsaved, so their modified mark must stay.
  if (!keptRow) ShowModified(false);
  cycle_->MakeDefault(kUpdate);
  synchronising_ = false;
}

// Checks the raw texts first, then stores them and checks edited_ as a whole. A failure in the
// last step therefore leaves the new values in edited_, though not in the container. On most
// failures the focus moves to a control to correct.
bool CViewTimeCh::Validate() {
  CurrentProjectScope scope(doc_.GetProject());
  FieldDesc failing;
  if (!ValidateAllFields(failing)) {
    if (QWidget* w = failing.GetWindow()) w->setFocus(Qt::OtherFocusReason);
    return false;
  }
  if (!signal_->Check(true)) return false;
  for (int i = 0; i < 4; ++i) {
    // The offsets follow the part order of GetField: for i = 2 they are 8 start day, 9 end day, 10
    // start time and 11 end time.
    const std::string& startDay = entries_[static_cast<size_t>(4 * i)];
    const std::string& endDay = entries_[static_cast<size_t>(4 * i + 1)];
    const std::string& startTime = entries_[static_cast<size_t>(4 * i + 2)];
    const std::string& endTime = entries_[static_cast<size_t>(4 * i + 3)];
    TimeIntervalProperty& interval = edited_->Interval(i);
    // Day texts are converted to OEM before the check, while times are checked as typed. Whichever
    // part fails, the focus goes to the start day of that interval.
    const bool valid = interval.StartDay().IsValidText(AnsiToTerminalOem(startDay)) &&
                       interval.EndDay().IsValidText(AnsiToTerminalOem(endDay)) &&
                       interval.StartTime().IsValidText(startTime) && interval.EndTime().IsValidText(endTime);
    if (!valid) {
      if (QWidget* w = Control(kStartDay[i])) w->setFocus(Qt::OtherFocusReason);
      return false;
    }
  }
  // Must come before the check of edited_, which would otherwise judge the previous values.
  Store();
  Property* bad = nullptr;
  if (!edited_->Validate(&bad)) {
    if (bad) {
      FieldDesc field;
      // The I/O property is not among the fields of GetField, so the search can't find it and its
      // control is named separately.
      if (FindFieldByProperty(bad, field) && field.GetWindow())
        field.GetWindow()->setFocus(Qt::OtherFocusReason);
      else if (bad == &edited_->IO())
        if (QWidget* w = Control(kSignal)) w->setFocus(Qt::OtherFocusReason);
    }
    return false;
  }
  return true;
}

// Writes to the working copy only; the container changes when a button handler passes edited_ on.
void CViewTimeCh::Store() {
  StoreAllFields();
  signal_->Exchange(true);
}

void CViewTimeCh::FocusText() { FocusAndSelect(Control(kText)); }

void CViewTimeCh::OnAppend() {
  CurrentProjectScope scope(doc_.GetProject());
  DTimeChContainer* channels = Channels();
  if (!channels || !cycle_->ApplyForAddition(*edited_)) return;
  DTimeChannel* added = channels->AppendChannel(*edited_);
  if (!added) return;
  // The new channel is the last child, so with five children it belongs to row 4. An empty item is
  // added at the end of the list first, because WriteRow fills only rows that exist.
  const int row = channels->GetChildCount() - 1;
  list_->Programmatic([&] { new QTreeWidgetItem(list_); });
  WriteRow(row, *added);
  AfterStore(row, added, ListEditCycle::kAdded);
  // AfterStore ran Synchronise, which made Update the default; this puts Append back so that
  // several channels can be entered in turn.
  cycle_->MakeDefault(kAppend);
}

// Puts the new channel in the place of the single selected row, which moves down by one. The whole
// list is refilled because the numbers of all later rows change.
void CViewTimeCh::OnInsert() {
  CurrentProjectScope scope(doc_.GetProject());
  DTimeChContainer* channels = Channels();
  const int row = cycle_->SingleSelection();
  if (!channels || row < 0 || !cycle_->ApplyForAddition(*edited_)) return;
  DTimeChannel* added = channels->InsertChannelAt(row, *edited_);
  if (!added) return;
  FillList();
  AfterStore(row, added, ListEditCycle::kAdded);
}

// Common end of append, insert and update; the row must already be in the list. The modified mark
// is cleared before Synchronise, since that calls ConfirmDiscard whenever a row is selected. Other
// views are notified last, when this one is settled.
void CViewTimeCh::AfterStore(int row, const DBase* channel, int hint) {
  cycle_->SelectQuietly(row);
  ShowModified(false);
  Synchronise();
  FocusText();
  cycle_->Stored();
  cycle_->NotifyObjectChange(channel, hint);
}

void CViewTimeCh::OnUpdateChannel() {
  CurrentProjectScope scope(doc_.GetProject());
  DTimeChContainer* channels = Channels();
  const int row = cycle_->SingleSelection();
  if (!channels || row < 0 || !cycle_->ApplyForUpdate()) return;
  DTimeChannel* changed = channels->SetChannelAt(row, *edited_);
  if (!changed) return;
  WriteRow(row, *changed);
  // The channel is written back at its own row, but the row selected next is chosen by the cycle,
  // which was given the afterUpdate rule in the constructor.
  AfterStore(cycle_->RowAfterUpdate(row), changed, ListEditCycle::kChanged);
  cycle_->MakeDefault(kUpdate);
}

// Deletes the selected channels, with a question if ask is set. A negative result from the helper
// leaves the list and the form as they are.
void CViewTimeCh::DeleteSelected(bool ask) {
  CurrentProjectScope scope(doc_.GetProject());
  DTimeChContainer* channels = Channels();
  if (!channels) return;
  const int first = DeleteSelectedChildren(*cycle_, *channels, ask);
  if (first < 0) return;
  FillList();
  ShowModified(false);
  // Selects the row that moved up into the gap, or none if the gap was at the end. With first = 4
  // and four rows left, 4 < 4 fails and the selection is cleared.
  cycle_->SelectQuietly(first < list_->topLevelItemCount() ? first : -1);
  Synchronise();
  FocusText();
  cycle_->Stored();
}

// Gathers the selected channels, in list order, in a temporary container that is handed to the
// clipboard.
void CViewTimeCh::Copy() {
  DTimeChContainer* channels = Channels();
  if (!channels) return;
  DTimeChContainer copy;
  for (int row = 0; row < list_->topLevelItemCount(); ++row)
    if (list_->IsRowSelected(row))
      if (auto* channel = dynamic_cast<DTimeChannel*>(channels->FindChildByIndex(row))) copy.AppendChannel(*channel);
  CopyContainerToClipboard(copy, true);
  doc_.SetModifiedFlag(true);
}

// Copying comes first because it reads the selection that the deletion removes. The deletion asks
// no question.
void CViewTimeCh::Cut() {
  Copy();
  DeleteSelected(false);
}

// One selected row makes the pasted channels go in before it, several are replaced by them, and
// with none they are appended.
void CViewTimeCh::Paste() {
  CurrentProjectScope scope(doc_.GetProject());
  DTimeChContainer* channels = Channels();
  if (!channels || !ClipboardHasKind(kClipboardKind)) return;
  // The override cursor is restored at the end of the method, so no return may be added in
  // between.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  std::unique_ptr<DBase> read = PasteContainerFromClipboard(DTimeChContainer().GetTypeId());
  // Content of another type gives null and nothing is inserted. The read object stays owned by
  // this method.
  auto* pasted = dynamic_cast<DTimeChContainer*>(read.get());
  if (pasted && doc_.GetProject() && ConfirmAddObjectSize(*doc_.GetProject(), *pasted)) {
    // The position is taken before the deletion, which changes the selection. The size question
    // comes earlier still, so a refusal leaves the selected channels in place.
    int first = list_->GetFirstSelected();
    if (list_->GetSelectedCount() > 1) DeleteSelected(false);
    int at = first;
    pasted->ForEachChild([&](DBase& child) {
      auto* channel = dynamic_cast<DTimeChannel*>(&child);
      if (!channel) return;
      // Advancing the position keeps the pasted order: with first = 2, three channels land in rows
      // 2, 3 and 4, and row 2 is selected afterwards. A position of -1 never advances, so each
      // channel is appended.
      DTimeChannel* added = at >= 0 ? channels->InsertChannelAt(at++, *channel) : channels->AppendChannel(*channel);
      cycle_->NotifyObjectChange(added, ListEditCycle::kAdded);
    });
    FillList();
    cycle_->SelectQuietly(first);
    Synchronise();
  }
  doc_.SetModifiedFlag(true);
  QApplication::restoreOverrideCursor();
}

// Also drops the pending request for this channel, so that it isn't applied again later. A channel
// that is not in the container leaves the selection unchanged.
void CViewTimeCh::SelectChannel(const DTimeChannel* channel) {
  ForgetPendingObject(kViewTimeChannels, channel);
  DTimeChContainer* channels = Channels();
  const int index = channels ? channels->IndexOf(channel) : -1;
  if (index < 0) return;
  cycle_->SelectQuietly(index);
  Synchronise();
}

// Stops with false at the first selected channel whose own collection fails; references already
// added stay in the list. Without a container there is nothing to collect and the result is true.
bool CViewTimeCh::CollectSelectionIOReferences(IOReferenceList& list) {
  DTimeChContainer* channels = Channels();
  if (!channels) return true;
  for (int row = 0; row < list_->topLevelItemCount(); ++row)
    if (list_->IsRowSelected(row))
      if (DBase* channel = channels->FindChildByIndex(row); channel && !channel->CollectIOReferences(list)) return false;
  return true;
}

void CViewTimeCh::OnUpdate(QWidget* sender, int hint, const void* hintObject) {
  CurrentProjectScope scope(doc_.GetProject());
  switch (hint) {
    case kRefillHint: {
      // The selection is recorded before the refill, which destroys the items, and put back
      // afterwards. If it was empty, the form is left alone.
      ListSelection selection(*list_);
      FillList();
      list_->Programmatic([&] { selection.Restore(); });
      if (selection.GetCount() > 0) Synchronise();
      break;
    }
    case kSignalSettingsHint: signal_->RefreshEnable(); break;
    case kSelectHint:
      if (hintObject && sender != this) {
        // Only a channel of this list is selected (its address is compared,
        // never read through).
        DTimeChContainer* channels = Channels();
        const int index = channels ? channels->IndexOf(static_cast<const DBase*>(hintObject)) : -1;
        if (index >= 0) SelectChannel(static_cast<const DTimeChannel*>(hintObject));
      }
      break;
    default: break;
  }
}

// Built afresh for each command or state query. Clearing asks before it deletes, whereas cutting
// does not.
ListRowCommands CViewTimeCh::RowCommands() {
  ListRowCommands commands;
  commands.clipboardKind = kClipboardKind;
  commands.clear = [this] {
    DeleteSelected(true);
    cycle_->MakeDefault(kUpdate);
  };
  commands.copy = [this] { Copy(); };
  commands.cut = [this] { Cut(); };
  commands.paste = [this] { Paste(); };
  return commands;
}

// The row commands get the first chance; the base form sees only what they decline.
bool CViewTimeCh::OnCommand(int id) { return RowCommands().Run(*list_, id) || CFormViewGeneral::OnCommand(id); }

bool CViewTimeCh::OnUpdateCommand(int id, CommandState& state) {
  return RowCommands().State(*list_, id, state) || CFormViewGeneral::OnUpdateCommand(id, state);
}
