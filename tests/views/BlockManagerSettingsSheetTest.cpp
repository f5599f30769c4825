/*
 * Runs the block manager's settings sheet on a BlockDiagramDisplay and the terminal of a new
 * project. The sheet edits values of its own: tests click its controls and compare Values() with
 * the display passed in, which stays as the starting point. Font and colour choosers are reached
 * through replaceable functions shared by the process, and one test lets the real font dialog run.
 * Where a dialog blocks in its own event loop, a timer set beforehand does the user's part.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLineEdit>
#include <QApplication>
#include <QComboBox>
#include <QFontDialog>
#include <QTabWidget>
#include <QTimer>

#include "support/ShellProjectFixture.h"

#include "model/contents/Main.h"
#include "model/core/CurrentContext.h"
#include "model/core/DProject.h"
#include "ui/DialogTemplate.h"
#include "views/BlockManagerSettingsSheet.h"

namespace {

using S = CBlockManagerSettingsSheet;

class BlockManagerSettings : public testsupport::ShellProjectFixture {
 protected:
  void TearDown() override {
    // A test may install choosers that hold references to its local variables, so they must not
    // outlast it.
    BlockManagerChoosers::Reset();
    ShellProjectFixture::TearDown();
  }
  // Makes a new project of the given type the current one and returns its terminal, which stays
  // the project's. Calling it again gives a new project.
  TerminalModel* Terminal(int type) {
    EXPECT_TRUE(root->CreateProjectFor(type, DriverIdentity("test_drv", "TEST", "TEST-PLC")));
    return GetCurrentProject()->GetTerminal();
  }
  // Null when the control is missing or is no button; the tests use the result without checking
  // it.
  static QAbstractButton* Button(const S& sheet, int page, int id) {
    return qobject_cast<QAbstractButton*>(sheet.Control(page, id));
  }
};

TEST_F(BlockManagerSettings, ThreePagesInOrderAndOkCopiesEveryOptionBack) {
  BlockDiagramDisplay display;
  // The starting values mix on and off, so the clicks below have to work in both directions.
  display.drawNo = false;
  display.toHigher = false;
  display.straight = true;
  display.delRef = true;
  S sheet(display, Terminal(23));
  EXPECT_EQ(sheet.windowTitle(), "Block Manager settings");
  auto* tabs = sheet.findChild<QTabWidget*>();
  ASSERT_NE(tabs, nullptr);
  ASSERT_EQ(tabs->count(), 3);
  EXPECT_EQ(tabs->tabText(0), "Block");
  EXPECT_EQ(tabs->tabText(1), "Reference");
  EXPECT_EQ(tabs->tabText(2), "Edit");
  EXPECT_TRUE(Button(sheet, S::kReferencePage, S::kStraight)->isChecked());
  EXPECT_EQ(qobject_cast<QLineEdit*>(sheet.Control(S::kBlockPage, S::kNameSample))->text(), "Font sample");
  // One click per option, each on its own page.
  struct Case {
    int page, id;
    // A pointer to member ties a control to the field it must change, so one loop can check them
    // in turn.
    bool BlockDiagramDisplay::*option;
  };
  const Case cases[] = {{S::kBlockPage, S::kShowNo, &BlockDiagramDisplay::drawNo},
                        {S::kReferencePage, S::kToHigher, &BlockDiagramDisplay::toHigher},
                        {S::kReferencePage, S::kOrthogonal, &BlockDiagramDisplay::straight},
                        {S::kReferencePage, S::kRef3D, &BlockDiagramDisplay::ref3D},
                        {S::kEditPage, S::kDelRef, &BlockDiagramDisplay::delRef}};
  for (const Case& c : cases) Button(sheet, c.page, c.id)->click();
  // The button is found by its object name "1", and its click must end the sheet as accepted.
  sheet.findChild<QAbstractButton*>("1")->click();
  EXPECT_EQ(sheet.result(), QDialog::Accepted);
  // display still holds the values from before the clicks, so each clicked option must now differ
  // from it.
  for (const Case& c : cases) EXPECT_NE(sheet.Values().*c.option, display.*c.option) << c.id;
}

TEST_F(BlockManagerSettings, ThreeDEffectsGreyTheColourRowsAndCancelledChoosersChangeNothing) {
  BlockDiagramDisplay display;
  // Starts without 3D so that the colour rows begin enabled; the first click greys them and the
  // second brings them back.
  display.block3D = false;
  S sheet(display, Terminal(23));
  const int rows[] = {S::kGraphLabel, S::kGraphSwatch, S::kGraphButton, S::kTextButton, S::kSystemButton,
                      S::kPseudoLabel, S::kPseudoSwatch, S::kPseudoButton};
  for (int id : rows) EXPECT_TRUE(sheet.Control(S::kBlockPage, id)->isEnabled()) << id;
  Button(sheet, S::kBlockPage, S::kBlock3D)->click();
  for (int id : rows) EXPECT_FALSE(sheet.Control(S::kBlockPage, id)->isEnabled()) << id;
  Button(sheet, S::kBlockPage, S::kBlock3D)->click();
  for (int id : rows) EXPECT_TRUE(sheet.Control(S::kBlockPage, id)->isEnabled()) << id;

  int asked = 0;
  // This chooser writes a colour and then returns false, which is Cancel. The sheet must therefore
  // not take over the written value until it sees true.
  BlockManagerChoosers::Current().color = [&](QWidget*, uint32_t& c) {
    ++asked;
    c = 0x123456;
    return false;
  };
  BlockManagerChoosers::Current().font = [&](QWidget*, FontTextProperty::LogFont& f, uint32_t& c) {
    ++asked;
    f.faceName = "Changed";
    c = 0x654321;
    return false;
  };
  Button(sheet, S::kBlockPage, S::kGraphButton)->click();
  Button(sheet, S::kBlockPage, S::kNameFont)->click();
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(sheet.Values().colorGraph, display.colorGraph);
  EXPECT_EQ(sheet.Values().nameFont.faceName, display.nameFont.faceName);
  EXPECT_EQ(sheet.Values().colorName, display.colorName);
  // OK in the chooser keeps its choice.
  BlockManagerChoosers::Current().color = [](QWidget*, uint32_t& c) {
    c = 0x00FF00;
    return true;
  };
  Button(sheet, S::kBlockPage, S::kTextButton)->click();
  EXPECT_EQ(sheet.Values().colorText, 0x00FF00u);
  // Cancel of the sheet hands nothing back.
  BlockDiagramDisplay kept = display;
  // The sheet holds a new text colour by now, yet the caller's display must still equal the copy
  // taken before.
  sheet.reject();
  EXPECT_EQ(kept.colorText, display.colorText);
}

TEST_F(BlockManagerSettings, KeyFieldOptionsOnlyWhereTheTerminalHasKeyFields) {
  struct Case {
    int type;
    bool offered;
  };
  // Key boxes beside a graphic screen; a key field; no function keys.
  const Case cases[] = {{23, true}, {16, true}, {31, false}};
  for (const Case& c : cases) {
    BlockDiagramDisplay display;
    // Both options go in switched on, so a terminal without key fields has to clear them and not
    // just grey them.
    display.insertKeyField = display.delKeyField = true;
    S sheet(display, Terminal(c.type));
    for (int id : {S::kInsertKeyField, S::kDelKeyField}) {
      EXPECT_EQ(Button(sheet, S::kEditPage, id)->isEnabled(), c.offered) << c.type << " " << id;
      EXPECT_EQ(Button(sheet, S::kEditPage, id)->isChecked(), c.offered) << c.type << " " << id;
    }
    EXPECT_TRUE(Button(sheet, S::kEditPage, S::kDelRef)->isEnabled());
    sheet.accept();
    // For type 31 the accepted values come out false although true went in.
    EXPECT_EQ(sheet.Values().insertKeyField, c.offered) << c.type;
    EXPECT_EQ(sheet.Values().delKeyField, c.offered) << c.type;
  }
}

// A window system without a window manager hands the keyboard to no one
// when the sheet closes: the window that had it takes it back, or the
// user's next keys would be lost.
TEST_F(BlockManagerSettings, CancelGivesTheKeyboardBackToTheWindowThatHadIt) {
  QWidget main;
  main.resize(300, 200);
  main.show();
  main.activateWindow();
  QApplication::processEvents();
  ASSERT_EQ(QApplication::activeWindow(), &main);
  BlockDiagramDisplay display;
  const BlockDiagramDisplay before = display;
  // Run blocks until the sheet closes, so the cancelling step is queued first and fires inside the
  // sheet's own event loop.
  QTimer::singleShot(0, [] {
    auto* sheet = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(sheet, nullptr);
    sheet->reject();
    // The keyboard goes with a passing window, to no one.
    uitest::DropKeyboard();
  });
  EXPECT_FALSE(S::Run(display, Terminal(23), &main));
  // Lets pending activation events through before the active window is checked.
  QApplication::processEvents();
  EXPECT_EQ(QApplication::activeWindow(), &main);
  EXPECT_EQ(display.drawNo, before.drawNo);
}

TEST_F(BlockManagerSettings, TheFontDialogSetsTheTextColourToo) {
  // Red for the name, the number's colour kept when its dialog is
  // cancelled.
  BlockDiagramDisplay display;
  display.colorName = 0x000000;
  display.colorNumber = 0x123456;
  S sheet(display, Terminal(23));
  struct Case {
    int button;
    const char* choice;  // null: Cancel
    uint32_t BlockDiagramDisplay::*color;
    uint32_t expected;
  };
  // Red is 0x0000FF here, so the red part is in the lowest byte. 0x123456 matches no named colour,
  // and the dialog shows it as "Custom".
  const Case cases[] = {{S::kNameFont, "Red", &BlockDiagramDisplay::colorName, 0x0000FF},
                        {S::kNoFont, nullptr, &BlockDiagramDisplay::colorNumber, 0x123456}};
  for (const Case& c : cases) {
    std::string offered;
    // Must be set before the click, which does not return until the font dialog closes. That also
    // keeps offered and c alive while the handler uses them.
    QTimer::singleShot(50, [&] {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<QFontDialog*>(w);
        if (!dialog || !dialog->isVisible()) continue;
        auto* colors = dialog->findChild<QComboBox*>("ColorCombo");
        // Read before a new colour is chosen, so it shows what the sheet handed to the dialog:
        // "Black" for 0x000000.
        if (colors) offered = colors->currentText().toStdString();
        if (colors && c.choice) colors->setCurrentText(c.choice);
        if (c.choice)
          dialog->accept();
        else
          dialog->reject();
      }
    });
    Button(sheet, S::kBlockPage, c.button)->click();
    EXPECT_EQ(offered, c.choice ? "Black" : "Custom") << c.button;
    EXPECT_EQ(sheet.Values().*c.color, c.expected) << c.button;
  }
}

}  // namespace
