#pragma once
// The model-side half of the text block editor: the caret, the selection,
// the scroll position and the visible size in cells; keys and mouse cells
// turned into edits of the text block, within the block's limits (rows,
// line length, block size in terminal bytes, dynamic objects), and the
// repainting of the cells that changed, through the view's primitives.
//
// Cells are (row, column) from 0. A selection runs from its anchor (fixed)
// to its end (which follows the caret), the end cell not included.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "model/blocks/DTextBlock.h"

class DProject;
class DTxObject;
class TextEditorView;

class TextEditingEngine {
 public:
  using Cell = DTextBlock::Cell;

  // The object commands' type ids.
  static constexpr int kAnalogNumeric = 56, kBarGraph = 57, kDateTime = 58, kDigitalText = 59, kJump = 61,
                       kMultipleChoice = 62, kText = 65, kMessage = 96;
  // The longest free-running row the block holds.
  static constexpr uint32_t kFreeLineWidth = 2048;

  // The limits of the block on the current terminal.
  struct Limits {
    uint32_t maxRow = 2047;      // the last row
    uint32_t freeLine = 0;       // free-running: the longest row typed (0: none)
    uint32_t rowLimit = 0;       // free-running: the last row typed on (0: none)
    bool verticalScroll = true;  // rows below the window scroll into it
    int32_t maxBlockSize = 0;    // terminal bytes (0: none)
    // Free-running text on one of the terminal's screen sizes: the columns
    // of that screen, which neither caret nor a row passes (0: none).
    uint32_t screenColumns = 0;
  };

  TextEditingEngine();
  virtual ~TextEditingEngine() = default;

  void SetView(TextEditorView* view) { view_ = view; }
  void SetBlock(DTextBlock* block);
  DTextBlock* GetBlock() const { return block_; }
  DProject* GetProject() const { return project_; }
  void SetProject(DProject* project) { project_ = project; }

  // ---- State ----
  Cell GetCaret() const { return {static_cast<uint32_t>(caretRow_), static_cast<uint32_t>(caretCol_)}; }
  int GetCaretRow() const { return caretRow_; }
  // The first fault of the block's layout, the objects taken in list order
  // each against the one before: "ES" an empty static string, "BD" an object
  // starting inside the one before, "BC" a cell beyond 30000, each with the
  // object's row and column; empty when the layout is sound.
  static std::string FirstLayoutFault(DTextBlock& block);
  // The row pane: the layout fault while the block has one, else the caret
  // row + 1. Read afresh on every refresh, so a mended layout clears it.
  std::string RowPaneText() const;
  int GetCaretColumn() const { return caretCol_; }
  int GetTopRow() const { return topRow_; }
  int GetLeftColumn() const { return leftCol_; }
  int GetVisibleRows() const { return visRows_; }
  int GetVisibleColumns() const { return visCols_; }
  bool IsOverwrite() const { return overwrite_; }
  void ToggleOverwrite();
  bool IsDragging() const { return dragging_; }
  Limits GetLimits() const;
  uint32_t LineWidth() const;
  uint32_t MaxRow() const { return GetLimits().maxRow; }
  Cell ContentEnd() const;

  // ---- Caret and selection ----
  void MoveCaret(int row, int column, bool extend);
  void CaretLeft(bool extend = false);
  void CaretRight(bool extend = false);
  void CaretUp(bool extend = false);
  void CaretDown(bool extend = false);
  void CaretPageUp(bool extend = false);
  void CaretPageDown(bool extend = false);
  void CaretLineStart(bool extend = false);
  void CaretLineEnd(bool extend = false);
  void CaretBlockStart(bool extend = false);
  void CaretContentEnd(bool extend = false);
  void ClearSelection();
  void ExtendSelection();
  bool IsInSelection(int row, int column) const;
  // A selection is shown (it may be empty).
  bool HasSelection() const { return selectionShown_; }
  // A selection is shown and holds at least one cell.
  bool HasSelectedRange() const;
  // The shown selection, start first; false when none is shown.
  bool GetSelection(Cell& start, Cell& end) const;

  // ---- Mouse, in cells ----
  void ButtonDown(int row, int column, bool shift);
  void ButtonUp(int row, int column);
  void MouseMove(int row, int column);
  void DoubleClick(int row, int column);

  // ---- Keys (Qt key codes) ----
  void KeyDown(int key, bool shift, bool ctrl);

  // ---- Editing ----
  // The character is in the terminal's OEM code page.
  void TypeChar(char character);
  void DeleteAtCaret();
  void Backspace();
  void DeleteSelection();
  void InsertObject(int typeId);
  void EditObjectAt(int row, int column);
  bool CanInsertHere() const;
  std::unique_ptr<DTextBlock> GetSelectionBlock() const;
  bool InsertBlock(const DTextBlock& block);
  bool Copy();
  bool Cut();
  bool Paste();
  // Plain text at the caret (a shown selection replaced): line ends are
  // carriage returns and every character is a terminal character. In
  // pieces of 199; the size question comes before the selection goes.
  bool InsertPlainText(const std::string& oemText);
  // Outside text made fit for a block: CR LF (and a lone LF) one line end,
  // "#" a "?" unless the screen is graphic, every other character that is
  // no terminal character a "?", at most maxLength characters.
  static std::string PlainTextForBlock(std::string_view oem, bool graphicScreen, size_t maxLength);
  // The pieces (of 199 characters) plain text goes into the block in.
  static std::vector<std::string> PlainTextPieces(const std::string& text);
  bool ConfirmBlockSize(int32_t bytes);
  static std::string BlockSizeQuestion(int32_t bytes, int32_t total, int32_t maximum);
  // The rows of the selection as plain text (OEM), each ended by CR LF.
  std::string SelectionText() const;

  // ---- Scrolling and size ----
  void ScrollTo(int topRow, int leftColumn);
  void ScrollToCell(int row, int column);
  void ScrollLeft(int n);
  void ScrollRight(int n);
  void ScrollUp(int n);
  void ScrollDown(int n);
  int HorzScrollMax() const;
  void SetVisibleSize(int rows, int columns);
  void UpdateHorizontalBar();
  void UpdateVerticalBar();
  // A scroll bar's own action (line, page, thumb) for as long as it lives:
  // the bar keeps its range and position up to date but is not shown or
  // hidden under the user's pointer; that is owed to the next paint.
  class ScrollMessage {
   public:
    ScrollMessage(TextEditingEngine& engine, bool horizontal) : engine_(engine), horizontal_(horizontal) {
      ++engine_.bars_[horizontal_].depth;
    }
    ~ScrollMessage() { --engine_.bars_[horizontal_].depth; }
    ScrollMessage(const ScrollMessage&) = delete;
    ScrollMessage& operator=(const ScrollMessage&) = delete;

   private:
    TextEditingEngine& engine_;
    bool horizontal_;
  };
  // At a paint: the owed showing or hiding of the bars, unless the left
  // button is still down.
  void ShowPendingBars(bool leftButtonDown);
  bool IsBarPending(bool horizontal) const { return bars_[horizontal].pending; }

  // ---- Painting ----
  // Draws the cells (both corners included) through the view.
  void RedrawCells(int firstRow, int firstColumn, int lastRow, int lastColumn);
  void RepaintCells(int firstRow, int firstColumn, int lastRow, int lastColumn, bool now = false);
  void RepaintRowFrom(int row, int column, bool now = false);
  void RepaintRowsFrom(int row, bool now = false);
  void RepaintVisible();

  static constexpr const char* kTooManyDynamicObjects = "This operation would lead to too many dynamic objects in the block";
  static constexpr const char* kNoObjectDialog =
      "The properties of this object cannot be edited: its dialog is not part of this build yet.";

 protected:
  // The terminal's largest number of dynamic objects in one block; 0 = none.
  virtual int GetDynamicObjectLimit() const;

 private:
  class CellPainter;

  bool Ready() const { return block_ != nullptr; }
  bool Before(const Cell& a, const Cell& b) const {
    return a.row < b.row || (a.row == b.row && a.col < b.col);
  }
  // The selection start and end ordered, and the rows it covers.
  void Normalized(Cell& start, Cell& end) const;
  void RepaintRows(uint32_t first, uint32_t last);
  // The terminal bytes of a static character holding the character.
  static int32_t CharSize(char character);
  // Whether the model's limit leaves room for `adding` dynamic objects.
  bool RoomForDynamicObjects(int adding) const;
  bool OpensDialog(const DTxObject& object) const;
  // The block accepts an insert at the cell, counting the empty rows after
  // free-running text; and the line breaks that reach such a row.
  bool CanInsertAtCell(const Cell& at) const;
  // The character typed at the cell (over what is there, or inserted)
  // leaves its row within the screen's columns, or no longer than it was.
  bool FitsScreenColumns(const Cell& at, char character, bool overwrite) const;
  bool FillToRow(uint32_t row);
  void SetCaretCell(int row, int column);
  Cell EndAfterPaste(const Cell& at, const DTextBlock& pasted) const;
  // Inserts plain text's pieces into a block from a cell on, which ends as
  // the cell after them; false at the first piece the block refuses (`any`
  // tells whether some text went in before). A
  // block of fixed width holds no line breaks: the text goes on at the next
  // row's start, as Enter takes the caret there, and a break past the last
  // row is left out.
  bool InsertPieces(DTextBlock& into, Cell& at, const std::vector<std::string>& pieces, bool& any) const;

  int caretRow_ = 0, caretCol_ = 0;
  int topRow_ = 0, leftCol_ = 0;
  int visRows_ = 0, visCols_ = 0;
  bool overwrite_ = false;
  DTextBlock* block_ = nullptr;
  DProject* project_ = nullptr;
  TextEditorView* view_ = nullptr;
  bool dragging_ = false;
  bool moved_ = false;
  bool selectionShown_ = false;
  Cell anchor_, end_;
  // Per bar (index: horizontal): the scroll message depth, whether it was
  // shown last, and whether showing or hiding it is owed.
  struct Bar {
    int depth = 0;
    bool shown = false;
    bool pending = false;
  };
  Bar bars_[2];
  void SetBar(bool horizontal, bool needed, int maximum, int position);
};
