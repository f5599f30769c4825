#pragma once
// Where the palettes (floating tool windows) go, as plain rules over
// rectangles in screen coordinates.
//
// A palette's default place is taken against the main window's area on its
// screen rather than the whole desktop: a main window smaller than the
// screen would otherwise have its palettes float beyond it, away from the
// editor they serve. A saved place is kept where the user left it, but
// never off the screen.

#include <QPoint>
#include <QRect>
#include <QSize>

// The part of the screen's available area that the main window covers;
// the whole available area when the main window is not on it (not placed
// yet, or moved off the screen).
QRect PaletteArea(const QRect& mainWindow, const QRect& screen);

// The top-left corner of a palette of the size at wanted, moved as little
// as it takes to lie wholly within the area; a palette larger than the area
// keeps its top-left corner at the area's.
QPoint KeptWithin(const QRect& area, QPoint wanted, QSize size);
