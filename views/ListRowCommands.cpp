/*
 * Routes edit commands to a view's row hooks and tells when they are enabled. Clear belongs to the
 * rows regardless of focus; the others need the list focused, and false leaves them to the caller.
 */
#include "views/ListRowCommands.h"

#include <QApplication>

#include "editors/BlockClipboard.h"
#include "model/core/DContainer.h"
#include "views/ListEditCycle.h"
#include "ui/FullRowListCtrl.h"

bool ListRowCommands::Run(const FullRowListCtrl& list, int id) const {
  const std::function<void()>* action = nullptr;
  if (id == kEditClear)
    action = &clear;
  else if (list.hasFocus())
    action = id == kEditCopy ? &copy : id == kEditCut ? &cut : id == kEditPaste ? &paste : nullptr;
  if (!action) return false;
  // An empty hook still counts as handled; only a null action means the command is not the rows'.
  if (*action) (*action)();
  return true;
}

bool ListRowCommands::State(const FullRowListCtrl& list, int id, CommandState& state) const {
  if (id == kEditClear) {
    state.enabled = list.GetSelectedCount() > 0;
    return true;
  }
  if (!list.hasFocus() || (id != kEditCopy && id != kEditCut && id != kEditPaste)) return false;
  state.enabled = id == kEditPaste ? ClipboardHasKind(clipboardKind) : list.GetSelectedCount() > 0;
  return true;
}

int DeleteSelectedChildren(ListEditCycle& cycle, DContainer& items, bool ask) {
  const std::vector<int> rows = cycle.SelectedRowsDescending();
  if (rows.empty()) return -1;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  if (ask && !cycle.ConfirmDelete()) {
    QApplication::restoreOverrideCursor();
    return -1;
  }
  for (int row : rows) {
    DContainer::Position pos;
    DBase* child = items.FindChildByIndex(row, &pos);
    if (!child) continue;
    // Announced before DeleteAt, while the child is still in the container.
    cycle.NotifyObjectChange(child, ListEditCycle::kRemoving);
    items.DeleteAt(pos);
  }
  QApplication::restoreOverrideCursor();
  // Rows run downwards, so the last is the lowest: {5, 2} returns 2.
  return rows.back();
}
