#pragma once
// Character classes of texts that go to the terminal. Each predicate takes
// one byte of the terminal's OEM code page and answers whether a text of
// that kind may hold it; a byte of 128 or more is never a digit, a letter
// or a blank. Dialogs filter typed keys with them and the record codecs
// check whole texts with StringPassesFilter.

#include <string_view>

using KeyPredicate = bool (*)(unsigned char c);

bool IsPrintableChar(unsigned char c);         // 32 and above
bool AcceptPrintableChar(unsigned char c);     // the same, handed out as a filter
bool AcceptPrintableNoBlank(unsigned char c);  // printable except the blank
bool AcceptNameChar(unsigned char c);          // printable except the blank and '.'
bool AcceptSignedDigit(unsigned char c);       // digits, blank, '-'
bool AcceptDigitOrBlank(unsigned char c);      // digits, blank
bool AcceptRealChar(unsigned char c);          // digits, blank, '-', '+', '.', 'E', 'e'
bool AcceptHexDigit(unsigned char c);          // 0-9, A-F, a-f
bool AcceptTimeChar(unsigned char c);          // digits, blank, ':'
bool AcceptDateFormatChar(unsigned char c);    // no digit; letters only Y, M, D
bool AcceptTimeFormatChar(unsigned char c);    // no digit; letters only H, M, S
bool AcceptAsciiChar(unsigned char c);         // 32 to 127
bool AcceptIPAddressChar(unsigned char c);     // digits, '.'

// The rule of the two format filters: the character upper-cased; a letter
// not in letters is refused, a digit is refused, anything else accepted.
bool AcceptFormatChar(unsigned char c, const char* letters);

// Whether every character of the text up to its first 0 byte passes the
// filter (true for the empty text).
bool StringPassesFilter(std::string_view text, KeyPredicate filter);
