// The class-test rows of the instruments, numeric and text fields, clocks,
// diagrams and trends.

#include "GrClassTest.h"

namespace grclass {
namespace {

// The filler's codec draws around the point.
std::unique_ptr<blocktest::TestCodec> FillerCodec(TerminalModel& terminal) {
  auto codec = std::make_unique<GrFakeCodec>(terminal);
  codec->drawRect = [](const DGrObject& o) {
    return DRect(o.GetRowOrX() - 2, o.GetColOrY() - 2, o.GetRowOrX() + 2, o.GetColOrY() + 2);
  };
  return codec;
}

const GrClassRow kInstrumentRows[] = {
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
};

}  // namespace

JV_GRAPHIC_CLASS_ROWS(Instruments, kInstrumentRows);

}  // namespace grclass
