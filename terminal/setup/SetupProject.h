#pragma once
// What the setup parts reach of the current project beyond the current
// context: the project as a data object (its attributes) and its driver
// configuration.

#include <string_view>

class DBase;
class DDriverConfig;
class Property;

// The current project's data object; null without a current project.
DBase* CurrentProjectObject();
// Sets the project's attribute of that keyword from the value; false when
// there is no project or no such attribute.
bool SetProjectAttribute(std::string_view key, const Property& value);
// The current project's driver configuration; null without one.
DDriverConfig* CurrentDriverConfig();

// The default background (foreground) colour a fresh object gives: copied
// into the record, false when the object has none. The library of the
// graphic objects installs the two queries; without them no object answers.
using DefaultColorQuery = bool (*)(const DBase& object, Property& record);
void SetDefaultColorQueries(DefaultColorQuery background, DefaultColorQuery foreground);
bool QueryDefaultBackgroundColor(const DBase& object, Property& record);
bool QueryDefaultForegroundColor(const DBase& object, Property& record);
