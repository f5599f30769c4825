// The port function dialogs: No protocol mode (417), Setup Transparent Mode
// (533), the station number (514) and Modem Setting (401) on real terminal
// models: the station's wrapping up-down, the protocol radios, the ranges
// and the properties refusing input with the focus on the field, Cancel
// leaving the project as it was to the byte.

#include <algorithm>

#include "app/DocumentCommands.h"
#include "app/Launchers.h"
#include "dialogs/setup/PortFunctionDialogs.h"
#include "model/contents/ProjectAccess.h"
#include "model/core/IOProperty.h"
#include "platform/Archive.h"
#include "terminal/setup/DCommPort.h"
#include "terminal/setup/DPortSel.h"
#include "terminal/setup/DSetup.h"
#include "terminal/setup/DSetupOnline.h"
#include "terminal/setup/DSetupPeripherals.h"
#include "terminal/setup/network/DSetupNetServices.h"
#include "terminal/setup/network/NetServiceKinds.h"
#include "tests/dialogs/setup/SetupDialogFixture.h"

namespace {

using namespace setupdialogtest;
using NP = CDiaNoProtocolMode;
using TM = CDiaSetupTransparentMode;
using SN = CDiaStationNumber;
using MS = CDiaModemSetting;

// The terminals of the "50" and "90" families, which have the station,
// and two of the fifth generation, which have the transparent-mode service
// and the modem's time-out.
constexpr int kQOV50 = 5;
constexpr int kQOV90 = 7;
constexpr int kR700V5 = 36;

// Shares what the dialog tests need: a snapshot of the project, the check of a refused OK and a
// quiet Cancel. Comparing the archived bytes catches a change in any stored field, not just in
// those a dialog shows.
class PortFunctionDialogs : public SetupDialogTest {
 protected:
  // The whole project as its archive writes it.
  static std::vector<uint8_t> ProjectBytes() {
    Archive out;
    out.WriteObject(GetCurrentProject());
    return out.GetData();
  }
  // A refused OK: the dialog stays open with the focus in the edit and its
  // whole text selected.
  static void ExpectRefusedOn(QDialog& dlg, int id) {
    // An ASSERT inside a helper ends the helper only and not the test that called it, so the test
    // goes on after a missing edit.
    EXPECT_NE(dlg.result(), QDialog::Accepted);
    QLineEdit* edit = Edit(dlg, id);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(dlg.focusWidget(), edit);
    EXPECT_EQ(edit->selectedText(), edit->text());
  }
  // Cancel without the discard question.
  static void CancelQuietly(CDiaGeneral& dlg) {
    dlg.Tracker().SetModifiedBit(false);
    Click(dlg, 2);
  }
  // Gives null when the project has no network services, so callers must check the result before
  // using it.
  DSetupNetServiceTranspMode* TransparentService() {
    DSetupNetServices* services = GetCurrentNetServices();
    return services ? services->FindService<DSetupNetServiceTranspMode>() : nullptr;
  }
};

TEST_F(PortFunctionDialogs, TheyAreRegisteredAndTheirCommandsAndLaunchersHaveAWindow) {
  const std::vector<int> registered = RegisteredDialogs();
  // A binary search needs the ids in ascending order; in an unsorted list a registered dialog
  // could seem to be missing.
  for (int id : {401, 417, 514, 533}) EXPECT_TRUE(std::binary_search(registered.begin(), registered.end(), id)) << id;
  ASSERT_NE(MakeProject(kR700V4), nullptr);
  const std::vector<int> missing = DocumentCommandsWithoutWindow();
  // A count of 0 means the command is not among those lacking a window.
  EXPECT_EQ(std::count(missing.begin(), missing.end(), 34015), 0);
  for (const char* name : {"OpenNoProtocolModeDialog", "OpenModemSettingDialog"}) {
    const LauncherRow* row = FindLauncher(name);
    ASSERT_NE(row, nullptr) << name;
    EXPECT_TRUE(HasDialog(row->dialogId)) << name;
  }
  // Without their object the dialogs on one open nothing.
  DialogRequest request;
  EXPECT_EQ(RunDialog(TM::kTemplateId, request), QDialog::Rejected);
}

TEST_F(PortFunctionDialogs, TheStationWrapsAndIsHeldToItsRange) {
  for (int terminal : {kQOV50, kQOV90}) {
    SCOPED_TRACE(terminal);
    ASSERT_NE(MakeProject(terminal), nullptr);
    DPTNPort* port = SN::Current();
    ASSERT_NE(port, nullptr);
    ASSERT_TRUE(port->Station().IsActive());
    struct Step {
      const char* shown;
      int delta;
      const char* after;
    };
    SN dlg(*port);
    ASSERT_TRUE(dlg.InitDialog());
    EXPECT_EQ(Edit(dlg, SN::kStation)->text(), QString::number(port->Station().Get()));
    // The station runs from 0 to 32, so one step up from 32 gives 0 and one step down from 0 gives
    // 32, while 7 moves plainly to 8 or 6. The text is set first because a step starts from what
    // the edit shows.
    for (const Step& s : {Step{"32", 1, "0"}, Step{"0", -1, "32"}, Step{"7", 1, "8"}, Step{"7", -1, "6"}}) {
      Edit(dlg, SN::kStation)->setText(s.shown);
      dlg.Step(s.delta);
      EXPECT_EQ(Edit(dlg, SN::kStation)->text(), s.after) << s.shown << " " << s.delta;
    }
    // Taken right before the refused OK. The value 33 is the first one above the range.
    const std::vector<uint8_t> before = ProjectBytes();
    Type(dlg, SN::kStation, "33");
    Click(dlg, 1);
    ExpectRefusedOn(dlg, SN::kStation);
    EXPECT_EQ(prompt.asked.back().text, "Please enter an integer between 0 and 32.");
    EXPECT_EQ(ProjectBytes(), before) << "nothing stored by a refused OK";
    // The same dialog goes on after the refusal, which shows that a corrected value can still be
    // accepted.
    Type(dlg, SN::kStation, "12");
    Click(dlg, 1);
    ASSERT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(port->Station().Get(), 12u);
  }
}

TEST_F(PortFunctionDialogs, TheTransparentModeLauncherOpensTheStationOnTheFamiliesThatHaveIt) {
  struct Case {
    int terminal;
    int dialog;  // 0: none
  };
  for (const Case& c : {Case{kQOV50, SN::kTemplateId}, Case{kQOV90, SN::kTemplateId}, Case{kTestTerminal, 0}}) {
    ASSERT_NE(MakeProject(c.terminal), nullptr);
    // Stays 0 if the launcher opens neither dialog, which is what the last case expects.
    int opened = 0;
    // While they are in scope, the two handlers run in place of the dialogs, note which one was
    // asked for and answer Accepted. Both ids are covered, so opening the wrong dialog shows up as
    // well.
    ScopedDialog station(SN::kTemplateId, [&opened](DialogRequest&) {
      opened = SN::kTemplateId;
      return static_cast<int>(QDialog::Accepted);
    });
    ScopedDialog transparent(TM::kTemplateId, [&opened](DialogRequest&) {
      opened = TM::kTemplateId;
      return static_cast<int>(QDialog::Accepted);
    });
    // The launcher's answer is checked together with the recorded id: it must report success
    // exactly when a dialog was opened.
    EXPECT_EQ(OpenTransparentModeDialog(), c.dialog != 0) << c.terminal;
    EXPECT_EQ(opened, c.dialog) << c.terminal;
  }
}

TEST_F(PortFunctionDialogs, TransparentModeShowsTheProtocolAsRadiosAndStoresThroughItsCopy) {
  for (int terminal : {kR700V5, kR900V5}) {
    SCOPED_TRACE(terminal);
    ASSERT_NE(MakeProject(terminal), nullptr);
    DSetupNetServiceTranspMode* service = TransparentService();
    ASSERT_NE(service, nullptr);
    // Starting from TCP makes the later click on UDP a change that can be told apart before and
    // after OK.
    service->Protocol().SetValue(DSetupNetServiceTranspMode::kTCP);
    // Switched on, as it is while transparent mode shares TCP/IP connection
    // 1's port.
    DPortSel* ports = GetCurrentSetup()->GetPortSel();
    // Both functions are put on the same port, which is the state in which the service may be
    // switched on. The assertion below confirms it before the service is enabled.
    ports->SetPortForFunction(portfunction::kTCPIP1, portcode::kRS232);
    ports->SetPortForFunction(portfunction::kTransparentMode, portcode::kRS232);
    ASSERT_TRUE(ports->IsTransparentModeOnTCPIP());
    service->SetEnabled(true);
    // Cleared last, after the preparations, so that a set flag at the end can only come from the
    // dialog.
    service->SetModified(false);
    {
      TM dlg(*service);
      ASSERT_TRUE(dlg.InitDialog());
      EXPECT_EQ(dlg.windowTitle(), "Setup Transparent Mode");
      // A port the service refuses.
      Type(dlg, TM::kPort, "10000");
      Click(dlg, 1);
      ExpectRefusedOn(dlg, TM::kPort);
      EXPECT_TRUE(Button(dlg, TM::kTCP)->isChecked());
      EXPECT_FALSE(Button(dlg, TM::kUDP)->isChecked());
      Click(dlg, TM::kUDP);
      // The radio has changed but the service has not, since the dialog works on a copy until OK.
      EXPECT_EQ(service->Protocol().GetValue(), DSetupNetServiceTranspMode::kTCP) << "only OK stores";
      Type(dlg, TM::kPort, "2001");
      Click(dlg, 1);
      ASSERT_EQ(dlg.result(), QDialog::Accepted);
    }
    EXPECT_EQ(service->Protocol().GetValue(), DSetupNetServiceTranspMode::kUDP);
    EXPECT_EQ(service->NetServicePort().Get(), 2001u);
    EXPECT_TRUE(service->IsModified());
    // Switched on without a TCP/IP connection's port under it: refused.
    ports->SetPortForFunction(portfunction::kTransparentMode, portcode::kNone);
    ASSERT_FALSE(ports->IsTransparentModeOnTCPIP());
    // Set again after the port was taken away, so the service is certainly on, whatever the
    // earlier OK stored.
    service->SetEnabled(true);
    {
      TM dlg(*service);
      ASSERT_TRUE(dlg.InitDialog());
      // Nothing was edited in this dialog, so the refusal comes from the state of the service and
      // not from a field.
      Click(dlg, 1);
      EXPECT_NE(dlg.result(), QDialog::Accepted);
      EXPECT_EQ(prompt.asked.back().text, DSetupNetServiceTranspMode::kNotAttachedText);
      CancelQuietly(dlg);
    }
    // A value no radio stands for checks none; Cancel leaves the project.
    service->SetEnabled(false);
    service->Protocol().SetValue(0);
    const std::vector<uint8_t> before = ProjectBytes();
    TM none(*service);
    ASSERT_TRUE(none.InitDialog());
    EXPECT_FALSE(Button(none, TM::kTCP)->isChecked());
    EXPECT_FALSE(Button(none, TM::kUDP)->isChecked());
    Click(none, TM::kTCP);
    Type(none, TM::kPort, "80");
    // The click and the port typed before this went into the dialog's copy only, so the project's
    // bytes must still match.
    CancelQuietly(none);
    EXPECT_EQ(ProjectBytes(), before);
    // OK with no radio checked keeps the value.
    TM kept(*service);
    ASSERT_TRUE(kept.InitDialog());
    Click(kept, 1);
    ASSERT_EQ(kept.result(), QDialog::Accepted);
    EXPECT_EQ(service->Protocol().GetValue(), 0);
  }
}

TEST_F(PortFunctionDialogs, ModemTimeoutIsHeldToFifteenToSixHundred) {
  ASSERT_NE(MakeProject(kR700V5), nullptr);
  DSetupModem* modem = MS::Current();
  ASSERT_NE(modem, nullptr);
  ASSERT_TRUE(modem->TimeOut().IsActive());
  struct Case {
    const char* typed;
    bool accepted;
  };
  // 14 and 601 lie just outside the range, while 15 and 600 are its limits and still accepted.
  for (const Case& c : {Case{"10", false}, Case{"14", false}, Case{"601", false}, Case{"15", true}, Case{"600", true}}) {
    SCOPED_TRACE(c.typed);
    // Every case starts from 30, a value none of them types, so a kept value can be told from a
    // stored one.
    modem->TimeOut().Set(30);
    MS dlg(*modem);
    ASSERT_TRUE(dlg.InitDialog());
    EXPECT_EQ(Edit(dlg, MS::kTimeOut)->text(), "30");
    // Earlier questions stay in the list, so it is emptied to make the checks below concern this
    // OK alone.
    prompt.asked.clear();
    Type(dlg, MS::kTimeOut, c.typed);
    Click(dlg, 1);
    if (c.accepted) {
      EXPECT_EQ(dlg.result(), QDialog::Accepted);
      EXPECT_TRUE(prompt.asked.empty());
      EXPECT_EQ(modem->TimeOut().Get(), std::stoul(c.typed));
    } else {
      ExpectRefusedOn(dlg, MS::kTimeOut);
      ASSERT_FALSE(prompt.asked.empty());
      EXPECT_EQ(prompt.asked.back().text, "Please enter an integer between 15 and 600.");
      EXPECT_EQ(modem->TimeOut().Get(), 30u);
      // A refused dialog is still open with a changed field, so it is closed without the discard
      // question before the next case.
      CancelQuietly(dlg);
    }
  }
}

TEST_F(PortFunctionDialogs, ModemFieldsStoreThroughTheCopyAndCancelLeavesTheProject) {
  ASSERT_NE(MakeProject(kR700V5), nullptr);
  DSetupModem* modem = MS::Current();
  ASSERT_NE(modem, nullptr);
  // A dial mode of 2 is shown as Tone, and Pulse is stored as 1, as the check after OK shows.
  modem->DialMode().SetValue(2);
  // The time-out is never typed into here, so finding 45 at the end shows that OK keeps the fields
  // left alone.
  modem->TimeOut().Set(45);
  {
    // Cancel after typing into every kind of field.
    const std::vector<uint8_t> before = ProjectBytes();
    MS dlg(*modem);
    ASSERT_TRUE(dlg.InitDialog());
    EXPECT_EQ(dlg.windowTitle(), "Modem Setting");
    EXPECT_TRUE(Button(dlg, MS::kTone)->isChecked());
    Click(dlg, MS::kPulse);
    Type(dlg, MS::kInit, "ATZ");
    // The phone edits have consecutive ids, so kFirstPhone + 9 is the tenth edit and belongs to
    // PhoneNo(9).
    Type(dlg, MS::kFirstPhone + 9, "5551234");
    Type(dlg, MS::kControlEdit, "D100");
    CancelQuietly(dlg);
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    EXPECT_EQ(ProjectBytes(), before);
  }
  // A second dialog on the same modem, opened after the Cancel, so what is stored below comes from
  // this one.
  MS dlg(*modem);
  ASSERT_TRUE(dlg.InitDialog());
  // The texts are held to the properties' lengths.
  EXPECT_EQ(Edit(dlg, MS::kInit)->maxLength(), static_cast<int>(modem->Init().GetMaxLength()));
  EXPECT_EQ(Edit(dlg, MS::kFirstPhone)->maxLength(), static_cast<int>(modem->PhoneNo(0).GetMaxLength()));
  Click(dlg, MS::kPulse);
  Type(dlg, MS::kInit, "ATZ");
  Type(dlg, MS::kFirstPhone, "112");
  Type(dlg, MS::kFirstPhone + 9, "5551234");
  Type(dlg, MS::kControlEdit, "D100");
  Click(dlg, 1);
  ASSERT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(modem->DialMode().GetValue(), 1);
  EXPECT_EQ(modem->Init().Get(), "ATZ");
  EXPECT_EQ(modem->PhoneNo(0).Get(), "112");
  EXPECT_EQ(modem->PhoneNo(9).Get(), "5551234");
  // The typed text is turned into an I/O address and read back from the property, not from the
  // edit.
  EXPECT_EQ(modem->ControlBlockReg().GetAddress(), "D100");
  EXPECT_EQ(modem->TimeOut().Get(), 45u);
}

TEST_F(PortFunctionDialogs, ABadSignalIsRefusedOnItsEditAndCancelLeavesTheProject) {
  ASSERT_NE(MakeProject(kR700V4), nullptr);
  DSetupNoProt* noProt = NP::Current();
  ASSERT_NE(noProt, nullptr);
  // Used twice: once while the refused dialog is still open and once after it was cancelled.
  const std::vector<uint8_t> before = ProjectBytes();
  {
    NP dlg(*noProt);
    ASSERT_TRUE(dlg.InitDialog());
    EXPECT_EQ(dlg.windowTitle(), "No protocol mode");
    // The first signal is valid, so the checks pass it and the refusal falls on the second one.
    Type(dlg, NP::kControlEdit, "D100");
    // A register where a bit must be.
    Type(dlg, NP::kOnEdit, "D5");
    Click(dlg, 1);
    EXPECT_NE(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(prompt.asked.back().text, "I/O must be of bit type");
    EXPECT_EQ(dlg.focusWidget(), Edit(dlg, NP::kOnEdit)) << "the second signal, checked after the first";
    EXPECT_EQ(ProjectBytes(), before) << "the setup is written on store only";
    CancelQuietly(dlg);
  }
  EXPECT_EQ(ProjectBytes(), before);
  NP dlg(*noProt);
  ASSERT_TRUE(dlg.InitDialog());
  Type(dlg, NP::kControlEdit, "D100");
  // M5 is a bit and D5 a register, so changing this one text turns the refusal into an acceptance.
  Type(dlg, NP::kOnEdit, "M5");
  Click(dlg, 1);
  // The last question is added to the failure text only if there was one, as back() on an empty
  // list is undefined.
  ASSERT_EQ(dlg.result(), QDialog::Accepted) << (prompt.asked.empty() ? "" : prompt.asked.back().text);
  EXPECT_EQ(noProt->NoProtCtrl().GetAddress(), "D100");
  EXPECT_EQ(noProt->NoProtOn().GetAddress(), "M5");
  // A bad modem control register the same way.
  DSetupModem* modem = MS::Current();
  ASSERT_NE(modem, nullptr);
  MS modemDialog(*modem);
  ASSERT_TRUE(modemDialog.InitDialog());
  // This edit expects a register, so the address is refused and the focus goes back to it.
  Type(modemDialog, MS::kControlEdit, "Q9");
  Click(modemDialog, 1);
  EXPECT_NE(modemDialog.result(), QDialog::Accepted);
  EXPECT_EQ(modemDialog.focusWidget(), Edit(modemDialog, MS::kControlEdit));
}

}  // namespace
