/*
 * Describes the clock settings for the shared property and listing code and decides when the
 * terminal's own clock must be used. The choice tables serve both ends of the daylight-saving
 * rule, so its start and end accept the same numbers. The clock decision rests on the current
 * driver's answer for one function, kept in three states so that a missing driver is not mistaken
 * for a controller without a clock.
 */
#include "terminal/setup/DSetupClock.h"

#include <optional>

#include "drivers/host/DPLCDriver.h"
#include "model/core/CurrentContext.h"

namespace {
// The descriptions store a function instead of a codec, so the codec is looked up when the rules
// are asked for and not when these constants are built.
constexpr RulesGetter kRules = &SetupCodecOf<CodecGetter::DSetupClockCodec>;
// The driver's number of the function that reads the controller's clock.
constexpr int16_t kControllerClockFunction = 4;
}  // namespace

using C = DSetupClock;

// Every choice of these tables is a number a terminal takes, 0 included.
const EnumChoiceTable C::kWeekdays{{0, "Sunday", 11278, nullptr},   {1, "Monday", 11272, nullptr},
                                   {2, "Tuesday", 11273, nullptr},  {3, "Wednesday", 11274, nullptr},
                                   {4, "Thursday", 11275, nullptr}, {5, "Friday", 11276, nullptr},
                                   {6, "Saturday", 11277, nullptr}};
// The numbers run one below the ordinal, and 4 means the last such weekday, not the fourth. Months
// count from 1, so the last Sunday of March is order 4, weekday 0, month 3.
const EnumChoiceTable C::kWeekOrders{{0, "First", 11291, nullptr},
                                     {1, "Second", 11292, nullptr},
                                     {2, "Third", 11293, nullptr},
                                     {3, "Fourth", 11294, nullptr},
                                     {4, "Last", 11295, nullptr}};
const EnumChoiceTable C::kMonths{{0, "", 11296, nullptr},          {1, "January", 11279, nullptr},
                                 {2, "February", 11280, nullptr},  {3, "March", 11281, nullptr},
                                 {4, "April", 11282, nullptr},     {5, "May", 11283, nullptr},
                                 {6, "June", 11284, nullptr},      {7, "July", 11285, nullptr},
                                 {8, "August", 11286, nullptr},    {9, "September", 11287, nullptr},
                                 {10, "October", 11288, nullptr},  {11, "November", 11289, nullptr},
                                 {12, "December", 11290, nullptr}};

const PropertyDesc C::kUseTermClock{.key = "UseTermClock", .rules = kRules};
const PropertyDesc C::kDumpToDevice{.key = "DumpToDevice", .rules = kRules};
const PropertyDesc C::kIODump{.key = "IODump", .rules = kRules};
const PropertyDesc C::kInterval{.key = "Interval", .rules = kRules};
const PropertyDesc C::kDateFormat{.key = "DateFormat", .rules = kRules};
const PropertyDesc C::kTimeFormat{.key = "TimeFormat", .rules = kRules};
// Because 0 is a real choice in the weekday, week-order and month tables, the invalid value has to
// lie outside them; with 0 in its place, Sunday or First could not be told from an invalid entry.
const PropertyDesc C::kStartWDay{.key = "StartWDay", .rules = kRules, .choices = &kWeekdays, .invalidValue = -1};
const PropertyDesc C::kStartOrderWDay{.key = "StartOrderWDay", .rules = kRules, .choices = &kWeekOrders,
                                      .invalidValue = -1};
const PropertyDesc C::kStartMonth{.key = "StartMonth", .rules = kRules, .choices = &kMonths, .invalidValue = -1};
const PropertyDesc C::kStartHour{.key = "StartHour", .rules = kRules};
const PropertyDesc C::kStartAdjust{.key = "StartAdjust", .rules = kRules};
const PropertyDesc C::kEndWDay{.key = "EndWDay", .rules = kRules, .choices = &kWeekdays, .invalidValue = -1};
const PropertyDesc C::kEndOrderWDay{.key = "EndOrderWDay", .rules = kRules, .choices = &kWeekOrders,
                                    .invalidValue = -1};
const PropertyDesc C::kEndMonth{.key = "EndMonth", .rules = kRules, .choices = &kMonths, .invalidValue = -1};
const PropertyDesc C::kEndHour{.key = "EndHour", .rules = kRules};
const PropertyDesc C::kEndAdjust{.key = "EndAdjust", .rules = kRules};

JV_IMPLEMENT_DATA_CLASS(DSetupClock)

namespace {
// The driver's answer for the controller's clock; none without a driver.
std::optional<bool> ControllerClockAnswer() {
  // The driver is fetched anew on each call, so the answer follows a change of the current driver.
  DPLCDriver* driver = GetCurrentDriver();
  if (!driver) return std::nullopt;
  // Any nonzero answer counts as support.
  return driver->IsFunctionSupported(kControllerClockFunction) != 0;
}
}  // namespace

// An empty optional equals neither true nor false, so without a driver both this test and the next
// one answer false. One is therefore not the negation of the other, and callers must pick the one
// they mean.
bool TermClockProperty::ControllerGivesClock() { return ControllerClockAnswer() == true; }
bool TermClockProperty::ControllerLacksClock() { return ControllerClockAnswer() == false; }

bool TermClockProperty::ApplyDriverRule() {
  // The rule works in one direction: false becomes true when the driver reports no clock. A value
  // that is already true stays so, even if a later driver offers the clock, and without a driver
  // nothing changes.
  if (!Get() && ControllerLacksClock()) Set(true);
  return true;
}

bool C::OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry) {
  // The rows cover all sixteen properties, with the five of the start and the five of the end in
  // the same order. A new property needs its own row here to be visited.
  static constexpr WalkerRow rows[] = {
      Prop<C, &C::m_UseTermClock>(),   Prop<C, &C::m_DumpToDevice>(), Prop<C, &C::m_IODump>(),
      Prop<C, &C::m_Interval>(),       Prop<C, &C::m_DateFormat>(),   Prop<C, &C::m_TimeFormat>(),
      Prop<C, &C::m_StartWDay>(),      Prop<C, &C::m_StartOrderWDay>(), Prop<C, &C::m_StartMonth>(),
      Prop<C, &C::m_StartHour>(),      Prop<C, &C::m_StartAdjust>(),  Prop<C, &C::m_EndWDay>(),
      Prop<C, &C::m_EndOrderWDay>(),   Prop<C, &C::m_EndMonth>(),     Prop<C, &C::m_EndHour>(),
      Prop<C, &C::m_EndAdjust>(),
  };
  return WalkRows(rows, object, index, entry);
}

std::span<const SetupListItem> C::ListingItems() {
  using K = SetupListKind;
  // The start weekday appears twice on purpose, first as the carrier of a subheading and then as a
  // value. The end fields follow without a subheading of their own.
  static constexpr SetupListItem items[] = {
      ListHeading(15000),
      ListItem<C, &C::m_DateFormat>(K::Value, 15007),
      ListItem<C, &C::m_TimeFormat>(K::Value, 15008),
      // True means the terminal's own clock: the driver rule sets it exactly
      // when the controller cannot give the clock.
      ListChoice<C, &C::m_UseTermClock>(15001, 15003, 15002),
      ListItem<C, &C::m_DumpToDevice>(K::YesNo, 15004),
      ListItem<C, &C::m_IODump>(K::IO, 15005),
      ListItem<C, &C::m_Interval>(K::Value, 15006),
      ListItem<C, &C::m_StartWDay>(K::SubHeading, 15009),
      ListItem<C, &C::m_StartWDay>(K::Value, 15010),
      ListItem<C, &C::m_StartOrderWDay>(K::Value, 15011),
      ListItem<C, &C::m_StartMonth>(K::Value, 15012),
      ListItem<C, &C::m_StartHour>(K::Value, 15013),
      ListItem<C, &C::m_StartAdjust>(K::Value, 15014),
      ListItem<C, &C::m_EndWDay>(K::Value, 15015),
      ListItem<C, &C::m_EndOrderWDay>(K::Value, 15016),
      ListItem<C, &C::m_EndMonth>(K::Value, 15017),
      ListItem<C, &C::m_EndHour>(K::Value, 15018),
      ListItem<C, &C::m_EndAdjust>(K::Value, 15019),
  };
  return items;
}
