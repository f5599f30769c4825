#pragma once
// The diagram: one or two curves of points whose coordinates the PLC holds
// in registers, for each curve RegCount Y values from its Y signal and
// RegCount X values from its X signal, drawn against a Y and an X scale with
// an optional grid. How many curves there are is the terminal's: the codec
// answers the count, asked each time, and the second curve's properties are
// in the archive, the text file and the listing only while it is 2. A
// project therefore reads its diagrams under its own terminal model, which
// it reads before its blocks.

#include "model/blocks/GrObjectClass.h"

// A curve's name: checked by the codec's yes-or-no name check (in place of an
// error code), no longer than the codec's longest name.
class GraphNameProperty : public StringProperty {
 public:
  using StringProperty::StringProperty;
  bool IsValidText(std::string_view text) const override;
  uint32_t GetMaxLength() const override;
  std::unique_ptr<Property> MakeProbe() const override { return std::make_unique<GraphNameProperty>(*this); }
};

class DGrDiagram : public GrObjectClass<DGrDiagram, DGrDynFontFreeSize> {
  JV_DECLARE_DATA_CLASS(DGrDiagram)

 public:
  static constexpr int kTypeId = 34;
  static constexpr uint32_t kNameId = 14890;
  static constexpr GrCodecGeometry kCodecGeometry{.setRect = true};
  static constexpr int kCurves = 2;
  static const EnumChoiceTable kValueForms;  // 1 Line, 2 Bar
  static const EnumChoiceTable kThicknesses;  // 1 Thin, 2 Thick
  static const PropertyDesc kRegCount, kYIO, kYMinValue, kYMaxValue, kYScaleDiv, kYScaleTic, kXIO, kXMinValue,
      kXMaxValue, kXScaleDiv, kXScaleTic, kValueForm, kBgColor, kScaleColor, kCurveColor, kFrame, kGrid, kGridColor,
      kMan, kCurveThickness, kCurrentCursorIO, kCurrentCurveIO, kXEditStep, kYEditStep, kGraphName;

  DGrDiagram() { FinishConstruction(); }
  // The curves the current terminal draws: 1 or 2, 0 without a codec.
  static int GetCurveCount();
  // Entries 0 to 24, then the second curve's 25 to 31 while there are two.
  static bool OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry);

  // Valid when the codec accepts it and, in report-all mode, a curve is
  // connected (each of its signals set or not used).
  bool Validate(Property** failing) override;
  // The signals, then the registers of every curve's runs.
  bool CollectIOReferences(IOReferenceList& list) override;
  // A table row per curve and its signal lines, or the detailed listing.
  bool PrintBody(PrintContext& ctx, PrintExtent& extent, const PrintOptions& options) override;

  static constexpr GrAttributes<DGrDiagram> Attributes() {
    return {.background = &DGrDiagram::m_BgColor, .foreground = &DGrDiagram::m_ScaleColor};
  }

  // Element 0 of each array belongs to the first curve, element 1 to the
  // second.
  UIntProperty m_RegCount[kCurves] = {UIntProperty(kRegCount), UIntProperty(kRegCount)};
  IOProperty m_YIO[kCurves] = {IOProperty(kYIO), IOProperty(kYIO)};
  DoubleProperty m_YMinValue{kYMinValue};
  DoubleProperty m_YMaxValue{kYMaxValue};
  DoubleProperty m_YScaleDiv{kYScaleDiv};
  DoubleProperty m_YScaleTic{kYScaleTic};
  IOProperty m_XIO[kCurves] = {IOProperty(kXIO), IOProperty(kXIO)};
  DoubleProperty m_XMinValue{kXMinValue};
  DoubleProperty m_XMaxValue{kXMaxValue};
  DoubleProperty m_XScaleDiv{kXScaleDiv};
  DoubleProperty m_XScaleTic{kXScaleTic};
  EnumProperty m_ValueForm[kCurves] = {EnumProperty(kValueForm, 1), EnumProperty(kValueForm, 1)};
  ColorProperty m_BgColor{kBgColor};
  ColorProperty m_ScaleColor{kScaleColor};
  ColorProperty m_CurveColor[kCurves] = {ColorProperty(kCurveColor), ColorProperty(kCurveColor)};
  EnumProperty m_Frame{kFrame, kFrameNone};
  BoolProperty m_Grid{kGrid};
  ColorProperty m_GridColor{kGridColor};
  BoolProperty m_Man[kCurves] = {BoolProperty(kMan), BoolProperty(kMan)};
  EnumProperty m_CurveThickness{kCurveThickness, 1};
  IOProperty m_CurrentCursorIO{kCurrentCursorIO};
  IOProperty m_CurrentCurveIO{kCurrentCurveIO};
  UIntProperty m_XEditStep{kXEditStep};
  UIntProperty m_YEditStep{kYEditStep};
  GraphNameProperty m_GraphName[kCurves] = {GraphNameProperty(kGraphName), GraphNameProperty(kGraphName)};

 private:
  bool IsConnected(int curve) const;
  bool PrintTable(PrintContext& ctx);
  bool PrintDetails(PrintContext& ctx);
};
