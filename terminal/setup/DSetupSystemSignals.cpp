/*
 * Connects the system signals and the command text to their codec, the walker and the listing. A
 * single codec constant feeds both the descriptors' rules and the length limit of the command
 * text, which is looked up when asked for and not stored. The walker covers every property, while
 * the listing leaves one signal out and follows an order of its own.
 */
#include "terminal/setup/DSetupSystemSignals.h"

#include "terminal/setup/SetupRules.h"

namespace {
// Named once because two users must agree on it: the rules getter below and the lookup in
// CommandsProperty::GetMaxLength.
constexpr CodecGetter kGetter = CodecGetter::DSetupSystemSignalsCodec;
constexpr RulesGetter kRules = &SetupCodecOf<kGetter>;
}  // namespace

using C = DSetupSystemSignals;

// This signal and IOPrinter carry a keyword kind of their own; the other descriptors leave it at
// the default.
const PropertyDesc C::kIODisplay{.key = "IODisplay", .keywordKind = kKindIODisplay, .rules = kRules};
const PropertyDesc C::kIONewDisplay{.key = "IONewDisplay", .rules = kRules};
const PropertyDesc C::kIOPrinter{.key = "IOPrinter", .keywordKind = kKindIOPrinter, .rules = kRules};
const PropertyDesc C::kIOBeep{.key = "IOBeep", .rules = kRules};
const PropertyDesc C::kIOVFLum{.key = "IOVFLum", .rules = kRules};
const PropertyDesc C::kIONoProtCtrl{.key = "IONoProtCtrl", .rules = kRules};
const PropertyDesc C::kIOReverse{.key = "IOReverse", .rules = kRules};
const PropertyDesc C::kIOBacklight{.key = "IOBacklight", .rules = kRules};
const PropertyDesc C::kIOCursorCtrl{.key = "IOCursorCtrl", .rules = kRules};
const PropertyDesc C::kIORecipeCtrl{.key = "IORecipeCtrl", .rules = kRules};
const PropertyDesc C::kIOCurrentRecipe{.key = "IOCurrentRecipe", .rules = kRules};
const PropertyDesc C::kIOLibraryIndex{.key = "IOLibraryIndex", .rules = kRules};
const PropertyDesc C::kCommands{.key = "Commands", .rules = kRules};

JV_IMPLEMENT_DATA_CLASS(DSetupSystemSignals)

uint32_t CommandsProperty::GetMaxLength() const {
  // Asked anew on each call, so the limit follows the rules in force at that moment.
  auto* rules = CurrentSetupRules<DSetupSystemSignalsRules>(kGetter);
  // Without rules the answer is 0, so a caller cannot tell that case from a codec whose limit is
  // 0.
  return rules ? rules->GetMaxCommandsLength() : 0;
}

bool C::OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry) {
  // The no-protocol signal keeps its row so that it is still walked; only its comparison is marked
  // off.
  static constexpr WalkerRow rows[] = {
      Prop<C, &C::m_IODisplay>(),
      Prop<C, &C::m_IONewDisplay>(),
      Prop<C, &C::m_IOPrinter>(),
      Prop<C, &C::m_IOBeep>(),
      Prop<C, &C::m_IOVFLum>(),
      // A different no-protocol control signal is no difference in a verify.
      NoCompare(Prop<C, &C::m_IONoProtCtrl>()),
      Prop<C, &C::m_IOReverse>(),
      Prop<C, &C::m_IOBacklight>(),
      Prop<C, &C::m_IOCursorCtrl>(),
      Prop<C, &C::m_IORecipeCtrl>(),
      Prop<C, &C::m_IOCurrentRecipe>(),
      Prop<C, &C::m_IOLibraryIndex>(),
      Prop<C, &C::m_Commands>(),
  };
  return WalkRows(rows, object, index, entry);
}

// The lines stand in table order, not in the order of their text ids: backlight (14948) comes
// before reverse (14947), and the command text (14949) closes the list. Sorting the rows by id
// would change the listing.
std::span<const SetupListItem> C::ListingItems() {
  using K = SetupListKind;
  // The no-protocol control signal is never listed.
  static constexpr SetupListItem items[] = {
      ListHeading(14940),
      ListItem<C, &C::m_IODisplay>(K::IO, 14941),
      ListItem<C, &C::m_IONewDisplay>(K::IO, 14942),
      ListItem<C, &C::m_IOPrinter>(K::IO, 14943),
      ListItem<C, &C::m_IOBeep>(K::IO, 14944),
      ListItem<C, &C::m_IOVFLum>(K::IO, 14945),
      ListItem<C, &C::m_IOBacklight>(K::IO, 14948),
      ListItem<C, &C::m_IOReverse>(K::IO, 14947),
      ListItem<C, &C::m_IOCursorCtrl>(K::IO, 14950),
      ListItem<C, &C::m_IORecipeCtrl>(K::IO, 14951),
      ListItem<C, &C::m_IOCurrentRecipe>(K::IO, 14952),
      ListItem<C, &C::m_IOLibraryIndex>(K::IO, 14953),
      ListItem<C, &C::m_Commands>(K::Value, 14949),
  };
  return items;
}
