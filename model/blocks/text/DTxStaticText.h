#pragma once
// The literal characters of a text block and of an alarm's message: a
// static character (one byte of terminal text), a static string (a run of
// them, which in free-running text and in alarm texts may hold line ends,
// each of which starts a new row), and the end-of-block marker that closes a
// copied range of a text block.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "model/contents/Alarm.h"
#include "model/core/BlockObject.h"

class DTxStaticChar : public DTxStaticText {
  JV_DECLARE_DATA_CLASS(DTxStaticChar)

 public:
  static constexpr int kTypeId = 63;

  DTxStaticChar() : DTxStaticChar('?') {}
  explicit DTxStaticChar(char character) : character_(character) {}
  DTxStaticChar(char character, uint32_t row, uint32_t col) : DTxStaticText(row, col), character_(character) {}

  int GetTypeId() const override { return kTypeId; }
  DBase* CreateSameType() const override { return new DTxStaticChar; }
  DBase* CopyFrom(const DBase& other) override;
  bool Compare(const DBase& other) override;
  void Serialize(Archive& ar) override;
  bool ExportProperties(TextFileContext& ctx) override;
  bool ImportLine(TextFileContext& ctx) override;
  bool Validate(Property** failing) override;
  int32_t RecomputeSize() override;

  bool IsLineBreak() const override { return character_ == '\r'; }
  bool IsStaticChar() const override { return true; }
  uint32_t GetEndRowFor(uint32_t width) const override;
  uint32_t GetEndColFor(uint32_t width) const override;
  void Draw(TextCellCanvas& canvas, int flags) override;
  void DrawRange(TextCellCanvas& canvas, uint32_t firstRow, uint32_t firstCol, uint32_t lastRow, uint32_t lastCol,
                 int flags) override;
  void CopyTextInto(char* buffer, uint32_t row, uint32_t firstCol, uint32_t lastCol) const override;
  uint32_t GetCharacters(std::string& out) const override;

  // Stores the character and recomputes the size.
  void SetChar(char character);
  char GetChar() const { return character_; }

 protected:
  std::string_view GetTextChars() const override { return {&character_, 1}; }

 private:
  char character_;
};

class DTxStaticString : public DTxStaticText, public AlarmStaticString {
  JV_DECLARE_DATA_CLASS(DTxStaticString)

 public:
  static constexpr int kTypeId = 64;
  static constexpr uint32_t kMaxLength = 32767;
  // The buffer grows in steps of this many characters.
  static constexpr uint32_t kGrowStep = 20;

  DTxStaticString() = default;
  DTxStaticString(std::string_view text, uint32_t row, uint32_t col);
  DTxStaticString(const DTxStaticString& other);

  int GetTypeId() const override { return kTypeId; }
  DBase* CreateSameType() const override { return new DTxStaticString; }
  DBase* CopyFrom(const DBase& other) override;
  bool Compare(const DBase& other) override;
  void Serialize(Archive& ar) override;
  bool ExportProperties(TextFileContext& ctx) override;
  bool ImportLine(TextFileContext& ctx) override;
  bool Validate(Property** failing) override;
  int32_t RecomputeSize() override;

  bool IsStaticString() const override { return true; }
  uint32_t GetLength() const override { return length_; }
  uint32_t GetEndRowFor(uint32_t width) const override;
  uint32_t GetEndColFor(uint32_t width) const override;
  void Draw(TextCellCanvas& canvas, int flags) override;
  void DrawRange(TextCellCanvas& canvas, uint32_t firstRow, uint32_t firstCol, uint32_t lastRow, uint32_t lastCol,
                 int flags) override;
  void CopyTextInto(char* buffer, uint32_t row, uint32_t firstCol, uint32_t lastCol) const override;
  uint32_t GetCharacters(std::string& out) const override;

  // ---- The characters (positions are offsets from 0) ----
  // Replaces all characters: false for an empty text (the string empties)
  // and for one longer than kMaxLength (the string stays as it was).
  bool SetText(const std::string& text) override;
  std::string GetText() const override { return std::string(View()); }
  std::string SetTextAndGet(std::string_view text);
  std::string_view View() const { return {buffer_.get() ? buffer_.get() : "", length_}; }
  // The character at the position, 0 past the end.
  char GetCharAt(uint32_t position) const;
  // Grows with blanks until the position exists and stores the character;
  // false when the string cannot grow.
  bool SetCharAt(uint32_t position, char character);
  // Inside the text a blank is opened at the position first.
  bool InsertChar(uint32_t position, char character) override;
  // Inside the text the tail moves right by count and the gap takes count
  // copies of the character; at or past the end the string grows with
  // blanks to the position and takes them there. Count 0 does nothing.
  bool InsertFill(uint32_t position, char character, uint32_t count);
  bool InsertText(uint32_t position, const char* characters, uint32_t count);
  bool InsertText(uint32_t position, const std::string& text) override;
  // Removes count characters (clipped to the end); false at or past the end.
  bool DeleteText(uint32_t position, uint32_t count) override;
  // Moves the characters from the position on into a new string placed at
  // the cell where that character stood; null at or past the end. The
  // caller owns the new string.
  DTxObject* SplitAt(uint32_t position) override;
  std::unique_ptr<DTxStaticString> SplitOff(uint32_t position);
  // One new string per non-empty line, without its line end, the first at
  // this string's cell, the others at column 0 of their rows.
  std::vector<std::unique_ptr<DTxStaticString>> SplitAtLineEnds() const;
  // The first character of a row inside the string (null when the string
  // has none on that row), and the characters of that row up to its line end.
  const char* GetRowText(uint32_t row) const;
  uint32_t GetRowLength(uint32_t row) const;
  uint32_t GetCapacity() const { return capacity_; }

  // The process-wide size switch: while it is off, RecomputeSize does
  // nothing, so that a text block builds all its strings before their sizes
  // are computed once. On at start.
  static void SetSizeComputation(bool on);
  static bool IsSizeComputationOn();

 protected:
  std::string_view GetTextChars() const override { return View(); }

 private:
  // Makes room for a length (the buffer in steps of kGrowStep, shrinking
  // only when the length falls kGrowStep or more below the capacity). Added
  // characters are blanks. False when the length cannot be held.
  bool Resize(uint32_t length);
  // Recomputes the size after a change of the characters.
  void Changed();
  // Moves the tail from the position right by count (growing with blanks
  // up to the position first); no size computation.
  bool OpenGap(uint32_t position, uint32_t count);

  uint32_t length_ = 0;
  uint32_t capacity_ = 0;
  std::unique_ptr<char[]> buffer_;
};

class DTxEndOfBlock : public DTxObject {
  JV_DECLARE_DATA_CLASS(DTxEndOfBlock)

 public:
  static constexpr int kTypeId = 60;
  DTxEndOfBlock() = default;
  DTxEndOfBlock(uint32_t row, uint32_t col) : DTxObject(row, col) {}

  int GetTypeId() const override { return kTypeId; }
  DBase* CreateSameType() const override { return new DTxEndOfBlock; }
  bool Compare(const DBase& other) override { return ReportValidation(DTxObject::Compare(other), nullptr); }
  bool IsSupported() const override { return true; }
  bool IsEndOfBlock() const override { return true; }
};

// Whether a byte may stand in a text: every byte but those the transfer
// protocol reserves (NUL, STX, ETX, ENQ, ACK, BEL, NAK).
bool IsAllowedTextChar(unsigned char character);
