#pragma once
// Small readers shared by the address parsers of the protocol classes: case
// conversion, number runs, the datatype suffix search and the index
// register. Numbers saturate instead of wrapping, so that an overlong number
// can never read as another, smaller address.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace ld {

// Any value above this reads as this (beyond every address range).
inline constexpr int64_t kScanLimit = int64_t{1} << 40;

bool IsDecimalDigit(char c);
bool IsHexDigitUpper(char c);  // 0-9, A-F
bool IsAsciiLetter(char c);

// Upper-cases the ASCII letters of a zero-terminated text in place.
void UpperInPlace(char* text);
std::string Upper(std::string_view text);

// The work copy of an address text: the text after its leading blanks,
// upper-cased. Empty: the empty address (no text, or a single line feed;
// with lineFeedStarts, any text that begins with one). Refused: longer than
// the working buffer of every syntax (no address is; cutting the text could
// leave another, valid one).
enum class WorkText { Empty, Refused, Address };
WorkText ReadWorkText(const char* text, std::string& work, bool lineFeedStarts = false);

// The station prefix "n:" of an address text: present when the text holds
// a ':', `text` what stands before the first one and `value` its atoi
// value. TakeStationPrefix leaves in rest what follows the ':'.
struct StationPrefix {
  bool present = false;
  std::string_view text;
  int32_t value = 0;
  // The same number without the 32-bit wrap of atoi (saturated at
  // kScanLimit), for syntaxes that refuse a station beyond their range.
  int64_t number = 0;
};
StationPrefix TakeStationPrefix(std::string_view& rest);

// The value of the leading digits of text in the base (10, 16 with upper-case
// letters, 8); *count gets the number of digits read (0: none, value 0).
int64_t LeadingNumber(std::string_view text, int base, size_t* count = nullptr);

// scanf "%d" (and "%hd" before its range check): leading blanks, an optional
// sign, at least one digit. False when no digit follows. With base 16 or 8,
// the "%x" and "%o" forms (digits of the base only, upper-case letters).
bool ScanSigned(std::string_view text, int64_t& value, size_t* used = nullptr, int base = 10);

// The datatype suffix found in text: the indexes highest down to 1 are tried
// in that order, each anywhere in text; the first found is the answer, 0 when
// none is. suffixText maps an index to its text (LdSuffixText by default).
int FindSuffix(std::string_view text, int highest = 18,
               const char* (*suffixText)(int) = nullptr);

// The index register named by the first 'I' of text: the digit after it when
// it is 1 to 8, else 0 (no index register). Any other character after the
// 'I' (the end, a letter of a suffix such as "BI", '0' or '9') names none.
uint8_t IndexRegisterAfterFirstI(std::string_view text);
// The same for the 'I' at text[at] (0 when there is none there).
uint8_t IndexRegisterAt(std::string_view text, size_t at);

}  // namespace ld
