// The rules of the template layout on small templates: what does not fit
// at the font gets room by columns and rows, so the template's columns stay
// aligned, and what fits stays as written.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QWidget>

#include "support/QtTestApplication.h"
#include "ui/DialogTemplate.h"

namespace {

class TemplateLayout : public testing::Test {
 protected:
  void SetUp() override { uitest::EnsureApplication(); }
  QRect At(int id) const { return FindControl(dialog, id)->geometry(); }
  QWidget dialog;
};

// Rectangles that meet in dialog units meet in pixels.
TEST(DialogUnitsToPixels, EdgesConvertSoMeetingRectanglesNeverOverlap) {
  const DialogUnits units(7, 14);
  const QRect upper = units.ToPixels(0, 5, 10, 30);
  const QRect lower = units.ToPixels(0, 35, 10, 30);
  EXPECT_EQ(upper.bottom() + 1, lower.top());
  EXPECT_EQ(upper.left(), units.ToPixelsX(0));
  EXPECT_EQ(upper.top(), units.ToPixelsY(5));
}

TEST_F(TemplateLayout, ATemplateThatFitsIsLaidOutAsWritten) {
  const ControlSpec controls[] = {
      {10, ControlKind::Static, "A", 7, 9, 40, 10},
      {11, ControlKind::Edit, nullptr, 50, 7, 60, 14},
      {12, ControlKind::ListBox, nullptr, 7, 30, 103, 50},
  };
  const DialogTemplate tmpl{1, "fits", 120, 90, controls};
  const DialogUnits units = BuildDialogControls(dialog, tmpl);
  for (const ControlSpec& c : controls) EXPECT_EQ(At(c.id), units.ToPixels(c.x, c.y, c.width, c.height)) << c.id;
  EXPECT_EQ(dialog.size(), QSize(units.ToPixelsX(120), units.ToPixelsY(90)));
}

// A label too narrow for its text widens its column: the edits after it,
// in its row and the next, move on together and the dialog widens by as
// much; a box the column runs through widens and still holds the label.
TEST_F(TemplateLayout, ALongTextWidensItsColumnAndWhatFollowsStaysAligned) {
  const ControlSpec controls[] = {
      {20, ControlKind::GroupBox, "Box", 2, 7, 120, 40},
      {21, ControlKind::Static, "A rather long label text:", 7, 19, 20, 8},
      {22, ControlKind::Edit, nullptr, 30, 17, 60, 12},
      {23, ControlKind::Static, "B:", 7, 33, 20, 8},
      {24, ControlKind::Edit, nullptr, 30, 31, 60, 12},
      {25, ControlKind::PushButton, "OK", 130, 7, 40, 14},
  };
  const DialogTemplate tmpl{2, "column", 180, 55, controls};
  const DialogUnits units = BuildDialogControls(dialog, tmpl);
  const int grown = At(22).left() - units.ToPixelsX(30);
  EXPECT_GT(grown, 0);
  EXPECT_GE(At(22).left(), At(21).right() + 1);
  EXPECT_EQ(At(24).left(), At(22).left());
  EXPECT_EQ(At(23).left(), units.ToPixelsX(7));
  EXPECT_EQ(At(23).width(), units.ToPixels(7, 33, 20, 8).width() + grown);
  EXPECT_TRUE(At(20).contains(At(21)));
  EXPECT_TRUE(At(20).contains(At(24)));
  EXPECT_FALSE(At(20).intersects(At(25)));
  EXPECT_EQ(At(25).left(), units.ToPixelsX(130) + grown);
  EXPECT_EQ(dialog.width(), units.ToPixelsX(180) + grown);
}

// At a small font the style's closed combo box is taller than the line the
// template gives it: the buttons written below it move down clear of it and
// the dialog grows; the row above stays.
TEST_F(TemplateLayout, AComboTallerThanItsRowMovesTheRowsBelow) {
  const ControlSpec controls[] = {
      {30, ControlKind::CheckBox, "C", 7, 7, 50, 10},
      {31, ControlKind::ComboDropList, nullptr, 7, 20, 50, 100},
      {1, ControlKind::DefPushButton, "OK", 7, 34, 50, 14},
      {2, ControlKind::PushButton, "Cancel", 60, 34, 50, 14},
  };
  const DialogTemplate tmpl{3, "rows", 120, 52, controls, "DejaVu Sans", 6};
  const DialogUnits units = BuildDialogControls(dialog, tmpl);
  const QRect combo = At(31);
  EXPECT_EQ(combo.height(), FindControlAs<QComboBox>(dialog, 31)->sizeHint().height());
  ASSERT_GT(combo.bottom(), units.ToPixelsY(34));
  EXPECT_GT(At(1).top(), combo.bottom());
  EXPECT_EQ(At(2).top(), At(1).top());
  EXPECT_EQ(At(30), units.ToPixels(7, 7, 50, 10));
  const int moved = At(1).top() - units.ToPixelsY(34);
  EXPECT_EQ(dialog.height(), units.ToPixelsY(52) + moved);
}

}  // namespace
