#pragma once
// The two text fields of a graphic block whose text is not a signal's: the
// static text (a fixed text; a series of them continues a number at the end
// of their texts) and the message text (one text of a table of the project's
// message library, chosen by an analog signal).

#include "model/blocks/GrObjectClass.h"
#include "model/blocks/graphic/GraphicKeys.h"
#include "terminal/setup/SetupProperties.h"

class DGrStaticText : public GrObjectClass<DGrStaticText, DGrDynText> {
  JV_DECLARE_DATA_CLASS(DGrStaticText)

 public:
  static constexpr int kTypeId = 51;
  static constexpr uint32_t kNameId = 14640;
  using Keys = GraphicKeys<kTypeId>;

  DGrStaticText() { FinishConstruction(); }
  static bool OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry);
  static constexpr GrAttributes<DGrStaticText> Attributes() { return {.foreground = &DGrStaticText::m_TextColor}; }
  bool IsStatic() const override { return true; }
  bool PrintBody(PrintContext&, PrintExtent&, const PrintOptions&) override { return true; }
  bool IsPlacedByOwnValues() const override { return true; }
  int32_t GetCharCount() const override { return static_cast<int32_t>(m_Text.Get().size()); }
  // The longest text the dialog allows: as many characters of the font as
  // the screen is wide, and no more than the codec allows.
  uint32_t GetMaxTextLength() const;
  // The next text of a series continues the number at the end of the two
  // texts ("Motor 1", "Motor 2" give "Motor 3"); texts whose beginnings
  // differ give none.
  std::unique_ptr<DGrObject> NextInSeries(const DGrObject* second, bool& emptyIO, bool& clamped) const override;

  CodecTextProperty m_Text{Keys::kText};
  ColorProperty m_TextColor{Keys::kTextColor};
};

// The text of the next static text of a series: the second text's
// beginning and the number continued by the step from the first to the
// second (a "-" before the digits belongs to the number). False when the
// beginnings differ or the numbers do not fit 32 bits.
bool ContinueSeriesText(const std::string& first, const std::string& second, std::string& next);

// The message text's security level: checked by the terminal's
// security-level rules as everywhere, used where the message-text codec
// says so.
class LibTextSecurityLevel : public UIntProperty {
 public:
  using UIntProperty::UIntProperty;
  bool IsActive() const override;
  std::unique_ptr<Property> MakeProbe() const override { return std::make_unique<LibTextSecurityLevel>(*this); }
};

class DGrLibText : public GrObjectClass<DGrLibText, DGrDynText> {
  JV_DECLARE_DATA_CLASS(DGrLibText)

 public:
  static constexpr int kTypeId = 95;
  // The name of the base; the listings call it by its own.
  static constexpr uint32_t kNameId = 11168;
  static constexpr uint32_t kListingNameId = 15450;
  using Keys = GraphicKeys<kTypeId>;
  static const PropertyDesc kNo, kStartIndex, kEndIndex;

  DGrLibText() { FinishConstruction(); }
  static bool OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry);
  static std::span<const GrListItem> ListingItems();
  static constexpr GrAttributes<DGrLibText> Attributes() {
    return {.background = &DGrLibText::m_BgColor, .foreground = &DGrLibText::m_TextColor};
  }
  IOProperty* GetMainSignal() { return &m_IO; }
  // Parameters: the library table's number.
  void GetTableTexts(PrintContext& ctx, GrTableTexts& texts) override;
  bool PrintBody(PrintContext& ctx, PrintExtent& extent, const PrintOptions& options) override;

  // Positions, else the longest text of the library table, else 1.
  int32_t GetCharCount() const override;
  int32_t GetFrameType() const override { return m_Frame.GetValue(); }

  RegisterIOProperty m_IO{Keys::kIO};
  EnumProperty m_Adjust{Keys::kAdjust, 3};
  EnumProperty m_Frame{Keys::kFrame, kFrameNone};
  ColorProperty m_TextColor{Keys::kTextColor};
  ColorProperty m_BgColor{Keys::kBgColor};
  UIntProperty m_No{kNo};
  UIntProperty m_Positions{Keys::kPositions};
  LibTextSecurityLevel m_SecurityLevel{blockprops::kSecurityLevel};
  UIntProperty m_StartIndex{kStartIndex};
  UIntProperty m_EndIndex{kEndIndex};
};
