/*
 * Works out the per-user config, data and cache folders from environment variables and passes
 * profile reads and writes on to an IniFile in the config folder. The folder functions look at the
 * environment on each call, but a Profile fixes its file's path when it is constructed. A later
 * change of the variables therefore reaches the shared profile only through ResetApp. g_appMutex
 * guards the creation of that shared object and the exchange of its file.
 */
#include "platform/Profile.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <mutex>
#include <vector>

namespace {

std::string EnvOrEmpty(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

// An empty HOME counts as unset. The user database is asked next, and the result is empty when
// that gives no folder either.
std::string HomeFolder() {
  std::string home = EnvOrEmpty("HOME");
  if (!home.empty()) return home;
  if (const passwd* pw = getpwuid(getuid())) return pw->pw_dir ? pw->pw_dir : "";
  return {};
}

std::string ProfilePath(std::string_view applicationName) {
  return UserConfigFolder() + "/" + std::string(applicationName) + ".ini";
}

std::mutex g_appMutex;
Profile* g_app = nullptr;
// Files that ResetApp replaced; kept so that references to them stay valid.
std::vector<std::unique_ptr<IniFile>> g_retiredFiles;

}  // namespace

std::string UserConfigFolder() {
  // The order matters: an explicit folder wins over the test folder. It is used exactly as given,
  // while JV_TEST_TMP=/tmp/t gives "/tmp/t/profile"; neither gets the "/Vornaks" ending.
  std::string dir = EnvOrEmpty("JV_PROFILE_DIR");
  if (!dir.empty()) return dir;
  dir = EnvOrEmpty("JV_TEST_TMP");
  if (!dir.empty()) return dir + "/profile";
  dir = EnvOrEmpty("XDG_CONFIG_HOME");
  // The base directory specification ignores a relative XDG_CONFIG_HOME.
  if (dir.empty() || dir.front() != '/') dir = HomeFolder() + "/.config";
  return dir + "/Vornaks";
}

std::string UserDataFolder() {
  std::string dir = EnvOrEmpty("JV_DATA_DIR");
  if (!dir.empty()) return dir;
  dir = EnvOrEmpty("JV_TEST_TMP");
  if (!dir.empty()) return dir + "/data";
  dir = EnvOrEmpty("XDG_DATA_HOME");
  // The empty test has to come first, because front() on an empty string is undefined.
  if (dir.empty() || dir.front() != '/') dir = HomeFolder() + "/.local/share";
  return dir + "/Vornaks";
}

std::string UserCacheFolder() {
  std::string dir = EnvOrEmpty("JV_TEST_TMP");
  if (!dir.empty()) return dir + "/cache";
  dir = EnvOrEmpty("XDG_CACHE_HOME");
  if (dir.empty() || dir.front() != '/') dir = HomeFolder() + "/.cache";
  return dir + "/Vornaks";
}

Profile& Profile::App() {
  std::lock_guard<std::mutex> lock(g_appMutex);
  if (!g_app) g_app = new Profile("JVQ");  // lives as long as the process
  return *g_app;
}

void Profile::ResetApp() {
  std::lock_guard<std::mutex> lock(g_appMutex);
  // Without a shared profile there is nothing to exchange; the first App() call will resolve the
  // folder itself.
  if (!g_app) return;
  // Moving the unique_ptr leaves the IniFile at its address, so references to it also survive when
  // the vector grows.
  g_retiredFiles.push_back(std::move(g_app->file_));
  g_app->file_ = std::make_unique<IniFile>(ProfilePath(g_app->applicationName_), IniFile::Access::Private);
}

Profile::Profile(std::string_view applicationName)
    : applicationName_(applicationName),
      file_(std::make_unique<IniFile>(ProfilePath(applicationName), IniFile::Access::Private)) {}

std::string Profile::GetProfileString(std::string_view section, std::string_view key,
                                      std::string_view defaultValue) const {
  return file_->GetString(section, key, defaultValue);
}

int Profile::GetProfileInt(std::string_view section, std::string_view key, int defaultValue) const {
  return file_->GetInt(section, key, defaultValue);
}

bool Profile::GetProfileBinary(std::string_view section, std::string_view key, std::vector<uint8_t>& data) const {
  return file_->GetBinary(section, key, data);
}

bool Profile::WriteProfileString(std::string_view section, std::string_view key, std::string_view value) {
  return file_->WriteString(section, key, value);
}

bool Profile::WriteProfileInt(std::string_view section, std::string_view key, int value) {
  return file_->WriteInt(section, key, value);
}

bool Profile::WriteProfileBinary(std::string_view section, std::string_view key, const void* data, size_t size) {
  return file_->WriteBinary(section, key, data, size);
}

bool Profile::DeleteProfileKey(std::string_view section, std::string_view key) {
  return file_->DeleteKey(section, key);
}

bool Profile::DeleteProfileSection(std::string_view section) { return file_->DeleteSection(section); }
