/*
 * Adds batched, vetoable selection changes and full-row drawing to a tree widget. Deliver counts
 * the events being handled; while the count is above zero, the selection model asks AllowChange
 * before a change, and the first answer holds until the outermost event ends. EndOfMessage then
 * sends one notice if NoteChanged recorded anything. Changes run through Programmatic, or made
 * outside the list's events, are neither asked about nor recorded. For drawing, the delegate
 * paints the cells and drawRow the strip to their right.
 */
#include "ui/widgets/FullRowListCtrl.h"

#include <QEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPainter>
#include <QStyledItemDelegate>

#include <cerrno>
#include <cstring>

#include "platform/UserPrompt.h"
#include "ui/widgets/DialogTemplate.h"

namespace {

// The state bits live in column 0 of each row: SetGreyed writes them there, and the delegate looks
// them up there whichever cell it paints.
constexpr int kStateRole = Qt::UserRole + 0x100;

// Every selection change of the list passes here, so a change the user
// causes can be announced first and forbidden.
class BatchSelectionModel : public QItemSelectionModel {
 public:
  BatchSelectionModel(QAbstractItemModel* model, FullRowListCtrl& list) : QItemSelectionModel(model), list_(list) {}

  void select(const QItemSelection& selection, SelectionFlags command) override {
    if (command == NoUpdate) return;
    // What the selection would become, to tell a change from a no-op.
    QItemSelectionModel trial(model());
    // The trial starts from the present selection because commands such as Toggle depend on it.
    // With rows 0 and 1 selected, Toggle on row 1 leaves row 0 and is asked about; Select on row 1
    // changes nothing and passes unasked. The trial's signals are not connected to the list, so it
    // leaves no notice behind.
    trial.select(this->selection(), ClearAndSelect);
    trial.select(selection, command);
    if (!SameSelection(trial.selection()) && !list_.AllowChange()) return;
    QItemSelectionModel::select(selection, command);
  }
  void setCurrentIndex(const QModelIndex& index, SelectionFlags command) override {
    if (index != currentIndex() && !list_.AllowChange()) return;
    // The base method calls the virtual select() for a command other than NoUpdate, so the
    // override above may run too; within one event it reuses the answer already given.
    QItemSelectionModel::setCurrentIndex(index, command);
  }

 private:
  // The same cells can be held as different ranges in a different order, so the sorted index lists
  // are compared, not the ranges.
  bool SameSelection(const QItemSelection& other) const {
    QModelIndexList a = selectedIndexes();
    QModelIndexList b = other.indexes();
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    return a == b;
  }
  FullRowListCtrl& list_;
};

// Draws whole rows: the selection bar over the full row, greyed rows in the
// grey text colour, cell texts shortened with "...".
class FullRowDelegate : public QStyledItemDelegate {
 public:
  explicit FullRowDelegate(FullRowListCtrl& list) : QStyledItemDelegate(&list), list_(list) {}

  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    if (!list_.IsFullRowDrawing()) {
      QStyledItemDelegate::paint(p, option, index);
      return;
    }
    const bool selected = option.state & QStyle::State_Selected;
    const QPalette& pal = option.palette;
    const QColor bg = pal.color(selected ? QPalette::Highlight : QPalette::Base);
    const QColor fg =
        FullRowTextColor(pal, selected, index.siblingAtColumn(0).data(kStateRole).toInt() & FullRowListCtrl::kGreyed);
    p->save();
    p->fillRect(option.rect, bg);
    p->setClipRect(option.rect);
    p->setPen(fg);
    const QFontMetrics fm(option.font);
    // The text starts 2 pixels in and FitTextToWidth keeps 4 free, which leaves 2 on the right as
    // well. A text it returns whole because even the dots are too wide is cut by the clip
    // rectangle.
    const QString text = FitTextToWidth(index.data(Qt::DisplayRole).toString(), option.rect.width(), fm);
    p->drawText(option.rect.adjusted(2, 1, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    p->restore();
  }

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize s = QStyledItemDelegate::sizeHint(option, index);
    const QFontMetrics fm(option.font);
    s.setHeight(fm.height() + fm.leading() + 4);
    return s;
  }

 private:
  FullRowListCtrl& list_;
};

// Shared by all snapshots; GetAt writes -1 again before handing out its address.
int g_outOfRange = -1;

}  // namespace

QColor FullRowTextColor(const QPalette& palette, bool selected, bool greyed) {
  if (greyed) return palette.color(QPalette::Disabled, QPalette::Text);
  return palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
}

// At 6 pixels a character, a 12-character text (72) in width 54 has 50 to fill; the dots take 18,
// so characters are chopped until 5 remain (30 + 18 = 48). If no character fits beside the dots,
// the dots stand alone.
QString FitTextToWidth(const QString& text, int width, const QFontMetrics& fm) {
  const int space = width - 4;
  if (fm.horizontalAdvance(text) <= space) return text;
  const QString dots = QStringLiteral("...");
  const int dotsWidth = fm.horizontalAdvance(dots);
  if (dotsWidth > space) return text;
  QString shortened = text;
  while (!shortened.isEmpty() && fm.horizontalAdvance(shortened) + dotsWidth > space) shortened.chop(1);
  return shortened + dots;
}

FullRowListCtrl::FullRowListCtrl(QWidget* parent) : QTreeWidget(parent) {
  setRootIsDecorated(false);
  setAllColumnsShowFocus(true);
  setUniformRowHeights(true);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setColumnCount(0);
  header()->setStretchLastSection(false);
  setItemDelegate(new FullRowDelegate(*this));
  QItemSelectionModel* old = selectionModel();
  setSelectionModel(new BatchSelectionModel(model(), *this));
  // setSelectionModel does not delete the model it replaces, so that is done here. The signals are
  // connected afterwards, since they must come from the new model.
  delete old;
  connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { NoteChanged(); });
  connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { NoteChanged(); });
}

FullRowListCtrl* FullRowListCtrl::Replace(QWidget& dialog, int controlId, Notify notify) {
  QWidget* placeholder = FindControl(dialog, controlId);
  if (!placeholder) return nullptr;
  // A second call finds the list already in place and returns it; its callback stays as it was and
  // the one passed in is not installed.
  if (auto* self = dynamic_cast<FullRowListCtrl*>(placeholder)) return self;
  auto* list = new FullRowListCtrl(placeholder->parentWidget());
  // The notice of the attaching goes to the parent at the list's next
  // message (the construction's own messages had no one to hear them).
  list->notify_ = std::move(notify);
  // Without a callback the flag is cleared, so a parent set later through SetNotify does not
  // receive the attaching notice.
  list->pending_ = static_cast<bool>(list->notify_);
  list->setGeometry(placeholder->geometry());
  list->setObjectName(placeholder->objectName());
  list->setEnabled(placeholder->isEnabled());
  // The list takes the placeholder's place in the tab order: after the
  // control made before it.
  QWidget* before = nullptr;
  for (QObject* sibling : placeholder->parentWidget()->children()) {
    if (sibling == placeholder) break;
    if (auto* w = qobject_cast<QWidget*>(sibling)) before = w;
  }
  if (before) QWidget::setTabOrder(before, list);
  // The new list already carries this name, so a lookup by id cannot meet the old control while it
  // is being destroyed.
  placeholder->setObjectName({});
  delete placeholder;
  // A child added to a parent that is already visible stays hidden until it is shown explicitly.
  list->show();
  return list;
}

// The parent is asked at most once per batch: the answer is kept in allowed_ until EndOfMessage
// resets asked_. Without a callback the change is allowed.
bool FullRowListCtrl::AllowChange() {
  if (programmaticDepth_ > 0 || messageDepth_ == 0) return true;
  if (!asked_) {
    asked_ = true;
    allowed_ = !notify_ || notify_(kSelectionChanging) == 0;
  }
  return allowed_;
}

void FullRowListCtrl::NoteChanged() {
  if (programmaticDepth_ == 0 && messageDepth_ > 0) pending_ = true;
}

void FullRowListCtrl::EndOfMessage() {
  asked_ = false;
  if (pending_) {
    // Cleared before the call, so events handled inside the callback, for instance while it shows
    // a message box, do not send the same notice again.
    pending_ = false;
    if (notify_) notify_(kSelectionChanged);
  }
}

// Events can nest, so only the return to depth zero closes the batch; an inner event ending must
// not drop the parent's answer or send the notice early.
bool FullRowListCtrl::Deliver(QEvent* e, bool viewport) {
  ++messageDepth_;
  const bool result = viewport ? QTreeWidget::viewportEvent(e) : QTreeWidget::event(e);
  if (--messageDepth_ == 0) EndOfMessage();
  return result;
}

void FullRowListCtrl::drawRow(QPainter* painter, const QStyleOptionViewItem& options, const QModelIndex& index) const {
  QTreeWidget::drawRow(painter, options, index);
  if (!fullRow_) return;
  // The columns' right edge in viewport coordinates: 300 pixels of columns scrolled by 40 end at
  // 260, and in a 400-pixel viewport the strip from 260 to 400 is filled.
  const int end = header()->length() - header()->offset();
  const int right = viewport()->width();
  if (end >= right) return;
  const bool selected = selectionModel()->isSelected(index.siblingAtColumn(0));
  // The colour group the cells are drawn in.
  QPalette palette = options.palette;
  palette.setCurrentColorGroup(!isEnabled()         ? QPalette::Disabled
                               : isActiveWindow()   ? QPalette::Active
                                                    : QPalette::Inactive);
  painter->fillRect(QRect(end, options.rect.top(), right - end, options.rect.height()),
                    palette.color(selected ? QPalette::Highlight : QPalette::Base));
}

bool FullRowListCtrl::event(QEvent* e) { return Deliver(e, false); }
bool FullRowListCtrl::viewportEvent(QEvent* e) { return Deliver(e, true); }

// A counter rather than a flag, so nested calls keep the outer one in force. f runs before this
// returns and may capture locals by reference.
void FullRowListCtrl::Programmatic(const std::function<void()>& f) {
  ++programmaticDepth_;
  f();
  --programmaticDepth_;
}

// Refused with -1 inside a running Programmatic call or for an index with no row. Index -1 clears
// both selection and current row, and also answers -1.
int FullRowListCtrl::SelectOnly(int index) {
  if (programmaticDepth_ > 0 || index < -1 || index >= topLevelItemCount()) return -1;
  Programmatic([&] {
    selectionModel()->clearSelection();
    if (index == -1) {
      selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
      return;
    }
    const QModelIndex i = model()->index(index, 0);
    selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  });
  return index;
}

// Index -1 applies select to every row and answers 1 even for an empty list; other indices without
// a row answer 0.
int FullRowListCtrl::SelectItem(int index, bool select) {
  int result = 0;
  Programmatic([&] {
    if (index >= 0) {
      if (index >= topLevelItemCount()) return;
      SetRowSelected(index, true);
      result = 1;
      return;
    }
    if (index == -1) {
      for (int i = 0; i < topLevelItemCount(); ++i) SetRowSelected(i, select);
      result = 1;
    }
  });
  return result;
}

int FullRowListCtrl::SelectItems(int count, const int* indices) {
  int done = 0;
  // Negative entries are skipped here because SelectItem would take -1 as all rows. A repeated
  // index is counted each time.
  for (int i = 0; i < count; ++i)
    if (indices[i] >= 0 && SelectItem(indices[i], true)) ++done;
  return done;
}

int FullRowListCtrl::GetSelectedItems(int count, int* indices) const {
  int n = 0;
  for (int i = 0; i < topLevelItemCount() && n < count; ++i)
    if (IsRowSelected(i)) indices[n++] = i;
  return n;
}

// Answers -1 both for no selected row and for several; the scan stops at the second one.
int FullRowListCtrl::GetSingleSelection() const {
  int found = -1;
  for (int i = 0; i < topLevelItemCount(); ++i) {
    if (!IsRowSelected(i)) continue;
    if (found >= 0) return -1;
    found = i;
  }
  return found;
}

int FullRowListCtrl::GetFirstSelected() const {
  for (int i = 0; i < topLevelItemCount(); ++i)
    if (IsRowSelected(i)) return i;
  return -1;
}

int FullRowListCtrl::GetSelectedCount() const {
  int n = 0;
  for (int i = 0; i < topLevelItemCount(); ++i)
    if (IsRowSelected(i)) ++n;
  return n;
}

bool FullRowListCtrl::IsRowSelected(int row) const { return selectionModel()->isRowSelected(row, QModelIndex()); }

// The Rows flag is essential: isRowSelected wants the whole row selected, not just column 0.
// Called directly during an event, this is subject to the parent's answer; SelectItem avoids that
// by wrapping it in Programmatic.
void FullRowListCtrl::SetRowSelected(int row, bool select) {
  selectionModel()->select(model()->index(row, 0),
                           (select ? QItemSelectionModel::Select : QItemSelectionModel::Deselect) | QItemSelectionModel::Rows);
}

int FullRowListCtrl::GetItemTotal() const { return topLevelItemCount(); }

void FullRowListCtrl::SetGreyed(int index, bool greyed) {
  QTreeWidgetItem* item = topLevelItem(index);
  if (!item) return;
  int state = item->data(0, kStateRole).toInt();
  // Other state bits survive: clearing the greyed bit turns 0x11 into 0x01.
  state = greyed ? (state | kGreyed) : (state & ~kGreyed);
  item->setData(0, kStateRole, state);
}

bool FullRowListCtrl::IsGreyed(int index) const {
  QTreeWidgetItem* item = topLevelItem(index);
  return item && (item->data(0, kStateRole).toInt() & kGreyed);
}

void ListSelection::Capture() {
  indices_.assign(static_cast<size_t>(list_.GetSelectedCount()), 0);
  if (!indices_.empty()) list_.GetSelectedItems(static_cast<int>(indices_.size()), indices_.data());
}

const int* ListSelection::GetAt(int i) const {
  if (i < 0 || i >= GetCount()) {
    g_outOfRange = -1;
    return &g_outOfRange;
  }
  // Points into the snapshot's own storage, so the next Capture may invalidate it.
  return &indices_[static_cast<size_t>(i)];
}

// Rows are remembered by position, not by item: after sorting or removal the same numbers may mean
// other rows, and numbers past the end are skipped.
void ListSelection::Restore() {
  if (indices_.empty())
    list_.SelectItem(-1, false);
  else
    list_.SelectItems(GetCount(), indices_.data());
}

void ShowSystemError(int line, const char* sourceFile) {
  // Read first, because later library calls may overwrite errno. Zero means no error text, which
  // leads to the fallback message.
  const int code = errno;
  const char* text = code ? std::strerror(code) : nullptr;
  char caption[300];
  if (text && *text) {
    std::snprintf(caption, sizeof caption, "Generic, Line=%d, File=%s", static_cast<int16_t>(line), sourceFile);
    ShowMessage(text, caption, PromptIcon::Warning);
  } else {
    char message[120];
    std::snprintf(message, sizeof message, "An error occured calling FormatMessage().Error Code %d", code);
    ShowMessage(message, "Generic", PromptIcon::Warning);
  }
}
