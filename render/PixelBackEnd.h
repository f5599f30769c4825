#pragma once
// The pixel back end: the few process-wide drawing functions through which
// every renderer writes into the terminal canvas. Whoever draws sets the
// targets first: the raster target receives single pixels and runs, the
// window target (the editor's drawing object) lends its canvas to lines,
// fills and clears; while the editor draws both are the same canvas. Every
// function does nothing without the target it needs.
//
// Renderer A uses the draw-mode functions (plot, pattern lines, frame,
// clear, clip rectangle), renderer B the colour functions (colour 254 draws
// nothing) and the limit rectangle, renderer C the plain plot, wide lines
// and clear. Rectangles are inclusive corners in terminal pixels.

#include <cstdint>

class CTerminalCanvas;

// The editor's drawing object as the back end sees it: the canvas that
// receives lines, fills and clears.
struct RasterWindow {
  CTerminalCanvas* canvas = nullptr;
};

void SetRasterTarget(CTerminalCanvas* canvas);
CTerminalCanvas* GetRasterTarget();
void SetRasterWindowTarget(RasterWindow* window);
RasterWindow* GetRasterWindowTarget();

// The colour of renderer B that draws nothing.
constexpr int kNoColour = 254;

// Plots by renderer A's draw mode (0 clear, 1 set, 2 invert), inside the
// clip rectangle when it is on.
void TermPlotPixel(int x, int y);
// Colour 1, no clipping.
void TermPlotPixelOn(int x, int y);
// The raster target's pixel; 0 without one.
int TermGetPixel(int x, int y);
// One-pixel lines in colour 1, dotted by renderer A's line pattern; nothing
// when the clip rectangle is on and the first point lies outside it.
void TermDrawPatternHLine(int x1, int y, int x2);
void TermDrawPatternVLine(int x, int y1, int y2);
void TermDrawFrame(int x1, int y1, int x2, int y2);
// Horizontal or vertical bands of a width; 0 (and nothing) for other lines.
int TermDrawWideLine(int x1, int y1, int x2, int y2, int width, int dotted);
// The window target's canvas background over the rectangle.
void TermClearRect(int x1, int y1, int x2, int y2);

// The colour functions: nothing for colour 254.
void TermSetPixel(int x, int y, int colour);
void TermDrawHorizontalLine(int x1, int y, int x2, int colour);
void TermDrawVerticalLine(int x, int y, int length, int colour);
void TermDrawColorFrame(int x1, int y1, int x2, int y2, int colour);
void TermFillRect(int x1, int y1, int x2, int y2, int colour);

void TermSetClipRect(int left, int top, int right, int bottom);
void TermClearClipRect();
void TermSetLimitRect(int left, int top, int right, int bottom);
void TermClearLimitRect();

// The size of the raster target's and of the window target's canvas; 0 x 0
// without one. Walks skip what lies outside it: nothing there is drawn.
void TermRasterExtent(int& width, int& height);
void TermWindowExtent(int& width, int& height);
// The larger of the two, for shapes drawn through both.
void TermDrawingExtent(int& width, int& height);

// Back to the state at program start: no targets, both rectangles off.
// For tests.
void ResetPixelBackEnd();
