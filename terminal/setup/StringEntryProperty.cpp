/*
 * Builds a numbered entry's key by plain text replacement.
 */
#include "terminal/setup/StringEntryProperty.h"

#include "platform/CRuntime.h"

std::string StringEntryProperty::FormatKey(const std::string& pattern, int number) {
  size_t at = pattern.find("%d");
  if (at == std::string::npos) return pattern;
  // Skips the two characters of "%d": "Row_%d_A" with 3 gives "Row_3_A".
  return pattern.substr(0, at) + crt::Itoa(number) + pattern.substr(at + 2);
}
