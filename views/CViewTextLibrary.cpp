/*
 * Implements two list-and-form editors on one base: the first lists the tables of the project's
 * text library by number and name, the second the texts of one table by number and text. The base
 * copies the selected row's item into a working item, lets the fields edit that copy, and writes
 * it back through virtual methods that each view overrides. A TextLibraryShape supplies the
 * dialog, control ids and strings in which the two differ. Views keep in step through document
 * hints, and the table view's constructor takes its number from g_pendingTable, which has to be
 * set beforehand.
 */
#include "views/CViewTextLibrary.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMetaObject>

#include <cstdio>

#include "app/ChildFrame.h"
#include "app/Document.h"
#include "editors/BlockClipboard.h"
#include "model/contents/TextLibrary.h"
#include "model/core/CurrentContext.h"
#include "model/core/DProject.h"
#include "model/core/ErrorText.h"
#include "model/core/OemText.h"
#include "model/core/SmallUtilities.h"
#include "platform/StringTable.h"
#include "ui/FieldDesc.h"
#include "ui/FullRowListCtrl.h"
#include "ui/OemControls.h"
#include "ui/ResizeLayout.h"
#include "views/ListEditCycle.h"
#include "views/ListRowCommands.h"

namespace {

// Both views refill their list on hint 4; hint 15 is sent by the library view and handled by the
// table view only; on hint 30 both reapply the terminal font to the text edit.
constexpr int kRefillHint = 4;
constexpr int kLibraryChangedHint = 15;
constexpr int kTerminalFontHint = 30;

using B = CViewTextLibraryBase;

const ControlSpec kLibraryControls[] = {
    {B::kList, ControlKind::ListView, nullptr, 7, 7, 200, 110},
    {B::kAdd, ControlKind::PushButton, "&Add", 215, 7, 50, 14},
    {B::kUpdate, ControlKind::DefPushButton, "&Update", 215, 25, 50, 14},
    {CViewTextLibrary::kEdit, ControlKind::PushButton, "&Edit...", 215, 43, 50, 14},
    {B::kDelete, ControlKind::PushButton, "&Delete", 215, 61, 50, 14},
    {740, ControlKind::Static, "Library:", 7, 125, 30, 8},
    {528, ControlKind::Edit, nullptr, 40, 123, 30, 12, kStyleDigits},
    {741, ControlKind::Static, "Name:", 78, 125, 24, 8},
    {529, ControlKind::Edit, nullptr, 104, 123, 103, 12, kStyleOemFont},
    {B::kExit, ControlKind::PushButton, "E&xit", 215, 123, 50, 14},
};
const DialogTemplate kLibraryTemplate{CViewTextLibrary::kTemplateId, nullptr, 272, 144, kLibraryControls};

const ControlSpec kTableControls[] = {
    {B::kList, ControlKind::ListView, nullptr, 7, 7, 200, 110},
    {B::kAdd, ControlKind::PushButton, "&Add", 215, 7, 50, 14},
    {B::kUpdate, ControlKind::DefPushButton, "&Update", 215, 25, 50, 14},
    {B::kDelete, ControlKind::PushButton, "&Delete", 215, 43, 50, 14},
    {745, ControlKind::Static, "Text no:", 7, 125, 30, 8},
    {746, ControlKind::Edit, nullptr, 40, 123, 30, 12, kStyleDigits},
    {304, ControlKind::Static, "Text:", 78, 125, 24, 8},
    {296, ControlKind::Edit, nullptr, 104, 123, 103, 12, kStyleOemFont},
    {B::kExit, ControlKind::PushButton, "E&xit", 215, 123, 50, 14},
};
const DialogTemplate kTableTemplate{CViewTextLibraryTable::kTemplateId, nullptr, 272, 144, kTableControls};

// The last value selects how the typed number is parsed: the library's as signed, the table's as
// unsigned. Both end up in an unsigned property.
const TextLibraryShape kLibraryShape{&kLibraryTemplate, 528, 529, "Name", 10084, 97, true};
const TextLibraryShape kTableShape{&kTableTemplate, 746, 296, "Text", 10085, 98, false};

// Carries the table number into the table view, whose constructor receives only the document. It
// is copied there at once, so a later change does not affect views already open.
int g_pendingTable = 0;

}  // namespace

void SetPendingTextLibraryTable(int number) { g_pendingTable = number; }

// The number also travels as the view key, from which the factory sets the pending number again
// just before it constructs a view.
bool OpenTextLibraryTableView(int number) {
  SetPendingTextLibraryTable(number);
  return OpenViewOfKind(kViewTextLibraryTable, number);
}

void RegisterTextLibraryViews() {
  RegisterViewFactory(kViewTextLibrary, [](CJVWinDoc& doc, int) -> QWidget* { return new CViewTextLibrary(doc); });
  RegisterViewFactory(kViewTextLibraryTable, [](CJVWinDoc& doc, int key) -> QWidget* {
    SetPendingTextLibraryTable(key);
    return new CViewTextLibraryTable(doc);
  });
  // Answers which table a view shows, or -1 for a widget that is not a table view.
  RegisterViewKeyQuery(kViewTextLibraryTable, [](QWidget* view) {
    auto* table = dynamic_cast<CViewTextLibraryTable*>(view);
    return table ? table->GetTable() : -1;
  });
}

// ------------------------------------------------------------ the shape

CViewTextLibraryBase::CViewTextLibraryBase(CJVWinDoc& doc, const TextLibraryShape& shape)
    : CFormViewGeneral(shape.tmpl), doc_(doc), shape_(shape) {
  list_ = FullRowListCtrl::Replace(*this, kList);
  // The template's plain edit gives way to an OEM one under the same id; OnUpdate relies on this
  // type when the terminal font changes.
  ReplaceControl(*this, shape_.textEdit, new CQOVEditOem);
  ListEditRules rules;
  rules.deleteQuestion = shape_.deleteQuestion;
  // The handlers bound here and below reach virtual methods of the derived view, so the
  // constructor only connects them and leaves the first fill to Init.
  cycle_ = std::make_unique<ListEditCycle>(*this, doc_, *list_, rules, [this] { ShowSelection(); });
  if (auto* b = FindControlAs<QAbstractButton>(*this, kAdd)) connect(b, &QAbstractButton::clicked, this, [this] { OnAdd(); });
  if (auto* b = FindControlAs<QAbstractButton>(*this, kUpdate))
    connect(b, &QAbstractButton::clicked, this, [this] { OnUpdateItem(); });
  if (auto* b = FindControlAs<QAbstractButton>(*this, kDelete))
    connect(b, &QAbstractButton::clicked, this, [this] {
      DeleteSelected(true);
      AfterChange();
    });
  if (auto* e = FindControlAs<QLineEdit>(*this, shape_.numberEdit))
    connect(e, &QLineEdit::textChanged, this, [this] { UpdateButtons(); });
  auto* del = new QAction(list_);
  del->setShortcut(Qt::Key_Delete);
  // The shortcut works only while the list itself has the focus, so Delete in the number and text
  // edits still erases characters.
  del->setShortcutContext(Qt::WidgetShortcut);
  list_->addAction(del);
  connect(del, &QAction::triggered, this, [this] { DeleteSelected(true); });
}

CViewTextLibraryBase::~CViewTextLibraryBase() = default;

// Index 0 describes the number, index 1 the text, and false marks the end. The descriptor points
// into the current working item, which SetWorking destroys and replaces, so one obtained earlier
// must not be used after a new row is loaded.
bool CViewTextLibraryBase::GetField(int index, FieldDesc& field) {
  field.SetDialog(this);
  if (index == 0) {
    if (shape_.signedNumber)
      field.SetIntData(&signedNumber_);
    else
      field.SetUnsignedData(&number_);
    field.SetUnsignedProperty(&WorkingNumber());
    field.SetWindow(Control(shape_.numberEdit));
    // Five characters, so 99999 is the largest number that fits.
    field.SetTextLimit(5);
    return true;
  }
  if (index == 1) {
    field.SetTextData(&text_);
    field.SetStringProperty(&WorkingText());
    field.SetWindow(Control(shape_.textEdit));
    return true;
  }
  return false;
}

void CViewTextLibraryBase::Init() {
  CurrentProjectScope scope(doc_.GetProject());
  PrepareAllFields();
  list_->setColumnCount(2);
  list_->setHeaderLabels({"No:", shape_.textColumn});
  list_->setColumnWidth(0, 30);
  list_->setColumnWidth(1, 100);
  FillList();
  // An empty list selects nothing, and ShowSelection then shows a blank working item.
  cycle_->SelectQuietly(list_->topLevelItemCount() > 0 ? 0 : -1);
  ShowModified(false);
  ShowSelection();
  if (QWidget* number = Control(shape_.numberEdit)) number->setFocus(Qt::OtherFocusReason);
}

void CViewTextLibraryBase::RegisterLayout() {
  Layout()->AddControlById(shape_.textEdit, 0, 1, 0, 0);
  Layout()->AddControlById(kList, 0, 1, 0, 1);
  for (int id : {int(kAdd), int(kUpdate), int(CViewTextLibrary::kEdit), int(kDelete), int(kExit)})
    Layout()->AddControlById(id, 1, 0, 1, 0);
}

QTreeWidget* CViewTextLibraryBase::GetListCtrl() { return list_; }

// Checks in two steps: first the contents of the fields, then, after Store has moved them into the
// working item, the item as a whole. When the second step fails, the working item therefore
// already holds the rejected values. The failing property is recognised by its address, which
// decides the edit that gets the focus.
bool CViewTextLibraryBase::Validate() {
  FieldDesc failing;
  if (!ValidateAllFields(failing)) {
    if (QWidget* w = failing.GetWindow()) w->setFocus(Qt::OtherFocusReason);
    return false;
  }
  Store();
  Property* bad = nullptr;
  if (Working().Validate(&bad)) return true;
  if (bad == &WorkingNumber())
    FocusAndSelect(Control(shape_.numberEdit));
  else if (bad == &WorkingText())
    FocusAndSelect(Control(shape_.textEdit));
  return false;
}

void CViewTextLibraryBase::Store() { StoreAllFields(); }

// Adds one row per child in container order, so row n is child n. The other methods pass row
// numbers straight to the container as child indexes; sorting or filtering the rows would make
// them act on the wrong item.
void CViewTextLibraryBase::FillList() {
  list_->Programmatic([&] {
    list_->clear();
    if (DContainer* items = Items())
      items->ForEachChild([&](DBase& item) {
        // Constructing the item with the list as parent appends it and gives the list ownership.
        auto* row = new QTreeWidgetItem(list_);
        row->setText(0, QString::number(NumberOf(item)));
        row->setText(1, FromAnsi(TerminalOemToAnsi(TextOf(item))));
      });
  });
}

void CViewTextLibraryBase::ShowSelection() {
  // Loading the fields and restoring a selection can lead back here, and changed edit text calls
  // UpdateButtons; the flag makes both return at once until the load is done.
  if (showing_) return;
  showing_ = true;
  CurrentProjectScope scope(doc_.GetProject());
  const int n = list_->GetSelectedCount();
  DContainer* items = Items();
  // Without a selection the form is emptied and ConfirmDiscard is not asked.
  if (n == 0) {
    SetWorking(nullptr);
  } else if (!ConfirmDiscard()) {
    // The user kept the edits: if a single row was loaded, the selection returns to it and the
    // working item stays untouched. Without such a row the form is emptied.
    if (loadedCount_ == 1 && loadedRow_ >= 0) {
      cycle_->SelectQuietly(loadedRow_);
      UpdateButtons();
      showing_ = false;
      return;
    }
    SetWorking(nullptr);
  } else if (n == 1) {
    loadedRow_ = list_->GetFirstSelected();
    // Loads a copy, so typing in the form does not touch the project until Add or Update. Several
    // selected rows load a blank item instead.
    SetWorking(items ? items->FindChildByIndex(loadedRow_) : nullptr);
  } else {
    SetWorking(nullptr);
  }
  LoadAllFields();
  DoDataExchange(false);
  loadedCount_ = n;
  ShowModified(false);
  // Must come before UpdateButtons, which does nothing while the flag is set.
  showing_ = false;
  UpdateButtons();
}

// Reads the text as typed rather than the working item, so the buttons can follow each keystroke.
// Empty text yields false. In the signed case the value is converted to unsigned, so -1 would come
// out as 4294967295.
bool CViewTextLibraryBase::ParsedNumber(uint32_t& number) const {
  auto* edit = FindControlAs<QLineEdit>(*this, shape_.numberEdit);
  if (!edit) return false;
  const std::string text = edit->text().toStdString();
  if (shape_.signedNumber) {
    int value = 0;
    if (std::sscanf(text.c_str(), "%d", &value) != 1) return false;
    number = static_cast<uint32_t>(value);
    return true;
  }
  unsigned value = 0;
  if (std::sscanf(text.c_str(), "%u", &value) != 1) return false;
  number = value;
  return true;
}

// The typed number decides between adding and updating. With the row numbered 5 selected, typing 5
// enables Update, an unused 7 enables Add if there is room, and a 3 held by another row enables
// neither. An item therefore cannot be renumbered with Update; a new number means a new item.
void CViewTextLibraryBase::UpdateButtons() {
  if (showing_) return;
  const int n = list_->GetSelectedCount();
  uint32_t number = 0;
  const bool parses = ParsedNumber(number);
  const bool canAdd = parses && IndexOfNumber(number) < 0 && CanAddMore();
  DContainer* items = Items();
  const DBase* item = n == 1 && items ? items->FindChildByIndex(list_->GetFirstSelected()) : nullptr;
  const bool canUpdate = item && parses && NumberOf(*item) == number;
  // Ids without a control are skipped; the table dialog, for instance, has no Edit button.
  auto set = [this](int id, bool on) {
    if (QWidget* w = Control(id)) w->setEnabled(on);
  };
  set(kAdd, canAdd);
  set(kUpdate, canUpdate);
  set(shape_.numberEdit, n < 2);
  set(shape_.textEdit, n < 2);
  set(CViewTextLibrary::kEdit, n == 1);
  // The two cannot both hold, since Update needs a number in use and Add a free one. If neither
  // holds, the default button stays as it was.
  if (canAdd)
    cycle_->MakeDefault(kAdd);
  else if (canUpdate)
    cycle_->MakeDefault(kUpdate);
}

// Tells the views to refill only when the change left some block inconsistent. The null sender
// matters: OnUpdate ignores hints whose sender is the view itself, and this view has to refill
// too.
void CViewTextLibraryBase::RefillOnBlockChanges() {
  if (DProject* project = doc_.GetProject(); project && project->AnyBlockInconsistent())
    doc_.UpdateAllViews(nullptr, kRefillHint, nullptr);
}

void CViewTextLibraryBase::OnAdd() {
  CurrentProjectScope scope(doc_.GetProject());
  cycle_->MakeDefault(kAdd);
  if (!ApplyChanges()) return;
  // Tested again on the working item, because the button state was worked out from the typed text
  // before the changes were applied.
  if (IndexOfNumber(WorkingNumber().Get()) >= 0 || !CanAddMore()) return;
  // The project grows by what Add stores: a new table comes without the
  // messages of the table it was edited from.
  std::unique_ptr<DBase> added = ItemToAdd();
  // The size is computed before the question about project growth, which is given this object.
  added->RecomputeSize();
  if (DProject* project = doc_.GetProject(); project && !ConfirmAddObjectSize(*project, *added)) return;
  const int index = AddWorking();
  if (index < 0) return;
  // The list is rebuilt from the container first, so the index returned by AddWorking is also the
  // new item's row.
  FillList();
  cycle_->SelectQuietly(index);
  ShowModified(false);
  ShowSelection();
  FocusAndSelect(Control(shape_.numberEdit));
  cycle_->Stored();
  RefillOnBlockChanges();
  cycle_->MakeDefault(kAdd);
}

void CViewTextLibraryBase::OnUpdateItem() {
  CurrentProjectScope scope(doc_.GetProject());
  // Negative unless exactly one row is selected, so an update always has one target.
  const int row = cycle_->SingleSelection();
  if (row < 0 || !cycle_->ApplyForUpdate()) return;
  // A refused store returns before the list, the selection or the modified mark is touched.
  if (!SetWorkingAt(row)) return;
  FillList();
  // The row after the changed one; after the last none.
  cycle_->SelectQuietly(row + 1 < list_->topLevelItemCount() ? row + 1 : -1);
  ShowModified(false);
  ShowSelection();
  cycle_->Stored();
  FocusAndSelect(Control(shape_.numberEdit));
  // The other views hear of the change only now, when the item is stored and this view's own list
  // is rebuilt.
  AfterChange();
  RefillOnBlockChanges();
  cycle_->MakeDefault(kUpdate);
}

void CViewTextLibraryBase::DeleteSelected(bool ask) {
  CurrentProjectScope scope(doc_.GetProject());
  DContainer* items = Items();
  if (!items) return;
  // A negative result means nothing was deleted, and the view is left as it is.
  const int first = DeleteSelectedChildren(*cycle_, *items, ask);
  if (first < 0) return;
  FillList();
  ShowModified(false);
  const int count = list_->topLevelItemCount();
  // Selects the row that moved up into the gap, or the last one if the gap was at the end. Of five
  // rows, deleting 1 and 2 selects row 1; deleting 3 and 4 leaves three and selects row 2;
  // deleting all gives -1, no selection.
  cycle_->SelectQuietly(first < count ? first : count - 1);
  ShowSelection();
  FocusAndSelect(Control(shape_.numberEdit));
  cycle_->Stored();
  RefillOnBlockChanges();
  cycle_->MakeDefault(kUpdate);
}

void CViewTextLibraryBase::Copy() {
  DContainer* items = Items();
  if (!items) return;
  // The items go into a separate container of the same type as the list's own, a library for
  // tables or a table for texts, which Paste reads back under the same clipboard kind.
  std::unique_ptr<DContainer> copy = MakeClipboardContainer();
  for (int row = 0; row < list_->topLevelItemCount(); ++row)
    if (list_->IsRowSelected(row))
      if (DBase* item = items->FindChildByIndex(row)) AddToClipboardContainer(*copy, *item);
  CopyContainerToClipboard(*copy, true);
  doc_.SetModifiedFlag(true);
}

void CViewTextLibraryBase::Cut() {
  Copy();
  // No question here, unlike the Delete button and key, since the items are on the clipboard.
  DeleteSelected(false);
}

void CViewTextLibraryBase::Paste() {
  CurrentProjectScope scope(doc_.GetProject());
  if (!ClipboardHasKind(shape_.clipboardKind)) return;
  // The wait cursor stays on until the restore at the end, so an early return added in between
  // would leave it showing.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  std::unique_ptr<DBase> read = PasteContainerFromClipboard(shape_.clipboardKind);
  auto* pasted = dynamic_cast<DContainer*>(read.get());
  if (pasted && doc_.GetProject() && ConfirmAddObjectSize(*doc_.GetProject(), *pasted)) {
    // Noted before the deletion, which moves the selection.
    const int first = list_->GetFirstSelected();
    // Pasting replaces a multiple selection; a single selected row is kept, and changes only if a
    // pasted item has its number.
    if (list_->GetSelectedCount() > 1) DeleteSelected(false);
    pasted->ForEachChild([&](DBase& item) { PasteItem(item); });
    FillList();
    cycle_->SelectQuietly(first);
    ShowSelection();
    RefillOnBlockChanges();
  }
  doc_.SetModifiedFlag(true);
  QApplication::restoreOverrideCursor();
}

// Built afresh for each call, so running a command and asking for its state use the same kind and
// handlers for both views.
ListRowCommands CViewTextLibraryBase::RowCommands() {
  ListRowCommands commands;
  commands.clipboardKind = shape_.clipboardKind;
  commands.clear = [this] {
    DeleteSelected(true);
  };
  commands.copy = [this] { Copy(); };
  commands.cut = [this] { Cut(); };
  commands.paste = [this] { Paste(); };
  return commands;
}

// Commands the list does not take go on to the form view.
bool CViewTextLibraryBase::OnCommand(int id) { return RowCommands().Run(*list_, id) || CFormViewGeneral::OnCommand(id); }

bool CViewTextLibraryBase::OnUpdateCommand(int id, CommandState& state) {
  return RowCommands().State(*list_, id, state) || CFormViewGeneral::OnUpdateCommand(id, state);
}

// ------------------------------------------------------------ library view

CViewTextLibrary::CViewTextLibrary(CJVWinDoc& doc)
    : CViewTextLibraryBase(doc, kLibraryShape), working_(std::make_unique<DTextLibraryTable>()) {
  // Only library rows open further, so the Edit button and the double click are connected here and
  // not in the base.
  if (auto* b = FindControlAs<QAbstractButton>(*this, kEdit)) connect(b, &QAbstractButton::clicked, this, [this] { OnEdit(); });
  connect(list_, &QTreeWidget::itemDoubleClicked, this, [this] { OnEdit(); });
}

CViewTextLibrary::~CViewTextLibrary() = default;

// Looked up on each use instead of being stored, so no pointer can outlive the library. Null
// without a project or when the member is of another type.
DTextLibrary* CViewTextLibrary::Library() const {
  DProject* project = doc_.GetProject();
  return project ? dynamic_cast<DTextLibrary*>(project->GetMember(DProject::kTextLibrary)) : nullptr;
}

std::string CViewTextLibrary::GetPrintTitle() const { return LoadOemString(10082); }

void CViewTextLibrary::Init() {
  // Nothing at all without a message library.
  if (!Library()) return;
  CViewTextLibraryBase::Init();
}

void CViewTextLibrary::OnEdit() {
  if (list_->GetSelectedCount() != 1) return;
  // The number comes from the working item, which was loaded from the single selected row.
  OpenTextLibraryTableView(static_cast<int>(working_->GetNumber()));
}

void CViewTextLibrary::OnUpdate(QWidget* sender, int hint, const void*) {
  if (sender == this) return;
  CurrentProjectScope scope(doc_.GetProject());
  if (hint == kRefillHint) {
    FillList();
    ShowSelection();
  } else if (hint == kTerminalFontHint) {
    if (auto* edit = dynamic_cast<CQOVEditOem*>(Control(shape_.textEdit))) edit->ApplyTerminalFont();
  }
}

DContainer* CViewTextLibrary::Items() const { return Library(); }
int CViewTextLibrary::IndexOfNumber(uint32_t number) const {
  DTextLibrary* library = Library();
  return library ? library->IndexOfNumberedChild(number) : -1;
}
DBase& CViewTextLibrary::Working() { return *working_; }
UIntProperty& CViewTextLibrary::WorkingNumber() { return working_->m_No; }
StringProperty& CViewTextLibrary::WorkingText() { return working_->m_Descr; }
// Starts from a fresh table, so null or an item of another type leaves a blank form rather than
// the previous contents.
void CViewTextLibrary::SetWorking(const DBase* item) {
  working_ = std::make_unique<DTextLibraryTable>();
  if (auto* table = dynamic_cast<const DTextLibraryTable*>(item)) working_->CopyFrom(*table);
}
uint32_t CViewTextLibrary::NumberOf(const DBase& item) const {
  auto* table = dynamic_cast<const DTextLibraryTable*>(&item);
  return table ? table->GetNumber() : 0;
}
std::string CViewTextLibrary::TextOf(const DBase& item) const {
  auto* table = dynamic_cast<const DTextLibraryTable*>(&item);
  return table ? table->m_Descr.Get() : std::string();
}

std::unique_ptr<DBase> CViewTextLibrary::ItemToAdd() const {
  // A new table is always empty, whatever the table it was edited from held.
  auto table = std::make_unique<DTextLibraryTable>();
  table->m_No.Set(working_->GetNumber());
  table->m_Descr.Set(working_->m_Descr.Get());
  return table;
}

int CViewTextLibrary::AddWorking() {
  DTextLibrary* library = Library();
  if (!library) return -1;
  // The cast below depends on ItemToAdd returning a DTextLibraryTable here; OnAdd measured an item
  // built the same way.
  std::unique_ptr<DBase> item = ItemToAdd();
  DTextLibraryTable* added = library->GetOrAddTable(static_cast<DTextLibraryTable&>(*item));
  return added ? library->IndexOf(added) : -1;
}

bool CViewTextLibrary::SetWorkingAt(int index) {
  DTextLibrary* library = Library();
  DTextLibraryTable* stored = library ? library->GetChildAt(index) : nullptr;
  if (!stored) return false;
  // Number and name only: the messages stay as the table holds them now,
  // with what its table view changed since this row was loaded.
  stored->m_No.Set(working_->GetNumber());
  stored->m_Descr.Set(working_->m_Descr.Get());
  stored->SetModified(true);
  return true;
}

// A table whose number is already taken is replaced whole, messages included, in contrast to
// SetWorkingAt; a new number is added.
void CViewTextLibrary::PasteItem(const DBase& item) {
  DTextLibrary* library = Library();
  auto* table = dynamic_cast<const DTextLibraryTable*>(&item);
  if (!library || !table) return;
  const int index = library->IndexOfNumberedChild(table->GetNumber());
  if (index < 0)
    library->GetOrAddTable(*table);
  else
    library->SetTableAt(index, *table);
}

std::unique_ptr<DContainer> CViewTextLibrary::MakeClipboardContainer() const { return std::make_unique<DTextLibrary>(); }
// The cast requires a container made by this view's MakeClipboardContainer.
void CViewTextLibrary::AddToClipboardContainer(DContainer& container, const DBase& item) const {
  if (auto* table = dynamic_cast<const DTextLibraryTable*>(&item)) static_cast<DTextLibrary&>(container).GetOrAddTable(*table);
}

// Open table views look their table up again on this hint and refresh their title, which contains
// the name edited here. Passing this view as sender keeps it from handling its own hint.
void CViewTextLibrary::AfterChange() { doc_.UpdateAllViews(this, kLibraryChangedHint, nullptr); }

// ------------------------------------------------------------ table view

CViewTextLibraryTable::CViewTextLibraryTable(CJVWinDoc& doc)
    : CViewTextLibraryBase(doc, kTableShape), tableNumber_(g_pendingTable),
      working_(std::make_unique<DTextLibraryText>()) {
  // Runs after tableNumber_ has been initialised, since Lookup searches by it. The pointer is not
  // owned and may be null.
  table_ = Lookup();
}

CViewTextLibraryTable::~CViewTextLibraryTable() = default;

// Searches by number, so the view finds its table again even if the object was replaced by another
// with the same number. Null if the project, the library or the number is missing.
DTextLibraryTable* CViewTextLibraryTable::Lookup() const {
  DProject* project = doc_.GetProject();
  auto* library = project ? dynamic_cast<DTextLibrary*>(project->GetMember(DProject::kTextLibrary)) : nullptr;
  const int index = library ? library->IndexOfNumberedChild(static_cast<uint32_t>(tableNumber_)) : -1;
  return index >= 0 ? library->GetChildAt(index) : nullptr;
}

std::string CViewTextLibraryTable::GetPrintTitle() const {
  char title[300];
  // The string from the table serves as the format and has to take an integer and then a string,
  // in that order. Titles longer than 299 characters are cut.
  std::snprintf(title, sizeof title, LoadString(10083).c_str(), tableNumber_,
                table_ ? table_->m_Descr.Get().c_str() : "");
  return title;
}

void CViewTextLibraryTable::OnUpdate(QWidget* sender, int hint, const void*) {
  if (sender == this) return;
  CurrentProjectScope scope(doc_.GetProject());
  if (hint == kRefillHint || hint == kLibraryChangedHint) {
    // The stored pointer may refer to a deleted table by now, so it is renewed before anything
    // reads it.
    table_ = Lookup();
    if (table_) {
      FillList();
      ShowSelection();
      if (auto* frame = dynamic_cast<CJVMdiChildWnd*>(Frame())) frame->OnUpdateFrameTitle();
    } else {
      // The table is gone: so is its view.
      ShowModified(false);
      // Queued, so the frame closes after this update has returned and not while the view is still
      // running its own method.
      if (QWidget* frame = Frame()) QMetaObject::invokeMethod(frame, "close", Qt::QueuedConnection);
    }
  } else if (hint == kTerminalFontHint) {
    if (auto* edit = dynamic_cast<CQOVEditOem*>(Control(shape_.textEdit))) edit->ApplyTerminalFont();
  }
}

// Null once the table is gone; the base then shows an empty list and skips its item operations.
DContainer* CViewTextLibraryTable::Items() const { return table_; }
int CViewTextLibraryTable::IndexOfNumber(uint32_t number) const {
  return table_ ? table_->IndexOfNumberedChild(number) : -1;
}
DBase& CViewTextLibraryTable::Working() { return *working_; }
UIntProperty& CViewTextLibraryTable::WorkingNumber() { return working_->m_No; }
StringProperty& CViewTextLibraryTable::WorkingText() { return working_->m_Text; }
void CViewTextLibraryTable::SetWorking(const DBase* item) {
  working_ = std::make_unique<DTextLibraryText>();
  if (auto* text = dynamic_cast<const DTextLibraryText*>(item)) working_->CopyFrom(*text);
}
uint32_t CViewTextLibraryTable::NumberOf(const DBase& item) const {
  auto* text = dynamic_cast<const DTextLibraryText*>(&item);
  return text ? text->GetNumber() : 0;
}
std::string CViewTextLibraryTable::TextOf(const DBase& item) const {
  auto* text = dynamic_cast<const DTextLibraryText*>(&item);
  return text ? text->m_Text.Get() : std::string();
}
// Copies the whole working text, whereas the library view passes on only number and name.
std::unique_ptr<DBase> CViewTextLibraryTable::ItemToAdd() const { return std::make_unique<DTextLibraryText>(*working_); }

int CViewTextLibraryTable::AddWorking() {
  DTextLibraryText* added = table_ ? table_->GetOrAddText(*working_) : nullptr;
  return added ? table_->IndexOf(added) : -1;
}
// Replaces the stored text completely; without a table it reports failure, and OnUpdateItem stops
// there.
bool CViewTextLibraryTable::SetWorkingAt(int index) { return table_ && table_->SetTextAt(index, *working_); }
// The limit comes from the table itself. A full table, or none, turns Add off.
bool CViewTextLibraryTable::CanAddMore() const {
  return table_ && table_->GetChildCount() < table_->GetMaxTextCount();
}
void CViewTextLibraryTable::PasteItem(const DBase& item) {
  auto* text = dynamic_cast<const DTextLibraryText*>(&item);
  if (!table_ || !text) return;
  const int index = table_->IndexOfNumberedChild(text->GetNumber());
  // Replacing needs no room, so the limit applies only to new numbers. In a full table a pasted
  // text 4 still overwrites an existing 4, while an unused 9 is skipped without a message.
  if (index >= 0)
    table_->SetTextAt(index, *text);
  else if (CanAddMore())
    table_->GetOrAddText(*text);
}
std::unique_ptr<DContainer> CViewTextLibraryTable::MakeClipboardContainer() const {
  return std::make_unique<DTextLibraryTable>();
}
void CViewTextLibraryTable::AddToClipboardContainer(DContainer& container, const DBase& item) const {
  if (auto* text = dynamic_cast<const DTextLibraryText*>(&item)) static_cast<DTextLibraryTable&>(container).GetOrAddText(*text);
}
