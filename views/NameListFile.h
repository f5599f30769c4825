#pragma once
// The name list as a text file: one line per name with the name, the I/O
// address and the comment in columns split by one separator character,
// behind two comment lines. Lines end in CR LF on disk; reading takes CR LF
// and LF alike. The same reader takes the OID files of the two OID
// controller drivers (names of one network node, with "node:" and
// "checksum:" lines whose texts are handed to the driver's configuration).
//
// A file is written to a temporary file beside the target and renamed over
// it when it is closed after a complete export, so a failed export leaves
// the previous file as it was.

#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

class DIONamingContainer;
class DPLCDriver;

class NameListFile {
 public:
  // A line longer than this counts as rejected (a name file is outside
  // input, and a binary file may hold no line end at all).
  static constexpr size_t kMaxLineLength = 64 * 1024;

  NameListFile() = default;
  ~NameListFile();
  NameListFile(const NameListFile&) = delete;
  NameListFile& operator=(const NameListFile&) = delete;

  int OpenWrite(const std::string& path);
  int OpenRead(const std::string& path);
  bool Close();
  int IsOpen();

  void SetSeparator(char separator) { separator_ = separator; }
  char GetSeparator() const { return separator_; }
  void SetColumns(int namePosition, int addressPosition, int commentPosition);
  void SetAnsiFormat(bool ansi) { ansi_ = ansi; }

  // 1 when written; 0 when the file is not open for writing, there is no
  // container, or an entry holds the separator or a line end in one of its
  // texts (such a line could not be read back: GetLastError names the entry,
  // and nothing is written).
  int ExportNameList(const std::string& productName, const std::string& productVersion,
                     DIONamingContainer* container);
  bool WriteRow(const std::string& name, const std::string& address, const std::string& comment);
  // Reads the whole file, then appends its entries to the container (with
  // `replace`, they take the place of the container's entries); answers the
  // file status. A file that does not read as a name list (GetRefusal says
  // why) changes neither the container nor the driver. The driver (the
  // current one when null) limits the addresses of an ANSI file and, in OID
  // mode, takes the node's configuration pairs.
  int ImportNameList(DIONamingContainer* container, bool oidMode, DPLCDriver* driver = nullptr, bool replace = false);
  int DetectSeparator(char& separator);

  uint32_t GetLinesRead() const { return linesRead_; }
  uint32_t GetLinesRejected() const { return linesRejected_; }
  // The lines the last import rejected, by their number in the file (from 1)
  // and why.
  struct RejectedLine {
    uint32_t line;
    std::string why;
    bool operator==(const RejectedLine&) const = default;
  };
  const std::vector<RejectedLine>& GetRejectedLines() const { return rejected_; }
  // The line of each entry the last import appended, in their order.
  const std::vector<uint32_t>& GetEntryLines() const { return entryLines_; }
  // Why the last import took nothing from the file (it is binary, no line
  // holds the separator, or no line makes an entry); empty when it read.
  const std::string& GetRefusal() const { return refusal_; }
  const std::string& GetNodeName() const { return nodeName_; }
  // Why the last export failed, or that the OID node's pairs were refused
  // (empty when nothing went wrong).
  const std::string& GetLastError() const { return lastError_; }

  std::string GetColumn(const std::string& line, int n) const;
  std::string GetColumnRange(const std::string& line, int from, int to) const;

  // The title line: per position 1 .. the largest, the separator before
  // every position but the first, then the column there.
  std::string TitleLine() const;
  // A data line of the same positions.
  std::string DataLine(const std::string& name, const std::string& address, const std::string& comment) const;

 private:
  void Rewind();
  // The next line without its line end; false at the end of the file.
  // `tooLong` tells a line cut at kMaxLineLength.
  bool ReadLine(std::string& line, bool& tooLong);
  bool WriteLine(const std::string& line);
  // The node and checksum lines of an OID file, read before its data lines.
  struct OidNode {
    std::vector<std::pair<std::string, std::string>> pairs;
    bool complete = false;  // both a node and a checksum line were seen
  };
  OidNode ReadOidNode();
  // The node's earlier entries leave the container and its pairs go to the
  // driver.
  void PassOidPairs(const OidNode& node, DIONamingContainer* container, DPLCDriver* driver);
  void Reject(uint32_t line, const char* why);
  // Why a file of these lines is no name list, or empty.
  std::string Refusal(uint32_t dataLines, uint32_t binaryLines, bool separatorSeen, size_t entries) const;

  int status_ = 0;
  bool writing_ = false;
  bool reading_ = false;
  bool ansi_ = false;
  bool failed_ = false;
  std::FILE* file_ = nullptr;
  std::string path_;
  std::string tempPath_;
  char separator_ = '\t';
  int namePosition_ = 1;
  int addressPosition_ = 2;
  int commentPosition_ = 3;
  uint32_t linesRead_ = 0;
  uint32_t linesRejected_ = 0;
  std::string nodeName_ = "0";
  std::string nodePrefix_;
  std::string lastError_;
  std::string refusal_;
  std::vector<RejectedLine> rejected_;
  std::vector<uint32_t> entryLines_;
};
