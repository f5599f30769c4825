#pragma once
// The damaged files of tests/data/damaged: inputs that once crashed a reader,
// ran it out of memory or opened to a project that changed on every save,
// kept byte for byte.

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace testsupport {

inline std::string DamagedFilePath(const std::string& name) {
  const char* dir = std::getenv("JV_TEST_DATA");
  return std::string(dir ? dir : "tests/data") + "/damaged/" + name;
}

inline std::vector<uint8_t> ReadDamagedFile(const std::string& name) {
  std::ifstream in(DamagedFilePath(name), std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace testsupport
