/*
 * Holds the small decisions of the graphic dialogs apart from the dialog classes, so that field
 * tables and dialogs can share them. Some functions ask the current terminal or project and fall
 * back to defaults or an empty list when there is none. Others are pure conversions, among them
 * pairs of radio maps that field rows refer to by address. No state is kept here between calls, so
 * the answers follow whatever terminal and project are current.
 */
#include "dialogs/objects/GraphicDialogRules.h"

#include <QComboBox>
#include <QLineEdit>

#include "dialogs/objects/SharedObjectFields.h"
#include "model/blocks/DBlock.h"
#include "model/blocks/graphic/Keys.h"
#include "model/contents/BlockContainer.h"
#include "model/contents/ProjectAccess.h"
#include "model/contents/TextLibrary.h"
#include "model/core/OemText.h"
#include "model/core/CurrentContext.h"
#include "terminal/models/ModelClasses.h"
#include "terminal/models/ModelTraits.h"
#include "ui/DialogTemplate.h"
#include "model/contents/Symbol.h"
#include "ui/KeyFilters.h"

SymbolNameField CurrentSymbolNameField() {
  SymbolNameField rule;
  // Without codec rules the field keeps its defaults, and a length of 0 or less leaves the default
  // of 8.
  SymbolCodecRules* rules = GetSymbolCodecRules();
  if (!rules) return rule;
  if (rules->GetMaxNameLength() > 0) rule.maxLength = rules->GetMaxNameLength();
  rule.upperCase = rules->IsNameCaseInsensitive();
  rule.filter = rule.upperCase ? AcceptNameChar : AcceptPrintableNoBlank;
  return rule;
}

// A null control, or one that is neither combo nor line edit, is left alone. A combo that is not
// editable has no line edit, so it gets the key filter but no length limit.
void PrepareSymbolNameControl(QWidget* control, const SymbolNameField& rule) {
  if (auto* combo = qobject_cast<QComboBox*>(control)) {
    if (combo->lineEdit()) combo->lineEdit()->setMaxLength(rule.maxLength);
    InstallComboKeyFilter(combo, rule.filter);
  } else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
    edit->setMaxLength(rule.maxLength);
    InstallEditKeyFilter(edit, rule.filter);
  }
}

std::string FourDigitHexMask(const std::string& text) {
  unsigned value = 0;
  for (size_t i = 0; i < text.size() && i < 4; ++i) {
    const char c = text[i];
    int digit = -1;
    if (c >= '0' && c <= '9') digit = c - '0';
    else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    // The digits read so far still count: "3g7" gives 3 and so "0003", and empty text gives
    // "0000".
    if (digit < 0) break;
    value = value * 16 + static_cast<unsigned>(digit);
  }
  static const char kDigits[] = "0123456789ABCDEF";
  std::string mask(4, '0');
  // Digits are written from the right. "c5" is 12 * 16 + 5 = 197, which leaves 5, then C, then
  // zeros: "00C5". Four input digits give at most FFFF, so nothing is cut off.
  for (int i = 3; i >= 0; --i, value /= 16) mask[static_cast<size_t>(i)] = kDigits[value % 16];
  return mask;
}

TouchKeyActionState TouchKeyActionRule(int32_t action) {
  return {.signal = action == touchkey::kIO, .block = action == touchkey::kBlockJump};
}

const char* AcceleratorKeyLabel(int index, bool touchScreen) {
  static const char* const kKeys[] = {"F&1:", "F&2:", "F&3:", "F&4:"};
  static const char* const kTouch[] = {"&1:", "&2:", "&3:", "&4:"};
  if (index < 0 || index > 3) return "";
  return touchScreen ? kTouch[index] : kKeys[index];
}

// Never lowers the count: 5 positions with 8 characters give 8, while 10 positions stay 10.
uint32_t JumpPositionsForText(uint32_t positions, size_t textLength) {
  return textLength > positions ? static_cast<uint32_t>(textLength) : positions;
}

// In these pairs, -1 means no radio is checked, and the way back turns -1 into the default. A
// left/center value of 5 thus maps to -1 and then to 2, so a round trip does not keep unknown
// values.
int LeftCenterIndexToValue(int index) { return index == 1 ? 3 : 2; }
int LeftCenterValueToIndex(int value) { return value == 2 ? 0 : value == 3 ? 1 : -1; }
int RightCenterIndexToValue(int index) { return index == 1 ? 3 : 1; }
int RightCenterValueToIndex(int value) { return value == 1 ? 0 : value == 3 ? 1 : -1; }
int ButtonTypeIndexToValue(int index) { return index == 1 ? 2 : index == 2 ? 3 : 1; }
int ButtonTypeValueToIndex(int value) { return value >= 1 && value <= 3 ? value - 1 : -1; }
int IOEventIndexToValue(int index) { return index >= 1 && index <= 3 ? index : 0; }
int IOEventValueToIndex(int value) { return value >= 0 && value <= 3 ? value : -1; }

// The entries hold the stored names: the pair shows them as its combo does.
std::vector<NumberedName> ProjectBlockEntries(const QComboBox&) {
  std::vector<NumberedName> entries;
  if (DBlockContainer* blocks = GetCurrentBlockContainer())
    blocks->ForEachChild([&](const DBase& child) {
      if (auto* block = dynamic_cast<const DBlock*>(&child))
        entries.push_back({block->GetNumber(), const_cast<DBlock*>(block)->Name().Get()});
    });
  return entries;
}

std::vector<NumberedName> MessageTableEntries(const QComboBox&) {
  std::vector<NumberedName> entries;
  if (DTextLibrary* library = GetCurrentTextLibrary())
    library->ForEachChild([&](const DBase& child) {
      if (auto* table = dynamic_cast<const DTextLibraryTable*>(&child))
        entries.push_back({table->GetNumber(), table->m_Descr.Get()});
    });
  return entries;
}

// Starts at the owner, so a block passed in is not its own answer; the nearest enclosing block
// wins.
uint32_t HoldingBlockNumber(const DBase& object) {
  for (const DBase* o = object.GetOwner(); o; o = o->GetOwner())
    if (auto* block = dynamic_cast<const DBlock*>(o)) return block->GetNumber();
  return 0;
}

bool TerminalHasIODatatypes() { return modeltraits::HasIODatatypes(GetCurrentTerminal()); }
