/*
 * Builds the dialogs of four analog instruments: bar graph, slide, speedometer and VU meter. Each
 * has a template table and a field table, which Described joins with the signal row and font size
 * they share. The class template CDiaGrInstrument adds the common behaviour: it wires the offset
 * and gain calculator, notes the object's size and direction before editing, and works out the
 * size to store from those notes. Its members are defined here, so the concrete dialogs that use
 * them are constructed here as well.
 */
#include "dialogs/objects/AnalogInstrumentDialogs.h"

#include <QAbstractButton>
#include <QComboBox>

#include "dialogs/objects/GraphicDialogSupport.h"
#include "dialogs/objects/GraphicFieldRows.h"
#include "dialogs/objects/ObjectDialogLaunchers.h"
#include "dialogs/objects/SharedObjectFields.h"
#include "dialogs/objects/OffsetGainDialog.h"
#include "dialogs/objects/TemplateRows.h"
#include "model/blocks/BlockServices.h"
#include "ui/ComboBinding.h"

namespace {

// ---- Templates ----

using namespace templaterows;

// The scale and value edits of the left column, from y 40 on: scale
// division and ticks (their labels differ), minimum, maximum, offset with
// "OGC" beside it, gain; then the font size.
constexpr auto ScaleColumn(int divisionLabel, int ticksLabel, int ogc) {
  // The two label ids are parameters because the templates number them differently. The bar graph
  // uses 157 for its pattern label and so passes 158 and 161; the other three pass 157 and 158.
  // The edit ids 224 to 229 stay the same, which lets the scaling fields and the calculator use
  // fixed numbers.
  return Join(Labelled(divisionLabel, "Scale &division:", 228, ControlKind::Edit, 7, 40),
              Labelled(ticksLabel, "Scale &ticks:", 229, ControlKind::Edit, 7, 54),
              Labelled(153, "M&inimum value:", 224, ControlKind::Edit, 7, 68),
              Labelled(154, "M&aximum value:", 225, ControlKind::Edit, 7, 82),
              Labelled(155, "&Offset:", 226, ControlKind::Edit, 7, 96), Own(Button(ogc, "OGC", 122, 95, 24)),
              Labelled(156, "&Gain:", 227, ControlKind::Edit, 7, 110),
              Labelled(587, "Fon&t size:", 586, ControlKind::ComboDropDown, 7, 124, 50, 80));
}
// Shared by all four templates, so the single row in kSignal fits each of them.
constexpr auto kAnalogSignal =
    Join(SignalLine(337, "Analog &signal:", 338, 339, 340, 7, 7, 190), SignalLists(334, 335, 7, 7));

// Ids have a meaning only within one dialog: 397 is the "Scale" check box here but the "Linear"
// radio button in the VU template.
constexpr auto kBarGraphRows = Join(
    kAnalogSignal, ScaleColumn(158, 161, 341), Labelled(157, "&Pattern:", 415, ControlKind::ComboDropDown, 7, 138, 50, 80, kStyleSorted),
    FrameGroup(404, 196, 553, 554, 152, 38),
    Own(Group(348, "&Direction", 212, 38, 52, 56), Radio(413, "&Up", 218, 48, true, 40), Radio(414, "&Down", 218, 59, false, 40),
        Radio(354, "&Right", 218, 70, false, 40), Radio(355, "&Left", 218, 81, false, 40),
        Group(349, "I&ndicators", 212, 96, 52, 56), Radio(416, "&None", 216, 106, true, 46),
        Radio(417, "&Min", 216, 117, false, 46), Radio(356, "&Max", 216, 128, false, 46),
        Radio(357, "&Min && Max", 216, 139, false, 46), Check(396, "Bo&x", 152, 90, 50), Check(397, "&Scale", 152, 102, 50),
        Colour(570, "BG", 152, 115, 26), Colour(585, "Fill", 180, 115, 28), Colour(571, "Scale", 152, 132, 40)),
    OkCancel(262, 156));
const DialogTemplate kBarGraph{140, "Analog Bar Graph", 267, 175, kBarGraphRows};

constexpr auto kSlideRows = Join(
    kAnalogSignal, ScaleColumn(157, 158, 341), SecurityRow("Security Level:", 7, 140), FrameGroup(404, 196, 553, 554, 152, 38),
    Own(Group(348, "&Direction", 212, 38, 52, 34), Radio(413, "&Up", 218, 48, true, 40),
        Radio(354, "&Right", 218, 59, false, 40), Check(336, "&Manoeuverable", 152, 90, 80),
        Colour(570, "BG", 152, 104), Colour(571, "Scale", 190, 104), Colour(583, "Button", 228, 104)),
    OkCancel(265, 154));
const DialogTemplate kSlide{141, "Analog Slide", 272, 170, kSlideRows};

constexpr auto kSpeedometerRows =
    Join(kAnalogSignal, ScaleColumn(157, 158, 341), Labelled(161, "&Angle:", 234, ControlKind::Edit, 152, 90),
         FrameGroup(404, 196, 553, 554, 152, 38),
         Own(Colour(570, "BG", 152, 106), Colour(571, "Scale", 190, 106), Colour(576, "Needle", 228, 106)),
         OkCancel(262, 136));
const DialogTemplate kSpeedometer{142, "Analog Speedometer", 267, 156, kSpeedometerRows};

constexpr auto kVURows = Join(kAnalogSignal, ScaleColumn(157, 158, 341), FrameGroup(404, 196, 553, 554, 152, 38),
                              Own(Group(403, "&Value form", 212, 38, 56, 34), Radio(397, "Linea&r", 218, 48, true, 46),
                                  Radio(398, "Logarit&m", 218, 59, false, 46), Colour(570, "BG", 152, 90),
                                  Colour(571, "Scale", 190, 90), Colour(576, "Needle", 228, 90)),
                              OkCancel(265, 121));
const DialogTemplate kVU{137, "Analog VU", 272, 141, kVURows};

// ---- Fields ----

// Up, Down, Right, Left are the values 1 to 4; no radio stores Up.
int DirectionIndexToValue(int index) { return index >= 0 && index <= 3 ? index + 1 : 1; }
// Undoes DirectionIndexToValue for 1 to 4: value 3 gives index 2, which is control 354, "Right".
// Other values give -1, no radio button.
int DirectionValueToIndex(int value) { return value >= 1 && value <= 4 ? value - 1 : -1; }
// None, Min, Max, Min & Max are the values 1, 4, 3, 2; no radio stores None.
constexpr int kIndicatorValues[] = {1, 4, 3, 2};
// The buttons' order differs from the order of the values, hence the table: index 1, "Min", stores
// 4, and index 3, "Min & Max", stores 2.
int IndicatorIndexToValue(int index) { return index >= 0 && index <= 3 ? kIndicatorValues[index] : 1; }
// Searches the same table backwards, so the two directions cannot drift apart: value 3 is found at
// index 2, "Max".
int IndicatorValueToIndex(int value) {
  for (int i = 0; i < 4; ++i)
    if (kIndicatorValues[i] == value) return i;
  // An unknown value such as 0 selects no button; if that index is turned back into a value, it
  // becomes 1.
  return -1;
}

// Names the offset and gain edits and the calculator button next to the signal's own controls,
// since all of them belong to the one analog signal.
constexpr SignalRow kSignal[] = {{.label = 337, .edit = 338, .browse = 339, .index = 334, .type = 335, .comment = 340,
                                  .offset = 226, .gain = 227, .calculator = 341}};

using namespace graphicrows;
constexpr FieldRow kFrame = Frame();
// The scaling every instrument has, its scale labels as its template names
// them.
#define JV_INSTRUMENT_SCALING(divisionLabel, ticksLabel)                                                \
  Real(227, "Gain", 156), Real(225, "MaxValue", 154), Real(224, "MinValue", 153), Real(226, "Offset", 155), \
      Real(228, "ScaleDiv", divisionLabel), Real(229, "ScaleTic", ticksLabel)

// For the radio rows, the order in choices defines the index that the converter functions receive.
// It must match their numbering, because the control ids themselves are not consecutive.
constexpr FieldRow kBarGraphFields[] = {
    graphicrows::Check(396, "Box"), graphicrows::Check(397, "Scale"),
    {.control = 415, .key = "Pattern", .kind = FieldKind::Text, .labels = {157}},
    JV_INSTRUMENT_SCALING(158, 161),
    {.control = 413, .key = "Direction", .kind = FieldKind::Radio, .labels = {348}, .choices = {413, 414, 354, 355},
     .indexToValue = &DirectionIndexToValue, .valueToIndex = &DirectionValueToIndex},
    {.control = 416, .key = "Indicator", .kind = FieldKind::Radio, .labels = {349}, .choices = {416, 417, 356, 357},
     .indexToValue = &IndicatorIndexToValue, .valueToIndex = &IndicatorValueToIndex},
    Color(571, "ScaleColor"), Color(585, "FillColor"), Color(570, "BgColor"), kFrame,
};
// The slide offers two directions, "Up" and "Right", so a two-way row replaces the four choices
// and converters of the bar graph.
constexpr FieldRow kSlideFields[] = {
    graphicrows::Check(336, "Man"),
    JV_INSTRUMENT_SCALING(157, 158),
    TwoWay(413, 354, "Direction", 348),
    Color(571, "ScaleColor"), Color(583, "ButtonColor"), Color(570, "BgColor"),
    kLevel, kFrame,
};
constexpr FieldRow kSpeedometerFields[] = {
    JV_INSTRUMENT_SCALING(157, 158),
    Unsigned(234, "Angle", 161),
    Color(571, "ScaleColor"), Color(576, "NeedleColor"), Color(570, "BgColor"), kFrame,
};
constexpr FieldRow kVUFields[] = {
    JV_INSTRUMENT_SCALING(157, 158),
    TwoWay(397, 398, "ValueForm", 403),
    Color(571, "ScaleColor"), Color(576, "NeedleColor"), Color(570, "BgColor"), kFrame,
};
#undef JV_INSTRUMENT_SCALING

// The description keeps the address of the template, so the argument must outlive it; the
// constants above do. The font size piece is always added, and callers pass only what their dialog
// has beyond that.
constexpr ObjectDialogDesc Described(const DialogTemplate& dialog, std::span<const FieldRow> fields,
                                     uint32_t pieces = 0) {
  return {.dialog = &dialog, .fields = fields, .signalRows = kSignal, .pieces = pieces | kPieceFontSize,
          .fontSize = 586, .fontLabel = 587};
}
const ObjectDialogDesc kBarGraphDesc = Described(kBarGraph, kBarGraphFields);
// The slide is the one instrument here with a security row in its template and kLevel among its
// fields, so it alone asks for the security pair.
const ObjectDialogDesc kSlideDesc = Described(kSlide, kSlideFields, kPieceSecurityPair);
const ObjectDialogDesc kSpeedometerDesc = Described(kSpeedometer, kSpeedometerFields);
const ObjectDialogDesc kVUDesc = Described(kVU, kVUFields);

// Up is 1 and Down is 2; every other value counts as horizontal, including ones outside 1 to 4.
bool Vertical(int32_t direction) { return direction == 1 || direction == 2; }

}  // namespace

template <class Object>
CDiaGrInstrument<Object>::CDiaGrInstrument(const ObjectDialogDesc& desc, Object& object, QWidget* parent)
    : ObjectDialog<Object>(desc, object, parent) {
  // The calculator is given the ids of the minimum, maximum, offset and gain edits, in that order.
  // Using the dialog as the connection's context ends the connection when the dialog is destroyed.
  if (auto* b = FindControlAs<QAbstractButton>(*this, 341))
    QObject::connect(b, &QAbstractButton::clicked, this, [this] { RunOffsetGainCalculator(*this, 224, 225, 226, 227); });
}

template <class Object>
void CDiaGrInstrument<Object>::PreInitDialog() {
  ObjectDialogBase::PreInitDialog();
  // A new object must get its size before the next lines record it, or they would note the size
  // from before.
  if (this->GetNewObjectFlag()) ApplyNewObjectSize(this->Copy());
  // These three values are the reference for StoreOwn and must stay as they were at opening,
  // however often the fields are stored.
  width_ = this->Copy().GetWidth();
  height_ = this->Copy().GetHeight();
  direction_ = Direction();
}

template <class Object>
void CDiaGrInstrument<Object>::PrepareSignal(int, IOSignalFieldGroup& group) {
  // The signal index is ignored, as there is only one signal row. The group receives the offset,
  // gain and calculator controls, then the minimum and maximum edits; the two slots in between
  // stay empty.
  group.SetExtraControls(this->Control(226), this->Control(227), this->Control(341), nullptr, nullptr,
                         this->Control(224), this->Control(225), false);
}

template <class Object>
void CDiaGrInstrument<Object>::StoreOwn() {
  Object& copy = this->Copy();
  if (this->GetNewObjectFlag()) {
    // A new object is sized afresh from the copy as it now stands, rather than by swapping the
    // recorded sides.
    ApplyNewObjectSize(copy);
  } else if (Turned(direction_, Direction())) {
    // Set, not exchanged: the fields are stored once for the check and once
    // more on OK.
    copy.SetWidth(height_);
    // Example for a bar graph opened at 200 by 50 with direction Up: choosing Right stores 50 by
    // 200, and a second pass stores the same again, because width_ and height_ are left untouched.
    copy.SetHeight(width_);
  } else {
    // Needed even when nothing turned: an earlier pass may have put swapped sides into the copy,
    // and going back to the first direction has to restore them.
    copy.SetWidth(width_);
    copy.SetHeight(height_);
  }
}

CDiaGrAnalogBarGraph::CDiaGrAnalogBarGraph(DGrAnaBar& object, QWidget* parent)
    : CDiaGrInstrument(kBarGraphDesc, object, parent) {}

// Only a change between vertical and horizontal swaps the sides: Up to Down keeps them, Up to Left
// swaps them.
bool CDiaGrAnalogBarGraph::Turned(int32_t from, int32_t to) const { return Vertical(from) != Vertical(to); }

void CDiaGrAnalogBarGraph::AfterInit() {
  // An inactive pattern property leaves the combo unbound.
  if (auto* combo = FindControlAs<QComboBox>(*this, 415); combo && Copy().m_Pattern.IsActive())
    BindComboToProperty(Copy().m_Pattern, *combo);
}

CDiaGrAnalogSlide::CDiaGrAnalogSlide(DGrAnaSlide& object, QWidget* parent)
    : CDiaGrInstrument(kSlideDesc, object, parent) {}

CDiaGrAnalogSpeedometer::CDiaGrAnalogSpeedometer(DGrAnaSMeter& object, QWidget* parent)
    : CDiaGrInstrument(kSpeedometerDesc, object, parent) {}

CDiaGrAnalogVU::CDiaGrAnalogVU(DGrAnaVU& object, QWidget* parent) : CDiaGrInstrument(kVUDesc, object, parent) {}

void CDiaGrAnalogVU::AfterInit() {
  // The "Logarithmic" button can be chosen only if the property's codec accepts the value 2.
  if (QWidget* logarithmic = Control(398)) logarithmic->setEnabled(CodecTakesValue(Copy().m_ValueForm, 2));
}

// Pairs each object type id with the function that opens its dialog. The array is static, so the
// rows remain valid after the return.
JV_OBJECT_LAUNCHER_ROWS(AnalogInstrumentDialogs) {
  static constexpr ObjectLauncherRow rows[] = {
      {DGrAnaBar::kTypeId, &LaunchObjectDialog<CDiaGrAnalogBarGraph>},
      {DGrAnaSlide::kTypeId, &LaunchObjectDialog<CDiaGrAnalogSlide>},
      {DGrAnaSMeter::kTypeId, &LaunchObjectDialog<CDiaGrAnalogSpeedometer>},
      {DGrAnaVU::kTypeId, &LaunchObjectDialog<CDiaGrAnalogVU>},
  };
  return rows;
}
