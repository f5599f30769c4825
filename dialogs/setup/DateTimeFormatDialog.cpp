/*
 * Edits the clock part of a terminal setup. GetField pairs fifteen members with the properties of
 * clock_ for loading, validating and storing; the controller register goes through register_
 * instead, and the two clock radios through DoDataExchange. ApplyClockRules brings the clock
 * controls into line after a click on them. The summer-time buttons fill only the controls, by way
 * of SetSummerTime, so the setup itself changes first in Store. Store also seeds the two rule sets
 * in the profile.
 */
#include "dialogs/setup/DateTimeFormatDialog.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>

#include <cstdlib>
#include <span>

#include "app/ChildFrame.h"
#include "dialogs/setup/SetupDialogs.h"
#include "model/core/CurrentContext.h"
#include "model/core/DProject.h"
#include "model/core/IOProperty.h"
#include "model/core/KeyPredicates.h"
#include "model/core/OemText.h"
#include "platform/CRuntime.h"
#include "platform/Profile.h"
#include "platform/StringTable.h"
#include "terminal/setup/DSetupClock.h"
#include "ui/ComboBinding.h"
#include "ui/DialogTemplate.h"
#include "ui/FieldBinding.h"
#include "ui/IOSignalFieldGroup.h"
#include "ui/KeyFilters.h"

namespace {

using D = CDiaDateTimeFormat;

// kStyleGroup on Terminal opens the radio group, and Controller has to follow it: DoDataExchange
// addresses the pair through kTerminal and numbers them 0 and 1 in this order.
const ControlSpec kControls[] = {
    {D::kDateLabel, ControlKind::Static, "&Date format:", 7, 9, 60, 8},
    {D::kDate, ControlKind::ComboDropDown, nullptr, 70, 7, 70, 80},
    {D::kTimeLabel, ControlKind::Static, "&Time format:", 7, 25, 60, 8},
    {D::kTime, ControlKind::ComboDropDown, nullptr, 70, 23, 70, 80},
    {D::kClockGroup, ControlKind::GroupBox, "Cl&ock used", 150, 3, 66, 36},
    {D::kTerminal, ControlKind::RadioButton, "Ter&minal", 155, 14, 58, 10, kStyleGroup},
    {D::kController, ControlKind::RadioButton, "&Controller", 155, 26, 58, 10},
    {D::kDump, ControlKind::CheckBox, "&Clock -> Controller", 7, 44, 100, 10},
    {D::kIntervalLabel, ControlKind::Static, "&Update interval (seconds):", 7, 60, 100, 8},
    {D::kInterval, ControlKind::Edit, nullptr, 110, 58, 40, 12},
    {D::kRegisterLabel, ControlKind::Static, "Contro&ller register:", 7, 76, 70, 8},
    {D::kRegister, ControlKind::Edit, nullptr, 80, 74, 62, 12},
    {D::kRegisterButton, ControlKind::PushButton, "I/O", 144, 73, 20, 14},
    {D::kRegisterComment, ControlKind::Edit, nullptr, 166, 74, 94, 12, kStyleReadOnly},
    {D::kDaylight, ControlKind::Static, "Daylight saving", 7, 98, 70, 8},
    {D::kStartHeading, ControlKind::Static, "Start", 80, 98, 60, 8},
    {D::kEndHeading, ControlKind::Static, "End", 150, 98, 60, 8},
    {D::kWDayLabel, ControlKind::Static, "Day of &week:", 7, 112, 70, 8},
    {D::kStartWDay, ControlKind::ComboDropList, nullptr, 80, 110, 64, 100},
    {D::kEndWDay, ControlKind::ComboDropList, nullptr, 150, 110, 64, 100},
    {D::kOrderLabel, ControlKind::Static, "Week In &Month:", 7, 128, 70, 8},
    {D::kStartOrder, ControlKind::ComboDropList, nullptr, 80, 126, 64, 100},
    {D::kEndOrder, ControlKind::ComboDropList, nullptr, 150, 126, 64, 100},
    {D::kMonthLabel, ControlKind::Static, "Mont&h:", 7, 144, 70, 8},
    {D::kStartMonth, ControlKind::ComboDropList, nullptr, 80, 142, 64, 120},
    {D::kEndMonth, ControlKind::ComboDropList, nullptr, 150, 142, 64, 120},
    {D::kHourLabel, ControlKind::Static, "Ho&ur:", 7, 160, 70, 8},
    {D::kStartHour, ControlKind::Edit, nullptr, 80, 158, 30, 12},
    {D::kEndHour, ControlKind::Edit, nullptr, 150, 158, 30, 12},
    {D::kAdjustLabel, ControlKind::Static, "&Adjust:", 7, 176, 70, 8},
    {D::kStartAdjust, ControlKind::Edit, nullptr, 80, 174, 30, 12},
    {D::kEndAdjust, ControlKind::Edit, nullptr, 150, 174, 30, 12},
    {D::kSetDefault, ControlKind::PushButton, "Set Default", 222, 126, 50, 14},
    {D::kEurope, ControlKind::PushButton, "Europe", 222, 142, 50, 14},
    {D::kUS, ControlKind::PushButton, "U.S.", 222, 158, 50, 14},
    {1, ControlKind::DefPushButton, "OK", 222, 7, 50, 14},
    {2, ControlKind::PushButton, "Cancel", 222, 24, 50, 14},
};
const DialogTemplate kTemplate{D::kTemplateId, "Date / Time Format", 279, 196, kControls};

constexpr const char* kDateFormats[] = {"YY-MM-DD", "YYMMDD", "DD.MM.YY", "DD/MM/YY", "MM/DD/YY"};
constexpr const char* kTimeFormats[] = {"HH:MM:SS", "HH:MM"};

// The ten keys of a rule set, in the order of the summer-time controls, and
// their defaults in both sets (string ids for the choice texts).
struct RuleKey {
  // SeedRuleSets looks up the first key by its literal spelling, so a renamed key has to change in
  // both places.
  const char* key;
  int control;
  // A nonzero id takes the default from the string table. With 0 the literal in europe or us is
  // used and must not be null, since RuleDefault builds a std::string from it.
  uint32_t europeId;
  uint32_t usId;
  const char* europe;
  const char* us;
};
// Values are matched to rows by position, so a reordered row needs the same change in the list
// LoadDefaults builds. The two sets differ in three rows: the start order, the start month and the
// end hour, 3 against 2.
constexpr RuleKey kRuleKeys[10] = {
    {"StartWday", D::kStartWDay, 11278, 11278, nullptr, nullptr},
    {"StartOrderWDay", D::kStartOrder, 11295, 11291, nullptr, nullptr},
    {"StartMonth", D::kStartMonth, 11281, 11282, nullptr, nullptr},
    {"EndWDay", D::kEndWDay, 11278, 11278, nullptr, nullptr},
    {"EndOrderWDay", D::kEndOrder, 11295, 11295, nullptr, nullptr},
    {"EndMonth", D::kEndMonth, 11288, 11288, nullptr, nullptr},
    {"StartHour", D::kStartHour, 0, 0, "2", "2"},
    {"StartAdjust", D::kStartAdjust, 0, 0, "+1", "+1"},
    {"EndHour", D::kEndHour, 0, 0, "3", "2"},
    {"EndAdjust", D::kEndAdjust, 0, 0, "-1", "-1"},
};
constexpr const char* kEuropeSection = "EurSummerTime";
constexpr const char* kUSSection = "USSummerTime";

// Gives the text in the terminal's OEM character set, from which SetSummerTime converts back. The
// numeric literals are plain ASCII and skip the conversion.
std::string RuleDefault(const RuleKey& k, bool us) {
  const uint32_t id = us ? k.usId : k.europeId;
  if (id) return AnsiToTerminalOem(LoadString(id));
  return us ? k.us : k.europe;
}

// An adjustment of whole hours ahead shows its sign.
void SignPositive(QLineEdit* edit) {
  if (!edit) return;
  const std::string text = ToAnsi(edit->text());
  char* end = nullptr;
  const long v = std::strtol(text.c_str(), &end, 10);
  // The number must use up the whole text: "1" becomes "+1", while "1.5" stops at the point and
  // stays as it is, as do "0", "-1" and an empty edit.
  if (end && end != text.c_str() && *end == '\0' && v > 0) edit->setText(QStringLiteral("+%1").arg(v));
}

}  // namespace

CDiaDateTimeFormat::CDiaDateTimeFormat(DSetupClock& clock, QWidget* parent)
    : CDiaGeneral(&kTemplate, parent), clock_(clock), register_(std::make_unique<IOSignalFieldGroup>()) {
  // Qt emits clicked for the user's clicks but not for setChecked, so unticking the copy box
  // inside ApplyClockRules does not call the rules again.
  for (int id : {kDump, kTerminal, kController})
    if (auto* b = qobject_cast<QAbstractButton*>(Control(id)))
      connect(b, &QAbstractButton::clicked, this, [this] { ApplyClockRules(); });
  auto button = [this](int id, auto action) {
    if (auto* b = qobject_cast<QAbstractButton*>(Control(id))) connect(b, &QAbstractButton::clicked, this, action);
  };
  button(kEurope, [this] { LoadRuleSet(kEuropeSection); });
  button(kUS, [this] { LoadRuleSet(kUSSection); });
  button(kSetDefault, [this] { LoadDefaults(); });
}

// IOSignalFieldGroup is a complete type only in this source, and deleting the unique_ptr member
// needs that.
CDiaDateTimeFormat::~CDiaDateTimeFormat() = default;

bool CDiaDateTimeFormat::GetField(int index, FieldDesc& field) {
  DSetupClock& c = clock_;
  auto choice = [&](std::string* v, EnumProperty& p, int control) {
    field.SetTextData(v);
    field.SetChoiceProperty(&p);
    field.SetWindow(Control(control));
  };
  switch (index) {
    case 0:
      field.SetTextData(&date_);
      field.SetStringProperty(&c.DateFormat());
      field.SetKeyFilter(&AcceptDateFormatChar);
      field.SetTextLimit(static_cast<int>(c.DateFormat().GetMaxLength()));
      field.SetWindow(Control(kDate));
      field.AddDependentControl(Control(kDateLabel));
      break;
    case 1:
      field.SetTextData(&time_);
      field.SetStringProperty(&c.TimeFormat());
      field.SetKeyFilter(&AcceptTimeFormatChar);
      field.SetTextLimit(static_cast<int>(c.TimeFormat().GetMaxLength()));
      field.SetWindow(Control(kTime));
      field.AddDependentControl(Control(kTimeLabel));
      break;
    case 2:
      field.SetIntData(&dump_);
      field.SetBoolProperty(&c.DumpToDevice());
      field.SetWindow(Control(kDump));
      break;
    case 3:
      field.SetIntData(&interval_);
      field.SetSignedProperty(&c.Interval());
      field.SetTextLimit(6);
      field.SetWindow(Control(kInterval));
      field.AddDependentControl(Control(kIntervalLabel));
      break;
    case 4:
      // The radios show the flag the other way round from their order;
      // DoDataExchange turns one into the other.
      field.SetIntData(&terminalClock_);
      // No window is set for this field, which is one reason Validate tests GetWindow for null
      // before it moves the focus.
      field.SetBoolProperty(&c.UseTermClock());
      field.AddDependentControl(Control(kClockGroup));
      field.AddDependentControl(Control(kTerminal));
      field.AddDependentControl(Control(kController));
      break;
    case 5:
      choice(&startWDay_, c.StartWDay(), kStartWDay);
      for (int id : {kWDayLabel, kStartHeading, kEndHeading, kDaylight}) field.AddDependentControl(Control(id));
      break;
    case 6:
      choice(&startOrder_, c.StartOrderWDay(), kStartOrder);
      field.AddDependentControl(Control(kOrderLabel));
      break;
    case 7:
      choice(&startMonth_, c.StartMonth(), kStartMonth);
      for (int id : {kSetDefault, kEurope, kUS}) field.AddDependentControl(Control(id));
      break;
    case 8:
      choice(&endWDay_, c.EndWDay(), kEndWDay);
      field.AddDependentControl(Control(kMonthLabel));
      break;
    case 9:
      choice(&endOrder_, c.EndOrderWDay(), kEndOrder);
      break;
    case 10:
      choice(&endMonth_, c.EndMonth(), kEndMonth);
      field.AddDependentControl(Control(kEndHeading));
      break;
    case 11:
      field.SetUnsignedData(&startHour_);
      field.SetUnsignedProperty(&c.StartHour());
      field.SetTextLimit(5);
      field.SetWindow(Control(kStartHour));
      field.AddDependentControl(Control(kHourLabel));
      break;
    case 12:
      field.SetDoubleData(&startAdjust_);
      field.SetRealProperty(&c.StartAdjust());
      field.SetWindow(Control(kStartAdjust));
      field.AddDependentControl(Control(kAdjustLabel));
      break;
    case 13:
      field.SetUnsignedData(&endHour_);
      field.SetUnsignedProperty(&c.EndHour());
      field.SetTextLimit(5);
      field.SetWindow(Control(kEndHour));
      break;
    case 14:
      field.SetDoubleData(&endAdjust_);
      field.SetRealProperty(&c.EndAdjust());
      field.SetWindow(Control(kEndAdjust));
      break;
    default:
      return false;
  }
  field.SetDialog(this);
  return true;
}

bool CDiaDateTimeFormat::DoDataExchange(bool save) {
  // Loading translates before the exchange and saving after it. A flag of 1 selects radio 0,
  // Terminal, and a flag of 0 selects radio 1, Controller.
  if (!save) clockRadio_ = terminalClock_ ? 0 : 1;
  if (!CDiaGeneral::DoDataExchange(save)) return false;
  if (!ExchangeControls(*this, {{kTerminal, kDataInt, &clockRadio_}}, save)) return false;
  // No radio checked keeps the stored choice.
  if (save && clockRadio_ >= 0) terminalClock_ = clockRadio_ == 0 ? 1 : 0;
  return true;
}

void CDiaDateTimeFormat::Init() {
  register_->AttachAndLoad(Control(kRegisterLabel), FindControlAs<QLineEdit>(*this, kRegister),
                           Control(kRegisterButton), nullptr, nullptr, Control(kRegisterComment), &clock_.IODump());
  // The register has to be attached by now, because the rules enable or disable it.
  ApplyClockRules();
  auto fillFormats = [this](int id, std::span<const char* const> formats, const std::string& current,
                            KeyPredicate keys) {
    auto* combo = FindControlAs<QComboBox>(*this, id);
    if (!combo) return;
    combo->clear();
    for (const char* f : formats) combo->addItem(QString::fromLatin1(f));
    // The first item added to an empty combo becomes current and puts its text in the edit, so the
    // loaded value goes in last. It may be a format that is not in the list.
    combo->setEditText(FromAnsi(current));
    // The format's own letters and separators only, typed into the combo.
    SubclassEditProc(combo, keys);
  };
  fillFormats(kDate, kDateFormats, date_, &AcceptDateFormatChar);
  fillFormats(kTime, kTimeFormats, time_, &AcceptTimeFormatChar);
  DSetupClock& c = clock_;
  struct Choice {
    int id;
    EnumProperty& property;
  };
  for (const Choice& ch : {Choice{kStartWDay, c.StartWDay()}, Choice{kStartOrder, c.StartOrderWDay()},
                           Choice{kStartMonth, c.StartMonth()}, Choice{kEndWDay, c.EndWDay()},
                           Choice{kEndOrder, c.EndOrderWDay()}, Choice{kEndMonth, c.EndMonth()}})
    if (auto* combo = FindControlAs<QComboBox>(*this, ch.id)) {
      combo->clear();
      BindComboToProperty(ch.property, *combo);
    }
  SignPositive(FindControlAs<QLineEdit>(*this, kStartAdjust));
  SignPositive(FindControlAs<QLineEdit>(*this, kEndAdjust));
}

// Works down a chain: the clock in use decides whether the copy may be ticked, and the tick
// decides whether the interval and the register can be edited. PrepareAllFields comes first so
// that the states set here are the ones that remain.
void CDiaDateTimeFormat::ApplyClockRules() {
  PrepareAllFields();
  const bool supported = TermClockProperty::ControllerGivesClock();
  const bool active = clock_.UseTermClock().IsActive();
  auto* terminal = qobject_cast<QAbstractButton*>(Control(kTerminal));
  auto* controller = qobject_cast<QAbstractButton*>(Control(kController));
  auto* dump = qobject_cast<QAbstractButton*>(Control(kDump));
  if (!terminal || !controller || !dump) return;
  // With both flags true the user's choice stands. If only the setting is active, Terminal is
  // forced and Controller is disabled. If only the controller's clock is supported, Controller is
  // forced and Terminal is disabled. With neither, both radios are unchecked and disabled, the
  // case in which DoDataExchange can find no radio checked and keeps the stored choice.
  if (!supported || !active) {
    const bool onTerminal = !supported && active;
    setupdialogs::SetRadioChecked(*this, kController, supported);
    setupdialogs::SetRadioChecked(*this, kTerminal, onTerminal);
    controller->setEnabled(supported);
    terminal->setEnabled(onTerminal);
  }
  // The copy needs the terminal's own clock. The tick goes before copying is worked out below, so
  // a switch to Controller also disables the interval and the register in the same pass.
  if (!terminal->isChecked()) dump->setChecked(false);
  dump->setEnabled(clock_.DumpToDevice().IsActive() && terminal->isChecked());
  const bool copying = dump->isEnabled() && dump->isChecked();
  const bool interval = copying && clock_.Interval().IsActive();
  for (int id : {kIntervalLabel, kInterval})
    if (QWidget* w = Control(id)) w->setEnabled(interval);
  register_->Enable(copying && clock_.IODump().IsActive());
}

// Expects OEM texts in kRuleKeys order. The first six rows are combos, set by finding the item;
// the last four are edits and take the text directly.
void CDiaDateTimeFormat::SetSummerTime(const std::string (&values)[10]) {
  for (size_t i = 0; i < 10; ++i) {
    const QString text = FromAnsi(TerminalOemToAnsi(values[i]));
    if (auto* combo = FindControlAs<QComboBox>(*this, kRuleKeys[i].control)) {
      int found = -1;
      for (int j = 0; j < combo->count() && found < 0; ++j)
        if (combo->itemText(j).compare(text, Qt::CaseInsensitive) == 0) found = j;
      // A text that matches no item leaves found at -1, which clears the selection instead of
      // keeping the previous choice.
      combo->setCurrentIndex(found);
    } else if (auto* edit = FindControlAs<QLineEdit>(*this, kRuleKeys[i].control)) {
      edit->setText(text);
    }
  }
}

void CDiaDateTimeFormat::LoadRuleSet(const char* section) {
  const bool us = std::string(section) == kUSSection;
  std::string values[10];
  // Each entry has its own fallback, so a partly filled section still gives ten values: without
  // EndHour, the European set gets "3" and the U.S. set "2".
  for (size_t i = 0; i < 10; ++i)
    values[i] = Profile::App().GetProfileString(section, kRuleKeys[i].key, RuleDefault(kRuleKeys[i], us));
  SetSummerTime(values);
}

void CDiaDateTimeFormat::LoadDefaults() {
  // A separate setup supplies the defaults, so clock_ keeps its values until Store and Cancel can
  // still drop the change.
  DSetupClock fresh;
  fresh.Reset();
  const std::string values[10] = {
      fresh.StartWDay().ToString(), fresh.StartOrderWDay().ToString(), fresh.StartMonth().ToString(),
      fresh.EndWDay().ToString(),   fresh.EndOrderWDay().ToString(),   fresh.EndMonth().ToString(),
      fresh.StartHour().ToString(), fresh.StartAdjust().ToString(),    fresh.EndHour().ToString(),
      fresh.EndAdjust().ToString(),
  };
  SetSummerTime(values);
  // These adjustments were formatted from numbers, so the plus sign is added here; the built-in
  // rule set defaults already carry it.
  SignPositive(FindControlAs<QLineEdit>(*this, kStartAdjust));
  SignPositive(FindControlAs<QLineEdit>(*this, kEndAdjust));
}

bool CDiaDateTimeFormat::Validate() {
  FieldDesc failing;
  if (!ValidateAllFields(failing)) {
    if (QWidget* control = failing.GetWindow()) FocusAndSelect(control);
    return false;
  }
  // An inactive register signal is not checked, so its content cannot keep the dialog open.
  return !register_->IsSignalActive() || register_->Check(true);
}

void CDiaDateTimeFormat::Store() {
  StoreAllFields();
  // What the radios could not show (the choice inactive on this terminal)
  // still follows the driver.
  clock_.UseTermClock().ApplyDriverRule();
  register_->Exchange(true);
  // Tested only after the fields, the driver rule and the register are written, so the check sees
  // the new setup. The size is recomputed before the views are told.
  if (DProject* project = GetCurrentProject(); project && project->AnyBlockInconsistent()) {
    project->RecomputeSize();
    UpdateActiveDocumentViews(this, 4, nullptr);
  }
  SeedRuleSets();
}

void CDiaDateTimeFormat::SeedRuleSets() {
  Profile& profile = Profile::App();
  // One entry stands for both sets: any text in the European StartWday leaves all twenty entries
  // alone, which keeps what the user has changed there. If it is empty, both sections are written
  // in full, over whatever their other entries held.
  if (!profile.GetProfileString(kEuropeSection, "StartWday").empty()) return;
  for (const RuleKey& k : kRuleKeys) {
    profile.WriteProfileString(kEuropeSection, k.key, RuleDefault(k, false));
    profile.WriteProfileString(kUSSection, k.key, RuleDefault(k, true));
  }
}

// Unlike the notice in Store, which goes out only for an inconsistent block, this one does not
// depend on the project's state and passes the clock setup along.
void CDiaDateTimeFormat::AfterStore() { UpdateActiveDocumentViews(this, 19, &clock_); }
