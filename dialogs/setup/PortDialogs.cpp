/*
 * Lets the user set the line of one serial port and spread the port functions over the ports, in
 * two dialogs whose control lists are built at start-up. The parameters dialog holds a pointer
 * into the setup and passes its four line properties to a shared field group, so storing writes
 * straight into the setup. The selections dialog edits a copy instead: a choice in a combo goes
 * into the copy, the copy settles the collisions, and the combos are shown again from it. The live
 * selection changes in Store, after the texts and the copy as a whole have been checked.
 */
#include "dialogs/setup/PortDialogs.h"

#include <QComboBox>
#include <QLabel>

#include "model/contents/ProjectAccess.h"
#include "model/core/CurrentContext.h"
#include "model/core/OemText.h"
#include "terminal/models/TerminalModel.h"
#include "terminal/setup/DPortConfig.h"
#include "terminal/setup/DPortSel.h"
#include "terminal/setup/DSetup.h"
#include "ui/ComboBinding.h"
#include "ui/DialogRegistry.h"
#include "ui/DialogTemplate.h"
#include "ui/FieldBinding.h"

// Port parameters.

namespace {

std::vector<ControlSpec> ParameterControls() {
  std::vector<ControlSpec> c;
  SerialLineFields::AppendControls(c, 7, 7);
  c.push_back({1, ControlKind::DefPushButton, "OK", 165, 6, 50, 14});
  c.push_back({2, ControlKind::PushButton, "Cancel", 165, 24, 50, 14});
  return c;
}
// Must stand above the template that takes it: within one source file such objects are initialized
// in the order of their definitions.
const std::vector<ControlSpec> kParameterControls = ParameterControls();
const DialogTemplate kParameterTemplate{CDiaPortParameters::kTemplateId, "Port parameters", 222, 82,
                                        kParameterControls};

struct PortRow {
  int port;
  const char* caption;
  int help;
};
constexpr PortRow kPorts[] = {{1, "RS-232C", 503}, {2, "RS-422", 504}};

}  // namespace

// Any port number but 1 or 2 leaves config_ null, and the methods below test for that. The
// configuration still belongs to the setup, which has to outlive the dialog.
CDiaPortParameters::CDiaPortParameters(DSetup& setup, int port, QWidget* parent)
    : CDiaGeneral(&kParameterTemplate, parent), port_(port) {
  if (port == 1) config_ = setup.GetRS232();
  if (port == 2) config_ = setup.GetRS422();
}

// The request's number selects the port. Without a current setup no dialog opens and the caller
// sees a cancel.
int CDiaPortParameters::Run(DialogRequest& request) {
  DSetup* setup = GetCurrentSetup();
  if (!setup) return QDialog::Rejected;
  CDiaPortParameters dlg(*setup, request.number, request.parent);
  return dlg.DoModal();
}

// Dereferences config_, so each caller tests it first. The result holds pointers to the setup's
// properties, not their values.
SerialLineProperties CDiaPortParameters::Line() const {
  return {&config_->Baudrate(), &config_->Parity(), &config_->DataBits(), &config_->StopBits()};
}

void CDiaPortParameters::PreInitDialog() {
  if (config_) line_.Load(Line());
}

// For port 2 the loop finds the RS-422 row and its help number 504; for port 3 no row fits, so the
// first caption stays and no help number is set.
void CDiaPortParameters::Init() {
  const char* caption = "Unknown port";
  for (const PortRow& p : kPorts)
    if (p.port == port_) {
      caption = p.caption;
      setProperty("helpContext", p.help);
    }
  setWindowTitle(QString::fromLatin1(caption));
  if (config_) line_.Init(*this, Line());
}

// Without a port there is nothing to transfer and the exchange counts as done, while Validate
// below fails in the same case.
bool CDiaPortParameters::DoDataExchange(bool save) {
  if (!CDiaGeneral::DoDataExchange(save)) return false;
  return !config_ || line_.Exchange(*this, save);
}

bool CDiaPortParameters::Validate() { return config_ && line_.Validate(*this, Line()); }

void CDiaPortParameters::Store() {
  if (config_) line_.Store(Line());
}

// Port selections.

const CDiaPortSelections::Row CDiaPortSelections::kRows[9] = {
    {portfunction::kPrinter, 985, 986, "P&rinter:"},
    {portfunction::kNoProtocol, 987, 988, "&No protocol mode:"},
    {portfunction::kTools, kToolsLabel, kToolsCombo, "&HMI Tools:"},
    {portfunction::kController, 989, 990, "&Controller:"},
    {portfunction::kTransparentMode, 991, 992, "&Transparent mode:"},
    {portfunction::kNetwork, 995, 996, "Net&work:"},
    {portfunction::kTCPIP1, 997, 998, "TCP/IP Connection &1:"},
    {portfunction::kTCPIP2, 999, 1000, "TCP/IP Connection &2:"},
    {portfunction::kModem, 1001, 1002, "&Modem:"},
};

namespace {

using S = CDiaPortSelections;

// Top to bottom: controller, transparent mode, printer, no protocol mode,
// tools, network, the two TCP/IP connections, modem.
constexpr int kShownOrder[9] = {3, 4, 0, 1, 2, 5, 6, 7, 8};

std::vector<ControlSpec> SelectionControls() {
  std::vector<ControlSpec> c;
  int y = 7;
  // kShownOrder holds indexes into kRows, so the screen order can change without touching the
  // order of the checks. The first index, 3, puts the controller on top at y 7; the ninth row
  // lands at 7 + 8 * 17 = 143.
  for (int i : kShownOrder) {
    const S::Row& r = S::kRows[i];
    c.push_back({r.label, ControlKind::Static, r.text, 7, y + 2, 90, 8});
    c.push_back({r.combo, ControlKind::ComboDropList, nullptr, 100, y, 90, 120});
    y += 17;
  }
  c.push_back({1, ControlKind::DefPushButton, "OK", 200, 6, 50, 14});
  c.push_back({2, ControlKind::PushButton, "Cancel", 200, 24, 50, 14});
  return c;
}
const std::vector<ControlSpec> kSelectionControls = SelectionControls();
// The height, 7 + 17 * 9 + 4 = 164, follows the row step of 17 and the nine rows; change them
// together.
const DialogTemplate kSelectionTemplate{S::kTemplateId, "Port selections", 257, 7 + 17 * 9 + 4,
                                        kSelectionControls};

}  // namespace

// The dialog keeps a reference to live, which must outlive it.
CDiaPortSelections::CDiaPortSelections(DPortSel& live, QWidget* parent)
    : CDiaGeneral(&kSelectionTemplate, parent), live_(live), copy_(std::make_unique<DPortSel>()) {
  copy_->CopyFrom(live_);
  // The copy finds the setup's cards through the live object's owner.
  copy_->SetOwner(live_.GetOwner());
  for (const Row& r : kRows)
    if (auto* combo = FindControlAs<QComboBox>(*this, r.combo)) {
      const int function = r.function;
      // The activated signal comes from a user's choice and not from a selection made in code, so
      // ShowCombos can reselect every combo without calling ExchangePort again.
      connect(combo, &QComboBox::activated, this, [this, function] { ExchangePort(function); });
    }
}

// Defined here because the header only declares DPortSel, and unique_ptr needs the complete type
// to delete it.
CDiaPortSelections::~CDiaPortSelections() = default;

// Active functions get their choices from the copy's property; inactive ones are greyed together
// with their label.
void CDiaPortSelections::Init() {
  for (const Row& r : kRows) {
    PortFunctionProperty* p = copy_->GetFunctionProperty(r.function);
    auto* combo = FindControlAs<QComboBox>(*this, r.combo);
    if (!p || !combo) continue;
    if (p->IsActive()) {
      combo->clear();
      BindComboToProperty(*p, *combo);
    } else {
      combo->setEnabled(false);
      if (QWidget* label = Control(r.label)) label->setEnabled(false);
    }
  }
  TerminalModel* terminal = GetCurrentTerminal();
  if (terminal && terminal->IsSecondBrand())
    if (auto* label = qobject_cast<QLabel*>(Control(kToolsLabel))) label->setText(QStringLiteral("&KELVRA Tools:"));
}

// Carries the shown texts into the copy, converted to the terminal's OEM characters. Inactive
// functions are skipped and keep their value.
void CDiaPortSelections::ReadCombos() {
  for (const Row& r : kRows) {
    PortFunctionProperty* p = copy_->GetFunctionProperty(r.function);
    auto* combo = FindControlAs<QComboBox>(*this, r.combo);
    if (p && combo && p->IsActive()) p->SetAndGetText(AnsiToTerminalOem(ToAnsi(combo->currentText())));
  }
}

void CDiaPortSelections::ShowCombos() {
  for (const Row& r : kRows) {
    PortFunctionProperty* p = copy_->GetFunctionProperty(r.function);
    auto* combo = FindControlAs<QComboBox>(*this, r.combo);
    if (p && combo && p->IsActive()) SelectComboFromProperty(*p, *combo);
  }
}

void CDiaPortSelections::ExchangePort(int function) {
  PortFunctionProperty* p = copy_->GetFunctionProperty(function);
  const Row* row = nullptr;
  for (const Row& r : kRows)
    if (r.function == function) row = &r;
  auto* combo = row ? FindControlAs<QComboBox>(*this, row->combo) : nullptr;
  if (!p || !combo) return;
  // The probe turns the chosen text into a port number without touching the copy's own property.
  PortFunctionProperty probe(*p);
  probe.SetAndGetText(AnsiToTerminalOem(ToAnsi(combo->currentText())));
  const int32_t port = probe.GetValue();
  // The copy must know what all the combos show before it settles collisions, and the combos are
  // refreshed only after it has, since AssignPort may move other functions.
  ReadCombos();
  copy_->AssignPort(p, port);
  ShowCombos();
}

// Tests every text before writing one, so a bad text leaves the copy as it was and gets the focus.
// Only then is the copy filled and checked as a whole, because a conflict between functions shows
// only with all values in place.
bool CDiaPortSelections::Validate() {
  for (const Row& r : kRows) {
    PortFunctionProperty* p = copy_->GetFunctionProperty(r.function);
    auto* combo = FindControlAs<QComboBox>(*this, r.combo);
    if (!p || !combo || !p->IsActive()) continue;
    if (!p->IsValidText(AnsiToTerminalOem(ToAnsi(combo->currentText())))) {
      FocusAndSelect(combo);
      return false;
    }
  }
  ReadCombos();
  Property* failing = nullptr;
  if (copy_->Validate(&failing)) return true;
  if (failing) FocusAndSelect(Control(kToolsCombo));
  return false;
}

void CDiaPortSelections::Store() {
  ReadCombos();
  // A TCP/IP connection that has just taken a serial port gives that port
  // a network link's line settings.
  copy_->ApplyNetPortDefaults(live_);
  // Comes last: the call above needs live_ as it was before the edit to tell which connection is
  // new on its port.
  live_.CopyFrom(*copy_);
}
