/*
 * Edits the upper and lower label texts of a key field through a private copy, so that cancelling
 * leaves the live object untouched. PreInitDialog has to read the terminal's key range first,
 * because GetField uses the resulting count to decide how many text fields exist. Init then sets
 * the enabled controls and the focus, Validate stores into the copy and checks it, and Store
 * writes the trimmed copy to the live field and has the block's size recomputed.
 */
#include "dialogs/setup/KeyfieldDialog.h"

#include <QAbstractButton>

#include <algorithm>

#include "model/contents/ListItemRules.h"
#include "model/core/CurrentContext.h"
#include "terminal/models/TerminalCapability.h"
#include "terminal/models/TerminalModel.h"
#include "ui/DialogRegistry.h"
#include "ui/DialogTemplate.h"
#include "ui/FieldBinding.h"
#include "ui/FieldDesc.h"

namespace {

using D = CDiaKeyfield;

// The labels before the terminal's key numbers replace them.
constexpr const char* kKeyLabels[D::kShown] = {"F2", "F3", "F4", "F5", "F6", "F7"};

// The key texts are terminal text (terminal-text edits).
#define JV_KEY_ROW(k, y)                                                          \
  {D::kLabelIds[k], ControlKind::Static, kKeyLabels[k], 90, (y) + 2, 18, 8},      \
      {D::kUpperIds[k], ControlKind::Edit, nullptr, 110, y, 66, 12, kStyleOemFont}, \
      {D::kLowerIds[k], ControlKind::Edit, nullptr, 180, y, 66, 12, kStyleOemFont}

const ControlSpec kControls[] = {
    {D::kSizeGroup, ControlKind::GroupBox, "Keyfield size", 7, 7, 70, 56},
    {D::kDisabled, ControlKind::RadioButton, "Disabled", 13, 20, 60, 10, kStyleGroup},
    {D::kOneLine, ControlKind::RadioButton, "1 line", 13, 33, 60, 10},
    {D::kTwoLines, ControlKind::RadioButton, "2 lines", 13, 46, 60, 10},
    {D::kTextsGroup, ControlKind::GroupBox, "Key texts", 84, 7, 170, 112},
    {D::kUpperHeading, ControlKind::Static, "Upper ", 110, 18, 60, 8},
    {D::kLowerHeading, ControlKind::Static, "Lower", 180, 18, 60, 8},
    JV_KEY_ROW(0, 30),
    JV_KEY_ROW(1, 44),
    JV_KEY_ROW(2, 58),
    JV_KEY_ROW(3, 72),
    JV_KEY_ROW(4, 86),
    JV_KEY_ROW(5, 100),
    {D::kShowEmpty, ControlKind::CheckBox, "&Show empty keyfields", 84, 124, 120, 10},
    {1, ControlKind::DefPushButton, "OK", 262, 7, 50, 14},
    {2, ControlKind::PushButton, "Cancel", 262, 25, 50, 14},
};
#undef JV_KEY_ROW
const DialogTemplate kTemplate{D::kTemplateId, "Keyfield", 318, 140, kControls};

bool IsChecked(const QWidget& dlg, int id) {
  auto* b = FindControlAs<QAbstractButton>(dlg, id);
  return b && b->isChecked();
}

// Strips spaces at the front and keeps those at the end: "  AB " becomes "AB ". A text of nothing
// but spaces becomes empty.
std::string WithoutLeadingBlanks(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : text.substr(first);
}

}  // namespace

CDiaKeyfield::CDiaKeyfield(DKeyField& keyField, int focusKey, QWidget* parent)
    : CDiaGeneral(&kTemplate, parent), live_(keyField), focusKey_(focusKey) {
  copy_.CopyFrom(keyField);
  // The owner is set explicitly, so the copy belongs to the same block as the live field while it
  // is edited and validated.
  copy_.SetOwner(keyField.GetOwner());
  for (int id : {kDisabled, kOneLine, kTwoLines})
    if (auto* b = FindControlAs<QAbstractButton>(*this, id))
      QObject::connect(b, &QAbstractButton::clicked, this, [this] { ApplyEnableRules(); });
}

void CDiaKeyfield::PreInitDialog() {
  TerminalModel* model = GetCurrentTerminal();
  NumberRange* range = model ? model->GetKeyFieldRange() : nullptr;
  firstKey_ = range ? range->GetFirst() : 0;
  // Without a terminal or a range no key row is used, and a longer range is cut to the rows of the
  // template. A range of 4 keys starting at 2 gives the labels F2 to F5 and leaves the last two
  // rows unused.
  count_ = range ? std::clamp(range->GetCount(), 0, static_cast<int>(kShown)) : 0;
  for (int k = 0; k < count_; ++k)
    if (auto* label = FindControl(*this, kLabelIds[k]))
      label->setProperty("text", QString("F%1").arg(firstKey_ + k));
  // Has to follow the count: GetField ends the text fields at count_, which is 0 until it is set
  // above.
  LoadAllFields();
}

// Describes the field at an index and returns false past the last one. From index 2 on, upper and
// lower texts alternate key by key: index 7 gives k = 5 / 2 = 2 with remainder 1, the lower text
// of the third key.
bool CDiaKeyfield::GetField(int index, FieldDesc& field) {
  field.SetDialog(this);
  if (index == 0) {
    // The size as the index of its radio: 0 disabled, 1 one line, 2 two.
    field.SetUnsignedProperty(&copy_.Size());
    field.SetIntData(&size_);
    field.SetWindow(Control(kDisabled));
    for (int id : {kOneLine, kTwoLines, kSizeGroup}) field.AddDependentControl(Control(id));
    return true;
  }
  if (index == 1) {
    field.SetBoolProperty(&copy_.ShowEmpty());
    field.SetIntData(&showEmpty_);
    field.SetWindow(Control(kShowEmpty));
    return true;
  }
  const int k = (index - 2) / 2;
  if (k >= count_) return false;
  const bool upper = (index - 2) % 2 == 0;
  CodecTextProperty& text = upper ? copy_.Upper(k) : copy_.Lower(k);
  field.SetStringProperty(&text);
  field.SetTextData(upper ? &upper_[k] : &lower_[k]);
  field.SetTextLimit(static_cast<int>(text.GetMaxLength()));
  field.SetWindow(Control(upper ? kUpperIds[k] : kLowerIds[k]));
  if (!upper) field.AddDependentControl(Control(kLabelIds[k]));
  return true;
}

void CDiaKeyfield::Init() {
  PrepareAllFields();
  ApplyEnableRules();
  if (focusKey_ < 0 || IsChecked(*this, kDisabled)) return;
  // The focus is given as a key number, not a row: key 5 in a range starting at 2 is row 3. A key
  // outside the range leaves the focus alone.
  const int offset = focusKey_ - firstKey_;
  if (offset < 0 || offset >= count_) return;
  // With one line the upper edit is disabled, so the lower one takes the focus.
  if (QWidget* edit = Control(IsChecked(*this, kTwoLines) ? kUpperIds[offset] : kLowerIds[offset])) edit->setFocus();
}

// Derives the enabled state from the radio buttons, at Init and again after each click on one of
// them. One line uses the lower texts, so the upper ones need the two-line size.
void CDiaKeyfield::ApplyEnableRules() {
  const bool disabled = IsChecked(*this, kDisabled);
  const bool two = IsChecked(*this, kTwoLines);
  auto enable = [this](int id, bool on) {
    if (QWidget* w = Control(id)) w->setEnabled(on);
  };
  enable(kTextsGroup, !disabled);
  enable(kLowerHeading, !disabled);
  enable(kUpperHeading, two);
  // Goes over the template's rows rather than count_, so that rows beyond the terminal's range are
  // disabled too.
  for (int k = 0; k < kShown; ++k) {
    const bool shown = k < count_;
    enable(kLowerIds[k], shown && !disabled);
    enable(kLabelIds[k], shown && !disabled);
    enable(kUpperIds[k], shown && two);
  }
  // Only a graphic block shows empty key fields, where the terminal has them.
  const DBase* owner = live_.GetOwner();
  // A key field without an owner passes this test; an owner of a type other than 3 does not.
  const bool offered = copy_.ShowEmpty().IsActive() && !(owner && owner->GetTypeId() != 3);
  auto* show = FindControlAs<QAbstractButton>(*this, kShowEmpty);
  if (!show) return;
  show->setVisible(offered);
  // A hidden box is also unchecked, so that it does not stay on where the user cannot see it.
  if (!offered) show->setChecked(false);
  show->setEnabled(offered && !disabled);
}

// Works on the copy alone: the inputs are checked first, then stored, then the copy is validated
// as a whole object. A failure leaves the live key field as it was.
bool CDiaKeyfield::Validate() {
  if (!ValidateAllFieldsFocusingFirst()) return false;
  StoreAllFields();
  return ValidateObjectFocusingField(copy_);
}

void CDiaKeyfield::Store() {
  for (int k = 0; k < kShown; ++k) {
    upper_[k] = WithoutLeadingBlanks(upper_[k]);
    lower_[k] = WithoutLeadingBlanks(lower_[k]);
  }
  // Stored again because Validate put the texts into the copy before their leading blanks were
  // removed.
  StoreAllFields();
  live_.CopyFrom(copy_);
  live_.SetModified(true);
  // A block's size counts its key field: the block and the totals above it
  // follow the new labels, whichever window opened this dialog.
  if (DBase* block = live_.GetOwner()) contents::RecomputeSizeInOwner(*block);
}

int CDiaKeyfield::Run(DialogRequest& request) {
  // A null object or one that is not a key field ends as a cancelled dialog.
  auto* field = dynamic_cast<DKeyField*>(static_cast<DBase*>(request.object));
  if (!field) return QDialog::Rejected;
  CDiaKeyfield dlg(*field, request.number, request.parent);
  return dlg.DoModal();
}
