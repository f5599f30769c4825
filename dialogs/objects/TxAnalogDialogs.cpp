/*
 * Builds the property dialogs of the bar graph and the analog numeric field, each from a control
 * template, a field table and a signal row handed to the object-dialog base. Both use the same ids
 * for signal and scaling, so one signal table and one calculator connection serve the two. The bar
 * graph needs nothing beyond its tables. The numeric dialog also reacts to an owner of type 6, for
 * which the range is neither exchanged nor editable, and to an inactive gain, for which the
 * calculator is disabled.
 */
#include <QAbstractButton>

#include "dialogs/objects/ObjectDialogLaunchers.h"
#include "dialogs/objects/SharedObjectFields.h"
#include "dialogs/objects/OffsetGainDialog.h"
#include "dialogs/objects/TextObjectDialogs.h"
#include "ui/DialogTemplate.h"

namespace {

// The signal row and the scaling block both dialogs share.
#define JV_ANALOG_SIGNAL_CONTROLS                                                     \
  {337, ControlKind::Static, "Analog &signal:", 7, 9, 50, 8},                         \
      {338, ControlKind::Edit, nullptr, 60, 7, 90, 12},                               \
      {339, ControlKind::PushButton, "I/O", 152, 7, 20, 12},                          \
      {334, ControlKind::ComboDropList, nullptr, 175, 7, 30, 80},                     \
      {335, ControlKind::ComboDropList, nullptr, 208, 7, 57, 80},                     \
      {340, ControlKind::Edit, nullptr, 60, 22, 205, 12, kStyleReadOnly}
// The argument is the top of the first row. The second row lies 16 units lower and labels sit 2
// units below the top of their edits: with 54, the minimum edit is at 54 and the maximum edit at
// 70.
#define JV_ANALOG_SCALING_CONTROLS(y)                                                 \
  {153, ControlKind::Static, "M&inimum value:", 7, (y) + 2, 56, 8},                   \
      {224, ControlKind::Edit, nullptr, 65, (y), 60, 12},                             \
      {154, ControlKind::Static, "M&aximum value:", 7, (y) + 18, 56, 8},              \
      {225, ControlKind::Edit, nullptr, 65, (y) + 16, 60, 12},                        \
      {155, ControlKind::Static, "&Offset:", 135, (y) + 2, 28, 8},                    \
      {226, ControlKind::Edit, nullptr, 165, (y), 60, 12},                            \
      {341, ControlKind::PushButton, "OGC", 228, (y), 30, 12},                        \
      {156, ControlKind::Static, "&Gain:", 135, (y) + 18, 28, 8},                     \
      {227, ControlKind::Edit, nullptr, 165, (y) + 16, 60, 12}

// Scaling starts at 54, so its second row ends at 82 and clears the direction box at 88. The group
// style on 349 opens the radio group that 350 belongs to.
constexpr ControlSpec kBarControls[] = {
    JV_ANALOG_SIGNAL_CONTROLS,
    {151, ControlKind::Static, "&Positions:", 7, 40, 50, 8},
    {222, ControlKind::Edit, nullptr, 65, 38, 30, 12},
    JV_ANALOG_SCALING_CONTROLS(54),
    {348, ControlKind::GroupBox, "&Direction", 7, 88, 118, 26},
    {349, ControlKind::RadioButton, "&Left", 13, 100, 45, 10, kStyleGroup},
    {350, ControlKind::RadioButton, "&Right", 65, 100, 45, 10},
    {1, ControlKind::DefPushButton, "OK", 160, 100, 50, 14},
    {2, ControlKind::PushButton, "Cancel", 215, 100, 50, 14},
};
const DialogTemplate kBarTemplate{CDiaTxBarGraph::kTemplateId, "Bar Graph", 272, 122, kBarControls};

// The decimals row takes 54 to 66, which moves scaling down to 72. Its second row then ends at
// 100, above the security level at 108.
constexpr ControlSpec kNumericControls[] = {
    JV_ANALOG_SIGNAL_CONTROLS,
    {151, ControlKind::Static, "&Positions:", 7, 40, 50, 8},
    {222, ControlKind::Edit, nullptr, 65, 38, 30, 12},
    {336, ControlKind::CheckBox, "&Manoeuverable", 135, 39, 80, 10},
    {152, ControlKind::Static, "&Decimals:", 7, 56, 50, 8},
    {223, ControlKind::Edit, nullptr, 65, 54, 30, 12},
    JV_ANALOG_SCALING_CONTROLS(72),
    {573, ControlKind::Static, "S&ecurity Level:", 7, 110, 56, 8},
    {608, ControlKind::ComboDropList, nullptr, 65, 108, 30, 100},
    {609, ControlKind::ComboDropList, nullptr, 100, 108, 125, 100, kStyleOemFont},
    {1, ControlKind::DefPushButton, "OK", 155, 140, 50, 14},
    {2, ControlKind::PushButton, "Cancel", 210, 140, 50, 14},
};
#undef JV_ANALOG_SIGNAL_CONTROLS
#undef JV_ANALOG_SCALING_CONTROLS
const DialogTemplate kNumericTemplate{CDiaTxAnalogNumeric::kTemplateId, "Analog Numeric", 267, 161,
                                      kNumericControls};

// Offset, gain and calculator are named here so that the signal group knows them too. The values
// of 226 and 227 are still exchanged through the field tables.
constexpr SignalRow kAnalogSignal[] = {
    {.label = 337, .edit = 338, .browse = 339, .index = 334, .type = 335, .comment = 340,
     .offset = 226, .gain = 227, .calculator = 341},
};

// The order of the choices gives the radio index: Left is 0 and Right is 1, which the two
// conversion functions translate to and from the stored value.
constexpr FieldRow kBarFields[] = {
    {.control = 227, .key = "Gain", .kind = FieldKind::Real, .labels = {156}},
    {.control = 225, .key = "MaxValue", .kind = FieldKind::Real, .labels = {154}},
    {.control = 224, .key = "MinValue", .kind = FieldKind::Real, .labels = {153}},
    {.control = 226, .key = "Offset", .kind = FieldKind::Real, .labels = {155}},
    {.control = 222, .key = "Positions", .kind = FieldKind::Unsigned, .labels = {151}},
    {.control = 349, .key = "Direction", .kind = FieldKind::Radio, .labels = {348}, .choices = {349, 350},
     .indexToValue = &TwoWayIndexToValue, .valueToIndex = &TwoWayValueToIndex},
};
const ObjectDialogDesc kBarDesc{.dialog = &kBarTemplate, .fields = kBarFields, .signalRows = kAnalogSignal};

// The names are row numbers of kNumericFields and must keep its order, with kMax as 3 and kMin as
// 4. A row inserted in only one of the two places would make IsExchanged hold back the wrong
// property.
enum NumericRow { kMan, kDecimals, kGain, kMax, kMin, kOffset, kPositions, kLevel };
constexpr FieldRow kNumericFields[] = {
    {.control = 336, .key = "Man", .kind = FieldKind::Check},
    {.control = 223, .key = "Decimals", .kind = FieldKind::Unsigned, .labels = {152}},
    {.control = 227, .key = "Gain", .kind = FieldKind::Real, .labels = {156}},
    {.control = 225, .key = "MaxValue", .kind = FieldKind::Real, .labels = {154}},
    {.control = 224, .key = "MinValue", .kind = FieldKind::Real, .labels = {153}},
    {.control = 226, .key = "Offset", .kind = FieldKind::Real, .labels = {155}},
    {.control = 222, .key = "Positions", .kind = FieldKind::Unsigned, .labels = {151}},
    kSecurityLevelField,
};
constexpr int kNumericOem[] = {609};
// InAlarm asks the working copy for its owner, so the copy-owner piece belongs with it. The
// security pair covers the two combo boxes of the level.
const ObjectDialogDesc kNumericDesc{.dialog = &kNumericTemplate, .fields = kNumericFields, .signalRows = kAnalogSignal,
                                    .pieces = kPieceSecurityPair | kPieceCopyOwner, .oemControls = kNumericOem};

// The ids go in as minimum, maximum, offset and gain, an order that has to be kept. The captured
// reference stays valid because the dialog is also the context of the connection, which ends with
// it. Without a button 341 nothing is connected.
void ConnectCalculator(QWidget& dlg) {
  if (auto* b = FindControlAs<QAbstractButton>(dlg, 341))
    QObject::connect(b, &QAbstractButton::clicked, &dlg, [&dlg] { RunOffsetGainCalculator(dlg, 224, 225, 226, 227); });
}

}  // namespace

CDiaTxBarGraph::CDiaTxBarGraph(DTxAnaBar& object, QWidget* parent) : ObjectDialog(kBarDesc, object, parent) {
  ConnectCalculator(*this);
}

CDiaTxAnalogNumeric::CDiaTxAnalogNumeric(DTxAnaNumeric& object, QWidget* parent)
    : ObjectDialog(kNumericDesc, object, parent) {
  ConnectCalculator(*this);
}

// Owner type 6 is the alarm text. A field without an owner counts as not being in an alarm and
// keeps its range.
bool CDiaTxAnalogNumeric::InAlarm() const {
  const DBase* owner = Copy().GetOwner();
  return owner && owner->GetTypeId() == 6;
}

// Inside an alarm text rows 3 and 4, maximum and minimum, are left out of the exchange, so the
// dialog does not touch their stored values. Other rows are exchanged everywhere.
bool CDiaTxAnalogNumeric::IsExchanged(int row) const { return !(InAlarm() && (row == kMin || row == kMax)); }

// With an active gain the base prepares the group as usual. Otherwise that step is left out and
// the calculator button is disabled, as there is no gain for it to fill in.
void CDiaTxAnalogNumeric::PrepareSignal(int index, IOSignalFieldGroup& group) {
  if (Copy().m_Gain.IsActive())
    ObjectDialogBase::PrepareSignal(index, group);
  else if (QWidget* calculator = Control(341))
    calculator->setEnabled(false);
}

// Disables the range edits with their labels, in step with the rows that IsExchanged leaves out.
// The Manoeuverable box 336 is disabled as well, although IsExchanged does not hold back its row.
void CDiaTxAnalogNumeric::AfterInit() {
  if (!InAlarm()) return;
  for (int id : {336, 153, 154, 224, 225})
    if (QWidget* w = Control(id)) w->setEnabled(false);
}

JV_OBJECT_LAUNCHER_ROWS(TxAnalogDialogs) {
  // The rows are static because the result refers to them after the call. Each ties a type id to
  // the function that opens its dialog, so a further dialog here needs a row of its own.
  static constexpr ObjectLauncherRow rows[] = {
      {DTxAnaNumeric::kTypeId, &LaunchObjectDialog<CDiaTxAnalogNumeric>},
      {DTxAnaBar::kTypeId, &LaunchObjectDialog<CDiaTxBarGraph>},
  };
  return rows;
}
