/*
 * Checks the custom-drawn dialog controls at two levels: pure helpers for bar geometry, text
 * fitting and row text colour are called with plain values, while the widgets are driven by calls
 * or simulated mouse clicks and judged by state, notifications and grabbed pixels. The list tests
 * share a fixture whose callback records each notification code and can refuse a change. They
 * clear that record after arranging the starting selection, so just the step under test is
 * compared. The last tests cover the error list's clipboard text and the system error prompt,
 * which is captured instead of shown.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QTest>

#include "model/core/ErrorText.h"
#include "support/RecordingPrompt.h"
#include "ui/DialogTemplate.h"
#include "ui/ErrorListDialog.h"
#include "ui/FullRowListCtrl.h"
#include "ui/PercentBar.h"
#include "support/QtTestApplication.h"

namespace {

TEST(PercentBar, GeometryOfPositionsAndMaximums) {
  struct Case {
    uint32_t max, pos;
    int width;
    int filled, percent;
    const char* text;
  };
  // A position beyond the maximum counts as full, so 250 of 100 gives 100%. A maximum of 0 must
  // not divide: position 0 is empty, any position tried above it is full. For 100 of 300 on 150
  // pixels the bar is 150 * 100 / 300 = 50 wide, and 33.3 percent reads as 33, padded to three
  // places.
  const Case cases[] = {
      {100, 0, 200, 0, 0, "  0%"},    {100, 100, 200, 200, 100, "100%"}, {100, 250, 200, 200, 100, "100%"},
      {0, 0, 200, 0, 0, "  0%"},      {0, 5, 200, 200, 100, "100%"},    {300, 100, 150, 50, 33, " 33%"},
  };
  for (const Case& c : cases) {
    const PercentBarGeometry g = ComputePercentBar(c.max, c.pos, c.width);
    EXPECT_EQ(g.filledWidth, c.filled) << c.max << "/" << c.pos;
    EXPECT_EQ(g.percent, c.percent);
    EXPECT_EQ(g.text.toStdString(), c.text);
  }
}

TEST(PercentBar, AttachesToItsPlaceholderAndRepaintsOnlyOnChange) {
  uitest::EnsureApplication();
  const ControlSpec controls[] = {{442, ControlKind::Frame, nullptr, 5, 5, 100, 14}};
  const DialogTemplate tmpl{1, "bar", 110, 30, controls};
  QWidget dialog;
  BuildDialogControls(dialog, tmpl);
  // Has to be read before Attach, because afterwards the id 442 finds the bar and no longer the
  // frame it replaced.
  const QRect place = FindControl(dialog, 442)->geometry();
  PercentBar bar;
  EXPECT_FALSE(bar.Attach(443, dialog, 100));
  ASSERT_TRUE(bar.Attach(442, dialog, 10));
  EXPECT_EQ(FindControl(dialog, 442), &bar);
  EXPECT_EQ(bar.geometry(), place);
  // Compared as a difference, so repaints requested while attaching do not matter; the second
  // SetPos(4) changes nothing and must add none.
  const int before = bar.RepaintRequests();
  bar.SetPos(4);
  bar.SetPos(4);
  EXPECT_EQ(bar.RepaintRequests(), before + 1);
  // Held at the maximum of 10 given to Attach, which also leaves the bar full for the pixel checks
  // below.
  bar.SetPos(50);
  EXPECT_EQ(bar.GetPos(), 10u);

  // Full: the inside is the bar colour, the frame black.
  bar.resize(100, 20);
  const QImage full = bar.grab().toImage();
  EXPECT_EQ(QColor(full.pixel(0, 0)), QColor(Qt::black));
  EXPECT_EQ(QColor(full.pixel(3, 3)), PercentBar::kDefaultBarColor);
  bar.SetPos(0);
  const QImage empty = bar.grab().toImage();
  EXPECT_EQ(QColor(empty.pixel(3, 3)), PercentBar::kDefaultBackgroundColor);
}

TEST(FitText, ShortensWithDotsOrLeavesWhole) {
  uitest::EnsureApplication();
  const QFontMetrics fm(QApplication::font());
  const QString text = QStringLiteral("A rather long cell text");
  const int full = fm.horizontalAdvance(text);
  // Four pixels of the width are reserved, so full + 4 leaves exactly the advance of the whole
  // text.
  EXPECT_EQ(FitTextToWidth(text, full + 4, fm), text);
  const int width = full / 2;
  const QString fitted = FitTextToWidth(text, width, fm);
  ASSERT_TRUE(fitted.endsWith(QStringLiteral("...")));
  const QString prefix = fitted.chopped(3);
  const int dots = fm.horizontalAdvance(QStringLiteral("..."));
  // Prefix and dots are measured apart and then added; measuring the joined string could differ
  // through kerning.
  EXPECT_LE(fm.horizontalAdvance(prefix) + dots, width - 4);
  // One more character would not fit: the longest prefix.
  EXPECT_GT(fm.horizontalAdvance(text.left(prefix.size() + 1)) + dots, width - 4);
  // Narrower than "...": the text stays whole (and is clipped when drawn).
  EXPECT_EQ(FitTextToWidth(text, dots + 3, fm), text);
}

class ListFixture : public testing::Test {
 protected:
  void SetUp() override {
    list.setColumnCount(2);
    for (int i = 0; i < 5; ++i) list.addTopLevelItem(new QTreeWidgetItem({QString::number(i), QStringLiteral("row")}));
    list.resize(300, 200);
    list.show();
    QApplication::processEvents();
    // Connected after the rows are in and the first events have run, so nothing caused by the
    // set-up lands in codes.
    list.SetNotify([this](int code) {
      codes.push_back(code);
      // A nonzero answer to kSelectionChanging refuses the change; the other codes get 0 whatever
      // veto holds.
      return code == FullRowListCtrl::kSelectionChanging ? veto : 0;
    });
  }
  void Click(int row, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    const QRect r = list.visualItemRect(list.topLevelItem(row));
    // Item views take mouse input on the viewport, and visualItemRect is in viewport coordinates
    // too.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, mods, r.center());
  }
  // Declared before the list so that the application exists before the first widget and outlives
  // it.
  uitest::ApplicationGuard app;
  FullRowListCtrl list;
  std::vector<int> codes;
  int veto = 0;
};

TEST_F(ListFixture, AShiftClickOfThreeRowsIsOneBatch) {
  list.SelectOnly(0);
  // The click makes row 0 the current row, from which the shift click extends the range to row 2.
  Click(0);
  codes.clear();
  Click(2, Qt::ShiftModifier);
  EXPECT_EQ(codes, (std::vector<int>{FullRowListCtrl::kSelectionChanging, FullRowListCtrl::kSelectionChanged}));
  EXPECT_EQ(list.GetSelectedCount(), 3);
  int rows[5];
  ASSERT_EQ(list.GetSelectedItems(5, rows), 3);
  EXPECT_EQ(rows[2], 2);
}

TEST_F(ListFixture, AVetoStopsEveryChangeOfTheBatch) {
  list.SelectOnly(0);
  Click(0);
  // Set only now, since the click on row 0 has to go through first.
  veto = 1;
  codes.clear();
  Click(2, Qt::ShiftModifier);
  EXPECT_EQ(list.GetSelectedCount(), 1);
  EXPECT_EQ(list.GetSingleSelection(), 0);
  // The refused batch ends after the question: no kSelectionChanged follows.
  EXPECT_EQ(codes, (std::vector<int>{FullRowListCtrl::kSelectionChanging}));
}

TEST_F(ListFixture, HelpersAndSnapshotsNotifyNothing) {
  Click(4);
  codes.clear();
  EXPECT_EQ(list.SelectOnly(1), 1);
  // Rows outside 0..4 are refused and leave row 1 selected, which the count of 3 below relies on.
  EXPECT_EQ(list.SelectOnly(5), -1);
  EXPECT_EQ(list.SelectOnly(-2), -1);
  const int some[] = {3, -1, 4};
  // Adds to the selection and skips the -1, so 2 rows are taken and rows 1, 3 and 4 are now
  // selected.
  EXPECT_EQ(list.SelectItems(3, some), 2);
  EXPECT_EQ(list.GetSelectedCount(), 3);
  EXPECT_EQ(list.GetFirstSelected(), 1);
  EXPECT_EQ(list.GetSingleSelection(), -1);
  ListSelection snapshot(list);
  EXPECT_EQ(snapshot.GetCount(), 3);
  EXPECT_EQ(*snapshot.GetAt(2), 4);
  // An index outside the snapshot still yields a readable pointer, to the value -1.
  EXPECT_EQ(*snapshot.GetAt(3), -1);
  EXPECT_EQ(*snapshot.GetAt(-1), -1);
  // Row -1 stands for all rows here.
  list.SelectItem(-1, false);
  EXPECT_EQ(list.GetSelectedCount(), 0);
  snapshot.Restore();
  EXPECT_EQ(list.GetSelectedCount(), 3);
  ListSelection none(list);
  list.SelectItem(-1, false);
  ListSelection empty(list);
  list.SelectItem(-1, true);
  EXPECT_EQ(list.GetSelectedCount(), 5);
  // Restoring replaces the selection instead of adding to it: a snapshot of nothing clears all
  // five rows.
  empty.Restore();
  EXPECT_EQ(list.GetSelectedCount(), 0);
  // Lets any queued notification arrive before codes is checked; without it a late one would go
  // unseen.
  QApplication::processEvents();
  EXPECT_TRUE(codes.empty());
  EXPECT_EQ(list.GetItemTotal(), 5);
}

TEST_F(ListFixture, SelectOnlyEdgesAndTheProgramsOwnChangesNotifyNothing) {
  Click(2);
  codes.clear();
  // Unlike other rows out of range, -1 clears the selection, though the result is -1 as well.
  EXPECT_EQ(list.SelectOnly(-1), -1);
  EXPECT_EQ(list.GetSelectedCount(), 0);
  EXPECT_EQ(list.GetSingleSelection(), -1);
  ASSERT_EQ(list.SelectOnly(3), 3);
  EXPECT_EQ(list.SelectOnly(list.GetItemTotal()), -1);
  EXPECT_EQ(list.GetSingleSelection(), 3);
  list.addTopLevelItem(new QTreeWidgetItem({QStringLiteral("5"), QStringLiteral("row")}));
  list.SelectItem(4, true);
  // Programmatic keeps selection changes made inside its callback from reaching the notify
  // function.
  list.Programmatic([&] { list.SetRowSelected(0, true); });
  QApplication::processEvents();
  EXPECT_TRUE(codes.empty());
  EXPECT_EQ(list.GetItemTotal(), 6);
}

TEST(FullRowList, TheParentHearsOnceRightAfterAttaching) {
  uitest::EnsureApplication();
  static const ControlSpec rows[] = {{700, ControlKind::ListView, nullptr, 5, 5, 100, 60}};
  static const DialogTemplate tmpl(9701, "List", 110, 70, rows);
  QWidget dialog;
  BuildDialogControls(dialog, tmpl);
  std::vector<int> codes;
  FullRowListCtrl* list = FullRowListCtrl::Replace(dialog, 700, [&codes](int code) {
    codes.push_back(code);
    return 0;
  });
  ASSERT_NE(list, nullptr);
  uitest::ShowActive(dialog);
  QApplication::processEvents();
  // Even an empty list reports kSelectionChanged once, with no kSelectionChanging before it.
  EXPECT_EQ(codes, (std::vector<int>{FullRowListCtrl::kSelectionChanged}));
}

TEST_F(ListFixture, GreyedRowsKeepTheGreyTextWhenSelected) {
  list.SetGreyed(1, true);
  EXPECT_TRUE(list.IsGreyed(1));
  EXPECT_FALSE(list.IsGreyed(0));
  list.SelectOnly(1);
  const QPalette& pal = list.palette();
  // The flags are selected, then greyed; greyed wins, so the highlight text colour appears only
  // for a selected row that is not greyed.
  EXPECT_EQ(FullRowTextColor(pal, true, true), pal.color(QPalette::Disabled, QPalette::Text));
  EXPECT_EQ(FullRowTextColor(pal, false, true), pal.color(QPalette::Disabled, QPalette::Text));
  EXPECT_EQ(FullRowTextColor(pal, true, false), pal.color(QPalette::HighlightedText));
  EXPECT_EQ(FullRowTextColor(pal, false, false), pal.color(QPalette::Text));
}

// The selection bar covers the row to the window's right edge, also where
// no column stands; an unselected row is plain window there.
TEST_F(ListFixture, TheSelectionBarReachesTheRightEdgeBeyondTheLastColumn) {
  list.setColumnWidth(0, 60);
  list.setColumnWidth(1, 60);
  list.SelectOnly(1);
  QApplication::processEvents();
  const QImage shot = list.viewport()->grab().toImage();
  const QPalette& pal = list.palette();
  // The two columns end at 120, so a point 3 pixels from the right edge lies beyond them; the
  // assertion guards against a viewport too narrow for that.
  const int x = list.viewport()->width() - 3;
  ASSERT_GT(x, 130);
  const QRect selected = list.visualItemRect(list.topLevelItem(1));
  const QRect plain = list.visualItemRect(list.topLevelItem(3));
  // (Within the columns the focus frame stands over the bar.)
  for (int y : {selected.top(), selected.center().y(), selected.bottom()})
    EXPECT_EQ(shot.pixelColor(x, y), pal.color(QPalette::Highlight)) << y;
  EXPECT_EQ(shot.pixelColor(x, plain.center().y()), pal.color(QPalette::Base));
}

TEST(ErrorList, ListsTheVerifyLogAndCopiesTheSelection) {
  uitest::EnsureApplication();
  VerifyLog log;
  log.Add("Block 5", "Text differs", nullptr);
  log.Add("Alarm 2", "Missing", nullptr);
  ErrorListDialog dlg(log);
  EXPECT_EQ(dlg.windowTitle(), "Verify failed - List of verify errors");
  ASSERT_EQ(dlg.List().topLevelItemCount(), 2);
  EXPECT_EQ(dlg.List().headerItem()->text(0), "Object");
  EXPECT_EQ(dlg.List().headerItem()->text(1), "Error description");
  EXPECT_EQ(dlg.List().topLevelItem(1)->text(0), "Alarm 2");
  EXPECT_EQ(dlg.SelectedText(), "");
  const int rows[] = {0, 1};
  dlg.List().SelectItems(2, rows);
  dlg.CopySelectedToClipboard();
  // A tab parts the columns and every row, the last included, ends in CR LF.
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "Block 5\tText differs\r\nAlarm 2\tMissing\r\n");

  VerifyLog emptyLog;
  ErrorListDialog empty(emptyLog);
  EXPECT_EQ(empty.List().topLevelItemCount(), 0);
}

TEST(SystemError, CaptionNamesLineAndFile) {
  testsupport::RecordingPrompt prompt;
  // Set directly before the call, as library calls in between may overwrite errno.
  errno = ENOENT;
  ShowSystemError(309, "SRC\\UI\\VKLSTCTL");
  ASSERT_EQ(prompt.asked.size(), 1u);
  EXPECT_EQ(prompt.asked[0].caption, "Generic, Line=309, File=SRC\\UI\\VKLSTCTL");
  EXPECT_EQ(prompt.asked[0].icon, PromptIcon::Warning);
  errno = 0;
  ShowSystemError(300, "x");
  // With errno 0 the caption drops line and file, and a fallback text carrying the code is shown.
  EXPECT_EQ(prompt.asked[1].caption, "Generic");
  EXPECT_EQ(prompt.asked[1].text, "An error occured calling FormatMessage().Error Code 0");
}

}  // namespace
