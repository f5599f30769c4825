/*
 * Lists the colourable parts of each object class in a fixed table and reads a project's default
 * colour for each part from freshly created objects. The constructor fills one colour slot per
 * row, and the lookup, name, role and support functions then use the same row number as their key.
 * Class and property key lead to a row number through FindColorIndex, and that number leads to a
 * colour through GetColor. Two hooks held in file-level pointers supply what this code can't work
 * out itself. The preparation hook has to be installed before a table is constructed, because the
 * constructor is what calls it.
 */
#include "model/core/DefaultColorTable.h"

#include <memory>

#include "model/core/CurrentContext.h"
#include "model/core/DBase.h"
#include "model/core/ObjectTypeTable.h"
#include "model/core/OemText.h"
#include "platform/CRuntime.h"
#include "terminal/models/TerminalModel.h"

namespace {

// The first number of a row must equal its position: colours are stored by row.index, while names,
// roles and type ids are fetched by position. A row inserted in the middle shifts the later ones,
// and also the literal 54 to 59 used below for the trend plot colours. The pair of type id and
// property key is unique except for those six rows.
const ColorTableRow kColorRows[DefaultColorTable::kEntries] = {
    {0, 3, "BgColor", "GraphicBlockBgColor", "Graphic block - Background color", 0x2},
    {1, 3, "CursorColor", "GraphicBlockCursorColor", "Graphic block - Cursor color", 0x1000},
    {2, 5, "FgColor", "TextBlockFgColor", "Text block - Foreground color", 0x1},
    {3, 5, "BgColor", "TextBlockBgColor", "Text block - Background color", 0x2},
    {4, 7, "ActiveBgColor", "AlarmGroupActiveBgColor", "Alarm group - Active background color", 0x1000},
    {5, 7, "ActiveFgColor", "AlarmGroupActiveFgColor", "Alarm group - Active foreground color", 0x1000},
    {6, 7, "AckBgColor", "AlarmGroupAckBgColor", "Alarm group - Acknowledge background color", 0x1000},
    {7, 7, "AckFgColor", "AlarmGroupAckFgColor", "Alarm group - Acknowledge foreground color", 0x1000},
    {8, 7, "InactiveBgColor", "AlarmGroupInactiveBgColor", "Alarm group - Inactive background color", 0x1000},
    {9, 7, "InactiveFgColor", "AlarmGroupInactiveFgColor", "Alarm group - Inactive foreground color", 0x1000},
    {10, 7, "NormalBgColor", "AlarmGroupNormalBgColor", "Alarm group - Normal background color", 0x1000},
    {11, 7, "NormalFgColor", "AlarmGroupNormalFgColor", "Alarm group - Normal foreground color", 0x1000},
    {12, 23, "BgColor", "GrAlarmBannerBgColor", "Alarm banner - Background color", 0x100},
    {13, 24, "BgColor", "GrAnaBarBgColor", "Analog bar - Background color", 0x100},
    {14, 24, "ScaleColor", "GrAnaBarScaleColor", "Analog bar - Scale color", 0x8},
    {15, 24, "FillColor", "GrAnaBarFillColor", "Analog bar - Fill color", 0x20},
    {16, 26, "TextColor", "GrAnalogNumericTextColor", "Analog numeric - Text color", 0x4},
    {17, 26, "BgColor", "GrAnalogNumericBgColor", "Analog numeric - Background color", 0x100},
    {18, 27, "BgColor", "GrAnaSlideBgColor", "Analog slide - Background color", 0x100},
    {19, 27, "ScaleColor", "GrAnaSlideScaleColor", "Analog slide - Scale color", 0x8},
    {20, 27, "ButtonColor", "GrAnaSlideButtonColor", "Analog slide - Button color", 0x10},
    {21, 28, "BgColor", "GrAnaSMeterBgColor", "Speedometer - Background color", 0x100},
    {22, 28, "ScaleColor", "GrAnaSMeterScaleColor", "Speedometer - Scale color", 0x8},
    {23, 28, "NeedleColor", "GrAnaSMeterNeedleColor", "Speedometer - Needle color", 0x40},
    {24, 29, "BgColor", "GrAnaVUBgColor", "VU-meter - Background color", 0x100},
    {25, 29, "ScaleColor", "GrAnaVUScaleColor", "VU-meter - Scale color", 0x8},
    {26, 29, "NeedleColor", "GrAnaVUNeedleColor", "VU-meter - Needle color", 0x40},
    {27, 30, "FgColor", "GrArcFgColor", "Arc - Foreground color", 0x1},
    {28, 31, "TextColor", "GrAsciiTextColor", "ASCII text -Text color", 0x4},
    {29, 31, "BgColor", "GrAsciiBgColor", "ASCII text - Background color", 0x100},
    {30, 32, "BgColor", "GrClockAnalogBgColor", "Analog clock - Background color", 0x100},
    {31, 32, "ScaleColor", "GrClockAnalogScaleColor", "Analog clock - Scale color", 0x8},
    {32, 32, "HandColor", "GrClockAnalogHandColor", "Analog clock - Hand color", 0x40},
    {33, 33, "BgColor", "GrClockDigitalBgColor", "Digital clock - Background color", 0x100},
    {34, 33, "TextColor", "GrClockDigitalTextColor", "Digital clock - Text color", 0x4},
    {35, 34, "BgColor", "GrDiagramBgColor", "Diagram - Background color", 0x100},
    {36, 34, "ScaleColor", "GrDiagramScaleColor", "Diagram - Scale color", 0x8},
    {37, 34, "CurveColor", "GrDiagramCurveColor", "Diagram - Curve color", 0x20},
    {38, 34, "GridColor", "GrDiagramGridColor", "Diagram - Grid color", 0x80},
    {39, 35, "OnColor", "GrDigFillOnColor", "Digital fill - On color", 0x20},
    {40, 35, "OffColor", "GrDigFillOffColor", "Digital fill - Off color", 0x20},
    {41, 37, "BgColor", "GrDigTextBgColor", "Digital text - Background color", 0x100},
    {42, 37, "TextColor", "GrDigTextTextColor", "Digital text - Text color", 0x4},
    {43, 39, "FgColor", "GrEllipseFgColor", "Ellipse - Foreground color", 0x1},
    {44, 40, "BgColor", "GrJumpBgColor", "Jump - Background color", 0x100},
    {45, 40, "TextColor", "GrJumpTextColor", "Jump - Text color", 0x4},
    {46, 43, "BgColor", "GrKeyBoxBgColor", "Key box - Background color", 0x100},
    {47, 44, "FgColor", "GrLineFgColor", "Line - Foreground color", 0x1},
    {48, 45, "BgColor", "GrMultipleChoiceBgColor", "Multiple choice - Background color", 0x100},
    {49, 45, "TextColor", "GrMultipleChoiceTextColor", "Multiple choice - Text color", 0x4},
    {50, 49, "FgColor", "GrRectangleFgColor", "Rectangle - Foreground color", 0x1},
    {51, 51, "TextColor", "GrStaticTextTextColor", "Static text - Text color", 0x4},
    {52, 54, "BgColor", "GrTrendBgColor", "Trend - Background color", 0x100},
    {53, 54, "ScaleColor", "GrTrendScaleColor", "Trend - Scale color", 0x8},
    {54, 54, "PlotColor", "GrTrendPlotOneColor", "Trend - Plot color (1)", 0x20},
    {55, 54, "PlotColor", "GrTrendPlotTwoColor", "Trend - Plot color (2)", 0x20},
    {56, 54, "PlotColor", "GrTrendPlotThreeColor", "Trend - Plot color (3)", 0x20},
    {57, 54, "PlotColor", "GrTrendPlotFourColor", "Trend - Plot color (4)", 0x20},
    {58, 54, "PlotColor", "GrTrendPlotFiveColor", "Trend - Plot color (5)", 0x20},
    {59, 54, "PlotColor", "GrTrendPlotSixColor", "Trend - Plot color (6)", 0x20},
    {60, 54, "GridColor", "GrTrendGridColor", "Trend - Grid color", 0x80},
    {61, 52, "BgColor", "GrTouchKeyBgColor", "Touch key - Background color", 0x100},
    {62, 95, "BgColor", "GrLibTextBgColor", "Library text - Background color", 0x100},
    {63, 95, "TextColor", "GrLibTextTextColor", "Library text - Text color", 0x4},
    {64, 47, "TextColor", "GrAnaNuTabTextColor", "Analog numeric table - Text color", 0x4},
    {65, 47, "BgColor", "GrAnaNuTabBgColor", "Analog numeric table - Background color", 0x100},
    {66, 53, "TextColor", "GrSysMonitorTextColor", "System Monitor - Text color", 0x4},
    {67, 53, "BgColor", "GrSysMonitorBgColor", "System Monitor - Background color", 0x100},
};

// Both hooks are optional, and null means not installed. They are shared by all tables, and
// setting one replaces the previous function.
DefaultColorTable::PrepareGraphicObject g_prepare = nullptr;
DefaultColorTable::TrendCurveCount g_trendCurves = nullptr;

// Type ids 3, 5 and 7 also have rows but fall outside this test, so their objects are read without
// the preparation hook.
bool IsGraphicObjectType(int32_t type) { return (type >= 23 && type <= 55) || type == 95; }

bool InRange(int i) { return i >= 0 && i < DefaultColorTable::kEntries; }

// The colour properties of an object with a key, in walker order.
template <class Fn>
void ForEachColor(DBase& object, const std::string& key, Fn fn) {
  // The visit goes on after a match, so a key that occurs several times reaches fn once per
  // property. The trend pass in the constructor depends on this.
  object.VisitProperties([&](Property& p, const PropertyWalkerEntry&) {
    if (p.IsKind(kKindColor) && key == p.GetKey()) fn(p);
    return DBase::Visit::Next;
  });
}

}  // namespace

void DefaultColorTable::SetGraphicObjectPreparation(PrepareGraphicObject fn) { g_prepare = fn; }
void DefaultColorTable::SetTrendCurveCount(TrendCurveCount fn) { g_trendCurves = fn; }

const ColorTableRow* DefaultColorTable::Rows() { return kColorRows; }

// Each row gets its own temporary object, which the unique_ptr deletes at the end of the
// iteration. The first pass stores by row and the second corrects the trend plot rows, so their
// order matters.
DefaultColorTable::DefaultColorTable() {
  for (const ColorTableRow& row : kColorRows) {
    std::unique_ptr<DBase> fresh(TypeTableFindFactory(row.typeId));
    // A type without an object leaves its entry at the 0 given by the member initializer.
    if (!fresh) continue;
    if (IsGraphicObjectType(row.typeId) && g_prepare) g_prepare(*fresh);
    // When several properties share the key, each overwrites the one before and the last stays.
    // Rows 54 to 59 therefore all hold the last plot colour after this loop.
    ForEachColor(*fresh, row.propertyKey, [&](Property& p) {
      colors_[row.index] = static_cast<uint32_t>(crt::Atol(p.ToString()));
    });
  }
  // The six trend plot colours share one key: take them one by one.
  if (std::unique_ptr<DBase> trend{TypeTableFindFactory(54)}) {
    if (g_prepare) g_prepare(*trend);
    int entry = 54;
    // Matches are dealt out in walker order: the first goes to entry 54, the second to 55, up to
    // 59. Further ones are ignored. With only two matches, entries 56 to 59 would keep the value
    // from the first pass.
    ForEachColor(*trend, "PlotColor", [&](Property& p) {
      if (entry <= 59) colors_[entry++] = static_cast<uint32_t>(crt::Atol(p.ToString()));
    });
  }
  // The array has one slot more than there are rows, so index 68 can be read like an entry and
  // gives 0.
  colors_[kNotFound] = 0;
  TerminalModel* terminal = GetCurrentTerminal();
  colorCount_ = 0;
  // The count stays 0 without a current terminal, on one without colour, or when it has no screen
  // information.
  if (terminal && terminal->IsColorTerminal() && terminal->GetScreenInfo())
    colorCount_ = terminal->GetScreenInfo()->GetColorCount();
}

ColorProperty DefaultColorTable::MakeColorProperty(int i) const {
  // The upper bound includes kNotFound, so a failed FindColorIndex can be passed straight in and
  // yields colour 0.
  return ColorProperty(i >= 0 && i <= kEntries ? colors_[i] : 0);
}

// Returns the first matching row, so type 54 with "PlotColor" always gives 54 and never 55 to 59.
int DefaultColorTable::FindColorIndex(int32_t typeId, const std::string& key) {
  for (const ColorTableRow& row : kColorRows)
    if (row.typeId == typeId && key == row.propertyKey) return row.index;
  return kNotFound;
}

bool DefaultColorTable::SetColor(int i, uint32_t color) {
  // Stricter than the read side: index 68 is refused, which keeps the kNotFound slot at 0.
  if (!InRange(i)) return false;
  colors_[i] = color;
  return true;
}

uint32_t DefaultColorTable::GetColor(int i) const { return i >= 0 && i <= kEntries ? colors_[i] : 0; }

std::string DefaultColorTable::GetEntryName(int i) { return InRange(i) ? kColorRows[i].schemeName : ""; }

std::string DefaultColorTable::GetEntryDisplayName(int i) {
  // An index outside the rows still gives a displayable text, whereas GetEntryName returns an
  // empty string for it.
  return AnsiToTerminalOem(InRange(i) ? kColorRows[i].displayName : "Undefined");
}

// An index outside the rows gives 0, which matches no role bit.
uint32_t DefaultColorTable::GetEntryRoles(int i) { return InRange(i) ? kColorRows[i].roles : 0; }

bool DefaultColorTable::IsEntrySupported(TerminalModel* terminal, int i) {
  if (!terminal || !InRange(i)) return false;
  // The terminal must have a codec for the row's object class before any of its colours count as
  // supported.
  if (!terminal->GetCodecForType(kColorRows[i].typeId)) return false;
  if (i >= 54 && i <= 59) {
    int curves = g_trendCurves ? g_trendCurves(*terminal) : 0;
    // Plot rows are supported in two groups: 54 and 55 need at least two curves, 56 to 59 need
    // six. A terminal with four curves supports only the first two, and without the hook the count
    // is 0 and none are.
    return curves >= (i <= 55 ? 2 : 6);
  }
  return true;
}
