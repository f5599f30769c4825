// The shape codecs: the fields of rectangles, ellipses, arcs and lines on the
// three graphic generations, read back with the designed losses, the
// checks, sizes, fitting, the drawn rectangle and the drawing.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "comm/TransferFrame.h"
#include "model/blocks/BlockRules.h"
#include "model/blocks/BlockTypes.h"
#include "model/blocks/graphic/DGrArc.h"
#include "model/blocks/graphic/Shapes.h"
#include "model/core/ObjectTypeTable.h"
#include "render/PixelBackEnd.h"
#include "render/RendererA.h"
#include "render/RendererB.h"
#include "render/RendererC.h"
#include "render/TerminalCanvas.h"
#include "tests/codec/ObjectCodecFixture.h"

namespace {

class ShapeCodecs : public codectest::ObjectCodecFixture {
 protected:
  // A new object of the shape's kind read from the fields.
  std::unique_ptr<DGrObject> ReadBack(const DGrObject& shape, const std::vector<std::string>& fields) {
    std::unique_ptr<DGrObject> copy(static_cast<DGrObject*>(shape.CreateSameType()));
    EXPECT_TRUE(ReadEntry(*copy, fields));
    return copy;
  }
  template <class T>
  static std::unique_ptr<T> Make(int x, int y, int w, int h) {
    auto shape = std::make_unique<T>();
    shape->SetRowOrX(x);
    shape->SetColOrY(y);
    shape->SetWidth(w);
    shape->SetHeight(h);
    return shape;
  }
};

TEST_F(ShapeCodecs, FieldsOfEachShapeAndGeneration) {
  struct Case {
    ModelId model;
    std::function<std::unique_ptr<DGrObject>()> make;
    std::string code;
    std::vector<std::string> fields;
  };
  auto rectangle = [](bool filled, int pattern) {
    auto r = Make<DGrRectangle>(10, 20, 30, 40);
    r->Filled().Set(filled);
    r->Pattern().SetValue(pattern);
    r->LineWidth().Set(2);
    return r;
  };
  auto arc = [] {
    auto a = Make<DGrArc>(1, 5, 20, 11);
    a->m_StartAngle.Set(90);
    a->m_EndAngle.Set(270);
    return a;
  };
  auto line = [] {
    auto l = std::make_unique<DGrLine>(DPoint(30, 5), DPoint(10, 25));
    l->LineWidth().Set(1);
    l->FgColor().Set(3);
    return l;
  };
  const Case cases[] = {
      {ModelId::QOV90_100, [&] { return rectangle(false, 2); }, "SQ", {"10", "20", "39", "59", "1", "2"}},
      {ModelId::QOV90_100, [&] { return rectangle(true, 1); }, "FS", {"10", "20", "39", "59", "0", "2"}},
      {ModelId::R700V4, [&] { return rectangle(true, 1); }, "SQ", {"10", "20", "39", "59", "2", "0", "1", "0"}},
      {ModelId::R300V4, [&] { return rectangle(true, 2); }, "SQ", {"10", "20", "39", "59", "1", "2", "1"}},
      // A shape 1 pixel across has the radius 1.
      {ModelId::QOV90_110, [] { return Make<DGrEllipse>(4, 6, 1, 9); }, "CI", {"4", "6", "4", "1", "0", "1"}},
      {ModelId::R700V1, [] { return Make<DGrEllipse>(4, 6, 21, 9); }, "CI", {"4", "6", "4", "10", "1", "0", "0"}},
      {ModelId::R600V5, [] { return Make<DGrEllipse>(4, 6, 21, 9); }, "CI", {"4", "6", "4", "10", "0", "1", "0"}},
      {ModelId::QOV90_100, arc, "AR", {"10", "10", "5", "10", "90", "270", "0", "1"}},
      // The R-series arc's corner is one pixel before the object's.
      {ModelId::R700V2, arc, "AR", {"0", "4", "5", "10", "90", "270", "1", "0"}},
      {ModelId::R300V1, arc, "AR", {"0", "4", "5", "10", "90", "270", "0", "1"}},
      {ModelId::QOV90_100, line, "LI", {"30", "5", "10", "25", "0", "1"}},
      {ModelId::R910V5, line, "LI", {"30", "5", "10", "25", "1", "3"}},
      {ModelId::KELVRA30V1, line, "LI", {"30", "5", "10", "25", "0", "1"}},
  };
  for (const Case& c : cases) {
    Use(c.model);
    std::unique_ptr<DGrObject> shape = c.make();
    EXPECT_EQ(model_->GetObjectMnemonic(*shape), c.code) << GetModelClassName(c.model);
    EXPECT_EQ(Entry(*shape), c.fields) << GetModelClassName(c.model) << " " << c.code;
  }
}

TEST_F(ShapeCodecs, ReadBackWithTheDesignedLosses) {
  struct Case {
    ModelId model;
    std::function<std::unique_ptr<DGrObject>()> make;
    DRect back;  // the rectangle read back
  };
  const Case cases[] = {
      {ModelId::QOV90_100, [] { return Make<DGrRectangle>(10, 20, 30, 40); }, DRect(10, 20, 39, 59)},
      {ModelId::R700V4, [] { return Make<DGrRectangle>(10, 20, 30, 40); }, DRect(10, 20, 39, 59)},
      // Ellipses come back odd on every generation, arcs even.
      {ModelId::QOV90_100, [] { return Make<DGrEllipse>(10, 20, 30, 40); }, DRect(10, 20, 40, 60)},
      {ModelId::R300V4, [] { return Make<DGrEllipse>(10, 20, 31, 41); }, DRect(10, 20, 40, 60)},
      {ModelId::QOV90_100, [] { return Make<DGrArc>(10, 20, 30, 40); }, DRect(10, 20, 39, 59)},
      {ModelId::R700V1, [] { return Make<DGrArc>(1, 1, 31, 41); }, DRect(1, 1, 30, 40)},
  };
  for (const Case& c : cases) {
    Use(c.model);
    std::unique_ptr<DGrObject> shape = c.make();
    auto* primitive = static_cast<DGrPrimitive*>(shape.get());
    primitive->LineWidth().Set(3);
    primitive->Pattern().SetValue(2);
    std::unique_ptr<DGrObject> back = ReadBack(*shape, Entry(*shape));
    EXPECT_EQ(Str(back->GetRect()), Str(c.back)) << GetModelClassName(c.model);
    EXPECT_EQ(static_cast<DGrPrimitive&>(*back).LineWidth().Get(), 3u);
    // The R700 generation has no pattern field.
    EXPECT_EQ(static_cast<DGrPrimitive&>(*back).Pattern().GetValue(), c.model == ModelId::R700V4 ||
                                                                              c.model == ModelId::R700V1
                                                                          ? 1
                                                                          : 2);
  }

  // Every property of an R700 rectangle and arc, and a line's direction.
  Use(ModelId::R700V4);
  DGrRectangle framed;
  framed.SetRect(DRect(5, 6, 50, 60));
  framed.FgColor().Set(9);
  framed.m_Frame.SetValue(2);
  auto back = ReadBack(framed, Entry(framed));
  EXPECT_TRUE(back->Compare(framed));
  DGrLine line(DPoint(30, 5), DPoint(10, 25));
  line.FgColor().Set(5);
  auto lineBack = ReadBack(line, Entry(line));
  DPoint start, end;
  lineBack->GetCorners(start, end);
  EXPECT_EQ(start, DPoint(30, 5));
  EXPECT_EQ(end, DPoint(10, 25));
  EXPECT_EQ(static_cast<DGrLine&>(*lineBack).FgColor().Get(), 5u);
}

TEST_F(ShapeCodecs, TheRSeriesKeepsDefaultsOfEmptyFields) {
  Use(ModelId::R700V4);
  DGrArc arc;
  arc.m_StartAngle.Set(10);
  ASSERT_TRUE(frame_.LoadRecord(RecordKind::TX, RecordingFrame::Body({"", "", "4", "", "", "", "", ""})));
  ASSERT_TRUE(Codec(30).Read(frame_, arc));
  EXPECT_EQ(arc.GetRowOrX(), 1);
  EXPECT_EQ(arc.GetColOrY(), 1);
  EXPECT_EQ(arc.GetHeight(), 8);
  EXPECT_EQ(arc.m_StartAngle.Get(), 180u);
  EXPECT_EQ(arc.m_EndAngle.Get(), 360u);
  // A record that ends early is still read.
  DGrRectangle rectangle;
  ASSERT_TRUE(frame_.LoadRecord(RecordKind::TX, RecordingFrame::Body({"7"})));
  EXPECT_TRUE(Codec(49).Read(frame_, rectangle));
  EXPECT_EQ(rectangle.GetRowOrX(), 7);
}

TEST_F(ShapeCodecs, Checks) {
  struct Case {
    ModelId model;
    int type;
    int lineWidth;
    int pattern;
    int code;
  };
  const Case cases[] = {
      {ModelId::QOV90_100, 49, 0, 1, 1029},  {ModelId::R700V4, 44, 11, 1, 1029},
      {ModelId::QOV90_100, 49, 3, 2, 1035},  {ModelId::R300V4, 44, 3, 2, 1035},
      {ModelId::R300V4, 30, 3, 2, 1035},     {ModelId::R700V4, 49, 3, 2, 0},
      // The R300 ellipse writes its pattern without checking it.
      {ModelId::R300V4, 39, 3, 2, 0},        {ModelId::QOV90_110, 39, 3, 2, 1035},
      {ModelId::QOV90_100, 44, 10, 1, 0},
  };
  for (const Case& c : cases) {
    Use(c.model);
    std::unique_ptr<DBase> object = New(c.type);
    auto& shape = static_cast<DGrPrimitive&>(*object);
    shape.LineWidth().Set(static_cast<uint32_t>(c.lineWidth));
    shape.Pattern().SetValue(c.pattern);
    EXPECT_EQ(Codec(c.type).ValidateObject(shape, nullptr), c.code) << GetModelClassName(c.model) << " " << c.type;
  }

  for (ModelId id : {ModelId::QOV90_100, ModelId::R700V1, ModelId::R300V1}) {
    Use(id);
    DGrArc arc;
    EXPECT_EQ(Codec(30).ValidateObject(arc, nullptr), 0) << GetModelClassName(id);
    arc.m_EndAngle.Set(arc.m_StartAngle.Get());
    Property* failing = nullptr;
    EXPECT_EQ(Codec(30).ValidateObject(arc, &failing), 1006);
    EXPECT_EQ(failing, &arc.m_StartAngle);
  }

  // Colours and frames where the R700 generation draws them.
  Use(ModelId::R700V1);
  DGrRectangle rectangle;
  rectangle.FgColor().Set(16);
  EXPECT_EQ(Codec(49).ValidateObject(rectangle, nullptr), 1031);
  rectangle.FgColor().Set(15);
  rectangle.m_Frame.SetValue(2);
  EXPECT_EQ(Codec(49).ValidateObject(rectangle, nullptr), 0);
  EXPECT_TRUE(rectangle.m_Frame.IsActive());
  Use(ModelId::QOV90_100);
  EXPECT_FALSE(rectangle.m_Frame.IsActive());
  Use(ModelId::R300V4);
  EXPECT_FALSE(rectangle.m_Frame.IsActive());
  rectangle.FgColor().Set(16);
  EXPECT_EQ(Codec(49).ValidateObject(rectangle, nullptr), 0);
}

TEST_F(ShapeCodecs, DefaultsAndSizes) {
  struct Case {
    ModelId model;
    int sizes[4];  // rectangle, ellipse, arc, line
  };
  const Case cases[] = {
      {ModelId::QOV90_100, {7, 7, 11, 7}},
      {ModelId::R700V1, {11, 9, 12, 8}},    // header 0, type 1
      {ModelId::R700V4, {14, 12, 15, 11}},  // header 2, type 2
      {ModelId::R300V4, {10, 9, 12, 8}},    // no colours: the rectangle 1 less
  };
  const int types[] = {49, 39, 30, 44};
  std::vector<SizeCase> sizes;
  for (const Case& c : cases)
    for (int i = 0; i < 4; ++i) sizes.push_back({c.model, types[i], nullptr, c.sizes[i]});
  ExpectSizes(sizes);
  Use(ModelId::R700V4);
  DGrEllipse ellipse;
  EXPECT_EQ(ellipse.GetRect().Width(), 1);
  EXPECT_EQ(ellipse.LineWidth().Get(), 1u);
  DGrArc arc;
  EXPECT_EQ(arc.GetRowOrX(), 1);
  EXPECT_EQ(arc.m_StartAngle.Get(), 180u);
  EXPECT_EQ(arc.m_EndAngle.Get(), 360u);
}

TEST_F(ShapeCodecs, FittingToTheScreen) {
  Use(ModelId::QOV90_100);  // 240 x 128
  DGrRectangle rectangle;
  rectangle.LineWidth().Set(3);
  rectangle.SetRect(DRect(0, 0, 300, 200));
  EXPECT_EQ(Str(rectangle.GetRect()), Str(DRect(1, 1, 238, 126)));

  // A filled R-series rectangle is placed as it stands.
  Use(ModelId::R700V4);
  DGrRectangle filled;
  filled.LineWidth().Set(5);
  filled.Filled().Set(true);
  filled.SetRect(DRect(0, 0, 20, 20));
  EXPECT_EQ(filled.GetRect().Left(), 0);

  // A rectangle that starts below the room its line leaves moves back into
  // it with its size; it never turns over (R300: 64 pixels high).
  Use(ModelId::R300V4);
  DGrRectangle low;
  low.LineWidth().Set(34);
  low.SetRect(DRect(53, 57, 85, 65));
  EXPECT_EQ(Str(low.GetRect()), Str(DRect(53, 39, 85, 47)));
  low.SetRect(low.GetRect());
  EXPECT_EQ(Str(low.GetRect()), Str(DRect(53, 39, 85, 47)));

  DGrEllipse ellipse;
  ellipse.SetRect(DRect(10, 10, 29, 20));
  EXPECT_EQ(ellipse.GetRect().Width(), 21);
  EXPECT_EQ(ellipse.GetRect().Height(), 11);
  DGrArc arc;
  arc.LineWidth().Set(9);
  arc.SetRect(DRect(10, 10, 30, 12));
  // Too low for the line: (9 / 2) * 2 + 1 = 9 high, then even.
  EXPECT_EQ(arc.GetRect().Height(), 10);
  EXPECT_EQ(arc.GetRect().Width(), 22);
}

TEST_F(ShapeCodecs, TheDrawnRectangle) {
  struct Case {
    ModelId model;
    int type;
    int lineWidth;
    bool filled;
    DRect drawn;
  };
  const Case cases[] = {
      {ModelId::QOV90_100, 49, 3, false, DRect(9, 9, 31, 31)},
      {ModelId::QOV90_100, 49, 4, false, DRect(8, 8, 31, 31)},
      {ModelId::R700V4, 49, 3, true, DRect(10, 10, 30, 30)},
      // The circle's four points; a wider line reaches one pixel further.
      {ModelId::QOV90_100, 39, 1, false, DRect(10, 10, 30, 30)},
      {ModelId::R300V4, 39, 3, false, DRect(9, 9, 31, 31)},
      {ModelId::R700V4, 39, 1, true, DRect(10, 10, 30, 31)},
  };
  for (const Case& c : cases) {
    Use(c.model);
    std::unique_ptr<DBase> object = New(c.type);
    auto& shape = static_cast<DGrShape&>(*object);
    shape.LineWidth().Set(static_cast<uint32_t>(c.lineWidth));
    shape.Filled().Set(c.filled);
    shape.SetRowOrX(10);
    shape.SetColOrY(10);
    shape.SetWidth(21);
    shape.SetHeight(21);
    EXPECT_EQ(Str(shape.GetDrawRect()), Str(c.drawn)) << GetModelClassName(c.model) << " " << c.type;
  }
}

// An arc covers its centre, its two end points and every quarter point from
// the smaller angle rounded up to a multiple of 90 to the larger one, so the
// same arc given by angles a turn apart covers the same pixels.
TEST_F(ShapeCodecs, TheDrawnRectangleOfAnArc) {
  struct Case {
    int x, start, end;
    DRect drawn;
  };
  const Case cases[] = {
      // The quarter from 0 to 90 degrees: the centre and the two end points.
      {10, 0, 90, DRect(19, 19, 29, 29)},
      // From the lower left over the top (270) and the right (360).
      {50, 225, 405, DRect(52, 49, 69, 66)},
      {50, -135, 45, DRect(52, 49, 69, 66)},
      // Over the top only: -90 is the first quarter point past -170.
      {50, -170, -10, DRect(50, 49, 68, 59)},
      {50, 190, 350, DRect(50, 49, 68, 59)},
      // Starting on a quarter point.
      {50, -180, -90, DRect(49, 49, 59, 59)},
  };
  for (ModelId model : {ModelId::QOV90_100, ModelId::R700V4, ModelId::R300V4}) {
    Use(model);
    for (const Case& c : cases) {
      DGrArc arc;
      arc.SetRowOrX(c.x);
      arc.SetColOrY(c.x);
      arc.SetWidth(20);
      arc.SetHeight(20);
      arc.m_StartAngle.Set(c.start);
      arc.m_EndAngle.Set(c.end);
      EXPECT_EQ(Str(arc.GetDrawRect()), Str(c.drawn)) << GetModelClassName(model) << " " << c.start << ".." << c.end;
    }
  }
}

TEST_F(ShapeCodecs, DrawingWithTheGenerationsRenderer) {
  struct Case {
    ModelId model;
    bool filled;
    int colour;  // what the outline and the inside show
    int inside;
  };
  const Case cases[] = {
      {ModelId::QOV90_100, false, 1, 0},
      {ModelId::QOV90_100, true, 1, 1},
      {ModelId::R700V4, false, 4, 0},
      {ModelId::R700V4, true, 4, 4},
      {ModelId::R300V4, false, 1, 0},
  };
  const uint8_t widths[] = {termA::LineWidth, termB::LineWidth, termC::LineWidthC};
  for (const Case& c : cases) {
    Use(c.model);
    Canvas(0);
    DGrRectangle rectangle;
    rectangle.SetRect(DRect(10, 10, 30, 20));
    rectangle.Filled().Set(c.filled);
    rectangle.FgColor().Set(4);
    rectangle.LineWidth().Set(2);
    rectangle.DrawObject(*canvas_, 0);
    EXPECT_EQ(canvas_->GetPixel(10, 15), c.colour) << GetModelClassName(c.model);
    EXPECT_EQ(canvas_->GetPixel(20, 15), c.inside) << GetModelClassName(c.model);
  }
  // The renderer's line width comes back after the drawing.
  EXPECT_EQ(termA::LineWidth, widths[0]);
  EXPECT_EQ(termB::LineWidth, widths[1]);
  EXPECT_EQ(termC::LineWidthC, widths[2]);

  // A line in its colour.
  Use(ModelId::R700V4);
  Canvas(0);
  DGrLine line(DPoint(5, 5), DPoint(40, 5));
  line.FgColor().Set(9);
  line.DrawObject(*canvas_, 0);
  EXPECT_EQ(canvas_->GetPixel(20, 5), 9);
}

}  // namespace
