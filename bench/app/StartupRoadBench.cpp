// Start-up of the program to its main window shown, with every built driver
// library registered (offscreen, a scratch profile and cache folder, no tip
// dialog), twice over:
//  - in_process: the shell's start in this process (InitInstance to the
//    main window shown and its events processed);
//  - fresh_process: the program's whole road in a new process (this program
//    started again as a child that runs what main() runs and reports over a
//    pipe once the main window is shown), from the start of the process to
//    that report.
// Each with the driver cache current (the cache of the start before) and as
// a first start (no cache file).
//
// Beside each the bare cost of the same work the plainest way: a plain main
// window with a menu bar shown (in a fresh process for fresh_process), plus
// what the start has to do with its driver libraries: with the cache current
// a stat of each library and of its folder and the cache file read; on a
// first start each library opened with dlopen and closed again.
//
// Times are by the wall clock (the machine's load shows in both); the load
// average is in the context above the table. The CPU columns of a fresh
// process ("cpu ms", "bare cpu ms") are the child's own, user and system
// time as its end reports it (wait4), not those of this process, which only
// waits for it; the framework's own CPU column there is still this
// process's. With QT_QPA_PLATFORM=xcb and
// DISPLAY set (a private Xvfb), the fresh processes wait for the X server to
// map and expose their windows.

#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QWindow>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/BareCost.h"

#include "app/Application.h"
#include "app/MainFrame.h"
#include "app/ProgramSetup.h"
#include "app/ProgramWindows.h"
#include "drivers/host/DriverList.h"
#include "platform/Profile.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

const char* const kChildFlag = "--start-child";

std::string Scratch(const char* leaf) {
  const char* tmp = std::getenv("TMPDIR");
  return std::string(tmp && *tmp ? tmp : "/tmp") + "/" + leaf;
}

// The settings of every start: offscreen, the build's drivers and modules, a
// scratch profile without the tip dialog, a scratch cache folder.
void SetStartEnvironment() {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  setenv("JV_DRIVER_REGISTRATION", JV_BUILD_REGISTRATION, 0);
  setenv("JV_MODULES_DIR", JV_BUILD_MODULES, 0);
  const std::string profile = Scratch("jvq-bench-start-profile");
  const std::string cache = Scratch("jvq-bench-start-cache");
  setenv("JV_PROFILE_DIR", profile.c_str(), 1);
  setenv("XDG_CACHE_HOME", cache.c_str(), 1);
  fs::create_directories(profile);
  std::ofstream(profile + "/JVQ.ini") << "[Tip]\nStartUp=1\n";
}

// The driver cache file of the start's cache folder (a program built before
// the cache has none).
std::string CacheFile() { return Scratch("jvq-bench-start-cache") + "/Vornaks/JVQ-drivers.cache"; }

// The libraries of the build's registration ("Dir=" folder).
const std::vector<std::string>& Libraries() {
  static const std::vector<std::string> libraries = [] {
    std::vector<std::string> found;
    std::ifstream in(JV_BUILD_REGISTRATION);
    for (std::string line; std::getline(in, line);) {
      if (line.rfind("Dir=", 0) != 0) continue;
      std::error_code ec;
      for (const auto& entry : fs::directory_iterator(line.substr(4), ec))
        if (entry.path().extension() == ".so") found.push_back(entry.path().string());
    }
    return found;
  }();
  return libraries;
}

// What a start must do with its drivers, done the plainest way.
void BareDriverWork(bool cacheCurrent) {
  if (cacheCurrent) {
    struct stat st {};
    for (const std::string& path : Libraries()) {
      benchmark::DoNotOptimize(stat(path.c_str(), &st));
      benchmark::DoNotOptimize(stat(fs::path(path).parent_path().c_str(), &st));
    }
    std::ifstream in(CacheFile(), std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    benchmark::DoNotOptimize(bytes.data());
  } else {
    for (const std::string& path : Libraries()) {
      void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
      benchmark::DoNotOptimize(module);
      if (module) dlclose(module);
    }
  }
}

void ShowPlainWindow() {
  QMainWindow window;
  window.menuBar()->addMenu(QStringLiteral("File"));
  window.show();
  QApplication::processEvents();
}

// A start whose cache is current has the file of the start before; a first
// start has none.
void PrepareCache(bool cacheCurrent) {
  if (!cacheCurrent) fs::remove(CacheFile());
}

// ---- In this process ----

QApplication& Application() {
  static int argc = 1;
  static char name[] = "bench_startup";
  static char* argv[] = {name, nullptr};
  static QApplication* app = [] {
    auto* a = new QApplication(argc, argv);
    QApplication::setApplicationName(QStringLiteral("JVQ"));
    RegisterProgramTypes();
    InstallProgramSeams();
    RegisterProgramModules();
    RegisterProgramWindows();
    return a;
  }();
  return *app;
}

bool StartShell() {
  ResetDriverList();
  CJVWinApp shell;
  if (!shell.InitInstance({})) return false;
  QApplication::processEvents();
  const bool shown = shell.GetMainFrame() && shell.GetMainFrame()->isVisible();
  shell.ExitInstance();
  return shown;
}

void BM_StartupInProcess(benchmark::State& state, bool cacheCurrent) {
  SetStartEnvironment();
  Application();
  Profile::ResetApp();
  if (!StartShell()) {  // the cache of the start before
    state.SkipWithError("the start failed (no driver registered?)");
    return;
  }
  bool failed = false;
  RunBesideBareCost(
      state, "", 0, [&] { PrepareCache(cacheCurrent); },
      [&] { failed = !StartShell() || failed; },
      [&] {
        ShowPlainWindow();
        BareDriverWork(cacheCurrent);
      });
  if (failed) state.SkipWithError("a start did not show its main window");
  state.counters["libraries"] = static_cast<double>(Libraries().size());
}

// ---- In a fresh process ----

double Seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; }

// Starts this program again as a child and waits for its report; true when
// it reported a shown main window. The child's end is waited for as well;
// `childCpu` (when given) takes the CPU time the child used, user and
// system.
bool RunChild(const char* what, bool cacheCurrent, double* childCpu = nullptr) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return false;
  const std::string self = fs::read_symlink("/proc/self/exe").string();
  const std::string fd = std::to_string(fds[1]);
  std::vector<std::string> args = {self, kChildFlag, what, cacheCurrent ? "current" : "first", fd};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The write end stays open in the child under its own number.
  posix_spawn_file_actions_adddup2(&actions, fds[1], fds[1]);
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, self.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  char report = 0;
  if (spawned == 0) {
    pollfd p{fds[0], POLLIN, 0};
    if (poll(&p, 1, 30000) == 1 && read(fds[0], &report, 1) != 1) report = 0;
    if (report == 0) kill(pid, SIGKILL);
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) == pid && childCpu) *childCpu = Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
  }
  close(fds[0]);
  return report == '1';
}

void BM_StartupFreshProcess(benchmark::State& state, bool cacheCurrent) {
  SetStartEnvironment();
  if (!RunChild("program", true)) {  // the cache of the start before
    state.SkipWithError("the start failed (no driver registered?)");
    return;
  }
  bool failed = false;
  // As RunBesideBareCost, with the child's CPU time in place of this
  // process's.
  auto start = [&](const char* what) {
    double cpu = 0;
    const double wall = WallSeconds();
    failed = !RunChild(what, cacheCurrent, &cpu) || failed;
    return Spent{std::max(0.0, WallSeconds() - wall - ClockCost().wall), cpu};
  };
  Spent work, bare;
  long runs = 0;
  ClockCost();
  for (auto _ : state) {
    state.PauseTiming();
    PrepareCache(cacheCurrent);
    state.ResumeTiming();
    const Spent one = start("program");
    state.PauseTiming();
    work += one;
    bare += start("bare");
    ++runs;
    state.ResumeTiming();
  }
  ReportRates(state, "", 0, runs, work, bare);
  if (failed) state.SkipWithError("a start did not show its main window");
  state.counters["libraries"] = static_cast<double>(Libraries().size());
}

// Runs the events until the window is exposed (under an X server: mapped
// and its first expose delivered); false after 10 s.
bool WaitUntilExposed(QWidget* window) {
  if (!window) return false;
  for (int turn = 0; turn < 1000; ++turn) {
    QApplication::processEvents(QEventLoop::AllEvents, 10);
    if (window->isVisible() && window->windowHandle() && window->windowHandle()->isExposed()) return true;
  }
  return false;
}

// The child: what main() runs, up to the main window shown, or the bare
// window and driver work; reports '1' on the pipe and ends at once. Run
// with QT_QPA_PLATFORM=xcb and an X server's DISPLAY, it reports once the
// server has mapped and exposed the window.
int ChildMain(int argc, char** argv) {
  if (argc < 5) return 2;
  const bool bare = std::strcmp(argv[2], "bare") == 0;
  const bool cacheCurrent = std::strcmp(argv[3], "current") == 0;
  const int fd = std::atoi(argv[4]);
  int qtArgc = 1;
  QApplication qapp(qtArgc, argv);
  bool shown = false;
  if (bare) {
    QMainWindow window;
    window.menuBar()->addMenu(QStringLiteral("File"));
    window.show();
    BareDriverWork(cacheCurrent);
    shown = WaitUntilExposed(&window);
  } else {
    QApplication::setApplicationName(QStringLiteral("JVQ"));
    RegisterProgramTypes();
    InstallProgramSeams();
    RegisterProgramModules();
    RegisterProgramWindows();
    CJVWinApp app;
    if (app.InitInstance({})) shown = WaitUntilExposed(app.GetMainFrame());
  }
  const char report = shown ? '1' : '0';
  if (write(fd, &report, 1) != 1) _exit(3);
  _exit(0);
}

}  // namespace

BENCHMARK_CAPTURE(BM_StartupInProcess, cache_current, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StartupInProcess, first_start, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StartupFreshProcess, cache_current, true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_StartupFreshProcess, first_start, false)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], kChildFlag) == 0) return ChildMain(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
