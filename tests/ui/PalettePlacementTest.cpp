// Where the palettes go: the main window's part of its screen, and a
// palette kept wholly inside an area.

#include <gtest/gtest.h>

#include "ui/PalettePlacement.h"

namespace {

TEST(PalettePlacement, TheAreaIsTheMainWindowsPartOfItsScreen) {
  const QRect screen(0, 0, 1280, 800);
  struct Case {
    QRect window, area;
  };
  const Case cases[] = {
      {{0, 0, 1024, 768}, {0, 0, 1024, 768}},       // a window smaller than the screen
      {{0, 0, 1280, 800}, screen},                  // maximised
      {{1000, 500, 600, 400}, {1000, 500, 280, 300}},  // partly beyond the screen
      {{2000, 0, 600, 400}, screen},                // off the screen
      {{}, screen},                                  // not placed yet
  };
  for (const Case& c : cases) EXPECT_EQ(PaletteArea(c.window, screen), c.area) << c.window.x() << "," << c.window.y();
  // A second screen to the right of the first.
  EXPECT_EQ(PaletteArea({1300, 10, 500, 400}, QRect(1280, 0, 1920, 1080)), QRect(1300, 10, 500, 400));
}

TEST(PalettePlacement, APaletteIsKeptWhollyWithinTheArea) {
  const QRect area(0, 0, 1024, 768);
  const QSize size(72, 100);
  struct Case {
    QPoint wanted, kept;
  };
  const Case cases[] = {
      {{500, 300}, {500, 300}},    // inside: where it is wanted
      {{952, 668}, {952, 668}},    // touching the right and bottom edges
      {{1208, 300}, {952, 300}},   // beyond the right edge: its right edge at the area's
      {{500, 700}, {500, 668}},    // beyond the bottom
      {{-30, -5}, {0, 0}},         // beyond the top left
      {{5000, 5000}, {952, 668}},  // far off: the bottom right corner
  };
  for (const Case& c : cases) EXPECT_EQ(KeptWithin(area, c.wanted, size), c.kept) << c.wanted.x() << "," << c.wanted.y();
  // An area away from the origin.
  EXPECT_EQ(KeptWithin(QRect(100, 50, 300, 200), {420, 10}, size), QPoint(328, 50));
  // A palette larger than the area keeps its top-left corner in it.
  EXPECT_EQ(KeptWithin(QRect(0, 0, 50, 50), {30, 30}, size), QPoint(0, 0));
}

}  // namespace
