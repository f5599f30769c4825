#pragma once
// The editing engine of the graphic block editor: tool and state, the
// selection (in the order objects were selected; the last one is the
// reference of the layout commands), undo of the last three steps, hit
// tests and handles, the grid, the block size check, the drawing of a block
// area, the mouse and keyboard editing, and the layout, attribute and
// clipboard commands. It works on one block through the view's canvas and
// reaches the window only through GraphEditorView, so tests drive it
// without one.
//
// Coordinates are terminal pixels unless window pixels are named; W and H
// are the terminal's screen width and height. The head of the block's
// object list is the front object.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <QPoint>
#include <QRect>

#include "model/core/Geometry.h"

class DBase;
class DGrObject;
class DGraphicBlock;
class DProject;
class DGrStaticText;
class Dib;
class EditorCanvas;
class GraphEditorView;
class FontProperty;

// Modifier keys held with a mouse event.
struct GraphEditKeys {
  bool shift = false;
  bool ctrl = false;
};

class CGraphEditor {
 public:
  enum Tool : int { kPointer = 1, kBlockSelect = 2, kCreateSymbol = 3, kCreateObject = 4 };
  enum State : int { kIdle = 0, kMoving = 1, kResizing = 2, kCreating = 3, kRubberBand = 4, kTextEntry = 5 };
  enum NotifyCode : int { kDeleting = 18, kChanged = 19, kAdded = 20 };
  static constexpr int kUndoDepth = 3;
  static constexpr int kStaticTextType = 51;
  static constexpr int kLineType = 44;
  static constexpr int kStaticSymbolType = 50;
  using Keys = GraphEditKeys;

  CGraphEditor();
  virtual ~CGraphEditor();
  CGraphEditor(const CGraphEditor&) = delete;
  CGraphEditor& operator=(const CGraphEditor&) = delete;

  void SetBlock(DGraphicBlock* block) { block_ = block; }
  DGraphicBlock* GetBlock() const { return block_; }
  void SetCanvas(EditorCanvas* canvas);
  EditorCanvas* GetCanvas() const { return canvas_; }

  // ---- Tool and state ----
  void SetTool(int tool, int objectType);
  int GetTool() const { return tool_; }
  int GetObjectType() const { return objectType_; }
  int GetState() const { return state_; }
  bool IsFilled() const { return filled_; }
  void SetFilled(bool on) { filled_ = on; }
  int GetFrameStyle() const { return frameStyle_; }
  void SetFrameStyle(int style) { frameStyle_ = style; }
  bool IsPolyLineMode() const { return polyLineMode_; }
  bool IsPolyLineActive() const { return polyLineActive_; }
  bool IsPressed() const { return pressed_; }
  DGrObject* GetTarget() const { return target_; }
  int GetHandleNumber() const { return handle_; }
  const DPoint& GetStartPoint() const { return start_; }
  int GetCaretIndex() const { return caret_; }
  bool IsOverwrite() const { return overwrite_; }
  // The state held at idle while a rendering runs (RenderArea); answers
  // the state to restore.
  int HoldIdle() {
    const int s = state_;
    state_ = kIdle;
    return s;
  }
  void RestoreState(int state) { state_ = state; }

  // ---- Selection ----
  bool AddToSelection(DGrObject* object);
  void RemoveFromSelection(DGrObject* object);
  bool IsSelected(const DGrObject* object) const;
  void ClearSelection() { selection_.clear(); }
  DGrObject* GetFirstSelected() const { return selection_.empty() ? nullptr : selection_.front(); }
  int GetSelectionCount() const { return static_cast<int>(selection_.size()); }
  const std::vector<DGrObject*>& GetSelection() const { return selection_; }
  void SelectAll();
  bool SelectInRect(const DRect& rect);
  bool SelectObjectAt(const DPoint& point);
  DGrObject* FindSelectedAt(const DPoint& point) const;
  bool ClickSelect(const DPoint& point, bool extend);
  bool GetSelectionBounds(DRect& rect) const;
  void FlattenSelection(std::vector<DGrObject*>& list) const;
  // The dragged objects: the target alone, else the selection (forwards or
  // backwards).
  std::vector<DGrObject*> Dragged(bool backwards = false) const;
  bool IsDragged(const DGrObject* object) const;

  // ---- Undo ----
  void PushUndo();
  bool CanUndo() const { return !undo_.empty(); }
  bool Undo();
  bool DropLastUndo();
  void ClearUndo();
  int GetUndoCount() const { return static_cast<int>(undo_.size()); }

  // ---- Hit tests and handles (window points) ----
  DGrObject* HitHandle(const QPoint& windowPoint, int& handle) const;
  // The 7 x 7 window-pixel box of a handle (left, top, right, bottom with
  // right and bottom exclusive).
  DRect GetHandleBox(int number, const DPoint& handlePoint) const;
  void DrawHandles();

  // ---- Grid ----
  bool SnapPoint(DPoint& point) const;
  bool SnapCoordinate(int32_t& value) const;

  // ---- Size check ----
  bool ConfirmBlockSizeIncrease(int32_t bytes);
  // The question asked when the block would pass the terminal's maximum.
  static std::string BlockSizeQuestion(int32_t bytes, int32_t total, int32_t maximum);

  // ---- Drawing ----
  void DrawArea(const DRect& rect, bool selectedOnly);
  void DrawBackgroundBlock(const DRect& rect, bool firstPass, bool secondPass);
  void Invalidate(const DRect& rect);
  void InvalidateScreen();
  void DrawXorRect(const DRect& rect);
  void DrawXorLine(const DPoint& a, const DPoint& b);
  void RedrawObject(DGrObject& object, int flag);

  // ---- Change bookkeeping ----
  void MarkModified(DBase* object);
  virtual void Notify(DGrObject* object, int code);

  // ---- Mouse and keys (window points) ----
  void Press(const QPoint& windowPoint, Keys keys = {});
  void Move(const QPoint& windowPoint, Keys keys = {});
  void Release(const QPoint& windowPoint, Keys keys = {});
  void DoubleClick(const QPoint& windowPoint, Keys keys = {});
  void Enter();
  void Delete();
  void TypeCharacter(uint8_t c);
  void Backspace();
  void CaretHome();
  void CaretEnd();
  void CaretLeft();
  void CaretRight();
  void ToggleOverwrite();
  void StartTextEntry(const DPoint& point, bool searchExisting);
  void EndTextEntry();
  void StartPolyLine();
  DPoint FinishSegment(const QPoint& windowPoint);
  // Shows the drag at the point (or the last point); a move's point comes
  // back adjusted to the screen and the grid.
  void DrawDragFeedback(DPoint* point);
  DGrObject* FindObjectToEdit(const DPoint& point);
  // Where a resize by the pressed handle puts that handle for a point:
  // moved with the mouse, kept on the screen and on the grid (the point
  // itself when the object has no such handle).
  DPoint ResizedHandlePoint(const DGrObject& object, const DPoint& point) const;
  // The caret rectangle (window pixels) of the text entry.
  QRect CaretRect() const;

  // ---- Scrolling ----
  void Resize(int visibleWidth, int visibleHeight);
  void ScrollTo(int x, int y);
  void EnsureVisible(int x, int y);
  // n pixels towards the start (left, up) or the end of an axis.
  void ScrollBack(bool horizontal, int n);
  void ScrollForth(bool horizontal, int n);
  void ScrollLeft(int n) { ScrollBack(true, n); }
  void ScrollRight(int n) { ScrollForth(true, n); }
  void ScrollUp(int n) { ScrollBack(false, n); }
  void ScrollDown(int n) { ScrollForth(false, n); }
  void UpdateScrollBar(bool horizontal);
  void UpdateHScrollBar() { UpdateScrollBar(true); }
  void UpdateVScrollBar() { UpdateScrollBar(false); }
  // A scroll message by code (0 line, 2 page, 4 and 5 thumb, 6 start, 7 end;
  // odd codes the other way).
  void Scroll(bool horizontal, int code, int thumb);
  int GetScrollX() const { return scrollX_; }
  int GetScrollY() const { return scrollY_; }
  int GetVisibleWidth() const { return visibleWidth_; }
  int GetVisibleHeight() const { return visibleHeight_; }
  void BeginScrollMessage(bool horizontal) { ++(horizontal ? hScrollBusy_ : vScrollBusy_); }
  void EndScrollMessage(bool horizontal) { --(horizontal ? hScrollBusy_ : vScrollBusy_); }
  void ApplyPendingScrollBars();

  // ---- Layout, attribute and clipboard commands ----
  enum class Layout : int {
    AlignLeft, AlignRight, AlignTop, AlignBottom, AlignVerticalCenter, AlignHorizontalCenter,
    SameWidth, SameHeight, SameSize, TileVertical, TileHorizontal
  };
  void ApplyLayout(Layout command);
  void AlignLeft() { ApplyLayout(Layout::AlignLeft); }
  void AlignRight() { ApplyLayout(Layout::AlignRight); }
  void AlignTop() { ApplyLayout(Layout::AlignTop); }
  void AlignBottom() { ApplyLayout(Layout::AlignBottom); }
  void AlignVerticalCenter() { ApplyLayout(Layout::AlignVerticalCenter); }
  void AlignHorizontalCenter() { ApplyLayout(Layout::AlignHorizontalCenter); }
  void SameWidth() { ApplyLayout(Layout::SameWidth); }
  void SameHeight() { ApplyLayout(Layout::SameHeight); }
  void SameSize() { ApplyLayout(Layout::SameSize); }
  void TileVertical() { ApplyLayout(Layout::TileVertical); }
  void TileHorizontal() { ApplyLayout(Layout::TileHorizontal); }
  void SpaceEvenly(bool vertical);
  void SpaceEvenlyVertical() { SpaceEvenly(true); }
  void SpaceEvenlyHorizontal() { SpaceEvenly(false); }
  // Each selected object to the head (front) or the tail of the list.
  void MoveInOrder(bool front);
  void MoveToFront() { MoveInOrder(true); }
  void MoveToBack() { MoveInOrder(false); }
  void Group();
  void Ungroup();
  bool Copy();
  void Cut();
  bool Paste();
  // The selected objects (and the project symbols they show) as a block of
  // the edited block's kind; null when it cannot be made.
  std::unique_ptr<DGraphicBlock> CopySelectionAsBlock() const;
  void InsertBlockObjects(DGraphicBlock& source);
  void CreateSymbolFromArea(const DRect& rect);
  DBase* CreateSymbolFromBitmap(const Dib& bitmap);
  // A picture from the clipboard as a new symbol (named through the Create
  // Symbol dialog) shown by a new static symbol at the back of the block.
  // Nothing when the name is not given or a size question is refused; the
  // static symbol made, else null.
  DGrObject* PasteBitmapAsSymbol(const Dib& bitmap);

  enum Attribute : int { kFont, kPattern, kLineWidth, kBackground, kForeground, kAttributeCount };
  struct Attributes {
    std::string font;
    int pattern = 1;
    int lineWidth = 1;
    uint32_t background = 0;
    uint32_t foreground = 0;
    bool mixed[kAttributeCount] = {};
  };
  Attributes GatherAttributes() const;
  void SetPattern(int pattern);
  void SetLineWidth(int width);
  void SetFont(const std::string& font);
  void SetBackgroundColor(uint32_t colour);
  void SetForegroundColor(uint32_t colour);

  // Series: dialog 366 asks for kind (0 rows, 1 columns), direction (0
  // down or right, 1 up or left) and count; the selection is paired (the
  // pairs list holds a, b of each pair), each pair aligned to the common
  // step and continued count times. MakeSeries answers the objects made; a
  // position cut at the screen's edge sets clamped.
  void CreateSeries();
  bool PairSeriesObjects(int kind, std::vector<DGrObject*>& pairs, std::vector<DGrObject*>& leftovers) const;
  // Whether the last series left an address it could not advance empty.
  bool SeriesMadeEmptyIO() const { return seriesEmptyIO_; }
  int MakeSeries(int kind, int direction, int count, const std::vector<DGrObject*>& pairs,
                 const std::vector<DGrObject*>& leftovers, bool& clamped);
  static constexpr int kAlarmBannerType = 23;

  // A new object of a type with the project's defaults (colours, line
  // width, pattern, font); null for an unknown type.
  static std::unique_ptr<DGrObject> MakeObject(int typeId);

 private:
  // The project's defaults given to a new object: its colours, a colour
  // scheme's colours of the class where one applies, line width, pattern
  // and font (each where the object has it).
  static void TakeProjectDefaults(DGrObject& object);
  struct Snapshot;
  struct Store;
  GraphEditorView* View() const;
  DProject* Project() const;
  int W() const;
  int H() const;
  DPoint ToTerminal(const QPoint& p) const;
  DPoint Clamp(DPoint p) const;
  void AxisLock(DPoint& p) const;
  void Hint22();
  void UpdateToolbar();
  void EndPress();
  void SetSelectionTo(DGrObject* object);
  bool MayBeEdited(const DGrObject& object) const;
  DGrObject* RearmostAt(const DPoint& point) const;
  DGrStaticText* TextTarget() const;
  void ShowCaret();
  void HideCaret();
  int CharWidth() const;
  int CharHeight() const;
  bool ConfirmedAndAdded(std::unique_ptr<DGrObject> object, bool atHead);
  void MoveDragged(const DPoint& point, bool shift);
  void ResizeTarget(const DPoint& point);
  void FinishCreation(const DPoint& point);
  void DeleteFromBlock(DGrObject* object);
  // The property dialog of an object on the block; its change marked and
  // shown, or the step's undo snapshot dropped when nothing changed.
  bool EditExisting(DGrObject& object, const DRect& old);
  int ScrollRoom(bool horizontal) const;
  template <class Setter>
  bool SetAttribute(Setter set, const char* projectKey, const std::string& text, bool always);

  int scrollX_ = 0;
  int visibleWidth_ = 0;
  int scrollY_ = 0;
  int visibleHeight_ = 0;
  int tool_ = kPointer;
  int state_ = kIdle;
  bool filled_ = false;
  int frameStyle_ = 0;
  int caret_ = 0;
  int objectType_ = 26;
  DGraphicBlock* block_ = nullptr;
  EditorCanvas* canvas_ = nullptr;
  DGrObject* target_ = nullptr;
  DPoint start_;
  DPoint last_;
  int handle_ = 0;
  bool pressed_ = false;
  bool moved_ = false;
  bool overwrite_ = false;
  int hScrollBusy_ = 0;
  bool hScrollPending_ = false;
  int vScrollBusy_ = 0;
  bool vScrollPending_ = false;
  std::vector<DGrObject*> selection_;
  std::vector<std::unique_ptr<Snapshot>> undo_;
  bool polyLineMode_ = false;
  bool polyLineActive_ = false;
  bool seriesInvalid_ = false;
  bool seriesEmptyIO_ = false;
};
