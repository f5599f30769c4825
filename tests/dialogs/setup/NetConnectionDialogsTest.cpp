// The TCP/IP connection dialogs (437, 439) and the four the serial one
// opens on its working copy (440, 441, 442, 500).

#include <QPlainTextEdit>

#include "dialogs/setup/NetConnectionDialogs.h"
#include "model/contents/ProjectAccess.h"
#include "terminal/setup/network/DSetupNetConnections.h"
#include "tests/dialogs/setup/SetupDialogFixture.h"

namespace {

using namespace setupdialogtest;
using S = CDiaSerialTCPIPConnection;

// Tests the connection dialogs from the state of their controls to the values that end up in a
// connection. The network and serial dialogs are opened by connection number and change the
// project's connection on OK, while the smaller ones are given a connection object to edit.
// Clicking control 1 confirms and control 2 cancels. A project has to be made first, since
// connections are looked up in it. Snapshots taken before a dialog opens show that a cancelled one
// changed nothing.
class ConnectionDialogs : public SetupDialogTest {
 protected:
  // The number must exist in the project. EXPECT is used because ASSERT returns without a value,
  // which a function returning a reference cannot do.
  DSetupNetConn& Connection(int number) {
    DSetupNetConn* c = FindProjectConnection(number);
    EXPECT_NE(c, nullptr);
    return *c;
  }
};

// The two address dialogs by their controls.
struct AddressDialog {
  const char* name;
  int combo, address, subnet, gateway, dns1, dns2;
  // True where the gateway edit drops letters like the other address edits, false where it takes
  // any text, such as a host name.
  bool gatewayFiltered;
  // Builds the dialog for a connection. The entry for 439 ignores the argument and opens
  // connection 1 by number, so the tests pass connection 1 to make both entries edit the same one.
  std::function<std::unique_ptr<CDiaGeneral>(DSetupNetConn&)> make;
};
std::vector<AddressDialog> AddressDialogs() {
  return {{"439", CDiaTCPIPNetworkConnection::kConfiguration, 1088, 1094, 1089, 1090, 1091, false,
           [](DSetupNetConn&) { return std::make_unique<CDiaTCPIPNetworkConnection>(1); }},
          {"440", CDiaTCPIPSettings::kConfiguration, 1098, 1099, 1100, 1101, 1102, true,
           [](DSetupNetConn& c) { return std::make_unique<CDiaTCPIPSettings>(c); }}};
}

TEST_F(ConnectionDialogs, TheHostConfigurationEnablesTheAddresses) {
  ASSERT_NE(MakeProject(kR700V4), nullptr);
  struct Case {
    const char* configuration;
    bool address, others;
  };
  // Manual enables all the addresses, RARP takes away the terminal's own address only, and DHCP
  // and BOOTP disable all five.
  const Case cases[] = {{"Manual", true, true}, {"RARP", false, true}, {"DHCP", false, false}, {"BOOTP", false, false}};
  for (const AddressDialog& d : AddressDialogs()) {
    SCOPED_TRACE(d.name);
    auto dlg = d.make(Connection(1));
    ASSERT_TRUE(dlg->InitDialog());
    QComboBox* combo = Combo(*dlg, d.combo);
    ASSERT_EQ(combo->count(), 4);
    EXPECT_EQ(combo->itemText(1), "DHCP") << "listed Manual, DHCP, RARP, BOOTP";
    // One dialog goes through all the choices, so the states must follow a change of the combo and
    // not just its value on opening.
    for (const Case& c : cases) {
      Choose(*dlg, d.combo, c.configuration);
      EXPECT_EQ(Enabled(*dlg, d.address), c.address) << c.configuration;
      for (int id : {d.subnet, d.gateway, d.dns1, d.dns2}) EXPECT_EQ(Enabled(*dlg, id), c.others) << c.configuration << id;
    }
  }
}

TEST_F(ConnectionDialogs, AddressEditsTakeDigitsAndDotsOnly) {
  ASSERT_NE(MakeProject(kR700V4), nullptr);
  for (const AddressDialog& d : AddressDialogs()) {
    SCOPED_TRACE(d.name);
    auto dlg = d.make(Connection(1));
    ASSERT_TRUE(dlg->InitDialog());
    for (int id : {d.address, d.subnet, d.dns1, d.dns2}) {
      // The letters a, b and x are dropped and the rest closes up to 10.0.0.1.
      Type(*dlg, id, "1a0.b0.0.1x");
      EXPECT_EQ(Edit(*dlg, id)->text(), "10.0.0.1") << id;
      // Nineteen digits are cut to 15, the length of the longest dotted address, 255.255.255.255.
      Type(*dlg, id, "1234567890123456789");
      EXPECT_EQ(Edit(*dlg, id)->text().size(), 15) << id;
    }
    Type(*dlg, d.gateway, "gw.local");
    // A filtered gateway keeps just the dot of "gw.local".
    EXPECT_EQ(Edit(*dlg, d.gateway)->text(), d.gatewayFiltered ? "." : "gw.local");
  }
}

TEST_F(ConnectionDialogs, ABadAddressIsRefusedWithTheFocusOnItsEdit) {
  ASSERT_NE(MakeProject(kR700V4), nullptr);
  struct Case {
    const char* gateway;
    bool valid;
  };
  // Refused are a part above 255, a fifth part, an empty part, a part of four digits and an empty
  // text. The upper limit 255 and the all-zero address are accepted.
  const Case cases[] = {{"10.0.0.256", false}, {"1.2.3.4.5", false}, {"1..2.3", false}, {"1.2.3.1000", false},
                        {"", false},           {"10.0.0.255", true}, {"0.0.0.0", true}};
  for (const AddressDialog& d : AddressDialogs()) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(d.name) + " " + c.gateway);
      DSetupNetConn& connection = Connection(1);
      // Set anew for every case, because an accepted case stores its gateway. The known value then
      // shows that a refused one stored nothing.
      connection.Gateway().Set("1.1.1.1");
      auto dlg = d.make(connection);
      uitest::ShowActive(*dlg);
      ASSERT_TRUE(dlg->InitDialog());
      Edit(*dlg, d.gateway)->setText(c.gateway);
      prompt.asked.clear();
      Click(*dlg, 1);
      EXPECT_EQ(dlg->result() == QDialog::Accepted, c.valid);
      if (c.valid) {
        EXPECT_TRUE(prompt.asked.empty());
        EXPECT_EQ(connection.Gateway().Get(), c.gateway);
        continue;
      }
      ASSERT_EQ(prompt.asked.size(), 1u);
      EXPECT_EQ(prompt.asked[0].text, "Bad IP address");
      EXPECT_EQ(prompt.asked[0].icon, PromptIcon::Warning);
      EXPECT_EQ(dlg->focusWidget(), Edit(*dlg, d.gateway));
      EXPECT_EQ(connection.Gateway().Get(), "1.1.1.1") << "nothing stored";
    }
    // A disabled address is checked too.
    DSetupNetConn& connection = Connection(1);
    auto dlg = d.make(connection);
    uitest::ShowActive(*dlg);
    ASSERT_TRUE(dlg->InitDialog());
    Choose(*dlg, d.combo, "DHCP");
    Edit(*dlg, d.subnet)->setText("");
    prompt.asked.clear();
    Click(*dlg, 1);
    EXPECT_NE(dlg->result(), QDialog::Accepted);
    ASSERT_EQ(prompt.asked.size(), 1u);
    EXPECT_EQ(prompt.asked[0].text, "Bad IP address");
  }
}

TEST_F(ConnectionDialogs, TheNetworkConnectionCopiesIntoItsConnectionOnOkOnly) {
  ASSERT_NE(MakeProject(kR700V4), nullptr);
  DSetupNetConn& one = Connection(1);
  DSetupNetConn& two = Connection(2);
  // The name marks connection 1, to show at the end that the dialog for connection 2 did not write
  // to its neighbour.
  one.ConnectionName().Set("plant");
  // A separate copy of connection 2, compared after Cancel.
  std::unique_ptr<DBase> before(two.CreateSameType());
  before->CopyFrom(two);
  {
    CDiaTCPIPNetworkConnection dlg(2);
    ASSERT_TRUE(dlg.InitDialog());
    Type(dlg, 1088, "10.1.1.9");
    Click(dlg, 2);
    EXPECT_TRUE(before->Compare(two));
  }
  CDiaTCPIPNetworkConnection dlg(2);
  ASSERT_TRUE(dlg.InitDialog());
  EXPECT_EQ(dlg.windowTitle(), "TCP/IP Network Connection");
  Type(dlg, CDiaTCPIPNetworkConnection::kName, "office");
  Type(dlg, 1088, "10.1.1.9");
  Choose(dlg, CDiaTCPIPNetworkConnection::kConfiguration, "RARP");
  Click(dlg, 1);
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(two.TerminalAddress().Get(), "10.1.1.9");
  EXPECT_EQ(two.ConnectionName().Get(), "office");
  // RARP is the third entry of the combo but is stored as 1, so the row number must not be used as
  // the value.
  EXPECT_EQ(two.ConfigurationType().GetValue(), 1);
  EXPECT_EQ(one.ConnectionName().Get(), "plant");
}

TEST_F(ConnectionDialogs, OkMakesTheMissingConnectionFirst) {
  ASSERT_NE(MakeProject(kR700V4), nullptr);
  DSetupNetConnections& list = *GetCurrentNetConnections();
  list.DeleteAt(list.FindPosition(&Connection(2)));
  ASSERT_EQ(FindProjectConnection(2), nullptr);
  // The dialog has to open although the list holds no connection 2. After OK the lookup finds one
  // again, with the typed name.
  CDiaTCPIPNetworkConnection dlg(2);
  ASSERT_TRUE(dlg.InitDialog());
  Type(dlg, CDiaTCPIPNetworkConnection::kName, "second");
  Click(dlg, 1);
  ASSERT_NE(FindProjectConnection(2), nullptr);
  EXPECT_EQ(FindProjectConnection(2)->ConnectionName().Get(), "second");
}

// The login fields need both the client role and a verification. With None they are off, PAP turns
// them on, and the server role turns them off again although PAP is still chosen.
TEST_F(ConnectionDialogs, TheSerialConnectionsLoginFieldsFollowRoleAndVerification) {
  ASSERT_NE(MakeProject(kR700V4), nullptr);
  S dlg(1);
  ASSERT_TRUE(dlg.InitDialog());
  EXPECT_EQ(dlg.windowTitle(), "Serial TCP/IP Connection");
  const int login[] = {S::kUserLabel, S::kUserName, S::kPasswordLabel, S::kPassword};
  Click(dlg, S::kClient);
  Click(dlg, S::kNone);
  for (int id : login) EXPECT_FALSE(Enabled(dlg, id)) << id;
  Click(dlg, S::kPAP);
  for (int id : login) EXPECT_TRUE(Enabled(dlg, id)) << id;
  Click(dlg, S::kServer);
  for (int id : login) EXPECT_FALSE(Enabled(dlg, id)) << id;
  EXPECT_EQ(Edit(dlg, S::kPassword)->echoMode(), QLineEdit::Password);
  EXPECT_FALSE(Enabled(dlg, S::kEditScript));
  Click(dlg, S::kUseScript);
  EXPECT_TRUE(Enabled(dlg, S::kEditScript));
}

TEST_F(ConnectionDialogs, TheConnectSignalsAndTheModemFollowTheTerminal) {
  struct Case {
    int terminal;
    bool modem, connectSignals;
  };
  // The R700 V2 has neither modem nor connections: only the modem is asked.
  const Case cases[] = {{kR700V4, true, false}, {kR900V5, true, true}, {22, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.terminal);
    ASSERT_NE(MakeProject(c.terminal), nullptr);
    S dlg(1);
    ASSERT_TRUE(dlg.InitDialog());
    Click(dlg, S::kClient);
    EXPECT_EQ(Enabled(dlg, S::kModem), c.modem);
    if (c.terminal == 22) continue;
    // The casts turn the named ids into int, so that the braced list has a single element type.
    for (int id : {1378, 305, int(S::kConnectAtBoot), int(S::kBoth)}) EXPECT_EQ(Enabled(dlg, id), c.connectSignals) << id;
  }
}

TEST_F(ConnectionDialogs, TheRoleSetsAndRestoresTheRequestedAddresses) {
  ASSERT_NE(MakeProject(kR900V5), nullptr);
  S dlg(1);
  ASSERT_TRUE(dlg.InitDialog());
  DSetupNetConn& work = dlg.Work();
  // The old addresses are the saved ones: choosing the server role copies them into the requested
  // addresses, and the client role sets those to 0.0.0.0.
  work.OldRequestedRemoteAddress().Set("192.168.98.2");
  work.OldRequestedLocalAddress().Set("192.168.98.1");
  Click(dlg, S::kServer);
  EXPECT_EQ(work.RequestedRemoteAddress().Get(), "192.168.98.2");
  EXPECT_EQ(work.RequestedLocalAddress().Get(), "192.168.98.1");
  Click(dlg, S::kClient);
  EXPECT_EQ(work.RequestedRemoteAddress().Get(), "0.0.0.0");
  EXPECT_EQ(work.RequestedLocalAddress().Get(), "0.0.0.0");
  // The advanced dialog confirmed in a server role saves what it set.
  Click(dlg, S::kBoth);
  {
    // Stands in for the advanced dialog while in scope: the function changes the connection as a
    // user would and returns the dialog's result.
    ScopedDialog advanced(CDiaAdvancedPPPSettings::kTemplateId, [](DialogRequest& r) {
      // The object arrives as an untyped pointer to the base class, so it is cast back to DBase
      // first and from there to the connection. A direct cast to the connection would skip the
      // step from base to derived.
      auto* c = dynamic_cast<DSetupNetConn*>(static_cast<DBase*>(r.object));
      c->RequestedRemoteAddress().Set("10.0.0.2");
      c->RequestedLocalAddress().Set("10.0.0.1");
      return static_cast<int>(QDialog::Accepted);
    });
    Click(dlg, S::kAdvanced);
  }
  EXPECT_TRUE(dlg.IsModified());
  Click(dlg, S::kClient);
  Click(dlg, S::kServer);
  EXPECT_EQ(work.RequestedRemoteAddress().Get(), "10.0.0.2");
  EXPECT_EQ(work.RequestedLocalAddress().Get(), "10.0.0.1");
}

TEST_F(ConnectionDialogs, TheSerialConnectionStoresOnOkAndKeepsALockedPassword) {
  ASSERT_NE(MakeProject(kR700V4), nullptr);
  DSetupNetConn& one = Connection(1);
  one.UserName().Set("dial");
  one.Password().Set("pw");
  std::unique_ptr<DBase> before(one.CreateSameType());
  before->CopyFrom(one);
  {
    S dlg(1);
    ASSERT_TRUE(dlg.InitDialog());
    EXPECT_EQ(Edit(dlg, S::kPassword)->text(), "pw");
    Type(dlg, S::kUserName, "other");
    Click(dlg, 2);
    // The typed user name stayed in the dialog's own copy, so after Cancel the connection equals
    // its snapshot.
    EXPECT_TRUE(before->Compare(one));
  }
  S dlg(1);
  ASSERT_TRUE(dlg.InitDialog());
  // This choice is what the stored security value 1 below comes from.
  Click(dlg, S::kPAP);
  Type(dlg, S::kUserName, "other");
  Type(dlg, S::kPassword, "new");
  Click(dlg, 1);
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(one.UserName().Get(), "other");
  EXPECT_EQ(one.Password().Get(), "new");
  EXPECT_EQ(one.Security().GetValue(), 1);
}

TEST_F(ConnectionDialogs, SubDialogsChangeTheWorkingCopyOnlyOnOk) {
  ASSERT_NE(MakeProject(kR700V4), nullptr);
  // A connection outside the project takes the part of the serial dialog's working copy. The modem
  // starts switched off, so the first click on its check box switches it on.
  DSetupNetConn work;
  work.CopyFrom(Connection(1));
  work.ModemEnabled().Set(false);
  work.ModemTelephoneNumber().Set("123");
  // Modem: the fields follow the check; Cancel leaves the copy.
  {
    DSetupNetConn before;
    before.CopyFrom(work);
    CDiaModemSetup dlg(work);
    ASSERT_TRUE(dlg.InitDialog());
    for (int id : {CDiaModemSetup::kIdle, CDiaModemSetup::kPhone, CDiaModemSetup::kSetupString})
      EXPECT_FALSE(Enabled(dlg, id)) << id;
    Click(dlg, CDiaModemSetup::kEnable);
    for (int id : {CDiaModemSetup::kIdle, CDiaModemSetup::kPhone, CDiaModemSetup::kSetupString})
      EXPECT_TRUE(Enabled(dlg, id)) << id;
    Type(dlg, CDiaModemSetup::kPhone, "555");
    Click(dlg, 2);
    EXPECT_TRUE(before.Compare(work));
    // A new dialog starts from the given connection again. The cancelled one left the modem off
    // there, so Enable has to be clicked once more.
    CDiaModemSetup again(work);
    ASSERT_TRUE(again.InitDialog());
    Click(again, CDiaModemSetup::kEnable);
    Type(again, CDiaModemSetup::kPhone, "555");
    Type(again, CDiaModemSetup::kIdle, "9");
    Click(again, 1);
    EXPECT_TRUE(work.ModemEnabled().Get());
    EXPECT_EQ(work.ModemTelephoneNumber().Get(), "555");
    EXPECT_EQ(work.ModemDisconnectIdle().Get(), 9u);
  }
  // Advanced: unchecking the remote request disables and skips its address.
  {
    // The remote address is bad and the local one good, so a refusal can come from the remote edit
    // alone.
    work.RequestRemoteAddress().Set(true);
    work.RequestedRemoteAddress().Set("bad");
    work.RequestLocalAddress().Set(true);
    work.RequestedLocalAddress().Set("10.0.0.1");
    CDiaAdvancedPPPSettings dlg(work);
    uitest::ShowActive(dlg);
    ASSERT_TRUE(dlg.InitDialog());
    EXPECT_TRUE(Enabled(dlg, CDiaAdvancedPPPSettings::kRemote));
    prompt.asked.clear();
    Click(dlg, 1);
    ASSERT_EQ(prompt.asked.size(), 1u);
    EXPECT_EQ(prompt.asked[0].text, "Bad IP address");
    EXPECT_EQ(dlg.focusWidget(), Edit(dlg, CDiaAdvancedPPPSettings::kRemote));
    EXPECT_TRUE(work.RequestRemoteAddress().Get()) << "the copy, not the given connection";
    // The bad address is not corrected. OK goes through afterwards because an address that is not
    // requested is left out of the check.
    Click(dlg, CDiaAdvancedPPPSettings::kRequestRemote);
    EXPECT_FALSE(Enabled(dlg, CDiaAdvancedPPPSettings::kRemote));
    prompt.asked.clear();
    Click(dlg, 1);
    EXPECT_TRUE(prompt.asked.empty());
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_FALSE(work.RequestRemoteAddress().Get());
  }
}

TEST_F(ConnectionDialogs, TheLogonScriptShowsTheLinesAndKeepsThemAtTheirNumbers) {
  ASSERT_NE(MakeProject(kR700V4), nullptr);
  DSetupNetConn work;
  work.CopyFrom(Connection(1));
  // All rows are emptied first, so the two lines set below are the whole script.
  for (int row = 0; row < DSetupNetConn::kLogonRows; ++row) work.LogonScript(row).Set({});
  work.LogonScript(0).Set("ATZ");
  work.LogonScript(3).Set("login");
  CDiaLogonScript dlg(work);
  uitest::ShowActive(dlg);
  ASSERT_TRUE(dlg.InitDialog());
  auto* edit = FindControlAs<QPlainTextEdit>(dlg, CDiaLogonScript::kScript);
  // Rows 1 and 2 are empty and are left out of the text, so "login" from row 3 shows as the second
  // line. Each line shown ends with a line break.
  EXPECT_EQ(edit->toPlainText(), "ATZ\nlogin\n");
  struct Case {
    QString text;
    bool accepted;
  };
  // A line may have 31 characters, and 32 are refused. The accepted text has an empty second line,
  // which must keep its number so that "b" lands in row 2.
  const Case cases[] = {{QString(32, 'x') + "\nb", false}, {QString(31, 'x') + "\n\nb", true}};
  for (const Case& c : cases) {
    edit->setPlainText(c.text);
    prompt.asked.clear();
    Click(dlg, 1);
    EXPECT_EQ(dlg.result() == QDialog::Accepted, c.accepted);
    // The refused text leaves the dialog open for the next case. Once a text is accepted the
    // dialog is finished, so the loop must end.
    if (c.accepted) break;
    ASSERT_EQ(prompt.asked.size(), 1u);
    EXPECT_EQ(prompt.asked[0].text, "String is too long");
    EXPECT_EQ(work.LogonScript(0).Get(), "ATZ") << "a refused script changes nothing";
  }
  EXPECT_EQ(work.LogonScript(0).Get(), std::string(31, 'x'));
  EXPECT_EQ(work.LogonScript(1).Get(), "");
  EXPECT_EQ(work.LogonScript(2).Get(), "b");
  // The new text has no fourth line, so the old "login" in row 3 is cleared and does not linger
  // behind the new script.
  EXPECT_EQ(work.LogonScript(3).Get(), "");
}

TEST_F(ConnectionDialogs, TheSubDialogsOpenOnTheWorkingCopy) {
  ASSERT_NE(MakeProject(kR700V4), nullptr);
  S dlg(1);
  ASSERT_TRUE(dlg.InitDialog());
  for (auto [button, dialog] : {std::pair{int(S::kTCPIP), CDiaTCPIPSettings::kTemplateId},
                                std::pair{int(S::kModem), CDiaModemSetup::kTemplateId},
                                std::pair{int(S::kEditScript), CDiaLogonScript::kTemplateId}}) {
    // The script button is disabled until the use of a script is checked.
    if (!Enabled(dlg, button)) Click(dlg, S::kUseScript);
    void* object = nullptr;
    int answer = QDialog::Rejected;
    ScopedDialog scripted(dialog, [&](DialogRequest& r) {
      object = r.object;
      return answer;
    });
    // Clears the mark that an earlier round's accepted dialog left, so each dialog is seen to set
    // it by itself.
    dlg.ShowModified(false);
    Click(dlg, button);
    // Compared as a base pointer, the form in which the dialog request carries the object.
    // Equality shows that the sub dialog gets the working copy itself, so its changes reach the
    // serial dialog.
    EXPECT_EQ(object, static_cast<DBase*>(&dlg.Work())) << dialog;
    EXPECT_FALSE(dlg.IsModified()) << dialog;
    answer = QDialog::Accepted;
    Click(dlg, button);
    EXPECT_TRUE(dlg.IsModified()) << dialog;
  }
}

}  // namespace
