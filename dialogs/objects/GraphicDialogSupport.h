#pragma once
// What the property dialogs of graphic objects ask of the current terminal
// beyond the property rules: a new object's default size, and whether the
// object's codec takes a candidate value of one of its properties.

#include <cstdint>

class DBase;
class Property;

// The current terminal's codec of the object's type gives the object the
// size a new one has there (nothing without a codec, or for a type that has
// no default size).
void ApplyNewObjectSize(DBase& object);

// Whether the codec of the property's class on the current terminal takes
// the value: the check of a probe of the property holding it answers 0. No
// codec takes nothing.
bool CodecTakesValue(const Property& property, int32_t value);

