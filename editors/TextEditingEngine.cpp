/*
 * Edits a text block through a caret, a selection and a scrolled window of cells, and paints it
 * through the view. Keys and mouse end up in MoveCaret, which clamps the target, scrolls to it and
 * updates the selection. Edits follow one order: check limits and sizes, ask the user, remove the
 * selection, fill missing rows, change the block, then repaint and move the caret. Selection ends
 * are half-open cells, turned into inclusive ones for the block's range calls. The view may be
 * absent, and limits are read afresh from the current terminal's rules.
 */
#include "editors/TextEditingEngine.h"

#include <Qt>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>

#include "editors/BlockClipboard.h"
#include "editors/TextEditorView.h"
#include "model/blocks/BlockRules.h"
#include "model/blocks/BlockServices.h"
#include "model/blocks/text/DTxStaticText.h"
#include "model/core/CurrentContext.h"
#include "model/core/DProject.h"
#include "model/core/ObjectTypeTable.h"
#include "model/core/SmallUtilities.h"
#include "platform/UserPrompt.h"
#include "terminal/models/TerminalCapability.h"
#include "terminal/models/TerminalModel.h"
#include "terminal/setup/DisplayFormatProperty.h"

namespace {

// The flag RedrawCells hands to an object's DrawRange and CellPainter gets back with the
// characters.
constexpr int kInverse = 1;
// The pieces plain text goes into the block in.
constexpr size_t kPastePiece = 199;

}  // namespace

// The canvas the text objects draw through: their cells cut to the range
// being painted, carriage returns as blanks, and static cells inverse where
// the selection covers them (a field comes inverse as a whole).
class TextEditingEngine::CellPainter : public TextCellCanvas {
 public:
  // Both columns are inclusive and already cut to the visible range by RedrawCells.
  CellPainter(const TextEditingEngine& engine, TextEditorView& view, int firstCol, int lastCol)
      : engine_(engine), view_(view), firstCol_(firstCol), lastCol_(lastCol) {}

  void DrawCell(int row, int column, char character, int flags) override { DrawChars(row, column, &character, 1, flags); }

  void DrawChars(int row, int column, const char* characters, int count, int flags) override {
    // Text that starts left of the range loses its head: column 10 with 5 characters in a range
    // from 12 gives cells 12..14, read from offset 2.
    int from = std::max(column, firstCol_), to = std::min(column + count - 1, lastCol_);
    if (from > to) return;
    std::string text(characters + (from - column), static_cast<size_t>(to - from + 1));
    std::replace(text.begin(), text.end(), '\r', ' ');
    Split(row, from, text, flags);
  }

  void ClearRow(int row, int firstColumn, int lastColumn, int flags) override {
    const int from = std::max(firstColumn, firstCol_), to = std::min(lastColumn, lastCol_);
    if (from > to) return;
    Blank(row, from, to, flags);
  }

  // Needs from <= to. Selected blanks are drawn as inverse spaces, so a selection also shows over
  // cells that hold no object.
  void Blank(int row, int from, int to, int flags) {
    if (flags & kInverse) {
      view_.DrawTextRun(row, from, std::string(static_cast<size_t>(to - from + 1), ' ').c_str(), to - from + 1, true);
      return;
    }
    // The selected part inverse, the rest as ground.
    int c = from;
    while (c <= to) {
      const bool inside = engine_.IsInSelection(row, c);
      int d = c;
      while (d + 1 <= to && engine_.IsInSelection(row, d + 1) == inside) ++d;
      if (inside)
        view_.DrawTextRun(row, c, std::string(static_cast<size_t>(d - c + 1), ' ').c_str(), d - c + 1, true);
      else
        view_.FillCells(row, c, d);
      c = d + 1;
    }
  }

 private:
  void Split(int row, int from, const std::string& text, int flags) {
    const int n = static_cast<int>(text.size());
    // An inverse field is drawn in one piece and not split by the selection, which would show part
    // of it as unselected.
    if (flags & kInverse || !engine_.HasSelection()) {
      view_.DrawTextRun(row, from, text.data(), n, (flags & kInverse) != 0);
      return;
    }
    // Cuts the text into runs of equal selection state. Six characters from column 4 with 6 and 7
    // selected become three runs: 4..5 plain, 6..7 inverse, 8..9 plain.
    int i = 0;
    while (i < n) {
      const bool inside = engine_.IsInSelection(row, from + i);
      int j = i;
      while (j + 1 < n && engine_.IsInSelection(row, from + j + 1) == inside) ++j;
      view_.DrawTextRun(row, from + i, text.data() + i, j - i + 1, inside);
      i = j + 1;
    }
  }

  const TextEditingEngine& engine_;
  TextEditorView& view_;
  int firstCol_, lastCol_;
};

TextEditingEngine::TextEditingEngine() : project_(GetCurrentProject()) {}

void TextEditingEngine::SetBlock(DTextBlock* block) {
  // Another block opens at its start: nothing of the last one's place stays.
  if (block != block_) caretRow_ = caretCol_ = topRow_ = leftCol_ = 0;
  block_ = block;
  // The selection is dropped even when the same block is set again, while caret and scroll
  // position then stay.
  selectionShown_ = false;
  dragging_ = false;
  anchor_ = end_ = GetCaret();
}

// ------------------------------------------------------------ limits

TextEditingEngine::Limits TextEditingEngine::GetLimits() const {
  // In the number limits, 0 is read by the callers as "no limit". The values are worked out on
  // each call, so a change of terminal or block width needs no notice.
  Limits limits;
  RecordCodec* codec = CurrentCodecForType(DTextBlock::kTypeId);
  if (auto* rules = RulesOf<TextBlockRules>(codec); rules && block_) {
    // A 0 from the rules leaves the default maxRow in place.
    if (const uint32_t highest = rules->GetMaxRowIndex(*block_)) limits.maxRow = highest;
    limits.freeLine = block_->IsFreeRunning() ? rules->GetMaxColumns(*block_) : 0;
    limits.rowLimit = rules->GetFreeRowLimit();
    limits.verticalScroll = rules->AllowsVerticalScroll();
  }
  if (auto* rules = RulesOf<BlockRules>(codec)) limits.maxBlockSize = rules->GetMaxBlockSize();
  // A report is printed, its rows as long as the rules allow; a screen
  // shows as many columns as it has.
  if (block_ && block_->IsFreeRunning() && block_->ScreenSize().IsActive() &&
      block_->ScreenSize().GetValue() != DisplayFormatProperty::kReport) {
    // The columns of the block's own screen size come first; the terminal's text columns serve
    // only when that gives 0.
    limits.screenColumns = block_->ScreenSize().GetColumns();
    TerminalModel* terminal = GetCurrentTerminal();
    TerminalScreenInfo* screen = terminal ? terminal->GetScreenInfo() : nullptr;
    if (!limits.screenColumns && screen) limits.screenColumns = static_cast<uint32_t>(std::max(screen->GetTextColumns(), 0));
  }
  return limits;
}

// Tells whether the row still fits the screen after the character is typed. Callers refuse the key
// otherwise, so a row doesn't grow past the screen by typing.
bool TextEditingEngine::FitsScreenColumns(const Cell& at, char character, bool overwrite) const {
  const uint32_t columns = GetLimits().screenColumns;
  // A line end typed splits a row, it never lengthens one.
  if (!columns || character == '\r') return true;
  // The column of the row's line end, which equals the number of cells before it.
  const uint32_t end = block_->GetLineEnd(at.row);
  if (overwrite && block_->HoldsLineEndAt(at.row, at.col))
    // Typed over its line end the row takes in the next.
    return at.col + 1 + block_->GetLineEnd(at.row + 1) <= columns;
  // With 80 columns and a full row, inserting at 10 gives 81 and is refused, while overwriting
  // gives max(80, 11) = 80. Past the line end the gap counts too: inserting at 20 in a row of 5
  // gives 21.
  const uint32_t after = overwrite ? std::max(end, at.col + 1) : std::max(end, at.col) + 1;
  // A row already too long, say 90 cells, can still be overwritten, as that doesn't lengthen it.
  return after <= columns || (overwrite && after == end);
}

// Never 0 for a block with a width; free-running text and a missing block use kFreeLineWidth, so
// scrolling has a width to work with.
uint32_t TextEditingEngine::LineWidth() const {
  const uint32_t width = block_ ? block_->GetLineWidth() : 0;
  return width ? width : kFreeLineWidth;
}

TextEditingEngine::Cell TextEditingEngine::ContentEnd() const { return block_ ? block_->GetContentEnd() : Cell{}; }

int TextEditingEngine::GetDynamicObjectLimit() const {
  // A terminal without this interface, or no terminal, gives a null cast and so 0, which
  // RoomForDynamicObjects takes as no limit.
  auto* limit = dynamic_cast<DynamicObjectLimit*>(GetCurrentTerminal());
  return limit ? limit->GetMaxDynamicObjectsPerBlock() : 0;
}

// Needs a block, which its callers make sure of with Ready(). It shows the message itself, so they
// just give up on false.
bool TextEditingEngine::RoomForDynamicObjects(int adding) const {
  const int limit = GetDynamicObjectLimit();
  if (limit <= 0 || block_->CountDynamicObjects() + adding <= limit) return true;
  ShowMessage(kTooManyDynamicObjects, "", PromptIcon::Error);
  return false;
}

// Measured by having the codec size a probe object, since the size of a character depends on the
// terminal. Without a codec it counts as 0.
int32_t TextEditingEngine::CharSize(char character) {
  RecordCodec* codec = CurrentCodecForType(DTxStaticChar::kTypeId);
  if (!codec) return 0;
  const DTxStaticChar probe(character);
  return codec->GetRecordSize(probe);
}

// ------------------------------------------------------------ caret and selection

void TextEditingEngine::ToggleOverwrite() {
  overwrite_ = !overwrite_;
  if (view_) view_->UpdateCaret();
}

void TextEditingEngine::SetCaretCell(int row, int column) {
  caretRow_ = row;
  caretCol_ = column;
}

void TextEditingEngine::MoveCaret(int row, int column, bool extend) {
  // Moving to the present cell does nothing at all, not even clear the selection. A caller that
  // needs the full move must first make the caret differ, as DeleteSelection does.
  if (!Ready() || (row == caretRow_ && column == caretCol_)) return;
  row = std::min<int64_t>(row, MaxRow());
  if (!block_->IsValidCell(row, column)) {
    // An invalid cell is bent to a near one: left of the row goes to column 0, too far right goes
    // to the start of the next row. With a negative row and a column that isn't negative the move
    // is dropped.
    if (column < 0) {
      column = 0;
      row = std::max(row, 0);
    } else if (row >= 0) {
      column = 0;
      ++row;
      row = std::min<int64_t>(row, MaxRow());
    } else {
      return;
    }
  }
  // The caret stays on the terminal's screen.
  if (const uint32_t columns = GetLimits().screenColumns; columns && column >= static_cast<int64_t>(columns))
    column = static_cast<int>(columns) - 1;
  if (!extend) {
    ClearSelection();
  } else {
    const Cell end = ContentEnd();
    // A selection never reaches past the content, so when extending the caret stops at the content
    // end.
    if (Before(end, Cell{static_cast<uint32_t>(row), static_cast<uint32_t>(column)})) {
      row = static_cast<int>(end.row);
      column = static_cast<int>(end.col);
    }
    // In free-running text an extending caret may go one cell past the line end. As the end of a
    // selection is exclusive, that is what takes in the line break itself.
    if (block_->IsFreeRunning() && !(anchor_ == Cell{static_cast<uint32_t>(row), static_cast<uint32_t>(column)}))
      column = std::min<int>(column, static_cast<int>(block_->GetLineEnd(static_cast<uint32_t>(row))) + 1);
  }
  SetCaretCell(row, column);
  // Called again now that the caret has moved: it puts anchor_ and end_ on the new cell, so that
  // the next extending move starts there and not at the old place.
  if (!extend) ClearSelection();
  // Scrolling comes before ExtendSelection, whose repaint is reckoned from the current left
  // column.
  ScrollToCell(caretRow_, caretCol_);
  if (extend) ExtendSelection();
  block_->LocateObject(static_cast<uint32_t>(caretRow_), static_cast<uint32_t>(caretCol_));
  if (view_) view_->UpdateCaret();
}

void TextEditingEngine::CaretLeft(bool extend) {
  if (caretCol_ > 0) return MoveCaret(caretRow_, caretCol_ - 1, extend);
  if (caretRow_ == 0 || !Ready()) return;
  const uint32_t width = block_->GetLineWidth();
  // The last cell of the row above: column 79 at a width of 80, or the line end in free-running
  // text.
  const int col = width ? static_cast<int>(width) - 1 : static_cast<int>(block_->GetLineEnd(caretRow_ - 1));
  MoveCaret(caretRow_ - 1, col, extend);
}

void TextEditingEngine::CaretRight(bool extend) {
  if (!Ready()) return;
  uint32_t width = block_->GetLineWidth();
  // Past the screen's last column the next row starts, as past a width.
  if (!width) width = GetLimits().screenColumns;
  if (width && caretCol_ + 1 >= static_cast<int>(width)) return MoveCaret(caretRow_ + 1, 0, extend);
  // Without a width or screen columns the caret stops at the last cell of the longest free row and
  // doesn't wrap.
  if (!width && caretCol_ + 1 >= static_cast<int>(kFreeLineWidth)) return;
  MoveCaret(caretRow_, caretCol_ + 1, extend);
}

void TextEditingEngine::CaretUp(bool extend) {
  if (caretRow_ > 0) MoveCaret(caretRow_ - 1, caretCol_, extend);
}

void TextEditingEngine::CaretDown(bool extend) {
  if (caretRow_ < static_cast<int>(MaxRow())) MoveCaret(caretRow_ + 1, caretCol_, extend);
}

void TextEditingEngine::CaretPageUp(bool extend) { MoveCaret(std::max(0, caretRow_ - visRows_), caretCol_, extend); }

void TextEditingEngine::CaretPageDown(bool extend) {
  MoveCaret(std::min(static_cast<int>(MaxRow()) - 1, caretRow_ + visRows_), caretCol_, extend);
}

void TextEditingEngine::CaretLineStart(bool extend) { MoveCaret(caretRow_, 0, extend); }

void TextEditingEngine::CaretLineEnd(bool extend) {
  if (!Ready()) return;
  int col = static_cast<int>(block_->GetLineEnd(static_cast<uint32_t>(caretRow_)));
  // A full row of 80 has its line end at column 80, which isn't a cell of the block, so the caret
  // goes to 79.
  if (const uint32_t width = block_->GetLineWidth()) col = std::min(col, static_cast<int>(width) - 1);
  MoveCaret(caretRow_, col, extend);
}

void TextEditingEngine::CaretBlockStart(bool extend) { MoveCaret(0, 0, extend); }

void TextEditingEngine::CaretContentEnd(bool extend) {
  const Cell end = ContentEnd();
  MoveCaret(static_cast<int>(end.row), static_cast<int>(end.col), extend);
}

// anchor_ stays where the selection began and end_ follows the caret, so end_ lies first after
// selecting backwards. Code that needs reading order goes through here.
void TextEditingEngine::Normalized(Cell& start, Cell& end) const {
  start = anchor_;
  end = end_;
  if (Before(end, start)) std::swap(start, end);
}

bool TextEditingEngine::GetSelection(Cell& start, Cell& end) const {
  if (!selectionShown_) return false;
  Normalized(start, end);
  return true;
}

// A selection can be shown and still be empty, for instance after extending from the content end
// to somewhere beyond it. Copying therefore asks this and not selectionShown_.
bool TextEditingEngine::HasSelectedRange() const { return selectionShown_ && !(anchor_ == end_); }

bool TextEditingEngine::IsInSelection(int row, int column) const {
  if (!selectionShown_ || row < 0 || column < 0) return false;
  Cell start, end;
  Normalized(start, end);
  const Cell cell{static_cast<uint32_t>(row), static_cast<uint32_t>(column)};
  // The start is inside and the end is not: from (2,5) to (2,8) the cells 5, 6 and 7 are selected.
  return !Before(cell, start) && Before(cell, end);
}

void TextEditingEngine::RepaintRows(uint32_t first, uint32_t last) {
  if (!view_) return;
  view_->InvalidateCells(static_cast<int>(first), leftCol_, static_cast<int>(last), leftCol_ + visCols_, false);
}

void TextEditingEngine::ClearSelection() {
  if (selectionShown_) {
    Cell start, end;
    Normalized(start, end);
    // Cleared before the repaint, so that the rows are painted without the selection.
    selectionShown_ = false;
    RepaintRows(start.row, end.row);
  }
  const Cell caret = GetCaret(), end = ContentEnd();
  // The caret may stand beyond the text, but a selection starts at the content end at the latest.
  anchor_ = end_ = Before(end, caret) ? end : caret;
}

void TextEditingEngine::ExtendSelection() {
  Cell oldStart, oldEnd;
  const bool wasShown = selectionShown_;
  Normalized(oldStart, oldEnd);
  const Cell caret = GetCaret(), contentEnd = ContentEnd();
  // Back on its anchor the selection holds nothing and is ended, not kept as an empty one.
  if (selectionShown_ && anchor_ == caret) {
    ClearSelection();
    return;
  }
  selectionShown_ = true;
  end_ = Before(contentEnd, caret) ? contentEnd : caret;
  Cell newStart, newEnd;
  Normalized(newStart, newEnd);
  // A new selection, or one that doesn't touch the old, has its rows repainted whole, together
  // with those the old one leaves.
  if (!wasShown || Before(oldEnd, newStart) || Before(newEnd, oldStart)) {
    if (wasShown) RepaintRows(oldStart.row, oldEnd.row);
    RepaintRows(newStart.row, newEnd.row);
    return;
  }
  // Only the rows between the old and the new ends (or starts).
  if (!(oldStart == newStart))
    RepaintRows(std::min(oldStart.row, newStart.row), std::max(oldStart.row, newStart.row));
  // Growing a selection from (2,0)-(5,3) to (2,0)-(7,1) leaves the start alone and repaints just
  // rows 5 to 7.
  if (!(oldEnd == newEnd)) RepaintRows(std::min(oldEnd.row, newEnd.row), std::max(oldEnd.row, newEnd.row));
}

// ------------------------------------------------------------ mouse

void TextEditingEngine::ButtonDown(int row, int column, bool shift) {
  if (dragging_) return;
  // Sets the anchor to the caret as it was before the click. A click with Shift thus selects from
  // the old caret to the clicked cell, whatever was selected earlier.
  ClearSelection();
  dragging_ = true;
  moved_ = false;
  MoveCaret(row, column, shift);
}

void TextEditingEngine::MouseMove(int row, int column) {
  moved_ = true;
  if (dragging_) MoveCaret(row, column, true);
}

void TextEditingEngine::ButtonUp(int row, int column) {
  // The release cell still belongs to the drag, so the selection is extended before dragging_ goes
  // off.
  if (dragging_) MoveCaret(row, column, true);
  dragging_ = false;
  moved_ = false;
}

void TextEditingEngine::DoubleClick(int row, int column) { EditObjectAt(row, column); }

// ------------------------------------------------------------ keys

void TextEditingEngine::KeyDown(int key, bool shift, bool ctrl) {
  if (!Ready()) return;
  switch (key) {
    case Qt::Key_Left: if (!ctrl) CaretLeft(shift); break;
    case Qt::Key_Right: if (!ctrl) CaretRight(shift); break;
    case Qt::Key_Up: if (!ctrl) CaretUp(shift); break;
    case Qt::Key_Down: if (!ctrl) CaretDown(shift); break;
    case Qt::Key_PageUp: if (!ctrl) CaretPageUp(shift); break;
    case Qt::Key_PageDown: if (!ctrl) CaretPageDown(shift); break;
    case Qt::Key_Home: ctrl ? CaretBlockStart(shift) : CaretLineStart(shift); break;
    case Qt::Key_End: ctrl ? CaretContentEnd(shift) : CaretLineEnd(shift); break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // Enter puts a line break into free-running text. In a block of fixed width it just moves to
      // the next row, and Shift then extends the selection.
      if (ctrl || block_->IsFreeRunning())
        TypeChar('\r');
      else
        MoveCaret(caretRow_ + 1, 0, shift);
      break;
    case Qt::Key_Insert: if (!ctrl) ToggleOverwrite(); break;
    case Qt::Key_Delete: if (!ctrl) DeleteAtCaret(); break;
    case Qt::Key_F4: if (!ctrl) EditObjectAt(caretRow_, caretCol_); break;
    case Qt::Key_F11:
      if (ctrl) {
        block_->AdjustAllText();
        RepaintVisible();
        UpdateVerticalBar();
      }
      break;
    case Qt::Key_F12:
      if (ctrl && view_) view_->CompareWithOtherProjects();
      break;
    default: break;
  }
}

void TextEditingEngine::Backspace() {
  if (caretRow_ == 0 && caretCol_ == 0) return;
  // Stepping left first lets DeleteAtCaret do the work. From column 0 of free-running text the
  // step lands on the line end of the row above, so deleting there joins the two rows.
  CaretLeft(false);
  DeleteAtCaret();
}

// ------------------------------------------------------------ editing

void TextEditingEngine::TypeChar(char character) {
  if (!Ready()) return;
  // A block of fixed width holds no line break: one typed there (Ctrl+Enter)
  // takes the caret to the next row's start, as Enter does.
  if (character == '\r' && !block_->IsFreeRunning()) {
    MoveCaret(caretRow_ + 1, 0, false);
    return;
  }
  const Limits limits = GetLimits();
  const Cell end = ContentEnd();
  const bool freeRunning = block_->IsFreeRunning();
  if (!selectionShown_) {
    // A full block takes no more text: content below the highest row, or a last row filled to
    // freeLine. With a selection the test is left out, since the selection is removed before the
    // character goes in.
    if (end.row > limits.maxRow) return;
    if (end.row >= limits.maxRow && limits.freeLine != 0 && end.col == limits.freeLine) return;
  }
  if (freeRunning && limits.rowLimit != 0 && static_cast<uint32_t>(caretRow_) > limits.rowLimit) return;

  Cell at = GetCaret();
  const Cell oldEnd = end;
  DTxObject* located = block_->LocateObject(at.row, at.col);
  // Overwrite mode acts as insert while a selection is shown, or when LocateObject gives no object
  // that passes this test.
  const bool overwrite = overwrite_ && !selectionShown_ && located &&
                         (located->Row().Get() == at.row || !located->IsBefore(at.row, at.col));
  bool deletedSelection = false;
  Cell next;
  if (overwrite) {
    if (!block_->CanTypeAt(at.row, at.col)) return;
    // How much the block grows. An empty cell costs the whole character; over static text it is
    // the new character's size less the old one's, often 0, and then no question is asked.
    int32_t change = 0;
    DTxObject* object = block_->GetObjectAt(at.row, at.col);
    if (!object) {
      change = CharSize(character);
    } else if (object->IsStaticChar()) {
      std::string old;
      object->GetCharacters(old);
      change = CharSize(character) - CharSize(old.empty() ? ' ' : old[0]);
    } else if (object->IsStaticString()) {
      uint32_t offset = 0;
      object->GetOffsetOfCell(at.row, at.col, offset);
      std::string text;
      object->GetCharacters(text);
      change = CharSize(character) - CharSize(offset < text.size() ? text[offset] : ' ');
    }
    if (!FitsScreenColumns(at, character, true)) return;
    if (change != 0 && !ConfirmBlockSize(change)) return;
    if (!block_->TypeChar(at.row, at.col, character)) return;
    next = block_->NextCell(at.row, at.col, character);
  } else {
    if (!CanInsertAtCell(at) || !FitsScreenColumns(at, character, false)) return;
    // Size and position are checked while the selection still exists, so a refusal leaves it
    // untouched. The fill size is added because an insert at this cell may need more than the
    // character.
    if (!ConfirmBlockSize(block_->GetFillSizeAt(at.row, at.col) + CharSize(character))) return;
    if (selectionShown_) {
      DeleteSelection();
      deletedSelection = true;
      // Removing the selection has moved the caret to its start, so the cell read earlier is out
      // of date.
      at = GetCaret();
    }
    if (!FillToRow(at.row) || !block_->InsertChar(at.row, at.col, character)) {
      // The selection is already gone, so the screen must show that even though the insert failed.
      if (deletedSelection) RepaintVisible();
      return;
    }
    next = block_->NextCell(at.row, at.col, character);
    block_->WarnTooManyRows();
  }
  if (view_) view_->MarkDocumentModified();
  // What moved: the rest of the caret row and (as rows may have moved or
  // wrapped) the rows below; in free-running text also the rows between
  // the old content end and the caret.
  if (deletedSelection) {
    RepaintVisible();
  } else if (!freeRunning && overwrite) {
    RepaintCells(static_cast<int>(at.row), static_cast<int>(at.col), static_cast<int>(at.row), static_cast<int>(at.col));
  } else if (!freeRunning) {
    RepaintRowFrom(static_cast<int>(at.row), static_cast<int>(at.col));
    RepaintRowsFrom(static_cast<int>(at.row) + 1);
  } else if (character == '\r' || overwrite) {
    RepaintRowsFrom(static_cast<int>(at.row));
  } else {
    RepaintRowFrom(static_cast<int>(at.row), static_cast<int>(at.col));
    if (oldEnd.row < at.row) RepaintCells(static_cast<int>(oldEnd.row), leftCol_, static_cast<int>(at.row), leftCol_ + visCols_);
  }
  UpdateVerticalBar();
  // Comes last, because the target is tested against the changed block and scrolling paints its
  // new content.
  MoveCaret(static_cast<int>(next.row), static_cast<int>(next.col), false);
}

// With a selection shown it removes that; otherwise it removes the cell or object under the caret.
// Cut relies on the first case.
void TextEditingEngine::DeleteAtCaret() {
  if (!Ready()) return;
  if (selectionShown_) {
    DeleteSelection();
    RepaintVisible();
    UpdateVerticalBar();
    return;
  }
  const Cell at = GetCaret();
  DTxObject* object = block_->GetObjectAt(at.row, at.col);
  Cell after = at;
  // The views that follow object changes hear of the object while it still
  // exists: after the delete it is gone.
  if (object && !object->IsStaticString() && view_ && view_->FollowsObjectChanges()) view_->SendHint(18, object);
  // A field is deleted as a whole from any of its cells, so the caret goes to its start: a field
  // at (3,10) deleted from (3,14) leaves the caret at (3,10). The position is read now, as the
  // object doesn't outlive the delete.
  if (object && !object->IsStatic()) after = {object->Row().Get(), object->Col().Get()};
  if (!block_->DeleteCell(at.row, at.col)) return;
  if (view_) view_->MarkDocumentModified();
  RepaintRowFrom(static_cast<int>(after.row), static_cast<int>(after.col));
  RepaintRowsFrom(static_cast<int>(after.row) + 1);
  MoveCaret(static_cast<int>(after.row), static_cast<int>(after.col), false);
  UpdateVerticalBar();
}

void TextEditingEngine::DeleteSelection() {
  if (!Ready() || !selectionShown_) return;
  Cell start, end;
  Normalized(start, end);
  const Cell contentEnd = ContentEnd();
  // Anything past the content end can't be deleted, so the end is pulled back to it.
  if (Before(contentEnd, end)) end = contentEnd;
  if (block_->IsFreeRunning()) {
    if (end.col >= block_->GetLineEnd(end.row) && end.row < contentEnd.row) end = {end.row + 1, 0};
    // A start beyond the line break begins on the next row; one on the
    // line break takes it.
    if (start.col > block_->GetLineEnd(start.row) && start.row < contentEnd.row) start = {start.row + 1, 0};
  }
  bool deleted = false;
  // After the corrections above the range may be empty, and then the block isn't touched or marked
  // as modified.
  if (Before(start, end)) {
    // DeleteRange takes its last cell as included, whereas the selection end is exclusive. One
    // cell back turns end (2,8) into (2,7), and from column 0 it reaches the row above.
    const Cell last = block_->MoveCells(end.row, end.col, -1);
    deleted = block_->DeleteRange(start, last);
  }
  selectionShown_ = false;
  RepaintVisible();
  if (deleted && view_) view_->MarkDocumentModified();
  caretRow_ = -1;  // the caret moves even when it stands on the start
  MoveCaret(static_cast<int>(start.row), static_cast<int>(start.col), false);
}

// A type without a registered dialog can't be edited; the user is told here, so callers only
// return.
bool TextEditingEngine::OpensDialog(const DTxObject& object) const {
  if (FindObjectDialogLauncher(object.GetTypeId())) return true;
  ShowMessage(kNoObjectDialog, "", PromptIcon::Information);
  return false;
}

void TextEditingEngine::InsertObject(int typeId) {
  if (!Ready() || !RoomForDynamicObjects(1)) return;
  const Limits limits = GetLimits();
  if (block_->IsFreeRunning() && limits.rowLimit != 0 && static_cast<uint32_t>(caretRow_) > limits.rowLimit) return;
  const Cell at = GetCaret();
  if (!CanInsertAtCell(at)) return;
  std::unique_ptr<DBase> made(TypeTableFindFactory(typeId));
  // Checked before the ownership moves: if the type isn't a text object, made still holds it and
  // frees it on return.
  auto* raw = dynamic_cast<DTxObject*>(made.get());
  if (!raw) return;
  std::unique_ptr<DTxObject> object(static_cast<DTxObject*>(made.release()));
  object->SetOwner(block_);
  object->Row().Set(at.row);
  object->Col().Set(at.col);
  // An Edit result of 0 leaves without inserting, and the new object is freed here. The block
  // hasn't been changed up to this point.
  if (!OpensDialog(*object) || object->Edit(1) == 0) return;
  // Set again after the dialog, so that the caret's cell counts whatever Edit left there. The size
  // is recomputed afterwards, because it depends on what was entered.
  object->Row().Set(at.row);
  object->Col().Set(at.col);
  object->NotifyUpdate();
  object->RecomputeSize();
  if (!ConfirmBlockSize(object->GetSize() + block_->GetFillSizeAt(at.row, at.col))) return;
  // Kept because the insert takes over the ownership and leaves object empty.
  DTxObject* added = object.get();
  Cell cell = at;
  if (FillToRow(at.row) && block_->InsertObject(cell, std::move(object))) {
    added->SetModified(true);
    if (view_) view_->MarkDocumentModified();
    UpdateVerticalBar();
    RepaintRowsFrom(static_cast<int>(at.row));
    MoveCaret(static_cast<int>(cell.row), static_cast<int>(cell.col), false);
  }
  block_->WarnTooManyRows();
}

void TextEditingEngine::EditObjectAt(int row, int column) {
  if (!Ready() || row < 0 || column < 0) return;
  DTxObject* object = block_->GetObjectAt(static_cast<uint32_t>(row), static_cast<uint32_t>(column));
  // Static text has no dialog and is passed over silently, so a double click on plain text does
  // nothing.
  if (!object || object->IsStatic() || !OpensDialog(*object)) return;
  // Length and position are taken before the dialog, which may change the length; the old end is
  // where the following cells must be shifted from.
  const uint32_t length = object->GetLength();
  const uint32_t r = object->Row().Get(), c = object->Col().Get();
  if (object->Edit(0) == 0) return;
  object->SetModified(true);
  if (view_) view_->MarkDocumentModified();
  const uint32_t now = object->GetLength();
  // The text behind the object closes up or makes room. An object at column 10 that shrinks from 8
  // to 5 cells shifts what starts at column 18 by -3.
  if (now != length) block_->ShiftCells(r, c + length, 0, static_cast<int32_t>(now) - static_cast<int32_t>(length));
  if (view_ && view_->FollowsObjectChanges()) view_->SendHint(19, object);
  RepaintRowsFrom(static_cast<int>(r));
  UpdateVerticalBar();
  // A length changed in the dialog may make or mend a layout fault.
  if (view_) view_->UpdateCaret();
}

// Walks the objects in order and describes the first one that breaks a rule: an empty static
// string, a position not after the previous object, or a row or column above 30000. The answer is
// the code with the zero-based cell, such as "ES4,0", and empty when the layout is sound.
std::string TextEditingEngine::FirstLayoutFault(DTextBlock& block) {
  char text[40];
  const DTxObject* previous = nullptr;
  DContainer::Position pos;
  for (DBase* child = block.GetFirstChild(pos); child; child = block.GetNextChild(pos)) {
    auto* object = static_cast<DTxObject*>(child);
    const uint32_t row = object->Row().Get(), col = object->Col().Get();
    const char* code = nullptr;
    if (object->IsStaticString() && object->GetLength() == 0)
      code = "ES";
    else if (previous && !previous->IsAfter(row, col))
      code = "BD";
    else if (row > 30000 || col > 30000)
      code = "BC";
    if (code) {
      std::snprintf(text, sizeof text, "%s%d,%d", code, static_cast<int>(row), static_cast<int>(col));
      return text;
    }
    previous = object;
  }
  return {};
}

std::string TextEditingEngine::RowPaneText() const {
  if (block_) {
    // A fault takes the place of the row number, which is otherwise shown counted from 1.
    std::string fault = FirstLayoutFault(*block_);
    if (!fault.empty()) return fault;
  }
  return std::to_string(caretRow_ + 1);
}

bool TextEditingEngine::CanInsertHere() const {
  // The block is tested first because the two checks after it use it without asking.
  return block_ && block_->IsOutsideReservedBlock() && CanInsertAtCell(GetCaret());
}

std::string TextEditingEngine::BlockSizeQuestion(int32_t bytes, int32_t total, int32_t maximum) {
  return SizeQuestion(SizeQuestionTexts{"bytes to the block", "This would make the block size",
                                        " Maximum text block size in this terminal is"},
                      bytes, total, maximum);
}

// Asks for the project first and for the block after that, and either can refuse. Negative bytes
// are allowed, for edits that make the block smaller.
bool TextEditingEngine::ConfirmBlockSize(int32_t bytes) {
  DBase* project = project_ ? static_cast<DBase*>(project_) : GetCurrentProjectObject();
  if (project && !ConfirmProjectSizeIncrease(*project, bytes)) return false;
  if (!block_) return true;
  const int32_t maximum = GetLimits().maxBlockSize;
  const int32_t total = block_->GetSize() + bytes;
  // With a size of 1000, 40 more bytes and a maximum of 1024 the total of 1040 leads to the
  // question. Exactly 1024 passes, and a maximum of 0 sets no limit.
  if (maximum == 0 || total <= maximum) return true;
  return AskUser(BlockSizeQuestion(bytes, total, maximum), "Maximum block size reached", PromptButtons::YesNo,
                 PromptIcon::Question, PromptAnswer::No) == PromptAnswer::Yes;
}

// ------------------------------------------------------------ clipboard

std::unique_ptr<DTextBlock> TextEditingEngine::GetSelectionBlock() const {
  if (!Ready() || !HasSelectedRange()) return nullptr;
  Cell start, end;
  Normalized(start, end);
  // CopyRange includes its last cell, so the exclusive end goes back by one, as in
  // DeleteSelection.
  const Cell last = block_->MoveCells(end.row, end.col, -1);
  return block_->CopyRange(start, last);
}

bool TextEditingEngine::Copy() {
  std::unique_ptr<DTextBlock> copy = GetSelectionBlock();
  return copy && CopyBlockToClipboard(*copy);
}

bool TextEditingEngine::Cut() {
  RepaintVisible();
  // Nothing is deleted unless the copy reached the clipboard. Success also means that a selection
  // is shown, so DeleteAtCaret removes the selection and not a single cell.
  if (!Copy()) return false;
  DeleteAtCaret();
  RepaintVisible();
  return true;
}

bool TextEditingEngine::Paste() {
  if (!Ready()) return false;
  DTextBlock pasted;
  if (!PasteBlockFromClipboard(pasted)) return false;
  // Free-running text comes into a block of fixed width without its line
  // breaks, which such a block does not hold: its rows start rows of the
  // block's width, as a change of its own width lays them out.
  if (pasted.IsFreeRunning() && !block_->IsFreeRunning()) pasted.SetBlockWidth(block_->GetLineWidth());
  const bool done = InsertBlock(pasted);
  RepaintVisible();
  UpdateVerticalBar();
  return done;
}

TextEditingEngine::Cell TextEditingEngine::EndAfterPaste(const Cell& at, const DTextBlock& pasted) const {
  // The cells the pasted text spans: up to its end-of-block mark.
  DContainer::Position pos;
  Cell mark = pasted.GetContentEnd();
  for (DBase* child = pasted.GetFirstChild(pos); child; child = pasted.GetNextChild(pos))
    if (auto* o = static_cast<DTxObject*>(child); o->IsEndOfBlock()) mark = {o->Row().Get(), o->Col().Get()};
  // Counts the cells in the pasted block's own layout: with width 80 a mark at (2,10) gives 170.
  // In free-running text each row adds one for its line break, so rows of 5 and 0 cells and a mark
  // in column 3 give 6 + 1 + 3 = 10.
  int64_t cells = 0;
  if (const uint32_t width = pasted.GetLineWidth()) {
    cells = static_cast<int64_t>(mark.row) * width + mark.col;
  } else {
    for (uint32_t r = 0; r < mark.row; ++r) cells += pasted.GetLineEnd(r) + 1;
    cells += mark.col;
  }
  // The count is then stepped off in the receiving block, whose width may differ. It is capped
  // because MoveCells is given a 32-bit count.
  return block_->MoveCells(at.row, at.col, static_cast<int32_t>(std::min<int64_t>(cells, 0x7FFFFFFF)));
}

bool TextEditingEngine::InsertBlock(const DTextBlock& pasted) {
  if (!Ready()) return false;
  if (!RoomForDynamicObjects(const_cast<DTextBlock&>(pasted).CountDynamicObjects())) return false;
  RecordCodec* codec = CurrentCodecForType(DTextBlock::kTypeId);
  DTextBlock empty;
  // The size of an empty block's record. It is subtracted below since the pasted objects join the
  // present block and bring no record of their own.
  const int32_t record = codec ? codec->GetRecordSize(empty) : 0;
  if (!ConfirmBlockSize(pasted.GetSize() - record)) return false;
  // Removed only after both questions are answered, so a refusal keeps it. The caret is read
  // afterwards because this moves it.
  if (selectionShown_) DeleteSelection();
  const Cell at = GetCaret();
  if (!CanInsertAtCell(at) || !FillToRow(at.row) || !block_->PasteBlock(at.row, at.col, pasted)) {
    RepaintVisible();
    return false;
  }
  if (view_) view_->MarkDocumentModified();
  // Worked out after the paste, as it steps through the block with the new text in it.
  const Cell next = EndAfterPaste(at, pasted);
  block_->WarnTooManyRows();
  RepaintVisible();
  UpdateVerticalBar();
  MoveCaret(static_cast<int>(next.row), static_cast<int>(next.col), false);
  return true;
}

bool TextEditingEngine::InsertPlainText(const std::string& oemText) {
  if (!Ready() || oemText.empty()) return false;
  // The text as the block holds it, then its size learnt on a scratch
  // block of the same width.
  const std::vector<std::string> pieces = PlainTextPieces(oemText);
  DTextBlock scratch;
  scratch.Blockwidth().Set(block_->GetLineWidth());
  Cell cell{0, 0};
  bool learnt = false;
  // A failure on the scratch block ends the paste before the real block is touched.
  if (!InsertPieces(scratch, cell, pieces, learnt)) return false;
  scratch.RecomputeSize();
  RecordCodec* codec = CurrentCodecForType(DTextBlock::kTypeId);
  DTextBlock empty;
  const int32_t record = codec ? codec->GetRecordSize(empty) : 0;
  // Asked before the selection goes: on No the selection stays.
  if (!ConfirmBlockSize(scratch.GetSize() - record)) return false;
  if (selectionShown_) DeleteSelection();
  const Cell at = GetCaret();
  if (!CanInsertAtCell(at) || !FillToRow(at.row)) {
    RepaintVisible();
    return false;
  }
  Cell next = at;
  bool any = false;
  // The result isn't needed: if the block takes only some of the pieces, any tells that it changed
  // and next where the text stopped.
  InsertPieces(*block_, next, pieces, any);
  if (any) {
    if (view_) view_->MarkDocumentModified();
    block_->WarnTooManyRows();
  }
  RepaintVisible();
  UpdateVerticalBar();
  MoveCaret(static_cast<int>(next.row), static_cast<int>(next.col), false);
  return any;
}

// at enters as the insert position and leaves as the cell behind the last character, so pieces
// join without gaps. any is set once something went in and is never reset here.
bool TextEditingEngine::InsertPieces(DTextBlock& into, Cell& at, const std::vector<std::string>& pieces,
                                     bool& any) const {
  const bool fixedWidth = !into.IsFreeRunning();
  for (const std::string& piece : pieces) {
    for (size_t from = 0; from < piece.size();) {
      // Free-running text takes the piece with its line breaks. For a fixed width it is cut at
      // them: "ab\rcd" from (0,0) puts "ab" in row 0 and "cd" at (1,0), and at ends as (1,2).
      const size_t lineEnd = fixedWidth ? piece.find('\r', from) : std::string::npos;
      const std::string line = piece.substr(from, lineEnd == std::string::npos ? std::string::npos : lineEnd - from);
      if (!line.empty()) {
        if (!into.InsertString(at.row, at.col, line)) return false;
        any = true;
        for (char c : line) at = into.NextCell(at.row, at.col, c);
      }
      if (lineEnd == std::string::npos) break;
      // On the highest row there is no next one, so at stays and the following line goes on from
      // there.
      if (at.row < MaxRow()) at = {at.row + 1, 0};
      from = lineEnd + 1;
    }
  }
  return true;
}

std::vector<std::string> TextEditingEngine::PlainTextPieces(const std::string& text) {
  std::vector<std::string> pieces;
  // Plain cuts by length: 450 characters become 199, 199 and 52. A cut may fall anywhere, even
  // beside a line break, as InsertPieces carries its position from piece to piece.
  for (size_t i = 0; i < text.size(); i += kPastePiece) pieces.push_back(text.substr(i, kPastePiece));
  return pieces;
}

bool TextEditingEngine::CanInsertAtCell(const Cell& at) const {
  if (block_->CanInsertAt(at.row, at.col)) return true;
  // Free-running text: the rows after the last are empty, and the line
  // breaks that reach them come with what is typed there.
  return block_->IsFreeRunning() && at.row > ContentEnd().row && at.row <= MaxRow();
}

// Call before inserting at a row that CanInsertAtCell allowed beyond the content. With the content
// ending in row 2 and row 5 wanted, three line breaks are added; for a fixed width nothing is.
// Breaks added before a failure stay in the block.
bool TextEditingEngine::FillToRow(uint32_t row) {
  while (block_->IsFreeRunning() && ContentEnd().row < row) {
    const Cell end = ContentEnd();
    if (!block_->InsertChar(end.row, end.col, '\r')) return false;
  }
  return true;
}

std::string TextEditingEngine::PlainTextForBlock(std::string_view oem, bool graphicScreen, size_t maxLength) {
  std::string text;
  text.reserve(std::min(oem.size(), maxLength));
  for (size_t i = 0; i < oem.size() && text.size() < maxLength; ++i) {
    char c = oem[i];
    // Takes the line feed of a pair along, so that "\r\n" counts as one break; a lone '\n' becomes
    // '\r' in the next line.
    if (c == '\r' && i + 1 < oem.size() && oem[i + 1] == '\n') ++i;
    if (c == '\n') c = '\r';
    // Replaced and not dropped, so the columns of the text keep their places. Without a graphic
    // screen "A\r\nB#" becomes "A\rB?".
    if ((c == '#' && !graphicScreen) || (c != '\r' && !IsAllowedTextChar(static_cast<unsigned char>(c)))) c = '?';
    text += c;
  }
  return text;
}

std::string TextEditingEngine::SelectionText() const {
  std::unique_ptr<DTextBlock> copy = GetSelectionBlock();
  if (!copy) return {};
  std::string text, row;
  const uint32_t width = copy->GetLineWidth();
  const uint32_t lastCol = width ? width - 1 : kFreeLineWidth - 1;
  // Every row whole: a free-running row holds up to 2048 cells.
  for (uint32_t r = 0; copy->RenderRowText(r, 0, lastCol, row, kFreeLineWidth); ++r) {
    text += row;
    text += "\r\n";
  }
  return text;
}

// ------------------------------------------------------------ scrolling

void TextEditingEngine::ScrollToCell(int row, int column) {
  int top = topRow_, left = leftCol_;
  const int rows = std::max(visRows_, 1), cols = std::max(visCols_, 1);
  if (row >= top + rows) top = row - rows + 1;
  if (row < top) top = row;
  if (column >= left + cols) left = column - cols + 1;
  if (column < left) left = column;
  const uint32_t width = block_ ? block_->GetLineWidth() : 0;
  const int w = static_cast<int>(width ? width : GetLimits().freeLine);
  // A block narrower than the window isn't scrolled sideways.
  if (left < 0 || (w != 0 && w < visCols_ - 1))
    left = 0;
  else if (static_cast<int>(LineWidth()) + 1 - visCols_ - left < 0)
    left = std::max(0, static_cast<int>(LineWidth()) + 1 - visCols_);
  top = std::max(top, 0);
  ScrollTo(top, left);
}

void TextEditingEngine::ScrollTo(int topRow, int leftColumn) {
  topRow = std::max(topRow, 0);
  leftColumn = std::max(leftColumn, 0);
  // Bars and cells are renewed only on a real change, but the caret is always updated, since
  // MoveCaret may have moved it within the window.
  if (topRow != topRow_ || leftColumn != leftCol_) {
    const bool horizontal = leftColumn != leftCol_, vertical = topRow != topRow_;
    topRow_ = topRow;
    leftCol_ = leftColumn;
    if (block_) block_->LocateObject(static_cast<uint32_t>(topRow_), static_cast<uint32_t>(leftCol_));
    if (horizontal) UpdateHorizontalBar();
    if (vertical) UpdateVerticalBar();
    RepaintVisible();
    if (view_) view_->UpdateWindow();
  }
  if (view_) view_->UpdateCaret();
}

void TextEditingEngine::ScrollLeft(int n) { ScrollTo(topRow_, std::max(0, leftCol_ - n)); }

void TextEditingEngine::ScrollRight(int n) { ScrollTo(topRow_, leftCol_ + std::min(n, HorzScrollMax())); }

void TextEditingEngine::ScrollUp(int n) { ScrollTo(std::max(0, topRow_ - n), leftCol_); }

void TextEditingEngine::ScrollDown(int n) { ScrollTo(topRow_ + n, leftCol_); }

// The columns still left to scroll from the present position, not the highest left column: width
// 132, 80 visible and left 20 give 33.
int TextEditingEngine::HorzScrollMax() const {
  return std::max(0, static_cast<int>(LineWidth()) + 1 - visCols_ - leftCol_);
}

void TextEditingEngine::SetVisibleSize(int rows, int columns) {
  visRows_ = std::max(rows, 0);
  visCols_ = std::max(columns, 0);
  // Keeps the caret in sight in a smaller window. The bars are updated separately because ScrollTo
  // does so only when the position changes.
  ScrollToCell(caretRow_, caretCol_);
  UpdateHorizontalBar();
  UpdateVerticalBar();
  RepaintVisible();
}

void TextEditingEngine::UpdateHorizontalBar() {
  if (!view_) return;
  const bool needed = leftCol_ != 0 || HorzScrollMax() > 0;
  SetBar(true, needed, std::max(1, static_cast<int>(LineWidth()) - visCols_), leftCol_);
}

void TextEditingEngine::UpdateVerticalBar() {
  if (!view_) return;
  const Cell end = ContentEnd();
  // The number of content rows that don't fit: content ending in row 29 with 24 visible rows gives
  // 6.
  const int rows = static_cast<int>(end.row) + 1 - visRows_;
  const bool below = GetLimits().verticalScroll && rows - topRow_ > 0;
  // Once scrolled down the bar stays, even with nothing below or where the rules don't allow
  // vertical scrolling, so there is a way back up.
  SetBar(false, topRow_ != 0 || below, std::max(1, rows), topRow_);
}

void TextEditingEngine::SetBar(bool horizontal, bool needed, int maximum, int position) {
  Bar& bar = bars_[horizontal];
  // Inside the bar's own action the bar stays as it is shown.
  if (bar.depth > 0 && needed != bar.shown) {
    bar.pending = true;
    needed = bar.shown;
  } else if (bar.depth == 0) {
    bar.pending = false;
  }
  bar.shown = needed;
  view_->SetScrollBar(horizontal, needed, maximum, position);
}

// Waits until the left button is up and the bar's action is over. The update then reaches SetBar
// with depth 0, which clears pending.
void TextEditingEngine::ShowPendingBars(bool leftButtonDown) {
  if (leftButtonDown) return;
  if (bars_[true].pending && bars_[true].depth == 0) UpdateHorizontalBar();
  if (bars_[false].pending && bars_[false].depth == 0) UpdateVerticalBar();
}

// ------------------------------------------------------------ painting

void TextEditingEngine::RepaintCells(int firstRow, int firstColumn, int lastRow, int lastColumn, bool now) {
  if (view_) view_->InvalidateCells(firstRow, firstColumn, lastRow, lastColumn, now);
}

void TextEditingEngine::RepaintRowFrom(int row, int column, bool now) {
  RepaintCells(row, column, row, leftCol_ + visCols_, now);
}

void TextEditingEngine::RepaintRowsFrom(int row, bool now) {
  // The change lies below the window, so nothing visible needs painting.
  if (row > topRow_ + visRows_) return;
  RepaintCells(std::max(row, topRow_), leftCol_, topRow_ + visRows_, leftCol_ + visCols_, now);
}

void TextEditingEngine::RepaintVisible() { RepaintCells(topRow_, leftCol_, topRow_ + visRows_, leftCol_ + visCols_); }

void TextEditingEngine::RedrawCells(int firstRow, int firstColumn, int lastRow, int lastColumn) {
  if (!view_ || !block_) return;
  // The visible cells, and the one partly shown beyond each edge.
  firstRow = std::max({firstRow, topRow_, 0});
  firstColumn = std::max({firstColumn, leftCol_, 0});
  lastRow = std::min(lastRow, topRow_ + visRows_);
  lastColumn = std::min(lastColumn, leftCol_ + visCols_);
  // A fixed width ends the painting at its last column; cells to the right of it aren't part of
  // the block.
  if (const uint32_t width = block_->GetLineWidth()) lastColumn = std::min(lastColumn, static_cast<int>(width) - 1);
  if (firstRow > lastRow || firstColumn > lastColumn) return;
  std::optional<CurrentProjectScope> scope;
  // Stays in force until the method returns, so it covers the drawing of all objects below.
  if (project_) scope.emplace(project_);
  CellPainter painter(*this, *view_, firstColumn, lastColumn);
  // The range is cleared first, because objects paint just their own cells and gaps between them
  // would keep old content.
  for (int r = firstRow; r <= lastRow; ++r) painter.Blank(r, firstColumn, lastColumn, 0);
  Cell start, end;
  Normalized(start, end);
  const bool follows = view_->FollowsObjectChanges();
  DContainer::Position pos = block_->LocatePosition(static_cast<uint32_t>(firstRow), 0);
  for (DBase* child = block_->GetChildAtPosition(pos); child; child = block_->GetNextChild(pos)) {
    auto* object = static_cast<DTxObject*>(child);
    // Objects follow each other by row, so the first one below the range ends the walk.
    // FirstLayoutFault reports a block where that order is broken.
    if (object->Row().Get() > static_cast<uint32_t>(lastRow)) break;
    int flags = 0;
    if (!object->IsStatic()) {
      // A field shows selected when the selection covers any of its cells.
      const Cell first{object->Row().Get(), object->Col().Get()};
      const Cell after{object->GetEndRow(), object->GetEndCol()};
      // Two half-open ranges overlap when each starts before the other ends. A field over columns
      // 10..14 has after at 15, so a selection that starts at 15 doesn't touch it; an empty
      // selection marks nothing.
      if (selectionShown_ && Before(first, end) && Before(start, after) && !(start == end)) flags = kInverse;
    }
    object->DrawRange(painter, static_cast<uint32_t>(firstRow), static_cast<uint32_t>(firstColumn),
                      static_cast<uint32_t>(lastRow), static_cast<uint32_t>(lastColumn), flags);
    if (follows && !object->IsStatic()) view_->SendHint(19, object);
  }
}
