#pragma once
// Renderer B: the colour renderer of the R700, R710, R900 and R910
// terminals. Free functions over a little process-wide state, drawing
// through the colour functions of the pixel back end in terminal pixels (x
// to the right, y downwards). Colours are palette indexes; 254 draws
// nothing. Bevels take their shades from the 16-colour order of the PC text
// modes (0 black .. 7 light grey, 8 dark grey, i + 8 the bright form of i).
//
// The terminal models select it through their code-page hook; the editor,
// the object dialogs and the record codecs of these models call the drawing
// and measuring functions directly. Texts are in the terminal's code page,
// one byte per character; a null text counts as empty.

#include <cstdint>
#include <string>

namespace termB {

// ---- State, colours and primitives ----

// Width in pixels of lines, outlines, ellipses and arcs; initial 1. Callers
// set it before they draw and leave it set; 0 draws nothing.
extern uint8_t LineWidth;

// The shared sine, in renderer B's names (Sine.h).
int16_t TermSin(int angle);
int32_t TermSinScaled(int r, int angle);
int32_t TermCosScaled(int r, int angle);
int16_t TermCosDegrees(int degrees);
int TermSizeClass(int length);

void TermDrawLine(int x1, int y1, int x2, int y2, int colour);
void TermDrawRectangle(int x1, int y1, int x2, int y2, int colour);
// (cx + r cos a, cy + r sin a), each scaled value cut to 16 bits; with draw
// also the line from the centre.
void TermPolarPoint(int cx, int cy, int r, int angle, int& x, int& y, int draw, int colour);
void TermShadeColours(int colour, int& light, int& dark);
// Edges `edge` pixels wide: raised boxes light at the top and left.
void TermDrawBevelBox(int x1, int y1, int x2, int y2, int colour, int fill, int edge, int raised);
// Kind 1: a raised outer bevel around a sunken inner one; kind 2 the
// opposite. The inside is filled with the colour.
void TermDrawObjectFrame(int x1, int y1, int x2, int y2, int colour, int kind);
// r is the vertical semi-axis, aspect = vertical / horizontal (1.0 a circle).
void TermDrawEllipse(int cx, int cy, int r, int colour, float aspect);
void TermFillEllipse(int cx, int cy, int r, int colour, float aspect);
// The arc from start to end, whole degrees 0..360 clockwise from 3 o'clock;
// answers the largest y set (0 when none).
int TermDrawArc(int cx, int cy, int r, int start, int end, int colour, float aspect);
// The arc in the colour's two shades: the lower-right half dark when raised.
int TermDrawShadedArc(int cx, int cy, int r, int start, int end, int colour, float aspect, int raised);

// ---- Fonts, text and numbers ----

struct TextStyle {
  uint8_t font = 0;
  uint8_t spacing1 = 0;
  uint8_t spacing2 = 0;
  bool inUse = false;
};

// 437, 850, 852 or 866 select that page's glyphs for codes 128..254 (the
// 5 x 5, 8 x 8 and 8 x 16 sets together with renderer A); any other page
// changes nothing. Answers the page.
int TermSelectCodePage(int codePage);
// Fonts 0..6: 5 x 5, 6 x 8, 8 x 8, 8 x 16, 16 x 8, 16 x 16, 32 x 32; the
// height grows by the current style's two spacings. Other fonts leave the
// outputs untouched.
void TermGetFontCellSize(int font, int& width, int& height);
void TermGetFontSpacing(int font, int& horizontal, int& vertical);
void TermDrawChar(int x, int y, int ch, int font, int background, int foreground);
void TermFillTextBackground(int x, int y, int font, int count, int background);
void TermDrawString(int x, int y, const char* text, int font, int background, int foreground);
void TermDrawStringCentred(int x, int y, const char* text, int font, int background, int foreground);
void TermDrawStringBetween(int x1, int x2, int y, const char* text, int font, int background, int foreground);

// Eight slots; slot 0 holds the default style (font 2, no spacing) and is
// current at start.
TextStyle* TermAllocTextStyle(int font, int spacing1, int spacing2);
TextStyle* TermSelectTextStyle(TextStyle* slot);
bool TermFreeTextStyle(TextStyle* slot);
const TextStyle& TermCurrentTextStyle();

std::string TermFormatIntegerField(int32_t value, int width, int unsignedForm, char fill);
std::string TermFormatNumber(int width, int decimals, int dataType, float offset, float scale, uint32_t value,
                             int flags, char fill);

// Back to the state at program start: width 1, the default style, no code
// page selected. For tests.
void ResetRendererB();

// ---- Text and field objects (previews: placeholders and the value 0) ----

void TermFieldRect(int& x, int& y, int& x2, int& y2, int font, int columns, int rows, int frame);
void TermFieldRectFramed(int& x, int& y, int& x2, int& y2, int font, int columns, int rows, int frame);

void TermDrawLibText(int x, int y, int tableNumber, int length, int font, int frame, int centred, int background,
                     int foreground);
void TermDrawAlarmBanner(int x, int y, int font, int length, int frame, int background);
void TermDrawDigitalText(int x, int y, const char* offText, const char* onText, int font, int centred, int frame,
                         int background, int foreground);
void TermDrawNumeric(int x, int y, int font, int width, int decimals, int leadingZeros, int centred, float offset,
                     float scale, int frame, int background, int foreground);
void TermDrawNumericTable(int x, int y, int font, int width, int decimals, int leadingZeros, int centred,
                          float offset, float scale, int cellFrame, int background, int foreground, int columns,
                          int rows, int rowWise, int frame);
void TermDrawMultipleChoice(int x, int y, const char* const texts[8], int font, int centred, int frame,
                            int background, int foreground);
void TermDrawAscii(int x, int y, int font, int length, int centred, int frame, int background, int foreground);
void TermDrawJump(int x, int y, int font, int length, int centred, const char* text, int frame, int background,
                  int foreground);
void TermDrawDigitalClock(int x, int y, int weekday, int date, int time, int twelveHour, int font, int frame,
                          int background, int foreground);
void TermDrawKeyField(int x1, int y, int x2, int count, int colour);
void TermDrawTouchKey(int x1, int y1, int x2, int y2, int colour, int shape);
void TermDrawSystemMonitor(int x, int y, int font, int frameColour, int textColour, int rows, int reserved,
                           int fullScreen, int narrow);
void TermDrawCmdPrompt(int x, int y, const char* text, int font, int rows, int columns, int lines, int frame,
                       int background, int foreground, int showKeys, int keysOn);

// ---- Scales, bar graphs, sliders and diagrams ----

// Kinds: 0 vertical from the bottom, 1 vertical from the top, 2 horizontal
// from the left with marks above, 3 from the right, 4 from the left with
// marks below. Answers the length of the longest label drawn.
int TermDrawScale(int x1, int y1, int x2, int y2, float min, float max, float minorStep, float majorStep, int kind,
                  int side, int startAtOne, int font, int colour);

void TermBarGraphLayout(int x1, int y1, int x2, int y2, int scaleShown, int framed, float min, float max,
                        float majorStep, int orientation, int valueBox, int& bx1, int& by1, int& bx2, int& by2,
                        int& font);
void TermDrawBarGraph(int x1, int y1, int x2, int y2, int border, int scaleShown, int frame, float min, float max,
                      float minorStep, float majorStep, int orientation, int bx1, int by1, int bx2, int by2, int font,
                      int background, int scaleColour);
void TermSliderLayout(int x1, int y1, int x2, int y2, int& sx1, int& sy1, int& sx2, int& sy2, int& font, float min,
                      float max, int horizontal, float majorStep, int framed);
void TermDrawSlider(int x1, int y1, int x2, int y2, int sx1, int sy1, int sx2, int sy2, int font, float min,
                    float max, float minorStep, float majorStep, int horizontal, int frame, int knobShown,
                    int background, int scaleColour, int knobColour);
void TermDiagramLayout(float vMin, float vMax, float vStep, float hMin, float hMax, float hStep, int top, int left,
                       int bottom, int right, int& top2, int& left2, int& bottom2, int& right2, int framed,
                       int& font);
// The smallest diagram the layout gives a plot area with a pixel for every
// division of each scale (its finer step), beside the label margins, so
// that marks and labels never draw over each other's places.
void TermDiagramMinimumSize(float vMin, float vMax, float vMajor, float vMinor, float hMin, float hMax, float hMajor,
                            float hMinor, int framed, int& width, int& height);
void TermDrawDiagram(int x1, int y1, int x2, int y2, int px1, int py1, int px2, int py2, float vMin, float vMax,
                     float vMajor, float vMinor, float hMin, float hMax, float hMajor, float hMinor, int frame,
                     int background, int scaleColour, int font, int gridShown, int gridColour);
void TermDrawDiagramGrid(int px1, int py1, int px2, int py2, float vMax, float vMin, float hMax, float hMin,
                         float hMinor, float vMinor, float vMajor, float hMajor, int colour);

// ---- Dials, clocks and trends ----

int TermVUScaleRadius(int a, int b);
void TermVUMeterLayout(int x1, int y1, int x2, int y2, int& sx1, int& sy1, int& sx2, int& sy2, int framed,
                       float min, float max, float majorStep, int& font);
void TermDrawVUMeter(int x1, int y1, int x2, int y2, int sx1, int sy1, int sx2, int sy2, int frame, float min,
                     float max, float minorStep, float majorStep, int needleShown, int floatLabels, int font,
                     int background, int scaleColour, int needleColour);
void TermDrawVUScale(int left, int right, int sx1, int sy1, int sx2, float min, float max, float minorStep,
                     float majorStep, int floatLabels, int colour, int font);
void TermDrawVUTick(int x, int y, int size, int angle, const char* label, int colour, int font);
void TermDrawVUNeedle(int cx, int pivotY, int length, int angle, int limitY, int colour);

int TermMeterLayout(int cx, int cy, int radius, int sweep, int framed, int& x1, int& y1, int& x2, int& y2,
                    int& font);
void TermDrawMeter(int cx, int cy, int x1, int y1, int x2, int y2, int radius, int sweep, float min, float max,
                   float majorStep, float minorStep, int frame, int needleShown, int reserved, int font,
                   int background, int scaleColour, int needleColour);
void TermDrawMeterScale(int cx, int cy, int radius, int sweepUnits, float min, float max, float majorStep,
                        float minorStep, int background, int colour, int ticksShown, int labelsShown, int font);
void TermDrawNeedle(int cx, int cy, int length, int angle, int colour, int hub, int heavy);

struct ClockTime {
  uint8_t hour = 0, minute = 0, second = 0;
};
void TermDrawAnalogClock(int cx, int cy, int radius, int secondsShown, int frame, int face, int markColour,
                         int handColour, int handsShown);
// previous: the hands drawn last (null: none); it becomes the new time.
void TermDrawClockHands(int x, int y, int radius, int secondsShown, int face, int markColour, int handColour,
                        int hour, int minute, int second, ClockTime* previous, int redrawAll);

void TermTrendLayout(float min, float max, int sides, int top, int left, int bottom, int right, int& top2,
                     int& left2, int& bottom2, int& right2, int withoutSeconds, int framed, float majorStep,
                     int& font, int reserveBottom);
void TermDrawTrend(int x1, int y1, int x2, int y2, int px1, int py1, int px2, int py2, float min, float max,
                   float minorStep, float majorStep, int sides, int timeSpan, int timeStep, int minorTimeStep,
                   int timeAxisShown, int frame, int gridShown, int font, int background, int scaleColour,
                   int gridColour, const uint8_t penColours[6], int reserveBottom);
void TermDrawTrendScales(int x1, int x2, int y1, int y2, int px1, int py1, int px2, int py2, float min, float max,
                         float minorStep, float majorStep, int sides, int font, int colour, int reserveBottom);
void TermDrawTrendTimeAxis(int x1, int x2, int px1, int py1, int px2, int y, int timeSpan, int timeStep,
                           int minorTimeStep, uint32_t endTime, int withoutSeconds, int frame, int font,
                           int stripColour, int colour);
void TermDrawTrendGrid(int px1, int py1, int px2, int py2, float max, float min, int timeSpan, int minorTimeStep,
                       float minorStep, float majorStep, uint32_t endTime, int colour);

}  // namespace termB
