#pragma once
// Helpers of the terminal-model tests: every model class, the golden files,
// a profile value that is put back when the test ends.

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/Profile.h"
#include "terminal/models/ModelClasses.h"
#include "tests/support/TestProfile.h"

inline std::vector<ModelId> AllModelIds() {
  std::vector<ModelId> ids;
  for (int i = 0; i < kModelCount; ++i) ids.push_back(static_cast<ModelId>(i));
  return ids;
}

// The class name without the "Terminal" prefix, as the golden files name it.
inline std::string ShortName(ModelId id) { return std::string(GetModelClassName(id)).substr(8); }

inline std::vector<std::string> ReadGoldenLines(const std::string& name) {
  const char* dir = std::getenv("JV_TEST_DATA");
  std::ifstream in(std::string(dir ? dir : "tests/data") + "/terminal/" + name);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) lines.push_back(line);
  return lines;
}

// Sets a value of the test profile's "General" section and removes it again.
class ScopedGeneralValue {
 public:
  ScopedGeneralValue(std::string key, const std::string& value) : key_(std::move(key)) {
    EnsureScratchProfile();
    Profile::App().WriteProfileString("General", key_, value);
  }
  ~ScopedGeneralValue() { Profile::App().DeleteProfileKey("General", key_); }
  void Set(const std::string& value) { Profile::App().WriteProfileString("General", key_, value); }

 private:
  std::string key_;
};
