/*
 * Ties a list and the form below it into one loop of select, load, edit, store and reselect. User
 * changes come in through the list's notification and end in Load; program changes go through
 * SelectAndLoad to the same hook. A command runs an Apply guard first and stops when it returns
 * false, then stores its entry, calls Stored and moves the selection last.
 */
#include "views/ListEditCycle.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QKeyEvent>
#include <QPushButton>

#include "app/ChildFrame.h"
#include "app/Document.h"
#include "model/core/DProject.h"
#include "model/core/SmallUtilities.h"
#include "platform/StringTable.h"
#include "platform/UserPrompt.h"
#include "ui/CFormViewGeneral.h"
#include "ui/FullRowListCtrl.h"

namespace {
constexpr int kDeleteCaption = 11010;
}

ListEditCycle::ListEditCycle(CFormViewGeneral& view, CJVWinDoc& doc, FullRowListCtrl& list,
                             const ListEditRules& rules, std::function<void()> loadSelection)
    : QObject(&view), view_(view), doc_(doc), list_(list), rules_(rules), load_(std::move(loadSelection)) {
  // Returning 1 refuses the pending change, so the old row stays selected together with its
  // unsaved edits; other codes are answered 0.
  list_.SetNotify([this](int code) {
    if (code == FullRowListCtrl::kSelectionChanging) return view_.ConfirmDiscard() ? 0 : 1;
    if (code == FullRowListCtrl::kSelectionChanged) Load();
    return 0;
  });
  view_.installEventFilter(this);
  if (rules_.defaultButton) MakeDefault(rules_.defaultButton);
}

void ListEditCycle::SelectQuietly(int row) {
  list_.SelectOnly(row);
  if (QTreeWidgetItem* item = row >= 0 ? list_.topLevelItem(row) : nullptr) list_.scrollToItem(item);
}

void ListEditCycle::SelectAndLoad(int row) {
  SelectQuietly(row);
  Load();
}

void ListEditCycle::Load() {
  if (load_) load_();
}

bool ListEditCycle::ApplyForUpdate() { return view_.ApplyChanges(); }

bool ListEditCycle::ApplyForAddition(DBase& entry) {
  // The form is read first, so the size question sees the values just entered. Without a project
  // there is nothing to ask and the addition passes.
  if (!view_.ApplyChanges()) return false;
  DProject* project = doc_.GetProject();
  return !project || ConfirmAddObjectSize(*project, entry);
}

void ListEditCycle::Stored() {
  doc_.SetModifiedFlag(true);
  view_.ShowModified(false);
}

int ListEditCycle::RowAfterUpdate(int row) const {
  // With 5 rows, row 2 leads to 3; row 4 leads to 0 under FirstRow and to 4 under LastRow. An
  // empty list gives -1 under both.
  const int count = list_.topLevelItemCount();
  if (row + 1 < count) return row + 1;
  return rules_.afterUpdate == ListEditRules::AfterLast::FirstRow || count == 0 ? (count ? 0 : -1) : count - 1;
}

bool ListEditCycle::ConfirmDelete() const {
  if (!rules_.deleteQuestion) return true;
  return AskUser(LoadString(rules_.deleteQuestion), LoadString(kDeleteCaption), PromptButtons::YesNo,
                 PromptIcon::Warning, PromptAnswer::No) == PromptAnswer::Yes;
}

std::vector<int> ListEditCycle::SelectedRowsDescending() const {
  std::vector<int> rows;
  // Walking down lets a caller delete by index: with rows 3 and 1 selected, removing 3 first
  // leaves 1 valid.
  for (int i = list_.topLevelItemCount() - 1; i >= 0; --i)
    if (list_.IsRowSelected(i)) rows.push_back(i);
  return rows;
}

int ListEditCycle::SingleSelection() const { return list_.GetSingleSelection(); }

bool ListEditCycle::ObjectWatchersOpen() const {
  for (CJVMdiChildWnd* frame : doc_.Frames())
    if (frame->GetViewKind() == kViewIOXReference || frame->GetViewKind() == kViewTest) return true;
  return false;
}

void ListEditCycle::NotifyObjectChange(const DBase* object, int hint) const {
  if (object && ObjectWatchersOpen()) doc_.UpdateAllViews(nullptr, hint, object);
}

void ListEditCycle::MakeDefault(int buttonId) {
  defaultButton_ = buttonId;
  for (QPushButton* b : view_.findChildren<QPushButton*>()) b->setDefault(ControlId(b) == buttonId);
}

bool ListEditCycle::eventFilter(QObject* watched, QEvent* event) {
  // A form is no dialog: Enter presses its default button here, unless the
  // list or an open drop-down has the key.
  if (event->type() == QEvent::ShortcutOverride || event->type() != QEvent::KeyPress || watched != &view_)
    return false;
  auto* key = static_cast<QKeyEvent*>(event);
  // The keypad's Enter carries KeypadModifier, so that one is tolerated; Enter with Ctrl, Shift or
  // Alt passes on.
  if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) || key->modifiers() & ~Qt::KeypadModifier)
    return false;
  auto* button = FindControlAs<QAbstractButton>(view_, defaultButton_);
  // A missing, disabled or hidden button leaves the key unconsumed.
  if (!button || !button->isEnabled() || !button->isVisible()) return false;
  button->click();
  return true;
}
