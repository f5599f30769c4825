#pragma once
// Renderer A: the monochrome renderer of the small two-colour terminals
// (240 x 128, 240 x 64, 120 x 32, 120 x 16 and 96 x 16 screens). A set of
// free functions over a little process-wide state; it owns no objects and
// draws only through the pixel back end, in terminal pixels (x to the
// right, y downwards). It never takes a colour: every pixel goes through the
// draw mode, lines and fills in colour 1 through the back end's pattern
// lines, backgrounds through TermClearRect.
//
// The terminal models select it through their code-page hook; the editor,
// the object dialogs and the record codecs of these models call the drawing
// and measuring functions directly. Texts are in the terminal's code page,
// one byte per character; a null text counts as empty.

#include <cstdint>
#include <string>

#include "render/GlyphTables.h"

namespace termA {

// ---- State ----

// 0 clear (colour 0), 1 set (colour 1), 2 invert; initial 1. The text
// functions leave it at 1.
extern uint8_t DrawMode;
// Width in pixels of lines, outlines, ellipses and arcs; initial 1. Callers
// set it before they draw and leave it set.
extern uint8_t LineWidth;
// The current line pattern and its eight pixels, most significant bit first.
extern uint8_t LinePattern;
extern uint8_t PatternFlags[8];
// By pattern index: 0 solid, 1 0xAA, 2 0x55, 3 the pattern selected last.
extern uint8_t PatternTable[4];

// Selects pattern `index`: its byte also becomes entry 3. Indexes above 3,
// which a file can carry, take the dashed pattern (entry 1).
void TermSetLinePattern(int index);
int TermGetLinePattern();
// 437, 850, 852 and 866 select that page's glyphs for codes 128..254 (the
// 4 x 5, 8 x 8 and 8 x 16 sets are shared with renderer B); any other page
// changes nothing. Answers the page.
int TermSelectCodePage(int codePage);
// The first label font to try for a scale of that length: 0 below 70, 1
// below 130, 2 below 210, else 3.
int TermSizeClass(int length);
// (cx + r cos a, cy + r sin a) with r and the angle (1080 units a turn)
// taken as unsigned 16-bit; with draw, also the line from the centre.
void TermPolarPoint(int cx, int cy, int r, int angle, int& x, int& y, int draw);

// Where the glyphs come from (the terminal's tables; tests install
// synthetic ones). Changing it forgets the selected code page.
struct GlyphSource {
  const uint8_t* (*lower)(GlyphSet set);
  const uint8_t* (*upper)(GlyphSet set, int codePage);
};
void SetGlyphSource(const GlyphSource* source);  // null: the terminal's

// Back to the state at program start (no code page selected). For tests.
void ResetRendererA();

// ---- Lines and shapes (pattern: a line pattern index, 0 solid) ----

void TermDrawLine(int x1, int y1, int x2, int y2, int pattern);
// Colour 1, or the screen checkerboard with a pattern.
void TermFillRectPattern(int x1, int y1, int x2, int y2, int pattern);
// An outline of LineWidth pixels.
void TermDrawRectangle(int x1, int y1, int x2, int y2, int pattern);
// An outline and an inner outline 2 pixels in, the gap filled on the right
// and at the bottom.
void TermDrawShadowFrame(int x1, int y1, int x2, int y2);
// The frame of text and field objects in LineWidth 1: kind 3 a shadow
// frame, any other kind a plain outline; optionally cleared first.
void TermDrawObjectFrame(int x1, int y1, int x2, int y2, int clearFirst, int kind);
// r is the vertical semi-axis, aspect = vertical / horizontal (1.0 a circle).
void TermDrawEllipse(int cx, int cy, int r, float aspect, int pattern);
void TermFillEllipse(int cx, int cy, int r, float aspect, int pattern);
// The arc from start to end, whole degrees 0..360 clockwise from 3 o'clock
// (a start above the end wraps through 360); answers the largest y plotted
// (0 when none).
int TermDrawArc(int cx, int cy, int r, int start, int end, float aspect, int pattern);

// ---- Fonts and text (style: font in bits 0..5, 0x40 opaque, 0x80 inverse) ----

constexpr int kStyleOpaque = 0x40;
constexpr int kStyleInverse = 0x80;

// The cell of the style's font (fonts above 7 leave both untouched).
void TermGetFontCellSize(int style, int& width, int& height);
// The empty columns and rows at the right and bottom of a cell (0, 0 for
// font 0 and fonts above 7).
void TermGetFontSpacing(int style, int& dx, int& dy);
// One glyph, top left at (x, y); its set pixels only, by the draw mode.
void TermDrawChar(int x, int y, int code, int font);
void TermDrawString(int x, int y, const char* text, int style);
void TermDrawStringCentred(int x, int y, const char* text, int style);
void TermDrawStringBetween(int x1, int x2, int y, const char* text, int style);
void TermDrawStringCentredX(int x, int y, const char* text, int style);

// ---- Numbers and field extents ----

// The display text of a raw value in a field of `width` characters, the
// leading blanks in `fill`, cut to the width. The field form (numeric
// objects) reads types 0..15 and takes a raw value whole; the table form
// (numeric tables) reads the low 16 bits for types 0 and 1 and for raw
// integer digits.
std::string TermFormatNumber(int width, int decimals, int type, float offset, float scale, uint32_t value,
                             int flags, char fill);
std::string TermFormatTableNumber(int width, int decimals, int type, float offset, float scale, uint32_t value,
                                  int flags, char fill);
// A right-aligned integer (the low 16 bits unsigned, or the signed 32-bit
// value) in a field of `width` fill characters.
std::string TermFormatIntegerField(int32_t value, int width, int unsigned16, char fill);

// The text rectangle of a field of `chars` characters (and `lines` lines)
// whose top-left corner is (x, y); framed, the text sits inside the frame.
void TermFieldRect(int& x, int& y, int& right, int& bottom, int font, int chars, int framed);
void TermFieldRectLines(int& x, int& y, int& right, int& bottom, int font, int chars, int lines, int framed);
// The outer rectangle: the frame's when framed, else the text's.
void TermFieldRectFramed(int& x, int& y, int& right, int& bottom, int font, int chars, int framed);
void TermFieldRectFramedLines(int& x, int& y, int& right, int& bottom, int font, int chars, int lines, int framed);

// ---- Text and field objects (previews: placeholders and the value 0) ----

void TermDrawLibText(int x, int y, int tableNumber, int length, int font, int framed, int centred);
void TermDrawAlarmBanner(int x, int y, int font, int length, int framed);
void TermDrawDigitalText(int x, int y, const char* offText, const char* onText, int font, int centred, int framed);
void TermDrawNumeric(int x, int y, int font, int width, int decimals, int leadingZeros, int centred, float offset,
                     float scale, int framed);
void TermDrawNumericTable(int x, int y, int font, int width, int decimals, int leadingZeros, int centred,
                          float offset, float scale, int cellFramed, int columns, int rows, int rowWise, int framed);
void TermDrawMultipleChoice(int x, int y, const char* const texts[8], int font, int centred, int framed);
void TermDrawAscii(int x, int y, int font, int length, int centred, int framed);
void TermDrawJump(int x, int y, int font, int length, int centred, const char* text, int framed);
// The clock text of the current local time (the program's clock).
void TermDrawDigitalClock(int x, int y, int weekday, int date, int time, int twelveHour, int font, int framed);
void TermDrawCmdPrompt(int x, int y, const char* text, int font, int rows, int columns, int lines, int framed);
void TermDrawKeyField(int x1, int y, int x2, int count);
void TermDrawKeyFieldLabel(int key, int row, const char* text);

// ---- Scales and gauges (previews: at the start of their range) ----

// Scale kinds: 0 vertical growing upwards, 1 vertical growing downwards,
// 2 horizontal with marks above, 3 the same from right to left, 4 as 2
// with marks below. Answers the length of the longest label drawn.
int TermDrawScale(int x1, int y1, int x2, int y2, float min, float max, float tickStep, float labelStep, int kind,
                  int rightSide, int skipFirst, int font);

void TermBarGraphLayout(int x1, int y1, int x2, int y2, int showScale, int framed, float min, float max,
                        float labelStep, int kind, int barFrame, int& left, int& top, int& right, int& bottom,
                        int& font);
void TermDrawBarGraph(int x1, int y1, int x2, int y2, int barFrame, int showScale, int frameKind, float min,
                      float max, float tickStep, float labelStep, int kind, int left, int top, int right, int bottom,
                      int font);

void TermSliderLayout(int x1, int y1, int x2, int y2, int& left, int& top, int& right, int& bottom, int& font,
                      float min, float max, int horizontal, float labelStep, int framed);
void TermDrawSlider(int x1, int y1, int x2, int y2, int left, int top, int right, int bottom, int font, float min,
                    float max, float tickStep, float labelStep, int horizontal, int frameKind, int showKnob);

void TermTrendLayout(float min, float max, int scaleSides, int top, int left, int bottom, int right, int& outTop,
                     int& outLeft, int& outBottom, int& outRight, int withoutSeconds, int framed, float labelStep,
                     int& font);
void TermDrawTrend(int x1, int y1, int x2, int y2, int left, int top, int right, int bottom, float min, float max,
                   float tickStep, float labelStep, int scaleSides, int span, int majorInterval, int minorInterval,
                   int showTimeAxis, int frameKind, int font);

void TermDiagramLayout(float yMin, float yMax, float yLabelStep, float xMin, float xMax, float xLabelStep, int y1,
                       int x1, int y2, int x2, int& top, int& left, int& bottom, int& right, int framed, int& font);
// The smallest diagram the layout gives a plot area with a pixel for every
// division of each scale (its finer step), beside the label margins.
void TermDiagramMinimumSize(float yMin, float yMax, float yLabelStep, float yTickStep, float xMin, float xMax,
                            float xLabelStep, float xTickStep, int framed, int& width, int& height);
void TermDrawDiagram(int x1, int y1, int x2, int y2, int left, int top, int right, int bottom, float yMin,
                     float yMax, float yLabelStep, float yTickStep, float xMin, float xMax, float xLabelStep,
                     float xTickStep, int frameKind, int font);

void TermVUMeterLayout(int x1, int y1, int x2, int y2, int& left, int& top, int& right, int& bottom, int framed,
                       float min, float max, float labelStep, int& font);
void TermDrawVUMeter(int x1, int y1, int x2, int y2, int left, int top, int right, int bottom, int frameKind,
                     float min, float max, float tickStep, float labelStep, int showNeedle, int floatLabels,
                     int font);

// 1 when the meter fits on the screen (and its extent is set), else 0.
int TermMeterLayout(int cx, int cy, int r, int spanDegrees, int framed, int& x1, int& y1, int& x2, int& y2,
                    int& font);
void TermDrawMeter(int cx, int cy, int x1, int y1, int x2, int y2, int r, int spanDegrees, float min, float max,
                   float labelStep, float tickStep, int frameKind, int showNeedle, int floatLabels, int font);
// A needle from the centre at an angle (1080 units a turn), optionally thick
// and with a hub.
void TermDrawNeedle(int cx, int cy, int length, int angle, int hub, int thick);

void TermDrawAnalogClock(int cx, int cy, int r, int showSeconds, int frameKind, int showHands);
// The hands of a clock in the square (x, y)-(x + 2r, y + 2r), erasing those
// of `previous` first unless `redraw`; previous becomes the new time.
struct ClockTime {
  int hour = 0;
  int minute = 0;
  int second = 0;
};
void TermDrawClockHands(int x, int y, int r, int showSeconds, int hour, int minute, int second, ClockTime& previous,
                        int redraw, int framed);

}  // namespace termA
