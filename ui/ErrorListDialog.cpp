/*
 * Lists the entries of a verify log in two columns and turns the selected rows into text for the
 * clipboard. The constructor builds the template, swaps its plain list for a FullRowListCtrl, sets
 * up the columns and then calls Fill, which needs both the list and the columns in place. The log
 * is held by reference and must outlive the dialog; Viewer meets this by running the dialog
 * modally within Show.
 */
#include "ui/ErrorListDialog.h"
#include "ui/DialogRegistry.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>

#include "model/core/ErrorText.h"
#include "ui/DialogTemplate.h"
#include "ui/FullRowListCtrl.h"

namespace {

const ControlSpec kControls[] = {
    {712, ControlKind::ListView, nullptr, 7, 7, 366, 160},
    {3, ControlKind::PushButton, "&Copy selected to clipboard", 7, 174, 110, 14},
    {2, ControlKind::DefPushButton, "E&xit", 323, 174, 50, 14},
};
const DialogTemplate kTemplate{502, "Verify failed - List of verify errors", 380, 195, kControls};

class Viewer : public VerifyLogViewer {
 public:
  void Show(const VerifyLog& log) override {
    ErrorListDialog dlg(log, QApplication::activeWindow());
    ActiveWindowKeeper keeper(dlg.parentWidget());
    dlg.exec();
  }
};

}  // namespace

ErrorListDialog::ErrorListDialog(const VerifyLog& log, QWidget* parent) : QDialog(parent), log_(log) {
  BuildDialogControls(*this, kTemplate);
  // Done before anything uses list_; the steps below work on the replacement, not on the control
  // the template made.
  list_ = FullRowListCtrl::Replace(*this, 712);
  if (auto* copy = FindControlAs<QAbstractButton>(*this, 3))
    connect(copy, &QAbstractButton::clicked, this, [this] { CopySelectedToClipboard(); });
  if (auto* exit = FindControlAs<QAbstractButton>(*this, 2))
    connect(exit, &QAbstractButton::clicked, this, [this] { reject(); });
  list_->setColumnCount(2);
  list_->setHeaderLabels({QStringLiteral("Object"), QStringLiteral("Error description")});
  // Both columns share the dialog width less 20 pixels: a width of 570 gives (570 - 20) / 2 = 275
  // each.
  const int w = (width() - 20) / 2;
  list_->setColumnWidth(objectColumn_, w);
  list_->setColumnWidth(messageColumn_, w);
  Fill();
}

void ErrorListDialog::Fill() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // Holds back repainting while rows are added; the matching call after the loop must run, or the
  // list stays frozen.
  list_->setUpdatesEnabled(false);
  list_->Programmatic([this] {
    list_->clear();
    std::string objectText, message;
    DBase* object = nullptr;
    // The log is read by index from 0 until GetAt answers false, so an empty log leaves an empty
    // list.
    for (int i = 0; log_.GetAt(i, objectText, message, object); ++i) {
      auto* item = new QTreeWidgetItem({FromAnsi(objectText), FromAnsi(message)});
      // The object pointer rides along as void* on column 0. The item does not own it, and a
      // reader must cast it back to DBase*.
      item->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void*>(object)));
      list_->addTopLevelItem(item);
    }
  });
  list_->setUpdatesEnabled(true);
  QApplication::restoreOverrideCursor();
}

// Rows come out in list order, not in the order they were selected. No selection gives an empty
// text.
std::string ErrorListDialog::SelectedText() const {
  std::string text;
  for (int i = 0; i < list_->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = list_->topLevelItem(i);
    if (!list_->IsRowSelected(i)) continue;
    text += ToAnsi(item->text(objectColumn_)) + '\t' + ToAnsi(item->text(messageColumn_)) + "\r\n";
  }
  return text;
}

void ErrorListDialog::CopySelectedToClipboard() {
  QClipboard* clipboard = QApplication::clipboard();
  if (!clipboard) return;
  clipboard->setText(FromAnsi(SelectedText()));
}

void ErrorListDialog::InstallAsVerifyLogViewer() {
  // The static viewer lasts until the program ends, so the pointer handed to Install stays valid
  // after this returns, and repeated calls install the same one.
  static Viewer viewer;
  VerifyLogViewer::Install(&viewer);
}
