// Port parameters (408) and Port selections (409): the radio mappings, a
// refused OK that writes nothing, functions moved off a taken port at once,
// the second brand's tools label, a TCP/IP connection on the RS-232C port.

#include "dialogs/setup/PortDialogs.h"
#include "model/contents/ProjectAccess.h"
#include "terminal/models/ModelClasses.h"
#include "terminal/setup/DPortConfig.h"
#include "terminal/setup/DPortSel.h"
#include "terminal/setup/DSetup.h"
#include "tests/dialogs/setup/SetupDialogFixture.h"

#include <QLabel>

namespace {

using namespace setupdialogtest;
using P = CDiaPortParameters;
using S = CDiaPortSelections;
using L = SerialLineFields;


// Drives the port parameters and port selections dialogs on a live setup and compares their
// controls with the model behind them. The parameters dialog writes its fields to the port on OK,
// while the selections dialog works on its own Copy() and moves functions there at once, so the
// live selection changes on OK only. A test prepares the model first, then creates the dialog and
// calls InitDialog, acts on control ids, where 1 is OK and 2 is Cancel, and reads the model back.
// Before a Cancel the modified bit is cleared, so that no discard question comes up.
class PortDialogs : public SetupDialogTest {};

// The combo's id comes from the dialog's own row table, so the tests follow it if the ids change.
// A function without a row gives 0.
int ComboOf(int function) {
  for (const S::Row& r : S::kRows)
    if (r.function == function) return r.combo;
  return 0;
}

TEST_F(PortDialogs, ParametersMapTheRadiosAndARefusedOkWritesNothing) {
  ASSERT_NE(MakeProject(kR700V4), nullptr);
  DSetup* setup = GetCurrentSetup();
  DPortConfig* port = setup->GetRS232();
  ASSERT_NE(port, nullptr);
  ASSERT_TRUE(port->Parity().IsActive() && port->DataBits().IsActive());
  // A stored 3 is shown as Even, and Odd is stored as 2, so the value is not simply the position
  // of the radio.
  port->Parity().SetValue(3);
  port->DataBits().Set(8);
  port->StopBits().Set(2);
  {
    P dlg(*setup, 1);
    ASSERT_TRUE(dlg.InitDialog());
    EXPECT_EQ(dlg.windowTitle(), "RS-232C");
    EXPECT_TRUE(Button(dlg, L::kParityEven)->isChecked());
    EXPECT_TRUE(Button(dlg, L::kData8)->isChecked());
    EXPECT_TRUE(Button(dlg, L::kStop2)->isChecked());
    Click(dlg, L::kParityOdd);
    // This leaves the stop bits with no radio checked at all, a state a click cannot produce.
    setupdialogs::SetRadioChecked(dlg, L::kStop2, false);
    Click(dlg, 1);
    ASSERT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(port->Parity().GetValue(), 2);
    EXPECT_EQ(port->DataBits().Get(), 8u);
    EXPECT_EQ(port->StopBits().Get(), 2u);  // no radio: kept, never 0
  }
  // A baud rate accepted before a refusal is not written either.
  DPortConfig before;
  // Taken after the first dialog's OK, so the copy already holds parity 2 and the comparison at
  // the end concerns the second dialog alone.
  before.CopyFrom(*port);
  P dlg(*setup, 1);
  ASSERT_TRUE(dlg.InitDialog());
  QComboBox* baud = Combo(dlg, L::kBaud);
  ASSERT_GT(baud->count(), 1);
  // Picks an entry other than the current one, 1 if the first is chosen and 0 otherwise, so there
  // is a real change to be lost.
  baud->setCurrentIndex(baud->currentIndex() == 0 ? 1 : 0);
  // The refusal can only be provoked where the property rejects 7 data bits. On a port that
  // accepts them, only the cancelled baud rate is tested.
  if (!port->DataBits().IsValidValue(7)) {
    Click(dlg, L::kData7);
    Click(dlg, 1);
    EXPECT_NE(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.focusWidget(), FindControl(dlg, L::kDataGroup));
  }
  dlg.Tracker().SetModifiedBit(false);
  Click(dlg, 2);
  EXPECT_TRUE(before.Compare(*port));
  P unknown(*setup, 3);
  ASSERT_TRUE(unknown.InitDialog());
  EXPECT_EQ(unknown.windowTitle(), "Unknown port");
}

TEST_F(PortDialogs, TakingThePrintersPortMovesThePrinterAtOnceAndCancelDropsIt) {
  ASSERT_NE(MakeProject(kR700V4), nullptr);
  DPortSel* live = GetCurrentSetup()->GetPortSel();
  ASSERT_NE(live, nullptr);
  // The controller is put on RS-422 first, leaving RS-232C to the printer; the assertion after the
  // next call confirms that the printer got it.
  live->SetPortForFunction(portfunction::kController, portcode::kRS422);
  live->SetPortForFunction(portfunction::kPrinter, portcode::kRS232);
  ASSERT_EQ(live->GetPort(portfunction::kPrinter), portcode::kRS232);
  DPortSel before;
  before.CopyFrom(*live);
  S dlg(*live);
  ASSERT_TRUE(dlg.InitDialog());
  Choose(dlg, ComboOf(portfunction::kController), "RS-232C");
  EXPECT_EQ(dlg.Copy().GetPort(portfunction::kController), portcode::kRS232);
  // Only leaving the port is required. Where the printer ends up is left open, but its combo must
  // show the same port as the copy.
  EXPECT_NE(dlg.Copy().GetPort(portfunction::kPrinter), portcode::kRS232);
  EXPECT_EQ(ToAnsi(Combo(dlg, ComboOf(portfunction::kPrinter))->currentText()),
            dlg.Copy().GetFunctionProperty(portfunction::kPrinter)->ToString());
  dlg.Tracker().SetModifiedBit(false);
  Click(dlg, 2);
  EXPECT_TRUE(before.Compare(*live));
}

TEST_F(PortDialogs, ATcpIpConnectionOnRs232ResetsItsLineOnOk) {
  ASSERT_NE(MakeProject(kR700V4), nullptr);
  DSetup* setup = GetCurrentSetup();
  DPortSel* live = setup->GetPortSel();
  ASSERT_TRUE(live->GetFunctionProperty(portfunction::kTCPIP1)->IsActive());
  // The connection starts without a port, so choosing RS-232C is a move onto it.
  live->SetPortForFunction(portfunction::kTCPIP1, portcode::kNone);
  DPortConfig* rs232 = setup->GetRS232();
  // Each of these differs from the value expected after OK: 9600 becomes 57600, parity 3 becomes 1
  // and 2 stop bits become 1.
  rs232->Baudrate().Set(9600);
  rs232->Parity().SetValue(3);
  rs232->StopBits().Set(2);
  S dlg(*live);
  ASSERT_TRUE(dlg.InitDialog());
  Choose(dlg, ComboOf(portfunction::kTCPIP1), "RS-232C");
  Click(dlg, 1);
  ASSERT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(live->GetPort(portfunction::kTCPIP1), portcode::kRS232);
  EXPECT_EQ(rs232->Baudrate().Get(), 57600u);
  EXPECT_EQ(rs232->DataBits().Get(), 8u);
  EXPECT_EQ(rs232->Parity().GetValue(), 1);
  EXPECT_EQ(rs232->StopBits().Get(), 1u);
}

TEST_F(PortDialogs, TheSecondBrandNamesItsTools) {
  ASSERT_NE(MakeProject(kR700V4), nullptr);
  DPortSel* live = GetCurrentSetup()->GetPortSel();
  struct Case {
    ModelId model;
    const char* label;
  };
  // The ampersand is Qt's shortcut marker, and QLabel::text() returns it with the text.
  for (const Case& c : {Case{ModelId::KELVRA30V1, "&KELVRA Tools:"}, Case{ModelId::R700V4, "&HMI Tools:"}}) {
    std::unique_ptr<TerminalModel> model = CreateModelOfClass(c.model);
    DProject* project = GetCurrentProject();
    DPLCDriver* driver = GetCurrentDriver();
    FixedContext context;
    context.SetProject(project);
    context.SetDriver(driver);
    // The context points to the model without owning it, so the model is declared first and
    // outlives it.
    context.SetTerminal(model.get());
    S dlg(*live);
    ASSERT_TRUE(dlg.InitDialog());
    EXPECT_EQ(FindControlAs<QLabel>(dlg, S::kToolsLabel)->text(), c.label);
  }
}

}  // namespace
