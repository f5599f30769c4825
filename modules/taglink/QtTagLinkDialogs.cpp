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
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec(flags);
}
}  // namespace

bool QtTagLinkDialogs::WaitForCommit(JVQSBInterface& engine, const std::function<bool()>& done,
                                     const std::function<void()>& cancel) {
  if (!CanShow()) return TagLinkDialogs::WaitForCommit(engine, done, cancel);
  // A commit that ends at once shows nothing; the window still repaints
  // meanwhile, but takes no input until the progress stands in front of it.
  QElapsedTimer since;
  since.start();
  while (!done() && since.elapsed() < kCommitProgressDelayMs) RunEvents(10, QEventLoop::ExcludeUserInputEvents);
  if (done()) return false;
  QProgressDialog progress(QStringLiteral("Committing the tag changes to the Tagrelay server..."),
                           QStringLiteral("Cancel"), 0, 0, TagLinkDialog::ActiveWindow());
  progress.setObjectName(QStringLiteral("TagrelayCommit"));
  progress.setWindowTitle(QString::fromLatin1(kCaption));
  progress.setWindowModality(Qt::ApplicationModal);
  progress.setAutoClose(false);
  progress.setAutoReset(false);
  bool cancelled = false;
  QObject::connect(&progress, &QProgressDialog::canceled, [&] {
    if (cancelled) return;
    cancelled = true;
    cancel();
  });
  progress.show();
  while (!done()) RunEvents(20, QEventLoop::AllEvents);
  return cancelled;
}

}  // namespace taglink
