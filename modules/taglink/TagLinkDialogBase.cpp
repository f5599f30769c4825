/*
 * Builds a modal dialog from a template and offers small helpers for filling lists and combo
 * boxes. The constructor creates the controls, puts the picture in place and routes the two
 * buttons to OnOK and OnCancel. A list becomes reachable through List once AttachList has replaced
 * its control.
 */
#include "modules/taglink/TagLinkDialogBase.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>

#include <algorithm>
#include <strings.h>

#include "ui/widgets/TagSharingPicture.h"

namespace taglink {

QWidget* TagLinkDialog::ActiveWindow() {
  if (QWidget* w = QApplication::activeModalWidget()) return w;
  return QApplication::activeWindow();
}

TagLinkDialog::TagLinkDialog(const DialogTemplate& tmpl, QWidget* parent)
    : QDialog(parent ? parent : ActiveWindow()), templateId_(tmpl.id) {
  BuildDialogControls(*this, tmpl);
  ReplaceControl(*this, kPictureId, new TagSharingPicture);
  // A template may lack either button, which is then skipped. The virtual handler is chosen at the
  // click, so overrides in derived dialogs take effect.
  for (int id : {1, 2})
    if (auto* b = Control<QAbstractButton>(id))
      connect(b, &QAbstractButton::clicked, this, [this, id] { id == 1 ? OnOK() : OnCancel(); });
  setModal(true);
}

int TagLinkDialog::DoModal() { return exec(); }

FullRowListCtrl* TagLinkDialog::AttachList(int id) {
  // A null answer is not recorded, so List gives null for that id as well.
  FullRowListCtrl* list = FullRowListCtrl::Replace(*this, id);
  if (list) lists_.insert(id, list);
  return list;
}

int AppendRow(FullRowListCtrl& list, const std::vector<std::string>& texts) {
  int row = -1;
  list.Programmatic([&] {
    auto* item = new QTreeWidgetItem;
    for (size_t i = 0; i < texts.size(); ++i) item->setText(static_cast<int>(i), FromAnsi(texts[i]));
    list.addTopLevelItem(item);
    row = list.indexOfTopLevelItem(item);
  });
  return row;
}

void MakeColumns(FullRowListCtrl& list, const std::vector<const char*>& titles, int width) {
  QStringList labels;
  for (const char* t : titles) labels << FromAnsi(t);
  list.setColumnCount(static_cast<int>(titles.size()));
  list.setHeaderLabels(labels);
  for (int i = 0; i < list.columnCount(); ++i) {
    list.setColumnWidth(i, std::max(1, width));
    list.headerItem()->setTextAlignment(i, Qt::AlignLeft | Qt::AlignVCenter);
  }
}

// A negative row or one past the end gives an empty text.
std::string RowText(const FullRowListCtrl& list, int row, int column) {
  const QTreeWidgetItem* item = row >= 0 ? list.topLevelItem(row) : nullptr;
  return item ? ToAnsi(item->text(column)) : std::string();
}

// Texts that differ only in case, such as "abc" and "ABC", keep their given order. Items already
// in the combo stay.
void FillSortedCombo(QComboBox& combo, std::vector<std::string> items) {
  std::stable_sort(items.begin(), items.end(),
                   [](const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) < 0; });
  for (const std::string& s : items) combo.addItem(FromAnsi(s));
}

}  // namespace taglink
