#pragma once
// The picture operations of the program: load a picture file, reduce its
// colours to a palette (nearest colour or error diffusion), resize, convert
// to and from the terminal's device-independent bitmap, make a palette,
// paint scaled into a rectangle, capture a window area and save a Windows
// bitmap file of a given depth.
//
// A picture is a QImage (a value: it is freed with its last copy). Reduced
// pictures are QImage::Format_Indexed8 whose colour table is the palette
// that was asked for, so every pixel is a colour index of that palette.
// Qt Gui only; no widgets.

#include <QImage>
#include <QRect>
#include <QRgb>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "render/Dib.h"

class QPainter;
class QWindow;

namespace imaging {

// What a load tells about the file besides the picture.
struct PictureInfo {
  int width = 0;
  int height = 0;
  int bitsPerPixel = 0;  // of the file's picture (1, 4, 8, 24 or 32)
  std::string format;    // "bmp", "png", ...
};

// Loads a picture file. False (image left null) when the file cannot be
// read or is not a picture Qt knows; the file's own format decides, not its
// extension.
bool LoadPicture(const std::string& path, QImage& image, PictureInfo* info = nullptr);

enum class Dither { NearestColor, ErrorDiffusion };

// The picture in at most 2^bitsPerPixel colours (bitsPerPixel 1, 4 or 8) of
// the palette, of which the first colorCount entries are used. The result's
// colour table is those entries. False (out untouched) for an empty picture
// or palette or another bit count.
bool ChangeColorResolution(const QImage& in, int bitsPerPixel, const std::vector<QRgb>& palette, int colorCount,
                           Dither dither, QImage& out);

// The picture resized to width x height. Indexed pictures keep their
// colour indexes (nearest pixel); others are smoothed.
bool Resize(const QImage& in, int width, int height, QImage& out);

// The bitmap as a picture (DIBToBitmap of the bitmap helpers).
inline QImage DibToImage(const Dib& dib) { return DIBToBitmap(dib); }

// The picture as a bitmap of bitsPerPixel (1, 4, 8 or 24). An indexed
// picture keeps its indexes and colour table when they fit that depth;
// any other picture is first reduced to a palette made from it
// (CreatePalette) by nearest colour. Null for a null picture.
std::unique_ptr<Dib> ImageToDib(const QImage& image, int bitsPerPixel);

// A palette of at most maxColors entries for the picture: the colour table
// of an indexed picture that fits, otherwise a median-cut reduction of the
// picture's colours.
std::vector<QRgb> CreatePalette(const QImage& image, int maxColors = 256);

// Paints the whole picture scaled into the rectangle, replacing what lies
// there (plain source copy).
void PaintScaled(QPainter& painter, const QRect& destination, const QImage& image);

// A rectangle (window coordinates) of what the window shows on its screen;
// null when the window system cannot give it.
QImage CaptureWindowArea(QWindow& window, const QRect& area);

// Writes a Windows bitmap file of bitsPerPixel (1, 4, 8 or 24): pictures
// with more colours than the depth takes are reduced to a palette made from
// them. False when the file cannot be written.
bool SaveBitmapFile(const QImage& image, const std::string& path, int bitsPerPixel);

// The nearest palette entry of a colour (squared distance in RGB); ties go
// to the lower index.
int NearestColorIndex(QRgb color, const std::vector<QRgb>& palette);

}  // namespace imaging
