// Resize corrects a size outside the screen with "Invalid size." and stays;
// Text hands back the typed text and the chosen font.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "dialogs/setup/SymbolToolDialogs.h"
#include "support/QtTestApplication.h"
#include "support/RecordingPrompt.h"
#include "ui/DialogTemplate.h"

namespace {

// The application has to exist before a test creates its first widget. The prompt records messages
// instead of showing them, and its list grows until a test clears it.
class SymbolToolDialogs : public testing::Test {
 protected:
  void SetUp() override { uitest::EnsureApplication(); }
  testsupport::RecordingPrompt prompt;
};

TEST_F(SymbolToolDialogs, ResizeKeepsToTheScreen) {
  struct Case {
    const char* width;
    const char* height;
    bool accepted;
    int w, h;  // the size taken or shown corrected
  };
  // Each side is corrected on its own: 321 by 17 becomes 320 by 17, and 0 becomes 1. An empty
  // width counts as too small and turns into 1, while a number too long for an int still ends at
  // 320.
  const Case cases[] = {
      {"0", "0", false, 1, 1},
      {"320", "240", true, 320, 240},
      {"321", "17", false, 320, 17},
      {"99999999999999", "5", false, 320, 5},
      {"", "240", false, 1, 240},
      {"12", "34", true, 12, 34},
  };
  for (const Case& c : cases) {
    prompt.asked.clear();
    CDiaResize dlg(320, 240);
    // A starting size that no row expects, so a result can't be mistaken for the initial one.
    dlg.SetSize(100, 50);
    ASSERT_TRUE(dlg.InitDialog());
    uitest::ShowActive(dlg);
    auto* w = FindControlAs<QLineEdit>(dlg, CDiaResize::kWidthEdit);
    auto* h = FindControlAs<QLineEdit>(dlg, CDiaResize::kHeightEdit);
    EXPECT_EQ(w->text(), "100");
    EXPECT_EQ(h->text(), "50");
    w->setText(c.width);
    h->setText(c.height);
    // Return in the edit stands for OK.
    QTest::keyClick(w, Qt::Key_Return);
    EXPECT_EQ(dlg.result() == QDialog::Accepted, c.accepted) << c.width;
    // An accepted size is read from the dialog's getters; a refused one is read from the edits, as
    // the dialog stays open showing the correction.
    if (c.accepted) {
      EXPECT_TRUE(prompt.asked.empty());
      EXPECT_EQ(dlg.GetWidth(), c.w);
      EXPECT_EQ(dlg.GetHeight(), c.h);
      continue;
    }
    ASSERT_EQ(prompt.asked.size(), 1u) << c.width;
    EXPECT_EQ(prompt.asked[0].text, "Invalid size.");
    EXPECT_EQ(prompt.asked[0].caption, "Resize");
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(w->text().toInt(), c.w);
    EXPECT_EQ(h->text().toInt(), c.h);
    // The refused dialog is still open and has to be closed before the next row.
    dlg.OnCancel();
  }
}

// Takes the place of the font dialog, so the click on the font button returns at once with a known
// font. Returning true reports that a font was chosen.
bool PickCourier(QFont& font, QWidget*) {
  font = QFont(QStringLiteral("Courier"), 20);
  return true;
}

TEST_F(SymbolToolDialogs, TextGivesTheTextAndTheChosenFont) {
  // The chooser is static and outlives the dialog, hence the reset to null at the end of the test.
  CDiaSymbolText::SetFontChooser(&PickCourier);
  CDiaSymbolText dlg;
  EXPECT_EQ(dlg.GetFont().family(), "Arial");
  EXPECT_EQ(dlg.GetFont().pixelSize(), 12);
  ASSERT_TRUE(dlg.InitDialog());
  uitest::ShowActive(dlg);
  FindControlAs<QPushButton>(dlg, CDiaSymbolText::kFontButton)->click();
  auto* edit = FindControlAs<QLineEdit>(dlg, CDiaSymbolText::kTextEdit);
  QTest::keyClicks(edit, "Pump 1");
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(dlg.GetText(), "Pump 1");
  EXPECT_EQ(dlg.GetFont().family(), "Courier");
  CDiaSymbolText::SetFontChooser(nullptr);
}

}  // namespace
