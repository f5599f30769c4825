#pragma once
// A field descriptor binds one control of a dialog or form view to one
// typed property of the edited object, through a dialog variable that the
// data exchange ties to the control. Dialogs fill descriptors on request, by
// field index, so the descriptors are rebuilt for every walk.

#include <array>
#include <cstdint>
#include <string>

#include "ui/KeyFilters.h"

class Property;
class EnumProperty;
class IntProperty;
class UIntProperty;
class BoolProperty;
class StringProperty;
class DoubleProperty;
class QWidget;

// How the bound property is handled.
enum FieldPropertyKind : int {
  kFieldAnyText = 0,   // any property through its text form
  kFieldChoice = 1,    // an enumerated property
  kFieldSigned = 2,    // a signed integer property
  kFieldUnsigned = 3,  // an unsigned integer property
  kFieldBool = 4,
  kFieldInteger = 5,   // an integer property, handled as kind 3
  kFieldString = 6,    // a string property, its string as stored
  kFieldText = 7,      // any property through its text form, as kind 0
  kFieldReal = 8,
  kFieldPair = 9,      // the second word of a two-word value
};

// The dialog variable's type.
enum FieldDataKind : int {
  kDataNone = 0,
  kDataText = 1,      // std::string
  kDataInt = 2,       // int32_t
  kDataUnsigned = 3,  // uint32_t
  kDataLong = 4,      // int32_t, wider default text limit
  kDataULong = 5,     // uint32_t, wider default text limit
  kDataFloat = 6,     // float
  kDataDouble = 7,    // double
  kDataPair = 8,      // WordPair
};

struct WordPair {
  uint32_t first = 0;
  uint32_t second = 0;
};

using ChoiceMap = int (*)(int);

class FieldDesc {
 public:
  static constexpr int kMaxDependents = 10;

  // Property setters: kind, property and the kind's text limit.
  void SetChoiceProperty(EnumProperty* p);
  void SetSignedProperty(IntProperty* p);
  void SetUnsignedProperty(UIntProperty* p);
  void SetBoolProperty(BoolProperty* p);
  void SetStringProperty(StringProperty* p);
  void SetRealProperty(DoubleProperty* p);
  void SetPairProperty(Property* p);
  void SetTextProperty(Property* p);  // kind 0
  // Any kind, for the kinds without a setter of their own (5 and 7).
  void SetPropertyKind(int kind, Property* p);

  // Data setters: kind and variable.
  void SetTextData(std::string* v) { SetData(kDataText, v); }
  void SetIntData(int32_t* v) { SetData(kDataInt, v); }
  void SetUnsignedData(uint32_t* v) { SetData(kDataUnsigned, v); }
  void SetLongData(int32_t* v) { SetData(kDataLong, v); }
  void SetULongData(uint32_t* v) { SetData(kDataULong, v); }
  void SetFloatData(float* v) { SetData(kDataFloat, v); }
  void SetDoubleData(double* v) { SetData(kDataDouble, v); }
  void SetPairData(WordPair* v) { SetData(kDataPair, v); }

  void SetWindow(QWidget* control) { control_ = control; }
  void SetDialog(QWidget* dialog) { dialog_ = dialog; }
  void SetKeyFilter(KeyPredicate filter) { keyFilter_ = filter; }
  void SetIndexToValue(ChoiceMap f) { indexToValue_ = f; }
  void SetValueToIndex(ChoiceMap f) { valueToIndex_ = f; }
  void SetTextLimit(int limit) { textLimit_ = limit; }
  // The first empty slot takes it; with all ten taken nothing happens.
  void AddDependentControl(QWidget* control);
  void AddDependentControlId(int id);

  QWidget* GetWindow() const { return control_; }
  QWidget* GetDialog() const { return dialog_; }
  Property* GetProperty() const { return property_; }
  void* GetData() const { return variable_; }
  int GetPropertyKind() const { return propertyKind_; }
  int GetDataKind() const { return dataKind_; }
  int GetTextLimit() const { return textLimit_; }
  KeyPredicate GetKeyFilter() const { return keyFilter_; }
  ChoiceMap GetIndexToValue() const { return indexToValue_; }
  QWidget* GetDependentControl(int i) const { return dependents_[static_cast<size_t>(i)]; }
  int GetDependentId(int i) const { return dependentIds_[static_cast<size_t>(i)]; }

  // Enable states, key filter and text limit of the field's controls.
  bool PrepareControls();
  // The variable's value judged by the property, without storing it.
  bool Validate();
  bool StoreToProperty();
  bool LoadFromProperty();

  // The default text limit and key filter of a data kind.
  static int DefaultTextLimit(int dataKind);
  static KeyPredicate DefaultKeyFilter(int dataKind);

 private:
  void SetData(int kind, void* variable) {
    dataKind_ = kind;
    variable_ = variable;
  }
  bool Complete() const { return property_ && variable_ && dataKind_ != kDataNone; }
  // The control shows ANSI text, so strings convert to and from OEM.
  bool ConvertsOem() const;
  // The string variable in the property's (OEM) form: an untouched text
  // gives back the bytes its control was loaded from.
  std::string StoredText() const;

  int propertyKind_ = 0;
  int dataKind_ = 0;
  QWidget* dialog_ = nullptr;
  Property* property_ = nullptr;
  void* variable_ = nullptr;
  QWidget* control_ = nullptr;
  ChoiceMap indexToValue_ = nullptr;
  ChoiceMap valueToIndex_ = nullptr;
  KeyPredicate keyFilter_ = nullptr;
  int textLimit_ = 0;
  std::array<QWidget*, kMaxDependents> dependents_{};
  std::array<int, kMaxDependents> dependentIds_{};
};
