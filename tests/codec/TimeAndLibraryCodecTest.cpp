// The time channel and message library codecs: their records, read back,
// sizes and checks.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "comm/TransferFrame.h"
#include "model/contents/ContentsTypes.h"
#include "model/contents/TextLibrary.h"
#include "model/contents/TimeChannel.h"
#include "tests/codec/ListCodecFixture.h"

namespace {

using codectest::ListCodecFixture;

class TimeChannelCodecs : public ListCodecFixture {
 protected:
  void SetUp() override {
    // The types are registered before the base fixture sets itself up, so that whatever it
    // prepares can already find them.
    RegisterModelContentsTypes();
    ListCodecFixture::SetUp();
  }
  std::vector<std::string> Write(DTimeChannel& channel) {
    // Earlier records are dropped first, so the fields returned belong to this one write even when
    // a test calls it in a loop.
    frame_.ClearRecords();
    EXPECT_TRUE(Codec(13).Write(frame_, channel));
    return SentFields();
  }
};

TEST_F(TimeChannelCodecs, IntervalsAsTheTerminalTakesThem) {
  DTimeChannel channel;
  channel.IO().FromString("M5");
  channel.Text().Set("Night");
  // Sunday is day 7 in the object and 0 on the wire. The times are given once without and once
  // with a colon; both are cut into hours and minutes without leading zeros and sent as start
  // hour, end hour, start minute, end minute: 8, 17, 30, 45.
  channel.Interval(0).StartDay().SetValue(7);
  channel.Interval(0).EndDay().SetValue(1);
  channel.Interval(0).StartTime().Set("0830");
  channel.Interval(0).EndTime().Set("17:45");
  const std::vector<std::string> fields = Write(channel);
  // Signal and text, then four intervals of two days and four time numbers each: 26 fields, sent
  // even when an interval is not in use.
  ASSERT_EQ(fields.size(), 2u + 4 * 6);
  EXPECT_EQ(frame_.GetRecords()[0].kind, RecordKind::TO);
  EXPECT_EQ(std::vector<std::string>(fields.begin(), fields.begin() + 8),
            (std::vector<std::string>{"M5", "Night", "0", "1", "8", "17", "30", "45"}));
  // An interval not in use: two empty days and four empty times.
  EXPECT_EQ(std::vector<std::string>(fields.begin() + 8, fields.begin() + 14), std::vector<std::string>(6, ""));

  ASSERT_TRUE(frame_.LoadRecord(frame_.GetRecords()[0]));
  DTimeChannel back;
  ASSERT_TRUE(Codec(13).Read(frame_, back));
  EXPECT_EQ(back.Interval(0).StartDay().GetValue(), 7);
  EXPECT_EQ(back.Interval(0).EndDay().GetValue(), 1);
  EXPECT_EQ(back.Interval(0).StartTime().Get(), "0830");
  // The colon typed by the user does not come back, because the time is rebuilt from its two
  // numbers: 17 and 45 give 1745.
  EXPECT_EQ(back.Interval(0).EndTime().Get(), "1745");
  EXPECT_EQ(back.Interval(1).StartTime().Get(), "");
  EXPECT_EQ(frame_.GetStatus(), TransferStatus::TimeChannels);

  // Day code 7 from the terminal is Sunday too; a record that ends early
  // leaves the rest empty.
  ASSERT_TRUE(frame_.LoadRecord(RecordKind::TO, RecordingFrame::Body({"M1", "T", "7", "", "8"})));
  DTimeChannel shortOne;
  // The preset end time must vanish, as the record stops after the start hour. That hour has no
  // minutes with it and reads as 0800.
  shortOne.Interval(0).EndTime().Set("1200");
  ASSERT_TRUE(Codec(13).Read(frame_, shortOne));
  EXPECT_EQ(shortOne.Interval(0).StartDay().GetValue(), 7);
  EXPECT_EQ(shortOne.Interval(0).StartTime().Get(), "0800");
  EXPECT_EQ(shortOne.Interval(0).EndTime().Get(), "");
}

// The models whose value tables count no intervals still send and receive
// all four: what the user entered reaches the terminal and comes back.
TEST_F(TimeChannelCodecs, FourIntervalsOnEveryModel) {
  for (ModelId id : {ModelId::QOV10, ModelId::QOV10_21X, ModelId::QOV12, ModelId::QOV50_230}) {
    Use(id);
    DTimeChannel channel;
    channel.IO().FromString("M7");
    channel.Text().Set("Pump");
    // Filling just the last interval shows that none is cut off and that its place is kept: the
    // three before it still send 3 * 6 = 18 empty fields.
    channel.Interval(3).StartDay().SetValue(2);
    channel.Interval(3).EndDay().SetValue(5);
    channel.Interval(3).StartTime().Set("0615");
    channel.Interval(3).EndTime().Set("2230");
    const std::vector<std::string> fields = Write(channel);
    ASSERT_EQ(fields.size(), 2u + 4 * 6) << GetModelClassName(id);
    EXPECT_EQ(std::vector<std::string>(fields.begin() + 2, fields.begin() + 20), std::vector<std::string>(18, ""))
        << GetModelClassName(id);
    EXPECT_EQ(std::vector<std::string>(fields.begin() + 20, fields.end()),
              (std::vector<std::string>{"2", "5", "6", "22", "15", "30"}))
        << GetModelClassName(id);

    ASSERT_TRUE(frame_.LoadRecord(frame_.GetRecords()[0]));
    DTimeChannel back;
    ASSERT_TRUE(Codec(13).Read(frame_, back));
    EXPECT_EQ(back.Interval(3).StartDay().GetValue(), 2) << GetModelClassName(id);
    EXPECT_EQ(back.Interval(3).EndDay().GetValue(), 5) << GetModelClassName(id);
    EXPECT_EQ(back.Interval(3).StartTime().Get(), "0615") << GetModelClassName(id);
    EXPECT_EQ(back.Interval(3).EndTime().Get(), "2230") << GetModelClassName(id);
  }
}

TEST_F(TimeChannelCodecs, Checks) {
  DTimeChannel channel;
  // One channel serves all cases, so each call sets all four values. The codec is looked up
  // inside, which means Use must be called before the lambda.
  auto interval = [&](int start, int end, const char* from, const char* to) {
    channel.Interval(0).StartDay().SetValue(start);
    channel.Interval(0).EndDay().SetValue(end);
    channel.Interval(0).StartTime().Set(from);
    channel.Interval(0).EndTime().Set(to);
    return Codec(13).CheckPropertyValue(channel.Interval(0));
  };
  struct Case {
    ModelId model;
    int start, end;
    const char* from;
    const char* to;
    int code;
  };
  // 2400 is accepted as an end on R700 V4 and QOV 90 110, refused on QOV 90 100 and QOV 50, and
  // refused as a start even on R700 V4. 24:30 is no time at all. A start day without an end day
  // fails, and so does the reverse, while an interval left wholly empty passes.
  const Case cases[] = {
      {ModelId::R700V4, 0, 0, "", "", 0},          {ModelId::R700V4, 1, 2, "0800", "2400", 0},
      {ModelId::QOV90_110, 1, 2, "0800", "2400", 0}, {ModelId::QOV90_100, 1, 2, "0800", "2400", 1044},
      {ModelId::QOV50_230, 1, 2, "0800", "2400", 1044}, {ModelId::R700V4, 1, 2, "2400", "2400", 1044},
      {ModelId::R700V4, 1, 0, "", "", 1044},       {ModelId::R700V4, 0, 3, "", "", 1044},
      {ModelId::R700V4, 1, 1, "23:59", "24:00", 0}, {ModelId::R700V4, 1, 1, "24:30", "12:00", 1044},
  };
  for (const Case& c : cases) {
    Use(c.model);
    EXPECT_EQ(interval(c.start, c.end, c.from, c.to), c.code)
        << GetModelClassName(c.model) << " " << c.from << "-" << c.to;
  }
  // Nineteen characters are too many for the QOV 50 and still fit on R700 V1.
  channel.Text().Set(std::string(19, 'n'));
  Use(ModelId::QOV50_230);
  EXPECT_EQ(Codec(13).CheckPropertyValue(channel.Text()), 1013);
  Use(ModelId::R700V1);
  EXPECT_EQ(Codec(13).CheckPropertyValue(channel.Text()), 0);
}

TEST_F(TimeChannelCodecs, Sizes) {
  Use(ModelId::QOV50_230);
  DTimeChannel channel;
  EXPECT_EQ(Codec(13).GetRecordSize(channel), 67);
  Use(ModelId::R700V4);
  DTimeChannel fresh;
  // Both day terms count once for the default channel; then the object
  // constants (2, 2) and 1.
  EXPECT_EQ(Codec(13).GetRecordSize(fresh), 1 + 5 + 5 + 2 + 2 + 1);
  fresh.Text().Set("Abc");
  fresh.IO().FromString("M1");
  // The three letters count 6 and the signal 19, and the leading 1 of the default channel drops
  // out: 40 against 16.
  EXPECT_EQ(Codec(13).GetRecordSize(fresh), 6 + 19 + 5 + 5 + 2 + 2 + 1);
}

class LibraryCodecs : public ListCodecFixture {
 protected:
  void SetUp() override {
    RegisterModelContentsTypes();
    ListCodecFixture::SetUp();
  }
  static void AddMessage(DTextLibraryTable& table, uint32_t number, const std::string& text) {
    DTextLibraryText message;
    message.m_No.Set(number);
    message.m_Text.Set(text);
    table.GetOrAddText(message);
  }
};

TEST_F(LibraryCodecs, ATableInItsRecords) {
  DTextLibraryTable table;
  table.m_No.Set(7);
  table.m_Descr.Set("Alarms");
  AddMessage(table, 1, "Low");
  AddMessage(table, 3, "High level");
  ASSERT_TRUE(Codec(98).Write(frame_, table));
  const std::vector<std::string> fields = SentFields();
  // The marks are single characters. The start mark is joined to the number that follows it in one
  // field, while the end mark fills a field of its own.
  const char start = static_cast<char>(TransferFrame::kListStart);
  const char end = static_cast<char>(TransferFrame::kListEnd);
  // The table number is padded to three digits. After the description the messages follow as pairs
  // of number and text, so the gap between 1 and 3 needs no filler.
  EXPECT_EQ(fields, (std::vector<std::string>{"LIB.007", std::string(1, start) + "10", "Alarms", "1", "Low", "3",
                                               "High level", std::string(1, end)}));
  ASSERT_TRUE(frame_.LoadRecord(frame_.GetRecords()[0]));
  DTextLibraryTable back;
  ASSERT_TRUE(Codec(98).Read(frame_, back));
  EXPECT_EQ(back.GetNumber(), 7u);
  EXPECT_EQ(back.m_Descr.Get(), "Alarms");
  ASSERT_EQ(back.GetChildCount(), 2);
  EXPECT_EQ(back.GetChildAt(1)->m_Text.Get(), "High level");
}

TEST_F(LibraryCodecs, ALongTableOverSeveralRecords) {
  // A small frame forces the eight messages into several records.
  frame_.SetMaxFrame(64);
  DTextLibraryTable table;
  table.m_No.Set(2);
  for (uint32_t n = 1; n <= 8; ++n) AddMessage(table, n, "Message " + std::to_string(n));
  ASSERT_TRUE(Codec(98).Write(frame_, table));
  const auto records = frame_.GetRecords();
  // Three are needed to have one in the middle, which must carry neither the header nor the end
  // mark.
  ASSERT_GE(records.size(), 3u);
  for (size_t r = 0; r < records.size(); ++r) {
    // Records are numbered from 0. The equalities in the next two lines test both directions: the
    // first has the header and no other does, the last has the end mark and no other does.
    EXPECT_EQ(records[r].number, static_cast<int32_t>(r));
    EXPECT_EQ(records[r].body.find("LIB.") != std::string::npos, r == 0);
    EXPECT_EQ(records[r].body.back() == static_cast<char>(TransferFrame::kListEnd), r + 1 == records.size());
  }
  // One table takes in all the records in order; reading a continuation adds to the messages
  // already there.
  DTextLibraryTable back;
  for (const auto& record : records) {
    ASSERT_TRUE(frame_.LoadRecord(record));
    ASSERT_TRUE(Codec(98).Read(frame_, back));
  }
  EXPECT_EQ(back.GetChildCount(), 8);
}

TEST_F(LibraryCodecs, HeadersAndChecks) {
  // The literal is split after \x05 because a hex escape takes in every hex digit behind it, and
  // the 3 would become part of the character. The header also shows that an unpadded number is
  // accepted, and the empty field after abc stands where the next message number would be.
  ASSERT_TRUE(frame_.LoadRecord(RecordKind::TL, "LIB.12\n\x05" "3\nName\n5\nabc\n\n"));
  DTextLibraryTable table;
  ASSERT_TRUE(Codec(98).Read(frame_, table));
  EXPECT_EQ(table.GetNumber(), 12u);
  // The list ends at the message it cannot read (one without a number).
  EXPECT_EQ(table.GetChildCount(), 1);

  DTextLibraryText message;
  message.m_No.Set(70000);
  EXPECT_EQ(Codec(99).CheckPropertyValue(message.m_No), 1002);
  // 1000 is the first number that no longer fits the three digits of the header.
  table.m_No.Set(1000);
  EXPECT_EQ(Codec(98).CheckPropertyValue(table.m_No), 1002);
  Use(ModelId::R200V4);
  message.m_Text.Set(std::string(21, 'm'));
  EXPECT_EQ(Codec(99).CheckPropertyValue(message.m_Text), 1013);
  message.m_Text.Set(std::string(20, 'm'));
  EXPECT_EQ(Codec(99).CheckPropertyValue(message.m_Text), 0);
}

}  // namespace
