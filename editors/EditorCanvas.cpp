/*
 * Draws a graphic block into a terminal-sized pixel canvas and shows the changed part, zoomed, on
 * a window painter. Begin creates the canvas and makes it the raster target, DrawArea and
 * DrawBitmap put pixels in and widen the dirty rectangle, and End copies that rectangle out and
 * puts the earlier targets back. The began flag set by Begin must go to the matching End, since it
 * tells which caller owns the scope. A second part keeps fitted built-in symbol pictures per
 * terminal type and looks them up by name, falling back to the current symbol container.
 */
#include "editors/EditorCanvas.h"

#include <QPainter>

#include <algorithm>
#include <map>
#include <utility>

#include "editors/CGraphEditor.h"
#include "editors/GraphEditorView.h"
#include "model/blocks/DGraphicBlock.h"
#include "model/blocks/graphic/Symbols.h"
#include "model/contents/ProjectAccess.h"
#include "model/contents/Symbol.h"
#include "model/contents/SymbolContainer.h"
#include "model/core/CurrentContext.h"
#include "model/core/DProject.h"
#include "model/project/BlockPicture.h"
#include "render/BitmapResources.h"
#include "render/Dib.h"
#include "render/PixelBackEnd.h"
#include "render/TerminalCanvas.h"
#include "terminal/models/TerminalCapability.h"
#include "terminal/models/TerminalModel.h"

namespace {

TerminalScreenInfo* ScreenOf(const DProject* project) {
  TerminalModel* terminal = project ? project->GetTerminal() : nullptr;
  return terminal ? terminal->GetScreenInfo() : nullptr;
}

}  // namespace

EditorCanvas::EditorCanvas() : window_(std::make_unique<RasterWindow>()) {}

EditorCanvas::~EditorCanvas() {
  // A scope still open here has to be closed, or the global raster targets would go on pointing at
  // a canvas that dies with this object. Passing !fetched_ as keepDC releases only a surface that
  // Begin fetched itself.
  if (canvas_) End(true, !fetched_);
}

bool EditorCanvas::Attach(GraphEditorView* view, DProject* project, DGraphicBlock* block, CGraphEditor* editor) {
  view_ = view;
  project_ = project;
  block_ = block;
  editor_ = editor;
  return true;
}

int EditorCanvas::GetTerminalWidth() const {
  TerminalScreenInfo* screen = ScreenOf(project_);
  // A screen reporting zero or a negative width also counts as 1, so the unsigned cast in Begin
  // cannot wrap.
  return screen && screen->GetWidth() > 0 ? screen->GetWidth() : 1;
}

int EditorCanvas::GetTerminalHeight() const {
  TerminalScreenInfo* screen = ScreenOf(project_);
  return screen && screen->GetHeight() > 0 ? screen->GetHeight() : 1;
}

DRect EditorCanvas::ToTerminalRect(const QRect& r) const {
  // QRect::right() is left + width - 1, so both corners are inclusive. With zoom 2, margin 1 and
  // no scroll, a window rectangle at x 1 of width 4 has right 4 and gives terminal columns 0 to (4
  // - 1) / 2 = 1.
  return DRect(ToTerminalX(r.left()), ToTerminalY(r.top()), ToTerminalX(r.right()), ToTerminalY(r.bottom()));
}

QRect EditorCanvas::ToWindowRect(const DRect& r) const {
  // The far corner is moved to the last window pixel of its terminal pixel. With zoom 3, margin 1
  // and no scroll, columns 2 to 4 become window x 7 to 13 + 2 = 15, nine pixels for three columns.
  return QRect(QPoint(ToWindowX(r.Left()), ToWindowY(r.Top())),
               QPoint(ToWindowX(r.Right()) + zoomX_ - 1, ToWindowY(r.Bottom()) + zoomY_ - 1));
}

bool EditorCanvas::Begin(bool& began, bool keepDC) {
  began = false;
  SelectBlockCodePage();
  // With a painter set and keepDC false this answers true even when there is no canvas, which is
  // why the drawing methods test canvas_ themselves.
  if (device_ && (!keepDC || canvas_)) return true;
  if (canvas_) return true;
  if (!keepDC) {
    device_ = view_ ? view_->FetchSurface() : nullptr;
    if (!device_) return false;
    fetched_ = true;
  }
  if (device_) {
    // This save is matched by the restore in End. The failure path below restores for itself,
    // because End does nothing when began is false.
    device_->save();
    device_->setCompositionMode(QPainter::CompositionMode_SourceOver);
    device_->setRenderHint(QPainter::SmoothPixmapTransform, false);
    device_->setPen(view_ ? view_->ForegroundColor() : QColor(Qt::black));
    device_->setBrush(Qt::black);
  }
  const int background = block_ ? static_cast<int>(block_->BgColor().Get()) : 0;
  canvas_ = std::make_unique<CTerminalColorCanvas>(static_cast<uint32_t>(GetTerminalWidth()),
                                                   static_cast<uint32_t>(GetTerminalHeight()), background);
  if (canvas_->GetWidth() == 0 || canvas_->GetHeight() == 0) {
    canvas_.reset();
    if (device_) device_->restore();
    if (!keepDC && view_) {
      view_->ReleaseSurface();
      device_ = nullptr;
      fetched_ = false;
    }
    return false;
  }
  window_->canvas = canvas_.get();
  // Another editor's scope may be open around this one (a hint repaints the
  // other views in the middle of an edit): its targets come back at End.
  previousRaster_ = GetRasterTarget();
  previousWindow_ = GetRasterWindowTarget();
  SetRasterTarget(canvas_.get());
  SetRasterWindowTarget(window_.get());
  canvas_->ResetDirtyRect();
  began = true;
  return true;
}

void EditorCanvas::End(bool began, bool keepDC) {
  // A nested caller got began false from Begin, so its End stops here and the scope stays open for
  // the outer caller.
  if (!began || !canvas_) return;
  // The copy needs both the canvas and the painter's settings, so it comes before the restore and
  // the reset.
  if (device_ && canvas_->IsChanged()) CopyToWindow(nullptr);
  if (device_) device_->restore();
  canvas_.reset();
  window_->canvas = nullptr;
  // A painter put in by the caller has fetched_ false and is not released here, whatever keepDC
  // says.
  if (!keepDC && fetched_) {
    if (view_) view_->ReleaseSurface();
    device_ = nullptr;
    fetched_ = false;
  }
  SetRasterTarget(previousRaster_);
  SetRasterWindowTarget(previousWindow_);
  previousRaster_ = nullptr;
  previousWindow_ = nullptr;
}

void EditorCanvas::CopyToWindow(const DRect* rect) {
  if (!canvas_ || !canvas_->IsChanged()) return;
  int left, top, right, bottom;
  if (rect) {
    left = rect->Left(), top = rect->Top(), right = rect->Right(), bottom = rect->Bottom();
  } else {
    uint32_t l, t, r, b;
    canvas_->GetDirtyRect(l, t, r, b);
    left = static_cast<int>(l), top = static_cast<int>(t), right = static_cast<int>(r), bottom = static_cast<int>(b);
  }
  const int width = static_cast<int>(canvas_->GetWidth()), height = static_cast<int>(canvas_->GetHeight());
  // Right and bottom are clamped against left and top, so at least one pixel is always left to
  // copy. On a canvas 240 wide, left 300 and right 310 both become 239.
  left = std::clamp(left, 0, width - 1);
  top = std::clamp(top, 0, height - 1);
  right = std::clamp(right, left, width - 1);
  bottom = std::clamp(bottom, top, height - 1);
  if (device_ && canvas_->GetDIB()) {
    PaintDIBZoomed(*device_, QPoint(ToWindowX(left), ToWindowY(top)), zoomX_, zoomY_, *canvas_->GetDIB(),
                   QRect(left, top, right - left + 1, bottom - top + 1), zoomed_);
  }
  // This clears the whole dirty area even when a smaller rectangle was given, so such a rectangle
  // has to cover everything drawn since the last copy.
  canvas_->ResetDirtyRect();
}

void EditorCanvas::ResetChangedArea() {
  if (canvas_) canvas_->ResetDirtyRect();
}

void EditorCanvas::DrawArea(const DRect& rect, bool selectedOnly) {
  if (!canvas_ || !block_) return;
  const int width = static_cast<int>(canvas_->GetWidth()), height = static_cast<int>(canvas_->GetHeight());
  // The requested area is marked as changed before drawing, so it reaches the window even where no
  // object is drawn. Clamping comes before the unsigned cast, so a corner at -5 becomes 0 instead
  // of a huge number.
  for (const DPoint& corner : {rect.topLeft, rect.bottomRight})
    canvas_->IncludeInDirtyRect(static_cast<uint32_t>(std::clamp(corner.x, 0, width - 1)),
                                static_cast<uint32_t>(std::clamp(corner.y, 0, height - 1)));
  if (editor_) {
    editor_->DrawArea(rect, selectedOnly);
  } else {
    DGraphicBlock* background = nullptr;
    // Without a view nothing can switch the background block off, so it is looked up and drawn. On
    // this path selectedOnly has no effect.
    if (!view_ || view_->ShowsBackgroundBlock()) background = FindBackgroundBlock(*block_);
    DrawBlockObjects(*block_, background, *canvas_, rect);
  }
  DrawBlockKeyField(*block_, *canvas_);
}

std::unique_ptr<Dib> EditorCanvas::RenderArea(int x, int y, int width, int height, bool selectedOnly) {
  int held = 0;
  if (editor_) held = editor_->HoldIdle();
  std::unique_ptr<Dib> result;
  {
    bool began = false;
    // A surface is fetched only when there is a view and no painter yet. Inside an open scope
    // Begin leaves began false, and the drawing goes into the canvas already there.
    const bool keep = device_ != nullptr || !view_;
    if (Begin(began, keep) && canvas_) {
      DrawArea(DRect(x, y, x + width - 1, y + height - 1), selectedOnly);
      if (canvas_->GetDIB()) result = CropDIB(*canvas_->GetDIB(), x, y, x + width - 1, y + height - 1);
      // With nothing marked as changed, End does not copy this rendering to the window.
      canvas_->ResetDirtyRect();
    }
    End(began, keep);
  }
  if (editor_) editor_->RestoreState(held);
  return result;
}

void EditorCanvas::DrawBitmap(int x, int y, int width, int height, const Dib& bits, int transparency) {
  if (!canvas_ || !canvas_->GetDIB()) return;
  // Only the right and bottom edges are cut here: on a canvas 240 wide, x 230 with width 20 leaves
  // 10.
  width = std::min(width, static_cast<int>(canvas_->GetWidth()) - x);
  height = std::min(height, static_cast<int>(canvas_->GetHeight()) - y);
  if (width <= 0 || height <= 0) return;
  BlitDIB(const_cast<Dib&>(*canvas_->GetDIB()), x, y, width, height, bits, 0, 0, transparency);
  canvas_->IncludeInDirtyRect(static_cast<uint32_t>(std::max(x, 0)), static_cast<uint32_t>(std::max(y, 0)));
  canvas_->IncludeInDirtyRect(static_cast<uint32_t>(x + width - 1), static_cast<uint32_t>(y + height - 1));
}

std::unique_ptr<Dib> RenderBlockOffScreen(DProject* project, DGraphicBlock& block) {
  EditorCanvas canvas;
  canvas.Attach(nullptr, project, &block, nullptr);
  bool began = false;
  if (!canvas.Begin(began, true)) return nullptr;
  // The scope opened above makes the one inside RenderArea a nested one, so the picture is cut
  // from this same canvas.
  std::unique_ptr<Dib> picture = canvas.RenderArea(0, 0, canvas.GetTerminalWidth(), canvas.GetTerminalHeight(), false);
  canvas.End(began, true);
  return picture;
}

// ------------------------------------------------------------ built-in symbols

bool BuiltinSymbol::Load() {
  // Once the fitted picture exists, further loads only raise the count, even after it has fallen
  // back to 0.
  if (useCount_ != 0 || bitmap_) {
    ++useCount_;
    return true;
  }
  const Dib* resource = FindBitmapResource(bitmapId_);
  if (!resource) return false;
  // The symbol fits the picture to the current terminal (its screen and
  // palette); the entry keeps the fitted copy.
  DSymbol fitted;
  if (!fitted.SetBitmap(*resource) || !fitted.GetDIB()) return false;
  bitmap_ = std::shared_ptr<Dib>(CopyDIB(fitted.GetDIB()));
  if (!bitmap_) return false;
  width_ = bitmap_->GetWidth();
  height_ = bitmap_->GetHeight();
  useCount_ = 1;
  return true;
}

bool BuiltinSymbol::Release() {
  if (useCount_ == 0) return false;
  // The bitmap stays at count 0, so pointers from GetBits remain good and the next Load has
  // nothing to fit.
  --useCount_;
  return true;
}

int BuiltinSymbol::GetWidth() {
  // The pair only fills in the size and leaves the count as it was. After a failed load the width
  // stays 0 and the next call tries again.
  if (width_ == 0 && Load()) Release();
  return width_;
}

int BuiltinSymbol::GetHeight() {
  if (height_ == 0 && Load()) Release();
  return height_;
}

namespace {

// The entries of every terminal type met so far, by type and bitmap: a
// picture fitted to one terminal is not shown on another.
std::map<std::pair<int, int>, std::unique_ptr<BuiltinSymbol>>& Entries() {
  // Nothing erases from this map, so a picture handed out by the finder below is not freed while
  // the program runs.
  static std::map<std::pair<int, int>, std::unique_ptr<BuiltinSymbol>> entries;
  return entries;
}

const Dib* FindKeptSymbolPicture(std::string_view name, int& transparent) {
  transparent = -1;
  if (name.empty()) return nullptr;
  // Built-in names win over symbols of the same name in the container. If the built-in picture
  // cannot be loaded, the search goes on there.
  if (TerminalModel* terminal = GetCurrentTerminal()) {
    BuiltInSymbolEntry entry;
    if (terminal->FindBuiltInSymbol(name, entry)) {
      auto& slot = Entries()[{terminal->GetTypeNumber(), entry.bitmap}];
      // Names that share a bitmap share one entry, which keeps the name and colour of the first
      // one met.
      if (!slot) slot = std::make_unique<BuiltinSymbol>(entry.name, entry.bitmap, entry.color);
      if (slot->Load()) {
        slot->Release();
        transparent = slot->GetTransparentColor();
        return slot->GetBits();
      }
    }
  }
  DSymbolContainer* symbols = GetCurrentSymbolContainer();
  DSymbol* symbol = symbols ? symbols->FindByName(std::string(name)) : nullptr;
  if (!symbol || !symbol->GetDIB()) return nullptr;
  transparent = symbol->GetTransparentColor();
  return symbol->GetDIB();
}

}  // namespace

void InstallBuiltinSymbolFinder() { SetSymbolPictureFinder(&FindKeptSymbolPicture); }
