/*
 * Defines the four analog instruments: bar graph, slide, speedometer and VU meter. Each class
 * describes its keywords as data bound to its own type id, so that its properties are checked by
 * that class's codec. Two static tables per class then drive the shared code: the walker's rows
 * make the properties reachable by index, and the listing items choose what is listed, and in
 * which order. The speedometer also fits its rectangle to the dial while it is constructed, which
 * needs the codec's dial rules.
 */
#include "model/blocks/graphic/AnalogInstruments.h"

#include "model/blocks/BlockServices.h"
#include "model/blocks/graphic/InstrumentRules.h"

JV_IMPLEMENT_DATA_CLASS(DGrAnaBar)
JV_IMPLEMENT_DATA_CLASS(DGrAnaSlide)
JV_IMPLEMENT_DATA_CLASS(DGrAnaSMeter)
JV_IMPLEMENT_DATA_CLASS(DGrAnaVU)

// ------------------------------------------------------------ bar graph

const EnumChoiceTable DGrAnaBar::kDirections{
    {1, "Up", 11050, nullptr}, {2, "Down", 11051, nullptr}, {3, "Right", 11052, nullptr}, {4, "Left", 11053, nullptr}};
// The first number of a choice is the property's value and the text is its keyword. The display
// text is null here, unlike in the shared frame choices, which carry a text and 0 as their number.
const EnumChoiceTable DGrAnaBar::kIndicators{
    {1, "None", 11100, nullptr}, {2, "MinMax", 11101, nullptr}, {3, "Max", 11102, nullptr}, {4, "Min", 11103, nullptr}};
const PropertyDesc DGrAnaBar::kDirection = blockprops::Direction(kTypeId, kDirections);
// Scale, Box and FillColor belong to the bar alone among these four classes, so they are described
// here without a role tag instead of through a shared maker.
const PropertyDesc DGrAnaBar::kScale{.key = "Scale", .ownerType = kTypeId};
const PropertyDesc DGrAnaBar::kBox{.key = "Box", .ownerType = kTypeId};
const PropertyDesc DGrAnaBar::kIndicator{.key = "Indicator", .ownerType = kTypeId, .choices = &kIndicators};
const PropertyDesc DGrAnaBar::kPattern = blockprops::Pattern(kTypeId);
const PropertyDesc DGrAnaBar::kFillColor{.key = "FillColor", .ownerType = kTypeId};

// The pattern is copied last, after FinishConstruction, so that the construction steps cannot
// replace it.
DGrAnaBar::DGrAnaBar() {
  FinishConstruction();
  CopyProjectAttribute("Pattern", m_Pattern);
}

// Hands the bar's rows to WalkRows, which fills entry for the index asked for. A new property
// member needs a row here to be found by code that goes through the walker, such as the filling of
// system screens by key.
bool DGrAnaBar::OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry) {
  using C = DGrAnaBar;
  // Built at compile time from member pointers, so the one table serves every bar; the object is
  // supplied at the call.
  static constexpr WalkerRow rows[] = {
      Prop<C, &C::m_IO>(),        Prop<C, &C::m_MinValue>(), Prop<C, &C::m_MaxValue>(),   Prop<C, &C::m_Direction>(),
      Prop<C, &C::m_Scale>(),     Prop<C, &C::m_Box>(),      Prop<C, &C::m_Indicator>(),  Prop<C, &C::m_ScaleDiv>(),
      Prop<C, &C::m_ScaleTic>(),  Prop<C, &C::m_Pattern>(),  Prop<C, &C::m_Offset>(),     Prop<C, &C::m_Gain>(),
      Prop<C, &C::m_Frame>(),     Prop<C, &C::m_BgColor>(),  Prop<C, &C::m_ScaleColor>(), Prop<C, &C::m_FillColor>(),
  };
  return WalkRows(rows, object, index, entry);
}

// The listing has an order of its own, apart from the walker's: the scale divisions come before
// the limits, for example. The three colours have rows in the walker but no item here.
std::span<const GrListItem> DGrAnaBar::ListingItems() {
  using C = DGrAnaBar;
  using K = GrListKind;
  // The table must be static, because the span answered refers to it and does not copy the items.
  // The kind goes with the property: Box and Scale are listed as YesNo, the frame as Frame.
  static constexpr GrListItem items[] = {
      ListItem<C, &C::m_IO>(K::Signal, 14541),        ListItem<C, &C::m_ScaleDiv>(K::Property, 14549),
      ListItem<C, &C::m_ScaleTic>(K::Property, 14550), ListItem<C, &C::m_MinValue>(K::Property, 14543),
      ListItem<C, &C::m_MaxValue>(K::Property, 14544), ListItem<C, &C::m_Offset>(K::Property, 14552),
      ListItem<C, &C::m_Gain>(K::Property, 14553),     ListItem<C, &C::m_Pattern>(K::Property, 14551),
      ListItem<C, &C::m_Frame>(K::Frame, 14554),       ListItem<C, &C::m_Box>(K::YesNo, 14547),
      ListItem<C, &C::m_Scale>(K::YesNo, 14546),       ListItem<C, &C::m_Direction>(K::Property, 14545),
      ListItem<C, &C::m_Indicator>(K::Property, 14548),
  };
  return items;
}

// ------------------------------------------------------------ slide

const EnumChoiceTable DGrAnaSlide::kDirections{{1, "Up", 11150, nullptr}, {2, "Right", 11151, nullptr}};
// The slide has its own choices, with only two directions, and the numbers differ from the bar's:
// 2 is "Right" here but "Down" there. A direction value must therefore not be carried from one
// class to the other as a number.
const PropertyDesc DGrAnaSlide::kDirection = blockprops::Direction(kTypeId, kDirections);
const PropertyDesc DGrAnaSlide::kMan = blockprops::Man(kTypeId);
const PropertyDesc DGrAnaSlide::kButtonColor{.key = "ButtonColor", .ownerType = kTypeId};

// Compared with the bar, the rows leave out the scale switch, box, indicator, pattern and fill
// colour, and add Man, the button colour and the security level.
bool DGrAnaSlide::OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry) {
  using C = DGrAnaSlide;
  static constexpr WalkerRow rows[] = {
      Prop<C, &C::m_IO>(),       Prop<C, &C::m_MinValue>(),   Prop<C, &C::m_MaxValue>(),
      Prop<C, &C::m_Direction>(), Prop<C, &C::m_Man>(),        Prop<C, &C::m_ScaleDiv>(),
      Prop<C, &C::m_ScaleTic>(),  Prop<C, &C::m_Offset>(),     Prop<C, &C::m_Gain>(),
      Prop<C, &C::m_Frame>(),     Prop<C, &C::m_BgColor>(),    Prop<C, &C::m_ScaleColor>(),
      Prop<C, &C::m_ButtonColor>(), Prop<C, &C::m_SecurityLevel>(),
  };
  return WalkRows(rows, object, index, entry);
}

// Man and the security level are listed with the rest; the three colours again are not.
std::span<const GrListItem> DGrAnaSlide::ListingItems() {
  using C = DGrAnaSlide;
  using K = GrListKind;
  static constexpr GrListItem items[] = {
      ListItem<C, &C::m_IO>(K::Signal, 14581),         ListItem<C, &C::m_ScaleDiv>(K::Property, 14586),
      ListItem<C, &C::m_ScaleTic>(K::Property, 14587), ListItem<C, &C::m_MinValue>(K::Property, 14582),
      ListItem<C, &C::m_MaxValue>(K::Property, 14583), ListItem<C, &C::m_Offset>(K::Property, 14588),
      ListItem<C, &C::m_Gain>(K::Property, 14589),     ListItem<C, &C::m_Direction>(K::Property, 14584),
      ListItem<C, &C::m_Frame>(K::Frame, 14590),       ListItem<C, &C::m_Man>(K::YesNo, 14585),
      ListItem<C, &C::m_SecurityLevel>(K::Property, 14591),
  };
  return items;
}

// Adds to the name that the base class has put in texts, so the base call has to come first. With
// m_Man set, the Man text follows the name after a blank.
void DGrAnaSlide::GetTableTexts(PrintContext& ctx, GrTableTexts& texts) {
  GrAnalogInstrument::GetTableTexts(ctx, texts);
  texts.name += " " + (m_Man.Get() ? grrecipe::ManText() : std::string());
}

// ------------------------------------------------------------ speedometer

const PropertyDesc DGrAnaSMeter::kAngle{.key = "Angle", .ownerType = kTypeId};

// The fit comes second because the dial rules are given this object and its rectangle, which
// should be complete by then.
DGrAnaSMeter::DGrAnaSMeter() {
  FinishConstruction();
  FitRectToDial();
}

// The angle is the row that the other three instruments do not have.
bool DGrAnaSMeter::OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry) {
  using C = DGrAnaSMeter;
  static constexpr WalkerRow rows[] = {
      Prop<C, &C::m_IO>(),       Prop<C, &C::m_MinValue>(), Prop<C, &C::m_MaxValue>(), Prop<C, &C::m_ScaleDiv>(),
      Prop<C, &C::m_ScaleTic>(), Prop<C, &C::m_Angle>(),    Prop<C, &C::m_Offset>(),   Prop<C, &C::m_Gain>(),
      Prop<C, &C::m_Frame>(),    Prop<C, &C::m_BgColor>(),  Prop<C, &C::m_ScaleColor>(), Prop<C, &C::m_NeedleColor>(),
  };
  return WalkRows(rows, object, index, entry);
}

// Lists everything the walker holds except the background, scale and needle colours.
std::span<const GrListItem> DGrAnaSMeter::ListingItems() {
  using C = DGrAnaSMeter;
  using K = GrListKind;
  static constexpr GrListItem items[] = {
      ListItem<C, &C::m_IO>(K::Signal, 14601),         ListItem<C, &C::m_ScaleDiv>(K::Property, 14604),
      ListItem<C, &C::m_ScaleTic>(K::Property, 14605), ListItem<C, &C::m_MinValue>(K::Property, 14602),
      ListItem<C, &C::m_MaxValue>(K::Property, 14603), ListItem<C, &C::m_Angle>(K::Property, 14606),
      ListItem<C, &C::m_Offset>(K::Property, 14607),   ListItem<C, &C::m_Gain>(K::Property, 14608),
      ListItem<C, &C::m_Frame>(K::Frame, 14609),
  };
  return items;
}

// Turns the rectangle into a centre and radius and back again, so that it ends up as the one the
// codec's rules give for that dial. Both steps also receive the object, so the answer may depend
// on its properties as well as on the rectangle.
void DGrAnaSMeter::FitRectToDial() {
  auto* dial = RulesOf<DialRules>(CurrentCodecForType(kTypeId));
  // Without a codec, or with one that has no dial rules, the rectangle stays as it was.
  if (!dial) return;
  DPoint centre;
  int32_t radius = 0;
  // Fills centre and radius through references; the zero values above are only starting values.
  dial->GetDialGeometry(*this, GetRect(), centre, radius);
  SetRect(dial->GetDialRect(*this, centre, radius));
}

// ------------------------------------------------------------ VU meter

const PropertyDesc DGrAnaVU::kValueForm = blockprops::ValueForm(kTypeId);

// The value form, linear or "Logaritm", is held by this meter alone of the four, and its choices
// come from the shared table.
bool DGrAnaVU::OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry) {
  using C = DGrAnaVU;
  static constexpr WalkerRow rows[] = {
      Prop<C, &C::m_IO>(),       Prop<C, &C::m_MinValue>(),  Prop<C, &C::m_MaxValue>(),   Prop<C, &C::m_ScaleDiv>(),
      Prop<C, &C::m_ScaleTic>(), Prop<C, &C::m_ValueForm>(), Prop<C, &C::m_Offset>(),     Prop<C, &C::m_Gain>(),
      Prop<C, &C::m_Frame>(),    Prop<C, &C::m_BgColor>(),   Prop<C, &C::m_ScaleColor>(), Prop<C, &C::m_NeedleColor>(),
      Prop<C, &C::m_Frame>(),
  };
  return WalkRows(rows, object, index, entry);
}

// The colours are left out as well, so seven items remain: the signal, scale marks, limits, offset
// and gain.
std::span<const GrListItem> DGrAnaVU::ListingItems() {
  using C = DGrAnaVU;
  using K = GrListKind;
  // Neither the value form nor the frame is listed.
  static constexpr GrListItem items[] = {
      ListItem<C, &C::m_IO>(K::Signal, 14521),         ListItem<C, &C::m_ScaleDiv>(K::Property, 14524),
      ListItem<C, &C::m_ScaleTic>(K::Property, 14525), ListItem<C, &C::m_MinValue>(K::Property, 14522),
      ListItem<C, &C::m_MaxValue>(K::Property, 14523), ListItem<C, &C::m_Offset>(K::Property, 14527),
      ListItem<C, &C::m_Gain>(K::Property, 14528),
  };
  return items;
}
