/*
 * Holds the fixed tables behind the alarm settings and the handling of the list length on a change
 * of terminal model. Property rules and the unit of the list size are both looked up through one
 * codec getter, so they come from the same alarm codec. RemoveUnsupported compares the current
 * terminal with the previous one and settles the list length before the property-wise fix-up runs.
 */
#include "terminal/setup/DSetupAlarm.h"

#include "model/core/CurrentContext.h"
#include "terminal/setup/SetupRules.h"

namespace {
constexpr CodecGetter kGetter = CodecGetter::DSetupAlarmCodec;
constexpr RulesGetter kRules = &SetupCodecOf<kGetter>;
}  // namespace

using C = DSetupAlarm;

const EnumChoiceTable C::kSymbols{{1, "None", 11500, nullptr},
                                  {2, "Unacknowledged", 11501, nullptr},
                                  {3, "Active", 11502, nullptr},
                                  {4, "Both", 11503, nullptr}};
const EnumChoiceTable C::kBacklights{{1, "On", 11504, nullptr}, {2, "Off", 11505, nullptr}, {3, "Timer", 11506, nullptr}};

const PropertyDesc C::kIOActive{.key = "IOActive", .keywordKind = kKindIOActive, .rules = kRules};
const PropertyDesc C::kIOUnAck{.key = "IOUnAck", .keywordKind = kKindIOUnAck, .rules = kRules};
const PropertyDesc C::kSymbol{.key = "Symbol", .rules = kRules, .choices = &kSymbols};
const PropertyDesc C::kListLength{.key = "ListLength", .rules = kRules};
const PropertyDesc C::kIOListClear{.key = "IOListClear", .rules = kRules};
const PropertyDesc C::kListClearReset{.key = "ListClearReset", .rules = kRules};
const PropertyDesc C::kBacklight{.key = "Backlight", .rules = kRules, .choices = &kBacklights};
const PropertyDesc C::kAlarmCursorColor{.key = "AlarmCursorColor", .rules = kRules};

JV_IMPLEMENT_DATA_CLASS(DSetupAlarm)

bool C::OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry) {
  // A property without a row here is not reached through this walker; the listing below keeps its
  // own separate selection and order.
  static constexpr WalkerRow rows[] = {
      Prop<C, &C::m_IOActive>(),    Prop<C, &C::m_IOUnAck>(),        Prop<C, &C::m_Symbol>(),
      Prop<C, &C::m_ListLength>(),  Prop<C, &C::m_IOListClear>(),    Prop<C, &C::m_ListClearReset>(),
      Prop<C, &C::m_Backlight>(),   Prop<C, &C::m_AlarmCursorColor>(),
  };
  return WalkRows(rows, object, index, entry);
}

std::span<const SetupListItem> C::ListingItems() {
  using K = SetupListKind;
  // The list-clear signal, its reset and the cursor colour are never listed.
  static constexpr SetupListItem items[] = {
      ListHeading(15120),
      ListItem<C, &C::m_IOActive>(K::IO, 15121),
      ListItem<C, &C::m_IOUnAck>(K::IO, 15122),
      ListItem<C, &C::m_ListLength>(K::Value, 15124),
      ListItem<C, &C::m_Symbol>(K::Value, 15123),
      ListItem<C, &C::m_Backlight>(K::Value, 15127),
  };
  // The span points into the static array, so it stays valid after the return; an automatic array
  // would leave it dangling.
  return items;
}

bool C::IsListSizeInKilobytes(TerminalModel& terminal) {
  // The cast gives null for a missing codec as well as for one without alarm rules, and both
  // answer false.
  auto* rules = dynamic_cast<const DSetupAlarmRules*>(terminal.GetCodec(kGetter));
  return rules && rules->IsListSizeInKilobytes();
}

bool C::IsListSizeInKilobytes() {
  TerminalModel* terminal = GetCurrentTerminal();
  return terminal && IsListSizeInKilobytes(*terminal);
}

bool C::RemoveUnsupported(bool remove) {
  TerminalModel* previous = GetConversionTerminal();
  bool changed = false;
  auto* rules = CurrentSetupRules<DSetupAlarmRules>(kGetter);
  const bool keeps = !rules || rules->KeepsListLengthOnModelChange();
  // Without a previous terminal that has an alarm codec, the length stays. Otherwise it is
  // replaced if the rules refuse to keep it, or if the unit goes from alarms to kilobytes: a
  // length of 200 alarms would otherwise be read as 200 kilobytes. Missing rules count as keeping
  // it.
  if (previous && previous->GetCodec(kGetter) &&
      (!keeps || (IsListSizeInKilobytes() && !IsListSizeInKilobytes(*previous)))) {
    if (remove) {
      // A newly built object supplies the default length, so no number is repeated here. With
      // remove false the change is only reported.
      DSetupAlarm fresh;
      m_ListLength.Set(fresh.m_ListLength.Get());
    }
    changed = true;
  }
  SetupPart::RemoveUnsupported(remove);
  return changed;
}
