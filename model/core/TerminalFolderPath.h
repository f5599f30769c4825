#pragma once
// The per-terminal-family data folders (symbol libraries, colour schemes):
// <data folder>/LIB/<family>/<folder>, where the data folder is the user's
// "Vornaks" data folder (UserDataFolder). Building a path creates every
// missing folder on the way, so that callers can read and write there
// without further checks.

#include <string>
#include <string_view>

class TerminalModel;

class TerminalFolderPath {
 public:
  // Paths reach at most this many characters less one.
  static constexpr int kMaxPath = 260;

  // The data folder, "LIB", the family name of the terminal (null: the
  // current project's), then each name; the new length, 0 on failure (a
  // path of kMaxPath characters or more, a folder that cannot be made, no
  // terminal).
  int Build(const std::string_view* names, int count, TerminalModel* terminal);
  // Appends "/" and the name and creates that folder; the new length, or the
  // old one when the path would get too long or the folder cannot be made.
  int AppendFolder(std::string_view name);
  // Build with the one folder named by a string resource (OEM texts).
  int BuildResourceFolder(unsigned stringId, TerminalModel* terminal);
  // The "SYMBOL" folder of the current terminal, the "COLOR" folder of a
  // terminal (null: the current one).
  int BuildSymbolFolder();
  int BuildColorFolder(TerminalModel* terminal);

  const std::string& GetPath() const { return path_; }
  int GetLength() const { return length_; }

 private:
  std::string path_;
  int length_ = 0;
};
