/*
 * Holds the default alarm and system monitor screens as constant tables and finds the one that
 * suits a block kind and a model. Small setting arrays feed the object builders, the objects form
 * a layout per screen shape, and each row of one table joins a kind and a set of models to a name,
 * labels, key actions and layout. A caller looks a screen up first and then hands it to the fill
 * function, which passes it on to a callback installed at run time. Until that callback is set,
 * lookups work but nothing is filled.
 */
#include "terminal/models/SystemBlockDefaults.h"

namespace sysblock {
namespace {

using enum ModelId;
constexpr ModelSet Set(std::initializer_list<ModelId> ids) { return ModelSetOf(ids); }

// Object type ids.
constexpr int kRectangle = 49, kKeyBox = 43, kTouchKey = 52, kStaticSymbol = 50, kLine = 44, kStaticText = 51,
              kSysMonitor = 53;

// ---- settings the screens share ----
constexpr Setting kPanel[] = {{"Filled", "TRUE"}, {"Frame", "Inset"}, {"FgColor", "1"}};
// Unfilled, so that the filled panel rectangle listed just before it in the alarm layouts shows
// through inside the frame.
constexpr Setting kBorder[] = {{"Filled", "FALSE"}, {"Frame", "Raised"}, {"FgColor", "2"}};
constexpr Setting kThinLine[] = {{"LineWidth", "1"}, {"Pattern", "Solid"}};
constexpr Setting kFourKeys[] = {{"Positions", "4"}};
constexpr Setting kSixKeys[] = {{"Positions", "6"}};
constexpr Setting kMagnify[] = {{"Symbol", "MAGNIFY"}};
constexpr Setting kWatch[] = {{"Symbol", "WATCH"}};
constexpr Setting kAck[] = {{"Symbol", "ACK"}};
constexpr Setting kUp[] = {{"Symbol", "A_UP"}};
constexpr Setting kDown[] = {{"Symbol", "A_DOWN"}};
// A font is its name and its size ("Standard,5x5"): a size alone would be
// taken for the name.
constexpr Setting kEscSmall[] = {{"Text", "ESC"}, {"Font", "Standard,5x5"}};
constexpr Setting kEscLarge[] = {{"Text", "ESC"}, {"Font", "Standard,8x8"}};
constexpr Setting kNewSmall[] = {{"Text", "NEW"}, {"Font", "Standard,5x5"}};
constexpr Setting kNewLarge[] = {{"Text", "NEW"}, {"Font", "Standard,8x8"}};
constexpr Setting kValLarge[] = {{"Text", "VAL"}, {"Font", "Standard,8x8"}};
constexpr std::span<const Setting> kNone{};

// The object keeps only a span of the settings, so `s` must name an array that lives as long as
// the tables, like those above.
constexpr Object Rect(int type, Coord l, Coord t, Coord r, Coord b, std::span<const Setting> s) {
  return Object{type, Placing::Rect, l, t, r, b, s};
}
constexpr Object Line(Coord x1, Coord y1, Coord x2, Coord y2) {
  return Object{kLine, Placing::Points, x1, y1, x2, y2, kThinLine};
}
// Repeats the position as right and bottom only to complete the aggregate; Placing::Position uses
// left and top alone.
constexpr Object Put(int type, Coord x, Coord y, std::span<const Setting> s) {
  return Object{type, Placing::Position, x, y, x, y, s};
}

// The frame of the list and the key column beside it, 27 pixels at the
// right edge (42 on the touch models of the large screen).
constexpr Object kPanelRect = Rect(kRectangle, At(0), At(0), End(27), End(0), kPanel);
// Lies inside the panel: 5 pixels in from the left, 4 from the top and 4 from the panel's right
// edge (31 against 27), with a deeper margin of 24 at the bottom.
constexpr Object kBorderRect = Rect(kRectangle, At(5), At(4), End(31), End(24), kBorder);
// Starts one pixel right of the panel. On a screen 320 pixels wide End(27) is 320 - 1 - 27 = 292,
// where the panel stops, and End(26) is 293, so the column covers 293 to 319. Change both values
// together or the two overlap or leave a gap.
constexpr Object kKeyColumn4 = Rect(kKeyBox, End(26), At(0), End(0), End(0), kFourKeys);
constexpr Object kKeyColumn6 = Rect(kKeyBox, End(26), At(0), End(0), End(0), kSixKeys);
constexpr Object kTouchColumn = Rect(kTouchKey, End(26), At(0), End(0), End(0), kNone);
constexpr Object kWideTouchColumn = Rect(kTouchKey, End(41), At(0), End(0), End(0), kNone);
// Ends at End(42), right beside the wide touch column that starts at End(41); the two move
// together.
constexpr Object kWidePanelRect = Rect(kRectangle, At(0), At(0), End(42), End(0), kPanel);
constexpr Object kWideBorderRect = Rect(kRectangle, At(5), At(4), End(46), End(24), kBorder);
// A plus beside the first magnifier, a minus beside the second.
constexpr Object kPlusUpright = Line(End(13), At(83), End(13), At(91));
// Crosses the upright at its middle: the upright runs from 83 to 91, so its centre is 87. The
// minus has the same horizontal span 60 pixels lower, the distance between the magnifiers at 80
// and 140.
constexpr Object kPlusAcross = Line(End(17), At(87), End(8), At(87));
constexpr Object kMinus = Line(End(17), At(147), End(8), At(147));

// ---- alarm block, graphic ----

constexpr Object kR700V1Alarm[] = {
    kPanelRect, kBorderRect, kKeyColumn4,
    Put(kStaticSymbol, End(20), At(80), kMagnify), Put(kStaticSymbol, End(20), At(140), kMagnify),
    Put(kStaticSymbol, End(21), At(20), kAck),     Put(kStaticSymbol, End(22), At(191), kWatch),
    kPlusUpright, kPlusAcross, kMinus,
};
// Differs from the V1 layout only in lacking the ACK symbol at 20, as key 5 has another action in
// the table that goes with it.
constexpr Object kR700V2Alarm[] = {
    kPanelRect, kBorderRect, kKeyColumn4,
    Put(kStaticSymbol, End(20), At(80), kMagnify), Put(kStaticSymbol, End(20), At(140), kMagnify),
    Put(kStaticSymbol, End(22), At(191), kWatch),
    kPlusUpright, kPlusAcross, kMinus,
};
constexpr Object kR710Alarm[] = {
    kPanelRect, kBorderRect, kTouchColumn,
    Put(kStaticSymbol, End(20), At(40), kUp),       Put(kStaticSymbol, End(21), At(80), kAck),
    Put(kStaticSymbol, End(20), At(120), kMagnify), Put(kStaticSymbol, End(22), At(160), kWatch),
    Put(kStaticSymbol, End(20), At(200), kDown),    Put(kStaticText, End(20), At(15), kEscSmall),
};
constexpr Object kR900Alarm[] = {
    kPanelRect, kBorderRect, kKeyColumn6,
    Put(kStaticSymbol, End(20), At(80), kMagnify), Put(kStaticSymbol, End(22), At(191), kWatch),
};
// Same symbols in the same order as the R710 layout, but 80 pixels apart instead of 40 and with
// the larger font.
constexpr Object kR910Alarm[] = {
    kWidePanelRect, kWideBorderRect, kWideTouchColumn,
    Put(kStaticSymbol, End(30), At(80), kUp),       Put(kStaticSymbol, End(30), At(160), kAck),
    Put(kStaticSymbol, End(30), At(240), kMagnify), Put(kStaticSymbol, End(30), At(320), kWatch),
    Put(kStaticSymbol, End(30), At(400), kDown),    Put(kStaticText, End(32), At(31), kEscLarge),
};

constexpr KeyAction kR700V1AlarmKeys[] = {{5, 5}, {6, 19}, {7, 20}, {8, 7}};
// Used by the R900 alarm row as well, so a change here reaches both families.
constexpr KeyAction kR700V2AlarmKeys[] = {{5, 25}, {6, 19}, {7, 20}, {8, 7}};

// ---- system monitor ----

constexpr Object kKeysMonitor4[] = {
    kKeyColumn4, Put(kStaticSymbol, End(20), At(80), kMagnify), kPlusUpright, kPlusAcross, kMinus,
    Rect(kSysMonitor, At(0), At(0), End(28), End(0), kNone),
};
constexpr Object kKeysMonitor6[] = {
    kKeyColumn6, Put(kStaticSymbol, End(20), At(80), kMagnify), kPlusUpright, kPlusAcross, kMinus,
    Rect(kSysMonitor, At(0), At(0), End(28), End(0), kNone),
};
// The monitor stops at End(43), further left than the End(28) of the key models. On a 320 pixel
// screen it ends at 276 and the touch column starts at 293, which leaves 16 pixels free.
constexpr Object kTouchMonitor[] = {
    kTouchColumn,
    Put(kStaticSymbol, End(20), At(40), kUp),       Put(kStaticSymbol, End(20), At(120), kMagnify),
    Put(kStaticSymbol, End(20), At(200), kDown),    Put(kStaticText, End(20), At(15), kEscSmall),
    Put(kStaticText, End(20), At(100), kNewSmall),  Rect(kSysMonitor, At(0), At(0), End(43), End(0), kNone),
};
// Keeps End(43) although the column is wider: on 640 pixels the monitor ends at 596 and the column
// starts at 598.
constexpr Object kWideTouchMonitor[] = {
    kWideTouchColumn,
    Put(kStaticSymbol, End(30), At(80), kUp),       Put(kStaticSymbol, End(30), At(240), kMagnify),
    Put(kStaticSymbol, End(30), At(400), kDown),    Put(kStaticText, End(32), At(31), kEscLarge),
    Put(kStaticText, End(32), At(200), kNewLarge),  Put(kStaticText, End(32), At(300), kValLarge),
    Rect(kSysMonitor, At(0), At(0), End(43), End(0), kNone),
};
constexpr KeyAction kMonitorKeys[] = {{6, 19}, {7, 20}};

// ---- text alarm blocks ----

constexpr Label kAckLabels[] = {{2, "ACK"}, {3, "-"}, {4, "+"}, {5, "TIME"}, {6, "EXIT"}};
constexpr Label kInfoAt3Labels[] = {{2, "ACK"}, {3, "INFO"}, {4, "+"}, {5, "TIME"}, {6, "EXIT"}};
constexpr Label kInfoLabels[] = {{2, "INFO"}, {3, "-"}, {4, "+"}, {5, "TIME"}, {6, "EXIT"}};
constexpr KeyAction kAckKeys[] = {{2, 23}, {3, 5}, {4, 20}, {5, 19}, {6, 7}, {7, 2}};
// Differs from kAckKeys only at key 4 (25 for 20), just as the labels differ only at position 3
// (INFO for -). A label and the key one number higher change together here, so edit them as a
// pair.
constexpr KeyAction kInfoAt3Keys[] = {{2, 23}, {3, 5}, {4, 25}, {5, 19}, {6, 7}, {7, 2}};
constexpr KeyAction kInfoKeys[] = {{2, 23}, {3, 25}, {4, 20}, {5, 19}, {6, 7}, {7, 2}};
// The actions of kInfoAt3Keys in the same order, moved from keys 2-7 to keys 10-15: action 5 of
// key 3 is on key 11.
constexpr KeyAction kR600Keys[] = {{10, 23}, {11, 5}, {12, 25}, {13, 19}, {14, 7}, {15, 2}};

constexpr Label kR200TextLabels[] = {{1, "ACK"}, {2, "TIME"}, {3, "EXIT"}};
constexpr Label kR100TextLabels[] = {{2, "ACK"}, {3, "TIME"}, {4, "EXIT"}};
constexpr Label kR150TextLabels[] = {{2, "ACK"}, {3, "INFO"}, {4, "EXIT"}};
constexpr Label kKelvra20TextLabels[] = {{2, "TIME"}, {3, "EXIT"}};
// Shared by the R200 and R100 text rows, whose labels start at positions 1 and 2.
constexpr KeyAction kR200TextKeys[] = {{2, 5}, {3, 7}, {4, 2}};
constexpr KeyAction kR150TextKeys[] = {{3, 5}, {4, 7}, {5, 2}};
constexpr KeyAction kKelvra20TextKeys[] = {{3, 7}, {4, 2}};
// Key 2 is listed although kKelvra20TextKeys gives it no action; without this list nothing in the
// screen would mention it.
constexpr uint32_t kKelvra20Created[] = {2, 3, 4};

constexpr const char* kAlarms = "Alarms";
constexpr const char* kMonitor = "System Monitor";

struct Row {
  Kind kind;
  ModelSet models;
  Screen screen;
};

// No model appears twice under one kind, so the order of rows does not matter; keep it so, since
// the first match wins. The text models stand under both alarm kinds with different screens. The
// fifth value of a screen is the background colour, which is why the KELVRA20V1 text row spells
// out the default -1 to reach the created keys after it.
const Row kRows[] = {
    {Kind::AlarmBlock, Set({R50V1, R100V4, R150V4, R200V1, KELVRA20V1, R200V4, R300V1}),
     {kAlarms, kAckLabels, kAckKeys, {}}},
    {Kind::AlarmBlock, Set({R300V1_10, R300V4, R300V5}), {kAlarms, kInfoAt3Labels, kInfoAt3Keys, {}}},
    {Kind::AlarmBlock, Set({KELVRA30V1}), {kAlarms, kInfoLabels, kInfoKeys, {}}},
    {Kind::AlarmBlock, Set({R600V4, R600V5}), {kAlarms, kInfoAt3Labels, kR600Keys, {}}},
    {Kind::AlarmBlock, Set({R700V1, R700V1_10, R700V1_20, R700V1_20z}),
     {kAlarms, {}, kR700V1AlarmKeys, kR700V1Alarm, 3}},
    {Kind::AlarmBlock, Set({R700V2, R700V4, R700V5}), {kAlarms, {}, kR700V2AlarmKeys, kR700V2Alarm, 3}},
    {Kind::AlarmBlock, Set({R710V1_10, R710V1_20, R710V2, R710V4, R710V5}), {kAlarms, {}, {}, kR710Alarm, 3}},
    {Kind::AlarmBlock, Set({R900V1, R900V4, R900V4_10, R900V5, R900VT, R900VTV5}),
     {kAlarms, {}, kR700V2AlarmKeys, kR900Alarm, 3}},
    {Kind::AlarmBlock, Set({R910V4, R910V5}), {kAlarms, {}, {}, kR910Alarm, 3}},

    {Kind::AlarmTextBlock, Set({R200V1, R200V4}), {kAlarms, kR200TextLabels, kR200TextKeys, {}}},
    {Kind::AlarmTextBlock, Set({R100V4}), {kAlarms, kR100TextLabels, kR200TextKeys, {}}},
    {Kind::AlarmTextBlock, Set({R150V4}), {kAlarms, kR150TextLabels, kR150TextKeys, {}}},
    {Kind::AlarmTextBlock, Set({KELVRA20V1}), {kAlarms, kKelvra20TextLabels, kKelvra20TextKeys, {}, -1, kKelvra20Created}},

    {Kind::SystemMonitorBlock, Set({R700V4, R700V5}), {kMonitor, {}, kMonitorKeys, kKeysMonitor4}},
    {Kind::SystemMonitorBlock, Set({R900V1, R900V4, R900V4_10, R900V5, R900VT, R900VTV5}),
     {kMonitor, {}, kMonitorKeys, kKeysMonitor6}},
    {Kind::SystemMonitorBlock, Set({R710V4, R710V5}), {kMonitor, {}, kMonitorKeys, kTouchMonitor}},
    // The R910 has no function keys (as its alarm list): its touch keys
    // alone page the monitor, and a key made here could be neither sent
    // nor kept in the text file.
    {Kind::SystemMonitorBlock, Set({R910V4, R910V5}), {kMonitor, {}, {}, kWideTouchMonitor}},
};

Filler g_filler = nullptr;

}  // namespace

// The result points into the static table, so it stays valid and the caller must not free it. Null
// is a normal answer: R700V1 has an alarm screen but no system monitor row.
const Screen* FindScreen(Kind kind, ModelId model) {
  for (const Row& row : kRows)
    if (row.kind == kind && ModelSetHas(row.models, model)) return &row.screen;
  return nullptr;
}

// Replaces any earlier filler; passing null makes Fill answer false again.
void SetFiller(Filler filler) { g_filler = filler; }

// The null test comes first, so a call before SetFiller answers false without touching the block.
// The check of the block's number is left to the filler.
bool Fill(DBlock& block, int number, const Screen& screen) { return g_filler && g_filler(block, number, screen); }

}  // namespace sysblock
