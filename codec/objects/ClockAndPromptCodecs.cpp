// The codecs of the analog clock (a square dial that the terminal keeps as a
// radius), the digital clock and the TCP/IP command prompt (a text window of
// rows and columns).

#include <algorithm>
#include <string>

#include "codec/lists/PropertyAccess.h"
#include "codec/objects/TextFieldRules.h"
#include "model/blocks/graphic/Clocks.h"
#include "model/blocks/graphic/InstrumentRules.h"
#include "model/blocks/graphic/TerminalPanels.h"
#include "platform/Clock.h"
#include "render/DateTimeText.h"
#include "render/RendererA.h"
#include "render/RendererB.h"
#include "render/RendererC.h"
#include "terminal/models/TerminalModel.h"

namespace {

using codecprops::Number;
using codecprops::SetNumber;
using codecprops::Text;
using G = GraphicGeneration;
using F = TextField;
using A = SizeAmount;

// These three wrap model getters in the plain function shape that a .fromModel entry takes, so a
// default colour is read from the terminal at hand, where Value<1> and its like give a fixed
// number.
int DefaultBg(const TerminalModel& m) { return m.GetDefaultBgColor(); }
int DefaultFg(const TerminalModel& m) { return m.GetDefaultFgColor(); }
int DefaultNeedle(const TerminalModel& m) { return m.GetDefaultNeedleColor(); }

// Ties a colour check to TerminalHasColors, so one rule array can serve terminals with and without
// colours.
constexpr PropertyRule ColourRule(const char* key) {
  return {.key = key, .usage = Usage::If, .usedIf = &TerminalHasColors, .check = ValueCheck::Color};
}
constexpr PropertyRule kFrame{.key = "Frame", .check = ValueCheck::FrameType};
constexpr PropertyRule kSecurityLevel{.key = "SecurityLevel",
                                      .usage = Usage::If,
                                      .usedIf = &TerminalHasSecurityLevels,
                                      .check = ValueCheck::SecurityLevel};

// The const_cast is there because GetScreenInfo is called on a non-const model; just the two sizes
// are read through it. Without screen info both results are 0, and callers then treat a window of
// any positive size as too large.
void ScreenSize(const TerminalModel& model, int32_t& w, int32_t& h) {
  TerminalScreenInfo* screen = const_cast<TerminalModel&>(model).GetScreenInfo();
  w = screen ? screen->GetWidth() : 0;
  h = screen ? screen->GetHeight() : 0;
}

// ------------------------------------------------------------ analog clock

class AnalogClockCodec : public TextFieldCodec, public ObjectPlacementRules {
 public:
  using TextFieldCodec::TextFieldCodec;

  // A size of 64 halves to radius 32. The R700 and R300 default tables further down carry their
  // own odd sizes, 81 and 61; the QOV90 table has none.
  void ApplyDefaultSize(DBase& clock) const override {
    SetNumber(clock, "xSize", 64);
    SetNumber(clock, "ySize", 64);
  }

  // The dial follows the user's drag, odd-sized and on the screen.
  void SetRect(DGrObject& clock, const DRect& rect, BaseSetting base) const override {
    // QOV90 differs from the R series in three ways here: a smaller minimum, a wider margin and
    // its own form of the fit test.
    const bool qov = Generation() == G::QOV90;
    int32_t w = 0, h = 0;
    ScreenSize(GetOwner(), w, h);
    // Must be read before xSize is overwritten at the end, since it tells which side the user
    // dragged. The halving undoes the stored form 2 * r + 1: a size of 65 gives 32.
    const int32_t oldRadius = static_cast<int32_t>(Number(clock, "xSize") / 2);
    const int32_t minimum = qov ? 16 : 24;
    int32_t left = rect.Left(), top = rect.Top(), width = rect.Width(), height = rect.Height();
    // One short side is enough to make the whole square the minimum: 100 x 20 on R700 becomes 24 x
    // 24. Otherwise, a side longer than the screen's turns both into the shorter screen side.
    if (width < minimum || height < minimum) {
      width = height = minimum;
    } else if (width > w || height > h) {
      width = height = std::min(w, h);
    }
    // The larger half is the starting radius and stays in force when neither side differs from the
    // old one.
    const int32_t rw = width / 2, rh = height / 2;
    int32_t r = std::max(rw, rh);
    const int32_t margin = qov ? 2 : 1;
    // Pulls the square back from the right and bottom edges. With w = 240, r = 30 and margin 1,
    // left is at most 179, so the last column is 239, the last one on the screen. The later choice
    // of radius can only keep or shrink r, so the position stays good.
    left = std::min(left, w - 2 * r - margin);
    top = std::min(top, h - 2 * r - margin);
    if (qov) {
      const bool fits = 2 * r + 1 <= w - left - 1 && 2 * r + 1 <= h - top - 1;
      // The side that changed sets the radius, width first. With old radius 32, a drag to 51 x 65
      // gives rw = 25 and rh = 32: the larger half alone would undo the shrinking, but rw differs
      // from 32, so r becomes 25. For 65 x 81, rw is unchanged and rh = 40 is taken.
      if (rw != oldRadius && fits)
        r = rw;
      else if (rh != oldRadius && fits)
        r = rh;
    } else {
      // The R series tests the edge coordinates themselves, both worked out with the larger
      // radius, before r may be replaced.
      const int32_t right = left + 2 * r, bottom = top + 2 * r;
      if (rw != oldRadius && right < w && bottom < h)
        r = rw;
      else if (rh != oldRadius && right <= w && bottom < h)
        r = rh;
    }
    // An odd size leaves one centre pixel with r pixels on each side. The rectangle handed to base
    // has inclusive corners: r = 25 stores size 51 and spans left to left + 50.
    SetNumber(clock, "xSize", 2 * r + 1);
    SetNumber(clock, "ySize", 2 * r + 1);
    base(clock, DRect(left, top, left + 2 * r, top + 2 * r));
  }
};

// Takes the radius from the placed rectangle and not from xSize, then hands over to the renderer
// of the codec's generation. The object must be a DGrObject, or the reference cast throws
// std::bad_cast.
void DrawAnalogClock(const TextFieldCodec& codec, DBase& object) {
  const FieldView v(codec, object);
  auto& clock = dynamic_cast<DGrObject&>(object);
  // The longer side counts. With v.x = 10 and a right edge of 74, the radius is 32 and the centre
  // x is 42.
  const int radius = std::max(clock.GetRight() - v.x, clock.GetBottom() - v.y) / 2;
  const int cx = v.x + radius, cy = v.y + radius;
  const int seconds = Number(object, "Seconds") != 0 ? 1 : 0;
  switch (codec.Generation()) {
    // Renderer C gets neither the seconds flag nor colours.
    case G::QOV90:
      termC::TermDrawAnalogClock(cx, cy, radius, v.frame);
      break;
    case G::R700:
      termB::TermDrawAnalogClock(cx, cy, radius, seconds, v.frame, v.background,
                                 static_cast<int>(Number(object, "ScaleColor")),
                                 static_cast<int>(Number(object, "HandColor")), 1);
      break;
    // Renderer A draws dial and hands in two calls, so the current local time has to be fetched
    // here. The hands call takes the corner v.x, v.y instead of the centre. The previous time is a
    // fresh object on each draw, so nothing carries over from an earlier one, and the second is
    // passed as 0 when seconds are off.
    case G::R300: {
      termA::TermDrawAnalogClock(cx, cy, radius, seconds, v.frame, 0);
      const Clock::LocalTime now = Clock::Get().NowLocal();
      termA::ClockTime previous;
      termA::TermDrawClockHands(v.x, v.y, radius, seconds, now.hour, now.minute, seconds ? now.second : 0, previous, 1,
                                v.frame);
      break;
    }
  }
}

// One table serves all three variants. The colour rows are marked for R700, in step with
// DrawAnalogClock, which passes colours to renderer B alone.
const TextFieldDesc kAnalogClockFields[] = {
    {.kind = F::X},
    {.kind = F::Y},
    {.kind = F::Radius, .amount = A::Coord},
    {.kind = F::Flag, .key = "Seconds"},
    {.kind = F::Short, .key = "Frame"},
    {.kind = F::Word, .key = "BgColor", .on = kOnR700},
    {.kind = F::Word, .key = "ScaleColor", .on = kOnR700},
    {.kind = F::Word, .key = "HandColor", .on = kOnR700},
};
const PropertyRule kAnalogClockRules[] = {kFrame, ColourRule("BgColor"), ColourRule("ScaleColor"),
                                          ColourRule("HandColor")};
const PropertyDefault kAnalogClockQOV90Defaults[] = {{.key = "Seconds", .fromModel = &Value<1>},
                                                     {.key = "Frame", .fromModel = &Value<0>}};
// The default size 81 has the 2 * r + 1 form that SetRect writes, here with radius 40.
const PropertyDefault kAnalogClockR700Defaults[] = {
    {.key = "Seconds", .fromModel = &Value<0>},        {.key = "Frame", .fromModel = &Value<1>},
    {.key = "BgColor", .fromModel = &DefaultBg},       {.key = "ScaleColor", .fromModel = &DefaultFg},
    {.key = "HandColor", .fromModel = &DefaultNeedle}, {.key = "xSize", .fromModel = &Value<81>},
    {.key = "ySize", .fromModel = &Value<81>}};
const PropertyDefault kAnalogClockR300Defaults[] = {{.key = "Seconds", .fromModel = &Value<0>},
                                                    {.key = "Frame", .fromModel = &Value<0>},
                                                    {.key = "xSize", .fromModel = &Value<61>},
                                                    {.key = "ySize", .fromModel = &Value<61>}};

// The three variants share fields and draw function; the generation given here is what separates
// them.
constexpr TextFieldVariant kAnalogClockQOV90 = VariantOn(G::QOV90, kAnalogClockFields, &DrawAnalogClock);
constexpr TextFieldVariant kAnalogClockR700 = VariantOn(G::R700, kAnalogClockFields, &DrawAnalogClock);
constexpr TextFieldVariant kAnalogClockR300 = VariantOn(G::R300, kAnalogClockFields, &DrawAnalogClock);

const CodecDescription kDGrClockAnalogCodecQOV90_100 =
    QOV90Codec("AC", 6, kAnalogClockRules, kAnalogClockQOV90Defaults, kAnalogClockQOV90);
// Both R-series descriptions start from the QOV90 one, which must therefore be declared first. A
// change to that description can reach all three clocks.
const CodecDescription kDGrClockAnalogCodecR700V1 =
    RSeriesCodec(kDGrClockAnalogCodecQOV90_100, kAnalogClockR700Defaults, kAnalogClockR700, true);
const CodecDescription kDGrClockAnalogCodecR300V1 =
    RSeriesCodec(kDGrClockAnalogCodecQOV90_100, kAnalogClockR300Defaults, kAnalogClockR300, true);

// ------------------------------------------------------------ digital clock

class DigitalClockCodec : public TextFieldCodec, public ClockRules {
 public:
  using TextFieldCodec::TextFieldCodec;
  // The length of the sample text of the parts shown; twelve-hour time only
  // where the terminal has it.
  int32_t GetClockCharCount(const DGrClockDigital& clock) const override {
    // QOV90 ignores AMPM even when the property is set, in line with the field table, which has no
    // AMPM row for it.
    const bool twelveHour = Generation() != G::QOV90 && clock.m_AMPM.Get();
    const std::string text = TermClockText(clock.m_Weekday.Get(), clock.m_Date.Get(), clock.m_Time.Get(), twelveHour);
    // With no part shown the text may be empty; the count still comes out as at least 1, so a
    // width worked out from it does not collapse to nothing.
    return std::max<int32_t>(static_cast<int32_t>(text.size()), 1);
  }
};

// The renderers take different sets of arguments: AMPM goes to the R series, colours to R700
// alone. A new property has to be added to each call that supports it.
void DrawDigitalClock(const TextFieldCodec& codec, DBase& object) {
  const FieldView v(codec, object);
  const int weekday = static_cast<int>(Number(object, "Weekday")), date = static_cast<int>(Number(object, "Date")),
            time = static_cast<int>(Number(object, "Time")), ampm = static_cast<int>(Number(object, "AMPM"));
  switch (codec.Generation()) {
    case G::QOV90:
      termC::TermDrawDigitalClock(v.x, v.y, weekday, date, time, v.font, v.frame);
      break;
    case G::R700:
      termB::TermDrawDigitalClock(v.x, v.y, weekday, date, time, ampm, v.font, v.frame, v.background, v.foreground);
      break;
    case G::R300:
      termA::TermDrawDigitalClock(v.x, v.y, weekday, date, time, ampm, v.font, v.frame);
      break;
  }
}

// Font is listed twice because its place differs: before Man on QOV90, after it on the R series.
// The .on marks let one of the two rows apply per generation, so keep both and keep their order.
const TextFieldDesc kDigitalClockFields[] = {
    {.kind = F::X},
    {.kind = F::Y},
    {.kind = F::Flag, .key = "Weekday"},
    {.kind = F::Flag, .key = "Date"},
    {.kind = F::Flag, .key = "Time"},
    {.kind = F::Font, .key = "Font", .on = kOnQOV90},
    {.kind = F::Flag, .key = "Man"},
    {.kind = F::Font, .key = "Font", .on = kOnRSeries},
    {.kind = F::Short, .key = "Frame"},
    {.kind = F::Word, .key = "BgColor", .on = kOnR700, .amount = A::Color},
    {.kind = F::Word, .key = "TextColor", .on = kOnR700, .amount = A::Color},
    {.kind = F::Word, .key = "SecurityLevel", .on = kOnRSeries},
    {.kind = F::Flag, .key = "AMPM", .on = kOnRSeries},
};
const PropertyRule kDigitalClockRules[] = {kFrame, ColourRule("BgColor"), ColourRule("TextColor"), kSecurityLevel};
// AMPM gets a default here although QOV90 has no field row for it, so the property has a defined
// value of 0.
const PropertyDefault kDigitalClockQOV90Defaults[] = {
    {.key = "Date", .fromModel = &Value<0>},    {.key = "Time", .fromModel = &Value<1>},
    {.key = "Weekday", .fromModel = &Value<0>}, {.key = "Man", .fromModel = &Value<0>},
    {.key = "Frame", .fromModel = &Value<1>},   {.key = "AMPM", .fromModel = &Value<0>}};
const PropertyDefault kDigitalClockRDefaults[] = {{.key = "BgColor", .fromModel = &DefaultBg},
                                                  {.key = "TextColor", .fromModel = &DefaultFg}};

constexpr TextFieldVariant kDigitalClockQOV90 = VariantOn(G::QOV90, kDigitalClockFields, &DrawDigitalClock);
constexpr TextFieldVariant kDigitalClockR700 = VariantOn(G::R700, kDigitalClockFields, &DrawDigitalClock);
constexpr TextFieldVariant kDigitalClockR300 = VariantOn(G::R300, kDigitalClockFields, &DrawDigitalClock);

const CodecDescription kDGrClockDigitalCodecQOV90_100 =
    QOV90Codec("DC", 9, kDigitalClockRules, kDigitalClockQOV90Defaults, kDigitalClockQOV90);
const CodecDescription kDGrClockDigitalCodecR700V1 =
    RSeriesCodec(kDGrClockDigitalCodecQOV90_100, kDigitalClockRDefaults, kDigitalClockR700, true);
// Built on the R700 description with another variant in place, so R300 names no defaults of its
// own; the R700 colour rows are limited by their .on marks.
const CodecDescription kDGrClockDigitalCodecR300V1 = VariedCodec(kDGrClockDigitalCodecR700V1, kDigitalClockR300);

// ------------------------------------------------------------ command prompt

// The preview's command line.
constexpr const char* kPromptSample = "C:\\>ping terminal";
// The row of accelerator key buttons under the window of a touch terminal.
constexpr int kAccKeyRowHeight = 40;

// A measured size. Both ways of measuring below turn inclusive corners into it, hence their + 1.
struct Extent {
  int width = 0, height = 0;
};

// Renderer B's text box of columns x rows characters at 1,1, measured with
// the font's own style, which is given back afterwards.
Extent BoxExtentB(int font, int columns, int rows, int frame) {
  // The style may be null. The box is then measured with whatever style is selected, and nothing
  // is selected or freed.
  termB::TextStyle* own = termB::TermAllocTextStyle(font, 2, 0);
  termB::TextStyle* previous = own ? termB::TermSelectTextStyle(own) : nullptr;
  int x = 1, y = 1, right = 0, bottom = 0;
  termB::TermFieldRectFramed(x, y, right, bottom, font, columns, rows, frame);
  if (own) {
    // The previous style has to be selected again before the own one is freed, or the renderer
    // would be left with a freed style.
    termB::TermSelectTextStyle(previous);
    termB::TermFreeTextStyle(own);
  }
  // Both corners belong to the box: from 1 to 8 is 8 wide, not 7.
  return {right - x + 1, bottom - y + 1};
}

// Width, height and the font search in SetRect all rest on Measure, which reads the font, counts
// and frame from the window at the time of the call.
class CmdPromptCodec : public TextFieldCodec, public TextWindowRules, public ObjectPlacementRules {
 public:
  using TextFieldCodec::TextFieldCodec;

  int32_t GetWindowWidth(const DGrObject& window) const override { return Measure(window).width; }

  int32_t GetWindowHeight(const DGrObject& window) const override {
    // The key row counts when three things hold: R700, EnableAccKeys set and a terminal with a
    // touch key codec. A text box 100 high then takes 140, which can lead SetRect to a smaller
    // font.
    int32_t height = Measure(window).height;
    if (Generation() == G::R700 && Number(window, "EnableAccKeys") != 0 && GetOwner().GetTouchKeyCodec())
      height += kAccKeyRowHeight;
    return height;
  }

  // The largest font whose window fits the rectangle and the screen, both
  // ways: a window taller than the screen would be pushed above its top.
  void SetRect(DGrObject& window, const DRect& rect, BaseSetting) const override {
    TerminalModel& model = GetOwner();
    // The position is set directly and the base setting is not called. It is done first, so a
    // window without a Font property still moves before the early return.
    window.SetRowOrX(rect.Left());
    window.SetColOrY(rect.Top());
    auto* font = dynamic_cast<FontProperty*>(FindObjectProperty(window, "Font"));
    if (!font) return;
    int32_t w = 0, h = 0;
    ScreenSize(model, w, h);
    // The test measures the window itself, so it relies on the candidate font being set in the
    // window's own Font property at each try. A rectangle with no width or height accepts no font.
    const bool fitted = TryFontSizes(model, *font, [&] {
      const int32_t width = GetWindowWidth(window);
      const int32_t height = GetWindowHeight(window);
      return rect.Width() > 0 && rect.Height() > 0 && width <= rect.Width() && height <= rect.Height() &&
             width <= w && height <= h;
    });
    // When nothing fits, the window gets this size all the same and may be larger than the
    // rectangle.
    if (!fitted) font->SetSizeText("5x5");
    // Has to come last, since the drawn size depends on the font just chosen.
    KeepDrawnOnScreen(window, model);
  }

  // The checks of the rules, then the window in the smallest font must fit
  // the screen.
  int ValidateObject(DBase& window, Property** failing) const override {
    // Code 1001 does not end the check: the size test below then decides, and the result is 0 or
    // 1004. Other non-zero codes are returned as they are.
    if (int code = TextFieldCodec::ValidateObject(window, failing); code != 0 && code != 1001) return code;
    int32_t w = 0, h = 0;
    ScreenSize(GetOwner(), w, h);
    int x = 1, y = 1, right = 0, bottom = 0;
    // Measures with font code 0 instead of the window's own font, and with renderer B on both
    // generations.
    termB::TermFieldRectFramed(x, y, right, bottom, 0, static_cast<int>(Number(window, "Columns")),
                               static_cast<int>(Number(window, "Rows")), static_cast<int>(Number(window, "Frame")));
    // right - x is one less than the width, so >= is the right limit: on a screen 240 wide, a
    // difference of 239 is 240 pixels and fits, while 240 is one too many. Columns is tested first
    // and is the one named when both are too large.
    const char* tooLarge = right - x >= w ? "Columns" : bottom - y >= h ? "Rows" : nullptr;
    if (!tooLarge) return 0;
    // The caller may pass null when it wants the code alone.
    if (failing) *failing = FindObjectProperty(window, tooLarge);
    return 1004;
  }

 private:
  Extent Measure(const DGrObject& window) const {
    const Property* fontProperty = FindObjectProperty(window, "Font");
    // A window without a Font property is measured with font code 0.
    const int font = fontProperty ? GetOwner().GetFontCode(*fontProperty) : 0;
    const int columns = static_cast<int>(Number(window, "Columns")), rows = static_cast<int>(Number(window, "Rows"));
    const int frame = static_cast<int>(Number(window, "Frame"));
    // R700 goes through renderer B with its style handling; R300, the other generation with a
    // prompt variant, uses renderer A's line-based box below.
    if (Generation() == G::R700) return BoxExtentB(font, columns, rows, frame);
    int x = 0, y = 0, right = 0, bottom = 0;
    termA::TermFieldRectFramedLines(x, y, right, bottom, font, columns, rows, frame);
    return {right - x + 1, bottom - y + 1};
  }
};

// Sets the lower limit alone: 0 and negative counts give 1003, and 1 passes. The upper limit
// depends on the screen and is left to ValidateObject.
int CheckCount(const RecordCodec&, const Property& count) { return PropertyNumber(count) < 1 ? 1003 : 0; }

void DrawCmdPrompt(const TextFieldCodec& codec, DBase& object) {
  const FieldView v(codec, object);
  const int rows = static_cast<int>(Number(object, "Rows")), columns = static_cast<int>(Number(object, "Columns"));
  if (codec.Generation() == G::R700) {
    // Tells the renderer whether the terminal has touch keys, apart from the user's EnableAccKeys
    // setting. GetWindowHeight asks for both before it adds the key row, so the two places should
    // change together.
    const int keys = codec.GetOwner().GetTouchKeyCodec() ? 1 : 0;
    termB::TermDrawCmdPrompt(v.x, v.y, kPromptSample, v.font, rows, columns, 1, v.frame, v.background, v.foreground,
                             static_cast<int>(Number(object, "EnableAccKeys")), keys);
  } else {
    termA::TermDrawCmdPrompt(v.x, v.y, kPromptSample, v.font, rows, columns, 1, v.frame);
  }
}

// The four key texts differ in their array index alone. The macro keeps their other settings alike
// and is undefined right after the table.
#define JV_ACC_TEXT(i) \
  { .kind = F::Text, .key = "AccTextField", .arrayIndex = i, .amount = A::TextLength, .bytes = 3 }
const TextFieldDesc kCmdPromptFields[] = {
    {.kind = F::X},
    {.kind = F::Y},
    {.kind = F::Short, .key = "Rows"},
    {.kind = F::Short, .key = "Columns"},
    {.kind = F::Font, .key = "Font"},
    {.kind = F::Short, .key = "Frame"},
    {.kind = F::Word, .key = "BgColor", .on = kOnR700, .amount = A::Color},
    {.kind = F::Word, .key = "TextColor", .on = kOnR700, .amount = A::Color},
    {.kind = F::Flag, .key = "EnableAccKeys"},
    JV_ACC_TEXT(0),
    JV_ACC_TEXT(1),
    JV_ACC_TEXT(2),
    JV_ACC_TEXT(3),
};
#undef JV_ACC_TEXT
const PropertyRule kCmdPromptRules[] = {
    kFrame,
    ColourRule("TextColor"),
    ColourRule("BgColor"),
    {.key = "Columns", .check = ValueCheck::Custom, .custom = &CheckCount},
    {.key = "Rows", .check = ValueCheck::Custom, .custom = &CheckCount},
};
// Each of the four key texts needs an entry with its own index, matching the four rows of the
// field table.
const PropertyDefault kCmdPromptR700Defaults[] = {{.key = "x", .fromModel = &Value<0>},
                                                  {.key = "y", .fromModel = &Value<0>},
                                                  {.key = "Frame", .fromModel = &Value<1>},
                                                  {.key = "TextColor", .fromModel = &DefaultFg},
                                                  {.key = "BgColor", .fromModel = &DefaultBg},
                                                  {.key = "Rows", .fromModel = &Value<10>},
                                                  {.key = "Columns", .fromModel = &Value<40>},
                                                  {.key = "EnableAccKeys", .fromModel = &Value<1>},
                                                  {.key = "AccTextField", .text = "", .arrayIndex = 0},
                                                  {.key = "AccTextField", .text = "", .arrayIndex = 1},
                                                  {.key = "AccTextField", .text = "", .arrayIndex = 2},
                                                  {.key = "AccTextField", .text = "", .arrayIndex = 3}};
// Names just the counts that differ from R700: 5 x 20 instead of 10 x 40.
const PropertyDefault kCmdPromptR300Defaults[] = {{.key = "Rows", .fromModel = &Value<5>},
                                                  {.key = "Columns", .fromModel = &Value<20>}};

// Written out instead of using VariantOn so that the default fonts can be named; R700 also has one
// for the wide case.
constexpr TextFieldVariant kCmdPromptR700V4{
    .generation = G::R700, .fields = kCmdPromptFields, .defaultFont = 1, .defaultFontWide = 2, .draw = &DrawCmdPrompt};
constexpr TextFieldVariant kCmdPromptR300V4{
    .generation = G::R300, .fields = kCmdPromptFields, .defaultFont = 1, .draw = &DrawCmdPrompt};

const CodecDescription kDGrTCPIPCmdPromptCodecR700V4{.code = "CP",
                                                     .readPolicy = ReadPolicy::StoreNonEmpty,
                                                     .defaultsBeforeRead = 1,
                                                     .sizePolicy = SizePolicy::Sparse,
                                                     .rules = kCmdPromptRules,
                                                     .defaults = kCmdPromptR700Defaults,
                                                     .family = &kCmdPromptR700V4};
// Points to the R700 description as its base and names what differs. The base is held by address,
// so both must live equally long, as objects at namespace scope do.
const CodecDescription kDGrTCPIPCmdPromptCodecR300V4{.base = &kDGrTCPIPCmdPromptCodecR700V4,
                                                     .sizePolicy = SizePolicy::Constant,
                                                     .sizeBytes = 30,
                                                     .defaults = kCmdPromptR300Defaults,
                                                     .family = &kCmdPromptR300V4};

// The description is a template argument, so each pairing gets its own factory function and a
// plain function pointer is enough to hold it. This needs D to be an object with static storage,
// not a local one.
template <const CodecDescription& D, class C>
constexpr BuiltCodecFamily Family(const char* name) {
  return {name, &MakeDescribedCodec<D, C>};
}

// Each row joins a description to the class with the matching overrides, such as CmdPromptCodec
// for the prompt. A further generation needs both a description above and a row here.
constexpr BuiltCodecFamily kFamilies[] = {
    Family<kDGrClockAnalogCodecQOV90_100, AnalogClockCodec>("DGrClockAnalogCodecQOV90_100"),
    Family<kDGrClockAnalogCodecR700V1, AnalogClockCodec>("DGrClockAnalogCodecR700V1"),
    Family<kDGrClockAnalogCodecR300V1, AnalogClockCodec>("DGrClockAnalogCodecR300V1"),
    Family<kDGrClockDigitalCodecQOV90_100, DigitalClockCodec>("DGrClockDigitalCodecQOV90_100"),
    Family<kDGrClockDigitalCodecR700V1, DigitalClockCodec>("DGrClockDigitalCodecR700V1"),
    Family<kDGrClockDigitalCodecR300V1, DigitalClockCodec>("DGrClockDigitalCodecR300V1"),
    Family<kDGrTCPIPCmdPromptCodecR700V4, CmdPromptCodec>("DGrTCPIPCmdPromptCodecR700V4"),
    Family<kDGrTCPIPCmdPromptCodecR300V4, CmdPromptCodec>("DGrTCPIPCmdPromptCodecR300V4"),
};

}  // namespace

// The one way out of the unnamed namespace. The span refers to a static array, so it stays valid
// and the caller owns nothing.
std::span<const BuiltCodecFamily> ClockAndPromptFamilies() { return kFamilies; }
