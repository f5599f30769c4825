// The two dialogs of the transfer port: the communication parameters (164)
// on the root's DJVPort, and the TCP/IP transfer login (433) on the project.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>

#include "app/CommunicationParametersDialog.h"
#include "app/TcpIpTransferDialog.h"
#include "model/contents/ProjectAccess.h"
#include "model/core/CurrentContext.h"
#include "model/core/DProject.h"
#include "support/ShellProjectFixture.h"
#include "terminal/models/TerminalModel.h"
#include "terminal/setup/DJVPort.h"
#include "terminal/setup/network/DSetupNetAccounts.h"
#include "terminal/setup/network/DSetupNetService.h"
#include "terminal/setup/network/DSetupNetServices.h"
#include "model/contents/ListPartServices.h"
#include "ui/DialogTemplate.h"

namespace {

// R700 V4: TCP/IP connections and a negotiated speed; the test terminal
// (type 99): neither.
constexpr int kNetworkTerminal = 23;
constexpr int kPlainTerminal = testsupport::ProjectTestTerminal::kType;

// Fixture for both dialogs. The "speed set manually" flag is reached through free functions and
// belongs to neither the port nor the project, so it is cleared before and after each test;
// otherwise a test that sets it could change what the next one sees.
class PortDialogs : public testsupport::ShellProjectFixture {
 protected:
  void SetUp() override {
    ShellProjectFixture::SetUp();
    SetSpeedSetManually(false);
  }
  void TearDown() override {
    SetSpeedSetManually(false);
    ShellProjectFixture::TearDown();
  }
  // Gives null when the root refuses the terminal type, so callers assert on the result first. On
  // success the new project is the current one, which is how the pointer is obtained.
  DProject* MakeProject(int terminalType) {
    if (!root->CreateProjectFor(terminalType, DriverIdentity("test_drv", "TEST", "TEST-PLC"))) return nullptr;
    return GetCurrentProject();
  }
  // Requires that the root's port is a DJVPort, as the cast pointer is dereferenced directly. The
  // reference is to the port itself, so after OK a test reads the values that the dialog stored.
  DJVPort& Port() { return *dynamic_cast<DJVPort*>(root->GetPort()); }

  // These three look a control up by its numeric ID in the dialog, so the tests depend on the IDs
  // and not on labels or layout.
  static QAbstractButton* Button(QWidget& dlg, int id) { return FindControlAs<QAbstractButton>(dlg, id); }
  static QLineEdit* Edit(QWidget& dlg, int id) { return FindControlAs<QLineEdit>(dlg, id); }
  static QComboBox* Combo(QWidget& dlg, int id) { return FindControlAs<QComboBox>(dlg, id); }
};

TEST_F(PortDialogs, CommunicationParametersEditTheTransferPort) {
  ASSERT_NE(MakeProject(kNetworkTerminal), nullptr);
  DJVPort& port = Port();
  port.JVPort().SetValue(2);
  port.Baudrate().Set(9600);
  // Parity is stored as a number: 2 is shown by radio 195 (odd), and 3 is what radio 193 (even)
  // stores below.
  port.Parity().SetValue(2);
  port.StopBits().Set(1);
  port.Timeout().Set(4000);
  port.Retries().Set(3);
  port.SetTCPIP(false);

  CDiaCommunicationParameters dlg(port);
  ASSERT_TRUE(dlg.InitDialog());
  EXPECT_EQ(dlg.windowTitle(), "Communication Parameters");
  EXPECT_EQ(Combo(dlg, 188)->currentText(), "COM2");
  EXPECT_EQ(Combo(dlg, 189)->currentText(), "9600");
  EXPECT_EQ(Combo(dlg, 188)->count(), 9);
  EXPECT_EQ(Edit(dlg, 526)->text(), "4000");
  EXPECT_EQ(Edit(dlg, 453)->text(), "3");
  EXPECT_TRUE(Button(dlg, 195)->isChecked());  // odd
  // The test never sets the data bits, so this radio shows the value the port already had. No
  // other data bits are chosen below, and OK must leave the 8 in place.
  EXPECT_TRUE(Button(dlg, 198)->isChecked());  // 8 data bits
  EXPECT_TRUE(Button(dlg, 199)->isChecked());  // 1 stop bit
  EXPECT_TRUE(Button(dlg, 1065)->isChecked());
  EXPECT_TRUE(Button(dlg, 1064)->isEnabled());
  EXPECT_TRUE(Button(dlg, 752)->isEnabled());

  // Every value entered here differs from the stored one, so a control that OK did not read would
  // be noticed: port 2 becomes 5, timeout 4000 becomes 5000, retries 3 become 7 and parity 2
  // becomes 3.
  Combo(dlg, 188)->setCurrentText("COM5");
  Combo(dlg, 189)->setCurrentText("19200");
  Edit(dlg, 526)->setText("5000");
  Edit(dlg, 453)->setText("7");
  Button(dlg, 193)->setChecked(true);  // even
  Button(dlg, 200)->setChecked(true);  // 2 stop bits
  Button(dlg, 752)->setChecked(true);
  dlg.OnOK();
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(port.JVPort().GetValue(), 5);
  EXPECT_EQ(port.Baudrate().Get(), 19200u);
  EXPECT_EQ(port.Timeout().Get(), 5000u);
  EXPECT_EQ(port.Retries().Get(), 7u);
  EXPECT_EQ(port.Parity().GetValue(), 3);
  EXPECT_EQ(port.StopBits().Get(), 2u);
  EXPECT_EQ(port.DataBits().Get(), 8u);
  EXPECT_FALSE(port.IsTCPIP());
  // This choice ends up in the program's flag and not in the port, so it is read through its own
  // function.
  EXPECT_TRUE(IsSpeedSetManually());

  // Opened again, it shows what it stored.
  CDiaCommunicationParameters again(port);
  ASSERT_TRUE(again.InitDialog());
  EXPECT_EQ(Combo(again, 188)->currentText(), "COM5");
  EXPECT_TRUE(Button(again, 193)->isChecked());
  EXPECT_TRUE(Button(again, 200)->isChecked());
  EXPECT_TRUE(Button(again, 752)->isChecked());
}

// The transfer port is the program's setting: OK leaves the open project
// unmodified.
TEST_F(PortDialogs, CommunicationParametersLeaveTheProjectUnmodified) {
  ASSERT_NE(MakeProject(kNetworkTerminal), nullptr);
  // The counter is static so that the lambda can reach it without a capture. A static keeps its
  // value when the test is repeated in one process, hence the separate reset to 0.
  static int marked = 0;
  marked = 0;
  const ActiveDocumentHooks previous = GetActiveDocumentHooks();
  // The recording set starts as a copy, so only setModified is replaced and the other hooks go on
  // working. It is installed after the project is made, so changes made while creating the project
  // are not counted.
  ActiveDocumentHooks recording = previous;
  recording.setModified = [] { ++marked; };
  InstallActiveDocumentHooks(recording);
  CDiaCommunicationParameters dlg(Port());
  ASSERT_TRUE(dlg.InitDialog());
  Edit(dlg, 526)->setText("5000");
  dlg.OnOK();
  // The earlier hooks return once OK has run, before the results are checked.
  InstallActiveDocumentHooks(previous);
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  // Shows that OK really stored something; without this, a count of 0 could also come from a
  // dialog that did nothing.
  EXPECT_EQ(Port().Timeout().Get(), 5000u);
  EXPECT_EQ(marked, 0);
}

TEST_F(PortDialogs, ParityRadiosFollowTheValues) {
  ASSERT_NE(MakeProject(kNetworkTerminal), nullptr);
  DJVPort& port = Port();
  struct Case {
    int value;   // stored parity
    int radio;   // checked radio, 0 for none
    int stored;  // value after OK
  };
  // The row for parity 0 names radio 0, which equals none of the three IDs tested below, so all
  // three must be unchecked. OK must then keep the 0 instead of storing the value of some radio.
  const Case cases[] = {{1, 196, 1}, {2, 195, 2}, {3, 193, 3}, {0, 0, 0}};
  for (const Case& c : cases) {
    port.Parity().SetValue(c.value);
    CDiaCommunicationParameters dlg(port);
    ASSERT_TRUE(dlg.InitDialog());
    for (int id : {196, 193, 195}) EXPECT_EQ(Button(dlg, id)->isChecked(), id == c.radio) << c.value << " " << id;
    dlg.OnOK();
    EXPECT_EQ(port.Parity().GetValue(), c.stored);
  }
}

// Stop bits or data bits that no radio stands for show none and stay as
// they are: a line is never stored with 0 stop bits.
TEST_F(PortDialogs, LineValuesWithoutARadioAreKept) {
  ASSERT_NE(MakeProject(kNetworkTerminal), nullptr);
  DJVPort& port = Port();
  // 3 stop bits and 7 data bits match none of the radios 198 (8 data bits), 199 (1 stop bit) and
  // 200 (2 stop bits).
  port.StopBits().Set(3);
  port.DataBits().Set(7);
  CDiaCommunicationParameters dlg(port);
  ASSERT_TRUE(dlg.InitDialog());
  for (int id : {198, 199, 200}) EXPECT_FALSE(Button(dlg, id)->isChecked()) << id;
  dlg.OnOK();
  ASSERT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(port.StopBits().Get(), 3u);
  EXPECT_EQ(port.DataBits().Get(), 7u);
}

TEST_F(PortDialogs, TcpIpOnlyWhereTheTerminalHasConnections) {
  struct Case {
    int terminal;
    bool tcpip;       // the choice can be made
    bool speedKnob;   // "Speed set manually" can be set
  };
  const Case cases[] = {{kNetworkTerminal, true, true}, {kPlainTerminal, false, false}};
  for (const Case& c : cases) {
    ASSERT_NE(MakeProject(c.terminal), nullptr) << c.terminal;
    DJVPort& port = Port();
    // Both flags are set for both terminals, so the plain terminal shows that the dialog goes by
    // the terminal's abilities and not by the stored flags: 1064 and 752 must come up unchecked
    // although both flags are true.
    port.SetTCPIP(true);
    SetSpeedSetManually(true);
    CDiaCommunicationParameters dlg(port);
    ASSERT_TRUE(dlg.InitDialog());
    EXPECT_EQ(Button(dlg, 1064)->isChecked(), c.tcpip) << c.terminal;
    EXPECT_EQ(Button(dlg, 1064)->isEnabled(), c.tcpip);
    // The serial controls follow the choice.
    for (int id : {1073, 188, 189, 526, 453, 196, 198, 199, 203, 204, 205})
      EXPECT_EQ(FindControl(dlg, id)->isEnabled(), !c.tcpip) << c.terminal << " " << id;
    EXPECT_EQ(Button(dlg, 752)->isChecked(), c.speedKnob);
    // Choosing the serial line must enable its controls at once, before OK. For the network
    // terminal this also undoes the TCP/IP choice it opened with.
    Button(dlg, 1065)->click();
    EXPECT_TRUE(FindControl(dlg, 188)->isEnabled());
    EXPECT_EQ(Button(dlg, 752)->isEnabled(), c.speedKnob);
    // Goes back to TCP/IP so that OK stores true for the network terminal. The plain terminal
    // stays on serial, and OK turns its stored true into false.
    if (c.tcpip) {
      Button(dlg, 1064)->click();
      EXPECT_FALSE(FindControl(dlg, 188)->isEnabled());
    }
    dlg.OnOK();
    EXPECT_EQ(port.IsTCPIP(), c.tcpip) << c.terminal;
    // A terminal that does not negotiate leaves the program's flag alone.
    EXPECT_TRUE(IsSpeedSetManually());
  }
}

TEST_F(PortDialogs, AnUnreadableNumberKeepsTheDialogOpen) {
  ASSERT_NE(MakeProject(kNetworkTerminal), nullptr);
  Port().Timeout().Set(4000);
  CDiaCommunicationParameters dlg(Port());
  ASSERT_TRUE(dlg.InitDialog());
  // A negative number is refused as a whole: OK asks through the prompt, the dialog is not
  // accepted and the port keeps its 4000.
  Edit(dlg, 526)->setText("-5");
  dlg.OnOK();
  EXPECT_NE(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(Port().Timeout().Get(), 4000u);
  // Fatal on purpose, since back() on an empty list is undefined.
  ASSERT_FALSE(prompt.asked.empty());
  EXPECT_EQ(prompt.asked.back().text, "Please enter a positive integer.");
}

// ---------------------------------------------------------------------------

class TcpIpLogin : public PortDialogs {
 protected:
  // The base set-up must come first because MakeProject needs the root. A failed assertion here
  // makes gtest skip the test body, so the tests use both pointers without checking them again.
  void SetUp() override {
    PortDialogs::SetUp();
    project = MakeProject(kNetworkTerminal);
    ASSERT_NE(project, nullptr);
    access = ProjectAccess::Find(project);
    ASSERT_NE(access, nullptr);
  }
  DProject* project = nullptr;
  ProjectAccess* access = nullptr;
};

TEST_F(TcpIpLogin, StartsFromTheProjectAndTheServicesPorts) {
  DSetupNetServices* services = access->GetNetServices();
  ASSERT_NE(services, nullptr);
  // The services must exist before they are looked up by type. Type 110 supplies the transfer port
  // (field 1069) and type 114 the control port (field 1071).
  services->EnsureServices();
  DSetupNetService* server = services->FindServiceByType(110);
  DSetupNetService* controller = services->FindServiceByType(114);
  ASSERT_NE(server, nullptr);
  ASSERT_NE(controller, nullptr);
  server->NetServicePort().Set(4001);
  controller->NetServicePort().Set(4002);
  project->TCPIPAdress().Set("10.0.0.7");
  // A port of 0 in the project makes the dialog show the service's port instead: 0 here and 4001
  // in the service give 4001 in the field. The empty user ID below decides where the focus goes.
  project->TCPIPTransferPort().Set(0);
  project->TCPIPQOVCtrlPort().Set(0);
  project->Uid().Set("");
  project->Pwd().SetText("");

  // The dialog hands the typed password back through this string. The starting text makes it
  // visible that OK replaced it.
  std::string password = "unchanged";
  CDiaTCPIPTransfer dlg(project, "Sending", password, false);
  dlg.Start();
  EXPECT_EQ(dlg.windowTitle(), "Sending");
  EXPECT_EQ(Edit(dlg, 1066)->text(), "10.0.0.7");
  EXPECT_EQ(Edit(dlg, 1069)->text(), "4001");
  EXPECT_EQ(Edit(dlg, 1071)->text(), "4002");
  EXPECT_FALSE(Button(dlg, 1070)->isChecked());
  EXPECT_EQ(Edit(dlg, 1068)->echoMode(), QLineEdit::Password);
  EXPECT_EQ(Edit(dlg, 1066)->maxLength(), 30);
  // The first empty field is the user ID.
  EXPECT_EQ(dlg.focusWidget(), Edit(dlg, 1067));

  Edit(dlg, 1067)->setText("operator");
  Edit(dlg, 1068)->setText("secret");
  dlg.OnOK();
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  // Left as shown, the service's port is the project's now.
  EXPECT_EQ(project->TCPIPTransferPort().Get(), 4001u);
  EXPECT_EQ(project->TCPIPQOVCtrlPort().Get(), 4002u);
  EXPECT_EQ(project->Uid().Get(), "operator");
  EXPECT_EQ(password, "secret");
}

TEST_F(TcpIpLogin, ThePasswordStaysInTheProjectOnlyWhenAsked) {
  for (bool save : {false, true}) {
    // The project is filled again on each pass, because the pass without saving leaves its
    // password empty and the next one expects to start from "old".
    project->TCPIPAdress().Set("127.0.0.1");
    project->TCPIPTransferPort().Set(2000);
    project->TCPIPQOVCtrlPort().Set(2001);
    project->Uid().Set("operator");
    project->Pwd().SetText("old");
    std::string password;
    CDiaTCPIPTransfer dlg(project, "TCP/IP Transfer", password, false);
    dlg.Start();
    EXPECT_EQ(Edit(dlg, 1068)->text(), "old");
    EXPECT_TRUE(Button(dlg, 1070)->isChecked());
    Edit(dlg, 1068)->setText("typed");
    Button(dlg, 1070)->setChecked(save);
    dlg.OnOK();
    EXPECT_EQ(password, "typed") << save;
    // Without the check mark the stored password is cleared, not left at "old". The caller gets
    // the typed one in both cases.
    EXPECT_EQ(project->Pwd().Get(), save ? "typed" : "") << save;
  }
}

TEST_F(TcpIpLogin, AnAccountWithoutTheControllerRightIsWarnedAbout) {
  DSetupNetAccounts* accounts = access->GetNetAccounts();
  ASSERT_NE(accounts, nullptr);
  auto* account = new DSetupNetAccount;
  account->Username().Set("guest");
  account->SetRight(DSetupNetAccount::kTerminalController, false);
  accounts->AddTail(account);
  // After SetRight with false, GetRight gives true for this right, and this is the account the
  // dialog warns about. A true read here must therefore not be taken as permission to switch.
  ASSERT_TRUE(account->GetRight(DSetupNetAccount::kTerminalController));
  project->Uid().Set("guest");
  project->TCPIPAdress().Set("127.0.0.1");
  project->TCPIPTransferPort().Set(2000);
  project->TCPIPQOVCtrlPort().Set(2001);

  struct Case {
    bool checkAccount;
    PromptAnswer answer;
    bool asked;
    bool accepted;
  };
  // Answering No keeps the dialog open and Yes accepts it. In the last row the account check is
  // off, so no question appears and the prepared No has no effect.
  const Case cases[] = {{true, PromptAnswer::No, true, false},
                        {true, PromptAnswer::Yes, true, true},
                        {false, PromptAnswer::No, false, true}};
  for (const Case& c : cases) {
    prompt.asked.clear();
    prompt.answer = c.answer;
    project->TCPIPAdress().Set("127.0.0.1");
    std::string password;
    CDiaTCPIPTransfer dlg(project, "TCP/IP Transfer", password, c.checkAccount);
    dlg.Start();
    Edit(dlg, 1066)->setText("10.1.1.1");
    dlg.OnOK();
    // Fatal, so that asked[0] below is only read when a question was recorded.
    ASSERT_EQ(prompt.asked.size(), c.asked ? 1u : 0u);
    if (c.asked) {
      EXPECT_EQ(prompt.asked[0].text,
                "The user guest has not permission to switch the terminal between RUN and TRANSFER.\n"
                "The terminal will not allow switch to run when the transfer is finished.\nProceed?");
      EXPECT_EQ(prompt.asked[0].buttons, PromptButtons::YesNo);
    }
    EXPECT_EQ(dlg.result() == QDialog::Accepted, c.accepted);
    // Kept open: the typed values wait in the dialog, the project is as it was.
    EXPECT_EQ(Edit(dlg, 1066)->text(), "10.1.1.1");
    EXPECT_EQ(project->TCPIPAdress().Get(), c.accepted ? "10.1.1.1" : "127.0.0.1");
  }
}

}  // namespace
