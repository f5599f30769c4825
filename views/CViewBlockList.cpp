/*
 * Shows the project's blocks as rows of number, kind, size and name, and runs the commands on
 * them: new, header, open, delete, copy, cut and paste. A row keeps just its block's number; a
 * command looks the block up again in the project's container, since rows outlive no rebuild.
 * Commands change the container, tell the other windows through numbered update hints, then call
 * Refresh and UpdateButtons in that order, because the button states follow the selection that
 * Refresh restores. Hints from other windows end in the same two calls. The paste is a free
 * function taking a document and a sender, so it does not depend on this list.
 */
#include "views/CViewBlockList.h"

#include "ui/ResizeLayout.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>

#include <algorithm>
#include <set>

#include "app/ChildFrame.h"
#include "app/Document.h"
#include "app/Launchers.h"
#include "codec/RecordCodec.h"
#include "model/blocks/DTextBlock.h"
#include "editors/BlockClipboard.h"
#include "model/blocks/DBlock.h"
#include "model/contents/BlockContainer.h"
#include "model/contents/Main.h"
#include "model/core/CurrentContext.h"
#include "model/core/DProject.h"
#include "model/core/OemText.h"
#include "platform/StringTable.h"
#include "platform/UserPrompt.h"
#include "print/WaitCursor.h"
#include "model/core/SmallUtilities.h"
#include "terminal/models/TerminalModel.h"
#include "ui/DialogRegistry.h"
#include "ui/DialogTemplate.h"
#include "ui/FullRowListCtrl.h"

namespace {

// The margins add up to the template's 304 by 164: the buttons end at 247 + 50 = 297, and both the
// list and the Exit button end at 157, which leaves 7 on the right and at the bottom.
const ControlSpec kControls[] = {
    {984, ControlKind::ListView, nullptr, 7, 7, 232, 150},
    {5, ControlKind::PushButton, "&New...", 247, 7, 50, 14},
    {4, ControlKind::PushButton, "&Open", 247, 25, 50, 14},
    {3, ControlKind::PushButton, "He&ader", 247, 43, 50, 14},
    {223, ControlKind::PushButton, "&Delete", 247, 61, 50, 14},
    {1, ControlKind::PushButton, "E&xit", 247, 143, 50, 14},
};
const DialogTemplate kTemplate{117, nullptr, 304, 164, kControls};

struct Column {
  const char* title;
  int width;
};
// The order must match the texts Refresh gives each item, and Init sets and loops over a literal 4
// columns, so a new column needs all three places changed.
constexpr Column kColumns[] = {{"No:", 50}, {"Type", 75}, {"Size", 50}, {"Block Name", 100}};

constexpr const char* kNoEditor = "The block editors are not part of this build yet.";

// Stays 0 until RegisterPrivateClipboardFormat has run.
unsigned g_clipboardFormat = 0;

DBlock* AsBlock(DBase* b) { return dynamic_cast<DBlock*>(b); }

// A block that is both graphic and system gets the system text, as the first test excludes it. The
// last text is for what is neither.
std::string KindText(const DBlock& b) {
  if (b.IsGraphicBlock() && !b.IsSystemBlock()) return LoadString(14417);
  if (b.IsSystemBlock()) return LoadString(14422);
  return LoadString(14419);
}

// A block the terminal does not let go: system blocks, and graphic blocks
// with one of the terminal's reserved numbers.
bool IsRemovable(const DBlock& b) {
  // The system test needs no terminal. Without a current terminal the reserved numbers cannot be
  // checked, and every block that is not a system block counts as removable.
  if (b.IsSystemBlock()) return false;
  TerminalModel* t = GetCurrentTerminal();
  return !(b.IsGraphicBlock() && t && t->IsSystemBlockNumber(static_cast<int>(b.GetNumber())));
}

constexpr int kBlockContainerType = 17;

}  // namespace

void RegisterPrivateClipboardFormat() {
  // The format is a MIME type of its own here; the id only tells that it is
  // registered.
  g_clipboardFormat = 0xC000 + 1;
}

unsigned GetPrivateClipboardFormat() { return g_clipboardFormat; }

void RegisterBlockListView() {
  RegisterViewFactory(0, [](CJVWinDoc& doc, int) -> QWidget* { return new CViewBlockList(doc); });
}

CViewBlockList::CViewBlockList(CJVWinDoc& doc) : CFormViewGeneral(&kTemplate), doc_(doc) {
  list_ = FullRowListCtrl::Replace(*this, kList);
  // Answers 1 to the notice that comes before a selection change when ConfirmDiscard refuses,
  // otherwise 0. Any other notice only brings the buttons in line with the selection.
  list_->SetNotify([this](int code) {
    if (code == FullRowListCtrl::kSelectionChanging) return ConfirmDiscard() ? 0 : 1;
    UpdateButtons();
    return 0;
  });
  connect(list_, &QTreeWidget::itemDoubleClicked, this, [this] { OnCommand(kOpen); });
  // The Delete key of the list acts as the Delete button.
  auto* del = new QAction(list_);
  del->setShortcut(Qt::Key_Delete);
  // Limits the shortcut to the time the list itself has the focus, so Delete pressed in another
  // control does not reach this action.
  del->setShortcutContext(Qt::WidgetShortcut);
  list_->addAction(del);
  connect(del, &QAction::triggered, this, [this] { DeleteSelected(true); });
  for (int id : {kNew, kOpen, kHeader, kDelete, kExit})
    if (auto* b = FindControlAs<QAbstractButton>(*this, id))
      connect(b, &QAbstractButton::clicked, this, [this, id] {
        // Exit bypasses OnCommand; the other buttons go through it and so share one path with menu
        // commands and the double click.
        if (id == kExit)
          CloseView();
        else
          OnCommand(id);
      });
  Tracker().TrackControls();
}

std::string CViewBlockList::GetPrintTitle() const { return LoadString(10059); }

QTreeWidget* CViewBlockList::GetListCtrl() { return list_; }

// Null without a project or when the member is not a block container; callers have to test it.
DBlockContainer* CViewBlockList::Blocks() const {
  DProject* p = doc_.GetProject();
  return p ? dynamic_cast<DBlockContainer*>(p->GetMember(DProject::kBlocks)) : nullptr;
}

// The columns are set up before Refresh fills them. The first row is then selected, or none (-1)
// when the project has no blocks.
void CViewBlockList::Init() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  list_->setColumnCount(4);
  QStringList titles;
  for (const Column& c : kColumns) titles << QString::fromLatin1(c.title);
  list_->setHeaderLabels(titles);
  for (int i = 0; i < 4; ++i) list_->setColumnWidth(i, kColumns[i].width);
  Refresh();
  list_->SelectOnly(list_->topLevelItemCount() > 0 ? 0 : -1);
  UpdateButtons();
  QApplication::restoreOverrideCursor();
}

// Reads the number stored in column 0's user data, not the displayed text. A row that does not
// exist gives kDropNone.
uint32_t CViewBlockList::RowNumber(int row) const {
  QTreeWidgetItem* item = list_->topLevelItem(row);
  return item ? item->data(0, Qt::UserRole).toUInt() : kDropNone;
}

// Rebuilds all rows and restores the selection by block number, since row indexes shift. The drop
// number is left out, for a block that is about to be deleted but still in the container. With
// blocks 1, 2 and 5, of which 2 and 5 are selected, Refresh(2) leaves rows for 1 and 5, and 5 is
// selected again although its row went from 2 to 1.
void CViewBlockList::Refresh(uint32_t drop) {
  std::set<uint32_t> selected;
  for (int i = 0; i < list_->topLevelItemCount(); ++i)
    if (list_->IsRowSelected(i)) selected.insert(RowNumber(i));
  list_->setUpdatesEnabled(false);
  list_->Programmatic([&] {
    list_->clear();
    DBlockContainer* blocks = Blocks();
    // Leaves only the lambda: the list stays empty and its updates are still switched on again
    // below.
    if (!blocks) return;
    DProject* previous = SetCurrentProject(doc_.GetProject());
    blocks->ForEachChild([&](const DBase& child) {
      const auto* b = dynamic_cast<const DBlock*>(&child);
      if (!b || b->GetNumber() == drop) return;
      // Enough for a 64-bit value: 20 digits and the terminating zero take 21 characters.
      char size[24];
      std::snprintf(size, sizeof size, "%lu", static_cast<unsigned long>(child.GetSize()));
      auto* item = new QTreeWidgetItem({FromAnsi(const_cast<DBlock*>(b)->No().ToString()), FromAnsi(KindText(*b)),
                                        QString::fromLatin1(size),
                                        FromAnsi(TerminalOemToAnsi(const_cast<DBlock*>(b)->Name().Get()))});
      item->setData(0, Qt::UserRole, b->GetNumber());
      list_->addTopLevelItem(item);
    });
    SetCurrentProject(previous);
    for (int i = 0; i < list_->topLevelItemCount(); ++i)
      if (selected.count(RowNumber(i))) list_->SetRowSelected(i, true);
  });
  list_->setUpdatesEnabled(true);
}

// With no row selected, Open, Delete and Header are off. With several, Open and Delete are on
// without looking at the blocks, because DeleteSelected skips those that may not go.
void CViewBlockList::UpdateButtons() {
  const int count = list_->GetSelectedCount();
  bool header = false, open = false, remove = false;
  if (count == 1) {
    DBlockContainer* blocks = Blocks();
    DBlock* b = blocks ? AsBlock(blocks->FindBlock(RowNumber(list_->GetSingleSelection()))) : nullptr;
    // Set anew only for a single selection, so its readers also test that the count is 1. It
    // starts as true, which keeps Cut off when the row's block is not found.
    cutNotAllowed_ = true;
    bool removable = b != nullptr;
    if (b && !IsRemovable(*b)) removable = false;
    if (b && IsRemovable(*b)) cutNotAllowed_ = false;
    header = open = true;
    remove = removable;
  } else if (count > 1) {
    open = remove = true;
  }
  // What needs a window that is not in this build stays off, saying so.
  const bool editors = HasViewFactory(kViewTextBlock) || HasViewFactory(kViewGraphicBlock);
  struct ButtonState {
    int id;
    bool enabled;
    const char* missing;
  };
  const ButtonState states[] = {
      {kOpen, open && editors, editors ? nullptr : kNoEditor},
      {kDelete, remove, nullptr},
  };
  for (const ButtonState& s : states) {
    QWidget* b = Control(s.id);
    if (!b) continue;
    b->setEnabled(s.enabled);
    b->setToolTip(s.missing ? QString::fromLatin1(s.missing) : QString());
    b->setStatusTip(b->toolTip());
  }
  EnableForDialog(Control(kNew), kBlockHeaderDialog);
  EnableForDialog(Control(kHeader), kBlockHeaderDialog, header);
}

void CViewBlockList::NewBlock() {
  DProject* project = doc_.GetProject();
  if (!project) return;
  CurrentProjectScope scope(project);
  // Room for an empty text block, and one block more than the list has.
  TerminalModel* t = GetCurrentTerminal();
  RecordCodec* textCodec = t ? t->GetDTextBlockCodec() : nullptr;
  DTextBlock empty;
  // Without a text block codec the size asked for is 0 bytes, and the block count is still
  // checked.
  const int32_t bytes = textCodec ? textCodec->GetRecordSize(empty) : 0;
  // Both questions come before the dialog, so a refusal costs the user no input. The second is not
  // asked once the first is refused.
  if (!ConfirmProjectSizeIncrease(*project, bytes) || !ConfirmAddBlocks(project, 1)) return;
  DialogRequest request;
  request.parent = this;
  // The result is not used and the rows are not rebuilt here; OnUpdate does that when a list hint
  // arrives.
  RunDialog(kBlockHeaderDialog, request);
  UpdateButtons();
}

void CViewBlockList::EditHeader() {
  if (list_->GetSelectedCount() != 1) return;
  DBlockContainer* blocks = Blocks();
  DBlock* b = blocks ? AsBlock(blocks->FindBlock(RowNumber(list_->GetSingleSelection()))) : nullptr;
  if (!b) return;
  CurrentProjectScope scope(doc_.GetProject());
  if (EditBlockHeader(b->No())) {
    // The header may have renumbered the block: size the block it is now.
    if (DBase* now = blocks->FindBlock(b->GetNumber())) now->RecomputeSize();
  }
  Refresh();
  UpdateButtons();
}

// Deletes the selected blocks and silently passes over those IsRemovable refuses. The row indexes
// stay valid during the loop because the list is rebuilt only after it, and OnUpdate ignores hint
// 3 when this view sent it.
void CViewBlockList::DeleteSelected(bool ask) {
  const int count = list_->GetSelectedCount();
  if (count == 0) return;
  if (ask && AskUser(LoadString(10001), LoadString(11010), PromptButtons::YesNo, PromptIcon::Warning, PromptAnswer::No) !=
                 PromptAnswer::Yes)
    return;
  std::vector<int> rows(static_cast<size_t>(count));
  list_->GetSelectedItems(count, rows.data());
  QApplication::setOverrideCursor(Qt::WaitCursor);
  DProject* previous = SetCurrentProject(doc_.GetProject());
  DBlockContainer* blocks = Blocks();
  for (auto it = rows.rbegin(); blocks && it != rows.rend(); ++it) {
    const uint32_t number = RowNumber(*it);
    DBlock* b = AsBlock(blocks->FindBlock(number));
    if (!b || !IsRemovable(*b)) continue;
    // Must precede DeleteBlock: hint 3 carries a pointer to the number inside the block, and hint
    // 18 below a pointer to the block itself.
    doc_.UpdateAllViews(this, 3, &b->No());
    if (FindViewOfKind(kViewIOXReference, 0) || FindViewOfKind(kViewTest, 0)) doc_.UpdateAllViews(this, 18, b);
    blocks->DeleteBlock(number);
    doc_.SetModifiedFlag(true);
  }
  SetCurrentProject(previous);
  QApplication::restoreOverrideCursor();
  Refresh();
  UpdateButtons();
}

void CViewBlockList::CopySelected() {
  const int count = list_->GetSelectedCount();
  DBlockContainer* blocks = Blocks();
  if (count == 0 || !blocks) return;
  CurrentProjectScope scope(doc_.GetProject());
  DBlockContainer copy;
  // A new container can hold blocks it made for itself, which must not get onto the clipboard.
  copy.DeleteAll();
  for (int row = 0; row < list_->topLevelItemCount(); ++row) {
    if (!list_->IsRowSelected(row)) continue;
    DBlock* b = AsBlock(blocks->FindBlock(RowNumber(row)));
    if (!b || b->IsSystemBlock()) continue;
    auto* target = AsBlock(b->CreateSameType());
    if (!target) continue;
    target->CopyFrom(*b);
    target->SetNumber(b->GetNumber());
    // The copy carries the symbols it refers to; PasteBlocksIntoProject resolves them on the other
    // side.
    if (b->IsGraphicBlock()) EmbedReferencedSymbols(*target);
    copy.AddTail(target);
  }
  CopyContainerToClipboard(copy, true);
  // As every list's copy does (the copies took the project's symbols).
  doc_.SetModifiedFlag(true);
}

// Returns how many blocks were pasted; 0 also covers a clipboard of another kind, a missing
// project and a refused size question. A block that is skipped does not stop those after it.
int PasteBlocksIntoProject(CJVWinDoc& doc_, QWidget* sender) {
  if (!ClipboardHasKind(kBlockContainerType)) return 0;
  auto* blocks = doc_.GetProject() ? dynamic_cast<DBlockContainer*>(doc_.GetProject()->GetMember(DProject::kBlocks)) : nullptr;
  if (!blocks) return 0;
  CurrentProjectScope scope(doc_.GetProject());
  WaitCursor wait;
  std::unique_ptr<DBase> pasted = PasteContainerFromClipboard(kBlockContainerType);
  auto* source = dynamic_cast<DBlockContainer*>(pasted.get());
  if (!source) return 0;
  // Done before the size question, so that only blocks which can be pasted are counted.
  source->RemoveUnsupported(true);
  if (!ConfirmAddObjectSize(*doc_.GetProject(), *source)) return 0;
  TerminalModel* terminal = GetCurrentTerminal();
  int done = 0;
  // The pointers are gathered first because the loop renumbers the source blocks. They belong to
  // the pasted container, which lives until the function returns.
  std::vector<DBlock*> list;
  source->ForEachChild([&](DBase& c) {
    if (auto* b = AsBlock(&c)) list.push_back(b);
  });
  for (DBlock* b : list) {
    // Copy takes no system block; one the container made for itself on
    // this terminal is not pasted over the project's.
    if (b->IsSystemBlock() || (terminal && terminal->IsSystemBlockNumber(static_cast<int>(b->GetNumber())))) continue;
    uint32_t n = b->GetNumber();
    const bool graphic = b->IsGraphicBlock();
    if (blocks->FindBlock(n) && !b->IsSystemBlock() && !(terminal && terminal->IsSystemBlockNumber(static_cast<int>(n)))) {
      // The Block No dialog proposes a number; without it the block is
      // skipped, so that nothing is overwritten unasked.
      DialogRequest request;
      request.parent = sender;
      // The number goes in as the proposal and comes back as the choice. If 12 is taken and the
      // user answers 20, the block becomes 20; if the user confirms 12, the existing block 12 is
      // replaced.
      request.number = static_cast<int>(n);
      if (!HasDialog(265) || !RunDialogOk(265, request)) continue;
      n = static_cast<uint32_t>(request.number);
    }
    DBlock* existing = AsBlock(blocks->FindBlock(n));
    // Taken before the deletion below, so a block replaced by one of the other kind does not count
    // as new: no question about one block more, and hint 2 instead of 1.
    const bool fresh = existing == nullptr;
      // A text block cannot take a graphic block's contents or the reverse, so the old one goes
      // and GetOrCreateBlock makes one of the right kind under the same number.
      if (existing && existing->IsGraphicBlock() != graphic) {
      doc_.UpdateAllViews(sender, 3, &existing->No());
      if (FindViewOfKind(kViewIOXReference, 0) || FindViewOfKind(kViewTest, 0)) doc_.UpdateAllViews(sender, 18, existing);
      blocks->DeleteBlock(n);
      existing = nullptr;
    }
    if (!existing && fresh && !ConfirmAddBlocks(doc_.GetProject(), 1)) continue;
    if (!existing) existing = AsBlock(blocks->GetOrCreateBlock(n, graphic));
    if (!existing) continue;
    if (graphic) {
      // An editor open on this number gets hint 10 before CopyFrom replaces the contents it shows.
      if (QWidget* editor = FindViewOfKind(kViewGraphicBlock, static_cast<int>(n)))
        if (auto* view = dynamic_cast<ProjectView*>(editor)) view->OnUpdate(sender, 10, nullptr);
      ResolveEmbeddedSymbols(*b);
    }
    // The number is set on the source before the copy and on the target after it, so the target
    // ends up with n whether or not CopyFrom takes the number along.
    b->SetNumber(n);
    existing->CopyFrom(*b);
    existing->SetNumber(n);
    // Only the first block is announced singly. Three pasted blocks give one hint 1 or 2 here and
    // one hint 4 after the loop; a single block gives no hint 4.
    if (done == 0) doc_.UpdateAllViews(sender, fresh ? 1 : 2, &existing->No());
    if (FindViewOfKind(kViewIOXReference, 0) || FindViewOfKind(kViewTest, 0)) doc_.UpdateAllViews(sender, 20, existing);
    blocks->RecomputeSize();
    ++done;
  }
  if (done > 1) doc_.UpdateAllViews(sender, 4, nullptr);
  if (done > 0) doc_.SetModifiedFlag(true);
  return done;
}

void CViewBlockList::PasteBlocks() {
  PasteBlocksIntoProject(doc_, this);
  Refresh();
  UpdateButtons();
}

void CViewBlockList::OnUpdate(QWidget* sender, int hint, const void* hintObject) {
  switch (hint) {
    case 1:
    case 2:
    case 4:
    case 26:
      Refresh();
      UpdateButtons();
      break;
    // The block is still in the container when this hint comes, so its number is passed on to be
    // left out. The object must be the block's number property, as nothing checks the cast from
    // void.
    case 3:
      if (sender != this && hintObject) {
        Refresh(static_cast<const UIntProperty*>(hintObject)->Get());
        UpdateButtons();
      }
      break;
    default:
      break;
  }
}

// A command whose button is disabled is still answered with true and does nothing. The test is
// needed because a double click sends kOpen whatever the button's state.
bool CViewBlockList::OnCommand(int id) {
  switch (id) {
    case kDelete:
    case ID_EDIT_CLEAR:
      DeleteSelected(true);
      return true;
    case ID_EDIT_COPY:
      CopySelected();
      return true;
    case ID_EDIT_CUT:
      // One block that may not be removed is not even copied. In a larger selection each step
      // applies its own rule, and the deletion does not ask again.
      if (cutNotAllowed_ && list_->GetSelectedCount() == 1) return true;
      CopySelected();
      DeleteSelected(false);
      return true;
    case ID_EDIT_PASTE:
      PasteBlocks();
      return true;
    case kNew:
      if (Control(kNew)->isEnabled()) NewBlock();
      return true;
    case kHeader:
      if (Control(kHeader)->isEnabled()) EditHeader();
      return true;
    case kOpen:
      if (!Control(kOpen)->isEnabled()) return true;
      // Goes from the last row up, so the first selected row is opened last. The loop ends at the
      // first block whose window cannot be opened, leaving the rows above it unopened.
      for (int row = list_->topLevelItemCount() - 1; row >= 0; --row) {
        if (!list_->IsRowSelected(row)) continue;
        DBlock* b = Blocks() ? AsBlock(Blocks()->FindBlock(RowNumber(row))) : nullptr;
        if (!b) continue;
        if (b->IsSystemBlock()) {
          // A system block has no editor: its header is what there is.
          EditBlockHeader(b->No());
          Refresh();
          continue;
        }
        const int kind = b->IsGraphicBlock() ? kViewGraphicBlock : kViewTextBlock;
        if (!HasViewFactory(kind) || !OpenViewOfKind(kind, static_cast<int>(b->GetNumber()))) break;
      }
      UpdateButtons();
      return true;
    default:
      return CFormViewGeneral::OnCommand(id);
  }
}

// The Cut test mirrors the one in OnCommand; the two must change together.
bool CViewBlockList::OnUpdateCommand(int id, CommandState& s) {
  switch (id) {
    case ID_EDIT_CLEAR:
    case ID_EDIT_COPY:
      s.enabled = list_->GetSelectedCount() > 0;
      return true;
    case ID_EDIT_CUT:
      s.enabled = list_->GetSelectedCount() > 0 && !(cutNotAllowed_ && list_->GetSelectedCount() == 1);
      return true;
    case ID_EDIT_PASTE:
      s.enabled = ClipboardHasKind(kBlockContainerType);
      return true;
    default:
      return CFormViewGeneral::OnUpdateCommand(id, s);
  }
}

// Covers a Delete key that reaches the view itself, where the list's own shortcut does not apply.
void CViewBlockList::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Delete) {
    DeleteSelected(true);
    return;
  }
  CFormViewGeneral::keyPressEvent(e);
}

void CViewBlockList::RegisterLayout() {
  for (int id : {kNew, kOpen, kHeader, kDelete, kExit}) Layout()->AddControlById(id, 1, 0, 0, 0);
  Layout()->AddControl(list_, 0, 1, 0, 1);
}
