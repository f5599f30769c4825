// Renderer A's text and field objects: each is compared with the picture
// its parts draw (frame, text rectangle, text) by the field rules.

#include <gtest/gtest.h>

#include <functional>

#include "platform/Clock.h"
#include "render/RenderFixtures.h"

namespace rendertest {
namespace {

using namespace termA;

class TextObjects : public CanvasFixture {
 protected:
  void SetUp() override {
    CanvasFixture::SetUp();
    project_.width = 240;
    project_.height = 64;
  }

  std::set<Pixel> Picture(const std::function<void()>& draw) {
    ClearCanvas();
    draw();
    return SetPixels();
  }

  // A field of `columns` characters with `text`, framed or not, left at
  // its text rectangle's corner.
  std::set<Pixel> Field(int x, int y, int font, int columns, int framed, const char* text, int frameColumns = -1) {
    return Picture([&] {
      if (framed) {
        int fx = x, fy = y, r = 0, b = 0;
        TermFieldRectFramed(fx, fy, r, b, font, frameColumns < 0 ? columns : frameColumns, 1);
        TermDrawShadowFrame(x, y, r, b);
      }
      int tx = x, ty = y, tr = 0, tb = 0;
      TermFieldRect(tx, ty, tr, tb, font, columns, framed);
      TermDrawString(tx, ty, text, font);
    });
  }

  FakeRenderSource project_;
};

TEST_F(TextObjects, PlaceholderTexts) {
  EXPECT_EQ(Picture([] { TermDrawLibText(4, 4, 3, 5, 1, 0, 0); }), Field(4, 4, 1, 5, 0, "LLLLL"));
  // Length 0: the longest text of the project's library table.
  EXPECT_EQ(Picture([] { TermDrawLibText(4, 4, 3, 0, 2, 1, 0); }), Field(4, 4, 2, 7, 1, "LLLLLLL"));
  EXPECT_EQ(Picture([] { TermDrawLibText(4, 4, 9, 0, 2, 0, 0); }), std::set<Pixel>{});
  EXPECT_EQ(Picture([] { TermDrawAscii(0, 0, 1, 4, 0, 1); }), Field(0, 0, 1, 4, 1, "AAAA"));
}

TEST_F(TextObjects, FramedAlarmBannerShowsAtMost46) {
  Reset(400, 64);
  EXPECT_EQ(Picture([] { TermDrawAlarmBanner(0, 0, 1, 50, 1); }),
            Field(0, 0, 1, 46, 1, std::string(46, 'A').c_str(), 50));
  EXPECT_EQ(Picture([] { TermDrawAlarmBanner(0, 0, 1, 50, 0); }), Field(0, 0, 1, 50, 0, std::string(50, 'A').c_str()));
}

TEST_F(TextObjects, DigitalTextAndMultipleChoice) {
  EXPECT_EQ(Picture([] { TermDrawDigitalText(2, 2, "", "ON", 1, 0, 0); }), Field(2, 2, 1, 2, 0, "ON"));
  EXPECT_EQ(Picture([] { TermDrawDigitalText(2, 2, "OFF", "ON", 1, 0, 1); }), Field(2, 2, 1, 3, 1, "OFF"));
  EXPECT_EQ(Picture([] { TermDrawDigitalText(2, 2, nullptr, nullptr, 1, 0, 0); }), std::set<Pixel>{});
  const char* texts[8] = {"", nullptr, "Two", "Longest", "", "", "", ""};
  EXPECT_EQ(Picture([&] { TermDrawMultipleChoice(0, 0, texts, 1, 0, 1); }), Field(0, 0, 1, 7, 1, "Two"));
  const char* none[8] = {};
  EXPECT_EQ(Picture([&] { TermDrawMultipleChoice(0, 0, none, 1, 0, 1); }), Field(0, 0, 1, 0, 1, ""));
}

TEST_F(TextObjects, NumericPreviews) {
  EXPECT_EQ(Picture([] { TermDrawNumeric(0, 0, 1, 6, 2, 0, 0, 0, 1, 0); }), Field(0, 0, 1, 6, 0, "--0.00"));
  EXPECT_EQ(Picture([] { TermDrawNumeric(0, 0, 1, 6, 2, 1, 0, 0, 1, 0); }), Field(0, 0, 1, 6, 0, "000.00"));
  EXPECT_EQ(Picture([] { TermDrawNumeric(0, 0, 1, 6, 2, 1, 0, -1.5f, 1, 1); }), Field(0, 0, 1, 6, 1, "-01.50"));
  // Centred: between the rectangle's edges.
  EXPECT_EQ(Picture([] { TermDrawNumeric(0, 0, 1, 8, 0, 1, 1, 7, 1, 0); }), Picture([] {
              int tx = 0, ty = 0, tr = 0, tb = 0;
              TermFieldRect(tx, ty, tr, tb, 1, 8, 0);
              TermDrawStringBetween(tx, tr, ty, "00000007", 1);
            }));
}

TEST_F(TextObjects, NumericTableCellsSitCellPlusFourApart) {
  int x = 0, y = 0, cx2 = 0, cy2 = 0;
  TermFieldRectFramed(x, y, cx2, cy2, 1, 4, 0);
  const int cw = cx2, ch = cy2;
  // Three columns and two rows without frames: six cells.
  std::set<Pixel> expected = Picture([&] {
    for (int j = 0; j < 2; ++j)
      for (int i = 0; i < 3; ++i) TermDrawString(10 + i * (cw + 4), 5 + j * (ch + 4), "0.00", 1 | kStyleOpaque);
  });
  EXPECT_EQ(Picture([] { TermDrawNumericTable(10, 5, 1, 4, 2, 0, 0, 0, 1, 0, 3, 2, 0, 0); }), expected);
  EXPECT_EQ(Picture([] { TermDrawNumericTable(10, 5, 1, 4, 2, 0, 0, 0, 1, 0, 3, 2, 1, 0); }), expected);
  // Framed: the outer frame, and the grid 7 pixels inside it.
  std::set<Pixel> framed = Picture([] { TermDrawNumericTable(10, 5, 1, 4, 2, 0, 0, 0, 1, 0, 3, 2, 0, 1); });
  std::set<Pixel> framedExpected = Picture([&] {
    TermDrawShadowFrame(10, 5, 10 + 3 * (cw + 4) + 10, 5 + 2 * (ch + 4) + 10);
    for (int j = 0; j < 2; ++j)
      for (int i = 0; i < 3; ++i) TermDrawString(17 + i * (cw + 4), 12 + j * (ch + 4), "0.00", 1 | kStyleOpaque);
  });
  EXPECT_EQ(framed, framedExpected);
}

TEST_F(TextObjects, JumpIsNotClearedAndClockShowsTheLocalTime) {
  // (3, 7) lies in the text rectangle's bottom row, which the 8 x 8 glyphs
  // leave empty.
  canvas->SetPixelColor(3, 7, 1);
  TermDrawJump(0, 0, 2, 3, 0, "AAA", 0);
  EXPECT_EQ(At(3, 7), 1);  // the body keeps what lies under it
  TermDrawAscii(0, 0, 2, 3, 0, 0);
  EXPECT_EQ(At(3, 7), 0);  // other objects clear it

  ManualClock clock;
  Clock::Install(&clock);
  clock.SetLocalTime({2026, 5, 6, 14, 30, 5, 3});
  EXPECT_EQ(Picture([] { TermDrawDigitalClock(0, 0, 1, 0, 1, 0, 1, 0); }), Field(0, 0, 1, 11, 0, "We 14:30:05"));
  Clock::Install(nullptr);
}

TEST_F(TextObjects, KeyFieldsAndTheirLabels) {
  std::set<Pixel> boxes = Picture([] { TermDrawKeyField(0, 0, 30, 10); });
  EXPECT_EQ(boxes, Picture([] {
              for (int i = 0; i < 4; ++i) TermDrawShadowFrame(0, 16 * i, 30, 16 * i + 15);
            }));
  ClearCanvas();
  TermDrawKeyFieldLabel(2, 0, "F3");
  for (int y = 56; y <= 63; ++y) {
    EXPECT_EQ(At(80, y), 0);
    EXPECT_EQ(At(81, y) + At(119, y), 2) << y;  // the box edges stay set
    EXPECT_EQ(At(120, y), 0);
  }
  EXPECT_EQ(At(100, 55), 0);
  // The label text is white on the box: some of its pixels are cleared.
  int cleared = 0;
  for (int y = 56; y <= 63; ++y)
    for (int x = 81; x <= 119; ++x) cleared += At(x, y) == 0;
  EXPECT_GT(cleared, 0);
  ClearCanvas();
  TermDrawKeyFieldLabel(6, 0, "F7");
  EXPECT_TRUE(SetPixels().empty());
}

TEST_F(TextObjects, CommandPromptFillsFromTheTopAndLeavesTheInputLine) {
  // 4 rows of 5 columns showing 3 lines: the text's first three lines in
  // the top three rows, the fourth empty.
  const char* text = "11111222223333344444";
  std::set<Pixel> prompt = Picture([&] { TermDrawCmdPrompt(0, 0, text, 1, 4, 5, 3, 1); });
  std::set<Pixel> expected = Picture([] {
    int fx = 0, fy = 0, r = 0, b = 0;
    TermFieldRectFramedLines(fx, fy, r, b, 1, 5, 4, 1);
    TermDrawShadowFrame(0, 0, r, b);
    TermDrawString(5, 6, "11111", 1);
    TermDrawString(5, 14, "22222", 1);
    TermDrawString(5, 22, "33333", 1);
  });
  EXPECT_EQ(prompt, expected);

  // A shorter text: nothing is read past it, the rest is blank.
  std::set<Pixel> shortText = Picture([] { TermDrawCmdPrompt(0, 0, "ab", 1, 4, 5, 3, 1); });
  EXPECT_EQ(shortText, Picture([] {
              int fx = 0, fy = 0, r = 0, b = 0;
              TermFieldRectFramedLines(fx, fy, r, b, 1, 5, 4, 1);
              TermDrawShadowFrame(0, 0, r, b);
              TermDrawString(5, 6, "ab", 1);
            }));
  // No rows: the frame only.
  DrawMode = 0;
  std::set<Pixel> noRows = Picture([&] { TermDrawCmdPrompt(0, 0, text, 1, 0, 5, 3, 1); });
  EXPECT_EQ(DrawMode, 0);  // put back as it was
  DrawMode = 1;
  EXPECT_FALSE(noRows.empty());
}

}  // namespace
}  // namespace rendertest
