/*
 * Lets the user edit one symbol's picture pixel by pixel in a scrolling window. The view works on
 * a copy, working_, and passes mouse, key and menu input to engine_ in picture pixels; after input
 * the engine's pending repaint areas are turned into viewport updates. The project's symbol
 * changes only when StoreIntoProject runs, by the palette's update command or a Yes in
 * SaveModified, and other views then learn of it through a hint number. Opening goes through a
 * pending symbol that the constructor picks up, and OnInitialUpdate must follow construction
 * because it loads the picture into the engine.
 */
#include "editors/CSymbolView.h"

#include <QClipboard>
#include <QCursor>
#include <QImage>
#include <QPixmap>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>

#include "app/Document.h"
#include "editors/CDiaCreateSymbol.h"
#include "editors/CDiaSymbolBrowser.h"
#include "editors/SymbolManagerDialogs.h"
#include "editors/SymbolPalette.h"
#include "model/contents/BlockContainer.h"
#include "model/contents/ProjectAccess.h"
#include "model/contents/SymbolContainer.h"
#include "model/core/CurrentContext.h"
#include "model/core/DProject.h"
#include "model/core/OemText.h"
#include "platform/UserPrompt.h"
#include "terminal/models/TerminalCapability.h"
#include "terminal/models/TerminalModel.h"
#include "ui/CFormViewGeneral.h"
#include "ui/DialogRegistry.h"
#include "ui/DialogTemplate.h"
#include "ui/SymbolToolRequests.h"
#include "ui/ToolWindows.h"
#include "ui/imaging/Imaging.h"

namespace {

// The view factory receives just the document and a number, so the symbol to open travels to the
// constructor through these two variables. They hold a value only between OpenSymbolEditor's call
// and the constructor's reset.
DSymbol* g_pendingSymbol = nullptr;
bool g_pendingModified = false;

// The tool commands of the Draw menu.
struct ToolCommand {
  int id;
  int tool;
};
constexpr ToolCommand kToolCommands[] = {
    {33040, SymbolEditEngine::kPointer},      {33041, SymbolEditEngine::kSelect},
    {33042, SymbolEditEngine::kPen},          {33056, SymbolEditEngine::kBrush},
    {33043, SymbolEditEngine::kLine},         {33057, SymbolEditEngine::kPolyLine},
    {33044, SymbolEditEngine::kRectangle},    {33054, SymbolEditEngine::kFilledRectangle},
    {33045, SymbolEditEngine::kEllipse},      {33055, SymbolEditEngine::kFilledEllipse},
    {33046, SymbolEditEngine::kArc},          {33053, SymbolEditEngine::kFill},
    {33060, SymbolEditEngine::kText},         {34201, SymbolEditEngine::kDropper},
};

// The pixel commands of the Draw menu.
struct PixelCommand {
  int id;
  // A member function pointer, so OnCommand can run any row of the table on its own engine with
  // one call expression.
  void (SymbolEditEngine::*run)();
};
constexpr PixelCommand kPixelCommands[] = {
    {33047, &SymbolEditEngine::Mirror}, {33048, &SymbolEditEngine::Flip}, {33049, &SymbolEditEngine::RotateRight},
    {33050, &SymbolEditEngine::Invert}, {33051, &SymbolEditEngine::Resize},
};

constexpr int kUndo = 57643, kCut = 57635, kCopy = 57634, kPaste = 57637;
constexpr int kZoomIn = 32839, kZoomOut = 32840, kToolbox = 32848;

// The symbol's zero-based place in the current project's list, found by walking it; -1 without a
// list, for null, or when the symbol is not in it. It serves as the view's key both when opening
// and in the registered key query, so the two must go on using the same numbering.
int SymbolPosition(const DSymbol* symbol) {
  DSymbolContainer* symbols = GetCurrentSymbolContainer();
  if (!symbols || !symbol) return -1;
  int index = 0;
  DContainer::Position pos;
  for (DBase* c = symbols->GetFirstChild(pos); c; c = symbols->GetNextChild(pos), ++index)
    if (c == symbol) return index;
  return -1;
}

}  // namespace

void SetPendingSymbol(DSymbol* symbol, bool startsModified) {
  g_pendingSymbol = symbol;
  g_pendingModified = startsModified;
}

bool OpenSymbolEditor(DSymbol* symbol, bool startsModified) {
  SetPendingSymbol(symbol, startsModified);
  const bool open = OpenViewOfKind(kViewSymbolEditor, SymbolPosition(symbol));
  // Cleared here as well as in the constructor: if no new view was built, the leftover symbol
  // would otherwise be picked up by the next one.
  SetPendingSymbol(nullptr, false);
  return open;
}

// opened_ points at the project's own symbol and serves for identity and for reloading, while
// working_ is the copy being edited. Without a pending symbol opened_ stays as it was initialised
// and working_ is not assigned.
CSymbolView::CSymbolView(CJVWinDoc& doc, QWidget* parent)
    : QAbstractScrollArea(parent), doc_(doc), project_(doc.GetProject()) {
  if (g_pendingSymbol) {
    opened_ = g_pendingSymbol;
    working_.Assign(*opened_);
    engine_.SetModified(g_pendingModified);
  }
  SetPendingSymbol(nullptr, false);
  engine_.SetHost(this);
  setFocusPolicy(Qt::StrongFocus);
  viewport()->setMouseTracking(true);
  // DrawView fills the whole viewport itself, so Qt need not clear it first, which would flicker.
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  setWindowTitle(FromAnsi(TerminalOemToAnsi(GetPrintTitle())));
}

CSymbolView::~CSymbolView() = default;

void CSymbolView::OnInitialUpdate() {
  // The current terminal is looked up through the current project, so the scope has to be open
  // before the first lookup.
  CurrentProjectScope scope(project_);
  TerminalModel* terminal = GetCurrentTerminal();
  TerminalScreenInfo* info = terminal ? terminal->GetScreenInfo() : nullptr;
  SymbolEditEngine::Screen screen;
  if (info) {
    screen.width = info->GetWidth();
    screen.height = info->GetHeight();
    screen.colors = info->GetColorCount();
    // Palette entries hold red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7: 0xFF8000
    // becomes red 255, green 128, blue 0.
    for (TerminalRgb c : info->GetPalette()) screen.palette.push_back(qRgb((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF));
  }
  engine_.Load(working_.GetDIB(), screen, working_.GetColorCount());
  // The project's object colours; a terminal without colours draws black
  // on its foreground colour.
  int primary = project_ ? static_cast<int>(project_->DefaultObjectFgColor().Get()) : 1;
  int secondary = project_ ? static_cast<int>(project_->DefaultObjectBgColor().Get()) : 0;
  // With object colour 4, a colour terminal starts with primary 4 and secondary 15, any other with
  // primary 1 and secondary 4. In the second branch secondary must take the old primary before
  // that is overwritten, or both would end as 1.
  if (terminal && terminal->IsColorTerminal()) {
    secondary = 15;
  } else {
    secondary = primary;
    primary = 1;
  }
  engine_.SetPrimary(primary);
  engine_.SetSecondary(secondary);
  engine_.SetLineWidth(1);
  SymbolPalette::Install();
  if (SymbolPalette* palette = SymbolPalette::Instance()) palette->ShowState(1, primary, secondary);
  UpdateScrollSizes();
  viewport()->update();
}

std::string CSymbolView::GetPrintTitle() const { return "Symbol Editor: " + working_.GetName(); }

// ------------------------------------------------------------ geometry

QPoint CSymbolView::Scroll() const { return QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value()); }

// Gives the top left window point of a picture pixel's cell. At zoom 8 and unscrolled, pixel 3
// starts 24 window pixels after the margin.
QPoint CSymbolView::PixelToWindow(QPoint pixel) const { return pixel * engine_.Zoom() + QPoint(kMargin, kMargin) - Scroll(); }

// The inverse of PixelToWindow, with points outside the picture pulled to its border. The upper
// bound is the width or height itself, one past the last pixel: at zoom 8 and width 20, an offset
// of 200 gives 25 and is cut to 20. Callers that must know whether the point was really inside
// pass HitTest along with it.
QPoint CSymbolView::WindowToPixel(QPoint window) const {
  const QPoint p = window + Scroll() - QPoint(kMargin, kMargin);
  const int zoom = std::max(1, engine_.Zoom());
  return QPoint(std::clamp(p.x() / zoom, 0, engine_.Width()), std::clamp(p.y() / zoom, 0, engine_.Height()));
}

namespace {

// A cursor drawn in 16 x 16 cells: '#' black, '.' white, blank clear.
QCursor CursorFromRows(const char* const (&rows)[16], int hotX, int hotY) {
  QImage image(16, 16, QImage::Format_ARGB32);
  // A new QImage has undefined contents, so the blank cells have to be made transparent
  // explicitly. The column loop below also stops at a string's end, which leaves the rest of a
  // short row clear.
  image.fill(Qt::transparent);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16 && rows[y][x]; ++x) {
      if (rows[y][x] == '#') image.setPixel(x, y, qRgb(0, 0, 0));
      if (rows[y][x] == '.') image.setPixel(x, y, qRgb(255, 255, 255));
    }
  return QCursor(QPixmap::fromImage(image), hotX, hotY);
}

// 381: the cross every drawing tool paints with; its centre is the pixel.
const char* const kCrossRows[16] = {
    "      ...       ", "      .#.       ", "      .#.       ", "      .#.       ",
    "      .#.       ", "      .#.       ", ".......#....... ", "####### ####### ",
    ".......#....... ", "      .#.       ", "      .#.       ", "      .#.       ",
    "      .#.       ", "      .#.       ", "      ...       ", "                ",
};
// 382: the pen, its tip at the bottom left.
const char* const kPenRows[16] = {
    "           ###  ", "          #...# ", "         #.#..# ", "        #.#..#  ",
    "       #.#..#   ", "      #.#..#    ", "     #.#..#     ", "    #.#..#      ",
    "   #.#..#       ", "  #.#..#        ", " ##.#.#         ", " #.#.#          ",
    " #..#           ", "#..#            ", "###             ", "#               ",
};
// 383: the colour dropper, its tip at the bottom left.
const char* const kDropperRows[16] = {
    "            ##  ", "           ####.", "          #####.", "        #######.",
    "         #####. ", "        #.###.  ", "       #...#.   ", "      #...#.    ",
    "     #...#.     ", "    #...#.      ", "   #...#.       ", "  #...#.        ",
    "  #..#.         ", " #.##.          ", " #..            ", "#               ",
};

}  // namespace

const QCursor& SymbolEditorCursor(int id) {
  // Function statics, so the cursors are built at the first call: a QPixmap needs a running
  // QGuiApplication, which does not exist yet when globals are initialised. The hot spots are the
  // cross's centre (7, 7) and the bottom left corner (0, 15), where the pen and dropper tips are.
  static const QCursor cross = CursorFromRows(kCrossRows, 7, 7);
  static const QCursor pen = CursorFromRows(kPenRows, 0, 15);
  static const QCursor dropper = CursorFromRows(kDropperRows, 0, 15);
  static const QCursor arrow(Qt::ArrowCursor);
  switch (id) {
    case 381: return cross;
    case 382: return pen;
    case 383: return dropper;
    default: return arrow;
  }
}

void CSymbolView::ShowCursorAt(QPoint window) {
  if (!HitTest(window)) {
    viewport()->unsetCursor();
    return;
  }
  const int tool = engine_.GetTool();
  viewport()->setCursor(SymbolEditorCursor(tool == SymbolEditEngine::kDropper ? 383
                                           : tool == SymbolEditEngine::kPen   ? 382
                                                                              : 381));
}

bool CSymbolView::HitTest(QPoint window) const {
  // The viewport test comes first because a point beyond the window's edge can still fall on a
  // scrolled-out part of the picture. The far edges are exclusive: width 20 at zoom 8 accepts
  // offsets 0 to 159 after the margin.
  if (!viewport()->rect().contains(window)) return false;
  const QPoint p = window + Scroll();
  const int zoom = engine_.Zoom();
  return p.x() >= kMargin && p.y() >= kMargin && p.x() < zoom * engine_.Width() + kMargin &&
         p.y() < zoom * engine_.Height() + kMargin;
}

// The two extra window pixels take in outlines, since drawRect puts its right and bottom lines
// just past the cells. One picture pixel at zoom 8 therefore refreshes 10 x 10 window pixels.
QRect CSymbolView::WindowRectOfPixels(const QRect& pixels) const {
  const int zoom = engine_.Zoom();
  const QPoint topLeft = pixels.topLeft() * zoom + QPoint(kMargin, kMargin) - Scroll();
  return QRect(topLeft, QSize(pixels.width() * zoom + 2, pixels.height() * zoom + 2));
}

// Scroll values are window pixels, so the ranges depend on zoom, picture size and viewport size
// and must be set again when one of these changes. A picture that fits gets range 0. An arrow
// click moves one picture pixel, a page step five.
void CSymbolView::UpdateScrollSizes() {
  const int zoom = engine_.Zoom();
  const QSize total(zoom * engine_.Width() + 2 * kMargin, zoom * engine_.Height() + 2 * kMargin);
  const QSize client = viewport()->size();
  horizontalScrollBar()->setRange(0, std::max(0, total.width() - client.width()));
  verticalScrollBar()->setRange(0, std::max(0, total.height() - client.height()));
  horizontalScrollBar()->setPageStep(5 * zoom);
  verticalScrollBar()->setPageStep(5 * zoom);
  horizontalScrollBar()->setSingleStep(zoom);
  verticalScrollBar()->setSingleStep(zoom);
}

// To be called after engine actions that may change the picture. A whole repaint covers the dirty
// rectangle too, which is taken and discarded so that it does not cause a second update later; the
// scroll ranges are renewed because zoom or size may have changed.
void CSymbolView::Repaint() {
  if (engine_.TakeWholeRepaint()) {
    engine_.TakeDirtyPixels();
    UpdateScrollSizes();
    viewport()->update();
    return;
  }
  const QRect dirty = engine_.TakeDirtyPixels();
  if (!dirty.isEmpty()) viewport()->update(WindowRectOfPixels(dirty));
}

// ------------------------------------------------------------ painting

void CSymbolView::DrawView(QPainter& painter) {
  // Painted from back to front: grey ground, picture, grid, selection outline, frame. Everything
  // is placed from origin, which already contains the scroll offset, so scrolling needs nothing
  // but a repaint.
  const int zoom = engine_.Zoom(), w = engine_.Width(), h = engine_.Height();
  const QPoint origin = QPoint(kMargin, kMargin) - Scroll();
  painter.fillRect(viewport()->rect(), QColor(192, 192, 192));
  if (std::unique_ptr<Dib> picture = engine_.Composite()) {
    // At zoom 3 the target is one window pixel larger each way: a width of 20 is drawn 61 wide
    // instead of 60.
    const int extra = zoom == 3 ? 1 : 0;
    PaintDIB(painter, QRect(origin, QSize(zoom * w + extra, zoom * h + extra)), *picture, QRect(0, 0, w, h));
  }
  painter.setPen(Qt::black);
  // Up to zoom 4 the grid would hide too much of the cells. The loops start at 1 and stop before w
  // and h because the frame drawn last forms the outer border.
  if (zoom > 4) {
    for (int i = 1; i < w; ++i)
      painter.drawLine(origin.x() + i * zoom, origin.y() - 1, origin.x() + i * zoom, origin.y() + zoom * h + 1);
    for (int j = 1; j < h; ++j)
      painter.drawLine(origin.x() - 1, origin.y() + j * zoom, origin.x() + zoom * w + 1, origin.y() + j * zoom);
  }
  if (engine_.HasSelection() || engine_.SelectionFloats() || engine_.SelectionBeingDrawn()) {
    const QRect s = engine_.SelectionRect();
    // A focus rectangle: white under black dots, seen on any colour.
    const QRect r(origin + s.topLeft() * zoom, QSize(s.width() * zoom, s.height() * zoom));
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::white, 1));
    painter.drawRect(r);
    painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
    painter.drawRect(r);
    painter.setPen(Qt::black);
  }
  painter.setBrush(Qt::NoBrush);
  // Lies one window pixel outside the picture on every side, so it covers no picture pixel.
  painter.drawRect(QRect(origin - QPoint(1, 1), QSize(zoom * w + 1, zoom * h + 1)));
}

void CSymbolView::paintEvent(QPaintEvent*) {
  QPainter painter(viewport());
  DrawView(painter);
}

void CSymbolView::resizeEvent(QResizeEvent* e) {
  QAbstractScrollArea::resizeEvent(e);
  UpdateScrollSizes();
  viewport()->update();
}

void CSymbolView::showEvent(QShowEvent* e) {
  QAbstractScrollArea::showEvent(e);
  // Fitting happens at the first show alone, so a size the user chose later survives hiding and
  // showing. The flag is set before the tests below: a frame that is first shown maximized is not
  // fitted afterwards either.
  if (fitted_) return;
  fitted_ = true;
  // The frame opens as large as the terminal's screen plus the margins.
  auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget());
  if (!frame || frame->isMaximized() || frame->isMinimized()) return;
  const SymbolEditEngine::Screen& s = engine_.GetScreen();
  const QSize client(s.width + 2 * kMargin + 2 * frameWidth(), s.height + 2 * kMargin + 2 * frameWidth());
  // The frame's size minus the view's size is what the caption and borders take. A 420 x 350 frame
  // around a 400 x 300 view adds 20 x 50 to the wanted client size.
  const QRect wanted(frame->pos(), frame->size() - size() + client);
  // Wholly inside the main window's area, caption buttons included: moved
  // in where it would pass an edge, no larger than the area.
  QMdiArea* area = frame->mdiArea();
  frame->setGeometry(area ? KeptInArea(wanted, area->viewport()->rect()) : wanted);
}

void CSymbolView::scrollContentsBy(int, int) { viewport()->update(); }

// ------------------------------------------------------------ mouse and keys

void CSymbolView::mousePressEvent(QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  // The last position is kept because the keyboard acts there: Space, Enter and the arrow keys
  // start from cursor_.
  cursor_ = p;
  if (e->button() == Qt::LeftButton) engine_.LeftDown(WindowToPixel(p), HitTest(p), false);
  if (e->button() == Qt::RightButton) engine_.RightDown(WindowToPixel(p), HitTest(p));
  Repaint();
}

// The common path of mouse moves and arrow keys. The position is first corrected at the edges,
// then stored, then given to the engine, so that the engine, cursor_ and the visible pointer
// agree.
void CSymbolView::MoveTo(QPoint window, bool byKey) {
  QPoint p = window;
  if (engine_.AutoScrolls()) {
    // Past an edge the view scrolls one picture pixel and the cursor stays
    // on the edge.
    const QSize client = viewport()->size();
    const int zoom = engine_.Zoom();
    // With a client width of 400 and zoom 8, x = 410 moves the bar on by 8 and puts x at 399.
    // QScrollBar keeps the value in its range, so at the picture's end the bar simply stays.
    const auto edge = [&](int& v, int limit, QScrollBar* bar) {
      if (v > limit) {
        bar->setValue(bar->value() + zoom);
        v = limit;
      } else if (v < 0) {
        bar->setValue(bar->value() - zoom);
        v = 0;
      }
    };
    edge(p.rx(), client.width() - 1, horizontalScrollBar());
    edge(p.ry(), client.height() - 1, verticalScrollBar());
  }
  // The mouse pointer goes where the step went: moved by a key, or held on
  // the edge the view scrolled past.
  if (byKey || p != window) QCursor::setPos(viewport()->mapToGlobal(p));
  cursor_ = p;
  engine_.MouseMove(WindowToPixel(p));
  Repaint();
}

void CSymbolView::mouseMoveEvent(QMouseEvent* e) {
  ShowCursorAt(e->position().toPoint());
  MoveTo(e->position().toPoint());
}

void CSymbolView::mouseReleaseEvent(QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  if (e->button() == Qt::LeftButton) engine_.LeftUp(WindowToPixel(p), HitTest(p));
  if (e->button() == Qt::RightButton) engine_.RightUp();
  Repaint();
}

void CSymbolView::mouseDoubleClickEvent(QMouseEvent* e) {
  // Qt delivers the second press of a double click here instead of to mousePressEvent, so the
  // engine gets no LeftDown for it, though the release that follows still arrives as LeftUp.
  if (e->button() != Qt::LeftButton) return;
  engine_.LeftDoubleClick(WindowToPixel(e->position().toPoint()));
  Repaint();
}

void CSymbolView::keyPressEvent(QKeyEvent* e) {
  const bool ctrl = e->modifiers() & Qt::ControlModifier;
  // Arrow keys move ten picture pixels, or one with Ctrl. At zoom 8 that is 80 or 8 window pixels.
  const int step = (ctrl ? 1 : 10) * engine_.Zoom();
  switch (e->key()) {
    case Qt::Key_Space:
      // Space stands for the left button: down here, up in keyReleaseEvent. Repeats of the held
      // key are ignored, otherwise each would start a new stroke.
      if (!spaceHeld_ && !e->isAutoRepeat()) {
        spaceHeld_ = true;
        engine_.LeftDown(WindowToPixel(cursor_), HitTest(cursor_), ctrl);
      }
      break;
    // The arrow keys return at once because MoveTo has already repainted.
    case Qt::Key_Left: MoveTo(cursor_ - QPoint(step, 0), true); return;
    case Qt::Key_Right: MoveTo(cursor_ + QPoint(step, 0), true); return;
    case Qt::Key_Up: MoveTo(cursor_ - QPoint(0, step), true); return;
    case Qt::Key_Down: MoveTo(cursor_ + QPoint(0, step), true); return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (ctrl) break;
      engine_.LeftDoubleClick(WindowToPixel(cursor_));
      break;
    case Qt::Key_Escape:
    case Qt::Key_Backspace:
      if (ctrl) break;
      engine_.Undo();
      // Undo ends a stroke held with Space; without this reset, letting go of the key would still
      // send LeftUp to the engine.
      spaceHeld_ = false;
      break;
    case Qt::Key_Delete:
      if (ctrl) break;
      engine_.DeleteSelection();
      break;
    default: QAbstractScrollArea::keyPressEvent(e); return;
  }
  Repaint();
}

void CSymbolView::keyReleaseEvent(QKeyEvent* e) {
  // Auto-repeat also produces release events while the key is down, and taking one of those for
  // the real release would end the stroke early.
  if (e->key() == Qt::Key_Space && spaceHeld_ && !e->isAutoRepeat()) {
    spaceHeld_ = false;
    engine_.LeftUp(WindowToPixel(cursor_), HitTest(cursor_));
    Repaint();
    return;
  }
  QAbstractScrollArea::keyReleaseEvent(e);
}

// ------------------------------------------------------------ host

void CSymbolView::ShowColors(int primary, int secondary) {
  if (SymbolPalette* palette = SymbolPalette::Instance()) palette->ShowState(engine_.LineWidth(), primary, secondary);
}

bool CSymbolView::AskText(std::string& ansiText, QFont& font) {
  // The dialog works on this local request, and the caller's text and font are written after OK
  // alone, so a cancelled dialog leaves them untouched.
  SymbolTextRequest text{{}, font};
  DialogRequest request;
  request.parent = this;
  request.object = &text;
  ToolWindowSuspension suspended;
  if (!RunDialogOk(386, request)) return false;
  ansiText = text.text;
  font = text.font;
  return true;
}

bool CSymbolView::AskSize(int& width, int& height) {
  const SymbolEditEngine::Screen& s = engine_.GetScreen();
  // Takes the current size as the proposal and passes the screen's size along with it. As in
  // AskText, the results are written back after OK alone.
  SymbolResizeRequest size{width, height, s.width, s.height};
  DialogRequest request;
  request.parent = this;
  request.object = &size;
  ToolWindowSuspension suspended;
  if (!RunDialogOk(383, request)) return false;
  width = size.width;
  height = size.height;
  return true;
}

void CSymbolView::OnLineWidth(int width) { engine_.SetLineWidth(width); }
void CSymbolView::OnPrimaryColor(int colour) {
  // 0xFFFF leaves the current colour as it is.
  if (colour != 0xFFFF) engine_.SetPrimary(colour);
}
void CSymbolView::OnSecondaryColor(int colour) {
  if (colour != 0xFFFF) engine_.SetSecondary(colour);
}

// ------------------------------------------------------------ clipboard

void CSymbolView::Copy() {
  // Without a part to copy the clipboard keeps its contents.
  if (std::unique_ptr<Dib> part = engine_.CopySelection()) QGuiApplication::clipboard()->setImage(DIBToBitmap(*part));
  Repaint();
}

void CSymbolView::Paste() {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  QImage image;
  if (data && data->hasImage()) image = qvariant_cast<QImage>(data->imageData());
  // A picture from outside: no larger than a bitmap may be before it is
  // converted; the symbol cuts it to the screen.
  if (image.isNull() || image.width() > Dib::kMaxDimension || image.height() > Dib::kMaxDimension) {
    // With no usable image the selection is still dropped and an undo step pushed, but no pixels
    // are pasted.
    engine_.DropSelection();
    engine_.PushUndo();
    Repaint();
    return;
  }
  CurrentProjectScope scope(project_);
  // The image is first brought to one known pixel format, whatever the clipboard held, and then
  // made into a 24-bit bitmap. The temporary symbol then turns it into the form a symbol stores.
  std::unique_ptr<Dib> dib = imaging::ImageToDib(image.convertToFormat(QImage::Format_RGB32), 24);
  DSymbol picture;
  if (!dib || !picture.SetBitmap(*dib)) return;
  // On a 256-colour screen a symbol kept at 16 colours takes pasted pixels at 16 colours too, so
  // the picture is reduced before it reaches the engine.
  if (engine_.GetScreen().colors == 256 && picture.m_NbrOfColors.GetValue() != DSymbol::kColors16 &&
      working_.m_NbrOfColors.GetValue() == DSymbol::kColors16)
    picture.SetColorDepth(DSymbol::kColors16);
  if (picture.GetDIB()) engine_.Paste(*picture.GetDIB());
  Repaint();
}

// ------------------------------------------------------------ commands

bool CSymbolView::OnCommand(int id) {
  // The tables are searched before the switch, so an id listed there never reaches it. False tells
  // the caller that the command is not handled here.
  for (const ToolCommand& t : kToolCommands) {
    if (t.id != id) continue;
    engine_.SetTool(t.tool);
    Repaint();
    return true;
  }
  for (const PixelCommand& c : kPixelCommands) {
    if (c.id != id) continue;
    CurrentProjectScope scope(project_);
    (engine_.*c.run)();
    Repaint();
    return true;
  }
  switch (id) {
    case kUndo: engine_.Undo(); break;
    case kCut:
      if (std::unique_ptr<Dib> part = engine_.Cut()) QGuiApplication::clipboard()->setImage(DIBToBitmap(*part));
      break;
    // Copy and Paste take care of their own repainting, hence the direct return.
    case kCopy: Copy(); return true;
    case kPaste: Paste(); return true;
    case kZoomIn: engine_.ZoomBy(1); break;
    case kZoomOut: engine_.ZoomBy(-1); break;
    case kToolbox:
      if (SymbolPalette* palette = SymbolPalette::Instance()) palette->ToggleOption();
      return true;
    case SymbolPalette::kUpdate: StoreIntoProject(); return true;
    default: return false;
  }
  Repaint();
  return true;
}

bool CSymbolView::OnUpdateCommand(int id, CommandState& state) {
  // Follows the same tables as OnCommand, so a tool or pixel command added to a table gets its
  // menu state without a change here.
  for (const ToolCommand& t : kToolCommands) {
    if (t.id != id) continue;
    state.checkable = true;
    state.checked = engine_.GetTool() == t.tool;
    return true;
  }
  for (const PixelCommand& c : kPixelCommands) {
    if (c.id != id) continue;
    // 33050 is Invert, the one pixel command that can be unavailable.
    state.enabled = id != 33050 || engine_.CanInvert();
    return true;
  }
  switch (id) {
    case kUndo: state.enabled = engine_.CanUndo(); return true;
    case kCut:
    case kCopy: state.enabled = engine_.HasSelection(); return true;
    case kPaste: {
      const QMimeData* data = QGuiApplication::clipboard()->mimeData();
      state.enabled = data && data->hasImage();
      return true;
    }
    case kZoomIn: state.enabled = engine_.CanZoomIn(); return true;
    case kZoomOut: state.enabled = engine_.CanZoomOut(); return true;
    case kToolbox:
      state.checkable = true;
      state.checked = SymbolPalette::OptionOn();
      return true;
    case SymbolPalette::kForeground:
    case SymbolPalette::kBackground: state.enabled = engine_.GetScreen().colors > 2; return true;
    default: return false;
  }
}

// ------------------------------------------------------------ the project

void CSymbolView::StoreIntoProject() {
  CurrentProjectScope scope(project_);
  // The selection is dropped before the bitmap is fetched, so that the bitmap read is the one left
  // after that step.
  engine_.DropSelection();
  const Dib* picture = engine_.Bitmap();
  DSymbolContainer* symbols = GetCurrentSymbolContainer();
  DBlockContainer* blocks = GetCurrentBlockContainer();
  // The target is found by the working copy's name, not through opened_. Hint 6 reports a symbol
  // that was there already and got new pixels; hint 5 reports one that had to be added under that
  // name.
  DSymbol* target = symbols && picture ? symbols->FindByName(working_.GetName()) : nullptr;
  int hint = 6;
  if (!target && symbols && picture) {
    target = symbols->AddSymbol(working_);
    hint = 5;
  }
  if (target && picture && target->SetBitmap(*picture)) {
    if (blocks) blocks->FitObjectsToScreen();
    // A newly added symbol becomes the opened one, so later hints about it reach this editor.
    if (hint == 5) opened_ = target;
    working_.SetBitmap(*picture);
    // This view is passed as the sender, and OnUpdate ignores its own hints; otherwise storing
    // would reload the picture just saved.
    doc_.UpdateAllViews(this, hint, target);
    engine_.SetModified(false);
  }
  doc_.SetModifiedFlag(true);
  Repaint();
}

bool CSymbolView::SaveModified() {
  // Dropping the selection comes before the modified test, so that a change made by it is counted.
  engine_.DropSelection();
  if (!engine_.IsModified()) return true;
  const std::string name = TerminalOemToAnsi(working_.GetName());
  const PromptAnswer answer = AskUser("Save changes in symbol " + name + "?", TerminalOemToAnsi(GetPrintTitle()),
                                      PromptButtons::YesNoCancel, PromptIcon::Question, PromptAnswer::Yes);
  // False tells the caller that the user cancelled. Yes and No both clear the modified flag below,
  // so the question is not repeated for the same changes.
  if (answer == PromptAnswer::Cancel) return false;
  if (answer == PromptAnswer::Yes) StoreIntoProject();
  engine_.SetModified(false);
  return true;
}

void CSymbolView::Reload() {
  // The symbol may have changed since the editor opened (its colour depth
  // in the list, Create Symbol over its name): the working copy follows it
  // before the pixels are rebuilt.
  if (opened_) working_.Assign(*opened_);
  engine_.Reload(working_.GetDIB());
  Repaint();
}

void CSymbolView::CloseFrame() {
  // The changes are given up here: with the flag cleared, SaveModified finds nothing to ask about
  // unless dropping the selection sets it again.
  engine_.SetModified(false);
  QWidget* frame = parentWidget();
  if (!frame) return;
  // Closing waits for the event loop, so the view is not closed in the middle of the update call
  // that led here. With the frame as context the timer's function is dropped if the frame is
  // destroyed first.
  QTimer::singleShot(0, frame, [frame] { frame->close(); });
}

void CSymbolView::OnUpdate(QWidget* sender, int hint, const void* hintObject) {
  if (sender == this) return;
  // The hint object is compared as an address and not read, so the test also holds for a symbol
  // that is being removed.
  const bool mine = opened_ && hintObject == opened_;
  switch (hint) {
    case 5:
    case 6:
    case 8:
      if (mine) Reload();
      break;
    case 7:
      if (mine) {
        // The pointer is given up before the delayed close: until then the view still exists, and
        // Reload and the key query must not use a symbol that is gone. The key query answers -1
        // from here on.
        opened_ = nullptr;
        CloseFrame();
      }
      break;
    case 9:
      // A rename in the list: a later Update stores under the new name.
      if (mine) {
        working_.SetName(opened_->GetName());
        setWindowTitle(FromAnsi(TerminalOemToAnsi(GetPrintTitle())));
        if (auto* frame = dynamic_cast<CJVMdiChildWnd*>(parentWidget())) frame->OnUpdateFrameTitle();
      }
      break;
    // Closes the editor whichever symbol it shows.
    case 14: CloseFrame(); break;
    default: break;
  }
}

// ------------------------------------------------------------ registration

void RegisterSymbolEditor() {
  // The number passed in is not used, since the symbol arrives through SetPendingSymbol.
  // OnInitialUpdate runs after the constructor because it reads the project and working copy set
  // up there.
  RegisterViewFactory(kViewSymbolEditor, [](CJVWinDoc& doc, int) -> QWidget* {
    auto* view = new CSymbolView(doc);
    view->OnInitialUpdate();
    return view;
  });
  // The position is worked out anew at each query, because adding or removing symbols shifts the
  // places of those behind them.
  RegisterViewKeyQuery(kViewSymbolEditor, [](QWidget* view) {
    auto* editor = dynamic_cast<CSymbolView*>(view);
    return editor ? SymbolPosition(editor->OpenedSymbol()) : -1;
  });
  RegisterCreateSymbolDialog();
  RegisterSymbolManagerDialogs();
  RegisterSymbolBrowser();
  SymbolPalette::Install();
}
