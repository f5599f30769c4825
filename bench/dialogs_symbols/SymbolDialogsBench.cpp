// The Multisymbol dialog opening on a project of 2,000 symbols (aim: under
// 150 ms): the dialog made and initialised as the launcher does, its eight
// symbol combos filled with the 2,000 project names and the terminal's
// built-in ones, the preview drawn. Beside it, the bare cost of the same
// work: the same names added at once to eight plain combo boxes.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>

#include <cstdlib>
#include <memory>

#include "bench/BareCost.h"
#include "app/Document.h"
#include "app/ProgramSetup.h"
#include "dialogs/objects/GraphicSymbolDialogs.h"
#include "model/blocks/DGraphicBlock.h"
#include "model/contents/BlockContainer.h"
#include "model/contents/Main.h"
#include "model/contents/Symbol.h"
#include "model/contents/SymbolContainer.h"
#include "model/core/CurrentContext.h"
#include "model/core/DProject.h"
#include "render/Dib.h"
#include "platform/Profile.h"
#include "support/ProjectTestHardware.h"
#include "support/RecordingPrompt.h"
#include "support/TestProfile.h"
#include "terminal/models/TerminalModel.h"
#include "ui/DialogTemplate.h"

namespace {

void EnsureApplication() {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static int argc = 1;
  static char name[] = "bench_dialogs_symbols";
  static char* argv[] = {name, nullptr};
  static QApplication* app = new QApplication(argc, argv);
  (void)app;
}

// A project on a colour terminal with 2,000 symbols and a multisymbol in a
// graphic block.
struct SymbolProject {
  SymbolProject() {
    EnsureApplication();
    EnsureScratchProfile();
    RegisterProgramTypes();
    Profile::App().DeleteProfileKey("General", "Terminal");
    DriverIdentity("test_drv", "TEST", "TEST-PLC").SaveAsDefault();
    root = std::make_unique<DMain>();
    doc = tmpl->OpenDocumentFile(nullptr, true);
    if (!doc) return;
    DProject* project = doc->GetProject();
    ReplaceCurrentProject(project);
    if (!project->SetHardware(36, DriverIdentity("test_drv", "TEST", "TEST-PLC"))) return;
    project->CreateMembers();
    symbols = dynamic_cast<DSymbolContainer*>(project->GetMember(DProject::kSymbols));
    auto* blocks = dynamic_cast<DBlockContainer*>(project->GetMember(DProject::kBlocks));
    auto* block = blocks ? dynamic_cast<DGraphicBlock*>(blocks->GetOrCreateBlock(20, true)) : nullptr;
    if (!symbols || !block) return;
    for (int i = 0; i < 2000; ++i) {
      DSymbol s;
      s.SetName("SYM" + std::to_string(i));
      s.SetDIB(Dib::Create(8, 8, 8));
      symbols->AddSymbol(s);
    }
    object = new DGrMultiSymbol;
    object->m_Symbol[0].Set("SYM1");
    block->AddTail(object);
  }
  testsupport::ProjectTestHardware hardware;
  testsupport::RecordingPrompt prompt;
  std::unique_ptr<DMain> root;
  std::unique_ptr<CJVDocTemplate> tmpl = std::make_unique<CJVDocTemplate>();
  CJVWinDoc* doc = nullptr;
  DSymbolContainer* symbols = nullptr;
  DGrMultiSymbol* object = nullptr;
};

void BM_MultisymbolDialogOpening(benchmark::State& state) {
  static SymbolProject project;
  if (!project.object || project.symbols->GetChildCount() != 2000) {
    state.SkipWithError("the project's symbols could not be made");
    return;
  }
  QStringList names;
  project.symbols->ForEachChild([&](const DBase& s) { names << FromAnsi(static_cast<const DSymbol&>(s).GetName()); });
  if (TerminalModel* terminal = GetCurrentTerminal()) {
    BuiltInSymbolEntry entry;
    for (int i = 0; terminal->GetBuiltInSymbol(i, entry); ++i)
      if (entry.name) names << FromAnsi(entry.name);
  }
  RunBesideBareCost(
      state, "dialogs", 1,
      [&] {
        CDiaGrMultisymbol dlg(*project.object, nullptr);
        benchmark::DoNotOptimize(dlg.InitDialog());
      },
      [&] {
        QComboBox combos[8];
        for (QComboBox& combo : combos) {
          combo.setEditable(true);
          combo.addItems(names);
        }
        benchmark::DoNotOptimize(combos[7].count());
      });
}
BENCHMARK(BM_MultisymbolDialogOpening)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
