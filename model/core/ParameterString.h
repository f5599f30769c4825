#pragma once
// Readers of parameter strings: "key=value" items separated by the
// character with code 5. A key is found only where an item starts (at the
// text's start or right after a code 5), so a value that itself holds
// "KEY=" is never taken for that item.

#include <string>
#include <string_view>

constexpr char kParameterSeparator = '\x05';

// The decimal integer after key + "=" (its leading part, as atoi reads
// it), or the default when the key does not occur.
int GetParameterValue(std::string_view text, std::string_view key, int defaultValue);
// The characters after key + "=" up to the next code 5 or the end, or the
// default when the key does not occur.
std::string GetParameterText(std::string_view text, std::string_view key, const std::string& defaultValue);
