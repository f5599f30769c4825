/*
 * Builds two property dialogs from constant tables. For each one, layout rows place numbered
 * controls, field rows tie those numbers to property keywords, signal rows name the controls of
 * the signal line, and a descriptor hands the set to ObjectDialog. The control numbers link the
 * tables, so a number changed in one has to change in the others and in the calls that look
 * controls up. The numeric dialog adds a button handler and the extra controls of its signal
 * group; the launcher rows at the end tie each object type to its dialog.
 */
#include "dialogs/objects/AnalogNumericDialogs.h"

#include <QAbstractButton>

#include "dialogs/objects/GraphicDialogSupport.h"
#include "dialogs/objects/GraphicFieldRows.h"
#include "dialogs/objects/ObjectDialogLaunchers.h"
#include "dialogs/objects/SharedObjectFields.h"
#include "dialogs/objects/OffsetGainDialog.h"
#include "dialogs/objects/TemplateRows.h"

namespace {

using namespace templaterows;

// Button 954 has no field row because it stores nothing itself; the constructor connects it, and
// it works on the edits 224 to 227.
constexpr auto kAnalogNumericRows = Join(
    SignalLine(337, "Analog &signal:", 338, 339, 340, 7, 7, 190), SignalLists(334, 335, 7, 7),
    Labelled(151, "&Positions:", 222, ControlKind::Edit, 7, 40), Labelled(152, "&Decimals:", 223, ControlKind::Edit, 7, 54),
    Labelled(153, "M&inimum value:", 224, ControlKind::Edit, 7, 68),
    Labelled(154, "M&aximum value:", 225, ControlKind::Edit, 7, 82),
    Labelled(155, "&Offset:", 226, ControlKind::Edit, 7, 96), Own(Button(954, "OGC", 122, 95, 24)),
    Labelled(156, "&Gain:", 227, ControlKind::Edit, 7, 110),
    Labelled(157, "Fon&t size:", 422, ControlKind::ComboDropDown, 7, 124, 50, 80), SecurityRow("Security Level:", 7, 140),
    Own(Group(410, "&Adjustment", 160, 38, 56, 34), Radio(566, "&Right", 166, 48, true, 44),
        Radio(412, "&Center", 166, 59, false, 44)),
    FrameGroup(404, 196, 553, 554, 224, 38),
    Own(Check(336, "&Manoeuverable", 160, 90, 80), Check(341, "&Zero fill", 160, 102, 80), Colour(570, "BG", 160, 116),
        Colour(572, "Text", 198, 116)),
    OkCancel(280, 144));
const DialogTemplate kAnalogNumeric{139, "Analog Numeric", 287, 161, kAnalogNumericRows};

constexpr auto kAsciiRows = Join(
    SignalLine(337, "Analog &signal:", 338, 339, 340, 7, 7, 124), Own(SignalList(334, 159, 7, 34)),
    Labelled(151, "&Positions:", 222, ControlKind::Edit, 7, 40), Own(Check(336, "&Manoeuverable", 7, 56, 80)),
    Labelled(157, "Fon&t size:", 422, ControlKind::ComboDropDown, 7, 70, 50, 80), SecurityRow("Security Level:", 7, 86),
    Own(Colour(570, "BG", 140, 40), Colour(572, "Text", 178, 40)), FrameGroup(404, 196, 553, 554, 7, 104),
    Own(Group(410, "&Adjustment", 70, 104, 56, 34), Radio(411, "Le&ft", 76, 114, true, 44),
        Radio(412, "&Center", 76, 125, false, 44)),
    OkCancel(214, 148));
const DialogTemplate kAscii{156, "Ascii", 221, 168, kAsciiRows};

// The choice has 1 Right, 2 Left, 3 Center; each dialog offers two of them,
// and no radio stores the first.
int RightCenterIndexToValue(int index) { return index == 1 ? 3 : 1; }
// Stored 3 gives index 1, which maps back to 3. Stored 2 has no button here and gives -1, and the
// reverse function turns every index but 1 into 1, so -1 does not lead back to 2.
int RightCenterValueToIndex(int value) { return value == 1 ? 0 : value == 3 ? 1 : -1; }
int LeftCenterIndexToValue(int index) { return index == 1 ? 3 : 2; }
int LeftCenterValueToIndex(int value) { return value == 2 ? 0 : value == 3 ? 1 : -1; }

using namespace graphicrows;
// The rows from here to kBgColor serve both dialogs, so both templates must keep these control
// numbers; an edit here changes both.
constexpr FieldRow kFrame = Frame();
constexpr FieldRow kMan = graphicrows::Check(336, "Man");
constexpr FieldRow kPositions = Unsigned(222, "Positions", 151);
constexpr FieldRow kTextColor = Color(572, "TextColor");
constexpr FieldRow kBgColor = Color(570, "BgColor");

// In the Adjust row the order of the choices is what the two conversion functions count by: 566 is
// index 0 and value 1, 412 is index 1 and value 3. Swapping the buttons without the functions
// would store the wrong side.
constexpr FieldRow kNumericFields[] = {
    kMan,
    graphicrows::Check(341, "ZeroFill"), Unsigned(223, "Decimals", 152), Real(227, "Gain", 156),
    Real(225, "MaxValue", 154), Real(224, "MinValue", 153), Real(226, "Offset", 155),
    kPositions,
    {.control = 566, .key = "Adjust", .kind = FieldKind::Radio, .labels = {410}, .choices = {566, 412},
     .indexToValue = &RightCenterIndexToValue, .valueToIndex = &RightCenterValueToIndex},
    kTextColor, kBgColor, kLevel, kFrame,
};
// Same keyword as in the numeric dialog but with 411 as the first button, hence the other pair of
// functions: index 0 is value 2 here, not 1.
constexpr FieldRow kAsciiFields[] = {
    kMan, kPositions,
    {.control = 411, .key = "Adjust", .kind = FieldKind::Radio, .labels = {410}, .choices = {411, 412},
     .indexToValue = &LeftCenterIndexToValue, .valueToIndex = &LeftCenterValueToIndex},
    kTextColor, kBgColor, kLevel, kFrame,
};

constexpr SignalRow kNumericSignal[] = {
    {.label = 337, .edit = 338, .browse = 339, .index = 334, .type = 335, .comment = 340}};
// No type entry, since this template has the single list 334 where the numeric one has 334 and
// 335.
constexpr SignalRow kAsciiSignal[] = {{.label = 337, .edit = 338, .browse = 339, .index = 334, .comment = 340}};

constexpr uint32_t kPieces = kPieceSecurityPair | kPieceFontSize;
const ObjectDialogDesc kNumericDesc{.dialog = &kAnalogNumeric, .fields = kNumericFields, .signalRows = kNumericSignal,
                                    .pieces = kPieces, .fontSize = 422, .fontLabel = 157};
const ObjectDialogDesc kAsciiDesc{.dialog = &kAscii, .fields = kAsciiFields, .signalRows = kAsciiSignal,
                                  .pieces = kPieces, .fontSize = 422, .fontLabel = 157};

}  // namespace

CDiaGrAnalogNumeric::CDiaGrAnalogNumeric(DGrAnaNumeric& object, QWidget* parent)
    : ObjectDialog(kNumericDesc, object, parent) {
  // With this dialog as the connection's context, Qt drops the connection when the dialog is
  // destroyed, so the captured pointer cannot outlive it. The numbers passed are minimum, maximum,
  // offset and gain, in that order.
  if (auto* b = FindControlAs<QAbstractButton>(*this, 954))
    QObject::connect(b, &QAbstractButton::clicked, this, [this] { RunOffsetGainCalculator(*this, 224, 225, 226, 227); });
}

void CDiaGrAnalogNumeric::PrepareSignal(int, IOSignalFieldGroup& group) {
  // The arguments go by position: offset, gain, the OGC button, decimals, positions, minimum,
  // maximum. The index is ignored because the dialog has one signal row.
  group.SetExtraControls(Control(226), Control(227), Control(954), Control(223), Control(222), Control(224),
                         Control(225), true);
}

CDiaGrAscii::CDiaGrAscii(DGrAscii& object, QWidget* parent) : ObjectDialog(kAsciiDesc, object, parent) {}

JV_OBJECT_LAUNCHER_ROWS(AnalogNumericDialogs) {
  // Static, so that the rows still exist after the function has returned them.
  static constexpr ObjectLauncherRow rows[] = {
      {DGrAnaNumeric::kTypeId, &LaunchObjectDialog<CDiaGrAnalogNumeric>},
      {DGrAscii::kTypeId, &LaunchObjectDialog<CDiaGrAscii>},
  };
  return rows;
}
