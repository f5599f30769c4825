/*
 * Runs the form in which a project's alarms are edited: one working alarm in the fields, the
 * stored alarms in the list below them. The working alarm lives inside the text editor control,
 * apart from the project's own alarms. LoadSelection fills it from the selected row, and Append,
 * Insert and Update write it to the alarm container once the ListEditCycle has agreed. A list
 * row's index doubles as the child's index in the container, so whatever adds or removes alarms
 * must bring the list back in step. The loading_ flag marks field changes made by the code, so
 * that they don't count as the user's edits.
 */
#include "views/CViewAlarm.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>

#include <algorithm>

#include "app/ChildFrame.h"
#include "app/Commands.h"
#include "app/Document.h"
#include "app/MainFrame.h"
#include "drivers/host/taglink/DTagLink.h"
#include "editors/BlockClipboard.h"
#include "model/blocks/BlockServices.h"
#include "model/blocks/DBlock.h"
#include "model/contents/AlarmContainer.h"
#include "model/contents/AlarmGroupContainer.h"
#include "model/contents/BlockContainer.h"
#include "model/contents/ProjectAccess.h"
#include "model/core/CommaStringList.h"
#include "model/core/CurrentContext.h"
#include "model/core/DProject.h"
#include "model/core/OemText.h"
#include "model/core/SmallUtilities.h"
#include "platform/StringTable.h"
#include "print/WaitCursor.h"
#include "terminal/models/TerminalModel.h"
#include "ui/CQOVTextEditor.h"
#include "ui/DialogRegistry.h"
#include "ui/FullRowListCtrl.h"
#include "ui/IOSignalFieldGroup.h"
#include "ui/KeyFilters.h"
#include "ui/ResizeLayout.h"
#include "views/PendingSelections.h"

namespace {

using V = CViewAlarm;

// The form: the working alarm above, the list and the buttons below and
// to the right.
const ControlSpec kControls[] = {
    {304, ControlKind::Static, "&Alarm text:", 7, 9, 70, 8},
    {V::kEditor, ControlKind::Edit, nullptr, 80, 7, 196, 12},
    {305, ControlKind::Static, "&Signal:", 7, 25, 70, 8},
    {V::kSignal, ControlKind::Edit, nullptr, 80, 23, 60, 12},
    {V::kSignalBrowse, ControlKind::PushButton, "I/O", 144, 23, 20, 12},
    {298, ControlKind::Edit, nullptr, 168, 23, 108, 12, kStyleReadOnly},
    {1081, ControlKind::Static, "Alarm when signal is:", 7, 40, 72, 8},
    {V::kOn, ControlKind::RadioButton, "On", 80, 39, 32, 10, kStyleGroup},
    {V::kOff, ControlKind::RadioButton, "Off", 116, 39, 32, 10},
    {306, ControlKind::Static, "Ac&knowledge notify:", 7, 55, 72, 8},
    {V::kAck, ControlKind::Edit, nullptr, 80, 53, 60, 12},
    {V::kAckBrowse, ControlKind::PushButton, "I/O", 144, 53, 20, 12},
    {V::kAckName, ControlKind::Edit, nullptr, 168, 53, 72, 12, kStyleReadOnly},
    {V::kReset, ControlKind::CheckBox, "&Reset", 244, 54, 40, 10},
    {994, ControlKind::Static, "&Remote acknowledge:", 7, 71, 72, 8},
    {V::kRemoteAck, ControlKind::Edit, nullptr, 80, 69, 60, 12},
    {V::kRemoteBrowse, ControlKind::PushButton, "I/O", 144, 69, 20, 12},
    {997, ControlKind::Edit, nullptr, 168, 69, 108, 12, kStyleReadOnly},
    {V::kGroupLabel, ControlKind::Static, "Alarm group:", 7, 87, 70, 8},
    {V::kGroup, ControlKind::ComboDropList, nullptr, 80, 85, 84, 80, kStyleOemFont},
    {343, ControlKind::Static, "&Info block:", 7, 103, 70, 8},
    {V::kInfoBlock, ControlKind::ComboDropDown, nullptr, 80, 101, 40, 80},
    {V::kBlockName, ControlKind::ComboDropList, nullptr, 124, 101, 152, 80, kStyleOemFont},
    {V::kMailLabel, ControlKind::Static, "&Mail to address:", 7, 119, 70, 8},
    {V::kMailList, ControlKind::ListBox, nullptr, 80, 117, 176, 22},
    {V::kMailButton, ControlKind::PushButton, "...", 260, 117, 16, 12},
    {V::kAcknowledge, ControlKind::CheckBox, "Ack. re&quired", 7, 145, 70, 10},
    {V::kHistory, ControlKind::CheckBox, "&History", 80, 145, 60, 10},
    {V::kPrinter, ControlKind::CheckBox, "&To printer", 144, 145, 60, 10},
    {V::kList, ControlKind::ListView, nullptr, 7, 160, 269, 90},
    {V::kSynchronise, ControlKind::PushButton, "S&ynchronise", 7, 255, 60, 14},
    {V::kImport, ControlKind::PushButton, "Imp&ort...", 71, 255, 60, 14},
    {V::kUpdate, ControlKind::PushButton, "&Update", 284, 7, 50, 14},
    {V::kAppend, ControlKind::PushButton, "A&ppend", 284, 25, 50, 14},
    {V::kInsert, ControlKind::PushButton, "&Insert", 284, 43, 50, 14},
    {V::kDelete, ControlKind::PushButton, "&Delete", 284, 61, 50, 14},
    {V::kExit, ControlKind::PushButton, "E&xit", 284, 79, 50, 14},
};
const DialogTemplate kTemplate{120, nullptr, 341, 274, kControls};

struct Column {
  const char* title;
  int width;
};
// The order is fixed by SetRow and FillList, which write number, signal and text to columns 0, 1
// and 2. Init counts three columns by hand, so a new one must be added there too.
constexpr Column kColumns[] = {{"No:", 30}, {"Signal", 50}, {"Alarm Text", 100}};

constexpr int kDeleteQuestion = 10058;
// PasteAlarms sends this hint after adding groups, and OnUpdate answers it by refilling the group
// combo.
constexpr int kGroupsChangedHint = 13;
constexpr int kRecipientsDialog = 527;

// Turns a project string from the terminal's character set into one the list can show. The combos
// with the terminal's font go through ShowTerminalText instead.
QString Shown(const std::string& oem) { return FromAnsi(TerminalOemToAnsi(oem)); }

}  // namespace

// Besides the view factory this installs the clipboard functions and the tools hook on
// CQOVTextEditor itself, not on one editor, so it is done once here rather than per view.
void RegisterAlarmView() {
  RegisterViewFactory(kViewAlarms, [](CJVWinDoc& doc, int) -> QWidget* { return new CViewAlarm(doc); });
  CQOVTextEditor::ObjectClipboard clipboard;
  clipboard.hasKind = &ClipboardHasKind;
  clipboard.copy = &CopyContainerToClipboard;
  clipboard.paste = &PasteContainerFromClipboard;
  CQOVTextEditor::SetObjectClipboard(clipboard);
  // The text tool window shows while an alarm list is the active view.
  CQOVTextEditor::SetToolsHook([] {
    CMainFrame* main = GetMainFrame();
    CJVMdiChildWnd* frame = GetActiveChildFrame();
    // Without an active child frame the condition is false and the tools are hidden; without a
    // main frame there is nothing to do.
    if (main) main->ShowTextTools(frame && frame->GetViewKind() == kViewAlarms);
  });
}

// The order matters: the list and editor replace their template controls first, because the edit
// cycle and the signal connections below are given the replacements.
CViewAlarm::CViewAlarm(CJVWinDoc& doc)
    : CFormViewGeneral(&kTemplate),
      doc_(doc),
      active_(std::make_unique<IOSignalFieldGroup>()),
      ack_(std::make_unique<IOSignalFieldGroup>()),
      remoteAck_(std::make_unique<IOSignalFieldGroup>()) {
  list_ = FullRowListCtrl::Replace(*this, kList);
  editor_ = static_cast<CQOVTextEditor*>(ReplaceControl(*this, kEditor, new CQOVTextEditor));
  // An edited field inside the text marks the form as modified and enables Update directly,
  // without the tests EnableUpdateWhenListed makes.
  editor_->SetFieldEditedHook([this] {
    ShowModified(true);
    Enable(kUpdate, true);
  });
  // Later code casts these two combos to CQOVComboBox with static_cast, which holds only because
  // they are replaced here.
  for (int id : {kBlockName, kGroup})
    if (Combo(id)) ReplaceControl(*this, id, new CQOVComboBox)->setObjectName(QString::number(id));
  ListEditRules rules;
  rules.afterUpdate = ListEditRules::AfterLast::FirstRow;
  rules.deleteQuestion = kDeleteQuestion;
  rules.defaultButton = kAppend;
  // The cycle holds references to the view, the document and the list, and calls back into
  // LoadSelection when the form has to follow the selection.
  cycle_ = std::make_unique<ListEditCycle>(*this, doc_, *list_, rules, [this] { LoadSelection(); });
  struct Button {
    int id;
    void (CViewAlarm::*run)();
  };
  const Button buttons[] = {{kAppend, &CViewAlarm::Append},       {kInsert, &CViewAlarm::Insert},
                            {kUpdate, &CViewAlarm::Update},       {kDelete, &CViewAlarm::Delete},
                            {kMailButton, &CViewAlarm::ChooseRecipients},
                            {kAcknowledge, &CViewAlarm::OnAcknowledgeClicked}};
  // The member pointer is copied into the lambda, since the buttons array is gone once the
  // constructor returns.
  for (const Button& b : buttons)
    if (auto* w = FindControlAs<QAbstractButton>(*this, b.id))
      connect(w, &QAbstractButton::clicked, this, [this, run = b.run] { (this->*run)(); });
  for (int id : {kReset, kPrinter, kHistory})
    if (auto* w = FindControlAs<QAbstractButton>(*this, id))
      connect(w, &QAbstractButton::clicked, this, [this] { EnableUpdateWhenListed(); });
  for (int id : {kImport, kSynchronise})
    if (auto* w = FindControlAs<QAbstractButton>(*this, id))
      connect(w, &QAbstractButton::clicked, this, [] { AlarmTagSync(true); });
  // textEdited fires for the user's typing but not for setText, so loading an alarm into these
  // fields needs no guard here.
  for (int id : {kSignal, kRemoteAck})
    if (auto* e = FindControlAs<QLineEdit>(*this, id))
      connect(e, &QLineEdit::textEdited, this, [this] { EnableUpdateWhenListed(); });
  // textChanged also fires when the code sets the text, hence the loading_ test.
  connect(editor_, &QLineEdit::textChanged, this, [this] {
    if (!loading_) EnableUpdateWhenListed();
  });
  // textChanged is used here because the Reset box must follow the field even when
  // OnAcknowledgeClicked clears it.
  if (auto* e = FindControlAs<QLineEdit>(*this, kAck))
    connect(e, &QLineEdit::textChanged, this, [this] { OnAckTextChanged(); });
  // The chosen group goes straight into the working alarm. The activated signal comes from the
  // user's choice, not from setCurrentIndex, so SelectGroupText doesn't end up here.
  if (QComboBox* group = Combo(kGroup))
    connect(group, &QComboBox::activated, this, [this](int) {
      Working().GroupName().Set(AnsiToTerminalOem(ToAnsi(Combo(kGroup)->currentText())));
      EnableUpdateWhenListed();
    });
  if (QComboBox* info = Combo(kInfoBlock)) {
    // Typing a number and picking one from the drop-down both change the edit text, so both enable
    // Update through this handler. The activated connection below merely brings the block name in
    // line again.
    connect(info, &QComboBox::editTextChanged, this, [this] {
      if (!loading_) OnInfoBlockEdited(true);
    });
    connect(info, &QComboBox::activated, this, [this](int) { OnInfoBlockEdited(false); });
  }
  if (QComboBox* names = Combo(kBlockName))
    connect(names, &QComboBox::activated, this, [this](int) { OnBlockNameChosen(); });
  // The Delete key of the list deletes.
  auto* del = new QAction(list_);
  del->setShortcut(Qt::Key_Delete);
  // With the widget context the key works while the list itself has the focus, so Delete pressed
  // in the text editor still edits the text.
  del->setShortcutContext(Qt::WidgetShortcut);
  list_->addAction(del);
  connect(del, &QAction::triggered, this, [this] { Delete(); });
}

CViewAlarm::~CViewAlarm() = default;

std::string CViewAlarm::GetPrintTitle() const { return LoadString(10057); }
QTreeWidget* CViewAlarm::GetListCtrl() { return list_; }
// The alarm being edited, owned by the editor. Changing it leaves the project alone until Append,
// Insert or Update hands it to the container.
DAlarm& CViewAlarm::Working() { return editor_->Alarm(); }

// The current project is set just for the lookup; callers use the pointer after the scope has
// ended. It can be null, and they test for that.
DAlarmContainer* CViewAlarm::Alarms() const {
  CurrentProjectScope scope(doc_.GetProject());
  return GetCurrentAlarmContainer();
}

DAlarmGroupContainer* CViewAlarm::Groups() const {
  CurrentProjectScope scope(doc_.GetProject());
  return GetCurrentAlarmGroupContainer();
}

// False without a terminal or when its model has no alarm group codec. Init then disables the
// group combo, and PasteAlarms leaves the groups alone.
bool CViewAlarm::TerminalHasGroups() const {
  CurrentProjectScope scope(doc_.GetProject());
  TerminalModel* t = GetCurrentTerminal();
  return t && t->GetDAlarmGroupCodec() != nullptr;
}

QComboBox* CViewAlarm::Combo(int id) const { return FindControlAs<QComboBox>(*this, id); }

void CViewAlarm::Enable(int id, bool on) {
  if (QWidget* w = Control(id)) w->setEnabled(on);
}

void CViewAlarm::Check(int id, bool on) {
  if (auto* b = FindControlAs<QAbstractButton>(*this, id)) b->setChecked(on);
}

// A control that isn't there counts as unchecked.
bool CViewAlarm::IsChecked(int id) const {
  auto* b = FindControlAs<QAbstractButton>(*this, id);
  return b && b->isChecked();
}

// Describes the form's plain fields by index: 0 to 3 the check boxes, 4 the text, 5 the info
// block, 6 the signal sense; another index gives false. Each description ties a property of the
// working alarm to a member variable and a control. The signals, group and recipients are not
// among them and are handled by StoreExtraFields and Validate.
bool CViewAlarm::GetField(int index, FieldDesc& field) {
  field.SetDialog(this);
  DAlarm& a = Working();
  struct Check {
    int id;
    BoolProperty& property;
    int32_t& variable;
  };
  // Holds references into the working alarm and this view, so it is built anew on each call. The
  // index test below repeats its size, 4.
  const Check checks[] = {{kPrinter, a.Printer(), printer_},
                          {kHistory, a.History(), history_},
                          {kReset, a.AckIOReset(), reset_},
                          {kAcknowledge, a.Acknowledge(), acknowledge_}};
  if (index >= 0 && index < 4) {
    field.SetBoolProperty(&checks[index].property);
    field.SetIntData(&checks[index].variable);
    field.SetWindow(Control(checks[index].id));
    return true;
  }
  switch (index) {
    case 4:
      field.SetStringProperty(&a.Text());
      field.SetTextData(&text_);
      field.SetWindow(editor_);
      return true;
    case 5: {
      field.SetUnsignedProperty(&a.BlockNo());
      field.SetTextData(&infoBlock_);
      field.SetWindow(Control(kInfoBlock));
      field.SetKeyFilter(&AcceptDigitOrBlank);
      {
        // The limit is asked for with this document's project as the current one; a limit of 0 or
        // less leaves the field's length unset.
        CurrentProjectScope scope(doc_.GetProject());
        if (const int limit = a.GetNumberFieldLimit(); limit > 0) field.SetTextLimit(limit);
      }
      field.AddDependentControlId(343);
      field.AddDependentControlId(kBlockName);
      return true;
    }
    case 6:
      field.SetBoolProperty(&a.AlarmOnFalling());
      field.SetIntData(&onFalling_);
      field.SetWindow(Control(kOn));
      field.AddDependentControlId(kOff);
      field.AddDependentControlId(1081);
      return true;
    default:
      return false;
  }
}

// Sets the form up in dependent steps: the list is filled before a row is selected, the groups
// exist before the combo is filled, and the combo is filled before a group is chosen in it. The
// block combos come after LoadSelection, so the loaded number has to be carried across their
// filling.
void CViewAlarm::Init() {
  CurrentProjectScope scope(doc_.GetProject());
  list_->setColumnCount(3);
  QStringList titles;
  for (const Column& c : kColumns) titles << QString::fromLatin1(c.title);
  list_->setHeaderLabels(titles);
  for (int i = 0; i < 3; ++i) list_->setColumnWidth(i, kColumns[i].width);
  PrepareAllFields();
  Enable(kReset, false);
  FillList();
  // The three signal groups get the addresses of the working alarm's signals, so they read and
  // write the working copy, not the alarm in the container.
  active_->AttachAndLoad(Control(305), FindControlAs<QLineEdit>(*this, kSignal), Control(kSignalBrowse), nullptr,
                         nullptr, Control(298), &Working().IOActive());
  ack_->AttachAndLoad(Control(306), FindControlAs<QLineEdit>(*this, kAck), Control(kAckBrowse), nullptr, nullptr,
                      Control(kAckName), &Working().IOAck());
  remoteAck_->AttachAndLoad(Control(994), FindControlAs<QLineEdit>(*this, kRemoteAck), Control(kRemoteBrowse), nullptr,
                            nullptr, Control(997), &Working().IORemoteAck());
  // Row -1 stands for no selection, as an empty list has no first row.
  list_->SelectOnly(list_->topLevelItemCount() > 0 ? 0 : -1);
  // Must come before FillGroupCombo, or a default group created here would be missing from the
  // combo.
  if (DAlarmGroupContainer* groups = Groups()) groups->EnsureDefaultGroup();
  FillGroupCombo();
  if (DAlarmContainer* alarms = Alarms(); alarms && alarms->GetChildCount() > 0) {
    DContainer::Position pos;
    if (auto* first = dynamic_cast<DAlarm*>(alarms->GetFirstChild(pos))) {
      editor_->SetContent(*first);
      if (first->GroupName().IsActive()) SelectGroupText(first->GroupName().Get());
    }
  }
  if (!TerminalHasGroups()) {
    Enable(kGroup, false);
    Enable(kGroupLabel, false);
  }
  // Remembers whether the browse button is enabled after its signal group was attached. It has to
  // be read before LoadSelection, because SetForm sets the same button from this value; the
  // acknowledge, remote and mail buttons depend on it as well.
  browseEnabled_ = Control(kSignalBrowse) && Control(kSignalBrowse)->isEnabled();
  ShowModified(false);
  LoadSelection();
  // The info block: an empty entry, then every block but 0; its names.
  if (QComboBox* info = Combo(kInfoBlock)) {
    // Clearing and filling an editable combo changes its edit text, which would run the handler
    // for user edits. With the flag set, the combo can be rebuilt quietly.
    loading_ = true;
    const QString kept = info->currentText();
    info->clear();
    info->addItem(QString());
    auto* names = static_cast<CQOVComboBox*>(Combo(kBlockName));
    if (names) names->clear();
    if (DBlockContainer* blocks = GetCurrentBlockContainer())
      blocks->ForEachChild([&](DBase& each) {
        auto* b = dynamic_cast<DBlock*>(&each);
        if (!b || b->GetNumber() == 0) return;
        info->addItem(QString::number(b->GetNumber()));
        if (names && !b->Name().Get().empty())
          names->addItem(ShowTerminalText(names, b->Name().Get()));
      });
    // Clearing removed the number LoadSelection had put there. If the alarm names block 12, "12"
    // is put back, and SyncBlockName then finds its name in the refilled name combo.
    info->setEditText(kept);
    loading_ = false;
    SyncBlockName();
  }
  cycle_->MakeDefault(kAppend);
  // An object waiting to be shown in this view overrides the first-row selection, so this comes
  // after the list and combos are ready.
  if (const DBase* pending = TakePendingObject(kViewAlarms)) SelectAlarm(pending);
  RefreshImportButtons();
}

// Called from Init and again on update hint 11, so the buttons can appear or vanish while the view
// is open.
void CViewAlarm::RefreshImportButtons() {
  // Import and Synchronise belong to the tag-sharing link's alarm import:
  // shown only while it can import (its module offers no such import).
  const bool shown = CanImportTagAlarms() == 1;
  for (int id : {kImport, kSynchronise})
    if (QWidget* w = Control(id)) w->setVisible(shown);
}

// Falls back to the raw text when rendering gives nothing. The result is still in the terminal's
// character set; callers pass it through Shown.
std::string CViewAlarm::RowText(DAlarm& alarm) const {
  // The whole message: the list never cuts an alarm's text.
  std::string text = alarm.RenderMessage(0);
  return text.empty() ? alarm.Text().Get() : text;
}

// Rows count from 0 and the shown number from 1, so row 4 reads "5". The rows after it are not
// renumbered, which is why Insert and DeleteSelected refill the whole list instead. A row that
// doesn't exist is ignored.
void CViewAlarm::SetRow(int row, DAlarm& alarm) {
  QTreeWidgetItem* item = list_->topLevelItem(row);
  if (!item) return;
  item->setText(0, QString::number(row + 1));
  item->setText(1, Shown(alarm.IOActive().GetAddress()));
  item->setText(2, Shown(RowText(alarm)));
}

// Rebuilds the list from the container in child order, which keeps row N on child N for the
// FindChildByIndex calls elsewhere. The selection is lost and LoadSelection then puts a blank
// alarm in the form, so callers that want a row selected must choose it afterwards, and must store
// the working alarm before calling. The walk also writes to the stored alarms where the reset rule
// below applies.
void CViewAlarm::FillList() {
  CurrentProjectScope scope(doc_.GetProject());
  list_->setUpdatesEnabled(false);
  // Programmatic encloses list changes made by the code itself; the form is brought in line by the
  // LoadSelection call after it.
  list_->Programmatic([&] {
    list_->clear();
    DAlarmContainer* alarms = Alarms();
    if (!alarms) return;
    alarms->ForEachChild([&](DBase& each) {
      auto* a = dynamic_cast<DAlarm*>(&each);
      if (!a) return;
      // A reset needs an acknowledge signal.
      if (a->IOAck().IsEmpty()) a->AckIOReset().Set(false);
      auto* item = new QTreeWidgetItem({QString::number(list_->topLevelItemCount() + 1),
                                        Shown(a->IOActive().GetAddress()), Shown(RowText(*a))});
      list_->addTopLevelItem(item);
    });
  });
  list_->setUpdatesEnabled(true);
  LoadSelection();
  editor_->setFocus();
}

// The combo loses its selection here, and Qt selects the first item added to an empty one. Callers
// that have an alarm to show must call SelectGroupText afterwards.
void CViewAlarm::FillGroupCombo() {
  auto* combo = static_cast<CQOVComboBox*>(Combo(kGroup));
  if (!combo) return;
  combo->clear();
  if (DAlarmGroupContainer* groups = Groups())
    groups->ForEachChild([&](DBase& each) {
      if (auto* g = dynamic_cast<DAlarmGroup*>(&each))
        combo->addItem(ShowTerminalText(combo, g->GroupName().Get()));
    });
  ShowModified(false);
}

// A name that isn't in the combo gives index -1, so nothing is shown as selected, while groupText_
// still keeps the name.
void CViewAlarm::SelectGroupText(const std::string& oem) {
  QComboBox* combo = Combo(kGroup);
  if (!combo) return;
  groupText_ = oem;
  combo->setCurrentIndex(combo->findText(ShowTerminalText(combo, oem), Qt::MatchExactly));
}

// Copies the working alarm to the member variables and on to the controls. The loading_ flag is
// not counted: it is false on return even if the caller had set it.
void CViewAlarm::LoadFields() {
  loading_ = true;
  LoadAllFields();
  // Block 0 means no info block and is shown as a blank. This must stand between loading the
  // variables and sending them to the controls; Validate and StoreExtraFields turn the blank into
  // 0 again.
  if (Working().BlockNo().Get() == 0) infoBlock_.clear();
  for (auto* g : {active_.get(), ack_.get(), remoteAck_.get()}) g->Exchange(false);
  DoDataExchange(false);
  loading_ = false;
}

// The fields for one alarm (enabled) or for none or several.
void CViewAlarm::ShowRecipients(QListWidget& box) const {
  // The list lives while its strings are walked.
  const CCommaStringList names(recipients_);
  // Adds to what the box holds, so both callers clear it first.
  for (const std::string& name : names.Strings()) box.addItem(FromAnsi(name));
}

// LoadSelection uses three combinations: (true, true) for one alarm, (false, true) for none, where
// the blank form stays open for typing a new alarm, and (false, false) for several. Several fields
// also depend on which of the working alarm's properties are active, so the alarm must be in the
// editor before this runs.
void CViewAlarm::SetForm(bool single, bool enabled) {
  DAlarm& a = Working();
  for (int id : {kSignal, kAck}) Enable(id, enabled);
  editor_->setEnabled(enabled);
  Enable(kRemoteAck, enabled && a.IORemoteAck().IsActive());
  Enable(kSignalBrowse, enabled && browseEnabled_);
  Enable(kAckBrowse, enabled && browseEnabled_);
  Enable(kRemoteBrowse, enabled && browseEnabled_ && a.IORemoteAck().IsActive());
  const bool mail = enabled && a.MailTo().IsActive();
  if (QWidget* box = Control(kMailList)) box->setVisible(mail);
  Enable(kMailLabel, mail);
  Enable(kMailButton, mail && browseEnabled_);
  // The box is emptied in every case, but recipients_ is taken from the alarm only when a single
  // one is shown and its mail property is active.
  if (auto* box = FindControlAs<QListWidget>(*this, kMailList)) {
    box->clear();
    if (mail && single) {
      recipients_ = a.MailTo().Get();
      ShowRecipients(*box);
    }
  }
}

// Brings the form in line with the list's selection. With no row selected it loads a blank alarm
// without asking about changes; with one row it loads that alarm; with several it shows a neutral,
// disabled form. The project's alarms are not changed here.
void CViewAlarm::LoadSelection() {
  CurrentProjectScope scope(doc_.GetProject());
  const int count = list_->GetSelectedCount();
  DAlarmContainer* alarms = Alarms();
  if (count == 0) {
    editor_->SetContent(DAlarm());
    recipients_.clear();
    LoadFields();
    SetForm(false, true);
    for (int id : {kInsert, kDelete, kUpdate}) Enable(id, false);
    // An empty list: Insert appends.
    Enable(kInsert, list_->topLevelItemCount() == 0);
  } else {
    // The question must be put before SetContent replaces the working alarm, since the edits live
    // there.
    const bool agreed = ConfirmDiscard();
    if (!agreed && count == 1) {
      // The user kept the edits: the selection goes back to the row they belong to, and the form
      // is left untouched.
      cycle_->SelectQuietly(lastIndex_);
      return;
    }
    if (agreed && count == 1) {
      const int row = list_->GetSingleSelection();
      auto* alarm = alarms ? dynamic_cast<DAlarm*>(alarms->FindChildByIndex(row)) : nullptr;
      editor_->SetContent(alarm ? *alarm : DAlarm());
      LoadFields();
      if (Working().GroupName().IsActive()) SelectGroupText(Working().GroupName().Get());
      SetForm(true, true);
      Enable(kInsert, true);
      Enable(kDelete, true);
      Enable(kUpdate, false);
      // Runs the check box's own handler so that the acknowledge fields follow the loaded alarm:
      // with the box off they are cleared and disabled.
      OnAcknowledgeClicked();
      Enable(kUpdate, false);
      lastIndex_ = row;
    } else {
      // Several alarms have no common values to show, so the check marks and the group are blanked
      // rather than left at a new alarm's defaults.
      DAlarm fresh;
      if (agreed) {
        fresh.Acknowledge().Set(false);
        fresh.History().Set(false);
        fresh.GroupName().Set({});
        groupText_.clear();
      }
      editor_->SetContent(fresh);
      LoadFields();
      if (agreed)
        if (QComboBox* combo = Combo(kGroup)) combo->setCurrentIndex(-1);
      SetForm(false, false);
      Enable(kInsert, true);
      Enable(kDelete, true);
      Enable(kUpdate, false);
    }
  }
  // lastIndex_ names a row only while exactly one is loaded; DeleteSelected relies on -1 to tell
  // that there was no single row.
  if (count != 1) lastIndex_ = -1;
  editor_->RefreshText();
  ShowModified(false);
  SyncBlockName();
  OnAckTextChanged();
  cycle_->MakeDefault(kAppend);
  editor_->SelectAll();
}

void CViewAlarm::SyncBlockName() { OnInfoBlockEdited(false); }

// Finds the name that goes with the typed block number. " 12 " is trimmed and read as 12, and the
// name of block 12 is selected; a blank, a word or the number of no block clears the name.
// fromUser tells an edit from a mere refresh, which must not enable Update.
void CViewAlarm::OnInfoBlockEdited(bool fromUser) {
  QComboBox* info = Combo(kInfoBlock);
  auto* names = static_cast<CQOVComboBox*>(Combo(kBlockName));
  if (!info || !names) return;
  CurrentProjectScope scope(doc_.GetProject());
  bool ok = false;
  const uint32_t number = info->currentText().trimmed().toUInt(&ok);
  DBlockContainer* blocks = GetCurrentBlockContainer();
  auto* block = ok && blocks ? dynamic_cast<DBlock*>(blocks->FindBlock(number)) : nullptr;
  const std::string name = block ? block->Name().Get() : std::string();
  names->setCurrentIndex(block ? names->findText(ShowTerminalText(names, name), Qt::MatchExactly)
                               : -1);
  if (fromUser) EnableUpdateWhenListed();
}

// The way back from name to number. Blocks may share a name, and the first match in container
// order wins; block 0 is passed over, as it is when Init fills the combo.
void CViewAlarm::OnBlockNameChosen() {
  auto* names = static_cast<CQOVComboBox*>(Combo(kBlockName));
  QComboBox* info = Combo(kInfoBlock);
  if (!names || !info) return;
  CurrentProjectScope scope(doc_.GetProject());
  const std::string chosen =
      TerminalTextOf(names, names->currentText());
  DBlockContainer* blocks = GetCurrentBlockContainer();
  if (!blocks) return;
  DContainer::Position pos;
  for (DBase* each = blocks->GetFirstChild(pos); each; each = blocks->GetNextChild(pos))
    if (auto* b = dynamic_cast<DBlock*>(each); b && b->GetNumber() != 0 && b->Name().Get() == chosen) {
      // Keeps the edit handler from running on the new number, since it would look the name up and
      // select it once more.
      loading_ = true;
      info->setEditText(QString::number(b->GetNumber()));
      loading_ = false;
      return;
    }
}

// Switching the box off erases the acknowledge signal's text, so switching it on again gives an
// empty field, not the former signal.
void CViewAlarm::OnAcknowledgeClicked() {
  EnableUpdateWhenListed();
  const bool on = IsChecked(kAcknowledge);
  if (!on) {
    for (int id : {kAckName, kAck})
      if (auto* e = FindControlAs<QLineEdit>(*this, id)) e->clear();
  }
  // SetForm enables and disables the editor with the rest of the form, so its state tells here
  // whether the form is open for editing.
  Enable(kAck, on && editor_->isEnabled());
  Enable(kAckBrowse, on && editor_->isEnabled() && browseEnabled_);
  Enable(kReset, false);
  OnAckTextChanged();
}

// Reset can be ticked only while the acknowledge field holds text. Emptying the field also removes
// the tick, the same rule FillList applies to stored alarms.
void CViewAlarm::OnAckTextChanged() {
  if (!loading_) EnableUpdateWhenListed();
  auto* e = FindControlAs<QLineEdit>(*this, kAck);
  const bool filled = e && !e->text().isEmpty();
  Enable(kReset, filled);
  if (!filled) Check(kReset, false);
}

// Update replaces one stored alarm, so it needs exactly one selected row; with none or several it
// is disabled.
void CViewAlarm::EnableUpdateWhenListed() {
  if (loading_) return;
  Enable(kUpdate, list_->topLevelItemCount() > 0 && list_->GetSelectedCount() == 1);
}

// Moves the variables, signals and recipients into the working alarm. The blank info block is
// handled after StoreAllFields, so that the 0 is what remains in the property.
void CViewAlarm::StoreExtraFields() {
  StoreAllFields();
  if (QComboBox* info = Combo(kInfoBlock); info && info->currentText().trimmed().isEmpty()) Working().BlockNo().Set(0);
  for (auto* g : {active_.get(), ack_.get(), remoteAck_.get()}) g->Exchange(true);
  if (Working().MailTo().IsActive()) Working().MailTo().Set(recipients_);
}

// Checks in stages: the plain fields, the active signal groups, then the alarm as a whole. The
// last stage judges the working alarm, so the fields are stored into it first; a failure there
// leaves it already changed. The controls' contents must be in the member variables before the
// call.
bool CViewAlarm::Validate() {
  CurrentProjectScope scope(doc_.GetProject());
  // A blank info block is allowed, but its field is a number, so it is checked as "0".
  if (infoBlock_.empty() || infoBlock_.find_first_not_of(' ') == std::string::npos) infoBlock_ = "0";
  FieldDesc failing;
  if (!ValidateAllFields(failing)) {
    if (failing.GetWindow()) failing.GetWindow()->setFocus();
    return false;
  }
  for (auto* g : {active_.get(), ack_.get(), remoteAck_.get()})
    if (g->IsSignalActive() && !g->Check(true)) return false;
  StoreExtraFields();
  // The combo's text is put in the alarm before the final check, so that the check sees the group
  // the user has on screen.
  if (QComboBox* combo = Combo(kGroup); combo && Working().GroupName().IsActive()) {
    groupText_ = TerminalTextOf(combo, combo->currentText());
    Working().GroupName().Set(groupText_);
  }
  Property* bad = nullptr;
  if (Working().Validate(&bad)) return true;
  FieldDesc field;
  // Takes the user to the control of the property that failed. A property without a field among
  // those of GetField moves no focus, and the result is still false.
  if (bad && FindFieldByProperty(bad, field) && field.GetWindow()) field.GetWindow()->setFocus();
  return false;
}

// Ends in the working alarm alone; the container is written by Append, Insert and Update.
void CViewAlarm::Store() {
  StoreExtraFields();
  ShowModified(false);
}

// Tells open watchers about a change to a stored alarm. On removal the non-static objects inside
// its text are announced first, then the alarm, so the call must come while the alarm still
// exists: before DeleteAt or SetAlarmAt. An addition announces the alarm alone.
void CViewAlarm::NotifyAlarm(DAlarm& alarm, int hint) {
  if (!cycle_->ObjectWatchersOpen()) return;
  if (hint == ListEditCycle::kRemoving)
    alarm.ForEachChild([&](DBase& child) {
      if (auto* t = dynamic_cast<DTxObject*>(&child); t && !t->IsStatic())
        cycle_->NotifyObjectChange(&child, ListEditCycle::kRemoving);
    });
  cycle_->NotifyObjectChange(&alarm, hint);
}

// Leaves the form ready for typing the next alarm: Append is the default button, and the selected
// text is replaced by the first key.
void CViewAlarm::AfterCommand() {
  cycle_->MakeDefault(kAppend);
  editor_->setFocus();
  editor_->SelectAll();
}

// Stores the working alarm at the end of the list. If the cycle refuses it or the container
// returns null, the list stays as it was.
void CViewAlarm::Append() {
  CurrentProjectScope scope(doc_.GetProject());
  DAlarmContainer* alarms = Alarms();
  if (alarms && cycle_->ApplyForAddition(Working())) {
    DAlarm& w = Working();
    // An alarm needs a group where the property is active. An empty name becomes the default
    // group's if that group exists, otherwise the name of the first group.
    if (w.GroupName().IsActive() && w.GroupName().Get().empty())
      if (DAlarmGroupContainer* groups = Groups()) {
        groups->EnsureDefaultGroup();
        DContainer::Position pos;
        auto* first = dynamic_cast<DAlarmGroup*>(groups->GetFirstChild(pos));
        if (groups->FindByName(DAlarmGroup::kDefaultName))
          w.GroupName().Set(DAlarmGroup::kDefaultName);
        else if (first)
          w.GroupName().Set(first->GroupName().Get());
      }
    if (DAlarm* added = alarms->AppendAlarm(w)) {
      NotifyAlarm(*added, ListEditCycle::kAdded);
      cycle_->Stored();
      // The count before adding is the new row's index: with three alarms n is 3, and SetRow
      // numbers the row "4".
      const int n = list_->topLevelItemCount();
      list_->Programmatic([&] { list_->addTopLevelItem(new QTreeWidgetItem); });
      SetRow(n, *added);
      cycle_->SelectAndLoad(n);
      ShowModified(false);
    }
  }
  AfterCommand();
}

// Puts the working alarm in the selected row's place and moves that row down. With several rows
// selected nothing happens; with an empty list it appends.
void CViewAlarm::Insert() {
  CurrentProjectScope scope(doc_.GetProject());
  const int row = list_->GetSingleSelection();
  if (row < 0) {
    if (list_->topLevelItemCount() == 0) Append();
    return;
  }
  DAlarmContainer* alarms = Alarms();
  if (alarms && cycle_->ApplyForAddition(Working())) {
    if (DAlarm* added = alarms->InsertAlarmAt(row, Working())) {
      // The rows below need new numbers, so the whole list is rebuilt. That also blanks the
      // working alarm, which is why it is stored first and the new row is then selected and loaded
      // again.
      FillList();
      cycle_->SelectQuietly(row);
      NotifyAlarm(*added, ListEditCycle::kAdded);
      cycle_->Stored();
      LoadSelection();
    }
  }
  AfterCommand();
}

// Replaces the selected stored alarm with the working one. Without a single selected row there is
// nothing to replace.
void CViewAlarm::Update() {
  CurrentProjectScope scope(doc_.GetProject());
  const int row = list_->GetSingleSelection();
  DAlarmContainer* alarms = Alarms();
  if (row < 0 || !alarms) return;
  if (cycle_->ApplyForUpdate()) {
    Enable(kUpdate, false);
    if (auto* target = dynamic_cast<DAlarm*>(alarms->FindChildByIndex(row))) {
      // The old alarm is announced before SetAlarmAt takes its place. After that call the returned
      // pointer is used, not target, which need not be valid any more.
      NotifyAlarm(*target, ListEditCycle::kRemoving);
      if (DAlarm* stored = alarms->SetAlarmAt(row, Working())) {
        NotifyAlarm(*stored, ListEditCycle::kAdded);
        SetRow(row, *stored);
      }
    }
    cycle_->Stored();
    cycle_->SelectAndLoad(cycle_->RowAfterUpdate(row));
    ShowModified(false);
  }
  AfterCommand();
}

void CViewAlarm::Delete() {
  DeleteSelected(true);
  cycle_->MakeDefault(kAppend);
  ShowModified(false);
  // Several selected rows leave the editor disabled, and a disabled widget can't take the focus
  // AfterCommand gives it.
  editor_->setEnabled(true);
  AfterCommand();
}

// Cut and paste pass false to delete without the question.
void CViewAlarm::DeleteSelected(bool confirm) {
  CurrentProjectScope scope(doc_.GetProject());
  if (list_->GetSelectedCount() == 0) {
    editor_->setFocus();
    return;
  }
  if (confirm && !cycle_->ConfirmDelete()) return;
  WaitCursor wait;
  // Read now because FillList runs LoadSelection with nothing selected, which resets lastIndex_ to
  // -1.
  const int single = lastIndex_;
  DAlarmContainer* alarms = Alarms();
  // Going from the highest row down keeps the remaining indexes valid: for rows 1 and 3, removing
  // 3 first leaves row 1 where it was.
  for (int row : cycle_->SelectedRowsDescending()) {
    DContainer::Position pos;
    auto* alarm = alarms ? dynamic_cast<DAlarm*>(alarms->FindChildByIndex(row, &pos)) : nullptr;
    if (!alarm) continue;
    NotifyAlarm(*alarm, ListEditCycle::kRemoving);
    alarms->DeleteAt(pos);
  }
  list_->Programmatic([&] { list_->SelectOnly(-1); });
  FillList();
  ShowModified(false);
  const int count = list_->topLevelItemCount();
  // Stays at the same position if it still exists. With five alarms, deleting row 2 selects the
  // alarm that moved up to row 2; deleting row 4 leaves four rows, so row 0 is chosen. After
  // deleting several it is also row 0, and -1 if none are left.
  cycle_->SelectAndLoad(single >= 0 && single < count ? single : (count ? 0 : -1));
  editor_->SelectAll();
  cycle_->Stored();
  editor_->setFocus();
}

bool CViewAlarm::EditorFocused() const { return editor_->hasFocus(); }
bool CViewAlarm::ListFocused() const { return list_->hasFocus(); }

// Builds a temporary container with the selected alarms in list order, followed by the groups they
// name, and puts it on the clipboard. PasteAlarms tells the two kinds apart by type.
void CViewAlarm::CopySelected() {
  CurrentProjectScope scope(doc_.GetProject());
  DAlarmContainer* alarms = Alarms();
  if (!alarms || list_->GetSelectedCount() == 0) return;
  WaitCursor wait;
  DAlarmContainer copy;
  DAlarmGroupContainer* groups = Groups();
  std::vector<DAlarm*> picked;
  for (int row = 0; row < list_->topLevelItemCount(); ++row)
    if (list_->IsRowSelected(row))
      if (auto* a = dynamic_cast<DAlarm*>(alarms->FindChildByIndex(row))) {
        copy.AppendAlarm(*a);
        picked.push_back(a);
      }
  // The groups the alarms name travel with them, each once.
  std::vector<std::string> names;
  for (DAlarm* a : picked) {
    const std::string& name = a->GroupName().Get();
    // Empty names, names already handled and names without a group in the project add nothing to
    // the copy.
    if (name.empty() || std::find(names.begin(), names.end(), name) != names.end()) continue;
    DAlarmGroup* group = groups ? groups->FindByName(name) : nullptr;
    if (!group) continue;
    names.push_back(name);
    auto made = std::make_unique<DAlarmGroup>();
    made->Assign(*group);
    // The container takes over the new group, hence the release.
    copy.AddTail(made.release());
  }
  CopyContainerToClipboard(copy, true);
  doc_.SetModifiedFlag(true);
}

// Adds the clipboard's alarms, and on a terminal with groups also those of their groups the
// project lacks. With no row selected they go to the end, with one they go before it, and with
// several they replace them.
void CViewAlarm::PasteAlarms() {
  CurrentProjectScope scope(doc_.GetProject());
  if (!ClipboardHasKind(kAlarmsKind)) return;
  WaitCursor wait;
  std::unique_ptr<DBase> pasted = PasteContainerFromClipboard(kAlarmsKind);
  auto* source = dynamic_cast<DAlarmContainer*>(pasted.get());
  DAlarmContainer* alarms = Alarms();
  DProject* project = doc_.GetProject();
  if (!source || !alarms || !project) return;
  if (ConfirmAddObjectSize(*project, *source)) {
    // These pointers refer to objects owned by pasted, which therefore has to live until the
    // insertions below are done.
    std::vector<DAlarm*> newAlarms;
    std::vector<DAlarmGroup*> newGroups;
    source->ForEachChild([&](DBase& each) {
      if (auto* a = dynamic_cast<DAlarm*>(&each)) newAlarms.push_back(a);
      if (auto* g = dynamic_cast<DAlarmGroup*>(&each)) newGroups.push_back(g);
    });
    DAlarmGroupContainer* groups = Groups();
    if (groups && TerminalHasGroups()) {
      // "DEFAULT" gives way to the first group added, unless alarms (the
      // project's or the pasted ones) still name it.
      auto namesDefault = [](const DAlarm& a) { return a.GroupName().Get() == DAlarmGroup::kDefaultName; };
      bool defaultUsed = std::any_of(newAlarms.begin(), newAlarms.end(), [&](DAlarm* a) { return namesDefault(*a); });
      alarms->ForEachChild([&](DBase& each) {
        if (auto* a = dynamic_cast<DAlarm*>(&each); a && namesDefault(*a)) defaultUsed = true;
      });
      bool added = false;
      for (DAlarmGroup* g : newGroups) {
        // A group whose name the project already has is skipped, so the project's own settings for
        // it stay.
        if (groups->FindByName(g->GroupName().Get()) || !groups->AddGroup(*g)) continue;
        // The default group is removed only after another one has been added, and just once, so
        // the project isn't left without a group in between.
        if (!added && !defaultUsed) groups->RemoveDefaultGroup();
        added = true;
      }
      if (added) {
        doc_.UpdateAllViews(this, kGroupsChangedHint, nullptr);
        // The view passes itself as the sender to UpdateAllViews and handles the hint directly, so
        // that its own combo gets the new groups too.
        OnUpdate(this, kGroupsChangedHint, nullptr);
      }
    }
    const int selected = list_->GetSelectedCount();
    if (selected == 0) {
      for (DAlarm* a : newAlarms)
        if (DAlarm* stored = alarms->AppendAlarm(*a)) NotifyAlarm(*stored, ListEditCycle::kAdded);
      list_->Programmatic([&] { list_->SelectOnly(-1); });
      FillList();
    } else {
      // Taken before DeleteSelected, which changes the selection.
      const int first = list_->GetFirstSelected();
      if (selected > 1) DeleteSelected(false);
      int at = first;
      for (DAlarm* a : newAlarms)
        if (DAlarm* stored = alarms->InsertAlarmAt(at, *a)) {
          NotifyAlarm(*stored, ListEditCycle::kAdded);
          ++at;
        }
      list_->Programmatic([&] { list_->SelectOnly(-1); });
      FillList();
      // at has moved one past the last pasted alarm. Pasting three at row 2 ends with 5, the alarm
      // that follows them; if there is none, the last row is selected.
      cycle_->SelectAndLoad(std::min(at, list_->topLevelItemCount() - 1));
    }
  }
  doc_.SetModifiedFlag(true);
}

// The result is kept in recipients_ and reaches the working alarm through StoreExtraFields. An
// unchanged list doesn't count as an edit, and the box is redrawn either way.
void CViewAlarm::ChooseRecipients() {
  DialogRequest request;
  request.parent = this;
  request.text = recipients_;
  if (RunDialogOk(kRecipientsDialog, request) && request.textOut != recipients_) {
    recipients_ = request.textOut;
    ShowModified(true);
    EnableUpdateWhenListed();
  }
  if (auto* box = FindControlAs<QListWidget>(*this, kMailList)) {
    box->clear();
    ShowRecipients(*box);
  }
}

// Compares addresses only, so the pointer may be an alarm or an object directly inside one: a
// field in the third alarm gives row 2. False for null, without a container, or when nothing
// matches.
bool CViewAlarm::SelectAlarm(const void* alarm) {
  ForgetPendingObject(kViewAlarms, alarm);
  DAlarmContainer* alarms = Alarms();
  if (!alarms || !alarm) return false;
  // The object may be a text field of an alarm: its alarm is selected.
  int row = 0, found = -1;
  alarms->ForEachChild([&](DBase& each) {
    if (found < 0 && &each == alarm) found = row;
    if (found < 0)
      if (auto* a = dynamic_cast<DContainer*>(&each))
        a->ForEachChild([&](DBase& child) {
          if (&child == alarm) found = row;
        });
    ++row;
  });
  if (found < 0) return false;
  cycle_->SelectAndLoad(found);
  return true;
}

// Stops with false at the first alarm that fails to add its references. An empty selection is a
// success that adds nothing.
bool CViewAlarm::CollectSelectionIOReferences(IOReferenceList& list) {
  DAlarmContainer* alarms = Alarms();
  if (!alarms) return true;
  for (int row = 0; row < list_->topLevelItemCount(); ++row)
    if (list_->IsRowSelected(row))
      if (auto* a = dynamic_cast<DAlarm*>(alarms->FindChildByIndex(row)); a && !a->CollectIOReferences(list))
        return false;
  return true;
}

void CViewAlarm::OnUpdate(QWidget* sender, int hint, const void* hintObject) {
  switch (hint) {
    case 4: {
      // FillList drops the selection, so the rows are noted before it and put back afterwards.
      ListSelection rows(*list_);
      list_->Programmatic([&] { list_->SelectOnly(-1); });
      FillList();
      list_->Programmatic([&] { rows.Restore(); });
      break;
    }
    case 11:
      for (auto* g : {active_.get(), ack_.get(), remoteAck_.get()}) g->RefreshEnable();
      RefreshImportButtons();
      break;
    case 12:
      SelectAlarm(hintObject);
      break;
    case kGroupsChangedHint: {
      FillGroupCombo();
      DAlarmContainer* alarms = Alarms();
      const int row = list_->GetSingleSelection();
      if (!IsModified() && row >= 0 && alarms)
        if (auto* a = dynamic_cast<DAlarm*>(alarms->FindChildByIndex(row))) {
          SelectGroupText(a->GroupName().Get());
          // The working alarm takes the stored group name only if the refilled combo still has
          // that group.
          if (Combo(kGroup) && Combo(kGroup)->currentIndex() >= 0) Working().GroupName().Set(a->GroupName().Get());
        }
      break;
    }
    case 16:
      FillList();
      break;
    case 17:
      FillList();
      LoadSelection();
      break;
    case 30:
      // The editor and the two combos keep a terminal font of their own, which has to be applied
      // again to each.
      editor_->ApplyTerminalFont();
      for (int id : {kBlockName, kGroup})
        if (auto* c = dynamic_cast<CQOVComboBox*>(Combo(id))) c->ApplyTerminalFont();
      break;
    default:
      break;
  }
  (void)sender;
}

// A field can be inserted when the editor has the focus, the alarm takes that type, the cursor
// stands where typing is allowed and a dialog is registered for the type. OnCommand and
// OnUpdateCommand both ask here, so the menu state and the effect agree.
bool CViewAlarm::FieldCommandEnabled(int typeId) const {
  const DAlarm& a = editor_->Alarm();
  CurrentProjectScope scope(doc_.GetProject());
  return EditorFocused() && a.AcceptsChildType(typeId) && a.CanTypeAt(a.GetCursor()) &&
         FindObjectDialogLauncher(typeId) != nullptr;
}

// Edit commands go to the text editor or the list, whichever has the focus; copy, cut and paste go
// to the base class if neither has. True means handled, even where a field command was not allowed
// and did nothing.
bool CViewAlarm::OnCommand(int id) {
  switch (id) {
    case kAnalogField:
      if (FieldCommandEnabled(56)) editor_->InsertAnalogField();
      return true;
    case kDigitalField:
      if (FieldCommandEnabled(59)) editor_->InsertDigitalField();
      return true;
    case ID_EDIT_CLEAR:
      if (EditorFocused())
        editor_->OnEditClear();
      else if (ListFocused())
        Delete();
      return true;
    case ID_EDIT_COPY:
    case ID_EDIT_CUT:
      if (EditorFocused())
        id == ID_EDIT_COPY ? editor_->OnEditCopy() : editor_->OnEditCut();
      else if (ListFocused()) {
        // Copying comes before deleting, or a cut would have nothing left to take.
        CopySelected();
        if (id == ID_EDIT_CUT) {
          DeleteSelected(false);
          LoadSelection();
        }
      } else
        return CFormViewGeneral::OnCommand(id);
      return true;
    case ID_EDIT_PASTE:
      if (EditorFocused())
        editor_->PasteObjects();
      else if (ListFocused())
        PasteAlarms();
      else
        return CFormViewGeneral::OnCommand(id);
      return true;
    default:
      return CFormViewGeneral::OnCommand(id);
  }
}

// Mirrors OnCommand: the same focus test decides whose state counts. Clear is shown as disabled
// when neither the editor nor the list has the focus, while copy, cut and paste are then left to
// the base class.
bool CViewAlarm::OnUpdateCommand(int id, CommandState& s) {
  switch (id) {
    case kAnalogField:
      s.enabled = FieldCommandEnabled(56);
      return true;
    case kDigitalField:
      s.enabled = FieldCommandEnabled(59);
      return true;
    case ID_EDIT_CLEAR:
      s.enabled = EditorFocused() ? editor_->Alarm().HasSelection() : ListFocused() && list_->GetSelectedCount() > 0;
      return true;
    case ID_EDIT_COPY:
    case ID_EDIT_CUT:
      if (EditorFocused())
        s.enabled = editor_->CanCopy();
      else if (ListFocused())
        s.enabled = list_->GetSelectedCount() > 0;
      else
        return CFormViewGeneral::OnUpdateCommand(id, s);
      return true;
    case ID_EDIT_PASTE:
      if (EditorFocused())
        s.enabled = editor_->CanPaste();
      else if (ListFocused())
        s.enabled = ClipboardHasKind(kAlarmsKind);
      else
        return CFormViewGeneral::OnUpdateCommand(id, s);
      return true;
    default:
      return CFormViewGeneral::OnUpdateCommand(id, s);
  }
}

void CViewAlarm::RegisterLayout() {
  for (int id : {kUpdate, kInsert, kDelete, kAppend, kExit, kReset}) Layout()->AddControlById(id, 1, 0, 0, 0);
  for (int id : {kImport, kSynchronise}) Layout()->AddControlById(id, 0, 0, 1, 0);
  Layout()->AddControl(list_, 0, 1, 0, 1);
  // The casts give the list one element type; enumerators mixed with plain numbers would not
  // compile in this loop.
  for (int id : {int(kEditor), 298, int(kAckName), 997}) Layout()->AddControlById(id, 0, 1, 0, 0);
}
