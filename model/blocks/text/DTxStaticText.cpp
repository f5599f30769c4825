/*
 * Holds the literal characters of a text, either one byte or a growable run, and works out which
 * cells they cover, how they are drawn, stored and checked, and how many bytes they cost in the
 * terminal. Cell arithmetic has two modes: with an owner line width above 0 the characters wrap at
 * that width, and with width 0 a line end starts the next row. Editing calls on a string go
 * through Resize for room and then Changed for the size, and a size difference travels on to the
 * owning text block. Loading and text import end in the same recomputation, so the owner's total
 * follows them too.
 */
#include "model/blocks/text/DTxStaticText.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "model/blocks/BlockServices.h"
#include "model/blocks/text/TxObjectClass.h"
#include "model/core/ErrorText.h"
#include "model/core/TextFileContext.h"

JV_IMPLEMENT_DATA_CLASS(DTxStaticChar)
JV_IMPLEMENT_DATA_CLASS(DTxStaticString)
JV_IMPLEMENT_DATA_CLASS(DTxEndOfBlock)

namespace {

// Shared by the whole process and read by DTxStaticString::RecomputeSize. While it is off, strings
// keep their old size, and turning it on computes nothing by itself, so the strings built
// meanwhile need a RecomputeSize afterwards.
bool g_sizeComputation = true;

// Text-file form of the characters: a line end as "\r", a double quote and
// a backslash behind a backslash.
std::string EscapeChars(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 4);
  for (char c : text) {
    if (c == '\r') {
      out += "\\r";
    } else if (c == '"' || c == '\\') {
      // Escaping the backslash itself keeps the form reversible: a backslash followed by the
      // letter r is written as \\r and read back as those two characters, not as a line end.
      out += '\\';
      out += c;
    } else {
      out += c;
    }
  }
  return out;
}

// The characters of a quoted "Text" value up to its closing quote; false
// without the opening quote.
bool UnquoteText(std::string_view value, std::string& out) {
  out.clear();
  if (value.empty() || value[0] != '"') return false;
  // An escaped quote is consumed together with its backslash below, so the first bare quote ends
  // the value. A missing closing quote is accepted, and a backslash standing last is dropped.
  for (size_t i = 1; i < value.size(); ++i) {
    char c = value[i];
    if (c == '"') break;
    if (c == '\\' && i + 1 < value.size()) {
      char n = value[++i];
      // Only r has a meaning of its own after a backslash; another character stands for itself,
      // which undoes both escapes of EscapeChars.
      out += n == 'r' ? '\r' : n;
    } else if (c != '\\') {
      out += c;
    }
  }
  return true;
}

// The first character that is neither the line end nor printable (below a
// blank), as validation reports it: " code=0x07 at [2,5]" with the cell
// counted from 1.
bool ReportBadCharacter(DTxObject& object, std::string_view chars, char lineEnd) {
  for (size_t i = 0; i < chars.size(); ++i) {
    // Without the unsigned cast, bytes from 0x80 up would be negative where char is signed and
    // would fail the test against 32.
    unsigned char c = static_cast<unsigned char>(chars[i]);
    if (c == static_cast<unsigned char>(lineEnd) || c >= 32) continue;
    uint32_t row = object.Row().Get(), col = object.Col().Get();
    object.GetCellOfOffset(static_cast<uint32_t>(i), row, col);
    // The message has to be set first, because the code and the cell are appended to the current
    // error text afterwards.
    ErrorText(1040);
    char suffix[64];
    std::snprintf(suffix, sizeof suffix, " code=0x%02X at [%d,%d]", c, static_cast<int>(row) + 1,
                  static_cast<int>(col) + 1);
    SetErrorText(ErrorTextCopy() + suffix);
    return object.ReportError(false);
  }
  return true;
}

// A static object's size change goes to the total of the text block that
// holds it (an alarm counts its message itself).
void PassSizeChange(DBase& object, int32_t before) {
  int32_t delta = object.GetSize() - before;
  DBase* owner = object.GetOwner();
  // The owner receives the difference and not the new size, so it can keep a running total: a
  // change from 12 to 9 passes -3. An object without an owner passes nothing.
  if (delta != 0 && owner && owner->GetTypeId() == 5) owner->AdjustSize(delta);
}

}  // namespace

bool IsAllowedTextChar(unsigned char c) {
  return !(c == 0 || c == 2 || c == 3 || c == 5 || c == 6 || c == 7 || c == 21);
}

// ================================================================ DTxStaticChar

DBase* DTxStaticChar::CopyFrom(const DBase& other) {
  // The base part is copied from whatever type arrives; the character follows only when the source
  // is a static character as well.
  DTxStaticText::CopyFrom(other);
  if (auto* o = dynamic_cast<const DTxStaticChar*>(&other)) SetChar(o->character_);
  return this;
}

bool DTxStaticChar::Compare(const DBase& other) {
  bool equal = DTxStaticText::Compare(other);
  auto* o = dynamic_cast<const DTxStaticChar*>(&other);
  // For another type the base result stands. A base difference is kept in the final result even if
  // the characters agree.
  if (o && IsSameType(other) && (equal || IsVerifyReporting())) equal = character_ == o->character_ && equal;
  return ReportValidation(equal, nullptr);
}

void DTxStaticChar::Serialize(Archive& ar) {
  DTxStaticText::Serialize(ar);
  if (ar.IsStoring())
    ar.WriteU8(static_cast<uint8_t>(character_));
  else
    character_ = static_cast<char>(ar.ReadU8());
  // Runs after storing as well as after loading; after loading it is what brings the size in line
  // with the character just read.
  RecomputeSize();
}

bool DTxStaticChar::ExportProperties(TextFileContext& ctx) {
  return DTxStaticText::ExportProperties(ctx) && ctx.WriteKeyValue("Char", EscapeChars({&character_, 1}));
}

bool DTxStaticChar::ImportLine(TextFileContext& ctx) {
  // Keys other than "Char" belong to the base class. The value carries no quotes here, unlike the
  // "Text" lines of a string.
  if (!ctx.KeyMatches("Char", -1)) return DTxStaticText::ImportLine(ctx);
  std::string_view value = ctx.GetValue();
  if (value.empty()) {
    SetChar('\0');
  } else if (value[0] != '\\') {
    SetChar(value[0]);
  } else if (value.size() > 1) {
    // Undoes EscapeChars for one character: \r gives the line end, \" gives the quote. A backslash
    // with nothing behind it leaves the present character alone.
    SetChar(value[1] == 'r' ? '\r' : value[1]);
  }
  return true;
}

bool DTxStaticChar::Validate(Property**) {
  return ReportBadCharacter(*this, {&character_, 1}, GetLineEndChar());
}

int32_t DTxStaticChar::RecomputeSize() {
  // The old size must be read before the base class recomputes it, or the difference for the owner
  // would be lost.
  int32_t before = GetSize();
  DTxStaticText::RecomputeSize();
  PassSizeChange(*this, before);
  return GetSize();
}

void DTxStaticChar::SetChar(char character) {
  character_ = character;
  RecomputeSize();
}

uint32_t DTxStaticChar::GetEndRowFor(uint32_t width) const {
  // The end is the cell after the character. With width 10, a character at row 2, column 9 ends at
  // row 2 + 10 / 10 = 3, and GetEndColFor gives column 10 % 10 = 0. A line end has no special
  // effect while a width is set.
  if (width > 0) return m_Row.Get() + (m_Col.Get() + 1) / width;
  return character_ == '\r' ? m_Row.Get() + 1 : m_Row.Get();
}

uint32_t DTxStaticChar::GetEndColFor(uint32_t width) const {
  if (width > 0) return (m_Col.Get() + 1) % width;
  return character_ == '\r' ? 0 : m_Col.Get() + 1;
}

void DTxStaticChar::Draw(TextCellCanvas& canvas, int flags) {
  canvas.DrawCell(static_cast<int>(m_Row.Get()), static_cast<int>(m_Col.Get()), character_, flags);
}

void DTxStaticChar::DrawRange(TextCellCanvas& canvas, uint32_t firstRow, uint32_t firstCol, uint32_t lastRow,
                              uint32_t lastCol, int flags) {
  const uint32_t row = m_Row.Get(), col = m_Col.Get();
  if (row < firstRow || row > lastRow) return;
  if (col >= firstCol && col <= lastCol) canvas.DrawCell(static_cast<int>(row), static_cast<int>(col), character_, flags);
  // In free-width text a line end finishes its row, so what an earlier drawing left to its right
  // is cleared up to lastCol.
  if (GetOwnerLineWidth() == 0 && character_ == '\r' && col + 1 <= lastCol)
    canvas.ClearRow(static_cast<int>(row), static_cast<int>(col + 1), static_cast<int>(lastCol), flags);
}

void DTxStaticChar::CopyTextInto(char* buffer, uint32_t row, uint32_t firstCol, uint32_t lastCol) const {
  const uint32_t col = m_Col.Get();
  // The buffer starts at firstCol and needs lastCol - firstCol + 1 bytes. Cells outside the object
  // keep what the caller put there, and no terminator is written.
  if (m_Row.Get() == row && col >= firstCol && col <= lastCol) buffer[col - firstCol] = character_;
}

uint32_t DTxStaticChar::GetCharacters(std::string& out) const {
  out.assign(1, character_);
  return 1;
}

// ================================================================ DTxStaticString

void DTxStaticString::SetSizeComputation(bool on) { g_sizeComputation = on; }
bool DTxStaticString::IsSizeComputationOn() { return g_sizeComputation; }

DTxStaticString::DTxStaticString(std::string_view text, uint32_t row, uint32_t col) : DTxStaticText(row, col) {
  // Inside a constructor the virtual RecomputeSize resolves to this class, so the string's own
  // computation runs.
  SetText(std::string(text));
}

DTxStaticString::DTxStaticString(const DTxStaticString& other) : DTxStaticText(other), AlarmStaticString(other) {
  SetText(other.GetText());
  // The size is taken from the source because SetText measures against the codec current now, or
  // not at all while the size switch is off.
  SetOwnSize(other.GetOwnSize());
}

// Characters up to the smaller of both lengths survive. On failure the length, the capacity and
// the buffer stay as they were. Callers recompute the size themselves.
bool DTxStaticString::Resize(uint32_t length) {
  if (length > kMaxLength) return false;
  uint32_t capacity = capacity_;
  // Capacity is rounded up to a multiple of 20: length 21 takes 40. Falling to 25 keeps 40, since
  // 15 are spare, while falling to 20 reallocates to 20. The slack avoids reallocating at small
  // changes around a step.
  if (length > capacity_ || capacity_ - length >= kGrowStep) capacity = (length + kGrowStep - 1) / kGrowStep * kGrowStep;
  if (length == 0) {
    buffer_.reset();
    capacity_ = 0;
    length_ = 0;
    return true;
  }
  if (capacity != capacity_ || !buffer_) {
    // One byte beyond the capacity is for the terminating zero, which is not counted in length_.
    std::unique_ptr<char[]> grown(new (std::nothrow) char[capacity + 1]);
    if (!grown) return false;
    std::memcpy(grown.get(), buffer_ ? buffer_.get() : "", std::min(length_, length));
    buffer_ = std::move(grown);
    capacity_ = capacity;
  }
  if (length > length_) std::memset(buffer_.get() + length_, ' ', length - length_);
  length_ = length;
  buffer_[length_] = '\0';
  return true;
}

void DTxStaticString::Changed() { RecomputeSize(); }

bool DTxStaticString::OpenGap(uint32_t position, uint32_t count) {
  const uint32_t old = length_;
  // The sum is formed in 64 bits so that a huge position or count cannot wrap around and slip
  // under kMaxLength.
  const uint64_t grownTo = static_cast<uint64_t>(position > old ? position : old) + count;
  if (grownTo > kMaxLength || !Resize(static_cast<uint32_t>(grownTo))) return false;
  // The ranges overlap, hence memmove. For "ABCDE", position 2 and count 3, the length becomes 8
  // and "CDE" moves from 2 to 5, leaving 2 to 4 for the caller to fill. For a position past the
  // end, Resize has already supplied the blanks.
  if (position < old) std::memmove(buffer_.get() + position + count, buffer_.get() + position, old - position);
  return true;
}

bool DTxStaticString::SetText(const std::string& text) {
  // Tested on the full size, before the cast to 32 bits could shorten it.
  if (text.size() > kMaxLength) return false;
  if (!Resize(static_cast<uint32_t>(text.size()))) return false;
  if (length_ > 0) std::memcpy(buffer_.get(), text.data(), length_);
  Changed();
  return length_ > 0;
}

std::string DTxStaticString::SetTextAndGet(std::string_view text) {
  SetText(std::string(text));
  return GetText();
}

char DTxStaticString::GetCharAt(uint32_t position) const { return position < length_ ? buffer_[position] : '\0'; }

bool DTxStaticString::SetCharAt(uint32_t position, char character) {
  // Resize fills the cells between the old end and the position with blanks; the last one is
  // overwritten here.
  if (position >= length_ && !Resize(position + 1)) return false;
  buffer_[position] = character;
  Changed();
  return true;
}

bool DTxStaticString::InsertFill(uint32_t position, char character, uint32_t count) {
  if (count == 0) return true;
  if (!OpenGap(position, count)) return false;
  std::memset(buffer_.get() + position, character, count);
  Changed();
  return true;
}

bool DTxStaticString::InsertText(uint32_t position, const char* characters, uint32_t count) {
  if (count == 0) return true;
  // The characters may lie in this string's own buffer.
  std::string copy(characters, count);
  if (!OpenGap(position, count)) return false;
  std::memcpy(buffer_.get() + position, copy.data(), count);
  Changed();
  return true;
}

bool DTxStaticString::InsertText(uint32_t position, const std::string& text) {
  return InsertText(position, text.data(), static_cast<uint32_t>(text.size()));
}

bool DTxStaticString::InsertChar(uint32_t position, char character) {
  // At or past the end no gap is needed, because SetCharAt grows the string itself.
  if (position < length_ && !InsertFill(position, ' ', 1)) return false;
  return SetCharAt(position, character);
}

bool DTxStaticString::DeleteText(uint32_t position, uint32_t count) {
  if (position >= length_) return false;
  // Clipping also keeps position + count below from running past the end when the caller passes a
  // very large count.
  count = std::min(count, length_ - position);
  std::memmove(buffer_.get() + position, buffer_.get() + position + count, length_ - position - count);
  Resize(length_ - count);
  Changed();
  return true;
}

std::unique_ptr<DTxStaticString> DTxStaticString::SplitOff(uint32_t position) {
  if (position >= length_) return nullptr;
  uint32_t row = m_Row.Get(), col = m_Col.Get();
  // The cell has to be found while the characters before the position are still in place, and the
  // tail copied before the string is cut. Position 0 moves everything and leaves this string
  // empty.
  GetCellOfOffset(position, row, col);
  auto tail = std::make_unique<DTxStaticString>(View().substr(position), row, col);
  Resize(position);
  Changed();
  return tail;
}

DTxObject* DTxStaticString::SplitAt(uint32_t position) { return SplitOff(position).release(); }

std::vector<std::unique_ptr<DTxStaticString>> DTxStaticString::SplitAtLineEnds() const {
  const char lineEnd = GetLineEndChar();
  std::vector<std::unique_ptr<DTxStaticString>> lines;
  lines.push_back(std::make_unique<DTxStaticString>(View(), m_Row.Get(), m_Col.Get()));
  // The list grows while it is walked: the remainder behind a line end is appended and examined in
  // a later round. "A\r\rB" at row 2, column 3 gives "A" at row 2, column 3 and "B" at row 4,
  // column 0.
  for (size_t n = 0; n < lines.size();) {
    DTxStaticString& line = *lines[n];
    size_t i = line.View().find(lineEnd);
    if (i == std::string_view::npos) {
      ++n;
      continue;
    }
    if (i + 1 < line.length_)
      lines.push_back(
          std::make_unique<DTxStaticString>(line.View().substr(i + 1), line.m_Row.Get() + 1, 0));
    if (i == 0) {
      // A line of no characters is removed, and n stays because the next entry has moved into its
      // place. Its remainder was appended beforehand with the row already counted on.
      lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(n));
      continue;
    }
    line.Resize(static_cast<uint32_t>(i));
    ++n;
  }
  return lines;
}

const char* DTxStaticString::GetRowText(uint32_t row) const {
  const uint32_t first = m_Row.Get();
  if (row < first || length_ == 0) return nullptr;
  if (row == first) return buffer_.get();
  const uint32_t width = GetOwnerLineWidth();
  uint64_t offset = 0;
  if (width > 0) {
    // The first row holds just width - column characters. With width 10 and start column 5, the
    // row after the first begins at offset 10 - 5 = 5.
    offset = static_cast<uint64_t>(row - first) * width - m_Col.Get();
  } else {
    const char lineEnd = GetLineEndChar();
    uint32_t r = first;
    // Stops right behind the line end that opens the wanted row: in "AB\rC" the second row is at
    // offset 3. A line end in last place opens a row without characters, which yields null.
    for (offset = 0; offset < length_ && r < row; ++offset)
      if (buffer_[offset] == lineEnd) ++r;
    if (r < row) return nullptr;
  }
  return offset < length_ ? buffer_.get() + offset : nullptr;
}

uint32_t DTxStaticString::GetRowLength(uint32_t row) const {
  const char* start = GetRowText(row);
  if (!start) return 0;
  const uint32_t rest = length_ - static_cast<uint32_t>(start - buffer_.get());
  const uint32_t width = GetOwnerLineWidth();
  if (width > 0) {
    // The min keeps the subtraction from wrapping when the start column lies beyond the width.
    uint32_t room = row == m_Row.Get() ? width - std::min(width, m_Col.Get()) : width;
    return std::min(room, rest);
  }
  const char* end = static_cast<const char*>(std::memchr(start, GetLineEndChar(), rest));
  return end ? static_cast<uint32_t>(end - start) : rest;
}

uint32_t DTxStaticString::GetEndRowFor(uint32_t width) const {
  if (width > 0) return m_Row.Get() + (m_Col.Get() + length_) / width;
  // Each line end moves the end one row down. "AB\rC" starting at row 2 ends at row 3, and
  // GetEndColFor gives 4 - 2 - 1 = 1, the column after "C".
  return m_Row.Get() + static_cast<uint32_t>(std::count(View().begin(), View().end(), GetLineEndChar()));
}

uint32_t DTxStaticString::GetEndColFor(uint32_t width) const {
  if (width > 0) return (m_Col.Get() + length_) % width;
  size_t last = View().rfind(GetLineEndChar());
  if (last == std::string_view::npos) return m_Col.Get() + length_;
  return length_ - static_cast<uint32_t>(last) - 1;
}

void DTxStaticString::Draw(TextCellCanvas& canvas, int flags) { DrawRange(canvas, 0, 0, 32767, 32767, flags); }

void DTxStaticString::DrawRange(TextCellCanvas& canvas, uint32_t firstRow, uint32_t firstCol, uint32_t lastRow,
                                uint32_t lastCol, int flags) {
  const bool freeWidth = IsInFreeWidthBlock();
  const uint32_t width = GetOwnerLineWidth();
  if (!freeWidth && width == 0) return;
  const char lineEnd = GetLineEndChar();
  const uint32_t endRow = GetEndRow(), endCol = GetEndCol();
  uint32_t row = std::max(firstRow, m_Row.Get());
  const char* p = GetRowText(row);
  const char* end = buffer_.get() + length_;
  for (; p && p < end && row <= lastRow; ++row) {
    const uint32_t startCol = row == m_Row.Get() ? m_Col.Get() : 0;
    size_t count = 0;
    if (freeWidth) {
      const char* l = static_cast<const char*>(std::memchr(p, lineEnd, static_cast<size_t>(end - p)));
      // The line end counts as part of its segment, so that advancing p by count lands on the
      // first character of the next row.
      count = l ? static_cast<size_t>(l - p) + 1 : static_cast<size_t>(end - p);
    } else {
      // Rows before the last run to the full width. With width 10, start column 7 and length 5,
      // the first row draws 3 characters and the next one 2.
      uint32_t stop = row == endRow ? endCol : width;
      count = std::min<size_t>(stop > startCol ? stop - startCol : 0, static_cast<size_t>(end - p));
    }
    // The part inside the requested columns, then the rest of the row cleared.
    uint32_t from = std::max(startCol, firstCol);
    uint32_t to = static_cast<uint32_t>(startCol + count);  // the column after the segment
    if (from < to && from <= lastCol) {
      uint32_t last = std::min(to - 1, lastCol);
      canvas.DrawChars(static_cast<int>(row), static_cast<int>(from), p + (from - startCol),
                       static_cast<int>(last - from + 1), flags);
    }
    // The rest of the row, which with a row width ends at its last column.
    uint32_t clearFrom = std::max(to, firstCol);
    uint32_t clearTo = width > 0 && !freeWidth ? std::min(lastCol, width - 1) : lastCol;
    if (clearFrom <= clearTo)
      canvas.ClearRow(static_cast<int>(row), static_cast<int>(clearFrom), static_cast<int>(clearTo), flags);
    p += count;
  }
}

void DTxStaticString::CopyTextInto(char* buffer, uint32_t row, uint32_t firstCol, uint32_t lastCol) const {
  const char* p = GetRowText(row);
  if (!p) return;
  const char* end = buffer_.get() + length_;
  const uint32_t width = GetOwnerLineWidth();
  const char lineEnd = GetLineEndChar();
  for (uint32_t col = row == m_Row.Get() ? m_Col.Get() : 0; col <= lastCol && p < end; ++col, ++p) {
    if (width > 0 && col >= width) break;
    if (col >= firstCol) buffer[col - firstCol] = *p;
    // Tested after the copy, so the line end itself still reaches the buffer. With a width set it
    // is an ordinary character and the row ends at the width.
    if (width == 0 && *p == lineEnd) break;
  }
}

uint32_t DTxStaticString::GetCharacters(std::string& out) const {
  out.assign(View());
  return length_;
}

// ---- copy, compare, persistence, checks ----

DBase* DTxStaticString::CopyFrom(const DBase& other) {
  DTxStaticText::CopyFrom(other);
  if (auto* o = dynamic_cast<const DTxStaticString*>(&other)) SetText(o->GetText());
  return this;
}

bool DTxStaticString::Compare(const DBase& other) {
  bool equal = DTxStaticText::Compare(other);
  auto* o = dynamic_cast<const DTxStaticString*>(&other);
  if (o && IsSameType(other) && (equal || IsVerifyReporting())) equal = View() == o->View() && equal;
  return ReportValidation(equal, nullptr);
}

void DTxStaticString::Serialize(Archive& ar) {
  DTxStaticText::Serialize(ar);
  if (ar.IsStoring()) {
    ar.WriteU16(static_cast<uint16_t>(length_));
    if (length_ > 0) ar.WriteBytes(buffer_.get(), length_);
  } else {
    uint16_t n = ar.ReadU16();
    // A 16-bit count can reach 65535, more than a string may hold, so it is checked before room is
    // made and the bytes are read.
    if (n > kMaxLength) ar.Fail(ArchiveException::Cause::Generic, "a static string longer than 32767 characters");
    if (!Resize(n)) ar.Fail(ArchiveException::Cause::Generic, "no memory for a static string");
    if (n > 0) ar.ReadBytes(buffer_.get(), n);
  }
  RecomputeSize();
}

bool DTxStaticString::ExportProperties(TextFileContext& ctx) {
  if (!DTxStaticText::ExportProperties(ctx)) return false;
  constexpr size_t kPiece = 49;
  // Long texts are spread over several "Text" lines of at most 49 characters: 120 become 49, 49
  // and 22. Cutting before escaping keeps an escape pair within one line. An empty string writes
  // no such line.
  for (size_t at = 0; at < length_; at += kPiece)
    if (!ctx.WriteKeyValue("Text", "\"" + EscapeChars(View().substr(at, kPiece)) + "\"")) return false;
  return true;
}

bool DTxStaticString::ImportLine(TextFileContext& ctx) {
  if (!ctx.KeyMatches("Text", -1)) return DTxStaticText::ImportLine(ctx);
  std::string piece;
  // Pieces are appended, so the lines must come in the order they were written and the string must
  // start empty. A value without its opening quote adds nothing, yet the line counts as handled.
  if (UnquoteText(ctx.GetValue(), piece)) InsertText(length_, piece);
  return true;
}

bool DTxStaticString::Validate(Property**) { return ReportBadCharacter(*this, View(), GetLineEndChar()); }

int32_t DTxStaticString::RecomputeSize() {
  if (!g_sizeComputation) return GetOwnSize();
  int32_t size = 0;
  const char lineEnd = GetLineEndChar();
  if (RecordCodec* codec = CurrentCodecForType(kTypeId)) {
    // The default constructor does not recompute a size, so building this sample cannot recurse
    // into this method. Its record size is what a record costs before any character.
    static const DTxStaticString empty;
    const int32_t overhead = codec->GetRecordSize(empty);
    bool inRun = false;
    for (char c : View()) {
      // Line ends cost nothing themselves but split the string into separate records. With an
      // overhead of 4, "AB\rC" takes 3 characters plus 2 records, 3 + 8 = 11.
      if (c == lineEnd) {
        if (inRun) size += overhead;
        inRun = false;
      } else {
        ++size;
        inRun = true;
      }
    }
    // Without a codec for strings the text is measured as single characters, where a blank may
    // cost differently from the rest. With neither codec the size is 0.
    if (inRun) size += overhead;
  } else if (RecordCodec* chars = CurrentCodecForType(DTxStaticChar::kTypeId)) {
    static const DTxStaticChar blank(' ');
    static const DTxStaticChar letter('A');
    const int32_t blankSize = chars->GetRecordSize(blank), letterSize = chars->GetRecordSize(letter);
    for (char c : View()) size += c == ' ' ? blankSize : letterSize;
  }
  int32_t before = GetOwnSize();
  SetOwnSize(size);
  PassSizeChange(*this, before);
  return size;
}
