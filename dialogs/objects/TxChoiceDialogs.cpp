/*
 * Describes two forms for editing one multiple-choice text object, one driven by three digital
 * signals and one by a single analog signal, and picks between them by the text length the object
 * allows. Each form is data: a control table with its template, signal rows, field rows and a
 * description joining them, which the thin constructors hand to ObjectDialog. Control ids tie
 * these tables together, so an id changed in one must change in the others. The launcher row sends
 * the object type to OpenDTxMultipleChoiceDialog, which checks the object and the codec before it
 * chooses the form.
 */
#include <array>

#include "dialogs/objects/ObjectDialogLaunchers.h"
#include "dialogs/objects/SharedObjectFields.h"
#include "dialogs/objects/TextObjectDialogs.h"
#include "ui/DialogTemplate.h"

namespace {

constexpr int kChoices = DTxMultipleChoice::kChoices;
// The text edit and the "Man." check box of each choice.
constexpr int kTextIds[kChoices] = {343, 344, 398, 400, 402, 404, 406, 408};
// The ids follow no single step: the texts go 343, 344 and then jump to 398, so choice r has to go
// through these tables. Choice 3 has the text 400 and the box 401.
constexpr int kManIds[kChoices] = {395, 397, 399, 401, 403, 405, 407, 409};
// The labels "&0:" to "&7:" of the analog form.
constexpr int kLabelIds[kChoices] = {341, 342, 345, 346, 347, 348, 349, 350};

// ---- Three digital signals (132) ----

// Signal k: label, edit, browse, index, an unused type list, comment. The
// labels step right so that the lines of the signals above pass them on
// their left; all end where the edits begin.
constexpr int kBitColumn[3] = {12, 22, 32};  // the middle of each bit column
// The left edges clear the lines of the earlier signals: the third label starts at 25, right of
// the second line at 22, and is 81 - 25 = 56 wide.
constexpr int kLabelLeft[3] = {7, 15, 25};
constexpr int kLabelEnd = 81;
// Six ids per signal keep the blocks apart: k = 2 takes 363 to 368, and the bit labels of the
// choices start at 369.
#define JV_DIGITAL_SIGNAL(k, label, y)                                                                 \
  {351 + 6 * (k), ControlKind::Static, label, kLabelLeft[k], (y) + 2, kLabelEnd - kLabelLeft[k], 8},  \
      {352 + 6 * (k), ControlKind::Edit, nullptr, 83, (y), 67, 12},                                    \
      {353 + 6 * (k), ControlKind::PushButton, "I/O", 152, (y), 20, 12},                               \
      {354 + 6 * (k), ControlKind::ComboDropList, nullptr, 175, (y), 30, 80},                          \
      {355 + 6 * (k), ControlKind::ComboDropList, nullptr, 208, (y), 31, 80},                          \
      {356 + 6 * (k), ControlKind::Edit, nullptr, 83, (y) + 14, 156, 12, kStyleReadOnly}
// Signal k's line: under its label from its bit column on, then down to
// the column's top.
#define JV_DIGITAL_LINE(k, y)                                                                          \
  {-1, ControlKind::Frame, nullptr, kBitColumn[k], (y) + 11, kLabelEnd - kBitColumn[k], 1, kStyleBlackFrame}, \
      {-1, ControlKind::Frame, nullptr, kBitColumn[k], (y) + 13, 1, 106 - (y) - 13, kStyleBlackFrame}
// Choice r: its bits from the highest (signal 1) to the lowest (signal 3),
// its text and its "Man." box.
#define JV_DIGITAL_CHOICE(r, b2, b1, b0)                                                 \
  {369 + 3 * (r), ControlKind::Static, b2, 9, 109 + 14 * (r), 6, 8},                     \
      {370 + 3 * (r), ControlKind::Static, b1, 19, 109 + 14 * (r), 6, 8},                \
      {371 + 3 * (r), ControlKind::Static, b0, 29, 109 + 14 * (r), 6, 8},                \
      {kTextIds[r], ControlKind::Edit, nullptr, 42, 107 + 14 * (r), 150, 12, kStyleOemFont}, \
      {kManIds[r], ControlKind::CheckBox, "Man.", 198, 108 + 14 * (r), 40, 10}

// The bits of a row spell its choice number: choice 5 shows 1, 0, 1, which is signals 1 and 3 on
// and signal 2 off.
constexpr ControlSpec kDigitalControls[] = {
    JV_DIGITAL_SIGNAL(0, "Digital signal &1:", 7),
    JV_DIGITAL_SIGNAL(1, "Digital signal &2:", 37),
    JV_DIGITAL_SIGNAL(2, "Digital signal &3:", 67),
    {304, ControlKind::Static, "Text:", 42, 97, 40, 8},
    JV_DIGITAL_CHOICE(0, "0", "0", "0"),
    JV_DIGITAL_CHOICE(1, "0", "0", "1"),
    JV_DIGITAL_CHOICE(2, "0", "1", "0"),
    JV_DIGITAL_CHOICE(3, "0", "1", "1"),
    JV_DIGITAL_CHOICE(4, "1", "0", "0"),
    JV_DIGITAL_CHOICE(5, "1", "0", "1"),
    JV_DIGITAL_CHOICE(6, "1", "1", "0"),
    JV_DIGITAL_CHOICE(7, "1", "1", "1"),
    JV_DIGITAL_LINE(0, 7),
    JV_DIGITAL_LINE(1, 37),
    JV_DIGITAL_LINE(2, 67),
    {396, ControlKind::Static, "", 7, 222, 10, 8},
    {1, ControlKind::DefPushButton, "OK", 134, 220, 50, 14},
    {2, ControlKind::PushButton, "Cancel", 189, 220, 50, 14},
};
#undef JV_DIGITAL_SIGNAL
#undef JV_DIGITAL_CHOICE
#undef JV_DIGITAL_LINE
const DialogTemplate kDigitalTemplate{CDiaTxMultipleChoiceDigital::kTemplateId, "Multiple Choice", 246, 238,
                                      kDigitalControls};

constexpr SignalRow DigitalSignal(int k) {
  return SignalRow{.label = 351 + 6 * k, .edit = 352 + 6 * k, .browse = 353 + 6 * k, .index = 354 + 6 * k,
                   .comment = 356 + 6 * k, .element = k};
}
constexpr SignalRow kDigitalSignals[] = {DigitalSignal(0), DigitalSignal(1), DigitalSignal(2)};

// Every choice uses the key "Text" and is told apart by its element. The length limit comes from
// the property, so no number here has to follow the codec.
constexpr FieldRow ChoiceText(int r, int label) {
  return FieldRow{.control = kTextIds[r], .key = "Text", .element = r, .kind = FieldKind::Text, .labels = {label},
                  .filter = &AcceptPrintableChar, .limit = FieldRow::kLimitOfProperty};
}
constexpr FieldRow ChoiceMan(int r) {
  return FieldRow{.control = kManIds[r], .key = "Man", .element = r, .kind = FieldKind::Check};
}

// Text r and Man r for every choice, after the rows before them.
template <size_t Before>
constexpr std::array<FieldRow, Before + 2 * kChoices> ChoiceRows(std::array<FieldRow, Before> before, bool labels) {
  // Two rows go in per choice, the text first. With one row before them, choice 3 lands in rows 7
  // and 8, and choice 7 fills the last two, 15 and 16 of 17.
  std::array<FieldRow, Before + 2 * kChoices> rows{};
  for (size_t i = 0; i < Before; ++i) rows[i] = before[i];
  for (int r = 0; r < kChoices; ++r) {
    // The digital form passes 0 here: it has three bit labels per choice and no single one to
    // name.
    rows[Before + 2 * r] = ChoiceText(r, labels ? kLabelIds[r] : 0);
    rows[Before + 2 * r + 1] = ChoiceMan(r);
  }
  return rows;
}

// The count is written out because it cannot be deduced from the empty braces.
constexpr auto kDigitalFields = ChoiceRows<0>({}, false);
// These are the controls with kStyleOemFont in the template above; a control that gains or loses
// that style has to change in both places.
constexpr int kDigitalOem[] = {343, 344, 398, 400, 402, 404, 406, 408};
const ObjectDialogDesc kDigitalDesc{.dialog = &kDigitalTemplate, .fields = kDigitalFields,
                                    .signalRows = kDigitalSignals, .oemControls = kDigitalOem};

// ---- One analog signal (358) ----

#define JV_ANALOG_CHOICE(r, label)                                                       \
  {kLabelIds[r], ControlKind::Static, label, 7, 54 + 14 * (r), 12, 8},                   \
      {kTextIds[r], ControlKind::Edit, nullptr, 22, 52 + 14 * (r), 120, 12, kStyleOemFont},  \
      {kManIds[r], ControlKind::CheckBox, "Man. ", 147, 53 + 14 * (r), 35, 10}

// The type list 335 lies over the right end of the comment, from 155 to 180, so it starts hidden.
constexpr ControlSpec kAnalogControls[] = {
    {337, ControlKind::Static, "&Analog signal:", 7, 9, 50, 8},
    {338, ControlKind::Edit, nullptr, 60, 7, 70, 12},
    {339, ControlKind::PushButton, "I/O", 132, 7, 20, 12},
    {334, ControlKind::ComboDropList, nullptr, 155, 7, 25, 80},
    {340, ControlKind::Edit, nullptr, 60, 22, 120, 12, kStyleReadOnly},
    {304, ControlKind::Static, "Text:", 22, 42, 40, 8},
    JV_ANALOG_CHOICE(0, "&0:"),
    JV_ANALOG_CHOICE(1, "&1:"),
    JV_ANALOG_CHOICE(2, "&2:"),
    JV_ANALOG_CHOICE(3, "&3:"),
    JV_ANALOG_CHOICE(4, "&4:"),
    JV_ANALOG_CHOICE(5, "&5:"),
    JV_ANALOG_CHOICE(6, "&6:"),
    JV_ANALOG_CHOICE(7, "&7:"),
    {573, ControlKind::Static, "Security Level:", 7, 170, 52, 8},
    {608, ControlKind::ComboDropList, nullptr, 60, 168, 25, 100},
    {609, ControlKind::ComboDropList, nullptr, 88, 168, 92, 100, kStyleOemFont},
    {1, ControlKind::DefPushButton, "OK", 72, 188, 50, 14},
    {2, ControlKind::PushButton, "Cancel", 128, 188, 50, 14},
    {335, ControlKind::ComboDropDown, nullptr, 155, 22, 25, 80, kStyleHidden},
};
#undef JV_ANALOG_CHOICE
const DialogTemplate kAnalogTemplate{CDiaTxMultipleChoiceAnalog::kTemplateId, "Multiple Choice", 186, 208,
                                     kAnalogControls};

constexpr SignalRow kAnalogSignal[] = {
    {.label = 337, .edit = 338, .browse = 339, .index = 334, .type = 335, .comment = 340, .element = 0,
     .typeOnGeneration4 = true}};
constexpr auto kAnalogFields = ChoiceRows<1>({kSecurityLevelField}, true);
constexpr int kAnalogOem[] = {343, 344, 398, 400, 402, 404, 406, 408, 609};
const ObjectDialogDesc kAnalogDesc{.dialog = &kAnalogTemplate, .fields = kAnalogFields, .signalRows = kAnalogSignal,
                                   .pieces = kPieceSecurityPair, .oemControls = kAnalogOem};

}  // namespace

CDiaTxMultipleChoiceDigital::CDiaTxMultipleChoiceDigital(DTxMultipleChoice& object, QWidget* parent)
    : ObjectDialog(kDigitalDesc, object, parent) {}

CDiaTxMultipleChoiceAnalog::CDiaTxMultipleChoiceAnalog(DTxMultipleChoice& object, QWidget* parent)
    : ObjectDialog(kAnalogDesc, object, parent) {}

int OpenDTxMultipleChoiceDialog(DBase& object, int flag) {
  auto* choice = dynamic_cast<DTxMultipleChoice*>(&object);
  // Another object type, or no current codec for this one, answers 0 without a dialog. The codec
  // test has to come first because the length read below is the codec's limit.
  if (!choice || !CurrentCodecForType(DTxMultipleChoice::kTypeId)) return 0;
  // The codec's limit of one choice text, as the texts report it.
  if (choice->m_Text[0].GetMaxLength() < 20) return LaunchObjectDialog<CDiaTxMultipleChoiceDigital>(object, flag);
  // Text 0 stands for all the choices: a limit of 19 opens the digital form, 20 or more this one.
  return LaunchObjectDialog<CDiaTxMultipleChoiceAnalog>(object, flag);
}

// One type has two forms here, so its row names the choosing function and not the launcher of one
// dialog. The table is static because what is returned may refer to it after the return.
JV_OBJECT_LAUNCHER_ROWS(TxChoiceDialogs) {
  static constexpr ObjectLauncherRow rows[] = {{DTxMultipleChoice::kTypeId, &OpenDTxMultipleChoiceDialog}};
  return rows;
}
