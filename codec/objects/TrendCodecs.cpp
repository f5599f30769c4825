// The trend codecs "TR": nine codec classes over the QOV 90, R700, R710,
// R900, R910, R300 and R600 models. A variant is its record body (A to F),
// its curve count, the properties its terminal uses, the limits of its
// checks and its size rule; the rules, the validate-all, the QOV plot area,
// the R700 V1 layout and preview and the fit to the screen are shared.

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <memory>
#include <string>

#include "codec/framework/CodecBases.h"
#include "codec/framework/FieldHelpers.h"
#include "codec/objects/InstrumentParts.h"
#include "codec/objects/InstrumentSupport.h"
#include "comm/TransferFrame.h"
#include "model/blocks/BlockRules.h"
#include "model/blocks/DBlock.h"
#include "model/blocks/graphic/DGrTrend.h"
#include "model/blocks/graphic/InstrumentRules.h"
#include "model/core/DProject.h"
#include "model/core/ErrorText.h"
#include "model/core/IOProperty.h"
#include "model/core/ObjectTypeTable.h"
#include "model/core/Property.h"
#include "model/core/SizeReference.h"
#include "render/DateTimeText.h"
#include "render/GaugeGeometry.h"
#include "render/NumberFormat.h"
#include "render/PixelBackEnd.h"
#include "render/RendererA.h"
#include "render/RendererB.h"
#include "render/RendererC.h"
#include "terminal/models/ObjectProperties.h"
#include "terminal/models/TerminalModel.h"

namespace {

using namespace instrument;

// ---- What a terminal uses ----

enum TrendUse : uint32_t {
  // Each value is one bit. A variant's uses field holds the bits its terminal has, and Uses
  // answers for a single bit; the value 0 stands for a property that every terminal uses.
  kUseErase = 1u << 0,        // EraseTrendDataIO
  kUseSampleFull = 1u << 1,   // SampleFullIO, SampleFullLimit, YMinValueIO, YMaxValueIO
  kUseFrame = 1u << 2,
  kUseGridColor = 1u << 3,    // on colour models
  kUseGrid = 1u << 4,
  kUseScaling = 1u << 5,      // Gain, Offset
  kUseColors = 1u << 6,       // PlotColor, ScaleColor, BgColor, on colour models
  kUseSampleCount = 1u << 7,  // XSampleCount
  kUseValueForm = 1u << 8,
  kUseEnableName = 1u << 9,   // EnableIO, Name
};

// Chooses the field table that FieldsOf returns, and so the exact order of the record in both
// directions.
enum class Body : uint8_t { A, B, C, D, E, F };
// Says how GetHistoryBytes turns the sample count into bytes; None adds nothing to the record
// size.
enum class History : uint8_t { None, PerHundred, Rounded };
// None answers 1001 to any name; Short and Full both go to the shared name check and differ in the
// flag passed to it.
enum class NameCheck : uint8_t { None, Short, Full };
// Selects the layout and the drawing routine together, so that the fit to the screen and the
// picture can follow the same geometry.
enum class Preview : uint8_t { Qov, R700V1, R700, R300 };

// The defaults are those of a simple two-curve trend. Each constant near the end of the namespace
// names just the members that differ, so changing a default here changes every variant that leaves
// it out.
struct TrendVariant {
  Body body = Body::A;
  int curves = 2;
  uint32_t uses = 0;
  // Highest hour a time text may have. With 23 the text "24:00:00" is refused; the R-series
  // variants set 99.
  int maxHours = 23;
  uint32_t maxSamples = 4800;
  NameCheck name = NameCheck::None;
  bool enableChecked = false;  // EnableIO has the digital check
  bool sampleFullChecked = false;
  bool eraseField = false;     // body D ends with EraseTrendDataIO
  History history = History::None;
  int constantSize = 0;        // QOV90_110: every trend
  bool qov100Size = false;     // 58 + 1200 per curve and 200 samples
  // ValidateAll compares the computed record size with this as unsigned numbers, so the largest
  // uint32_t value switches the test off.
  uint32_t maxRecordSize = 65535;
  int maxTrends = 0;
  bool qov = false;
  bool laterPlotColors = false;  // curve 4 colour 10, curve 5 colour 0
  int frameDefault = 0;
  Preview preview = Preview::Qov;
  bool fitWithR700V1Layout = false;
};

// Ask for one bit at a time. The colour test compares the whole value, so a mask joining
// kUseColors with another bit would skip the question to the model and succeed as soon as one of
// its bits is set.
bool Uses(const TrendVariant& v, const TerminalModel& model, uint32_t use) {
  if (use == 0) return true;
  if ((v.uses & use) == 0) return false;
  if (use == kUseGridColor || use == kUseColors) return model.HasColors();
  return true;
}

// ---- Time texts ----

// Hours, minutes and seconds: spaces, then up to three unsigned numbers
// separated by ":", then spaces; false for anything else.
bool ParseTimeText(std::string_view text, int& hours, int& minutes, int& seconds) {
  // The results are written only on success, so a caller keeps its own values after a failure.
  // Missing trailing parts count as 0: " 1:5 " gives 1 hour, 5 minutes, 0 seconds, and "5" gives 5
  // hours. Ranges are not checked here; ValidateTimeText does that.
  size_t i = 0;
  auto spaces = [&] {
    while (i < text.size() && text[i] == ' ') ++i;
  };
  spaces();
  int parts[3] = {0, 0, 0};
  int count = 0;
  while (count < 3) {
    // Each part needs at least one digit, which refuses an empty text, ":30" and a text that ends
    // in a colon such as "1:".
    if (i >= text.size() || !std::isdigit(static_cast<unsigned char>(text[i]))) return false;
    int value = 0;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
      // Tested before the multiplication, so a part can reach 999999 at most and the int cannot
      // overflow; a seventh significant digit fails.
      if (value > 99999) return false;
      value = value * 10 + (text[i++] - '0');
    }
    parts[count++] = value;
    // No colon is taken after the third part, so "1:2:3:4" leaves ":4" behind and fails the test
    // for the end of the text.
    if (count < 3 && i < text.size() && text[i] == ':') {
      ++i;
      continue;
    }
    break;
  }
  spaces();
  if (i != text.size()) return false;
  hours = parts[0];
  minutes = parts[1];
  seconds = parts[2];
  return true;
}

// Two digits are a minimum width, so 100 hours still print in full. The buffer holds three ints of
// any value with their signs, the two colons and the end mark.
std::string NormalTime(int hours, int minutes, int seconds) {
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", hours, minutes, seconds);
  return buffer;
}

// A property that is not a duration counts as 0 seconds, so WriteBody sends 0 for it.
int32_t Seconds(const Property& p) {
  if (auto* d = dynamic_cast<const DurationProperty*>(&p)) return d->GetTimeSeconds();
  return 0;
}

// ---- The codec ----

class TrendCodec : public ClassCodec<DGrTrend>, public TrendRules, public TrendDialogRules, public ObjectDrawRules {
 public:
  using ClassCodec::ClassCodec;

  // The one class serves all the codecs; whatever differs between them comes from this variant or
  // from the owning model, and the codec itself adds no state.
  const TrendVariant& V() const { return GetFamily<TrendVariant>(); }
  bool RSeries() const { return !V().qov; }
  bool UsesBit(uint32_t use) const { return Uses(V(), GetOwner(), use); }

  int GetRecordSize(const DBase& object) const override;

  // TrendRules
  int GetChannelCount() const override { return V().curves; }
  // The base setting is passed on, not called here: FitToScreen first works out the fitted
  // rectangle and then hands it to base.
  void SetTrendRect(DGrTrend& trend, const DRect& rect, ObjectPlacementRules::BaseSetting base) const override {
    FitToScreen(trend, rect, base);
  }
  // ObjectDrawRules
  void DrawObject(CTerminalCanvas&, DBase& object, int) const override {
    // An object of another type is silently left undrawn.
    if (auto* trend = dynamic_cast<DGrTrend*>(&object)) DrawPreview(*trend);
  }

  // TrendDialogRules
  int GetCurveCount() const override { return V().curves; }
  uint32_t GetMaxNameLength() const override { return 8; }
  bool UsesFirstGenerationDialog() const override { return V().qov; }
  // Answers 0 for an accepted value, otherwise an error code. It does not ask IsUsed; ValidateAll
  // does that for the properties that depend on the terminal.
  int ValidateProperty(const Property& p) const override;
  int GetMaxTrendsInProject() const { return V().maxTrends; }
  // The project test's question.
  int GetMaxTrends() const override { return GetMaxTrendsInProject(); }
  uint32_t GetMaxRecordSize() const { return V().maxRecordSize; }
  int GetHistoryBytes(const DGrTrend& trend) const;

  bool WriteBody(TransferFrame& frame, DGrTrend& trend) const override;
  bool ReadBody(TransferFrame& frame, DGrTrend& trend) const override;
  int ValidateAll(DGrTrend& trend, Property** failing) const override;
  void SetClassDefaults(DGrTrend& trend) const override;
  // The QOV plot area of the record; true.
  bool GetPlotArea(const DGrTrend& trend, DRect& area) const;
  void DrawPreview(DGrTrend& trend) const;
  void FitToScreen(DGrTrend& trend, DRect rect, ObjectPlacementRules::BaseSetting base) const;

  // The per-property validators (the dialog's probes, and ValidateAll).
  int ValidateTimeText(const Property& p, bool nonZero) const;
  int ValidateCurveIO(const IOProperty& io) const;
  int ValidateName(const Property& name) const;
  bool IsUsed(const Property& p) const;

 private:
  // The R700 V1 layout: the plot area and the label font.
  DRect R700V1Layout(const DGrTrend& trend, const DRect& rect, int& font) const;
  // The plot area the generation's layout gives the rectangle.
  DRect LayoutOf(const DGrTrend& trend, const DRect& rect) const;
  void DrawR700V1(DGrTrend& trend, const DRect& plot, int font) const;
};

// ---- Codes ----

int CodeFromYScale(int64_t choice) {
  // Choices 1 to 4 become codes 0 to 3. In the layouts below, codes 1 and 3 make room for a scale
  // on the left, codes 2 and 3 for one on the right; any other choice falls back to 0, no scale.
  switch (choice) {
    case 2: return 1;
    case 3: return 2;
    case 4: return 3;
    default: return 0;
  }
}
// Inverse of CodeFromYScale. A code outside 1 to 3, as a damaged record may hold, becomes choice
// 1, so the property stays within the range ValidateProperty accepts.
int YScaleFromCode(int64_t code) { return code >= 1 && code <= 3 ? static_cast<int>(code) + 1 : 1; }
// Choice 2 is the flag 1 in the record; every other choice is written as 0 and comes back as
// choice 1.
int FlagFromValueForm(int64_t choice) { return choice == 2 ? 1 : 0; }
int ValueFormFromFlag(int64_t flag) { return flag == 1 ? 2 : 1; }

// ---- Record bodies ----

enum class TF : uint8_t {
  Block,     // the graphic block's number
  X, Y, Right, Bottom,
  Plot,      // the QOV plot area, four fields
  Whole,     // a double truncated to an integer (QOV)
  Double,
  Time,      // a time text as seconds
  Short,     // a number or choice
  Word,      // a colour or a count
  Curve,     // the address of a curve
  CurveType, // the type code of a curve's address
  Signal,    // a further address
  Plain,     // the property's text as it stands
  YScale,
  ValueForm,
  Zero,      // the constant 0
  Font,
};

// One step of a record. The key and index name the property for the kinds that go through P or
// Curve; the index stays -1 for a property that is not kept per curve.
struct TField {
  TF kind;
  const char* key = nullptr;
  int index = -1;
};

constexpr TField T(TF kind, const char* key = nullptr, int index = -1) { return {kind, key, index}; }

// The order of the entries is the order in the record, and WriteBody and ReadBody both walk it.
// Moving, adding or removing an entry shifts every later field and makes existing records
// unreadable. The type code follows its curve's address, so reading sets the address first and
// then the type.
const TField kBodyA[] = {
    T(TF::X), T(TF::Y), T(TF::Right), T(TF::Bottom), T(TF::Plot), T(TF::Block), T(TF::Whole, "MinValue"),
    T(TF::Whole, "MaxValue"), T(TF::Time, "XSampleInt"), T(TF::Short, "XSampleCount"), T(TF::Time, "XTimeRange"),
    T(TF::YScale), T(TF::Whole, "ScaleDiv"), T(TF::Whole, "ScaleTic"), T(TF::Time, "TimeScaleDiv"),
    T(TF::Time, "TimeScaleTic"), T(TF::Curve, "IO", 0), T(TF::CurveType, "IO", 0), T(TF::Curve, "IO", 1),
    T(TF::CurveType, "IO", 1), T(TF::ValueForm), T(TF::Short, "Frame"),
};
// Body A followed by EnableIO and Name. Here the EnableIO text goes out as it stands, while bodies
// C, D and F pass it through the terminal's address format.
const TField kBodyB[] = {
    T(TF::X), T(TF::Y), T(TF::Right), T(TF::Bottom), T(TF::Plot), T(TF::Block), T(TF::Whole, "MinValue"),
    T(TF::Whole, "MaxValue"), T(TF::Time, "XSampleInt"), T(TF::Short, "XSampleCount"), T(TF::Time, "XTimeRange"),
    T(TF::YScale), T(TF::Whole, "ScaleDiv"), T(TF::Whole, "ScaleTic"), T(TF::Time, "TimeScaleDiv"),
    T(TF::Time, "TimeScaleTic"), T(TF::Curve, "IO", 0), T(TF::CurveType, "IO", 0), T(TF::Curve, "IO", 1),
    T(TF::CurveType, "IO", 1), T(TF::ValueForm), T(TF::Short, "Frame"), T(TF::Plain, "EnableIO"),
    T(TF::Plain, "Name"),
};

// Body C's first 32 fields begin body D.
#define JV_TREND_BODY_C                                                                                          \
  T(TF::Block), T(TF::X), T(TF::Y), T(TF::Right), T(TF::Bottom), T(TF::Font), T(TF::Double, "MinValue"),         \
      T(TF::Double, "MaxValue"), T(TF::Time, "XSampleInt"), T(TF::Short, "XSampleCount"),                        \
      T(TF::Time, "XTimeRange"), T(TF::YScale), T(TF::Double, "ScaleDiv"), T(TF::Double, "ScaleTic"),            \
      T(TF::Time, "TimeScaleDiv"), T(TF::Time, "TimeScaleTic"), T(TF::Curve, "IO", 0), T(TF::Curve, "IO", 1),    \
      T(TF::Double, "Offset", 0), T(TF::Double, "Offset", 1), T(TF::Double, "Gain", 0), T(TF::Double, "Gain", 1), \
      T(TF::Zero), T(TF::Short, "Frame"), T(TF::Short, "Grid"), T(TF::Signal, "EnableIO"), T(TF::Plain, "Name"), \
      T(TF::Word, "BgColor"), T(TF::Word, "ScaleColor"), T(TF::Word, "GridColor"), T(TF::Word, "PlotColor", 0),  \
      T(TF::Word, "PlotColor", 1)
// The four further curves are appended property by property: all addresses, then all offsets,
// gains and colours. The first two curves keep their places from body C.
#define JV_TREND_BODY_D                                                                                          \
  JV_TREND_BODY_C, T(TF::Curve, "IO", 2), T(TF::Curve, "IO", 3), T(TF::Curve, "IO", 4), T(TF::Curve, "IO", 5),   \
      T(TF::Double, "Offset", 2), T(TF::Double, "Offset", 3), T(TF::Double, "Offset", 4),                        \
      T(TF::Double, "Offset", 5), T(TF::Double, "Gain", 2), T(TF::Double, "Gain", 3), T(TF::Double, "Gain", 4),  \
      T(TF::Double, "Gain", 5), T(TF::Word, "PlotColor", 2), T(TF::Word, "PlotColor", 3),                        \
      T(TF::Word, "PlotColor", 4), T(TF::Word, "PlotColor", 5), T(TF::Word, "SampleFullLimit"),                  \
      T(TF::Signal, "SampleFullIO"), T(TF::Signal, "YMinValueIO"), T(TF::Signal, "YMaxValueIO")
// Body C up to its Frame field, but without XSampleCount between the sample interval and the time
// range.
#define JV_TREND_BODY_E                                                                                          \
  T(TF::Block), T(TF::X), T(TF::Y), T(TF::Right), T(TF::Bottom), T(TF::Font), T(TF::Double, "MinValue"),         \
      T(TF::Double, "MaxValue"), T(TF::Time, "XSampleInt"), T(TF::Time, "XTimeRange"), T(TF::YScale),            \
      T(TF::Double, "ScaleDiv"), T(TF::Double, "ScaleTic"), T(TF::Time, "TimeScaleDiv"),                         \
      T(TF::Time, "TimeScaleTic"), T(TF::Curve, "IO", 0), T(TF::Curve, "IO", 1), T(TF::Double, "Offset", 0),     \
      T(TF::Double, "Offset", 1), T(TF::Double, "Gain", 0), T(TF::Double, "Gain", 1), T(TF::Zero),               \
      T(TF::Short, "Frame")

const TField kBodyC[] = {JV_TREND_BODY_C};
const TField kBodyD[] = {JV_TREND_BODY_D};
// The erase address must stay last, so that the fields before it keep the places they have in
// kBodyD.
const TField kBodyDErase[] = {JV_TREND_BODY_D, T(TF::Signal, "EraseTrendDataIO")};
const TField kBodyE[] = {JV_TREND_BODY_E};
// Extends body E at its end. XSampleCount therefore comes after Name here, not after XSampleInt as
// in bodies C and D.
const TField kBodyF[] = {JV_TREND_BODY_E,
                         T(TF::Plain, "Name"),
                         T(TF::Short, "XSampleCount"),
                         T(TF::Signal, "EnableIO"),
                         T(TF::Word, "SampleFullLimit"),
                         T(TF::Signal, "SampleFullIO"),
                         T(TF::Signal, "YMinValueIO"),
                         T(TF::Signal, "YMaxValueIO"),
                         T(TF::Signal, "EraseTrendDataIO")};

#undef JV_TREND_BODY_C
#undef JV_TREND_BODY_D
#undef JV_TREND_BODY_E

// The spans point at tables that live as long as the program, so the result may be kept.
std::span<const TField> FieldsOf(const TrendVariant& v) {
  switch (v.body) {
    case Body::A: return kBodyA;
    case Body::B: return kBodyB;
    case Body::C: return kBodyC;
    // The two tables have different lengths and so different array types; both arms need the
    // conversion to a span to give the expression one type.
    case Body::D: return v.eraseField ? std::span<const TField>(kBodyDErase) : std::span<const TField>(kBodyD);
    case Body::E: return kBodyE;
    case Body::F: return kBodyF;
  }
  return {};
}

// The lookup result is dereferenced unchecked: every key in the field tables must name a property
// the trend has, with an index it accepts.
Property& P(DGrTrend& trend, const TField& f) { return *FindObjectProperty(trend, f.key, f.index); }
// The clamp keeps the access inside the array; an entry left at the default index -1 would reach
// the first curve.
IOProperty& Curve(DGrTrend& trend, int index) { return trend.m_IO[std::clamp(index, 0, DGrTrend::kChannels - 1)]; }

// A trend without a graphic block, or a block without the "No" property, is written with block
// number 0.
int BlockNumber(const DGrTrend& trend) {
  DBlock* block = trend.GetGraphicBlock();
  const Property* no = block ? FindObjectProperty(*block, "No") : nullptr;
  return no ? static_cast<int>(PropertyNumber(*no)) : 0;
}

// Walks the variant's field table and stops at the first field the frame refuses. The fields
// before it have been written by then, so after false the frame holds a partial record.
bool TrendCodec::WriteBody(TransferFrame& frame, DGrTrend& trend) const {
  TerminalModel& m = GetOwner();
  for (const TField& f : FieldsOf(V())) {
    bool ok = true;
    switch (f.kind) {
      case TF::Block: ok = frame.WriteShort(BlockNumber(trend)); break;
      case TF::X: ok = frame.WriteShort(trend.GetRowOrX()); break;
      case TF::Y: ok = frame.WriteShort(trend.GetColOrY()); break;
      case TF::Right: ok = frame.WriteShort(trend.GetRight()); break;
      case TF::Bottom: ok = frame.WriteShort(trend.GetBottom()); break;
      // The plot area is worked out anew from the rectangle, the limits and the scale choice at
      // each write, because the trend keeps no copy of it.
      case TF::Plot: {
        DRect a;
        GetPlotArea(trend, a);
        ok = frame.WriteShort(a.Left()) && frame.WriteShort(a.Top()) && frame.WriteShort(a.Right()) &&
             frame.WriteShort(a.Bottom());
        break;
      }
      // The cast cuts towards zero: 99.9 is sent as 99 and -0.5 as 0. Reading the record back
      // therefore gives the whole number, not the value that was entered.
      case TF::Whole: ok = frame.WriteShort(static_cast<int32_t>(PropertyDouble(P(trend, f)))); break;
      case TF::Double: ok = frame.WriteDouble(PropertyDouble(P(trend, f))); break;
      case TF::Time: ok = frame.WriteLong(Seconds(P(trend, f))); break;
      case TF::Short: ok = frame.WriteShort(static_cast<int32_t>(PropertyNumber(P(trend, f)))); break;
      case TF::Word: ok = frame.WriteWord(static_cast<uint32_t>(PropertyNumber(P(trend, f)))); break;
      case TF::Curve: ok = frame.WriteText(FormatIOForTerminal(m, Curve(trend, f.index))); break;
      case TF::CurveType: ok = frame.WriteShort(CodecIOTypeCode(m, Curve(trend, f.index))); break;
      // The cast is unchecked, so a Signal entry must name an address property; the same holds for
      // the Double and Time casts in ReadBody.
      case TF::Signal: ok = frame.WriteText(FormatIOForTerminal(m, static_cast<IOProperty&>(P(trend, f)))); break;
      case TF::Plain: ok = frame.WriteText(P(trend, f).GetText()); break;
      case TF::YScale: ok = frame.WriteShort(CodeFromYScale(trend.m_YScale.GetValue())); break;
      case TF::ValueForm: ok = frame.WriteShort(FlagFromValueForm(trend.m_ValueForm.GetValue())); break;
      case TF::Zero: ok = frame.WriteShort(0); break;
      case TF::Font: ok = frame.WriteShort(m.GetFontCode(trend.Font())); break;
    }
    if (!ok) return false;
  }
  return true;
}

// Mirror of WriteBody over the same table. Every path returns true: a record that ends early is
// not an error, it just leaves defaults on the R-series or gives empty values on the QOV.
bool TrendCodec::ReadBody(TransferFrame& frame, DGrTrend& trend) const {
  TerminalModel& m = GetOwner();
  // The R-series keep the defaults of the fields a record lacks (the rest of
  // the record is absent once one field is); the QOV readers store what they
  // read, an absent field as an empty one: 0 for a number, an empty text.
  const bool keepEmpty = RSeries();
  // This has to come before the loop, since an empty or absent field is then skipped and must
  // already hold its default.
  if (RSeries()) SetClassDefaults(trend);
  for (const TField& f : FieldsOf(V())) {
    bool present = true;
    // The four plot fields are read just to move past them; GetPlotArea computes them again when
    // the trend is written. All four reads are made even when an earlier one fails.
    if (f.kind == TF::Plot) {
      uint32_t ignored = 0;
      for (int i = 0; i < 4; ++i) present = frame.ReadDword(ignored) && present;
      if (!present && keepEmpty) return true;
      continue;
    }
    if (f.kind == TF::Double) {
      double v = 0;
      present = frame.ReadDouble(v);
      const bool empty = !present || frame.LastFieldEmpty();
      // The first absent field ends an R-series record, so the remaining entries keep their
      // defaults. An empty field that is present skips just itself, as the next test shows.
      if (!present && keepEmpty) return true;
      if (empty && keepEmpty) continue;
      static_cast<DoubleProperty&>(P(trend, f)).Set(empty ? 0 : v);
      continue;
    }
    if (f.kind == TF::Curve || f.kind == TF::Signal || f.kind == TF::Plain) {
      std::string text;
      present = frame.ReadText(text);
      const bool empty = !present || frame.LastFieldEmpty();
      if (!present && keepEmpty) return true;
      if (empty && keepEmpty) continue;
      if (empty) text.clear();
      Property& target = f.kind == TF::Curve ? Curve(trend, f.index) : P(trend, f);
      // Addresses are turned from the terminal's form into the project's; a Plain text such as the
      // name is stored unchanged.
      target.SetAndGetText(f.kind == TF::Plain ? text : ParseIOFromTerminal(text));
      continue;
    }
    int32_t v = 0;
    if (f.kind == TF::Time) {
      present = frame.ReadUnsignedMagnitude(v);
    } else {
      uint32_t raw = 0;
      present = frame.ReadDword(raw);
      v = static_cast<int32_t>(raw);
    }
    if (!present && keepEmpty) return true;
    // Past the test above, an absent field can only be a QOV one and becomes 0. An empty field is
    // skipped on the R-series and becomes 0 on the QOV.
    if (!present || frame.LastFieldEmpty()) {
      if (keepEmpty) continue;
      v = 0;
    }
    switch (f.kind) {
      case TF::X: trend.SetRowOrX(v); break;
      case TF::Y: trend.SetColOrY(v); break;
      case TF::Right: trend.SetRight(v); break;
      case TF::Bottom: trend.SetBottom(v); break;
      case TF::Whole: static_cast<DoubleProperty&>(P(trend, f)).Set(v); break;
      case TF::Time: static_cast<DurationProperty&>(P(trend, f)).SetTimeSeconds(v); break;
      case TF::Short:
      case TF::Word: SetPropertyNumber(P(trend, f), v); break;
      // Works on the address that the preceding Curve entry has just stored, so the two entries
      // must stay in that order.
      case TF::CurveType: CodecSetIOTypeCode(m, Curve(trend, f.index), v); break;
      case TF::YScale: trend.m_YScale.SetValue(YScaleFromCode(v)); break;
      case TF::ValueForm: trend.m_ValueForm.SetValue(ValueFormFromFlag(v)); break;
      case TF::Font: m.SetFontFromCode(v, trend.Font()); break;
      // The block number and the constant 0 are read to keep the place in the record, then
      // dropped. The other kinds listed here were dealt with before the switch and appear to make
      // it complete.
      case TF::Block:
      case TF::Zero:
      case TF::Plot:
      case TF::Double:
      case TF::Curve:
      case TF::Signal:
      case TF::Plain: break;
    }
  }
  return true;
}

// ---- Sizes ----

int CurvesWithSignals(const DGrTrend& trend, int curves) {
  int n = 0;
  // The bound by kChannels protects the array if a variant names more curves than the trend has.
  for (int c = 0; c < std::min(curves, DGrTrend::kChannels); ++c)
    if (!trend.m_IO[c].IsEmpty()) ++n;
  return n;
}

// Bytes the terminal needs for the stored samples. Curves without an address cost nothing, and
// neither does a terminal without a sample count.
int TrendCodec::GetHistoryBytes(const DGrTrend& trend) const {
  if (!UsesBit(kUseSampleCount)) return 0;
  const int n = CurvesWithSignals(trend, V().curves);
  const int64_t count = trend.m_XSampleCount.Get();
  switch (V().history) {
    // Full hundreds plus one: 99 samples count as 1 block and 100 already as 2. With two connected
    // curves, 100 samples give 2 * 2 * 644 = 2576 bytes.
    case History::PerHundred: return static_cast<int>((count / 100 + 1) * n * 644);
    // Hundreds rounded up plus a fixed part for each curve: 100 samples are 1 block and 101 are 2.
    // With two connected curves, 100 samples give 2 * (645 + 673) = 2636 bytes.
    case History::Rounded: return static_cast<int>(n * (645 * ((count + 99) / 100) + 673));
    case History::None: break;
  }
  return 0;
}

// A trend property's cost when it differs and is used.
struct TCost {
  // Negative byte values are marks, not sizes: GetRecordSize replaces them with the model's own
  // size for that kind of value.
  const char* key;
  int bytes;        // -1 coordinate, -2 address, -3 colour
  uint32_t use = 0; // 0: always counted
  int index = -1;
};

// Properties held once per trend. Those held per curve (address, offset, gain, plot colour) are
// added in the curve loop of GetRecordSize, and the coordinates and the font separately before it.
const TCost kTrendCosts[] = {
    {"MinValue", 5}, {"MaxValue", 5}, {"ScaleDiv", 5}, {"ScaleTic", 5}, {"XSampleInt", 5},
    {"XTimeRange", 5}, {"TimeScaleDiv", 5}, {"TimeScaleTic", 5}, {"YScale", 2},
    {"ValueForm", 2, kUseValueForm}, {"Frame", 2}, {"BgColor", -3, kUseColors}, {"ScaleColor", -3, kUseColors},
    {"GridColor", -3, kUseGridColor}, {"XSampleCount", 3, kUseSampleCount}, {"EnableIO", -2, kUseEnableName},
    {"Name", 10, kUseEnableName}, {"Grid", 2, kUseGrid}, {"YMinValueIO", -2, kUseSampleFull},
    {"YMaxValueIO", -2, kUseSampleFull}, {"SampleFullLimit", 3, kUseSampleFull},
    {"SampleFullIO", -2, kUseSampleFull}, {"EraseTrendDataIO", -2, kUseErase},
};

// Three size rules: the QOV 100 formula, the constant of the other QOV codec, and for the R-series
// the sum of what differs from a fresh trend with this codec's defaults. An object that is not a
// trend gets the size without any property.
int TrendCodec::GetRecordSize(const DBase& object) const {
  const auto* trend = dynamic_cast<const DGrTrend*>(&object);
  TerminalModel& m = GetOwner();
  if (V().qov100Size) {
    if (!trend) return 58;
    // Blocks of 200 samples, rounded up: 100 samples make 1 block, 4800 make 24. With both curves
    // connected that is 58 + 2 * 1200 * 1 = 2458 bytes and 58 + 2 * 1200 * 24 = 57658 bytes.
    const int64_t blocks = (static_cast<int64_t>(trend->m_XSampleCount.Get()) + 199) / 200;
    return static_cast<int>(58 + 1200 * CurvesWithSignals(*trend, 2) * blocks);
  }
  if (V().qov) return V().constantSize;
  const int header = m.GetObjectHeaderSize() + m.GetObjectTypeSize() + 1;
  if (!trend) return 1 + header;
  // The size counts differences, so the reference must get exactly the defaults SetClassDefaults
  // gives; a default changed there changes the computed sizes of existing trends too.
  const SizeReference fresh(this, DGrTrend::kTypeId, SizeDefaults::ClassDefaults, [this](DBase& made) {
    if (auto* trend = dynamic_cast<DGrTrend*>(&made)) SetClassDefaults(*trend);
  });
  auto* reference = dynamic_cast<const DGrTrend*>(fresh.get());
  if (!reference) return 1 + header;
  // The model's sizes cover the value alone; the one byte added to each is charged with every
  // property that is counted.
  const int coord = m.GetCoordSize() + 1, io = m.GetIORefSize() + 1, colour = m.GetColorSize() + 1;
  int size = 1;
  if (trend->GetRowOrX() != reference->GetRowOrX()) size += coord;
  if (trend->GetColOrY() != reference->GetColOrY()) size += coord;
  if (trend->GetRight() != reference->GetRight()) size += coord;
  if (trend->GetBottom() != reference->GetBottom()) size += coord;
  if (PropertyDiffers(*trend, *reference, "Font")) size += 2;
  auto cost = [&](const TCost& c) {
    // A property the terminal does not use costs nothing even when its value differs from the
    // default.
    if (!UsesBit(c.use) || !PropertyDiffers(*trend, *reference, c.key, c.index)) return 0;
    return c.bytes == -1 ? coord : c.bytes == -2 ? io : c.bytes == -3 ? colour : c.bytes;
  };
  for (const TCost& c : kTrendCosts) size += cost(c);
  for (int c = 0; c < std::min(V().curves, DGrTrend::kChannels); ++c) {
    if (trend->m_IO[c].Differs(reference->m_IO[c])) size += io;
    // Offset and gain are given the use 0 and so count whenever they differ; the plot colour
    // counts on colour models alone.
    size += cost({"Offset", 5, 0, c}) + cost({"Gain", 5, 0, c}) + cost({"PlotColor", -3, kUseColors, c});
  }
  return size + header + GetHistoryBytes(*trend);
}

// ---- Rules ----

// Which query answers for a keyword (0: always used).
struct TrendKey {
  const char* key;
  uint32_t use;
};
// Only properties that depend on the terminal are listed. IsUsed takes a key that is missing here,
// such as "YScale" or "IO", as used everywhere, so a new optional property needs an entry.
constexpr TrendKey kTrendKeys[] = {
    {"EraseTrendDataIO", kUseErase}, {"SampleFullIO", kUseSampleFull}, {"SampleFullLimit", kUseSampleFull},
    {"YMaxValueIO", kUseSampleFull}, {"YMinValueIO", kUseSampleFull}, {"Frame", kUseFrame},
    {"GridColor", kUseGridColor},    {"Grid", kUseGrid},               {"Gain", kUseScaling},
    {"Offset", kUseScaling},         {"PlotColor", kUseColors},        {"ScaleColor", kUseColors},
    {"BgColor", kUseColors},         {"XSampleCount", kUseSampleCount}, {"ValueForm", kUseValueForm},
    {"EnableIO", kUseEnableName},    {"Name", kUseEnableName},
};

// Compares the whole key, so "IO" does not match "EnableIO" and "Grid" does not match "GridColor".
bool KeyIs(const Property& p, const char* key) { return std::string_view(p.GetKey()) == key; }

bool TrendCodec::IsUsed(const Property& p) const {
  for (const TrendKey& k : kTrendKeys)
    if (KeyIs(p, k.key)) return UsesBit(k.use);
  return true;
}

// Besides checking, this rewrites the property: "1:5" is accepted and stored as "01:05:00". A
// caller must expect the text of a property it passed as const to change.
int TrendCodec::ValidateTimeText(const Property& p, bool nonZero) const {
  int h = 0, m = 0, s = 0;
  if (!ParseTimeText(p.GetText(), h, m, s)) return 1043;
  if (h > V().maxHours || m > 59 || s > 59) return 1043;
  // Asked for the time range and the sample interval. The divisions and tics may be 0, which the
  // drawing code takes as no marks of that kind.
  if (nonZero && h == 0 && m == 0 && s == 0) return 1043;
  const std::string normal = NormalTime(h, m, s);
  // The check keeps the text in its normal form.
  if (p.GetText() != normal) const_cast<Property&>(p).SetAndGetText(normal);
  return 0;
}

// An empty address is accepted, as a curve may be left unconnected; CurvesWithSignals then leaves
// it out of the size.
int TrendCodec::ValidateCurveIO(const IOProperty& io) const {
  if (const int code = CheckIOReference(io)) return code;
  if (io.IsEmpty()) return 0;
  const int32_t kinds = io.GetDatatype();
  if (kinds & 0x70) return 1051;
  // A datatype suffix lifts just this last requirement; the test before it applies with or without
  // a suffix.
  if (!io.HasDatatypeSuffix() && (kinds & 0x400) == 0) return 1011;
  return 0;
}

int TrendCodec::ValidateName(const Property& name) const {
  switch (V().name) {
    case NameCheck::None: return 1001;
    case NameCheck::Short: return trendchecks::CheckName(name.GetText(), false);
    case NameCheck::Full: return trendchecks::CheckName(name.GetText(), true);
  }
  return 0;
}

// Chooses the check by the property's key. A property the variant has no check for answers 1001,
// which is why ValidateAll asks IsUsed before it tests the optional ones.
int TrendCodec::ValidateProperty(const Property& p) const {
  const TrendVariant& v = V();
  TerminalModel& m = GetOwner();
  auto* io = dynamic_cast<const IOProperty*>(&p);
  // A property that is not an address passes this check with 0.
  auto digital = [&] { return io ? CodecCheckDigitalIO(*this, *io) : 0; };
  const bool r = RSeries();
  if (KeyIs(p, "EraseTrendDataIO")) return digital();
  if (KeyIs(p, "SampleFullIO")) return v.sampleFullChecked ? digital() : 1001;
  if (KeyIs(p, "SampleFullLimit")) return v.sampleFullChecked ? 0 : 1001;
  // The conditional covers the whole "and": without the variant's flag, or for a property that is
  // not an address, the answer is 1001.
  if (KeyIs(p, "YMaxValueIO") || KeyIs(p, "YMinValueIO"))
    return v.sampleFullChecked && io ? ValidateCurveIO(*io) : 1001;
  if (KeyIs(p, "GridColor") || KeyIs(p, "PlotColor") || KeyIs(p, "ScaleColor") || KeyIs(p, "BgColor"))
    return r ? m.ValidateColor(p) : 1001;
  if (KeyIs(p, "Grid")) return r ? 0 : 1001;
  if (KeyIs(p, "Frame")) return r ? m.ValidateFrameType(p) : 1001;
  if (KeyIs(p, "Gain")) return r ? ::ValidateGain(p) : 1001;
  if (KeyIs(p, "Offset")) return r ? ValidateFloatRange(p) : 1001;
  if (KeyIs(p, "TimeScaleDiv") || KeyIs(p, "TimeScaleTic")) return ValidateTimeText(p, false);
  if (KeyIs(p, "XTimeRange") || KeyIs(p, "XSampleInt")) return ValidateTimeText(p, true);
  if (KeyIs(p, "XSampleCount"))
    return trendchecks::CheckSampleCount(static_cast<uint32_t>(PropertyNumber(p)), v.maxSamples);
  if (KeyIs(p, "ValueForm")) {
    if (r) return 1001;
    const int64_t form = PropertyNumber(p);
    return form == 1 ? 0 : form == 2 ? 1001 : 1005;
  }
  if (KeyIs(p, "YScale")) {
    // The same range that CodeFromYScale and YScaleFromCode map to and from the record.
    const int64_t scale = PropertyNumber(p);
    return scale >= 1 && scale <= 4 ? 0 : 1005;
  }
  if (KeyIs(p, "EnableIO")) return v.enableChecked ? digital() : 1001;
  if (KeyIs(p, "IO")) return io ? ValidateCurveIO(*io) : 0;
  if (KeyIs(p, "Name")) return ValidateName(p);
  // The limits and the Y divisions and tics end here. Each is acceptable alone; ValidateAll judges
  // them against one another.
  return AcceptAnyValue(p);
}

// The order decides which error the user sees when several values are wrong, and later steps rely
// on earlier ones: the scale tests need limits in the right order and valid time texts. Time
// properties may be rewritten into normal form on the way.
int TrendCodec::ValidateAll(DGrTrend& trend, Property** failing) const {
  int code = 0;
  // The first answer other than 0 ends the run and names its property.
  auto check = [&](Property& p) {
    code = ValidateProperty(p);
    if (code != 0 && failing) *failing = &p;
    return code != 0;
  };
  // The use test comes first, so a property this terminal lacks cannot fail the whole trend.
  auto checkIfUsed = [&](Property& p) { return IsUsed(p) && check(p); };
  for (int c = 0; c < std::min(V().curves, DGrTrend::kChannels); ++c)
    if (check(trend.m_IO[c]) || checkIfUsed(trend.m_PlotColor[c]) || checkIfUsed(trend.m_Offset[c]) ||
        checkIfUsed(trend.m_Gain[c]))
      return code;
  if (check(trend.m_YScale) || checkIfUsed(trend.m_ValueForm)) return code;
  if (check(trend.m_XSampleInt) || check(trend.m_XTimeRange) || check(trend.m_TimeScaleTic) ||
      check(trend.m_TimeScaleDiv))
    return code;
  // The frame type is tested along with the background colour, and so only on models with colours.
  if (IsUsed(trend.m_BgColor) && (check(trend.m_Frame) || check(trend.m_BgColor))) return code;
  if (checkIfUsed(trend.m_ScaleColor) || checkIfUsed(trend.m_Grid) || checkIfUsed(trend.m_GridColor) ||
      checkIfUsed(trend.m_Name))
    return code;
  const double lo = trend.m_MinValue.Get(), hi = trend.m_MaxValue.Get();
  // Equal limits give 1046 and reversed ones 1006; both point at the lower limit.
  if (hi <= lo) {
    if (failing) *failing = &trend.m_MinValue;
    return hi < lo ? 1006 : 1046;
  }
  // Placed before the sample count's own check, so a count that makes the record too big is
  // reported as 1025. History takes most of the space: two connected curves with 4800 samples
  // under PerHundred need 49 * 2 * 644 = 63112 of the 65535 bytes.
  if (static_cast<uint32_t>(GetRecordSize(trend)) > GetMaxRecordSize()) {
    if (failing) *failing = &trend.m_XSampleCount;
    return 1025;
  }
  if (check(trend.m_XSampleCount)) return code;
  // The Y scale as the terminal takes it: whole numbers.
  const int limit = ScreenHeight(GetOwner());
  // Makes a truncated copy with the same descriptor; the trend's own values keep their fractions.
  auto whole = [](const DoubleProperty& p) {
    return DoubleProperty(p.GetDesc(), static_cast<double>(static_cast<int64_t>(p.Get())));
  };
  {
    DoubleProperty div = whole(trend.m_ScaleDiv), tic = whole(trend.m_ScaleTic);
    DoubleProperty min = whole(trend.m_MinValue), max = whole(trend.m_MaxValue);
    Property* failed = nullptr;
    if (const int scale = CodecValidateScale(div, tic, min, max, &failed, limit)) {
      // The check reports one of the local copies, which end with this block, so the answer is
      // translated to the trend's own property; anything but the division is reported as the tic.
      if (failing) *failing = failed == &div ? static_cast<Property*>(&trend.m_ScaleDiv) : &trend.m_ScaleTic;
      return scale;
    }
  }
  const int32_t range = trend.m_XTimeRange.GetTimeSeconds();
  const int32_t tic = trend.m_TimeScaleTic.GetTimeSeconds();
  if (range < tic) {
    if (failing) *failing = &trend.m_TimeScaleTic;
    return 1048;
  }
  // The time axis is tested as a number scale from 0 to the range in seconds. With the defaults
  // that is 0 to 240 with divisions of 120 and tics of 30. The descriptor of MinValue serves just
  // to build the temporary properties.
  DoubleProperty div(trend.m_MinValue.GetDesc(), trend.m_TimeScaleDiv.GetTimeSeconds());
  DoubleProperty ticks(trend.m_MinValue.GetDesc(), tic);
  DoubleProperty zero(trend.m_MinValue.GetDesc(), 0), end(trend.m_MinValue.GetDesc(), range);
  Property* failed = nullptr;
  const int time = CodecValidateScale(div, ticks, zero, end, &failed, limit);
  // These two codes get texts of their own for the time axis. The text is loaded here, and the
  // special code tells the caller so, since the plain code would stand for the text of the value
  // scale.
  if (time == 1049 || time == 1050) {
    LoadErrorText(time == 1049 ? 61228 : 61229);
    if (failing) *failing = failed == &div ? static_cast<Property*>(&trend.m_TimeScaleDiv) : &trend.m_TimeScaleTic;
    return kErrTextAlreadySet;
  }
  if (time != 0 && failing)
    *failing = failed == &div ? static_cast<Property*>(&trend.m_TimeScaleDiv) : &trend.m_TimeScaleTic;
  return time;
}

// ---- Defaults ----

void TrendCodec::SetClassDefaults(DGrTrend& trend) const {
  TerminalModel& m = GetOwner();
  // All channels are reset, including those the variant does not offer, so no value of an earlier
  // state stays behind in them.
  for (int c = 0; c < DGrTrend::kChannels; ++c) {
    trend.m_IO[c].SetAndGetText("");
    trend.m_Gain[c].Set(1);
    trend.m_Offset[c].Set(0);
  }
  trend.m_MinValue.Set(0);
  trend.m_MaxValue.Set(100);
  trend.m_ValueForm.SetValue(1);
  trend.m_XSampleInt.SetAndGetText("00:00:10");
  trend.m_XSampleCount.Set(100);
  // The time defaults fit together: a range of 240 s holds 8 tics of 30 s and 2 divisions of 120
  // s, so TimeAxisDrawable accepts a fresh trend.
  trend.m_XTimeRange.SetAndGetText("00:04:00");
  // Choice 3 is code 2 in the record, the scale on the right.
  trend.m_YScale.SetValue(3);
  trend.m_ScaleDiv.Set(20);
  trend.m_ScaleTic.Set(10);
  trend.m_TimeScaleDiv.SetAndGetText("00:02:00");
  trend.m_TimeScaleTic.SetAndGetText("00:00:30");
  trend.m_Frame.SetValue(V().frameDefault);
  // A QOV trend keeps its position, font, name, EnableIO, grid and colours as they were; only the
  // R-series resets them.
  if (!RSeries()) return;
  // ReadBody and the size reference both start from this zero rectangle, so a coordinate costs
  // bytes as soon as it is not 0.
  trend.SetRowOrX(0);
  trend.SetColOrY(0);
  trend.SetRight(0);
  trend.SetBottom(0);
  m.SetFontFromCode(0, trend.Font());
  trend.m_Grid.Set(true);
  trend.m_EnableIO.SetAndGetText("");
  trend.m_Name.SetAndGetText("");
  trend.m_BgColor.Set(m.GetDefaultBgColor());
  trend.m_ScaleColor.Set(m.GetDefaultFgColor());
  trend.m_GridColor.Set(m.GetDefaultGridColor());
  const int colours[DGrTrend::kChannels] = {m.GetDefaultPlotColor1(), m.GetDefaultPlotColor2(), 3,
                                            V().laterPlotColors ? 10 : 2, V().laterPlotColors ? 0 : 5, 15};
  for (int c = 0; c < DGrTrend::kChannels; ++c) trend.m_PlotColor[c].Set(colours[c]);
}

// ---- Layout, preview and fit ----

bool TrendCodec::GetPlotArea(const DGrTrend& trend, DRect& area) const {
  // Cleared first, so an R-series caller gets an empty area together with the result true.
  area = DRect(0, 0, 0, 0);
  if (RSeries()) return true;
  int w = 5, h = 5;
  FontZeroCell(Generation::Qov, w, h);
  // Width of the longest limit in characters, with the minus sign and without decimals: for limits
  // -100 and 50 it is 4.
  const int d = static_cast<int>(std::max(std::to_string(static_cast<int64_t>(trend.m_MinValue.Get())).size(),
                                          std::to_string(static_cast<int64_t>(trend.m_MaxValue.Get())).size()));
  // Room for a time label: 5 characters when a division is a minute or longer, 8 when the seconds
  // have to be shown. Half a label stands out on each side of the plot.
  const int t = trend.m_TimeScaleDiv.GetTimeSeconds() > 59 ? 5 * w : 8 * w;
  const int x = trend.GetRowOrX(), y = trend.GetColOrY(), right = trend.GetRight(), bottom = trend.GetBottom();
  int left = x + t / 2, r = right - t / 2;
  const int code = CodeFromYScale(trend.m_YScale.GetValue());
  // The sum is cut to one byte before it is compared, so 260 would count as 4 and the half label
  // would win. With a cell 5 wide, x = 0, limits 0 and 100 and divisions of 120 s, the half label
  // gives 12 and the scale 3 * 5 + 4 = 19, so left becomes 19.
  if (code == 1 || code == 3) left = std::max(left, static_cast<int>(static_cast<uint8_t>(x + d * w + 4)));
  if (code == 2 || code == 3) r = std::min(r, static_cast<int>(static_cast<uint8_t>(right - d * w - 3)));
  area = DRect(left, y + 3, r, bottom - h - 3);
  return true;
}

// Starts with the font for the rectangle's height and steps down until the plot is high enough for
// it. The font found is returned through the reference, and the drawing must use that same font or
// the margins will not fit.
DRect TrendCodec::R700V1Layout(const DGrTrend& trend, const DRect& rect, int& font) const {
  const float min = static_cast<float>(trend.m_MinValue.Get()), max = static_cast<float>(trend.m_MaxValue.Get());
  const int s = trend.m_TimeScaleDiv.GetTimeSeconds();
  const int n = TermScaleLabelLength(min, max, static_cast<float>(s));
  const float d = s != 0 ? (max - min) / static_cast<float>(s) : 0.0f;
  const int code = CodeFromYScale(trend.m_YScale.GetValue());
  const bool touch = GetOwner().GetTouchKeyCodec() != nullptr;
  font = termB::TermSizeClass(rect.Bottom() - rect.Top());
  DRect plot;
  for (;;) {
    // The cell size sets every margin, so the whole plot area is worked out again for each font
    // tried.
    int w = 0, h = 0;
    termB::TermGetFontCellSize(font, w, h);
    const int half = (s >= 60 ? 5 * w : 8 * w) / 2;
    int pl = rect.Left() + half, pt = rect.Top() + 3, pr = rect.Right() - half, pb = rect.Bottom() - h - 7;
    if (code == 1 || code == 3) pl = std::max(pl, rect.Left() + n * w + 5);
    if (code == 2 || code == 3) pr = std::min(pr, rect.Right() - n * w - 5);
    if (trend.m_Frame.GetValue() != 0) pl += 5, pt += 5, pr -= 5, pb -= 5;
    // A model with a touch key codec gives up 31 pixels at the bottom; DrawR700V1 ends the outer
    // frame higher by the same amount, and the two numbers must agree.
    if (touch) pb -= 31;
    plot = DRect(pl, pt, pr, pb);
    // A range that is no number of divisions leaves the font as it is.
    if (s == 0 || d == 0 || font == 0 || static_cast<float>(pb - pt) / d >= static_cast<float>(h)) break;
    --font;
  }
  return plot;
}

DRect TrendCodec::LayoutOf(const DGrTrend& trend, const DRect& rect) const {
  int font = 0;
  switch (V().preview) {
    case Preview::Qov: {
      int top = 0, left = 0, bottom = 0, right = 0;
      // The layout functions take and return top before left, while DRect takes left before top;
      // swapping them compiles without a warning.
      termC::TermTrendLayout(static_cast<int32_t>(trend.m_MinValue.Get()), static_cast<int32_t>(trend.m_MaxValue.Get()),
                             CodeFromYScale(trend.m_YScale.GetValue()), rect.Top(), rect.Left(), rect.Bottom(),
                             rect.Right(), top, left, bottom, right, trend.m_TimeScaleDiv.GetTimeSeconds() > 59);
      return DRect(left, top, right, bottom);
    }
    case Preview::R700: {
      if (V().fitWithR700V1Layout) break;
      int top = 0, left = 0, bottom = 0, right = 0;
      termB::TermTrendLayout(static_cast<float>(trend.m_MinValue.Get()), static_cast<float>(trend.m_MaxValue.Get()),
                             CodeFromYScale(trend.m_YScale.GetValue()), rect.Top(), rect.Left(), rect.Bottom(),
                             rect.Right(), top, left, bottom, right, trend.m_TimeScaleDiv.GetTimeSeconds() > 59,
                             trend.m_Frame.GetValue() != 0, static_cast<float>(trend.m_TimeScaleDiv.GetTimeSeconds()),
                             font, GetOwner().GetTouchKeyCodec() != nullptr);
      return DRect(left, top, right, bottom);
    }
    case Preview::R700V1:
    case Preview::R300: break;
  }
  // Reached by the previews that leave the switch with break. The font is dropped, because only
  // the rectangle matters for the fit.
  return R700V1Layout(trend, rect, font);
}

void TrendCodec::FitToScreen(DGrTrend& trend, DRect rect, ObjectPlacementRules::BaseSetting base) const {
  // The layout is passed as a function, so the fit can ask for the plot area of any rectangle it
  // considers while the trend itself stays unchanged until base is called.
  base(trend, FitPlotToScreen(GetOwner(), rect, RSeries(), [&](const DRect& r) { return LayoutOf(trend, r); }));
}

// Whether the time axis and its grid can be drawn: a time range that holds
// at least one tic and one division (the terminal divides by both).
bool TimeAxisDrawable(int32_t range, int32_t division, int32_t tic) {
  if (range <= 0) return false;
  // A tic longer than the range gives 0 marks, and the drawing divides by that number: 30 s / 60 s
  // = 0. A tic or division of 0 passes, since its marks are then skipped altogether.
  if (tic != 0 && range / tic == 0) return false;
  if (division != 0 && range / division == 0) return false;
  return true;
}

// Apart from the QOV case, drawing also changes the trend: the font the layout settles on is
// stored in the object, and GetRecordSize counts a font that differs from the default.
void TrendCodec::DrawPreview(DGrTrend& trend) const {
  TerminalModel& m = GetOwner();
  const DRect rect = trend.GetRect();
  const int32_t range = trend.m_XTimeRange.GetTimeSeconds();
  const int32_t division = trend.m_TimeScaleDiv.GetTimeSeconds();
  const int32_t tic = trend.m_TimeScaleTic.GetTimeSeconds();
  const bool axis = TimeAxisDrawable(range, division, tic);
  const int code = CodeFromYScale(trend.m_YScale.GetValue());
  const float min = static_cast<float>(trend.m_MinValue.Get()), max = static_cast<float>(trend.m_MaxValue.Get());
  const float minor = static_cast<float>(trend.m_ScaleTic.Get()), major = static_cast<float>(trend.m_ScaleDiv.Get());
  const int frame = trend.m_Frame.GetValue();
  int font = 0;
  switch (V().preview) {
    case Preview::Qov: {
      int top = 0, left = 0, bottom = 0, right = 0;
      // The limits are cut to whole numbers here just as WriteBody cuts them, so the preview shows
      // the scale the terminal receives.
      termC::TermTrendLayout(static_cast<int32_t>(min), static_cast<int32_t>(max), code, rect.Top(), rect.Left(),
                             rect.Bottom(), rect.Right(), top, left, bottom, right, division > 59);
      termC::TermDrawTrend(left, top, right, bottom, static_cast<int32_t>(min), static_cast<int32_t>(max),
                           static_cast<int32_t>(minor), static_cast<int32_t>(major), code, range, division, tic, axis);
      return;
    }
    case Preview::R700V1: {
      const DRect plot = R700V1Layout(trend, rect, font);
      m.SetFontFromCode(font, trend.Font());
      DrawR700V1(trend, plot, font);
      return;
    }
    case Preview::R700: {
      int top = 0, left = 0, bottom = 0, right = 0;
      const bool touch = m.GetTouchKeyCodec() != nullptr;
      termB::TermTrendLayout(min, max, code, rect.Top(), rect.Left(), rect.Bottom(), rect.Right(), top, left, bottom,
                             right, division > 59, frame != 0, static_cast<float>(division), font, touch);
      m.SetFontFromCode(font, trend.Font());
      uint8_t pens[DGrTrend::kChannels];
      for (int c = 0; c < DGrTrend::kChannels; ++c) pens[c] = static_cast<uint8_t>(trend.m_PlotColor[c].Get());
      termB::TermDrawTrend(rect.Left(), rect.Top(), rect.Right(), rect.Bottom(), left, top, right, bottom, min, max,
                           minor, major, code, range, division, tic, axis, frame, axis && trend.m_Grid.Get(), font,
                           static_cast<int>(trend.m_BgColor.Get()), static_cast<int>(trend.m_ScaleColor.Get()),
                           static_cast<int>(trend.m_GridColor.Get()), pens, touch);
      return;
    }
    case Preview::R300: {
      int top = 0, left = 0, bottom = 0, right = 0;
      termA::TermTrendLayout(min, max, code, rect.Top(), rect.Left(), rect.Bottom(), rect.Right(), top, left, bottom,
                             right, division > 59, frame != 0, static_cast<float>(division), font);
      m.SetFontFromCode(font, trend.Font());
      termA::TermDrawTrend(rect.Left(), rect.Top(), rect.Right(), rect.Bottom(), left, top, right, bottom, min, max,
                           minor, major, code, range, division, tic, axis, frame, font);
      return;
    }
  }
}

// Draws from the outside in: frame, plot box, value scales, time axis, grid and two sample curves.
// Each step paints over the one before, so the order matters.
void TrendCodec::DrawR700V1(DGrTrend& trend, const DRect& plot, int font) const {
  TerminalModel& m = GetOwner();
  const int x = trend.GetRowOrX(), y = trend.GetColOrY(), right = trend.GetRight(), bottom = trend.GetBottom();
  const int pl = plot.Left(), pt = plot.Top(), pr = plot.Right(), pb = plot.Bottom();
  const bool touch = m.GetTouchKeyCodec() != nullptr;
  const int frame = trend.m_Frame.GetValue();
  const int bg = static_cast<int>(trend.m_BgColor.Get()), fg = static_cast<int>(trend.m_ScaleColor.Get());
  const int gridColour = static_cast<int>(trend.m_GridColor.Get());
  const double min = trend.m_MinValue.Get(), max = trend.m_MaxValue.Get();
  const double minor = trend.m_ScaleTic.Get(), major = trend.m_ScaleDiv.Get();
  int cw = 0, ch = 0;
  termB::TermGetFontCellSize(font, cw, ch);
  if (frame != 0) termB::TermDrawBevelBox(x, y, right, touch ? bottom - 31 : bottom, bg, 1, 2, frame == 1);
  // The box lies one pixel outside the plot, which keeps its edge clear of the curves and grid
  // lines.
  termB::TermDrawBevelBox(pl - 1, pt - 1, pr + 1, pb + 1, bg, frame == 0, 1, frame == 2);
  const int code = CodeFromYScale(trend.m_YScale.GetValue());
  if (code == 1 || code == 3)
    termB::TermDrawScale(pl - 1, pt, pr, pb, static_cast<float>(min), static_cast<float>(max),
                         static_cast<float>(minor), static_cast<float>(major), 0, 0, 0, font, fg);
  if (code == 2 || code == 3)
    termB::TermDrawScale(pl, pt, pr + 1, pb, static_cast<float>(min), static_cast<float>(max),
                         static_cast<float>(minor), static_cast<float>(major), 0, 1, 0, font, fg);
  // 64-bit values keep the products of mark number, width and seconds below from overflowing.
  const int64_t t = trend.m_XTimeRange.GetTimeSeconds(), s = trend.m_TimeScaleDiv.GetTimeSeconds(),
                k = trend.m_TimeScaleTic.GetTimeSeconds();
  const int64_t w = pr - pl;
  constexpr int64_t kEnd = 82800;  // the axis ends at 23:00:00
  // A time range that holds no tic or division has no time axis and no grid.
  const bool axis = TimeAxisDrawable(static_cast<int32_t>(t), static_cast<int32_t>(s), static_cast<int32_t>(k));
  const int a = pb + 2;
  if (axis && (k != 0 || s != 0)) {
    // Without a frame there is no background of its own under the axis, so the colour is taken
    // from a pixel already on the screen at the trend's left edge.
    const int background = frame != 0 ? bg : TermGetPixel(x, a + 4);
    TermFillRect(pl, a, pr, a + 4, background);
    const int inset = frame != 0 ? 2 : 0;
    if (s != 0) TermFillRect(x + inset, a + 5, right - inset, a + 5 + ch, background);
    // The mark loops run past both ends of the plot on purpose; this limit cuts off what falls
    // outside.
    TermSetLimitRect(pl, pt, pr, a + 4);
    // Mark counts from object values are bounded as the renderers' time
    // axes bound them: a count past kMaxMarkCount draws none of its marks.
    auto bounded = [](int64_t count) { return count + 1 <= static_cast<int64_t>(kMaxMarkCount); };
    if (k != 0 && bounded(t / k)) {
      // Marks stand at round times, so they move left by the part of a tic left over at the axis
      // end. For tics of 420 s, 82800 leaves a remainder of 60; with a width of 200 and a range of
      // 2400 s that is 60 * 200 / 2400 = 5 pixels. The loop draws two marks more than n to fill
      // the right end after the shift.
      const int64_t n = t / k, o = (kEnd % k) * w / t;
      for (int64_t i = 0; i <= n + 1; ++i)
        TermDrawVerticalLine(static_cast<int>(pl + (i * w) / n - o), a, 2, fg);
    }
    if (s != 0 && bounded(t / s)) {
      const int64_t count = t / s, c = kEnd % s, o = c * w / t;
      for (int64_t i = 0; i <= count + 1; ++i) {
        const int pk = static_cast<int>(pl + (i * w) / count - o);
        // The limit changes twice per division: marks are held to the plot, labels to the full
        // width of the trend, as they reach beyond the plot by half their length.
        TermSetLimitRect(pl, pt, pr, a + 4);
        TermDrawVerticalLine(pk, a, 3, fg);
        TermSetLimitRect(x, a + 5, right, a + 5 + ch);
        // Counts back from the axis end. With a range of 240 s and divisions of 120 s the labels
        // are 22:56, 22:58 and 23:00; the extra one after them lies past the right end of the
        // plot.
        const std::string label =
            TermFormatTimeOfDay(static_cast<uint32_t>(kEnd - count * s - c + i * s), s >= 60);
        termB::TermDrawString(pk - static_cast<int>(label.size()) * cw / 2, a + 5, label.c_str(), font, kNoColour,
                              fg);
      }
    }
    // Without this the grid and curves drawn next would be cut to the last label's strip.
    TermClearLimitRect();
  }
  if (axis && trend.m_Grid.Get()) {
    if (k != 0) {
      const int64_t n = t / k, o = (kEnd % k) * w / t;
      // When the lines would stand closer than about two pixels, only a few are drawn. With a
      // width of 200 and 120 tics, 122 exceeds 100, so every 30th line is used.
      const int64_t step = n + 2 > w / 2 ? std::max<int64_t>((n + 2) / 4, 1) : 1;
      for (int64_t i = 0; i < n + 2; i += step) {
        const int64_t p = pl + (i * w) / n - o;
        // Lines that would fall on the box edge or outside it are left out; no limit rectangle is
        // set at this point.
        if (p > pl && p < pr) TermDrawVerticalLine(static_cast<int>(p), pt, pb - pt + 1, gridColour);
      }
    }
    if (minor != 0 || major != 0) {
      const double step = minor != 0 ? minor : major;
      const double r = (max - min) / step;
      if (r > 1 && r < 65536)
        for (int i = 1; i < r; ++i)
          TermDrawHorizontalLine(pl, static_cast<int>(pb - i * (pb - pt) / r), pr, gridColour);
    }
  }
  // Two fixed sample lines stand for the curves, enough for the two-curve variant this drawing
  // serves. With pt = 0 and pb = 80, the first runs from 20 to 60 and the second from 60 to 40.
  const int q = (pb - pt) / 4;
  termB::TermDrawLine(pl + 1, pt + q, pr - 1, pb - q, static_cast<int>(trend.m_PlotColor[0].Get()));
  termB::TermDrawLine(pl + 1, pb - q, pr - 1, pt + 2 * q, static_cast<int>(trend.m_PlotColor[1].Get()));
}

// ---- The rules as the framework asks them ----

bool UsedByTrend(const RecordCodec& codec, const Property& p) {
  // The cast is unchecked, so kTrendRules may be attached only to descriptions whose codec is a
  // TrendCodec; the same goes for CheckByTrend.
  return static_cast<const TrendCodec&>(codec).IsUsed(p);
}
int CheckByTrend(const RecordCodec& codec, const Property& p) {
  return static_cast<const TrendCodec&>(codec).ValidateProperty(p);
}
// Every rule asks the codec both whether the property is used and whether its value is good. It is
// kept out of the framework's validate-all because TrendCodec::ValidateAll makes these checks in
// an order of its own.
constexpr PropertyRule Rule(const char* key) {
  return {.key = key, .usage = Usage::If, .usedIf = &UsedByTrend, .check = ValueCheck::Custom,
          .custom = &CheckByTrend, .inValidateAll = false};
}
// The limits and the Y divisions and tics have no rule here, as they are judged together in
// ValidateAll.
const PropertyRule kTrendRules[] = {
    Rule("EraseTrendDataIO"), Rule("SampleFullIO"), Rule("SampleFullLimit"), Rule("YMaxValueIO"),
    Rule("YMinValueIO"),      Rule("Frame"),        Rule("GridColor"),       Rule("Grid"),
    Rule("Gain"),             Rule("Offset"),       Rule("PlotColor"),       Rule("ScaleColor"),
    Rule("BgColor"),          Rule("TimeScaleDiv"), Rule("TimeScaleTic"),    Rule("XTimeRange"),
    Rule("XSampleCount"),     Rule("XSampleInt"),   Rule("ValueForm"),       Rule("YScale"),
    Rule("EnableIO"),         Rule("IO"),           Rule("Name"),
};

// ---- The codec classes ----

constexpr uint32_t kRUses = kUseFrame | kUseGridColor | kUseScaling | kUseColors;
// Also carries the sample count and EnableIO with Name, so the variants that include it need not
// list those bits.
constexpr uint32_t kSampleFull = kUseSampleFull | kUseSampleCount | kUseEnableName;

constexpr TrendVariant kQov100{.body = Body::A, .uses = kUseSampleCount | kUseValueForm, .qov100Size = true,
                               .qov = true};
constexpr TrendVariant kQov110{.body = Body::B, .uses = kUseSampleCount | kUseValueForm | kUseEnableName,
                               .name = NameCheck::Short, .enableChecked = true, .constantSize = 70, .qov = true};
constexpr TrendVariant kR700V1{.body = Body::C, .uses = kRUses | kUseGrid | kUseSampleCount | kUseEnableName,
                               .maxHours = 99, .name = NameCheck::Full, .enableChecked = true,
                               .history = History::PerHundred, .frameDefault = 1, .preview = Preview::R700V1,
                               .fitWithR700V1Layout = true};
// The first variant with six curves. Its record size limit is the largest value, so the history of
// six curves cannot trigger error 1025.
constexpr TrendVariant kR700V2{.body = Body::D, .curves = 6, .uses = kRUses | kUseGrid | kSampleFull,
                               .maxHours = 99, .name = NameCheck::Full, .enableChecked = true,
                               .sampleFullChecked = true, .history = History::Rounded,
                               .maxRecordSize = std::numeric_limits<uint32_t>::max(), .frameDefault = 1,
                               .preview = Preview::R700};
// kUseErase and eraseField belong together: the first makes the erase address count in the size
// and the use test, the second puts it into the record.
constexpr TrendVariant kR700V4{.body = Body::D, .curves = 6, .uses = kRUses | kUseGrid | kSampleFull | kUseErase,
                               .maxHours = 99, .name = NameCheck::Full, .enableChecked = true,
                               .sampleFullChecked = true, .eraseField = true, .history = History::Rounded,
                               .maxRecordSize = std::numeric_limits<uint32_t>::max(), .frameDefault = 1,
                               .preview = Preview::R700};
// Differs from kR700V4 in the higher sample limit and in the default colours of the fourth and
// fifth curves.
constexpr TrendVariant kR700V5{.body = Body::D, .curves = 6, .uses = kRUses | kUseGrid | kSampleFull | kUseErase,
                               .maxHours = 99, .maxSamples = 13000, .name = NameCheck::Full, .enableChecked = true,
                               .sampleFullChecked = true, .eraseField = true, .history = History::Rounded,
                               .maxRecordSize = std::numeric_limits<uint32_t>::max(), .laterPlotColors = true,
                               .frameDefault = 1, .preview = Preview::R700};
// Has no sample count use, so GetHistoryBytes gives 0 and the record size is just the header and
// the differing properties.
constexpr TrendVariant kR300V1{.body = Body::E, .uses = kRUses, .maxHours = 99, .name = NameCheck::Full,
                               .enableChecked = true, .maxTrends = 10, .preview = Preview::R300,
                               .fitWithR700V1Layout = true};
constexpr TrendVariant kR600V4{.body = Body::F, .uses = kRUses | kSampleFull | kUseErase, .maxHours = 99,
                               .name = NameCheck::Full, .enableChecked = true, .history = History::PerHundred,
                               .maxTrends = 10, .preview = Preview::R300, .fitWithR700V1Layout = true};

// The root description supplies the code and the rules; the later ones name it directly or through
// another as their base and bring their own variant.
const CodecDescription kTrendQov100{.code = "TR", .rules = kTrendRules, .family = &kQov100};
const CodecDescription kTrendQov110{.base = &kTrendQov100, .family = &kQov110};
const CodecDescription kTrendR700V1{.base = &kTrendQov110, .family = &kR700V1};
// Names no variant of its own and so works with that of its base, kR700V1.
const CodecDescription kTrendR710V1_10{.base = &kTrendR700V1};
const CodecDescription kTrendR700V2{.base = &kTrendQov110, .family = &kR700V2};
const CodecDescription kTrendR700V4{.base = &kTrendQov110, .family = &kR700V4};
const CodecDescription kTrendR700V5{.base = &kTrendQov110, .family = &kR700V5};
const CodecDescription kTrendR300V1{.base = &kTrendQov110, .family = &kR300V1};
const CodecDescription kTrendR600V4{.base = &kTrendQov110, .family = &kR600V4};

// The description is a template argument, so each one yields a separate function whose address
// fits the table below.
template <const CodecDescription& D>
std::unique_ptr<RecordCodec> Make(TerminalModel& owner) {
  return MakeDescribedCodec<D, TrendCodec>(owner);
}

// Pairs each codec class name with its factory. A codec missing from this table is not offered by
// TrendCodecFamilies.
constexpr BuiltCodecFamily kFamilies[] = {
    {"DGrTrendCodecQOV90_100", &Make<kTrendQov100>}, {"DGrTrendCodecQOV90_110", &Make<kTrendQov110>},
    {"DGrTrendCodecR700V1", &Make<kTrendR700V1>},    {"DGrTrendCodecR710V1_10", &Make<kTrendR710V1_10>},
    {"DGrTrendCodecR700V2", &Make<kTrendR700V2>},    {"DGrTrendCodecR700V4", &Make<kTrendR700V4>},
    {"DGrTrendCodecR700V5", &Make<kTrendR700V5>},    {"DGrTrendCodecR300V1", &Make<kTrendR300V1>},
    {"DGrTrendCodecR600V4", &Make<kTrendR600V4>},
};

}  // namespace

// The one function here visible outside; the span refers to a constant table that exists for the
// whole run.
std::span<const BuiltCodecFamily> TrendCodecFamilies() { return kFamilies; }
