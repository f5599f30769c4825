/*
 * Builds the graphic block editor's and block manager's palettes, paints their button pictures,
 * and decides where and when they show. The static id lists drive both the button order and the
 * painted strips, so picture n belongs to button n. The combos and colour buttons call the
 * GraphicAttributeTarget found in the active view at the moment of use, and ShowAttributes carries
 * values back the other way. The show methods combine the caller's wish with a main frame option
 * and the active child frame's state, and change nothing while tool windows are suspended. Create
 * has to come first, since it makes the bars and controls the other methods work on.
 */
#include "app/GraphicPalettes.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

#include <cstdio>

#include "app/ChildFrame.h"
#include "app/MainFrame.h"
#include "app/ShellIcons.h"
#include "model/core/CurrentContext.h"
#include "model/core/Property.h"
#include "platform/Profile.h"
#include "platform/StringTable.h"
#include "ui/ColorButton.h"
#include "ui/ComboBinding.h"
#include "ui/DialogTemplate.h"
#include "ui/PalettePlacement.h"
#include "ui/ToolBarEx.h"
#include "ui/ToolWindows.h"

namespace {

constexpr const char* kGeneral = "General";
// Distance from the top of one control to the top of the next. Controls are 3 pixels shorter, so
// each is 25 high with a gap of 3 below it.
constexpr int kControlPitch = 28;
// Has to hold the controls under the buttons. Seven of them end 3 + 6 * 28 + 25 = 196 pixels below
// the last button, so adding a control means raising this value too.
constexpr int kGraphicBottomBorder = 201;

// What a glyph shows; most object tools show a short mark in a frame.
enum class Glyph {
  Arrow, BlockSelect, CreateSymbol, Decorations, Line, PolyLine, Arc, Rect, FilledRect, Ellipse, FilledEllipse,
  Raised, Inset, RaisedFilled, InsetFilled, Mark, Bar, Meter, Trend, Clock, Grid, Group, Ungroup, ZoomIn, ZoomOut,
  AlignLeft, AlignRight, AlignTop, AlignBottom, AlignVCentre, AlignHCentre, SameWidth, SameHeight, SameSize,
  SpaceVertical, SpaceHorizontal, TileVertical, TileHorizontal, Series,
};

// Ties a command id to its picture. The mark is drawn only by Glyph::Mark, and the colour shows
// only in Mark, Bar, Meter and Trend; the other glyphs set fixed colours of their own.
struct GlyphRow {
  uint32_t id;
  Glyph glyph;
  const char* mark = "";
  QRgb colour = 0xff000080;
};

// Looked up by id, so the order of rows doesn't matter and a command that sits on two palettes,
// such as 32839, needs one row. Commands may share a shape and differ by colour, as 32812 and
// 32815 do with Meter.
constexpr GlyphRow kGlyphs[] = {
    {32797, Glyph::Arrow},          {32798, Glyph::BlockSelect},       {32799, Glyph::CreateSymbol},
    {32823, Glyph::Decorations},    {32800, Glyph::Line},              {32923, Glyph::PolyLine},
    {32803, Glyph::Arc},            {32805, Glyph::Mark, "A", 0xff000000},
    {32802, Glyph::Rect},           {32845, Glyph::FilledRect},        {32801, Glyph::Ellipse},
    {32844, Glyph::FilledEllipse},  {32804, Glyph::Mark, "S", 0xff800080},
    {32830, Glyph::Mark, "J", 0xff008000},   {32874, Glyph::Mark, "K", 0xff008080},
    {32875, Glyph::Mark, "T", 0xff008080},   {32806, Glyph::Mark, "01", 0xff800000},
    {32807, Glyph::Mark, "D", 0xff800000},   {32808, Glyph::Mark, "F", 0xff800000},
    {32810, Glyph::Mark, "12", 0xff000080},  {32811, Glyph::Bar},   {32812, Glyph::Meter},
    {32813, Glyph::Trend},                   {32814, Glyph::Mark, "<>", 0xff000080},
    {32815, Glyph::Meter, "", 0xff800000},   {32816, Glyph::Mark, "M", 0xff000080},
    {32817, Glyph::Mark, "?", 0xff000080},   {32818, Glyph::Mark, "ab", 0xff000080},
    {32851, Glyph::Trend, "", 0xff008000},   {32856, Glyph::Bar, "", 0xff008000},
    {33100, Glyph::Mark, "#", 0xff000080},   {32819, Glyph::Clock},
    {32820, Glyph::Mark, "12:", 0xff000080}, {32852, Glyph::Mark, "!", 0xffff0000},
    {32899, Glyph::Mark, "Msg", 0xff000080}, {35000, Glyph::Mark, "IP", 0xff000080},
    {32922, Glyph::Series},         {32894, Glyph::Group},             {32895, Glyph::Ungroup},
    {32855, Glyph::Grid},           {32839, Glyph::ZoomIn},            {32840, Glyph::ZoomOut},
    {32872, Glyph::Raised},         {32860, Glyph::Inset},             {32873, Glyph::RaisedFilled},
    {32861, Glyph::InsetFilled},    {32878, Glyph::AlignLeft},         {32879, Glyph::AlignRight},
    {32880, Glyph::AlignTop},       {32881, Glyph::AlignBottom},       {32882, Glyph::AlignVCentre},
    {32883, Glyph::AlignHCentre},   {32885, Glyph::SameWidth},         {32886, Glyph::SameHeight},
    {32887, Glyph::SameSize},       {32888, Glyph::SpaceVertical},     {32889, Glyph::SpaceHorizontal},
    {32892, Glyph::TileVertical},   {32893, Glyph::TileHorizontal},
    // The block manager's diagram palette.
    {32905, Glyph::Arrow},                   {32898, Glyph::Mark, "B", 0xff000080},
    {32906, Glyph::Mark, "J", 0xff008000},   {32907, Glyph::Mark, "F", 0xff008080},
    {32908, Glyph::Mark, "T", 0xff008080},   {32909, Glyph::Mark, "GF", 0xff800080},
    {57632, Glyph::Mark, "X", 0xffff0000},   {32911, Glyph::Mark, "O", 0xff000080},
    {32787, Glyph::Mark, "H", 0xff000080},   {34013, Glyph::Mark, "...", 0xff000000},
};

// Null for an id without a row; Strip then leaves that button's cell plain grey.
const GlyphRow* FindGlyph(uint32_t id) {
  for (const GlyphRow& g : kGlyphs)
    if (g.id == id) return &g;
  return nullptr;
}

// A 3D frame: light on the lit sides, dark on the others.
void Frame3D(QPainter& p, const QRectF& r, bool raised, bool filled) {
  // The fill goes first so that the edge lines stay visible on top of it.
  if (filled) p.fillRect(r, QColor(0, 128, 128));
  const QColor light = Qt::white, dark = QColor(128, 128, 128);
  p.setPen(raised ? light : dark);
  p.drawLine(r.topLeft(), r.topRight());
  p.drawLine(r.topLeft(), r.bottomLeft());
  // The bottom and right lines come second, so the two corners they share with the top and left
  // lines take this colour. An inset frame is the same drawing with light and dark exchanged.
  p.setPen(raised ? dark : light);
  p.drawLine(r.bottomLeft(), r.bottomRight());
  p.drawLine(r.topRight(), r.bottomRight());
}

// Two blocks and a guide line: the align and size glyphs.
void Blocks(QPainter& p, const QRectF& a, const QRectF& b) {
  // Changes the painter's pen and brush and leaves them so; the save and restore around each glyph
  // in Strip keep this from reaching the next one.
  p.setPen(Qt::black);
  p.setBrush(QColor(0, 0, 128));
  p.drawRect(a);
  p.setBrush(QColor(0, 128, 128));
  p.drawRect(b);
}

// Called after Blocks in the align glyphs, so the red line lies over the blocks where they meet.
void Guide(QPainter& p, QPointF from, QPointF to) {
  p.setPen(QPen(QColor(255, 0, 0), 1));
  p.drawLine(from, to);
}

// One glyph on a 16 x 15 grid (scaled for the larger strip).
void DrawGlyph(QPainter& p, const GlyphRow& g) {
  // Coordinates are those of the 16 x 15 grid whatever the strip's real size, because Strip has
  // already moved and scaled the painter to the cell. Each case sets the pen and brush it needs,
  // since only the row's colour and an empty brush are prepared here.
  const QColor c = QColor::fromRgba(g.colour);
  // Without antialiasing, lines keep their plain colours and get no blended edge pixels before the
  // strip goes to SixteenColourStrip.
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(c);
  p.setBrush(Qt::NoBrush);
  switch (g.glyph) {
    case Glyph::Arrow: {
      const QPointF arrow[] = {{4, 1}, {4, 12}, {7, 9}, {9, 14}, {11, 13}, {9, 8}, {13, 8}};
      p.setPen(Qt::black);
      p.setBrush(Qt::white);
      p.drawPolygon(arrow, 7);
      break;
    }
    case Glyph::BlockSelect:
      p.setPen(QPen(Qt::black, 1, Qt::DotLine));
      p.drawRect(QRectF(2, 2, 11, 10));
      break;
    case Glyph::CreateSymbol:
      p.setPen(QPen(Qt::black, 1, Qt::DotLine));
      p.drawRect(QRectF(1, 1, 13, 12));
      p.setPen(QColor(128, 0, 128));
      p.setBrush(QColor(128, 0, 128));
      p.drawEllipse(QRectF(5, 4, 5, 5));
      break;
    case Glyph::Decorations:
      Frame3D(p, QRectF(2, 2, 11, 10), true, true);
      Frame3D(p, QRectF(4, 4, 7, 6), false, false);
      break;
    case Glyph::Line: p.setPen(QPen(Qt::black, 1)); p.drawLine(QPointF(2, 12), QPointF(13, 2)); break;
    case Glyph::PolyLine: {
      const QPointF pts[] = {{1, 12}, {5, 3}, {9, 10}, {14, 2}};
      p.setPen(Qt::black);
      p.drawPolyline(pts, 4);
      break;
    }
    // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock, so 0 to
    // 180 * 16 is the upper half of the ellipse. Of the 14 units of height only the top 7 are
    // drawn, from y = 3 to 10.
    case Glyph::Arc: p.setPen(Qt::black); p.drawArc(QRectF(2, 3, 12, 14), 0, 180 * 16); break;
    case Glyph::Rect: p.setPen(Qt::black); p.drawRect(QRectF(2, 3, 11, 9)); break;
    case Glyph::FilledRect:
      p.setPen(Qt::black);
      p.setBrush(QColor(0, 0, 128));
      p.drawRect(QRectF(2, 3, 11, 9));
      break;
    case Glyph::Ellipse: p.setPen(Qt::black); p.drawEllipse(QRectF(1, 3, 13, 9)); break;
    case Glyph::FilledEllipse:
      p.setPen(Qt::black);
      p.setBrush(QColor(0, 0, 128));
      p.drawEllipse(QRectF(1, 3, 13, 9));
      break;
    case Glyph::Raised: Frame3D(p, QRectF(2, 2, 11, 10), true, false); break;
    case Glyph::Inset: Frame3D(p, QRectF(2, 2, 11, 10), false, false); break;
    case Glyph::RaisedFilled: Frame3D(p, QRectF(2, 2, 11, 10), true, true); break;
    case Glyph::InsetFilled: Frame3D(p, QRectF(2, 2, 11, 10), false, true); break;
    case Glyph::Bar:
      p.setPen(Qt::black);
      p.drawRect(QRectF(5, 1, 5, 12));
      // The coloured part starts at y = 6 inside a frame that starts at y = 1, so the bar looks a
      // little over half full.
      p.fillRect(QRectF(6, 6, 4, 7), c);
      break;
    case Glyph::Meter:
      p.setPen(Qt::black);
      p.drawArc(QRectF(1, 3, 14, 16), 0, 180 * 16);
      p.setPen(QPen(c, 1));
      // The needle starts at (8, 11), the centre of the ellipse whose upper half is the scale: 1 +
      // 14 / 2 and 3 + 16 / 2.
      p.drawLine(QPointF(8, 11), QPointF(12, 5));
      break;
    case Glyph::Trend: {
      p.setPen(Qt::black);
      p.drawLine(QPointF(2, 1), QPointF(2, 13));
      p.drawLine(QPointF(2, 13), QPointF(14, 13));
      const QPointF pts[] = {{3, 10}, {6, 6}, {9, 9}, {13, 3}};
      p.setPen(c);
      p.drawPolyline(pts, 4);
      break;
    }
    case Glyph::Clock:
      p.setPen(Qt::black);
      p.setBrush(Qt::white);
      p.drawEllipse(QRectF(2, 1, 12, 12));
      p.drawLine(QPointF(8, 7), QPointF(8, 3));
      p.drawLine(QPointF(8, 7), QPointF(11, 7));
      break;
    case Glyph::Grid:
      p.setPen(Qt::black);
      // Gives x = 2, 6, 10, 14 and y = 2, 6, 10, which makes twelve dots.
      for (int y = 2; y < 14; y += 4)
        for (int x = 2; x < 15; x += 4) p.drawPoint(QPointF(x, y));
      break;
    case Glyph::Group:
      p.setPen(QPen(Qt::black, 1, Qt::DotLine));
      p.drawRect(QRectF(1, 1, 13, 12));
      Blocks(p, QRectF(3, 3, 4, 4), QRectF(8, 7, 4, 4));
      break;
    case Glyph::Ungroup: Blocks(p, QRectF(2, 2, 4, 4), QRectF(9, 8, 4, 4)); break;
    case Glyph::ZoomIn:
    case Glyph::ZoomOut:
      p.setPen(QPen(Qt::black, 1));
      p.drawEllipse(QRectF(1, 1, 9, 9));
      p.drawLine(QPointF(9, 9), QPointF(14, 14));
      p.drawLine(QPointF(3, 5.5), QPointF(8, 5.5));
      // Both zoom glyphs share the lens, handle and horizontal stroke; the vertical stroke turns
      // the minus into a plus.
      if (g.glyph == Glyph::ZoomIn) p.drawLine(QPointF(5.5, 3), QPointF(5.5, 8));
      break;
    // In the align glyphs the two blocks agree on the side or centre that is aligned, and the
    // guide marks it. Here both start at x = 3 with the guide at x = 2; for AlignVCentre, 4 + 6 /
    // 2 and 2 + 10 / 2 both give the guide's y = 7.
    case Glyph::AlignLeft: Blocks(p, QRectF(3, 2, 8, 4), QRectF(3, 8, 11, 4)); Guide(p, {2, 0}, {2, 14}); break;
    case Glyph::AlignRight: Blocks(p, QRectF(5, 2, 8, 4), QRectF(2, 8, 11, 4)); Guide(p, {14, 0}, {14, 14}); break;
    case Glyph::AlignTop: Blocks(p, QRectF(2, 2, 4, 8), QRectF(8, 2, 4, 11)); Guide(p, {0, 1}, {15, 1}); break;
    case Glyph::AlignBottom: Blocks(p, QRectF(2, 4, 4, 8), QRectF(8, 1, 4, 11)); Guide(p, {0, 13}, {15, 13}); break;
    case Glyph::AlignVCentre: Blocks(p, QRectF(2, 4, 4, 6), QRectF(8, 2, 4, 10)); Guide(p, {0, 7}, {15, 7}); break;
    case Glyph::AlignHCentre: Blocks(p, QRectF(4, 2, 7, 4), QRectF(2, 8, 11, 4)); Guide(p, {7, 0}, {7, 14}); break;
    case Glyph::SameWidth: Blocks(p, QRectF(2, 2, 11, 4), QRectF(2, 8, 11, 4)); break;
    case Glyph::SameHeight: Blocks(p, QRectF(2, 2, 4, 10), QRectF(8, 2, 4, 10)); break;
    case Glyph::SameSize: Blocks(p, QRectF(1, 1, 6, 6), QRectF(8, 7, 6, 6)); break;
    // Three blocks come from two calls: the middle one is drawn twice, first as the second block
    // and then again as the first, so it ends in the first block's colour.
    case Glyph::SpaceVertical:
      Blocks(p, QRectF(3, 0, 9, 3), QRectF(3, 6, 9, 3));
      Blocks(p, QRectF(3, 6, 9, 3), QRectF(3, 12, 9, 2));
      break;
    case Glyph::SpaceHorizontal:
      Blocks(p, QRectF(0, 3, 3, 8), QRectF(6, 3, 3, 8));
      Blocks(p, QRectF(6, 3, 3, 8), QRectF(12, 3, 3, 8));
      break;
    case Glyph::TileVertical: Blocks(p, QRectF(3, 1, 9, 6), QRectF(3, 7, 9, 6)); break;
    case Glyph::TileHorizontal: Blocks(p, QRectF(1, 2, 6, 10), QRectF(7, 2, 6, 10)); break;
    case Glyph::Series:
      Blocks(p, QRectF(1, 2, 4, 4), QRectF(6, 2, 4, 4));
      p.setPen(QPen(Qt::black, 1, Qt::DotLine));
      p.drawRect(QRectF(11, 2, 3, 4));
      p.drawRect(QRectF(1, 8, 4, 4));
      break;
    case Glyph::Mark: {
      p.setPen(Qt::black);
      p.setBrush(Qt::white);
      p.drawRect(QRectF(0, 1, 15, 12));
      QFont f = p.font();
      // Marks of three characters, such as "Msg" or "12:", need the smaller font to fit the 15
      // unit frame; one or two characters take the larger one.
      f.setPixelSize(std::strlen(g.mark) > 2 ? 7 : 10);
      f.setBold(true);
      p.setFont(f);
      p.setPen(c);
      p.drawText(QRectF(0, 1, 16, 13), Qt::AlignCenter, QString::fromLatin1(g.mark));
      break;
    }
  }
}

// Paints one cell per id, side by side, w by h pixels each. The grey background stays where an id
// has no glyph, so later cells keep their position.
QImage Strip(const std::vector<uint32_t>& ids, int w, int h) {
  QImage strip(w * static_cast<int>(ids.size()), h, QImage::Format_ARGB32);
  strip.fill(QColor(192, 192, 192));
  QPainter p(&strip);
  for (size_t i = 0; i < ids.size(); ++i) {
    const GlyphRow* g = FindGlyph(ids[i]);
    if (!g) continue;
    p.save();
    // Moving comes before scaling, otherwise the offset would be scaled as well. In the 32 x 30
    // strip cell 3 starts at pixel 96 and both scale factors are 2.
    p.translate(static_cast<double>(w) * static_cast<double>(i), 0);
    p.scale(w / 16.0, h / 15.0);
    // Set in grid units after the scaling, this keeps a glyph from painting into its neighbour's
    // cell.
    p.setClipRect(QRectF(0, 0, 16, 15));
    DrawGlyph(p, *g);
    p.restore();
  }
  // Drawing has to be finished before the image is handed on for conversion.
  p.end();
  return SixteenColourStrip(strip);
}

// The primary screen without the space taken by task bars and the like; a fixed size stands in
// when there is no screen.
QRect Desktop() {
  QScreen* s = QGuiApplication::primaryScreen();
  return s ? s->availableGeometry() : QRect(0, 0, 1024, 768);
}

// A palette's saved "x,y" in "General"; false without two numbers.
bool SavedPlace(const char* key, QPoint& at) {
  // "120,40" gives the point (120, 40). An empty text or a single number fails and leaves the
  // caller's point unchanged; text after the second number is ignored.
  const std::string text = Profile::App().GetProfileString(kGeneral, key);
  int x = 0, y = 0;
  if (std::sscanf(text.c_str(), "%d,%d", &x, &y) != 2) return false;
  at = QPoint(x, y);
  return true;
}

// Accepts null, and returns true only when the visibility was really switched, so repeated show
// calls with the same wish do no work.
bool SetShown(QWidget* w, bool wanted) {
  if (!w || w->isVisible() == wanted) return false;
  w->setVisible(wanted);
  return true;
}

// 0 without a main frame, which the show methods take as the option being off.
int FrameOption(const char* key) {
  CMainFrame* frame = GetMainFrame();
  return frame ? frame->GetOption(key) : 0;
}

}  // namespace

GraphicPalettes::GraphicPalettes() = default;

GraphicPalettes::~GraphicPalettes() {
  // The combos and buttons are children of graphic_ and go with it. Bars that Create never reached
  // are null, which delete accepts; those that were made must still exist here.
  for (PaletteBar* bar : {graphic_, floating_, align_, diagram_}) delete bar;
}

// Used both for the strip and for SetButtons, so inserting or moving an id changes picture and
// command together. A new id also needs a row in kGlyphs to get a picture.
const std::vector<uint32_t>& GraphicPalettes::GraphicBlockButtons() {
  // The tools in menu order (the OBC object only from the menu, where the
  // "OPCObject" option lets it stay), then the grouping, series, grid and
  // zoom commands.
  static const std::vector<uint32_t> kIds = {
      32797, 32798, 32799, 32823, 32800, 32923, 32803, 32805, 32802, 32845, 32801,
      32844, 32804, 32830, 32874, 32875, 32806, 32807, 32808, 32810, 32811, 32812,
      32813, 32814, 32815, 32816, 32817, 32818, 32851, 32856, 33100, 32819, 32820,
      32852, 32899, 35000, 32922, 32894, 32895, 32855, 32839, 32840,
  };
  return kIds;
}

// Raised, inset, raised filled and inset filled, laid out in two columns.
const std::vector<uint32_t>& GraphicPalettes::FloatingButtons() {
  static const std::vector<uint32_t> kIds = {32872, 32860, 32873, 32861};
  return kIds;
}

// Ends with the group command 32894, which is on the graphic block palette as well.
const std::vector<uint32_t>& GraphicPalettes::AlignButtons() {
  static const std::vector<uint32_t> kIds = {32878, 32879, 32880, 32881, 32882, 32883, 32885,
                                             32886, 32887, 32888, 32889, 32892, 32893, 32894};
  return kIds;
}

// The last two are the zoom commands shared with the graphic block palette.
const std::vector<uint32_t>& GraphicPalettes::DiagramButtons() {
  static const std::vector<uint32_t> kIds = {32905, 32898, 32906, 32907, 32908, 32909,
                                             57632, 32911, 32787, 34013, 32839, 32840};
  return kIds;
}

// The cell sizes here must agree with the picture sizes given to SetSizes in Create. Other numbers
// give a null image.
QImage GraphicPaletteStrip(int bitmapId) {
  switch (bitmapId) {
    case 155: return Strip(GraphicPalettes::GraphicBlockButtons(), 16, 15);
    case 270: return Strip(GraphicPalettes::FloatingButtons(), 32, 30);
    case 331: return Strip(GraphicPalettes::AlignButtons(), 16, 15);
    case 387: return Strip(GraphicPalettes::DiagramButtons(), 16, 15);
    default: return QImage();
  }
}

// Makes the four bars first, then the controls, whose place and width are measured from the
// finished buttons of graphic_, and places the palettes last, when their contents are complete.
// Call it once per object, because it overwrites the bar pointers.
bool GraphicPalettes::Create(QWidget* frame, ToolBarOwner* owner, bool useSavedPlaces) {
  frame_ = frame;
  const QRect desk = Desktop();
  auto make = [&](PaletteBar*& bar, const std::vector<uint32_t>& ids, int strip, int columns) {
    // bar refers to the member itself, so a bar whose later setup fails is still deleted by the
    // destructor.
    bar = new PaletteBar(frame);
    if (!bar->Create(frame, 0, 0)) return false;
    bar->SetOwner(owner);
    // The last two sizes are the strip's cell size: 32 x 30 for the floating palette and 16 x 15
    // for the others.
    if (strip == 270)
      bar->SetSizes(44, 42, 32, 30, columns);
    else
      bar->SetSizes(23, 22, 16, 15, columns);
    if (!bar->LoadBitmap(GraphicPaletteStrip(strip))) return false;
    if (!bar->SetButtons(ids.data(), static_cast<int>(ids.size()), columns)) return false;
    bar->hide();
    return true;
  };
  if (!make(graphic_, GraphicBlockButtons(), 155, 4) || !make(floating_, FloatingButtons(), 270, 2) ||
      !make(align_, AlignButtons(), 331, 3) || !make(diagram_, DiagramButtons(), 387, 3))
    return false;
  diagram_->setObjectName(QStringLiteral("DiagramPalette"));
  graphic_->setObjectName(QStringLiteral("GraphicBlockPalette"));
  floating_->setObjectName(QStringLiteral("FloatingGraphicPalette"));
  align_->setObjectName(QStringLiteral("AlignPalette"));
  graphic_->SetBottomBorder(kGraphicBottomBorder);
  floating_->SetBottomBorder(3);

  // The controls, one column below the buttons, as wide as the first row.
  const QRect first = graphic_->GetItemRect(0);
  const QRect rowEnd = graphic_->GetItemRect(graphic_->GetColumns() - 1);
  const QRect last = graphic_->GetItemRect(graphic_->GetCount() - 1);
  // QRect::right() is the last pixel inside, hence the + 1: a row from 5 to 96 is 92 wide.
  const int left = first.left(), width = rowEnd.right() - first.left() + 1;
  // bottom() + 1 is the first free row under the last button, and 3 more pixels make the gap.
  int y = last.bottom() + 1 + 3;
  // Puts the control at y and moves y on, so the order of the calls below is the order from top to
  // bottom. The command id becomes the object name and selects the tip. Without a focus policy the
  // controls don't take the keyboard focus when clicked.
  auto place = [&](QWidget* w, int id) {
    w->setObjectName(QString::number(id));
    SetPaletteControlTip(*w, id);
    w->setGeometry(left, y, width, kControlPitch - 3);
    w->setFocusPolicy(Qt::NoFocus);
    y += kControlPitch;
  };
  auto combo = [&](int id) {
    auto* c = new QComboBox(graphic_);
    // Limits the open list to about 100 pixels: a font height of 16 gives 6 entries. The max
    // avoids dividing by a height of 0.
    c->setMaxVisibleItems(100 / std::max(1, c->fontMetrics().height()));
    place(c, id);
    return c;
  };
  pattern_ = combo(20012);
  // ShowAttributes relies on this order: pattern 1 is entry 0 and pattern 2 is entry 1.
  pattern_->addItem(FromAnsi(LoadString(11000)));
  pattern_->addItem(FromAnsi(LoadString(11001)));
  lineWidth_ = combo(20013);
  // Width n stands at index n - 1, which ShowAttributes counts on.
  for (int i = 1; i <= 10; ++i) lineWidth_->addItem(QString::number(i));
  fontSize_ = combo(20014);
  FillFontSizes();
  auto colour = [&](int id, const char* text) {
    auto* b = new PaletteColorButton(graphic_, QString::fromLatin1(text));
    b->SetNotify(false);
    b->SetColor(ColorProperty(kNoColor));
    place(b, id);
    // The click goes to ColourPicked, which opens the choice only when there is an editor to
    // receive the colour.
    connect(b, &QPushButton::clicked, this, [this, b] { ColourPicked(b); });
    return b;
  };
  blockColor_ = colour(20020, "Block");
  foreground_ = colour(20021, "FG");
  background_ = colour(20022, "BG");
  library_ = new QPushButton(QStringLiteral("Library"), graphic_);
  place(library_, 34010);
  // Library acts like a palette button: its command goes to the owner and not to the attribute
  // target. The owner pointer is kept in the connection, so the owner must live as long as the
  // button can be clicked.
  connect(library_, &QPushButton::clicked, this, [owner] {
    if (owner) owner->OnToolBarCommand(34010);
  });

  // QComboBox::activated comes only from a choice by the user, not from setCurrentIndex. So when
  // ShowAttributes displays a selection, the combos don't send those values back to the editor as
  // changes.
  connect(pattern_, &QComboBox::activated, this, [this](int i) {
    if (GraphicAttributeTarget* t = Target(); t && i >= 0) t->OnPatternCombo(pattern_->itemText(i).toStdString());
  });
  connect(lineWidth_, &QComboBox::activated, this, [this](int i) {
    if (GraphicAttributeTarget* t = Target(); t && i >= 0) t->OnLineWidthCombo(lineWidth_->itemText(i).toInt());
  });
  connect(fontSize_, &QComboBox::activated, this, [this](int i) {
    if (GraphicAttributeTarget* t = Target(); t && i >= 0) t->OnFontSizeCombo(fontSize_->itemText(i).toStdString());
  });

  // Placed against the desktop until the main frame has its own place.
  Place(desk, desk, useSavedPlaces);
  // Only a starting point; ShowGraphicPalette moves this palette beside the graphic block palette
  // whenever it appears.
  floating_->move(0, 0);
  return true;
}

void GraphicPalettes::Place(const QRect& area, const QRect& screen, bool useSavedPlaces) {
  if (!graphic_) return;
  // Saved places when the screen is the one they were saved on (never off
  // it), else right-aligned in the area.
  auto put = [&](PaletteBar* bar, const char* key, QPoint wanted) {
    // A saved place is kept within the whole screen, a default one within the area. A missing or
    // unreadable entry falls back to the default for that palette alone.
    QPoint at;
    if (useSavedPlaces && SavedPlace(key, at))
      bar->move(KeptWithin(screen, at, bar->size()));
    else
      bar->move(KeptWithin(area, wanted, bar->size()));
  };
  // Right edge of the area, centred in height: with an area from x = 0 to 1279 a palette 100 wide
  // goes to x = 1180. It is placed first because the align palette's default depends on the
  // result.
  put(graphic_, "GraphicBlockPalette",
      {area.right() + 1 - graphic_->width(), area.top() + (area.height() - graphic_->height()) / 2});
  // When the graphic block palette ends within 40 pixels of the area's right edge, the align
  // palette goes to its left, otherwise to the edge itself. With area.right() = 1279, a palette
  // ending at 1245 gives 1285 and counts as near.
  const int right = graphic_->geometry().right() + 40 >= area.right() ? graphic_->x() : area.right() + 1;
  // Centred on the line a third of the way down: in an area 900 high from 0, a palette 200 high
  // starts at 300 - 100 = 200.
  put(align_, "AlignPalette", {right - align_->width(), area.top() + area.height() / 3 - align_->height() / 2});
  put(diagram_, "DiagramPalette",
      {area.right() + 1 - diagram_->width(), area.top() + area.height() / 3 - diagram_->height() / 2});
}

// Looked up anew for each use and not stored, so it follows the active child frame. Null when no
// child is active, when it shows another kind of view, or when the view doesn't implement the
// interface; callers must test it.
GraphicAttributeTarget* GraphicPalettes::Target() const {
  CJVMdiChildWnd* frame = GetActiveChildFrame();
  if (!frame || frame->GetViewKind() != kViewGraphicBlock) return nullptr;
  return dynamic_cast<GraphicAttributeTarget*>(GetActiveView());
}

bool GraphicPalettes::ActiveFrameShown() const {
  CJVMdiChildWnd* frame = GetActiveChildFrame();
  return frame && !frame->isMinimized();
}

void GraphicPalettes::ColourPicked(PaletteColorButton* button) {
  GraphicAttributeTarget* target = Target();
  if (!target) return;
  if (frame_) frame_->activateWindow();
  // False ends here, so the editor hears nothing when no colour was picked.
  if (!button->Pick()) return;
  const uint32_t colour = button->GetColorValue();
  if (button == blockColor_)
    target->OnBlockColor(colour);
  else if (button == foreground_)
    target->OnForegroundColor(colour);
  else
    target->OnBackgroundColor(colour);
}

// Sets both the graphic block and the align palette, each by its own option. A call with show
// false hides them, but a call during suspension leaves them as they are.
void GraphicPalettes::ShowGraphicTools(bool show) {
  if (AreToolWindowsSuspended() || !graphic_) return;
  const bool frameShown = ActiveFrameShown();
  const bool wanted = show && FrameOption("ShowGraphicBlockPalette") && frameShown;
  if (wanted) {
    // Either the patterns or the colours can be chosen, not both: a terminal with 2 colours
    // enables the pattern combo, one with 16 the three colour buttons.
    pattern_->setEnabled(TerminalColorCount() <= 2);
    for (QWidget* b : {static_cast<QWidget*>(blockColor_), static_cast<QWidget*>(foreground_),
                       static_cast<QWidget*>(background_)})
      b->setEnabled(TerminalColorCount() > 2);
    // Refilled only if the current terminal isn't the one the list was made for, or if the list is
    // empty.
    if (fontsFor_ != GetCurrentTerminal() || fontSize_->count() == 0) FillFontSizes();
  }
  SetShown(graphic_, wanted);
  bool alignWanted = show && FrameOption("ShowAlignPalette") && frameShown;
  // With an active view, that view must be a graphic block editor with at least two objects
  // selected and no new object waiting to be placed. Without one, the option and the frame alone
  // decide.
  if (alignWanted && GetActiveView()) {
    const GraphicAttributeTarget* t = Target();
    alignWanted = t && t->GetSelectionCount() >= 2 && !t->IsPlacementPending();
  }
  SetShown(align_, alignWanted);
}

void GraphicPalettes::ShowGraphicPalette(bool show) {
  // Testing floating_ is enough for the use of graphic_ below, because Create makes graphic_
  // first.
  if (AreToolWindowsSuspended() || !floating_) return;
  const bool wanted = show && FrameOption("ShowGraphicBlockPalette") && ActiveFrameShown();
  // Moved only on the change from hidden to shown, so repeated calls don't pull back a palette the
  // user has moved.
  if (wanted && !floating_->isVisible()) {
    // Beside the graphic block palette: right of it when it fits in the
    // main window's part of the screen (where the palettes open), else left
    // of it.
    const QRect a = graphic_->frameGeometry();
    const int w = floating_->width();
    const QRect area = frame_ ? PaletteArea(frame_->frameGeometry(), Desktop()) : Desktop();
    // With a width of 100 and an area ending at 1023, a graphic palette ending at 699 gives 800 <
    // 1024, so x = 700. One from 851 to 950 gives 1051, which doesn't fit, so x = 851 - 100 - 1 =
    // 750.
    floating_->move(a.right() + w + 1 < area.right() + 1 ? a.right() + 1 : a.left() - w - 1, a.top());
  }
  SetShown(floating_, wanted);
}

void GraphicPalettes::ShowDiagramTools(bool show) {
  if (AreToolWindowsSuspended() || !diagram_) return;
  SetShown(diagram_, show && FrameOption("ShowDiagramPalette") && ActiveFrameShown());
}

// Works during suspension too, unlike the show methods, and before Create, since SetShown accepts
// null.
void GraphicPalettes::HideAll() {
  for (QWidget* w : {static_cast<QWidget*>(graphic_), static_cast<QWidget*>(align_), static_cast<QWidget*>(floating_),
                     static_cast<QWidget*>(diagram_)})
    SetShown(w, false);
}

void GraphicPalettes::FillFontSizes() {
  if (!fontSize_) return;
  // Remembered so that ShowGraphicTools can tell when the list belongs to another terminal.
  fontsFor_ = GetCurrentTerminal();
  fontSize_->setUpdatesEnabled(false);
  const QString current = fontSize_->currentText();
  fontSize_->clear();
  FillComboFromChoices(FontProperty(), *fontSize_);
  // Restores the earlier choice by its text, as its index may differ in the new list. A size the
  // new terminal lacks gives -1, an empty display. The line is also needed because Qt selects the
  // first entry when an empty combo is filled.
  fontSize_->setCurrentIndex(fontSize_->findText(current));
  fontSize_->setUpdatesEnabled(true);
}

// Index -1 empties a combo, which is how several values are shown. Patterns and widths count from
// 1 and indexes from 0: width 3 selects entry 2, while 0 or 11 is out of range and gives -1.
void GraphicPalettes::ShowAttributes(const GraphicPaletteAttributes& a) {
  if (!graphic_) return;
  fontSize_->setCurrentIndex(a.fontSize.empty() ? -1 : fontSize_->findText(FromAnsi(a.fontSize), Qt::MatchExactly));
  pattern_->setCurrentIndex(a.pattern >= 1 && a.pattern <= pattern_->count() ? a.pattern - 1 : -1);
  lineWidth_->setCurrentIndex(a.lineWidth >= 1 && a.lineWidth <= lineWidth_->count() ? a.lineWidth - 1 : -1);
  auto colour = [](PaletteColorButton* b, uint32_t value) {
    // Buttons that already have the colour are left alone, which saves work as the selection
    // changes.
    if (b->GetColorValue() != value) b->SetColor(ColorProperty(value));
  };
  colour(background_, a.background);
  colour(foreground_, a.foreground);
  colour(blockColor_, a.block);
}

// Hidden bars are skipped, so their button states may be out of date until the first call after
// they are shown.
void GraphicPalettes::UpdateButtons() {
  for (PaletteBar* bar : {graphic_, floating_, align_, diagram_})
    if (bar && bar->isVisible()) bar->OnUpdateCmdUI();
}

// The font sizes are refilled before the palettes are shown, so the combo already has the current
// terminal's choices when it appears.
void UpdateToolWindows() {
  if (AreToolWindowsSuspended()) return;
  CMainFrame* frame = GetMainFrame();
  if (!frame) return;
  if (frame->Palettes()) frame->Palettes()->FillFontSizes();
  frame->ShowActiveToolWindows();
}

// This and the two functions below let callers ignore whether a main frame or its palettes exist
// yet; the suspension test is in the methods they call.
void ShowGraphicTools(bool show) {
  if (CMainFrame* frame = GetMainFrame(); frame && frame->Palettes()) frame->Palettes()->ShowGraphicTools(show);
}

void ShowDiagramTools(bool show) {
  if (CMainFrame* frame = GetMainFrame(); frame && frame->Palettes()) frame->Palettes()->ShowDiagramTools(show);
}

void ShowGraphicPalette(bool show) {
  if (CMainFrame* frame = GetMainFrame(); frame && frame->Palettes()) frame->Palettes()->ShowGraphicPalette(show);
}
