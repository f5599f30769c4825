// One redraw of a block as the editor does it: clear the canvas, draw 256
// mixed objects of renderer A (lines of every direction, width and pattern;
// rectangles, fills, ellipses and arcs; texts in all fonts and styles;
// numeric fields, a scale, bar graphs, meters and clocks; each under 255
// pixels), then take the picture of the changed area.

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <vector>

#include "render/PixelBackEnd.h"
#include "render/RendererA.h"
#include "render/TerminalCanvas.h"

namespace {

using namespace termA;
using Draw = std::function<void()>;

// The objects at positions spread over a w x h screen.
std::vector<Draw> MakeObjects(int w, int h) {
  std::vector<Draw> objects;
  auto at = [&](int i, int span) { return (i * 37) % std::max(1, span); };
  for (int i = 0; objects.size() < 256; ++i) {
    const int x = at(i, w - 120), y = at(i * 7, h - 80);
    switch (i % 12) {
      case 0:  // lines in all directions, widths and patterns
        objects.push_back([=] {
          LineWidth = static_cast<uint8_t>(1 + i % 4);
          TermDrawLine(x, y, x + 100 - (i % 200), y + (i % 60), i % 2);
          TermDrawLine(x, y + 20, x + 90, y + 20, i % 2);
          TermDrawLine(x + 30, y, x + 30, y + 60, i % 2);
          LineWidth = 1;
        });
        break;
      case 1:
        objects.push_back([=] {
          LineWidth = static_cast<uint8_t>(1 + i % 3);
          TermDrawRectangle(x, y, x + 80, y + 40, i % 2);
          LineWidth = 1;
        });
        break;
      case 2: objects.push_back([=] { TermFillRectPattern(x, y, x + 60, y + 30, i % 2); }); break;
      case 3: objects.push_back([=] { TermDrawEllipse(x + 40, y + 30, 25, 0.8f, i % 2); }); break;
      case 4: objects.push_back([=] { TermFillEllipse(x + 30, y + 30, 20, 1.0f, 0); }); break;
      case 5: objects.push_back([=] { TermDrawArc(x + 40, y + 40, 30, 30 * (i % 12), 200, 1.0f, 0); }); break;
      case 6:
        objects.push_back([=] { TermDrawString(x, y, "Terminal 123", (i % 8) | ((i % 3) << 6)); });
        break;
      case 7: objects.push_back([=] { TermDrawNumeric(x, y, i % 4, 8, 2, i % 2, i % 3 == 0, 1.5f, 2, 1); }); break;
      case 8:
        objects.push_back([=] { TermDrawScale(x + 10, y + 40, x + 110, y + 40, 0, 100, 10, 50, 2, 0, 0, 1); });
        break;
      case 9:
        objects.push_back([=] {
          int l, t, r, b, f;
          TermBarGraphLayout(x, y, x + 100, y + 60, 1, 1, 0, 100, 50, i % 4, 1, l, t, r, b, f);
          TermDrawBarGraph(x, y, x + 100, y + 60, 1, 1, 1, 0, 100, 10, 50, i % 4, l, t, r, b, f);
        });
        break;
      case 10:
        objects.push_back([=] {
          int x1, y1, x2, y2, f;
          TermMeterLayout(x + 40, y + 40, 35, 270, 1, x1, y1, x2, y2, f);
          TermDrawMeter(x + 40, y + 40, x1, y1, x2, y2, 35, 270, 0, 100, 25, 5, 1, 1, 0, f);
        });
        break;
      case 11: objects.push_back([=] { TermDrawAnalogClock(x + 40, y + 40, 38, 1, 1, 1); }); break;
    }
  }
  return objects;
}

void Redraw(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  CTerminalColorCanvas canvas(w, h, 0);
  RasterWindow window{&canvas};
  SetRasterTarget(&canvas);
  SetRasterWindowTarget(&window);
  TermSelectCodePage(850);
  const std::vector<Draw> objects = MakeObjects(w, h);
  for (auto _ : state) {
    canvas.Clear();
    for (const Draw& draw : objects) draw();
    QImage image = canvas.GetChangedImage();
    benchmark::DoNotOptimize(image);
  }
  SetRasterTarget(nullptr);
  SetRasterWindowTarget(nullptr);
}

}  // namespace

BENCHMARK(Redraw)->Args({320, 240})->Args({640, 480})->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
