// The network services dialog (436) and the service dialogs it opens (443,
// 445, 462, 501, 521, 523, 525), on the two network-services codec families.

#include <QListWidget>
#include <QToolButton>

#include "dialogs/setup/NetEntryList.h"
#include "dialogs/setup/NetServiceDialogs.h"
#include "model/contents/ProjectAccess.h"
#include "terminal/setup/network/DSetupNetAccounts.h"
#include "terminal/setup/network/DSetupNetServices.h"
#include "terminal/setup/network/NetServiceKinds.h"
#include "tests/dialogs/setup/SetupDialogFixture.h"
#include "ui/FullRowListCtrl.h"

namespace {

using namespace setupdialogtest;

// Checks the list of network services and the dialogs for single services on projects of two
// terminals, kR700V4 and kR900V5. Apart from the plain lookup of dialog numbers, a test makes a
// project, reaches its services through Services() or Service<T>(), builds a dialog on them and
// drives it by control id. Edits go to a copy, so results are read from the service after OK
// (control 1), and Cancel (control 2) must leave it alone. The services belong to the current
// project, so references to them are fetched again after each MakeProject.
class NetServiceDialogs : public SetupDialogTest {
 protected:
  // Valid only once MakeProject has run, since it hands out the services of the current project.
  DSetupNetServices& Services() { return *GetCurrentNetServices(); }
  template <class T>
  T& Service() {
    T* s = Services().FindService<T>();
    // EXPECT is used because gtest's ASSERT macros return without a value, which a function
    // returning T& cannot do.
    EXPECT_NE(s, nullptr);
    return *s;
  }
};

TEST_F(NetServiceDialogs, EveryServiceTypeHasItsDialog) {
  struct Case {
    int typeId;
    int dialogId;
  };
  // Types 110, 111, 117 and 119 share the generic dialog 443. The last two cases, 109 and 121, lie
  // just outside the range 110 to 120 and give 0, meaning no dialog.
  const Case cases[] = {{110, 443}, {111, 443}, {112, 501}, {113, 445}, {114, 462}, {115, 533},
                        {116, 525}, {117, 443}, {118, 521}, {119, 443}, {120, 523}, {109, 0},
                        {121, 0}};
  for (const Case& c : cases) EXPECT_EQ(NetServiceDialogFor(c.typeId), c.dialogId) << c.typeId;
}


// The rows of the services list by type id.
int RowOfType(QListWidget& list, int typeId) {
  // The rows are sorted by name, so the type is read from each item's UserRole data. Without a
  // match the result is -1, for which list.item() gives null.
  for (int row = 0; row < list.count(); ++row)
    if (list.item(row)->data(Qt::UserRole).toInt() == typeId) return row;
  return -1;
}

TEST_F(NetServiceDialogs, OneCheckedRowPerServiceAndExitStoresOnlyTheChangedOne) {
  for (int terminal : {kR700V4, kR900V5}) {
    SCOPED_TRACE(terminal);
    ASSERT_NE(MakeProject(terminal), nullptr);
    // The flags are cleared so that whatever is set at the end comes from this dialog alone.
    Services().ForEachItem([](DSetupNetService& s) { s.SetModified(false); });
    CDiaSetupNetServices dlg;
    ASSERT_TRUE(dlg.InitDialog());
    EXPECT_EQ(dlg.windowTitle(), "Setup Net Services");
    QListWidget& list = dlg.List();
    int services = 0;
    Services().ForEachItem([&](DSetupNetService& s) {
      ++services;
      const int row = RowOfType(list, s.GetTypeId());
      // A failed ASSERT returns from the lambda only: this service's check is skipped and the walk
      // goes on.
      ASSERT_GE(row, 0) << s.GetTypeId();
      EXPECT_EQ(list.item(row)->checkState() == Qt::Checked, s.IsEnabled()) << s.GetTypeId();
    });
    // Each service has been found in the list above, so equal counts rule out additional rows.
    EXPECT_EQ(list.count(), services);
    EXPECT_EQ(services, terminal == kR700V4 ? 4 : 8);
    EXPECT_EQ(list.item(RowOfType(list, 114))->text(), "Terminal Controller");
    // Sorted by name.
    for (int row = 1; row < list.count(); ++row) EXPECT_LT(list.item(row - 1)->text(), list.item(row)->text());

    // Edit needs a selected row, and the dialog opens with none.
    EXPECT_FALSE(Enabled(dlg, CDiaSetupNetServices::kEdit));
    list.setCurrentRow(0);
    EXPECT_TRUE(Enabled(dlg, CDiaSetupNetServices::kEdit));
    list.clearSelection();
    EXPECT_FALSE(Enabled(dlg, CDiaSetupNetServices::kEdit));

    auto& controller = Service<DSetupNetServiceTermCtrl>();
    ASSERT_TRUE(controller.IsEnabled());
    // Changes only the check mark in the list. The service itself is switched off when the dialog
    // is closed through control 1.
    list.item(RowOfType(list, 114))->setCheckState(Qt::Unchecked);
    Click(dlg, 1);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_FALSE(controller.IsEnabled());
    Services().ForEachItem([&](DSetupNetService& s) {
      // Type 114 alone may be marked as modified. A dialog that wrote back every row would mark
      // the unchanged services too.
      EXPECT_EQ(s.IsModified(), s.GetTypeId() == 114) << s.GetTypeId();
    });
  }
}

TEST_F(NetServiceDialogs, EditOpensTheDialogOfTheTypeOnItsService) {
  ASSERT_NE(MakeProject(kR900V5), nullptr);
  // A kind no terminal offers takes the generic dialog too.
  Services().AddTail(new DSetupNetService(netservice::kSMTPServer));
  CDiaSetupNetServices dlg;
  ASSERT_TRUE(dlg.InitDialog());
  QListWidget& list = dlg.List();
  // The eight services of this terminal and the one added above.
  ASSERT_EQ(list.count(), 9);
  for (int row = 0; row < list.count(); ++row) {
    const int typeId = list.item(row)->data(Qt::UserRole).toInt();
    const int dialogId = NetServiceDialogFor(typeId);
    SCOPED_TRACE(typeId);
    std::vector<void*> opened;
    // Stands in for the dialog the type should open: it records the object it is asked to edit and
    // answers OK, so no window appears. A request for another dialog number would leave the record
    // empty.
    ScopedDialog scripted(dialogId, [&](DialogRequest& r) {
      opened.push_back(r.object);
      return static_cast<int>(QDialog::Accepted);
    });
    list.setCurrentRow(row);
    Click(dlg, CDiaSetupNetServices::kEdit);
    ASSERT_EQ(opened.size(), 1u);
    // The recorded pointer has lost its type, so the service is cast to DBase first: a base class
    // can have another address than the object as a whole.
    EXPECT_EQ(opened[0], static_cast<DBase*>(Services().FindServiceByType(typeId)));
  }
  // 117 opens the generic dialog: the port and nothing else.
  auto* smtpServer = Services().FindServiceByType(netservice::kSMTPServer);
  smtpServer->NetServicePort().Set(2525);
  CDiaSetupService generic(*smtpServer);
  ASSERT_TRUE(generic.InitDialog());
  EXPECT_EQ(generic.windowTitle(), "Setup Service");
  EXPECT_EQ(Edit(generic, 1114)->text(), "2525");
  // A single line edit in the whole dialog shows that the port is the only text field.
  EXPECT_EQ(generic.findChildren<QLineEdit*>().size(), 1);
}

TEST_F(NetServiceDialogs, ADisabledServiceIsCheckedAsIfEnabledAndStaysDisabled) {
  ASSERT_NE(MakeProject(kR900V5), nullptr);
  auto& ftp = Service<DSetupNetServiceFTPServer>();
  ASSERT_FALSE(ftp.IsEnabled());
  CDiaSetupFTPServerService dlg(ftp);
  uitest::ShowActive(dlg);
  ASSERT_TRUE(dlg.InitDialog());
  EXPECT_EQ(Edit(dlg, 1363)->text(), "21");
  EXPECT_EQ(Edit(dlg, 1362)->text(), "20");
  // Port 0 must be refused although the service is disabled, which shows that the check does not
  // depend on IsEnabled().
  Type(dlg, 1363, "0");
  Type(dlg, 1364, "Welcome");
  Button(dlg, 1355)->click();
  Click(dlg, 1);
  EXPECT_NE(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(dlg.focusWidget(), Edit(dlg, 1363));
  EXPECT_EQ(ftp.GetPort(), 21u) << "nothing stored before the check passes";
  Type(dlg, 1363, "2121");
  // Cleared after the refused OK, so the flag found later is the work of the accepted one.
  ftp.SetModified(false);
  Click(dlg, 1);
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_FALSE(ftp.IsEnabled());
  EXPECT_TRUE(ftp.IsModified());
  EXPECT_EQ(ftp.GetPort(), 2121u);
  // The text was typed before the refused OK and is still stored now: a failed check loses nothing
  // from the other fields.
  EXPECT_EQ(ftp.PreLoginText().Get(), "Welcome");
  EXPECT_TRUE(ftp.RequestLogin().Get());
}

TEST_F(NetServiceDialogs, CancelLeavesTheServiceAsItWas) {
  ASSERT_NE(MakeProject(kR700V4), nullptr);
  auto& controller = Service<DSetupNetServiceTermCtrl>();
  // CreateSameType makes an object of the service's own class, so the copy and the comparison can
  // cover what that class adds.
  std::unique_ptr<DBase> before(controller.CreateSameType());
  before->CopyFrom(controller);
  CDiaSetupTerminalControllerService dlg(controller);
  uitest::ShowActive(dlg);
  ASSERT_TRUE(dlg.InitDialog());
  Type(dlg, 1114, "7000");
  Button(dlg, 1072)->click();
  Click(dlg, 2);
  EXPECT_EQ(dlg.result(), QDialog::Rejected);
  EXPECT_TRUE(before->Compare(controller));
}

TEST_F(NetServiceDialogs, TheDataExchangeServersMaximumOpensOn8WrapsAndIsHeldTo1To20) {
  ASSERT_NE(MakeProject(kR700V4), nullptr);
  auto& server = Service<DSetupNetServiceVNTPServer>();
  // A stored 0 shows as 8, yet opening the dialog does not write the 8 back: the service still
  // holds 0 further down.
  server.MaxClients().Set(0);
  CDiaSetupVNTPServerService dlg(server);
  uitest::ShowActive(dlg);
  ASSERT_TRUE(dlg.InitDialog());
  QLineEdit* maximum = Edit(dlg, CDiaSetupVNTPServerService::kMaxClients);
  EXPECT_EQ(maximum->text(), "8");
  const QList<QToolButton*> arrows = FindControl(dlg, CDiaSetupVNTPServerService::kUpDown)->findChildren<QToolButton*>();
  ASSERT_EQ(arrows.size(), 2);
  Type(dlg, CDiaSetupVNTPServerService::kMaxClients, "20");
  // The first arrow counts up and the second down. Up from 20 wraps to 1, and down from 1 wraps
  // back to 20.
  arrows[0]->click();
  EXPECT_EQ(maximum->text(), "1");
  arrows[1]->click();
  EXPECT_EQ(maximum->text(), "20");
  // An arrow click writes into the dialog's copy without waiting for OK, while the service keeps
  // its old value.
  EXPECT_EQ(static_cast<DSetupNetServiceVNTPServer&>(dlg.Copy()).MaxClients().Get(), 20u) << "stored at once";
  EXPECT_EQ(server.MaxClients().Get(), 0u);
  // A typed 21 is not cut to 20. It stays in the edit until OK refuses it and puts the focus
  // there.
  Type(dlg, CDiaSetupVNTPServerService::kMaxClients, "21");
  prompt.asked.clear();
  Click(dlg, 1);
  EXPECT_NE(dlg.result(), QDialog::Accepted);
  ASSERT_EQ(prompt.asked.size(), 1u);
  EXPECT_EQ(prompt.asked[0].text, "Please enter an integer between 1 and 20.");
  EXPECT_EQ(dlg.focusWidget(), maximum);
  Type(dlg, CDiaSetupVNTPServerService::kMaxClients, "12");
  Click(dlg, 1);
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(server.MaxClients().Get(), 12u);
}

TEST_F(NetServiceDialogs, TheClockServerFollowsTheCodecFamily) {
  for (auto [terminal, offered] : {std::pair{kR700V4, true}, std::pair{kR900V5, false}}) {
    ASSERT_NE(MakeProject(terminal), nullptr);
    // Fetched inside the loop, because each MakeProject brings its own services.
    auto& server = Service<DSetupNetServiceVNTPServer>();
    for (bool value : {false, true}) {
      server.ClockSync().Set(value);
      CDiaSetupVNTPServerService dlg(server);
      ASSERT_TRUE(dlg.InitDialog());
      EXPECT_EQ(Enabled(dlg, CDiaSetupVNTPServerService::kClockServer), offered) << terminal << value;
      // The check shows the stored value in both families, even where the control is disabled.
      EXPECT_EQ(Button(dlg, CDiaSetupVNTPServerService::kClockServer)->isChecked(), value);
    }
  }
}

TEST_F(NetServiceDialogs, TheWebServersAccountListStartsEmpty) {
  ASSERT_NE(MakeProject(kR900V5), nullptr);
  DSetupNetAccounts* accounts = GetCurrentNetAccounts();
  ASSERT_NE(accounts, nullptr);
  for (const char* name : {"ops", "adm"}) {
    auto* a = new DSetupNetAccount;
    a->Username().Set(name);
    accounts->AddTail(a);
  }
  auto& web = Service<DSetupNetServiceWWWServer>();
  web.UserName().Set("adm");
  CDiaSetupWWWServerService dlg(web);
  ASSERT_TRUE(dlg.InitDialog());
  QComboBox* combo = Combo(dlg, CDiaSetupWWWServerService::kAccount);
  // One blank item and the two accounts, kept in the order they were added: "ops" stays before
  // "adm".
  ASSERT_EQ(combo->count(), 3);
  EXPECT_EQ(combo->itemText(0), "");
  EXPECT_EQ(combo->itemText(1), "ops");
  EXPECT_EQ(combo->itemText(2), "adm");
  EXPECT_EQ(combo->currentText(), "adm");
  // Choosing the blank item is how an account is taken away again, and it is stored as an empty
  // user name.
  Choose(dlg, CDiaSetupWWWServerService::kAccount, "");
  Click(dlg, 1);
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(web.UserName().Get(), "");
}

}  // namespace
