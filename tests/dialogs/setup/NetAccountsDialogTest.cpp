// The Accounts dialog (444) on the two account codec families.

#include <QListWidget>

#include "dialogs/setup/NetAccountsDialog.h"
#include "model/contents/ProjectAccess.h"
#include "model/core/SecretTextProperty.h"
#include "model/core/TextFileContext.h"
#include "terminal/setup/network/DSetupNetAccounts.h"
#include "tests/dialogs/setup/SetupDialogFixture.h"
#include "ui/FullRowListCtrl.h"

namespace {

using namespace setupdialogtest;
using D = CDiaAccounts;

// Runs the accounts dialog against the current project's account list and compares what the dialog
// shows with what is stored. A test makes the project first, because the list belongs to it, then
// adds accounts and only then initializes the dialog. Questions and messages are recorded in the
// fixture's prompt, whose answer has to be set before the click that asks. Clearing the record
// before a click ties the messages found to that click.
class Accounts : public SetupDialogTest {
 protected:
  DSetupNetAccounts& List() { return *GetCurrentNetAccounts(); }
  // The list receives this very object, so the returned pointer can be used to look at the account
  // after the dialog has edited it. Accounts are stored in the order of the calls.
  DSetupNetAccount* Add(const char* name, const char* password) {
    auto* a = new DSetupNetAccount;
    a->Username().Set(name);
    a->Password().Set(password);
    List().AddTail(a);
    return a;
  }
  // Reads the rows in the order shown, which is sorted by name. Names reads the stored order
  // instead, and the two can differ.
  static std::vector<std::string> Rows(D& dlg) {
    std::vector<std::string> rows;
    for (int i = 0; i < dlg.List().topLevelItemCount(); ++i) rows.push_back(ToAnsi(dlg.List().topLevelItem(i)->text(0)));
    return rows;
  }
  static std::vector<std::string> Names(DSetupNetAccounts& list) {
    std::vector<std::string> names;
    list.ForEachItem([&](DSetupNetAccount& a) { names.push_back(a.Username().Get()); });
    return names;
  }
};

TEST_F(Accounts, TheRightsListHoldsTheRightsTheTerminalKnows) {
  struct Case {
    int terminal;
    std::vector<std::string> rights;
  };
  // The row number is also the number of the right, so the longer list of the R900 V5 adds rights
  // 2 and 3 behind the two that both terminals share.
  const Case cases[] = {{kR700V4, {"Serial connect", "Access terminal controller"}},
                        {kR900V5, {"Serial connect", "Access terminal controller", "FTP Access", "FTP Write"}}};
  for (const Case& c : cases) {
    ASSERT_NE(MakeProject(c.terminal), nullptr);
    D dlg;
    ASSERT_TRUE(dlg.InitDialog());
    // No account is current when the dialog opens, so the check marks must equal the rights of a
    // newly constructed account.
    DSetupNetAccount fresh;
    std::vector<std::string> texts;
    for (int row = 0; row < dlg.Rights().count(); ++row) {
      QListWidgetItem* item = dlg.Rights().item(row);
      texts.push_back(ToAnsi(item->text()));
      bool granted = false;
      ASSERT_TRUE(fresh.GetRight(row, &granted));
      EXPECT_EQ(item->checkState() == Qt::Checked, granted) << texts.back();
    }
    EXPECT_EQ(texts, c.rights) << c.terminal;
    EXPECT_EQ(dlg.List().headerItem()->text(0), "Accounts");
    EXPECT_EQ(dlg.List().columnWidth(0), 135);
    EXPECT_TRUE(Edit(dlg, D::kPassword)->echoMode() == QLineEdit::Password);
    // The report list keeps its place in the tab order.
    QWidget* next = dlg.Rights().nextInFocusChain();
    while (next && ControlId(next) == 0) next = next->nextInFocusChain();
    EXPECT_EQ(ControlId(next), D::kList);
  }
}

TEST_F(Accounts, AppendChecksTheAccountAndRefusesANameThatExists) {
  ASSERT_NE(MakeProject(kR900V5), nullptr);
  Add("ops", "pw");
  D dlg;
  uitest::ShowActive(dlg);
  ASSERT_TRUE(dlg.InitDialog());
  EXPECT_EQ(Rows(dlg), std::vector<std::string>{"ops"});
  // The blanks around the name must not make it a new one: " ops " is refused as a duplicate of
  // "ops".
  Type(dlg, D::kName, " ops ");
  prompt.asked.clear();
  Click(dlg, D::kAppend);
  ASSERT_EQ(prompt.asked.size(), 1u);
  EXPECT_EQ(prompt.asked[0].text, "An account with that name already exists");
  EXPECT_EQ(prompt.asked[0].icon, PromptIcon::None);  // a plain message box
  EXPECT_EQ(Names(List()), std::vector<std::string>{"ops"});
  // The terminal's check: an account needs a name.
  Type(dlg, D::kName, "  ");
  prompt.asked.clear();
  Click(dlg, D::kAppend);
  ASSERT_EQ(prompt.asked.size(), 1u);
  EXPECT_EQ(prompt.asked[0].caption, "Entry is not valid");
  EXPECT_EQ(Names(List()), std::vector<std::string>{"ops"});
  // A good one goes to the end of the accounts, the list sorted.
  Type(dlg, D::kName, "adm");
  Type(dlg, D::kPassword, "secret");
  // Row 3 is "FTP Write", which exists here because the project is for an R900 V5. It is read back
  // below as right 3.
  dlg.Rights().item(3)->setCheckState(Qt::Checked);
  prompt.asked.clear();
  Click(dlg, D::kAppend);
  EXPECT_TRUE(prompt.asked.empty());
  // The new account is stored last, yet shown first because "adm" sorts before "ops".
  EXPECT_EQ(Names(List()), (std::vector<std::string>{"ops", "adm"}));
  EXPECT_EQ(Rows(dlg), (std::vector<std::string>{"adm", "ops"}));
  DSetupNetAccount* adm = List().FindByUsername("adm");
  EXPECT_EQ(adm->Password().Get(), "secret");
  bool write = false;
  EXPECT_TRUE(adm->GetRight(3, &write));
  EXPECT_TRUE(write);
  EXPECT_TRUE(List().IsModified());
}

TEST_F(Accounts, UpdateRenamesUnlessTheNameIsTaken) {
  ASSERT_NE(MakeProject(kR700V4), nullptr);
  Add("ops", "pw");
  Add("adm", "pw2");
  D dlg;
  uitest::ShowActive(dlg);
  ASSERT_TRUE(dlg.InitDialog());
  // Stored as ops, adm but shown as adm, ops, so "ops" is row 1.
  ClickRow(dlg.List(), 1);  // "ops"
  ASSERT_NE(dlg.Current(), nullptr);
  ASSERT_EQ(dlg.Current()->Username().Get(), "ops");
  EXPECT_EQ(Edit(dlg, D::kPassword)->text(), "pw");
  Type(dlg, D::kName, "adm");
  prompt.asked.clear();
  Click(dlg, D::kUpdate);
  ASSERT_EQ(prompt.asked.size(), 1u);
  EXPECT_EQ(prompt.asked[0].text, "An account with that name already exists");
  EXPECT_EQ(prompt.asked[0].icon, PromptIcon::None);  // a plain message box
  Type(dlg, D::kName, "oper");
  Click(dlg, D::kUpdate);
  // The rename changes the account in place: it keeps its first position in the store.
  EXPECT_EQ(Names(List()), (std::vector<std::string>{"oper", "adm"}));
  // The selection has to follow the renamed account wherever sorting puts it, so the row is looked
  // up through the selection and not by a fixed number.
  EXPECT_EQ(Rows(dlg)[static_cast<size_t>(dlg.List().GetSingleSelection())], "oper");
}

TEST_F(Accounts, DeleteAsksAndSelectsTheRowThatTakesThePlace) {
  ASSERT_NE(MakeProject(kR900V5), nullptr);
  Add("a", "");
  Add("b", "");
  Add("c", "");
  D dlg;
  uitest::ShowActive(dlg);
  ASSERT_TRUE(dlg.InitDialog());
  // The last row is chosen because no row follows it: after the delete, row 2 is gone and the
  // selection must move up to row 1.
  ClickRow(dlg.List(), 2);
  prompt.asked.clear();
  prompt.answer = PromptAnswer::No;
  Click(dlg, D::kDelete);
  ASSERT_EQ(prompt.asked.size(), 1u);
  EXPECT_EQ(prompt.asked[0].text, "Selected account will be deleted. Proceed?");
  EXPECT_EQ(prompt.asked[0].caption, "Delete");
  EXPECT_EQ(prompt.asked[0].defaultAnswer, PromptAnswer::No);
  EXPECT_EQ(Names(List()).size(), 3u);
  prompt.answer = PromptAnswer::Yes;
  Click(dlg, D::kDelete);
  EXPECT_EQ(Names(List()), (std::vector<std::string>{"a", "b"}));
  ASSERT_NE(dlg.Current(), nullptr);
  EXPECT_EQ(dlg.Current()->Username().Get(), "b") << "the new last row";
  EXPECT_EQ(dlg.List().GetSingleSelection(), 1);
  // Deleting "a" moves "b" to row 0 and makes it current, so the second Delete needs no click on a
  // row. The answer is still Yes for both.
  ClickRow(dlg.List(), 0);
  Click(dlg, D::kDelete);
  Click(dlg, D::kDelete);
  EXPECT_TRUE(Names(List()).empty());
  EXPECT_EQ(dlg.Current(), nullptr);
  // A fresh account's defaults.
  EXPECT_EQ(Edit(dlg, D::kName)->text(), "");
  DSetupNetAccount fresh;
  for (int row = 0; row < dlg.Rights().count(); ++row) {
    bool granted = false;
    fresh.GetRight(row, &granted);
    EXPECT_EQ(dlg.Rights().item(row)->checkState() == Qt::Checked, granted);
  }
}

TEST_F(Accounts, DeleteIsOfferedOnlyWithACurrentAccount) {
  ASSERT_NE(MakeProject(kR900V5), nullptr);
  D dlg;
  uitest::ShowActive(dlg);
  ASSERT_TRUE(dlg.InitDialog());
  auto offered = [&](int id) { return dlg.Control(id)->isEnabled(); };
  // Update without a current account appends, so it stays offered with Append.
  auto expect = [&](bool deletable, const char* step) {
    EXPECT_EQ(offered(D::kDelete), deletable) << step;
    EXPECT_TRUE(offered(D::kUpdate)) << step;
    EXPECT_TRUE(offered(D::kAppend)) << step;
  };
  expect(false, "an empty list");
  Type(dlg, D::kName, "a");
  Click(dlg, D::kAppend);
  Type(dlg, D::kName, "b");
  // With no current account Update appends "b" as Append did "a". Neither account becomes current,
  // so Delete stays disabled until a row is clicked.
  Click(dlg, D::kUpdate);
  ASSERT_EQ(Rows(dlg), (std::vector<std::string>{"a", "b"}));
  expect(false, "rows, none selected");
  ClickRow(dlg.List(), 1);
  expect(true, "a selected row");
  prompt.answer = PromptAnswer::Yes;
  Click(dlg, D::kDelete);
  // "b" was the last row, so "a" is now current and can be deleted without another click.
  expect(true, "the row that took the place");
  Click(dlg, D::kDelete);
  ASSERT_TRUE(Names(List()).empty());
  expect(false, "the only row deleted");
}

TEST_F(Accounts, ChoosingAnotherRowAfterTypingAsksAndNoKeepsTheRow) {
  ASSERT_NE(MakeProject(kR700V4), nullptr);
  Add("a", "");
  Add("b", "");
  D dlg;
  uitest::ShowActive(dlg);
  ASSERT_TRUE(dlg.InitDialog());
  ClickRow(dlg.List(), 0);
  Type(dlg, D::kPassword, "typed");
  prompt.asked.clear();
  prompt.answer = PromptAnswer::No;
  ClickRow(dlg.List(), 1);
  ASSERT_EQ(prompt.asked.size(), 1u);
  EXPECT_EQ(prompt.asked[0].text, "Changes have been made. These will be discarded. Proceed?");
  // Answering No must put the selection back on row 0 as well as keep the typed text, or the list
  // and the fields would show different accounts.
  EXPECT_EQ(dlg.List().GetSingleSelection(), 0);
  EXPECT_EQ(dlg.Current()->Username().Get(), "a");
  EXPECT_EQ(Edit(dlg, D::kPassword)->text(), "typed");
  // Exit asks too; No stays.
  prompt.asked.clear();
  Click(dlg, 1);
  EXPECT_EQ(prompt.asked.size(), 1u);
  EXPECT_NE(dlg.result(), QDialog::Accepted);
  // Yes now lets the row change go through and discards the typed password.
  prompt.answer = PromptAnswer::Yes;
  ClickRow(dlg.List(), 1);
  EXPECT_EQ(dlg.Current()->Username().Get(), "b");
  Click(dlg, 1);
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  // The typed text was never stored: the password of "a" is still the empty one it was added with.
  EXPECT_EQ(List().FindByUsername("a")->Password().Get(), "");
}

TEST_F(Accounts, ALockedPasswordOpensEmptyAndIsKept) {
  ASSERT_NE(MakeProject(kR900V5), nullptr);
  DSetupNetAccount* locked = Add("ops", "");
  // Another user's stored form: it cannot be read here.
  const std::string foreign = "JVP1:AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA";
  // The password is brought in by importing a settings text. The context has to be moved into the
  // account's section before the import reads its entries.
  TextFileContext in;
  in.OpenText("[NetAccount]\nUsername=ops\nPassword=" + foreign + "\n", "setup.txt");
  in.NextLine();
  in.NextLine();
  in.EnterSection();
  DBase::ResetImportCache();
  locked->ImportText(in);
  // The rest of the test means nothing unless the import has really left the password locked.
  ASSERT_TRUE(locked->Password().IsLocked());
  // A copy keeps the locked content for the comparison after Update. It is held as the base type,
  // hence the cast where the password is compared.
  std::unique_ptr<DBase> before(locked->CreateSameType());
  before->CopyFrom(*locked);
  D dlg;
  uitest::ShowActive(dlg);
  ASSERT_TRUE(dlg.InitDialog());
  ClickRow(dlg.List(), 0);
  EXPECT_EQ(Edit(dlg, D::kPassword)->text(), "");
  // Changing a right gives Update something to store while the password edit stays untouched. The
  // empty edit must then not be taken as an empty password.
  dlg.Rights().item(0)->setCheckState(Qt::Unchecked);
  Click(dlg, D::kUpdate);
  EXPECT_TRUE(locked->Password().IsLocked()) << "kept while nothing was typed";
  EXPECT_TRUE(locked->Password().Equals(static_cast<DSetupNetAccount&>(*before).Password()));
  // Typed text replaces the locked password, which can be read again from then on.
  Type(dlg, D::kPassword, "new");
  Click(dlg, D::kUpdate);
  EXPECT_FALSE(locked->Password().IsLocked());
  EXPECT_EQ(locked->Password().Get(), "new");
}

}  // namespace
