/*
 * Draws bitmaps in memory the first time their number is asked for and keeps them for later calls.
 * A number is looked up first among the font strips, whose glyphs are copied from the glyph
 * tables, then among the symbols collected from the terminal models. A symbol's model and name
 * decide its size and palette, and the name also selects a figure; a name without one is written
 * out in a frame. Figures are computed from the side of the square, so the same code serves each
 * size. StandInFigure shares the name lookup but draws nothing.
 */
#include "render/BitmapResources.h"

#include <algorithm>
#include <map>
#include <memory>

#include "platform/CRuntime.h"
#include "render/GlyphTables.h"
#include "render/RasterWalks.h"
#include "terminal/models/ModelValues.h"

namespace {

// ------------------------------------------------------------ font strips

struct StripRow {
  int id, width, codePage;
};
constexpr StripRow kStrips[] = {
    {440, 8, 437}, {441, 8, 850}, {442, 8, 852}, {443, 8, 866}, {445, 6, 437}, {446, 6, 850}, {447, 6, 852},
    {448, 6, 866}, {449, 6, 850}, {450, 6, 850}, {451, 6, 850}, {452, 6, 850}, {453, 6, 850}, {504, 6, 850},
};

std::unique_ptr<Dib> MakeStrip(const StripRow& row) {
  const GlyphSet set = row.width == 8 ? GlyphSet::Set8x8 : GlyphSet::Set6x8;
  const GlyphSetFormat& format = FormatOf(set);
  auto dib = CreateDIB(row.width * 256, 8, 1);
  if (!dib) return nullptr;
  dib->SetColor(0, 0xFFFFFF);
  dib->SetColor(1, 0x000000);
  const uint8_t* upper = GetUpperGlyphs(set, row.codePage);
  // Each code has a fixed cell, so code 65 in a 6-pixel strip starts at x = 390, and a code
  // without a glyph leaves its cell untouched instead of shifting the later ones. The highest
  // glyph bit is the leftmost pixel: for a glyph 6 wide, column 0 tests 0x20.
  for (int code = 0; code < 256; ++code) {
    const uint8_t* glyph = FindGlyph(set, upper, code);
    if (!glyph) continue;
    for (int r = 0; r < format.bytesPerGlyph; ++r)
      for (int c = 0; c < format.width; ++c)
        if (glyph[r] & (1 << (format.width - 1 - c))) dib->SetPixel(code * row.width + c, r, 1);
  }
  return dib;
}

// ------------------------------------------------------------ stand-ins

// A pen on an 8-bit bitmap.
struct Pen {
  Dib& dib;
  int colour;

  void Dot(int x, int y) const { dib.SetPixel(x, y, colour); }
  void Line(int x1, int y1, int x2, int y2) const {
    StepLine(x1, y1, x2, y2, [&](int, int x, int y, bool) { Dot(x, y); });
  }
  void Rect(int x1, int y1, int x2, int y2) const {
    Line(x1, y1, x2, y1);
    Line(x1, y2, x2, y2);
    Line(x1, y1, x1, y2);
    Line(x2, y1, x2, y2);
  }
  void Fill(int x1, int y1, int x2, int y2) const {
    // Rows y1 and y2 are both included. Nothing is drawn when y1 is greater than y2, so callers
    // must put the corners in order first.
    for (int y = y1; y <= y2; ++y) Line(x1, y, x2, y);
  }
  void Circle(int cx, int cy, int r, bool filled) const {
    const int64_t a = r;
    // The walk gives offsets from the centre, which are mirrored into the four quadrants. When
    // filling, each point is joined to its mirror image across the horizontal axis, so the disc is
    // built from vertical lines.
    WalkEllipseRing(a, a * a, a * a, [&](int x, int y, EllipseRegion) {
      if (filled) {
        Line(cx + x, cy - y, cx + x, cy + y);
        Line(cx - x, cy - y, cx - x, cy + y);
      } else {
        Dot(cx + x, cy + y), Dot(cx - x, cy + y), Dot(cx + x, cy - y), Dot(cx - x, cy - y);
      }
    });
  }
  // A filled triangle: every pixel on the inner side of its three edges.
  void Triangle(int ax, int ay, int bx, int by, int cx, int cy) const {
    // Twice the signed area of the triangle made by an edge and a point; the sign tells on which
    // side of the edge the point lies.
    auto edge = [](int x1, int y1, int x2, int y2, int x, int y) { return (x2 - x1) * (y - y1) - (y2 - y1) * (x - x1); };
    // The order of the corners sets this sign, and turning an arrow can reverse it: at s = 16 the
    // upward head (8,2), (2,8), (13,8) gives -66 and the downward one 66. Comparing each point
    // with the sign of the whole triangle fills both. Zero counts as inside, so pixels on the
    // edges are drawn.
    const int area = edge(ax, ay, bx, by, cx, cy);
    for (int y = std::min({ay, by, cy}); y <= std::max({ay, by, cy}); ++y)
      for (int x = std::min({ax, bx, cx}); x <= std::max({ax, bx, cx}); ++x) {
        const int e1 = edge(ax, ay, bx, by, x, y), e2 = edge(bx, by, cx, cy, x, y), e3 = edge(cx, cy, ax, ay, x, y);
        if (area >= 0 ? (e1 >= 0 && e2 >= 0 && e3 >= 0) : (e1 <= 0 && e2 <= 0 && e3 <= 0)) Dot(x, y);
      }
  }
};

// The values index kFigureNames, so a new figure must be inserted at the same place in both lists.
enum class Figure {
  Arrow, DoubleArrow, HollowArrow, LampOff, LampOn, Bulb, Rocker, Toggle, Rotary, Dip, Push, Hourglass, Watch,
  Stop, Check, Magnifier, Sun, FilledSun, Name
};

struct FigureRow {
  const char* name;  // upper case
  Figure figure;
  int variant;  // direction (0 up, 1 down, 2 left, 3 right) or state
};
constexpr FigureRow kFigures[] = {
    {"A_UP", Figure::Arrow, 0},         {"A_DOWN", Figure::Arrow, 1},       {"A_LEFT", Figure::Arrow, 2},
    {"A_RIGHT", Figure::Arrow, 3},      {"A_UP2", Figure::DoubleArrow, 0},  {"A_DOWN2", Figure::DoubleArrow, 1},
    {"A_LEFT2", Figure::DoubleArrow, 2}, {"A_RGHT2", Figure::DoubleArrow, 3}, {"H_UP", Figure::HollowArrow, 0},
    {"H_DOWN", Figure::HollowArrow, 1}, {"H_LEFT", Figure::HollowArrow, 2}, {"H_RIGHT", Figure::HollowArrow, 3},
    {"LAMP0", Figure::LampOff, 0},      {"LAMP1", Figure::LampOn, 0},       {"BULB", Figure::Bulb, 0},
    {"ROCKER0", Figure::Rocker, 0},     {"ROCKER1", Figure::Rocker, 1},     {"TOGLSW0", Figure::Toggle, 0},
    {"TOGLSW1", Figure::Toggle, 1},     {"TOGLSW2", Figure::Toggle, 2},     {"TOGLSW3", Figure::Toggle, 3},
    {"ROT0", Figure::Rotary, 0},        {"ROT1", Figure::Rotary, 1},        {"DIP0", Figure::Dip, 0},
    {"DIP1", Figure::Dip, 1},           {"PUSH0", Figure::Push, 0},         {"PUSH1", Figure::Push, 1},
    {"PUSH2", Figure::Push, 2},         {"PUSH3", Figure::Push, 3},         {"HOURGLA", Figure::Hourglass, 0},
    {"WATCH", Figure::Watch, 0},        {"STOP", Figure::Stop, 0},          {"ACK", Figure::Check, 0},
    {"MAGNIFY", Figure::Magnifier, 0},  {"SUN1", Figure::Sun, 0},           {"SUN2", Figure::FilledSun, 0},
};
constexpr const char* kFigureNames[] = {"arrow", "double arrow", "hollow arrow", "lamp off", "lamp on", "bulb",
                                        "rocker", "toggle switch", "rotary switch", "DIP switch", "push button",
                                        "hourglass", "watch", "stop", "check mark", "magnifier", "sun",
                                        "filled sun", "name"};

// Matches the whole name, whatever its ASCII case. Null is an ordinary answer that leads to the
// framed name.
const FigureRow* FigureOf(const std::string& name) {
  const std::string upper = crt::ToUpperAscii(name);
  for (const FigureRow& row : kFigures)
    if (upper == row.name) return &row;
  return nullptr;
}

// An arrow in the square 0..s-1 pointing by direction: the head a triangle
// of the near half, the stem a band of the far half.
void DrawArrow(const Pen& pen, int s, int direction, bool hollow, bool twice) {
  // At s = 16, m is 2, mid 8 and last 13: the upward head has its tip at (8,2) and its base from
  // (2,8) to (13,8), and the stem spans (6,8) to (10,13).
  const int m = s / 8, mid = s / 2, last = s - 1 - m;
  // Drawn pointing up, then turned by mapping (x, y).
  auto map = [&](int x, int y, int& ox, int& oy) {
    // Left swaps the axes, so the tip (8,2) becomes (2,8); right also mirrors the result, giving
    // (13,8).
    switch (direction) {
      case 1: ox = x, oy = s - 1 - y; break;
      case 2: ox = y, oy = x; break;
      case 3: ox = s - 1 - y, oy = x; break;
      default: ox = x, oy = y; break;
    }
  };
  auto tri = [&](int tipY, int baseY) {
    int ax, ay, bx, by, cx, cy;
    map(mid, tipY, ax, ay), map(m, baseY, bx, by), map(s - 1 - m, baseY, cx, cy);
    if (hollow) {
      pen.Line(ax, ay, bx, by), pen.Line(bx, by, cx, cy), pen.Line(cx, cy, ax, ay);
    } else {
      pen.Triangle(ax, ay, bx, by, cx, cy);
    }
  };
  tri(m, mid);
  if (twice) {
    // A second head takes the place of the stem. Its tip lies m above the base of the first, so
    // the two overlap.
    tri(mid - m, last);
    return;
  }
  int x1, y1, x2, y2;
  // Turning can reverse the corners: pointing down at s = 16, rows 8 to 13 become 7 to 2. They are
  // sorted below because Fill would draw nothing from 7 to 2.
  map(mid - s / 8, mid, x1, y1), map(mid + s / 8, last, x2, y2);
  if (hollow)
    pen.Rect(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2));
  else
    pen.Fill(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2));
}

// The name in a frame: as many characters as the square holds, in rows.
void DrawFramedName(const Pen& pen, int s, const std::string& name) {
  pen.Rect(0, 0, s - 1, s - 1);
  const GlyphSet set = s >= 32 ? GlyphSet::Set6x8 : GlyphSet::Set4x5;
  const GlyphSetFormat& format = FormatOf(set);
  // The small glyphs get one blank column and one blank row of spacing added to their cell; the
  // larger set is used as it is.
  const int cellW = format.width + (set == GlyphSet::Set4x5 ? 1 : 0);
  const int cellH = format.bytesPerGlyph + (set == GlyphSet::Set4x5 ? 1 : 0);
  // Four pixels are kept back for the frame and a gap inside it. At s = 16 with cells of 5 x 6
  // this leaves two rows of two characters, so a six-letter name shows its first four. The square
  // must hold at least one cell, as perRow is a divisor below.
  const int perRow = (s - 4) / cellW, rows = (s - 4) / cellH;
  const std::string text = crt::ToUpperAscii(name);
  const int usedRows = std::min<int>(rows, (static_cast<int>(text.size()) + perRow - 1) / perRow);
  const int top = (s - usedRows * cellH) / 2;
  for (int r = 0; r < usedRows; ++r) {
    // usedRows never exceeds the rows the text needs, so the start lies inside the text; an empty
    // name has no rows and shows just the frame.
    const std::string line = text.substr(static_cast<size_t>(r * perRow), static_cast<size_t>(perRow));
    const int left = (s - static_cast<int>(line.size()) * cellW) / 2 + 1;
    for (size_t i = 0; i < line.size(); ++i) {
      // The cast keeps bytes above 127 from becoming negative codes where char is signed.
      const uint8_t* glyph = FindGlyph(set, nullptr, static_cast<uint8_t>(line[i]));
      if (!glyph) continue;
      for (int gy = 0; gy < format.bytesPerGlyph; ++gy)
        for (int gx = 0; gx < format.width; ++gx)
          if (glyph[gy] & (1 << (format.width - 1 - gx)))
            pen.Dot(left + static_cast<int>(i) * cellW + gx, top + r * cellH + gy);
    }
  }
}

void DrawFigure(const Pen& pen, int s, const FigureRow* row, const std::string& name) {
  // All figures share these measures: a margin m of an eighth, the centre, the last pixel inside
  // the margin, and the radius from the centre to the margin. At s = 32 they are 4, 16, 27 and 12.
  const int m = s / 8, mid = s / 2, last = s - 1 - m, r = mid - m;
  if (!row) return DrawFramedName(pen, s, name);
  const int v = row->variant;
  switch (row->figure) {
    case Figure::Arrow: return DrawArrow(pen, s, v, false, false);
    case Figure::DoubleArrow: return DrawArrow(pen, s, v, false, true);
    case Figure::HollowArrow: return DrawArrow(pen, s, v, true, false);
    case Figure::LampOff: return pen.Circle(mid, mid, r, false);
    case Figure::LampOn: return pen.Circle(mid, mid, r, true);
    case Figure::Bulb:
      pen.Circle(mid, mid - m, r - m, false);
      return pen.Fill(mid - m, last - m, mid + m, last);
    case Figure::Rocker:
      pen.Rect(m, m, last, last);
      return v == 0 ? pen.Fill(m + 2, m + 2, last - 2, mid) : pen.Fill(m + 2, mid, last - 2, last - 2);
    case Figure::Toggle: {
      pen.Circle(mid, last - m, m, true);
      // The variant indexes the lever's end: 0 upper left, 1 upper right, 2 middle left, 3 middle
      // right. It must stay within 0 to 3.
      const int tx[4] = {m, last, m, last}, ty[4] = {m, m, mid, mid};
      return pen.Line(mid, last - m, tx[v], ty[v]);
    }
    case Figure::Rotary:
      pen.Circle(mid, mid, r, false);
      return pen.Line(mid, mid, v == 0 ? mid - r / 2 - 1 : mid + r / 2 + 1, mid - r / 2 - 1);
    case Figure::Dip:
      pen.Rect(mid - s / 4, m, mid + s / 4, last);
      return v == 0 ? pen.Fill(mid - s / 8, mid + 1, mid + s / 8, last - 2)
                    : pen.Fill(mid - s / 8, m + 2, mid + s / 8, mid - 1);
    case Figure::Push:
      pen.Rect(m, m, last, last);
      // The variant combines two choices: 2 and 3 add an inner frame, and the odd ones fill the
      // middle. Variant 3 therefore has both.
      if (v >= 2) pen.Rect(m + 2, m + 2, last - 2, last - 2);
      if (v % 2 == 1) pen.Fill(m + 3, m + 3, last - 3, last - 3);
      return;
    case Figure::Hourglass:
      pen.Line(m, m, last, m), pen.Line(m, last, last, last);
      pen.Line(m, m, last, last), pen.Line(last, m, m, last);
      return pen.Triangle(m, last, last, last, mid, mid);
    case Figure::Watch:
      pen.Circle(mid, mid, r, false);
      return pen.Line(mid, mid, mid, mid - r + 2), pen.Line(mid, mid, mid + r / 2, mid);
    case Figure::Stop:
      pen.Circle(mid, mid, r, true);
      return Pen{pen.dib, pen.colour == 0 ? 15 : 0}.Fill(m + 2, mid - 1, last - 2, mid);
    case Figure::Check:
      pen.Line(m, mid, mid - m, last - m);
      return pen.Line(mid - m, last - m, last, m);
    case Figure::Magnifier:
      pen.Circle(mid - m, mid - m, r - m, false);
      return pen.Line(mid + r / 2, mid + r / 2, last, last);
    case Figure::Sun:
    case Figure::FilledSun:
      pen.Circle(mid, mid, r / 2, row->figure == Figure::FilledSun);
      pen.Line(mid, 0, mid, m), pen.Line(mid, s - 1 - m, mid, s - 1);
      pen.Line(0, mid, m, mid), pen.Line(s - 1 - m, mid, s - 1, mid);
      pen.Line(m, m, 2 * m, 2 * m), pen.Line(last, m, last - m, 2 * m);
      return pen.Line(m, last, 2 * m, last - m), pen.Line(last, last, last - m, last - m);
    case Figure::Name: break;
  }
  DrawFramedName(pen, s, name);
}

struct SymbolRow {
  std::string name;
  // Negative means that no colour is given; MakeStandIn then takes 15 as the background.
  int colour = -1;
  bool colourModel = false;
};

// Every bitmap number of the models' built-in symbols with its name.
const std::map<int, SymbolRow>& SymbolRows() {
  static const std::map<int, SymbolRow> rows = [] {
    std::map<int, SymbolRow> m;
    for (int i = 0; i < kModelCount; ++i) {
      const ModelValues& values = GetModelValues(static_cast<ModelId>(i));
      for (const BuiltInSymbolEntry& e : values.builtInSymbols) m.emplace(e.bitmap, SymbolRow{e.name, e.color, values.colorTerminal});
    }
    return m;
  }();
  return rows;
}

// The symbols the terminal shows in the key column at the right edge of its
// alarm and system monitor screens, which is 27 pixels wide: the terminal's
// own symbols fit in it where it puts them (x 297-299 of a 320-pixel
// screen), so their stand-ins are no wider than the space left there.
constexpr const char* kKeyColumnSymbols[] = {"A_UP", "A_DOWN", "ACK", "MAGNIFY", "WATCH"};
constexpr int kKeyColumnSymbolSize = 20;

int StandInSize(const SymbolRow& row) {
  if (!row.colourModel) return 16;
  for (const char* name : kKeyColumnSymbols)
    if (row.name == name) return kKeyColumnSymbolSize;
  return 32;
}

std::unique_ptr<Dib> MakeStandIn(const SymbolRow& row) {
  const int s = StandInSize(row);
  auto dib = CreateDIB(s, s, 8);
  if (!dib) return nullptr;
  // These defaults serve the two-colour case, where index 0 is white and 1 black. The colour
  // branch replaces both with palette indices.
  int background = 0, figure = 1;
  if (row.colourModel) {
    const TerminalScreenInfo palette(2, 1, 1, 100, 1, 1, 16);
    for (int i = 0; i < 16; ++i) dib->SetColor(i, palette.GetColor(i));
    // The symbol's colour shows as its background, the figure in black
    // (white on black).
    background = row.colour >= 0 ? row.colour : 15;
    figure = background == 0 ? 15 : 0;
  } else {
    dib->SetColor(0, 0xFFFFFF);
    dib->SetColor(1, 0x000000);
  }
  // The background must be filled first, since the figures set only their own pixels.
  FillDIB(*dib, background);
  DrawFigure(Pen{*dib, figure}, s, FigureOf(row.name), row.name);
  return dib;
}

}  // namespace

std::string StandInFigure(const std::string& symbolName) {
  const FigureRow* row = FigureOf(symbolName);
  return kFigureNames[static_cast<int>(row ? row->figure : Figure::Name)];
}

const Dib* FindBitmapResource(int id) {
  static std::map<int, std::unique_ptr<Dib>> made;
  // The map owns the bitmaps until the program ends, and its entries are not removed, so callers
  // may keep the pointer but must not delete it.
  if (auto it = made.find(id); it != made.end()) return it->second.get();
  std::unique_ptr<Dib> dib;
  for (const StripRow& row : kStrips)
    if (row.id == id) dib = MakeStrip(row);
  if (!dib)
    if (auto it = SymbolRows().find(id); it != SymbolRows().end()) dib = MakeStandIn(it->second);
  // A failure is not stored, so the next call with this number searches again.
  if (!dib) return nullptr;
  return made.emplace(id, std::move(dib)).first->second.get();
}
