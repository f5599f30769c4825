#pragma once
// What the tests of renderers B and C share: the canvas fixture with both
// renderers back at their start state, pictures of a canvas area as rows
// of colour numbers, and the pixels a reference drawing sets, so that a
// text an object shows is checked against the string drawn on its own.

#include <functional>
#include <map>

#include "render/RenderFixtures.h"
#include "render/RendererB.h"
#include "render/RendererC.h"

namespace rendertest {

class ColourFixture : public CanvasFixture {
 protected:
  void SetUp() override {
    CanvasFixture::SetUp();
    termB::ResetRendererB();
    termC::ResetRendererC();
  }
  void TearDown() override {
    termB::ResetRendererB();
    termC::ResetRendererC();
    CanvasFixture::TearDown();
  }

  // The rows y1..y2 of columns x1..x2 as colour numbers, blank-separated.
  std::vector<std::string> Colours(int x1, int y1, int x2, int y2) const {
    std::vector<std::string> rows;
    for (int y = y1; y <= y2; ++y) {
      std::string row;
      for (int x = x1; x <= x2; ++x) row += (x > x1 ? " " : "") + std::to_string(At(x, y));
      rows.push_back(row);
    }
    return rows;
  }

  // Every pixel that is not 0, with its colour.
  std::map<Pixel, int> Painted() const {
    std::map<Pixel, int> on;
    for (uint32_t y = 0; y < canvas->GetHeight(); ++y)
      for (uint32_t x = 0; x < canvas->GetWidth(); ++x)
        if (int c = At(static_cast<int>(x), static_cast<int>(y))) on[{static_cast<int>(x), static_cast<int>(y)}] = c;
    return on;
  }

  // The pixels of a drawing on a cleared canvas, the canvas then cleared.
  std::map<Pixel, int> Drawn(const std::function<void()>& draw) {
    canvas->Clear();
    draw();
    std::map<Pixel, int> on = Painted();
    canvas->Clear();
    return on;
  }

  // Every pixel colour 1, so that what a drawing clears shows.
  void FillTestBackground() {
    for (uint32_t y = 0; y < canvas->GetHeight(); ++y)
      canvas->DrawHorizontalRun(0, static_cast<int>(canvas->GetWidth()) - 1, static_cast<int>(y), 1, 1);
  }

  // The pixels of colour c of a drawing on a cleared canvas.
  std::set<Pixel> Of(int c, const std::function<void()>& draw) {
    std::set<Pixel> on;
    for (auto [p, colour] : Drawn(draw))
      if (colour == c) on.insert(p);
    return on;
  }

  // The pixels of colour c.
  std::set<Pixel> InColour(int c) const {
    std::set<Pixel> on;
    for (auto [p, colour] : Painted())
      if (colour == c) on.insert(p);
    return on;
  }
};

// A 320 x 240 screen (the R700's) with the project's values.
class ColourScreenFixture : public ColourFixture {
 protected:
  void SetUp() override {
    ColourFixture::SetUp();
    Reset(320, 240);
    project_.width = 320;
    project_.height = 240;
  }
  FakeRenderSource project_;
};

}  // namespace rendertest
