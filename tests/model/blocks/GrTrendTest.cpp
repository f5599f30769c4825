// What the trend does beyond the class test: its walker order, the checks
// of its name, times and sample count, its channels across a terminal
// change, its plot colours and its detailed listing.

#include "GrInstrumentFakes.h"
#include "model/blocks/graphic/DGrGroup.h"
#include "model/blocks/graphic/DGrTrend.h"
#include "model/contents/BlockContainer.h"
#include "model/contents/ContentsFixtures.h"

namespace grclass {
namespace {

// Drives one graphic trend object through the codec that the fake terminal holds for its type,
// since the limits, channel count and placing come from there. SetUp installs the R-series codec
// on top of the base fixture. A test then changes a field of that codec or swaps in another one,
// and checks how the trend exports, validates, lists, colours or converts itself. Several tests
// also lend the shared context a project or a colour table of their own, so TearDown detaches both
// before the base fixture goes down.
class GrTrendTest : public GrClassFixture {
 protected:
  void SetUp() override {
    GrClassFixture::SetUp();
    InstallCodec(DGrTrend::kTypeId, std::make_unique<TrendCodec>(terminal));
  }
  void TearDown() override {
    // The project and the colour table are locals of a test body and are already destroyed when
    // TearDown runs, so the context must let go of them before the base class does its own
    // clean-up.
    context.SetProject(nullptr);
    context.SetColorTable(nullptr);
    GrClassFixture::TearDown();
  }
  // The cast relies on a TrendCodec being installed under the trend's type id. The codec is looked
  // up on each call, so after a swap the new one is returned.
  TrendCodec& Codec() { return static_cast<TrendCodec&>(terminal.Codec(DGrTrend::kTypeId)); }
  // The older generation's codec in place of the R-series one.
  void UseOlderCodec() { InstallCodec(DGrTrend::kTypeId, std::make_unique<TrendCodec>(terminal, false)); }
};

TEST_F(GrTrendTest, ChannelsZeroAndOneComeFirstAndTheOthersAfterTheGrid) {
  DGrTrend trend;
  // The order of the keys is the order in the text file. Channels 0 and 1 have their settings
  // before Grid, while channels 2 to 5 follow GridColor, first the signals, then colours, gains
  // and offsets: Gain_1 stands before Grid, Gain_2 after PlotColor_5. A key that is moved, added
  // or dropped from IO_0 on fails the comparison.
  const std::vector<std::string> golden = {
      "IO_0",         "IO_Name_0",    "IO_1",          "IO_Name_1",       "MinValue",     "MaxValue",
      "ValueForm",    "XSampleInt",   "XSampleCount",  "XTimeRange",      "YScale",       "ScaleDiv",
      "ScaleTic",     "TimeScaleDiv", "TimeScaleTic",  "EnableIO",        "EnableIO_Name", "Name",
      "Frame",        "BgColor",      "ScaleColor",    "PlotColor_0",     "PlotColor_1",  "Gain_0",
      "Gain_1",       "Offset_0",     "Offset_1",      "Grid",            "GridColor",    "IO_2",
      "IO_Name_2",    "IO_3",         "IO_Name_3",     "IO_4",            "IO_Name_4",    "IO_5",
      "IO_Name_5",    "PlotColor_2",  "PlotColor_3",   "PlotColor_4",     "PlotColor_5",  "Gain_2",
      "Gain_3",       "Gain_4",       "Gain_5",        "Offset_2",        "Offset_3",     "Offset_4",
      "Offset_5",     "YMinValueIO",  "YMinValueIO_Name", "YMaxValueIO",  "YMaxValueIO_Name", "SampleFullLimit",
      "SampleFullIO", "SampleFullIO_Name", "EraseTrendDataIO", "EraseTrendDataIO_Name"};
  EXPECT_EQ(KeysFrom(ExportText(trend), "IO_0"), golden);
}

TEST_F(GrTrendTest, TheNameChecks) {
  struct Case {
    const char* name;
    bool rSeries;
    const char* refusal;  // null: accepted
  } cases[] = {
      {"DATABUFF", true, "Validation::1077"},   {"DATABUFF", false, "Validation::1077"},
      {"TANKLEVEL", true, "String is too long"}, {"TANK_01", true, nullptr},
      {"A B", true, "Invalid character in string"}, {"A.B", true, "Invalid character in string"},
      {"A\\B", false, "Invalid character in string"}, {"", true, "Field must not be blank"},
      {"", false, nullptr},
  };
  for (const Case& c : cases) {
    InstallCodec(DGrTrend::kTypeId, std::make_unique<TrendCodec>(terminal, c.rSeries));
    DGrTrend trend;
    // A known earlier name shows that a refused text leaves the stored value as it was.
    trend.m_Name.Set("OLD");
    bool accepted = SetTextChecked(trend.m_Name, c.name);
    EXPECT_EQ(accepted, c.refusal == nullptr) << c.name << " " << c.rSeries;
    if (c.refusal) {
      EXPECT_EQ(ErrorTextCopy(), c.refusal) << c.name;
      EXPECT_EQ(trend.m_Name.Get(), "OLD");
    }
  }
  // The codec of the last case, an older one, is still installed at this point.
  EXPECT_EQ(DGrTrend().m_Name.GetMaxLength(), 8u);
}

TEST_F(GrTrendTest, ATrendNameIsUniqueInTheProject) {
  contentstest::FakeProject project;
  project.blocks = project.Own(new DBlockContainer);
  context.SetProject(project.Handle());
  auto* first = new DGrTrend;
  auto* second = new DGrTrend;
  auto* block1 = new DGraphicBlock(1);
  auto* block2 = new DGraphicBlock(2);
  // The two trends sit in different blocks, so a clash is found only if the search goes beyond the
  // block of the asking trend.
  block1->AddTail(first);
  block2->AddTail(second);
  project.blocks->AddTail(block1);
  project.blocks->AddTail(block2);
  first->m_Name.Set("T1");
  second->m_Name.Set("T2");

  EXPECT_TRUE(first->Validate(nullptr));
  EXPECT_TRUE(DGrTrend::IsNameUsedElsewhere(*first, "T2"));
  // T1 is carried by the asking trend alone, and a trend does not clash with itself.
  EXPECT_FALSE(DGrTrend::IsNameUsedElsewhere(*first, "T1"));
  EXPECT_FALSE(DGrTrend::IsNameUsedElsewhere(*first, ""));
  // After this change both trends are called T1, so the question that was answered with no above
  // is now answered with yes, and validating the whole object fails too.
  second->m_Name.Set("T1");
  EXPECT_TRUE(DGrTrend::IsNameUsedElsewhere(*first, "T1"));
  EXPECT_FALSE(first->Validate(nullptr));
  EXPECT_EQ(ErrorTextCopy(), "Name is not unique");
  // A value checked on its own: two trends of the project carry it.
  EXPECT_FALSE(second->m_Name.Validate());
  EXPECT_EQ(ErrorTextCopy(), "Name is not unique");
  // The older terminals do not ask.
  UseOlderCodec();
  // Both trends still carry the name T1 here, so this passes because the older codec skips the
  // check and not because the clash has gone.
  EXPECT_TRUE(first->Validate(nullptr));

  // Group members count, byte for byte; the member asking about its own name
  // does not.
  auto* group = new DGrGroup(0, 0, 100, 50);
  auto* member = new DGrTrend;
  member->m_Name.Set("T3");
  group->AddMember(member);
  block2->AddTail(group);
  // T3 exists solely inside the group, so the first row needs the search to go down into group
  // members. The last row goes the other way: a member of a group finds T1 on the trends outside
  // it.
  const struct {
    const DGrTrend* asking;
    const char* name;
    bool used;
  } cases[] = {{first, "T3", true}, {first, "t3", false}, {first, "T3 ", false}, {member, "T3", false},
               {member, "T1", true}};
  for (const auto& c : cases)
    EXPECT_EQ(DGrTrend::IsNameUsedElsewhere(*c.asking, c.name), c.used) << c.name;
}

TEST_F(GrTrendTest, TimeTextsAreThreeNumbersAndStoredWithTwoDigitsEach) {
  DGrTrend trend;
  // Seconds stop at 59, so 70 is refused and not carried over into the minutes.
  EXPECT_FALSE(SetTextChecked(trend.m_XSampleInt, "00:00:70"));
  EXPECT_EQ(ErrorTextCopy(), "Invalid time");
  EXPECT_TRUE(SetTextChecked(trend.m_XSampleInt, "1:2:3"));
  EXPECT_EQ(trend.m_XSampleInt.Get(), "01:02:03");
  // 1 * 3600 + 2 * 60 + 3 gives 3723 seconds.
  EXPECT_EQ(trend.m_XSampleInt.GetTimeSeconds(), 3723);
  // The way back: 11045 seconds are split into 3 hours, 4 minutes and 5 seconds, each padded to
  // two digits.
  trend.m_XTimeRange.SetTimeSeconds(3 * 3600 + 4 * 60 + 5);
  EXPECT_EQ(trend.m_XTimeRange.Get(), "03:04:05");

  // The highest hour depends on the generation: 99 for the R-series, 23 for the older terminals.
  // Zero is refused as a sample interval but accepted as a scale division. 12:30 and 1:2:3:4 fail
  // because they do not have exactly three parts.
  struct Case {
    const char* text;
    bool rSeries;
    bool sampleInterval;  // else a time scale division, which may be zero
    bool accepted;
  } cases[] = {
      {"0:0:0", true, true, false},   {"0:0:0", true, false, true},   {"99:59:59", true, true, true},
      {"100:0:0", true, true, false}, {"24:00:00", false, true, false}, {"23:59:59", false, true, true},
      {"12:60:00", true, true, false}, {"12:30", true, true, false},   {"a:b:c", true, true, false},
      {"1:2:3:4", true, true, false},
  };
  for (const Case& c : cases) {
    // The trend was made before the codecs change, so its time checks have to follow the codec
    // installed at the moment of the check.
    InstallCodec(DGrTrend::kTypeId, std::make_unique<TrendCodec>(terminal, c.rSeries));
    DurationProperty& time = c.sampleInterval ? trend.m_XSampleInt : trend.m_TimeScaleDiv;
    EXPECT_EQ(SetTextChecked(time, c.text), c.accepted) << c.text << " " << c.rSeries << c.sampleInterval;
  }
}

TEST_F(GrTrendTest, TheSampleCountLimitsOfTheModels) {
  DGrTrend trend;
  UIntProperty& count = trend.m_XSampleCount;
  // R700 V4.00: 4800 at most.
  EXPECT_TRUE(count.IsValidValue(4800));
  // The limit itself is accepted and the next higher number is not. Zero is refused with a message
  // of its own, as the value is unsigned and nothing else can fail to be positive.
  EXPECT_FALSE(count.IsValidValue(4801));
  EXPECT_EQ(ErrorTextCopy(), "Value is too large");
  EXPECT_FALSE(count.IsValidValue(0));
  EXPECT_EQ(ErrorTextCopy(), "Value must be positive");
  // R700 V5.00: 13000.
  Codec().maxSamples = 13000;
  EXPECT_TRUE(count.IsValidValue(13000));
  EXPECT_FALSE(count.IsValidValue(13001));
}

TEST_F(GrTrendTest, ATwoChannelTerminalEmptiesChannelsTwoToFiveAndKeepsTheirSettings) {
  DGrTrend trend;
  for (int i = 0; i < DGrTrend::kChannels; ++i) {
    // Each channel gets values of its own, so a mix-up between channels shows: channel 2 has
    // signal D12, colour 3, gain 2.5 and offset -2.
    trend.m_IO[i].FromString("D" + std::to_string(10 + i));
    trend.m_PlotColor[i].Set(static_cast<uint32_t>(i + 1));
    trend.m_Gain[i].Set(i + 0.5);
    trend.m_Offset[i].Set(-i);
  }
  std::vector<std::string> listed = {"TREND [0,0]"};
  for (int i = 0; i < DGrTrend::kChannels; ++i) {
    std::string n = std::to_string(i);
    listed.push_back("Analog signal " + n + " : D" + std::to_string(10 + i));
    // Channel 0 has offset 0, which is listed without a sign; the others are listed as -1 to -5.
    listed.push_back("Offset " + n + " :" + (i == 0 ? "0" : "-" + n));
    listed.push_back("Gain " + n + " :" + n + ".5");
  }
  EXPECT_TRUE(HoldsInOrder(Listing(trend, false), listed));

  blocktest::TestTerminal previous;
  previous.codecs[DGrTrend::kTypeId] = std::make_unique<TrendCodec>(previous);
  // The current codec has to be cut to two channels before the clean-up, which takes the channel
  // count of the new terminal from it. The previous terminal stands for the one the project comes
  // from.
  Codec().channels = 2;
  SetConversionTerminal(&previous);
  trend.RemoveUnsupported(true);
  // The previous terminal is a local of this test, so the global pointer to it must be cleared
  // before it goes out of scope.
  SetConversionTerminal(nullptr);
  for (int i = 0; i < DGrTrend::kChannels; ++i) {
    // Inputs 0 and 1 stay and 2 to 5 become empty, while colour, gain and offset of all six
    // channels are kept.
    EXPECT_EQ(trend.m_IO[i].IsEmpty(), i >= 2) << i;
    EXPECT_EQ(trend.m_PlotColor[i].Get(), static_cast<uint32_t>(i + 1)) << i;
    EXPECT_EQ(trend.m_Gain[i].Get(), i + 0.5) << i;
    EXPECT_EQ(trend.m_Offset[i].Get(), -i) << i;
  }
  // The gain of channel 2 is still stored as 2.5, but the listing leaves out a channel that the
  // terminal does not have.
  for (const std::string& line : Listing(trend, false)) EXPECT_EQ(line.find("Gain 2"), std::string::npos) << line;
}

TEST_F(GrTrendTest, OnlyTheRecordedChannelsConnectATrend) {
  Codec().channels = 2;
  DGrTrend trend;
  trend.m_Name.Set("T");
  // With two channels, numbers 0 and 1 are recorded. An input on channel 3 therefore does not
  // count as a connection.
  trend.m_IO[3].FromString("D13");
  EXPECT_TRUE(trend.Validate(nullptr));
  // The missing connection makes Validate fail only while error reporting is on; the same trend
  // passed just above with it off.
  SetErrorReporting(true);
  EXPECT_FALSE(trend.Validate(nullptr));
  EXPECT_NE(GetErrorList()->back().text.find("The object is not connected to an IO"), std::string::npos);
  trend.m_IO[1].FromString("D11");
  EXPECT_TRUE(trend.Validate(nullptr));
}

TEST_F(GrTrendTest, ThePlotColoursTakeTheirOwnDefaultEntries) {
  terminal.color = true;
  DefaultColorTable table;
  // Entries 54 to 59 of the table belong to plot colours 0 to 5, so channel 3 reads entry 57 and
  // gets the value 13.
  for (int i = 0; i < DGrTrend::kChannels; ++i) table.SetColor(54 + i, static_cast<uint32_t>(10 + i));
  table.SetColor(53, 7);  // the scale colour
  context.SetColorTable(&table);
  DGrTrend trend;
  EXPECT_TRUE(trend.ApplyDefaultColors());
  for (int i = 0; i < DGrTrend::kChannels; ++i) EXPECT_EQ(trend.m_PlotColor[i].Get(), static_cast<uint32_t>(10 + i));
  EXPECT_EQ(trend.m_ScaleColor.Get(), 7u);

  // A terminal without colours keeps them.
  terminal.color = false;
  DGrTrend plain;
  plain.m_PlotColor[3].Set(2);
  EXPECT_FALSE(plain.ApplyDefaultColors());
  // The table is still attached, so applying it by mistake would have turned this 2 into 13.
  EXPECT_EQ(plain.m_PlotColor[3].Get(), 2u);
}

TEST_F(GrTrendTest, TheCodecPlacesTheTrend) {
  DGrTrend trend;
  int before = Codec().placings;
  trend.SetRect(DRect(5, 6, 104, 55));
  // One call of SetRect asks the codec for a placing exactly once.
  EXPECT_EQ(Codec().placings, before + 1);
  EXPECT_EQ(trend.GetRect(), DRect(5, 6, 104, 55));
  EXPECT_EQ(trend.GetDrawRect(), trend.GetRect());
  terminal.Drop(DGrTrend::kTypeId);
  trend.SetRect(DRect(400, 6, 499, 55));
  // Without a codec the trend is placed by its own fallback: the rectangle keeps its width of 100
  // and moves left until its right edge is at 319, hence 220 to 319.
  EXPECT_EQ(trend.GetRect(), DRect(220, 6, 319, 55));
}

}  // namespace
}  // namespace grclass
