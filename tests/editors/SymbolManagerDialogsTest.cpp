// "Symbol name" refuses in order with its messages and keeps the typed
// text selected; "Symbol Information" edits only the comment.

#include <QLineEdit>
#include <QTest>

#include "editors/SymbolFixture.h"
#include "editors/SymbolManagerDialogs.h"
#include "ui/DialogTemplate.h"

namespace symboltest {
namespace {

using SymbolManagerDialogs = SymbolTest;

// Each refused name in the table trips one check. The backslash is refused only with the
// case-insensitive rule on; the same "A\B" is accepted with it off.
TEST_F(SymbolManagerDialogs, TheSymbolNameChecksInOrder) {
  ASSERT_NE(AddSymbol("TANK", 4, 4), nullptr);
  struct Case {
    const char* name;
    bool caseInsensitive;
    const char* message;  // null: accepted
  };
  const Case cases[] = {
      {"", false, "Symbol name may not be empty."},
      {"A\\B", true, "Symbol name may not contain '\\'."},
      {"PUMP", false, "Symbol name must not be same as a predefined symbol."},
      {"TANK", false, "A symbol with that name already exists."},
      {"A\\B", false, nullptr},
      {"VALVE", false, nullptr},
  };
  for (const Case& c : cases) {
    // Set before the dialog is created, so it works under this case's rule from the start.
    terminal->rules.caseInsensitive = c.caseInsensitive;
    // Emptied so that the single message counted below belongs to this case.
    prompt.asked.clear();
    CDiaSymbolName dlg;
    ASSERT_TRUE(dlg.InitDialog());
    uitest::ShowActive(dlg);
    auto* edit = FindControlAs<QLineEdit>(dlg, CDiaSymbolName::kNameEdit);
    edit->setText(QString::fromLatin1(c.name));
    // Return is pressed in the edit field itself, so the test takes the user's way to OK.
    QTest::keyClick(edit, Qt::Key_Return);
    if (!c.message) {
      EXPECT_EQ(dlg.result(), QDialog::Accepted) << c.name;
      EXPECT_EQ(dlg.GetName(), c.name);
      EXPECT_TRUE(prompt.asked.empty());
      continue;
    }
    ASSERT_EQ(prompt.asked.size(), 1u) << c.name;
    EXPECT_EQ(prompt.asked[0].text, c.message);
    EXPECT_EQ(prompt.asked[0].caption, "Symbol name");
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(edit->selectedText(), QString::fromLatin1(c.name)) << "the text stays, selected";
    // A refused dialog is still open and has to be closed before the next case.
    dlg.OnCancel();
  }
}

TEST_F(SymbolManagerDialogs, InformationShowsTheSourceAndEditsTheComment) {
  DSymbol* s = AddSymbol("TANK", 4, 4);
  // The folder and the last extension are not shown, but the inner dot stays: "Tank.old".
  s->m_Filename.Set("/pictures/Tank.old.bmp");
  s->m_DateCreated.Set("2026-12-17");
  s->m_Source.SetValue(DSymbol::kSourceBitmapFile);
  s->m_Comment.Set("old");
  // Cancel comes first: it must leave the comment as "old", which the second round expects to find
  // when it opens the dialog again.
  for (bool ok : {false, true}) {
    CDiaSymbolInformation dlg(*s);
    ASSERT_TRUE(dlg.InitDialog());
    uitest::ShowActive(dlg);
    EXPECT_EQ(FindControlAs<QLineEdit>(dlg, CDiaSymbolInformation::kFileName)->text(), "Tank.old");
    EXPECT_EQ(FindControlAs<QLineEdit>(dlg, CDiaSymbolInformation::kDateCreated)->text(), "2026-12-17");
    EXPECT_EQ(FindControlAs<QLineEdit>(dlg, CDiaSymbolInformation::kSource)->text(), "BitmapFile");
    auto* comment = FindControlAs<QLineEdit>(dlg, CDiaSymbolInformation::kComment);
    EXPECT_EQ(comment->text(), "old");
    comment->setText("new pump");
    if (ok)
      QTest::keyClick(comment, Qt::Key_Return);
    else
      dlg.OnCancel();
    // The symbol is changed only by OK; text typed before Cancel is lost.
    EXPECT_EQ(s->m_Comment.Get(), ok ? "new pump" : "old");
  }
}

}  // namespace
}  // namespace symboltest
