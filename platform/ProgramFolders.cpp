/*
 * Derives the install's folders from the place of the running executable, which Linux shows as the
 * link /proc/self/exe. Installed builds on ProgramDir, so a folder set for testing moves both.
 */
#include "platform/ProgramFolders.h"

#include <optional>
#include <system_error>

// The build defines these from its install layout; the defaults are that
// layout under any prefix.
#ifndef JV_CONFIG_RELATIVE
#define JV_CONFIG_RELATIVE "../etc/xdg"
#endif
#ifndef JV_DATA_RELATIVE
#define JV_DATA_RELATIVE "../share/jvq"
#endif
#ifndef JV_DRIVERS_RELATIVE
#define JV_DRIVERS_RELATIVE "../lib/jvq/drivers"
#endif
#ifndef JV_MODULES_RELATIVE
#define JV_MODULES_RELATIVE "../lib/jvq/modules"
#endif

namespace fs = std::filesystem;

namespace ProgramFolders {
namespace {

std::optional<fs::path>& TestDir() {
  static std::optional<fs::path> dir;
  return dir;
}

}  // namespace

fs::path ProgramDir() {
  if (TestDir()) return *TestDir();
  // The error_code form reports a failed read of the link without throwing; the answer is then an
  // empty path.
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec || exe.empty()) return {};
  return exe.parent_path();
}

void SetProgramDirForTesting(const fs::path& dir) {
  if (dir.empty())
    TestDir().reset();
  else
    TestDir() = dir;
}

fs::path Installed(std::string_view relative) {
  const fs::path dir = ProgramDir();
  if (dir.empty()) return {};
  // Resolves ".." by text alone, without looking at the disk: "/opt/x/bin" with "../share/jvq"
  // gives "/opt/x/share/jvq", whether or not that folder exists.
  return (dir / fs::path(relative)).lexically_normal();
}

std::string_view ConfigRelative() { return JV_CONFIG_RELATIVE; }
std::string_view DataRelative() { return JV_DATA_RELATIVE; }
std::string_view DriversRelative() { return JV_DRIVERS_RELATIVE; }
std::string_view ModulesRelative() { return JV_MODULES_RELATIVE; }

}  // namespace ProgramFolders
