/*
 * Keeps a list of numbered texts, an edit field and three buttons in step with a NetServiceEntries
 * object. Init sets up the columns and fills the list. A button that changes the entries then
 * refills the list and posts SelectionChanged, which picks the current entry and shows its text.
 * The members current_, currentNumber_ and lastIndex_ change only in SelectionChanged, so until
 * the posted call runs they still describe the earlier choice.
 */
#include "dialogs/setup/NetEntryList.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QLineEdit>
#include <QTreeWidgetItem>

#include "model/core/SmallUtilities.h"
#include "platform/UserPrompt.h"
#include "platform/StringTable.h"
#include "terminal/setup/network/NetServiceEntries.h"
#include "ui/CDiaGeneral.h"
#include "ui/FullRowListCtrl.h"

// The dialog becomes the QObject parent and deletes this object. The entries and texts are kept as
// references, so both have to outlive it.
NetEntryList::NetEntryList(CDiaGeneral& dialog, int listId, int editId, NetServiceEntries& entries,
                           const NetEntryListTexts& texts)
    : QObject(&dialog), dialog_(dialog), entries_(entries), texts_(texts) {
  list_ = FullRowListCtrl::Replace(dialog, listId);
  edit_ = FindControlAs<QLineEdit>(dialog, editId);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->SetNotify([this](int code) {
    if (code == FullRowListCtrl::kSelectionChanged) Post();
    return 0;
  });
  auto button = [&](int id, void (NetEntryList::*handler)()) {
    if (auto* b = FindControlAs<QAbstractButton>(dialog, id))
      connect(b, &QAbstractButton::clicked, this, [this, handler] { (this->*handler)(); });
  };
  button(kUpdate, &NetEntryList::Update);
  button(kAppend, &NetEntryList::Append);
  button(kDelete, &NetEntryList::Delete);
}

void NetEntryList::Init() {
  list_->setColumnCount(2);
  list_->setHeaderLabels({QStringLiteral("Index"), QString::fromLatin1(texts_.column)});
  list_->setColumnWidth(0, kIndexColumnWidth);
  list_->setColumnWidth(1, texts_.columnWidth);
  FillList();
  UpdateDeleteButton();
}

void NetEntryList::UpdateDeleteButton() {
  if (QWidget* button = FindControl(dialog_, kDelete)) button->setEnabled(current_ != nullptr);
}

void NetEntryList::FillList() {
  std::vector<int> numbers;
  list_->Programmatic([&] {
    list_->clear();
    StringEntryProperty* entry = nullptr;
    int number = 0;
    for (bool more = entries_.First(entry, number); more; more = entries_.Next(entry, number)) {
      auto* item = new QTreeWidgetItem(list_, {QString::number(number), FromAnsi(entry->Get())});
      // Row and number can differ: with only entries 1 and 3 listed, row 1 holds number 3.
      // NumberAt reads the number back from here.
      item->setData(0, Qt::UserRole, number);
      numbers.push_back(number);
    }
  });
  if (onFilled) onFilled(numbers);
}

int NetEntryList::NumberAt(int row) const {
  QTreeWidgetItem* item = row >= 0 ? list_->topLevelItem(row) : nullptr;
  return item ? item->data(0, Qt::UserRole).toInt() : 0;
}

std::string NetEntryList::EditText() const { return edit_ ? ToAnsi(edit_->text()) : std::string(); }

void NetEntryList::Post() {
  QMetaObject::invokeMethod(this, [this] { SelectionChanged(); }, Qt::QueuedConnection);
}

void NetEntryList::SelectionChanged() {
  // The buttons set force_ before they post, so their own refill does not raise the question. If
  // the user refuses, current_ and lastIndex_ stay as they were and the old row is selected again.
  if (!force_ && current_ && current_->Get() != EditText()) {
    if (!AskDiscardChanges()) {
      dialog_.setFocus();
      list_->SelectOnly(lastIndex_);
      return;
    }
  }
  force_ = false;
  const int selected = list_->GetSingleSelection();
  currentNumber_ = NumberAt(selected);
  current_ = nullptr;
  // Number 0 means that no row is selected, so it is not looked up and current_ stays null.
  if (currentNumber_ && entries_.Get(currentNumber_, current_)) {
    if (edit_) edit_->setText(FromAnsi(current_->Get()));
    dialog_.ShowModified(false);
  } else {
    currentNumber_ = 0;
  }
  lastIndex_ = selected;
  UpdateDeleteButton();
}

void NetEntryList::Append() {
  if (!entries_.Add(TrimBlanks(EditText()))) {
    ShowMessage(texts_.fullText, {}, PromptIcon::None);
    return;
  }
  FillList();
  dialog_.ShowModified(false);
  force_ = true;
  Post();
}

void NetEntryList::Update() {
  if (!current_) {
    Append();
    return;
  }
  current_->Set(TrimBlanks(EditText()));
  FillList();
  dialog_.ShowModified(false);
  list_->SelectOnly(lastIndex_);
  force_ = true;
  Post();
}

void NetEntryList::Delete() {
  if (!current_) return;
  if (AskUser(texts_.deleteText, LoadString(11010), PromptButtons::YesNo, PromptIcon::Warning, PromptAnswer::No) !=
      PromptAnswer::Yes)
    return;
  const int number = NumberAt(list_->GetSingleSelection());
  entries_.Clear(number);
  FillList();
  if (onDeleted) onDeleted(number);
  // Deleting row 1 of three leaves two rows, so row 1 is selected again and now shows the
  // following entry. After deleting row 2 there is no such row, and -1 is passed instead.
  list_->SelectOnly(lastIndex_ < list_->topLevelItemCount() ? lastIndex_ : -1);
  force_ = true;
  Post();
}
