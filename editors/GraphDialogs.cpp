/*
 * Builds two modal dialogs from control tables and registers them by template id: one asks how to
 * create a series of rows or columns, the other lets the user pick one of several objects. The Run
 * functions pack a DialogRequest, go through the registry and read the answer back from its text
 * or number field. RegisterGraphDialogs has to run first so that the registry knows both dialogs.
 * The object selection routine reaches the same pick dialog through SelectObjectRun.
 */
#include "editors/GraphDialogs.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include "app/ChildFrame.h"
#include "app/MainFrame.h"
#include "model/blocks/DGrObject.h"
#include "model/core/OemText.h"
#include "platform/CodePage.h"
#include "platform/UserPrompt.h"
#include "render/ObjectSelection.h"
#include "ui/DialogRegistry.h"
#include "ui/DialogTemplate.h"

namespace {

// The captions of 704, 705 and 859 are those for rows; ShowKind swaps them when columns are
// chosen. The ids are repeated as plain numbers in the code below, so both places must change
// together.
constexpr ControlSpec kSeriesControls[] = {
    {857, ControlKind::GroupBox, "Create series of", 7, 7, 80, 40},
    {702, ControlKind::RadioButton, "&Rows", 14, 18, 60, 10, kStyleGroup},
    {703, ControlKind::RadioButton, "&Columns", 14, 31, 60, 10},
    {858, ControlKind::GroupBox, "Direction", 95, 7, 80, 40},
    {704, ControlKind::RadioButton, "&Down", 102, 18, 60, 10, kStyleGroup},
    {705, ControlKind::RadioButton, "&Up", 102, 31, 60, 10},
    {859, ControlKind::Static, "Number of new rows:", 7, 56, 100, 8},
    {528, ControlKind::Edit, nullptr, 110, 54, 40, 12, kStyleNone, 5},
    {1, ControlKind::DefPushButton, "OK", 37, 76, 50, 14},
    {2, ControlKind::PushButton, "Cancel", 95, 76, 50, 14},
};
const DialogTemplate kSeriesTemplate{366, "Create series", 182, 97, kSeriesControls};

constexpr ControlSpec kSelectControls[] = {
    {712, ControlKind::ListBox, nullptr, 7, 7, 150, 90},
    {1, ControlKind::DefPushButton, "OK", 20, 102, 50, 14},
    {2, ControlKind::PushButton, "Cancel", 90, 102, 50, 14},
};
const DialogTemplate kSelectTemplate{332, "Select object to edit", 164, 123, kSelectControls};

template <class W>
W* Control(QDialog& d, int id) {
  return FindControlAs<W>(d, id);
}

void ConnectButtons(QDialog& d) {
  // QDialog::accept is virtual, so the click runs the overrides below, which check the input
  // before they let the dialog close.
  if (auto* ok = Control<QPushButton>(d, 1)) QObject::connect(ok, &QPushButton::clicked, &d, &QDialog::accept);
  if (auto* cancel = Control<QPushButton>(d, 2)) QObject::connect(cancel, &QPushButton::clicked, &d, &QDialog::reject);
}

}  // namespace

CDiaCreateSeries::CDiaCreateSeries(QWidget* parent) : QDialog(parent) {
  BuildDialogControls(*this, kSeriesTemplate);
  ConnectButtons(*this);
  if (auto* rows = Control<QRadioButton>(*this, 702)) connect(rows, &QRadioButton::clicked, this, [this] { ShowKind(false); });
  if (auto* columns = Control<QRadioButton>(*this, 703))
    connect(columns, &QRadioButton::clicked, this, [this] { ShowKind(true); });
  if (auto* rows = Control<QRadioButton>(*this, 702)) rows->setChecked(true);
  // setChecked does not send clicked, so the captions for the initial choice are set by hand.
  ShowKind(false);
  if (auto* down = Control<QRadioButton>(*this, 704)) down->setChecked(true);
  if (auto* count = Control<QLineEdit>(*this, 528)) count->setFocus();
}

void CDiaCreateSeries::ShowKind(bool columns) {
  // Only the captions change with the kind. Button 704 remains direction 0 (Down or Right) and 705
  // remains direction 1 (Up or Left).
  if (auto* a = Control<QRadioButton>(*this, 704)) a->setText(columns ? "&Right" : "&Down");
  if (auto* b = Control<QRadioButton>(*this, 705)) b->setText(columns ? "&Left" : "&Up");
  if (auto* label = Control<QLabel>(*this, 859)) label->setText(columns ? "Number of new columns:" : "Number of new rows:");
}

void CDiaCreateSeries::accept() {
  auto* count = Control<QLineEdit>(*this, 528);
  bool whole = false;
  // Empty text, 2.5 or a number too large for int leaves whole false, as does a missing edit
  // control. Zero and negative numbers pass.
  const int value = count ? count->text().trimmed().toInt(&whole) : 0;
  if (!whole) {
    // The count stays to be mended; the dialog stays open.
    ShowMessage("Please enter an integer.", "Create series", PromptIcon::Warning);
    if (count) count->setFocus();
    return;
  }
  auto* columns = Control<QRadioButton>(*this, 703);
  auto* up = Control<QRadioButton>(*this, 705);
  // The results are stored only after the count has been accepted. Kind 1 means columns, and a
  // button that is missing counts as not checked.
  kind_ = columns && columns->isChecked() ? 1 : 0;
  direction_ = up && up->isChecked() ? 1 : 0;
  count_ = value;
  QDialog::accept();
}

CDiaSelectObjectToEdit::CDiaSelectObjectToEdit(const std::vector<DGrObject*>& candidates, QWidget* parent)
    : QDialog(parent) {
  BuildDialogControls(*this, kSelectTemplate);
  ConnectButtons(*this);
  list_ = Control<QListWidget>(*this, 712);
  auto* ok = Control<QPushButton>(*this, 1);
  // Without a list there is nothing to choose, and accept then refuses to close the dialog.
  if (!list_) return;
  // The display names are terminal texts: shown in the window's characters.
  for (DGrObject* o : candidates) list_->addItem(FromAnsi(TerminalOemToAnsi(o->GetDisplayName())));
  if (list_->count() > 0) list_->setCurrentRow(0);
  auto follow = [this, ok] {
    if (ok) ok->setEnabled(list_->currentRow() >= 0);
  };
  connect(list_, &QListWidget::currentRowChanged, this, follow);
  connect(list_, &QListWidget::itemDoubleClicked, this, [this] { accept(); });
  // The first row was selected before the signal was connected, so the OK button is set once by
  // hand. With no candidates the current row is -1 and OK starts disabled.
  follow();
}

void CDiaSelectObjectToEdit::accept() {
  if (!list_ || list_->currentRow() < 0) return;
  // The list has one item per candidate in the same order, so the row number is also the index
  // into the candidates.
  chosen_ = list_->currentRow();
  QDialog::accept();
}

namespace {

// The object selection routine's dialog: dialog 332 over the candidates.
// It has no parent of its own: as every unowned dialog of the program it
// belongs to the main window and is centred over it.
class SelectObjectRun : public ObjectSelectionDialog {
 public:
  explicit SelectObjectRun(const std::vector<DBase*>& candidates) {
    // Candidates that are not a DGrObject are dropped, so chosen_ is an index into objects_ and
    // not into the list passed in.
    for (DBase* c : candidates)
      if (auto* o = dynamic_cast<DGrObject*>(c)) objects_.push_back(o);
  }
  bool RunModal() override {
    chosen_ = RunSelectObjectDialog(objects_, GetMainFrame());
    return chosen_ >= 0;
  }
  DBase* GetChosenObject() const override {
    // Before RunModal, or after a cancel, chosen_ is -1 and the answer is null.
    return chosen_ >= 0 && chosen_ < static_cast<int>(objects_.size()) ? objects_[static_cast<size_t>(chosen_)]
                                                                       : nullptr;
  }

 private:
  std::vector<DGrObject*> objects_;
  int chosen_ = -1;
};

}  // namespace

void RegisterGraphDialogs() {
  InstallObjectSelectionDialog(
      [](const std::vector<DBase*>& candidates) { return std::make_unique<SelectObjectRun>(candidates); });
  RegisterDialog(CDiaCreateSeries::kTemplateId, [](DialogRequest& r) {
    CDiaCreateSeries dialog(r.parent);
    const int result = dialog.exec();
    // The answer travels as text in the order kind, direction, count: three new columns to the
    // left give "1 1 3". RunCreateSeriesDialog parses it in that order, so the two must stay in
    // step.
    if (result == QDialog::Accepted)
      r.textOut = std::to_string(dialog.Kind()) + " " + std::to_string(dialog.Direction()) + " " +
                  std::to_string(dialog.Count());
    return result;
  });
  RegisterDialog(CDiaSelectObjectToEdit::kTemplateId, [](DialogRequest& r) {
    // The cast is unchecked, so whoever fills context must pass a pointer to exactly this vector
    // type. A null context gives an empty list.
    auto* candidates = static_cast<const std::vector<DGrObject*>*>(r.context);
    CDiaSelectObjectToEdit dialog(candidates ? *candidates : std::vector<DGrObject*>{}, r.parent);
    const int result = dialog.exec();
    if (result == QDialog::Accepted) r.number = dialog.Chosen();
    return result;
  });
}

bool RunCreateSeriesDialog(int& kind, int& direction, int& count, QWidget* parent) {
  DialogRequest request;
  request.parent = parent;
  if (!RunDialogOk(CDiaCreateSeries::kTemplateId, request)) return false;
  // Parsing goes into locals, so the caller's variables stay untouched unless all three numbers
  // are read.
  int k = 0, d = 0, n = 0;
  if (std::sscanf(request.textOut.c_str(), "%d %d %d", &k, &d, &n) != 3) return false;
  kind = k, direction = d, count = n;
  return true;
}

int RunSelectObjectDialog(const std::vector<DGrObject*>& candidates, QWidget* parent) {
  DialogRequest request;
  request.parent = parent;
  request.context = &candidates;
  // Starting at -1 means that a run which ends with OK but sets no number still reads as nothing
  // chosen, the same answer as a cancel.
  request.number = -1;
  if (!RunDialogOk(CDiaSelectObjectToEdit::kTemplateId, request)) return -1;
  return request.number;
}
