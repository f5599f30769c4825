/*
 * Checks bitmaps in memory from creation and parsing through pixel access, comparing, cropping,
 * filling and copying to painting and saving. Most tests start from a pattern whose pixel values
 * follow from their position, so the expected result can be worked out without the code under
 * test. Copying is checked against a rule written out pixel by pixel, and the whole-number stretch
 * against the general one. Saved files are read back as raw bytes, and what follows the file
 * header is parsed again and compared with the bitmap that was saved.
 */
#include <gtest/gtest.h>

#include <QPainter>
#include <QRegion>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <vector>

#include "platform/TempFolder.h"
#include "render/Dib.h"
#include "support/DibPattern.h"

namespace {

using testsupport::DibPattern;
// Pixel (x, y) holds (x * 7 + y * 3) modulo the number of colours: at 4 bits, pixel (2, 1) is 17 %
// 16 = 1. Neighbours in a row differ at each depth used here, so a copy that is off by one column
// shows.
std::unique_ptr<Dib> Pattern(int w, int h, int bits) { return DibPattern(w, h, bits); }

// A file that cannot be opened gives an empty vector, so callers check the size before they index
// into it.
std::vector<uint8_t> ReadFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

// Reads four bytes, lowest first: 3A 04 00 00 is 1082. The top byte is made unsigned before the
// shift because a value of 0x80 or more would not fit a signed int. The caller makes sure that at
// + 3 is inside the vector.
uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

TEST(Dib, LayoutAndPixelsOfEachDepth) {
  for (int bits : {1, 4, 8}) {
    auto dib = Pattern(13, 5, bits);
    ASSERT_TRUE(dib) << bits;
    // Rows are padded to whole 32-bit units: 13 pixels take 4 bytes at 1 bit, 8 at 4 bits and 16
    // at 8 bits.
    size_t stride = ((bits * 13 + 31) / 32) * 4;
    EXPECT_EQ(dib->GetStride(), stride);
    // A 40-byte header, four bytes for each of the 2^bits colours, then the rows. At 8 bits that
    // is 40 + 1024 + 80 = 1144.
    EXPECT_EQ(dib->GetByteCount(), 40 + (4u << bits) + stride * 5);
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 13; ++x) EXPECT_EQ(dib->GetPixel(x, y), (x * 7 + y * 3) % (1 << bits));
    // The first column past the right edge reads as -1, which no pixel can hold, and a write below
    // the last row is refused.
    EXPECT_EQ(dib->GetPixel(13, 0), -1);
    EXPECT_FALSE(dib->SetPixel(0, 5, 1));
    // The top row is stored last.
    EXPECT_EQ(dib->GetPixelAddress(0, 0), dib->GetBits() + stride * 4);
  }
  EXPECT_FALSE(Dib::Create(0, 5, 8));
  EXPECT_FALSE(Dib::Create(5, Dib::kMaxDimension + 1, 8));
  // A depth that is not supported is raised to the next one that is, here from 3 to 4.
  EXPECT_EQ(Dib::Create(3, 3, 3)->GetBitCount(), 4);
}

TEST(Dib, FromBytesTakesOnlyConsistentBitmaps) {
  auto dib = Pattern(10, 4, 8);
  std::vector<uint8_t> bytes = dib->GetBytes();
  auto back = Dib::FromBytes(bytes.data(), bytes.size());
  ASSERT_TRUE(back);
  EXPECT_TRUE(CompareDIBs(dib.get(), back.get()));

  std::string why;
  // One byte less than the header promises is enough for a refusal, and the reason is then put
  // into the string.
  std::vector<uint8_t> shortened(bytes.begin(), bytes.end() - 1);
  EXPECT_FALSE(Dib::FromBytes(shortened.data(), shortened.size(), &why));
  EXPECT_EQ(why, "bitmap sizes do not match its data");
  std::vector<uint8_t> huge = bytes;
  // Bytes 4 to 7 hold the width, lowest byte first. A width this large would overflow a 32-bit
  // stride calculation, so it must be refused and not wrap round to a small size.
  huge[4] = 0xFF, huge[5] = 0xFF, huge[6] = 0xFF, huge[7] = 0x7F;  // width 2^31-1
  EXPECT_FALSE(Dib::FromBytes(huge.data(), huge.size(), &why));
  std::vector<uint8_t> topDown = bytes;
  // Byte 11 is the top byte of the height and carries its sign.
  topDown[11] = 0xFF;  // negative height
  EXPECT_FALSE(Dib::FromBytes(topDown.data(), topDown.size()));
  std::vector<uint8_t> compressed = bytes;
  // Byte 16 is the lowest byte of the compression field. Such a bitmap is taken only with the
  // flag, and even then it cannot be turned into a picture.
  compressed[16] = 1;
  EXPECT_FALSE(Dib::FromBytes(compressed.data(), compressed.size()));
  auto kept = Dib::FromBytes(compressed.data(), compressed.size(), nullptr, Dib::kAcceptCompressed);
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->GetCompression(), 1u);
  EXPECT_TRUE(DIBToBitmap(*kept).isNull());
  // One byte short of the 40-byte header, so the size has to be checked before any field is read.
  EXPECT_FALSE(Dib::FromBytes(bytes.data(), 39));
}

TEST(Dib, CompareCropAndFill) {
  auto a = Pattern(9, 3, 1);
  auto b = CopyDIB(a.get());
  // Padding bits after the last pixel do not count.
  b->GetRow(1)[1] ^= 0x01;
  EXPECT_TRUE(CompareDIBs(a.get(), b.get()));
  // Pixel 8 is the last one of the row and sits in the same byte as the padding bit changed above,
  // so the comparison must mask that byte and not skip it.
  b->SetPixel(8, 1, 1 - b->GetPixel(8, 1));
  EXPECT_FALSE(CompareDIBs(a.get(), b.get()));

  auto big = Pattern(20, 10, 8);
  // The area is cut at the bitmap's edges: from column 15 of 20 and row 8 of 10, 5 x 2 pixels
  // remain. The palette comes along unchanged.
  auto part = CropDIB(*big, 15, 8, 30, 30);
  ASSERT_TRUE(part);
  EXPECT_EQ(part->GetWidth(), 5);
  EXPECT_EQ(part->GetHeight(), 2);
  EXPECT_EQ(part->GetPixel(0, 0), big->GetPixel(15, 8));
  EXPECT_EQ(part->GetColor(5), big->GetColor(5));
  // An area that starts past the right edge has nothing left, which gives no bitmap instead of an
  // empty one.
  EXPECT_FALSE(CropDIB(*big, 25, 0, 30, 5));

  auto four = Dib::Create(3, 2, 4);
  FillDIB(*four, 0x0B);
  // Both halves of each byte take the colour, and the padding bytes are filled as well.
  for (size_t i = 0; i < four->GetBitsSize(); ++i) EXPECT_EQ(four->GetBits()[i], 0xBB);
  auto one = Dib::Create(3, 2, 1);
  FillDIB(*one, 1);
  EXPECT_EQ(one->GetBits()[0], 0xFF);
}

TEST(Dib, SizesAndDepthsOfNewBitmaps) {
  auto small = CreateDIB(10, 2, 1);
  ASSERT_TRUE(small);
  EXPECT_EQ(small->GetStride(), 4u);
  // Header, two colours of 4 bytes and two rows of 4 bytes.
  EXPECT_EQ(small->GetByteCount(), 40u + 8u + 8u);
  EXPECT_EQ(GetDIBColorCount(*small), 2);
  EXPECT_EQ(GetDIBPaletteSize(*small), 8u);
  // The row bytes leave out the padding: 10 bits need 2 bytes, while the stride is 4.
  EXPECT_EQ(GetDIBRowBytes(*small), 2u);
  // Depths are not simply rounded up: 32 becomes 4, 24 stays and has no palette, and 5 becomes 8.
  EXPECT_EQ(CreateDIB(3, 1, 32)->GetBitCount(), 4);
  EXPECT_EQ(CreateDIB(3, 1, 24)->GetBitCount(), 24);
  EXPECT_EQ(GetDIBColorCount(*CreateDIB(3, 1, 24)), 0);
  EXPECT_EQ(CreateDIB(3, 1, 5)->GetBitCount(), 8);
}

TEST(Dib, PixelHelpersOfEachDepth) {
  auto four = CreateDIB(4, 1, 4);
  SetDIBPixel(*four, 0, 0, 0xA);
  // The left pixel of a pair is in the high half of the byte. Setting the right one must keep it,
  // so 0xA0 turns into 0xA5.
  EXPECT_EQ(four->GetRow(0)[0], 0xA0);
  SetDIBPixel(*four, 1, 0, 0x5);
  EXPECT_EQ(four->GetRow(0)[0], 0xA5);
  EXPECT_EQ(GetDIBPixel(*four, 1, 0), 5);
  EXPECT_EQ(GetDIBPixel(*four, 4, 0), 0);  // outside reads 0
  EXPECT_EQ(GetDIBPixelAddress(*four, 4, 0), nullptr);

  // On one bit a colour sets the pixel when it is not 0, as the fill does.
  auto one = CreateDIB(9, 1, 1);
  SetDIBPixel(*one, 1, 0, 2);
  // The leftmost pixel is the top bit, so pixel 1 is 0x40.
  EXPECT_EQ(one->GetRow(0)[0], 0x40);
  SetDIBPixel(*one, 1, 0, 0);
  EXPECT_EQ(one->GetRow(0)[0], 0x00);
  FillDIB(*one, 2);
  EXPECT_EQ(one->GetRow(0)[0], 0xFF);

  auto rgb = CreateDIB(2, 2, 24);
  SetDIBPixel(*rgb, 0, 0, 7);  // other depths do nothing
  EXPECT_EQ(rgb->GetRow(0)[0], 0);
  EXPECT_EQ(GetDIBPixel(*rgb, 0, 0), 0);
}

TEST(Dib, CompareIgnoresOnlyTheRowPadding) {
  auto a = Pattern(3, 4, 8);
  auto b = CopyDIB(a.get());
  // With 3 pixels in a stride of 4, index 1 is a real pixel and index 3 is padding.
  b->GetRow(3)[1] ^= 1;  // the last row
  EXPECT_FALSE(CompareDIBs(a.get(), b.get()));
  auto c = CopyDIB(a.get());
  c->GetRow(2)[3] = 0x55;  // the fill byte after three pixels
  EXPECT_TRUE(CompareDIBs(a.get(), c.get()));
  EXPECT_FALSE(CompareDIBs(a.get(), nullptr));

  auto d = CreateDIB(3, 4, 8);
  EXPECT_TRUE(CopyDIBBits(*d, *a));
  EXPECT_TRUE(CompareDIBs(a.get(), d.get()));
  // The bits are copied only between bitmaps of the same size; a width of 5 against 3 is refused.
  EXPECT_FALSE(CopyDIBBits(*d, *Pattern(5, 4, 8)));
}

// BlitDIB: a table of copies between two patterns, each checked against the
// rule pixel by pixel over the whole destination.
TEST(Dib, BlitCopiesTheClippedRectangleByTheTransparentRule) {
  struct Case {
    int bits, dstX, dstY, width, height, srcX, srcY, transparent;
  };
  const Case cases[] = {
      {8, 2, 1, 5, 3, 1, 0, 0},      // pixels 0 of the source are skipped
      {8, 2, 1, 5, 3, 1, 0, 300},    // nothing is transparent
      {4, 0, 0, 6, 2, 3, 1, 5},      {4, 1, 1, 6, 2, 0, 0, 16},
      {1, 8, 0, 16, 2, 0, 1, 0},     // only set bits
      {1, 3, 0, 9, 2, 1, 1, 1},      // only cleared bits
      {1, 8, 0, 17, 2, 0, 0, 7},     // same bit position: byte-wise
      {1, 3, 0, 12, 2, 2, 0, 7},     // different positions: bit by bit
      {8, -2, -1, 6, 4, 0, 0, 255},  // cut at the destination's top left
      {8, 10, 5, 40, 40, 14, 2, 255},  // cut at both right and bottom edges
      {8, 0, 0, 5, 5, -3, -2, 255},  // cut at the source's top left
  };
  for (const Case& c : cases) {
    auto src = Pattern(20, 6, c.bits);
    auto dst = CreateDIB(24, 8, c.bits);
    // The background is not 0, so a skipped pixel can be told from a copied 0.
    FillDIB(*dst, c.bits == 1 ? 1 : 3);
    auto before = CopyDIB(dst.get());
    BlitDIB(*dst, c.dstX, c.dstY, c.width, c.height, *src, c.srcX, c.srcY, c.transparent);
    // The loop covers the whole destination and not just the rectangle, so a write outside it
    // fails too.
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 24; ++x) {
        // The source position that lands on (x, y). For the case with destination 10, 5 and source
        // 14, 2, only source columns 14 to 19 exist, so of the 40 columns asked for just 10 to 15
        // change.
        int sx = x - c.dstX + c.srcX, sy = y - c.dstY + c.srcY;
        bool inside = x >= c.dstX && x < c.dstX + c.width && y >= c.dstY && y < c.dstY + c.height && sx >= 0 &&
                      sy >= 0 && sx < 20 && sy < 6;
        int old = before->GetPixel(x, y);
        int expected = old;
        if (inside) {
          int v = src->GetPixel(sx, sy);
          // On one bit, 0 skips cleared pixels, 1 skips set ones and any other value copies all.
          // At 4 and 8 bits the pixels equal to the value are skipped, so 16 or 300, which no
          // pixel can reach, leaves nothing out.
          bool skip = c.bits == 1 ? (c.transparent == 0 && v == 0) || (c.transparent == 1 && v == 1)
                                  : (c.bits == 8 || c.transparent <= 15) && v == c.transparent;
          if (!skip) expected = v;
        }
        ASSERT_EQ(dst->GetPixel(x, y), expected) << c.bits << " " << c.dstX << " at " << x << "," << y;
      }
  }
  // Depths must match.
  auto eight = CreateDIB(4, 4, 8);
  BlitDIB(*eight, 0, 0, 4, 4, *Pattern(4, 4, 4), 0, 0, 255);
  // A copy between different depths must leave the destination as it was created.
  EXPECT_TRUE(CompareDIBs(eight.get(), CreateDIB(4, 4, 8).get()));
}

// A whole-number stretch shows what the general stretch shows: into a plain
// picture at zooms 1 to 3, into a premultiplied one, through a clip
// rectangle, through a clip of two rectangles and with a moved painter (both
// left to the painter), for a source reaching past the bitmap's edges, and
// for a 4-bit bitmap.
TEST(Dib, AWholeNumberStretchShowsWhatTheStretchShows) {
  // The cases keep plain pointers to these two bitmaps, so both must outlive the table.
  const auto eight = Pattern(37, 23, 8);
  const auto four = Pattern(37, 23, 4);
  struct Case {
    const char* name;
    const Dib* dib;
    int zoomX, zoomY;
    QRect source;
    QImage::Format format;
    std::function<void(QPainter&)> setUp;
  };
  const auto none = [](QPainter&) {};
  const Case cases[] = {
      {"zoom 1", eight.get(), 1, 1, QRect(0, 0, 37, 23), QImage::Format_RGB32, none},
      {"zoom 2", eight.get(), 2, 2, QRect(0, 0, 37, 23), QImage::Format_RGB32, none},
      {"zoom 3 by 2", eight.get(), 3, 2, QRect(4, 5, 20, 11), QImage::Format_RGB32, none},
      {"premultiplied", eight.get(), 2, 2, QRect(3, 2, 30, 19), QImage::Format_ARGB32_Premultiplied, none},
      {"past the edges", eight.get(), 2, 3, QRect(-5, -4, 50, 40), QImage::Format_RGB32, none},
      {"clip rectangle", eight.get(), 2, 2, QRect(0, 0, 37, 23), QImage::Format_RGB32,
       [](QPainter& p) { p.setClipRect(QRect(17, 9, 31, 22)); }},
      {"clip of two rectangles", eight.get(), 2, 2, QRect(0, 0, 37, 23), QImage::Format_RGB32,
       [](QPainter& p) { p.setClipRegion(QRegion(10, 10, 20, 20) + QRegion(40, 30, 25, 15)); }},
      {"moved painter", eight.get(), 2, 2, QRect(0, 0, 37, 23), QImage::Format_RGB32,
       [](QPainter& p) { p.translate(7, 3); }},
      {"4 bits", four.get(), 2, 2, QRect(1, 1, 30, 20), QImage::Format_RGB32, none},
  };
  for (const Case& c : cases) {
    const QPoint at(6, 4);
    // Draws one case on a fresh picture by either route. The target size is the source size times
    // the zoom, so both routes cover the same area: 37 x 23 at zoom 2 is 74 x 46.
    auto paint = [&](bool zoomed) {
      QImage image(100, 90, c.format);
      // A background other than black or white makes pixels painted outside the clip or the bitmap
      // stand out in the comparison.
      image.fill(qRgb(0x33, 0x66, 0x99));
      QPainter painter(&image);
      c.setUp(painter);
      QImage scratch;
      if (zoomed)
        PaintDIBZoomed(painter, at, c.zoomX, c.zoomY, *c.dib, c.source, scratch);
      else
        PaintDIB(painter, QRect(at, QSize(c.source.width() * c.zoomX, c.source.height() * c.zoomY)), *c.dib,
                 c.source);
      // The painter must let go of the picture before it is returned.
      painter.end();
      return image;
    };
    EXPECT_TRUE(paint(true) == paint(false)) << c.name;
  }
}

TEST(Dib, SavesBitmapFilesWithTheirHeaders) {
  TempFolder folder;
  auto dib = CreateDIB(1, 1, 8);
  dib->GetBits()[0] = 9;
  ASSERT_EQ(SaveDIBFile(dib.get(), folder / "one.bmp"), kSaveDibDone);
  std::vector<uint8_t> bytes = ReadFile(folder / "one.bmp");
  // File header, bitmap header, 256 colours of 4 bytes and one pixel padded to 4 bytes, 1082 in
  // all. The pixels start 4 bytes before the end, at 1078.
  ASSERT_EQ(bytes.size(), 14u + 40u + 1024u + 4u);
  EXPECT_EQ(bytes[0], 'B');
  EXPECT_EQ(bytes[1], 'M');
  EXPECT_EQ(U32(bytes, 2), 1082u);
  EXPECT_EQ(U32(bytes, 10), 1078u);
  EXPECT_EQ(U32(bytes, 14 + 20), 4u);  // the image size is stored
  EXPECT_EQ(bytes[1078], 9);
  // The parser expects the bitmap header first, so the 14 bytes of the file header are skipped.
  auto back = Dib::FromBytes(bytes.data() + 14, bytes.size() - 14);
  ASSERT_TRUE(back);
  EXPECT_TRUE(CompareDIBs(dib.get(), back.get()));

  // A missing bitmap has its own result, apart from a failed write, and no file is created for it.
  EXPECT_EQ(SaveDIBFile(nullptr, folder / "none.bmp"), kSaveDibNoBitmap);
  EXPECT_EQ(SaveDIBFile(dib.get(), folder / "no-such-dir/x.bmp"), kSaveDibCannotWrite);
  EXPECT_FALSE(std::filesystem::exists(folder / "none.bmp"));
}

TEST(Dib, CoreHeaderBitmapsAreReadButNeverSaved) {
  // A 2 x 1 one-bit bitmap of an old file: 12-byte header, two 3-byte
  // colours, one padded row.
  std::vector<uint8_t> core = {12, 0, 0, 0, 2, 0, 1, 0, 1, 0, 1, 0,  // header
                               0, 0, 0, 0xFF, 0xFF, 0xFF,              // black, white
                               0x40, 0, 0, 0};                          // pixel 1 set
  // The short header is refused unless the caller asks for it with the flag.
  EXPECT_FALSE(Dib::FromBytes(core.data(), core.size()));
  auto dib = Dib::FromBytes(core.data(), core.size(), nullptr, Dib::kAcceptCoreHeader);
  ASSERT_TRUE(dib);
  EXPECT_EQ(GetDIBWidth(*dib), 2);
  EXPECT_EQ(GetDIBHeight(*dib), 1);
  // The colours have three bytes here, not four, so two of them take 6 bytes and the pixels begin
  // at 12 + 6 = 18.
  EXPECT_EQ(GetDIBPaletteSize(*dib), 6u);
  EXPECT_EQ(dib->GetColor(1), 0xFFFFFFu);
  EXPECT_EQ(GetDIBPixel(*dib, 1, 0), 1);
  EXPECT_EQ(GetDIBBits(*dib), dib->GetBytes().data() + 18);

  // Saving it fails as such and leaves no empty file behind.
  TempFolder folder;
  EXPECT_EQ(SaveDIBFile(dib.get(), folder / "old.bmp"), kSaveDibCannotWrite);
  EXPECT_FALSE(std::filesystem::exists(folder / "old.bmp"));
}

}  // namespace
