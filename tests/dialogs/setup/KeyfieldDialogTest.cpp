// Keyfield (390) on real terminals: the key labels of the terminal's key
// field range, what each size choice leaves editable, the show-empty
// option of graphic blocks only, leading blanks, Cancel.

#include "dialogs/setup/KeyfieldDialog.h"
#include "model/blocks/DKeyField.h"
#include "platform/CodePage.h"
#include "tests/dialogs/setup/BlockDialogFixture.h"

namespace {

using namespace setupdialogtest;
using D = CDiaKeyfield;
using Keyfield = BlockDialogTest;

QString LabelText(const QWidget& dlg, int id) { return FindControl(dlg, id)->property("text").toString(); }

TEST_F(Keyfield, TheRangeLabelsRowsAndEachSizeLeavesItsTexts) {
  // R200 V1: key fields on F2 to F4.
  ASSERT_NE(MakeProject(kR200), nullptr);
  DBlock* block = dynamic_cast<DBlock*>(Blocks().GetOrCreateBlock(3, false));
  ASSERT_NE(block, nullptr);
  ASSERT_NE(block->GetKeyField(), nullptr);
  DKeyField& field = *block->GetKeyField();
  field.Size().Set(2);
  D dlg(field, -1);
  uitest::ShowActive(dlg);
  ASSERT_TRUE(dlg.InitDialog());
  EXPECT_EQ(dlg.windowTitle(), "Keyfield");
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(LabelText(dlg, D::kLabelIds[k]), QString("F%1").arg(k + 2));
    EXPECT_TRUE(Enabled(dlg, D::kUpperIds[k]));
    EXPECT_TRUE(Enabled(dlg, D::kLowerIds[k]));
  }
  for (int k = 3; k < D::kShown; ++k) {
    EXPECT_FALSE(Enabled(dlg, D::kUpperIds[k]));
    EXPECT_FALSE(Enabled(dlg, D::kLowerIds[k]));
    EXPECT_FALSE(Enabled(dlg, D::kLabelIds[k]));
  }
  // A text block's key field never offers the empty key fields.
  EXPECT_FALSE(Shown(dlg, D::kShowEmpty));

  struct Case {
    int radio;
    bool upper, lower;
  };
  const Case cases[] = {{D::kOneLine, false, true}, {D::kDisabled, false, false}, {D::kTwoLines, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.radio);
    Click(dlg, c.radio);
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(Enabled(dlg, D::kUpperIds[k]), c.upper);
      EXPECT_EQ(Enabled(dlg, D::kLowerIds[k]), c.lower);
    }
  }
  Type(dlg, D::kUpperIds[0], "  UP");
  Type(dlg, D::kLowerIds[1], " low");
  Click(dlg, 1);
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(field.Upper(0).Get(), "UP");
  EXPECT_EQ(field.Lower(1).Get(), "low");
  EXPECT_EQ(field.Size().Get(), 2u);
  // The block's size counts its key field, and the blocks' total the block:
  // both hold what a fresh count gives.
  const int32_t held = block->GetSize(), total = Blocks().GetSize();
  EXPECT_EQ(block->RecomputeSize(), held);
  EXPECT_EQ(Blocks().RecomputeSize(), total);
}

TEST_F(Keyfield, AGraphicBlockOffersTheEmptyKeyFieldsUntilDisabledAndCancelKeepsAll) {
  ASSERT_NE(MakeProject(kR300), nullptr);
  DBlock* block = dynamic_cast<DBlock*>(Blocks().GetOrCreateBlock(3, true));
  ASSERT_NE(block, nullptr);
  ASSERT_NE(block->GetKeyField(), nullptr);
  DKeyField& field = *block->GetKeyField();
  field.Size().Set(1);
  field.Lower(0).Set("KEEP");
  D dlg(field, 2);
  uitest::ShowActive(dlg);
  ASSERT_TRUE(dlg.InitDialog());
  // The key to focus: F2's lower text on one line.
  EXPECT_EQ(dlg.focusWidget(), FindControl(dlg, D::kLowerIds[0]));
  Type(dlg, D::kLowerIds[0], "X");
  ASSERT_TRUE(field.ShowEmpty().IsActive());
  EXPECT_TRUE(Shown(dlg, D::kShowEmpty));
  EXPECT_TRUE(Enabled(dlg, D::kShowEmpty));
  Click(dlg, D::kDisabled);
  EXPECT_FALSE(Enabled(dlg, D::kShowEmpty));
  EXPECT_FALSE(Enabled(dlg, D::kLowerIds[0]));
  prompt.answer = PromptAnswer::Yes;
  Click(dlg, 2);
  EXPECT_EQ(field.Lower(0).Get(), "KEEP");
  EXPECT_EQ(field.Size().Get(), 1u);
}

TEST_F(Keyfield, KeyTextsAreTerminalTextThatOKKeepsByteForByte) {
  // R300 V1: a key text holding terminal characters that the ANSI page
  // lacks (box drawing, a full block) beside one it has (u umlaut).
  ASSERT_NE(MakeProject(kR300), nullptr);
  ASSERT_EQ(CodePage::GetCurrentOem(), 850);
  DBlock* block = dynamic_cast<DBlock*>(Blocks().GetOrCreateBlock(3, true));
  ASSERT_NE(block, nullptr);
  ASSERT_NE(block->GetKeyField(), nullptr);
  DKeyField& field = *block->GetKeyField();
  field.Size().Set(2);
  const std::string terminal = "A\xB3\xDB\x81Z";
  field.Lower(0).Set(terminal);
  field.Upper(1).Set("\xC9\xCD\xBB");
  D dlg(field, -1);
  uitest::ShowActive(dlg);
  ASSERT_TRUE(dlg.InitDialog());
  for (int k = 0; k < D::kShown; ++k) {
    EXPECT_FALSE(HasAnsiFont(FindControl(dlg, D::kUpperIds[k]))) << k;
    EXPECT_FALSE(HasAnsiFont(FindControl(dlg, D::kLowerIds[k]))) << k;
  }
  // Shown as the terminal shows them.
  EXPECT_EQ(Text(dlg, D::kLowerIds[0]), QString::fromUtf8("A\u2502\u2588\u00FCZ"));
  EXPECT_EQ(Text(dlg, D::kUpperIds[1]), QString::fromUtf8("\u2554\u2550\u2557"));
  // A typed character the terminal has is stored as the terminal's byte.
  QLineEdit* typed = Edit(dlg, D::kLowerIds[2]);
  ASSERT_NE(typed, nullptr);
  typed->setFocus();
  for (const QString& key : {QString::fromUtf8("\u00E4"), QString("b")})
    QTest::sendKeyEvent(QTest::Click, typed, Qt::Key_unknown, key, Qt::NoModifier);
  Click(dlg, 1);
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(field.Lower(0).Get(), terminal);
  EXPECT_EQ(field.Upper(1).Get(), "\xC9\xCD\xBB");
  EXPECT_EQ(field.Lower(2).Get(), "\x84" "b");
}

}  // namespace
