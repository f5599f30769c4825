#pragma once
// The questions that blocks and block objects put to the current terminal
// model beyond the generic ones of RecordCodec (is a property used, is a value
// valid, validate the object, apply the defaults). A codec (or a terminal
// model) that can answer one of them implements the interface next to its
// RecordCodec base; the objects find it with a dynamic_cast on the codec the
// model hands out, so a codec that does not implement it simply has nothing
// to say and the object takes the documented fallback.
//
// Header only, and nothing above the data-model core is included, so that the
// codec families and the terminal models can implement these without
// depending on this library.

#include <cstdint>

class DBase;
class DBlock;
class DGrDynText;
class DGrObject;
class DKeyField;
class Property;
class CTerminalCanvas;
struct DRect;

// The rules of a block class: the codec a terminal model hands out for
// DBlock (GetDBlockCodec), for graphic blocks (GetDGraphicBlockCodec), text
// blocks and system blocks. The block properties ask the DBlock rules; the
// other three answer for their own class. The check of a whole block is the
// codec's ValidateObject, its defaults the codec's SetDefaults.
class BlockRules {
 public:
  virtual ~BlockRules() = default;
  // The longest block name; 0 = no limit.
  virtual uint32_t GetMaxNameLength() const { return 0; }
  // The highest number the block header dialog offers for the number fields.
  virtual uint32_t GetHighestBlockNumber() const { return 999; }
  // The largest block in terminal bytes; 0 = no limit.
  virtual int32_t GetMaxBlockSize() const { return 0; }
  // Whether the status-word bit (0 to 7) is kept on this terminal.
  virtual bool SupportsStatusBit(int bit) const { return true; }
};

// The text-block rules (the codec of DTextBlock) beyond the block rules:
// the size of the text screen a block may fill. Whether the block width and
// the screen format are used and valid is the codec's property question and
// check; the check of a whole block is its ValidateObject.
class TextBlockRules {
 public:
  virtual ~TextBlockRules() = default;
  // The highest row index of the block; 0 = no limit.
  virtual uint32_t GetMaxRowIndex(const DBlock& block) const { return 0; }
  // The longest row of free-running text; 0 = no limit.
  virtual uint32_t GetMaxColumns(const DBlock& block) const { return 0; }
  // Free-running text: the last row the editor lets a user type on; 0 =
  // no limit.
  virtual uint32_t GetFreeRowLimit() const { return 0; }
  // Whether the text editor scrolls a block vertically.
  virtual bool AllowsVerticalScroll() const { return true; }
};

// Implemented by terminal models that limit the dynamic (not static) objects
// of one block. A model without it has no limit.
class DynamicObjectLimit {
 public:
  virtual ~DynamicObjectLimit() = default;
  // 0 = no limit.
  virtual int GetMaxDynamicObjectsPerBlock() const = 0;
};

// The drawing of a block object on the editor's terminal canvas, done by the
// object's codec through the terminal screen renderers.
class ObjectDrawRules {
 public:
  virtual ~ObjectDrawRules() = default;
  virtual void DrawObject(CTerminalCanvas& canvas, DBase& object, int flags) const = 0;
};

// The placing of a graphic object whose codec decides its rectangle on the
// terminal (a scale that needs room, a dial, an odd size): the codec adjusts
// the rectangle and hands it to the object's own rule of storing a rectangle
// (its base class's), which keeps it on the screen.
class ObjectPlacementRules {
 public:
  using BaseSetting = void (*)(DGrObject& object, const DRect& rect);
  virtual ~ObjectPlacementRules() = default;
  virtual void SetRect(DGrObject& object, const DRect& rect, BaseSetting base) const = 0;
};

// The rectangle a graphic object's drawing covers on the terminal, where the
// codec draws beyond (or around) the object's own rectangle.
class ObjectDrawRectRules {
 public:
  virtual ~ObjectDrawRectRules() = default;
  virtual DRect GetDrawRect(const DGrObject& object) const = 0;
};

// The longest text a text property of the codec's class may hold on this
// terminal (0 = no limit). Asked each time; never stored.
class TextLengthRules {
 public:
  virtual ~TextLengthRules() = default;
  virtual uint32_t GetMaxTextLength(const Property& property) const = 0;
};

// The text-object rules (the rules object for type id 38): the size of a
// graphic text object follows its font, its character count and its frame,
// and placing it into a rectangle is the rules' business.
class TextObjectRules {
 public:
  virtual ~TextObjectRules() = default;
  virtual int32_t GetTextWidth(const DGrDynText& object) const = 0;
  virtual int32_t GetTextHeight(const DGrDynText& object) const = 0;
  // Sets the position (and, for objects with a character count, the count)
  // that fits the rectangle.
  virtual void PlaceObject(DGrDynText& object, const DRect& rect) const = 0;
  // Placing the object on its own rectangle (as a reading places it) would
  // leave it as it is: it lies on the screen and its font is the one that
  // rectangle is fitted with. False when that is not known at once (the
  // placing then runs and tells).
  virtual bool IsWherePlacingPutsIt(const DGrDynText& object) const { return false; }
};

// The key-field codec's drawing of a block's key field under the objects.
class KeyFieldRules {
 public:
  virtual ~KeyFieldRules() = default;
  virtual void DrawKeyField(CTerminalCanvas& canvas, DKeyField& keyField) const = 0;
};
