// The library above, which links the low one as it should.
#include "high.h"

Base::~Base() = default;
High::~High() = default;

bool SelfIsHigh() {
  High high;
  return IsHigh(&high);
}
