#pragma once
// The terminal font files the models name (file and face), each with the
// code page whose characters it holds. The models pick one by character set;
// the build writes every file of this list from the terminal's 6 x 8 glyphs.
// Header only: the font build tool reads it too.

struct TerminalFontFileName {
  const char* file;
  const char* face;
  int codePage;
};

inline constexpr TerminalFontFileName kTerminalFontFiles[] = {
    {"6x8_437.fnt", "Vornak Terminal 6x8_437", 437},
    {"6x8_866.fnt", "Vornak Terminal 6x8_866", 866},
    {"6x8_852.fnt", "Vornak Terminal 6x8_852", 852},
    {"6x8_850.fnt", "Vornak Terminal 6x8_850", 850},
    // These serve several character sets and hold code page 850.
    {"Q50MV_6X8.fnt", "Vornak Terminal Q50MV_6X8", 850},
    {"Q50MV_6X8_INT.fnt", "Vornak Terminal Q50MV_6X8_INT", 850},
    {"R100_850.fnt", "Vornak Terminal R100_850", 850},
};
