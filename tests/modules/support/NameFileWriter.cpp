/*
 * Turns signals into records of three indexes, sorts them and packs them into a B+tree image of
 * 1024-byte blocks, which can be altered in memory and then saved. The tree grows from the bottom:
 * sorted entries are grouped into leaves, then each level gets parents until a single node is left
 * as root. Nodes are numbered in the order they are made, and child numbers, sibling links and
 * file offsets rest on that numbering. An Image has bytes to patch or measure only once Build has
 * filled it. Separately, ToolLock holds a file lock.
 */
#include "modules/support/NameFileWriter.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <stdexcept>

namespace namefiletest {

namespace {

constexpr size_t kBlock = 1024;
constexpr size_t kEntrySpace = kBlock - 12;

struct Entry {
  std::string key;  // index byte and key text
  int32_t word = 0;
  uint8_t piece = 0x80;
  std::string payload;  // record data, or the child number of a branch entry
};

int CompareKeys(const std::string& a, const std::string& b) {
  int c = std::memcmp(a.data(), b.data(), std::min(a.size(), b.size()));
  if (c) return c;
  return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

size_t EncodedSize(const Entry& e) { return 1 + e.key.size() + 1 + 5 + e.payload.size(); }

void Put16(std::vector<uint8_t>& b, size_t at, int16_t v) {
  b[at] = static_cast<uint8_t>(v & 0xFF);
  b[at + 1] = static_cast<uint8_t>((static_cast<uint16_t>(v) >> 8) & 0xFF);
}

std::string Child(int node) {
  return {static_cast<char>(node & 0xFF), static_cast<char>((node >> 8) & 0xFF)};
}

struct NodeSpec {
  int level = 0;
  int leftmost = -1;
  std::vector<Entry> entries;
  Entry last;  // the greatest entry of the subtree
};

std::vector<uint8_t> Encode(const NodeSpec& n, int left, int right) {
  std::vector<uint8_t> b(kBlock, 0);
  size_t at = 12;
  for (const Entry& e : n.entries) {
    // The length byte counts what follows it, so key, zero byte, word, piece byte and payload may
    // take 255 bytes together; more throws rather than wrapping round.
    size_t length = EncodedSize(e) - 1;
    if (length > 255) throw std::length_error("name-file entry too long");
    b[at++] = static_cast<uint8_t>(length);
    std::memcpy(&b[at], e.key.data(), e.key.size());
    at += e.key.size() + 1;
    uint32_t w = static_cast<uint32_t>(e.word);
    for (int i = 0; i < 4; ++i) b[at++] = static_cast<uint8_t>(w >> (8 * i));
    b[at++] = e.piece;
    std::memcpy(&b[at], e.payload.data(), e.payload.size());
    at += e.payload.size();
  }
  Put16(b, 0, static_cast<int16_t>(n.level));
  Put16(b, 2, static_cast<int16_t>(n.entries.size()));
  Put16(b, 4, static_cast<int16_t>(kBlock - at));
  Put16(b, 6, static_cast<int16_t>(n.leftmost));
  Put16(b, 8, static_cast<int16_t>(right));
  Put16(b, 10, static_cast<int16_t>(left));
  return b;
}

// Groups entries into nodes of at most maxEntries that fit a node.
std::vector<std::vector<Entry>> Group(const std::vector<Entry>& entries, size_t maxEntries) {
  // Starting with one empty group means that no entries still give one leaf, so Build has a root.
  std::vector<std::vector<Entry>> groups(1);
  size_t used = 0;
  for (const Entry& e : entries) {
    if (groups.back().size() >= maxEntries || used + EncodedSize(e) > kEntrySpace) {
      groups.emplace_back();
      used = 0;
    }
    groups.back().push_back(e);
    used += EncodedSize(e);
  }
  return groups;
}

}  // namespace

void Image::Put16(size_t at, int16_t value) { namefiletest::Put16(bytes, at, value); }

size_t Image::EntryOffset(int node, int entry) const {
  // Entries have no offset table, so this walks the length bytes from the start of the node. Take
  // the offsets you need before changing a length byte, since later ones shift with it.
  size_t at = NodeOffset(node) + 12;
  for (int i = 0; i < entry; ++i) at += 1 + bytes[at];
  return at;
}

void Image::Save(const std::string& path) const {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}

Image Build(std::vector<Record> records, const Layout& layout) {
  // Separators are taken from the last entry of a child, which is its greatest only because of
  // this sort. Records equal in index, key and word keep their given order.
  std::stable_sort(records.begin(), records.end(), [](const Record& a, const Record& b) {
    int c = CompareKeys(std::string(1, static_cast<char>(a.index)) + a.key,
                        std::string(1, static_cast<char>(b.index)) + b.key);
    return c ? c < 0 : a.word < b.word;
  });
  std::vector<Entry> entries;
  for (const Record& r : records) {
    const std::string key = std::string(1, static_cast<char>(r.index)) + r.key;
    // Rounds up, and gives empty data one piece so that its record still gets an entry. With
    // maxPiece 100, 250 bytes give (250 + 99) / 100 = 3 pieces, marked 0x00, 0x01 and 0x82, the
    // top bit telling the last.
    size_t pieces = r.data.empty() ? 1 : (r.data.size() + layout.maxPiece - 1) / layout.maxPiece;
    for (size_t p = 0; p < pieces; ++p) {
      Entry e{key, r.word, static_cast<uint8_t>(p | (p + 1 == pieces ? 0x80 : 0)),
              r.data.substr(p * layout.maxPiece, layout.maxPiece)};
      entries.push_back(std::move(e));
    }
  }

  std::vector<NodeSpec> nodes;
  std::vector<int> level;  // node numbers of the level being built
  for (std::vector<Entry>& group : Group(entries, layout.maxLeafEntries)) {
    NodeSpec n;
    // Copied before the move below empties the group; the level above needs it as a separator.
    if (!group.empty()) n.last = group.back();
    n.entries = std::move(group);
    level.push_back(static_cast<int>(nodes.size()));
    nodes.push_back(std::move(n));
  }
  Image image;
  image.leaves = static_cast<int>(nodes.size());
  std::vector<std::pair<int, int>> siblings;  // first and last node of each level
  siblings.emplace_back(0, image.leaves - 1);
  int height = 1;
  while (level.size() > 1) {
    std::vector<int> above;
    for (size_t i = 0; i < level.size();) {
      NodeSpec n;
      n.level = height;
      n.leftmost = level[i];
      size_t j = i + 1;
      // The leftmost child has no entry, so a node takes up to maxBranchEntries + 1 children; each
      // entry joins the greatest entry before a child to that child's number. With
      // maxBranchEntries 2, leaves 0 to 4 give node 5 over 0, 1, 2 and node 6 over 3, 4, then root
      // 7. The limit must be at least 1, or levels would never get shorter and the outer loop
      // would not end.
      for (size_t used = 0; j < level.size() && j - i <= layout.maxBranchEntries; ++j) {
        Entry sep = nodes[static_cast<size_t>(level[j - 1])].last;
        sep.payload = Child(level[j]);
        if (used + EncodedSize(sep) > kEntrySpace) break;
        used += EncodedSize(sep);
        n.entries.push_back(std::move(sep));
      }
      n.last = nodes[static_cast<size_t>(level[j - 1])].last;
      above.push_back(static_cast<int>(nodes.size()));
      nodes.push_back(std::move(n));
      i = j;
    }
    siblings.emplace_back(above.front(), above.back());
    level = std::move(above);
    ++height;
  }

  image.nodeCount = static_cast<int>(nodes.size());
  image.root = static_cast<int16_t>(level.front());
  image.levels = height;
  image.bytes.assign(kBlock, 0);
  const char letters[] = "VALIDATE";
  // The letters go around the two-byte numbers written below at 1, 10, 13 and 21, so neither
  // overwrites the other.
  const size_t offsets[] = {0, 3, 6, 9, 12, 15, 20, 23};
  for (int i = 0; i < 8; ++i) image.bytes[offsets[i]] = static_cast<uint8_t>(letters[i]);
  image.Put16(1, image.root);
  image.Put16(10, static_cast<int16_t>(height));
  image.Put16(13, static_cast<int16_t>(image.nodeCount));
  image.Put16(21, static_cast<int16_t>(image.nodeCount));
  for (int i = 0; i < image.nodeCount; ++i) {
    int left = -1, right = -1;
    // Nodes of one level have consecutive numbers, so the neighbours are i - 1 and i + 1, or -1 at
    // either end of the level.
    for (const auto& [first, lastNode] : siblings) {
      if (i < first || i > lastNode) continue;
      left = i > first ? i - 1 : -1;
      right = i < lastNode ? i + 1 : -1;
    }
    std::vector<uint8_t> b = Encode(nodes[static_cast<size_t>(i)], left, right);
    image.bytes.insert(image.bytes.end(), b.begin(), b.end());
  }
  return image;
}

namespace {

// A letter's place here sets its rank in the I/O index: X is first and becomes A, D is tenth and
// becomes J, so D100 gets the key J00100.
constexpr char kDevices[] = "XYMLBTCFSDWRPIKHAZVN";

std::string Padded(std::string text, size_t size, char pad) {
  text.resize(size - 1, pad);
  text.push_back('\0');
  return text;
}

std::string FiveDigits(const std::string& address) {
  std::string number = address.substr(1);
  return std::string(number.size() < 5 ? 5 - number.size() : 0, '0') + number;
}

}  // namespace

std::string IOKey(const std::string& address) {
  const char* at = std::strchr(kDevices, address.at(0));
  if (!at) throw std::invalid_argument("no such device: " + address);
  std::string key(1, static_cast<char>('A' + (at - kDevices)));
  key += FiveDigits(address);
  return key;
}

std::string NameKey(const std::string& name) {
  std::string key = name.substr(0, 15);
  key.resize(15, ' ');
  for (char& c : key)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return key;
}

std::vector<Record> NameFileRecords(const std::vector<Signal>& signals, const std::vector<Record>& extraIOEntries) {
  std::vector<Record> records = extraIOEntries;
  for (const Signal& s : signals) {
    records.push_back({1, IOKey(s.address), 0x40000000, Padded(s.name, 16, ' ')});
    std::string address = s.address.substr(0, 1) + FiveDigits(s.address);
    address.resize(7, '\0');  // a seven-character address fills the record
    records.push_back({2, NameKey(s.name), 0, address});
    if (!s.comment.empty())
      records.push_back({3, s.address.substr(0, 1) + FiveDigits(s.address), 0, Padded(s.comment, 42, '\0')});
  }
  // IOKey yields first letters from A to T, so this key sorts after those of all signals.
  records.push_back({1, "ZZZZZZ", 0x40000000, Padded("ZZZZZZ", 16, ' ')});
  return records;
}

ToolLock::ToolLock(const std::string& path) : fd_(open(path.c_str(), O_RDWR | O_CLOEXEC)) {
  // Zero start and length cover the whole file, however it grows. The lock belongs to this open
  // file description, so it also conflicts with another open of the file in the same process.
  // F_OFD_SETLK does not wait: a refusal leaves held_ false, as does a failed open.
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  held_ = fd_ >= 0 && fcntl(fd_, F_OFD_SETLK, &lock) == 0;
}

ToolLock::~ToolLock() {
  if (fd_ >= 0) close(fd_);
}

void WriteNameFile(const std::string& path, const std::vector<Signal>& signals, const Layout& layout) {
  Build(NameFileRecords(signals), layout).Save(path);
}

}  // namespace namefiletest
