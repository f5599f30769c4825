#include "ui/PalettePlacement.h"

#include <algorithm>

QRect PaletteArea(const QRect& mainWindow, const QRect& screen) {
  const QRect covered = mainWindow.intersected(screen);
  return covered.isEmpty() ? screen : covered;
}

QPoint KeptWithin(const QRect& area, QPoint wanted, QSize size) {
  // Right and bottom first, so that a palette larger than the area ends at
  // its top-left corner.
  const int x = std::max(area.left(), std::min(wanted.x(), area.right() + 1 - size.width()));
  const int y = std::max(area.top(), std::min(wanted.y(), area.bottom() + 1 - size.height()));
  return {x, y};
}
