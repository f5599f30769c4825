/*
 * Checks how a field descriptor moves a value between a dialog variable and a typed model
 * property, and how it prepares the controls that show it. A test points a FieldDesc at a property
 * and a variable through its setters and then calls load, validate or store, which report failure
 * by returning false. The descriptor works on the caller's objects, so a variable changed after
 * binding is what the next call judges. Key filters and text limits are first tested on their own
 * and then on a dialog built from a template, where PrepareControls() installs them.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "model/core/EnumProperty.h"
#include "model/core/Property.h"
#include "ui/DialogTemplate.h"
#include "ui/FieldDesc.h"
#include "ui/KeyFilters.h"
#include "ui/UiTestSupport.h"

namespace {

const EnumChoiceTable kModes{{1, "One", 0, "One"}, {2, "Two", 0, "Two"}, {3, "Three", 0, "Three"}};
const PropertyDesc kModeDesc{"Mode", nullptr, 0, 0, nullptr, false, 0, false, 0, 0, &kModes, 0};
const PropertyDesc kPlain{"Value"};

// One property of each descriptor kind, holding a valid value.
struct Properties {
  UIntProperty any{kPlain, 7};
  EnumProperty choice{kModeDesc, 2};
  IntProperty sint{kPlain, -12};
  UIntProperty uint{kPlain, 40};
  BoolProperty flag{kPlain, true};
  UIntProperty integer{kPlain, 9};
  StringProperty text{kPlain, "abc"};
  IntProperty anyText{kPlain, 5};
  DoubleProperty real{kPlain, 2.0};
  UIntProperty pair{kPlain, 300};

  // The position in the array is the property kind, and the same number selects the row of
  // kSupported, so a new kind needs its entry at the same place in both. There is no range check:
  // kind must be 0 to 9.
  Property* For(int kind) {
    Property* all[] = {&any, &choice, &sint, &uint, &flag, &integer, &text, &anyText, &real, &pair};
    return all[kind];
  }
};

// The variables of every data kind.
struct Variables {
  std::string text;
  int32_t i = 0;
  uint32_t u = 0;
  int32_t l = 0;
  uint32_t ul = 0;
  float f = 0;
  double d = 0;
  WordPair pair;

  // The field keeps a pointer to the member, so this object must outlive the field's use. A kind
  // outside the cases leaves the field without a variable.
  void Bind(FieldDesc& field, int kind) {
    switch (kind) {
      case kDataText: field.SetTextData(&text); break;
      case kDataInt: field.SetIntData(&i); break;
      case kDataUnsigned: field.SetUnsignedData(&u); break;
      case kDataLong: field.SetLongData(&l); break;
      case kDataULong: field.SetULongData(&ul); break;
      case kDataFloat: field.SetFloatData(&f); break;
      case kDataDouble: field.SetDoubleData(&d); break;
      case kDataPair: field.SetPairData(&pair); break;
    }
  }
};

// Per property kind 0-9, per data kind 1-8: whether Load, Validate and Store
// work ('T') or all three fail ('F').
const char* const kSupported[10] = {
    "TFFFFFFF",  // 0 any property through its text
    "TTTTTTTF",  // 1 choice
    "TTTTTTTF",  // 2 signed
    "TTTTTTTF",  // 3 unsigned
    "FTTTTTTF",  // 4 boolean
    "TTTTTTTF",  // 5 integer as unsigned
    "TFFFFFFF",  // 6 string as stored
    "TFFFFFFF",  // 7 any property through its text
    "TTTTTTTF",  // 8 real
    "FFFFFFFT",  // 9 second word of a pair
};

TEST(FieldDesc, EveryPropertyKindWithEveryDataKind) {
  for (int pk = 0; pk <= 9; ++pk) {
    for (int dk = 1; dk <= 8; ++dk) {
      SCOPED_TRACE(testing::Message() << "property kind " << pk << ", data kind " << dk);
      Properties props;
      Variables vars;
      FieldDesc field;
      field.SetPropertyKind(pk, props.For(pk));
      vars.Bind(field, dk);
      // Data kinds start at 1 and string positions at 0, hence dk - 1: property kind 4 with data
      // kind 1 reads the first character of "FTTTTTTF", so all three calls must fail.
      const bool expected = kSupported[pk][dk - 1] == 'T';
      const std::string before = props.For(pk)->ToString();
      // Loading comes first because it fills the variable, which starts at zero or empty; storing
      // without it would write that start value and break the comparison with before.
      EXPECT_EQ(field.LoadFromProperty(), expected);
      EXPECT_EQ(field.Validate(), expected);
      EXPECT_EQ(field.StoreToProperty(), expected);
      // What was loaded goes back unchanged.
      EXPECT_EQ(props.For(pk)->ToString(), before);
    }
  }
}

TEST(FieldDesc, NumbersConvertAsTheirKindsSay) {
  Properties props;
  FieldDesc field;
  float f = -3.9f;
  field.SetSignedProperty(&props.sint);
  field.SetFloatData(&f);
  // The fraction is dropped, so -3.9 gives -3; rounding to the nearest or rounding down would give
  // -4.
  EXPECT_TRUE(field.StoreToProperty());
  EXPECT_EQ(props.sint.Get(), -3);

  // An unsigned variable into a real property converts as unsigned.
  uint32_t big = 4000000000u;
  FieldDesc real;
  real.SetRealProperty(&props.real);
  real.SetUnsignedData(&big);
  EXPECT_TRUE(real.StoreToProperty());
  EXPECT_DOUBLE_EQ(props.real.Get(), 4000000000.0);

  // A real property loaded into an integer is truncated toward zero.
  props.real.Set(-7.8);
  int32_t i = 0;
  FieldDesc trunc;
  trunc.SetRealProperty(&props.real);
  trunc.SetIntData(&i);
  EXPECT_TRUE(trunc.LoadFromProperty());
  EXPECT_EQ(i, -7);

  // The boolean takes value != 0; the pair's second word is the value.
  int32_t on = 5;
  FieldDesc flag;
  // The property starts out true, so it is cleared first; otherwise a store that did nothing would
  // pass.
  props.flag.Set(false);
  flag.SetBoolProperty(&props.flag);
  flag.SetIntData(&on);
  EXPECT_TRUE(flag.StoreToProperty());
  EXPECT_TRUE(props.flag.Get());
  WordPair pair{11, 22};
  FieldDesc second;
  second.SetPairProperty(&props.pair);
  second.SetPairData(&pair);
  EXPECT_TRUE(second.StoreToProperty());
  EXPECT_EQ(props.pair.Get(), 22u);
}

// The list index runs one behind the enum value, and the two maps are inverses: value 2 is index
// 1, index 2 is value 3.
int IndexToMode(int index) { return index + 1; }
int ModeToIndex(int value) { return value - 1; }

TEST(FieldDesc, ChoicesPassThroughTheIndexMaps) {
  Properties props;
  int32_t index = -1;
  FieldDesc field;
  field.SetChoiceProperty(&props.choice);
  field.SetIntData(&index);
  field.SetIndexToValue(IndexToMode);
  field.SetValueToIndex(ModeToIndex);
  EXPECT_TRUE(field.LoadFromProperty());
  EXPECT_EQ(index, 1);
  index = 2;
  EXPECT_TRUE(field.Validate());
  EXPECT_TRUE(field.StoreToProperty());
  EXPECT_EQ(props.choice.GetValue(), 3);
  // Index -1 maps to the invalid value 0.
  index = -1;
  EXPECT_FALSE(field.Validate());
}

TEST(FieldDesc, ValidationJudgesWithoutStoring) {
  Properties props;
  int32_t v = 70000;  // above the signed property's range
  FieldDesc field;
  field.SetSignedProperty(&props.sint);
  field.SetIntData(&v);
  EXPECT_FALSE(field.Validate());
  EXPECT_EQ(props.sint.Get(), -12);
  std::string text = "x";
  FieldDesc textField;
  textField.SetTextProperty(&props.uint);
  textField.SetTextData(&text);
  EXPECT_FALSE(textField.Validate());
  // Incomplete descriptors fail every operation.
  FieldDesc empty;
  EXPECT_FALSE(empty.Validate());
  EXPECT_FALSE(empty.StoreToProperty());
  EXPECT_FALSE(empty.LoadFromProperty());
  EXPECT_FALSE(empty.PrepareControls());
}

TEST(FieldDesc, SettersGiveTheKindsTextLimits) {
  Properties props;
  struct Case {
    void (*set)(FieldDesc&, Properties&);
    int limit;
  };
  const Case cases[] = {
      {[](FieldDesc& f, Properties& p) { f.SetSignedProperty(&p.sint); }, 6},
      {[](FieldDesc& f, Properties& p) { f.SetUnsignedProperty(&p.uint); }, 5},
      {[](FieldDesc& f, Properties& p) { f.SetRealProperty(&p.real); }, 25},
      {[](FieldDesc& f, Properties& p) { f.SetChoiceProperty(&p.choice); }, 0},
      {[](FieldDesc& f, Properties& p) { f.SetStringProperty(&p.text); }, 0},
      {[](FieldDesc& f, Properties& p) { f.SetBoolProperty(&p.flag); }, 0},
  };
  for (const Case& c : cases) {
    FieldDesc field;
    c.set(field, props);
    EXPECT_EQ(field.GetTextLimit(), c.limit);
  }
  // The limits above come from the property setters, these from the data kind alone. Both arrays
  // are indexed by it: kind 4 gives 10 and AcceptSignedDigit.
  const int defaults[] = {0, 0, 6, 5, 10, 11, 20, 25, 0};
  const KeyPredicate filters[] = {nullptr,           nullptr,        AcceptSignedDigit,
                                  AcceptDigitOrBlank, AcceptSignedDigit, AcceptDigitOrBlank,
                                  AcceptRealChar,    AcceptRealChar, nullptr};
  for (int dk = 0; dk <= 8; ++dk) {
    EXPECT_EQ(FieldDesc::DefaultTextLimit(dk), defaults[dk]) << dk;
    EXPECT_EQ(FieldDesc::DefaultKeyFilter(dk), filters[dk]) << dk;
  }
}

TEST(KeyFilters, CharacterClasses) {
  struct Case {
    KeyPredicate p;
    const char* accepted;
    const char* refused;
  };
  const Case cases[] = {
      {AcceptSignedDigit, "0123456789 -", "+.eAa"},
      {AcceptDigitOrBlank, "0123456789 ", "-+.e"},
      {AcceptRealChar, "0123456789 -+.Ee", "xA,"},
      {AcceptNameChar, "AZaz09_!", " ."},
      {AcceptPrintableNoBlank, "a!~", " \t"},
      {AcceptDateFormatChar, "YMDymd./- ", "Ha1"},
      {AcceptTimeFormatChar, "HMShms:. ", "Da1"},
      {AcceptTimeChar, "09: ", "a.-"},
  };
  for (const Case& c : cases) {
    // Where char is signed, a byte above 127 would reach the predicate as a negative number; the
    // cast prevents that.
    for (const char* p = c.accepted; *p; ++p) EXPECT_TRUE(c.p(static_cast<unsigned char>(*p))) << *p;
    for (const char* p = c.refused; *p; ++p) EXPECT_FALSE(c.p(static_cast<unsigned char>(*p))) << *p;
  }
  // Characters the predicate refuses are left out and the rest keep their order: a and b go, while
  // the digits, the minus and the blank stay.
  EXPECT_EQ(FilterText("a1-b 2", AcceptSignedDigit, KeyFilterMode::Plain), "1- 2");
  EXPECT_EQ(FilterText("ab.c d", AcceptNameChar, KeyFilterMode::UpperCase), "ABCD");
}

// A property whose terminal does not use it.
class InactiveUInt : public UIntProperty {
 public:
  using UIntProperty::UIntProperty;
  bool IsActive() const override { return false; }
};

// Controls 100 to 102 serve the inactive field and 103 to 106 the choice field, so the two
// descriptors in the test do not touch each other's widgets.
const ControlSpec kControls[] = {
    {100, ControlKind::Edit, nullptr, 5, 5, 50, 12},
    {101, ControlKind::CheckBox, "dependent", 5, 20, 50, 12},
    {102, ControlKind::PushButton, "by id", 5, 35, 50, 12},
    {103, ControlKind::PushButton, "choice 0", 5, 50, 50, 12},
    {104, ControlKind::PushButton, "choice 1", 5, 65, 50, 12},
    {105, ControlKind::PushButton, "choice 2", 5, 80, 50, 12},
    {106, ControlKind::ComboDropDown, nullptr, 5, 95, 50, 12},
};
const DialogTemplate kTemplate{900, "Fields", 120, 120, kControls};

TEST(FieldDesc, PreparesEnableStatesFiltersAndLimits) {
  uitest::EnsureApplication();
  QWidget dialog;
  BuildDialogControls(dialog, kTemplate);
  auto* edit = FindControlAs<QLineEdit>(dialog, 100);
  ASSERT_NE(edit, nullptr);

  InactiveUInt inactive(kPlain, 1);
  uint32_t v = 0;
  FieldDesc field;
  field.SetUnsignedProperty(&inactive);
  field.SetUnsignedData(&v);
  field.SetWindow(edit);
  field.SetDialog(&dialog);
  // Dependents can be given as a widget or as an id; an id has to be looked up in a dialog, here
  // the one passed to SetDialog().
  field.AddDependentControl(FindControl(dialog, 101));
  field.AddDependentControlId(102);
  EXPECT_TRUE(field.PrepareControls());
  EXPECT_FALSE(edit->isEnabled());
  EXPECT_FALSE(FindControl(dialog, 101)->isEnabled());
  EXPECT_FALSE(FindControl(dialog, 102)->isEnabled());
  // An inactive field always validates, whatever its value.
  v = 999999;
  EXPECT_TRUE(field.Validate());
  // The default filter of the data kind and the text limit of the setter.
  EXPECT_EQ(InstalledKeyFilter(edit), AcceptDigitOrBlank);
  EXPECT_EQ(edit->maxLength(), 5);

  // Dependent ids of a choice: each enabled when its value is a choice.
  Properties props;
  int32_t index = 0;
  FieldDesc choice;
  choice.SetChoiceProperty(&props.choice);
  choice.SetIntData(&index);
  choice.SetDialog(&dialog);
  choice.SetIndexToValue([](int i) { return i; });  // index 0 is the invalid value
  // The position in the dependent list is taken as the index and mapped to a value: 103 gives 0,
  // which is no choice, so it is disabled; 104 and 105 give 1 and 2, both in kModes, so they are
  // enabled.
  for (int id : {103, 104, 105}) choice.AddDependentControlId(id);
  choice.SetWindow(FindControl(dialog, 106));
  // A filter and a limit set explicitly take the place of those that come with the data kind and
  // the property setter. For a combo box the limit ends up on its line edit.
  choice.SetKeyFilter(AcceptNameChar);
  choice.SetTextLimit(8);
  EXPECT_TRUE(choice.PrepareControls());
  EXPECT_FALSE(FindControl(dialog, 103)->isEnabled());
  EXPECT_TRUE(FindControl(dialog, 104)->isEnabled());
  EXPECT_TRUE(FindControl(dialog, 105)->isEnabled());
  auto* combo = FindControlAs<QComboBox>(dialog, 106);
  EXPECT_EQ(InstalledKeyFilter(combo), AcceptNameChar);
  EXPECT_EQ(combo->lineEdit()->maxLength(), 8);
}

TEST(FieldDesc, AnEleventhDependentIsIgnored) {
  FieldDesc field;
  std::vector<QWidget*> widgets;
  // Ids 1 to 11 are offered for ten places; the loop below finds 1 to 10 in order, so the surplus
  // id neither replaces nor moves an earlier one.
  for (int i = 1; i <= 11; ++i) field.AddDependentControlId(i);
  for (int i = 0; i < FieldDesc::kMaxDependents; ++i) EXPECT_EQ(field.GetDependentId(i), i + 1);
  uitest::EnsureApplication();
  QWidget parent;
  for (int i = 0; i < 11; ++i) {
    widgets.push_back(new QWidget(&parent));
    field.AddDependentControl(widgets.back());
  }
  for (int i = 0; i < FieldDesc::kMaxDependents; ++i) EXPECT_EQ(field.GetDependentControl(i), widgets[static_cast<size_t>(i)]);
}

}  // namespace
