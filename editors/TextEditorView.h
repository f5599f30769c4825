#pragma once
// What the text editing engine needs of the window that shows a text block:
// the drawing of character cells (one character, a run, blanks) in normal or
// inverse colours, the invalidation of a cell range (painted later through
// the engine's RedrawCells), the caret, the scroll bars and the seams to the
// document. Coordinates are block cells (row, column); the window maps them
// to pixels. Tests answer it with a grid of characters.

#include <string>

class TextEditorView {
 public:
  virtual ~TextEditorView() = default;

  // ---- Drawing (inside the window's painting) ----
  virtual void DrawTextRun(int row, int column, const char* text, int length, bool inverse) = 0;
  void DrawCellChar(int row, int column, char character, bool inverse) {
    DrawTextRun(row, column, &character, 1, inverse);
  }
  // The cells from first to last column (both included) in the background.
  virtual void FillCells(int row, int firstColumn, int lastColumn) = 0;

  // ---- Window ----
  // The cells (both corners included) are to be painted again; the window
  // paints them through RedrawCells, at once when `now` is set.
  virtual void InvalidateCells(int firstRow, int firstColumn, int lastRow, int lastColumn, bool now) = 0;
  // Paints whatever is invalid at once.
  virtual void UpdateWindow() {}
  // The caret moved, changed its form or the view scrolled.
  virtual void UpdateCaret() {}
  // A scroll bar shown with its range and position, or hidden.
  virtual void SetScrollBar(bool horizontal, bool shown, int maximum, int position) {}

  // ---- Document ----
  virtual void SendHint(int hint, const void* object) {}
  // Whether an I/O cross-reference or a project test view is open (they
  // follow object changes one by one).
  virtual bool FollowsObjectChanges() const { return false; }
  virtual void MarkDocumentModified() {}
  // Ctrl+F12: the project compared with the other open projects.
  virtual void CompareWithOtherProjects() {}
};
