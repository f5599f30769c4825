// A low library whose code needs a class of the library above it: the
// dynamic_cast takes the type information of High, which only high.cpp has.
#include "high.h"

bool IsHigh(const Base* object) { return dynamic_cast<const High*>(object) != nullptr; }
