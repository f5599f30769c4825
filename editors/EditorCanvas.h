#pragma once
// The bridge between a graphic block editor window and the terminal canvas:
// the mapping between terminal pixels and window pixels (zoom, margins,
// scroll position), the drawing scope in which the renderers draw a block
// area into a fresh terminal canvas of the block's background colour, the
// copy of the changed part to the window (scaled by the zoom, without
// smoothing), and the cut of a rendered rectangle as a bitmap. Without a
// view it renders a block off screen.
//
// The window's "device context" is a painter on the window's surface
// (GraphEditorView::FetchSurface). Nothing of an object is drawn with the
// painter: objects draw terminal pixels, the painter only shows them.

#include <QImage>
#include <QPoint>
#include <QRect>

#include <memory>
#include <string_view>

#include "model/core/Geometry.h"

class CGraphEditor;
class CTerminalCanvas;
class CTerminalColorCanvas;
class DGraphicBlock;
class DProject;
class Dib;
class GraphEditorView;
class QPainter;
struct RasterWindow;

class EditorCanvas {
 public:
  EditorCanvas();
  ~EditorCanvas();
  EditorCanvas(const EditorCanvas&) = delete;
  EditorCanvas& operator=(const EditorCanvas&) = delete;

  bool Attach(GraphEditorView* view, DProject* project, DGraphicBlock* block, CGraphEditor* editor);
  void SetBlock(DGraphicBlock* block) { block_ = block; }
  // The project's terminal screen; 1 without a project or screen.
  int GetTerminalWidth() const;
  int GetTerminalHeight() const;

  // ---- Mapping (integer arithmetic, truncating towards zero) ----
  int ToTerminalX(int xw) const { return (xw - leftMargin_) / zoomX_ + scrollX_; }
  int ToTerminalY(int yw) const { return (yw - topMargin_) / zoomY_ + scrollY_; }
  int ToWindowX(int xt) const { return leftMargin_ + (xt - scrollX_) * zoomX_; }
  int ToWindowY(int yt) const { return topMargin_ + (yt - scrollY_) * zoomY_; }
  DPoint ToTerminalPoint(const QPoint& p) const { return DPoint(ToTerminalX(p.x()), ToTerminalY(p.y())); }
  QPoint ToWindowPoint(const DPoint& p) const { return QPoint(ToWindowX(p.x), ToWindowY(p.y)); }
  DRect ToTerminalRect(const QRect& r) const;
  // One terminal pixel covers zoom x by zoom y window pixels (inclusive
  // corners).
  QRect ToWindowRect(const DRect& r) const;

  // ---- The drawing scope ----
  // keepDC: the caller has put a painter into the canvas (printing, off
  // screen) which is neither fetched nor released here. A scope does not
  // nest: within one, Begin answers true with began false.
  bool Begin(bool& began, bool keepDC);
  void End(bool began, bool keepDC);
  // Copies the rectangle (or the changed area) of the canvas to the window.
  void CopyToWindow(const DRect* rect);
  void ResetChangedArea();
  // Draws the block's contents meeting the rectangle into the canvas;
  // selectedOnly goes to the engine.
  void DrawArea(const DRect& rect, bool selectedOnly);
  // The rectangle rendered and cut out (null when no scope could be
  // opened). The engine's state reads idle meanwhile, so no dragged object
  // is left out.
  std::unique_ptr<Dib> RenderArea(int x, int y, int width, int height, bool selectedOnly);
  // Blits a bitmap into the canvas at (x, y), cut at the screen's edges.
  void DrawBitmap(int x, int y, int width, int height, const Dib& bits, int transparency);

  // The painter of the open scope (or the one the caller put in).
  void SetDevice(QPainter* device) { device_ = device; }
  QPainter* GetDevice() const { return device_; }
  CTerminalColorCanvas* GetTerminalCanvas() const { return canvas_.get(); }
  GraphEditorView* GetView() const { return view_; }
  CGraphEditor* GetEditor() const { return editor_; }
  DProject* GetProject() const { return project_; }
  DGraphicBlock* GetBlock() const { return block_; }

  int GetZoomX() const { return zoomX_; }
  int GetZoomY() const { return zoomY_; }
  void SetZoom(int zx, int zy) {
    zoomX_ = zx < 1 ? 1 : zx;
    zoomY_ = zy < 1 ? 1 : zy;
  }
  void SetMargins(int left, int top, int right, int bottom) {
    leftMargin_ = left;
    topMargin_ = top;
    rightMargin_ = right;
    bottomMargin_ = bottom;
  }
  int GetLeftMargin() const { return leftMargin_; }
  int GetTopMargin() const { return topMargin_; }
  int GetRightMargin() const { return rightMargin_; }
  int GetBottomMargin() const { return bottomMargin_; }
  void SetScroll(int x, int y) {
    scrollX_ = x;
    scrollY_ = y;
  }
  int GetScrollX() const { return scrollX_; }
  int GetScrollY() const { return scrollY_; }

 private:
  GraphEditorView* view_ = nullptr;
  QPainter* device_ = nullptr;
  std::unique_ptr<CTerminalColorCanvas> canvas_;
  CGraphEditor* editor_ = nullptr;
  int zoomX_ = 1, zoomY_ = 1;
  int leftMargin_ = 1, topMargin_ = 1, rightMargin_ = 1, bottomMargin_ = 1;
  int scrollX_ = 0, scrollY_ = 0;
  DProject* project_ = nullptr;
  DGraphicBlock* block_ = nullptr;
  std::unique_ptr<RasterWindow> window_;
  CTerminalCanvas* previousRaster_ = nullptr;
  RasterWindow* previousWindow_ = nullptr;
  bool fetched_ = false;
  // The zoomed pixels of the last copy to the window, kept for the next.
  QImage zoomed_;
};

// A drawing scope for the length of a block: Begin on construction, End on
// destruction; ok() tells whether drawing may go on.
class CanvasScope {
 public:
  explicit CanvasScope(EditorCanvas& canvas, bool keepDC = false) : canvas_(canvas), keepDC_(keepDC) {
    ok_ = canvas_.Begin(began_, keepDC_);
  }
  ~CanvasScope() { canvas_.End(began_, keepDC_); }
  CanvasScope(const CanvasScope&) = delete;
  CanvasScope& operator=(const CanvasScope&) = delete;
  bool ok() const { return ok_; }

 private:
  EditorCanvas& canvas_;
  bool keepDC_;
  bool began_ = false;
  bool ok_ = false;
};

// The whole block rendered without a window: a bitmap of the terminal's
// screen size, null when it cannot be made.
std::unique_ptr<Dib> RenderBlockOffScreen(DProject* project, DGraphicBlock& block);

// One of the terminal's built-in symbol pictures, loaded on first use and
// kept for the program's run; the use count tells whether a drawing holds
// it now.
class BuiltinSymbol {
 public:
  BuiltinSymbol(const char* name, int bitmapId, int transparent)
      : name_(name), bitmapId_(bitmapId), transparent_(transparent) {}
  bool Load();
  // False (and nothing changed) at count 0.
  bool Release();
  int GetWidth();
  int GetHeight();
  const Dib* GetBits() const { return bitmap_.get(); }
  int GetTransparentColor() const { return transparent_; }
  int GetUseCount() const { return useCount_; }
  const char* GetName() const { return name_; }

 private:
  const char* name_;
  int width_ = 0;
  int height_ = 0;
  int bitmapId_;
  std::shared_ptr<Dib> bitmap_;
  int useCount_ = 0;
  int transparent_;
};

// The built-in symbols of the current terminal, answered by the kept
// entries; installed as the objects' symbol picture finder at start-up.
void InstallBuiltinSymbolFinder();
