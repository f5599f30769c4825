// Password (273): the levels' edits by their ids, the length limits, the
// order of the signal checks, Cancel.

#include "dialogs/setup/PasswordDialog.h"
#include "model/contents/Password.h"
#include "model/contents/ProjectAccess.h"
#include "tests/dialogs/setup/SetupDialogFixture.h"

namespace {

using namespace setupdialogtest;
using D = CDiaPassword;

// Types into the password dialog's edits by control id and compares the project's password object
// after OK or Cancel. Password() makes a new project and returns its password object, and each
// test then builds a dialog on it. Levels count from 0 and index both the arrays of control ids
// and the name and password properties.
class PasswordDialog : public SetupDialogTest {
 protected:
  // Gives null when the project cannot be made, so each test asserts the result before using it.
  DPassword* Password() {
    if (!MakeProject(kR700V4)) return nullptr;
    return GetCurrentPassword();
  }
};

TEST_F(PasswordDialog, EachLevelsEditsStoreIntoThatLevel) {
  DPassword* password = Password();
  ASSERT_NE(password, nullptr);
  ASSERT_TRUE(password->Name(3).IsActive());
  D dlg(*password);
  ASSERT_TRUE(dlg.InitDialog());
  EXPECT_EQ(dlg.windowTitle(), "Password");
  // The ids do not rise with the level: index 3 has 174 and index 4 has 172. Ids worked out by
  // counting up would swap the two.
  EXPECT_EQ(D::kComments[3], 174);
  EXPECT_EQ(D::kComments[4], 172);
  for (int level = 0; level < D::kLevels; ++level) {
    // Each level gets its own texts, "C1" and "11" for level 0, "C2" and "12" for level 1, so a
    // mix-up shows.
    Type(dlg, D::kComments[level], QStringLiteral("C%1").arg(level + 1));
    Type(dlg, D::kPasswords[level], QStringLiteral("%1").arg(level + 11));
    EXPECT_EQ(Edit(dlg, D::kPasswords[level])->echoMode(), QLineEdit::Password);
  }
  Click(dlg, 1);
  ASSERT_EQ(dlg.result(), QDialog::Accepted);
  for (int level = 0; level < D::kLevels; ++level) {
    EXPECT_EQ(password->Name(level).Get(), "C" + std::to_string(level + 1)) << level;
    EXPECT_EQ(password->Password(level).Get(), std::to_string(level + 11)) << level;
  }
}

TEST_F(PasswordDialog, APasswordBeyondItsLengthCannotBeTyped) {
  DPassword* password = Password();
  ASSERT_NE(password, nullptr);
  const uint32_t limit = password->Password(0).GetMaxLength();
  ASSERT_GT(limit, 0u);
  D dlg(*password);
  ASSERT_TRUE(dlg.InitDialog());
  // Three characters more than allowed are typed, and the edit stops at the limit.
  Type(dlg, D::kPasswords[0], QString(static_cast<int>(limit) + 3, QLatin1Char('7')));
  EXPECT_EQ(Edit(dlg, D::kPasswords[0])->text().size(), static_cast<int>(limit));
  EXPECT_EQ(Edit(dlg, D::kRunProg)->maxLength(), static_cast<int>(password->PasswordRunProg().GetMaxLength()));
}

TEST_F(PasswordDialog, ABadLogoutAfterAGoodLoginIsFocusedAndCancelKeepsAll) {
  DPassword* password = Password();
  ASSERT_NE(password, nullptr);
  ASSERT_TRUE(password->IOLogin().IsActive() && password->IOLogout().IsActive());
  // A separate copy of the values, taken before the dialog can touch them.
  DPassword before;
  before.CopyFrom(*password);
  D dlg(*password);
  ASSERT_TRUE(dlg.InitDialog());
  Type(dlg, 601, "M10");
  Type(dlg, 604, "Q1");
  Click(dlg, 1);
  EXPECT_NE(dlg.result(), QDialog::Accepted);
  // Focus on 604 and not on 601 shows that M10 passed its check and Q1 was the text refused.
  EXPECT_EQ(dlg.focusWidget(), Edit(dlg, 604));
  // The typed texts count as changes, so the mark is removed before Cancel.
  dlg.Tracker().SetModifiedBit(false);
  Click(dlg, 2);
  EXPECT_TRUE(before.Compare(*password));
}

}  // namespace
