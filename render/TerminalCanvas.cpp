/*
 * Draws into an 8-bit bitmap and keeps one bounding box around what was written. Create makes the
 * bitmap and must succeed before drawing has an effect; the colour canvas then writes bytes
 * through PixelAt and reports the corners of each write to IncludeInDirtyRect. The line functions
 * turn into bands for FillRect. GetChangedImage copies the box out, and ResetDirtyRect starts a
 * new one; reading the box does not empty it.
 */
#include "render/TerminalCanvas.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "model/core/CurrentContext.h"
#include "render/RenderSource.h"
#include "terminal/models/TerminalModel.h"

CTerminalCanvas::~CTerminalCanvas() = default;

bool CTerminalCanvas::Create(uint32_t width, uint32_t height, int bitsPerPixel) {
  // Zeroed first so that a failed Create leaves sizes of 0, against which every coordinate counts
  // as outside.
  width_ = height_ = rowStride_ = 0;
  dirtyLeft_ = dirtyTop_ = dirtyRight_ = dirtyBottom_ = 0;
  bits_ = nullptr;
  changed_ = 0;
  // The limit is applied before the cast, so a huge unsigned size cannot turn into a negative int;
  // an oversized request still arrives as one above the maximum.
  bitmap_ = CreateDIB(static_cast<int>(std::min<uint32_t>(width, Dib::kMaxDimension + 1u)),
                      static_cast<int>(std::min<uint32_t>(height, Dib::kMaxDimension + 1u)), bitsPerPixel);
  if (!bitmap_) return false;
  // The colour table is the terminal's; a two-colour screen shown inverted
  // exchanges its two entries.
  if (TerminalModel* terminal = GetCurrentTerminal())
    if (TerminalScreenInfo* screen = terminal->GetScreenInfo()) {
      const int n = std::min(screen->GetColorCount(), bitmap_->GetColorTableEntries());
      // With the swap, entry 0 takes screen colour 1 and entry 1 takes colour 0; the pixel bytes
      // stay as they are, only their look changes.
      const bool swap = n <= 2 && RenderScreenReversed();
      for (int i = 0; i < n; ++i) {
        int from = swap && i < 2 ? 1 - i : i;
        bitmap_->SetColor(i, screen->GetColor(from));
      }
    }
  width_ = static_cast<uint32_t>(bitmap_->GetWidth());
  height_ = static_cast<uint32_t>(bitmap_->GetHeight());
  rowStride_ = static_cast<uint32_t>(bitmap_->GetStride());
  bits_ = bitmap_->GetBits();
  // Must follow the assignments of width_ and height_, from which the empty box is derived.
  ResetDirtyRect();
  return true;
}

int CTerminalCanvas::GetPixel(int x, int y) const {
  // The cast turns a negative coordinate into a very large one (-1 becomes 4294967295), so one
  // comparison covers both ends.
  if (static_cast<uint32_t>(x) >= width_ || static_cast<uint32_t>(y) >= height_) return 0;
  return *PixelAt(static_cast<uint32_t>(x), static_cast<uint32_t>(y));
}

int CTerminalCanvas::GetDirtyRect(uint32_t& left, uint32_t& top, uint32_t& right, uint32_t& bottom) const {
  left = dirtyLeft_;
  top = dirtyTop_;
  right = dirtyRight_;
  bottom = dirtyBottom_;
  return 1;
}

// The box is turned inside out, so the first pixel sets all four sides: at width 640, left 639 and
// right 0 both become 10 for x = 10.
void CTerminalCanvas::ResetDirtyRect() {
  dirtyLeft_ = width_ - 1;
  dirtyTop_ = height_ - 1;
  dirtyRight_ = 0;
  dirtyBottom_ = 0;
  changed_ = 0;
}

void CTerminalCanvas::IncludeInDirtyRect(uint32_t x, uint32_t y) {
  if (x < dirtyLeft_) dirtyLeft_ = x;
  if (x > dirtyRight_) dirtyRight_ = x;
  if (y < dirtyTop_) dirtyTop_ = y;
  if (y > dirtyBottom_) dirtyBottom_ = y;
  changed_ = 1;
}

QImage CTerminalCanvas::GetImage() const { return bitmap_ ? DIBToBitmap(*bitmap_) : QImage(); }

QImage CTerminalCanvas::GetChangedImage() const {
  // Both tests are needed: on a canvas of one pixel the reset box is 0..0, which does not look
  // empty, and only changed_ tells that nothing was written.
  if (!bitmap_ || !changed_ || IsDirtyEmpty()) return QImage();
  const int w = static_cast<int>(dirtyRight_ - dirtyLeft_ + 1);
  const int h = static_cast<int>(dirtyBottom_ - dirtyTop_ + 1);
  QImage out(w, h, QImage::Format_Indexed8);
  QList<QRgb> table;
  // All 256 entries are filled, so any pixel byte has a colour, and the alpha byte is set to make
  // each one opaque.
  for (int i = 0; i < 256; ++i) table.append(bitmap_->GetColor(i) | 0xFF000000u);
  out.setColorTable(table);
  // Copied row by row because the canvas stores its bottom row first while the picture's row 0 is
  // the top one, and their strides may differ.
  for (int y = 0; y < h; ++y)
    std::memcpy(out.scanLine(y), PixelAt(dirtyLeft_, dirtyTop_ + static_cast<uint32_t>(y)), static_cast<size_t>(w));
  return out;
}

// ------------------------------------------------------------ colour canvas

CTerminalColorCanvas::CTerminalColorCanvas(uint32_t width, uint32_t height, int backgroundColour) {
  // The result needs no test: after a failure bits_ is null and Clear returns at once. The
  // background must be set before Clear, which fills with it.
  Create(width, height, 8);
  TerminalModel* terminal = GetCurrentTerminal();
  background_ = static_cast<uint8_t>(terminal ? terminal->GetCanvasBackground(backgroundColour) : backgroundColour);
  Clear();
}

void CTerminalColorCanvas::SetPixelColor(int x, int y, uint8_t colour) {
  const uint32_t ux = static_cast<uint32_t>(x), uy = static_cast<uint32_t>(y);
  if (ux >= width_ || uy >= height_) return;
  *PixelAt(ux, uy) = colour;
  IncludeInDirtyRect(ux, uy);
}

void CTerminalColorCanvas::ClearRect(int x1, int y1, int x2, int y2) {
  // Pixels off the canvas are ignored: only the part on it is walked.
  x1 = std::max(x1, 0);
  y1 = std::max(y1, 0);
  // Computed in 64 bits so that a width of 0 gives -1 and the test below returns, where unsigned
  // arithmetic would wrap. Corners given in reverse order clear nothing, unlike in FillRect, which
  // exchanges them.
  x2 = std::min<int64_t>(x2, static_cast<int64_t>(width_) - 1);
  y2 = std::min<int64_t>(y2, static_cast<int64_t>(height_) - 1);
  if (x1 > x2 || y1 > y2 || !bits_) return;
  for (int y = y1; y <= y2; ++y)
    std::memset(PixelAt(static_cast<uint32_t>(x1), static_cast<uint32_t>(y)), background_,
                static_cast<size_t>(x2 - x1 + 1));
  // Two opposite corners are enough to widen the box over the whole rectangle.
  IncludeInDirtyRect(static_cast<uint32_t>(x1), static_cast<uint32_t>(y1));
  IncludeInDirtyRect(static_cast<uint32_t>(x2), static_cast<uint32_t>(y2));
}

void CTerminalColorCanvas::Clear() {
  if (!bits_) return;
  // Fills whole strides, padding included. The reset afterwards means a clear does not count as a
  // change: GetChangedImage answers a null picture until the next write.
  std::memset(bits_, background_, static_cast<size_t>(rowStride_) * height_);
  ResetDirtyRect();
}

void CTerminalColorCanvas::DrawHorizontalRun(int x1, int x2, int y, int, uint8_t colour) {
  const uint32_t a = static_cast<uint32_t>(x1), b = static_cast<uint32_t>(x2), uy = static_cast<uint32_t>(y);
  // Nothing is clipped here: at width 640 a run from 630 to 640 draws no pixel at all. The ends
  // may come in either order.
  if (a >= width_ || b >= width_ || uy >= height_) return;
  const uint32_t from = std::min(a, b), to = std::max(a, b);
  std::memset(PixelAt(from, uy), colour, to - from + 1);
  IncludeInDirtyRect(from, uy);
  IncludeInDirtyRect(to, uy);
}

void CTerminalColorCanvas::DrawVerticalRun(int x, int y1, int y2, int, uint8_t colour) {
  const uint32_t ux = static_cast<uint32_t>(x), a = static_cast<uint32_t>(y1), b = static_cast<uint32_t>(y2);
  if (ux >= width_ || a >= height_ || b >= height_) return;
  const uint32_t from = std::min(a, b), to = std::max(a, b);
  for (uint32_t y = from; y <= to; ++y) *PixelAt(ux, y) = colour;
  IncludeInDirtyRect(ux, from);
  IncludeInDirtyRect(ux, to);
}

namespace {

// The first and last offset of a band `width` pixels wide centred on p, held
// to the 32-bit range (what lies past it is off every canvas).
void BandAround(int p, int width, int& from, int& to) {
  // An even width puts the extra pixel before p: at p = 10, width 3 covers 9..11 and width 4
  // covers 8..11. The 64-bit sum cannot overflow for p near the ends of the int range.
  const int64_t first = int64_t{p} - width / 2, last = first + width - 1;
  from = static_cast<int>(std::clamp<int64_t>(first, INT32_MIN, INT32_MAX));
  to = static_cast<int>(std::clamp<int64_t>(last, INT32_MIN, INT32_MAX));
}

}  // namespace

void CTerminalColorCanvas::DrawHorizontalLine(int x1, int x2, int y, int width, uint8_t colour, int dotted) {
  int from = 0, to = 0;
  BandAround(y, width, from, to);
  FillRect(x1, x2, from, to, colour, dotted);
}

void CTerminalColorCanvas::DrawVerticalLine(int x, int y1, int y2, int width, uint8_t colour, int dotted) {
  int from = 0, to = 0;
  BandAround(x, width, from, to);
  FillRect(from, to, y1, y2, colour, dotted);
}

void CTerminalColorCanvas::FillRect(int x1, int x2, int y1, int y2, uint8_t colour, int dotted) {
  if (!bits_) return;
  if (y1 > y2) std::swap(y1, y2);
  // Tested before clamping, since a fill from 500 to 600 on a height of 480 would otherwise become
  // 500..479 and put a row off the canvas into the changed area.
  if (y2 < 0 || y1 >= static_cast<int>(height_)) return;
  y1 = std::max(y1, 0);
  y2 = std::min(y2, static_cast<int>(height_) - 1);
  if (x1 > x2) std::swap(x1, x2);
  if (x2 < 0 || x1 >= static_cast<int>(width_)) return;
  x1 = std::max(x1, 0);
  x2 = std::min(x2, static_cast<int>(width_) - 1);
  IncludeInDirtyRect(static_cast<uint32_t>(x1), static_cast<uint32_t>(y1));
  IncludeInDirtyRect(static_cast<uint32_t>(x2), static_cast<uint32_t>(y2));
  for (int y = y1; y <= y2; ++y) {
    uint8_t* row = PixelAt(0, static_cast<uint32_t>(y));
    // A dotted fill still covers what lay beneath, because the odd pixels are overwritten too.
    if (!dotted) {
      std::memset(row + x1, colour, static_cast<size_t>(x2 - x1 + 1));
      continue;
    }
    // A checkerboard fixed to the screen: the same for every caller.
    for (int x = x1; x <= x2; ++x) row[x] = ((x + y) & 1) == 0 ? colour : 0;
  }
  changed_ = 1;
}
