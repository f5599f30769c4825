// Renderer A: the objects that show text in character cells, as previews
// (placeholder letters, the value 0).

#include <algorithm>
#include <string>

#include "render/DateTimeText.h"
#include "render/NumberFormat.h"
#include "render/PixelBackEnd.h"
#include "render/RenderSource.h"
#include "render/RendererA.h"
#include "render/RendererAInternal.h"
#include "render/TextObjectTexts.h"

namespace termA {

namespace {

// How a text object shows its text in its field.
struct TextBody {
  bool centred = false;
  bool clear = true;  // the text rectangle is cleared first
};

// The two steps of every text object: the shadow frame around the field of
// `columns` characters when framed, then the cleared text rectangle with the
// text at its top left (or centred between its edges).
void DrawTextObject(int x, int y, int font, int columns, int framed, const std::string& text, TextBody body,
                    int frameColumns = -1) {
  // fx and fy are scratch copies: the frame starts at the caller's x and y and takes only its far
  // corner from the measuring call. A negative frameColumns means the same width as the text.
  if (framed) {
    int fx = x, fy = y, x2 = 0, y2 = 0;
    TermFieldRectFramed(fx, fy, x2, y2, font, frameColumns < 0 ? columns : frameColumns, framed);
    TermDrawShadowFrame(x, y, x2, y2);
  }
  int tx = x, ty = y, tr = 0, tb = 0;
  TermFieldRect(tx, ty, tr, tb, font, columns, framed);
  if (body.clear) TermClearRect(tx, ty, tr, tb);
  if (body.centred)
    TermDrawStringBetween(tx, tr, ty, text.c_str(), font);
  else
    TermDrawString(tx, ty, text.c_str(), font);
}

// The preview of a numeric field: the offset formatted, with '-' for the
// leading blanks, or zero-filled.
std::string NumericPreview(bool table, int width, int decimals, int leadingZeros, float offset, float scale,
                           bool centred = false) {
  const char fill = leadingZeros ? ' ' : '-';
  return NumericPreviewText(table ? TermFormatTableNumber(width, decimals, 1, offset, scale, 0, 0, fill)
                                  : TermFormatNumber(width, decimals, 1, offset, scale, 0, 0, fill),
                            width, leadingZeros != 0, centred);
}

constexpr int kBannerBodyLimit = 46;

}  // namespace

void TermDrawLibText(int x, int y, int tableNumber, int length, int font, int framed, int centred) {
  // Length 0 leaves the width to the library text behind tableNumber; any other length is the
  // column count itself.
  const int columns = length != 0 ? length : RenderLibraryTextLength(tableNumber);
  DrawTextObject(x, y, font, columns, framed, PlaceholderText('L', columns), {centred != 0});
}

void TermDrawAlarmBanner(int x, int y, int font, int length, int framed) {
  // The frame is sized for the whole length; a framed body shows 46 at most.
  const int shown = framed ? std::min(length, kBannerBodyLimit) : length;
  // The full length goes in as frameColumns: with length 60 and a frame, 46 letters stand in a
  // frame for 60 columns. Without a frame all 60 are shown.
  DrawTextObject(x, y, font, shown, framed, PlaceholderText('A', shown), {}, length);
}

void TermDrawDigitalText(int x, int y, const char* offText, const char* onText, int font, int centred,
                         int framed) {
  // The width is worked out from both texts, so field and frame do not depend on which of them is
  // shown.
  const int columns = TermLongerLength(offText, onText);
  DrawTextObject(x, y, font, columns, framed, ShownDigitalText(offText, onText), {centred != 0});
}

void TermDrawNumeric(int x, int y, int font, int width, int decimals, int leadingZeros, int centred, float offset,
                     float scale, int framed) {
  const std::string text = NumericPreview(false, width, decimals, leadingZeros, offset, scale, centred != 0);
  DrawTextObject(x, y, font, width, framed, text, {centred != 0});
}

void TermDrawNumericTable(int x, int y, int font, int width, int decimals, int leadingZeros, int centred,
                          float offset, float scale, int cellFramed, int columns, int rows, int rowWise,
                          int framed) {
  // One cell is measured at the table's origin and stands for all. cw and ch are differences of
  // corner coordinates, so a cell ends at left + cw and top + ch.
  int cx = x, cy = y, cx2 = 0, cy2 = 0;
  TermFieldRectFramed(cx, cy, cx2, cy2, font, width, cellFramed);
  const int cw = cx2 - x, ch = cy2 - y;
  int inset = 0;
  if (framed) {
    // Cells repeat every cw + 4 pixels. With cw 30 and 3 columns the frame ends at x + 112 and the
    // last cell runs from x + 75 to x + 105, which leaves the same 7 pixels at the right as the
    // inset gives at the left.
    TermDrawShadowFrame(x, y, x + columns * (cw + 4) + 10, y + rows * (ch + 4) + 10);
    inset = 7;
  }
  const std::string text = NumericPreview(true, width, decimals, leadingZeros, offset, scale);
  const std::string centredText = WithoutLeadingBlanks(text);
  auto cell = [&](int i, int j) {
    const int left = x + inset + i * (cw + 4), top = y + inset + j * (ch + 4);
    if (cellFramed) TermDrawShadowFrame(left, top, left + cw, top + ch);
    int tx = left, ty = top, tr = 0, tb = 0;
    TermFieldRect(tx, ty, tr, tb, font, width, cellFramed);
    // Left-aligned text clears its own background through kStyleOpaque; centred text is drawn
    // without that style, over what is there.
    if (centred)
      TermDrawStringBetween(tx, tr, ty, centredText.c_str(), font);
    else
      TermDrawString(tx, ty, text.c_str(), font | kStyleOpaque);
  };
  if (rowWise) {
    for (int j = 0; j < rows; ++j)
      for (int i = 0; i < columns; ++i) cell(i, j);
  } else {
    for (int i = 0; i < columns; ++i)
      for (int j = 0; j < rows; ++j) cell(i, j);
  }
}

void TermDrawMultipleChoice(int x, int y, const char* const texts[8], int font, int centred, int framed) {
  const int columns = TermLongestOfEight(texts);
  const char* first = FirstNonEmptyText(texts, 8);
  // With eight empty texts only the frame is drawn, and the text rectangle is not cleared.
  if (!first) {
    if (framed) {
      int fx = x, fy = y, x2 = 0, y2 = 0;
      TermFieldRectFramed(fx, fy, x2, y2, font, columns, framed);
      TermDrawShadowFrame(x, y, x2, y2);
    }
    return;
  }
  DrawTextObject(x, y, font, columns, framed, first, {centred != 0});
}

void TermDrawAscii(int x, int y, int font, int length, int centred, int framed) {
  DrawTextObject(x, y, font, length, framed, AsciiPreviewText(length, centred != 0), {centred != 0});
}

void TermDrawJump(int x, int y, int font, int length, int centred, const char* text, int framed) {
  // The false turns off clearing, so the text is drawn over what the field already holds.
  DrawTextObject(x, y, font, length, framed, PlainFieldText(text, centred != 0), {centred != 0, false});
}

void TermDrawDigitalClock(int x, int y, int weekday, int date, int time, int twelveHour, int font, int framed) {
  const std::string text = TermClockText(weekday != 0, date != 0, time != 0, twelveHour != 0);
  DrawTextObject(x, y, font, static_cast<int>(text.size()), framed, text, {});
}

void TermDrawCmdPrompt(int x, int y, const char* text, int font, int rows, int columns, int lines, int framed) {
  // Only the low byte of each count is used: 260 rows become 4, and 256 become 0, which skips the
  // text below.
  rows = static_cast<uint8_t>(rows);
  columns = static_cast<uint8_t>(columns);
  lines = static_cast<uint8_t>(lines);
  if (framed) {
    int fx = x, fy = y, x2 = 0, y2 = 0;
    TermFieldRectFramedLines(fx, fy, x2, y2, font, columns, rows, framed);
    TermDrawShadowFrame(x, y, x2, y2);
  }
  int tx = x, ty = y, tr = 0, tb = 0;
  TermFieldRectLines(tx, ty, tr, tb, font, columns, rows, framed);
  const int h = CellOf(font).h;
  // TermDrawString leaves DrawMode at 1, so the caller's mode is saved here and put back at the
  // end.
  const uint8_t mode = DrawMode;
  // An empty ring would make the modulo below divide by zero.
  if (rows != 0 && columns != 0) {
    // The text is a ring of rows x columns characters; what the text does
    // not fill stays blank (nothing is read past its end).
    const std::string ring = PromptRing(text, rows, columns);
    const size_t ringSize = ring.size();
    size_t offset = 0;
    DrawMode = 1;
    for (int k = lines + 1; k >= 2; --k) {
      TermClearRect(tx, tb - h, tr, tb);
      std::string line;
      for (int c = 0; c < columns; ++c) line += ring[(offset + static_cast<size_t>(c)) % ringSize];
      offset = (offset + static_cast<size_t>(columns)) % ringSize;
      TermDrawString(tx, tb - k * h, line.c_str(), font);
    }
  }
  TermClearRect(tx, tb - h, tr, tb);
  DrawMode = mode;
}

void TermDrawKeyField(int x1, int y, int x2, int count) {
  // A box is a quarter of the screen high whatever the count: at height 64 the boxes start 16
  // apart, and at most four are drawn.
  const int h = RenderScreenHeight() / 4;
  for (int i = 0, top = y; i < std::min(count, 4); ++i, top += h) TermDrawShadowFrame(x1, top, x2, top + h - 1);
}

void TermDrawKeyFieldLabel(int key, int row, const char* text) {
  // Neighbouring keys leave one pixel free: key 0 covers 0 to 39, key 1 covers 41 to 79, key 2
  // begins at 81.
  constexpr int kLeft[6] = {0, 41, 81, 121, 161, 201};
  constexpr int kWidth[6] = {39, 38, 38, 38, 38, 38};
  if (key < 0 || key > 5) return;
  const int left = kLeft[key], right = left + kWidth[key];
  // Rows count up from the bottom: on a screen 64 high, row 0 covers 56 to 63 and row 1 covers 48
  // to 55. The 8-pixel cell of font 1 fits a row exactly.
  const int y = RenderScreenHeight() - 8 * (row + 1);
  TermFillRectPattern(left, y, right, y + 7, 0);
  TermDrawStringCentredX((left + right) / 2 - 1, y, text, 1 | kStyleInverse);
}

}  // namespace termA
