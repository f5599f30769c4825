#pragma once
// The report-style list of the list views: the selection bar covers the
// whole row, a cell's text that does not fit ends in "...", rows can be
// greyed, and the parent hears of selection changes in batches: once before
// the first change the user causes in one event ("selection about to
// change", which it may forbid for the whole batch) and once after.

#include <QColor>
#include <QPalette>
#include <QTreeWidget>

#include <functional>
#include <vector>

class QFontMetrics;

class FullRowListCtrl : public QTreeWidget {
 public:
  static constexpr int kSelectionChanging = -1101;
  static constexpr int kSelectionChanged = -1100;
  // Item state bit of a greyed row.
  static constexpr int kGreyed = 0x10;

  // The parent's notification: the code, answered non-zero to forbid (only
  // the answer to kSelectionChanging counts).
  using Notify = std::function<int(int code)>;

  explicit FullRowListCtrl(QWidget* parent = nullptr);

  // Makes the list control of a template (a QTreeWidget placeholder) this
  // control; answers it, or null when the dialog has no such control. A
  // parent given here hears the one notice that follows the attaching.
  static FullRowListCtrl* Replace(QWidget& dialog, int controlId, Notify notify = {});

  void SetNotify(Notify notify) { notify_ = std::move(notify); }

  void SetFullRowDrawing(bool on) { fullRow_ = on; }
  bool IsFullRowDrawing() const { return fullRow_; }

  // Selection helpers: programmatic changes, which notify nothing.
  int SelectOnly(int index);
  int SelectItem(int index, bool select);
  int SelectItems(int count, const int* indices);
  int GetSelectedItems(int count, int* indices) const;
  int GetSingleSelection() const;
  int GetFirstSelected() const;
  int GetSelectedCount() const;
  int GetItemTotal() const;
  // The selection as the selection model holds it (the items' own flags
  // do not follow a replaced selection model).
  bool IsRowSelected(int row) const;
  void SetRowSelected(int row, bool select);

  void SetGreyed(int index, bool greyed);
  bool IsGreyed(int index) const;

  // Runs f as a programmatic change.
  void Programmatic(const std::function<void()>& f);

  // Called by the selection model for every change of selection or current
  // row: whether it may happen.
  bool AllowChange();
  void NoteChanged();

 protected:
  bool event(QEvent* e) override;
  bool viewportEvent(QEvent* e) override;
  // A row's bar goes on past the last column to the window's right edge.
  void drawRow(QPainter* painter, const QStyleOptionViewItem& options, const QModelIndex& index) const override;

 private:
  bool Deliver(QEvent* e, bool viewport);
  void EndOfMessage();

  Notify notify_;
  bool fullRow_ = true;
  bool asked_ = false;
  bool pending_ = true;
  bool allowed_ = false;
  int messageDepth_ = 0;
  int programmaticDepth_ = 0;
};

// The text shortened to a width: unchanged when it fits in width - 4;
// otherwise the longest prefix that fits together with "...", then "...";
// whole when even "..." does not fit.
QString FitTextToWidth(const QString& text, int width, const QFontMetrics& fm);

// The text colour of a row: the grey text colour for a greyed row, also
// on the highlight of a selected one.
QColor FullRowTextColor(const QPalette& palette, bool selected, bool greyed);

// A snapshot of the selected rows of a list.
class ListSelection {
 public:
  explicit ListSelection(FullRowListCtrl& list) : list_(list) { Capture(); }
  void Capture();
  int GetCount() const { return static_cast<int>(indices_.size()); }
  // The entry i, or a process-wide -1 when i is out of range.
  const int* GetAt(int i) const;
  // Selects the remembered rows again; an empty snapshot clears the
  // selection.
  void Restore();

 private:
  FullRowListCtrl& list_;
  std::vector<int> indices_;
};

// The message box of a failed system call: the system's text for the last
// error, captioned with the line and the source file.
void ShowSystemError(int line, const char* sourceFile);
