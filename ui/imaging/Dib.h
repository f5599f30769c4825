#pragma once
// A device-independent bitmap in memory, byte for byte in the layout that
// project files and bitmap files keep: the 40-byte information header, the
// colour table (blue, green, red, 0 per entry) and the pixel rows from the
// bottom row up, each row padded to a multiple of 4 bytes. Pixels of 1, 4
// and 8 bits are colour indexes; 24-bit pixels are blue, green, red.
//
// Row r of the picture counted from the top is stored at row height-1-r;
// the pixel accessors count rows from the top, as every caller does.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Dib {
 public:
  static constexpr size_t kHeaderSize = 40;
  // Larger bitmaps are refused: no terminal screen or picture the program
  // handles comes near, and a damaged size field must not allocate gigabytes.
  static constexpr int32_t kMaxDimension = 8192;

  // A zero-filled bitmap; bits per pixel are rounded up to 1, 4, 8 or 24.
  // The colour table has 2^bits entries (none for 24 bits), all black. Null
  // for a width or height outside 1 .. kMaxDimension.
  static std::unique_ptr<Dib> Create(int width, int height, int bitsPerPixel);
  // A bitmap from stored bytes. Null (with the reason in *why) unless the
  // bytes hold a 40-byte header of a bottom-up, uncompressed bitmap of 1, 4,
  // 8 or 24 bits within the size limits, a colour table, and exactly the
  // pixel bytes its sizes ask for. With allowCompressed a compressed
  // bitmap's bytes are taken as they are (callers refuse it themselves).
  static std::unique_ptr<Dib> FromBytes(const uint8_t* bytes, size_t count, std::string* why = nullptr,
                                        bool allowCompressed = false);

  Dib(const Dib&) = default;
  Dib& operator=(const Dib&) = default;

  // The whole bitmap as stored.
  const std::vector<uint8_t>& GetBytes() const { return bytes_; }
  size_t GetByteCount() const { return bytes_.size(); }

  int GetWidth() const { return width_; }
  int GetHeight() const { return height_; }
  int GetBitCount() const { return bitCount_; }
  uint32_t GetCompression() const { return compression_; }
  // Entries of the colour table and its size in bytes.
  int GetColorTableEntries() const { return colorEntries_; }
  size_t GetPaletteSize() const { return static_cast<size_t>(colorEntries_) * 4; }
  // Bytes of one stored row (padded) and of its pixels alone.
  size_t GetStride() const { return StrideOf(width_, bitCount_); }
  size_t GetRowBytes() const { return (static_cast<size_t>(width_) * static_cast<size_t>(bitCount_) + 7) / 8; }

  // The pixel data (stride x height bytes, bottom row first).
  uint8_t* GetBits() { return bytes_.data() + BitsOffset(); }
  const uint8_t* GetBits() const { return bytes_.data() + BitsOffset(); }
  size_t GetBitsSize() const { return GetStride() * static_cast<size_t>(height_); }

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
  // Row r counted from the top.
  uint8_t* GetRow(int r) { return GetBits() + static_cast<size_t>(height_ - 1 - r) * GetStride(); }
  const uint8_t* GetRow(int r) const { return GetBits() + static_cast<size_t>(height_ - 1 - r) * GetStride(); }

  static size_t StrideOf(int width, int bits) {
    return ((static_cast<size_t>(bits) * static_cast<size_t>(width) + 31) / 32) * 4;
  }

 private:
  Dib() = default;
  size_t BitsOffset() const { return kHeaderSize + GetPaletteSize(); }
  void WriteHeader();

  std::vector<uint8_t> bytes_;
  int width_ = 0;
  int height_ = 0;
  int bitCount_ = 0;
  uint32_t compression_ = 0;
  int colorEntries_ = 0;
};

class QPainter;
class QRect;

// The bitmap services of the terminal screen rendering that the project
// contents use, under the names the rest of the program knows them by.
std::unique_ptr<Dib> CreateDIB(int width, int height, int bitsPerPixel);
std::unique_ptr<Dib> CopyDIB(const Dib* dib);
// True when width, height, bit count and pixels are equal (padding bytes of
// the rows do not count).
bool CompareDIBs(const Dib* a, const Dib* b);
// A new bitmap of the inclusive rectangle, clipped to the bitmap, with the
// source's colour table; null when nothing of the rectangle lies inside.
std::unique_ptr<Dib> CropDIB(const Dib& dib, int left, int top, int right, int bottom);
// Every byte of the pixel data set to the index (1- and 4-bit indexes
// replicated over the byte).
void FillDIB(Dib& dib, int index);
// The colour table as 0xRRGGBB values (what a logical palette is made from).
std::vector<uint32_t> CreateDIBPalette(const Dib& dib);
// Draws the bitmap's source rectangle stretched into the destination
// rectangle, replacing what lies there.
void PaintDIB(QPainter& painter, const QRect& destination, const Dib& dib, const QRect& source);
// Writes a bitmap file (file header, then the bitmap as stored). 0 on
// success, kSaveNoBitmap without a bitmap, kSaveCannotOpen when the file
// cannot be written. The file is written to a temporary file and renamed
// over the target, so a failed save leaves an older file intact.
constexpr int kSaveNoBitmap = 1;
constexpr int kSaveCannotOpen = 2;
int SaveDIBFile(const Dib* dib, const std::string& path);
