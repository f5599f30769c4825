/*
 * Moves recipient rows between two list controls and keeps the matching comma-separated numbers in
 * list_, which is what gets saved. Fill builds both lists from that text and the mail client;
 * after that OnAdd and OnRemove move the rows themselves and update list_ in step. The caller's
 * string changes in Store alone, and Run passes it on when the dialog was accepted.
 */
#include "dialogs/setup/MailRecipientsDialog.h"

#include <QAbstractButton>
#include <QHeaderView>

#include <vector>

#include "model/core/ErrorText.h"
#include "model/core/OemText.h"
#include "platform/UserPrompt.h"
#include "terminal/setup/network/MailRecipients.h"
#include "ui/DialogRegistry.h"
#include "ui/DialogTemplate.h"
#include "ui/FullRowListCtrl.h"

namespace {

using D = CDiaChooseEmailRecipients;

const ControlSpec kControls[] = {
    {-1, ControlKind::Static, "Choosen Recipients:", 7, 7, 143, 8},
    {D::kChosen, ControlKind::ListView, nullptr, 7, 19, 143, 92},
    {D::kAdd, ControlKind::PushButton, "<< &Add", 164, 20, 46, 12},
    {D::kRemove, ControlKind::PushButton, "&Remove >>", 164, 42, 46, 12},
    {-1, ControlKind::Static, "Predefined Recipients:", 224, 7, 143, 8},
    {D::kPredefined, ControlKind::ListView, nullptr, 224, 19, 143, 115},
    {1, ControlKind::DefPushButton, "OK", 7, 116, 50, 14},
    {2, ControlKind::PushButton, "Cancel", 80, 116, 50, 14},
};
const DialogTemplate kTemplate{D::kTemplateId, "Choose email recipients:", 374, 143, kControls};

constexpr int kIllegalText = 61217;
constexpr int kMaxText = 11841;

// Number 0 means a row without an index: its first cell stays blank, but the 0 is kept as item
// data so RowOf can read it back. The text is converted from the terminal's character set for
// display.
void AddRow(FullRowListCtrl& list, const MailRecipientRow& row) {
  auto* item = new QTreeWidgetItem(
      QStringList{row.number ? QString::number(row.number) : QString(), FromAnsi(TerminalOemToAnsi(row.text))});
  item->setData(0, Qt::UserRole, row.number);
  list.addTopLevelItem(item);
}

MailRecipientRow RowOf(const QTreeWidgetItem& item) {
  return {item.data(0, Qt::UserRole).toInt(), ToAnsi(item.text(1))};
}

// The selected rows, from the last to the first.
std::vector<int> SelectedFromLast(const FullRowListCtrl& list) {
  // Descending order lets the callers take rows out one by one without shifting those still to
  // come. With rows 1 and 3 selected, 3 goes first and 1 still names the same row.
  std::vector<int> rows;
  for (int row = list.topLevelItemCount() - 1; row >= 0; --row)
    if (list.IsRowSelected(row)) rows.push_back(row);
  return rows;
}

void Prepare(FullRowListCtrl& list) {
  list.setColumnCount(2);
  list.setHeaderLabels({"Index", "Email Addresses"});
  list.setColumnWidth(0, 38);
  list.setColumnWidth(1, 120);
  list.setSelectionMode(QAbstractItemView::ExtendedSelection);
  // With sorting switched on before the lists are filled, rows added or moved later are sorted in
  // without further calls.
  list.setSortingEnabled(true);
  list.sortItems(0, Qt::AscendingOrder);
}

}  // namespace

CDiaChooseEmailRecipients::CDiaChooseEmailRecipients(std::string& recipients, QWidget* parent)
    : CDiaGeneral(&kTemplate, parent),
      recipients_(recipients),
      list_(recipients.empty() ? CCommaStringList() : CCommaStringList(recipients)),
      service_(CurrentMailClient()) {
  chosen_ = FullRowListCtrl::Replace(*this, kChosen);
  predefined_ = FullRowListCtrl::Replace(*this, kPredefined);
  if (auto* b = FindControlAs<QAbstractButton>(*this, kAdd))
    QObject::connect(b, &QAbstractButton::clicked, this, [this] { OnAdd(); });
  if (auto* b = FindControlAs<QAbstractButton>(*this, kRemove))
    QObject::connect(b, &QAbstractButton::clicked, this, [this] { OnRemove(); });
  QObject::connect(predefined_, &QTreeWidget::itemDoubleClicked, this, [this] { OnAdd(); });
  QObject::connect(chosen_, &QTreeWidget::itemDoubleClicked, this, [this] { OnRemove(); });
}

void CDiaChooseEmailRecipients::Init() {
  Prepare(*chosen_);
  Prepare(*predefined_);
  Fill();
}

void CDiaChooseEmailRecipients::Fill() {
  chosen_->clear();
  predefined_->clear();
  // Takes the numbers from list_ rather than from the caller's string, so a refill reflects what
  // was added or removed in the meantime.
  const MailRecipientFill fill = FillMailRecipients(list_.Join(), service_);
  for (const MailRecipientRow& row : fill.chosen) AddRow(*chosen_, row);
  for (const MailRecipientRow& row : fill.predefined) AddRow(*predefined_, row);
}

void CDiaChooseEmailRecipients::OnAdd() {
  const std::vector<int> rows = SelectedFromLast(*predefined_);
  if (rows.empty()) return;
  // Checked before anything moves, so a selection is added whole or not at all: 5 chosen and 3
  // selected make 8 and pass, 6 and 3 make 9 and are refused.
  if (static_cast<int>(rows.size()) + chosen_->topLevelItemCount() > kMaxRecipients) {
    ShowMessage(LoadOemString(kMaxText), {}, PromptIcon::None);
    return;
  }
  for (int row : rows) {
    // A taken item belongs to no list, so the pointer owns it until the other list receives it.
    // The row's data is read before that handover.
    std::unique_ptr<QTreeWidgetItem> item(predefined_->takeTopLevelItem(row));
    const MailRecipientRow recipient = RowOf(*item);
    chosen_->addTopLevelItem(item.release());
    list_.Add(std::to_string(recipient.number));
  }
  ShowModified(true);
  changed_ = true;
}

// Takes the selected rows out of the chosen list and their numbers out of list_. With nothing
// selected the dialog is not marked as changed.
void CDiaChooseEmailRecipients::OnRemove() {
  const std::string illegal = LoadOemString(kIllegalText);
  for (int row : SelectedFromLast(*chosen_)) {
    std::unique_ptr<QTreeWidgetItem> item(chosen_->takeTopLevelItem(row));
    const MailRecipientRow recipient = RowOf(*item);
    changed_ = true;
    ShowModified(true);
    // The row's text was converted for display, so the message text needs the same conversion
    // before the two can match.
    if (recipient.text == TerminalOemToAnsi(illegal)) {
      // What cannot be told apart goes whole.
      list_ = CCommaStringList();
      Fill();
      // The refill has replaced the rows, so the remaining row numbers no longer apply and the
      // loop must end here.
      return;
    }
    list_.Remove(std::to_string(recipient.number));
    // A row without a number does not go back to the predefined list; it is deleted when the
    // pointer goes out of scope.
    if (recipient.number != 0) predefined_->addTopLevelItem(item.release());
  }
}

void CDiaChooseEmailRecipients::Store() { recipients_ = list_.Join(); }

int CDiaChooseEmailRecipients::Run(DialogRequest& request) {
  // The dialog keeps a reference to this string, so it has to outlive the dialog. It reaches the
  // request after OK alone; otherwise textOut is left untouched.
  std::string text = request.text;
  CDiaChooseEmailRecipients dlg(text, request.parent);
  const int result = dlg.DoModal();
  if (result == QDialog::Accepted) request.textOut = text;
  return result;
}
