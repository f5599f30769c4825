/*
 * Shows a graphic block enlarged in a scrolling window and turns mouse, key, palette and menu
 * input into calls on the editing engine editor_. Drawing is deferred: InvalidateWindow adds to
 * the pending_ rectangle, DrawPending later renders it through DrawView into the off-screen
 * picture surface_, and paintEvent copies that to the window. The canvas holds zoom and margins
 * while the engine holds scroll position and visible size, so SetZoom has to bring both up to date
 * together. Handlers that reach the model make the document's project current first, and engine
 * calls that draw run inside a CanvasScope, which may fail to open.
 */
#include "editors/CViewGraph.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>

#include <algorithm>
#include <cmath>

#include "app/ChildFrame.h"
#include "app/Document.h"
#include "app/MainFrame.h"
#include "editors/BlockClipboard.h"
#include "editors/BlockEditorViews.h"
#include "editors/GraphCommands.h"
#include "editors/GraphDialogs.h"
#include "model/blocks/DGrBases.h"
#include "model/blocks/DGrObject.h"
#include "model/blocks/DGraphicBlock.h"
#include "model/blocks/graphic/DGrGroup.h"
#include "model/contents/Main.h"
#include "model/contents/ProjectAccess.h"
#include "terminal/models/panels/FrontPanel.h"
#include "model/core/CurrentContext.h"
#include "model/core/DProject.h"
#include "platform/Profile.h"
#include "render/Dib.h"
#include "render/ObjectSelection.h"
#include "render/SnapGrid.h"
#include "render/TerminalCanvas.h"
#include "terminal/models/TerminalModel.h"
#include "print/WaitCursor.h"
#include "ui/CFormViewGeneral.h"
#include "ui/ColorButton.h"
#include "ui/DialogRegistry.h"
#include "ui/ToolWindows.h"
#include "ui/imaging/Imaging.h"

namespace {

// Shift and Ctrl are all the engine hears about; Alt and the other modifiers are dropped here.
CGraphEditor::Keys KeysOf(Qt::KeyboardModifiers m) {
  return {.shift = (m & Qt::ShiftModifier) != 0, .ctrl = (m & Qt::ControlModifier) != 0};
}

constexpr int kDecorationsCommand = 32823;
constexpr int kGridSettingsCommand = 32853;
constexpr int kGridSettingsDialog = 267;
constexpr int kToolboxCommand = 32848;
constexpr int kAlignToolboxCommand = 32896;

// The fallback answers only when there is no main frame. With one, the result of GetOption is
// passed on unchanged.
int MainOption(const char* key, int fallback) {
  CMainFrame* frame = GetMainFrame();
  return frame ? frame->GetOption(key) : fallback;
}

// The edit, layout and window commands: id and the selection they need
// (-1: none; more than n selected otherwise), whether they need an
// editable block.
struct SelectionRule {
  // FindLayout compares this with the incoming command number.
  int id;
  int moreThan;
  bool exactlyOne;
  // What OnCommand hands to the engine's ApplyLayout for this row.
  CGraphEditor::Layout layout;
};

// OnCommand and OnUpdateCommand both search this table before their own switch, so a new row is
// carried out and enabled without further code. A number that also stands in one of the switches
// would be taken here first.
constexpr SelectionRule kLayoutCommands[] = {
    {32878, 1, false, CGraphEditor::Layout::AlignLeft},
    {32879, 1, false, CGraphEditor::Layout::AlignRight},
    {32880, 1, false, CGraphEditor::Layout::AlignTop},
    {32881, 1, false, CGraphEditor::Layout::AlignBottom},
    {32882, 1, false, CGraphEditor::Layout::AlignVerticalCenter},
    {32883, 1, false, CGraphEditor::Layout::AlignHorizontalCenter},
    {32885, 1, false, CGraphEditor::Layout::SameWidth},
    {32886, 1, false, CGraphEditor::Layout::SameHeight},
    {32887, 1, false, CGraphEditor::Layout::SameSize},
    {32892, 1, false, CGraphEditor::Layout::TileVertical},
    {32893, 1, false, CGraphEditor::Layout::TileHorizontal},
};

// Null means the number is no layout command and the caller goes on to its switch. The pointer
// refers to the static table and stays valid.
const SelectionRule* FindLayout(int id) {
  for (const SelectionRule& r : kLayoutCommands)
    if (r.id == id) return &r;
  return nullptr;
}

// Asked afresh at drag steps and when painting, so toggling command 32846 works without telling
// the view. With no current DMain, draft mode counts as off.
bool DraftMode() {
  DMain* main = GetCurrentMain();
  return main && main->GetDraftMoveAndSize();
}

}  // namespace

void RegisterGraphicBlockView() { RegisterBlockEditorView<CViewGraph>(CViewGraph::kViewKind); }

void RegisterGraphicBlockEditor() {
  RegisterGraphicBlockView();
  RegisterGraphDialogs();
  InstallBuiltinSymbolFinder();
}

CViewGraph::CViewGraph(CJVWinDoc& doc, uint32_t blockNumber, QWidget* parent) : CViewBlockEditor(parent), doc_(doc) {
  // The project must be current before a block is opened or the terminal's sizes are asked,
  // because those look-ups go by the current context.
  CurrentProjectScope scope(doc_.GetProject());
  editor_.SetCanvas(&canvas_);
  canvas_.Attach(this, doc_.GetProject(), nullptr, &editor_);
  OpenBlock(blockNumber, true);
  // The zoom comes before ComputeMargins, since a front panel's margins are scaled by it: 30
  // terminal pixels become 60 window pixels at zoom 2.
  canvas_.SetZoom(2, 2);
  ComputeMargins();
  setFocusPolicy(Qt::StrongFocus);
  // Without tracking, Qt reports moves only while a button is down, and the cursor shape, the
  // position display and the tips would stand still in between.
  viewport()->setMouseTracking(true);
  // paintEvent covers the whole exposed area from surface_, so Qt need not erase the background
  // first, which would flicker.
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  // Both bars start hidden; from then on SetScrollBar switches these policies when the engine asks
  // for it.
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setWindowTitle(QString::fromStdString(GetPrintTitle()));
}

CViewGraph::~CViewGraph() = default;

void CViewGraph::OnInitialUpdate() {
  CurrentProjectScope scope(doc_.GetProject());
  // The same zoom as in the constructor, but SetZoom also gives the engine its visible size, fits
  // the frame and sets the scroll position.
  SetZoom(2);
  showBackground_ = MainOption("ShowBackgroundBlock", 1) != 0;
  editor_.UpdateHScrollBar();
  editor_.UpdateVScrollBar();
}

// Null when no block is open or when it is of another type, so callers have to test the result.
DGraphicBlock* CViewGraph::GraphicBlock() const { return dynamic_cast<DGraphicBlock*>(GetBlock()); }

std::string CViewGraph::GetPrintTitle() const {
  DGraphicBlock* block = GraphicBlock();
  if (!block) return "Refresh";
  char buffer[64];
  // The fixed part needs at most 8 + 10 + 3 characters plus the terminator, well inside 64. The
  // name is joined on as a std::string, so its length is not bounded by the buffer.
  std::snprintf(buffer, sizeof buffer, "Graphic %u - ", block->GetNumber());
  return buffer + const_cast<DGraphicBlock*>(block)->Name().Get();
}

// Base, engine, canvas and panel host must agree on the block, so they are set together. A block
// of another type reaches the last three as null.
void CViewGraph::SetBlock(DBase* block) {
  CViewBlockEditor::SetBlock(block);
  auto* graphic = dynamic_cast<DGraphicBlock*>(block);
  editor_.SetBlock(graphic);
  canvas_.SetBlock(graphic);
  panelHost_.SetBlock(graphic);
}

// Null stands for "draw the plain frame": there is no project, the project does not show the
// terminal around the screen, or no terminal or front is available. Margins, painting, double
// clicks and tips all choose by this one answer.
FrontPanel* CViewGraph::ShownPanel() const {
  DProject* project = doc_.GetProject();
  if (!project || !project->ShowTerminalAround().Get()) return nullptr;
  // GetCurrentTerminal takes no argument and goes by the current context, so the project has to be
  // made current before it is asked.
  CurrentProjectScope scope(project);
  TerminalModel* terminal = GetCurrentTerminal();
  return terminal ? terminal->GetFrontPanel() : nullptr;
}

// Has to run again after each change of zoom, because the front panel's margins are kept in window
// pixels. FitFrame and SetZoom both do so right after setting the zoom.
void CViewGraph::ComputeMargins() {
  const int zx = canvas_.GetZoomX(), zy = canvas_.GetZoomY();
  if (FrontPanel* panel = ShownPanel()) {
    // The cast cuts fractions off: a scaled margin of 37.5 becomes 37.
    canvas_.SetMargins(static_cast<int>(panel->GetLeftMargin() * zx), static_cast<int>(panel->GetTopMargin() * zy),
                       static_cast<int>(panel->GetRightMargin() * zx), static_cast<int>(panel->GetBottomMargin() * zy));
    return;
  }
  // Without a front the margin is 10 window pixels at any zoom, the length of the key marks that
  // DrawScreenFrame puts beside the screen.
  canvas_.SetMargins(10, 10, 10, 10);
}

// Terminal units with their fraction, counted from the screen's top left corner. Points on the
// front to the left of the screen or above it come out negative: with the screen starting at
// window x 60 and zoom 2, x 45 gives -7.5.
QPointF CViewGraph::ToPanelPoint(const QPoint& p) const {
  return QPointF(static_cast<double>(p.x() - canvas_.ToWindowX(0)) / canvas_.GetZoomX(),
                 static_cast<double>(p.y() - canvas_.ToWindowY(0)) / canvas_.GetZoomY());
}

// Sizes the MDI frame so that the whole screen fits without scrolling. With shrink set, the zoom
// is lowered until the frame fits the area or the zoom is 1. This changes the canvas alone, so the
// caller must call SetZoom afterwards to update the engine.
void CViewGraph::FitFrame(bool shrink) {
  auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget());
  QMdiArea* area = frame ? frame->mdiArea() : nullptr;
  // A maximized or minimized frame has its size from that state, and a view outside an MDI area
  // has no frame to fit.
  if (!area || frame->isMaximized() || frame->isMinimized()) return;
  const QRect client = area->viewport()->rect();
  // What the frame needs beyond the viewport: its borders, its title and any scroll bars visible
  // at the moment.
  const QSize extra = frame->size() - viewport()->size();
  const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  // At zoom 2 a screen 240 pixels wide with margins of 10 asks for 480 + 20 window pixels, plus
  // the bar and the extra.
  const int W = canvas_.GetTerminalWidth(), H = canvas_.GetTerminalHeight();
  QSize wanted;
  // When one axis lowers the zoom, the length already stored for the other belongs to the old
  // zoom, so another pass measures both again. The loop ends because the zoom falls with each
  // repeat and is not lowered below 1.
  bool again = true;
  while (again) {
    again = false;
    // Each axis: the wanted length; when it passes the area and shrinking
    // is allowed, a lower zoom and another pass.
    for (bool horizontal : {true, false}) {
      const int zoom = horizontal ? canvas_.GetZoomX() : canvas_.GetZoomY();
      const int length = horizontal ? W * zoom + canvas_.GetLeftMargin() + canvas_.GetRightMargin() + bar + extra.width()
                                    : H * zoom + canvas_.GetTopMargin() + canvas_.GetBottomMargin() + bar + extra.height();
      const int room = horizontal ? client.width() : client.height();
      if (room < length && shrink && zoom > 1) {
        // Both axes go down together even if one alone is too long, which keeps the picture's
        // proportions.
        canvas_.SetZoom(canvas_.GetZoomX() - 1, canvas_.GetZoomY() - 1);
        ComputeMargins();
        again = true;
      }
      if (horizontal)
        wanted.setWidth(length);
      else
        wanted.setHeight(length);
    }
  }
  // The first fitting places the frame inside the area; a zoom leaves it
  // where it stands and grows it no further than the area's edges.
  const QRect r = shrink ? KeptInArea(QRect(frame->pos(), wanted), client)
                         : ResizedInPlace(frame->geometry(), wanted, client);
  // Setting an unchanged geometry is skipped, so no needless resize is started.
  if (r != frame->geometry()) frame->setGeometry(r);
}

// The first match decides: a creating tool over the screen, then a handle, then a selected object,
// then any object under the pointer tool. Handles come before objects because they lie on top of
// them.
Qt::CursorShape CViewGraph::CursorFor(const QPoint& windowPoint) const {
  const DPoint t = canvas_.ToTerminalPoint(windowPoint);
  const bool onScreen = t.x >= 0 && t.x < canvas_.GetTerminalWidth() && t.y >= 0 && t.y < canvas_.GetTerminalHeight();
  if (onScreen && editor_.GetTool() == CGraphEditor::kCreateObject)
    return editor_.GetObjectType() == CGraphEditor::kStaticTextType ? Qt::IBeamCursor : Qt::CrossCursor;
  int handle = 0;
  if (DGrObject* o = editor_.HitHandle(windowPoint, handle)) {
    // An object of fixed size cannot be stretched, so its handles do not show the sizing arrows.
    if (o->HasFixedSize()) return Qt::CrossCursor;
    switch (handle) {
      case 3: case 4: return Qt::SizeVerCursor;
      case 5: case 6: return Qt::SizeHorCursor;
      case 7: case 10: return Qt::SizeFDiagCursor;
      case 1: case 2: case 8: case 9: return Qt::SizeBDiagCursor;
      default: return Qt::SizeAllCursor;
    }
  }
  if (editor_.FindSelectedAt(t)) return Qt::SizeAllCursor;
  // With the other tools an unselected object is not offered for moving, so its place shows the
  // ordinary cursor.
  if (editor_.GetTool() == CGraphEditor::kPointer)
    if (DGraphicBlock* block = GraphicBlock()) {
      DContainer::Position pos;
      if (block->FindTopObjectAtPoint(t, pos)) return Qt::SizeAllCursor;
    }
  return onScreen ? Qt::CrossCursor : Qt::ArrowCursor;
}

// Keeps the centre of the view, or of the selection if there is one, in the middle of the window.
// Calling it with the present zoom is useful too: OnUpdate does so to measure margins, frame and
// scroll range again.
void CViewGraph::SetZoom(int zoom) {
  zoom = std::clamp(zoom, 1, kMaxZoom);
  // Read before the zoom changes, because Resize replaces the visible size. With scroll 100 and
  // 200 pixels visible the centre is 200; if 100 are visible afterwards, the new scroll is 100 +
  // 100 - 50 = 150.
  const int oldX = editor_.GetScrollX(), oldW = editor_.GetVisibleWidth();
  const int oldCentre = editor_.GetScrollY() + editor_.GetVisibleHeight() / 2;
  canvas_.SetZoom(zoom, zoom);
  ComputeMargins();
  const QSize client = ClientSize();
  // The engine counts its visible size in whole terminal pixels: 500 window pixels at zoom 3 are
  // 166.
  editor_.Resize(client.width() / zoom, client.height() / zoom);
  // A new frame size reaches the engine through resizeEvent, so the visible size is asked of the
  // engine again below instead of being taken from client.
  FitFrame(false);
  int x, y;
  DRect bounds;
  if (editor_.GetSelectionBounds(bounds)) {
    x = (bounds.Left() + bounds.Right()) / 2 - editor_.GetVisibleWidth() / 2;
    y = (bounds.Top() + bounds.Bottom()) / 2 - editor_.GetVisibleHeight() / 2;
  } else {
    x = oldX + oldW / 2 - editor_.GetVisibleWidth() / 2;
    y = oldCentre - editor_.GetVisibleHeight() / 2;
  }
  const int W = canvas_.GetTerminalWidth(), H = canvas_.GetTerminalHeight();
  // Zero if the whole screen is visible, otherwise no further than the last full view: a width of
  // 240 with 100 visible allows at most 140.
  x = x < 0 || W < editor_.GetVisibleWidth() ? 0 : std::min(x, W - editor_.GetVisibleWidth());
  y = y < 0 || H < editor_.GetVisibleHeight() ? 0 : std::min(y, H - editor_.GetVisibleHeight());
  editor_.ScrollTo(x, y);
  InvalidateWindow(QRect());
}

// ------------------------------------------------------------ painting

void CViewGraph::EnsureSurface() {
  // At least one pixel each way, because a QImage without an area is null and cannot be painted
  // on.
  const QSize size = viewport()->size().expandedTo(QSize(1, 1));
  // resizeEvent empties the picture. Its size is then 0 by 0, which cannot match here, so a new
  // one is made.
  if (surface_.size() == size) return;
  surface_ = QImage(size, QImage::Format_RGB32);
  // Drawn whole when the window paints or is updated, once, however many
  // sizes the window passes through before (a new frame is fitted, its
  // scroll bars come and go).
  pending_ = surface_.rect();
}

void CViewGraph::DrawScreenFrame(QPainter& painter, const QRect& clip) {
  const int W = canvas_.GetTerminalWidth(), H = canvas_.GetTerminalHeight();
  // The corners lie one pixel outside the screen on each side, so the frame does not cover
  // terminal pixels. A QRect built from two points includes both of them.
  const QRect frame(QPoint(canvas_.ToWindowX(0) - 1, canvas_.ToWindowY(0) - 1),
                    QPoint(canvas_.ToWindowX(W), canvas_.ToWindowY(H)));
  const QRect client = viewport()->rect();
  // The surround in light grey, the frame in black.
  const QRect bands[] = {
      QRect(QPoint(0, 0), QPoint(frame.left() - 1, client.bottom())),
      QRect(QPoint(frame.left(), 0), QPoint(frame.right(), frame.top() - 1)),
      QRect(QPoint(frame.right() + 1, 0), client.bottomRight()),
      QRect(QPoint(frame.left(), frame.bottom() + 1), QPoint(frame.right(), client.bottom())),
  };
  // The four bands do not overlap and leave the frame's own area out. Scrolling can push the frame
  // past the window's edge, which makes a band invalid, and such a band is skipped.
  for (const QRect& band : bands)
    if (band.isValid() && band.intersects(clip)) painter.fillRect(band & clip, Qt::lightGray);
  painter.setPen(Qt::black);
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(frame);
  // Key marks beside the screen where the terminal has its keys.
  const int F = frame.bottom() - frame.top() - 1;
  auto mark = [&](int x1, int y1, int x2, int y2) { painter.drawLine(x1, y1, x2, y2); };
  if (H == 128)
    for (int r : {21, 49, 77, 105}) mark(frame.right(), frame.top() + 1 + F / 128 * r, frame.right() + 10, frame.top() + 1 + F / 128 * r);
  else if (H == 240)
    for (int r : {60, 120, 180}) {
      const int y = frame.top() + 1 + F / 240 * r;
      mark(frame.right(), y, frame.right() + 10, y);
      mark(frame.left(), y, frame.left() - 10, y);
    }
  else if (H == 64)
    for (int c : {40, 80, 120, 160, 200}) {
      // The difference is one more than the screen's width in window pixels, and the integer
      // division drops that one: a width of 240 at zoom 2 gives 481 / 240 = 2, so column 40 stands
      // 80 pixels in.
      const int x = frame.left() + 1 + (frame.right() - frame.left()) / 240 * c;
      mark(x, frame.bottom(), x, frame.bottom() + 10);
    }
}

// Runs after the screen has been copied, and draws on the window picture rather than on the
// terminal canvas, so the dots do not become part of the terminal's image.
void CViewGraph::DrawGridDots(QPainter& painter) {
  const SnapGrid& grid = SnapGrid::Program();
  if (!grid.GetSnap() || grid.GetInvisible()) return;
  const int s = static_cast<int>(grid.GetSpacing());
  const int W = canvas_.GetTerminalWidth(), H = canvas_.GetTerminalHeight();
  painter.save();
  // Exclusive-or with white inverts what lies below, which keeps the dots visible on light and
  // dark ground alike.
  painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  for (int y = s; y < H; y += s)
    for (int x = s; x < W; x += s) {
      // One dot covers one terminal pixel, from its own window point up to just before the next
      // one: 3 by 3 window pixels at zoom 3. With a spacing of 8 the first dot is at 8, not at 0.
      const QPoint a = canvas_.ToWindowPoint(DPoint(x, y)), b = canvas_.ToWindowPoint(DPoint(x + 1, y + 1));
      if (b.x() < 0 || b.y() < 0) continue;
      painter.fillRect(QRect(a, b - QPoint(1, 1)), Qt::white);
    }
  painter.restore();
}

void CViewGraph::DrawView(QPainter& painter, const QRect& clipBox) {
  CurrentProjectScope scope(doc_.GetProject());
  // The block is looked up again before it is drawn. If it is no longer there, the area is just
  // filled grey.
  if (!RebindBlock() || !GraphicBlock()) {
    painter.fillRect(clipBox, Qt::lightGray);
    return;
  }
  editor_.ApplyPendingScrollBars();
  const int zx = canvas_.GetZoomX(), zy = canvas_.GetZoomY();
  // The clip box on whole terminal pixels.
  QRect clip = clipBox;
  // Rounded down to a multiple of the zoom so that no terminal pixel is drawn in part: left 37 at
  // zoom 4 becomes 36.
  clip.setLeft(clip.left() / zx * zx);
  clip.setTop(clip.top() / zy * zy);
  DRect area = canvas_.ToTerminalRect(clip);
  if (area.Left() > 0) area.topLeft.x -= 1;
  if (area.Top() > 0) area.topLeft.y -= 1;
  // Drawing can be asked for while an edit already has the canvas on a device of its own, so the
  // old device is kept and put back at the end.
  QPainter* previous = canvas_.GetDevice();
  canvas_.SetDevice(&painter);
  // Nothing outside the clip box changes: the whole terminal pixels drawn
  // reach beyond it, and the inverted handles outside stay as they are.
  painter.save();
  painter.setClipRect(clipBox);
  {
    CanvasScope drawing(canvas_, true);
    if (drawing.ok()) {
      if (FrontPanel* panel = ShownPanel()) {
        // The front draws itself around the screen, scrolled with it.
        const double zoom = canvas_.GetZoomX();
        // The front's top left corner in the window. Stepping back from the screen by the margin
        // makes the picture follow the scroll position: a screen at window x 60 with margin 30 and
        // zoom 2 gives 0.
        const double originX = canvas_.ToWindowX(0) - panel->GetLeftMargin() * zoom;
        const double originY = canvas_.ToWindowY(0) - panel->GetTopMargin() * zoom;
        // Its picture is opaque: the ground shows only around it (the
        // pixels it surely covers are left out) and in its label fields,
        // which it leaves to the labels (an empty one is an outline).
        const QRectF picture = panel->PictureTarget(zoom, originX, originY);
        QRegion ground(clipBox);
        // Rounding goes inwards, so edge pixels covered in part still get the grey ground. A
        // picture from 10.4 to 90.6 counts as covering pixels 11 to 89.
        const QPoint covered(static_cast<int>(std::ceil(picture.left())), static_cast<int>(std::ceil(picture.top())));
        ground -= QRegion(QRect(covered, QPoint(static_cast<int>(std::floor(picture.right())) - 1,
                                                static_cast<int>(std::floor(picture.bottom())) - 1)));
        for (const FrontPanelItem& label : panel->Labels())
          ground += QRegion(panel->ToDevice(label.rect, zoom, originX, originY).toAlignedRect()) & clipBox;
        for (const QRect& r : ground) painter.fillRect(r, Qt::lightGray);
        panel->Draw(painter, QRectF(clipBox), zoom, originX, originY, GetCurrentTextStripContainer());
      } else {
        DrawScreenFrame(painter, clipBox);
      }
      // Within an open scope the canvas holds earlier drawing: the area
      // starts from the ground again.
      if (CTerminalCanvas* terminal = canvas_.GetTerminalCanvas())
        terminal->ClearRect(area.Left(), area.Top(), area.Right(), area.Bottom());
      // The block goes into the cleared terminal canvas first and the dragged objects after it, so
      // they appear above the objects that stay.
      canvas_.DrawArea(area, false);
      // While objects are dragged (not in draft mode) they are drawn where
      // the step has them; the block itself leaves them out.
      if (dragState_ != 0 && !DraftMode())
        if (CTerminalCanvas* terminal = canvas_.GetTerminalCanvas())
          for (auto& picture : DraggedPictures(dragStart_, dragCurrent_)) {
            picture->DrawFirstPass(*terminal, 0);
            picture->DrawSecondPass(*terminal, 0);
          }
      // Comes after everything drawn on the terminal canvas and before the dots and handles. Those
      // are inverted over the copied pixels, so an earlier place would have the copy wipe them
      // out.
      canvas_.CopyToWindow(&area);
      DrawGridDots(painter);
      if (!editor_.IsPressed()) editor_.DrawHandles();
    } else {
      painter.fillRect(clipBox, Qt::lightGray);
    }
  }
  painter.restore();
  canvas_.SetDevice(previous);
}

void CViewGraph::paintEvent(QPaintEvent* e) {
  UpdateToolbarState();
  EnsureSurface();
  // The picture must be up to date before its pixels are copied below; the window painter itself
  // draws no objects.
  DrawPending();
  QPainter window(viewport());
  window.drawImage(e->rect(), surface_, e->rect());
  // The text caret over the picture, inverted where it stands.
  if (caretShown_ && caret_.isValid() && caret_.intersects(e->rect())) {
    // The caret goes onto the window and not into surface_, so taking it away needs a repaint from
    // the picture but no new drawing of the block.
    window.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    window.fillRect(caret_, Qt::white);
  }
}

// Calls may nest. They share one painter, since a QImage takes a single active painter at a time,
// and the count in fetched_ keeps it alive until the last release.
QPainter* CViewGraph::FetchSurface() {
  EnsureSurface();
  if (!painter_) painter_ = std::make_unique<QPainter>(&surface_);
  ++fetched_;
  return painter_.get();
}

void CViewGraph::ReleaseSurface() {
  // A release without a matching fetch leaves the count at zero.
  if (fetched_ > 0 && --fetched_ == 0) painter_.reset();
  // What was drawn through the shared painter is not tracked, so the whole window is shown again.
  viewport()->update();
}

// A null rectangle means the whole window; anything else is cut to it, and what falls outside is
// ignored.
void CViewGraph::InvalidateWindow(const QRect& rect) {
  const QRect client = viewport()->rect();
  const QRect r = rect.isNull() ? client : rect & client;
  if (r.isEmpty()) return;
  // Drawn when the window paints (or is updated at once), not here: an edit
  // invalidates in the middle of its steps (the handles taken away, the
  // objects not yet where they go, the drag picture still on), and what it
  // shows must be the state it leaves.
  pending_ |= r;
  viewport()->update(r);
}

void CViewGraph::DrawPending() {
  EnsureSurface();
  if (pending_.isEmpty()) return;
  const QRect r = pending_;
  // Emptied before drawing, so an area invalidated while DrawView runs stays pending for the next
  // round.
  pending_ = QRect();
  // While a fetched painter is open, a second one could not begin on the same image, so the open
  // one is used.
  if (painter_) {
    DrawView(*painter_, r);
  } else {
    QPainter p(&surface_);
    DrawView(p, r);
  }
}

void CViewGraph::UpdateWindow() {
  // A window not shown has nothing to bring up to date: its first paint
  // draws whatever is pending then.
  if (!viewport()->isVisible()) return;
  // What is pending is drawn into the picture now (the engine draws its
  // inverted feedback over it next) and shown at once; with nothing
  // pending there is nothing to show now.
  const QRect drawn = pending_;
  DrawPending();
  if (!drawn.isEmpty()) viewport()->repaint(drawn);
}

// The distances are not used: the whole picture is composed again at the new scroll position
// instead of having its pixels shifted.
void CViewGraph::ScrollWindow(int, int) { InvalidateWindow(QRect()); }

QSize CViewGraph::ClientSize() const { return viewport()->size(); }

void CViewGraph::showEvent(QShowEvent* e) {
  CViewBlockEditor::showEvent(e);
  if (fitted_) return;
  // The first showing inside its frame: the frame takes the screen's size,
  // at a lower zoom when the screen does not fit.
  fitted_ = true;
  // After the MDI area has placed the new frame.
  QTimer::singleShot(0, this, [this] {
    CurrentProjectScope scope(doc_.GetProject());
    const int zoom = GetZoom();
    FitFrame(true);
    // FitFrame may have lowered the canvas zoom on its own. SetZoom then brings the engine's
    // visible size and scroll position in line with it.
    if (GetZoom() != zoom) SetZoom(GetZoom());
  });
}

void CViewGraph::resizeEvent(QResizeEvent* e) {
  CViewBlockEditor::resizeEvent(e);
  CurrentProjectScope scope(doc_.GetProject());
  const QSize client = ClientSize();
  // The same whole-pixel division as in SetZoom, so a resize and a zoom leave the engine with
  // equal sizes.
  editor_.Resize(client.width() / canvas_.GetZoomX(), client.height() / canvas_.GetZoomY());
  // The picture is made again at the new size when it is next drawn on or
  // shown (a new frame passes through several sizes before it settles).
  surface_ = QImage();
}

// ------------------------------------------------------------ engine callbacks

void CViewGraph::ShowTextCaret(const QRect& caret) {
  // Only where the caret was and goes is shown again.
  if (caretShown_) viewport()->update(caret_);
  caret_ = caret;
  caretShown_ = true;
  viewport()->update(caret_);
}

void CViewGraph::HideTextCaret() {
  if (!caretShown_) return;
  caretShown_ = false;
  viewport()->update(caret_);
}

void CViewGraph::UpdateToolbarState() {
  // Only the active editor speaks for the palettes.
  if (GetActiveView() != this) return;
  CurrentProjectScope scope(doc_.GetProject());
  ShowGraphicTools(true);
  if (const ToolCommand* decorations = FindGraphToolCommand(kDecorationsCommand))
    ShowGraphicPalette(IsGraphToolChecked(*decorations, editor_));
  if (CMainFrame* frame = GetMainFrame(); frame && frame->Palettes())
    frame->Palettes()->ShowAttributes(PaletteAttributes());
}

// For a selection whose objects differ, the attribute is left blank: no size text, 0 for pattern
// and line width, kNoColor for the colours. The palette can thus tell "mixed" from a value all the
// objects share.
GraphicPaletteAttributes CViewGraph::PaletteAttributes() const {
  const CGraphEditor::Attributes a = editor_.GatherAttributes();
  GraphicPaletteAttributes shown;
  if (!a.mixed[CGraphEditor::kFont]) {
    FontProperty font;
    font.FromString(a.font);
    shown.fontSize = font.GetSizeText();
  }
  shown.pattern = a.mixed[CGraphEditor::kPattern] ? 0 : a.pattern;
  shown.lineWidth = a.mixed[CGraphEditor::kLineWidth] ? 0 : a.lineWidth;
  shown.background = a.mixed[CGraphEditor::kBackground] ? kNoColor : a.background;
  shown.foreground = a.mixed[CGraphEditor::kForeground] ? kNoColor : a.foreground;
  if (DGraphicBlock* block = GraphicBlock()) shown.block = block->BgColor().Get();
  return shown;
}

void CViewGraph::OnPatternCombo(const std::string& text) {
  CurrentProjectScope scope(doc_.GetProject());
  EnumProperty pattern(blockprops::kPrimitivePattern, 1);
  // Text that names no pattern leaves the selection unchanged.
  if (!pattern.IsValidText(text)) return;
  pattern.FromString(text);
  CanvasScope drawing(canvas_);
  if (drawing.ok()) editor_.SetPattern(static_cast<int>(pattern.GetValue()));
}

void CViewGraph::OnLineWidthCombo(int width) {
  if (width < 1) return;
  CurrentProjectScope scope(doc_.GetProject());
  CanvasScope drawing(canvas_);
  if (drawing.ok()) editor_.SetLineWidth(width);
}

// Builds a font from the property's defaults with the chosen size put in, and hands the engine the
// font's complete text form.
void CViewGraph::OnFontSizeCombo(const std::string& text) {
  CurrentProjectScope scope(doc_.GetProject());
  FontProperty font;
  font.SetSizeText(text);
  CanvasScope drawing(canvas_);
  if (drawing.ok()) editor_.SetFont(font.ToString());
}

// Works on the block itself and not on the selection, so it checks for an editable block, sets the
// document's modified flag and invalidates the window on its own.
void CViewGraph::OnBlockColor(uint32_t colour) {
  CurrentProjectScope scope(doc_.GetProject());
  DGraphicBlock* block = GraphicBlock();
  if (!block || colour == kNoColor || !block->IsOutsideReservedBlock()) return;
  // Choosing the present colour again must not mark the document as modified.
  if (block->BgColor().Get() == colour) return;
  block->BgColor().Set(colour);
  block->RecomputeSize();
  doc_.SetModifiedFlag(true);
  InvalidateWindow(QRect());
}

void CViewGraph::OnForegroundColor(uint32_t colour) {
  // kNoColor is what PaletteAttributes shows for a mixed selection; sent back, it must not be
  // applied to the objects.
  if (colour == kNoColor) return;
  CurrentProjectScope scope(doc_.GetProject());
  CanvasScope drawing(canvas_);
  if (drawing.ok()) editor_.SetForegroundColor(colour);
}

void CViewGraph::OnBackgroundColor(uint32_t colour) {
  if (colour == kNoColor) return;
  CurrentProjectScope scope(doc_.GetProject());
  CanvasScope drawing(canvas_);
  if (drawing.ok()) editor_.SetBackgroundColor(colour);
}

// A press holds the mouse by itself; a dialog opened meanwhile takes it.
void CViewGraph::ReleaseCapture() {}

// Carries out what the engine decided about its scroll range. Setting the bar makes Qt call
// scrollContentsBy, and settingScroll_ keeps that call from going back to the engine as if the
// user had scrolled.
void CViewGraph::SetScrollBar(bool horizontal, bool shown, int maximum, int position) {
  QScrollBar* bar = horizontal ? horizontalScrollBar() : verticalScrollBar();
  settingScroll_ = true;
  // The range comes before the value because Qt cuts a value to the present range: with a maximum
  // still at 100, a position of 120 would end up as 100.
  bar->setRange(0, maximum);
  bar->setValue(position);
  if (horizontal)
    setHorizontalScrollBarPolicy(shown ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  else
    setVerticalScrollBarPolicy(shown ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  settingScroll_ = false;
}

// The pixel distances Qt passes are ignored. The engine gets the absolute positions of both bars,
// in the terminal pixels SetScrollBar gave them.
void CViewGraph::scrollContentsBy(int, int) {
  if (settingScroll_) return;
  CurrentProjectScope scope(doc_.GetProject());
  editor_.Scroll(true, 5, horizontalScrollBar()->value());
  editor_.Scroll(false, 5, verticalScrollBar()->value());
}

QPoint CViewGraph::CursorPosition() const { return cursor_; }

void CViewGraph::SendHint(int hint, const void* object) { doc_.UpdateAllViews(this, hint, object); }

// True while a view of either kind is open.
bool CViewGraph::FollowsObjectChanges() const {
  return FindViewOfKind(kViewIOXReference, 0) != nullptr || FindViewOfKind(kViewTest, 0) != nullptr;
}

void CViewGraph::MarkDocumentModified() {
  doc_.SetModifiedFlag(true);
  // The block list follows the block's size.
  ScheduleIdleCheck();
}

// The answer is an index into the list passed in, or -1 if nothing was chosen. The candidates keep
// the order of the objects, so the index fits both lists.
int CViewGraph::ChooseObject(const std::vector<DGrObject*>& objects) {
  const std::vector<DBase*> candidates(objects.begin(), objects.end());
  DBase* chosen = SelectObjectToEdit("Edit object:", candidates);
  const auto at = std::find(candidates.begin(), candidates.end(), chosen);
  return chosen && at != candidates.end() ? static_cast<int>(at - candidates.begin()) : -1;
}

bool CViewGraph::AskSeries(int& kind, int& direction, int& count) {
  return RunCreateSeriesDialog(kind, direction, count, this);
}

bool CViewGraph::AskSymbolName(std::string& name) {
  DialogRequest request;
  request.parent = this;
  request.text = name;
  // An empty name counts like a cancelled dialog, and in both cases the caller's name stays as it
  // was.
  if (!RunDialogOk(kCreateSymbolDialog, request) || request.textOut.empty()) return false;
  name = request.textOut;
  return true;
}

// ------------------------------------------------------------ drag rendering

std::vector<std::unique_ptr<DGrObject>> CViewGraph::DraggedPictures(const DPoint& start, const DPoint& current) const {
  std::vector<std::unique_ptr<DGrObject>> pictures;
  const DPoint offset(current.x - start.x, current.y - start.y);
  for (DGrObject* o : editor_.Dragged()) {
    // The drag is shown on copies, so the objects in the block keep their real place until the
    // engine itself changes them. An object that cannot be duplicated is left out.
    std::unique_ptr<DGrObject> copy(static_cast<DGrObject*>(o->CreateSameType()));
    if (!copy) continue;
    copy->CopyFrom(*o);
    // For a move both corners shift by the same offset: a start at (10, 10) and a pointer at (15,
    // 8) add (5, -2), so the size is kept.
    if (dragState_ == CGraphEditor::kMoving) {
      DPoint a, b;
      o->GetCorners(a, b);
      a += offset;
      b += offset;
      copy->SetRectFromPoints(a, b);
    } else if (dragState_ == CGraphEditor::kCreating) {
      // A new object spans the rectangle from the press to the pointer, whichever way the mouse
      // went.
      copy->SetRectFromPoints(start, current);
    } else if (dragState_ == CGraphEditor::kResizing) {
      // Shown where the release will put it.
      copy->MoveHandle(editor_.GetHandleNumber(), editor_.ResizedHandlePoint(*o, current));
    }
    pictures.push_back(std::move(copy));
  }
  return pictures;
}

// Any state but 0 makes DrawView add the dragged pictures. Start and current begin equal, so a
// move begins with no offset.
void CViewGraph::BeginDragImage(int state) {
  dragState_ = state;
  dragStart_ = dragCurrent_ = editor_.GetStartPoint();
}

void CViewGraph::DragImageStep(const DPoint& start, const DPoint& current) {
  if (dragState_ == 0) return;
  if (DraftMode()) {
    // Outlines in XOR: the engine draws each step twice, once to take it
    // away.
    for (auto& picture : DraggedPictures(start, current)) {
      if (picture->GetTypeId() == CGraphEditor::kLineType) {
        DPoint a, b;
        picture->GetCorners(a, b);
        editor_.DrawXorLine(a, b);
      } else {
        editor_.DrawXorRect(picture->GetDrawRect());
      }
    }
    dragStart_ = start;
    dragCurrent_ = current;
    return;
  }
  // The old and the new place painted again: no trail is left.
  DRect dirty;
  bool any = false;
  // Dragging up or to the left swaps the corners, so the rectangle is put in order before it is
  // joined. The first one replaces dirty instead of joining it, which keeps a default rectangle
  // from enlarging the area.
  auto include = [&](const DRect& r) {
    DRect n = r;
    n.Normalize();
    if (!any)
      dirty = n, any = true;
    else
      dirty.IncludeRect(n);
  };
  // The old places have to be gathered before dragStart_ and dragCurrent_ are overwritten,
  // otherwise the last step's picture would stay behind as a trail.
  for (auto& picture : DraggedPictures(dragStart_, dragCurrent_)) include(picture->GetDrawRect());
  // The objects' own places in the block are painted as well.
  for (DGrObject* o : editor_.Dragged()) include(o->GetDrawRect());
  dragStart_ = start;
  dragCurrent_ = current;
  for (auto& picture : DraggedPictures(dragStart_, dragCurrent_)) include(picture->GetDrawRect());
  // One window pixel is added on each side around the scaled rectangle.
  if (any) InvalidateWindow(canvas_.ToWindowRect(dirty).adjusted(-1, -1, 1, 1));
}

// Without a state DrawView adds no more pictures. Nothing is invalidated here; the change shows
// with the next drawing of that area.
void CViewGraph::EndDragImage() { dragState_ = 0; }

// ------------------------------------------------------------ mouse

void CViewGraph::ShowCursorPosition(const QPoint& windowPoint) {
  const DPoint t = canvas_.ToTerminalPoint(windowPoint);
  DPoint shown = t;
  DRect bounds;
  bool dragged = false;
  // The bounds of everything dragged are gathered from the objects' present rectangles, to which
  // the way since the press is added further down.
  if (editor_.IsPressed() && editor_.GetTarget())
    for (DGrObject* o : editor_.Dragged()) {
      DRect r = o->GetRect();
      r.Normalize();
      if (!dragged)
        bounds = r, dragged = true;
      else
        bounds.IncludeRect(r);
    }
  if (dragged) {
    // While a drag is under way: where the selection would start, kept on
    // the screen as the move keeps it.
    const DPoint press = canvas_.ToTerminalPoint(pressPoint_);
    // For a span of 10 to 29 on a screen of 240: moved by 5 it starts at 15, moved by -15 it is
    // held at 0, and moved by 220 it would pass the edge and starts at 240 - 20 = 220.
    auto start = [](int low, int high, int d, int screen) {
      return high + d < screen ? std::clamp(low + d, 0, screen - 1) : screen - (high - low + 1);
    };
    shown.x = start(bounds.Left(), bounds.Right(), t.x - press.x, canvas_.GetTerminalWidth());
    shown.y = start(bounds.Top(), bounds.Bottom(), t.y - press.y, canvas_.GetTerminalHeight());
  }
  // Kept in members as well, because OnUpdateCommand answers for the same two status panes.
  paneX_ = QString::number(shown.x);
  paneY_ = QString::number(shown.y);
  if (CMainFrame* frame = GetMainFrame()) {
    if (auto* x = frame->statusBar()->findChild<QLabel*>(QStringLiteral("59142"))) x->setText(paneX_);
    if (auto* y = frame->statusBar()->findChild<QLabel*>(QStringLiteral("59143"))) y->setText(paneY_);
  }
}

void CViewGraph::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  FlushPendingMove();  // the engine sees the last step before the button
  CurrentProjectScope scope(doc_.GetProject());
  // pressPoint_ stays where the button went down; ShowCursorPosition measures the way of the drag
  // from it.
  cursor_ = pressPoint_ = e->position().toPoint();
  CanvasScope drawing(canvas_);
  if (drawing.ok()) editor_.Press(cursor_, KeysOf(e->modifiers()));
}

void CViewGraph::mouseReleaseEvent(QMouseEvent* e) {
  // A polyline goes on over several presses, so letting the button go must not end it.
  if (e->button() != Qt::LeftButton || editor_.IsPolyLineActive()) return;
  FlushPendingMove();  // the engine sees the last step before the button
  CurrentProjectScope scope(doc_.GetProject());
  cursor_ = e->position().toPoint();
  CanvasScope drawing(canvas_);
  if (drawing.ok()) editor_.Release(cursor_, KeysOf(e->modifiers()));
}

void CViewGraph::mouseMoveEvent(QMouseEvent* e) {
  CurrentProjectScope scope(doc_.GetProject());
  // Updated at once even if the engine gets the move later, since the tips, the cursor shape and
  // the position display follow the mouse directly.
  cursor_ = e->position().toPoint();
  RelayToolTip(cursor_);
  viewport()->setCursor(CursorFor(cursor_));
  if (editor_.GetState() == CGraphEditor::kIdle) {
    MoveEngine(cursor_, e->modifiers());
  } else {
    // During a drag every step composes and copies a screen area; a burst
    // of moves queued behind this one would only be drawn over again. Keep
    // the latest and hand it to the engine once, after the queue has drained.
    const bool queued = movePending_;
    movePending_ = true;
    pendingMove_ = cursor_;
    pendingModifiers_ = e->modifiers();
    if (!queued) QMetaObject::invokeMethod(this, [this] { FlushPendingMove(); }, Qt::QueuedConnection);
  }
  ShowCursorPosition(cursor_);
}

void CViewGraph::MoveEngine(const QPoint& at, Qt::KeyboardModifiers modifiers) {
  ++engineMoves_;
  CanvasScope drawing(canvas_);
  if (drawing.ok()) editor_.Move(at, KeysOf(modifiers));
}

void CViewGraph::FlushPendingMove() {
  // A press, release or double click may have handed on the move already, and the queued call then
  // finds nothing to do.
  if (!movePending_) return;
  movePending_ = false;
  // This can run straight from the event queue, where no handler has made the project current.
  CurrentProjectScope scope(doc_.GetProject());
  MoveEngine(pendingMove_, pendingModifiers_);
}

void CViewGraph::mouseDoubleClickEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  FlushPendingMove();  // the engine sees the last step before the button
  CurrentProjectScope scope(doc_.GetProject());
  cursor_ = e->position().toPoint();
  // The front around the screen is asked first. If it takes the double click, the engine does not
  // see it, and the window is drawn again in full.
  if (FrontPanel* panel = ShownPanel()) {
    const QPointF at = ToPanelPoint(cursor_);
    if (panel->OnDoubleClick(panelHost_, at.x(), at.y())) {
      InvalidateWindow(QRect());
      return;
    }
  }
  CanvasScope drawing(canvas_);
  if (drawing.ok()) editor_.DoubleClick(cursor_, KeysOf(e->modifiers()));
}

void CViewGraph::focusOutEvent(QFocusEvent* e) {
  HideTextCaret();
  CViewBlockEditor::focusOutEvent(e);
}

void CViewGraph::focusInEvent(QFocusEvent* e) {
  CViewBlockEditor::focusInEvent(e);
  // The caret was hidden when the focus went; it comes back only if text is still being entered.
  if (editor_.GetState() == CGraphEditor::kTextEntry) ShowTextCaret(editor_.CaretRect());
}

// ------------------------------------------------------------ keys

void CViewGraph::MoveCursorTo(const DPoint& terminal) {
  cursor_ = canvas_.ToWindowPoint(terminal);
  // Moves the real mouse pointer, so work by keys and by mouse goes on from the same point. The
  // engine is told directly below as well, which relies on the canvas scope HandleKey holds open.
  QCursor::setPos(viewport()->mapToGlobal(cursor_));
  ShowCursorPosition(cursor_);
  editor_.Move(cursor_);
}

void CViewGraph::HandleKey(int key, Qt::KeyboardModifiers modifiers) {
  // Pressing a modifier alone is no command, and its state arrives with the key that follows.
  if (key == Qt::Key_Control || key == Qt::Key_Shift) return;
  CurrentProjectScope scope(doc_.GetProject());
  CanvasScope drawing(canvas_);
  if (!drawing.ok()) return;
  const bool ctrl = (modifiers & Qt::ControlModifier) != 0, shift = (modifiers & Qt::ShiftModifier) != 0;
  const bool typing = editor_.GetState() == CGraphEditor::kTextEntry;
  const int W = canvas_.GetTerminalWidth(), H = canvas_.GetTerminalHeight();
  DPoint at = canvas_.ToTerminalPoint(cursor_);
  at.y = std::clamp(at.y, 0, H - 1);
  // Shift gives single steps and everything else steps of 10; with both held, Ctrl wins.
  const int step = ctrl ? 10 : (shift ? 1 : 10);
  switch (key) {
    case Qt::Key_Space: {
      const bool dragging = editor_.GetState() != CGraphEditor::kIdle;
      // Space stands in for the left button: it presses when idle and, without Ctrl, adds to a
      // polyline under way. Held down, its repeats do nothing during another drag. In text entry
      // it is left to keyPressEvent as a character.
      if (!typing && (!dragging || (!ctrl && editor_.IsPolyLineActive()))) editor_.Press(cursor_, KeysOf(modifiers));
      break;
    }
    case Qt::Key_Home:
      if (ctrl)
        MoveCursorTo(DPoint(0, 0));
      else if (typing)
        editor_.CaretHome();
      else
        MoveCursorTo(DPoint(0, at.y));
      break;
    case Qt::Key_End:
      if (ctrl)
        MoveCursorTo(DPoint(W - 1, H - 1));
      else if (typing)
        editor_.CaretEnd();
      else
        MoveCursorTo(DPoint(W - 1, at.y));
      break;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down: {
      // While typing, Left and Right move the caret and Up and Down do nothing. With Ctrl the
      // arrows move the mouse pointer even then.
      if (typing && !ctrl) {
        if (key == Qt::Key_Left) editor_.CaretLeft();
        if (key == Qt::Key_Right) editor_.CaretRight();
        break;
      }
      const int dx = key == Qt::Key_Left ? -step : key == Qt::Key_Right ? step : 0;
      const int dy = key == Qt::Key_Up ? -step : key == Qt::Key_Down ? step : 0;
      MoveCursorTo(DPoint(at.x + dx, at.y + dy));
      break;
    }
    case Qt::Key_Backspace:
      if (typing) editor_.Backspace();
      break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      editor_.Enter();
      break;
    case Qt::Key_Insert:
      if (typing) editor_.ToggleOverwrite();
      break;
    case Qt::Key_Delete:
      editor_.Delete();
      break;
    default:
      break;
  }
}

void CViewGraph::keyPressEvent(QKeyEvent* e) {
  HandleKey(e->key(), e->modifiers());
  const QString text = e->text();
  // The state is asked after HandleKey, which may have changed it, so a key that ends text entry
  // is not typed as well. Ctrl combinations are commands, not text.
  if (editor_.GetState() == CGraphEditor::kTextEntry && !text.isEmpty() && !(e->modifiers() & Qt::ControlModifier)) {
    const QByteArray oem = text.toLatin1();
    for (char c : oem) {
      // Backspace, line feed, return, escape and delete also arrive as text. They must not be
      // typed into the object; HandleKey has dealt with the editing keys among them.
      if (c == 8 || c == 10 || c == 13 || c == 27 || c == 127) continue;
      CurrentProjectScope scope(doc_.GetProject());
      CanvasScope drawing(canvas_);
      // Through uint8_t a letter above 127 keeps its code, such as 233, where a signed char would
      // turn it negative.
      if (drawing.ok()) editor_.TypeCharacter(static_cast<uint8_t>(c));
    }
  }
}

void CViewGraph::keyReleaseEvent(QKeyEvent* e) {
  // Completes the press that Space made. Repeats of a held key also send releases, and those must
  // not end the drag.
  if (e->key() == Qt::Key_Space && !e->isAutoRepeat() && editor_.GetState() != CGraphEditor::kTextEntry &&
      editor_.IsPressed()) {
    CurrentProjectScope scope(doc_.GetProject());
    CanvasScope drawing(canvas_);
    if (drawing.ok()) editor_.Release(cursor_);
  }
}

// ------------------------------------------------------------ tips

bool CViewGraph::GetToolTipText(int x, int y, uintptr_t& id, std::string& text) {
  CurrentProjectScope scope(doc_.GetProject());
  DGraphicBlock* block = GraphicBlock();
  if (!block) return false;
  if (FrontPanel* panel = ShownPanel()) {
    const QPointF at = ToPanelPoint(QPoint(x, y));
    // A tip of the front wins over one from the block; without one the search goes on among the
    // objects.
    if (panelHost_.ToolTipAt(*panel, at.x(), at.y(), id, text)) return true;
  }
  const DPoint p = canvas_.ToTerminalPoint(QPoint(x, y));
  DContainer::Position pos;
  // From the last child back to the first, the order in which the topmost object is met first.
  for (DBase* c = block->GetLastChild(pos); c; c = block->GetPrevChild(pos)) {
    auto* o = dynamic_cast<DGrObject*>(c);
    if (!o || !o->HitTestPoint(p)) continue;
    // For a group the tip belongs to the member under the point, and there may be none if the
    // point lies between members.
    if (auto* g = dynamic_cast<DGrGroup*>(o)) o = g->FindMemberAt(p);
    // Primitives and nested groups give no tip, and the search goes on with what lies below them.
    if (!o || o->IsGroup() || dynamic_cast<DGrPrimitive*>(o)) continue;
    text = o->GetIODescription();
    // The object's address serves as the tip's identity, so two objects with the same text still
    // count as different.
    id = reinterpret_cast<uintptr_t>(o);
    if (!text.empty()) return true;
  }
  return false;
}

// ------------------------------------------------------------ hints

void CViewGraph::OnUpdate(QWidget* sender, int hint, const void* hintObject) {
  switch (hint) {
    case 10:
      // Undo steps and selection are dropped together, so neither is carried past this hint.
      editor_.ClearUndo();
      editor_.ClearSelection();
      UpdateToolWindows();
      break;
    case 12:
      // The hint goes to other views too, so only an object directly owned by this block is taken
      // up. It becomes the sole selection and is then opened as with the Enter key.
      if (auto* o = static_cast<const DBase*>(hintObject); o && GraphicBlock() && o->GetOwner() == GraphicBlock()) {
        CurrentProjectScope scope(doc_.GetProject());
        editor_.ClearSelection();
        editor_.AddToSelection(const_cast<DGrObject*>(dynamic_cast<const DGrObject*>(o)));
        editor_.Enter();
      }
      break;
    case 14:
    case 21:
      // The zoom stays the same, but SetZoom measures margins, frame and scroll position again.
      SetZoom(GetZoom());
      break;
    case 22:
      // A view that sent the hint itself is not drawn again. The grid commands send it without a
      // sender, so that this view is included.
      if (!sender || sender != this) InvalidateWindow(QRect());
      break;
    case 30:
    case 1:
    case 2:
    case 3:
    case 5:
    case 6:
    case 7:
    case 9:
      InvalidateWindow(QRect());
      break;
    default:
      break;
  }
  UpdateToolbarState();
  // These four hints are finished here with a redraw and are kept from the base class.
  if (hint != 5 && hint != 6 && hint != 7 && hint != 9) CViewBlockEditor::OnUpdate(sender, hint, hintObject);
}

// ------------------------------------------------------------ commands

bool CViewGraph::Clipboard(int id) {
  CanvasScope drawing(canvas_);
  // True although nothing was done: the command belongs to this view and must not be offered
  // elsewhere.
  if (!drawing.ok()) return true;
  if (id == ID_EDIT_COPY || id == ID_EDIT_CUT) {
    DRect bounds;
    std::unique_ptr<Dib> picture;
    if (editor_.GetSelectionBounds(bounds))
      picture = canvas_.RenderArea(bounds.Left(), bounds.Top(), bounds.Width(), bounds.Height(), true);
    // If the copy fails, nothing is deleted, so a cut cannot lose objects. The picture was
    // rendered before this, while the objects were still there.
    if (!editor_.Copy()) return true;
    if (picture) AddImageToClipboard(DIBToBitmap(*picture));
    if (id == ID_EDIT_CUT) editor_.Delete();
    return true;
  }
  // Checked before pictures, because a copy made here puts both on the clipboard and should come
  // back as objects.
  if (ClipboardHasKind(DGraphicBlock::kTypeId)) {
    if (editor_.Paste()) doc_.UpdateAllViews(this, 8, nullptr);
    return true;
  }
  // A picture becomes a symbol of the project, shown on the block.
  if (HasDialog(kCreateSymbolDialog) && ClipboardHasImage()) {
    WaitCursor wait;
    std::unique_ptr<Dib> picture = imaging::ImageToDib(ClipboardImage(), 24);
    if (picture && editor_.PasteBitmapAsSymbol(*picture)) MarkDocumentModified();
  }
  return true;
}

bool CViewGraph::OnCommand(int id) {
  CurrentProjectScope scope(doc_.GetProject());
  // Tools and layout commands are looked up in their tables first, and the switch gets what is
  // left. Numbers unknown here go on to the base class.
  if (const ToolCommand* tool = FindGraphToolCommand(id)) {
    ChooseGraphTool(*tool, editor_);
    UpdateToolbarState();
    return true;
  }
  if (const SelectionRule* layout = FindLayout(id)) {
    CanvasScope drawing(canvas_);
    if (drawing.ok()) editor_.ApplyLayout(layout->layout);
    UpdateToolbarState();
    return true;
  }
  switch (id) {
    case ID_EDIT_UNDO:
      editor_.Undo();
      UpdateToolbarState();
      InvalidateWindow(QRect());
      return true;
    case ID_EDIT_COPY:
    case ID_EDIT_CUT:
    case ID_EDIT_PASTE:
      return Clipboard(id);
    case ID_EDIT_CLEAR: {
      CanvasScope drawing(canvas_);
      if (drawing.ok()) editor_.Delete();
      return true;
    }
    case 34011: {
      CanvasScope drawing(canvas_);
      if (!drawing.ok()) return true;
      editor_.PushUndo();
      // Drawn twice on purpose: handles are inverted, so the first call takes away those of the
      // old selection and the second shows those of the new one.
      editor_.DrawHandles();
      editor_.SelectAll();
      editor_.DrawHandles();
      UpdateToolbarState();
      return true;
    }
    case 32888:
    case 32889: {
      CanvasScope drawing(canvas_);
      if (drawing.ok()) editor_.SpaceEvenly(id == 32888);
      return true;
    }
    case 32890:
    case 32891:
      editor_.MoveInOrder(id == 32890);
      return true;
    case 32894:
    case 32895: {
      CanvasScope drawing(canvas_);
      if (!drawing.ok()) return true;
      if (id == 32894)
        editor_.Group();
      else
        editor_.Ungroup();
      UpdateToolbarState();
      return true;
    }
    case 32922: {
      CanvasScope drawing(canvas_);
      if (drawing.ok()) editor_.CreateSeries();
      return true;
    }
    case 32855:
      SnapGrid::Program().ToggleSnap();
      // A null sender reaches this view as well, whose grid dots also change.
      doc_.UpdateAllViews(nullptr, 22, nullptr);
      return true;
    case kGridSettingsCommand: {
      DialogRequest request;
      request.parent = this;
      if (RunDialogOk(kGridSettingsDialog, request)) doc_.UpdateAllViews(nullptr, 22, nullptr);
      return true;
    }
    case kToolboxCommand:
    case kAlignToolboxCommand:
      if (CMainFrame* frame = GetMainFrame()) {
        const char* key = id == kToolboxCommand ? "ShowGraphicBlockPalette" : "ShowAlignPalette";
        // The option is turned round: 0 becomes 1 and anything else becomes 0.
        const bool on = frame->GetOption(key) == 0;
        frame->SetOption(key, on ? 1 : 0);
        // Switched on, the palettes show even inside a suspension.
        if (on && id == kToolboxCommand)
          for (int i = 0; i < 10 && AreToolWindowsSuspended(); ++i) ResumeToolWindows();
      }
      UpdateToolbarState();
      return true;
    case 32839:
      // No limit is tested here or in the next command, since SetZoom keeps the value between 1
      // and kMaxZoom.
      SetZoom(GetZoom() + 1);
      return true;
    case 32840:
      SetZoom(GetZoom() - 1);
      return true;
    case 32846:
      if (DMain* main = GetCurrentMain()) main->SetDraftMoveAndSize(main->GetDraftMoveAndSize() ? 0 : 1);
      return true;
    case 33061:
      showBackground_ = !showBackground_;
      if (CMainFrame* frame = GetMainFrame()) frame->SetOption("ShowBackgroundBlock", showBackground_ ? 1 : 0);
      InvalidateWindow(QRect());
      return true;
    default:
      return CViewBlockEditor::OnCommand(id);
  }
}

bool CViewGraph::OnUpdateCommand(int id, CommandState& s) {
  CurrentProjectScope scope(doc_.GetProject());
  DGraphicBlock* block = GraphicBlock();
  // Commands that change objects need this; copying and selecting stay possible in a block that
  // may not be edited.
  const bool editable = block && block->IsOutsideReservedBlock();
  const int selected = editor_.GetSelectionCount();
  if (const ToolCommand* tool = FindGraphToolCommand(id)) {
    s.enabled = IsGraphToolEnabled(*tool, block);
    // Symbols are named in the Create Symbol dialog: without it, no tool.
    if (tool->tool == CGraphEditor::kCreateSymbol && !HasDialog(kCreateSymbolDialog)) s.enabled = false, s.notInBuild = true;
    s.checkable = true;
    s.checked = IsGraphToolChecked(*tool, editor_);
    return true;
  }
  if (FindLayout(id)) {
    // Aligning and sizing need a second object to go by.
    s.enabled = selected > 1 && editable;
    return true;
  }
  switch (id) {
    case ID_EDIT_UNDO: s.enabled = editor_.CanUndo(); return true;
    case ID_EDIT_CUT:
    case ID_EDIT_CLEAR: s.enabled = selected > 0 && editable; return true;
    case ID_EDIT_COPY: s.enabled = selected > 0; return true;
    case ID_EDIT_PASTE:
      // The same two sources, with the same condition on the dialog, that Clipboard accepts, so
      // Paste is not offered for content it would ignore.
      s.enabled = editable && (ClipboardHasKind(DGraphicBlock::kTypeId) ||
                               (HasDialog(kCreateSymbolDialog) && ClipboardHasImage()));
      return true;
    case 34011: s.enabled = true; return true;
    case 32888:
    // Even spacing needs at least three objects, as two have a single gap.
    case 32889: s.enabled = selected > 2 && editable; return true;
    case 32890:
    case 32891: s.enabled = selected == 1 && editable; return true;
    case 32894: s.enabled = selected > 1 && editable; return true;
    case 32895:
      // The first selected object is asked for only after the count has been found to be 1, so
      // there is one to ask.
      s.enabled = selected == 1 && editable && editor_.GetFirstSelected()->IsGroup();
      return true;
    case 32922: s.enabled = selected > 1 && editable; return true;
    case 32855:
      s.enabled = true, s.checkable = true, s.checked = SnapGrid::Program().GetSnap() != 0;
      return true;
    case kGridSettingsCommand:
      s.enabled = HasDialog(kGridSettingsDialog);
      s.notInBuild = !s.enabled;
      return true;
    case kToolboxCommand:
    case kAlignToolboxCommand:
      s.enabled = true, s.checkable = true;
      s.checked = MainOption(id == kToolboxCommand ? "ShowGraphicBlockPalette" : "ShowAlignPalette", 0) != 0;
      return true;
    case 32839: s.enabled = GetZoom() < kMaxZoom; return true;
    case 32840: s.enabled = GetZoom() > 1; return true;
    // The status panes of the cursor's terminal position.
    case 59142: s.text = paneX_.toStdString(); return true;
    case 59143: s.text = paneY_.toStdString(); return true;
    case 32846: {
      DMain* main = GetCurrentMain();
      s.enabled = true, s.checkable = true, s.checked = main && main->GetDraftMoveAndSize();
      return true;
    }
    case 33061:
      // The switch has a use only if the block names a background block to show; the check mark
      // follows the option in either case.
      s.enabled = block && block->PreloadBlock().IsActive();
      s.checkable = true, s.checked = showBackground_;
      return true;
    default:
      return CViewBlockEditor::OnUpdateCommand(id, s);
  }
}
