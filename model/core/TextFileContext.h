#pragma once
// The import/export text file while it is read or written: nested sections
// headed by an object keyword in brackets, with one key=value line per
// property. The whole text is held in memory; the writer writes it with one
// write when it is closed (to a temporary file renamed over the target, so a
// failed export never destroys the previous file).

#include <cstdint>
#include <string>
#include <string_view>

#include "model/core/Progress.h"

class TextFileContext {
 public:
  TextFileContext() = default;
  TextFileContext(const TextFileContext&) = delete;
  TextFileContext& operator=(const TextFileContext&) = delete;
  ~TextFileContext();

  // Opens a file for reading (its whole contents are read) or for writing.
  // A file that cannot be opened raises a FileException. Answers true.
  bool Open(const std::string& fileName, bool forReading);
  // Reading from a text in memory (clipboard, tests).
  void OpenText(std::string text, std::string name = {});
  // Writing into memory only; TakeText hands the result over.
  void OpenMemory();
  std::string TakeText();
  // Writing: writes the collected text to the file. Both: closes.
  void Close();
  // Closes without writing anything (error path); an existing file stays.
  void Abort();
  const std::string& GetFileName() const { return fileName_; }

  // Writing.
  void WriteLine(std::string_view text) { WriteIndentedLine(0, text); }
  void WriteIndentedLine(int depth, std::string_view text);
  void WriteEmptyLine();
  void WriteSectionHeader(std::string_view keyword);
  bool WriteKeyValue(std::string_view key, std::string_view value, int arrayIndex = -1);
  // The part of a value that a line holds and reading gives back: without
  // tabs at its start, up to a line break or a NUL.
  static std::string_view LineValue(std::string_view value);
  bool WriteInt(std::string_view key, int32_t value, int arrayIndex = -1);
  bool WriteUInt(std::string_view key, uint32_t value, int arrayIndex = -1);
  bool WriteDouble(std::string_view key, double value, int arrayIndex = -1);
  bool WriteStringRef(std::string_view key, const std::string& value, int arrayIndex = -1) {
    return WriteKeyValue(key, value, arrayIndex);
  }
  void EnterSection() { ++depth_; }
  void LeaveSection() {
    if (depth_ > 0) --depth_;
  }
  int GetDepth() const { return depth_; }
  void SetDepth(int depth) { depth_ = depth < 0 ? 0 : depth; }

  // Reading.
  // Reads the next line; false (and at end) when none is left. Reports the
  // read position to the progress dialog, whose Cancel ends the import with a
  // FileException.
  bool NextLine();
  bool IsAtEnd() const { return atEnd_; }
  bool IsSectionLine() const;
  bool IsEmptyLine() const;
  bool IsKeyLine() const;
  // The header's keyword (without its brackets); empty for other lines.
  std::string GetSectionName() const;
  // The number of opening brackets of a header; 0 for other lines.
  int GetSectionDepth() const;
  // A header with more opening brackets than the current depth (a child).
  bool IsDeeperSection() const;
  // The key of a key line (empty otherwise).
  std::string_view GetKey() const;
  // Copies the key; false when there is none or it does not fit size - 1.
  bool GetKey(char* buffer, size_t size) const;
  // With index -1 the key must equal the name; otherwise the name followed by
  // "_" and the index, and for index 0 also the bare name. Case matters.
  bool KeyMatches(std::string_view name, int arrayIndex) const;
  bool KeyMatches(const char* name, int arrayIndex) const;
  // The value of a key line (empty otherwise); HasValue tells the two apart.
  std::string_view GetValue() const;
  bool HasValue() const;
  // Value readers; each answers 0 (and leaves the output) without a value.
  bool ReadInt(int32_t& out) const;
  bool ReadWord(uint32_t& out) const;
  bool ReadScanf(uint32_t& out) const;
  bool ReadDouble(double& out) const;
  bool ReadChars(char* buffer, size_t n) const;
  bool ReadString(std::string& out) const;
  // Reads lines until the end or a header with at most depth + 1 brackets.
  void SkipSection();
  // The current line as read.
  const std::string& GetLine() const { return line_; }
  // A number of the current line that no other line read shares, so that
  // what a reader works out about a line can be kept for it.
  uint64_t GetLineSerial() const { return serial_; }
  size_t GetReadPosition() const { return readPos_; }
  size_t GetReadLength() const { return readBuf_.size(); }

 private:
  void Parse() const;
  void Reset();

  enum class Mode { Closed, Read, Write };
  Mode mode_ = Mode::Closed;
  std::string fileName_;
  bool toFile_ = false;
  std::string text_;     // writing: the collected text
  std::string readBuf_;  // reading: the whole file
  size_t readPos_ = 0;
  int depth_ = 0;
  std::string line_;
  bool atEnd_ = false;
  uint64_t serial_ = 0;
  ProgressStride progress_;  // the lines between two reports of the position

  // Parse state of the current line, filled on first use.
  mutable bool parsed_ = false;
  mutable bool isSection_ = false;
  mutable bool isKey_ = false;
  mutable std::string_view section_;  // from the first '['
  mutable std::string_view key_;
  mutable std::string_view value_;
};
