#pragma once
// The rules of the graphic-object dialogs that hold without a window: the
// symbol-name fields of the current terminal, the OBC mask's stored form,
// the touch key's action rule, the command prompt's accelerator labels and
// the jump's positions.

#include <cstdint>
#include <string>
#include <vector>

#include "model/core/KeyPredicates.h"

class DBase;
class QWidget;

// What a symbol-name field takes on the current terminal: where names are
// kept in upper case and compared without case, no blank, no '.' and typed
// letters upper-cased, at most 8 characters; elsewhere (the QOV 90 models)
// anything printable but the blank, at most 7 (the codec's length).
struct SymbolNameField {
  int maxLength = 8;
  bool upperCase = true;
  KeyPredicate filter = AcceptNameChar;
};
SymbolNameField CurrentSymbolNameField();
// The limit and the key filter on a symbol-name combo (its edit) or edit.
void PrepareSymbolNameControl(QWidget* control, const SymbolNameField& rule);

// The OBC mask as it is stored: its first four characters read as a
// hexadecimal number (up to the first character that is no hex digit),
// written as exactly four upper-case digits ("1a2b3" gives "1A2B", "ff"
// gives "00FF").
std::string FourDigitHexMask(const std::string& text);

// What the touch key's action leaves on: the signal and its IO-event
// buttons for "I/O", the block number and name for the block jump.
struct TouchKeyActionState {
  bool signal = false;
  bool block = false;
};
TouchKeyActionState TouchKeyActionRule(int32_t action);

// The label of accelerator key `index` (0 to 3): "F&1:" ... on a keyboard,
// "&1:" ... on a touch screen.
const char* AcceleratorKeyLabel(int index, bool touchScreen);

// The jump's Positions as stored: raised to the text's length.
uint32_t JumpPositionsForText(uint32_t positions, size_t textLength);

// Radio maps of the graphic dialogs (index of the checked radio to value
// and back; a value without a radio checks none).
// "Le&ft" 2, "&Center" 3; storing gives 2 unless Center is checked.
int LeftCenterIndexToValue(int index);
int LeftCenterValueToIndex(int value);
// "&Right" 1, "&Center" 3; storing gives 1 unless Center is checked.
int RightCenterIndexToValue(int index);
int RightCenterValueToIndex(int value);
// The touch key's button type: "Circular" 1, "Rectangular" 2, "Invisible" 3.
int ButtonTypeIndexToValue(int index);
int ButtonTypeValueToIndex(int value);
// The touch key's IO event: "Momentary" 0, "Toggle" 1, "On" 2, "Off" 3.
int IOEventIndexToValue(int index);
int IOEventValueToIndex(int value);

struct NumberedName;
class QComboBox;
// The blocks of the current project (number and name, container order)
// and the tables of its message library, their names as the name combo
// shows them.
std::vector<NumberedName> ProjectBlockEntries(const QComboBox& names);
std::vector<NumberedName> MessageTableEntries(const QComboBox& names);
// The number of the block that holds a block object (through its groups);
// 0 outside a block.
uint32_t HoldingBlockNumber(const DBase& object);

// Whether signals of the current terminal carry a data type the user
// chooses (the hidden type lists of the signal rows are bound then).
bool TerminalHasIODatatypes();
