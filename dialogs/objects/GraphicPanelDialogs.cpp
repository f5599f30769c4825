/*
 * Builds seven property dialogs from constant field and signal rows, each set joined to its
 * template by a descriptor that the dialog's constructor hands to the ObjectDialog base. The
 * classes add only what the rows do not cover: filling pattern combos, enabling controls, the
 * offset and gain calculator and the accelerator labels. Control ids have meaning only inside one
 * template, so the same number can stand for different fields in two dialogs. The launcher rows at
 * the end pair the object types with their dialogs.
 */
#include "dialogs/objects/GraphicPanelDialogs.h"

#include <QAbstractButton>
#include <QComboBox>

#include "dialogs/objects/GraphicDialogRules.h"
#include "dialogs/objects/GraphicDialogTemplates.h"
#include "dialogs/objects/GraphicFieldRows.h"
#include "dialogs/objects/ObjectDialogLaunchers.h"
#include "dialogs/objects/SharedObjectFields.h"
#include "dialogs/objects/OffsetGainDialog.h"
#include "model/core/CurrentContext.h"
#include "terminal/models/TerminalModel.h"
#include "ui/ComboBinding.h"
#include "ui/DialogTemplate.h"

namespace {

using namespace graphicrows;

// The pattern is exchanged as its choice text; a text that is no choice
// fails the property's check.
constexpr FieldRow Pattern(int combo, int label) {
  return {.control = combo, .key = "Pattern", .kind = FieldKind::NumberAsText, .labels = {label}};
}

// ---- Line, Rectangle, Ellipse

constexpr FieldRow kLineFields[] = {
    Pattern(425, 424),
    Unsigned(222, "LineWidth", 158),
    Color(567, "FgColor"),
};
// The order matters: the ellipse takes the first four rows, so Frame has to stay last and a new
// shared row has to raise that count.
constexpr FieldRow kRectangleFields[] = {
    Check(395, "Filled"),
    Pattern(415, 157),
    Unsigned(222, "LineWidth", 158),
    Color(567, "FgColor"),
    Frame(404, 196, 553, 554),
};
const ObjectDialogDesc kLineDesc{.dialog = &kGrLineTemplate, .fields = kLineFields, .signalRows = {}};
const ObjectDialogDesc kRectangleDesc{.dialog = &kGrRectangleTemplate, .fields = kRectangleFields, .signalRows = {}};
// The span covers Filled, Pattern, LineWidth and FgColor and leaves out Frame. It refers to the
// rectangle's array rather than copying it.
const ObjectDialogDesc kEllipseDesc{.dialog = &kGrEllipseTemplate, .fields = std::span(kRectangleFields, 4),
                                  .signalRows = {}};

// ---- Multiple Choice

#define JV_CHOICE_FIELDS(k, edit, label, check)                                                             \
  {.control = edit, .key = "Text", .element = k, .kind = FieldKind::Text, .labels = {label},               \
   .filter = &AcceptPrintableChar, .limit = FieldRow::kLimitOfProperty},                                    \
      {.control = check, .key = "Man", .element = k, .kind = FieldKind::Check}
// Each choice adds two rows with the same zero-based element, so edit 343 and check 395 both
// belong to choice 0. The frame group is 416 here because 404, the usual group, is the edit of
// choice 5 in this template.
constexpr FieldRow kChoiceFields[] = {
    {.control = 413, .key = "Adjust", .kind = FieldKind::Radio, .labels = {412}, .choices = {413, 414},
     .indexToValue = &LeftCenterIndexToValue, .valueToIndex = &LeftCenterValueToIndex},
    Color(572, "TextColor"),
    Color(570, "BgColor"),
    kLevel,
    Frame(416, 196, 553, 554),
    JV_CHOICE_FIELDS(0, 343, 341, 395),
    JV_CHOICE_FIELDS(1, 344, 342, 397),
    JV_CHOICE_FIELDS(2, 398, 345, 399),
    JV_CHOICE_FIELDS(3, 400, 346, 401),
    JV_CHOICE_FIELDS(4, 402, 347, 403),
    JV_CHOICE_FIELDS(5, 404, 348, 405),
    JV_CHOICE_FIELDS(6, 406, 349, 407),
    JV_CHOICE_FIELDS(7, 408, 350, 409),
};
#undef JV_CHOICE_FIELDS
// This row differs from the next only in binding the type list 335; the constructor chooses
// between them by terminal.
constexpr SignalRow kChoiceSignalTyped[] = {
    {.label = 337, .edit = 338, .browse = 339, .index = 334, .type = 335, .comment = 340}};
constexpr SignalRow kChoiceSignal[] = {{.label = 337, .edit = 338, .browse = 339, .index = 334, .comment = 340}};
constexpr uint32_t kChoicePieces = kPieceSecurityPair | kPieceFontSize;
// The two descriptors must stay alike apart from their signal rows, so a change to one belongs in
// the other as well.
const ObjectDialogDesc kChoiceDescTyped{.dialog = &kGrMultipleChoiceTemplate, .fields = kChoiceFields,
                                        .signalRows = kChoiceSignalTyped, .pieces = kChoicePieces, .fontSize = 422,
                                        .fontLabel = 157};
const ObjectDialogDesc kChoiceDesc{.dialog = &kGrMultipleChoiceTemplate, .fields = kChoiceFields,
                                   .signalRows = kChoiceSignal, .pieces = kChoicePieces, .fontSize = 422,
                                   .fontLabel = 157};

// ---- System Monitor

constexpr FieldRow kMonitorFields[] = {Color(570, "BgColor"), Color(572, "TextColor")};
const ObjectDialogDesc kMonitorDesc{.dialog = &kGrSystemMonitorTemplate, .fields = kMonitorFields, .signalRows = {}};

// ---- Analog Numeric Table

constexpr FieldRow kTableFields[] = {
    Check(336, "Man"),
    Check(341, "ZeroFill"),
    Unsigned(223, "Decimals", 152),
    Real(227, "Gain", 156),
    Real(225, "MaxValue", 154),
    Real(224, "MinValue", 153),
    Real(226, "Offset", 155),
    Unsigned(222, "Positions", 151),
    {.control = 566, .key = "Adjust", .kind = FieldKind::Radio, .labels = {410}, .choices = {566, 412},
     .indexToValue = &RightCenterIndexToValue, .valueToIndex = &RightCenterValueToIndex},
    Color(572, "TextColor"),
    Color(570, "BgColor"),
    kLevel,
    Frame(884, 886, 887, 888, "TableFrame"),
    Frame(885, 197, 555, 556, "ItemFrame"),
    TwoWay(567, 413, "Direction", 348),
    Unsigned(228, "Columns", 158),
    Unsigned(229, "Rows", 159),
};
// The signal is stored under the key StartIO, which the row must name itself. Offset 226 and gain
// 227 are also field rows of their own, so their ids appear in both tables.
constexpr SignalRow kTableSignal[] = {{.label = 337, .edit = 338, .browse = 339, .index = 334, .type = 335,
                                       .comment = 340, .key = "StartIO", .offset = 226, .gain = 227,
                                       .calculator = 342}};
const ObjectDialogDesc kTableDesc{.dialog = &kGrNumericTableTemplate, .fields = kTableFields,
                                  .signalRows = kTableSignal, .pieces = kPieceSecurityPair | kPieceFontSize,
                                  .fontSize = 422, .fontLabel = 157};

// ---- TCP/IP Command prompt

constexpr FieldRow kPromptFields[] = {
    Color(572, "TextColor"),
    Color(570, "BgColor"),
    Frame(404, 1074, 1075, 1076),
    Unsigned(228, "Columns", 158),
    Unsigned(229, "Rows", 159),
    Check(1077, "EnableAccKeys"),
    {.control = 1080, .key = "AccTextField", .element = 0, .kind = FieldKind::Text, .labels = {1079}},
    {.control = 1082, .key = "AccTextField", .element = 1, .kind = FieldKind::Text, .labels = {1081}},
    {.control = 1084, .key = "AccTextField", .element = 2, .kind = FieldKind::Text, .labels = {1083}},
    {.control = 1086, .key = "AccTextField", .element = 3, .kind = FieldKind::Text, .labels = {1085}},
};
const ObjectDialogDesc kPromptDesc{.dialog = &kGrCommandPromptTemplate, .fields = kPromptFields, .signalRows = {},
                                   .pieces = kPieceFontSize, .fontSize = 422, .fontLabel = 157};

bool Typed() { return TerminalHasIODatatypes(); }

}  // namespace

// The body is kept in this source file, so it is instantiated only for the shapes whose dialogs
// are constructed below. A ShapeDialog of another shape built elsewhere would not link.
template <class Shape>
void ShapeDialog<Shape>::AfterInit() {
  if (auto* combo = FindControlAs<QComboBox>(*this, patternCombo_)) {
    // The text shown is saved first and put back after the fill, since filling can change what the
    // combo shows. A text that is none of the choices therefore stays visible instead of being
    // silently replaced.
    const QString text = combo->currentText();
    FillComboFromProperty(this->Copy().Pattern(), *combo);
    combo->setEditText(text);
  }
}

CDiaGrLine::CDiaGrLine(DGrLine& object, QWidget* parent) : ShapeDialog(kLineDesc, 425, object, parent) {}
CDiaGrRectangle::CDiaGrRectangle(DGrRectangle& object, QWidget* parent)
    : ShapeDialog(kRectangleDesc, 415, object, parent) {}
CDiaGrEllipse::CDiaGrEllipse(DGrEllipse& object, QWidget* parent) : ShapeDialog(kEllipseDesc, 415, object, parent) {}

// The terminal is asked once, at construction; a dialog already open keeps its signal row if the
// current terminal changes.
CDiaGrMultipleChoice::CDiaGrMultipleChoice(DGrMultipleChoice& object, QWidget* parent)
    : ObjectDialog(Typed() ? kChoiceDescTyped : kChoiceDesc, object, parent) {}

CDiaGrSystemMonitor::CDiaGrSystemMonitor(DGrSysMonitor& object, QWidget* parent)
    : ObjectDialog(kMonitorDesc, object, parent) {}

void CDiaGrSystemMonitor::AfterInit() {
  // Both colours stay to be chosen whatever the terminal supports.
  for (int id : {570, 572})
    if (QWidget* button = Control(id)) button->setEnabled(true);
}

CDiaGrAnalogNumericTable::CDiaGrAnalogNumericTable(DGrNumericTable& object, QWidget* parent)
    : ObjectDialog(kTableDesc, object, parent) {
  // The ids are passed as minimum 224, maximum 225, offset 226 and gain 227. With this as the
  // context object, the connection ends when the dialog is destroyed.
  if (auto* b = FindControlAs<QAbstractButton>(*this, 342))
    connect(b, &QAbstractButton::clicked, this, [this] { RunOffsetGainCalculator(*this, 224, 225, 226, 227); });
}

void CDiaGrAnalogNumericTable::PrepareSignal(int index, IOSignalFieldGroup& group) {
  // The controls are matched by position: offset, gain, calculator, decimals, positions, minimum,
  // maximum. Swapping two would still compile, as they are all plain widgets.
  group.SetExtraControls(Control(226), Control(227), Control(342), Control(223), Control(222), Control(224),
                         Control(225), true);
}

CDiaGrTCPIPCommandPrompt::CDiaGrTCPIPCommandPrompt(DGrTCPIPCmdPrompt& object, QWidget* parent)
    : ObjectDialog(kPromptDesc, object, parent) {
  // The clicked signal comes from the user's clicks and not from setChecked, so loading the check
  // box does not run the rule; AfterInit has to do that.
  if (auto* b = FindControlAs<QAbstractButton>(*this, 1077))
    connect(b, &QAbstractButton::clicked, this, [this] { ApplyAcceleratorRule(); });
}

void CDiaGrTCPIPCommandPrompt::AfterInit() {
  TerminalModel* terminal = GetCurrentTerminal();
  // Without a current terminal the labels are those of a keyboard.
  const bool touch = terminal && terminal->HasTouchScreen();
  // Labels have the odd ids and their edits the even ones between: k = 0 gives label 1079 beside
  // edit 1080, and k = 3 gives 1085 beside 1086. Setting the text as a property avoids a cast to
  // the label's class.
  for (int k = 0; k < 4; ++k)
    if (QWidget* label = Control(1079 + 2 * k)) label->setProperty("text", AcceleratorKeyLabel(k, touch));
  // Brings the nine controls in line with the check box before the user's first click.
  ApplyAcceleratorRule();
}

void CDiaGrTCPIPCommandPrompt::ApplyAcceleratorRule() {
  auto* check = FindControlAs<QAbstractButton>(*this, 1077);
  // A missing check box counts as unchecked, which disables the accelerator controls.
  const bool on = check && check->isChecked();
  // The check box 1077 is not in the list; if it were, unchecking it would disable it and it could
  // not be checked again.
  for (int id : kAcceleratorControls)
    if (QWidget* w = Control(id)) w->setEnabled(on);
}

// A new dialog of this group needs a row here, pairing its object's type id with its launcher. The
// array is static because the returned result refers to it.
JV_OBJECT_LAUNCHER_ROWS(GraphicPanelDialogs) {
  static constexpr ObjectLauncherRow rows[] = {
      {DGrLine::kTypeId, &LaunchObjectDialog<CDiaGrLine>},
      {DGrRectangle::kTypeId, &LaunchObjectDialog<CDiaGrRectangle>},
      {DGrEllipse::kTypeId, &LaunchObjectDialog<CDiaGrEllipse>},
      {DGrMultipleChoice::kTypeId, &LaunchObjectDialog<CDiaGrMultipleChoice>},
      {DGrSysMonitor::kTypeId, &LaunchObjectDialog<CDiaGrSystemMonitor>},
      {DGrNumericTable::kTypeId, &LaunchObjectDialog<CDiaGrAnalogNumericTable>},
      {DGrTCPIPCmdPrompt::kTypeId, &LaunchObjectDialog<CDiaGrTCPIPCommandPrompt>},
  };
  return rows;
}
