/*
 * Builds the Qt dialogs for a terminal's TCP/IP connections from static control tables and moves
 * values between their controls and connection objects. The network and serial dialogs start from
 * CopyOfConnection and end in CopyBackToProject, while the dialogs opened from the serial one
 * receive its work_ and write into that. Controls are loaded in Init, or for the modem through
 * members that DoDataExchange carries, and the EnableRule methods recompute what is enabled after
 * a choice. Validate has to run before Store: in the address and advanced dialogs it is the step
 * that reads the typed values into the copy Store hands over.
 */
#include "dialogs/setup/NetConnectionDialogs.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "app/ChildFrame.h"
#include "model/contents/ProjectAccess.h"
#include "model/core/CurrentContext.h"
#include "model/core/ErrorText.h"
#include "model/core/OemText.h"
#include "platform/UserPrompt.h"
#include "terminal/models/TerminalModel.h"
#include "terminal/setup/SetupRules.h"
#include "terminal/setup/network/DSetupNetConnections.h"
#include "ui/ComboBinding.h"
#include "ui/DialogRegistry.h"
#include "ui/IOSignalFieldGroup.h"
#include "ui/KeyFilters.h"

namespace {

using C = DSetupNetConn;

// ------------------------------------------------------------- templates

const ControlSpec kNetworkControls[] = {
    {-1, ControlKind::Static, "Connection name", 7, 10, 56, 8},
    {CDiaTCPIPNetworkConnection::kName, ControlKind::Edit, nullptr, 74, 7, 82, 12},
    {-1, ControlKind::Static, "Host configuration", 7, 25, 58, 8},
    {CDiaTCPIPNetworkConnection::kConfiguration, ControlKind::ComboDropList, nullptr, 74, 23, 82, 48},
    {-1, ControlKind::GroupBox, "TCP/IP Settings", 7, 40, 149, 86},
    {-1, ControlKind::Static, "IP Address", 13, 54, 35, 8},
    {1088, ControlKind::Edit, nullptr, 74, 51, 73, 12},
    {-1, ControlKind::Static, "Subnet mask", 13, 68, 42, 8},
    {1094, ControlKind::Edit, nullptr, 74, 65, 73, 12},
    {-1, ControlKind::Static, "Gateway", 13, 82, 29, 8},
    {1089, ControlKind::Edit, nullptr, 74, 79, 73, 12},
    {-1, ControlKind::Static, "Primary DNS", 13, 95, 41, 8},
    {1090, ControlKind::Edit, nullptr, 74, 92, 73, 12},
    {-1, ControlKind::Static, "Secondary DNS", 13, 109, 52, 8},
    {1091, ControlKind::Edit, nullptr, 74, 106, 73, 12},
    {1, ControlKind::DefPushButton, "OK", 50, 133, 50, 14},
    {2, ControlKind::PushButton, "Cancel", 106, 133, 50, 14},
};
// The raw ids 1088 to 1091 and 1094 tie the address edits to the rows of kNetworkAddresses, so a
// changed id has to change in both tables. Controls with id -1 are not looked up by the code.
const DialogTemplate kNetworkTemplate{CDiaTCPIPNetworkConnection::kTemplateId, "TCP/IP Network Connection", 163, 154,
                                      kNetworkControls};

// Ids need to be unique within one dialog only, because lookups start from the dialog: 1092 is the
// name edit in 439 and the remote address edit in 500. The address ids here pair with
// kSettingsAddresses.
const ControlSpec kSettingsControls[] = {
    {-1, ControlKind::Static, "Host configuration", 7, 10, 58, 8},
    {CDiaTCPIPSettings::kConfiguration, ControlKind::ComboDropList, nullptr, 74, 8, 82, 48},
    {-1, ControlKind::GroupBox, "TCP/IP Settings", 7, 25, 149, 86},
    {-1, ControlKind::Static, "IP Address", 13, 39, 35, 8},
    {1098, ControlKind::Edit, nullptr, 74, 36, 73, 12},
    {-1, ControlKind::Static, "Subnet mask", 13, 53, 42, 8},
    {1099, ControlKind::Edit, nullptr, 74, 50, 73, 12},
    {-1, ControlKind::Static, "Gateway", 13, 67, 29, 8},
    {1100, ControlKind::Edit, nullptr, 74, 64, 73, 12},
    {-1, ControlKind::Static, "Primary DNS", 13, 80, 41, 8},
    {1101, ControlKind::Edit, nullptr, 74, 77, 73, 12},
    {-1, ControlKind::Static, "Secondary DNS", 13, 94, 52, 8},
    {1102, ControlKind::Edit, nullptr, 74, 91, 73, 12},
    {1, ControlKind::DefPushButton, "OK", 50, 118, 50, 14},
    {2, ControlKind::PushButton, "Cancel", 106, 118, 50, 14},
};
const DialogTemplate kSettingsTemplate{CDiaTCPIPSettings::kTemplateId, "TCP/IP Settings", 163, 139, kSettingsControls};

using S = CDiaSerialTCPIPConnection;
// The controls with raw ids 1376 to 1380, 305, 318 and 319 form the two signal groups, and Load
// attaches them by the same numbers. kStyleGroup marks the first button of each radio set, Client
// for the role and None for the verification method.
const ControlSpec kSerialControls[] = {
    {1304, ControlKind::Static, "Conn&ection name", 12, 14, 62, 8},
    {S::kName, ControlKind::Edit, nullptr, 80, 12, 64, 12},
    {1301, ControlKind::Static, "Serial &protocol", 12, 31, 58, 8},
    {S::kProtocol, ControlKind::ComboDropList, nullptr, 80, 29, 64, 39},
    {1302, ControlKind::GroupBox, "Act as", 148, 4, 53, 42},
    {S::kClient, ControlKind::RadioButton, "Client", 152, 13, 45, 10, kStyleGroup},
    {S::kServer, ControlKind::RadioButton, "Ser&ver", 152, 24, 45, 10},
    {S::kBoth, ControlKind::RadioButton, "Both", 152, 35, 45, 10},
    {S::kModem, ControlKind::PushButton, "&Modem...", 221, 8, 50, 14},
    {S::kTCPIP, ControlKind::PushButton, "&TCP/IP...", 221, 24, 50, 14},
    {S::kLogonGroup, ControlKind::GroupBox, "Logon", 7, 47, 269, 71},
    {S::kUserLabel, ControlKind::Static, "User&name", 12, 56, 40, 8},
    {S::kUserName, ControlKind::Edit, nullptr, 73, 54, 71, 12},
    {S::kPasswordLabel, ControlKind::Static, "Pass&word", 12, 72, 40, 8},
    {S::kPassword, ControlKind::Edit, nullptr, 73, 70, 71, 12, kStylePassword},
    {S::kUseScript, ControlKind::CheckBox, "&Use logon script", 150, 56, 69, 10},
    {S::kEditScript, ControlKind::PushButton, "Edit &script...", 221, 54, 50, 14},
    {S::kConnectAtBoot, ControlKind::CheckBox, "Connect at &boot", 150, 72, 69, 10},
    {1376, ControlKind::Static, "&Connect signal", 12, 88, 58, 8},
    {1378, ControlKind::Edit, nullptr, 73, 86, 71, 12},
    {1379, ControlKind::PushButton, "I/O", 147, 85, 25, 14},
    {1380, ControlKind::Edit, nullptr, 175, 86, 96, 12, kStyleReadOnly},
    {1377, ControlKind::Static, "Connecte&d signal", 12, 104, 58, 8},
    {305, ControlKind::Edit, nullptr, 73, 102, 71, 12},
    {318, ControlKind::PushButton, "I/O", 147, 101, 25, 14},
    {319, ControlKind::Edit, nullptr, 175, 102, 96, 12, kStyleReadOnly},
    {S::kVerificationGroup, ControlKind::GroupBox, "PPP - Login verification method", 8, 122, 138, 46},
    {S::kNone, ControlKind::RadioButton, "N&one", 14, 132, 50, 10, kStyleGroup},
    {S::kPAP, ControlKind::RadioButton, "P&AP", 14, 143, 50, 10},
    {S::kCHAP, ControlKind::RadioButton, "C&HAP", 14, 154, 50, 10},
    {S::kAdvanced, ControlKind::PushButton, "A&dvanced...", 221, 145, 50, 15},
    {1, ControlKind::DefPushButton, "OK", 45, 173, 50, 14},
    {2, ControlKind::PushButton, "Cancel", 103, 173, 50, 14},
};
const DialogTemplate kSerialTemplate{S::kTemplateId, "Serial TCP/IP Connection", 283, 194, kSerialControls};

using M = CDiaModemSetup;
const ControlSpec kModemControls[] = {
    {M::kEnable, ControlKind::CheckBox, "Enable modem", 7, 7, 90, 10},
    {-1, ControlKind::Static, "Disconnect if idle (min)", 7, 25, 90, 8},
    {M::kIdle, ControlKind::Edit, nullptr, 100, 23, 40, 12, kStyleDigits},
    {-1, ControlKind::Static, "Telephone number", 7, 41, 90, 8},
    {M::kPhone, ControlKind::Edit, nullptr, 100, 39, 93, 12},
    {-1, ControlKind::Static, "Modem setup string", 7, 57, 90, 8},
    {M::kSetupString, ControlKind::Edit, nullptr, 100, 55, 93, 12},
    {1, ControlKind::DefPushButton, "OK", 45, 76, 50, 14},
    {2, ControlKind::PushButton, "Cancel", 105, 76, 50, 14},
};
const DialogTemplate kModemTemplate{M::kTemplateId, "Modem setup", 200, 97, kModemControls};

// The script edit is looked up as a QPlainTextEdit, unlike the single-line edits, so the QLineEdit
// helpers below do not find it.
const ControlSpec kScriptControls[] = {
    {CDiaLogonScript::kScript, ControlKind::Edit, nullptr, 7, 7, 186, 85, kStyleMultiLine},
    {1, ControlKind::DefPushButton, "OK", 45, 99, 50, 14},
    {2, ControlKind::PushButton, "Cancel", 105, 99, 50, 14},
};
const DialogTemplate kScriptTemplate{CDiaLogonScript::kTemplateId, "Logon Script", 200, 120, kScriptControls};

using A = CDiaAdvancedPPPSettings;
// Both address edits start disabled; EnableRule turns each on with its own "Request/provide" check
// box.
const ControlSpec kAdvancedControls[] = {
    {A::kVJ, ControlKind::CheckBox, "Use VJ compression of IP headers", 7, 7, 180, 10},
    {-1, ControlKind::GroupBox, "Remote", 7, 22, 186, 58},
    {A::kRequestRemote, ControlKind::CheckBox, "Request/provide remote address", 13, 34, 170, 10},
    {A::kRemoteLabel, ControlKind::Static, "Address:", 13, 50, 34, 8},
    {A::kRemote, ControlKind::Edit, nullptr, 50, 48, 80, 12, kStyleDisabled},
    {A::kRemoteAsGateway, ControlKind::CheckBox, "Use remote address as &gateway", 13, 65, 170, 10},
    {-1, ControlKind::GroupBox, "Local", 7, 85, 186, 42},
    {A::kRequestLocal, ControlKind::CheckBox, "Request/provide local address", 13, 97, 170, 10},
    {A::kLocalLabel, ControlKind::Static, "Address:", 13, 112, 34, 8},
    {A::kLocal, ControlKind::Edit, nullptr, 50, 110, 80, 12, kStyleDisabled},
    {1, ControlKind::DefPushButton, "OK", 45, 135, 50, 14},
    {2, ControlKind::PushButton, "Cancel", 105, 135, 50, 14},
};
const DialogTemplate kAdvancedTemplate{A::kTemplateId, "Advanced PPP Settings", 200, 156, kAdvancedControls};

// ---------------------------------------------------------------- tables

// The addresses in the order they are checked.
const ConnectionAddressRow kNetworkAddresses[] = {
    {&C::Gateway, 1089, false, false}, {&C::TerminalAddress, 1088, true, true}, {&C::DNS1, 1090, false, true},
    {&C::DNS2, 1091, false, true},     {&C::Subnetmask, 1094, false, true}};
// Row order decides which bad address is reported: with Gateway and DNS1 both invalid, the message
// and the focus go to Gateway, and DNS1 comes up on the next OK. The third field limits
// TerminalAddress to the manual configuration.
const ConnectionAddressRow kSettingsAddresses[] = {
    {&C::Gateway, 1100, false, true}, {&C::TerminalAddress, 1098, true, true}, {&C::DNS1, 1101, false, true},
    {&C::DNS2, 1102, false, true},    {&C::Subnetmask, 1099, false, true}};

constexpr const char* kBadAddress = "Bad IP address";
// Values of ConfigurationType as the address dialogs' EnableRule compares them. A value other than
// these two disables all five address edits.
constexpr int32_t kManual = 0;
constexpr int32_t kRARP = 1;
// What OnRole puts into both requested addresses when the serial connection becomes a client.
constexpr const char* kNoAddress = "0.0.0.0";

// A missing control reads as an empty string, the same as an empty edit, so the id has to belong
// to a QLineEdit of this dialog.
std::string EditText(const QWidget& dialog, int id) {
  auto* e = FindControlAs<QLineEdit>(dialog, id);
  return e ? ToAnsi(e->text()) : std::string();
}
void SetEditText(const QWidget& dialog, int id, const std::string& ansi) {
  if (auto* e = FindControlAs<QLineEdit>(dialog, id)) e->setText(FromAnsi(ansi));
}
// A missing button counts as not checked.
bool IsChecked(const QWidget& dialog, int id) {
  auto* b = FindControlAs<QAbstractButton>(dialog, id);
  return b && b->isChecked();
}
// Setting the state from code emits toggled but not clicked, and the dialogs connect their rules
// to clicked, so loading a check box or radio button does not start EnableRule.
void SetChecked(const QWidget& dialog, int id, bool on) {
  if (auto* b = FindControlAs<QAbstractButton>(dialog, id)) b->setChecked(on);
}
// Ids without a control in the dialog are skipped.
void Enable(const QWidget& dialog, std::initializer_list<int> ids, bool on) {
  for (int id : ids)
    if (QWidget* w = FindControl(dialog, id)) w->setEnabled(on);
}

// A secret from its edit: a password that cannot be read stays as it is
// while the edit is left empty.
void StoreSecret(SecretTextProperty& secret, const QWidget* edit) {
  // An empty edit has two meanings here. With a locked secret it means "not typed" and the stored
  // password stays; with a readable one it means the user cleared it, and the empty text is
  // stored. Typed text replaces the secret in both cases.
  const std::string text = GetTerminalText(edit);
  if (text.empty() && secret.IsLocked()) return;
  secret.Set(text);
}

// The address refused first, with its message and the focus on its edit.
bool CheckAddresses(QWidget& dialog, std::initializer_list<std::pair<IPAddressProperty*, int>> addresses) {
  // Takes pointers to the properties, so the values must have been stored from the edits before
  // the call; the edits themselves are used only for the focus.
  for (auto [address, control] : addresses) {
    if (address->IsValidAddress()) continue;
    ShowMessage(kBadAddress, {}, PromptIcon::Warning);
    FocusAndSelect(FindControl(dialog, control));
    return false;
  }
  return true;
}

}  // namespace

// Null when there is no current set of connections. The result belongs to the project, so callers
// edit a copy of it rather than the object itself.
DSetupNetConn* FindProjectConnection(int number) {
  DSetupNetConnections* connections = GetCurrentNetConnections();
  return connections ? connections->FindConnection(static_cast<uint32_t>(number)) : nullptr;
}

namespace {
// A working copy of the project's connection of the number.
std::unique_ptr<DSetupNetConn> CopyOfConnection(int number) {
  // The result is not null even when the project lacks the connection. The blank copy is then
  // given the number, because CopyBackToProject finds its target by the number stored in the copy.
  auto copy = std::make_unique<DSetupNetConn>();
  if (DSetupNetConn* c = FindProjectConnection(number))
    copy->CopyFrom(*c);
  else
    copy->ConnectionNumber().Set(static_cast<uint32_t>(number));
  return copy;
}
// The copy into the project's connection of its number; both connections
// are made first, so an OK never drops the edit. Answers that connection.
DSetupNetConn* CopyBackToProject(const DSetupNetConn& copy) {
  DSetupNetConnections* connections = GetCurrentNetConnections();
  if (!connections) return nullptr;
  // Has to come before FindConnection: a connection the project did not have yet would not be
  // found, and the edit would have no target.
  connections->EnsureConnections();
  // The const_cast is there because the accessor is called on a const copy; the number is only
  // read.
  DSetupNetConn* target = connections->FindConnection(const_cast<DSetupNetConn&>(copy).ConnectionNumber().Get());
  if (target) target->CopyFrom(copy);
  return target;
}
}  // namespace

// ----------------------------------------------------- the address dialogs

CDiaConnectionAddresses::CDiaConnectionAddresses(const DialogTemplate& tmpl, std::span<const ConnectionAddressRow> rows,
                                                 int configCombo, const DSetupNetConn* source, QWidget* parent)
    : CDiaGeneral(&tmpl, parent), work_(std::make_unique<DSetupNetConn>()), rows_(rows), configCombo_(configCombo) {
  // A null source leaves work_ blank for a derived constructor to replace. The combo's handler
  // reaches work_ through this at the time of the signal, so it sees the replacement and not the
  // blank object.
  if (source) work_->CopyFrom(*source);
  if (auto* combo = FindControlAs<QComboBox>(*this, configCombo_))
    connect(combo, &QComboBox::currentIndexChanged, this, [this] { EnableRule(); });
}

CDiaConnectionAddresses::~CDiaConnectionAddresses() = default;

// Fills the edits from work_ through the accessor pointers of the rows, which lets one loop serve
// both address dialogs. work_ must hold its final connection by now.
void CDiaConnectionAddresses::Init() {
  for (const ConnectionAddressRow& row : rows_) {
    SetEditText(*this, row.control, ((*work_).*row.property)().Get());
    if (!row.filtered) continue;
    QWidget* edit = Control(row.control);
    InstallEditKeyFilter(edit, AcceptIPAddressChar);
    // Fifteen characters are the longest dotted address: four groups of three digits and three
    // dots, as in 255.255.255.255.
    if (auto* e = qobject_cast<QLineEdit*>(edit)) e->setMaxLength(kAddressLimit);
  }
  if (auto* combo = FindControlAs<QComboBox>(*this, configCombo_)) {
    // Filling the combo changes its index, which would run EnableRule while the list is still
    // being built. With the signals blocked, the rule runs once, after the combo holds the stored
    // configuration.
    const QSignalBlocker quiet(combo);
    BindComboToProperty(work_->ConfigurationType(), *combo);
  }
  EnableRule();
}

// Derives the enabled edits from the combo's text, not from work_, so a choice that has not been
// stored yet already takes effect. With type 1 (RARP), four edits are enabled and the terminal
// address, the manualOnly row, is disabled; with type 0 all five are enabled.
void CDiaConnectionAddresses::EnableRule() {
  auto* combo = FindControlAs<QComboBox>(*this, configCombo_);
  if (!combo) return;
  // The text is parsed into a probe of the property, so trying out a configuration does not change
  // work_. The static_cast relies on the probe having the same enum type as the property it was
  // made from.
  auto probe = work_->ConfigurationType().MakeProbe();
  probe->FromString(AnsiToTerminalOem(ToAnsi(combo->currentText())));
  const int32_t type = static_cast<EnumProperty&>(*probe).GetValue();
  for (const ConnectionAddressRow& row : rows_)
    Enable(*this, {row.control}, type == kManual || (type == kRARP && !row.manualOnly));
}

// Reads the configuration and all five edits into work_, including disabled edits. With no
// selected entry (index -1) the configuration keeps its earlier value instead of being parsed from
// an empty text.
void CDiaConnectionAddresses::StoreIntoWork() {
  if (auto* combo = FindControlAs<QComboBox>(*this, configCombo_); combo && combo->currentIndex() >= 0)
    work_->ConfigurationType().FromString(AnsiToTerminalOem(ToAnsi(combo->currentText())));
  for (const ConnectionAddressRow& row : rows_) ((*work_).*row.property)().Set(EditText(*this, row.control));
}

bool CDiaConnectionAddresses::Validate() {
  // The call is virtual, so the network dialog stores its connection name here as well. work_
  // keeps the typed values after a refusal, which does no harm to the project since Store has not
  // run.
  StoreIntoWork();
  // Disabled addresses are checked too: the terminal reads all five.
  for (const ConnectionAddressRow& row : rows_) {
    if (CheckAddresses(*this, {{&((*work_).*row.property)(), row.control}})) continue;
    // CheckAddresses has already shown the message and moved the focus, so the refusal adds no
    // second one.
    RefuseQuietly();
    return false;
  }
  return true;
}

// The base is given no source because the connection is looked up by number; work_ is replaced
// here, before Init reads it.
CDiaTCPIPNetworkConnection::CDiaTCPIPNetworkConnection(int connection, QWidget* parent)
    : CDiaConnectionAddresses(kNetworkTemplate, kNetworkAddresses, kConfiguration, nullptr, parent) {
  work_ = CopyOfConnection(connection);
}

// Only the name is added; the base loads the addresses and the configuration and applies the
// enable rule.
void CDiaTCPIPNetworkConnection::Init() {
  SetTerminalText(Control(kName), work_->ConnectionName().Get());
  CDiaConnectionAddresses::Init();
}

void CDiaTCPIPNetworkConnection::StoreIntoWork() {
  CDiaConnectionAddresses::StoreIntoWork();
  work_->ConnectionName().Set(GetTerminalText(Control(kName)));
}

// Writes what Validate stored into work_ and does not read the controls again.
void CDiaTCPIPNetworkConnection::Store() { CopyBackToProject(*work_); }

CDiaTCPIPSettings::CDiaTCPIPSettings(DSetupNetConn& connection, QWidget* parent)
    : CDiaConnectionAddresses(kSettingsTemplate, kSettingsAddresses, kConfiguration, &connection, parent),
      target_(connection) {}

// target_ is the connection handed to the constructor and must outlive the dialog. When the serial
// dialog opens this one, that is its work_, so the project is still unchanged after this OK.
void CDiaTCPIPSettings::Store() { target_.CopyFrom(*work_); }

// ------------------------------------------------ the serial connection

CDiaSerialTCPIPConnection::CDiaSerialTCPIPConnection(int connection, QWidget* parent)
    : CDiaGeneral(&kSerialTemplate, parent),
      work_(CopyOfConnection(connection)),
      connectGroup_(std::make_unique<IOSignalFieldGroup>()),
      connectedGroup_(std::make_unique<IOSignalFieldGroup>()) {
  // Connects a button's click if the control exists; the lambdas capture this, and passing this as
  // the context ends the connections with the dialog.
  auto clicked = [this](int id, auto handler) {
    if (auto* b = FindControlAs<QAbstractButton>(*this, id)) connect(b, &QAbstractButton::clicked, this, handler);
  };
  // The role numbers are the values StoreIntoWork writes to ActAsServer: 0 client, 1 server, 2
  // both.
  clicked(kClient, [this] { OnRole(0); });
  clicked(kServer, [this] { OnRole(1); });
  clicked(kBoth, [this] { OnRole(2); });
  for (int id : {kUseScript, kNone, kPAP, kCHAP}) clicked(id, [this] { EnableRule(); });
  if (auto* combo = FindControlAs<QComboBox>(*this, kProtocol))
    connect(combo, &QComboBox::activated, this, [this] { EnableRule(); });
  clicked(kTCPIP, [this] { OnSubDialog(CDiaTCPIPSettings::kTemplateId); });
  clicked(kModem, [this] { OnSubDialog(CDiaModemSetup::kTemplateId); });
  clicked(kEditScript, [this] { OnSubDialog(CDiaLogonScript::kTemplateId); });
  clicked(kAdvanced, [this] { OnSubDialog(CDiaAdvancedPPPSettings::kTemplateId); });
}

CDiaSerialTCPIPConnection::~CDiaSerialTCPIPConnection() = default;

bool CDiaSerialTCPIPConnection::Checked(int id) const { return IsChecked(*this, id); }

// Copies work_ into the controls. It runs from Init and again after the advanced settings were
// accepted, so it has to be repeatable.
void CDiaSerialTCPIPConnection::Load() {
  C& c = *work_;
  SetTerminalText(Control(kName), c.ConnectionName().Get());
  SetTerminalText(Control(kUserName), c.UserName().Get());
  SetTerminalText(Control(kPassword), c.Password().Get());
  SetChecked(*this, kUseScript, c.UseLogonScript().Get());
  SetChecked(*this, kConnectAtBoot, c.ConnectAtBoot().Get());
  // The signal groups are bound to their controls and to the signals of work_ once. A later Load
  // only refreshes the bound controls with Exchange(false), the opposite direction of the
  // Exchange(true) in StoreIntoWork.
  if (!attached_) {
    connectGroup_->AttachAndLoad(Control(1376), FindControlAs<QLineEdit>(*this, 1378), Control(1379), nullptr, nullptr,
                                 Control(1380), &c.ConnectSignal());
    connectedGroup_->AttachAndLoad(Control(1377), FindControlAs<QLineEdit>(*this, 305), Control(318), nullptr, nullptr,
                                   Control(319), &c.ConnectedSignal());
    attached_ = true;
  } else {
    connectGroup_->Exchange(false);
    connectedGroup_->Exchange(false);
  }
  const int32_t security = c.Security().GetValue();
  // Security 1 selects PAP, 2 selects CHAP and any other value None. StoreIntoWork maps back the
  // same way, so a value outside 0 to 2 would be stored as 0.
  SetChecked(*this, security == 1 ? kPAP : security == 2 ? kCHAP : kNone, true);
  const uint32_t role = c.ActAsServer().Get();
  SetChecked(*this, role == 0 ? kClient : role == 1 ? kServer : kBoth, true);
  if (auto* combo = FindControlAs<QComboBox>(*this, kProtocol)) {
    const QSignalBlocker quiet(combo);
    BindComboToProperty(c.SerialProtocol(), *combo);
  }
}

// Reads every editable control of the dialog into work_. It runs on each rule update, before a
// sub-dialog and on OK, so it must not be called before Load has filled the controls, or their
// blank state would replace the copied connection.
void CDiaSerialTCPIPConnection::StoreIntoWork() {
  C& c = *work_;
  if (auto* combo = FindControlAs<QComboBox>(*this, kProtocol); combo && combo->currentIndex() >= 0)
    c.SerialProtocol().FromString(AnsiToTerminalOem(ToAnsi(combo->currentText())));
  c.ConnectionName().Set(GetTerminalText(Control(kName)));
  c.UserName().Set(GetTerminalText(Control(kUserName)));
  // Goes through StoreSecret because this runs on every click: a plain Set would wipe a password
  // that cannot be read as soon as the user touched a radio button.
  StoreSecret(c.Password(), Control(kPassword));
  c.UseLogonScript().Set(Checked(kUseScript));
  c.ConnectAtBoot().Set(Checked(kConnectAtBoot));
  connectGroup_->Exchange(true);
  connectedGroup_->Exchange(true);
  c.Security().SetValue(Checked(kPAP) ? 1 : Checked(kCHAP) ? 2 : 0);
  c.ActAsServer().Set(Checked(kServer) ? 1 : Checked(kBoth) ? 2 : 0);
}

void CDiaSerialTCPIPConnection::Init() {
  // Load comes first because EnableRule begins by reading the controls back into work_.
  Load();
  EnableRule();
}

void CDiaSerialTCPIPConnection::EnableRule() {
  // The rules below ask work_ for the protocol, the role and whether signals are active, so the
  // current choices have to be stored in it first.
  StoreIntoWork();
  C& c = *work_;
  const bool ppp = c.SerialProtocol().GetValue() == 0;
  const bool server = c.ActAsServer().Get() == C::kServer;
  TerminalModel* terminal = GetCurrentTerminal();
  // The modem button needs a terminal that has a modem codec; without a current terminal it is
  // disabled.
  Enable(*this, {kModem}, terminal && terminal->GetDSetupModemCodec() != nullptr);
  if (!ppp) {
    // Verification belongs to PPP, so another protocol falls back to None. None is checked first
    // because Qt ignores unchecking the checked button of an exclusive group. work_ takes over the
    // change at the next StoreIntoWork, at the latest in Store.
    SetChecked(*this, kNone, true);
    SetChecked(*this, kPAP, false);
    SetChecked(*this, kCHAP, false);
  }
  Enable(*this, {kLogonGroup, kUseScript}, true);
  // A server needs no logon data here, and neither does PPP without verification. A client on PPP
  // with PAP gets the name and password edits, with None it does not; on another protocol a client
  // gets them although None is checked.
  Enable(*this, {kUserLabel, kUserName, kPasswordLabel, kPassword}, !(server || (ppp && Checked(kNone))));
  connectGroup_->Enable(!server && c.ConnectSignal().IsActive());
  connectedGroup_->Enable(c.ConnectedSignal().IsActive());
  Enable(*this, {kVerificationGroup, kNone, kPAP, kCHAP, kAdvanced}, ppp);
  Enable(*this, {kEditScript}, Checked(kUseScript));
  // The property itself tells whether connecting at boot applies. "Both" depends on the same
  // answer, while the check box is also off for a pure server.
  const bool boot = c.ConnectAtBoot().IsActive();
  Enable(*this, {kConnectAtBoot}, !server && boot);
  Enable(*this, {kBoth}, boot);
}

void CDiaSerialTCPIPConnection::OnRole(int role) {
  C& c = *work_;
  if (role == 0) {
    EnableRule();
    c.RequestedRemoteAddress().Set(kNoAddress);
    c.RequestedLocalAddress().Set(kNoAddress);
    return;
  }
  c.RequestedRemoteAddress().Set(c.OldRequestedRemoteAddress().Get());
  c.RequestedLocalAddress().Set(c.OldRequestedLocalAddress().Get());
  EnableRule();
}

void CDiaSerialTCPIPConnection::OnSubDialog(int dialogId) {
  // The sub-dialog works on work_, so what was typed here has to be in it first. Otherwise the
  // sub-dialog would start from older values, and the Load after the advanced settings would
  // overwrite the typed text.
  StoreIntoWork();
  DialogRequest request;
  request.parent = this;
  request.object = static_cast<DBase*>(work_.get());
  // A cancelled sub-dialog leaves both the addresses and the modified state as they were.
  if (!RunDialogOk(dialogId, request)) return;
  ShowModified(true);
  // The other three sub-dialogs edit values this dialog does not show, so the controls need no
  // reload.
  if (dialogId != CDiaAdvancedPPPSettings::kTemplateId) return;
  Load();
  EnableRule();
  C& c = *work_;
  // Remembers the accepted addresses for OnRole. A client is left out, so the addresses remembered
  // for the server roles survive changes made while acting as client.
  if (c.ActAsServer().Get() != C::kClient) {
    c.OldRequestedLocalAddress().Set(c.RequestedLocalAddress().Get());
    c.OldRequestedRemoteAddress().Set(c.RequestedRemoteAddress().Get());
  }
}

// Only the two signals are checked here; the addresses were checked by their own dialogs. If the
// connect signal is refused, the connected signal is not checked, so one problem is handled at a
// time.
bool CDiaSerialTCPIPConnection::Validate() {
  return connectGroup_->Check(true) && connectedGroup_->Check(true);
}

void CDiaSerialTCPIPConnection::Store() {
  StoreIntoWork();
  // The views are updated only if the project has a connection to take the copy, and they are
  // given that connection rather than work_, which ends with the dialog.
  if (DSetupNetConn* target = CopyBackToProject(*work_)) UpdateActiveDocumentViews(nullptr, 19, target);
}

// --------------------------------------------------------------- modem

CDiaModemSetup::CDiaModemSetup(DSetupNetConn& connection, QWidget* parent)
    : CDiaGeneral(&kModemTemplate, parent), connection_(connection) {
  if (auto* b = FindControlAs<QAbstractButton>(*this, kEnable))
    connect(b, &QAbstractButton::clicked, this, [this] { EnableRule(); });
}

// Moves the four values between the controls and the members, with save choosing the direction.
// PreInitDialog and Store deal with the members alone, so the exchange must run between either of
// them and the controls.
bool CDiaModemSetup::DoDataExchange(bool save) {
  return ExchangeControls(*this,
                          {{kEnable, kDataInt, &enabled_},
                           {kIdle, kDataUnsigned, &idle_},
                           {kPhone, kDataText, &phone_},
                           {kSetupString, kDataText, &setup_}},
                          save);
}

// Fills the members from the connection, so that they hold its values and not their defaults when
// the exchange writes the controls.
void CDiaModemSetup::PreInitDialog() {
  enabled_ = connection_.ModemEnabled().Get() ? 1 : 0;
  idle_ = connection_.ModemDisconnectIdle().Get();
  phone_ = connection_.ModemTelephoneNumber().Get();
  setup_ = connection_.ModemSetupString().Get();
}

void CDiaModemSetup::Init() {
  SubclassEditProc(Control(kIdle), AcceptDigitOrBlank);
  EnableRule();
}

// Switching the modem off only disables the three edits. Their values are kept, and Store writes
// them whatever the check box says.
void CDiaModemSetup::EnableRule() { Enable(*this, {kIdle, kSetupString, kPhone}, IsChecked(*this, kEnable)); }

void CDiaModemSetup::Store() {
  connection_.ModemEnabled().Set(enabled_ != 0);
  connection_.ModemDisconnectIdle().Set(idle_);
  connection_.ModemTelephoneNumber().Set(phone_);
  connection_.ModemSetupString().Set(setup_);
}

// -------------------------------------------------------- logon script

CDiaLogonScript::CDiaLogonScript(DSetupNetConn& connection, QWidget* parent)
    : CDiaGeneral(&kScriptTemplate, parent), connection_(connection) {}

// Joins the rows that are not empty, one per line. Rows "a", "" and "b" appear as two lines, and
// an OK then stores them in rows 0 and 1.
void CDiaLogonScript::Init() {
  QString text;
  for (int row = 0; row < C::kLogonRows; ++row) {
    const std::string& line = connection_.LogonScript(row).Get();
    if (!line.empty()) text += FromAnsi(line) + QLatin1Char('\n');
  }
  if (auto* edit = FindControlAs<QPlainTextEdit>(*this, kScript)) edit->setPlainText(text);
}

void CDiaLogonScript::StoreLines(DSetupNetConn& into) const {
  // The rows are emptied first, so a script that became shorter leaves no old lines behind.
  for (int row = 0; row < C::kLogonRows; ++row) into.LogonScript(row).Set({});
  auto* edit = FindControlAs<QPlainTextEdit>(*this, kScript);
  if (!edit) return;
  const QStringList lines = edit->toPlainText().split(QLatin1Char('\n'));
  // Line n goes to row n; lines from kLogonRows on are not stored. An empty line in the middle
  // keeps its row empty.
  for (int row = 0; row < C::kLogonRows && row < lines.size(); ++row) {
    std::string line = ToAnsi(lines[row]);
    // Limits a row to 255 bytes, one less than kLineBuffer. The length is taken after the
    // conversion to ANSI, so a line of 300 bytes is cut to its first 255.
    if (line.size() >= static_cast<size_t>(kLineBuffer)) line.resize(kLineBuffer - 1);
    if (!line.empty()) into.LogonScript(row).Set(std::move(line));
  }
}

bool CDiaLogonScript::Validate() {
  TerminalModel* terminal = GetCurrentTerminal();
  // Without a terminal, or with a codec that has no such rules, the script is accepted unchecked.
  // The dynamic_cast yields null for a null codec too, so one test covers both.
  auto* rules = terminal ? dynamic_cast<const DSetupNetConnRules*>(terminal->GetDSetupNetConnCodec()) : nullptr;
  if (!rules) return true;
  // The check runs on a probe, so a refused script leaves the connection.
  DSetupNetConn probe;
  probe.CopyFrom(connection_);
  StoreLines(probe);
  Property* failing = nullptr;
  return ErrorText(rules->CheckLogonScript(probe, &failing));
}

void CDiaLogonScript::Store() { StoreLines(connection_); }

// ---------------------------------------------------- advanced settings

CDiaAdvancedPPPSettings::CDiaAdvancedPPPSettings(DSetupNetConn& connection, QWidget* parent)
    : CDiaGeneral(&kAdvancedTemplate, parent), connection_(connection), copy_(std::make_unique<DSetupNetConn>()) {
  // The rule handler stores the controls on every click, so it needs a copy of its own; writing to
  // connection_ directly would make those changes outlast a Cancel.
  copy_->CopyFrom(connection);
  for (int id : {kRequestRemote, kRequestLocal})
    if (auto* b = FindControlAs<QAbstractButton>(*this, id))
      connect(b, &QAbstractButton::clicked, this, [this] { EnableRule(); });
}

CDiaAdvancedPPPSettings::~CDiaAdvancedPPPSettings() = default;

// All controls are set before EnableRule, because that call reads them back into copy_ and would
// replace values not yet shown with blank ones.
void CDiaAdvancedPPPSettings::Init() {
  SetChecked(*this, kVJ, copy_->UseVJCompression().Get());
  SetChecked(*this, kRequestRemote, copy_->RequestRemoteAddress().Get());
  SetChecked(*this, kRemoteAsGateway, copy_->UseRemoteAsGW().Get());
  SetChecked(*this, kRequestLocal, copy_->RequestLocalAddress().Get());
  SetEditText(*this, kRemote, copy_->RequestedRemoteAddress().Get());
  SetEditText(*this, kLocal, copy_->RequestedLocalAddress().Get());
  EnableRule();
}

void CDiaAdvancedPPPSettings::StoreIntoCopy() {
  copy_->UseVJCompression().Set(IsChecked(*this, kVJ));
  copy_->RequestRemoteAddress().Set(IsChecked(*this, kRequestRemote));
  copy_->UseRemoteAsGW().Set(IsChecked(*this, kRemoteAsGateway));
  copy_->RequestLocalAddress().Set(IsChecked(*this, kRequestLocal));
  copy_->RequestedRemoteAddress().Set(EditText(*this, kRemote));
  copy_->RequestedLocalAddress().Set(EditText(*this, kLocal));
}

// Runs on a click of either request box. Text typed into the address edits afterwards reaches
// copy_ through Validate, not through this rule.
void CDiaAdvancedPPPSettings::EnableRule() {
  StoreIntoCopy();
  Enable(*this, {kVJ, kRequestRemote, kRemoteLabel, kRequestLocal, kLocalLabel}, true);
  Enable(*this, {kRemote}, IsChecked(*this, kRequestRemote));
  Enable(*this, {kLocal}, IsChecked(*this, kRequestLocal));
}

// An address counts only while its request box is checked, unlike in the address dialogs, where
// disabled edits are checked too. With the remote box off, an invalid remote text does not stop
// OK. The local address is checked only after the remote one passed, so at most one message
// appears.
bool CDiaAdvancedPPPSettings::Validate() {
  StoreIntoCopy();
  bool ok = true;
  if (IsChecked(*this, kRequestRemote)) ok = CheckAddresses(*this, {{&copy_->RequestedRemoteAddress(), kRemote}});
  if (ok && IsChecked(*this, kRequestLocal)) ok = CheckAddresses(*this, {{&copy_->RequestedLocalAddress(), kLocal}});
  if (!ok) RefuseQuietly();
  return ok;
}

// Hands over the copy that Validate filled. connection_ is the caller's object and must outlive
// the dialog.
void CDiaAdvancedPPPSettings::Store() { connection_.CopyFrom(*copy_); }
