#pragma once
// What the parts of renderer A share among themselves.

#include <string>

namespace termA {

// No code page selected, the terminal's glyphs.
void ResetGlyphState();

// The cell of a font and its spacing as one record (fonts above 7: all 0).
struct Cell {
  int w = 0, h = 0, dx = 0, dy = 0;
};
Cell CellOf(int font);

// The length of a text as the string functions take it (up to 255).
int TextLength(const char* text);

}  // namespace termA
