// One preview of an object read from a damaged record, as the editor draws
// it on every redraw: a number of 20 digits reads as 1661992959 (its low 32
// bits), which moves an edge of a VU meter or a trend that far while the
// other edge stays; and a trend whose time range is that many seconds.
// The draw should cost what an ordinary preview costs, whatever the
// coordinates: beside it, the bare cost of the same work is the ordinary
// preview of the same object with its damage undone.
// Arguments: model (0 R300 V4, 1 R700 V4, 2 QOV 90 110, 3 R700 V1), object
// (0 VU meter with its top far above the screen, 1 VU meter with its left
// edge far right of its right edge, 2 trend with its left edge far to the
// left, 3 trend with a huge time range).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "bench/BareCost.h"

#include "codec/CodecFamilies.h"
#include "codec/RecordCodec.h"
#include "model/blocks/BlockRules.h"
#include "model/blocks/BlockTypes.h"
#include "model/blocks/DGrObject.h"
#include "model/blocks/graphic/DGrTrend.h"
#include "model/contents/ContentsTypes.h"
#include "model/core/CurrentContext.h"
#include "model/core/ObjectTypeTable.h"
#include "terminal/models/ModelClasses.h"
#include "render/PixelBackEnd.h"
#include "render/RenderSource.h"
#include "render/TerminalCanvas.h"

namespace {

constexpr int kVUMeter = 29;
constexpr int kTrend = 54;
constexpr ModelId kModels[] = {ModelId::R300V4, ModelId::R700V4, ModelId::QOV90_110, ModelId::R700V1};

void Register() {
  static const bool done = [] {
    RegisterModelCoreTypes();
    RegisterModelContentsTypes();
    RegisterModelBlocksTypes();
    RegisterCodecFamilies();
    return true;
  }();
  (void)done;
}

constexpr int32_t kDamaged = 1661992959;

std::unique_ptr<DGrObject> DamagedObject(int which) {
  auto object =
      std::unique_ptr<DGrObject>(dynamic_cast<DGrObject*>(TypeTableFindFactory(which >= 2 ? kTrend : kVUMeter)));
  switch (which) {
    case 0:
      object->SetColOrY(-kDamaged);
      object->SetHeight(kDamaged + 50);
      break;
    case 1:
      object->SetRowOrX(kDamaged);
      object->SetWidth(50 - kDamaged);
      break;
    case 2:
      object->SetRowOrX(-kDamaged);
      object->SetWidth(kDamaged + 2);
      break;
    case 3: static_cast<DGrTrend&>(*object).m_XTimeRange.SetTimeSeconds(kDamaged); break;
  }
  return object;
}

void DamagedPreview(benchmark::State& state) {
  Register();
  auto model = CreateModelOfClass(kModels[state.range(0)]);
  FixedContext context;
  context.SetTerminal(model.get());
  const auto object = DamagedObject(static_cast<int>(state.range(1)));
  const auto ordinary = std::unique_ptr<DGrObject>(dynamic_cast<DGrObject*>(TypeTableFindFactory(object->GetTypeId())));
  auto* rules = dynamic_cast<ObjectDrawRules*>(model->GetCodecForType(object->GetTypeId()));
  if (!rules) {
    state.SkipWithError("no preview on this model");
    return;
  }
  CTerminalColorCanvas canvas(RenderScreenWidth(), RenderScreenHeight(), 0);
  RasterWindow window{&canvas};
  SetRasterTarget(&canvas);
  SetRasterWindowTarget(&window);
  RunBesideBareCost(
      state, "", 0,
      [&] {
        canvas.Clear();
        rules->DrawObject(canvas, *object, 0);
        benchmark::DoNotOptimize(canvas.GetDIB());
      },
      [&] {
        canvas.Clear();
        rules->DrawObject(canvas, *ordinary, 0);
        benchmark::DoNotOptimize(canvas.GetDIB());
      });
  SetRasterTarget(nullptr);
  SetRasterWindowTarget(nullptr);
}

}  // namespace

BENCHMARK(DamagedPreview)
    ->ArgsProduct({{0, 1, 2, 3}, {0, 1, 2, 3}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
