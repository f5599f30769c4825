// The analog object codecs: the entries of every generation field by field,
// round trips with their designed losses, damaged records, the checks, the
// terminal-memory sizes and the geometry sent to the QOV terminals.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "codec/framework/CodecBases.h"
#include "model/blocks/graphic/AnalogInstruments.h"
#include "model/blocks/graphic/CharacterFields.h"
#include "model/blocks/graphic/DGrAnaFill.h"
#include "model/core/ObjectTypeTable.h"
#include "terminal/models/ObjectProperties.h"
#include "model/blocks/BlockTypes.h"
#include "tests/codec/ListCodecFixture.h"

namespace {

using codectest::ListCodecFixture;

class AnalogCodecs : public ListCodecFixture {
 protected:
  void SetUp() override {
    RegisterModelBlocksTypes();
    ListCodecFixture::SetUp();
  }
  // A new object of the type on the current terminal, at (10, 20) with the
  // size given (0: as made), on signal D10 with font code 2.
  std::unique_ptr<DGrObject> Make(int type, int width = 0, int height = 0) {
    std::unique_ptr<DGrObject> object(dynamic_cast<DGrObject*>(TypeTableFindFactory(type)));
    object->SetRowOrX(10);
    object->SetColOrY(20);
    if (width) object->SetWidth(width);
    if (height) object->SetHeight(height);
    FindObjectProperty(*object, "IO")->SetAndGetText("D10");
    if (Property* font = FindObjectProperty(*object, "Font")) model_->SetFontFromCode(2, *font);
    return object;
  }
  bool ReadFields(DBase& object, std::initializer_list<std::string_view> fields) {
    EXPECT_TRUE(frame_.LoadRecord(RecordKind::TX, RecordingFrame::Body(fields)));
    return Codec(object.GetTypeId()).Read(frame_, object);
  }
  void Set(DBase& object, const char* key, double value) {
    Property* p = FindObjectProperty(object, key);
    ASSERT_NE(p, nullptr) << key;
    if (auto* d = dynamic_cast<DoubleProperty*>(p))
      d->Set(value);
    else
      SetPropertyNumber(*p, static_cast<int64_t>(value));
  }
  std::string Text(const DBase& object, const char* key) { return FindObjectProperty(object, key)->GetText(); }
};

constexpr int kNumeric = 26, kBar = 24, kVU = 29, kSlide = 27, kMeter = 28, kFill = 25;

TEST_F(AnalogCodecs, EntriesOfEachGeneration) {
  struct Case {
    ModelId model;
    int type;
    int width, height;
    std::vector<std::string> fields;
  };
  const Case cases[] = {
      {ModelId::QOV90_100, kNumeric, 0, 0,
       {"10", "20", "D10", "0", "-32768", "32767", "0", "1", "5", "0", "0", "0", "0", "2", "0"}},
      {ModelId::R700V1, kNumeric, 0, 0,
       {"10", "20", "D10", "0", "-32768", "32767", "0", "1", "5", "0", "0", "0", "0", "2", "1", "3", "0", "0"}},
      {ModelId::R300V1, kNumeric, 0, 0,
       {"10", "20", "D10", "0", "-32768", "32767", "0", "1", "5", "0", "0", "0", "0", "2", "0", "0"}},
      // The QOV bar area: a scale left of an upward bar, labels of 3 characters.
      {ModelId::QOV90_110, kBar, 45, 100,
       {"10", "20", "54", "119", "29", "22", "54", "117", "D10", "0", "0", "100", "20", "10", "0", "1", "0", "1",
        "1", "0", "0", "0"}},
      {ModelId::R700V1, kBar, 45, 100,
       {"10", "20", "54", "119", "2", "D10", "0", "0", "100", "20", "10", "0", "1", "0", "1", "1", "0", "1", "3",
        "0", "7"}},
      {ModelId::R300V1, kBar, 45, 100,
       {"10", "20", "54", "119", "2", "D10", "0", "0", "100", "20", "10", "0", "1", "0", "1", "1", "2", "0", "0"}},
      {ModelId::QOV90_100, kVU, 93, 49,
       {"10", "20", "102", "68", "23", "33", "89", "58", "D10", "0", "0", "100", "20", "10", "0", "1", "0", "1"}},
      {ModelId::R700V4, kVU, 93, 49,
       {"10", "20", "102", "68", "2", "D10", "0", "0", "100", "20", "10", "0", "1", "1", "7", "0", "4"}},
      {ModelId::R600V4, kVU, 93, 49,
       {"10", "20", "102", "68", "2", "D10", "0", "0", "100", "20", "10", "0", "1", "1"}},
      {ModelId::QOV90_100, kSlide, 40, 100,
       {"10", "20", "49", "119", "33", "33", "43", "106", "D10", "0", "0", "100", "20", "10", "0", "1", "0", "0",
        "1"}},
      {ModelId::R700V1, kSlide, 40, 100,
       {"10", "20", "49", "119", "2", "D10", "0", "0", "100", "20", "10", "0", "1", "0", "0", "1", "3", "0", "7",
        "0"}},
      {ModelId::R300V1, kSlide, 40, 100,
       {"10", "20", "49", "119", "2", "D10", "0", "0", "100", "20", "10", "0", "1", "1", "0", "1", "0"}},
      {ModelId::R700V1, kFill, 0, 0, {"10", "20", "D10", "0"}},
      // The speedometer by centre and radius: (60 - 2 * 4) / 2 inside the
      // R700 frame; the QOV scale area from (10, 20) to (70, 76). On the R
      // generations the dial's diameter (below 70) gives label font 0.
      {ModelId::QOV90_100, kMeter, 61, 61,
       {"40", "50", "10", "20", "70", "76", "D10", "0", "0", "100", "20", "10", "0", "1", "300", "30", "0"}},
      {ModelId::R700V1, kMeter, 61, 61,
       {"40", "50", "0", "D10", "0", "0", "100", "20", "10", "0", "1", "300", "26", "1", "3", "0", "4"}},
      {ModelId::R300V1, kMeter, 61, 61,
       {"40", "50", "0", "D10", "0", "0", "100", "20", "10", "0", "1", "300", "30", "0"}},
  };
  for (const Case& c : cases) {
    Use(c.model);
    auto object = Make(c.type, c.width, c.height);
    EXPECT_EQ(Entry(*object), c.fields) << GetModelClassName(c.model) << " type " << c.type;
  }
}

TEST_F(AnalogCodecs, SpeedometerTravelsAsCentreAndRadius) {
  Use(ModelId::QOV90_100);
  auto meter = Make(kMeter, 65, 65);
  const std::vector<std::string> fields = Entry(*meter);
  ASSERT_EQ(fields.size(), 17u);
  EXPECT_EQ(fields[14], "300");  // Angle
  EXPECT_EQ(fields[15], "32");   // (64 - 0) / 2
  // A centre outside the 240 by 128 screen sends no scale area.
  meter->SetRowOrX(240);
  const std::vector<std::string> outside = Entry(*meter);
  EXPECT_EQ(std::vector<std::string>(outside.begin() + 2, outside.begin() + 6),
            (std::vector<std::string>{"0", "0", "0", "0"}));

  // Received, the rectangle is rebuilt from centre and radius.
  for (ModelId id : {ModelId::QOV90_100, ModelId::R700V4, ModelId::R300V5}) {
    Use(id);
    auto sent = Make(kMeter, 61, 61);
    sent->SetColOrY(2);
    const std::vector<std::string> entry = Entry(*sent);
    auto received = Make(kMeter, 20, 20);
    ASSERT_TRUE(ReadBack(*received)) << GetModelClassName(id);
    EXPECT_EQ(Entry(*received), entry) << GetModelClassName(id);
  }
}

// On the R generations the rectangle built from a dial's centre and radius
// chooses the label font from the diameter (below 70, 130, 210, else the
// largest) and keeps it: a meter placed or resized carries that font at
// once, in the object and in its record, before anything draws it.
TEST_F(AnalogCodecs, ASpeedometerTakesItsLabelFontFromItsDiameter) {
  struct Case {
    ModelId model;
    int side;
  };
  const Case cases[] = {
      {ModelId::R700V4, 64},  {ModelId::R700V4, 150}, {ModelId::R700V4, 220}, {ModelId::R900V5, 300},
      {ModelId::R900V5, 450}, {ModelId::R600V4, 64},  {ModelId::R600V4, 120},
  };
  const auto sizeClass = [](int diameter) { return diameter < 70 ? 0 : diameter < 130 ? 1 : diameter < 210 ? 2 : 3; };
  std::vector<int> seen;
  for (const Case& c : cases) {
    Use(c.model);
    auto meter = Make(kMeter);
    // Make gives font code 2, which no single size below has.
    meter->SetRect(DRect(0, 0, c.side - 1, c.side - 1));
    const Property* font = FindObjectProperty(*meter, "Font");
    const std::vector<std::string> fields = Entry(*meter);
    ASSERT_GE(fields.size(), 13u);
    const int radius = std::stoi(fields[12]);
    const int expected = sizeClass(2 * radius);
    const std::string what = std::string(GetModelClassName(c.model)) + " " + std::to_string(c.side);
    EXPECT_EQ(model_->GetFontCode(*font), expected) << what;
    EXPECT_EQ(fields[2], std::to_string(expected)) << what;
    seen.push_back(expected);
  }
  // The sizes reach every class.
  for (int cls = 0; cls <= 3; ++cls) EXPECT_NE(std::find(seen.begin(), seen.end(), cls), seen.end()) << cls;
}

TEST_F(AnalogCodecs, RoundTripsKeepWhatWasSent) {
  struct Case {
    ModelId model;
    int type;
    std::vector<std::pair<const char*, double>> values;
  };
  const std::vector<std::pair<const char*, double>> range = {
      {"MinValue", -5}, {"MaxValue", 50}, {"ScaleDiv", 5}, {"ScaleTic", 1}, {"Offset", 2.5}, {"Gain", 3}};
  auto with = [&](std::vector<std::pair<const char*, double>> own) {
    own.insert(own.end(), range.begin(), range.end());
    return own;
  };
  const Case cases[] = {
      {ModelId::QOV90_110, kNumeric, {{"Positions", 7}, {"Decimals", 2}, {"Man", 1}, {"ZeroFill", 1},
                                      {"Adjust", 3}, {"Frame", 1}, {"MinValue", -5}, {"Gain", 3}}},
      {ModelId::R700V2, kNumeric, {{"Positions", 7}, {"Decimals", 2}, {"Man", 1}, {"Frame", 2}, {"BgColor", 9},
                                   {"TextColor", 12}, {"SecurityLevel", 4}, {"Offset", -1}}},
      {ModelId::R300V4, kNumeric, {{"Positions", 3}, {"Frame", 1}, {"SecurityLevel", 6}}},
      {ModelId::QOV90_100, kBar, with({{"Direction", 4}, {"Indicator", 2}, {"Scale", 0}, {"Box", 0}, {"Pattern", 2},
                                       {"Frame", 1}})},
      {ModelId::R700V1, kBar, with({{"Direction", 2}, {"Indicator", 4}, {"Frame", 2}, {"BgColor", 1},
                                    {"ScaleColor", 2}, {"FillColor", 5}})},
      {ModelId::R300V1, kBar, with({{"Direction", 4}, {"Indicator", 3}, {"Pattern", 2}})},
      {ModelId::QOV90_110, kVU, with({{"ValueForm", 2}, {"Frame", 0}})},
      {ModelId::R900V4, kVU, with({{"Frame", 2}, {"BgColor", 1}, {"ScaleColor", 2}, {"NeedleColor", 6}})},
      {ModelId::R300V1_10, kVU, with({{"Frame", 0}})},
      {ModelId::QOV90_100, kSlide, with({{"Direction", 2}, {"Man", 1}, {"Frame", 0}})},
      {ModelId::QOV90_110, kSlide, with({{"Direction", 2}, {"Man", 1}})},
      {ModelId::R710V5, kSlide, with({{"Direction", 2}, {"Man", 1}, {"ButtonColor", 3}, {"SecurityLevel", 2}})},
      {ModelId::R600V5, kSlide, with({{"Direction", 1}, {"Man", 1}, {"SecurityLevel", 8}})},
      {ModelId::QOV90_100, kMeter, with({{"Angle", 300}, {"Frame", 1}})},
      {ModelId::R700V4, kMeter, with({{"Angle", 240}, {"NeedleColor", 2}})},
      {ModelId::R300V4, kMeter, with({{"Angle", 300}, {"Frame", 1}})},
  };
  for (const Case& c : cases) {
    Use(c.model);
    // A dial that fits every screen and is not below the terminal's least
    // size: a received dial is fitted to both.
    auto sent = Make(c.type, 61, 61);
    sent->SetColOrY(2);
    for (const auto& [key, value] : c.values) Set(*sent, key, value);
    const std::vector<std::string> entry = Entry(*sent);
    std::unique_ptr<DBase> received(TypeTableFindFactory(c.type));
    ASSERT_TRUE(ReadBack(*received)) << GetModelClassName(c.model) << " type " << c.type;
    for (const auto& [key, value] : c.values)
      EXPECT_EQ(Text(*received, key), Text(*sent, key)) << GetModelClassName(c.model) << " " << key;
    EXPECT_EQ(Text(*received, "IO"), "D10");
    if (c.model != ModelId::QOV90_100 && c.model != ModelId::QOV90_110) {
      EXPECT_EQ(Text(*received, "Font"), Text(*sent, "Font")) << GetModelClassName(c.model);
    }
    EXPECT_EQ(Entry(*received), entry) << GetModelClassName(c.model) << " type " << c.type;
  }
}

TEST_F(AnalogCodecs, DesignedLossesOfTheChoiceCodes) {
  struct Case {
    int type;
    int width, height;
    const char* key;
    int value;
    size_t field;
    int back;
  };
  const Case cases[] = {
      {kNumeric, 0, 0, "Adjust", 2, 11, 1},     // left-aligned comes back right-aligned
      {kBar, 45, 100, "Direction", 5, 16, 1},   // out of range travels as 0, comes back Up
      {kSlide, 40, 100, "Direction", 3, 13, 1}, // not horizontal: Up
  };
  Use(ModelId::R700V4);
  for (const Case& c : cases) {
    auto sent = Make(c.type, c.width, c.height);
    Set(*sent, c.key, c.value);
    EXPECT_EQ(Entry(*sent).at(c.field), "0") << c.type;
    std::unique_ptr<DBase> back(TypeTableFindFactory(c.type));
    ASSERT_TRUE(ReadBack(*back));
    EXPECT_EQ(PropertyNumber(*FindObjectProperty(*back, c.key)), c.back) << c.type;
  }
}

TEST_F(AnalogCodecs, EmptyFieldsAndCutRecords) {
  // The R generations keep a property whose field is empty.
  Use(ModelId::R700V1);
  DGrAnaNumeric numeric;
  numeric.m_Positions.Set(9);
  numeric.m_Gain.Set(4);
  ASSERT_TRUE(ReadFields(numeric, {"1", "2", "", "", "", "", "", "", "", "3", "", "", "", "", "", "", "", ""}));
  // The defaults are set first: Positions back to 5, Gain to 1.
  EXPECT_EQ(numeric.m_Positions.Get(), 5u);
  EXPECT_EQ(numeric.m_Decimals.Get(), 3u);
  EXPECT_EQ(numeric.m_Gain.Get(), 1);
  EXPECT_EQ(numeric.GetRowOrX(), 1);
  // A value the model refuses is stored as received; the check reports it.
  DGrAnaNumeric refused;
  ASSERT_TRUE(ReadFields(refused, {"1", "2", "D10", "0", "", "", "", "0"}));
  EXPECT_EQ(refused.m_Gain.Get(), 0);
  Property* failing = nullptr;
  EXPECT_EQ(Validate(refused, &failing), 1003);
  EXPECT_EQ(failing, &refused.m_Gain);

  DGrAnaBar bar;  // the bar reads without its defaults first
  bar.m_Gain.Set(4);
  bar.m_Indicator.SetValue(3);
  ASSERT_TRUE(ReadFields(bar, {"0", "0", "30", "30", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
                               ""}));
  EXPECT_EQ(bar.m_Gain.Get(), 4);
  EXPECT_EQ(bar.m_Indicator.GetValue(), 3);

  DGrAnaFill fill;
  ASSERT_TRUE(ReadFields(fill, {"10", "20", "", ""}));
  EXPECT_TRUE(fill.m_IO.IsEmpty());

  // The QOV generation stores every field as read.
  Use(ModelId::QOV90_110);
  DGrAnaNumeric qov;
  ASSERT_TRUE(ReadFields(qov, {"1", "2", "", "", "", "", "", "", "", "", "", "", "", "", ""}));
  EXPECT_EQ(qov.m_Gain.Get(), 0);
  EXPECT_EQ(qov.m_Positions.Get(), 0u);

  // A QOV record that ends before its last field is not read; on the R
  // generations the missing fields keep their values.
  DGrAnaVU cut;
  EXPECT_FALSE(ReadFields(cut, {"1", "2", "3"}));
  for (ModelId id : {ModelId::R700V1, ModelId::R300V1}) {
    Use(id);
    DGrAnaVU vu;
    vu.m_Gain.Set(6);
    ASSERT_TRUE(ReadFields(vu, {"1", "2", "30"})) << GetModelClassName(id);
    EXPECT_EQ(vu.GetRight(), 30);
    EXPECT_EQ(vu.m_Gain.Get(), 1) << GetModelClassName(id);  // the defaults come first
  }
}

TEST_F(AnalogCodecs, Checks) {
  Use(ModelId::R700V4);
  struct Case {
    int type;
    const char* key;
    double value;
    int code;
  };
  const Case cases[] = {
      {kNumeric, "Gain", 0, 1003},     {kNumeric, "Gain", 1e-38, 1038}, {kNumeric, "Gain", 1e39, 1039},
      {kNumeric, "Gain", -2, 0},       {kNumeric, "Offset", 1e-38, 1038}, {kNumeric, "Positions", 0, 1003},
      {kNumeric, "Positions", 21, 1004}, {kNumeric, "Positions", 20, 0}, {kNumeric, "Decimals", 21, 1004},
      {kBar, "Direction", 5, 1005},    {kBar, "Indicator", 0, 1005},   {kBar, "Pattern", 2, 1001},
      {kVU, "ValueForm", 3, 1005},     {kVU, "ValueForm", 2, 1001},    {kSlide, "Direction", 3, 1005},
      {kMeter, "Angle", 0, 1005},      {kMeter, "Angle", 361, 1004},   {kMeter, "Angle", 360, 0},
      {kNumeric, "Frame", 2, 0},       {kNumeric, "BgColor", 999, 1031}, {kSlide, "SecurityLevel", 9, 1032},
  };
  for (const Case& c : cases) {
    auto object = Make(c.type, 90, 90);
    Set(*object, c.key, c.value);
    Property* p = FindObjectProperty(*object, c.key);
    EXPECT_EQ(Codec(c.type).CheckPropertyValue(*p), c.code) << c.type << " " << c.key << " " << c.value;
  }
  // QOV terminals: no inset frame, colours neither offered nor checked.
  Use(ModelId::QOV90_110);
  auto numeric = Make(kNumeric);
  Set(*numeric, "Frame", 2);
  Property* failing = nullptr;
  EXPECT_EQ(Validate(*numeric, &failing), 1033);
  EXPECT_EQ(failing, FindObjectProperty(*numeric, "Frame"));
  Set(*numeric, "Frame", 0);
  Set(*numeric, "TextColor", 99);
  EXPECT_FALSE(Codec(kNumeric).IsPropertyActive(*FindObjectProperty(*numeric, "TextColor")));
  EXPECT_EQ(Validate(*numeric), 0);
  EXPECT_EQ(Entry(*numeric).size(), 15u);
  auto bar = Make(kBar, 45, 100);
  EXPECT_TRUE(Codec(kBar).IsPropertyActive(*FindObjectProperty(*bar, "Pattern")));
  Use(ModelId::R700V1);
  EXPECT_FALSE(Codec(kBar).IsPropertyActive(*FindObjectProperty(*bar, "Pattern")));
}

TEST_F(AnalogCodecs, ValidateObjectOrderAndRanges) {
  Use(ModelId::R700V1);
  Property* failing = nullptr;
  // The numeric field accepts equal limits; the scale classes do not.
  auto numeric = Make(kNumeric);
  Set(*numeric, "MinValue", 5);
  Set(*numeric, "MaxValue", 5);
  EXPECT_EQ(Validate(*numeric), 0);
  Set(*numeric, "MinValue", 0);
  Set(*numeric, "MaxValue", -1);
  EXPECT_EQ(Validate(*numeric, &failing), 1006);
  EXPECT_EQ(failing, FindObjectProperty(*numeric, "MinValue"));
  // A bit address is not an analog signal.
  FindObjectProperty(*numeric, "IO")->SetAndGetText("M3");
  EXPECT_EQ(Validate(*numeric, &failing), 1011);
  EXPECT_EQ(failing, &static_cast<DGrAnaNumeric&>(*numeric).m_IO);

  auto bar = Make(kBar, 45, 100);
  Set(*bar, "MaxValue", 0);
  EXPECT_EQ(Validate(*bar, &failing), 1046);
  EXPECT_EQ(failing, FindObjectProperty(*bar, "MinValue"));
  Set(*bar, "Direction", 5);
  Set(*bar, "Gain", 0);
  EXPECT_EQ(Validate(*bar, &failing), 1005);
  EXPECT_EQ(failing, FindObjectProperty(*bar, "Direction"));
  // The scale check comes last: a tic above the range.
  auto slide = Make(kSlide, 40, 100);
  Set(*slide, "ScaleTic", 0.001);
  EXPECT_EQ(Validate(*slide, &failing), 1050);
  EXPECT_EQ(failing, FindObjectProperty(*slide, "ScaleTic"));

  // A logarithmic VU meter answers 1001 and ends the run.
  auto vu = Make(kVU, 93, 49);
  Set(*vu, "ValueForm", 2);
  Set(*vu, "MinValue", 200);
  Set(*vu, "Gain", 0);
  EXPECT_EQ(Validate(*vu, &failing), 1001);
  EXPECT_EQ(failing, FindObjectProperty(*vu, "ValueForm"));
}

TEST_F(AnalogCodecs, TerminalMemorySizes) {
  struct Case {
    ModelId model;
    int type;
    std::function<void(DGrObject&)> change;
    int size;
  };
  auto none = [](DGrObject&) {};
  auto gain = [&](DGrObject& o) { Set(o, "Gain", 2); };
  auto colour = [&](DGrObject& o) { Set(o, "BgColor", 2); };
  auto angle = [&](DGrObject& o) { Set(o, "Angle", 90); };
  auto valueForm = [&](DGrObject& o) { Set(o, "ValueForm", 2); };
  auto pattern = [&](DGrObject& o) { Set(o, "Pattern", 2); };
  const Case cases[] = {
      {ModelId::R700V1, kNumeric, none, 2},        {ModelId::R700V2, kNumeric, none, 5},
      {ModelId::R700V1, kNumeric, gain, 7},        {ModelId::R700V1, kBar, gain, 7},
      {ModelId::R700V1, kNumeric, colour, 4},      {ModelId::R300V1, kNumeric, colour, 2},
      {ModelId::R300V1, kMeter, angle, 5},         {ModelId::R700V4, kVU, valueForm, 7},
      {ModelId::R700V1, kBar, pattern, 2},         {ModelId::R300V1, kBar, pattern, 4},
      {ModelId::R710V1_10, kSlide, none, 2},       {ModelId::QOV90_100, kNumeric, gain, 30},
      {ModelId::QOV90_110, kBar, none, 43},        {ModelId::QOV90_110, kVU, none, 39},
      {ModelId::QOV90_100, kSlide, none, 40},      {ModelId::QOV90_110, kMeter, none, 39},
      {ModelId::R700V1, kFill, none, 2},
  };
  for (const Case& c : cases) {
    Use(c.model);
    std::unique_ptr<DGrObject> object(dynamic_cast<DGrObject*>(TypeTableFindFactory(c.type)));
    c.change(*object);
    EXPECT_EQ(Codec(c.type).GetRecordSize(*object), c.size) << GetModelClassName(c.model) << " type " << c.type;
  }
  // A fill point at (10, 20) with an address: 2 + 2 + 2 + 4.
  Use(ModelId::R700V1);
  auto fill = Make(kFill);
  EXPECT_EQ(Codec(kFill).GetRecordSize(*fill), 10);
}

TEST_F(AnalogCodecs, QovAreasAndFits) {
  Use(ModelId::QOV90_100);
  // -1000 to 1000: labels of 5 characters, the needle 16 pixels in (and 2 for
  // the frame).
  auto vu = Make(kVU, 93, 49);
  Set(*vu, "MinValue", -1000);
  Set(*vu, "MaxValue", 1000);
  const std::vector<std::string> fields = Entry(*vu);
  EXPECT_EQ(fields[4], std::to_string(10 + 2 + 16));
  EXPECT_EQ(fields[6], std::to_string(102 - 2 - 16));
  // A horizontal framed slide of 0 to 100: g 7, p 12.
  auto slide = Make(kSlide, 120, 35);
  Set(*slide, "Direction", 2);
  Set(*slide, "Frame", 1);
  EXPECT_EQ(Entry(*slide)[4], std::to_string(10 + 12));
  // A horizontal bar with min and max marks keeps a pixel off the left edge.
  DGrAnaBar bar;
  bar.m_Direction.SetValue(3);
  bar.m_Indicator.SetValue(2);
  bar.SetRect(DRect(0, 10, 100, 40));
  EXPECT_EQ(bar.GetRowOrX(), 1);
  EXPECT_EQ(bar.GetDrawRect().Left(), 0);
}

TEST_F(AnalogCodecs, FitsEndOnAFullScreen) {
  // A VU meter whose needle needs more height than the screen has (the R300
  // screen is 64 pixels high): the fit stops once neither edge can move and
  // stores the rectangle.
  for (ModelId id : {ModelId::QOV90_100, ModelId::R700V1, ModelId::R300V1}) {
    Use(id);
    TerminalScreenInfo* screen = model_->GetScreenInfo();
    DGrAnaVU vu;
    vu.m_MaxValue.Set(1e30);
    vu.SetRect(DRect(0, 0, screen->GetWidth() - 1, 2));
    EXPECT_EQ(vu.GetRowOrX(), 0) << GetModelClassName(id);
    EXPECT_LE(vu.GetBottom(), screen->GetHeight() - 1);
    if (id == ModelId::R300V1) { EXPECT_EQ(vu.GetHeight(), screen->GetHeight()); }
    // A top far below the bottom (a position from a file or a terminal):
    // the fit ends after the screen's worth of steps and stores the rest.
    DGrAnaVU far;
    far.m_MaxValue.Set(1e30);
    far.SetRect(DRect(0, 1661992959, 49, 49));
    EXPECT_EQ(far.GetBottom(), screen->GetHeight() - 1) << GetModelClassName(id);
    DGrAnaSlide slide;
    slide.SetRect(DRect(5, 5, 6, 6));
    EXPECT_GE(slide.GetWidth(), 7);
    DGrAnaSMeter meter;
    meter.SetRect(DRect(0, 0, 400, 400));
    EXPECT_LE(meter.GetRight(), screen->GetWidth() - 1);
  }
  // A new R300 slide is horizontal, 120 by 35.
  Use(ModelId::R300V1);
  DGrAnaSlide slide;
  EXPECT_EQ(slide.m_Direction.GetValue(), 2);
  dynamic_cast<HookedRecordCodec&>(Codec(kSlide)).ApplyDefaultSize(slide);
  EXPECT_EQ(slide.GetWidth(), 120);
  EXPECT_EQ(slide.GetHeight(), 35);
}

TEST_F(AnalogCodecs, FillPointIsOnlyOnTheR700Generation) {
  for (ModelId id : {ModelId::R300V1, ModelId::QOV90_110, ModelId::R200V4}) {
    Use(id);
    EXPECT_EQ(model_->GetCodecForType(kFill), nullptr) << GetModelClassName(id);
  }
  Use(ModelId::R910V5);
  DGrAnaFill fill;
  fill.SetRowOrX(30);
  fill.SetColOrY(40);
  EXPECT_EQ(fill.GetDrawRect().Left(), 28);
  EXPECT_EQ(fill.GetDrawRect().Bottom(), 42);
  fill.m_IO.FromString("D7");
  const std::vector<std::string> entry = Entry(fill);
  EXPECT_EQ(entry, (std::vector<std::string>{"30", "40", "D7", "0"}));
  DGrAnaFill back;
  ASSERT_TRUE(ReadBack(back));
  EXPECT_EQ(Entry(back), entry);
}

}  // namespace
