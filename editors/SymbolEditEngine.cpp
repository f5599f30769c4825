/*
 * Edits one symbol as a bitmap with mouse tools, a movable selection and whole-picture commands. A
 * press takes an undo snapshot and sets the start point, moves either paint straight into the
 * bitmap (pen, brush) or only shift a preview, and the release commits the shape or the selection.
 * Floating selections and unfinished shapes stay out of the bitmap, and Composite lays them over a
 * copy of it for display. What must be repainted gathers in a dirty rectangle and a whole-picture
 * flag, which the caller takes and thereby clears. Commands that change the picture settle the
 * selection and push undo before they touch pixels.
 */
#include "editors/SymbolEditEngine.h"

#include <algorithm>

#include "editors/SymbolPixels.h"

namespace px = symbolpixels;

namespace {

// The tools that drag a shape from the start point (a rubber band until the
// release).
bool IsShape(int tool) {
  // The range test relies on the rectangle, ellipse and arc tools standing side by side in the
  // enum; a tool inserted between them would become a rubber-band shape too.
  return tool == SymbolEditEngine::kLine ||
         (tool >= SymbolEditEngine::kRectangle && tool <= SymbolEditEngine::kArc);
}

}  // namespace

// The host starts as a do-nothing object, so the engine calls it without testing for null.
SymbolEditEngine::SymbolEditEngine() : host_(&nullHost_) {
  // The font the Text tool starts from.
  textFont_ = QFont(QStringLiteral("Arial"));
  textFont_.setPixelSize(12);
}

SymbolEditEngine::~SymbolEditEngine() = default;

// The palette comes from the screen, or from the bitmap when the screen has none. The tool is
// reset before Reload, because EndDrag derives newShape_ from it. The zoom is the largest whole
// factor that fits both ways: a 64x40 symbol on a 640x480 screen gives min(10, 12) = 10. A symbol
// that is not smaller than the screen in both directions stays at 1.
void SymbolEditEngine::Load(const Dib* bitmap, const Screen& screen, int symbolColors) {
  screen_ = screen;
  symbolColors_ = symbolColors;
  palette_ = screen.palette;
  if (palette_.empty() && bitmap) palette_ = px::Palette(*bitmap, screen.colors);
  undo_.clear();
  tool_ = kNoTool;
  Reload(bitmap);
  zoom_ = 1;
  const int w = Width(), h = Height();
  if (w > 0 && h > 0 && w < screen.width && h < screen.height) zoom_ = std::min(screen.width / w, screen.height / h);
}

// Works on its own copy, so the caller's bitmap is not changed by later edits; null leaves the
// engine without a picture. The undo list is kept here, and only Load empties it.
void SymbolEditEngine::Reload(const Dib* bitmap) {
  DropSelection();
  bitmap_ = bitmap ? std::make_unique<Dib>(*bitmap) : nullptr;
  selectionExists_ = selectionFloating_ = selectionDrawn_ = false;
  EndDrag();
  whole_ = true;
}

// With the poly line tool chosen, newShape_ must be true again, or the next press would not take
// its undo snapshot and start a new chain.
void SymbolEditEngine::EndDrag() {
  leftDrag_ = rightDrag_ = polyActive_ = false;
  newShape_ = tool_ == kPolyLine;
}

int SymbolEditEngine::White() const { return px::Nearest(qRgb(255, 255, 255), palette_); }

int SymbolEditEngine::NearestToPixel(QPoint pixel) const {
  if (!bitmap_) return 0;
  // A position past the right or bottom edge reads the last column or row.
  const int index = bitmap_->GetPixel(std::min(pixel.x(), Width() - 1), std::min(pixel.y(), Height() - 1));
  const uint32_t c = bitmap_->GetColor(index);
  return px::Nearest(qRgb((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF), palette_);
}

// Any tool but the pointer stamps the selection into the picture first, so that the tool paints on
// what the user sees.
void SymbolEditEngine::SetTool(int tool) {
  if (tool != kPointer) DropSelection();
  tool_ = tool;
  if (tool == kPolyLine) newShape_ = true;
}

void SymbolEditEngine::ZoomBy(int step) {
  if (Width() <= 0 || Height() <= 0) return;
  zoom_ = std::clamp(zoom_ + step, 1, kMaxZoom);
  whole_ = true;
}

// ------------------------------------------------------------ repainting

void SymbolEditEngine::Dirty(QPoint a, QPoint b) {
  // A thick line reaches beyond the box of its end points, so the box grows by the line width;
  // width 3 adds 3 pixels left and above and 4 right and below. The pen ignores the line width.
  const int margin = tool_ == kPen ? 1 : lineWidth_;
  DirtyRect(px::Box(a, b).adjusted(-margin, -margin, margin + 1, margin + 1));
}

void SymbolEditEngine::DirtyRect(const QRect& r) { dirty_ = dirty_.isEmpty() ? r : dirty_.united(r); }

QRect SymbolEditEngine::TakeDirtyPixels() {
  const QRect r = dirty_;
  dirty_ = QRect();
  return r;
}

bool SymbolEditEngine::TakeWholeRepaint() {
  const bool w = whole_;
  whole_ = false;
  return w;
}

void SymbolEditEngine::DrawShape(Dib& dib, int tool, QPoint a, QPoint b) const {
  const QRect box = px::Box(a, b);
  switch (tool) {
    case kLine:
    case kPolyLine: px::Line(dib, a, b, primary_, lineWidth_); break;
    case kRectangle: px::Rectangle(dib, box, primary_, lineWidth_); break;
    case kFilledRectangle: px::Rectangle(dib, box, primary_, lineWidth_, secondary_); break;
    case kEllipse: px::Ellipse(dib, box, primary_, lineWidth_); break;
    case kFilledEllipse: px::Ellipse(dib, box, primary_, lineWidth_, secondary_); break;
    // Counter-clockwise from (b.x, mid) to (a.x, mid): over the top when
    // the drag went right, under the bottom when it went left.
    case kArc: px::HalfEllipse(dib, box, b.x() > a.x(), primary_, lineWidth_); break;
    default: break;
  }
}

// The bitmap itself stays untouched, so a preview can change with every mouse move without leaving
// traces.
std::unique_ptr<Dib> SymbolEditEngine::Composite() const {
  if (!bitmap_) return nullptr;
  auto out = std::make_unique<Dib>(*bitmap_);
  if (selectionFloating_ && selectionBitmap_)
    px::Put(*out, selection_.left(), selection_.top(), *selectionBitmap_, selection_.width(), selection_.height());
  // Until the first move newShape_ is set and current_ may still hold the end of an earlier drag,
  // so nothing is previewed yet.
  if (leftDrag_ && IsShape(tool_) && !newShape_) DrawShape(*out, tool_, start_, current_);
  if (polyActive_ && tool_ == kPolyLine) DrawShape(*out, kPolyLine, start_, current_);
  return out;
}

// ------------------------------------------------------------ mouse

bool SymbolEditEngine::AutoScrolls() const {
  // A poly line goes on between presses, with no button held.
  if (polyActive_) return true;
  if (rightDrag_ && (tool_ == kPen || tool_ == kBrush)) return true;
  return leftDrag_ && (tool_ == kPen || tool_ == kBrush || tool_ == kSelect || IsShape(tool_));
}

void SymbolEditEngine::Dropper(QPoint pixel, bool primary) {
  (primary ? primary_ : secondary_) = NearestToPixel(pixel);
  host_->ShowColors(primary_, secondary_);
  tool_ = kPointer;
}

// The snapshot is taken at the press only, so the dot and the whole stroke that follows are undone
// in one step. The callers have checked that there is a bitmap.
void SymbolEditEngine::PressDot(int colour) {
  PushUndo();
  // The pen's dot is the line to the point + (1, 1): that one pixel.
  if (tool_ == kPen)
    px::Line(*bitmap_, start_, start_ + QPoint(1, 1), colour);
  else
    px::Dot(*bitmap_, start_, colour, lineWidth_);
  Dirty(start_, start_);
}

// A stroke of the pen or the brush from the start point on.
void SymbolEditEngine::Stroke(int colour) {
  if (tool_ == kPen) {
    px::Line(*bitmap_, start_, current_, colour);
    // The line leaves out its end point, which is set separately.
    px::SetPixel(*bitmap_, current_.x(), current_.y(), colour);
  } else {
    px::LineWithEnd(*bitmap_, start_, current_, colour, lineWidth_);
  }
  Dirty(start_, current_);
  // The next segment starts where this one ended, which keeps the stroke unbroken.
  start_ = current_;
}

void SymbolEditEngine::LeftDown(QPoint pixel, bool inside, bool ctrl) {
  if (rightDrag_) RightUp();
  if (!inside || !bitmap_) return;
  modified_ = true;
  (polyActive_ ? current_ : start_) = pixel;
  leftDrag_ = true;
  switch (tool_) {
    case kDropper: Dropper(start_, true); break;
    case kPen:
    case kBrush: PressDot(primary_); break;
    case kSelect:
      PushUndo();
      newShape_ = true;
      if (!selectionExists_) break;
      if (!selection_.contains(start_)) {
        DropSelection();
        break;
      }
      // The grab offset keeps the selection from jumping to the mouse: pressed at (13, 12) in a
      // selection at (10, 10) it is (3, 2), and a move to (20, 20) puts the corner at (17, 18).
      grab_ = start_ - selection_.topLeft();
      // A plain press lifts the pixels out; with Ctrl they are copied.
      if (!selectionFloating_ && !ctrl) PaintWhite(selection_);
      // From now on Composite draws these pixels. Later presses find the flag set and do not paint
      // white again, which would wipe the picture under the floating part.
      selectionFloating_ = true;
      DirtyRect(selection_);
      break;
    case kPolyLine:
      if (newShape_) {
        PushUndo();
        current_ = previous_ = start_;
        newShape_ = false;
      }
      // While a chain runs, the press went into current_ and start_ still holds the last corner.
      // Presses at (2, 2), (10, 2) and (10, 8) draw nothing, then (2, 2) to (10, 2), then (10, 2)
      // to (10, 8), all under the one snapshot of the first press.
      if (polyActive_) {
        px::Line(*bitmap_, start_, current_, primary_, lineWidth_);
        Dirty(start_, current_);
      }
      start_ = current_;
      polyActive_ = true;
      break;
    case kFill:
      // The fill is complete at the press, so no drag may follow from it.
      leftDrag_ = false;
      PushUndo();
      px::FloodFill(*bitmap_, start_.x(), start_.y(), primary_);
      whole_ = true;
      break;
    case kText: {
      PushUndo();
      std::string text;
      QFont font = textFont_;
      if (host_->AskText(text, font)) {
        textFont_ = font;
        px::Text(*bitmap_, start_, text, font, primary_);
      }
      whole_ = true;
      leftDrag_ = false;
      break;
    }
    default:
      if (!IsShape(tool_)) break;
      PushUndo();
      newShape_ = true;
      break;
  }
}

void SymbolEditEngine::MouseMove(QPoint pixel) {
  if (!bitmap_) return;
  if (leftDrag_ || polyActive_) {
    current_ = pixel;
    switch (tool_) {
      case kPen:
      case kBrush: Stroke(primary_); break;
      case kSelect:
        if (newShape_) {
          previous_ = start_;
          newShape_ = false;
          selectionDrawn_ = true;
        }
        if (selectionFloating_) {
          QRect moved(current_ - grab_, selection_.size());
          // The moved selection is held inside the picture: 8 pixels wide in a picture of 32, its
          // left edge stays within 0 to 24.
          if (moved.left() < 0)
            moved.moveLeft(0);
          else if (moved.left() + moved.width() > Width())
            moved.moveLeft(Width() - moved.width());
          if (moved.top() < 0)
            moved.moveTop(0);
          else if (moved.top() + moved.height() > Height())
            moved.moveTop(Height() - moved.height());
          // Both the old and the new place need painting, the old one to show the picture beneath
          // again.
          DirtyRect(selection_.united(moved));
          selection_ = moved;
        } else {
          DirtyRect(selection_.adjusted(-1, -1, 1, 1));
          selection_ = px::Box(start_, current_);
          DirtyRect(selection_.adjusted(-1, -1, 1, 1));
        }
        break;
      default:
        if (!IsShape(tool_) && tool_ != kPolyLine) break;
        if (newShape_ && tool_ != kPolyLine) {
          previous_ = start_;
          newShape_ = false;
        }
        // The first call covers the preview as last drawn, the second the new one; without the
        // first, remains of the old shape would stay visible.
        Dirty(start_, previous_);
        Dirty(start_, current_);
        previous_ = current_;
        break;
    }
    return;
  }
  if (rightDrag_) {
    current_ = pixel;
    if (tool_ == kPen || tool_ == kBrush) Stroke(rightColour_);
  }
}

void SymbolEditEngine::LeftUp(QPoint pixel, bool inside) {
  // The release ends only the press; polyActive_ stays set and the chain waits for its next
  // corner.
  if (tool_ == kPolyLine) {
    leftDrag_ = false;
    return;
  }
  if (leftDrag_ && bitmap_) {
    // A release outside keeps the last point the mouse moves reported.
    if (inside) current_ = pixel;
    switch (tool_) {
      case kSelect:
        selectionDrawn_ = false;
        if (selectionFloating_) {
          whole_ = true;
        } else if (current_ == start_) {
          // A press and release at one point, with nothing floating, clears the selection.
          selectionExists_ = false;
          whole_ = true;
        } else {
          selection_ = px::Box(start_, current_);
          // The pixels are only copied here; the picture keeps them until a press inside the
          // selection lifts them.
          selectionBitmap_ = px::Part(*bitmap_, selection_.left(), selection_.top(), std::max(1, selection_.width()),
                                      std::max(1, selection_.height()));
          selectionExists_ = selection_.width() > 0 && selection_.height() > 0;
          whole_ = true;
        }
        break;
      default:
        if (!IsShape(tool_)) break;
        DrawShape(*bitmap_, tool_, start_, current_);
        Dirty(start_, current_);
        break;
    }
  }
  leftDrag_ = false;
}

// Draws the last segment and ends the chain. No snapshot is pushed, since the one from the first
// press covers the whole chain.
void SymbolEditEngine::LeftDoubleClick(QPoint pixel) {
  if (!polyActive_ || tool_ != kPolyLine || !bitmap_) return;
  current_ = pixel;
  px::Line(*bitmap_, start_, current_, primary_, lineWidth_);
  Dirty(start_, current_);
  polyActive_ = false;
  newShape_ = true;
}

void SymbolEditEngine::RightDown(QPoint pixel, bool inside) {
  if (leftDrag_ || rightDrag_) return;
  // A terminal without colours paints white with the right button.
  rightColour_ = screen_.colors > 2 ? secondary_ : White();
  if (!inside || !bitmap_) return;
  rightDrag_ = true;
  modified_ = true;
  start_ = pixel;
  switch (tool_) {
    case kDropper: Dropper(start_, false); break;
    case kPen:
    case kBrush: PressDot(rightColour_); break;
    default: break;
  }
}

void SymbolEditEngine::RightUp() {
  if (rightDrag_ && !leftDrag_) rightDrag_ = false;
}

// ------------------------------------------------------------ selection

void SymbolEditEngine::PaintWhite(const QRect& r) {
  if (bitmap_) px::Rectangle(*bitmap_, r, White(), 1, White());
  DirtyRect(r);
}

// Stamps the held pixels at their present place, which makes a move or a paste final. A selection
// that was never moved gets its own pixels back.
void SymbolEditEngine::DropSelection() {
  if (!selectionExists_) return;
  if (bitmap_ && selectionBitmap_)
    px::Put(*bitmap_, selection_.left(), selection_.top(), *selectionBitmap_, selection_.width(), selection_.height());
  DirtyRect(selection_);
  selectionExists_ = selectionFloating_ = false;
}

// The caller owns the result, which is null without a selection. It is cut to the selection's
// size, which can be smaller than a pasted picture.
std::unique_ptr<Dib> SymbolEditEngine::CopySelection() const {
  if (!selectionExists_ || !selectionBitmap_) return nullptr;
  return px::Part(*selectionBitmap_, 0, 0, selection_.width(), selection_.height());
}

std::unique_ptr<Dib> SymbolEditEngine::Cut() {
  PushUndo();
  if (!selectionExists_) return nullptr;
  // The copy comes before the flags are cleared, because CopySelection returns null once no
  // selection exists.
  std::unique_ptr<Dib> copy = CopySelection();
  selectionExists_ = selectionFloating_ = false;
  PaintWhite(selection_);
  modified_ = true;
  return copy;
}

void SymbolEditEngine::Paste(const Dib& picture) {
  DropSelection();
  PushUndo();
  if (!bitmap_) return;
  selectionBitmap_ = std::make_unique<Dib>(picture);
  selectionExists_ = selectionFloating_ = true;
  // Set directly, since SetTool would drop the new selection into the picture at once.
  tool_ = kSelect;
  // A picture larger than the symbol is cut, not scaled: 40 pixels wide on a symbol of 32 gives a
  // selection of 32.
  selection_ = QRect(0, 0, std::min(Width(), picture.GetWidth()), std::min(Height(), picture.GetHeight()));
  modified_ = true;
  whole_ = true;
}

void SymbolEditEngine::DeleteSelection() {
  if (!selectionExists_) return;
  PushUndo();
  selectionExists_ = selectionFloating_ = false;
  PaintWhite(selection_);
  modified_ = true;
}

// ------------------------------------------------------------ pixel commands

void SymbolEditEngine::Replace(std::unique_ptr<Dib> bitmap) {
  if (bitmap) bitmap_ = std::move(bitmap);
  whole_ = true;
}

void SymbolEditEngine::Mirror() {
  // Settling the selection first makes it part of both the snapshot and the mirrored picture.
  DropSelection();
  PushUndo();
  modified_ = true;
  if (bitmap_) Replace(px::Mirrored(*bitmap_));
}

void SymbolEditEngine::Flip() {
  DropSelection();
  PushUndo();
  modified_ = true;
  if (bitmap_) Replace(px::Flipped(*bitmap_));
}

void SymbolEditEngine::RotateRight() {
  DropSelection();
  PushUndo();
  modified_ = true;
  if (!bitmap_) return;
  std::unique_ptr<Dib> turned = px::RotatedRight(*bitmap_);
  if (!turned) return;
  // Turning swaps the sides, so the result may no longer fit: 60x20 on a 64x48 screen becomes
  // 20x60 and is scaled to 20x48. The inner max keeps the clamp range valid when the screen size
  // is zero.
  const int w = std::clamp(turned->GetWidth(), 1, std::max(1, screen_.width));
  const int h = std::clamp(turned->GetHeight(), 1, std::max(1, screen_.height));
  if (w != turned->GetWidth() || h != turned->GetHeight()) turned = px::Scaled(*turned, w, h);
  Replace(std::move(turned));
}

void SymbolEditEngine::Invert() {
  if (!CanInvert()) return;
  DropSelection();
  PushUndo();
  modified_ = true;
  if (!bitmap_) return;
  for (int y = 0; y < Height(); ++y)
    for (int x = 0; x < Width(); ++x) {
      // The complement is taken of the colour, not of the index, and then matched to the palette;
      // red (255, 0, 0) looks for the entry nearest to (0, 255, 255).
      const uint32_t c = bitmap_->GetColor(bitmap_->GetPixel(x, y));
      bitmap_->SetPixel(x, y, px::Nearest(qRgb(255 - ((c >> 16) & 0xFF), 255 - ((c >> 8) & 0xFF), 255 - (c & 0xFF)),
                                          palette_));
    }
  whole_ = true;
}

void SymbolEditEngine::Resize() {
  DropSelection();
  PushUndo();
  modified_ = true;
  int w = Width(), h = Height();
  if (host_->AskSize(w, h) && bitmap_) {
    w = std::clamp(w, 1, std::max(1, screen_.width));
    h = std::clamp(h, 1, std::max(1, screen_.height));
    Replace(px::Scaled(*bitmap_, w, h));
  }
  whole_ = true;
}

// ------------------------------------------------------------ undo

void SymbolEditEngine::PushUndo() {
  // The newest snapshot is in front, and the oldest fall off the back beyond kMaxUndo. Each is a
  // full copy of the bitmap, without the selection or the tool.
  undo_.push_front(Snapshot{bitmap_ ? std::make_unique<Dib>(*bitmap_) : nullptr});
  while (static_cast<int>(undo_.size()) > kMaxUndo) undo_.pop_back();
}

void SymbolEditEngine::Undo() {
  if (undo_.empty()) return;
  bitmap_ = std::move(undo_.front().bitmap);
  undo_.pop_front();
  // Snapshots hold no selection, so the current one is discarded without being stamped. Clearing
  // the tool and the drags keeps further mouse moves from painting on the restored picture.
  selectionExists_ = selectionFloating_ = selectionDrawn_ = false;
  tool_ = kNoTool;
  leftDrag_ = rightDrag_ = polyActive_ = false;
  whole_ = true;
}
