// The diagram codecs "DG": six codec classes over the QOV 90 110, R700,
// R710, R300, R600, R900 and R910 models. A variant is its record body (Q,
// R, S, or R with the second curve's extension T), its curve count and the
// properties its terminal uses; the checks, validate-all, sizes, preview
// and fit are shared.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "codec/framework/CodecBases.h"
#include "codec/framework/FieldHelpers.h"
#include "codec/objects/InstrumentParts.h"
#include "codec/objects/InstrumentSupport.h"
#include "comm/TransferFrame.h"
#include "model/blocks/BlockRules.h"
#include "model/blocks/graphic/DGrDiagram.h"
#include "model/blocks/graphic/InstrumentRules.h"
#include "model/core/IOProperty.h"
#include "model/core/ObjectTypeTable.h"
#include "model/core/Property.h"
#include "model/core/SizeReference.h"
#include "render/RendererA.h"
#include "render/RendererB.h"
#include "render/RendererC.h"
#include "terminal/models/ObjectProperties.h"
#include "terminal/models/TerminalModel.h"

namespace {

using namespace instrument;

// The usage queries that can answer no.
enum DiagramUse : uint32_t {
  kUseGraphName = 1u << 0,   // GraphName, CurveThickness
  kUseOperator = 1u << 1,    // YEditStep, XEditStep, CurrentCurveIO, CurrentCursorIO
  kUseMan = 1u << 2,
  kUseGrid = 1u << 3,
  kUseFrame = 1u << 4,
  kUseColors = 1u << 5,      // GridColor, CurveColor, ScaleColor, BgColor, on colour models
};

// Picks the field table in Fields. S is the plain R-series body up to Frame, R continues S with
// colours and grid, and Q has the plot area in place of a font and ends after the axes.
enum class DBody : uint8_t { Q, R, S };

// The defaults describe the one-curve QOV terminal, so the constants further down name little more
// than what differs from it.
struct DiagramVariant {
  DBody body = DBody::Q;
  int curves = 1;
  uint32_t uses = 0;
  // False makes RSeries true, which decides far more than the record: how short or empty fields
  // are read, how the size is counted, which checks apply and which renderer lays out the plot.
  bool qov = true;
  // The value SetClassDefaults gives Frame. It also matters when reading, because an R-series
  // record that leaves Frame empty ends up with this value.
  int frameDefault = 1;
  bool rendererA = false;  // the R300 and R600 preview
};

// ---- Record fields ----

enum class DF : uint8_t {
  X, Y, Right, Bottom,
  Plot,       // the QOV plot area, four fields
  Font,
  Word,       // a count, colour or step
  Double,
  Signal,     // an address
  ValueForm,  // 1 for bars
  Thickness,  // 1 for thick
  Short,      // Frame, Grid
  Text,
  Dropped,    // read and not kept (the R300 reader's field after Frame)
};

// One step of a record. The key names the property that Member fetches, and the index picks the
// curve; -1 marks a property that is not kept per curve. Position and font kinds need no key
// because they go through the object's own accessors.
struct DField {
  DF kind;
  const char* key = nullptr;
  int index = -1;
};

constexpr DField Df(DF kind, const char* key = nullptr, int index = -1) { return {kind, key, index}; }

// The order of the entries is the order of the fields in the record, since WriteBody and ReadBody
// both walk the finished table. Moving an entry here changes the QOV and the R-series records
// alike.
#define JV_DIAGRAM_AXES                                                                                       \
  Df(DF::Word, "RegCount", 0), Df(DF::Signal, "YIO", 0), Df(DF::Double, "YMinValue"),                         \
      Df(DF::Double, "YMaxValue"), Df(DF::Double, "YScaleDiv"), Df(DF::Double, "YScaleTic"),                   \
      Df(DF::Signal, "XIO", 0), Df(DF::Double, "XMinValue"), Df(DF::Double, "XMaxValue"),                      \
      Df(DF::Double, "XScaleDiv"), Df(DF::Double, "XScaleTic"), Df(DF::ValueForm, "ValueForm", 0)
#define JV_DIAGRAM_BODY_S                                                                                     \
  Df(DF::X), Df(DF::Y), Df(DF::Right), Df(DF::Bottom), Df(DF::Font), JV_DIAGRAM_AXES, Df(DF::Short, "Frame")
// Starts with the whole S body, so the two layouts agree up to Frame and differ just in the five
// fields added here.
#define JV_DIAGRAM_BODY_R                                                                                     \
  JV_DIAGRAM_BODY_S, Df(DF::Word, "BgColor"), Df(DF::Word, "ScaleColor"), Df(DF::Word, "CurveColor", 0),      \
      Df(DF::Short, "Grid"), Df(DF::Word, "GridColor")

// After the four edges come four plot coordinates that are calculated, not stored: WriteBody takes
// them from LayoutOf and ReadBody skips them.
const DField kBodyQ[] = {Df(DF::X), Df(DF::Y), Df(DF::Right), Df(DF::Bottom), Df(DF::Plot), JV_DIAGRAM_AXES};
const DField kBodyR[] = {JV_DIAGRAM_BODY_R};
const DField kBodyS[] = {JV_DIAGRAM_BODY_S};
// The one-curve R body is an exact prefix of this table. A one-curve record therefore reads
// correctly here and simply runs out at the second RegCount, leaving the second curve at its
// defaults.
const DField kBodyRT[] = {JV_DIAGRAM_BODY_R,
                          Df(DF::Word, "RegCount", 1),
                          Df(DF::Signal, "YIO", 1),
                          Df(DF::Signal, "XIO", 1),
                          Df(DF::ValueForm, "ValueForm", 1),
                          Df(DF::Word, "CurveColor", 1),
                          Df(DF::Thickness, "CurveThickness"),
                          Df(DF::Word, "YEditStep"),
                          Df(DF::Word, "XEditStep"),
                          Df(DF::Signal, "CurrentCursorIO"),
                          Df(DF::Signal, "CurrentCurveIO"),
                          Df(DF::Word, "Man", 0),
                          Df(DF::Word, "Man", 1),
                          Df(DF::Text, "GraphName", 0),
                          Df(DF::Text, "GraphName", 1)};

#undef JV_DIAGRAM_AXES
#undef JV_DIAGRAM_BODY_S
#undef JV_DIAGRAM_BODY_R

// ---- The codec ----

class DiagramCodec : public ClassCodec<DGrDiagram>,
                     public DiagramRules,
                     public ObjectPlacementRules,
                     public ObjectDrawRules {
 public:
  using ClassCodec::ClassCodec;

  // The variant hangs on the codec's description as untyped family data, so each description used
  // with this class must point its family at a DiagramVariant.
  const DiagramVariant& V() const { return GetFamily<DiagramVariant>(); }
  bool RSeries() const { return !V().qov; }
  bool TwoCurves() const { return V().curves >= 2; }

  int GetRecordSize(const DBase& object) const override;

  // DiagramRules
  int GetCurveCount() const override { return V().curves; }
  // Code 1001 means that the terminal has no graph names at all, and that counts as valid here.
  // What gets refused is a text over the length limit, code 1013.
  bool ValidateGraphName(const Property& name) const override {
    const int code = CheckGraphName(name);
    return code == 0 || code == 1001;
  }
  // The 0 for one-curve terminals is not used as a limit by CheckGraphName, which answers 1001
  // before it compares lengths.
  uint32_t GetMaxGraphNameLength() const override { return TwoCurves() ? 40 : 0; }
  // ObjectPlacementRules: FitToScreen.
  void SetRect(DGrObject& object, const DRect& rect, BaseSetting base) const override {
    // Objects other than diagrams take the base placement untouched.
    auto* d = dynamic_cast<DGrDiagram*>(&object);
    if (!d) return base(object, rect);
    DRect r = rect;
    if (RSeries()) {
      // Never smaller than the renderer lets the terminal draw it, but never
      // larger than the screen.
      int width = 0, height = 0;
      // The minimum depends on the scale values and the frame, so it is worked out anew for each
      // placement. With a minimum width of 200 on a screen 160 wide, a rectangle of 100 grows to
      // 160, not to 200.
      MinimumSize(*d, width, height);
      if (r.Width() < width) r.SetWidth(std::min(width, ScreenWidth(GetOwner())));
      if (r.Height() < height) r.SetHeight(std::min(height, ScreenHeight(GetOwner())));
    }
    // The layout is passed as a function of a rectangle, so the fit can ask where the plot would
    // fall before anything is stored in the diagram.
    base(object, FitPlotToScreen(GetOwner(), r, RSeries(), [&](const DRect& q) { return LayoutOf(*d, q); }));
  }
  // ObjectDrawRules: DrawPreview.
  void DrawObject(CTerminalCanvas&, DBase& object, int) const override {
    if (auto* d = dynamic_cast<DGrDiagram*>(&object)) DrawPreview(*d);
  }

  bool IsUsed(const Property& p) const;
  int ValidateProperty(const Property& p) const;
  int CheckGraphName(const Property& name) const;

 private:
  // The curve count matters for body R alone, where two curves select the table with the
  // extension.
  std::span<const DField> Fields() const {
    switch (V().body) {
      case DBody::Q: return kBodyQ;
      case DBody::S: return kBodyS;
      case DBody::R: return TwoCurves() ? std::span<const DField>(kBodyRT) : std::span<const DField>(kBodyR);
    }
    return {};
  }
  bool WriteBody(TransferFrame& frame, DGrDiagram& d) const override;
  bool ReadBody(TransferFrame& frame, DGrDiagram& d) const override;
  int ValidateAll(DGrDiagram& d, Property** failing) const override;
  void SetClassDefaults(DGrDiagram& d) const override;
  DRect LayoutOf(const DGrDiagram& d, const DRect& rect) const;
  void MinimumSize(const DGrDiagram& d, int& width, int& height) const;
  void DrawPreview(DGrDiagram& d) const;
};

// The key and index must name a property that the lookup finds, because the result is dereferenced
// at once.
Property& P(DGrDiagram& d, const DField& f) { return *FindObjectProperty(d, f.key, f.index); }

// The second curve's properties are not yielded by the walker on one-curve
// terminals: the arrays are reached by their members.
Property* Member(DGrDiagram& d, const DField& f) {
  // An index of -1 becomes 0, so a per-curve key without an index means the first curve. The upper
  // bound keeps the access inside the arrays.
  const int i = std::clamp(f.index, 0, DGrDiagram::kCurves - 1);
  const std::string_view key = f.key;
  if (key == "RegCount") return &d.m_RegCount[i];
  if (key == "YIO") return &d.m_YIO[i];
  if (key == "XIO") return &d.m_XIO[i];
  if (key == "ValueForm") return &d.m_ValueForm[i];
  if (key == "CurveColor") return &d.m_CurveColor[i];
  if (key == "Man") return &d.m_Man[i];
  if (key == "GraphName") return &d.m_GraphName[i];
  return &P(d, f);
}

// Writes the table's fields in order and gives up at the first one the frame refuses, so after a
// false result the frame may hold part of a body. Property values are written whether or not the
// terminal uses them.
bool DiagramCodec::WriteBody(TransferFrame& frame, DGrDiagram& d) const {
  TerminalModel& m = GetOwner();
  for (const DField& f : Fields()) {
    bool ok = true;
    switch (f.kind) {
      case DF::X: ok = frame.WriteShort(d.GetRowOrX()); break;
      case DF::Y: ok = frame.WriteShort(d.GetColOrY()); break;
      case DF::Right: ok = frame.WriteShort(d.GetRight()); break;
      case DF::Bottom: ok = frame.WriteShort(d.GetBottom()); break;
      case DF::Plot: {
        // Derived from the present rectangle and axis limits at the time of writing, so it follows
        // any change made to the diagram since it was read.
        const DRect a = LayoutOf(d, d.GetRect());
        ok = frame.WriteShort(a.Left()) && frame.WriteShort(a.Top()) && frame.WriteShort(a.Right()) &&
             frame.WriteShort(a.Bottom());
        break;
      }
      case DF::Font: ok = frame.WriteShort(m.GetFontCode(d.Font())); break;
      case DF::Word: ok = frame.WriteWord(static_cast<uint32_t>(PropertyNumber(*Member(d, f)))); break;
      case DF::Double: ok = frame.WriteDouble(PropertyDouble(*Member(d, f))); break;
      // The cast is valid because the tables use the Signal kind just for YIO, XIO,
      // CurrentCursorIO and CurrentCurveIO. A new Signal entry must name an IOProperty too.
      case DF::Signal: ok = frame.WriteText(FormatIOForTerminal(m, static_cast<IOProperty&>(*Member(d, f)))); break;
      case DF::ValueForm:
      // The property counts from 1 and the record from 0: property 2 is written as 1, anything
      // else as 0. ReadBody turns 1 back into 2 and any other number into 1.
      case DF::Thickness: ok = frame.WriteShort(PropertyNumber(*Member(d, f)) == 2 ? 1 : 0); break;
      case DF::Short: ok = frame.WriteShort(static_cast<int32_t>(PropertyNumber(*Member(d, f)))); break;
      case DF::Text: ok = frame.WriteText(Member(d, f)->GetText()); break;
      // No table returned by Fields contains this kind; ReadBody adds it for itself.
      case DF::Dropped: break;
    }
    if (!ok) return false;
  }
  return true;
}

// Reads the fields in table order, with two treatments of an empty one. On the R series it leaves
// the default in place, while on QOV it sets the property to 0 or to an empty text.
bool DiagramCodec::ReadBody(TransferFrame& frame, DGrDiagram& d) const {
  TerminalModel& m = GetOwner();
  // Also serves as the result when a read fails: true on the R series, where running out of fields
  // is normal, and false on QOV.
  const bool r = RSeries();
  // Must come before the first field is read. Later it would overwrite values taken from the
  // record, and without it skipped fields would keep whatever the object held before.
  if (r) SetClassDefaults(d);
  std::vector<DField> fields(Fields().begin(), Fields().end());
  // The table itself stays as it is because WriteBody shares it and does not write this extra
  // field.
  if (V().body == DBody::S) fields.push_back(Df(DF::Dropped));
  for (const DField& f : fields) {
    // An R-series record may end early (a one-curve record on a two-curve
    // terminal): what it lacks keeps the defaults. QOV records are whole.
    if (f.kind == DF::Plot) {
      // Read to move past the four coordinates. Keeping them is pointless, since LayoutOf produces
      // the plot area from the rectangle and the axes.
      uint32_t ignored = 0;
      for (int i = 0; i < 4; ++i)
        if (!frame.ReadDword(ignored)) return r;
      continue;
    }
    // Doubles, signals and texts have their own read calls and finish with continue; the kinds
    // left over are all read as one number below.
    if (f.kind == DF::Double) {
      double v = 0;
      if (!frame.ReadDouble(v)) return r;
      if (frame.LastFieldEmpty() && r) continue;
      static_cast<DoubleProperty&>(*Member(d, f)).Set(frame.LastFieldEmpty() ? 0 : v);
      continue;
    }
    if (f.kind == DF::Signal || f.kind == DF::Text) {
      std::string text;
      if (!frame.ReadText(text)) return r;
      if (frame.LastFieldEmpty() && r) continue;
      if (frame.LastFieldEmpty()) text.clear();
      // Signals arrive in the terminal's notation and are converted first, the reverse of
      // FormatIOForTerminal in WriteBody. Texts are stored as read.
      Member(d, f)->SetAndGetText(f.kind == DF::Signal ? ParseIOFromTerminal(text) : text);
      continue;
    }
    uint32_t raw = 0;
    if (!frame.ReadDword(raw)) return r;
    if (frame.LastFieldEmpty()) {
      if (r) continue;
      raw = 0;
    }
    // The field is read unsigned, and the cast restores negative numbers: 0xFFFFFFFF becomes -1.
    const int32_t v = static_cast<int32_t>(raw);
    switch (f.kind) {
      case DF::X: d.SetRowOrX(v); break;
      case DF::Y: d.SetColOrY(v); break;
      case DF::Right: d.SetRight(v); break;
      case DF::Bottom: d.SetBottom(v); break;
      case DF::Font: m.SetFontFromCode(v, d.Font()); break;
      case DF::Word:
      case DF::Short: SetPropertyNumber(*Member(d, f), v); break;
      case DF::ValueForm:
      case DF::Thickness: SetPropertyNumber(*Member(d, f), v == 1 ? 2 : 1); break;
      // The first four kinds never get here, as they were dealt with above. Dropped does, and its
      // number is discarded.
      case DF::Plot:
      case DF::Double:
      case DF::Signal:
      case DF::Text:
      case DF::Dropped: break;
    }
  }
  return true;
}

// ---- Rules ----

struct DiagramKey {
  const char* key;
  uint32_t use;
};
// Ties property keys to the usage bit that governs them. A key missing from this table, such as
// XIO or RegCount, counts as used on each variant, so a property that some terminal lacks must be
// entered here.
constexpr DiagramKey kDiagramKeys[] = {
    {"GraphName", kUseGraphName},    {"CurveThickness", kUseGraphName}, {"YEditStep", kUseOperator},
    {"XEditStep", kUseOperator},     {"CurrentCurveIO", kUseOperator},  {"CurrentCursorIO", kUseOperator},
    {"Man", kUseMan},                {"Grid", kUseGrid},                {"Frame", kUseFrame},
    {"GridColor", kUseColors},       {"CurveColor", kUseColors},        {"ScaleColor", kUseColors},
    {"BgColor", kUseColors},
};

// Compares the characters, not the pointers, so equal keys from different string literals match.
bool KeyIs(const Property& p, const char* key) { return std::string_view(p.GetKey()) == key; }

// The first entry with the property's key decides. Colours need two things, the variant's bit and
// an owner that has colours, so one variant can serve both monochrome and colour models.
bool DiagramCodec::IsUsed(const Property& p) const {
  for (const DiagramKey& k : kDiagramKeys) {
    if (!KeyIs(p, k.key)) continue;
    if ((V().uses & k.use) == 0) return false;
    return k.use != kUseColors || GetOwner().HasColors();
  }
  return true;
}

// On two-curve terminals a text of size 40 passes and one of 41 gives 1013.
int DiagramCodec::CheckGraphName(const Property& name) const {
  if (!TwoCurves()) return 1001;
  return name.GetText().size() > GetMaxGraphNameLength() ? 1013 : 0;
}

// Chooses the check by key and returns 0 for an accepted value. It asks about the series and the
// curve count, not about the usage bits. On the R700 V4 variant, for example, a YEditStep of 0
// gives 1003 although IsUsed says no for it, so callers that care must ask IsUsed first, as
// ValidateAll does.
int DiagramCodec::ValidateProperty(const Property& p) const {
  TerminalModel& m = GetOwner();
  // Null when the property is not an IOProperty. The cursor and curve signals then answer 1001,
  // while XIO and YIO answer 0.
  auto* io = dynamic_cast<const IOProperty*>(&p);
  const bool r = RSeries(), two = TwoCurves();
  if (KeyIs(p, "GraphName")) return CheckGraphName(p);
  if (KeyIs(p, "YEditStep") || KeyIs(p, "XEditStep")) return two ? (PropertyNumber(p) == 0 ? 1003 : 0) : 1001;
  if (KeyIs(p, "CurrentCurveIO") || KeyIs(p, "CurrentCursorIO")) return two && io ? CodecCheckAnalogIO(*this, *io) : 1001;
  if (KeyIs(p, "CurveThickness")) return two && (PropertyNumber(p) == 1 || PropertyNumber(p) == 2) ? 0 : 1001;
  if (KeyIs(p, "GridColor") || KeyIs(p, "CurveColor") || KeyIs(p, "ScaleColor") || KeyIs(p, "BgColor"))
    return r ? m.ValidateColor(p) : 1001;
  if (KeyIs(p, "Grid")) return r ? 0 : 1001;
  if (KeyIs(p, "Frame")) return r ? m.ValidateFrameType(p) : 1001;
  if (KeyIs(p, "ValueForm")) return PropertyNumber(p) == 1 || PropertyNumber(p) == 2 ? 0 : 1005;
  if (KeyIs(p, "XIO") || KeyIs(p, "YIO")) return io ? CodecCheckAnalogIO(*this, *io) : 0;
  if (KeyIs(p, "RegCount")) return PropertyNumber(p) == 0 ? 1003 : 0;
  // Reached by Man and the eight scale values, among others. How the scale values relate to each
  // other is checked in ValidateAll, which sees the whole diagram.
  return AcceptAnyValue(p);
}

// The order of the steps decides which error is reported when several exist: single values first,
// then the ranges, then the scale steps, then the names. The failing pointer may be null when the
// caller wants just the code.
int DiagramCodec::ValidateAll(DGrDiagram& d, Property** failing) const {
  int code = 0;
  // The first answer other than 0 ends the run and names its property.
  auto check = [&](Property& p) {
    code = ValidateProperty(p);
    if (code != 0 && failing) *failing = &p;
    return code != 0;
  };
  // False means either unused or valid, and the run goes on in both cases.
  auto checkIfUsed = [&](Property& p) { return IsUsed(p) && check(p); };
  for (Property* p : {&d.m_XMinValue, &d.m_XMaxValue, &d.m_XScaleDiv, &d.m_XScaleTic, &d.m_YMinValue,
                      &d.m_YMaxValue, &d.m_YScaleDiv, &d.m_YScaleTic})
    if (check(*p)) return code;
  for (Property* p : {static_cast<Property*>(&d.m_BgColor), static_cast<Property*>(&d.m_ScaleColor),
                      static_cast<Property*>(&d.m_Frame), static_cast<Property*>(&d.m_Grid),
                      static_cast<Property*>(&d.m_GridColor), static_cast<Property*>(&d.m_CurveThickness),
                      static_cast<Property*>(&d.m_CurrentCursorIO), static_cast<Property*>(&d.m_CurrentCurveIO),
                      static_cast<Property*>(&d.m_XEditStep)})
    if (checkIfUsed(*p)) return code;
  // Bounded by the variant's curves, so the contents of an unused second curve cannot make a
  // one-curve diagram fail.
  for (int c = 0; c < std::min(V().curves, DGrDiagram::kCurves); ++c)
    if (check(d.m_XIO[c]) || check(d.m_YIO[c]) || checkIfUsed(d.m_CurveColor[c]) || check(d.m_ValueForm[c]) ||
        check(d.m_RegCount[c]))
      return code;
  // Returns true when the range is wrong, despite its name, so that the calls below can be chained
  // with "or". For a minimum of 50, a maximum of 40 gives 1006 and a maximum of 50 gives 1046. The
  // minimum is the property named as failing in both cases.
  auto ordered = [&](DoubleProperty& min, DoubleProperty& max) {
    if (max.Get() > min.Get()) return false;
    if (failing) *failing = &min;
    code = max.Get() < min.Get() ? 1006 : 1046;
    return true;
  };
  if (ordered(d.m_XMinValue, d.m_XMaxValue) || ordered(d.m_YMinValue, d.m_YMaxValue)) return code;
  const int limit = ScreenWidth(GetOwner());
  // Both ranges are known to have a maximum above the minimum by now, so the steps are checked
  // against a range that is neither empty nor reversed.
  if ((code = CodecValidateScale(d.m_XScaleDiv, d.m_XScaleTic, d.m_XMinValue, d.m_XMaxValue, failing, limit)))
    return code;
  if ((code = CodecValidateScale(d.m_YScaleDiv, d.m_YScaleTic, d.m_YMinValue, d.m_YMaxValue, failing, limit)))
    return code;
  // The condition is needed: on a one-curve terminal CheckGraphName answers 1001, which would
  // refuse each diagram there.
  if (TwoCurves())
    for (GraphNameProperty& name : d.m_GraphName)
      if (check(name)) return code;
  return 0;
}

// ---- Defaults and size ----

void DiagramCodec::SetClassDefaults(DGrDiagram& d) const {
  TerminalModel& m = GetOwner();
  d.m_RegCount[0].Set(10);
  // Both signals are cleared even on one-curve terminals, so nothing stale is left in the second
  // curve.
  for (int c = 0; c < DGrDiagram::kCurves; ++c) {
    d.m_YIO[c].SetAndGetText("");
    d.m_XIO[c].SetAndGetText("");
  }
  // The range from 0 to 100 meets the demand in ValidateAll for a maximum above the minimum; equal
  // limits would be refused with 1046.
  for (DoubleProperty* axis : {&d.m_YMinValue, &d.m_XMinValue}) axis->Set(0);
  for (DoubleProperty* axis : {&d.m_YMaxValue, &d.m_XMaxValue}) axis->Set(100);
  for (DoubleProperty* axis : {&d.m_YScaleDiv, &d.m_XScaleDiv}) axis->Set(20);
  for (DoubleProperty* axis : {&d.m_YScaleTic, &d.m_XScaleTic}) axis->Set(10);
  d.m_ValueForm[0].SetValue(1);
  // The properties below belong to the R series. On QOV they are left as the object has them.
  if (!RSeries()) return;
  d.m_BgColor.Set(m.GetDefaultBgColor());
  d.m_ScaleColor.Set(m.GetDefaultFgColor());
  d.m_CurveColor[0].Set(m.GetDefaultPlotColor1());
  d.m_GridColor.Set(m.GetDefaultGridColor());
  d.m_Frame.SetValue(V().frameDefault);
  d.m_Grid.Set(true);
  // The second curve is set up without asking for the curve count, so a one-curve record read on a
  // two-curve terminal yields a complete diagram.
  d.m_RegCount[1].Set(10);
  d.m_CurveColor[1].Set(m.GetDefaultPlotColor2());
  d.m_CurveThickness.SetValue(1);
  d.m_YEditStep.Set(10);
  d.m_XEditStep.Set(10);
  d.m_ValueForm[1].SetValue(1);
}

// QOV records have a flat size. On the R series the size starts at 1 plus the header and grows
// with each counted field that differs from a fresh default diagram. If coordinates take 2 bytes,
// a diagram that differs in its right edge and first RegCount gives 1 + 3 + 3 = 7 plus the header.
int DiagramCodec::GetRecordSize(const DBase& object) const {
  TerminalModel& m = GetOwner();
  if (!RSeries()) return 50;
  const int header = m.GetObjectHeaderSize() + m.GetObjectTypeSize() + 1;
  const auto* d = dynamic_cast<const DGrDiagram*>(&object);
  // Builds the diagram to compare with. The callback applies this variant's defaults, so Frame is
  // measured against the right value. The reference pointer below comes from this object, which
  // therefore has to stay in scope until the last comparison.
  const SizeReference fresh(this, DGrDiagram::kTypeId, SizeDefaults::ClassDefaults, [this](DBase& made) {
    if (auto* diagram = dynamic_cast<DGrDiagram*>(&made)) SetClassDefaults(*diagram);
  });
  auto* reference = dynamic_cast<const DGrDiagram*>(fresh.get());
  // Without a diagram or a reference nothing can be compared, and the answer equals that for a
  // diagram with default values throughout.
  if (!d || !reference) return 1 + header;
  const int coord = m.GetCoordSize() + 1, io = m.GetIORefSize() + 1, colour = m.GetColorSize() + 1;
  int size = 1;
  if (d->GetRowOrX() != reference->GetRowOrX()) size += coord;
  if (d->GetColOrY() != reference->GetColOrY()) size += coord;
  if (d->GetRight() != reference->GetRight()) size += coord;
  if (d->GetBottom() != reference->GetBottom()) size += coord;
  if (PropertyDiffers(*d, *reference, "Font")) size += 2;
  // What a property adds when it differs and the terminal uses it.
  auto add = [&](const Property& a, const Property& b, int bytes) {
    // A value the terminal does not use adds nothing, however far it is from the default. On a
    // monochrome model the colours drop out this way.
    if (!IsUsed(a)) return;
    auto* x = dynamic_cast<const IOProperty*>(&a);
    auto* y = dynamic_cast<const IOProperty*>(&b);
    // Two signals are compared by their own Differs, all other pairs by Equals.
    if (x && y ? x->Differs(*y) : !a.Equals(b)) size += bytes;
  };
  for (int c = 0; c < std::min(V().curves, DGrDiagram::kCurves); ++c) {
    add(d->m_RegCount[c], reference->m_RegCount[c], 3);
    add(d->m_YIO[c], reference->m_YIO[c], io);
    add(d->m_XIO[c], reference->m_XIO[c], io);
    add(d->m_ValueForm[c], reference->m_ValueForm[c], 2);
    add(d->m_CurveColor[c], reference->m_CurveColor[c], colour);
  }
  // Pointers to members let one loop read the same axis value from both diagrams. Each differing
  // value adds 5, so changing both maxima adds 10.
  const DoubleProperty DGrDiagram::*axes[] = {&DGrDiagram::m_YMinValue, &DGrDiagram::m_YMaxValue,
                                             &DGrDiagram::m_YScaleDiv, &DGrDiagram::m_YScaleTic,
                                             &DGrDiagram::m_XMinValue, &DGrDiagram::m_XMaxValue,
                                             &DGrDiagram::m_XScaleDiv, &DGrDiagram::m_XScaleTic};
  for (auto axis : axes) add(d->*axis, reference->*axis, 5);
  add(d->m_Frame, reference->m_Frame, 2);
  add(d->m_BgColor, reference->m_BgColor, colour);
  add(d->m_ScaleColor, reference->m_ScaleColor, colour);
  add(d->m_GridColor, reference->m_GridColor, colour);
  add(d->m_Grid, reference->m_Grid, 2);
  // IsUsed still applies inside this block: the R700 V4 variant counts CurveThickness here but
  // neither the edit steps nor Man.
  if (TwoCurves()) {
    add(d->m_CurveThickness, reference->m_CurveThickness, 2);
    add(d->m_YEditStep, reference->m_YEditStep, 3);
    add(d->m_XEditStep, reference->m_XEditStep, 3);
    add(d->m_CurrentCursorIO, reference->m_CurrentCursorIO, io);
    add(d->m_CurrentCurveIO, reference->m_CurrentCurveIO, io);
    for (int c = 0; c < DGrDiagram::kCurves; ++c) add(d->m_Man[c], reference->m_Man[c], 2);
  }
  return size + header;
}

// ---- Layout and preview ----

DRect DiagramCodec::LayoutOf(const DGrDiagram& d, const DRect& rect) const {
  // Calculates the plot area inside the given rectangle and leaves the diagram alone, which is why
  // SetRect can try out rectangles with it. The renderers take and return top before left, while
  // DRect takes left before top, so the arguments change order on the way out.
  int top = 0, left = 0, bottom = 0, right = 0, font = 0;
  if (!RSeries()) {
    // This renderer takes whole numbers, so the limits lose their fraction: 99.9 goes in as 99.
    termC::TermDiagramLayout(static_cast<int32_t>(d.m_YMinValue.Get()), static_cast<int32_t>(d.m_YMaxValue.Get()),
                             static_cast<int32_t>(d.m_XMinValue.Get()), static_cast<int32_t>(d.m_XMaxValue.Get()),
                             rect.Top(), rect.Left(), rect.Bottom(), rect.Right(), top, left, bottom, right);
    return DRect(left, top, right, bottom);
  }
  // The frame counts just as present or absent here. The font the renderer chooses is ignored;
  // DrawPreview runs the layout itself when it needs it.
  termB::TermDiagramLayout(static_cast<float>(d.m_YMinValue.Get()), static_cast<float>(d.m_YMaxValue.Get()),
                           static_cast<float>(d.m_YScaleDiv.Get()), static_cast<float>(d.m_XMinValue.Get()),
                           static_cast<float>(d.m_XMaxValue.Get()), static_cast<float>(d.m_XScaleDiv.Get()),
                           rect.Top(), rect.Left(), rect.Bottom(), rect.Right(), top, left, bottom, right,
                           d.m_Frame.GetValue() != 0, font);
  return DRect(left, top, right, bottom);
}

// The minimum of the renderer that draws the preview: renderer A on the
// R300 line, whose plot the fit still takes from the R700 layout.
void DiagramCodec::MinimumSize(const DGrDiagram& d, int& width, int& height) const {
  const auto f = [](const DoubleProperty& p) { return static_cast<float>(p.Get()); };
  const int framed = d.m_Frame.GetValue() != 0;
  // The two functions have the same parameters, so one call serves both renderers.
  const auto minimum = V().rendererA ? &termA::TermDiagramMinimumSize : &termB::TermDiagramMinimumSize;
  minimum(f(d.m_YMinValue), f(d.m_YMaxValue), f(d.m_YScaleDiv), f(d.m_YScaleTic), f(d.m_XMinValue),
          f(d.m_XMaxValue), f(d.m_XScaleDiv), f(d.m_XScaleTic), framed, width, height);
}

// Works out the layout first and then draws with it, using the renderer of the variant. On the R
// series it also changes the diagram: the font that the layout picked is stored in the object,
// hence the non-const parameter.
void DiagramCodec::DrawPreview(DGrDiagram& d) const {
  TerminalModel& m = GetOwner();
  const DRect rect = d.GetRect();
  const float yMin = static_cast<float>(d.m_YMinValue.Get()), yMax = static_cast<float>(d.m_YMaxValue.Get());
  const float yDiv = static_cast<float>(d.m_YScaleDiv.Get()), yTic = static_cast<float>(d.m_YScaleTic.Get());
  const float xMin = static_cast<float>(d.m_XMinValue.Get()), xMax = static_cast<float>(d.m_XMaxValue.Get());
  const float xDiv = static_cast<float>(d.m_XScaleDiv.Get()), xTic = static_cast<float>(d.m_XScaleTic.Get());
  const int frame = d.m_Frame.GetValue();
  if (!RSeries()) {
    const DRect plot = LayoutOf(d, rect);
    // The line pattern is state of the renderer that outlives this call. It is saved, set to 0 for
    // the diagram and put back, so that later drawing is not affected.
    const int pattern = termC::TermGetLinePattern();
    termC::TermSetLinePattern(0);
    termC::TermDrawDiagram(plot.Left(), plot.Top(), plot.Right(), plot.Bottom(), 0, yMin, yMax, yDiv, yTic, xMin,
                           xMax, xDiv, xTic);
    termC::TermSetLinePattern(pattern);
    return;
  }
  int top = 0, left = 0, bottom = 0, right = 0, font = 0;
  // Takes the layout from renderer A itself, because plot area and font must match the renderer
  // that draws. This drawing call has no arguments for colours or grid.
  if (V().rendererA) {
    termA::TermDiagramLayout(yMin, yMax, yDiv, xMin, xMax, xDiv, rect.Top(), rect.Left(), rect.Bottom(),
                             rect.Right(), top, left, bottom, right, frame != 0, font);
    m.SetFontFromCode(font, d.Font());
    termA::TermDrawDiagram(rect.Left(), rect.Top(), rect.Right(), rect.Bottom(), left, top, right, bottom, yMin, yMax,
                           yDiv, yTic, xMin, xMax, xDiv, xTic, frame, font);
    return;
  }
  termB::TermDiagramLayout(yMin, yMax, yDiv, xMin, xMax, xDiv, rect.Top(), rect.Left(), rect.Bottom(), rect.Right(),
                           top, left, bottom, right, frame != 0, font);
  // Has to follow the layout call, which fills in the font code; before it the code is still 0.
  m.SetFontFromCode(font, d.Font());
  // The grid is drawn when the terminal uses one and the property is on. Checking the property
  // alone would show a grid that the terminal does not have.
  termB::TermDrawDiagram(rect.Left(), rect.Top(), rect.Right(), rect.Bottom(), left, top, right, bottom, yMin, yMax,
                         yDiv, yTic, xMin, xMax, xDiv, xTic, frame, static_cast<int>(d.m_BgColor.Get()),
                         static_cast<int>(d.m_ScaleColor.Get()), font, IsUsed(d.m_Grid) && d.m_Grid.Get(),
                         static_cast<int>(d.m_GridColor.Get()));
}

// ---- The rules as the framework asks them ----

bool UsedByDiagram(const RecordCodec& codec, const Property& p) {
  // The cast is unchecked. It holds because the descriptions that carry these rules are built by
  // Make below, which creates DiagramCodec objects.
  return static_cast<const DiagramCodec&>(codec).IsUsed(p);
}
int CheckByDiagram(const RecordCodec& codec, const Property& p) {
  return static_cast<const DiagramCodec&>(codec).ValidateProperty(p);
}
// Both questions go back to the codec, so IsUsed and ValidateProperty remain the single place for
// the conditions. The rules are kept out of the validate-all run because ValidateAll has its own
// selection and order of checks.
constexpr PropertyRule Rule(const char* key) {
  return {.key = key, .usage = Usage::If, .usedIf = &UsedByDiagram, .check = ValueCheck::Custom,
          .custom = &CheckByDiagram, .inValidateAll = false};
}
// ValueForm, XIO, YIO and RegCount are used on each variant and are listed for the sake of their
// value check. The eight scale values are absent: IsUsed is true for them and ValidateProperty
// accepts any value.
const PropertyRule kDiagramRules[] = {
    Rule("GraphName"),  Rule("YEditStep"), Rule("XEditStep"),  Rule("CurrentCurveIO"), Rule("CurrentCursorIO"),
    Rule("CurveThickness"), Rule("Man"),   Rule("GridColor"),  Rule("Grid"),           Rule("Frame"),
    Rule("CurveColor"), Rule("ScaleColor"), Rule("BgColor"),   Rule("ValueForm"),      Rule("XIO"),
    Rule("YIO"),        Rule("RegCount"),
};

// ---- The codec classes ----

constexpr uint32_t kRUses = kUseFrame | kUseColors;

// Leaves the usage bits at 0, so IsUsed says no to each key in kDiagramKeys.
constexpr DiagramVariant kQov110{.body = DBody::Q};
constexpr DiagramVariant kR700V1{.body = DBody::R, .uses = kRUses | kUseGrid, .qov = false};
// Without the grid bit IsUsed is false for Grid, which matches the S body: it ends with Frame and
// has no grid field.
constexpr DiagramVariant kR300V1{.body = DBody::S, .uses = kRUses, .qov = false, .frameDefault = 0,
                                 .rendererA = true};
// The three two-curve variants share one record layout. Their usage bits do not remove fields from
// it: Man is written for all three although this is the one variant that uses it.
constexpr DiagramVariant kR900V1{.body = DBody::R, .curves = 2,
                                 .uses = kRUses | kUseGrid | kUseGraphName | kUseOperator | kUseMan, .qov = false};
constexpr DiagramVariant kR910V4{.body = DBody::R, .curves = 2, .uses = kRUses | kUseGrid | kUseGraphName | kUseOperator,
                                 .qov = false};
// Has neither the operator bit nor the Man bit, so of the extension's own properties just the
// names and the curve thickness count as used.
constexpr DiagramVariant kR700V4{.body = DBody::R, .curves = 2, .uses = kRUses | kUseGrid | kUseGraphName,
                                 .qov = false};

// The root of the chain and the one description that states the code and the rules. The others
// give a base and their own variant.
const CodecDescription kDiagramQov110{.code = "DG", .rules = kDiagramRules, .family = &kQov110};
const CodecDescription kDiagramR700V1{.base = &kDiagramQov110, .family = &kR700V1};
// The class between the R700 V1 codec and the R300 and R900 ones changes
// nothing; the descriptions go straight to their base.
const CodecDescription kDiagramR300V1{.base = &kDiagramR700V1, .family = &kR300V1};
const CodecDescription kDiagramR900V1{.base = &kDiagramR700V1, .family = &kR900V1};
const CodecDescription kDiagramR910V4{.base = &kDiagramR900V1, .family = &kR910V4};
const CodecDescription kDiagramR700V4{.base = &kDiagramR900V1, .family = &kR700V4};

// Taking the description as a template argument gives each codec a plain function of the same
// signature, which is what the table below stores. The descriptions must be objects with static
// storage for this to compile.
template <const CodecDescription& D>
std::unique_ptr<RecordCodec> Make(TerminalModel& owner) {
  return MakeDescribedCodec<D, DiagramCodec>(owner);
}

// Pairs each codec class name with the function that creates it for a given terminal model. A new
// variant needs a DiagramVariant, a description and an entry here.
constexpr BuiltCodecFamily kFamilies[] = {
    {"DGrDiagramCodecQOV90_110", &Make<kDiagramQov110>}, {"DGrDiagramCodecR700V1", &Make<kDiagramR700V1>},
    {"DGrDiagramCodecR300V1", &Make<kDiagramR300V1>},    {"DGrDiagramCodecR900V1", &Make<kDiagramR900V1>},
    {"DGrDiagramCodecR910V4", &Make<kDiagramR910V4>},    {"DGrDiagramCodecR700V4", &Make<kDiagramR700V4>},
};

}  // namespace

// The span refers to a constant table with static storage, so callers may keep it.
std::span<const BuiltCodecFamily> DiagramCodecFamilies() { return kFamilies; }
