// The trend's name check as its property dialog makes it on OK: every graphic
// block of the project searched, group members included, for another trend
// of the same name. 200 blocks of 100 objects (90 rectangles, 6 trends and a
// group of 4 trends); the name asked is no trend's, so the whole project is
// walked. Aim: under 20 ms. Beside it the bare cost: the same 20,000 names
// compared in a plain vector.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "app/ProgramSetup.h"
#include "bench/BareCost.h"
#include "model/blocks/DBlock.h"
#include "model/blocks/graphic/DGrGroup.h"
#include "model/blocks/graphic/DGrTrend.h"
#include "model/blocks/graphic/Shapes.h"
#include "model/contents/BlockContainer.h"
#include "model/contents/Main.h"
#include "model/contents/ProjectAccess.h"
#include "model/core/CurrentContext.h"
#include "model/core/DProject.h"
#include "support/ProjectTestHardware.h"
#include "support/QtTestApplication.h"

namespace {

constexpr int kTerminal = 23;  // trends of six curves
constexpr int kBlocks = 200;
constexpr int kRectangles = 90;
constexpr int kTrends = 6;
constexpr int kGrouped = 4;
constexpr int kObjects = kRectangles + kTrends + kGrouped;

struct World {
  World() {
    uitest::EnsureApplication();
    RegisterProgramTypes();
    root = std::make_unique<DMain>();
    project = std::make_unique<DProject>(kTerminal, DriverIdentity("test_drv", "TEST", "TEST-PLC"));
    project->CreateMembers();
    ReplaceCurrentProject(project.get());
    DBlockContainer* blocks = ProjectAccess::Find(project.get())->GetBlockContainer();
    int named = 0;
    auto trend = [&] {
      auto t = std::make_unique<DGrTrend>();
      t->m_Name.Set("T" + std::to_string(named++));
      names.push_back(t->m_Name.Get());
      return t;
    };
    for (int n = 0; n < kBlocks; ++n) {
      DBlock* block = dynamic_cast<DBlock*>(blocks->GetOrCreateBlock(static_cast<uint32_t>(n), true));
      for (int i = 0; i < kRectangles; ++i) {
        block->AddTail(new DGrRectangle);
        names.emplace_back();
      }
      for (int i = 0; i < kTrends; ++i) block->AddTail(trend().release());
      auto group = std::make_unique<DGrGroup>(0, 0, 100, 50);
      for (int i = 0; i < kGrouped; ++i) group->AddMember(trend().release());
      block->AddTail(group.release());
    }
    edited = std::make_unique<DGrTrend>();
  }

  testsupport::ProjectTestHardware hardware;
  std::unique_ptr<DMain> root;
  std::unique_ptr<DProject> project;
  std::unique_ptr<DGrTrend> edited;
  std::vector<std::string> names;  // one per object, empty for the rectangles
};

World& TheWorld() {
  static World world;
  return world;
}

void BM_TrendNameCheck(benchmark::State& state) {
  World& w = TheWorld();
  const std::string asked = "NOSUCH";
  RunBesideBareCost(
      state, "objects", kBlocks * kObjects,
      [&] { benchmark::DoNotOptimize(DGrTrend::IsNameUsedElsewhere(*w.edited, asked)); },
      [&] {
        bool used = false;
        for (const std::string& name : w.names) used = used || name == asked;
        benchmark::DoNotOptimize(used);
      });
}
BENCHMARK(BM_TrendNameCheck)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
