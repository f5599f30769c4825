/*
 * Builds, checks, edits, compares, draws and saves bitmaps held as one byte block of header,
 * colour table and pixel rows. Create makes a blank block and FromBytes adopts a stored one after
 * checking it; both set the size fields first, because the table size, stride and pixel offset are
 * computed from them. The free functions go through the row, pixel and colour accessors, so the
 * bottom-up row order stays inside the class. Saving puts a 14-byte file header before the
 * unchanged block.
 */
#include "ui/imaging/Dib.h"

#include <QImage>
#include <QPainter>
#include <QRect>
#include <QSaveFile>
#include <QString>

#include <algorithm>
#include <cstring>

namespace {

// Written byte by byte, low byte first, so the stored layout does not depend on the machine's byte
// order or on alignment.
void PutU16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
void PutU32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
uint16_t GetU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t GetU32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}

// Rounds up to the next supported depth, with 24 as the ceiling: 2 gives 4, 16 gives 24, and 32
// also gives 24.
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
  std::unique_ptr<Dib> dib(new Dib);
  dib->width_ = width;
  dib->height_ = height;
  dib->bitCount_ = RoundBits(bitsPerPixel);
  dib->colorEntries_ = dib->bitCount_ == 24 ? 0 : 1 << dib->bitCount_;
  // Needs the width, height, depth and entry count set above. A 10 x 2 bitmap of 4 bits takes 40 +
  // 16 * 4 + 2 * 8 = 120 bytes: its rows hold 5 pixel bytes, padded to 8.
  dib->bytes_.assign(kHeaderSize + dib->GetPaletteSize() + dib->GetBitsSize(), 0);
  dib->WriteHeader();
  return dib;
}

// Runs after the fields are set and bytes_ is sized, as it writes into the first 40 bytes.
// FromBytes does not call it, so an adopted bitmap keeps its header bytes as they came.
void Dib::WriteHeader() {
  uint8_t* h = bytes_.data();
  PutU32(h, kHeaderSize);
  PutU32(h + 4, static_cast<uint32_t>(width_));
  PutU32(h + 8, static_cast<uint32_t>(height_));
  PutU16(h + 12, 1);
  PutU16(h + 14, static_cast<uint16_t>(bitCount_));
  PutU32(h + 16, compression_);
  PutU32(h + 20, static_cast<uint32_t>(GetBitsSize()));
  PutU32(h + 24, 0);
  PutU32(h + 28, 0);
  PutU32(h + 32, 0);  // colour entries: all that the bit count allows
  PutU32(h + 36, 0);
}

std::unique_ptr<Dib> Dib::FromBytes(const uint8_t* bytes, size_t count, std::string* why, bool allowCompressed) {
  if (!bytes || count < kHeaderSize) return Refuse(why, "bitmap shorter than its header");
  if (GetU32(bytes) != kHeaderSize) return Refuse(why, "unknown bitmap header");
  int32_t width = static_cast<int32_t>(GetU32(bytes + 4));
  // Read as signed, so the negative height that marks a top-down bitmap fails the range check
  // below instead of passing as a huge number.
  int32_t height = static_cast<int32_t>(GetU32(bytes + 8));
  uint16_t bits = GetU16(bytes + 14);
  uint32_t compression = GetU32(bytes + 16);
  uint32_t used = GetU32(bytes + 32);
  if (width < 1 || height < 1 || width > kMaxDimension || height > kMaxDimension)
    return Refuse(why, "bitmap size out of range");
  if (bits != 1 && bits != 4 && bits != 8 && bits != 24) return Refuse(why, "unsupported bits per pixel");
  if (compression != 0 && !allowCompressed) return Refuse(why, "compressed bitmap");
  uint32_t maxEntries = bits == 24 ? 256u : (1u << bits);
  // A count of 0 means the full table for indexed depths (16 entries at 4 bits) and no table at 24
  // bits. A 24-bit bitmap may still carry up to 256 entries; they count towards the pixel offset.
  uint32_t entries = used != 0 ? used : (bits == 24 ? 0u : maxEntries);
  if (entries > maxEntries) return Refuse(why, "colour table too large");
  std::unique_ptr<Dib> dib(new Dib);
  dib->width_ = width;
  dib->height_ = height;
  dib->bitCount_ = bits;
  dib->compression_ = compression;
  dib->colorEntries_ = static_cast<int>(entries);
  size_t expected = kHeaderSize + dib->GetPaletteSize() + dib->GetBitsSize();
  // Uncompressed data must match to the byte, so a short or overlong block is refused. Compressed
  // pixel data has no size that follows from the dimensions, so only the header and table must be
  // present.
  if (compression == 0 ? count != expected : count < kHeaderSize + dib->GetPaletteSize())
    return Refuse(why, "bitmap sizes do not match its data");
  dib->bytes_.assign(bytes, bytes + count);
  if (compression != 0) {
    // Only the header and colour table are meaningful; keep the pixel area
    // addressable so that no accessor reads past the end.
    if (dib->bytes_.size() < expected) dib->bytes_.resize(expected, 0);
  }
  return dib;
}

uint32_t Dib::GetColor(int i) const {
  if (i < 0 || i >= colorEntries_) return 0;
  const uint8_t* q = bytes_.data() + kHeaderSize + static_cast<size_t>(i) * 4;
  // Entries are stored blue, green, red, so the bytes are swapped round to give 0xRRGGBB; SetColor
  // does the reverse.
  return (static_cast<uint32_t>(q[2]) << 16) | (static_cast<uint32_t>(q[1]) << 8) | q[0];
}

void Dib::SetColor(int i, uint32_t rgb) {
  if (i < 0 || i >= colorEntries_) return;
  uint8_t* q = bytes_.data() + kHeaderSize + static_cast<size_t>(i) * 4;
  q[0] = static_cast<uint8_t>(rgb);
  q[1] = static_cast<uint8_t>(rgb >> 8);
  q[2] = static_cast<uint8_t>(rgb >> 16);
  q[3] = 0;
}

uint8_t* Dib::GetPixelAddress(int x, int y) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return nullptr;
  // Rounds down to the byte that holds the pixel: at 4 bits, x = 5 gives 20 / 8 = byte 2, shared
  // with x = 4.
  return GetRow(y) + (static_cast<size_t>(x) * static_cast<size_t>(bitCount_)) / 8;
}

int Dib::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return -1;
  const uint8_t* row = GetRow(y);
  switch (bitCount_) {
    case 1:
      // The leftmost pixel is the highest bit: x = 10 is read from byte 1, shifted right by 5.
      return (row[x / 8] >> (7 - x % 8)) & 1;
    case 4:
      return x % 2 == 0 ? row[x / 2] >> 4 : row[x / 2] & 0x0F;
    case 8:
      return row[x];
    default:
      return -1;
  }
}

bool Dib::SetPixel(int x, int y, int index) {
  // The address carries the bounds check for all depths. At 1 and 4 bits the byte also holds
  // neighbouring pixels, so the cases below replace only this pixel's bits. A 24-bit bitmap is
  // left unchanged and answers false.
  uint8_t* p = GetPixelAddress(x, y);
  if (!p) return false;
  switch (bitCount_) {
    case 1: {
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
      return false;
  }
}

// ------------------------------------------------------------ services

std::unique_ptr<Dib> CreateDIB(int width, int height, int bitsPerPixel) {
  return Dib::Create(width, height, bitsPerPixel);
}

std::unique_ptr<Dib> CopyDIB(const Dib* dib) { return dib ? std::make_unique<Dib>(*dib) : nullptr; }

bool CompareDIBs(const Dib* a, const Dib* b) {
  // Two null pointers count as equal, one null as different. Colour tables are not compared, so
  // equal indexes with other colours still match.
  if (!a || !b) return a == b;
  if (a->GetWidth() != b->GetWidth() || a->GetHeight() != b->GetHeight() || a->GetBitCount() != b->GetBitCount())
    return false;
  size_t rowBytes = a->GetRowBytes();
  // Pixel bits in a partly used last byte. A 1-bit row of width 10 has 2 of them: one full byte is
  // compared whole, the second under mask 0xC0, so the unused bits cannot make a difference.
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
  // Both corners are inclusive, hence the limits of width - 1 and height - 1 and the + 1 in the
  // new size. Clipping first keeps the row and pixel reads below inside the source.
  left = std::max(left, 0);
  top = std::max(top, 0);
  right = std::min(right, dib.GetWidth() - 1);
  bottom = std::min(bottom, dib.GetHeight() - 1);
  if (right < left || bottom < top) return nullptr;
  auto out = Dib::Create(right - left + 1, bottom - top + 1, dib.GetBitCount());
  if (!out) return nullptr;
  // Runs over the new bitmap's full table. If the source has fewer entries, GetColor answers 0 for
  // the rest and they stay black.
  for (int i = 0; i < out->GetColorTableEntries(); ++i) out->SetColor(i, dib.GetColor(i));
  for (int y = top; y <= bottom; ++y) {
    // GetPixel answers -1 at 24 bits, so these rows are copied as bytes. Indexed pixels go one at
    // a time, because at 1 and 4 bits the left edge may fall inside a byte.
    if (dib.GetBitCount() == 24) {
      std::memcpy(out->GetRow(y - top), dib.GetRow(y) + static_cast<size_t>(left) * 3,
                  static_cast<size_t>(right - left + 1) * 3);
      continue;
    }
    for (int x = left; x <= right; ++x) out->SetPixel(x - left, y - top, dib.GetPixel(x, y));
  }
  return out;
}

void FillDIB(Dib& dib, int index) {
  uint8_t value = static_cast<uint8_t>(index);
  if (dib.GetBitCount() == 1) value = (index & 1) ? 0xFF : 0x00;
  // Index 5 becomes 0x55, so both pixels of each byte get it. The fill also covers row padding,
  // which CompareDIBs ignores.
  if (dib.GetBitCount() == 4) value = static_cast<uint8_t>(((index & 0x0F) << 4) | (index & 0x0F));
  std::memset(dib.GetBits(), value, dib.GetBitsSize());
}

std::vector<uint32_t> CreateDIBPalette(const Dib& dib) {
  std::vector<uint32_t> palette;
  palette.reserve(static_cast<size_t>(dib.GetColorTableEntries()));
  for (int i = 0; i < dib.GetColorTableEntries(); ++i) palette.push_back(dib.GetColor(i));
  return palette;
}

namespace imaging {
QImage DibToImage(const Dib& dib);
}

void PaintDIB(QPainter& painter, const QRect& destination, const Dib& dib, const QRect& source) {
  QImage image = imaging::DibToImage(dib);
  if (image.isNull()) return;
  QPainter::CompositionMode mode = painter.compositionMode();
  // Source mode overwrites the destination instead of blending with it. The painter belongs to the
  // caller, so its former mode is put back afterwards.
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  painter.drawImage(destination, image, source);
  painter.setCompositionMode(mode);
}

int SaveDIBFile(const Dib* dib, const std::string& path) {
  if (!dib) return kSaveNoBitmap;
  const std::vector<uint8_t>& bytes = dib->GetBytes();
  uint8_t header[14] = {'B', 'M'};
  PutU32(header + 2, static_cast<uint32_t>(14 + bytes.size()));
  // Offset of the pixels from the start of the file: 14 + 40 + 64 = 118 for a 4-bit bitmap with 16
  // entries. The four bytes before this field stay 0 from the initializer.
  PutU32(header + 10, static_cast<uint32_t>(14 + Dib::kHeaderSize + dib->GetPaletteSize()));
  QSaveFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::WriteOnly)) return kSaveCannotOpen;
  // The order matters: commit, which replaces the target, is reached only after both writes took
  // every byte. On any earlier failure the QSaveFile goes out of scope uncommitted and drops its
  // temporary file.
  if (file.write(reinterpret_cast<const char*>(header), sizeof header) != static_cast<qint64>(sizeof header) ||
      file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size())) !=
          static_cast<qint64>(bytes.size()) ||
      !file.commit())
    return kSaveCannotOpen;
  return 0;
}
