// The graphic block editor on a 640 x 480 terminal with 1,000 mixed objects
// (rectangles, ellipses, lines, static texts): a full repaint at zoom 2 into
// the window, a move step of 50 selected objects in the editor's window
// (drawn where they go, the step painted), a press (its undo snapshot), and
// copy and paste of 500 objects. Each reports beside it the bare cost of
// the same work in the same run, the same pixels or bytes handled the
// plainest way:
// - repaint and move step: the block's terminal pixels (drawn once
//   beforehand) of the area drawn again copied into an 8-bit picture and
//   that picture drawn into the window at the zoom;
// - press: the block's archived bytes copied with memcpy;
// - copy and paste: the 500 objects' clipboard record copied with memcpy
//   into a buffer (the copy) and out of it again (the paste).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTest>

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "bench/BareCost.h"
#include "bench/editors/PlainPixels.h"
#include "bench/editors/ThousandObjects.h"

#include "app/Document.h"
#include "app/ProgramSetup.h"
#include "editors/BlockClipboard.h"
#include "editors/CGraphEditor.h"
#include "editors/CViewGraph.h"
#include "editors/EditorCanvas.h"
#include "editors/GraphEditorView.h"
#include "model/blocks/DGraphicBlock.h"
#include "model/contents/BlockContainer.h"
#include "model/contents/Main.h"
#include "model/contents/ProjectAccess.h"
#include "model/core/CurrentContext.h"
#include "model/core/DProject.h"
#include "platform/Archive.h"
#include "render/Dib.h"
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
    RegisterGraphicBlockEditor();
    root = std::make_unique<DMain>();
    doc = tmpl.OpenDocumentFile(nullptr, true);
    project = doc->GetProject();
    project->SetHardware(kTerminal, DriverIdentity("test_drv", "TEST", "TEST-PLC"));
    project->CreateMembers();
    // The screen alone in its frame, at the margins of 10.
    project->ShowTerminalAround().Set(false);
    ReplaceCurrentProject(project);
    DBlockContainer* blocks = ProjectAccess::Find(project)->GetBlockContainer();
    full = dynamic_cast<DGraphicBlock*>(blocks->GetOrCreateBlock(20, true));
    AddThousandObjects(*full);
  }
  ~World() {
    ReplaceCurrentProject(nullptr);
    tmpl.CloseAllDocumentsWithoutAsking();
  }
  // The block's terminal pixels, drawn once.
  std::unique_ptr<Dib> Pixels() const { return RenderBlockOffScreen(project, *full); }

  testsupport::ProjectTestHardware hardware;
  std::unique_ptr<DMain> root;
  CJVDocTemplate tmpl;
  CJVWinDoc* doc = nullptr;
  DProject* project = nullptr;
  DGraphicBlock* full = nullptr;
};

World& TheWorld() {
  static World world;
  return world;
}

// A full repaint at zoom 2: the block drawn into the canvas, the canvas into
// the editor's picture, the picture into the window; beside it the same
// pixels copied from the 8-bit pixels of the block into the window.
void BM_FullRepaintZoom2(benchmark::State& state) {
  World& w = TheWorld();
  Editor e(*w.project, *w.full);
  QPainter painter(&e.view.image);
  e.canvas.SetDevice(&painter);
  const DRect all(0, 0, e.canvas.GetTerminalWidth() - 1, e.canvas.GetTerminalHeight() - 1);
  // What the window shows: a picture of its own, with its own painter.
  QImage window(e.view.image.size(), QImage::Format_RGB32);
  QPainter windowPainter(&window);
  const std::unique_ptr<Dib> pixels = w.Pixels();
  PlainPixels plain(*pixels, 2, QPoint(10, 10));
  RunBesideBareCost(
      state, "repaints", 1,
      [&] {
        {
          CanvasScope scope(e.canvas, true);
          e.canvas.DrawArea(all, false);
          e.canvas.CopyToWindow(&all);
        }
        windowPainter.drawImage(QPoint(0, 0), e.view.image);
      },
      [&] {
        plain.Write(window, QRect(0, 0, pixels->GetWidth(), pixels->GetHeight()));
        benchmark::DoNotOptimize(window.constBits());
      });
  e.canvas.SetDevice(nullptr);
}
BENCHMARK(BM_FullRepaintZoom2)->Unit(benchmark::kMillisecond);

// Selects the first `count` objects of the block.
void SelectFirst(CGraphEditor& editor, DGraphicBlock& block, int count) {
  editor.ClearSelection();
  int n = 0;
  DContainer::Position pos;
  for (DBase* c = block.GetFirstChild(pos); c && n < count; c = block.GetNextChild(pos), ++n)
    editor.AddToSelection(dynamic_cast<DGrObject*>(c));
}

// Counts the paints of one widget.
class PaintCount : public QObject {
 public:
  explicit PaintCount(QWidget* w) : widget_(w) { w->installEventFilter(this); }
  bool eventFilter(QObject* o, QEvent* e) override {
    if (o == widget_ && e->type() == QEvent::Paint) ++paints;
    return false;
  }
  // The event loop run until the widget has painted once more and then
  // until a turn of it brings no paint: whatever the step asked to show is
  // shown (a first paint at once may come before the step's drawing).
  void UntilSettled() {
    const int before = paints;
    for (int turn = 0; turn < 100 && paints == before; ++turn) QApplication::processEvents();
    for (int turn = 0; turn < 20; ++turn) {
      const int seen = paints;
      QApplication::processEvents();
      if (paints == seen) break;
    }
  }
  int paints = 0;

 private:
  QWidget* widget_;
};

// A plain window showing the 8-bit pixels of a terminal rectangle.
class PlainWindow : public QWidget {
 public:
  explicit PlainWindow(PlainPixels& pixels) : pixels_(pixels) { setAttribute(Qt::WA_OpaquePaintEvent); }
  QRect terminal;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    pixels_.Show(painter, terminal);
  }

 private:
  PlainPixels& pixels_;
};

// A move step of 50 selected objects in the editor's window, the objects
// drawn where the step puts them (not in draft mode): the mouse moved with
// the button down to the window painted. Beside it the area the step draws
// again (the objects' old and new places) copied from the block's 8-bit
// pixels into a plain window of the same size.
void BM_MoveStep50Selected(benchmark::State& state) {
  World& w = TheWorld();
  DMain* main = GetCurrentMain();
  const int draft = main ? main->GetDraftMoveAndSize() : 0;
  if (main) main->SetDraftMoveAndSize(0);
  CViewGraph view(*w.doc, w.full->GetNumber());
  view.resize(1320, 1000);
  view.OnInitialUpdate();
  view.show();
  PaintCount paints(view.viewport());
  paints.UntilSettled();
  SelectFirst(view.Editor(), *w.full, 50);
  const DRect first = view.Editor().GetFirstSelected()->GetRect();
  const QPoint start = view.Canvas().ToWindowPoint(DPoint(first.Left() + 1, first.Top() + 1));
  QTest::mousePress(view.viewport(), Qt::LeftButton, {}, start);
  QTest::mouseMove(view.viewport(), start + QPoint(4, 4));
  paints.UntilSettled();
  // The area a step draws again: the objects' places, a step's offset wider.
  DRect moved;
  bool any = false;
  for (DGrObject* o : view.Editor().Dragged()) {
    DRect r = o->GetDrawRect();
    r.Normalize();
    if (!any)
      moved = r, any = true;
    else
      moved.IncludeRect(r);
  }
  const std::unique_ptr<Dib> pixels = w.Pixels();
  PlainPixels plainPixels(*pixels, view.GetZoom(), view.Canvas().ToWindowPoint(DPoint(0, 0)));
  PlainWindow plain(plainPixels);
  plain.terminal = QRect(QPoint(moved.Left() - 10, moved.Top() - 10), QPoint(moved.Right() + 10, moved.Bottom() + 10));
  plain.resize(view.viewport()->size());
  plain.show();
  PaintCount plainPaints(&plain);
  plainPaints.UntilSettled();
  const QRect plainArea = plainPixels.Map(plain.terminal);
  int step = 0;
  RunBesideBareCost(
      state, "steps", 1,
      [&] {
        QTest::mouseMove(view.viewport(), start + QPoint(6 + (++step % 2) * 2, 6));
        paints.UntilSettled();
      },
      [&] {
        plain.update(plainArea);
        plainPaints.UntilSettled();
      });
  QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, start + QPoint(6, 6));
  QApplication::processEvents();
  view.Editor().Undo();
  if (main) main->SetDraftMoveAndSize(draft);
}
BENCHMARK(BM_MoveStep50Selected)->Unit(benchmark::kMillisecond);

// A press's undo snapshot of the block; beside it, the block's archived
// bytes copied with memcpy.
void BM_PressSnapshot(benchmark::State& state) {
  World& w = TheWorld();
  Editor full(*w.project, *w.full);
  Archive ar;
  w.full->Serialize(ar);
  const std::vector<uint8_t> bytes = ar.GetData();
  std::vector<uint8_t> copy(bytes.size());
  RunBesideBareCost(
      state, "snapshots", 1,
      [&] {
        full.editor.PushUndo();
        full.editor.DropLastUndo();
      },
      [&] {
        std::memcpy(copy.data(), bytes.data(), bytes.size());
        benchmark::DoNotOptimize(copy.data());
      });
  state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_PressSnapshot)->Unit(benchmark::kMillisecond);

// Copy and paste of 500 objects; beside it, their clipboard record copied
// into a buffer and out of it again. Each paste is undone outside the
// timing.
void BM_CopyPaste500(benchmark::State& state) {
  World& w = TheWorld();
  Editor e(*w.project, *w.full);
  SelectFirst(e.editor, *w.full, 500);
  std::unique_ptr<DGraphicBlock> selection = e.editor.CopySelectionAsBlock();
  const std::vector<uint8_t> record = WriteClipboardRecord(*selection);
  std::vector<uint8_t> clipboard(record.size()), pasted(record.size());
  bool isPasted = false;
  auto undo = [&] {
    if (isPasted) e.editor.Undo();
    isPasted = false;
  };
  RunBesideBareCost(
      state, "objects", 500, undo,
      [&] {
        SelectFirst(e.editor, *w.full, 500);
        e.editor.Copy();
        e.editor.Paste();
        isPasted = true;
      },
      undo,
      [&] {
        std::memcpy(clipboard.data(), record.data(), record.size());
        std::memcpy(pasted.data(), clipboard.data(), clipboard.size());
        benchmark::DoNotOptimize(pasted.data());
      });
  undo();
  state.counters["bytes"] = static_cast<double>(record.size());
}
BENCHMARK(BM_CopyPaste500)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
