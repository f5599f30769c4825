#include "ui/DialogRegistry.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QWidget>

#include <map>

namespace {

std::map<int, DialogRunner>& Runners() {
  static std::map<int, DialogRunner> runners;
  return runners;
}

DialogRunner Lookup(int id) {
  auto it = Runners().find(id);
  return it == Runners().end() ? DialogRunner() : it->second;
}

}  // namespace

void RegisterDialog(int dialogId, DialogRunner runner) {
  if (runner)
    Runners()[dialogId] = std::move(runner);
  else
    Runners().erase(dialogId);
}

bool HasDialog(int dialogId) { return Runners().count(dialogId) != 0; }

ActiveWindowKeeper::ActiveWindowKeeper(QWidget* owner)
    : window_(QApplication::activeWindow() ? QApplication::activeWindow() : owner ? owner->window() : nullptr) {}

ActiveWindowKeeper::~ActiveWindowKeeper() {
  if (!window_ || !window_->isVisible()) return;
  // Another window shown meanwhile that took the keyboard (one the dialog
  // opened) keeps it.
  QWidget* active = QApplication::activeWindow();
  if (active == window_ || (active && active->isVisible())) return;
  window_->raise();
  window_->activateWindow();
  // The window system answers later; what the caller does next (a child
  // frame it activates) must find the window active, or the window's late
  // activation brings the previous child back to the front. A short wait,
  // without the user's input, for a window system that never answers.
  QElapsedTimer waited;
  waited.start();
  while (QApplication::activeWindow() != window_ && window_ && waited.elapsed() < 300)
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents, 20);
}

int RunDialog(int dialogId, DialogRequest& request) {
  // A copy: a runner may register dialogs while it runs.
  DialogRunner runner = Lookup(dialogId);
  if (!runner) return QDialog::Rejected;
  ActiveWindowKeeper keeper(request.parent);
  return runner(request);
}

bool RunDialogOk(int dialogId, DialogRequest& request) { return RunDialog(dialogId, request) == QDialog::Accepted; }

std::vector<int> RegisteredDialogs() {
  std::vector<int> ids;
  for (const auto& [id, runner] : Runners()) ids.push_back(id);
  return ids;
}

void EnableForDialog(QWidget* control, int dialogId, bool enabled) {
  if (!control) return;
  const bool present = HasDialog(dialogId);
  control->setEnabled(present && enabled);
  const QString tip = present ? QString() : QString::fromLatin1(kDialogNotInThisBuild);
  control->setStatusTip(tip);
  control->setToolTip(tip);
}

ScopedDialog::ScopedDialog(int dialogId, DialogRunner runner) : id_(dialogId), previous_(Lookup(dialogId)) {
  RegisterDialog(dialogId, std::move(runner));
}

ScopedDialog::~ScopedDialog() { RegisterDialog(id_, std::move(previous_)); }
