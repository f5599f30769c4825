/*
 * Turns radio indexes into stored values and back, and fills the combo boxes for security levels,
 * index registers, font sizes and numbered entries. The two pair classes link two combos through
 * Qt signals; Fill loads both lists and sets the first selection, and after that a choice in one
 * moves the other. NumberNamePair holds the entries itself, with row i of both lists standing for
 * entry i, and raises a flag while it changes a combo so that the resulting signal is not followed
 * back.
 */
#include "dialogs/objects/ObjectFieldPieces.h"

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

// Index 0, -1 (no radio checked) and anything above 2 all store 0.
int FrameIndexToValue(int index) { return index == 1 || index == 2 ? index : 0; }
int FrameValueToIndex(int value) { return value >= 0 && value <= 2 ? value : -1; }
int TwoWayIndexToValue(int index) { return index == 1 ? 2 : 1; }
// Value 1 gives index 0 and 2 gives 1; any other value, such as 0 or 3, gives -1.
int TwoWayValueToIndex(int value) { return value == 1 ? 0 : value == 2 ? 1 : -1; }

// The levels combo becomes the Qt parent, so the pair is deleted with it. Both combos are held by
// reference.
SecurityLevelPair::SecurityLevelPair(QComboBox& levels, QComboBox& names)
    : QObject(&levels), levels_(levels), names_(names) {
  connect(&levels_, &QComboBox::currentIndexChanged, this, [this](int i) {
    // The comparison ends the echo: levels moves to 3, names is set to 3, and its signal finds
    // levels already at 3.
    if (names_.currentIndex() != i) names_.setCurrentIndex(i);
  });
  connect(&names_, &QComboBox::currentIndexChanged, this, [this](int i) {
    if (levels_.currentIndex() != i) levels_.setCurrentIndex(i);
  });
}

bool SecurityLevelPair::Fill(const std::string& levelText) {
  levels_.clear();
  names_.clear();
  DPassword* passwords = GetCurrentPassword();
  if (!passwords) return false;
  FillPasswordLevelCombos(*passwords, levels_, names_);
  levels_.setCurrentIndex(levels_.findText(QString::fromStdString(levelText), Qt::MatchExactly));
  // Still needed beside the signal link: if the line above left the index unchanged, no signal was
  // sent to move the names.
  names_.setCurrentIndex(levels_.currentIndex());
  return true;
}

void FillIndexRegisterCombo(QComboBox& combo, int32_t number) {
  combo.clear();
  TerminalModel* terminal = GetCurrentTerminal();
  IndexRegisterCount* info = terminal ? terminal->GetIndexRegisterInfo() : nullptr;
  const int count = info ? static_cast<int>(info->GetCount()) : 0;
  if (count <= 0) return;
  // The empty entry takes row 0, so row n is "In" and the selection index equals the register
  // number.
  combo.addItem(QString());
  for (int i = 1; i <= count; ++i) {
    const std::string name = "I" + std::to_string(i);
    combo.addItem(FromAnsi(HasAnsiFont(&combo) ? TerminalOemToAnsi(name) : name));
  }
  // With 4 registers, 0 selects the empty entry and 4 selects "I4", while 5 and -1 select nothing.
  combo.setCurrentIndex(number >= 0 && number <= count ? number : -1);
}

int32_t IndexRegisterOf(const QComboBox& combo) { return combo.currentIndex(); }

void FillFontSizeCombo(const FontProperty& font, QComboBox& combo, const std::string& sizeText) {
  combo.clear();
  FillComboFromChoices(font, combo);
  const QString text = QString::fromLatin1(sizeText.c_str());
  const int index = combo.findText(text, Qt::MatchExactly);
  combo.setCurrentIndex(index);
  // Must follow setCurrentIndex, because selecting -1 clears the edit text of an editable combo.
  if (index < 0 && combo.isEditable()) combo.setEditText(text);
}

NumberNamePair::NumberNamePair(QComboBox& numbers, QComboBox& names)
    : QObject(&numbers), numbers_(numbers), names_(names) {
  connect(&numbers_, &QComboBox::currentTextChanged, this, [this] { FollowNumber(); });
  connect(&names_, &QComboBox::activated, this, [this] { FollowName(); });
}

void NumberNamePair::Fill(std::vector<NumberedName> entries, const std::string& numberText) {
  entries_ = std::move(entries);
  // Clearing and filling the lists changes the current text; the flag keeps FollowNumber from
  // running on half-filled lists.
  following_ = true;
  numbers_.clear();
  names_.clear();
  QStringList numbers, names;
  numbers.reserve(static_cast<qsizetype>(entries_.size()));
  names.reserve(static_cast<qsizetype>(entries_.size()));
  for (const NumberedName& e : entries_) {
    numbers << QString::number(e.number);
    names << FromAnsi(e.name);
  }
  numbers_.addItems(numbers);
  names_.addItems(names);
  if (numbers_.isEditable())
    numbers_.setEditText(QString::fromStdString(numberText));
  else
    numbers_.setCurrentIndex(numbers_.findText(QString::fromStdString(numberText), Qt::MatchExactly));
  following_ = false;
  FollowNumber();
}

void NumberNamePair::FollowNumber() {
  if (following_) return;
  following_ = true;
  bool ok = false;
  // Text that is no unsigned number leaves ok false, which skips the search and clears the name
  // selection.
  const uint32_t number = numbers_.currentText().trimmed().toUInt(&ok);
  int found = -1;
  for (size_t i = 0; ok && i < entries_.size(); ++i)
    if (entries_[i].number == number) {
      found = static_cast<int>(i);
      break;
    }
  names_.setCurrentIndex(found);
  following_ = false;
}

void NumberNamePair::FollowName() {
  if (following_) return;
  const int chosen = names_.currentIndex();
  if (chosen < 0 || chosen >= static_cast<int>(entries_.size())) return;
  // Of entries with one name the first stands for it.
  const std::string& name = entries_[static_cast<size_t>(chosen)].name;
  // The search ends at the chosen row at the latest. With the names A, B, A and row 2 chosen, it
  // stops at row 0, whose number is then shown.
  size_t first = 0;
  while (entries_[first].name != name) ++first;
  following_ = true;
  const QString text = QString::number(entries_[first].number);
  if (numbers_.isEditable())
    numbers_.setEditText(text);
  else
    numbers_.setCurrentIndex(numbers_.findText(text, Qt::MatchExactly));
  names_.setCurrentIndex(static_cast<int>(first));
  following_ = false;
}
