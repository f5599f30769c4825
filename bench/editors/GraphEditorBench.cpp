// The graphic block editor on a 640 x 480 terminal with 1,000 mixed objects
// (rectangles, ellipses, lines, static texts): a full repaint at zoom 2, a
// move step of 50 selected objects, a press (its undo snapshot), and copy
// and paste of 500 objects. Each has a bare case beside it in the same
// run: the same work on an empty block (repaint, snapshot), the rubber band
// (move step), one object (copy and paste).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <memory>

#include "app/ProgramSetup.h"
#include "editors/CGraphEditor.h"
#include "editors/EditorCanvas.h"
#include "editors/GraphEditorView.h"
#include "model/blocks/DGraphicBlock.h"
#include "model/blocks/graphic/Shapes.h"
#include "model/blocks/graphic/StaticTexts.h"
#include "model/contents/BlockContainer.h"
#include "model/contents/Main.h"
#include "model/contents/ProjectAccess.h"
#include "model/core/CurrentContext.h"
#include "model/core/DProject.h"
#include "support/ProjectTestHardware.h"
#include "support/QtTestApplication.h"

namespace {

constexpr int kTerminal = 28;  // 640 x 480, 256 colours

class Surface : public GraphEditorView {
 public:
  QPainter* FetchSurface() override {
    painter = std::make_unique<QPainter>(&image);
    return painter.get();
  }
  void ReleaseSurface() override { painter.reset(); }
  void InvalidateWindow(const QRect&) override {}
  QSize ClientSize() const override { return image.size(); }
  QImage image{1300, 980, QImage::Format_RGB32};
  std::unique_ptr<QPainter> painter;
};

struct Editor {
  explicit Editor(DProject& project, DGraphicBlock& block) {
    canvas.Attach(&view, &project, &block, &editor);
    canvas.SetZoom(2, 2);
    canvas.SetMargins(10, 10, 10, 10);
    editor.SetBlock(&block);
    editor.SetCanvas(&canvas);
  }
  Surface view;
  EditorCanvas canvas;
  CGraphEditor editor;
};

struct World {
  World() {
    uitest::EnsureApplication();
    RegisterProgramTypes();
    root = std::make_unique<DMain>();
    project = std::make_unique<DProject>(kTerminal, DriverIdentity("test_drv", "TEST", "TEST-PLC"));
    project->CreateMembers();
    ReplaceCurrentProject(project.get());
    if (DMain* main = GetCurrentMain()) main->SetDraftMoveAndSize(1);
    DBlockContainer* blocks = ProjectAccess::Find(project.get())->GetBlockContainer();
    full = dynamic_cast<DGraphicBlock*>(blocks->GetOrCreateBlock(20, true));
    empty = dynamic_cast<DGraphicBlock*>(blocks->GetOrCreateBlock(21, true));
    for (int i = 0; i < 1000; ++i) {
      const int x = (i * 37) % 600, y = (i * 53) % 440;
      DGrObject* o = nullptr;
      switch (i % 4) {
        case 0: o = new DGrRectangle; break;
        case 1: o = new DGrEllipse; break;
        case 2: o = new DGrLine; break;
        default: {
          auto* t = new DGrStaticText;
          t->m_Text.Set("Motor " + std::to_string(i));
          o = t;
        }
      }
      if (i % 4 == 3) {
        o->SetRowOrX(x);
        o->SetColOrY(y);
      } else {
        o->SetRectFromPoints(DPoint(x, y), DPoint(x + 30, y + 20));
      }
      full->AddTail(o);
    }
  }
  testsupport::ProjectTestHardware hardware;
  std::unique_ptr<DMain> root;
  std::unique_ptr<DProject> project;
  DGraphicBlock* full = nullptr;
  DGraphicBlock* empty = nullptr;
};

World& TheWorld() {
  static World world;
  return world;
}

void Repaint(benchmark::State& state, bool withObjects) {
  World& w = TheWorld();
  Editor e(*w.project, withObjects ? *w.full : *w.empty);
  QPainter painter(&e.view.image);
  e.canvas.SetDevice(&painter);
  const DRect all(0, 0, e.canvas.GetTerminalWidth() - 1, e.canvas.GetTerminalHeight() - 1);
  for (auto _ : state) {
    CanvasScope scope(e.canvas, true);
    e.canvas.DrawArea(all, false);
    e.canvas.CopyToWindow(&all);
  }
  e.canvas.SetDevice(nullptr);
}
void BM_FullRepaintZoom2(benchmark::State& state) { Repaint(state, true); }
void BM_FullRepaintZoom2_Bare(benchmark::State& state) { Repaint(state, false); }
BENCHMARK(BM_FullRepaintZoom2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullRepaintZoom2_Bare)->Unit(benchmark::kMillisecond);

void MoveStep(benchmark::State& state, bool selection) {
  World& w = TheWorld();
  Editor e(*w.project, *w.full);
  int n = 0;
  DContainer::Position pos;
  if (selection)
    for (DBase* c = w.full->GetFirstChild(pos); c && n < 50; c = w.full->GetNextChild(pos), ++n)
      e.editor.AddToSelection(dynamic_cast<DGrObject*>(c));
  const DRect r = e.editor.GetFirstSelected() ? e.editor.GetFirstSelected()->GetRect() : DRect(600, 460, 600, 460);
  const QPoint start = e.canvas.ToWindowPoint(DPoint(r.Left() + 1, r.Top() + 1));
  CanvasScope scope(e.canvas);
  e.editor.Press(start);
  e.editor.Move(start + QPoint(4, 4));
  int step = 0;
  for (auto _ : state) e.editor.Move(start + QPoint(6 + (++step % 2) * 2, 6));
  e.editor.Release(start);
  e.editor.Undo();
}
void BM_MoveStep50Selected(benchmark::State& state) { MoveStep(state, true); }
void BM_MoveStep50Selected_Bare(benchmark::State& state) { MoveStep(state, false); }
BENCHMARK(BM_MoveStep50Selected)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MoveStep50Selected_Bare)->Unit(benchmark::kMillisecond);

void Press(benchmark::State& state, bool withObjects) {
  World& w = TheWorld();
  Editor e(*w.project, withObjects ? *w.full : *w.empty);
  for (auto _ : state) {
    e.editor.PushUndo();
    e.editor.DropLastUndo();
  }
}
void BM_PressSnapshot(benchmark::State& state) { Press(state, true); }
void BM_PressSnapshot_Bare(benchmark::State& state) { Press(state, false); }
BENCHMARK(BM_PressSnapshot)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PressSnapshot_Bare)->Unit(benchmark::kMillisecond);

void CopyPaste(benchmark::State& state, int count) {
  World& w = TheWorld();
  Editor e(*w.project, *w.full);
  const int before = w.full->GetChildCount();
  for (auto _ : state) {
    e.editor.ClearSelection();
    int n = 0;
    DContainer::Position pos;
    for (DBase* c = w.full->GetFirstChild(pos); c && n < count; c = w.full->GetNextChild(pos), ++n)
      e.editor.AddToSelection(dynamic_cast<DGrObject*>(c));
    e.editor.Copy();
    e.editor.Paste();
    state.PauseTiming();
    e.editor.Undo();
    state.ResumeTiming();
  }
  benchmark::DoNotOptimize(before);
}
void BM_CopyPaste500(benchmark::State& state) { CopyPaste(state, 500); }
void BM_CopyPaste500_Bare(benchmark::State& state) { CopyPaste(state, 1); }
BENCHMARK(BM_CopyPaste500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyPaste500_Bare)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
