#pragma once
// The plainest showing of a block's terminal pixels in a window: the 8-bit
// pixels of a terminal rectangle looked up in the canvas's colours and
// written as 32-bit pixels, each a zoom x zoom square, row by row (a row
// written once, its other lines copied).

#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QRect>

#include <cstring>

#include "render/Dib.h"

class PlainPixels {
 public:
  // The pixels (kept by the caller), the zoom, and where terminal pixel
  // (0, 0) shows in the window.
  PlainPixels(const Dib& pixels, int zoom, QPoint origin) : pixels_(pixels), zoom_(zoom), origin_(origin) {
    for (int i = 0; i < 256; ++i)
      colours_[i] = i < pixels.GetColorTableEntries() ? pixels.GetColor(i) | 0xFF000000u : 0xFF000000u;
  }
  // Where a terminal rectangle shows in the window.
  QRect Map(const QRect& terminal) const {
    return QRect(origin_ + terminal.topLeft() * zoom_, terminal.size() * zoom_);
  }
  // The terminal rectangle's pixels written into a 32-bit picture of the
  // window (at `at`: the window's point shown at its top-left).
  void Write(QImage& window, const QRect& terminal, QPoint at = QPoint(0, 0)) const {
    const QRect r = terminal & QRect(0, 0, pixels_.GetWidth(), pixels_.GetHeight());
    const QRect shown = Map(r).translated(-at) & window.rect();
    if (shown.isEmpty()) return;
    const QPoint zero = origin_ - at;
    for (int y = shown.top(); y <= shown.bottom(); ++y) {
      auto* out = reinterpret_cast<QRgb*>(window.scanLine(y));
      if ((y - zero.y()) % zoom_ != 0 && y > shown.top()) {
        std::memcpy(out + shown.left(), window.constScanLine(y - 1) + 4 * shown.left(),
                    static_cast<size_t>(shown.width()) * 4);
        continue;
      }
      const uint8_t* in = pixels_.GetRow((y - zero.y()) / zoom_);
      for (int sx = r.left(); sx <= r.right(); ++sx) {
        const QRgb c = colours_[in[sx]];
        for (int x = zero.x() + sx * zoom_, end = x + zoom_; x < end; ++x)
          if (x >= shown.left() && x <= shown.right()) out[x] = c;
      }
    }
  }
  // The same through a painter on a window: written into a picture of the
  // rectangle's size, which is drawn as it is.
  void Show(QPainter& painter, const QRect& terminal) {
    const QRect target = Map(terminal & QRect(0, 0, pixels_.GetWidth(), pixels_.GetHeight()));
    if (target.isEmpty()) return;
    if (scratch_.size() != target.size()) scratch_ = QImage(target.size(), QImage::Format_RGB32);
    Write(scratch_, terminal, target.topLeft());
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(target.topLeft(), scratch_);
  }

 private:
  const Dib& pixels_;
  int zoom_;
  QPoint origin_;
  QRgb colours_[256];
  QImage scratch_;
};
