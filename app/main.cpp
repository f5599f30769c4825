// The program JVQ.

#include <QApplication>
#include <QTimer>

#include "app/Application.h"
#include "app/ProgramSetup.h"
#include "app/CDiaProjectSettings.h"
#include "app/SplashDialog.h"
#include "drivers/host/dialogs/CDiaSelectControllerSystem.h"
#include "editors/CViewGraph.h"
#include "views/CViewBlockList.h"

namespace {

// A key or a click anywhere closes the splash at once.
class SplashCloser : public QObject {
 public:
  explicit SplashCloser(CJVWinApp& app) : app_(app) {}

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    switch (e->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::NonClientAreaMouseButtonPress:
      case QEvent::KeyPress:
        if (app_.GetSplash()) app_.CloseSplash();
        break;
      default:
        break;
    }
    return QObject::eventFilter(o, e);
  }

 private:
  CJVWinApp& app_;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication qapp(argc, argv);
  QApplication::setApplicationName(QStringLiteral("JVQ"));
  RegisterProgramTypes();
  InstallProgramSeams();
  RegisterPrivateClipboardFormat();
  RegisterBlockListView();
  RegisterGraphicBlockEditor();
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
