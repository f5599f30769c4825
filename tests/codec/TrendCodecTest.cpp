// The trend codecs: record bodies A to F, the designed losses of the round
// trips, the checks and validate-all of each generation, the terminal-memory
// sizes, and the preview and fit of degenerate trends.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "codec/framework/CodecBases.h"
#include "model/blocks/BlockRules.h"
#include "model/blocks/BlockServices.h"
#include "model/blocks/graphic/InstrumentRules.h"
#include "model/blocks/DGraphicBlock.h"
#include "model/blocks/graphic/DGrTrend.h"
#include "model/core/DProject.h"
#include "model/core/EnumProperty.h"
#include "model/core/ErrorText.h"
#include "render/PixelBackEnd.h"
#include "render/TerminalCanvas.h"
#include "terminal/models/ObjectProperties.h"
#include "model/blocks/BlockTypes.h"
#include "tests/codec/ListCodecFixture.h"
#include "tests/model/contents/ContentsFixtures.h"

namespace {

using codectest::ListCodecFixture;

constexpr int kTrend = 54;

class TrendCodecs : public ListCodecFixture {
 protected:
  void SetUp() override {
    // As with the other fixtures, registration comes before the base set-up.
    RegisterModelBlocksTypes();
    ListCodecFixture::SetUp();
  }
  // A trend of the current terminal at (10, 20), 100 by 50, curve 1 on D10.
  std::unique_ptr<DGrTrend> Make() {
    auto trend = std::make_unique<DGrTrend>();
    trend->SetRowOrX(10);
    trend->SetColOrY(20);
    // Width and height are counts of pixels while the records carry the last pixel: 10 + 100 - 1 =
    // 109 and 20 + 50 - 1 = 69 in the bodies below.
    trend->SetWidth(100);
    trend->SetHeight(50);
    trend->m_IO[0].FromString("D10");
    return trend;
  }
  // The answer is that of the terminal last chosen with Use, so the same property may pass on one
  // line and fail on the next.
  int Check(const Property& p) { return Codec(kTrend).CheckPropertyValue(p); }
  std::string N(int value) { return std::to_string(value); }
};

TEST_F(TrendCodecs, QovBodies) {
  Use(ModelId::QOV90_100);
  auto trend = Make();
  // The plot area: a half time label (5 cells) in from each side, the right
  // labels of 3 characters.
  const std::vector<std::string> a = {"10", "20", "109", "69", "22", "23", "91", "61", "0", "0", "100", "10", "100",
                                      "240", "2", "20", "10", "120", "30", "D10", "0", "", "0", "0", "0"};
  EXPECT_EQ(Entry(*trend), a);
  EXPECT_EQ(Codec(kTrend).GetRecordSize(*trend), 1258);

  Use(ModelId::QOV90_110);
  auto named = Make();
  named->m_EnableIO.FromString("M4");
  named->m_Name.FromString("TEMP");
  // The newer terminal keeps the older body as it is and appends two fields, the enabling signal
  // before the name.
  std::vector<std::string> b = a;
  b.push_back("M4");
  b.push_back("TEMP");
  EXPECT_EQ(Entry(*named), b);
  // The size does not follow the length of the body: two more fields are sent than on QOV 90 100,
  // yet 70 is counted here against 1258 there.
  EXPECT_EQ(Codec(kTrend).GetRecordSize(*named), 70);
}

TEST_F(TrendCodecs, RSeriesBodies) {
  Use(ModelId::R700V1);
  auto trend = Make();
  // The colours are asked of the model because their defaults belong to the terminal; fixed
  // numbers would tie the test to one palette.
  const std::vector<std::string> c = {
      "0", "10", "20", "109", "69", "0", "0", "100", "10", "100", "240", "2", "20", "10", "120", "30", "D10", "",
      "0", "0", "1", "1", "0", "1", "1", "", "", N(model_->GetDefaultBgColor()), N(model_->GetDefaultFgColor()),
      N(model_->GetDefaultGridColor()), N(model_->GetDefaultPlotColor1()), N(model_->GetDefaultPlotColor2())};
  EXPECT_EQ(Entry(*trend), c);

  struct Case {
    ModelId model;
    size_t fields;
    size_t erase;  // the index of EraseTrendDataIO, 0 for none
  };
  // The counts build on each other. 32 fields serve two curves; four more curves bring 4 * 4 = 16,
  // and the sample limit, its signal and the two range signals make 52. EraseTrendDataIO is the
  // 53rd, at index 52. The R300 body stops at 23, and the R600 adds 8 to that.
  const Case cases[] = {
      {ModelId::R710V1_20, 32, 0}, {ModelId::R700V2, 52, 0}, {ModelId::R900V1, 52, 0}, {ModelId::R700V4, 53, 52},
      {ModelId::R910V5, 53, 52},   {ModelId::R300V4, 23, 0}, {ModelId::R600V5, 31, 30},
  };
  for (const Case& k : cases) {
    Use(k.model);
    auto t = Make();
    t->m_EraseTrendDataIO.FromString("M9");
    t->m_IO[3].FromString("D40");
    const std::vector<std::string> fields = Entry(*t);
    EXPECT_EQ(fields.size(), k.fields) << GetModelClassName(k.model);
    if (k.erase) { EXPECT_EQ(fields.at(k.erase), "M9") << GetModelClassName(k.model); }
    // Curve 4 travels only to six-curve terminals.
    EXPECT_EQ(std::count(fields.begin(), fields.end(), "D40"), k.fields >= 52 ? 1 : 0) << GetModelClassName(k.model);
  }
}

// Bodies D (six curves), E (the R300 line) and F (the R600 line), field by
// field, with every field past the common head set apart.
TEST_F(TrendCodecs, SixCurveAndSmallModelBodies) {
  using Fields = std::vector<std::string>;
  // The nine fields that all three bodies begin with. The font code is taken from the model, so
  // this must be called after Use.
  auto head = [&](DGrTrend& t) {
    return Fields{"0", "10", "20", "109", "69", N(model_->GetFontCode(t.Font())), "0", "100", "10"};
  };
  // Thirteen fields for the time scale and the first two curves. The curves go by kind, not by
  // curve: both signals, both offsets (0.5, 0), then both gains (1, 2). The list is fixed and
  // matches what setCommon enters.
  auto scales = [](Fields f) {
    for (const char* s : {"240", "2", "20", "10", "120", "30", "D10", "D11", "0.5", "0", "1", "2", "0"}) f.push_back(s);
    return f;
  };
  // The new fields get values that tell them apart, on every model, even where a body has no room
  // for them. In this way a field sent by mistake turns up as an extra entry.
  auto setCommon = [](DGrTrend& t) {
    t.m_IO[1].FromString("D11");
    t.m_Offset[0].Set(0.5);
    t.m_Gain[1].Set(2);
    t.m_Name.FromString("LEVEL");
    t.m_XSampleCount.Set(90);
    t.m_EnableIO.FromString("M1");
    t.m_SampleFullLimit.Set(80);
    t.m_SampleFullIO.FromString("M2");
    t.m_YMinValueIO.FromString("D40");
    t.m_YMaxValueIO.FromString("D41");
    t.m_EraseTrendDataIO.FromString("M9");
    // Signal, offset, gain and colour of a curve are all derived from its index: curve index 2 has
    // D22, 2, 12 and 2.
    for (int c = 2; c < 6; ++c) {
      t.m_IO[c].FromString("D" + std::to_string(20 + c));
      t.m_Offset[c].Set(c);
      t.m_Gain[c].Set(10 + c);
      t.m_PlotColor[c].Set(c);
    }
  };

  Use(ModelId::R700V4);
  auto d = Make();
  setCommon(*d);
  Fields bodyD = head(*d);
  // The sample count stands between head and scales in this body. The R600 sends it in its tail,
  // behind the name, and the R300 not at all.
  bodyD.push_back("90");
  bodyD = scales(bodyD);
  for (const std::string& s :
       {N(d->m_Frame.GetValue()), N(d->m_Grid.Get()), std::string("M1"), std::string("LEVEL"),
        N(model_->GetDefaultBgColor()), N(model_->GetDefaultFgColor()), N(model_->GetDefaultGridColor()),
        N(model_->GetDefaultPlotColor1()), N(model_->GetDefaultPlotColor2())})
    bodyD.push_back(s);
  // The four further curves are again grouped by kind: signals, offsets, gains, colours. Whoever
  // adds a curve has to lengthen four groups, not append one.
  for (const char* s : {"D22", "D23", "D24", "D25", "2", "3", "4", "5", "12", "13", "14", "15", "2", "3", "4", "5",
                        "80", "M2", "D40", "D41", "M9"})
    bodyD.push_back(s);
  EXPECT_EQ(Entry(*d), bodyD);

  // Bodies E and F: the same head without the sample count, then F's tail.
  struct Small {
    ModelId model;
    Fields tail;
  };
  const Small smalls[] = {{ModelId::R300V4, {}},
                          {ModelId::R600V5, {"LEVEL", "90", "M1", "80", "M2", "D40", "D41", "M9"}}};
  for (const Small& c : smalls) {
    Use(c.model);
    auto t = Make();
    setCommon(*t);
    Fields body = scales(head(*t));
    // The R300 body ends with the frame, so its tail is empty; the R600 goes on from here.
    body.push_back(N(t->m_Frame.GetValue()));
    body.insert(body.end(), c.tail.begin(), c.tail.end());
    EXPECT_EQ(Entry(*t), body) << GetModelClassName(c.model);
  }
}

TEST_F(TrendCodecs, RoundTripsAndTheirLosses) {
  // QOV ranges and scales travel whole.
  Use(ModelId::QOV90_110);
  auto qov = Make();
  qov->m_MinValue.Set(-5);
  // The fraction is cut off, not rounded: 50.7 comes back as 50, and the division of 2.5 as 2.
  qov->m_MaxValue.Set(50.7);
  qov->m_ScaleDiv.Set(2.5);
  qov->m_YScale.SetValue(4);
  qov->m_ValueForm.SetValue(2);
  qov->m_XSampleInt.FromString("01:02:03");
  qov->m_Name.FromString("LEVEL");
  // Called for its effect: it writes the record that ReadBack then reads, so nothing may be
  // written in between.
  Entry(*qov);
  DGrTrend back;
  ASSERT_TRUE(ReadBack(back));
  EXPECT_EQ(back.m_MinValue.Get(), -5);
  EXPECT_EQ(back.m_MaxValue.Get(), 50);
  EXPECT_EQ(back.m_ScaleDiv.Get(), 2);
  EXPECT_EQ(back.m_YScale.GetValue(), 4);
  EXPECT_EQ(back.m_ValueForm.GetValue(), 2);
  EXPECT_EQ(back.m_XSampleInt.GetText(), "01:02:03");
  EXPECT_EQ(back.m_IO[0].GetAddress(), "D10");
  EXPECT_EQ(back.m_Name.GetText(), "LEVEL");
  // The record holds the right edge, not the width, and the reader has to turn it back without
  // being off by one.
  EXPECT_EQ(back.GetRight(), 109);

  for (ModelId id : {ModelId::R700V1, ModelId::R700V4, ModelId::R700V5, ModelId::R300V1, ModelId::R600V4}) {
    Use(id);
    auto sent = Make();
    sent->m_MinValue.Set(-5.5);
    sent->m_Gain[1].Set(2.5);
    sent->m_Frame.SetValue(2);
    sent->m_IO[1].FromString("D11");
    sent->m_IO[4].FromString("D14");
    sent->m_TimeScaleTic.FromString("00:00:20");
    const std::vector<std::string> entry = Entry(*sent);
    DGrTrend received;
    ASSERT_TRUE(ReadBack(received)) << GetModelClassName(id);
    // The received trend is written again and the two bodies are compared. This covers every field
    // that travels without naming it, and properties that do not travel do not disturb it.
    EXPECT_EQ(Entry(received), entry) << GetModelClassName(id);
    // Unlike on the QOV terminals, the fraction survives.
    EXPECT_EQ(received.m_MinValue.Get(), -5.5);
    // Curves past the terminal's count are not sent and stay in the object.
    EXPECT_EQ(received.m_IO[4].GetAddress(), id == ModelId::R700V4 || id == ModelId::R700V5 ? "D14" : "");
    EXPECT_EQ(sent->m_IO[4].GetAddress(), "D14");
  }
  // An R-series record that ends early keeps the defaults of the rest.
  Use(ModelId::R700V4);
  DGrTrend shortRecord;
  shortRecord.m_Name.FromString("OLD");
  // An R-series body has one field before the position, so these five give left 1, top 2, right 50
  // and bottom 60.
  ASSERT_TRUE(frame_.LoadRecord(RecordKind::TX, RecordingFrame::Body({"3", "1", "2", "50", "60"})));
  ASSERT_TRUE(Codec(kTrend).Read(frame_, shortRecord));
  EXPECT_EQ(shortRecord.GetRight(), 50);
  // The old name goes, since the default of a missing name is an empty one, and the sample count
  // returns to 100.
  EXPECT_EQ(shortRecord.m_Name.GetText(), "");
  EXPECT_EQ(shortRecord.m_XSampleCount.Get(), 100u);
}

TEST_F(TrendCodecs, AQovRecordThatEndsEarlyIsReadWithNothingForTheFieldsItLacks) {
  // The QOV readers store what they read, an absent field as an empty one:
  // 0 for a number, an empty text.
  for (ModelId id : {ModelId::QOV90_100, ModelId::QOV90_110}) {
    Use(id);
    DGrTrend qovShort;
    // Values that differ from what an absent field gives, so that it shows which properties the
    // reader writes.
    qovShort.m_Name.FromString("OLD");
    qovShort.m_IO[0].FromString("D10");
    qovShort.m_XSampleCount.Set(300);
    // The same five fields as in the R-series case above, but a QOV body begins with the position:
    // left 3, top 1, right 2, bottom 50. The 60 already belongs to the plot area.
    ASSERT_TRUE(frame_.LoadRecord(RecordKind::TX, RecordingFrame::Body({"3", "1", "2", "50", "60"})));
    EXPECT_TRUE(Codec(kTrend).Read(frame_, qovShort)) << GetModelClassName(id);
    EXPECT_EQ(qovShort.GetRowOrX(), 3) << GetModelClassName(id);
    EXPECT_EQ(qovShort.GetBottom(), 50) << GetModelClassName(id);
    EXPECT_EQ(qovShort.m_XSampleCount.Get(), 0u) << GetModelClassName(id);
    EXPECT_EQ(qovShort.m_IO[0].GetAddress(), "") << GetModelClassName(id);
    // The scale is the exception among the numbers: it ends at 1, not at 0.
    EXPECT_EQ(qovShort.m_YScale.GetValue(), 1) << GetModelClassName(id);
    EXPECT_EQ(qovShort.m_XSampleInt.GetText(), "00:00:00") << GetModelClassName(id);
    // The body of QOV 90 100 has no name field, so its reader never touches the name and OLD
    // remains.
    EXPECT_EQ(qovShort.m_Name.GetText(), id == ModelId::QOV90_110 ? "" : "OLD") << GetModelClassName(id);
  }
}

TEST_F(TrendCodecs, PropertyChecks) {
  struct Case {
    ModelId model;
    const char* key;
    const char* text;
    int code;
  };
  // 1001 is the answer where the terminal has no such property: D3 as SampleFullIO gives 1001 on
  // R700 V1, and 1009, the wrong kind of signal, on V4. Limits are tried on both sides: 4800 and
  // 4801 samples, or 13000 and 13001 on R700 V5. Zero time is refused for the sample interval but
  // allowed for the tics, and 25 hours pass on the R-series alone.
  const Case cases[] = {
      {ModelId::QOV90_110, "Name", "DATABUFF", 1077}, {ModelId::R700V4, "Name", "DATABUFF", 1077},
      {ModelId::QOV90_100, "Name", "DATABUFF", 1001}, {ModelId::R700V4, "Name", "AB_12", 0},
      {ModelId::R700V4, "Name", "A.B", 1040},         {ModelId::R700V4, "Name", "ABCDEFGHI", 1013},
      {ModelId::R700V4, "Name", "", 1037},            {ModelId::QOV90_110, "Name", "", 0},
      {ModelId::R700V4, "XSampleCount", "4800", 0},   {ModelId::R700V4, "XSampleCount", "4801", 1004},
      {ModelId::R700V4, "XSampleCount", "0", 1018},   {ModelId::R700V5, "XSampleCount", "13000", 0},
      {ModelId::R700V5, "XSampleCount", "13001", 1004}, {ModelId::R700V1, "XSampleInt", "00:00:00", 1043},
      {ModelId::QOV90_110, "XSampleInt", "25:00:00", 1043}, {ModelId::R700V1, "XSampleInt", "25:00:00", 0},
      {ModelId::R700V1, "TimeScaleTic", "00:00:00", 0}, {ModelId::R700V1, "TimeScaleTic", "1:60:00", 1043},
      {ModelId::R700V1, "TimeScaleTic", "1:2:3:4", 1043}, {ModelId::R700V4, "EnableIO", "D3", 1009},
      {ModelId::QOV90_100, "EnableIO", "D3", 1001},   {ModelId::R700V4, "YScale", "5", 1005},
      {ModelId::QOV90_100, "Frame", "2", 1001},       {ModelId::R700V1, "Frame", "2", 0},
      {ModelId::R700V4, "SampleFullIO", "D3", 1009},  {ModelId::R700V1, "SampleFullIO", "D3", 1001},
      {ModelId::R700V4, "IO", "D3L", 1051},           {ModelId::R700V4, "IO", "M3", 1011},
      {ModelId::R700V4, "IO", "D3", 0},               {ModelId::QOV90_100, "ValueForm", "2", 1001},
      {ModelId::QOV90_100, "ValueForm", "3", 1005},   {ModelId::R700V4, "ValueForm", "1", 1001},
  };
  for (const Case& c : cases) {
    Use(c.model);
    DGrTrend trend;
    // IO is an array of curves and needs an index. The comparison goes through string_view because
    // comparing the pointers would compare addresses, not letters.
    Property* p = FindObjectProperty(trend, c.key, std::string_view(c.key) == "IO" ? 0 : -1);
    ASSERT_NE(p, nullptr) << c.key;
    // Choices and counts are set by number; the rest goes in as text, the way a user would type
    // it.
    if (std::string_view(c.key) == "ValueForm" || std::string_view(c.key) == "YScale" ||
        std::string_view(c.key) == "Frame" || std::string_view(c.key) == "XSampleCount")
      SetPropertyNumber(*p, std::atoi(c.text));
    else
      p->SetAndGetText(c.text);
    EXPECT_EQ(Check(*p), c.code) << GetModelClassName(c.model) << " " << c.key << " " << c.text;
  }
  // A valid time text is kept in its normal form.
  Use(ModelId::R700V1);
  DGrTrend trend;
  // The qualified call runs the base version and not the property's own, so that the unpadded text
  // is what gets stored before the check.
  trend.m_XSampleInt.CodecTextProperty::FromString("1:2:3");
  EXPECT_EQ(Check(trend.m_XSampleInt), 0);
  EXPECT_EQ(trend.m_XSampleInt.GetText(), "01:02:03");
  // A lone number counts as hours, and the blanks around it are dropped: the result is two hours,
  // not two seconds.
  trend.m_TimeScaleDiv.CodecTextProperty::FromString(" 2 ");
  EXPECT_EQ(Check(trend.m_TimeScaleDiv), 0);
  EXPECT_EQ(trend.m_TimeScaleDiv.GetText(), "02:00:00");
  // Usage by generation.
  EXPECT_TRUE(Codec(kTrend).IsPropertyActive(trend.m_Grid));
  EXPECT_FALSE(Codec(kTrend).IsPropertyActive(trend.m_EraseTrendDataIO));
  Use(ModelId::R300V1);
  // Whether a property is in use depends on the terminal alone, so one trend answers for all of
  // them. The R300 has neither sample count nor plot colours, in line with its short body.
  EXPECT_FALSE(Codec(kTrend).IsPropertyActive(trend.m_XSampleCount));
  EXPECT_FALSE(Codec(kTrend).IsPropertyActive(trend.m_PlotColor[0]));
  Use(ModelId::R600V5);
  EXPECT_TRUE(Codec(kTrend).IsPropertyActive(trend.m_EraseTrendDataIO));
  EXPECT_FALSE(Codec(kTrend).IsPropertyActive(trend.m_Grid));
}

TEST_F(TrendCodecs, EqualNamesInTwoBlocks) {
  contentstest::FakeProject project;
  project.blocks = project.Own(new DBlockContainer);
  // The name check reaches the other trends through the project in the context, so the project has
  // to be set before any name is checked.
  context_.SetProject(project.Handle());
  DGrTrend* trends[2] = {new DGrTrend, new DGrTrend};
  for (int b = 0; b < 2; ++b) {
    auto* block = new DGraphicBlock(b + 1);
    block->AddTail(trends[b]);
    project.blocks->AddTail(block);
    trends[b]->m_Name.Set("T1");
  }
  // Both fail on the R-series; the QOV 90 110 names are checked alone.
  Use(ModelId::R700V4);
  // Both trends are refused, not just the second. The check compares with every other trend and
  // knows no first owner of a name.
  for (DGrTrend* trend : trends) EXPECT_EQ(Check(trend->m_Name), 1055);
  // The R300 body carries no name, yet equal names are still refused there.
  Use(ModelId::R300V1);
  EXPECT_EQ(Check(trends[0]->m_Name), 1055);
  Use(ModelId::QOV90_110);
  EXPECT_EQ(Check(trends[0]->m_Name), 0);
  trends[1]->m_Name.Set("T2");
  Use(ModelId::R700V4);
  EXPECT_EQ(Check(trends[0]->m_Name), 0);
  // The project is a local object. The context must let go of it before it is destroyed, or later
  // tests would follow a dangling pointer.
  context_.SetProject(nullptr);
}

// One trend is carried through the steps, and each change stays in force for the next. Steps
// cannot be reordered without looking at the values left by those before them.
TEST_F(TrendCodecs, ValidateAll) {
  Use(ModelId::R700V4);
  Property* failing = nullptr;
  auto trend = Make();
  EXPECT_EQ(Validate(*trend, &failing), 1037);  // the R-series name their trends
  EXPECT_EQ(failing, &trend->m_Name);
  trend->m_Name.FromString("T1");
  EXPECT_EQ(Validate(*trend), 0);
  trend->m_MinValue.Set(100);
  trend->m_MaxValue.Set(100);
  // A range of nothing, 100 to 100, has its own code; a maximum below the minimum gives 1006. The
  // analog numbers of the text blocks accept equal limits, a trend does not.
  EXPECT_EQ(Validate(*trend, &failing), 1046);
  EXPECT_EQ(failing, &trend->m_MinValue);
  trend->m_MaxValue.Set(50);
  EXPECT_EQ(Validate(*trend, &failing), 1006);
  trend->m_MinValue.Set(0);
  // Ten seconds are too short for the default tic. The tic is blamed, not the range that was just
  // changed.
  trend->m_XTimeRange.FromString("00:00:10");
  EXPECT_EQ(Validate(*trend, &failing), 1048);
  EXPECT_EQ(failing, &trend->m_TimeScaleTic);
  // Too many time divisions or tics: the text is set, 1071 answered.
  trend->m_XTimeRange.FromString("23:00:00");
  trend->m_TimeScaleTic.FromString("00:00:00");
  // 23 hours hold 82,800 seconds, so one division per second is far too many. The tic is set to
  // zero just before, which takes it out of the check and leaves the division as the cause.
  trend->m_TimeScaleDiv.FromString("00:00:01");
  EXPECT_EQ(Validate(*trend, &failing), 1071);
  EXPECT_EQ(failing, &trend->m_TimeScaleDiv);
  EXPECT_EQ(ErrorTextCopy(), "The combination of X Time Range & X Time Scale ticks gives too many scale divisions");
  trend->m_TimeScaleTic.FromString("00:00:01");
  trend->m_TimeScaleDiv.FromString("00:00:00");
  EXPECT_EQ(Validate(*trend, &failing), 1071);
  EXPECT_EQ(ErrorTextCopy(), "The combination of X Time Range & X Time Scale div gives too many scale ticks");
  // A curve's address is checked first, the name where it is used.
  trend->m_IO[1].FromString("M2");
  EXPECT_EQ(Validate(*trend, &failing), 1011);
  EXPECT_EQ(failing, &trend->m_IO[1]);

  // On a QOV terminal a logarithmic trend ends the run with 1001.
  Use(ModelId::QOV90_110);
  auto qov = Make();
  qov->m_ValueForm.SetValue(2);
  // The maximum is now below the minimum as well, yet the value form is what must be reported.
  qov->m_MaxValue.Set(-1);
  EXPECT_EQ(Validate(*qov, &failing), 1001);
  EXPECT_EQ(failing, &qov->m_ValueForm);
}

TEST_F(TrendCodecs, TerminalMemorySizes) {
  // The history makes up most of the size and counts once per curve: two curves on R600 V4 give 3
  // + 2 * 19 + 2 * 1288 = 2617. The R300 counts no history, so a curve brings it to just 3 + 7 =
  // 10.
  struct Case {
    ModelId model;
    int curves;
    int size;
  };
  // 1 + what differs + the headers + 1 + the history of the curves.
  const Case cases[] = {
      {ModelId::R700V1, 0, 3},       {ModelId::R700V1, 1, 3 + 4 + 1288},  {ModelId::R700V2, 0, 6},
      {ModelId::R700V2, 1, 6 + 7 + 1318}, {ModelId::R300V1, 1, 3 + 7},   {ModelId::R600V4, 2, 3 + 2 * 19 + 2 * 1288},
  };
  for (const Case& c : cases) {
    Use(c.model);
    DGrTrend trend;
    for (int i = 0; i < c.curves; ++i) trend.m_IO[i].FromString("D" + std::to_string(10 + i));
    EXPECT_EQ(Codec(kTrend).GetRecordSize(trend), c.size) << GetModelClassName(c.model) << " " << c.curves;
  }
}

TEST_F(TrendCodecs, DegenerateTrendsPreviewAndFit) {
  // No time range, or one shorter than a tic or division: drawn without the
  // time axis and grid, never divided by.
  CTerminalColorCanvas canvas(320, 240, 0);
  RasterWindow window{&canvas};
  // The raster targets are global and have to point at the canvas before anything is drawn.
  SetRasterTarget(&canvas);
  SetRasterWindowTarget(&window);
  for (ModelId id : {ModelId::QOV90_100, ModelId::R700V1, ModelId::R700V4, ModelId::R300V1}) {
    Use(id);
    for (const char* range : {"00:00:00", "00:00:05"}) {
      auto trend = Make();
      trend->m_XTimeRange.FromString(range);
      trend->m_Grid.Set(true);
      // Resets the record of changes, so that IsChanged speaks for the next drawing alone and not
      // for an earlier pass of the loop.
      canvas.ResetDirtyRect();
      // Casting the reference throws if the codec has no drawing rules, which fails the test
      // instead of passing over the model.
      dynamic_cast<ObjectDrawRules&>(Codec(kTrend)).DrawObject(canvas, *trend, 0);
      EXPECT_TRUE(canvas.IsChanged()) << GetModelClassName(id) << " " << range;
    }
    // One division over the range on plots from none to a few pixels wide:
    // a grid step of 0 pixels.
    for (int width = 20; width <= 80; ++width) {
      auto trend = Make();
      trend->SetWidth(width);
      // Range, division and tic are all one minute, so the checks for a range shorter than a tic
      // do not apply and the narrow plot itself is put to the test.
      for (DurationProperty* p : {&trend->m_XTimeRange, &trend->m_TimeScaleDiv, &trend->m_TimeScaleTic})
        p->FromString("00:01:00");
      trend->m_Grid.Set(true);
      canvas.ResetDirtyRect();
      dynamic_cast<ObjectDrawRules&>(Codec(kTrend)).DrawObject(canvas, *trend, 0);
      EXPECT_TRUE(canvas.IsChanged()) << GetModelClassName(id) << " " << width;
    }
  }
  // Canvas and window are locals of this test, so the global targets must not outlive them.
  SetRasterTarget(nullptr);
  SetRasterWindowTarget(nullptr);
  // A trend too small for its plot area is enlarged until it has one, and
  // kept on the screen.
  for (ModelId id : {ModelId::QOV90_100, ModelId::R700V1, ModelId::R700V4, ModelId::R600V4}) {
    Use(id);
    TerminalScreenInfo* screen = model_->GetScreenInfo();
    DGrTrend trend;
    // The rectangle begins 4 pixels before the corner of the screen and runs 10 past it. It has to
    // grow and also move to the left and up, and the last pixel allowed is the screen size minus
    // 1.
    trend.SetRect(DRect(screen->GetWidth() - 4, screen->GetHeight() - 4, screen->GetWidth() + 10,
                        screen->GetHeight() + 10));
    EXPECT_LE(trend.GetRight(), screen->GetWidth() - 1) << GetModelClassName(id);
    EXPECT_LE(trend.GetBottom(), screen->GetHeight() - 1) << GetModelClassName(id);
    EXPECT_GT(trend.GetWidth(), 20) << GetModelClassName(id);
  }
}

TEST_F(TrendCodecs, TheQueriesOfTheDialogAndTheProjectTest) {
  Use(ModelId::R700V1);
  DGrTrend trend;
  dynamic_cast<HookedRecordCodec&>(Codec(kTrend)).ApplyDefaultSize(trend);
  EXPECT_EQ(trend.GetWidth(), 100);
  EXPECT_EQ(trend.GetHeight(), 50);
  // The count is static and belongs to the current terminal, so no trend is needed to ask for it.
  EXPECT_EQ(DGrTrend::GetChannelCount(), 2);
  Use(ModelId::R900V5);
  EXPECT_EQ(DGrTrend::GetChannelCount(), 6);
  for (ModelId id : {ModelId::R200V4, ModelId::QOV50_300, ModelId::R50V1}) {
    Use(id);
    EXPECT_EQ(model_->GetCodecForType(kTrend), nullptr) << GetModelClassName(id);
  }
  // The project test asks the trend codec for the project's limit.
  const struct {
    ModelId model;
    int maxTrends;
  } limits[] = {{ModelId::R300V1, 10}, {ModelId::R600V4, 10}, {ModelId::R700V4, 0}, {ModelId::QOV90_110, 0}};
  for (const auto& c : limits) {
    Use(c.model);
    const RecordCodec* rules = model_->GetCodecForType(kTrend);
    ASSERT_NE(rules, nullptr) << GetModelClassName(c.model);
    // The limit is asked of the plain codec type, without a cast to trend rules, so the project
    // test can treat the trend codec like any other.
    EXPECT_EQ(rules->GetMaxTrends(), c.maxTrends) << GetModelClassName(c.model);
  }
}

TEST_F(TrendCodecs, TheDialogFindsItsQuestionsOnTheCodec) {
  // Curves, the whole-number layout of the first generation, and the codec's
  // check of a probe: the QOV codecs take value form 1 only, the R-series
  // have no value form to check.
  const struct {
    ModelId model;
    int curves;
    bool firstGeneration;
    int valueForm2;
  } rows[] = {{ModelId::QOV90_100, 2, true, 1001},
              {ModelId::QOV90_110, 2, true, 1001},
              {ModelId::R700V1, 2, false, 1001},
              {ModelId::R900V5, 6, false, 1001}};
  for (const auto& c : rows) {
    Use(c.model);
    auto* rules = RulesOf<TrendDialogRules>(model_->GetCodecForType(kTrend));
    ASSERT_NE(rules, nullptr) << GetModelClassName(c.model);
    EXPECT_EQ(rules->GetCurveCount(), c.curves) << GetModelClassName(c.model);
    EXPECT_EQ(rules->UsesFirstGenerationDialog(), c.firstGeneration) << GetModelClassName(c.model);
    EXPECT_EQ(rules->GetMaxNameLength(), 8u);
    DGrTrend trend;
    // The dialog tries a value on a probe made from the property, so a refused value never reaches
    // the trend itself.
    auto probe = trend.m_ValueForm.MakeProbe();
    auto& form = static_cast<EnumProperty&>(*probe);
    form.SetValue(2);
    EXPECT_EQ(rules->ValidateProperty(*probe), c.valueForm2) << GetModelClassName(c.model);
    // 7 is outside the list of forms. The QOV codecs say so with 1005, whereas the R-series
    // answers 1001 as before, because it does not look at the value.
    form.SetValue(7);
    EXPECT_EQ(rules->ValidateProperty(*probe), c.firstGeneration ? 1005 : 1001) << GetModelClassName(c.model);
  }
  Use(ModelId::R200V4);
  // This model has no trend codec, so RulesOf is given null here and must pass it on.
  EXPECT_EQ(RulesOf<TrendDialogRules>(model_->GetCodecForType(kTrend)), nullptr);
}

}  // namespace
