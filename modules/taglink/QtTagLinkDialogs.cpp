/*
 * Puts the engine's questions to the user as modal dialogs and keeps the program alive while it
 * waits on the server. Each override first asks CanShow and hands the call to the base class when
 * no dialog can be shown. Otherwise it builds the dialog on the stack, runs it, and copies results
 * out only after OK, so a cancelled dialog leaves the caller's strings as they were. WaitForServer
 * has no answer to collect: it polls done() between short runs of the event loop.
 */
#include "modules/taglink/QtTagLinkDialogs.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProgressDialog>
#include <QThread>
#include <QTimer>

#include "modules/taglink/ProjectDialogs.h"
#include "modules/taglink/ServerDialogs.h"

namespace taglink {

// The cast gives null both without an application and with one that has no widgets, so the thread
// is compared only when app is valid. Qt allows widgets on the application's thread alone.
bool QtTagLinkDialogs::CanShow() {
  auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
  return app && QThread::currentThread() == app->thread();
}

bool QtTagLinkDialogs::AskLogin(JVQSBInterface& engine, std::string& user, std::string& password) {
  if (!CanShow()) return TagLinkDialogs::AskLogin(engine, user, password);
  CDiaTagrelayLogin dlg;
  if (dlg.DoModal() != QDialog::Accepted) return false;
  user = dlg.UserName();
  password = dlg.Password();
  return true;
}

bool QtTagLinkDialogs::SelectServerProject(JVQSBInterface& engine, std::string& projectName) {
  if (!CanShow()) return TagLinkDialogs::SelectServerProject(engine, projectName);
  CDiaTagrelaySelectDBAndProj dlg(engine);
  if (dlg.DoModal() != QDialog::Accepted) return false;
  projectName = dlg.ChosenProjectName();
  return true;
}

// The dialog holds the caller's request by reference, so nothing is copied back here after OK.
bool QtTagLinkDialogs::SelectTagProjects(JVQSBInterface& engine, CTagRequest& request) {
  if (!CanShow()) return TagLinkDialogs::SelectTagProjects(engine, request);
  CDiaTagrelaySelectTagProject dlg(engine, request);
  return dlg.DoModal() == QDialog::Accepted;
}

bool QtTagLinkDialogs::ShowQueuedChanges(JVQSBInterface& engine) {
  if (!CanShow()) return TagLinkDialogs::ShowQueuedChanges(engine);
  CDiaTagrelaySelectMultTagProject dlg(engine);
  return dlg.DoModal() == QDialog::Accepted;
}

// The fields reach the engine through StoreIntoEngine, which must run while dlg still exists and
// only after OK; Cancel has its own path in the dialog.
bool QtTagLinkDialogs::Configure(JVQSBInterface& engine) {
  if (!CanShow()) return TagLinkDialogs::Configure(engine);
  CDiaTagrelayConfiguration dlg(engine);
  if (dlg.DoModal() != QDialog::Accepted) return false;
  dlg.StoreIntoEngine();
  return true;
}

namespace {
// Lets the program's events run for a moment.
void RunEvents(int ms, QEventLoop::ProcessEventsFlags flags) {
  // The timer ends the loop after ms, so the caller gets to ask done() again even when no event
  // arrives.
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec(flags);
}
}  // namespace

namespace {
// The progress of each wait: its window's name and text.
struct WaitShown {
  const char* name;
  const char* text;
};
WaitShown Shown(TagLinkDialogs::ServerWait wait) {
  switch (wait) {
    case TagLinkDialogs::ServerWait::Commit:
      return {"TagrelayCommit", "Committing the tag changes to the Tagrelay server..."};
    case TagLinkDialogs::ServerWait::Connect:
      break;
  }
  return {"TagrelayConnect", "Connecting to the Tagrelay server..."};
}
}  // namespace

bool QtTagLinkDialogs::WaitForServer(JVQSBInterface& engine, ServerWait wait, const std::function<bool()>& done,
                                     const std::function<void()>& cancel) {
  if (!CanShow()) return TagLinkDialogs::WaitForServer(engine, wait, done, cancel);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // Gives the cursor back on both returns below; override cursors stack, so each set needs its
  // restore.
  struct Restore {
    ~Restore() { QApplication::restoreOverrideCursor(); }
  } restore;
  // A wait that ends at once shows nothing; the window still repaints
  // meanwhile, but takes no input until the progress stands in front of it.
  QElapsedTimer since;
  since.start();
  while (!done() && since.elapsed() < kProgressDelayMs) RunEvents(10, QEventLoop::ExcludeUserInputEvents);
  // The loop above also ends on the time limit, so done() decides whether a progress window is
  // still needed.
  if (done()) return false;
  const WaitShown shown = Shown(wait);
  // Minimum and maximum both 0 make Qt show a busy bar without a percentage.
  QProgressDialog progress(QString::fromLatin1(shown.text), QStringLiteral("Cancel"), 0, 0,
                           TagLinkDialog::ActiveWindow());
  progress.setObjectName(QString::fromLatin1(shown.name));
  progress.setWindowTitle(QString::fromLatin1(kCaption));
  progress.setWindowModality(Qt::ApplicationModal);
  progress.setAutoClose(false);
  progress.setAutoReset(false);
  bool cancelled = false;
  QObject::connect(&progress, &QProgressDialog::canceled, [&] {
    // Lets cancel() run once at most, however often the signal comes. The loop below still runs
    // until done() holds, so cancelling asks for an end but does not itself end the wait.
    if (cancelled) return;
    cancelled = true;
    cancel();
  });
  progress.show();
  while (!done()) RunEvents(20, QEventLoop::AllEvents);
  return cancelled;
}

}  // namespace taglink
