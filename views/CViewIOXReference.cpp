/*
 * Shows which project objects use each I/O signal, and edits, copies and prints from that tree.
 * Init has the range dialog work on list_, Collect fills list_ from the project, and BuildTree
 * turns it into items, so Collect must run before BuildTree. Top-level item i stands for entry i
 * of list_, and each child stores the address of its owner object, which Edit casts back to a
 * pointer. OnUpdate keeps list and tree in step with the project. PrintView swaps the shared print
 * options for its own and puts them back afterwards.
 */
#include "views/CViewIOXReference.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTreeWidget>

#include <set>

#include "app/ChildFrame.h"
#include "app/Commands.h"
#include "app/Document.h"
#include "app/EditProjectObject.h"
#include "model/contents/Main.h"
#include "model/core/CurrentContext.h"
#include "model/core/DProject.h"
#include "model/core/ErrorText.h"
#include "model/core/IONameSource.h"
#include "model/core/OemText.h"
#include "platform/StringTable.h"
#include "print/PrintContext.h"
#include "print/PrintExtent.h"
#include "print/WaitCursor.h"
#include "ui/DialogRegistry.h"
#include "ui/ResizeLayout.h"

namespace {

using V = CViewIOXReference;

const ControlSpec kControls[] = {
    {V::kTree, ControlKind::ListView, nullptr, 7, 7, 250, 160},
    {V::kEdit, ControlKind::PushButton, "&Edit...", 7, 173, 50, 14},
    {V::kExpandAll, ControlKind::PushButton, "Exp&and all", 61, 173, 50, 14},
    {V::kContractAll, ControlKind::PushButton, "&Contract all", 115, 173, 50, 14},
    {V::kPrintView, ControlKind::PushButton, "&Print view", 153, 192, 50, 14},
    {V::kExit, ControlKind::PushButton, "E&xit", 207, 192, 50, 14},
};
// The size leaves a margin of 7 all round: the tree ends at 7 + 250 = 257 of 264, the lowest
// buttons at 192 + 14 = 206 of 213.
const DialogTemplate kTemplate{357, nullptr, 264, 213, kControls};

constexpr int kObjectRole = Qt::UserRole;
constexpr size_t kNameBuffer = 255;

// Project text is in the terminal's OEM code page and goes through ANSI to reach Qt; Oem takes the
// same way back for printing.
QString Shown(const std::string& oem) { return FromAnsi(TerminalOemToAnsi(oem)); }
std::string Oem(const QString& text) { return AnsiToTerminalOem(ToAnsi(text)); }

DMain* Root() { return GetCurrentMain(); }

}  // namespace

void RegisterIOXReferenceView() {
  RegisterViewFactory(kViewIOXReference, [](CJVWinDoc& doc, int) -> QWidget* { return new CViewIOXReference(doc); });
}

CViewIOXReference::CViewIOXReference(CJVWinDoc& doc) : CFormViewGeneral(&kTemplate), doc_(doc) {
  // The template's list becomes a tree.
  auto* tree = new QTreeWidget;
  tree->setHeaderHidden(true);
  tree->setColumnCount(1);
  tree_ = static_cast<QTreeWidget*>(ReplaceControl(*this, kTree, tree));
  connect(tree_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
    // A child opens its object; a signal toggles as trees do.
    if (item && item->parent()) {
      // Edit works on the selected item, so the clicked one is made current first.
      tree_->setCurrentItem(item);
      Edit();
    }
  });
  struct Button {
    int id;
    std::function<void()> run;
  };
  const Button buttons[] = {{kEdit, [this] { Edit(); }},
                            {kExpandAll, [this] { ExpandAll(true); }},
                            {kContractAll, [this] { ExpandAll(false); }},
                            {kPrintView, [this] { PrintView(); }}};
  for (const Button& b : buttons)
    if (auto* w = FindControlAs<QAbstractButton>(*this, b.id)) connect(w, &QAbstractButton::clicked, this, b.run);
  runner_ = [](CViewIOXReference& view) { return view.PrintProject(false); };
  // The shared options keep a bare pointer to this view, which the destructor has to take out
  // again.
  if (DMain* root = Root()) root->GetPrintOptions().xrefView = this;
}

CViewIOXReference::~CViewIOXReference() {
  // Restoring comes first because the saved options may hold this view's address too; clearing the
  // pointer before that would let the restore bring it back. The comparison leaves the pointer
  // alone if another view has registered since.
  RestorePrintOptions();
  if (DMain* root = Root())
    if (root->GetPrintOptions().xrefView == this) root->GetPrintOptions().xrefView = nullptr;
}

std::string CViewIOXReference::GetPrintTitle() const { return LoadString(10214); }

void CViewIOXReference::Init() {
  // The range first: Cancel closes the view.
  DialogRequest request;
  request.parent = this;
  request.object = &list_;
  if (!RunDialogOk(kRangeDialog, request)) {
    CloseView();
    return;
  }
  Collect();
  BuildTree();
}

void CViewIOXReference::RegisterLayout() {
  Layout()->AddControl(tree_, 0, 1, 0, 1);
  for (int id : {kEdit, kExpandAll, kContractAll}) Layout()->AddControlById(id, 0, 0, 1, 0);
  for (int id : {kPrintView, kExit}) Layout()->AddControlById(id, 1, 0, 1, 0);
}

void CViewIOXReference::Collect() {
  DProject* project = doc_.GetProject();
  if (!project) return;
  WaitCursor wait;
  CurrentProjectScope scope(project);
  // Emptied first, since collecting adds to what the list holds and old uses would otherwise stay.
  list_.Clear();
  project->CollectIOReferences(list_);
}

void CViewIOXReference::BuildTree() {
  DProject* project = doc_.GetProject();
  CurrentProjectScope scope(project);
  tree_->setUpdatesEnabled(false);
  tree_->clear();
  IONameSource* names = GetCurrentTagLink();
  // There is no count to loop over: the first empty entry text ends the list.
  for (int i = 0;; ++i) {
    const std::string text = list_.GetEntryText(i);
    if (text.empty()) break;
    std::string label = text;
    std::string name;
    // The name is added only when the lookup succeeds with a non-empty result: "I0.0" named
    // "Start" shows as "I0.0 Start". A name of 300 bytes is cut to 255, the address is not.
    if (names && names->IOToName(text, name) && !name.empty()) {
      if (name.size() > kNameBuffer) name.resize(kNameBuffer);
      label += " " + name;
    }
    auto* top = new QTreeWidgetItem(tree_, {Shown(label)});
    IOXRefEntry* entry = list_.GetEntry(i);
    // The item stays even without an entry, so that item and entry indexes keep matching.
    if (!entry) continue;
    for (int u = 0; u < entry->GetUseCount(); ++u) {
      DBase* owner = entry->GetUse(u)->GetOwner();
      auto* child = new QTreeWidgetItem(top, {Shown(owner ? owner->GetDisplayName() : std::string())});
      // The address is stored as a number, the form OnUpdate compares and Edit reads back. A use
      // without an owner gets an empty label and 0.
      child->setData(0, kObjectRole, QVariant::fromValue(reinterpret_cast<quintptr>(owner)));
    }
  }
  tree_->setUpdatesEnabled(true);
}

QTreeWidgetItem* CViewIOXReference::SelectedItem() const {
  const auto items = tree_->selectedItems();
  // With nothing selected the current item stands in; in an empty tree the result is null.
  return items.isEmpty() ? tree_->currentItem() : items.first();
}

void CViewIOXReference::ExpandAll(bool expand) {
  for (int i = 0; i < tree_->topLevelItemCount(); ++i) tree_->topLevelItem(i)->setExpanded(expand);
}

void CViewIOXReference::Edit() {
  QTreeWidgetItem* item = SelectedItem();
  if (!item) return;
  // A signal has no object to edit, so it is only opened to show its users.
  if (!item->parent()) {
    item->setExpanded(true);
    return;
  }
  auto* object = reinterpret_cast<DBase*>(item->data(0, kObjectRole).value<quintptr>());
  CurrentProjectScope scope(doc_.GetProject());
  EditProjectObject(object, false);
}

void CViewIOXReference::CopySelected() {
  QTreeWidgetItem* item = SelectedItem();
  QClipboard* clipboard = QApplication::clipboard();
  if (!item || !clipboard) return;
  clipboard->setText(item->text(0));
}

// Hints in kRebuild collect everything again, and 11 does so after resetting the range. Hint 18
// with an object removes just that object, while the remaining cases adjust the list for the
// object, if there is one, and rebuild the tree from it.
void CViewIOXReference::OnUpdate(QWidget*, int hint, const void* hintObject) {
  static const std::set<int> kRebuild = {1, 2, 4, 10, 14, 16, 23, 24, 25};
  if (!kRebuild.count(hint) && hint != 11 && hint != 18 && hint != 19 && hint != 20) return;
  CurrentProjectScope scope(doc_.GetProject());
  tree_->setUpdatesEnabled(false);
  QTreeWidgetItem* selected = SelectedItem();
  const QString selectedText = selected ? selected->text(0) : QString();
  const QString parentText = selected && selected->parent() ? selected->parent()->text(0) : QString();
  // The selected item may be deleted below, so from here on only this flag and the copied texts
  // are used.
  const bool hadSelection = selected != nullptr;
  std::set<QString> expanded;
  for (int i = 0; i < tree_->topLevelItemCount(); ++i)
    if (tree_->topLevelItem(i)->isExpanded()) expanded.insert(tree_->topLevelItem(i)->text(0));
  auto* object = const_cast<DBase*>(static_cast<const DBase*>(hintObject));
  if (kRebuild.count(hint)) {
    Collect();
    BuildTree();
  } else if (hint == 11) {
    list_.SetRange(IOProperty(), IOProperty());
    Collect();
    BuildTree();
  } else if (hint == 18 && object) {
    // Only the object's children go, and the signals left without one: the
    // rest of the tree, expanded items included, stays as it is.
    list_.RemoveObject(object);
    const auto key = QVariant::fromValue(reinterpret_cast<quintptr>(object));
    // Both loops run backwards so that a removal does not shift the indexes still to come. Taking
    // an item out of the tree also hands over its ownership, hence the deletes.
    for (int i = tree_->topLevelItemCount() - 1; i >= 0; --i) {
      QTreeWidgetItem* top = tree_->topLevelItem(i);
      bool removed = false;
      for (int c = top->childCount() - 1; c >= 0; --c)
        if (top->child(c)->data(0, kObjectRole) == key) {
          delete top->takeChild(c);
          removed = true;
        }
      // A signal goes only if this pass took its last child; one that had no children before
      // stays.
      if (removed && top->childCount() == 0) delete tree_->takeTopLevelItem(i);
    }
  } else {
    // Hint 19 drops the object's old uses and collects them anew, so a signal it no longer uses
    // disappears; hint 20 only adds.
    if (object && hint != 20) list_.RemoveObject(object);
    if (object && hint != 18) object->CollectIOReferences(list_);
    BuildTree();
    // Rebuilt items start collapsed. They are matched by label, so a signal whose label has
    // changed stays collapsed.
    for (int i = 0; i < tree_->topLevelItemCount(); ++i)
      if (expanded.count(tree_->topLevelItem(i)->text(0))) tree_->topLevelItem(i)->setExpanded(true);
  }
  if (hadSelection) {
    for (int i = 0; i < tree_->topLevelItemCount(); ++i) {
      QTreeWidgetItem* top = tree_->topLevelItem(i);
      QTreeWidgetItem* match = nullptr;
      // An empty parent text means a signal was selected; otherwise the child is looked for only
      // under the signal with the same label.
      if (parentText.isEmpty() && top->text(0) == selectedText) match = top;
      if (!parentText.isEmpty() && top->text(0) == parentText)
        for (int c = 0; c < top->childCount() && !match; ++c)
          if (top->child(c)->text(0) == selectedText) match = top->child(c);
      if (match) {
        tree_->setCurrentItem(match);
        match->setSelected(true);
        tree_->scrollToItem(match);
        break;
      }
    }
  }
  tree_->setUpdatesEnabled(true);
}

bool CViewIOXReference::CollectSelectionIOReferences(IOReferenceList& list) {
  QTreeWidgetItem* item = SelectedItem();
  // No selection counts as success and adds nothing to the list.
  if (!item) return true;
  CurrentProjectScope scope(doc_.GetProject());
  if (item->parent()) {
    auto* object = reinterpret_cast<DBase*>(item->data(0, kObjectRole).value<quintptr>());
    return object && object->CollectIOReferences(list);
  }
  // Relies on the tree's top-level order being that of list_.
  IOXRefEntry* entry = list_.GetEntry(tree_->indexOfTopLevelItem(item));
  if (!entry) return false;
  bool result = false;
  for (int u = 0; u < entry->GetUseCount(); ++u)
    if (DBase* owner = entry->GetUse(u)->GetOwner()) result = owner->CollectIOReferences(list);
  return result;
}

void CViewIOXReference::RestorePrintOptions() {
  // Makes a second call harmless: the destructor calls this too, and must not write old options
  // over newer ones.
  if (!replaced_) return;
  replaced_ = false;
  if (DMain* root = Root()) root->GetPrintOptions().Assign(saved_);
}

void CViewIOXReference::PrintView() {
  DMain* root = Root();
  if (!root) return;
  saved_.Assign(root->GetPrintOptions());
  replaced_ = true;
  // Only the cross-reference, as this view shows it; the print dialog
  // offers nothing else.
  PrintOptions only;
  only.printXRef = 1;
  only.printXRefAsView = 1;
  only.locked = 1;
  only.xrefView = this;
  // Assign replaces the options as a whole, so the other view's pointer is carried over by hand.
  only.blockDiagramView = saved_.blockDiagramView;
  root->GetPrintOptions().Assign(only);
  if (runner_) runner_(*this);
  // Printed or cancelled, the user's selection comes back.
  RestorePrintOptions();
}

bool CViewIOXReference::PrintSection(PrintContext& ctx, PrintExtent& extent, const PrintOptions& options) {
  if (!options.printXRef) return true;
  if (extent.Enter(ctx)) {
    // The page break comes before the start mark, and is skipped at the top of a page to avoid a
    // blank one.
    if (ctx.WantsNewPageByOption() && !ctx.IsAtPageStart()) ctx.NewPage();
    extent.MarkStart(ctx);
    // An empty tree prints neither separator nor title and still counts as success.
    bool going = tree_->topLevelItemCount() == 0 || ctx.PrintThickSeparator();
    if (going && tree_->topLevelItemCount() > 0) {
      ctx.PrintCentredTitle(LoadOemString(10214));
      ctx.PrintThinSeparator(true);
    }
    for (int i = 0; going && i < tree_->topLevelItemCount(); ++i) {
      QTreeWidgetItem* top = tree_->topLevelItem(i);
      // A false result from a print call ends both loops, and the section then returns false
      // without asking for more.
      going = ctx.PrintSectionValue(Oem(top->text(0)), {});
      if (!top->isExpanded()) continue;
      for (int c = 0; going && c < top->childCount(); ++c) going = ctx.PrintLine("\t" + Oem(top->child(c)->text(0)));
    }
    extent.MarkEnd(ctx);
    if (!going) return false;
  }
  return extent.MoreToPrint(ctx);
}

bool CViewIOXReference::OnCommand(int id) {
  switch (id) {
    case ID_EDIT_COPY:
      CopySelected();
      return true;
    case kEdit:
      Edit();
      return true;
    default:
      return CFormViewGeneral::OnCommand(id);
  }
}

bool CViewIOXReference::OnUpdateCommand(int id, CommandState& s) {
  if (id == ID_EDIT_COPY) {
    // The same test CopySelected makes, so the command is enabled just when there is an item to
    // copy.
    s.enabled = SelectedItem() != nullptr;
    return true;
  }
  return CFormViewGeneral::OnUpdateCommand(id, s);
}
