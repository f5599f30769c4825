/*
 * Turns a picture file into a bitmap the current terminal can show. GetDIB checks the size,
 * decodes the file, reduces it to the terminal's palette, shrinks it if needed and keeps the
 * result for later calls. GetHeight needs none of this, as it reads the finder's record.
 */
#include "ui/BitmapFileItem.h"

#include <QImageReader>

#include "model/contents/ProjectAccess.h"
#include "model/core/CurrentContext.h"
#include "print/WaitCursor.h"
#include "terminal/models/TerminalModel.h"
#include "ui/imaging/Imaging.h"

namespace {
// The top byte is widened to unsigned before the shift, since a value above 0x7F would not fit a
// signed int.
int32_t ReadInt(const BitmapFileItem::Info& info, size_t at) {
  return static_cast<int32_t>(info[at] | info[at + 1] << 8 | info[at + 2] << 16 | static_cast<uint32_t>(info[at + 3]) << 24);
}
// Lowest byte first: 640 is 0x280 and is stored as 80 02 00 00 (hexadecimal).
void WriteInt(BitmapFileItem::Info& info, size_t at, int32_t v) {
  for (int i = 0; i < 4; ++i) info[at + static_cast<size_t>(i)] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
}
}  // namespace

BitmapFileItem::Info BitmapFileItem::MakeInfo(int width, int height) {
  Info info{};
  WriteInt(info, 0, width);
  WriteInt(info, 4, height);
  return info;
}

BitmapFileItem::BitmapFileItem(std::string displayName, std::string path, const Info& info)
    : path_(std::move(path)), name_(std::move(displayName)), info_(info) {}

int BitmapFileItem::GetHeight() const { return std::min(ReadInt(info_, 4), GetTerminalScreenHeight()); }

// The item keeps ownership of the bitmap. After a failure dib_ stays empty, so the next call tries
// the file again.
const Dib* BitmapFileItem::GetDIB() {
  if (dib_) return dib_.get();
  WaitCursor wait;
  // The size is read from the file's header and bounded before anything is
  // decoded.
  QImageReader reader(QString::fromStdString(path_));
  // The format is told by the file's content, so a wrong extension does no harm.
  reader.setDecideFormatFromContent(true);
  const QSize size = reader.size();
  if (!size.isValid() || size.width() > Dib::kMaxDimension || size.height() > Dib::kMaxDimension) return nullptr;
  QImage image;
  if (!imaging::LoadPicture(path_, image)) return nullptr;
  TerminalModel* terminal = GetCurrentTerminal();
  TerminalScreenInfo* screen = terminal ? terminal->GetScreenInfo() : nullptr;
  // Without screen information 16 colours are assumed, which gives 4 bits; 2 colours give 1 bit
  // and 17 give 8.
  const int colors = screen ? screen->GetColorCount() : 16;
  const int bits = colors <= 2 ? 1 : colors <= 16 ? 4 : 8;
  std::vector<QRgb> palette;
  for (int i = 0; i < colors; ++i) {
    const TerminalRgb c = screen ? screen->GetColor(i) : terminal_palette::Palette256()[static_cast<size_t>(i)];
    palette.push_back(qRgb(static_cast<int>(TerminalRgbRed(c)), static_cast<int>(TerminalRgbGreen(c)),
                           static_cast<int>(TerminalRgbBlue(c))));
  }
  QImage reduced;
  if (!imaging::ChangeColorResolution(image, bits, palette, colors, imaging::Dither::NearestColor, reduced))
    return nullptr;
  const int sw = GetTerminalScreenWidth(), sh = GetTerminalScreenHeight();
  // Each side is limited by itself, so the proportions can change: on a 320 by 240 screen a 640 by
  // 200 picture becomes 319 by 200. If Resize fails, the unscaled picture is used.
  if (sw > 0 && sh > 0 && (reduced.width() >= sw || reduced.height() >= sh)) {
    const int w = reduced.width() > sw ? sw - 1 : reduced.width();
    const int h = reduced.height() > sh ? sh - 1 : reduced.height();
    QImage resized;
    if (imaging::Resize(reduced, w, h, resized)) reduced = resized;
  }
  dib_ = imaging::ImageToDib(reduced, bits);
  return dib_.get();
}
