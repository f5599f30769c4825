/*
 * Stores facts about driver libraries in a small binary file and serves them to the next scan. The
 * constructor reads and decodes the file into a map by path; the scan then looks up keys with
 * Find, stores newly read facts with Put and removes paths with Forget. Loaded entries start as
 * unseen, and only Find and Put mark them, so Save belongs after the scan: what is still unmarked
 * by then is left out. The changed_ flag records whether the map has moved away from the file,
 * which lets Save skip needless writes.
 */
#include "drivers/host/DriverFactsCache.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/IniFile.h"
#include "platform/Profile.h"

namespace {

// "JVQDRVC" and a line end, then the format's version.
constexpr char kMagic[8] = {'J', 'V', 'Q', 'D', 'R', 'V', 'C', '\n'};
constexpr uint32_t kFormatVersion = 1;
constexpr uint32_t kNanosecondsPerSecond = 1000000000u;

// The cast to unsigned char keeps the sum the same whether plain char is signed or not; the
// multiplication wraps modulo 2^64 by design.
uint64_t Checksum(const char* data, size_t size) {
  uint64_t hash = 0xcbf29ce484222325ull;  // FNV-1a
  for (size_t i = 0; i < size; ++i) {
    hash ^= static_cast<unsigned char>(data[i]);
    hash *= 0x100000001b3ull;
  }
  return hash;
}

// Builds the file's bytes with the lowest byte first, whatever the byte order of the machine: a
// uint32_t of 1 becomes 01 00 00 00.
class Writer {
 public:
  template <class T>
  void Put(T value) {
    auto v = static_cast<std::make_unsigned_t<T>>(value);
    for (size_t i = 0; i < sizeof(T); ++i) bytes_.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  }
  // The length takes two bytes, so text must not exceed 65535 bytes.
  void PutText(const std::string& text) {
    Put(static_cast<uint16_t>(text.size()));
    bytes_ += text;
  }
  void PutBytes(const char* data, size_t size) { bytes_.append(data, size); }
  std::string& Bytes() { return bytes_; }

 private:
  std::string bytes_;
};

// Reads little-endian values from a bounded span; any read past the end
// marks the whole read as failed.
class Reader {
 public:
  Reader(const char* data, size_t size) : data_(data), size_(size) {}
  // A read that does not fit gives zero and leaves the position alone. Failure is sticky, so a
  // caller may read a whole record and check Failed() once afterwards.
  template <class T>
  T Get() {
    if (!Has(sizeof(T))) return T{};
    std::make_unsigned_t<T> v = 0;
    for (size_t i = 0; i < sizeof(T); ++i)
      v |= static_cast<std::make_unsigned_t<T>>(static_cast<unsigned char>(data_[at_ + i])) << (8 * i);
    at_ += sizeof(T);
    return static_cast<T>(v);
  }
  std::string GetText(size_t maxLength) {
    const size_t length = Get<uint16_t>();
    if (length > maxLength || !Has(length)) {
      failed_ = true;
      return {};
    }
    std::string text(data_ + at_, length);
    at_ += length;
    return text;
  }
  // Compares with the bytes that remain instead of adding n to at_, which could overflow. at_
  // never passes size_, so the subtraction cannot wrap.
  bool Has(size_t n) {
    if (failed_ || size_ - at_ < n) failed_ = true;
    return !failed_;
  }
  bool Failed() const { return failed_; }
  bool AtEnd() const { return at_ == size_; }

 private:
  const char* data_;
  size_t size_;
  size_t at_ = 0;
  bool failed_ = false;
};

// An empty file gives an empty string, not nullopt, so the constructor treats it as damaged rather
// than as absent.
std::optional<std::string> ReadBounded(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  std::optional<std::string> result;
  // The status comes from the open descriptor, so it describes the very file that is read even if
  // the path is replaced meanwhile.
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size >= 0 &&
      static_cast<uint64_t>(st.st_size) <= DriverFactsCache::kMaxFileSize) {
    // One byte more than the status says, to see a file that grew since.
    std::string bytes(static_cast<size_t>(st.st_size) + 1, '\0');
    size_t got = 0;
    bool ok = true;
    while (got < bytes.size()) {
      const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) ok = false;
      if (n <= 0) break;
      got += static_cast<size_t>(n);
    }
    // With a status size of 100 the buffer holds 101 bytes: 101 read means the file grew, 99 that
    // it shrank, and both are refused.
    if (ok && got == static_cast<size_t>(st.st_size)) {
      bytes.resize(got);
      result = std::move(bytes);
    }
  }
  ::close(fd);
  return result;
}

}  // namespace

// The change time is kept beside the modification time because a program can set the latter back,
// while the system updates the former on its own.
DriverFileKey DriverFileKey::Of(const std::string& path, const struct stat& status) {
  DriverFileKey key;
  key.path = path;
  key.size = static_cast<uint64_t>(status.st_size);
  key.inode = static_cast<uint64_t>(status.st_ino);
  key.modifiedSec = static_cast<int64_t>(status.st_mtim.tv_sec);
  key.modifiedNsec = static_cast<uint32_t>(status.st_mtim.tv_nsec);
  key.changedSec = static_cast<int64_t>(status.st_ctim.tv_sec);
  key.changedNsec = static_cast<uint32_t>(status.st_ctim.tv_nsec);
  return key;
}

// nullopt means the series was never asked, which differs from a stored answer of 0.
std::optional<int16_t> DriverFacts::AnswerFor(const std::string& series) const {
  for (const auto& [name, answer] : terminalAnswers)
    if (name == series) return answer;
  return std::nullopt;
}

std::string DriverFactsCache::DefaultPath() { return UserCacheFolder() + "/JVQ-drivers.cache"; }

// The order and widths here must match Decode. A change of layout needs a new kFormatVersion, so
// that files in the old layout are refused instead of misread.
std::string DriverFactsCache::Encode(const std::vector<std::pair<DriverFileKey, DriverFacts>>& entries) {
  Writer w;
  w.PutBytes(kMagic, sizeof kMagic);
  w.Put(kFormatVersion);
  w.Put(static_cast<uint32_t>(entries.size()));
  for (const auto& [key, facts] : entries) {
    w.PutText(key.path);
    w.Put(key.size);
    w.Put(key.inode);
    w.Put(key.modifiedSec);
    w.Put(key.modifiedNsec);
    w.Put(key.changedSec);
    w.Put(key.changedNsec);
    w.Put(facts.paldorNaming);
    w.Put(facts.versionHigh);
    w.Put(facts.versionLow);
    w.Put(static_cast<uint16_t>(facts.terminalAnswers.size()));
    for (const auto& [series, answer] : facts.terminalAnswers) {
      w.PutText(series);
      w.Put(answer);
    }
  }
  // The sum is computed before Put appends it, so it covers all bytes but its own eight.
  w.Put(Checksum(w.Bytes().data(), w.Bytes().size()));
  return std::move(w.Bytes());
}

std::optional<std::vector<std::pair<DriverFileKey, DriverFacts>>> DriverFactsCache::Decode(
    const std::string& bytes) {
  // Magic, version and count take 16 bytes; with the checksum, the shortest valid file has 24
  // bytes and holds no entries.
  constexpr size_t kHeader = sizeof kMagic + 8;
  if (bytes.size() < kHeader + sizeof(uint64_t) || bytes.size() > kMaxFileSize) return std::nullopt;
  if (std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) return std::nullopt;
  const size_t body = bytes.size() - sizeof(uint64_t);
  Reader check(bytes.data() + body, sizeof(uint64_t));
  if (check.Get<uint64_t>() != Checksum(bytes.data(), body)) return std::nullopt;

  Reader r(bytes.data() + sizeof kMagic, body - sizeof kMagic);
  if (r.Get<uint32_t>() != kFormatVersion) return std::nullopt;
  const uint32_t count = r.Get<uint32_t>();
  // Checked before reserve, so a wrong count cannot ask for a huge allocation.
  if (count > kMaxEntries) return std::nullopt;
  std::vector<std::pair<DriverFileKey, DriverFacts>> entries;
  entries.reserve(count);
  for (uint32_t i = 0; i < count && !r.Failed(); ++i) {
    DriverFileKey key;
    DriverFacts facts;
    key.path = r.GetText(kMaxPathLength);
    key.size = r.Get<uint64_t>();
    key.inode = r.Get<uint64_t>();
    key.modifiedSec = r.Get<int64_t>();
    key.modifiedNsec = r.Get<uint32_t>();
    key.changedSec = r.Get<int64_t>();
    key.changedNsec = r.Get<uint32_t>();
    facts.paldorNaming = r.Get<int16_t>();
    facts.versionHigh = r.Get<uint32_t>();
    facts.versionLow = r.Get<uint32_t>();
    const uint16_t answers = r.Get<uint16_t>();
    if (key.path.empty() || answers > kMaxAnswers || key.modifiedNsec >= kNanosecondsPerSecond ||
        key.changedNsec >= kNanosecondsPerSecond)
      return std::nullopt;
    for (uint16_t a = 0; a < answers && !r.Failed(); ++a) {
      std::string series = r.GetText(kMaxSeriesLength);
      const int16_t answer = r.Get<int16_t>();
      // AnswerFor gives the first match only, so a second answer for a series could never be
      // reached; the file is refused as a whole.
      if (facts.AnswerFor(series)) return std::nullopt;
      facts.terminalAnswers.emplace_back(std::move(series), answer);
    }
    entries.emplace_back(std::move(key), std::move(facts));
  }
  // Covers every read above, and also refuses bytes left over after the last entry.
  if (r.Failed() || !r.AtEnd()) return std::nullopt;
  return entries;
}

DriverFactsCache::DriverFactsCache(std::string path) : path_(std::move(path)) {
  const std::optional<std::string> bytes = ReadBounded(path_);
  if (!bytes) return;
  auto entries = Decode(*bytes);
  if (!entries) {
    changed_ = true;  // written anew on save
    return;
  }
  for (auto& [key, facts] : *entries) {
    // Copied first because moving key into the Entry would empty the string that emplace is about
    // to use as the map key.
    const std::string path = key.path;
    if (!entries_.emplace(path, Entry{std::move(key), std::move(facts)}).second) {
      // The same path twice: not a file this program wrote.
      entries_.clear();
      changed_ = true;
      return;
    }
  }
}

// The pointer refers into a map node: adding other entries leaves it valid, erasing this path does
// not. An entry whose key differs stays unseen, so it is replaced by Put or dropped by Save.
DriverFacts* DriverFactsCache::Find(const DriverFileKey& key) {
  auto it = entries_.find(key.path);
  if (it == entries_.end() || !(it->second.key == key)) return nullptr;
  it->second.seen = true;
  return &it->second.facts;
}

DriverFacts& DriverFactsCache::Put(const DriverFileKey& key, DriverFacts facts) {
  changed_ = true;
  Entry& entry = entries_[key.path];
  entry = Entry{key, std::move(facts), true};
  return entry.facts;
}

// Pass the facts that Find or Put returned, so that the answer lands in the entry Save writes. The
// limits are those of Decode, which would refuse the whole file over one entry beyond them.
void DriverFactsCache::AddAnswer(DriverFacts& facts, const std::string& series, int16_t answer) {
  if (facts.AnswerFor(series) || series.size() > kMaxSeriesLength || facts.terminalAnswers.size() >= kMaxAnswers)
    return;
  facts.terminalAnswers.emplace_back(series, answer);
  changed_ = true;
}

void DriverFactsCache::Forget(const std::string& path) {
  if (entries_.erase(path)) changed_ = true;
}

void DriverFactsCache::Save() {
  std::vector<std::pair<DriverFileKey, DriverFacts>> kept;
  bool dropped = false;
  for (const auto& [path, entry] : entries_) {
    // Decode refuses a file with a longer path, so such an entry is left out to keep the others
    // readable.
    if (entry.seen && entry.key.path.size() <= kMaxPathLength)
      kept.emplace_back(entry.key, entry.facts);
    else
      dropped = true;
  }
  // An entry left out changes the content without setting changed_, hence the second flag.
  if (!changed_ && !dropped) return;
  if (kept.size() > kMaxEntries) kept.resize(kMaxEntries);
  const std::string bytes = Encode(kept);
  const size_t slash = path_.rfind('/');
  if (slash != std::string::npos && slash > 0 && !MakePrivateFolders(path_.substr(0, slash))) return;
  // The temporary file lies in the same folder, so rename stays within one file system and
  // replaces the old file in one step.
  std::string temporary = path_ + ".tmp-XXXXXX";
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) return;
  size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    written += static_cast<size_t>(n);
  }
  // No sync: a file cut short by a crash fails its checksum and is made again.
  if (::close(fd) != 0 || written != bytes.size() || ::rename(temporary.c_str(), path_.c_str()) != 0) {
    ::unlink(temporary.c_str());
    return;
  }
  // Reached only after the rename, so after a failed save a later call tries again.
  changed_ = false;
}
