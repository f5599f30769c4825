#pragma once
// The base of every object on a graphic block: its position (x, y in terminal
// pixels), the size rules its subclasses give it, the geometry the graphic
// block editor works with (edges, rectangles, eight handles, hit tests), the
// two drawing passes, the attribute records through which the editor carries
// fonts, colours, line widths and patterns between objects, the series copy,
// the removal of settings the terminal does not support, and the helpers of
// every graphic object's listing.
//
// Rectangles are inclusive: the right edge is x + width - 1.

#include <cstdint>
#include <memory>
#include <string>

#include "model/core/BlockObject.h"
#include "model/core/Geometry.h"

class DBlock;
class DGrGroup;
class PrintContext;
class CTerminalCanvas;
class TerminalModel;

namespace blockprops {
extern const PropertyDesc kX;
extern const PropertyDesc kY;
}  // namespace blockprops

// The cursor kinds of the handles: the drag direction of a handle.
enum HandleCursor : int {
  kCursorMoveTopLeft = 1,
  kCursorMoveBottomRight = 2,
  kCursorTop = 3,
  kCursorBottom = 4,
  kCursorRight = 5,
  kCursorLeft = 6,
  kCursorTopLeft = 7,
  kCursorTopRight = 8,
  kCursorBottomLeft = 9,
  kCursorBottomRight = 10,
};

class DGrObject : public DataLevel<DGrObject, DBlockObject> {
 public:
  DGrObject();
  DGrObject(int32_t x, int32_t y);
  ~DGrObject() override;

  static bool OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry);

  // ---- DBase operations ----
  // Reads the section, then keeps the object as read on the screen
  // (KeepOnScreenAsRead).
  bool ImportText(TextFileContext& ctx) override;
  // What reading does to an object's rectangle, from a text file and from an
  // archive alike: the position and size bounded, the corners normalised and
  // the object kept on the terminal's screen. A group takes it before its
  // members are read, each member after its own values. (An archive read
  // without a terminal, which has no screen, leaves objects as stored.)
  void KeepOnScreenAsRead();
  // Placing the object asks nothing but its own values and the terminal's
  // screen and rules (no symbol, library text, signal or other object of
  // the project, nothing a later part of the file or a later pass gives):
  // placed as read, it is where placing it again puts it while nothing
  // changes it. The classes of which that holds say so.
  virtual bool IsPlacedByOwnValues() const { return false; }
  // Known at once, without placing it: placing the object as read would
  // leave it as it is (a class that can tell so cheaply says; the reading
  // then leaves it where it is). False when not known.
  virtual bool IsWherePlacingPutsIt() const { return false; }
  // Off, every placing as read runs in full (a check compares both ways).
  static void SetPlacingShortcut(bool on);
  static bool IsPlacingShortcut();
  // The object was placed as it was read, in the project reading under way
  // and on the screen it is on, it is in no group, and nothing that may
  // move it has touched it since: the pass that ends the reading leaves it
  // where it is instead of placing it again.
  bool IsPlacedAsRead() const;
  // Whatever may change the object's place or size ends the mark.
  void ClearPlacedAsRead() { placedInReading_ = 0; }
  std::string GetDisplayName() const override;
  bool RemoveUnsupported(bool remove) override;
  bool IsInOrdinaryBlock() const override;
  bool EditProperties(QWidget* parent) override { return Edit(0) != 0; }
  bool WantsNewPage(PrintContext&, const PrintOptions&) override { return false; }
  bool KeepTogether(PrintContext&, const PrintOptions&) override { return true; }
  bool IsPrinted(PrintContext&, const PrintOptions&) override { return true; }
  // The edit operation: the class's property dialog (RunObjectDialog); the
  // base has none and answers 0.
  virtual int Edit(int flag);

  // ---- Position ----
  int32_t GetRowOrX() const override { return m_x.Get(); }
  int32_t GetColOrY() const override { return m_y.Get(); }
  void SetRowOrX(int32_t v) override { m_x.Set(v); }
  void SetColOrY(int32_t v) override { m_y.Set(v); }

  // ---- Size (the subclasses give the rules; the base is 1 by 1) ----
  virtual void SetWidth(int32_t width) {}
  virtual int32_t GetWidth() const { return 1; }
  virtual void SetHeight(int32_t height) {}
  virtual int32_t GetHeight() const { return 1; }

  // ---- Edges and rectangles ----
  // Sets the width to r - x + 1 and answers the new right edge.
  virtual int32_t SetRight(int32_t right);
  virtual int32_t GetRight() const { return GetRowOrX() + GetWidth() - 1; }
  virtual int32_t SetBottom(int32_t bottom);
  virtual int32_t GetBottom() const { return GetColOrY() + GetHeight() - 1; }
  virtual DPoint GetBottomRight() const { return DPoint(GetRight(), GetBottom()); }
  virtual DRect GetRect() const { return DRect(GetRowOrX(), GetColOrY(), GetRight(), GetBottom()); }
  // Places and sizes the object and keeps it on the terminal's screen.
  virtual void SetRect(const DRect& rect);
  // The normalised rectangle of two points (p1 where a drag started).
  virtual void SetRectFromPoints(const DPoint& p1, const DPoint& p2);
  virtual void GetCorners(DPoint& topLeft, DPoint& bottomRight) const;
  // The rectangle the drawing covers; larger than GetRect for classes that
  // draw a frame or a label outside it.
  virtual DRect GetDrawRect() const { return GetRect(); }

  // ---- Hit tests (on the drawn rectangle, edges included) ----
  virtual bool IntersectsRect(const DRect& rect) const;
  bool IntersectsRect(int32_t left, int32_t top, int32_t right, int32_t bottom) const {
    return IntersectsRect(DRect(left, top, right, bottom));
  }
  virtual bool HitTestPoint(const DPoint& point) const { return ContainsPoint(point.x, point.y); }
  virtual bool ContainsPoint(int32_t x, int32_t y) const;
  // All four corners of the object's rectangle lie within the rectangle.
  bool IsInsideRect(const DRect& rect) const;

  // ---- Drawing: static objects in the first pass, dynamic ones in the second ----
  virtual void Draw(CTerminalCanvas& canvas, int flags) { DrawObject(canvas, flags); }
  virtual void DrawFirstPass(CTerminalCanvas& canvas, int flags) {
    if (IsStatic()) Draw(canvas, flags);
  }
  virtual void DrawSecondPass(CTerminalCanvas& canvas, int flags) {
    if (!IsStatic()) Draw(canvas, flags);
  }
  virtual void DrawObject(CTerminalCanvas& canvas, int flags) {}

  // The editor's double click at a point: the object's own edit (a group
  // hands it to the member under the point).
  virtual int EditAt(const DPoint& point) { return Edit(0); }

  // ---- Handles 0 to 7 (clockwise from the top-left corner) ----
  // The cursor kind and the point of a handle; false (outputs unchanged) for
  // another index.
  virtual bool GetHandle(int index, int& cursor, DPoint& point) const;
  // Drags the edge or corner of a cursor kind to a point; false for a kind
  // that is not a handle's.
  virtual bool MoveHandle(int cursor, const DPoint& target);

  // ---- Capabilities ----
  virtual bool HasFreeSize() const { return false; }
  virtual bool HasFixedSize() const { return false; }
  virtual bool HasFont() const { return false; }
  virtual bool HasLineStyle() const { return false; }
  virtual bool IsStatic() const { return false; }

  // ---- Attribute records: true when the object has the attribute and copied
  // it into the record (getters) or took the record's value (setters) ----
  virtual bool GetPattern(Property& record) const { return false; }
  virtual bool GetLineWidth(Property& record) const { return false; }
  virtual bool GetFont(Property& record) const { return false; }
  virtual bool GetBackgroundColor(Property& record) const { return false; }
  virtual bool GetForegroundColor(Property& record) const { return false; }
  virtual bool SetPattern(const Property& record) { return false; }
  virtual bool SetLineWidth(const Property& record) { return false; }
  virtual bool SetFont(const Property& record) { return false; }
  virtual bool SetBackgroundColor(const Property& record) { return false; }
  virtual bool SetForegroundColor(const Property& record) { return false; }

  // ---- Default colours of a fresh object ----
  // The project's default object background (foreground) colour becomes the
  // object's own; true when the object has such a colour. The base hands the
  // colour to the attribute setter, so that a class with a colour of its own
  // takes it without a line of its own; a class whose fresh colour follows
  // another rule overrides these.
  virtual bool TakeDefaultBackgroundColor(const ColorProperty& color) { return SetBackgroundColor(color); }
  virtual bool TakeDefaultForegroundColor(const ColorProperty& color) { return SetForegroundColor(color); }

  // ---- Identity ----
  // The string id of the class's name; its property labels follow it.
  virtual uint32_t GetTypeNameId() const { return 11168; }
  virtual bool IsGroup() const { return false; }

  // ---- Series copy ----
  // The next object of a row after a (previous) and b (last): b's copy moved
  // by b - a, its I/O addresses advanced by the driver's distance between
  // a's and b's. Null when a or b is missing or the project cannot take
  // another object of a's size. clamped tells that the position was cut to
  // the screen; emptyIO that an address the driver could not advance was
  // left empty.
  static std::unique_ptr<DGrObject> CreateNextInSeries(const DGrObject* a, const DGrObject* b, bool& emptyIO,
                                                       bool& clamped);
  static std::unique_ptr<DGrObject> CreateNextInSeries(const DGrObject* a, const DGrObject* b, bool& clamped) {
    bool emptyIO = false;
    return CreateNextInSeries(a, b, emptyIO, clamped);
  }
  // The same for a series whose first object is this one; a class whose
  // series continue otherwise gives its own rule.
  virtual std::unique_ptr<DGrObject> NextInSeries(const DGrObject* b, bool& emptyIO, bool& clamped) const;

  // ---- Owners ----
  // The first owner up the chain that is a graphic block (type id 3), or null.
  DBlock* GetGraphicBlock() const;
  // The group that holds the object, or null.
  DGrGroup* GetParentGroup() const { return parentGroup_; }
  void SetParentGroup(DGrGroup* group) { parentGroup_ = group; }
  // Puts another object in this object's place, in its block or group, and
  // deletes this object: nothing of it may be used afterwards. False (and
  // nothing changed, the replacement discarded) when the object has no such
  // owner.
  bool ReplaceInOwner(std::unique_ptr<DGrObject> replacement);
  // The terminal model's codec for the object's type applies its defaults.
  void ApplyCodecDefaults();

  // ---- Listing helpers ----
  // A thin separator and the heading "TEXT  [x,y]" (upper case).
  bool PrintObjectTitle(PrintContext& ctx, const std::string& text);
  bool PrintObjectTitleById(PrintContext& ctx, uint32_t textId);
  // "TYPE\t[  x,  y]\tsignal\tname\tparameters" as one line.
  bool PrintTableRow(PrintContext& ctx, const std::string& typeText, const std::string& signal,
                     const std::string& name, const std::string& parameters);
  bool PrintTableRowById(PrintContext& ctx, uint32_t typeTextId, const std::string& signal,
                         const std::string& name, const std::string& parameters);
  // "\tlabel\t: None|Raised|Inset" while the frame property is active.
  bool PrintFrameLine(PrintContext& ctx, const std::string& label, const Property& frame);
  bool PrintFrameLineById(PrintContext& ctx, uint32_t labelId, const Property& frame);
  // The order of a graphic block's listing: by y, then x, then type id.
  static int CompareListingOrder(const DGrObject* a, const DGrObject* b);

  IntProperty& X() { return m_x; }
  IntProperty& Y() { return m_y; }
  const IntProperty& X() const { return m_x; }
  const IntProperty& Y() const { return m_y; }

 protected:
  // The two colour records the terminal-change pass carries from a new
  // object (both only where the object has the attribute).
  void ResetColorsFromFreshObject();
  // Step 1 of the removal: the frame properties of every walker level.
  bool CheckFrameProperties(bool remove);

  IntProperty m_x;
  IntProperty m_y;

 private:
  DGrGroup* parentGroup_ = nullptr;
  // Where KeepOnScreenAsRead last placed the object in a project reading
  // (IsPlacedAsRead): the reading's number (0: no mark), the terminal and
  // its screen.
  uint32_t placedInReading_ = 0;
  const TerminalModel* placedOn_ = nullptr;
  int32_t placedWidth_ = 0;
  int32_t placedHeight_ = 0;
};
