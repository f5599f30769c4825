#pragma once
// The editor window of one text block (view kind 6, keyed by the block
// number): the block's character cells in the terminal's bitmap font and
// the block's colours, zoomed 1 to 8, every edit done by the text editing
// engine; the object commands of the second Object menu, the clipboard
// commands, Zoom In and Out, and the caret row, column, overwrite mode and
// the first layout fault of the block in the status panes.

#include <QColor>
#include <QRect>
#include <QString>

#include <string>

#include "app/ProjectPanelHost.h"
#include "editors/TextEditingEngine.h"
#include "editors/TextEditorView.h"
#include "ui/CViewBlockEditor.h"

class CJVWinDoc;
class DTextBlock;
class FrontPanel;
class QPainter;
class TerminalBitmapFont;

class CViewText : public CViewBlockEditor, public TextEditorView {
 public:
  static constexpr int kViewKind = 6;
  static constexpr int kMaxZoom = 8;
  static constexpr int kLeftMargin = 8;

  CViewText(CJVWinDoc& doc, uint32_t blockNumber, QWidget* parent = nullptr);
  ~CViewText() override;

  void OnInitialUpdate();
  std::string GetPrintTitle() const override;
  void SetBlock(DBase* block) override;
  bool GetToolTipText(int x, int y, uintptr_t& id, std::string& text) override;
  void OnUpdate(QWidget* sender, int hint, const void* hintObject) override;
  bool OnCommand(int id) override;
  bool OnUpdateCommand(int id, CommandState& state) override;

  TextEditingEngine& Engine() { return engine_; }
  DTextBlock* TextBlock() const;
  TerminalBitmapFont* Font() const { return font_; }
  int GetZoom() const { return zoom_; }
  void SetZoom(int zoom);
  // The font the terminal hands out for the block's screen size, its
  // free-running text and the country setup's character set.
  void RefreshBlockFont();
  void ScreenSizeStored(bool gridChanged) override;
  // A cell's size in window pixels at the zoom.
  int CellWidth() const;
  int CellHeight() const;
  QRect CellRect(int row, int column) const;
  // The cell under a window point.
  void CellAt(const QPoint& point, int& row, int& column) const;
  QRect TextArea() const;
  // The window point of the screen's top-left corner: the front's offsets
  // at the zoom, else the left margin.
  QPoint ScreenOrigin() const;
  // The rows and columns of the block's screen (its own format, else the
  // terminal's text screen).
  QSize ScreenCells() const;
  // A window point in the front's units (terminal pixels, the screen at 0, 0).
  QPointF ToPanelPoint(const QPoint& point) const;
  // One terminal screen in cells, marked by the page lines on free-running
  // text; empty when the block shows none.
  QSize PageSize() const;
  // The terminal's front is drawn around the block's screen.
  bool ShowsFrontPanel() const;
  FrontPanel* ShownPanel() const;
  QRect CaretRect() const;
  // The frame made as large as the block's screen, within the main frame;
  // with keepPlace its corner stays where it is.
  void FitFrameToBlock(bool keepPlace = true);
  // An OEM character typed as the character combo gives it.
  void InsertOemCharacter(char character);
  // The status panes 59142, 59143, 59140 as they are now.
  QString PaneRow() const;
  QString PaneColumn() const;
  QString PaneOverwrite() const { return engine_.IsOverwrite() ? QStringLiteral("OVR") : QString(); }
  // The first fault of the block's layout: "ES" an empty static string,
  // "BD" an object inside the one before, "BC" a cell beyond 30000, each
  // with the object's row and column; empty when there is none.
  static std::string FirstLayoutFault(DTextBlock& block);
  // The block's colours into the main frame's buttons 20023 and 20024, and
  // back from them.
  void ShowBlockColors();
  void ApplyColor(bool foreground, uint32_t colour);

  // ---- TextEditorView ----
  void DrawTextRun(int row, int column, const char* text, int length, bool inverse) override;
  void FillCells(int row, int firstColumn, int lastColumn) override;
  void InvalidateCells(int firstRow, int firstColumn, int lastRow, int lastColumn, bool now) override;
  void UpdateWindow() override;
  void UpdateCaret() override;
  void SetScrollBar(bool horizontal, bool shown, int maximum, int position) override;
  void SendHint(int hint, const void* object) override;
  bool FollowsObjectChanges() const override;
  void MarkDocumentModified() override;
  void CompareWithOtherProjects() override;

  // The text view that has the focus last (the character combo's font).
  static CViewText* Active();

 protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  // The window closes: the terminal's font goes back while the document is
  // there, which the last window's close deletes before this view.
  void closeEvent(QCloseEvent* e) override;
  void scrollContentsBy(int dx, int dy) override;
  bool focusNextPrevChild(bool) override { return false; }

 private:
  void ApplyVisibleSize();
  // While the button is held outside the window during a drag, the move
  // is repeated at the last point, so the selection keeps extending.
  void RepeatDragMove();
  // A left-button press inside the text area, and its cell.
  bool LeftPressInText(QMouseEvent* e, int& row, int& column) const;
  void DrawFrame(QPainter& painter, const QRect& clip);
  void DrawPageLines(QPainter& painter, const QRect& clip);
  void UpdatePanes();
  bool Clipboard(int id);
  void PastePlainText();
  int ScreenKind() const;
  void ReleaseFont();

  CJVWinDoc& doc_;
  TextEditingEngine engine_;
  ProjectPanelHost panelHost_;
  TerminalBitmapFont* font_ = nullptr;
  int zoom_ = 1;
  QPainter* painter_ = nullptr;
  bool settingScroll_ = false;
  bool focused_ = false;
  int sizeDepth_ = 0;
  bool fitted_ = false;
  QRect caret_;
  QPoint dragPoint_;
  bool dragRepeatDue_ = false;
};

// Makes the text block editor the view of kind 6.
void RegisterTextBlockView();
void RegisterTextBlockEditor();
