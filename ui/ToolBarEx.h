#pragma once
// Toolbars with bubble tips, the one bubble they share, the floating tool
// palettes of the editors and the frame that shows a command's prompt.
//
// A bubble appears under the mouse one second after it came to rest on a
// button (at once for the next button, and on another toolbar, once a tip
// has been shown); a key or a click anywhere starts the wait again. The
// text of a command string is its prompt, a newline and its tip: the
// bubble shows the tip and the status bar the prompt.

#include <QMainWindow>
#include <QTimer>

#include <functional>
#include <string>

#include "ui/OldToolBar.h"

class QRubberBand;

// The single bubble window.
class CBubble : public QWidget {
 public:
  CBubble();
  // The tip at (x, y) (x < 0: centred on -x), kept on the screen; shown at
  // once when a tip was shown and not cancelled since, else after the
  // delay.
  void ShowText(int x, int y, const QString& text, int stringId);
  // Hides and stops a running delay; the owner shows the idle prompt.
  void HideWindow();
  // HideWindow, and the next tip waits again.
  void Hide();
  void SetOwner(ToolBarOwner* owner) { owner_ = owner; }
  // Runs the delay on the clock (the delay timer calls it).
  void Tick();

  bool IsShownFlag() const { return shown_; }
  bool IsDelayRunning() const { return delay_ == 1; }
  int GetStringId() const { return stringId_; }
  const QString& Text() const { return text_; }

  static constexpr uint32_t kDelayMs = 1000;
  static constexpr uint32_t kPauseMs = 100;
  static constexpr int kTimerId = 2010;

 protected:
  void paintEvent(QPaintEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void ShowNow();
  ToolBarOwner* owner_ = nullptr;
  bool shown_ = false;
  int delay_ = -1;
  int stringId_ = 0;
  uint32_t delayStart_ = 0;
  QString text_;
  QFont font_;
  int height_ = 0;
  QTimer timer_;
};

// The tip part of a command string (after its last newline; the whole
// string without one) and its prompt part (before the last newline).
std::string CommandTip(const std::string& commandString);
// Gives a palette's combo or colour button (by its control id) the text of
// what it sets, as its tip and its status line.
void SetPaletteControlTip(QWidget& control, int id);
std::string CommandPrompt(const std::string& commandString);

class CToolBarEx : public COldToolBar {
 public:
  explicit CToolBarEx(QWidget* parent = nullptr);
  ~CToolBarEx() override;

  bool Create(QWidget* parent, uint32_t style, int id);
  // Ends tracking: the bubble is hidden and the next tip waits.
  static void CancelBubble();
  static CBubble* Bubble();
  static bool IsTracking();
  static int CurrentButton();
  static int CurrentControl();
  // Whether tips are shown at all (the main frame's "ShowToolTips").
  static void SetTipsEnabled(std::function<bool()> enabled);
  static bool TipsEnabled();

  // The window under the mouse after it left this bar (or a control on
  // it): another toolbar keeps the shown state, the bubble hides, anything
  // else cancels.
  void OnMouseLeftTo(QWidget* under);
  // The owner's window (a palette's frame).
  void SetOwnerWindow(QWidget* w) { ownerWindow_ = w; }

 protected:
  void mouseMoveEvent(QMouseEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void leaveEvent(QEvent* e) override;
  void childEvent(QChildEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  // Whether the bubble may show: the bar's window or its owner is active
  // and the focus is not inside the bar.
  bool MayTrack() const;
  void ShowForButton(int index);
  void ShowForControl(QWidget* control);
  QWidget* ownerWindow_ = nullptr;
};

// A floating palette: buttons in columns under a caption strip, dragged by
// that strip; it never takes the activation from the frame. A window of its
// own owned by the owner window: it stays above it and goes with it.
class PaletteBar : public CToolBarEx {
 public:
  explicit PaletteBar(QWidget* owner = nullptr);
  ~PaletteBar() override;

  bool Create(QWidget* owner, int x, int y);
  void SetSizes(int buttonWidth, int buttonHeight, int imageWidth, int imageHeight, int columns);
  bool SetButtons(const uint32_t* ids, int count, int columns);
  int GetColumns() const { return columns_; }
  // The room below the buttons (where a palette's controls go).
  void SetBottomBorder(int border);
  int GetBottomBorder() const { return bottomBorder_; }
  // The window size for n buttons.
  QSize WindowSizeFor(int n) const;

  QRect GetItemRect(int index) const override;
  int HitTest(QPoint point) const override;

  bool IsDragging() const { return dragging_; }
  QPoint LastTrackedPoint() const { return last_; }

 protected:
  void DoPaint(QImage& canvas) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ResizeFor(int n);
  void EndDrag(QPoint screenPoint);
  void DrawFrame(QPoint at);

  bool dragging_ = false;
  QPoint grab_;
  QPoint last_;
  int columns_ = 2;
  QWidget* owner_;
  QRubberBand* frame_ = nullptr;
};

// The main frame's base: it shows the prompt part of a command string in
// the status bar.
class CMDIFrameWndEx : public QMainWindow, public ToolBarOwner {
 public:
  using QMainWindow::QMainWindow;
  void SetMessageString(int stringId) override;
  void OnToolBarCommand(int id) override {}
  bool UpdateToolBarCommand(int id, CommandState& state) override { return false; }
  // The message pane's text.
  QString MessageText() const;
};
