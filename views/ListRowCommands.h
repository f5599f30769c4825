#pragma once
// The edit commands of a list view's rows: Edit > Clear deletes the
// selected rows (with the question); Copy, Cut and Paste act on rows while
// the list has the focus (the private clipboard format, of the view's
// kind), and on the focused edit otherwise, through the form view.

#include <functional>

#include "ui/CommandTarget.h"

class DContainer;
class FullRowListCtrl;
class ListEditCycle;

struct ListRowCommands {
  int clipboardKind = 0;
  std::function<void()> clear, copy, cut, paste;

  static constexpr int kEditClear = 57632;
  static constexpr int kEditCopy = 57634;
  static constexpr int kEditCut = 57635;
  static constexpr int kEditPaste = 57637;

  // True when the command was one of the rows'.
  bool Run(const FullRowListCtrl& list, int id) const;
  bool State(const FullRowListCtrl& list, int id, CommandState& state) const;
};

// Deletes the children of the selected rows (row i shows child i), from
// the highest, after the delete question when asked, under the wait
// cursor; each is announced to the views that follow single objects
// first. The first selected row, or -1 when nothing was deleted.
int DeleteSelectedChildren(ListEditCycle& cycle, DContainer& items, bool ask);
