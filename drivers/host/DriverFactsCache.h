#pragma once
// What the driver list learns about a library by loading it (its version,
// whether it is of the Paldor family, which terminal series it serves), kept
// between program runs in the user's cache folder, so that a start loads no
// library it has read before: loading every library costs about half of the
// program's start.
//
// An entry is keyed by the file's path, size, inode and modification and
// change times: a library that was replaced or written to has another key
// and is read again. Only libraries that loaded as valid drivers are kept:
// a load that failed may have failed for a reason outside the file (a
// library it needs), so it is tried again on the next start, and reported as
// before.
//
// The file is a cache: one that cannot be read, is too large, is of another
// format or version, is cut short or fails its checksum is ignored, and the
// next save writes it anew. Entries of files that the last scan did not see
// are dropped on save. Every size read from the file is bounded before it is
// used.

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The identity of a library file as its status gives it.
struct DriverFileKey {
  std::string path;
  uint64_t size = 0;
  uint64_t inode = 0;
  int64_t modifiedSec = 0;
  uint32_t modifiedNsec = 0;
  int64_t changedSec = 0;
  uint32_t changedNsec = 0;

  static DriverFileKey Of(const std::string& path, const struct stat& status);
  bool operator==(const DriverFileKey&) const = default;
};

// What the scan asks of a valid library.
struct DriverFacts {
  int16_t paldorNaming = 0;  // SupportsPaldorIONaming
  // The file version's halves (vk_ChkVersion).
  uint32_t versionHigh = 0;
  uint32_t versionLow = 0;
  // GetDriverSupportsTerminal's answers by series name, as far as asked.
  std::vector<std::pair<std::string, int16_t>> terminalAnswers;

  std::optional<int16_t> AnswerFor(const std::string& series) const;
  bool operator==(const DriverFacts&) const = default;
};

class DriverFactsCache {
 public:
  // Bounds of what is read from the file.
  static constexpr size_t kMaxFileSize = 1u << 20;
  static constexpr size_t kMaxEntries = 4096;
  static constexpr size_t kMaxPathLength = 4096;
  static constexpr size_t kMaxAnswers = 64;
  static constexpr size_t kMaxSeriesLength = 254;

  // The cache of the program: "JVQ-drivers.cache" in the user's cache folder.
  static std::string DefaultPath();

  // Reads the file at path; a missing or damaged file reads as empty.
  explicit DriverFactsCache(std::string path);

  // The facts kept for exactly this key, else null. The entry counts as seen
  // by this scan.
  DriverFacts* Find(const DriverFileKey& key);
  // Keeps the facts of a library that was just read (replacing an entry of
  // the same path); answers the kept facts.
  DriverFacts& Put(const DriverFileKey& key, DriverFacts facts);
  // Adds an answer read from the library (a series not asked before).
  void AddAnswer(DriverFacts& facts, const std::string& series, int16_t answer);
  // Drops the entry of a path (a library that no longer loads).
  void Forget(const std::string& path);

  // Writes the entries seen since the file was read, when they differ from
  // what it held. A file that cannot be written is left as it was.
  void Save();

  // The file's bytes of a list of entries, and back; nothing when damaged.
  static std::string Encode(const std::vector<std::pair<DriverFileKey, DriverFacts>>& entries);
  static std::optional<std::vector<std::pair<DriverFileKey, DriverFacts>>> Decode(const std::string& bytes);

 private:
  struct Entry {
    DriverFileKey key;
    DriverFacts facts;
    bool seen = false;
  };

  std::string path_;
  std::map<std::string, Entry> entries_;  // by path
  bool changed_ = false;
};
