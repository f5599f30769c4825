#pragma once
// What the symbol editor hands the Resize (383) and Text (386) dialogs
// through DialogRequest::object, and gets back from them on OK.

#include <QFont>

#include <string>

struct SymbolResizeRequest {
  int width = 0;   // in: the current size; out: the size taken
  int height = 0;
  int screenWidth = 0;   // the limits (the terminal's screen)
  int screenHeight = 0;
};

struct SymbolTextRequest {
  std::string text;  // out: the text (ANSI)
  QFont font;        // in and out: the font to draw with
};
