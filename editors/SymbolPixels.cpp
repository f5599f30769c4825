/*
 * Draws lines, boxes, ellipses, fills and text into an 8-bit bitmap by writing colour numbers, and
 * makes turned, scaled or cut copies of it. Shapes come down to three writers: Stamp for pens, Row
 * for horizontal spans and SetPixel for single points, which clip at the bitmap's edges. Lines and
 * ellipses take their points from the shared walkers StepLine and WalkEllipseRing, while the
 * helpers here add width, mirroring and fill. The copying functions share Remap, which asks a
 * callback where each new pixel comes from.
 */
#include "editors/SymbolPixels.h"

#include <QFont>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdlib>

#include "render/RasterWalks.h"
#include "ui/DialogTemplate.h"
#include "ui/imaging/Imaging.h"

namespace symbolpixels {

// The corners may come in any order. (5,7) and (2,3) give left 2, top 3, width 3 and height 4, so
// column 5 and row 7 stay outside; two corners on one row or column give an empty box, which the
// shape functions skip.
QRect Box(QPoint a, QPoint b) {
  const int l = std::min(a.x(), b.x()), r = std::max(a.x(), b.x());
  const int t = std::min(a.y(), b.y()), d = std::max(a.y(), b.y());
  return QRect(l, t, r - l, d - t);
}

void SetPixel(Dib& dib, int x, int y, int colour) {
  if (x < 0 || y < 0 || x >= dib.GetWidth() || y >= dib.GetHeight()) return;
  dib.SetPixel(x, y, colour);
}

namespace {

// A square of the width around the point: offsets -(w-1)/2 .. w/2.
void Stamp(Dib& dib, int x, int y, int colour, int width) {
  if (width <= 1) {
    SetPixel(dib, x, y, colour);
    return;
  }
  // An even width leans right and down: width 2 covers offsets 0..1, width 3 covers -1..1 and
  // width 4 covers -1..2.
  const int lo = -(width - 1) / 2, hi = width / 2;
  for (int dy = lo; dy <= hi; ++dy)
    for (int dx = lo; dx <= hi; ++dx) SetPixel(dib, x + dx, y + dy, colour);
}

WalkBounds Bounds(const Dib& dib, int width) {
  // A stamp reaches width pixels beyond the point it is made at.
  return {-int64_t{width}, -int64_t{width}, int64_t{dib.GetWidth()} + width, int64_t{dib.GetHeight()} + width};
}

void WalkLine(Dib& dib, QPoint a, QPoint b, int colour, int width, bool withEnd) {
  // The number of steps along the longer axis, hence the index of the last point. When a equals b
  // it is 0, so without the end nothing is drawn. The subtraction is done in 64 bits so that
  // far-apart coordinates can't overflow.
  const int64_t major = std::max(std::abs(int64_t{b.x()} - a.x()), std::abs(int64_t{b.y()} - a.y()));
  StepLine(a.x(), a.y(), b.x(), b.y(), Bounds(dib, width), [&](int64_t i, int x, int y, bool) {
    if (!withEnd && i == major) return;
    Stamp(dib, x, y, colour, width);
  });
}

// x2 is inclusive, unlike the right edge of a box. Clipping both ends before the loop keeps the
// direct dib.SetPixel inside the bitmap.
void Row(Dib& dib, int y, int x1, int x2, int colour) {
  if (y < 0 || y >= dib.GetHeight()) return;
  for (int x = std::max(0, x1); x <= std::min(x2, dib.GetWidth() - 1); ++x) dib.SetPixel(x, y, colour);
}

// The ellipse of a box: centre, semi-axes and the odd-size halves, and
// visit(left, right, y) for each step's points of the rows above (top half)
// and below the centre.
struct EllipseBox {
  int cx, cy;    // the left (top) centre pixel
  int ex, ey;    // 1 when the width (height) is even: the right half moves over
  int bx, by;    // semi-axes
};

// Width 5 gives centre left + 2, ex 0 and semi-axis 2. Width 6 gives the same centre and semi-axis
// but ex 1, so the right half ends at left + 2 + 1 + 2 = left + 5 and the box is filled exactly.
EllipseBox Measure(const QRect& box) {
  const int w = box.width(), h = box.height();
  return {box.left() + (w - 1) / 2, box.top() + (h - 1) / 2, 1 - w % 2, 1 - h % 2, (w - 1) / 2, (h - 1) / 2};
}

// visit(xLeft, xRight, yTop, yBottom) for every step of the walk.
template <class Visit>
void WalkBox(const QRect& box, Visit visit) {
  if (box.width() <= 0 || box.height() <= 0) return;
  const EllipseBox e = Measure(box);
  // A box one or two pixels high has no vertical semi-axis, so its columns are visited from the
  // centre outwards instead of walking a curve. A 2 x 2 box ends here too, with a single visit for
  // its four pixels.
  if (e.by == 0) {
    for (int x = 0; x <= e.bx; ++x) visit(e.cx - x, e.cx + e.ex + x, e.cy, e.cy + e.ey);
    return;
  }
  const int64_t a = e.by, A2 = a * a, B2 = int64_t{e.bx} * e.bx;
  // The same for a box one or two pixels wide: its rows are visited from the centre up and down.
  if (B2 == 0) {
    for (int y = 0; y <= e.by; ++y) visit(e.cx, e.cx + e.ex, e.cy - y, e.cy + e.ey + y);
    return;
  }
  // The ring walk gives offsets for one quadrant, and the visit mirrors them to the other three.
  // On an odd size, offset 0 makes both sides the same pixel, so a visitor must tolerate repeats.
  WalkEllipseRing(a, A2, B2, [&](int x, int y, EllipseRegion) {
    visit(e.cx - x, e.cx + e.ex + x, e.cy - y, e.cy + e.ey + y);
  });
}

}  // namespace

// The end point is left out only up to width 1; from width 2 on the result is the same as
// LineWithEnd.
void Line(Dib& dib, QPoint a, QPoint b, int colour, int width) { WalkLine(dib, a, b, colour, width, width > 1); }

void LineWithEnd(Dib& dib, QPoint a, QPoint b, int colour, int width) { WalkLine(dib, a, b, colour, width, true); }

void Dot(Dib& dib, QPoint p, int colour, int width) { Stamp(dib, p.x(), p.y(), colour, width); }

void Rectangle(Dib& dib, const QRect& box, int colour, int width, int fill) {
  if (box.width() <= 0 || box.height() <= 0) return;
  const int l = box.left(), t = box.top(), r = box.left() + box.width() - 1, b = box.top() + box.height() - 1;
  // Colour 0 is a valid fill, which is why a negative number stands for no fill. The fill covers
  // the whole box and the outline is then drawn over its border.
  if (fill >= 0)
    for (int y = t; y <= b; ++y) Row(dib, y, l, r, fill);
  const int w = std::max(1, width);
  for (int k = 0; k < w; ++k) {
    // Stops when the inward rings have met. A 4 x 4 box with width 5 draws ring 0 (0..3) and ring
    // 1 (1..2), and ends at ring 2, where left 2 has passed right 1.
    if (l + k > r - k || t + k > b - k) break;
    Row(dib, t + k, l + k, r - k, colour);
    Row(dib, b - k, l + k, r - k, colour);
    for (int y = t + k; y <= b - k; ++y) {
      SetPixel(dib, l + k, y, colour);
      SetPixel(dib, r - k, y, colour);
    }
  }
}

void Ellipse(Dib& dib, const QRect& box, int colour, int width, int fill) {
  // The fill goes first so that the outline rings below stay visible on top of it.
  if (fill >= 0)
    WalkBox(box, [&](int xl, int xr, int yt, int yb) {
      Row(dib, yt, xl, xr, fill);
      Row(dib, yb, xl, xr, fill);
    });
  const int w = std::max(1, width);
  for (int k = 0; k < w; ++k) {
    // Each ring is the ellipse of a box one pixel smaller on every side, so thickness grows inward
    // and never leaves the given box.
    const QRect ring = box.adjusted(k, k, -k, -k);
    if (ring.width() <= 0 || ring.height() <= 0) break;
    WalkBox(ring, [&](int xl, int xr, int yt, int yb) {
      SetPixel(dib, xl, yt, colour);
      SetPixel(dib, xr, yt, colour);
      SetPixel(dib, xl, yb, colour);
      SetPixel(dib, xr, yb, colour);
    });
  }
}

void HalfEllipse(Dib& dib, const QRect& box, bool upper, int colour, int width) {
  const int w = std::max(1, width);
  for (int k = 0; k < w; ++k) {
    const QRect ring = box.adjusted(k, k, -k, -k);
    if (ring.width() <= 0 || ring.height() <= 0) break;
    WalkBox(ring, [&](int xl, int xr, int yt, int yb) {
      // With an odd height the top and bottom centre rows are the same, so a step at offset 0
      // falls on the middle row in both halves.
      const int y = upper ? yt : yb;
      SetPixel(dib, xl, y, colour);
      SetPixel(dib, xr, y, colour);
    });
  }
}

int FloodFill(Dib& dib, int x, int y, int colour) {
  const int w = dib.GetWidth(), h = dib.GetHeight();
  if (x < 0 || y < 0 || x >= w || y >= h) return 0;
  const int target = dib.GetPixel(x, y);
  // Needed for the loop to end: painted pixels would otherwise still match the target and be
  // seeded again and again.
  if (target == colour) return 0;
  int changed = 0;
  std::vector<QPoint> stack{QPoint(x, y)};
  while (!stack.empty()) {
    const QPoint p = stack.back();
    stack.pop_back();
    // Spans: run left and right on the row, then look above and below.
    int l = p.x(), r = p.x();
    // A seed may have been painted by another span since it was pushed. Skipping it also keeps the
    // count right, as no pixel is counted twice.
    if (dib.GetPixel(l, p.y()) != target) continue;
    while (l > 0 && dib.GetPixel(l - 1, p.y()) == target) --l;
    while (r < w - 1 && dib.GetPixel(r + 1, p.y()) == target) ++r;
    for (int i = l; i <= r; ++i) dib.SetPixel(i, p.y(), colour);
    changed += r - l + 1;
    for (int dy : {-1, 1}) {
      const int ny = p.y() + dy;
      if (ny < 0 || ny >= h) continue;
      bool inRun = false;
      for (int i = l; i <= r; ++i) {
        const bool match = dib.GetPixel(i, ny) == target;
        // One seed per run of matching pixels is enough, since the span is widened when it is
        // popped. With matches at 2, 3 and 6 the seeds are 2 and 6.
        if (match && !inRun) stack.emplace_back(i, ny);
        inRun = match;
      }
    }
  }
  return changed;
}

void Text(Dib& dib, QPoint topLeft, const std::string& ansiText, const QFont& font, int colour) {
  if (ansiText.empty()) return;
  // The text is drawn on a transparent mask of the bitmap's size, which clips it and leaves its
  // alpha to tell which pixels take the colour number.
  QImage mask(dib.GetWidth(), dib.GetHeight(), QImage::Format_ARGB32);
  mask.fill(Qt::transparent);
  {
    QPainter p(&mask);
    QFont f = font;
    f.setStyleStrategy(QFont::NoAntialias);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    p.setFont(f);
    p.setPen(Qt::black);
    const QFontMetrics metrics(f);
    // drawText places the baseline, so the ascent is added to make topLeft the top of the text.
    p.drawText(QPoint(topLeft.x(), topLeft.y() + metrics.ascent()), FromAnsi(ansiText));
  }
  for (int y = 0; y < mask.height(); ++y)
    for (int x = 0; x < mask.width(); ++x)
      if (qAlpha(mask.pixel(x, y)) >= 128) dib.SetPixel(x, y, colour);
}

std::vector<QRgb> Palette(const Dib& dib, int count) {
  std::vector<QRgb> out;
  const int n = std::min(count, dib.GetColorTableEntries());
  for (int i = 0; i < n; ++i) out.push_back(qRgb((dib.GetColor(i) >> 16) & 0xFF, (dib.GetColor(i) >> 8) & 0xFF,
                                                 dib.GetColor(i) & 0xFF));
  return out;
}

int Nearest(QRgb colour, const std::vector<QRgb>& palette) { return imaging::NearestColorIndex(colour, palette); }

namespace {

// A bitmap of the size with the source's colour table; pixel(x, y) of the
// new one is source pixel at from(x, y).
template <class From>
std::unique_ptr<Dib> Remap(const Dib& source, int w, int h, From from) {
  auto out = Dib::Create(w, h, 8);
  if (!out) return nullptr;
  // The colour table goes along, so the copied numbers keep their colours.
  for (int i = 0; i < std::min(256, source.GetColorTableEntries()); ++i) out->SetColor(i, source.GetColor(i));
  for (int y = 0; y < h; ++y) {
    uint8_t* row = out->GetRow(y);
    for (int x = 0; x < w; ++x) {
      const QPoint p = from(x, y);
      row[x] = static_cast<uint8_t>(source.GetPixel(p.x(), p.y()));
    }
  }
  return out;
}

}  // namespace

std::unique_ptr<Dib> Mirrored(const Dib& dib) {
  const int w = dib.GetWidth();
  return Remap(dib, w, dib.GetHeight(), [w](int x, int y) { return QPoint(w - 1 - x, y); });
}

std::unique_ptr<Dib> Flipped(const Dib& dib) {
  const int h = dib.GetHeight();
  return Remap(dib, dib.GetWidth(), h, [h](int x, int y) { return QPoint(x, h - 1 - y); });
}

std::unique_ptr<Dib> RotatedRight(const Dib& dib) {
  // New (x, y) shows old (y, h - 1 - x).
  const int h = dib.GetHeight();
  // Width and height change places. For a bitmap 3 wide and 2 high the copy is 2 wide and 3 high,
  // and its (0, 0) shows old (0, 1), the bottom-left pixel.
  return Remap(dib, h, dib.GetWidth(), [h](int x, int y) { return QPoint(y, h - 1 - x); });
}

std::unique_ptr<Dib> Scaled(const Dib& dib, int width, int height) {
  const int64_t w = dib.GetWidth(), h = dib.GetHeight();
  return Remap(dib, width, height, [&](int x, int y) {
    // The product is 64-bit and the division rounds down. From 4 to 8 columns, new column 5 shows
    // 5 * 4 / 8 = 2; from 4 to 2, columns 0 and 2 are kept.
    return QPoint(static_cast<int>(x * w / width), static_cast<int>(y * h / height));
  });
}

std::unique_ptr<Dib> Part(const Dib& dib, int x, int y, int w, int h) {
  return Remap(dib, w, h, [&](int i, int j) { return QPoint(x + i, y + j); });
}

// Colour numbers are copied as they are, 0 included, so nothing is transparent and the colour
// table plays no part. x and y may be negative, since SetPixel drops what falls outside.
void Put(Dib& dib, int x, int y, const Dib& source, int w, int h) {
  for (int j = 0; j < std::min(h, source.GetHeight()); ++j)
    for (int i = 0; i < std::min(w, source.GetWidth()); ++i) SetPixel(dib, x + i, y + j, source.GetPixel(i, j));
}

std::string ToText(const Dib& dib) {
  std::string out;
  for (int y = 0; y < dib.GetHeight(); ++y) {
    for (int x = 0; x < dib.GetWidth(); ++x) {
      const int c = dib.GetPixel(x, y);
      // 10 is 'a' and 35 is 'z'; from 36 on the letters start again, so higher numbers share
      // letters.
      out += c < 10 ? static_cast<char>('0' + c) : static_cast<char>('a' + (c - 10) % 26);
    }
    out += '\n';
  }
  return out;
}

}  // namespace symbolpixels
