// Start-up of the program with every built driver library registered, to
// the main window shown (offscreen, a scratch profile, no tip dialog).
// Beside it the bare cost of a window: a plain main window with a menu bar,
// shown and its events processed.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>

#include <cstdlib>
#include <string>

#include "bench/BareCost.h"

#include "app/Application.h"
#include "app/MainFrame.h"
#include "app/ProgramSetup.h"
#include "drivers/host/DriverList.h"
#include "platform/Profile.h"
#include "views/CViewBlockList.h"

static void BM_StartupToMainWindow(benchmark::State& state) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  setenv("JV_DRIVER_REGISTRATION", JV_BUILD_REGISTRATION, 0);
  const std::string profile = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/jvq-bench-profile";
  setenv("JV_PROFILE_DIR", profile.c_str(), 1);
  static int argc = 1;
  static char name[] = "bench_app";
  static char* argv[] = {name, nullptr};
  static QApplication* app = new QApplication(argc, argv);
  (void)app;
  RegisterProgramTypes();
  RegisterBlockListView();
  Profile::ResetApp();
  Profile::App().WriteProfileInt("Tip", "StartUp", 1);
  RunBesideBareCost(
      state, "", 0,
      [&] {
        ResetDriverList();
        CJVWinApp shell;
        if (!shell.InitInstance({})) state.SkipWithError("the start failed (no driver registered?)");
        benchmark::DoNotOptimize(shell.GetMainFrame());
        QApplication::processEvents();
        shell.ExitInstance();
      },
      [&] {
        QMainWindow window;
        window.menuBar()->addMenu(QStringLiteral("File"));
        window.show();
        QApplication::processEvents();
      });
}
BENCHMARK(BM_StartupToMainWindow)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
