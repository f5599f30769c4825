// The text block editor on a free-running block of 2,000 rows: a keystroke
// with the caret on row 1,000 (the character typed and taken back again,
// the cells the engine draws again painted into a grid of characters) and
// the opening of the block's editor window offscreen. Beside each, in the
// same run, the bare cost: the same cells of the same rows copied into a
// grid from the rows' texts kept as plain strings, and an empty scroll
// window of the same size made and shown.

#include <benchmark/benchmark.h>

#include <QAbstractScrollArea>
#include <QApplication>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/BareCost.h"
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

// The cells of one row drawn again: its first and last column.
struct RowCells {
  int row, first, last;
};

class Grid : public TextEditorView {
 public:
  void DrawTextRun(int row, int column, const char* text, int length, bool) override {
    std::string& line = cells[static_cast<size_t>(row % kRows)];
    for (int i = 0; i < length && column + i < kColumns + 1; ++i) line[static_cast<size_t>(column + i)] = text[i];
    Touch(row, column, column + length - 1);
  }
  void FillCells(int row, int first, int last) override {
    std::string& line = cells[static_cast<size_t>(row % kRows)];
    for (int c = first; c <= last && c < kColumns + 1; ++c) line[static_cast<size_t>(c)] = ' ';
    Touch(row, first, last);
  }
  // Every row drawn since the last clearing, with the columns drawn in it.
  void Touch(int row, int first, int last) {
    first = std::max(first, 0), last = std::min(last, kColumns);
    for (RowCells& r : drawn)
      if (r.row == row) {
        r.first = std::min(r.first, first), r.last = std::max(r.last, last);
        return;
      }
    drawn.push_back({row, first, last});
  }
  void InvalidateCells(int r1, int c1, int r2, int c2, bool) override {
    if (engine) engine->RedrawCells(r1, c1, r2, c2);
  }
  TextEditingEngine* engine = nullptr;
  std::vector<std::string> cells = std::vector<std::string>(kRows, std::string(kColumns + 1, ' '));
  std::vector<RowCells> drawn;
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
  // The rows' texts as plain strings, each the width of the grid.
  std::vector<std::string> texts(2000);
  for (uint32_t r = 0; r < texts.size(); ++r) {
    w.block->RenderRowText(r, 0, kColumns, texts[r], kColumns + 1);
    texts[r].resize(kColumns + 1, ' ');
  }
  std::vector<std::string> bare(kRows, std::string(kColumns + 1, ' '));
  RunBesideBareCost(
      state, "keystrokes", 2, [&] { grid.drawn.clear(); },
      [&] {
        engine.TypeChar('x');
        engine.Backspace();
      },
      [&] {
        // The cells the two edits drew, copied from the rows' texts.
        for (const RowCells& r : grid.drawn)
          std::memcpy(&bare[static_cast<size_t>(r.row % kRows)][static_cast<size_t>(r.first)],
                      &texts[static_cast<size_t>(r.row) % texts.size()][static_cast<size_t>(r.first)],
                      static_cast<size_t>(r.last - r.first + 1));
        benchmark::DoNotOptimize(bare.data());
      });
  state.counters["rows drawn"] = static_cast<double>(grid.drawn.size());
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
