#pragma once
// The C-runtime number forms that files and terminal records keep ("%G",
// "%g", itoa, ultoa, atoi, atol, atof, "%lf", "%lu"), always evaluated in the
// C locale whatever locale the process runs in, so the bytes never change.

#include <cstdint>
#include <string>
#include <string_view>

namespace crt {

// atoi/atol: leading blanks, optional sign, digits up to the first other
// character; 0 when there are none. Overflow wraps as the 32-bit runtime did.
int32_t Atoi(std::string_view text);
int32_t Atol(std::string_view text);
// atof: leading blanks, sign, digits, decimal point, exponent; 0.0 when none.
double Atof(std::string_view text);

// sscanf "%lf": true and the value when a number could be scanned.
bool ScanDouble(std::string_view text, double& value);
// sscanf "%lu" (a leading '-' negates, as the runtime does): true when scanned.
bool ScanULong(std::string_view text, uint32_t& value);
// sscanf "%u": the same for the unsigned int form.
bool ScanUInt(std::string_view text, uint32_t& value);
// sscanf "%d".
bool ScanInt(std::string_view text, int32_t& value);

// itoa / ultoa in decimal.
std::string Itoa(int32_t value);
std::string Ultoa(uint32_t value);

// printf "%G" and "%g" (precision 6 unless given), "%f" with a precision.
std::string FormatG(double value, int precision = 6);
std::string Formatg(double value, int precision = 6);
std::string FormatFixed(double value, int precision);

// Case-insensitive ASCII comparison (stricmp), and upper/lower case of ASCII
// letters only.
int Stricmp(std::string_view a, std::string_view b);
int Strnicmp(std::string_view a, std::string_view b, size_t n);
bool EqualsNoCase(std::string_view a, std::string_view b);
std::string ToUpperAscii(std::string_view s);
std::string ToLowerAscii(std::string_view s);

}  // namespace crt
