#pragma once
// Two graphic objects that show the terminal's own clock; neither has a PLC
// signal. The analog clock is a face with hands in a square area, placed by
// its codec. The digital clock is a text field of the day of week, the date
// and the time in the formats of the project's setup clock; it keeps the
// number of characters those take (not a property: neither archived nor
// copied) and counts again whenever its block notifies its objects, after a
// dialog, a file line or a load.

#include <string>

#include "model/blocks/GrObjectClass.h"

// The date and time formats of the current project's setup clock; false when
// the project has none. The setup library installs the source; without one
// there is no setup clock.
using SetupClockFormats = bool (*)(std::string& dateFormat, std::string& timeFormat);
void SetSetupClockFormats(SetupClockFormats source);

class DGrClockAnalog : public GrObjectClass<DGrClockAnalog, DGrSquareSize> {
  JV_DECLARE_DATA_CLASS(DGrClockAnalog)

 public:
  static constexpr int kTypeId = 32;
  static constexpr uint32_t kNameId = 14620;
  static constexpr GrCodecGeometry kCodecGeometry{.setRect = true};
  static const PropertyDesc kSeconds, kFrame, kBgColor, kScaleColor, kHandColor;

  DGrClockAnalog() { FinishConstruction(); }
  static bool OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry);
  static std::span<const GrListItem> ListingItems();
  static constexpr GrAttributes<DGrClockAnalog> Attributes() {
    return {.background = &DGrClockAnalog::m_BgColor, .foreground = &DGrClockAnalog::m_ScaleColor};
  }

  BoolProperty m_Seconds{kSeconds};
  EnumProperty m_Frame{kFrame, kFrameNone};
  ColorProperty m_BgColor{kBgColor};
  ColorProperty m_ScaleColor{kScaleColor};
  ColorProperty m_HandColor{kHandColor};
};

class DGrClockDigital : public GrObjectClass<DGrClockDigital, DGrDynText> {
  JV_DECLARE_DATA_CLASS(DGrClockDigital)

 public:
  static constexpr int kTypeId = 33;
  static constexpr uint32_t kNameId = 14720;
  static const PropertyDesc kWeekday, kTime, kDate, kMan, kFrame, kTextColor, kBgColor, kAMPM;

  // The codec's defaults, then the characters counted.
  DGrClockDigital();
  static bool OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry);
  static std::span<const GrListItem> ListingItems();
  void GetTableTexts(PrintContext& ctx, GrTableTexts& texts) override;

  // Counts the characters again: 2 for the day of week, the setup clock's
  // date and time formats, one separator between the parts; 0 without a
  // setup clock.
  void NotifyUpdate() override;
  int32_t GetCountedCharacters() const { return charCount_; }
  // The characters the field shows, as the codec answers them; without a
  // codec the counted ones, one at least.
  int32_t GetCharCount() const override;
  int32_t GetFrameType() const override { return m_Frame.GetValue(); }

  int Edit(int flag) override;
  bool ImportLine(TextFileContext& ctx) override;
  void Serialize(Archive& ar) override;

  static constexpr GrAttributes<DGrClockDigital> Attributes() {
    return {.background = &DGrClockDigital::m_BgColor, .foreground = &DGrClockDigital::m_TextColor};
  }

  BoolProperty m_Weekday{kWeekday};
  BoolProperty m_Time{kTime};
  BoolProperty m_Date{kDate};
  BoolProperty m_Man{kMan};
  EnumProperty m_Frame{kFrame, kFrameNone};
  ColorProperty m_TextColor{kTextColor};
  ColorProperty m_BgColor{kBgColor};
  UIntProperty m_SecurityLevel{blockprops::kSecurityLevel};
  BoolProperty m_AMPM{kAMPM};

 private:
  int32_t charCount_ = 0;
};
