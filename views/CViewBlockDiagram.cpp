/*
 * Shows a project's blocks as boxes joined by reference links in a scrolled, zoomable diagram, and
 * lets the user select, open, copy and delete them or drag new references between them. The layout
 * object holds boxes and links in logical units; the view turns mouse positions into those units
 * and keeps the tool mode, the zoom and the state of the current drag. Commands, updates and
 * painting run inside a CurrentProjectScope for project_. Changes made here go to the other views
 * as numbered hints, and OnUpdate turns such hints into layout changes and a repaint.
 * OnInitialUpdate must run first: until it has built layout_, only the background is painted.
 */
#include "views/CViewBlockDiagram.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QKeyEvent>
#include <QMimeData>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QToolTip>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "app/ChildFrame.h"
#include "app/Commands.h"
#include "app/GraphicPalettes.h"
#include "app/MainFrame.h"
#include "app/Document.h"
#include "app/EditProjectObject.h"
#include "editors/BlockClipboard.h"
#include "model/blocks/DBlock.h"
#include "model/blocks/DGrObject.h"
#include "model/blocks/DKeyField.h"
#include "model/blocks/graphic/DGrGroup.h"
#include "model/blocks/graphic/StaticTexts.h"
#include "model/blocks/graphic/TextFields.h"
#include "model/blocks/text/DTxFields.h"
#include "model/contents/BlockContainer.h"
#include "model/contents/Key.h"
#include "model/contents/KeyContainer.h"
#include "model/contents/ListItemRules.h"
#include "model/blocks/graphic/Keys.h"
#include "model/contents/Main.h"
#include "ui/CFormViewGeneral.h"
#include "ui/CViewBlockEditor.h"
#include "model/core/CurrentContext.h"
#include "model/core/DProject.h"
#include "model/core/OemText.h"
#include "model/core/SmallUtilities.h"
#include "model/project/ProjectPrintout.h"
#include "platform/UserPrompt.h"
#include "print/WaitCursor.h"
#include "terminal/models/TerminalModel.h"
#include "ui/BlockReferenceDialogs.h"
#include "ui/DialogRegistry.h"
#include "ui/ProjectPrintDialog.h"
#include "ui/ToolWindows.h"
#include "views/BlockManagerSettingsSheet.h"
#include "views/CViewBlockList.h"

namespace {

// The clipboard kind that enables Paste in OnUpdateCommand.
constexpr int kBlockContainerType = 17;

// The result is cut to whole units: an offset of 3 and 2 is 3.6 long and counts as 3, so the test
// for more than 3 in DragStep needs a real distance of at least 4.
int Distance(const QPoint& a, const QPoint& b) {
  const double dx = a.x() - b.x(), dy = a.y() - b.y();
  return static_cast<int>(std::sqrt(dx * dx + dy * dy));
}

// A reference edit changed the block's objects, keys or key field: the
// block's size (its key field's with it) is counted again, as opening a
// file counts it, and the change reaches the blocks' total, before any view
// shows the block.
void RecountBlock(DBlock& block) { contents::RecomputeSizeInOwner(block); }

// A root box has no block and fails all three tests. A system block fails the first two, whatever
// its kind, so it gets neither an editor nor a reference tool meant for text or graphic blocks.
bool IsText(const BlockDiagramBox& b) { return b.block && b.block->IsTextBlock() && !b.block->IsSystemBlock(); }
bool IsGraphic(const BlockDiagramBox& b) { return b.block && b.block->IsGraphicBlock() && !b.block->IsSystemBlock(); }
bool IsSystem(const BlockDiagramBox& b) { return b.block && b.block->IsSystemBlock(); }

// The editor kinds of a box: text and graphic blocks, the global root's
// function key list.
int EditorKind(const BlockDiagramBox& b, const BlockDiagramLayout& layout) {
  // The global root is known by its address, since it has no block to ask. System blocks and the
  // root of the unreferenced blocks end at -1, which the callers read as having no editor.
  if (IsText(b)) return kViewTextBlock;
  if (IsGraphic(b)) return kViewGraphicBlock;
  if (&b == layout.GlobalRoot()) return kViewFunctionKeys;
  return -1;
}

}  // namespace

void RegisterBlockManagerView() {
  // The layout's link adder and the printout are installed together with the factory. The factory
  // calls OnInitialUpdate itself, because the constructor leaves the view without a project and a
  // layout.
  BlockDiagramLayout::InstallLinkAdder();
  InstallBlockManagerPrintout();
  RegisterViewFactory(kViewBlockDiagram, [](CJVWinDoc& doc, int) -> QWidget* {
    auto* view = new CViewBlockDiagram(doc);
    view->OnInitialUpdate();
    return view;
  });
}

CViewBlockDiagram::CViewBlockDiagram(CJVWinDoc& doc, QWidget* parent) : QAbstractScrollArea(parent), doc_(doc) {
  setFocusPolicy(Qt::StrongFocus);
  viewport()->setMouseTracking(true);
  // Qt no longer clears the viewport before painting, which avoids flicker. paintEvent must
  // therefore fill the whole area itself, or old pixels would stay.
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  setWindowTitle(QString::fromLatin1("Block Manager"));
}

CViewBlockDiagram::~CViewBlockDiagram() {
  // OnInitialUpdate left a pointer to this view in the print options. It is cleared only if it
  // still names this view, since a view opened later may have put itself there.
  if (DMain* root = GetCurrentMain())
    if (root->GetPrintOptions().blockDiagramView == this) root->GetPrintOptions().blockDiagramView = nullptr;
}

// ------------------------------------------------------------ coordinates

double CViewBlockDiagram::Scale() const {
  // 36 units are a centimetre at 100 %.
  const int perCm = std::max(1, logicalDpiX() * 100 / 254);
  // At 96 dpi perCm is 9600 / 254 = 37 pixels, so 100 % gives 37 / 36, about 1.03 pixels a unit.
  // The lower limit of 1 on perCm keeps the factor above zero, as ToLogical divides by it.
  return zoom_ / 100.0 * perCm / 36.0;
}

QPoint CViewBlockDiagram::ToLogical(const QPoint& c) const {
  const double s = Scale();
  // The scroll positions are in pixels, so they are added before the division. Rounding goes down,
  // not towards zero: a point just left of the diagram becomes -1 and not 0, which matters while a
  // drag runs outside the window.
  return QPoint(static_cast<int>(std::floor((c.x() + horizontalScrollBar()->value()) / s)),
                static_cast<int>(std::floor((c.y() + verticalScrollBar()->value()) / s)));
}

QPoint CViewBlockDiagram::ToClient(const QPoint& l) const {
  const double s = Scale();
  // The inverse of ToLogical except for rounding: scaling comes first, then the pixel offset of
  // the scroll bars is taken off.
  return QPoint(static_cast<int>(std::lround(l.x() * s)) - horizontalScrollBar()->value(),
                static_cast<int>(std::lround(l.y() * s)) - verticalScrollBar()->value());
}

QSize CViewBlockDiagram::Extent() const {
  if (!layout_) return {};
  const BlockDiagramLayout& l = *layout_;
  // Columns count from 0, so LastColumn() + 1 of them are needed, plus half a gap as right margin.
  // With a pitch of 100, boxes 80 wide and a last column of 2 the width is 300 + 10 = 310 units.
  return QSize(l.ColumnPitch() * (l.LastColumn() + 1) + (l.ColumnPitch() - l.BoxWidth()) / 2,
               l.RowCount() * l.RowPitch() + l.BoxHeight());
}

void CViewBlockDiagram::SetExtent() {
  const QSize e = Extent();
  const double s = Scale();
  // The two extra units hold the outer frame line, which paintEvent draws one unit beyond the
  // extent. A diagram smaller than the viewport gets a range of 0 and cannot scroll.
  const int w = static_cast<int>(std::ceil((e.width() + 2) * s)), h = static_cast<int>(std::ceil((e.height() + 2) * s));
  horizontalScrollBar()->setRange(0, std::max(0, w - viewport()->width()));
  verticalScrollBar()->setRange(0, std::max(0, h - viewport()->height()));
  // An arrow steps a hundredth of the diagram, a page a tenth, whatever the
  // window's size.
  const auto step = [s](int units, int parts) { return std::max(1, static_cast<int>(std::lround(units / parts * s))); };
  // The division is done in whole units before scaling: 310 units give a step of 3 units, and a
  // width below 100 gives 0, which the lower limit in the helper raises to one pixel so that the
  // arrows still move.
  horizontalScrollBar()->setSingleStep(step(e.width(), 100));
  horizontalScrollBar()->setPageStep(step(e.width(), 10));
  verticalScrollBar()->setSingleStep(step(e.height(), 100));
  verticalScrollBar()->setPageStep(step(e.height(), 10));
}

void CViewBlockDiagram::Repaint() {
  ++repaints_;
  // The change that led here may have altered the diagram's size, so the scroll ranges are set
  // again before the viewport is redrawn.
  SetExtent();
  viewport()->update();
}

void CViewBlockDiagram::resizeEvent(QResizeEvent* e) {
  QAbstractScrollArea::resizeEvent(e);
  SetExtent();
}

// ------------------------------------------------------------ life

void CViewBlockDiagram::NewLayout() {
  CurrentProjectScope scope(project_);
  const BlockDiagramDisplay* previous = layout_ ? &layout_->Display() : nullptr;
  (void)previous;
  // Assigning the new layout destroys the old one with its boxes and links. Code that holds a box
  // across a call that can come here must look it up again by number, as FinishReferenceDrag does.
  layout_ = std::make_unique<BlockDiagramLayout>(*project_);
  Metrics();
}

void CViewBlockDiagram::Metrics() {
  if (layout_) layout_->UpdateMetrics();
}

void CViewBlockDiagram::OnInitialUpdate() {
  WaitCursor wait;
  project_ = doc_.GetProject();
  // Without a project layout_ stays null, and the handlers that need it return early on that.
  if (!project_) return;
  NewLayout();
  // The scale comes from the stored display settings and is brought into the range that the zoom
  // commands keep to, whatever was stored.
  zoom_ = std::clamp(static_cast<int>(layout_->Display().scale), 20, 200);
  // Makes this view known to the project's print options; the destructor takes the entry back.
  if (DMain* root = GetCurrentMain()) root->GetPrintOptions().blockDiagramView = this;
  SetExtent();
}

void CViewBlockDiagram::OnUpdate(QWidget* sender, int hint, const void* hintObject) {
  if (!layout_) return;
  CurrentProjectScope scope(project_);
  // For the hints that use this, the hint object must be a block's number property, as in
  // &block->No(); the cast is not checked. Without an object the result is -1, and the cases below
  // then leave the boxes alone.
  auto number = [&]() -> int {
    return hintObject ? static_cast<int>(static_cast<const UIntProperty*>(hintObject)->Get()) : -1;
  };
  switch (hint) {
    case 1:
      if (number() >= 0) layout_->AddBlockBox(static_cast<uint32_t>(number()));
      Metrics();
      break;
    case 2:
    case 26:
      // If there is no number or RefreshBlock reports false, the case returns and saves the
      // repaint at the end.
      if (number() < 0 || !layout_->RefreshBlock(static_cast<uint32_t>(number()))) return;
      Metrics();
      break;
    case 3:
      if (number() >= 0) layout_->DeleteBlockBox(static_cast<uint32_t>(number()));
      Metrics();
      break;
    case 4:
      // PasteBlocks rebuilds the layout before it sends this hint with the view as sender, so a
      // second rebuild would be wasted.
      if (sender != this) NewLayout();
      break;
    case 22:
      // The sender tells the block: an editor sends its block, or itself, as
      // the hint's object.
      if (auto* editor = dynamic_cast<CViewBlockEditor*>(sender)) {
        // An editor as sender names the block, so one box is enough. With any other sender, or
        // none, the block is not known here and the whole layout is built again.
        if (!layout_->RefreshBlock(editor->GetBlockNumber())) return;
        Metrics();
      } else {
        NewLayout();
      }
      break;
    case 23:
    case 24:
    case 25: {
      auto* key = static_cast<DKey*>(const_cast<void*>(hintObject));
      // For these hints the object must be a DKey or null. A block's own key affects only the
      // links of its block; a global key, or no key, refreshes the links of the global root.
      if (key && key->IsBlockKey())
        layout_->RefreshBlock(key->GetOwnerBlockNumber());
      else
        layout_->RefreshGlobalLinks();
      break;
    }
    case 50:
      break;
    default:
      return;
  }
  Repaint();
}

// ------------------------------------------------------------ drawing

void CViewBlockDiagram::paintEvent(QPaintEvent*) {
  QPainter p(viewport());
  p.fillRect(viewport()->rect(), FromColorRef(0xC0C0C0));
  if (!layout_) return;
  CurrentProjectScope scope(project_);
  const double s = Scale();
  // The scroll offset is applied in pixels before the scale, which matches ToClient. From here on
  // all drawing is in logical units.
  p.translate(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
  p.scale(s, s);
  const QSize e = Extent();
  const int right = e.width(), bottom = e.height();
  // Grey and white lines one or two units apart form a frame with a lit and a shaded edge around
  // the extent.
  p.setPen(FromColorRef(0x808080));
  p.drawPolyline(QPolygon({QPoint(6, bottom - 1), QPoint(6, 6), QPoint(right - 1, 6)}));
  p.drawPolyline(QPolygon({QPoint(5, bottom + 1), QPoint(right + 1, bottom + 1), QPoint(right + 1, 5)}));
  p.setPen(Qt::white);
  p.drawPolyline(QPolygon({QPoint(4, bottom), QPoint(4, 4), QPoint(right, 4)}));
  p.drawPolyline(QPolygon({QPoint(6, bottom - 1), QPoint(right - 1, bottom - 1), QPoint(right - 1, 6)}));
  layout_->DrawAll(p);
  layout_->DrawSelection(p);
  if (drag_ != 0) {
    // A pen of width 0 is one pixel wide at any zoom, so the rubber shapes stay thin although the
    // painter is scaled.
    p.setPen(QPen(Qt::black, 0));
    p.setBrush(Qt::NoBrush);
    if (drag_ == 2) {
      // drag_ is 2 for the selection rectangle and 1 for a reference line. The pointer may be
      // above or left of the press point, so the rectangle is normalized.
      p.drawRect(QRect(press_, current_).normalized());
    } else {
      p.drawLine(press_, current_);
      // The rubber arrow's head: 10 units, 30 degrees.
      const double dx = current_.x() - press_.x(), dy = current_.y() - press_.y();
      const double len = std::sqrt(dx * dx + dy * dy);
      // A line of 10 units or less gets no head, as the head would cover it. The test also keeps a
      // length of zero out of the divisions below.
      if (len > 10) {
        // The constant is pi / 360, so it halves the angle while turning it into radians: each
        // side opens by 15 degrees, and w is 10 * tan(15) = 2.7 units. The points lie at w on both
        // sides of the base, along the line's normal.
        const double ux = dx / len, uy = dy / len, w = 10 * std::tan(30 * 0.008726644444444445);
        const QPointF base(current_.x() - 10 * ux, current_.y() - 10 * uy);
        p.drawLine(QPointF(current_), base + QPointF(w * uy, -w * ux));
        p.drawLine(QPointF(current_), base + QPointF(-w * uy, w * ux));
      }
    }
  }
}

// ------------------------------------------------------------ zoom

void CViewBlockDiagram::SetZoom(int zoom) {
  // The value is taken as it is; the zoom commands keep it within 20 to 200. The scale belongs to
  // the stored display settings, so a mere zoom marks the document as modified.
  zoom_ = zoom;
  Metrics();
  layout_->Display().scale = static_cast<uint32_t>(zoom_);
  layout_->StoreSettings();
  doc_.SetModifiedFlag(true);
  Repaint();
}

// ------------------------------------------------------------ mouse

bool CViewBlockDiagram::StartsDrag(const BlockDiagramBox* box) const {
  // Tells whether a reference may begin at this box in the current tool mode. In pointer mode a
  // block or the global root will do, while the root of the unreferenced blocks will not; the
  // touch key tool needs a graphic block.
  if (!box) return false;
  TerminalModel* t = project_->GetTerminal();
  switch (mode_) {
    case kModePointer:
      return box->block || box == layout_->GlobalRoot();
    case kModeLocalKey:
      return IsText(*box) || IsGraphic(*box) || box == layout_->GlobalRoot();
    case kModeTouchKey:
      return IsGraphic(*box);
    case kModeJump:
      // A jump also needs a terminal that has a codec for the jump type of this kind of block.
      // Without a terminal no jump can be drawn.
      return (IsGraphic(*box) && t && t->GetCodecForType(DGrJump::kTypeId)) ||
             (IsText(*box) && t && t->GetCodecForType(DTxJump::kTypeId));
    default:
      return false;
  }
}

void CViewBlockDiagram::mousePressEvent(QMouseEvent* e) {
  if (!layout_) return;
  const QPoint l = ToLogical(e->position().toPoint());
  if (e->button() == Qt::RightButton) {
    // A right press during a left drag ends that drag first, through a made-up release of the left
    // button, so that pressed_ and drag_ do not stay set. The box is looked up afterwards, because
    // finishing the drag can change the layout.
    if (pressed_) {
      QMouseEvent up(QEvent::MouseButtonRelease, e->position(), e->globalPosition(), Qt::LeftButton, Qt::NoButton,
                     e->modifiers());
      mouseReleaseEvent(&up);
    }
    BlockDiagramBox* box = layout_->BoxAt(l.x(), l.y());
    BlockDiagramLink* link = box ? nullptr : layout_->LinkAt(l.x(), l.y());
    // A right press on a selected item keeps the whole selection, so the menu acts on all of it.
    // On an unselected item that item becomes the only selection; on empty ground nothing changes.
    if ((box && !box->selected) || (link && !link->selected)) {
      ClearSelection();
      if (box) box->selected = true;
      if (link) link->selected = true;
      Repaint();
    }
    return;
  }
  if (e->button() != Qt::LeftButton) return;
  if (BlockDiagramBox* button = layout_->ButtonAt(l.x(), l.y())) {
    button->expanded = !button->expanded;
    CurrentProjectScope scope(project_);
    // Opening or closing a branch moves boxes, and the links run between them, so they are routed
    // after the placing. Returning with pressed_ still false makes the release that follows do
    // nothing.
    layout_->PlaceBoxes();
    layout_->RouteAll();
    Repaint();
    return;
  }
  // A press only notes its place. Whether it becomes a click, a rectangle or a reference is
  // decided by the moves and the release.
  press_ = current_ = l;
  pressed_ = true;
}

void CViewBlockDiagram::mouseMoveEvent(QMouseEvent* e) {
  if (!layout_ || !pressed_) return;
  DragStep(e->position().toPoint());
}

void CViewBlockDiagram::DragStep(QPoint c) {
  if (!layout_ || !pressed_) return;
  // A window at the screen's left edge: its first column counts as outside.
  if (c.x() == 0) c.setX(-1);
  lastClient_ = c;
  const QPoint l = ToLogical(c);
  current_ = l;
  if (drag_ == 0) {
    BlockDiagramBox* box = layout_->BoxAt(press_.x(), press_.y());
    if (mode_ == kModePointer) {
      // The kind of drag is chosen from the press point, and only after more than 3 units, so an
      // unsteady click is no drag. On empty ground it becomes a rectangle (2), on a block a
      // reference line (1); on a box that cannot start one it stays 0. The other tools start their
      // line at the first move.
      if (Distance(press_, l) > 3) drag_ = box ? (StartsDrag(box) ? 1 : 0) : 2;
    } else if (StartsDrag(box)) {
      drag_ = 1;
    }
  }
  if (drag_ == 0) return;
  // Dragging past the edge scrolls by the overshoot.
  const int w = viewport()->width(), h = viewport()->height();
  // The further outside the pointer is, the faster it scrolls: 12 pixels left of the window move
  // the view 12 pixels per step. The scroll bar itself stops at the ends of its range.
  if (c.x() < 0) horizontalScrollBar()->setValue(horizontalScrollBar()->value() + c.x());
  if (c.x() > w) horizontalScrollBar()->setValue(horizontalScrollBar()->value() + c.x() - w);
  if (c.y() < 0) verticalScrollBar()->setValue(verticalScrollBar()->value() + c.y());
  if (c.y() > h) verticalScrollBar()->setValue(verticalScrollBar()->value() + c.y() - h);
  viewport()->update();
  // While the pointer stays outside with the button down, the scrolling
  // goes on without the mouse moving.
  const bool outside = c.x() < 0 || c.y() < 0 || c.x() > w || c.y() > h;
  // stepPending_ allows one timer at a time, as moves outside the window also come through here.
  // The repeated step converts the same window position again, so the drag's end follows the
  // scrolled diagram. With the view as context, the timer does not fire after the view is gone.
  if (outside && !stepPending_) {
    stepPending_ = true;
    QTimer::singleShot(20, this, [this] {
      stepPending_ = false;
      if (pressed_ && drag_ != 0) DragStep(lastClient_);
    });
  }
}

void CViewBlockDiagram::mouseReleaseEvent(QMouseEvent* e) {
  if (!layout_ || e->button() != Qt::LeftButton || !pressed_) return;
  pressed_ = false;
  const QPoint l = ToLogical(e->position().toPoint());
  const bool ctrl = e->modifiers() & Qt::ControlModifier;
  // A release less than 3 units from the press counts as a click even if a drag had begun, for
  // instance when the user went out and came back.
  const int drag = Distance(press_, l) < 3 ? 0 : drag_;
  // Cleared before the work below, because that can open a dialog, and a repaint behind it would
  // still draw the rubber line.
  drag_ = 0;
  if (drag == 2) {
    if (!ctrl) ClearSelection();
    const QRect r = QRect(press_, l).normalized();
    // QRect's right and bottom are the last points inside it. A drag from 10 to 50 has a right of
    // 50 and passes 51, so that the end point is covered too.
    const DiagramRect area{r.left(), r.top(), r.right() + 1, r.bottom() + 1};
    for (const auto& box : layout_->Boxes())
      if (box->placed && layout_->BoxInRect(*box, area)) box->selected = true;
    // This root is kept apart from Boxes() and needs its own test, here as in ClearSelection and
    // Select All. The tests for placed and visible keep hidden items out of the selection, so a
    // later Delete does not hit what the user cannot see.
    if (BlockDiagramBox* u = layout_->UnreferencedRoot())
      if (u->placed && layout_->BoxInRect(*u, area)) u->selected = true;
    for (const auto& link : layout_->Links())
      if (link->visible && layout_->LinkInRect(*link, area)) link->selected = true;
    Repaint();
  } else if (drag == 1) {
    FinishReferenceDrag(press_, l, ctrl);
  } else {
    Click(press_, l, ctrl);
  }
}

void CViewBlockDiagram::Click(const QPoint& press, const QPoint& release, bool ctrl) {
  // Without Ctrl the click replaces the selection; with Ctrl it adds to it, and an item already
  // selected stays so. Press and release must hit the same item, and a box goes before a link at
  // the same place.
  if (!ctrl) ClearSelection();
  BlockDiagramBox* box = layout_->BoxAt(press.x(), press.y());
  if (box) {
    if (!box->selected && layout_->BoxAt(release.x(), release.y()) == box) box->selected = true;
  } else if (BlockDiagramLink* link = layout_->LinkAt(press.x(), press.y())) {
    if (!link->selected && layout_->LinkAt(release.x(), release.y()) == link) link->selected = true;
  }
  Repaint();
}

void CViewBlockDiagram::mouseDoubleClickEvent(QMouseEvent* e) {
  if (!layout_ || e->button() != Qt::LeftButton) return;
  const QPoint l = ToLogical(e->position().toPoint());
  if (layout_->ButtonAt(l.x(), l.y())) {
    // The press of the double click toggled it already.
    mousePressEvent(e);
    return;
  }
  BlockDiagramBox* box = layout_->BoxAt(l.x(), l.y());
  if (!box) return;
  // A system block has no editor, so the double click opens its header dialog instead.
  if (IsSystem(*box)) {
    DialogRequest request;
    request.parent = this;
    request.object = box->block;
    RunDialog(kBlockHeaderDialog, request);
    return;
  }
  const int kind = EditorKind(*box, *layout_);
  // The function key list belongs to the project and is opened with key 0; block editors are
  // opened with the block's number, so each block has its own.
  if (kind >= 0 && HasViewFactory(kind)) OpenViewOfKind(kind, kind == kViewFunctionKeys ? 0 : static_cast<int>(box->number));
}

void CViewBlockDiagram::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Delete && !(e->modifiers() & Qt::ControlModifier)) {
    OnCommand(kDelete);
    return;
  }
  QAbstractScrollArea::keyPressEvent(e);
}

void CViewBlockDiagram::contextMenuEvent(QContextMenuEvent* e) {
  // Accepted even without a layout, so that the event does not travel on to the parent widget.
  e->accept();
  if (!layout_) return;
  const QPoint l = ToLogical(e->pos());
  QMenu* menu = MakeContextMenu(ContextSubmenuAt(l.x(), l.y()), this);
  // Centred at the point.
  const QSize size = menu->sizeHint();
  menu->exec(e->globalPos() - QPoint(size.width() / 2, size.height() / 2));
  delete menu;
}

// The result picks the rows of the context menu by their popup number: 1 for a box, 2 for a link,
// 0 for empty ground. Boxes are tested first, in the same order as the right press uses to set the
// selection.
int CViewBlockDiagram::ContextSubmenuAt(int x, int y) const {
  if (layout_->BoxAt(x, y)) return 1;
  if (layout_->LinkAt(x, y)) return 2;
  return 0;
}

QMenu* CViewBlockDiagram::MakeContextMenu(int submenu, QWidget* parent) {
  auto* menu = new QMenu(parent);
  for (const MenuRow& r : BlockManagerContextMenu().rows) {
    if (r.popup != submenu) continue;
    if (!r.id) {
      menu->addSeparator();
      continue;
    }
    QAction* a = menu->addAction(QString::fromLatin1(r.text));
    a->setObjectName(QString::number(r.id));
    CommandState state;
    // A command that OnUpdateCommand does not know stays in the menu but is disabled. The states
    // are read once, while the menu is built, so the selection must be settled before.
    const bool mine = OnUpdateCommand(r.id, state);
    a->setEnabled(mine && state.enabled);
    const int id = r.id;
    // A command that OnCommand refuses goes on to the main window.
    connect(a, &QAction::triggered, this, [this, id, mine] {
      if (!mine || !OnCommand(id)) SendMainWindowCommand(id);
    });
  }
  return menu;
}

void CViewBlockDiagram::showEvent(QShowEvent* e) {
  QAbstractScrollArea::showEvent(e);
  // The frame is placed only once, at the first show inside an MDI window. If no such parent is
  // found the flag stays false, and a later show tries again.
  if (placementRestored_) return;
  for (QWidget* w = parentWidget(); w; w = w->parentWidget())
    if (qobject_cast<QMdiSubWindow*>(w)) {
      placementRestored_ = true;
      KeepNormalRect(*w);
      // Without a saved placement the frame takes the system's default
      // share of the child area, not the few pixels of an empty view.
      if (!RestoreFramePlacement(*w, QSize(80, 60)) && w->parentWidget() && !w->isMaximized())
        w->resize(w->parentWidget()->size() * 3 / 4);
      break;
    }
}

bool CViewBlockDiagram::viewportEvent(QEvent* e) {
  if (e->type() == QEvent::ToolTip && layout_) {
    // The main frame's tool-tip option holds here as in the editors.
    if (!CViewBlockEditor::AreToolTipsWanted()) {
      QToolTip::hideText();
      return true;
    }
    auto* help = static_cast<QHelpEvent*>(e);
    // The position is relative to the viewport, as ToLogical expects. An empty text hides a tip
    // left from the item before.
    const QPoint l = ToLogical(help->pos());
    const std::string text = TipText(l.x(), l.y());
    if (text.empty())
      QToolTip::hideText();
    else
      QToolTip::showText(help->globalPos(), QString::fromLatin1(text.substr(0, 79).c_str()), viewport());
    return true;
  }
  return QAbstractScrollArea::viewportEvent(e);
}

// ------------------------------------------------------------ references

void CViewBlockDiagram::FinishReferenceDrag(const QPoint& press, const QPoint& release, bool ctrl) {
  CurrentProjectScope scope(project_);
  BlockDiagramBox* source = layout_->BoxAt(press.x(), press.y());
  BlockDiagramBox* target = layout_->BoxAt(release.x(), release.y());
  const bool global = source == layout_->GlobalRoot();
  // Without a source that can hold a reference the gesture is treated as a click. The global root
  // has no block and is accepted only in the pointer and local key modes.
  if (!source || !(source->block || (global && (mode_ == kModePointer || mode_ == kModeLocalKey)))) {
    Click(press, release, ctrl);
    return;
  }
  // Kept as a number because NewBlock can lead to a refreshed layout, after which the old box
  // pointer must not be used.
  const uint32_t sourceNumber = source->number;
  int made = 0;
  if (!target) {
    // A drop on empty ground offers a new block, which then becomes the target. On cancel the
    // number is -1, the target stays null and no reference is made.
    const int number = NewBlock();
    // The dialog's hint made the box; the source box may be a new object.
    source = global ? layout_->GlobalRoot() : layout_->FindBox(sourceNumber);
    target = number >= 0 ? layout_->FindBox(static_cast<uint32_t>(number)) : nullptr;
    // Covers the case that no hint has put the new block's box into the layout yet.
    if (number >= 0 && !target && layout_->AddBlockBox(static_cast<uint32_t>(number)))
      target = layout_->FindBox(static_cast<uint32_t>(number));
    if (target && target->block) doc_.UpdateAllViews(this, 1, &target->block->No());
  }
  // Both roots are without a block, so neither can be the target of a reference.
  if (source && target && target->block) made = MakeReference(*source, *target, mode_);
  if (source && source->block) {
    DBlock* block = source->block;
    if (made) {
      // The size must be right before the hint below, since the views read the block when they get
      // it. The source is refreshed even if no reference came about; only the recount and the
      // modified flag depend on one.
      RecountBlock(*block);
      doc_.SetModifiedFlag(true);
    }
    // This view first (it may stand in no frame), then every other one.
    OnUpdate(this, 2, &block->No());
    doc_.UpdateAllViews(this, 2, &block->No());
  } else {
    layout_->RefreshGlobalLinks();
  }
  Repaint();
  // With one reference made the drag is done and the selection stays. With any other result it
  // ends as a click, which without Ctrl clears the selection.
  if (made == 1) return;
  Click(press, release, ctrl);
}

// Returns the number of the new block, or -1 if the dialog is not available, a question was
// declined or the dialog was cancelled.
int CViewBlockDiagram::NewBlock() {
  if (!HasDialog(kNewBlockDialog)) return -1;
  DBlock probe;
  // An empty block gives the size that the project would grow by at least. It is asked about
  // before the dialog, so the user does not fill it in for nothing.
  if (DBlock::GetHeaderRules() && !ConfirmProjectSizeIncrease(*project_, probe.GetSize())) return -1;
  if (!ConfirmAddBlocks(project_, 1)) return -1;
  DialogRequest request;
  request.parent = this;
  request.object = project_;
  request.number = blockrefdialog::kNewBlockWithoutEditor;
  if (!RunDialogOk(kNewBlockDialog, request)) return -1;
  // The dialog must store a DBase pointer in objectOut, as the untyped pointer is cast to that
  // before the type is checked. If it holds no block, the number is read from the text result.
  if (auto* block = dynamic_cast<DBlock*>(static_cast<DBase*>(request.objectOut)))
    return static_cast<int>(block->GetNumber());
  const char* text = request.textOut.c_str();
  char* end = nullptr;
  const long number = std::strtol(text, &end, 10);
  // Text without a leading number leaves end at the start and is refused, and so is a number that
  // does not fit 16 bits: "12" gives 12, "70000" gives -1.
  if (end == text || number < 0 || number > 0xFFFF) return -1;
  return static_cast<int>(number);
}

// ------------------------------------------------------------ selection, delete, open, copy

void CViewBlockDiagram::ClearSelection() {
  if (!layout_) return;
  for (const auto& b : layout_->Boxes()) b->selected = false;
  if (BlockDiagramBox* u = layout_->UnreferencedRoot()) u->selected = false;
  for (const auto& l : layout_->Links()) l->selected = false;
}

// Roots, system blocks and links without an object do not count, which are the items that
// DeleteSelection would pass over.
bool CViewBlockDiagram::Deletable() const {
  if (!layout_) return false;
  for (const auto& b : layout_->Boxes())
    if (b->selected && b->block && !b->block->IsSystemBlock()) return true;
  for (const auto& l : layout_->Links())
    if (l->selected && l->object) return true;
  return false;
}

// Takes away what labels a function key in the block: the two texts of the key field, and the
// graphic groups named after the key.
void CViewBlockDiagram::RemoveKeyField(DBlock& block, uint32_t key) {
  TerminalModel* t = project_->GetTerminal();
  NumberRange* fields = t ? t->GetKeyFieldRange() : nullptr;
  DKeyField* field = block.GetKeyField();
  if (t && t->GetCodecForType(DKeyField::kTypeId) && field && fields && fields->Contains(static_cast<int>(key))) {
    // The field counts from 0 while keys count from the range's first number: with a range from 1,
    // key 3 is entry 2. The range test above keeps the index from going below 0 or past the end.
    field->Upper(static_cast<int>(key) - fields->GetFirst()).FromString("");
    field->Lower(static_cast<int>(key) - fields->GetFirst()).FromString("");
  }
  const QString name = QString::fromLatin1("BDiaKFld_F%1").arg(key);
  // Key 3 looks for groups named "BDiaKFld_F3", in any letter case. Each pass finds one group and
  // deletes it after the walk has ended, as deleting inside ForEachChild would change the list
  // being walked. The loop ends when no group matches.
  for (;;) {
    const DBase* found = nullptr;
    block.ForEachChild([&](const DBase& c) {
      auto* group = dynamic_cast<DGrGroup*>(const_cast<DBase*>(&c));
      if (!found && group && QString::fromLatin1(group->Name().Get().c_str()).compare(name, Qt::CaseInsensitive) == 0)
        found = group;
    });
    if (!found) break;
    block.DeleteAt(block.FindPosition(found));
  }
}

// Runs in a fixed order: selected references first, then the blocks, then the news about blocks
// that lost objects. With ask false, as Cut uses it, nothing is asked; otherwise No is the preset
// answer.
void CViewBlockDiagram::DeleteSelection(bool ask) {
  if (!Deletable()) return;
  if (ask && AskUser("Selected items will be deleted. Proceed?", "Delete", PromptButtons::YesNo, PromptIcon::Warning,
                     PromptAnswer::No) != PromptAnswer::Yes)
    return;
  CurrentProjectScope scope(project_);
  WaitCursor wait;
  auto* blocks = dynamic_cast<DBlockContainer*>(project_->GetMember(DProject::kBlocks));
  // Block numbers are collected, not boxes, because boxes and blocks disappear while the work goes
  // on.
  std::vector<uint32_t> doomed;
  for (const auto& b : layout_->Boxes())
    if (b->selected && b->block && !b->block->IsSystemBlock()) doomed.push_back(b->number);
  // With this setting on, references from other blocks to a doomed block are selected too, and so
  // go through the same loop as those the user chose.
  if (layout_->Display().delRef)
    for (const auto& l : layout_->Links())
      if (l->object && l->target && std::count(doomed.begin(), doomed.end(), l->target->number)) l->selected = true;
  // References first: each object leaves its block, and the layout.
  std::vector<uint32_t> touched;
  // RemoveLink changes the list that is being walked, so the walk starts anew after each removed
  // link. It ends when no selected link with an object is left.
  for (bool again = true; again;) {
    again = false;
    for (const auto& l : layout_->Links()) {
      if (!l->selected || !l->object) continue;
      DBase* object = l->object;
      BlockDiagramLink* link = l.get();
      bool removed = false;
      if (auto* key = dynamic_cast<DKey*>(object)) {
        // A block key lies in the key list of the link's source block, any other key in the
        // project's list.
        DBlock* owner = key->IsBlockKey() && l->source ? l->source->block : nullptr;
        DKeyContainer* keys =
            owner ? owner->GetKeys() : dynamic_cast<DKeyContainer*>(project_->GetMember(DProject::kKeys));
        // Read before the key is deleted, since RemoveKeyField needs it to find the matching texts
        // and groups.
        const uint32_t number = key->No().Get();
        if (owner && layout_->Display().delKeyField) RemoveKeyField(*owner, number);
        if (keys && keys->FindPosition(key)) removed = keys->DeleteAt(keys->FindPosition(key));
      } else if (l->source && l->source->block) {
        DBlock* block = l->source->block;
        // A jump or touch key is either a direct child of the block, deleted here, or sits inside
        // a group, handled below.
        if (auto pos = block->FindPosition(object)) {
          removed = block->DeleteAt(pos);
        } else if (auto* member = dynamic_cast<DGrObject*>(object)) {
          // Inside a group: the object leaves it, and a group left with
          // nothing but its label goes too.
          DGrGroup* holder = nullptr;
          block->ForEachChild([&](const DBase& c) {
            auto* group = dynamic_cast<DGrGroup*>(const_cast<DBase*>(&c));
            if (!holder && group && group->RemoveMemberDeep(member)) holder = group;
          });
          removed = holder != nullptr;
          size_t cursor = 0;
          if (holder && holder->GetMemberCount() == 1 &&
              dynamic_cast<DGrStaticText*>(holder->GetFirstMember(cursor)))
            block->DeleteAt(block->FindPosition(holder));
        }
      }
      // Read before RemoveLink, as the link is gone afterwards. Only sources whose object was
      // really removed are noted for the recount.
      const uint32_t source = l->sourceNumber;
      layout_->RemoveLink(link);
      if (removed && source != 0xFFFF) touched.push_back(source);
      again = true;
      break;
    }
  }
  // The blocks are looked up by number again, and one that is no longer there is passed over.
  for (uint32_t n : doomed) {
    DBlock* block = blocks ? dynamic_cast<DBlock*>(blocks->FindBlock(n)) : nullptr;
    if (!block) continue;
    // The hint points into the block, so it must go out while the block still exists. The box and
    // the block itself are removed after that.
    doc_.UpdateAllViews(this, 3, &block->No());
    if (FindViewOfKind(kViewIOXReference, 0) || FindViewOfKind(kViewTest, 0)) doc_.UpdateAllViews(this, 18, block);
    layout_->DeleteBlockBox(n);
    blocks->DeleteBlock(n);
  }
  // The other views learn which blocks lost objects.
  for (uint32_t n : touched) {
    // A block that was deleted as well needs no news; the others are recounted before any view
    // shows them again.
    if (std::count(doomed.begin(), doomed.end(), n)) continue;
    if (DBlock* block = blocks ? dynamic_cast<DBlock*>(blocks->FindBlock(n)) : nullptr) {
      RecountBlock(*block);
      doc_.UpdateAllViews(this, 2, &block->No());
      layout_->RefreshBlock(n);
    }
  }
  doc_.SetModifiedFlag(true);
  Metrics();
  Repaint();
}

DBlock* CViewBlockDiagram::SingleSelectedBlock() const {
  DBlock* found = nullptr;
  int count = 0;
  for (const auto& b : layout_->Boxes())
    if (b->selected) {
      ++count;
      found = b->block;
    }
  // Null unless one box alone is selected and it holds a block that is no system block. Selected
  // links do not matter.
  return count == 1 && found && !found->IsSystemBlock() ? found : nullptr;
}

bool CViewBlockDiagram::CanOpen() const {
  if (!layout_) return false;
  int boxes = 0, links = 0;
  bool editable = false;
  for (const auto& b : layout_->Boxes())
    if (b->selected && ++boxes <= 2 && EditorKind(*b, *layout_) >= 0) editable = true;
  for (const auto& l : layout_->Links())
    if (l->selected) {
      ++links;
      if (l->source && l->source != layout_->UnreferencedRoot()) editable = true;
    }
  // Links without a selected box can be opened only one at a time.
  return (boxes > 0 || links == 1) && editable;
}

void CViewBlockDiagram::Open() {
  bool opened = false;
  // The editors are listed before the first one opens, so that opening views does not depend on
  // the boxes staying as they are.
  std::vector<std::pair<int, int>> editors;
  for (const auto& b : layout_->Boxes())
    if (b->selected) {
      const int kind = EditorKind(*b, *layout_);
      if (kind >= 0) editors.emplace_back(kind, kind == kViewFunctionKeys ? 0 : static_cast<int>(b->number));
    }
  for (auto [kind, key] : editors) {
    if (!HasViewFactory(kind)) continue;
    // The function key list does not count as opened, so a selected link is still followed to its
    // own object below.
    if (OpenViewOfKind(kind, key) && kind != kViewFunctionKeys) opened = true;
  }
  if (opened) return;
  // The reference's own object in its editor (a jump or touch key selected
  // in its block, a key in its list).
  for (const auto& l : layout_->Links())
    if (l->selected && l->source && l->object) {
      // Only the first selected link is opened.
      EditProjectObject(l->object, true);
      break;
    }
}

void CViewBlockDiagram::CopySelection() {
  CurrentProjectScope scope(project_);
  auto* blocks = dynamic_cast<DBlockContainer*>(project_->GetMember(DProject::kBlocks));
  DBlockContainer copy;
  // Leaves the container with nothing but the selected blocks added below.
  copy.DeleteAll();
  for (const auto& b : layout_->Boxes()) {
    if (!b->selected || !b->block || b->block->IsSystemBlock() || !blocks) continue;
    auto* target = dynamic_cast<DBlock*>(b->block->CreateSameType());
    if (!target) continue;
    target->CopyFrom(*b->block);
    // The number is set separately after the copy, so that the copied block keeps the number it
    // has in the project.
    target->SetNumber(b->block->GetNumber());
    // Referenced symbols are put into the copy, not into the project's block, so the clipboard's
    // graphic block carries them along.
    if (b->block->IsGraphicBlock()) EmbedReferencedSymbols(*target);
    copy.AddTail(target);
  }
  // The diagram's picture at 100 %.
  const QSize size((layout_->LastColumn() + 1) * layout_->ColumnPitch(), (layout_->RowCount() + 1) * layout_->RowPitch());
  // One pixel per unit, without Scale(), so the picture does not depend on the zoom. The least
  // size of 1 by 1 avoids a null image, on which nothing can be painted.
  QImage picture(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
  picture.fill(Qt::white);
  {
    QPainter p(&picture);
    layout_->DrawAll(p);
  }
  QClipboard* clipboard = QApplication::clipboard();
  if (!clipboard) {
    QApplication::beep();
    ShowMessage("ERROR: Cannot access the Clipboard!", QApplication::applicationName().toStdString(),
                PromptIcon::Warning);
    return;
  }
  if (copy.GetChildCount() > 0) {
    WaitCursor wait;
    CopyContainerToClipboard(copy, true);
    doc_.SetModifiedFlag(true);
    // setMimeData replaces all of the clipboard, so the formats just written for the blocks are
    // first carried over and the picture is added to them. The clipboard then owns the new object.
    auto* data = new QMimeData;
    if (const QMimeData* blocksData = clipboard->mimeData())
      for (const QString& format : blocksData->formats()) data->setData(format, blocksData->data(format));
    data->setImageData(picture);
    clipboard->setMimeData(data);
  } else {
    // With no block to copy, the clipboard gets the picture alone.
    clipboard->clear();
    clipboard->setImage(picture);
  }
}

void CViewBlockDiagram::PasteBlocks() {
  if (PasteBlocksIntoProject(doc_, this) == 0) return;
  CurrentProjectScope scope(project_);
  // A paste can add many blocks, so the layout is built anew instead of box by box. This view is
  // ready before the others are told with hint 4.
  NewLayout();
  Repaint();
  doc_.UpdateAllViews(this, 4, nullptr);
}

// ------------------------------------------------------------ tips

std::string CViewBlockDiagram::BoxText(const BlockDiagramBox& b) const {
  // The roots are recognised by address first, as they hold no block and would otherwise end in
  // the plain text for a box without one.
  if (&b == layout_->GlobalRoot()) return "Root object for globally referenced blocks";
  if (&b == layout_->UnreferencedRoot()) return "Root object for unreferenced blocks";
  if (!b.block) return "A Block";
  const char* kind = b.block->IsSystemBlock()    ? "System block"
                     : b.block->IsGraphicBlock() ? "Graphic block"
                     : b.block->IsTextBlock()    ? "Text block"
                                                 : "Unknown block";
  char text[128];
  // snprintf cuts a long name at the end of the buffer, so the text always ends properly.
  std::snprintf(text, sizeof text, "%s %u - %s", kind, b.number, b.name.c_str());
  return text;
}

std::string CViewBlockDiagram::LinkText(const BlockDiagramLink& l) const {
  std::string text;
  // 0 if the link's object is not a key; the number is used only in the texts for keys.
  const int keyNumber = [&] {
    auto* key = dynamic_cast<DKey*>(l.object);
    return key ? static_cast<int>(const_cast<DKey*>(key)->No().Get()) : 0;
  }();
  const bool global = l.source == layout_->GlobalRoot();
  switch (l.kind) {
    case BlockDiagramLink::kJump: text = "Block jump"; break;
    case BlockDiagramLink::kKey:
    case BlockDiagramLink::kKeyIO:
      text = std::string(global ? "Global " : "Local ") + "F" + std::to_string(keyNumber) +
             (l.kind == BlockDiagramLink::kKey ? " block jump" : " display I/O");
      break;
    case BlockDiagramLink::kTouch: text = "Touch key block jump"; break;
    case BlockDiagramLink::kTouchIO: text = "Touch key display I/O"; break;
    default: text = "Unknown reference"; break;
  }
  auto describe = [](const BlockDiagramBox& b) {
    const char* kind = b.block->IsSystemBlock()    ? "system block"
                       : b.block->IsGraphicBlock() ? "graphic block"
                       : b.block->IsTextBlock()    ? "text block"
                                                   : "Unknown block";
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, "%s %u (%s)", kind, b.number, b.name.c_str());
    return std::string(buffer);
  };
  // An end without a block, such as a root, is left out, as describe() reads the block. A local
  // key 3 thus reads "Local F3 block jump from graphic block 10 (Start) to text block 12 (Menu)",
  // one from the global root "Global F3 block jump to text block 12 (Menu)".
  if (l.source && l.source->block) text += " from " + describe(*l.source);
  if (l.target && l.target->block) text += " to " + describe(*l.target);
  return text;
}

std::string CViewBlockDiagram::TipText(int x, int y) const {
  if (!layout_) return {};
  if (BlockDiagramBox* b = layout_->ButtonAt(x, y))
    return BoxText(*b) + (b->expanded ? ". Double click to contract sub blocks" : ". Double click to expand sub blocks");
  if (BlockDiagramBox* b = layout_->BoxAt(x, y)) return BoxText(*b);
  if (BlockDiagramLink* l = layout_->LinkAt(x, y)) return LinkText(*l);
  return {};
}

// ------------------------------------------------------------ printing

bool CViewBlockDiagram::PrintSection(PrintContext& ctx, PrintExtent& extent, const PrintOptions& options) {
  CurrentProjectScope scope(project_);
  return layout_ ? layout_->PrintDiagram(ctx, extent, options) : true;
}

// ------------------------------------------------------------ commands

bool CViewBlockDiagram::OnCommand(int id) {
  // The result tells whether the view took the command, not whether it did anything: Open without
  // a fitting selection still gives true. False lets the context menu pass the command on.
  if (!layout_) return false;
  CurrentProjectScope scope(project_);
  switch (id) {
    case kPointer: mode_ = kModePointer; return true;
    case kAddJump: mode_ = kModeJump; return true;
    case kAddLocalKey: mode_ = kModeLocalKey; return true;
    case kAddTouchKey: mode_ = kModeTouchKey; return true;
    case kAddGlobalKey: mode_ = kModeGlobalKey; return true;
    case kAddBlock:
      NewBlock();
      return true;
    case kDelete:
    case kErase:
      DeleteSelection(true);
      return true;
    case kCut:
      // The copy must come first, as it reads the blocks that the deletion removes.
      CopySelection();
      DeleteSelection(false);
      return true;
    case kCopy:
      CopySelection();
      return true;
    case kPaste:
      PasteBlocks();
      return true;
    case kOpen:
      if (CanOpen()) Open();
      return true;
    case kHeader:
    case kEditHeader:
      // The dialog runs for the first selected block only, and the loop is left right after it, so
      // the walk does not go on over boxes that the dialog's changes may have altered.
      for (const auto& b : layout_->Boxes())
        if (b->selected && b->block) {
          DialogRequest request;
          request.parent = this;
          request.object = b->block;
          RunDialog(kBlockHeaderDialog, request);
          break;
        }
      return true;
    case kSelectAll:
      // Hidden boxes and links are not just left out, they lose an earlier selection as well.
      for (const auto& b : layout_->Boxes()) b->selected = b->placed;
      if (BlockDiagramBox* u = layout_->UnreferencedRoot()) u->selected = u->placed;
      for (const auto& l : layout_->Links()) l->selected = l->visible;
      Repaint();
      return true;
    case kFunctionKeys:
    case kKeyFields: {
      DBlock* block = SingleSelectedBlock();
      if (!block) return true;
      DialogRequest request;
      request.parent = this;
      // The cast to DBase comes before the one to void, so that the stored address is that of the
      // DBase part, which could differ from the object's own address.
      request.object = id == kKeyFields ? static_cast<void*>(static_cast<DBase*>(block->GetKeyField()))
                                        : static_cast<void*>(static_cast<DBase*>(block));
      if (request.object && RunDialogOk(id == kKeyFields ? kKeyfieldDialog : kLocalKeysDialog, request)) {
        RecountBlock(*block);
        doc_.SetModifiedFlag(true);
        // No sender is named, because the change came from a dialog and this view has to refresh
        // its box like the others.
        doc_.UpdateAllViews(nullptr, 2, &block->No());
      }
      return true;
    }
    case kToolbox:
      if (CMainFrame* frame = GetMainFrame()) {
        const bool on = frame->GetOption("ShowDiagramPalette") == 0;
        frame->SetOption("ShowDiagramPalette", on ? 1 : 0);
        // Switched on, the palette shows even inside a suspension.
        if (on)
          for (int i = 0; i < 10 && AreToolWindowsSuspended(); ++i) ResumeToolWindows();
        // The loop above gives up after ten resumes, so a suspension may still be in force; then
        // the tool windows are left alone.
        if (!AreToolWindowsSuspended()) UpdateToolWindows();
      }
      return true;
    case kSettings:
      // The sheet gets the layout's own settings. After it is confirmed they are stored first,
      // then the metrics are updated and the boxes laid out again with them.
      if (CBlockManagerSettingsSheet::Run(layout_->Display(), project_->GetTerminal(), this)) {
        layout_->StoreSettings();
        doc_.SetModifiedFlag(true);
        Metrics();
        layout_->Relayout();
        Repaint();
      }
      return true;
    case kZoomIn:
      // Goes to the next multiple of 20: 50 becomes 60 and 190 becomes 200, where it stops.
      if (zoom_ < 200) SetZoom(std::min(200, zoom_ / 20 * 20 + 20));
      return true;
    case kZoomOut:
      if (zoom_ > 20) SetZoom(std::max(20, zoom_ / 20 * 20 - 20));
      return true;
    case kPrint:
    case kPrintDirect:
      RunProjectPrint(this, "Block Manager", id == kPrintDirect);
      return true;
    case kPrintPreview:
      RunProjectPreview(this, "Block Manager", [this] { return layout_ != nullptr; });
      return true;
    default:
      return false;
  }
}

// The counterpart of OnCommand for menus and buttons: it fills in the state and returns true for
// the commands this view handles.
bool CViewBlockDiagram::OnUpdateCommand(int id, CommandState& s) {
  if (!layout_) return false;
  TerminalModel* t = project_ ? project_->GetTerminal() : nullptr;
  auto codec = [&](int type) { return t && t->GetCodecForType(type); };
  int boxes = 0;
  bool blockBox = false;
  for (const auto& b : layout_->Boxes())
    if (b->selected) {
      ++boxes;
      // Holds the answer for the last selected box, so it means something only together with a
      // count of one, as the header commands check.
      blockBox = b->block != nullptr;
    }
  auto mode = [&](int m, bool enabled) {
    s.enabled = enabled;
    s.checkable = true;
    // The mode commands act as a group of tools, and the check mark shows the one in use.
    s.checked = mode_ == m;
  };
  switch (id) {
    case kPointer: mode(kModePointer, true); return true;
    case kAddJump: mode(kModeJump, codec(DTxJump::kTypeId)); return true;
    case kAddLocalKey: mode(kModeLocalKey, codec(8)); return true;
    case kAddTouchKey: mode(kModeTouchKey, codec(DGrTouchKey::kTypeId)); return true;
    case kAddGlobalKey: mode(kModeGlobalKey, codec(8)); return true;
    case kAddBlock:
      s.enabled = HasDialog(kNewBlockDialog);
      s.notInBuild = !s.enabled;
      return true;
    case kDelete:
    case kErase:
    case kCut:
      s.enabled = Deletable();
      return true;
    case kCopy: {
      bool any = false;
      for (const auto& b : layout_->Boxes()) any = any || (b->selected && b->block && !b->block->IsSystemBlock());
      s.enabled = any;
      return true;
    }
    case kPaste:
      s.enabled = ClipboardHasKind(kBlockContainerType);
      return true;
    case kOpen: s.enabled = CanOpen(); return true;
    case kHeader:
    case kEditHeader:
      s.enabled = boxes == 1 && blockBox && HasDialog(kBlockHeaderDialog);
      s.notInBuild = !HasDialog(kBlockHeaderDialog);
      return true;
    case kSelectAll: s.enabled = !layout_->Boxes().empty() || !layout_->Links().empty(); return true;
    case kSettings: s.enabled = true; return true;
    case kFunctionKeys:
    case kKeyFields: {
      const int dialog = id == kKeyFields ? kKeyfieldDialog : kLocalKeysDialog;
      DBlock* block = SingleSelectedBlock();
      // Key fields need a codec in the terminal and a block that has such a field; local keys need
      // only their codec. Either way one block alone must be selected.
      s.enabled = block && HasDialog(dialog) &&
                  (id == kKeyFields ? codec(DKeyField::kTypeId) && block->GetKeyField() : codec(8));
      s.notInBuild = !HasDialog(dialog);
      return true;
    }
    case kToolbox:
      s.enabled = true;
      s.checkable = true;
      s.checked = GetMainFrame() && GetMainFrame()->GetOption("ShowDiagramPalette") != 0;
      return true;
    case kZoomIn: s.enabled = zoom_ < 200; return true;
    case kZoomOut: s.enabled = zoom_ > 20; return true;
    case kPrint:
    case kPrintDirect:
    // The state stays as the caller passed it in.
    case kPrintPreview: return true;
    default: return false;
  }
}
