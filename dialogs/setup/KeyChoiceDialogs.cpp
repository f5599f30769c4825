/*
 * Lets the user pick one of 22 function keys, local or global, or the display signal of a block
 * reference. The two key dialogs share a base class: its Init compares the terminal's key range
 * with the keys already stored, disables what cannot be taken and checks a first proposal, and
 * Store writes the result into the caller's FunctionKeyChoice. That object is held by reference
 * and must outlive the dialog. The local dialog adds a key field option that is worked out again
 * for each key clicked, while the signal dialog works on the block's own signal. The static Run
 * methods open the dialogs from a registry request and reject one without its object.
 */
#include "dialogs/setup/KeyChoiceDialogs.h"

#include <QAbstractButton>
#include <QLineEdit>

#include <algorithm>

#include "model/blocks/DBlock.h"
#include "model/blocks/DKeyField.h"
#include "model/contents/Key.h"
#include "model/contents/KeyContainer.h"
#include "model/contents/KeyDescription.h"
#include "model/contents/ProjectAccess.h"
#include "model/core/CurrentContext.h"
#include "model/core/ErrorText.h"
#include "terminal/models/TerminalCapability.h"
#include "terminal/models/TerminalModel.h"
#include "ui/DialogRegistry.h"
#include "ui/DialogTemplate.h"
#include "ui/FieldBinding.h"
#include "ui/IOSignalFieldGroup.h"

namespace {

using L = CDiaSelectLocalFunctionKey;

// The 22 key buttons in two columns of eleven.
#define JV_KEY(n, column, row) \
  {735 + (n), ControlKind::RadioButton, "F" #n, 7 + 122 * (column), 7 + 12 * (row), 118, 10}
// F1 is written out because it alone carries kStyleGroup, which JV_KEY does not pass on. The ids
// run on from 736, so JV_KEY(12, 1, 0) has id 747 and stands at x 129, y 7, the top of the second
// column.
#define JV_KEY_BUTTONS                                                                                 \
  {736, ControlKind::RadioButton, "F1", 7, 7, 118, 10, kStyleGroup}, JV_KEY(2, 0, 1), JV_KEY(3, 0, 2), \
      JV_KEY(4, 0, 3), JV_KEY(5, 0, 4), JV_KEY(6, 0, 5), JV_KEY(7, 0, 6), JV_KEY(8, 0, 7),           \
      JV_KEY(9, 0, 8), JV_KEY(10, 0, 9), JV_KEY(11, 0, 10), JV_KEY(12, 1, 0), JV_KEY(13, 1, 1),       \
      JV_KEY(14, 1, 2), JV_KEY(15, 1, 3), JV_KEY(16, 1, 4), JV_KEY(17, 1, 5), JV_KEY(18, 1, 6),       \
      JV_KEY(19, 1, 7), JV_KEY(20, 1, 8), JV_KEY(21, 1, 9), JV_KEY(22, 1, 10)

const ControlSpec kLocalControls[] = {
    JV_KEY_BUTTONS,
    {L::kInsertKeyField, ControlKind::CheckBox, "&Insert key field in source block", 7, 145, 160, 10},
    {L::kKeyFieldLabel, ControlKind::Static, "Key field text:", 7, 162, 60, 8},
    {L::kKeyFieldText, ControlKind::Edit, nullptr, 70, 160, 80, 12, kStyleOemFont},
    {1, ControlKind::DefPushButton, "OK", 256, 7, 50, 14},
    {2, ControlKind::PushButton, "Cancel", 256, 25, 50, 14},
};
const DialogTemplate kLocalTemplate{L::kTemplateId, "Select local function key", 312, 180, kLocalControls};

const ControlSpec kGlobalControls[] = {
    JV_KEY_BUTTONS,
    {1, ControlKind::DefPushButton, "OK", 256, 7, 50, 14},
    {2, ControlKind::PushButton, "Cancel", 256, 25, 50, 14},
};
const DialogTemplate kGlobalTemplate{CDiaSelectGlobalFunctionKey::kTemplateId, "Select global function key", 312,
                                     142, kGlobalControls};
#undef JV_KEY_BUTTONS
#undef JV_KEY

const ControlSpec kDisplayControls[] = {
    {150, ControlKind::Static, "&Display signal:", 7, 9, 60, 8},
    {159, ControlKind::Edit, nullptr, 70, 7, 60, 12},
    {162, ControlKind::PushButton, "I/O", 133, 6, 22, 14},
    {141, ControlKind::Edit, nullptr, 158, 7, 80, 12, kStyleReadOnly | kStyleDisabled},
    {1, ControlKind::DefPushButton, "OK", 68, 28, 50, 14},
    {2, ControlKind::PushButton, "Cancel", 128, 28, 50, 14},
};
const DialogTemplate kDisplayTemplate{CDiaSelectDisplayIOForBlockReference::kTemplateId,
                                      "Select display I/O for block reference", 245, 48, kDisplayControls};

// A missing range and an empty one both hold no key.
bool InRange(const NumberRange* range, unsigned key) {
  return range && !range->IsEmpty() && range->Contains(static_cast<int>(key));
}

// The text of the key stored under a number (an empty key when none), on
// one line.
QString StoredKeyText(const DKeyContainer* keys, unsigned number) {
  DKey key;
  if (keys) keys->CopyKeyTo(number, key);
  char label[8];
  FormatKeyLabel(label, sizeof label, number);
  std::string text = label;
  const std::string description = FormatKeyDescription(key);
  // An empty description adds nothing, not even the blank after the label.
  if (!description.empty()) text += " " + description;
  std::replace(text.begin(), text.end(), '\t', ' ');
  return FromAnsi(text);
}

// An unchecked cast: the request must carry a FunctionKeyChoice or null, and the callers test for
// null.
FunctionKeyChoice* ChoiceOf(DialogRequest& request) { return static_cast<FunctionKeyChoice*>(request.object); }

}  // namespace

// ---------------------------------------------------------------- keys

CDiaSelectFunctionKey::CDiaSelectFunctionKey(const DialogTemplate* tmpl, FunctionKeyChoice& choice, bool local,
                                             QWidget* parent)
    : CDiaGeneral(tmpl, parent), choice_(choice), local_(local) {
  SetChangeTracking(false);
  for (unsigned n = 1; n <= kKeys; ++n)
    if (auto* b = FindControlAs<QAbstractButton>(*this, ButtonOf(n)))
      QObject::connect(b, &QAbstractButton::clicked, this, [this] { OnKeyClicked(); });
}

// Local keys belong to the source block, global ones to the project. The answer may be null, which
// Init treats as no key stored yet.
DKeyContainer* CDiaSelectFunctionKey::Keys() const {
  if (local_) return choice_.source ? choice_.source->GetKeys() : nullptr;
  ProjectAccess* access = GetCurrentProjectAccess();
  return access ? access->GetKeyContainer() : nullptr;
}

void CDiaSelectFunctionKey::Init() {
  TerminalModel* model = GetCurrentTerminal();
  NumberRange* range = model ? model->GetKeyRange() : nullptr;
  NumberRange* keyFields = model ? model->GetKeyFieldRange() : nullptr;
  DKeyContainer* keys = Keys();
  unsigned lowest = 0, lowestWithField = 0;
  for (unsigned n = 1; n <= kKeys; ++n) {
    auto* b = FindControlAs<QAbstractButton>(*this, ButtonOf(n));
    if (!b) continue;
    // A key is free when the terminal has it and no stored key uses its number. Without a range no
    // key is free.
    const bool free = InRange(range, n) && !(keys && keys->FindKey(n));
    b->setEnabled(free);
    if (!free) {
      b->setText(StoredKeyText(keys, n));
      continue;
    }
    if (!lowest) lowest = n;
    // Remembered apart from lowest, because the first free key need not be one that can have a key
    // field.
    if (!lowestWithField && InRange(keyFields, n)) lowestWithField = n;
  }
  // With 1, 5 and 9 free and key fields on 5 to 8, the local dialog proposes 5 and the global one
  // 1.
  const unsigned chosen = local_ && lowestWithField ? lowestWithField : lowest;
  // The button needs no null test, since chosen is only ever the number of a button found in the
  // loop.
  if (chosen) FindControlAs<QAbstractButton>(*this, ButtonOf(chosen))->setChecked(true);
  // With no free key the dialog can only be cancelled.
  if (QWidget* ok = Control(1)) ok->setEnabled(chosen != 0);
}

unsigned CDiaSelectFunctionKey::CheckedKey() const {
  for (unsigned n = 1; n <= kKeys; ++n) {
    auto* b = FindControlAs<QAbstractButton>(*this, ButtonOf(n));
    if (b && b->isChecked()) return n;
  }
  return 0;
}

void CDiaSelectFunctionKey::Store() {
  // With no button checked the caller's key stays as it was.
  if (const unsigned key = CheckedKey()) choice_.key = key;
}

CDiaSelectLocalFunctionKey::CDiaSelectLocalFunctionKey(FunctionKeyChoice& choice, QWidget* parent)
    : CDiaSelectFunctionKey(&kLocalTemplate, choice, true, parent) {}

void CDiaSelectLocalFunctionKey::Init() {
  // Must come first: it checks the button whose key OnKeyClicked reads below.
  CDiaSelectFunctionKey::Init();
  if (auto* edit = FindControlAs<QLineEdit>(*this, kKeyFieldText)) {
    // An empty key field is made only to ask how long its text may be; a length of 0 sets no
    // limit.
    DKeyField probe;
    if (const uint32_t limit = probe.Lower(0).GetMaxLength()) edit->setMaxLength(static_cast<int>(limit));
  }
  // Checking a button from code does not emit clicked, so the option is brought in line with the
  // proposed key here.
  OnKeyClicked();
}

// A graphic block has an extra way to qualify, by the place of the key on the screen. A key that
// fails it still goes on to the general test, which needs both a key field codec and a number in
// the terminal's key field range.
bool CDiaSelectLocalFunctionKey::KeyFieldOffered(unsigned key) const {
  TerminalModel* model = GetCurrentTerminal();
  if (key == 0 || !model) return false;
  if (choice_.source && choice_.source->IsGraphicBlock()) {
    KeyRect rect{};
    int side = 0;
    // A key beside the left or right screen edge has room for its field.
    if (model->GetFunctionKeyRect(static_cast<int>(key), rect, side) && side != 0 && side != 3 && side != 4)
      return true;
  }
  return model->GetDKeyFieldCodec() != nullptr && InRange(model->GetKeyFieldRange(), key);
}

void CDiaSelectLocalFunctionKey::OnKeyClicked() {
  const bool offered = KeyFieldOffered(CheckedKey());
  auto* insert = FindControlAs<QAbstractButton>(*this, kInsertKeyField);
  if (!insert) return;
  // The box is cleared for a key without the option and takes the remembered flag again when an
  // offered key is clicked.
  insert->setChecked(offered && choice_.insertKeyField);
  for (int id : {kInsertKeyField, kKeyFieldLabel, kKeyFieldText})
    if (QWidget* w = Control(id)) w->setEnabled(offered);
}

bool CDiaSelectLocalFunctionKey::DoDataExchange(bool save) {
  if (save) {
    // The remembered flag follows the box only while the option is offered.
    auto* insert = FindControlAs<QAbstractButton>(*this, kInsertKeyField);
    // A disabled box has been cleared by OnKeyClicked, so reading it would lose the remembered
    // flag.
    if (insert && insert->isEnabled()) choice_.insertKeyField = insert->isChecked();
  } else {
    IOSignalFieldGroup::SetControlText(Control(kKeyFieldText), choice_.keyFieldText);
  }
  return true;
}

void CDiaSelectLocalFunctionKey::Store() {
  choice_.key = CheckedKey();
  auto* insert = FindControlAs<QAbstractButton>(*this, kInsertKeyField);
  // The final answer, unlike the remembered flag, is false whenever the option is not offered for
  // the chosen key.
  choice_.insertKeyField = insert && insert->isEnabled() && insert->isChecked();
  choice_.keyFieldText = IOSignalFieldGroup::GetControlText(Control(kKeyFieldText));
}

int CDiaSelectLocalFunctionKey::Run(DialogRequest& request) {
  FunctionKeyChoice* choice = ChoiceOf(request);
  // The source block is required here because its keys decide which buttons are free; the global
  // dialog does without it.
  if (!choice || !choice->source) return QDialog::Rejected;
  CDiaSelectLocalFunctionKey dlg(*choice, request.parent);
  return dlg.DoModal();
}

CDiaSelectGlobalFunctionKey::CDiaSelectGlobalFunctionKey(FunctionKeyChoice& choice, QWidget* parent)
    : CDiaSelectFunctionKey(&kGlobalTemplate, choice, false, parent) {}

int CDiaSelectGlobalFunctionKey::Run(DialogRequest& request) {
  FunctionKeyChoice* choice = ChoiceOf(request);
  if (!choice) return QDialog::Rejected;
  CDiaSelectGlobalFunctionKey dlg(*choice, request.parent);
  return dlg.DoModal();
}

// ---------------------------------------------------------------- display signal

CDiaSelectDisplayIOForBlockReference::CDiaSelectDisplayIOForBlockReference(DBlock& block, QWidget* parent)
    : CDiaGeneral(&kDisplayTemplate, parent), block_(block), group_(std::make_unique<IOSignalFieldGroup>()) {}

// Defined here, where the type held by group_ is complete.
CDiaSelectDisplayIOForBlockReference::~CDiaSelectDisplayIOForBlockReference() = default;

void CDiaSelectDisplayIOForBlockReference::Init() {
  // The group is bound to the block's own signal object, not to a copy, so the block must outlive
  // the dialog.
  group_->AttachAndLoad(Control(150), FindControlAs<QLineEdit>(*this, 159), Control(162), nullptr, nullptr,
                        Control(141), &block_.IODisplay());
}

bool CDiaSelectDisplayIOForBlockReference::Validate() {
  // The jump needs a signal that shows the block.
  if (!group_->Check(true)) return false;
  // Reads the control and not the signal, because the text is moved into the block only in Store.
  if (!IOSignalFieldGroup::GetControlText(Control(159)).empty()) return true;
  ErrorText(2);  // "IO is blank"
  FocusAndSelect(Control(159));
  return false;
}

void CDiaSelectDisplayIOForBlockReference::Store() { group_->Exchange(true); }

int CDiaSelectDisplayIOForBlockReference::Run(DialogRequest& request) {
  // The pointer goes back to DBase first, so it must have been stored as one; dynamic_cast then
  // gives null for an object that is not a block.
  auto* block = dynamic_cast<DBlock*>(static_cast<DBase*>(request.object));
  if (!block) return QDialog::Rejected;
  CDiaSelectDisplayIOForBlockReference dlg(*block, request.parent);
  return dlg.DoModal();
}
