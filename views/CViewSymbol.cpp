/*
 * Shows the project's symbols in a sorted list, with a form, a preview and buttons below and
 * beside it for changing, importing, exporting, creating, copying and deleting them. The controls
 * edit form_, a working symbol apart from the project's own; LoadSelection copies the selected
 * symbol into it, ShowSymbol puts it on screen, and OnUpdateSymbol writes it back. List rows carry
 * only a symbol's address, which is checked against the container before use. Changes are told to
 * the document's other views through numbered hints, and OnUpdate takes the same hints from them.
 * Init must run before the controls are used, since it creates form_.
 */
#include "views/CViewSymbol.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QDate>
#include <QFrame>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>

#include <cstdio>

#include "app/ChildFrame.h"
#include "app/Document.h"
#include "editors/CSymbolView.h"
#include "editors/SymbolNameRules.h"
#include "editors/SymbolPalette.h"
#include "model/contents/BlockContainer.h"
#include "model/contents/ListItemRules.h"
#include "model/contents/ProjectAccess.h"
#include "model/contents/Symbol.h"
#include "model/contents/SymbolContainer.h"
#include "model/core/CurrentContext.h"
#include "model/core/DProject.h"
#include "model/core/OemText.h"
#include "platform/StringTable.h"
#include "platform/UserPrompt.h"
#include "terminal/models/TerminalModel.h"
#include "ui/DialogRegistry.h"
#include "ui/FileDialogs.h"
#include "ui/FullRowListCtrl.h"
#include "ui/OemControls.h"
#include "ui/ResizeLayout.h"

namespace {

// The four numbers are left, top, width and height. The list and the preview share a right edge at
// 267 (7 + 260 and 105 + 162), which leaves the button column at 275 free.
const ControlSpec kControls[] = {
    {CViewSymbol::kList, ControlKind::ListView, nullptr, 7, 7, 260, 110},
    {313, ControlKind::Static, "Name:", 7, 125, 25, 8},
    {CViewSymbol::kNameEdit, ControlKind::Edit, "", 35, 123, 62, 12, kStyleOemFont},
    {CViewSymbol::kTransparentGroup, ControlKind::GroupBox, "Transp. Color", 7, 140, 90, 42},
    {CViewSymbol::kEnable, ControlKind::CheckBox, "Enable", 14, 152, 50, 10},
    {CViewSymbol::kColor, ControlKind::ColorButton, "Color", 14, 164, 60, 14},
    {CViewSymbol::kColorsGroup, ControlKind::GroupBox, "No. of Colors", 7, 185, 90, 28},
    {CViewSymbol::k16, ControlKind::RadioButton, "16", 14, 197, 30, 10, kStyleGroup},
    {CViewSymbol::k256, ControlKind::RadioButton, "256", 50, 197, 35, 10},
    {CViewSymbol::kPreview, ControlKind::Frame, nullptr, 105, 123, 162, 90},
    {CViewSymbol::kUpdate, ControlKind::PushButton, "&Update", 275, 7, 50, 14},
    {CViewSymbol::kExport, ControlKind::PushButton, "&Export", 275, 25, 50, 14},
    {CViewSymbol::kImport, ControlKind::PushButton, "&Import", 275, 43, 50, 14},
    {CViewSymbol::kMore, ControlKind::PushButton, "&More...", 275, 61, 50, 14},
    {CViewSymbol::kDelete, ControlKind::PushButton, "&Delete", 275, 79, 50, 14},
    {CViewSymbol::kCreate, ControlKind::PushButton, "&Create", 275, 123, 50, 14},
    {CViewSymbol::kEdit, ControlKind::PushButton, "Edi&t", 275, 141, 50, 14},
    {CViewSymbol::kDuplicate, ControlKind::PushButton, "Du&plicate", 275, 159, 50, 14},
    {CViewSymbol::kExit, ControlKind::PushButton, "E&xit", 275, 199, 50, 14},
};
const DialogTemplate kTemplate{CViewSymbol::kTemplateId, nullptr, 332, 220, kControls};

struct Column {
  const char* title;
  int width;
};
// The order must match the texts built in MakeRow, and Init counts on exactly five entries.
constexpr Column kColumns[] = {{"Name", 75}, {"X", 50}, {"Y", 50}, {"Size", 75}, {"Comment", 100}};

// These three are dialog numbers given to RunDialogOk; the fourth constant is the colour button's
// command id.
constexpr int kSymbolBrowser = 368;
constexpr int kSymbolName = 384;
constexpr int kSymbolInformation = 185;
constexpr int kColorCommand = 20028;

// A selection wanted before its row exists. Reinitialise picks it up once the list is filled and
// SelectSymbol clears it. The pointer is not owned and is only compared here.
DSymbol* g_symbolToSelect = nullptr;

std::string ChooseExportPath(QWidget* parent, const std::string& proposal) {
  CJVFileDialog dlg(false, parent);
  dlg.AddFilter("Bitmap Files (*.bmp)", "*.bmp", true);
  dlg.AddFilter("All Files (*.*)", "*.*", false);
  dlg.AddExtension(".bmp");
  dlg.SetFileName(proposal);
  return dlg.exec() == QDialog::Accepted ? dlg.GetPathName() : std::string();
}
CViewSymbol::ExportChooser g_exportChooser = &ChooseExportPath;
CViewSymbol::EditorOpener g_editorOpener = &OpenSymbolEditor;

// The preview frame: it asks its view to draw.
class PreviewFrame : public QFrame {
 public:
  explicit PreviewFrame(std::function<void(QPainter&, QSize)> draw) : draw_(std::move(draw)) {
    setFrameStyle(QFrame::Box | QFrame::Plain);
  }

 protected:
  void paintEvent(QPaintEvent* e) override {
    // The base class paints the border first; the callback then draws inside it.
    QFrame::paintEvent(e);
    QPainter p(this);
    draw_(p, size());
  }

 private:
  std::function<void(QPainter&, QSize)> draw_;
};

// The white area starts at (1,1) and is two pixels smaller each way, so the one-pixel border stays
// visible: a 100 x 60 frame gives 98 x 58. A symbol without a bitmap leaves just the white area.
void DrawSymbolPreview(QPainter& p, QSize client, const DSymbol& symbol) {
  p.fillRect(QRect(1, 1, client.width() - 2, client.height() - 2), Qt::white);
  const Dib* dib = symbol.GetDIB();
  if (!dib) return;
  const int innerW = client.width() - 2, innerH = client.height() - 2;
  // The search for a divisor below could not end with a negative inner size, because a width
  // divided down to 0 would still be larger.
  if (innerW <= 0 || innerH <= 0) return;
  // The smallest whole divisor that fits the picture inside.
  int f = 1;
  while (dib->GetWidth() / f > innerW || dib->GetHeight() / f > innerH) ++f;
  // The fill and the blit work on a second Dib, as the symbol's own one is still needed as the
  // source.
  Dib shown(*dib);
  const int transparent = symbol.GetTransparentColor();
  if (transparent >= 0) {
    // Colour 15 is laid down first and the picture is blitted over it without its transparent
    // colour, so the fill shows in those places.
    FillDIB(shown, 15);
    BlitDIB(shown, 0, 0, dib->GetWidth(), dib->GetHeight(), *dib, 0, 0, transparent);
  }
  // Pictures are shrunk but never enlarged. For 640 x 200 in an inner area of 300 x 150, f = 2
  // still gives 320, f = 3 gives 213 x 66, and that is drawn from the top left corner.
  PaintDIB(p, QRect(1, 1, dib->GetWidth() / f, dib->GetHeight() / f), shown,
           QRect(0, 0, dib->GetWidth(), dib->GetHeight()));
}

}  // namespace

void CViewSymbol::SetSymbolToSelect(DSymbol* symbol) { g_symbolToSelect = symbol; }
// An empty chooser brings back the standard file dialog, so g_exportChooser can be called without
// a test.
void CViewSymbol::SetExportChooser(ExportChooser chooser) {
  g_exportChooser = chooser ? std::move(chooser) : ExportChooser(&ChooseExportPath);
}
void CViewSymbol::SetEditorOpener(EditorOpener opener) {
  g_editorOpener = opener ? std::move(opener) : EditorOpener(&OpenSymbolEditor);
}

void RegisterSymbolListView() {
  RegisterViewFactory(kViewSymbols, [](CJVWinDoc& doc, int) -> QWidget* { return new CViewSymbol(doc); });
}

CViewSymbol::CViewSymbol(CJVWinDoc& doc) : CFormViewGeneral(&kTemplate), doc_(doc) {
  list_ = FullRowListCtrl::Replace(*this, kList);
  list_->setSortingEnabled(true);
  list_->sortByColumn(0, Qt::AscendingOrder);
  // A changing selection is answered with 1 when ConfirmDiscard says no, and 0 lets it go on. The
  // form is loaded after the change, except while ShowSymbol is filling the controls.
  list_->SetNotify([this](int code) {
    if (code == FullRowListCtrl::kSelectionChanging) return ConfirmDiscard() ? 0 : 1;
    if (code == FullRowListCtrl::kSelectionChanged && !showing_) LoadSelection();
    return 0;
  });
  // The row is loaded before editing; OnEdit follows only if exactly one symbol that still exists
  // is selected.
  connect(list_, &QTreeWidget::itemActivated, this, [this] {
    LoadSelection();
    if (SelectedSymbol()) OnEdit();
  });
  auto* del = new QAction(list_);
  del->setShortcut(Qt::Key_Delete);
  // The shortcut works only while the list has the focus, so the Delete key in the name field
  // still deletes text.
  del->setShortcutContext(Qt::WidgetShortcut);
  list_->addAction(del);
  connect(del, &QAction::triggered, this, [this] { OnDelete(); });
  ReplaceControl(*this, kNameEdit, new CQOVEditOem);
  color_ = static_cast<NotifyingColorButton*>(ReplaceControl(
      *this, kColor, new NotifyingColorButton(nullptr, QStringLiteral("Color"), [this](int colour) {
        // A picked colour goes into form_ alone; the project's symbol keeps its colour until
        // Update.
        form_->m_MaskColor.Set(static_cast<uint32_t>(colour));
        OnFormEdited();
      })));
  if (color_) color_->SetCommandId(kColorCommand);
  if (auto* edit = FindControlAs<QLineEdit>(*this, kNameEdit))
    connect(edit, &QLineEdit::textEdited, this, [this, edit] {
      // Text changes count as edits only while the field has the focus.
      if (!edit->hasFocus()) return;
      form_->SetName(SymbolNameEditText(edit));
      OnFormEdited();
    });
  if (auto* enable = FindControlAs<QCheckBox>(*this, kEnable))
    connect(enable, &QCheckBox::clicked, this, [this](bool on) {
      // Switching on starts with colour 15 and switching off stores kNone. The colour button is
      // set along with it, since it does not read form_ by itself.
      form_->m_MaskColor.Set(on ? 15 : SymbolMaskColorProperty::kNone);
      if (color_) color_->SetColor(form_->m_MaskColor);
      OnFormEdited();
    });
  if (auto* r16 = FindControlAs<QRadioButton>(*this, k16))
    connect(r16, &QRadioButton::clicked, this, [this] { OnColorDepth(DSymbol::kColors16); });
  if (auto* r256 = FindControlAs<QRadioButton>(*this, k256))
    connect(r256, &QRadioButton::clicked, this, [this] { OnColorDepth(DSymbol::kColors256); });
  ReplaceControl(*this, kPreview, new PreviewFrame([this](QPainter& p, QSize s) {
    // Painting is started by Qt and not by one of the handlers, so the callback has to set the
    // current project itself.
    CurrentProjectScope scope(doc_.GetProject());
    DrawSymbolPreview(p, s, *form_);
  }));
  struct Button {
    int id;
    void (CViewSymbol::*run)();
  };
  static constexpr Button kButtons[] = {
      {kUpdate, &CViewSymbol::OnUpdateSymbol}, {kExport, &CViewSymbol::OnExport},
      {kImport, &CViewSymbol::OnImport},       {kMore, &CViewSymbol::OnMore},
      {kDelete, &CViewSymbol::OnDelete},       {kCreate, &CViewSymbol::OnCreate},
      {kEdit, &CViewSymbol::OnEdit},           {kDuplicate, &CViewSymbol::OnDuplicate},
  };
  for (const Button& b : kButtons)
    if (auto* w = FindControlAs<QAbstractButton>(*this, b.id))
      connect(w, &QAbstractButton::clicked, this, [this, run = b.run] { (this->*run)(); });
  if (auto* exit = FindControlAs<QAbstractButton>(*this, kExit))
    connect(exit, &QAbstractButton::clicked, this, [this] { CloseView(); });
  // Comes after the replacements above, so that the final controls are the ones present when
  // tracking starts.
  Tracker().TrackControls();
}

CViewSymbol::~CViewSymbol() = default;

std::string CViewSymbol::GetPrintTitle() const { return LoadString(10064); }
QTreeWidget* CViewSymbol::GetListCtrl() { return list_; }

// Looked up anew at each call and never kept; null without a project or when the member is not a
// symbol container.
DSymbolContainer* CViewSymbol::Symbols() const {
  DProject* p = doc_.GetProject();
  return p ? dynamic_cast<DSymbolContainer*>(p->GetMember(DProject::kSymbols)) : nullptr;
}

void CViewSymbol::Init() {
  CurrentProjectScope scope(doc_.GetProject());
  DSymbolContainer* symbols = Symbols();
  // The container makes the working symbol where there is one; a plain DSymbol stands in
  // otherwise, so form_ is never null after this line.
  form_.reset(symbols ? symbols->CreateSymbol() : new DSymbol);
  list_->setColumnCount(5);
  QStringList titles;
  for (const Column& c : kColumns) titles << QString::fromLatin1(c.title);
  list_->setHeaderLabels(titles);
  for (int i = 0; i < 5; ++i) list_->setColumnWidth(i, kColumns[i].width);
  Reinitialise();
  // The keys go to the list first: arrows choose, Enter edits.
  setFocusProxy(list_);
  list_->setFocus(Qt::OtherFocusReason);
}

void CViewSymbol::RegisterLayout() {
  // The right-hand buttons keep to the right edge, the form under the list
  // keeps to the bottom, the preview grows with the width and the list with
  // both.
  for (int id : {kUpdate, kExport, kImport, kMore, kDelete}) Layout()->AddControlById(id, 1, 0, 0, 0);
  // The numbers after the id are, in order, horizontal move, horizontal growth, vertical move and
  // vertical growth. These buttons therefore follow both the right and the bottom edge without
  // changing size.
  for (int id : {kCreate, kEdit, kDuplicate, kExit}) Layout()->AddControlById(id, 1, 0, 1, 0);
  for (int id : {313, kNameEdit, kTransparentGroup, kEnable, kColor, kColorsGroup, k16, k256})
    Layout()->AddControlById(id, 0, 0, 1, 0);
  Layout()->AddControlById(kPreview, 0, 1, 1, 0);
  Layout()->AddControl(list_, 0, 1, 0, 1);
}

void CViewSymbol::Reinitialise() {
  CurrentProjectScope scope(doc_.GetProject());
  QWidget* edit = Control(kNameEdit);
  PrepareSymbolNameEdit(edit);
  FillList();
  // The first row is chosen, or none (-1) in an empty list.
  list_->SelectOnly(list_->topLevelItemCount() > 0 ? 0 : -1);
  if (DSymbol* s = SelectedSymbol()) form_->Assign(*s);
  // A waiting selection is used only if its symbol has a row; otherwise it keeps waiting for a
  // later call.
  if (g_symbolToSelect && RowOf(g_symbolToSelect) >= 0) SelectSymbol(g_symbolToSelect);
  // Shown before LoadSelection because ShowSymbol takes the changed mark off, and LoadSelection
  // goes through ConfirmDiscard.
  ShowSymbol();
  LoadSelection();
}

// Compares addresses only, so it may be asked about a symbol that is already deleted. Answers -1
// when there is no such row.
int CViewSymbol::RowOf(const DSymbol* symbol) const {
  for (int i = 0; i < list_->topLevelItemCount(); ++i)
    if (list_->topLevelItem(i)->data(0, Qt::UserRole).value<quintptr>() == reinterpret_cast<quintptr>(symbol))
      return i;
  return -1;
}

// The address stored in the row is never dereferenced; it is searched for among the container's
// children. A row left over from a deleted symbol, no selection and a multiple selection all give
// null, which callers must expect.
DSymbol* CViewSymbol::SelectedSymbol() const {
  const int row = list_->GetSingleSelection();
  if (row < 0 || list_->GetSelectedCount() != 1) return nullptr;
  const quintptr wanted = list_->topLevelItem(row)->data(0, Qt::UserRole).value<quintptr>();
  // Only a symbol that is still the project's counts.
  DSymbolContainer* symbols = Symbols();
  DSymbol* found = nullptr;
  if (symbols)
    symbols->ForEachChild([&](const DBase& c) {
      auto* s = dynamic_cast<const DSymbol*>(&c);
      if (s && reinterpret_cast<quintptr>(s) == wanted) found = const_cast<DSymbol*>(s);
    });
  return found;
}

// Without a symbol container the list is left empty.
void CViewSymbol::FillList() {
  list_->Programmatic([&] {
    list_->clear();
    DSymbolContainer* symbols = Symbols();
    if (!symbols) return;
    // All rows first, then one sort: sorting per row made a large list slow.
    list_->setSortingEnabled(false);
    QList<QTreeWidgetItem*> rows;
    symbols->ForEachChild([&](const DBase& c) {
      if (auto* s = dynamic_cast<const DSymbol*>(&c)) rows.append(MakeRow(*s));
    });
    list_->addTopLevelItems(rows);
    list_->setSortingEnabled(true);
    // Switching sorting on sorts by whatever column the header last used, so the order by name is
    // set explicitly.
    list_->sortItems(0, Qt::AscendingOrder);
  });
}

QTreeWidgetItem* CViewSymbol::MakeRow(const DSymbol& symbol) const {
  // 24 bytes are enough for the longest 64-bit value, 20 digits and the terminator.
  char size[24];
  std::snprintf(size, sizeof size, "%lu", static_cast<unsigned long>(symbol.GetSize()));
  auto* item = new QTreeWidgetItem({FromAnsi(TerminalOemToAnsi(symbol.GetName())),
                                    QString::number(symbol.m_xSize.Get()), QString::number(symbol.m_ySize.Get()),
                                    QString::fromLatin1(size), FromAnsi(TerminalOemToAnsi(symbol.m_Comment.Get()))});
  // The address is the row's identity: RowOf and SelectedSymbol find symbols by it and not by
  // name, so a rename does not break the link.
  item->setData(0, Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(&symbol)));
  return item;
}

// Answers the row where the symbol ends up. With replace the old row is removed first, so a symbol
// never gets two; if it had none, it is simply added.
int CViewSymbol::InsertItem(DSymbol* symbol, bool replace) {
  int at = -1;
  list_->Programmatic([&] {
    if (replace)
      if (int row = RowOf(symbol); row >= 0) delete list_->takeTopLevelItem(row);
    QTreeWidgetItem* item = MakeRow(*symbol);
    list_->addTopLevelItem(item);
    // The rows keep the list's ascending order of names.
    list_->sortItems(0, Qt::AscendingOrder);
    // The index is read after the sort, which may have moved the row: B added to A and C gives 1,
    // not 2.
    at = list_->indexOfTopLevelItem(item);
  });
  return at;
}

void CViewSymbol::RemoveItem(DSymbol* symbol) {
  const int row = RowOf(symbol);
  if (row < 0) return;
  list_->Programmatic([&] { delete list_->takeTopLevelItem(row); });
  const int count = list_->topLevelItemCount();
  // The selection goes to the row that moved up, or to the last one. With three rows, removing row
  // 0 selects the new row 0, and removing row 2 selects row 1.
  if (count > 0) list_->SelectOnly(row < count ? row : count - 1);
}

void CViewSymbol::SelectSymbol(DSymbol* symbol) {
  // A waiting request for this symbol is dropped even if it has no row, so it cannot come back
  // later.
  if (g_symbolToSelect == symbol) g_symbolToSelect = nullptr;
  const int row = RowOf(symbol);
  if (row < 0) return;
  list_->SelectOnly(row);
  LoadSelection();
  list_->scrollToItem(list_->topLevelItem(row));
}

// Nothing selected empties the form without asking. Otherwise ConfirmDiscard must agree before
// form_ is overwritten, and a multiple selection also gives an empty form.
void CViewSymbol::LoadSelection() {
  CurrentProjectScope scope(doc_.GetProject());
  if (list_->GetSelectedCount() == 0) {
    DSymbol empty;
    form_->Assign(empty);
  } else if (ConfirmDiscard()) {
    DSymbol* s = SelectedSymbol();
    DSymbol empty;
    form_->Assign(s && list_->GetSelectedCount() == 1 ? *s : empty);
  }
  ShowSymbol();
}

void CViewSymbol::ShowSymbol() {
  CurrentProjectScope scope(doc_.GetProject());
  // While this is set, OnFormEdited returns at once and selection notices load nothing, so filling
  // the controls does not count as an edit.
  showing_ = true;
  if (auto* r = FindControlAs<QRadioButton>(*this, k16)) r->setChecked(form_->m_NbrOfColors.GetValue() == DSymbol::kColors16);
  if (auto* r = FindControlAs<QRadioButton>(*this, k256))
    r->setChecked(form_->m_NbrOfColors.GetValue() == DSymbol::kColors256);
  if (auto* e = FindControlAs<QCheckBox>(*this, kEnable)) e->setChecked(form_->m_MaskColor.Get() != SymbolMaskColorProperty::kNone);
  if (color_) color_->SetColor(form_->m_MaskColor);
  SetSymbolNameEditText(Control(kNameEdit), form_->GetName());
  DrawPreview();
  showing_ = false;
  // The mark is cleared before UpdateButtons, which reads it to choose between Update and Edit.
  ShowModified(false);
  UpdateButtons();
}

// Update needs a changed form and Edit an unchanged one, so the two are never open together and
// the editor always starts from a symbol without pending form changes.
void CViewSymbol::UpdateButtons() {
  CurrentProjectScope scope(doc_.GetProject());
  const bool selected = SelectedSymbol() != nullptr;
  const bool modified = IsModified();
  const bool mask = form_->m_MaskColor.IsActive();
  const bool depth = form_->m_NbrOfColors.IsActive();
  const auto enable = [&](int id, bool on) {
    if (QWidget* w = Control(id)) w->setEnabled(on);
  };
  enable(kEnable, mask);
  enable(kTransparentGroup, mask);
  auto* check = FindControlAs<QCheckBox>(*this, kEnable);
  // Depends on the check box's present state, so the box must be set before this method is called,
  // as ShowSymbol does.
  enable(kColor, mask && check && check->isChecked());
  enable(k16, depth);
  enable(k256, depth);
  enable(kUpdate, selected && modified);
  enable(kEdit, selected && !modified);
  for (int id : {kExport, kDelete, kMore, kDuplicate}) enable(id, selected);
}

void CViewSymbol::DrawPreview() {
  if (QWidget* p = Control(kPreview)) p->update();
}

void CViewSymbol::paintEvent(QPaintEvent* e) { CFormViewGeneral::paintEvent(e); }

void CViewSymbol::MarkModified() { doc_.SetModifiedFlag(true); }

void CViewSymbol::OnFormEdited() {
  if (showing_) return;
  ShowModified(true);
  DrawPreview();
  UpdateButtons();
}

// Choosing the depth already set is no change and leaves the form unmarked.
void CViewSymbol::OnColorDepth(int value) {
  CurrentProjectScope scope(doc_.GetProject());
  if (form_->m_NbrOfColors.GetValue() == value) return;
  // Going down to 16 colours drops a transparent colour that is too high: 200 is replaced by kNone
  // and the box is unchecked, while 7 is kept.
  if (value == DSymbol::kColors16 && color_ && color_->GetColorValue() > 16 &&
      color_->GetColorValue() != SymbolMaskColorProperty::kNone) {
    if (auto* e = FindControlAs<QCheckBox>(*this, kEnable)) e->setChecked(false);
    form_->m_MaskColor.Set(SymbolMaskColorProperty::kNone);
    color_->SetColor(form_->m_MaskColor);
  }
  form_->SetColorDepth(value);
  if (auto* r = FindControlAs<QRadioButton>(*this, k16)) r->setChecked(value == DSymbol::kColors16);
  if (auto* r = FindControlAs<QRadioButton>(*this, k256)) r->setChecked(value == DSymbol::kColors256);
  OnFormEdited();
}

// ------------------------------------------------------------ buttons

void CViewSymbol::OnUpdateSymbol() {
  CurrentProjectScope scope(doc_.GetProject());
  // Taken off first, so that the row replacement and LoadSelection at the end find no pending
  // changes.
  ShowModified(false);
  if (list_->GetSelectedCount() == 0) return;
  DSymbol* selected = SelectedSymbol();
  // Rows are selected, but not exactly one symbol that still exists.
  if (!selected) {
    ShowMessage(LoadString(10081), "Warning", PromptIcon::Warning);
    LoadSelection();
    return;
  }
  QWidget* edit = Control(kNameEdit);
  const std::string name = SymbolNameEditText(edit);
  SymbolCodecRules* rules = GetSymbolCodecRules();
  if (rules && rules->IsNameCaseInsensitive() && name.find('\\') != std::string::npos) {
    ShowMessage("Symbol name may not contain '\\'.", "Symbol name", PromptIcon::Warning);
    SetSymbolNameEditText(edit, form_->GetName());
    FocusAndSelect(edit);
  } else {
    bool renamed = true;
    // An unchanged name skips the lookup, which would otherwise find the symbol itself and report
    // a clash.
    if (name != selected->GetName()) {
      if (Symbols()->FindByName(name) || IsPredefinedSymbolName(name)) {
        ShowMessage(LoadString(10066), "Warning", PromptIcon::Warning);
        // On a clash the whole form goes back to the stored symbol, so other edits are dropped as
        // well and nothing is written.
        form_->Assign(*selected);
        ShowSymbol();
        renamed = false;
      } else {
        // Hint 9 goes out twice, once while the symbol still has its old name and once with the
        // new one.
        doc_.UpdateAllViews(this, 9, selected);
        selected->SetName(name);
        form_->SetName(name);
        doc_.UpdateAllViews(this, 9, selected);
        MarkModified();
      }
    }
    // Compare answers true for equal symbols, so the copy, hint 6 and the document's changed mark
    // happen only on a real difference.
    if (renamed && !selected->Compare(*form_)) {
      selected->Assign(*form_);
      doc_.UpdateAllViews(this, 6, selected);
      MarkModified();
    }
  }
  // The row is rebuilt because its texts are fixed when it is made, and a new name can move it.
  const int row = InsertItem(selected, true);
  list_->SelectOnly(row);
  LoadSelection();
}

void CViewSymbol::OnExport() {
  CurrentProjectScope scope(doc_.GetProject());
  DSymbol* selected = SelectedSymbol();
  if (!selected) return;
  // The file is written from the stored symbol and not from form_, so the user is asked first when
  // the two differ.
  if (!selected->Compare(*form_) &&
      AskUser("The changes are not updated, continue ?", "Export", PromptButtons::YesNo, PromptIcon::Question,
              PromptAnswer::Yes) != PromptAnswer::Yes)
    return;
  const std::string path = g_exportChooser(this, TerminalOemToAnsi(selected->GetName()) + ".bmp");
  if (path.empty()) return;
  if (!selected->SaveBitmapFile(path)) ShowMessage("Failed to write " + path, {}, PromptIcon::Error);
}

// The container owns the symbol only after AddTail succeeds, and the unique_ptr lets go just then.
// On failure the symbol is deleted here, null is returned and the list stays as it was.
DSymbol* CViewSymbol::AddAndSelect(std::unique_ptr<DSymbol> fresh) {
  DSymbolContainer* symbols = Symbols();
  DSymbol* added = fresh.get();
  if (!symbols || !added || !symbols->AddTail(added)) return nullptr;
  fresh.release();
  list_->SelectOnly(InsertItem(added, false));
  return added;
}

void CViewSymbol::OnImport() {
  CurrentProjectScope scope(doc_.GetProject());
  DSymbolContainer* symbols = Symbols();
  if (!symbols) return;
  std::unique_ptr<DSymbol> fresh(symbols->CreateSymbol());
  DialogRequest request;
  request.parent = this;
  request.object = static_cast<DBase*>(fresh.get());
  // Cancel leaves the project untouched; the fresh symbol goes with its unique_ptr.
  if (!RunDialogOk(kSymbolBrowser, request)) return;
  if (DSymbol* existing = symbols->FindByName(fresh->GetName())) {
    if (AskUser(LoadString(10066), LoadString(11010), PromptButtons::OkCancel, PromptIcon::Warning,
                PromptAnswer::Ok) != PromptAnswer::Ok)
      return;
    // The other views hear of the removal while the old symbol still exists; its row goes next and
    // the object last. Deleting it earlier would hand them a dangling pointer.
    doc_.UpdateAllViews(this, 7, existing);
    RemoveItem(existing);
    DeleteChildObject(*symbols, existing);
  }
  DSymbol* added = AddAndSelect(std::move(fresh));
  if (!added) return;
  LoadSelection();
  if (DBlockContainer* blocks = GetCurrentBlockContainer()) blocks->FitObjectsToScreen();
  doc_.UpdateAllViews(this, 5, added);
  ShowModified(false);
  MarkModified();
}

void CViewSymbol::OnMore() {
  CurrentProjectScope scope(doc_.GetProject());
  DSymbol* selected = SelectedSymbol();
  if (!selected) return;
  DialogRequest request;
  request.parent = this;
  // The dialog works on form_, so its changes reach the project only through Update.
  request.object = static_cast<DBase*>(form_.get());
  if (RunDialogOk(kSymbolInformation, request) && !form_->Compare(*selected)) {
    ShowModified(true);
    UpdateButtons();
  }
}

void CViewSymbol::OnDelete() {
  CurrentProjectScope scope(doc_.GetProject());
  DSymbol* selected = SelectedSymbol();
  if (!selected) return;
  if (AskUser(LoadString(10065), LoadString(11010), PromptButtons::YesNo, PromptIcon::Warning, PromptAnswer::No) !=
      PromptAnswer::Yes)
    return;
  doc_.UpdateAllViews(this, 7, selected);
  RemoveItem(selected);
  // Last use of the pointer: the hint and the row removal both need it before this.
  DeleteChildObject(*Symbols(), selected);
  MarkModified();
  ShowModified(false);
  LoadSelection();
}

// On Cancel the name passed in is left as it was.
bool CViewSymbol::AskName(std::string& name) {
  DialogRequest request;
  request.parent = this;
  if (!RunDialogOk(kSymbolName, request)) return false;
  name = request.textOut;
  return true;
}

void CViewSymbol::OnCreate() {
  CurrentProjectScope scope(doc_.GetProject());
  std::string name;
  DSymbolContainer* symbols = Symbols();
  if (!symbols || !AskName(name)) return;
  DSymbol made;
  // The new symbol takes its other properties from the form, then gets a bitmap of its own, a name
  // and today's date. If no bitmap can be made, nothing has been added yet.
  made.Assign(*form_);
  if (!made.CreateBitmap(100, 100)) return;
  // The fill is colour 15 on a terminal with more than two colours, and 0 otherwise.
  FillDIB(const_cast<Dib&>(*made.GetDIB()), DSymbol::TerminalColorCount() > 2 ? 15 : 0);
  made.SetName(name);
  made.m_DateCreated.Set(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")).toStdString());
  std::unique_ptr<DSymbol> fresh(symbols->CreateSymbol());
  fresh->Assign(made);
  DSymbol* added = AddAndSelect(std::move(fresh));
  if (!added) return;
  // A new symbol is a change of the project (it went unmarked before).
  MarkModified();
  ShowModified(false);
  LoadSelection();
  g_editorOpener(added, true);
}

void CViewSymbol::OnEdit() {
  DSymbol* selected = SelectedSymbol();
  // A symbol with no width or no height is not opened.
  if (!selected || selected->m_xSize.Get() == 0 || selected->m_ySize.Get() == 0) return;
  g_editorOpener(selected, false);
}

void CViewSymbol::OnDuplicate() {
  CurrentProjectScope scope(doc_.GetProject());
  DSymbol* selected = SelectedSymbol();
  DSymbolContainer* symbols = Symbols();
  std::string name;
  if (!selected || !symbols || !AskName(name)) return;
  std::unique_ptr<DSymbol> fresh(symbols->CreateSymbol());
  // Copies the stored symbol, so changes not yet updated in the form are not part of the
  // duplicate.
  fresh->Assign(*selected);
  fresh->SetName(name);
  DSymbol* added = AddAndSelect(std::move(fresh));
  if (!added) return;
  MarkModified();
  LoadSelection();
  g_editorOpener(added, true);
}

// ------------------------------------------------------------ hints

void CViewSymbol::OnUpdate(QWidget* sender, int hint, const void* hintObject) {
  // The view's own handlers have already changed the list before or after sending the hint.
  if (sender == this) return;
  // The cast holds only for hints about symbols; the others must not touch the pointer.
  auto* symbol = static_cast<DSymbol*>(const_cast<void*>(hintObject));
  switch (hint) {
    // After an added (5) or changed (6) symbol the row is rebuilt or, if there is none yet,
    // inserted, so either hint may arrive first.
    case 5:
    case 6:
      if (symbol && RowOf(symbol) >= 0) {
        InsertItem(symbol, true);
      } else if (symbol) {
        InsertItem(symbol, false);
      }
      break;
    // Sent before the symbol is deleted; RemoveItem needs nothing but its address.
    case 7: if (symbol) RemoveItem(symbol); break;
    case 12: if (symbol) SelectSymbol(symbol); break;
    case 14:
      Reinitialise();
      FillList();
      break;
    case 8: FillList(); break;
    case 30:
      if (auto* edit = dynamic_cast<CQOVEditOem*>(Control(kNameEdit))) edit->ApplyTerminalFont();
      break;
    default: break;
  }
}
