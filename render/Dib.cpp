/*
 * Creates, parses, edits, draws and saves bitmaps held as one block of bytes: header, colour
 * table, pixel rows. Create and FromBytes set the size fields before filling the block, and later
 * code computes its offsets from those fields, so block and fields must always agree. The pixel
 * accessors check their coordinates but GetRow does not, so code that works on whole rows clips
 * first. For the screen, pixels go through DIBToBitmap or, for zoomed 8-bit bitmaps, straight into
 * 32-bit lines.
 */
#include "render/Dib.h"

#include <QPainter>
#include <QRegion>
#include <QRect>
#include <QSaveFile>
#include <QString>

#include <algorithm>
#include <cstring>

namespace {

// Numbers are written and read byte by byte, lowest byte first, so the result depends neither on
// the machine's byte order nor on the alignment of p.
void PutU16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
void PutU32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
uint16_t GetU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
// Each byte is widened to 32 unsigned bits before its shift; otherwise a top byte of 0x80 or more
// would be shifted into the sign bit of an int.
uint32_t GetU32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}

// Zero and negative depths become 1, 16 becomes 24, and so does anything larger.
int RoundBits(int bits) {
  if (bits <= 1) return 1;
  if (bits <= 4) return 4;
  if (bits <= 8) return 8;
  return 24;
}

std::unique_ptr<Dib> Refuse(std::string* why, const char* text) {
  if (why) *why = text;
  return nullptr;
}

}  // namespace

std::unique_ptr<Dib> Dib::Create(int width, int height, int bitsPerPixel) {
  if (width < 1 || height < 1 || width > kMaxDimension || height > kMaxDimension) return nullptr;
  // The constructor is private, so make_unique cannot be used here.
  std::unique_ptr<Dib> dib(new Dib);
  dib->width_ = width;
  dib->height_ = height;
  dib->bitCount_ = RoundBits(bitsPerPixel);
  dib->colorEntries_ = dib->bitCount_ == 24 ? 0 : 1 << dib->bitCount_;
  // The size functions read the fields set above, so those come first. A 10 x 2 bitmap of 4 bits
  // takes 40 + 64 + 16 = 120 bytes, with rows of 8 bytes. The zeros also make the colour table
  // black.
  dib->bytes_.assign(kHeaderSize + dib->GetPaletteSize() + dib->GetBitsSize(), 0);
  dib->WriteHeader();
  return dib;
}

// Expects bytes_ to have its final size, with at least 40 bytes, and all size fields to be set.
void Dib::WriteHeader() {
  uint8_t* h = bytes_.data();
  PutU32(h, kHeaderSize);
  PutU32(h + 4, static_cast<uint32_t>(width_));
  PutU32(h + 8, static_cast<uint32_t>(height_));
  // The number of colour planes, which this format fixes at 1.
  PutU16(h + 12, 1);
  PutU16(h + 14, static_cast<uint16_t>(bitCount_));
  PutU32(h + 16, compression_);
  PutU32(h + 20, static_cast<uint32_t>(GetBitsSize()));
  PutU32(h + 24, 0);
  PutU32(h + 28, 0);
  PutU32(h + 32, 0);  // colour entries: all that the bit count allows
  PutU32(h + 36, 0);
}

std::unique_ptr<Dib> Dib::FromBytes(const uint8_t* bytes, size_t count, std::string* why, unsigned accept) {
  // Four bytes are enough to read the header's own size; the full length is checked once that size
  // is known.
  if (!bytes || count < 4) return Refuse(why, "bitmap shorter than its header");
  const uint32_t headerSize = GetU32(bytes);
  const bool core = headerSize == kCoreHeaderSize && (accept & kAcceptCoreHeader) != 0;
  if (headerSize != kHeaderSize && !core) return Refuse(why, "unknown bitmap header");
  // From here on every header field read below lies inside the given bytes.
  if (count < headerSize) return Refuse(why, "bitmap shorter than its header");
  int32_t width, height;
  uint16_t bits;
  uint32_t compression = 0, used = 0;
  if (core) {
    // A core header keeps its sizes as unsigned 16-bit numbers and has no compression or colour
    // count, so those two stay 0.
    width = GetU16(bytes + 4);
    height = GetU16(bytes + 6);
    bits = GetU16(bytes + 10);
  } else {
    width = static_cast<int32_t>(GetU32(bytes + 4));
    // Read as signed: a top-down bitmap has a negative height and fails the range check below.
    height = static_cast<int32_t>(GetU32(bytes + 8));
    bits = GetU16(bytes + 14);
    compression = GetU32(bytes + 16);
    used = GetU32(bytes + 32);
  }
  // This comes before any size is computed. At the limits the pixels take 24576 x 8192 bytes,
  // about 201 million, so the sums below cannot overflow.
  if (width < 1 || height < 1 || width > kMaxDimension || height > kMaxDimension)
    return Refuse(why, "bitmap size out of range");
  if (bits != 1 && bits != 4 && bits != 8 && bits != 24) return Refuse(why, "unsupported bits per pixel");
  if (compression != 0 && (accept & kAcceptCompressed) == 0) return Refuse(why, "compressed bitmap");
  uint32_t maxEntries = bits == 24 ? 256u : (1u << bits);
  // A count of 0 means the full table, or none for 24 bits. With 4 bits, 0 gives 16 entries, 5
  // gives 5, and 17 is refused.
  uint32_t entries = used != 0 ? used : (bits == 24 ? 0u : maxEntries);
  if (entries > maxEntries) return Refuse(why, "colour table too large");
  std::unique_ptr<Dib> dib(new Dib);
  // Must be set before the palette size is asked for, since the header size decides between 3 and
  // 4 bytes per colour.
  dib->headerSize_ = headerSize;
  dib->width_ = width;
  dib->height_ = height;
  dib->bitCount_ = bits;
  dib->compression_ = compression;
  dib->colorEntries_ = static_cast<int>(entries);
  size_t expected = headerSize + dib->GetPaletteSize() + dib->GetBitsSize();
  // Uncompressed data must match to the byte, row padding included. The length of compressed data
  // does not follow from its dimensions, so only the header and colour table must be complete.
  if (compression == 0 ? count != expected : count < headerSize + dib->GetPaletteSize())
    return Refuse(why, "bitmap sizes do not match its data");
  dib->bytes_.assign(bytes, bytes + count);
  if (compression != 0) {
    // Only the header and colour table are meaningful; keep the pixel area
    // addressable so that no accessor reads past the end.
    if (dib->bytes_.size() < expected) dib->bytes_.resize(expected, 0);
  }
  return dib;
}

// Offset 20 lies beyond the 12 bytes of a core header, so for such a bitmap the field is neither
// read nor written.
uint32_t Dib::GetHeaderImageSize() const { return HasCoreHeader() ? 0 : GetU32(bytes_.data() + 20); }

void Dib::SetHeaderImageSize(uint32_t size) {
  if (!HasCoreHeader()) PutU32(bytes_.data() + 20, size);
}

uint32_t Dib::GetColor(int i) const {
  if (i < 0 || i >= colorEntries_) return 0;
  const uint8_t* q = bytes_.data() + headerSize_ + static_cast<size_t>(i) * EntrySize();
  // Colours are stored blue first; a fourth byte, where there is one, is ignored.
  return (static_cast<uint32_t>(q[2]) << 16) | (static_cast<uint32_t>(q[1]) << 8) | q[0];
}

void Dib::SetColor(int i, uint32_t rgb) {
  if (i < 0 || i >= colorEntries_) return;
  uint8_t* q = bytes_.data() + headerSize_ + static_cast<size_t>(i) * EntrySize();
  q[0] = static_cast<uint8_t>(rgb);
  q[1] = static_cast<uint8_t>(rgb >> 8);
  q[2] = static_cast<uint8_t>(rgb >> 16);
  // After a core header the next byte already belongs to the next colour or to the pixels, so it
  // must not be touched.
  if (!HasCoreHeader()) q[3] = 0;
}

uint8_t* Dib::GetPixelAddress(int x, int y) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return nullptr;
  // Rounds down to the byte: x = 5 at 4 bits gives byte 2, x = 10 at 1 bit gives byte 1. For 24
  // bits it is the pixel's blue byte.
  return GetRow(y) + (static_cast<size_t>(x) * static_cast<size_t>(bitCount_)) / 8;
}

// Casting const away is fine here because the other overload only computes an address.
const uint8_t* Dib::GetPixelAddress(int x, int y) const { return const_cast<Dib*>(this)->GetPixelAddress(x, y); }

int Dib::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return -1;
  const uint8_t* row = GetRow(y);
  switch (bitCount_) {
    case 1:
      // The leftmost pixel is the highest bit: x = 10 is bit 5 of byte 1.
      return (row[x / 8] >> (7 - x % 8)) & 1;
    case 4:
      // Even columns are in the high four bits, odd ones in the low four.
      return x % 2 == 0 ? row[x / 2] >> 4 : row[x / 2] & 0x0F;
    case 8:
      return row[x];
    default:
      return -1;
  }
}

bool Dib::SetPixel(int x, int y, int index) {
  uint8_t* p = GetPixelAddress(x, y);
  if (!p) return false;
  switch (bitCount_) {
    case 1: {
      // The same bit order as in GetPixel: x = 10 gives mask 0x20. The other seven pixels of the
      // byte are kept.
      uint8_t mask = static_cast<uint8_t>(0x80 >> (x % 8));
      *p = (index & 1) ? (*p | mask) : static_cast<uint8_t>(*p & ~mask);
      return true;
    }
    case 4:
      if (x % 2 == 0)
        *p = static_cast<uint8_t>((*p & 0x0F) | ((index & 0x0F) << 4));
      else
        *p = static_cast<uint8_t>((*p & 0xF0) | (index & 0x0F));
      return true;
    case 8:
      *p = static_cast<uint8_t>(index);
      return true;
    default:
      // A 24-bit pixel has an address but no index, so nothing is written.
      return false;
  }
}

// ------------------------------------------------------------ helpers

std::unique_ptr<Dib> CreateDIB(int width, int height, int bitsPerPixel) {
  // The swap to 4 has to happen before Create, whose own rounding would turn a depth above 24 into
  // 24.
  return Dib::Create(width, height, bitsPerPixel > 24 ? 4 : bitsPerPixel);
}

std::unique_ptr<Dib> CopyDIB(const Dib* dib) { return dib ? std::make_unique<Dib>(*dib) : nullptr; }

uint8_t* GetDIBBits(Dib& dib) { return dib.GetBits(); }
int GetDIBWidth(const Dib& dib) { return dib.GetWidth(); }
int GetDIBHeight(const Dib& dib) { return dib.GetHeight(); }
int GetDIBColorCount(const Dib& dib) { return dib.GetColorTableEntries(); }
size_t GetDIBPaletteSize(const Dib& dib) { return dib.GetPaletteSize(); }
size_t GetDIBRowBytes(const Dib& dib) { return dib.GetRowBytes(); }

bool CompareDIBs(const Dib* a, const Dib* b) {
  // Two missing bitmaps are alike (two symbols without pictures compare
  // equal); one missing bitmap differs from any other.
  if (!a || !b) return a == b;
  // Colour tables are not compared, so bitmaps with the same indexes but different colours count
  // as equal.
  if (a->GetWidth() != b->GetWidth() || a->GetHeight() != b->GetHeight() || a->GetBitCount() != b->GetBitCount() ||
      a->GetCompression() != b->GetCompression())
    return false;
  size_t rowBytes = a->GetRowBytes();
  // Bits used in a row's last, partly filled byte. A width of 10 at 1 bit leaves 2, so one full
  // byte is compared and the second only under mask 0xC0.
  int tailBits = static_cast<int>((static_cast<size_t>(a->GetWidth()) * a->GetBitCount()) % 8);
  for (int r = 0; r < a->GetHeight(); ++r) {
    const uint8_t* ra = a->GetRow(r);
    const uint8_t* rb = b->GetRow(r);
    size_t full = tailBits ? rowBytes - 1 : rowBytes;
    if (std::memcmp(ra, rb, full) != 0) return false;
    if (tailBits) {
      uint8_t mask = static_cast<uint8_t>(0xFF << (8 - tailBits));
      if ((ra[full] & mask) != (rb[full] & mask)) return false;
    }
  }
  return true;
}

std::unique_ptr<Dib> CropDIB(const Dib& dib, int left, int top, int right, int bottom) {
  left = std::max(left, 0);
  top = std::max(top, 0);
  right = std::min(right, dib.GetWidth() - 1);
  bottom = std::min(bottom, dib.GetHeight() - 1);
  // Catches rectangles wholly outside the bitmap as well as reversed ones.
  if (right < left || bottom < top) return nullptr;
  auto out = Dib::Create(right - left + 1, bottom - top + 1, dib.GetBitCount());
  if (!out) return nullptr;
  // The new table always has the full number of entries for its depth; those that a short source
  // table lacks come out as 0, black.
  for (int i = 0; i < out->GetColorTableEntries(); ++i) out->SetColor(i, dib.GetColor(i));
  for (int y = top; y <= bottom; ++y) {
    // GetPixel and SetPixel do not handle 24 bits, so these rows are copied as bytes, 3 per pixel.
    if (dib.GetBitCount() == 24) {
      std::memcpy(out->GetRow(y - top), dib.GetRow(y) + static_cast<size_t>(left) * 3,
                  static_cast<size_t>(right - left + 1) * 3);
      continue;
    }
    for (int x = left; x <= right; ++x) out->SetPixel(x - left, y - top, dib.GetPixel(x, y));
  }
  return out;
}

bool CopyDIBBits(Dib& destination, const Dib& source) {
  // Only the total size counts, not shape or depth: 8 x 4 and 4 x 8 pixels of 8 bits both take 32
  // bytes and pass. Callers who want the same picture must match the layouts themselves.
  if (destination.GetBitsSize() != source.GetBitsSize()) return false;
  std::memcpy(destination.GetBits(), source.GetBits(), source.GetBitsSize());
  return true;
}

void BlitDIB(Dib& destination, int dstX, int dstY, int width, int height, const Dib& source, int srcX, int srcY,
             int transparent) {
  const int bits = source.GetBitCount();
  if (bits != destination.GetBitCount() || (bits != 1 && bits != 4 && bits != 8)) return;
  // The rectangle is cut to what lies inside both bitmaps, so no pixel is
  // read or written outside either of them.
  if (srcX < 0) width += srcX, dstX -= srcX, srcX = 0;
  if (srcY < 0) height += srcY, dstY -= srcY, srcY = 0;
  if (dstX < 0) width += dstX, srcX -= dstX, dstX = 0;
  if (dstY < 0) height += dstY, srcY -= dstY, dstY = 0;
  // Trims the far edges; a start beyond either bitmap makes the result zero or negative, which the
  // next test catches.
  width = std::min({width, source.GetWidth() - srcX, destination.GetWidth() - dstX});
  height = std::min({height, source.GetHeight() - srcY, destination.GetHeight() - dstY});
  if (width <= 0 || height <= 0) return;
  for (int row = 0; row < height; ++row) {
    const uint8_t* src = source.GetRow(srcY + row);
    uint8_t* dst = destination.GetRow(dstY + row);
    if (bits == 8) {
      for (int i = 0; i < width; ++i) {
        uint8_t v = src[srcX + i];
        // The byte is compared with an int, so a value outside 0..255, such as -1, matches nothing
        // and copies every pixel.
        if (v != transparent) dst[dstX + i] = v;
      }
    } else if (bits == 4) {
      for (int i = 0; i < width; ++i) {
        int v = source.GetPixel(srcX + i, srcY + row);
        if (transparent > 15 || v != transparent) destination.SetPixel(dstX + i, dstY + row, v);
      }
    } else if (width > 7 && srcX % 8 == dstX % 8 && transparent != 0 && transparent != 1) {
      // Same bit position in both rows: whole bytes, masks at the ends.
      int first = srcX / 8, last = (srcX + width - 1) / 8;
      // Distance in bytes between the two rows' positions, possibly negative; the bits need no
      // shifting as both start at the same position in a byte.
      int shift = dstX / 8 - first;
      for (int b = first; b <= last; ++b) {
        // srcX = 3 with width 10 covers bits 3 to 12: mask 0x1F in the first byte, 0xF8 in the
        // second. When one byte is both first and last, both masks apply.
        uint8_t mask = 0xFF;
        if (b == first) mask &= static_cast<uint8_t>(0xFF >> (srcX % 8));
        if (b == last) mask &= static_cast<uint8_t>(0xFF << (7 - (srcX + width - 1) % 8));
        uint8_t& d = dst[b + shift];
        d = static_cast<uint8_t>((d & ~mask) | (src[b] & mask));
      }
    } else {
      for (int i = 0; i < width; ++i) {
        int v = source.GetPixel(srcX + i, srcY + row);
        if (transparent == 0 && v == 0) continue;
        if (transparent == 1 && v == 1) continue;
        destination.SetPixel(dstX + i, dstY + row, v);
      }
    }
  }
}

void FillDIB(Dib& dib, int colour) {
  uint8_t value = static_cast<uint8_t>(colour);
  // Tests the whole colour, not its low byte, so 256 still fills with set bits.
  if (dib.GetBitCount() == 1) value = colour != 0 ? 0xFF : 0x00;
  if (dib.GetBitCount() == 4) value = static_cast<uint8_t>(((colour & 0x0F) << 4) | (colour & 0x0F));
  // Row padding is filled as well, which CompareDIBs does not notice.
  std::memset(dib.GetBits(), value, dib.GetBitsSize());
}

void SetDIBPixel(Dib& dib, int x, int y, int colour) {
  if (dib.GetBitCount() == 24) return;
  // SetPixel looks only at the lowest bit, so without this step an even colour such as 2 would
  // clear the pixel.
  dib.SetPixel(x, y, dib.GetBitCount() == 1 ? (colour != 0 ? 1 : 0) : colour);
}

int GetDIBPixel(const Dib& dib, int x, int y) {
  int v = dib.GetPixel(x, y);
  // A pixel outside the bitmap therefore cannot be told from one with index 0.
  return v < 0 ? 0 : v;
}

uint8_t* GetDIBPixelAddress(Dib& dib, int x, int y) { return dib.GetPixelAddress(x, y); }

std::vector<uint32_t> CreateDIBPalette(const Dib& dib) {
  std::vector<uint32_t> palette;
  palette.reserve(static_cast<size_t>(dib.GetColorTableEntries()));
  for (int i = 0; i < dib.GetColorTableEntries(); ++i) palette.push_back(dib.GetColor(i));
  return palette;
}

QImage DIBToBitmap(const Dib& dib) {
  if (dib.GetCompression() != 0) return QImage();
  int w = dib.GetWidth(), h = dib.GetHeight();
  if (dib.GetBitCount() == 24) {
    QImage out(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
      const uint8_t* row = dib.GetRow(y);
      QRgb* dst = reinterpret_cast<QRgb*>(out.scanLine(y));
      for (int x = 0; x < w; ++x) dst[x] = qRgb(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
    }
    return out;
  }
  // Every indexed depth becomes one byte per pixel, so 1- and 4-bit rows are unpacked below while
  // 8-bit rows are copied directly.
  QImage out(w, h, QImage::Format_Indexed8);
  QList<QRgb> table;
  // GetColor leaves the top byte 0, which Qt would read as fully transparent.
  for (int i = 0; i < dib.GetColorTableEntries(); ++i) table.append(dib.GetColor(i) | 0xFF000000u);
  // Indexes beyond a short colour table show black rather than failing.
  while (table.size() < (1 << dib.GetBitCount())) table.append(0xFF000000u);
  out.setColorTable(table);
  for (int y = 0; y < h; ++y) {
    uchar* dst = out.scanLine(y);
    if (dib.GetBitCount() == 8) {
      // Copies the width, not the stride, since the picture's lines have their own padding.
      std::memcpy(dst, dib.GetRow(y), static_cast<size_t>(w));
      continue;
    }
    for (int x = 0; x < w; ++x) dst[x] = static_cast<uchar>(dib.GetPixel(x, y));
  }
  return out;
}

void PaintDIB(QPainter& painter, const QRect& destination, const Dib& dib, const QRect& source) {
  QImage image = DIBToBitmap(dib);
  if (image.isNull()) return;
  // The painter belongs to the caller, so its mode is put back after drawing.
  QPainter::CompositionMode mode = painter.compositionMode();
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  painter.drawImage(destination, image, source);
  painter.setCompositionMode(mode);
}

void PaintDIBZoomed(QPainter& painter, const QPoint& topLeft, int zoomX, int zoomY, const Dib& dib,
                    const QRect& source, QImage& scratch) {
  // The zoom code below divides by zoomX and zoomY and reads one byte per pixel, so anything else
  // is handed on.
  if (dib.GetBitCount() != 8 || dib.GetCompression() != 0 || zoomX < 1 || zoomY < 1) {
    PaintDIB(painter, QRect(topLeft, QSize(source.width() * zoomX, source.height() * zoomY)), dib, source);
    return;
  }
  // Rows are read below without a bounds check, so the source is cut to the bitmap first.
  const QRect from = source & QRect(0, 0, dib.GetWidth(), dib.GetHeight());
  if (from.isEmpty()) return;
  // As DIBToBitmap shows them: opaque, black past a short colour table.
  QRgb colours[256];
  for (int i = 0; i < 256; ++i)
    colours[i] = i < dib.GetColorTableEntries() ? dib.GetColor(i) | 0xFF000000u : 0xFF000000u;
  // A destination point shifted by the pixels cut off the source's top-left.
  const QPoint at = topLeft + QPoint((from.left() - source.left()) * zoomX, (from.top() - source.top()) * zoomY);
  const QSize size(from.width() * zoomX, from.height() * zoomY);
  // Writes the source pixels, zoomed, to `target` (zoomed pixel (0, 0) at
  // `origin` in it) within `bounds` of the target.
  auto zoom = [&](QImage& target, const QPoint& origin, const QRect& bounds) {
    // In target coordinates; the caller's bounds must lie inside the target, because lines are
    // written without another check.
    const QRect shown = bounds & QRect(origin, size);
    if (shown.isEmpty()) return;
    const size_t rowBytes = static_cast<size_t>(shown.width()) * sizeof(QRgb);
    for (int ty = shown.top(); ty <= shown.bottom(); ++ty) {
      const int zy = ty - origin.y();
      auto* out = reinterpret_cast<QRgb*>(target.scanLine(ty)) + shown.left();
      // The later lines of one source row are copies of its first one shown.
      if (zy % zoomY != 0 && ty > shown.top()) {
        std::memcpy(out, reinterpret_cast<const QRgb*>(target.constScanLine(ty - 1)) + shown.left(), rowBytes);
        continue;
      }
      const uint8_t* in = dib.GetRow(from.top() + zy / zoomY) + from.left();
      const int first = shown.left() - origin.x();
      // The left edge may cut through a zoomed pixel: with first = 7 and zoomX = 3, source column
      // 2 starts with a run of 2, and later columns get the full 3.
      int x = first / zoomX, run = zoomX - first % zoomX, left = shown.width();
      if (zoomX == 1) {
        for (int i = 0; i < left; ++i) out[i] = colours[in[x + i]];
        continue;
      }
      while (left > 0) {
        const QRgb c = colours[in[x++]];
        // The right edge can cut the last run short.
        const int n = std::min(run, left);
        for (int k = 0; k < n; ++k) out[k] = c;
        out += n;
        left -= n;
        run = zoomX;
      }
    }
  };
  // Straight into the painter's own 32-bit picture when nothing stands
  // between (no transformation, no opacity, at most one clip rectangle):
  // what the painter would do with the zoomed pixels, without making them
  // first.
  QPaintDevice* device = painter.device();
  // The device type is what makes the cast to QImage below valid.
  if (device && device->devType() == QInternal::Image && painter.worldTransform().isIdentity() &&
      painter.opacity() == 1.0) {
    auto* image = static_cast<QImage*>(device);
    // All three formats keep a pixel as 0xAARRGGBB, and premultiplying does not change opaque
    // colours, so the same values suit each.
    const bool plain = image->format() == QImage::Format_RGB32 || image->format() == QImage::Format_ARGB32 ||
                       image->format() == QImage::Format_ARGB32_Premultiplied;
    // scanLine would first copy a picture that is shared, so direct writing needs an unshared one.
    // The pixel ratio must be 1 for painter coordinates to be pixels.
    if (plain && image->isDetached() && image->devicePixelRatio() == 1.0) {
      QRect bounds = image->rect();
      bool single = true;
      if (painter.hasClipping()) {
        const QRegion clip = painter.clipRegion();
        // A clip of several rectangles goes the slower way below, where the painter does the
        // clipping.
        single = clip.rectCount() <= 1;
        bounds &= clip.boundingRect();
      }
      if (single) {
        zoom(*image, at, bounds);
        return;
      }
    }
  }
  // The scratch picture only grows while its format fits: 100 x 50 with 60 x 80 needed becomes 100
  // x 80, so repeated paints seldom allocate.
  if (scratch.format() != QImage::Format_RGB32 || scratch.width() < size.width() || scratch.height() < size.height())
    scratch = QImage(size.expandedTo(scratch.size()), QImage::Format_RGB32);
  if (scratch.isNull()) return;
  // Just the area of this size is written and then drawn, so leftovers of earlier paints elsewhere
  // in the scratch picture stay hidden.
  zoom(scratch, QPoint(0, 0), QRect(QPoint(0, 0), size));
  const QPainter::CompositionMode mode = painter.compositionMode();
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  painter.drawImage(at, scratch, QRect(QPoint(0, 0), size));
  painter.setCompositionMode(mode);
}

int SaveDIBFile(const Dib* dib, const std::string& path) {
  if (!dib) return kSaveDibNoBitmap;
  // Only bitmaps with the 40-byte header make a file; the file is not even
  // created for an older header.
  if (dib->HasCoreHeader()) return kSaveDibCannotWrite;
  // A copy, because the image size may be changed in the header while the caller's bitmap stays as
  // it is.
  std::vector<uint8_t> bytes = dib->GetBytes();
  const size_t bitsOffset = dib->GetHeaderSize() + dib->GetPaletteSize();
  // Run-length compressed bitmaps keep their own image size; the others get
  // stride x height, which also goes into the header written.
  const bool runLength = dib->GetCompression() == 1 || dib->GetCompression() == 2;
  const uint32_t imageSize = runLength ? dib->GetHeaderImageSize() : static_cast<uint32_t>(dib->GetBitsSize());
  if (!runLength) PutU32(bytes.data() + 20, imageSize);
  // The size from a compressed bitmap's header may exceed the bytes held, so the write is limited
  // to what is there.
  const size_t written = std::min(bytes.size(), bitsOffset + imageSize);
  uint8_t header[14] = {'B', 'M'};
  // For a 10 x 2 bitmap of 4 bits the file size is 14 + 104 + 16 = 134 and the pixels start at
  // 118.
  PutU32(header + 2, static_cast<uint32_t>(14 + bitsOffset + imageSize));
  PutU32(header + 10, static_cast<uint32_t>(14 + bitsOffset));
  QSaveFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::WriteOnly)) return kSaveDibCannotWrite;
  // The order matters: commit puts the file in place and is reached only when both writes took
  // every byte. On an early return the destructor discards the temporary file.
  if (file.write(reinterpret_cast<const char*>(header), sizeof header) != static_cast<qint64>(sizeof header) ||
      file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(written)) !=
          static_cast<qint64>(written) ||
      !file.commit())
    return kSaveDibCannotWrite;
  return kSaveDibDone;
}
