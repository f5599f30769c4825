#pragma once
// Makes sure a test writes profile values only into a scratch profile: under
// CTest the scratch folder comes from JV_TEST_TMP; a test program started by
// hand without it gets a profile folder of its own under the system's
// temporary folder instead of the user's.

#include <cstdlib>
#include <string>

#include <unistd.h>

#include "platform/Profile.h"

inline void EnsureScratchProfile() {
  if (std::getenv("JV_TEST_TMP") || std::getenv("JV_PROFILE_DIR")) return;
  const char* tmp = std::getenv("TMPDIR");
  const std::string folder = std::string(tmp ? tmp : "/tmp") + "/jv-test-profile-" + std::to_string(getpid());
  setenv("JV_PROFILE_DIR", folder.c_str(), 1);
  Profile::ResetApp();
}
