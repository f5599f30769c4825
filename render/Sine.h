#pragma once
// The fixed-point sine of every circular object of the three renderers.
// Angles are in units of a third of a degree: 1080 units a turn, 0 pointing
// right, 270 down, 810 straight up (clockwise on the screen, y downwards).
// The results are the terminal's: a quarter-wave table of 271 entries,
// entry i = floor(32768 sin(i pi / 542)), and scaling by 32767 with the
// quotient truncated towards zero.

#include <cstdint>

// The table entry i (0..270).
int16_t TermSineTableEntry(int i);
// -32767..32767; the angle is taken as a signed 16-bit number.
int16_t TermSin(int angle);
// r sin(angle) and r cos(angle), r taken as a signed 16-bit number.
int32_t TermSinScaled(int r, int angle);
int32_t TermCosScaled(int r, int angle);
// The unscaled cosine of an angle in whole degrees.
int16_t TermCosDegrees(int degrees);
