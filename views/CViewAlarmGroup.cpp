/*
 * Edits a project's alarm groups through a working copy, working_, which the form's fields, signal
 * groups and colour buttons load from and store into. A selection in the list reaches
 * LoadSelection, which copies the chosen group into working_. Append, Insert and Update validate
 * working_ and write it back to the group container, then refill the list and tell the document's
 * other views. Alarms refer to their group by name, so renaming a group, deleting it or replacing
 * "DEFAULT" first checks for alarms using the name and then goes through a replacement dialog.
 * List rows double as child indexes of the container, so the list has to be refilled after each
 * change to it.
 */
#include "views/CViewAlarmGroup.h"

#include <QAbstractButton>
#include <QLineEdit>

#include <algorithm>

#include "app/ChildFrame.h"
#include "app/Commands.h"
#include "app/Document.h"
#include "editors/BlockClipboard.h"
#include "model/contents/AlarmContainer.h"
#include "model/contents/AlarmGroupContainer.h"
#include "model/contents/ListItemRules.h"
#include "model/contents/ProjectAccess.h"
#include "model/core/CurrentContext.h"
#include "model/core/DProject.h"
#include "model/core/OemText.h"
#include "model/core/SmallUtilities.h"
#include "platform/StringTable.h"
#include "platform/UserPrompt.h"
#include "print/WaitCursor.h"
#include "terminal/models/TerminalModel.h"
#include "ui/ColorButton.h"
#include "ui/DialogRegistry.h"
#include "ui/FullRowListCtrl.h"
#include "ui/IOSignalFieldGroup.h"
#include "ui/KeyFilters.h"
#include "ui/OemControls.h"
#include "ui/ResizeLayout.h"
#include "views/PendingSelections.h"

namespace {

using V = CViewAlarmGroup;

// Each signal row is a label, an edit, an I/O button and a read-only edit. Their plain numeric ids
// are repeated in Init and RegisterLayout, so an id changed here must be changed there too.
const ControlSpec kControls[] = {
    {596, ControlKind::Static, "&Group name:", 7, 9, 70, 8},
    {V::kName, ControlKind::Edit, nullptr, 80, 7, 100, 12},
    {597, ControlKind::GroupBox, "S&ummary notify:", 7, 24, 205, 60},
    {178, ControlKind::Static, "Active:", 12, 38, 76, 8},
    {V::kActive, ControlKind::Edit, nullptr, 90, 36, 46, 12},
    {180, ControlKind::PushButton, "I/O", 139, 36, 18, 12},
    {181, ControlKind::Edit, nullptr, 160, 36, 48, 12, kStyleReadOnly},
    {174, ControlKind::Static, "Unack.:", 12, 53, 76, 8},
    {V::kUnAck, ControlKind::Edit, nullptr, 90, 51, 46, 12},
    {176, ControlKind::PushButton, "I/O", 139, 51, 18, 12},
    {177, ControlKind::Edit, nullptr, 160, 51, 48, 12, kStyleReadOnly},
    {308, ControlKind::Static, "&Remote acknowledge:", 12, 68, 76, 8},
    {V::kGrpAck, ControlKind::Edit, nullptr, 90, 66, 46, 12},
    {309, ControlKind::PushButton, "I/O", 139, 66, 18, 12},
    {328, ControlKind::Edit, nullptr, 160, 66, 48, 12, kStyleReadOnly},
    {589, ControlKind::GroupBox, "Colors", 216, 24, 100, 84},
    {605, ControlKind::Static, "BG", 268, 34, 20, 8},
    {606, ControlKind::Static, "FG", 292, 34, 20, 8},
    {591, ControlKind::Static, "&Active:", 221, 47, 43, 8},
    {590, ControlKind::ColorButton, nullptr, 266, 45, 20, 12},
    {598, ControlKind::ColorButton, nullptr, 290, 45, 20, 12},
    {592, ControlKind::Static, "Ac&knowledge:", 221, 62, 43, 8},
    {599, ControlKind::ColorButton, nullptr, 266, 60, 20, 12},
    {600, ControlKind::ColorButton, nullptr, 290, 60, 20, 12},
    {593, ControlKind::Static, "&Inactive:", 221, 77, 43, 8},
    {601, ControlKind::ColorButton, nullptr, 266, 75, 20, 12},
    {602, ControlKind::ColorButton, nullptr, 290, 75, 20, 12},
    {594, ControlKind::Static, "&Normal:", 221, 92, 43, 8},
    {603, ControlKind::ColorButton, nullptr, 266, 90, 20, 12},
    {604, ControlKind::ColorButton, nullptr, 290, 90, 20, 12},
    {V::kList, ControlKind::ListView, nullptr, 7, 114, 309, 90},
    {V::kUpdate, ControlKind::PushButton, "&Update", 324, 7, 50, 14},
    {V::kAppend, ControlKind::PushButton, "A&ppend", 324, 25, 50, 14},
    {V::kInsert, ControlKind::PushButton, "&Insert", 324, 43, 50, 14},
    {V::kDelete, ControlKind::PushButton, "&Delete", 324, 61, 50, 14},
    {V::kExit, ControlKind::PushButton, "E&xit", 324, 79, 50, 14},
};
const DialogTemplate kTemplate{272, nullptr, 381, 211, kControls};

// Sent through UpdateAllViews after the groups change. OnUpdate answers the same value from other
// senders by refilling the list.
constexpr int kGroupsChangedHint = 13;
constexpr int kReplaceDialog = 333;
constexpr int kNameExists = 10009;
constexpr int kWarning = 10101;

// The colour fields after the name: colour index, label of the row.
struct ColorField {
  // Indexes working_.Color, colors_ and kColorIds alike, so the three must keep the same
  // numbering.
  int color;
  // Control id of the row's caption, or 0 where the pair's other entry already brings it.
  int label;
};
// GetField reads entry index - 1, so the table needs one entry for each of the kColorCount
// colours. Field 2, for example, takes {7, 594}: colour 7 with the "Normal" caption as its
// dependent control. Two neighbouring entries make up one row of the form, and the second carries
// the caption.
constexpr ColorField kColorFields[] = {{2, 0},   {7, 594}, {6, 0}, {5, 593},
                                       {4, 0},   {1, 591}, {0, 0}, {3, 592}};

// Group names are kept in the terminal's OEM character set and need both conversions before Qt can
// show them.
QString Shown(const std::string& oem) { return FromAnsi(TerminalOemToAnsi(oem)); }

// Compares the exact spelling, while AlarmsUse ignores case. Callers therefore apply it to the
// name of the group that FindByName returned, not just to the fact that one was found.
bool IsDefault(const std::string& name) { return name == DAlarmGroup::kDefaultName; }

}  // namespace

void RegisterAlarmGroupView() {
  RegisterViewFactory(kViewAlarmGroups, [](CJVWinDoc& doc, int) -> QWidget* { return new CViewAlarmGroup(doc); });
}

CViewAlarmGroup::CViewAlarmGroup(CJVWinDoc& doc)
    : CFormViewGeneral(&kTemplate),
      doc_(doc),
      active_(std::make_unique<IOSignalFieldGroup>()),
      unAck_(std::make_unique<IOSignalFieldGroup>()),
      grpAck_(std::make_unique<IOSignalFieldGroup>()) {
  // The list must replace its template control before the edit cycle is built, because the cycle
  // takes a reference to it.
  list_ = FullRowListCtrl::Replace(*this, kList);
  ReplaceControl(*this, kName, new CQOVEdit);
  ListEditRules rules;
  rules.afterUpdate = ListEditRules::AfterLast::LastRow;
  rules.defaultButton = kAppend;
  // The cycle gets LoadSelection as its callback, so a row it loads passes through the same code
  // as a direct call.
  cycle_ = std::make_unique<ListEditCycle>(*this, doc_, *list_, rules, [this] { LoadSelection(); });
  struct Button {
    int id;
    void (CViewAlarmGroup::*run)();
  };
  const Button buttons[] = {{kAppend, &CViewAlarmGroup::Append},
                            {kInsert, &CViewAlarmGroup::Insert},
                            {kUpdate, &CViewAlarmGroup::Update}};
  for (const Button& b : buttons)
    if (auto* w = FindControlAs<QAbstractButton>(*this, b.id))
      connect(w, &QAbstractButton::clicked, this, [this, run = b.run] { (this->*run)(); });
  // The button and the Delete key both go through OnCommand, so they share the confirmation and
  // the change of default button made there.
  if (auto* w = FindControlAs<QAbstractButton>(*this, kDelete))
    connect(w, &QAbstractButton::clicked, this, [this] { OnCommand(kDelete); });
  auto* del = new QAction(list_);
  del->setShortcut(Qt::Key_Delete);
  // The shortcut fires only while the list itself has the focus. In the name field the Delete key
  // goes on deleting characters.
  del->setShortcutContext(Qt::WidgetShortcut);
  list_->addAction(del);
  connect(del, &QAction::triggered, this, [this] { OnCommand(kDelete); });
}

CViewAlarmGroup::~CViewAlarmGroup() = default;

std::string CViewAlarmGroup::GetPrintTitle() const { return LoadString(10102); }
QTreeWidget* CViewAlarmGroup::GetListCtrl() { return list_; }

// The container is looked up through the current project, so the document's project is made
// current for the length of the call. The result can be null, and callers check it.
DAlarmGroupContainer* CViewAlarmGroup::Groups() const {
  CurrentProjectScope scope(doc_.GetProject());
  return GetCurrentAlarmGroupContainer();
}

// Without rules, or with a limit of zero or less, the result is 1 << 30, which lets callers
// compare against it without a special case for "no limit".
int CViewAlarmGroup::MaxGroups() const {
  CurrentProjectScope scope(doc_.GetProject());
  auto* rules = contents::CurrentRules<DAlarmGroupCodecRules>(7);
  return rules && rules->GetMaxGroupCount() > 0 ? rules->GetMaxGroupCount() : 1 << 30;
}

// Index 0 is the name and 1 to kColorCount are the colours in kColorFields order; any other index
// returns false. The descriptors point straight into working_ and the form variables, so working_
// is refilled with Assign and stays the same object.
bool CViewAlarmGroup::GetField(int index, FieldDesc& field) {
  field.SetDialog(this);
  if (index == 0) {
    field.SetStringProperty(&working_.GroupName());
    field.SetTextData(&name_);
    field.SetWindow(Control(kName));
    field.SetKeyFilter(&AcceptNameChar);
    return true;
  }
  if (index < 1 || index > DAlarmGroup::kColorCount) return false;
  const ColorField& c = kColorFields[index - 1];
  field.SetPairProperty(&working_.Color(c.color));
  field.SetPairData(&colors_[c.color]);
  field.SetWindow(Control(kColorIds[c.color]));
  if (c.label) field.AddDependentControlId(c.label);
  return true;
}

void CViewAlarmGroup::PreInitialUpdate() {
  for (int id : kColorIds)
    if (auto* b = dynamic_cast<ColorButton*>(Control(id))) {
      // The button reports under an id that OnCommand treats as an edit, and the click itself also
      // marks the form as modified.
      b->SetCommandId(kColorChanged);
      connect(b, &QAbstractButton::clicked, this, [this] { ShowModified(true); });
    }
}

// Runs at start and again on hint 14. The colour frame and its BG and FG captions belong to no
// field, so they are disabled by hand when there is no terminal or it has no colours.
void CViewAlarmGroup::PrepareFields() {
  CurrentProjectScope scope(doc_.GetProject());
  PrepareAllFields();
  TerminalModel* t = GetCurrentTerminal();
  if (!t || !t->HasColors())
    for (int id : {589, 605, 606})
      if (QWidget* w = Control(id)) w->setEnabled(false);
}

// The fields are prepared before the first FillList, because filling the list also loads the form.
// The closing LoadSelection then loads the selected row into the signal groups, which have been
// attached by that time.
void CViewAlarmGroup::Init() {
  CurrentProjectScope scope(doc_.GetProject());
  list_->setColumnCount(2);
  list_->setHeaderLabels({"No:", "Group Name"});
  list_->setColumnWidth(0, 30);
  list_->setColumnWidth(1, 100);
  PrepareFields();
  FillList();
  if (auto* e = FindControlAs<QLineEdit>(*this, kName)) e->setMaxLength(static_cast<int>(working_.GroupName().GetMaxLength()));
  unAck_->AttachAndLoad(Control(174), FindControlAs<QLineEdit>(*this, kUnAck), Control(176), nullptr, nullptr,
                        Control(177), &working_.IOUnAck());
  active_->AttachAndLoad(Control(178), FindControlAs<QLineEdit>(*this, kActive), Control(180), nullptr, nullptr,
                         Control(181), &working_.IOActive());
  grpAck_->AttachAndLoad(Control(308), FindControlAs<QLineEdit>(*this, kGrpAck), Control(309), nullptr, nullptr,
                         Control(328), &working_.IOGrpAck());
  ShowModified(false);
  DAlarmGroupContainer* groups = Groups();
  if (groups && groups->GetChildCount() > 0) {
    cycle_->SelectQuietly(0);
  } else if (groups) {
    // An empty container gets its default group here, so the form opens with a row to select.
    groups->EnsureDefaultGroup();
    FillList();
    cycle_->SelectQuietly(0);
  }
  doc_.UpdateAllViews(this, kGroupsChangedHint, nullptr);
  LoadSelection();
  if (QWidget* name = Control(kName)) FocusAndSelect(name);
  cycle_->MakeDefault(kAppend);
  // Comes last, so that a group requested before the view existed wins over the selection of row
  // 0.
  if (const DBase* pending = TakePendingObject(kViewAlarmGroups)) SelectGroup(pending);
}

// Clearing the list drops the selection, so the LoadSelection at the end resets working_ to an
// empty group. Callers must have stored working_ before this call and must select a row after it.
void CViewAlarmGroup::FillList() {
  list_->Programmatic([&] {
    list_->clear();
    if (DAlarmGroupContainer* groups = Groups())
      groups->ForEachChild([&](DBase& each) {
        // The number shown is the row plus one. Later lookups pass the row itself to
        // FindChildByIndex.
        if (auto* g = dynamic_cast<DAlarmGroup*>(&each))
          list_->addTopLevelItem(new QTreeWidgetItem(
              {QString::number(list_->topLevelItemCount() + 1), Shown(g->GroupName().Get())}));
      });
  });
  LoadSelection();
  UpdateButtons();
}

// Carries working_ into the form, the reverse of Store. With enabled false the name and signal
// edits are locked, as when several groups are selected and there is no single one to edit.
void CViewAlarmGroup::LoadForm(bool enabled) {
  LoadAllFields();
  for (auto* g : {unAck_.get(), active_.get(), grpAck_.get()}) g->Exchange(false);
  for (int id : {kUnAck, kActive, kGrpAck, kName})
    if (QWidget* w = Control(id)) w->setEnabled(enabled);
  DoDataExchange(false);
}

// No selection gives an empty group with default colours, ready for Append, one row gives a copy
// of that group, and several rows give a locked, empty form. UpdateButtons comes last because it
// reads the colours of the new working_.
void CViewAlarmGroup::LoadSelection() {
  CurrentProjectScope scope(doc_.GetProject());
  const int count = list_->GetSelectedCount();
  DAlarmGroupContainer* groups = Groups();
  if (count == 0) {
    working_.Assign(DAlarmGroup());
    working_.ApplyDefaultColors();
    LoadForm(true);
  } else if (!ConfirmDiscard()) {
    // The user keeps the edits. If row 2 was being edited and row 5 was clicked, row 2 is selected
    // again and the early return leaves working_, the form and lastCount_ as they were.
    if (lastCount_ == 1) {
      cycle_->SelectQuietly(lastIndex_);
      return;
    }
    working_.Assign(DAlarmGroup());
    working_.GroupName().Set({});
    LoadForm(false);
  } else if (count == 1) {
    lastIndex_ = list_->GetSingleSelection();
    auto* g = groups ? dynamic_cast<DAlarmGroup*>(groups->FindChildByIndex(lastIndex_)) : nullptr;
    working_.Assign(g ? *g : DAlarmGroup());
    LoadForm(true);
  } else {
    working_.Assign(DAlarmGroup());
    working_.GroupName().Set({});
    LoadForm(false);
  }
  lastCount_ = count;
  ShowModified(false);
  cycle_->MakeDefault(kUpdate);
  UpdateButtons();
}

// With n groups, s selected and a limit m of 4: n = 0 allows Insert and Append; n = 3, s = 2
// allows only Delete; n = 4, s = 1 allows Delete and Update. The order matters, since the
// empty-list rule must override the earlier ones that switch Insert off.
void CViewAlarmGroup::UpdateButtons() {
  CurrentProjectScope scope(doc_.GetProject());
  const int n = list_->topLevelItemCount(), s = list_->GetSelectedCount(), m = MaxGroups();
  bool insert = true, remove = true, update = true, append = true;
  if (n == 0) insert = remove = update = false;
  if (s == 0) remove = update = insert = false;
  if (s > 1) insert = update = append = false;
  if (n >= m) insert = append = false;
  // An empty list inserts as it appends.
  if (n == 0 && n < m) insert = true;
  const struct {
    int id;
    bool on;
  } states[] = {{kInsert, insert}, {kDelete, remove}, {kUpdate, update}, {kAppend, append}};
  for (const auto& st : states)
    if (QWidget* w = Control(st.id)) w->setEnabled(st.on);
  // A colour button follows whether its colour is active in working_, so this has to run again
  // whenever working_ is replaced.
  for (int i = 0; i < DAlarmGroup::kColorCount; ++i)
    if (QWidget* w = Control(kColorIds[i])) w->setEnabled(working_.Color(i).IsActive());
}

// Checks in two stages. The fields and the active signals are checked while the input is still in
// the form, and only then does Store fill working_ for the group's own validation. A failing field
// or property is traced back to its control, which gets the focus.
bool CViewAlarmGroup::Validate() {
  CurrentProjectScope scope(doc_.GetProject());
  FieldDesc failing;
  if (!ValidateAllFields(failing)) {
    if (failing.GetWindow()) failing.GetWindow()->setFocus();
    return false;
  }
  for (auto* g : {unAck_.get(), grpAck_.get(), active_.get()})
    if (g->IsSignalActive() && !g->Check(true)) return false;
  Store();
  Property* bad = nullptr;
  if (working_.Validate(&bad)) return true;
  FieldDesc field;
  if (bad && FindFieldByProperty(bad, field) && field.GetWindow()) field.GetWindow()->setFocus();
  return false;
}

// Carries the form into working_, the reverse of LoadForm. Validate calls it only after the input
// checks have passed.
void CViewAlarmGroup::Store() {
  StoreAllFields();
  for (auto* g : {unAck_.get(), active_.get(), grpAck_.get()}) g->Exchange(true);
}

// Alarms hold the group's name and no pointer, so use is found by comparing names, ignoring case.
// Without an alarm container the group counts as unused.
bool CViewAlarmGroup::AlarmsUse(const std::string& name) const {
  CurrentProjectScope scope(doc_.GetProject());
  DAlarmContainer* alarms = GetCurrentAlarmContainer();
  bool used = false;
  if (alarms)
    alarms->ForEachChild([&](DBase& each) {
      if (auto* a = dynamic_cast<DAlarm*>(&each); a && crt::EqualsNoCase(a->GroupName().Get(), name)) used = true;
    });
  return used;
}

// "DEFAULT" counts as taken even when no such group exists, so it cannot be added by hand.
bool CViewAlarmGroup::NameTaken(const std::string& name) const {
  DAlarmGroupContainer* groups = Groups();
  return IsDefault(name) || (groups && groups->FindByName(name));
}

// The request carries only the address of the proposed name, so that string must live until the
// dialog has returned. Callers go on with their change only on true.
bool CViewAlarmGroup::Replace(const std::string& group, const std::string& proposed) {
  DialogRequest request;
  request.parent = this;
  request.text = group;
  request.context = &proposed;
  return RunDialogOk(kReplaceDialog, request);
}

void CViewAlarmGroup::SendGroupsChanged() { doc_.UpdateAllViews(this, kGroupsChangedHint, nullptr); }

// Returns the index reported by the container, or -1 when there is no "DEFAULT", so that
// PasteGroups can correct its row. The notice goes out first, while the group still exists.
int CViewAlarmGroup::RemoveDefault() {
  DAlarmGroupContainer* groups = Groups();
  DAlarmGroup* def = groups ? groups->FindByName(DAlarmGroup::kDefaultName) : nullptr;
  if (!def || !IsDefault(def->GroupName().Get())) return -1;
  cycle_->NotifyObjectChange(def, ListEditCycle::kRemoving);
  return groups->RemoveDefaultGroup();
}

// The modified mark is cleared before the row is loaded, because LoadSelection would otherwise
// reach ConfirmDiscard with edits that are already stored.
void CViewAlarmGroup::AfterStore(int row) {
  ShowModified(false);
  cycle_->SelectAndLoad(row);
  if (QWidget* name = Control(kName)) FocusAndSelect(name);
  SendGroupsChanged();
}

// Append and Insert (at the row, -1 for the end): the same name checks, and
// a "DEFAULT" that alarms name goes only through the replacement dialog.
void CViewAlarmGroup::AddWorking(int row) {
  CurrentProjectScope scope(doc_.GetProject());
  DAlarmGroupContainer* groups = Groups();
  if (!groups || !cycle_->ApplyForAddition(working_)) return;
  if (NameTaken(working_.GroupName().Get())) {
    ShowMessage(LoadString(kNameExists), LoadString(kWarning), PromptIcon::Warning);
    return;
  }
  // Whether "DEFAULT" exists is settled before the new group goes in. If alarms name it, the
  // dialog proposes the new group's name, and cancelling leaves the container unchanged.
  DAlarmGroup* def = groups->FindByName(DAlarmGroup::kDefaultName);
  const bool hadDefault = def && IsDefault(def->GroupName().Get());
  if (hadDefault && AlarmsUse(DAlarmGroup::kDefaultName) &&
      !Replace(DAlarmGroup::kDefaultName, working_.GroupName().Get()))
    return;
  DAlarmGroup* added = row < 0 ? groups->AddGroup(working_) : groups->InsertGroupAt(row, working_);
  if (!added) return;
  cycle_->Stored();
  // "DEFAULT" goes unless alarms still name it (the user kept them there).
  if (hadDefault && !AlarmsUse(DAlarmGroup::kDefaultName)) RemoveDefault();
  list_->Programmatic([&] { list_->SelectOnly(-1); });
  FillList();
  // The index is looked up only now because removing "DEFAULT" can shift it: with "DEFAULT" at 0
  // and the new group at 1, the new group ends up at 0.
  AfterStore(groups->IndexOf(added));
  cycle_->NotifyObjectChange(added, ListEditCycle::kAdded);
  cycle_->MakeDefault(kAppend);
}

void CViewAlarmGroup::Append() { AddWorking(-1); }

// With nothing selected, only an empty list accepts the group, and it is then appended. In a
// filled list there is no row to insert at, so nothing happens.
void CViewAlarmGroup::Insert() {
  const int row = list_->GetSingleSelection();
  if (row >= 0)
    AddWorking(row);
  else if (list_->topLevelItemCount() == 0)
    AddWorking(-1);
}

void CViewAlarmGroup::Update() {
  CurrentProjectScope scope(doc_.GetProject());
  DAlarmGroupContainer* groups = Groups();
  const int row = list_->GetSingleSelection();
  auto* target = groups && row >= 0 ? dynamic_cast<DAlarmGroup*>(groups->FindChildByIndex(row)) : nullptr;
  if (!target || !cycle_->ApplyForUpdate()) return;
  // Both names are copied because target is replaced and working_ is reset further down.
  const std::string name = working_.GroupName().Get();
  const std::string old = target->GroupName().Get();
  // A name another group has would merge the two groups' alarms.
  DAlarmGroup* other = groups->FindByName(name);
  // "DEFAULT" is accepted only while it would be the sole group. Any other name may belong to the
  // target itself, so a change of colours or signals under the old name passes.
  if ((IsDefault(name) && groups->GetChildCount() > 1) || (other && other != target) ||
      (IsDefault(name) && !IsDefault(old) && other != target && groups->GetChildCount() > 1)) {
    ShowMessage(LoadString(kNameExists), LoadString(kWarning), PromptIcon::Warning);
    return;
  }
  // The dialog runs while the group still has its old name. Refusing it leaves the group as it
  // was.
  if (name != old && AlarmsUse(old) && !Replace(old, name)) return;
  // Must precede FillList, which empties working_. From here on the returned group is used and no
  // longer target.
  DAlarmGroup* stored = groups->ReplaceGroupAt(row, working_);
  FillList();
  cycle_->Stored();
  AfterStore(cycle_->RowAfterUpdate(row));
  cycle_->NotifyObjectChange(stored, ListEditCycle::kChanged);
  cycle_->MakeDefault(kAppend);
}

void CViewAlarmGroup::DeleteSelected(bool confirm) {
  CurrentProjectScope scope(doc_.GetProject());
  DAlarmGroupContainer* groups = Groups();
  if (!groups) return;
  const int first = list_->GetFirstSelected();
  if (confirm && first >= 0) {
    WaitCursor wait;
    // Going from the highest row down keeps the remaining row numbers valid: with rows 1 and 3
    // selected, deleting 3 first does not move 1.
    for (int row : cycle_->SelectedRowsDescending()) {
      DContainer::Position pos;
      auto* g = dynamic_cast<DAlarmGroup*>(groups->FindChildByIndex(row, &pos));
      if (!g) continue;
      const std::string name = g->GroupName().Get();
      cycle_->NotifyObjectChange(g, ListEditCycle::kRemoving);
      if (AlarmsUse(name)) {
        // When the last group goes, "DEFAULT" is proposed as the name for its alarms. Otherwise
        // the proposal is empty and the choice is left to the dialog. The position is looked up
        // afresh once the dialog has closed.
        const std::string proposed = groups->GetChildCount() < 2 ? DAlarmGroup::kDefaultName : std::string();
        if (Replace(name, proposed)) groups->DeleteAt(groups->FindPosition(g));
      } else if (!IsDefault(name)) {
        // Groups that no alarm uses are confirmed one at a time. An unused "DEFAULT" gets no
        // question and stays.
        if (AskUser("Alarm group " + TerminalOemToAnsi(name) + " will be deleted.", "Alarm group",
                    PromptButtons::OkCancel, PromptIcon::Warning, PromptAnswer::Ok) == PromptAnswer::Ok)
          groups->DeleteAt(pos);
      }
    }
    SendGroupsChanged();
  }
  list_->Programmatic([&] { list_->SelectOnly(-1); });
  FillList();
  ShowModified(false);
  const int count = list_->topLevelItemCount();
  // Keeps the selection near the removed rows: if row 3 was the last of four, three rows remain
  // and row 2 is selected.
  if (first >= 0) cycle_->SelectAndLoad(std::min(first, count - 1));
  if (QWidget* name = Control(kName)) FocusAndSelect(name);
  if (first >= 0) cycle_->Stored();
  // The container is not left empty. A fresh default group is created, listed, selected and
  // announced like any added one.
  if (groups->GetChildCount() == 0) {
    groups->EnsureDefaultGroup();
    FillList();
    cycle_->SelectAndLoad(0);
    SendGroupsChanged();
    DContainer::Position pos;
    cycle_->NotifyObjectChange(groups->GetFirstChild(pos), ListEditCycle::kAdded);
  }
}

void CViewAlarmGroup::CopySelected() {
  CurrentProjectScope scope(doc_.GetProject());
  DAlarmGroupContainer* groups = Groups();
  if (!groups || list_->GetSelectedCount() == 0) return;
  DAlarmGroupContainer copy;
  // Empties the temporary container first, so that it carries the selected groups and nothing
  // else.
  copy.DeleteAll();
  for (int row = 0; row < list_->topLevelItemCount(); ++row)
    if (list_->IsRowSelected(row))
      if (auto* g = dynamic_cast<DAlarmGroup*>(groups->FindChildByIndex(row))) copy.AddGroup(*g);
  CopyContainerToClipboard(copy, true);
  doc_.SetModifiedFlag(true);
}

void CViewAlarmGroup::PasteGroups() {
  CurrentProjectScope scope(doc_.GetProject());
  DAlarmGroupContainer* groups = Groups();
  DProject* project = doc_.GetProject();
  if (!groups || !project || !ClipboardHasKind(kGroupsKind)) return;
  WaitCursor wait;
  // The pasted container is owned here and source only points into it, so both end with this
  // method. The size check comes before the first change to the project.
  std::unique_ptr<DBase> pasted = PasteContainerFromClipboard(kGroupsKind);
  auto* source = dynamic_cast<DAlarmGroupContainer*>(pasted.get());
  if (!source || !ConfirmAddObjectSize(*project, *source)) return;
  const int m = MaxGroups();
  // "DEFAULT" gives way to what is pasted, unless alarms name it; it does
  // not count against the maximum then.
  const bool defaultGoes = groups->FindByName(DAlarmGroup::kDefaultName) && !AlarmsUse(DAlarmGroup::kDefaultName);
  // With a limit of 4 and four groups, one of them a "DEFAULT" about to go, 4 - 1 is below 4 and
  // one more group fits. After that 5 - 1 reaches the limit and the remaining groups are skipped.
  auto full = [&] { return groups->GetChildCount() - (defaultGoes ? 1 : 0) >= m; };
  const int selected = list_->GetSelectedCount();
  // Read before anything below clears the selection. It is the insertion row, used only when
  // something was selected.
  int at = list_->GetFirstSelected();
  bool added = false;
  if (selected > 1) DeleteSelected(false);
  source->ForEachChild([&](DBase& each) {
    auto* g = dynamic_cast<DAlarmGroup*>(&each);
    if (!g || full()) return;
    // A pasted group is as the project's next opening reads it (its name in
    // upper case, what the terminal lacks at its defaults).
    g->RemoveUnsupported(true);
    // Moving the row on after each group keeps the pasted order: starting at row 2, three groups
    // land at 2, 3 and 4, and at ends as 5.
    DAlarmGroup* made = selected > 0 ? groups->InsertGroupAt(at, *g) : groups->AddGroup(*g);
    if (made) {
      added = true;
      cycle_->NotifyObjectChange(made, ListEditCycle::kAdded);
    }
    if (selected > 0) ++at;
  });
  if (added && defaultGoes) {
    const int index = RemoveDefault();
    // Removing "DEFAULT" above the insertion row moves everything below it up by one, so the row
    // to select follows.
    if (index >= 0 && index < at) --at;
  }
  list_->Programmatic([&] { list_->SelectOnly(-1); });
  FillList();
  if (selected > 0) cycle_->SelectAndLoad(std::min(at, list_->topLevelItemCount() - 1));
  if (added) SendGroupsChanged();
  doc_.SetModifiedFlag(true);
}

// The pending request is dropped first, so it cannot select the group a second time later. The
// pointer is only compared with the children's addresses, so one that matches no group simply
// gives false.
bool CViewAlarmGroup::SelectGroup(const void* group) {
  ForgetPendingObject(kViewAlarmGroups, group);
  DAlarmGroupContainer* groups = Groups();
  if (!groups || !group) return false;
  int row = 0, found = -1;
  groups->ForEachChild([&](DBase& each) {
    if (&each == group) found = row;
    ++row;
  });
  if (found < 0) return false;
  cycle_->SelectAndLoad(found);
  return true;
}

// Stops with false at the first group that fails to add its references. Without a container there
// is nothing to collect, and that counts as success.
bool CViewAlarmGroup::CollectSelectionIOReferences(IOReferenceList& list) {
  DAlarmGroupContainer* groups = Groups();
  if (!groups) return true;
  for (int row = 0; row < list_->topLevelItemCount(); ++row)
    if (list_->IsRowSelected(row))
      if (auto* g = dynamic_cast<DAlarmGroup*>(groups->FindChildByIndex(row)); g && !g->CollectIOReferences(list))
        return false;
  return true;
}

void CViewAlarmGroup::OnUpdate(QWidget* sender, int hint, const void* hintObject) {
  switch (hint) {
    case 4:
    case kGroupsChangedHint: {
      // This view has already refreshed itself before sending the hint, and a second refill would
      // drop its selection.
      if (sender == this) break;
      // Filling the list loses the selection, so it is saved first and restored inside
      // Programmatic. One LoadSelection then loads the form for all restored rows together.
      ListSelection rows(*list_);
      list_->Programmatic([&] { list_->SelectOnly(-1); });
      FillList();
      if (rows.GetCount() > 0) {
        list_->Programmatic([&] { rows.Restore(); });
        LoadSelection();
      }
      break;
    }
    case 11:
      for (auto* g : {unAck_.get(), active_.get(), grpAck_.get()}) g->RefreshEnable();
      break;
    case 12:
      SelectGroup(hintObject);
      break;
    case 14:
      PrepareFields();
      break;
    case 16:
      FillList();
      break;
    case 30:
      if (auto* e = dynamic_cast<CQOVEditOem*>(Control(kName))) e->ApplyTerminalFont();
      break;
    default:
      break;
  }
}

bool CViewAlarmGroup::OnCommand(int id) {
  // Decides whether copy, cut and paste mean whole groups or go to the base class, as they do when
  // the focus is elsewhere, for example in the name field.
  const bool listFocused = list_->hasFocus();
  switch (id) {
    case kDelete:
    case ID_EDIT_CLEAR:
      DeleteSelected(true);
      cycle_->MakeDefault(kAppend);
      return true;
    case kColorChanged:
      if (isActiveWindow()) ShowModified(true);
      return true;
    case ID_EDIT_COPY:
    case ID_EDIT_CUT:
      if (!listFocused) return CFormViewGeneral::OnCommand(id);
      CopySelected();
      if (id == ID_EDIT_CUT) DeleteSelected(false);
      return true;
    case ID_EDIT_PASTE:
      if (!listFocused) return CFormViewGeneral::OnCommand(id);
      PasteGroups();
      return true;
    default:
      return CFormViewGeneral::OnCommand(id);
  }
}

// Uses the same focus rule as OnCommand, so the state shown belongs to the action that would run.
// In the list, paste also needs groups on the private clipboard.
bool CViewAlarmGroup::OnUpdateCommand(int id, CommandState& s) {
  const bool listFocused = list_->hasFocus();
  switch (id) {
    case ID_EDIT_CLEAR:
      s.enabled = list_->GetSelectedCount() > 0;
      return true;
    case ID_EDIT_COPY:
    case ID_EDIT_CUT:
      if (!listFocused) return CFormViewGeneral::OnUpdateCommand(id, s);
      s.enabled = list_->GetSelectedCount() > 0;
      return true;
    case ID_EDIT_PASTE:
      if (!listFocused) return CFormViewGeneral::OnUpdateCommand(id, s);
      s.enabled = ClipboardHasKind(kGroupsKind);
      return true;
    default:
      return CFormViewGeneral::OnUpdateCommand(id, s);
  }
}

void CViewAlarmGroup::RegisterLayout() {
  for (int id : {kUpdate, kInsert, kDelete, kAppend, kExit}) Layout()->AddControlById(id, 1, 0, 0, 0);
  Layout()->AddControl(list_, 0, 1, 0, 1);
  // These are the read-only edits at the end of the three signal rows.
  for (int id : {181, 177, 328}) Layout()->AddControlById(id, 0, 1, 0, 0);
}
