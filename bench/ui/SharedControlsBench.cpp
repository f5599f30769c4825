// What the dialogs' shared helpers cost, each beside the bare cost of the
// same work measured in the same run:
// - FillSymbolNameCombo over 2,000 project symbols (aim: under 15 ms),
//   beside adding the same 2,000 names to a combo box at once;
// - DrawSymbolPreview of a 640 x 480 symbol (aim: under 5 ms), beside one
//   pass over the symbol's pixels;
// - a CompressionBuffers round trip of 307,200 bytes (aim: under 10 ms),
//   beside copying the bytes in and out.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>

#include "bench/BareCost.h"

#include "app/Document.h"
#include "app/ProgramSetup.h"
#include "dialogs/objects/SymbolPreview.h"
#include "model/contents/Main.h"
#include "model/contents/Symbol.h"
#include "model/contents/SymbolContainer.h"
#include "model/core/CompressionBuffers.h"
#include "model/core/CurrentContext.h"
#include "model/core/DProject.h"
#include "render/Dib.h"
#include "support/ProjectTestHardware.h"
#include "support/TestProfile.h"
#include "support/ScreenTerminal.h"
#include "ui/ComboBinding.h"
#include "ui/DialogTemplate.h"

namespace {

void EnsureApplication() {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static int argc = 1;
  static char name[] = "bench_ui";
  static char* argv[] = {name, nullptr};
  static QApplication* app = new QApplication(argc, argv);
  (void)app;
}

// A document whose project holds 2,000 symbols, one for both benchmarks: a
// second document template would take the first one's project for its new
// document (a template knows only its own documents), add its symbols to
// it, and both would delete it at exit.
struct SymbolProject {
  SymbolProject() {
    EnsureApplication();
    EnsureScratchProfile();
    RegisterProgramTypes();
    root = std::make_unique<DMain>();
    doc = tmpl->OpenDocumentFile(nullptr, true);
    symbols = doc ? dynamic_cast<DSymbolContainer*>(doc->GetProject()->GetMember(DProject::kSymbols)) : nullptr;
    if (!symbols) return;
    for (int i = 0; i < 2000; ++i) {
      DSymbol s;
      s.SetName("SYM" + std::to_string(i));
      symbols->AddSymbol(s);
    }
  }
  testsupport::ProjectTestHardware hardware;
  std::unique_ptr<DMain> root;
  std::unique_ptr<CJVDocTemplate> tmpl = std::make_unique<CJVDocTemplate>();
  CJVWinDoc* doc = nullptr;
  DSymbolContainer* symbols = nullptr;
};

SymbolProject& TheProject() {
  static SymbolProject project;
  return project;
}

void BM_FillSymbolNameCombo(benchmark::State& state) {
  SymbolProject& project = TheProject();
  if (!project.symbols || project.symbols->GetChildCount() != 2000) {
    state.SkipWithError("the project's symbols could not be made");
    return;
  }
  CurrentProjectScope current(project.doc->GetProject());
  QStringList names;
  for (int i = 0; i < 2000; ++i) names << FromAnsi("SYM" + std::to_string(i));
  RunBesideBareCost(
      state, "", 0,
      [&] {
        QComboBox combo;
        FillSymbolNameCombo(combo);
        benchmark::DoNotOptimize(combo.count());
      },
      [&] {
        QComboBox plain;
        plain.addItems(names);
        benchmark::DoNotOptimize(plain.count());
      });
}
BENCHMARK(BM_FillSymbolNameCombo)->Unit(benchmark::kMillisecond);

void BM_DrawSymbolPreview(benchmark::State& state) {
  SymbolProject& project = TheProject();
  if (!project.symbols) {
    state.SkipWithError("no project");
    return;
  }
  DSymbol s;
  s.SetName("BIG");
  auto dib = Dib::Create(640, 480, 8);
  std::mt19937 random(3);
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) dib->SetPixel(x, y, static_cast<int>(random() % 16));
  s.SetDIB(std::move(dib));
  project.symbols->AddSymbol(s);
  testsupport::ScreenTerminal terminal(640, 480, 16);
  FixedContext context;
  context.SetProject(project.doc->GetProject());
  context.SetTerminal(&terminal);
  const Dib* picture = project.symbols->FindByName("BIG")->GetDIB();
  SymbolPreview preview;
  RunBesideBareCost(
      state, "", 0,
      [&] {
        DrawSymbolPreview("BIG", preview);
        benchmark::DoNotOptimize(preview.Picture().bits());
      },
      [&] {
        long sum = 0;
        for (int y = 0; y < 480; ++y)
          for (int x = 0; x < 640; ++x) sum += picture->GetPixel(x, y);
        benchmark::DoNotOptimize(sum);
      });
}
BENCHMARK(BM_DrawSymbolPreview)->Unit(benchmark::kMillisecond);

void BM_CompressionRoundTrip(benchmark::State& state) {
  constexpr size_t kSize = 307200;
  std::vector<uint8_t> bitmap(kSize), back(kSize);
  for (size_t i = 0; i < kSize; ++i) bitmap[i] = static_cast<uint8_t>((i / 640) % 16 + (i % 640 > 320));
  RunBesideBareCost(
      state, "", 0,
      [&] {
        CompressionBuffers pack(kSize);
        std::memcpy(pack.Input(), bitmap.data(), kSize);
        size_t packed = 0, unpacked = 0;
        pack.Compress(kSize, packed);
        CompressionBuffers unpack(kSize);
        std::memcpy(unpack.Output(), pack.Output(), packed);
        if (!unpack.Decompress(packed, unpacked) || unpacked != kSize) state.SkipWithError("the round trip failed");
        std::memcpy(back.data(), unpack.Input(), kSize);
      },
      [&] {
        std::vector<uint8_t> in(kSize), out(kSize);
        std::memcpy(in.data(), bitmap.data(), kSize);
        std::memcpy(out.data(), in.data(), kSize);
        std::memcpy(back.data(), out.data(), kSize);
        benchmark::DoNotOptimize(back.data());
      });
}
BENCHMARK(BM_CompressionRoundTrip)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
