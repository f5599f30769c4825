/*
 * Builds six dialogs from constant tables of fields and signals, adding code only where a table is
 * not enough. Static Text limits its input length, Message and Jump couple a number combo with a
 * name combo, and Jump also widens its field to the text. Touch Key does the most by hand: its
 * action and block number have no field rows, so AfterInit loads them, Validate checks the number
 * and StoreOwn writes both back. ApplyActionRule runs on opening and on every choice of an action,
 * and enables the signal or block controls that the action uses.
 */
#include "dialogs/objects/GraphicTextDialogs.h"

#include <QComboBox>
#include <QLineEdit>

#include "dialogs/objects/GraphicDialogRules.h"
#include "dialogs/objects/GraphicDialogTemplates.h"
#include "dialogs/objects/GraphicFieldRows.h"
#include "dialogs/objects/ObjectDialogLaunchers.h"
#include "dialogs/objects/SharedObjectFields.h"
#include "model/core/CurrentContext.h"
#include "platform/CRuntime.h"
#include "model/core/OemText.h"
#include "terminal/models/TerminalModel.h"
#include "ui/ComboBinding.h"
#include "ui/DialogTemplate.h"

namespace {

using namespace graphicrows;

// The radio's position is not the stored value: the two functions translate between the index in
// choices and the property's value, and both must cover the same buttons.
constexpr FieldRow kAdjust{.control = 411, .key = "Adjust", .kind = FieldKind::Radio, .labels = {410},
                           .choices = {411, 412}, .indexToValue = &LeftCenterIndexToValue,
                           .valueToIndex = &LeftCenterValueToIndex};
constexpr FieldRow kFrame = Frame();
// The length limit is taken from the property itself, so the row holds no number that could drift
// from it.
constexpr FieldRow TerminalText(int control, const char* key, int label) {
  return {.control = control, .key = key, .kind = FieldKind::Text, .labels = {label}, .filter = &AcceptPrintableChar,
          .limit = FieldRow::kLimitOfProperty};
}
// The limit counts characters: 3 allows up to 999, 5 up to 99999.
constexpr FieldRow Digits(int control, const char* key, int label, int limit) {
  return {.control = control, .key = key, .kind = FieldKind::Unsigned, .labels = {label},
          .filter = &AcceptDigitOrBlank, .limit = limit};
}
// For the dialogs that have both a security level and a font size; Static Text and Jump take the
// font size piece alone.
constexpr uint32_t kTextPieces = kPieceSecurityPair | kPieceFontSize;

// ---- Digital Text

constexpr FieldRow kDigitalFields[] = {
    Check(336, "Man"),
    TerminalText(343, "TextOff", 341),
    TerminalText(344, "TextOn", 342),
    kAdjust,
    Color(572, "TextColor"),
    Color(570, "BgColor"),
    kLevel,
    kFrame,
};
// Also used by the Message dialog when the terminal has no signal data types, so a change here
// affects both.
constexpr SignalRow kDigitalSignal[] = {{.label = 337, .edit = 338, .browse = 339, .index = 334, .comment = 340}};
const ObjectDialogDesc kDigitalDesc{.dialog = &kGrDigitalTextTemplate, .fields = kDigitalFields,
                                    .signalRows = kDigitalSignal, .pieces = kTextPieces, .fontSize = 422,
                                    .fontLabel = 157};

// ---- Static Text

constexpr FieldRow kStaticFields[] = {
    {.control = 296, .key = "Text", .kind = FieldKind::Text, .labels = {304}, .filter = &AcceptPrintableChar},
    Color(572, "TextColor"),
};
const ObjectDialogDesc kStaticDesc{.dialog = &kGrStaticTextTemplate, .fields = kStaticFields, .signalRows = {},
                                   .pieces = kPieceFontSize, .fontSize = 422, .fontLabel = 157};

// ---- Message

constexpr FieldRow kMessageFields[] = {
    kAdjust,
    Color(572, "TextColor"),
    Color(570, "BgColor"),
    kFrame,
    Digits(721, "No", 719, 3),
    Digits(222, "Positions", 151, 3),
    kLevel,
    Digits(223, "StartIndex", 1083, 5),
    Digits(224, "EndIndex", 1084, 5),
};
// Differs from kDigitalSignal only in the type list 335.
constexpr SignalRow kMessageSignalTyped[] = {
    {.label = 337, .edit = 338, .browse = 339, .index = 334, .type = 335, .comment = 340}};
const ObjectDialogDesc kMessageDescTyped{.dialog = &kGrMessageTemplate, .fields = kMessageFields,
                                         .signalRows = kMessageSignalTyped, .pieces = kTextPieces, .fontSize = 422,
                                         .fontLabel = 157};
const ObjectDialogDesc kMessageDesc{.dialog = &kGrMessageTemplate, .fields = kMessageFields,
                                    .signalRows = kDigitalSignal, .pieces = kTextPieces, .fontSize = 422,
                                    .fontLabel = 157};

// ---- Jump

enum JumpRow { kJumpBlockNo, kJumpPositions, kJumpText };
// The order must follow JumpRow: StoreOwn finds the width through kJumpPositions, which is 1.
// BlockNo has no length limit here because the limit depends on the object and is set in
// AfterInit.
constexpr FieldRow kJumpFields[] = {
    {.control = 342, .key = "BlockNo", .kind = FieldKind::Unsigned, .labels = {343}, .filter = &AcceptDigitOrBlank},
    Unsigned(222, "Positions", 151),
    TerminalText(296, "Text", 304),
    kAdjust,
    Color(572, "TextColor"),
    Color(570, "BgColor"),
    kFrame,
};
const ObjectDialogDesc kJumpDesc{.dialog = &kGrJumpTemplate, .fields = kJumpFields, .signalRows = {}, .pieces = kPieceFontSize,
                                 .fontSize = 422, .fontLabel = 157};

// ---- Key Field

constexpr FieldRow kKeyFieldFields[] = {
    Unsigned(625, "Positions", 626),
    Color(570, "BgColor"),
};
const ObjectDialogDesc kKeyFieldDesc{.dialog = &kGrKeyFieldTemplate, .fields = kKeyFieldFields, .signalRows = {}};

// ---- Touch Key

constexpr FieldRow kTouchFields[] = {
    {.control = 1008, .key = "ButtonType", .kind = FieldKind::Radio, .labels = {627}, .choices = {1008, 1009, 1010},
     .indexToValue = &ButtonTypeIndexToValue, .valueToIndex = &ButtonTypeValueToIndex},
    {.control = 672, .key = "IOEvent", .kind = FieldKind::Radio, .labels = {671}, .choices = {672, 673, 674, 675},
     .indexToValue = &IOEventIndexToValue, .valueToIndex = &IOEventValueToIndex},
    Color(570, "BgColor"),
    {.control = 629, .key = "SecurityLevel", .kind = FieldKind::NumberAsText, .labels = {573, 609}},
};
constexpr SignalRow kTouchSignal[] = {{.label = 337, .edit = 1001, .browse = 339, .comment = 340}};
// The action combo 1000 and the block pair 630 and 1005 appear in no row, so the table-driven load
// and store do not touch them.
const ObjectDialogDesc kTouchDesc{.dialog = &kGrTouchKeyTemplate, .fields = kTouchFields, .signalRows = kTouchSignal};

bool Typed() { return TerminalHasIODatatypes(); }

QComboBox* ComboOf(const QWidget& dlg, int id) { return FindControlAs<QComboBox>(dlg, id); }
std::string ComboText(const QWidget& dlg, int id) {
  QComboBox* combo = ComboOf(dlg, id);
  return combo ? ToAnsi(combo->currentText()) : std::string();
}

// A number/name pair of the dialog, filled with the entries.
NumberNamePair* MakePair(QWidget& dlg, int numbers, int names, std::vector<NumberedName> (*entries)(const QComboBox&)) {
  // Both combos must exist, otherwise nothing is created and the caller's pointer becomes null.
  QComboBox* n = ComboOf(dlg, numbers);
  QComboBox* m = ComboOf(dlg, names);
  if (!n || !m) return nullptr;
  auto* pair = new NumberNamePair(*n, *m);
  // The entries are built for the names combo. The current number is read before Fill starts, so
  // the loaded number is known even though the list is replaced; callers must therefore have set
  // that text beforehand.
  pair->Fill(entries(*m), ToAnsi(n->currentText()));
  return pair;
}

}  // namespace

// ------------------------------------------------------------ Digital Text

CDiaGrDigitalText::CDiaGrDigitalText(DGrDigText& object, QWidget* parent) : ObjectDialog(kDigitalDesc, object, parent) {}

// ------------------------------------------------------------ Static Text

CDiaGrStaticText::CDiaGrStaticText(DGrStaticText& object, QWidget* parent) : ObjectDialog(kStaticDesc, object, parent) {}

// The limit is computed from the dialog's copy once its values are available. A limit of 0 leaves
// the edit's own maximum in place, while any other value also cuts a longer text already in the
// edit, as QLineEdit does.
void CDiaGrStaticText::AfterInit() {
  // No more characters than fit across the screen in the object's font.
  if (auto* edit = FindControlAs<QLineEdit>(*this, 296))
    if (const uint32_t limit = Copy().GetMaxTextLength(); limit > 0) edit->setMaxLength(static_cast<int>(limit));
}

// ------------------------------------------------------------ Message

CDiaGrMessage::CDiaGrMessage(DGrLibText& object, QWidget* parent)
    : ObjectDialog(Typed() ? kMessageDescTyped : kMessageDesc, object, parent) {}

// Runs after the load, so that combo 721 already holds the message table number that MakePair
// passes on.
void CDiaGrMessage::AfterInit() { tables_ = MakePair(*this, 721, 720, &MessageTableEntries); }

// ------------------------------------------------------------ Jump

CDiaGrJumpToAnotherBlock::CDiaGrJumpToAnotherBlock(DGrJump& object, QWidget* parent)
    : ObjectDialog(kJumpDesc, object, parent) {}

// The number has to be ready before the load, when ExchangeOwn puts it into control 223.
void CDiaGrJumpToAnotherBlock::BeforeLoad() { currentBlock_ = std::to_string(HoldingBlockNumber(Edited())); }

bool CDiaGrJumpToAnotherBlock::ExchangeOwn(bool save) {
  // Control 223 is for display only: on saving the exchange is skipped and reported as successful,
  // and currentBlock_ is never read back.
  return save || ExchangeControl(Control(223), kDataText, &currentBlock_, false);
}

void CDiaGrJumpToAnotherBlock::AfterInit() {
  // A combo has a line edit only when it is editable, hence the second test. The digit count comes
  // from the object, not from a constant.
  if (QComboBox* numbers = ComboOf(*this, 342); numbers && numbers->lineEdit())
    numbers->lineEdit()->setMaxLength(Copy().GetBlockNoDigits());
  blocks_ = MakePair(*this, 342, 312, &ProjectBlockEntries);
}

void CDiaGrJumpToAnotherBlock::StoreOwn() {
  // The field is never narrower than its text.
  uint32_t& positions = UnsignedOf(kJumpPositions);
  // positions is a reference, so the adjusted width goes back into the dialog's field value as
  // well. The next line sets the same width on the copy, which keeps the two equal.
  positions = JumpPositionsForText(positions, Copy().m_Text.Get().size());
  Copy().m_Positions.Set(positions);
}

// ------------------------------------------------------------ Key Field

CDiaGrKeyField::CDiaGrKeyField(DGrKeyBox& object, QWidget* parent) : ObjectDialog(kKeyFieldDesc, object, parent) {}

// ------------------------------------------------------------ Touch Key

CDiaGrTouchKey::CDiaGrTouchKey(DGrTouchKey& object, QWidget* parent) : ObjectDialog(kTouchDesc, object, parent) {
  // currentIndexChanged reports changes made by code or by the user, activated also the user
  // choosing the same entry again. A new choice by the user fires both, and the second run finds
  // the same action and gives the same state.
  if (QComboBox* actions = ComboOf(*this, 1000)) {
    connect(actions, &QComboBox::currentIndexChanged, this, [this] { ApplyActionRule(); });
    connect(actions, &QComboBox::activated, this, [this] { ApplyActionRule(); });
  }
}

void CDiaGrTouchKey::AfterInit() {
  if (QComboBox* actions = ComboOf(*this, 1000)) {
    // Filling and selecting would otherwise fire currentIndexChanged and run the action rule while
    // the block number is not yet loaded. The rule is applied once at the end of this method
    // instead.
    const QSignalBlocker quiet(actions);
    BindComboToProperty(Copy().m_Type, *actions);
  }
  if (QComboBox* numbers = ComboOf(*this, 630)) {
    // The number has no field row, so it is written here, and before MakePair, which reads the
    // combo's text to find the entry to show.
    numbers->setEditText(QString::number(Copy().m_BlockNo.Get()));
    blocks_ = MakePair(*this, 630, 1005, &ProjectBlockEntries);
  }
  QComboBox* levels = ComboOf(*this, 629);
  QComboBox* names = ComboOf(*this, 609);
  if (levels && names) {
    // When Fill reports false, the stored level is written as plain edit text, so it still appears
    // in the dialog instead of being lost from view.
    levels_ = new SecurityLevelPair(*levels, *names);
    const std::string level = Copy().m_SecurityLevel.ToString();
    if (!levels_->Fill(level)) levels->setEditText(QString::fromStdString(level));
  }
  // Comes last because it may clear the signal edits and replace the block number, which needs the
  // filled list.
  ApplyActionRule();
}

int32_t CDiaGrTouchKey::ChosenAction() const {
  // The probe is a copy of the type property, so the text is interpreted with the same set of
  // actions while the dialog's copy stays unchanged. The text is converted to the terminal's OEM
  // characters first, just as StoreOwn does before it stores the action.
  EnumProperty probe(Copy().m_Type);
  probe.FromString(AnsiToTerminalOem(ComboText(*this, 1000)));
  return probe.GetValue();
}

void CDiaGrTouchKey::ApplyActionRule() {
  // The rule answers two separate questions, whether the action uses a signal and whether it uses
  // a block, and the controls follow each answer independently.
  const TouchKeyActionState state = TouchKeyActionRule(ChosenAction());
  if (IOSignalFieldGroup* group = SignalGroup(0)) {
    // An action without a signal also empties the address and its comment, so switching back to an
    // action with one starts from empty edits.
    if (!state.signal)
      for (int id : {1001, 340})
        if (auto* edit = FindControlAs<QLineEdit>(*this, id)) edit->clear();
    group->Enable(state.signal);
  }
  // The event label and its four radios go with the signal.
  for (int id : {671, 672, 673, 674, 675})
    if (QWidget* w = Control(id)) w->setEnabled(state.signal);
  for (int id : {333, 630, 1005})
    if (QWidget* w = Control(id)) w->setEnabled(state.block);
  // An action that uses a block keeps the number now shown; only the others go on to reset it.
  if (state.block) return;
  // Back on the number a new key has.
  QComboBox* numbers = ComboOf(*this, 630);
  if (!numbers) return;
  // The number comes from a default-constructed key, so it follows that class and needs no
  // constant here. If no entry of the list starts with it, the combo stays as it is.
  const QString fresh = QString::number(DGrTouchKey().m_BlockNo.Get());
  for (int i = 0; i < numbers->count(); ++i)
    if (numbers->itemText(i).startsWith(fresh)) {
      numbers->setCurrentIndex(i);
      numbers->setEditText(numbers->itemText(i));
      break;
    }
}

bool CDiaGrTouchKey::Validate() {
  // The fields and the signal only. The key as a whole (an action the
  // terminal does not perform, a terminal without touch keys) is the project
  // test's to name.
  if (!ValidateAllFieldsFocusingFirst()) return false;
  // A typed block number is kept whether a block has it or not, but only
  // one the files can hold.
  if (!UIntProperty::IsHeldText(ComboText(*this, 630))) {
    FocusAndSelect(Control(630));
    return false;
  }
  IOSignalFieldGroup* group = SignalGroup(0);
  // A missing group or one without a signal counts as valid; the signal is checked last.
  return !group || !group->Signal() || group->Validate();
}

void CDiaGrTouchKey::StoreOwn() {
  // The same conversion as in ChosenAction, so the stored action is the one that decided which
  // controls were enabled.
  Copy().m_Type.FromString(AnsiToTerminalOem(ComboText(*this, 1000)));
  const std::string number = ComboText(*this, 630);
  // A number of no block is kept as typed.
  if (!number.empty()) Copy().m_BlockNo.Set(static_cast<uint32_t>(crt::Atol(number)));
}

// Enables the signal group and the block controls again before the base class stores, so that the
// store meets them in the same state whichever action is chosen. The order matters: after the base
// call it would come too late.
void CDiaGrTouchKey::Store() {
  if (IOSignalFieldGroup* group = SignalGroup(0)) group->Enable(true);
  for (int id : {333, 630, 1005})
    if (QWidget* w = Control(id)) w->setEnabled(true);
  ObjectDialog::Store();
}

// The Message dialog belongs to DGrLibText and the Key Field dialog to DGrKeyBox, so search this
// table by object type and not by dialog name.
JV_OBJECT_LAUNCHER_ROWS(GraphicTextDialogs) {
  static constexpr ObjectLauncherRow rows[] = {
      {DGrDigText::kTypeId, &LaunchObjectDialog<CDiaGrDigitalText>},
      {DGrStaticText::kTypeId, &LaunchObjectDialog<CDiaGrStaticText>},
      {DGrLibText::kTypeId, &LaunchObjectDialog<CDiaGrMessage>},
      {DGrJump::kTypeId, &LaunchObjectDialog<CDiaGrJumpToAnotherBlock>},
      {DGrKeyBox::kTypeId, &LaunchObjectDialog<CDiaGrKeyField>},
      {DGrTouchKey::kTypeId, &LaunchObjectDialog<CDiaGrTouchKey>},
  };
  return rows;
}
