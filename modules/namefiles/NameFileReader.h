#pragma once
// The reader of the PLC tool's name files: one B+tree index file holding up
// to 20 indexes, each key led by its index number (1 to 20).
//
// File layout (all numbers little-endian, node numbers signed 16-bit):
//   header block (1024 bytes): the letters V A L I D A T E at offsets 0, 3, 6,
//     9, 12, 15, 20, 23; the root node number at offset 1.
//   node n (1024 bytes) at 1024 + 1024 * n (low 24 bits of n):
//     0 level (0 leaf), 2 entry count, 4 free bytes, 6 leftmost child,
//     8 right sibling (-1 none), 10 left sibling (-1 none), 12 entries.
//   entry: length L of the rest, key (index byte, text, zero byte), record
//     word (signed 32-bit), piece byte (bit 7: last piece; bits 0-6: piece
//     number), then the record data (leaf) or the child node number (branch,
//     the subtree of the keys above this entry's key).
// Entries sort by key bytes (unsigned), then record word (signed), then piece
// byte. A record of several pieces lies in consecutive entries with the same
// key and word and piece numbers 0, 1, 2, ...
//
// The reader never writes the file and takes no locks. It only reads what
// lies inside the file and inside one node: every count, length and node
// number read from the file is checked before use, and what does not fit is
// a damaged-file status.

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace namefile {

inline constexpr size_t kBlockSize = 1024;
inline constexpr size_t kHeaderBytes = 28;
inline constexpr size_t kNodeHeaderBytes = 12;
inline constexpr int kMaxEntriesPerNode = 150;
inline constexpr int kIndexCount = 20;
inline constexpr uint8_t kLastPiece = 0x80;
inline constexpr char kHeaderLetters[] = "VALIDATE";
inline constexpr size_t kHeaderLetterOffsets[8] = {0, 3, 6, 9, 12, 15, 20, 23};

// Results of the reader's operations.
enum Status : int {
  kExact = 0,          // success; for a search: an exact hit
  kGreaterWord = 1,    // search: same key bytes, greater record word or piece
  kGreaterKey = 2,     // search: the next greater key
  kNotFound = -1,      // nothing at or after the key, end or start reached, no cursor
  kBadIndex = -2,      // index number outside 1 to 20
  kNotOpen = -3,       // the reader is not open
  kRootUnreadable = -4,
  kBadHeader = -5,     // the header letters are not VALIDATE
  kSeekFailed = -7,
  kShortRead = -9,     // fewer bytes than the header or a node
  kPiecesOutOfSequence = -12,
  kDamagedTree = -30,  // damaged node, wrong level, or a node number outside the file
};

// One node as read from the file, with the places of its entries.
struct Node {
  struct Entry {
    uint16_t key;        // offset of the key (its index byte)
    uint8_t keyLength;   // key bytes before the zero byte, index byte included
    uint8_t piece;
    int32_t word;
    uint16_t data;       // offset of the record data or of the child number
    uint16_t dataLength;
  };

  int32_t number = -1;
  int16_t level = 0;
  int16_t count = 0;
  int16_t leftmost = -1;
  int16_t right = -1;
  int16_t left = -1;
  uint8_t bytes[kBlockSize];
  Entry entries[kMaxEntriesPerNode];

  std::string_view Key(int i) const {
    return {reinterpret_cast<const char*>(bytes) + entries[i].key, entries[i].keyLength};
  }
  std::string_view Data(int i) const {
    return {reinterpret_cast<const char*>(bytes) + entries[i].data, entries[i].dataLength};
  }
  int16_t Child(int i) const;
  uint8_t IndexOf(int i) const { return entries[i].keyLength ? bytes[entries[i].key] : 0; }

  // Lays the entries out from the block; false when the node is damaged
  // (count above 150, an entry past the node's end, a key without its zero
  // byte, an entry too short for its word, piece byte or child).
  bool Parse();
};

struct CachedNode;

class Reader {
 public:
  Reader();
  ~Reader();
  Reader(const Reader&) = delete;
  Reader& operator=(const Reader&) = delete;

  // Opens the file read-only. kNotFound when it cannot be opened, or when
  // another program holds a write lock on it (errno is then EACCES, as for a
  // file without read permission), kSeekFailed, kShortRead or kBadHeader for
  // the header, kRootUnreadable when the root node cannot be read.
  int Open(const std::string& path);
  // kNotOpen when not open; kNotFound when closing the file failed.
  int Close();
  bool IsOpen() const;

  // Positions the cursor of index k on the first entry not below (key,
  // word) and copies its record (at most maxLength bytes): kExact,
  // kGreaterWord or kGreaterKey, or a negative status.
  int Find(int k, std::string_view key, int32_t word, std::string& record, size_t maxLength);
  // Cursor steps in index k; kExact or a negative status.
  int First(int k, std::string& record, size_t maxLength);
  int Last(int k, std::string& record, size_t maxLength);
  int Next(int k, std::string& record, size_t maxLength);
  int Prev(int k, std::string& record, size_t maxLength);
  int Current(int k, std::string& record, size_t maxLength);

  // The key text (without the index byte) and record word of the entry the
  // last successful operation reached.
  const std::string& CurrentKey() const { return currentKey_; }
  int32_t CurrentWord() const { return currentWord_; }
  int LastStatus() const { return status_; }

 private:
  struct Position {
    int32_t node = -1;
    int pos = 0;
    // Leaves entered through sibling links since the walk last turned
    // round: positive rightward, negative leftward. A walk in one direction
    // enters each leaf of the file at most once, so more hops than the file
    // has nodes is a circle of links.
    int32_t hops = 0;
  };
  struct Cursor {
    int index = -1;  // index number of the entry under the cursor, -1 none
    Position at;
  };

  int Finish(int status) { return status_ = status; }
  int CheckIndex(int k) const;
  friend class NodeCache;
  void Forget(CachedNode& c);
  void ForgetCachedNodes();
  int ReadNode(int32_t number);
  int FirstNotBelow(std::string_view search, int32_t word) const;
  int Locate(std::string_view search, int32_t word, Position& at);
  int NeighbourLeaf(bool rightward, Position& at);
  int StepForward(Position& at);
  int StepBackward(Position& at);
  int Step(int k, bool offIndex, int (Reader::*step)(Position&), std::string& record, size_t maxLength);
  int CopyRecord(Position at, std::string& record, size_t maxLength);
  int Reached(int k, Position at, std::string& record, size_t maxLength);
  int FindWithCursor(int k, std::string_view search, int32_t word, std::string& record,
                     size_t maxLength);

  char guard_[8];
  char state_ = 'C';
  int fd_ = -1;
  off_t fileSize_ = 0;
  int32_t maxNodes_ = 0;
  std::string path_;
  int32_t root_ = 0;
  int status_ = 0;
  // The node examined last: a node of the shared cache.
  const Node* node_ = nullptr;
  // This reader's nodes in the cache, by node number.
  std::vector<CachedNode*> cached_;
  Cursor cursors_[kIndexCount + 2];
  std::string currentKey_;
  std::string search_;  // the key of the last search, kept for its buffer
  int32_t currentWord_ = 0;
};

}  // namespace namefile
