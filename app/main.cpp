// The program JVQ.

#include <QApplication>
#include <QTimer>

#include "app/Application.h"
#include "app/ProgramSetup.h"
#include "app/ProgramWindows.h"

// Registers the program's types, seams, modules and windows before the application object exists,
// then enters the event loop only if InitInstance accepts the arguments.
int main(int argc, char** argv) {
  QApplication qapp(argc, argv);
  QApplication::setApplicationName(QStringLiteral("JVQ"));
  RegisterProgramTypes();
  InstallProgramSeams();
  RegisterProgramModules();
  RegisterProgramWindows();
  int code = 0;
  {
    CJVWinApp app;
    QStringList args = QApplication::arguments();
    // Drops the program name, which Qt lists first.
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
    // Runs even after a failed InitInstance; nonzero replaces the loop's code, so exec 3 with exit
    // 0 returns 3.
    if (const int exitCode = app.ExitInstance()) code = exitCode;
  }
  return code;
}
