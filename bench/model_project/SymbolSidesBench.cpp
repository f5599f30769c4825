// Opens a binary project file holding 200 symbols without a bitmap at the
// largest sides a file may give them (4096 x 4096), on a terminal whose
// symbol records carry compressed chunks (the R700 V5): the sides alone
// must not make the opening long. Wanted well under a second. Beside it the
// bare cost of reading the same bytes from a file.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "bench/BareCost.h"
#include "codec/setup/SetupCodecSupport.h"
#include "model/contents/Main.h"
#include "model/contents/ProjectAccess.h"
#include "model/contents/Symbol.h"
#include "model/contents/SymbolContainer.h"
#include "model/core/CurrentContext.h"
#include "model/core/DProject.h"
#include "model/core/ObjectTypeTable.h"
#include "model/project/ProjectFile.h"
#include "support/ProjectTestHardware.h"

namespace {

constexpr int kR700V5 = 36;
constexpr int kSymbols = 200;

struct World {
  World() {
    testsupport::RegisterProjectClasses();
    RegisterSetupCodecFamilies();
    root = std::make_unique<DMain>();
    root->CreateProjectFor(kR700V5, DriverIdentity("test_drv", "TEST", "TEST-PLC"));
    DProject& project = *GetCurrentProject();
    DSymbolContainer* symbols = ProjectAccess::Find(&project)->GetSymbolContainer();
    for (int i = 0; i < kSymbols && symbols; ++i) {
      DSymbol made;
      made.SetName("S" + std::to_string(i));
      if (DSymbol* symbol = symbols->AddSymbol(made)) {
        symbol->m_xSize.Set(DSymbol::kMaxImportedSide);
        symbol->m_ySize.Set(DSymbol::kMaxImportedSide);
      }
    }
    binary = ProjectFileBytes(project, ProjectFileKind::Binary);
  }
  testsupport::DefaultAnswerPrompt prompt;
  testsupport::ProjectTestHardware hardware;
  std::unique_ptr<DMain> root;
  std::string binary;
};

World& TheWorld() {
  static World world;
  return world;
}

void OpenSymbolsWithoutBitmaps(benchmark::State& state) {
  World& w = TheWorld();
  char name[] = "/tmp/jvbench-symbols-XXXXXX";
  const int fd = mkstemp(name);
  if (fd >= 0) close(fd);
  std::ofstream(name, std::ios::binary) << w.binary;
  RunBesideBareCost(
      state, "symbols", kSymbols, [&] { benchmark::DoNotOptimize(OpenProjectBytes(w.binary, "bench.jvq")); },
      [&] {
        std::ifstream in(name, std::ios::binary);
        benchmark::DoNotOptimize(std::string(std::istreambuf_iterator<char>(in), {}));
      });
  std::remove(name);
  state.counters["bytes"] = static_cast<double>(w.binary.size());
}
BENCHMARK(OpenSymbolsWithoutBitmaps)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
