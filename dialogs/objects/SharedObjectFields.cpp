/*
 * Maps radio indexes to values and fills and links the combos for security levels, index
 * registers, font sizes and numbered entries. In NumberNamePair the name list leaves out entries
 * without a name, so its rows need not match the entries. A number therefore finds its name, and a
 * name its number, by comparing the displayed text, with the first matching entry deciding. A flag
 * stops the changes the pair makes itself from being followed in turn.
 */
#include "dialogs/objects/SharedObjectFields.h"

#include <QComboBox>
#include <QLineEdit>

#include "model/contents/Password.h"
#include "model/contents/ProjectAccess.h"
#include "model/core/CurrentContext.h"
#include "model/core/OemText.h"
#include "model/core/Property.h"
#include "terminal/models/TerminalModel.h"
#include "ui/ComboBinding.h"
#include "ui/DialogTemplate.h"

int FrameIndexToValue(int index) { return index == 1 || index == 2 ? index : 0; }
int FrameValueToIndex(int value) { return value >= 0 && value <= 2 ? value : -1; }
// Index 0 and -1 (no radio checked) both store 1.
int TwoWayIndexToValue(int index) { return index == 1 ? 2 : 1; }
int TwoWayValueToIndex(int value) { return value == 1 ? 0 : value == 2 ? 1 : -1; }

SecurityLevelPair::SecurityLevelPair(QComboBox& levels, QComboBox& names)
    : QObject(&levels), levels_(levels), names_(names) {
  connect(&levels_, &QComboBox::currentIndexChanged, this, [this](int i) {
    if (names_.currentIndex() != i) names_.setCurrentIndex(i);
  });
  connect(&names_, &QComboBox::currentIndexChanged, this, [this](int i) {
    if (levels_.currentIndex() != i) levels_.setCurrentIndex(i);
  });
}

// Both lists are cleared before the passwords are looked up, so entries of an earlier project
// can't remain when there are none now.
bool SecurityLevelPair::Fill(const std::string& levelText) {
  levels_.clear();
  names_.clear();
  DPassword* passwords = GetCurrentPassword();
  if (!passwords) return false;
  FillPasswordLevelCombos(*passwords, levels_, names_);
  // An unknown level text makes findText return -1, which leaves levels without a selection; the
  // next line passes that on to the names.
  levels_.setCurrentIndex(levels_.findText(QString::fromStdString(levelText), Qt::MatchExactly));
  names_.setCurrentIndex(levels_.currentIndex());
  return true;
}

void FillIndexRegisterCombo(QComboBox& combo, int32_t number) {
  combo.clear();
  TerminalModel* terminal = GetCurrentTerminal();
  IndexRegisterCount* info = terminal ? terminal->GetIndexRegisterInfo() : nullptr;
  const int count = info ? static_cast<int>(info->GetCount()) : 0;
  // Without a terminal, register info or registers the combo stays empty, and IndexRegisterOf then
  // returns -1.
  if (count <= 0) return;
  combo.addItem(QString());
  for (int i = 1; i <= count; ++i) {
    const std::string name = "I" + std::to_string(i);
    combo.addItem(ShowTerminalText(&combo, name));
  }
  combo.setCurrentIndex(number >= 0 && number <= count ? number : -1);
}

int32_t IndexRegisterOf(const QComboBox& combo) { return combo.currentIndex(); }

void FillFontSizeCombo(const FontProperty& font, QComboBox& combo, const std::string& sizeText) {
  combo.clear();
  FillComboFromChoices(font, combo);
  const QString text = QString::fromLatin1(sizeText.c_str());
  const int index = combo.findText(text, Qt::MatchExactly);
  // Clears the edit text of an editable combo when the size is not listed, so the text has to be
  // set afterwards.
  combo.setCurrentIndex(index);
  if (index < 0 && combo.isEditable()) combo.setEditText(text);
}

NumberNamePair::NumberNamePair(QComboBox& numbers, QComboBox& names)
    : QObject(&numbers), numbers_(numbers), names_(names) {
  // Typing arrives through editTextChanged, a pick from the list through activated. The names are
  // linked by activated alone, which only the user triggers, so selecting a name from code does
  // not run FollowName.
  connect(&numbers_, &QComboBox::editTextChanged, this, [this] { FollowNumber(); });
  connect(&numbers_, &QComboBox::activated, this, [this] { FollowChosenNumber(); });
  connect(&names_, &QComboBox::activated, this, [this] { FollowName(); });
}

// Filling and searching both convert names here; with different conversions the text comparisons
// would miss.
QString NumberNamePair::Shown(const std::string& name) const {
  return ShowTerminalText(&names_, name);
}

void NumberNamePair::Fill(std::vector<NumberedName> entries, const std::string& numberText) {
  entries_ = std::move(entries);
  following_ = true;
  numbers_.clear();
  names_.clear();
  QStringList numbers, names;
  numbers.reserve(static_cast<qsizetype>(entries_.size()));
  for (const NumberedName& e : entries_) {
    numbers << QString::number(e.number);
    // The entries 1 "A", 2 "" and 3 "B" give three number rows but two name rows, with "B" in row
    // 1.
    if (!e.name.empty()) names << Shown(e.name);
  }
  numbers_.addItems(numbers);
  names_.addItems(names);
  if (numbers_.isEditable())
    numbers_.setEditText(QString::fromStdString(numberText));
  else
    numbers_.setCurrentIndex(numbers_.findText(QString::fromStdString(numberText), Qt::MatchExactly));
  following_ = false;
  // Runs after the flag is lowered, as SelectNameOf returns at once while it is up.
  FollowNumber();
}

void NumberNamePair::SelectNameOf(const QString& numberText) {
  if (following_) return;
  following_ = true;
  bool ok = false;
  const QString text = numberText.trimmed();
  const uint32_t number = text.toUInt(&ok);
  int found = -1;
  if (ok && !text.isEmpty())
    for (const NumberedName& e : entries_)
      if (e.number == number) {
        // findText returns the first row with that text, so entries sharing a name all select the
        // same row.
        if (!e.name.empty()) found = names_.findText(Shown(e.name), Qt::MatchExactly);
        // The first entry with the number decides, even if its name is empty; the selection is
        // then cleared.
        break;
      }
  names_.setCurrentIndex(found);
  following_ = false;
}

void NumberNamePair::FollowNumber() { SelectNameOf(numbers_.currentText()); }

void NumberNamePair::FollowChosenNumber() {
  const int chosen = numbers_.currentIndex();
  // Takes the text of the chosen row itself, so the result does not depend on what the edit shows
  // at that moment.
  if (chosen >= 0) SelectNameOf(numbers_.itemText(chosen));
}

void NumberNamePair::FollowName() {
  if (following_ || names_.currentIndex() < 0) return;
  const QString shown = names_.currentText();
  // Of entries with one name the first stands for it.
  for (const NumberedName& e : entries_) {
    // With 4 "Main" and 9 "Main", choosing either row puts in 4.
    if (e.name.empty() || Shown(e.name) != shown) continue;
    // Changing the number's edit text emits editTextChanged; the flag keeps that from selecting a
    // name again.
    following_ = true;
    const QString text = QString::number(e.number);
    if (numbers_.isEditable())
      numbers_.setEditText(text);
    else
      numbers_.setCurrentIndex(numbers_.findText(text, Qt::MatchExactly));
    following_ = false;
    return;
  }
}
