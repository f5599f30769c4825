// The codecs of the four drawing shapes (rectangle, ellipse, arc, line) on
// the three graphic generations. A shape's record fields are derived from
// its geometry (corners, centre, radii), so each variant is a row of the
// shape field table below; the checks, defaults, fitting, the drawn
// rectangle and the drawing follow the shape kind and the generation.

#include "codec/objects/ObjectCodecFamilies.h"

#include <algorithm>
#include <cstdlib>
#include <span>

#include "codec/framework/CodecBases.h"
#include "codec/framework/FieldHelpers.h"
#include "comm/TransferFrame.h"
#include "model/blocks/BlockRules.h"
#include "model/blocks/graphic/DGrArc.h"
#include "model/blocks/graphic/Shapes.h"
#include "model/core/Geometry.h"
#include "render/PixelBackEnd.h"
#include "render/RendererA.h"
#include "render/RendererB.h"
#include "render/RendererC.h"
#include "render/Sine.h"
#include "terminal/models/ObjectProperties.h"
#include "terminal/models/TerminalModel.h"

namespace {

// Converts, checks, sizes, places and draws the shapes with a single class, ShapeCodec, whose
// behaviour comes from data. A family name leads to a CodecDescription, and its family pointer to
// a ShapeVariant that gives the shape, the generation and the ordered field list. Write walks that
// list and asks FieldValue for each number; Read walks the same list, collects the numbers first
// and only then rebuilds the geometry. Placing and the drawn rectangle share one notion of how far
// a thick line reaches, so they must change together. Drawing sets line state that is global to
// the renderers and puts it back afterwards.
enum class Shape : uint8_t { Rectangle, Ellipse, Arc, Line };
// Much of the code asks only whether the generation is QOV 90 and treats the other two alike as
// the R-series. A new value here would therefore fall in with the R-series in reading, sizing and
// placing.
enum class Generation : uint8_t { QOV90, R700, R300 };

// One field of a shape record: what it carries. The radii, the colour and
// nothing else travel as unsigned numbers.
enum class ShapeField : uint8_t {
  // The enumerator values index the 32 slots of the array in Read. The 21 fields fit now; growing
  // past 32 means enlarging that array too.
  X,
  Y,
  Right,
  Bottom,
  XBefore,   // x - 1
  YBefore,   // y - 1
  CentreX,   // (x + right) / 2
  CentreY,   // (y + bottom) / 2
  VRadius,   // half the height, at least 1
  HRadius,   // half the width, at least 1
  StartAngle,
  EndAngle,
  Dashed,    // 1 for Pattern 2
  LineWidth,
  FgColor,
  Filled,
  Frame,
  FirstX,
  FirstY,
  SecondX,
  SecondY,
};

// Matters for writing only: Read takes every field with ReadLong, whichever way it was sent.
bool IsWordField(ShapeField f) {
  return f == ShapeField::VRadius || f == ShapeField::HRadius || f == ShapeField::FgColor;
}

// The span does not own its fields. It points at the constexpr arrays below, which last as long as
// the program.
struct ShapeVariant {
  Shape shape = Shape::Rectangle;
  Generation generation = Generation::QOV90;
  std::span<const ShapeField> fields;
  // QOV 90: the record size; R-series: what the shape adds to the header,
  // type and four coordinate sizes.
  int sizeBytes = 0;
};

using F = ShapeField;
// The order in these arrays is the order in the record, for both writing and reading. The QOV 90
// lists have no Filled field, because there the object code says whether a shape is filled.
constexpr ShapeField kRectangleQOV90[] = {F::X, F::Y, F::Right, F::Bottom, F::Dashed, F::LineWidth};
// The R700 lists carry a colour and no dash flag; the QOV 90 and R300 lists carry the dash flag
// and no colour.
constexpr ShapeField kRectangleR700[] = {F::X,         F::Y,       F::Right,  F::Bottom,
                                         F::LineWidth, F::FgColor, F::Filled, F::Frame};
constexpr ShapeField kRectangleR300[] = {F::X,      F::Y,         F::Right, F::Bottom,
                                         F::Dashed, F::LineWidth, F::Filled};
// X and Y are the corner of the ellipse's rectangle, not its centre, and the vertical radius comes
// before the horizontal one.
constexpr ShapeField kEllipseQOV90[] = {F::X, F::Y, F::VRadius, F::HRadius, F::Dashed, F::LineWidth};
constexpr ShapeField kEllipseR700[] = {F::X, F::Y, F::VRadius, F::HRadius, F::LineWidth, F::FgColor, F::Filled};
constexpr ShapeField kEllipseR300[] = {F::X, F::Y, F::VRadius, F::HRadius, F::Dashed, F::LineWidth, F::Filled};
// This arc is the one shape sent by its centre. The R-series arcs send the corner less 1 instead,
// and Read has a separate branch for each form.
constexpr ShapeField kArcQOV90[] = {F::CentreX,  F::CentreY,  F::VRadius, F::HRadius,
                                    F::StartAngle, F::EndAngle, F::Dashed,  F::LineWidth};
constexpr ShapeField kArcR700[] = {F::XBefore,    F::YBefore,  F::VRadius,   F::HRadius,
                                   F::StartAngle, F::EndAngle, F::LineWidth, F::FgColor};
constexpr ShapeField kArcR300[] = {F::XBefore,    F::YBefore,  F::VRadius, F::HRadius,
                                   F::StartAngle, F::EndAngle, F::Dashed,  F::LineWidth};
constexpr ShapeField kLineQOV90[] = {F::FirstX, F::FirstY, F::SecondX, F::SecondY, F::Dashed, F::LineWidth};
constexpr ShapeField kLineR700[] = {F::FirstX, F::FirstY, F::SecondX, F::SecondY, F::LineWidth, F::FgColor};

// The shape field table: four shapes by three generations.
constexpr ShapeVariant kRectangleQOV90Variant{Shape::Rectangle, Generation::QOV90, kRectangleQOV90, 7};
constexpr ShapeVariant kRectangleR700Variant{Shape::Rectangle, Generation::R700, kRectangleR700, 6};
constexpr ShapeVariant kRectangleR300Variant{Shape::Rectangle, Generation::R300, kRectangleR300, 6};
constexpr ShapeVariant kEllipseQOV90Variant{Shape::Ellipse, Generation::QOV90, kEllipseQOV90, 7};
constexpr ShapeVariant kEllipseR700Variant{Shape::Ellipse, Generation::R700, kEllipseR700, 4};
constexpr ShapeVariant kEllipseR300Variant{Shape::Ellipse, Generation::R300, kEllipseR300, 4};
// The last number is the whole record here, while the 7 of the R-series arcs is only what comes on
// top of the header, type and coordinates. The two kinds cannot be compared.
constexpr ShapeVariant kArcQOV90Variant{Shape::Arc, Generation::QOV90, kArcQOV90, 11};
constexpr ShapeVariant kArcR700Variant{Shape::Arc, Generation::R700, kArcR700, 7};
constexpr ShapeVariant kArcR300Variant{Shape::Arc, Generation::R300, kArcR300, 7};
constexpr ShapeVariant kLineQOV90Variant{Shape::Line, Generation::QOV90, kLineQOV90, 7};
constexpr ShapeVariant kLineR700Variant{Shape::Line, Generation::R700, kLineR700, 3};
// Shares the field list of the QOV 90 line, so an edit to that list changes both records.
constexpr ShapeVariant kLineR300Variant{Shape::Line, Generation::R300, kLineQOV90, 3};

// A radius field: half the size, rounded towards zero, but at least 1.
int32_t Radius(int32_t size) { return std::max<int32_t>(1, size / 2); }

// The extent of a line that runs from one coordinate to the other, both
// end points counted.
int32_t LineExtent(int32_t from, int32_t to) {
  // The sign keeps the direction: 10 to 14 gives 5, 14 to 10 gives -5, and equal coordinates give
  // 0.
  const int32_t d = to - from;
  return d > 0 ? d + 1 : (d < 0 ? d - 1 : 0);
}

// Declared ahead because the rule tables need these functions, while their bodies cast to
// ShapeCodec and so must follow the class.
bool FgColorUsed(const RecordCodec& codec);
bool FrameUsed(const RecordCodec& codec, const Property&);
bool AlwaysUsed(const RecordCodec&, const Property&) { return true; }
bool FgColorRuleUsed(const RecordCodec& codec, const Property&) { return FgColorUsed(codec); }
int ValidateFrame(const RecordCodec& codec, const Property& frameChoice);

// One instance serves one variant. HookedRecordCodec brings the record side; the three rule
// interfaces bring DrawObject, SetRect and GetDrawRect, which work on the same variant.
class ShapeCodec : public HookedRecordCodec,
                   public ObjectDrawRules,
                   public ObjectPlacementRules,
                   public ObjectDrawRectRules {
 public:
  using HookedRecordCodec::HookedRecordCodec;

  // Relies on the codec's description having a family that points at a ShapeVariant. Each
  // description in the family table sets one; kShapeBase does not, and it is used only as a base.
  const ShapeVariant& Variant() const { return GetFamily<ShapeVariant>(); }
  Shape GetShape() const { return Variant().shape; }
  Generation GetGeneration() const { return Variant().generation; }

  // The generation's use of the properties that vary.
  // The R300 ellipse writes its pattern but does not check it.
  bool IsPatternUsed() const {
    // Only ValidateObject asks this, to decide whether a thick line must be solid. The answer is
    // yes for all QOV 90 shapes, no for all R700 shapes, and yes on the R300 for all but the
    // ellipse.
    if (GetGeneration() == Generation::R300) return GetShape() != Shape::Ellipse;
    return GetGeneration() == Generation::QOV90;
  }
  bool IsFgColorUsed() const { return GetGeneration() != Generation::QOV90 && GetOwner().HasColors(); }
  bool IsFrameUsed() const { return GetShape() == Shape::Rectangle && GetGeneration() == Generation::R700; }

  // "FS" and "FC" for filled rectangles and ellipses on QOV 90.
  std::string GetObjectCode(const DBase& object) const override {
    // With no Filled field in the QOV 90 record, the code has to tell the two forms apart: a
    // rectangle is "SQ" as an outline and "FS" when filled. The R-series keeps one code and sends
    // the field.
    if (GetGeneration() == Generation::QOV90 && GetShape() != Shape::Arc && GetShape() != Shape::Line) {
      const Property* filled = FindObjectProperty(object, "Filled");
      if (filled && PropertyNumber(*filled) != 0) return GetShape() == Shape::Rectangle ? "FS" : "FC";
    }
    return GetCode();
  }

  bool Write(TransferFrame& frame, DBase& object) const override {
    auto* shape = dynamic_cast<DGrPrimitive*>(&object);
    if (!shape) return false;
    // Stops at the first field the frame refuses and returns false, so the fields before it may
    // already be in the frame.
    for (ShapeField field : Variant().fields) {
      const int32_t value = FieldValue(*shape, field);
      if (!(IsWordField(field) ? frame.WriteWord(static_cast<uint32_t>(value)) : frame.WriteShort(value)))
        return false;
    }
    return true;
  }

  bool Read(TransferFrame& frame, DBase& object) const override {
    auto* shape = dynamic_cast<DGrPrimitive*>(&object);
    // An object that is not a shape is left untouched and reported as read, whereas Write refuses
    // it with false.
    if (!shape) return true;
    const bool rSeries = GetGeneration() != Generation::QOV90;
    // Must come before any field is stored. A field that then arrives empty, or not at all, leaves
    // the default in place of whatever the object held before.
    if (rSeries) SetDefaults(object);
    // Every field read, or empty on the R-series (which keeps the
    // property's value); the record may end early.
    struct Received {
      bool present = false;
      int32_t value = 0;
    } received[32];
    // The numbers are only collected here, because some properties need several fields at once: a
    // QOV 90 arc's corner needs its centre and its radius.
    for (ShapeField field : Variant().fields) {
      int32_t v = 0;
      // The first field that cannot be read ends the loop, and it and all later ones count as
      // absent. An empty field is absent on the R-series, but present with the value 0 on QOV 90.
      if (!frame.ReadLong(v)) break;
      if (rSeries && frame.LastFieldEmpty()) continue;
      received[static_cast<int>(field)] = {true, frame.LastFieldEmpty() ? 0 : v};
    }
    auto has = [&](ShapeField f) { return received[static_cast<int>(f)].present; };
    auto value = [&](ShapeField f) { return received[static_cast<int>(f)].value; };
    switch (GetShape()) {
      case Shape::Rectangle:
        if (has(F::X)) shape->SetRowOrX(value(F::X));
        if (has(F::Y)) shape->SetColOrY(value(F::Y));
        if (has(F::Right)) shape->SetRight(value(F::Right));
        if (has(F::Bottom)) shape->SetBottom(value(F::Bottom));
        break;
      case Shape::Ellipse:
        if (has(F::X)) shape->SetRowOrX(value(F::X));
        if (has(F::Y)) shape->SetColOrY(value(F::Y));
        // Undoes the halving in Radius with an odd size: radius 10 gives 21, and 21 / 2 is 10
        // again. A height of 20 also travels as 10 and so comes back as 21, which is why SetRect
        // keeps ellipses odd.
        if (has(F::VRadius)) shape->SetHeight(2 * value(F::VRadius) + 1);
        if (has(F::HRadius)) shape->SetWidth(2 * value(F::HRadius) + 1);
        break;
      case Shape::Arc:
        if (rSeries) {
          if (has(F::XBefore)) shape->SetRowOrX(value(F::XBefore) + 1);
          if (has(F::YBefore)) shape->SetColOrY(value(F::YBefore) + 1);
        } else {
          // Steps back from the centre to the corner: centre 19 and radius 10 give corner 10, with
          // a width of 20 set below. There is no has() test on QOV 90, so a missing field counts
          // as 0.
          shape->SetColOrY(value(F::CentreY) - value(F::VRadius) + 1);
          shape->SetRowOrX(value(F::CentreX) - value(F::HRadius) + 1);
        }
        // Arcs get even sizes, twice the radius, where ellipses get one more. Changing either
        // formula also means changing the parity that SetRect enforces.
        if (has(F::HRadius) || !rSeries) shape->SetWidth(2 * value(F::HRadius));
        if (has(F::VRadius) || !rSeries) shape->SetHeight(2 * value(F::VRadius));
        break;
      case Shape::Line: {
        // The end points, 0 where a field is empty, make the line.
        const DPoint start(value(F::FirstX), value(F::FirstY));
        const DPoint end(value(F::SecondX), value(F::SecondY));
        // The sizes are signed, so a line from x 30 to x 10 is stored as position 30 and size -21.
        // The position is the starting point, not the smaller coordinate.
        SetPropertyNumber(shape->XSize(), LineExtent(start.x, end.x));
        SetPropertyNumber(shape->YSize(), LineExtent(start.y, end.y));
        if (Property* x = FindObjectProperty(object, "x")) SetPropertyNumber(*x, start.x);
        if (Property* y = FindObjectProperty(object, "y")) SetPropertyNumber(*y, start.y);
        break;
      }
    }
    // These steps need no switch on the shape: a field that is not in the variant's list was never
    // received, so its has() is false.
    if (has(F::Dashed)) CodecChoiceFromFlag(value(F::Dashed), shape->Pattern());
    if (has(F::LineWidth)) SetPropertyNumber(shape->LineWidth(), value(F::LineWidth));
    if (has(F::FgColor)) SetPropertyNumber(shape->FgColor(), value(F::FgColor));
    // Any value but 0 is stored as 1, while the frame choice below keeps its number because
    // DrawObject tells 1 from other values.
    if (has(F::Filled))
      if (Property* filled = FindObjectProperty(object, "Filled")) SetPropertyNumber(*filled, value(F::Filled) != 0);
    if (has(F::Frame))
      if (Property* frameChoice = FindObjectProperty(object, "Frame")) SetPropertyNumber(*frameChoice, value(F::Frame));
    if (auto* arc = dynamic_cast<DGrArc*>(&object)) {
      if (has(F::StartAngle)) SetPropertyNumber(arc->m_StartAngle, value(F::StartAngle));
      if (has(F::EndAngle)) SetPropertyNumber(arc->m_EndAngle, value(F::EndAngle));
    }
    return true;
  }

  int GetRecordSize(const DBase&) const override {
    // On QOV 90 the table value is the full size, and neither the model nor the object changes it.
    if (GetGeneration() == Generation::QOV90) return Variant().sizeBytes;
    const TerminalModel& m = GetOwner();
    // With a header of 2, a type of 1 and coordinates of 2 bytes, for example, a rectangle takes 2
    // + 1 + 8 + 6 = 17, or 16 on a model without colours. Only the rectangle makes that deduction.
    int size = m.GetObjectHeaderSize() + m.GetObjectTypeSize() + 4 * m.GetCoordSize() + Variant().sizeBytes;
    if (GetShape() == Shape::Rectangle && !m.HasColors()) --size;
    return size;
  }

  int ValidateObject(DBase& object, Property** failing) const override {
    // The table rules run first, and any code other than 0 or 1001 ends the check. A 1001 does
    // not: the geometry tests still run, and it is returned at the end if they pass.
    const int rules = DescribedCodec::ValidateObject(object, failing);
    if (rules != 0 && rules != 1001) return rules;
    auto* shape = dynamic_cast<DGrPrimitive*>(&object);
    if (!shape) return rules;
    // A line thicker than 1 is accepted only with pattern 1, where the pattern counts. Width 3
    // with pattern 2 gives 1035 on a QOV 90 line but passes on an R300 ellipse.
    if (shape->LineWidth().Get() != 1 && IsPatternUsed() && shape->Pattern().GetValue() != 1) return 1035;
    if (auto* arc = dynamic_cast<DGrArc*>(&object)) {
      // The start must lie strictly below the end: 180 to 360 passes, while 90 to 90 gives 1006.
      if (!(arc->m_StartAngle.Get() < arc->m_EndAngle.Get())) {
        if (failing) *failing = &arc->m_StartAngle;
        return 1006;
      }
    }
    return rules;
  }

  // ---- Placing, the drawn rectangle and drawing ----

  void SetRect(DGrObject& object, const DRect& rect, BaseSetting base) const override {
    auto* shape = dynamic_cast<DGrPrimitive*>(&object);
    if (!shape) {
      base(object, rect);
      return;
    }
    const int32_t w = static_cast<int32_t>(shape->LineWidth().Get());
    DRect r = rect;
    if (GetShape() == Shape::Rectangle) {
      // Rectangles whose line does not reach outside their own bounds go through uncut.
      if (!PlainRectangle(object)) {
        base(object, r);
        return;
      }
      TerminalScreenInfo* screen = GetOwner().GetScreenInfo();
      // A model without screen information is treated as a screen of one by one pixel.
      const int32_t sw = screen ? screen->GetWidth() : 1;
      const int32_t sh = screen ? screen->GetHeight() : 1;
      // The frame's line stays on the screen: the rectangle is cut to the
      // room the line leaves. One that starts past that room moves back into
      // it with its size (as far as the room goes) instead of turning over.
      const auto keepInRoom = [](int32_t& first, int32_t& last, int32_t low, int32_t high) {
        // The extent is taken before the cuts, since they destroy it. In a room of 0 to 319, a
        // span of 400 to 420 is first cut to 400 and 319, then moved to 299 to 319 with its extent
        // of 20. The last step keeps the end from falling before the start when the room is too
        // small.
        const int32_t extent = last - first;
        first = std::max(first, low);
        last = std::min(last, high);
        if (last >= first) return;
        first = std::max(low, last - extent);
        last = std::max(last, first);
      };
      // The margins match the line's reach in GetDrawRect. For width 4 on a screen of 320 the room
      // is 2 to 318: the line takes two pixels before the start and one after the end, touching 0
      // and 319.
      keepInRoom(r.topLeft.x, r.bottomRight.x, w / 2, sw - 1 - (w - 1) / 2);
      keepInRoom(r.topLeft.y, r.bottomRight.y, w / 2, sh - 1 - (w - 1) / 2);
      base(object, r);
      return;
    }
    // Keeps the vertical radius from being less than half the line width. With width 6 a height of
    // 4 becomes 7; the parity step then leaves an ellipse at 7 and makes an arc 8.
    if (r.Height() / 2 < w / 2) r.SetHeight((w / 2) * 2 + 1);
    const bool odd = GetShape() == Shape::Ellipse;
    // Gives the size the parity that Read produces, so that a stored shape keeps its size through
    // a transfer: an ellipse of 20 grows to 21, an arc of 21 to 22.
    if ((r.Height() % 2 != 0) != odd) r.SetHeight(r.Height() + 1);
    if ((r.Width() % 2 != 0) != odd) r.SetWidth(r.Width() + 1);
    base(object, r);
  }

  DRect GetDrawRect(const DGrObject& object) const override {
    auto* shape = CachedCast<const DGrPrimitive>(&object);
    if (!shape) return object.GetRect();
    const int32_t w = static_cast<int32_t>(const_cast<DGrPrimitive*>(shape)->LineWidth().Get());
    const DRect plain = object.GetRect();
    if (GetShape() == Shape::Rectangle) {
      if (!PlainRectangle(object)) return plain;
      // The line spreads w / 2 to the left and top and (w - 1) / 2 to the right and bottom, w - 1
      // in all. Width 4 adds 2 and 1; width 1 adds nothing.
      return DRect(plain.Left() - w / 2, plain.Top() - w / 2, plain.Right() + (w - 1) / 2,
                   plain.Bottom() + (w - 1) / 2);
    }
    const int32_t cx = (plain.Left() + plain.Right()) / 2;
    const int32_t cy = (plain.Top() + plain.Bottom()) / 2;
    const int32_t ry = Radius(object.GetHeight());
    const int32_t rx = Radius(object.GetWidth());
    // The outer edge of the line: width 4 adds 1 to the radius, width 1 adds 0. The aspect below
    // still uses the plain radii, so the horizontal reach grows in proportion. Radius gives at
    // least 1, so the division cannot be by zero.
    const int32_t r = ry + (w - w / 2 - 1);
    const float q = static_cast<float>(ry) / static_cast<float>(rx);
    // Starts at the centre, so the rectangle of an arc contains the centre even when the curve
    // stays well away from it.
    DRect extent(DPoint(cx, cy));
    auto include = [&](int angle) {
      int32_t x = 0, y = 0;
      GetEllipsePoint(cx, cy, r, q, angle, x, y);
      extent.IncludePoint(DPoint(x, y));
    };
    if (GetShape() == Shape::Ellipse) {
      // An ellipse reaches furthest at the four quarter angles, so these points are enough to
      // bound it.
      for (int angle : {0, 90, 180, 270}) include(angle);
      extent.IncludePoint(plain.topLeft);
      if (GetGeneration() != Generation::QOV90 && IsFilled(object)) extent.bottomRight.y += 1;
      return extent;
    }
    const auto& arc = static_cast<const DGrArc&>(object);
    const int start = static_cast<int>(const_cast<DGrArc&>(arc).m_StartAngle.Get());
    const int end = static_cast<int>(const_cast<DGrArc&>(arc).m_EndAngle.Get());
    include(start);
    include(end);
    const int low = std::min(start, end), high = std::max(start, end);
    // The smaller angle rounded up to a multiple of 90, below zero too.
    const int firstQuarter = low >= 0 ? (low + 89) / 90 * 90 : -(-low / 90) * 90;
    // An arc reaches furthest at its ends or at a quarter angle between them. From 100 to 300 the
    // loop adds 180 and 270; from -100 it would begin at -90. The end angle itself is already
    // included above.
    for (int a = firstQuarter; a < high; a += 90) include(a);
    return extent;
  }

  // The point of the drawn outline at an angle in degrees.
  static void GetEllipsePoint(int32_t cx, int32_t cy, int32_t r, float aspect, int angle, int32_t& x, int32_t& y) {
    // Angles go in as thirds of a degree, so the added 270 is a quarter turn and makes a cosine
    // out of the sine.
    const int32_t cosine = TermSin(3 * angle + 270);
    const int32_t sine = TermSin(3 * angle);
    // Multiplying before dividing by 32767 keeps the precision, and the product fits 32 bits for
    // radii up to 65538. Only x is divided by the aspect: vertical radius 10 and horizontal 20
    // give 0.5, so a reach of 10 becomes 20.
    x = cx + static_cast<int32_t>(static_cast<float>(r * cosine / 32767) / aspect);
    y = cy + r * sine / 32767;
  }

  // Works out the geometry once for all shapes, then picks the renderer by generation. The canvas
  // is not used, as the renderers are called as free functions.
  void DrawObject(CTerminalCanvas&, DBase& object, int) const override {
    auto* shape = dynamic_cast<DGrPrimitive*>(&object);
    if (!shape) return;
    const int width = static_cast<int>(shape->LineWidth().Get());
    const bool dashed = shape->Pattern().GetValue() == 2;
    const int colour = static_cast<int>(shape->FgColor().Get());
    const bool filled = IsFilled(object);
    const DRect r = shape->GetRect();
    const int cx = (r.Left() + r.Right()) / 2, cy = (r.Top() + r.Bottom()) / 2;
    const int ry = Radius(shape->GetHeight()), rx = Radius(shape->GetWidth());
    const float aspect = static_cast<float>(ry) / static_cast<float>(rx);
    DPoint start, end;
    shape->GetCorners(start, end);
    int startAngle = 0, endAngle = 0;
    if (auto* arc = dynamic_cast<DGrArc*>(&object)) {
      startAngle = static_cast<int>(arc->m_StartAngle.Get());
      endAngle = static_cast<int>(arc->m_EndAngle.Get());
    }
    switch (GetGeneration()) {
      case Generation::QOV90: {
        // Width and pattern are global to this renderer, so both are saved, set and restored
        // around the call. An early return between these steps would leave this shape's line
        // settings to the next object.
        const uint8_t widthBefore = termC::LineWidthC;
        const int patternBefore = termC::TermGetLinePattern();
        termC::LineWidthC = static_cast<uint8_t>(width);
        termC::TermSetLinePattern(dashed ? 1 : 0);
        switch (GetShape()) {
          case Shape::Rectangle:
            if (filled)
              termC::TermFillRectPattern(r.Left(), r.Top(), r.Right(), r.Bottom());
            else
              termC::TermDrawRectangle(r.Left(), r.Top(), r.Right(), r.Bottom());
            break;
          case Shape::Ellipse:
            if (filled)
              termC::TermFillEllipse(cx, cy, ry, aspect);
            else
              termC::TermDrawEllipse(cx, cy, ry, aspect);
            break;
          case Shape::Arc: termC::TermDrawArc(cx, cy, ry, startAngle, endAngle, aspect); break;
          case Shape::Line: termC::TermDrawLine(start.x, start.y, end.x, end.y); break;
        }
        termC::TermSetLinePattern(patternBefore);
        termC::LineWidthC = widthBefore;
        break;
      }
      case Generation::R700: {
        const uint8_t widthBefore = termB::LineWidth;
        termB::LineWidth = static_cast<uint8_t>(width);
        switch (GetShape()) {
          case Shape::Rectangle: {
            const int64_t frameChoice = FrameOf(object);
            // A frame takes precedence over the plain forms, and the bevel box handles the filling
            // itself through its flag. Only choice 1 sets the last argument; the other frame
            // choices pass 0.
            if (frameChoice != 0)
              termB::TermDrawBevelBox(r.Left(), r.Top(), r.Right(), r.Bottom(), colour, filled ? 1 : 0, width,
                                      frameChoice == 1 ? 1 : 0);
            else if (filled)
              TermFillRect(r.Left(), r.Top(), r.Right(), r.Bottom(), colour);
            else
              termB::TermDrawRectangle(r.Left(), r.Top(), r.Right(), r.Bottom(), colour);
            break;
          }
          case Shape::Ellipse:
            // A filled ellipse gets its outline drawn on top, after the fill, as on the R300. QOV
            // 90 draws one or the other.
            if (filled) termB::TermFillEllipse(cx, cy, ry, colour, aspect);
            termB::TermDrawEllipse(cx, cy, ry, colour, aspect);
            break;
          case Shape::Arc: termB::TermDrawArc(cx, cy, ry, startAngle, endAngle, colour, aspect); break;
          case Shape::Line: termB::TermDrawLine(start.x, start.y, end.x, end.y, colour); break;
        }
        termB::LineWidth = widthBefore;
        break;
      }
      case Generation::R300: {
        const uint8_t widthBefore = termA::LineWidth;
        termA::LineWidth = static_cast<uint8_t>(width);
        // This renderer takes the pattern as an argument, so only the line width is global state
        // to restore.
        const int pattern = dashed ? 1 : 0;
        switch (GetShape()) {
          case Shape::Rectangle:
            if (filled)
              termA::TermFillRectPattern(r.Left(), r.Top(), r.Right(), r.Bottom(), pattern);
            else
              termA::TermDrawRectangle(r.Left(), r.Top(), r.Right(), r.Bottom(), pattern);
            break;
          case Shape::Ellipse:
            if (filled) termA::TermFillEllipse(cx, cy, ry, aspect, pattern);
            termA::TermDrawEllipse(cx, cy, ry, aspect, pattern);
            break;
          case Shape::Arc: termA::TermDrawArc(cx, cy, ry, startAngle, endAngle, aspect, pattern); break;
          case Shape::Line: termA::TermDrawLine(start.x, start.y, end.x, end.y, pattern); break;
        }
        termA::LineWidth = widthBefore;
        break;
      }
    }
  }

 private:
  static bool IsFilled(const DBase& object) {
    // A shape without this property, like one whose value is 0, counts as not filled.
    const Property* filled = FindObjectProperty(object, "Filled");
    return filled && PropertyNumber(*filled) != 0;
  }
  static int64_t FrameOf(const DBase& object) {
    const Property* frameChoice = FindObjectProperty(object, "Frame");
    return frameChoice ? PropertyNumber(*frameChoice) : 0;
  }
  // On the R-series a framed or filled rectangle is placed and drawn as it
  // stands; an outline keeps its line on the screen.
  bool PlainRectangle(const DBase& object) const {
    // True means that the line's reach has to be allowed for. On QOV 90 that holds for every
    // rectangle, filled or not; on the R-series only for one with neither frame nor fill.
    if (GetGeneration() == Generation::QOV90) return true;
    return FrameOf(object) == 0 && !IsFilled(object);
  }

  // The sending half of the conversions that Read undoes, so a changed formula here needs its
  // inverse there.
  int32_t FieldValue(DGrPrimitive& shape, ShapeField field) const {
    const DRect r = shape.GetRect();
    DPoint start, end;
    switch (field) {
      case F::X: return shape.GetRowOrX();
      case F::Y: return shape.GetColOrY();
      case F::Right: return shape.GetRight();
      case F::Bottom: return shape.GetBottom();
      case F::XBefore: return shape.GetRowOrX() - 1;
      case F::YBefore: return shape.GetColOrY() - 1;
      // The halves are cut to whole numbers: edges 10 and 29 give centre 19, the value from which
      // Read finds corner 10 again.
      case F::CentreX: return (r.Left() + r.Right()) / 2;
      case F::CentreY: return (r.Top() + r.Bottom()) / 2;
      case F::VRadius: return Radius(shape.GetHeight());
      case F::HRadius: return Radius(shape.GetWidth());
      case F::StartAngle:
      case F::EndAngle: {
        auto* arc = dynamic_cast<DGrArc*>(&shape);
        if (!arc) return 0;
        return static_cast<int32_t>(field == F::StartAngle ? arc->m_StartAngle.Get() : arc->m_EndAngle.Get());
      }
      case F::Dashed: return CodecFlagFromChoice(shape.Pattern().GetValue());
      case F::LineWidth: return static_cast<int32_t>(shape.LineWidth().Get());
      case F::FgColor: return static_cast<int32_t>(shape.FgColor().Get());
      case F::Filled: return IsFilled(shape) ? 1 : 0;
      case F::Frame: return static_cast<int32_t>(FrameOf(shape));
      case F::FirstX:
      case F::FirstY:
      case F::SecondX:
      case F::SecondY:
        // The end points come from the shape itself, in drawing order, so a line drawn from right
        // to left keeps its direction in the record.
        shape.GetCorners(start, end);
        if (field == F::FirstX) return start.x;
        if (field == F::FirstY) return start.y;
        return field == F::SecondX ? end.x : end.y;
    }
    return 0;
  }
};

// The cast is unchecked, so rule rows that use these functions may be attached only to codecs
// built as ShapeCodec.
bool FgColorUsed(const RecordCodec& codec) { return static_cast<const ShapeCodec&>(codec).IsFgColorUsed(); }
bool FrameUsed(const RecordCodec& codec, const Property&) { return static_cast<const ShapeCodec&>(codec).IsFrameUsed(); }
// The terminal's frame check where frames are drawn; no test on QOV 90.
int ValidateFrame(const RecordCodec& codec, const Property& frameChoice) {
  if (static_cast<const ShapeCodec&>(codec).GetGeneration() == Generation::QOV90) return 1001;
  return codec.GetOwner().ValidateFrameType(frameChoice);
}

// ---- Rules and defaults ----

constexpr PropertyRule kShapeRules[] = {
    {.key = "LineWidth", .check = ValueCheck::Range, .low = 1, .high = 10, .lowCode = 1029, .highCode = 1029},
    {.key = "FgColor", .usage = Usage::If, .usedIf = &FgColorRuleUsed, .check = ValueCheck::Color},
};
// The rule asks the codec at run time, so one row can serve all three rectangles although only the
// R700 one uses the frame.
constexpr PropertyRule kRectangleRules[] = {
    {.key = "Frame", .usage = Usage::If, .usedIf = &FrameUsed, .check = ValueCheck::Custom, .custom = &ValidateFrame},
};
// The rows only mark the angles as used and set no check; their order relative to each other is
// tested in ValidateObject.
constexpr PropertyRule kArcRules[] = {
    {.key = "StartAngle", .usage = Usage::If, .usedIf = &AlwaysUsed},
    {.key = "EndAngle", .usage = Usage::If, .usedIf = &AlwaysUsed},
};

// A function and not a fixed text, because the colour depends on the model.
int DefaultFgColor(const TerminalModel& m) { return m.GetDefaultFgColor(); }

constexpr PropertyDefault kRectangleRDefaults[] = {
    {.key = "LineWidth", .text = "1"}, {.key = "FgColor", .fromModel = &DefaultFgColor},
    {.key = "Filled", .text = "0"},    {.key = "Frame", .text = "0"},
    {.key = "x", .text = "0"},         {.key = "y", .text = "0"},
    {.key = "xSize", .text = "1"},     {.key = "ySize", .text = "1"},
};
constexpr PropertyDefault kEllipseRDefaults[] = {
    {.key = "FgColor", .fromModel = &DefaultFgColor},
    {.key = "x", .text = "0"},
    {.key = "y", .text = "0"},
    {.key = "xSize", .text = "1"},
    {.key = "ySize", .text = "1"},
    {.key = "LineWidth", .text = "1"},
    {.key = "Filled", .text = "0"},
};
constexpr PropertyDefault kArcQOV90Defaults[] = {{.key = "StartAngle", .text = "180"},
                                                 {.key = "EndAngle", .text = "360"}};
// The position starts at 1, not 0 as for the other R-series shapes with a default position, and so
// XBefore and YBefore are sent as 0.
constexpr PropertyDefault kArcRDefaults[] = {
    {.key = "LineWidth", .text = "1"}, {.key = "FgColor", .fromModel = &DefaultFgColor},
    {.key = "StartAngle", .text = "180"}, {.key = "EndAngle", .text = "360"},
    {.key = "x", .text = "1"},          {.key = "y", .text = "1"},
};
constexpr PropertyDefault kLineQOV90Defaults[] = {{.key = "LineWidth", .text = "1"}, {.key = "Pattern", .text = "1"}};
// The colour is a fixed text here, unlike the R-series rectangle, ellipse and arc, which ask the
// model.
constexpr PropertyDefault kLineR700Defaults[] = {{.key = "LineWidth", .text = "1"}, {.key = "FgColor", .text = "0"}};
constexpr PropertyDefault kLineR300Defaults[] = {{.key = "LineWidth", .text = "1"}};

// ---- The codec classes ----

const CodecDescription kShapeBase{.rules = kShapeRules};

const CodecDescription kDGrRectangleCodecQOV90_100{
    .base = &kShapeBase, .code = "SQ", .rules = kRectangleRules, .family = &kRectangleQOV90Variant};
// Code and rules are not given here and are found only along the base chain. The family must be
// set at each step, or the codec would work with the variant of its base.
const CodecDescription kDGrRectangleCodecR700V1{.base = &kDGrRectangleCodecQOV90_100,
                                                .defaults = kRectangleRDefaults,
                                                .family = &kRectangleR700Variant};
const CodecDescription kDGrRectangleCodecR300V1{.base = &kDGrRectangleCodecR700V1, .family = &kRectangleR300Variant};

const CodecDescription kDGrEllipseCodecQOV90_100{.base = &kShapeBase, .code = "CI", .family = &kEllipseQOV90Variant};
const CodecDescription kDGrEllipseCodecR700V1{
    .base = &kDGrEllipseCodecQOV90_100, .defaults = kEllipseRDefaults, .family = &kEllipseR700Variant};
const CodecDescription kDGrEllipseCodecR300V1{.base = &kDGrEllipseCodecR700V1, .family = &kEllipseR300Variant};

const CodecDescription kDGrArcCodecQOV90_100{
    .base = &kShapeBase, .code = "AR", .rules = kArcRules, .defaults = kArcQOV90Defaults, .family = &kArcQOV90Variant};
// Starts again from kShapeBase, so the code and the rules are repeated; a change to either has to
// be made for QOV 90 as well.
const CodecDescription kDGrArcCodecR700V1{.base = &kShapeBase,
                                          .code = "AR",
                                          .rules = kArcRules,
                                          .defaults = kArcRDefaults,
                                          .family = &kArcR700Variant};
const CodecDescription kDGrArcCodecR300V1{.base = &kDGrArcCodecR700V1, .family = &kArcR300Variant};

const CodecDescription kDGrLineCodecQOV90_100{
    .base = &kShapeBase, .code = "LI", .defaults = kLineQOV90Defaults, .family = &kLineQOV90Variant};
const CodecDescription kDGrLineCodecR700V1{
    .base = &kShapeBase, .code = "LI", .defaults = kLineR700Defaults, .family = &kLineR700Variant};
// The three line descriptions do not build on one another, so their common code "LI" stands in
// each.
const CodecDescription kDGrLineCodecR300V1{
    .base = &kShapeBase, .code = "LI", .defaults = kLineR300Defaults, .family = &kLineR300Variant};

// The description is a reference template argument, so it must be an object with static storage,
// not a local. The name is passed separately, and nothing ties the two together but the table
// below.
template <const CodecDescription& D>
constexpr BuiltCodecFamily Family(const char* name) {
  return {name, &MakeDescribedCodec<D, ShapeCodec>};
}

constexpr BuiltCodecFamily kShapeFamilies[] = {
    Family<kDGrRectangleCodecQOV90_100>("DGrRectangleCodecQOV90_100"),
    Family<kDGrRectangleCodecR700V1>("DGrRectangleCodecR700V1"),
    Family<kDGrRectangleCodecR300V1>("DGrRectangleCodecR300V1"),
    Family<kDGrEllipseCodecQOV90_100>("DGrEllipseCodecQOV90_100"),
    Family<kDGrEllipseCodecR700V1>("DGrEllipseCodecR700V1"),
    Family<kDGrEllipseCodecR300V1>("DGrEllipseCodecR300V1"),
    Family<kDGrArcCodecQOV90_100>("DGrArcCodecQOV90_100"),
    Family<kDGrArcCodecR700V1>("DGrArcCodecR700V1"),
    Family<kDGrArcCodecR300V1>("DGrArcCodecR300V1"),
    Family<kDGrLineCodecQOV90_100>("DGrLineCodecQOV90_100"),
    Family<kDGrLineCodecR700V1>("DGrLineCodecR700V1"),
    Family<kDGrLineCodecR300V1>("DGrLineCodecR300V1"),
};

}  // namespace

// Hands out a view of the static table without copying it, so it stays valid for the whole run.
std::span<const BuiltCodecFamily> ShapeCodecFamilies() { return kShapeFamilies; }
