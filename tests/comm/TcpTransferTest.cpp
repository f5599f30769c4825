// The TCP/IP channel on loopback against the terminal simulator: the login
// on the terminal-control port, the transfer port, and what ends a wait.

#include <gtest/gtest.h>

#include <netdb.h>

#include <string>
#include <vector>

#include "comm/CTCPTransfer.h"
#include "comm/TransferFrame.h"
#include "support/TerminalSimulator.h"
#include "support/TerminalSimulatorClock.h"

namespace {

using LoginConfig = TerminalSimulator::LoginConfig;

// Whether "localhost" resolves here (the system's hosts file says so).
bool MachineNamesLoopback() {
  addrinfo hints{};
  hints.ai_family = AF_INET;
  addrinfo* found = nullptr;
  const bool named = ::getaddrinfo("localhost", nullptr, &hints, &found) == 0 && found;
  if (found) ::freeaddrinfo(found);
  return named;
}

// ---------------------------------------------------------------------------
// The login frames

std::string Bytes(const TCPFrame& frame) { return std::string(frame.GetBytes().begin(), frame.GetBytes().end()); }

TEST(TcpFrame, WireForms) {
  TCPFrame frame;
  ASSERT_TRUE(frame.BuildCommand(TCPFrame::SwitchToRun));
  EXPECT_EQ(Bytes(frame), "CMD:SWITCH_TO_RUN\n");
  EXPECT_FALSE(frame.BuildCommand(7));
  ASSERT_TRUE(frame.BuildText("operator"));
  EXPECT_EQ(Bytes(frame), "ADATA:operator\n");
  const uint8_t digest[16] = {0xDE, 0xAD, 0xBE, 0xEF};
  ASSERT_TRUE(frame.BuildBinary(digest, sizeof digest));
  EXPECT_EQ(frame.GetLength(), 24u);
  EXPECT_EQ(Bytes(frame).substr(0, 8), std::string("RDATA:\x00\x10", 8));
  // A dump never shows the data of a binary frame (a challenge or digest).
  const std::string dump = frame.Dump();
  EXPECT_EQ(dump.rfind("Dump of TCPFrame\n\tFrameType: Raw\n\tFramedata: 52 44 41 54 41 3a 00 10", 0), 0u) << dump;
  EXPECT_EQ(dump.find("de ad"), std::string::npos);

  struct Case {
    std::string bytes;
    int type;
    int command;
    std::string text;
  };
  const Case cases[] = {
      {"CMD:CHALLENGE\n", TCPFrame::Command, TCPFrame::Challenge, "CHALLENGE"},
      {"CMD:REJECT", TCPFrame::Command, TCPFrame::Reject, "REJECT"},
      {"CMD:HELLO\n", TCPFrame::Empty, 0, ""},
      {"ADATA:PASSWORD\n", TCPFrame::Text, 0, "PASSWORD"},
      {std::string("RDATA:\x00\x02" "ab", 10), TCPFrame::Binary, 0, "ab"},
      {std::string("RDATA:\x00\x05" "ab", 10), TCPFrame::Empty, 0, ""},
      {"XDATA:1\n", TCPFrame::Empty, 0, ""},
  };
  for (const Case& c : cases) {
    const bool parsed = frame.Parse(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size());
    EXPECT_EQ(parsed, c.type != TCPFrame::Empty) << c.bytes;
    EXPECT_EQ(frame.GetType(), c.type) << c.bytes;
    EXPECT_EQ(frame.GetCommand(), c.command) << c.bytes;
    EXPECT_EQ(frame.GetText(), c.text) << c.bytes;
  }
  EXPECT_STREQ(TcpTransferErrorText(3), "Wrong password");
  EXPECT_STREQ(TcpTransferErrorText(7), "Unable to connect to terminal");
  EXPECT_STREQ(TcpTransferErrorText(-1), "Out of memory");
  EXPECT_STREQ(TcpTransferErrorText(99), "Unknown error");
}

// ---------------------------------------------------------------------------
// On loopback

class TcpTransfer : public ::testing::Test {
 protected:
  void SetUp() override {
    frame_.Reset();
    frame_.SetTimeout(3000);
    frame_.SetMaxRetries(3);
  }

  CTCPTransfer* Channel() { return dynamic_cast<CTCPTransfer*>(frame_.GetIO()); }

  AcceleratedClock clock_{10};
  ScopedClock scoped_{clock_};
  TerminalSimulator simulator_{4};
  TransferFrameLarge frame_;
};

TEST_F(TcpTransfer, WithoutLoginOnlyTheTransferPortIsUsed) {
  const uint16_t port = simulator_.OpenTransferPort();
  ASSERT_EQ(frame_.OpenTcp("127.0.0.1", port, 1, false, "", ""), 0);
  EXPECT_EQ(Channel()->Dump(), "WSAInitialized:1 Connected:1");
  frame_.BeginRecord(RecordKind::VQ);
  EXPECT_EQ(frame_.SendRecord(), AnswerCode::Good);
  frame_.SetTimeout(200);
  simulator_.QueueReplies(std::vector<TerminalSimulator::Reply>(4, TerminalSimulator::Reply::Silent));
  frame_.BeginRecord(RecordKind::PM);
  EXPECT_EQ(frame_.SendRecord(), AnswerCode::NoAnswer);  // a silent terminal times out
  EXPECT_TRUE(frame_.CloseTcpSession());
  EXPECT_EQ(Channel()->Dump(), "WSAInitialized:1 Connected:0");
  ASSERT_TRUE(simulator_.WaitForReceived(5, 1000));
  EXPECT_EQ(simulator_.GetRecords()[0].kindName, "VQ");
  EXPECT_TRUE(simulator_.GetLogins().empty());
  // A name is looked up where the machine can name its loopback (a bare
  // system root without a hosts file knows no "localhost"); nothing
  // listening is a refused connect.
  if (MachineNamesLoopback()) { ASSERT_EQ(frame_.OpenTcp("localhost", port, 1, false, "", ""), 0); }
  EXPECT_EQ(frame_.OpenTcp("127.0.0.1", 1, 1, false, "", ""), CTCPTransfer::kCannotConnect);
}

TEST_F(TcpTransfer, LoginSwitchesToTransferModeAndBackAtClose) {
  LoginConfig config;
  config.transferPortDelayMs = 1200;  // refuses the first connects
  const uint16_t control = simulator_.OpenControlPort(config);
  const uint16_t transfer = simulator_.OpenTransferPort(false);
  const uint32_t start = clock_.NowMs();
  ASSERT_EQ(frame_.OpenTcp("127.0.0.1", transfer, control, true, config.userName, config.password), 0);
  // 500 ms before the control connect, then 500 ms between transfer connects.
  EXPECT_GE(clock_.NowMs() - start, 500u + 1200u);
  EXPECT_EQ(frame_.GetStatus(), TransferStatus::LoggingIn);
  ASSERT_EQ(simulator_.GetLogins().size(), 1u);
  EXPECT_EQ(simulator_.GetLogins()[0].command, "SWITCH_TO_TR");
  EXPECT_EQ(simulator_.GetLogins()[0].userName, "operator");
  EXPECT_TRUE(simulator_.GetLogins()[0].accepted);

  frame_.BeginRecord(RecordKind::TF);
  EXPECT_EQ(frame_.SendRecord(), AnswerCode::Good);
  EXPECT_TRUE(frame_.CloseTcpSession());
  ASSERT_TRUE(simulator_.WaitForLogins(2, 1000));
  EXPECT_EQ(simulator_.GetLogins()[1].command, "SWITCH_TO_RUN");
  EXPECT_TRUE(simulator_.GetLogins()[1].accepted);
  // The run-mode switch was the password's last use: it is gone, so another
  // switch is refused for the password.
  EXPECT_FALSE(frame_.CloseTcpSession());
  ASSERT_TRUE(simulator_.WaitForLogins(3, 1000));
  EXPECT_EQ(simulator_.GetLogins()[2].rejectReason, "PASSWORD");
}

TEST_F(TcpTransfer, RejectedLoginsGiveTheirErrors) {
  struct Case {
    LoginConfig config;
    std::string user;
    std::string password;
    int error;
  };
  LoginConfig plain;
  LoginConfig runMode;
  runMode.refuseRunModeSwitch = true;
  LoginConfig outOfOrder;
  outOfOrder.outOfOrder = true;
  LoginConfig unknown;
  unknown.unknownCommand = true;
  LoginConfig endless;  // a reason text longer than any line the channel takes
  endless.endlessReason = true;
  const Case cases[] = {
      {plain, "intruder", "secret", CTCPTransfer::kBadUser},
      {plain, "operator", "guess", CTCPTransfer::kWrongPassword},
      {runMode, "operator", "secret", CTCPTransfer::kRunModeRefused},
      {outOfOrder, "operator", "secret", CTCPTransfer::kProtocolError},
      {unknown, "operator", "secret", CTCPTransfer::kProtocolError},
      {endless, "operator", "secret", CTCPTransfer::kProtocolError},
  };
  for (const Case& c : cases) {
    TerminalSimulator simulator(4);
    const uint16_t control = simulator.OpenControlPort(c.config);
    const uint16_t transfer = simulator.OpenTransferPort(false);
    EXPECT_EQ(frame_.OpenTcp("127.0.0.1", transfer, control, true, c.user, c.password), c.error) << c.user;
    EXPECT_FALSE(Channel()->IsConnected());
    ASSERT_EQ(simulator.GetLogins().size(), 1u);
    EXPECT_FALSE(simulator.GetLogins()[0].accepted);
  }
}

// Stops the transfer after a number of progress reports (one a second
// while nothing changes).
class StopSink : public TransferProgressSink {
 public:
  explicit StopSink(int after) : after_(after) {}
  void UpdateTransferStatus(TransferFrame& frame) override {
    if (++reports_ >= after_) frame.Abort();
  }

 private:
  int after_;
  int reports_ = 0;
};

TEST_F(TcpTransfer, AConnectThatNeverCompletesCountsAsRefused) {
  const uint16_t port = simulator_.OpenHangingTransferPort();
  frame_.SetTimeout(300);
  const uint32_t start = clock_.NowMs();
  EXPECT_EQ(frame_.OpenTcp("127.0.0.1", port, 1, false, "", ""), CTCPTransfer::kCannotConnect);
  // Well before the system would give up on the connect by itself.
  EXPECT_LT(clock_.NowMs() - start, 500u + 300u + 3000u);
}

TEST_F(TcpTransfer, StopEndsTheWaitForTheTransferPort) {
  LoginConfig config;
  config.transferPortDelayMs = 0xFFFFFF;  // the terminal never opens it
  const uint16_t control = simulator_.OpenControlPort(config);
  const uint16_t transfer = simulator_.OpenTransferPort(false);
  StopSink sink(5);
  frame_.SetProgressSink(&sink);
  EXPECT_EQ(frame_.OpenTcp("127.0.0.1", transfer, control, true, config.userName, config.password),
            CTCPTransfer::kCancelled);
  EXPECT_TRUE(frame_.IsAborted());
}

TEST_F(TcpTransfer, StopStillSwitchesTheTerminalBackToRunMode) {
  LoginConfig config;
  const uint16_t control = simulator_.OpenControlPort(config);
  const uint16_t transfer = simulator_.OpenTransferPort(false);
  ASSERT_EQ(frame_.OpenTcp("127.0.0.1", transfer, control, true, config.userName, config.password), 0);
  frame_.Abort();
  frame_.SetStatus(TransferStatus::Aborted);
  EXPECT_TRUE(frame_.CloseTcpSession());
  ASSERT_TRUE(simulator_.WaitForLogins(2, 1000));
  EXPECT_EQ(simulator_.GetLogins()[1].command, "SWITCH_TO_RUN");
  EXPECT_TRUE(simulator_.GetLogins()[1].accepted);
  // The stop is what the road reports.
  EXPECT_TRUE(frame_.IsAborted());
  EXPECT_EQ(frame_.GetStatus(), TransferStatus::Aborted);
  EXPECT_EQ(frame_.GetTimeout(), 3000u);
}

TEST_F(TcpTransfer, ACutFrameEndsItsReadAndTheRepeatIsReadWhole) {
  const uint16_t port = simulator_.OpenTransferPort();
  ASSERT_EQ(frame_.OpenTcp("127.0.0.1", port, 1, false, "", ""), 0);
  // The line loses the second half of the first frame; the terminal repeats
  // the frame after its own answer time-out.
  simulator_.CutPlaybackFrame(0);
  simulator_.SendFrames({simulator_.BuildRecord("AO", 0, "first\n"), simulator_.BuildRecord("AO", 1, "second\n")});
  // The cut frame ends its read 1000 ms after its last byte and is refused;
  // the repeat is read whole, and the next frame is the next record (no
  // rest of a frame is read as one).
  ASSERT_EQ(frame_.ReceiveAndAnswer(), AnswerCode::Good);
  EXPECT_EQ(frame_.GetReceiveRecord().recordNumber, 0);
  EXPECT_EQ(frame_.GetUnexpectedAnswers(), 1u);
  EXPECT_EQ(simulator_.GetResends(), 1);
  ASSERT_EQ(frame_.ReceiveAndAnswer(), AnswerCode::Good);
  EXPECT_EQ(frame_.GetReceiveRecord().recordNumber, 1);
  EXPECT_EQ(frame_.GetUnexpectedAnswers(), 1u);
}

// The channel takes in whatever the socket holds at once: what came behind
// a frame (here the terminal's first record, in one write with its answer
// to "JV") waits in the channel for the next read, and counts as waiting
// input.
TEST_F(TcpTransfer, WhatComesBehindAFrameIsTheNextRead) {
  const uint16_t port = simulator_.OpenTransferPort();
  ASSERT_EQ(frame_.OpenTcp("127.0.0.1", port, 1, false, "", ""), 0);
  const std::string ack = std::string{'\x06', '0', '1', '6', '7', '\x03'};
  simulator_.QueueReplyFrame(ack + simulator_.BuildRecord("PR", 0, "1000\n0\n0\n0\n0\n") +
                             simulator_.BuildRecord("AO", 0, std::string(300, 'x')));
  frame_.BeginRecord(RecordKind::JV);
  ASSERT_EQ(frame_.SendRecord(), AnswerCode::Good);
  EXPECT_EQ(frame_.GetReceivedKind(), RecordKind::ACK);
  EXPECT_GT(Channel()->GetInputAvailable(), 0u);
  ASSERT_EQ(frame_.ReceiveAndAnswer(), AnswerCode::Good);
  EXPECT_EQ(frame_.GetReceivedKind(), RecordKind::PR);
  ASSERT_EQ(frame_.ReceiveAndAnswer(), AnswerCode::Good);
  EXPECT_EQ(frame_.GetReceivedKind(), RecordKind::AO);
  EXPECT_EQ(frame_.GetReceiveRecord().bodyLength, 300);
  EXPECT_EQ(frame_.GetUnexpectedAnswers() + frame_.GetBadFrames(), 0u);
}

TEST_F(TcpTransfer, PurgeDropsWhatIsAlreadyReadable) {
  const uint16_t port = simulator_.OpenTransferPort();
  ASSERT_EQ(frame_.OpenTcp("127.0.0.1", port, 1, false, "", ""), 0);
  simulator_.SendFrames({simulator_.BuildRecord("AO", 0, std::string(300, 'x'))});
  const uint32_t start = clock_.NowMs();
  while (Channel()->GetInputAvailable() == 0 && clock_.NowMs() - start < 5000) clock_.SleepMs(10);
  ASSERT_GT(Channel()->GetInputAvailable(), 0u);
  clock_.SleepMs(100);
  Channel()->PurgeInput();
  EXPECT_EQ(Channel()->GetInputAvailable(), 0u);
}

}  // namespace
