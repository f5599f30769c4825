/*
 * Turns a ModelId into the values the terminal classes answer from, and mnemonic texts into object
 * type ids. Most values sit in tables whose rows pair a set of model classes with a value, and
 * Build picks one value per table for a model. GetModelValues runs Build for all models on its
 * first call and then hands out references into that one array. For mnemonics the values name a
 * starting table, and LookUpMnemonic follows links from there. The identity and link tables are
 * read by enum value, so their row order must match their enums.
 */
#include "terminal/models/ModelValues.h"

#include <array>
#include <iterator>
#include <span>
#include <string>

#include "platform/CRuntime.h"

namespace {

using enum ModelId;

constexpr ModelSet Set(std::initializer_list<ModelId> ids) { return ModelSetOf(ids); }
// One bit per class: with 41 classes this sets bits 0 to 40. The shift needs kModelCount below 64,
// the width of ModelSet; at 64 it would be undefined and the constant would no longer compile.
constexpr ModelSet kAll = (ModelSet{1} << kModelCount) - 1;

// The generations and families the tables speak of.
constexpr ModelSet kQOV50Gen = Set({QOV10, QOV10_21X, QOV12, QOV40, QOV50_230, QOV50_300});
// Bits follow the enum order, so this set is bits 2 and 3, or the number 12. Moving a class in
// JV_TERMINAL_MODEL_CLASSES changes the bits but not the members, as sets are built from names.
constexpr ModelSet kQOV90 = Set({QOV90_100, QOV90_110});
constexpr ModelSet kQOV = kQOV50Gen | kQOV90;
// Formed by exclusion: a class added to the enum lands here unless it is also put in a QOV set,
// and then picks up each row and flag keyed on kRSeries.
constexpr ModelSet kRSeries = kAll & ~kQOV;  // every R-series and second-brand class
constexpr ModelSet kR700 = Set({R700V1, R700V1_10, R700V1_20, R700V1_20z, R700V2, R700V4, R700V5});
constexpr ModelSet kR710 = Set({R710V1_10, R710V1_20, R710V2, R710V4, R710V5});
constexpr ModelSet kR900 = Set({R900V1, R900V4, R900V4_10, R900V5, R900VT, R900VTV5});
constexpr ModelSet kR910 = Set({R910V4, R910V5});
constexpr ModelSet kR700Gen = kR700 | kR710 | kR900 | kR910;
// KELVRA30V1 counts as an R300 here and KELVRA20V1 as an R200 below, which gives them those
// families' screens, keys and LEDs. Where they differ, a table names them, as for the default
// controller and the baud rate.
constexpr ModelSet kR300 = Set({R300V1, R300V1_10, KELVRA30V1, R300V4, R300V5});
constexpr ModelSet kR600 = Set({R600V4, R600V5});
constexpr ModelSet kR300Gen = kR300 | kR600;
constexpr ModelSet kR200 = Set({R200V1, KELVRA20V1, R200V4});
constexpr ModelSet kR200Line = kR200 | Set({R50V1, R100V4, R150V4});
// These classes also enter kGen4 and kPaldorKZ, so a class added here gets those answers too. It
// still needs its place in a family set and in the tables that list classes by name, such as
// kSystemBlocks.
constexpr ModelSet kV5 = Set({R300V5, R600V5, R700V5, R710V5, R900V5, R910V5, R900VTV5});
// Firmware V4.00 and later, and the smaller models that share its record forms.
constexpr ModelSet kGen4 = kV5 | Set({R50V1, R100V4, R150V4, KELVRA20V1, R200V4, KELVRA30V1, R300V4,
                                      R600V4, R700V4, R710V4, R900V4, R900V4_10, R900VT, R910V4});
// Colour screens of 256 colours: R700 and R710 from V2.00, every R900 and R910.
constexpr ModelSet kR700V2On = Set({R700V2, R700V4, R700V5, R710V2, R710V4, R710V5}) | kR900 | kR910;

// One value shared by all classes in the set. A table may leave a class out, which then gets the
// fallback given to Pick.
template <typename T>
struct Row {
  ModelSet models;
  T value;
};

// The value of the first row that holds the model; the fallback otherwise.
template <typename T, size_t N>
T Pick(const Row<T> (&rows)[N], ModelId id, T fallback) {
  // Sets may overlap, so a specific row must stand above a general one. In kPlcKeys, R910V4 is in
  // both kR910 and kRSeries: the kR910 row comes first and gives kNoRange, while with the two rows
  // swapped it would get Range(1, 0).
  for (const Row<T>& row : rows)
    if (ModelSetHas(row.models, id)) return row.value;
  return fallback;
}

bool In(ModelSet set, ModelId id) { return ModelSetHas(set, id); }

struct Identity {
  ModelId id;
  const char* className;
  int typeNumber;
  const char* fullName;
  const char* familyName;
};

constexpr const char* kUnknown = "Unknown terminal!";

// Row i describes the class whose enum value is i, since Build and GetModelClassName index this
// table directly. The type number is separate from that position: R700V1 is at index 8 but has
// type number 18.
constexpr Identity kIdentities[] = {
    {QOV50_230, "TerminalQOV50_230", 5, kUnknown, "50"},
    {QOV50_300, "TerminalQOV50_300", 6, kUnknown, "50"},
    {QOV90_100, "TerminalQOV90_100", 7, kUnknown, "90"},
    {QOV90_110, "TerminalQOV90_110", 8, kUnknown, "90"},
    {QOV40, "TerminalQOV40", 4, kUnknown, "40"},
    {QOV10, "TerminalQOV10", 1, kUnknown, "10"},
    {QOV10_21X, "TerminalQOV10_21X", 2, kUnknown, "10"},
    {QOV12, "TerminalQOV12", 3, kUnknown, "12"},
    {R700V1, "TerminalR700V1", 18, "R700 V1.00", "R700"},
    {R700V1_10, "TerminalR700V1_10", 19, "R700 V1.10", "R700"},
    {R700V1_20, "TerminalR700V1_20", 20, "R700 V1.20", "R700"},
    {R700V1_20z, "TerminalR700V1_20z", 21, "R700 V1.20z", "R700"},
    {R700V2, "TerminalR700V2", 22, "R700 V2.00", "R700"},
    {R700V4, "TerminalR700V4", 23, "R700 V4.00", "R700"},
    {R700V5, "TerminalR700V5", 36, "R700 V5.00", "R700"},
    {R710V1_10, "TerminalR710V1_10", 24, "R710 V1.10", "R710"},
    {R710V1_20, "TerminalR710V1_20", 25, "R710 V1.20", "R710"},
    {R710V2, "TerminalR710V2", 26, "R710 V2.00", "R710"},
    {R710V4, "TerminalR710V4", 27, "R710 V4.00", "R710"},
    {R710V5, "TerminalR710V5", 37, "R710 V5.00", "R710"},
    {R900V1, "TerminalR900V1", 28, "R900 V1.00", "R900"},
    {R900V4, "TerminalR900V4", 29, "R900 V4.00", "R900"},
    {R900V4_10, "TerminalR900V4_10", 30, "R900 V4.10", "R900"},
    {R900V5, "TerminalR900V5", 38, "R900 V5.00", "R900"},
    {R910V4, "TerminalR910V4", 31, "R910 V4.00", "R910"},
    {R910V5, "TerminalR910V5", 39, "R910 V5.00", "R910"},
    {R900VT, "TerminalR900VT", 33, "R900 VT", "R900"},
    {R900VTV5, "TerminalR900VTV5", 40, "R900 VT V5.00", "R900"},
    {R300V1, "TerminalR300V1", 14, "R300 V1.00", "R300"},
    {R300V1_10, "TerminalR300V1_10", 15, "R300 V1.10", "R300"},
    {KELVRA30V1, "TerminalKELVRA30V1", 46, "KELVRA 30 V1.00", "KELVRA30_100"},
    {R300V4, "TerminalR300V4", 16, "R300 V4.00", "R300"},
    {R300V5, "TerminalR300V5", 34, "R300 V5.00", "R300"},
    {R600V4, "TerminalR600V4", 17, "R600 V4.00", "R600"},
    {R600V5, "TerminalR600V5", 35, "R600 V5.00", "R600"},
    {R200V1, "TerminalR200V1", 12, "R200 V1.00", "R200"},
    {KELVRA20V1, "TerminalKELVRA20V1", 44, "KELVRA 20 V1.00", "KELVRA20_100"},
    {R200V4, "TerminalR200V4", 13, "R200 V4.00", "R200"},
    {R100V4, "TerminalR100V4", 10, "R100 V4.00", "R100"},
    {R150V4, "TerminalR150V4", 11, "R150 V4.00", "R150"},
    {R50V1, "TerminalR50V1", 9, "R50 V1.00", "R50"},
};
// The array takes its size from its rows, so a class added to the enum without an identity row
// stops the build here instead of being read past the end.
static_assert(std::size(kIdentities) == kModelCount);

// Screens: kind, columns, rows, scale, width, height, colours, second text size.
constexpr Row<ScreenValue> kScreens[] = {
    {Set({QOV10, QOV10_21X}), {1, 16, 1, 100, 96, 8, 2}},
    {Set({QOV12, QOV40}), {1, 16, 2, 100, 96, 16, 2}},
    {Set({QOV50_230, QOV50_300}), {1, 20, 4, 100, 120, 32, 2}},
    {kQOV90, {2, 30, 16, 100, 240, 128, 2}},
    {Set({R50V1}), {1, 16, 2, 30, 96, 16, 2}},
    {Set({R100V4, R150V4}), {1, 20, 2, 100, 120, 16, 2, 20, 2}},
    {kR200, {1, 20, 4, 100, 120, 32, 2, 20, 4}},
    {kR300, {2, 40, 8, 75, 240, 64, 2, 20, 4}},
    {kR600, {2, 40, 16, 75, 240, 128, 2, 20, 8}},
    {Set({R700V1, R700V1_10, R700V1_20, R700V1_20z, R710V1_10, R710V1_20}), {2, 40, 30, 75, 320, 240, 16}},
    {Set({R700V2, R700V4, R700V5, R710V2, R710V4, R710V5}), {2, 40, 30, 75, 320, 240, 256}},
    {kR900 | kR910, {2, 80, 60, 75, 640, 480, 256}},
};

// Numbers and limits.
constexpr Row<CountValue> kLeds[] = {
    {Set({QOV40}), Counted(6)},
    {kQOV90, Counted(8)},
    {kR700, Counted(14)},
    {kR710, Counted(8)},
    {kR900, Counted(20)},
    {kR300Gen, Counted(16)},
    {kR200, Counted(5)},
};
// Every class has a row here, so Build's fallback is not reached. QOV10 gets kEmptyRange from its
// own row; leaving it out would give it kNoRange instead.
constexpr Row<RangeValue> kKeys[] = {
    {Set({QOV10, QOV10_21X, QOV12}), kEmptyRange},
    {Set({QOV40}), Range(1, 6)},
    {Set({QOV50_230, QOV50_300}), Range(1, 22)},
    {kQOV90, Range(1, 19)},
    {kR700, Range(1, 16)},
    {kR710, Range(1, 8)},
    {kR900, Range(1, 22)},
    {kR910, kEmptyRange},
    {kR300, Range(1, 8)},
    {kR600, Range(1, 16)},
    {kR200, Range(1, 5)},
    {Set({R100V4, R50V1}), Range(1, 4)},
    {Set({R150V4}), Range(1, 6)},
};
// Firmware splits families here that kKeys treats as one. The R700 classes before V2.00 have
// Range(1, 8) and the later ones Range(1, 16), and QOV50_230 is empty while QOV50_300 has Range(1,
// 6).
constexpr Row<RangeValue> kOnScreenKeys[] = {
    {Set({QOV10, QOV10_21X, QOV12, QOV40, QOV50_230}), kEmptyRange},
    {Set({QOV50_300}), Range(1, 6)},
    {kQOV90, Range(1, 5)},
    {Set({R700V1, R700V1_10, R700V1_20, R700V1_20z}), Range(1, 8)},
    {Set({R700V2, R700V4, R700V5}), Range(1, 16)},
    {kR710, Range(1, 8)},
    {kR900, Range(1, 22)},
    {kR910, kEmptyRange},
    {kR300, Range(1, 8)},
    {kR600, Range(1, 16)},
    {kR200, Range(1, 5)},
    {Set({R100V4, R50V1}), Range(1, 4)},
    {Set({R150V4}), Range(1, 6)},
};
// The QOV classes and all of kR700Gen have no row and so get kNoRange.
constexpr Row<RangeValue> kKeyFields[] = {
    {kR300, Range(2, 6)},
    {kR600, Range(10, 6)},
    {kR200, Range(2, 3)},
    {Set({R100V4, R50V1}), Range(1, 4)},
    {Set({R150V4}), Range(2, 4)},
};
// R700V1 is the one R-series class with the range of the QOV50 and QOV90 classes. It has to be
// named above the kRSeries row, which would catch it otherwise.
constexpr Row<RangeValue> kPlcKeys[] = {
    {Set({QOV10, QOV10_21X, QOV12, QOV40}), kEmptyRange},
    {Set({QOV50_230, QOV50_300}) | kQOV90 | Set({R700V1}), Range(100, 128)},
    {kR910, kNoRange},
    {kRSeries, Range(1, 0)},
};
// R50V1 is masked out of kRSeries and has no other row, so it ends with kNoCount, as QOV50_230 and
// the QOV10, QOV12 and QOV40 classes do.
constexpr Row<CountValue> kIndexRegisters[] = {
    {Set({QOV50_300}) | kQOV90, Counted(3)},
    {kRSeries & ~Set({R50V1}), Counted(8)},
};

// Project memory and whether a memory card adds to it.
struct Memory {
  int size;
  MemoryCardPorts card;
};
// Size and card change separately within a family: R300V1 and R300V1_10 both have 128000, but only
// the second has a card port, and R300V4 keeps that port while its size rises to 400000.
constexpr Row<Memory> kMemory[] = {
    {Set({QOV10}), {1900, MemoryCardPorts::None}},
    {Set({QOV10_21X}), {3900, MemoryCardPorts::None}},
    {Set({QOV12, QOV40}), {8000, MemoryCardPorts::None}},
    {Set({QOV50_230, QOV50_300}), {27900, MemoryCardPorts::None}},
    {kQOV90, {110000, MemoryCardPorts::None}},
    {kR200Line, {64000, MemoryCardPorts::None}},
    {Set({R300V1}), {128000, MemoryCardPorts::None}},
    {Set({R300V1_10, KELVRA30V1}), {128000, MemoryCardPorts::First}},
    {kR600 | Set({R700V1, R700V1_10, R700V1_20, R700V1_20z, R710V1_10, R710V1_20}),
     {400000, MemoryCardPorts::None}},
    {Set({R300V4, R300V5}), {400000, MemoryCardPorts::First}},
    {Set({R700V2, R700V4, R700V5, R710V2, R710V4, R710V5}), {380000, MemoryCardPorts::FirstOrSecond}},
    {kR900 | kR910, {1638400, MemoryCardPorts::FirstOrSecond}},
};

// The other classes get 989 from Build, the number just below 990, which is the lowest block in
// kSystemBlocks.
constexpr Row<int> kHighestUserBlock[] = {{Set({R50V1}), 49}};
// Classes without a row get -1, which cannot be mistaken for a real number of blocks.
constexpr Row<int> kMaxBlocks[] = {{Set({R50V1}), 50}, {Set({R100V4, R150V4}), 150}};
constexpr Row<int> kAuxiliaryCount[] = {{Set({R50V1}), 4}, {kR900 | kR910, 256}};
// QOV classes, kR600 and kR910 have no row and get 0. R900V1 belongs to the 40 group and the later
// R900 classes to 46, so kR900 cannot be used as a whole here.
constexpr Row<int> kCardSettingMinimum[] = {
    {kR710, 8},
    {Set({R900V4, R900V4_10, R900V5, R900VT, R900VTV5}), 46},
    {kR200Line | kR300 | kR700 | Set({R900V1}), 40},
};
constexpr Row<int> kDefaultBaudRate[] = {{Set({R50V1, KELVRA20V1, KELVRA30V1}), 9600}};
// The version in a class name does not tell the size: R700V1_20 already has 6 while R710V1_20
// still has 3. What neither this set nor kIORef6 names falls to the kRSeries row, so R900V4 gets
// 18.
constexpr ModelSet kIORef3 = kQOV | Set({R700V1, R700V1_10, R710V1_10, R710V1_20});
constexpr ModelSet kIORef6 = Set({R200V1, KELVRA20V1, R300V1, R300V1_10, KELVRA30V1, R700V1_20,
                                  R700V1_20z, R700V2, R710V2, R900V1});
constexpr Row<int> kIOReferenceSize[] = {{kIORef3, 3}, {kIORef6, 6}, {kRSeries, 18}};
// The R300 and R600 classes are outside this set, so they keep the sizes 0 and 1 that Build gives
// to F and G, as do the QOV classes and the R700 and R710 classes before V2.00.
constexpr ModelSet kRecordSize22 = kR200Line | kR700V2On;

// System blocks.
constexpr Row<BlockSet> kSystemBlocks[] = {
    {Set({QOV10, QOV10_21X, QOV12}), Blocks({991})},
    {Set({QOV40}), Blocks({998, 999})},
    {Set({QOV50_230, QOV50_300}), Blocks({990, 991, 999})},
    {kQOV90, Blocks({990, 991, 997, 998, 999})},
    {Set({R300V1, R300V1_10, KELVRA30V1, R300V4, R600V4, R700V1, R700V1_10, R700V1_20, R700V1_20z,
          R700V2, R710V1_10, R710V1_20, R710V2}),
     Blocks({990, 991, 997})},
    {Set({R700V4, R710V4}), Blocks({990, 991, 992, 997})},
    {Set({R900V1, R900V4, R900V4_10, R900VT, R910V4}), Blocks({990, 991, 992})},
    {Set({R300V5, R600V5}), Blocks({990, 991, 993, 997})},
    {Set({R700V5, R710V5}), Blocks({990, 991, 992, 993, 997})},
    {Set({R900V5, R900VTV5, R910V5}), Blocks({990, 991, 992, 993})},
    {kR200 | Set({R150V4}), Blocks({990, 991})},
    {Set({R100V4}), Blocks({991})},  // and 990 while the profile asks for alarms
    {Set({R50V1}), 0},
};
// Each set here is part of the class's row in kSystemBlocks, and 992 appears for exactly the
// classes that have it there. Keep both tables in step when a class gains a block.
constexpr Row<BlockSet> kGraphicSystemBlocks[] = {
    {kR300Gen | Set({R700V1, R700V1_10, R700V1_20, R700V1_20z, R700V2, R710V1_10, R710V1_20, R710V2}),
     Blocks({990})},
    {Set({R700V4, R700V5, R710V4, R710V5}) | kR900 | kR910, Blocks({990, 992})},
};
// These lists go by block number, not by what a class has: the QOV row holds 992 and 993, which no
// QOV row of kSystemBlocks contains. Block 990 is in neither list.
constexpr Row<BlockSet> kBlocksWithoutSettings[] = {
    {kQOV, Blocks({992, 993, 997, 998})},
    {kRSeries, Blocks({991, 992, 993, 997, 998, 999})},
};
// KELVRA20V1 comes in through kR200. KELVRA30V1 stays out, because the R300 classes are named one
// by one here and it is not among them.
constexpr ModelSet kOffersTextBlocks =
    kQOV50Gen | Set({R50V1, R100V4, R150V4, R300V1, R300V1_10}) | kR200;

// Colours: background, foreground, then the ten default colours.
struct Colours {
  int background;
  int foreground;
  std::array<int, 10> colors;
};
// R700V1 must stand above kR700Gen, which holds it too: it gets background 3 and the rest of that
// generation 7. Empty braces leave all ten default colours at 0.
constexpr Row<Colours> kColours[] = {
    {kQOV, {0, 0, {}}},
    {kR200Line | kR300, {15, 0, {}}},
    {kR600, {1, 0, {}}},
    {Set({R700V1}), {3, 0, {4, 14, 7, 4, 4, 2, 7, 11, 7, 11}}},
    {kR700Gen, {7, 0, {4, 14, 8, 4, 4, 2, 3, 11, 4, 11}}},
};

constexpr Row<FontRule> kFontRules[] = {{kR200Line | kR300Gen, FontRule::R300}, {kR700Gen, FontRule::R700}};
constexpr Row<FontListRule> kFontLists[] = {
    {kR200Line | kR300Gen, FontListRule::R300}, {kR700Gen, FontListRule::R700}, {kQOV90, FontListRule::QOV90}};

// kR910 and the QOV50 generation have no row and end with KeyRectRule::None.
constexpr Row<KeyRectRule> kKeyRects[] = {
    {kQOV90, KeyRectRule::QOV90},
    {kR300, KeyRectRule::R300},
    {kR200, KeyRectRule::R200},
    {Set({R50V1, R100V4}), KeyRectRule::R100},
    {Set({R150V4}), KeyRectRule::R150},
    {kR700 | kR900, KeyRectRule::R700},
    {kR600, KeyRectRule::R600},
    {kR710, KeyRectRule::R710},
};

// The sets do not overlap and together cover every class, so row order is free here and Build's
// fallback is not reached. The rows below kGen4 serve the earlier firmware versions.
constexpr Row<ControllerRule> kControllers[] = {
    {kGen4, ControllerRule::All},
    {Set({QOV10, QOV10_21X, QOV12}), ControllerRule::QOV10},
    {Set({QOV40, QOV50_230, QOV50_300}) | kQOV90 | Set({R700V1, R700V1_10, R710V1_10}), ControllerRule::P},
    {Set({R700V1_20, R700V1_20z}), ControllerRule::Q},
    {Set({R710V1_20}), ControllerRule::R710V1_20},
    {Set({R700V2, R710V2, R900V1}), ControllerRule::R700V2},
    {Set({R300V1}), ControllerRule::R300V1},
    {Set({R300V1_10}), ControllerRule::R300V1_10},
    {Set({R200V1}), ControllerRule::R200V1},
};

// This is kGen4 without the two KELVRA classes, plus QOV10, QOV10_21X and QOV12. A class that
// joins kGen4 by name and not through kV5 must be named here as well, or Build gives it PaldorH.
constexpr ModelSet kPaldorKZ = Set({QOV10, QOV10_21X, QOV12, R50V1, R100V4, R150V4, R200V4, R300V4, R600V4,
                                    R700V4, R710V4, R900V4, R900V4_10, R900VT, R910V4}) | kV5;
constexpr Row<DefaultController> kDefaultControllers[] = {
    {kPaldorKZ, DefaultController::PaldorKZ},
    {Set({KELVRA20V1, KELVRA30V1}), DefaultController::Demo},
};

// R-series classes have no row and take IOAppWordRule::RSeries from Build. Those in kGen4 have
// omitsIOAppWord set as well.
constexpr Row<IOAppWordRule> kIOAppWords[] = {
    {Set({QOV10, QOV10_21X, QOV12}), IOAppWordRule::QOV10},
    {Set({QOV40, QOV50_230}), IOAppWordRule::QOV40},
    {Set({QOV50_300}) | kQOV90, IOAppWordRule::QOV50_300},
};

// The kRSeries row takes what the rows above leave, so early classes such as R300V1 and R900V1 get
// Large too. The QOV50 generation has no row and gets Base.
constexpr Row<FrameRule> kFrames[] = {
    {kQOV90 | Set({R700V1, R700V1_10, R700V1_20, R700V1_20z, R710V1_10, R710V1_20}), FrameRule::Standard},
    {Set({R50V1}), FrameRule::Small},
    {kRSeries, FrameRule::Large},
};

// This is only where a search starts; the links in kMnemonicLinks decide which tables follow.
// Classes can share a start: R700V1_20 uses the table of R700V1_10, and the whole R200 line uses
// that of R300V1.
constexpr Row<MnemonicTable> kMnemonicTables[] = {
    {kQOV50Gen, MnemonicTable::QOV50},
    {Set({QOV90_100}), MnemonicTable::QOV90_100},
    {Set({QOV90_110}), MnemonicTable::QOV90_110},
    {Set({R700V1}), MnemonicTable::R700V1},
    {Set({R700V1_10, R700V1_20}), MnemonicTable::R700V1_10},
    {Set({R700V1_20z}), MnemonicTable::R700V1_20z},
    {Set({R700V2}), MnemonicTable::R700V2},
    {Set({R700V4, R700V5}), MnemonicTable::R700V4},
    {Set({R710V1_10, R710V1_20}), MnemonicTable::R710V1_10},
    {Set({R710V2}), MnemonicTable::R710V2},
    {Set({R710V4, R710V5}), MnemonicTable::R710V4},
    {Set({R900V1}), MnemonicTable::R900V1},
    {Set({R900V4, R900V4_10, R900V5, R900VT, R900VTV5}), MnemonicTable::R900V4},
    {kR910, MnemonicTable::R910V4},
    {kR200Line | Set({R300V1, R300V1_10, KELVRA30V1}), MnemonicTable::R300V1},
    {Set({R300V4, R300V5}), MnemonicTable::R300V4},
    {kR600, MnemonicTable::R600V4},
};

// The renderer, fonts and built-in symbols of each model.
constexpr ModelSet kRendererA = kR200Line | kR300Gen;
constexpr Row<TerminalRenderer> kRenderers[] = {
    {kRendererA, TerminalRenderer::A}, {kR700Gen, TerminalRenderer::B}, {kQOV90, TerminalRenderer::C}};
constexpr Row<SystemFontRule> kSystemFonts[] = {
    {Set({QOV10, QOV10_21X, QOV12, QOV40}) | kR200, SystemFontRule::Narrow},
    {kR300Gen, SystemFontRule::R300},
    {Set({QOV50_230, QOV50_300}), SystemFontRule::QOV50},
    {Set({R50V1, R100V4, R150V4}), SystemFontRule::R100},
};
constexpr Row<TerminalFontRule> kTerminalFonts[] = {
    {Set({QOV50_230, QOV50_300}), TerminalFontRule::QOV50},
    {Set({R50V1, R100V4, R150V4}), TerminalFontRule::R100},
};

constexpr BuiltInSymbolEntry kQOV90Symbols[] = {
    {"rocker0", 171, -1}, {"rocker1", 172, -1}, {"toglsw0", 175, -1}, {"toglsw1", 176, -1}, {"rot0", 173, -1},
    {"rot1", 174, -1},    {"lamp0", 205, -1},   {"lamp1", 206, -1},   {"keyfld", 167, -1},  {"onekey", 170, -1},
    {"stop", 204, -1},    {"watch", 203, -1},   {"hourgla", 190, -1}, {"a_up", 197, -1},    {"a_down", 198, -1},
    {"a_left", 196, -1},  {"a_right", 195, -1}, {"a_up2", 192, -1},   {"a_down2", 191, -1}, {"a_left2", 193, -1},
    {"a_rght2", 194, -1}, {"h_up", 202, -1},    {"h_down", 200, -1},  {"h_left", 199, -1},  {"h_right", 201, -1},
    {"vornaks", 166, -1}, {"kvolt", 169, -1},
};
// These thirteen symbols carry the same numbers as their lower-case namesakes in kQOV90Symbols,
// such as 171 for ROCKER0.
constexpr BuiltInSymbolEntry kSmallRSymbols[] = {
    {"ROCKER0", 171, -1}, {"ROCKER1", 172, -1}, {"TOGLSW0", 175, -1}, {"TOGLSW1", 176, -1}, {"ROT0", 173, -1},
    {"ROT1", 174, -1},    {"LAMP0", 205, -1},   {"LAMP1", 206, -1},   {"HOURGLA", 190, -1}, {"A_UP", 197, -1},
    {"A_DOWN", 198, -1},  {"A_LEFT", 196, -1},  {"A_RIGHT", 195, -1},
};
// The R700 list; the other colour models change its end.
#define JV_R700_SYMBOLS                                                                                      \
  {"A_DOWN", 304, 9}, {"A_LEFT", 305, 9}, {"A_RIGHT", 306, 9}, {"A_UP", 307, 9}, {"DIP0", 308, -1},          \
      {"DIP1", 309, -1}, {"HOURGLA", 310, 11}, {"ROCKER0", 292, 15}, {"ROCKER1", 293, -1},                    \
      {"TOGLSW0", 298, -1}, {"TOGLSW1", 299, -1}, {"TOGLSW2", 314, -1}, {"TOGLSW3", 311, -1}, {"ROT0", 294, -1}, \
      {"ROT1", 295, -1}, {"LAMP0", 287, 11}, {"LAMP1", 288, 11}, {"PUSH0", 278, 9}, {"PUSH1", 279, 9},         \
      {"PUSH2", 280, 9}, {"PUSH3", 281, 9}, {"VIP0", 301, 9}, {"VIP1", 302, 9}, {"VIP2", 312, 9},              \
      {"VIP3", 313, 9}, {"ACK", 283, 7}, {"BULB", 284, 0}, {"MAGNIFY", 289, 7}, {"SUN1", 296, 7},               \
      {"SUN2", 297, 7}, {"WATCH", 300, 15}
// The common entries come from the macro, so an edit there changes all four colour lists. Only the
// entries after it belong to one family.
constexpr BuiltInSymbolEntry kR700Symbols[] = {JV_R700_SYMBOLS, {"R700", 285, 9}};
constexpr BuiltInSymbolEntry kR710Symbols[] = {JV_R700_SYMBOLS, {"H_UP", 326, 9}, {"H_DOWN", 327, 9}, {"R710", 328, 9}};
constexpr BuiltInSymbolEntry kR900Symbols[] = {JV_R700_SYMBOLS, {"R900", 389, 9}};
constexpr BuiltInSymbolEntry kR910Symbols[] = {JV_R700_SYMBOLS, {"R910", 416, 9}};
#undef JV_R700_SYMBOLS
// The spans point into the constant arrays above, which last as long as the program, so a copied
// ModelValues still refers to valid symbols. The QOV50 generation has no row and gets an empty
// span.
constexpr Row<std::span<const BuiltInSymbolEntry>> kBuiltInSymbols[] = {
    {kQOV90, kQOV90Symbols}, {kRendererA, kSmallRSymbols}, {kR700, kR700Symbols},
    {kR710, kR710Symbols},   {kR900, kR900Symbols},        {kR910, kR910Symbols},
};

// Assembles the values of one class. The order of the statements matters in two places:
// highestColor reads the screen picked just before it, and partialTransfer reads blockTransfer.
// The id must be a real class, as it indexes kIdentities directly.
ModelValues Build(ModelId id) {
  const Identity& identity = kIdentities[static_cast<int>(id)];
  ModelValues v{};
  v.id = id;
  v.className = identity.className;
  v.typeNumber = identity.typeNumber;
  v.fullName = identity.fullName;
  v.familyName = identity.familyName;
  v.seriesName = id == R50V1 ? "R50 v1.0" : "R-series";
  v.secondBrand = id == KELVRA20V1 || id == KELVRA30V1;

  v.screen = Pick(kScreens, id, ScreenValue{1, 16, 1, 100, 96, 8, 2});
  // Classes with 256 colours stop at 15 and do not go to 255. Elsewhere it is the colour count
  // less one: 16 colours on R700V1 give 15, and 2 colours give 1.
  v.highestColor = In(kR700V2On, id) ? 15 : v.screen.colors - 1;

  v.leds = Pick(kLeds, id, kNoCount);
  v.keys = Pick(kKeys, id, kNoRange);
  v.onScreenKeys = Pick(kOnScreenKeys, id, kNoRange);
  v.keyFields = Pick(kKeyFields, id, kNoRange);
  v.plcKeys = Pick(kPlcKeys, id, kNoRange);
  v.indexRegisters = Pick(kIndexRegisters, id, kNoCount);
  // QOV50_300 already has 4, so kQOV50Gen cannot replace this list.
  v.timeChannelIntervals = In(Set({QOV10, QOV10_21X, QOV12, QOV40, QOV50_230}), id) ? 0 : 4;

  const Memory memory = Pick(kMemory, id, Memory{0, MemoryCardPorts::None});
  v.memorySize = memory.size;
  v.memoryCard = memory.card;
  v.highestUserBlock = Pick(kHighestUserBlock, id, 989);
  v.maxBlocks = Pick(kMaxBlocks, id, -1);
  v.auxiliaryCount = Pick(kAuxiliaryCount, id, 0);
  v.cardSettingMinimum = Pick(kCardSettingMinimum, id, 0);
  v.defaultBaudRate = Pick(kDefaultBaudRate, id, 2400);
  v.ioReferenceSize = Pick(kIOReferenceSize, id, 3);
  v.recordSizeF = In(kRecordSize22, id) ? 2 : 0;
  v.recordSizeG = In(kRecordSize22, id) ? 2 : 1;

  // Every class has a row in kSystemBlocks, and for R50V1 that row is 0. Without it, R50V1 would
  // get these four fallback blocks instead of none.
  v.systemBlocks = Pick(kSystemBlocks, id, Blocks({990, 991, 998, 999}));
  // Marks the one class whose row is not the whole answer, because its block 990 depends on the
  // profile.
  v.systemBlocksFromProfile = id == R100V4;
  v.graphicSystemBlocks = Pick(kGraphicSystemBlocks, id, BlockSet{0});
  v.blocksWithoutSettings = Pick(kBlocksWithoutSettings, id, BlockSet{0});
  v.offersTextBlocks = In(kOffersTextBlocks, id);

  // R50V1 is in kRSeries, so each flag it must not have takes it out by name. It keeps
  // transferOptionD, driverDownload and uploadCheck, which exclude other classes but not this one.
  const bool rSeries = In(kRSeries, id);
  v.compact = id == R50V1;
  v.transferOptionsABC = id != R50V1;
  v.fifthGeneration = In(kV5, id);
  v.laterGeneration = In(kQOV90 | kRSeries, id);
  v.fourthGeneration = In(kGen4, id);
  v.omitsIOAppWord = In(kGen4, id);
  v.projectCheckBeforeSend = rSeries && id != R50V1;
  v.blockTransfer = In(kR710 | kR910, id);
  v.uploadCheck = rSeries && !In(Set({R700V1}) | kR710 | kR910, id);
  v.transferOptionD = rSeries && id != R700V1;
  // Needs blockTransfer to be set first. That flag brings in the R710 classes before V4.00: R710V2
  // is not in kGen4 but gets true through kR710.
  v.partialTransfer = In(kGen4, id) || v.blockTransfer;
  v.startupOptions = rSeries && id != R700V1 && id != R50V1;
  v.driverDownload = rSeries && id != R700V1;
  v.checksConnectedTerminal = rSeries;
  // Written as an exclusion, like keepsDiskFields and hasScreenSizeCode below, so every class
  // outside the R200 line gets true, the QOV classes included.
  v.recordOptionsAB = !In(kR200Line, id);
  v.colorTerminal = In(kR700Gen, id);
  v.usesIOFlagSuffix = In(kGen4, id);
  // kGen4 has the same members as kIODatatypes in ModelTraits.cpp. The two lists are separate, so
  // a class added to one does not appear in the other by itself.
  v.checksIODatatype = In(kGen4, id);
  v.keepsDiskFields = !In(kR200Line, id);
  v.hasBlockListEnd = rSeries && id != R50V1;
  v.hasScreenSizeCode = !In(kR200Line, id);

  const Colours colours = Pick(kColours, id, Colours{0, 0, {}});
  v.defaultBackground = colours.background;
  v.defaultForeground = colours.foreground;
  // The bound must match the ten entries of Colours::colors.
  for (size_t i = 0; i < 10; ++i) v.defaultColors[i] = colours.colors[i];

  v.highestFrameType = In(kR700Gen, id) ? 2 : 1;
  v.fontRule = Pick(kFontRules, id, FontRule::Base);
  v.fontList = Pick(kFontLists, id, FontListRule::None);
  v.securityLevels = rSeries;
  // The R50V1 bits add up to 95, so it lacks bit 32 and every bit above 64. The other classes have
  // all 32 bits set.
  v.dataTypeMask = id == R50V1 ? (1u | 2u | 4u | 8u | 16u | 64u) : 0xFFFFFFFFu;

  v.keyRects = Pick(kKeyRects, id, KeyRectRule::None);
  v.controllers = Pick(kControllers, id, ControllerRule::None);
  v.defaultController = Pick(kDefaultControllers, id, DefaultController::PaldorH);
  v.ioAppWord = Pick(kIOAppWords, id, IOAppWordRule::RSeries);
  v.frame = Pick(kFrames, id, FrameRule::Base);
  v.mnemonics = Pick(kMnemonicTables, id, MnemonicTable::QOV50);
  // Null for every class but QOV50_300, so a reader must test it before using it as text.
  v.versionWord = id == QOV50_300 ? "340" : nullptr;

  v.renderer = Pick(kRenderers, id, TerminalRenderer::None);
  v.systemFont = Pick(kSystemFonts, id, SystemFontRule::Base);
  v.terminalFont = Pick(kTerminalFonts, id, TerminalFontRule::Base);
  v.builtInSymbols = Pick(kBuiltInSymbols, id, std::span<const BuiltInSymbolEntry>());
  return v;
}

// ---- The mnemonic tables, each with its own entries and the table it hands
// every other text to ----

struct MnemonicEntry {
  const char* text;
  int typeId;
  bool anyCase;
};

constexpr MnemonicEntry kQOV50Codes[] = {{"1", 59, false}, {"2", 56, false}, {"3", 61, false},
                                         {"5", 58, false}, {"6", 57, false}, {"8", 65, false},
                                         {"9", 62, false}};
// Several texts may give the same type, as SQ and FS both give 49, so the table cannot simply be
// read backwards to find the text of a type.
constexpr MnemonicEntry kQOV90_100Codes[] = {
    {"TD", 59, false}, {"TA", 56, false}, {"TJ", 61, false}, {"TB", 57, false}, {"TT", 58, false},
    {"TX", 65, false}, {"TM", 62, false}, {"CH", 63, false}, {"VU", 29, false}, {"BG", 24, false},
    {"GX", 51, false}, {"LI", 44, false}, {"SQ", 49, false}, {"FS", 49, false}, {"CI", 39, false},
    {"FC", 39, false}, {"TR", 54, false}, {"AC", 32, false}, {"SY", 50, false}, {"DS", 36, false},
    {"FI", 35, false}, {"SL", 27, false}, {"SM", 28, false}, {"AR", 30, false}, {"MS", 46, false},
    {"DT", 37, false}, {"NU", 26, false}, {"DC", 33, false}, {"JM", 40, false}, {"ML", 45, false},
    {"AS", 31, false}};
constexpr MnemonicEntry kQOV90_110Codes[] = {{"AB", 23, false}, {"DG", 34, false}};
constexpr MnemonicEntry kR700V1Codes[] = {{"AG", 7, false},  {"PW", 10, false}, {"AF", 25, false},
                                          {"TE", 65, false}, {"SB", 50, false}, {"GM", 45, false},
                                          {"KF", 43, false}};
constexpr MnemonicEntry kR700V1_10Codes[] = {{"OP", 48, false}, {"ST", 64, false}};
constexpr MnemonicEntry kLibraryTextCodes[] = {{"DL", 95, false}, {"XT", 96, false}};
constexpr MnemonicEntry kNumericTableCodes[] = {{"NT", 47, true}};
constexpr MnemonicEntry kPromptAndMonitorCodes[] = {{"CP", 55, true}, {"SN", 53, true}};
constexpr MnemonicEntry kTouchKeyCodes[] = {{"TK", 52, false}};
// Exact case here, unlike the SN of kPromptAndMonitorCodes. So "sn" gives 53 for R700V4 but 0 for
// R900V4, whose chain meets only this entry.
constexpr MnemonicEntry kSysMonitorCodes[] = {{"SN", 53, false}};
constexpr MnemonicEntry kPromptCodes[] = {{"CP", 55, true}};

// One table of the chain: its own entries and the table that every other
// text is handed to.
struct MnemonicChainLink {
  MnemonicTable table;
  std::span<const MnemonicEntry> entries;
  size_t onlyLength;  // texts of another length answer 0 here; 0: any length
  // Ignored when hasNext is false; the two links that end a chain merely fill it with QOV50.
  MnemonicTable next;
  bool hasNext;
};

using T = MnemonicTable;
// Every chain must reach a link without hasNext, or LookUpMnemonic would never stop. Each
// continuing link points to a row above its own, which rules out a loop; keep to that when adding
// a table.
constexpr MnemonicChainLink kMnemonicLinks[] = {
    {T::QOV50, kQOV50Codes, 1, T::QOV50, false},
    {T::QOV90_100, kQOV90_100Codes, 2, T::QOV50, false},
    {T::QOV90_110, kQOV90_110Codes, 0, T::QOV90_100, true},
    {T::R700V1, kR700V1Codes, 0, T::QOV90_110, true},
    {T::R700V1_10, kR700V1_10Codes, 0, T::R700V1, true},
    {T::R700V1_20z, kLibraryTextCodes, 0, T::R700V1_10, true},
    {T::R700V2, kNumericTableCodes, 0, T::R700V1_20z, true},
    {T::R700V4, kPromptAndMonitorCodes, 0, T::R700V2, true},
    {T::R710V1_10, kTouchKeyCodes, 0, T::R700V1_10, true},
    {T::R710V2, kTouchKeyCodes, 0, T::R700V2, true},
    {T::R710V4, kPromptAndMonitorCodes, 0, T::R710V2, true},
    {T::R900V1, kSysMonitorCodes, 0, T::R700V2, true},
    {T::R900V4, kPromptCodes, 0, T::R900V1, true},
    {T::R910V4, kTouchKeyCodes, 0, T::R900V4, true},
    {T::R300V1, kLibraryTextCodes, 0, T::R700V1_10, true},
    {T::R300V4, kPromptCodes, 0, T::R300V1, true},
    {T::R600V4, kNumericTableCodes, 0, T::R300V4, true},
};

// LookUpMnemonic jumps to a row by enum value, so a misplaced row would search the wrong table
// without any error. This check turns that into a failed build.
constexpr bool LinksInOrder() {
  for (size_t i = 0; i < std::size(kMnemonicLinks); ++i)
    if (static_cast<size_t>(kMnemonicLinks[i].table) != i) return false;
  return true;
}
static_assert(LinksInOrder());

// The size check on kIdentities cannot see two swapped rows. They would give each class the
// other's names and type number, while the values from Pick, which go by id, stayed right.
constexpr bool IdentitiesInOrder() {
  for (size_t i = 0; i < std::size(kIdentities); ++i)
    if (static_cast<size_t>(kIdentities[i].id) != i) return false;
  return true;
}
static_assert(IdentitiesInOrder());

}  // namespace

// The id must name a class. Count is one past the last row, and the index is not checked.
const char* GetModelClassName(ModelId id) { return kIdentities[static_cast<int>(id)].className; }

// The first call builds the array for all classes, and the language makes that initialisation
// happen once even with several threads. After that the array is constant and stays in place, so
// callers may keep the reference, as TerminalQOV50_230 has a pointer member for it. The id is not
// checked here either.
const ModelValues& GetModelValues(ModelId id) {
  static const std::array<ModelValues, kModelCount> values = [] {
    std::array<ModelValues, kModelCount> all{};
    for (int i = 0; i < kModelCount; ++i) all[static_cast<size_t>(i)] = Build(static_cast<ModelId>(i));
    return all;
  }();
  return values[static_cast<size_t>(id)];
}

// Returns the type id of the first match along the chain, or 0 for none, so a newer table's entry
// wins over an older one with the same text. For example, "TA" from R600V4 passes R300V4, R300V1,
// R700V1_10, R700V1 and QOV90_110 before QOV90_100 gives 56.
int LookUpMnemonic(MnemonicTable first, std::string_view mnemonic) {
  for (const MnemonicChainLink* link = &kMnemonicLinks[static_cast<size_t>(first)];;
       link = &kMnemonicLinks[static_cast<size_t>(link->next)]) {
    // Only the two end tables set a length, so a text such as "ABC" still passes the tables before
    // them. An empty text matches no entry and also ends here with 0.
    if (link->onlyLength != 0 && mnemonic.size() != link->onlyLength) return 0;
    for (const MnemonicEntry& entry : link->entries) {
      // Both comparisons take the whole text, so a mnemonic with a trailing blank does not match.
      if (entry.anyCase ? crt::EqualsNoCase(mnemonic, entry.text) : mnemonic == entry.text)
        return entry.typeId;
    }
    // The end of a chain. The two QOV roots do not lead to each other, so "1" gives 59 from QOV50
    // but 0 from any R-series table.
    if (!link->hasNext) return 0;
  }
}
