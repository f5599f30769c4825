// An I/O change over 10,000 references with confirm off, as Start runs it:
// the references of the project collected in the range, put in address
// order and each moved by the driver (the in-memory test driver) to the
// target range; wanted well under 500 ms. Beside it the bare cost of the
// same 10,000 address texts parsed, moved and written in a plain array.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bench/BareCost.h"
#include "bench/model_project/BenchProject.h"

#include "model/blocks/DGraphicBlock.h"
#include "model/blocks/graphic/TextFields.h"
#include "model/contents/BlockContainer.h"
#include "model/contents/IOChangeWalk.h"
#include "model/contents/ProjectAccess.h"
#include "terminal/models/TerminalModel.h"

namespace {

constexpr int kWanted = 10000;
constexpr int kFieldsPerBlock = 10;
constexpr int kSpan = 5000;  // D0 .. D4999 move to D5000 .. D9999 and back

struct World : BenchProject {
  World() {
    DBlockContainer* blocks = ProjectAccess::Find(project.get())->GetBlockContainer();
    int n = 0;
    for (uint32_t b = 0; n < kWanted; ++b) {
      auto* block = dynamic_cast<DGraphicBlock*>(blocks->GetOrCreateBlock(b, true));
      if (!block) break;
      block->IODisplay().FromString("D" + std::to_string(n++ % kSpan));
      for (int i = 0; i < kFieldsPerBlock && n < kWanted; ++i) {
        auto* field = new DGrMultipleChoice;
        field->m_IO.FromString("D" + std::to_string(n++ % kSpan));
        block->AddTail(field);
      }
    }
    for (int i = 0; i < kWanted; ++i) bare.push_back("D" + std::to_string(i % kSpan));
  }
  // The range the references are in now and the one they move to.
  IOProperty Address(int number) const {
    IOProperty p;
    p.FromString("D" + std::to_string(number));
    return p;
  }
  int base = 0;
  int bareBase = 0;
  std::vector<std::string> bare;
};

void BM_IOChangeWithoutConfirm(benchmark::State& state) {
  static World world;
  int moved = 0;
  RunBesideBareCost(
      state, "references", kWanted,
      [&] {
        const int target = world.base == 0 ? kSpan : 0;
        IOChangeReferences list;
        list.SetRange(world.Address(world.base), world.Address(world.base + kSpan - 1));
        world.project->CollectIOReferences(list);
        list.SortByAddress();
        IOChangeWalk walk(list, world.Address(world.base), world.Address(target));
        walk.Start();
        moved = walk.ApplyRest();
        if (moved != kWanted) state.SkipWithError("not every reference moved");
        world.base = target;
      },
      [&] {
        const int target = world.bareBase == 0 ? kSpan : 0;
        for (std::string& a : world.bare) a = "D" + std::to_string(std::stoi(a.substr(1)) - world.bareBase + target);
        benchmark::DoNotOptimize(world.bare.data());
        world.bareBase = target;
      });
  state.counters["moved"] = moved;
}
BENCHMARK(BM_IOChangeWithoutConfirm)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
