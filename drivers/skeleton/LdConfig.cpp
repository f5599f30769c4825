/*
 * Writes and reads settings as text made of "key=", a value and a terminator. Each writer checks
 * its key, and its value if that is text, before it touches the output, so a refused pair leaves
 * the string as it was. The readers share one search for "key=" and differ in where the value
 * ends, so a value must be read with the function that matches its terminator.
 */
#include "drivers/skeleton/LdConfig.h"

#include "platform/CRuntime.h"

namespace ld {
namespace {

// Position just after the first "key=", or npos.
size_t FindValue(std::string_view text, std::string_view key) {
  std::string search(key);
  search += '=';
  size_t at = text.find(search);
  // npos is passed on unchanged, because adding the length would wrap it to a small, valid-looking
  // position. "Baud=9600" with key "Baud" gives 0 + 5 = 5.
  return at == std::string_view::npos ? at : at + search.size();
}

// The value after the first "key=" up to the terminator or the end.
std::string ReadValueUpTo(std::string_view text, std::string_view key,
                          std::string_view defaultValue, char terminator) {
  size_t at = FindValue(text, key);
  if (at == std::string_view::npos) return std::string(defaultValue);
  size_t end = text.find(terminator, at);
  // Without a terminator the value runs to the end of the text. A key with nothing after '=' gives
  // an empty string, not the default.
  return std::string(text.substr(at, end == std::string_view::npos ? end : end - at));
}

}  // namespace

bool IsSafeConfigText(std::string_view text) {
  return text.find_first_of(";=\n") == std::string_view::npos;
}

namespace {

// key "=" value and the terminator; nothing for an unsafe key or value.
bool AppendText(std::string& out, std::string_view key, std::string_view value, char terminator) {
  // The empty key needs its own test because IsSafeConfigText accepts empty text; an empty value
  // is allowed.
  if (key.empty() || !IsSafeConfigText(key) || !IsSafeConfigText(value)) return false;
  out.append(key);
  out += '=';
  out.append(value);
  out += terminator;
  return true;
}

}  // namespace

bool AppendInfoLine(std::string& out, std::string_view key, int32_t value) {
  if (key.empty() || !IsSafeConfigText(key)) return false;
  out.append(key);
  out += '=';
  out += crt::Itoa(value);
  out += '\n';
  return true;
}

bool AppendConfigPair(std::string& out, std::string_view key, std::string_view value) {
  return AppendText(out, key, value, ';');
}

int32_t ReadConfigInt(std::string_view text, std::string_view key, int32_t defaultValue) {
  size_t at = FindValue(text, key);
  if (at == std::string_view::npos) return defaultValue;
  // The whole rest of the text is passed, and the number ends at the first character that is not a
  // digit, such as the line feed.
  return crt::Atol(text.substr(at));
}

std::string ReadConfigText(std::string_view text, std::string_view key,
                           std::string_view defaultValue) {
  return ReadValueUpTo(text, key, defaultValue, ';');
}

bool AppendConfigLine(std::string& out, std::string_view key, std::string_view value) {
  return AppendText(out, key, value, '\n');
}

std::string ReadConfigLine(std::string_view text, std::string_view key,
                           std::string_view defaultValue) {
  return ReadValueUpTo(text, key, defaultValue, '\n');
}

}  // namespace ld
