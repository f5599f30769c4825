#pragma once
// The version block of a library or program file, and the three version calls
// that the driver libraries and the program make on a file's path.
//
// Every library and program of the system carries one version block in the
// ELF section ".jv_version" (placed there by the build, see
// drivers/cmake/JVVersionBlock.cmake). The block is text:
//
//   "JVVERSIONBLOCK1" NUL { key NUL value NUL } NUL
//
// with at least the keys "FileVersion" (four dot-separated numbers
// "major.minor.release.build") and "FileDescription". The calls read the block
// from the file on disk through its section headers; the file is never loaded
// or run, so they are safe on any file (a file without a block, or that is no
// ELF file, gives version 0.0.0.0 and empty texts).
//
// Version words: A = major << 16 | minor, B = release << 16 | build. Files
// are ordered by A, then B, both unsigned; the newer file has the larger pair.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace VersionBlock {

inline constexpr const char* kSectionName = ".jv_version";
inline constexpr const char* kMagic = "JVVERSIONBLOCK1";
// Files and blocks larger than these are not read.
inline constexpr uint64_t kMaxBlockSize = 64 * 1024;

struct Entry {
  std::string key;
  std::string value;
};

// The entries of the file's version block, in block order; nothing when the
// file cannot be read or has no valid block.
std::optional<std::vector<Entry>> Read(const std::string& path);

// The value of one key (exact key match); nothing when absent.
std::optional<std::string> Find(const std::vector<Entry>& entries, const std::string& key);

// "major.minor.release.build" (missing trailing parts are 0) to words A, B.
// Each part is taken modulo 65536.
std::pair<uint32_t, uint32_t> ParseFileVersion(const std::string& text);

}  // namespace VersionBlock

// The version calls, with the arguments their callers pass. Each answers 1
// when the file had a version block, 0 otherwise (the outputs are then 0 and
// empty texts).
extern "C" {
// The file's version words.
int vk_ChkVersion(const char* path, uint32_t* wordA, uint32_t* wordB);
// The text stored under key, zero-terminated in buffer (cut to size - 1).
int vk_GetVerStr(const char* path, const char* key, char* buffer, int size);
// A display text: "major.minor" with the minor number in two digits
// ("2.01"); withBuild adds " build N", withRelease adds ".release" after the
// minor number ("2.01.0"). Always answers 1.
int vk_FmtVersion(char* buffer, uint32_t wordA, uint32_t wordB, int withBuild, int withRelease);
}
