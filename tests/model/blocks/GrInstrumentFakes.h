#pragma once
// Fake codecs of the instrument classes that answer their class's own
// questions beyond the class test's fake codec.

#include <algorithm>

#include "GrClassTest.h"
#include "model/blocks/graphic/InstrumentRules.h"

namespace grclass {

// A speedometer codec whose dial is the largest circle in the rectangle.
class DialCodec : public GrFakeCodec, public DialRules {
 public:
  using GrFakeCodec::GrFakeCodec;
  void GetDialGeometry(const DGrObject&, const DRect& rect, DPoint& centre, int32_t& radius) const override {
    centre = DPoint((rect.Left() + rect.Right()) / 2, (rect.Top() + rect.Bottom()) / 2);
    radius = (std::min(rect.Width(), rect.Height()) - 1) / 2;
  }
  DRect GetDialRect(const DGrObject&, const DPoint& c, int32_t r) const override {
    return DRect(c.x - r, c.y - r, c.x + r, c.y + r);
  }
};

}  // namespace grclass
