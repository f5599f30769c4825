#pragma once
// Text in the terminal's character set. The project and the user interface
// use the ANSI code page; the terminal shows an OEM code page chosen by the
// project's country settings (the current OEM page of the code-page layer).

#include <cstdint>
#include <string>

std::string AnsiToTerminalOem(const std::string& ansi);
std::string TerminalOemToAnsi(const std::string& oem);
// A text of the program's string table, as it is stored (ANSI); empty for an
// unknown id.
std::string LoadAnsiString(uint32_t stringId);
