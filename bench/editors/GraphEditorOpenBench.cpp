// The graphic block editor inside the program (offscreen), on a block of
// 1,000 objects of a 640 x 480 terminal:
// - the double-click on the block's row of the block list to the editor's
//   window painted and settled (no event left for it);
// - a full repaint of the open editor, into the window (its viewport
//   painted, the picture copied into the window's backing store).
// Beside each, in the same run, the bare cost of the same pixels: what the
// window shows around the screen copied into it as one picture, and the
// block's terminal pixels (drawn once beforehand) copied into an 8-bit
// picture and drawn over it at the editor's zoom, in a plain child window
// of the same size opened in the same MDI area (open), or repainted
// (repaint). "draw once ms" is one drawing of the 1,000 objects into a
// terminal canvas, the part of the work no plainer way can spare; "zoom"
// the editor's zoom (2, the terminal's front around the screen).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QTest>
#include <QTreeWidget>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>

#include "bench/BareCost.h"
#include "bench/editors/PlainPixels.h"
#include "bench/editors/ThousandObjects.h"

#include "app/Application.h"
#include "app/ChildFrame.h"
#include "app/Document.h"
#include "app/MainFrame.h"
#include "app/ProgramSetup.h"
#include "drivers/host/DriverList.h"
#include "editors/CViewGraph.h"
#include "editors/EditorCanvas.h"
#include "model/blocks/DGraphicBlock.h"
#include "model/contents/BlockContainer.h"
#include "model/contents/ProjectAccess.h"
#include "model/core/CurrentContext.h"
#include "model/core/DProject.h"
#include "platform/Profile.h"
#include "render/Dib.h"
#include "support/QtTestApplication.h"
#include "support/TestProfile.h"
#include "ui/FullRowListCtrl.h"
#include "views/CViewBlockList.h"

namespace {

constexpr int kTerminal = 28;  // 640 x 480, 256 colours
constexpr uint32_t kBlock = 20;

// Counts the paints of the editors' windows and every event that reaches
// the watched frame or a widget inside it.
class Watch : public QObject {
 public:
  Watch() { QCoreApplication::instance()->installEventFilter(this); }
  ~Watch() override { QCoreApplication::instance()->removeEventFilter(this); }
  bool eventFilter(QObject* o, QEvent* e) override {
    if (!o->isWidgetType()) return false;
    auto* w = static_cast<QWidget*>(o);
    if (e->type() == QEvent::Paint && painted.contains(w)) ++paints;
    if (frame && (w == frame || frame->isAncestorOf(w))) ++events;
    return false;
  }
  // The widgets whose paints count: the editor's viewport, a plain picture.
  QList<QWidget*> painted;
  QWidget* frame = nullptr;
  int paints = 0;
  int events = 0;
};

// Runs the event loop until `painted` has painted and then until a turn of
// it brings the frame no event.
void SettlePainted(Watch& watch, QWidget* frame, QWidget* painted) {
  watch.frame = frame;
  watch.painted = {painted};
  watch.paints = 0;
  for (int turn = 0; turn < 1000 && watch.paints == 0; ++turn) QApplication::processEvents();
  for (int turn = 0; turn < 50; ++turn) {
    watch.events = 0;
    QApplication::processEvents();
    if (watch.events == 0) break;
  }
  watch.frame = nullptr;
  watch.painted.clear();
}

// The plainest showing of the same pixels: what the editor's window shows
// around the screen (the terminal's front, the ground) copied in as one
// picture, and the screen's pixels over it from the block's 8-bit pixels.
class PlainPicture : public QWidget {
 public:
  PlainPicture(const Dib& pixels, int zoom, QPoint origin, QImage around)
      : pixels_(pixels, zoom, origin), around_(std::move(around)) {
    setAttribute(Qt::WA_OpaquePaintEvent);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QPoint(0, 0), around_);
    pixels_.Show(painter, QRect(0, 0, 1 << 16, 1 << 16));
  }

 private:
  PlainPixels pixels_;
  QImage around_;
};

// What an open editor's window shows, with its zoom and where the screen
// starts in it.
struct Shown {
  explicit Shown(CViewGraph& view)
      : picture(view.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32)),
        zoom(view.GetZoom()),
        origin(view.Canvas().ToWindowPoint(DPoint(0, 0))) {}
  QImage picture;
  int zoom;
  QPoint origin;
};

// The program started on the terminal with a new project whose block 20
// holds the 1,000 objects, and its block list open with the block's row
// selected.
struct Program {
  Program() {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    uitest::EnsureApplication();
    EnsureScratchProfile();
    RegisterProgramTypes();
    RegisterBlockListView();
    RegisterGraphicBlockEditor();
    setenv("JV_DRIVER_REGISTRATION", JV_BUILD_REGISTRATION, 0);
    ResetDriverList();
    Profile::App().WriteProfileInt("Tip", "StartUp", 1);
    TerminalListEntry terminal;
    if (!FindTerminalListEntryByType(kTerminal, terminal)) return;
    Profile::App().WriteProfileString("General", "Terminal", terminal.name);
    if (!app.InitInstance({})) return;
    app.CloseSplash();
    app.OnFileNew();
    QApplication::processEvents();
    main = app.GetMainFrame();
    doc = GetActiveDocument();
    if (!main || !doc) return;
    // Room for the editor at zoom 2 with the terminal's front around the
    // screen, as on a large desktop screen.
    main->resize(2400, 1800);
    QApplication::processEvents();
    project = doc->GetProject();
    CurrentProjectScope scope(project);
    DBlockContainer* blocks = ProjectAccess::Find(project)->GetBlockContainer();
    block = dynamic_cast<DGraphicBlock*>(blocks->GetOrCreateBlock(kBlock, true));
    if (!block) return;
    AddThousandObjects(*block);
    if (!OpenBlockListView()) return;
    list = dynamic_cast<CViewBlockList*>(FindViewOfKind(kViewBlockList, 0));
    if (!list) return;
    list->Refresh();
    for (int row = 0; row < list->List().topLevelItemCount(); ++row)
      if (list->RowNumber(row) == kBlock) item = list->List().topLevelItem(row);
    QApplication::processEvents();
  }
  ~Program() {
    if (!main) return;
    app.GetDocTemplate().CloseAllDocumentsWithoutAsking();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    app.ExitInstance();
  }
  bool Ready() const { return item != nullptr; }

  // The double-click on the block's row.
  void DoubleClick() {
    QTreeWidget& tree = list->List();
    tree.scrollToItem(item);
    const QPoint at = tree.visualItemRect(item).center();
    // A window system's double-click: press and release, then the second
    // press (the double-click event) and its release.
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(tree.viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(tree.viewport(), Qt::LeftButton, {}, at);
  }
  CViewGraph* Editor() const { return dynamic_cast<CViewGraph*>(FindViewOfKind(kViewGraphicBlock, kBlock)); }
  void CloseEditor() {
    if (CViewGraph* view = Editor())
      if (QWidget* frame = view->parentWidget()) frame->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
  }
  // The block's terminal pixels drawn once, as the editor draws them.
  std::unique_ptr<Dib> Pixels() const {
    CurrentProjectScope scope(project);
    return RenderBlockOffScreen(project, *block);
  }
  // One drawing of the block into a terminal canvas, in milliseconds (the
  // fastest of a few).
  double DrawOnceMs() const {
    double best = 1e9;
    for (int i = 0; i < 5; ++i) {
      std::unique_ptr<Dib> pixels;
      best = std::min(best, Measure([&] { pixels = Pixels(); }).wall * 1000.0);
    }
    return best;
  }

  CJVWinApp app;
  CMainFrame* main = nullptr;
  CJVWinDoc* doc = nullptr;
  DProject* project = nullptr;
  DGraphicBlock* block = nullptr;
  CViewBlockList* list = nullptr;
  QTreeWidgetItem* item = nullptr;
};

// The block's editor opened by a double-click and settled; null (the
// benchmark skipped) when the program or the editor did not come.
CViewGraph* OpenEditor(benchmark::State& state, Program& program, Watch& watch) {
  if (!program.Ready()) {
    state.SkipWithError("the program did not start with the block in its list");
    return nullptr;
  }
  program.DoubleClick();
  CViewGraph* view = program.Editor();
  if (!view) {
    state.SkipWithError("the double-click opened no editor");
    return nullptr;
  }
  SettlePainted(watch, view->parentWidget(), view->viewport());
  return view;
}

void BM_DoubleClickToPaintedEditor(benchmark::State& state) {
  Program program;
  Watch watch;
  // One opening beforehand: the frame's size for the plain window, and the
  // first-use costs (fonts, pictures) out of the figure.
  CViewGraph* first = OpenEditor(state, program, watch);
  if (!first) return;
  const QSize frameSize = first->parentWidget()->size();
  const Shown shown(*first);
  program.CloseEditor();
  const std::unique_ptr<Dib> pixels = program.Pixels();
  QMdiSubWindow* plain = nullptr;
  auto closePlain = [&] {
    if (plain) plain->close();
    plain = nullptr;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
  };
  RunBesideBareCost(
      state, "opens", 1,
      [&] {
        program.CloseEditor();
        closePlain();
      },
      [&] {
        program.DoubleClick();
        CViewGraph* view = program.Editor();
        if (!view) return state.SkipWithError("the double-click opened no editor");
        SettlePainted(watch, view->parentWidget(), view->viewport());
      },
      [&] {
        program.CloseEditor();
        closePlain();
      },
      [&] {
        plain = new QMdiSubWindow;
        plain->setAttribute(Qt::WA_DeleteOnClose);
        auto* picture = new PlainPicture(*pixels, shown.zoom, shown.origin, shown.picture);
        plain->setWidget(picture);
        program.main->MdiArea().addSubWindow(plain);
        plain->resize(frameSize);
        plain->show();
        program.main->MdiArea().setActiveSubWindow(plain);
        SettlePainted(watch, plain, picture);
      });
  closePlain();
  state.counters["draw once ms"] = program.DrawOnceMs();
  state.counters["zoom"] = shown.zoom;
}
BENCHMARK(BM_DoubleClickToPaintedEditor)->Unit(benchmark::kMillisecond);

void BM_FullRepaintIntoWindow(benchmark::State& state) {
  Program program;
  Watch watch;
  CViewGraph* view = OpenEditor(state, program, watch);
  if (!view) return;
  const std::unique_ptr<Dib> pixels = program.Pixels();
  const Shown shown(*view);
  PlainPicture plain(*pixels, shown.zoom, shown.origin, shown.picture);
  plain.resize(view->viewport()->size());
  plain.show();
  SettlePainted(watch, &plain, &plain);
  watch.painted = {view->viewport(), &plain};
  RunBesideBareCost(
      state, "repaints", 1,
      [&] {
        view->InvalidateWindow(QRect());
        view->viewport()->repaint();
      },
      [&] { plain.repaint(); });
  if (watch.paints < 2 * static_cast<int>(state.iterations()))
    state.SkipWithError("a repaint did not paint");
  state.counters["draw once ms"] = program.DrawOnceMs();
  state.counters["zoom"] = shown.zoom;
}
BENCHMARK(BM_FullRepaintIntoWindow)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
