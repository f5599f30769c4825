#include "model/core/TextFileContext.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstring>

#include "model/core/Progress.h"
#include "platform/Archive.h"
#include "platform/CRuntime.h"
#include "platform/FileException.h"
#include "platform/LineText.h"

namespace {

// The room a written text starts with: a small project's whole file.
constexpr size_t kWriteReserve = 409600;

// One count for every context of every thread, so that no two lines share a
// number whichever thread reads them.
uint64_t NextSerial() {
  static std::atomic<uint64_t> last{0};
  return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

}  // namespace

TextFileContext::~TextFileContext() {
  // A context destroyed while writing has not been closed on purpose: an
  // exception is on its way, so nothing half-written reaches the file.
  if (mode_ != Mode::Closed) Abort();
}

void TextFileContext::Reset() {
  mode_ = Mode::Closed;
  text_.clear();
  text_.shrink_to_fit();
  readBuf_.clear();
  readBuf_.shrink_to_fit();
  readPos_ = 0;
  depth_ = 0;
  line_.clear();
  atEnd_ = false;
  parsed_ = false;
  serial_ = NextSerial();
}

bool TextFileContext::Open(const std::string& fileName, bool forReading) {
  Reset();
  fileName_ = fileName;
  if (forReading) {
    std::vector<uint8_t> bytes = Archive::ReadFile(fileName);
    readBuf_.assign(bytes.begin(), bytes.end());
    mode_ = Mode::Read;
  } else {
    // Fail early when the target folder cannot take the file.
    std::string dir = fileName;
    size_t slash = dir.rfind('/');
    dir = slash == std::string::npos ? "." : dir.substr(0, slash == 0 ? 1 : slash);
    if (::access(dir.c_str(), W_OK) != 0) ThrowFileErrno(errno, fileName, "cannot create");
    struct stat st {};
    if (::stat(fileName.c_str(), &st) == 0 && ::access(fileName.c_str(), W_OK) != 0)
      ThrowFileErrno(errno, fileName, "cannot write");
    text_.reserve(kWriteReserve);
    toFile_ = true;
    mode_ = Mode::Write;
  }
  return true;
}

void TextFileContext::OpenText(std::string text, std::string name) {
  Reset();
  fileName_ = std::move(name);
  readBuf_ = std::move(text);
  mode_ = Mode::Read;
}

void TextFileContext::OpenMemory() {
  Reset();
  text_.reserve(kWriteReserve);
  toFile_ = false;
  mode_ = Mode::Write;
}

std::string TextFileContext::TakeText() {
  std::string out = std::move(text_);
  text_.clear();
  return out;
}

void TextFileContext::Close() {
  if (mode_ == Mode::Write && toFile_) {
    Archive ar;
    ar.WriteBytes(text_.data(), text_.size());
    try {
      ar.SaveToFile(fileName_);
    } catch (...) {
      Reset();
      throw;
    }
    Reset();
    return;
  }
  if (mode_ == Mode::Write) {
    // Memory writing: keep the text for TakeText.
    std::string keep = std::move(text_);
    Reset();
    text_ = std::move(keep);
    return;
  }
  Reset();
}

void TextFileContext::Abort() { Reset(); }

void TextFileContext::WriteIndentedLine(int depth, std::string_view text) {
  for (int i = 0; i < depth; ++i) text_.append("    ");
  text_.append(text);
  text_.push_back('\n');
}

void TextFileContext::WriteEmptyLine() { text_.push_back('\n'); }

void TextFileContext::WriteSectionHeader(std::string_view keyword) {
  std::string line;
  line.reserve(keyword.size() + 2 * (depth_ + 1));
  line.append(static_cast<size_t>(depth_ + 1), '[');
  line.append(keyword);
  line.append(static_cast<size_t>(depth_ + 1), ']');
  WriteIndentedLine(depth_, line);
}

// A line holds what reading it gives back: no tab at the value's start
// (reading passes over them) and nothing from a line break or a NUL on (a
// value read from an archive may hold one: a line break would end its line
// and start lines of its own, and a value's reader stops at a NUL).
std::string_view TextFileContext::LineValue(std::string_view value) { return LineText(value); }

bool TextFileContext::WriteKeyValue(std::string_view key, std::string_view value, int arrayIndex) {
  char digits[16];
  size_t indexLength = 0;
  if (arrayIndex >= 0) {
    digits[0] = '_';
    indexLength = static_cast<size_t>(std::to_chars(digits + 1, digits + sizeof digits, arrayIndex).ptr - digits);
  }
  value = LineValue(value);
  // The parts go on the end of the text as they are: the text's room is
  // reserved ahead and grows by doubling, nothing is filled in to be
  // copied over.
  text_.append(4 * static_cast<size_t>(depth_), ' ');
  text_.append(key);
  text_.append(digits, indexLength);
  text_.push_back('=');
  text_.append(value);
  text_.push_back('\n');
  return true;
}

bool TextFileContext::WriteInt(std::string_view key, int32_t value, int arrayIndex) {
  return WriteKeyValue(key, crt::Itoa(value), arrayIndex);
}

bool TextFileContext::WriteUInt(std::string_view key, uint32_t value, int arrayIndex) {
  return WriteKeyValue(key, crt::Ultoa(value), arrayIndex);
}

bool TextFileContext::WriteDouble(std::string_view key, double value, int arrayIndex) {
  return WriteKeyValue(key, crt::FormatG(value), arrayIndex);
}

bool TextFileContext::NextLine() {
  parsed_ = false;
  serial_ = NextSerial();
  line_.clear();
  if (readPos_ >= readBuf_.size()) {
    atEnd_ = true;
    SetProgressPosition(readPos_);
    return false;
  }
  // The line's text ends at a line feed or a carriage return; whatever
  // follows a carriage return up to the line feed is dropped. Long lines are
  // read whole, so every value written is read back as it was.
  const char* data = readBuf_.data();
  size_t n = readBuf_.size();
  size_t start = readPos_;
  size_t lf = start;
  const void* hit = std::memchr(data + start, '\n', n - start);
  lf = hit ? static_cast<size_t>(static_cast<const char*>(hit) - data) : n;
  size_t end = start;
  const void* cr = std::memchr(data + start, '\r', lf - start);
  end = cr ? static_cast<size_t>(static_cast<const char*>(cr) - data) : lf;
  line_.assign(data + start, end - start);
  readPos_ = lf < n ? lf + 1 : n;
  // The first line reports at once (the window is served from the start),
  // then every kProgressStepsPerReport-th.
  if (start == 0 || progress_.Due()) SetProgressPosition(readPos_);
  return true;
}

void TextFileContext::Parse() const {
  if (parsed_) return;
  parsed_ = true;
  isSection_ = isKey_ = false;
  section_ = key_ = value_ = {};
  const char* s = line_.data();
  const size_t n = line_.size();
  size_t i = 0;
  // The indentation comes in steps of four blanks: taken four at a time.
  while (i + 4 <= n && std::memcmp(s + i, "    ", 4) == 0) i += 4;
  while (i < n && (s[i] == ' ' || s[i] == '\t')) ++i;
  if (i == n) return;
  if (s[i] == '[') {
    const void* close = std::memchr(s + i, ']', n - i);
    const size_t end = close ? static_cast<size_t>(static_cast<const char*>(close) - s) : n;
    section_ = std::string_view(s + i, end - i);
    isSection_ = true;
    return;
  }
  // The key runs to the first blank, tab or '='; only blanks and tabs may
  // stand between it and the '='.
  const void* equals = std::memchr(s + i, '=', n - i);
  if (!equals) return;
  const size_t e = static_cast<size_t>(static_cast<const char*>(equals) - s);
  size_t k = i;
  while (k < e && s[k] != ' ' && s[k] != '\t') ++k;
  for (size_t b = k; b < e; ++b)
    if (s[b] != ' ' && s[b] != '\t') return;
  key_ = std::string_view(s + i, k - i);
  // The value is what a line of it would hold: the tabs after the '='
  // passed over, and nothing from a NUL or a carriage return on, which no
  // save writes (a value holding one would open to more than its save gives
  // back).
  value_ = LineValue(std::string_view(s + e + 1, n - e - 1));
  isKey_ = true;
}

bool TextFileContext::IsSectionLine() const {
  Parse();
  return isSection_;
}

bool TextFileContext::IsKeyLine() const {
  Parse();
  return isKey_;
}

bool TextFileContext::IsEmptyLine() const {
  Parse();
  return !isSection_ && !isKey_ && line_.empty();
}

std::string TextFileContext::GetSectionName() const {
  Parse();
  if (!isSection_) return {};
  size_t i = 0;
  while (i < section_.size() && section_[i] == '[') ++i;
  return std::string(section_.substr(i));
}

int TextFileContext::GetSectionDepth() const {
  Parse();
  if (!isSection_) return 0;
  int n = 0;
  while (static_cast<size_t>(n) < section_.size() && section_[static_cast<size_t>(n)] == '[') ++n;
  return n;
}

bool TextFileContext::IsDeeperSection() const { return IsSectionLine() && GetSectionDepth() > depth_; }

std::string_view TextFileContext::GetKey() const {
  Parse();
  return key_;
}

bool TextFileContext::GetKey(char* buffer, size_t size) const {
  Parse();
  if (!isKey_ || size == 0 || key_.size() > size - 1) return false;
  std::memcpy(buffer, key_.data(), key_.size());
  buffer[key_.size()] = '\0';
  return true;
}

bool TextFileContext::KeyMatches(std::string_view name, int arrayIndex) const {
  Parse();
  if (!isKey_) return false;
  if (arrayIndex < 0) return key_ == name;
  if (arrayIndex == 0 && key_ == name) return true;
  if (key_.size() <= name.size() + 1 || key_.substr(0, name.size()) != name || key_[name.size()] != '_')
    return false;
  char digits[16];
  const auto end = std::to_chars(digits, digits + sizeof digits, arrayIndex).ptr;
  return key_.substr(name.size() + 1) == std::string_view(digits, static_cast<size_t>(end - digits));
}

bool TextFileContext::KeyMatches(const char* name, int arrayIndex) const {
  // Most lines are tried against keys they do not carry: tell those apart
  // by their first characters before measuring the name.
  Parse();
  if (!isKey_ || !name) return false;
  size_t i = 0;
  while (name[i] != '\0' && i < key_.size() && key_[i] == name[i]) ++i;
  if (name[i] != '\0') return false;
  return KeyMatches(std::string_view(name, i), arrayIndex);
}

std::string_view TextFileContext::GetValue() const {
  Parse();
  return value_;
}

bool TextFileContext::HasValue() const {
  Parse();
  return isKey_;
}

bool TextFileContext::ReadInt(int32_t& out) const {
  if (!HasValue()) return false;
  out = crt::Atoi(value_);
  return true;
}

bool TextFileContext::ReadWord(uint32_t& out) const {
  if (!HasValue()) return false;
  int32_t v = crt::Atol(value_);
  if (v != 0) {
    out = (v < 0 || v > 65535) ? 0 : static_cast<uint32_t>(v);
  } else {
    out = crt::EqualsNoCase(value_, "TRUE") ? 1 : 0;
  }
  return true;
}

bool TextFileContext::ReadScanf(uint32_t& out) const {
  if (!HasValue()) return false;
  return crt::ScanULong(value_, out);
}

bool TextFileContext::ReadDouble(double& out) const {
  if (!HasValue()) return false;
  out = crt::Atof(value_);
  return true;
}

bool TextFileContext::ReadChars(char* buffer, size_t n) const {
  if (!HasValue() || n == 0) return false;
  size_t len = value_.size() < n - 1 ? value_.size() : n - 1;
  // An empty value may have no data at all.
  if (len != 0) std::memcpy(buffer, value_.data(), len);
  buffer[len] = '\0';
  return true;
}

bool TextFileContext::ReadString(std::string& out) const {
  if (!HasValue()) return false;
  out.assign(value_);
  return true;
}

void TextFileContext::SkipSection() {
  while (NextLine()) {
    if (IsSectionLine() && GetSectionDepth() <= depth_ + 1) return;
  }
}
