// The text block editor on a free-running block of 2,000 rows: a keystroke
// with the caret on row 1,000 (the character typed and taken back again,
// the visible rows painted into a grid of characters) and the opening of
// the block's editor window offscreen. Beside each, in the same run, the
// bare cost: the visible rows copied into the same grid, and an empty
// scroll window of the same size made and shown.

#include <benchmark/benchmark.h>

#include <QAbstractScrollArea>
#include <QApplication>

#include <memory>
#include <string>
#include <vector>

#include "../BareCost.h"
#include "app/Document.h"
#include "app/ProgramSetup.h"
#include "editors/CViewText.h"
#include "editors/TextEditingEngine.h"
#include "editors/TextEditorView.h"
#include "model/blocks/DTextBlock.h"
#include "model/contents/BlockContainer.h"
#include "model/contents/Main.h"
#include "model/contents/ProjectAccess.h"
#include "model/core/CurrentContext.h"
#include "model/core/DProject.h"
#include "support/ProjectTestHardware.h"
#include "support/QtTestApplication.h"

namespace {

constexpr int kTerminal = 36;  // 320 x 240, rows of 40 cells
constexpr int kRows = 40, kColumns = 80;

class Grid : public TextEditorView {
 public:
  void DrawTextRun(int row, int column, const char* text, int length, bool) override {
    std::string& line = cells[static_cast<size_t>(row % kRows)];
    for (int i = 0; i < length && column + i < kColumns + 1; ++i) line[static_cast<size_t>(column + i)] = text[i];
  }
  void FillCells(int row, int first, int last) override {
    std::string& line = cells[static_cast<size_t>(row % kRows)];
    for (int c = first; c <= last && c < kColumns + 1; ++c) line[static_cast<size_t>(c)] = ' ';
  }
  void InvalidateCells(int r1, int c1, int r2, int c2, bool) override {
    if (engine) engine->RedrawCells(r1, c1, r2, c2);
  }
  TextEditingEngine* engine = nullptr;
  std::vector<std::string> cells = std::vector<std::string>(kRows, std::string(kColumns + 1, ' '));
};

struct World {
  World() {
    uitest::EnsureApplication();
    RegisterProgramTypes();
    RegisterTextBlockEditor();
    root = std::make_unique<DMain>();
    doc = tmpl.OpenDocumentFile(nullptr, true);
    project = doc->GetProject();
    project->SetHardware(kTerminal, DriverIdentity("test_drv", "TEST", "TEST-PLC"));
    project->CreateMembers();
    ReplaceCurrentProject(project);
    DBlockContainer* blocks = ProjectAccess::Find(project)->GetBlockContainer();
    block = dynamic_cast<DTextBlock*>(blocks->GetOrCreateBlock(30, false));
    for (uint32_t r = 0; r < 2000; ++r) block->InsertString(r, 0, "Row " + std::to_string(r) + " of the block, tank level ok");
    block->AddMissingLineBreaks();
  }
  testsupport::ProjectTestHardware hardware;
  std::unique_ptr<DMain> root;
  CJVDocTemplate tmpl;
  CJVWinDoc* doc = nullptr;
  DProject* project = nullptr;
  DTextBlock* block = nullptr;
};

World& TheWorld() {
  static World world;
  return world;
}

void BM_KeystrokeOnRow1000Of2000(benchmark::State& state) {
  World& w = TheWorld();
  Grid grid;
  TextEditingEngine engine;
  engine.SetProject(w.project);
  engine.SetView(&grid);
  engine.SetBlock(w.block);
  grid.engine = &engine;
  engine.SetVisibleSize(kRows, kColumns);
  engine.MoveCaret(1000, 5, false);
  std::vector<std::string> bare(kRows, std::string(kColumns + 1, ' '));
  std::string row;
  RunBesideBareCost(
      state, "keystrokes", 2,
      [&] {
        engine.TypeChar('x');
        engine.Backspace();
      },
      [&] {
        // The visible rows rendered and copied, twice (two edits).
        for (int pass = 0; pass < 2; ++pass)
          for (int r = 0; r < kRows; ++r) {
            w.block->RenderRowText(static_cast<uint32_t>(engine.GetTopRow() + r), 0, kColumns, row, kColumns + 1);
            bare[static_cast<size_t>(r)].replace(0, row.size(), row);
          }
        benchmark::DoNotOptimize(bare.data());
      });
}
BENCHMARK(BM_KeystrokeOnRow1000Of2000)->Unit(benchmark::kMicrosecond);

void BM_OpenEditorOf2000Rows(benchmark::State& state) {
  World& w = TheWorld();
  RunBesideBareCost(
      state, "windows", 1,
      [&] {
        CViewText view(*w.doc, w.block->GetNumber());
        view.resize(640, 480);
        view.OnInitialUpdate();
        view.show();
        view.viewport()->repaint();
      },
      [&] {
        QAbstractScrollArea plain;
        plain.resize(640, 480);
        plain.show();
        plain.viewport()->repaint();
      });
}
BENCHMARK(BM_OpenEditorOf2000Rows)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
