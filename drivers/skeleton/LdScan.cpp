/*
 * Breaks address texts into numbers, prefixes and suffixes. ReadWorkText trims and upper-cases a
 * text first, which matters because hex digits and the index letter are matched in upper case
 * only. TakeStationPrefix shortens the view it is given, while the number scanners report how many
 * characters they used.
 */
#include "drivers/skeleton/LdScan.h"

#include "drivers/skeleton/LdAddressSyntax.h"
#include "drivers/skeleton/LdTables.h"
#include "platform/CRuntime.h"

namespace ld {

bool IsDecimalDigit(char c) { return c >= '0' && c <= '9'; }
bool IsHexDigitUpper(char c) { return IsDecimalDigit(c) || (c >= 'A' && c <= 'F'); }
bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

void UpperInPlace(char* text) {
  for (char* c = text; *c; ++c)
    if (*c >= 'a' && *c <= 'z') *c = static_cast<char>(*c - 'a' + 'A');
}

std::string Upper(std::string_view text) {
  std::string out(text);
  UpperInPlace(out.data());
  return out;
}

WorkText ReadWorkText(const char* text, std::string& work, bool lineFeedStarts) {
  std::string_view t(text);
  while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
  work.clear();
  // Leading blanks are already gone and do not count towards the length. Work stays empty unless
  // the result is Address.
  if (t.size() > kLdMaxAddressText) return WorkText::Refused;
  if (t.empty() || t == "\n" || (lineFeedStarts && t.front() == '\n')) return WorkText::Empty;
  work = Upper(t);
  return WorkText::Address;
}

StationPrefix TakeStationPrefix(std::string_view& rest) {
  StationPrefix prefix;
  const size_t colon = rest.find(':');
  if (colon == std::string_view::npos) return prefix;
  prefix.present = true;
  prefix.text = rest.substr(0, colon);
  prefix.value = crt::Atoi(prefix.text);
  // "12:X5" gives the prefix text "12" and leaves "X5" in rest. A prefix without leading digits
  // leaves number at its default.
  ScanSigned(prefix.text, prefix.number);
  rest.remove_prefix(colon + 1);
  return prefix;
}

namespace {

int DigitValue(char c, int base) {
  int v = -1;
  if (IsDecimalDigit(c)) v = c - '0';
  else if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
  // A digit too large for the base ends the number, as 8 does in base 8.
  return v >= 0 && v < base ? v : -1;
}

}  // namespace

int64_t LeadingNumber(std::string_view text, int base, size_t* count) {
  int64_t value = 0;
  size_t n = 0;
  for (; n < text.size(); ++n) {
    int d = DigitValue(text[n], base);
    if (d < 0) break;
    value = value * base + d;
    // The value stays at the limit while n goes on counting, so the whole run of digits is
    // consumed.
    if (value > kScanLimit) value = kScanLimit;
  }
  if (count) *count = n;
  return value;
}

bool ScanSigned(std::string_view text, int64_t& value, size_t* used, int base) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' ||
                             text[i] == '\r' || text[i] == '\v' || text[i] == '\f'))
    ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  size_t digits = 0;
  int64_t v = LeadingNumber(text.substr(i), base, &digits);
  // A lone sign fails here, with value and used untouched. " -12X" gives -12 with 4 characters
  // used.
  if (digits == 0) return false;
  value = negative ? -v : v;
  if (used) *used = i + digits;
  return true;
}

int FindSuffix(std::string_view text, int highest, const char* (*suffixText)(int)) {
  if (!suffixText) suffixText = LdSuffixText;
  // The highest index wins when several suffixes occur in the text. Empty suffix texts are skipped
  // because find would match them anywhere.
  for (int s = highest; s >= 1; --s) {
    const char* suffix = suffixText(s);
    if (*suffix && text.find(suffix) != std::string_view::npos) return s;
  }
  return 0;
}

uint8_t IndexRegisterAt(std::string_view text, size_t at) {
  if (at >= text.size() || text[at] != 'I' || at + 1 >= text.size()) return 0;
  char d = text[at + 1];
  // Just one digit is read: I3 gives 3, I12 gives 1 and I9 gives 0.
  return d >= '1' && d <= '8' ? static_cast<uint8_t>(d - '0') : 0;
}

uint8_t IndexRegisterAfterFirstI(std::string_view text) {
  size_t at = text.find('I');
  return at == std::string_view::npos ? 0 : IndexRegisterAt(text, at);
}

}  // namespace ld
