// The transfer engine on a serial line: the serial channel on the slave side
// of a pseudo-terminal, the terminal simulator on the master side. The clock
// runs ten times faster than real time, so the engine's fixed waits stay
// short while the simulator answers in real time.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "comm/SIO.h"
#include "comm/TransferFrame.h"
#include "platform/Profile.h"
#include "support/TerminalSimulator.h"
#include "support/TerminalSimulatorClock.h"

namespace {

using Reply = TerminalSimulator::Reply;

// A profile of the test's own, so port names map to the pseudo-terminal.
class ScratchProfile {
 public:
  ScratchProfile() {
    const char* tmp = std::getenv("JV_TEST_TMP");
    std::string base = tmp && *tmp ? tmp : "/tmp";
    std::string pattern = base + "/comm-profile-XXXXXX";
    ::mkdir(base.c_str(), 0700);
    dir_ = ::mkdtemp(pattern.data()) ? pattern : base;
    ::setenv("JV_PROFILE_DIR", dir_.c_str(), 1);
    Profile::ResetApp();
  }
  ~ScratchProfile() {
    std::remove((dir_ + "/JVQ.ini").c_str());
    ::rmdir(dir_.c_str());
    ::unsetenv("JV_PROFILE_DIR");
    Profile::ResetApp();
  }

 private:
  std::string dir_;
};

class SerialTransfer : public ::testing::Test {
 protected:
  void SetUp() override {
    device_ = simulator_.OpenPseudoTerminal();
    Profile::App().WriteProfileString("Serial ports", "COM3", device_);
    ASSERT_TRUE(frame_.OpenSerial(2, 9600, 'N', 8, 1));
    frame_.Reset();
    frame_.SetTimeout(3000);
    frame_.SetMaxRetries(3);
  }

  AcceleratedClock clock_{10};
  ScopedClock scoped_{clock_};
  ScratchProfile profile_;
  TerminalSimulator simulator_{4};
  std::string device_;
  TransferFrameStandard frame_;
};

TEST(SerialLineSettings, ParityStopBitsAndRefusals) {
  struct Case {
    int parity;
    int dataBits;
    int stopBits;
    int parityRead;
    int stopRead;
  };
  const Case cases[] = {
      {'N', 8, 1, 'N', 1}, {'n', 8, 0, 'N', 1}, {0, 7, 1, 'N', 1},  {'O', 7, 1, 'O', 1}, {1, 8, 2, 'O', 2},
      {'e', 7, 1, 'E', 1}, {2, 8, 15, 'E', 2},  {'M', 8, 1, 'M', 1}, {3, 8, 1, 'M', 1},  {'s', 5, 2, 'S', 2},
      {4, 6, 1, 'S', 1},
  };
  for (const Case& c : cases) {
    termios tio {};
    ASSERT_TRUE(MakeLineSettings(tio, 19200, c.parity, c.dataBits, c.stopBits));
    uint32_t baud = 0;
    int parity = 0, dataBits = 0, stopBits = 0;
    ReadLineSettings(tio, baud, parity, dataBits, stopBits);
    EXPECT_EQ(baud, 19200u);
    EXPECT_EQ(parity, c.parityRead) << c.parity;
    EXPECT_EQ(dataBits, c.dataBits);
    EXPECT_EQ(stopBits, c.stopRead) << c.stopBits;
    EXPECT_EQ(tio.c_cflag & CRTSCTS, 0u);
    EXPECT_EQ(tio.c_iflag & (IXON | IXOFF), 0u);
    EXPECT_EQ(tio.c_lflag & (ICANON | ECHO), 0u);
  }
  termios tio {};
  EXPECT_FALSE(MakeLineSettings(tio, 19200, 'x', 8, 1));
  EXPECT_FALSE(MakeLineSettings(tio, 12345, 'N', 8, 1));
  EXPECT_FALSE(MakeLineSettings(tio, 19200, 'N', 9, 1));
}

TEST_F(SerialTransfer, PortIndexMapsThroughTheProfile) {
  EXPECT_EQ(SIO::PortName(2), "com3");
  auto* sio = dynamic_cast<SIO*>(frame_.GetIO());
  ASSERT_NE(sio, nullptr);
  EXPECT_EQ(sio->GetPortIndex(), 2);
  // Opening the same index again reopens the device with the new settings
  // (a pseudo-terminal keeps the speed and stop bits; it is always 8N).
  for (uint32_t baud : {19200u, 115200u}) {
    ASSERT_TRUE(frame_.OpenSerial(2, baud, 'E', 7, baud == 19200u ? 2 : 1));
    sio = dynamic_cast<SIO*>(frame_.GetIO());
    uint32_t readBaud = 0;
    int parity = 0, dataBits = 0, stopBits = 0;
    ASSERT_TRUE(sio->GetPort()->GetLineSettings(readBaud, parity, dataBits, stopBits));
    EXPECT_EQ(readBaud, baud);
    EXPECT_EQ(stopBits, baud == 19200u ? 2 : 1);
  }
  // Settings the line cannot take, and a port without a device, fail; the
  // frame then has no working channel.
  EXPECT_FALSE(frame_.OpenSerial(2, 9600, 'x', 8, 1));
  Profile::App().WriteProfileString("Serial ports", "COM4", device_ + "-missing");
  EXPECT_FALSE(frame_.OpenSerial(3, 9600, 'N', 8, 1));
  frame_.BeginRecord(RecordKind::PM);
  EXPECT_EQ(frame_.SendRecord(), AnswerCode::WriteFailed);
}

// The end of a send is written and the port opened again at once (the
// switch back to run mode opens it at another speed, and an open purges
// the output): what was written still reaches the terminal, even while the
// paced line still carries the record before it.
TEST_F(SerialTransfer, TheLastBytesWrittenArriveBeforeThePortOpensAgain) {
  simulator_.SetLineRate(9600);
  frame_.BeginRecord(RecordKind::TX);
  ASSERT_TRUE(frame_.WriteText(std::string(180, 'R')));
  ASSERT_TRUE(frame_.BuildFrame());
  ASSERT_TRUE(frame_.GetIO()->Write(frame_.GetSendFrame(), frame_.GetSendFrameLength()));
  ASSERT_TRUE(frame_.SendAnswerFrame(RecordKind::EOT));
  ASSERT_TRUE(frame_.OpenSerial(2, 2400, 'N', 8, 1));
  EXPECT_TRUE(simulator_.WaitForReceived(2, 2000));
  const auto received = simulator_.GetReceived();
  ASSERT_EQ(received.size(), 2u);
  EXPECT_EQ(received[0].kindName, "TX");
  EXPECT_EQ(received[1].kindName, "EOT");
}

// A purge of the output discards only what the line has not taken. On a
// pseudo-terminal every byte written is taken at once and waits on the far
// side until the terminal reads it; a purge there must not reach across and
// take what the terminal has not read yet (the answer to the last record of
// a receive, lost so, left the terminal waiting for it, and the next
// receive ran into a time-out right after its "JV").
TEST(SerialChannel, APurgeOfTheOutputKeepsWhatWasWritten) {
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
  ASSERT_GE(master, 0);
  ASSERT_EQ(::grantpt(master), 0);
  ASSERT_EQ(::unlockpt(master), 0);
  SIO sio;
  ASSERT_TRUE(sio.OpenDevice(::ptsname(master), 921600, 'N', 8, 1));
  // More than the far side's read buffer holds: the rest waits in the
  // pseudo-terminal's own buffers, where a purge would find it.
  const std::vector<uint8_t> written(6000, 'R');
  ASSERT_TRUE(sio.Write(written.data(), written.size()));
  sio.PurgeOutput();
  size_t arrived = 0;
  uint8_t chunk[8192];
  for (;;) {
    pollfd entry{master, POLLIN, 0};
    if (::poll(&entry, 1, 200) <= 0) break;
    const ssize_t n = ::read(master, chunk, sizeof chunk);
    if (n <= 0) break;
    arrived += static_cast<size_t>(n);
  }
  EXPECT_EQ(arrived, written.size());
  ::close(master);
}

TEST_F(SerialTransfer, AnswersGiveTheirCodes) {
  struct Case {
    std::vector<Reply> replies;
    int32_t answer;
    size_t sends;
  };
  const Case cases[] = {
      {{Reply::Ack}, AnswerCode::Good, 1},
      {{Reply::Nak, Reply::Nak, Reply::Ack}, AnswerCode::Good, 3},
      {{Reply::Nak, Reply::Nak, Reply::Nak, Reply::Nak}, AnswerCode::Nak, 4},
      {{Reply::Silent, Reply::Silent, Reply::Silent, Reply::Silent}, AnswerCode::NoAnswer, 4},
      {{Reply::BadChecksum, Reply::BadChecksum, Reply::BadChecksum, Reply::BadChecksum}, AnswerCode::Unexpected, 4},
      {{Reply::UnknownKind, Reply::UnknownKind, Reply::UnknownKind, Reply::UnknownKind}, AnswerCode::Aborted, 4},
      // A terminal that stops in the middle of its answer.
      {{Reply::CutShort, Reply::Ack}, AnswerCode::Good, 2},
  };
  for (const Case& c : cases) {
    // Short where silence is the point; room for a loaded machine elsewhere.
    frame_.SetTimeout(c.replies[0] == Reply::Silent ? 300 : 3000);
    simulator_.ClearReceived();
    simulator_.QueueReplies(c.replies);
    const uint32_t retries = frame_.GetRetries();
    frame_.BeginRecord(RecordKind::PM);
    frame_.WriteText("x");
    frame_.BuildFrame();
    EXPECT_EQ(frame_.SendRecord(), c.answer);
    EXPECT_TRUE(simulator_.WaitForReceived(c.sends, 1000));
    EXPECT_EQ(simulator_.GetReceivedCount(), c.sends);
    EXPECT_EQ(frame_.GetRetries() - retries, c.sends - 1);
    for (const auto& entry : simulator_.GetReceived()) {
      EXPECT_EQ(entry.form, TerminalSimulator::Entry::Form::Record);
      EXPECT_EQ(entry.kindName, "PM");
      EXPECT_EQ(entry.body, "x\n");
    }
  }
}

TEST_F(SerialTransfer, AFailedRecordEndsWithTransmissionError) {
  for (Reply reply : {Reply::Nak, Reply::Silent, Reply::BadChecksum, Reply::UnknownKind, Reply::Eot}) {
    frame_.Reset();
    frame_.SetTimeout(reply == Reply::Silent ? 300 : 3000);
    simulator_.QueueReplies(std::vector<Reply>(4, reply));
    frame_.BeginRecord(RecordKind::SU);
    EXPECT_FALSE(frame_.EndRecord(100, true));
    EXPECT_EQ(frame_.GetStatus(), TransferStatus::Error);
    EXPECT_EQ(frame_.GetDoneBytes(), 0u);
    simulator_.WaitForReceived(1, 1000);
    simulator_.ClearReceived();
  }
}

TEST_F(SerialTransfer, ListsGoOutInConsecutiveRecordsOfWholeObjects) {
  TransferFrameSmall frame;  // 81 body bytes per record
  ASSERT_TRUE(frame.OpenSerial(2, 9600, 'N', 8, 1));
  frame.SetTimeout(3000);
  frame.BeginRecord(RecordKind::AG);
  ASSERT_TRUE(frame.WriteText("Groups"));
  RecordListWriter list(frame);
  ASSERT_TRUE(list.Begin());
  std::vector<std::string> expected;
  for (int i = 0; i < 24; ++i) {
    const std::string name = "group" + std::to_string(i);
    const std::string fields = std::string(static_cast<size_t>(i % 5 + 1), 'f');
    expected.push_back("AG\n" + name + "\n" + fields + "\n\x01");
    ASSERT_TRUE(list.Add(name, [&](TransferFrame& f) {
      return f.WriteText("AG") && f.WriteText(name) && f.WriteText(fields) && f.WriteMarker();
    }));
  }
  ASSERT_TRUE(list.End());

  ASSERT_TRUE(simulator_.WaitForReceived(1, 1000));
  const auto records = simulator_.GetRecords();
  ASSERT_GE(records.size(), 4u);
  std::string entries;
  for (size_t i = 0; i < records.size(); ++i) {
    EXPECT_EQ(records[i].kindName, "AG");
    EXPECT_EQ(records[i].recordNumber, static_cast<int>(i));
    std::string body = records[i].body;
    if (i == 0) {
      ASSERT_EQ(body.substr(0, 8), "Groups\n\x05");
      body = body.substr(8);
    }
    if (i + 1 == records.size()) {
      ASSERT_FALSE(body.empty());
      EXPECT_EQ(body.back(), '\x07');
      body.pop_back();
    }
    // Every record ends at the end of an object.
    if (!body.empty()) {
      EXPECT_EQ(body.back(), '\x01') << "record " << i;
    }
    entries += body;
  }
  std::string all;
  for (const std::string& e : expected) all += e;
  EXPECT_EQ(entries, all);
}

// Stops the transfer on the third progress report.
class StopSink : public TransferProgressSink {
 public:
  void UpdateTransferStatus(TransferFrame& frame) override {
    if (++reports >= 3) frame.Abort();
  }
  int reports = 0;
};

TEST_F(SerialTransfer, StopEndsEveryWaitAtOnce) {
  StopSink sink;
  frame_.SetProgressSink(&sink);
  frame_.SetTimeout(600000);
  simulator_.QueueReplies({Reply::Silent});
  frame_.BeginRecord(RecordKind::PM);
  const uint32_t start = clock_.NowMs();
  EXPECT_EQ(frame_.SendRecord(), AnswerCode::Aborted);
  EXPECT_EQ(frame_.GetStatus(), TransferStatus::Aborted);
  EXPECT_LT(clock_.NowMs() - start, 60000u);
  const uint32_t after = clock_.NowMs();
  EXPECT_EQ(frame_.ReceiveAndAnswer(), AnswerCode::Aborted);
  EXPECT_FALSE(frame_.EndRecord(0, false));
  EXPECT_FALSE(frame_.IsGood());
  EXPECT_EQ(frame_.SendBinaryBlock(0, 0, nullptr, 600000), AnswerCode::Aborted);
  EXPECT_LT(clock_.NowMs() - after, 1000u);
  EXPECT_EQ(frame_.GetStatus(), TransferStatus::Aborted);
}

TEST_F(SerialTransfer, ReceivedRecordsAreAcknowledgedAndNullBytesDropped) {
  std::string record = simulator_.BuildRecord("PR", 0, "110000\n1\n2\n3\n4\n");
  record.insert(5, std::string(1, '\0'));  // line noise the reader drops
  simulator_.SendFrames({record, simulator_.BuildRecord("SU", 1, "x\n")});
  ASSERT_EQ(frame_.ReceiveAndAnswer(), AnswerCode::Good);
  EXPECT_EQ(frame_.GetReceivedKind(), RecordKind::PR);
  uint32_t total = 0;
  EXPECT_TRUE(frame_.ReadDword(total));
  EXPECT_EQ(total, 110000u);
  ASSERT_EQ(frame_.ReceiveAndAnswer(), AnswerCode::Good);
  EXPECT_EQ(frame_.GetReceivedKind(), RecordKind::SU);
  EXPECT_EQ(frame_.GetRecordNumber(TransferFrame::RecordSide::Receive), 1);
  ASSERT_TRUE(simulator_.WaitForReceived(2, 1000));
  for (const auto& entry : simulator_.GetReceived()) {
    EXPECT_EQ(entry.form, TerminalSimulator::Entry::Form::Answer);
    EXPECT_EQ(entry.kindName, "ACK");
    EXPECT_TRUE(entry.checksumOk);
  }
  // A frame that stays bad is refused with NAK on every try.
  frame_.SetMaxRetries(2);
  simulator_.ClearReceived();
  simulator_.SendFrames({simulator_.BuildRecord("SU", 2, "y\n", true)});
  EXPECT_EQ(frame_.ReceiveAndAnswer(), AnswerCode::Unexpected);
  ASSERT_TRUE(simulator_.WaitForReceived(3, 1000));
  for (const auto& entry : simulator_.GetReceived()) EXPECT_EQ(entry.kindName, "NAK");
  EXPECT_EQ(simulator_.GetResends(), 3);
}

TEST_F(SerialTransfer, ReadsStopAtTheCountAndAfterTheGap) {
  auto* sio = dynamic_cast<SIO*>(frame_.GetIO());
  ASSERT_NE(sio, nullptr);
  simulator_.SendFrames({"AB"});
  uint8_t buffer[8] = {};
  // Count 1 ends after one byte, terminator or not.
  ASSERT_EQ(sio->ReadUntil(buffer, 1, 0x03, 3000), 1);
  EXPECT_EQ(buffer[0], 'A');
  // Then the gap after the last byte ends the read with what came.
  const uint32_t start = clock_.NowMs();
  ASSERT_EQ(sio->ReadUntil(buffer, 8, 0x03, 3000), 1);
  EXPECT_EQ(buffer[0], 'B');
  EXPECT_GE(clock_.NowMs() - start, 1000u);
  // Nothing at all: 0 after the time-out.
  EXPECT_EQ(sio->ReadUntil(buffer, 8, 0x03, 200), 0);
}

TEST_F(SerialTransfer, DriverImageGoesOutAsBinaryBlocksAndTheLoaderReportsItsCrc) {
  simulator_.SetMode(TerminalSimulator::Mode::Loader);
  // Image bytes that a text read would cut or drop: ETX and 0x00.
  std::string image;
  for (int i = 0; i < 600; ++i) image += static_cast<char>((i * 7) % 256);
  image[10] = 0x03;
  image[11] = 0x00;
  uint32_t address = 0x010000;
  uint16_t crc = 0;
  simulator_.QueueReplies({Reply::Nak});  // the first block is resent once
  for (size_t at = 0; at < image.size(); at += 248) {
    const std::string piece = image.substr(at, 248);
    const auto* bytes = reinterpret_cast<const uint8_t*>(piece.data());
    ASSERT_EQ(frame_.SendBinaryBlock(address, static_cast<uint8_t>(piece.size()), bytes, 3000), AnswerCode::Good);
    crc = frame_.UpdateCrc(crc, bytes, piece.size());
    address += static_cast<uint32_t>(piece.size());
  }
  ASSERT_EQ(frame_.SendBinaryBlock(0xFFFFFF, 0, nullptr, 3000), AnswerCode::Good);
  uint8_t reported[2] = {};
  ASSERT_EQ(frame_.ReadBinary(reported, 2, 3000), 2);
  EXPECT_EQ((reported[0] << 8) | reported[1], crc);
  EXPECT_EQ(crc, TerminalSimulator::Crc16Arc(0, image));

  const auto blocks = simulator_.GetReceived();
  ASSERT_EQ(blocks.size(), 5u);  // three blocks, one resent, the closing block
  std::string received;
  for (size_t i = 1; i < blocks.size(); ++i) {
    EXPECT_EQ(blocks[i].form, TerminalSimulator::Entry::Form::BinaryBlock);
    EXPECT_TRUE(blocks[i].checksumOk);
    if (blocks[i].address != 0xFFFFFF) received += blocks[i].body;
  }
  EXPECT_EQ(received, image);
  EXPECT_EQ(frame_.GetNaks(), 1u);
}

TEST_F(SerialTransfer, RawFramesCarryTheirSum) {
  simulator_.SetMode(TerminalSimulator::Mode::RawFrames);
  const std::string data("LOAD\x01\x7F\x80 DATA", 12);
  ASSERT_EQ(frame_.SendRawFrame(data.size(), reinterpret_cast<const uint8_t*>(data.data()), 3000),
            AnswerCode::Good);
  ASSERT_TRUE(simulator_.WaitForReceived(1, 1000));
  const auto entries = simulator_.GetReceived();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].form, TerminalSimulator::Entry::Form::RawFrame);
  EXPECT_TRUE(entries[0].checksumOk);
  EXPECT_EQ(entries[0].body, data);
}

}  // namespace
