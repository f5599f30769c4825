// One redraw of a block as the editor does it: clear the canvas, draw 256
// mixed objects of one renderer (lines of every direction, width and
// pattern or colour; rectangles, bevels, fills, ellipses and arcs; texts in
// all fonts and styles; numeric fields, scales, bar graphs, meters and
// clocks; each under 255 pixels), then take the picture of the changed
// area. Renderer A on 320 x 240 and 640 x 480, renderer B on the same two
// screens (R700, R900), renderer C on 240 x 128 (QOV 90). Beside it the bare
// cost of the canvas: clearing the same number of 8-bit pixels and copying
// them into a 32-bit picture through a palette.

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "bench/BareCost.h"

#include "render/PixelBackEnd.h"
#include "render/RendererA.h"
#include "render/RendererB.h"
#include "render/RendererC.h"
#include "render/TerminalCanvas.h"

namespace {

using namespace termA;
using Draw = std::function<void()>;

// The objects at positions spread over a w x h screen.
std::vector<Draw> MakeObjects(int w, int h) {
  // Nothing is drawn while this list is built. Each entry is a closure that holds one object's
  // finished coordinates and draws it when called, so Redraw can run the same list again for each
  // repetition without paying for the set-up.
  std::vector<Draw> objects;
  // Multiplying by 37 and taking the remainder scatters neighbouring indexes over the span instead
  // of lining them up: with a span of 200, i = 5 gives 185 and i = 6 gives 222 % 200 = 22. The
  // lower limit of 1 keeps the remainder defined when a screen is no larger than the margin
  // subtracted from it.
  auto at = [&](int i, int span) { return (i * 37) % std::max(1, span); };
  // Each case adds exactly one entry, so i and the list's size stay equal and the loop ends after
  // i = 255. A case that added none would shift the mix towards later indexes. As 256 is 21 rounds
  // of twelve plus four, cases 0 to 3 occur 22 times and the others 21 times.
  for (int i = 0; objects.size() < 256; ++i) {
    // The margins of 120 and 80 leave room to the right of and below the start point: on 320 x
    // 240, x is at most 199 and y at most 159. The factor 7 makes y step differently from x, so i
    // = 1 gives x = 37 and y = 259 % 160 = 99.
    const int x = at(i, w - 120), y = at(i * 7, h - 80);
    switch (i % 12) {
      case 0:  // lines in all directions, widths and patterns
        // The closure must capture by value, because x, y and i are gone by the time it is called.
        // LineWidth is no local, so it is not captured but written at each drawing.
        objects.push_back([=] {
          LineWidth = static_cast<uint8_t>(1 + i % 4);
          // The end point moves left as i grows and passes the start once i % 200 exceeds 100. It
          // can leave the screen: on 320 pixels, i = 180 starts at x = 60 and ends at -20.
          TermDrawLine(x, y, x + 100 - (i % 200), y + (i % 60), i % 2);
          TermDrawLine(x, y + 20, x + 90, y + 20, i % 2);
          TermDrawLine(x + 30, y, x + 30, y + 60, i % 2);
          // The width is shared by whatever is drawn next, so it goes back to 1; otherwise later
          // objects, and the next redraw, would depend on this one.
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
          // The layout must come first, since it fills the five locals that the drawing call
          // takes. Both run inside the closure, so the layout is part of the timed redraw.
          TermBarGraphLayout(x, y, x + 100, y + 60, 1, 1, 0, 100, 50, i % 4, 1, l, t, r, b, f);
          TermDrawBarGraph(x, y, x + 100, y + 60, 1, 1, 1, 0, 100, 10, 50, i % 4, l, t, r, b, f);
        });
        break;
      case 10:
        objects.push_back([=] {
          int x1, y1, x2, y2, f;
          // As with the bar graph, the layout supplies the two points and f, which are unset until
          // it returns.
          TermMeterLayout(x + 40, y + 40, 35, 270, 1, x1, y1, x2, y2, f);
          TermDrawMeter(x + 40, y + 40, x1, y1, x2, y2, 35, 270, 0, 100, 25, 5, 1, 1, 0, f);
        });
        break;
      case 11: objects.push_back([=] { TermDrawAnalogClock(x + 40, y + 40, 38, 1, 1, 1); }); break;
    }
  }
  return objects;
}

// Renderer B's mix, in colours.
std::vector<Draw> MakeObjectsB(int w, int h) {
  std::vector<Draw> objects;
  auto at = [&](int i, int span) { return (i * 37) % std::max(1, span); };
  for (int i = 0; objects.size() < 256; ++i) {
    // The colour c runs from 1 to 15 and is never 0: i = 14 gives 15 and i = 15 starts again at 1.
    const int x = at(i, w - 120), y = at(i * 7, h - 80), c = 1 + i % 15;
    switch (i % 12) {
      case 0:
        objects.push_back([=] {
          // This renderer keeps a line width of its own. The qualifier is needed throughout this
          // function, because termA's names are visible unqualified here.
          termB::LineWidth = static_cast<uint8_t>(1 + i % 4);
          termB::TermDrawLine(x, y, x + 100 - (i % 200), y + (i % 60), c);
          termB::TermDrawLine(x, y + 20, x + 90, y + 20, c);
          termB::TermDrawLine(x + 30, y, x + 30, y + 60, c);
          termB::LineWidth = 1;
        });
        break;
      case 1: objects.push_back([=] { termB::TermDrawBevelBox(x, y, x + 80, y + 40, 7, 1, 1 + i % 3, i % 2); }); break;
      case 2: objects.push_back([=] { termB::TermDrawObjectFrame(x, y, x + 60, y + 30, c, 1 + i % 2); }); break;
      case 3: objects.push_back([=] { termB::TermDrawEllipse(x + 40, y + 30, 25, c, 0.8f); }); break;
      case 4: objects.push_back([=] { termB::TermDrawTouchKey(x, y, x + 60, y + 40, c, 2); }); break;
      case 5: objects.push_back([=] { termB::TermDrawShadedArc(x + 40, y + 40, 30, 30 * (i % 12), 200, 7, 1.0f, 1); }); break;
      case 6:
        objects.push_back([=] { termB::TermDrawString(x, y, "Terminal 123", i % 7, i % 2 ? 4 : kNoColour, c); });
        break;
      case 7:
        objects.push_back([=] { termB::TermDrawNumeric(x, y, i % 4, 8, 2, i % 2, i % 3 == 0, 1.5f, 2, 1, 7, 0); });
        break;
      case 8:
        objects.push_back([=] { termB::TermDrawScale(x + 10, y + 40, x + 110, y + 40, 0, 100, 10, 50, 2, 0, 0, 1, c); });
        break;
      case 9:
        objects.push_back([=] {
          int l, t, r, b, f;
          termB::TermBarGraphLayout(x, y, x + 100, y + 60, 1, 1, 0, 100, 50, i % 4, 1, l, t, r, b, f);
          termB::TermDrawBarGraph(x, y, x + 100, y + 60, 1, 1, 1, 0, 100, 10, 50, i % 4, l, t, r, b, f, 7, 0);
        });
        break;
      case 10:
        objects.push_back([=] {
          int x1, y1, x2, y2, f;
          termB::TermMeterLayout(x + 40, y + 40, 35, 270, 1, x1, y1, x2, y2, f);
          termB::TermDrawMeter(x + 40, y + 40, x1, y1, x2, y2, 35, 270, 0, 100, 25, 5, 1, 1, 0, f, 7, 0, 12);
        });
        break;
      case 11:
        objects.push_back([=] { termB::TermDrawAnalogClock(x + 40, y + 40, 38, 1, 1, 7, 0, 1, 1); });
        break;
    }
  }
  return objects;
}

// Renderer C's mix, in set pixels and patterns.
std::vector<Draw> MakeObjectsC(int w, int h) {
  std::vector<Draw> objects;
  auto at = [&](int i, int span) { return (i * 37) % std::max(1, span); };
  for (int i = 0; objects.size() < 256; ++i) {
    const int x = at(i, w - 120), y = at(i * 7, h - 80);
    // Ten kinds here instead of twelve: 256 is 25 rounds plus six, so cases 0 to 5 occur 26 times
    // and the others 25 times.
    switch (i % 10) {
      case 0:
        objects.push_back([=] {
          // Width and pattern step together, both from i % 3: i = 0 gives width 1 with pattern 0,
          // i = 10 width 2 with pattern 1, i = 20 width 3 with pattern 2.
          termC::LineWidthC = static_cast<uint8_t>(1 + i % 3);
          termC::TermSetLinePattern(i % 3);
          termC::TermDrawLine(x, y, x + 100 - (i % 100), y + (i % 60));
          termC::TermDrawLine(x, y + 20, x + 90, y + 20);
          // Pattern and width are both shared state, so both are put back before the next object
          // draws.
          termC::TermSetLinePattern(0);
          termC::LineWidthC = 1;
        });
        break;
      case 1: objects.push_back([=] { termC::TermDrawShadowFrame(x, y, x + 80, y + 40); }); break;
      case 2:
        objects.push_back([=] {
          termC::TermSetLinePattern(1);
          termC::TermFillRectPattern(x, y, x + 60, y + 30);
          termC::TermSetLinePattern(0);
        });
        break;
      case 3: objects.push_back([=] { termC::TermDrawEllipse(x + 40, y + 30, 25, 0.8f); }); break;
      case 4: objects.push_back([=] { termC::TermFillEllipse(x + 30, y + 30, 20, 1.0f); }); break;
      // Since i grows by ten between arcs, the angle argument changes each time: i = 5 gives 150,
      // i = 15 gives 90, i = 25 gives 30.
      case 5: objects.push_back([=] { termC::TermDrawArc(x + 40, y + 40, 30, 30 * (i % 12), 200, 1.0f); }); break;
      case 6: objects.push_back([=] { termC::TermDrawString(x, y, "Terminal 123", i % 6); }); break;
      case 7: objects.push_back([=] { termC::TermDrawNumeric(x, y, i % 3, 8, 2, i % 2, i % 3 == 0, 1.5f, 2, 1); }); break;
      case 8:
        objects.push_back([=] {
          int l, t, r, b;
          termC::TermDrawBarGraph(x, y, x + 100, y + 60, 1, 1, 1, 0, 100, 10, 50, i % 4, 1, l, t, r, b, 1);
        });
        break;
      case 9:
        objects.push_back([=] {
          int x1, y1, x2, y2;
          termC::TermMeterLayout(x + 40, y + 40, 35, 270, 1, x1, y1, x2, y2);
          termC::TermDrawMeter(x + 40, y + 40, x1, y1, x2, y2, 35, 270, 0, 100, 25, 5, 1, 1, 0);
        });
        break;
    }
  }
  return objects;
}

using Maker = std::vector<Draw> (*)(int, int);
// The renderer argument indexes this table and kSelectors alike, without a range check, so both
// must keep the order A, B, C.
constexpr Maker kMakers[3] = {&MakeObjects, &MakeObjectsB, &MakeObjectsC};
using Selector = int (*)(int);
constexpr Selector kSelectors[3] = {&TermSelectCodePage, &termB::TermSelectCodePage, &termC::TermSelectCodePage};

// Arguments: width, height, renderer (0 A, 1 B, 2 C).
void Redraw(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  const int renderer = static_cast<int>(state.range(2));
  CTerminalColorCanvas canvas(w, h, 0);
  RasterWindow window{&canvas};
  // The drawing calls name no canvas, so they need these targets set before the first of them
  // runs.
  SetRasterTarget(&canvas);
  SetRasterWindowTarget(&window);
  kSelectors[renderer](850);
  // Pattern 0 is also what renderer C's objects leave behind, so its first redraw starts in the
  // same state as the later ones.
  termC::TermSetLinePattern(0);
  const std::vector<Draw> objects = kMakers[renderer](w, h);
  const size_t count = static_cast<size_t>(w) * static_cast<size_t>(h);
  std::vector<uint8_t> pixels(count);
  std::vector<uint32_t> picture(count);
  std::array<uint32_t, 256> palette{};
  // Multiplying by 0x010101 repeats the index in all three colour bytes, giving opaque greys:
  // index 0x80 becomes 0xFF808080.
  for (size_t i = 0; i < palette.size(); ++i) palette[i] = 0xFF000000u | static_cast<uint32_t>(i * 0x010101u);
  RunBesideBareCost(
      state, "", 0,
      [&] {
        // Clearing first gives each repetition the same starting canvas.
        canvas.Clear();
        for (const Draw& draw : objects) draw();
        QImage image = canvas.GetChangedImage();
        benchmark::DoNotOptimize(image);
      },
      [&] {
        std::memset(pixels.data(), 0, count);
        // This makes the compiler treat the pixels as unknown. Otherwise it could use the zeros
        // just written and replace the palette lookups below with a plain fill.
        benchmark::DoNotOptimize(pixels.data());
        for (size_t i = 0; i < count; ++i) picture[i] = palette[pixels[i]];
        benchmark::DoNotOptimize(picture.data());
      });
  // The targets point at locals of this function, so they are reset before canvas and window are
  // destroyed.
  SetRasterTarget(nullptr);
  SetRasterWindowTarget(nullptr);
}

}  // namespace

// The third number selects the renderer and must be 0, 1 or 2.
BENCHMARK(Redraw)
    ->Args({320, 240, 0})
    ->Args({640, 480, 0})
    ->Args({320, 240, 1})
    ->Args({640, 480, 1})
    ->Args({240, 128, 2})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
