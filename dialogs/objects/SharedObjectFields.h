#pragma once
// The control groups several object dialogs share, written once: the maps
// of the frame radios and of the two-way radio groups, the security-level
// pair, the index-register combo, the font-size combo and the pair of
// combos that choose one entry by number or by name (blocks, message
// tables). ObjectDialog.h wires them into a dialog by its piece flags.

#include <QObject>

#include <cstdint>
#include <string>
#include <vector>

class FontProperty;
class Property;
class QComboBox;
class QWidget;

// The frame group ("&None", "&Raised", "&Inset"): index 1 and 2 store 1 and
// 2, any other 0; the values 0 to 2 check their own radio, others none.
int FrameIndexToValue(int index);
int FrameValueToIndex(int value);
// Two radios standing for the values 1 and 2 (Left/Right, Up/Right ...).
int TwoWayIndexToValue(int index);
int TwoWayValueToIndex(int value);

// The security-level pair: 608 the numbers "0" to "8", 609 an empty entry
// and the current project's eight level names. Filling selects the entry of
// levelText in both; afterwards a choice in either moves the other.
class SecurityLevelPair : public QObject {
 public:
  SecurityLevelPair(QComboBox& levels, QComboBox& names);
  // False (and both lists left empty) without a project's passwords.
  bool Fill(const std::string& levelText);

 private:
  QComboBox& levels_;
  QComboBox& names_;
};

// The index-register combo: an empty entry, then "I1" to "In" on a terminal
// with n index registers (nothing on one without); the entry of the number
// selected (none for a negative number).
void FillIndexRegisterCombo(QComboBox& combo, int32_t number);
// The number the combo stands for: its selection index, -1 for none.
int32_t IndexRegisterOf(const QComboBox& combo);

// The font-size combo: filled with the sizes the property allows; the
// entry of the text selected, an unknown text kept as the combo's text.
void FillFontSizeCombo(const FontProperty& font, QComboBox& combo, const std::string& sizeText);

// One entry of a number/name pair (a block and its name, a message table).
struct NumberedName {
  uint32_t number = 0;
  std::string name;  // terminal (OEM) text
};

// A number combo (editable) and a name combo (list) that name one entry.
// The number list holds every entry, the name list the entries with a name.
// A number typed or chosen selects its entry's name (none when no entry has
// it or its name is empty); a name chosen puts the number of the first entry
// of that name.
class NumberNamePair : public QObject {
 public:
  NumberNamePair(QComboBox& numbers, QComboBox& names);
  // Fills both lists in the entries' order and shows the number text.
  void Fill(std::vector<NumberedName> entries, const std::string& numberText);
  // The name list follows the number text, or the chosen number entry.
  void FollowNumber();
  void FollowChosenNumber();
  // The number follows the chosen name.
  void FollowName();

 private:
  void SelectNameOf(const QString& numberText);
  QString Shown(const std::string& name) const;

  QComboBox& numbers_;
  QComboBox& names_;
  std::vector<NumberedName> entries_;
  bool following_ = false;
};
