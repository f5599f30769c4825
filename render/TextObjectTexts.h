#pragma once
// What the text and field objects of every renderer show, apart from how
// they draw it: placeholder letters, the text a digital text or multiple
// choice shows, the preview of a numeric field (its offset formatted, with
// leading zeros or the renderer's fill), centring without leading blanks,
// and the command prompt's ring of characters.

#include <algorithm>
#include <cstring>
#include <string>

#include "render/NumberFormat.h"

// `count` times the letter (the preview of a text of that length).
inline std::string PlaceholderText(char letter, int count) {
  return std::string(static_cast<size_t>(std::max(count, 0)), letter);
}

// The off text, or the on text when the off text is empty.
inline std::string ShownDigitalText(const char* offText, const char* onText) {
  const char* text = offText && *offText ? offText : onText;
  return text ? text : "";
}

// The first of the texts that is not empty; null when all are.
inline const char* FirstNonEmptyText(const char* const* texts, int count) {
  for (int i = 0; i < count; ++i)
    if (texts[i] && *texts[i]) return texts[i];
  return nullptr;
}

// A numeric field's preview from its formatted text: with leading zeros
// the zero fill (the text then formatted with blanks), centred without its
// leading blanks.
inline std::string NumericPreviewText(std::string formatted, int width, bool leadingZeros, bool centred) {
  if (leadingZeros) ZeroFillNumber(formatted, width);
  return centred ? WithoutLeadingBlanks(formatted) : formatted;
}

// The ASCII field's preview: `length` letters A, centred without trailing
// and leading blanks.
inline std::string AsciiPreviewText(int length, bool centred) {
  std::string text = PlaceholderText('A', length);
  if (centred) {
    TermTrimRight(text);
    text = WithoutLeadingBlanks(text);
  }
  return text;
}

// A text as given (null: empty), centred without its leading blanks.
inline std::string PlainFieldText(const char* text, bool centred) {
  const std::string shown = text ? text : "";
  return centred ? WithoutLeadingBlanks(shown) : shown;
}

// The command prompt's text as a ring of rows x columns characters: what
// the text does not fill is blank, and nothing is read past its end.
inline std::string PromptRing(const char* text, int rows, int columns) {
  const size_t size = static_cast<size_t>(std::max(rows, 0)) * static_cast<size_t>(std::max(columns, 0));
  std::string ring(size, ' ');
  if (text) std::copy_n(text, std::min(std::strlen(text), size), ring.begin());
  return ring;
}
