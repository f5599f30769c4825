/*
 * Runs the dialog that chooses between TCP/IP and serial transfer and edits the serial settings of
 * the transfer port. PreInitDialog copies the port's values into the dialog's fields,
 * DoDataExchange moves them between fields and controls, and Validate and Store check them and
 * write them back. A property that is not active on the port is neither read nor written, and its
 * controls stay disabled. ApplyEnableRule sets the enabled state of the serial controls from the
 * chosen radio, the port's properties and the current terminal.
 */
#include "app/CommunicationParametersDialog.h"

#include <QAbstractButton>
#include <QComboBox>

#include <array>

#include "model/contents/Main.h"
#include "model/core/CurrentContext.h"
#include "terminal/models/TerminalModel.h"
#include "terminal/setup/DJVPort.h"
#include "ui/ComboBinding.h"

namespace {

bool g_speedSetManually = false;

// kStyleGroup stands on the first radio of each set: 1064, 196, 198 and 199. The order inside a
// set counts, since transferIndex_ is 0 for 1064 and 1 for 1065.
const ControlSpec kControls[] = {
    {1073, ControlKind::GroupBox, nullptr, 5, 0, 178, 170},
    {1064, ControlKind::RadioButton, "Use TCP/IP transfer", 10, 10, 100, 10, kStyleGroup},
    {1065, ControlKind::RadioButton, "Use serial transfer", 10, 23, 100, 10},
    {194, ControlKind::Static, "&Port", 19, 36, 15, 8},
    {188, ControlKind::ComboDropList, nullptr, 75, 36, 55, 44},
    {201, ControlKind::Static, "&Baudrate:", 19, 51, 33, 8},
    {189, ControlKind::ComboDropList, nullptr, 75, 52, 55, 46},
    {202, ControlKind::Static, "&Timeout (ms):", 19, 66, 45, 8},
    {526, ControlKind::Edit, nullptr, 75, 66, 55, 12},
    {445, ControlKind::Static, "&Retries:", 19, 81, 27, 8},
    {453, ControlKind::Edit, nullptr, 75, 81, 55, 12},
    {752, ControlKind::CheckBox, "Speed set manually", 75, 96, 74, 10},
    {203, ControlKind::GroupBox, "Parity", 19, 107, 45, 55},
    {196, ControlKind::RadioButton, "&None", 25, 119, 35, 10, kStyleGroup},
    {193, ControlKind::RadioButton, "&Even", 25, 134, 35, 10},
    {195, ControlKind::RadioButton, "&Odd", 25, 148, 35, 10},
    {205, ControlKind::GroupBox, "Databits", 69, 136, 50, 26},
    {198, ControlKind::RadioButton, "&8", 75, 148, 20, 10, kStyleGroup},
    {204, ControlKind::GroupBox, "Stopbits", 131, 122, 40, 40},
    {199, ControlKind::RadioButton, "&1", 137, 133, 20, 10, kStyleGroup},
    {200, ControlKind::RadioButton, "&2", 137, 148, 20, 10},
    {1, ControlKind::DefPushButton, "OK", 100, 175, 40, 16},
    {2, ControlKind::PushButton, "Cancel", 144, 175, 40, 16},
};
const DialogTemplate kTemplate{164, "Communication Parameters", 194, 196, kControls};

// The serial controls, each group with the property it edits (none for the
// frame around them all). Without its property on the terminal a group
// stays disabled.
struct SerialGroup {
  // Takes the port as an argument so that one constant table serves whichever port the dialog
  // edits. It is null for the frame and must be tested before the call.
  Property* (*property)(DJVPort&);
  // The loops run over all four places and skip the zeros that fill a short list. Parity uses all
  // four, so a further control there needs a larger array.
  std::array<int, 4> ids;  // 0 ends the list
};
// The radios 1064 and 1065 are left out because they must stay usable while serial is off, and
// check box 752 because it depends on the terminal and not on a port property.
const SerialGroup kSerialGroups[] = {
    {nullptr, {1073}},
    {[](DJVPort& p) -> Property* { return &p.JVPort(); }, {194, 188}},
    {[](DJVPort& p) -> Property* { return &p.Baudrate(); }, {201, 189}},
    {[](DJVPort& p) -> Property* { return &p.Timeout(); }, {202, 526}},
    {[](DJVPort& p) -> Property* { return &p.Retries(); }, {445, 453}},
    {[](DJVPort& p) -> Property* { return &p.Parity(); }, {203, 196, 193, 195}},
    {[](DJVPort& p) -> Property* { return &p.DataBits(); }, {205, 198}},
    {[](DJVPort& p) -> Property* { return &p.StopBits(); }, {204, 199, 200}},
};

// The port dialogs' parity and stop bits; the transfer always has eight
// data bits.
using L = SerialLineFields;
const L::RadioGroups kTransferRadios = {
    L::kPortRadios[L::kParity],
    {L::kDataGroup, {L::kData8}, 1, {8}, "Databits", {"&8"}},
    L::kPortRadios[L::kStopBits],
};

// Without a current terminal the answer is no, which makes ApplyEnableRule fall back to serial.
bool TerminalHasTcpIp() {
  TerminalModel* t = GetCurrentTerminal();
  return t && t->GetDSetupNetConnCodec();
}

bool TerminalNegotiatesSpeed() {
  TerminalModel* t = GetCurrentTerminal();
  return t && t->SupportsManualSpeed();
}

}  // namespace

bool IsSpeedSetManually() { return g_speedSetManually; }
void SetSpeedSetManually(bool on) { g_speedSetManually = on; }

CDiaCommunicationParameters::CDiaCommunicationParameters(DJVPort& port, QWidget* parent)
    : CDiaGeneral(&kTemplate, parent), port_(port), line_(kTransferRadios) {
  // Qt sends clicked for the user's action but not for setChecked, so the rule can set the radios
  // itself without being called again.
  for (int id : {1064, 1065}) {
    if (auto* b = qobject_cast<QAbstractButton*>(Control(id)))
      connect(b, &QAbstractButton::clicked, this, [this] { ApplyEnableRule(); });
  }
}

void CDiaCommunicationParameters::PreInitDialog() {
  for (const SerialGroup& g : kSerialGroups) {
    if (!g.property || g.property(port_)->IsActive()) continue;
    for (int id : g.ids)
      if (QWidget* w = id ? Control(id) : nullptr) w->setEnabled(false);
  }
  // Comes before line_.Load so that the line fields read the baud rate as this call leaves it.
  if (port_.Baudrate().IsActive()) port_.SelectFastestBaudrate();
  line_.Load(Line());
  if (port_.JVPort().IsActive()) portText_ = port_.JVPort().GetText();
  if (port_.Timeout().IsActive()) timeout_ = port_.Timeout().Get();
  if (port_.Retries().IsActive()) retries_ = port_.Retries().Get();
  transferIndex_ = port_.IsTCPIP() ? 0 : 1;
  speedManual_ = IsSpeedSetManually() ? 1 : 0;
}

void CDiaCommunicationParameters::Init() {
  // Only an active property is bound to its combo box; the combo of an inactive one is left as it
  // was created.
  if (auto* c = qobject_cast<QComboBox*>(Control(189)); c && port_.Baudrate().IsActive())
    BindComboToProperty(port_.Baudrate(), *c);
  if (auto* c = qobject_cast<QComboBox*>(Control(188)); c && port_.JVPort().IsActive())
    BindComboToProperty(port_.JVPort(), *c);
  if (!TerminalNegotiatesSpeed()) {
    if (auto* b = qobject_cast<QAbstractButton*>(Control(752))) b->setChecked(false);
  }
  // Runs last because it reads which radio is checked.
  ApplyEnableRule();
}

void CDiaCommunicationParameters::ApplyEnableRule() {
  auto* tcp = qobject_cast<QAbstractButton*>(Control(1064));
  auto* serialButton = qobject_cast<QAbstractButton*>(Control(1065));
  if (!tcp || !serialButton) return;
  // Without TCP/IP connections the choice is forced to serial, even if the port was stored as
  // TCP/IP. This has to happen before the radio is read below, or the serial controls would be
  // disabled together with the TCP/IP radio.
  if (!TerminalHasTcpIp()) {
    serialButton->setChecked(true);
    tcp->setChecked(false);
    tcp->setEnabled(false);
  }
  const bool serial = serialButton->isChecked();
  for (const SerialGroup& g : kSerialGroups) {
    // The frame has no property and follows the radio alone. With serial checked and parity not
    // active, the frame is enabled but 203, 196, 193 and 195 are not.
    const bool applies = !g.property || g.property(port_)->IsActive();
    for (int id : g.ids)
      if (QWidget* w = id ? Control(id) : nullptr) w->setEnabled(serial && applies);
  }
  if (QWidget* w = Control(752)) w->setEnabled(serial && TerminalNegotiatesSpeed());
}

bool CDiaCommunicationParameters::DoDataExchange(bool save) {
  // The base class goes first, then the line fields; if either fails, the remaining fields are not
  // exchanged.
  if (!CDiaGeneral::DoDataExchange(save) || !line_.Exchange(*this, save)) return false;
  return ExchangeControls(*this,
                          {{188, kDataText, &portText_},
                           {1064, kDataInt, &transferIndex_},
                           {453, kDataUnsigned, &retries_},
                           {526, kDataUnsigned, &timeout_},
                           {752, kDataInt, &speedManual_}},
                          save);
}

// Hands out pointers to the port's own properties, so what line_.Store writes goes straight to the
// port.
SerialLineProperties CDiaCommunicationParameters::Line() const {
  return {&port_.Baudrate(), &port_.Parity(), &port_.DataBits(), &port_.StopBits()};
}

bool CDiaCommunicationParameters::Validate() {
  if (!line_.Validate(*this, Line())) return false;
  if (port_.JVPort().IsActive() && !port_.JVPort().IsValidText(portText_)) {
    // Puts the user on the port combo box whose text was refused.
    if (QWidget* w = Control(188)) w->setFocus(Qt::OtherFocusReason);
    return false;
  }
  return true;
}

void CDiaCommunicationParameters::Store() {
  line_.Store(Line());
  if (port_.JVPort().IsActive()) port_.JVPort().SetText(portText_);
  if (port_.Timeout().IsActive()) port_.Timeout().Set(timeout_);
  if (port_.Retries().IsActive()) port_.Retries().Set(retries_);
  // Where the terminal does not offer manual speed, Init has cleared the box; skipping the store
  // keeps the program's flag as it was instead of switching it off.
  if (TerminalNegotiatesSpeed()) SetSpeedSetManually(speedManual_ != 0);
  port_.SetTCPIP(transferIndex_ == 0);
}

// Returns false both on Cancel and when there is no root object or its port is not a DJVPort, in
// which case no dialog appears.
bool OpenCommunicationParametersDialog(QWidget* parent) {
  DMain* root = GetCurrentMain();
  auto* port = root ? dynamic_cast<DJVPort*>(root->GetPort()) : nullptr;
  if (!port) return false;
  CDiaCommunicationParameters dlg(*port, parent);
  return dlg.DoModal() == QDialog::Accepted;
}
