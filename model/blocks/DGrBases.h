#pragma once
// The classes between DGrObject and the concrete graphic objects. Each adds
// the members and the size rule that a family of objects shares:
//
//   DGrDynamic          every dynamic object (no members of its own)
//   DGrDynText          size follows the text and the font (text-object rules)
//   DGrDynFreeSize      sized freely (xSize, ySize)
//   DGrDynFixSize       a size of its own that the user cannot change
//   DGrDynFontFreeSize  sized freely, with a font
//   DGrSquareSize       width and height are always equal
//   DGrPrimitive        lines, arcs, rectangles, ellipses: signed extents,
//                       line width, line pattern and colour
//   DGrShape            a primitive that may be filled

#include "model/blocks/DGrObject.h"
#include "model/blocks/SharedProperties.h"
#include "model/core/EnumProperty.h"

class RecordCodec;
class TextObjectRules;

namespace blockprops {
extern const PropertyDesc kDynTextFont;      // Font, asked of the text-object rules (type id 38)
extern const PropertyDesc kFontFreeSizeFont;  // Font, asked of the rules of type id 22
extern const PropertyDesc kXSize;
extern const PropertyDesc kYSize;
extern const PropertyDesc kPrimitiveXSize;
extern const PropertyDesc kPrimitiveYSize;
extern const PropertyDesc kLineWidth;
extern const PropertyDesc kPrimitivePattern;  // asked of the line-style rules
extern const PropertyDesc kPrimitiveFgColor;  // asked of the line-style rules
extern const PropertyDesc kShapeFilled;
}  // namespace blockprops

class DGrDynamic : public DGrObject {
 public:
  using DGrObject::DGrObject;
};

class DGrDynText : public DataLevel<DGrDynText, DGrDynamic> {
 public:
  DGrDynText();
  DGrDynText(int32_t x, int32_t y);
  static bool OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry);

  // Width and height as the text-object rules answer them (0 without rules).
  int32_t GetWidth() const override;
  int32_t GetHeight() const override;
  // The rules place the object (and set its character count) to fit.
  void SetRect(const DRect& rect) override;
  void SetRectFromPoints(const DPoint& p1, const DPoint& p2) override;
  // For a class placed by its own values alone (no placing of its own):
  // the text rules tell.
  bool IsWherePlacingPutsIt() const override;
  bool HasFont() const override { return true; }
  bool GetFont(Property& record) const override;
  bool SetFont(const Property& record) override;

  // The character cells the object shows, and its frame value; the rules
  // size the object with both.
  virtual int32_t GetCharCount() const { return 1; }
  virtual int32_t GetFrameType() const { return 0; }

  RulesFontProperty& Font() { return m_Font; }
  const RulesFontProperty& Font() const { return m_Font; }

 protected:
  static TextObjectRules* CurrentTextRules();
  RulesFontProperty m_Font{blockprops::kDynTextFont};
};

class DGrDynFreeSize : public DataLevel<DGrDynFreeSize, DGrDynamic> {
 public:
  DGrDynFreeSize();
  DGrDynFreeSize(int32_t x, int32_t y);
  static bool OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry);

  // The sizes are compared by value without a verify-log line of their own.
  bool Compare(const DBase& other) override;
  void SetWidth(int32_t width) override { m_xSize.Set(width); }
  int32_t GetWidth() const override { return m_xSize.Get(); }
  void SetHeight(int32_t height) override { m_ySize.Set(height); }
  int32_t GetHeight() const override { return m_ySize.Get(); }
  bool HasFreeSize() const override { return true; }

  IntProperty& XSize() { return m_xSize; }
  IntProperty& YSize() { return m_ySize; }

 protected:
  IntProperty m_xSize{blockprops::kXSize, 50};
  IntProperty m_ySize{blockprops::kYSize, 50};
};

class DGrDynFixSize : public DataLevel<DGrDynFixSize, DGrDynamic> {
 public:
  DGrDynFixSize();
  DGrDynFixSize(int32_t x, int32_t y);
  static bool OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry);

  int32_t GetWidth() const override { return m_xSize.Get(); }
  int32_t GetHeight() const override { return m_ySize.Get(); }
  bool HasFixedSize() const override { return true; }

  IntProperty& XSize() { return m_xSize; }
  IntProperty& YSize() { return m_ySize; }

 protected:
  // The concrete class sets its own size here.
  IntProperty m_xSize{blockprops::kXSize, 0};
  IntProperty m_ySize{blockprops::kYSize, 0};
};

class DGrDynFontFreeSize : public DataLevel<DGrDynFontFreeSize, DGrDynFreeSize> {
  JV_DECLARE_DATA_CLASS(DGrDynFontFreeSize)

 public:
  DGrDynFontFreeSize();
  DGrDynFontFreeSize(int32_t x, int32_t y);
  static bool OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry);

  RulesFontProperty& Font() { return m_Font; }

 protected:
  RulesFontProperty m_Font{blockprops::kFontFreeSizeFont};
};

class DGrSquareSize : public DGrDynFreeSize {
 public:
  using DGrDynFreeSize::DGrDynFreeSize;
  // Each setting sets both sizes.
  void SetWidth(int32_t width) override;
  void SetHeight(int32_t height) override;
  // Position, then the size (the height wins), then kept on the screen
  // without shrinking.
  void SetRect(const DRect& rect) override;
};

class DGrPrimitive : public DataLevel<DGrPrimitive, DGrObject> {
 public:
  DGrPrimitive();
  DGrPrimitive(int32_t x, int32_t y, int32_t xSize, int32_t ySize);
  static bool OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry);

  // A negative extent draws from the stored position toward smaller
  // coordinates: the position set is then the other end.
  void SetRowOrX(int32_t v) override;
  void SetColOrY(int32_t v) override;
  void SetWidth(int32_t width) override { m_xSize.Set(width); }
  int32_t GetWidth() const override { return m_xSize.Get(); }
  void SetHeight(int32_t height) override { m_ySize.Set(height); }
  int32_t GetHeight() const override { return m_ySize.Get(); }
  bool HasLineStyle() const override { return true; }
  bool IsStatic() const override { return true; }
  bool GetPattern(Property& record) const override;
  bool GetLineWidth(Property& record) const override;
  bool GetForegroundColor(Property& record) const override;
  // A dashed pattern makes the line 1 pixel wide; a width above 1 makes it
  // solid.
  bool SetPattern(const Property& record) override;
  bool SetLineWidth(const Property& record) override;
  bool SetForegroundColor(const Property& record) override;

  virtual bool IsAreaShape() const { return false; }
  virtual bool IsLine() const { return false; }

  IntProperty& XSize() { return m_xSize; }
  IntProperty& YSize() { return m_ySize; }
  UIntProperty& LineWidth() { return m_LineWidth; }
  EnumProperty& Pattern() { return m_Pattern; }
  ColorProperty& FgColor() { return m_FgColor; }

 protected:
  // The project's default line width and pattern.
  void TakeProjectLineStyle();

  IntProperty m_xSize{blockprops::kPrimitiveXSize, 0};
  IntProperty m_ySize{blockprops::kPrimitiveYSize, 0};
  UIntProperty m_LineWidth{blockprops::kLineWidth, 1};
  EnumProperty m_Pattern{blockprops::kPrimitivePattern, 1};
  ColorProperty m_FgColor{blockprops::kPrimitiveFgColor, 0};
};

class DGrShape : public DataLevel<DGrShape, DGrPrimitive> {
 public:
  DGrShape();
  DGrShape(int32_t x, int32_t y, int32_t xSize, int32_t ySize);
  static bool OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry);

  bool IsAreaShape() const override { return true; }
  BoolProperty& Filled() { return m_Filled; }

 protected:
  BoolProperty m_Filled{blockprops::kShapeFilled, false};
};
