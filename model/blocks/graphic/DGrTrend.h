#pragma once
// The trend: records up to six analog PLC signals (channels) over time on the
// terminal and draws them as curves in a rectangle with a Y scale, a time
// axis, a grid and a frame. A channel is its address, plot colour, gain and
// offset; the object always holds six, and the terminal's codec says how many
// are recorded (2 or 6). Channels 0 and 1 come first in files and channels 2
// to 5 after the grid, as existing project files have them.

#include <string>
#include <string_view>

#include "model/blocks/GrObjectClass.h"

// A duration of hours, minutes and seconds as text, checked (and limited in
// length) by the codec.
class DurationProperty : public CodecTextProperty {
 public:
  using CodecTextProperty::CodecTextProperty;
  // Three numbers are kept with two digits each ("1:2:3" is "01:02:03");
  // another text is kept as it is.
  void FromString(std::string_view text) override;
  std::unique_ptr<Property> MakeProbe() const override { return std::make_unique<DurationProperty>(*this); }

  // The text read with "%d:%d:%d" as seconds; and seconds written back.
  int32_t GetTimeSeconds() const;
  void SetTimeSeconds(int32_t seconds);

  // Hours, minutes and seconds of a text of three numbers separated by ":";
  // false for any other text.
  static bool Parse(std::string_view text, int& hours, int& minutes, int& seconds);
};

class DGrTrend : public GrObjectClass<DGrTrend, DGrDynFontFreeSize> {
  JV_DECLARE_DATA_CLASS(DGrTrend)

 public:
  static constexpr int kTypeId = 54;
  static constexpr uint32_t kNameId = 14560;
  static constexpr int kChannels = 6;
  static const EnumChoiceTable kYScales;  // 1 None ("Off"), 2 Left, 3 Right, 4 Both
  static const PropertyDesc kName, kIO, kEnableIO, kMinValue, kYMinValueIO, kMaxValue, kYMaxValueIO, kValueForm,
      kXSampleInt, kXSampleCount, kXTimeRange, kYScale, kScaleDiv, kScaleTic, kTimeScaleDiv, kTimeScaleTic, kFrame,
      kBgColor, kScaleColor, kPlotColor, kGain, kOffset, kGrid, kGridColor, kSampleFullLimit, kSampleFullIO,
      kEraseTrendDataIO;

  DGrTrend() { FinishConstruction(); }
  static bool OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry);

  // The channels the current terminal records: 2 or 6, 0 without a codec.
  static int GetChannelCount();
  // Whether another trend in a graphic block of the current project is named
  // so (exactly); an empty name never is.
  static bool IsNameUsedElsewhere(const DGrTrend& trend, std::string_view name);
  // How many trends of the current project are named so.
  static int CountTrendsNamed(std::string_view name);

  // The codec's check, then, in report-all mode, an address on one of the
  // recorded channels.
  bool Validate(Property** failing) override;
  // The base's pass, the addresses of the channels the new terminal does not
  // record cleared (their colours, gains and offsets kept), then the
  // properties it lacks reset.
  bool RemoveUnsupported(bool remove) override;
  // The text file holds the addresses of the recorded channels only: the
  // others are cleared when the file is read (above).
  bool ExportProperties(TextFileContext& ctx) override;
  // The project's defaults, each plot colour from its own entry.
  bool ApplyDefaultColors() override;
  // The codec places and sizes the trend.
  void SetRect(const DRect& rect) override;
  bool PrintBody(PrintContext& ctx, PrintExtent& extent, const PrintOptions& options) override;

  static constexpr GrAttributes<DGrTrend> Attributes() {
    return {.background = &DGrTrend::m_BgColor, .foreground = &DGrTrend::m_ScaleColor};
  }

  CodecTextProperty m_Name{kName};
  IOProperty m_IO[kChannels] = {IOProperty(kIO), IOProperty(kIO), IOProperty(kIO),
                                IOProperty(kIO), IOProperty(kIO), IOProperty(kIO)};
  IOProperty m_EnableIO{kEnableIO};
  DoubleProperty m_MinValue{kMinValue};
  IOProperty m_YMinValueIO{kYMinValueIO};
  DoubleProperty m_MaxValue{kMaxValue};
  IOProperty m_YMaxValueIO{kYMaxValueIO};
  EnumProperty m_ValueForm{kValueForm, 1};
  DurationProperty m_XSampleInt{kXSampleInt};
  UIntProperty m_XSampleCount{kXSampleCount};
  DurationProperty m_XTimeRange{kXTimeRange};
  EnumProperty m_YScale{kYScale, 3};
  DoubleProperty m_ScaleDiv{kScaleDiv};
  DoubleProperty m_ScaleTic{kScaleTic};
  DurationProperty m_TimeScaleDiv{kTimeScaleDiv};
  DurationProperty m_TimeScaleTic{kTimeScaleTic};
  EnumProperty m_Frame{kFrame, kFrameNone};
  ColorProperty m_BgColor{kBgColor};
  ColorProperty m_ScaleColor{kScaleColor};
  ColorProperty m_PlotColor[kChannels] = {ColorProperty(kPlotColor), ColorProperty(kPlotColor),
                                          ColorProperty(kPlotColor), ColorProperty(kPlotColor),
                                          ColorProperty(kPlotColor), ColorProperty(kPlotColor)};
  DoubleProperty m_Gain[kChannels] = {DoubleProperty(kGain), DoubleProperty(kGain), DoubleProperty(kGain),
                                      DoubleProperty(kGain), DoubleProperty(kGain), DoubleProperty(kGain)};
  DoubleProperty m_Offset[kChannels] = {DoubleProperty(kOffset), DoubleProperty(kOffset), DoubleProperty(kOffset),
                                        DoubleProperty(kOffset), DoubleProperty(kOffset), DoubleProperty(kOffset)};
  BoolProperty m_Grid{kGrid};
  ColorProperty m_GridColor{kGridColor};
  UIntProperty m_SampleFullLimit{kSampleFullLimit};
  IOProperty m_SampleFullIO{kSampleFullIO};
  IOProperty m_EraseTrendDataIO{kEraseTrendDataIO};

 private:
  bool PrintTable(PrintContext& ctx);
  bool PrintDetails(PrintContext& ctx);
};

// The checks of a trend's values that the trend codecs make, each codec with
// the limits of its terminal generation. Error codes as ErrorText takes them.
namespace trendchecks {

// "DATABUFF" 1077; 9 characters or more 1013; a character other than a
// letter, a digit or "_" 1040. The R-series also refuse an empty name (1037)
// and a name that another trend of the project has (1055): another than the
// trend when one is given, else a second one.
int CheckName(std::string_view name, bool rSeries, const DGrTrend* trend = nullptr);
// A time text: hours up to maxHours, minutes and seconds up to 59, and not
// all zero unless zero is allowed; 1043 otherwise.
int CheckTime(std::string_view text, int maxHours, bool zeroAllowed);
// At least 1 (1018) and at most the maximum (1004).
int CheckSampleCount(uint32_t count, uint32_t maximum);

}  // namespace trendchecks
