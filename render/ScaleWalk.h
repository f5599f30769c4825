#pragma once
// The linear scale of the colour and the QOV renderers: minor ticks, major
// ticks and labels along a horizontal or vertical line. One routine; what
// the renderers do differently is a row of rules, and how a pixel or a
// label is drawn is the renderer's sink.
//
// Kinds: 0 vertical from the bottom, 1 vertical from the top, 2 horizontal
// from the left with marks above, 3 the same from the right, 4 from the
// left with marks below. For vertical kinds `side` 0 puts the marks left of
// x1, 1 right of x2.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "platform/CRuntime.h"
#include "render/GaugeGeometry.h"
#include "render/NumberFormat.h"

struct ScaleRule {
  bool rounded;         // positions trunc(offset + 0.5), else truncated
  bool aligned;         // major ticks on the minor ticks when the steps divide
  bool runningLabels;   // labels counted up by adding the step (else min + k * step)
  bool snapZero;        // a vertical label of exactly -min shows 0
  bool farEnd;          // the mark at a whole count sits at the far end
  bool integerLabels;   // labels as decimal integers (else "%g")
  bool labelAtTick;     // vertical labels at the tick's row - 2 (else centred on it + 1)
  int lastKind;         // kinds above draw nothing
  bool floatSteps;      // range, counts and positions in 32-bit floats (the values' own precision)
};

// sink.pixel(x, y); sink.centred(x, y, text); sink.string(x, y, text).
template <class Sink>
int DrawLinearScale(const ScaleRule& rule, Sink& sink, int x1, int y1, int x2, int y2, double min, double max,
                    double minorStep, double majorStep, int kind, int side, int startAtOne, int w, int h) {
  if (kind < 0 || kind > rule.lastKind) return 0;
  const bool horizontal = kind >= 2;
  const bool backwards = kind == 0 || kind == 3;
  const int start = kind == 0 ? y2 : kind == 1 ? y1 : kind == 3 ? x2 : x1;
  const int farEnd = kind == 0 ? y1 : kind == 1 ? y2 : kind == 3 ? x1 : x2;
  // Each step of the reckoning rounded to a 32-bit float when the values
  // are floats (GaugeGeometry.h).
  auto real = [&](double v) { return rule.floatSteps ? static_cast<double>(static_cast<float>(v)) : v; };
  const double length = horizontal ? x2 - x1 : y2 - y1;
  const double range = real(max - min);
  auto position = [&](double offset, bool whole) {
    if (whole && rule.farEnd) return farEnd;
    const int o = static_cast<int>(rule.rounded ? real(offset + 0.5) : offset);
    return backwards ? start - o : start + o;
  };
  // Tick of `size` pixels (2 minor, 3 major) beside the line at p.
  auto tick = [&](int p, int size) {
    for (int i = 1; i <= size; ++i) {
      if (kind == 4)
        sink.pixel(p, y1 + i);
      else if (horizontal)
        sink.pixel(p, y1 - i);
      else
        sink.pixel(side ? x2 + i : x1 - i, p);
    }
  };

  const double n = minorStep != 0 ? real(range / minorStep) : 0;
  const double d = n != 0 ? real(length / n) : 0;
  // A step larger than the range (a count of 0) draws none of its marks.
  if (BoundedMarkCount(range, minorStep) > 0)
    for (int64_t k = 0; k <= n; ++k) tick(position(real(static_cast<double>(k) * d), k == n), 2);

  const int64_t labels = BoundedMarkCount(range, majorStep);
  if (labels <= 0) return 0;
  const double m = real(range / majorStep), perLabel = real(length / m);
  int ratio = 0;
  if (rule.aligned && minorStep != 0 && BoundedMarkCount(range, minorStep) > 0) {
    ratio = static_cast<int>(real(majorStep / minorStep));
    if (majorStep != real(minorStep * ratio)) ratio = 0;
  }
  int longest = 0;
  const int first = startAtOne ? 1 : 0;
  double running = min + (startAtOne ? majorStep : 0);
  for (int64_t k = first; k <= m; ++k) {
    const double offset = real(ratio ? real(static_cast<double>(k) * ratio) * d : static_cast<double>(k) * perLabel);
    const int p = position(offset, k == m);
    tick(p, 3);
    double value = rule.runningLabels ? running : static_cast<float>(min + static_cast<float>(majorStep * k));
    if (!horizontal && rule.snapZero && static_cast<float>(majorStep * k) == static_cast<float>(-min)) value = 0;
    running = rule.integerLabels ? running + majorStep : static_cast<float>(running + majorStep);
    const std::string text =
        rule.integerLabels ? crt::Itoa(static_cast<int32_t>(value)) : FormatScaleLabel(static_cast<float>(value));
    const int len = static_cast<int>(text.size());
    longest = std::max(longest, len);
    if (kind == 4)
      sink.centred(p, y1 + h / 2 + 5, text);
    else if (horizontal)
      sink.centred(p, y1 - h / 2 - 5, text);
    else
      sink.string(side ? x2 + 5 : x1 - len * w - 4, rule.labelAtTick ? p - 2 : p - h / 2 + 1, text);
  }
  return longest;
}
