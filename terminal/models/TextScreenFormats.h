#pragma once
// The formats of a text screen: a code for each grid of rows and columns
// that a text block can take, and one code for the terminal's own format
// (no grid of its own). A text block's screen format property stores the
// code; a terminal model compares a text size of its screen with it (the
// models that draw their second text size doubled). Header only.

#include <cstdint>

namespace textformat {

// The terminal's own format.
inline constexpr int32_t kReport = 1;

struct Grid {
  int32_t format;
  uint32_t rows;
  uint32_t columns;
};

// The grid of every format but the terminal's own.
inline constexpr Grid kGrids[] = {
    {7, 16, 40}, {3, 8, 20}, {2, 8, 40}, {4, 4, 20}, {5, 2, 20}, {6, 2, 16},
};

// The grid of a format; null for the terminal's own and for a code that is
// no format.
constexpr const Grid* FindGrid(int32_t format) {
  for (const Grid& g : kGrids)
    if (g.format == format) return &g;
  return nullptr;
}

// The format of a grid; the terminal's own for a grid that has none.
constexpr int32_t FormatOfGrid(uint32_t rows, uint32_t columns) {
  for (const Grid& g : kGrids)
    if (g.rows == rows && g.columns == columns) return g.format;
  return kReport;
}

}  // namespace textformat
