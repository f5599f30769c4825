// Renderer A: scales and the objects built from them (bar graphs, sliders,
// trends, diagrams, VU meters, meters, analog clocks), as previews: bars and
// needles at the start of their range, the trend's time axis at 23:00:00,
// the clock at 11:10:20.

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/CRuntime.h"
#include "render/DateTimeText.h"
#include "render/GaugeGeometry.h"
#include "render/NumberFormat.h"
#include "render/PixelBackEnd.h"
#include "render/RenderSource.h"
#include "render/RendererA.h"
#include "render/RendererAInternal.h"
#include "render/Sine.h"

namespace termA {

namespace {

// The label length in characters that the layouts multiply by the cell width to reserve room, so
// the margins of the different gauges rest on the same count.
int LabelChars(float min, float max, float step) { return TermScaleLabelLength(min, max, step); }

// The pixel position of mark i of `count` along a scale of length L from
// `start` (backwards for `down`), the far end when i is the count; in
// 32-bit floats like the count.
int MarkPosition(int i, float count, float length, int start, int farEnd, bool down) {
  // Returning the far end directly keeps the last mark free of rounding, and with a count of 0 it
  // also answers mark 0 before the division. A fractional count never equals i: with 2.5 steps the
  // last mark, 2, stays at four fifths of the length.
  if (i == count) return farEnd;
  // Adding 0.5 before the cut rounds to the nearest pixel: with 3 steps over 100 pixels, marks 1
  // and 2 lie at 33 and 67.
  const int offset = static_cast<int>(static_cast<float>(i) * (length / count) + 0.5f);
  return down ? start - offset : start + offset;
}

// Only the part on the canvas is walked: pixels off it are not drawn.
void PlotBlock(int x1, int y1, int x2, int y2) {
  int w = 0, h = 0;
  TermRasterExtent(w, h);
  // Both corners belong to the block; if the second lies before the first, nothing is plotted.
  for (int y = std::max(y1, 0), bottom = std::min(y2, h - 1); y <= bottom; ++y)
    for (int x = std::max(x1, 0), right = std::min(x2, w - 1); x <= right; ++x) TermPlotPixel(x, y);
}

}  // namespace

// ------------------------------------------------------------ scale

int TermDrawScale(int x1, int y1, int x2, int y2, float min, float max, float tickStep, float labelStep, int kind,
                  int rightSide, int skipFirst, int font) {
  // An unknown kind draws nothing and reports no label width.
  if (kind < 0 || kind > 4) return 0;
  const bool horizontal = kind >= 2;
  // The minimum sits at start and the maximum at farEnd. For kind 0 with y1 = 10, y2 = 110 and 4
  // steps, start is 110 and mark 1 lies at 110 - 25 = 85.
  const bool down = kind == 0 || kind == 3;  // positions counted backwards
  const int start = kind == 0 ? y2 : kind == 1 ? y1 : kind == 3 ? x2 : x1;
  const int farEnd = kind == 0 ? y1 : kind == 1 ? y2 : kind == 3 ? x1 : x2;
  const float length = static_cast<float>(horizontal ? x2 - x1 : y2 - y1);
  const float span = ScaleRange(min, max);

  // Tick i at its position: two pixels beside the scale line.
  const float tickCount = StepCountOf(min, max, tickStep);
  // A negative count means a step that cannot be walked, so the tick loop below is skipped; the
  // labels are judged separately by their own step.
  const bool ticks = BoundedMarkCount(span, tickStep) >= 0;
  auto tickPosition = [&](int i) { return MarkPosition(i, tickCount, length, start, farEnd, down); };
  if (ticks)
    for (int i = 0; i <= tickCount; ++i) {
      const int p = tickPosition(i);
      if (kind == 4)
        PlotBlock(p, y1 + 1, p, y1 + 2);
      else if (horizontal)
        PlotBlock(p, y1 - 2, p, y1 - 1);
      else if (rightSide)
        PlotBlock(x2 + 1, p, x2 + 2, p);
      else
        PlotBlock(x1 - 2, p, x1 - 1, p);
    }

  int longest = 0;
  // Ticks may already be on the screen here; a label step that cannot be walked leaves them
  // without labels and answers 0.
  if (BoundedMarkCount(span, labelStep) < 0) return 0;
  // Labels sit on ticks when the label step is a whole number of ticks.
  int perTick = 0;
  // With ticks of 5 and labels of 20, n is 4 and label i takes the position of tick 4i, so both
  // round to the same pixel. With labels of 12, n is 2 but 2 * 5 is not 12, so the labels are
  // placed by their own count.
  if (tickStep != 0 && ticks) {
    const int n = static_cast<int>(labelStep / tickStep);
    if (n * tickStep == labelStep) perTick = n;
  }
  const float labelCount = StepCountOf(min, max, labelStep);
  int w = 0, h = 0;
  TermGetFontCellSize(font, w, h);
  // skipFirst leaves out the label at the minimum and its longer mark; the plain tick there has
  // already been drawn. A fractional count ends the loop at the last whole step.
  for (int i = skipFirst ? 1 : 0; i <= labelCount; ++i) {
    const int p = perTick ? tickPosition(i * perTick) : MarkPosition(i, labelCount, length, start, farEnd, down);
    const float step = i * labelStep;
    const float value = !horizontal && step == -min ? 0.0f : min + step;
    const std::string text = FormatScaleLabel(value);
    const int n = static_cast<int>(text.size());
    // Counted in characters, not pixels, so a caller has to multiply by the cell width.
    longest = std::max(longest, n);
    if (horizontal) {
      const bool below = kind == 4;
      // A labelled mark is three pixels long and covers the two-pixel tick at the same position.
      PlotBlock(p, below ? y1 + 1 : y1 - 3, p, below ? y1 + 3 : y1 - 1);
      TermDrawStringCentred(p, below ? y1 + h / 2 + 5 : y1 - h / 2 - 5, text.c_str(), font);
    } else {
      PlotBlock(rightSide ? x2 + 1 : x1 - 3, p, rightSide ? x2 + 3 : x1 - 1, p);
      // On the left the text is right-aligned: 3 characters of width 8 start at x1 - 28 and end at
      // x1 - 5, which leaves one free column before the mark at x1 - 3. On the right the text
      // starts one free column after the mark.
      TermDrawString(rightSide ? x2 + 5 : x1 - n * w - 4, p - h / 2 + 1, text.c_str(), font);
    }
  }
  return longest;
}

// ------------------------------------------------------------ bar graph

void TermBarGraphLayout(int x1, int y1, int x2, int y2, int showScale, int framed, float min, float max,
                        float labelStep, int kind, int barFrame, int& left, int& top, int& right, int& bottom,
                        int& font) {
  // Kinds outside 0..3 keep the whole outer rectangle and leave font as the caller set it.
  left = x1, top = y1, right = x2, bottom = y2;
  if (kind < 0 || kind > 3) return;
  const int lbl = LabelChars(min, max, labelStep);
  const float count = StepCountOf(min, max, labelStep);
  const bool labels = showScale && labelStep != 0;
  if (kind >= 2) {
    // The lambda computes the edges afresh from the outer rectangle for each font it is given, so
    // the margins of a rejected font do not add up. Its answer tells whether the labels fit in
    // that font.
    font = FitLabelFont(TermSizeClass(x2 - x1), [&](int f) {
      int w = 0, h = 0;
      TermGetFontCellSize(f, w, h);
      left = framed ? x1 + 6 : x1 + 1, top = framed ? y1 + 6 : y1 + 1;
      right = framed ? x2 - 6 : x2 - 1, bottom = framed ? y2 - 6 : y2 - 1;
      if (barFrame) left += 3, right -= 3, bottom -= 8;
      // Labels are centred on their marks, so half a label can stand out beyond either end of the
      // bar. Framed, with a bar frame, w = 4 and lbl = 3, left is x1 + 6 + 3 + 6 = x1 + 15.
      if (labels) left += w * lbl / 2, right -= w * lbl / 2, top += h + 5;
      return !labels || FitsPerLabel(w * lbl, right - left, count);
    });
  } else {
    font = FitLabelFont(TermSizeClass(y2 - y1), [&](int f) {
      int w = 0, h = 0;
      TermGetFontCellSize(f, w, h);
      if (framed)
        left = x1 + 8, right = x2 - 8, top = y1 + h / 2 + 7, bottom = y2 - h / 2 - 7;
      else
        left = x1 + 1, right = x2 - 1, top = y1 + 1, bottom = y2 - 1;
      if (barFrame) right -= 9, top += 3, bottom -= 3;
      // The end labels reach half a cell beyond the bar; an odd height gives its extra row to the
      // bottom, so h = 5 takes 2 rows above and 3 below. The left margin of w * lbl + 4 matches
      // the text offset in TermDrawScale.
      if (showScale) {
        top += h / 2;
        bottom -= h / 2 + (h % 2);
        if (labelStep != 0) left += w * lbl + 4;
      }
      return !labels || FitsPerLabel(h, bottom - top, count);
    });
  }
}

// Expects the inner rectangle and the font from TermBarGraphLayout with the same settings. Lines
// and scale are placed one pixel outside that rectangle, except the line at the zero end, which
// lies on its edge and stands for the empty bar.
void TermDrawBarGraph(int x1, int y1, int x2, int y2, int barFrame, int showScale, int frameKind, float min,
                      float max, float tickStep, float labelStep, int kind, int left, int top, int right, int bottom,
                      int font) {
  if (frameKind) TermDrawObjectFrame(x1, y1, x2, y2, 0, 3);
  if (showScale) {
    const bool horizontal = kind == 2 || kind == 3;
    // Without a bar frame the scale line has to be drawn here; with one, the outline drawn at the
    // end runs along the same pixels.
    if (!barFrame) {
      if (horizontal) {
        TermDrawLine(left - 1, top - 1, right + 1, top - 1, 0);
        const int zero = kind == 2 ? left : right;
        TermDrawLine(zero, top, zero, bottom, 0);
      } else {
        TermDrawLine(left - 1, top - 1, left - 1, bottom + 1, 0);
        const int zero = kind == 0 ? bottom : top;
        TermDrawLine(left, zero, right, zero, 0);
      }
    }
    // The scale spans the outline one pixel outside the bar, so its first and last marks meet the
    // corners of that outline.
    if (horizontal)
      TermDrawScale(left - 1, top - 1, right + 1, bottom, min, max, tickStep, labelStep, kind, 0, 0, font);
    else if (kind == 0 || kind == 1)
      TermDrawScale(left - 1, top - 1, right, bottom + 1, min, max, tickStep, labelStep, kind, 0, 0, font);
  }
  if (barFrame) TermDrawObjectFrame(left - 1, top - 1, right + 1, bottom + 1, 0, 1);
}

// ------------------------------------------------------------ slider

void TermSliderLayout(int x1, int y1, int x2, int y2, int& left, int& top, int& right, int& bottom, int& font,
                      float min, float max, int horizontal, float labelStep, int framed) {
  // Without a frame the 5 pixels kept for it are given back. With no labels, left is x1 + 13
  // framed and x1 + 8 unframed; the panel of TermDrawSlider begins 8 pixels further left, thus at
  // x1 + 5 or exactly at x1.
  const int m = framed ? 0 : 5;
  const bool labels = labelStep != 0;
  const int lbl = LabelChars(min, max, labelStep);
  const float count = StepCountOf(min, max, labelStep);
  if (horizontal) {
    font = FitLabelFont(TermSizeClass(x2 - x1), [&](int f) {
      int w = 0, h = 0;
      TermGetFontCellSize(f, w, h);
      // At least 7 pixels stay free beyond each end because the knob reaches 7 pixels past its
      // position. Wider labels raise this to half their width.
      const int H = labels ? std::max(7, w * lbl / 2) : 7, F = labels ? h + 5 : 0;
      left = x1 + H - m + 6, right = x2 + m - H - 6, top = y1 + F - m + 6, bottom = y2 + m - 6;
      return !labels || FitsPerLabel(w * lbl, right - left, count);
    });
  } else {
    font = FitLabelFont(TermSizeClass(y2 - y1), [&](int f) {
      int w = 0, h = 0;
      TermGetFontCellSize(f, w, h);
      // For a vertical slider the labels stand to the left and need their full width, while above
      // and below half a cell is enough, again with 7 pixels as the least for the knob.
      const int E = labels ? std::max(7, w * lbl + 5) : 7, G = std::max(7, h / 2);
      left = x1 + E - m + 6, right = x2 + m - 6, top = y1 + G - m + 6, bottom = y2 + m - G - 6;
      return !labels || FitsPerLabel(h, bottom - top, count);
    });
  }
}

void TermDrawSlider(int x1, int y1, int x2, int y2, int left, int top, int right, int bottom, int font, float min,
                    float max, float tickStep, float labelStep, int horizontal, int frameKind, int showKnob) {
  if (frameKind) TermDrawObjectFrame(x1, y1, x2, y2, 0, 3);
  // With both steps zero neither the panel nor the scale appears, and just the groove and the knob
  // may follow.
  if (tickStep != 0 || labelStep != 0) {
    if (horizontal) {
      // The panel goes 8 pixels past both ends of the travel, one more than half the knob, so the
      // knob stays within the panel's outline.
      TermFillRectPattern(left - 8, top, right + 8, bottom, 1);
      TermDrawObjectFrame(left - 8, top, right + 8, bottom, 0, 1);
    } else {
      TermFillRectPattern(left, top - 8, right, bottom + 8, 1);
      TermDrawObjectFrame(left, top - 8, right, bottom + 8, 0, 1);
    }
    TermDrawScale(left, top, right, bottom, min, max, tickStep, labelStep, horizontal ? 2 : 0, 0, 0, font);
  }
  if (!showKnob) return;
  // The groove comes first because the knob clears its own box before drawing and has to cover the
  // groove. With a line width of 1, the outline of three rows and the line between them make a
  // solid bar.
  if (horizontal) {
    const int m = (top + bottom) / 2;
    TermDrawRectangle(left, m - 1, right, m + 1, 0);
    TermDrawLine(left + 1, m, right - 1, m, 0);
    TermDrawObjectFrame(left - 7, top + 2, left + 7, bottom - 2, 1, 3);
    // The short line across half the knob marks the exact position of the value, here the start of
    // the range.
    TermDrawLine(left, top + 3, left, m, 0);
  } else {
    const int m = (left + right) / 2;
    TermDrawRectangle(m - 1, top, m + 1, bottom, 0);
    TermDrawLine(m, top + 1, m, bottom - 1, 0);
    // The vertical scale grows upwards, so the knob at the minimum is centred on the bottom edge.
    TermDrawObjectFrame(left + 2, bottom - 7, right - 2, bottom + 7, 1, 3);
    TermDrawLine(left + 3, bottom, m, bottom, 0);
  }
}

// ------------------------------------------------------------ trend

void TermTrendLayout(float min, float max, int scaleSides, int top, int left, int bottom, int right, int& outTop,
                     int& outLeft, int& outBottom, int& outRight, int withoutSeconds, int framed, float labelStep,
                     int& font) {
  // Note the order top, left, bottom, right in the parameters, which differs from TermDrawTrend.
  const int lbl = LabelChars(min, max, labelStep);
  const float count = StepCountOf(min, max, labelStep);
  font = FitLabelFont(TermSizeClass(bottom - top), [&](int f) {
    int w = 0, h = 0;
    TermGetFontCellSize(f, w, h);
    // Half the width of a time text of 5 or 8 characters, since these texts are centred on their
    // ticks. At w = 6 that is 15 or 24 pixels.
    const int o = (withoutSeconds ? 5 : 8) * w / 2;
    // The h + 7 rows below the plot are what DrawTimeAxis uses: it starts at outBottom + 2, takes
    // 5 rows for ticks, and its text band ends at outBottom + 7 + h, which is the outer bottom
    // when unframed.
    outTop = top + 3, outBottom = bottom - h - 7, outLeft = left + o, outRight = right - o;
    // Scale labels and the overhang of the time texts share the same margin, so the larger of the
    // two counts, not their sum.
    if (scaleSides == 1 || scaleSides == 3) outLeft = std::max(outLeft, left + w * lbl + 5);
    if (scaleSides == 2 || scaleSides == 3) outRight = std::min(outRight, right - w * lbl - 5);
    if (framed) outTop += 5, outLeft += 5, outBottom -= 5, outRight -= 5;
    return labelStep == 0 || FitsPerLabel(h, outBottom - outTop, count);
  });
}

namespace {

// The time axis below a trend's curve area at row y: the current time taken
// as 23:00:00, minor and major ticks, and the times of the major ticks.
void DrawTimeAxis(int x1, int x2, int left, int right, int y, int span, int majorInterval, int minorInterval,
                  bool framed, int font) {
  constexpr int64_t kNow = 82800;
  // TermTrendLayout has to be given the matching withoutSeconds, or the side margins would be made
  // for the other text length.
  const bool withoutSeconds = majorInterval >= 60;
  const int64_t W = right - left;
  int w = 0, h = 0;
  TermGetFontCellSize(font, w, h);
  // The shadow frame's inner outline lies 2 pixels in, so the text band starts at the third pixel
  // to leave the frame intact.
  const int bandLeft = framed ? x1 + 3 : x1, bandRight = framed ? x2 - 3 : x2;
  if (minorInterval != 0 || majorInterval != 0) TermClearRect(left, y, right, y + 4);
  if (majorInterval != 0) TermClearRect(bandLeft, y + 5, bandRight, y + 5 + h);
  // A zero span gives no relation between seconds and pixels; the bands are still cleared, but no
  // marks follow.
  if (span == 0) return;
  // Turns the offsets of the shared walk into screen columns and adds the seconds passed since the
  // last multiple of the interval. For an interval of 7000 that is 82800 - 77000 = 5800.
  auto walk = [&](int64_t interval, auto mark) {
    WalkTimeMarks(span, interval, W, kNow, [&](int64_t k, int offset, int64_t c) {
      mark(k, left + offset, kNow % interval, c);
    });
  };
  if (minorInterval != 0) {
    TermSetClipRect(left, y, right, y + 4);
    walk(minorInterval, [&](int64_t, int x, int64_t, int64_t) { TermDrawPatternVLine(x, y, y + 1); });
    TermClearClipRect();
  }
  if (majorInterval != 0) {
    // The clip rectangle changes twice per mark: ticks must stay within the plot's width, while
    // the centred texts may use the wider band.
    walk(majorInterval, [&](int64_t k, int x, int64_t v, int64_t c) {
      TermSetClipRect(left, y, right, y + 4);
      TermDrawPatternVLine(x, y, y + 2);
      TermSetClipRect(bandLeft, y + 5, bandRight, y + 5 + h);
      // Mark c falls on the last multiple of the interval at or before the current time, and lower
      // k count back from there. With an interval of 7000, k = c gives 82800 - 5800 = 77000, which
      // is 21:23:20.
      const int64_t t0 = kNow - majorInterval * c;
      const std::string text = TermFormatTimeOfDay(static_cast<uint32_t>(t0 + k * majorInterval - v), withoutSeconds);
      TermDrawString(x - static_cast<int>(text.size()) * w / 2, y + 5, text.c_str(), font);
    });
    // The clip rectangle is shared drawing state; left set, it would cut whatever is drawn next.
    TermClearClipRect();
  }
}

}  // namespace

// Takes the plot rectangle and font of TermTrendLayout. The axis lines run one pixel outside the
// plot, so the cleared area stays free for curves, and the time axis starts below the bottom line.
void TermDrawTrend(int x1, int y1, int x2, int y2, int left, int top, int right, int bottom, float min, float max,
                   float tickStep, float labelStep, int scaleSides, int span, int majorInterval, int minorInterval,
                   int showTimeAxis, int frameKind, int font) {
  if (frameKind) TermDrawObjectFrame(x1, y1, x2, y2, 0, 3);
  TermClearRect(left, top, right, bottom);
  TermDrawLine(left - 1, bottom + 1, right + 1, bottom + 1, 0);
  if (scaleSides == 1 || scaleSides == 3) {
    TermDrawLine(left - 1, top, left - 1, bottom + 1, 0);
    TermDrawScale(left - 1, top, right, bottom, min, max, tickStep, labelStep, 0, 0, 0, font);
  }
  if (scaleSides == 2 || scaleSides == 3) {
    TermDrawLine(right + 1, top, right + 1, bottom + 1, 0);
    TermDrawScale(left, top, right + 1, bottom, min, max, tickStep, labelStep, 0, 1, 0, font);
  }
  if (showTimeAxis)
    DrawTimeAxis(x1, x2, left, right, bottom + 2, span, majorInterval, minorInterval, frameKind != 0, font);
}

// ------------------------------------------------------------ diagram

void TermDiagramLayout(float yMin, float yMax, float yLabelStep, float xMin, float xMax, float xLabelStep, int y1,
                       int x1, int y2, int x2, int& top, int& left, int& bottom, int& right, int framed, int& font) {
  // The parameters run y before x and top before left, unlike TermDrawDiagram. One font serves
  // both axes.
  const int ny = LabelChars(yMin, yMax, yLabelStep), nx = LabelChars(xMin, xMax, xLabelStep);
  const float xCount = StepCountOf(xMin, xMax, xLabelStep), yCount = StepCountOf(yMin, yMax, yLabelStep);
  font = FitLabelFont(TermSizeClass(y2 - y1), [&](int f) {
    int w = 0, h = 0;
    TermGetFontCellSize(f, w, h);
    // With w = 6, h = 8, ny = 3 and nx = 4 the margins are 4 at the top, 13 at the bottom, 24 on
    // the left and 12 on the right: half a cell for the topmost label and half an x label for the
    // last one.
    top = y1 + h / 2, bottom = y2 - h - 5, left = x1 + (ny + 1) * w, right = x2 - w * nx / 2;
    if (framed) top += 5, left += 5, bottom -= 5, right -= 5;
    // Both axes must accept the font; an axis with a label step of 0 has no say.
    const bool xTooWide = xLabelStep != 0 && !FitsPerLabel(w * nx, right - left, xCount);
    const bool yTooHigh = yLabelStep != 0 && !FitsPerLabel(h, bottom - top, yCount);
    return !xTooWide && !yTooHigh;
  });
}

void TermDiagramMinimumSize(float yMin, float yMax, float yLabelStep, float yTickStep, float xMin, float xMax,
                            float xLabelStep, float xTickStep, int framed, int& width, int& height) {
  // Hands over the layout function itself, so the minimum size follows any change to the margins
  // above.
  DiagramMinimumSize(&TermDiagramLayout, yMin, yMax, yLabelStep, yTickStep, xMin, xMax, xLabelStep, xTickStep,
                     framed, width, height);
}

void TermDrawDiagram(int x1, int y1, int x2, int y2, int left, int top, int right, int bottom, float yMin,
                     float yMax, float yLabelStep, float yTickStep, float xMin, float xMax, float xLabelStep,
                     float xTickStep, int frameKind, int font) {
  // An axis whose two steps are both zero loses its line as well as its scale. The lines lie one
  // pixel outside the cleared plot area.
  if (frameKind) TermDrawObjectFrame(x1, y1, x2, y2, 0, 3);
  TermClearRect(left, top, right, bottom);
  if (xTickStep != 0 || xLabelStep != 0) {
    TermDrawLine(left - 1, bottom + 1, right + 1, bottom + 1, 0);
    TermDrawScale(left, bottom + 1, right, bottom + 1, xMin, xMax, xTickStep, xLabelStep, 4, 0, 0, font);
  }
  if (yTickStep != 0 || yLabelStep != 0) {
    TermDrawLine(left - 1, top - 1, left - 1, bottom + 1, 0);
    TermDrawScale(left - 1, top, left - 1, bottom, yMin, yMax, yTickStep, yLabelStep, 0, 0, 0, font);
  }
}

// ------------------------------------------------------------ VU meter

namespace {

// A width of 100 gives a radius of 88; the 68-degree arc drawn with it is then about 98 pixels
// wide and nearly fills the space between left and right.
int VURadius(int left, int right) { return static_cast<int>(static_cast<float>(right - left) * 0.88235295f); }

// Plots the mark pixel by pixel and answers the column on which the caller centres the label.
int DrawVUMark(int x, int y, int a, bool longMark) {
  return ComposeVUTick(x, y, longMark ? 4 : 2, a, [](int px, int py) { TermPlotPixel(px, py); });
}

// The lines go through TermDrawLine and so take the current LineWidth.
void DrawVUNeedle(int px, int py, int r, int a, int e) {
  ComposeVUNeedle(px, py, r, a, e, 3, false, [](int x1, int y1, int x2, int y2) { TermDrawLine(x1, y1, x2, y2, 0); });
}

}  // namespace

void TermVUMeterLayout(int x1, int y1, int x2, int y2, int& left, int& top, int& right, int& bottom, int framed,
                       float min, float max, float labelStep, int& font) {
  // The corners are copies, so the inset for the frame does not reach the caller.
  if (framed) x1 += 5, y1 += 5, x2 -= 5, y2 -= 5;
  const int ends = static_cast<int>(std::max(FormatScaleLabel(min).size(), FormatScaleLabel(max).size()));
  const int lbl = LabelChars(min, max, labelStep);
  const float count = StepCountOf(min, max, labelStep);
  font = FitLabelFont(TermSizeClass(x2 - x1), [&](int f) {
    int w = 0, h = 0;
    TermGetFontCellSize(f, w, h);
    const int l = ends * w / 2 + 5;
    // The margins left and right are equal, which keeps the plot centred as TermDrawVUMeter
    // assumes. The bottom fifth is set aside: a height of 64 gives -1280 / 100 = -12, cut towards
    // zero.
    left = x1 + l, right = x2 - l, top = y1 + 3 * h / 2 + 4, bottom = y2 + (y1 - y2) * 20 / 100;
    return labelStep == 0 || FitsPerLabel(w * lbl, right - left, count);
  });
}

void TermDrawVUMeter(int x1, int y1, int x2, int y2, int left, int top, int right, int bottom, int frameKind,
                     float min, float max, float tickStep, float labelStep, int showNeedle, int floatLabels,
                     int font) {
  if (frameKind) {
    TermDrawObjectFrame(x1, y1, x2, y2, 0, 3);
    TermFillRectPattern(x1 + 3, bottom, x2 - 3, y2 - 3, 1);
    TermDrawLine(x1 + 3, bottom, x2 - 3, bottom, 0);
  }
  // The radius comes from the inner rectangle and the centre column from the outer one. The arc
  // runs 34 degrees to either side of 270, straight up, so its top lies just below top.
  const int R = VURadius(left, right);
  const int cx = (x1 + x2) / 2;
  TermDrawArc(cx, top + R + 1, R, 236, 304, 1.0f, 0);
  if (tickStep != 0) {
    // Counts are rounded by adding 0.5 and tested before the conversion, because a float that is
    // infinite, not a number or too large has no valid integer value. With labels of 20 and ticks
    // of 5, every is 4; with a label step of 0 it is 0 and no labels appear.
    const float steps = StepCountOf(min, max, tickStep) + 0.5f;
    const int64_t n = std::isfinite(steps) && steps <= kMaxMarkCount ? static_cast<int64_t>(steps) : -1;
    const float ratio = labelStep / tickStep + 0.5f;
    const int64_t every = std::isfinite(ratio) && ratio <= kMaxMarkCount ? static_cast<int64_t>(ratio) : 0;
    int w = 0, h = 0;
    TermGetFontCellSize(font, w, h);
    int label = 0;
    WalkVUScale(n, [&](int k, int angle) {
      const int x = cx + TermCosScaled(R, angle), y = top + R + TermSinScaled(R, angle);
      const bool longMark = every > 0 && k % every == 0;
      const int anchor = DrawVUMark(x, y, angle, longMark);
      if (!longMark) return;
      // label counts the labels, not the ticks, and so advances only on long marks: from 0 with a
      // step of 20 the values are 0, 20, 40.
      const float sum = min + label++ * labelStep;
      // Negative zero compares equal to 0 and is replaced, so no label can read "-0" from it.
      const float value = sum == 0.0f ? 0.0f : sum;
      const std::string text = floatLabels ? FormatScaleLabel(value) : crt::Itoa(static_cast<int32_t>(value));
      TermDrawStringCentred(anchor, y - static_cast<int>(text.size()) / 2 - h, text.c_str(), font);
    });
  }
  // 708 units are 236 degrees, the left end of the arc and so the minimum.
  if (showNeedle) DrawVUNeedle(cx, top + R, R - 1, 708, bottom - 1);
}

// ------------------------------------------------------------ meter

int TermMeterLayout(int cx, int cy, int r, int spanDegrees, int framed, int& x1, int& y1, int& x2, int& y2,
                    int& font) {
  // The font is set from the diameter even when the answer is 0, but a centre off the screen
  // returns before the extent is written.
  font = TermSizeClass(2 * r);
  const int width = RenderScreenWidth(), height = RenderScreenHeight();
  if (cx < 0 || cy < 0 || cx > width - 1 || cy > height - 1) return 0;
  MeterBox(cx, cy, r, spanDegrees, [&](int radius, int a, int& x, int& y) { TermPolarPoint(cx, cy, radius, a, x, y, 0); },
           x1, y1, x2, y2);
  if (framed) x1 -= 4, y1 -= 4, x2 += 4, y2 += 4;
  return x1 >= 0 && y1 >= 0 && x2 <= width - 1 && y2 <= height - 1 ? 1 : 0;
}

void TermDrawMeter(int cx, int cy, int x1, int y1, int x2, int y2, int r, int spanDegrees, float min, float max,
                   float labelStep, float tickStep, int frameKind, int showNeedle, int floatLabels, int font) {
  const MeterArc arc(spanDegrees);
  if (frameKind)
    TermDrawObjectFrame(x1, y1, x2, y2, 0, 3);
  else
    r -= 1;
  // The arc's lowest row is kept because spans of 195 degrees and more are closed by a horizontal
  // line there, between the columns of the arc's two ends. Dividing by 3 turns angle units into
  // degrees.
  const int bottomRow = TermDrawArc(cx, cy, r, arc.start / 3, arc.end / 3, 1.0f, 0);
  if (spanDegrees >= 195)
    TermDrawLine(cx + TermCosScaled(r, arc.start), bottomRow, cx + TermCosScaled(r, arc.end), bottomRow, 0);
  const int spanUnits = 3 * spanDegrees;
  const float range = ScaleRange(min, max);
  // Counts taken as 8 bits, as the terminal keeps them.
  auto count8 = [&](float step) {
    // Only the low 8 bits count: 300 steps become 44, and 256 become 0, which draws no marks at
    // all. A step that cannot be walked also gives 0.
    const int64_t c = BoundedMarkCount(range, step);
    return c < 0 ? 0 : static_cast<int>(static_cast<uint8_t>(c));
  };
  auto angleAt = [&](int64_t fixed) { return static_cast<int>((arc.start + (fixed >> 16)) % 1080); };
  if (const int v = count8(tickStep); v != 0) {
    // Angles are kept with 16 fraction bits so that rounding does not build up from mark to mark.
    // A span of 270 degrees is 810 units; 8 ticks are 101.25 units apart, and tick 4 lies exactly
    // 405 units from the start.
    const int64_t step = (static_cast<int64_t>(spanUnits) << 16) / v;
    for (int i = 0; i <= v; ++i) {
      const int a = angleAt(i * step);
      const int x = cx + TermCosScaled(r - 3, a), y = cy + TermSinScaled(r - 3, a);
      // Ticks are blocks of 2 by 2 pixels; past 12 o'clock, at 810 units, they move one column
      // left.
      const int left = a > 810 ? x - 1 : x;
      PlotBlock(left, y - 1, left + 1, y);
    }
  }
  if (const int o = count8(labelStep); o != 0) {
    int w = 0, h = 0;
    TermGetFontCellSize(font, w, h);
    const int64_t step = (static_cast<int64_t>(spanUnits) << 16) / o;
    const int last = spanDegrees == 360 ? o - 1 : o;  // a full circle's last label would cover the first
    for (int k = 0; k <= last; ++k) {
      const int a = angleAt(k * step);
      const float product = k * labelStep;
      const float value = product == -min ? 0.0f : min + product;
      // The meter prints its labels with "%g" whatever floatLabels says.
      const std::string text = FormatScaleLabel(value);
      const int n = static_cast<int>(text.size());
      // The label centre follows an ellipse inside the arc, as wide texts need more room sideways
      // than upwards. For r = 60, n = 3, w = 6 and h = 8 the radii are 40 across and 46 up and
      // down.
      const int x = cx + TermCosScaled(r - n * w - 2, a) + (a < 810 ? 1 : 0);
      const int y = cy + TermSinScaled(r - static_cast<int>(1.8 * h), a);
      TermDrawStringCentred(x, y, text.c_str(), font);
      const int dx = cx + TermCosScaled(r - 3, a), dy = cy + TermSinScaled(r - 3, a);
      // A solid block of 3 by 3 pixels covers the smaller tick and marks the labelled position.
      TermFillRectPattern(dx - 1, dy - 1, dx + 1, dy + 1, 0);
    }
  }
  if (showNeedle) TermDrawNeedle(cx, cy, r - 6, arc.start, 1, 1);
}

void TermDrawNeedle(int cx, int cy, int length, int angle, int hub, int thick) {
  // ComposeNeedle chooses a width for its lines and hands it over through the global LineWidth, so
  // the caller's width has to be saved here and put back at the end. The hub is drawn at width 1;
  // a needle of 40 gets a hub radius of 3.
  const uint8_t saved = LineWidth;
  ComposeNeedle(cx, cy, length, angle, thick != 0, [](int a, int b, int c, int d, int width) {
    LineWidth = static_cast<uint8_t>(width);
    TermDrawLine(a, b, c, d, 0);
  });
  LineWidth = 1;
  if (hub) TermFillEllipse(cx, cy, length / 16 + 1, 1.0f, 0);
  LineWidth = saved;
}

// ------------------------------------------------------------ analog clock

void TermDrawAnalogClock(int cx, int cy, int r, int showSeconds, int frameKind, int showHands) {
  // rr is the radius passed on for the hands, marks the radius of the hour marks. With a frame and
  // r = 50, rr is 48, the ring has 44 and the marks 40, which equals the rr - 8 that
  // TermDrawClockHands works out for itself.
  int rr = r, marks = r;
  if (frameKind) {
    TermDrawObjectFrame(cx - r, cy - r, cx + r, cy + r, 1, 3);
    rr = r - 2;
    TermDrawArc(cx, cy, rr - 4, 0, 360, 1.0f, 0);
    marks = rr - 8;
  } else {
    TermClearRect(cx - r, cy - r, cx + r, cy + r);
  }
  const bool large = rr >= 40;
  for (int k = 0; k < 12; ++k) {
    const int a = k * 90;
    const int x = cx + TermCosScaled(marks, a), y = cy + TermSinScaled(marks, a);
    if (large)
      TermDrawObjectFrame(x - 1, y - 1, x + 1, y + 1, 1, 1);
    else
      TermPlotPixel(x, y);
  }
  // A minute is 18 units, so every fifth dot falls on the centre of an hour box. These dots must
  // follow the boxes, which clear their inside when drawn.
  if (large)
    for (int k = 0; k < 60; ++k) TermPlotPixel(cx + TermCosScaled(marks, k * 18), cy + TermSinScaled(marks, k * 18));
  if (showHands) {
    // The fresh time is never used for erasing, since redraw is 1.
    ClockTime previous;
    TermDrawClockHands(cx - rr, cy - rr, rr, showSeconds, 11, 10, 20, previous, 1, frameKind != 0);
  }
}

void TermDrawClockHands(int x, int y, int r, int showSeconds, int hour, int minute, int second, ClockTime& previous,
                        int redraw, int framed) {
  const uint8_t savedWidth = LineWidth;
  const int cx = x + r, cy = y + r, g = framed ? r - 8 : r;
  // The numerals stand at seconds 0, 15, 30 and 45. In the first three seconds from each of these,
  // erasing the second mark can touch a numeral, so numerals and hands are drawn again even though
  // hour and minute are the same.
  const bool handsChange = hour != previous.hour || minute != previous.minute ||
                           (showSeconds && second % 15 < 3);
  // Serves for erasing and drawing alike; DrawMode, set before the call, decides which.
  auto drawHands = [&](const ClockTime& t, bool hourAndMinute, bool numerals) {
    const ClockHands hands(g, t.hour, t.minute, t.second);
    if (numerals) {
      const int font = TermSizeClass(2 * r);
      const Cell c = CellOf(font);
      const char* texts[4] = {"3", "6", "9", "12"};
      const int angles[4] = {0, 270, 540, 810};
      for (int i = 0; i < 4; ++i) {
        int nx = 0, ny = 0;
        ClockNumeralPoint(cx, cy, hands.secondLength, TextLength(texts[i]), c.w, c.h, angles[i], nx, ny);
        // The text functions leave DrawMode at 1, so it is put back after each numeral; otherwise
        // an erasing pass would draw the remaining parts instead.
        const uint8_t mode = DrawMode;
        TermDrawStringCentred(nx, ny, texts[i], font);
        DrawMode = mode;
      }
    }
    if (hourAndMinute) {
      TermDrawNeedle(cx, cy, hands.hourLength, hands.hourAngle, 1, 1);
      TermDrawNeedle(cx, cy, hands.minuteLength, hands.minuteAngle, 0, 0);
    }
    if (showSeconds) {
      const int sx = cx + TermCosScaled(hands.secondLength, hands.secondAngle);
      const int sy = cy + TermSinScaled(hands.secondLength, hands.secondAngle);
      // When the second mark lies less than 4 pixels beyond the minute hand, a single pixel
      // replaces the 3 by 3 block.
      if (hands.secondLength - hands.minuteLength < 4)
        TermPlotPixel(sx, sy);
      else
        PlotBlock(sx - 1, sy - 1, sx + 1, sy + 1);
    }
  };
  const ClockTime now{hour, minute, second};
  if (redraw) {
    DrawMode = 1;
    // Nothing is erased on this path, so the caller must have a clean face on the screen.
    drawHands(now, true, true);
  } else if (handsChange || showSeconds) {
    // The old time is erased completely before the new one is drawn, so pixels common to both
    // survive. This needs the same position, radius and options as the call that drew it. Without
    // seconds and with no change of time, nothing is drawn.
    DrawMode = 0;
    drawHands(previous, handsChange, handsChange);
    DrawMode = 1;
    drawHands(now, handsChange, handsChange);
  }
  // Storing the time is what lets the next call erase the right hands. DrawMode ends at 1 whatever
  // it was before, while LineWidth returns to the caller's value.
  previous = now;
  DrawMode = 1;
  LineWidth = savedWidth;
}

}  // namespace termA
