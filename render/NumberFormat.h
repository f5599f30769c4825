#pragma once
// The number texts of the terminal renderers: numeric fields and tables,
// scale labels and the preview texts of value-carrying objects. One
// formatter with a row per renderer variant; the texts follow the C runtime
// forms the terminal prints with ("%6.2f", "%6lu", "%g"), in the C locale.

#include <cstdint>
#include <string>

// How a renderer variant reads a raw value.
struct NumberFormatRule {
  uint8_t typeMask;        // the bits of the data type that count
  bool type0Whole;         // type 0 is the whole value as signed 32-bit (else its low 16 bits)
  bool rawIntegerWhole;    // raw integer digits take the whole value (else its low 16 bits, signed)
  bool signedDigits16;     // the signed integer field prints the value as signed 16-bit
  bool scaleInFloat;       // value x scale + offset is kept as a 32-bit float (else double)
};

// Display flags of the numeric objects.
constexpr int kNumberRaw = 0x04;          // no scaling; enables the integer forms below
constexpr int kNumberUnsigned16 = 0x02;   // with raw: unsigned 16-bit digits
constexpr int kNumberSigned = 0x01;       // with raw: signed digits
constexpr int kNumberUnsigned32 = 0x20;   // with raw: unsigned 32-bit digits
constexpr int kNumberSigned32 = 0x10;     // with raw: signed 32-bit digits

// Data types of the raw value.
constexpr int kNumberSigned16Type = 0, kNumberUnsigned16Type = 1, kNumberSigned32Type = 2,
              kNumberUnsigned32Type = 3, kNumberBcdType = 7, kNumberFloatType = 8;

// The display text of a raw value in a field of `width` characters:
// formatted in full (a large float is never cut while it is printed), the
// leading blanks within the field then in `fill`, cut to `width`.
std::string FormatTerminalNumber(const NumberFormatRule& rule, int width, int decimals, int type, float offset,
                                 float scale, uint32_t value, int flags, char fill);

// A right-aligned integer in a field of `width` fill characters: the low 16
// bits unsigned, or signed (as the rule says). A longer number keeps its
// leading `width` characters.
std::string FormatIntegerField(const NumberFormatRule& rule, int32_t value, int width, bool unsignedForm,
                               char fill);

// The low 16 bits of the value as an unsigned decimal without leading zeros.
std::string TermFormatDecimal(uint32_t value);
// The four packed BCD digits of the low 16 bits as a number; a nibble above
// 9 counts with its own value.
int32_t TermBcdToBinary(uint32_t value);
// The longer length of two texts, the longest of eight (a null text counts
// 0), as 8-bit values.
int TermLongerLength(const char* text1, const char* text2);
int TermLongestOfEight(const char* const texts[8]);
// Removes trailing blanks, tabs and line feeds.
void TermTrimRight(std::string& text);
void TermTrimRight(char* text);

// The characters of the longest "%g" scale label between min and max in
// steps: the texts of max, min, step, max - step and min + step (32-bit
// floats); the step's text counts one more when min is negative and its own
// text is not longer than the step's.
int TermScaleLabelLength(float min, float max, float step);
// The "%g" text of a scale value (a negative zero shows as 0).
std::string FormatScaleLabel(double value);

// The zero fill of numeric previews: within the first `width` characters a
// blank becomes '0'; a minus sign moves to the first position, its own place
// becoming '0'; the walk stops at any other character.
void ZeroFillNumber(std::string& text, int width);
// The text without its leading blanks.
std::string WithoutLeadingBlanks(const std::string& text);
