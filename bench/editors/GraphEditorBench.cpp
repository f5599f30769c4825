// The graphic block editor on a 640 x 480 terminal with 1,000 mixed objects
// (rectangles, ellipses, lines, static texts): a full repaint at zoom 2, a
// move step of 50 selected objects, a press (its undo snapshot), and copy
// and paste of 500 objects. Each reports beside it the bare cost of the same
// work in the same run: clearing and copying the same canvas (repaint), the
// rubber band (move step), the snapshot of an empty block (press), one
// object (copy and paste).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <memory>
#include <utility>

#include "bench/BareCost.h"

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

// A full repaint at zoom 2; beside it, the bare cost of the same canvas:
// clearing a picture of the zoomed terminal and copying it into the window.
void BM_FullRepaintZoom2(benchmark::State& state) {
  World& w = TheWorld();
  Editor e(*w.project, *w.full);
  QPainter painter(&e.view.image);
  e.canvas.SetDevice(&painter);
  const DRect all(0, 0, e.canvas.GetTerminalWidth() - 1, e.canvas.GetTerminalHeight() - 1);
  QImage canvas(e.canvas.GetTerminalWidth() * 2, e.canvas.GetTerminalHeight() * 2, QImage::Format_RGB32);
  QPainter window(&e.view.image);
  RunBesideBareCost(
      state, "", 0,
      [&] {
        CanvasScope scope(e.canvas, true);
        e.canvas.DrawArea(all, false);
        e.canvas.CopyToWindow(&all);
      },
      [&] {
        canvas.fill(Qt::white);
        window.drawImage(QPoint(10, 10), canvas);
        benchmark::DoNotOptimize(e.view.image.constBits());
      });
  e.canvas.SetDevice(nullptr);
}
BENCHMARK(BM_FullRepaintZoom2)->Unit(benchmark::kMillisecond);

// Selects the first `count` objects of the block.
void SelectFirst(Editor& e, DGraphicBlock& block, int count) {
  e.editor.ClearSelection();
  int n = 0;
  DContainer::Position pos;
  for (DBase* c = block.GetFirstChild(pos); c && n < count; c = block.GetNextChild(pos), ++n)
    e.editor.AddToSelection(dynamic_cast<DGrObject*>(c));
}

// A move step of 50 selected objects; beside it, the same step of the
// rubber band over the same block (nothing selected).
void BM_MoveStep50Selected(benchmark::State& state) {
  World& w = TheWorld();
  Editor moving(*w.project, *w.full);
  Editor band(*w.project, *w.full);
  SelectFirst(moving, *w.full, 50);
  const DRect r = moving.editor.GetFirstSelected()->GetRect();
  const QPoint start = moving.canvas.ToWindowPoint(DPoint(r.Left() + 1, r.Top() + 1));
  const QPoint empty = band.canvas.ToWindowPoint(DPoint(600, 460));
  auto begin = [](Editor& e, QPoint at) {
    CanvasScope scope(e.canvas);
    e.editor.Press(at);
    e.editor.Move(at + QPoint(4, 4));
  };
  begin(moving, start);
  begin(band, empty);
  int step = 0;
  RunBesideBareCost(
      state, "", 0,
      [&] {
        CanvasScope scope(moving.canvas);
        moving.editor.Move(start + QPoint(6 + (++step % 2) * 2, 6));
      },
      [&] {
        CanvasScope scope(band.canvas);
        band.editor.Move(empty + QPoint(6 + (step % 2) * 2, 6));
      });
  for (auto [e, at] : {std::pair{&moving, start}, std::pair{&band, empty}}) {
    CanvasScope scope(e->canvas);
    e->editor.Release(at);
  }
  moving.editor.Undo();
}
BENCHMARK(BM_MoveStep50Selected)->Unit(benchmark::kMillisecond);

// A press's undo snapshot of the block; beside it, the same snapshot of an
// empty block.
void BM_PressSnapshot(benchmark::State& state) {
  World& w = TheWorld();
  Editor full(*w.project, *w.full);
  Editor empty(*w.project, *w.empty);
  RunBesideBareCost(
      state, "", 0,
      [&] {
        full.editor.PushUndo();
        full.editor.DropLastUndo();
      },
      [&] {
        empty.editor.PushUndo();
        empty.editor.DropLastUndo();
      });
}
BENCHMARK(BM_PressSnapshot)->Unit(benchmark::kMillisecond);

// Copy and paste of 500 objects; beside it, the same of one object (the
// selection and the clipboard's own cost). Each paste is undone outside the
// timing.
void BM_CopyPaste500(benchmark::State& state) {
  World& w = TheWorld();
  Editor e(*w.project, *w.full);
  auto copyPaste = [&](int count) {
    SelectFirst(e, *w.full, count);
    e.editor.Copy();
    e.editor.Paste();
  };
  bool pasted = false;
  auto undo = [&] {
    if (pasted) e.editor.Undo();
    pasted = false;
  };
  RunBesideBareCost(
      state, "", 0, undo,
      [&] {
        copyPaste(500);
        pasted = true;
      },
      undo,
      [&] {
        copyPaste(1);
        pasted = true;
      });
  undo();
}
BENCHMARK(BM_CopyPaste500)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
