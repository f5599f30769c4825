// Choose email recipients (527) and the recipient filling it shares with
// the Block Header's list, on the R900 V5 and its mail client service.

#include <QTreeWidget>

#include "dialogs/setup/MailRecipientsDialog.h"
#include "terminal/setup/StringEntryProperty.h"
#include "terminal/setup/network/MailRecipients.h"
#include "terminal/setup/network/NetServiceKinds.h"
#include "tests/dialogs/setup/BlockDialogFixture.h"

namespace {

using namespace setupdialogtest;
using D = CDiaChooseEmailRecipients;

// Checks how a comma separated string of address numbers is split into chosen and predefined
// recipients, first through the filling function and then through the dialog that edits the
// string. The setup gives numbers 3 and 5 an address in the mail client, so the other numbers used
// here have none. Rows are read back as number, bar and address, in the order shown. The dialog
// writes to the string it was given on OK, so the tests read the same variable afterwards.
class MailRecipients : public BlockDialogTest {
 protected:
  void SetUp() override {
    BlockDialogTest::SetUp();
    ASSERT_NE(MakeProject(kR900V5), nullptr);
    client = CurrentMailClient();
    ASSERT_NE(client, nullptr);
    for (auto [n, address] : {std::pair{3, "three@plant"}, std::pair{5, "five@plant"}}) {
      StringEntryProperty* entry = nullptr;
      ASSERT_TRUE(client->GetAddress(n, entry));
      entry->Set(address);
    }
  }
  static std::vector<std::string> Rows(const QWidget& dlg, int id) {
    auto* list = FindControlAs<QTreeWidget>(dlg, id);
    std::vector<std::string> rows;
    for (int i = 0; list && i < list->topLevelItemCount(); ++i)
      rows.push_back(ToAnsi(list->topLevelItem(i)->text(0) + "|" + list->topLevelItem(i)->text(1)));
    return rows;
  }
  // Clears the old selection first, so the Add or Remove that follows acts on the given rows
  // alone. The control and the rows must exist.
  static void SelectRows(const QWidget& dlg, int id, std::initializer_list<int> rows) {
    auto* list = FindControlAs<QTreeWidget>(dlg, id);
    list->clearSelection();
    for (int r : rows) list->topLevelItem(r)->setSelected(true);
  }
  DSetupNetServiceSMTPClient* client = nullptr;
};

TEST_F(MailRecipients, TheFillingShowsAddressesEmptiesAndOneIllegal) {
  struct Case {
    const char* text;
    bool service;
    std::vector<std::string> chosen;
    size_t predefined;
  };
  // In the first text 3 has an address, 17 gives no row and x gives the illegal one, which leaves
  // 5 as predefined. In the second, 5 comes out before 2 although 2 is written first.
  const Case cases[] = {
      {"3,17,x", true, {"three@plant", "<illegal>"}, 1},
      {"2,5", true, {"five@plant", "<empty>"}, 1},
      {"", true, {}, 2},
      // Without a mail client every number is undefined.
      {"3,5", false, {"<empty>", "<empty>"}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const MailRecipientFill fill = FillMailRecipients(c.text, c.service ? client : nullptr);
    std::vector<std::string> chosen;
    for (const MailRecipientRow& row : fill.chosen) chosen.push_back(row.text);
    EXPECT_EQ(chosen, c.chosen);
    EXPECT_EQ(fill.predefined.size(), c.predefined);
  }
}

TEST_F(MailRecipients, AddRemoveAndTheLimitOfEight) {
  std::string text = "3,17,x";
  {
    D dlg(text);
    uitest::ShowActive(dlg);
    ASSERT_TRUE(dlg.InitDialog());
    // The dialog puts the illegal row, which has no number, before 3, while the filling returned
    // it after.
    EXPECT_EQ(Rows(dlg, D::kChosen), (std::vector<std::string>{"|<illegal>", "3|three@plant"}));
    EXPECT_EQ(Rows(dlg, D::kPredefined), (std::vector<std::string>{"5|five@plant"}));
    prompt.answer = PromptAnswer::Yes;
    SelectRows(dlg, D::kPredefined, {0});
    Click(dlg, D::kAdd);
    Click(dlg, 2);
  }
  // Cancel drops the added 5 and leaves even 17 and x in the string.
  EXPECT_EQ(text, "3,17,x");

  // Eight numbers without 3 or 5, so both stay predefined and there is a ninth to try.
  text = "1,2,4,6,7,8,9,10";
  prompt.asked.clear();
  D dlg(text);
  uitest::ShowActive(dlg);
  ASSERT_TRUE(dlg.InitDialog());
  ASSERT_EQ(Rows(dlg, D::kChosen).size(), 8u);
  SelectRows(dlg, D::kPredefined, {0});
  Click(dlg, D::kAdd);
  ASSERT_EQ(Asked().size(), 1u);
  EXPECT_EQ(Asked()[0], "Max 8 addresses");
  EXPECT_EQ(Rows(dlg, D::kChosen).size(), 8u);
  // An "<empty>" row goes to the predefined list with its number.
  auto* chosen = FindControlAs<QTreeWidget>(dlg, D::kChosen);
  int row4 = -1;
  for (int i = 0; i < chosen->topLevelItemCount(); ++i)
    if (chosen->topLevelItem(i)->text(0) == "4") row4 = i;
  ASSERT_GE(row4, 0);
  SelectRows(dlg, D::kChosen, {row4});
  Click(dlg, D::kRemove);
  const std::vector<std::string> predefined = Rows(dlg, D::kPredefined);
  EXPECT_NE(std::find(predefined.begin(), predefined.end(), "4|<empty>"), predefined.end());
  SelectRows(dlg, D::kPredefined, {0});
  // Seven are left after the removal, so this add makes eight again and brings no second message.
  Click(dlg, D::kAdd);
  EXPECT_EQ(Asked().size(), 1u);
  Click(dlg, 1);
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_TRUE(dlg.HasChanged());
  EXPECT_EQ(CCommaStringList(text).GetCount(), 8);
  EXPECT_EQ(text.find(",4,"), std::string::npos);
}

}  // namespace
