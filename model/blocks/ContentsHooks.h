#pragma once
// What this library gives the project contents and the core through their
// seams: the block operations of the block container, the symbol references
// of the graphic objects, the current project as a data object, the default
// colours of a fresh graphic object, and the formats of the project's clock
// setup. RegisterModelBlocksTypes
// installs all of them; the operations are also callable on their own.

#include <functional>
#include <string>
#include <vector>

class DBase;
class StringProperty;

// Installs the seams below into the contents library and the core.
void InstallContentsHooks();

// Calls visit for every symbol-name property (every string property that
// answers the symbol role tag, the off and on symbols and symbol arrays
// included) of every graphic object in every graphic block of the project,
// the members of groups included. Nothing when the object is no project
// with a block list.
void VisitSymbolReferences(DBase& project, const std::function<void(StringProperty&)>& visit);

// The symbol names a graphic block's objects show (members of groups
// included), in object order; empty for another block.
std::vector<std::string> SymbolNamesOf(DBase& block);

// When the graphic object's rectangle has a negative coordinate or reaches
// past the screen of that size, hands the rectangle back to its
// set-rectangle operation, which keeps it on the screen; true when it did.
// The block list hands over the members of groups one by one.
bool FitObjectToScreen(DBase& object, int width, int height);

// Gives a fresh graphic object the current project's DefaultObjectBgColor
// and DefaultObjectFgColor; nothing for another object or without a project.
void TakeProjectDefaultColors(DBase& object);

// The current project as a data object: the data object the project class
// derives from next to its project access (null without a current project).
DBase* GetCurrentProjectDataObject();
