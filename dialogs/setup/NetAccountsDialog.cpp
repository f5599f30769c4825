/*
 * Edits the current network accounts in place: Append, Update and Delete change the shared
 * collection at once, so closing the dialog has nothing left to save. The account being shown is
 * current_, a pointer into that collection, or null when none is selected. Selection changes are
 * handled later through the event queue, where SelectionChanged asks about unsaved edits before it
 * loads another account. List rows hold just the user name, which is the key for finding an
 * account from a row and a row from an account.
 */
#include "dialogs/setup/NetAccountsDialog.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QListWidget>
#include <QTreeWidgetItem>

#include "model/contents/ProjectAccess.h"
#include "model/core/ErrorText.h"
#include "platform/StringTable.h"
#include "model/core/SmallUtilities.h"
#include "platform/UserPrompt.h"
#include "terminal/setup/network/DSetupNetAccounts.h"
#include "ui/FullRowListCtrl.h"

namespace {

const ControlSpec kControls[] = {
    {-1, ControlKind::Static, "Account name", 7, 9, 47, 8},
    {CDiaAccounts::kName, ControlKind::Edit, nullptr, 67, 7, 103, 12, kStyleNone, CDiaAccounts::kNameLimit},
    {-1, ControlKind::Static, "Password", 7, 23, 32, 8},
    {CDiaAccounts::kPassword, ControlKind::Edit, nullptr, 67, 21, 103, 12, kStylePassword, CDiaAccounts::kNameLimit},
    {-1, ControlKind::GroupBox, "Accessrights", 7, 37, 163, 64},
    {CDiaAccounts::kRights, ControlKind::ListBox, nullptr, 13, 47, 150, 49},
    {CDiaAccounts::kList, ControlKind::ListView, nullptr, 7, 110, 105, 72},
    {CDiaAccounts::kUpdate, ControlKind::DefPushButton, "&Update", 120, 110, 50, 14},
    {CDiaAccounts::kAppend, ControlKind::PushButton, "&Append", 120, 128, 50, 14},
    {CDiaAccounts::kDelete, ControlKind::PushButton, "&Delete", 120, 145, 50, 14},
    {1, ControlKind::PushButton, "E&xit", 120, 168, 50, 14},
};
const DialogTemplate kTemplate{CDiaAccounts::kTemplateId, "Accounts", 177, 189, kControls};

// The texts of the rights by index.
constexpr uint32_t kRightTexts[DSetupNetAccount::kRights] = {11836, 11838, 11834, 11835};
// Each rights row carries its right's index here, because a skipped right makes row number and
// index differ.
constexpr int kRightRole = Qt::UserRole;
constexpr int kListColumnWidth = 135;


}  // namespace

CDiaAccounts::CDiaAccounts(QWidget* parent) : CDiaGeneral(&kTemplate, parent), accounts_(GetCurrentNetAccounts()) {
  list_ = FullRowListCtrl::Replace(*this, kList);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->SetNotify([this](int code) {
    // The change is posted instead of handled inside the list's own notification, since the
    // handler may ask a question or change the selection again.
    if (code == FullRowListCtrl::kSelectionChanged) Post();
    return 0;
  });
  rights_ = FindControlAs<QListWidget>(*this, kRights);
  connect(rights_, &QListWidget::itemChanged, this, [this] { ShowModified(true); });
  for (auto [id, handler] : {std::pair{int(kUpdate), &CDiaAccounts::Update}, std::pair{int(kAppend), &CDiaAccounts::Append},
                             std::pair{int(kDelete), &CDiaAccounts::Delete}})
    if (auto* b = FindControlAs<QAbstractButton>(*this, id))
      connect(b, &QAbstractButton::clicked, this, [this, h = handler] { (this->*h)(); });
}

CDiaAccounts::~CDiaAccounts() = default;

void CDiaAccounts::Post() {
  // Runs once control is back in the event loop. The handler reads the selection at that time, so
  // it acts on the latest state and not on the one that caused the post.
  QMetaObject::invokeMethod(this, [this] { SelectionChanged(); }, Qt::QueuedConnection);
}

void CDiaAccounts::Init() {
  list_->setColumnCount(1);
  list_->setHeaderLabels({QStringLiteral("Accounts")});
  list_->setColumnWidth(0, kListColumnWidth);
  DSetupNetAccount fresh;
  {
    // Setting flags and check states emits itemChanged, which would mark the untouched dialog as
    // modified.
    const QSignalBlocker quiet(rights_);
    for (int i = 0; i < DSetupNetAccount::kRights; ++i) {
      bool granted = false;
      // A right that a new account does not report gets no row.
      if (!fresh.GetRight(i, &granted)) continue;
      auto* item = new QListWidgetItem(FromAnsi(LoadString(kRightTexts[i])), rights_);
      item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
      item->setCheckState(granted ? Qt::Checked : Qt::Unchecked);
      item->setData(kRightRole, i);
    }
  }
  FillList();
  // With no selection the controls show the defaults of a new account, ready for Append.
  current_ = AccountAt(list_->GetSingleSelection());
  Load(current_ ? *current_ : fresh);
  UpdateDeleteButton();
}

void CDiaAccounts::UpdateDeleteButton() {
  if (QWidget* button = Control(kDelete)) button->setEnabled(current_ != nullptr);
}

void CDiaAccounts::FillList() {
  list_->Programmatic([this] {
    list_->clear();
    // Without a collection the list stays empty, and the buttons' handlers change nothing.
    if (accounts_)
      accounts_->ForEachItem([this](DSetupNetAccount& a) { new QTreeWidgetItem(list_, {FromAnsi(a.Username().Get())}); });
    list_->sortItems(0, Qt::AscendingOrder);
  });
}

// Compares in ANSI, as the names are stored, and returns -1 when no row has the name.
int CDiaAccounts::RowOf(const std::string& name) const {
  for (int row = 0; row < list_->topLevelItemCount(); ++row)
    if (ToAnsi(list_->topLevelItem(row)->text(0)) == name) return row;
  return -1;
}

// Looks the account up by name because the list is sorted and its rows need not follow the
// collection's order. Row -1 and a missing collection both give null.
DSetupNetAccount* CDiaAccounts::AccountAt(int row) const {
  QTreeWidgetItem* item = row >= 0 ? list_->topLevelItem(row) : nullptr;
  return item && accounts_ ? accounts_->FindByUsername(ToAnsi(item->text(0))) : nullptr;
}

// Fills an account from the controls. The name loses its surrounding blanks, while a typed
// password is taken exactly as entered.
void CDiaAccounts::ReadControls(DSetupNetAccount& account) const {
  account.Username().Set(TrimBlanks(ToAnsi(FindControlAs<QLineEdit>(*this, kName)->text())));
  const std::string password = ToAnsi(FindControlAs<QLineEdit>(*this, kPassword)->text());
  // A password that cannot be read stays as it is until a new one is typed.
  if (password.empty() && current_ && current_->Password().IsLocked())
    account.Password().Assign(current_->Password());
  else
    account.Password().Set(password);
  for (int row = 0; row < rights_->count(); ++row) {
    QListWidgetItem* item = rights_->item(row);
    account.SetRight(item->data(kRightRole).toInt(), item->checkState() == Qt::Checked);
  }
}

void CDiaAccounts::Load(DSetupNetAccount& account) {
  // Loading is not an edit, so change tracking is off while the texts are set and then returns to
  // its former state. The rights list is silenced separately, as its signal calls ShowModified
  // directly.
  const bool tracking = Tracker().IsTracking();
  SetChangeTracking(false);
  FindControlAs<QLineEdit>(*this, kName)->setText(FromAnsi(account.Username().Get()));
  FindControlAs<QLineEdit>(*this, kPassword)->setText(FromAnsi(account.Password().Get()));
  const QSignalBlocker quiet(rights_);
  for (int row = 0; row < rights_->count(); ++row) {
    QListWidgetItem* item = rights_->item(row);
    // Preset to false, so a right the account does not report appears unchecked.
    bool granted = false;
    account.GetRight(item->data(kRightRole).toInt(), &granted);
    item->setCheckState(granted ? Qt::Checked : Qt::Unchecked);
  }
  SetChangeTracking(tracking);
}

// Compares what saving would produce with the current account, using the same ReadControls as
// saving does. Typing "bob " over "bob" is therefore no edit, and neither is a change that was
// undone by hand.
bool CDiaAccounts::Edited() const {
  if (!current_) return false;
  DSetupNetAccount scratch;
  ReadControls(scratch);
  if (scratch.Username().Get() != current_->Username().Get() || !scratch.Password().Equals(current_->Password()))
    return true;
  for (int row = 0; row < rights_->count(); ++row) {
    const int right = rights_->item(row)->data(kRightRole).toInt();
    bool a = false, b = false;
    scratch.GetRight(right, &a);
    current_->GetRight(right, &b);
    if (a != b) return true;
  }
  return false;
}

// The question appears when an account is current, the dialog is marked modified and the values
// really differ. In any other case leaving is allowed without asking.
bool CDiaAccounts::MayLeaveCurrent() { return !(current_ && IsModified() && Edited()) || AskDiscardChanges(); }

void CDiaAccounts::SelectionChanged() {
  if (!MayLeaveCurrent()) {
    // The user chose to keep the edits, so the selection goes back to the account they belong to.
    // Its stored name is used, since the name field may already hold a new one.
    list_->SelectOnly(current_ ? RowOf(current_->Username().Get()) : -1);
    return;
  }
  current_ = AccountAt(list_->GetSingleSelection());
  if (current_) {
    Load(*current_);
  } else {
    DSetupNetAccount fresh;
    Load(fresh);
  }
  ShowModified(false);
  UpdateDeleteButton();
}

// Reads the controls into a separate account and validates that, so bad input never reaches the
// collection. Null means the error has already been shown and the caller just returns.
std::unique_ptr<DSetupNetAccount> CDiaAccounts::CheckedScratch() {
  auto scratch = std::make_unique<DSetupNetAccount>();
  ReadControls(*scratch);
  Property* failing = nullptr;
  if (!scratch->Validate(&failing)) {
    ShowErrorText();
    return nullptr;
  }
  return scratch;
}

void CDiaAccounts::Append() {
  if (!accounts_) return;
  std::unique_ptr<DSetupNetAccount> scratch = CheckedScratch();
  if (!scratch) return;
  if (accounts_->FindByUsername(scratch->Username().Get())) {
    ShowMessage("An account with that name already exists", {}, PromptIcon::None);
    return;
  }
  // The collection takes over the new account from here.
  accounts_->AddTail(scratch.release());
  accounts_->SetModified(true);
  FillList();
  // Cleared before the post, because SelectionChanged would otherwise ask whether to discard the
  // edits that were just saved.
  ShowModified(false);
  Post();
}

void CDiaAccounts::Update() {
  // With nothing selected, Update creates a new account from the controls.
  if (!current_) {
    Append();
    return;
  }
  std::unique_ptr<DSetupNetAccount> scratch = CheckedScratch();
  if (!scratch || !accounts_) return;
  const std::string& name = scratch->Username().Get();
  DSetupNetAccount* same = accounts_->FindByUsername(name);
  // Finding the account itself is fine: it means the name was kept. A match with another account
  // would give two the same name, which the lookup by name could not tell apart.
  if (same && same != current_) {
    ShowMessage("An account with that name already exists", {}, PromptIcon::None);
    return;
  }
  current_->CopyFrom(*scratch);
  accounts_->SetModified(true);
  FillList();
  // A rename can move the row in the sorted list, so it is found again by the new name.
  list_->SelectOnly(RowOf(name));
  ShowModified(false);
  Post();
}

void CDiaAccounts::Delete() {
  if (!current_ || !accounts_) return;
  if (AskUser(LoadString(11830), LoadString(11010), PromptButtons::YesNo, PromptIcon::Warning, PromptAnswer::No) !=
      PromptAnswer::Yes)
    return;
  // The row has to be found while the account still exists, as its name is needed for the search.
  const int row = RowOf(current_->Username().Get());
  accounts_->DeleteAt(accounts_->FindPosition(current_));
  // Cleared at once, so nothing below uses a pointer to the removed account.
  current_ = nullptr;
  accounts_->SetModified(true);
  FillList();
  ShowModified(false);
  const int count = list_->topLevelItemCount();
  // Selects the row that moved up into the gap, or the new last one. Deleting row 2 of 3 leaves 2
  // rows and selects min(2, 1) = 1; an empty list gets -1.
  list_->SelectOnly(count == 0 ? -1 : std::min(row, count - 1));
  current_ = AccountAt(list_->GetSingleSelection());
  UpdateDeleteButton();
  Post();
}

// Closes directly unless the user wants to keep unsaved edits.
void CDiaAccounts::OnOK() {
  if (!MayLeaveCurrent()) return;
  done(QDialog::Accepted);
}
