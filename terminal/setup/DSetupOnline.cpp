/*
 * Supplies two setup parts with the tables they are driven by. Each value has a descriptor pairing
 * its key with a getter for its codec's rules, each walker offers the member properties row by
 * row, and each listing function returns the lines to list with their text ids. The tables refer
 * to members and not to objects, so one static copy serves every instance.
 */
#include "terminal/setup/DSetupOnline.h"

namespace {
// Only the function's address is taken here, so setting up the descriptors below asks no codec for
// its rules.
constexpr RulesGetter kOnlineRules = &SetupCodecOf<CodecGetter::DSetupOnlineCodec>;
constexpr RulesGetter kNoProtRules = &SetupCodecOf<CodecGetter::DSetupNoProtCodec>;
}  // namespace

const PropertyDesc DSetupOnline::kOnlineTimeCh{.key = "OnlineTimeCh", .rules = kOnlineRules};
const PropertyDesc DSetupOnline::kOnlineFKeys{.key = "OnlineFKeys", .rules = kOnlineRules};
const PropertyDesc DSetupOnline::kOnlineObjects{.key = "OnlineObjects", .rules = kOnlineRules};
const PropertyDesc DSetupOnline::kOnlineLEDs{.key = "OnlineLEDs", .rules = kOnlineRules};

JV_IMPLEMENT_DATA_CLASS(DSetupOnline)

bool DSetupOnline::OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry) {
  using C = DSetupOnline;
  static constexpr WalkerRow rows[] = {Prop<C, &C::m_OnlineTimeCh>(), Prop<C, &C::m_OnlineFKeys>(),
                                       Prop<C, &C::m_OnlineObjects>(), Prop<C, &C::m_OnlineLEDs>()};
  return WalkRows(rows, object, index, entry);
}

std::span<const SetupListItem> DSetupOnline::ListingItems() {
  using C = DSetupOnline;
  using K = SetupListKind;
  // Static storage keeps the returned span valid after the call. A new flag needs a row here as
  // well as in the walker, since neither table is derived from the other.
  static constexpr SetupListItem items[] = {
      ListHeading(15020),
      ListItem<C, &C::m_OnlineTimeCh>(K::YesNo, 15021),
      ListItem<C, &C::m_OnlineFKeys>(K::YesNo, 15022),
      ListItem<C, &C::m_OnlineObjects>(K::YesNo, 15023),
      ListItem<C, &C::m_OnlineLEDs>(K::YesNo, 15024),
  };
  return items;
}

const PropertyDesc DSetupNoProt::kNoProtCtrl{.key = "NoProtCtrl", .rules = kNoProtRules};
const PropertyDesc DSetupNoProt::kNoProtOn{.key = "NoProtOn", .rules = kNoProtRules};

JV_IMPLEMENT_DATA_CLASS(DSetupNoProt)

bool DSetupNoProt::OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry) {
  static constexpr WalkerRow rows[] = {Prop<DSetupNoProt, &DSetupNoProt::m_NoProtCtrl>(),
                                       Prop<DSetupNoProt, &DSetupNoProt::m_NoProtOn>()};
  return WalkRows(rows, object, index, entry);
}

std::span<const SetupListItem> DSetupNoProt::ListingItems() {
  using C = DSetupNoProt;
  using K = SetupListKind;
  // Both members are IOProperty signals, hence the kind IO where the online flags use YesNo.
  static constexpr SetupListItem items[] = {
      ListHeading(12007),
      ListItem<C, &C::m_NoProtCtrl>(K::IO, 12008),
      ListItem<C, &C::m_NoProtOn>(K::IO, 12009),
  };
  return items;
}
