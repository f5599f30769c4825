/*
 * Classifies single bytes by plain range comparisons, independent of the C locale, and applies
 * such a test to whole texts.
 */
#include "model/core/KeyPredicates.h"

namespace {
bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }
bool IsLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
// Upper and lower case ASCII letters lie 32 apart: 'a' is 97 and 'A' is 65.
unsigned char Upper(unsigned char c) { return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 32) : c; }
}  // namespace

bool IsPrintableChar(unsigned char c) { return c >= 32; }
bool AcceptPrintableChar(unsigned char c) { return IsPrintableChar(c); }
bool AcceptPrintableNoBlank(unsigned char c) { return c > 32; }
bool AcceptNameChar(unsigned char c) { return c > 32 && c != '.'; }
bool AcceptSignedDigit(unsigned char c) { return IsDigit(c) || c == ' ' || c == '-'; }
bool AcceptDigitOrBlank(unsigned char c) { return IsDigit(c) || c == ' '; }
bool AcceptRealChar(unsigned char c) {
  return IsDigit(c) || c == ' ' || c == '-' || c == '+' || c == '.' || c == 'E' || c == 'e';
}
bool AcceptHexDigit(unsigned char c) { return IsDigit(c) || (Upper(c) >= 'A' && Upper(c) <= 'F'); }
bool AcceptTimeChar(unsigned char c) { return IsDigit(c) || c == ' ' || c == ':'; }
bool AcceptIPAddressChar(unsigned char c) { return IsDigit(c) || c == '.'; }
bool AcceptAsciiChar(unsigned char c) { return c >= 32 && c <= 127; }

// Only the tested character is upper-cased, so letters must hold capitals. With "YMD ", 'y'
// becomes 'Y' and passes, 'H' is refused, and '-' or a blank passes as a non-letter before the
// list is read.
bool AcceptFormatChar(unsigned char c, const char* letters) {
  const unsigned char u = Upper(c);
  if (IsDigit(u)) return false;
  if (!IsLetter(u)) return true;
  for (const char* p = letters; *p; ++p)
    if (static_cast<unsigned char>(*p) == u) return true;
  return false;
}
bool AcceptDateFormatChar(unsigned char c) { return AcceptFormatChar(c, "YMD "); }
bool AcceptTimeFormatChar(unsigned char c) { return AcceptFormatChar(c, "HMS "); }

bool StringPassesFilter(std::string_view text, KeyPredicate filter) {
  for (char ch : text) {
    // A view can hold 0 bytes, so the end is tested here; whatever follows the first one is not
    // checked.
    if (ch == '\0') break;
    if (!filter(static_cast<unsigned char>(ch))) return false;
  }
  return true;
}
