/*
 * Binds the three buffer properties to the rules of one codec and lists them twice: for the
 * property walker, and for the setup listing under its heading.
 */
#include "terminal/setup/DSetupDataBuffert.h"

namespace {
constexpr RulesGetter kRules = &SetupCodecOf<CodecGetter::DSetupDataBuffertCodec>;
}  // namespace

using C = DSetupDataBuffert;

const PropertyDesc C::kIOControl{.key = "IOControl", .rules = kRules};
const PropertyDesc C::kSize{.key = "Size", .keywordKind = kKindSize, .rules = kRules};
const PropertyDesc C::kIORead{.key = "IORead", .rules = kRules};

JV_IMPLEMENT_DATA_CLASS(DSetupDataBuffert)

bool C::OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry) {
  static constexpr WalkerRow rows[] = {Prop<C, &C::m_IOControl>(), Prop<C, &C::m_Size>(), Prop<C, &C::m_IORead>()};
  return WalkRows(rows, object, index, entry);
}

std::span<const SetupListItem> C::ListingItems() {
  using K = SetupListKind;
  // The listing has its own order: both registers come first and the size last, while the walker
  // has the size between them.
  static constexpr SetupListItem items[] = {
      ListHeading(15180),
      ListItem<C, &C::m_IOControl>(K::IO, 15181),
      ListItem<C, &C::m_IORead>(K::IO, 15182),
      ListItem<C, &C::m_Size>(K::Value, 15183),
  };
  return items;
}
