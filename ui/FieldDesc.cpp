/*
 * Moves one field's value between a dialog variable and a typed property, and readies the controls
 * that show it. Setters tie property, variable and controls together without checking that they
 * match; a mismatch only shows when a cast fails during validating, storing or loading. Those
 * three choose their path by data kind first and property kind second, and numbers pass through a
 * common 64-bit or double form, so the variable's width need not be the property's. Storing does
 * no range check here, so Validate has to run first.
 */
#include "ui/FieldDesc.h"

#include <QComboBox>
#include <QLineEdit>
#include <QWidget>

#include <cmath>

#include "model/core/EnumProperty.h"
#include "model/core/ErrorText.h"
#include "model/core/Property.h"
#include "ui/DialogTemplate.h"

namespace {

constexpr int kErrNotValid = 1005;  // "Entry is not valid"

// The integer value behind the integer property kinds, whatever width the
// property has.
bool GetInteger(const Property* p, int64_t& v) {
  // The cast finds the property's real width, whatever kind the field was given. Widening keeps
  // the sign: an int32_t of -1 arrives as -1, a uint32_t of 4294967295 stays positive.
  if (auto* i = dynamic_cast<const ValueProperty<int32_t>*>(p)) {
    v = i->Get();
    return true;
  }
  if (auto* u = dynamic_cast<const ValueProperty<uint32_t>*>(p)) {
    v = u->Get();
    return true;
  }
  return false;
}

// Narrows to the property's own width without asking IsValidValue, so 4294967295 set on an int32_t
// property arrives as -1. A property of neither width is left alone and gives false.
bool SetInteger(Property* p, int64_t v) {
  if (auto* i = dynamic_cast<ValueProperty<int32_t>*>(p)) {
    i->Set(static_cast<int32_t>(v));
    return true;
  }
  if (auto* u = dynamic_cast<ValueProperty<uint32_t>*>(p)) {
    u->Set(static_cast<uint32_t>(v));
    return true;
  }
  return false;
}

// Tests the concrete property classes rather than ValueProperty, because the range check is called
// on them. A property of another class is refused with the error text set.
bool IsValidInteger(const Property* p, int64_t v) {
  if (auto* i = dynamic_cast<const IntProperty*>(p)) return i->IsValidValue(static_cast<int32_t>(v));
  if (auto* u = dynamic_cast<const UIntProperty*>(p)) return u->IsValidValue(static_cast<uint32_t>(v));
  if (auto* l = dynamic_cast<const ULongProperty*>(p)) return l->IsValidValue(static_cast<uint32_t>(v));
  return ErrorText(kErrNotValid);
}

bool IsFloatData(int dataKind) { return dataKind == kDataFloat || dataKind == kDataDouble; }
// Relies on the numeric kinds lying next to each other in the enum, from 2 to 7. A non-numeric
// kind inserted between them would be read as a number.
bool IsNumericData(int dataKind) { return dataKind >= kDataInt && dataKind <= kDataDouble; }

// A numeric variable's value: exact as a double, and as the integer that
// replaces it where an integer is needed (truncated toward zero).
struct Number {
  double real;
  int64_t integer;
};

// Callers check IsNumericData first, since the default branch reads the variable as a double. A
// 32-bit integer fits a double exactly, so both members agree for integer kinds.
Number ReadNumber(int dataKind, const void* v) {
  switch (dataKind) {
    case kDataInt:
    case kDataLong: {
      const int32_t x = *static_cast<const int32_t*>(v);
      return {static_cast<double>(x), x};
    }
    case kDataUnsigned:
    case kDataULong: {
      const uint32_t x = *static_cast<const uint32_t*>(v);
      return {static_cast<double>(x), x};
    }
    case kDataFloat: {
      const double x = *static_cast<const float*>(v);
      // The fraction is dropped, not rounded: 2.7 gives 2 and -2.7 gives -2.
      return {x, static_cast<int64_t>(std::trunc(x))};
    }
    default: {
      const double x = *static_cast<const double*>(v);
      return {x, static_cast<int64_t>(std::trunc(x))};
    }
  }
}

// The variable's kind decides the final form. A -1 written to an unsigned variable becomes
// 4294967295, and 16777217 written to a float becomes 16777216, the nearest value it holds.
void WriteInteger(int dataKind, void* v, int64_t x) {
  switch (dataKind) {
    case kDataInt:
    case kDataLong:
      *static_cast<int32_t*>(v) = static_cast<int32_t>(x);
      break;
    case kDataUnsigned:
    case kDataULong:
      *static_cast<uint32_t*>(v) = static_cast<uint32_t>(x);
      break;
    case kDataFloat:
      *static_cast<float*>(v) = static_cast<float>(x);
      break;
    default:
      *static_cast<double*>(v) = static_cast<double>(x);
      break;
  }
}

// Integer variables lose the fraction here, so a property value of 3.9 is loaded as 3.
void WriteReal(int dataKind, void* v, double x) {
  if (dataKind == kDataFloat)
    *static_cast<float*>(v) = static_cast<float>(x);
  else if (dataKind == kDataDouble)
    *static_cast<double*>(v) = x;
  else
    WriteInteger(dataKind, v, static_cast<int64_t>(std::trunc(x)));
}

}  // namespace

void FieldDesc::SetChoiceProperty(EnumProperty* p) { SetPropertyKind(kFieldChoice, p); }
void FieldDesc::SetSignedProperty(IntProperty* p) {
  // The limit assigned after this replaces an earlier one, so a dialog that wants its own calls
  // SetTextLimit after the property setter. Setters without a limit leave the present one
  // standing.
  SetPropertyKind(kFieldSigned, p);
  textLimit_ = 6;
}
void FieldDesc::SetUnsignedProperty(UIntProperty* p) {
  SetPropertyKind(kFieldUnsigned, p);
  textLimit_ = 5;
}
void FieldDesc::SetBoolProperty(BoolProperty* p) { SetPropertyKind(kFieldBool, p); }
void FieldDesc::SetStringProperty(StringProperty* p) { SetPropertyKind(kFieldString, p); }
void FieldDesc::SetRealProperty(DoubleProperty* p) {
  SetPropertyKind(kFieldReal, p);
  textLimit_ = 25;
}
void FieldDesc::SetPairProperty(Property* p) { SetPropertyKind(kFieldPair, p); }
void FieldDesc::SetTextProperty(Property* p) { SetPropertyKind(kFieldAnyText, p); }
void FieldDesc::SetPropertyKind(int kind, Property* p) {
  propertyKind_ = kind;
  property_ = p;
}

void FieldDesc::AddDependentControl(QWidget* control) {
  for (auto& slot : dependents_) {
    // A null pointer marks a free slot, so the slots fill without gaps and PrepareControls may
    // stop at the first empty one.
    if (!slot) {
      slot = control;
      return;
    }
  }
}

void FieldDesc::AddDependentControlId(int id) {
  for (auto& slot : dependentIds_) {
    // Zero marks a free slot. The order of calls matters: the slot number is the choice index that
    // PrepareControls passes to indexToValue_, so the third id added stands for choice 2.
    if (slot == 0) {
      slot = id;
      return;
    }
  }
}

int FieldDesc::DefaultTextLimit(int dataKind) {
  switch (dataKind) {
    case kDataInt: return 6;
    case kDataUnsigned: return 5;
    case kDataLong: return 10;
    case kDataULong: return 11;
    case kDataFloat: return 20;
    case kDataDouble: return 25;
    // Zero means no limit, and PrepareControls then leaves the control's length as it is.
    default: return 0;
  }
}

KeyPredicate FieldDesc::DefaultKeyFilter(int dataKind) {
  switch (dataKind) {
    case kDataInt:
    case kDataLong: return AcceptSignedDigit;
    case kDataUnsigned:
    case kDataULong: return AcceptDigitOrBlank;
    case kDataFloat:
    case kDataDouble: return AcceptRealChar;
    // Without a filter PrepareControls installs none, so text fields take any key unless the
    // dialog sets its own.
    default: return nullptr;
  }
}

bool FieldDesc::ConvertsOem() const { return control_ && HasAnsiFont(control_); }

std::string FieldDesc::StoredText() const {
  // The cast is only right for kDataText, which callers check beforehand.
  const std::string& text = *static_cast<const std::string*>(variable_);
  return ConvertsOem() ? StoredTerminalBytes(control_, text) : text;
}

bool FieldDesc::PrepareControls() {
  // Without a property there is no active state to show, so the controls stay untouched.
  if (!property_) return false;
  const bool active = property_->IsActive();
  if (control_) control_->setEnabled(active);
  for (QWidget* d : dependents_) {
    if (!d) break;
    d->setEnabled(active);
  }
  if (dialog_) {
    for (int i = 0; i < kMaxDependents && dependentIds_[static_cast<size_t>(i)] != 0; ++i) {
      QWidget* w = FindControl(*dialog_, dependentIds_[static_cast<size_t>(i)]);
      // A missing control is skipped, not the end of the walk, so later ids keep their choice
      // index.
      if (!w) continue;
      // An inactive property takes the other branch and disables the dependents whatever their
      // choice. With a map, dependents of a field that is neither choice nor bool keep their
      // state.
      if (indexToValue_ && active) {
        // Each dependent id stands for choice i: enabled when its value is
        // one the property takes.
        const int value = indexToValue_(i);
        if (propertyKind_ == kFieldChoice) {
          if (auto* e = dynamic_cast<EnumProperty*>(property_)) w->setEnabled(e->IsValidValue(value));
        } else if (propertyKind_ == kFieldBool) {
          if (auto* b = dynamic_cast<BoolProperty*>(property_)) w->setEnabled(b->IsValidValue(value != 0));
        }
      } else {
        w->setEnabled(active);
      }
    }
  }
  const std::string cls = ControlClassName(control_);
  if (cls == "edit") {
    // The dialog's own filter wins over the data kind's default. Combo boxes below get no default,
    // only a filter set explicitly.
    if (keyFilter_)
      InstallEditKeyFilter(control_, keyFilter_);
    else if (KeyPredicate f = DefaultKeyFilter(dataKind_))
      SubclassEditProc(control_, f);
    if (textLimit_ > 0)
      if (auto* e = qobject_cast<QLineEdit*>(control_)) e->setMaxLength(textLimit_);
  } else if (cls == "combobox") {
    if (keyFilter_) InstallComboKeyFilter(control_, keyFilter_);
    // Only an editable combo box has a line edit, hence the second test.
    if (textLimit_ > 0)
      if (auto* c = qobject_cast<QComboBox*>(control_); c && c->lineEdit()) c->lineEdit()->setMaxLength(textLimit_);
  }
  return true;
}

bool FieldDesc::Validate() {
  // A field bound to nothing or to a property of another kind refuses as
  // an entry that is not valid, never without a reason.
  if (!Complete()) return ErrorText(kErrNotValid);
  // An inactive property accepts any value, as its control is disabled and the user could not
  // correct an entry. Complete has already ruled out a null property.
  if (!property_->IsActive()) return true;
  if (dataKind_ == kDataText) {
    const std::string text = StoredText();
    if (propertyKind_ == kFieldBool || propertyKind_ > kFieldReal) return ErrorText(kErrNotValid);
    return property_->IsValidText(text);
  }
  if (IsNumericData(dataKind_)) {
    const Number n = ReadNumber(dataKind_, variable_);
    switch (propertyKind_) {
      case kFieldChoice: {
        auto* e = dynamic_cast<EnumProperty*>(property_);
        if (!e) return ErrorText(kErrNotValid);
        const int v = static_cast<int>(n.integer);
        // The variable may hold a list index, which the map turns into the property's value before
        // judging. If the map turns index 2 into 7, then 7 is what gets checked.
        return e->IsValidValue(indexToValue_ ? indexToValue_(v) : v);
      }
      case kFieldSigned:
      case kFieldUnsigned:
      case kFieldInteger:
        return IsValidInteger(property_, n.integer);
      case kFieldBool: {
        auto* b = dynamic_cast<BoolProperty*>(property_);
        // The truncated integer decides, so a double of 0.5 counts as false and 1.5 as true.
        return b ? b->IsValidValue(n.integer != 0) : ErrorText(kErrNotValid);
      }
      case kFieldReal: {
        auto* d = dynamic_cast<DoubleProperty*>(property_);
        // Uses the untruncated value, so 2.5 is judged as 2.5.
        return d ? d->IsValidValue(n.real) : ErrorText(kErrNotValid);
      }
      default:
        return ErrorText(kErrNotValid);
    }
  }
  if (dataKind_ == kDataPair) {
    if (propertyKind_ != kFieldPair) return ErrorText(kErrNotValid);
    // Only the second word belongs to the property; the first is ignored here and in the store and
    // load.
    return IsValidInteger(property_, static_cast<WordPair*>(variable_)->second);
  }
  return ErrorText(kErrNotValid);
}

// Sets no error text on failure, unlike Validate, and the return value is the only sign.
bool FieldDesc::StoreToProperty() {
  if (!Complete()) return false;
  if (dataKind_ == kDataText) {
    // Text takes the property's own text form and bypasses the index maps, also for a choice
    // property.
    if (propertyKind_ == kFieldBool || propertyKind_ == kFieldPair) return false;
    if (propertyKind_ < 0 || propertyKind_ > kFieldPair) return false;
    property_->FromString(StoredText());
    return true;
  }
  if (IsNumericData(dataKind_)) {
    const Number n = ReadNumber(dataKind_, variable_);
    switch (propertyKind_) {
      case kFieldChoice: {
        auto* e = dynamic_cast<EnumProperty*>(property_);
        if (!e) return false;
        const int v = static_cast<int>(n.integer);
        // Uses the same map as Validate. Loading uses valueToIndex_, so the two maps must be
        // inverses or a load followed by a store changes the property.
        e->SetValue(indexToValue_ ? indexToValue_(v) : v);
        return true;
      }
      case kFieldSigned:
      case kFieldUnsigned:
      case kFieldInteger:
        return SetInteger(property_, n.integer);
      case kFieldBool: {
        auto* b = dynamic_cast<BoolProperty*>(property_);
        if (!b) return false;
        b->Set(n.integer != 0);
        return true;
      }
      case kFieldReal: {
        auto* d = dynamic_cast<DoubleProperty*>(property_);
        if (!d) return false;
        d->Set(n.real);
        return true;
      }
      default:
        return false;
    }
  }
  if (dataKind_ == kDataPair && propertyKind_ == kFieldPair)
    return SetInteger(property_, static_cast<WordPair*>(variable_)->second);
  return false;
}

// The variable is written only once the value has been obtained, so a false result leaves its
// former content in place.
bool FieldDesc::LoadFromProperty() {
  if (!Complete()) return false;
  if (dataKind_ == kDataText) {
    std::string text;
    if (propertyKind_ == kFieldString) {
      auto* s = dynamic_cast<StringProperty*>(property_);
      if (!s) return false;
      text = s->Get();
    } else if (propertyKind_ == kFieldBool || propertyKind_ < 0 || propertyKind_ >= kFieldPair) {
      return false;
    } else {
      text = property_->ToString();
    }
    *static_cast<std::string*>(variable_) = ConvertsOem() ? LoadTerminalBytes(control_, text) : std::move(text);
    return true;
  }
  if (IsNumericData(dataKind_)) {
    switch (propertyKind_) {
      case kFieldChoice: {
        auto* e = dynamic_cast<EnumProperty*>(property_);
        if (!e) return false;
        const int v = e->GetValue();
        WriteInteger(dataKind_, variable_, valueToIndex_ ? valueToIndex_(v) : v);
        return true;
      }
      case kFieldSigned:
      case kFieldUnsigned:
      case kFieldInteger: {
        int64_t v = 0;
        if (!GetInteger(property_, v)) return false;
        // Kinds other than signed treat the value as unsigned, so -1 from an int32_t property
        // shows as 4294967295 in a double. Integer variables need no such step, since the cast in
        // WriteInteger gives the same bits either way.
        if (propertyKind_ != kFieldSigned && IsFloatData(dataKind_)) v = static_cast<uint32_t>(v);
        WriteInteger(dataKind_, variable_, v);
        return true;
      }
      case kFieldBool: {
        auto* b = dynamic_cast<BoolProperty*>(property_);
        if (!b) return false;
        WriteInteger(dataKind_, variable_, b->Get() ? 1 : 0);
        return true;
      }
      case kFieldReal: {
        auto* d = dynamic_cast<DoubleProperty*>(property_);
        if (!d) return false;
        WriteReal(dataKind_, variable_, d->Get());
        return true;
      }
      default:
        return false;
    }
  }
  if (dataKind_ == kDataPair && propertyKind_ == kFieldPair) {
    int64_t v = 0;
    if (!GetInteger(property_, v)) return false;
    static_cast<WordPair*>(variable_)->second = static_cast<uint32_t>(v);
    return true;
  }
  return false;
}
