// Opening the controller system selection with every built driver library
// registered (offscreen): the lists filled for the terminal that lists the
// most libraries, once with the driver list scanned anew and once from its
// cache. Beside it the bare cost of the same work: the libraries' bytes read
// (a scan reads their version blocks), or their names copied (from the cache).

#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "bench/BareCost.h"

#include "drivers/host/DriverList.h"
#include "drivers/host/dialogs/CDiaSelectControllerSystem.h"
#include "model/core/DProject.h"
#include "terminal/models/TerminalModel.h"

namespace {

// The terminal model for which the most libraries are listed.
std::unique_ptr<TerminalModel> BusiestTerminal() {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  setenv("JV_DRIVER_REGISTRATION", JV_BUILD_REGISTRATION, 0);
  static int argc = 1;
  static char name[] = "bench_drivers_host";
  static char* argv[] = {name, nullptr};
  static QApplication* app = new QApplication(argc, argv);
  (void)app;
  std::unique_ptr<TerminalModel> best;
  size_t most = 0;
  for (int type = 1; type <= 60; ++type) {
    std::unique_ptr<TerminalModel> t = CreateTerminalModel(type);
    if (!t) continue;
    std::vector<std::string> files;
    ListDriverFiles(files, type);
    if (files.size() > most) {
      most = files.size();
      best = std::move(t);
    }
  }
  return best;
}

void Open(benchmark::State& state, bool rescan) {
  std::unique_ptr<TerminalModel> terminal = BusiestTerminal();
  if (!terminal) {
    state.SkipWithError("no driver library is registered");
    return;
  }
  std::vector<std::string> files;
  ListDriverFiles(files, terminal->GetTypeNumber());
  state.counters["libraries"] = static_cast<double>(files.size());
  RunBesideBareCost(
      state, "", 0,
      [&] {
        if (rescan) ClearDriverFileCache();
        CDiaSelectControllerSystem dlg(*terminal, DriverIdentity(), nullptr);
        dlg.InitDialog();
        benchmark::DoNotOptimize(dlg.GetIdentity());
      },
      [&] {
        size_t bytes = 0;
        std::vector<std::string> names;
        for (const std::string& file : files) {
          names.push_back(file);
          if (!rescan) continue;
          std::ifstream in(file, std::ios::binary);
          bytes += std::string(std::istreambuf_iterator<char>(in), {}).size();
        }
        benchmark::DoNotOptimize(bytes + names.size());
      });
}

void BM_OpenControllerSelectionRescanned(benchmark::State& state) { Open(state, true); }
void BM_OpenControllerSelectionCached(benchmark::State& state) { Open(state, false); }

}  // namespace

BENCHMARK(BM_OpenControllerSelectionRescanned)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenControllerSelectionCached)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
