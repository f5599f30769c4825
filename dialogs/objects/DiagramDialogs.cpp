/*
 * Edits a diagram whose axes, frame and colours belong to the whole object while signals, colour,
 * form and name belong to a curve. The whole-object settings go through the field tables; the
 * curve settings go through records, of which one at a time is on screen. ShowCurve puts the
 * current record into the controls and ReadCurveBack takes it out again, and CurveDialog calls
 * them on data exchange and when stepping. Both must handle the same fields, or an edit is lost on
 * the next step.
 */
#include "dialogs/objects/DiagramDialogs.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>

#include <cstdio>

#include "dialogs/objects/GraphicDialogSupport.h"
#include "dialogs/objects/GraphicFieldRows.h"
#include "dialogs/objects/ObjectDialogLaunchers.h"
#include "dialogs/objects/TemplateRows.h"
#include "model/blocks/BlockServices.h"
#include "model/blocks/graphic/InstrumentRules.h"
#include "model/core/IOProperty.h"
#include "ui/ColorButton.h"
#include "ui/FieldBinding.h"

namespace {

using namespace templaterows;

// The hidden lists 1059 and 1348 are never shown to the user by this layout, but ShowCurve hands
// them to the X and Y signal groups.
constexpr auto kDiagramRows = Join(
    Own(Group(959, nullptr, 7, 3, 272, 100), Static(584, "C&urve:", 13, 14, 30), Button(349, "&<", 45, 12, 14),
        EditAt(583, 61, 12, 20, kStyleDisabled), Button(350, "&>", 83, 12, 14), Static(550, "Register pair count:", 105, 14, 72),
        EditAt(551, 179, 12, 28), Check(336, "&Manoeuverable", 213, 13, 62), Colour(569, "Curve", 232, 28, 40),
        ComboList(1059, 232, 44, 40, kStyleSorted | kStyleHidden), ComboList(1348, 232, 74, 40, kStyleSorted | kStyleHidden)),
    SignalLine(341, "X Analog &signal:", 342, 343, 344, 13, 28, 150), SignalLine(536, "Y Analog signal:", 540, 541, 542, 13, 58, 150),
    LabelledEdit(975, "Graph name:", 976, 13, 89, 45, 64, kStyleOemFont),
    Own(Group(403, "&Value form", 140, 85, 132, 17), Radio(547, "&Line", 148, 92, true, 40), Radio(548, "&Bar", 196, 92, false, 40),
        Group(939, "Y-axis", 7, 106, 100, 62), Group(940, "X-axis", 111, 106, 100, 62)),
    LabelledEdit(537, "Scale division:", 543, 11, 116, 52, 40), LabelledEdit(538, "Scale ticks:", 544, 11, 129, 52, 40),
    LabelledEdit(539, "Minimum value:", 545, 11, 142, 52, 40), LabelledEdit(549, "Maximum value:", 546, 11, 155, 52, 40),
    LabelledEdit(161, "Scale division:", 234, 115, 116, 52, 40), LabelledEdit(162, "Scale ticks:", 235, 115, 129, 52, 40),
    LabelledEdit(155, "Minimum value:", 226, 115, 142, 52, 40), LabelledEdit(156, "Maximum value:", 227, 115, 155, 52, 40),
    FrameGroup(404, 196, 553, 554, 217, 106), Own(Check(588, "&Grid", 217, 156, 50), Group(962, "Diagram manoeuver", 7, 170, 272, 66)),
    SignalLine(960, "Current graph signal:", 963, 964, 965, 13, 180, 100, 75),
    SignalLine(961, "Current cursor signal:", 966, 967, 968, 13, 208, 100, 75),
    LabelledEdit(552, "X Edit step:", 558, 193, 180, 42, 36), LabelledEdit(559, "Y Edit step:", 560, 193, 208, 42, 36),
    Labelled(587, "Fon&t size:", 586, ControlKind::ComboDropDown, 7, 240, 50, 80, 0, 40),
    Own(Group(405, "&Thickness", 105, 236, 66, 20), Radio(561, "Thi&n", 110, 245, true, 28), Radio(562, "Thic&k", 139, 245, false, 30),
        Colour(570, "BG", 7, 258), Colour(571, "Scale", 45, 258), Colour(572, "Grid", 83, 258)),
    OkCancel(279, 254));
const DialogTemplate kDiagram{347, "Diagram", 286, 273, kDiagramRows};

using namespace graphicrows;

// Only settings of the whole diagram belong here. A curve's property would be tied to one fixed
// control and bypass the records, so those are listed in kCurveFields.
constexpr FieldRow kDiagramFields[] = {
    Real(227, "XMaxValue", 156), Real(226, "XMinValue", 155), Real(234, "XScaleDiv", 161), Real(235, "XScaleTic", 162),
    Real(546, "YMaxValue", 549), Real(545, "YMinValue", 539), Real(543, "YScaleDiv", 537), Real(544, "YScaleTic", 538),
    Color(571, "ScaleColor"), Color(570, "BgColor"), Frame(), Color(572, "GridColor"), graphicrows::Check(588, "Grid"),
    {.control = 561, .key = "CurveThickness", .kind = FieldKind::Radio, .labels = {405}, .choices = {561, 562},
     .indexToValue = &TwoWayIndexToValue, .valueToIndex = &TwoWayValueToIndex},
    {.control = 558, .key = "XEditStep", .kind = FieldKind::Unsigned, .labels = {552, 962}},
    Unsigned(560, "YEditStep", 559),
};
// These two signals exist once per diagram and carry their own keywords. The X and Y signals are
// absent because their property changes with the shown curve.
constexpr SignalRow kManoeuvreSignals[] = {
    {.label = 960, .edit = 963, .browse = 964, .comment = 965, .key = "CurrentCurveIO"},
    {.label = 961, .edit = 966, .browse = 967, .comment = 968, .key = "CurrentCursorIO"},
};
const ObjectDialogDesc kDiagramDesc{.dialog = &kDiagram, .fields = kDiagramFields, .signalRows = kManoeuvreSignals,
                                    .pieces = kPieceFontSize, .fontSize = 586, .fontLabel = 587};

// A curve's settings, in the order of their checks.
enum Curve : size_t { kXIO, kYIO, kValueForm, kCurveColor, kRegCount, kMan, kGraphName };
// The enum values index this table, so both must be kept in the same order: kRegCount is 4 and has
// to meet "RegCount". The order also decides which failure is reported first. The number is where
// the focus goes, for instance 547, the first button of the value form.
constexpr CurveField kCurveFields[] = {{"XIO", 342}, {"YIO", 540}, {"ValueForm", 547}, {"CurveColor", 569},
                                       {"RegCount", 551}, {"Man", 336}, {"GraphName", 976}};

// Without rules for the current terminal the answer is 0, from which CurveRecords still tries to
// make one record.
int CurveCount() {
  auto* rules = RulesOf<DiagramRules>(CurrentCodecForType(DGrDiagram::kTypeId));
  return rules ? rules->GetCurveCount() : 0;
}

}  // namespace

// 349 steps back, 350 steps forward, and 342, the X signal's edit, takes the focus after a step.
CDiaGrDiagram::CDiaGrDiagram(DGrDiagram& object, QWidget* parent)
    : CurveDialog(kDiagramDesc, object, parent, kCurveFields, CurveCount(), 349, 350, 342) {}

void CDiaGrDiagram::AfterInit() {
  // The first curve's property stands for all of them, so the colour button is switched once here
  // and not at each step.
  if (QWidget* color = Control(569)) color->setEnabled(Copy().m_CurveColor[0].IsActive());
  // With a single curve there is nothing to step to. ShowCurve leaves both buttons alone in that
  // case, so they stay disabled.
  if (Curves().GetCount() < 2)
    for (int id : {349, 350, 583})
      if (QWidget* w = Control(id)) w->setEnabled(false);
}

// Runs when the fields are loaded, after each step and when a check fails on some curve, so it has
// to set each control afresh; whatever it skipped would still show the previous curve.
void CDiaGrDiagram::ShowCurve() {
  CurveRecords& c = Curves();
  // Only the second half of the pair carries the curve's colour; the first stays 0.
  WordPair color{0, c.ShownAs<ColorProperty>(kCurveColor).Get()};
  ExchangeControl(Control(569), kDataPair, &color, false);
  // Points the group at the shown record's property, so that later edits and checks go to this
  // curve. The record owns that property, and it must outlive the attachment.
  x_.AttachAndLoad(Control(341), FindControlAs<QLineEdit>(*this, 342), Control(343), nullptr,
                   FindControlAs<QComboBox>(*this, 1059), Control(344), &c.ShownAs<IOProperty>(kXIO));
  y_.AttachAndLoad(Control(536), FindControlAs<QLineEdit>(*this, 540), Control(541), nullptr,
                   FindControlAs<QComboBox>(*this, 1348), Control(542), &c.ShownAs<IOProperty>(kYIO));
  // Room for ten digits, the largest 32-bit count, and the terminator, with some to spare; the
  // curve number below reuses it.
  char number[16];
  std::snprintf(number, sizeof number, "%u", c.ShownAs<UIntProperty>(kRegCount).Get());
  if (auto* e = FindControlAs<QLineEdit>(*this, 551)) e->setText(QString::fromLatin1(number));
  const BoolProperty& man = c.ShownAs<BoolProperty>(kMan);
  if (auto* b = FindControlAs<QAbstractButton>(*this, 336)) {
    b->setChecked(man.Get());
    // Set per curve, because the property may be active for one curve and not for another.
    b->setEnabled(man.IsActive());
  }
  // The control works with an index from 0 and the property with its value, so the form is
  // converted here; ReadCurveBack writes 1 for the line and 2 for the bar directly.
  int form = TwoWayValueToIndex(c.ShownAs<EnumProperty>(kValueForm).GetValue());
  ExchangeControl(Control(547), kDataInt, &form, false);
  std::snprintf(number, sizeof number, "%d", c.GetCurrent());
  if (auto* e = FindControlAs<QLineEdit>(*this, 583)) e->setText(QString::fromLatin1(number));
  // At curve 1 of 3 only forward is enabled, at curve 3 only back.
  if (Curves().GetCount() > 1) {
    if (QWidget* back = Control(349)) back->setEnabled(c.CanStepBack());
    if (QWidget* forward = Control(350)) forward->setEnabled(c.CanStepForward());
  }
  Property& name = c.Shown(kGraphName);
  if (auto* e = FindControlAs<QLineEdit>(*this, 976)) {
    e->setEnabled(name.IsActive());
    // The name passes through a conversion for display, and ReadCurveBack uses its counterpart.
    // Setting the raw text here would break that pairing.
    if (name.IsActive()) e->setText(ShowTerminalText(e, name.ToString()));
  }
}

// Writes to the current record only; the object's copy gets the values later, in StoreAllFields.
// Nothing is checked here, so a bad value stays in its record until ValidateAll finds it.
void CDiaGrDiagram::ReadCurveBack() {
  CurveRecords& c = Curves();
  // Starts from the stored colour, so an exchange that writes nothing leaves the curve as it was.
  WordPair color{0, c.ShownAs<ColorProperty>(kCurveColor).Get()};
  ExchangeControl(Control(569), kDataPair, &color, true);
  c.ShownAs<ColorProperty>(kCurveColor).Set(color.second);
  // A group has no signal until ShowCurve has attached one, and then there is nothing to read.
  if (x_.Signal()) x_.Exchange(true);
  if (y_.Signal()) y_.Exchange(true);
  auto* line = FindControlAs<QAbstractButton>(*this, 547);
  // Anything but a checked line button counts as the bar, value 2.
  c.ShownAs<EnumProperty>(kValueForm).SetValue(line && line->isChecked() ? 1 : 2);
  // A count that does not start with a number is one pair.
  unsigned count = 1;
  // Reading stops at the first character that is no digit: "12x" gives 12, while "abc" and an
  // empty field give 1.
  if (auto* e = FindControlAs<QLineEdit>(*this, 551))
    if (std::sscanf(e->text().toLatin1().constData(), "%u", &count) != 1) count = 1;
  c.ShownAs<UIntProperty>(kRegCount).Set(count);
  if (auto* b = FindControlAs<QAbstractButton>(*this, 336)) c.ShownAs<BoolProperty>(kMan).Set(b->isChecked());
  Property& name = c.Shown(kGraphName);
  // Same condition as in ShowCurve: an inactive name was never put into the edit, so the text
  // there may belong to another curve and must not be stored.
  if (auto* e = FindControlAs<QLineEdit>(*this, 976); e && name.IsActive()) name.SetText(TerminalTextOf(e, e->text()));
}

JV_OBJECT_LAUNCHER_ROWS(DiagramDialogs) {
  static constexpr ObjectLauncherRow rows[] = {{DGrDiagram::kTypeId, &LaunchObjectDialog<CDiaGrDiagram>}};
  return rows;
}
