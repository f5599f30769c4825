/*
 * Reads key/value version texts from a named section of an ELF file, without loading that file as
 * a program or library. Read checks the identification bytes, picks the 32-bit or 64-bit header
 * types, has FindSection locate the section through the section name table and hands its bytes to
 * ParseBlock. A file that fails a step gives nothing rather than a partial list. The extern "C"
 * functions offer this to callers with plain buffers and parse the file anew on each lookup.
 */
#include "platform/VersionBlock.h"

#include <elf.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <tuple>

namespace VersionBlock {
namespace {

// A read-only view of a file on disk with bounded reads.
class FileReader {
 public:
  explicit FileReader(const std::string& path) : in_(path, std::ios::binary) {
    if (in_) {
      in_.seekg(0, std::ios::end);
      auto end = in_.tellg();
      size_ = end < 0 ? 0 : static_cast<uint64_t>(end);
    }
  }
  bool ok() const { return static_cast<bool>(in_); }
  uint64_t size() const { return size_; }
  bool ReadAt(uint64_t offset, void* out, uint64_t n) {
    // Compares by subtraction because offset + n could wrap around. With size 100 and offset 90, a
    // read of 20 fails since only 10 bytes are left.
    if (offset > size_ || n > size_ - offset) return false;
    // An earlier short read leaves the stream in a failed state, in which the seek and the read
    // would do nothing.
    in_.clear();
    in_.seekg(static_cast<std::streamoff>(offset));
    in_.read(static_cast<char*>(out), static_cast<std::streamsize>(n));
    return in_.gcount() == static_cast<std::streamsize>(n);
  }

 private:
  std::ifstream in_;
  uint64_t size_ = 0;
};

struct SectionRef {
  uint64_t offset = 0;
  uint64_t size = 0;
};

// Finds a section by name in an ELF file of the given class (Elf32_* or
// Elf64_* types). Only little-endian files are read.
template <class Ehdr, class Shdr>
std::optional<SectionRef> FindSection(FileReader& file, const char* wanted) {
  Ehdr eh;
  if (!file.ReadAt(0, &eh, sizeof eh)) return std::nullopt;
  // The headers are read as an array of Shdr, so the file's entry size must match that type
  // exactly, and the index of the name table must lie within the array.
  if (eh.e_shentsize != sizeof(Shdr) || eh.e_shnum == 0 || eh.e_shstrndx >= eh.e_shnum)
    return std::nullopt;
  // Guards against absurd section counts in damaged files.
  if (eh.e_shnum > 65000) return std::nullopt;
  auto readHeader = [&](uint32_t index, Shdr& sh) {
    return file.ReadAt(static_cast<uint64_t>(eh.e_shoff) + uint64_t{index} * sizeof(Shdr), &sh,
                       sizeof sh);
  };
  Shdr names;
  if (!readHeader(eh.e_shstrndx, names)) return std::nullopt;
  const size_t wantedLen = std::strlen(wanted);
  std::vector<char> nameBuf(wantedLen + 1);
  for (uint32_t i = 0; i < eh.e_shnum; ++i) {
    Shdr sh;
    if (!readHeader(i, sh)) return std::nullopt;
    // This test keeps the subtraction for avail below from wrapping.
    if (sh.sh_name >= names.sh_size) continue;
    uint64_t nameOffset = static_cast<uint64_t>(names.sh_offset) + sh.sh_name;
    uint64_t avail = names.sh_size - sh.sh_name;
    if (avail < wantedLen + 1) continue;
    // The terminating NUL is read and compared too, so that a longer name that merely starts with
    // the wanted one does not match.
    if (!file.ReadAt(nameOffset, nameBuf.data(), wantedLen + 1)) continue;
    if (std::memcmp(nameBuf.data(), wanted, wantedLen + 1) != 0) continue;
    // A NOBITS section occupies no bytes in the file, so its offset leads to no content of its
    // own.
    if (sh.sh_type == SHT_NOBITS) return std::nullopt;
    return SectionRef{static_cast<uint64_t>(sh.sh_offset), static_cast<uint64_t>(sh.sh_size)};
  }
  return std::nullopt;
}

// The block is the magic text with its NUL, then key NUL value NUL for each entry, then one more
// NUL, which reads as an empty key and ends the list. Bytes after that are ignored; a block that
// ends without it is rejected as a whole.
std::optional<std::vector<Entry>> ParseBlock(const std::vector<char>& data) {
  const size_t magicLen = std::strlen(kMagic) + 1;
  if (data.size() < magicLen || std::memcmp(data.data(), kMagic, magicLen) != 0)
    return std::nullopt;
  std::vector<Entry> entries;
  size_t pos = magicLen;
  auto readText = [&](std::string& out) {
    const void* end = std::memchr(data.data() + pos, '\0', data.size() - pos);
    if (!end) return false;
    size_t n = static_cast<const char*>(end) - (data.data() + pos);
    out.assign(data.data() + pos, n);
    pos += n + 1;
    return true;
  };
  while (pos < data.size()) {
    Entry e;
    if (!readText(e.key)) return std::nullopt;
    if (e.key.empty()) return entries;  // the closing NUL
    if (pos >= data.size() || !readText(e.value)) return std::nullopt;
    entries.push_back(std::move(e));
  }
  return std::nullopt;  // no closing NUL
}

}  // namespace

std::optional<std::vector<Entry>> Read(const std::string& path) {
  FileReader file(path);
  if (!file.ok()) return std::nullopt;
  unsigned char ident[EI_NIDENT];
  if (!file.ReadAt(0, ident, sizeof ident)) return std::nullopt;
  // Header fields are used as they lie in the file, with no byte swapping, so big-endian files are
  // turned away here.
  if (std::memcmp(ident, ELFMAG, SELFMAG) != 0 || ident[EI_DATA] != ELFDATA2LSB)
    return std::nullopt;
  std::optional<SectionRef> section;
  if (ident[EI_CLASS] == ELFCLASS64)
    section = FindSection<Elf64_Ehdr, Elf64_Shdr>(file, kSectionName);
  else if (ident[EI_CLASS] == ELFCLASS32)
    section = FindSection<Elf32_Ehdr, Elf32_Shdr>(file, kSectionName);
  // The size comes from the file, so it is limited before memory is allocated for it.
  if (!section || section->size == 0 || section->size > kMaxBlockSize) return std::nullopt;
  std::vector<char> data(section->size);
  if (!file.ReadAt(section->offset, data.data(), section->size)) return std::nullopt;
  return ParseBlock(data);
}

// When a key is repeated, the first entry in block order wins.
std::optional<std::string> Find(const std::vector<Entry>& entries, const std::string& key) {
  for (const Entry& e : entries)
    if (e.key == key) return e.value;
  return std::nullopt;
}

std::pair<uint32_t, uint32_t> ParseFileVersion(const std::string& text) {
  uint32_t parts[4] = {0, 0, 0, 0};
  size_t i = 0;
  for (int part = 0; part < 4 && i < text.size(); ++part) {
    uint32_t value = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
      // The mask keeps value * 10 + 9 within 32 bits however many digits follow. It leaves the low
      // 16 bits intact, and only those are kept: 65537 becomes 1.
      value = (value * 10 + static_cast<uint32_t>(text[i] - '0')) & 0xFFFFFFu;
      ++i;
    }
    parts[part] = value & 0xFFFFu;
    // Any character other than a dot ends the parsing but keeps the number before it: "5.2b7"
    // gives 5 and 2.
    if (i < text.size() && text[i] != '.') break;
    ++i;
  }
  return {parts[0] << 16 | parts[1], parts[2] << 16 | parts[3]};
}

}  // namespace VersionBlock

extern "C" {

// The result tells whether a version block was read, not whether it names a version: without a
// "FileVersion" entry it is 1 and both words are 0. Either output pointer may be null.
int vk_ChkVersion(const char* path, uint32_t* wordA, uint32_t* wordB) {
  uint32_t a = 0, b = 0;
  int found = 0;
  if (path) {
    if (auto entries = VersionBlock::Read(path)) {
      found = 1;
      if (auto v = VersionBlock::Find(*entries, "FileVersion"))
        std::tie(a, b) = VersionBlock::ParseFileVersion(*v);
    }
  }
  if (wordA) *wordA = a;
  if (wordB) *wordB = b;
  return found;
}

int vk_GetVerStr(const char* path, const char* key, char* buffer, int size) {
  if (!buffer || size <= 0) return 0;
  // Emptied before the other checks, so that the buffer holds a terminated string on every failure
  // from here on.
  buffer[0] = '\0';
  if (!path || !key) return 0;
  auto entries = VersionBlock::Read(path);
  if (!entries) return 0;
  auto value = VersionBlock::Find(*entries, key);
  if (!value) return 0;
  // size counts the terminating zero. A longer value is cut and still reported as found: size 4
  // keeps 3 characters.
  size_t n = std::min(value->size(), static_cast<size_t>(size - 1));
  std::memcpy(buffer, value->data(), n);
  buffer[n] = '\0';
  return 1;
}

// The words are laid out as ParseFileVersion packs them: 327692 and 196612 with both flags set
// give "5.12.3 build 4". The second number is padded to two digits, so 5 and 3 give "5.03".
int vk_FmtVersion(char* buffer, uint32_t wordA, uint32_t wordB, int withBuild, int withRelease) {
  if (!buffer) return 0;
  // Callers pass buffers of 260 characters; the longest text is far shorter.
  int n = std::snprintf(buffer, 260, "%u.%02u", wordA >> 16, wordA & 0xFFFFu);
  if (withRelease && n > 0) n += std::snprintf(buffer + n, 260 - n, ".%u", wordB >> 16);
  if (withBuild && n > 0) std::snprintf(buffer + n, 260 - n, " build %u", wordB & 0xFFFFu);
  return 1;
}

}  // extern "C"
