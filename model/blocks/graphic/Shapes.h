#pragma once
// The static drawing objects of a graphic block: the ellipse and the
// rectangle (filled or not, placed and bounded by their codec) and the line,
// whose size is a signed extent from its start point. None of them is
// listed.

#include <string_view>

#include "model/blocks/GrObjectClass.h"
#include "model/blocks/graphic/GraphicKeys.h"

class DGrEllipse : public GrObjectClass<DGrEllipse, DGrShape> {
  JV_DECLARE_DATA_CLASS(DGrEllipse)

 public:
  bool IsPlacedByOwnValues() const override { return true; }
  static constexpr int kTypeId = 39;
  static constexpr uint32_t kNameId = 14860;
  static constexpr GrCodecGeometry kCodecGeometry{.setRect = true, .drawRect = true};

  DGrEllipse() { FinishConstruction(); }
  static bool OwnPropertyWalker(DBase*, int, PropertyWalkerEntry&) { return false; }
};

class DGrRectangle : public GrObjectClass<DGrRectangle, DGrShape> {
  JV_DECLARE_DATA_CLASS(DGrRectangle)

 public:
  bool IsPlacedByOwnValues() const override { return true; }
  static constexpr int kTypeId = 49;
  static constexpr uint32_t kNameId = 14840;
  static constexpr GrCodecGeometry kCodecGeometry{.setRect = true, .drawRect = true};
  using Keys = GraphicKeys<kTypeId>;

  DGrRectangle() { FinishConstruction(); }
  explicit DGrRectangle(const DRect& rect) : GrObjectClass(rect.Left(), rect.Top(), rect.Width(), rect.Height()) {
    FinishConstruction();
  }
  static bool OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry);

  // The codecs do not use it (no terminal draws a rectangle's frame), so it
  // is only archived and copied.
  EnumProperty m_Frame{Keys::kFrame, kFrameNone};
};

// The line from (x, y) with signed extents xSize and ySize that count both
// end points: the end is x + xSize - 1 for a positive extent, x + xSize + 1
// for a negative one and x for none.
class DGrLine : public GrObjectClass<DGrLine, DGrPrimitive> {
  JV_DECLARE_DATA_CLASS(DGrLine)

 public:
  bool IsPlacedByOwnValues() const override { return true; }
  static constexpr int kTypeId = 44;
  static constexpr uint32_t kNameId = 14900;
  // How far beside the line (beyond half its width) a click still hits it.
  static constexpr int32_t kHitTolerance = 4;

  DGrLine();
  DGrLine(const DPoint& start, const DPoint& end);
  static bool OwnPropertyWalker(DBase*, int, PropertyWalkerEntry&) { return false; }

  DPoint GetStart() const { return DPoint(m_x.Get(), m_y.Get()); }
  DPoint GetEnd() const;

  // The smaller of the two end coordinates.
  int32_t GetRowOrX() const override;
  int32_t GetColOrY() const override;
  int32_t GetWidth() const override;
  int32_t GetHeight() const override;
  // Start as the top-left, end as the bottom-right corner, not normalised.
  DRect GetRect() const override { return DRect(GetStart(), GetEnd()); }
  void GetCorners(DPoint& start, DPoint& end) const override;
  // Keeps both points on the screen with room for the line's width across
  // it, then stores start and extents.
  void SetRectFromPoints(const DPoint& start, const DPoint& end) override;
  bool ContainsPoint(int32_t x, int32_t y) const override;
  // Handle 0 is the start, handle 1 the end.
  bool GetHandle(int index, int& cursor, DPoint& point) const override;
  bool MoveHandle(int cursor, const DPoint& target) override;
  // The line's box, widened across the line by its width.
  DRect GetDrawRect() const override;
  // Lines of old files end one pixel short in the negative direction: their
  // negative extents grow by 2 once the line width is read.
  bool ImportLine(TextFileContext& ctx) override;
  // Fits the line to a smaller screen (and gives it the new terminal's
  // line colour when it leaves a two-colour one).
  bool RemoveUnsupported(bool remove) override;
  bool IsLine() const override { return true; }

 private:
  // The extent that stores the distance of two coordinates.
  static int32_t ExtentOf(int32_t from, int32_t to);
  bool LiesInside(int32_t width, int32_t height) const;
};

// Whether a project written by a program of that version holds lines one
// pixel short: versions up to 3.12, compared by their leading numbers (major,
// then minor). A text that does not begin with a number is not such a
// version. This program's own versions are numbered above 3.12, so that
// its files are never taken for old ones.
bool IsShortLineVersion(std::string_view productVersion);
