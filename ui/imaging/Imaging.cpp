/*
 * Turns pictures into palette pictures and bitmaps with Qt Gui and writes them out. A save goes
 * through ImageToDib, which asks CreatePalette for a palette when the picture does not fit the
 * depth, then ChangeColorResolution for the indexes, and copies the result into a Dib.
 * CreatePalette counts the colours and leaves the merging to MedianCut; the colour search of both
 * reducers ends in NearestColorIndex, through NearestMap when they go pixel by pixel. Functions
 * that return bool assign their output picture last, so a failure leaves the caller's picture as
 * it was. No state is kept between calls.
 */
#include "ui/imaging/Imaging.h"

#include <QGuiApplication>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QString>
#include <QWindow>

#include <algorithm>
#include <array>
#include <unordered_map>

namespace imaging {

namespace {

// Squared, so that no root is needed: only the order of distances matters. Alpha plays no part.
// The largest value, black against white, is 3 * 255 * 255 = 195075 and fits an int easily.
int Distance(QRgb a, QRgb b) {
  int dr = qRed(a) - qRed(b);
  int dg = qGreen(a) - qGreen(b);
  int db = qBlue(a) - qBlue(b);
  return dr * dr + dg * dg + db * db;
}

// Nearest-colour look-up with a cache of the colours seen, which keeps big
// pictures with few colours fast.
class NearestMap {
 public:
  // The palette is held by reference, so it must outlive the map and must not change while the map
  // is in use, or cached indexes would go stale.
  explicit NearestMap(const std::vector<QRgb>& palette) : palette_(palette) {}
  int Find(QRgb color) {
    // Forces alpha to opaque so that colours that differ only in the top byte share one cache
    // entry.
    color |= 0xFF000000u;
    auto it = cache_.find(color);
    if (it != cache_.end()) return it->second;
    int index = NearestColorIndex(color, palette_);
    // The cache stops growing at 65536 colours to bound its memory. Later new colours still get
    // the right index, but by a full palette search each time.
    if (cache_.size() < 65536) cache_.emplace(color, index);
    return index;
  }

 private:
  const std::vector<QRgb>& palette_;
  std::unordered_map<QRgb, int> cache_;
};

int Clamp255(int v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }

// The pixels are not initialised here; the caller has to fill every row. A null picture comes back
// when Qt cannot allocate the size, so test for that before touching scan lines.
QImage WithPalette(int width, int height, const std::vector<QRgb>& palette) {
  QImage out(width, height, QImage::Format_Indexed8);
  if (out.isNull()) return out;
  QList<QRgb> table(palette.begin(), palette.end());
  out.setColorTable(table);
  return out;
}

// Expects rgb in a 32-bit format and out as Indexed8 of the same size. The narrowing to uchar
// holds because ChangeColorResolution never passes more than 256 palette entries.
void ReduceNearest(const QImage& rgb, const std::vector<QRgb>& palette, QImage& out) {
  NearestMap map(palette);
  for (int y = 0; y < rgb.height(); ++y) {
    const QRgb* src = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
    uchar* dst = out.scanLine(y);
    for (int x = 0; x < rgb.width(); ++x) dst[x] = static_cast<uchar>(map.Find(src[x]));
  }
}

// Floyd-Steinberg: each pixel's rounding error goes 7/16 right, 3/16 down
// left, 5/16 down and 1/16 down right.
void ReduceDiffused(const QImage& rgb, const std::vector<QRgb>& palette, QImage& out) {
  int w = rgb.width();
  // Errors are kept in sixteenths, one slot per channel, with pixel x at slot x + 1. The spare
  // slot at each end takes the error that falls off the left or right edge, so the inner loop
  // needs no edge tests.
  std::vector<std::array<int, 3>> current(static_cast<size_t>(w) + 2), next(static_cast<size_t>(w) + 2);
  NearestMap map(palette);
  for (int y = 0; y < rgb.height(); ++y) {
    std::fill(next.begin(), next.end(), std::array<int, 3>{0, 0, 0});
    const QRgb* src = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
    uchar* dst = out.scanLine(y);
    for (int x = 0; x < w; ++x) {
      // With black and white as the palette, a grey of 100 becomes black with an error of 100. Its
      // right neighbour receives 700 sixteenths, which is 43, so an equal grey there counts as 143
      // and becomes white with an error of -112.
      const auto& e = current[static_cast<size_t>(x) + 1];
      // Clamping keeps qRgb within its 0 to 255 range, and as the error is measured from the
      // clamped value, it cannot build up without limit where the palette lacks a colour.
      int r = Clamp255(qRed(src[x]) + e[0] / 16);
      int g = Clamp255(qGreen(src[x]) + e[1] / 16);
      int b = Clamp255(qBlue(src[x]) + e[2] / 16);
      int index = map.Find(qRgb(r, g, b));
      dst[x] = static_cast<uchar>(index);
      QRgb chosen = palette[static_cast<size_t>(index)];
      int err[3] = {r - qRed(chosen), g - qGreen(chosen), b - qBlue(chosen)};
      for (int c = 0; c < 3; ++c) {
        current[static_cast<size_t>(x) + 2][static_cast<size_t>(c)] += err[c] * 7;
        next[static_cast<size_t>(x)][static_cast<size_t>(c)] += err[c] * 3;
        next[static_cast<size_t>(x) + 1][static_cast<size_t>(c)] += err[c] * 5;
        next[static_cast<size_t>(x) + 2][static_cast<size_t>(c)] += err[c] * 1;
      }
    }
    // The errors gathered for the row below become the current ones; the old row is cleared at the
    // top of the next pass.
    std::swap(current, next);
  }
}

// Median cut: the box of colours with the widest channel range is split at
// the median of that channel until there are enough boxes; each box gives
// the average of its colours, weighted by their pixel counts.
struct ColorCount {
  QRgb color;
  uint32_t count;
};

// Takes the colours by value because it sorts them in place. A box is a half-open index range into
// that array, and a split sorts only its own range, so the other boxes stay valid.
std::vector<QRgb> MedianCut(std::vector<ColorCount> colors, int maxColors) {
  struct Box {
    size_t begin, end;
  };
  auto channel = [](QRgb c, int ch) { return ch == 0 ? qRed(c) : (ch == 1 ? qGreen(c) : qBlue(c)); };
  auto widest = [&](const Box& b, int& range) {
    int best = 0;
    range = -1;
    for (int ch = 0; ch < 3; ++ch) {
      int lo = 255, hi = 0;
      for (size_t i = b.begin; i < b.end; ++i) {
        lo = std::min(lo, channel(colors[i].color, ch));
        hi = std::max(hi, channel(colors[i].color, ch));
      }
      if (hi - lo > range) {
        range = hi - lo;
        best = ch;
      }
    }
    return best;
  };
  std::vector<Box> boxes{{0, colors.size()}};
  while (static_cast<int>(boxes.size()) < maxColors) {
    // pickRange starts at 0, so only a box with two or more colours that really differ can be
    // picked. When none is left, the palette ends up shorter than maxColors.
    int pick = -1, pickRange = 0, pickChannel = 0;
    for (size_t i = 0; i < boxes.size(); ++i) {
      if (boxes[i].end - boxes[i].begin < 2) continue;
      int range = 0;
      int ch = widest(boxes[i], range);
      if (range > pickRange) {
        pick = static_cast<int>(i);
        pickRange = range;
        pickChannel = ch;
      }
    }
    if (pick < 0) break;
    Box b = boxes[static_cast<size_t>(pick)];
    std::sort(colors.begin() + static_cast<long>(b.begin), colors.begin() + static_cast<long>(b.end),
              [&](const ColorCount& x, const ColorCount& y) {
                return channel(x.color, pickChannel) < channel(y.color, pickChannel);
              });
    uint64_t total = 0;
    for (size_t i = b.begin; i < b.end; ++i) total += colors[i].count;
    uint64_t half = 0;
    size_t split = b.begin + 1;
    // The median is by pixel count, not by number of colours: counts 5, 1, 1, 1 total 8, and 5 * 2
    // >= 8 already splits after the first colour. Stopping before the last entry leaves at least
    // one colour in both halves.
    for (size_t i = b.begin; i < b.end - 1; ++i) {
      half += colors[i].count;
      split = i + 1;
      if (half * 2 >= total) break;
    }
    boxes[static_cast<size_t>(pick)] = {b.begin, split};
    boxes.push_back({split, b.end});
  }
  std::vector<QRgb> palette;
  for (const Box& b : boxes) {
    uint64_t r = 0, g = 0, bl = 0, n = 0;
    for (size_t i = b.begin; i < b.end; ++i) {
      r += static_cast<uint64_t>(qRed(colors[i].color)) * colors[i].count;
      g += static_cast<uint64_t>(qGreen(colors[i].color)) * colors[i].count;
      bl += static_cast<uint64_t>(qBlue(colors[i].color)) * colors[i].count;
      n += colors[i].count;
    }
    // Only an empty colour list gives a box without pixels; skipping it avoids a division by zero.
    if (n == 0) continue;
    // Adding n / 2 rounds to nearest: red 10 on three pixels and 13 on one sum to 43, and (43 + 2)
    // / 4 gives 11.
    palette.push_back(qRgb(static_cast<int>((r + n / 2) / n), static_cast<int>((g + n / 2) / n),
                           static_cast<int>((bl + n / 2) / n)));
  }
  return palette;
}

// Rounds up to the next depth used for the bitmap: 2 becomes 4, 5 becomes 8, and anything above 8,
// such as 16, becomes 24.
int BitsFor(int bitsPerPixel) {
  if (bitsPerPixel <= 1) return 1;
  if (bitsPerPixel <= 4) return 4;
  if (bitsPerPixel <= 8) return 8;
  return 24;
}

}  // namespace

// An empty palette gives 0, which is no valid index, so callers have to rule that case out first.
// The strict comparison below is what lets the lower index win a tie.
int NearestColorIndex(QRgb color, const std::vector<QRgb>& palette) {
  int best = 0;
  int bestDistance = 0x7FFFFFFF;
  for (size_t i = 0; i < palette.size(); ++i) {
    int d = Distance(color, palette[i]);
    if (d < bestDistance) {
      bestDistance = d;
      best = static_cast<int>(i);
      if (d == 0) break;
    }
  }
  return best;
}

bool LoadPicture(const std::string& path, QImage& image, PictureInfo* info) {
  QImageReader reader(QString::fromStdString(path));
  reader.setDecideFormatFromContent(true);
  // Asked before read() moves through the file, since the format is detected from the content.
  const QByteArray format = reader.format();
  // A picture from outside is measured before it is decoded: no larger than
  // a bitmap the program takes (a damaged or hostile size field must not
  // allocate a giant picture).
  const QSize declared = reader.size();
  if (declared.width() > Dib::kMaxDimension || declared.height() > Dib::kMaxDimension) return false;
  QImage loaded = reader.read();
  if (loaded.isNull()) return false;
  image = loaded;
  if (info) {
    info->width = loaded.width();
    info->height = loaded.height();
    info->bitsPerPixel = loaded.depth();
    info->format = format.toStdString();
  }
  return true;
}

bool ChangeColorResolution(const QImage& in, int bitsPerPixel, const std::vector<QRgb>& palette, int colorCount,
                           Dither dither, QImage& out) {
  if (in.isNull() || palette.empty() || colorCount < 1) return false;
  if (bitsPerPixel != 1 && bitsPerPixel != 4 && bitsPerPixel != 8) return false;
  // The tightest of three limits wins: a palette of 256 with colorCount 20 at 4 bits uses 16
  // entries. colorCount was checked to be positive above, as a negative one would turn huge in the
  // cast.
  size_t n = std::min({palette.size(), static_cast<size_t>(colorCount), static_cast<size_t>(1) << bitsPerPixel});
  std::vector<QRgb> used;
  used.reserve(n);
  // Opaque alpha on both sides lets the index-keeping test below compare whole values.
  for (size_t i = 0; i < n; ++i) used.push_back(palette[i] | 0xFF000000u);
  QImage result = WithPalette(in.width(), in.height(), used);
  if (result.isNull()) return false;
  // The short cut serves nearest colour only: with error diffusion the result of a pixel depends
  // on its neighbours, not just on its index.
  if (in.format() == QImage::Format_Indexed8 && dither == Dither::NearestColor) {
    // One look-up per colour-table entry instead of per pixel. An entry that
    // already is the palette's colour at its own index keeps its index, so
    // a picture in the palette stays index for index even where the palette
    // holds a colour twice.
    QList<QRgb> table = in.colorTable();
    // Indexes beyond the picture's colour table map to 0, so the pixel loop can look up any byte
    // value.
    std::vector<uchar> map(256, 0);
    for (int i = 0; i < table.size() && i < 256; ++i) {
      QRgb color = table[i] | 0xFF000000u;
      bool same = static_cast<size_t>(i) < used.size() && used[static_cast<size_t>(i)] == color;
      map[static_cast<size_t>(i)] = static_cast<uchar>(same ? i : NearestColorIndex(color, used));
    }
    for (int y = 0; y < in.height(); ++y) {
      const uchar* src = in.constScanLine(y);
      uchar* dst = result.scanLine(y);
      for (int x = 0; x < in.width(); ++x) dst[x] = map[src[x]];
    }
  } else {
    // Both reducers read scan lines as QRgb, which needs 32 bits per pixel.
    QImage rgb = in.convertToFormat(QImage::Format_RGB32);
    if (dither == Dither::ErrorDiffusion)
      ReduceDiffused(rgb, used, result);
    else
      ReduceNearest(rgb, used, result);
  }
  // Assigned only after the last read of the input, so in and out may be the same picture.
  out = result;
  return true;
}

bool Resize(const QImage& in, int width, int height, QImage& out) {
  if (in.isNull() || width < 1 || height < 1) return false;
  // Smoothing would blend neighbours into colours the table does not hold, so palette pictures
  // take the nearest pixel instead.
  bool indexed = in.format() == QImage::Format_Indexed8 || in.format() == QImage::Format_Mono ||
                 in.format() == QImage::Format_MonoLSB;
  QImage result = in.scaled(width, height, Qt::IgnoreAspectRatio,
                            indexed ? Qt::FastTransformation : Qt::SmoothTransformation);
  if (result.isNull()) return false;
  out = result;
  return true;
}

std::unique_ptr<Dib> ImageToDib(const QImage& image, int bitsPerPixel) {
  if (image.isNull()) return nullptr;
  int bits = BitsFor(bitsPerPixel);
  auto dib = Dib::Create(image.width(), image.height(), bits);
  if (!dib) return nullptr;
  // A 24-bit row stores its bytes as blue, green, red, the reverse of the order in QRgb's name. No
  // palette is involved, so this depth returns early.
  if (bits == 24) {
    QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y) {
      const QRgb* src = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
      uint8_t* row = dib->GetRow(y);
      for (int x = 0; x < rgb.width(); ++x) {
        row[3 * x] = static_cast<uint8_t>(qBlue(src[x]));
        row[3 * x + 1] = static_cast<uint8_t>(qGreen(src[x]));
        row[3 * x + 2] = static_cast<uint8_t>(qRed(src[x]));
      }
    }
    return dib;
  }
  int maxColors = 1 << bits;
  QImage indexed;
  // From here bits is 1, 4 or 8. A table that fits is taken over as it is, which keeps index
  // meanings intact; a 256-colour picture saved at 4 bits has to be reduced.
  if (image.format() == QImage::Format_Indexed8 && image.colorCount() <= maxColors) {
    indexed = image;
  } else if ((image.format() == QImage::Format_Mono || image.format() == QImage::Format_MonoLSB) &&
             image.colorCount() <= maxColors) {
    // Widened to one byte per pixel, because the copy loop below reads src[x] as an index.
    indexed = image.convertToFormat(QImage::Format_Indexed8);
  } else {
    std::vector<QRgb> palette = CreatePalette(image, maxColors);
    if (palette.empty() ||
        !ChangeColorResolution(image, bits, palette, maxColors, Dither::NearestColor, indexed))
      return nullptr;
  }
  QList<QRgb> table = indexed.colorTable();
  // The mask strips the alpha byte and leaves the plain 0xRRGGBB value.
  for (int i = 0; i < table.size() && i < maxColors; ++i) dib->SetColor(i, table[i] & 0xFFFFFFu);
  for (int y = 0; y < indexed.height(); ++y) {
    const uchar* src = indexed.constScanLine(y);
    for (int x = 0; x < indexed.width(); ++x) dib->SetPixel(x, y, src[x]);
  }
  return dib;
}

std::vector<QRgb> CreatePalette(const QImage& image, int maxColors) {
  if (image.isNull() || maxColors < 1) return {};
  if (image.format() == QImage::Format_Indexed8 || image.format() == QImage::Format_Mono ||
      image.format() == QImage::Format_MonoLSB) {
    QList<QRgb> table = image.colorTable();
    // The table is returned in its own order, duplicates and unused entries included, so pixel
    // indexes still match it. A table that is too large is ignored, and the colours actually
    // present in the pixels are counted instead.
    if (table.size() <= maxColors) {
      std::vector<QRgb> palette;
      for (QRgb c : table) palette.push_back(c | 0xFF000000u);
      return palette;
    }
  }
  QImage rgb = image.convertToFormat(QImage::Format_RGB32);
  std::unordered_map<QRgb, uint32_t> histogram;
  for (int y = 0; y < rgb.height(); ++y) {
    const QRgb* src = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
    for (int x = 0; x < rgb.width(); ++x) ++histogram[src[x] | 0xFF000000u];
  }
  std::vector<ColorCount> colors;
  colors.reserve(histogram.size());
  for (const auto& [color, count] : histogram) colors.push_back({color, count});
  // A stable order, so that equal pictures always give the same palette.
  std::sort(colors.begin(), colors.end(), [](const ColorCount& a, const ColorCount& b) { return a.color < b.color; });
  // Few enough colours need no merging: the palette is then exact, ordered by colour value.
  if (static_cast<int>(colors.size()) <= maxColors) {
    std::vector<QRgb> palette;
    for (const ColorCount& c : colors) palette.push_back(c.color);
    return palette;
  }
  return MedianCut(std::move(colors), maxColors);
}

void PaintScaled(QPainter& painter, const QRect& destination, const QImage& image) {
  if (image.isNull()) return;
  // The caller's mode is put back afterwards. Source mode also copies transparency instead of
  // blending it with what was there.
  QPainter::CompositionMode mode = painter.compositionMode();
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  painter.drawImage(destination, image);
  painter.setCompositionMode(mode);
}

QImage CaptureWindowArea(QWindow& window, const QRect& area) {
  QScreen* screen = window.screen();
  if (!screen) screen = QGuiApplication::primaryScreen();
  if (!screen) return QImage();
  QPixmap pixmap = screen->grabWindow(window.winId(), area.x(), area.y(), area.width(), area.height());
  return pixmap.toImage();
}

bool SaveBitmapFile(const QImage& image, const std::string& path, int bitsPerPixel) {
  auto dib = ImageToDib(image, bitsPerPixel);
  // SaveDIBFile reports success as 0. A null bitmap stops the expression before the save is tried.
  return dib && SaveDIBFile(dib.get(), path) == 0;
}

}  // namespace imaging
