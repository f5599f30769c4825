/*
 * Ties a scroll view to one project block by number, not just by pointer, because the object
 * behind the number can be replaced, removed or changed in kind. OpenBlock stores number and kind;
 * RebindBlock looks the block up again before commands, on hint 4 and in the idle check, and asks
 * the frame to close when that fails. The deferred idle check reports a changed block size to the
 * other views. Separately, mouse moves ask the editor for a tip, and an application-wide watcher
 * hides it when mouse or keyboard goes elsewhere.
 */
#include "ui/CViewBlockEditor.h"

#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>

#include <algorithm>
#include <iterator>
#include <functional>

#include "model/blocks/DBlock.h"
#include "model/contents/BlockContainer.h"
#include "model/contents/ProjectAccess.h"
#include "model/core/CurrentContext.h"
#include "model/core/DProject.h"
#include "model/core/ErrorText.h"
#include "model/contents/Main.h"
#include "ui/DialogTemplate.h"
#include "ui/ProjectPrintDialog.h"
#include "terminal/models/TerminalCapability.h"
#include "terminal/models/TerminalModel.h"

namespace {
CViewBlockEditor::ViewUpdater g_updater = nullptr;
CViewBlockEditor::ToolTipOption g_tipOption = nullptr;
const PropertyDesc kNumberDesc{"No"};

DBlockContainer* CurrentBlocks() {
  DProject* p = GetCurrentProject();
  return p ? dynamic_cast<DBlockContainer*>(p->GetMember(DProject::kBlocks)) : nullptr;
}

bool IsGraphicBlock(DBase* b) {
  auto* block = dynamic_cast<DBlock*>(b);
  return block && block->IsGraphicBlock();
}

QColor PaletteColor(TerminalScreenInfo& screen, uint32_t index) {
  const TerminalRgb c = screen.GetColor(static_cast<int>(index));
  return QColor(static_cast<int>(TerminalRgbRed(c)), static_cast<int>(TerminalRgbGreen(c)),
                static_cast<int>(TerminalRgbBlue(c)));
}
}  // namespace

void CViewBlockEditor::SetViewUpdater(ViewUpdater updater) { g_updater = updater; }
void CViewBlockEditor::SetToolTipOption(ToolTipOption option) { g_tipOption = option; }

bool CViewBlockEditor::AreToolTipsWanted() { return !g_tipOption || g_tipOption(); }

CViewBlockEditor::CViewBlockEditor(QWidget* parent)
    : QAbstractScrollArea(parent), number_(kNumberDesc, 0), project_(GetCurrentProject()) {
  // Without tracking, Qt reports moves only while a button is held, and the tip would not follow
  // the mouse.
  viewport()->setMouseTracking(true);
  tipsActive_ = !g_tipOption || g_tipOption();
}

namespace {

// The events that put the tip away (the next move shows it again): clicks
// on the viewport; keys (also those a menu shortcut takes) and whatever
// takes the mouse from the view (a dialog, a menu or another window
// becoming active, the view hidden).
constexpr QEvent::Type kTipAwayOnViewport[] = {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                                               QEvent::MouseButtonDblClick};
constexpr QEvent::Type kTipAwayOnView[] = {QEvent::KeyPress,         QEvent::KeyRelease, QEvent::ShortcutOverride,
                                           QEvent::WindowDeactivate, QEvent::FocusOut,   QEvent::Hide};

template <size_t N>
bool IsOneOf(const QEvent::Type (&types)[N], QEvent::Type type) {
  return std::find(std::begin(types), std::end(types), type) != std::end(types);
}

// Watches the application while a view's tip shows: a popup that opens (a
// menu takes the mouse, and the view hears of no leave), the mouse moving
// or a button pressed over another widget, or the window losing the
// keyboard hides the tip.
class TipWatcher : public QObject {
 public:
  TipWatcher(QWidget* viewport, QWidget* tip, std::function<void()> hide)
      : QObject(viewport), viewport_(viewport), tip_(tip), hide_(std::move(hide)) {}

 protected:
  // Sees the events of the whole application, so the cases that act test the receiver first.
  // Returning false lets every event go on to its target.
  bool eventFilter(QObject* watched, QEvent* e) override {
    auto* w = qobject_cast<QWidget*>(watched);
    switch (e->type()) {
      case QEvent::Show:
        if (w && w->isWindow() && w->windowType() == Qt::Popup) hide_();
        break;
      case QEvent::MouseMove:
      case QEvent::MouseButtonPress:
      case QEvent::Wheel:
        // (An event the viewport leaves goes on to the view itself.)
        if (w && w != viewport_ && w != viewport_->parentWidget() && w != tip_) hide_();
        break;
      case QEvent::WindowDeactivate:
        if (w && w == viewport_->window()) hide_();
        break;
      default:
        break;
    }
    return false;
  }

 private:
  QWidget* viewport_;
  QWidget* tip_;
  std::function<void()> hide_;
};

}  // namespace

// The watcher stops filtering at once but is deleted later, because this can run from inside its
// own eventFilter through the hide callback. tipId_ is left as it is; callers clear it where the
// tip's object no longer counts.
void CViewBlockEditor::HideToolTip() {
  if (tip_) tip_->hide();
  if (tipWatcher_) {
    qApp->removeEventFilter(tipWatcher_);
    tipWatcher_->deleteLater();
    tipWatcher_ = nullptr;
  }
}

void CViewBlockEditor::RelayToolTip(const QPoint& clientPoint) {
  if (!tipsActive_) return;
  // Only the view of the active window and, inside an MDI area, of the
  // active child frame shows tips.
  QMdiSubWindow* frame = nullptr;
  for (QWidget* w = parentWidget(); w && !frame; w = w->parentWidget()) frame = qobject_cast<QMdiSubWindow*>(w);
  const bool activeFrame = !frame || !frame->mdiArea() || frame->mdiArea()->activeSubWindow() == frame;
  const QPoint global = viewport()->mapToGlobal(clientPoint);
  const bool underCursor = !QApplication::widgetAt(global) || QApplication::widgetAt(global) == viewport() ||
                           QApplication::widgetAt(global) == tip_;
  if (!activeFrame || !underCursor || !viewport()->rect().contains(clientPoint)) {
    HideToolTip();
    return;
  }
  uintptr_t id = 0;
  std::string text;
  const bool has = GetToolTipText(clientPoint.x(), clientPoint.y(), id, text) && !text.empty();
  // Another object's tip is hidden first, which also drops the watcher; a move within the same
  // object just shifts the window.
  if (!has || id != tipId_) HideToolTip();
  if (!has) {
    tipId_ = 0;
    return;
  }
  tipId_ = id;
  if (!tip_) {
    tip_ = new QLabel(this, Qt::ToolTip);
    tip_->setObjectName(QStringLiteral("toolTip"));
    tip_->setAutoFillBackground(true);
    QPalette palette = tip_->palette();
    palette.setColor(QPalette::Window, QColor(255, 255, 112));
    palette.setColor(QPalette::WindowText, QColor(0, 0, 0));
    tip_->setPalette(palette);
    tip_->setMargin(2);
  }
  // The cut is made on the bytes before conversion: a text of 100 bytes shows its first 79.
  tip_->setText(FromAnsi(text.substr(0, kToolTipLength)));
  tip_->adjustSize();
  tip_->move(global + QPoint(12, 16));
  tip_->show();
  if (!tipWatcher_) {
    tipWatcher_ = new TipWatcher(viewport(), tip_, [this] {
      HideToolTip();
      tipId_ = 0;
    });
    qApp->installEventFilter(tipWatcher_);
  }
}

bool CViewBlockEditor::viewportEvent(QEvent* e) {
  switch (e->type()) {
    case QEvent::MouseMove:
      RelayToolTip(static_cast<QMouseEvent*>(e)->position().toPoint());
      break;
    case QEvent::Leave:
      HideToolTip();
      tipId_ = 0;
      break;
    default:
      // A click keeps tipId_, but the next move over the same object still brings the tip back,
      // since RelayToolTip calls show each time.
      if (IsOneOf(kTipAwayOnViewport, e->type())) HideToolTip();
      break;
  }
  return QAbstractScrollArea::viewportEvent(e);
}

bool CViewBlockEditor::event(QEvent* e) {
  if (IsOneOf(kTipAwayOnView, e->type())) {
    HideToolTip();
    tipId_ = 0;
  }
  return QAbstractScrollArea::event(e);
}

// The viewport's size leaves out visible scroll bars, so they are added back. With 16-pixel bars,
// a 200 by 100 viewport beside a visible vertical bar gives 216 by 100, and true, as both exceed
// 16.
bool CViewBlockEditor::GetClientSizeWithScrollBars(const QAbstractScrollArea& window, QSize& size, QSize& bars) {
  const int vertical = window.style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  const int horizontal = vertical;
  bars = QSize(vertical, horizontal);
  size = window.viewport()->size();
  if (window.verticalScrollBar() && window.verticalScrollBar()->isVisible()) size.rwidth() += vertical;
  if (window.horizontalScrollBar() && window.horizontalScrollBar()->isVisible()) size.rheight() += horizontal;
  return size.width() > vertical && size.height() > horizontal;
}

bool CViewBlockEditor::CompareWithOtherProjects() {
  DProject* current = GetCurrentProject();
  DMain* root = GetCurrentMain();
  if (!current || !root) return false;
  DContainer::Position pos;
  for (DBase* child = root->GetFirstChild(pos); child; child = root->GetNextChild(pos)) {
    auto* other = dynamic_cast<DProject*>(child);
    if (!other || other == current) continue;
    // Each comparison starts its own log. The log must be shown before it is cleared, and
    // reporting is switched off again whether or not the projects differ.
    StartVerifyLog();
    SetVerifyReporting(true);
    const bool differs = current->Differs(*other);
    if (differs) ShowVerifyLog(true);
    SetVerifyReporting(false);
    ClearVerifyLog();
    if (differs) return true;
  }
  return false;
}

// A block that is found is bound whatever its kind; graphic decides the kind only when one is made
// here. graphic_ keeps the requested kind, so on a mismatch the next RebindBlock drops the block
// and closes the view.
bool CViewBlockEditor::OpenBlock(uint32_t number, bool graphic) {
  DBlockContainer* blocks = CurrentBlocks();
  if (!blocks) return false;
  DBase* block = blocks->FindBlock(number);
  if (!block) block = blocks->GetOrCreateBlock(number, graphic);
  number_.Set(number);
  graphic_ = graphic;
  SetBlock(block);
  // The size last seen stays 0: the first check tells the other views of
  // the block, which may have been made just now.
  ScheduleIdleCheck();
  return block != nullptr;
}

// The close is queued, so the frame does not close while a method of this view is still running.
// Without an enclosing MDI frame, only the flag is set.
void CViewBlockEditor::RequestClose() {
  closeRequested_ = true;
  for (QWidget* w = parentWidget(); w; w = w->parentWidget())
    if (auto* frame = qobject_cast<QMdiSubWindow*>(w)) {
      QMetaObject::invokeMethod(frame, "close", Qt::QueuedConnection);
      return;
    }
}

// The stored pointer is compared but not followed here, since its object may be gone. A view that
// has no block fails even when the number exists again, so one that let go of its block does not
// rebind itself.
bool CViewBlockEditor::RebindBlock() {
  DBlockContainer* blocks = CurrentBlocks();
  DBase* block = blocks ? blocks->FindBlock(number_.Get()) : nullptr;
  if (GetBlock() && block && IsGraphicBlock(block) == graphic_) {
    if (block != GetBlock()) {
      SetBlock(block);
      viewport()->update();
    }
    return true;
  }
  SetBlock(nullptr);
  RequestClose();
  return false;
}

// RebindBlock comes first because its true result means GetBlock is not null and belongs to the
// current container.
void CViewBlockEditor::IdleCheck() {
  if (!RebindBlock()) return;
  const int32_t size = GetBlock()->GetSize();
  if (size != size_) {
    if (g_updater) g_updater(this, 26, &number_);
    size_ = size;
  }
}

void CViewBlockEditor::ScheduleIdleCheck() {
  if (idleCheckPosted_) return;
  idleCheckPosted_ = true;
  // The zero timer fires once control is back in the event loop; with the view as context, it is
  // dropped if the view is destroyed first.
  QTimer::singleShot(0, this, [this] {
    // Cleared before the check, so that a change made during it can post another.
    idleCheckPosted_ = false;
    // Another project may be current by now, and RebindBlock searches the current one.
    CurrentProjectScope scope(project_);
    IdleCheck();
  });
}

// On a two-colour terminal white on black, swapped by Reverse; otherwise the
// palette colour of the block's property.
QColor CViewBlockEditor::BlockColor(bool background) const {
  TerminalModel* t = GetCurrentTerminal();
  TerminalScreenInfo* screen = t ? t->GetScreenInfo() : nullptr;
  DProject* p = GetCurrentProject();
  const bool reverse = p && p->Reverse().Get();
  const QColor light(255, 255, 255), dark(0, 0, 0);
  // With Reverse off, the background gets true != false, so white, and the foreground false !=
  // false, so black; with Reverse on, the two change places. A missing terminal or screen is
  // treated the same way.
  if (!screen || screen->GetColorCount() <= 2) return (background != reverse) ? light : dark;
  auto* block = dynamic_cast<DBlock*>(GetBlock());
  if (!block) return background ? light : dark;
  return PaletteColor(*screen, background ? block->BgColor().Get() : block->FgColor().Get());
}

QColor CViewBlockEditor::GetBackgroundColor() const { return BlockColor(true); }
QColor CViewBlockEditor::GetForegroundColor() const { return BlockColor(false); }

// hintObject is read as a block number only for hints 2 and 3, where null is ignored; the other
// hints do not touch it.
void CViewBlockEditor::OnUpdate(QWidget* sender, int hint, const void* hintObject) {
  const auto* number = static_cast<const UIntProperty*>(hintObject);
  switch (hint) {
    case 2:
      if (number && number->Get() == number_.Get()) viewport()->update();
      break;
    case 3:
      if (number && number->Get() == number_.Get()) {
        SetBlock(nullptr);
        RequestClose();
      }
      break;
    case 4:
      // A view without a block is skipped, so its frame is not asked to close again.
      if (GetBlock()) {
        if (RebindBlock()) viewport()->update();
      }
      break;
    case 21:
    case 27:
      viewport()->update();
      break;
    case 50:
      tipsActive_ = !g_tipOption || g_tipOption();
      if (!tipsActive_) HideToolTip();
      break;
    default:
      break;
  }
}

namespace {
constexpr int kFilePrint = 57607;
constexpr int kFilePrintDirect = 57608;
constexpr int kFilePrintPreview = 57609;
}  // namespace

std::string CViewBlockEditor::GetPrintJobName() const { return PrintJobNameOf(*this); }

// False passes the command on. A view whose block is gone also answers false, and RebindBlock has
// then asked for the close.
bool CViewBlockEditor::OnCommand(int id) {
  if (!RebindBlock()) return false;
  // The project prints through the print dialog as from every other view,
  // under the document's title.
  switch (id) {
    case kFilePrint:
    case kFilePrintDirect:
      RunProjectPrint(this, GetPrintJobName(), id == kFilePrintDirect);
      return true;
    case kFilePrintPreview:
      RunProjectPreview(this, GetPrintJobName());
      return true;
    default:
      break;
  }
  if (id != kReverseCommand) return false;
  DProject* p = GetCurrentProject();
  if (!p) return true;
  p->Reverse().Set(!p->Reverse().Get());
  // Number 0 makes OnUpdate repaint only a view whose own number is 0, so this view repaints
  // itself directly below.
  UIntProperty none(kNumberDesc, 0);
  if (g_updater) g_updater(this, 2, &none);
  viewport()->update();
  return true;
}

// Asking for the state has effects: RebindBlock may bind a replaced block or start closing the
// view.
bool CViewBlockEditor::OnUpdateCommand(int id, CommandState& s) {
  if (id == kFilePrint || id == kFilePrintDirect || id == kFilePrintPreview) {
    s.enabled = RebindBlock();
    return true;
  }
  if (id != kReverseCommand) return false;
  DProject* p = GetCurrentProject();
  if (!RebindBlock() || !p) {
    s.enabled = false;
    return true;
  }
  s.enabled = p->Reverse().IsActive();
  s.checkable = true;
  s.checked = p->Reverse().Get();
  return true;
}
