#include "model/blocks/LegacyProjectReader.h"

#include "platform/CRuntime.h"

namespace {

bool IsBlankChar(char c) { return c == ' ' || c == '\t'; }

size_t SkipBlanks(std::string_view text, size_t from) {
  while (from < text.size() && IsBlankChar(text[from])) ++from;
  return from;
}

// The decimal digits from a position on, as far as they go. Wraps past 32
// bits as the C runtime's conversions do; the properties that take the
// number check its range.
uint32_t DigitsFrom(std::string_view text, size_t i) {
  uint32_t n = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) n = n * 10u + static_cast<uint32_t>(text[i] - '0');
  return n;
}

}  // namespace

// ---------------------------------------------------------------- reading

void LegacyProjectReader::ClearParts() {
  isSection_ = false;
  hasKey_ = false;
  section_ = {};
  key_ = {};
  value_ = {};
}

size_t LegacyProjectReader::ReadRawLine() {
  line_.clear();
  if (atEnd_ || !std::getline(stream_, line_)) {
    atEnd_ = true;
    line_.clear();
    return 0;
  }
  ++lineNumber_;
  // The line feed is gone; without one the line ended the stream.
  size_t taken = line_.size() + (stream_.eof() ? 0 : 1);
  if (!line_.empty() && line_.back() == '\r') line_.pop_back();
  // The format's lines are texts: a NUL ends one's text, as it ends a
  // value of the project's own text file, which every text read here is
  // written to again.
  if (const size_t nul = line_.find('\0'); nul != std::string::npos) line_.resize(nul);
  return taken;
}

bool LegacyProjectReader::ReadLine() {
  ClearParts();
  if (ReadRawLine() == 0) return false;
  std::string_view line = line_;
  size_t start = SkipBlanks(line, 0);
  size_t rest = start;
  if (start < line.size() && line[start] == '[') {
    size_t name = start;
    while (name < line.size() && line[name] == '[') ++name;
    depth_ = static_cast<int>(name - start);
    size_t close = line.find(']', name);
    if (close == std::string_view::npos) close = line.size();
    isSection_ = true;
    section_ = line.substr(name, close - name);
    rest = close;
    while (rest < line.size() && line[rest] == ']') ++rest;
    rest = SkipBlanks(line, rest);
  }
  size_t equals = line.find('=', rest);
  if (equals != std::string_view::npos) {
    hasKey_ = true;
    key_ = line.substr(rest, equals - rest);
    value_ = line.substr(equals + 1);
  }
  return true;
}

bool LegacyProjectReader::ReadRawText() {
  ClearParts();
  if (ReadRawLine() == 0) return false;
  value_ = line_;
  return true;
}

bool LegacyProjectReader::IsBlank() const {
  if (isSection_ || hasKey_) return false;
  return SkipBlanks(line_, 0) == line_.size();
}

// ---------------------------------------------------------------- values

uint32_t LegacyProjectReader::GetUInt() const { return DigitsFrom(value_, SkipBlanks(value_, 0)); }

int32_t LegacyProjectReader::GetInt() const {
  size_t i = SkipBlanks(value_, 0);
  if (i < value_.size() && value_[i] == '-') return static_cast<int32_t>(0u - DigitsFrom(value_, i + 1));
  return static_cast<int32_t>(DigitsFrom(value_, i));
}

double LegacyProjectReader::GetDouble() const {
  double v = 0;
  return crt::ScanDouble(value_, v) ? v : 0.0;
}

// ---------------------------------------------------------------- keywords

int KeywordTable::Find(std::string_view text) {
  const int n = static_cast<int>(rows_.size());
  for (int i = 1; i <= n; ++i) {
    int row = (lastHit_ + i) % n;
    if (row < 0) row += n;
    if (crt::EqualsNoCase(rows_[static_cast<size_t>(row)].keyword, text)) {
      lastHit_ = row;
      return rows_[static_cast<size_t>(row)].id;
    }
  }
  lastHit_ = -1;
  return -1;
}
