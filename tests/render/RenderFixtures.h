#pragma once
// What the rendering tests share: a canvas set as both targets of the pixel
// back end, renderer A back at its start state, pictures of the canvas as
// rows of '#' (colour 1) and '.' (colour 0), and a fake of the project
// values the renderers read.

#include <gtest/gtest.h>

#include <QGuiApplication>

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "render/PixelBackEnd.h"
#include "render/RenderSource.h"
#include "render/RendererA.h"
#include "render/TerminalCanvas.h"

namespace rendertest {

// The project values as a test sets them.
class FakeRenderSource : public RenderSource {
 public:
  FakeRenderSource() { Install(this); }
  ~FakeRenderSource() override { Install(nullptr); }
  bool IsScreenReversed() override { return reversed; }
  int GetScreenPixelWidth() override { return width; }
  int GetScreenPixelHeight() override { return height; }
  int GetLibraryTableMaxTextLength(int table) override { return table == libraryTable ? libraryLength : 0; }
  bool GetDateTimeFormats(std::string& date, std::string& time) override {
    date = dateFormat;
    time = timeFormat;
    return hasClock;
  }

  bool reversed = false;
  int width = 240, height = 64;
  int libraryTable = 3, libraryLength = 7;
  bool hasClock = true;
  std::string dateFormat = "YY-MM-DD", timeFormat = "HH:MM:SS";
};

using Pixel = std::pair<int, int>;

// A canvas of w x h (background 0) as raster and window target.
class CanvasFixture : public ::testing::Test {
 protected:
  void SetUp() override { Reset(240, 64); }
  void TearDown() override {
    SetRasterTarget(nullptr);
    SetRasterWindowTarget(nullptr);
    termA::ResetRendererA();
    ResetPixelBackEnd();
  }

  void Reset(int w, int h) {
    termA::ResetRendererA();
    ResetPixelBackEnd();
    canvas = std::make_unique<CTerminalColorCanvas>(w, h, 0);
    window.canvas = canvas.get();
    SetRasterTarget(canvas.get());
    SetRasterWindowTarget(&window);
  }

  int At(int x, int y) const { return canvas->GetPixel(x, y); }

  // The rows y1..y2 of columns x1..x2.
  std::vector<std::string> Art(int x1, int y1, int x2, int y2) const {
    std::vector<std::string> rows;
    for (int y = y1; y <= y2; ++y) {
      std::string row;
      for (int x = x1; x <= x2; ++x) row += At(x, y) ? '#' : '.';
      rows.push_back(row);
    }
    return rows;
  }

  // Every pixel of colour 1.
  std::set<Pixel> SetPixels() const {
    std::set<Pixel> on;
    for (uint32_t y = 0; y < canvas->GetHeight(); ++y)
      for (uint32_t x = 0; x < canvas->GetWidth(); ++x)
        if (At(static_cast<int>(x), static_cast<int>(y))) on.insert({static_cast<int>(x), static_cast<int>(y)});
    return on;
  }

  // The bounding box of the set pixels: left, top, right, bottom.
  std::vector<int> Box() const {
    std::set<Pixel> on = SetPixels();
    if (on.empty()) return {};
    int l = 1 << 30, t = 1 << 30, r = -1, b = -1;
    for (auto [x, y] : on) l = std::min(l, x), t = std::min(t, y), r = std::max(r, x), b = std::max(b, y);
    return {l, t, r, b};
  }

  void ClearCanvas() { canvas->Clear(); }

  std::unique_ptr<CTerminalColorCanvas> canvas;
  RasterWindow window;
};

// The glyph of each code is its code in every row (masked to the set's
// width), so that placement can be checked bit by bit.
inline const uint8_t* SyntheticTable(GlyphSet set, int first, int last) {
  static std::vector<uint8_t> tables[2][kGlyphSetCount];
  auto& t = tables[first < 128 ? 0 : 1][static_cast<int>(set)];
  if (t.empty()) {
    const GlyphSetFormat& f = FormatOf(set);
    for (int code = first; code <= last; ++code)
      for (int r = 0; r < f.bytesPerGlyph; ++r) t.push_back(static_cast<uint8_t>(code & ((1 << f.width) - 1)));
  }
  return t.data();
}
inline const uint8_t* SyntheticLower(GlyphSet set) { return SyntheticTable(set, 32, 127); }
inline const uint8_t* SyntheticUpper(GlyphSet set, int codePage) {
  const bool oem = codePage == 437 || codePage == 850 || codePage == 852 || codePage == 866;
  return oem ? SyntheticTable(set, 128, 254) : nullptr;
}
inline const termA::GlyphSource kSyntheticGlyphs = {&SyntheticLower, &SyntheticUpper};

// An application for the tests that need Qt's font database.
inline void EnsureGuiApplication() {
  static int argc = 1;
  static char name[] = "render_tests";
  static char* argv[] = {name, nullptr};
  static QGuiApplication* app = qGuiApp ? nullptr : new QGuiApplication(argc, argv);
  (void)app;
}

}  // namespace rendertest
