#pragma once
// The configuration transaction string: key=value pairs, a text value ended
// by ';', an integer value by a line feed. A reader finds "key=" anywhere in
// the text and takes the default when it is absent.
//
// There is no escaping, so keys and values that hold ';', a line feed or '='
// would change what later readers find (a value "1;Other=2" would set
// another key on the terminal). Such pairs are never written and never
// accepted as configuration strings.

#include <cstdint>
#include <string>
#include <string_view>

namespace ld {

// True when the text can stand as a key or value of the transaction string.
bool IsSafeConfigText(std::string_view text);

// key "=" decimal value "\n". False (nothing appended) for an unsafe key.
bool AppendInfoLine(std::string& out, std::string_view key, int32_t value);
// key "=" value ";". False (nothing appended) for an unsafe key or value.
bool AppendConfigPair(std::string& out, std::string_view key, std::string_view value);
// The integer after the first "key=" (atol form), or the default.
int32_t ReadConfigInt(std::string_view text, std::string_view key, int32_t defaultValue);
// The text after the first "key=" up to the next ';' or the end, or the default.
std::string ReadConfigText(std::string_view text, std::string_view key,
                           std::string_view defaultValue);

// A text value ended by a line feed, as the integers are: key "=" value
// "\n". False (nothing appended) for an unsafe key or value.
bool AppendConfigLine(std::string& out, std::string_view key, std::string_view value);
// The text after the first "key=" up to the next line feed or the end, or
// the default.
std::string ReadConfigLine(std::string_view text, std::string_view key,
                           std::string_view defaultValue);

}  // namespace ld
