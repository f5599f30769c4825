/*
 * Keeps a small window responsive while long work runs on the same thread: the work calls the free
 * functions, and these pump the event queue through the current window. The constructor disables
 * the window behind, builds the controls, registers itself in g_current and then shows and pumps
 * once; the destructor undoes the disabling and the registration. A title change is shown at once,
 * while a detail text waits until the next Pump.
 */
#include "ui/DownloadProgress.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QScreen>

#include "ui/DialogTemplate.h"

namespace {

const ControlSpec kControls[] = {
    {1086, ControlKind::Static, "", 7, 7, 226, 10},
    {2, ControlKind::PushButton, "Cancel", 95, 24, 50, 14},
};
const DialogTemplate kTemplate{483, "Progress dialog", 240, 45, kControls};

CDiaDownloadProgress* g_current = nullptr;

}  // namespace

CDiaDownloadProgress* CDiaDownloadProgress::Current() { return g_current; }

// No parent widget: the window behind it is disabled, and a disabled
// parent would disable this one too.
CDiaDownloadProgress::CDiaDownloadProgress(const std::string& title, QWidget* parent)
    : QDialog(nullptr), title_(title) {
  // An active modal dialog comes first, since it is the one taking input; then the window of the
  // given parent, then the active window.
  QWidget* owner = QApplication::activeModalWidget();
  if (!owner) owner = parent ? parent->window() : QApplication::activeWindow();
  // A window that is already disabled is not recorded, so the destructor will not enable what
  // someone else disabled.
  if (owner && owner->isEnabled()) {
    owner->setEnabled(false);
    disabled_ = owner;
  }
  BuildDialogControls(*this, kTemplate);
  setModal(false);
  detail_ = FindControlAs<QLabel>(*this, 1086);
  if (auto* cancel = FindControlAs<QAbstractButton>(*this, 2))
    connect(cancel, &QAbstractButton::clicked, this, [this] { OnCancel(); });
  // Registered before the first pump, so that code run by its events already finds this window.
  g_current = this;
  OnInitDialog();
  show();
  Pump();
}

CDiaDownloadProgress::~CDiaDownloadProgress() {
  // disabled_ is a plain pointer: that window must outlive this one. It is enabled before it is
  // activated, so that it can take input again.
  if (disabled_) {
    disabled_->setEnabled(true);
    if (isActiveWindow()) disabled_->activateWindow();
  }
  if (g_current == this) g_current = nullptr;
}

void CDiaDownloadProgress::OnInitDialog() {
  // Replaces the caption that BuildDialogControls took from the template.
  setWindowTitle(FromAnsi(title_));
  QRect r = frameGeometry();
  const QWidget* over = disabled_;
  r.moveCenter(over ? over->frameGeometry().center() : screen()->availableGeometry().center());
  move(r.topLeft());
  if (auto* cancel = FindControlAs<QAbstractButton>(*this, 2)) cancel->setEnabled(true);
}

bool CDiaDownloadProgress::Pump(int count) {
  // An event handled below may lead to another Pump; the flag stops that nesting.
  if (pumping_) return false;
  pumping_ = true;
  // Several detail texts set between two pumps cost one label update, with the last one winning.
  if (waitingDetail_ != shownDetail_) {
    shownDetail_ = waitingDetail_;
    if (detail_) detail_->setText(FromAnsi(shownDetail_));
  }
  // A count of zero or less still gives one round.
  const int rounds = count > 0 ? count : 1;
  for (int i = 0; i < rounds; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents);
  pumping_ = false;
  return true;
}

void SetDownloadProgressText(const std::string& text) {
  if (CDiaDownloadProgress* p = CDiaDownloadProgress::Current()) {
    p->setWindowTitle(FromAnsi(text));
    p->Pump();
  }
}

void SetDownloadProgressDetail(const std::string& text) {
  if (CDiaDownloadProgress* p = CDiaDownloadProgress::Current()) p->SetWaitingDetail(text);
}

bool IsDownloadCancelled() {
  const CDiaDownloadProgress* p = CDiaDownloadProgress::Current();
  return p && p->IsCancelled();
}

void PumpDownloadProgress() {
  if (CDiaDownloadProgress* p = CDiaDownloadProgress::Current()) p->Pump();
}
