/*
 * Wraps the shared function key editor in a dialog for one block, and asks which kind of key or
 * strip to edit in a second, small dialog. The constructor builds the editor over the block's
 * keys, and Init fills it, sets up the resize layout and restores the saved placement. From then
 * on the editor works through the Host methods, which pass its changes on to the block's size, the
 * document and the views. Closing by way of done stores the placement and tells the views to
 * redraw.
 */
#include "views/CDiaLocalFunctionkeys.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QTreeWidget>

#include <cstdio>

#include "app/ChildFrame.h"
#include "app/Document.h"
#include "model/blocks/DBlock.h"
#include "model/blocks/DKeyField.h"
#include "model/contents/KeyContainer.h"
#include "model/contents/ListItemRules.h"
#include "model/core/CurrentContext.h"
#include "model/core/OemText.h"
#include "platform/Profile.h"
#include "terminal/models/TerminalModel.h"
#include "ui/CFormViewGeneral.h"
#include "ui/DialogRegistry.h"
#include "ui/FullRowListCtrl.h"
#include "ui/ResizeLayout.h"

namespace {

const DialogTemplate kTemplate{CDiaLocalFunctionkeys::kTemplateId, "Local Functionkeys",
                               FunctionKeyEditor::kTemplateWidth, FunctionKeyEditor::kTemplateHeight,
                               FunctionKeyEditor::Controls()};

const ControlSpec kChoiceControls[] = {
    {CDiaEditTextstripOrFunctionKey::kTextStrip, ControlKind::PushButton, "&Text strip", 7, 7, 56, 14},
    {CDiaEditTextstripOrFunctionKey::kLocal, ControlKind::PushButton, "&Local key", 67, 7, 56, 14},
    {CDiaEditTextstripOrFunctionKey::kGlobal, ControlKind::PushButton, "&Global key", 127, 7, 56, 14},
    {2, ControlKind::PushButton, "Cancel", 187, 7, 50, 14},
};
const DialogTemplate kChoiceTemplate{CDiaEditTextstripOrFunctionKey::kTemplateId, "Edit textstrip or function key?",
                                     244, 28, kChoiceControls};

constexpr const char* kSection = "Position";
constexpr const char* kPlacementEntry = "LocalFunctionKey";
constexpr const char* kColumnsEntry = "LocalFunctionKey_ListCtrl";

// Carries the row from the caller to the next dialog's Init, which reads it once and resets it.
int g_rowToSelect = 0;

TerminalModel* Model() { return GetCurrentTerminal(); }

// Each pair is the first key number and the count. Without a terminal or an on-screen key range
// the list is empty.
std::vector<std::pair<int, int>> LocalRange() {
  std::vector<std::pair<int, int>> ranges;
  if (TerminalModel* model = Model())
    if (NumberRange* local = model->GetOnScreenKeyRange()) ranges.emplace_back(local->GetFirst(), local->GetCount());
  return ranges;
}

// The key field range when the terminal has key fields at all.
NumberRange* KeyFieldRange() {
  TerminalModel* model = Model();
  if (!model || !model->GetDKeyFieldCodec()) return nullptr;
  NumberRange* range = model->GetKeyFieldRange();
  // A range with no keys counts as none, so the extra column is left out and Init passes false for
  // the key field button.
  return range && range->GetCount() > 0 ? range : nullptr;
}

}  // namespace

void CDiaLocalFunctionkeys::SetRowToSelect(int row) { g_rowToSelect = row; }

CDiaLocalFunctionkeys::CDiaLocalFunctionkeys(DBlock& block, CJVWinDoc* doc, QWidget* parent)
    : CDiaGeneral(&kTemplate, parent), block_(block), doc_(doc) {
  editor_ = std::make_unique<FunctionKeyEditor>(*this, *this, block.GetKeys(), LocalRange());
  editor_->SetKeyFieldShown(true);
  if (KeyFieldRange()) {
    editor_->SetExtraColumns({"Key field"});
    // Must match the place where the editor puts its extra column: index 4 means that four columns
    // stand before it. The -1 it has otherwise makes WriteExtraColumns do nothing.
    keyFieldColumn_ = 4;
  }
  if (auto* keyField = FindControlAs<QAbstractButton>(*this, FunctionKeyEditor::kKeyField))
    connect(keyField, &QAbstractButton::clicked, this, [this] { OnKeyField(); });
  // Exit is the dialog's Cancel (its discard question, then the end).
  setSizeGripEnabled(true);
}

CDiaLocalFunctionkeys::~CDiaLocalFunctionkeys() = default;

void CDiaLocalFunctionkeys::Init() {
  // Taken and cleared before use, so a dialog opened later without SetRowToSelect starts at row 0.
  const int row = g_rowToSelect;
  g_rowToSelect = 0;
  editor_->Init(row);
  setWindowTitle("Local function keys");
  EnableForDialog(Control(FunctionKeyEditor::kKeyField), kKeyfieldDialog, KeyFieldRange() != nullptr);
  using E = FunctionKeyEditor;
  // The layout must exist before RestorePlacement: setGeometry resizes the dialog, and resizeEvent
  // moves the controls only when layout_ is set. It starts from the size the dialog has now,
  // before any saved size is applied.
  layout_ = std::make_unique<ResizeLayout>(*this, size());
  layout_->AddControlById(E::kExit, 1, 0, 1, 0);
  for (int id : {E::kClear, E::kUpdate, E::kTextStrip, E::kKeyField}) layout_->AddControlById(id, 1, 0, 0, 0);
  layout_->AddControlById(E::kList, 0, 1, 0, 1);
  for (int id : {int(E::kComment), int(E::kLevelName), 1035, 1036, 1037, 1038}) layout_->AddControlById(id, 0, 1, 0, 0);
  RestorePlacement();
}

bool CDiaLocalFunctionkeys::Validate() { return editor_->Validate(); }
void CDiaLocalFunctionkeys::Store() { editor_->Store(); }

// False means the user wants to keep editing. On true the modified mark is cleared, so the same
// changes are not asked about twice.
bool CDiaLocalFunctionkeys::ConfirmDiscard() {
  if (IsModified() && !AskDiscardChanges()) return false;
  ShowModified(false);
  return true;
}

// Goes to the document given at construction, or else to the active one. This host makes no use of
// own.
void CDiaLocalFunctionkeys::SendHint(int hint, const void* object, bool own) {
  if (doc_)
    doc_->UpdateAllViews(nullptr, hint, object);
  else
    UpdateActiveDocumentViews(nullptr, hint, object);
  (void)own;
}

void CDiaLocalFunctionkeys::MarkDocumentModified() {
  // A key stored or cleared changes the block's record: its size and the
  // blocks' total follow, as a fresh count gives them.
  contents::RecomputeSizeInOwner(block_);
  if (doc_)
    doc_->SetModifiedFlag(true);
  else if (CJVWinDoc* active = GetActiveDocument())
    active->SetModifiedFlag(true);
}

// Turns a key number into an index within the key field range. With a range that starts at 21, key
// 23 gives index 2, and the text is upper label 2, a blank and lower label 2. text is left
// untouched when the result is false.
bool CDiaLocalFunctionkeys::KeyFieldText(uint32_t number, std::string& text) const {
  NumberRange* range = KeyFieldRange();
  DKeyField* field = block_.GetKeyField();
  if (!range || !field || !range->Contains(static_cast<int>(number))) return false;
  const int i = static_cast<int>(number) - range->GetFirst();
  // Labels are read for indexes 0 to 9 only; keys further on in a longer range get an empty cell.
  if (i < 0 || i >= 10) return false;
  text = TerminalOemToAnsi(field->Upper(i).Get() + " " + field->Lower(i).Get());
  return true;
}

void CDiaLocalFunctionkeys::WriteExtraColumns(QTreeWidgetItem& row, uint32_t number) {
  if (keyFieldColumn_ < 0) return;
  std::string text;
  // The cell is emptied when there is no text, so a row never keeps the label of an earlier key.
  row.setText(keyFieldColumn_, KeyFieldText(number, text) ? FromAnsi(text) : QString());
}

void CDiaLocalFunctionkeys::OnKeyField() {
  DialogRequest request;
  request.parent = this;
  // request.object is an untyped pointer, so what goes in must be exactly the DBase pointer that a
  // handler casts back to, as the one for dialog 540 below does. A block without a key field gives
  // null here, and the method returns without opening anything.
  request.object = static_cast<DBase*>(block_.GetKeyField());
  request.number = static_cast<int>(editor_->EditedKey().No().Get());
  if (!request.object || !RunDialogOk(kKeyfieldDialog, request)) return;
  // The labels are part of the block's record.
  contents::RecomputeSizeInOwner(block_);
  QTreeWidget& list = editor_->List();
  // Painting is held back while every row is rewritten, not just that of the edited key, and must
  // be switched on again afterwards.
  list.setUpdatesEnabled(false);
  for (int i = 0; i < list.topLevelItemCount(); ++i)
    WriteExtraColumns(*list.topLevelItem(i), editor_->NumberOfRow(i));
  list.setUpdatesEnabled(true);
}

// The saved order is top, left, bottom, right. "100,50,500,650" places the dialog at x 50, y 100
// with width 600 and height 400. Fewer than four numbers, or a rectangle without positive width
// and height, leaves the geometry as it is.
void CDiaLocalFunctionkeys::RestorePlacement() {
  const std::string rect = Profile::App().GetProfileString(kSection, kPlacementEntry, "");
  long top = 0, left = 0, bottom = 0, right = 0;
  if (!rect.empty() && std::sscanf(rect.c_str(), "%ld,%ld,%ld,%ld", &top, &left, &bottom, &right) == 4 &&
      right > left && bottom > top)
    setGeometry(static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
                static_cast<int>(bottom - top));
  const std::string widths = Profile::App().GetProfileString(kSection, kColumnsEntry, "");
  if (widths.empty()) return;
  QTreeWidget& list = editor_->List();
  const std::vector<int> parsed = ParseColumnWidths(widths, list.columnCount());
  // A width of 0 or less is skipped, so a damaged entry cannot hide a column.
  for (int i = 0; i < static_cast<int>(parsed.size()); ++i)
    if (parsed[static_cast<size_t>(i)] > 0) list.setColumnWidth(i, parsed[static_cast<size_t>(i)]);
}

void CDiaLocalFunctionkeys::SavePlacement() {
  // Writes once per dialog, even if done is reached again.
  if (saved_) return;
  saved_ = true;
  const QRect r = geometry();
  char text[64];
  // Bottom and right are computed as edge plus extent because QRect::bottom() and right() lie one
  // pixel short of that. With top 100 and height 400 this writes 500, not 499; otherwise the
  // dialog would shrink by a pixel at each opening.
  std::snprintf(text, sizeof text, "%ld,%ld,%ld,%ld", static_cast<long>(r.top()), static_cast<long>(r.left()),
                static_cast<long>(r.top() + r.height()), static_cast<long>(r.left() + r.width()));
  Profile::App().WriteProfileString(kSection, kPlacementEntry, text);
  QTreeWidget& list = editor_->List();
  std::vector<int> widths;
  for (int i = 0; i < list.columnCount(); ++i) widths.push_back(list.columnWidth(i));
  Profile::App().WriteProfileString(kSection, kColumnsEntry, FormatColumnWidths(widths));
  // The editors of the block draw its keys again.
  SendHint(kBlockChangedHint, &block_.No(), false);
}

// In QDialog both accept and reject end here, so the placement is kept whichever way the dialog
// closes. It is saved before the base class ends the dialog.
void CDiaLocalFunctionkeys::done(int result) {
  SavePlacement();
  CDiaGeneral::done(result);
}

void CDiaLocalFunctionkeys::resizeEvent(QResizeEvent* e) {
  // Resize events can arrive before Init has made the layout.
  if (layout_) layout_->Resize(e->size().width(), e->size().height());
  CDiaGeneral::resizeEvent(e);
}

// ------------------------------------------------------------ dialog 376

CDiaEditTextstripOrFunctionKey::CDiaEditTextstripOrFunctionKey(QWidget* parent) : QDialog(parent) {
  BuildDialogControls(*this, kChoiceTemplate);
  // Pairs each button with the flag it sets. The init capture chosen = chosen is needed because a
  // lambda could not capture a structured binding by name before C++20.
  for (auto [id, chosen] : {std::pair{int(kTextStrip), &textStripChosen}, std::pair{int(kLocal), &localChosen},
                            std::pair{int(kGlobal), &globalChosen}})
    if (auto* b = FindControlAs<QAbstractButton>(*this, id))
      connect(b, &QAbstractButton::clicked, this, [this, chosen = chosen] { Choose(*chosen); });
  if (auto* cancel = FindControlAs<QAbstractButton>(*this, 2)) connect(cancel, &QAbstractButton::clicked, this, &QDialog::reject);
}

void CDiaEditTextstripOrFunctionKey::Prepare() {
  if (!textStripAllowed) setWindowTitle("Edit global or local function key?");
  const std::pair<int, bool> buttons[] = {{kGlobal, globalAllowed}, {kLocal, localAllowed}, {kTextStrip, textStripAllowed}};
  for (auto [id, allowed] : buttons)
    if (QWidget* b = FindControl(*this, id)) b->setEnabled(allowed);
  // The first allowed choice wins in the order local, global, text strip. With local not allowed
  // and global allowed, the global button becomes the default and takes the focus.
  const int preferred = localAllowed ? kLocal : globalAllowed ? kGlobal : textStripAllowed ? kTextStrip : 0;
  // All four buttons are visited, Cancel included, so that the default is taken away from every
  // other one. If nothing is allowed, the defaults stay as they were built.
  if (preferred)
    for (int id : {int(kTextStrip), int(kLocal), int(kGlobal), 2})
      if (auto* b = FindControlAs<QPushButton>(*this, id)) {
        b->setDefault(id == preferred);
        if (id == preferred) b->setFocus(Qt::OtherFocusReason);
      }
}

// chosen refers to one of the three flags cleared first, so it has to be set after the clearing.
// Exactly one flag is true when the dialog is accepted.
void CDiaEditTextstripOrFunctionKey::Choose(bool& chosen) {
  globalChosen = localChosen = textStripChosen = false;
  chosen = true;
  accept();
}

// Prepare runs here and not in the constructor because the caller sets the allowed flags in
// between.
int CDiaEditTextstripOrFunctionKey::DoModal() {
  ActiveWindowKeeper keeper(this);
  Prepare();
  return exec();
}

void RegisterLocalFunctionKeyDialogs() {
  RegisterDialog(CDiaLocalFunctionkeys::kTemplateId, [](DialogRequest& r) {
    // The untyped pointer goes back to DBase first, and the dynamic cast then turns away null and
    // objects that are not blocks.
    auto* block = dynamic_cast<DBlock*>(static_cast<DBase*>(r.object));
    if (!block) return static_cast<int>(QDialog::Rejected);
    // Has to come before DoModal, since Init is what picks the row up.
    CDiaLocalFunctionkeys::SetRowToSelect(r.number);
    CDiaLocalFunctionkeys dlg(*block, GetActiveDocument(), r.parent);
    return dlg.DoModal();
  });
  RegisterDialog(CDiaEditTextstripOrFunctionKey::kTemplateId, [](DialogRequest& r) {
    CDiaEditTextstripOrFunctionKey dlg(r.parent);
    TerminalModel* model = GetCurrentTerminal();
    NumberRange* local = model ? model->GetOnScreenKeyRange() : nullptr;
    dlg.globalAllowed = true;
    dlg.localAllowed = local && local->Contains(r.number);
    dlg.textStripAllowed = r.text == "strip";
    const int result = dlg.DoModal();
    // The request's number goes in as the key and comes out as the choice; on Cancel it keeps the
    // key number. Choose leaves exactly one flag set, so 3 needs no test of its own.
    if (result == QDialog::Accepted) r.number = dlg.localChosen ? 1 : dlg.globalChosen ? 2 : 3;
    return result;
  });
}
