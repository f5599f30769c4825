#pragma once
// Fake codecs of the instrument classes that answer their class's own
// questions beyond the class test's fake codec.

#include <algorithm>

#include "GrClassTest.h"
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

// A cross-reference list that records every address handed in, each run
// register with the signal it belongs to.
class RecordingList : public IOReferenceList {
 public:
  bool AddReference(DBase&, IOProperty& p) override {
    if (!p.IsEmpty()) addresses.push_back(p.GetAddress());
    return true;
  }
  bool AddRunReference(DBase&, const IOProperty& address, IOProperty& signal) override {
    if (refuseRuns) return false;
    addresses.push_back(address.GetAddress());
    owners.push_back(&signal);
    return true;
  }
  bool CollectsRuns() const override { return runs; }

  std::vector<std::string> addresses;
  std::vector<const IOProperty*> owners;
  bool runs = true;
  bool refuseRuns = false;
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
