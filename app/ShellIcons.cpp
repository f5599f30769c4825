/*
 * Draws the toolbar and view pictures in a coordinate space of 16 x 16 units that is scaled to the
 * wanted size, and reduces pictures to a fixed palette of 16 colours. Tool tips and toolbar icons
 * share one button table, searched by command id. The toolbar strip is put together from icons
 * drawn at size 16 and then passes through the colour reduction. Nothing is kept between calls
 * except the constant tables.
 */
#include "app/ShellIcons.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace {

// One button, found by its id. An empty glyph means that no mark is drawn over the picture; the
// color fills or outlines those pictures that use it.
struct ButtonPicture {
  int id;
  const char* tip;
  const char* glyph;  // a short mark drawn on the button
  QRgb color;
};

// The main toolbar's buttons, in colours of the 16-colour glyph strip.
constexpr ButtonPicture kButtons[] = {
    {57600, "New", "", 0xffffffff},
    {57601, "Open", "", 0xffffff00},
    {57603, "Save", "", 0xff000080},
    {57635, "Cut", "X", 0xff808080},
    {57634, "Copy", "", 0xffffffff},
    {57637, "Paste", "", 0xff808000},
    {57643, "Undo", "", 0xff000080},
    {57607, "Print", "", 0xff808080},
    {57664, "About", "?", 0xff000080},
    {57669, "Help", "?", 0xff800000},
    {32843, "Project test", "T", 0xff008000},
    {32822, "Transfer project", "", 0xff0000ff},
    {32788, "Block list", "", 0xff808080},
    {32787, "Edit blockheader", "H", 0xff008080},
    {32785, "Run bitmap editor", "", 0xff800080},
    // The text block palette: the text objects and Erase.
    {32790, "Analog numeric", "9", 0xff000080},
    {32792, "Bar graph", "B", 0xff008000},
    {32795, "Date/time", "D", 0xff800000},
    {32847, "Digital text", "T", 0xff008080},
    {32793, "Jump", "J", 0xff800080},
    {32794, "Multiple choice", "M", 0xff808000},
    {32796, "Text", "A", 0xff0000ff},
    {32901, "Message", "E", 0xff800000},
    {57632, "Erase", "-", 0xff808080},
};

// Null for an id outside the table; the callers then fall back to an empty tip or a grey button.
const ButtonPicture* Find(int id) {
  for (const ButtonPicture& b : kButtons)
    if (b.id == id) return &b;
  return nullptr;
}

// Leaves its pen and brush set on the painter. The lines of the block list picture rely on this
// dark pen, so other drawing after a page must set its own.
void Page(QPainter& p, const QRectF& r) {
  p.setPen(QColor(40, 40, 40));
  p.setBrush(Qt::white);
  p.drawRect(r);
}

}  // namespace

std::string ToolbarTip(int id) {
  const ButtonPicture* b = Find(id);
  return b ? b->tip : std::string();
}

// An id without a case of its own gets a rounded tile in its table colour, usually with a glyph on
// it. An id missing from the table gets the same tile in grey and no glyph.
QImage ToolbarIcon(int id, int size) {
  QImage img(size, size, QImage::Format_ARGB32);
  img.fill(Qt::transparent);
  QPainter p(&img);
  const double s = size / 16.0;
  // All coordinates below are in sixteenths of the picture: at size 32 the factor is 2, and a
  // square from 1 to 15 covers 2 to 30.
  p.scale(s, s);
  const ButtonPicture* b = Find(id);
  const QColor c = b ? QColor::fromRgba(b->color) : QColor(Qt::gray);
  switch (id) {
    case 57600: Page(p, QRectF(3, 1, 10, 14)); break;
    case 57601:
      p.setPen(QColor(128, 128, 0));
      p.setBrush(c);
      p.drawRect(QRectF(1, 5, 14, 9));
      p.drawRect(QRectF(1, 3, 6, 2));
      break;
    case 57603:
      p.setPen(Qt::black);
      p.setBrush(c);
      p.drawRect(QRectF(1, 1, 14, 14));
      p.setBrush(Qt::white);
      p.drawRect(QRectF(4, 2, 8, 5));
      break;
    case 57634:
      Page(p, QRectF(1, 1, 9, 10));
      // Drawn second so that it covers the corner of the first page.
      Page(p, QRectF(6, 5, 9, 10));
      break;
    case 57637:
      p.setPen(Qt::black);
      p.setBrush(c);
      p.drawRect(QRectF(2, 2, 10, 13));
      Page(p, QRectF(7, 6, 8, 9));
      break;
    case 57643: {
      QPainterPath path;
      path.moveTo(3, 8);
      path.cubicTo(5, 2, 13, 3, 13, 10);
      p.setPen(QPen(c, 2));
      p.drawPath(path);
      // Both strokes start at the curve's first point, (3, 8), and form the arrow head there.
      p.drawLine(QPointF(3, 8), QPointF(3, 3));
      p.drawLine(QPointF(3, 8), QPointF(8, 8));
      break;
    }
    case 57607:
      p.setPen(Qt::black);
      p.setBrush(c);
      p.drawRect(QRectF(1, 7, 14, 6));
      Page(p, QRectF(4, 1, 8, 6));
      break;
    case 32822:
      p.setPen(QPen(c, 2));
      p.drawLine(QPointF(2, 8), QPointF(13, 8));
      p.drawLine(QPointF(13, 8), QPointF(9, 4));
      p.drawLine(QPointF(13, 8), QPointF(9, 12));
      break;
    case 32788:
      Page(p, QRectF(1, 1, 14, 14));
      // Four lines, at y = 4, 7, 10 and 13.
      for (int y = 4; y < 14; y += 3) p.drawLine(QPointF(3, y), QPointF(13, y));
      break;
    case 32785:
      p.setPen(QPen(c, 2));
      p.drawLine(QPointF(3, 13), QPointF(13, 3));
      p.setBrush(c);
      p.drawEllipse(QPointF(3, 13), 1.5, 1.5);
      break;
    default:
      p.setPen(Qt::NoPen);
      p.setBrush(c);
      p.drawRoundedRect(QRectF(1, 1, 14, 14), 3, 3);
      break;
  }
  // Comes after the switch so that the mark lies on top of the picture. The font's 11 pixels are
  // units of the scaled space too, so the mark grows with the icon.
  if (b && *b->glyph) {
    QFont f = p.font();
    f.setPixelSize(11);
    f.setBold(true);
    p.setFont(f);
    p.setPen(id == 57635 ? Qt::black : Qt::white);
    p.drawText(QRectF(0, 0, 16, 16), Qt::AlignCenter, QString::fromLatin1(b->glyph));
  }
  return img;
}

// The icon resource of each view kind; kinds that share a resource share
// the picture, and a kind without one of its own (or an unknown kind) shows
// the frame's resource, 3.
int ViewKindIconResource(int kind) {
  // The kind is the index: kind 8 gives 218, and kinds 3 and 9 share 10. A kind added here also
  // needs the bound below raised.
  static constexpr int kResources[16] = {6, 7, 9, 10, 8, 11, 4, 5, 218, 10, 3, 3, 334, 3, 381, 382};
  return kind >= 0 && kind < 16 ? kResources[kind] : 3;
}

QImage ViewKindIcon(int kind, int size) {
  // One colour per icon resource on a small window picture.
  static constexpr struct {
    int resource;
    QRgb colour;
  } kColours[] = {{6, 0xff606060},   {7, 0xff2060c0},   {9, 0xff20a040},   {10, 0xffc02020}, {8, 0xffc08020},
                  {11, 0xff8040c0},  {4, 0xff209090},   {5, 0xff2080c0},   {218, 0xffa0a020}, {3, 0xff606090},
                  {334, 0xff404080}, {381, 0xffc040a0}, {382, 0xff406040}};
  const int resource = ViewKindIconResource(kind);
  // The same colour as resource 3, so a resource without a row in the colour table looks like the
  // frame's.
  QRgb colour = 0xff606090;
  for (const auto& c : kColours)
    if (c.resource == resource) colour = c.colour;
  QImage img(size, size, QImage::Format_ARGB32);
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.scale(size / 16.0, size / 16.0);
  p.setPen(Qt::black);
  p.setBrush(Qt::white);
  p.drawRect(QRectF(1, 2, 14, 12));
  p.setBrush(QColor::fromRgba(colour));
  p.drawRect(QRectF(1, 2, 14, 3));
  return img;
}

// Zero ids are separators and take no room: the list 57600, 0, 57601 gives a strip 32 pixels wide
// with the second glyph at x = 16.
QImage ToolbarStrip(const std::vector<int>& buttons) {
  int count = 0;
  for (int id : buttons) count += id != 0;
  QImage strip(16 * count, 15, QImage::Format_ARGB32);
  // The icons are transparent around their shapes, so this grey shows through. It is exactly entry
  // 7 of the palette (0xc0 = 192) and survives the reduction unchanged.
  strip.fill(QColor(192, 192, 192));
  QPainter p(&strip);
  int at = 0;
  for (int id : buttons) {
    if (!id) continue;
    // The position advances only for a button that is drawn. The source rectangle leaves out the
    // icon's sixteenth row, as the strip is 15 high.
    p.drawImage(QPoint(16 * at++, 0), ToolbarIcon(id, 16), QRect(0, 0, 16, 15));
  }
  // Ends the painting before the strip's pixels are read.
  p.end();
  return SixteenColourStrip(strip);
}

// Gives an indexed picture of the same size whose pixels are positions in the palette below. Each
// pixel value is looked up in a small cache first, and the palette is searched only on a miss.
// Alpha does not reach the result: in a straight picture a transparent black pixel becomes plain
// black.
QImage SixteenColourStrip(const QImage& picture) {
  // The 16 colours of the glyph strips.
  static const QList<QRgb> kColors = {0xff000000, 0xff800000, 0xff008000, 0xff808000, 0xff000080, 0xff800080,
                                      0xff008080, 0xffc0c0c0, 0xff808080, 0xffff0000, 0xff00ff00, 0xffffff00,
                                      0xff0000ff, 0xffff00ff, 0xff00ffff, 0xffffffff};
  constexpr int kCount = 16;
  // The squared distance of a channel's value to each colour's, by channel
  // (red, green, blue) and value: a pixel's distance to a colour is three
  // look-ups and two additions.
  struct Distances {
    int of[3][256][kCount];
  };
  // Filled once, on the first call. For red 200 and entry 7 (192) it holds 8 * 8 = 64; the largest
  // sum of three channels, 3 * 255 * 255 = 195075, fits an int easily.
  static const Distances kDistances = [] {
    Distances t;
    for (int v = 0; v < 256; ++v)
      for (int i = 0; i < kCount; ++i) {
        const QRgb k = kColors[i];
        const int channel[3] = {qRed(k), qGreen(k), qBlue(k)};
        for (int c = 0; c < 3; ++c) t.of[c][v][i] = (v - channel[c]) * (v - channel[c]);
      }
    return t;
  }();
  auto nearestOf = [](int red, int green, int blue) {
    const int* r = kDistances.of[0][red];
    const int* g = kDistances.of[1][green];
    const int* b = kDistances.of[2][blue];
    int best = 0, bestDistance = r[0] + g[0] + b[0];
    for (int i = 1; i < kCount; ++i) {
      const int d = r[i] + g[i] + b[i];
      // Strictly less, so a tie goes to the lower index: the colour (64, 0, 0) is 4096 away from
      // both black and 0xff800000, and becomes black.
      if (d < bestDistance) bestDistance = d, best = i;
    }
    return static_cast<uchar>(best);
  };
  // A premultiplied picture's colours are taken back to straight ones at 16
  // bits, as QImage::pixelColor does; any other picture is read as straight
  // 8-bit colours.
  const bool premultiplied = picture.pixelFormat().premultiplied() == QPixelFormat::Premultiplied &&
                             picture.hasAlphaChannel();
  // Both target formats hold 32 bits per pixel, which the reading of scan lines as QRgb below
  // depends on.
  const QImage argb =
      picture.convertToFormat(premultiplied ? QImage::Format_ARGB32_Premultiplied : QImage::Format_ARGB32);
  // For straight colours the alpha is masked off, so pixels that differ only in alpha share a
  // cache entry. Premultiplied ones keep it, because it is needed to recover the colour.
  const QRgb keyMask = premultiplied ? 0xFFFFFFFFu : 0x00FFFFFFu;
  // Strips hold few colours: the nearest of each pixel value met is
  // remembered.
  constexpr uint32_t kSlots = 1024;
  // Wider than a pixel on purpose: no 32-bit value can equal it, so opaque white (0xffffffff) is
  // not mistaken for an empty slot.
  constexpr uint64_t kEmpty = ~uint64_t{0};
  uint64_t seen[kSlots];
  uchar nearest[kSlots];
  std::fill(std::begin(seen), std::end(seen), kEmpty);

  QImage indexed(picture.size(), QImage::Format_Indexed8);
  indexed.setColorTable(kColors);
  for (int y = 0; y < argb.height(); ++y) {
    const QRgb* in = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
    uchar* out = indexed.scanLine(y);
    for (int x = 0; x < argb.width(); ++x) {
      const QRgb pixel = in[x] & keyMask;
      // The product wraps at 32 bits and its top 10 bits give a slot from 0 to 1023; pixel value 1
      // lands in slot 632. The shift and kSlots belong together and must change together.
      const uint32_t slot = (pixel * 2654435761u) >> 22;
      // The whole value is compared, not just the slot. Two colours that share a slot push each
      // other out, which costs a new search but never gives a wrong colour.
      if (seen[slot] != pixel) {
        if (premultiplied) {
          const QColor c(QRgba64::fromArgb32(pixel).unpremultiplied());
          nearest[slot] = nearestOf(c.red(), c.green(), c.blue());
        } else {
          nearest[slot] = nearestOf(qRed(pixel), qGreen(pixel), qBlue(pixel));
        }
        seen[slot] = pixel;
      }
      out[x] = nearest[slot];
    }
  }
  return indexed;
}
