#include "modules/namefiles/NameFileReader.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <algorithm>
#include <memory>
#include <vector>

namespace namefile {

namespace {

uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
int16_t LeS16(const uint8_t* p) { return static_cast<int16_t>(Le16(p)); }
int32_t LeS32(const uint8_t* p) {
  return static_cast<int32_t>(uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24);
}

// Only the low 24 bits of a node number address the file.
uint32_t NodeIndex(int32_t number) { return static_cast<uint32_t>(number) & 0xFFFFFFu; }

// The node cache, shared by all readers of the process. It holds the upper
// levels of a tree and, for files of up to some hundred thousand signals,
// every node, so repeated look-ups read nothing from the file. Each reader
// finds its cached nodes by node number in a table of its own; a full cache
// gives up a node not used for a while (a clock sweep). The reader works on
// the cached node itself: a read never gives up the node read last, the only
// one an operation still looks at.
constexpr size_t kCachedNodes = 4096;
// Node numbers are 16-bit: a reader's table covers them all.
constexpr size_t kNodeNumbers = 1u << 16;

}  // namespace

struct CachedNode {
  Reader* owner = nullptr;
  uint32_t index = 0;
  bool used = false;
  Node node;
};

class NodeCache {
 public:
  NodeCache() = default;
  NodeCache(const NodeCache&) = delete;
  NodeCache& operator=(const NodeCache&) = delete;
  // Readers may outlive the cache when the library is unloaded with files
  // still open: they give up their nodes first.
  ~NodeCache() {
    for (auto& place : places_)
      if (place->owner) place->owner->Forget(*place);
  }

  // A place for a node about to be read, given up by its reader; never the
  // place of `keep`.
  CachedNode& Claim(const Node* keep) {
    if (places_.size() < kCachedNodes) {
      places_.push_back(std::make_unique<CachedNode>());
      return *places_.back();
    }
    for (;;) {
      CachedNode& c = *places_[hand_];
      hand_ = (hand_ + 1) % places_.size();
      if (&c.node == keep) continue;
      if (c.used) {
        c.used = false;
        continue;
      }
      if (c.owner) c.owner->Forget(c);
      return c;
    }
  }

 private:
  std::vector<std::unique_ptr<CachedNode>> places_;
  size_t hand_ = 0;
};

namespace {

NodeCache g_cache;

// Another program holds the file for writing: a write lock (record locks
// or an exclusive whole-file lock) that a reader would conflict with.
bool HeldByWriter(int fd) {
  struct flock probe {};
  probe.l_type = F_RDLCK;
  probe.l_whence = SEEK_SET;
  if (fcntl(fd, F_OFD_GETLK, &probe) == 0 && probe.l_type != F_UNLCK) return true;
  if (flock(fd, LOCK_SH | LOCK_NB) != 0) return errno == EWOULDBLOCK;
  flock(fd, LOCK_UN);
  return false;
}

// Unsigned byte order, a shorter key before its extensions (the zero byte
// that ends every key sorts first).
int CompareKeys(std::string_view a, std::string_view b) {
  size_t n = a.size() < b.size() ? a.size() : b.size();
  int c = n ? std::memcmp(a.data(), b.data(), n) : 0;
  if (c) return c;
  return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

// An entry against a search (key bytes, then word; the piece byte is never
// searched for): negative below, 0 equal, positive above.
int CompareEntry(const Node& node, int i, std::string_view key, int32_t word) {
  int c = CompareKeys(node.Key(i), key);
  if (c) return c;
  int32_t w = node.entries[i].word;
  return w < word ? -1 : w > word ? 1 : 0;
}

}  // namespace

int16_t Node::Child(int i) const { return LeS16(bytes + entries[i].data); }

bool Node::Parse() {
  level = LeS16(bytes + 0);
  count = LeS16(bytes + 2);
  leftmost = LeS16(bytes + 6);
  right = LeS16(bytes + 8);
  left = LeS16(bytes + 10);
  if (level < 0 || count < 0 || count > kMaxEntriesPerNode) return false;
  size_t at = kNodeHeaderBytes;
  for (int i = 0; i < count; ++i) {
    if (at >= kBlockSize) return false;
    size_t end = at + 1 + bytes[at];
    if (end > kBlockSize) return false;
    size_t keyStart = at + 1;
    const void* zero = std::memchr(bytes + keyStart, 0, end - keyStart);
    if (!zero) return false;
    size_t keyEnd = static_cast<size_t>(static_cast<const uint8_t*>(zero) - bytes);
    size_t data = keyEnd + 1 + 5;
    if (data > end) return false;
    if (level > 0 && end - data < 2) return false;
    Entry& e = entries[i];
    e.key = static_cast<uint16_t>(keyStart);
    e.keyLength = static_cast<uint8_t>(keyEnd - keyStart);  // an entry is at most 255 bytes
    e.word = LeS32(bytes + keyEnd + 1);
    e.piece = bytes[keyEnd + 5];
    e.data = static_cast<uint16_t>(data);
    e.dataLength = static_cast<uint16_t>(end - data);
    at = end;
  }
  return true;
}

Reader::Reader() { std::memset(guard_, 0, sizeof guard_); }

Reader::~Reader() {
  if (IsOpen()) Close();
}

bool Reader::IsOpen() const {
  return state_ == 'O' && std::memcmp(guard_, kHeaderLetters, sizeof guard_) == 0;
}

int Reader::CheckIndex(int k) const {
  if (!IsOpen()) return kNotOpen;
  if (k < 1 || k > kIndexCount) return kBadIndex;
  return kExact;
}

int Reader::Open(const std::string& path) {
  if (IsOpen()) Close();
  for (Cursor& c : cursors_) c = Cursor{};
  currentKey_.clear();
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return Finish(kNotFound);
  auto fail = [&](int status, int error = 0) {
    ForgetCachedNodes();
    ::close(fd);
    fd_ = -1;
    if (error) errno = error;
    return Finish(status);
  };
  // The tool keeps the file for writing while its project is open: that is
  // an access denial, as a file without read permission.
  if (HeldByWriter(fd)) return fail(kNotFound, EACCES);
  struct stat st {};
  if (fstat(fd, &st) != 0) return fail(kSeekFailed);
  fd_ = fd;
  fileSize_ = st.st_size;
  maxNodes_ = fileSize_ > static_cast<off_t>(kBlockSize)
                  ? static_cast<int32_t>((fileSize_ - static_cast<off_t>(kBlockSize)) / static_cast<off_t>(kBlockSize))
                  : 0;
  cached_.assign(std::min<size_t>(static_cast<size_t>(maxNodes_), kNodeNumbers), nullptr);

  uint8_t header[kHeaderBytes];
  ssize_t n = ::pread(fd, header, sizeof header, 0);
  if (n < 0) return fail(kSeekFailed);
  if (static_cast<size_t>(n) < sizeof header) return fail(kShortRead);
  for (int i = 0; i < 8; ++i)
    if (header[kHeaderLetterOffsets[i]] != static_cast<uint8_t>(kHeaderLetters[i])) return fail(kBadHeader);
  root_ = LeS16(header + 1);
  if (ReadNode(root_) != kExact) return fail(kRootUnreadable);

  std::memcpy(guard_, kHeaderLetters, sizeof guard_);
  state_ = 'O';
  path_ = path;
  return Finish(kExact);
}

int Reader::Close() {
  if (!IsOpen()) return Finish(kNotOpen);
  ForgetCachedNodes();
  int r = ::close(fd_);
  fd_ = -1;
  state_ = 'C';
  for (Cursor& c : cursors_) c = Cursor{};
  return Finish(r == 0 ? kExact : kNotFound);
}

void Reader::Forget(CachedNode& c) {
  cached_[c.index] = nullptr;
  c.owner = nullptr;
}

void Reader::ForgetCachedNodes() {
  for (CachedNode* c : cached_)
    if (c) c->owner = nullptr;
  cached_.clear();
}

int Reader::ReadNode(int32_t number) {
  const uint32_t index = NodeIndex(number);
  if (index < cached_.size() && cached_[index]) {
    cached_[index]->used = true;
    node_ = &cached_[index]->node;
    return kExact;
  }
  const uint64_t offset = kBlockSize + uint64_t{kBlockSize} * index;
  if (offset + kBlockSize > static_cast<uint64_t>(fileSize_)) return kShortRead;
  CachedNode& c = g_cache.Claim(node_);
  ssize_t n = ::pread(fd_, c.node.bytes, kBlockSize, static_cast<off_t>(offset));
  if (n < 0) return kSeekFailed;
  if (static_cast<size_t>(n) < kBlockSize) return kShortRead;
  if (!c.node.Parse()) return kDamagedTree;
  c.node.number = static_cast<int32_t>(index);
  if (index < cached_.size()) {
    c.owner = this;
    c.index = index;
    c.used = true;
    cached_[index] = &c;
  }
  node_ = &c.node;
  return kExact;
}

// The first entry of the node that is not below the search; the entries of
// a node are in key order.
int Reader::FirstNotBelow(std::string_view search, int32_t word) const {
  // A search probes the node at places that depend on each other. The
  // leaves are many and seldom in the processor's cache: asking for all of
  // a leaf's memory first lets its misses overlap instead of queueing.
  if (node_->level == 0 && node_->count > 0) {
    constexpr size_t kLine = 64;
    const auto* entries = reinterpret_cast<const char*>(node_->entries);
    for (size_t at = 0; at < sizeof(Node::Entry) * static_cast<size_t>(node_->count); at += kLine)
      __builtin_prefetch(entries + at);
    const Node::Entry& last = node_->entries[node_->count - 1];
    const size_t end = size_t{last.data} + last.dataLength;
    for (size_t at = kNodeHeaderBytes; at < end; at += kLine) __builtin_prefetch(node_->bytes + at);
  }
  int lo = 0, hi = node_->count;
  while (lo < hi) {
    int mid = lo + (hi - lo) / 2;
    if (CompareEntry(*node_, mid, search, word) < 0)
      lo = mid + 1;
    else
      hi = mid;
  }
  return lo;
}

int Reader::Locate(std::string_view search, int32_t word, Position& at) {
  if (ReadNode(root_) != kExact) return kDamagedTree;
  // The walks along siblings are bounded by the number of nodes in the
  // file, so that a damaged chain of siblings cannot loop.
  int32_t steps = 0;
  while (node_->level > 0) {
    const int16_t level = node_->level;
    int32_t child = node_->leftmost;
    for (;;) {
      const int i = FirstNotBelow(search, word);
      if (i > 0) child = node_->Child(i - 1);
      if (i < node_->count || node_->right == -1) break;
      if (++steps > maxNodes_ || ReadNode(node_->right) != kExact || node_->level != level)
        return kDamagedTree;
    }
    if (ReadNode(child) != kExact || node_->level != level - 1) return kDamagedTree;
  }
  if (const int i = FirstNotBelow(search, word); i < node_->count) {
    at = {node_->number, i};
    return kExact;
  }
  const int st = NeighbourLeaf(true, at);
  if (st == kNotFound) at = {node_->number, node_->count};  // the end of the file
  return st == kExact || st == kNotFound ? st : kDamagedTree;
}

// From the leaf in node_, the first entry of the next non-empty leaf to the
// right, or the last entry of the next one to the left. The hops of the
// walk (kept in `at` from call to call, so that steps over continuation
// pieces and a caller's Next after Next count alike) are bounded by the
// number of nodes in the file: links in a circle are a damaged tree.
int Reader::NeighbourLeaf(bool rightward, Position& at) {
  if (rightward ? at.hops < 0 : at.hops > 0) at.hops = 0;
  while ((rightward ? node_->right : node_->left) != -1) {
    at.hops += rightward ? 1 : -1;
    if ((rightward ? at.hops : -at.hops) > maxNodes_) return kDamagedTree;
    if (int st = ReadNode(rightward ? node_->right : node_->left)) return st;
    if (node_->level != 0) return kDamagedTree;
    if (node_->count > 0) {
      at.node = node_->number;
      at.pos = rightward ? 0 : node_->count - 1;
      return kExact;
    }
  }
  return kNotFound;
}

int Reader::StepForward(Position& at) {
  if (int st = ReadNode(at.node)) return st;
  if (at.pos + 1 < node_->count) {
    ++at.pos;
    return kExact;
  }
  return NeighbourLeaf(true, at);
}

int Reader::StepBackward(Position& at) {
  if (int st = ReadNode(at.node)) return st;
  int pos = at.pos < node_->count ? at.pos : node_->count;
  if (pos > 0) {
    at.pos = pos - 1;
    return kExact;
  }
  return NeighbourLeaf(false, at);
}

int Reader::CopyRecord(Position at, std::string& record, size_t maxLength) {
  if (int st = ReadNode(at.node)) return st;
  record.clear();
  auto append = [&](std::string_view data) {
    if (record.size() < maxLength) record.append(data.substr(0, maxLength - record.size()));
  };
  append(node_->Data(at.pos));
  uint8_t piece = node_->entries[at.pos].piece;
  for (int expected = 1; !(piece & kLastPiece); ++expected) {
    int st = StepForward(at);
    if (st == kNotFound) return kPiecesOutOfSequence;
    if (st != kExact) return st;
    piece = node_->entries[at.pos].piece;
    if ((piece & 0x7F) != expected) return kPiecesOutOfSequence;
    append(node_->Data(at.pos));
  }
  return kExact;
}

// The cursor of k moves to the entry at `at` (node_ holds its node) and its
// record is copied.
int Reader::Reached(int k, Position at, std::string& record, size_t maxLength) {
  cursors_[k] = Cursor{k, at};
  std::string_view key = node_->Key(at.pos);
  currentKey_.assign(key.substr(key.empty() ? 0 : 1));
  currentWord_ = node_->entries[at.pos].word;
  return CopyRecord(at, record, maxLength);
}

int Reader::FindWithCursor(int k, std::string_view search, int32_t word, std::string& record,
                           size_t maxLength) {
  Position at;
  int st = Locate(search, word, at);
  if (st == kDamagedTree) return st;
  if (st == kNotFound || node_->IndexOf(at.pos) != k) {
    cursors_[k] = Cursor{};
    return kNotFound;
  }
  int result = kGreaterKey;
  if (CompareKeys(node_->Key(at.pos), search) == 0)
    result = node_->entries[at.pos].word == word ? kExact : kGreaterWord;
  st = Reached(k, at, record, maxLength);
  return st < 0 ? st : result;
}

int Reader::Find(int k, std::string_view key, int32_t word, std::string& record, size_t maxLength) {
  if (int st = CheckIndex(k)) return Finish(st);
  search_.assign(1, static_cast<char>(k));
  search_.append(key.substr(0, key.find('\0')));
  return Finish(FindWithCursor(k, search_, word, record, maxLength));
}

int Reader::First(int k, std::string& record, size_t maxLength) {
  int st = Find(k, {}, 0, record, maxLength);
  return Finish(st > 0 ? kExact : st);
}

int Reader::Last(int k, std::string& record, size_t maxLength) {
  if (int st = CheckIndex(k)) return Finish(st);
  // The start of the next index, or the end of the file, and one step back.
  Position at;
  const std::string search(1, static_cast<char>(k + 1));
  int st = Locate(search, 0, at);
  if (st == kDamagedTree) return Finish(st);
  cursors_[k] = Cursor{st == kExact ? node_->IndexOf(at.pos) : k + 1, at};
  return Prev(k, record, maxLength);
}

int Reader::Next(int k, std::string& record, size_t maxLength) {
  if (int st = CheckIndex(k)) return Finish(st);
  if (cursors_[k].index < 0) return First(k, record, maxLength);
  return Finish(Step(k, cursors_[k].index > k, &Reader::StepForward, record, maxLength));
}

int Reader::Prev(int k, std::string& record, size_t maxLength) {
  if (int st = CheckIndex(k)) return Finish(st);
  // Prev without a cursor does not start from the end.
  return Finish(Step(k, cursors_[k].index < k, &Reader::StepBackward, record, maxLength));
}

// A step of the cursor of k over whole records (continuation pieces are
// passed over). A cursor off its index, or a step onto another index, clears
// the cursor.
int Reader::Step(int k, bool offIndex, int (Reader::*step)(Position&), std::string& record, size_t maxLength) {
  Cursor& c = cursors_[k];
  if (offIndex) {
    c = Cursor{};
    return kNotFound;
  }
  Position at = c.at;
  do {
    if (int st = (this->*step)(at)) return st;
  } while (node_->entries[at.pos].piece & 0x7F);
  if (node_->IndexOf(at.pos) != k) {
    c = Cursor{};
    return kNotFound;
  }
  return Reached(k, at, record, maxLength);
}

int Reader::Current(int k, std::string& record, size_t maxLength) {
  if (int st = CheckIndex(k)) return Finish(st);
  Cursor& c = cursors_[k];
  if (c.index != k) {
    c = Cursor{};
    return Finish(kNotFound);
  }
  if (int st = ReadNode(c.at.node)) return Finish(st);
  if (c.at.pos >= node_->count) return Finish(kDamagedTree);
  return Finish(Reached(k, c.at, record, maxLength));
}

}  // namespace namefile
