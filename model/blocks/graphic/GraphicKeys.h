#pragma once
// The shared keywords of a graphic-object class as the class's own keyword
// descriptions: each owned by the class's type id, so that the property asks
// that class's codec whether it is active and whether a value is valid. A
// class names the ones it has; the others are never made.

#include "model/blocks/SharedProperties.h"

template <int TypeId>
struct GraphicKeys {
  static inline const PropertyDesc kIO{.key = "IO", .ownerType = TypeId};
  static inline const PropertyDesc kMinValue = blockprops::MinValue(TypeId);
  static inline const PropertyDesc kMaxValue = blockprops::MaxValue(TypeId);
  static inline const PropertyDesc kScaleDiv = blockprops::ScaleDiv(TypeId);
  static inline const PropertyDesc kScaleTic = blockprops::ScaleTic(TypeId);
  static inline const PropertyDesc kOffset = blockprops::Offset(TypeId);
  static inline const PropertyDesc kGain = blockprops::Gain(TypeId);
  static inline const PropertyDesc kDecimals = blockprops::Decimals(TypeId);
  static inline const PropertyDesc kPositions = blockprops::Positions(TypeId);
  static inline const PropertyDesc kMan = blockprops::Man(TypeId);
  static inline const PropertyDesc kAdjust = blockprops::Adjust(TypeId);
  static inline const PropertyDesc kFrame = blockprops::Frame(TypeId);
  static inline const PropertyDesc kBgColor = blockprops::BgColor(TypeId);
  static inline const PropertyDesc kScaleColor = blockprops::ScaleColor(TypeId);
  static inline const PropertyDesc kTextColor = blockprops::TextColor(TypeId);
  static inline const PropertyDesc kNeedleColor = blockprops::NeedleColor(TypeId);
  static inline const PropertyDesc kSymbol = blockprops::Symbol(TypeId);
  static inline const PropertyDesc kSymbolOff = blockprops::SymbolOff(TypeId);
  static inline const PropertyDesc kSymbolOn = blockprops::SymbolOn(TypeId);
  static inline const PropertyDesc kPattern = blockprops::Pattern(TypeId);
  static inline const PropertyDesc kText = blockprops::Tagged("Text", kKindText, TypeId);
};
