/*
 * Builds and reads texts of key=value pairs. Appending only adds to the end and writes the value
 * unescaped, so a value must not hold kEnd. The typed readers go through FindKey, which takes the
 * first pair with the key, so a key appended twice reads back as its first value.
 */
#include "modules/taglink/KeyText.h"

namespace keytext {

void AppendKeyText(std::string& text, std::string_view key, std::string_view value) {
  text.append(key);
  text.push_back('=');
  text.append(value);
  text.push_back(kEnd);
}

void AppendKeyInt(std::string& text, std::string_view key, int32_t value) {
  AppendKeyText(text, key, std::to_string(value));
}

void AppendKeyLong(std::string& text, std::string_view key, int32_t value) { AppendKeyInt(text, key, value); }

bool FindKey(std::string_view text, std::string_view key, std::string& value) {
  size_t at = 0;
  while (at <= text.size()) {
    std::string_view rest = text.substr(at);
    // The size test comes first so that reading the '=' stays inside rest; asking for the '='
    // keeps key AB from matching the pair ABC=1.
    if (rest.size() > key.size() && rest.substr(0, key.size()) == key && rest[key.size()] == '=') {
      std::string_view v = rest.substr(key.size() + 1);
      value.assign(v.substr(0, v.find(kEnd)));
      return true;
    }
    size_t next = text.find(kEnd, at);
    if (next == std::string_view::npos) break;
    at = next + 1;
  }
  return false;
}

std::string GetKeyText(std::string_view text, std::string_view key) {
  std::string value;
  FindKey(text, key, value);
  return value;
}

int32_t GetKeyInt(std::string_view text, std::string_view key, int32_t defaultValue) {
  std::string value;
  if (!FindKey(text, key, value)) return defaultValue;
  size_t i = 0;
  bool negative = false;
  if (i < value.size() && (value[i] == '-' || value[i] == '+')) negative = value[i++] == '-';
  int64_t n = 0;
  for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i) {
    n = n * 10 + (value[i] - '0');
    if (n > INT32_MAX) n = INT32_MAX;  // bounded, never an overflow
  }
  // "-12x" gives -12; the bound is applied before the sign, so the lowest result is -2147483647.
  return static_cast<int32_t>(negative ? -n : n);
}

int32_t GetKeyLong(std::string_view text, std::string_view key, int32_t defaultValue) {
  return GetKeyInt(text, key, defaultValue);
}

}  // namespace keytext
