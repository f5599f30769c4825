#pragma once
// The questions that the instruments, the digital clock, the diagram and the
// trend put to their codec beyond RecordCodec's and BlockRules.h's. A codec
// that can answer one implements the interface next to its RecordCodec base;
// the object finds it with RulesOf on its class's codec, so that one without
// it has nothing to say and the object takes its documented fallback.
//
// Header only, and nothing above the data-model core and the block rules is
// included, so that the codec families can implement these.

#include <cstdint>

#include "model/blocks/BlockRules.h"
#include "model/core/Geometry.h"

class DGrClockDigital;
class DGrTrend;
class Property;

// The speedometer's dial: the centre and radius of the dial that fits a
// rectangle, and the rectangle of a dial.
class DialRules {
 public:
  virtual ~DialRules() = default;
  virtual void GetDialGeometry(const DGrObject& object, const DRect& rect, DPoint& centre, int32_t& radius) const = 0;
  virtual DRect GetDialRect(const DGrObject& object, const DPoint& centre, int32_t radius) const = 0;
};

// The characters of a digital clock's text for the parts it shows (day of
// week, date, time): at least 1.
class ClockRules {
 public:
  virtual ~ClockRules() = default;
  virtual int32_t GetClockCharCount(const DGrClockDigital& clock) const = 0;
};

// The diagram: how many curves the terminal draws (1 or 2), and the check and
// the longest length of a curve's name. The name check answers yes or no, not
// an error code.
class DiagramRules {
 public:
  virtual ~DiagramRules() = default;
  virtual int GetCurveCount() const = 0;
  virtual bool ValidateGraphName(const Property& name) const = 0;
  // 0: no limit.
  virtual uint32_t GetMaxGraphNameLength() const = 0;
};

// The trend: how many of its six channels the terminal records (2 or 6), and
// its placing on the screen, which hands the rectangle it decided on to the
// trend's own rule of storing a rectangle.
class TrendRules {
 public:
  virtual ~TrendRules() = default;
  virtual int GetChannelCount() const = 0;
  virtual void SetTrendRect(DGrTrend& trend, const DRect& rect, ObjectPlacementRules::BaseSetting base) const = 0;
};

// What the trend's property dialog asks beyond the property rules: the
// curves it edits (the recorded channels), the longest name, whether the
// terminal keeps the Y axis in whole numbers (the first generation's layout
// of the dialog), and the codec's own check of one trend property, which
// answers for a probe holding a candidate value as for the trend's own.
class TrendDialogRules {
 public:
  virtual ~TrendDialogRules() = default;
  virtual int GetCurveCount() const = 0;
  virtual uint32_t GetMaxNameLength() const = 0;
  virtual bool UsesFirstGenerationDialog() const = 0;
  // An error code as ErrorText takes it; 0 and 1001 are no error.
  virtual int ValidateProperty(const Property& property) const = 0;
};
