#pragma once
// Symbol names on a terminal change. A terminal that keeps symbol names in
// upper case compares them without case, so a project's "abc" and "ABC"
// would name one picture there: the names are made upper case and unique
// ("ABC" and "ABC1"), and every graphic object that named a renamed symbol
// by its old name is renamed with it, so that it keeps showing its picture.

#include <functional>
#include <string>
#include <vector>

class DBase;
class DContainer;
class StringProperty;

// Visits every symbol-name property of the graphic objects in all blocks of
// a project (objects inside groups included). The blocks library installs
// it at start-up; without one no object is renamed.
using SymbolReferenceVisitor = void (*)(DBase& project, const std::function<void(StringProperty&)>& visit);
void SetSymbolReferenceVisitor(SymbolReferenceVisitor visitor);

// A name of the terminal's OEM code page in upper case.
std::string UpperCaseSymbolName(const std::string& oemName);

struct SymbolRename {
  std::string from;  // the exact old name
  std::string to;
};

// The terminal-change pass of the symbol container: the container pass of
// every symbol, then, when `remove` is set and the current terminal keeps
// upper-case names, the names made upper case and unique and the objects of
// the container owner's blocks renamed with them. Answers 1 when something
// was (or, without remove, would be) changed.
bool RemoveUnsupportedSymbols(DContainer& symbols, bool remove);

// Upper-cases every name and makes equal names unique (the later of two
// equal names gets a number); answers what was renamed, by the names the
// symbols had before.
std::vector<SymbolRename> MakeSymbolNamesUpperAndUnique(DContainer& symbols, int maxNameLength);

// Renames every symbol-name property that holds exactly a renamed symbol's
// old name; answers the number of properties changed.
int RenameSymbolReferences(DBase& project, const std::vector<SymbolRename>& renames);
