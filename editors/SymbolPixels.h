#pragma once
// The picture of the symbol editor: an 8-bit bitmap whose pixels are
// colour numbers of the terminal's palette, and the drawing primitives the
// editor's tools use on it, with the graphics conventions the editor has
// always had: a line leaves out its last point (a pen dot is the line from
// a point to the point + (1, 1)); a rectangle or ellipse box leaves out its
// right and bottom edges; a flood fill takes every 4-connected pixel of
// exactly one colour. Nothing is ever written outside the bitmap.

#include <QRect>
#include <QRgb>

#include <memory>
#include <string>
#include <vector>

#include "render/Dib.h"

class QFont;

namespace symbolpixels {

// Normalised rectangle of two corners (right and bottom exclusive).
QRect Box(QPoint a, QPoint b);

void SetPixel(Dib& dib, int x, int y, int colour);
// A line from a to b without its last point, `width` pixels wide (a square
// stamp of the width at every point; at width 1 the plain line).
void Line(Dib& dib, QPoint a, QPoint b, int colour, int width = 1);
// A line with both ends (wide pens draw their whole length).
void LineWithEnd(Dib& dib, QPoint a, QPoint b, int colour, int width);
// A square dot of the width around the point (the brush).
void Dot(Dib& dib, QPoint p, int colour, int width);
// Outline of the box (right and bottom left out), `width` pixels inward;
// fill >= 0 fills the inside first.
void Rectangle(Dib& dib, const QRect& box, int colour, int width, int fill = -1);
// The ellipse inscribed in the box (right and bottom left out); fill >= 0
// fills it first.
void Ellipse(Dib& dib, const QRect& box, int colour, int width, int fill = -1);
// The upper (upper = true) or lower half of the ellipse outline of the box.
void HalfEllipse(Dib& dib, const QRect& box, bool upper, int colour, int width);
// Every pixel 4-connected to (x, y) that has its colour becomes `colour`.
// Answers the pixels changed.
int FloodFill(Dib& dib, int x, int y, int colour);
// The text with its top-left at the point, without antialiasing, in the
// colour.
void Text(Dib& dib, QPoint topLeft, const std::string& ansiText, const QFont& font, int colour);

// The palette of the bitmap (its first `count` colour-table entries).
std::vector<QRgb> Palette(const Dib& dib, int count);
// The entry nearest to a colour; ties to the lower number.
int Nearest(QRgb colour, const std::vector<QRgb>& palette);

std::unique_ptr<Dib> Mirrored(const Dib& dib);
std::unique_ptr<Dib> Flipped(const Dib& dib);
// A quarter turn clockwise.
std::unique_ptr<Dib> RotatedRight(const Dib& dib);
// Scaled to width x height (nearest pixel).
std::unique_ptr<Dib> Scaled(const Dib& dib, int width, int height);
// A w x h part of the bitmap from (x, y); what lies outside is colour 0.
std::unique_ptr<Dib> Part(const Dib& dib, int x, int y, int w, int h);
// Copies w x h of source (from its top-left) to (x, y), clipped.
void Put(Dib& dib, int x, int y, const Dib& source, int w, int h);

// The bitmap as rows of characters, one per pixel: colour numbers 0..9
// as digits, 10.. as letters from 'a' (for tests and their goldens).
std::string ToText(const Dib& dib);

}  // namespace symbolpixels
