#pragma once
// The line settings of a serial port as the port dialogs show them: the
// baud rate as a choice text, parity, data bits and stop bits as radio
// groups. The radio mappings are data; a property the terminal does not use
// keeps its radios disabled and its value. Checks run on probes, so nothing
// reaches the port before Store. The port dialogs show the whole table;
// a dialog with fewer radios gives its own table.

#include <string>
#include <vector>

#include "ui/DialogTemplate.h"

class EnumProperty;
class Property;
class QWidget;
class UIntProperty;

// The four properties of one port.
struct SerialLineProperties {
  Property* baudrate;
  EnumProperty* parity;
  UIntProperty* dataBits;
  UIntProperty* stopBits;
};

// One radio group: its box, its radios in index order, and the value each
// index stands for.
struct SerialRadioGroup {
  int box;
  int radios[3];
  int count;
  int values[3];
  const char* caption;
  const char* texts[3];
};

class SerialLineFields {
 public:
  enum : int {
    kBaudLabel = 201, kBaud = 189, kParityGroup = 203, kParityNone = 196, kParityEven = 193, kParityOdd = 195,
    kDataGroup = 205, kData7 = 197, kData8 = 198, kStopGroup = 204, kStop1 = 199, kStop2 = 200,
  };
  // The three radio groups in this order.
  enum Group : int { kParity, kDataBits, kStopBits, kGroups };
  using RadioGroups = SerialRadioGroup[kGroups];
  // The port dialogs' radios: parity None, Even, Odd; data bits 7, 8; stop
  // bits 1, 2.
  static const RadioGroups kPortRadios;

  explicit SerialLineFields(const RadioGroups& groups = kPortRadios) : groups_(groups) {}

  // The controls of the port dialogs' table, the baud rate from (x, y) and
  // the three groups below it.
  static void AppendControls(std::vector<ControlSpec>& controls, int x, int y);

  // The radio index a stored value shows, and the value an index stores
  // (index -1: no radio checked).
  int ToIndex(int group, int value) const;
  int ToValue(int group, int index) const;

  // The state from the active properties.
  void Load(const SerialLineProperties& p);
  // The baud rate's choices (or its controls disabled), inactive groups
  // disabled.
  void Init(QWidget& dialog, const SerialLineProperties& p) const;
  bool Exchange(QWidget& dialog, bool save);
  // Each active property against what the controls hold, on a probe; the
  // first failure puts the focus on its control.
  bool Validate(QWidget& dialog, const SerialLineProperties& p) const;
  // Each active property; a group without a checked radio keeps its value.
  void Store(const SerialLineProperties& p) const;

  std::string baudrate;
  int32_t index[kGroups] = {-1, -1, -1};

 private:
  const RadioGroups& groups_;
};
