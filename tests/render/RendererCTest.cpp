// Renderer C: patterns, the shifted sine, code pages and its own glyphs,
// lines and fills in set pixels, numbers, text fields and value objects.

#include <gtest/gtest.h>

#include <cstring>

#include "render/ColourFixtures.h"
#include "render/GlyphTables.h"
#include "render/RenderRegistration.h"
#include "terminal/models/ModelClasses.h"

namespace rendertest {
namespace {

using namespace termC;

// Compares drawings by position only. SetUp leaves a 320 x 128 canvas, code page 437 and pattern
// 0, so a test that needs the untouched state calls ResetRendererC itself.
class RendererC : public ColourFixture {
 protected:
  void SetUp() override {
    ColourFixture::SetUp();
    Reset(320, 128);
    TermSelectCodePage(437);
    TermSetLinePattern(0);
  }
  // Keeps the pixel of each pair Drawn returns and drops its colour, so two drawings count as
  // equal when they cover the same places.
  std::set<Pixel> On(const std::function<void()>& draw) {
    std::set<Pixel> on;
    for (auto [p, c] : Drawn(draw)) on.insert(p);
    return on;
  }
  FakeRenderSource project_;
};

// Copies the eight flags, so a later pattern change does not alter a value already taken.
std::vector<int> Flags() { return std::vector<int>(PatternFlags, PatternFlags + 8); }

TEST_F(RendererC, PatternsStartClearAndStayInTheTable) {
  // Undoes SetUp's selection. With all eight flags 0 even a sloping line sets no pixel.
  ResetRendererC();
  EXPECT_EQ(Flags(), std::vector<int>(8, 0));
  EXPECT_TRUE(On([] { TermDrawLine(0, 0, 20, 10); }).empty());
  const std::vector<int> dashed{1, 0, 1, 0, 1, 0, 1, 0}, shifted{0, 1, 0, 1, 0, 1, 0, 1};
  TermSetLinePattern(1);
  EXPECT_EQ(Flags(), dashed);
  // The flags repeat along the line: steps 0, 2, 4 and 6 are set, and step 8 uses flag 0 again,
  // which gives (8, 4).
  EXPECT_EQ(On([] { TermDrawLine(0, 0, 8, 4); }), (std::set<Pixel>{{0, 0}, {2, 1}, {4, 2}, {6, 3}, {8, 4}}));
  TermSetLinePattern(2);
  TermSetLinePattern(3);
  EXPECT_EQ(Flags(), shifted);
  // Index 4 starts from the shifted flags, so finding the dashed ones shows that they were written
  // and not left over.
  for (int index : {4, 9, 255, -1}) {
    TermSetLinePattern(index);
    EXPECT_EQ(Flags(), dashed) << index;
  }
  TermSetLinePattern(0);
  EXPECT_EQ(Flags(), std::vector<int>(8, 1));
}

TEST_F(RendererC, SineScaledByShifting) {
  // Angles here are thirds of a degree, 1080 to the circle, so 270 is a quarter turn. The peak is
  // 32767, and 100 * 32767 / 32768 falls just short of 100 and is cut to 99. The negative peak is
  // cut towards zero too, to -99.
  EXPECT_EQ(TermSinScaled(100, 270), 99);
  EXPECT_EQ(TermCosScaled(100, 0), 99);
  EXPECT_EQ(TermSinScaled(100, 810), -99);
  EXPECT_EQ(TermSinScaled(100, 0), 0);
  // These two take whole degrees and answer the unscaled value.
  EXPECT_EQ(TermSinDegrees(90), 32767);
  EXPECT_EQ(TermCosDegrees(180), -32767);
  // The low 16 bits are the fraction. It rounds up only above 65280, not from one half: 65536 +
  // 65280, about 1.996, still gives 1, and one more gives 2.
  const std::pair<int64_t, int> rounding[] = {{65536 + 65281, 2}, {65536 + 65280, 1}, {0, 0}, {65281, 1}};
  for (auto [v, r] : rounding) EXPECT_EQ(TermRoundFixed(v), r) << v;
}

TEST_F(RendererC, LinesRectanglesAndFills) {
  // A diagonal of width 2 covers three pixels across.
  LineWidthC = 2;
  const std::set<Pixel> wide = On([] { TermDrawLine(10, 10, 30, 20); });
  for (int x = 10; x <= 30; ++x) {
    int column = 0;
    // The comparison adds 1 for each set pixel in this column. The line is flatter than 45
    // degrees, so its thickness is counted down a column.
    for (auto [px, py] : wide) column += px == x;
    EXPECT_EQ(column, 3) << x;
  }
  // Horizontal and vertical lines are the back end's bands.
  EXPECT_EQ(On([] { TermDrawLine(5, 5, 9, 5); }).size(), 10u);
  // The width is a global that outlasts each call, so it goes back to 1 before the counts below.
  LineWidthC = 1;
  // The outline is 5 wide and 4 high with both ends included: two rows of 5 and two more pixels in
  // each side column, 14.
  EXPECT_EQ(On([] { TermDrawRectangle(1, 1, 5, 4); }).size(), 14u);
  // A pattern-1 fill: lines of patterns 1 and 2 in turn, the screen's
  // checkerboard, and pattern 1 selected again at the end.
  TermSetLinePattern(1);
  // Row 0 sets x 0 and 2, row 1 sets x 1 and 3, and so on down, which is the board built below.
  const std::set<Pixel> fill = On([] { TermFillRectPattern(0, 0, 3, 3); });
  std::set<Pixel> board;
  for (int y = 0; y <= 3; ++y)
    for (int x = 0; x <= 3; ++x)
      if ((x + y) % 2 == 0) board.insert({x, y});
  EXPECT_EQ(fill, board);
  EXPECT_EQ(TermGetLinePattern(), 1);
  EXPECT_EQ(Flags(), (std::vector<int>{1, 0, 1, 0, 1, 0, 1, 0}));
  TermSetLinePattern(0);
  // Both corners belong to the fill, so 0 to 3 each way is 4 x 4 pixels.
  EXPECT_EQ(On([] { TermFillRectPattern(0, 0, 3, 3); }).size(), 16u);
  // The shadow frame: two outlines and the shadow on the right and bottom.
  const std::set<Pixel> frame = On([] { TermDrawShadowFrame(0, 0, 10, 8); });
  // One pixel in from the edge, the right and bottom are set by the shadow, while the matching
  // places on the left and top stay clear.
  EXPECT_TRUE(frame.count({9, 4}) && frame.count({5, 7}) && !frame.count({1, 4}) && !frame.count({5, 1}));
}

TEST_F(RendererC, CodePagesAndItsOwnGlyphs) {
  auto glyph = [&](int code, int font) { return On([&] { TermDrawChar(0, 0, code, font); }); };
  // Turns glyph bytes into pixels, one byte a row. The highest of the `bits` used is the leftmost
  // column, so a 4-wide glyph is read from the low four bits.
  auto rows = [](const uint8_t* bytes, int n, int bits) {
    std::set<Pixel> on;
    for (int r = 0; r < n; ++r)
      for (int c = 0; c < bits; ++c)
        if (bytes[r] & (1 << (bits - 1 - c))) on.insert({c, r});
    return on;
  };
  const uint8_t solid[8] = {0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00};
  const uint8_t checked[8] = {0x00, 0x00, 0xAA, 0x55, 0xAA, 0x55, 0x00, 0x00};
  const uint8_t zero[8] = {0x7C, 0xC6, 0xC6, 0xC6, 0xC6, 0xC6, 0x7C, 0x00};
  EXPECT_EQ(glyph(30, 1), rows(solid, 8, 8));
  EXPECT_EQ(glyph(31, 1), rows(checked, 8, 8));
  EXPECT_EQ(glyph('0', 1), rows(zero, 8, 8));
  // Code 30 has a glyph in font 1 but none in font 0, and codes 29 and 255 draw nothing in font 1.
  EXPECT_TRUE(glyph(30, 0).empty());
  EXPECT_TRUE(glyph(29, 1).empty());
  EXPECT_TRUE(glyph(255, 1).empty());
  EXPECT_EQ(glyph('A', 1), rows(FindGlyph(GlyphSet::Set8x8, nullptr, 'A'), 8, 8));
  EXPECT_EQ(glyph('A', 0), rows(FindGlyph(GlyphSet::Set4x5, nullptr, 'A'), 5, 4));
  // 850 comes first, so the pass for 437 shows a real change of page. 852 and 1252 are expected to
  // show the glyph of 437.
  for (int page : {850, 437, 852, 1252}) {
    TermSelectCodePage(page);
    const int shown = page == 850 ? 850 : 437;
    // The upper table starts at code 128 with 8 bytes a glyph: 0x9B is 155, so its rows start at
    // byte 27 * 8 = 216.
    EXPECT_EQ(glyph(0x9B, 1), rows(GetUpperGlyphs(GlyphSet::Set8x8, shown) + (0x9B - 128) * 8, 8, 8)) << page;
  }
  // Font 2 draws every row twice, font 5 every bit as a 4 x 4 block.
  EXPECT_EQ(glyph(30, 2).size(), 2 * rows(solid, 8, 8).size());
  EXPECT_EQ(glyph(30, 5).size(), 16 * rows(solid, 8, 8).size());
  // Nothing before the first selection.
  ResetRendererC();
  // Even 'A', which lies below the codes that differ by page, needs a page to be selected.
  EXPECT_TRUE(glyph('A', 1).empty());
}

TEST_F(RendererC, TextPlacement) {
  // In font 1 a two-character text starts 7 pixels left of its centre and, when centred
  // vertically, 3 rows above it.
  EXPECT_EQ(On([] { TermDrawStringCentredX(40, 5, "AB", 1); }), On([] { TermDrawString(33, 5, "AB", 1); }));
  EXPECT_EQ(On([] { TermDrawStringCentred(40, 20, "AB", 1); }), On([] { TermDrawString(33, 20 - 3, "AB", 1); }));
  int w = 0, h = 0, sx = 0, sy = 0;
  TermGetFontCellSize(5, w, h);
  TermGetFontSpacing(5, sx, sy);
  // Font 5 enlarges the 8 x 8 glyph four times, hence the 32 x 32 cell.
  EXPECT_EQ((std::vector<int>{w, h, sx, sy}), (std::vector<int>{32, 32, 4, 2}));
}

TEST_F(RendererC, NumbersAndTheEightFields) {
  EXPECT_EQ(TermFormatIntegerField(123456, 7, 0, ' '), " 123456");
  EXPECT_EQ(TermFormatNumber(8, 0, 0, 0, 1, 0xFFFFFFFE, 0, ' '), "      -2");   // type 0 as 32 bits
  EXPECT_EQ(TermFormatNumber(8, 0, 0x10, 0, 1, 5, 0, ' '), "       0");        // type 16 has no form
  // "0.00" takes four of the six cells, and the fill character takes the two on the left.
  EXPECT_EQ(TermFormatNumber(6, 2, 1, 0, 1, 0, 0, '_'), "__0.00");
  EXPECT_EQ(TermScaleLabelLength(-5, 5, 1), 2);
  EXPECT_EQ(TermScaleLabelLength(0, 100, 0.25f), 4);
  char block[64];
  std::memset(block, 'X', sizeof block);
  // The 64 bytes are eight fields of 8. With no terminator anywhere, each length stops at its
  // field's end, so the answer is 8 and not 64.
  EXPECT_EQ(TermLongestOfEight(block), 8);
  std::memset(block, 0, sizeof block);
  // Byte 16 begins the third field, so the search must go past two empty ones.
  std::memcpy(block + 16, "ABCDE", 5);
  EXPECT_EQ(TermLongestOfEight(block), 5);
  EXPECT_EQ(TermLongestOfEight(nullptr), 0);
}

TEST_F(RendererC, TextFields) {
  // Three cells in font 1 with a frame: the frame to (34, 18), the text at (6, 6).
  const std::set<Pixel> framed = On([] { TermDrawDigitalText(0, 0, "ABC", "", 1, 0, 1); });
  std::set<Pixel> expected = On([] { TermDrawShadowFrame(0, 0, 34, 18); });
  const std::set<Pixel> text = On([] { TermDrawString(6, 6, "ABC", 1); });
  expected.insert(text.begin(), text.end());
  EXPECT_EQ(framed, expected);
  // The three calls differ in one argument at a time: the sixth changes the fill to zeros, the
  // seventh centres the text in its 48 pixels, 0 to 47.
  EXPECT_EQ(On([] { TermDrawNumeric(0, 0, 1, 6, 2, 0, 0, 0, 1, 0); }), On([] { TermDrawString(0, 0, "__0.00", 1); }));
  EXPECT_EQ(On([] { TermDrawNumeric(0, 0, 1, 6, 2, 1, 0, 0, 1, 0); }), On([] { TermDrawString(0, 0, "000.00", 1); }));
  EXPECT_EQ(On([] { TermDrawNumeric(0, 0, 1, 6, 2, 0, 1, 0, 1, 0); }),
            On([] { TermDrawStringCentredX((0 + 47) / 2, 0, "__0.00", 1); }));
  // A choice field without its terminator shows its 8 characters and no more.
  char block[64] = {};
  std::memcpy(block, "ABCDEFGHIJ", 10);
  EXPECT_EQ(On([&] { TermDrawMultipleChoice(0, 0, block, 1, 0, 0); }), On([] { TermDrawString(0, 0, "ABCDEFGH", 1); }));
  EXPECT_EQ(On([] { TermDrawAlarmBanner(0, 0, 0, 3); }), On([] { TermDrawString(0, 0, "AAA", 0); }));
  // Bodies clear their rectangle first, except the jump field's.
  FillTestBackground();
  TermDrawAscii(0, 0, 1, 2, 0, 0);
  // (15, 7) is the last pixel of two 8 x 8 cells, so it shows whether the whole rectangle was
  // cleared.
  EXPECT_EQ(At(15, 7), 0);
  FillTestBackground();
  TermDrawJump(0, 0, 1, 2, 0, "", 0);
  EXPECT_EQ(At(15, 7), 1);
}

TEST_F(RendererC, ScalesOfBothForms) {
  EXPECT_TRUE(On([] { EXPECT_EQ(TermDrawScaleFloat(10, 40, 110, 40, 0, 100, 10, 50, 4, 0, 0, 0), 0); }).empty());
  int longest = 0;
  // The same arguments that drew nothing in the float form draw here. One unit is one pixel, so
  // label ticks fall at x 10, 60 and 110 and reach row 43, while the tick at 20 stops at row 42.
  // The longest label, "100", gives 3.
  const std::set<Pixel> ints = On([&] { longest = TermDrawScaleInt(10, 40, 110, 40, 0, 100, 10, 50, 4, 0, 0, 0); });
  EXPECT_EQ(longest, 3);
  EXPECT_TRUE(ints.count({10, 43}) && ints.count({60, 43}) && ints.count({20, 42}));
  // Vertical labels sit two rows above their tick; labels count up by adding.
  const std::set<Pixel> vertical = On([] { TermDrawScaleFloat(60, 20, 60, 70, 0, 1, 0, 0.5f, 0, 0, 0, 0); });
  std::set<Pixel> expected;
  const char* labels[] = {"0", "0.5", "1"};
  for (int k = 0; k < 3; ++k) {
    // Values rise upwards: 0, 0.5 and 1 sit at rows 70, 45 and 20. Labels end before the ticks:
    // "0.5" starts at 60 - 15 - 4 = 41, and its 15 pixels end at 55.
    const int p = 70 - 25 * k, len = static_cast<int>(std::strlen(labels[k]));
    expected.insert({{57, p}, {58, p}, {59, p}});
    const auto text = On([&] { TermDrawString(60 - len * 5 - 4, p - 2, labels[k], 0); });
    expected.insert(text.begin(), text.end());
  }
  EXPECT_EQ(vertical, expected);
}

TEST_F(RendererC, MeterOnAFullCircleStopsBeforeMax) {
  const std::set<Pixel> meter = On([] { TermDrawMeter(60, 60, 0, 0, 0, 0, 40, 360, 0, 100, 25, 0, 0, 0, 1); });
  // The arc runs from degree 90 to 89, one degree short of closing. On a full circle the mark for
  // 100 would fall on the one for 0, so only four labels are expected.
  std::set<Pixel> expected = On([] { TermDrawArc(60, 60, 40, (810 - 540) / 3, (270 - 3) / 3, 1.0f); });
  const auto hub = On([] { TermFillEllipse(60, 60, 2, 1.0f); });
  expected.insert(hub.begin(), hub.end());
  const char* labels[] = {"0", "25", "50", "75"};
  for (int k = 0; k < 4; ++k) {
    // The marks lie a quarter turn apart: 270, 540, 810, and then 1080, which wraps to 0.
    const int a = (270 + TermRoundFixed(k * ((1080LL << 16) / 4))) % 1080;  // angles wrap above 1079
    const int mx = 60 + TermCosScaled(37, a), my = 60 + TermSinScaled(37, a);
    for (int j = -1; j <= 1; ++j)
      for (int i = -1; i <= 1; ++i) expected.insert({mx + i, my + j});
    const int half = (static_cast<int>(std::strlen(labels[k])) * 5 + 1) / 2;
    // Wider labels are pulled further in, by half their width. All four angles here are below 811,
    // so each label also moves one pixel to the right.
    const int x = 60 + TermCosScaled(40 - half - 5, a) + (a < 811 ? 1 : 0), y = 60 + TermSinScaled(40 - 9, a);
    const auto text = On([&] { TermDrawStringCentred(x, y, labels[k], 0); });
    expected.insert(text.begin(), text.end());
  }
  EXPECT_EQ(meter, expected);
  int x1, y1, x2, y2;
  EXPECT_EQ(TermMeterLayout(-50, -50, 40, 270, 1, x1, y1, x2, y2), 1);
}

TEST_F(RendererC, TimeAxisStripAndClockMarks) {
  FillTestBackground();
  TermDrawTrendTimeAxis(100, 250, 50, 0, 0, 0, 82800, 0);
  int cleared = 0, right = 0;
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 320; ++x)
      if (At(x, y) == 0) ++cleared, right = std::max(right, x);
  // The axis runs on to x 250 and the canvas is 320 wide, yet clearing stops at 239. Columns 80 to
  // 239 in 7 rows make 1120 pixels.
  EXPECT_EQ(right, 239);
  EXPECT_EQ(cleared, (239 - 80 + 1) * 7);

  // A clock of radius 19: single-pixel marks and a hub of radius 1.
  const std::set<Pixel> clock = On([] { TermDrawAnalogClock(60, 60, 19, 0); });
  std::set<Pixel> expected = On([] { TermFillEllipse(60, 60, 1, 1.0f); });
  const int rm = 16;
  // 90 and 180 are 30 and 60 degrees. Mirrored into the four quadrants they give eight of the
  // twelve hour marks.
  for (int a : {90, 180}) {
    const int dx = TermCosScaled(rm, a), dy = TermSinScaled(rm, a);
    expected.insert({{60 + dx, 60 + dy}, {60 - dx, 60 + dy}, {60 - dx, 60 - dy}, {60 + dx, 60 - dy}});
  }
  // The four marks on the axes use the full 16, where the scaled cosine would be cut to 15.
  expected.insert({{60 + rm, 60}, {60 - rm, 60}, {60, 60 + rm}, {60, 60 - rm}});
  EXPECT_EQ(clock, expected);
  // A lower bound only: the larger clock must exceed the small one by more than nine pixels for
  // each of twelve marks.
  EXPECT_GT(On([] { TermDrawAnalogClock(60, 60, 30, 1); }).size(), expected.size() + 9 * 12);
}

TEST_F(RendererC, TimeAxisLabelsAndCountLimits) {
  // The axis ends at 82800 seconds, 23:00, and covers 3600 seconds by 900. Its 160 pixels make
  // four steps of 40, with five labels from 22:00.
  const std::set<Pixel> axis = On([] { TermDrawTrendTimeAxis(40, 200, 50, 3600, 900, 0, 82800, 1); });
  std::set<Pixel> expected;
  const char* labels[] = {"22:00", "22:15", "22:30", "22:45", "23:00"};
  for (int k = 0; k < 5; ++k) {
    const int p = 40 + k * 40;
    expected.insert({{p, 50}, {p, 51}, {p, 52}});
    const auto text = On([&] { TermDrawString(p - 12, 50 + 2 + 1, labels[k], 0); });
    expected.insert(text.begin(), text.end());
  }
  EXPECT_EQ(axis, expected);
  // A span of 100000 seconds and a span of 0 both leave the axis undrawn, labels and line alike.
  EXPECT_TRUE(On([] { TermDrawTrendTimeAxis(40, 200, 50, 100000, 0, 1, 82800, 1); }).empty());
  EXPECT_TRUE(On([] { TermDrawTrendTimeAxis(40, 200, 50, 0, 10, 1, 82800, 1); }).empty());
}

TEST_F(RendererC, LayoutsOfTheValueObjects) {
  int a, b, c, d;
  TermTrendLayout(-100, 50, 3, 0, 0, 100, 200, a, b, c, d, 1);
  // The order is top, left, bottom, right. The left edge makes room for "-100": four characters of
  // 5 pixels and 4 more, 24.
  EXPECT_EQ((std::vector<int>{a, b, c, d}), (std::vector<int>{3, 4 * 5 + 4, 100 - 5 - 3, 200 - 4 * 5 - 3}));
  TermDiagramLayout(0, 1000, -5, 5, 0, 0, 100, 200, a, b, c, d);
  EXPECT_EQ((std::vector<int>{a, b, c, d}), (std::vector<int>{3, 24, 91, 195}));
  TermSliderLayout(0, 0, 100, 30, a, b, c, d, 0, 100, 1, 50, 1);
  // Sliders and the meter below answer left, top, right, bottom instead. The ends are inset evenly
  // here, 12 and 100 - 88.
  EXPECT_EQ((std::vector<int>{a, b, c, d}), (std::vector<int>{12, 14, 88, 24}));
  TermSliderLayout(0, 0, 30, 100, a, b, c, d, 0, 100, 0, 0, 0);
  EXPECT_EQ((std::vector<int>{a, b, c, d}), (std::vector<int>{2, 7, 30, 93}));
  TermVUMeterLayout(0, 0, 100, 60, a, b, c, d, 1, 0, 100);
  EXPECT_EQ((std::vector<int>{a, b, c, d}), (std::vector<int>{13, 13, 87, 58 - 11}));
  int bx1, by1, bx2, by2;
  TermDrawBarGraph(0, 0, 100, 40, 1, 1, 1, 0, 100, 10, 50, 2, 0, bx1, by1, bx2, by2, 1);
  // The bar lies 10 in from both sides, but 14 from the top and 5 from the bottom.
  EXPECT_EQ((std::vector<int>{bx1, by1, bx2, by2}), (std::vector<int>{3 + 7, 5 + 9, 97 - 7, 35}));
}

TEST_F(RendererC, ModelsReachTheirRenderers) {
  RegisterTerminalRendering();
  // Clears the flags and the code page, so what is found below can only come from the calls made
  // through the model.
  ResetRendererC();
  const auto qov = CreateModelOfClass(ModelId::QOV90_110);
  qov->ResetLinePattern();
  EXPECT_EQ(Flags(), std::vector<int>(8, 1));
  EXPECT_EQ(qov->SelectCodePage(850), 850);
  const std::set<Pixel> c850 = On([] { TermDrawChar(0, 0, 0x9B, 1); });
  TermSelectCodePage(850);
  EXPECT_EQ(c850, On([] { TermDrawChar(0, 0, 0x9B, 1); }));

  const auto r700 = CreateModelOfClass(ModelId::R700V2);
  EXPECT_EQ(r700->SelectCodePage(866), 866);
  const std::set<Pixel> b866 = On([] { termB::TermDrawChar(0, 0, 0x80, 1, kNoColour, 1); });
  termB::TermSelectCodePage(437);
  // Code 0x80 must differ between the two pages, or the match with 866 below would prove nothing.
  EXPECT_NE(b866, On([] { termB::TermDrawChar(0, 0, 0x80, 1, kNoColour, 1); }));
  termB::TermSelectCodePage(866);
  EXPECT_EQ(b866, On([] { termB::TermDrawChar(0, 0, 0x80, 1, kNoColour, 1); }));
}

}  // namespace
}  // namespace rendertest
