/*
 * Stores, checks, exports and lists an object that samples up to six signals over time and shows
 * them as curves. The property walker fixes the order in which the object's own values are
 * visited, and both export and the reset of unsupported values go through it. The number of
 * channels is asked of the current codec's rules at each use, so one object can act as a two- or
 * six-channel trend when the terminal changes. The name checks search the current project, group
 * members included, while the functions in trendchecks return 0 or an error number and leave the
 * reporting to their caller.
 */
#include "model/blocks/graphic/DGrTrend.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "print/PrintContext.h"
#include "model/blocks/BlockServices.h"
#include "model/blocks/DGraphicBlock.h"
#include "model/blocks/graphic/DGrGroup.h"
#include "model/blocks/graphic/InstrumentRules.h"
#include "model/contents/BlockContainer.h"
#include "model/contents/ProjectAccess.h"
#include "model/core/DefaultColorTable.h"
#include "platform/CRuntime.h"

JV_IMPLEMENT_DATA_CLASS(DGrTrend)

// ------------------------------------------------------------ time texts

bool DurationProperty::Parse(std::string_view text, int& hours, int& minutes, int& seconds) {
  // A small state machine: part is the number being read, and digit tells whether it has a digit
  // yet. A ":" is accepted only after a digit, so ":5:0" and "1::2" fail at the colon, and signs
  // or spaces fail at once. The outputs are written only on success.
  int parts[3] = {0, 0, 0};
  int part = 0;
  bool digit = false;
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      // The test comes before the new digit is added, so a part can grow to 99999 but no further.
      // Even 99999 hours make 359,996,400 seconds, which still fits an int32_t.
      if (parts[part] > 9999) return false;
      parts[part] = parts[part] * 10 + (c - '0');
      digit = true;
    } else if (c == ':' && digit && part < 2) {
      ++part;
      digit = false;
    } else {
      return false;
    }
  }
  // Refuses too few parts, as in "1:30", and a missing last number, as in "1:30:".
  if (part != 2 || !digit) return false;
  hours = parts[0];
  minutes = parts[1];
  seconds = parts[2];
  return true;
}

void DurationProperty::FromString(std::string_view text) {
  int h = 0, m = 0, s = 0;
  // Text that does not parse is stored unchanged, so that CheckTime can still see it and refuse
  // it. Ranges are not looked at here: "1:75:0" becomes "01:75:00".
  if (!Parse(text, h, m, s)) {
    CodecTextProperty::FromString(text);
    return;
  }
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", h, m, s);
  CodecTextProperty::FromString(buffer);
}

int32_t DurationProperty::GetTimeSeconds() const {
  int h = 0, m = 0, s = 0;
  // More lenient than Parse: sscanf stops at the first part it cannot read and the rest stay 0.
  // "01:02:03" gives 3600 + 120 + 3 = 3723, and "1:30" gives 5400 although Parse refuses it.
  std::sscanf(Get().c_str(), "%d:%d:%d", &h, &m, &s);
  return h * 3600 + m * 60 + s;
}

void DurationProperty::SetTimeSeconds(int32_t seconds) {
  char buffer[32];
  // Hours are not wrapped into days: 3723 gives "01:02:03" and 90000 gives "25:00:00".
  std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", seconds / 3600, (seconds % 3600) / 60, seconds % 60);
  Set(buffer);
}

// ------------------------------------------------------------ keywords

namespace {

// Looked up anew on each call because the current codec can change. The result can be null, and
// the callers here test for that.
TrendRules* CurrentTrendRules() { return RulesOf<TrendRules>(CurrentCodecForType(DGrTrend::kTypeId)); }

// Describes a property whose key is given here; those built by blockprops below differ only in
// where their description comes from. A tag of 0 means no keyword kind, and of the entries below
// only Name passes one.
constexpr PropertyDesc Own(const char* key, int tag = 0) {
  return PropertyDesc{.key = key, .keywordKind = tag, .ownerType = DGrTrend::kTypeId};
}

}  // namespace

const EnumChoiceTable DGrTrend::kYScales{
    {1, "None", 11202, nullptr}, {2, "Left", 11203, nullptr}, {3, "Right", 11204, nullptr}, {4, "Both", 11205, nullptr}};
const PropertyDesc DGrTrend::kName = Own("Name", kKindName);
const PropertyDesc DGrTrend::kIO = Own("IO");
const PropertyDesc DGrTrend::kEnableIO = Own("EnableIO");
const PropertyDesc DGrTrend::kMinValue = blockprops::MinValue(kTypeId);
const PropertyDesc DGrTrend::kYMinValueIO = Own("YMinValueIO");
const PropertyDesc DGrTrend::kMaxValue = blockprops::MaxValue(kTypeId);
const PropertyDesc DGrTrend::kYMaxValueIO = Own("YMaxValueIO");
const PropertyDesc DGrTrend::kValueForm = blockprops::ValueForm(kTypeId);
const PropertyDesc DGrTrend::kXSampleInt = Own("XSampleInt");
const PropertyDesc DGrTrend::kXSampleCount = Own("XSampleCount");
const PropertyDesc DGrTrend::kXTimeRange = Own("XTimeRange");
const PropertyDesc DGrTrend::kYScale{.key = "YScale", .ownerType = kTypeId, .choices = &kYScales};
const PropertyDesc DGrTrend::kScaleDiv = blockprops::ScaleDiv(kTypeId);
const PropertyDesc DGrTrend::kScaleTic = blockprops::ScaleTic(kTypeId);
const PropertyDesc DGrTrend::kTimeScaleDiv = Own("TimeScaleDiv");
const PropertyDesc DGrTrend::kTimeScaleTic = Own("TimeScaleTic");
const PropertyDesc DGrTrend::kFrame = blockprops::Frame(kTypeId);
const PropertyDesc DGrTrend::kBgColor = blockprops::BgColor(kTypeId);
const PropertyDesc DGrTrend::kScaleColor = blockprops::ScaleColor(kTypeId);
const PropertyDesc DGrTrend::kPlotColor = Own("PlotColor");
const PropertyDesc DGrTrend::kGain = blockprops::Gain(kTypeId);
const PropertyDesc DGrTrend::kOffset = blockprops::Offset(kTypeId);
const PropertyDesc DGrTrend::kGrid = blockprops::Grid(kTypeId);
const PropertyDesc DGrTrend::kGridColor = blockprops::GridColor(kTypeId);
const PropertyDesc DGrTrend::kSampleFullLimit = Own("SampleFullLimit");
const PropertyDesc DGrTrend::kSampleFullIO = Own("SampleFullIO");
const PropertyDesc DGrTrend::kEraseTrendDataIO = Own("EraseTrendDataIO");

bool DGrTrend::OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry) {
  using C = DGrTrend;
  // The row order is the order of the values in existing project files, so moving a row would
  // break reading them. In PropArray the numbers are the element count and the first index: "2"
  // covers channels 0 and 1, and "4, 2" covers channels 2 to 5 further down.
  static constexpr WalkerRow rows[] = {
      PropArray<C, &C::m_IO, 2>(),         Prop<C, &C::m_MinValue>(),       Prop<C, &C::m_MaxValue>(),
      Prop<C, &C::m_ValueForm>(),          Prop<C, &C::m_XSampleInt>(),     Prop<C, &C::m_XSampleCount>(),
      Prop<C, &C::m_XTimeRange>(),         Prop<C, &C::m_YScale>(),         Prop<C, &C::m_ScaleDiv>(),
      Prop<C, &C::m_ScaleTic>(),           Prop<C, &C::m_TimeScaleDiv>(),   Prop<C, &C::m_TimeScaleTic>(),
      Prop<C, &C::m_EnableIO>(),           Prop<C, &C::m_Name>(),           Prop<C, &C::m_Frame>(),
      Prop<C, &C::m_BgColor>(),            Prop<C, &C::m_ScaleColor>(),     PropArray<C, &C::m_PlotColor, 2>(),
      PropArray<C, &C::m_Gain, 2>(),       PropArray<C, &C::m_Offset, 2>(), Prop<C, &C::m_Grid>(),
      Prop<C, &C::m_GridColor>(),          PropArray<C, &C::m_IO, 4, 2>(),  PropArray<C, &C::m_PlotColor, 4, 2>(),
      PropArray<C, &C::m_Gain, 4, 2>(),    PropArray<C, &C::m_Offset, 4, 2>(), Prop<C, &C::m_YMinValueIO>(),
      Prop<C, &C::m_YMaxValueIO>(),        Prop<C, &C::m_SampleFullLimit>(), Prop<C, &C::m_SampleFullIO>(),
      Prop<C, &C::m_EraseTrendDataIO>(),
  };
  return WalkRows(rows, object, index, entry);
}

// ------------------------------------------------------------ channels, names

int DGrTrend::GetChannelCount() {
  TrendRules* rules = CurrentTrendRules();
  // Capped at kChannels because the callers use the count as a loop bound over the six-element
  // arrays.
  return rules ? std::min(rules->GetChannelCount(), kChannels) : 0;
}

namespace {

// Calls fn with the object when it is a trend, and with every trend among
// a group's members, nested groups included. Asks the type id before any
// cast: the name check walks every object of the project.
template <class Fn>
void ForEachTrendIn(const DBase& object, Fn& fn) {
  const int type = object.GetTypeId();
  if (type == DGrTrend::kTypeId) {
    if (auto* trend = dynamic_cast<const DGrTrend*>(&object)) fn(*trend);
  } else if (type == DGrGroup::kTypeId) {
    if (auto* group = dynamic_cast<const DGrGroup*>(&object)) {
      // Each level of nesting has its own cursor, so walking an inner group does not disturb the
      // position in the outer one. The same fn is passed down by reference.
      size_t cursor = 0;
      for (const DGrObject* m = group->GetFirstMember(cursor); m; m = group->GetNextMember(cursor))
        ForEachTrendIn(*m, fn);
    }
  }
}

// Calls fn with every trend in a graphic block of the current project.
template <class Fn>
void ForEachProjectTrend(Fn fn) {
  // Without a block container fn is not called, so a name counts as unused and the count of trends
  // is 0.
  DBlockContainer* blocks = GetCurrentBlockContainer();
  if (!blocks) return;
  blocks->ForEachChild([&](const DBase& child) {
    if (auto* block = dynamic_cast<const DGraphicBlock*>(&child))
      block->ForEachChild([&](const DBase& object) { ForEachTrendIn(object, fn); });
  });
}

}  // namespace

bool DGrTrend::IsNameUsedElsewhere(const DGrTrend& trend, std::string_view name) {
  if (name.empty()) return false;
  bool used = false;
  // The trend leaves itself out by address, not by name. A copy that is not part of the project
  // would therefore find its original as another user of the name.
  ForEachProjectTrend([&](const DGrTrend& other) { used = used || (&other != &trend && other.m_Name.Get() == name); });
  return used;
}

int DGrTrend::CountTrendsNamed(std::string_view name) {
  int count = 0;
  // Unlike IsNameUsedElsewhere this leaves nobody out, so a trend stored in the project counts
  // itself. An empty name counts the trends without a name.
  ForEachProjectTrend([&](const DGrTrend& trend) { count += trend.m_Name.Get() == name ? 1 : 0; });
  return count;
}

// ------------------------------------------------------------ DBase operations

bool DGrTrend::Validate(Property** failing) {
  // Outside error reporting the codec's answer is final, and a trend without any address can pass.
  bool ok = grrecipe::Validate(*this, failing, nullptr);
  if (!IsErrorReporting()) return ok;
  const int channels = GetChannelCount();
  for (int i = 0; i < channels; ++i)
    if (!m_IO[i].IsEmpty()) return ok;
  // Reached only when no recorded channel has an address. The complaint is put on channel 0, and
  // the result is false even if the codec's own check passed.
  CheckNotEmpty(m_IO[0]);
  return false;
}

bool DGrTrend::RemoveUnsupported(bool remove) {
  bool answer = DGrDynFontFreeSize::RemoveUnsupported(remove);
  if (remove) {
    // On a two-channel terminal this empties channels 2 to 5. The count is that of the current
    // terminal, so the new one must already be current when this runs.
    for (int i = GetChannelCount(); i < kChannels; ++i) m_IO[i].FromString("");
  }
  CheckAgainstTypeDefaults(remove, *this, &OwnPropertyWalker);
  return answer;
}

bool DGrTrend::ExportProperties(TextFileContext& ctx) {
  // Without trend rules the channel count would be 0 and every address would be held back, so the
  // standard export is used instead.
  if (!CurrentTrendRules()) return GrObjectClass::ExportProperties(ctx);
  // Wraps the walker: the entries keep their order and index, and only the export flag of an
  // unrecorded channel's address is turned off. It captures nothing and reaches the trend through
  // the object it is given.
  auto recorded = [](DBase* object, int index, PropertyWalkerEntry& entry) {
    if (!OwnPropertyWalker(object, index, entry)) return false;
    auto* trend = static_cast<DGrTrend*>(object);
    // The entry is recognised by the address of its property, since the index alone does not tell
    // which channel it is.
    for (int i = GetChannelCount(); i < kChannels; ++i)
      if (entry.property == &trend->m_IO[i]) entry.exportFlag = false;
    return true;
  };
  return DGrDynFontFreeSize::ExportProperties(ctx) && ExportWalkerProperties(ctx, *this, recorded);
}

bool DGrTrend::ApplyDefaultColors() {
  bool any = DBase::ApplyDefaultColors();
  TerminalModel* terminal = GetCurrentTerminal();
  DefaultColorTable* table = GetCurrentColorTable();
  if (!terminal || !terminal->IsColorTerminal() || !table) return any;
  constexpr int kFirstPlotColorEntry = 54;
  // Channels 0 to 5 take the table entries 54 to 59. All six are set, whatever the terminal
  // records, so the colours are ready if a later terminal has more channels.
  for (int i = 0; i < kChannels; ++i) m_PlotColor[i].Set(table->GetColor(kFirstPlotColorEntry + i));
  return true;
}

void DGrTrend::SetRect(const DRect& rect) {
  // Gives the rules a way to the base class's SetRect. The qualified call bypasses virtual
  // dispatch; a plain SetRect would come back to this override and recurse without end.
  auto base = [](DGrObject& object, const DRect& r) { static_cast<DGrTrend&>(object).DGrDynFontFreeSize::SetRect(r); };
  if (TrendRules* rules = CurrentTrendRules())
    rules->SetTrendRect(*this, rect, base);
  else
    base(*this, rect);
}

// ------------------------------------------------------------ listing

bool DGrTrend::PrintBody(PrintContext& ctx, PrintExtent&, const PrintOptions&) {
  return ctx.IsCompact() ? PrintTable(ctx) : PrintDetails(ctx);
}

bool DGrTrend::PrintTable(PrintContext& ctx) {
  // The last column joins the sample count and the interval, for example "100,00:00:10".
  if (!PrintTableRowById(ctx, kNameId, "", m_Name.Get(), m_XSampleCount.ToString() + "," + m_XSampleInt.Get()))
    return false;
  const std::string label = LoadOemString(14561);
  const int channels = GetChannelCount();
  for (int i = 0; i < channels; ++i) {
    // Unused channels are skipped but the numbering is not closed up: with channels 0 and 3 in
    // use, the lines are numbered 0 and 3.
    if (m_IO[i].IsEmpty()) continue;
    if (!PrintPropertyLine(ctx, label + " " + std::to_string(i) + "\t", FormatIOAddress(ctx, m_IO[i], "", 0), "", ""))
      return false;
  }
  if (m_EnableIO.IsEmpty()) return true;
  return PrintPropertyLine(ctx, LoadOemString(14574), FormatIOAddress(ctx, m_EnableIO, "", 0), "", "");
}

bool DGrTrend::PrintDetails(PrintContext& ctx) {
  using K = GrListKind;
  if (!PrintObjectTitleById(ctx, kNameId)) return false;
  // Returns true for an inactive property, because false means that printing failed and would end
  // the whole listing.
  auto line = [&](K kind, uint32_t labelId, Property& p, const std::string& suffix = {}) {
    // Only what the terminal has is listed.
    if (!p.IsActive()) return true;
    return grrecipe::PrintListLine(*this, ctx, kind, LoadOemString(labelId) + suffix, &p);
  };
  if (!line(K::Property, 14575, m_Name)) return false;
  const int channels = GetChannelCount();
  // Each channel's offset and gain carry the channel's number in their
  // label, as its signal does, and show that channel's own value.
  for (int i = 0; i < channels; ++i) {
    const std::string channel = " " + std::to_string(i);
    if (!line(K::Signal, 14561, m_IO[i], channel) || !line(K::Property, 14576, m_Offset[i], channel) ||
        !line(K::Property, 14577, m_Gain[i], channel))
      return false;
  }
  if (!line(K::Signal, 14574, m_EnableIO) || !line(K::Property, 14569, m_ScaleDiv) ||
      !line(K::Property, 14570, m_ScaleTic) || !line(K::Signal, 14579, m_YMinValueIO))
    return false;
  // A register in place of a fixed value, where the terminal has one.
  if (!m_YMinValueIO.IsActive() && m_YMinValueIO.IsEmpty() && !line(K::Property, 14562, m_MinValue)) return false;
  if (!line(K::Signal, 14592, m_YMaxValueIO)) return false;
  if (!m_YMaxValueIO.IsActive() && m_YMaxValueIO.IsEmpty() && !line(K::Property, 14563, m_MaxValue)) return false;
  // The && chain prints in the order written and stops at the first line that fails.
  return line(K::Property, 14565, m_XSampleInt) && line(K::Property, 14566, m_XSampleCount) &&
         line(K::Property, 14567, m_XTimeRange) && line(K::Property, 14571, m_TimeScaleDiv) &&
         line(K::Property, 14572, m_TimeScaleTic) && line(K::Property, 14568, m_YScale) &&
         line(K::Frame, 14573, m_Frame) && line(K::YesNo, 14578, m_Grid) &&
         line(K::Property, 14593, m_SampleFullLimit) && line(K::Signal, 14594, m_SampleFullIO);
}

// ------------------------------------------------------------ checks

namespace trendchecks {

int CheckName(std::string_view name, bool rSeries, const DGrTrend* trend) {
  // Tested first because the word has eight characters and would pass the tests below. The
  // comparison is case-sensitive, so "databuff" is not caught.
  if (name == "DATABUFF") return 1077;
  if (name.size() >= 9) return 1013;
  // The cast is needed because std::isalnum is undefined for negative values, which a plain char
  // can hold for characters beyond ASCII.
  for (char c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return 1040;
  if (!rSeries) return 0;
  if (name.empty()) return 1037;
  // Without a trend to leave out, the one being checked is expected to be in the project and to
  // count once, so only a count above 1 is a duplicate.
  bool duplicate = trend ? DGrTrend::IsNameUsedElsewhere(*trend, name) : DGrTrend::CountTrendsNamed(name) > 1;
  return duplicate ? 1055 : 0;
}

int CheckTime(std::string_view text, int maxHours, bool zeroAllowed) {
  int h = 0, m = 0, s = 0;
  if (!DurationProperty::Parse(text, h, m, s)) return 1043;
  // Only upper limits are tested, as Parse cannot give negative numbers. With maxHours 99,
  // "99:59:59" passes and "100:00:00" does not.
  if (h > maxHours || m > 59 || s > 59) return 1043;
  if (!zeroAllowed && h == 0 && m == 0 && s == 0) return 1043;
  return 0;
}

int CheckSampleCount(uint32_t count, uint32_t maximum) {
  // Zero is tested first, so it gets its own error number whatever the maximum is.
  if (count == 0) return 1018;
  return count > maximum ? 1004 : 0;
}

}  // namespace trendchecks
