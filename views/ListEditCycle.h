#pragma once
// The edit cycle the list views share (alarms, alarm groups, LEDs, function
// keys, time channels, message library, name list, symbols).
//
// The lower half of such a form edits a working copy of the entry selected
// in the list. A view owns one ListEditCycle on its form and its list and
// gives it its rules as data (ListEditRules) and one hook, the loading of
// the selection into the form. The cycle then
// - asks the form before a selection change the user makes (the list's
//   "about to change", vetoed when CFormViewGeneral::ConfirmDiscard
//   refuses) and loads the selection after it;
// - loads a selection that the program sets (SelectAndLoad): the list
//   raises no notification for it;
// - guards the stores: ApplyForUpdate runs the form's ApplyChanges,
//   ApplyForAddition also the project size question for the new entry;
//   Stored marks the document modified and clears the form's " *" mark;
// - tells which row follows an updated one (the next; after the last row
//   row 0 or the last row again, by the rules), asks the delete question
//   and hands out the selected rows from the highest down;
// - announces single objects with hints 18 (about to go), 19 (changed in
//   place) and 20 (added) only while a cross-reference view (kind 13) or a
//   project test view (kind 8) of the document is open;
// - keeps the form's default button: Enter in the form presses it.
//
// A view's command, in short:
//   if (!cycle_.ApplyForAddition(working_)) return;   // or ApplyForUpdate()
//   ... store a copy into the container ...
//   cycle_.NotifyObjectChange(stored, ListEditCycle::kAdded);
//   cycle_.Stored();
//   cycle_.SelectAndLoad(cycle_.RowAfterUpdate(row));
//   cycle_.MakeDefault(kAppend);

#include <QObject>

#include <functional>
#include <vector>

class CFormViewGeneral;
class CJVWinDoc;
class DBase;
class FullRowListCtrl;

struct ListEditRules {
  // Where the selection goes after the last row was updated.
  enum class AfterLast { FirstRow, LastRow };
  AfterLast afterUpdate = AfterLast::FirstRow;
  // The string of the delete question (captioned "Delete", Yes/No, No the
  // default); 0 deletes without asking.
  int deleteQuestion = 0;
  // The button made the default one after a load (0: none).
  int defaultButton = 0;
};

class ListEditCycle : public QObject {
 public:
  // Hints of single objects.
  static constexpr int kRemoving = 18;
  static constexpr int kChanged = 19;
  static constexpr int kAdded = 20;

  ListEditCycle(CFormViewGeneral& view, CJVWinDoc& doc, FullRowListCtrl& list, const ListEditRules& rules,
                std::function<void()> loadSelection);

  const ListEditRules& Rules() const { return rules_; }
  FullRowListCtrl& List() const { return list_; }
  CJVWinDoc& Document() const { return doc_; }

  // Selects only the row (-1: none), scrolls it into view and loads the
  // selection, as a user's change would.
  void SelectAndLoad(int row);
  // The same without loading.
  void SelectQuietly(int row);
  void Load();

  // The form read, validated and stored into the working entry.
  bool ApplyForUpdate();
  // ... and the project may grow by the new entry's size.
  bool ApplyForAddition(DBase& entry);
  // A stored change: the document is modified, the form's mark cleared.
  void Stored();

  // The row selected after the row was updated or cleared.
  int RowAfterUpdate(int row) const;
  // The delete question; true without one.
  bool ConfirmDelete() const;
  // The selected rows, highest first.
  std::vector<int> SelectedRowsDescending() const;
  int SingleSelection() const;

  // Whether a view that follows single objects (kind 13 or 8) is open on
  // the document.
  bool ObjectWatchersOpen() const;
  // The document's views get the hint with the object, when such a view is
  // open.
  void NotifyObjectChange(const DBase* object, int hint) const;

  // Makes the button the form's default one (the others lose it).
  void MakeDefault(int buttonId);
  int DefaultButton() const { return defaultButton_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  CFormViewGeneral& view_;
  CJVWinDoc& doc_;
  FullRowListCtrl& list_;
  ListEditRules rules_;
  std::function<void()> load_;
  int defaultButton_ = 0;
};
