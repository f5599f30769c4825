/*
 * Asks for the separator, the column positions and the character set of a name list file. The
 * registered handler loads the caller's SeparatorChoice through the setters and reads it back
 * through the getters, which translate between positions from 1 and the combo indexes from 0 held
 * in the members. Init fills the combos before it loads them. While the dialog is open, a column
 * choice is settled among the combos themselves, and the members follow only when DoDataExchange
 * saves.
 */
#include "views/CDiaSeparator.h"

#include <algorithm>

#include <QAbstractButton>
#include <QComboBox>

#include "ui/DialogRegistry.h"

namespace {

using D = CDiaSeparator;

const ControlSpec kControls[] = {
    {988, ControlKind::GroupBox, "Separator", 7, 4, 100, 30},
    {D::kSeparator, ControlKind::ComboDropList, nullptr, 14, 15, 86, 60},
    {1067, ControlKind::GroupBox, "Columns", 7, 38, 100, 58},
    {1068, ControlKind::Static, "Name", 14, 51, 40, 8},
    {D::kName, ControlKind::ComboDropList, nullptr, 60, 49, 40, 80},
    {1069, ControlKind::Static, "I/O", 14, 65, 40, 8},
    {D::kAddress, ControlKind::ComboDropList, nullptr, 60, 63, 40, 80},
    {1070, ControlKind::Static, "Comment", 14, 79, 40, 8},
    {D::kComment, ControlKind::ComboDropList, nullptr, 60, 77, 40, 80},
    {D::kAnsi, ControlKind::CheckBox, "&Ansi file format", 7, 101, 100, 10},
    {1, ControlKind::DefPushButton, "OK", 115, 7, 50, 14},
    {2, ControlKind::PushButton, "Cancel", 115, 24, 50, 14},
};
const DialogTemplate kTemplate{D::kTemplateId, "Separator", 172, 118, kControls};

// The separator combo's entries, in order.
constexpr char kSeparators[] = {'\t', ';', ',', ' '};
// Must keep the order of kSeparators, since one combo index selects from both.
const char* const kSeparatorTexts[] = {"Tab", "Semicolon", "Comma", "Space"};

// A character that is not in the table shows as Tab, index 0.
int SeparatorIndex(char separator) {
  for (int i = 0; i < 4; ++i)
    if (kSeparators[i] == separator) return i;
  return 0;
}

// The next position, "1" after "10".
int Next(int index) { return (index + 1) % 10; }

}  // namespace

CDiaSeparator::CDiaSeparator(QWidget* parent) : CDiaGeneral(&kTemplate, parent) {
  const int ids[] = {kName, kAddress, kComment};
  // activated is emitted for a user's choice only, so the setCurrentIndex calls in
  // OnPositionChosen do not start the handler again.
  for (int which = 0; which < 3; ++which)
    if (auto* combo = FindControlAs<QComboBox>(*this, ids[which]))
      QObject::connect(combo, &QComboBox::activated, this, [this, which] { OnPositionChosen(which); });
}

void CDiaSeparator::SetSeparator(char separator) {
  for (char c : kSeparators)
    if (c == separator) separator_ = separator;
}

// Positions count from 1 and the members from 0: a name position of 3 is kept as index 2.
void CDiaSeparator::SetColumnOrder(int name, int address, int comment) {
  if (name >= 1 && name <= 10) name_ = name - 1;
  if (address >= 1 && address <= 10) address_ = address - 1;
  if (comment >= 1 && comment <= 10) comment_ = comment - 1;
}

void CDiaSeparator::Init() {
  auto* separator = FindControlAs<QComboBox>(*this, kSeparator);
  if (separator) {
    separator->clear();
    for (const char* text : kSeparatorTexts) separator->addItem(text);
  }
  const int ids[] = {kName, kAddress, kComment};
  for (int id : ids)
    if (auto* combo = FindControlAs<QComboBox>(*this, id)) {
      // Cleared first, so that running Init again does not double the entries.
      combo->clear();
      for (int p = 1; p <= 10; ++p) combo->addItem(QString::number(p));
      // Lands at index 10, right after the ten numbers, and must stay there to agree with
      // kNoComment.
      if (id == kComment) combo->addItem("-");
    }
  // Comes last because setCurrentIndex needs the entries to be in place.
  DoDataExchange(false);
}

bool CDiaSeparator::DoDataExchange(bool save) {
  auto* separator = FindControlAs<QComboBox>(*this, kSeparator);
  auto* name = FindControlAs<QComboBox>(*this, kName);
  auto* address = FindControlAs<QComboBox>(*this, kAddress);
  auto* comment = FindControlAs<QComboBox>(*this, kComment);
  auto* ansi = FindControlAs<QAbstractButton>(*this, kAnsi);
  // With any control missing, nothing is moved in either direction.
  if (!separator || !name || !address || !comment || !ansi) return false;
  if (save) {
    const int index = separator->currentIndex();
    separator_ = index >= 0 && index < 4 ? kSeparators[index] : '\t';
    // An empty selection reports index -1, which is taken as the first entry.
    name_ = std::max(0, name->currentIndex());
    address_ = std::max(0, address->currentIndex());
    comment_ = std::max(0, comment->currentIndex());
    ansi_ = ansi->isChecked();
  } else {
    separator->setCurrentIndex(SeparatorIndex(separator_));
    name->setCurrentIndex(name_);
    address->setCurrentIndex(address_);
    comment->setCurrentIndex(comment_);
    ansi->setChecked(ansi_);
  }
  return true;
}

// Columns that collide with the chosen one step on, and the checks repeat because a moved column
// may land on the third. Choosing name index 1 while address is 1 and comment 2 moves address to
// 2, which then pushes comment to 3; the file columns become 2, 3 and 4. If the three were
// distinct before the choice, the chosen one keeps its place. A comment at 10 never collides, as
// the other two stay within 0 to 9.
void CDiaSeparator::KeepDistinct(int changed, int& n, int& i, int& c) {
  if (changed == 0) {
    if (n == i) i = Next(i);
    if (n == c) c = Next(c);
    if (i == c) c = Next(c);
    if (n == c) c = Next(c);
  } else if (changed == 1) {
    if (n == i) n = Next(n);
    if (i == c) c = Next(c);
    if (n == c) c = Next(c);
    if (i == c) i = Next(i);
  } else {
    // Here the comment is the chosen one, so only name and address move. Name 0, address 1 and
    // comment newly 0 give name 1, then address 2.
    if (n == c) n = Next(n);
    if (i == c) i = Next(i);
    if (n == i) i = Next(i);
    if (i == c) i = Next(i);
  }
}

// which is 0 for name, 1 for address and 2 for comment, the order of the ids in the constructor
// and the numbering KeepDistinct expects.
void CDiaSeparator::OnPositionChosen(int which) {
  auto* name = FindControlAs<QComboBox>(*this, kName);
  auto* address = FindControlAs<QComboBox>(*this, kAddress);
  auto* comment = FindControlAs<QComboBox>(*this, kComment);
  if (!name || !address || !comment) return;
  int n = name->currentIndex(), i = address->currentIndex(), c = comment->currentIndex();
  KeepDistinct(which, n, i, c);
  name->setCurrentIndex(n);
  address->setCurrentIndex(i);
  comment->setCurrentIndex(c);
}

void RegisterSeparatorDialog() {
  RegisterDialog(CDiaSeparator::kTemplateId, [](DialogRequest& r) {
    auto* choice = static_cast<SeparatorChoice*>(r.object);
    CDiaSeparator dlg(r.parent);
    // Without a choice the dialog still runs with its own defaults, and only the result is
    // returned.
    if (choice) {
      dlg.SetSeparator(choice->separator);
      dlg.SetColumnOrder(choice->namePosition, choice->addressPosition, choice->commentPosition);
      dlg.SetAnsi(choice->ansi);
    }
    const int result = dlg.DoModal();
    // The caller's values change on OK only; Cancel leaves them as they were handed in.
    if (result == QDialog::Accepted && choice) {
      choice->separator = dlg.GetSeparator();
      choice->namePosition = dlg.GetNamePosition();
      choice->addressPosition = dlg.GetAddressPosition();
      choice->commentPosition = dlg.GetCommentPosition();
      choice->ansi = dlg.GetAnsi();
    }
    return result;
  });
}
