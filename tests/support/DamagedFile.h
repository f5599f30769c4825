#pragma once
// The input files of tests/data kept byte for byte: in damaged/, inputs that
// once crashed or hung a reader, ran it out of memory, built what the reader
// must refuse or opened to a project that changed on every save; in
// roundtrip/, projects and records that once came back other than they were
// read (saved and opened again, written and read again).

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace testsupport {

inline std::string TestDataFilePath(const std::string& folder, const std::string& name) {
  const char* dir = std::getenv("JV_TEST_DATA");
  return std::string(dir ? dir : "tests/data") + "/" + folder + "/" + name;
}

inline std::string DamagedFilePath(const std::string& name) { return TestDataFilePath("damaged", name); }
inline std::string RoundTripFilePath(const std::string& name) { return TestDataFilePath("roundtrip", name); }

// The file's bytes; none when it is missing.
inline std::string ReadFileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::vector<uint8_t> ReadDamagedFile(const std::string& name) {
  const std::string bytes = ReadFileText(DamagedFilePath(name));
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

inline std::string ReadDamagedText(const std::string& name) { return ReadFileText(DamagedFilePath(name)); }
inline std::string ReadRoundTripText(const std::string& name) { return ReadFileText(RoundTripFilePath(name)); }

}  // namespace testsupport
