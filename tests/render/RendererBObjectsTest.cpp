// Renderer B: field extents, the text and field objects and the framed
// boxes. The text an object shows is checked against the string drawn on
// its own at the place the field rules give.

#include <gtest/gtest.h>

#include "render/ColourFixtures.h"

namespace rendertest {
namespace {

using namespace termB;

// The drawing tests compare the pixels of one colour with a set worked out by hand or drawn with
// simpler calls such as TermDrawString. The field extents are pinned as plain numbers first, and
// later tests take them from TermFieldRect and TermFieldRectFramed to place their expected pixels.
// Of(9, ...) picks the pixels in colour 9, which keeps text apart from background and frame. Tests
// that draw several scenes clear or reset the canvas in between, since leftover pixels would count
// towards the next scene.
class RendererBObjects : public ColourScreenFixture {
 protected:
  void SetUp() override {
    ColourScreenFixture::SetUp();
    TermSelectCodePage(850);
  }
};

// The corners are inclusive. Font 2 has 8 by 8 cells, so 10 columns end at x = 80 and one row at y
// = 7. With frame 1 the plain form answers the text area inside the frame, moved to (5, 6), while
// the framed form keeps its origin and grows to (90, 18).
TEST_F(RendererBObjects, FieldRectangles) {
  struct Case {
    int font, columns, rows, frame;
    bool framedForm;
    std::vector<int> rect;
  };
  const Case cases[] = {
      {2, 10, 1, 0, false, {0, 0, 80, 7}},  {2, 10, 1, 1, false, {5, 6, 85, 14}}, {2, 10, 1, 1, true, {0, 0, 90, 18}},
      {2, 10, 1, 0, true, {0, 0, 80, 7}},   {0, 4, 1, 0, false, {0, 0, 18, 4}},   {0, 4, 1, 2, false, {5, 5, 23, 9}},
      {6, 2, 1, 0, false, {0, 0, 63, 31}},  {3, 3, 2, 0, false, {0, 0, 24, 31}},  {1, 5, 1, 0, true, {0, 0, 30, 7}},
      {1, 5, 1, 1, true, {0, 0, 40, 18}},   {5, 1, 1, 1, true, {0, 0, 25, 25}},
  };
  for (const Case& c : cases) {
    // x and y go in as the origin and can come back moved, so they must start at 0 for each case.
    int x = 0, y = 0, x2 = 0, y2 = 0;
    if (c.framedForm)
      TermFieldRectFramed(x, y, x2, y2, c.font, c.columns, c.rows, c.frame);
    else
      TermFieldRect(x, y, x2, y2, c.font, c.columns, c.rows, c.frame);
    EXPECT_EQ((std::vector<int>{x, y, x2, y2}), c.rect) << c.font << " " << c.frame << " " << c.framedForm;
  }
}

TEST_F(RendererBObjects, TextObjectsShowTheirPreviewTexts) {
  struct Case {
    const char* name;
    std::function<void()> draw;
    const char* text;
    // Frame 1 moves the text by (5, 6), which puts the framed numeric at (15, 16). The jump text
    // is centred: 8 columns of 8 pixels span 10 to 74, the middle is 42, and a 16 pixel wide text
    // starts 7 before it, at 35. Its two leading blanks do not count.
    int font, x, y;  // where the text starts
  };
  const char* const choices[8] = {nullptr, "", "Second", "Third longer", nullptr, nullptr, nullptr, nullptr};
  const Case cases[] = {
      {"numeric", [] { TermDrawNumeric(10, 10, 2, 6, 2, 0, 0, 0, 1, 0, kNoColour, 9); }, "--0.00", 2, 10, 10},
      {"zeros", [] { TermDrawNumeric(10, 10, 2, 6, 2, 1, 0, 0, 1, 0, kNoColour, 9); }, "000.00", 2, 10, 10},
      {"negative zeros", [] { TermDrawNumeric(10, 10, 2, 6, 1, 1, 0, -2, 1, 0, kNoColour, 9); }, "-002.0", 2, 10, 10},
      {"framed numeric", [] { TermDrawNumeric(10, 10, 1, 4, 0, 0, 0, 7, 1, 1, 4, 9); }, "---7", 1, 15, 16},
      {"on text", [] { TermDrawDigitalText(10, 10, "", "ON", 2, 0, 0, kNoColour, 9); }, "ON", 2, 10, 10},
      {"off text", [] { TermDrawDigitalText(10, 10, "OFF", "ON", 2, 0, 0, kNoColour, 9); }, "OFF", 2, 10, 10},
      {"library", [] { TermDrawLibText(10, 10, 3, 0, 1, 0, 0, kNoColour, 9); }, "LLLLLLL", 1, 10, 10},
      {"ascii", [] { TermDrawAscii(10, 10, 0, 4, 0, 0, kNoColour, 9); }, "AAAA", 0, 10, 10},
      {"jump", [] { TermDrawJump(10, 10, 2, 8, 1, "  Go", 0, kNoColour, 9); }, "Go", 2, (10 + 74) / 2 - 7, 10},
      {"choice", [&] { TermDrawMultipleChoice(10, 10, choices, 2, 0, 0, kNoColour, 9); }, "Second", 2, 10, 10},
  };
  // Equal pixel sets prove the characters and their position together, because a text shifted by
  // one pixel fails too.
  for (const Case& c : cases)
    EXPECT_EQ(Of(9, c.draw), Of(9, [&] { TermDrawString(c.x, c.y, c.text, c.font, kNoColour, 9); })) << c.name;
}

TEST_F(RendererBObjects, FieldsFillTheirTextRectangle) {
  TermDrawDigitalText(0, 0, "OFF", "ON", 2, 0, 0, 4, 9);
  std::set<Pixel> field = InColour(4);
  for (const Pixel& p : InColour(9)) field.insert(p);
  int x = 0, y = 0, x2 = 0, y2 = 0;
  TermFieldRect(x, y, x2, y2, 2, 3, 1, 0);
  // The rectangle is 25 by 8, so 200 pixels. The count together with the box below rules out both
  // holes and pixels outside it.
  EXPECT_EQ(field.size(), static_cast<size_t>((x2 - x + 1) * (y2 - y + 1)));
  EXPECT_EQ(Box(), (std::vector<int>{0, 0, 24, 7}));
  // A jump field does not fill: only its text is drawn.
  ClearCanvas();
  TermDrawJump(0, 0, 2, 8, 0, "Go", 0, 4, 9);
  EXPECT_TRUE(InColour(4).empty());
  // All eight choices empty: just the frame.
  ClearCanvas();
  const char* const none[8] = {};
  TermDrawMultipleChoice(0, 0, none, 2, 0, 0, 4, 9);
  EXPECT_FALSE(canvas->IsChanged());
}

TEST_F(RendererBObjects, AlarmBannerTextColourFollowsTheBackground) {
  // On background 0 the text must come out in 15. On background 3 nothing may be 15, yet fewer
  // than 25 * 8 = 200 pixels keep colour 3, so the text is still there in another colour.
  TermDrawAlarmBanner(0, 0, 2, 3, 0, 0);
  const std::set<Pixel> text = InColour(15);
  EXPECT_EQ(text, Of(15, [] { TermDrawString(0, 0, "AAA", 2, kNoColour, 15); }));
  ClearCanvas();
  TermDrawAlarmBanner(0, 0, 2, 3, 0, 3);
  EXPECT_TRUE(InColour(15).empty());
  EXPECT_LT(InColour(3).size(), 25u * 8u);
}

TEST_F(RendererBObjects, NumericTableCells) {
  int x = 0, y = 0, cw = 0, ch = 0;
  // With the origin at 0 the far corner doubles as the cell size: cw = 32 and ch = 7. The pitch is
  // then 36 by 11, so cells start at x = 5, 41, 77 and y = 5, 16.
  TermFieldRectFramed(x, y, cw, ch, 2, 4, 1, 0);
  std::set<Pixel> cells;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 2; ++j)
      for (const Pixel& p : Of(9, [&] { TermDrawNumeric(5 + i * (cw + 4), 5 + j * (ch + 4), 2, 4, 1, 0, 0, 0, 1, 0, 4, 9); }))
        cells.insert(p);
  // The cells show the same value, so the order in which they are filled must not change a pixel.
  for (int rowWise : {0, 1})
    EXPECT_EQ(Of(9, [&] { TermDrawNumericTable(5, 5, 2, 4, 1, 0, 0, 0, 1, 0, 4, 9, 3, 2, rowWise, 0); }), cells);
  // Framed, the cells start 7 pixels in.
  std::set<Pixel> moved;
  for (auto [px, py] : cells) moved.insert({px + 7, py + 7});
  EXPECT_EQ(Of(9, [] { TermDrawNumericTable(5, 5, 2, 4, 1, 0, 0, 0, 1, 0, 4, 9, 3, 2, 0, 1); }), moved);
}

TEST_F(RendererBObjects, KeyFieldsByScreenHeight) {
  // Each case is screen height, number of boxes that fit, and box pitch: 480 / 80 = 6, 240 / 60 =
  // 4, and 200 takes 3 boxes of 66, which leaves 2 rows over.
  const int cases[][3] = {{480, 6, 80}, {240, 4, 60}, {200, 3, 66}};
  for (const auto& c : cases) {
    Reset(320, 480);
    project_.height = c[0];
    // Ten boxes are asked for, more than fit at these heights, so the count must be cut to the
    // screen.
    TermDrawKeyField(10, 0, 90, 10, 7);
    for (int k = 0; k < c[1]; ++k) {
      EXPECT_EQ(At(10, k * c[2]), 15) << c[0] << " box " << k;
      EXPECT_EQ(At(90, k * c[2] + c[2] - 1), 8) << c[0] << " box " << k;
    }
    EXPECT_EQ(At(10, c[1] * c[2]), 0) << c[0];
  }
  Reset(320, 480);
  project_.height = 480;
  // Fewer boxes than fit are drawn as asked: two of 80 rows end at 159, so row 160 stays empty.
  TermDrawKeyField(10, 0, 90, 2, 7);
  EXPECT_EQ(At(10, 160), 0);
}

TEST_F(RendererBObjects, TouchKeysOfTheThreeShapes) {
  TermDrawTouchKey(2, 2, 40, 30, 5, 0);
  std::set<Pixel> frame;
  for (auto [p, c] : Painted()) {
    EXPECT_EQ(c, 255);
    frame.insert(p);
  }
  // Corners 2..40 and 2..30 give two rows of 39 pixels and two columns of 27 between them, 132 in
  // all. The key colour 5 has no effect on this shape.
  EXPECT_EQ(frame.size(), static_cast<size_t>(2 * 39 + 2 * 27));
  ClearCanvas();
  TermDrawTouchKey(2, 2, 40, 30, 7, 1);
  EXPECT_EQ(At(2, 2), 15);
  EXPECT_EQ(At(6, 6), 15);   // the inner raised bevel
  EXPECT_EQ(At(36, 26), 8);
  ClearCanvas();
  TermDrawTouchKey(2, 2, 42, 22, 7, 2);
  EXPECT_EQ(Box(), (std::vector<int>{2, 2, 42, 22}));
  EXPECT_EQ(At(22, 12), 7);
  ClearCanvas();
  TermDrawTouchKey(2, 2, 2, 22, 7, 2);  // no width: no division by 0
  EXPECT_TRUE(canvas->IsChanged());
}

TEST_F(RendererBObjects, SystemMonitorTitleAndExtent) {
  // The title starts 7 pixels in from the corner on both axes, at (17, 27).
  TermDrawSystemMonitor(10, 20, 0, 7, 9, 3, 0, 0, 0);
  const std::set<Pixel> title = InColour(9);
  const std::vector<int> box = Box();
  EXPECT_EQ(title, Of(9, [] { TermDrawString(17, 27, "SYSTEM MONITOR", 0, kNoColour, 9); }));
  int x = 10, y = 20, x2 = 0, y2 = 0;
  TermFieldRectFramed(x, y, x2, y2, 0, 51, 1, 1);
  EXPECT_EQ(std::make_pair(x2, y2), std::make_pair(273, 34));
  // The first line ends at y = 34. The rest adds two steps of 34 - 20 - 8 = 6 rows, so the bottom
  // is 46.
  EXPECT_EQ(box, (std::vector<int>{10, 20, 273, 34 + (34 - 20 - 8) * 2}));
  ClearCanvas();
  TermDrawSystemMonitor(10, 20, 0, 7, 9, 3, 0, 1, 1);
  EXPECT_EQ(Box(), (std::vector<int>{10, 20, 320 - 43, 239}));
}

TEST_F(RendererBObjects, CommandPromptRowsKeysAndStyle) {
  const TextStyle before = TermCurrentTextStyle();
  // The labels of the key row, drawn as the prompt's own style draws them.
  TextStyle* style = TermAllocTextStyle(1, 2, 0);
  // The style must be selected before measuring, because its spacing of 2 makes the font 1 cell 10
  // rows high and so moves y2.
  TextStyle* previous = TermSelectTextStyle(style);
  int x = 0, y = 0, x2 = 0, y2 = 0;
  TermFieldRectFramed(x, y, x2, y2, 1, 20, 3, 1);
  int w = 0, h = 0;
  TermGetFontCellSize(1, w, h);
  // The right edge is 130, so e = 131 pixels are shared by five keys of f = 26, with r = 1 left
  // over.
  const int e = x2 + 1, f = e / 5, r = e % f;
  std::set<Pixel> labels;
  const char* const names[5] = {"1", "2", "3", "4", "R"};
  for (int k = 0; k < 5; ++k) {
    // The first r keys are one pixel wider. Here key 0 covers 0..26, key 1 starts at 27, and key 4
    // ends at 130, exactly on the edge.
    const int left = k * f + std::min(k, r), right = (k + 1) * f - 1 + std::min(k + 1, r);
    for (const Pixel& p : Of(9, [&] { TermDrawStringBetween(left, right, y2 - h / 2 + 21, names[k], 1, kNoColour, 9); }))
      labels.insert(p);
  }
  // A selected style cannot be freed, so the previous one goes back first. This also gives the
  // prompt its slot back.
  TermSelectTextStyle(previous);
  TermFreeTextStyle(style);

  // Rows past y2 belong to the key row, so this filter drops the prompt's own text.
  std::set<Pixel> below;
  for (const Pixel& p : Of(9, [] { TermDrawCmdPrompt(0, 0, "DIR", 1, 3, 20, 2, 1, 7, 9, 1, 1); }))
    if (p.second > y2) below.insert(p);
  EXPECT_EQ(below, labels);
  // The prompt switches styles while it draws and has to put the caller's style back.
  EXPECT_EQ(TermCurrentTextStyle().font, before.font);
  EXPECT_EQ(TermCurrentTextStyle().spacing1, before.spacing1);
  // The keys only when both are on; a short text leaves the ring blank.
  std::set<Pixel> noKeys;
  for (const Pixel& p : Of(9, [] { TermDrawCmdPrompt(0, 0, "DIR", 1, 3, 20, 2, 1, 7, 9, 1, 0); }))
    if (p.second > y2) noKeys.insert(p);
  EXPECT_TRUE(noKeys.empty());
  EXPECT_FALSE(Of(9, [] { TermDrawCmdPrompt(0, 0, "DIR", 1, 3, 20, 2, 1, 7, 9, 0, 0); }).empty());
  // With every slot taken the prompt draws with the current style.
  while (TermAllocTextStyle(0, 0, 0)) {
  }
  EXPECT_FALSE(Of(9, [] { TermDrawCmdPrompt(0, 0, "DIR", 1, 3, 20, 2, 0, 7, 9, 0, 0); }).empty());
  EXPECT_EQ(TermCurrentTextStyle().spacing1, 0);
}

}  // namespace
}  // namespace rendertest
