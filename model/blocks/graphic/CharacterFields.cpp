/*
 * Supplies the tables and texts of three character fields: a scaled number, a text held in
 * registers and an alarm line. Each class hands one static table of property rows to WalkRows and
 * returns another of list items with text ids, so the walked order and the listed order are
 * independent. Table texts are built on demand from the current property values. The ASCII field
 * also reports the further registers its text occupies, and the banner keeps its group name in
 * upper case after a file line and in the removal pass.
 */
#include "model/blocks/graphic/CharacterFields.h"

JV_IMPLEMENT_DATA_CLASS(DGrAnaNumeric)
JV_IMPLEMENT_DATA_CLASS(DGrAscii)
JV_IMPLEMENT_DATA_CLASS(DGrAlarmBanner)

// ------------------------------------------------------------ analog numeric

const PropertyDesc DGrAnaNumeric::kZeroFill{.key = "ZeroFill", .ownerType = kTypeId};

bool DGrAnaNumeric::OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry) {
  using C = DGrAnaNumeric;
  // Counted from 0, rows 9 and 14 both name m_Frame, so one member is walked twice. Dropping
  // either row would change the sequence by index that files depend on.
  static constexpr WalkerRow rows[] = {
      Prop<C, &C::m_IO>(),       Prop<C, &C::m_Positions>(), Prop<C, &C::m_MinValue>(),      Prop<C, &C::m_MaxValue>(),
      Prop<C, &C::m_Offset>(),   Prop<C, &C::m_Gain>(),      Prop<C, &C::m_Decimals>(),      Prop<C, &C::m_Man>(),
      Prop<C, &C::m_Adjust>(),   Prop<C, &C::m_Frame>(),     Prop<C, &C::m_ZeroFill>(),      Prop<C, &C::m_TextColor>(),
      Prop<C, &C::m_BgColor>(),  Prop<C, &C::m_SecurityLevel>(), Prop<C, &C::m_Frame>(),
  };
  return WalkRows(rows, object, index, entry);
}

std::span<const GrListItem> DGrAnaNumeric::ListingItems() {
  using C = DGrAnaNumeric;
  using K = GrListKind;
  // The font is listed although the walker above has no row for it, as the member comes from a
  // base class. The frame appears once here, and the two colours are left out.
  static constexpr GrListItem items[] = {
      ListItem<C, &C::m_IO>(K::Signal, 14681),          ListItem<C, &C::m_Positions>(K::Property, 14682),
      ListItem<C, &C::m_Decimals>(K::Property, 14687),  ListItem<C, &C::m_MinValue>(K::Property, 14683),
      ListItem<C, &C::m_MaxValue>(K::Property, 14684),  ListItem<C, &C::m_Offset>(K::Property, 14685),
      ListItem<C, &C::m_Gain>(K::Property, 14686),      ListItem<C, &C::m_Font>(K::Font, 14692),
      ListItem<C, &C::m_Man>(K::YesNo, 14688),          ListItem<C, &C::m_Frame>(K::Frame, 14690),
      ListItem<C, &C::m_ZeroFill>(K::YesNo, 14691),     ListItem<C, &C::m_Adjust>(K::Property, 14689),
      ListItem<C, &C::m_SecurityLevel>(K::Property, 14693),
  };
  return items;
}

void DGrAnaNumeric::GetTableTexts(PrintContext& ctx, GrTableTexts& texts) {
  texts.signal = grrecipe::SignalText(*this, ctx, m_IO);
  // With 5 positions and 2 decimals the text begins "5,2 " and goes on with the range. The blank
  // after the range is added in either case, so a field that is not manoeuvrable ends with a
  // blank.
  texts.name = m_Positions.ToString() + "," + m_Decimals.ToString() + " " +
               grrecipe::RangeText(m_MinValue, m_MaxValue, m_Offset.Get(), m_Gain.Get()) + " " +
               (m_Man.Get() ? grrecipe::ManText() : std::string());
}

// ------------------------------------------------------------ ASCII field

bool DGrAscii::OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry) {
  using C = DGrAscii;
  static constexpr WalkerRow rows[] = {
      Prop<C, &C::m_IO>(),     Prop<C, &C::m_Positions>(), Prop<C, &C::m_Man>(),     Prop<C, &C::m_Frame>(),
      Prop<C, &C::m_Adjust>(), Prop<C, &C::m_TextColor>(), Prop<C, &C::m_BgColor>(), Prop<C, &C::m_SecurityLevel>(),
  };
  return WalkRows(rows, object, index, entry);
}

std::span<const GrListItem> DGrAscii::ListingItems() {
  using C = DGrAscii;
  using K = GrListKind;
  // The frame has the kind Keyword here, while the numeric field and the banner list theirs with
  // the kind Frame.
  static constexpr GrListItem items[] = {
      ListItem<C, &C::m_IO>(K::Signal, 14661),        ListItem<C, &C::m_Positions>(K::Property, 14662),
      ListItem<C, &C::m_Font>(K::Font, 14667),        ListItem<C, &C::m_Adjust>(K::Property, 14663),
      ListItem<C, &C::m_Man>(K::YesNo, 14664),        ListItem<C, &C::m_Frame>(K::Keyword, 14665),
      ListItem<C, &C::m_SecurityLevel>(K::Property, 14668),
  };
  return items;
}

void DGrAscii::GetTableTexts(PrintContext& ctx, GrTableTexts& texts) {
  texts.signal = grrecipe::SignalText(*this, ctx, m_IO);
  texts.name = m_Man.Get() ? grrecipe::ManText() : std::string();
}

bool DGrAscii::CollectIOReferences(IOReferenceList& list) {
  // A false from the base only skips the further registers; the caller gets true either way.
  if (!DBase::CollectIOReferences(list)) return true;
  // Two characters per register; no field length gives no further register.
  const int32_t positions = static_cast<int32_t>(m_Positions.Get());
  // The count includes the signal's own register: 1 or 2 positions give 1, 5 give 1 + 4 / 2 = 3.
  // The signed type matters for 0 positions, where -1 / 2 truncates to 0 and the result is 1;
  // unsigned arithmetic would wrap to a huge run.
  grrecipe::AddRegisterRun(*this, list, m_IO, 1 + (positions - 1) / 2);
  return true;
}

// ------------------------------------------------------------ alarm banner

const PropertyDesc DGrAlarmBanner::kListLineNo{.key = "ListLineNo", .ownerType = kTypeId};
const PropertyDesc DGrAlarmBanner::kIndex{.key = "Index", .ownerType = kTypeId};
const PropertyDesc DGrAlarmBanner::kShowSymbol{.key = "ShowSymbol", .ownerType = kTypeId};
const PropertyDesc DGrAlarmBanner::kShowDayOfWeek{.key = "ShowDayOfWeek", .ownerType = kTypeId};
const PropertyDesc DGrAlarmBanner::kShowDate{.key = "ShowDate", .ownerType = kTypeId};
const PropertyDesc DGrAlarmBanner::kShowTime{.key = "ShowTime", .ownerType = kTypeId};
const PropertyDesc DGrAlarmBanner::kAck{.key = "Ack", .ownerType = kTypeId};
// The only one of the banner's own descriptors that sets a keyword kind.
const PropertyDesc DGrAlarmBanner::kGroupName{.key = "GroupName", .keywordKind = kKindGroupName, .ownerType = kTypeId};

bool DGrAlarmBanner::OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry) {
  using C = DGrAlarmBanner;
  // The group name is the last row here but the first item of the listing.
  static constexpr WalkerRow rows[] = {
      Prop<C, &C::m_ListLineNo>(), Prop<C, &C::m_Index>(),    Prop<C, &C::m_Positions>(),
      Prop<C, &C::m_ShowSymbol>(), Prop<C, &C::m_ShowDayOfWeek>(), Prop<C, &C::m_ShowDate>(),
      Prop<C, &C::m_ShowTime>(),   Prop<C, &C::m_Ack>(),      Prop<C, &C::m_BgColor>(),
      Prop<C, &C::m_SecurityLevel>(), Prop<C, &C::m_Frame>(), Prop<C, &C::m_GroupName>(),
  };
  return WalkRows(rows, object, index, entry);
}

std::span<const GrListItem> DGrAlarmBanner::ListingItems() {
  using C = DGrAlarmBanner;
  using K = GrListKind;
  // The index is not listed.
  static constexpr GrListItem items[] = {
      ListItem<C, &C::m_GroupName>(K::Property, 14818),  ListItem<C, &C::m_ListLineNo>(K::Property, 14811),
      ListItem<C, &C::m_Positions>(K::Property, 14812),  ListItem<C, &C::m_Font>(K::Font, 14692),
      ListItem<C, &C::m_ShowSymbol>(K::YesNo, 14813),    ListItem<C, &C::m_ShowDayOfWeek>(K::YesNo, 14814),
      ListItem<C, &C::m_ShowDate>(K::YesNo, 14815),      ListItem<C, &C::m_ShowTime>(K::YesNo, 14816),
      ListItem<C, &C::m_Ack>(K::YesNo, 14817),           ListItem<C, &C::m_Frame>(K::Frame, 14819),
      ListItem<C, &C::m_SecurityLevel>(K::Property, 14824),
  };
  return items;
}

void DGrAlarmBanner::GetTableTexts(PrintContext&, GrTableTexts& texts) {
  texts.parameters = m_ListLineNo.ToString() + " " + m_Index.ToString() + " " + m_Positions.ToString();
}

bool DGrAlarmBanner::ImportLine(TextFileContext& ctx) {
  bool taken = GrCharField::ImportLine(ctx);
  // The result does not tell which property the line set, so the name is converted after any taken
  // line; converting it again changes nothing.
  if (taken) m_GroupName.MakeUpper();
  return taken;
}

bool DGrAlarmBanner::RemoveUnsupported(bool remove) {
  const bool unsupported = GrCharField::RemoveUnsupported(remove);
  // The name changes only in a real removal pass, so a call that merely asks leaves it as it is.
  // The conversion does not affect the result, which is the base class's answer alone.
  if (remove) m_GroupName.MakeUpper();
  return unsupported;
}
