#include "modules/ionaming/TextNameSource.h"

#include <cctype>

#include "modules/ionaming/DirectAddress.h"

namespace ionaming {

namespace {

bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

bool EndsQuotedName(char c) { return c == '\'' || c == ';' || c == ':' || (IsSpace(c) && c != ' '); }

bool EndsWord(char c) { return IsSpace(c) || c == ';' || c == ':'; }

}  // namespace

CTextNameSource::CTextNameSource(std::string path, std::string protocol)
    : path_(std::move(path)), protocol_(std::move(protocol)), file_(nullptr, &std::fclose) {
  file_.reset(std::fopen(path_.c_str(), "r"));
  if (!file_) return;
  ParseConfiguration();
  const AddressFlavour flavour = FlavourOf(protocol_);
  if (!index_.Build(CompareNamesNoCase, [flavour](const CNameEntry& a, const CNameEntry& b) {
        return CompareAddresses(a.address, b.address, flavour);
      }))
    file_.reset();
}

CTextNameSource::~CTextNameSource() = default;

int CTextNameSource::CharAt(size_t k) {
  while (bufferPos_ + k >= buffer_.size()) {
    buffer_.erase(0, bufferPos_);
    bufferPos_ = 0;
    char chunk[4096];
    size_t n = std::fread(chunk, 1, sizeof chunk, file_.get());
    if (n == 0) return EOF;
    buffer_.append(chunk, n);
  }
  return static_cast<unsigned char>(buffer_[bufferPos_ + k]);
}

// One line of the file without its line end (CR LF counts as one line end),
// or a piece of kLinePiece characters of a longer line; a line of exactly
// kLinePiece characters is one line.
void CTextNameSource::ReadPiece() {
  line_.clear();
  cursor_ = 0;
  size_t consumed = 0;
  for (;;) {
    const int c = CharAt(0);
    if (c == EOF) break;
    const size_t lineEnd = c == '\n' ? 1 : c == '\r' && CharAt(1) == '\n' ? 2 : 0;
    if (lineEnd) {
      bufferPos_ += lineEnd;
      ++consumed;
      break;
    }
    if (line_.size() == kLinePiece) break;
    line_ += static_cast<char>(c);
    ++bufferPos_;
    ++consumed;
  }
  ++lineCount_;
  lastReadCount_ = consumed;
  visibleEnd_ = line_.size();
}

// A comment reached by the tokens: one that opened and closed on the line
// goes to the entry created last, when that entry has no comment yet and was
// created on the comment's line or the line before. So a comment that ends a
// declaration's line belongs to that declaration, and a comment on a line of
// its own to the declaration just above it.
void CTextNameSource::OfferComment() {
  if (!pending_.present) return;
  pending_.present = false;
  if (lastEntry_ && !lastEntry_->comment &&
      (lastEntryLine_ == pending_.line || lastEntryLine_ == pending_.line - 1))
    lastEntry_->comment = std::move(pending_.text);
}

// Moves on when the tokens have reached the end of the visible line: past a
// comment that was cut off, or to the next line. False at the end of the
// file (also inside a comment that never closes).
bool CTextNameSource::ReadLine() {
  OfferComment();
  if (!inComment_) {
    ReadPiece();
    if (lastReadCount_ == 0) return false;
  } else {
    size_t p = commentResume_;
    for (;;) {
      if (p + 1 < line_.size() && line_[p] == '*' && line_[p + 1] == ')') {
        inComment_ = false;
        p += 2;
        break;
      }
      if (p >= line_.size()) {
        ReadPiece();
        if (lastReadCount_ == 0) return false;
        p = 0;
        continue;
      }
      ++p;
    }
    cursor_ = p;
    visibleEnd_ = line_.size();
  }
  size_t open = line_.find("(*", cursor_);
  if (open != std::string::npos) {
    inComment_ = true;
    commentResume_ = open + 2;
    size_t close = line_.find("*)", open + 2);
    if (close != std::string::npos) pending_ = {line_.substr(open + 2, close - open - 2), lineCount_, true};
    visibleEnd_ = open;
  }
  return true;
}

// The next token; empty at the end of the file.
std::string CTextNameSource::NextToken() {
  for (;;) {
    if (cursor_ >= visibleEnd_) {
      if (!ReadLine()) return {};
      continue;
    }
    const char c = line_[cursor_];
    if (IsSpace(c)) {
      ++cursor_;
      continue;
    }
    if (c == ';') {
      ++cursor_;
      return ";";
    }
    if (c == ':') {
      ++cursor_;
      if (cursor_ < visibleEnd_ && line_[cursor_] == '=') {
        ++cursor_;
        return ":=";
      }
      return ":";
    }
    if (c == '@' && cursor_ + 1 < visibleEnd_ && line_[cursor_ + 1] == '\'') {
      // A quoted name: spaces belong to it; a closing apostrophe is consumed.
      cursor_ += 2;
      const size_t start = cursor_;
      while (cursor_ < visibleEnd_ && !EndsQuotedName(line_[cursor_])) ++cursor_;
      std::string name = line_.substr(start, cursor_ - start);
      if (cursor_ < visibleEnd_ && line_[cursor_] == '\'') ++cursor_;
      if (name.empty()) continue;
      return name;
    }
    const size_t start = cursor_;
    while (cursor_ < visibleEnd_ && !EndsWord(line_[cursor_])) ++cursor_;
    return line_.substr(start, cursor_ - start);
  }
}

void CTextNameSource::ParseConfiguration() {
  std::string token = NextToken();
  while (!token.empty() && token != "CONFIGURATION") token = NextToken();
  while (!token.empty() && token != "RESOURCE") token = NextToken();
  for (;;) {
    while (!token.empty() && token != "VAR_GLOBAL") token = NextToken();
    if (token.empty()) return;
    ParseBlock(token);
  }
}

// From VAR_GLOBAL to END_VAR (or the end of the file). Every token is a
// candidate name; one followed by AT and an address is a declaration.
void CTextNameSource::ParseBlock(std::string& token) {
  token = NextToken();
  if (token == "CONSTANT") token = NextToken();
  if (token == "RETAIN") token = NextToken();
  while (!token.empty() && token != "END_VAR") {
    std::string name = std::move(token);
    token = NextToken();
    std::string address;
    bool located = false;
    if (token == "AT") {
      token = NextToken();
      address = token;
      located = true;
      if (address.starts_with('%')) ConvertDirectAddress(address, protocol_);
    }
    if (token == ";") token = NextToken();
    if (located && !address.empty()) {
      CNameEntry* entry = index_.Add(std::move(name), std::move(address));
      if (!entry) return;
      lastEntry_ = entry;
      lastEntryLine_ = lineCount_;
    }
  }
}

int CTextNameSource::IOToName(const std::string& io, std::string& name) {
  if (io.empty()) return 0;
  const CNameEntry* e = index_.ByAddress().Find(CNameEntry{{}, io, {}});
  if (!e) return 0;
  name = e->name;
  return 1;
}

int CTextNameSource::NameToIO(const std::string& name, std::string& io) {
  if (name.empty()) return 0;
  const CNameEntry* e = index_.ByName().Find(CNameEntry{name, {}, {}});
  if (!e) return 0;
  io = e->address;
  return 1;
}

int CTextNameSource::IOToComment(const std::string& io, std::string& comment) {
  if (io.empty()) return 0;
  const CNameEntry* e = index_.ByAddress().Find(CNameEntry{{}, io, {}});
  if (!e || !e->comment) return 0;
  comment = *e->comment;
  return 1;
}

int CTextNameSource::FindGE(Order order, const std::string& key, std::string& io, std::string& name) {
  const CNameEntry* e = View(order).FindGE(order == Order::IO ? CNameEntry{{}, key, {}} : CNameEntry{key, {}, {}});
  if (!e) return 0;
  io = e->address;
  name = e->name;
  return 1;
}

int CTextNameSource::Find(Order order, Step step, std::string& io, std::string& name) {
  const CNameEntry* e = View(order).Move(step);
  if (!e) return 0;
  io = e->address;
  name = e->name;
  return 1;
}

}  // namespace ionaming
