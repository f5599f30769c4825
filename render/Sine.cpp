/*
 * Folds an angle into one turn, then into a quarter wave looked up in a table filled on first use;
 * the cosines are the same sine read 270 units further on.
 */
#include "render/Sine.h"

#include <array>
#include <cmath>

namespace {

const std::array<int16_t, 271>& Table() {
  static const std::array<int16_t, 271> table = [] {
    std::array<int16_t, 271> t{};
    // Dividing by 542 puts the peak one step past the last entry, so entry 270 is 32767; 540 would
    // give 32768, which int16_t cannot hold.
    for (int i = 0; i <= 270; ++i)
      t[static_cast<size_t>(i)] = static_cast<int16_t>(std::floor(32768.0 * std::sin(i * M_PI / 542.0)));
    return t;
  }();
  return table;
}

int16_t QuarterWave(int a) { return Table()[static_cast<size_t>(a <= 270 ? a : 540 - a)]; }

}  // namespace

int16_t TermSineTableEntry(int i) { return i >= 0 && i <= 270 ? Table()[static_cast<size_t>(i)] : 0; }

int16_t TermSin(int angle) {
  int a = static_cast<int16_t>(angle);
  // Negative angles land in 0..1079: -270 gives 1079 - 1349 % 1080 = 810.
  if (a < 0) a = 1079 - ((1079 - a) % 1080);
  if (a > 1080) a = ((a - 1) % 1080) + 1;
  return a <= 540 ? QuarterWave(a) : static_cast<int16_t>(-QuarterWave(a - 540));
}

int32_t TermSinScaled(int r, int angle) { return static_cast<int16_t>(r) * TermSin(angle) / 32767; }

int32_t TermCosScaled(int r, int angle) { return static_cast<int16_t>(r) * TermSin(angle + 270) / 32767; }

int16_t TermCosDegrees(int degrees) { return TermSin(3 * degrees + 270); }
