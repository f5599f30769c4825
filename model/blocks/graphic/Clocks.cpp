/*
 * Implements the analog and the digital clock objects and counts the characters the digital one
 * needs. The date and time formats come from one function pointer shared by all digital clocks.
 * NotifyUpdate asks it and stores the count; the constructor, a dialog, a taken file line and a
 * load each call it after the base class has done its work, because the count depends on the
 * properties just set. GetCharCount prefers the codec's rules and falls back on the stored count.
 */
#include "model/blocks/graphic/Clocks.h"

#include "model/blocks/BlockServices.h"
#include "model/blocks/graphic/InstrumentRules.h"

JV_IMPLEMENT_DATA_CLASS(DGrClockAnalog)
JV_IMPLEMENT_DATA_CLASS(DGrClockDigital)

namespace {
SetupClockFormats g_clockFormats = nullptr;
}  // namespace

// Only stores the pointer: clocks that already exist keep their count until their next
// NotifyUpdate. With null, that next count is 0.
void SetSetupClockFormats(SetupClockFormats source) { g_clockFormats = source; }

// ------------------------------------------------------------ analog clock

const PropertyDesc DGrClockAnalog::kSeconds{.key = "Seconds", .ownerType = kTypeId};
const PropertyDesc DGrClockAnalog::kFrame = blockprops::Frame(kTypeId);
const PropertyDesc DGrClockAnalog::kBgColor = blockprops::BgColor(kTypeId);
const PropertyDesc DGrClockAnalog::kScaleColor = blockprops::ScaleColor(kTypeId);
const PropertyDesc DGrClockAnalog::kHandColor{.key = "HandColor", .ownerType = kTypeId};

bool DGrClockAnalog::OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry) {
  using C = DGrClockAnalog;
  static constexpr WalkerRow rows[] = {
      Prop<C, &C::m_Seconds>(),    Prop<C, &C::m_Frame>(),     Prop<C, &C::m_BgColor>(),
      Prop<C, &C::m_ScaleColor>(), Prop<C, &C::m_HandColor>(),
  };
  return WalkRows(rows, object, index, entry);
}

std::span<const GrListItem> DGrClockAnalog::ListingItems() {
  using C = DGrClockAnalog;
  // The three colours are walked as properties but not listed.
  static constexpr GrListItem items[] = {
      ListItem<C, &C::m_Seconds>(GrListKind::YesNo, 14621),
      ListItem<C, &C::m_Frame>(GrListKind::Frame, 14622),
  };
  return items;
}

// ------------------------------------------------------------ digital clock

const PropertyDesc DGrClockDigital::kWeekday{.key = "Weekday", .keywordKind = kKindWeekday, .ownerType = kTypeId};
const PropertyDesc DGrClockDigital::kTime{.key = "Time", .keywordKind = kKindTime, .ownerType = kTypeId};
const PropertyDesc DGrClockDigital::kDate{.key = "Date", .keywordKind = kKindDate, .ownerType = kTypeId};
const PropertyDesc DGrClockDigital::kMan = blockprops::Man(kTypeId);
const PropertyDesc DGrClockDigital::kFrame = blockprops::Frame(kTypeId);
const PropertyDesc DGrClockDigital::kTextColor = blockprops::TextColor(kTypeId);
const PropertyDesc DGrClockDigital::kBgColor = blockprops::BgColor(kTypeId);
const PropertyDesc DGrClockDigital::kAMPM{.key = "AMPM", .ownerType = kTypeId};

DGrClockDigital::DGrClockDigital() {
  // The defaults must be in place before counting, since they can decide which parts are shown.
  FinishConstruction();
  NotifyUpdate();
}

bool DGrClockDigital::OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry) {
  using C = DGrClockDigital;
  static constexpr WalkerRow rows[] = {
      Prop<C, &C::m_Weekday>(),   Prop<C, &C::m_Time>(),    Prop<C, &C::m_Date>(),
      Prop<C, &C::m_Man>(),       Prop<C, &C::m_Frame>(),   Prop<C, &C::m_TextColor>(),
      Prop<C, &C::m_BgColor>(),   Prop<C, &C::m_SecurityLevel>(), Prop<C, &C::m_AMPM>(),
  };
  return WalkRows(rows, object, index, entry);
}

std::span<const GrListItem> DGrClockDigital::ListingItems() {
  using C = DGrClockDigital;
  using K = GrListKind;
  // The date is listed before the time, while the walker has the time first.
  static constexpr GrListItem items[] = {
      ListItem<C, &C::m_Weekday>(K::YesNo, 14721), ListItem<C, &C::m_Date>(K::YesNo, 14723),
      ListItem<C, &C::m_Time>(K::YesNo, 14722),    ListItem<C, &C::m_AMPM>(K::YesNo, 14727),
      ListItem<C, &C::m_Man>(K::YesNo, 14724),     ListItem<C, &C::m_Frame>(K::Frame, 14725),
      ListItem<C, &C::m_Font>(K::Font, 14726),     ListItem<C, &C::m_SecurityLevel>(K::Property, 14728),
  };
  return items;
}

void DGrClockDigital::GetTableTexts(PrintContext&, GrTableTexts& texts) {
  texts.parameters = m_Man.Get() ? grrecipe::ManText() : std::string();
}

void DGrClockDigital::NotifyUpdate() {
  // Cleared first, so that the early return below leaves 0 rather than an outdated count;
  // GetCharCount then answers 1 when there is no codec rule.
  charCount_ = 0;
  std::string dateFormat, timeFormat;
  if (!g_clockFormats || !g_clockFormats(dateFormat, timeFormat)) return;
  // Counts the parts shown, to add the separators at the end. With the weekday, an 8 character
  // date format and a 5 character time format the sum is 2 + 8 + 5 plus 2 separators, 17 in all.
  // The AMPM property plays no part in it.
  int parts = 0;
  if (m_Weekday.Get()) {
    charCount_ += 2;
    ++parts;
  }
  if (m_Date.Get()) {
    charCount_ += static_cast<int32_t>(dateFormat.size());
    ++parts;
  }
  if (m_Time.Get()) {
    charCount_ += static_cast<int32_t>(timeFormat.size());
    ++parts;
  }
  // Without the test a clock showing no part would end at -1.
  if (parts > 0) charCount_ += parts - 1;
}

int32_t DGrClockDigital::GetCharCount() const {
  // The rules get the clock itself, so they can read its properties and, through
  // GetCountedCharacters, the stored count.
  if (auto* rules = RulesOf<ClockRules>(CurrentCodecForType(kTypeId))) return rules->GetClockCharCount(*this);
  return charCount_ > 0 ? charCount_ : 1;
}

int DGrClockDigital::Edit(int flag) {
  int result = GrObjectClass::Edit(flag);
  // A result of 0 from the base dialog leaves the count as it was.
  if (result != 0) NotifyUpdate();
  return result;
}

bool DGrClockDigital::ImportLine(TextFileContext& ctx) {
  bool taken = GrObjectClass::ImportLine(ctx);
  if (taken) NotifyUpdate();
  return taken;
}

void DGrClockDigital::Serialize(Archive& ar) {
  GrObjectClass::Serialize(ar);
  // The count is not archived and must be rebuilt once the base has read the properties; storing
  // changes none of them.
  if (!ar.IsStoring()) NotifyUpdate();
}
