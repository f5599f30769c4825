#pragma once
// What one line of the program's text files holds of a text: the tabs at
// its start are passed over by the reading, and a line break or a NUL
// would end the line (a value's reader stops at a NUL). A text that is to
// read back as it was saved, in the text file as in the binary one, is
// kept as this gives it.

#include <string_view>

inline std::string_view LineText(std::string_view text) {
  const size_t from = text.find_first_not_of('\t');
  text = from == std::string_view::npos ? std::string_view() : text.substr(from);
  return text.substr(0, text.find_first_of(std::string_view("\r\n\0", 3)));
}
