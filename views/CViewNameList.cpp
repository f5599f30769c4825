/*
 * Lists names for I/O addresses with comments, edits them, and keeps the project's signals in step
 * with them. Refresh fills the rows either from the project's naming container or, in outside
 * mode, from the current tag link; rows of the first kind point at their container entry, and the
 * editing methods depend on that. ShowSelection brings an entry into the form, ReadForm reads and
 * checks it, and add and update place the result through FindInsertIndex and InsertRow. Deleting,
 * rebinding and adding undefined addresses also walk the project's signals. The flags refreshing_
 * and showing_ hold back UpdateButtons while code fills the controls.
 */
#include "views/CViewNameList.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>

#include <algorithm>
#include <set>

#include "app/Application.h"
#include "app/ChildFrame.h"
#include "app/Document.h"
#include "drivers/host/DPLCDriver.h"
#include "model/contents/IONaming.h"
#include "model/core/CurrentContext.h"
#include "model/core/DProject.h"
#include "model/core/ErrorText.h"
#include "model/core/IONameSource.h"
#include "model/core/IOProperty.h"
#include "model/core/IOReferenceList.h"
#include "model/core/ProjectTagLink.h"
#include "model/core/OemText.h"
#include "platform/CRuntime.h"
#include "platform/StringTable.h"
#include "platform/UserPrompt.h"
#include "ui/DialogRegistry.h"
#include "ui/FileDialogs.h"
#include "ui/FullRowListCtrl.h"
#include "ui/IOSignalFieldGroup.h"
#include "ui/ResizeLayout.h"
#include "views/CDiaSeparator.h"
#include "views/ListEditCycle.h"
#include "views/NameListFile.h"

namespace {

using V = CViewNameList;

constexpr int kEditCopy = 57634;
constexpr int kCaption = 34020;

const ControlSpec kControls[] = {
    {V::kList, ControlKind::ListView, nullptr, 7, 7, 260, 110},
    {V::kUpdate, ControlKind::DefPushButton, "&Update", 275, 7, 56, 14},
    {V::kAdd, ControlKind::PushButton, "&Add", 275, 25, 56, 14},
    {V::kDelete, ControlKind::PushButton, "&Delete", 275, 43, 56, 14},
    {V::kExport, ControlKind::PushButton, "&Export...", 275, 61, 56, 14},
    {V::kImport, ControlKind::PushButton, "&Import...", 275, 79, 56, 14},
    {V::kRebind, ControlKind::PushButton, "&Rebind...", 275, 97, 56, 14},
    {V::kUndefined, ControlKind::PushButton, "U&ndefined...", 275, 115, 56, 14},
    {313, ControlKind::Static, "Name:", 7, 124, 40, 8},
    {V::kName, ControlKind::Edit, nullptr, 50, 122, 100, 12},
    {337, ControlKind::Static, "I/O:", 7, 140, 40, 8},
    {V::kAddress, ControlKind::Edit, nullptr, 50, 138, 100, 12},
    {495, ControlKind::Static, "Comment:", 7, 156, 40, 8},
    {V::kComment, ControlKind::Edit, nullptr, 50, 154, 217, 12},
    {V::kDatatypeLabel, ControlKind::Static, "Data type:", 156, 124, 44, 8},
    {V::kDatatype, ControlKind::ComboDropList, nullptr, 204, 122, 63, 80},
    {V::kTagLabel, ControlKind::Static, "Tagrelay name:", 156, 140, 48, 8},
    {V::kTagName, ControlKind::Edit, nullptr, 206, 138, 61, 12},
    {V::kTagEditor, ControlKind::PushButton, "&Tagrelay Tag Editor...", 156, 172, 111, 14},
    {V::kExit, ControlKind::PushButton, "E&xit", 275, 172, 56, 14},
};
const DialogTemplate kTemplate{V::kTemplateId, nullptr, 338, 194, kControls};

// The folder of the name file last chosen (import or export); until then the
// dialog's own start, the documents folder.
std::string& NameFileFolder() {
  static std::string folder;
  return folder;
}

// Returns an empty string when the dialog is cancelled, and only an accepted choice updates the
// remembered folder. The OID filter is offered for reading alone: with save set, the text filter
// is used even if oid is true.
std::string ChooseFile(QWidget* parent, bool save, bool oid) {
  CJVFileDialog dlg(!save, parent);
  if (!NameFileFolder().empty()) dlg.SetInitialFolder(NameFileFolder());
  if (oid && !save) {
    dlg.AddFilter("OID File (*.oid)", "*.oid", true);
    dlg.AddFilter("Text File (*.txt)", "*.txt", false);
    dlg.AddExtension(".oid");
  } else {
    dlg.AddFilter("Text File (*.txt)", "*.txt", true);
    dlg.AddExtension(".txt");
  }
  dlg.AddFilter("All Files (*.*)", "*.*", false);
  if (dlg.exec() != QDialog::Accepted) return std::string();
  NameFileFolder() = CJVFileDialog::FolderOf(dlg.GetPathName());
  return dlg.GetPathName();
}
// Kept in a variable so that SetFileChooser can put another function in place of the dialog;
// passing an empty function there brings ChooseFile back.
V::FileChooser g_chooser = &ChooseFile;

// Each I/O property of the project is offered to the walker, which acts on
// the property itself (the list's own records keep copies).
class SignalWalker : public IOReferenceList {
 public:
  explicit SignalWalker(const std::function<void(IOProperty&)>& f) : f_(f) {}
  bool AddReference(DBase&, IOProperty& property) override {
    if (!property.IsEmpty()) f_(property);
    return true;
  }

 private:
  // Held by reference, so the function passed in must outlive the walker. ForEachProjectSignal
  // meets this, because its walker is local to the call.
  const std::function<void(IOProperty&)>& f_;
};

// An address that does not split counts as its own base, so OnUndefined can still make an entry
// for such a signal.
std::string BaseAddress(const IOProperty& property) {
  std::string base, name;
  uint32_t index = 0;
  int32_t datatype = 0;
  if (!property.SplitAddress(base, index, datatype, name)) return property.GetAddress();
  return base;
}

// The view numbers its sort keys 1 name, 2 address, 3 comment; the
// container numbers them 1 address, 2 name, 3 comment.
int ContainerSortKey(int viewKey) { return viewKey == 2 ? 1 : viewKey == 3 ? 3 : 2; }

// Takes off trailing spaces only; leading spaces and tabs stay part of the text.
std::string Trimmed(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

}  // namespace

void CViewNameList::SetFileChooser(FileChooser chooser) { g_chooser = chooser ? std::move(chooser) : FileChooser(&ChooseFile); }

void RegisterNameListView() {
  RegisterViewFactory(kViewNameList, [](CJVWinDoc& doc, int) -> QWidget* { return new CViewNameList(doc); });
}

CViewNameList::CViewNameList(CJVWinDoc& doc)
    : CFormViewGeneral(&kTemplate), doc_(doc), signal_(std::make_unique<IOSignalFieldGroup>()),
      signalObject_(std::make_unique<IOProperty>()) {
  list_ = FullRowListCtrl::Replace(*this, kList);
  ListEditRules rules;
  cycle_ = std::make_unique<ListEditCycle>(*this, doc_, *list_, rules, [this] { ShowSelection(); });
  const std::pair<int, void (CViewNameList::*)()> buttons[] = {
      {kAdd, &V::OnAdd},       {kUpdate, &V::OnUpdateEntry}, {kDelete, &V::OnDelete},      {kExport, &V::OnExport},
      {kImport, &V::OnImport}, {kRebind, &V::Rebind},        {kUndefined, &V::OnUndefined}};
  for (auto [id, handler] : buttons)
    if (auto* b = FindControlAs<QAbstractButton>(*this, id))
      connect(b, &QAbstractButton::clicked, this, [this, handler = handler] { (this->*handler)(); });
  // Update and Add need both fields filled, so a change in either one has the buttons worked out
  // again. Text set by code fires this too, which is why Refresh and ShowSelection raise their
  // flags first.
  for (int id : {int(kName), int(kAddress)})
    if (auto* e = FindControlAs<QLineEdit>(*this, id)) connect(e, &QLineEdit::textChanged, this, [this] { UpdateButtons(); });
  list_->header()->setSectionsClickable(true);
  connect(list_->header(), &QHeaderView::sectionClicked, this, [this](int column) { OnHeaderClicked(column); });
  auto* del = new QAction(list_);
  del->setShortcut(Qt::Key_Delete);
  // Limits the key to the list's own focus; with a wider context Delete would also fire while a
  // field is being edited. The key takes no notice of the Delete button's state, so OnDelete
  // checks the mode itself.
  del->setShortcutContext(Qt::WidgetShortcut);
  list_->addAction(del);
  connect(del, &QAction::triggered, this, [this] { OnDelete(); });
  if (auto* b = FindControlAs<QAbstractButton>(*this, kTagEditor))
    connect(b, &QAbstractButton::clicked, this, [this] {
      // The link is looked up at the click and not kept, since it belongs to the document's
      // project and may be null.
      if (ProjectTagLink* link = TagLink())
        link->ShowTagEditor(ToAnsi(FindControlAs<QLineEdit>(*this, kTagName)->text()));
    });
}

ProjectTagLink* CViewNameList::TagLink() const { return doc_.GetProject() ? doc_.GetProject()->GetTagLink() : nullptr; }

CViewNameList::~CViewNameList() = default;

// Null without a project, or when the member is not a naming container; callers test for it.
DIONamingContainer* CViewNameList::Names() const {
  DProject* project = doc_.GetProject();
  return project ? dynamic_cast<DIONamingContainer*>(project->GetMember(DProject::kIONaming)) : nullptr;
}

std::string CViewNameList::GetPrintTitle() const { return LoadOemString(34018); }
QTreeWidget* CViewNameList::GetListCtrl() { return list_; }

void CViewNameList::Init() {
  Refresh();
  UpdateButtons();
}

void CViewNameList::RegisterLayout() {
  Layout()->AddControlById(kList, 0, 1, 0, 1);
  for (int id : {int(kAddress), int(kName), int(kComment)}) Layout()->AddControlById(id, 0, 1, 1, 0);
  for (int id : {kUpdate, kAdd, kDelete, kExport, kImport, kRebind, kUndefined, kExit})
    Layout()->AddControlById(id, 1, 0, 0, 0);
  for (int id : {313, 337, 495}) Layout()->AddControlById(id, 0, 0, 1, 0);
}

void CViewNameList::Store() { ShowModified(false); }

// True when the names come from the driver's own naming or from the name file of the tag link. The
// rows then have no DIONaming behind them, and UpdateButtons leaves only Export of the list
// actions enabled. It opens its own scope, so handlers that have none, such as the one for changed
// text, can call it.
bool CViewNameList::IsOutsideMode() const {
  CurrentProjectScope scope(doc_.GetProject());
  DPLCDriver* driver = GetCurrentDriver();
  if (driver && driver->ION_IsIONamingEnabled()) return true;
  ProjectTagLink* link = TagLink();
  return link && link->HasNameFile();
}

// Relies on the caller's CurrentProjectScope to find the driver. Without a driver no address
// counts as valid.
bool CViewNameList::ValidAddress(const std::string& address) const {
  DPLCDriver* driver = GetCurrentDriver();
  return driver && driver->ValidateIO(address) != 0;
}

void CViewNameList::Message(int stringId) const {
  ShowMessage(LoadString(stringId), LoadString(kCaption), PromptIcon::Warning);
}

namespace {
// The data type and tag-sharing name columns come with the server (group
// not null).
QTreeWidgetItem* NewRow(const DIONaming& entry, const IOSignalFieldGroup* connected) {
  auto* row = new QTreeWidgetItem;
  row->setText(0, FromAnsi(TerminalOemToAnsi(entry.GetName())));
  row->setText(1, FromAnsi(entry.GetAddress()));
  row->setText(2, FromAnsi(TerminalOemToAnsi(entry.GetComment())));
  if (connected) {
    row->setText(3, FromAnsi(connected->DatatypeName(static_cast<int32_t>(entry.GetDatatype()))));
    row->setText(4, FromAnsi(TerminalOemToAnsi(entry.GetTagrelayName())));
  }
  // The row keeps a bare pointer and does not own the entry. Code that deletes an entry must also
  // remove its row or rebuild the list, or EntryOfRow would hand out a dangling pointer.
  row->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void*>(const_cast<DIONaming*>(&entry))));
  return row;
}
}  // namespace

// The entry must already be in the container, because the row's place is derived from its position
// there. Entries without a row are passed over: with A, B, C in the container, B just added and C
// unlisted, nothing listed follows B and its row goes to the end.
int CViewNameList::InsertRow(DIONaming& entry) {
  // The row goes before the row of the first listed entry after it.
  DIONamingContainer* names = Names();
  int row = list_->topLevelItemCount();
  for (int i = names ? names->IndexOf(&entry) + 1 : 0; names && i < names->GetChildCount(); ++i)
    if (int r = RowOfEntry(names->GetChildAt(i)); r >= 0) {
      row = r;
      break;
    }
  QTreeWidgetItem* item = NewRow(entry, connected_ ? signal_.get() : nullptr);
  list_->Programmatic([&] { list_->insertTopLevelItem(row, item); });
  return row;
}

// Null for a row out of range and also for the rows of outside mode, which carry no pointer.
// Callers use the null to skip such rows.
DIONaming* CViewNameList::EntryOfRow(int row) const {
  QTreeWidgetItem* item = list_->topLevelItem(row);
  return item ? static_cast<DIONaming*>(item->data(0, Qt::UserRole).value<void*>()) : nullptr;
}

int CViewNameList::RowOfEntry(const DIONaming* entry) const {
  for (int i = 0; entry && i < list_->topLevelItemCount(); ++i)
    if (EntryOfRow(i) == entry) return i;
  return -1;
}

void CViewNameList::ClearForm() {
  for (int id : {int(kName), int(kAddress), int(kComment), int(kTagName)})
    if (auto* e = FindControlAs<QLineEdit>(*this, id)) e->clear();
  signalObject_->FromString("");
}

// Rebuilds columns, form binding and rows from scratch and selects the first row, so the earlier
// selection and any typed text are lost. Since it renews the entry pointers of all rows, it is the
// method to call after a bulk change of the container.
void CViewNameList::Refresh() {
  CurrentProjectScope scope(doc_.GetProject());
  // With a tag server: five columns, the data type box and the tag-sharing
  // fields; without: three.
  ProjectTagLink* link = TagLink();
  connected_ = link && link->HasTagServer();
  // Holds back UpdateButtons while fields and list are emptied. It must be false again before
  // ShowSelection, or the UpdateButtons call at the end of that method would do nothing.
  refreshing_ = true;
  // The I/O column gets one unit and the others two, which makes 5 units for three columns and 9
  // for five. A list 380 wide without a tag server gives (380 - 20) / 5 = 72, so the columns are
  // 144, 72 and 144.
  const int unit = (list_->width() - 20) / (connected_ ? 9 : 5);
  list_->setColumnCount(connected_ ? 5 : 3);
  list_->setHeaderLabels(connected_ ? QStringList{"Name", "I/O", "Comment", "Data type", "Tagrelay Name"}
                                    : QStringList{"Name", "I/O", "Comment"});
  for (int c = 0; c < list_->columnCount(); ++c) list_->setColumnWidth(c, c == 1 ? unit : 2 * unit);
  // Attached anew on each refresh, because the data type box takes part only while there is a tag
  // server.
  signal_->Attach(nullptr, FindControlAs<QLineEdit>(*this, kAddress), nullptr, nullptr,
                  connected_ ? FindControlAs<QComboBox>(*this, kDatatype) : nullptr, nullptr, signalObject_.get());
  ClearForm();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  list_->setUpdatesEnabled(false);
  list_->Programmatic([&] { list_->clear(); });
  QList<QTreeWidgetItem*> rows;
  if (!IsOutsideMode()) {
    if (DIONamingContainer* names = Names()) {
      // This sorts the project's own container and not just the display, so rows and container
      // agree in order, which InsertRow builds on.
      names->SortBy(ContainerSortKey(sortKey_));
      DPLCDriver* driver = GetCurrentDriver();
      names->ForEachChild([&](DBase& child) {
        auto* entry = static_cast<DIONaming*>(&child);
        // Entries the driver refuses stay in the project, unlisted.
        if (!driver || driver->ValidateIO(entry->GetAddress()) == 0) return;
        rows.push_back(NewRow(*entry, connected_ ? signal_.get() : nullptr));
      });
    }
  } else if (IONameSource* source = GetCurrentTagLink()) {
    std::string address, name;
    // Name and address are cut to 255 bytes, the address for the comment lookup as well. No entry
    // pointer is set on these rows, so the methods that edit entries find nothing to act on.
    for (bool found = source->NameFindFirst(address, name); found; found = source->NameFindNext(address, name)) {
      std::string comment;
      source->IOToComment(address.substr(0, 255), comment);
      auto* row = new QTreeWidgetItem;
      row->setText(0, FromAnsi(TerminalOemToAnsi(name.substr(0, 255))));
      row->setText(1, FromAnsi(TerminalOemToAnsi(address.substr(0, 255))));
      row->setText(2, FromAnsi(TerminalOemToAnsi(comment)));
      rows.push_back(row);
    }
  }
  list_->Programmatic([&] { list_->addTopLevelItems(rows); });
  list_->setUpdatesEnabled(true);
  refreshing_ = false;
  QApplication::restoreOverrideCursor();
  cycle_->SelectQuietly(list_->topLevelItemCount() > 0 ? 0 : -1);
  ShowSelection();
  ShowModified(false);
  UpdateButtons();
}

// In project mode the buttons are first turned on and then only taken away, so the order of the
// two steps matters. With two rows selected, ShowSelection has emptied the fields: Update and Add
// go off while Delete stays on. Typing a name and an address then brings back Add, but not Update,
// which needs exactly one row.
void CViewNameList::UpdateButtons() {
  if (refreshing_ || showing_) return;
  for (int id : {int(kDatatypeLabel), int(kDatatype), int(kTagLabel), int(kTagName), int(kTagEditor)})
    if (QWidget* w = Control(id)) w->setEnabled(connected_);
  auto set = [this](int id, bool on) {
    if (QWidget* w = Control(id)) w->setEnabled(on);
  };
  if (IsOutsideMode()) {
    set(kExport, true);
    for (int id : {kUpdate, kAdd, kDelete, kImport, kRebind, kUndefined}) set(id, false);
    return;
  }
  for (int id : {kUpdate, kAdd, kDelete, kExport, kImport, kRebind, kUndefined}) set(id, true);
  auto* address = FindControlAs<QLineEdit>(*this, kAddress);
  auto* name = FindControlAs<QLineEdit>(*this, kName);
  if (!address || !name || address->text().isEmpty() || name->text().isEmpty()) {
    set(kUpdate, false);
    set(kAdd, false);
  }
  if (list_->topLevelItemCount() == 0) {
    set(kExport, false);
    set(kRebind, false);
  }
  const int n = list_->GetSelectedCount();
  if (n == 0) {
    set(kUpdate, false);
    set(kDelete, false);
  } else if (n > 1) {
    set(kUpdate, false);
  }
}

// showing_ blocks re-entry as well as the UpdateButtons calls that the setText calls would
// trigger; one call at the end does the work. With no row selected the fields keep their text, so
// typed values remain there for Add.
void CViewNameList::ShowSelection() {
  if (showing_) return;
  showing_ = true;
  const int n = list_->GetSelectedCount();
  if (n == 1) {
    if (DIONaming* entry = EntryOfRow(list_->GetFirstSelected())) {
      FindControlAs<QLineEdit>(*this, kName)->setText(FromAnsi(TerminalOemToAnsi(entry->GetName())));
      FindControlAs<QLineEdit>(*this, kComment)->setText(FromAnsi(TerminalOemToAnsi(entry->GetComment())));
      FindControlAs<QLineEdit>(*this, kTagName)->setText(FromAnsi(TerminalOemToAnsi(entry->GetTagrelayName())));
      signalObject_->FromString(entry->GetAddress());
      signal_->WriteControls(entry->GetAddress(), 0, static_cast<int32_t>(entry->GetDatatype()), "");
    } else {
      signalObject_->FromString("");
      signal_->WriteControls("", 0, 0, "");
    }
  } else if (n > 1) {
    ClearForm();
  }
  showing_ = false;
  ShowModified(false);
  UpdateButtons();
}

// Empty without a tag server. A non-empty result therefore implies connected_, which Refresh sets
// only when a link exists; that is why OnAdd calls through TagLink() without a null test.
std::string CViewNameList::FormTagName() const {
  auto* edit = FindControlAs<QLineEdit>(*this, kTagName);
  return connected_ && edit ? Trimmed(ToAnsi(edit->text())) : std::string();
}

// An empty tag name counts as unique, since entries may go without one. The stored name is
// converted from terminal OEM text before the comparison, which is case-sensitive.
bool CViewNameList::IsTagNameUnique(const std::string& ansiTag) const {
  for (int i = 0; !ansiTag.empty() && i < list_->topLevelItemCount(); ++i)
    if (const DIONaming* entry = EntryOfRow(i); entry && TerminalOemToAnsi(entry->GetTagrelayName()) == ansiTag)
      return false;
  return true;
}

// Compares with the text shown in the first column, case included, so it covers the listed rows.
// An entry's own unchanged name is reported as taken, which OnUpdateEntry allows for.
bool CViewNameList::IsNameUnique(const std::string& ansiName) const {
  for (int i = 0; i < list_->topLevelItemCount(); ++i) {
    const std::string shown = ToAnsi(list_->topLevelItem(i)->text(0));
    if (!shown.empty() && shown == ansiName) return false;
  }
  return true;
}

// Orders by name without regard to case, then by the driver's address comparison, then by comment;
// -1 tells the caller to append. With A and C in the container, B passes A and stops at C, giving
// index 1. An entry equal in all three goes behind the existing one, because only a strictly
// smaller one ends the search.
int CViewNameList::FindInsertIndex(const DIONaming& entry) const {
  DIONamingContainer* names = Names();
  DPLCDriver* driver = GetCurrentDriver();
  if (!names) return -1;
  for (int i = 0; i < names->GetChildCount(); ++i) {
    const DIONaming* e = names->GetChildAt(i);
    const int byName = crt::Stricmp(entry.GetName(), e->GetName());
    if (byName < 0) return i;
    if (byName != 0) continue;
    int16_t order = 0;
    if (driver) driver->CmpIO(entry.GetAddress(), e->GetAddress(), order);
    // The second test can only mean an order of 0, as negative values are caught by the first.
    // Without a driver order stays 0 as well, and the comment decides.
    if (order < 0 || (order <= 0 && crt::Stricmp(entry.GetComment(), e->GetComment()) < 0)) return i;
  }
  return -1;
}

// Tells the user what is wrong before it returns false, so callers just stop. Name and comment
// come back as ANSI text, and the callers convert them to terminal OEM when they store them. The
// caller must hold a CurrentProjectScope for the driver lookups.
bool CViewNameList::ReadForm(std::string& name, std::string& address, uint32_t& datatype, std::string& comment) {
  ShowModified(false);
  name = Trimmed(ToAnsi(FindControlAs<QLineEdit>(*this, kName)->text()));
  comment = ToAnsi(FindControlAs<QLineEdit>(*this, kComment)->text());
  signal_->Exchange(true);
  address = signalObject_->GetAddress();
  // If the exchange produced no address, the raw text of the field is used. Text that cannot be
  // read as an address thus reaches the driver's check and is reported as invalid, not as missing.
  if (address.empty()) address = ToAnsi(FindControlAs<QLineEdit>(*this, kAddress)->text());
  datatype = 0;
  if (auto* box = FindControlAs<QComboBox>(*this, kDatatype); connected_ && box)
    datatype = static_cast<uint32_t>(signal_->DatatypeByName(ToAnsi(box->currentText())));
  DPLCDriver* driver = GetCurrentDriver();
  // The driver overrides the box: when it reports the address as not analog, the type becomes 1
  // whatever was chosen. Otherwise, without a tag server, the type stays 0.
  if (driver && !address.empty() && driver->IsAnalog(address) == 0) datatype = 1;
  if (address.empty() || name.empty()) {
    Message(34021);
    return false;
  }
  if (!ValidAddress(address)) {
    Message(34023);
    return false;
  }
  return true;
}

// The form and both uniqueness checks come before the first change, so a refused entry leaves
// server, container and list as they were. After that the container fixes the position and the row
// follows it.
void CViewNameList::OnAdd() {
  CurrentProjectScope scope(doc_.GetProject());
  std::string name, address, comment;
  uint32_t datatype = 0;
  DIONamingContainer* names = Names();
  if (!names || !ReadForm(name, address, datatype, comment)) {
    UpdateButtons();
    return;
  }
  const std::string tag = FormTagName();
  if (!IsNameUnique(name) || !IsTagNameUnique(tag)) {
    // A doubled name is reported first; 34033 appears only when the name is free and the tag name
    // is taken.
    Message(IsNameUnique(name) ? 34033 : 34022);
    UpdateButtons();
    return;
  }
  // The server's answer does not hold back the list.
  if (!tag.empty()) TagLink()->AddTag(1, 0, name, tag, "", address, comment, static_cast<int32_t>(datatype));
  DIONaming entry;
  entry.SetAddress(address);
  entry.SetName(AnsiToTerminalOem(name));
  entry.SetComment(AnsiToTerminalOem(comment));
  entry.SetDatatype(datatype);
  entry.SetTagrelayName(AnsiToTerminalOem(tag));
  const int index = FindInsertIndex(entry);
  DIONaming* added = index >= 0 ? names->AddNaming(index, entry) : names->AppendNaming(entry);
  if (!added) return;
  doc_.SetModifiedFlag(true);
  // The row must point at the entry the container returned, not at the local one, which ends with
  // this method.
  const int row = InsertRow(*added);
  cycle_->SelectQuietly(row);
  ShowSelection();
  UpdateButtons();
}

// The old entry is deleted and a new one inserted instead of changing it in place, because a new
// name, address or comment can move it in the sort order. All checks run before the deletion, so a
// refused update keeps the old entry.
void CViewNameList::OnUpdateEntry() {
  CurrentProjectScope scope(doc_.GetProject());
  std::string name, address, comment;
  uint32_t datatype = 0;
  DIONamingContainer* names = Names();
  if (!names || !ReadForm(name, address, datatype, comment)) return;
  const int selected = cycle_->SingleSelection();
  DIONaming* old = selected >= 0 ? EntryOfRow(selected) : nullptr;
  if (!old) return;
  // A copy is needed because DeleteAt ends the old entry, while its name, address and tag ID are
  // still read afterwards.
  const DIONaming before(*old);
  const bool unique = IsNameUnique(name);
  // The entry's own row makes IsNameUnique false for an unchanged name, so that case is let
  // through by comparing with the old name. unique itself stays false then, and the final
  // selection depends on it.
  const bool nameOk = TerminalOemToAnsi(before.GetName()) == name || unique;
  const std::string oldTag = TerminalOemToAnsi(before.GetTagrelayName());
  // Without a tag server the tag field is disabled, so the stored tag name is carried over
  // unchanged.
  const std::string tag = connected_ ? FormTagName() : oldTag;
  if (!nameOk || !(tag == oldTag || IsTagNameUnique(tag))) {
    Message(nameOk ? 34033 : 34022);
    cycle_->SelectQuietly(selected);
    ShowSelection();
    return;
  }
  // The first argument of AddTag picks the operation: 1 adds a tag, 3 changes one and 2 removes
  // one. An old tag T1 with T2 in the form gives 3, T1 with an empty field gives 2, and no old tag
  // with T2 gives 1. If both are empty the server is not called.
  if (connected_ && !(tag.empty() && oldTag.empty())) {
    const auto type = static_cast<int32_t>(datatype);
    if (oldTag.empty())
      TagLink()->AddTag(1, 0, name, tag, "", address, comment, type);
    else if (!tag.empty())
      TagLink()->AddTag(3, static_cast<int32_t>(before.GetTagID()), name, tag, oldTag, address, comment, type);
    else
      TagLink()->AddTag(2, static_cast<int32_t>(before.GetTagID()), TerminalOemToAnsi(before.GetName()), oldTag, oldTag,
                        address, TerminalOemToAnsi(before.GetComment()), static_cast<int32_t>(before.GetDatatype()));
  }
  // The row still holds the pointer to the entry deleted here, so it is removed straight away,
  // before any call of EntryOfRow could hand that pointer out.
  names->DeleteAt(names->IndexOf(old));
  list_->Programmatic([&] { delete list_->takeTopLevelItem(selected); });
  DIONaming entry;
  entry.SetAddress(address);
  entry.SetName(AnsiToTerminalOem(name));
  entry.SetComment(AnsiToTerminalOem(comment));
  entry.SetDatatype(datatype);
  entry.SetTagrelayName(AnsiToTerminalOem(tag));
  entry.SetTagID(before.GetTagID());
  const int index = FindInsertIndex(entry);
  DIONaming* added = index >= 0 ? names->AddNaming(index, entry) : names->AppendNaming(entry);
  doc_.SetModifiedFlag(true);
  if (added) InsertRow(*added);
  // Signals that carry this name still hold the old address; Rebind matches by name and gives them
  // the new one if the user agrees. It reads the list rows, so it must come after InsertRow.
  if (added && before.GetName() == added->GetName() && before.GetAddress() != added->GetAddress()) Rebind();
  // With a new name the selection follows the entry, as A in row 0 renamed to Z may now stand
  // last. With an unchanged name the old row index is selected again.
  cycle_->SelectQuietly(unique && added ? RowOfEntry(added) : selected);
  ShowSelection();
}

// Nothing is touched unless the answer is Yes, and No is the default. In outside mode no row is
// removed, last stays -1 and only the selection and the form are emptied.
void CViewNameList::OnDelete() {
  CurrentProjectScope scope(doc_.GetProject());
  if (AskUser("Selected names will be deleted. Proceed?", LoadString(11010), PromptButtons::YesNo, PromptIcon::Warning,
              PromptAnswer::No) != PromptAnswer::Yes)
    return;
  DIONamingContainer* names = Names();
  int last = -1;
  if (!IsOutsideMode() && names) {
    // Going downwards keeps the remaining indexes valid: with rows 2 and 5 selected, 5 goes first
    // and 2 still means the same row. last ends as the lowest removed row, here 2, and the row
    // that moved up into its place is selected.
    for (int row : cycle_->SelectedRowsDescending()) {
      DIONaming* entry = EntryOfRow(row);
      if (!entry) continue;
      if (ProjectTagLink* link = TagLink(); link && !entry->GetTagrelayName().empty()) {
        const std::string tag = TerminalOemToAnsi(entry->GetTagrelayName());
        link->AddTag(2, static_cast<int32_t>(entry->GetTagID()), TerminalOemToAnsi(entry->GetName()), tag, tag,
                     entry->GetAddress(), TerminalOemToAnsi(entry->GetComment()), 0);
      }
      // The name is copied before DeleteAt ends the entry. ClearDeletedNames needs it after the
      // loop, when one walk over the project serves all the deleted names.
      deletedNames_.push_back(entry->GetName());
      const int index = names->IndexOf(entry);
      if (index < 0) continue;
      names->DeleteAt(index);
      doc_.SetModifiedFlag(true);
      list_->Programmatic([&] { delete list_->takeTopLevelItem(row); });
      last = row;
    }
  }
  if (last >= 0 && last < list_->topLevelItemCount()) {
    cycle_->SelectQuietly(last);
    ShowSelection();
  } else {
    cycle_->SelectQuietly(-1);
    ClearForm();
  }
  if (!deletedNames_.empty()) {
    ClearDeletedNames();
    deletedNames_.clear();
  }
  UpdateButtons();
  ShowModified(false);
}

// f receives the project's own properties and may change them in place. Setting the document's
// modified flag is left to the caller.
void CViewNameList::ForEachProjectSignal(const std::function<void(IOProperty&)>& f) {
  DProject* project = doc_.GetProject();
  if (!project) return;
  SignalWalker walker(f);
  project->CollectIOReferences(walker);
}

void CViewNameList::ClearDeletedNames() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  ForEachProjectSignal([&](IOProperty& p) {
    // The comparison ignores case, as in Rebind. Once a name has been emptied the other deleted
    // names no longer matter for this signal, hence the break.
    for (const std::string& gone : deletedNames_)
      if (!gone.empty() && crt::EqualsNoCase(p.GetName(), gone)) {
        p.SetName("");
        break;
      }
  });
  QApplication::restoreOverrideCursor();
}

// Works in two directions: a signal whose name is listed takes that entry's address and spelling,
// and a signal without a name gets the one the container has for its address. A signal whose name
// is not listed stays as it is. Nothing changes unless the user answers Yes.
void CViewNameList::Rebind() {
  CurrentProjectScope scope(doc_.GetProject());
  if (AskUser(LoadString(34027), LoadString(kCaption), PromptButtons::YesNo, PromptIcon::Question, PromptAnswer::Yes) !=
      PromptAnswer::Yes)
    return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  DIONamingContainer* names = Names();
  bool changed = false;
  ForEachProjectSignal([&](IOProperty& p) {
    for (int row = 0; row < list_->topLevelItemCount(); ++row) {
      DIONaming* entry = EntryOfRow(row);
      if (!entry) continue;
      if (!entry->GetName().empty() && crt::EqualsNoCase(entry->GetName(), p.GetName())) {
        // Type suffix and index register belong to the signal and not to the list entry, so they
        // are read before FromString sets the new address and put back after it. A value of 0 is
        // not written back.
        const int32_t datatype = p.HasDatatypeSuffix() ? p.GetDatatype() : 0;
        const uint32_t index = p.GetIndexRegister();
        const std::string before = p.GetAddress();
        p.FromString(entry->GetAddress());
        p.SetName(entry->GetName());
        if (datatype) p.SetDatatype(datatype);
        if (index) p.SetIndexRegister(index);
        changed = changed || p.GetAddress() != before;
        // The first matching row wins. This leaves only the lambda, so the walk goes on with the
        // next signal.
        return;
      }
    }
    if (p.GetName().empty() && names) {
      std::string name;
      names->FindNameByAddress(p.GetAddress(), name);
      if (!name.empty()) changed = true;
      p.SetName(name);
    }
  });
  QApplication::restoreOverrideCursor();
  // The project's signals changed: the document is modified.
  doc_.SetModifiedFlag(true);
  (void)changed;
}

// Works in three passes: collect the base addresses in use, add an entry for each one not yet
// listed, then give the new names to the signals. The container is changed only between the two
// walks over the project, not during them.
void CViewNameList::OnUndefined() {
  CurrentProjectScope scope(doc_.GetProject());
  DIONamingContainer* names = Names();
  if (!doc_.GetProject() || !names) return;
  if (AskUser("Add all I/O's without name to the name list?", "", PromptButtons::YesNo, PromptIcon::Question,
              PromptAnswer::Yes) != PromptAnswer::Yes)
    return;
  // The base addresses used, in the order of their first use.
  std::vector<std::string> bases;
  std::set<std::string> seen;
  ForEachProjectSignal([&](IOProperty& p) {
    // Signals that differ only in index register or data type share a base. insert reports true
    // the first time a base is seen, so two such signals lead to one entry.
    const std::string base = BaseAddress(p);
    if (!base.empty() && seen.insert(base).second) bases.push_back(base);
  });
  std::map<std::string, std::string> named;
  for (const std::string& base : bases) {
    bool known = false;
    names->ForEachChild([&](DBase& child) {
      if (static_cast<DIONaming&>(child).GetAddress() == base) known = true;
    });
    if (known) continue;
    DIONaming entry;
    entry.SetAddress(base);
    entry.SetName("Name for " + base);
    const int index = FindInsertIndex(entry);
    DIONaming* added = index >= 0 ? names->AddNaming(index, entry) : names->AppendNaming(entry);
    if (!added) continue;
    InsertRow(*added);
    // The name is read back from the stored entry, so the signals get exactly what the container
    // holds.
    named[base] = added->GetName();
  }
  // named holds just the bases added above; signals on a base that was already listed, or whose
  // entry could not be added, are passed over.
  ForEachProjectSignal([&](IOProperty& p) {
    auto it = named.find(BaseAddress(p));
    if (it != named.end()) p.SetName(it->second);
  });
  if (!named.empty()) doc_.SetModifiedFlag(true);
  UpdateButtons();
}

// Copies name, address and comment separated by tabs, one line per row in list order; the data
// type and tag name columns are left out.
void CViewNameList::CopyRows() {
  std::string text;
  for (int row = 0; row < list_->topLevelItemCount(); ++row)
    if (list_->IsRowSelected(row)) {
      QTreeWidgetItem* item = list_->topLevelItem(row);
      text += ToAnsi(item->text(0)) + "\t" + ToAnsi(item->text(1)) + "\t" + ToAnsi(item->text(2)) + "\r\n";
    }
  QApplication::clipboard()->setText(FromAnsi(text));
}

// The file is opened only after both dialogs have been accepted, so cancelling either one leaves
// an existing file untouched.
void CViewNameList::OnExport() {
  CurrentProjectScope scope(doc_.GetProject());
  const std::string path = g_chooser(this, true, false);
  if (path.empty()) return;
  SeparatorChoice choice;
  DialogRequest request;
  request.parent = this;
  request.object = &choice;
  if (!RunDialogOk(kSeparatorDialog, request)) return;
  NameListFile file;
  if (!file.OpenWrite(path)) {
    Message(34019);
    return;
  }
  file.SetSeparator(choice.separator);
  file.SetColumns(choice.namePosition, choice.addressPosition, choice.commentPosition);
  file.SetAnsiFormat(choice.ansi);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  bool written = true;
  // With the project's own names the container is written. In outside mode there are no entries to
  // write, so the text of the displayed rows is used, and the loop stops at the first row that
  // fails.
  if (!IsOutsideMode()) {
    CJVWinApp* app = GetApplication();
    written = file.ExportNameList(app ? app->GetProductName() : "", app ? app->GetProductVersion() : "", Names()) != 0;
  } else {
    for (int row = 0; row < list_->topLevelItemCount() && written; ++row) {
      QTreeWidgetItem* item = list_->topLevelItem(row);
      written = file.WriteRow(ToAnsi(item->text(0)), ToAnsi(item->text(1)), ToAnsi(item->text(2)));
    }
  }
  QApplication::restoreOverrideCursor();
  file.Close();
  if (!written)
    ShowMessage(file.GetLastError().empty() ? LoadString(34019) : file.GetLastError(), LoadString(kCaption),
                PromptIcon::Warning);
}

void CViewNameList::OnImport() {
  CurrentProjectScope scope(doc_.GetProject());
  DPLCDriver* driver = GetCurrentDriver();
  const std::string driverName = driver ? driver->GetName() : std::string();
  const bool oid = driverName == "OIDLINK32" || driverName == "OIDLINK_eth32";
  uint32_t read = 0, rejected = 0;
  int invalid = 0;
  std::vector<NameListFile::RejectedLine> rejectedLines;
  const std::string path = g_chooser(this, false, oid);
  if (!path.empty()) {
    NameListFile file;
    if (!file.OpenRead(path)) {
      Message(34019);
    } else {
      char detected = 0;
      file.DetectSeparator(detected);
      SeparatorChoice choice;
      // The detected separator only presets the dialog; what the user confirms there is used. For
      // an OID file the comment column is preset to 5 instead of 3.
      if (detected) choice.separator = detected;
      choice.commentPosition = oid ? 5 : 3;
      DialogRequest request;
      request.parent = this;
      request.object = &choice;
      if (RunDialogOk(kSeparatorDialog, request)) {
        file.SetSeparator(choice.separator);
        file.SetColumns(choice.namePosition, choice.addressPosition, choice.commentPosition);
        file.SetAnsiFormat(choice.ansi);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        if (DIONamingContainer* names = Names()) {
          // The list is replaced only by a file that reads as a name list.
          list_->Programmatic([&] { list_->clear(); });
          // The rows had to go first, since they point at entries that the import may replace. A
          // non-empty GetRefusal means the name list was not changed; the steps below are then
          // skipped, and the later Refresh brings the old rows back.
          file.ImportNameList(names, oid, driver, true);
          read = file.GetLinesRead();
          rejected = file.GetLinesRejected();
          rejectedLines = file.GetRejectedLines();
          if (file.GetRefusal().empty()) {
            std::vector<int> doubled;
            // This must run before the container is sorted, because the positions put into doubled
            // are used as indexes into GetEntryLines. A position of 2 there looks up the file line
            // of the third entry.
            rejected += static_cast<uint32_t>(names->ResolveDuplicateNames(&doubled));
            for (int at : doubled)
              rejectedLines.push_back({file.GetEntryLines()[static_cast<size_t>(at)], "a name already in the list"});
            std::sort(rejectedLines.begin(), rejectedLines.end(),
                      [](const auto& a, const auto& b) { return a.line < b.line; });
            names->NormalizeAddresses();
            // Counted after normalizing, so an address that normalizing makes valid is not
            // reported.
            invalid = names->CountInvalidAddresses();
            // ContainerSortKey(1) gives 2, the container's order by name. The Refresh that follows
            // sorts once more, by the column chosen in the view.
            names->SortBy(ContainerSortKey(1));
            // The list was replaced: the document is modified.
            doc_.SetModifiedFlag(true);
          }
        }
        QApplication::restoreOverrideCursor();
        if (!file.GetRefusal().empty())
          ShowMessage(file.GetRefusal() + " The name list was not changed.", LoadString(kCaption), PromptIcon::Warning);
        if (!file.GetLastError().empty()) ShowMessage(file.GetLastError(), LoadString(kCaption), PromptIcon::Warning);
      }
      file.Close();
      Refresh();
    }
  }
  if (oid) Rebind();
  std::string summary = "Lines read:\t" + std::to_string(read) + "\nLines rejected:\t" + std::to_string(rejected);
  // The first rejected lines say where to look.
  constexpr size_t kLinesNamed = 5;
  // The count in the summary covers all rejected lines even though few are named: with 7 in the
  // vector, the first five are listed and the dots stand for the other two.
  for (size_t i = 0; i < rejectedLines.size() && i < kLinesNamed; ++i)
    summary += "\nLine " + std::to_string(rejectedLines[i].line) + ":\t" + rejectedLines[i].why;
  if (rejectedLines.size() > kLinesNamed) summary += "\n...";
  if (invalid < 1) {
    ShowMessage(summary + "\n", LoadString(kCaption), PromptIcon::Information);
  } else {
    summary += "\n\n" + LoadString(34031) + std::to_string(invalid) + LoadString(34032) + "\n\n" + "Remove invalid I/O?\n";
    // No is the default, because Yes drops entries from the project. The list is rebuilt after the
    // removal, since its rows point into the container.
    if (AskUser(summary, LoadString(kCaption), PromptButtons::YesNo, PromptIcon::Question, PromptAnswer::No) ==
        PromptAnswer::Yes)
      if (DIONamingContainer* names = Names()) {
        names->RemoveInvalidAddresses();
        Refresh();
      }
  }
  ShowModified(false);
}

// Column 0 gives key 1, column 1 gives 2 and column 2 gives 3; the data type and tag name columns
// fall back to 1, the name. In project mode Refresh then reorders the container itself.
void CViewNameList::OnHeaderClicked(int column) {
  sortKey_ = column == 1 ? 2 : column == 2 ? 3 : 1;
  Refresh();
}

// These hints rebuild the whole list, which also puts the selection on the first row and drops
// text typed into the form.
void CViewNameList::OnUpdate(QWidget*, int hint, const void*) {
  if (hint == 11 || hint == 16 || hint == 40) Refresh();
}

// Copy is handled here only while the list has the focus; otherwise, as in an edit field, the base
// class gets the command. OnUpdateCommand tests the same condition, and the two must stay alike,
// or the command's state would not match what it does.
bool CViewNameList::OnCommand(int id) {
  if (id == kEditCopy && list_->hasFocus()) {
    CopyRows();
    return true;
  }
  return CFormViewGeneral::OnCommand(id);
}

bool CViewNameList::OnUpdateCommand(int id, CommandState& state) {
  if (id == kEditCopy && list_->hasFocus()) {
    state.enabled = list_->GetSelectedCount() > 0;
    return true;
  }
  return CFormViewGeneral::OnUpdateCommand(id, state);
}
