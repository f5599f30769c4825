#pragma once
// The key and value texts that the tag link exchanges with the program and
// that the program keeps in its project: pairs "key=value" each ended by the
// byte 0x05, numbers in decimal. No quoting and no escape.
//
// A key is found only where a pair begins (at the start of the text or
// right after a 0x05), so that a value holding "KEY=" (a project name or a
// path) never stands in for the key itself.

#include <cstdint>
#include <string>
#include <string_view>

namespace keytext {

inline constexpr char kEnd = 0x05;

void AppendKeyText(std::string& text, std::string_view key, std::string_view value);
void AppendKeyInt(std::string& text, std::string_view key, int32_t value);
void AppendKeyLong(std::string& text, std::string_view key, int32_t value);

// True when the key stands in the text; value is then the text up to the
// next 0x05 or the end.
bool FindKey(std::string_view text, std::string_view key, std::string& value);
std::string GetKeyText(std::string_view text, std::string_view key);
// Optional sign and decimal digits up to the first other character; 0 when
// no digit follows; the default when the key is missing.
int32_t GetKeyInt(std::string_view text, std::string_view key, int32_t defaultValue = 0);
int32_t GetKeyLong(std::string_view text, std::string_view key, int32_t defaultValue = 0);

}  // namespace keytext
