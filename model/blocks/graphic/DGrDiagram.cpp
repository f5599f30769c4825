/*
 * Implements a graphic object that plots up to two curves from PLC registers, together with the
 * check on a curve's name. The rules of the current terminal's codec settle the name check, the
 * longest name and the number of curves. That number is asked again in the property walk,
 * validation, register collection and printing, so these follow a change of terminal without
 * anything stored in the object. The arrays have room for kCurves curves whatever the count is,
 * and the loops over curves stay within both numbers. Without rules the count is 0 and those loops
 * do nothing.
 */
#include "model/blocks/graphic/DGrDiagram.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "print/PrintContext.h"
#include "model/blocks/BlockServices.h"
#include "model/blocks/graphic/InstrumentRules.h"
#include "model/core/ErrorText.h"

JV_IMPLEMENT_DATA_CLASS(DGrDiagram)

namespace {

// The lookup is made anew on each call and can give null, when the current codec offers no diagram
// rules. Each caller here tests the result before using it.
DiagramRules* CurrentDiagramRules() { return RulesOf<DiagramRules>(CurrentCodecForType(DGrDiagram::kTypeId)); }

// Serves the descriptors that need no table of choices. The ones with a table, such as kValueForm,
// are written out with their own initializers.
constexpr PropertyDesc Own(const char* key, const char* oldKey = nullptr, int tag = 0) {
  return PropertyDesc{.key = key, .oldKey = oldKey, .keywordKind = tag, .ownerType = DGrDiagram::kTypeId};
}

}  // namespace

bool GraphNameProperty::IsValidText(std::string_view text) const {
  DiagramRules* rules = CurrentDiagramRules();
  if (!rules) return RefuseUnsupported();
  // The rules judge a whole property, not a bare text, so the text is put into a copy of this one.
  // The stored name stays unchanged whether the text passes or fails.
  GraphNameProperty probe(*this);
  probe.FromString(text);
  return rules->ValidateGraphName(probe);
}

uint32_t GraphNameProperty::GetMaxLength() const {
  DiagramRules* rules = CurrentDiagramRules();
  return rules ? rules->GetMaxGraphNameLength() : 0;
}

const EnumChoiceTable DGrDiagram::kValueForms{{1, "Line", 10224, nullptr}, {2, "Bar", 10225, nullptr}};
const EnumChoiceTable DGrDiagram::kThicknesses{{1, "Thin", 10226, nullptr}, {2, "Thick", 10227, nullptr}};

// The Y and X scales answer to the same older keys; the import tries the
// entry after the last one read first, so that each file line finds its own.
const PropertyDesc DGrDiagram::kRegCount = Own("RegCount");
const PropertyDesc DGrDiagram::kYIO = Own("YIO");
const PropertyDesc DGrDiagram::kYMinValue = Own("YMinValue", "MinValue");
const PropertyDesc DGrDiagram::kYMaxValue = Own("YMaxValue", "MaxValue");
const PropertyDesc DGrDiagram::kYScaleDiv = Own("YScaleDiv", "ScaleDiv");
const PropertyDesc DGrDiagram::kYScaleTic = Own("YScaleTic", "ScaleTic");
const PropertyDesc DGrDiagram::kXIO = Own("XIO");
const PropertyDesc DGrDiagram::kXMinValue = Own("XMinValue", "MinValue");
const PropertyDesc DGrDiagram::kXMaxValue = Own("XMaxValue", "MaxValue");
const PropertyDesc DGrDiagram::kXScaleDiv = Own("XScaleDiv", "ScaleDiv");
const PropertyDesc DGrDiagram::kXScaleTic = Own("XScaleTic", "ScaleTic");
const PropertyDesc DGrDiagram::kValueForm{.key = "ValueForm", .keywordKind = kTagValueForm, .ownerType = kTypeId,
                                          .choices = &kValueForms};
const PropertyDesc DGrDiagram::kBgColor = blockprops::BgColor(kTypeId);
const PropertyDesc DGrDiagram::kScaleColor = blockprops::ScaleColor(kTypeId);
const PropertyDesc DGrDiagram::kCurveColor = Own("CurveColor");
const PropertyDesc DGrDiagram::kFrame = blockprops::Frame(kTypeId);
const PropertyDesc DGrDiagram::kGrid = blockprops::Grid(kTypeId);
const PropertyDesc DGrDiagram::kGridColor = blockprops::GridColor(kTypeId);
const PropertyDesc DGrDiagram::kMan = blockprops::Man(kTypeId);
const PropertyDesc DGrDiagram::kCurveThickness{.key = "CurveThickness", .ownerType = kTypeId, .choices = &kThicknesses};
const PropertyDesc DGrDiagram::kCurrentCursorIO = Own("CurrentCursorIO");
const PropertyDesc DGrDiagram::kCurrentCurveIO = Own("CurrentCurveIO");
const PropertyDesc DGrDiagram::kXEditStep = Own("XEditStep");
const PropertyDesc DGrDiagram::kYEditStep = Own("YEditStep");
const PropertyDesc DGrDiagram::kGraphName = Own("GraphName", nullptr, kKindName);

// Static because the property walker, itself static, needs the count without going through a
// diagram.
int DGrDiagram::GetCurveCount() {
  DiagramRules* rules = CurrentDiagramRules();
  return rules ? rules->GetCurveCount() : 0;
}

bool DGrDiagram::OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry) {
  using C = DGrDiagram;
  // A property's place in this table is its walker index, so a row inserted in the middle
  // renumbers the ones after it. The second curve's rows stand at the end so that they can be cut
  // off without moving the others.
  static constexpr WalkerRow rows[] = {
      PropArray<C, &C::m_RegCount, 1>(),   PropArray<C, &C::m_YIO, 1>(),        Prop<C, &C::m_YMinValue>(),
      Prop<C, &C::m_YMaxValue>(),          Prop<C, &C::m_YScaleDiv>(),          Prop<C, &C::m_YScaleTic>(),
      PropArray<C, &C::m_XIO, 1>(),        Prop<C, &C::m_XMinValue>(),          Prop<C, &C::m_XMaxValue>(),
      Prop<C, &C::m_XScaleDiv>(),          Prop<C, &C::m_XScaleTic>(),          PropArray<C, &C::m_ValueForm, 1>(),
      Prop<C, &C::m_BgColor>(),            Prop<C, &C::m_ScaleColor>(),         PropArray<C, &C::m_CurveColor, 1>(),
      Prop<C, &C::m_Frame>(),              Prop<C, &C::m_Grid>(),               Prop<C, &C::m_GridColor>(),
      PropArray<C, &C::m_Man, 1>(),        Prop<C, &C::m_CurveThickness>(),     Prop<C, &C::m_CurrentCursorIO>(),
      Prop<C, &C::m_CurrentCurveIO>(),     Prop<C, &C::m_XEditStep>(),          Prop<C, &C::m_YEditStep>(),
      PropArray<C, &C::m_GraphName, 1>(),
      // The second curve.
      PropArray<C, &C::m_RegCount, 1, 1>(), PropArray<C, &C::m_YIO, 1, 1>(),    PropArray<C, &C::m_XIO, 1, 1>(),
      PropArray<C, &C::m_ValueForm, 1, 1>(), PropArray<C, &C::m_CurveColor, 1, 1>(), PropArray<C, &C::m_Man, 1, 1>(),
      PropArray<C, &C::m_GraphName, 1, 1>(),
  };
  // Must equal the number of rows before the second curve's part, and has to change when a row is
  // added there. The table has 25 + 7 = 32 rows: with one curve the walk ends after index 24, with
  // two after index 31.
  constexpr size_t kFirstCurve = 25;
  return WalkRowTable(rows, GetCurveCount() >= 2 ? std::size(rows) : kFirstCurve, object, index, entry);
}

bool DGrDiagram::IsConnected(int curve) const {
  // A signal that is not active counts as set. A curve with an inactive X signal is therefore
  // connected as soon as its Y signal has an address.
  auto set = [](const IOProperty& signal) { return !signal.IsActive() || !signal.IsEmpty(); };
  return set(m_XIO[curve]) && set(m_YIO[curve]);
}

bool DGrDiagram::Validate(Property** failing) {
  // Runs before the connection test, so that the codec's findings are made even when no curve is
  // connected.
  bool result = grrecipe::Validate(*this, failing, nullptr);
  const int curves = GetCurveCount();
  // One connected curve is enough. If the first lacks its Y signal but the second is complete, the
  // codec's result stands. With a curve count of 0 the loop finds none.
  for (int i = 0; i < curves && i < kCurves; ++i)
    if (IsConnected(i)) return result;
  if (!IsErrorReporting()) return result;
  // With no curve connected, the complaint goes to the first curve's two signals, and both are
  // checked so that each empty one can be reported. The answer is false even if the codec accepted
  // the diagram.
  CheckNotEmpty(m_XIO[0]);
  CheckNotEmpty(m_YIO[0]);
  return false;
}

bool DGrDiagram::CollectIOReferences(IOReferenceList& list) {
  // The answer is true on each path, also when collecting ends early.
  // DGrGroup::CollectIOReferences stops at a member that answers false, so a diagram in a group
  // does not keep the members after it from being collected.
  if (!DBase::CollectIOReferences(list)) return true;
  const int curves = GetCurveCount();
  for (int i = 0; i < curves && i < kCurves; ++i) {
    // Both signals of a curve use the same RegCount. With RegCount 10 and both active, the X
    // signal's run of 10 is added first, then the Y signal's.
    for (IOProperty* signal : {&m_XIO[i], &m_YIO[i]}) {
      if (!signal->IsActive()) continue;
      // An address that ends a run ends the whole collection.
      if (!grrecipe::AddRegisterRun(*this, list, *signal, static_cast<int32_t>(m_RegCount[i].Get()))) return true;
    }
  }
  return true;
}

bool DGrDiagram::PrintBody(PrintContext& ctx, PrintExtent&, const PrintOptions&) {
  return ctx.IsCompact() ? PrintTable(ctx) : PrintDetails(ctx);
}

bool DGrDiagram::PrintTable(PrintContext& ctx) {
  // Capped at kCurves because the count comes from the codec and is used as an array bound below.
  const int curves = std::min(GetCurveCount(), kCurves);
  for (int i = 0; i < curves; ++i)
    if (!PrintTableRowById(ctx, kNameId, "", m_RegCount[i].ToString(), "")) return false;
  // "1" names the Y signals, "2" the X signals, whatever the curve.
  const std::string label = LoadOemString(14561);
  // The outer loop runs over the signal kind and the inner one over the curves, so two curves
  // print as Y of the first, Y of the second, then X of the first, X of the second.
  for (auto [signals, digit] : {std::pair{m_YIO, " 1\t"}, std::pair{m_XIO, " 2\t"}}) {
    for (int i = 0; i < curves; ++i) {
      if (!signals[i].IsActive()) continue;
      if (!PrintPropertyLine(ctx, label + digit, FormatIOAddress(ctx, signals[i], "", 0), "", "")) return false;
    }
  }
  return true;
}

bool DGrDiagram::PrintDetails(PrintContext& ctx) {
  if (!PrintObjectTitleById(ctx, kNameId)) return false;
  struct Line {
    GrListKind kind;
    uint32_t labelId;
    const char* suffix;
    Property* property;
    bool secondCurve;
  };
  // The Y range is listed twice and the X range not at all, and the X ticks
  // go under the label of the stored samples: the listing of the terminal's
  // tools is kept as it is.
  const Line lines[] = {
      {GrListKind::Signal, 14561, " X, 0", &m_XIO[0], false},
      {GrListKind::Signal, 14561, " Y, 0", &m_YIO[0], false},
      {GrListKind::Signal, 14561, " X, 1", &m_XIO[1], true},
      {GrListKind::Signal, 14561, " Y, 1", &m_YIO[1], true},
      {GrListKind::Value, 14569, "", &m_YScaleDiv, false},
      {GrListKind::Value, 14570, "", &m_YScaleTic, false},
      {GrListKind::Value, 14562, "", &m_YMinValue, false},
      {GrListKind::Value, 14563, "", &m_YMaxValue, false},
      {GrListKind::Value, 14566, "", &m_XScaleTic, false},
      {GrListKind::Value, 14562, "", &m_YMinValue, false},
      {GrListKind::Value, 14563, "", &m_YMaxValue, false},
      {GrListKind::Property, 14571, ", 0", &m_RegCount[0], false},
      {GrListKind::Property, 14571, ", 1", &m_RegCount[1], true},
      {GrListKind::Property, 14568, ", 0", &m_ValueForm[0], false},
      {GrListKind::Property, 14568, ", 1", &m_ValueForm[1], true},
      {GrListKind::Frame, 14573, "", &m_Frame, false},
      {GrListKind::YesNo, 14578, "", &m_Grid, false},
  };
  const bool twoCurves = GetCurveCount() >= 2;
  for (const Line& line : lines) {
    // Leaves out the second curve's lines where the terminal draws one curve, as the walker does
    // with its properties.
    if (line.secondCurve && !twoCurves) continue;
    if (!grrecipe::PrintListLine(*this, ctx, line.kind, LoadOemString(line.labelId) + line.suffix, line.property))
      return false;
  }
  return true;
}
