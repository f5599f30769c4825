// The diagram codecs: bodies Q, R, S and the second curve's extension T,
// round trips across one- and two-curve terminals, the checks and
// validate-all, the terminal-memory sizes and the fit to the screen.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "model/blocks/BlockTypes.h"
#include "model/blocks/graphic/DGrDiagram.h"
#include "terminal/models/ObjectProperties.h"
#include "tests/codec/ListCodecFixture.h"

namespace {

using codectest::ListCodecFixture;

constexpr int kDiagram = 34;

class DiagramCodecs : public ListCodecFixture {
 protected:
  void SetUp() override {
    RegisterModelBlocksTypes();
    ListCodecFixture::SetUp();
  }
  // A diagram of the current terminal at (10, 20), 100 by 50, on D10 and D20.
  std::unique_ptr<DGrDiagram> Make() {
    auto d = std::make_unique<DGrDiagram>();
    d->SetRowOrX(10);
    d->SetColOrY(20);
    d->SetWidth(100);
    d->SetHeight(50);
    d->m_YIO[0].FromString("D10");
    d->m_XIO[0].FromString("D20");
    return d;
  }
  bool ReadRecord(DGrDiagram& d, const RecordingFrame::Record& record) {
    EXPECT_TRUE(frame_.LoadRecord(record));
    return Codec(kDiagram).Read(frame_, d);
  }
  std::string N(int64_t v) { return std::to_string(v); }
};

TEST_F(DiagramCodecs, BodiesOfEachCodec) {
  Use(ModelId::QOV90_110);
  auto q = Make();
  // The plot area: Y labels of 3 characters on the left, half an X label on
  // the right, a label row under it.
  EXPECT_EQ(Entry(*q), (std::vector<std::string>{"10", "20", "109", "69", "29", "23", "102", "60", "10", "D10", "0",
                                                 "100", "20", "10", "D20", "0", "100", "20", "10", "0"}));
  EXPECT_EQ(Codec(kDiagram).GetRecordSize(*q), 50);

  Use(ModelId::R700V1);
  auto r = Make();
  const std::vector<std::string> bodyR = {
      "10", "20", "109", "69", N(model_->GetFontCode(r->Font())), "10", "D10", "0", "100", "20", "10", "D20", "0",
      "100", "20", "10", "0", "1", N(model_->GetDefaultBgColor()), N(model_->GetDefaultFgColor()),
      N(model_->GetDefaultPlotColor1()), "1", N(model_->GetDefaultGridColor())};
  EXPECT_EQ(Entry(*r), bodyR);

  Use(ModelId::R600V4);
  auto s = Make();
  // Fields 1 to 18 of body R; no frame on the R300 line.
  EXPECT_EQ(Entry(*s), (std::vector<std::string>{"10", "20", "109", "69", N(model_->GetFontCode(s->Font())), "10",
                                                 "D10", "0", "100", "20", "10", "D20", "0", "100", "20", "10", "0",
                                                 "0"}));

  Use(ModelId::R900V4);
  auto t = Make();
  t->m_RegCount[1].Set(7);
  t->m_YIO[1].FromString("D30");
  t->m_ValueForm[1].SetValue(2);
  t->m_CurveThickness.SetValue(2);
  t->m_Man[1].Set(true);
  t->m_GraphName[0].FromString("Flow");
  const std::vector<std::string> fields = Entry(*t);
  ASSERT_EQ(fields.size(), 37u);
  EXPECT_EQ(std::vector<std::string>(fields.begin() + 23, fields.end()),
            (std::vector<std::string>{"7", "D30", "", "1", N(model_->GetDefaultPlotColor2()), "1", "10", "10", "",
                                      "", "0", "1", "Flow", ""}));
}

TEST_F(DiagramCodecs, RoundTripsAcrossCurveCounts) {
  for (ModelId id : {ModelId::QOV90_110, ModelId::R700V2, ModelId::R300V1, ModelId::R900V1, ModelId::R910V5,
                     ModelId::R710V4}) {
    Use(id);
    auto sent = Make();
    sent->m_YMinValue.Set(-2.5);
    sent->m_XScaleTic.Set(5);
    sent->m_ValueForm[0].SetValue(2);
    sent->m_RegCount[0].Set(33);
    sent->m_Frame.SetValue(2);
    sent->m_XEditStep.Set(4);
    sent->m_GraphName[1].FromString("Second");
    const std::vector<std::string> entry = Entry(*sent);
    DGrDiagram received;
    ASSERT_TRUE(ReadRecord(received, frame_.GetRecords().at(0))) << GetModelClassName(id);
    EXPECT_EQ(Entry(received), entry) << GetModelClassName(id);
    EXPECT_EQ(received.m_YMinValue.Get(), -2.5);
    EXPECT_EQ(received.m_ValueForm[0].GetValue(), 2);
    EXPECT_EQ(received.m_RegCount[0].Get(), 33u);
  }
  // A one-curve record read on a two-curve terminal leaves the second curve
  // at its defaults.
  Use(ModelId::R700V1);
  auto one = Make();
  Entry(*one);
  const RecordingFrame::Record record = frame_.GetRecords().at(0);
  Use(ModelId::R900V1);
  DGrDiagram two;
  two.m_RegCount[1].Set(99);
  two.m_CurveThickness.SetValue(2);
  ASSERT_TRUE(ReadRecord(two, record));
  EXPECT_EQ(two.m_RegCount[1].Get(), 10u);
  EXPECT_EQ(two.m_CurveThickness.GetValue(), 1);
  EXPECT_EQ(two.m_YIO[0].GetAddress(), "D10");
  // An empty field of an R-series record keeps the default.
  DGrDiagram empty;
  ASSERT_TRUE(frame_.LoadRecord(RecordKind::TX, RecordingFrame::Body({"1", "2", "30", "40", "", ""})));
  ASSERT_TRUE(Codec(kDiagram).Read(frame_, empty));
  EXPECT_EQ(empty.m_RegCount[0].Get(), 10u);
  EXPECT_EQ(empty.GetRight(), 30);
}

TEST_F(DiagramCodecs, Checks) {
  Use(ModelId::R900V1);
  auto d = Make();
  Property* failing = nullptr;
  EXPECT_EQ(Validate(*d), 0);
  d->m_RegCount[0].Set(0);
  EXPECT_EQ(Validate(*d, &failing), 1003);
  EXPECT_EQ(failing, &d->m_RegCount[0]);
  d->m_RegCount[0].Set(5);
  d->m_ValueForm[1].SetValue(3);
  EXPECT_EQ(Validate(*d, &failing), 1005);
  EXPECT_EQ(failing, &d->m_ValueForm[1]);
  d->m_ValueForm[1].SetValue(1);
  d->m_XMinValue.Set(10);
  d->m_XMaxValue.Set(10);
  EXPECT_EQ(Validate(*d, &failing), 1046);
  EXPECT_EQ(failing, &d->m_XMinValue);
  d->m_XMinValue.Set(0);
  d->m_XMaxValue.Set(100);
  d->m_YMaxValue.Set(-1);
  EXPECT_EQ(Validate(*d, &failing), 1006);
  EXPECT_EQ(failing, &d->m_YMinValue);
  d->m_YMaxValue.Set(100);
  d->m_GraphName[1].StringProperty::FromString(std::string(41, 'n'));
  EXPECT_EQ(Validate(*d, &failing), 1013);
  EXPECT_EQ(failing, &d->m_GraphName[1]);
  d->m_GraphName[1].StringProperty::FromString(std::string(40, 'n'));
  EXPECT_EQ(Validate(*d), 0);
  d->m_XEditStep.Set(0);
  EXPECT_EQ(Validate(*d, &failing), 1003);
  EXPECT_EQ(failing, &d->m_XEditStep);
  d->m_XEditStep.Set(1);
  d->m_CurrentCurveIO.FromString("M5");
  EXPECT_EQ(Validate(*d, &failing), 1011);

  // A one-curve terminal does not check names, nor the operator's signals.
  Use(ModelId::R700V1);
  EXPECT_EQ(Codec(kDiagram).CheckPropertyValue(d->m_GraphName[1]), 1001);
  EXPECT_EQ(Validate(*d), 0);
  EXPECT_EQ(DGrDiagram::GetCurveCount(), 1);
  Use(ModelId::QOV90_110);
  d->m_Frame.SetValue(7);
  EXPECT_EQ(Codec(kDiagram).CheckPropertyValue(d->m_Frame), 1001);
  EXPECT_FALSE(Codec(kDiagram).IsPropertyActive(d->m_Frame));
}

TEST_F(DiagramCodecs, UsageAndSizes) {
  struct Case {
    ModelId model;
    bool man, grid, operatorSignals;
  };
  const Case cases[] = {
      {ModelId::QOV90_110, false, false, false}, {ModelId::R700V1, false, true, false},
      {ModelId::R300V1, false, false, false},    {ModelId::R900V1, true, true, true},
      {ModelId::R910V4, false, true, true},      {ModelId::R700V4, false, true, false},
  };
  for (const Case& c : cases) {
    Use(c.model);
    DGrDiagram d;
    EXPECT_EQ(Codec(kDiagram).IsPropertyActive(d.m_Man[0]), c.man) << GetModelClassName(c.model);
    EXPECT_EQ(Codec(kDiagram).IsPropertyActive(d.m_Grid), c.grid) << GetModelClassName(c.model);
    EXPECT_EQ(Codec(kDiagram).IsPropertyActive(d.m_CurrentCurveIO), c.operatorSignals) << GetModelClassName(c.model);
  }
  // 1 + what differs + the headers + 1.
  Use(ModelId::R700V1);
  DGrDiagram plain;
  EXPECT_EQ(Codec(kDiagram).GetRecordSize(plain), 3);
  plain.m_YIO[0].FromString("D1");
  plain.m_XMaxValue.Set(50);
  EXPECT_EQ(Codec(kDiagram).GetRecordSize(plain), 3 + 4 + 5);
  // Man counts where it is used; it is written everywhere.
  for (ModelId id : {ModelId::R900V4, ModelId::R910V4}) {
    Use(id);
    DGrDiagram d;
    d.m_Man[0].Set(true);
    EXPECT_EQ(Codec(kDiagram).GetRecordSize(d), id == ModelId::R900V4 ? 6 + 2 : 6) << GetModelClassName(id);
    EXPECT_EQ(Entry(d).at(33), "1");
  }
}

TEST_F(DiagramCodecs, FitsOnTheScreen) {
  for (ModelId id : {ModelId::QOV90_110, ModelId::R700V1, ModelId::R300V4, ModelId::R910V5}) {
    Use(id);
    TerminalScreenInfo* screen = model_->GetScreenInfo();
    DGrDiagram d;
    d.SetRect(DRect(screen->GetWidth() - 3, -5, screen->GetWidth() + 3, 1));
    EXPECT_LE(d.GetRight(), screen->GetWidth() - 1) << GetModelClassName(id);
    EXPECT_GE(d.GetColOrY(), 0) << GetModelClassName(id);
    EXPECT_GT(d.GetWidth(), 10) << GetModelClassName(id);
    EXPECT_GT(d.GetHeight(), 10) << GetModelClassName(id);
  }
}

TEST_F(DiagramCodecs, NeverSmallerThanTheRendererDrawsIt) {
  // The new diagram's scales need 10 pixels each way beside the margins of
  // 5 x 5 labels; a frame (not on the R300 line) takes 5 pixels a side.
  struct Case {
    ModelId model;
    int width, height;
  };
  const Case cases[] = {{ModelId::R700V1, 48, 33}, {ModelId::R300V4, 38, 23}, {ModelId::R910V5, 48, 33}};
  for (const Case& c : cases) {
    Use(c.model);
    const int screenWidth = model_->GetScreenInfo()->GetWidth(), screenHeight = model_->GetScreenInfo()->GetHeight();
    auto d = Make();
    d->SetRect(DRect(10, 20, 19, 24));
    EXPECT_EQ(d->GetRect(), DRect(10, 20, 10 + c.width - 1, 20 + c.height - 1)) << GetModelClassName(c.model);
    // Larger stays as it is.
    d->SetRect(DRect(10, 20, 69, 59));
    EXPECT_EQ(d->GetRect(), DRect(10, 20, 69, 59)) << GetModelClassName(c.model);
    // At the screen's corner: the minimum, moved back onto the screen.
    d->SetRect(DRect(screenWidth - 5, screenHeight - 5, screenWidth - 1, screenHeight - 1));
    EXPECT_EQ(d->GetRect(), DRect(screenWidth - c.width, screenHeight - c.height, screenWidth - 1, screenHeight - 1))
        << GetModelClassName(c.model);
    // A minimum wider than the screen gives the screen's width.
    d->m_XScaleTic.Set(0.1);
    d->SetRect(DRect(10, 20, 19, 24));
    EXPECT_EQ(d->GetColOrY(), 20) << GetModelClassName(c.model);
    EXPECT_EQ(d->GetRowOrX(), 0) << GetModelClassName(c.model);
    EXPECT_EQ(d->GetRight(), screenWidth - 1) << GetModelClassName(c.model);
  }
  // The QOV 90 110 has no minimum beyond a plot area that is not empty.
  Use(ModelId::QOV90_110);
  auto q = Make();
  q->SetRect(DRect(10, 20, 59, 49));
  EXPECT_EQ(q->GetRect(), DRect(10, 20, 59, 49));
}

}  // namespace
