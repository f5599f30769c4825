/*
 * Describes four small setup dialogs mostly as data: a template places the controls, field rows
 * tie a property key to a control, and a spec joins the two for the field-row base class, which
 * does the loading, checking and storing. Each constructor passes its spec, the setup object and
 * whether to edit that object in place or on a copy. The code beyond the tables covers what rows
 * can't express: finding the object in the current setup, telling the views, stepping the station
 * number and aligning labels. Tables precede the specs that use them, as their initialization runs
 * in that order.
 */
#include "dialogs/setup/PortFunctionDialogs.h"

#include <QLabel>
#include <QLineEdit>

#include <vector>

#include "app/ChildFrame.h"
#include "model/contents/ProjectAccess.h"
#include "terminal/setup/DCommPort.h"
#include "terminal/setup/DSetup.h"
#include "terminal/setup/DSetupOnline.h"
#include "terminal/setup/DSetupPeripherals.h"
#include "terminal/setup/network/NetServiceKinds.h"
#include "ui/UpDownArrows.h"

namespace {

using M = CDiaModemSetting;
using R = SetupFieldRow;

// ----------------------------------------------------------- templates

constexpr SetupSignalFieldRow kNoProtocolSignals[] = {
    {"NoProtCtrl", 155, CDiaNoProtocolMode::kControlEdit, 163, 146},
    {"NoProtOn", 990, CDiaNoProtocolMode::kOnEdit, 992, 993},
};
// The row serves twice: AppendSignalControls takes the control ids from it for the template, and
// the spec hands the same row to the base dialog, so both use the same ids.
constexpr SetupSignalFieldRow kModemSignals[] = {{"ControlBlockReg", 972, M::kControlEdit, 907, 974}};

// A signal row's controls from (x, y): label, address, "I/O" and name, the
// label as wide as labelWidth.
void AppendSignalControls(std::vector<ControlSpec>& c, const SetupSignalFieldRow& row, const char* text, int x, int y,
                          int labelWidth, int nameWidth, uint32_t nameStyle) {
  // With x 7 and a label width of 65 the edit starts at 75, the button at 158 and the name at 186.
  // In the modem dialog this lines the edit up with the Init and Timeout edits, also at 75.
  const int edit = x + labelWidth + 3;
  c.push_back({row.label, ControlKind::Static, text, x, y + 2, labelWidth, 8});
  c.push_back({row.edit, ControlKind::Edit, nullptr, edit, y, 80, 12});
  // One unit higher and two taller than the edit, which centres the button on it.
  c.push_back({row.button, ControlKind::PushButton, "I/O", edit + 83, y - 1, 25, 14});
  c.push_back({row.name, ControlKind::Edit, nullptr, edit + 111, y, nameWidth, 12, nameStyle});
}

std::vector<ControlSpec> NoProtocolControls() {
  std::vector<ControlSpec> c;
  AppendSignalControls(c, kNoProtocolSignals[0], "No prot. c&trl. reg:", 7, 7, 78, 80, kStyleReadOnly);
  AppendSignalControls(c, kNoProtocolSignals[1], "No protocol on signal:", 7, 25, 78, 80, kStyleReadOnly);
  c.push_back({1, ControlKind::DefPushButton, "OK", 88, 46, 50, 14});
  c.push_back({2, ControlKind::PushButton, "Cancel", 148, 46, 50, 14});
  return c;
}
const std::vector<ControlSpec> kNoProtocolControls = NoProtocolControls();
const DialogTemplate kNoProtocolTemplate{CDiaNoProtocolMode::kTemplateId, "No protocol mode", 286, 67,
                                         kNoProtocolControls};

// UDP opens the radio group and TCP continues it. The Protocol field row names the first radio, so
// the order here decides which index each choice has.
const ControlSpec kTransparentControls[] = {
    {-1, ControlKind::Static, "&Port number:", 7, 9, 60, 8},
    {CDiaSetupTransparentMode::kPort, ControlKind::Edit, nullptr, 70, 7, 50, 12, kStyleDigits},
    {CDiaSetupTransparentMode::kUDP, ControlKind::RadioButton, "&UDP", 14, 26, 40, 10, kStyleGroup},
    {CDiaSetupTransparentMode::kTCP, ControlKind::RadioButton, "&TCP", 70, 26, 40, 10},
    {1, ControlKind::DefPushButton, "OK", 14, 44, 50, 14},
    {2, ControlKind::PushButton, "Cancel", 70, 44, 50, 14},
};
const DialogTemplate kTransparentTemplate{CDiaSetupTransparentMode::kTemplateId, "Setup Transparent Mode", 134, 65,
                                          kTransparentControls};

// The kUpDown frame is only a place holder: the constructor puts the arrows into it.
const ControlSpec kStationControls[] = {
    {-1, ControlKind::Static, "Station :", 7, 9, 35, 8},
    {CDiaStationNumber::kStation, ControlKind::Edit, nullptr, 45, 7, 40, 12},
    {CDiaStationNumber::kUpDown, ControlKind::Frame, nullptr, 85, 7, 10, 12},
    {1, ControlKind::DefPushButton, "OK", 110, 6, 50, 14},
    {2, ControlKind::PushButton, "Cancel", 110, 24, 50, 14},
};
const DialogTemplate kStationTemplate{CDiaStationNumber::kTemplateId, "Dialog", 167, 45, kStationControls};

// The phone numbers in two columns of five.
constexpr int kPhoneRows = 5;
// Together with the step this sets the rows at 76, 92, 108, 124 and 140. The group box around them
// starts at 62 and is 5 * 16 + 20 = 100 high, so it ends at 162, inside the dialog's 170.
constexpr int kPhoneTop = 76;
constexpr int kPhoneStep = 16;
// The tenth label underlines its 0, since 1 is already the shortcut of the first.
constexpr const char* kPhoneLabels[DSetupModem::kPhoneNumbers] = {"&1:", "&2:", "&3:", "&4:", "&5:",
                                                                  "&6:", "&7:", "&8:", "&9:", "1&0:"};

std::vector<ControlSpec> ModemControls() {
  std::vector<ControlSpec> c;
  // The name field has no read-only style here, unlike the two rows of the no protocol dialog.
  AppendSignalControls(c, kModemSignals[0], "&Control block reg:", 7, 7, 65, 97, kStyleNone);
  c.insert(c.end(), {
      {912, ControlKind::Static, "&Init:", 7, 27, 65, 8},
      {M::kInit, ControlKind::Edit, nullptr, 75, 25, 208, 12},
      {202, ControlKind::Static, "&Timeout (s):", 7, 45, 65, 8},
      {M::kTimeOut, ControlKind::Edit, nullptr, 75, 43, 40, 12, kStyleDigits},
      {914, ControlKind::GroupBox, "Phone No", 7, 62, 204, kPhoneRows * kPhoneStep + 20},
  });
  for (int i = 0; i < DSetupModem::kPhoneNumbers; ++i) {
    // Index 7, the eighth number, goes to the right column at x 110 and to row 7 % 5 = 2, so y is
    // 76 + 2 * 16 = 108.
    const int x = i < kPhoneRows ? 13 : 110;
    const int y = kPhoneTop + (i % kPhoneRows) * kPhoneStep;
    // Label ids run from 915 and edit ids from 925, so ten numbers fill the gap exactly; an
    // eleventh label would take the id of the first edit.
    c.push_back({M::kFirstPhoneLabel + i, ControlKind::Static, kPhoneLabels[i], x, y + 2, 14, 8});
    c.push_back({M::kFirstPhone + i, ControlKind::Edit, nullptr, x + 17, y, 78, 12});
  }
  c.push_back({M::kDialGroup, ControlKind::GroupBox, "Dial mode", 217, 62, 66, 42});
  c.push_back({M::kPulse, ControlKind::RadioButton, "&Pulse", 224, 75, 50, 10, kStyleGroup});
  c.push_back({M::kTone, ControlKind::RadioButton, "Tone", 224, 89, 50, 10});
  c.push_back({1, ControlKind::DefPushButton, "OK", 226, 126, 50, 14});
  c.push_back({2, ControlKind::PushButton, "Cancel", 226, 144, 50, 14});
  return c;
}
const std::vector<ControlSpec> kModemControls = ModemControls();
const DialogTemplate kModemTemplate{M::kTemplateId, "Modem Setting", 290, 170, kModemControls};

// -------------------------------------------------------------- tables

const FieldRowDialogSpec kNoProtocolSpec{kNoProtocolTemplate, {}, kNoProtocolSignals};

// The port row names just its control. The protocol row points at the first radio and needs the
// two maps, because the property holds a value while the radios give an index.
constexpr R kTransparentFields[] = {
    {"NetServicePort", kFieldUnsigned, kDataUnsigned, CDiaSetupTransparentMode::kPort},
    {.key = "Protocol", .propertyKind = kFieldChoice, .dataKind = kDataInt, .control = CDiaSetupTransparentMode::kUDP,
     .indexToValue = &RadioIndexToValue, .valueToIndex = &ValueToRadioIndex},
};
const FieldRowDialogSpec kTransparentSpec{kTransparentTemplate, kTransparentFields};

// Typed numbers have the same bounds, 0 to kMaxStation, as the arrows in Step.
constexpr R kStationFields[] = {
    {.key = "Station", .propertyKind = kFieldUnsigned, .dataKind = kDataUnsigned,
     .control = CDiaStationNumber::kStation, .minValue = 0, .maxValue = CDiaStationNumber::kMaxStation},
};
const FieldRowDialogSpec kStationSpec{kStationTemplate, kStationFields};

// Built by a function because the phone rows come from a loop. The dial mode row lists both radios
// as its choices and takes the group box as its label.
std::vector<R> ModemFields() {
  std::vector<R> f = {
      {.key = "DialMode", .propertyKind = kFieldChoice, .dataKind = kDataInt, .control = M::kPulse,
       .label = M::kDialGroup, .indexToValue = &RadioIndexToValue, .valueToIndex = &ValueToRadioIndex,
       .choices = {M::kPulse, M::kTone}},
      {.key = "Init", .propertyKind = kFieldString, .dataKind = kDataText, .control = M::kInit, .label = 912,
       .textLimit = R::kLimitOfProperty},
      {.key = "TimeOut", .propertyKind = kFieldUnsigned, .dataKind = kDataUnsigned, .control = M::kTimeOut,
       .label = 202, .minValue = M::kMinTimeOut, .maxValue = M::kMaxTimeOut},
  };
  // All phone rows share one key, and element tells them apart. The last, index 9, has edit 934
  // and label 924 and is shown as 10.
  for (int i = 0; i < DSetupModem::kPhoneNumbers; ++i)
    f.push_back({.key = "PhoneNo", .propertyKind = kFieldString, .dataKind = kDataText, .control = M::kFirstPhone + i,
                 .label = M::kFirstPhoneLabel + i, .textLimit = R::kLimitOfProperty, .element = i});
  return f;
}
// Has to be constructed before the spec below, which takes it.
const std::vector<R> kModemFields = ModemFields();
const FieldRowDialogSpec kModemSpec{kModemTemplate, kModemFields, kModemSignals};

}  // namespace

// ------------------------------------------------------ no protocol mode

CDiaNoProtocolMode::CDiaNoProtocolMode(DSetupNoProt& noProt, QWidget* parent)
    : CDiaFieldRows(kNoProtocolSpec, noProt, Editing::InPlace, parent), noProt_(noProt) {}

// Gives null when there is no current setup. The constructor takes a reference, so test the result
// before building the dialog.
DSetupNoProt* CDiaNoProtocolMode::Current() {
  DSetup* setup = GetCurrentSetup();
  return setup ? setup->GetNoProt() : nullptr;
}

// Editing is in place, so noProt_ is the setup's own object and already holds the new signals when
// the views are told.
void CDiaNoProtocolMode::AfterStore() { UpdateActiveDocumentViews(this, 19, &noProt_); }

// ----------------------------------------------------- transparent mode

CDiaSetupTransparentMode::CDiaSetupTransparentMode(DSetupNetServiceTranspMode& service, QWidget* parent)
    : CDiaFieldRows(kTransparentSpec, service, Editing::Copy, parent) {}

// ------------------------------------------------------- station number

CDiaStationNumber::CDiaStationNumber(DPTNPort& port, QWidget* parent)
    : CDiaFieldRows(kStationSpec, port, Editing::InPlace, parent) {
  // The arrows only report a direction; Step does the arithmetic and the limits.
  if (QWidget* place = Control(kUpDown)) AddUpDownArrows(*place, [this](int delta) { Step(delta); });
}

// Null without a current setup, as for the no protocol mode.
DPTNPort* CDiaStationNumber::Current() {
  DSetup* setup = GetCurrentSetup();
  return setup ? setup->GetPTNPort() : nullptr;
}

// Changes only the text in the edit; the port gets the number when the fields are stored. An empty
// or non-numeric text counts as 0, so one step up gives 1 and one step down gives -1, which wraps
// to 32. A typed 40 stepped down is 39, still over the limit, and becomes 0.
void CDiaStationNumber::Step(int delta) {
  auto* edit = FindControlAs<QLineEdit>(*this, kStation);
  if (!edit) return;
  int value = edit->text().trimmed().toInt() + delta;
  if (value < 0) value = kMaxStation;
  if (value > kMaxStation) value = 0;
  edit->setText(QString::number(value));
}

// --------------------------------------------------------- modem setting

CDiaModemSetting::CDiaModemSetting(DSetupModem& modem, QWidget* parent)
    : CDiaFieldRows(kModemSpec, modem, Editing::Copy, parent) {}

// The constructor edits a copy of what this returns; null again means no current setup.
DSetupModem* CDiaModemSetting::Current() {
  DSetup* setup = GetCurrentSetup();
  return setup ? setup->GetModem() : nullptr;
}

// The base call comes first and sets up the fields; the loop then only changes how the number
// labels look. Right alignment keeps each label next to its edit, though "10:" is wider than the
// others.
void CDiaModemSetting::Init() {
  CDiaFieldRows::Init();
  for (int i = 0; i < DSetupModem::kPhoneNumbers; ++i)
    if (auto* label = FindControlAs<QLabel>(*this, kFirstPhoneLabel + i))
      label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}
