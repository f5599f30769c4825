// Where the version page of a library's settings sheet places its list of
// protocols: most libraries use the standard page, a few a taller one with
// the list lower down. Positions are compared in dialog units, converted
// from the list's own font as the pages do.

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QRect>
#include <QTreeWidget>

#include "common/DriverTestSupport.h"

namespace {

struct LayoutCase {
  const char* library;
  int listId;
  QRect units;  // x, y, width, height of the list in dialog units
};

QRect InPixels(const QWidget& widget, const QRect& units) {
  const QFontMetrics fm(widget.font());
  const QString sample = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  const int baseX = (fm.horizontalAdvance(sample) / 26 + 1) / 2;
  const int baseY = fm.height();
  return {units.x() * baseX / 4, units.y() * baseY / 8, units.width() * baseX / 4, units.height() * baseY / 8};
}

TEST(VersionPageLayout, ListSitsWhereTheLibrarysPagePutsIt) {
  const QRect standard(10, 45, 200, 55);
  const QRect tall(7, 54, 202, 47);
  const LayoutCase cases[] = {
      {"mewtocol_drv", 1004, standard},   {"modbus_drv", 1004, standard}, {"paldor_hcpu_drv", 1011, standard},
      {"omron_drv", 1011, tall},          {"s7_3964r_drv", 1011, tall},   {"s5_3964r_drv", 1011, tall},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.library);
    DPLCDriver driver(drvtest::LibraryPath(c.library));
    ASSERT_TRUE(driver.IsValid());
    QRect shown, expected;
    drvtest::RunConfigure(driver, [&](QWidget* sheet) {
      if (auto* list = sheet->findChild<QTreeWidget*>(QString::number(c.listId))) {
        shown = list->geometry();
        expected = InPixels(*list, c.units);
      }
      drvtest::Press(sheet, "2");
    });
    EXPECT_FALSE(expected.isNull()) << "no list " << c.listId;
    EXPECT_EQ(shown, expected);
  }
}

}  // namespace
