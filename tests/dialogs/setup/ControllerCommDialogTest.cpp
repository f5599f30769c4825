// Controller Communications (112) in its three modes: captions, the serial
// line radios, the controller and printer never on one line, the fixed port
// of the 50E card, "Use Z24".

#include "dialogs/setup/ControllerCommDialog.h"

#include <QLabel>

#include "model/contents/ProjectAccess.h"
#include "model/core/DProject.h"
#include "model/project/ProjectFile.h"
#include "terminal/setup/DCommPort.h"
#include "terminal/setup/DPortSel.h"
#include "terminal/setup/DSetup.h"
#include "support/ProjectTestHardware.h"
#include "tests/dialogs/setup/SetupDialogFixture.h"

namespace {

using namespace setupdialogtest;
using D = CDiaControllerCommunications;
using L = SerialLineFields;

class ControllerComm : public SetupDialogTest {
 protected:
  // The result is null when no project could be made, so each test asserts it before it touches a
  // port. The setup is looked up only after MakeProject has run, because it is the current
  // project's.
  DSetup* MakeSetup() {
    if (!MakeProject(kR700V4)) return nullptr;
    return GetCurrentSetup();
  }
};

TEST_F(ControllerComm, CaptionsByMode) {
  DSetup* setup = MakeSetup();
  ASSERT_NE(setup, nullptr);
  struct Case {
    int mode;
    const char* caption;
  };
  // Each caption belongs to the mode passed to the constructor; the setup stays the same for all
  // three, so only the mode can make the difference.
  for (const Case& c : {Case{D::kController, "Controller communication"}, Case{D::kNetwork, "Network"},
                        Case{D::kPrinter, "Printer/Transp/NoProt"}}) {
    D dlg(*setup, c.mode);
    ASSERT_TRUE(dlg.InitDialog());
    EXPECT_EQ(dlg.windowTitle(), c.caption);
    // The station choice must exist in every mode and is merely hidden outside the network one.
    // isHidden() asks for the widget's own flag; isVisible() would be false throughout, as this
    // dialog is never shown.
    EXPECT_EQ(FindControl(dlg, D::kStationChoice)->isHidden(), c.mode != D::kNetwork) << c.mode;
  }
}

TEST_F(ControllerComm, TheControllerAndThePrinterNeverShareALine) {
  DSetup* setup = MakeSetup();
  ASSERT_NE(setup, nullptr);
  DPLCPort* plc = setup->GetPLCPort();
  DPTNPort* printer = setup->GetPTNPort();
  ASSERT_TRUE(plc && printer && plc->Port().IsActive());
  struct Case {
    int controllerBefore, printerBefore;
    const char* chosen;
    int printerAfter;
  };
  // In the first case the controller is on RS-232 and the printer on RS-422. Choosing RS-422 for
  // the controller pushes the printer to RS-232, the line just given up, so the two swap. "None"
  // is no line and can be held by both at once, so there the printer stays where it was.
  for (const Case& c : {Case{portcode::kRS232, portcode::kRS422, "RS-422", portcode::kRS232},
                        Case{portcode::kRS422, portcode::kRS232, "RS-232C", portcode::kRS422},
                        Case{portcode::kNone, portcode::kNone, "None", portcode::kNone}}) {
    // Both ports are set again for each case, because the OK of the case before has stored its own
    // result in this same setup.
    plc->Port().SetValue(c.controllerBefore);
    printer->Port().SetValue(c.printerBefore);
    D dlg(*setup, D::kController);
    ASSERT_TRUE(dlg.InitDialog());
    // Not every model lets the controller go without a port.
    if (Combo(dlg, D::kPort)->findText(c.chosen) < 0) continue;
    Choose(dlg, D::kPort, c.chosen);
    Click(dlg, 1);
    ASSERT_EQ(dlg.result(), QDialog::Accepted) << c.chosen;
    EXPECT_EQ(plc->Port().ToString(), c.chosen);
    // The printer's port was never touched in the dialog; its new value comes solely from the
    // controller's choice.
    EXPECT_EQ(printer->Port().GetValue(), c.printerAfter) << c.chosen;
  }
}

TEST_F(ControllerComm, ParityRadiosMapAndNoStopBitsRadioKeepsTheValue) {
  DSetup* setup = MakeSetup();
  ASSERT_NE(setup, nullptr);
  DPLCPort* plc = setup->GetPLCPort();
  ASSERT_TRUE(plc->Parity().IsActive() && plc->StopBits().IsActive());
  plc->Port().SetValue(portcode::kRS232);
  // The stored parity value is not the radio's position: 3 has to check Even, and the click on Odd
  // below has to store 2.
  plc->Parity().SetValue(3);
  plc->StopBits().Set(2);
  D dlg(*setup, D::kController);
  ASSERT_TRUE(dlg.InitDialog());
  EXPECT_TRUE(Button(dlg, L::kParityEven)->isChecked());
  EXPECT_TRUE(Button(dlg, L::kStop2)->isChecked());
  Click(dlg, L::kParityOdd);
  // A click can only move the mark to another radio of the group, so the helper clears it
  // directly. With neither stop bit radio checked, OK has nothing to read and must leave the
  // stored 2 alone.
  setupdialogs::SetRadioChecked(dlg, L::kStop2, false);
  Click(dlg, 1);

  ASSERT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(plc->Parity().GetValue(), 2);
  EXPECT_EQ(plc->StopBits().Get(), 2u);  // no radio: kept, never 0
}

TEST_F(ControllerComm, The50ECardHasNoPortChoiceAndSevenBitsDisabled) {
  DSetup* setup = MakeSetup();
  ASSERT_NE(setup, nullptr);
  DNetPort* net = setup->GetNetPort();
  ASSERT_NE(net, nullptr);
  // Read before the dialog is built, so that a port changed by merely opening it would show in the
  // last comparison too.
  const int before = net->Port().GetValue();
  D dlg(*setup, D::kNetwork, D::kCard50E);
  ASSERT_TRUE(dlg.InitDialog());
  // The port choice is disabled rather than missing, so OK still runs with the control there and
  // must not store anything different from it.
  EXPECT_FALSE(Enabled(dlg, D::kPort));
  EXPECT_FALSE(Enabled(dlg, L::kData7));
  Click(dlg, 1);
  EXPECT_EQ(net->Port().GetValue(), before);
}

TEST_F(ControllerComm, ARefusedOkAndCancelLeaveThePortAsItWas) {
  DSetup* setup = MakeSetup();
  ASSERT_NE(setup, nullptr);
  DPLCPort* plc = setup->GetPLCPort();
  plc->Port().SetValue(portcode::kRS232);
  // A detached copy serves as the reference: Compare() is true while the setup's port still equals
  // it, which covers more than the two settings edited here.
  DPLCPort before;
  before.CopyFrom(*plc);
  D dlg(*setup, D::kController);
  ASSERT_TRUE(dlg.InitDialog());
  QComboBox* baud = Combo(dlg, L::kBaud);
  ASSERT_GT(baud->count(), 1);
  // Picks whichever of the first two entries is not the current one, so the baud rate in the
  // dialog surely differs from the port's. Without a real difference the comparisons below would
  // pass even if the dialog had stored it.
  baud->setCurrentIndex(baud->currentIndex() == 0 ? 1 : 0);
  Click(dlg, L::kParityOdd);
  // A refused OK writes nothing either (the port choice is emptied).
  Combo(dlg, D::kPort)->setCurrentIndex(-1);
  // Emptied right before the click, so that the list compared below holds this OK's message and no
  // earlier one.
  prompt.asked.clear();
  Click(dlg, 1);
  EXPECT_NE(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(dlg.focusWidget(), Combo(dlg, D::kPort));
  EXPECT_EQ(Asked(), (std::vector<std::string>{"Field must not be blank"}));
  EXPECT_TRUE(before.Compare(*plc));
  // The port is compared a second time after Cancel, with the changed baud rate and parity still
  // standing in the controls.
  dlg.Tracker().SetModifiedBit(false);
  Click(dlg, 2);
  EXPECT_TRUE(before.Compare(*plc));
}

TEST_F(ControllerComm, ARemoteNodeAndUseZ24WhereTheControllerPortHasThem) {
  // No real model offers them; the test terminal has every property.
  ASSERT_NE(MakeProject(kTestTerminal), nullptr);
  DSetup* setup = GetCurrentSetup();
  ASSERT_NE(setup, nullptr);
  DPLCPort* plc = setup->GetPLCPort();
  ASSERT_TRUE(plc && plc->ThisNode().IsActive() && plc->UseHJ71().IsActive() && plc->Station().IsActive());
  plc->Port().SetValue(portcode::kRS232);
  // The starting point is "Use Z24" off and 1200 baud, both different from what OK must store at
  // the end, so neither check can pass by accident.
  plc->UseHJ71().Set(false);
  plc->Baudrate().Set(1200);
  // The driver's line for the port.
  auto* terminal = dynamic_cast<testsupport::ProjectTestTerminal*>(GetCurrentProject()->GetTerminal());
  ASSERT_NE(terminal, nullptr);
  // Plays the driver's part: 19200 baud, and the Z24 choice reset to false. That reset is
  // deliberate, since the dialog applies these defaults in answer to the very click that turned
  // the choice on, and has to keep it on all the same.
  terminal->codec.defaults = [](DBase& object) {
    if (auto* port = dynamic_cast<DPLCPort*>(&object)) {
      port->Baudrate().Set(19200);
      port->UseHJ71().Set(false);
    }
  };
  // The expected baud rate is worked out on a copy, so the setup's own port stays at 1200 until
  // the dialog's OK.
  DPLCPort defaults;
  defaults.CopyFrom(*plc);
  defaults.UseHJ71().Set(true);
  defaults.ReapplyDriverDefaults();
  // Guards the test itself: were the defaults also 1200, the checks below could not tell whether
  // the click had loaded them.
  ASSERT_NE(defaults.Baudrate().Get(), 1200u);
  D dlg(*setup, D::kController);
  ASSERT_TRUE(dlg.InitDialog());
  EXPECT_EQ(qobject_cast<QLabel*>(FindControl(dlg, D::kStationLabel))->text(), "Remote node:");
  EXPECT_TRUE(Enabled(dlg, D::kNode));
  ASSERT_TRUE(Enabled(dlg, D::kUseZ24));
  EXPECT_EQ(Combo(dlg, L::kBaud)->currentText(), "1200");
  Click(dlg, D::kUseZ24);
  EXPECT_TRUE(Button(dlg, D::kUseZ24)->isChecked()) << "the choice kept by the defaults";
  EXPECT_TRUE(Enabled(dlg, D::kStation));
  EXPECT_EQ(Combo(dlg, L::kBaud)->currentText(), QString::number(defaults.Baudrate().Get()));
  EXPECT_EQ(plc->Baudrate().Get(), 1200u) << "only OK stores";
  // The second click turns the choice off and must disable the station again; the third turns it
  // back on, so that OK has a true value to store.
  Click(dlg, D::kUseZ24);
  EXPECT_FALSE(Enabled(dlg, D::kStation));
  Click(dlg, D::kUseZ24);
  Click(dlg, 1);
  ASSERT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_TRUE(plc->UseHJ71().Get());
  EXPECT_EQ(plc->Baudrate().Get(), 19200u);
  terminal->codec.defaults = nullptr;
}

// What the dialog edits of a port, as text.
std::string PortSettings(DCommPort& port) {
  std::string text;
  // A braced list in a range-based for needs one element type, hence the casts to the common base.
  // A setting missing from this list could be undone by a save without the tests below noticing.
  for (Property* p : {static_cast<Property*>(&port.Port()), static_cast<Property*>(&port.Baudrate()),
                      static_cast<Property*>(&port.Parity()), static_cast<Property*>(&port.DataBits()),
                      static_cast<Property*>(&port.StopBits())})
    text += std::string(p->GetKey()) + "=" + p->ToString() + " ";
  // The station and node are added only for port classes that have them: a controller port gives
  // both, a printer port the station alone.
  if (auto* plc = dynamic_cast<DPLCPort*>(&port))
    text += "Station=" + plc->Station().ToString() + " ThisNode=" + plc->ThisNode().ToString();
  if (auto* ptn = dynamic_cast<DPTNPort*>(&port)) text += "Station=" + ptn->Station().ToString();
  return text;
}

// One change a user makes in the dialog: a radio clicked, an entry of a
// list chosen, or a number typed.
struct PortChange {
  // The kind of control decides which member counts: a combo box takes entry, otherwise a non-null
  // typed is entered as text, and with neither the control is clicked.
  const char* what;
  int control;
  int entry;          // for a list
  const char* typed;  // for an edit
};
// In this order each one changes what the one before left.
constexpr PortChange kPortChanges[] = {
    {"parity even", L::kParityEven, 0, nullptr}, {"parity odd", L::kParityOdd, 0, nullptr},
    {"parity none", L::kParityNone, 0, nullptr}, {"7 data bits", L::kData7, 0, nullptr},
    {"8 data bits", L::kData8, 0, nullptr},      {"2 stop bits", L::kStop2, 0, nullptr},
    {"1 stop bit", L::kStop1, 0, nullptr},       {"first baud rate", L::kBaud, 0, nullptr},
    {"second baud rate", L::kBaud, 1, nullptr},  {"first port", D::kPort, 0, nullptr},
    {"second port", D::kPort, 1, nullptr},       {"third port", D::kPort, 2, nullptr},
    {"first port again", D::kPort, 0, nullptr},  {"station", D::kStation, 0, "7"},
    {"node", D::kNode, 0, "9"},
};

// Both serial ports: the controller's choice may move the printer.
std::string BothPorts(DSetup& setup) {
  // Joined into one string, so that a single comparison also catches a printer moved by a change
  // to the controller.
  return PortSettings(*setup.GetPLCPort()) + " | " + PortSettings(*setup.GetPTNPort());
}

// On the terminals without loadable drivers a save lets the ports follow
// the driver's side: what the user chose in the dialog is given to that
// side as well, so that neither a save, nor the file it writes, nor a save
// of that file opened again undoes it.
TEST_F(ControllerComm, EverySettingSurvivesASaveAndAnOpeningOnTheOlderTerminals) {
  constexpr int kQov50_300 = 6, kQov90_100 = 7, kQov90_110 = 8;
  for (int terminal : {kQov50_300, kQov90_100, kQov90_110}) {
    for (int mode : {D::kController, D::kPrinter}) {
      // Every pair of terminal and mode gets a new project; within it the changes pile up, each
      // starting from what the previous one stored.
      DProject* project = MakeProject(terminal);
      ASSERT_NE(project, nullptr);
      DSetup* setup = GetCurrentSetup();
      ASSERT_NE(setup, nullptr);
      ASSERT_TRUE(setup->GetPLCPort() && setup->GetPTNPort());
      // The settings as a save leaves them, so that each change is the
      // dialog's alone.
      ProjectFileBytes(*project, ProjectFileKind::Binary);
      int changed = 0;
      for (const PortChange& change : kPortChanges) {
        SCOPED_TRACE(std::to_string(terminal) + " mode " + std::to_string(mode) + " " + change.what);
        const std::string before = BothPorts(*setup);
        {
          // The inner block destroys the dialog before the ports are read and saved, so what
          // follows sees only what OK stored.
          D dlg(*setup, mode);
          ASSERT_TRUE(dlg.InitDialog());
          QWidget* control = FindControl(dlg, change.control);
          // Not every terminal and mode offers every control. Such a change is skipped here, and
          // the count after the loop keeps the skipping from emptying the test.
          if (!control || !control->isEnabled() || control->isHidden()) continue;
          if (QComboBox* combo = Combo(dlg, change.control)) {
            if (change.entry >= combo->count()) continue;
            Choose(dlg, change.control, change.entry);
          } else if (change.typed) {
            Type(dlg, change.control, change.typed);
          } else {
            Click(dlg, change.control);
          }
          Click(dlg, 1);
          ASSERT_EQ(dlg.result(), QDialog::Accepted);
        }
        const std::string chosen = BothPorts(*setup);
        // A choice that equals the setting already there proves nothing about saving, so it is
        // neither saved nor counted.
        if (chosen == before) continue;
        ++changed;
        for (auto [kind, name] :
             {std::pair{ProjectFileKind::Binary, "p.jvq"}, std::pair{ProjectFileKind::ImportExport, "p.jva"}}) {
          // The save comes first and the live ports are compared after it, because saving can
          // itself alter them. Only then is the written file opened.
          const std::string bytes = ProjectFileBytes(*project, kind);
          EXPECT_EQ(BothPorts(*setup), chosen) << name << ": the save undid it";
          std::unique_ptr<DProject> back = OpenProjectBytes(bytes, name);
          ASSERT_NE(back, nullptr);
          // Makes the opened project current, so that GetCurrentSetup() finds its setup and not
          // the first project's. Declared after the project it points to, it ends before that
          // project is destroyed.
          CurrentProjectScope current(back.get());
          DSetup* again = GetCurrentSetup();
          ASSERT_TRUE(again && again->GetPLCPort() && again->GetPTNPort());
          EXPECT_EQ(BothPorts(*again), chosen) << name;
          ProjectFileBytes(*back, kind);
          EXPECT_EQ(BothPorts(*again), chosen) << name << ": a save of the opened file undid it";
        }
      }
      // Of the 15 changes in the table at least nine must have altered a port; otherwise the loop
      // could pass by skipping nearly everything.
      EXPECT_GE(changed, 9) << terminal << " mode " << mode;
    }
  }
}

}  // namespace
