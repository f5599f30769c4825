// The size of a full block on R700 V4.00 as the terminal counts it: a
// graphic block of 10,000 text-like objects, shapes, fills and symbols, and
// a text block of 10,000 text objects, each RecomputeSize'd as a whole
// (every object asks its codec; the R-series sizes compare each object with
// a new one). Aim: each under 50 ms on one core. Beside it the bare cost of
// looking at the same objects: one visit of every property of every object.

#include <benchmark/benchmark.h>

#include <memory>

#include "bench/BareCost.h"

#include "codec/CodecFamilies.h"
#include "model/blocks/BlockTypes.h"
#include "model/blocks/DGrObject.h"
#include "model/blocks/DGraphicBlock.h"
#include "model/blocks/DTextBlock.h"
#include "model/blocks/text/DTxFields.h"
#include "model/blocks/text/DTxStaticText.h"
#include "model/contents/ContentsTypes.h"
#include "model/core/CurrentContext.h"
#include "model/core/ObjectTypeTable.h"
#include "terminal/models/ModelClasses.h"

namespace {

constexpr int kObjects = 10000;

struct Setup {
  Setup() {
    RegisterModelCoreTypes();
    RegisterModelContentsTypes();
    RegisterModelBlocksTypes();
    RegisterCodecFamilies();
    model = CreateModelOfClass(ModelId::R700V4);
    context.SetTerminal(model.get());
  }
  std::unique_ptr<TerminalQOV50_230> model;
  FixedContext context;
};

Setup& Environment() {
  static Setup setup;
  return setup;
}

// Static, digital and multiple-choice texts, ASCII fields, jumps and digital
// clocks; rectangles, ellipses, arcs and lines; fills and the three symbols.
constexpr int kGraphicTypes[] = {51, 37, 45, 31, 40, 33, 49, 39, 30, 44, 35, 36, 50, 46};
// Digital texts, analog texts, numerics, bars, date-times, multiple choices,
// jumps and static characters.
constexpr int kTextTypes[] = {59, 65, 56, 57, 58, 62, 61, 63};

// Every property of every object of the block visited once.
size_t VisitEveryProperty(const DContainer& block) {
  size_t n = 0;
  block.ForEachChild([&](DBase& object) {
    object.VisitProperties([&](Property&, const PropertyWalkerEntry&) {
      ++n;
      return DBase::Visit::Next;
    });
  });
  return n;
}

void GraphicBlock(benchmark::State& state) {
  Environment();
  DGraphicBlock block(1);
  for (int i = 0; i < kObjects; ++i) {
    DBase* object = TypeTableFindFactory(kGraphicTypes[i % std::size(kGraphicTypes)]);
    if (auto* g = dynamic_cast<DGrObject*>(object)) {
      g->SetRowOrX(i % 300);
      g->SetColOrY(i % 200);
    }
    block.AddTail(object);
  }
  RunBesideBareCost(
      state, "objects", kObjects, [&] { benchmark::DoNotOptimize(block.RecomputeSize()); },
      [&] { benchmark::DoNotOptimize(VisitEveryProperty(block)); });
  state.counters["objects"] = block.GetChildCount();
  state.counters["bytes"] = block.GetSize();
}
BENCHMARK(GraphicBlock)->Unit(benchmark::kMillisecond);

void TextBlock(benchmark::State& state) {
  Environment();
  DTextBlock block(2);
  block.Blockwidth().Set(40);
  for (int i = 0; i < kObjects; ++i) {
    auto* tx = static_cast<DTxObject*>(TypeTableFindFactory(kTextTypes[i % std::size(kTextTypes)]));
    if (auto* single = dynamic_cast<DTxStaticChar*>(tx)) single->SetChar('A');
    // Four fields a row, ten cells apart.
    tx->Row().Set(static_cast<uint32_t>(i / 4));
    tx->Col().Set(static_cast<uint32_t>(i % 4 * 10));
    block.AddTail(tx);
  }
  RunBesideBareCost(
      state, "objects", kObjects, [&] { benchmark::DoNotOptimize(block.RecomputeSize()); },
      [&] { benchmark::DoNotOptimize(VisitEveryProperty(block)); });
  state.counters["objects"] = block.GetChildCount();
  state.counters["bytes"] = block.GetSize();
}
BENCHMARK(TextBlock)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
