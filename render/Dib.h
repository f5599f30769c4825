#pragma once
// A device-independent bitmap in memory, byte for byte in the layout that
// project files and bitmap files keep: the information header (40 bytes, or
// the 12-byte core header of old files), the colour table (blue, green, red,
// 0 per entry; blue, green, red after a core header) and the pixel rows from
// the bottom row up, each row padded to a multiple of 4 bytes. Pixels of 1,
// 4 and 8 bits are colour indexes; 24-bit pixels are blue, green, red.
//
// Row r of the picture counted from the top is stored at row height-1-r;
// the pixel accessors count rows from the top, as every caller does.
//
// The terminal canvas, the symbols of a project, the symbol editor and the
// print routines all hold their pictures in this form.

#include <QImage>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Dib {
 public:
  static constexpr size_t kHeaderSize = 40;
  static constexpr size_t kCoreHeaderSize = 12;
  // Larger bitmaps are refused: no terminal screen or picture the program
  // handles comes near, and a damaged size field must not allocate gigabytes.
  static constexpr int32_t kMaxDimension = 8192;

  // What FromBytes takes besides an uncompressed bitmap with a 40-byte
  // header.
  enum Accept : unsigned {
    kAcceptPlain = 0,
    kAcceptCompressed = 1,  // the bytes of a compressed bitmap, as they are
    kAcceptCoreHeader = 2,  // a 12-byte core header with its 3-byte colours
  };

  // A zero-filled bitmap with a 40-byte header; bits per pixel are rounded
  // up to 1, 4, 8 or 24. The colour table has 2^bits entries (none for 24
  // bits), all black. Null for a width or height outside 1 .. kMaxDimension.
  static std::unique_ptr<Dib> Create(int width, int height, int bitsPerPixel);
  // A bitmap from stored bytes. Null (with the reason in *why) unless the
  // bytes hold a header of a bottom-up bitmap of 1, 4, 8 or 24 bits within
  // the size limits, a colour table, and exactly the pixel bytes its sizes
  // ask for. Compressed bitmaps and core headers only as `accept` allows
  // (callers of compressed bitmaps refuse them themselves).
  static std::unique_ptr<Dib> FromBytes(const uint8_t* bytes, size_t count, std::string* why = nullptr,
                                        unsigned accept = kAcceptPlain);

  Dib(const Dib&) = default;
  Dib& operator=(const Dib&) = default;

  // The whole bitmap as stored.
  const std::vector<uint8_t>& GetBytes() const { return bytes_; }
  size_t GetByteCount() const { return bytes_.size(); }

  size_t GetHeaderSize() const { return headerSize_; }
  bool HasCoreHeader() const { return headerSize_ == kCoreHeaderSize; }
  int GetWidth() const { return width_; }
  int GetHeight() const { return height_; }
  int GetBitCount() const { return bitCount_; }
  uint32_t GetCompression() const { return compression_; }
  // Entries of the colour table and its size in bytes.
  int GetColorTableEntries() const { return colorEntries_; }
  size_t GetPaletteSize() const { return static_cast<size_t>(colorEntries_) * EntrySize(); }
  // Bytes of one stored row (padded) and of its pixels alone.
  size_t GetStride() const { return StrideOf(width_, bitCount_); }
  size_t GetRowBytes() const { return (static_cast<size_t>(width_) * static_cast<size_t>(bitCount_) + 7) / 8; }

  // The pixel data (stride x height bytes, bottom row first).
  uint8_t* GetBits() { return bytes_.data() + BitsOffset(); }
  const uint8_t* GetBits() const { return bytes_.data() + BitsOffset(); }
  size_t GetBitsSize() const { return GetStride() * static_cast<size_t>(height_); }
  // The image size field of a 40-byte header (0 for a core header).
  uint32_t GetHeaderImageSize() const;
  void SetHeaderImageSize(uint32_t size);

  // Colour table entry i as 0xRRGGBB; 0 outside the table.
  uint32_t GetColor(int i) const;
  void SetColor(int i, uint32_t rgb);

  // The colour index of pixel (x, y) counted from the top row; -1 outside
  // the bitmap or for a 24-bit bitmap.
  int GetPixel(int x, int y) const;
  // Sets a pixel's colour index (masked to the pixel's bits); false outside.
  bool SetPixel(int x, int y, int index);
  // The byte that holds pixel (x, y) counted from the top row; null outside.
  uint8_t* GetPixelAddress(int x, int y);
  const uint8_t* GetPixelAddress(int x, int y) const;
  // Row r counted from the top.
  uint8_t* GetRow(int r) { return GetBits() + static_cast<size_t>(height_ - 1 - r) * GetStride(); }
  const uint8_t* GetRow(int r) const { return GetBits() + static_cast<size_t>(height_ - 1 - r) * GetStride(); }

  static size_t StrideOf(int width, int bits) {
    return ((static_cast<size_t>(bits) * static_cast<size_t>(width) + 31) / 32) * 4;
  }

 private:
  Dib() = default;
  size_t EntrySize() const { return HasCoreHeader() ? 3 : 4; }
  size_t BitsOffset() const { return headerSize_ + GetPaletteSize(); }
  void WriteHeader();

  std::vector<uint8_t> bytes_;
  size_t headerSize_ = kHeaderSize;
  int width_ = 0;
  int height_ = 0;
  int bitCount_ = 0;
  uint32_t compression_ = 0;
  int colorEntries_ = 0;
};

class QPainter;
class QRect;

// ---- The bitmap helpers under the names the rest of the program uses ----

// A new zero-filled bitmap with a 40-byte header; the bit depth is rounded
// up to 1, 4, 8 or 24, and a request above 24 bits gives 4. Null when the
// size is out of range.
std::unique_ptr<Dib> CreateDIB(int width, int height, int bitsPerPixel);
std::unique_ptr<Dib> CopyDIB(const Dib* dib);

// Measures of a bitmap.
uint8_t* GetDIBBits(Dib& dib);
int GetDIBWidth(const Dib& dib);
int GetDIBHeight(const Dib& dib);
// The colour-table entries: the header's used-colour count when it is set,
// else 2, 16 or 256 by the bit depth (0 for 24 bits); and their size in
// bytes (4 per entry, 3 after a core header).
int GetDIBColorCount(const Dib& dib);
size_t GetDIBPaletteSize(const Dib& dib);
// The bytes of one row without its padding.
size_t GetDIBRowBytes(const Dib& dib);

// True when both have equal width, height, bit count, compression and
// pixels (padding bytes of the rows do not count), or both are missing.
bool CompareDIBs(const Dib* a, const Dib* b);
// A new bitmap of the inclusive rectangle, clipped to the bitmap, with the
// source's colour table; null when nothing of the rectangle lies inside.
std::unique_ptr<Dib> CropDIB(const Dib& dib, int left, int top, int right, int bottom);
// Copies the pixel rows when both pixel areas have the same byte size;
// answers whether it did.
bool CopyDIBBits(Dib& destination, const Dib& source);
// Copies width x height pixels from (srcX, srcY) of the source to (dstX,
// dstY) of the destination, rows counted from the top, between bitmaps of
// the same depth of 1, 4 or 8 bits (nothing otherwise). The rectangle is
// clipped to both bitmaps. 8 bits: source pixels equal to `transparent` are
// skipped; 4 bits: the same when transparent is 0..15, else every pixel is
// copied; 1 bit: transparent 0 copies only set source bits, 1 only cleared
// ones (which clear the destination), any other value every bit.
void BlitDIB(Dib& destination, int dstX, int dstY, int width, int height, const Dib& source, int srcX, int srcY,
             int transparent);
// Every byte of the pixel data set for the colour: 1 bit 0xFF for a
// non-zero colour, else 0; 4 bits the colour in both nibbles; 8 bits the
// colour.
void FillDIB(Dib& dib, int colour);
// Pixel (x, y) counted from the top of a 1-, 4- or 8-bit bitmap: 1 bit is
// set for a non-zero colour; other depths and pixels outside do nothing,
// and read as 0.
void SetDIBPixel(Dib& dib, int x, int y, int colour);
int GetDIBPixel(const Dib& dib, int x, int y);
uint8_t* GetDIBPixelAddress(Dib& dib, int x, int y);

// The colour table as 0xRRGGBB values (what a logical palette is made
// from); empty when the bitmap has none.
std::vector<uint32_t> CreateDIBPalette(const Dib& dib);
// The bitmap as a picture for the screen: 1-, 4- and 8-bit bitmaps become
// indexed pictures with the bitmap's colour table, 24-bit ones RGB pictures.
// A compressed bitmap gives a null picture.
QImage DIBToBitmap(const Dib& dib);
// Draws the bitmap's source rectangle stretched into the destination
// rectangle, replacing what lies there.
void PaintDIB(QPainter& painter, const QRect& destination, const Dib& dib, const QRect& source);
// The same for a whole-number stretch: the source rectangle with each pixel
// a zoomX x zoomY square at topLeft, replacing what lies there. An 8-bit
// bitmap's source pixels alone are converted, into `scratch` (kept by the
// caller for the next paint), and copied as they are; the others go through
// PaintDIB.
void PaintDIBZoomed(QPainter& painter, const QPoint& topLeft, int zoomX, int zoomY, const Dib& dib,
                    const QRect& source, QImage& scratch);

// Writes a bitmap file: the 14-byte file header, then the bitmap with the
// image size stored in its header. Only bitmaps with a 40-byte header are
// written. The file is written to a temporary file and renamed over the
// target, so a failed save leaves an older file intact and no empty file
// behind.
constexpr int kSaveDibDone = 0;
constexpr int kSaveDibCannotWrite = 4;  // no file made or written, or a core header
constexpr int kSaveDibNoBitmap = 20;
int SaveDIBFile(const Dib* dib, const std::string& path);
