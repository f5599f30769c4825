#pragma once
// What a change of terminal would delete from a project, found before the
// project is touched, so that the user can be told by name and the project
// stays as it is when the user declines.

#include <string>
#include <vector>

class DProject;
class DriverIdentity;

// Runs the removal of what the terminal type and driver do not support on a
// copy of the project bound to them, and lists the blocks and objects the
// copy lost, in the project's order: each by its display name (its number,
// a block with its name too); the objects of a block that goes are not
// listed apart. OEM texts. Answers whether anything would be removed or
// changed (a property adjusted is not listed). The caller sets the
// conversion settings around it, as for the removal itself.
bool ListUnsupportedObjects(const DProject& project, int terminalType, const DriverIdentity& driver,
                            std::vector<std::string>& going);
