// The record frame on its own and its engine over an in-memory channel, on a
// manual clock: fixed bytes of the wire format, round trips of every field
// type in all four variants, and the answer / retry rules.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "comm/MemoryIO.h"
#include "comm/TransferFrame.h"
#include "comm/TransferStatus.h"
#include "platform/Clock.h"

namespace {

// Builds the string from the iterator range, so a 0x00 inside the written bytes is kept and counts
// in comparisons.
std::string Str(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// Copies by pointer and length, because a frame is raw bytes with no terminating 0x00. A frame of
// length 0, as for a record of no kind, gives an empty string.
std::string SentFrame(const TransferFrame& frame) {
  return std::string(reinterpret_cast<const char*>(frame.GetSendFrame()), frame.GetSendFrameLength());
}

// The write position is the number of body bytes written so far, so the body can be checked before
// the frame around it is built.
std::string SentBody(const TransferFrame& frame) {
  return std::string(reinterpret_cast<const char*>(frame.GetSendBody()), frame.GetWritePosition());
}

// The switch has no default, so a compiler that warns about unhandled enumerators points here when
// a variant is added. Such a variant also has to go into the value list of the parameterized
// tests, or they don't run for it.
std::unique_ptr<TransferFrame> MakeFrame(FrameVariantId id) {
  switch (id) {
    case FrameVariantId::Base: return std::make_unique<TransferFrame>();
    case FrameVariantId::Standard: return std::make_unique<TransferFrameStandard>();
    case FrameVariantId::Large: return std::make_unique<TransferFrameLarge>();
    case FrameVariantId::Small: return std::make_unique<TransferFrameSmall>();
  }
  // Reached only with a value outside the four enumerators; the tests dereference the result
  // without a check.
  return nullptr;
}

// Feeds a received frame and parses it.
bool Receive(TransferFrame& frame, const std::string& bytes) {
  // Loads the bytes straight into the receive buffer, past any channel, so a test can parse frames
  // that the writers would refuse to build.
  frame.LoadReceiveBuffer(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  return frame.ParseFrame();
}

// The two digits before ETX are the low byte of the sum of everything in front of them, in hex:
// 0x06 + 0x30 + 0x31 = 0x67 here, and 0x15 + 0x61 = 0x76 for the NAK. The literal is split after
// \x06 because a hex escape swallows every hex digit that follows it.
const std::string kAckFrame("\x06" "0167\x03", 6);
const std::string kNakFrame("\x15" "0176\x03", 6);

// ---------------------------------------------------------------------------
// Fixed bytes

TEST(TransferFrameWire, AnswerFramesAndHeadersAreTheTerminalsBytes) {
  TransferFrame frame;
  frame.BeginRecord(RecordKind::ACK);
  EXPECT_EQ(SentFrame(frame), kAckFrame);
  frame.BeginRecord(RecordKind::NAK);
  EXPECT_EQ(SentFrame(frame), kNakFrame);
  // A record of no kind is a single 0x00 and never goes out.
  frame.BeginRecord(RecordKind::None);
  EXPECT_EQ(frame.GetSendFrameLength(), 0u);

  // STX, A field "01", record number, kind, length "000", sum, ETX.
  frame.BeginRecord(RecordKind::PM);
  // The sum starts with the STX: 0x02 + "0100" (0xC1) + "PM" (0x9D) + "000" (0x90) = 0x1F0, sent
  // as "F0". The standard frame below has two more '0' in its record number, which adds 0x60 and
  // gives 0x250, so "50".
  EXPECT_EQ(SentFrame(frame), "\x02" "0100PM000F0\x03");
  TransferFrameStandard standard;
  standard.BeginRecord(RecordKind::PM);
  EXPECT_EQ(SentFrame(standard), "\x02" "010000PM00050\x03");
}

TEST(TransferFrameWire, RecordNumberKeepsItsLowestDigits) {
  TransferFrame base;
  base.BeginRecord(RecordKind::TX).SetRecordNumber(123);
  // BeginRecord alone already leaves a complete frame, as the answer frames above show, so the
  // frame is built again once the record number has changed.
  base.BuildFrame();
  // Offset 3 skips the start byte and the two characters of the A field. The base frame has two
  // digits for the number, so 123 goes out as "23"; the other variants have four and send "0123".
  EXPECT_EQ(SentFrame(base).substr(3, 2), "23");
  for (FrameVariantId id : {FrameVariantId::Standard, FrameVariantId::Large, FrameVariantId::Small}) {
    auto frame = MakeFrame(id);
    frame->BeginRecord(RecordKind::TX).SetRecordNumber(123);
    frame->BuildFrame();
    EXPECT_EQ(SentFrame(*frame).substr(3, 4), "0123");
  }
}

TEST(TransferFrameWire, KindNames) {
  EXPECT_EQ(TransferFrame::GetKindFromName("VQ"), RecordKind::VQ);
  // Two names lead to one kind: "VS" is read as VQ as well.
  EXPECT_EQ(TransferFrame::GetKindFromName("VS"), RecordKind::VQ);
  EXPECT_EQ(TransferFrame::GetKindFromName("DL"), RecordKind::DL);
  EXPECT_EQ(TransferFrame::GetKindFromName("NA"), RecordKind::NA);
  // An unrecognised name gives kind 0 and not an error, which is why a frame with such a name can
  // still parse.
  for (const char* sendOnly : {"BS", "AD", "SD", "ZZ", ""}) EXPECT_EQ(TransferFrame::GetKindFromName(sendOnly), 0);
  EXPECT_EQ(TransferFrame::GetKindName(RecordKind::DriverLoad), "DL");
  EXPECT_EQ(TransferFrame::GetKindName(45), "??");
  EXPECT_EQ(TransferFrame::GetKindName(0), "??");
}

TEST(TransferFrameWire, Crc16ArcOfTheCheckString) {
  TransferFrame frame;
  const uint8_t check[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
  // The CRC starts at 0 and the returned value is the running state itself, so it can be handed in
  // as the start value for the next piece.
  EXPECT_EQ(frame.UpdateCrc(0, check, 9), 0xBB3D);
  // Piece by piece gives the same.
  EXPECT_EQ(frame.UpdateCrc(frame.UpdateCrc(0, check, 4), check + 4, 5), 0xBB3D);
}

TEST(TransferFrameWire, StatusTexts) {
  EXPECT_EQ(TransferStatusText(TransferStatus::Ready), "Ready");
  EXPECT_EQ(TransferStatusText(TransferStatus::TimeOut), "Transmission time out");
  EXPECT_EQ(TransferStatusText(TransferStatus::WaitingForTerminal), "Waiting for terminal to connect");
  EXPECT_EQ(TransferStatusText(0), " ");
  EXPECT_EQ(TransferStatusText(39), "???");
  EXPECT_EQ(TransferStatusStringId(TransferStatus::SettingSpeed), 13030);
}

// ---------------------------------------------------------------------------
// Writers and readers

class FrameVariants : public ::testing::TestWithParam<FrameVariantId> {};

// Writes one field of each type into a single record and reads them back in the same order. Fields
// carry no type on the wire, so the reader has to know the order, and one reader that takes too
// much or too little shifts all the checks after it.
TEST_P(FrameVariants, EveryFieldTypeRoundTrips) {
  auto frame = MakeFrame(GetParam());
  const uint8_t raw[] = {'r', 'a', 'w', 0x01, 0x0A};
  frame->BeginRecord(RecordKind::TX);
  ASSERT_TRUE(frame->WriteText("Tank"));
  ASSERT_TRUE(frame->WriteText(""));
  // A bare byte gets no separator of its own; together with the separator written next it reads
  // back as the text field "Q".
  ASSERT_TRUE(frame->WriteByte('Q'));
  ASSERT_TRUE(frame->WriteSeparator());
  ASSERT_TRUE(frame->WriteDword(4294967295u));
  // The lowest 32-bit value is written as a subtraction because 2147483648 does not fit an int, so
  // its negation would not be an int constant.
  ASSERT_TRUE(frame->WriteLong(-2147483647 - 1));
  ASSERT_TRUE(frame->WriteWord(65535));
  ASSERT_TRUE(frame->WriteShort(-32768));
  ASSERT_TRUE(frame->WriteDouble(-1.25e-7));
  ASSERT_TRUE(frame->WriteListStart());
  ASSERT_TRUE(frame->WriteText("GT"));
  for (int b : {0x00, 0x03, 0x07, 0x15, 0x41, 0x80, 0xFF}) ASSERT_TRUE(frame->WriteEscapedByte(static_cast<uint8_t>(b)));
  ASSERT_TRUE(frame->WriteMarker());
  ASSERT_TRUE(frame->WriteListEnd());
  ASSERT_TRUE(frame->WriteBytes(raw, sizeof raw));
  // Takes the record just written as if it had been received, so writer and reader are checked
  // against each other without a channel.
  ASSERT_TRUE(frame->ReceiveSentRecord());

  EXPECT_EQ(frame->GetReceivedKind(), RecordKind::TX);
  std::string text;
  ASSERT_TRUE(frame->ReadText(text));
  EXPECT_EQ(text, "Tank");
  EXPECT_FALSE(frame->LastFieldEmpty());
  ASSERT_TRUE(frame->ReadText(text));
  EXPECT_EQ(text, "");
  // An empty field is a successful read. Only this flag tells a field that was there but empty
  // from one with content.
  EXPECT_TRUE(frame->LastFieldEmpty());
  ASSERT_TRUE(frame->ReadText(text));
  EXPECT_EQ(text, "Q");
  uint32_t dword = 0;
  ASSERT_TRUE(frame->ReadDword(dword));
  EXPECT_EQ(dword, 4294967295u);
  int32_t value = 0;
  ASSERT_TRUE(frame->ReadLong(value));
  EXPECT_EQ(value, -2147483647 - 1);
  // The word and the short come back through the 32-bit readers, since on the wire they are plain
  // decimal text.
  ASSERT_TRUE(frame->ReadDword(dword));
  EXPECT_EQ(dword, 65535u);
  ASSERT_TRUE(frame->ReadLong(value));
  EXPECT_EQ(value, -32768);
  double number = 0;
  ASSERT_TRUE(frame->ReadDouble(number));
  EXPECT_DOUBLE_EQ(number, -1.25e-7);
  EXPECT_TRUE(frame->SkipToListStart());
  ASSERT_TRUE(frame->ReadText(text));
  EXPECT_EQ(text, "GT");
  for (int b : {0x00, 0x03, 0x07, 0x15, 0x41, 0x80, 0xFF}) {
    uint8_t byte = 0;
    ASSERT_TRUE(frame->ReadEscapedByte(byte));
    EXPECT_EQ(byte, b);
  }
  EXPECT_TRUE(frame->SkipPastMarker());
  EXPECT_EQ(frame->PeekByte(), TransferFrame::kListEnd);
  uint8_t byte = 0;
  // The peek left the list end unread, so it has to be consumed before the raw bytes behind it.
  ASSERT_TRUE(frame->ReadByte(byte));
  uint8_t back[sizeof raw] = {};
  // Raw bytes are read by count. The data holds 0x01 and 0x0A, which would end a field in some or
  // all variants, and both must come through.
  ASSERT_TRUE(frame->ReadBytes(back, sizeof back));
  EXPECT_EQ(std::memcmp(back, raw, sizeof raw), 0);
  EXPECT_EQ(frame->GetBytesLeft(), 0);
  EXPECT_FALSE(frame->ReadByte(byte));
  EXPECT_FALSE(frame->ReadText(text));
}

TEST_P(FrameVariants, UsableBodyAndRoomRule) {
  auto frame = MakeFrame(GetParam());
  // Of the 7 bytes, 3 are the two checksum digits and the ETX, and 4 stay reserved. A full frame
  // is therefore header + usable + 3 bytes long, which is the maximum minus 4.
  const int usable = frame->GetMaxFrame() - frame->GetHeaderLength() - 7;
  frame->BeginRecord(RecordKind::TX);
  EXPECT_EQ(frame->GetFreeRoom(), usable);
  // Fill until 5 bytes are left: 4 characters and LF fit, 5 do not.
  ASSERT_TRUE(frame->WriteField(std::string(static_cast<size_t>(usable - 5), 'x'), false));
  EXPECT_EQ(frame->GetFreeRoom(), 5);
  EXPECT_FALSE(frame->WriteText("abcde"));
  EXPECT_EQ(frame->GetWritePosition(), usable - 5);
  EXPECT_TRUE(frame->WriteText("abcd"));
  EXPECT_EQ(frame->GetFreeRoom(), 0);
  EXPECT_FALSE(frame->WriteMarker());
  // Lack of room is not a field error. The difference matters to callers: an entry that lacks room
  // may go into the next record, one with a reserved byte can't be sent at all.
  EXPECT_FALSE(frame->HasFieldError());
  // The full frame is exactly the maximum minus the four reserved bytes.
  frame->BuildFrame();
  EXPECT_EQ(static_cast<int>(frame->GetSendFrameLength()), frame->GetHeaderLength() + usable + 3);
  EXPECT_TRUE(frame->ReceiveSentRecord());
  // Answer kinds have no room at all.
  frame->BeginRecord(RecordKind::EOT);
  EXPECT_EQ(frame->GetFreeRoom(), 0);
}

// Runs each FrameVariants test once for every variant listed here.
INSTANTIATE_TEST_SUITE_P(AllVariants, FrameVariants,
                         ::testing::Values(FrameVariantId::Base, FrameVariantId::Standard, FrameVariantId::Large,
                                           FrameVariantId::Small));

TEST(TransferFrameFields, NumberForms) {
  TransferFrame frame;
  frame.BeginRecord(RecordKind::SU);
  frame.WriteLong(-42);
  // A word that is too large keeps its last five decimal digits and not its low 16 bits: 123456
  // becomes 23456, where a cut to 16 bits would give 57920.
  frame.WriteWord(123456);
  frame.WriteWord(0);
  frame.WriteShort(-7);
  frame.WriteDouble(0.1);
  EXPECT_EQ(SentBody(frame), "-42\n23456\n0\n-7\n0.1\n");
  ASSERT_TRUE(frame.ReceiveSentRecord());
  int32_t value = 0;
  // Drops the sign of the field: "-42" is read as 42.
  EXPECT_TRUE(frame.ReadUnsignedMagnitude(value));
  EXPECT_EQ(value, 42);
}

TEST(TransferFrameFields, EscapeBytes) {
  TransferFrame frame;
  frame.BeginRecord(RecordKind::SY);
  frame.WriteEscapedByte(0x03);
  frame.WriteEscapedByte(0x80);
  frame.WriteEscapedByte(0x41);
  // A reserved byte becomes the prefix 0x80 and a changed byte: 0x03 goes out as 80 83. The prefix
  // must be escaped too, and 0x80 goes out as 80 79 ('y'). 0x41 needs no escape and stays one
  // byte.
  EXPECT_EQ(SentBody(frame), "\x80\x83\x80y" "A");
  // Every byte value survives the escape.
  for (int b = 0; b < 256; ++b) {
    frame.BeginRecord(RecordKind::SY);
    ASSERT_TRUE(frame.WriteEscapedByte(static_cast<uint8_t>(b)));
    ASSERT_TRUE(frame.ReceiveSentRecord());
    uint8_t back = 0;
    ASSERT_TRUE(frame.ReadEscapedByte(back));
    EXPECT_EQ(back, b);
  }
  // A prefix that is the last byte is not a byte.
  ASSERT_TRUE(Receive(frame, "\x02" "0100SY001\x80" "80\x03"));
  uint8_t byte = 0;
  EXPECT_FALSE(frame.ReadEscapedByte(byte));
}

TEST(TransferFrameFields, ReservedBytesAreRefusedAndMarkTheRecord) {
  TransferFrame base;  // marker '#'
  TransferFrameStandard standard;  // marker 0x01
  base.BeginRecord(RecordKind::TX);
  // Which bytes are reserved depends on the variant's marker: the same text fails here and passes
  // in the standard frame. A refused field leaves the write position where it was, so no half
  // field stays in the record.
  EXPECT_FALSE(base.WriteText("Tank #1"));
  EXPECT_TRUE(base.HasFieldError());
  EXPECT_EQ(base.GetWritePosition(), 0);
  standard.BeginRecord(RecordKind::TX);
  EXPECT_TRUE(standard.WriteText("Tank #1"));
  for (const char* bad : {"a\nb", "a\x03" "b", "a\x05", "a\x07", "a\x01"}) {
    // BeginRecord before each text gives the flag a fresh start; otherwise the error of the text
    // before could make this check pass.
    standard.BeginRecord(RecordKind::TX);
    EXPECT_FALSE(standard.WriteText(bad)) << bad;
    EXPECT_TRUE(standard.HasFieldError());
  }
  // A text ends at its first 0x00.
  standard.BeginRecord(RecordKind::TX);
  EXPECT_TRUE(standard.WriteText(std::string("ab\0cd", 5)));
  EXPECT_EQ(SentBody(standard), "ab\n");
  // Raw bytes must not end the frame.
  const uint8_t withEtx[] = {'a', 0x03, 'b'};
  // Unlike text, raw bytes may hold an LF, as the round trip shows, but an ETX inside them is
  // refused and marks the record.
  EXPECT_FALSE(standard.WriteBytes(withEtx, 3));
  EXPECT_TRUE(standard.HasFieldError());
}

TEST(TransferFrameFields, MarkerEndsAFieldAndSkipsToTheNextObject) {
  TransferFrame frame;
  // A body "A#B\n" (hand-made, the writer refuses it) then "x\n#y\n".
  ASSERT_TRUE(Receive(frame, "\x02" "0100TX009A#B\nx\n#y\n" "E0\x03"));
  char field[16];
  ASSERT_TRUE(frame.ReadField(field, sizeof field));
  EXPECT_STREQ(field, "A");
  EXPECT_EQ(frame.PeekByte(), '#');
  // In front of a marker a field read fails and does not move, so a reader that asks for more
  // fields than an object has can't run into the next object.
  EXPECT_FALSE(frame.ReadField(field, sizeof field));
  // The marker ends the field "A" in the middle of what looks like one line; after it "B" is a
  // field of its own, up to the LF.
  EXPECT_TRUE(frame.SkipPastMarker());
  ASSERT_TRUE(frame.ReadField(field, sizeof field));
  EXPECT_STREQ(field, "B");
  ASSERT_TRUE(frame.ReadField(field, sizeof field));
  EXPECT_STREQ(field, "x");
  EXPECT_FALSE(frame.ReadField(field, sizeof field));
  EXPECT_TRUE(frame.SkipPastMarker());
  ASSERT_TRUE(frame.ReadField(field, sizeof field));
  EXPECT_STREQ(field, "y");
}

TEST(TransferFrameFields, ReadersStopAtStructureAndBounds) {
  TransferFrameStandard frame;
  frame.BeginRecord(RecordKind::TX);
  frame.WriteText("abcdefgh");
  frame.WriteListStart();
  frame.WriteText("in");
  frame.WriteListEnd();
  ASSERT_TRUE(frame.ReceiveSentRecord());
  // Room for the 3 characters and the terminating 0x00.
  char small[4];
  ASSERT_TRUE(frame.ReadTextInto(small, 3));  // at most 3 characters, the rest skipped
  EXPECT_STREQ(small, "abc");
  uint32_t value = 7;
  // A failed read leaves the caller's variable alone, so a default set beforehand survives.
  EXPECT_FALSE(frame.ReadDword(value));  // in front of the list start
  EXPECT_EQ(value, 7u);
  EXPECT_FALSE(frame.SkipPastMarker());  // stops in front of the list start
  EXPECT_TRUE(frame.SkipToListStart());
  char until[8];
  EXPECT_TRUE(frame.ReadUntil(until, sizeof until, '\n'));
  EXPECT_STREQ(until, "in");
  // The reader stands on the delimiter, so a second call finds nothing in front of it and fails.
  // The LF has to be taken with ReadByte before going on.
  EXPECT_FALSE(frame.ReadUntil(until, sizeof until, '\n'));  // the delimiter stays unread
  uint8_t lf = 0;
  frame.ReadByte(lf);
  EXPECT_FALSE(frame.SkipToListStart());  // stops in front of the list end
  EXPECT_EQ(frame.PeekByte(), TransferFrame::kListEnd);
  uint8_t two[2];
  // One byte is left, the list end. A request for two fails as a whole and consumes nothing.
  EXPECT_FALSE(frame.ReadBytes(two, 2));
  EXPECT_EQ(frame.GetBytesLeft(), 1);
}

// One frame object parses all the cases, so each refused frame also has to clear the kind and the
// unread bytes left by the case before it. The cases with a wrong length or start byte carry a
// correct sum (0xF5 and 0xA2), so the sum is not what refuses them.
TEST(TransferFrameParse, RejectsWhatIsNotAFrame) {
  TransferFrame frame;
  struct Case {
    std::string bytes;
    bool good;
    int32_t kind;
  };
  const Case cases[] = {
      {"\x02" "0100PM000F0\x03", true, RecordKind::PM},
      {"\x02" "0100PM000f0\x03", true, RecordKind::PM},  // lower-case digits
      {"\x02" "0100PM000F1\x03", false, 0},              // checksum
      {"\x02" "0100PM000F0", false, 0},                  // no ETX
      {"\x06" "01\x03\x03", false, 0},                   // five bytes
      {"\x02" "0100PM005F5\x03", false, 0},              // length runs past the checksum
      {"\x02" "0100ZZ00007\x03", true, 0},               // unknown kind: parsed, kind 0
      {"\x41" "01A2\x03", false, 0},                     // no frame start
      {kAckFrame, true, RecordKind::ACK},
      {kNakFrame, true, RecordKind::NAK},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Receive(frame, c.bytes), c.good) << c.bytes;
    EXPECT_EQ(frame.GetReceivedKind(), c.kind) << c.bytes;
    EXPECT_EQ(frame.GetBytesLeft(), 0) << c.bytes;
  }
}

// ---------------------------------------------------------------------------
// The engine over memory, on a manual clock

class FrameEngine : public ::testing::Test {
 protected:
  // Prepares a frame with 3 retries and a 400 ms time-out on an in-memory channel. The tests count
  // writes and elapsed time from these two values.
  void SetUp() override {
    // The clock is installed process-wide, so TearDown has to take it out again before this
    // fixture's clock is destroyed.
    Clock::Install(&clock_);
    auto io = std::make_unique<MemoryIO>();
    // The frame takes over the channel, so a plain pointer is kept to feed input and look at the
    // writes. It must not be used after the frame gets another channel.
    io_ = io.get();
    frame_.SetIO(std::move(io));
    frame_.Reset();
    frame_.SetTimeout(400);
    frame_.SetMaxRetries(3);
  }
  void TearDown() override { Clock::Install(nullptr); }

  // Answers the writes in turn with the given bytes ("" = silence).
  void Answer(std::vector<std::string> answers) {
    // The queue outlives this call inside the responder, and the shared pointer lets the lambda
    // change it and keeps one queue even if the responder is copied. Once the queue is empty,
    // further writes get no answer.
    auto queue = std::make_shared<std::vector<std::string>>(std::move(answers));
    io_->SetResponder([queue](MemoryIO& io, const std::vector<uint8_t>&) {
      if (queue->empty()) return;
      // An empty string feeds nothing but still uses up its turn, which is how a silent attempt is
      // placed between answered ones.
      io.Feed(queue->front());
      queue->erase(queue->begin());
    });
  }

  ManualClock clock_;
  TransferFrame frame_;
  MemoryIO* io_ = nullptr;
};

TEST_F(FrameEngine, SilentTerminalGetsRetriesPlusOneSends) {
  frame_.BeginRecord(RecordKind::VQ);
  const uint32_t start = clock_.NowMs();
  EXPECT_EQ(frame_.SendRecord(), AnswerCode::NoAnswer);
  EXPECT_EQ(io_->GetWrites().size(), 4u);
  EXPECT_EQ(frame_.GetRetries(), 3u);
  // Every attempt waits out its whole time-out, the last one too: 4 sends of 400 ms make at least
  // 1600 ms.
  EXPECT_GE(clock_.NowMs() - start, 4u * 400u);
  for (const auto& write : io_->GetWrites()) EXPECT_EQ(Str(write), "\x02" "0100VQ000" "FA\x03");
}

TEST_F(FrameEngine, AnswerClassification) {
  struct Case {
    std::vector<std::string> answers;
    int32_t result;
    size_t sends;
  };
  // The right sum would be 67, so the frame is refused although its start byte says ACK.
  const std::string badSum("\x06" "0100\x03", 6);
  const std::string unknownKind = "\x02" "0100ZZ00007\x03";
  const Case cases[] = {
      {{kAckFrame}, AnswerCode::Good, 1},
      {{kNakFrame, kNakFrame, kAckFrame}, AnswerCode::Good, 3},
      {{kNakFrame, kNakFrame, kNakFrame, kNakFrame}, AnswerCode::Nak, 4},
      {{badSum, badSum, badSum, badSum}, AnswerCode::Unexpected, 4},
      {{unknownKind, unknownKind, unknownKind, unknownKind}, AnswerCode::Aborted, 4},
      {{"", "", kAckFrame}, AnswerCode::Good, 3},
  };
  for (const Case& c : cases) {
    io_->ClearWrites();
    Answer(c.answers);
    frame_.BeginRecord(RecordKind::PM);
    // The result comes from the last attempt once the 1 + 3 sends are used up. A frame that parses
    // but has an unknown kind gives Aborted, yet it is repeated like the others.
    EXPECT_EQ(frame_.SendRecord(), c.result);
    EXPECT_EQ(io_->GetWrites().size(), c.sends);
  }
  // The counters add up over all the cases, since nothing resets them between: 2 + 4 NAKs make 6.
  // The 4 unexpected answers are the bad sums alone, so silence and unknown kinds are not counted
  // there.
  EXPECT_EQ(frame_.GetNaks(), 6u);
  EXPECT_EQ(frame_.GetUnexpectedAnswers(), 4u);
}

TEST_F(FrameEngine, LineResetRunsBeforeEveryAttempt) {
  frame_.BeginRecord(RecordKind::TF);
  const uint32_t start = clock_.NowMs();
  EXPECT_EQ(frame_.SendAndWait(100, true), AnswerCode::NoAnswer);
  EXPECT_EQ(io_->GetBreaksSet(), 4);
  EXPECT_EQ(io_->GetBreaksCleared(), 4);
  EXPECT_EQ(io_->GetInputPurges(), 4);
  EXPECT_EQ(io_->GetOutputPurges(), 4);
  // The wait passed to SendAndWait (100 ms) replaces the fixture's 400 ms. The reset is expected
  // to take 50 + 1000 ms on top of it in each attempt, so 4 attempts need at least 4600 ms.
  EXPECT_GE(clock_.NowMs() - start, 4u * (50 + 1000 + 100));
}

TEST_F(FrameEngine, RefusedWriteIsAnswerFour) {
  io_->SetRefuseWrites(true);
  frame_.BeginRecord(RecordKind::PM);
  EXPECT_EQ(frame_.SendRecord(), AnswerCode::WriteFailed);
  EXPECT_FALSE(frame_.EndRecord(0, false));
  EXPECT_EQ(frame_.GetStatus(), TransferStatus::Error);
}

TEST_F(FrameEngine, EndRecordContinuesWithTheNextNumber) {
  io_->SetResponder(MemoryIO::AcknowledgeFrames());
  frame_.BeginRecord(RecordKind::TX).SetRecordNumber(7);
  frame_.WriteText("a");
  // On success this sends the record, adds 120 to the done bytes and starts an empty record of the
  // same kind with number 8.
  ASSERT_TRUE(frame_.EndRecord(120, true));
  EXPECT_EQ(frame_.GetSendKind(), RecordKind::TX);
  EXPECT_EQ(frame_.GetRecordNumber(TransferFrame::RecordSide::Send), 8);
  EXPECT_EQ(frame_.GetWritePosition(), 0);
  EXPECT_EQ(frame_.GetDoneBytes(), 120u);
  // Any valid answer other than an ACK fails the record.
  Answer({std::string("\x04" "0165\x03", 6)});
  EXPECT_FALSE(frame_.EndRecord(5, false));
  EXPECT_EQ(frame_.GetStatus(), TransferStatus::Error);
  EXPECT_EQ(frame_.GetDoneBytes(), 120u);
}

TEST_F(FrameEngine, ReceiveAnswersAndNeverReusesAnOldFrame) {
  const std::string record = "\x02" "0103PR003" "12\n" "68\x03";
  io_->Feed(record);
  ASSERT_EQ(frame_.ReceiveAndAnswer(), AnswerCode::Good);
  EXPECT_EQ(frame_.GetReceivedKind(), RecordKind::PR);
  EXPECT_EQ(frame_.GetRecordNumber(TransferFrame::RecordSide::Receive), 3);
  uint32_t value = 0;
  EXPECT_TRUE(frame_.ReadDword(value));
  EXPECT_EQ(value, 12u);
  ASSERT_EQ(io_->GetWrites().size(), 1u);
  EXPECT_EQ(Str(io_->GetWrites()[0]), kAckFrame);

  io_->ClearWrites();
  // Nothing new was fed, so the call times out. It must also forget the record read before, or a
  // caller would handle the same data twice, and it writes no answer because there was no frame to
  // answer.
  EXPECT_EQ(frame_.ReceiveAndAnswer(), AnswerCode::NoAnswer);
  EXPECT_EQ(frame_.GetReceivedKind(), RecordKind::None);
  EXPECT_EQ(frame_.GetBytesLeft(), 0);
  EXPECT_TRUE(io_->GetWrites().empty());
}

TEST_F(FrameEngine, ReceiveRefusesABadFrameUntilItComesRight) {
  const std::string good = "\x02" "0100PR000F5\x03";
  const std::string bad = "\x02" "0100PR000F6\x03";
  io_->Feed(bad);
  // The terminal repeats after the NAK.
  io_->SetResponder([&](MemoryIO& io, const std::vector<uint8_t>& written) {
    // Only the NAK brings the repeat. The final ACK feeds nothing, so the exchange ends after
    // exactly two writes.
    if (Str(written) == kNakFrame) io.Feed(good);
  });
  ASSERT_EQ(frame_.ReceiveAndAnswer(), AnswerCode::Good);
  ASSERT_EQ(io_->GetWrites().size(), 2u);
  EXPECT_EQ(Str(io_->GetWrites()[0]), kNakFrame);
  EXPECT_EQ(Str(io_->GetWrites()[1]), kAckFrame);
  EXPECT_EQ(frame_.GetRetries(), 1u);
}

TEST_F(FrameEngine, BinaryBlockIsWrittenWholeAndAnsweredWithOneByte) {
  // The data holds 0x02, 0x03 and 0x00 on purpose: the block goes out unescaped, and its count
  // byte, not an ETX, tells where the data ends.
  const uint8_t data[] = {0x02, 0x03, 0x00, 0x03, 0x80, 0xFF};
  std::vector<std::string> loaderAnswers = {"X", std::string(1, '\x06')};
  Answer(loaderAnswers);
  EXPECT_EQ(frame_.SendBinaryBlock(0x012345, sizeof data, data, 400), AnswerCode::Good);
  ASSERT_EQ(io_->GetWrites().size(), 2u);  // 'X' is a resend
  const std::string sent = Str(io_->GetWrites()[1]);
  // The 8 extra bytes are the STX, three address bytes with the highest first, the count, the ETX
  // and two CRC bytes: 14 in all for 6 bytes of data.
  ASSERT_EQ(sent.size(), sizeof data + 8);
  EXPECT_EQ(sent.substr(0, 5), std::string("\x02\x01\x23\x45\x06", 5));
  EXPECT_EQ(sent.substr(5, sizeof data), std::string(reinterpret_cast<const char*>(data), sizeof data));
  EXPECT_EQ(sent[11], '\x03');
  // The CRC covers address, count and data, bytes 1 to 10 here. The STX and the ETX at index 11
  // are left out, and the high byte is sent first.
  const uint16_t crc = frame_.UpdateCrc(0, reinterpret_cast<const uint8_t*>(sent.data()) + 1, sizeof data + 4);
  EXPECT_EQ(static_cast<uint8_t>(sent[12]), crc >> 8);
  EXPECT_EQ(static_cast<uint8_t>(sent[13]), crc & 0xFF);

  // The loader's image CRC keeps every byte, 0x00 included.
  io_->Feed(std::string("\x00\x3D", 2));
  // Filled with 0xAA so that a received 0x00 can be told from a byte that was not written.
  uint8_t imageCrc[2] = {0xAA, 0xAA};
  EXPECT_EQ(frame_.ReadBinary(imageCrc, 2, 100), 2);
  EXPECT_EQ(imageCrc[0], 0x00);
  EXPECT_EQ(imageCrc[1], 0x3D);
}

TEST_F(FrameEngine, RawFrameIsWrittenWholeAndAnsweredWithAFrame) {
  const uint8_t data[] = {'D', 0x03, 'E'};
  Answer({kAckFrame});
  EXPECT_EQ(frame_.SendRawFrame(sizeof data, data, 400), AnswerCode::Good);
  ASSERT_EQ(io_->GetWrites().size(), 1u);
  // 0x02 + 'D' + 0x03 + 'E' = 0x8E.
  EXPECT_EQ(Str(io_->GetWrites()[0]), std::string("\x02" "D\x03" "E" "8E\x03", 7));
}

TEST_F(FrameEngine, ProgressAndReset) {
  frame_.SetDoneBytes(200000);
  EXPECT_EQ(frame_.GetProgressPercent(), 0);  // status 0
  frame_.SetStatus(TransferStatus::Block);
  // 200000 of the default 110000 bytes would be 181 percent. The value is held at 99 while the
  // transfer runs, and 100 is kept for the status Ready.
  EXPECT_EQ(frame_.GetProgressPercent(), 99);
  frame_.SetStatus(TransferStatus::Ready);
  EXPECT_EQ(frame_.GetProgressPercent(), 100);
  // IsGood is false in a finished transfer too, not only after an error; Reset makes the frame
  // usable for the next one.
  EXPECT_FALSE(frame_.IsGood());
  frame_.Reset();
  EXPECT_EQ(frame_.GetTotalBytes(), 110000u);
  EXPECT_EQ(frame_.GetDoneBytes(), 0u);
  EXPECT_TRUE(frame_.IsGood());
}

// A progress sink that stops the transfer after a number of reports.
class StoppingSink : public TransferProgressSink {
 public:
  explicit StoppingSink(int stopAfter) : stopAfter_(stopAfter) {}
  // Called from inside the engine's waits, so the abort arrives while a send is still waiting for
  // its answer.
  void UpdateTransferStatus(TransferFrame& frame) override {
    if (++reports_ >= stopAfter_) frame.Abort();
  }
  int reports_ = 0;

 private:
  int stopAfter_;
};

// The 60 s time-out is far longer than the three reports take, so only the abort can end the wait
// in time. One write shows that no retry follows it.
TEST_F(FrameEngine, AbortEndsEveryWaitAtOnce) {
  StoppingSink sink(3);
  frame_.SetProgressSink(&sink);
  frame_.SetTimeout(60000);
  frame_.BeginRecord(RecordKind::PM);
  const uint32_t start = clock_.NowMs();
  EXPECT_EQ(frame_.SendRecord(), AnswerCode::Aborted);
  EXPECT_EQ(frame_.GetStatus(), TransferStatus::Aborted);
  EXPECT_LT(clock_.NowMs() - start, 10000u);  // reports come once a second
  EXPECT_EQ(io_->GetWrites().size(), 1u);
  // Everything after returns at once.
  const uint32_t after = clock_.NowMs();
  EXPECT_EQ(frame_.ReceiveAndAnswer(), AnswerCode::Aborted);
  // Asks for a line reset, which alone would take over a second. The limit of 5 ms for all these
  // calls shows that the abort is checked before the reset starts.
  EXPECT_EQ(frame_.SendAndWait(60000, true), AnswerCode::Aborted);
  EXPECT_FALSE(frame_.EndRecord(0, true));
  EXPECT_FALSE(frame_.IsGood());
  EXPECT_FALSE(frame_.WaitPumping(60000));
  EXPECT_LE(clock_.NowMs() - after, 5u);
  EXPECT_EQ(frame_.GetStatus(), TransferStatus::Aborted);
}

// ---------------------------------------------------------------------------
// Lists over several records

struct ListEntry {
  std::string code;
  std::string name;
  int fields;
};

// Stops at the first field that is refused and may leave part of the entry in the record. The
// caller has to cut the record back to where the entry began before writing it again.
bool WriteEntry(TransferFrame& frame, const ListEntry& entry) {
  if (!frame.WriteText(entry.code)) return false;
  for (int i = 0; i < entry.fields; ++i) {
    if (!frame.WriteText(entry.name + "." + std::to_string(i))) return false;
  }
  return frame.WriteMarker();
}

// The longest entry is "AL", four names such as "alarm19.0" and a marker: 3 + 4 * 10 + 1 = 44
// bytes, so each one fits an empty 81-byte record. All 20 need 557 bytes and thus several records.
TEST_F(FrameEngine, ListsSplitBetweenObjectsOnly) {
  io_->SetResponder(MemoryIO::AcknowledgeFrames());
  TransferFrameSmall small;  // 81 body bytes: a few entries per record
  small.SetIO(std::make_unique<MemoryIO>());
  auto* io = static_cast<MemoryIO*>(small.GetIO());
  io->SetResponder(MemoryIO::AcknowledgeFrames());
  small.BeginRecord(RecordKind::AO);
  // A field in front of the list stands in the first record only; the records that follow start
  // directly with entries.
  small.WriteDword(12);
  RecordListWriter list(small);
  ASSERT_TRUE(list.Begin());
  std::vector<ListEntry> entries;
  for (int i = 0; i < 20; ++i) entries.push_back({"AL", "alarm" + std::to_string(i), 1 + i % 4});
  for (const ListEntry& entry : entries) {
    ASSERT_TRUE(list.Add(entry.name, [&](TransferFrame& f) { return WriteEntry(f, entry); }));
  }
  ASSERT_TRUE(list.End());

  // Consecutive numbers of one kind; read back, every record holds whole
  // entries, and the entries come back in order.
  TransferFrameSmall reader;
  size_t next = 0;
  int number = 0;
  bool ended = false;
  ASSERT_GT(io->GetWrites().size(), 3u);
  for (const auto& write : io->GetWrites()) {
    ASSERT_TRUE(Receive(reader, Str(write)));
    EXPECT_EQ(reader.GetReceivedKind(), RecordKind::AO);
    // The number is raised after the comparison, so it is 1 while the first record is read.
    EXPECT_EQ(reader.GetRecordNumber(TransferFrame::RecordSide::Receive), number++);
    if (number == 1) {
      uint32_t count = 0;
      ASSERT_TRUE(reader.ReadDword(count));
      EXPECT_EQ(count, 12u);
      ASSERT_TRUE(reader.SkipToListStart());
    }
    std::string text;
    // The read fails at the end of the body or at the list end, and either one ends the entries of
    // this record.
    while (reader.ReadText(text)) {
      ASSERT_LT(next, entries.size());
      EXPECT_EQ(text, entries[next].code);
      for (int i = 0; i < entries[next].fields; ++i) {
        ASSERT_TRUE(reader.ReadText(text));
        EXPECT_EQ(text, entries[next].name + "." + std::to_string(i));
      }
      ASSERT_TRUE(reader.SkipPastMarker());
      ++next;
    }
    if (reader.PeekByte() == TransferFrame::kListEnd) ended = true;
    // Only the record with the list end may have a byte left; in the others an unread rest would
    // mean a split entry.
    if (!ended) {
      EXPECT_EQ(reader.GetBytesLeft(), 0);
    }
  }
  EXPECT_EQ(next, entries.size());
  EXPECT_TRUE(ended);
}

TEST_F(FrameEngine, AnEntryThatCanNeverBeSentEndsTheSend) {
  io_->SetResponder(MemoryIO::AcknowledgeFrames());
  struct Case {
    std::string text;
    std::string reason;
  };
  const Case cases[] = {
      {"Pump #2", "reserves"},                 // the oldest terminals' marker
      {std::string(300, 'x'), "does not fit"},  // larger than an empty record
  };
  for (const Case& c : cases) {
    frame_.Reset();
    io_->ClearWrites();
    frame_.BeginRecord(RecordKind::AO);
    RecordListWriter list(frame_);
    ASSERT_TRUE(list.Begin());
    // A first entry that fits makes the bad one start in a record already in use, so the oversized
    // text gets its chance in an empty record too. That is why one write is allowed below.
    ASSERT_TRUE(list.Add("first", [](TransferFrame& f) { return f.WriteText("AL") && f.WriteMarker(); }));
    EXPECT_FALSE(list.Add("Alarm 7", [&](TransferFrame& f) { return f.WriteText("AL") && f.WriteText(c.text); }));
    EXPECT_EQ(frame_.GetStatus(), TransferStatus::Error);
    // The name given to Add appears in the message in quotes, so the user can find the entry that
    // stopped the send.
    EXPECT_NE(frame_.GetErrorMessage().find("\"Alarm 7\""), std::string::npos);
    EXPECT_NE(frame_.GetErrorMessage().find(c.reason), std::string::npos) << frame_.GetErrorMessage();
    EXPECT_LE(io_->GetWrites().size(), 1u);
  }
}

TEST_F(FrameEngine, AHandWrittenLoopCannotRetryForEver) {
  // The list pattern written out by a caller: a failed write takes the entry
  // back and continues in a fresh record, which fails again.
  io_->SetResponder(MemoryIO::AcknowledgeFrames());
  frame_.SetItemText("Big symbol");
  frame_.BeginRecord(RecordKind::SY);
  int tries = 0;
  bool sent = true;
  while (sent && tries < 10) {
    const int start = frame_.GetWritePosition();
    if (frame_.WriteText(std::string(400, 'z'))) break;
    // Takes back whatever the failed write left, so that only whole entries go out with EndRecord.
    frame_.TruncateRecord(start);
    sent = frame_.EndRecord(0, true);
    ++tries;
  }
  EXPECT_FALSE(sent);
  // The first failure still sends the record and goes on in a fresh one. When the same write fails
  // again in that empty record, EndRecord returns false, so the loop ends by itself well before
  // its limit of 10.
  EXPECT_EQ(tries, 2);
  EXPECT_EQ(frame_.GetStatus(), TransferStatus::Error);
  EXPECT_NE(frame_.GetErrorMessage().find("\"Big symbol\""), std::string::npos);
}

}  // namespace
