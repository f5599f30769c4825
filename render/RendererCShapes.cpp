// Renderer C: its state, line patterns, code pages, fonts, the line, frame,
// ellipse and arc primitives, and its number texts.

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "platform/CRuntime.h"
#include "render/GaugeGeometry.h"
#include "render/GlyphTables.h"
#include "render/NumberFormat.h"
#include "render/PixelBackEnd.h"
#include "render/RasterWalks.h"
#include "render/RendererC.h"
#include "render/ShapeRecipes.h"
#include "render/Sine.h"

namespace termC {

// Turns text, lines, frames, ellipses and arcs into set pixels, and numbers into text. The
// primitives read the shared line width and pattern state when they draw, so a routine that
// changes them for its own strokes has to give them back. Text goes from string to character to
// the glyph view chosen by TermSelectCodePage; until that has been called, characters draw
// nothing. Arcs are given in degrees, but the scaled sine and the polar routines take thirds of a
// degree.
uint8_t LineWidthC = 1;
uint8_t PatternFlags[8] = {};
// ResetRendererC holds the same four start values, so the two have to change together.
uint8_t PatternTable[4] = {0xFF, 0xAA, 0x55, 0xFF};

namespace {

uint8_t g_pattern = 0;

bool Patterned(int64_t step) { return PatternFlags[step % 8] != 0; }

// The pattern index saved and given back at the end of a routine.
class KeepPattern {
 public:
  KeepPattern() : saved_(g_pattern) {}
  // Goes through TermSetLinePattern because the index alone is not enough: PatternFlags, which the
  // drawing reads, has to be set again with it.
  ~KeepPattern() { TermSetLinePattern(saved_); }
  KeepPattern(const KeepPattern&) = delete;
  KeepPattern& operator=(const KeepPattern&) = delete;

 private:
  uint8_t saved_;
};

// What of the ellipse can land on either target.
EllipseView View(int cx, int cy, int r, float aspect) {
  int w = 0, h = 0;
  TermDrawingExtent(w, h);
  return ViewEllipse(cx, cy, r, LineWidthC, aspect, CanvasWalkBounds(w, h));
}

// Checkerboard lines alternate patterns 1 and 2 by the parity of a point.
int CheckerPattern(int x, int y) { return ((x ^ y) & 1) == 0 ? 1 : 2; }

}  // namespace

void TermSetLinePattern(int index) { g_pattern = SelectLinePattern(PatternTable, PatternFlags, index); }

int TermGetLinePattern() { return g_pattern; }

// The sine is a 15-bit fraction. The shift rounds down, so the 1 added for a negative sine keeps
// both signs alike: r = 10 gives 9 for s = 32767, and for s = -32767 it gives -10 + 1 = -9.
int32_t TermSinScaled(int r, int angle) {
  const int32_t s = TermSin(angle);
  return ((static_cast<int16_t>(r) * s) >> 15) + (s < 0 ? 1 : 0);
}
// A quarter turn is 270 thirds of a degree, so an angle of 1079 reaches TermSin as 1349.
int32_t TermCosScaled(int r, int angle) { return TermSinScaled(r, angle + 270); }
// The leading :: picks the global function; without it this one would call itself.
int16_t TermCosDegrees(int degrees) { return ::TermCosDegrees(degrees); }
int16_t TermSinDegrees(int degrees) { return TermSin(3 * degrees); }
int32_t TermRoundFixed(int64_t v) { return static_cast<int32_t>(FixedToUnits(v, true)); }

// ------------------------------------------------------------ fonts

namespace {

struct FontRow {
  int w, h, sx, sy;
  bool small;  // the 5 x 5 set, else the 8 x 8 one
  int px, py;  // screen pixels per glyph pixel
};

// The cell sizes include the spacing. Font 0 has spacing 0 because its glyphs fill only 4 of the 5
// columns; the others are 8 x 8 glyphs enlarged by px and py.
constexpr FontRow kFonts[6] = {
    {5, 5, 0, 0, true, 1, 1},    {8, 8, 1, 1, false, 1, 1},   {8, 16, 1, 2, false, 1, 2},
    {16, 8, 2, 1, false, 2, 1},  {16, 16, 2, 2, false, 2, 2}, {32, 32, 4, 2, false, 4, 4},
};

const FontRow* FontOf(int font) { return font >= 0 && font <= 5 ? &kFonts[font] : nullptr; }

// The 8 x 8 glyphs renderer C has of its own.
constexpr uint8_t kSolidBand[8] = {0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00};    // code 30
constexpr uint8_t kCheckedBand[8] = {0x00, 0x00, 0xAA, 0x55, 0xAA, 0x55, 0x00, 0x00};  // code 31
constexpr uint8_t kDigitZero[8] = {0x7C, 0xC6, 0xC6, 0xC6, 0xC6, 0xC6, 0x7C, 0x00};

// One code page's view: the 5 x 5 glyphs of codes 32..254 and the 8 x 8
// glyphs of codes 30..254.
struct GlyphView {
  std::vector<uint8_t> small, large;
};

GlyphView MakeView(int codePage) {
  GlyphView v;
  auto append = [](std::vector<uint8_t>& to, const uint8_t* from, size_t n) { to.insert(to.end(), from, from + n); };
  append(v.small, GetLowerGlyphs(GlyphSet::Set4x5), kLowerGlyphCount * 5);
  append(v.small, GetUpperGlyphs(GlyphSet::Set4x5, codePage), kUpperGlyphCount * 5);
  append(v.large, kSolidBand, 8);
  append(v.large, kCheckedBand, 8);
  append(v.large, GetLowerGlyphs(GlyphSet::Set8x8), kLowerGlyphCount * 8);
  // Has to follow the append of the lower glyphs, whose zero it overwrites. The table starts at
  // code 30, so '0' lies at (48 - 30) * 8 = 144.
  std::memcpy(v.large.data() + ('0' - 30) * 8, kDigitZero, 8);
  append(v.large, GetUpperGlyphs(GlyphSet::Set8x8, codePage), kUpperGlyphCount * 8);
  return v;
}

const GlyphView* g_view = nullptr;

}  // namespace

int TermSelectCodePage(int codePage) {
  // Both views are built once, on the first call, and live on, so g_view stays valid. A page other
  // than 850 selects the 437 view, yet the number asked for is returned.
  static const GlyphView views[2] = {MakeView(437), MakeView(850)};
  g_view = &views[codePage == 850 ? 1 : 0];
  return codePage;
}

// An unknown font leaves both outputs as they were, unlike TermGetFontSpacing, which sets zeros;
// callers therefore start from 0.
void TermGetFontCellSize(int font, int& width, int& height) {
  if (const FontRow* f = FontOf(font)) width = f->w, height = f->h;
}

void TermGetFontSpacing(int font, int& horizontal, int& vertical) {
  const FontRow* f = FontOf(font);
  horizontal = f ? f->sx : 0;
  vertical = f ? f->sy : 0;
}

void TermDrawChar(int x, int y, int ch, int font) {
  const FontRow* f = FontOf(font);
  ch &= 0xFF;
  if (!f || !g_view || ch == 255) return;
  const int first = f->small ? 32 : 30, rows = f->small ? 5 : 8, bits = f->small ? 4 : 8;
  // Codes below the first glyph would index before the table: 30 and 31 exist in the 8 x 8 set
  // only. Code 255 is turned away above because the tables end at 254.
  if (ch < first) return;
  const uint8_t* glyph = (f->small ? g_view->small : g_view->large).data() + (ch - first) * rows;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; glyph[r] && c < bits; ++c) {
      // The leftmost column is the highest bit used, bit 3 in the small set and bit 7 in the large
      // one.
      if (!(glyph[r] & (1 << (bits - 1 - c)))) continue;
      for (int py = 0; py < f->py; ++py)
        for (int px = 0; px < f->px; ++px) TermPlotPixelOn(x + c * f->px + px, y + r * f->py + py);
    }
}

namespace {

int TextLength(const char* text) { return text ? static_cast<int>(strnlen(text, 255)) : 0; }

// Where a text of n characters starts when centred on x.
int CentredLeft(int x, const char* text, int font) {
  int w = 0, h = 0, sx = 0, sy = 0;
  TermGetFontCellSize(font, w, h);
  TermGetFontSpacing(font, sx, sy);
  // The gap after the last character does not count: three characters of font 1 start (24 - 1) / 2
  // = 11 pixels left of x.
  return x - (TextLength(text) * w - sx) / 2;
}

}  // namespace

void TermDrawString(int x, int y, const char* text, int font) {
  const FontRow* f = FontOf(font);
  if (!f) return;
  const int n = TextLength(text);
  for (int i = 0; i < n; ++i, x += f->w) TermDrawChar(x, y, static_cast<uint8_t>(text[i]), font);
}

void TermDrawStringCentred(int x, int y, const char* text, int font) {
  int w = 0, h = 0, sx = 0, sy = 0;
  TermGetFontCellSize(font, w, h);
  TermGetFontSpacing(font, sx, sy);
  TermDrawString(CentredLeft(x, text, font), y - (h - sy) / 2, text, font);
}

void TermDrawStringCentredX(int x, int y, const char* text, int font) {
  TermDrawString(CentredLeft(x, text, font), y, text, font);
}

// ------------------------------------------------------------ primitives

void TermDrawLine(int x1, int y1, int x2, int y2) {
  const int w = LineWidthC;
  // A true result means the line is already done; what remains is stepped below as a band of half
  // pixels to either side, so widths 2 and 3 both cover -1..1.
  if (TermDrawWideLine(x1, y1, x2, y2, w, g_pattern)) return;
  // Diagonal lines lie within 0..255: coordinates and deltas are 8 bits.
  const int half = w / 2;
  StepBand(static_cast<uint8_t>(x1), static_cast<uint8_t>(y1), static_cast<uint8_t>(x2), static_cast<uint8_t>(y2),
           -half, half, kUnboundedWalk, Patterned, TermPlotPixelOn);
}

void TermDrawRectangle(int x1, int y1, int x2, int y2) {
  ComposeWideRectangle(x1, y1, x2, y2, LineWidthC, TermDrawLine);
}

void TermFillRectPattern(int x1, int y1, int x2, int y2) {
  const KeepPattern keep;
  const int pattern = g_pattern;
  const uint8_t width = LineWidthC;
  LineWidthC = 1;  // the fill stays inside its rectangle
  auto line = [&](int ax, int ay, int bx, int by) {
    // The parity of the start point flips from one line to the next, so patterns 1 and 2
    // alternate. The test uses the saved index, since this call changes g_pattern.
    if (pattern == 1) TermSetLinePattern(CheckerPattern(ax, ay));
    TermDrawLine(ax, ay, bx, by);
  };
  // Lines off the window's canvas draw nothing: only those on it are walked.
  int w = 0, h = 0;
  TermWindowExtent(w, h);
  // Tall areas are filled by columns, others by rows: with a height of 30 a width of 10 goes by
  // columns, one of 20 by rows. The 64-bit differences cannot overflow.
  if (int64_t{x2} - x1 < (int64_t{y2} - y1) / 2) {
    for (int x = std::max(x1, 0), last = std::min(x2, w - 1); x <= last; ++x) line(x, y1, x, y2);
  } else {
    for (int y = std::max(y1, 0), last = std::min(y2, h - 1); y <= last; ++y) line(x1, y, x2, y);
  }
  LineWidthC = width;
}

void TermDrawShadowFrame(int x1, int y1, int x2, int y2) {
  ComposeShadowFrame(x1, y1, x2, y2, TermDrawRectangle, TermDrawLine);
}

void TermPolarPoint(int cx, int cy, int r, int angle, int& x, int& y, int draw) {
  x = cx + TermCosScaled(r, angle);
  y = cy + TermSinScaled(r, angle);
  if (draw) TermDrawLine(cx, cy, x, y);
}

void TermDrawPolarLine(int cx, int cy, int r, int angle) {
  int x = 0, y = 0;
  TermPolarPoint(cx, cy, r, angle, x, y, 1);
}

void TermDrawEllipse(int cx, int cy, int r, float aspect) {
  const EllipseView view = View(cx, cy, r, aspect);
  if (view.outside) return;
  PlotEllipse(cx, cy, r, LineWidthC, aspect, view.reach, Patterned, TermPlotPixelOn);
}

void TermFillEllipse(int cx, int cy, int r, float aspect) {
  const KeepPattern keep;
  const EllipseView view = View(cx, cy, r, aspect);
  if (view.outside) return;
  // Read once before the walk, which changes the pattern. Any pattern but 0 fills as a
  // checkerboard here, while TermFillRectPattern does so for 1 only.
  const bool checkered = g_pattern != 0;
  FillEllipseColumns(cx, cy, r, LineWidthC, aspect, view.reach, [checkered](int x1, int y1, int x2, int y2) {
    if (checkered) TermSetLinePattern(CheckerPattern(x1, y1));
    TermDrawLine(x1, y1, x2, y2);
  });
}

void TermDrawArc(int cx, int cy, int r, int start, int end, float aspect) {
  WalkArc(cx, cy, r, start, end, aspect, LineWidthC, Patterned, TermPlotPixelOn);
}

// ------------------------------------------------------------ numbers

namespace {

// C's numbers: types 0..31, type 0 the whole value signed, the signed
// integer field 32 bits, scaling in double.
constexpr NumberFormatRule kNumbers{0x1F, true, true, false, false};

}  // namespace

std::string TermFormatIntegerField(int32_t value, int width, int unsignedForm, char fill) {
  return FormatIntegerField(kNumbers, value, width, unsignedForm != 0, fill);
}

std::string TermFormatNumber(int width, int decimals, int dataType, float offset, float scale, uint32_t value,
                             int flags, char fill) {
  return FormatTerminalNumber(kNumbers, width, decimals, dataType, offset, scale, value, flags, fill);
}

int TermScaleLabelLength(float min, float max, float step) {
  auto len = [](float v) { return static_cast<int>(crt::Formatg(v).size()); };
  // Signs and points count, so -12.5 has length 5. A step of 0 prints as one character and never
  // widens the result.
  return std::max({len(max), len(min), len(step)});
}

int TermLongestOfEight(const char* block) {
  if (!block) return 0;
  size_t longest = 0;
  // A field that uses all 8 bytes has no terminator, so the count must stop at 8.
  for (int i = 0; i < 8; ++i) longest = std::max(longest, strnlen(block + 8 * i, 8));
  return static_cast<int>(longest);
}

void ResetRendererC() {
  LineWidthC = 1;
  g_pattern = 0;
  std::fill(std::begin(PatternFlags), std::end(PatternFlags), 0);
  const uint8_t table[4] = {0xFF, 0xAA, 0x55, 0xFF};
  std::memcpy(PatternTable, table, sizeof table);
  // Text stays blank after a reset until TermSelectCodePage is called again.
  g_view = nullptr;
}

}  // namespace termC
