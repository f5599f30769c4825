/*
 * Builds a cabinet in memory and writes it out in one go. The header holds the total size and the
 * folder record holds the place of the first data block, so MakeCabinet joins the contents and
 * measures the file table before it emits a byte. It then appends header, folder, file entries and
 * data blocks in that fixed order, and the sizes worked out first must match what is appended.
 */
#include "support/CabinetWriter.h"

#include <algorithm>
#include <fstream>

namespace testsupport {
namespace {

constexpr size_t kHeaderBytes = 36;
constexpr size_t kFolderBytes = 8;
constexpr size_t kFileFixedBytes = 16;
constexpr size_t kDataHeaderBytes = 8;
// The most content one data block carries.
constexpr size_t kBlockBytes = 32768;

// Low byte first; bits above the sixteenth are dropped.
void Put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

}  // namespace

std::vector<uint8_t> MakeCabinet(const std::vector<CabinetFile>& files) {
  std::string data;
  for (const CabinetFile& f : files) data += f.bytes;
  size_t fileTable = 0;
  // The extra byte is the zero that ends each name.
  for (const CabinetFile& f : files) fileTable += kFileFixedBytes + f.name.size() + 1;
  // Rounds up, so 32769 bytes need two blocks; no content needs none.
  const size_t blocks = data.empty() ? 0 : (data.size() + kBlockBytes - 1) / kBlockBytes;
  // One file named "a" gives 36 + 8 + 18 = 62.
  const size_t dataStart = kHeaderBytes + kFolderBytes + fileTable;
  const size_t total = dataStart + blocks * kDataHeaderBytes + data.size();

  std::vector<uint8_t> out;
  out.reserve(total);
  for (char c : std::string("MSCF")) out.push_back(static_cast<uint8_t>(c));
  Put32(out, 0);                                    // reserved
  Put32(out, static_cast<uint32_t>(total));         // cabinet size
  Put32(out, 0);                                    // reserved
  Put32(out, kHeaderBytes + kFolderBytes);          // first file entry
  Put32(out, 0);                                    // reserved
  out.push_back(3);                                 // version minor
  out.push_back(1);                                 // version major
  Put16(out, 1);                                    // folders
  Put16(out, static_cast<uint32_t>(files.size()));  // files
  Put16(out, 0);                                    // flags
  Put16(out, 0x1234);                               // set id
  Put16(out, 0);                                    // index in set
  Put32(out, static_cast<uint32_t>(dataStart));     // folder: first data block
  Put16(out, static_cast<uint32_t>(blocks));        // data blocks
  Put16(out, 0);                                    // stored
  uint32_t offset = 0;
  for (const CabinetFile& f : files) {
    Put32(out, static_cast<uint32_t>(f.bytes.size()));
    // Counted within the joined contents, not from the start of the cabinet.
    Put32(out, offset);
    Put16(out, 0);       // folder
    Put16(out, 0x5A21);  // date: 2025-01-01
    Put16(out, 0);       // time
    Put16(out, 0x20);    // archive attribute
    for (char c : f.name) out.push_back(static_cast<uint8_t>(c));
    out.push_back(0);
    offset += static_cast<uint32_t>(f.bytes.size());
  }
  // Blocks ignore file boundaries: 40000 bytes become 32768 and 7232.
  for (size_t at = 0; at < data.size(); at += kBlockBytes) {
    const size_t n = std::min(kBlockBytes, data.size() - at);
    Put32(out, 0);  // no checksum
    // Stored and unpacked sizes are equal because nothing is compressed.
    Put16(out, static_cast<uint32_t>(n));
    Put16(out, static_cast<uint32_t>(n));
    out.insert(out.end(), data.begin() + static_cast<std::ptrdiff_t>(at),
               data.begin() + static_cast<std::ptrdiff_t>(at + n));
  }
  return out;
}

bool WriteCabinet(const std::string& path, const std::vector<CabinetFile>& files) {
  const std::vector<uint8_t> bytes = MakeCabinet(files);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // If the file could not be opened, the stream is already in a failed state, the write does
  // nothing and this answers false.
  return static_cast<bool>(out);
}

}  // namespace testsupport
