// The alarm, alarm group and password codecs: their records in the body
// forms of each generation, read back, sizes and checks.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "codec/framework/CodecBases.h"
#include "codec/framework/DescribedCodec.h"
#include "comm/TransferFrame.h"
#include "model/blocks/BlockTypes.h"
#include "model/blocks/text/DTxFields.h"
#include "model/blocks/text/DTxStaticText.h"
#include "model/contents/Alarm.h"
#include "model/contents/AlarmGroup.h"
#include "model/contents/ContentsTypes.h"
#include "model/contents/Password.h"
#include "tests/codec/ListCodecFixture.h"

namespace {

using codectest::ListCodecFixture;

// The dynamic fields' codecs stand in with their cell only.
const RecordFieldDesc kCellFields[] = {{.kind = FieldKind::Row}, {.kind = FieldKind::Column}};
// Both descriptions are template arguments in SetUp, so they must be constants at namespace scope
// and cannot be built inside a test.
const CodecDescription kDigTextCodec{.code = "TD", .fields = kCellFields, .sizeBytes = 5};
const CodecDescription kAnaNumericCodec{.code = "TA", .fields = kCellFields, .sizeBytes = 6};

class AlarmCodecs : public ListCodecFixture {
 protected:
  void SetUp() override {
    RegisterModelBlocksTypes();
    RegisterModelContentsTypes();
    ListCodecFixture::SetUp();
    StandIn("DTxDigTextCodecQOV90_100", &MakeDescribedCodec<kDigTextCodec, ObjectRecordCodec>);
    StandIn("DTxAnaNumericCodecQOV90_100", &MakeDescribedCodec<kAnaNumericCodec, ObjectRecordCodec>);
  }
  // Writes one object and returns the fields of its record. The numbers passed as typeId in these
  // tests are 6 for an alarm, 7 for an alarm group and 10 for a password. Earlier records are
  // dropped first, so a test that needs several at once must call the codec directly.
  std::vector<std::string> Write(DBase& object, int typeId) {
    frame_.ClearRecords();
    EXPECT_TRUE(Codec(typeId).Write(frame_, object));
    return SentFields();
  }
  // An alarm of a text of static strings.
  static void SetMessage(DAlarm& alarm, const std::string& text) {
    alarm.Text().Set(text);
    alarm.AddTail(new DTxStaticString(text, 0, 0));
  }
};

TEST_F(AlarmCodecs, SignalsWithTheirFlags) {
  Use(ModelId::R700V4);
  DAlarm alarm;
  alarm.IOActive().FromString("M1");
  alarm.AlarmOnFalling().Set(true);
  SetMessage(alarm, "Hot");
  // The falling flag travels inside the address: "M1" with "R" behind it. Reading must split the
  // two again, which is why the address is compared with plain "M1" below.
  EXPECT_EQ(Write(alarm, 6).at(0), "M1R");
  ASSERT_TRUE(frame_.LoadRecord(frame_.GetRecords()[0]));
  DAlarm back;
  ASSERT_TRUE(Codec(6).Read(frame_, back));
  EXPECT_TRUE(back.AlarmOnFalling().Get());
  EXPECT_EQ(back.IOActive().GetAddress(), "M1");
  EXPECT_EQ(back.Text().Get(), "Hot");

  // The acknowledge signal with its reset flag: "R" and 0 where addresses
  // travel whole, the address and 4 on the others.
  for (ModelId id : {ModelId::R200V4, ModelId::R700V2}) {
    Use(id);
    DAlarm ack;
    ack.IOAck().FromString("M2");
    ack.AckIOReset().Set(true);
    SetMessage(ack, "x");
    std::vector<std::string> fields = Write(ack, 6);
    // Position of the acknowledge address in the record; the field after it holds the flag. The
    // size is asserted first because both are indexed.
    const size_t at = 4;
    ASSERT_GT(fields.size(), at + 1);
    if (id == ModelId::R200V4) {
      EXPECT_EQ(fields[at], "M2R");
      EXPECT_EQ(fields[at + 1], "0");
    } else {
      EXPECT_EQ(fields[at], "M2");
      EXPECT_EQ(fields[at + 1], "4");
    }
    ASSERT_TRUE(frame_.LoadRecord(frame_.GetRecords()[0]));
    DAlarm back2;
    ASSERT_TRUE(Codec(6).Read(frame_, back2)) << GetModelClassName(id);
    EXPECT_TRUE(back2.AckIOReset().Get());
    EXPECT_EQ(back2.IOAck().GetAddress(), "M2");
  }
}

TEST_F(AlarmCodecs, DynamicFieldsContinueInTheNextRecord) {
  Use(ModelId::R700V1);
  // Small enough that the two dynamic fields do not fit into one record, which forces the split
  // this test is about.
  frame_.SetMaxFrame(64);
  DAlarm alarm;
  alarm.IOActive().FromString("M1");
  alarm.AddTail(new DTxStaticString("A", 0, 0));
  auto* first = new DTxDigText;
  first->SetColOrY(1);
  alarm.AddTail(first);
  alarm.AddTail(new DTxStaticString("B", 0, 6));
  auto* second = new DTxAnaNumeric;
  second->SetColOrY(7);
  second->m_Positions.Set(4);
  alarm.AddTail(second);
  // Set after all children are in place, so the text property shows the same line as the pieces,
  // dynamic fields included.
  alarm.Text().Set(alarm.RenderText());
  ASSERT_TRUE(Codec(6).Write(frame_, alarm));
  const auto records = frame_.GetRecords();
  ASSERT_GE(records.size(), 2u);
  // All records belong to one alarm here, so the number counts its parts from 0.
  for (size_t r = 0; r < records.size(); ++r) EXPECT_EQ(records[r].number, static_cast<int32_t>(r));

  // One object takes all records in turn. Reading a later record must add to the children already
  // there; starting over would lose the first pieces.
  DAlarm back;
  for (const auto& record : records) {
    ASSERT_TRUE(frame_.LoadRecord(record));
    ASSERT_TRUE(Codec(6).Read(frame_, back));
  }
  std::vector<int> types;
  back.ForEachChild([&](const DBase& child) { types.push_back(child.GetTypeId()); });
  // The order in which the pieces were added: static text, digital text, static text, numeric
  // value.
  EXPECT_EQ(types, (std::vector<int>{64, 59, 64, 56}));
}

// With no dynamic fields, each alarm takes one record and the number counts alarms instead of
// parts. The records are cleared once and the codec is called directly, because the Write helper
// would clear them between the two.
TEST_F(AlarmCodecs, AlarmsWithoutFieldsNumberTheirRecords) {
  Use(ModelId::R200V1);
  DAlarm a, b;
  SetMessage(a, "one");
  SetMessage(b, "two");
  frame_.ClearRecords();
  ASSERT_TRUE(Codec(6).Write(frame_, a));
  ASSERT_TRUE(Codec(6).Write(frame_, b));
  ASSERT_EQ(frame_.GetRecords().size(), 2u);
  EXPECT_EQ(frame_.GetRecords()[0].number, 0);
  EXPECT_EQ(frame_.GetRecords()[1].number, 1);
}

TEST_F(AlarmCodecs, TheQFormTextBecomesStaticStrings) {
  Use(ModelId::QOV90_100);
  ASSERT_TRUE(frame_.LoadRecord(RecordKind::AO, RecordingFrame::Body({"M1", "Y", "N", "Level #--- mm", "", "Y", "N"})));
  DAlarm alarm;
  ASSERT_TRUE(Codec(6).Read(frame_, alarm));
  std::vector<std::string> pieces;
  alarm.ForEachChild([&](const DBase& child) {
    std::string chars;
    dynamic_cast<const DTxObject&>(child).GetCharacters(chars);
    pieces.push_back(std::to_string(dynamic_cast<const DTxObject&>(child).Col().Get()) + ":" + chars);
  });
  // Each piece is its column and its characters. "Level " fills columns 0 to 5, the placeholder
  // "#---" fills 6 to 9, and " mm" starts at 10. The spaces must stay with their pieces or the
  // columns would shift.
  EXPECT_EQ(pieces, (std::vector<std::string>{"0:Level ", "6:#---", "10: mm"}));
  EXPECT_TRUE(alarm.Printer().Get());
  EXPECT_FALSE(alarm.Acknowledge().Get());

  // A record that ends before its last field is not an alarm.
  ASSERT_TRUE(frame_.LoadRecord(RecordKind::AO, RecordingFrame::Body({"M1", "Y"})));
  EXPECT_FALSE(Codec(6).Read(frame_, alarm));
  // This is the status the codec leaves for a body that is too short, so it does not mean that
  // memory ran out.
  EXPECT_EQ(frame_.GetStatus(), TransferStatus::MemoryAllocFailed);
}

// CheckPropertyValue returns 0 for an accepted value and a message code otherwise. The same value
// can pass on one model and fail on another, so the model is chosen anew before the checks that
// depend on it: 19 characters are too long for QOV50_230 and fit QOV90_100.
TEST_F(AlarmCodecs, Checks) {
  DAlarm alarm;
  alarm.Text().Set(std::string(19, 'x'));
  Use(ModelId::QOV50_230);
  EXPECT_EQ(Codec(6).CheckPropertyValue(alarm.Text()), 1013);
  Use(ModelId::QOV90_100);
  EXPECT_EQ(Codec(6).CheckPropertyValue(alarm.Text()), 0);
  alarm.Text().Set("");
  EXPECT_EQ(Codec(6).CheckPropertyValue(alarm.Text()), 1036);

  alarm.GroupName().Set("NOPE");
  Use(ModelId::QOV90_110);
  EXPECT_EQ(Codec(6).CheckPropertyValue(alarm.GroupName()), 1001);
  Use(ModelId::R700V2);
  EXPECT_EQ(Codec(6).CheckPropertyValue(alarm.GroupName()), 1062);
  alarm.MailTo().Set("2");
  EXPECT_EQ(Codec(6).CheckPropertyValue(alarm.MailTo()), 1001);
  Use(ModelId::R700V5);
  EXPECT_EQ(Codec(6).CheckPropertyValue(alarm.MailTo()), 1072);
  alarm.MailTo().Set("");
  // An empty mail target is accepted, unlike an empty alarm text, which gives 1036 above.
  EXPECT_EQ(Codec(6).CheckPropertyValue(alarm.MailTo()), 0);
}

TEST_F(AlarmCodecs, GroupRecordsAndSizes) {
  Use(ModelId::R700V4);
  DAlarmGroup group;
  Codec(7).SetDefaults(group);
  EXPECT_EQ(group.GroupName().Get(), "DEFAULT");
  EXPECT_EQ(Codec(7).GetRecordSize(group), 60);
  group.GroupName().Set("PUMPS");
  // The size does not simply follow the length of the name: the five letters of PUMPS give 70,
  // while the longer DEFAULT gives 60.
  EXPECT_EQ(Codec(7).GetRecordSize(group), 70);
  EXPECT_EQ(Write(group, 7).size(), 12u);
  EXPECT_EQ(frame_.GetRecords()[0].kind, RecordKind::AG);
  ASSERT_TRUE(frame_.LoadRecord(frame_.GetRecords()[0]));
  DAlarmGroup back;
  ASSERT_TRUE(Codec(7).Read(frame_, back));
  EXPECT_EQ(back.GroupName().Get(), "PUMPS");
  EXPECT_EQ(frame_.GetStatus(), TransferStatus::AlarmGroup);

  Use(ModelId::R300V4);
  // This model has a shorter body of four fields with the name last, yet its record size is
  // larger, 76 against 70. The size cannot be judged from the number of fields.
  EXPECT_EQ(Write(group, 7), (std::vector<std::string>{"", "", "", "PUMPS"}));
  EXPECT_EQ(Codec(7).GetRecordSize(group), 76);

  struct Case {
    const char* name;
    int code;
  };
  // The limit is eight characters: EIGHTCHR passes and NINECHARS, with one more, fails. A dot and
  // a backslash are refused with the same code, and an empty name has its own.
  for (const Case& c : {Case{"NINECHARS", 1013}, Case{"A.B", 1040}, Case{"A\\B", 1040}, Case{"", 1036},
                        Case{"EIGHTCHR", 0}}) {
    group.GroupName().Set(c.name);
    EXPECT_EQ(Codec(7).CheckPropertyValue(group.GroupName()), c.code) << c.name;
  }
}

class PasswordCodecs : public ListCodecFixture {};

TEST_F(PasswordCodecs, BodyForms) {
  Use(ModelId::R700V1);
  DPassword password;
  password.Password(1).Set("two");
  password.Password(4).Set("five");
  std::vector<std::string> p1;
  frame_.ClearRecords();
  ASSERT_TRUE(Codec(10).Write(frame_, password));
  p1 = SentFields();
  // Three leading fields, then eight pairs of level number and password. Password(i) has its
  // number i + 1 at 3 + 2i and its text right after: Password(1) is "2" at 5 and "two" at 6, and
  // the last text is at 18. Empty levels are sent too, which keeps these positions fixed.
  ASSERT_EQ(p1.size(), 3u + 16u);
  EXPECT_EQ(p1[3], "1");
  EXPECT_EQ(p1[4], "");
  EXPECT_EQ(p1[5], "2");
  EXPECT_EQ(p1[6], "two");
  EXPECT_EQ(p1[18], "");

  // P4: the passwords, a marker, the confirm texts and a second marker
  // before IOCurrentLevel.
  Use(ModelId::R700V4);
  frame_.ClearRecords();
  ASSERT_TRUE(Codec(10).Write(frame_, password));
  const std::string& body = frame_.GetRecords()[0].body;
  const char marker = static_cast<char>(frame_.GetMarker());
  EXPECT_EQ(std::count(body.begin(), body.end(), marker), 2);
  ASSERT_TRUE(frame_.LoadRecord(frame_.GetRecords()[0]));
  DPassword back;
  ASSERT_TRUE(Codec(10).Read(frame_, back));
  EXPECT_EQ(back.Password(4).Get(), "five");
}

// The pairs come out of order, so each password must be placed by its number and not by its
// position: level 3 goes to Password(2). Number 9 lies beyond the eight levels, and the read must
// still succeed. The third leading field is the timeout.
TEST_F(PasswordCodecs, LevelsByTheirNumber) {
  Use(ModelId::R700V1);
  ASSERT_TRUE(frame_.LoadRecord(RecordKind::PW,
                                RecordingFrame::Body({"", "", "5", "3", "c", "1", "a", "2", "b", "9", "z"})));
  DPassword password;
  ASSERT_TRUE(Codec(10).Read(frame_, password));
  EXPECT_EQ(password.Password(0).Get(), "a");
  EXPECT_EQ(password.Password(1).Get(), "b");
  EXPECT_EQ(password.Password(2).Get(), "c");
  EXPECT_EQ(password.TimeoutLimit().Get(), 5u);
}

TEST_F(PasswordCodecs, Checks) {
  DPassword password;
  // The letter makes the difference: R200V4 refuses it and R700V4 takes it.
  password.PasswordRunProg().Set("12A4");
  Use(ModelId::R200V4);
  EXPECT_EQ(Codec(10).CheckPropertyValue(password.PasswordRunProg()), 1040);
  Use(ModelId::R700V4);
  EXPECT_EQ(Codec(10).CheckPropertyValue(password.PasswordRunProg()), 0);
  password.IOCurrentLevel().FromString("M4");
  EXPECT_EQ(Codec(10).CheckPropertyValue(password.IOCurrentLevel()), 1011);
  password.Password(0).Set("ninechars");
  Property* failing = nullptr;
  // Two properties are wrong at this point, the level address with 1011 and the first password
  // with 1013. The validation reports one of them, the password, and the pointer must name the
  // property that belongs to the returned code.
  EXPECT_EQ(Codec(10).ValidateObject(password, &failing), 1013);
  EXPECT_EQ(failing, &password.Password(0));
}

}  // namespace
