/*
 * Runs the settings dialogs of four expansion cards through one shared sequence. The base
 * constructor copies the live card setup, and the derived classes bind their fields and signal
 * rows to properties of that copy. Field values pass from the copy through dialog variables to the
 * controls and back; signals go through their field groups instead. Only Store changes the live
 * card. Signal rows have to be added before Init, which attaches their groups to the controls.
 */
#include "dialogs/setup/ExpansionCardDialogs.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QString>

#include "dialogs/setup/SetupDialogs.h"
#include "model/core/CurrentContext.h"
#include "model/core/IOProperty.h"
#include "model/core/OemText.h"
#include "terminal/models/TerminalModel.h"
#include "terminal/setup/DSetupExpansionPorts.h"
#include "ui/ComboBinding.h"
#include "ui/DialogTemplate.h"
#include "ui/FieldBinding.h"
#include "ui/FieldDesc.h"
#include "ui/IOSignalFieldGroup.h"

// ---- The common sequence ----

CDiaExpansionCard::CDiaExpansionCard(const DialogTemplate& tmpl, DSetupObject& live, std::unique_ptr<DSetupObject> copy,
                                     Checks checks, QWidget* parent)
    : CDiaGeneral(&tmpl, parent), live_(live), copy_(std::move(copy)), checks_(checks) {
  // Each derived class casts this copy to its own card class, so the object passed in must be of
  // that class. It is filled here, before PreInitDialog loads the dialog variables from it.
  copy_->CopyFrom(live_);
  // The copy answers its properties' rules through the live card's owners.
  copy_->SetOwner(live_.GetOwner());
}

CDiaExpansionCard::~CDiaExpansionCard() = default;

// Both vectors grow together, so that groups_[i] serves rows_[i] in Init. The row's signal has to
// belong to the copy; one of the live card would be written during validation, before OK has gone
// through.
void CDiaExpansionCard::AddSignal(const SignalRow& row) {
  rows_.push_back(row);
  groups_.push_back(std::make_unique<IOSignalFieldGroup>());
}

void CDiaExpansionCard::Init() {
  PrepareAllFields();
  for (size_t i = 0; i < rows_.size(); ++i) {
    const SignalRow& r = rows_[i];
    groups_[i]->AttachAndLoad(Control(r.label), FindControlAs<QLineEdit>(*this, r.edit), Control(r.button), nullptr,
                              nullptr, Control(r.name), r.signal);
  }
}

// StoreAllFields covers what GetField describes, and the groups write their signals themselves.
// Store calls this again after Validate because a kFieldsOnly card leaves Validate before reaching
// it.
void CDiaExpansionCard::StoreIntoCopy() {
  StoreAllFields();
  for (auto& g : groups_) g->Exchange(true);
}

// Single inputs come first and the copy as a whole last, since the copy's own check reads its
// properties and not the controls. If that last check fails, the rejected values stay in the copy
// until the next attempt overwrites them, and the live card is still unchanged.
bool CDiaExpansionCard::Validate() {
  if (!ValidateAllFieldsFocusingFirst()) return false;
  if (checks_ == Checks::kFieldsOnly) return true;
  for (auto& g : groups_)
    if (!g->Check(true)) return false;
  StoreIntoCopy();
  return ValidateObjectFocusingField(*copy_);
}

// The mark follows the assignment, so that it stands on the live card whatever state CopyFrom
// brings along.
void CDiaExpansionCard::Store() {
  StoreIntoCopy();
  live_.CopyFrom(*copy_);
  if (checks_ == Checks::kFull) live_.SetModified(true);
}

namespace {

// Each card dialog's copy is made here, so that the dialog keeps a typed
// reference to what the base owns.
template <class Card>
std::unique_ptr<DSetupObject> NewCopy() {
  return std::make_unique<Card>();
}

}  // namespace

// ---- XQB MC ----

namespace {

using MC = CDiaXQBMC;

const ControlSpec kMCControls[] = {
    {MC::kUseGroup, ControlKind::GroupBox, "Use", 7, 4, 112, 40},
    {MC::kMemoryExpansion, ControlKind::RadioButton, "&Memory expansion", 13, 16, 100, 10, kStyleGroup},
    {MC::kBackup, ControlKind::RadioButton, "&Backup", 13, 29, 100, 10},
    {MC::kManufacturerLabel, ControlKind::Static, "Manufacturer:", 7, 53, 52, 8},
    {MC::kManufacturer, ControlKind::ComboDropList, nullptr, 62, 51, 57, 60, kStyleSorted},
    {MC::kSizeLabel, ControlKind::Static, "Size:", 7, 69, 52, 8},
    {MC::kSize, ControlKind::ComboDropList, nullptr, 62, 67, 57, 60, kStyleSorted},
    {1, ControlKind::DefPushButton, "OK", 127, 7, 50, 14},
    {2, ControlKind::PushButton, "Cancel", 127, 25, 50, 14},
};
const DialogTemplate kMCTemplate{MC::kTemplateId, "XQB MC", 184, 86, kMCControls};

// Radio 0 is value 1 (memory expansion), radio 1 value 2 (backup); any
// other value checks no radio.
int UseToValue(int index) { return index == 0 ? 1 : index == 1 ? 2 : 0; }
// Undoes UseToValue for the two known values: 2 gives index 1, and index 1 gives 2 again. A value
// such as 7 gives -1, and storing -1 gives 0, not 7.
int UseToIndex(int value) { return value == 1 ? 0 : value == 2 ? 1 : -1; }

}  // namespace

CDiaXQBMC::CDiaXQBMC(DSetupCardMemory& card, QWidget* parent)
    : CDiaExpansionCard(kMCTemplate, card, NewCopy<DSetupCardMemory>(), Checks::kFull, parent),
      card_(static_cast<DSetupCardMemory&>(CopyObject())) {}

bool CDiaXQBMC::GetField(int index, FieldDesc& field) {
  switch (index) {
    case 0:
      // use_ holds the radio index and not the card's value: a card set to backup has value 2 and
      // loads as index 1. Its initial -1 means no radio is checked.
      field.SetIntData(&use_);
      field.SetChoiceProperty(&card_.Use());
      field.SetWindow(Control(kMemoryExpansion));
      field.SetIndexToValue(&UseToValue);
      field.SetValueToIndex(&UseToIndex);
      // Each radio is enabled when the card takes its value.
      field.AddDependentControlId(kMemoryExpansion);
      field.AddDependentControlId(kBackup);
      break;
    case 1:
      field.SetTextData(&manufacturer_);
      field.SetChoiceProperty(&card_.Manufacturer());
      field.SetWindow(Control(kManufacturer));
      field.AddDependentControl(Control(kManufacturerLabel));
      break;
    case 2:
      field.SetTextData(&size_);
      field.SetChoiceProperty(&card_.Size());
      field.SetWindow(Control(kSize));
      field.AddDependentControl(Control(kSizeLabel));
      break;
    default:
      return false;
  }
  field.SetDialog(this);
  return true;
}

// The combos are refilled after the base has prepared the fields. The entry to select comes from
// the text variable that PreInitDialog loaded, passed through AnsiToTerminalOem first.
void CDiaXQBMC::Init() {
  CDiaExpansionCard::Init();
  struct Choice {
    int combo;
    EnumProperty& property;
    const std::string& text;
  };
  for (const Choice& c : {Choice{kManufacturer, card_.Manufacturer(), manufacturer_}, Choice{kSize, card_.Size(), size_}})
    if (auto* combo = FindControlAs<QComboBox>(*this, c.combo)) {
      // Without the blocker, clearing and refilling would emit index changes as if another entry
      // had been picked. It ends with each combo's turn.
      const QSignalBlocker quiet(combo);
      combo->clear();
      FillAndSelectCombo(c.property, *combo, AnsiToTerminalOem(c.text));
    }
}

// ---- XQB 64E ----

namespace {

using K64 = CDiaXQB64E;

const ControlSpec k64EControls[] = {
    {K64::kKeysLabel, ControlKind::Static, "Start IO Keys :", 7, 9, 58, 8},
    {K64::kKeys, ControlKind::Edit, nullptr, 68, 7, 60, 12},
    {K64::kKeysButton, ControlKind::PushButton, "I/O", 131, 6, 22, 14},
    {K64::kKeysName, ControlKind::Edit, nullptr, 156, 7, 80, 12, kStyleReadOnly},
    {K64::kLedsLabel, ControlKind::Static, "Start IO Leds :", 7, 27, 58, 8},
    {K64::kLeds, ControlKind::Edit, nullptr, 68, 25, 60, 12},
    {K64::kLedsButton, ControlKind::PushButton, "I/O", 131, 24, 22, 14},
    {K64::kLedsName, ControlKind::Edit, nullptr, 156, 25, 80, 12, kStyleReadOnly},
    {1, ControlKind::DefPushButton, "OK", 66, 46, 50, 14},
    {2, ControlKind::PushButton, "Cancel", 126, 46, 50, 14},
};
const DialogTemplate k64ETemplate{K64::kTemplateId, "XQB 64E", 243, 67, k64EControls};

}  // namespace

// Both values are I/O signals, so signal rows take the place of a GetField. They are added in the
// constructor body, once card_ refers to the copy.
CDiaXQB64E::CDiaXQB64E(DSetupCardXQ64E& card, QWidget* parent)
    : CDiaExpansionCard(k64ETemplate, card, NewCopy<DSetupCardXQ64E>(), Checks::kFull, parent),
      card_(static_cast<DSetupCardXQ64E&>(CopyObject())) {
  AddSignal({kKeysLabel, kKeys, kKeysButton, kKeysName, &card_.StartIO()});
  AddSignal({kLedsLabel, kLeds, kLedsButton, kLedsName, &card_.StartIOLed()});
}

// ---- XQB 128E ----

namespace {

using K128 = CDiaXQB128E;

const ControlSpec k128EControls[] = {
    {K128::kKeysLabel, ControlKind::Static, "Number of keys:", 7, 9, 58, 8},
    {K128::kKeys, ControlKind::Edit, nullptr, 68, 7, 30, 12},
    {K128::kAllKeys, ControlKind::CheckBox, "Map all terminal keys to expansion keyboard", 7, 24, 229, 10},
    {K128::kStartLabel, ControlKind::Static, "Start IO:", 7, 41, 58, 8},
    {K128::kStart, ControlKind::Edit, nullptr, 68, 39, 60, 12},
    {K128::kStartButton, ControlKind::PushButton, "I/O", 131, 38, 22, 14},
    {K128::kStartName, ControlKind::Edit, nullptr, 156, 39, 80, 12, kStyleReadOnly},
    {1, ControlKind::DefPushButton, "OK", 66, 60, 50, 14},
    {2, ControlKind::PushButton, "Cancel", 126, 60, 50, 14},
};
const DialogTemplate k128ETemplate{K128::kTemplateId, "XQB 128E", 243, 81, k128EControls};

// The families whose terminals never read their own keys from the card.
bool KeepsItsOwnKeys(const TerminalModel* model) {
  // Without a terminal model the option stays available. The whole name is compared, ignoring
  // case: "r710" matches, "R710X" does not.
  if (!model) return false;
  const QString family = QString::fromStdString(model->GetFamilyName());
  return family.compare("R910", Qt::CaseInsensitive) == 0 || family.compare("R710", Qt::CaseInsensitive) == 0;
}

}  // namespace

CDiaXQB128E::CDiaXQB128E(DSetupCardXQ128E& card, QWidget* parent)
    : CDiaExpansionCard(k128ETemplate, card, NewCopy<DSetupCardXQ128E>(), Checks::kFull, parent),
      card_(static_cast<DSetupCardXQ128E&>(CopyObject())) {
  AddSignal({kStartLabel, kStart, kStartButton, kStartName, &card_.StartIO()});
}

bool CDiaXQB128E::GetField(int index, FieldDesc& field) {
  switch (index) {
    case 0:
      field.SetUnsignedData(&keys_);
      field.SetUnsignedProperty(&card_.NumberOfKeys());
      field.SetWindow(Control(kKeys));
      field.AddDependentControl(Control(kKeysLabel));
      break;
    case 1:
      field.SetIntData(&allKeys_);
      field.SetBoolProperty(&card_.AllKeysOnExp());
      field.SetWindow(Control(kAllKeys));
      break;
    default:
      return false;
  }
  field.SetDialog(this);
  return true;
}

// Has to run after the base's Init, which works from the stored option. Variable and box are
// cleared together, so that neither can bring a set option back into the copy.
void CDiaXQB128E::Init() {
  CDiaExpansionCard::Init();
  if (!KeepsItsOwnKeys(GetCurrentTerminal())) return;
  allKeys_ = 0;
  if (auto* box = FindControlAs<QAbstractButton>(*this, kAllKeys)) {
    box->setChecked(false);
    box->setEnabled(false);
  }
}

// ---- XQB-PBDP Settings ----

namespace {

using PB = CDiaXQBPBDPSettings;

const ControlSpec kPBDPControls[] = {
    {PB::kSizeLabel, ControlKind::Static, "Input/Output-area size (bytes):", 7, 9, 112, 8},
    {PB::kSize, ControlKind::Edit, nullptr, 122, 7, 40, 12},
    {1, ControlKind::DefPushButton, "OK", 31, 28, 50, 14},
    {2, ControlKind::PushButton, "Cancel", 91, 28, 50, 14},
};
const DialogTemplate kPBDPTemplate{PB::kTemplateId, "XQB-PBDP Settings", 170, 49, kPBDPControls};

}  // namespace

// With kFieldsOnly the size reaches the copy only in Store, so the field check alone decides
// whether a size is accepted.
CDiaXQBPBDPSettings::CDiaXQBPBDPSettings(DSetupCardPBDP& card, QWidget* parent)
    : CDiaExpansionCard(kPBDPTemplate, card, NewCopy<DSetupCardPBDP>(), Checks::kFieldsOnly, parent),
      card_(static_cast<DSetupCardPBDP&>(CopyObject())) {}

bool CDiaXQBPBDPSettings::GetField(int index, FieldDesc& field) {
  if (index != 0) return false;
  field.SetUnsignedData(&size_);
  field.SetUnsignedProperty(&card_.IOAreaSize());
  field.SetWindow(Control(kSize));
  field.AddDependentControl(Control(kSizeLabel));
  field.SetDialog(this);
  return true;
}
