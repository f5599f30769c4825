#pragma once
// The program's bitmaps by resource number that the terminal screen
// rendering makes from the terminal's glyph tables, on first use:
//
// - the system-font strips 440-443 (8 pixels wide, code pages 437, 850,
//   852, 866), 445-448 (6 wide, the same pages) and 449-453 and 504 (6
//   wide, code page 850, as each serves several character sets): codes
//   0..255 side by side, 8 rows, one bit per pixel, set pixels 1;
// - stand-ins for the terminals' built-in symbols, which carry no pictures
//   of their own: 16 x 16 for the two-colour terminals, 32 x 32 in the
//   terminal palette for the colour ones; a simple figure where the name
//   suggests one (arrows, lamps, switches, hourglass, watch, ...), else the
//   name in a frame.

#include <string>

#include "render/Dib.h"

// The bitmap of a resource number; null for a number the program lacks.
const Dib* FindBitmapResource(int id);

// The figure a built-in symbol's stand-in shows ("arrow", "lamp", ...;
// "name" for a framed name). For tests and listings.
std::string StandInFigure(const std::string& symbolName);
