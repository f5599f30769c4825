#pragma once
// The two objects that show the state of one digital signal: the digital
// fill (a point from which the terminal fills the closed area around it in
// one of two colours) and the digital text (one of two texts). Both can be
// manoeuvrable, so that the operator sets the signal on the terminal.

#include "model/blocks/GrObjectClass.h"
#include "model/blocks/graphic/GraphicKeys.h"

class DGrDigFill : public GrObjectClass<DGrDigFill, DGrDynFixSize> {
  JV_DECLARE_DATA_CLASS(DGrDigFill)

 public:
  static constexpr int kTypeId = 35;
  static constexpr uint32_t kNameId = 14820;
  using Keys = GraphicKeys<kTypeId>;
  static const PropertyDesc kOffColor, kOnColor;

  // A point, in the project's fill pattern.
  DGrDigFill();
  static bool OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry);
  static std::span<const GrListItem> ListingItems();
  static constexpr GrAttributes<DGrDigFill> Attributes() { return {.pattern = &DGrDigFill::m_Pattern}; }
  IOProperty* GetMainSignal() { return &m_IO; }
  void GetTableTexts(PrintContext& ctx, GrTableTexts& texts) override;

  bool ContainsPoint(int32_t x, int32_t y) const override;
  bool GetHandle(int index, int& cursor, DPoint& point) const override;
  // The codec's; without one the point.
  DRect GetDrawRect() const override;
  // The point at the rectangle's corner, kept on the screen as a point.
  void SetRect(const DRect& rect) override;

  IOProperty m_IO{Keys::kIO};
  EnumProperty m_Pattern{Keys::kPattern, 1};
  BoolProperty m_Man{Keys::kMan};
  ColorProperty m_OffColor{kOffColor};
  ColorProperty m_OnColor{kOnColor};
  UIntProperty m_SecurityLevel{blockprops::kSecurityLevel};
};

class DGrDigText : public GrObjectClass<DGrDigText, DGrDynText> {
  JV_DECLARE_DATA_CLASS(DGrDigText)

 public:
  static constexpr int kTypeId = 37;
  static constexpr uint32_t kNameId = 14500;
  using Keys = GraphicKeys<kTypeId>;
  static const PropertyDesc kTextOff, kTextOn;

  DGrDigText() { FinishConstruction(); }
  // Frame a second time at the end: files carry it twice.
  static bool OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry);
  static std::span<const GrListItem> ListingItems();
  static constexpr GrAttributes<DGrDigText> Attributes() {
    return {.background = &DGrDigText::m_BgColor, .foreground = &DGrDigText::m_TextColor};
  }
  IOProperty* GetMainSignal() { return &m_IO; }
  void GetTableTexts(PrintContext& ctx, GrTableTexts& texts) override;

  bool IsPlacedByOwnValues() const override { return true; }
  // The longer text; 5 with both empty.
  int32_t GetCharCount() const override;
  int32_t GetFrameType() const override { return m_Frame.GetValue(); }

  IOProperty m_IO{Keys::kIO};
  CodecTextProperty m_TextOff{kTextOff};
  CodecTextProperty m_TextOn{kTextOn};
  BoolProperty m_Man{Keys::kMan};
  EnumProperty m_Frame{Keys::kFrame, kFrameNone};
  EnumProperty m_Adjust{Keys::kAdjust, 2};
  ColorProperty m_TextColor{Keys::kTextColor};
  ColorProperty m_BgColor{Keys::kBgColor};
  UIntProperty m_SecurityLevel{blockprops::kSecurityLevel};
};

// The characters a text field needs for its texts: the longest one, or
// `empty` when all are empty.
int32_t LongestTextLength(std::initializer_list<const StringProperty*> texts, int32_t empty);
