/*
 * Drives a setup dialog from tables of fields and signals. GetField turns each field row into a
 * description that links a property, a dialog variable and a control; loading, validating and
 * storing all walk these descriptions. Signals pass through one group per signal row. Edited()
 * decides whether the properties belong to a private copy or to the object itself, and with a copy
 * the object changes only in Store.
 */
#include "dialogs/setup/FieldRowDialog.h"

#include <QLineEdit>

#include "dialogs/setup/BlockDialogChecks.h"
#include "model/core/DBase.h"
#include "model/core/IOProperty.h"
#include "model/core/Property.h"
#include "terminal/models/ObjectProperties.h"
#include "ui/IOSignalFieldGroup.h"

int RadioIndexToValue(int index) { return index >= 0 ? index + 1 : 0; }
// Value 3 gives radio 2, and RadioIndexToValue gives 3 back. Value 0 gives -1, no radio.
int ValueToRadioIndex(int value) { return value >= 1 ? value - 1 : -1; }

// The spec is kept by reference, so it and its tables must outlive the dialog. variables_ gets its
// full size here and must not grow later, because field descriptions hold pointers into it.
CDiaFieldRows::CDiaFieldRows(const FieldRowDialogSpec& spec, DBase& object, Editing editing, QWidget* parent)
    : CDiaGeneral(&spec.tmpl, parent), spec_(spec), object_(object), variables_(spec.fields.size()) {
  if (editing == Editing::Copy) {
    copy_.reset(object.CreateSameType());
    copy_->CopyFrom(object);
  }
  for (size_t i = 0; i < spec_.signalRows.size(); ++i) groups_.push_back(std::make_unique<IOSignalFieldGroup>());
}

CDiaFieldRows::~CDiaFieldRows() = default;

DBase& CDiaFieldRows::Edited() const { return copy_ ? *copy_ : object_; }

// An unknown control yields the row count, which makes at() in the accessors below throw instead
// of returning some other row's variable.
size_t CDiaFieldRows::RowOf(int control) const {
  for (size_t i = 0; i < spec_.fields.size(); ++i)
    if (spec_.fields[i].control == control) return i;
  return spec_.fields.size();
}

std::string& CDiaFieldRows::TextOf(int control) { return variables_.at(RowOf(control)).text; }
int32_t& CDiaFieldRows::IntOf(int control) { return variables_.at(RowOf(control)).number; }
uint32_t& CDiaFieldRows::UnsignedOf(int control) { return variables_.at(RowOf(control)).unsignedNumber; }

Property* CDiaFieldRows::RowProperty(const SetupFieldRow& row) const {
  return FindObjectProperty(Edited(), row.key, row.element);
}

bool CDiaFieldRows::GetField(int index, FieldDesc& field) {
  if (index < 0 || static_cast<size_t>(index) >= spec_.fields.size()) return false;
  const SetupFieldRow& row = spec_.fields[static_cast<size_t>(index)];
  Variable& v = variables_[static_cast<size_t>(index)];
  Property* property = RowProperty(row);
  field.SetPropertyKind(row.propertyKind, property);
  switch (row.dataKind) {
    case kDataText: field.SetTextData(&v.text); break;
    case kDataUnsigned: field.SetUnsignedData(&v.unsignedNumber); break;
    default: field.SetIntData(&v.number); break;
  }
  field.SetWindow(Control(row.control));
  field.SetDialog(this);
  // By widget: the ids of a choice's dependents stand for its radios.
  if (row.label) field.AddDependentControl(Control(row.label));
  if (row.indexToValue) {
    field.SetIndexToValue(row.indexToValue);
    field.SetValueToIndex(row.valueToIndex);
    for (int id : row.choices)
      if (id) field.AddDependentControlId(id);
  }
  // A property that is no StringProperty, or has a maximum length of 0, leaves the data kind's own
  // limit in place.
  if (row.textLimit == SetupFieldRow::kLimitOfProperty) {
    if (auto* text = dynamic_cast<StringProperty*>(property); text && text->GetMaxLength())
      field.SetTextLimit(static_cast<int>(text->GetMaxLength()));
  } else if (row.textLimit) {
    field.SetTextLimit(row.textLimit);
  }
  return true;
}

bool CDiaFieldRows::DoDataExchange(bool save) {
  if (!CDiaGeneral::DoDataExchange(save)) return false;
  if (!save) return true;
  for (size_t i = 0; i < spec_.fields.size(); ++i) {
    const SetupFieldRow& row = spec_.fields[i];
    if (row.minValue == 0 && row.maxValue == 0) continue;
    const Variable& v = variables_[i];
    // 64 bits hold both kinds unchanged: an unsigned 4000000000 stays positive and a signed -5
    // stays negative. With a range of 1 to 99, -5 is then passed on as UINT32_MAX and refused.
    const int64_t value = row.dataKind == kDataUnsigned ? int64_t{v.unsignedNumber} : int64_t{v.number};
    // Below the range as a number too large for the check's own type.
    const uint32_t checked = value < row.minValue ? UINT32_MAX : static_cast<uint32_t>(value);
    if (!CheckNumberRange(Control(row.control), checked, static_cast<uint32_t>(row.minValue),
                          static_cast<uint32_t>(row.maxValue)))
      return false;
  }
  return true;
}

void CDiaFieldRows::PreInitDialog() { LoadAllFields(); }

void CDiaFieldRows::Init() {
  PrepareAllFields();
  for (size_t i = 0; i < spec_.signalRows.size(); ++i) {
    const SetupSignalFieldRow& row = spec_.signalRows[i];
    groups_[i]->AttachAndLoad(Control(row.label), FindControlAs<QLineEdit>(*this, row.edit), Control(row.button),
                              nullptr, nullptr, Control(row.name),
                              dynamic_cast<IOProperty*>(FindObjectProperty(Edited(), row.key)));
  }
}

// Example with the mappings above: value -3 shows no radio and loads as index -1. Storing that
// index would write 0 and lose the -3.
bool CDiaFieldRows::KeepsValue(size_t row) const {
  // A choice's radios with none checked: the value they cannot show stays.
  return spec_.fields[row].indexToValue && spec_.fields[row].dataKind == kDataInt && variables_[row].number < 0;
}

// The index also selects the row in KeepsValue, so GetField must not accept more indexes than the
// spec has rows.
void CDiaFieldRows::StoreIntoEdited() {
  for (int i = 0;; ++i) {
    FieldDesc field;
    if (!GetField(i, field)) break;
    if (!KeepsValue(static_cast<size_t>(i))) field.StoreToProperty();
  }
  for (auto& group : groups_) group->Exchange(true);
}

bool CDiaFieldRows::ValidateCopy(Property** failing) {
  // The copy checks itself where the object stands, among the setup around
  // it (transparent mode asks the port selection); it is no part of that
  // setup otherwise, so that nothing it does reaches the project.
  copy_->SetOwner(object_.GetOwner());
  // The result is held back so that the owner is cleared again after a failed check too.
  const bool ok = copy_->Validate(failing);
  copy_->SetOwner(nullptr);
  return ok;
}

// A choice without a checked radio passes unchecked, since its value will not be written. When
// editing in place, validation ends before anything is stored; a copy can be written here because
// the object does not see it yet.
bool CDiaFieldRows::Validate() {
  for (int i = 0;; ++i) {
    FieldDesc field;
    if (!GetField(i, field)) break;
    if (KeepsValue(static_cast<size_t>(i)) || field.Validate()) continue;
    if (skipDisabledFailures_ && field.GetWindow() && !field.GetWindow()->isEnabled()) continue;
    if (field.GetWindow()) field.GetWindow()->setFocus();
    return false;
  }
  for (auto& group : groups_)
    if (!group->Check(true)) return false;
  // The object itself is written on store only.
  if (!copy_) return true;
  StoreIntoEdited();
  Property* failing = nullptr;
  if (ValidateCopy(&failing)) return true;
  FocusFieldOf(failing);
  return false;
}

// In place, the first call has already written the object, and this class sets no modified mark of
// its own.
void CDiaFieldRows::Store() {
  StoreIntoEdited();
  if (!copy_) return;
  object_.CopyFrom(*copy_);
  object_.SetModified(true);
}
