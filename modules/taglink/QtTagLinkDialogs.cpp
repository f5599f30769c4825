#include "modules/taglink/QtTagLinkDialogs.h"

#include <QApplication>
#include <QThread>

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

}  // namespace taglink
