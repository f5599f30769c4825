// The mail client (521) and the data-exchange client (445): their fields
// and the one editor of their sixteen numbered entries.

#include "dialogs/setup/NetEntryList.h"
#include "dialogs/setup/NetServiceDialogs.h"
#include "model/contents/ProjectAccess.h"
#include "terminal/setup/network/DSetupNetServices.h"
#include "terminal/setup/network/NetServiceKinds.h"
#include "tests/dialogs/setup/SetupDialogFixture.h"
#include "ui/FullRowListCtrl.h"

namespace {

using namespace setupdialogtest;

// Drives the mail client dialog and the VNTP client dialog through their controls and checks what
// they leave in the services of a new project. SetUp makes the project and finds the two client
// services. A test fills some entries, builds a dialog on a service, calls InitDialog, types and
// clicks, then compares the list rows with the entries. Entries are indexed from 0 in the service
// but numbered from 1 in the list. The dialog edits a copy, so a service changes only once OK
// (control 1) is accepted, and Cancel is control 2.
class NetEntryLists : public SetupDialogTest {
 protected:
  // The base fixture comes first, as the project is made on top of it. A failed ASSERT in SetUp
  // makes gtest skip the test body, so the tests use smtp and vntp without a null check.
  void SetUp() override {
    SetupDialogTest::SetUp();
    ASSERT_NE(MakeProject(kR900V5), nullptr);
    smtp = GetCurrentNetServices()->FindService<DSetupNetServiceSMTPClient>();
    vntp = GetCurrentNetServices()->FindService<DSetupNetServiceVNTPClient>();
    ASSERT_TRUE(smtp && vntp);
  }
  static std::vector<std::string> Rows(const NetEntryList& entries) {
    std::vector<std::string> rows;
    for (int i = 0; i < entries.List().topLevelItemCount(); ++i)
      rows.push_back(ToAnsi(entries.List().topLevelItem(i)->text(0) + ":" + entries.List().topLevelItem(i)->text(1)));
    return rows;
  }
  // Empties the edit first, because clicking a row has filled it with that entry's text, and then
  // sends key events as a user would.
  void TypeEntry(NetEntryList& entries, const QString& text) {
    entries.Edit().selectAll();
    entries.Edit().del();
    QTest::keyClicks(&entries.Edit(), text);
  }

  // Both point at the services of the project SetUp makes, looked up again for each test.
  DSetupNetServiceSMTPClient* smtp = nullptr;
  DSetupNetServiceVNTPClient* vntp = nullptr;
};

TEST_F(NetEntryLists, TheListsShowTheNonEmptyEntriesWithTheirNumbers) {
  // The entries at 0, 2 and 3 stay empty, so the number must come from the entry's place and not
  // from its row: rows 0 and 1 show 2 and 5.
  smtp->AddressEntry(1).Set("b@x.org");
  smtp->AddressEntry(4).Set("e@x.org");
  CDiaSetupSMTPClientService dlg(*smtp);
  ASSERT_TRUE(dlg.InitDialog());
  NetEntryList& entries = dlg.Entries();
  EXPECT_EQ(entries.List().headerItem()->text(0), "Index");
  EXPECT_EQ(entries.List().headerItem()->text(1), "Email Addresses");
  EXPECT_EQ(entries.List().columnWidth(0), 38);
  EXPECT_EQ(entries.List().columnWidth(1), 190);
  EXPECT_EQ(Rows(entries), (std::vector<std::string>{"2:b@x.org", "5:e@x.org"}));
  EXPECT_EQ(Edit(dlg, 1353)->text(), "25");
  EXPECT_EQ(Combo(dlg, CDiaSetupSMTPClientService::kConnection)->count(), 2);
}

TEST_F(NetEntryLists, AppendUpdateDeleteKeepTheNumbers) {
  CDiaSetupSMTPClientService dlg(*smtp);
  uitest::ShowActive(dlg);
  ASSERT_TRUE(dlg.InitDialog());
  NetEntryList& entries = dlg.Entries();
  // Each Append takes the first empty place, so five of them fill indices 0 to 4, shown as 1 to 5.
  for (const char* a : {"a@x", "b@x", "c@x", "d@x", "e@x"}) {
    TypeEntry(entries, a);
    Click(dlg, NetEntryList::kAppend);
  }
  EXPECT_EQ(Rows(entries), (std::vector<std::string>{"1:a@x", "2:b@x", "3:c@x", "4:d@x", "5:e@x"}));
  // Delete entry 3 (asked, Yes).
  ClickRow(entries.List(), 2);
  // Without gaps, row 2 is entry 3. Row and number part as soon as an entry in the middle is
  // deleted.
  EXPECT_EQ(entries.CurrentNumber(), 3);
  EXPECT_EQ(entries.Edit().text(), "c@x");
  // Emptied so that the count below covers only the question raised by Delete.
  prompt.asked.clear();
  // No answer is set here, so the rows expected below rely on the fixture's prompt answering Yes
  // unless told otherwise.
  Click(dlg, NetEntryList::kDelete);
  ASSERT_EQ(prompt.asked.size(), 1u);
  EXPECT_EQ(prompt.asked[0].text, "Selected address will be deleted. Proceed?");
  EXPECT_EQ(prompt.asked[0].caption, "Delete");
  EXPECT_EQ(prompt.asked[0].defaultAnswer, PromptAnswer::No);
  // Deleting empties the place and moves nothing up: the later entries keep the numbers 4 and 5,
  // which other settings such as a default server refer to.
  EXPECT_EQ(Rows(entries), (std::vector<std::string>{"1:a@x", "2:b@x", "4:d@x", "5:e@x"}));
  // The next Append fills entry 3, without the blanks typed around it.
  TypeEntry(entries, "  f@x  ");
  Click(dlg, NetEntryList::kAppend);
  // The gap at 3 is filled before a new number 6 is used, and "  f@x  " is stored as "f@x".
  EXPECT_EQ(Rows(entries), (std::vector<std::string>{"1:a@x", "2:b@x", "3:f@x", "4:d@x", "5:e@x"}));
  // Update replaces the selected entry's text.
  ClickRow(entries.List(), 4);
  // With the gap filled, row 4 is entry 5 again. Update trims as Append does, so " g@x" becomes
  // "g@x".
  TypeEntry(entries, " g@x");
  Click(dlg, NetEntryList::kUpdate);
  EXPECT_EQ(Rows(entries).back(), "5:g@x");
  EXPECT_EQ(smtp->AddressEntry(4).Get(), "") << "the copy only, until OK";
  Click(dlg, 1);
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  // Accepting brings the copy's entries into the service: number 3 is index 2 and number 5 is
  // index 4.
  EXPECT_EQ(smtp->AddressEntry(2).Get(), "f@x");
  EXPECT_EQ(smtp->AddressEntry(4).Get(), "g@x");
}

// Takes both dialogs through the same states of the list: empty, filled with nothing selected, one
// row selected, and just after a delete.
TEST_F(NetEntryLists, DeleteIsOfferedOnlyWithACurrentEntry) {
  CDiaSetupSMTPClientService mail(*smtp);
  CDiaSetupVNTPClientService client(*vntp);
  for (CDiaGeneral* dlg : {static_cast<CDiaGeneral*>(&mail), static_cast<CDiaGeneral*>(&client)}) {
    uitest::ShowActive(*dlg);
    ASSERT_TRUE(dlg->InitDialog());
    // The loop sees both dialogs as CDiaGeneral, so the entry editor is fetched from the concrete
    // object that the pointer matches.
    NetEntryList& entries = dlg == &mail ? mail.Entries() : client.Entries();
    auto deletable = [&] { return dlg->Control(NetEntryList::kDelete)->isEnabled(); };
    EXPECT_FALSE(deletable()) << "an empty list";
    for (const char* text : {"a", "b"}) {
      TypeEntry(entries, text);
      Click(*dlg, NetEntryList::kAppend);
    }
    ASSERT_EQ(entries.List().topLevelItemCount(), 2);
    EXPECT_FALSE(deletable()) << "entries, none selected";
    // The last row is chosen on purpose: after its deletion the selection must not slip up to the
    // row that remains.
    ClickRow(entries.List(), 1);
    EXPECT_TRUE(deletable()) << "a selected entry";
    prompt.answer = PromptAnswer::Yes;
    Click(*dlg, NetEntryList::kDelete);
    EXPECT_EQ(entries.Current(), nullptr) << "the last row deleted leaves none selected";
    EXPECT_FALSE(deletable()) << "nothing current after the delete";
    ClickRow(entries.List(), 0);
    EXPECT_TRUE(deletable()) << "the remaining entry";
    // Both dialogs live until the end of the test, so the first is closed before the second is
    // shown and driven.
    dlg->done(QDialog::Rejected);
  }
}

TEST_F(NetEntryLists, ASeventeenthEntryIsRefusedWithTheListsText) {
  struct Case {
    bool mail;
    const char* text;
  };
  // The texts are compared to the character, including the two blanks before "addresses".
  for (const Case& c : {Case{true, "Maximum number of predefined  addresses are 16."},
                        Case{false, "Maximum number of VNTP server connections are 16."}}) {
    for (int i = 0; i < 16; ++i) {
      smtp->AddressEntry(i).Set("m" + std::to_string(i));
      vntp->ServerEntry(i).Set("10.0.0." + std::to_string(i + 1));
    }
    std::unique_ptr<CDiaSetupService> dlg;
    if (c.mail)
      dlg = std::make_unique<CDiaSetupSMTPClientService>(*smtp);
    else
      dlg = std::make_unique<CDiaSetupVNTPClientService>(*vntp);
    ASSERT_TRUE(dlg->InitDialog());
    // The casts must follow the same c.mail that chose the type above, since static_cast does not
    // check it.
    NetEntryList& entries = c.mail ? static_cast<CDiaSetupSMTPClientService&>(*dlg).Entries()
                                   : static_cast<CDiaSetupVNTPClientService&>(*dlg).Entries();
    const std::vector<std::string> before = Rows(entries);
    TypeEntry(entries, "extra");
    prompt.asked.clear();
    Click(*dlg, NetEntryList::kAppend);
    ASSERT_EQ(prompt.asked.size(), 1u);
    EXPECT_EQ(prompt.asked[0].text, c.text);
    EXPECT_EQ(prompt.asked[0].buttons, PromptButtons::Ok);
    EXPECT_EQ(Rows(entries), before);
  }
}

TEST_F(NetEntryLists, LeavingAnEditedEntryAsksAndNoKeepsIt) {
  vntp->ServerEntry(0).Set("10.0.0.1");
  vntp->ServerEntry(1).Set("10.0.0.2");
  CDiaSetupVNTPClientService dlg(*vntp);
  uitest::ShowActive(dlg);
  ASSERT_TRUE(dlg.InitDialog());
  NetEntryList& entries = dlg.Entries();
  ClickRow(entries.List(), 0);
  ASSERT_EQ(entries.CurrentNumber(), 1);
  TypeEntry(entries, "10.0.0.9");
  prompt.asked.clear();
  // Set before the click, as the question is asked and answered while the click is handled.
  prompt.answer = PromptAnswer::No;
  ClickRow(entries.List(), 1);
  ASSERT_EQ(prompt.asked.size(), 1u);
  EXPECT_EQ(prompt.asked[0].text, "Changes have been made. These will be discarded. Proceed?");
  EXPECT_EQ(prompt.asked[0].caption, "Discard changes");
  // Number, selected row and edit must all stay with entry 1. If only the selection moved on,
  // Update could write text meant for one entry into another.
  EXPECT_EQ(entries.CurrentNumber(), 1);
  EXPECT_EQ(entries.List().GetSingleSelection(), 0);
  EXPECT_EQ(entries.Edit().text(), "10.0.0.9");
  prompt.answer = PromptAnswer::Yes;
  ClickRow(entries.List(), 1);
  EXPECT_EQ(entries.CurrentNumber(), 2);
  EXPECT_EQ(entries.Edit().text(), "10.0.0.2");
}

TEST_F(NetEntryLists, TheDefaultServerComboListsNoneAndTheServersAndOkStoresIt) {
  vntp->ServerEntry(0).Set("10.0.0.1");
  vntp->ServerEntry(2).Set("10.0.0.3");
  vntp->ServerEntry(4).Set("10.0.0.5");
  DProject* project = GetCurrentProject();
  // The project stores the entry's number and not its index: 3 names the entry at index 2.
  project->DefaultVNTPStation().Set(3);
  {
    // The inner scope destroys the cancelled dialog before a second one is built on the same
    // service.
    CDiaSetupVNTPClientService dlg(*vntp);
    ASSERT_TRUE(dlg.InitDialog());
    QComboBox* defaults = Combo(dlg, CDiaSetupVNTPClientService::kDefaultServer);
    QStringList items;
    for (int i = 0; i < defaults->count(); ++i) items << defaults->itemText(i);
    // "None" comes first, then the numbers of the filled entries only: indices 0, 2 and 4 give 1,
    // 3 and 5.
    EXPECT_EQ(items, (QStringList{"None", "1", "3", "5"}));
    EXPECT_EQ(defaults->currentText(), "3");
    // Three items for three servers, one fewer than in the default server combo.
    EXPECT_EQ(Combo(dlg, CDiaSetupVNTPClientService::kClockServer)->count(), 3);
    Choose(dlg, CDiaSetupVNTPClientService::kDefaultServer, "5");
    Click(dlg, 2);
    EXPECT_EQ(project->DefaultVNTPStation().Get(), 3u) << "Cancel stores nothing";
  }
  CDiaSetupVNTPClientService dlg(*vntp);
  uitest::ShowActive(dlg);
  ASSERT_TRUE(dlg.InitDialog());
  Choose(dlg, CDiaSetupVNTPClientService::kDefaultServer, "5");
  Click(dlg, 1);
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(project->DefaultVNTPStation().Get(), 5u);
}

TEST_F(NetEntryLists, DeletingTheDefaultServerLeavesNoDefault) {
  vntp->ServerEntry(0).Set("10.0.0.1");
  vntp->ServerEntry(1).Set("10.0.0.2");
  DProject* project = GetCurrentProject();
  project->DefaultVNTPStation().Set(2);
  CDiaSetupVNTPClientService dlg(*vntp);
  uitest::ShowActive(dlg);
  ASSERT_TRUE(dlg.InitDialog());
  ClickRow(dlg.Entries().List(), 1);
  Click(dlg, NetEntryList::kDelete);
  EXPECT_EQ(Combo(dlg, CDiaSetupVNTPClientService::kDefaultServer)->currentText(), "None");
  // No default is stored as 0, which cannot clash with an entry because the numbers start at 1.
  EXPECT_EQ(dlg.DefaultServer(), 0);
  Click(dlg, 1);
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(project->DefaultVNTPStation().Get(), 0u);
  EXPECT_EQ(vntp->ServerEntry(1).Get(), "");
}

TEST_F(NetEntryLists, TheClockServerComboFollowsTheSynchronizeCheck) {
  vntp->ClockSync().Set(false);
  vntp->ClockServer().Set(4);
  CDiaSetupVNTPClientService dlg(*vntp);
  ASSERT_TRUE(dlg.InitDialog());
  EXPECT_FALSE(Enabled(dlg, CDiaSetupVNTPClientService::kClockServer));
  // The stored number shows even while the combo is disabled, and although this test fills no
  // entry 4.
  EXPECT_EQ(Combo(dlg, CDiaSetupVNTPClientService::kClockServer)->currentText(), "4");
  // The combo follows each click on the check at once, without waiting for OK.
  Click(dlg, CDiaSetupVNTPClientService::kClockSync);
  EXPECT_TRUE(Enabled(dlg, CDiaSetupVNTPClientService::kClockServer));
  Click(dlg, CDiaSetupVNTPClientService::kClockSync);
  EXPECT_FALSE(Enabled(dlg, CDiaSetupVNTPClientService::kClockServer));
}

}  // namespace
