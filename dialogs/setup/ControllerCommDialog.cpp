/*
 * Edits one port of the current setup in a window that serves three modes. The constructor points
 * port_ at the mode's port object, and the same object is also held as plc_, net_ or ptn_; the
 * other two stay null, and the later methods branch on that. Values are copied from the port into
 * plain fields, exchanged with the controls, validated, and written back by Store alone, so a
 * cancelled dialog leaves the port as it was. On terminals without loadable drivers, Store also
 * carries the result over to the driver's side.
 */
#include "dialogs/setup/ControllerCommDialog.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "drivers/host/DPLCDriver.h"
#include "model/contents/ProjectAccess.h"
#include "model/core/CurrentContext.h"
#include "model/core/OemText.h"
#include "platform/StringTable.h"
#include "terminal/models/TerminalModel.h"
#include "terminal/setup/DCommPort.h"
#include "terminal/setup/DPortConfig.h"
#include "terminal/setup/DPortSel.h"
#include "terminal/setup/DSetup.h"
#include "ui/ComboBinding.h"
#include "ui/DialogRegistry.h"
#include "ui/DialogTemplate.h"
#include "ui/FieldBinding.h"

namespace {

using D = CDiaControllerCommunications;

// The station drop list and the station edit share the position 168, 7. Init shows the list for
// the network port and the edit for the other two modes, so they must never be visible together.
std::vector<ControlSpec> BuildControls() {
  {
    std::vector<ControlSpec> c = {
        {D::kPortLabel, ControlKind::Static, "&Port:", 7, 9, 40, 8},
        {D::kPort, ControlKind::ComboDropList, nullptr, 49, 7, 60, 80},
        {D::kStationLabel, ControlKind::Static, "&Station:", 115, 9, 52, 8},
        {D::kStationChoice, ControlKind::ComboDropList, nullptr, 168, 7, 60, 120, kStyleHidden},
        {D::kStation, ControlKind::Edit, nullptr, 168, 7, 40, 12, kStyleDigits},
        {D::kNodeLabel, ControlKind::Static, "&This node:", 115, 25, 52, 8},
        {D::kNode, ControlKind::Edit, nullptr, 168, 23, 40, 12, kStyleDigits},
        {D::kUseZ24, ControlKind::CheckBox, "&Use Z24", 168, 41, 60, 10},
        {1, ControlKind::DefPushButton, "OK", 240, 6, 50, 14},
        {2, ControlKind::PushButton, "Cancel", 240, 24, 50, 14},
    };
    SerialLineFields::AppendControls(c, 7, 25);
    return c;
  }
}
// Must stay above kTemplate: objects in one source file are initialised in order of definition,
// and the template is built from this vector.
const std::vector<ControlSpec> kControls = BuildControls();
const DialogTemplate kTemplate{D::kTemplateId, "Controller Communications", 297, 100, kControls};

struct ModeRow {
  uint32_t caption;
  const char* fallback;
  int help;
};
// Init indexes this table with mode_, so the rows must keep the order of the Mode enum: controller
// 0, network 1, printer 2. The caption numbers do not run in that order.
constexpr ModeRow kModes[] = {
    {10004, "Controller communication", 112},
    {10006, "Network", 501},
    {10005, "Printer/Transp/NoProt", 502},
};

void Enable(const QWidget& dialog, std::initializer_list<int> ids, bool on) {
  for (int id : ids)
    if (QWidget* w = FindControl(dialog, id)) w->setEnabled(on);
}
void Show(const QWidget& dialog, std::initializer_list<int> ids, bool on) {
  for (int id : ids)
    if (QWidget* w = FindControl(dialog, id)) w->setVisible(on);
}

// The controller and the second line never share one serial line: when the
// port just chosen takes the other's line, the other moves to the line left
// free. Answers whether it moved.
bool MoveOffSharedLine(DCommPort& chosen, DCommPort* other) {
  // Call this after the chosen port has its new value, since it compares the two current values.
  // With both on RS232, the other goes to RS422 and the answer is true. Equal values that are
  // neither of these two lines are left alone, as there is no free line to swap to.
  if (!other || other->Port().GetValue() != chosen.Port().GetValue()) return false;
  const int v = chosen.Port().GetValue();
  if (v == portcode::kRS232)
    other->Port().SetValue(portcode::kRS422);
  else if (v == portcode::kRS422)
    other->Port().SetValue(portcode::kRS232);
  else
    return false;
  return true;
}

bool HasLoadableDrivers() {
  TerminalModel* terminal = GetCurrentTerminal();
  // Having no current terminal counts as supporting loadable drivers, so Store then skips the
  // driver side.
  return !terminal || terminal->SupportsLoadableDrivers();
}

// A terminal without loadable drivers keeps the controller's and the second
// line's settings twice: in the setup's port objects and on the driver's
// side (the port selection, the line configurations "RS232" and "RS422",
// the driver's station and node), and every save lets the port objects
// follow that side. What the user chose here goes to that side as well, so
// that a save keeps it: the controller's line, the second line's, or both.
void GivePortsToDriverSide(DSetup& setup, bool controller, bool second) {
  DPortSel* selection = setup.GetPortSel();
  // Without a port selection nothing is handed over, not even the station and node for the driver.
  if (!selection) return;
  auto serial = [](int32_t port) { return port == portcode::kRS232 || port == portcode::kRS422; };
  auto configOf = [&](int32_t port) { return port == portcode::kRS232 ? setup.GetRS232() : setup.GetRS422(); };
  if (DPLCPort* plc = setup.GetPLCPort(); plc && controller) {
    const int32_t line = plc->Port().GetValue();
    // A controller port on neither serial line leaves the selection and both line configurations
    // untouched, while the station and node below still reach the driver.
    if (serial(line)) {
      selection->PLCPort().SetValue(line);
      if (DPortConfig* config = configOf(line)) config->TakeLineSettingsOf(*plc);
    }
    if (DPLCDriver* driver = GetCurrentDriver())
      driver->BWC_SetPLCPortParameters(static_cast<int32_t>(plc->Station().Get()),
                                       static_cast<int32_t>(plc->ThisNode().Get()));
  }
  if (DPTNPort* ptn = setup.GetPTNPort(); ptn && second) {
    // The second line carries the printer, the no-protocol mode, the
    // transparent mode and the tools, or none of them.
    const int32_t line = ptn->Port().GetValue();
    // The second line's functions move together: each active one gets the same line, or kNone when
    // the port is on neither RS232 nor RS422. Inactive functions keep their value.
    for (PortFunctionProperty* function : {&selection->PrinterPort(), &selection->NoProtPort(),
                                           &selection->TranspModePort(), &selection->HMIToolsPort()})
      if (function->IsActive()) function->SetValue(serial(line) ? line : portcode::kNone);
    if (serial(line))
      if (DPortConfig* config = configOf(line)) config->TakeLineSettingsOf(*ptn);
  }
}

}  // namespace

CDiaControllerCommunications::CDiaControllerCommunications(DSetup& setup, int mode, int cardKind, QWidget* parent)
    : CDiaGeneral(&kTemplate, parent), setup_(setup), mode_(mode), cardKind_(cardKind) {
  // A mode other than controller or network is turned into kPrinter, which also keeps mode_ a
  // valid index into kModes. The setup may hold no such port; port_ is then null and the methods
  // below must test it before use.
  switch (mode_) {
    case kController: port_ = plc_ = setup_.GetPLCPort(); break;
    case kNetwork: port_ = net_ = setup_.GetNetPort(); break;
    default: mode_ = kPrinter; port_ = ptn_ = setup_.GetPTNPort(); break;
  }
  // Qt emits clicked for the user's action and not for setChecked, so writing the box from
  // ApplyZ24Defaults does not call that method again.
  if (auto* b = qobject_cast<QAbstractButton*>(Control(kUseZ24)))
    connect(b, &QAbstractButton::clicked, this, [this] { ApplyZ24Defaults(); });
}

int CDiaControllerCommunications::Run(DialogRequest& request) {
  DSetup* setup = GetCurrentSetup();
  if (!setup) return QDialog::Rejected;
  // The context is read as a pointer to int during this call; without one the card kind is 1,
  // which leaves the port selectable.
  const int cardKind = request.context ? *static_cast<const int*>(request.context) : 1;
  CDiaControllerCommunications dlg(*setup, request.number, cardKind, request.parent);
  if (!dlg.port_) return QDialog::Rejected;
  return dlg.DoModal();
}

// Hands out pointers to the port's own properties, not copies, so a Store through them changes the
// setup. port_ must not be null here.
SerialLineProperties CDiaControllerCommunications::Line() const {
  return {&port_->Baudrate(), &port_->Parity(), &port_->DataBits(), &port_->StopBits()};
}

// Inactive properties are skipped, so their fields keep the initial zero or empty text. The port
// and network station are held as text because their drop lists work by text.
void CDiaControllerCommunications::PreInitDialog() {
  if (!port_) return;
  if (plc_) {
    if (plc_->Station().IsActive()) station_ = plc_->Station().Get();
    if (plc_->ThisNode().IsActive()) node_ = plc_->ThisNode().Get();
    if (plc_->UseHJ71().IsActive()) useZ24_ = plc_->UseHJ71().Get() ? 1 : 0;
  }
  if (net_ && net_->Station().IsActive()) stationText_ = net_->Station().ToString();
  if (ptn_ && ptn_->Station().IsActive()) station_ = ptn_->Station().Get();
  if (port_->Port().IsActive()) portText_ = port_->Port().ToString();
  line_.Load(Line());
}

void CDiaControllerCommunications::Init() {
  if (!port_) return;
  const ModeRow& m = kModes[mode_];
  bool found = false;
  const std::string caption = LoadString(m.caption, &found);
  setWindowTitle(FromAnsi(found ? caption : m.fallback));
  setProperty("helpContext", m.help);
  auto* portCombo = FindControlAs<QComboBox>(*this, kPort);
  // The port can be chosen when its property is active and the card does not fix it. Store applies
  // the same test, so a disabled list never overwrites the port's value.
  const bool portChoice = port_->Port().IsActive() && !FixedPort();
  if (portChoice && portCombo) {
    portCombo->clear();
    FillAndSelectCombo(port_->Port(), *portCombo, portText_);
  } else {
    Enable(*this, {kPortLabel, kPort}, false);
    // A fixed network port also locks the seven data bits choice.
    if (FixedPort()) Enable(*this, {SerialLineFields::kData7}, false);
  }
  if (plc_) {
    Enable(*this, {kNode, kNodeLabel}, plc_->ThisNode().IsActive());
    Enable(*this, {kStation, kStationLabel}, plc_->Station().IsActive());
    // When the controller port has a node of its own, the station field means the other end, so
    // its label changes to the remote node text.
    if (plc_->ThisNode().IsActive())
      if (auto* label = qobject_cast<QLabel*>(Control(kStationLabel))) {
        bool ok = false;
        const std::string remote = LoadString(10010, &ok);
        label->setText(FromAnsi(ok ? remote : "Remote node:"));
      }
    Enable(*this, {kUseZ24}, plc_->UseHJ71().IsActive());
    Show(*this, {kStationChoice}, false);
    Show(*this, {kStation, kUseZ24, kStationLabel}, true);
  } else if (net_) {
    Enable(*this, {kStationChoice, kStationLabel}, net_->Station().IsActive());
    Show(*this, {kStationChoice}, true);
    Show(*this, {kStation, kUseZ24, kNode, kNodeLabel}, false);
    if (auto* combo = FindControlAs<QComboBox>(*this, kStationChoice)) {
      combo->clear();
      FillAndSelectCombo(net_->Station(), *combo, stationText_);
    }
  } else {
    Show(*this, {kNode, kNodeLabel, kStationChoice, kUseZ24}, false);
    Enable(*this, {kStation, kStationLabel}, ptn_->Station().IsActive());
  }
  // Five characters allow at most 99999; Validate checks the narrower range the property accepts.
  if (auto* e = FindControlAs<QLineEdit>(*this, kStation)) e->setMaxLength(kStationLimit);
  line_.Init(*this, Line());
}

bool CDiaControllerCommunications::DoDataExchange(bool save) {
  if (!CDiaGeneral::DoDataExchange(save)) return false;
  if (!port_) return true;
  // Drop lists are handled in the save direction alone. Init fills and selects them, so a later
  // change of portText_ has to be shown by hand, as ApplyZ24Defaults does. The text is converted
  // to the terminal's OEM characters because that is the form portText_ and stationText_ hold.
  if (save) {
    if (auto* c = FindControlAs<QComboBox>(*this, kPort)) portText_ = AnsiToTerminalOem(ToAnsi(c->currentText()));
    if (auto* c = FindControlAs<QComboBox>(*this, kStationChoice); c && net_)
      stationText_ = AnsiToTerminalOem(ToAnsi(c->currentText()));
  }
  if (!ExchangeControls(*this,
                        {{kStation, kDataUnsigned, &station_},
                         {kNode, kDataUnsigned, &node_},
                         {kUseZ24, kDataInt, &useZ24_}},
                        save))
    return false;
  return line_.Exchange(*this, save);
}

void CDiaControllerCommunications::ApplyZ24Defaults() {
  if (!plc_) return;
  // Reads the controls first so that useZ24_ holds the state just clicked and the node typed so
  // far is not lost when the fields are written back.
  DoDataExchange(true);
  // The defaults are worked out on a scratch copy of the controller port. The setup's own port
  // stays unchanged until Store, so Cancel can still drop the result.
  DPLCPort probe;
  probe.CopyFrom(*plc_);
  probe.UseHJ71().Set(useZ24_ != 0);
  probe.ReapplyDriverDefaults();
  if (probe.Station().IsActive()) station_ = probe.Station().Get();
  if (probe.UseHJ71().IsActive()) useZ24_ = probe.UseHJ71().Get() ? 1 : 0;
  if (probe.Port().IsActive()) portText_ = probe.Port().ToString();
  line_.Load({&probe.Baudrate(), &probe.Parity(), &probe.DataBits(), &probe.StopBits()});
  // The station can be edited here only while Use Z24 is checked.
  Enable(*this, {kStation, kStationLabel}, useZ24_ != 0);
  DoDataExchange(false);
  // The exchange above does not select entries in the port list, so port and baud rate are
  // selected by their text, converted back from OEM. A text missing from the list gives index -1,
  // which clears the selection.
  if (auto* c = FindControlAs<QComboBox>(*this, kPort)) c->setCurrentIndex(c->findText(FromAnsi(TerminalOemToAnsi(portText_))));
  if (auto* c = FindControlAs<QComboBox>(*this, SerialLineFields::kBaud))
    c->setCurrentIndex(c->findText(FromAnsi(TerminalOemToAnsi(line_.baudrate))));
}

bool CDiaControllerCommunications::Validate() {
  if (!port_) return false;
  // Focuses the offending control and answers false, so each check can refuse in one statement.
  auto refuse = [this](int id) {
    FocusAndSelect(Control(id));
    return false;
  };
  if (plc_) {
    if (plc_->Station().IsActive() && !plc_->Station().IsValidText(std::to_string(station_))) return refuse(kStation);
    if (plc_->UseHJ71().IsActive() && !plc_->UseHJ71().IsValidText(useZ24_ ? "1" : "0")) return refuse(kUseZ24);
  } else if (net_) {
    if (net_->Station().IsActive() && !net_->Station().IsValidText(stationText_)) return refuse(kStationChoice);
  } else if (ptn_->Station().IsActive() && !ptn_->Station().IsValidText(std::to_string(station_))) {
    return refuse(kStation);
  }
  // A port the user could not choose is not checked, since Store will not write it either.
  if (port_->Port().IsActive() && !FixedPort() && !port_->Port().IsValidText(portText_)) return refuse(kPort);
  return line_.Validate(*this, Line());
}

void CDiaControllerCommunications::Store() {
  if (!port_) return;
  const bool portChoice = port_->Port().IsActive() && !FixedPort();
  bool moved = false;
  if (plc_) {
    if (plc_->Station().IsActive()) plc_->Station().Set(station_);
    if (plc_->ThisNode().IsActive()) plc_->ThisNode().Set(node_);
    if (plc_->UseHJ71().IsActive()) plc_->UseHJ71().Set(useZ24_ != 0);
    if (portChoice) plc_->Port().SetAndGetText(portText_);
    // The chosen port must be written before this comparison. If the controller takes RS422 while
    // the second line is on it, the second line moves to RS232.
    moved = MoveOffSharedLine(*plc_, setup_.GetPTNPort());
  } else if (net_) {
    if (net_->Station().IsActive()) net_->Station().SetAndGetText(stationText_);
    if (portChoice) net_->Port().SetAndGetText(portText_);
  } else {
    if (ptn_->Station().IsActive()) ptn_->Station().Set(station_);
    if (portChoice) ptn_->Port().SetAndGetText(portText_);
    // Where the ports' settings are kept twice, the line is one setting for
    // both: the controller gives way as the printer does for it.
    if (!HasLoadableDrivers()) moved = MoveOffSharedLine(*ptn_, setup_.GetPLCPort());
  }
  // Line settings must reach the port before the driver side is updated, because
  // GivePortsToDriverSide copies them from the port objects.
  line_.Store(Line());
  // The edited port is handed over, and the other one too if it was moved. In controller mode that
  // gives true, false without a conflict and true, true after one. The network port has no part in
  // this.
  if (!net_ && !HasLoadableDrivers()) GivePortsToDriverSide(setup_, plc_ || moved, ptn_ || moved);
}
