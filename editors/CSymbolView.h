#pragma once
// The editor window of one project symbol (view kind 14, keyed by the
// symbol): the picture enlarged on a grey canvas, painted pixel by pixel
// with the tools of the engine in the terminal's colours, eight steps of
// undo, pictures exchanged with the clipboard, and the result stored into
// the project's symbol of the same name with Update or at the close
// question.

#include <QAbstractScrollArea>
#include <QCursor>

#include <memory>
#include <string>

#include "app/ChildFrame.h"
#include "editors/SymbolEditEngine.h"
#include "model/contents/Symbol.h"
#include "ui/CommandTarget.h"

class CJVWinDoc;
class DProject;

class CSymbolView : public QAbstractScrollArea,
                    public CommandTarget,
                    public ProjectView,
                    public ClosingQuestion,
                    public SymbolEditHost {
 public:
  static constexpr int kViewKind = kViewSymbolEditor;
  static constexpr int kMargin = 10;

  // Takes the pending symbol (SetPendingSymbol) and clears it.
  explicit CSymbolView(CJVWinDoc& doc, QWidget* parent = nullptr);
  ~CSymbolView() override;

  void OnInitialUpdate();
  std::string GetPrintTitle() const override;
  void OnUpdate(QWidget* sender, int hint, const void* hintObject) override;
  bool OnCommand(int id) override;
  bool OnUpdateCommand(int id, CommandState& state) override;
  // The close question: "Save changes in symbol NAME?" while modified.
  bool SaveModified() override;
  // Update: the picture into the project symbol of the working copy's name
  // (or a new symbol of it); hint 6 (or 5) to the other views.
  void StoreIntoProject();

  DSymbol* OpenedSymbol() const { return opened_; }
  const DSymbol& WorkingCopy() const { return working_; }
  SymbolEditEngine& Engine() { return engine_; }
  bool IsModified() const { return engine_.IsModified(); }

  // The window point of a pixel and back (scroll position included).
  QPoint PixelToWindow(QPoint pixel) const;
  QPoint WindowToPixel(QPoint window) const;
  bool HitTest(QPoint window) const;
  // The window rectangle a pixel area repaints.
  QRect WindowRectOfPixels(const QRect& pixels) const;

  // The palette's controls: line width, colours, Update.
  void OnLineWidth(int width);
  void OnPrimaryColor(int colour);
  void OnSecondaryColor(int colour);

  // ---- SymbolEditHost ----
  void ShowColors(int primary, int secondary) override;
  bool AskText(std::string& ansiText, QFont& font) override;
  bool AskSize(int& width, int& height) override;

  // Draws what the window shows (tests look at it).
  void DrawView(QPainter& painter);

 protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  void UpdateScrollSizes();
  void Repaint();
  void Reload();
  void CloseFrame();
  void Copy();
  void Paste();
  void MoveTo(QPoint window, bool byKey = false);
  // Over the picture the tool's cursor, elsewhere the window's own.
  void ShowCursorAt(QPoint window);
  QPoint Scroll() const;

  CJVWinDoc& doc_;
  DSymbol* opened_ = nullptr;
  DSymbol working_;
  DProject* project_;
  SymbolEditEngine engine_;
  QPoint cursor_;
  bool spaceHeld_ = false;
  bool fitted_ = false;
};

// The editor's cursors over the picture: 381 the drawing cross, 382 the
// pen, 383 the colour dropper (the arrow for any other number).
const QCursor& SymbolEditorCursor(int id);

// Hands the symbol (and whether the editor starts modified) to the next
// symbol editor made.
void SetPendingSymbol(DSymbol* symbol, bool startsModified);
// Opens or activates the editor of a symbol of the active document.
bool OpenSymbolEditor(DSymbol* symbol, bool startsModified);
// The symbol editor's view, its palette and the dialogs it opens, at
// start-up.
void RegisterSymbolEditor();
