// The cell model of a text block, its normal form and the editing
// operations of the text editor.

#include <algorithm>
#include <limits>
#include <optional>

#include "model/blocks/DTextBlock.h"
#include "model/blocks/text/DTxStaticText.h"

using Position = DContainer::Position;
using Cell = DTextBlock::Cell;

// ------------------------------------------------------------ the character stream

namespace {

// Calls fn(offset) for the offset of every carriage return of a static
// object, in free-running text the ends of its rows.
template <class Fn>
void ForEachLineEnd(const DTxObject& object, Fn fn) {
  if (object.IsStaticChar()) {
    if (object.IsLineBreak()) fn(size_t{0});
  } else if (object.IsStaticString()) {
    std::string_view text = static_cast<const DTxStaticString&>(object).View();
    for (size_t i = 0; i < text.size(); ++i)
      if (text[i] == '\r') fn(i);
  }
}

// Whether in free-running text an object lies on a row that the carriage
// returns before it do not reach (the objects in their order).
bool LacksLineBreaks(const DTextBlock& block) {
  uint32_t rows = 0;
  bool lacking = false;
  block.ForEachChild([&](const DBase& child) {
    auto& object = static_cast<const DTxObject&>(child);
    if (object.Row().Get() > rows) lacking = true;
    ForEachLineEnd(object, [&](size_t) { ++rows; });
  });
  return lacking;
}

}  // namespace

// The objects of a block with the stream positions of their first cells.
// With a row width W the cell (row, col) is row * W + col. In free-running
// text the rows follow one another, each as long as its characters up to and
// including its carriage return; a line end put into the stream or taken out
// of it moves the text behind it to the next row or back onto this one.
class TextStream {
 public:
  struct Item {
    Position pos;
    DTxObject* object;
    int64_t start;
  };

  explicit TextStream(DTextBlock& block) : block_(block) {
    const uint32_t width = block.GetLineWidth();
    rowStarts_.push_back(0);
    Position pos;
    for (DBase* child = block.GetFirstChild(pos); child; child = block.GetNextChild(pos)) {
      auto* object = static_cast<DTxObject*>(child);
      const uint32_t row = object->Row().Get(), col = object->Col().Get();
      int64_t start = 0;
      if (width > 0)
        start = static_cast<int64_t>(row) * width + col;
      else
        start = (row < rowStarts_.size() ? rowStarts_[row] : rowStarts_.back()) + col;
      items.push_back({pos, object, start});
      if (width == 0) NoteLineEnds(*object, start);
    }
  }

  // The stream position of a cell; -1 for a row after the last line end of
  // free-running text.
  int64_t PositionOf(uint32_t row, uint32_t col) const {
    const uint32_t width = block_.GetLineWidth();
    if (width > 0) return static_cast<int64_t>(row) * width + col;
    return row < rowStarts_.size() ? rowStarts_[row] + col : -1;
  }
  int64_t PositionOf(const Cell& cell) const { return PositionOf(cell.row, cell.col); }

  Cell CellOf(int64_t p) const {
    const uint32_t width = block_.GetLineWidth();
    if (p < 0) p = 0;
    if (width > 0) return {static_cast<uint32_t>(p / width), static_cast<uint32_t>(p % width)};
    auto row = std::upper_bound(rowStarts_.begin(), rowStarts_.end(), p) - rowStarts_.begin() - 1;
    return {static_cast<uint32_t>(row), static_cast<uint32_t>(p - rowStarts_[static_cast<size_t>(row)])};
  }

  // Free-running text: the column of the row's line end; the last row has
  // none (no limit), a row after it none either (-1).
  int64_t RowLimit(uint32_t row) const {
    if (row + 1 < rowStarts_.size()) return rowStarts_[row + 1] - 1 - rowStarts_[row];
    return row + 1 == rowStarts_.size() ? std::numeric_limits<int64_t>::max() : -1;
  }
  size_t RowCount() const { return rowStarts_.size(); }

  // The item whose cells hold the position, or null.
  Item* Covering(int64_t p) {
    for (Item& item : items) {
      if (item.start > p) break;
      if (p < item.start + item.object->GetLength()) return &item;
    }
    return nullptr;
  }

  // Inserts an object into the block and the stream at a position, before
  // the first item that starts at or after it.
  Position Insert(DTxObject* object, int64_t start) {
    auto at = std::find_if(items.begin(), items.end(), [&](const Item& i) { return i.start >= start; });
    if (at == items.end())
      block_.AddTail(object);
    else
      block_.InsertBefore(at->pos, object);
    Position pos = block_.FindPosition(object);
    items.insert(at, {pos, object, start});
    return pos;
  }

  // Deletes an item's object from the block and the stream.
  void Delete(DTxObject* object) {
    auto at = std::find_if(items.begin(), items.end(), [&](const Item& i) { return i.object == object; });
    if (at == items.end()) return;
    Position pos = at->pos;
    items.erase(at);
    block_.DeleteAt(pos);
  }

  // Splits a static string that holds the position inside it, so that the
  // position starts an item; false when another object holds it inside.
  bool SplitAt(int64_t p) {
    Item* item = Covering(p);
    if (!item || item->start == p) return true;
    if (!item->object->IsStaticString()) return false;
    auto* string = static_cast<DTxStaticString*>(item->object);
    std::unique_ptr<DTxStaticString> tail = string->SplitOff(static_cast<uint32_t>(p - item->start));
    if (!tail) return false;
    Insert(tail.release(), p);
    return true;
  }

  // Gives every item the cell of its stream position, in item order.
  void Apply() {
    const uint32_t width = block_.GetLineWidth();
    rowStarts_.assign(1, 0);
    for (Item& item : items) {
      int64_t start = std::max<int64_t>(item.start, 0);
      uint32_t row = 0, col = 0;
      if (width > 0) {
        row = static_cast<uint32_t>(start / width);
        col = static_cast<uint32_t>(start % width);
      } else {
        row = static_cast<uint32_t>(rowStarts_.size() - 1);
        col = static_cast<uint32_t>(std::max<int64_t>(start - rowStarts_.back(), 0));
      }
      item.object->Row().Set(row);
      item.object->Col().Set(col);
      if (width == 0) NoteLineEnds(*item.object, start);
    }
  }

  std::vector<Item> items;

 private:
  void NoteLineEnds(const DTxObject& object, int64_t start) {
    ForEachLineEnd(object, [&](size_t offset) { rowStarts_.push_back(start + static_cast<int64_t>(offset) + 1); });
  }

  DTextBlock& block_;
  std::vector<int64_t> rowStarts_;
};

// While the normal form runs, the gaps between objects do not count in the
// block's size; at its end they are counted again and the owner told.
class NormalizingScope {
 public:
  explicit NormalizingScope(DTextBlock& block) : block_(block), outer_(block.normalizing_) {
    if (outer_) return;
    const int32_t gaps = block.gapSize_;
    block.normalizing_ = true;
    if (gaps != 0)
      if (DBase* owner = block.GetOwner()) owner->AdjustSize(-gaps);
  }
  ~NormalizingScope() {
    if (outer_) return;
    block_.normalizing_ = false;
    block_.gapSize_ = 0;
    block_.UpdateGapSize();
  }
  NormalizingScope(const NormalizingScope&) = delete;
  NormalizingScope& operator=(const NormalizingScope&) = delete;

 private:
  DTextBlock& block_;
  bool outer_;
};

namespace {

// Cells from the end of one object to the start of the next; -1 when in
// free-running text the next one lies on another row.
int64_t GapCells(const DTxObject& a, const DTxObject& b, uint32_t width) {
  const uint32_t endRow = a.GetEndRow(), endCol = a.GetEndCol();
  if (width > 0)
    return (static_cast<int64_t>(b.Row().Get()) * width + b.Col().Get()) -
           (static_cast<int64_t>(endRow) * width + endCol);
  if (b.Row().Get() != endRow) return -1;
  return static_cast<int64_t>(b.Col().Get()) - endCol;
}

// The start of the first run of more than `longest` blanks; npos when none.
size_t FindBlankRun(std::string_view text, uint32_t longest) {
  for (size_t i = 0; i < text.size();) {
    if (text[i] != ' ') {
      ++i;
      continue;
    }
    size_t end = text.find_first_not_of(' ', i);
    if (end == std::string_view::npos) end = text.size();
    if (end - i > longest) return i;
    i = end;
  }
  return std::string_view::npos;
}

std::string CharsOf(const DTxObject& object) {
  std::string chars;
  object.GetCharacters(chars);
  return chars;
}

}  // namespace

// ------------------------------------------------------------ the normal form

Position DTextBlock::Before(Position pos) const {
  Position before = pos;
  if (!pos) return pos;
  GetPrevChild(before);
  return before ? before : pos;
}

bool DTextBlock::NormalizeFrom(Position start, uint32_t maxLength, uint32_t maxBlanks) {
  NormalizingScope scope(*this);
  const uint32_t width = GetLineWidth();
  bool ok = true;
  Position at = start;
  if (!at) GetFirstChild(at);
  // The characters from the offset on become the next object; the pass goes
  // on with it.
  auto splitOff = [&](DTxStaticString& string, size_t offset, Position next) {
    std::unique_ptr<DTxStaticString> tail = string.SplitOff(static_cast<uint32_t>(offset));
    if (!tail) {
      ok = false;
      at = next;
      return;
    }
    InsertAfter(at, tail.release());
    GetNextChild(at);
  };
  while (at) {
    DTxObject* object = TextAt(at);
    Position next = at;
    GetNextChild(next);
    DTxObject* following = next ? TextAt(next) : nullptr;
    if (!object->IsStatic()) {
      at = next;
      continue;
    }
    // The neighbour is taken in when it is static text within the blank run
    // and the result stays below the longest string.
    const bool merge = following && following->IsStatic() && [&] {
      int64_t gap = GapCells(*object, *following, width);
      return gap >= 0 && gap <= static_cast<int64_t>(maxBlanks) && object->GetLength() + gap < maxLength;
    }();
    if (object->IsStaticChar()) {
      if (!merge) {
        at = next;
        continue;
      }
      int64_t gap = GapCells(*object, *following, width);
      std::string text = CharsOf(*object) + std::string(static_cast<size_t>(gap), ' ') + CharsOf(*following);
      auto* string = new DTxStaticString(text, object->Row().Get(), object->Col().Get());
      if (string->GetLength() != text.size()) {
        delete string;
        ok = false;
        at = next;
        continue;
      }
      delete Replace(at, string);
      DeleteAt(next);
      continue;
    }
    auto* string = static_cast<DTxStaticString*>(object);
    // 1. No leading or trailing blanks; nothing left, no string.
    std::string_view text = string->View();
    size_t lead = text.find_first_not_of(' ');
    if (lead == std::string_view::npos) {
      DeleteAt(at);
      at = next;
      continue;
    }
    if (lead > 0) {
      uint32_t row = 0, col = 0;
      string->GetCellOfOffset(static_cast<uint32_t>(lead), row, col);
      ok = string->DeleteText(0, static_cast<uint32_t>(lead)) && ok;
      string->Row().Set(row);
      string->Col().Set(col);
    }
    text = string->View();
    size_t trail = text.size() - 1 - text.find_last_not_of(' ');
    if (trail > 0) ok = string->DeleteText(static_cast<uint32_t>(text.size() - trail), static_cast<uint32_t>(trail)) && ok;
    // 2. A long run of blanks splits the string.
    size_t run = FindBlankRun(string->View(), maxBlanks);
    if (run != std::string_view::npos) {
      splitOff(*string, run, next);
      continue;
    }
    // 3. The neighbour joins, the gap filled with blanks.
    const bool mergeNow = following && following->IsStatic() && [&] {
      int64_t gap = GapCells(*string, *following, width);
      return gap >= 0 && gap <= static_cast<int64_t>(maxBlanks) && string->GetLength() + gap < maxLength;
    }();
    if (mergeNow) {
      int64_t gap = GapCells(*string, *following, width);
      uint32_t length = string->GetLength();
      if (!string->InsertFill(length, ' ', static_cast<uint32_t>(gap)) ||
          !string->InsertText(length + static_cast<uint32_t>(gap), CharsOf(*following))) {
        ok = false;
        at = next;
        continue;
      }
      DeleteAt(next);
      continue;
    }
    // 4. A single character is a character object; a long string splits.
    if (string->GetLength() == 1) {
      delete Replace(at, new DTxStaticChar(string->GetCharAt(0), string->Row().Get(), string->Col().Get()));
      at = next;
      continue;
    }
    if (string->GetLength() > maxLength) {
      splitOff(*string, maxLength, next);
      continue;
    }
    at = next;
  }
  return ok;
}

void DTextBlock::SplitAllText() {
  Position first;
  GetFirstChild(first);
  NormalizeFrom(first, 1, 0);
}

// ------------------------------------------------------------ cells

bool DTextBlock::IsValidCell(int32_t row, int32_t col) const {
  if (row < 0 || col < 0) return false;
  return IsFreeRunning() || static_cast<uint32_t>(col) < GetLineWidth();
}

DTxObject* DTextBlock::LocateObject(uint32_t row, uint32_t col) {
  Position p = found_;
  if (!p) GetFirstChild(p);
  // Back while the object before is not wholly before the cell, then on
  // while this one is.
  for (Position q = p; q;) {
    GetPrevChild(q);
    if (!q || TextAt(q)->IsAfter(row, col)) break;
    p = q;
  }
  while (p && TextAt(p)->IsAfter(row, col)) GetNextChild(p);
  found_ = p;
  passed_ = p ? Before(p) : Position();
  return p ? TextAt(p) : nullptr;
}

DTxObject* DTextBlock::GetObjectAt(uint32_t row, uint32_t col) {
  DTxObject* object = LocateObject(row, col);
  return object && !object->IsBefore(row, col) ? object : nullptr;
}

uint32_t DTextBlock::GetLineEnd(uint32_t row) const {
  uint32_t end = 0;
  Position pos;
  for (DBase* child = GetFirstChild(pos); child; child = GetNextChild(pos)) {
    auto* object = static_cast<DTxObject*>(child);
    const uint32_t first = object->Row().Get(), col = object->Col().Get();
    if (first > row) break;
    if (object->IsStaticString()) {
      auto* string = static_cast<DTxStaticString*>(object);
      const uint32_t length = string->GetRowLength(row);
      if (length > 0) end = std::max(end, (row == first ? col : 0) + length);
    } else if (first == row && !object->IsLineBreak()) {
      end = std::max(end, col + object->GetLength());
    }
  }
  return end;
}

bool DTextBlock::RenderRowText(uint32_t row, uint32_t firstCol, uint32_t lastCol, std::string& out,
                               size_t size) const {
  out.clear();
  if (IsEmpty() || lastCol < firstCol) return false;
  Position pos;
  auto* last = static_cast<DTxObject*>(GetLastChild(pos));
  uint32_t lastRow = last->GetEndRow();
  if (last->GetEndCol() == 0 && lastRow > last->Row().Get()) --lastRow;
  if (row > lastRow) return false;
  std::string buffer(lastCol - firstCol + 1, ' ');
  for (DBase* child = GetFirstChild(pos); child; child = GetNextChild(pos)) {
    auto* object = static_cast<DTxObject*>(child);
    if (object->Row().Get() > row) break;
    if (object->GetEndRow() < row) continue;
    object->CopyTextInto(buffer.data(), row, firstCol, lastCol);
  }
  std::replace(buffer.begin(), buffer.end(), '\r', ' ');
  if (buffer.size() > size) buffer.resize(size);
  size_t end = buffer.find_last_not_of(' ');
  buffer.resize(end == std::string::npos ? 0 : end + 1);
  out = std::move(buffer);
  return true;
}

Cell DTextBlock::NextCell(uint32_t row, uint32_t col, char typed) const {
  const uint32_t width = GetLineWidth();
  if (width == 0) return typed == '\r' ? Cell{row + 1, 0} : Cell{row, col + 1};
  return col + 1 >= width ? Cell{row + 1, 0} : Cell{row, col + 1};
}

Cell DTextBlock::MoveCells(uint32_t row, uint32_t col, int32_t cells) const {
  const uint32_t width = GetLineWidth();
  if (width > 0) {
    int64_t p = std::max<int64_t>(static_cast<int64_t>(row) * width + col + cells, 0);
    return {static_cast<uint32_t>(p / width), static_cast<uint32_t>(p % width)};
  }
  TextStream stream(const_cast<DTextBlock&>(*this));
  const size_t rows = stream.RowCount();
  int64_t n = cells;
  int64_t c = col;
  while (n > 0) {
    int64_t room = static_cast<int64_t>(GetLineEnd(row)) - c;
    if (n <= room || row + 1 >= rows) {
      c += n;
      break;
    }
    n -= std::max<int64_t>(room, 0) + 1;
    ++row;
    c = 0;
  }
  while (n < 0) {
    if (-n <= c) {
      c += n;
      break;
    }
    n += c + 1;
    if (row == 0) {
      c = 0;
      break;
    }
    --row;
    c = GetLineEnd(row);
  }
  return {row, static_cast<uint32_t>(std::max<int64_t>(c, 0))};
}

// A cell of the text (in free-running text not past its row's line end nor
// below the last row) that is free, static text or, for an insert, the
// first cell of a field.
bool DTextBlock::IsEditableCell(uint32_t row, uint32_t col, bool insert) {
  if (!IsValidCell(static_cast<int32_t>(row), static_cast<int32_t>(col))) return false;
  if (IsFreeRunning() && static_cast<int64_t>(col) > TextStream(*this).RowLimit(row)) return false;
  DTxObject* object = GetObjectAt(row, col);
  return !object || object->IsStatic() || (insert && object->IsAt(row, col));
}

bool DTextBlock::CanTypeAt(uint32_t row, uint32_t col) { return IsEditableCell(row, col, false); }

bool DTextBlock::CanInsertAt(uint32_t row, uint32_t col) { return IsEditableCell(row, col, true); }

// ------------------------------------------------------------ editing

Position DTextBlock::InsertOrdered(DTxObject* object) {
  LocateObject(object->Row().Get(), object->Col().Get());
  Position at = found_;
  if (at)
    InsertBefore(at, object);
  else
    AddTail(object);
  return FindPosition(object);
}

bool DTextBlock::InsertObject(Cell& cell, std::unique_ptr<DTxObject> object) {
  if (!object || !AcceptsChildType(object->GetTypeId()) || !CanInsertAt(cell.row, cell.col)) return false;
  TextStream stream(*this);
  const int64_t p = stream.PositionOf(cell);
  if (p < 0 || !stream.SplitAt(p)) return false;
  const int64_t extent = object->GetLength();
  for (auto& item : stream.items)
    if (item.start >= p) item.start += extent;
  DTxObject* raw = object.release();
  Position pos = stream.Insert(raw, p);
  stream.Apply();
  cell = {raw->GetEndRow(), raw->GetEndCol()};
  NormalizeFrom(Before(pos));
  SetModified(true);
  return true;
}

bool DTextBlock::InsertObject(uint32_t row, uint32_t col, std::unique_ptr<DTxObject> object) {
  Cell cell{row, col};
  return InsertObject(cell, std::move(object));
}

bool DTextBlock::AddObject(std::unique_ptr<DTxObject> object) {
  if (!object) return false;
  Cell cell{object->Row().Get(), object->Col().Get()};
  return InsertObject(cell, std::move(object));
}

bool DTextBlock::InsertString(uint32_t row, uint32_t col, const std::string& text) {
  if (text.empty()) return false;
  for (char c : text)
    if (!IsAllowedTextChar(static_cast<unsigned char>(c))) return false;
  auto string = std::make_unique<DTxStaticString>(text, row, col);
  if (string->GetLength() != text.size()) return false;
  return InsertObject(row, col, std::move(string));
}

bool DTextBlock::InsertChar(uint32_t row, uint32_t col, char character) {
  if (!IsAllowedTextChar(static_cast<unsigned char>(character))) return false;
  return InsertObject(row, col, std::make_unique<DTxStaticChar>(character, row, col));
}

bool DTextBlock::HoldsLineEndAt(uint32_t row, uint32_t col) {
  DTxObject* object = GetObjectAt(row, col);
  if (!object || !object->IsStaticString()) return object && object->IsLineBreak();
  uint32_t offset = 0;
  object->GetOffsetOfCell(row, col, offset);
  return static_cast<DTxStaticString*>(object)->GetCharAt(offset) == '\r';
}

bool DTextBlock::TypeChar(uint32_t row, uint32_t col, char character) {
  if (!IsAllowedTextChar(static_cast<unsigned char>(character)) || !CanTypeAt(row, col)) return false;
  const bool freeRunning = IsFreeRunning();
  const bool overLineEnd = HoldsLineEndAt(row, col);
  DTxObject* object = GetObjectAt(row, col);
  Position here = found_;
  uint32_t offset = 0;
  if (object && object->IsStaticString()) object->GetOffsetOfCell(row, col, offset);
  // A carriage return typed in free-running text opens a new row.
  if (freeRunning && character == '\r' && !overLineEnd) return InsertChar(row, col, '\r');
  // A line end overwritten joins its row with the next: the stream stays, the
  // rows follow the remaining line ends.
  std::optional<TextStream> stream;
  if (freeRunning && overLineEnd && character != '\r') stream.emplace(*this);

  Position from = here ? Before(here) : Position();
  if (!object) {
    // A blank on a free cell is what the cell shows already.
    if (character != ' ') from = Before(InsertOrdered(new DTxStaticChar(character, row, col)));
  } else if (object->IsStaticString()) {
    if (!static_cast<DTxStaticString*>(object)->SetCharAt(offset, character)) return false;
  } else if (character == ' ') {
    // A character overwritten by a blank leaves a free cell.
    if (stream)
      stream->Delete(object);
    else
      DeleteAt(here);
    if (from == here) from = Position();
  } else {
    static_cast<DTxStaticChar*>(object)->SetChar(character);
  }
  if (stream) stream->Apply();
  NormalizeFrom(from);
  SetModified(true);
  return true;
}

bool DTextBlock::DeleteStream(TextStream& stream, int64_t p1, int64_t p2) {
  if (p1 < 0 || p2 < p1) return false;
  const int64_t n = p2 - p1 + 1;
  std::vector<DTxObject*> doomed;
  bool ok = true;
  for (auto& item : stream.items) {
    const int64_t length = item.object->GetLength();
    const int64_t end = item.start + length;
    if (item.start > p2) {
      item.start -= n;
      continue;
    }
    if (item.start < p1 && end <= p1) continue;
    const bool partly = item.start < p1 || end - 1 > p2;
    if (item.object->IsStaticString() && partly) {
      const int64_t from = std::max(item.start, p1), to = std::min(end - 1, p2);
      ok = static_cast<DTxStaticString*>(item.object)->DeleteText(static_cast<uint32_t>(from - item.start),
                                                                   static_cast<uint32_t>(to - from + 1)) &&
           ok;
      if (item.start > p1) item.start = p1;
      continue;
    }
    doomed.push_back(item.object);
  }
  for (DTxObject* object : doomed) stream.Delete(object);
  stream.Apply();
  Position first;
  GetFirstChild(first);
  NormalizeFrom(first);
  SetModified(true);
  return ok;
}

bool DTextBlock::DeleteRange(Cell first, Cell last) {
  TextStream stream(*this);
  return DeleteStream(stream, stream.PositionOf(first), stream.PositionOf(last));
}

bool DTextBlock::DeleteCell(uint32_t row, uint32_t col) {
  DTxObject* object = GetObjectAt(row, col);
  TextStream stream(*this);
  if (object && !object->IsStatic()) {
    // A field goes as a whole.
    for (auto& item : stream.items) {
      if (item.object != object) continue;
      if (object->GetLength() == 0) {
        stream.Delete(object);
        SetModified(true);
        return true;
      }
      return DeleteStream(stream, item.start, item.start + object->GetLength() - 1);
    }
  }
  const int64_t p = stream.PositionOf(row, col);
  return DeleteStream(stream, p, p);
}

std::unique_ptr<DTextBlock> DTextBlock::CopyRange(Cell first, Cell last) const {
  auto& self = const_cast<DTextBlock&>(*this);
  TextStream stream(self);
  const int64_t p1 = stream.PositionOf(first), p2 = stream.PositionOf(last);
  auto copy = std::make_unique<DTextBlock>();
  copy->m_Blockwidth.Set(GetLineWidth());
  std::vector<int64_t> starts;
  if (p1 >= 0 && p2 >= p1) {
    for (auto& item : stream.items) {
      const int64_t length = item.object->GetLength();
      const int64_t end = item.start + length;
      if (item.start > p2) break;
      if (end <= p1 && !(length == 0 && item.start == p1)) continue;
      if (item.object->IsStaticString()) {
        const int64_t from = std::max(item.start, p1), to = std::min(end - 1, p2);
        std::string_view text = static_cast<DTxStaticString*>(item.object)->View();
        copy->AddTail(new DTxStaticString(
            text.substr(static_cast<size_t>(from - item.start), static_cast<size_t>(to - from + 1)), 0, 0));
        starts.push_back(from - p1);
        continue;
      }
      if (item.start < p1) continue;
      std::unique_ptr<DBase> clone(item.object->CreateSameType());
      if (!clone) continue;
      clone->CopyFrom(*item.object);
      copy->AddTail(clone.release());
      starts.push_back(item.start - p1);
    }
  }
  copy->AddTail(new DTxEndOfBlock);
  starts.push_back(p2 >= p1 && p1 >= 0 ? p2 - p1 + 1 : 0);
  TextStream placed(*copy);
  for (size_t i = 0; i < placed.items.size() && i < starts.size(); ++i) placed.items[i].start = starts[i];
  placed.Apply();
  copy->RecomputeSize();
  return copy;
}

bool DTextBlock::PasteBlock(uint32_t row, uint32_t col, const DTextBlock& block) {
  if (&block == this || !CanInsertAt(row, col)) return false;
  TextStream source(const_cast<DTextBlock&>(block));
  std::vector<std::pair<std::unique_ptr<DTxObject>, int64_t>> copies;
  int64_t extent = 0;
  for (auto& item : source.items) {
    if (item.object->IsEndOfBlock()) {
      extent = item.start;
      break;
    }
    std::unique_ptr<DBase> made(item.object->CreateSameType());
    auto* clone = dynamic_cast<DTxObject*>(made.get());
    if (!clone) continue;
    clone->CopyFrom(*item.object);
    made.release();
    copies.emplace_back(std::unique_ptr<DTxObject>(clone), item.start);
    extent = std::max(extent, item.start + static_cast<int64_t>(item.object->GetLength()));
  }
  TextStream stream(*this);
  const int64_t p = stream.PositionOf(row, col);
  if (p < 0 || !stream.SplitAt(p)) return false;
  for (auto& item : stream.items)
    if (item.start >= p) item.start += extent;
  Position first;
  for (auto& [clone, offset] : copies) {
    Position pos = stream.Insert(clone.release(), p + offset);
    if (!first) first = pos;
  }
  stream.Apply();
  NormalizeFrom(first ? Before(first) : Position());
  SetModified(true);
  return true;
}

bool DTextBlock::ShiftCells(uint32_t row, uint32_t col, int32_t rows, int32_t columns) {
  const uint32_t width = GetLineWidth();
  if (width > 0) {
    TextStream stream(*this);
    const int64_t p = stream.PositionOf(row, col), delta = static_cast<int64_t>(rows) * width + columns;
    for (auto& item : stream.items)
      if (item.start >= p) item.start = std::max<int64_t>(item.start + delta, 0);
    stream.Apply();
  } else {
    ForEachChild([&](DBase& child) {
      auto& object = static_cast<DTxObject&>(child);
      const uint32_t r = object.Row().Get(), c = object.Col().Get();
      if (r < row || (r == row && c < col)) return;
      if (r == row) object.Col().Set(static_cast<uint32_t>(std::max<int64_t>(static_cast<int64_t>(c) + columns, 0)));
      object.Row().Set(static_cast<uint32_t>(std::max<int64_t>(static_cast<int64_t>(r) + rows, 0)));
    });
  }
  UpdateGapSize();
  SetModified(true);
  return true;
}

bool DTextBlock::SetBlockWidth(uint32_t width, Cell* cursor) { return RewrapToWidth(width, cursor); }

void DTextBlock::RemoveLineEnds() {
  Position pos;
  for (DBase* child = GetFirstChild(pos); child;) {
    Position here = pos;
    child = GetNextChild(pos);
    auto* object = TextAt(here);
    if (object->IsStaticChar() && object->IsLineBreak()) {
      DeleteAt(here);
    } else if (object->IsStaticString() && static_cast<DTxStaticString*>(object)->View().find('\r') != std::string_view::npos) {
      for (auto& line : static_cast<DTxStaticString*>(object)->SplitAtLineEnds()) InsertBefore(here, line.release());
      DeleteAt(here);
    }
  }
}

bool DTextBlock::RewrapToWidth(uint32_t width, Cell* cursor) {
  const uint32_t old = GetLineWidth();
  if (width == old) return true;
  SetModified(true);
  if (old > 0 && width > old) {
    // Wider rows: every character keeps its cell, the text is joined again.
    SplitAllText();
    m_Blockwidth.Set(width);
    return AdjustAllText();
  }
  if (old > 0) {
    // Narrower rows or free-running text: the stream stays.
    TextStream stream(*this);
    const int64_t at = cursor ? stream.PositionOf(*cursor) : 0;
    m_Blockwidth.Set(width);
    stream.Apply();
    if (cursor) *cursor = stream.CellOf(at);
    UpdateGapSize();
    return true;
  }
  // From free-running text: the rows stay rows, each starting on a row of
  // the new width after the previous one's text.
  RemoveLineEnds();
  uint32_t rows = cursor ? cursor->row + 1 : 1;
  ForEachChild([&](const DBase& child) { rows = std::max(rows, static_cast<const DTxObject&>(child).Row().Get() + 1); });
  std::vector<int64_t> rowEnd(rows, 0);
  ForEachChild([&](const DBase& child) {
    auto& object = static_cast<const DTxObject&>(child);
    int64_t& end = rowEnd[object.Row().Get()];
    end = std::max<int64_t>(end, object.Col().Get() + object.GetLength());
  });
  std::vector<int64_t> rowStart(rows, 0);
  for (uint32_t r = 1; r < rows; ++r) {
    int64_t used = (rowEnd[r - 1] + width - 1) / width * width;
    rowStart[r] = rowStart[r - 1] + std::max<int64_t>(used, width);
  }
  TextStream stream(*this);
  for (auto& item : stream.items) item.start = rowStart[item.object->Row().Get()] + item.object->Col().Get();
  m_Blockwidth.Set(width);
  stream.Apply();
  if (cursor) {
    int64_t at = rowStart[cursor->row] + cursor->col;
    *cursor = {static_cast<uint32_t>(at / width), static_cast<uint32_t>(at % width)};
  }
  return AdjustAllText();
}

bool DTextBlock::RefreshObjects() {
  // The stream is made from the objects' cells: of objects in their order
  // and, in free-running text, with the rows before every object ended by
  // their carriage returns. Else an object of a row without one would be
  // given a cell of an earlier row, over another object's or before it.
  SortObjects();
  if (IsFreeRunning() && LacksLineBreaks(*this)) {
    // The gaps are counted once when the line breaks are in, not at each.
    NormalizingScope scope(*this);
    // The line breaks go no further than the terminal's last row (the text
    // of a damaged file beyond it lands on that row).
    AddMissingLineBreaks();
  }
  TextStream stream(*this);
  int64_t shift = 0;
  for (auto& item : stream.items) {
    const int64_t before = item.object->GetLength();
    item.object->NotifyUpdate();
    item.start += shift;
    shift += static_cast<int64_t>(item.object->GetLength()) - before;
  }
  stream.Apply();
  Position first;
  GetFirstChild(first);
  NormalizeFrom(first);
  return true;
}
