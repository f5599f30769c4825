/*
 * Reads and prints numbers as the C runtime's text functions do, and compares or folds text
 * regardless of case. The integer readers share one digit loop and the floating-point readers one
 * strtod_l call; both report whether a number was there, and the outer functions decide what to do
 * with that answer. Floating-point printing goes through std::to_chars, which no locale touches.
 */
#include "platform/CRuntime.h"

#include <locale.h>

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace crt {

namespace {

// The C locale object; freed when the program ends or a driver library that
// carries this code is unloaded, so repeated loads leave nothing behind.
struct CLocaleHolder {
  locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  ~CLocaleHolder() {
    if (loc) freelocale(loc);
  }
};

locale_t CLocale() {
  static CLocaleHolder holder;
  return holder.loc;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// Parses [blanks][sign]digits, wrapping modulo 2^32 as the 32-bit runtime's
// conversion would for the values files hold. Answers whether digits were seen.
bool ParseInteger(std::string_view t, int64_t& out, size_t* used = nullptr) {
  size_t i = 0;
  while (i < t.size() && IsBlank(t[i])) ++i;
  bool neg = false;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
    neg = t[i] == '-';
    ++i;
  }
  size_t start = i;
  uint64_t v = 0;
  while (i < t.size() && t[i] >= '0' && t[i] <= '9') {
    // Masking leaves the value modulo 2^32 unchanged, since later turns only multiply and add.
    // Between turns v stays below 2^40, so v * 10 + 9 fits in 64 bits.
    v = v * 10 + static_cast<uint64_t>(t[i] - '0');
    if (v > 0xFFFFFFFFFFull) v &= 0xFFFFFFFFull;  // keep the low bits, avoid overflow
    ++i;
  }
  if (used) *used = i;
  if (i == start) {
    // Atoi ignores the answer and relies on this 0.
    out = 0;
    return false;
  }
  // The sign applies after the reduction, so "4294967297" gives 1 and "-4294967297" gives -1.
  int64_t s = static_cast<int64_t>(v & 0xFFFFFFFFull);
  out = neg ? -s : s;
  return true;
}

// strtod in the C locale over a bounded copy of the text.
double ParseDouble(std::string_view t, bool& ok) {
  // A string_view need not end in a null character, which strtod_l needs as a stop; the copy adds
  // one.
  std::string copy(t);
  const char* begin = copy.c_str();
  char* end = nullptr;
  double v = strtod_l(begin, &end, CLocale());
  ok = end != begin;
  return ok ? v : 0.0;
}

std::string UpperExponent(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

std::string FormatGeneral(double value, int precision) {
  if (value != value) return std::signbit(value) ? "-nan" : "nan";
  if (value == __builtin_inf()) return "inf";
  if (value == -__builtin_inf()) return "-inf";
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, precision);
  return std::string(buf, res.ptr);
}

}  // namespace

int32_t Atoi(std::string_view text) {
  int64_t v;
  ParseInteger(text, v);
  // The low 32 bits are read as signed: "4294967295" gives -1.
  return static_cast<int32_t>(static_cast<uint32_t>(v));
}

int32_t Atol(std::string_view text) { return Atoi(text); }

double Atof(std::string_view text) {
  bool ok;
  return ParseDouble(text, ok);
}

bool ScanDouble(std::string_view text, double& value) {
  bool ok;
  double v = ParseDouble(text, ok);
  // A failed scan leaves the caller's value as it was, as sscanf does.
  if (ok) value = v;
  return ok;
}

bool ScanULong(std::string_view text, uint32_t& value) {
  int64_t v;
  if (!ParseInteger(text, v)) return false;
  value = static_cast<uint32_t>(v);
  return true;
}

bool ScanUInt(std::string_view text, uint32_t& value) { return ScanULong(text, value); }

bool ScanInt(std::string_view text, int32_t& value) {
  int64_t v;
  if (!ParseInteger(text, v)) return false;
  value = static_cast<int32_t>(static_cast<uint32_t>(v));
  return true;
}

std::string Itoa(int32_t value) { return std::to_string(value); }
std::string Ultoa(uint32_t value) { return std::to_string(value); }

// As in printf, a precision of 0 counts as 1 here.
std::string Formatg(double value, int precision) { return FormatGeneral(value, precision == 0 ? 1 : precision); }
std::string FormatG(double value, int precision) { return UpperExponent(Formatg(value, precision)); }

std::string FormatFixed(double value, int precision) {
  if (value != value || value == __builtin_inf() || value == -__builtin_inf()) return Formatg(value);
  char buf[400];
  auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, precision);
  // The largest double has 309 digits before the point; with sign and point that leaves room for
  // 89 decimals in buf. A result that does not fit falls back to the %g form with six significant
  // digits.
  if (res.ec != std::errc()) return Formatg(value);
  return std::string(buf, res.ptr);
}

// Letters compare in lower case, which decides their order against the characters between Z and a:
// "A" against "_" gives 97 - 95 = 2. When one text is the start of the other, the shorter sorts
// first.
int Stricmp(std::string_view a, std::string_view b) {
  size_t n = a.size() < b.size() ? a.size() : b.size();
  for (size_t i = 0; i < n; ++i) {
    // Equal bytes fold alike: only a difference asks the character class.
    if (a[i] == b[i]) continue;
    int ca = std::tolower(static_cast<unsigned char>(a[i]));
    int cb = std::tolower(static_cast<unsigned char>(b[i]));
    if (ca != cb) return ca - cb;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

// Both texts are cut to n bytes first, so "abcX" equals "abcY" for n = 3.
int Strnicmp(std::string_view a, std::string_view b, size_t n) {
  return Stricmp(a.substr(0, n < a.size() ? n : a.size()), b.substr(0, n < b.size() ? n : b.size()));
}

bool EqualsNoCase(std::string_view a, std::string_view b) { return a.size() == b.size() && Stricmp(a, b) == 0; }

std::string ToUpperAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

std::string ToLowerAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

}  // namespace crt
