#pragma once
// The wire form of the tag-server protocol (TagServerProtocol.md describes
// it): frames, operation codes, and a writer and a bounded reader of frame
// payloads. Shared by the client library and the test server.

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qsb::wire {

// A frame: 32-bit length of what follows, 16-bit kind, 32-bit sequence,
// payload. The length is at least 6 and at most kMaxFrame.
inline constexpr uint32_t kMaxFrame = 16u << 20;
inline constexpr size_t kFrameHead = 10;

enum Op : uint16_t {
  kOpen = 1,
  kClose = 2,
  kLogin = 3,
  kEnumerateSQL = 4,
  kEnumerateAdded = 5,
  kEnumerateChanged = 6,
  kEnumerateDeleted = 7,
  kFetchNodes = 8,
  kAddNodes = 9,
  kModifyNodes = 10,
  kLockNodes = 11,
  kUnlockNodes = 12,
  kAddTag = 13,
  kDeleteTag = 14,
  kLookUpTag = 15,
  kClearAdded = 16,
  kClearChanged = 17,
  kClearDeleted = 18,
};
inline constexpr uint16_t kAnswer = 0x8000;  // kind of an answer: kAnswer | op
inline constexpr uint16_t kNotify = 0x4000;  // kind of a change notification

// A kind a server sends: the answer of an operation, or a notification.
inline constexpr bool IsServerFrameKind(uint16_t kind) {
  const uint16_t op = static_cast<uint16_t>(kind & ~kAnswer);
  return kind == kNotify || ((kind & kAnswer) && op >= kOpen && op <= kClearDeleted);
}

// Discovery datagrams.
inline constexpr std::string_view kDiscoveryAsk = "TSPD";
inline constexpr std::string_view kDiscoveryAnswer = "TSPA";

// The longest text field of a payload (texts are 16-bit length + bytes).
inline constexpr size_t kMaxText = 4096;
// The most ids of one id list.
inline constexpr uint32_t kMaxIds = 1u << 20;

class Writer {
 public:
  void U16(uint16_t v) { Raw(&v, 2); }
  void I32(int32_t v) { Raw(&v, 4); }
  void U32(uint32_t v) { Raw(&v, 4); }
  void Text(std::string_view s) {
    if (s.size() > kMaxText) s = s.substr(0, kMaxText);
    U16(static_cast<uint16_t>(s.size()));
    Raw(s.data(), s.size());
  }
  void Blob(const void* p, size_t n) {
    U32(static_cast<uint32_t>(n));
    Raw(p, n);
  }
  void Raw(const void* p, size_t n) {
    if (n == 0) return;
    size_t at = bytes_.size();
    bytes_.resize(at + n);
    std::memcpy(bytes_.data() + at, p, n);
  }
  // A zero-ended id list as a count and the ids.
  void Ids(const int32_t* ids) {
    std::vector<int32_t> list;
    for (; ids && *ids; ++ids) list.push_back(*ids);
    U32(static_cast<uint32_t>(list.size()));
    for (int32_t id : list) I32(id);
  }
  const std::vector<uint8_t>& Bytes() const { return bytes_; }
  std::vector<uint8_t>& Bytes() { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
};

// Reads a payload; every read is checked against the end, and a failed read
// leaves the reader failed (every later read fails too).
class Reader {
 public:
  Reader(const uint8_t* data, size_t size) : p_(data), end_(data + size) {}
  explicit Reader(const std::vector<uint8_t>& v) : Reader(v.data(), v.size()) {}

  bool Ok() const { return ok_; }
  size_t Left() const { return ok_ ? static_cast<size_t>(end_ - p_) : 0; }
  bool AtEnd() const { return ok_ && p_ == end_; }

  uint16_t U16() { return Number<uint16_t>(); }
  int32_t I32() { return Number<int32_t>(); }
  uint32_t U32() { return Number<uint32_t>(); }
  std::string Text() {
    uint16_t n = U16();
    if (n > kMaxText) ok_ = false;
    const uint8_t* b = Take(n);
    return b ? std::string(reinterpret_cast<const char*>(b), n) : std::string();
  }
  // A 32-bit length and that many bytes, at most `limit`.
  std::vector<uint8_t> Blob(size_t limit = kMaxFrame) {
    uint32_t n = U32();
    if (n > limit) ok_ = false;
    const uint8_t* b = Take(n);
    return b ? std::vector<uint8_t>(b, b + n) : std::vector<uint8_t>();
  }
  bool Raw(void* out, size_t n) {
    const uint8_t* b = Take(n);
    if (b) std::memcpy(out, b, n);
    return b != nullptr;
  }
  // An id list with a terminating zero appended.
  std::vector<int32_t> Ids() {
    uint32_t n = U32();
    if (n > kMaxIds || n > Left() / 4) ok_ = false;
    std::vector<int32_t> ids;
    for (uint32_t i = 0; ok_ && i < n; ++i) ids.push_back(I32());
    ids.push_back(0);
    return ids;
  }
  const uint8_t* Take(size_t n) {
    if (!ok_ || static_cast<size_t>(end_ - p_) < n) {
      ok_ = false;
      return nullptr;
    }
    const uint8_t* b = p_;
    p_ += n;
    return b;
  }

 private:
  template <class T>
  T Number() {
    T v{};
    Raw(&v, sizeof v);
    return v;
  }
  const uint8_t* p_;
  const uint8_t* end_;
  bool ok_ = true;
};

// A whole frame: head then payload.
inline std::vector<uint8_t> MakeFrame(uint16_t kind, uint32_t sequence, const std::vector<uint8_t>& payload) {
  Writer w;
  w.U32(static_cast<uint32_t>(payload.size() + 6));
  w.U16(kind);
  w.U32(sequence);
  w.Raw(payload.data(), payload.size());
  return std::move(w.Bytes());
}

// A frame as read: its kind, sequence and payload.
struct Frame {
  uint16_t kind = 0;
  uint32_t sequence = 0;
  std::vector<uint8_t> payload;
};

// "host[:port]" as a host and a port (kDefaultPort without one); nothing when
// the port is not a number from 1 to 65535 or the host is empty.
struct HostPort {
  std::string host;
  uint16_t port = 0;
};
std::optional<HostPort> ParseAddress(std::string_view address, uint16_t defaultPort);

}  // namespace qsb::wire
