/*
 * Places text objects on a grid of rows and columns and converts between character offsets and
 * cells. There are two layouts: with a line width the text wraps and positions are calculated;
 * with width 0 the characters are walked and a new row starts at each line-end character. Which
 * width and line end apply depends on the type of the owner, 5 or 6. Dynamic fields are shown as a
 * '#' followed by dashes, and the functions at the end build lines for printed listings.
 */
#include "model/core/BlockObject.h"

#include <cstdio>

#include "print/PrintContext.h"
#include "model/core/ErrorText.h"
#include "model/core/IOProperty.h"
#include "model/core/ObjectTypeTable.h"
#include "platform/CRuntime.h"

namespace props {
const PropertyDesc kRow{.key = "Row"};
const PropertyDesc kCol{.key = "Col"};
}  // namespace props

// ------------------------------------------------------------ DBlockObject

std::string DBlockObject::GetIODescription() const {
  // Named explicitly so that the override in DTxObject, which adds the position, is not used.
  std::string text = DBase::GetDisplayName();
  std::string list;
  VisitProperties([&](Property& p, const PropertyWalkerEntry&) {
    // IO properties without an address are left out; if none remains, the " IO: " part is dropped
    // as well.
    if (p.IsKind(kKindIO) && !p.ToString().empty()) {
      if (!list.empty()) list += ", ";
      list += p.ToString();
    }
    return Visit::Next;
  });
  if (!list.empty()) text += " IO: " + list;
  return text;
}

char DBlockObject::GetLineEndChar() const {
  DBase* owner = GetOwner();
  // An object without an owner gets '\r' too. The cell and offset walks below start a new row at
  // this character only.
  return owner && owner->GetTypeId() == 6 ? '\n' : '\r';
}

uint32_t DBlockObject::GetOwnerLineWidth() const {
  DBase* owner = GetOwner();
  // 0 stands for no wrapping. Owners other than types 5 and 6 get width 1, which puts each
  // character on a row of its own.
  if (!owner) return 0;
  if (owner->GetTypeId() == 5) {
    auto* text = dynamic_cast<TextObjectOwner*>(owner);
    return text ? text->GetLineWidth() : 0;
  }
  if (owner->GetTypeId() == 6) return 0;
  return 1;
}

// ------------------------------------------------------------ DTxObject

DTxObject::DTxObject() : m_Row(props::kRow), m_Col(props::kCol) {}

DTxObject::DTxObject(uint32_t row, uint32_t col) : m_Row(props::kRow, row), m_Col(props::kCol, col) {}

DTxObject::DTxObject(const DTxObject& o) : DataLevel(o), m_Row(o.m_Row), m_Col(o.m_Col) {}

bool DTxObject::OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry) {
  static constexpr WalkerRow rows[] = {
      Prop<DTxObject, &DTxObject::m_Row>(),
      Prop<DTxObject, &DTxObject::m_Col>(),
  };
  return WalkRows(rows, object, index, entry);
}

std::string DTxObject::GetDisplayName() const {
  std::string type = DBase::GetDisplayName();
  std::string text;
  DBase* owner = GetOwner();
  if (owner && owner->GetTypeId() == 5) {
    auto* block = dynamic_cast<TextObjectOwner*>(owner);
    char buf[32];
    std::snprintf(buf, sizeof buf, " %d: ", block ? block->GetBlockNumber() : 0);
    text = LoadOemString(14400) + buf + type;
  } else if (owner && owner->GetTypeId() == 6) {
    // Uses the plain DBase name of the owner, without whatever an override would add.
    text = owner->DBase::GetDisplayName() + type;
  } else {
    text = type;
  }
  char pos[48];
  // Rows and columns are stored from 0 and shown from 1: row 0, column 4 appears as ", [1,5]".
  std::snprintf(pos, sizeof pos, ", [%d,%d]", static_cast<int>(m_Row.Get()) + 1, static_cast<int>(m_Col.Get()) + 1);
  return text + pos;
}

// Objects of different classes differ at once, without their class levels;
// the classes report the result.
bool DTxObject::Compare(const DBase& other) {
  auto* o = dynamic_cast<const DTxObject*>(&other);
  if (!o || !IsSameType(other)) return false;
  return DataLevel::Compare(other);
}

// The end is the cell after the last character. Row 2, column 18, length 5 and width 20 give 23 /
// 20 = 1, so row 3, and GetEndColFor gives 23 % 20 = 3. With width 0 the end stays on the start
// row.
uint32_t DTxObject::GetEndRowFor(uint32_t width) const {
  if (width == 0) return m_Row.Get();
  return m_Row.Get() + (m_Col.Get() + GetLength()) / width;
}

uint32_t DTxObject::GetEndColFor(uint32_t width) const {
  if (width == 0) return m_Col.Get() + GetLength();
  return (m_Col.Get() + GetLength()) % width;
}

bool DTxObject::GetCellOfOffsetFor(uint32_t offset, uint32_t width, uint32_t& row, uint32_t& col) const {
  // An offset equal to the length is allowed and gives the cell just after the text.
  if (offset > GetLength()) return false;
  if (width > 0) {
    // Calculated in 64 bits, since row times width can exceed 32 bits.
    uint64_t t = static_cast<uint64_t>(m_Row.Get()) * width + m_Col.Get() + offset;
    row = static_cast<uint32_t>(t / width);
    col = static_cast<uint32_t>(t % width);
    return true;
  }
  std::string_view chars = GetTextChars();
  const char lineEnd = GetLineEndChar();
  row = m_Row.Get();
  col = m_Col.Get();
  for (uint32_t i = 0; i < offset; ++i) {
    // Positions beyond the available characters count as ordinary columns.
    if (i < chars.size() && chars[i] == lineEnd) {
      ++row;
      col = 0;
    } else {
      ++col;
    }
  }
  return true;
}

bool DTxObject::GetOffsetOfCellFor(uint32_t row, uint32_t col, uint32_t width, uint32_t& offset) const {
  offset = 0;
  // Must come before the subtraction below, which is unsigned and would wrap for a cell before the
  // start.
  if (IsBefore(row, col)) return false;
  const uint32_t length = GetLength();
  if (width > 0) {
    uint64_t at = static_cast<uint64_t>(row) * width + col;
    uint64_t start = static_cast<uint64_t>(m_Row.Get()) * width + m_Col.Get();
    // With width 20, a start at row 1, column 5 is 25 and the cell at row 2, column 3 is 43, so
    // the offset is 18; it is refused if the text is shorter than that.
    if (at - start > length) return false;
    offset = static_cast<uint32_t>(at - start);
    return true;
  }
  std::string_view chars = GetTextChars();
  const char lineEnd = GetLineEndChar();
  uint32_t r = m_Row.Get(), c = m_Col.Get();
  for (uint32_t i = 0;; ++i) {
    // Compared before the length test so that the cell just after the last character is found as
    // well.
    if (r == row && c == col) {
      offset = i;
      return true;
    }
    // Once the walk is past the wanted row, the cell lies beyond the end of a shorter line and has
    // no offset.
    if (i >= length || r > row) return false;
    if (i < chars.size() && chars[i] == lineEnd) {
      ++r;
      c = 0;
    } else {
      ++c;
    }
  }
}

bool DTxObject::IsBefore(uint32_t row, uint32_t col) const {
  return row < m_Row.Get() || (row == m_Row.Get() && col < m_Col.Get());
}

bool DTxObject::IsAfter(uint32_t row, uint32_t col) const {
  uint32_t endRow = GetEndRow();
  // A cell equal to the end position already counts as after.
  return row > endRow || (row == endRow && col >= GetEndCol());
}

bool DTxObject::IsInFreeWidthBlock() const {
  DBase* owner = GetOwner();
  if (!owner || owner->GetTypeId() != 5) return false;
  auto* text = dynamic_cast<TextObjectOwner*>(owner);
  // GetOwnerLineWidth cannot answer this, because it returns 0 for other owners as well.
  return text && text->GetLineWidth() == 0;
}

// ------------------------------------------------------------ DTxDynamic

template <class Fn>
void DTxDynamic::ForEachCell(Fn fn) const {
  // Drawing, range drawing and copying all go through here, so they agree on where each character
  // stands.
  uint32_t n = GetLength();
  if (n == 0) return;
  uint32_t width = GetOwnerLineWidth();
  bool wraps = !IsInFreeWidthBlock() && width != 0;
  uint32_t row = m_Row.Get();
  uint32_t col = m_Col.Get();
  for (uint32_t i = 0; i < n; ++i) {
    // Tested before the cell is used: from column 18 with width 20, four characters go to columns
    // 18 and 19, then 0 and 1 of the next row.
    if (wraps && col >= width) {
      col = 0;
      ++row;
    }
    fn(row, col, i == 0 ? '#' : '-');
    ++col;
  }
}

void DTxDynamic::Draw(TextCellCanvas& canvas, int flags) {
  ForEachCell([&](uint32_t row, uint32_t col, char c) {
    canvas.DrawCell(static_cast<int>(row), static_cast<int>(col), c, flags);
  });
}

void DTxDynamic::DrawRange(TextCellCanvas& canvas, uint32_t firstRow, uint32_t firstCol, uint32_t lastRow,
                           uint32_t lastCol, int flags) {
  ForEachCell([&](uint32_t row, uint32_t col, char c) {
    // Selects a rectangle, not running text: the column limits apply to each row.
    if (row >= firstRow && row <= lastRow && col >= firstCol && col <= lastCol)
      canvas.DrawCell(static_cast<int>(row), static_cast<int>(col), c, flags);
  });
}

void DTxDynamic::CopyTextInto(char* buffer, uint32_t row, uint32_t firstCol, uint32_t lastCol) const {
  ForEachCell([&](uint32_t r, uint32_t col, char c) {
    // buffer[0] stands for firstCol, so the buffer needs lastCol - firstCol + 1 characters. Cells
    // outside this object are left as they are, and no closing NUL is written.
    if (r == row && col >= firstCol && col <= lastCol) buffer[col - firstCol] = c;
  });
}

uint32_t DTxDynamic::GetCharacters(std::string& out) const {
  uint32_t n = GetLength();
  out.clear();
  // Without this exit n - 1 would wrap to a huge count. A length of 4 gives "#---", the same
  // picture as ForEachCell.
  if (n == 0) return 0;
  out = "#";
  out.append(n - 1, '-');
  return n;
}

// ------------------------------------------------------------ DTxStaticText

DBase* DTxStaticText::CopyFrom(const DBase& other) {
  CopyBaseProperties(other);
  // The position is taken from any kind of DTxObject; other objects leave it unchanged.
  if (auto* o = dynamic_cast<const DTxObject*>(&other)) {
    m_Row.Set(o->Row().Get());
    m_Col.Set(o->Col().Get());
  }
  return this;
}

// ------------------------------------------------------------ listings

std::string FormatScaling(double offset, double gain) {
  std::string text;
  // Parts that are zero are left out, so an offset and a gain of zero give an empty text. Offset 5
  // with gain 2 reads "5+2*X".
  if (offset != 0) text += crt::FormatG(offset) + "+";
  if (gain != 0) text += crt::FormatG(gain) + "*X";
  return text;
}

bool PrintPropertyLine(PrintContext& ctx, const std::string& a, const std::string& b, const std::string& c,
                       const std::string& d) {
  return ctx.PrintLine("   " + a + "\t" + b + "\t" + c + "\t" + d, 2);
}

// The PrintFlagLine variants all end here after loading their texts.
bool DSetupObject::PrintYesNoLine(PrintContext& ctx, const std::string& label, const std::string& yes,
                                  const std::string& no, bool flag) {
  return ctx.PrintLine("\t" + label + "\t: " + (flag ? yes : no), 2);
}

bool DSetupObject::PrintFlagLine(PrintContext& ctx, const std::string& label, bool flag) {
  return PrintYesNoLine(ctx, label, LoadOemString(14001), LoadOemString(14002), flag);
}

bool DSetupObject::PrintFlagLine(PrintContext& ctx, uint32_t labelId, bool flag) {
  return PrintFlagLine(ctx, LoadOemString(labelId), flag);
}

bool DSetupObject::PrintFlagLine(PrintContext& ctx, uint32_t labelId, uint32_t yesId, uint32_t noId, bool flag) {
  return PrintYesNoLine(ctx, LoadOemString(labelId), LoadOemString(yesId), LoadOemString(noId), flag);
}
