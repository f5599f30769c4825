#pragma once
// Where the program's own files lie: found from the folder of the running
// program file, so an install under any prefix finds its drivers, data and
// modules whatever prefix the build was configured for, and a copy moved to
// another place keeps finding them.

#include <filesystem>
#include <string_view>

namespace ProgramFolders {

// The folder of the running program file; empty when it cannot be told.
std::filesystem::path ProgramDir();
// For tests: the folder ProgramDir answers from now on (empty: the real one).
void SetProgramDirForTesting(const std::filesystem::path& dir);

// A folder of the install given relative to the program's folder, as an
// absolute normal path; empty when the program's folder cannot be told.
std::filesystem::path Installed(std::string_view relative);

// The install's folders relative to the program's folder, as the build lays
// them out ("../etc/xdg", "../share/jvq", ...).
std::string_view ConfigRelative();
std::string_view DataRelative();
std::string_view DriversRelative();
std::string_view ModulesRelative();

}  // namespace ProgramFolders
