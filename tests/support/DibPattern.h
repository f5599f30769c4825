#pragma once
// A bitmap whose every pixel differs from its neighbours, for the tests of
// the bitmap helpers and the picture operations.

#include <memory>

#include "render/Dib.h"

namespace testsupport {

// Pixel (x, y) is (x * 7 + y * 3) modulo the colour count; colour i is
// i * 0x010203.
inline std::unique_ptr<Dib> DibPattern(int w, int h, int bits) {
  auto dib = Dib::Create(w, h, bits);
  int colors = 1 << bits;
  for (int i = 0; i < colors; ++i) dib->SetColor(i, static_cast<uint32_t>(i * 0x010203));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) dib->SetPixel(x, y, (x * 7 + y * 3) % colors);
  return dib;
}

}  // namespace testsupport
