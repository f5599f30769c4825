#pragma once
// The base of the module's own dialogs: a template of the dialog builder
// made into a modal dialog, the module's picture in place of its picture
// control, OK (1) and Cancel (2) wired, and the report lists attached as
// full-row lists. The module's template ids are its own: they never enter
// the program's dialog registry. A dialog without a parent runs on the
// program's active window.

#include <QDialog>
#include <QMap>

#include <string>

#include "ui/widgets/DialogTemplate.h"
#include "ui/widgets/FullRowListCtrl.h"
#include "ui/widgets/TagSharingPicture.h"

class JVQSBInterface;
class QComboBox;

namespace taglink {

// The id the templates give their picture control (the bitmap's id).
constexpr int kPictureId = kTagSharingPictureId;
// The module's message box caption.
constexpr const char* kCaption = "Tagrelay";

class TagLinkDialog : public QDialog {
 public:
  TagLinkDialog(const DialogTemplate& tmpl, QWidget* parent);

  // Runs the dialog modally; answers QDialog::Accepted for OK.
  int DoModal();
  int TemplateId() const { return templateId_; }

  template <class W>
  W* Control(int id) const {
    return FindControlAs<W>(*this, id);
  }
  FullRowListCtrl* List(int id) const { return lists_.value(id); }

  // The window a dialog opened by the module runs on: the program's active
  // window.
  static QWidget* ActiveWindow();

 protected:
  virtual void OnOK() { accept(); }
  virtual void OnCancel() { reject(); }
  // Attaches the template's list view as a full-row list.
  FullRowListCtrl* AttachList(int id);

 private:
  int templateId_ = 0;
  QMap<int, FullRowListCtrl*> lists_;
};

// Lists' and combos' small helpers.
// Appends a row of texts as a change of the program's own.
int AppendRow(FullRowListCtrl& list, const std::vector<std::string>& texts);
// Left-aligned columns of one width in pixels.
void MakeColumns(FullRowListCtrl& list, const std::vector<const char*>& titles, int width);
std::string RowText(const FullRowListCtrl& list, int row, int column);
// The case-insensitive sort of a sorted combo box, then the items.
void FillSortedCombo(QComboBox& combo, std::vector<std::string> items);

}  // namespace taglink
