#pragma once
// The rules a new symbol name meets, shared by the dialogs that ask for one
// and the symbol list's rename: what the current terminal allows (length,
// the key filter, '\' where names compare without case), no built-in
// symbol's name and, where asked, no project symbol's name.

#include <string>

class QWidget;

enum class SymbolNameFault { None, Empty, Backslash, Predefined, Exists };

// The first fault of an OEM name, checked in the order the dialogs report
// them. Exists is reported only when checkExisting is set; Predefined and
// Exists need a terminal and a symbol container of the current project.
SymbolNameFault CheckSymbolName(const std::string& oemName, bool checkExisting);
// The warning text of a fault ("" for None). The Symbol name dialog and
// Create Symbol share the first three; an existing name is refused by the
// first and asked about by the second.
const char* SymbolNameFaultText(SymbolNameFault fault);
// Whether the name is one of the current terminal's built-in symbols.
bool IsPredefinedSymbolName(const std::string& oemName);

// The longest symbol name on the current terminal (8 without rules).
int MaxSymbolNameLength();
// Limits a name edit (a QLineEdit or a CQOVEditOem) to the terminal's
// length and installs its key filter: typed letters upper-cased and
// neither blank nor '.' where the terminal compares names without case,
// else no blank.
void PrepareSymbolNameEdit(QWidget* edit);
// The edit's text as OEM bytes, whichever set the edit shows.
std::string SymbolNameEditText(const QWidget* edit);
void SetSymbolNameEditText(QWidget* edit, const std::string& oemName);
