/*
 * Backs three setup dialogs with templates laid out in code and working copies of the setup's
 * properties. Text or flags are read from the properties into members, shown in the controls,
 * checked, and written back in Store. The country dialog walks its two rows by itself through
 * Fields(), while the online and terminal dialogs describe each control in GetField and leave the
 * work to the field helpers of CDiaGeneral. Inside the country dialog the order matters: Init
 * selects the text that PreInitDialog loaded, and Validate and Store use the text that
 * DoDataExchange took from the combos.
 */
#include "dialogs/setup/OptionDialogs.h"

#include <QComboBox>

#include "app/ChildFrame.h"
#include "dialogs/setup/SetupDialogs.h"
#include "terminal/models/ModelTraits.h"
#include "model/core/CurrentContext.h"
#include "model/core/OemText.h"
#include "terminal/setup/DSetupCountry.h"
#include "terminal/setup/DSetupOnline.h"
#include "ui/ColorButton.h"
#include "ui/ComboBinding.h"
#include "ui/DialogTemplate.h"
#include "ui/FieldBinding.h"


// Country Settings.

namespace {

using C = CDiaCountrySettings;
// Ids 1 and 2 are the OK and Cancel buttons in each of the three tables, so a new control must not
// take them.
const ControlSpec kCountryControls[] = {
    {C::kLanguageLabel, ControlKind::Static, "&Language:", 7, 9, 56, 8},
    {C::kLanguage, ControlKind::ComboDropDown, nullptr, 66, 7, 90, 120},
    {C::kCharsetLabel, ControlKind::Static, "&Character set:", 7, 27, 56, 8},
    {C::kCharset, ControlKind::ComboDropDown, nullptr, 66, 25, 90, 120},
    {1, ControlKind::DefPushButton, "OK", 166, 6, 50, 14},
    {2, ControlKind::PushButton, "Cancel", 166, 24, 50, 14},
};
const DialogTemplate kCountryTemplate{C::kTemplateId, "Country Settings", 223, 47, kCountryControls};

}  // namespace

CDiaCountrySettings::CDiaCountrySettings(DSetupCountry& country, QWidget* parent)
    : CDiaGeneral(&kCountryTemplate, parent), country_(country) {}

// Language first, then the character set: the order of loading and checks.
struct CDiaCountrySettings::Field {
  int label, combo;
  EnumProperty& property;
  // A reference to language_ or charset_, so writing through a const Field in a loop still changes
  // the dialog's member.
  std::string& text;
};

// Builds the rows anew on each call. They hold just ids and references into this dialog and its
// setup part, so a Field must not outlive either.
std::array<CDiaCountrySettings::Field, 2> CDiaCountrySettings::Fields() {
  return {{{kLanguageLabel, kLanguage, country_.Language(), language_},
           {kCharsetLabel, kCharset, country_.CharacterSet(), charset_}}};
}

// An inactive property greys out both its label and its combo and leaves its text empty. The later
// steps test IsActive() again, so that empty text is neither shown, checked nor stored.
void CDiaCountrySettings::PreInitDialog() {
  for (const Field& f : Fields()) {
    if (f.property.IsActive()) {
      f.text = f.property.ToString();
      continue;
    }
    for (int id : {f.label, f.combo})
      if (QWidget* w = Control(id)) w->setEnabled(false);
  }
}

// Needs the texts from PreInitDialog, since each one is the entry to select. The combo of an
// inactive property is left unfilled.
void CDiaCountrySettings::Init() {
  for (const Field& f : Fields())
    if (auto* combo = FindControlAs<QComboBox>(*this, f.combo); combo && f.property.IsActive())
      FillAndSelectCombo(f.property, *combo, f.text);
}

// Nothing is done here for loading, because Init fills the combos. When saving, the text goes from
// Unicode to ANSI to the terminal's OEM form, the form that Validate and Store hand to the
// property.
bool CDiaCountrySettings::DoDataExchange(bool save) {
  if (!CDiaGeneral::DoDataExchange(save)) return false;
  if (!save) return true;
  // The combos show the terminal's texts as ANSI.
  for (const Field& f : Fields())
    if (auto* combo = FindControlAs<QComboBox>(*this, f.combo); combo && f.property.IsActive())
      f.text = AnsiToTerminalOem(ToAnsi(combo->currentText()));
  return true;
}

// Checks the texts last taken from the combos, in row order, and stops at the first one its
// property rejects. That combo gets the focus, so a bad language is dealt with before a bad
// character set.
bool CDiaCountrySettings::Validate() {
  for (const Field& f : Fields())
    if (f.property.IsActive() && !f.property.IsValidText(f.text)) {
      FocusAndSelect(Control(f.combo));
      return false;
    }
  return true;
}

// The views are told once, after both rows are written, so they don't redraw with a new language
// and an old character set. The hint goes out even if neither text differs from before.
void CDiaCountrySettings::Store() {
  for (const Field& f : Fields())
    if (f.property.IsActive()) f.property.SetAndGetText(f.text);
  UpdateActiveDocumentViews(this, kCountryHint, nullptr);
}

// Online Settings.

namespace {

using O = CDiaOnlineSettings;
const ControlSpec kOnlineControls[] = {
    {O::kObjects, ControlKind::CheckBox, "&Objects", 10, 8, 80, 10},
    {O::kFKeys, ControlKind::CheckBox, "&Function keys", 10, 22, 80, 10},
    {O::kTimeChannels, ControlKind::CheckBox, "&Time channels", 10, 36, 80, 10},
    {O::kLEDs, ControlKind::CheckBox, "&LEDs", 10, 50, 80, 10},
    {1, ControlKind::DefPushButton, "OK", 100, 6, 50, 14},
    {2, ControlKind::PushButton, "Cancel", 100, 24, 50, 14},
};
const DialogTemplate kOnlineTemplate{O::kTemplateId, "Online Settings", 157, 68, kOnlineControls};

}  // namespace

CDiaOnlineSettings::CDiaOnlineSettings(DSetupOnline& online, QWidget* parent)
    : CDiaGeneral(&kOnlineTemplate, parent), online_(online) {}

// The index picks the row and the flag alike: index 2 ties the Time channels box to OnlineTimeCh()
// and flags_[2]. Outside 0 to 3 it returns false and leaves the field as it was. A new row needs a
// larger flags_ and a new bound here.
bool CDiaOnlineSettings::GetField(int index, FieldDesc& field) {
  struct Row {
    int id;
    BoolProperty& property;
  };
  const Row rows[] = {{kObjects, online_.OnlineObjects()},
                      {kFKeys, online_.OnlineFKeys()},
                      {kTimeChannels, online_.OnlineTimeCh()},
                      {kLEDs, online_.OnlineLEDs()}};
  if (index < 0 || index >= 4) return false;
  field.SetIntData(&flags_[index]);
  // The address of a reference is that of the property itself, so the pointer stays good after the
  // local rows array is gone.
  field.SetBoolProperty(&rows[index].property);
  field.SetWindow(Control(rows[index].id));
  field.SetDialog(this);
  return true;
}

bool CDiaOnlineSettings::Validate() { return ValidateAllFieldsFocusingFirst(); }

// Terminal Options.

namespace {

using T = CDiaTerminalOptions;
// kStyleGroup stands on the first radio button of each pair, Normal and Store changed samples,
// which keeps the two choices apart. Group boxes the code never looks up have the id -1.
const ControlSpec kOptionsControls[] = {
    {-1, ControlKind::GroupBox, "User Interface", 5, 3, 170, 110},
    {T::kLuminanceLabel, ControlKind::Static, "&Screen luminance:", 11, 16, 90, 8},
    {T::kLuminance, ControlKind::ComboDropDown, nullptr, 104, 14, 60, 80},
    {T::kBlinkLabel, ControlKind::Static, "&Cursor blink rate:", 11, 32, 90, 8},
    {T::kBlink, ControlKind::Edit, nullptr, 104, 30, 40, 12},
    {T::kSaveLabel, ControlKind::Static, "Screen save &time (min):", 11, 48, 90, 8},
    {T::kSave, ControlKind::Edit, nullptr, 104, 46, 40, 12},
    {T::kKeyDelayLabel, ControlKind::Static, "Key delay time (ms):", 11, 64, 90, 8},
    {T::kKeyDelay, ControlKind::Edit, nullptr, 104, 62, 40, 12},
    {T::kBeep, ControlKind::CheckBox, "Key &beep", 11, 80, 70, 10},
    {T::kRepeat, ControlKind::CheckBox, "Key re&peat", 11, 94, 70, 10},
    {T::kDisplayGroup, ControlKind::GroupBox, "Display color:", 181, 3, 110, 40},
    {T::kNormal, ControlKind::RadioButton, "&Normal", 187, 15, 60, 10, kStyleGroup},
    {T::kReverse, ControlKind::RadioButton, "&Reverse", 187, 28, 60, 10},
    {T::kBgColor, ControlKind::ColorButton, "BG", 181, 50, 28, 14},
    {T::kFgColor, ControlKind::ColorButton, "FG", 212, 50, 28, 14},
    {T::kWindowColor, ControlKind::ColorButton, "Window", 243, 50, 48, 14},
    {T::kTrendGroup, ControlKind::GroupBox, "Trend settings", 5, 118, 170, 40},
    {T::kChangedSamples, ControlKind::RadioButton, "Store &changed samples", 11, 130, 150, 10, kStyleGroup},
    {T::kAllSamples, ControlKind::RadioButton, "Store &all samples", 11, 143, 150, 10},
    {1, ControlKind::DefPushButton, "OK", 181, 124, 50, 14},
    {2, ControlKind::PushButton, "Cancel", 241, 124, 50, 14},
};
const DialogTemplate kOptionsTemplate{T::kTemplateId, "Terminal Options", 297, 164, kOptionsControls};

// Trend storage: "changed samples" is 1, "all samples" 2; with no radio
// checked the changed samples are kept.
int TrendToValue(int index) { return index == 1 ? 2 : 1; }
// Gives -1, no radio, for a value other than 1 or 2. TrendToValue does not undo that: 5 becomes -1
// here, and -1 turns into 1 there.
int TrendToIndex(int value) { return value == 1 ? 0 : value == 2 ? 1 : -1; }

}  // namespace

CDiaTerminalOptions::CDiaTerminalOptions(DSetupUI& ui, QWidget* parent)
    : CDiaGeneral(&kOptionsTemplate, parent), ui_(ui) {}

// Describes fields 0 to 10 and returns false for other indices. The numbers don't follow the
// screen: key delay is field 9 although it stands above the beep box. The three lambdas cover the
// repeated kinds; the luminance, display and trend fields need extra settings.
bool CDiaTerminalOptions::GetField(int index, FieldDesc& field) {
  auto number = [&](uint32_t* v, UIntProperty& p, int edit, int label) {
    field.SetUnsignedData(v);
    field.SetUnsignedProperty(&p);
    // Five characters allow at most 99999; a narrower range is not enforced at this point.
    field.SetTextLimit(5);
    field.SetWindow(Control(edit));
    field.AddDependentControl(Control(label));
  };
  auto flag = [&](int32_t* v, BoolProperty& p, int control) {
    field.SetIntData(v);
    field.SetBoolProperty(&p);
    field.SetWindow(Control(control));
  };
  auto color = [&](WordPair* v, ColorProperty& p, int button) {
    field.SetPairData(v);
    field.SetPairProperty(&p);
    field.SetWindow(Control(button));
  };
  switch (index) {
    case 0:
      // The one field here that pairs text with an unsigned property, because its combo takes
      // typed text.
      field.SetTextData(&luminance_);
      field.SetUnsignedProperty(&ui_.Luminance());
      field.SetWindow(Control(kLuminance));
      field.AddDependentControl(Control(kLuminanceLabel));
      break;
    case 1: number(&speed_, ui_.Speed(), kBlink, kBlinkLabel); break;
    case 2: number(&saveTime_, ui_.ScreenSaveTime(), kSave, kSaveLabel); break;
    case 3: flag(&beep_, ui_.Beep(), kBeep); break;
    case 4: flag(&repeat_, ui_.Repeat(), kRepeat); break;
    case 5:
      // The pair is bound through its first radio button, Normal, as the trend pair is through
      // Store changed samples. The group box and Reverse follow as dependents.
      flag(&reverse_, ui_.Reverse(), kNormal);
      field.AddDependentControl(Control(kDisplayGroup));
      field.AddDependentControl(Control(kReverse));
      break;
    case 6: color(&window_, ui_.WindowColor(), kWindowColor); break;
    case 7: color(&fg_, ui_.FgColor(), kFgColor); break;
    case 8: color(&bg_, ui_.BgColor(), kBgColor); break;
    case 9: number(&keyDelay_, ui_.KeyDelayTime(), kKeyDelay, kKeyDelayLabel); break;
    case 10:
      field.SetIntData(&trend_);
      field.SetChoiceProperty(&ui_.TrendStorage());
      field.SetWindow(Control(kChangedSamples));
      // The two functions translate between the radio's position and the stored number: position
      // 1, Store all samples, is the value 2.
      field.SetIndexToValue(&TrendToValue);
      field.SetValueToIndex(&TrendToIndex);
      field.AddDependentControl(Control(kTrendGroup));
      // Each radio stands for its value: enabled when the model takes it.
      field.AddDependentControlId(kChangedSamples);
      field.AddDependentControlId(kAllSamples);
      break;
    default:
      return false;
  }
  field.SetDialog(this);
  return true;
}

// The general preparation comes first, then the luminance list, and the greying for touch keys
// last, so that nothing later in this method can undo it.
void CDiaTerminalOptions::Init() {
  PrepareAllFields();
  if (ui_.Luminance().IsActive())
    if (auto* combo = FindControlAs<QComboBox>(*this, kLuminance)) {
      combo->clear();
      FillAndSelectCombo(ui_.Luminance(), *combo, luminance_);
      // Set after the selection, which changes the edit text of an editable combo. A loaded
      // luminance that is not in the list is therefore still shown.
      combo->setEditText(FromAnsi(luminance_));
    }
  // Touch keys have no key pad to delay or repeat.
  if (modeltraits::HasTouchKeys(GetCurrentTerminal()))
    for (int id : {kKeyDelay, kRepeat, kKeyDelayLabel})
      if (QWidget* w = Control(id)) w->setEnabled(false);
}

bool CDiaTerminalOptions::Validate() { return ValidateAllFieldsFocusingFirst(); }
