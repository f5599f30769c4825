#pragma once
// A writer of the PLC tool's name-file layout, for tests: a header block and
// 1024-byte nodes holding a B+tree over the entries of up to 20 indexes.
// Leaves and branches can be kept small so that few entries make a tree of
// several levels, records can be split into pieces, and the built image can
// be changed byte by byte before it is written, to make damaged files.

#include <cstdint>
#include <string>
#include <vector>

namespace namefiletest {

// One stored record: index number, key text, record word and the record
// bytes (split into pieces of at most maxPiece bytes when built).
struct Record {
  uint8_t index = 1;
  std::string key;
  int32_t word = 0;
  std::string data;
};

struct Layout {
  size_t maxLeafEntries = 150;
  size_t maxBranchEntries = 150;
  size_t maxPiece = 250;  // record bytes per entry
};

struct Image {
  std::vector<uint8_t> bytes;  // the whole file
  int16_t root = 0;
  int levels = 0;
  int leaves = 0;      // nodes 0 .. leaves-1 are the leaves, left to right
  int nodeCount = 0;

  static constexpr size_t NodeOffset(int node) { return 1024 + 1024 * static_cast<size_t>(node); }
  void Put16(size_t at, int16_t value);
  // The offset of the entry number `entry` of a node.
  size_t EntryOffset(int node, int entry) const;
  void Save(const std::string& path) const;
};

// Sorts the records (key bytes, then word) and lays them out.
Image Build(std::vector<Record> records, const Layout& layout = {});

// A signal of a name file as the PLC tool keeps it.
struct Signal {
  std::string address;  // device letter and number: "X12", "M123"
  std::string name;
  std::string comment;  // empty: none
};

// The three indexes of a name file: I/O order (with its "ZZZZZZ" end
// marker), names and comments. Index 1 also gets `extraIOEntries`, entries
// that carry no name (another record word).
std::vector<Record> NameFileRecords(const std::vector<Signal>& signals,
                                    const std::vector<Record>& extraIOEntries = {});

// The I/O key of an address: its order letter and the number in five digits.
std::string IOKey(const std::string& address);
std::string NameKey(const std::string& name);

// Writes a name file of the signals.
void WriteNameFile(const std::string& path, const std::vector<Signal>& signals, const Layout& layout = {});

// Holds a write lock on a file while it lives, as the PLC tool does while its
// project is open.
class ToolLock {
 public:
  explicit ToolLock(const std::string& path);
  ~ToolLock();
  ToolLock(const ToolLock&) = delete;
  ToolLock& operator=(const ToolLock&) = delete;
  bool Held() const { return held_; }

 private:
  int fd_ = -1;
  bool held_ = false;
};

}  // namespace namefiletest
