#pragma once
// Four graphic objects that show one analog PLC signal against a scale: the
// bar graph, the slide (a scale with a button, manoeuvrable when Man is set),
// the speedometer (a needle on a circular dial) and the VU meter. The value v
// read from the PLC is shown as Offset + Gain * v on a scale from MinValue to
// MaxValue with divisions and ticks. All four are placed by their codec,
// which gives the scale the room it needs.

#include "model/blocks/GrObjectClass.h"
#include "model/blocks/graphic/GraphicKeys.h"

// What the four share: the scale members, the signal that must be set, the
// background and scale colours as the editor's attributes, the placing by
// the codec and the table row (signal, then the range with its scaling).
template <class Derived, int TypeId>
class GrAnalogInstrument : public GrObjectClass<Derived, DGrDynFontFreeSize> {
 public:
  bool IsPlacedByOwnValues() const override { return true; }
  using Keys = GraphicKeys<TypeId>;
  static constexpr int kTypeId = TypeId;
  static constexpr GrCodecGeometry kCodecGeometry{.setRect = true};

  IOProperty* GetMainSignal() { return &m_IO; }
  void GetTableTexts(PrintContext& ctx, GrTableTexts& texts) override {
    texts.signal = grrecipe::SignalText(*this, ctx, m_IO);
    texts.name = grrecipe::RangeText(m_MinValue, m_MaxValue, m_Offset.Get(), m_Gain.Get());
  }
  static constexpr GrAttributes<Derived> Attributes() {
    return {.background = &GrAnalogInstrument::m_BgColor, .foreground = &GrAnalogInstrument::m_ScaleColor};
  }

  IOProperty m_IO{Keys::kIO};
  DoubleProperty m_MinValue{Keys::kMinValue};
  DoubleProperty m_MaxValue{Keys::kMaxValue};
  DoubleProperty m_ScaleDiv{Keys::kScaleDiv};
  DoubleProperty m_ScaleTic{Keys::kScaleTic};
  DoubleProperty m_Offset{Keys::kOffset};
  DoubleProperty m_Gain{Keys::kGain};
  EnumProperty m_Frame{Keys::kFrame, kFrameNone};
  ColorProperty m_BgColor{Keys::kBgColor};
  ColorProperty m_ScaleColor{Keys::kScaleColor};
};

class DGrAnaBar : public GrAnalogInstrument<DGrAnaBar, 24> {
  JV_DECLARE_DATA_CLASS(DGrAnaBar)

 public:
  static constexpr uint32_t kNameId = 14540;
  // The bar also draws beyond its rectangle.
  static constexpr GrCodecGeometry kCodecGeometry{.setRect = true, .drawRect = true};
  static const EnumChoiceTable kDirections;  // 1 Up, 2 Down, 3 Right, 4 Left
  static const EnumChoiceTable kIndicators;  // 1 None, 2 MinMax, 3 Max, 4 Min
  static const PropertyDesc kDirection, kScale, kBox, kIndicator, kPattern, kFillColor;

  // The codec's defaults, then the project's fill pattern.
  DGrAnaBar();
  static bool OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry);
  static std::span<const GrListItem> ListingItems();
  static constexpr GrAttributes<DGrAnaBar> Attributes() {
    return {.pattern = &DGrAnaBar::m_Pattern, .background = &DGrAnaBar::m_BgColor,
            .foreground = &DGrAnaBar::m_ScaleColor};
  }

  EnumProperty m_Direction{kDirection, 1};
  BoolProperty m_Scale{kScale};
  BoolProperty m_Box{kBox};
  EnumProperty m_Indicator{kIndicator, 2};
  EnumProperty m_Pattern{kPattern, 1};
  ColorProperty m_FillColor{kFillColor};
};

class DGrAnaSlide : public GrAnalogInstrument<DGrAnaSlide, 27> {
  JV_DECLARE_DATA_CLASS(DGrAnaSlide)

 public:
  static constexpr uint32_t kNameId = 14580;
  static const EnumChoiceTable kDirections;  // 1 Up, 2 Right: a slide has two
  static const PropertyDesc kDirection, kMan, kButtonColor;

  DGrAnaSlide() { FinishConstruction(); }
  static bool OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry);
  static std::span<const GrListItem> ListingItems();
  // The range ends with " MAN" for a manoeuvrable slide (and " " when not).
  void GetTableTexts(PrintContext& ctx, GrTableTexts& texts) override;

  EnumProperty m_Direction{kDirection, 1};
  BoolProperty m_Man{kMan};
  ColorProperty m_ButtonColor{kButtonColor};
  UIntProperty m_SecurityLevel{blockprops::kSecurityLevel};
};

class DGrAnaSMeter : public GrAnalogInstrument<DGrAnaSMeter, 28> {
  JV_DECLARE_DATA_CLASS(DGrAnaSMeter)

 public:
  static constexpr uint32_t kNameId = 14600;
  static const PropertyDesc kAngle;

  // The codec's defaults, then the rectangle fitted to the dial.
  DGrAnaSMeter();
  static bool OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry);
  static std::span<const GrListItem> ListingItems();
  // Sets the rectangle of the dial that fits the current rectangle (the
  // codec's dial geometry); nothing without a codec that knows dials.
  void FitRectToDial();

  UIntProperty m_Angle{kAngle};
  ColorProperty m_NeedleColor{Keys::kNeedleColor};
};

class DGrAnaVU : public GrAnalogInstrument<DGrAnaVU, 29> {
  JV_DECLARE_DATA_CLASS(DGrAnaVU)

 public:
  static constexpr uint32_t kNameId = 14520;
  static const PropertyDesc kValueForm;

  DGrAnaVU() { FinishConstruction(); }
  // Frame a second time after the colours: files carry it twice.
  static bool OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry);
  static std::span<const GrListItem> ListingItems();

  // The codec's defaults set the value form; without a codec it is linear.
  EnumProperty m_ValueForm{kValueForm, 1};
  ColorProperty m_NeedleColor{Keys::kNeedleColor};
};
