/*
 * Keeps the contents of a text screen as a list of positioned text objects and accounts for the
 * terminal bytes they need, including the blanks that fill the gaps between them. List changes
 * pass through one wrapper that forgets remembered positions, counts the gaps again and tells the
 * owner the difference. Reading an archive or a text file sorts the objects, drops overlapping
 * ones and then makes the total again. A change of terminal rewraps the text to a width or turns
 * it into free-running lines with line breaks of their own. Validation, the verify compare and the
 * listing work on the same ordered list.
 */
#include "model/blocks/DTextBlock.h"

#include <algorithm>
#include <cstdio>

#include "model/blocks/BlockRules.h"
#include "model/blocks/BlockServices.h"
#include "model/blocks/text/DTxStaticText.h"
#include "model/contents/ProjectAccess.h"
#include "model/core/ErrorText.h"
#include "platform/StringTable.h"
#include "platform/UserPrompt.h"
#include "print/PrintContext.h"
#include "render/TerminalFonts.h"
#include "terminal/models/TerminalModel.h"
#include "terminal/setup/DSetupCountry.h"

JV_IMPLEMENT_DATA_CLASS(DTextBlock)

namespace blockprops {
const PropertyDesc kTextBlockWidth{.key = "Blockwidth", .ownerType = DTextBlock::kTypeId};
}

namespace {

// Takes int values only, and cuts the text at 255 characters. Arguments the format does not use
// are ignored.
std::string Printf(const char* format, int a, int b = 0, int c = 0) {
  char text[256];
  std::snprintf(text, sizeof text, format, a, b, c);
  return text;
}

// The terminal bytes of one blank between two objects: the size of a static
// character holding a blank.
int32_t BlankSize() {
  // The codec is asked on each call, so the size follows a change of terminal; just the sample
  // blank is kept.
  RecordCodec* codec = CurrentCodecForType(DTxStaticChar::kTypeId);
  if (!codec) return 0;
  static const DTxStaticChar blank(' ');
  return codec->GetRecordSize(blank);
}

// Objects that are not static count as no line end, whatever they show. A string counts each of
// its carriage returns, so one object can span several rows.
uint32_t CountLineEnds(const DTxObject& object) {
  if (object.IsStaticChar()) return object.IsLineBreak() ? 1 : 0;
  if (!object.IsStaticString()) return 0;
  std::string_view text = static_cast<const DTxStaticString&>(object).View();
  return static_cast<uint32_t>(std::count(text.begin(), text.end(), '\r'));
}

}  // namespace

// ------------------------------------------------------------ screen format

bool TextBlockScreenSize::IsActive() const {
  RecordCodec* rules = CurrentCodecForType(DTextBlock::kTypeId);
  return rules && rules->IsPropertyActive(*this);
}

bool TextBlockScreenSize::IsValidValue(int32_t v) const {
  if (!DisplayFormatProperty::IsValidValue(v)) return false;
  RecordCodec* rules = CurrentCodecForType(DTextBlock::kTypeId);
  if (!rules) return RefuseUnsupported();
  // The rules judge a whole property, not a bare number, so a copy takes the value and this
  // property stays as it is.
  TextBlockScreenSize probe(*this);
  probe.SetValue(v);
  return ErrorText(rules->CheckPropertyValue(probe));
}

// ------------------------------------------------------------ the size switch

StringSizeSwitchOff::StringSizeSwitchOff() { DTxStaticString::SetSizeComputation(false); }
// Switches the computation on whatever its state was before, so these switches must not be nested:
// the end of an inner one would end the outer one too.
StringSizeSwitchOff::~StringSizeSwitchOff() { DTxStaticString::SetSizeComputation(true); }

// ================================================================ DTextBlock

DTextBlock::DTextBlock() { InitTextBlock(); }

DTextBlock::DTextBlock(uint32_t number) : DataLevel(number) { InitTextBlock(); }

// Shared by both constructors. The defaults come first because the corrections after them judge
// the values the defaults have set. Without rules or screen information the later steps are left
// out.
void DTextBlock::InitTextBlock() {
  RecordCodec* rules = GetClassRules();
  if (!rules) return;
  rules->SetDefaults(*this);
  // A new block is as reading a file on this terminal makes it: a screen
  // size the terminal has, a width it takes (the QOV 10 takes no width 0).
  TerminalModel* terminal = GetCurrentTerminal();
  TerminalScreenInfo* screen = terminal ? terminal->GetScreenInfo() : nullptr;
  if (!screen) return;
  const auto columns = static_cast<uint32_t>(screen->GetTextColumns());
  const auto rows = static_cast<uint32_t>(screen->GetTextRows());
  if (m_ScreenSize.IsActive() && !m_ScreenSize.Validate()) SetScreenSizeFor(columns, rows);
  // A terminal that keeps no width of its own but takes no width 0 has
  // blocks as wide as its screen, which is what reading the block makes.
  const bool widthWanted = m_Blockwidth.IsActive() ? !m_Blockwidth.Validate() : !m_Blockwidth.IsValidValue(0);
  // Just a width of 0 is replaced. On a screen of 80 columns where 0 is refused, the new block
  // gets width 80; any other width stays as the defaults made it.
  if (widthWanted && m_Blockwidth.Get() == 0 && columns > 0) m_Blockwidth.Set(columns);
}

bool DTextBlock::OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry) {
  static constexpr WalkerRow rows[] = {
      Prop<DTextBlock, &DTextBlock::m_Blockwidth>(),
      Prop<DTextBlock, &DTextBlock::m_ScreenSize>(),
  };
  return WalkRows(rows, object, index, entry);
}

// Judges by type id alone, while HoldsClassOf judges the object's real class.
bool DTextBlock::AcceptsChildType(int typeId) const { return (typeId >= 56 && typeId <= 65) || typeId == 96; }

// ------------------------------------------------------------ children

namespace {
// The list holds text objects only: the size, the gaps and the cells read
// every child as one.
bool IsTextObject(const DBase* child) { return dynamic_cast<const DTxObject*>(child) != nullptr; }
}  // namespace

bool DTextBlock::HoldsClassOf(const DBase& child) const { return IsTextObject(&child); }

// Every change of the list forgets the remembered positions and counts the
// gaps again (a normal form in progress counts them once at its end).
template <class Fn>
auto DTextBlock::Changing(Fn change) {
  // The order matters: remembered positions go before the list changes under them, and the gaps
  // are counted once the list has its new form. The answer is held meanwhile, so the caller gets
  // what the base operation returned.
  Forget();
  auto answer = change();
  UpdateGapSize();
  return answer;
}

DBase* DTextBlock::RemoveHead() {
  return Changing([&] { return DataLevel::RemoveHead(); });
}
DBase* DTextBlock::RemoveAt(Position pos) {
  return Changing([&] { return DataLevel::RemoveAt(pos); });
}
bool DTextBlock::AddHead(DBase* child) {
  if (!IsTextObject(child)) return false;
  return Changing([&] { return DataLevel::AddHead(child); });
}
// The gaps are counted here too, so the owner can still be told a difference in size although the
// child's own size is not added.
bool DTextBlock::AddHeadNoSize(DBase* child) {
  if (!IsTextObject(child)) return false;
  return Changing([&] { return DataLevel::AddHeadNoSize(child); });
}
bool DTextBlock::InsertBefore(Position pos, DBase* child) {
  if (!IsTextObject(child)) return false;
  return Changing([&] { return DataLevel::InsertBefore(pos, child); });
}
// A null answer can mean that the new child was refused, in which case the old one is still in the
// list.
DBase* DTextBlock::Replace(Position pos, DBase* child) {
  if (!IsTextObject(child)) return nullptr;
  return Changing([&] { return DataLevel::Replace(pos, child); });
}
bool DTextBlock::AddTail(DBase* child) {
  if (!IsTextObject(child)) return false;
  return Changing([&] { return DataLevel::AddTail(child); });
}
bool DTextBlock::AddTailNoSize(DBase* child) {
  if (!IsTextObject(child)) return false;
  return Changing([&] { return DataLevel::AddTailNoSize(child); });
}
bool DTextBlock::InsertAfter(Position pos, DBase* child) {
  if (!IsTextObject(child)) return false;
  return Changing([&] { return DataLevel::InsertAfter(pos, child); });
}
bool DTextBlock::DeleteAll() {
  return Changing([&] { return DataLevel::DeleteAll(); });
}

// ------------------------------------------------------------ size

int32_t DTextBlock::GetSize() const { return DataLevel::GetSize() + (normalizing_ ? 0 : gapSize_); }

// Counts the empty cells between neighbours, which needs the list in row and column order. Cells
// before the first object are not counted, and an overlap adds nothing.
uint32_t DTextBlock::CountGapCells() const {
  const uint32_t width = GetLineWidth();
  uint64_t cells = 0;
  const DTxObject* previous = nullptr;
  ForEachChild([&](const DBase& child) {
    auto& object = static_cast<const DTxObject&>(child);
    if (previous) {
      const uint32_t endRow = previous->GetEndRow(), endCol = previous->GetEndCol();
      const uint32_t row = object.Row().Get(), col = object.Col().Get();
      if (width > 0) {
        // With a width, text runs on from row to row, so places are compared as running cell
        // numbers. At width 80, an end at row 0, column 78 and a next object at row 1, column 3
        // give 83 - 78 = 5 cells.
        int64_t gap = (static_cast<int64_t>(row) * width + col) - (static_cast<int64_t>(endRow) * width + endCol);
        if (gap > 0) cells += static_cast<uint64_t>(gap);
      } else if (row == endRow) {
        if (col > endCol) cells += col - endCol;
      } else {
        // Without a width, line breaks are objects in the list, so on a new row just the columns
        // before the object are blanks.
        cells += col;
      }
    }
    previous = &object;
  });
  return static_cast<uint32_t>(std::min<uint64_t>(cells, 0x7FFFFFFF));
}

void DTextBlock::UpdateGapSize() {
  // Leaves the stored size as it was; it has to be counted when the normal form is done.
  if (normalizing_) return;
  int64_t size = static_cast<int64_t>(CountGapCells()) * BlankSize();
  int32_t now = static_cast<int32_t>(std::min<int64_t>(size, 0x7FFFFFFF));
  int32_t delta = now - gapSize_;
  // Stored before the owner is told, so GetSize already gives the new value if the owner asks for
  // it. When the gaps shrink from 12 to 5 bytes, the owner gets -7.
  gapSize_ = now;
  if (delta != 0)
    if (DBase* owner = GetOwner()) owner->AdjustSize(delta);
}

DTextBlock::Cell DTextBlock::GetContentEnd() const {
  if (IsEmpty()) return {};
  Position pos;
  auto* last = static_cast<const DTxObject*>(GetLastChild(pos));
  return {last->GetEndRow(), last->GetEndCol()};
}

// The bytes needed to lead from the end of the contents to the given cell. A cell at or before
// that end needs none.
int32_t DTextBlock::GetFillSizeAt(uint32_t row, uint32_t col) const {
  const Cell end = GetContentEnd();
  const uint32_t width = GetLineWidth();
  int64_t blanks = 0, lineBreaks = 0;
  if (width > 0) {
    blanks = std::max<int64_t>(0, (static_cast<int64_t>(row) * width + col) -
                                      (static_cast<int64_t>(end.row) * width + end.col));
  } else if (row > end.row) {
    // Without a width, the way from row 2, column 10 to row 4, column 3 takes two line breaks and
    // then three blanks. The columns left over on the old row cost nothing.
    lineBreaks = row - end.row;
    blanks = col;
  } else if (row == end.row && col > end.col) {
    blanks = col - end.col;
  }
  int64_t size = blanks * BlankSize();
  if (lineBreaks > 0)
    if (RecordCodec* codec = CurrentCodecForType(DTxStaticChar::kTypeId)) {
      const DTxStaticChar lineBreak('\r');
      size += lineBreaks * codec->GetRecordSize(lineBreak);
    }
  return static_cast<int32_t>(std::min<int64_t>(size, 0x7FFFFFFF));
}

// Sets the gap size without telling the owner of its change, unlike UpdateGapSize. A caller whose
// block already counts in its owner has to pass on the difference itself, as ImportText and
// AdjustAllText do.
int32_t DTextBlock::RecomputeSize() {
  DataLevel::RecomputeSize();
  if (!normalizing_) gapSize_ = static_cast<int32_t>(std::min<int64_t>(
                          static_cast<int64_t>(CountGapCells()) * BlankSize(), 0x7FFFFFFF));
  return GetSize();
}

// ------------------------------------------------------------ archive, copy, text file

void DTextBlock::Serialize(Archive& ar) {
  if (ar.IsLoading()) {
    {
      // The strings do not compute their sizes while they are read. The inner scope must end
      // before RecomputeSize, which needs that computation switched on again.
      StringSizeSwitchOff off;
      DataLevel::Serialize(ar);
    }
    // Checked before the sizes are made, because the check may delete objects.
    CheckConsistency();
    RecomputeSize();
    return;
  }
  DataLevel::Serialize(ar);
}

DBase* DTextBlock::CopyFrom(const DBase& other) {
  DataLevel::CopyFrom(other);
  UpdateGapSize();
  return this;
}

DBlock* DTextBlock::CopyBlock(const DBlock& source) {
  DBlock::CopyBlock(source);
  // A source that is a block of another kind has no such screen size, and this block then keeps
  // its own.
  if (auto* text = dynamic_cast<const DTextBlock*>(&source)) m_ScreenSize.Assign(text->m_ScreenSize);
  return this;
}

bool DTextBlock::ImportText(TextFileContext& ctx) {
  DataLevel::ImportText(ctx);
  CheckConsistency();
  // The objects read their lines while they already knew the block; their
  // size changes came in before the objects did. The total is made again and
  // the owner told the difference.
  const int32_t before = GetSize();
  RecomputeSize();
  if (DBase* owner = GetOwner()) owner->AdjustSize(GetSize() - before);
  return true;
}

// ------------------------------------------------------------ consistency

void DTextBlock::SortObjects() {
  Sort([](const DBase* a, const DBase* b) {
    auto* x = static_cast<const DTxObject*>(a);
    auto* y = static_cast<const DTxObject*>(b);
    if (x->Row().Get() != y->Row().Get()) return x->Row().Get() < y->Row().Get() ? -1 : 1;
    if (x->Col().Get() != y->Col().Get()) return x->Col().Get() < y->Col().Get() ? -1 : 1;
    return 0;
  });
  // Sorting moves objects within the list, so remembered positions no longer fit.
  Forget();
}

// Sorts, removes overlaps and warns about them. It answers true in every case, so the answer does
// not tell whether something was deleted.
bool DTextBlock::CheckConsistency() {
  // Objects out of order are put in order first, so that only objects that
  // really overlap are lost.
  SortObjects();
  const std::string title = Printf("Inconsistency in text block %d", GetBlockNumber());
  int deleted = 0;
  uint32_t firstRow = 0, firstCol = 0;
  Position pos;
  DTxObject* previous = nullptr;
  for (DBase* child = GetFirstChild(pos); child;) {
    // The walk moves on before the object is judged, so that deleting at the old position does not
    // cut it off.
    Position here = pos;
    child = GetNextChild(pos);
    auto* object = TextAt(here);
    // Measured against the last object kept, not the last one seen. If A covers columns 0 to 4, B
    // at column 3 is deleted and C at column 6 is then compared with A and stays.
    if (previous && previous->IsAfter(object->Row().Get(), object->Col().Get()) == false) {
      if (deleted++ == 0) {
        firstRow = object->Row().Get();
        firstCol = object->Col().Get();
      }
      DeleteAt(here);
      continue;
    }
    previous = object;
  }
  if (deleted > 0) {
    ShowMessage(Printf("Overlapping texts or objects found in the textblock. %d text(s) or object(s) have been "
                       "deleted to make the block consistent. First occurence at %d,%d.",
                       deleted, static_cast<int>(firstRow), static_cast<int>(firstCol)),
                title, PromptIcon::Warning);
    return true;
  }
  // Just free-running text carries its own line breaks. There the row of each object must equal
  // the number of line ends before it: after three breaks an object belongs on row 3. A mismatch
  // is reported once and not repaired here.
  if (!IsFreeRunning()) return true;
  uint32_t rows = 0;
  for (DBase* child = GetFirstChild(pos); child; child = GetNextChild(pos)) {
    auto* object = static_cast<DTxObject*>(child);
    if (object->Row().Get() != rows) {
      ShowMessage(Printf("Wrong number of newlines. First occurence at row %d.", static_cast<int>(object->Row().Get())),
                  title, PromptIcon::Warning);
      break;
    }
    rows += CountLineEnds(*object);
  }
  return true;
}

bool DTextBlock::AdjustAllText() {
  DBase* owner = GetOwner();
  // The block leaves its owner with its whole size and comes back with the new one, so the many
  // small changes in between do not reach the owner. A block of 300 bytes that ends at 280 is told
  // as -300 and then +280.
  if (owner) owner->AdjustSize(-GetSize());
  SetOwner(nullptr);
  bool ok = true;
  {
    StringSizeSwitchOff off;
    CheckConsistency();
    Position first;
    // Taken after the consistency check, which may have deleted or moved the first object.
    GetFirstChild(first);
    ok = NormalizeFrom(first);
  }
  // Outside the scope above, so that the strings compute their sizes again, and before the owner
  // returns, so that it gets the finished total.
  RecomputeSize();
  SetOwner(owner);
  if (owner) owner->AdjustSize(GetSize());
  if (!ok) ShowMessage("AdjustAllText", "", PromptIcon::Error);
  return ok;
}

// Puts in a line break for each row step that no object makes yet, then brings the text into
// normal form. Text with a fixed line width needs none and goes straight to the normal form.
bool DTextBlock::AddMissingLineBreaks() {
  if (!IsFreeRunning()) return AdjustAllText();
  // No more rows than the terminal has (without a limit of its own, than a
  // file carries): an object beyond the last row goes on after the text
  // before it on the last row, as a file's reading places an object whose
  // row has no line break.
  auto* rules = RulesOf<TextBlockRules>(GetClassRules());
  const uint32_t highest = rules ? rules->GetMaxRowIndex(*this) : 0;
  const uint32_t lastRow = highest != 0 ? std::min(highest, kMostRows) : kMostRows;
  uint32_t rows = 0, endRow = 0, endCol = 0;
  Position pos;
  for (DBase* child = GetFirstChild(pos); child; child = GetNextChild(pos)) {
    auto* object = static_cast<DTxObject*>(child);
    const uint32_t row = object->Row().Get();
    for (const uint32_t target = std::min(row, lastRow); rows < target; ++rows) {
      // Inserted without counting the gaps each time: they are counted
      // once at the end.
      DataLevel::InsertBefore(pos, new DTxStaticChar('\r', rows, endRow == rows ? endCol : 0));
      endRow = rows + 1;
      endCol = 0;
    }
    if (row > rows) {
      // No more breaks are allowed here, so the object moves up to the current row. Its column is
      // raised to the end of the text before it, so that the two do not overlap.
      object->Row().Set(rows);
      if (endRow == rows) object->Col().Set(std::max(object->Col().Get(), endCol));
    }
    // Line ends inside the object itself move the following text down, so they count for the next
    // one.
    rows += CountLineEnds(*object);
    endRow = object->GetEndRow();
    endCol = object->GetEndCol();
  }
  Forget();
  // The insertions went past the counting wrapper. The gaps must be right again before
  // AdjustAllText takes the block's whole size off the owner.
  UpdateGapSize();
  SetModified(true);
  return AdjustAllText();
}

// ------------------------------------------------------------ validation

bool DTextBlock::HasTooManyRows() {
  auto* rules = RulesOf<TextBlockRules>(GetClassRules());
  const uint32_t highest = rules ? rules->GetMaxRowIndex(*this) : 0;
  if (highest == 0 || IsEmpty()) return false;
  Position pos;
  auto* last = static_cast<DTxObject*>(GetLastChild(pos));
  const uint32_t row = last->GetEndRow(), col = last->GetEndCol();
  // The limit is the highest row index, not a count. With 24, an end at row 25, column 0 still
  // fits, since a line break at the end of the last row leaves the end there; column 1 of that row
  // is too many.
  return row > highest + 1 || (row == highest + 1 && col > 0);
}

bool DTextBlock::WarnTooManyRows() {
  if (!HasTooManyRows()) return false;
  ShowMessage(ErrorMessageOf(1041) + "\nYou must delete some rows.", "", PromptIcon::Warning);
  return true;
}

// Checks the record first and stops there unless errors are being reported. The further checks run
// on after a failure so that several errors can be reported in one pass, and the answer is true
// only if each of them passed.
bool DTextBlock::Validate(Property** failing) {
  RecordCodec* rules = GetClassRules();
  if (!rules) {
    ClearErrorText();
    return false;
  }
  const bool checked = ReportError(ErrorText(rules->ValidateObject(*this, failing)));
  if (!IsErrorReporting()) return checked;

  bool ok = checked;
  if (!CheckBlockSize(rules)) {
    ok = false;
  } else if (checked) {
    auto* textRules = RulesOf<TextBlockRules>(rules);
    const uint32_t columns = textRules ? textRules->GetMaxColumns(*this) : 0;
    if (HasTooManyRows()) {
      ErrorText(1041);
      ok = ReportError(false) && ok;
    } else if (IsFreeRunning() && columns > 0 && !IsEmpty()) {
      Position pos;
      const uint32_t lastRow = static_cast<DTxObject*>(GetLastChild(pos))->Row().Get();
      for (uint32_t row = 0; row <= lastRow; ++row) {
        // One line that is too long is enough; the error is reported once for the block.
        if (GetLineEnd(row) > columns) {
          ErrorText(1042);
          ok = ReportError(false) && ok;
          break;
        }
      }
    }
  }
  // Every object that is not static counts, the end-of-block marker too.
  int count = 0;
  ForEachChild([&](const DBase& child) {
    if (!static_cast<const DTxObject&>(child).IsStatic()) ++count;
  });
  // The call stands before ok on purpose: the other way round, an earlier error would skip it. The
  // next line does the same.
  ok = CheckObjectLimit(count) && ok;
  return DBlock::Validate(failing) && ok;
}

// ------------------------------------------------------------ terminal change

bool DTextBlock::IsReservedNumber() const {
  TerminalModel* terminal = GetCurrentTerminal();
  return terminal && terminal->IsSystemBlockNumber(static_cast<int>(GetNumber()));
}

// The argument order changes here: columns come first in this method, rows first in the property.
void DTextBlock::SetScreenSizeFor(uint32_t columns, uint32_t rows) { m_ScreenSize.SetRowsColumns(rows, columns); }

bool DTextBlock::RemoveUnsupported(bool remove) {
  bool answer = DataLevel::RemoveUnsupported(remove);
  // A pass that only reports stops here; what follows changes the block.
  if (!remove || !GetClassRules()) return answer;
  TerminalModel* terminal = GetCurrentTerminal();
  TerminalScreenInfo* screen = terminal ? terminal->GetScreenInfo() : nullptr;
  const uint32_t c1 = screen ? static_cast<uint32_t>(screen->GetTextColumns()) : 0;
  const uint32_t r1 = screen ? static_cast<uint32_t>(screen->GetTextRows()) : 0;
  const bool second = screen && screen->SharedGetHasSecondTextSize();
  const uint32_t c2 = second ? static_cast<uint32_t>(screen->GetSecondTextColumns()) : 0;
  const uint32_t r2 = second ? static_cast<uint32_t>(screen->GetSecondTextRows()) : 0;
  // Read once before anything is changed, because the choice of the screen size below depends on
  // the width the block had.
  const uint32_t width = m_Blockwidth.Get();
  const bool sizeSupported = m_ScreenSize.IsActive();
  // The terminal's text size that the block's width stands for.
  auto takeScreen = [&] {
    if (second && width == c2)
      SetScreenSizeFor(c2, r2);
    else
      SetScreenSizeFor(c1, r1);
  };
  if (width > 0 && m_Blockwidth.IsActive()) {
    uint32_t target = c1;
    if (sizeSupported) {
      takeScreen();
      // The second width is kept just when the terminal also stores a screen size to go with it.
      // With text sizes of 40 and 80 columns, a block of width 80 stays at 80 if so, and is
      // otherwise rewrapped to 40.
      if (second && width == c2) target = c2;
    }
    if (target > 0) RewrapToWidth(target);
  } else if (width > 0 && m_Blockwidth.IsValidValue(0)) {
    // A terminal without a width of its blocks; one that takes no width 0
    // (its blocks are as wide as its screen) is rewrapped to its screen
    // below, where the pass leaves it the next time.
    if (sizeSupported) takeScreen();
    SplitAllText();
    // The width must be 0 before the next call, which inserts line breaks only into free-running
    // text.
    m_Blockwidth.Set(0);
    AddMissingLineBreaks();
  } else if (sizeSupported) {
    if (!m_ScreenSize.Validate()) takeScreen();
  } else if (!m_Blockwidth.IsValidValue(0) && c1 > 0) {
    RewrapToWidth(c1);
  }
  KeepSupportedStatusBits();
  return answer;
}

// ------------------------------------------------------------ verify compare

namespace {

// The blocks as character streams for the contents compare: static text
// character by character, every other object as one unit; blanks skipped.
struct StreamItem {
  bool isChar = false;
  char character = 0;
  uint32_t row = 0;
  uint32_t col = 0;
  DTxObject* object = nullptr;
};

// Makes the compare independent of how text is divided into objects: "A B" as one string, or as
// two characters with a gap, gives A at column 0 and B at column 2 either way. Skipped blanks
// still show in the columns of what follows.
std::vector<StreamItem> ContentsOf(DTextBlock& block) {
  std::vector<StreamItem> items;
  DContainer::Position pos;
  for (DBase* child = block.GetFirstChild(pos); child; child = block.GetNextChild(pos)) {
    auto* object = static_cast<DTxObject*>(child);
    if (!object->IsStatic()) {
      items.push_back({false, 0, object->Row().Get(), object->Col().Get(), object});
      continue;
    }
    std::string chars;
    object->GetCharacters(chars);
    for (size_t i = 0; i < chars.size(); ++i) {
      if (chars[i] == ' ') continue;
      StreamItem item{true, chars[i], object->Row().Get(), object->Col().Get(), object};
      // Replaces the object's start, set one line before, by the cell of this character, which may
      // lie on a later row.
      object->GetCellOfOffset(static_cast<uint32_t>(i), item.row, item.col);
      items.push_back(item);
    }
  }
  return items;
}

}  // namespace

bool DTextBlock::CompareContents(DTextBlock& received) {
  std::vector<StreamItem> mine = ContentsOf(*this), theirs = ContentsOf(received);
  // Runs to the longer of the two, so surplus contents on either side meet a null partner and
  // count as a difference.
  size_t n = std::max(mine.size(), theirs.size());
  for (size_t i = 0; i < n; ++i) {
    const StreamItem* a = i < mine.size() ? &mine[i] : nullptr;
    const StreamItem* b = i < theirs.size() ? &theirs[i] : nullptr;
    bool same = a && b && a->isChar == b->isChar && a->row == b->row;
    if (same && a->isChar) {
      // The column of a line break is ignored, because blanks at the end of a line shift it
      // without changing what is seen.
      same = a->character == b->character && (a->character == '\r' || b->character == '\r' || a->col == b->col);
    } else if (same) {
      same = a->col == b->col && a->object->Compare(*b->object);
    }
    if (same) continue;
    if (IsVerifyReporting()) {
      // At least one side exists for each i below n. Rows and columns are reported counting from
      // 1.
      const StreamItem& at = a ? *a : *b;
      AddVerifyDifference(Printf("Textblock %d: %d, %d", GetBlockNumber(), static_cast<int>(at.row) + 1,
                                 static_cast<int>(at.col) + 1)
                              .c_str(),
                          GetDisplayName(), this);
      AddVerifyDifference(Printf("Contents in textblock %d", GetBlockNumber()).c_str(), GetDisplayName(), this);
    }
    return false;
  }
  return true;
}

bool DTextBlock::Compare(const DBase& other) {
  auto* received = dynamic_cast<const DTextBlock*>(&other);
  bool header = DBlock::Compare(other);
  // While differences are being reported, the properties are compared even if the block header
  // already differs, so that theirs are listed too. The final "&& header" keeps the earlier
  // failure. Contents are compared only after both match.
  if (received && (header || IsVerifyReporting()))
    header = CompareProperties(*this, const_cast<DTextBlock&>(*received), &DTextBlock::OwnPropertyWalker) && header;
  if (!header || !received) {
    if (IsVerifyReporting())
      AddVerifyDifference(Printf("Header information in textblock %d", GetBlockNumber()).c_str(), GetDisplayName(),
                          this);
    return false;
  }
  return CompareContents(const_cast<DTextBlock&>(*received));
}

// ------------------------------------------------------------ listing

bool DTextBlock::PrintClassAttributes(PrintContext& ctx) { return ctx.PrintAttribute("Screen size", m_ScreenSize); }

namespace {

// The font the terminal shows a text block's screen format in, for the
// rows of its listing: asked of the terminal for the block's format,
// whether its text is free-running and the character set of the country
// setup, installed in the print context for the listing's lifetime, then
// the print context's previous one back and the font back to the terminal.
class ListingScreenFont : public PrintCellFont {
 public:
  ListingScreenFont(PrintContext& ctx, DTextBlock& block) : ctx_(ctx) {
    terminal_ = GetCurrentTerminal();
    DSetupCountry* country = GetCurrentSetupCountry();
    if (terminal_)
      font_ = terminal_->GetSystemFont(block.ScreenSize().GetValue(), block.IsFreeRunning() ? 1 : 0,
                                       country ? country->CharacterSet().GetValue() : 1);
    // Without a font the context's present one is set again, so the destructor can restore it in
    // either case.
    previous_ = ctx_.SetScreenFont(font_ ? this : ctx_.GetScreenFont());
  }
  ~ListingScreenFont() override {
    // The context lets go of this object before its font is released, so it does not hold a font
    // that is gone.
    ctx_.SetScreenFont(previous_);
    if (font_) terminal_->ReleaseSystemFont(font_);
  }
  ListingScreenFont(const ListingScreenFont&) = delete;
  ListingScreenFont& operator=(const ListingScreenFont&) = delete;

  // Needs no check for a missing font, since this object is installed only when it has one. A
  // width of 8 with spacing 1 at scale 2 gives 18.
  int GetCellWidth() const override { return (font_->GetWidth() + font_->GetSpacing()) * font_->GetScale(); }
  int GetCellHeight() const override { return (font_->GetHeight() + font_->GetLineSpacing()) * font_->GetScale(); }
  void DrawCells(QPainter& painter, int x, int y, const std::string& text, int pixel) const override {
    font_->DrawText(painter, x, y, text.data(), static_cast<int>(text.size()), Qt::black, Qt::white, pixel);
  }

 private:
  PrintContext& ctx_;
  TerminalModel* terminal_ = nullptr;
  TerminalBitmapFont* font_ = nullptr;
  const PrintCellFont* previous_ = nullptr;
};

}  // namespace

// Prints the header, then a picture of the screen row by row, then the list of objects. Child 0 of
// the extent belongs to the header and the objects take theirs from 1 on.
bool DTextBlock::PrintBody(PrintContext& ctx, PrintExtent& extent, const PrintOptions& options) {
  // Must live through the whole method, since its destructor takes the screen font out of the
  // context again.
  const ListingScreenFont screenFont(ctx, *this);
  PrintExtent* header = extent.GetChild(0);
  if (!header || !DBlock::PrintBody(ctx, *header, options)) return false;
  if (!ctx.PrintThinSeparator(true) || !ctx.PrintThinSeparator(true)) return false;

  const char frame = ctx.CanDrawLines() ? '|' : '!';
  std::string text;
  for (uint32_t row = 0; RenderRowText(row, 0, 99, text, 100); ++row) {
    char mark[32];
    std::snprintf(mark, sizeof mark, "\t%3u%c", row + 1, frame);
    if (!ctx.PrintScreenLine(mark + text)) return false;
  }
  if (IsEmpty()) return true;

  const bool table = ctx.IsCompact();
  TabStopArray* previous = ctx.GetTabStops();
  static constexpr int32_t kWidths[] = {17, 8, 10, 15, 6, 9, 12, 1, 1, 1, 5};
  TabStopArray columns(kWidths, 11);
  bool ok = true;
  if (table) {
    ctx.SetColumns(columns);
    ok = ctx.PrintSectionText("TYPE\tCOORD\tSIGNAL\tNAME\tPARAMETERS") && ctx.PrintThinSeparator(true);
  }
  int i = 1;
  Position pos;
  for (DBase* child = GetFirstChild(pos); ok && child; child = GetNextChild(pos)) {
    // Skipped before i is advanced, so an object that is not printed uses up no extent.
    if (!child->IsSupported() || !child->IsPrinted(ctx, options)) continue;
    PrintExtent* objectExtent = extent.GetChild(i++);
    // A missing extent ends the list without making the listing fail.
    if (!objectExtent) break;
    ok = child->Print(ctx, *objectExtent, options);
  }
  // Reached after a failed object as well, so the caller gets its tab stops back.
  if (table) ctx.SetTabStops(previous);
  return ok;
}

bool DTextBlock::WantsNewPage(PrintContext& ctx, const PrintOptions&) { return ctx.WantsNewPageByOption(); }

// Asks the same option as WantsNewPage, so the two answers agree.
bool DTextBlock::KeepTogether(PrintContext& ctx, const PrintOptions&) { return ctx.WantsNewPageByOption(); }
