#pragma once
// The two kinds of terminal fonts the program shows terminal text with
// outside the canvas: the terminal font files of the models (fonts of the
// terminal's 6 x 8 glyphs, one per code page, in the terminal-fonts folder)
// and the terminal bitmap fonts (one strip of glyphs per bitmap resource).
// Both are made on first use and kept for the run of the program.

#include <QColor>
#include <QFont>
#include <QImage>

#include <string>
#include <vector>

class QPainter;

// A terminal font file in use: its path, face name and the font made for it.
class TerminalFontFile {
 public:
  TerminalFontFile(std::string path, std::string face, QFont font)
      : path_(std::move(path)), face_(std::move(face)), font_(std::move(font)) {}
  const std::string& GetPath() const { return path_; }
  const std::string& GetFace() const { return face_; }
  const QFont& GetFont() const { return font_; }

 private:
  std::string path_;
  std::string face_;
  QFont font_;
};

// The folder of the terminal font files: "Dir" of section "Terminal Fonts"
// of the driver registration file (a relative one beside the registration),
// else the "fonts" folder of the install the program lies in, else the
// folder the build writes them to.
std::string TerminalFontFolder();
// The font of a terminal font file, by face name. A face asked for before
// gets the font of the first call. Otherwise the file is added to the
// application's fonts and a font of that face made; when the font's face is
// not the one asked for (ignoring case), the message "Could not load font "
// + face + " from font file " + path is shown. The font is answered either
// way (with a missing file it is the system's substitute).
const TerminalFontFile* LoadTerminalFont(const std::string& fileName, const std::string& faceName);

// A terminal bitmap font: glyph height and width, horizontal and vertical
// spacing, first code, a further value kept with it, its scale, and the
// strip of its glyphs (code c at x = width * (c - first)).
class TerminalBitmapFont {
 public:
  TerminalBitmapFont(int height, int width, int spacing, int lineSpacing, int first, int extra, int resourceId,
                     int scale, QImage strip);

  int GetHeight() const { return height_; }
  int GetWidth() const { return width_; }
  int GetSpacing() const { return spacing_; }
  int GetLineSpacing() const { return lineSpacing_; }
  int GetFirst() const { return first_; }
  int GetExtra() const { return extra_; }
  int GetResourceId() const { return resourceId_; }
  int GetScale() const { return scale_; }
  const QImage& GetStrip() const { return strip_; }
  int GetUseCount() const { return uses_; }

  // The glyph of a code stretched to width x height x (font scale x scale)
  // at (x, y): its set pixels in textColour, the others in backColour.
  void DrawChar(QPainter& painter, int x, int y, int code, QColor textColour, QColor backColour, int scale) const;
  // `length` characters of the text, each (width + spacing) x font scale x
  // scale further right.
  void DrawText(QPainter& painter, int x, int y, const char* text, int length, QColor textColour,
                QColor backColour, int scale) const;

 private:
  friend TerminalBitmapFont* FindOrCreateBitmapFont(int, int, int, int, int, int, int, int);
  friend void ReleaseBitmapFont(TerminalBitmapFont*);
  int height_, width_, spacing_, lineSpacing_, first_, extra_, resourceId_, scale_;
  QImage strip_;
  int uses_ = 0;
};

// The listed bitmap font of the same resource, spacing, line spacing and
// scale, or a new one made from the bitmap resource; null for a resource
// the program does not have. Each call counts a use.
TerminalBitmapFont* FindOrCreateBitmapFont(int height, int width, int spacing, int lineSpacing, int first, int extra,
                                           int resourceId, int scale);
// Gives a use back; the font stays listed.
void ReleaseBitmapFont(TerminalBitmapFont* font);

// 1 when the list holds the value, else 0.
template <class T>
int ListContains(const std::vector<T>& list, const T& value) {
  for (const T& v : list)
    if (v == value) return 1;
  return 0;
}

// Empties both lists (the program's end; tests between cases).
void ClearTerminalFonts();
