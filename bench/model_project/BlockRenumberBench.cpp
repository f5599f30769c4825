// Renumbers a block in a project of up to 1,000 blocks of 50 objects each
// (every fifth a jump to the renumbered block) on the project test terminal;
// wanted well under 50 ms. Beside it the bare cost of the same 50,000
// numbers compared and rewritten in a plain array.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "bench/BareCost.h"
#include "bench/model_project/BenchProject.h"

#include "model/blocks/DGraphicBlock.h"
#include "model/blocks/graphic/Shapes.h"
#include "model/blocks/graphic/TextFields.h"
#include "model/contents/BlockContainer.h"
#include "model/contents/Main.h"
#include "model/contents/ProjectAccess.h"
#include "model/core/DProject.h"
#include "support/ProjectTestHardware.h"
#include "terminal/models/TerminalModel.h"

namespace {

constexpr int kWantedBlocks = 1000;
constexpr int kObjectsPerBlock = 50;
constexpr uint32_t kTarget = 1;

struct World : BenchProject {
  World() {
    blocks = ProjectAccess::Find(project.get())->GetBlockContainer();
    TerminalModel* model = GetCurrentTerminal();
    const int highest = model ? model->GetHighestUserBlock() : 989;
    const int count = std::min(kWantedBlocks, highest);  // the highest number stays free
    for (int b = 0; b < count; ++b) {
      auto* block = dynamic_cast<DContainer*>(blocks->GetOrCreateBlock(static_cast<uint32_t>(b), true));
      if (!block) continue;
      for (int i = 0; i < kObjectsPerBlock; ++i) {
        if (i % 5 == 0) {
          auto* jump = new DGrJump(i, i);
          jump->m_BlockNo.Set(kTarget);
          block->AddTail(jump);
        } else {
          block->AddTail(new DGrRectangle);
        }
      }
      ++made;
    }
    spare = to = bareTo = static_cast<uint32_t>(highest);
    numbers.assign(static_cast<size_t>(made) * kObjectsPerBlock, kTarget);
  }
  DBlockContainer* blocks = nullptr;
  int made = 0;
  uint32_t spare = 0;
  // Where the block and the bare numbers are now: the world outlives each
  // of the library's runs of the benchmark, and an odd count of iterations
  // leaves the block at the spare number.
  uint32_t from = kTarget, to = 0;
  uint32_t bareFrom = kTarget, bareTo = 0;
  std::vector<uint32_t> numbers;
};

void BM_RenumberBlock(benchmark::State& state) {
  static World world;
  uint32_t& from = world.from;
  uint32_t& to = world.to;
  uint32_t& bareFrom = world.bareFrom;
  uint32_t& bareTo = world.bareTo;
  RunBesideBareCost(
      state, "objects", static_cast<double>(world.made) * kObjectsPerBlock,
      [&] {
        if (!world.blocks->RenumberBlock(from, to)) state.SkipWithError("renumbering refused");
        std::swap(from, to);
      },
      [&] {
        for (uint32_t& n : world.numbers)
          if (n == bareFrom) n = bareTo;
        benchmark::DoNotOptimize(world.numbers.data());
        std::swap(bareFrom, bareTo);
      });
  state.counters["blocks"] = world.made;
}
BENCHMARK(BM_RenumberBlock)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
