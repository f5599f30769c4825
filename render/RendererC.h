#pragma once
// Renderer C: the renderer of the QOV 90 terminals' small monochrome
// screens. Free functions over a little process-wide state; every pixel it
// draws is set (colour 1, no clipping), horizontal and vertical lines go
// through the back end's wide lines, and areas that need a background are
// cleared. Instead of colours it has a line pattern, instead of bevels the
// shadow frame. The terminal models select it through their code-page hook
// and reset its pattern through their renderer-reset hook; the record
// codecs of the family call the drawing and measuring functions directly.

#include <cstdint>
#include <string>

namespace termC {

// ---- State ----

// Width of lines, rectangles, ellipses and arcs; initial 1.
extern uint8_t LineWidthC;
// The eight flags of the current pattern byte, most significant bit first;
// all clear until a pattern is selected.
extern uint8_t PatternFlags[8];
// By index: 0 solid, 1 0xAA, 2 0x55, 3 the pattern selected last.
extern uint8_t PatternTable[4];

// Indexes above 3, which a file can carry, take the dashed pattern.
void TermSetLinePattern(int index);
int TermGetLinePattern();
// 850 selects the 850 glyphs, any other page the 437 ones. Answers the page.
int TermSelectCodePage(int codePage);

// The shared sine scaled by an arithmetic shift: (r s) >> 15, plus 1 for a
// negative s.
int32_t TermSinScaled(int r, int angle);
int32_t TermCosScaled(int r, int angle);
int16_t TermCosDegrees(int degrees);
int16_t TermSinDegrees(int degrees);
// v div 65536, plus 1 when its low 16 bits are 65281 or more.
int32_t TermRoundFixed(int64_t v);

// Back to the state at program start: width 1, pattern 0 with every flag
// clear, no code page selected. For tests.
void ResetRendererC();

// ---- Fonts and text ----

// Fonts 0..5: 5 x 5, 8 x 8, 8 x 16, 16 x 8, 16 x 16, 32 x 32.
void TermGetFontCellSize(int font, int& width, int& height);
void TermGetFontSpacing(int font, int& horizontal, int& vertical);
void TermDrawChar(int x, int y, int ch, int font);
void TermDrawString(int x, int y, const char* text, int font);
void TermDrawStringCentred(int x, int y, const char* text, int font);
void TermDrawStringCentredX(int x, int y, const char* text, int font);

// ---- Primitives (in the current pattern) ----

void TermDrawLine(int x1, int y1, int x2, int y2);
void TermDrawRectangle(int x1, int y1, int x2, int y2);
void TermFillRectPattern(int x1, int y1, int x2, int y2);
void TermDrawShadowFrame(int x1, int y1, int x2, int y2);
void TermPolarPoint(int cx, int cy, int r, int angle, int& x, int& y, int draw);
void TermDrawPolarLine(int cx, int cy, int r, int angle);
void TermDrawEllipse(int cx, int cy, int r, float aspect);
void TermFillEllipse(int cx, int cy, int r, float aspect);
void TermDrawArc(int cx, int cy, int r, int start, int end, float aspect);

// ---- Numbers ----

std::string TermFormatIntegerField(int32_t value, int width, int unsignedForm, char fill);
std::string TermFormatNumber(int width, int decimals, int dataType, float offset, float scale, uint32_t value,
                             int flags, char fill);
// The longest "%g" text of max, min and step.
int TermScaleLabelLength(float min, float max, float step);
// Eight fields of 8 bytes one after another (up to 7 characters and a
// terminator); a field without its terminator counts 8.
int TermLongestOfEight(const char* block);

// ---- Objects (previews) ----

void TermDrawDigitalText(int x, int y, const char* offText, const char* onText, int font, int centred, int frame);
void TermDrawNumeric(int x, int y, int font, int width, int decimals, int leadingZeros, int centred, float offset,
                     float scale, int frame);
void TermDrawMultipleChoice(int x, int y, const char* block, int font, int centred, int frame);
void TermDrawAscii(int x, int y, int font, int length, int centred, int frame);
void TermDrawJump(int x, int y, int font, int length, int centred, const char* text, int frame);
void TermDrawAlarmBanner(int x, int y, int font, int length);
void TermDrawDigitalClock(int x, int y, int weekday, int date, int time, int font, int frame);

int TermDrawScaleInt(int x1, int y1, int x2, int y2, int32_t min, int32_t max, int32_t minorStep, int32_t majorStep,
                     int kind, int side, int startAtOne, int font);
int TermDrawScaleFloat(int x1, int y1, int x2, int y2, float min, float max, float minorStep, float majorStep,
                       int kind, int side, int startAtOne, int font);

void TermDrawBarGraph(int x1, int y1, int x2, int y2, int border, int scaleShown, int frame, float min, float max,
                      float minorStep, float majorStep, int orientation, int valueBox, int& bx1, int& by1, int& bx2,
                      int& by2, int floatLabels);
void TermVUMeterLayout(int x1, int y1, int x2, int y2, int& sx1, int& sy1, int& sx2, int& sy2, int framed,
                       float min, float max);
void TermDrawVUMeter(int x1, int y1, int x2, int y2, int sx1, int sy1, int sx2, int sy2, int frame, float min,
                     float max, float minorStep, float majorStep, int reserved, int needleShown, int floatLabels);
void TermDrawVUTick(int x, int y, int size, int angle, const char* label);
void TermDrawVUNeedle(int cx, int pivotY, int length, int angle, int limitY);
int TermMeterLayout(int cx, int cy, int radius, int sweep, int framed, int& x1, int& y1, int& x2, int& y2);
void TermDrawMeter(int cx, int cy, int x1, int y1, int x2, int y2, int radius, int sweep, float min, float max,
                   float majorStep, float minorStep, int frame, int needleShown, int floatLabels);
void TermDrawAnalogClock(int cx, int cy, int radius, int framed);
void TermTrendLayout(int32_t min, int32_t max, int sides, int top, int left, int bottom, int right, int& top2,
                     int& left2, int& bottom2, int& right2, int withoutSeconds);
void TermDrawTrend(int px1, int py1, int px2, int py2, int32_t min, int32_t max, int32_t minorStep, int32_t majorStep,
                   int sides, int timeSpan, int timeStep, int minorTimeStep, int timeAxisShown);
void TermDrawTrendTimeAxis(int x1, int x2, int y, int timeSpan, int timeStep, int minorTimeStep, uint32_t endTime,
                           int withoutSeconds);
void TermDiagramLayout(int32_t vMin, int32_t vMax, int32_t hMin, int32_t hMax, int top, int left, int bottom,
                       int right, int& top2, int& left2, int& bottom2, int& right2);
void TermDrawDiagram(int px1, int py1, int px2, int py2, int reserved, float vMin, float vMax, float vMajor,
                     float vMinor, float hMin, float hMax, float hMajor, float hMinor);
void TermSliderLayout(int x1, int y1, int x2, int y2, int& sx1, int& sy1, int& sx2, int& sy2, float min, float max,
                      int horizontal, float majorStep, int framed);
void TermDrawSlider(int x1, int y1, int x2, int y2, int sx1, int sy1, int sx2, int sy2, float min, float max,
                    float minorStep, float majorStep, int horizontal, int frame, int knobShown, int floatLabels);

}  // namespace termC
