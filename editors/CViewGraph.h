#pragma once
// The editor window of one graphic block (view kind 7, keyed by the block
// number): the block on the terminal's own pixels at zoom 1 to 16 inside a
// frame (the canvas), every edit done by the engine, the window's own
// picture as the engine's drawing surface, the commands of the Object,
// Layout, Edit and Window menus, and the cursor position in the status
// panes 59142 and 59143.

#include <QImage>

#include <memory>

#include "app/GraphicPalettes.h"
#include "app/ProjectPanelHost.h"
#include "editors/CGraphEditor.h"
#include "editors/EditorCanvas.h"
#include "editors/GraphEditorView.h"
#include "ui/CViewBlockEditor.h"

class CJVWinDoc;
class DGraphicBlock;
class QPainter;

class CViewGraph : public CViewBlockEditor, public GraphEditorView, public GraphicAttributeTarget {
 public:
  static constexpr int kViewKind = 7;
  static constexpr int kMaxZoom = 16;

  CViewGraph(CJVWinDoc& doc, uint32_t blockNumber, QWidget* parent = nullptr);
  ~CViewGraph() override;

  void OnInitialUpdate();
  std::string GetPrintTitle() const override;
  void SetBlock(DBase* block) override;
  bool GetToolTipText(int x, int y, uintptr_t& id, std::string& text) override;
  void OnUpdate(QWidget* sender, int hint, const void* hintObject) override;
  bool OnCommand(int id) override;
  bool OnUpdateCommand(int id, CommandState& state) override;

  void SetZoom(int zoom);
  int GetZoom() const { return canvas_.GetZoomX(); }
  // The margins for the zoom: the front panel's offsets when it is shown,
  // else 10 window pixels.
  void ComputeMargins();
  // The terminal's front around the screen, when the model has one and the
  // project shows it; null otherwise.
  FrontPanel* ShownPanel() const;
  // A window point in terminal pixels, fractions kept (the panel's units).
  QPointF ToPanelPoint(const QPoint& windowPoint) const;
  // The child frame sized to the screen at the zoom, kept inside the MDI
  // area; with shrink the zoom drops until the screen fits (or is 1).
  void FitFrame(bool shrink);
  // The mouse cursor for a window point (the tool, a handle, an object).
  Qt::CursorShape CursorFor(const QPoint& windowPoint) const;
  bool IsCaretShown() const { return caretShown_; }
  QRect CaretRectShown() const { return caret_; }
  // Paints the window's picture (what the window shows) for a clip box.
  void DrawView(QPainter& painter, const QRect& clip);
  // The status panes' texts for a window point.
  void ShowCursorPosition(const QPoint& windowPoint);
  QString PaneX() const { return paneX_; }
  QString PaneY() const { return paneY_; }

  CGraphEditor& Editor() { return editor_; }
  EditorCanvas& Canvas() { return canvas_; }
  DGraphicBlock* GraphicBlock() const;
  bool ShowsBackgroundBlock() const override { return showBackground_; }

  // ---- GraphEditorView ----
  QPainter* FetchSurface() override;
  void ReleaseSurface() override;
  void InvalidateWindow(const QRect& rect) override;
  void UpdateWindow() override;
  void ScrollWindow(int dx, int dy) override;
  QSize ClientSize() const override;
  QColor ForegroundColor() const override { return GetForegroundColor(); }
  QColor BackgroundColor() const override { return GetBackgroundColor(); }
  void ShowTextCaret(const QRect& caret) override;
  void HideTextCaret() override;
  void UpdateToolbarState() override;
  void ReleaseCapture() override;
  void SetScrollBar(bool horizontal, bool shown, int maximum, int position) override;
  QPoint CursorPosition() const override;
  void SendHint(int hint, const void* object) override;
  bool FollowsObjectChanges() const override;
  void MarkDocumentModified() override;
  int ChooseObject(const std::vector<DGrObject*>& objects) override;
  void BeginDragImage(int state) override;
  void DragImageStep(const DPoint& start, const DPoint& current) override;
  void EndDragImage() override;
  // The dragged objects as they would be at the current step: copies
  // moved, resized or spanned from the press point.
  std::vector<std::unique_ptr<DGrObject>> DraggedPictures(const DPoint& start, const DPoint& current) const;
  bool AskSeries(int& kind, int& direction, int& count) override;
  // The Create Symbol dialog; false when cancelled or not in this build.
  bool AskSymbolName(std::string& name) override;
  static constexpr int kCreateSymbolDialog = 157;

  // ---- GraphicAttributeTarget (the main frame's palette controls) ----
  void OnPatternCombo(const std::string& text) override;
  void OnLineWidthCombo(int width) override;
  void OnFontSizeCombo(const std::string& text) override;
  void OnBlockColor(uint32_t colour) override;
  void OnForegroundColor(uint32_t colour) override;
  void OnBackgroundColor(uint32_t colour) override;
  int GetSelectionCount() const override { return editor_.GetSelectionCount(); }
  bool IsPlacementPending() const override { return editor_.GetTool() == CGraphEditor::kCreateObject; }
  // The selection's attributes as the palettes show them.
  GraphicPaletteAttributes PaletteAttributes() const;

  // The key press of the view, for tests.
  void HandleKey(int key, Qt::KeyboardModifiers modifiers);
  // How many mouse moves reached the engine (moves during a drag are
  // coalesced to the latest one per event-loop turn).
  int EngineMoves() const { return engineMoves_; }

 protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  void DrawScreenFrame(QPainter& painter, const QRect& clip);
  void DrawGridDots(QPainter& painter);
  void EnsureSurface();
  // The invalidated part of the picture drawn again.
  void DrawPending();
  void MoveCursorTo(const DPoint& terminal);
  void MoveEngine(const QPoint& at, Qt::KeyboardModifiers modifiers);
  void FlushPendingMove();
  bool Clipboard(int id);

  CJVWinDoc& doc_;
  EditorCanvas canvas_;
  CGraphEditor editor_;
  QImage surface_;
  QRect pending_;
  std::unique_ptr<QPainter> painter_;
  int fetched_ = 0;
  QRect caret_;
  bool caretShown_ = false;
  bool showBackground_ = false;
  bool settingScroll_ = false;
  QPoint cursor_;
  QPoint pressPoint_;
  int dragState_ = 0;
  bool movePending_ = false;
  QPoint pendingMove_;
  Qt::KeyboardModifiers pendingModifiers_;
  int engineMoves_ = 0;
  DPoint dragStart_, dragCurrent_;
  QString paneX_, paneY_;
  ProjectPanelHost panelHost_;
  bool fitted_ = false;
};

// Makes the graphic block editor the view of kind 7.
void RegisterGraphicBlockView();
// The editor, its dialogs and the kept built-in symbol pictures, at start-up.
void RegisterGraphicBlockEditor();
