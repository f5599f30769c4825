// Time channels: the time and day texts, the intervals in the files, checks,
// the old text form, the list operations, receive and the printout.

#include <sstream>
#include "model/blocks/LegacyProjectReader.h"
#include "ContentsFixtures.h"
#include "ContentsPrint.h"
#include "model/contents/TimeChannelContainer.h"

namespace contentstest {
namespace {

// Gives each test an empty channel container that is already known to the project, and a terminal
// whose codec 13 allows texts of 16 characters.
class TimeChannelTest : public ContentsTest {
 protected:
  void SetUp() override {
    ContentsTest::SetUp();
    terminal.CodecFor(13).maxTextLength = 16;
    // The project takes the container over; the fixture keeps a plain pointer and never deletes
    // it.
    channels = project.Own(new DTimeChContainer);
    project.timeChannels = channels;
  }
  // An interval is given as start day, end day, start time, end time, and goes to interval 0.
  // Without one the channel's intervals stay untouched, and an empty io leaves it without a
  // signal.
  static DTimeChannel MakeChannel(const std::string& text, const std::string& io, const std::string& interval = {}) {
    DTimeChannel c;
    c.Text().Set(text);
    c.IO().FromString(io);
    if (!interval.empty()) c.Interval(0).FromString(interval);
    return c;
  }
  DTimeChContainer* channels = nullptr;
};

TEST_F(TimeChannelTest, TimesAreNormalisedAndChecked) {
  // The limits are 2400 as the last valid time, 2401 just past it, and 2360 with a minute too
  // high. A lone 8 is an hour and becomes 0800; "1a00" loses its letter and is stored as 0100.
  struct Case {
    const char* text;
    const char* stored;
    bool valid;
  } cases[] = {
      {"8", "0800", true},     {"0830", "0830", true}, {"2400", "2400", true}, {"2401", "2401", false},
      {"2360", "2360", false}, {"", "", true},         {"1a00", "0100", false}, {"2359", "2359", true},
  };
  for (const Case& c : cases) {
    TimeTextProperty time(timeprops::kStartTime);
    time.FromString(c.text);
    // FromString refuses nothing: even 2401 is stored. Validity is asked separately and judges the
    // text as typed, so "1a00" is invalid although its stored form 0100 is a proper time.
    EXPECT_EQ(time.Get(), c.stored) << c.text;
    ClearErrorText();
    EXPECT_EQ(time.IsValidText(c.text), c.valid) << c.text;
    if (!c.valid) { EXPECT_EQ(LastErrorCode(), 1005) << c.text; }
  }
}

TEST_F(TimeChannelTest, DaysTakeANumberOrADisplayText) {
  WeekdayProperty day(timeprops::kStartDay);
  day.FromString("3");
  EXPECT_EQ(day.GetValue(), 3);
  day.FromString("friday");
  EXPECT_EQ(day.GetValue(), 5);
  // An unknown day leaves the value at 5 from the line before, so a caller has to ask IsValidText
  // to notice the bad input.
  day.FromString("XX");
  EXPECT_EQ(day.GetValue(), 5);
  EXPECT_FALSE(day.IsValidText("XX"));
  EXPECT_FALSE(day.IsValidText("9"));
  EXPECT_TRUE(day.IsValidText(""));
}

TEST_F(TimeChannelTest, IntervalsAreFourLinesEachInTheFile) {
  DTimeChannel channel = MakeChannel("Pumps", "M1", "Monday,Friday,0800,1700");
  std::string text = Export(channel);
  // The line breaks on both sides force a match of the whole line, so "StartDay_3=" must really be
  // empty. Unused intervals are written too.
  for (const char* line : {"\nStartDay_0=MO\n", "\nEndDay_0=FR\n", "\nStartTime_0=0800\n", "\nEndTime_0=1700\n",
                           "\nStartDay_3=\n", "\nEndTime_3=\n"})
    EXPECT_NE(text.find(line), std::string::npos) << line << text;
  EXPECT_EQ(channel.Interval(0).ToString(), "Monday,Friday,0800,1700");
  // Keywords are not display texts: the days stay as they were.
  channel.Interval(0).FromString("MO,TU,0900,1000");
  EXPECT_EQ(channel.Interval(0).ToString(), "Monday,Friday,0900,1000");
  EXPECT_FALSE(channel.Interval(0).IsValidText("MO,TU,0900,1000"));
  EXPECT_TRUE(channel.Interval(0).IsValidText("Monday,Sunday,0000,2400"));

  // Uses the short forms, days as numbers and times as bare hours, and an interval in the middle,
  // so that interval 1 stays empty between two filled ones.
  channel.Interval(2).FromString("2,6,7,19");
  DTimeChannel imported;
  Import(imported, Export(channel));
  EXPECT_EQ(Export(imported), Export(channel));
  EXPECT_TRUE(imported.Compare(channel));
  std::unique_ptr<DBase> back = ArchiveRoundTrip(channel);
  ASSERT_TRUE(back);
  EXPECT_EQ(Export(*back), Export(channel));
  // One end time in the third interval is enough to make the channels differ, so Compare does not
  // stop at the first interval.
  imported.Interval(2).EndTime().FromString("2000");
  EXPECT_FALSE(imported.Compare(channel));
}

// A time an archive holds reads as a text file's line of it reads: what a
// file may hold beyond the four digits (a damaged or foreign file) does not
// change the time when the project is saved and opened again.
TEST_F(TimeChannelTest, AnArchivesTimeReadsAsATextFilesTime) {
  // The explicit length 3 keeps the zero byte and the x behind it; without it the string would end
  // after the 7.
  for (std::string held : {std::string("20261219"), std::string("1219\x04G671"), std::string("8"),
                           std::string("7\0x", 3), std::string("9\r\n5")}) {
    DTimeChannel channel = MakeChannel("Pumps", "M1", "Monday,Friday,0800,1700");
    // Set is used because FromString would bring the time into its four-digit form before it
    // reached the archive.
    channel.Interval(0).StartTime().Set(held);
    std::unique_ptr<DBase> archived = ArchiveRoundTrip(channel);
    ASSERT_TRUE(archived);
    DTimeChannel imported;
    Import(imported, Export(channel));
    EXPECT_EQ(Export(*archived), Export(imported)) << held;
    // A second trip must change nothing more, or a time would drift each time the project is saved
    // and opened.
    std::unique_ptr<DBase> again = ArchiveRoundTrip(*archived);
    EXPECT_EQ(Export(*again), Export(*archived)) << held;
  }
}

TEST_F(TimeChannelTest, ChecksGoToTheCodecAndNeedASignal) {
  DTimeChannel channel = MakeChannel("Lights", "");
  EXPECT_EQ(channel.Text().GetMaxLength(), 16u);
  // The missing signal passes while reporting is off. Only with reporting on does the same channel
  // fail, with 1028 and a single entry in the list.
  EXPECT_TRUE(channel.Validate(nullptr));
  SetErrorReporting(true);
  EXPECT_FALSE(channel.Validate(nullptr));
  EXPECT_EQ(LastErrorCode(), 1028);
  ASSERT_TRUE(GetErrorList());
  EXPECT_EQ(GetErrorList()->size(), 1u);
  SetErrorReporting(false);
  // This channel has a signal, so its failure comes from the dropped codec alone. The length limit
  // falls from 16 to 0 with it.
  terminal.DropCodec(13);
  DTimeChannel bare = MakeChannel("Lights", "M1");
  EXPECT_FALSE(bare.Validate(nullptr));
  EXPECT_FALSE(bare.Text().IsActive());
  EXPECT_EQ(bare.Text().GetMaxLength(), 0u);
}

TEST_F(TimeChannelTest, ReadsTheOldTextForm) {
  // The old form counts intervals from 1 and days from 0: StartDay2=0 is day 1 of Interval(1), and
  // StopDay2=4 is day 5. Dummy is an unknown key and must not stop the reading.
  std::istringstream in("[TimeChannel]\nNo=4\nIO=M7\nText=Night\nStartDay2=0\nStopDay2=4\nStartTime2=8\n"
                        "StopTime2=1730\nDummy=1\n[Key]\n");
  LegacyProjectReader r(in);
  // Moves the reader onto the section line before ReadLegacy takes over.
  r.ReadLine();
  DTimeChannel channel;
  EXPECT_TRUE(channel.ReadLegacy(r));
  EXPECT_EQ(channel.IO().GetAddress(), "M7");
  EXPECT_EQ(channel.Text().Get(), "Night");
  EXPECT_EQ(channel.Interval(1).StartDay().GetValue(), 1);
  EXPECT_EQ(channel.Interval(1).EndDay().GetValue(), 5);
  EXPECT_EQ(channel.Interval(1).StartTime().Get(), "0800");
  EXPECT_EQ(channel.Interval(1).EndTime().Get(), "1730");
  // The interval without lines in the file stays empty, which shows as four empty parts joined by
  // commas.
  EXPECT_EQ(channel.Interval(0).ToString(), ",,,");
}

TEST_F(TimeChannelTest, ListOperationsAndReceive) {
  channels->AppendChannel(MakeChannel("A", "M1"));
  channels->AppendChannel(MakeChannel("C", "M3"));
  channels->InsertChannelAt(1, MakeChannel("B", "M2"));
  // Position 9 is past the end, so D is appended rather than refused.
  channels->InsertChannelAt(9, MakeChannel("D", "M4"));
  std::string order;
  channels->ForEachChild([&](const DBase& c) { order += const_cast<DTimeChannel&>(static_cast<const DTimeChannel&>(c)).Text().Get(); });
  EXPECT_EQ(order, "ABCD");
  EXPECT_TRUE(channels->SetChannelAt(3, MakeChannel("E", "M5")));
  // Setting is stricter than inserting: with four channels, position 4 is just past the last one
  // and is refused.
  EXPECT_FALSE(channels->SetChannelAt(4, MakeChannel("F", "M6")));
  EXPECT_EQ(static_cast<DTimeChannel*>(channels->FindChildByIndex(3))->Text().Get(), "E");

  // Fills in the text alone and fails when the record has no field left to read.
  terminal.CodecFor(13).read = [](TransferFrame& f, DBase& o) {
    std::string text;
    if (!f.ReadText(text)) return false;
    static_cast<DTimeChannel&>(o).Text().Set(text);
    return true;
  };
  RecordingFrame frame;
  ASSERT_TRUE(frame.LoadRecord(RecordKind::TO, RecordingFrame::Body({"Late"})));
  EXPECT_TRUE(channels->ReceiveRecord(frame));
  EXPECT_EQ(frame.GetStatus(), TransferStatus::TimeChannels);
  EXPECT_EQ(channels->GetChildCount(), 5);
  ASSERT_TRUE(frame.LoadRecord(RecordKind::TO, ""));
  // The empty record makes the reader fail, and the channel meant for it must not stay in the
  // list, so the count remains 5.
  EXPECT_FALSE(channels->ReceiveRecord(frame));
  EXPECT_EQ(channels->GetChildCount(), 5);
}

TEST_F(TimeChannelTest, PrintsTheFirstIntervalOnly) {
  channels->AppendChannel(MakeChannel("Pumps", "M1", "Monday,Friday,0800,1700"));
  DTimeChannel four = MakeChannel("Fans", "M2", "Tuesday,Wednesday,0600,0700");
  // The times 1111 and 2222 appear nowhere else, so finding 1111 in the printout would mean that a
  // later interval was printed.
  for (int i = 1; i < 4; ++i) four.Interval(i).FromString("Saturday,Sunday,1111,2222");
  channels->AppendChannel(four);
  channels->AppendChannel(MakeChannel("Idle", "M3"));
  PrintOptions options;
  options.printTimeChannels = 1;
  std::string text = PrintToText(*channels, options, "timechannels");
  EXPECT_NE(text.find("TIMECHANNELS"), std::string::npos) << text;
  EXPECT_NE(text.find("Mon - Fri"), std::string::npos) << text;
  EXPECT_NE(text.find("0800 - 1700"), std::string::npos);
  EXPECT_NE(text.find("Tue - Wed"), std::string::npos);
  EXPECT_EQ(text.find("1111"), std::string::npos);
  EXPECT_NE(text.find("Text 3"), std::string::npos);
  // Two interval lines: the idle channel has none.
  size_t intervals = 0;
  // Starting one character after each hit keeps the loop from finding the same place again.
  for (size_t at = text.find("Interval 0"); at != std::string::npos; at = text.find("Interval 0", at + 1)) ++intervals;
  EXPECT_EQ(intervals, 2u);
}

}  // namespace
}  // namespace contentstest
