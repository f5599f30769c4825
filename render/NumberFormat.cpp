/*
 * Turns raw 32-bit values into fixed-width number texts, and measures and tidies such texts.
 * FormatTerminalNumber either prints integer digits directly or converts the value to a float by
 * its type, scales it and prints that; both paths end in FillAndCut, which enforces the width. The
 * remaining functions keep no state and work on finished texts or scale values.
 */
#include "render/NumberFormat.h"

#include <algorithm>
#include <cstring>

#include "platform/CRuntime.h"

namespace {

// printf's minimum field width: blanks in front.
std::string PadLeft(std::string text, int width) {
  // The test also keeps the unsigned subtraction from wrapping when the text is longer than the
  // field.
  if (static_cast<int>(text.size()) < width) text.insert(0, static_cast<size_t>(width) - text.size(), ' ');
  return text;
}

// The float of a raw bit pattern; patterns of denormals and of what lies
// above the largest negative number read as 0.
float FloatOfBits(uint32_t bits) {
  // The comparison is on the unsigned pattern, so negative infinity (0xFF800000) reads as 0, while
  // 0x7F800000 passes on as positive infinity.
  if (bits != 0 && (bits < 0x00800000u || bits > 0xFF7FFFFFu)) return 0.0f;
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

// Leading blanks within the field become the fill; the text ends at the
// field's width.
std::string FillAndCut(std::string text, int width, char fill) {
  // A minus sign stops the fill: "  -5" in a field of 4 with fill '0' becomes "00-5".
  for (int i = 0; i < width && i < static_cast<int>(text.size()) && text[static_cast<size_t>(i)] == ' '; ++i)
    text[static_cast<size_t>(i)] = fill;
  if (static_cast<int>(text.size()) > width) text.resize(static_cast<size_t>(width));
  return text;
}

}  // namespace

std::string FormatIntegerField(const NumberFormatRule& rule, int32_t value, int width, bool unsignedForm,
                               char fill) {
  // A negative width would become a huge size_t in the string constructor below.
  width = std::clamp(width, 0, 255);
  // With signedDigits16 a value of 40000 prints as -25536; the unsigned form prints -1 as 65535.
  std::string digits = unsignedForm ? TermFormatDecimal(static_cast<uint32_t>(value))
                                    : crt::Itoa(rule.signedDigits16 ? static_cast<int16_t>(value) : value);
  std::string field(static_cast<size_t>(width), fill);
  if (static_cast<int>(digits.size()) < width)
    field.replace(static_cast<size_t>(width) - digits.size(), digits.size(), digits);
  else
    field = digits.substr(0, static_cast<size_t>(width));
  return field;
}

std::string FormatTerminalNumber(const NumberFormatRule& rule, int width, int decimals, int type, float offset,
                                 float scale, uint32_t value, int flags, char fill) {
  width = std::clamp(width, 0, 255);
  decimals = std::clamp(decimals, 0, 255);
  const bool raw = (flags & kNumberRaw) != 0;
  // Without rawIntegerWhole the low 16 bits are sign-extended, so 0xFFFF becomes -1 and the
  // unsigned 32-bit form prints 4294967295.
  const int32_t v = rule.rawIntegerWhole ? static_cast<int32_t>(value) : static_cast<int16_t>(value);
  std::string text;
  // The order of these tests decides when several form flags are set. Raw with none of them falls
  // through to the conversion by type, unscaled.
  if (raw && (flags & kNumberUnsigned16)) {
    text = FormatIntegerField(rule, v, width, true, fill);
  } else if (raw && (flags & kNumberSigned)) {
    text = FormatIntegerField(rule, v, width, false, fill);
  } else if (raw && (flags & kNumberUnsigned32)) {
    text = PadLeft(crt::Ultoa(static_cast<uint32_t>(v)), width);
  } else if (raw && (flags & kNumberSigned32)) {
    text = PadLeft(crt::Itoa(v), width);
  } else {
    // Integers pass through a 32-bit float here, so those beyond 2^24 can lose low digits:
    // 16777217 becomes 16777216.
    float x = 0.0f;
    bool general = false;
    switch (type & rule.typeMask) {
      case kNumberSigned16Type:
        x = static_cast<float>(rule.type0Whole ? static_cast<int32_t>(value) : static_cast<int16_t>(value));
        break;
      case kNumberUnsigned16Type: x = static_cast<float>(static_cast<uint16_t>(value)); break;
      case kNumberSigned32Type: x = static_cast<float>(static_cast<int32_t>(value)); break;
      case kNumberUnsigned32Type: x = static_cast<float>(value); break;
      case kNumberBcdType:
        // The low word holds the whole part and the high word four decimals: 0x50001234 gives 1234
        // + 5000 * 0.0001 = 1234.5.
        x = static_cast<float>(TermBcdToBinary(value & 0xFFFF) + TermBcdToBinary(value >> 16) * 0.0001);
        break;
      case kNumberFloatType:
        x = FloatOfBits(value);
        general = true;
        break;
      default:
        // The other types have no conversion: the preview shows 0.
        break;
    }
    double shown = x;
    // The two forms round differently, so the last printed digits can depend on the rule.
    if (!raw) shown = rule.scaleInFloat ? static_cast<double>(x * scale + offset)
                                        : static_cast<double>(x) * scale + offset;
    // Printed in full, whatever its size, and only then cut to the field.
    text = PadLeft(general ? crt::Formatg(shown) : crt::FormatFixed(shown, decimals), width);
  }
  return FillAndCut(std::move(text), width, fill);
}

std::string TermFormatDecimal(uint32_t value) { return crt::Ultoa(value & 0xFFFF); }

int32_t TermBcdToBinary(uint32_t value) {
  // Nibbles are not checked: 0x1A00 gives 1000 + 10 * 100 = 2000.
  const int d3 = (value >> 12) & 0xF, d2 = (value >> 8) & 0xF, d1 = (value >> 4) & 0xF, d0 = value & 0xF;
  return d3 * 1000 + d2 * 100 + d1 * 10 + d0;
}

int TermLongerLength(const char* text1, const char* text2) {
  const size_t a = text1 ? std::strlen(text1) : 0, b = text2 ? std::strlen(text2) : 0;
  // The cast keeps the low 8 bits, so a length of 300 is returned as 44.
  return static_cast<uint8_t>(std::max(a, b));
}

int TermLongestOfEight(const char* const texts[8]) {
  size_t longest = 0;
  for (int i = 0; i < 8; ++i)
    if (texts[i]) longest = std::max(longest, std::strlen(texts[i]));
  return static_cast<uint8_t>(longest);
}

void TermTrimRight(std::string& text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\n')) text.pop_back();
}

// Shortens the text in place by writing terminators, so the buffer must be writable.
void TermTrimRight(char* text) {
  if (!text) return;
  size_t n = std::strlen(text);
  while (n > 0 && (text[n - 1] == ' ' || text[n - 1] == '\t' || text[n - 1] == '\n')) text[--n] = '\0';
}

// Negative zero compares equal to 0.0 and is replaced, as "%g" would print "-0".
std::string FormatScaleLabel(double value) { return crt::Formatg(value == 0.0 ? 0.0 : value); }

int TermScaleLabelLength(float min, float max, float step) {
  auto len = [](float v) { return static_cast<int>(crt::Formatg(v).size()); };
  int stepLength = len(step);
  // For -5 to 5 in steps of 10, "-5" is no longer than "10", so the step counts 3, which is the
  // result.
  if (min < 0 && len(min) <= stepLength) ++stepLength;
  return std::max({len(max), len(min), stepLength, len(max - step), len(min + step)});
}

void ZeroFillNumber(std::string& text, int width) {
  const size_t n = std::min(text.size(), static_cast<size_t>(std::max(width, 0)));
  for (size_t i = 0; i < n; ++i) {
    if (text[i] == ' ') {
      text[i] = '0';
    } else if (text[i] == '-') {
      // Unlike FillAndCut, the sign goes to the front: "  -5" with width 4 becomes "-005".
      text[0] = '-';
      // A minus already in first place must stay, or the fill would erase it.
      if (i != 0) text[i] = '0';
    } else {
      break;
    }
  }
}

std::string WithoutLeadingBlanks(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  // An all-blank text needs its own case, because substr throws when given npos.
  return first == std::string::npos ? std::string() : text.substr(first);
}
