/*
 * Edits a text block in its own window: Qt events become rows and columns for a TextEditingEngine,
 * which holds the caret, selection and scroll position and calls back here to draw, invalidate and
 * set scroll bars. Painting runs one way: a change invalidates cells, the paint event lends its
 * painter to the engine, and the engine answers with text runs and fills. Geometry rests on the
 * block's font, the zoom and the terminal's front panel when it is shown, so a change to one of
 * them must be followed by a new visible size. Entry points open a CurrentProjectScope because
 * terminal, screen and country setup are looked up in the current context. The view that last had
 * the focus is shared file-wide and owns the status panes.
 */
#include "editors/CViewText.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStatusBar>
#include <QTimer>

#include <algorithm>
#include <cstdio>

#include "app/ChildFrame.h"
#include "app/Document.h"
#include "app/Commands.h"
#include "app/GraphicPalettes.h"
#include "app/MainFrame.h"
#include "editors/BlockClipboard.h"
#include "editors/BlockEditorViews.h"
#include "editors/TextCommands.h"
#include "model/blocks/DTextBlock.h"
#include "model/blocks/text/DTxStaticText.h"
#include "model/contents/ProjectAccess.h"
#include "model/core/CurrentContext.h"
#include "model/core/DProject.h"
#include "model/core/OemText.h"
#include "render/TerminalFonts.h"
#include "terminal/models/TerminalCapability.h"
#include "terminal/models/TerminalModel.h"
#include "terminal/models/panels/FrontPanel.h"
#include "terminal/setup/DSetupCountry.h"
#include "ui/CFormViewGeneral.h"
#include "ui/DialogTemplate.h"
#include "ui/OemControls.h"
#include "ui/ToolWindows.h"

namespace {

// Switches the palette option below on and off; OnCommand writes the option and OnUpdateCommand
// shows it as a check mark.
constexpr int kToolboxCommand = 32848;
constexpr const char* kToolboxOption = "ShowTextBlockPalette";

// The view that last took the keyboard focus. Losing the focus leaves it set, so palettes and
// panes still refer to this view while another control has the keys; the destructor clears it.
CViewText* g_active = nullptr;

// The pace at which a drag held outside the window moves on.
constexpr int kDragRepeatMs = 20;

// The answer follows the project in scope, not a view, so helpers such as ScreenCells and PageSize
// depend on the scope their caller has opened. Null when there is no terminal.
TerminalScreenInfo* Screen() {
  TerminalModel* t = GetCurrentTerminal();
  return t ? t->GetScreenInfo() : nullptr;
}

// The pane is found by its object name, the command number written as text. Without a main frame
// or such a pane the call does nothing.
void SetPane(const char* id, const QString& text, bool enabled = true) {
  CMainFrame* frame = GetMainFrame();
  if (!frame) return;
  if (auto* pane = frame->statusBar()->findChild<QLabel*>(QString::fromLatin1(id))) {
    pane->setText(text);
    pane->setEnabled(enabled);
  }
}

}  // namespace

void RegisterTextBlockView() { RegisterBlockEditorView<CViewText>(CViewText::kViewKind); }

void RegisterTextBlockEditor() {
  RegisterTextBlockView();
  // The function is asked afresh at each use, so the font follows the focus from one text window
  // to another; it yields null when no text view is active or the active one holds no font.
  SetActiveBitmapFontSource([]() -> TerminalBitmapFont* { return g_active ? g_active->Font() : nullptr; });
  const std::span<const int> buttons = TextPaletteButtons();
  CMainFrame::SetTextPaletteButtons(std::vector<int>(buttons.begin(), buttons.end()));
}

CViewText* CViewText::Active() { return g_active; }

// The font is fetched after OpenBlock because its choice depends on the block's screen size and
// free-running flag.
CViewText::CViewText(CJVWinDoc& doc, uint32_t blockNumber, QWidget* parent) : CViewBlockEditor(parent), doc_(doc) {
  CurrentProjectScope scope(doc_.GetProject());
  engine_.SetProject(doc_.GetProject());
  engine_.SetView(this);
  OpenBlock(blockNumber, false);
  RefreshBlockFont();
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_InputMethodEnabled, false);
  // Moves must arrive with no button down as well: they drive the tool tips and the cursor shape.
  viewport()->setMouseTracking(true);
  // Qt then leaves the background alone, so paintEvent has to cover its whole clip box itself,
  // which it does in each of its branches.
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  viewport()->setCursor(Qt::IBeamCursor);
  // Both bars start hidden; SetScrollBar turns them on when the engine asks for them.
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setWindowTitle(QString::fromStdString(GetPrintTitle()));
}

// Clearing the shared pointer keeps the bitmap font source and UpdatePanes from reaching a
// destroyed view.
CViewText::~CViewText() {
  if (g_active == this) g_active = nullptr;
  ReleaseFont();
}

// The font goes back as soon as the close is accepted, since the widget may live on for a while; a
// refused close keeps it. The destructor's second release finds a null pointer and does nothing.
void CViewText::closeEvent(QCloseEvent* e) {
  CViewBlockEditor::closeEvent(e);
  if (e->isAccepted()) ReleaseFont();
}

// The font is on loan from the project's terminal and must be returned to it. If the project or
// terminal is gone, the pointer is just dropped. Afterwards the cell measures fall back to 8
// pixels times the zoom.
void CViewText::ReleaseFont() {
  if (!font_) return;
  if (TerminalModel* t = doc_.GetProject() ? doc_.GetProject()->GetTerminal() : nullptr)
    t->ReleaseSystemFont(font_);
  font_ = nullptr;
}

// Null when no block is open or the open one is of another type, so callers test the result before
// use.
DTextBlock* CViewText::TextBlock() const { return dynamic_cast<DTextBlock*>(GetBlock()); }

// Base class, engine and panel host must point at the same block. A block of another type reaches
// the engine as null.
void CViewText::SetBlock(DBase* block) {
  CViewBlockEditor::SetBlock(block);
  engine_.SetBlock(dynamic_cast<DTextBlock*>(block));
  panelHost_.SetBlock(dynamic_cast<DBlock*>(block));
}

void CViewText::OnInitialUpdate() {
  CurrentProjectScope scope(doc_.GetProject());
  TerminalScreenInfo* screen = Screen();
  // Screens narrower than 320 pixels open doubled: a width of 240 gives zoom 2, a width of 320
  // gives zoom 1, and so does a missing screen.
  zoom_ = screen && screen->GetWidth() < 320 ? 2 : 1;
  // The order matters: the frame decides the viewport, the viewport decides the visible rows and
  // columns, and the bars are worked out from those.
  FitFrameToBlock();
  ApplyVisibleSize();
  engine_.UpdateHorizontalBar();
  engine_.UpdateVerticalBar();
  UpdatePanes();
}

std::string CViewText::GetPrintTitle() const {
  DTextBlock* block = TextBlock();
  if (!block) return "Refresh";
  // Only the number goes through the buffer; the longest result, "Text 4294967295 - ", takes 18
  // characters. The name is appended afterwards and may have any length. Block 12 named Start
  // gives "Text 12 - Start".
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "Text %u - ", block->GetNumber());
  return buffer + block->Name().Get();
}

// The old font is returned before a new one is asked for. With no terminal or no block the view is
// left without a font, and drawing shows grounds but no glyphs.
void CViewText::RefreshBlockFont() {
  CurrentProjectScope scope(doc_.GetProject());
  ReleaseFont();
  TerminalModel* terminal = GetCurrentTerminal();
  DTextBlock* block = TextBlock();
  if (!terminal || !block) return;
  DSetupCountry* country = GetCurrentSetupCountry();
  // The font depends on the block's screen size, on whether it is free-running and on the
  // country's character set, so a change to any of these calls for another refresh. Without a
  // country setup the character set is 1.
  font_ = terminal->GetSystemFont(block->ScreenSize().GetValue(), block->IsFreeRunning() ? 1 : 0,
                                  country ? country->CharacterSet().GetValue() : 1);
}

// Gives 1 when there is no screen. Typing and pasting compare it with 2 to decide whether '#' may
// enter the text.
int CViewText::ScreenKind() const {
  CurrentProjectScope scope(doc_.GetProject());
  TerminalScreenInfo* screen = Screen();
  return screen ? screen->GetScreenKind() : 1;
}

// ------------------------------------------------------------ geometry

int CViewText::CellWidth() const {
  // The font's scale applies to glyph and gap alike: scale 2, width 7, spacing 1 and zoom 3 give
  // (14 + 2) * 3 = 48 pixels. CellAt divides by this value, so it must not become zero.
  const int s = font_ ? font_->GetScale() : 1;
  return (font_ ? s * font_->GetWidth() + s * font_->GetSpacing() : 8) * zoom_;
}

int CViewText::CellHeight() const {
  const int s = font_ ? font_->GetScale() : 1;
  return (font_ ? s * font_->GetHeight() + s * font_->GetLineSpacing() : 8) * zoom_;
}

// The window position of the top left visible cell. The front's margins are in terminal pixels and
// grow with the zoom, while kLeftMargin is in window pixels and does not.
QPoint CViewText::ScreenOrigin() const {
  if (FrontPanel* panel = ShownPanel())
    return QPoint(static_cast<int>(panel->GetLeftMargin() * zoom_), static_cast<int>(panel->GetTopMargin() * zoom_));
  return QPoint(kLeftMargin, 0);
}

// Positions count from the scrolled corner: with left column 5 and 8-pixel cells, column 7 starts
// 16 pixels right of the origin. Cells scrolled out get coordinates before the origin, and callers
// rely on clipping.
QRect CViewText::CellRect(int row, int column) const {
  const QPoint origin = ScreenOrigin();
  const int x = origin.x() + (column - engine_.GetLeftColumn()) * CellWidth();
  const int y = origin.y() + (row - engine_.GetTopRow()) * CellHeight();
  return QRect(x, y, CellWidth(), CellHeight());
}

// The inverse of CellRect. The result is not limited to the block or to zero, so callers clamp it
// or test it for negative values.
void CViewText::CellAt(const QPoint& point, int& row, int& column) const {
  const QPoint origin = ScreenOrigin();
  row = (point.y() - origin.y()) / CellHeight() + engine_.GetTopRow();
  const int dx = point.x() - origin.x();
  column = engine_.GetLeftColumn() + dx / CellWidth();
  // Division truncates towards zero, so a point 3 pixels left of the origin would name the left
  // column itself. Stepping back one gives column 4 when the left column is 5, the column partly
  // seen in the margin strip.
  if (dx < 0 && column > 0) --column;
}

// The area where cells may be painted and clicked. With the front shown it is exactly the
// terminal's screen, empty if there is none.
QRect CViewText::TextArea() const {
  if (ShownPanel()) {
    TerminalScreenInfo* screen = Screen();
    const QSize size = screen ? QSize(screen->GetWidth(), screen->GetHeight()) : QSize();
    return QRect(ScreenOrigin(), size * zoom_);
  }
  QRect area = viewport()->rect();
  // The margin strip is kept free only while column 0 is in view; once scrolled right, the strip
  // shows part of the column before.
  if (engine_.GetLeftColumn() == 0) area.setLeft(kLeftMargin);
  return area;
}

QSize CViewText::ScreenCells() const {
  DTextBlock* block = TextBlock();
  TerminalScreenInfo* screen = Screen();
  // A column count of zero means that the block names no size of its own, so the terminal's text
  // size applies.
  if (block && block->ScreenSize().GetColumns() != 0)
    return QSize(static_cast<int>(block->ScreenSize().GetColumns()), static_cast<int>(block->ScreenSize().GetRows()));
  return screen ? QSize(screen->GetTextColumns(), screen->GetTextRows()) : QSize();
}

// Undoes origin and zoom but keeps fractions: at zoom 4, a point 10 pixels right of the origin is
// 2.5. Points on the front left of or above the screen come out negative.
QPointF CViewText::ToPanelPoint(const QPoint& point) const {
  const QPoint origin = ScreenOrigin();
  return QPointF(static_cast<double>(point.x() - origin.x()) / zoom_,
                 static_cast<double>(point.y() - origin.y()) / zoom_);
}

QRect CViewText::CaretRect() const {
  const int row = engine_.GetCaretRow(), col = engine_.GetCaretColumn();
  // One row and one column beyond the visible count still pass, as a partly visible cell can hold
  // the caret. Otherwise a rectangle far outside the window is returned, which makes drawing and
  // invalidating it harmless.
  if (row < engine_.GetTopRow() || row > engine_.GetTopRow() + engine_.GetVisibleRows() ||
      col < engine_.GetLeftColumn() || col > engine_.GetLeftColumn() + engine_.GetVisibleColumns())
    return QRect(-1000, -1000, 1, 1);
  const QRect cell = CellRect(row, col);
  const int s = font_ ? font_->GetScale() : 1;
  const int height = (font_ ? s * font_->GetHeight() : 8) * zoom_;
  // Overwrite mode covers the full cell, insert mode a bar of 2 pixels times the zoom. The height
  // leaves out the line spacing.
  return QRect(cell.left(), cell.top(), engine_.IsOverwrite() ? cell.width() : 2 * zoom_, height);
}

void CViewText::ApplyVisibleSize() {
  // Telling the engine a new size can show or hide a bar, which resizes the viewport and leads
  // back here. The counter lets three nested calls through and stops the fourth, so a bar that
  // flips on and off cannot recurse without end.
  if (!TextBlock() || sizeDepth_ > 2) return;
  ++sizeDepth_;
  CurrentProjectScope scope(doc_.GetProject());
  const QSize client = viewport()->size();
  const QPoint origin = ScreenOrigin();
  // Whole cells only: 100 pixels at 16 per row give 6 rows. A viewport smaller than the origin
  // offset gives 0 rather than a negative count.
  int rows = std::max(0, (client.height() - origin.y()) / CellHeight());
  int cols = std::max(0, (client.width() - origin.x()) / CellWidth());
  if (ShownPanel()) {
    // Around the front only the terminal's screen shows cells.
    const QSize screen = ScreenCells();
    rows = std::min(rows, screen.height());
    cols = std::min(cols, screen.width());
  }
  engine_.SetVisibleSize(rows, cols);
  --sizeDepth_;
}

void CViewText::SetZoom(int zoom) {
  // The clamp lets the zoom commands pass one more or one less without checking the limits.
  zoom_ = std::clamp(zoom, 1, kMaxZoom);
  FitFrameToBlock();
  // Needed besides the fitting, which returns early for a maximised or minimised frame although
  // the cell size has changed.
  ApplyVisibleSize();
  viewport()->update();
  UpdateCaret();
}

void CViewText::ScreenSizeStored(bool gridChanged) {
  // The font first: the frame is fitted in its cells.
  RefreshBlockFont();
  if (!gridChanged) return;
  FitFrameToBlock();
  ApplyVisibleSize();
  viewport()->update();
}

void CViewText::FitFrameToBlock(bool keepPlace) {
  auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget());
  if (!frame) {
    // The view may sit deeper inside the frame than as its direct child, so the parents are
    // searched upwards.
    for (QWidget* w = parentWidget(); w && !frame; w = w->parentWidget()) frame = qobject_cast<QMdiSubWindow*>(w);
  }
  if (!frame || frame->isMaximized() || frame->isMinimized()) return;
  DTextBlock* block = TextBlock();
  if (!block) return;
  CurrentProjectScope scope(doc_.GetProject());
  QMdiArea* area = frame->mdiArea();
  const QSize client = area ? area->viewport()->size() : frame->size();
  // All that surrounds the viewport, title and edges included; adding it turns a wanted viewport
  // size into a frame size.
  const QSize border = frame->size() - viewport()->size();
  // The block's line width counts unless an active screen size other than value 1 supplies its own
  // columns. Zero means no fixed width, and the frame then takes its width from the MDI area.
  uint32_t columns = block->GetLineWidth();
  if (block->ScreenSize().IsActive() && block->ScreenSize().GetValue() != 1) columns = block->ScreenSize().GetColumns();
  const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  int width = columns ? border.width() + static_cast<int>(columns) * CellWidth() + 2 * kLeftMargin + bar
                      : client.width() - border.width();
  int height = client.height() - border.height();
  if (FrontPanel* panel = ShownPanel(); panel && Screen()) {
    // The whole front at the zoom, beside the vertical bar.
    width = border.width() + bar +
            static_cast<int>((panel->GetLeftMargin() + panel->GetRightMargin() + Screen()->GetWidth()) * zoom_);
    height = border.height() +
             static_cast<int>((panel->GetTopMargin() + panel->GetBottomMargin() + Screen()->GetHeight()) * zoom_);
  }
  // The frame is kept at least four text rows high, however small the area is.
  const QSize wanted(width, std::max(height, 4 * CellHeight()));
  // The first fitting places the frame inside the area; a zoom or a new
  // screen size leaves it where it stands, grown no further than the
  // area's edges.
  const QRect room(QPoint(0, 0), client);
  frame->setGeometry(keepPlace ? ResizedInPlace(frame->geometry(), wanted, room)
                               : KeptInArea(QRect(frame->pos(), wanted), room));
  // A frame whose geometry stays the same sends no resize event, yet font or zoom may have changed
  // the cells, so the size is applied here in any case.
  ApplyVisibleSize();
}

// ------------------------------------------------------------ painting

void CViewText::DrawFrame(QPainter& p, const QRect& clip) {
  DTextBlock* block = TextBlock();
  if (!block) return;
  const int left0 = kLeftMargin;
  // The left edge exists only while column 0 is in view: grey up to 3 pixels before the text, then
  // a ground strip with a black line in its middle.
  if (engine_.GetLeftColumn() == 0) {
    p.fillRect(QRect(0, clip.top(), left0 - 3, clip.height()), Qt::lightGray);
    p.fillRect(QRect(left0 - 3, clip.top(), 3, clip.height()), GetBackgroundColor());
    p.setPen(Qt::black);
    p.drawLine(left0 - 2, clip.top(), left0 - 2, clip.bottom());
  }
  if (const uint32_t width = block->GetLineWidth()) {
    // The pixel just after the last allowed column. A line width of 40 scrolled to column 10 with
    // 8-pixel cells puts it 240 pixels right of the margin.
    const int right = kLeftMargin + (static_cast<int>(width) - engine_.GetLeftColumn()) * CellWidth();
    // The maximum keeps the rectangle from turning inside out when the edge lies to the right of
    // the clip box.
    const QRect grey(QPoint(right + 1, clip.top()), QPoint(std::max(clip.right(), right + 1), clip.bottom()));
    p.fillRect(grey, Qt::lightGray);
    p.setPen(Qt::black);
    p.drawLine(right, clip.top(), right, clip.bottom());
    // Page marks in the grey areas every screen of rows.
    TerminalScreenInfo* screen = Screen();
    // The first mark is the first multiple of the page after the top row: with 25 rows and top row
    // 30 it is row 50. Without a screen the page is 0 and the loop, which divides by it, is
    // skipped.
    const int page = screen ? screen->GetTextRows() : 0;
    if (page > 0)
      for (int r = (engine_.GetTopRow() / page + 1) * page; r <= engine_.GetTopRow() + engine_.GetVisibleRows() + 1;
           r += page) {
        const int y = (r - engine_.GetTopRow()) * CellHeight();
        p.drawLine(right, y, right + 8, y);
        if (engine_.GetLeftColumn() == 0) p.drawLine(0, y, left0 - 3, y);
      }
  } else {
    p.fillRect(QRect(viewport()->width(), clip.top(), 0, 0), Qt::lightGray);
  }
}

void CViewText::paintEvent(QPaintEvent* e) {
  QPainter p(viewport());
  const QRect clip = e->rect();
  CurrentProjectScope scope(doc_.GetProject());
  // Without a usable text block the window is plain grey and the engine is not asked to draw.
  if (!RebindBlock() || !TextBlock()) {
    p.fillRect(clip, Qt::lightGray);
    return;
  }
  // The bars a scroll action owes are shown or hidden once the button is
  // up; right after this paint, as their showing resizes the window.
  if (engine_.IsBarPending(true) || engine_.IsBarPending(false))
    QTimer::singleShot(0, this, [this] {
      CurrentProjectScope later(doc_.GetProject());
      engine_.ShowPendingBars((QApplication::mouseButtons() & Qt::LeftButton) != 0);
    });
  FrontPanel* panel = ShownPanel();
  int r1, c1, r2, c2;
  // The clip box is turned into cells so that the engine redraws just the damaged ones; the values
  // may still lie outside the block and are limited further down.
  CellAt(clip.topLeft(), r1, c1);
  CellAt(clip.bottomRight(), r2, c2);
  if (panel) {
    // The front draws itself around the screen; only the screen's own
    // rows and columns of the block show in it.
    p.fillRect(clip, Qt::lightGray);
    const QPoint origin = ScreenOrigin();
    panel->Draw(p, QRectF(clip), zoom_, origin.x() - panel->GetLeftMargin() * zoom_,
                origin.y() - panel->GetTopMargin() * zoom_, GetCurrentTextStripContainer());
    p.fillRect(TextArea() & clip, GetBackgroundColor());
    const QSize screen = ScreenCells();
    r1 = std::max(r1, engine_.GetTopRow()), c1 = std::max(c1, engine_.GetLeftColumn());
    r2 = std::min(r2, engine_.GetTopRow() + screen.height() - 1);
    c2 = std::min(c2, engine_.GetLeftColumn() + screen.width() - 1);
  } else {
    p.fillRect(clip, GetBackgroundColor());
    DrawFrame(p, clip);
  }
  p.setClipRect(TextArea() & clip);
  // The engine's calls to DrawTextRun and FillCells draw only while this pointer is set. At other
  // times they do nothing, so a change has to go through InvalidateCells to become visible.
  painter_ = &p;
  engine_.RedrawCells(std::max(r1, 0), std::max(c1, 0), r2, c2);
  painter_ = nullptr;
  // Drawn a second time because cell grounds can run over the right edge and the grey beyond it.
  // The clip still excludes the left margin, which the first pass has painted.
  if (!panel) DrawFrame(p, clip);
  // After the cells, as the lines invert what is already there.
  DrawPageLines(p, clip);
  if (focused_) {
    // The caret inverts what it covers: seen on text, ground and selection.
    caret_ = CaretRect();
    // The caret may reach past the text area, so the clip is lifted. Its rectangle stays in
    // caret_, from where UpdateCaret and focusOutEvent invalidate the place it was drawn.
    p.setClipping(false);
    p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    p.fillRect(caret_, Qt::white);
  }
}

// Null unless the project asks for the front, the block is not in report format and the terminal
// has one. Origin, text area, visible size, frame fitting and painting each decide by this call,
// so they stay in step.
FrontPanel* CViewText::ShownPanel() const {
  DProject* project = doc_.GetProject();
  DTextBlock* block = TextBlock();
  if (!project || !block || !project->ShowTerminalAround().Get()) return nullptr;
  if (block->ScreenSize().GetValue() == DisplayFormatProperty::kReport) return nullptr;
  CurrentProjectScope scope(project);
  TerminalModel* terminal = GetCurrentTerminal();
  return terminal ? terminal->GetFrontPanel() : nullptr;
}

bool CViewText::ShowsFrontPanel() const { return ShownPanel() != nullptr; }

// The page in cells for the dividing lines, or an empty size when none are to be drawn. Only
// free-running blocks have pages.
QSize CViewText::PageSize() const {
  DTextBlock* block = TextBlock();
  TerminalScreenInfo* screen = Screen();
  if (!block || !screen || !block->IsFreeRunning()) return {};
  const bool ownSize = block->ScreenSize().GetValue() != DisplayFormatProperty::kReport;
  // A terminal with a choice of screen formats shows its own format as the
  // block's rows already; the pages are marked for any other.
  if (!ownSize && screen->SharedGetHasSecondTextSize()) return {};
  // Report blocks use the terminal's text size. Other formats use the block's own columns and rows
  // when the columns are not zero.
  int columns = screen->GetTextColumns(), rows = screen->GetTextRows();
  if (ownSize && block->ScreenSize().GetColumns() != 0) {
    columns = static_cast<int>(block->ScreenSize().GetColumns());
    rows = static_cast<int>(block->ScreenSize().GetRows());
  }
  return QSize(std::max(columns, 0), std::max(rows, 0));
}

void CViewText::DrawPageLines(QPainter& p, const QRect& clip) {
  const QSize page = PageSize();
  // Also guards the division below: a size with a zero height counts as empty.
  if (page.isEmpty()) return;
  // Inverted, so that a line stays readable on text and ground alike.
  const QRect area = TextArea() & clip;
  p.save();
  p.setClipRect(area);
  p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  p.setPen(Qt::white);
  const int top = engine_.GetTopRow(), left = engine_.GetLeftColumn();
  const QRect text = TextArea();
  // With the front shown the visible columns end at the screen's width, so the vertical line is
  // left out.
  if (!ShowsFrontPanel()) {
    const int x = CellRect(top, page.width()).left() - 1;
    p.drawLine(x, text.top(), x, text.bottom());
  }
  // With pages of 25 rows and top row 0 the lines stand one pixel above rows 25, 50 and so on. A
  // page that starts exactly at the top row gets no line.
  for (int r = (top / page.height() + 1) * page.height(); r <= top + engine_.GetVisibleRows() + 1; r += page.height()) {
    const int y = CellRect(r, left).top() - 1;
    p.drawLine(text.left(), y, text.right(), y);
  }
  p.restore();
}

// Called by the engine during a paint. The ground is filled for the full cells first, which covers
// the gaps between glyphs and lines; inverse swaps the two colours.
void CViewText::DrawTextRun(int row, int column, const char* text, int length, bool inverse) {
  if (!painter_ || length <= 0) return;
  const QColor fg = inverse ? GetBackgroundColor() : GetForegroundColor();
  const QColor bg = inverse ? GetForegroundColor() : GetBackgroundColor();
  const QRect first = CellRect(row, column);
  painter_->fillRect(QRect(first.left(), first.top(), length * CellWidth(), CellHeight()), bg);
  if (font_) font_->DrawText(*painter_, first.left(), first.top(), text, length, fg, bg, zoom_);
}

// Both columns are included: 3 to 5 fills three cells. A last column before the first means
// nothing to fill.
void CViewText::FillCells(int row, int firstColumn, int lastColumn) {
  if (!painter_ || lastColumn < firstColumn) return;
  const QRect first = CellRect(row, firstColumn);
  painter_->fillRect(QRect(first.left(), first.top(), (lastColumn - firstColumn + 1) * CellWidth(), CellHeight()),
                     GetBackgroundColor());
}

// The two corner cells span the whole block of cells, both corners included. With now the paint
// runs before this returns, so it must not be used from within painting; otherwise Qt gathers the
// requests into a later paint.
void CViewText::InvalidateCells(int firstRow, int firstColumn, int lastRow, int lastColumn, bool now) {
  QRect rect = CellRect(firstRow, firstColumn).united(CellRect(lastRow, lastColumn));
  // A range that starts at the left edge takes in the margin strip as well, where part of a
  // scrolled column can show.
  if (firstColumn <= engine_.GetLeftColumn()) rect.setLeft(0);
  rect &= viewport()->rect();
  if (rect.isEmpty()) return;
  if (now)
    viewport()->repaint(rect);
  else
    viewport()->update(rect);
}

void CViewText::UpdateWindow() { viewport()->repaint(); }

// Nothing is drawn here: the old and the new place are invalidated and the paint event moves the
// caret. The panes are refreshed even if it stands still, since overwrite mode or the row text may
// have changed.
void CViewText::UpdateCaret() {
  const QRect now = CaretRect();
  if (now != caret_) {
    viewport()->update(caret_);
    viewport()->update(now);
  }
  UpdatePanes();
}

void CViewText::SetScrollBar(bool horizontal, bool shown, int maximum, int position) {
  QScrollBar* bar = horizontal ? horizontalScrollBar() : verticalScrollBar();
  // Changing range or value makes Qt call scrollContentsBy, which would send the engine its own
  // scroll position back. The flag blocks that for the length of this update.
  settingScroll_ = true;
  bar->setRange(0, maximum);
  bar->setPageStep(std::max(1, horizontal ? engine_.GetVisibleColumns() : engine_.GetVisibleRows()));
  // A step is a tenth of the window but at least one cell: 25 visible rows give 2, 8 rows give 1.
  bar->setSingleStep(std::max(1, (horizontal ? engine_.GetVisibleColumns() : engine_.GetVisibleRows()) / 10));
  // Set after the range, because a scroll bar limits its value to the range it has at that moment.
  bar->setValue(position);
  const Qt::ScrollBarPolicy policy = shown ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
  // Compared before the policy is changed. The refit at the end is left out while ApplyVisibleSize
  // is already running, which is what sizeDepth_ tells.
  const bool changed = (horizontal ? horizontalScrollBarPolicy() : verticalScrollBarPolicy()) != policy;
  if (horizontal)
    setHorizontalScrollBarPolicy(policy);
  else
    setVerticalScrollBarPolicy(policy);
  settingScroll_ = false;
  // A bar shown or hidden changes the cells the window holds.
  if (changed && sizeDepth_ == 0) ApplyVisibleSize();
}

// The pixels are not moved here: the engine receives the absolute positions of both bars and
// decides what to redraw.
void CViewText::scrollContentsBy(int dx, int) {
  if (settingScroll_) return;
  CurrentProjectScope scope(doc_.GetProject());
  // A named object, so that it lasts across the ScrollTo call below; as a temporary it would end
  // before the scrolling.
  TextEditingEngine::ScrollMessage message(engine_, dx != 0);
  engine_.ScrollTo(verticalScrollBar()->value(), horizontalScrollBar()->value());
}

void CViewText::resizeEvent(QResizeEvent* e) {
  CViewBlockEditor::resizeEvent(e);
  ApplyVisibleSize();
}

// ------------------------------------------------------------ panes

std::string CViewText::FirstLayoutFault(DTextBlock& block) { return TextEditingEngine::FirstLayoutFault(block); }

QString CViewText::PaneRow() const { return QString::fromStdString(engine_.RowPaneText()); }

// Columns count from 0 inside and from 1 for the user.
QString CViewText::PaneColumn() const { return QString::number(engine_.GetCaretColumn() + 1); }

void CViewText::UpdatePanes() {
  // Once a view has had the focus, only that one writes the panes, so a background window cannot
  // overwrite its position. With no active view, any of them may.
  if (g_active && g_active != this) return;
  SetPane("59142", PaneRow());
  SetPane("59143", PaneColumn());
  SetPane("59140", QStringLiteral("OVR"), engine_.IsOverwrite());
}

// ------------------------------------------------------------ colours

void CViewText::ShowBlockColors() {
  CMainFrame* frame = GetMainFrame();
  DTextBlock* block = TextBlock();
  if (!frame || !block) return;
  // The two palette numbers are also the colour commands in OnCommand, so the palette shows the
  // block's colours here and hands a chosen one back there.
  frame->SetPaletteColor(20023, block->FgColor().Get());
  frame->SetPaletteColor(20024, block->BgColor().Get());
}

// The block is marked and its size recomputed before the document is told, because
// MarkDocumentModified schedules the check that lets the block list follow the size.
void CViewText::ApplyColor(bool foreground, uint32_t colour) {
  DTextBlock* block = TextBlock();
  if (!block) return;
  CurrentProjectScope scope(doc_.GetProject());
  (foreground ? block->FgColor() : block->BgColor()).Set(colour);
  block->SetModified(true);
  block->RecomputeSize();
  MarkDocumentModified();
  viewport()->update();
}

// ------------------------------------------------------------ mouse

bool CViewText::LeftPressInText(QMouseEvent* e, int& row, int& column) const {
  const QPoint point = e->position().toPoint();
  // Row and column are written only when the result is true; callers leave them uninitialised and
  // must return on false.
  if (e->button() != Qt::LeftButton || !TextArea().contains(point)) return false;
  CellAt(point, row, column);
  return true;
}

void CViewText::mousePressEvent(QMouseEvent* e) {
  int row, col;
  if (!LeftPressInText(e, row, col)) return;
  CurrentProjectScope scope(doc_.GetProject());
  engine_.ButtonDown(row, col, (e->modifiers() & Qt::ShiftModifier) != 0);
}

// The front is asked first, since its keys and LEDs lie outside the text area. What it does not
// take is treated as a double click in the text.
void CViewText::mouseDoubleClickEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  CurrentProjectScope scope(doc_.GetProject());
  if (FrontPanel* panel = ShownPanel()) {
    // An LED or key of the front goes to where it is edited.
    const QPointF at = ToPanelPoint(e->position().toPoint());
    if (panel->OnDoubleClick(panelHost_, at.x(), at.y())) {
      viewport()->update();
      return;
    }
  }
  int row, col;
  if (!LeftPressInText(e, row, col)) return;
  engine_.DoubleClick(row, col);
}

void CViewText::mouseReleaseEvent(QMouseEvent* e) {
  // No test for the text area: a drag that began in the text may end anywhere and must still be
  // finished. Points above or left of the text are clamped to cell 0.
  if (e->button() != Qt::LeftButton || !engine_.IsDragging()) return;
  CurrentProjectScope scope(doc_.GetProject());
  int row, col;
  CellAt(e->position().toPoint(), row, col);
  engine_.ButtonUp(std::max(row, 0), std::max(col, 0));
}

void CViewText::mouseMoveEvent(QMouseEvent* e) {
  const QPoint point = e->position().toPoint();
  RelayToolTip(point);
  viewport()->setCursor(TextArea().contains(point) ? Qt::IBeamCursor : Qt::ArrowCursor);
  CurrentProjectScope scope(doc_.GetProject());
  int row, col;
  CellAt(point, row, col);
  // The engine hears of each move, with or without a button held, and tells a drag from a plain
  // move itself.
  engine_.MouseMove(std::max(row, 0), std::max(col, 0));
  dragPoint_ = point;
  // A mouse held still outside the window sends no further moves, so a timer takes over. The due
  // flag keeps further moves from starting a second timer beside the first.
  if (engine_.IsDragging() && (e->buttons() & Qt::LeftButton) && !viewport()->rect().contains(point) &&
      !dragRepeatDue_) {
    dragRepeatDue_ = true;
    QTimer::singleShot(kDragRepeatMs, this, [this] { RepeatDragMove(); });
  }
}

// Replays the last mouse point. The cell is worked out afresh each time, so after the engine has
// scrolled, the same point names a cell farther on and the selection keeps growing.
void CViewText::RepeatDragMove() {
  dragRepeatDue_ = false;
  // A release, or a move back inside, ends the repetition.
  if (!engine_.IsDragging() || viewport()->rect().contains(dragPoint_)) return;
  CurrentProjectScope scope(doc_.GetProject());
  int row, col;
  CellAt(dragPoint_, row, col);
  engine_.MouseMove(std::max(row, 0), std::max(col, 0));
  dragRepeatDue_ = true;
  // The view is the timer's context object, so a pending call is dropped if the view is destroyed.
  QTimer::singleShot(kDragRepeatMs, this, [this] { RepeatDragMove(); });
}

// ------------------------------------------------------------ keys

void CViewText::InsertOemCharacter(char character) {
  // Takes a character already in the terminal's set, so unlike a typed key it needs no conversion.
  // Line breaks and characters the text may not hold are ignored.
  CurrentProjectScope scope(doc_.GetProject());
  if (character == '#' && ScreenKind() != 2) return;
  if (character == '\n' || character == '\r' || !IsAllowedTextChar(static_cast<unsigned char>(character))) return;
  engine_.TypeChar(character);
}

void CViewText::keyPressEvent(QKeyEvent* e) {
  const int key = e->key();
  const bool ctrl = (e->modifiers() & Qt::ControlModifier) != 0, shift = (e->modifiers() & Qt::ShiftModifier) != 0;
  CurrentProjectScope scope(doc_.GetProject());
  if (key == Qt::Key_Shift || key == Qt::Key_Control) return;
  // Handled apart and left at once, because the key also carries a text character that must not
  // reach the typing loop.
  if (key == Qt::Key_Backspace) {
    engine_.Backspace();
    return;
  }
  // The engine sees the key itself first; the text it produces is typed afterwards, character by
  // character.
  engine_.KeyDown(key, shift, ctrl);
  const QString text = e->text();
  // Delete and Return also carry text, and control combinations can yield control characters;
  // KeyDown has dealt with these keys, so none of it is typed.
  if (ctrl || text.isEmpty() || key == Qt::Key_Delete || key == Qt::Key_Return || key == Qt::Key_Enter) return;
  // One key event can bring several characters. Each is converted and checked by itself, and a
  // refused one does not stop the rest.
  for (char c : AnsiToTerminalOem(ToAnsi(text))) {
    if (c == '#' && ScreenKind() != 2) continue;
    if (c == '\n' || c == '\r' || c == 8 || c == 127) continue;
    if (IsAllowedTextChar(static_cast<unsigned char>(c))) engine_.TypeChar(c);
  }
}

void CViewText::showEvent(QShowEvent* e) {
  CViewBlockEditor::showEvent(e);
  if (!fitted_) {
    // The first showing inside its frame, after the MDI area has placed
    // it: the frame takes the block's screen.
    fitted_ = true;
    QTimer::singleShot(0, this, [this] { FitFrameToBlock(false); });
  }
  // A new editor takes the keys: the user types at once. Only while its
  // frame is the active one: the frame is shown again when another one is
  // maximised over it, and taking the focus then would activate it again,
  // in front of the window just opened.
  QTimer::singleShot(0, this, [this] {
    // Tested when the timer fires, not when it is set, as another frame may have been activated in
    // between. A view outside an MDI frame takes the focus without further conditions.
    auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget());
    if (!frame || !frame->mdiArea() || frame->mdiArea()->activeSubWindow() == frame) setFocus(Qt::OtherFocusReason);
  });
}

void CViewText::focusInEvent(QFocusEvent* e) {
  focused_ = true;
  // Set before UpdatePanes runs, which would otherwise refuse to write because another view is
  // still the active one.
  g_active = this;
  CViewBlockEditor::focusInEvent(e);
  ShowBlockColors();
  UpdatePanes();
  viewport()->update(CaretRect());
}

void CViewText::focusOutEvent(QFocusEvent* e) {
  // With the flag cleared, the repaint of the old caret place leaves the caret out.
  focused_ = false;
  viewport()->update(caret_);
  CViewBlockEditor::focusOutEvent(e);
}

// ------------------------------------------------------------ tips

bool CViewText::GetToolTipText(int x, int y, uintptr_t& id, std::string& text) {
  CurrentProjectScope scope(doc_.GetProject());
  DTextBlock* block = TextBlock();
  if (!block) return false;
  // The front's own tips come first; the text is looked up only if the front has none at this
  // point.
  if (FrontPanel* panel = ShownPanel()) {
    const QPointF at = ToPanelPoint(QPoint(x, y));
    if (panelHost_.ToolTipAt(*panel, at.x(), at.y(), id, text)) return true;
  }
  if (!TextArea().contains(QPoint(x, y))) return false;
  int row, col;
  CellAt(QPoint(x, y), row, col);
  // The casts below would turn -1 into 4294967295, so negative cells are refused first.
  if (row < 0 || col < 0) return false;
  DTxObject* object = block->GetObjectAt(static_cast<uint32_t>(row), static_cast<uint32_t>(col));
  // Plain static text has no tip. For other objects the address serves as the id, which sets
  // neighbouring tips apart.
  if (!object || object->IsStatic()) return false;
  text = object->GetIODescription();
  id = reinterpret_cast<uintptr_t>(object);
  return !text.empty();
}

// ------------------------------------------------------------ document

void CViewText::SendHint(int hint, const void* object) { doc_.UpdateAllViews(this, hint, object); }

bool CViewText::FollowsObjectChanges() const {
  return FindViewOfKind(kViewIOXReference, 0) != nullptr || FindViewOfKind(kViewTest, 0) != nullptr;
}

void CViewText::MarkDocumentModified() {
  doc_.SetModifiedFlag(true);
  // The block list follows the block's size.
  ScheduleIdleCheck();
}

void CViewText::CompareWithOtherProjects() { CViewBlockEditor::CompareWithOtherProjects(); }

// Reacts to hints from the document's other views. 4 and 30 reload the font, 14 and 21 refit the
// frame, 12 opens an object for editing, and 22 repaints unless this view sent it. Base class and
// title are updated for other numbers too.
void CViewText::OnUpdate(QWidget* sender, int hint, const void* hintObject) {
  CurrentProjectScope scope(doc_.GetProject());
  switch (hint) {
    case 4:
    case 30:
      RefreshBlockFont();
      ApplyVisibleSize();
      viewport()->update();
      break;
    case 12:
      // Hint 12 must carry a DBase. The hint is not aimed at one window, so only the view whose
      // block owns the object reacts.
      if (auto* o = static_cast<const DBase*>(hintObject); o && TextBlock() && o->GetOwner() == TextBlock()) {
        auto* object = const_cast<DTxObject*>(dynamic_cast<const DTxObject*>(o));
        if (object) {
          // The caret is placed on the object before its editing is started.
          engine_.MoveCaret(static_cast<int>(object->Row().Get()), static_cast<int>(object->Col().Get()), false);
          engine_.EditObjectAt(static_cast<int>(object->Row().Get()), static_cast<int>(object->Col().Get()));
        }
      }
      break;
    case 10:
      UpdateToolWindows();
      break;
    case 14:
    case 21:
      FitFrameToBlock();
      break;
    case 22:
      if (sender != this) viewport()->update();
      break;
    default:
      break;
  }
  // Done for any hint, as the block's name may have changed.
  setWindowTitle(QString::fromStdString(GetPrintTitle()));
  // Another view may have made or mended a fault in the block's layout (a
  // closing hint may come with the block already gone).
  if (hint != 3) UpdatePanes();
  CViewBlockEditor::OnUpdate(sender, hint, hintObject);
}

// ------------------------------------------------------------ commands

void CViewText::PastePlainText() {
  QClipboard* clipboard = QGuiApplication::clipboard();
  const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
  if (!data || !data->hasText()) return;
  DTextBlock* block = TextBlock();
  if (!block) return;
  // The clipboard is outside input: bounded, made of terminal characters.
  const size_t maximum = std::max<size_t>(engine_.GetLimits().maxBlockSize > 0
                                              ? static_cast<size_t>(engine_.GetLimits().maxBlockSize)
                                              : 65535,
                                          1);
  // Cut before the conversion so that a huge clipboard is not converted in full: a maximum of
  // 65535 lets 131070 UTF-16 units through. PlainTextForBlock then receives the exact maximum, and
  // whether '#' may stay.
  const std::string oem = AnsiToTerminalOem(ToAnsi(data->text().left(static_cast<qsizetype>(maximum) * 2)));
  engine_.InsertPlainText(TextEditingEngine::PlainTextForBlock(oem, ScreenKind() == 2, maximum));
}

// Reports true even when nothing was cut, copied or pasted: the command counts as handled and is
// not passed on.
bool CViewText::Clipboard(int id) {
  if (id == ID_EDIT_PASTE) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Data in the block's own format wins over plain text, which is used when the clipboard holds
    // nothing of that kind.
    if (ClipboardHasKind(DTextBlock::kTypeId)) {
      if (engine_.Paste()) doc_.UpdateAllViews(this, 22, this);
    } else {
      PastePlainText();
    }
    QApplication::restoreOverrideCursor();
    viewport()->update();
    return true;
  }
  // Read before the cut, which removes the selection.
  const std::string text = engine_.SelectionText();
  if (!(id == ID_EDIT_CUT ? engine_.Cut() : engine_.Copy())) return true;
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (!clipboard) return true;
  // Setting clipboard data replaces all that is there, so the formats already held are copied over
  // before the plain text is added. The clipboard takes ownership of the new object.
  auto* data = new QMimeData;
  if (const QMimeData* held = clipboard->mimeData())
    for (const QString& format : held->formats()) data->setData(format, held->data(format));
  data->setText(FromAnsi(TerminalOemToAnsi(text)));
  clipboard->setMimeData(data);
  return true;
}

bool CViewText::OnCommand(int id) {
  CurrentProjectScope scope(doc_.GetProject());
  // Without a text block the editing commands have no target, so the base class decides.
  if (!RebindBlock() || !TextBlock()) return CViewBlockEditor::OnCommand(id);
  if (const TextObjectCommand* command = FindTextObjectCommand(id)) {
    engine_.InsertObject(command->type);
    return true;
  }
  switch (id) {
    case ID_EDIT_CLEAR:
      engine_.DeleteAtCaret();
      return true;
    case ID_EDIT_COPY:
    case ID_EDIT_CUT:
    case ID_EDIT_PASTE:
      return Clipboard(id);
    case 32839:
      SetZoom(zoom_ + 1);
      return true;
    case 32840:
      SetZoom(zoom_ - 1);
      return true;
    case kToolboxCommand:
      if (CMainFrame* frame = GetMainFrame()) {
        // The stored option is toggled: 0 turns into 1, any other value into 0.
        const bool on = frame->GetOption(kToolboxOption) == 0;
        frame->SetOption(kToolboxOption, on ? 1 : 0);
        // Switched on, the palette shows even inside a suspension.
        if (on)
          for (int i = 0; i < 10 && AreToolWindowsSuspended(); ++i) ResumeToolWindows();
      }
      UpdateToolWindows();
      return true;
    case 20018:
      if (CMainFrame* frame = GetMainFrame()) InsertOemCharacter(frame->ChosenCharacter());
      return true;
    case 20023:
    case 20024:
      if (CMainFrame* frame = GetMainFrame()) ApplyColor(id == 20023, frame->GetPaletteColor(id));
      return true;
    default:
      return CViewBlockEditor::OnCommand(id);
  }
}

bool CViewText::OnUpdateCommand(int id, CommandState& s) {
  CurrentProjectScope scope(doc_.GetProject());
  if (const TextObjectCommand* command = FindTextObjectCommand(id)) {
    s.enabled = IsTextObjectCommandEnabled(*command, engine_);
    return true;
  }
  switch (id) {
    // Clear needs just a selection, while cut and copy ask for a selected range.
    case ID_EDIT_CLEAR: s.enabled = engine_.HasSelection(); return true;
    case ID_EDIT_COPY:
    case ID_EDIT_CUT: s.enabled = engine_.HasSelectedRange(); return true;
    case ID_EDIT_PASTE: {
      QClipboard* clipboard = QGuiApplication::clipboard();
      const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
      // Paste needs both a place, meaning a selection or a caret position that accepts input, and
      // content in the block's format or as text.
      s.enabled = (engine_.HasSelection() || engine_.CanInsertHere()) &&
                  (ClipboardHasKind(DTextBlock::kTypeId) || (data && data->hasText()));
      return true;
    }
    // The same limits as the clamp in SetZoom, so a command is greyed where it would change
    // nothing.
    case 32839: s.enabled = zoom_ < kMaxZoom; return true;
    case 32840: s.enabled = zoom_ > 1; return true;
    // The status panes (see UpdatePanes).
    case 59142: s.text = ToAnsi(PaneRow()); return true;
    case 59143: s.text = ToAnsi(PaneColumn()); return true;
    case 59140: s.text = "OVR", s.enabled = engine_.IsOverwrite(); return true;
    case kToolboxCommand: {
      CMainFrame* frame = GetMainFrame();
      s.enabled = true, s.checkable = true;
      s.checked = frame && frame->GetOption(kToolboxOption) != 0;
      return true;
    }
    default: return CViewBlockEditor::OnUpdateCommand(id, s);
  }
}
