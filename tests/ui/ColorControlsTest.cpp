// Colour buttons, the palette grid and the Color Selection dialog, driven
// through their real widgets.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include <optional>
#include <vector>

#include "support/QtTestApplication.h"
#include "support/RecordingPrompt.h"
#include "support/ScreenTerminal.h"
#include "ui/CDiaGeneral.h"
#include "ui/ColorButton.h"
#include "ui/ColorPaletteGrid.h"
#include "ui/CommandTarget.h"
#include "ui/DialogRegistry.h"
#include "ui/FieldDesc.h"

namespace {

using testsupport::CurrentScreen;

// RecordCommand is handed over as a plain function pointer with no object behind it, so the ids it
// receives have to be kept at namespace scope.
std::vector<int> g_sent;
bool RecordCommand(int id) {
  g_sent.push_back(id);
  return true;
}

// Each test runs with the command sink pointed at g_sent and with a prompt that records its
// questions and gives the answer set in it.
class ColorControls : public testing::Test {
 protected:
  void SetUp() override {
    uitest::EnsureApplication();
    // The vector outlives a single test, so ids left by an earlier one would spoil the exact
    // comparison of sent commands.
    g_sent.clear();
    SetMainWindowCommandSink(&RecordCommand);
    RegisterColorSelectionDialog();
  }
  // The sink is not tied to the fixture's lifetime, so it is taken out again here.
  void TearDown() override { SetMainWindowCommandSink(nullptr); }
  testsupport::RecordingPrompt prompt;
};

TEST_F(ColorControls, GridAndDialogFollowTheColourCount) {
  struct Case {
    int colors, cells, columns, rows, clientWidth, clientHeight;
  };
  // The sizes come from cells of 20 pixels and a margin of 5 on each side: 8 columns give 8 * 20 +
  // 10 = 170 and 2 rows give 2 * 20 + 10 = 50. With 256 colours the 16 by 16 grid has 256 places
  // but only 252 cells, so columns times rows must not be used as the cell count.
  for (const Case& c : {Case{2, 2, 2, 1, 50, 30}, Case{16, 16, 8, 2, 170, 50}, Case{256, 252, 16, 16, 330, 330}}) {
    CurrentScreen screen(320, 240, c.colors);
    ColorProperty color(1);
    CDiaColorSelection dlg(color);
    ASSERT_TRUE(dlg.InitDialog());
    EXPECT_EQ(dlg.Grid().GetCount(), c.cells) << c.colors;
    EXPECT_EQ(dlg.Grid().GetColumns(), c.columns);
    EXPECT_EQ(dlg.Grid().GetRows(), c.rows);
    EXPECT_EQ(dlg.size(), QSize(c.clientWidth, c.clientHeight)) << c.colors;
    EXPECT_EQ(dlg.Grid().geometry(), QRect(5, 5, c.clientWidth - 10, c.clientHeight - 10));
    EXPECT_EQ(dlg.windowTitle(), "Color Selection");
    EXPECT_EQ(FindControl(dlg, 24), &dlg.Grid());
  }
}

// The cursor starts on the colour's own cell, 15, and moves modulo the cell count. In 8 columns
// Down from 15 gives 23, which wraps to 7, and Up from 7 gives -1, which wraps to 15. Arrows move
// only the cursor; the colour waits for Space.
TEST_F(ColorControls, ArrowsWrapOverTheWholeGrid) {
  CurrentScreen screen(320, 240, 16);
  ColorProperty color(15);
  CColorPaletteGrid grid(&color);
  grid.resize(grid.GetGridSize());
  QTest::keyClick(&grid, Qt::Key_Right);
  EXPECT_EQ(grid.GetCursor(), 0);
  QTest::keyClick(&grid, Qt::Key_Left);
  EXPECT_EQ(grid.GetCursor(), 15);
  QTest::keyClick(&grid, Qt::Key_Down);
  EXPECT_EQ(grid.GetCursor(), 7);
  QTest::keyClick(&grid, Qt::Key_Up);
  EXPECT_EQ(grid.GetCursor(), 15);
  EXPECT_EQ(color.Get(), 15u);
  EXPECT_FALSE(grid.IsChanged());
  // Space on the cursor's own cell selects nothing new.
  QTest::keyClick(&grid, Qt::Key_Space);
  EXPECT_FALSE(grid.IsChanged());
  QTest::keyClick(&grid, Qt::Key_Left);
  QTest::keyClick(&grid, Qt::Key_Space);
  EXPECT_EQ(color.Get(), 14u);
  EXPECT_TRUE(grid.IsChanged());
}

// Keeps the caller's colour next to the dialog opened on it, so that a test can compare the two
// after the dialog has closed. The colour is declared first because members are built in that
// order and the dialog's constructor takes it.
class ShownSelection {
 public:
  ShownSelection(uint32_t number) : color(number), dlg(color) {
    dlg.InitDialog();
    uitest::ShowActive(dlg);
  }
  void Click(QPoint at) { QTest::mouseClick(&dlg.Grid(), Qt::LeftButton, {}, at); }
  // Goes through the centre of the cell's rectangle, so the hit test from point to cell is
  // exercised as well.
  void Click(int cell) { Click(dlg.Grid().CellRect(cell).center()); }
  ColorProperty color;
  CDiaColorSelection dlg;
};

TEST_F(ColorControls, AClickClosesWithItsCell) {
  CurrentScreen screen(320, 240, 16);
  {
    ShownSelection s(3);
    s.Click(9);
    EXPECT_EQ(s.dlg.result(), QDialog::Accepted);
    EXPECT_FALSE(s.dlg.isVisible());
    EXPECT_EQ(s.dlg.GetColor().Get(), 9u);
    EXPECT_TRUE(s.dlg.IsModified());
    EXPECT_EQ(s.color.Get(), 3u) << "the caller's colour is never changed";
  }
  {
    ShownSelection s(3);
    // Clicking the cell already chosen still accepts and closes. The result alone therefore does
    // not tell a change; IsModified does.
    s.Click(3);
    EXPECT_EQ(s.dlg.result(), QDialog::Accepted);
    EXPECT_FALSE(s.dlg.IsModified());
  }
  {
    // Below the grid's last row: no cell, nothing happens.
    ShownSelection s(3);
    // The point is in grid coordinates. Two rows of 20 pixels end at y 40, so 45 lies past them.
    s.Click(QPoint(5, 45));
    EXPECT_TRUE(s.dlg.isVisible());
    EXPECT_EQ(s.dlg.GetColor().Get(), 3u);
  }
  EXPECT_TRUE(prompt.asked.empty());
}

// Right moves the cursor from 3 to 4 and Space chooses it, which makes the dialog modified. Escape
// then has to ask first, and No keeps the dialog open with the choice intact. Without a choice
// Escape rejects at once.
TEST_F(ColorControls, EscapeAfterAKeyboardChoiceAsksTheDiscardQuestion) {
  CurrentScreen screen(320, 240, 16);
  {
    ShownSelection s(3);
    QTest::keyClick(&s.dlg.Grid(), Qt::Key_Right);
    QTest::keyClick(&s.dlg.Grid(), Qt::Key_Space);
    prompt.answer = PromptAnswer::No;
    QTest::keyClick(&s.dlg.Grid(), Qt::Key_Escape);
    ASSERT_EQ(prompt.asked.size(), 1u);
    EXPECT_EQ(prompt.asked[0].text, "Changes have been made. These will be discarded. Proceed?");
    EXPECT_TRUE(s.dlg.isVisible());
    // Enter takes the choice though both buttons are hidden.
    QTest::keyClick(&s.dlg.Grid(), Qt::Key_Return);
    EXPECT_EQ(s.dlg.result(), QDialog::Accepted);
    EXPECT_EQ(s.dlg.GetColor().Get(), 4u);
  }
  // Drops the question of the first part, so that an empty list proves the second Escape asked
  // nothing.
  prompt.asked.clear();
  ShownSelection s(3);
  QTest::keyClick(&s.dlg.Grid(), Qt::Key_Escape);
  EXPECT_TRUE(prompt.asked.empty());
  EXPECT_EQ(s.dlg.result(), QDialog::Rejected);
}

// A scripted Color Selection: the number it picks, whether that counts as a
// change, and how often it ran.
struct ScriptedSelection {
  std::optional<uint32_t> pick;  // none: Cancel
  bool modified = true;
  int runs = 0;
  // The handler captures this, so the selection must outlive the returned scope. The tests declare
  // the selection first, and destruction in reverse order then takes the handler out before the
  // object goes.
  ScopedDialog Install() {
    return ScopedDialog(kColorSelectionDialog, [this](DialogRequest& r) {
      ++runs;
      // Cancel leaves the request untouched, so a button that read it regardless of the result
      // would be found out.
      if (!pick) return static_cast<int>(QDialog::Rejected);
      auto* request = static_cast<ColorSelectionRequest*>(r.object);
      request->chosen = *pick;
      request->modified = modified;
      return static_cast<int>(QDialog::Accepted);
    });
  }
};

const ControlSpec kButtonRows[] = {{700, ControlKind::ColorButton, "&Text color", 5, 5, 80, 14}};
const DialogTemplate kButtonDialog{9000, "Colours", 100, 30, kButtonRows};

// The well shows only while the button has a colour and is enabled; either condition failing hides
// it, and enabling the button again brings it back without setting the colour anew.
TEST_F(ColorControls, TheWellFollowsColourAndEnableState) {
  CurrentScreen screen(320, 240, 16);
  CDiaGeneral dlg(&kButtonDialog, nullptr);
  auto* button = dynamic_cast<ColorButton*>(dlg.Control(700));
  ASSERT_NE(button, nullptr) << "the template row makes a colour button";
  button->SetColor(ColorProperty(kNoColor));
  uitest::ShowActive(dlg);
  button->grab();
  ASSERT_NE(button->Well(), nullptr);
  EXPECT_FALSE(button->Well()->isVisible());
  button->SetColor(ColorProperty(4));
  EXPECT_TRUE(button->Well()->isVisible());
  EXPECT_EQ(button->Well()->grab().toImage().pixelColor(5, 5), QColor(128, 0, 0));
  button->setEnabled(false);
  EXPECT_FALSE(button->Well()->isVisible());
  button->setEnabled(true);
  EXPECT_TRUE(button->Well()->isVisible());
  // The well is a square at the right end, 5 pixels in.
  const QRect well = button->Well()->geometry();
  // QRect::right() is the last column inside the rectangle. The button's own last column is width
  // - 1, and 5 pixels further in is width - 6.
  EXPECT_EQ(well.right(), button->width() - 6);
  EXPECT_EQ(well.top(), 5);
}

// Three runs with three outcomes: accepted without a change, cancelled, and accepted with a
// change. Only the last may mark the dialog and send the command.
TEST_F(ColorControls, APickMarksTheDialogAndSendsItsCommandOnlyWhenItChanged) {
  CurrentScreen screen(320, 240, 16);
  CDiaGeneral dlg(&kButtonDialog, nullptr);
  auto* button = dynamic_cast<ColorButton*>(dlg.Control(700));
  button->SetColor(ColorProperty(2));
  button->SetCommandId(20021);
  dlg.InitDialog();
  uitest::ShowActive(dlg);
  ScriptedSelection selection;
  auto scope = selection.Install();

  // The request's modified flag is what counts here: the dialog is accepted, yet nothing is marked
  // or sent.
  selection.pick = 2;
  selection.modified = false;
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_EQ(selection.runs, 1);
  EXPECT_FALSE(dlg.IsModified());
  EXPECT_TRUE(g_sent.empty());

  selection.pick.reset();
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_EQ(button->GetColorValue(), 2u);
  EXPECT_FALSE(dlg.IsModified());

  selection.pick = 12;
  selection.modified = true;
  // The keyboard opens the selection just as the mouse does, which makes this the third run.
  QTest::keyClick(button, Qt::Key_Space);
  EXPECT_EQ(selection.runs, 3);
  EXPECT_EQ(button->GetColorValue(), 12u);
  EXPECT_TRUE(dlg.IsModified());
  EXPECT_TRUE(dlg.windowTitle().endsWith(" *"));
  // Comparing the whole vector also shows that the command went out once and not for the earlier
  // runs.
  EXPECT_EQ(g_sent, std::vector<int>{20021});
}

TEST_F(ColorControls, APaletteButtonPicksOnlyWhenItsOwnerAsks) {
  CurrentScreen screen(320, 240, 16);
  QWidget palette;
  // The button is a child of palette but lives on the stack. Declared after its parent, it is
  // destroyed first and leaves the parent's child list before the parent deletes its children.
  PaletteColorButton button(&palette, "FG");
  // With notification off a click does not open the selection; the owner calls Pick(), which
  // returns 1 for an accepted colour and 0 for Cancel, where the old colour stays.
  button.SetNotify(false);
  palette.show();
  ScriptedSelection selection{.pick = 6};
  auto scope = selection.Install();
  QTest::mouseClick(&button, Qt::LeftButton);
  EXPECT_EQ(selection.runs, 0);
  EXPECT_EQ(button.Pick(), 1);
  EXPECT_EQ(button.GetColorValue(), 6u);
  selection.pick.reset();
  EXPECT_EQ(button.Pick(), 0);
  EXPECT_EQ(button.GetColorValue(), 6u);
}

// A dialog with one colour field bound through the pair kind.
class ColourFieldDialog : public CDiaGeneral {
 public:
  ColourFieldDialog() : CDiaGeneral(&kButtonDialog, nullptr) {}
  // Fields are asked for by index, and false says there is none at that index. The descriptor ties
  // together the property, the variable between and the control.
  bool GetField(int index, FieldDesc& f) override {
    if (index != 0) return false;
    f.SetPairProperty(&property);
    f.SetPairData(&variable);
    f.SetWindow(Control(700));
    f.SetDialog(this);
    return true;
  }
  ColorProperty property{7};
  WordPair variable;
};

// The value takes two steps each way. LoadAllFields and DoDataExchange(false) bring 7 from the
// property through the variable to the button; DoDataExchange(true) and StoreAllFields bring 11
// back. The number travels in the pair's second half.
TEST_F(ColorControls, AColourFieldExchangesThroughThePairKind) {
  CurrentScreen screen(320, 240, 16);
  ColourFieldDialog dlg;
  dlg.LoadAllFields();
  ASSERT_TRUE(dlg.DoDataExchange(false));
  auto* button = dynamic_cast<ColorButton*>(dlg.Control(700));
  EXPECT_EQ(button->GetColorValue(), 7u);
  button->SetColor(ColorProperty(11));
  ASSERT_TRUE(dlg.DoDataExchange(true));
  EXPECT_EQ(dlg.variable.second, 11u);
  dlg.StoreAllFields();
  EXPECT_EQ(dlg.property.Get(), 11u);
}

}  // namespace
