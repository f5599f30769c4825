// What the object dialogs and the colour scheme cost, each beside the bare
// cost of the same work measured in the same run:
// - opening the jump dialog on a project of 989 named blocks (aim: under
//   100 ms), beside adding the same 989 numbers and names to two combo
//   boxes at once;
// - applying a scheme to 200 blocks of 100 objects (aim: under 200 ms),
//   beside writing the same 20,000 colour numbers into a plain array.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>

#include <cstdlib>
#include <memory>
#include <vector>

#include "bench/BareCost.h"
#include "app/Document.h"
#include "app/ProgramSetup.h"
#include "dialogs/objects/ObjectDialogLaunchers.h"
#include "dialogs/objects/TextObjectDialogs.h"
#include "model/blocks/DBlock.h"
#include "model/blocks/DGraphicBlock.h"
#include "model/contents/BlockContainer.h"
#include "model/contents/Main.h"
#include "model/core/CurrentContext.h"
#include "model/core/DProject.h"
#include "model/core/ObjectTypeTable.h"
#include "support/ProjectTestHardware.h"
#include "support/TestProfile.h"
#include "ui/CDiaColorScheme.h"
#include "ui/DialogTemplate.h"

namespace {

void EnsureApplication() {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static int argc = 1;
  static char name[] = "bench_dialogs_objects";
  static char* argv[] = {name, nullptr};
  static QApplication* app = new QApplication(argc, argv);
  (void)app;
}

// A document of the project test terminal, one for both benchmarks: a
// second document template would take the first one's project for its new
// document (a template knows only its own documents), and both would delete
// it at exit.
struct BenchProject {
  BenchProject() {
    EnsureApplication();
    EnsureScratchProfile();
    RegisterProgramTypes();
    root = std::make_unique<DMain>();
    doc = tmpl->OpenDocumentFile(nullptr, true);
    blocks = doc ? dynamic_cast<DBlockContainer*>(doc->GetProject()->GetMember(DProject::kBlocks)) : nullptr;
  }
  testsupport::ProjectTestHardware hardware;
  std::unique_ptr<DMain> root;
  std::unique_ptr<CJVDocTemplate> tmpl = std::make_unique<CJVDocTemplate>();
  CJVWinDoc* doc = nullptr;
  DBlockContainer* blocks = nullptr;
};

BenchProject& TheProject() {
  static BenchProject project;
  return project;
}

void BM_OpenJumpDialog(benchmark::State& state) {
  BenchProject& project = TheProject();
  if (!project.blocks) {
    state.SkipWithError("no project");
    return;
  }
  CurrentProjectScope current(project.doc->GetProject());
  constexpr int kBlocks = 989;
  QStringList numbers, names;
  for (int n = 1; n <= kBlocks; ++n) {
    auto* block = dynamic_cast<DBlock*>(project.blocks->GetOrCreateBlock(static_cast<uint32_t>(n), false));
    if (!block) {
      state.SkipWithError("the blocks could not be made");
      return;
    }
    block->Name().Set("BLOCK" + std::to_string(n));
    numbers << QString::number(n);
    names << FromAnsi("BLOCK" + std::to_string(n));
  }
  DTxJump jump;
  jump.SetOwner(project.blocks->FindBlock(1));
  RunBesideBareCost(
      state, "blocks", kBlocks,
      [&] {
        CDiaTxJumpToAnotherBlock dlg(jump);
        dlg.InitDialog();
        benchmark::DoNotOptimize(dlg.Control(312));
      },
      [&] {
        QComboBox a, b;
        a.addItems(numbers);
        b.addItems(names);
        benchmark::DoNotOptimize(b.count());
      });
}
BENCHMARK(BM_OpenJumpDialog)->Unit(benchmark::kMillisecond);

void BM_ApplySchemeToProject(benchmark::State& state) {
  BenchProject& project = TheProject();
  if (!project.blocks) {
    state.SkipWithError("no project");
    return;
  }
  CurrentProjectScope current(project.doc->GetProject());
  constexpr int kBlocks = 200, kObjects = 100;
  std::vector<ColorProperty*> colours;
  for (int n = 1; n <= kBlocks; ++n) {
    // Past the jump benchmark's text blocks, which may share the document.
    auto* block = dynamic_cast<DGraphicBlock*>(project.blocks->GetOrCreateBlock(static_cast<uint32_t>(1000 + n), true));
    if (!block) {
      state.SkipWithError("the blocks could not be made");
      return;
    }
    for (int i = 0; i < kObjects; ++i) {
      DBase* rectangle = TypeTableFindFactory(49);
      block->AddTail(rectangle);
      ForEachWalkerEntry(*rectangle, [&](PropertyWalkerEntry& e) {
        if (e.property->IsKind(kKindColor)) colours.push_back(static_cast<ColorProperty*>(e.property));
        return true;
      });
    }
  }
  DefaultColorTable table;
  for (int i = 0; i < DefaultColorTable::kEntries; ++i) table.SetColor(i, 9);
  std::vector<uint32_t> plain(static_cast<size_t>(kBlocks) * kObjects);
  RunBesideBareCost(
      state, "objects", kBlocks * kObjects,
      [&] {
        for (ColorProperty* c : colours) c->Set(2);
      },
      [&] { benchmark::DoNotOptimize(ApplySchemeToProject(table, true)); },
      [&] {
        for (uint32_t& c : plain) c = table.GetColor(50);
        benchmark::DoNotOptimize(plain.data());
      });
}
BENCHMARK(BM_ApplySchemeToProject)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
