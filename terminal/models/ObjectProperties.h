#pragma once
// Reading an object's properties by keyword and a property's value as a
// number, for the terminal models and the codecs that describe objects by
// their keywords instead of their classes.

#include <cstdint>
#include <string_view>

class DBase;
class Property;

// The property of an object with that keyword (and array index, -1 for a
// scalar), searched through every level of the object's property walker;
// null when the object has none.
Property* FindObjectProperty(DBase& object, std::string_view key, int arrayIndex = -1);
const Property* FindObjectProperty(const DBase& object, std::string_view key, int arrayIndex = -1);

// The value of a numeric, choice or boolean property; other kinds are read
// from their text as atol reads it.
int64_t PropertyNumber(const Property& property);
// The value of a floating property; other kinds as PropertyNumber, and texts
// as atof reads them.
double PropertyDouble(const Property& property);
// Sets a numeric, choice or boolean property without a range check (a
// choice takes no number its 16-bit file form cannot hold); other kinds are
// set from the decimal text. False when the property has no numeric form.
bool SetPropertyNumber(Property& property, int64_t value);
