#pragma once
// The property of an object by its keyword, found where the object's class
// keeps it: the codecs, the list items and the project's defaults ask by
// keyword for every value of every object they read, count or make.

#include <string_view>

class DBase;
class Property;

// The property of an object with that keyword and array index (-1 for a
// scalar), the first through the levels of its walker; null when the
// object has none.
Property* FindKeywordProperty(DBase& object, std::string_view key, int arrayIndex = -1);
