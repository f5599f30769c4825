#pragma once
// Writes cabinet files for tests: one folder, stored without compression,
// each file's name and bytes as given (names may hold folders, "..", or be
// absolute, as a hostile cabinet would have them). The data blocks carry no
// checksum, which readers accept.

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

struct CabinetFile {
  std::string name;
  std::string bytes;
};

// The bytes of a cabinet holding the files in order.
std::vector<uint8_t> MakeCabinet(const std::vector<CabinetFile>& files);
// The same, written to path; false when it cannot be written.
bool WriteCabinet(const std::string& path, const std::vector<CabinetFile>& files);

}  // namespace testsupport
