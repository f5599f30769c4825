#pragma once
// What the symbol editor does with the mouse, the keys and its commands,
// without a window: the edited bitmap (colour numbers of the terminal's
// palette), the tools as a state machine over pixel coordinates, the
// selection that is lifted, moved, copied and pasted, the pixel commands,
// the zoom and eight steps of undo. The window maps its points to pixels,
// shows Composite() and repaints what DirtyPixels() names.
//
// Rubber bands are not drawn into the bitmap: Composite() shows them over
// it, so only the final pixels of a shape land in the bitmap.

#include <QFont>
#include <QPoint>
#include <QRect>
#include <QRgb>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "render/Dib.h"

// What the engine asks of its window.
class SymbolEditHost {
 public:
  virtual ~SymbolEditHost() = default;
  // The colours changed (the dropper): the colour buttons show them.
  virtual void ShowColors(int primary, int secondary) {}
  // The Text tool: the text and the font; false for Cancel.
  virtual bool AskText(std::string& ansiText, QFont& font) { return false; }
  // Resize...: the new size; false for Cancel.
  virtual bool AskSize(int& width, int& height) { return false; }
};

class SymbolEditEngine {
 public:
  enum Tool : int {
    kNoTool = 0, kDropper = 1, kPointer = 2, kPen = 3, kBrush = 4, kSelect = 5, kLine = 6, kPolyLine = 7,
    kRectangle = 8, kFilledRectangle = 9, kEllipse = 10, kFilledEllipse = 11, kArc = 12, kFill = 13, kText = 14,
  };
  static constexpr int kMaxUndo = 8;
  static constexpr int kMaxZoom = 10;

  struct Screen {
    int width = 320;
    int height = 240;
    int colors = 16;  // the terminal's colour count
    std::vector<QRgb> palette;  // its colours (entries 0 .. colors - 1)
  };

  SymbolEditEngine();
  ~SymbolEditEngine();

  void SetHost(SymbolEditHost* host) { host_ = host; }
  // Takes a copy of the bitmap (null: an empty picture of 0 x 0) on the
  // screen; the colour count of the symbol (2, 16 or 256) decides Invert.
  // Zoom starts as the editor always opened: the smaller of screen / size
  // when the bitmap is smaller than the screen both ways, else 1.
  void Load(const Dib* bitmap, const Screen& screen, int symbolColors);
  // Reloads the pixels (the symbol changed elsewhere): puts a floating
  // selection down first, keeps the undo list and the zoom.
  void Reload(const Dib* bitmap);

  const Dib* Bitmap() const { return bitmap_.get(); }
  int Width() const { return bitmap_ ? bitmap_->GetWidth() : 0; }
  int Height() const { return bitmap_ ? bitmap_->GetHeight() : 0; }
  const Screen& GetScreen() const { return screen_; }
  // The bitmap with what is being drawn over it: the floating selection and
  // the rubber band of the shape being dragged.
  std::unique_ptr<Dib> Composite() const;

  // ---- colours, width, tool ----
  int Primary() const { return primary_; }
  int Secondary() const { return secondary_; }
  void SetPrimary(int colour) { primary_ = colour; }
  void SetSecondary(int colour) { secondary_ = colour; }
  int LineWidth() const { return lineWidth_; }
  void SetLineWidth(int width) {
    if (width > 0) lineWidth_ = width;
  }
  int GetTool() const { return tool_; }
  // A tool command: every tool but the pointer puts the selection down
  // first; the poly line starts anew.
  void SetTool(int tool);

  // ---- zoom ----
  int Zoom() const { return zoom_; }
  bool CanZoomIn() const { return Width() > 0 && Height() > 0 && zoom_ < kMaxZoom; }
  bool CanZoomOut() const { return Width() > 0 && Height() > 0 && zoom_ > 1; }
  // A step of +1 or -1, kept within 1 .. kMaxZoom; nothing for an empty
  // picture.
  void ZoomBy(int step);

  // ---- the mouse, in pixels (0 .. width and 0 .. height: the pixel one
  // past the edge is reachable); inside: the point lies on the bitmap ----
  void LeftDown(QPoint pixel, bool inside, bool ctrl);
  void MouseMove(QPoint pixel);
  void LeftUp(QPoint pixel, bool inside);
  void LeftDoubleClick(QPoint pixel);
  void RightDown(QPoint pixel, bool inside);
  void RightUp();
  // Whether the window should keep the mouse (a drag or a poly line runs).
  bool Dragging() const { return leftDrag_ || rightDrag_ || polyActive_; }
  bool AutoScrolls() const;

  // ---- the selection ----
  bool HasSelection() const { return selectionExists_; }
  bool SelectionFloats() const { return selectionFloating_; }
  bool SelectionBeingDrawn() const { return selectionDrawn_; }
  QRect SelectionRect() const { return selection_; }
  void DropSelection();
  // The selection's pixels for the clipboard (null without a selection).
  std::unique_ptr<Dib> CopySelection() const;
  // Cut: the selection's pixels, its area white.
  std::unique_ptr<Dib> Cut();
  // Paste: the picture (already in the terminal's colours) floats at the
  // top-left as the selection; the select tool is on.
  void Paste(const Dib& picture);
  // The Delete key: the selection's area white.
  void DeleteSelection();

  // ---- pixel commands ----
  void Mirror();
  void Flip();
  void RotateRight();
  bool CanInvert() const { return symbolColors_ == 2; }
  void Invert();
  void Resize();

  // ---- undo ----
  void PushUndo();
  bool CanUndo() const { return !undo_.empty(); }
  int UndoCount() const { return static_cast<int>(undo_.size()); }
  void Undo();

  // ---- state the window reads ----
  bool IsModified() const { return modified_; }
  void SetModified(bool modified) { modified_ = modified; }
  // The pixel area to repaint since the last call (empty: none), widened
  // by the margin of the tool.
  QRect TakeDirtyPixels();
  // Everything changed (size, undo, paste): repaint the whole window.
  bool TakeWholeRepaint();
  const QFont& TextFont() const { return textFont_; }

  // The palette entry nearest to a pixel's colour (ties to the lower).
  int NearestToPixel(QPoint pixel) const;
  int White() const;

 private:
  struct Snapshot {
    std::unique_ptr<Dib> bitmap;
  };
  void Dirty(QPoint a, QPoint b);
  void DirtyRect(const QRect& r);
  void DrawShape(Dib& dib, int tool, QPoint a, QPoint b) const;
  void PaintWhite(const QRect& r);
  void EndDrag();
  void Replace(std::unique_ptr<Dib> bitmap);
  void Dropper(QPoint pixel, bool primary);
  void PressDot(int colour);
  void Stroke(int colour);

  SymbolEditHost* host_ = nullptr;
  SymbolEditHost nullHost_;
  std::unique_ptr<Dib> bitmap_;
  std::unique_ptr<Dib> selectionBitmap_;
  std::deque<Snapshot> undo_;  // newest first
  Screen screen_;
  std::vector<QRgb> palette_;
  int symbolColors_ = 16;
  int tool_ = kNoTool;
  int zoom_ = 1;
  int primary_ = 1;
  int secondary_ = 15;
  int rightColour_ = 15;
  int lineWidth_ = 1;
  bool leftDrag_ = false, rightDrag_ = false, polyActive_ = false, modified_ = false;
  bool newShape_ = false;
  bool selectionExists_ = false, selectionFloating_ = false, selectionDrawn_ = false;
  QPoint start_, current_, previous_, grab_;
  QRect selection_;
  QRect dirty_;
  bool whole_ = false;
  QFont textFont_;
};
