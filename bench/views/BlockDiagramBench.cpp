// The block manager's diagram of 500 graphic blocks joined by 1,500 jumps:
// a new layout with metrics and routes, RefreshBlock after one added jump,
// and DrawAll at 100 % into a full-screen window, as the view paints it. Beside each, the bare cost of the same work in the
// same run: the 1,500 references read straight from the blocks (layout),
// the one block's objects walked (refresh), the same boxes and routes drawn
// as plain rectangles and polylines (drawing).

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QPolygon>

#include <memory>
#include <vector>

#include "bench/BareCost.h"
#include "app/ProgramSetup.h"
#include "model/blocks/DBlock.h"
#include "model/blocks/graphic/TextFields.h"
#include "model/contents/BlockContainer.h"
#include "model/contents/Main.h"
#include "model/contents/ProjectAccess.h"
#include "model/core/CurrentContext.h"
#include "model/core/DProject.h"
#include "support/ProjectTestHardware.h"
#include "support/QtTestApplication.h"
#include "views/BlockDiagramLayout.h"

namespace {

constexpr int kTerminal = 23;  // graphic jumps
constexpr int kBlocks = 500;
constexpr int kJumpsPerBlock = 3;

struct World {
  World() {
    uitest::EnsureApplication();
    RegisterProgramTypes();
    BlockDiagramLayout::InstallLinkAdder();
    root = std::make_unique<DMain>();
    project = std::make_unique<DProject>(kTerminal, DriverIdentity("test_drv", "TEST", "TEST-PLC"));
    project->CreateMembers();
    ReplaceCurrentProject(project.get());
    blocks = ProjectAccess::Find(project.get())->GetBlockContainer();
    for (int n = 0; n < kBlocks; ++n) blocks->GetOrCreateBlock(static_cast<uint32_t>(n), true);
    // A tree (each block reached from its parent) and two more jumps to
    // blocks further on or back.
    for (int n = 0; n < kBlocks; ++n) {
      DBlock* b = Block(n);
      const int targets[kJumpsPerBlock] = {2 * n + 1 < kBlocks ? 2 * n + 1 : (n * 7) % kBlocks, (n * 13 + 5) % kBlocks,
                                           (n * 31 + 11) % kBlocks};
      for (int t : targets) {
        auto* jump = new DGrJump;
        jump->m_BlockNo.Set(static_cast<uint32_t>(t));
        b->AddTail(jump);
      }
    }
  }
  DBlock* Block(int n) { return dynamic_cast<DBlock*>(blocks->FindBlock(static_cast<uint32_t>(n))); }

  testsupport::ProjectTestHardware hardware;
  std::unique_ptr<DMain> root;
  std::unique_ptr<DProject> project;
  DBlockContainer* blocks = nullptr;
};

World& TheWorld() {
  static World world;
  return world;
}

// The references read the plainest way: every jump's target number.
std::vector<uint32_t> ReadReferences(World& w) {
  std::vector<uint32_t> targets;
  targets.reserve(kBlocks * kJumpsPerBlock);
  w.blocks->ForEachChild([&](const DBase& b) {
    if (auto* block = dynamic_cast<const DBlock*>(&b))
      block->ForEachChild([&](const DBase& c) {
        if (auto* j = dynamic_cast<const DGrJump*>(&c)) targets.push_back(j->m_BlockNo.Get());
      });
  });
  return targets;
}

void BM_NewLayoutWithMetricsAndRoutes(benchmark::State& state) {
  World& w = TheWorld();
  std::unique_ptr<BlockDiagramLayout> layout;
  RunBesideBareCost(
      state, "references", kBlocks * kJumpsPerBlock,
      [&] { layout.reset(); },
      [&] {
        layout = std::make_unique<BlockDiagramLayout>(*w.project);
        layout->UpdateMetrics();
        benchmark::DoNotOptimize(layout->Links().size());
      },
      [&] { benchmark::DoNotOptimize(ReadReferences(w).size()); });
}
BENCHMARK(BM_NewLayoutWithMetricsAndRoutes)->Unit(benchmark::kMillisecond);

void BM_RefreshBlockAfterOneAddedJump(benchmark::State& state) {
  World& w = TheWorld();
  BlockDiagramLayout layout(*w.project);
  layout.UpdateMetrics();
  DBlock* block = w.Block(17);
  DGrJump* added = nullptr;
  RunBesideBareCost(
      state, "refreshes", 1,
      [&] {
        // The jump of the previous run leaves; a new one comes.
        if (added) block->DeleteAt(block->FindPosition(added));
        added = new DGrJump;
        added->m_BlockNo.Set(401);
        block->AddTail(added);
      },
      [&] { benchmark::DoNotOptimize(layout.RefreshBlock(17)); },
      [&] {
        int n = 0;
        block->ForEachChild([&](const DBase& c) { n += dynamic_cast<const DGrJump*>(&c) != nullptr; });
        benchmark::DoNotOptimize(n);
      });
  if (added) block->DeleteAt(block->FindPosition(added));
}
BENCHMARK(BM_RefreshBlockAfterOneAddedJump)->Unit(benchmark::kMillisecond);

void BM_DrawAllAt100Percent(benchmark::State& state) {
  World& w = TheWorld();
  BlockDiagramLayout layout(*w.project);
  layout.UpdateMetrics();
  // 36 units a centimetre, at 96 pixels an inch.
  const double scale = 96 / 2.54 / 36;
  // The window the view paints: a full-screen child frame.
  const int width = 1280, height = 1024;
  QImage image(width, height, QImage::Format_RGB32);
  std::vector<QRect> boxes;
  for (const auto& b : layout.Boxes())
    if (b->placed) {
      const DiagramRect r = layout.BoxRect(*b);
      boxes.emplace_back(r.left, r.top, r.right - r.left, r.bottom - r.top);
    }
  std::vector<QPolygon> routes;
  for (const auto& l : layout.Links()) {
    if (!l->visible) continue;
    QPolygon p;
    for (const RoutePoint& pt : l->route) p << QPoint(pt.x, pt.y);
    routes.push_back(p);
  }
  RunBesideBareCost(
      state, "draws", 1,
      [&] {
        QPainter p(&image);
        p.scale(scale, scale);
        layout.DrawAll(p);
      },
      [&] {
        QPainter p(&image);
        p.scale(scale, scale);
        for (const QRect& r : boxes) p.drawRect(r);
        for (const QPolygon& r : routes) p.drawPolyline(r);
      });
  state.counters["pixels"] = static_cast<double>(width) * height;
}
BENCHMARK(BM_DrawAllAt100Percent)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
