/*
 * Both readers share one search that gives the offset just behind the key and its equals sign,
 * then cut the value at the next separator.
 */
#include "model/core/ParameterString.h"

#include <cstdlib>

namespace {

// The position after key + "=" of the first item with that key, or npos.
size_t FindItem(std::string_view text, std::string_view key) {
  size_t start = 0;
  while (start <= text.size()) {
    const std::string_view item = text.substr(start);
    // The size test comes first so that item[key.size()] stays inside the item; for the item ABC=1
    // the key AB fails on the equals sign.
    if (item.size() > key.size() && item.substr(0, key.size()) == key && item[key.size()] == '=')
      return start + key.size() + 1;
    const size_t next = text.find(kParameterSeparator, start);
    if (next == std::string_view::npos) break;
    start = next + 1;
  }
  return std::string_view::npos;
}

}  // namespace

int GetParameterValue(std::string_view text, std::string_view key, int defaultValue) {
  const size_t at = FindItem(text, key);
  if (at == std::string_view::npos) return defaultValue;
  // For an empty last value, at equals the text's size; the number then reads as 0, not as the
  // default.
  const size_t end = text.find(kParameterSeparator, at);
  return std::atoi(std::string(text.substr(at, end == std::string_view::npos ? end : end - at)).c_str());
}

std::string GetParameterText(std::string_view text, std::string_view key, const std::string& defaultValue) {
  const size_t at = FindItem(text, key);
  if (at == std::string_view::npos) return defaultValue;
  const size_t end = text.find(kParameterSeparator, at);
  return std::string(text.substr(at, end == std::string_view::npos ? end : end - at));
}
