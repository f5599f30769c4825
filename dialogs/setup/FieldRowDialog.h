#pragma once
// A setup dialog that is its template and two tables: field rows (a
// property bound to a control through a dialog variable) and signal rows
// (a signal field group). It edits either a private copy of the object,
// which checks itself after the fields and signals and is assigned back on
// store, or the object itself, which is then written only on store. A
// choice shown as radios with none checked keeps its value. The network
// services' dialogs and the port function dialogs are such tables
// plus what each adds.

#include <array>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "ui/CDiaGeneral.h"
#include "ui/FieldDesc.h"

class DBase;
class IOSignalFieldGroup;

// One field.
struct SetupFieldRow {
  static constexpr int kLimitOfProperty = -1;

  const char* key;   // the property
  int propertyKind;  // FieldPropertyKind
  int dataKind;      // FieldDataKind
  int control;
  int label = 0;      // a control enabled with the field
  int textLimit = 0;  // 0: the data kind's; kLimitOfProperty: the property's maximum length
  // The range the data exchange holds a number to (both 0: none).
  int minValue = 0;
  int maxValue = 0;
  int element = -1;  // the entry of an array property
  // A choice shown as radios: the mapping of radio index and value, and
  // the radios, each enabled when the property takes its value.
  ChoiceMap indexToValue = nullptr;
  ChoiceMap valueToIndex = nullptr;
  std::array<int, 3> choices{};
};

// A signal row: the property and the label, address edit, "I/O" button and
// name of its group.
struct SetupSignalFieldRow {
  const char* key;
  int label, edit, button, name;
};

struct FieldRowDialogSpec {
  const DialogTemplate& tmpl;
  std::span<const SetupFieldRow> fields;
  std::span<const SetupSignalFieldRow> signalRows = {};
};

// Radios of a choice whose values 1, 2, ... are the radio indexes 0, 1, ...;
// any other value checks no radio.
int RadioIndexToValue(int index);
int ValueToRadioIndex(int value);

class CDiaFieldRows : public CDiaGeneral {
 public:
  enum class Editing { Copy, InPlace };

  ~CDiaFieldRows() override;

  bool GetField(int index, FieldDesc& field) override;
  // The fields' exchange, then each number held to its row's range
  // ("Please enter an integer between min and max.").
  bool DoDataExchange(bool save) override;
  void PreInitDialog() override;
  void Init() override;
  // The fields (the first failing one gets the focus), then the signals;
  // a copy then takes them and checks itself, focusing the field of the
  // property it reports.
  bool Validate() override;
  void Store() override;

  // What the controls edit: the copy, or the object itself.
  DBase& Edited() const;
  IOSignalFieldGroup& Group(int i) const { return *groups_[static_cast<size_t>(i)]; }

 protected:
  CDiaFieldRows(const FieldRowDialogSpec& spec, DBase& object, Editing editing, QWidget* parent);

  // The copy's own check; a dialog may check under other conditions.
  virtual bool ValidateCopy(Property** failing);
  // The fields and signals into what is edited.
  void StoreIntoEdited();
  // The variable of a field row, by its control.
  std::string& TextOf(int control);
  int32_t& IntOf(int control);
  uint32_t& UnsignedOf(int control);

  // A failing field whose control is disabled does not stop validation.
  bool skipDisabledFailures_ = false;

 private:
  struct Variable {
    std::string text;
    int32_t number = 0;
    uint32_t unsignedNumber = 0;
  };
  size_t RowOf(int control) const;
  bool KeepsValue(size_t row) const;
  Property* RowProperty(const SetupFieldRow& row) const;

  const FieldRowDialogSpec& spec_;
  DBase& object_;
  std::unique_ptr<DBase> copy_;
  std::vector<Variable> variables_;
  std::vector<std::unique_ptr<IOSignalFieldGroup>> groups_;
};
