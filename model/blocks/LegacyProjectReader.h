#pragma once
// The line reader of the old text project file, which every reader of that
// format (text blocks and their fields, keys, alarms, LEDs, time channels,
// the setup sections, the document header) goes through, so that one reader
// walks the whole file. The format is read, never written.
//
// Syntax, one line at a time:
// - leading blanks and tabs are skipped; an empty rest is a blank line;
// - "[" starts a section line: its depth is the number of consecutive "[",
//   its name runs to the first "]", which goes with every "]" after it;
// - any line (a section line after its name) that holds "=" is a key line:
//   the key is the text before the first "=" (trailing blanks kept), the
//   value everything after it.
// Lines are read whole, whatever their length; a NUL ends a line's text.
//
// KeywordTable is the case-insensitive look-up of the keywords of one
// section, which starts after the last hit: old files list keys in table
// order, so consecutive keys are found with one comparison each.

#include <cstddef>
#include <cstdint>
#include <istream>
#include <span>
#include <string>
#include <string_view>

class LegacyProjectReader {
 public:
  // The stream stays the caller's; it may be rewound between reads.
  explicit LegacyProjectReader(std::istream& stream) : stream_(stream) {}
  LegacyProjectReader(const LegacyProjectReader&) = delete;
  LegacyProjectReader& operator=(const LegacyProjectReader&) = delete;

  // Reads the next line (its line end dropped, a carriage return before the
  // line feed included); answers the number of characters taken from the
  // stream, 0 at the end.
  size_t ReadRawLine();
  // Reads a line and splits it by the syntax; a section line also sets the
  // depth. False at the end of the stream.
  bool ReadLine();
  // Reads a line and makes the whole line the value (no section, no key).
  bool ReadRawText();

  bool IsSection() const { return isSection_; }
  bool HasKey() const { return hasKey_; }
  // Neither section nor key, and nothing but blanks and tabs.
  bool IsBlank() const;
  // The parts of the current line; "" when absent. Valid until the next read.
  std::string_view GetSection() const { return section_; }
  std::string_view GetKey() const { return key_; }
  std::string_view GetValue() const { return value_; }
  // The value as an unsigned decimal (as far as digits go, after leading
  // blanks), as a signed one (a leading "-" negates the unsigned number that
  // follows) and as a floating-point number ("%lf"; 0 when it does not parse).
  uint32_t GetUInt() const;
  int32_t GetInt() const;
  double GetDouble() const;

  int GetDepth() const { return depth_; }
  // One level deeper; answers the new depth.
  int EnterSection() { return ++depth_; }
  // The last read found the end of the stream.
  bool AtEnd() const { return atEnd_; }
  // The current line as read, and its number counted from 1 (for messages).
  const std::string& GetLine() const { return line_; }
  size_t GetLineNumber() const { return lineNumber_; }

 private:
  void ClearParts();

  std::istream& stream_;
  std::string line_;
  size_t lineNumber_ = 0;
  bool atEnd_ = false;
  int depth_ = 0;
  bool isSection_ = false;
  bool hasKey_ = false;
  std::string_view section_;
  std::string_view key_;
  std::string_view value_;
};

struct KeywordRow {
  const char* keyword;
  int id;
};

class KeywordTable {
 public:
  // The rows stay the caller's (a static array of the reader that uses them);
  // the table keeps only its last hit, so each reading has a table of its own.
  template <size_t N>
  explicit KeywordTable(const KeywordRow (&rows)[N]) : rows_(rows, N) {}
  explicit KeywordTable(std::span<const KeywordRow> rows) : rows_(rows) {}

  // Compares the rows from the one after the last hit on, wrapping around,
  // ignoring case; the id of the first that matches, -1 (and the next search
  // from the first row) when none does.
  int Find(std::string_view text);
  int GetLastHit() const { return lastHit_; }

 private:
  std::span<const KeywordRow> rows_;
  int lastHit_ = -1;
};
