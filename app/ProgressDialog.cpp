#include "app/ProgressDialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QScreen>

#include "ui/DialogTemplate.h"
#include "ui/PercentBar.h"

namespace {

const ControlSpec kControls[] = {
    {442, ControlKind::Frame, nullptr, 7, 7, 170, 14},
    {2, ControlKind::PushButton, "Cancel", 67, 27, 50, 14},
};
const DialogTemplate kTemplate{397, "Progress", 184, 48, kControls};

ProgressDialog* g_current = nullptr;

}  // namespace

ProgressDialog* ProgressDialog::Current() { return g_current; }

// The dialog has no parent widget: a disabled parent would disable it too.
ProgressDialog::ProgressDialog(QWidget* parent) : QDialog(nullptr) {
  // The window this dialog belongs to stays disabled while it is shown.
  if (!parent) parent = QApplication::activeWindow();
  QWidget* owner = parent ? parent->window() : nullptr;
  if (owner && owner->isEnabled()) {
    // The keyboard's place in it is kept: a disabled window loses its
    // focus, and when it is active again its first window to take the
    // focus would become the active one (another project's, perhaps).
    focus_ = owner->focusWidget();
    owner->setEnabled(false);
    disabled_ = owner;
  }
  BuildDialogControls(*this, kTemplate);
  setModal(false);
  bar_ = new PercentBar(this);
  bar_->Attach(442, *this, 100);
  if (auto* cancel = FindControlAs<QAbstractButton>(*this, 2)) {
    connect(cancel, &QAbstractButton::clicked, this, [this] { OnCancelButton(); });
    cancel->setEnabled(cancelAllowed_);
  }
  previousSink_ = ProgressSink::Installed();
  g_current = this;
  ProgressSink::Install(this);
  show();
  if (QWidget* w = owner ? owner : nullptr) {
    QRect r = frameGeometry();
    r.moveCenter(w->frameGeometry().center());
    move(r.topLeft());
  }
}

ProgressDialog::~ProgressDialog() {
  if (disabled_) disabled_->setEnabled(true);
  if (disabled_ && focus_ && focus_->isVisible() && focus_->isEnabled()) focus_->setFocus(Qt::OtherFocusReason);
  if (isActiveWindow() && disabled_) disabled_->activateWindow();
  if (g_current == this) {
    g_current = nullptr;
    ProgressSink::Install(previousSink_);
  }
}

void ProgressDialog::EnableCancel(bool allowed) {
  cancelAllowed_ = allowed;
  if (auto* cancel = FindControlAs<QAbstractButton>(*this, 2)) cancel->setEnabled(allowed);
}

void ProgressDialog::SetPosition(size_t position) {
  if (position == position_) return;
  position_ = position;
  // The end shows at once; on the way the bar moves, and the window (its
  // painting, Cancel) is served, when the pace says so.
  const bool end = total_ && position >= total_;
  const bool due = pace_.Due();
  if (!due && !end) return;
  // A total of 0 shows nothing done.
  const double percent = total_ ? static_cast<double>(position) * 100.0 / static_cast<double>(total_) : 0.0;
  bar_->SetPos(static_cast<uint32_t>(std::min(percent, 4294967295.0)));
  if (due) PumpMessages();
}

void ProgressDialog::SetText(const std::string& text) { setWindowTitle(FromAnsi(text)); }

void ProgressDialog::PumpMessages(int count) {
  if (pumping_) return;
  pumping_ = true;
  if (count > 0) {
    for (int i = 0; i < count; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents);
  } else {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
  }
  pumping_ = false;
}
