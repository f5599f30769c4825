#include <gtest/gtest.h>

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "ui/imaging/Dib.h"
#include "ui/imaging/Imaging.h"

namespace {

std::string TempPath(const std::string& name) {
  const char* tmp = std::getenv("JV_TEST_TMP");
  std::filesystem::path dir = tmp ? tmp : std::filesystem::temp_directory_path();
  std::filesystem::create_directories(dir);
  return (dir / name).string();
}

// A bitmap whose pixel (x, y) is (x * 7 + y * 3) modulo the colour count.
std::unique_ptr<Dib> Pattern(int w, int h, int bits) {
  auto dib = Dib::Create(w, h, bits);
  int colors = 1 << bits;
  for (int i = 0; i < colors; ++i) dib->SetColor(i, static_cast<uint32_t>(i * 0x010203));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) dib->SetPixel(x, y, (x * 7 + y * 3) % colors);
  return dib;
}

TEST(Dib, LayoutAndPixelsOfEachDepth) {
  for (int bits : {1, 4, 8}) {
    auto dib = Pattern(13, 5, bits);
    ASSERT_TRUE(dib) << bits;
    size_t stride = ((bits * 13 + 31) / 32) * 4;
    EXPECT_EQ(dib->GetStride(), stride);
    EXPECT_EQ(dib->GetByteCount(), 40 + (4u << bits) + stride * 5);
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 13; ++x) EXPECT_EQ(dib->GetPixel(x, y), (x * 7 + y * 3) % (1 << bits));
    EXPECT_EQ(dib->GetPixel(13, 0), -1);
    EXPECT_FALSE(dib->SetPixel(0, 5, 1));
    // The top row is stored last.
    EXPECT_EQ(dib->GetPixelAddress(0, 0), dib->GetBits() + stride * 4);
  }
  EXPECT_FALSE(Dib::Create(0, 5, 8));
  EXPECT_FALSE(Dib::Create(5, Dib::kMaxDimension + 1, 8));
  EXPECT_EQ(Dib::Create(3, 3, 3)->GetBitCount(), 4);
}

TEST(Dib, FromBytesTakesOnlyConsistentBitmaps) {
  auto dib = Pattern(10, 4, 8);
  std::vector<uint8_t> bytes = dib->GetBytes();
  auto back = Dib::FromBytes(bytes.data(), bytes.size());
  ASSERT_TRUE(back);
  EXPECT_TRUE(CompareDIBs(dib.get(), back.get()));

  std::string why;
  std::vector<uint8_t> shortened(bytes.begin(), bytes.end() - 1);
  EXPECT_FALSE(Dib::FromBytes(shortened.data(), shortened.size(), &why));
  EXPECT_EQ(why, "bitmap sizes do not match its data");
  std::vector<uint8_t> huge = bytes;
  huge[4] = 0xFF, huge[5] = 0xFF, huge[6] = 0xFF, huge[7] = 0x7F;  // width 2^31-1
  EXPECT_FALSE(Dib::FromBytes(huge.data(), huge.size(), &why));
  std::vector<uint8_t> topDown = bytes;
  topDown[11] = 0xFF;  // negative height
  EXPECT_FALSE(Dib::FromBytes(topDown.data(), topDown.size()));
  std::vector<uint8_t> compressed = bytes;
  compressed[16] = 1;
  EXPECT_FALSE(Dib::FromBytes(compressed.data(), compressed.size()));
  auto kept = Dib::FromBytes(compressed.data(), compressed.size(), nullptr, true);
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->GetCompression(), 1u);
  EXPECT_TRUE(imaging::DibToImage(*kept).isNull());
  EXPECT_FALSE(Dib::FromBytes(bytes.data(), 39));
}

TEST(Dib, CompareCropAndFill) {
  auto a = Pattern(9, 3, 1);
  auto b = CopyDIB(a.get());
  // Padding bits after the last pixel do not count.
  b->GetRow(1)[1] ^= 0x01;
  EXPECT_TRUE(CompareDIBs(a.get(), b.get()));
  b->SetPixel(8, 1, 1 - b->GetPixel(8, 1));
  EXPECT_FALSE(CompareDIBs(a.get(), b.get()));

  auto big = Pattern(20, 10, 8);
  auto part = CropDIB(*big, 15, 8, 30, 30);
  ASSERT_TRUE(part);
  EXPECT_EQ(part->GetWidth(), 5);
  EXPECT_EQ(part->GetHeight(), 2);
  EXPECT_EQ(part->GetPixel(0, 0), big->GetPixel(15, 8));
  EXPECT_EQ(part->GetColor(5), big->GetColor(5));
  EXPECT_FALSE(CropDIB(*big, 25, 0, 30, 5));

  auto four = Dib::Create(3, 2, 4);
  FillDIB(*four, 0x0B);
  for (size_t i = 0; i < four->GetBitsSize(); ++i) EXPECT_EQ(four->GetBits()[i], 0xBB);
  auto one = Dib::Create(3, 2, 1);
  FillDIB(*one, 1);
  EXPECT_EQ(one->GetBits()[0], 0xFF);
}

TEST(Imaging, BitmapAndPictureRoundTripExactly) {
  for (int bits : {1, 4, 8}) {
    auto dib = Pattern(17, 6, bits);
    QImage image = imaging::DibToImage(*dib);
    ASSERT_EQ(image.format(), QImage::Format_Indexed8);
    auto back = imaging::ImageToDib(image, bits);
    ASSERT_TRUE(back);
    EXPECT_TRUE(CompareDIBs(dib.get(), back.get())) << bits;
    EXPECT_EQ(back->GetColor((1 << bits) - 1), dib->GetColor((1 << bits) - 1));
  }
  QImage rgb(4, 3, QImage::Format_RGB32);
  rgb.fill(qRgb(10, 20, 30));
  rgb.setPixel(2, 1, qRgb(200, 100, 50));
  auto dib24 = imaging::ImageToDib(rgb, 24);
  ASSERT_TRUE(dib24);
  EXPECT_EQ(imaging::DibToImage(*dib24).pixel(2, 1), qRgb(200, 100, 50));
}

TEST(Imaging, ColourReductionUsesThePaletteAskedFor) {
  std::vector<QRgb> palette = {qRgb(0, 0, 0), qRgb(255, 255, 255), qRgb(255, 0, 0), qRgb(0, 0, 255)};
  QImage in(8, 8, QImage::Format_RGB32);
  in.fill(qRgb(250, 10, 10));
  in.setPixel(0, 0, qRgb(0, 0, 250));
  QImage out;
  ASSERT_TRUE(imaging::ChangeColorResolution(in, 8, palette, 4, imaging::Dither::NearestColor, out));
  EXPECT_EQ(out.colorCount(), 4);
  EXPECT_EQ(out.pixelIndex(0, 0), 3);
  EXPECT_EQ(out.pixelIndex(5, 5), 2);
  // The colour count limits the palette: without red the reddish pixels go black.
  ASSERT_TRUE(imaging::ChangeColorResolution(in, 8, palette, 2, imaging::Dither::NearestColor, out));
  EXPECT_EQ(out.colorCount(), 2);
  EXPECT_EQ(out.pixelIndex(5, 5), 0);
  // So does the bit count.
  ASSERT_TRUE(imaging::ChangeColorResolution(in, 1, palette, 4, imaging::Dither::NearestColor, out));
  EXPECT_EQ(out.colorCount(), 2);
  EXPECT_FALSE(imaging::ChangeColorResolution(in, 2, palette, 4, imaging::Dither::NearestColor, out));
  EXPECT_FALSE(imaging::ChangeColorResolution(QImage(), 8, palette, 4, imaging::Dither::NearestColor, out));

  // A picture already in a palette that holds a colour twice keeps its
  // indexes.
  std::vector<QRgb> twice = {qRgb(0, 0, 0), qRgb(255, 255, 255), qRgb(0, 0, 0)};
  QImage indexed(3, 1, QImage::Format_Indexed8);
  indexed.setColorTable(QList<QRgb>(twice.begin(), twice.end()));
  for (int x = 0; x < 3; ++x) indexed.setPixel(x, 0, static_cast<uint>(x));
  ASSERT_TRUE(imaging::ChangeColorResolution(indexed, 8, twice, 3, imaging::Dither::NearestColor, out));
  EXPECT_EQ(out.pixelIndex(2, 0), 2);
  EXPECT_EQ(out.pixelIndex(0, 0), 0);

  // Error diffusion of mid grey over black and white gives about half white;
  // the nearest colour gives one colour only.
  QImage grey(32, 32, QImage::Format_RGB32);
  grey.fill(qRgb(128, 128, 128));
  ASSERT_TRUE(imaging::ChangeColorResolution(grey, 1, palette, 2, imaging::Dither::ErrorDiffusion, out));
  int white = 0;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) white += out.pixelIndex(x, y);
  EXPECT_GT(white, 1024 * 2 / 5);
  EXPECT_LT(white, 1024 * 3 / 5);
  ASSERT_TRUE(imaging::ChangeColorResolution(grey, 1, palette, 2, imaging::Dither::NearestColor, out));
  white = 0;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) white += out.pixelIndex(x, y);
  EXPECT_TRUE(white == 0 || white == 1024);
}

TEST(Imaging, PaletteMadeFromAPicture) {
  QImage in(64, 4, QImage::Format_RGB32);
  for (int x = 0; x < 64; ++x)
    for (int y = 0; y < 4; ++y) in.setPixel(x, y, qRgb(x * 4, 255 - x * 4, y * 60));
  std::vector<QRgb> palette = imaging::CreatePalette(in, 16);
  EXPECT_EQ(palette.size(), 16u);
  QImage two(2, 1, QImage::Format_RGB32);
  two.setPixel(0, 0, qRgb(1, 2, 3));
  two.setPixel(1, 0, qRgb(4, 5, 6));
  EXPECT_EQ(imaging::CreatePalette(two, 16).size(), 2u);
}

TEST(Imaging, SavesBitmapFilesOfTheGivenDepth) {
  QImage in(10, 7, QImage::Format_RGB32);
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 10; ++x) in.setPixel(x, y, x < 5 ? qRgb(255, 0, 0) : qRgb(0, 0, 255));
  std::string path = TempPath("splash4.bmp");
  ASSERT_TRUE(imaging::SaveBitmapFile(in, path, 4));
  std::ifstream f(path, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  ASSERT_GT(bytes.size(), 54u);
  EXPECT_EQ(bytes[0], 'B');
  EXPECT_EQ(bytes[1], 'M');
  EXPECT_EQ(bytes[14 + 14], 4);  // bits per pixel
  QImage back;
  imaging::PictureInfo info;
  ASSERT_TRUE(imaging::LoadPicture(path, back, &info));
  EXPECT_EQ(info.width, 10);
  EXPECT_EQ(info.format, "bmp");
  EXPECT_EQ(back.pixel(1, 1), qRgb(255, 0, 0));
  EXPECT_EQ(back.pixel(8, 6), qRgb(0, 0, 255));

  EXPECT_EQ(SaveDIBFile(nullptr, path), kSaveNoBitmap);
  auto dib = Pattern(3, 3, 8);
  EXPECT_EQ(SaveDIBFile(dib.get(), TempPath("no-such-dir/x/y.bmp")), kSaveCannotOpen);
}

TEST(Imaging, LoadFailsWithoutAPicture) {
  QImage image;
  EXPECT_FALSE(imaging::LoadPicture(TempPath("missing.bmp"), image));
  std::string text = TempPath("not-a-picture.bmp");
  std::ofstream(text) << "hello";
  EXPECT_FALSE(imaging::LoadPicture(text, image));
  EXPECT_TRUE(image.isNull());
}

TEST(Imaging, PaintsScaledAndResizes) {
  QImage picture(2, 2, QImage::Format_ARGB32);
  picture.fill(qRgba(0, 255, 0, 0));  // transparent green: a source copy keeps it
  picture.setPixel(1, 1, qRgba(255, 0, 0, 255));
  QImage target(20, 20, QImage::Format_ARGB32);
  target.fill(qRgba(0, 0, 255, 255));
  {
    QPainter painter(&target);
    imaging::PaintScaled(painter, QRect(0, 0, 10, 10), picture);
  }
  EXPECT_EQ(qAlpha(target.pixel(1, 1)), 0);
  EXPECT_EQ(target.pixel(8, 8), qRgba(255, 0, 0, 255));
  EXPECT_EQ(target.pixel(15, 15), qRgba(0, 0, 255, 255));

  auto dib = Pattern(4, 4, 8);
  QImage indexed = imaging::DibToImage(*dib);
  QImage bigger;
  ASSERT_TRUE(imaging::Resize(indexed, 8, 8, bigger));
  EXPECT_EQ(bigger.pixelIndex(7, 7), indexed.pixelIndex(3, 3));
  EXPECT_FALSE(imaging::Resize(indexed, 0, 8, bigger));
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
