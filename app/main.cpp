// The program JVQ.

#include <QApplication>
#include <QTimer>

#include "app/Application.h"
#include "app/ProgramSetup.h"
#include "app/CDiaProjectSettings.h"
#include "app/SplashDialog.h"
#include "drivers/host/dialogs/CDiaSelectControllerSystem.h"
#include "views/CViewBlockList.h"

int main(int argc, char** argv) {
  QApplication qapp(argc, argv);
  QApplication::setApplicationName(QStringLiteral("JVQ"));
  RegisterProgramTypes();
  InstallProgramSeams();
  RegisterPrivateClipboardFormat();
  RegisterBlockListView();
  RegisterProjectSettingsDialog();
  RegisterControllerSelectionDialog();
  int code = 0;
  {
    CJVWinApp app;
    QStringList args = QApplication::arguments();
    args.removeFirst();
    if (app.InitInstance(args)) {
      SplashCloser closer(app);
      qapp.installEventFilter(&closer);
      QTimer idle;
      QObject::connect(&idle, &QTimer::timeout, [&app] { app.OnIdle(1); });
      idle.start(250);
      code = QApplication::exec();
      qapp.removeEventFilter(&closer);
    }
    if (const int exitCode = app.ExitInstance()) code = exitCode;
  }
  return code;
}
