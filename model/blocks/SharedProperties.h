#pragma once
// The property keywords that many block objects share (frame, scale,
// colours, grid, symbols, value form, pattern, filled), their role tags, and
// the few property kinds of this library that behave differently from the
// core kinds: a text whose longest length the terminal's codec answers, a
// font checked by a rules object, a property that answers one more role tag.
//
// A keyword is data: each class makes its own PropertyDesc of a shared
// keyword with its own type id as the owner, so that the property asks that
// class's codec whether it is active and whether a value is valid.

#include <cstdint>
#include <limits>
#include <memory>

#include "model/core/EnumProperty.h"
#include "model/core/Property.h"

// Role tags (kind codes) beyond the ones the core names.
enum BlockTagCode : int {
  kTagFrame = 19,
  kTagGrid = 21,
  kTagGridColor = 22,
  kTagNeedleColor = 33,
  kTagScaleColor = 41,
  kTagScaleDiv = 42,
  kTagScaleTic = 43,
  kTagSymbol = 47,
  kTagSymbolOff = 48,
  kTagSymbolOn = 49,
  kTagTextColor = 52,
  kTagValueForm = 57,
};

// The values of a frame property.
enum FrameValue : int32_t { kFrameNone = 0, kFrameRaised = 1, kFrameInset = 2 };

namespace blockprops {

extern const EnumChoiceTable kFrameChoices;      // 0 "FALSE" None, 1 "TRUE" Raised, 2 "Inset" Inset
extern const EnumChoiceTable kValueFormChoices;  // 1 "Linear", 2 "Logaritm"

// The display text of a frame value ("None", "Raised", "Inset"; empty for
// another value).
const char* FrameText(int32_t value);

// The descriptions of the shared keywords for the class of a type id.
constexpr PropertyDesc Frame(int ownerType) {
  return PropertyDesc{.key = "Frame", .keywordKind = kTagFrame, .ownerType = ownerType, .choices = &kFrameChoices,
                      .invalidValue = -1};
}
constexpr PropertyDesc ScaleDiv(int ownerType, const char* oldKey = nullptr) {
  return PropertyDesc{.key = "ScaleDiv", .oldKey = oldKey, .keywordKind = kTagScaleDiv, .ownerType = ownerType};
}
constexpr PropertyDesc ScaleTic(int ownerType, const char* oldKey = nullptr) {
  return PropertyDesc{.key = "ScaleTic", .oldKey = oldKey, .keywordKind = kTagScaleTic, .ownerType = ownerType};
}
constexpr PropertyDesc ScaleColor(int ownerType) {
  return PropertyDesc{.key = "ScaleColor", .keywordKind = kTagScaleColor, .ownerType = ownerType};
}
constexpr PropertyDesc TextColor(int ownerType) {
  return PropertyDesc{.key = "TextColor", .keywordKind = kTagTextColor, .ownerType = ownerType};
}
constexpr PropertyDesc NeedleColor(int ownerType) {
  return PropertyDesc{.key = "NeedleColor", .keywordKind = kTagNeedleColor, .ownerType = ownerType};
}
constexpr PropertyDesc GridColor(int ownerType) {
  return PropertyDesc{.key = "GridColor", .keywordKind = kTagGridColor, .ownerType = ownerType};
}
constexpr PropertyDesc Grid(int ownerType) {
  return PropertyDesc{.key = "Grid", .keywordKind = kTagGrid, .ownerType = ownerType};
}
constexpr PropertyDesc Symbol(int ownerType) {
  return PropertyDesc{.key = "Symbol", .keywordKind = kTagSymbol, .ownerType = ownerType};
}
constexpr PropertyDesc SymbolOff(int ownerType) {
  return PropertyDesc{.key = "SymbolOff", .keywordKind = kTagSymbolOff, .ownerType = ownerType};
}
constexpr PropertyDesc SymbolOn(int ownerType) {
  return PropertyDesc{.key = "SymbolOn", .keywordKind = kTagSymbolOn, .ownerType = ownerType};
}
constexpr PropertyDesc ValueForm(int ownerType) {
  return PropertyDesc{.key = "ValueForm", .keywordKind = kTagValueForm, .ownerType = ownerType,
                      .choices = &kValueFormChoices};
}
constexpr PropertyDesc Pattern(int ownerType) {
  return PropertyDesc{.key = "Pattern", .keywordKind = kKindPattern, .ownerType = ownerType,
                      .choices = &props::kPatternChoices};
}
constexpr PropertyDesc Adjust(int ownerType) {
  return PropertyDesc{.key = "Adjust", .keywordKind = kKindAdjust, .ownerType = ownerType,
                      .choices = &props::kAdjustChoices};
}
constexpr PropertyDesc Filled(int ownerType) { return PropertyDesc{.key = "Filled", .ownerType = ownerType}; }
constexpr PropertyDesc BgColor(int ownerType) {
  return PropertyDesc{.key = "BgColor", .keywordKind = kKindBgColor, .ownerType = ownerType};
}
constexpr PropertyDesc FgColor(int ownerType) {
  return PropertyDesc{.key = "FgColor", .keywordKind = kKindFgColor, .ownerType = ownerType};
}

// The keywords of a signal's scaling, entry and field, with their role tags.
constexpr PropertyDesc Tagged(const char* key, int tag, int ownerType, const char* oldKey = nullptr) {
  return PropertyDesc{.key = key, .oldKey = oldKey, .keywordKind = tag, .ownerType = ownerType};
}
constexpr PropertyDesc MinValue(int ownerType) { return Tagged("MinValue", kKindMinValue, ownerType); }
constexpr PropertyDesc MaxValue(int ownerType) { return Tagged("MaxValue", kKindMaxValue, ownerType); }
constexpr PropertyDesc Offset(int ownerType) { return Tagged("Offset", kKindOffset, ownerType); }
constexpr PropertyDesc Gain(int ownerType) { return Tagged("Gain", kKindGain, ownerType); }
constexpr PropertyDesc Decimals(int ownerType) { return Tagged("Decimals", kKindDecimals, ownerType); }
constexpr PropertyDesc Positions(int ownerType) { return Tagged("Positions", kKindPositions, ownerType); }
constexpr PropertyDesc Man(int ownerType) { return Tagged("Man", kKindMan, ownerType); }
constexpr PropertyDesc Direction(int ownerType, const EnumChoiceTable& choices) {
  return PropertyDesc{.key = "Direction", .keywordKind = kKindDirection, .ownerType = ownerType, .choices = &choices};
}

// The security level of an object: active where the terminal model gives
// security-level rules, and checked by them, whatever the object's class.
extern const PropertyDesc kSecurityLevel;

// A 32-bit signed value without a range of its own, always active.
constexpr PropertyDesc PlainInt(const char* key) {
  return PropertyDesc{.key = key, .hasRange = true, .minValue = std::numeric_limits<int32_t>::min(),
                      .maxValue = std::numeric_limits<int32_t>::max()};
}

}  // namespace blockprops

// A property that answers one more role tag besides its own (a symbol of the
// off state is also a symbol).
template <class Base, int ExtraTag>
class AlsoTagged : public Base {
 public:
  using Base::Base;
  bool IsKind(int code) const override { return code == ExtraTag || Base::IsKind(code); }
  std::unique_ptr<Property> MakeProbe() const override { return std::make_unique<AlsoTagged>(*this); }
};

using SymbolStateProperty = AlsoTagged<StringProperty, kTagSymbol>;

// A text of a block object: its value check is the codec's (in place of the
// kind's own length test; without a codec every text is refused), and its
// longest length is what the codec answers each time (TextLengthRules), 0
// when there is no codec or the codec sets no limit.
class CodecTextProperty : public StringProperty {
 public:
  using StringProperty::StringProperty;
  uint32_t GetMaxLength() const override;
  std::unique_ptr<Property> MakeProbe() const override { return std::make_unique<CodecTextProperty>(*this); }
};

// The font of a graphic object: active and checked by its rules object (the
// text-object rules, or the rules of type id 22), not by the terminal's
// general font check.
class RulesFontProperty : public FontProperty {
 public:
  using FontProperty::FontProperty;
  bool IsValidText(std::string_view sizeText) const override;
  bool Validate() const override { return IsValidText(GetSizeText()); }
  std::unique_ptr<Property> MakeProbe() const override { return std::make_unique<RulesFontProperty>(*this); }
};
