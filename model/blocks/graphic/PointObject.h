#pragma once
// The geometry of the objects that are a point of the screen (the fillers,
// which the terminal fills outward from): a click within a small square
// around the point picks them, and their eight handles lie on that square.
// The square is the editor's, not the object's size: the object's extent is
// its point (what its codec draws around it apart), and a placing keeps that
// point on the screen, so that a point at the screen's edge stays there.

#include "model/blocks/DGrObject.h"

namespace grpoint {

// How far from the point (in terminal pixels) a click still picks it.
inline constexpr int32_t kPickTolerance = 2;

DRect PickSquare(const DGrObject& object);
bool ContainsPoint(const DGrObject& object, int32_t x, int32_t y);
// The base's handles of a rectangle, on the pick square.
bool GetHandle(const DGrObject& object, int index, int& cursor, DPoint& point);
// The point as a rectangle of one pixel.
DRect PointRect(const DGrObject& object);
// Places the point at the rectangle's first corner, kept on the screen.
void Place(DGrObject& object, const DRect& rect);

}  // namespace grpoint
