/*
 * Gives toolbars delayed tip bubbles with matching status bar prompts, and builds the floating,
 * draggable button palette on top of them. Mouse moves over a bar or its child controls start
 * tracking in one BubbleState that all bars share; it holds the single CBubble, which waits, shows
 * itself and sends the string id to its owner's SetMessageString. Leaving a bar either ends
 * tracking softly, so that the next bar shows its tip at once, or cancels it, so that the delay
 * applies again. The first bar installs the application's key filter and the last one removes it
 * together with the bubble. PaletteBar lays its buttons out in a grid and moves by its top strip,
 * showing only a frame until the drag ends.
 */
#include "ui/ToolBarEx.h"

#include <QApplication>
#include <QChildEvent>
#include <QCursor>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRubberBand>
#include <QScreen>
#include <QStatusBar>

#include "platform/Clock.h"
#include "platform/StringTable.h"
#include "ui/DialogTemplate.h"

// The tip doubles as the status tip. An id that is not in the table leaves the control's tips
// unchanged.
void SetPaletteControlTip(QWidget& control, int id) {
  struct Tip {
    int id;
    const char* text;
  };
  // The graphic block palette, the text palette and the symbol palette.
  static constexpr Tip kTips[] = {
      {20012, "Graph pattern"},    {20013, "Line width"},        {20014, "Font size"},
      {20020, "Block color"},      {20021, "ForeGround color"},  {20022, "Background color"},
      {20018, "OEM Characters"},   {20023, "Fore ground color"}, {20024, "Background color"},
      {20032, "Line width"},       {20033, "Foreground color"},  {20034, "Background color"},
      {20035, "Update"},
  };
  for (const Tip& tip : kTips) {
    if (tip.id != id) continue;
    control.setToolTip(QString::fromLatin1(tip.text));
    control.setStatusTip(control.toolTip());
    return;
  }
}

// A command string holds the prompt, a newline and the tip: "Open a file\nOpen" gives "Open" here
// and "Open a file" from CommandPrompt. Both split at the last newline, and a string without one
// serves whole as both.
std::string CommandTip(const std::string& s) {
  const size_t nl = s.rfind('\n');
  return nl == std::string::npos ? s : s.substr(nl + 1);
}

std::string CommandPrompt(const std::string& s) {
  const size_t nl = s.rfind('\n');
  return nl == std::string::npos ? s : s.substr(0, nl);
}

// ------------------------------------------------------------ CBubble

CBubble::CBubble() : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus) {
  // The bubble must not take the activation: MayTrack compares the active window with the bar's,
  // and tracking would stop.
  setAttribute(Qt::WA_ShowWithoutActivating);
  setObjectName(QStringLiteral("bubble"));
  font_ = QFont(QStringLiteral("Sans Serif"));
  font_.setPointSize(8);
  const QFontMetrics fm(font_);
  height_ = fm.height() + fm.leading() + 6;
  timer_.setInterval(50);
  connect(&timer_, &QTimer::timeout, this, [this] { Tick(); });
}

// A negative x asks for centring: -300 with a bubble 80 wide gives 300 - 40 = 260. The resize has
// to come first, as both the centring and the screen limits use the new width. The first text
// waits for kDelayMs; while shown_ is set, later texts appear without that delay.
void CBubble::ShowText(int x, int y, const QString& text, int stringId) {
  hide();
  text_ = text;
  resize(QFontMetrics(font_).horizontalAdvance(text) + 6, height_);
  Clock::Get().SleepMs(kPauseMs);
  if (x < 0) x = -x - width() / 2;
  QScreen* screen = QGuiApplication::primaryScreen();
  const QRect s = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
  // QRect::right() is the last pixel inside, hence the + 1 for the edge. The lower limit of 0 is
  // applied last, so a bubble wider than the screen loses its right end, not its start.
  if (x + width() > s.right() + 1) x = s.right() + 1 - width();
  if (y + height() > s.bottom() + 1) y = s.bottom() + 1 - height();
  move(std::max(0, x), std::max(0, y));
  stringId_ = stringId;
  if (shown_) {
    ShowNow();
  } else if (delay_ != 1) {
    // 1 means waiting, -1 not waiting. A further call during the wait replaces text and place but
    // does not restart the clock.
    delay_ = 1;
    delayStart_ = Clock::Get().NowMs();
    timer_.start();
  }
}

void CBubble::Tick() {
  if (delay_ != 1 || Clock::Get().NowMs() - delayStart_ < kDelayMs) return;
  timer_.stop();
  delay_ = -1;
  ShowNow();
}

void CBubble::ShowNow() {
  show();
  raise();
  if (owner_) owner_->SetMessageString(stringId_);
  shown_ = true;
}

// Hides the bubble and drops a pending wait but leaves shown_ as it is, so the next tip can follow
// without delay. Hide also clears shown_ and brings the delay back.
void CBubble::HideWindow() {
  hide();
  timer_.stop();
  delay_ = -1;
  if (owner_) owner_->SetMessageString(kIdlePromptId);
}

void CBubble::Hide() {
  HideWindow();
  shown_ = false;
}

void CBubble::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), QColor(255, 255, 112));
  p.setPen(Qt::black);
  // A one-pixel pen draws on the rectangle's far edge, so it is shrunk by one to keep the right
  // and bottom lines inside the widget.
  p.drawRect(rect().adjusted(0, 0, -1, -1));
  p.setFont(font_);
  p.drawText(rect(), Qt::AlignCenter, text_);
}

void CBubble::keyPressEvent(QKeyEvent* e) {
  // Keys typed at the bubble belong to its owner's window.
  if (auto* w = dynamic_cast<QWidget*>(owner_)) QApplication::sendEvent(w, e);
}

// ------------------------------------------------------------ CToolBarEx

namespace {

// The state all bubble toolbars share.
struct BubbleState : QObject {
  // Living CToolBarEx objects; the key filter and the bubble last as long as this is above 0.
  int count = 0;
  bool tracking = false;
  // A button index, while currentControl is a control id; -1 means none in both.
  int currentButton = -1;
  int currentControl = -1;
  CBubble* bubble = nullptr;
  // While no function is set, tips count as enabled.
  std::function<bool()> tipsEnabled;

  // Any key while tracking cancels the bubble; the key goes on.
  bool eventFilter(QObject*, QEvent* e) override {
    if (tracking && (e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease)) CToolBarEx::CancelBubble();
    return false;
  }
};

BubbleState& State() {
  static BubbleState state;
  return state;
}

bool InsideToolBar(QWidget* w) {
  for (; w; w = w->parentWidget())
    if (dynamic_cast<CToolBarEx*>(w)) return true;
  return false;
}

// The soft end: HideWindow keeps shown_, unlike the Hide in CancelBubble, so a neighbouring bar
// shows its tip at once.
void EndTracking() {
  BubbleState& s = State();
  s.tracking = false;
  s.currentButton = s.currentControl = -1;
  if (s.bubble) s.bubble->HideWindow();
}

}  // namespace

CToolBarEx::CToolBarEx(QWidget* parent) : COldToolBar(parent) {
  BubbleState& s = State();
  if (s.count++ == 0) qApp->installEventFilter(&s);
}

CToolBarEx::~CToolBarEx() {
  BubbleState& s = State();
  if (--s.count == 0) {
    qApp->removeEventFilter(&s);
    delete s.bubble;
    s.bubble = nullptr;
    // The state outlives the bars, so it is reset for a bar created later.
    s.tracking = false;
    s.currentButton = s.currentControl = -1;
  }
}

bool CToolBarEx::Create(QWidget* parent, uint32_t style, int id) {
  if (!COldToolBar::Create(parent, style & 0x0040FFFF, id)) return false;
  // The bubble is made by the first successful Create and shared from then on; until then Bubble()
  // is null and callers have to check it.
  if (!State().bubble) State().bubble = new CBubble;
  return true;
}

CBubble* CToolBarEx::Bubble() { return State().bubble; }
bool CToolBarEx::IsTracking() { return State().tracking; }
int CToolBarEx::CurrentButton() { return State().currentButton; }
int CToolBarEx::CurrentControl() { return State().currentControl; }
void CToolBarEx::SetTipsEnabled(std::function<bool()> enabled) { State().tipsEnabled = std::move(enabled); }
bool CToolBarEx::TipsEnabled() { return !State().tipsEnabled || State().tipsEnabled(); }

void CToolBarEx::CancelBubble() {
  BubbleState& s = State();
  s.tracking = false;
  s.currentButton = s.currentControl = -1;
  if (s.bubble) s.bubble->Hide();
}

// Tips appear only while the bar's own window or its owner window is active, and not while the
// keyboard focus is in the bar, for instance in one of its edit fields.
bool CToolBarEx::MayTrack() const {
  QWidget* active = QApplication::activeWindow();
  if (active != window() && active != ownerWindow_) return false;
  QWidget* focus = QApplication::focusWidget();
  return !(focus && (focus == this || isAncestorOf(focus)));
}

void CToolBarEx::ShowForButton(int index) {
  CBubble* bubble = Bubble();
  if (!bubble || index < 0) return;
  bubble->SetOwner(GetOwner());
  const int id = static_cast<int>(GetButtonInfo(index).id);
  // 16 pixels below the pointer, so that the bubble does not open right under it.
  const QPoint at = QCursor::pos() + QPoint(0, 16);
  bubble->ShowText(at.x(), at.y(), FromAnsi(CommandTip(LoadString(static_cast<uint32_t>(id)))), id);
}

void CToolBarEx::ShowForControl(QWidget* control) {
  CBubble* bubble = Bubble();
  if (!bubble) return;
  bubble->SetOwner(GetOwner());
  const int id = ControlId(control);
  const QRect r(control->mapToGlobal(QPoint(0, 0)), control->size());
  const std::string tip = CommandTip(LoadString(static_cast<uint32_t>(id)));
  // A control without a tip text gets no bubble, though tracking stays on.
  if (tip.empty()) return;
  bubble->ShowText(-(r.left() + r.width() / 2), r.bottom() + 1, FromAnsi(tip), id);
}

void CToolBarEx::mouseMoveEvent(QMouseEvent* e) {
  BubbleState& s = State();
  // Moves with a button held down belong to a press or a drag and leave the tracking state alone.
  if (TipsEnabled() && !e->buttons()) {
    if (!MayTrack()) {
      CancelBubble();
    } else if (!s.tracking) {
      s.tracking = true;
      s.currentControl = -1;
      s.currentButton = HitTest(e->position().toPoint());
      if (s.currentButton >= 0) ShowForButton(s.currentButton);
    } else {
      const int hit = HitTest(e->position().toPoint());
      // Only a change of button acts, otherwise each small move would hide and reopen the bubble.
      // Between buttons the bubble hides but tracking goes on.
      if (hit != s.currentButton) {
        s.currentButton = hit;
        if (hit < 0) {
          if (s.bubble) s.bubble->HideWindow();
        } else {
          ShowForButton(hit);
        }
      }
    }
  }
  COldToolBar::mouseMoveEvent(e);
}

void CToolBarEx::mousePressEvent(QMouseEvent* e) {
  CancelBubble();
  COldToolBar::mousePressEvent(e);
}

void CToolBarEx::OnMouseLeftTo(QWidget* under) {
  BubbleState& s = State();
  if (!s.tracking) return;
  if (under && s.bubble && (under == s.bubble || s.bubble->isAncestorOf(under))) {
    if (s.bubble) s.bubble->HideWindow();
    // Tracking stays on, but forgetting the button makes the next move over it count as a change
    // and show the tip again.
    s.currentButton = s.currentControl = -1;
  } else if (under && (under == this || isAncestorOf(under))) {
    // Onto a control of this bar: its own tracking takes over.
  } else if (InsideToolBar(under)) {
    EndTracking();
  } else {
    CancelBubble();
  }
}

void CToolBarEx::leaveEvent(QEvent* e) {
  // The leave event does not say where the pointer went, so the widget under it is looked up;
  // null, outside the program's windows, cancels the bubble.
  OnMouseLeftTo(QApplication::widgetAt(QCursor::pos()));
  COldToolBar::leaveEvent(e);
}

void CToolBarEx::childEvent(QChildEvent* e) {
  COldToolBar::childEvent(e);
  // Moves over a child control do not reach the bar's own mouse handler, so the bar watches its
  // children through eventFilter.
  if (e->added() && e->child()->isWidgetType()) e->child()->installEventFilter(this);
}

bool CToolBarEx::eventFilter(QObject* watched, QEvent* event) {
  auto* control = qobject_cast<QWidget*>(watched);
  // Objects outside the bar can arrive here as well, because a palette being dragged filters the
  // whole application; the ancestor test passes them on.
  if (!control || !isAncestorOf(control) || !TipsEnabled()) return false;
  BubbleState& s = State();
  switch (event->type()) {
    case QEvent::MouseButtonPress:
      if (s.tracking) CancelBubble();
      break;
    case QEvent::MouseMove:
      if (!MayTrack()) {
        CancelBubble();
      } else if (!s.tracking) {
        s.tracking = true;
        if (s.currentControl < 0) {
          // The bar's direct child that holds the control.
          QWidget* child = control;
          while (child->parentWidget() && child->parentWidget() != this) child = child->parentWidget();
          s.currentControl = ControlId(child);
          ShowForControl(child);
        }
      }
      break;
    case QEvent::Leave:
      OnMouseLeftTo(QApplication::widgetAt(QCursor::pos()));
      break;
    default:
      break;
  }
  // The filter only watches; the control still gets its event.
  return false;
}

// ------------------------------------------------------------ PaletteBar

PaletteBar::PaletteBar(QWidget* owner)
    : CToolBarEx(owner), owner_(owner) {
  setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
  setAttribute(Qt::WA_ShowWithoutActivating);
  leftBorder_ = 3;
  rightBorder_ = 3;
  bottomBorder_ = 3;
  // Leaves room above the buttons for the strip that DoPaint draws and mousePressEvent takes as
  // the drag handle.
  topBorder_ = 11;
  SetOwnerWindow(owner);
}

PaletteBar::~PaletteBar() = default;

bool PaletteBar::Create(QWidget* owner, int x, int y) {
  owner_ = owner;
  SetOwnerWindow(owner);
  if (!CToolBarEx::Create(nullptr, 0, 0)) return false;
  setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
  setCursor(QCursor());
  unsetCursor();
  move(x, y);
  resize(0, 0);
  return true;
}

// Neighbouring buttons share a one-pixel border, so each cell counts one pixel less and a final +
// 1 closes the grid. Ten buttons of 24 x 22 in 3 columns with the default borders need 4 rows: 3 *
// 23 + 7 = 76 wide and 4 * 21 + 15 = 99 high.
QSize PaletteBar::WindowSizeFor(int n) const {
  const QSize b = GetButtonSize();
  const int rows = (n + columns_ - 1) / columns_;
  return QSize(columns_ * (b.width() - 1) + rightBorder_ + leftBorder_ + 1,
               rows * (b.height() - 1) + bottomBorder_ + topBorder_ + 1);
}

void PaletteBar::ResizeFor(int n) {
  resize(WindowSizeFor(n));
  update();
}

void PaletteBar::SetBottomBorder(int border) {
  bottomBorder_ = std::max(0, border);
  ResizeFor(GetCount());
}

void PaletteBar::SetSizes(int bw, int bh, int iw, int ih, int columns) {
  // At least one column, since the layout divides by columns_.
  columns_ = std::max(1, columns);
  // The base class takes the sizes first, because ResizeFor computes from GetButtonSize.
  COldToolBar::SetSizes(QSize(bw, bh), QSize(iw, ih));
  ResizeFor(GetCount());
}

bool PaletteBar::SetButtons(const uint32_t* ids, int count, int columns) {
  columns_ = std::max(1, columns);
  // Uses the count passed in, as GetCount still tells the old number before the base call.
  ResizeFor(count);
  return COldToolBar::SetButtons(ids, count);
}

// Buttons fill row by row: with 3 columns and 24 x 22 buttons, index 4 is column 1 of row 1, at
// left 23 + 3 = 26 and top 21 + 11 = 32 with the default borders.
QRect PaletteBar::GetItemRect(int i) const {
  const QSize b = GetButtonSize();
  const int left = (i % columns_) * (b.width() - 1) + leftBorder_;
  const int top = (i / columns_) * (b.height() - 1) + topBorder_;
  return QRect(left, top, b.width(), b.height());
}

int PaletteBar::HitTest(QPoint p) const {
  const QSize b = GetButtonSize();
  const int rows = (GetCount() + columns_ - 1) / columns_;
  if (p.x() < leftBorder_ || p.x() >= leftBorder_ + columns_ * (b.width() - 1) || p.y() < topBorder_ ||
      p.y() >= topBorder_ + rows * b.height())
    return -1;
  const int index = columns_ * ((p.y() - topBorder_) / (b.height() - 1)) + (p.x() - leftBorder_) / (b.width() - 1);
  // Refuses the empty cells of an unfinished last row, and also the few pixels below the grid that
  // the height test above lets through.
  return index < GetCount() ? index : -1;
}

void PaletteBar::DoPaint(QImage& canvas) {
  DrawBorders(canvas);
  {
    // The painter lives in its own block so that it has finished before DrawButton works on the
    // canvas; a QImage takes one active painter at a time.
    QPainter p(&canvas);
    const ToolBarGlobalData& c = ToolBarGlobalData::Get();
    p.setPen(c.frame);
    p.setBrush(Qt::NoBrush);
    p.drawRect(0, 0, canvas.width() - 1, canvas.height() - 1);
    p.drawRect(0, 0, canvas.width() - 1, 8);
    p.fillRect(1, 1, canvas.width() - 2, 7, QApplication::palette().color(QPalette::Active, QPalette::Highlight));
  }
  if (GetImageWell().isNull()) return;
  for (int i = 0; i < GetCount(); ++i) {
    const ToolBarButton b = GetButtonInfo(i);
    const QRect r = GetItemRect(i);
    // A separator keeps its cell in the grid but leaves it blank.
    if (!(b.style & kTbSeparator)) DrawButton(canvas, r.x(), r.y(), b.image, b.style);
  }
}

// The frame is a top-level window made at the first drag and then reused. It must not take the
// focus, since losing the focus ends a drag.
void PaletteBar::DrawFrame(QPoint at) {
  if (!frame_) {
    frame_ = new QRubberBand(QRubberBand::Rectangle);
    frame_->setWindowFlags(frame_->windowFlags() | Qt::WindowDoesNotAcceptFocus);
  }
  frame_->setGeometry(QRect(at, size() + QSize(2, 2)));
  frame_->show();
}

void PaletteBar::mousePressEvent(QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  if (e->button() == Qt::LeftButton && p.y() < topBorder_) {
    // The grab point is relative to the palette, so pointer position minus grab_ gives the top
    // left corner during the whole drag.
    grab_ = p;
    dragging_ = true;
    last_ = e->globalPosition().toPoint();
    DrawFrame(last_ - grab_);
    // A key while dragging drops the palette where it is.
    qApp->installEventFilter(this);
    return;
  }
  CToolBarEx::mousePressEvent(e);
  // A left press that the base class did not turn into a captured button hit nothing, and beeps.
  if (e->button() == Qt::LeftButton && GetCapturedIndex() < 0) QApplication::beep();
}

void PaletteBar::mouseMoveEvent(QMouseEvent* e) {
  if (dragging_) {
    last_ = e->globalPosition().toPoint();
    DrawFrame(last_ - grab_);
    return;
  }
  CToolBarEx::mouseMoveEvent(e);
}

void PaletteBar::mouseReleaseEvent(QMouseEvent* e) {
  if (dragging_) {
    EndDrag(e->globalPosition().toPoint());
    return;
  }
  COldToolBar::mouseReleaseEvent(e);
}

void PaletteBar::EndDrag(QPoint screenPoint) {
  // Cleared first, so that a focus change caused by the steps below cannot enter EndDrag again
  // through focusOutEvent.
  dragging_ = false;
  qApp->removeEventFilter(this);
  if (frame_) frame_->hide();
  // Keeps the grabbed point under the pointer: grabbed at (20, 5) and dropped at (500, 300), the
  // palette lands at (480, 295).
  move(screenPoint - grab_);
  show();
}

void PaletteBar::focusOutEvent(QFocusEvent* e) {
  // Neither a focus nor a key event carries a pointer position, so last_ from the latest move
  // serves as the drop point.
  if (dragging_) EndDrag(last_);
  CToolBarEx::focusOutEvent(e);
}

bool PaletteBar::eventFilter(QObject* watched, QEvent* event) {
  if (dragging_ && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)) {
    EndDrag(last_);
    // The key that ended the drag still reaches the widget it was meant for.
    return false;
  }
  return CToolBarEx::eventFilter(watched, event);
}

// ------------------------------------------------------------ CMDIFrameWndEx

void CMDIFrameWndEx::SetMessageString(int id) {
  // Id 0 gives an empty text, which clears the status bar message.
  const std::string text = id ? LoadString(static_cast<uint32_t>(id)) : std::string();
  // The prompt part of a command string; a string without a newline is
  // shown whole.
  statusBar()->showMessage(FromAnsi(CommandPrompt(text)));
}

QString CMDIFrameWndEx::MessageText() const { return statusBar()->currentMessage(); }
