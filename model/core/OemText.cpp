/*
 * Forwards each conversion and string-table look-up straight to the platform's code-page and
 * string-table layer, keeping no state here.
 */
#include "model/core/OemText.h"

#include "platform/CodePage.h"
#include "platform/StringTable.h"

std::string AnsiToTerminalOem(const std::string& ansi) { return CodePage::AnsiToOem(ansi); }
std::string TerminalOemToAnsi(const std::string& oem) { return CodePage::OemToAnsi(oem); }
std::string LoadAnsiString(uint32_t stringId) { return LoadString(stringId); }
