// Renderer B: the objects that show text in character cells, as previews
// (placeholder letters, the value 0), and the framed boxes of key fields,
// touch keys, the system monitor and the command prompt.

#include <algorithm>
#include <string>

#include "render/DateTimeText.h"
#include "render/NumberFormat.h"
#include "render/PixelBackEnd.h"
#include "render/RenderSource.h"
#include "render/RendererB.h"
#include "render/TextObjectTexts.h"

namespace termB {

namespace {

struct Colours {
  int background, foreground;
};

// The frame step of a text object: the double bevel around the field of
// `columns` characters and one row, inside filled with the background.
void DrawFieldFrame(int x, int y, int font, int columns, int frame, int background) {
  if (!frame) return;
  // The measuring call takes its corner by reference and may move it, so it works on copies, and
  // the frame starts at the caller's own x and y.
  int fx = x, fy = y, x2 = 0, y2 = 0;
  TermFieldRectFramed(fx, fy, x2, y2, font, columns, 1, frame);
  TermDrawObjectFrame(x, y, x2, y2, background, frame);
}

// The two steps of every text object: the frame, then the text rectangle
// filled with the background (unless `fillBody` is off) and the text at its
// top left or centred between its edges.
void DrawTextObject(int x, int y, int font, int columns, int frame, const std::string& text, bool centred,
                    Colours colours, bool fillBody = true) {
  DrawFieldFrame(x, y, font, columns, frame, colours.background);
  int tx = x, ty = y, tr = 0, tb = 0;
  TermFieldRect(tx, ty, tr, tb, font, columns, 1, frame);
  if (fillBody) TermFillRect(tx, ty, tr, tb, colours.background);
  if (centred)
    TermDrawStringBetween(tx, tr, ty, text.c_str(), font, kNoColour, colours.foreground);
  else
    TermDrawString(tx, ty, text.c_str(), font, kNoColour, colours.foreground);
}

// Formats the value 0 as data type 1 with the object's own offset and scale, so the preview shows
// what a raw 0 would read as. NumericPreviewText then fits that text to the field.
std::string NumericPreview(int width, int decimals, int leadingZeros, int centred, float offset, float scale) {
  return NumericPreviewText(TermFormatNumber(width, decimals, 1, offset, scale, 0, 0, leadingZeros ? ' ' : '-'),
                            width, leadingZeros != 0, centred != 0);
}

// The key rows of the current terminal's screen height.
int KeyFieldRowCount() {
  const int height = RenderScreenHeight();
  return height == 240 ? 4 : height == 480 ? 6 : 3;
}

}  // namespace

// A `length` of 0 means the object has no fixed length, and the length of the library text sets
// the columns. Either way the field shows placeholder letters, not the text.
void TermDrawLibText(int x, int y, int tableNumber, int length, int font, int frame, int centred, int background,
                     int foreground) {
  const int columns = length != 0 ? length : RenderLibraryTextLength(tableNumber);
  DrawTextObject(x, y, font, columns, frame, PlaceholderText('L', columns), centred != 0, {background, foreground});
}

// The object carries no text colour: it is 15 on background 0 and 0 on any other background.
void TermDrawAlarmBanner(int x, int y, int font, int length, int frame, int background) {
  DrawTextObject(x, y, font, length, frame, PlaceholderText('A', length), false,
                 {background, background != 0 ? 0 : 15});
}

// The field is sized from both texts together, not from the one shown, so its width does not
// depend on which text the preview picks.
void TermDrawDigitalText(int x, int y, const char* offText, const char* onText, int font, int centred, int frame,
                         int background, int foreground) {
  DrawTextObject(x, y, font, TermLongerLength(offText, onText), frame, ShownDigitalText(offText, onText),
                 centred != 0, {background, foreground});
}

void TermDrawNumeric(int x, int y, int font, int width, int decimals, int leadingZeros, int centred, float offset,
                     float scale, int frame, int background, int foreground) {
  DrawTextObject(x, y, font, width, frame, NumericPreview(width, decimals, leadingZeros, centred, offset, scale),
                 centred != 0, {background, foreground});
}

void TermDrawNumericTable(int x, int y, int font, int width, int decimals, int leadingZeros, int centred,
                          float offset, float scale, int cellFrame, int background, int foreground, int columns,
                          int rows, int rowWise, int frame) {
  int cx = x, cy = y, cx2 = 0, cy2 = 0;
  TermFieldRectFramed(cx, cy, cx2, cy2, font, width, 1, cellFrame);
  // Measured from x and y, not from the moved copies, so cw and ch span the whole framed cell.
  // Cells repeat every cw + 4 pixels, which leaves 3 free pixels between the edges of neighbours.
  const int cw = cx2 - x, ch = cy2 - y;
  int inset = 0;
  if (frame) {
    // The 10 extra pixels and the inset of 7 give equal margins. With cw 40 and 3 columns the
    // cells start at x + 7, x + 51 and x + 95, the last ends at x + 135, and the frame ends at x +
    // 142.
    TermDrawObjectFrame(x, y, x + columns * (cw + 4) + 10, y + rows * (ch + 4) + 10, background, frame);
    inset = 7;
  }
  const std::string text = NumericPreview(width, decimals, leadingZeros, centred, offset, scale);
  // `i` counts columns and `j` rows, whichever of them the outer loop runs over.
  auto cell = [&](int i, int j) {
    DrawTextObject(x + inset + i * (cw + 4), y + inset + j * (ch + 4), font, width, cellFrame, text, centred != 0,
                   {background, foreground});
  };
  // The order of the cells does not change the picture.
  const int outer = rowWise ? rows : columns, inner = rowWise ? columns : rows;
  for (int a = 0; a < outer; ++a)
    for (int b = 0; b < inner; ++b) rowWise ? cell(b, a) : cell(a, b);
}

// The longest of the eight texts sets the width, but the first one that is not empty is shown. If
// all are empty only the frame is drawn, so without a frame nothing appears.
void TermDrawMultipleChoice(int x, int y, const char* const texts[8], int font, int centred, int frame,
                            int background, int foreground) {
  const int columns = TermLongestOfEight(texts);
  const char* first = FirstNonEmptyText(texts, 8);
  if (!first) {
    DrawFieldFrame(x, y, font, columns, frame, background);
    return;
  }
  DrawTextObject(x, y, font, columns, frame, first, centred != 0, {background, foreground});
}

void TermDrawAscii(int x, int y, int font, int length, int centred, int frame, int background, int foreground) {
  DrawTextObject(x, y, font, length, frame, AsciiPreviewText(length, centred != 0), centred != 0,
                 {background, foreground});
}

// This object turns the body fill off: without a frame the text is drawn straight onto the picture
// behind it.
void TermDrawJump(int x, int y, int font, int length, int centred, const char* text, int frame, int background,
                  int foreground) {
  DrawTextObject(x, y, font, length, frame, PlainFieldText(text, centred != 0), centred != 0,
                 {background, foreground}, false);
}

// The field is exactly as long as the clock text, so there is nothing to centre.
void TermDrawDigitalClock(int x, int y, int weekday, int date, int time, int twelveHour, int font, int frame,
                          int background, int foreground) {
  const std::string text = TermClockText(weekday != 0, date != 0, time != 0, twelveHour != 0);
  DrawTextObject(x, y, font, static_cast<int>(text.size()), frame, text, false, {background, foreground});
}

// Rows are stacked downwards from y, each one raised frame high, and a `count` beyond the screen's
// rows is cut. On a height of 240 a count of 6 draws four frames, at y, y + 60, y + 120 and y +
// 180.
void TermDrawKeyField(int x1, int y, int x2, int count, int colour) {
  const int n = KeyFieldRowCount(), h = RenderScreenHeight() / n;
  for (int i = 0, top = y; i < std::min(count, n); ++i, top += h) TermDrawObjectFrame(x1, top, x2, top + h - 1, colour, 1);
}

void TermDrawTouchKey(int x1, int y1, int x2, int y2, int colour, int shape) {
  switch (shape) {
    case 0: TermDrawColorFrame(x1, y1, x2, y2, 255); break;
    case 1:
      // The frame has its own thin edge 3 pixels in; the second box adds a raised edge right
      // inside it. Its fill is off, as the frame has already filled the key.
      TermDrawObjectFrame(x1, y1, x2, y2, colour, 1);
      TermDrawBevelBox(x1 + 4, y1 + 4, x2 - 4, y2 - 4, colour, 0, 1, 1);
      break;
    case 2: {
      // The vertical radius is passed as r and the aspect carries the width: a key 80 wide and 40
      // high has rx 40, ry 20 and aspect 0.5.
      const int rx = (x2 - x1) / 2, ry = (y2 - y1) / 2;
      // A key of no width is drawn as a circle rather than divided by 0.
      const float aspect = rx != 0 ? static_cast<float>(ry) / static_cast<float>(rx) : 1.0f;
      TermFillEllipse(x1 + rx, y1 + ry, ry, colour, aspect);
      TermDrawShadedArc(x1 + rx, y1 + ry, ry, 0, 360, colour, aspect, 1);
      break;
    }
    default: break;
  }
}

void TermDrawSystemMonitor(int x, int y, int font, int frameColour, int textColour, int rows, int, int fullScreen,
                           int narrow) {
  int fx = x, fy = y, x2 = 0, y2 = 0;
  // Measures a single framed row of 51 characters; the code below stretches that box to its final
  // size.
  TermFieldRectFramed(fx, fy, x2, y2, font, 51, 1, 1);
  if (fullScreen) {
    // On a full screen the right and bottom edges come from the screen, and `rows` has no effect.
    // A width of 640 ends the box at 612, or at 597 when narrow.
    x2 = RenderScreenWidth() - (narrow ? 43 : 28);
    y2 = RenderScreenHeight();
  } else {
    // Less 8 pixels, the height of the one-row box is what each further row adds. If one row ends
    // 24 below y, three rows end at 24 + 2 * 16 = 56 below it.
    y2 += (y2 - y - 8) * (rows - 1);
  }
  TermDrawObjectFrame(x, y, x2, y2, frameColour, 1);
  TermDrawString(x + 7, y + 7, "SYSTEM MONITOR", font, kNoColour, textColour);
}

void TermDrawCmdPrompt(int x, int y, const char* text, int font, int rows, int columns, int lines, int frame,
                       int background, int foreground, int showKeys, int keysOn) {
  // Only the low byte of each count is used, so 256 becomes 0. This must precede all measuring and
  // the zero test further down.
  rows = static_cast<uint8_t>(rows);
  columns = static_cast<uint8_t>(columns);
  lines = static_cast<uint8_t>(lines);
  // Without a free style the prompt draws with the current one.
  TextStyle* own = TermAllocTextStyle(font, 2, 0);
  TextStyle* previous = own ? TermSelectTextStyle(own) : nullptr;
  int w = 0, h = 0;
  // The cell height includes the spacing of the selected style, so the style must be selected
  // before this and before the field is measured.
  TermGetFontCellSize(font, w, h);

  int fx = x, fy = y, x2 = 0, y2 = 0;
  TermFieldRectFramed(fx, fy, x2, y2, font, columns, rows, frame);
  if (frame)
    TermDrawObjectFrame(x, y, x2, y2, background, frame);
  else
    TermFillRect(x, y, x2, y2, background);

  // Five keys share the width e, and the first r keys take one more pixel each. For e = 103, f is
  // 20 and r is 3: three keys of 21 and two of 20 pixels. The test f > 0 also keeps e % f from
  // dividing by 0.
  const int e = x2 - x + 1, f = e / 5;
  if (showKeys && keysOn && f > 0) {
    const int r = e % f;
    static const char* const kLabels[5] = {"1", "2", "3", "4", "R"};
    for (int k = 0; k < 5; ++k) {
      const int left = x + k * f + std::min(k, r), right = x + (k + 1) * f - 1 + std::min(k + 1, r);
      TermDrawBevelBox(left, y2 + 1, right, y2 + 40, background, 1, 2, 1);
      // A label is left out when the key is no wider than one character.
      if (w < right - left) TermDrawStringBetween(left, right, y2 - h / 2 + 21, kLabels[k], font, kNoColour, foreground);
    }
  }

  int tx = x, ty = y, tr = 0, tb = 0;
  TermFieldRect(tx, ty, tr, tb, font, columns, rows, frame);
  if (rows != 0 && columns != 0) {
    const std::string ring = PromptRing(text, rows, columns);
    size_t offset = 0;
    // Lines run from the top down, each taking the next `columns` characters of the ring and
    // wrapping at its end. With 3 lines and h 10 their tops are tb - 40, tb - 30 and tb - 20.
    for (int k = lines; k >= 1; --k) {
      std::string line;
      for (int c = 0; c < columns; ++c) line += ring[(offset + static_cast<size_t>(c)) % ring.size()];
      offset = (offset + static_cast<size_t>(columns)) % ring.size();
      TermFillRect(tx, tb - (k + 1) * h, tr, tb - k * h, background);
      TermDrawString(tx, tb - (k + 1) * h, line.c_str(), font, background, foreground);
    }
  }
  // The lowest row stays blank, below the last line of text.
  TermFillRect(tx, tb - h, tr, tb, background);

  if (own) {
    // The previous style must be selected again first: TermFreeTextStyle refuses the selected
    // slot, which would then stay in use.
    TermSelectTextStyle(previous);
    TermFreeTextStyle(own);
  }
}

}  // namespace termB
