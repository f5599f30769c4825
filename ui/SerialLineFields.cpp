/*
 * Moves a port's line settings between property objects, member values and dialog controls. Load
 * copies the active properties into baudrate and index, Init fills or disables controls, Exchange
 * carries the members to and from the dialog, and Validate and Store read the members rather than
 * the controls. Load therefore has to come before Init, which selects the combo entry from
 * baudrate, and an Exchange with save before Validate and Store. An index of -1 stands for no
 * radio checked throughout.
 */
#include "ui/SerialLineFields.h"

#include <QComboBox>

#include "model/core/Property.h"
#include "model/core/EnumProperty.h"
#include "model/core/ErrorText.h"
#include "model/core/OemText.h"
#include "ui/ComboBinding.h"
#include "ui/FieldBinding.h"

namespace {

using S = SerialLineFields;

Property* GroupProperty(const SerialLineProperties& p, int group) {
  switch (group) {
    case S::kParity: return p.parity;
    case S::kDataBits: return p.dataBits;
    default: return p.stopBits;
  }
}

// Guards the property uses below: a null pointer counts as inactive, so a port may lack a property
// altogether.
bool Active(const Property* p) { return p && p->IsActive(); }

}  // namespace

// The values run parallel to the radios, not in numeric order: parity index 1 (Even) stores 3 and
// index 2 (Odd) stores 2. Loops must stop at count, because the third slot of a two-radio group is
// just zero.
const SerialLineFields::RadioGroups SerialLineFields::kPortRadios = {
    {S::kParityGroup, {S::kParityNone, S::kParityEven, S::kParityOdd}, 3, {1, 3, 2}, "Parity", {"&None", "&Even", "&Odd"}},
    {S::kDataGroup, {S::kData7, S::kData8}, 2, {7, 8}, "Databits", {"&7", "&8"}},
    {S::kStopGroup, {S::kStop1, S::kStop2}, 2, {1, 2}, "Stopbits", {"&1", "&2"}},
};

void SerialLineFields::AppendControls(std::vector<ControlSpec>& c, int x, int y) {
  c.push_back({kBaudLabel, ControlKind::Static, "&Baudrate:", x, y + 2, 40, 8});
  c.push_back({kBaud, ControlKind::ComboDropList, nullptr, x + 42, y, 60, 120});
  int gx = x;
  for (const SerialRadioGroup& g : kPortRadios) {
    // The box grows with its radios: three give a height of 16 + 36 = 52, two give 40.
    c.push_back({g.box, ControlKind::GroupBox, g.caption, gx, y + 18, 46, 16 + 12 * g.count});
    for (int i = 0; i < g.count; ++i)
      c.push_back({g.radios[i], ControlKind::RadioButton, g.texts[i], gx + 6, y + 29 + 12 * i, 36, 10,
                   i == 0 ? kStyleGroup : kStyleNone});
    gx += 50;
  }
}

int SerialLineFields::ToIndex(int group, int value) const {
  const SerialRadioGroup& g = groups_[group];
  for (int i = 0; i < g.count; ++i)
    if (g.values[i] == value) return i;
  return -1;
}

int SerialLineFields::ToValue(int group, int index) const {
  const SerialRadioGroup& g = groups_[group];
  return index >= 0 && index < g.count ? g.values[index] : 0;
}

namespace {
int ValueOf(const Property* p) {
  int64_t v = 0;
  if (auto* e = dynamic_cast<const EnumProperty*>(p)) return e->GetValue();
  if (auto* u = dynamic_cast<const UIntProperty*>(p)) return static_cast<int>(u->Get());
  (void)v;
  return 0;
}
void SetValueOf(Property* p, int value) {
  if (auto* e = dynamic_cast<EnumProperty*>(p)) e->SetValue(value);
  if (auto* u = dynamic_cast<UIntProperty*>(p)) u->Set(static_cast<uint32_t>(value));
}
// The value is written to a probe and checked there, so a refused value leaves p as it was.
bool IsValidValue(const Property* p, int value) {
  auto probe = p->MakeProbe();
  SetValueOf(probe.get(), value);
  return probe->Validate();
}
}  // namespace

void SerialLineFields::Load(const SerialLineProperties& p) {
  if (Active(p.baudrate)) baudrate = p.baudrate->ToString();
  // A stored value that no radio stands for becomes -1, which Store skips, so it survives OK
  // unless the user picks a radio.
  for (int g = 0; g < kGroups; ++g)
    if (const Property* prop = GroupProperty(p, g); Active(prop)) index[g] = ToIndex(g, ValueOf(prop));
}

void SerialLineFields::Init(QWidget& dialog, const SerialLineProperties& p) const {
  auto* combo = FindControlAs<QComboBox>(dialog, kBaud);
  if (Active(p.baudrate) && combo) {
    combo->clear();
    FillAndSelectCombo(*p.baudrate, *combo, baudrate);
  } else {
    for (int id : {kBaud, kBaudLabel})
      if (QWidget* w = FindControl(dialog, id)) w->setEnabled(false);
  }
  for (int g = 0; g < kGroups; ++g)
    if (!Active(GroupProperty(p, g)))
      for (int id : {groups_[g].box, groups_[g].radios[0]})
        if (QWidget* w = FindControl(dialog, id)) w->setEnabled(false);
}

bool SerialLineFields::Exchange(QWidget& dialog, bool save) {
  // Only saving is handled here, since Init has already put the text into the combo box. The text
  // is kept in the OEM character set for IsValidText and SetAndGetText.
  if (auto* combo = FindControlAs<QComboBox>(dialog, kBaud); combo && save)
    baudrate = AnsiToTerminalOem(ToAnsi(combo->currentText()));
  return ExchangeControls(dialog,
                          {{groups_[kParity].radios[0], kDataInt, &index[kParity]},
                           {groups_[kDataBits].radios[0], kDataInt, &index[kDataBits]},
                           {groups_[kStopBits].radios[0], kDataInt, &index[kStopBits]}},
                          save);
}

bool SerialLineFields::Validate(QWidget& dialog, const SerialLineProperties& p) const {
  if (Active(p.baudrate) && !p.baudrate->IsValidText(baudrate)) {
    FocusAndSelect(FindControl(dialog, kBaud));
    return false;
  }
  for (int g = 0; g < kGroups; ++g) {
    const Property* prop = GroupProperty(p, g);
    if (!Active(prop)) continue;
    // Stop bits take any radio; no radio checked keeps the stored value.
    const bool ok = g == kStopBits ? index[g] >= -1 && index[g] < groups_[g].count
                                   : index[g] < 0 || IsValidValue(prop, ToValue(g, index[g]));
    if (!ok) {
      // A stop-bit choice out of the list has no property check to say why.
      if (g == kStopBits) ErrorText(1005);
      FocusAndSelect(FindControl(dialog, groups_[g].box));
      return false;
    }
  }
  return true;
}

void SerialLineFields::Store(const SerialLineProperties& p) const {
  if (Active(p.baudrate)) p.baudrate->SetAndGetText(baudrate);
  // Without the index check ToValue would turn -1 into 0 and overwrite the stored value.
  for (int g = 0; g < kGroups; ++g)
    if (Property* prop = GroupProperty(p, g); Active(prop) && index[g] >= 0) SetValueOf(prop, ToValue(g, index[g]));
}
