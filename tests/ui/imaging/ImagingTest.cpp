/*
 * Checks the picture helpers: conversion between Dib and QImage, colour reduction and palettes,
 * picture files, scaled painting and resizing. The tests build small pictures with known pixels,
 * pass them through one or two calls and compare single pixels or palette indexes, so that a
 * changed palette order shows as well as a wrong colour. They share only the temporary folder,
 * where each uses file names of its own. The program has its own main, which keeps a
 * QGuiApplication alive during the run.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "render/Dib.h"
#include "support/DibPattern.h"
#include "ui/imaging/Imaging.h"

namespace {

// JV_TEST_TMP takes the place of the system's temporary folder, and the folder is made if need be.
// Files stay behind after a run, so no test may write the name that another expects to be missing.
std::string TempPath(const std::string& name) {
  const char* tmp = std::getenv("JV_TEST_TMP");
  std::filesystem::path dir = tmp ? tmp : std::filesystem::temp_directory_path();
  std::filesystem::create_directories(dir);
  return (dir / name).string();
}

std::unique_ptr<Dib> Pattern(int w, int h, int bits) { return testsupport::DibPattern(w, h, bits); }

TEST(Imaging, BitmapAndPictureRoundTripExactly) {
  for (int bits : {1, 4, 8}) {
    // A width of 17 makes rows of 1 and 4 bits end in the middle of a byte, which brings row
    // padding into the round trip. The last palette entry, 15 for 4 bits, is compared too.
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
  // The order of the given palette is kept: blue is entry 3 and red entry 2.
  EXPECT_EQ(out.pixelIndex(0, 0), 3);
  EXPECT_EQ(out.pixelIndex(5, 5), 2);
  // The colour count limits the palette: without red the reddish pixels go black.
  ASSERT_TRUE(imaging::ChangeColorResolution(in, 8, palette, 2, imaging::Dither::NearestColor, out));
  EXPECT_EQ(out.colorCount(), 2);
  // With black and white left, (250, 10, 10) is nearer to black: the squared distances are 62,700
  // and 120,075.
  EXPECT_EQ(out.pixelIndex(5, 5), 0);
  // So does the bit count.
  ASSERT_TRUE(imaging::ChangeColorResolution(in, 1, palette, 4, imaging::Dither::NearestColor, out));
  // One bit has room for two colours, however many are asked for. A depth of 2 and a null picture
  // are refused.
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
  // White is index 1, so the sum counts white pixels. Of 1024, between 410 and 613 may be white.
  EXPECT_GT(white, 1024 * 2 / 5);
  EXPECT_LT(white, 1024 * 3 / 5);
  ASSERT_TRUE(imaging::ChangeColorResolution(grey, 1, palette, 2, imaging::Dither::NearestColor, out));
  white = 0;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) white += out.pixelIndex(x, y);
  // 128 lies almost midway between black and white, so either is accepted, but not a mixture.
  EXPECT_TRUE(white == 0 || white == 1024);
}

TEST(Imaging, PaletteMadeFromAPicture) {
  QImage in(64, 4, QImage::Format_RGB32);
  for (int x = 0; x < 64; ++x)
    for (int y = 0; y < 4; ++y) in.setPixel(x, y, qRgb(x * 4, 255 - x * 4, y * 60));
  // The picture has 64 * 4 = 256 different colours, which must be brought down to 16. A picture
  // with two colours gets two entries and is not filled up to the limit.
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
  // Read straight from the file, at offset 14 behind the 14-byte file header, because the loaded
  // picture need not have the depth of the file.
  EXPECT_EQ(bytes[14 + 14], 4);  // bits per pixel
  QImage back;
  imaging::PictureInfo info;
  ASSERT_TRUE(imaging::LoadPicture(path, back, &info));
  EXPECT_EQ(info.width, 10);
  EXPECT_EQ(info.format, "bmp");
  EXPECT_EQ(back.pixel(1, 1), qRgb(255, 0, 0));
  EXPECT_EQ(back.pixel(8, 6), qRgb(0, 0, 255));

}

TEST(Imaging, LoadFailsWithoutAPicture) {
  QImage image;
  EXPECT_FALSE(imaging::LoadPicture(TempPath("missing.bmp"), image));
  std::string text = TempPath("not-a-picture.bmp");
  // The name ends in .bmp but the content is text, so loading has to fail on the content and leave
  // the image null.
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
    // The inner block ends the painter before the target's pixels are read.
    QPainter painter(&target);
    imaging::PaintScaled(painter, QRect(0, 0, 10, 10), picture);
  }
  // Each source pixel fills a block of 5 by 5. The transparent one replaces the opaque blue
  // instead of being blended over it, and (15, 15) lies outside the painted area.
  EXPECT_EQ(qAlpha(target.pixel(1, 1)), 0);
  EXPECT_EQ(target.pixel(8, 8), qRgba(255, 0, 0, 255));
  EXPECT_EQ(target.pixel(15, 15), qRgba(0, 0, 255, 255));

  auto dib = Pattern(4, 4, 8);
  QImage indexed = imaging::DibToImage(*dib);
  QImage bigger;
  ASSERT_TRUE(imaging::Resize(indexed, 8, 8, bigger));
  // Doubling the size maps (7, 7) back to (3, 3), and the palette index is kept. A width of zero
  // is refused.
  EXPECT_EQ(bigger.pixelIndex(7, 7), indexed.pixelIndex(3, 3));
  EXPECT_FALSE(imaging::Resize(indexed, 0, 8, bigger));
}

}  // namespace

int main(int argc, char** argv) {
  // Qt takes its own options out of the arguments before gtest reads the rest.
  QGuiApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
