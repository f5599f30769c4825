/*
 * Defines two setup parts, the language settings and the terminal options, each with its own codec
 * for the property rules. Both supply choice tables, property descriptions, walker rows and
 * listing rows. The terminal options also act on a change of model: when a project moves from a
 * two-colour terminal to one with more colours, the project's default object colours are taken
 * from a temporary object before the property-wise fix-up.
 */
#include "terminal/setup/DSetupCountry.h"

#include <memory>

#include "model/core/CurrentContext.h"
#include "model/core/ObjectTypeTable.h"
#include "terminal/setup/SetupProject.h"

namespace {
constexpr RulesGetter kCountryRules = &SetupCodecOf<CodecGetter::DSetupCountryCodec>;
// Each part's descriptions must name the getter of that part; with the other one they would be
// checked against the wrong codec's rules.
constexpr RulesGetter kUIRules = &SetupCodecOf<CodecGetter::DSetupUICodec>;

// Gives 0 when the terminal or its screen information is missing. That is neither equal to 2 nor
// above it, so an unknown screen on either side stops the colour step below.
int ColorCountOf(TerminalModel* terminal) {
  TerminalScreenInfo* screen = terminal ? terminal->GetScreenInfo() : nullptr;
  return screen ? screen->GetColorCount() : 0;
}

}  // namespace

// ---------------------------------------------------------------- country

const EnumChoiceTable DSetupCountry::kLanguages{
    {1, "English", 11600, nullptr}, {2, "German", 11601, nullptr},          {3, "Swedish", 11602, nullptr},
    {4, "RAM", 11603, nullptr},     {5, "AmericanEnglish", 11604, nullptr}, {6, "Spanish", 11605, nullptr}};
// The third column cannot be computed from the choice number: Katakana is choice 8 with 11560,
// while counting on from 11552 would give 11559.
const EnumChoiceTable DSetupCountry::kCharacterSets{
    {1, "Swedish", 11552, nullptr},         {2, "German", 11553, nullptr},   {3, "French", 11554, nullptr},
    {4, "Spanish", 11555, nullptr},         {5, "Italian", 11556, nullptr},  {6, "NorwegianDanish", 11557, nullptr},
    {7, "Cyrillic", 11558, nullptr},        {8, "Katakana", 11560, nullptr}, {9, "Russian", 11562, nullptr},
    {10, "Slavic", 11563, nullptr}};
const PropertyDesc DSetupCountry::kLanguage{.key = "Language", .rules = kCountryRules, .choices = &kLanguages};
const PropertyDesc DSetupCountry::kCharacterSet{.key = "CharacterSet", .rules = kCountryRules,
                                                .choices = &kCharacterSets};

JV_IMPLEMENT_DATA_CLASS(DSetupCountry)

bool DSetupCountry::OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry) {
  static constexpr WalkerRow rows[] = {Prop<DSetupCountry, &DSetupCountry::m_Language>(),
                                       Prop<DSetupCountry, &DSetupCountry::m_CharacterSet>()};
  return WalkRows(rows, object, index, entry);
}

std::span<const SetupListItem> DSetupCountry::ListingItems() {
  using K = SetupListKind;
  static constexpr SetupListItem items[] = {
      ListHeading(14980),
      ListItem<DSetupCountry, &DSetupCountry::m_Language>(K::Value, 14981),
      ListItem<DSetupCountry, &DSetupCountry::m_CharacterSet>(K::Value, 14982),
  };
  return items;
}

// ---------------------------------------------------------------- terminal options

const EnumChoiceTable DSetupUI::kTrendStorages{{2, "StoreAll", 15149, nullptr}, {1, "StoreChanged", 15150, nullptr}};
// A choice is identified by its number, not by its place in the table: the trend storage table
// above puts 2 ahead of 1.
const PropertyDesc DSetupUI::kBeep{.key = "Beep", .rules = kUIRules};
const PropertyDesc DSetupUI::kRepeat{.key = "Repeat", .rules = kUIRules};
const PropertyDesc DSetupUI::kLuminance{.key = "Luminance", .rules = kUIRules};
const PropertyDesc DSetupUI::kSpeed{.key = "Speed", .rules = kUIRules};
const PropertyDesc DSetupUI::kReverse{.key = "Reverse", .keywordKind = kKindReverse, .rules = kUIRules};
const PropertyDesc DSetupUI::kScreenSaveTime{.key = "ScreenSaveTime", .rules = kUIRules};
const PropertyDesc DSetupUI::kBgColor{.key = "BgColor", .keywordKind = kKindBgColor, .rules = kUIRules};
const PropertyDesc DSetupUI::kFgColor{.key = "FgColor", .keywordKind = kKindFgColor, .rules = kUIRules};
const PropertyDesc DSetupUI::kWindowColor{.key = "WindowColor", .rules = kUIRules};
const PropertyDesc DSetupUI::kKeyDelayTime{.key = "KeyDelayTime", .rules = kUIRules};
const PropertyDesc DSetupUI::kTrendStorage{.key = "TrendStorage", .rules = kUIRules, .choices = &kTrendStorages};

JV_IMPLEMENT_DATA_CLASS(DSetupUI)

bool DSetupUI::OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry) {
  using C = DSetupUI;
  static constexpr WalkerRow rows[] = {
      Prop<C, &C::m_Beep>(),        Prop<C, &C::m_Repeat>(),         Prop<C, &C::m_Luminance>(),
      Prop<C, &C::m_Speed>(),       Prop<C, &C::m_Reverse>(),        Prop<C, &C::m_ScreenSaveTime>(),
      Prop<C, &C::m_BgColor>(),     Prop<C, &C::m_FgColor>(),        Prop<C, &C::m_WindowColor>(),
      Prop<C, &C::m_KeyDelayTime>(), Prop<C, &C::m_TrendStorage>(),
  };
  return WalkRows(rows, object, index, entry);
}

std::span<const SetupListItem> DSetupUI::ListingItems() {
  using C = DSetupUI;
  using K = SetupListKind;
  // Six of the eleven properties are listed. The three colours, the key delay and the trend
  // storage are left out, and the order differs from that of the walker.
  static constexpr SetupListItem items[] = {
      ListHeading(15140),
      ListItem<C, &C::m_Luminance>(K::Value, 15143),
      ListItem<C, &C::m_Speed>(K::Value, 15144),
      ListItem<C, &C::m_ScreenSaveTime>(K::Value, 15148),
      ListItem<C, &C::m_Beep>(K::YesNo, 15141),
      ListItem<C, &C::m_Repeat>(K::YesNo, 15142),
      ListChoice<C, &C::m_Reverse>(15145, 15146, 15147),
  };
  return items;
}

void DSetupUI::TakeColorTerminalDefaults() {
  TerminalModel* previous = GetConversionTerminal();
  // Only a step from exactly two colours to more than two goes on. From 2 to 256 the defaults are
  // taken; from 2 to 2, from 16 to 256 or without a previous terminal nothing happens.
  if (!previous || ColorCountOf(previous) != 2 || ColorCountOf(GetCurrentTerminal()) <= 2) return;
  // This object exists just to be asked for its default colours, and the pointer deletes it on
  // return. If the factory gives none, or the object is not supported, the project attributes stay
  // as they are.
  std::unique_ptr<DBase> meter(TypeTableFindFactory(kDefaultColorsTypeId));
  if (!meter || !meter->IsSupported()) return;
  ColorProperty color;
  // Each colour is stored only if its own query succeeds, so a failed background query does not
  // hold back the foreground. The shared variable is harmless for the same reason: a leftover
  // background is not written as the foreground.
  if (QueryDefaultBackgroundColor(*meter, color)) SetProjectAttribute("DefaultObjectBgColor", color);
  if (QueryDefaultForegroundColor(*meter, color)) SetProjectAttribute("DefaultObjectFgColor", color);
}

bool DSetupUI::RemoveUnsupported(bool remove) {
  // The colour step writes project attributes, not this object's properties, and has no part in
  // the returned answer, which is that of the property-wise fix-up alone.
  TakeColorTerminalDefaults();
  return SetupPart::RemoveUnsupported(remove);
}
