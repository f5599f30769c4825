#pragma once
// Fake codecs of the instrument classes that answer their class's own
// questions beyond the class test's fake codec.

#include <algorithm>

#include "GrClassTest.h"
#include "model/blocks/graphic/DGrTrend.h"
#include "model/blocks/graphic/InstrumentRules.h"
#include "model/core/IOReferenceList.h"

namespace grclass {

// A speedometer codec whose dial is the largest circle in the rectangle.
class DialCodec : public GrFakeCodec, public DialRules {
 public:
  using GrFakeCodec::GrFakeCodec;
  void GetDialGeometry(const DGrObject&, const DRect& rect, DPoint& centre, int32_t& radius) const override {
    centre = DPoint((rect.Left() + rect.Right()) / 2, (rect.Top() + rect.Bottom()) / 2);
    radius = (std::min(rect.Width(), rect.Height()) - 1) / 2;
  }
  DRect GetDialRect(const DGrObject&, const DPoint& c, int32_t r) const override {
    return DRect(c.x - r, c.y - r, c.x + r, c.y + r);
  }
};

// A diagram codec with one or two curves; a curve's name is at most 8
// characters without a blank.
class DiagramCodec : public GrFakeCodec, public DiagramRules {
 public:
  using GrFakeCodec::GrFakeCodec;
  int GetCurveCount() const override { return curves; }
  bool ValidateGraphName(const Property& name) const override {
    std::string text = name.ToString();
    return text.size() <= 8 && text.find(' ') == std::string::npos;
  }
  uint32_t GetMaxGraphNameLength() const override { return 8; }
  int curves = 2;
};

// A trend codec of either generation: the R-series (six channels unless
// set otherwise, hours up to 99, 4800 samples, names unique in the project,
// the R-series defaults) or the older one (two channels, hours up to 23).
class TrendCodec : public GrFakeCodec, public TrendRules {
 public:
  explicit TrendCodec(TerminalModel& owner, bool rSeriesCodec = true)
      : GrFakeCodec(owner), rSeries(rSeriesCodec), channels(rSeriesCodec ? 6 : 2) {}
  int GetChannelCount() const override { return channels; }
  void SetTrendRect(DGrTrend& trend, const DRect& rect, ObjectPlacementRules::BaseSetting base) const override {
    GrFakeCodec::SetRect(trend, rect, base);
  }
  int CheckPropertyValue(const Property& p) const override {
    std::string key = p.GetKey();
    if (checks.count(key)) return GrFakeCodec::CheckPropertyValue(p);
    if (key == "Name") return trendchecks::CheckName(p.ToString(), rSeries);
    if (key == "XSampleInt" || key == "XTimeRange") return trendchecks::CheckTime(p.ToString(), MaxHours(), false);
    if (key == "TimeScaleDiv" || key == "TimeScaleTic") return trendchecks::CheckTime(p.ToString(), MaxHours(), true);
    if (key == "XSampleCount") return trendchecks::CheckSampleCount(static_cast<const UIntProperty&>(p).Get(), maxSamples);
    return 0;
  }
  uint32_t GetMaxTextLength(const Property& p) const override {
    std::string key = p.GetKey();
    return key == "Name" || key == "TimeScaleDiv" || key == "TimeScaleTic" ? 8 : 0;
  }
  int ValidateObject(DBase& object, Property** failing) const override {
    if (validate) return validate(object, failing);
    auto& trend = static_cast<DGrTrend&>(object);
    int code = trendchecks::CheckName(trend.m_Name.Get(), rSeries, &trend);
    if (code != 0 && failing) *failing = &trend.m_Name;
    return code;
  }
  void SetDefaults(DBase& object) const override {
    auto& t = static_cast<DGrTrend&>(object);
    for (int i = 0; i < DGrTrend::kChannels; ++i) {
      t.m_IO[i].FromString("");
      t.m_Gain[i].Set(1.0);
      t.m_Offset[i].Set(0.0);
    }
    t.m_MaxValue.Set(100);
    t.m_XSampleInt.FromString("00:00:10");
    t.m_XSampleCount.Set(100);
    t.m_XTimeRange.FromString("00:04:00");
    t.m_ScaleDiv.Set(20);
    t.m_ScaleTic.Set(10);
    t.m_TimeScaleDiv.FromString("00:02:00");
    t.m_TimeScaleTic.FromString("00:00:30");
    if (!rSeries) return;
    t.m_Grid.Set(true);
    t.m_Frame.SetValue(kFrameRaised);
    const uint32_t later[] = {3, 2, 5, 15};
    for (int i = 2; i < DGrTrend::kChannels; ++i) t.m_PlotColor[i].Set(later[i - 2]);
  }
  int MaxHours() const { return rSeries ? 99 : 23; }

  bool rSeries;
  int channels;
  uint32_t maxSamples = 4800;
};

// A cross-reference list that records every address handed in (but an
// empty one, as the project's list ignores it) and refuses what comes after
// a given number of them.
class RecordingList : public IOReferenceList {
 public:
  bool AddReference(DBase&, IOProperty& p) override {
    if (p.IsEmpty()) return true;
    if (addresses.size() >= limit) return false;
    addresses.push_back(p.GetAddress());
    return true;
  }
  bool TakesTableCells() const override { return runs; }

  std::vector<std::string> addresses;
  size_t limit = 1000;
  bool runs = true;
};

// The keys of an exported section from the first one of the class's own.
inline std::vector<std::string> KeysFrom(const std::string& text, const std::string& first) {
  std::vector<std::string> keys;
  size_t start = 0;
  for (size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1) {
    std::string line = text.substr(start, nl - start);
    size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    std::string key = line.substr(0, eq);
    if (keys.empty() && key != first) continue;
    keys.push_back(key);
  }
  return keys;
}


}  // namespace grclass
