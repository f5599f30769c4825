/*
 * Runs the trend's property dialog from a control layout, tables that tie control ids to property
 * keys, and hooks for what those tables cannot express. The constructor picks the whole-number or
 * the decimal field table from the current codec's rules and notes the size of the working copy.
 * ShowCurve puts one curve's settings into the shared controls and ReadCurveBack takes them out
 * again; shownGain_ and shownOffset_ link the two calls. ExchangeOwn tests the gain and offset
 * texts before a save, while Validate judges the size and name held in the copy.
 */
#include "dialogs/objects/TrendDialogs.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>

#include <cstdio>
#include <cstdlib>

#include "dialogs/objects/GraphicDialogSupport.h"
#include "dialogs/objects/GraphicFieldRows.h"
#include "dialogs/objects/ObjectDialogLaunchers.h"
#include "dialogs/objects/OffsetGainDialog.h"
#include "dialogs/objects/TemplateRows.h"
#include "model/blocks/BlockServices.h"
#include "model/blocks/graphic/InstrumentRules.h"
#include "model/core/CurrentContext.h"
#include "model/core/ErrorText.h"
#include "model/core/IOProperty.h"
#include "model/core/KeyPredicates.h"
#include "model/core/SmallUtilities.h"
#include "terminal/models/TerminalModel.h"
#include "ui/ColorButton.h"
#include "ui/FieldBinding.h"

namespace {

using namespace templaterows;

// The number edits of the two layouts lie on each other; Init shows one.
constexpr auto YNumber(int label, const char* text, int decimal, int integer, int y) {
  // Both ids have to match the pairs in AfterInit and the choice made in TrendFields, as 224 and
  // 691 do for the minimum. The hidden style keeps the whole-number edit out of sight until
  // AfterInit sets the visibility of both.
  return Join(LabelledEdit(label, text, decimal, 192, y, 68, 50),
              Own(EditAt(integer, 262, y, 50, kStyleHidden)));
}

// Frame 612 is a solid line one unit high and Static 613 a row of dashes beside the colour button.
// They serve as line samples, and ShowCurve shows at most one of them.
constexpr auto kTrendRows = Join(
    LabelledEdit(313, "Name:", 328, 7, 7, 30, 64, kStyleOemFont),
    Own(Group(-1, nullptr, 7, 22, 180, 92), Static(584, "C&urve:", 13, 34, 30), Button(341, "&<", 45, 32, 14),
        EditAt(583, 61, 32, 20, kStyleReadOnly), Button(342, "&>", 83, 32, 14), Colour(879, "Color", 105, 31, 38),
        ControlSpec{612, ControlKind::Frame, nullptr, 150, 40, 30, 1}, Static(613, "- - - - - - - -", 150, 27, 34),
        ComboList(335, 160, 48, 20, kStyleHidden)),
    SignalLine(337, "Analog &signal:", 338, 339, 340, 13, 48, 110, 55),
    LabelledEdit(155, "&Offset signal:", 226, 13, 80, 55), Own(Button(343, "OGC", 124, 79, 24)),
    LabelledEdit(156, "&Gain signal:", 227, 13, 96, 55),
    SignalLine(360, "Enable:", 361, 878, 364, 192, 7, 125, 55),
    SignalLine(367, "Y Min value reg:", 362, 365, 366, 192, 38, 125, 55), Own(ComboList(1059, 340, 38, 34, kStyleHidden)),
    YNumber(153, "Y M&inimum value:", 224, 691, 68),
    SignalLine(371, "Y Max value reg:", 368, 369, 370, 192, 84, 125, 55), Own(ComboList(1346, 340, 84, 34, kStyleHidden)),
    YNumber(154, "Y M&aximum value:", 225, 692, 114), YNumber(157, "Y Scale &division:", 228, 528, 128),
    YNumber(158, "Y Scale &ticks:", 229, 690, 142),
    LabelledEdit(161, "X Sample interva&l:", 234, 7, 120, 70), LabelledEdit(162, "X Stored &samples:", 235, 7, 134, 70),
    LabelledEdit(163, "X Time &range:", 236, 7, 148, 70), LabelledEdit(164, "X Time scal&e div.:", 237, 7, 162, 70),
    LabelledEdit(165, "X Time scale ti&cks:", 238, 7, 176, 70), LabelledEdit(166, "Sample &full limit:", 239, 7, 190, 70),
    Labelled(168, "Fon&t size:", 422, ControlKind::ComboDropDown, 7, 204, 50, 80, 0, 70),
    Own(Group(403, "Y &Value form", 133, 118, 56, 34), Radio(397, "Linea&r", 138, 128, true, 48),
        Radio(398, "Logarit&m", 138, 139, false, 48)),
    FrameGroup(409, 196, 553, 554, 133, 156),
    Own(Group(408, "Y Sc&ale", 205, 158, 56, 56), Radio(404, "&Off", 211, 168, true, 44), Radio(405, "Le&ft", 211, 179, false, 44),
        Radio(406, "Ri&ght", 211, 190, false, 44), Radio(407, "&Both", 211, 201, false, 44), Check(588, "Grid", 270, 162, 40),
        Colour(571, "Grid", 270, 176), Colour(570, "BG", 270, 194), Colour(572, "Scale", 308, 194)),
    SignalLine(375, "Sample full signal:", 372, 373, 374, 7, 222, 150, 80),
    SignalLine(376, "Erase trenddata signal:", 377, 378, 379, 7, 254, 150, 80), OkCancel(378, 278));
const DialogTemplate kTrend{138, "Trend", 385, 298, kTrendRows};

using namespace graphicrows;

// Off, Left, Right, Both are the values 1 to 4; no radio stores 1.
int YScaleIndexToValue(int index) { return index >= 0 && index <= 3 ? index + 1 : 1; }
// Undoes YScaleIndexToValue: a stored 3 gives index 2, the third choice, Right (406). A value
// outside 1 to 4, say 7, gives -1, which names no radio, and the way back turns -1 into 1, Off.
int YScaleValueToIndex(int value) { return value >= 1 && value <= 4 ? value - 1 : -1; }

// Times are edited as text: the filter decides which characters can be typed, and the length limit
// is taken from the property instead of a number here.
constexpr FieldRow Time(int control, const char* key, int label) {
  return {.control = control, .key = key, .kind = FieldKind::Text, .labels = {label}, .filter = &AcceptTimeChar,
          .limit = FieldRow::kLimitOfProperty};
}

// The Y axis numbers: whole numbers in the edits of the first generation's
// layout, decimals in the others.
constexpr std::array<FieldRow, 18> TrendFields(bool whole) {
  // The ends of the axis may be negative, so their whole-number kind is signed.
  const FieldKind value = whole ? FieldKind::RealSigned : FieldKind::Real;
  // Division and ticks are distances on the axis, so their whole-number kind has no sign. The
  // decimal layout uses the same kind for all four numbers.
  const FieldKind scale = whole ? FieldKind::RealUnsigned : FieldKind::Real;
  // The array size is fixed at 18. A further row without raising it does not compile, while a
  // removed row without lowering it leaves a default row at the end. Check is written with its
  // namespace because the layout helpers have a Check of their own.
  return {{
      {.control = whole ? 692 : 225, .key = "MaxValue", .kind = value, .labels = {154}, .limit = 25},
      {.control = whole ? 691 : 224, .key = "MinValue", .kind = value, .labels = {153}, .limit = 25},
      {.control = whole ? 528 : 228, .key = "ScaleDiv", .kind = scale, .labels = {157}},
      {.control = whole ? 690 : 229, .key = "ScaleTic", .kind = scale, .labels = {158}},
      Time(237, "TimeScaleDiv", 164),
      Time(238, "TimeScaleTic", 165),
      Unsigned(235, "XSampleCount", 162),
      Time(234, "XSampleInt", 161),
      Time(236, "XTimeRange", 163),
      {.control = 397, .key = "ValueForm", .kind = FieldKind::Radio, .labels = {403}, .choices = {397, 398},
       .indexToValue = &TwoWayIndexToValue, .valueToIndex = &TwoWayValueToIndex},
      {.control = 404, .key = "YScale", .kind = FieldKind::Radio, .labels = {408}, .choices = {404, 405, 406, 407},
       .indexToValue = &YScaleIndexToValue, .valueToIndex = &YScaleValueToIndex},
      {.control = 328, .key = "Name", .kind = FieldKind::Text, .labels = {313}, .filter = &AcceptPrintableChar,
       .limit = FieldRow::kLimitOfProperty},
      Color(571, "GridColor"),
      Color(570, "BgColor"),
      graphicrows::Check(588, "Grid"),
      Color(572, "ScaleColor"),
      Frame(409),
      Unsigned(239, "SampleFullLimit", 166),
  }};
}
// The two tables differ in their first four rows alone, the Y axis numbers; the remaining rows are
// the same in both.
constexpr auto kWholeFields = TrendFields(true);
constexpr auto kDecimalFields = TrendFields(false);

// The signals besides the curve's, in the order of their checks.
constexpr SignalRow kTrendSignals[] = {
    {.label = 360, .edit = 361, .browse = 878, .comment = 364, .key = "EnableIO"},
    {.label = 375, .edit = 372, .browse = 373, .comment = 374, .key = "SampleFullIO"},
    {.label = 367, .edit = 362, .browse = 365, .type = 1059, .comment = 366, .key = "YMinValueIO"},
    {.label = 371, .edit = 368, .browse = 369, .type = 1346, .comment = 370, .key = "YMaxValueIO"},
    {.label = 376, .edit = 377, .browse = 378, .comment = 379, .key = "EraseTrendDataIO"},
};
// The description holds a span and not a copy of the rows, so the table passed in must outlive it.
// Both tables have static storage for that reason.
constexpr ObjectDialogDesc Described(std::span<const FieldRow> fields) {
  return {.dialog = &kTrend, .fields = fields, .signalRows = kTrendSignals, .pieces = kPieceFontSize,
          .fontSize = 422, .fontLabel = 168};
}
const ObjectDialogDesc kWholeDesc = Described(kWholeFields);
const ObjectDialogDesc kDecimalDesc = Described(kDecimalFields);

// A curve's settings, in the order of their checks.
enum Curve : size_t { kIO, kGain, kOffset, kPlotColor };
// The positions must follow the Curve enumeration, because ShownAs is called with its values:
// kGain is 1 and has to find "Gain" with edit 227.
constexpr CurveField kCurveFields[] = {{"IO", 338}, {"Gain", 227}, {"Offset", 226}, {"PlotColor", 879}};

// The result can be null, so callers test it first. Without rules the dialog has no curves and
// falls back to the decimal layout.
TrendDialogRules* Rules() { return RulesOf<TrendDialogRules>(CurrentCodecForType(DGrTrend::kTypeId)); }
int CurveCount() {
  TrendDialogRules* rules = Rules();
  return rules ? rules->GetCurveCount() : 0;
}
bool UsesWholeNumbers() {
  TrendDialogRules* rules = Rules();
  return rules && rules->UsesFirstGenerationDialog();
}

// "%G" keeps six significant digits: 1234567 becomes 1.23457E+06. The text is therefore not an
// exact image of the stored value, which is why ReadCurveBack compares texts before it stores.
std::string G(double value) {
  char text[40];
  std::snprintf(text, sizeof text, "%G", value);
  return text;
}
// "%lf": a text that does not start with a number is 0.
double ReadDouble(const std::string& text) {
  // Reading stops at the first character that does not fit, so "12abc" gives 12 and an empty text
  // gives 0.
  double value = 0;
  return std::sscanf(text.c_str(), "%lf", &value) == 1 ? value : 0.0;
}

}  // namespace

// UsesWholeNumbers is asked twice because the base needs the answer before the member whole_
// exists. Buttons 341 and 342 step back and forward through the curves.
CDiaGrTrend::CDiaGrTrend(DGrTrend& object, QWidget* parent)
    : CurveDialog(UsesWholeNumbers() ? kWholeDesc : kDecimalDesc, object, parent, kCurveFields, CurveCount(), 341,
                  342, 338),
      whole_(UsesWholeNumbers()) {
  // The size is recomputed before it is noted, so that the growth found in Validate comes from the
  // edits and not from an outdated figure.
  Copy().RecomputeSize();
  startSize_ = Copy().GetSize();
  // The calculator must work on the visible pair of axis edits: 691 and 692 for whole numbers, 224
  // and 225 for decimals. The dialog is the context of the connection, so the slot cannot run
  // after the dialog is gone.
  if (auto* b = FindControlAs<QAbstractButton>(*this, 343))
    QObject::connect(b, &QAbstractButton::clicked, this, [this] {
      RunOffsetGainCalculator(*this, whole_ ? 691 : 224, whole_ ? 692 : 225, 226, 227);
    });
}

void CDiaGrTrend::AfterInit() {
  DGrTrend& copy = Copy();
  // The first curve's gain and offset decide for all curves, since the edits are shared and are
  // not switched again when another curve is shown.
  const bool offset = copy.m_Offset[0].IsActive(), gain = copy.m_Gain[0].IsActive();
  for (int id : {155, 226})
    if (QWidget* w = Control(id)) w->setEnabled(offset);
  for (int id : {156, 227})
    if (QWidget* w = Control(id)) w->setEnabled(gain);
  // The calculator fills in gain and offset together, so it needs both to be active.
  if (QWidget* ogc = Control(343)) ogc->setEnabled(offset && gain);
  // Logarithmic is the form value 2, and the radio is disabled where the codec does not take it.
  if (QWidget* logarithmic = Control(398)) logarithmic->setEnabled(CodecTakesValue(copy.m_ValueForm, 2));
  // The two edits of a pair share one place, so exactly one of them may be visible.
  for (auto [wholeId, decimalId] : {std::pair{692, 225}, std::pair{691, 224}, std::pair{690, 229}, std::pair{528, 228}}) {
    if (QWidget* w = Control(wholeId)) w->setVisible(whole_);
    if (QWidget* w = Control(decimalId)) w->setVisible(!whole_);
  }
  TerminalModel* terminal = GetCurrentTerminal();
  if (QWidget* color = Control(879)) color->setEnabled(terminal && terminal->HasColors());
}

// Loading goes straight to the base. On saving, a text that fails the test returns false before
// the base call, so no curve setting has been stored by then.
bool CDiaGrTrend::ExchangeOwn(bool save) {
  if (!save) return CurveDialog::ExchangeOwn(false);
  // Gain and offset must read as numbers before anything is taken.
  for (int id : {227, 226}) {
    // The value read here is thrown away, as the call serves only to test the text. ReadCurveBack
    // does the storing. Edits that AfterInit disabled are not tested.
    double value = 0;
    if (QWidget* edit = Control(id); edit && edit->isEnabled() && !ExchangeControl(edit, kDataDouble, &value, true))
      return false;
  }
  return CurveDialog::ExchangeOwn(true);
}

void CDiaGrTrend::ShowCurve() {
  CurveRecords& c = Curves();
  // The colour travels in the second word of the pair, and ReadCurveBack takes only that word
  // back.
  WordPair color{0, c.ShownAs<ColorProperty>(kPlotColor).Get()};
  ExchangeControl(Control(879), kDataPair, &color, false);
  // The signal group is attached afresh for each shown curve, so a later Exchange writes to the
  // signal of that curve.
  curve_.AttachAndLoad(Control(337), FindControlAs<QLineEdit>(*this, 338), Control(339), nullptr,
                       FindControlAs<QComboBox>(*this, 335), Control(340), &c.ShownAs<IOProperty>(kIO));
  // The texts are kept exactly as they go into the edits, for ReadCurveBack to tell an edited
  // number from an untouched one.
  shownGain_ = G(c.ShownAs<DoubleProperty>(kGain).Get());
  shownOffset_ = G(c.ShownAs<DoubleProperty>(kOffset).Get());
  if (auto* e = FindControlAs<QLineEdit>(*this, 227)) e->setText(QString::fromLatin1(shownGain_.c_str()));
  if (auto* e = FindControlAs<QLineEdit>(*this, 226)) e->setText(QString::fromLatin1(shownOffset_.c_str()));
  if (auto* e = FindControlAs<QLineEdit>(*this, 583)) e->setText(QString::number(c.GetCurrent()));
  // The line samples tell the curves apart on a terminal without colours.
  const bool samples = !Copy().m_GridColor.IsActive();
  // Curve 1 gets the solid sample, any other curve the dashed one.
  if (QWidget* solid = Control(612)) solid->setVisible(samples && c.GetCurrent() == 1);
  if (QWidget* dashed = Control(613)) dashed->setVisible(samples && c.GetCurrent() != 1);
  if (QWidget* back = Control(341)) back->setEnabled(c.CanStepBack());
  if (QWidget* forward = Control(342)) forward->setEnabled(c.CanStepForward());
}

// Must run while the curve on show is still the current one, because gain, offset and colour are
// written through the current record.
void CDiaGrTrend::ReadCurveBack() {
  CurveRecords& c = Curves();
  WordPair color{0, c.ShownAs<ColorProperty>(kPlotColor).Get()};
  ExchangeControl(Control(879), kDataPair, &color, true);
  c.ShownAs<ColorProperty>(kPlotColor).Set(color.second);
  if (curve_.Signal()) curve_.Exchange(true);
  const struct {
    int id;
    size_t field;
    const std::string& shown;
  } numbers[] = {{227, kGain, shownGain_}, {226, kOffset, shownOffset_}};
  for (const auto& n : numbers) {
    auto* e = FindControlAs<QLineEdit>(*this, n.id);
    if (!e) continue;
    const std::string text = e->text().toStdString();
    // A stored 0.12345678 is shown as 0.123457. If that text is unchanged, nothing is written and
    // the stored digits survive; an edited text replaces the value.
    if (text != n.shown) c.ShownAs<DoubleProperty>(n.field).Set(ReadDouble(text));
  }
}

bool CDiaGrTrend::Validate() {
  if (!ObjectDialogBase::Validate()) return false;
  DGrTrend& copy = Copy();
  copy.RecomputeSize();
  // Only growth needs consent: from 400 to 460 asks about 60, while an equal or smaller size
  // passes without a question. A refusal rejects the OK and leads the user to the sample count.
  const int32_t growth = copy.GetSize() - startSize_;
  DBase* projectObject = GetCurrentProjectObject();
  if (growth > 0 && projectObject && !ConfirmProjectSizeIncrease(*projectObject, growth)) {
    ErrorText(1023);
    FocusAndSelect(Control(235));
    return false;
  }
  // The name is taken from the copy, as the user has just edited it, while Edited() tells the
  // search which trend is asking.
  if (copy.m_Name.IsActive() && DGrTrend::IsNameUsedElsewhere(Edited(), copy.m_Name.Get())) {
    ErrorText(1055);
    FocusAndSelect(Control(328));
    return false;
  }
  return true;
}

JV_OBJECT_LAUNCHER_ROWS(TrendDialogs) {
  // The array is static because the returned rows refer to it after the call has ended.
  static constexpr ObjectLauncherRow rows[] = {{DGrTrend::kTypeId, &LaunchObjectDialog<CDiaGrTrend>}};
  return rows;
}
