/*
 * Shows the terminal's peripherals as a tree in which functions can be edited or dragged to
 * another place. PeripheralTree holds the data and decides what may be edited, dragged or dropped,
 * while the dialog mirrors its items in a QTreeWidget and links the two by item index. Accepted
 * edits and finished drags end in Rebuild, which makes the widget items anew, so indices and item
 * pointers from before it must not be used after it. Mouse events reach the dialog through an
 * event filter that drives the drag, the right-click edit and the tips. The icons are drawn in
 * code on first use.
 */
#include "dialogs/setup/PeripheralDialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTreeWidget>

#include <array>

#include "app/Launchers.h"
#include "model/contents/ProjectAccess.h"
#include "model/core/CurrentContext.h"
#include "model/core/DProject.h"
#include "terminal/setup/DSetup.h"
#include "ui/DialogRegistry.h"
#include "ui/ToolBarEx.h"

namespace {

using D = CDiaPeripheralConfiguration;
using T = PeripheralTree;
namespace img = peripheralimage;

// The kTree frame only reserves the place: the constructor puts the real tree widget there.
const ControlSpec kControls[] = {
    {D::kTree, ControlKind::Frame, nullptr, 7, 5, 218, 215},
    {D::kEdit, ControlKind::PushButton, "&Edit...", 230, 5, 43, 14},
    {D::kPorts, ControlKind::PushButton, "&Ports...", 230, 23, 43, 14},
    {D::kExpandAll, ControlKind::PushButton, "&Expand all", 230, 85, 43, 14},
    {D::kCollapseAll, ControlKind::PushButton, "&Collapse all", 230, 105, 43, 14},
    {D::kExit, ControlKind::PushButton, "E&xit", 230, 205, 43, 14},
};
const DialogTemplate kTemplate{D::kTemplateId, "Peripheral configuration", 277, 221, kControls};

void SystemBeep() { QApplication::beep(); }
// Shared by all instances of the dialog and never null, because SetBeep turns null into
// SystemBeep. EndDrag can therefore call it without a test.
D::BeepHook g_beep = &SystemBeep;

// Half the height of the mouse cursor: the tip shows that far below it.
constexpr int kHalfCursorHeight = 16;

// ---- The images ----

constexpr int kImageSize = 16;

// Draws a plug that narrows towards the bottom, with its pins in one row. A wide plug uses nearly
// the full image, a narrow one leaves 2.5 at each side.
void Connector(QPainter& p, const QColor& body, int pins, bool wide) {
  const double inset = wide ? 0.5 : 2.5;
  QPainterPath shell;
  shell.moveTo(inset, 4.5);
  shell.lineTo(kImageSize - inset, 4.5);
  shell.lineTo(kImageSize - inset - 2, 11.5);
  shell.lineTo(inset + 2, 11.5);
  shell.closeSubpath();
  p.setPen(QPen(body.darker(160), 1));
  p.setBrush(body);
  p.drawPath(shell);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  // Dividing by pins + 1 leaves equal gaps at both ends. With 3 pins and an inset of 2.5 the step
  // is (16 - 5 - 4) / 4 = 1.75, which puts the pins at 6.25, 8 and 9.75.
  const double step = (kImageSize - 2 * inset - 4) / (pins + 1);
  for (int i = 1; i <= pins; ++i) p.drawEllipse(QPointF(inset + 2 + i * step, 8), 0.9, 0.9);
}

// The digit goes in the lower right corner; with an empty digit the plain slot is drawn. The
// painter's font is left changed, which does no harm as PeripheralImage uses a new painter for
// each image.
void Slot(QPainter& p, const QString& digit) {
  p.setPen(QPen(QColor(70, 70, 70), 1));
  p.setBrush(QColor(200, 200, 200));
  p.drawRect(QRectF(1.5, 3.5, 13, 9));
  p.setBrush(QColor(40, 40, 40));
  p.drawRect(QRectF(3.5, 6.5, 9, 3));
  if (digit.isEmpty()) return;
  QFont f = p.font();
  f.setPixelSize(7);
  f.setBold(true);
  p.setFont(f);
  p.setPen(QColor(0, 0, 160));
  p.drawText(QRectF(10, 9, 6, 7), Qt::AlignCenter, digit);
}

// Points left. The shift moves the head but not the tail at x = 14, so swapping the images with
// shift 0 and 1 makes the arrow seem to twitch.
void Arrow(QPainter& p, const QColor& colour, double shift) {
  QPainterPath a;
  a.moveTo(1 + shift, 8);
  a.lineTo(7 + shift, 2);
  a.lineTo(7 + shift, 5.5);
  a.lineTo(14, 5.5);
  a.lineTo(14, 10.5);
  a.lineTo(7 + shift, 10.5);
  a.lineTo(7 + shift, 14);
  a.closeSubpath();
  p.setPen(QPen(colour.darker(170), 1));
  p.setBrush(colour);
  p.drawPath(a);
}

// An index without a case draws nothing and leaves the image transparent.
void DrawImage(QPainter& p, int index) {
  switch (index) {
    case img::kPrinter:
      p.setPen(QPen(QColor(60, 60, 60), 1));
      p.setBrush(Qt::white);
      p.drawRect(QRectF(4.5, 1.5, 7, 6));
      p.setBrush(QColor(150, 150, 150));
      p.drawRect(QRectF(1.5, 6.5, 13, 6));
      p.setBrush(Qt::white);
      p.drawRect(QRectF(4.5, 10.5, 7, 4));
      p.setPen(QColor(0, 160, 0));
      p.drawPoint(12, 8);
      break;
    case img::kNoProtocol:
      p.setPen(QPen(QColor(0, 0, 150), 1.5));
      p.drawLine(QPointF(2, 5), QPointF(13, 5));
      p.drawLine(QPointF(10, 2.5), QPointF(13, 5));
      p.drawLine(QPointF(3, 11), QPointF(14, 11));
      p.drawLine(QPointF(3, 11), QPointF(6, 13.5));
      break;
    case img::kTools:
      p.setPen(QPen(QColor(90, 90, 110), 3, Qt::SolidLine, Qt::RoundCap));
      p.drawLine(QPointF(4, 12), QPointF(10, 6));
      p.setPen(QPen(QColor(90, 90, 110), 1.5));
      p.setBrush(Qt::NoBrush);
      p.drawEllipse(QPointF(11, 5), 3, 3);
      break;
    case img::kController:
      p.setPen(QPen(QColor(30, 30, 30), 1));
      p.setBrush(QColor(90, 110, 140));
      p.drawRect(QRectF(1.5, 2.5, 13, 11));
      p.setPen(Qt::NoPen);
      for (int i = 0; i < 3; ++i) {
        p.setBrush(i == 1 ? QColor(255, 60, 60) : QColor(60, 255, 60));
        p.drawRect(QRectF(3.5 + i * 3.5, 5, 2, 2));
      }
      p.setBrush(QColor(220, 220, 220));
      p.drawRect(QRectF(3.5, 9.5, 9, 2));
      break;
    case img::kTransparent:
      p.setPen(QPen(QColor(0, 0, 150), 1, Qt::DashLine));
      p.setBrush(Qt::NoBrush);
      p.drawRect(QRectF(1.5, 3.5, 13, 9));
      p.setPen(QPen(QColor(0, 0, 150), 1.5));
      p.drawLine(QPointF(4, 8), QPointF(12, 8));
      break;
    case img::kNetwork:
      p.setPen(QPen(QColor(0, 80, 160), 1));
      p.setBrush(QColor(170, 210, 255));
      p.drawEllipse(QPointF(8, 8), 6.5, 6.5);
      p.setBrush(Qt::NoBrush);
      p.drawEllipse(QPointF(8, 8), 2.8, 6.5);
      p.drawLine(QPointF(1.5, 8), QPointF(14.5, 8));
      break;
    case img::kRS422: Connector(p, QColor(70, 120, 200), 3, false); break;
    case img::kRS232: Connector(p, QColor(150, 150, 150), 4, false); break;
    case img::kExpansionSlots:
      p.setPen(QPen(QColor(70, 70, 70), 1));
      for (int i = 0; i < 3; ++i) {
        p.setBrush(QColor(200, 200, 200));
        p.drawRect(QRectF(1.5, 1.5 + i * 4.5, 13, 4));
        p.setBrush(QColor(40, 40, 40));
        p.drawRect(QRectF(4.5, 3 + i * 4.5, 7, 1));
      }
      break;
    case img::kSlot1: Slot(p, QStringLiteral("1")); break;
    case img::kSlot2: Slot(p, QStringLiteral("2")); break;
    case img::kCentronics: Connector(p, QColor(190, 170, 120), 6, true); break;
    case img::kCard:
      p.setPen(QPen(QColor(0, 90, 0), 1));
      p.setBrush(QColor(40, 150, 60));
      p.drawRect(QRectF(1.5, 2.5, 13, 9));
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(220, 180, 40));
      for (int i = 0; i < 5; ++i) p.drawRect(QRectF(2.5 + i * 2.5, 11.5, 1.5, 3));
      p.setBrush(QColor(30, 30, 30));
      p.drawRect(QRectF(5, 4.5, 6, 4));
      break;
    case img::kUnused:
      p.setPen(QPen(QColor(120, 120, 120), 1));
      p.setBrush(QColor(235, 235, 235));
      p.drawRect(QRectF(3.5, 4.5, 9, 10));
      p.drawLine(QPointF(2, 3.5), QPointF(14, 3.5));
      p.drawLine(QPointF(6.5, 2), QPointF(9.5, 2));
      p.drawLine(QPointF(6.5, 6.5), QPointF(6.5, 12.5));
      p.drawLine(QPointF(9.5, 6.5), QPointF(9.5, 12.5));
      break;
    case img::kDriver:
      p.setPen(QPen(QColor(20, 20, 20), 1));
      p.setBrush(QColor(50, 50, 50));
      p.drawRect(QRectF(3.5, 3.5, 9, 9));
      // Three leads on each of the four sides, at 5, 8 and 11.
      for (int i = 0; i < 3; ++i) {
        const double at = 5 + i * 3;
        p.drawLine(QPointF(at, 1), QPointF(at, 3));
        p.drawLine(QPointF(at, 13), QPointF(at, 15));
        p.drawLine(QPointF(1, at), QPointF(3, at));
        p.drawLine(QPointF(13, at), QPointF(15, at));
      }
      break;
    case img::kArrow1: Arrow(p, QColor(230, 30, 30), 0); break;
    case img::kArrow2: Arrow(p, QColor(255, 200, 0), 1); break;
    default: break;
  }
}

}  // namespace

// Draws each image once and keeps it for later calls. A QPixmap needs the running GUI application,
// so this must not be called during static initialisation. An index out of range gives a null
// pixmap.
QPixmap PeripheralImage(int index) {
  static std::array<QPixmap, img::kCount> images;
  if (index < 0 || index >= img::kCount) return {};
  QPixmap& pixmap = images[index];
  if (pixmap.isNull()) {
    pixmap = QPixmap(kImageSize, kImageSize);
    // A new QPixmap has undefined contents, so it must be cleared before anything is painted on
    // it.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    DrawImage(p, index);
  }
  return pixmap;
}

// Null brings back the system beep.
void CDiaPeripheralConfiguration::SetBeep(BeepHook beep) { g_beep = beep ? beep : &SystemBeep; }

CDiaPeripheralConfiguration::CDiaPeripheralConfiguration(QWidget* parent)
    : CDiaGeneral(&kTemplate, parent), bubble_(std::make_unique<CBubble>()) {
  SetChangeTracking(false);
  auto* view = new QTreeWidget;
  view->setHeaderHidden(true);
  view->setColumnCount(1);
  view->setRootIsDecorated(true);
  view->setItemsExpandable(true);
  view->setIconSize(QSize(kImageSize, kImageSize));
  view->setSelectionMode(QAbstractItemView::SingleSelection);
  view->setExpandsOnDoubleClick(false);
  view->header()->setStretchLastSection(true);
  view_ = static_cast<QTreeWidget*>(ReplaceControl(*this, kTree, view));
  // Without tracking, Qt reports moves only while a button is held, and tips would not appear on
  // hovering. The filter sits on the viewport because an item view gets its mouse events there.
  view_->viewport()->setMouseTracking(true);
  view_->viewport()->installEventFilter(this);
  setMouseTracking(true);
  // Moves over these buttons must reach RelayMouseMove too: Ports has a tip of its own, and the
  // empty text of the other two takes down a bubble left from the tree.
  for (int id : {kEdit, kPorts, kExit})
    if (QWidget* b = Control(id)) {
      b->setMouseTracking(true);
      b->installEventFilter(this);
    }
  auto click = [this](int id, auto handler) {
    if (auto* b = qobject_cast<QAbstractButton*>(Control(id))) connect(b, &QAbstractButton::clicked, this, handler);
  };
  click(kEdit, [this] { EditItem(SelectedItem()); });
  click(kPorts, [this] { OpenPortSelections(); });
  click(kExpandAll, [this] { ExpandAll(true); });
  click(kCollapseAll, [this] { ExpandAll(false); });
  connect(view_, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateEditButton(); });
  blink_.setInterval(kBlinkMs);
  connect(&blink_, &QTimer::timeout, this, [this] { Blink(); });
}

CDiaPeripheralConfiguration::~CDiaPeripheralConfiguration() = default;

// Refuses to open without a current setup and terminal, since Rebuild would then leave the tree
// empty.
int CDiaPeripheralConfiguration::Run(DialogRequest& request) {
  if (!GetCurrentSetup() || !GetCurrentTerminal()) return QDialog::Rejected;
  CDiaPeripheralConfiguration dlg(request.parent);
  return dlg.DoModal();
}

void CDiaPeripheralConfiguration::Init() {
  EnableForDialog(Control(kPorts), 409);
  Rebuild();
  view_->setFocus(Qt::OtherFocusReason);
}

// Ignored during a drag, because EndDrag is what releases the mouse, stops the blinking and
// restores the images.
void CDiaPeripheralConfiguration::OnCancel() {
  if (Dragging()) return;  // a release always ends a drag first
  bubble_->HideWindow();
  ShowModified(false);
  CDiaGeneral::OnCancel();
}

// Maps an index of tree_.Items() to its widget item. Null for -1 or an index past the end lets
// callers pass "no item" without a test of their own.
QTreeWidgetItem* CDiaPeripheralConfiguration::WidgetItem(int item) const {
  return item >= 0 && item < static_cast<int>(widgetItems_.size()) ? widgetItems_[item] : nullptr;
}

// The way back from widget to index, using the number Rebuild stored under kIndexRole. A null
// item, as itemAt gives over empty space, becomes -1.
int CDiaPeripheralConfiguration::ItemOf(const QTreeWidgetItem* widgetItem) const {
  return widgetItem ? widgetItem->data(0, kIndexRole).toInt() : -1;
}

int CDiaPeripheralConfiguration::SelectedItem() const {
  const QList<QTreeWidgetItem*> selected = view_->selectedItems();
  return selected.isEmpty() ? -1 : ItemOf(selected.front());
}

int CDiaPeripheralConfiguration::ShownImage(int item) const {
  const QTreeWidgetItem* w = WidgetItem(item);
  return w ? w->data(0, kImageRole).toInt() : -1;
}

// Sets the icon and its number together. ShownImage relies on the number, as a QIcon does not tell
// which image it was made from.
void CDiaPeripheralConfiguration::ShowImage(int item, int image) {
  if (QTreeWidgetItem* w = WidgetItem(item)) {
    w->setIcon(0, QIcon(PeripheralImage(image)));
    w->setData(0, kImageRole, image);
  }
}

// Copies the expanded and selected states from the view into tree_, lets Build make the new items
// and then creates the widget items from them. It does nothing without a setup or terminal.
void CDiaPeripheralConfiguration::Rebuild() {
  DSetup* setup = GetCurrentSetup();
  TerminalModel* terminal = GetCurrentTerminal();
  if (!setup || !terminal) return;
  std::vector<T::Item>& items = tree_.Items();
  // On the first call widgetItems_ is still empty, so there is no state to copy.
  for (size_t i = 0; i < items.size() && i < widgetItems_.size(); ++i) {
    items[i].expanded = widgetItems_[i]->isExpanded();
    items[i].selected = widgetItems_[i]->isSelected();
  }
  std::string name, driverText;
  if (DProject* project = GetCurrentProject()) project->GetHardwareDescription(name, driverText);

  view_->setUpdatesEnabled(false);
  {
    // Clearing and selecting would otherwise emit itemSelectionChanged and run UpdateEditButton on
    // a half-built tree. The button is updated once at the end instead.
    const QSignalBlocker quiet(view_);
    view_->clear();
    // clear() has just deleted the widget items, so these pointers are dangling and must go before
    // anything looks one up.
    widgetItems_.clear();
    tree_.Build(*setup, *terminal, driverText);
    for (int i = 0; i < static_cast<int>(tree_.Items().size()); ++i) {
      const T::Item& item = tree_.Items()[i];
      // Finds only items already created, so a parent must come before its children in the list. A
      // parent of -1 gives null and puts the item at the top level.
      QTreeWidgetItem* parent = WidgetItem(item.parent);
      auto* w = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(view_);
      w->setText(0, QString::fromLatin1(item.text.c_str()));
      w->setData(0, kIndexRole, i);
      // Must come before ShowImage, which looks the item up in this list.
      widgetItems_.push_back(w);
      ShowImage(i, item.image);
    }
    // A second pass, so that items are expanded when their children already exist.
    for (int i = 0; i < static_cast<int>(tree_.Items().size()); ++i) {
      widgetItems_[i]->setExpanded(tree_.Items()[i].expanded);
      widgetItems_[i]->setSelected(tree_.Items()[i].selected);
    }
  }
  view_->setUpdatesEnabled(true);
  UpdateEditButton();
}

// With no way to edit, the button is off. If the edit names a dialog, EnableForDialog decides.
// Otherwise the button is on, and its tips are cleared so that no text from an earlier selection
// stays.
void CDiaPeripheralConfiguration::UpdateEditButton() {
  QWidget* button = Control(kEdit);
  if (!button) return;
  const T::Edit edit = tree_.EditOf(SelectedItem());
  if (edit.via == T::Edit::Via::None)
    button->setEnabled(false);
  else if (edit.dialog)
    EnableForDialog(button, edit.dialog);
  else {
    button->setEnabled(true);
    button->setToolTip({});
    button->setStatusTip({});
  }
}

// Opens the editor that the edit's route names and returns its result. False, also for an unknown
// launcher, keeps EditItem from rebuilding the tree.
bool CDiaPeripheralConfiguration::RunEdit(const PeripheralTree::Edit& edit) {
  using Via = T::Edit::Via;
  switch (edit.via) {
    case Via::None: return false;
    case Via::Launcher: {
      const LauncherRow* row = FindLauncher(edit.launcher);
      return row && Launch(*row, edit.object);
    }
    case Via::Dialog: {
      DialogRequest request;
      request.parent = this;
      request.number = edit.number;
      request.object = edit.object;
      const int cardKind = edit.cardKind;
      // The request gets a pointer to the local copy, which lives until RunDialogOk has returned.
      // A card kind of 0 leaves the context unset.
      if (cardKind) request.context = &cardKind;
      return RunDialogOk(edit.dialog, request);
    }
    case Via::Controller: return OpenSelectControllerSystemDialog();
    case Via::Driver: return OpenDriverSettingsDialog();
    case Via::Transparent: return OpenTransparentModeDialog();
  }
  return false;
}

// The right mouse button calls this without going through the Edit button, so whether the item can
// be edited and its dialog exists is tested again here.
void CDiaPeripheralConfiguration::EditItem(int item) {
  const T::Edit edit = tree_.EditOf(item);
  if (edit.via == T::Edit::Via::None) return;
  if (edit.dialog && !HasDialog(edit.dialog)) return;
  bubble_->HideWindow();
  if (RunEdit(edit) && edit.rebuild) {
    // Must come before Rebuild, while the index still refers to the item that was edited.
    tree_.RememberEdited(item);
    Rebuild();
  }
}

void CDiaPeripheralConfiguration::OpenPortSelections() {
  bubble_->HideWindow();
  if (OpenPortSelectionsDialog()) Rebuild();
}

// Updates are held back so the tree is repainted once and not item by item.
void CDiaPeripheralConfiguration::ExpandAll(bool expand) {
  view_->setUpdatesEnabled(false);
  if (expand)
    view_->expandAll();
  else
    view_->collapseAll();
  view_->setUpdatesEnabled(true);
}

// Starts dragging an item, or returns false if a drag is already running or the item can't be
// dragged. The function number is kept besides the index because it still identifies the item
// after Rebuild has renumbered the list.
bool CDiaPeripheralConfiguration::BeginDrag(int item) {
  if (Dragging() || !tree_.CanDrag(item)) return false;
  bubble_->HideWindow();
  dragItem_ = item;
  dragFunction_ = tree_.Items()[item].role.function;
  view_->clearSelection();
  // Targets inside closed branches could not be hit. The tree stays expanded after the drag, since
  // Rebuild takes over the state it finds in the view.
  view_->expandAll();
  targets_.clear();
  for (int i = 0; i < static_cast<int>(tree_.Items().size()); ++i)
    if (tree_.IsDropTarget(i, dragFunction_)) {
      targets_.push_back(i);
      // Overwrites the item's own image in the view only. EndDrag gets it back through Rebuild,
      // which reads the images from tree_.
      ShowImage(i, img::kArrow1);
    }
  blinkPhase_ = 0;
  blink_.start();
  // The dragged item's picture follows the mouse in place of the cursor.
  dragImage_ = std::make_unique<QLabel>(nullptr, Qt::ToolTip | Qt::FramelessWindowHint);
  // The label lies at the pointer and must not catch the mouse events meant for the tree.
  dragImage_->setAttribute(Qt::WA_TransparentForMouseEvents);
  dragImage_->setObjectName(QStringLiteral("dragImage"));
  {
    const QTreeWidgetItem* w = WidgetItem(item);
    // Icon, a gap of 4 and the text: a text 60 wide gives a picture of 16 + 4 + 60 = 80.
    QPixmap picture(kImageSize + 4 + view_->fontMetrics().horizontalAdvance(w->text(0)), kImageSize);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.drawPixmap(0, 0, PeripheralImage(tree_.Items()[item].image));
    p.setPen(palette().color(QPalette::Text));
    p.drawText(QRect(kImageSize + 4, 0, picture.width(), kImageSize), Qt::AlignVCenter, w->text(0));
    // Painting has to end before the pixmap is handed to the label.
    p.end();
    dragImage_->setPixmap(picture);
    dragImage_->resize(picture.size());
  }
  dragImage_->move(QCursor::pos());
  dragImage_->show();
  view_->viewport()->setCursor(Qt::BlankCursor);
  // With the mouse grabbed, a release outside the tree still reaches the event filter, and so the
  // drag ends wherever the button is let go.
  view_->viewport()->grabMouse();
  return true;
}

// The phase flips before the image is chosen. BeginDrag starts with phase 0 and the first arrow,
// so the first tick shows the second one.
void CDiaPeripheralConfiguration::Blink() {
  if (!Dragging()) return;
  blinkPhase_ = 1 - blinkPhase_;
  for (int i : targets_) ShowImage(i, blinkPhase_ ? img::kArrow2 : img::kArrow1);
}

// Keeps at most one item highlighted, with -1 for none. Setting an empty QVariant removes the
// colours, and the old item returns to the normal look of the view.
void CDiaPeripheralConfiguration::SetHighlight(int item) {
  if (item == highlighted_) return;
  if (QTreeWidgetItem* old = WidgetItem(highlighted_)) {
    old->setData(0, Qt::BackgroundRole, QVariant());
    old->setData(0, Qt::ForegroundRole, QVariant());
  }
  highlighted_ = item;
  if (QTreeWidgetItem* now = WidgetItem(highlighted_)) {
    now->setBackground(0, palette().brush(QPalette::Highlight));
    now->setForeground(0, palette().brush(QPalette::HighlightedText));
  }
}

// Moves the picture along and highlights the item under the pointer if it takes the dragged
// function. Over anything else the highlight goes, and EndDrag then sees that there is no target.
void CDiaPeripheralConfiguration::MoveDrag(const QPoint& viewportPoint) {
  if (!Dragging()) return;
  if (dragImage_) dragImage_->move(view_->viewport()->mapToGlobal(viewportPoint));
  const int under = ItemOf(view_->itemAt(viewportPoint));
  SetHighlight(tree_.IsDropTarget(under, dragFunction_) ? under : -1);
}

// Drops on the highlighted item, or beeps if there is none or the tree refuses. Either way the
// tree is rebuilt, which replaces the arrows by the normal images, and the dragged function is
// selected again.
void CDiaPeripheralConfiguration::EndDrag() {
  if (!Dragging()) return;
  blink_.stop();
  dragImage_.reset();
  // Kept in a local because the member is reset before the function is looked up again.
  const int function = dragFunction_;
  const bool dropped = highlighted_ >= 0 && tree_.Drop(highlighted_, function);
  if (!dropped) g_beep();
  // Done while the old items still exist. After Rebuild the same index could mean another item.
  SetHighlight(-1);
  dragItem_ = -1;
  dragFunction_ = 0;
  targets_.clear();
  Rebuild();
  // The function may now have another index, so it is searched for by its number. If it has no
  // item, nothing is selected.
  if (QTreeWidgetItem* w = WidgetItem(tree_.FindFunction(function))) {
    view_->setCurrentItem(w);
    w->setSelected(true);
  }
  view_->viewport()->releaseMouse();
  view_->viewport()->unsetCursor();
}

// A drag has one tip for the whole dialog, so it is tested first. The point must be relative to
// the source, as itemAt expects viewport coordinates.
QString CDiaPeripheralConfiguration::TipAt(const QWidget* source, const QPoint& localPoint) const {
  if (Dragging()) return QString::fromLatin1(T::kDragTip);
  if (source && source == Control(kPorts)) return QString::fromLatin1(T::kPortsTip);
  if (source && source == view_->viewport())
    return QString::fromLatin1(tree_.TipOf(ItemOf(view_->itemAt(localPoint))).c_str());
  return {};
}

// Shows, moves or hides the bubble after a mouse move. It does nothing while tips are switched off
// or the window is inactive.
void CDiaPeripheralConfiguration::RelayMouseMove(const QWidget* source, const QPoint& localPoint) {
  if (!CToolBarEx::TipsEnabled() || !isActiveWindow() || !source) return;
  const QString text = TipAt(source, localPoint);
  // The bubble follows the mouse from row to row, during a drag too.
  const int item = source == view_->viewport() ? ItemOf(view_->itemAt(localPoint)) : -1;
  // Comparing the item as well makes the bubble move between two rows with the same text, while
  // moves within one row leave it in place.
  if (text == tipText_ && item == tipItem_) return;
  // Remembered even when the text is empty, so that coming back to the same row counts as a change
  // and shows the tip again.
  tipText_ = text;
  tipItem_ = item;
  bubble_->HideWindow();
  if (text.isEmpty()) return;
  const QPoint at = source->mapToGlobal(localPoint);
  // Placed 16 below the pointer so that the cursor doesn't cover it: a pointer at y = 300 puts the
  // bubble at 316.
  bubble_->ShowText(at.x(), at.y() + kHalfCursorHeight, text, 0);
}

// Moves over the dialog's own background. Outside a drag they have no tip, so they take down a
// bubble left from the tree or a button.
void CDiaPeripheralConfiguration::mouseMoveEvent(QMouseEvent* event) {
  RelayMouseMove(this, event->position().toPoint());
  CDiaGeneral::mouseMoveEvent(event);
}

// Returning true keeps an event from the tree. That is done for moves and the release of a drag
// and for right clicks; other events go on to the base class.
bool CDiaPeripheralConfiguration::eventFilter(QObject* watched, QEvent* event) {
  auto* source = qobject_cast<QWidget*>(watched);
  const bool onTree = view_ && watched == view_->viewport();
  switch (event->type()) {
    case QEvent::MouseMove: {
      auto* e = static_cast<QMouseEvent*>(event);
      const QPoint at = e->position().toPoint();
      if (onTree && Dragging()) {
        MoveDrag(at);
        RelayMouseMove(source, at);
        return true;
      }
      // The press becomes a drag only after a minimum distance, so a slightly shaky click still
      // selects. With a distance of 10, a move by 6 across and 4 down starts it and one by 5 and 4
      // doesn't.
      if (onTree && pressItem_ >= 0 && (at - pressPoint_).manhattanLength() >= QApplication::startDragDistance()) {
        const int item = pressItem_;
        // Cleared before the attempt, so an item that can't be dragged is not tried again on each
        // further move.
        pressItem_ = -1;
        if (BeginDrag(item)) {
          MoveDrag(at);
          return true;
        }
      }
      RelayMouseMove(source, at);
      break;
    }
    case QEvent::MouseButtonPress: {
      if (!onTree) break;
      auto* e = static_cast<QMouseEvent*>(event);
      const QPoint at = e->position().toPoint();
      const int item = ItemOf(view_->itemAt(at));
      if (e->button() == Qt::RightButton) {
        if (QTreeWidgetItem* w = WidgetItem(item)) {
          view_->setCurrentItem(w);
          w->setSelected(true);
          // May run Rebuild, which deletes the widget item, so w must not be used after this call.
          EditItem(item);
        }
        return true;
      }
      if (e->button() == Qt::LeftButton) {
        // Only remembers where a drag could begin. The event still goes to the tree, which selects
        // or expands as usual.
        pressItem_ = item;
        pressPoint_ = at;
      }
      break;
    }
    case QEvent::MouseButtonRelease: {
      if (!onTree) break;
      // Forgets the press even without a drag, so a later move with no button held can't start
      // one.
      pressItem_ = -1;
      if (Dragging()) {
        EndDrag();
        return true;
      }
      break;
    }
    default: break;
  }
  return CDiaGeneral::eventFilter(watched, event);
}
