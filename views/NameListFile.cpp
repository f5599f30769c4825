#include "views/NameListFile.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <utility>

#include <sys/stat.h>
#include <unistd.h>

#include "drivers/host/DPLCDriver.h"
#include "model/contents/IONaming.h"
#include "model/core/CurrentContext.h"
#include "model/core/OemText.h"
#include "model/core/TextFileContext.h"

namespace {

constexpr int kMaxPosition = 99;

int ClampPosition(int position) { return std::clamp(position, 0, kMaxPosition); }

std::string TrimBlanks(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  const size_t last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

std::string TrimLeadingBlanks(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : text.substr(first);
}

bool StartsWith(const std::string& text, const char* prefix) {
  return text.compare(0, std::strlen(prefix), prefix) == 0;
}

// A text that may travel in the driver's key=value configuration: besides
// what the driver's transaction string cannot carry, no control character.
bool IsSafePairText(const std::string& text) {
  if (!IsSafeDriverConfigText(text)) return false;
  return std::none_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}

}  // namespace

NameListFile::~NameListFile() { Close(); }

int NameListFile::OpenWrite(const std::string& path) {
  if (file_) return status_;
  // Written beside the target and renamed over it on Close.
  std::string temp = path + ".XXXXXX";
  const int fd = mkstemp(temp.data());
  if (fd < 0) return status_ = 0;
  file_ = fdopen(fd, "wb");
  if (!file_) {
    ::close(fd);
    std::remove(temp.c_str());
    return status_ = 0;
  }
  fchmod(fd, 0644);
  path_ = path;
  tempPath_ = temp;
  writing_ = true;
  failed_ = false;
  return status_ = 1;
}

int NameListFile::OpenRead(const std::string& path) {
  if (file_) return 0;
  file_ = std::fopen(path.c_str(), "rb");
  if (!file_) return status_ = 0;
  path_ = path;
  reading_ = true;
  return status_ = 1;
}

bool NameListFile::Close() {
  if (!file_) return false;
  bool ok = std::fflush(file_) == 0 && !failed_;
  if (writing_) ok = ok && fsync(fileno(file_)) == 0;
  ok = std::fclose(file_) == 0 && ok;
  file_ = nullptr;
  if (writing_) {
    if (!ok || std::rename(tempPath_.c_str(), path_.c_str()) != 0) std::remove(tempPath_.c_str());
  }
  tempPath_.clear();
  status_ = 0;
  writing_ = reading_ = false;
  return true;
}

int NameListFile::IsOpen() { return status_ = file_ != nullptr ? 1 : 0; }

void NameListFile::SetColumns(int namePosition, int addressPosition, int commentPosition) {
  namePosition_ = ClampPosition(namePosition);
  addressPosition_ = ClampPosition(addressPosition);
  commentPosition_ = ClampPosition(commentPosition);
}

void NameListFile::Rewind() {
  if (file_) std::rewind(file_);
}

bool NameListFile::ReadLine(std::string& line, bool& tooLong) {
  line.clear();
  tooLong = false;
  int c = getc_unlocked(file_);
  if (c == EOF) return false;
  while (c != EOF && c != '\n') {
    if (line.size() < kMaxLineLength)
      line.push_back(static_cast<char>(c));
    else
      tooLong = true;
    c = getc_unlocked(file_);
  }
  if (!tooLong && !line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

bool NameListFile::WriteLine(const std::string& line) {
  if (std::fwrite(line.data(), 1, line.size(), file_) != line.size() || std::fwrite("\r\n", 1, 2, file_) != 2)
    failed_ = true;
  return !failed_;
}

std::string NameListFile::TitleLine() const {
  return DataLine("Name", "Address", "Comment");
}

std::string NameListFile::DataLine(const std::string& name, const std::string& address,
                                   const std::string& comment) const {
  const int last = std::max({namePosition_, addressPosition_, commentPosition_});
  std::string line;
  for (int position = 1; position <= last; ++position) {
    if (position > 1) line.push_back(separator_);
    // Two columns at one position: the address wins over the name, the name
    // over the comment.
    if (position == addressPosition_)
      line += address;
    else if (position == namePosition_)
      line += name;
    else if (position == commentPosition_)
      line += comment;
  }
  return line;
}

int NameListFile::ExportNameList(const std::string& productName, const std::string& productVersion,
                                 DIONamingContainer* container) {
  lastError_.clear();
  if (!file_ || !writing_ || !container) return 0;
  // The fields are written as they stand, so a text that holds the
  // separator or a line end would come back split, and one that holds
  // another control character would make its line binary data to the
  // reading: refuse the file.
  const std::string breaking = std::string(1, separator_) + "\r\n";
  auto control = [](char c) { return static_cast<unsigned char>(c) < 0x20 && c != '\t'; };
  const int count = container->GetChildCount();
  for (int i = 0; i < count; ++i) {
    const DIONaming* entry = container->GetChildAt(i);
    if (!entry) continue;
    for (const std::string& text : {entry->GetName(), entry->GetAddress(), entry->GetComment()}) {
      const bool splits = text.find_first_of(breaking) != std::string::npos;
      if (!splits && std::none_of(text.begin(), text.end(), control)) continue;
      lastError_ = "The entry \"" + TerminalOemToAnsi(entry->GetName()) + "\" (" +
                   TerminalOemToAnsi(entry->GetAddress()) +
                   (splits ? ") holds the separator character. Choose another separator."
                           : ") holds a control character, which a name list text cannot hold.");
      // Nothing of it reaches the file: the previous one stays.
      failed_ = true;
      return 0;
    }
  }
  Rewind();
  if (ftruncate(fileno(file_), 0) != 0) failed_ = true;
  WriteLine("// Name file exported from " + productName + " " + productVersion);
  WriteLine("// " + TitleLine());
  for (int i = 0; i < count; ++i) {
    const DIONaming* entry = container->GetChildAt(i);
    if (!entry) continue;
    std::string line = DataLine(entry->GetName(), entry->GetAddress(), entry->GetComment());
    WriteLine(ansi_ ? TerminalOemToAnsi(line) : line);
  }
  WriteLine("");
  return failed_ ? 0 : 1;
}

bool NameListFile::WriteRow(const std::string& name, const std::string& address, const std::string& comment) {
  if (!file_ || !writing_) return false;
  const std::string sep(1, separator_);
  return WriteLine(name + sep + address + sep + comment);
}

std::string NameListFile::GetColumn(const std::string& line, int n) const {
  if (n < 1) return {};
  size_t at = 0;
  for (int skipped = 0; skipped < n - 1; ++skipped) {
    const size_t next = line.find_first_of(std::string(1, separator_) + "\n", at);
    if (next == std::string::npos || line[next] == '\n') return {};
    at = next + 1;
  }
  const size_t end = line.find_first_of(std::string(1, separator_) + "\n", at);
  return line.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

std::string NameListFile::GetColumnRange(const std::string& line, int from, int to) const {
  std::string joined;
  for (int n = from; n <= to; ++n) joined += " " + GetColumn(line, n);
  return joined;
}

int NameListFile::DetectSeparator(char& separator) {
  separator = 0;
  if (!file_ || !reading_) return status_;
  Rewind();
  size_t tabs = 0, blanks = 0, commas = 0, semicolons = 0;
  std::string line;
  bool tooLong = false;
  while (ReadLine(line, tooLong) && !line.empty()) {
    for (char c : line) {
      tabs += c == '\t';
      blanks += c == ' ';
      commas += c == ',';
      semicolons += c == ';';
    }
  }
  if (tabs + blanks + commas + semicolons == 0)
    separator = 0;
  else if (tabs >= blanks && tabs >= commas && tabs >= semicolons)
    separator = '\t';
  else if (semicolons >= commas && semicolons >= blanks)
    separator = ';';
  else if (commas > blanks)
    separator = ',';
  else
    separator = ' ';
  Rewind();
  return status_;
}

NameListFile::OidNode NameListFile::ReadOidNode() {
  OidNode node;
  bool nodeSeen = false, checksumSeen = false;
  std::string line;
  bool tooLong = false;
  while (!(nodeSeen && checksumSeen) && ReadLine(line, tooLong)) {
    if (line.empty()) continue;
    if (line.find("node:") != std::string::npos) {
      const std::string rest = line.size() > 5 ? line.substr(5) : std::string();
      nodeName_ = rest;
      // The prefix of the node's names holds what their texts hold (see
      // ImportNameList).
      nodePrefix_ = std::string(TextFileContext::LineValue(nodeName_)) + ":";
      node.pairs.emplace_back(nodeName_ + "_N", rest);
      nodeSeen = true;
    } else if (line.find("checksum:") != std::string::npos) {
      node.pairs.emplace_back(nodeName_ + "_C", line.size() > 9 ? line.substr(9) : std::string());
      checksumSeen = true;
    }
  }
  Rewind();
  node.complete = nodeSeen && checksumSeen;
  return node;
}

void NameListFile::PassOidPairs(const OidNode& node, DIONamingContainer* container, DPLCDriver* driver) {
  if (!node.complete) return;
  // The node's names of an earlier reading go (the prefix is the last node
  // line's).
  for (int i = container->GetChildCount() - 1; i >= 0; --i) {
    const DIONaming* entry = container->GetChildAt(i);
    if (entry && entry->GetName().find(nodePrefix_) != std::string::npos) container->DeleteAt(i);
  }
  if (!driver) return;
  // File text becomes driver configuration: a pair that would break the
  // key=value text (or bring other settings along) is refused with all the
  // others, so the driver keeps its node settings as they were.
  for (const auto& [key, value] : node.pairs)
    if (!IsSafePairText(key) || !IsSafePairText(value)) {
      lastError_ = "The node name or checksum of the OID file holds characters a driver setting cannot take; the node settings were not changed.";
      return;
    }
  std::string firstKey, firstValue;
  const bool haveFirst = driver->GetConfigurationString(0, firstKey, firstValue) != 0;
  driver->StartConfigurationStrings();
  if (haveFirst) driver->SetConfigurationString(firstKey, firstValue);
  for (const auto& [key, value] : node.pairs) driver->SetConfigurationString(key, value);
  driver->EndConfigurationStrings();
}

void NameListFile::Reject(uint32_t line, const char* why) {
  ++linesRejected_;
  rejected_.push_back({line, why});
}

std::string NameListFile::Refusal(uint32_t dataLines, uint32_t binaryLines, bool separatorSeen, size_t entries) const {
  const std::string file = "\"" + path_ + "\" ";
  if (dataLines == 0) return file + "holds no names.";
  // Name files hold text: a file most of whose lines hold control
  // characters (or run on without a line end) is some other file.
  if (binaryLines * 2 > dataLines) return file + "is not a name list text: it holds binary data.";
  if (!separatorSeen) return file + "is not a name list text: no line holds the separator.";
  if (entries == 0) return file + "holds no names: no line has both a name and an address.";
  return {};
}

int NameListFile::ImportNameList(DIONamingContainer* container, bool oidMode, DPLCDriver* driver, bool replace) {
  linesRead_ = 0;
  linesRejected_ = 0;
  lastError_.clear();
  refusal_.clear();
  rejected_.clear();
  entryLines_.clear();
  if (!file_ || !reading_ || !container) return status_;
  if (!driver) driver = GetCurrentDriver();
  Rewind();
  const OidNode node = oidMode ? ReadOidNode() : OidNode();
  const int maxAddress = driver && ansi_ ? driver->MaxLenAddress() : 0;
  // The whole file is read before the container changes.
  std::deque<DIONaming> entries;
  uint32_t number = 0, dataLines = 0, binaryLines = 0;
  bool separatorSeen = false;
  std::string line;
  bool tooLong = false;
  while (ReadLine(line, tooLong)) {
    ++number;
    if (tooLong) {
      ++linesRead_;
      ++dataLines;
      ++binaryLines;
      Reject(number, "longer than 65536 characters");
      continue;
    }
    if (line.empty() || StartsWith(line, "//")) continue;
    ++linesRead_;
    if (oidMode && (line.find("node:") != std::string::npos || line.find("checksum:") != std::string::npos))
      continue;
    ++dataLines;
    if (std::any_of(line.begin(), line.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 && c != '\t'; }))
      ++binaryLines;
    separatorSeen = separatorSeen || line.find(separator_) != std::string::npos;
    std::string name = GetColumn(line, namePosition_);
    std::string address;
    if (oidMode) {
      address = TrimLeadingBlanks(GetColumnRange(line, addressPosition_, addressPosition_ + 2));
    } else {
      address = GetColumn(line, addressPosition_);
    }
    std::string comment = GetColumn(line, commentPosition_);
    for (std::string* text : {&name, &address, &comment}) {
      if (ansi_) *text = AnsiToTerminalOem(*text);
      // A text keeps what a project's text file carries as well as its
      // binary file, so that saving and opening gives it back.
      *text = std::string(TextFileContext::LineValue(*text));
    }
    // An ANSI file's address is trimmed and cut to the driver's length in
    // the terminal's characters (a character the OEM page lacks may become
    // a blank), and trimmed again after the cut: it is what reading it back
    // gives.
    if (ansi_ && !oidMode) {
      address = TrimBlanks(address);
      if (maxAddress > 0 && address.size() > static_cast<size_t>(maxAddress)) {
        address.resize(maxAddress);
        address = TrimBlanks(address);
      }
    }
    // A line without a name or an address is rejected before the node
    // prefix would make both look present.
    if (name.empty() || address.empty()) {
      Reject(number, name.empty() ? "no name" : "no address");
      continue;
    }
    if (oidMode) {
      const std::string prefix = ansi_ ? AnsiToTerminalOem(nodePrefix_) : nodePrefix_;
      address = prefix + address;
      name = prefix + name;
    }
    DIONaming& entry = entries.emplace_back();
    entry.SetName(name);
    entry.SetAddress(address);
    entry.SetComment(comment);
    entryLines_.push_back(number);
  }
  refusal_ = Refusal(dataLines, binaryLines, separatorSeen, entries.size());
  if (!refusal_.empty()) {
    entryLines_.clear();
    return status_;
  }
  if (replace) container->DeleteAll();
  if (oidMode) PassOidPairs(node, container, driver);
  std::vector<uint32_t> lines;
  lines.swap(entryLines_);
  for (size_t i = 0; i < entries.size(); ++i) {
    if (container->AppendNaming(entries[i]))
      entryLines_.push_back(lines[i]);
    else
      Reject(lines[i], "not taken by the list");
  }
  return status_;
}
