#pragma once
// The terminal's default screens that a new system block receives: the
// alarm list (block 990, graphic or text) and the system monitor (block
// 992). Each model class's screens are data: the block's name, the labels of
// its key field, the actions of some of its keys and, on graphic terminals,
// the objects of the screen with their geometry. The blocks library puts
// them into a block (SetSystemBlockFiller); the model classes only choose
// their rows.

#include <cstdint>
#include <span>

#include "terminal/models/ModelClasses.h"

class DBlock;

namespace sysblock {

// A coordinate counted from the screen's left or top edge, or, from the
// right or bottom edge (fromEnd: the pixel `value` before the last one), so
// that one description serves screens of every size.
struct Coord {
  int32_t value = 0;
  bool fromEnd = false;
  int32_t On(int32_t screen) const { return fromEnd ? screen - 1 - value : value; }
};
constexpr Coord At(int32_t v) { return Coord{v, false}; }
constexpr Coord End(int32_t v) { return Coord{v, true}; }

// How an object takes its geometry: a rectangle's corners, a line's two
// points, or a position (symbols and texts, which size themselves).
enum class Placing { Rect, Points, Position };

// A property of the object by its text-file key, set from its text.
struct Setting {
  const char* key;
  const char* value;
};

struct Object {
  int typeId;
  Placing placing;
  Coord left, top, right, bottom;  // Position: left and top only
  std::span<const Setting> settings;
};

struct KeyAction {
  uint32_t key;
  int32_t action;
};

// The lower-row label of a key position (1 for the first).
struct Label {
  int position;
  const char* text;
};

struct Screen {
  const char* name;
  std::span<const Label> labels;
  std::span<const KeyAction> keys;
  std::span<const Object> objects;
  int32_t bgColor = -1;  // the block's background colour; -1 keeps it
  // Keys that get no action but must exist on the terminal.
  std::span<const uint32_t> createdKeys = {};
};

enum class Kind { AlarmBlock, AlarmTextBlock, SystemMonitorBlock };

// The screen of a kind that a model class fills its block with; null when
// it has none.
const Screen* FindScreen(Kind kind, ModelId model);

// Fills a block with a screen when its number is `number`; false (block
// unchanged) otherwise or without a filler.
using Filler = bool (*)(DBlock& block, int number, const Screen& screen);
void SetFiller(Filler filler);
bool Fill(DBlock& block, int number, const Screen& screen);

}  // namespace sysblock
