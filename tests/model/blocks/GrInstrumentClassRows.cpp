// The class-test rows of the instruments, numeric and text fields, clocks,
// diagrams and trends.

#include "GrInstrumentFakes.h"

namespace grclass {
namespace {

// The filler's codec draws around the point.
std::unique_ptr<blocktest::TestCodec> FillerCodec(TerminalModel& terminal) {
  // The shared fake codec is kept and just its drawing rectangle is replaced, as the filler has a
  // position but no size keys in its row.
  auto codec = std::make_unique<GrFakeCodec>(terminal);
  codec->drawRect = [](const DGrObject& o) {
    // The edges are inclusive, so the square is 5 by 5 pixels. For the row's position (10,20) it
    // runs from (8,18) to (12,22).
    return DRect(o.GetRowOrX() - 2, o.GetColOrY() - 2, o.GetRowOrX() + 2, o.GetColOrY() + 2);
  };
  return codec;
}

// Each row joins the keys set on an object with the lines expected from it, so a changed value
// must be followed through to tableLines and detailLines. Offset and Gain appear in the table line
// as a formula: 5 and 2 give "5+2*X", and an offset of 0 is left out, as in "1*X". Keys missing
// from values show their defaults, such as the slide's "Offset :0". The value in changed must
// differ from the one in values, and unsupported names a key of the same row. The initializers
// have to keep the order in which GrClassRow declares its fields.
const GrClassRow kInstrumentRows[] = {
    {.typeId = 24,
     .keyword = "GrAnaBar",
     .className = "DGrAnaBar",
     .makeCodec = &MakeCodec<>,
     .values = {{"x", "10"}, {"y", "20"}, {"xSize", "60"}, {"ySize", "40"}, {"IO", "D100"}, {"MinValue", "0"},
                {"MaxValue", "100"}, {"Direction", "Right"}, {"Scale", "TRUE"}, {"Box", "TRUE"},
                {"Indicator", "Max"}, {"ScaleDiv", "20"}, {"ScaleTic", "5"}, {"Pattern", "Dashed"}, {"Offset", "5"},
                {"Gain", "2"}, {"Frame", "Raised"}, {"BgColor", "3"}, {"ScaleColor", "4"}, {"FillColor", "6"}},
     .changed = {"MaxValue", "250"},
     .mainSignals = {"IO"},
     .unsupported = "FillColor",
     .tableLines = {"BARGRAPH [ 10, 20] D100 0 - 100 5+2*X"},
     .detailLines = {"BARGRAPH [10,20]", "Analog signal : D100", "Scale division :20", "Scale ticks :5",
                     "Minimum value :0", "Maximum value :100", "Offset :5", "Gain :2", "Pattern :Dashed",
                     "Frame : Raised", "Box :YES", "Scale :YES", "Direction :Right", "Indicators :Max"}},
    {.typeId = 25,
     .keyword = "GrAnaFill",
     .className = "DGrAnaFill",
     .makeCodec = &FillerCodec,
     .values = {{"x", "10"}, {"y", "20"}, {"IO", "D100"}},
     .changed = {"IO", "D200"},
     .mainSignals = {"IO"},
     .unsupported = "IO",
     .tableLines = {"ANALOG FILLER [ 10, 20] D100"},
     .detailLines = {"ANALOG FILLER [10,20]", "Analog signal : D100"}},
    {.typeId = 27,
     .keyword = "GrAnaSlide",
     .className = "DGrAnaSlide",
     .makeCodec = &MakeCodec<>,
     .values = {{"x", "10"}, {"y", "20"}, {"IO", "D101"}, {"MinValue", "-10"}, {"MaxValue", "10"},
                {"Direction", "Right"}, {"Man", "TRUE"}, {"ScaleDiv", "5"}, {"ScaleTic", "1"}, {"Gain", "1"},
                {"Frame", "Inset"}, {"BgColor", "2"}, {"ScaleColor", "3"}, {"ButtonColor", "5"},
                {"SecurityLevel", "3"}},
     .changed = {"Direction", "Up"},
     .mainSignals = {"IO"},
     .unsupported = "ButtonColor",
     .tableLines = {"SLIDE [ 10, 20] D101 -10 - 10 1*X MAN"},
     .detailLines = {"SLIDE [10,20]", "Analog signal : D101", "Scale division :5", "Scale ticks :1",
                     "Minimum value :-10", "Maximum value :10", "Offset :0", "Gain :1", "Direction :Right",
                     "Frame : Inset", "Manoeuverable :YES", "Securitylevel :3"}},
    {.typeId = 28,
     .keyword = "GrAnaSMeter",
     .className = "DGrAnaSMeter",
     .makeCodec = &MakeCodec<DialCodec>,
     .values = {{"x", "10"}, {"y", "20"}, {"IO", "D102"}, {"MaxValue", "50"}, {"ScaleDiv", "10"},
                {"ScaleTic", "2"}, {"Angle", "270"}, {"Gain", "0.5"}, {"Frame", "Raised"}, {"BgColor", "1"},
                {"ScaleColor", "2"}, {"NeedleColor", "9"}},
     .changed = {"Angle", "180"},
     .mainSignals = {"IO"},
     .unsupported = "NeedleColor",
     .tableLines = {"SPEEDOMETER [ 10, 20] D102 0 - 50 0.5*X"},
     .detailLines = {"SPEEDOMETER [10,20]", "Analog signal : D102", "Scale division :10", "Scale ticks :2",
                     "Minimum value :0", "Maximum value :50", "Angle :270", "Offset :0", "Gain :0.5",
                     "Frame : Raised"}},
    {.typeId = 29,
     .keyword = "GrAnaVU",
     .className = "DGrAnaVU",
     .makeCodec = &MakeCodec<>,
     .values = {{"x", "10"}, {"y", "20"}, {"IO", "D103"}, {"MaxValue", "10"}, {"ScaleDiv", "2"}, {"ScaleTic", "1"},
                {"ValueForm", "Logaritm"}, {"Offset", "1"}, {"Gain", "3"}, {"Frame", "Inset"}, {"BgColor", "1"},
                {"ScaleColor", "2"}, {"NeedleColor", "9"}},
     .changed = {"ValueForm", "Linear"},
     .mainSignals = {"IO"},
     .unsupported = "ScaleColor",
     .tableLines = {"VU METER [ 10, 20] D103 0 - 10 1+3*X"},
     .detailLines = {"VU METER [10,20]", "Analog signal : D103", "Scale division :2", "Scale ticks :1",
                     "Minimum value :0", "Maximum value :10", "Offset :1", "Gain :3"}},
};

}  // namespace

// The array has internal linkage, so it is handed over in the same source file. The call stands
// behind the unnamed namespace but still inside grclass, where kInstrumentRows is found without a
// qualifier. A further instrument needs just another row in the array, with a codec that answers
// what its class asks, as DialCodec does for the speedometer.
JV_GRAPHIC_CLASS_ROWS(Instruments, kInstrumentRows);

}  // namespace grclass
