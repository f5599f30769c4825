#pragma once
// The per-user profile of the application: what the original platform kept
// in the registry under the maker's key, here an INI file in the user's
// config folder with the same section and key names ("General", "Transfer
// communication", "Project directories", "Tip", "Settings", "Position",
// "GridSettings", "EurSummerTime", "USSummerTime", ...).
//
// The folder is $JV_PROFILE_DIR when that is set, else "Vornaks" in
// $XDG_CONFIG_HOME (or ~/.config). Test programs run with JV_TEST_TMP set;
// without JV_PROFILE_DIR they get "profile" in that scratch folder, so a test
// never reads or writes the user's own profile. The folder is created with
// mode 0700 and the files with mode 0600 when first written.
//
// Reads come from memory (the file is read once); every write goes through
// to the file at once, atomically (see IniFile).

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/IniFile.h"

// The folder of the per-user files of the maker's programs (profile, key
// file), resolved from the environment on each call.
std::string UserConfigFolder();
// The folder of the per-user data files (the terminal data folders):
// $JV_DATA_DIR when set, else "data" in $JV_TEST_TMP for test programs, else
// "Vornaks" in $XDG_DATA_HOME (or ~/.local/share).
std::string UserDataFolder();
// The folder of the per-user cache files (what the program can always make
// again): "cache" in $JV_TEST_TMP for test programs, else "Vornaks" in
// $XDG_CACHE_HOME (or ~/.cache).
std::string UserCacheFolder();

class Profile {
 public:
  // The main program's profile, "JVQ.ini".
  static Profile& App();
  // Resolves the folder of App() again and drops what it has read; for tests
  // that point JV_PROFILE_DIR at a folder of their own. App() stays the same
  // object; a File() reference taken before keeps the old file.
  static void ResetApp();

  // The profile of another of the maker's programs or modules (for example
  // "Tagrelay"): "<name>.ini" in the same folder.
  explicit Profile(std::string_view applicationName);
  Profile(const Profile&) = delete;
  Profile& operator=(const Profile&) = delete;

  std::string GetProfileString(std::string_view section, std::string_view key,
                               std::string_view defaultValue = {}) const;
  int GetProfileInt(std::string_view section, std::string_view key, int defaultValue) const;
  // False (and data empty) when the entry is missing or not binary.
  bool GetProfileBinary(std::string_view section, std::string_view key, std::vector<uint8_t>& data) const;

  // False when the profile could not be written.
  bool WriteProfileString(std::string_view section, std::string_view key, std::string_view value);
  bool WriteProfileInt(std::string_view section, std::string_view key, int value);
  bool WriteProfileBinary(std::string_view section, std::string_view key, const void* data, size_t size);
  bool DeleteProfileKey(std::string_view section, std::string_view key);
  bool DeleteProfileSection(std::string_view section);

  // The file behind the profile (section lists, batches of writes).
  IniFile& File() { return *file_; }
  const IniFile& File() const { return *file_; }
  const std::string& GetPath() const { return file_->GetPath(); }

 private:
  std::string applicationName_;
  std::unique_ptr<IniFile> file_;
};
