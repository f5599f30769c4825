/*
 * Edits a list of function keys inside a form that a host owns: one row per key on top, the
 * controls of the selected key below. Selecting a row makes Synchronise copy the stored key into
 * edited_, from which LoadControls fills the controls, and ApplyEnableRules then disables and
 * blanks what does not apply. A click on a radio goes the other way, through ReadControls into
 * edited_. The key container itself changes in OnUpdate and OnClear, which also send the hints and
 * ask the host to mark the document modified. Init has to follow the constructor, because it fills
 * the list and combos that the other methods search.
 */
#include "views/FunctionKeyEditor.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "app/ChildFrame.h"
#include "model/blocks/DBlock.h"
#include "model/contents/BlockContainer.h"
#include "model/contents/Key.h"
#include "model/contents/KeyContainer.h"
#include "model/contents/KeyDescription.h"
#include "model/contents/ProjectAccess.h"
#include "model/core/CurrentContext.h"
#include "model/core/OemText.h"
#include "platform/StringTable.h"
#include "platform/UserPrompt.h"
#include "terminal/models/TerminalModel.h"
#include "terminal/models/panels/FrontPanel.h"
#include "ui/ComboBinding.h"
#include "ui/DialogRegistry.h"
#include "ui/FieldBinding.h"
#include "ui/FullRowListCtrl.h"
#include "ui/IOSignalFieldGroup.h"
#include "ui/OemControls.h"
#include "ui/UpDownArrows.h"

namespace {

using E = FunctionKeyEditor;

// The Frame entries at the three spin ids only reserve a place: the constructor puts an UpDown
// there. The kBlockName and kLevelName combos are likewise replaced by CQOVComboBox.
const ControlSpec kControls[] = {
    {E::kList, ControlKind::ListView, nullptr, 7, 7, 308, 100},
    {E::kUpdate, ControlKind::DefPushButton, "&Update", 323, 7, 50, 14},
    {E::kClear, ControlKind::PushButton, "&Clear", 323, 25, 50, 14},
    {E::kTextStrip, ControlKind::PushButton, "&Text strip...", 323, 43, 50, 14},
    {E::kKeyField, ControlKind::PushButton, "Key &field...", 323, 61, 50, 14},
    {1035, ControlKind::GroupBox, nullptr, 7, 110, 308, 54},
    {E::kIORadio, ControlKind::RadioButton, "&I/O:", 12, 120, 36, 10, kStyleGroup},
    {E::kSignal, ControlKind::Edit, nullptr, 50, 119, 90, 12},
    {E::kBrowse, ControlKind::PushButton, "I/O", 142, 118, 22, 14},
    {E::kIndex, ControlKind::ComboDropList, nullptr, 167, 119, 40, 80},
    {E::kDatatype, ControlKind::ComboDropList, nullptr, 210, 119, 100, 80},
    {E::kComment, ControlKind::Edit, nullptr, 50, 134, 260, 12},
    {E::kEventLabel, ControlKind::Static, "&Event:", 12, 150, 34, 8},
    {E::kEvent, ControlKind::ComboDropList, nullptr, 50, 148, 90, 80},
    {E::kValueLabel, ControlKind::Static, "&Value:", 148, 150, 40, 8},
    {E::kEventValue, ControlKind::Edit, nullptr, 192, 148, 50, 12},
    {1036, ControlKind::GroupBox, nullptr, 7, 166, 175, 72},
    {E::kIncRadio, ControlKind::RadioButton, "Increment analog object with", 12, 175, 120, 10},
    {E::kIncValue, ControlKind::Edit, nullptr, 135, 174, 28, 12, kStyleDigits},
    {E::kIncSpin, ControlKind::Frame, nullptr, 163, 174, 9, 12},
    {E::kIncLabel, ControlKind::Static, "or Set digital object", 24, 188, 100, 8},
    {E::kDecRadio, ControlKind::RadioButton, "Decrement analog object with", 12, 199, 120, 10},
    {E::kDecValue, ControlKind::Edit, nullptr, 135, 198, 28, 12, kStyleDigits},
    {E::kDecSpin, ControlKind::Frame, nullptr, 163, 198, 9, 12},
    {E::kDecLabel, ControlKind::Static, "or Reset digital object", 24, 212, 100, 8},
    {E::kSetRadio, ControlKind::RadioButton, "Set analog object to", 12, 223, 120, 10},
    {E::kSetValue, ControlKind::Edit, nullptr, 135, 222, 28, 12, kStyleDigits},
    {E::kSetSpin, ControlKind::Frame, nullptr, 163, 222, 9, 12},
    {1037, ControlKind::GroupBox, nullptr, 186, 166, 129, 96},
    {E::kMomentaryRadio, ControlKind::RadioButton, "Set digital object momentarily", 191, 175, 118, 10},
    {E::kJumpRadio, ControlKind::RadioButton, "&Jump to block:", 191, 190, 66, 10},
    {E::kBlockNumber, ControlKind::ComboDropDown, nullptr, 259, 189, 50, 80},
    {E::kBlockName, ControlKind::ComboDropList, nullptr, 191, 204, 118, 80, kStyleOemFont},
    {E::kOtherRadio, ControlKind::RadioButton, "&Other function:", 191, 222, 100, 10},
    {E::kOther, ControlKind::ComboDropList, nullptr, 191, 235, 118, 100},
    {1038, ControlKind::GroupBox, nullptr, 7, 240, 175, 22},
    {E::kLevelLabel, ControlKind::Static, "Security Level:", 12, 249, 54, 8},
    {E::kLevel, ControlKind::ComboDropList, nullptr, 68, 247, 30, 80},
    {E::kLevelName, ControlKind::ComboDropList, nullptr, 101, 247, 76, 80, kStyleOemFont},
    {E::kExit, ControlKind::PushButton, "&Exit", 323, 248, 50, 14},
};

// The set CheckRadio treats as mutually exclusive. A radio missing here would get no click handler
// and would not be unchecked with the others.
constexpr int kRadios[] = {E::kIORadio, E::kIncRadio, E::kDecRadio, E::kSetRadio,
                           E::kMomentaryRadio, E::kJumpRadio, E::kOtherRadio};
// The functions that have radios of their own; all the others go through
// the other-function combo.
constexpr int32_t kOwnRadioTypes[] = {1, 9, 10, 11, 12, 24};

// Init uses this to keep the radio functions out of the other-function combo, so a function cannot
// be chosen in two places.
bool HasOwnRadio(int32_t type) {
  return std::find(std::begin(kOwnRadioTypes), std::end(kOwnRadioTypes), type) != std::end(kOwnRadioTypes);
}

// Value edits of the step and set functions, with their radios.
struct ValueRow {
  // A label of 0 means the row has no second caption, and ApplyEnableRules then skips it. The type
  // is the value of the key's type property that the radio stands for.
  int radio, edit, spin, label;
  int32_t type;
};
// LoadControls, ReadControls and ApplyEnableRules all walk this table, so a further value function
// needs a row here besides its radio id in kRadios and its type in kOwnRadioTypes.
constexpr ValueRow kValueRows[] = {
    {E::kIncRadio, E::kIncValue, E::kIncSpin, E::kIncLabel, 9},
    {E::kDecRadio, E::kDecValue, E::kDecSpin, E::kDecLabel, 10},
    {E::kSetRadio, E::kSetValue, E::kSetSpin, 0, 24},
};

// Bounds the arrows only. Typed numbers are limited to five characters and are tested by Validate.
constexpr int kSpinMaximum = 32767;

// A missing control or one that is no button counts as unchecked.
bool Checked(QWidget* w) {
  auto* b = qobject_cast<QAbstractButton*>(w);
  return b && b->isChecked();
}

// Yields an empty string for a null widget or another kind of control.
std::string TextOf(QWidget* w) {
  if (auto* e = qobject_cast<QLineEdit*>(w)) return ToAnsi(e->text());
  if (auto* c = qobject_cast<QComboBox*>(w)) return ToAnsi(c->currentText());
  return {};
}

// A combo that is not editable is left alone here; its entry has to be chosen with SelectExact.
void SetText(QWidget* w, const std::string& ansi) {
  if (auto* e = qobject_cast<QLineEdit*>(w)) e->setText(FromAnsi(ansi));
  else if (auto* c = qobject_cast<QComboBox*>(w); c && c->isEditable()) c->setEditText(FromAnsi(ansi));
}

// Selects the entry of exactly this text; no selection when none.
void SelectExact(QWidget* w, const std::string& ansi) {
  // findText gives -1 when nothing matches, and setting that index is what clears the selection.
  if (auto* c = qobject_cast<QComboBox*>(w)) c->setCurrentIndex(c->findText(FromAnsi(ansi), Qt::MatchExactly));
}

// A combo's text in the terminal's code page.
std::string OemTextOf(QWidget* w) {
  // Counterpart of ShowTerminalText, which fills the block names. OnBlockNameChosen compares the
  // result with the stored names, so both must be in the same code page.
  if (auto* c = qobject_cast<QComboBox*>(w)) return TerminalTextOf(c, c->currentText());
  return AnsiToTerminalOem(TextOf(w));
}

// A key of the number that defines nothing (a number's defaults may define
// something).
DKey EmptyKey(uint32_t number) {
  DKey key(number);
  // The type is set first so that the emptied signal belongs to an I/O key, the kind for which
  // ValueAndName tests IsEmpty.
  key.Type().SetValue(keytype::kIO);
  key.IO().FromString("");
  return key;
}

// The name is in the terminal's code page; callers convert it before it is shown.
std::string BlockName(DBlock& block) { return block.Name().Get(); }

// The up-down of a value edit: two arrows that step its number within 0 ..
// 32767.
class UpDown : public QWidget {
 public:
  // The buddy is not owned and must already be the final edit control, since the pointer is kept
  // for later steps.
  explicit UpDown(QWidget* buddy) : buddy_(buddy) {
    AddUpDownArrows(*this, [this](int delta) { Step(delta); });
  }
  void Step(int delta) {
    auto* edit = qobject_cast<QLineEdit*>(buddy_);
    if (!edit || !isEnabled()) return;
    // An empty or non-numeric text counts as 0. With a delta of 1, \"32767\" stays 32767, and a
    // delta of -1 on an empty edit gives 0.
    const long value = std::clamp(std::atol(edit->text().toLatin1().constData()) + delta, 0L,
                                  static_cast<long>(kSpinMaximum));
    edit->setText(QString::number(value));
    // QLineEdit::setText does not emit textEdited, so without this a listener for user edits would
    // miss a step made with the arrows.
    emit edit->textEdited(edit->text());
  }

 private:
  QWidget* buddy_;
};

}  // namespace

std::span<const ControlSpec> FunctionKeyEditor::Controls() { return kControls; }

std::string KeyListText(const DKey& key) {
  char label[16];
  FormatKeyLabel(label, sizeof label, key.No().Get());
  return std::string(label) + "\t" + FormatKeyDescription(key);
}

// The ranges are pairs of first key number and count. The keys pointer may be null: the list then
// shows the default key of each number, and OnUpdate and OnClear do nothing.
FunctionKeyEditor::FunctionKeyEditor(QWidget& form, Host& host, DKeyContainer* keys,
                                     std::vector<std::pair<int, int>> ranges)
    : form_(form), host_(host), keys_(keys), ranges_(std::move(ranges)), edited_(std::make_unique<DKey>(1)),
      signal_(std::make_unique<IOSignalFieldGroup>()) {
  list_ = FullRowListCtrl::Replace(form_, kList);
  ReplaceControl(form_, kBlockName, new CQOVComboBox);
  ReplaceControl(form_, kLevelName, new CQOVComboBox);
  for (const ValueRow& row : kValueRows) {
    ReplaceControl(form_, row.spin, new UpDown(C(row.edit)));
    // Five characters are just enough for 32767, the highest number the arrows reach.
    if (auto* edit = qobject_cast<QLineEdit*>(C(row.edit))) edit->setMaxLength(5);
  }
  // The availability of each function, asked once.
  DKey probe(1);
  EnumProperty& type = probe.Type();
  const EnumChoiceTable* table = type.GetChoiceTable();
  for (int i = 0; table && i < table->GetCount(); ++i) {
    const int32_t value = table->GetRow(i).value;
    // Validity is asked of the property rather than assumed from the table, as a choice may be
    // listed without being available.
    const bool valid = type.IsValidValue(value);
    switch (value) {
      case 1: allowIO_ = valid; break;
      case 9: allowInc_ = valid; break;
      case 10: allowDec_ = valid; break;
      case 11: allowJump_ = valid; break;
      case 12: allowMomentary_ = valid; break;
      case 24: allowSet_ = valid; break;
      // One valid function without a radio of its own is enough to enable the other-function
      // radio; Init filters the combo entry by entry.
      default: allowOther_ = allowOther_ || valid; break;
    }
  }
  // The seven radios stand in four frames between other controls; they
  // exclude each other through CheckRadio.
  for (int id : kRadios)
    if (auto* b = qobject_cast<QAbstractButton*>(C(id))) {
      // Qt refuses to uncheck the checked button of an exclusive group, so CheckRadio(0) could not
      // clear the radios while exclusivity was on.
      if (b->group()) b->group()->setExclusive(false);
      b->setAutoExclusive(false);
    }
  // Connecting comes after the replacements above; handlers attached earlier would belong to the
  // controls that were replaced.
  Connect();
}

FunctionKeyEditor::~FunctionKeyEditor() = default;

// Searches the form on each call, so a replaced control is found in its new form without a cached
// pointer going stale.
QWidget* FunctionKeyEditor::C(int id) const { return FindControl(form_, id); }

// Answers from the flags gathered in the constructor. The case values must match the switch there;
// types without a flag of their own share allowOther_.
bool FunctionKeyEditor::Allows(int type) const {
  switch (type) {
    case 1: return allowIO_;
    case 9: return allowInc_;
    case 10: return allowDec_;
    case 11: return allowJump_;
    case 12: return allowMomentary_;
    case 24: return allowSet_;
    default: return allowOther_;
  }
}

void FunctionKeyEditor::Connect() {
  for (int id : kRadios)
    if (auto* b = qobject_cast<QAbstractButton*>(C(id)))
      connect(b, &QAbstractButton::clicked, this, [this, id] { OnRadio(id); });
  if (auto* b = qobject_cast<QAbstractButton*>(C(kUpdate))) connect(b, &QAbstractButton::clicked, this, [this] { OnUpdate(); });
  if (auto* b = qobject_cast<QAbstractButton*>(C(kClear))) connect(b, &QAbstractButton::clicked, this, [this] { OnClear(); });
  if (auto* b = qobject_cast<QAbstractButton*>(C(kTextStrip)))
    connect(b, &QAbstractButton::clicked, this, [this] { OnTextStrip(); });
  if (auto* c = qobject_cast<QComboBox*>(C(kBlockName)))
    connect(c, &QComboBox::activated, this, [this] { OnBlockNameChosen(); });
  if (auto* c = qobject_cast<QComboBox*>(C(kBlockNumber))) {
    // A pick from the list arrives as activated, typing as editTextChanged.
    connect(c, &QComboBox::activated, this, [this] { OnBlockNumberChanged(); });
    // LoadControls and ApplyEnableRules change this text too. The focus test lets typing through
    // and keeps most such changes by code from looking up the name again.
    connect(c, &QComboBox::editTextChanged, this, [this, c] {
      if (c->hasFocus()) OnBlockNumberChanged();
    });
  }
  if (auto* c = qobject_cast<QComboBox*>(C(kLevel)))
    connect(c, &QComboBox::activated, this, [this] { OnLevelChosen(false); });
  if (auto* c = qobject_cast<QComboBox*>(C(kLevelName)))
    connect(c, &QComboBox::activated, this, [this] { OnLevelChosen(true); });
  if (auto* c = qobject_cast<QComboBox*>(C(kEvent))) connect(c, &QComboBox::activated, this, [this] { OnEventChosen(); });
  if (list_)
    list_->SetNotify([this](int code) {
      // The host is asked before the selection moves; 1 reports that it refused to give up pending
      // changes, 0 lets the move go on.
      if (code == FullRowListCtrl::kSelectionChanging) return host_.ConfirmDiscard() ? 0 : 1;
      if (code == FullRowListCtrl::kSelectionChanged) Synchronise();
      return 0;
    });
}

// Has to be called before Init, which builds the headers from these titles. The host fills the
// cells through WriteExtraColumns.
void FunctionKeyEditor::SetExtraColumns(std::vector<std::string> titles) { extraColumns_ = std::move(titles); }

// The combos are filled and the signal group attached before the closing Synchronise, because
// LoadControls can select only entries that already exist. The argument is a key number counted
// from zero, not a row of the list.
void FunctionKeyEditor::Init(int rowToSelect) {
  if (!list_) return;
  // 1. Columns of the unit width.
  unit_ = (list_->width() - 20) / 5;
  QStringList titles = {"Key", "Function", "Value", "Name"};
  for (const std::string& t : extraColumns_) titles << FromAnsi(t);
  list_->setColumnCount(titles.size());
  list_->setHeaderLabels(titles);
  // The four fixed columns share five units: a list 520 wide gives a unit of 100 and columns of
  // 100, 200, 100 and 100. Extra columns take one unit each.
  const int widths[] = {unit_, 2 * unit_, unit_, unit_};
  for (int i = 0; i < titles.size(); ++i) list_->setColumnWidth(i, i < 4 ? widths[i] : unit_);
  // 2, 3. Rows and the row asked for.
  FillList();
  // An argument of 4 looks for key number 5. The search goes by number because the ranges may
  // leave gaps; a number not listed falls back to the first row.
  int row = RowOfNumber(static_cast<uint32_t>(rowToSelect + 1));
  if (row < 0) row = 0;
  if (list_->topLevelItemCount() > 0) {
    list_->SelectOnly(row);
    list_->scrollToItem(list_->topLevelItem(row));
  }
  // 4. The signal.
  signal_->AttachAndLoad(nullptr, qobject_cast<QLineEdit*>(C(kSignal)), C(kBrowse), qobject_cast<QComboBox*>(C(kIndex)),
                         qobject_cast<QComboBox*>(C(kDatatype)), C(kComment), &edited_->IO());
  // 5. Security levels.
  auto* levels = qobject_cast<QComboBox*>(C(kLevel));
  auto* levelNames = qobject_cast<QComboBox*>(C(kLevelName));
  // Without an active security level the combos stay unfilled, and ApplyEnableRules disables them.
  if (edited_->SecurityLevel().IsActive() && levels && levelNames)
    if (DPassword* password = GetCurrentPassword()) FillPasswordLevelCombos(*password, *levels, *levelNames);
  // 6. The other functions the terminal has.
  if (auto* other = qobject_cast<QComboBox*>(C(kOther))) {
    other->clear();
    EnumProperty& type = edited_->Type();
    const EnumChoiceTable* table = type.GetChoiceTable();
    for (int i = 0; table && i < table->GetCount(); ++i) {
      if (HasOwnRadio(table->GetRow(i).value)) continue;
      const std::string& text = table->GetText(i);
      // Functions the property does not accept are left out. The text is converted for display,
      // and ReadControls converts it back before giving it to the property.
      if (type.IsValidText(text)) other->addItem(FromAnsi(TerminalOemToAnsi(text)));
    }
  }
  // 7. Events.
  if (auto* event = qobject_cast<QComboBox*>(C(kEvent))) {
    event->clear();
    BindComboToProperty(edited_->IOEventType(), *event);
  }
  // Reset before Synchronise below, which begins by asking the host whether pending changes may be
  // discarded.
  host_.ShowModified(false);
  // 9. Block numbers and names (not index-aligned: matched by look-up).
  auto* numbers = qobject_cast<QComboBox*>(C(kBlockNumber));
  auto* names = qobject_cast<QComboBox*>(C(kBlockName));
  if (numbers) numbers->clear();
  if (names) names->clear();
  if (DBlockContainer* blocks = GetCurrentBlockContainer())
    blocks->ForEachChild([&](DBase& b) {
      auto* block = dynamic_cast<DBlock*>(&b);
      if (!block) return;
      if (numbers) numbers->addItem(QString::number(block->GetNumber()));
      // Blocks without a name appear among the numbers only, so the two combos drift apart: of
      // blocks 1, 2 and 3 with 2 unnamed, the third number belongs to the second name.
      if (names && !BlockName(*block).empty()) names->addItem(ShowTerminalText(names, BlockName(*block)));
    });
  for (const ValueRow& row : kValueRows)
    if (auto* edit = qobject_cast<QLineEdit*>(C(row.edit))) edit->setMaxLength(5);
  // 10.
  Synchronise();
  SetDefaultButton(kUpdate);
}

void FunctionKeyEditor::SetDefaultButton(int id) {
  // The flag is cleared on the other buttons as well, so at most one of these five is the default.
  for (int button : {kUpdate, kClear, kTextStrip, kKeyField, kExit})
    if (auto* b = qobject_cast<QPushButton*>(C(button))) b->setDefault(button == id);
}

void FunctionKeyEditor::FillList() {
  if (!list_) return;
  list_->setUpdatesEnabled(false);
  list_->Programmatic([&] {
    list_->clear();
    // A range of {1, 12} yields F1 to F12; ranges are listed in the order given.
    for (const auto& [first, count] : ranges_)
      for (int n = first; n < first + count; ++n) {
        auto* row = new QTreeWidgetItem(list_);
        // The number is kept with the row, as the row index says nothing about it once ranges
        // start elsewhere than 1 or leave gaps.
        row->setData(0, Qt::UserRole, n);
        DKey key(static_cast<uint32_t>(n));
        if (keys_) keys_->CopyKeyTo(static_cast<uint32_t>(n), key);
        WriteRowTexts(*row, key);
      }
  });
  list_->setUpdatesEnabled(true);
  list_->viewport()->update();
}

// An empty key gives a blank cell. The parts are joined in the terminal's code page and converted
// once at the end.
std::string FunctionKeyEditor::FunctionText(DKey& key) {
  if (key.IsEmpty()) return {};
  std::string text = key.Type().ToString();
  if (key.Type().GetValue() == keytype::kIO && key.IOEventType().IsActive()) {
    text += " " + key.IOEventType().ToString();
    const int32_t event = key.IOEventType().GetValue();
    // Events 5 to 8 carry a value: type text T, event text E and value 3 give \"T E: 3\", other
    // events just \"T E\". LoadControls and the value label in ApplyEnableRules follow the same
    // range.
    if (event >= 5 && event <= 8) text += ": " + key.EventValue().ToString();
  }
  return TerminalOemToAnsi(text);
}

// Gives the texts of the Value and Name columns. Functions that have neither, and an empty I/O
// key, leave both blank.
std::pair<std::string, std::string> FunctionKeyEditor::ValueAndName(DKey& key) {
  const int32_t type = key.Type().GetValue();
  if (type == keytype::kBlockJump) {
    const uint32_t number = key.BlockNo().Get();
    DBlockContainer* blocks = GetCurrentBlockContainer();
    auto* block = blocks ? dynamic_cast<DBlock*>(blocks->FindBlock(number)) : nullptr;
    // A jump to a block that does not exist keeps its number visible and shows a string resource
    // in place of the name.
    return {std::to_string(number), block ? TerminalOemToAnsi(BlockName(*block)) : LoadString(19000)};
  }
  if ((type == keytype::kIncrement || type == keytype::kDecrement || type == keytype::kSet) && key.Value().IsActive()) {
    char text[16];
    std::snprintf(text, sizeof text, "%u", key.Value().Get());
    return {text, {}};
  }
  if (type == keytype::kIO && !key.IsEmpty()) {
    std::string base, name;
    uint32_t index = 0;
    int32_t datatype = 0;
    // Only the name is taken from the split; the address is shown whole, as ToString gives it.
    key.IO().SplitAddress(base, index, datatype, name);
    return {TerminalOemToAnsi(key.IO().ToString()), TerminalOemToAnsi(name)};
  }
  return {};
}

void FunctionKeyEditor::WriteRowTexts(QTreeWidgetItem& row, const DKey& constKey) {
  // FunctionText and ValueAndName take a non-const key, hence the cast. The key is passed on for
  // reading.
  DKey& key = const_cast<DKey&>(constKey);
  row.setText(0, QStringLiteral("F%1").arg(key.No().Get()));
  row.setText(1, FromAnsi(FunctionText(key)));
  auto [value, name] = ValueAndName(key);
  row.setText(2, FromAnsi(value));
  row.setText(3, FromAnsi(name));
  // Extra cells belong to the key number and are written again whenever the row is, so they follow
  // an update or a clear.
  host_.WriteExtraColumns(row, key.No().Get());
}

// A row that does not exist, including -1 for no selection, gives 0. ReadControls relies on this
// and corrects the number afterwards.
uint32_t FunctionKeyEditor::NumberOfRow(int row) const {
  QTreeWidgetItem* item = list_ ? list_->topLevelItem(row) : nullptr;
  return item ? item->data(0, Qt::UserRole).toUInt() : 0;
}

int FunctionKeyEditor::RowOfNumber(uint32_t number) const {
  for (int i = 0; list_ && i < list_->topLevelItemCount(); ++i)
    if (NumberOfRow(i) == number) return i;
  return -1;
}

void FunctionKeyEditor::SelectNumber(uint32_t number) {
  const int row = RowOfNumber(number);
  // A number outside the ranges, or a refusal by the host, leaves the selection and the controls
  // as they are.
  if (row < 0 || !host_.ConfirmDiscard()) return;
  // Reported before the selection moves, because Synchronise asks ConfirmDiscard again and the
  // user has just answered.
  host_.ShowModified(false);
  list_->SelectOnly(row);
  list_->scrollToItem(list_->topLevelItem(row));
  Synchronise();
}

// With several rows selected this is false, and the editor behaves as if none were.
bool FunctionKeyEditor::One() const { return list_ && list_->GetSelectedCount() == 1; }

// Loads the selected key into the controls, or goes back to the row loaded before if the host
// keeps its pending changes.
void FunctionKeyEditor::Synchronise() {
  // SelectOnly and the host's question can lead back here through the list's notification; the
  // flag ends such a nested call at once.
  if (synchronising_ || !list_) return;
  synchronising_ = true;
  if (host_.ConfirmDiscard()) {
    const int row = One() ? list_->GetFirstSelected() : -1;
    if (row >= 0 && keys_) {
      DKey stored(NumberOfRow(row));
      keys_->CopyKeyTo(NumberOfRow(row), stored);
      edited_->Assign(stored);
    } else {
      // With no single row selected, a default key 1 is loaded so that the rules below have valid
      // properties to ask; they then disable the controls.
      edited_->Assign(DKey(1));
    }
    // The controls are loaded before the rules run, because the rules read the checked radio and
    // the event shown, and blank whatever turns out disabled.
    LoadControls();
    loadedRow_ = row;
    ApplyEnableRules();
    host_.ShowModified(false);
  } else {
    // The discard was refused, so the selection returns to the row whose edits are still in the
    // controls. These are not reloaded, which would lose the edits.
    if (loadedRow_ >= 0) list_->SelectOnly(loadedRow_);
    ApplyEnableRules();
  }
  if (One()) Focus();
  synchronising_ = false;
}

void FunctionKeyEditor::Focus() {
  int id = kOther;
  switch (edited_->Type().GetValue()) {
    case 1: id = kSignal; break;
    // An id of 0 leaves the focus where it is, as there is no value to type.
    case 9: id = edited_->Value().IsActive() ? kIncValue : 0; break;
    case 10: id = edited_->Value().IsActive() ? kDecValue : 0; break;
    case 24: id = edited_->Value().IsActive() ? kSetValue : 0; break;
    case 11: id = kBlockNumber; break;
    default: break;
  }
  if (QWidget* w = id ? C(id) : nullptr) w->setFocus(Qt::OtherFocusReason);
}

// Shows edited_ in the controls. Exactly one radio ends up checked: a type without a radio of its
// own falls through to the other-function radio and its combo.
void FunctionKeyEditor::LoadControls() {
  CheckRadio(0);
  const int32_t type = edited_->Type().GetValue();
  auto check = [this](int id) {
    if (auto* b = qobject_cast<QAbstractButton*>(C(id))) b->setChecked(true);
  };
  if (type == keytype::kIO) {
    check(kIORadio);
    // With false the group copies from the I/O property to its controls, with true the other way.
    // It is bound to the signal of edited_ by Init.
    signal_->Exchange(false);
    SelectExact(C(kEvent), TerminalOemToAnsi(edited_->IOEventType().ToString()));
    const int32_t event = edited_->IOEventType().GetValue();
    SetText(C(kEventValue), event >= 5 && event <= 8 ? edited_->EventValue().ToString() : std::string());
  } else if (type == 12) {
    check(kMomentaryRadio);
  } else if (type == keytype::kBlockJump) {
    check(kJumpRadio);
    SetText(C(kBlockNumber), std::to_string(edited_->BlockNo().Get()));
    ShowBlockNameOfNumber();
  } else if (const auto* row = std::find_if(std::begin(kValueRows), std::end(kValueRows),
                                            [type](const ValueRow& r) { return r.type == type; });
             row != std::end(kValueRows)) {
    check(row->radio);
    SetText(C(row->edit), edited_->Value().ToString());
  } else {
    check(kOtherRadio);
    SelectExact(C(kOther), TerminalOemToAnsi(edited_->Type().ToString()));
  }
  SelectExact(C(kLevel), edited_->SecurityLevel().ToString());
  // The two level combos are filled together and matched by index, unlike the block combos.
  if (auto* levels = qobject_cast<QComboBox*>(C(kLevel)))
    if (auto* names = qobject_cast<QComboBox*>(C(kLevelName))) names->setCurrentIndex(levels->currentIndex());
}

void FunctionKeyEditor::ReadControls(DKey& key) {
  // The key first goes back to the defaults of its number, so fields of a function chosen earlier
  // do not linger. Then only the fields of the checked function are set.
  key.Assign(DKey(NumberOfRow(list_ ? list_->GetFirstSelected() : -1)));
  // Without a selection NumberOfRow gave 0, so the key takes number 1, as in Synchronise.
  if (list_ && list_->GetFirstSelected() < 0) key.No().Set(1);
  if (Checked(C(kIORadio))) {
    key.Type().SetValue(keytype::kIO);
    // The group writes into the signal of edited_, even when the key passed in is another object
    // as in OnUpdate; the next line copies it over.
    signal_->Exchange(true);
    key.IO().Assign(edited_->IO());
    key.IOEventType().FromString(AnsiToTerminalOem(TextOf(C(kEvent))));
    key.EventValue().FromString(TextOf(C(kEventValue)));
  } else if (Checked(C(kMomentaryRadio))) {
    key.Type().SetValue(12);
    key.Value().FromString("");
  } else if (Checked(C(kJumpRadio))) {
    key.Type().SetValue(keytype::kBlockJump);
    key.BlockNo().FromString(TextOf(C(kBlockNumber)));
  } else {
    bool found = false;
    for (const ValueRow& row : kValueRows)
      if (Checked(C(row.radio))) {
        key.Type().SetValue(row.type);
        key.Value().FromString(TextOf(C(row.edit)));
        found = true;
        break;
      }
    // No radio with fields of its own is checked, so the text of the other-function combo decides
    // the type.
    if (!found) key.Type().FromString(AnsiToTerminalOem(TextOf(C(kOther))));
  }
  key.SecurityLevel().FromString(TextOf(C(kLevel)));
}

// Enables what the checked radio, the selection and the active properties permit, and blanks what
// it disables, so no value of another function stays visible. Both edited_ and the radios must be
// up to date before the call.
void FunctionKeyEditor::ApplyEnableRules() {
  const bool one = One();
  auto enable = [this](int id, bool on) {
    if (QWidget* w = C(id)) w->setEnabled(on);
  };
  auto noSelection = [this](int id) {
    if (auto* c = qobject_cast<QComboBox*>(C(id))) c->setCurrentIndex(-1);
  };
  if (QWidget* keyField = C(kKeyField); keyField && !keyFieldShown_) keyField->hide();
  const bool io = one && allowIO_;
  enable(kIORadio, io);
  const bool ioChecked = io && Checked(C(kIORadio));
  signal_->Enable(ioChecked);
  if (!ioChecked) {
    for (int id : {kSignal, kComment}) SetText(C(id), "");
    for (int id : {kIndex, kDatatype}) noSelection(id);
  }
  const bool eventActive = edited_->IOEventType().IsActive();
  auto* event = qobject_cast<QComboBox*>(C(kEvent));
  // The value label follows the event shown.
  std::string label;
  if (event && event->currentIndex() >= 0) {
    // A probe key turns the event text on display into its number, since edited_ may still hold
    // the previous event.
    DKey probe(1);
    probe.IOEventType().FromString(AnsiToTerminalOem(ToAnsi(event->currentText())));
    const int32_t e = probe.IOEventType().GetValue();
    // Event 5 is captioned as a group number, 6 to 8 as a value. For other events the empty label
    // also disables and clears the value edit below.
    label = e == 5 ? "GroupNo." : e >= 6 && e <= 8 ? "Value" : "";
  }
  if (auto* l = qobject_cast<QLabel*>(C(kValueLabel))) l->setText(FromAnsi(label));
  const bool eventOn = ioChecked && eventActive;
  enable(kEventLabel, eventOn);
  enable(kEvent, eventOn);
  // An event that does not apply falls back to the entry named by a string resource, or to no
  // selection if the combo lacks it.
  if (!eventOn && event) event->setCurrentIndex(event->findText(FromAnsi(LoadString(10090)), Qt::MatchExactly));
  enable(kEventValue, eventOn && !label.empty());
  enable(kValueLabel, eventOn && !label.empty());
  if (!(eventOn && !label.empty())) SetText(C(kEventValue), "");
  for (const ValueRow& row : kValueRows) {
    const bool allowed = one && Allows(row.type);
    enable(row.radio, allowed);
    if (row.label) enable(row.label, allowed);
    const bool on = allowed && Checked(C(row.radio)) && edited_->Value().IsActive();
    enable(row.edit, on);
    enable(row.spin, on);
    // The edits of unchecked radios are emptied here, which is why OnRadio writes the value after
    // the rules have run.
    if (!on) SetText(C(row.edit), "");
  }
  enable(kMomentaryRadio, one && allowMomentary_);
  enable(kJumpRadio, one && allowJump_);
  const bool jump = one && allowJump_ && Checked(C(kJumpRadio));
  enable(kBlockNumber, jump);
  enable(kBlockName, jump);
  if (!jump) {
    noSelection(kBlockName);
    if (auto* c = qobject_cast<QComboBox*>(C(kBlockNumber))) {
      c->setCurrentIndex(-1);
      // A typed number need not match an entry, so the text is cleared along with the index.
      c->setEditText("");
    }
  }
  enable(kOtherRadio, one && allowOther_);
  const bool other = one && allowOther_ && Checked(C(kOtherRadio));
  enable(kOther, other);
  if (!other) noSelection(kOther);
  const bool level = one && edited_->SecurityLevel().IsActive();
  for (int id : {kLevelLabel, kLevel, kLevelName}) enable(id, level);
  if (!level)
    for (int id : {kLevel, kLevelName}) noSelection(id);
  enable(kUpdate, one);
  enable(kClear, one);
  enable(kTextStrip, one && TextStripAvailable());
}

// True when the terminal has a front panel with a label for the key in edited_. OnTextStrip
// depends on these tests before it follows the same pointers.
bool FunctionKeyEditor::TextStripAvailable() const {
  TerminalModel* model = GetCurrentTerminal();
  FrontPanel* panel = model ? model->GetFrontPanel() : nullptr;
  return panel && panel->FindLabelByKey(static_cast<int>(edited_->No().Get())) != nullptr;
}

void FunctionKeyEditor::SetValueText(int editId) { SetText(C(editId), edited_->Value().ToString()); }

// Replaces Qt's own exclusion. An id of 0 unchecks the whole set, and since setChecked does not
// emit clicked, OnRadio is not entered again.
void FunctionKeyEditor::CheckRadio(int id) {
  for (int radio : kRadios)
    if (auto* b = qobject_cast<QAbstractButton*>(C(radio))) b->setChecked(radio == id);
}

// The order matters: ReadControls goes by the checked radio, the rules go by the type just read,
// and the value is shown last because the rules blank edits.
void FunctionKeyEditor::OnRadio(int id) {
  CheckRadio(id);
  ReadControls(*edited_);
  ApplyEnableRules();
  switch (id) {
    case kJumpRadio:
      SetText(C(kBlockNumber), std::to_string(edited_->BlockNo().Get()));
      ShowBlockNameOfNumber();
      break;
    case kIncRadio: SetValueText(kIncValue); break;
    case kDecRadio: SetValueText(kDecValue); break;
    case kSetRadio: SetValueText(kSetValue); break;
    case kOtherRadio:
      if (auto* c = qobject_cast<QComboBox*>(C(kOther))) {
        SelectExact(c, TerminalOemToAnsi(edited_->Type().ToString()));
        // If the type read is not among the entries, the first one is offered so that the combo
        // does not stay empty.
        if (c->currentIndex() < 0 && c->count() > 0) c->setCurrentIndex(0);
      }
      break;
    case kIORadio:
      SetText(C(kEventValue), edited_->EventValue().ToString());
      signal_->Exchange(false);
      if (auto* c = qobject_cast<QComboBox*>(C(kEvent))) {
        SelectExact(c, TerminalOemToAnsi(edited_->IOEventType().ToString()));
        if (c->currentIndex() < 0 && c->count() > 0) c->setCurrentIndex(0);
      }
      // The event has been selected since the first pass, and the value label and edit depend on
      // it, so the rules run a second time.
      ApplyEnableRules();
      break;
    default: break;
  }
}

void FunctionKeyEditor::OnEventChosen() {
  // As the set radio's handler: read, the rules, then the set value.
  ReadControls(*edited_);
  ApplyEnableRules();
  SetValueText(kSetValue);
  // The event combo is usable while the I/O radio is checked; the set edit is then disabled, so
  // the text just written is removed again.
  if (!(C(kSetValue) && C(kSetValue)->isEnabled())) SetText(C(kSetValue), "");
}

void FunctionKeyEditor::ShowBlockNameOfNumber() {
  auto* names = qobject_cast<QComboBox*>(C(kBlockName));
  if (!names) return;
  const std::string text = TextOf(C(kBlockNumber));
  DBlockContainer* blocks = GetCurrentBlockContainer();
  // Text \"12\" looks up block 12. An empty text skips the look-up, and an unknown number or
  // unnamed block ends with no name selected.
  auto* block = !text.empty() && blocks ? dynamic_cast<DBlock*>(blocks->FindBlock(std::strtoul(text.c_str(), nullptr, 10)))
                                        : nullptr;
  if (block)
    names->setCurrentIndex(names->findText(ShowTerminalText(names, BlockName(*block)), Qt::MatchExactly));
  else
    names->setCurrentIndex(-1);
}

void FunctionKeyEditor::OnBlockNumberChanged() { ShowBlockNameOfNumber(); }

void FunctionKeyEditor::OnBlockNameChosen() {
  QWidget* names = C(kBlockName);
  const std::string name = OemTextOf(names);
  DBlockContainer* blocks = GetCurrentBlockContainer();
  if (!blocks) return;
  DBlock* found = nullptr;
  blocks->ForEachChild([&](DBase& b) {
    auto* block = dynamic_cast<DBlock*>(&b);
    // When several blocks share the name, the first one met supplies the number. ForEachChild runs
    // on to the end, so later matches are ignored here.
    if (block && !found && BlockName(*block) == name) found = block;
  });
  if (found) SetText(C(kBlockNumber), std::to_string(found->GetNumber()));
}

// Mirrors the index from the combo the user touched to the other. Setting an index by code does
// not emit activated, so the two do not call each other.
void FunctionKeyEditor::OnLevelChosen(bool fromNames) {
  auto* levels = qobject_cast<QComboBox*>(C(kLevel));
  auto* names = qobject_cast<QComboBox*>(C(kLevelName));
  if (!levels || !names) return;
  if (fromNames)
    levels->setCurrentIndex(names->currentIndex());
  else
    names->setCurrentIndex(levels->currentIndex());
}

bool FunctionKeyEditor::Validate() {
  // A typed block number or value is kept as typed (the project test names
  // one the terminal does not take), but only one the files can hold.
  std::vector<int> numbers = {kBlockNumber};
  for (const ValueRow& row : kValueRows) numbers.push_back(row.edit);
  for (int id : numbers) {
    QWidget* edit = C(id);
    // Disabled edits are skipped, as they belong to functions not chosen. The first number that
    // cannot be held gets the focus and ends the check.
    if (edit && edit->isEnabled() && !UIntProperty::IsHeldText(TextOf(edit))) {
      FocusAndSelect(edit);
      return false;
    }
  }
  return signal_->Check(true);
}

// Brings the signal into edited_ only; the key container is not changed until OnUpdate.
void FunctionKeyEditor::Store() { signal_->Exchange(true); }

// After the last row it starts over: with 12 rows, row 11 leads to row 0. The list must exist and
// have rows, which the callers have established by finding a selected one.
void FunctionKeyEditor::SelectNextRow(int row) {
  const int next = row + 1 < list_->topLevelItemCount() ? row + 1 : 0;
  list_->SelectOnly(next);
  list_->scrollToItem(list_->topLevelItem(next));
}

namespace {
// Decides whether OnUpdate and OnClear send the additional hint about an I/O key, which concerns
// these two kinds of view.
bool CrossReferenceOpen() { return FindViewOfKind(kViewIOXReference, 0) || FindViewOfKind(kViewTest, 0); }
}  // namespace

// Stores the controls as the selected key and moves on to the next row, so that keys can be
// entered one after another.
void FunctionKeyEditor::OnUpdate() {
  if (!One() || !keys_ || !host_.ApplyChanges()) return;
  const int row = list_->GetFirstSelected();
  const uint32_t number = NumberOfRow(row);
  DKey key(number);
  ReadControls(key);
  std::unique_ptr<DKey> before;
  // A copy is taken because SetKey may change or drop the stored key, and the hints below need to
  // know whether there was one and what it held.
  if (DKey* stored = keys_->FindKey(number)) before = std::make_unique<DKey>(*stored);
  keys_->SetKey(number, key);
  // Looked up again, since the earlier pointer need not survive SetKey. Finding nothing now means
  // the new key defines nothing, which is announced as a removal if there was a key before.
  DKey* stored = keys_->FindKey(number);
  if (stored && CrossReferenceOpen() && stored->Type().GetValue() == keytype::kIO)
    host_.SendHint(kHintChanged, stored, false);
  if (stored)
    host_.SendHint(before ? kHintKeyChanged : kHintAdded, stored, true);
  else if (before)
    host_.SendHint(kHintRemoved, before.get(), true);
  DKey shown(number);
  // The row is written from what the container now gives back, not from what was typed.
  keys_->CopyKeyTo(number, shown);
  if (QTreeWidgetItem* item = list_->topLevelItem(row)) WriteRowTexts(*item, shown);
  // The changes are stored, so nothing is pending any more. This comes before the selection moves,
  // as Synchronise would otherwise ask the host about them.
  host_.ShowModified(false);
  SelectNextRow(row);
  host_.MarkDocumentModified();
  Synchronise();
  SetDefaultButton(kUpdate);
}

void FunctionKeyEditor::OnClear() {
  if (!list_ || list_->GetFirstSelected() < 0 || !keys_) return;
  // No is the preselected answer, so confirming by habit does not clear the key.
  if (AskUser(LoadString(10061), LoadString(11010), PromptButtons::YesNo, PromptIcon::Warning, PromptAnswer::No) !=
      PromptAnswer::Yes)
    return;
  const int row = list_->GetFirstSelected();
  const uint32_t number = NumberOfRow(row);
  DKey* stored = keys_->FindKey(number);
  // Sent before SetKey, while the stored key still has its signal for the receivers to look at.
  if (stored && CrossReferenceOpen() && stored->Type().GetValue() == keytype::kIO)
    host_.SendHint(kHintRemoving, stored, false);
  if (stored) {
    // The removal is announced after the key has gone, so the hint carries a local copy. It lives
    // until the end of this block.
    DKey copy(*stored);
    keys_->SetKey(number, EmptyKey(number));
    host_.SendHint(kHintRemoved, &copy, true);
  }
  // edited_ becomes the empty key too, and the row is written from it whether or not a key was
  // stored.
  edited_->Assign(EmptyKey(number));
  if (QTreeWidgetItem* item = list_->topLevelItem(row)) WriteRowTexts(*item, *edited_);
  // The next row is loaded as a user's choice would load it.
  host_.ShowModified(false);
  SelectNextRow(row);
  Synchronise();
  ShowBlockNameOfNumber();
  host_.MarkDocumentModified();
}

void FunctionKeyEditor::OnTextStrip() {
  if (!list_ || list_->GetFirstSelected() < 0 || !TextStripAvailable()) return;
  TerminalModel* model = GetCurrentTerminal();
  // The panel and the label are used without a further test because TextStripAvailable has just
  // found both for the same key number.
  const FrontPanelItem* label = model->GetFrontPanel()->FindLabelByKey(static_cast<int>(edited_->No().Get()));
  DialogRequest request;
  request.parent = &form_;
  request.number = label->number;
  // The hint goes out when the dialog is confirmed; a cancelled dialog leaves the views as they
  // are.
  if (RunDialogOk(kTextStripDialog, request)) host_.SendHint(kHintStrips, nullptr, false);
}
