/*
 * Builds a folder path one level at a time, creating the levels on disk as it goes. path_ and
 * length_ change together, and a length that did not grow is how AppendFolder tells Build that a
 * level failed. The symbol and colour variants load a folder name and go through Build.
 */
#include "model/core/TerminalFolderPath.h"

#include <sys/stat.h>

#include <cerrno>

#include "model/core/CurrentContext.h"
#include "model/core/ErrorText.h"
#include "platform/IniFile.h"
#include "platform/Profile.h"
#include "terminal/models/TerminalModel.h"

namespace {
constexpr unsigned kSymbolFolderString = 18017;
constexpr unsigned kColorFolderString = 18019;
}  // namespace

int TerminalFolderPath::AppendFolder(std::string_view name) {
  const int n = static_cast<int>(name.size());
  // The extra 1 is the slash: from length 250 a name of 8 gives 259 and fits, one of 9 is refused.
  if (length_ + n + 1 >= kMaxPath) return length_;
  std::string candidate = path_.substr(0, static_cast<size_t>(length_));
  candidate += '/';
  candidate += name;
  if (::mkdir(candidate.c_str(), 0700) != 0 && errno != EEXIST) return length_;
  struct stat st {};
  // An existing entry passes the mkdir test even when it is a plain file, so this makes sure it is
  // a folder.
  if (::stat(candidate.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return length_;
  path_ = std::move(candidate);
  length_ += n + 1;
  return length_;
}

int TerminalFolderPath::Build(const std::string_view* names, int count, TerminalModel* terminal) {
  if (!terminal) terminal = GetCurrentTerminal();
  path_.clear();
  length_ = 0;
  if (!terminal) return 0;
  std::string base = UserDataFolder();
  if (base.empty() || static_cast<int>(base.size()) >= kMaxPath || !MakePrivateFolders(base)) return 0;
  path_ = base;
  length_ = static_cast<int>(base.size());
  std::string family = terminal->GetFamilyName();
  auto step = [this](std::string_view name) {
    int before = length_;
    return AppendFolder(name) > before;
  };
  // The first failure stops the chain; folders already created stay on disk, though the path is
  // cleared below.
  bool ok = step("LIB") && step(family);
  for (int i = 0; ok && i < count; ++i) ok = step(names[i]);
  if (!ok) {
    path_.clear();
    length_ = 0;
  }
  return length_;
}

int TerminalFolderPath::BuildResourceFolder(unsigned stringId, TerminalModel* terminal) {
  std::string name = LoadOemString(stringId);
  std::string_view names[] = {name};
  return Build(names, 1, terminal);
}

int TerminalFolderPath::BuildSymbolFolder() { return BuildResourceFolder(kSymbolFolderString, nullptr); }

int TerminalFolderPath::BuildColorFolder(TerminalModel* terminal) {
  return BuildResourceFolder(kColorFolderString, terminal);
}
