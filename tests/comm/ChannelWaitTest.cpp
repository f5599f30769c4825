// How the engine waits on its channel: a pause of the pump (at most its
// millisecond) ends as soon as the channel has input; with input waiting
// already it keeps its time, so no waiting loop spins; under a test clock it
// is the clock's own sleep. Real time, with bounds far from the figures that
// matter: a wait of seconds that ends when input comes ends long before its
// time, and many pumps over a readable channel take less time than as many
// fixed millisecond sleeps would.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "comm/SIO.h"
#include "comm/TransferFrame.h"
#include "platform/Clock.h"
#include "support/TerminalSimulator.h"

namespace {

using Steady = std::chrono::steady_clock;

double MsSince(Steady::time_point start) {
  return std::chrono::duration<double, std::milli>(Steady::now() - start).count();
}

// A channel whose input arrives on a pipe. With hideInput it answers that
// nothing is waiting while its descriptor is readable: the moment a byte
// comes just after the engine asked.
class PipeChannel : public BaseIO {
 public:
  PipeChannel() {
    int fds[2];
    if (::pipe2(fds, O_NONBLOCK | O_CLOEXEC) == 0) {
      in_ = fds[0];
      out_ = fds[1];
    }
  }
  ~PipeChannel() override {
    ::close(in_);
    ::close(out_);
  }
  void Put() { ASSERT_EQ(::write(out_, "x", 1), 1); }
  void Take() {
    char byte;
    ASSERT_EQ(::read(in_, &byte, 1), 1);
  }
  void HideInput() { hideInput_ = true; }

  int Poll() override { return PollOwner(); }
  bool SetBreak() override { return true; }
  bool ClearBreak() override { return true; }
  void PurgeInput() override {}
  void PurgeOutput() override {}
  bool Write(const uint8_t*, size_t) override { return true; }
  int Read(uint8_t*, size_t, uint32_t) override { return 0; }
  int ReadUntil(uint8_t*, size_t, uint8_t, uint32_t) override { return 0; }
  size_t GetOutputQueued() override { return 0; }
  size_t GetInputAvailable() override {
    int waiting = 0;
    if (hideInput_ || ::ioctl(in_, FIONREAD, &waiting) != 0 || waiting < 0) return 0;
    return static_cast<size_t>(waiting);
  }
  int GetReadDescriptor() const override { return in_; }

 private:
  int in_ = -1;
  int out_ = -1;
  bool hideInput_ = false;
};

// Milliseconds that `times` calls of `step` take.
double MsFor(int times, const std::function<void()>& step) {
  const auto start = Steady::now();
  for (int i = 0; i < times; ++i) step();
  return MsSince(start);
}

TEST(ChannelWait, PauseEndsWhenInputComesAndKeepsItsTimeWhenInputIsWaiting) {
  PipeChannel channel;
  // Under load the writer may put its byte before the pause begins, and a
  // pause that starts with input waiting keeps its time by design: such a
  // try says nothing about waking, so it is made again.
  for (int attempt = 0;; ++attempt) {
    ASSERT_LT(attempt, 5);
    std::atomic<Steady::time_point> put{};
    std::thread writer([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      channel.Put();
      put = Steady::now();
    });
    const auto start = Steady::now();
    channel.PaceWait(5000);
    const double took = MsSince(start);
    writer.join();
    if (put.load() < start) {
      channel.Take();
      continue;
    }
    EXPECT_LT(took, 2500.0);
    break;
  }
  ASSERT_GT(channel.GetInputAvailable(), 0u);
  // The byte stays unread: a loop waiting for something else must not spin.
  EXPECT_GE(MsFor(1, [&] { channel.PaceWait(30); }), 30.0);
}

TEST(ChannelWait, ReadLoopsTakeWaitingInputAtOnceWhileOtherLoopsPause) {
  PipeChannel channel;
  channel.Put();
  EXPECT_LT(MsFor(200, [&] { EXPECT_EQ(channel.PollForInput(), 0); }), 100.0);
  EXPECT_GE(MsFor(20, [&] { EXPECT_EQ(channel.PollAndPace(), 0); }), 20.0);
}

TEST(ChannelWait, ThePumpWaitsOnTheChannel) {
  TransferFrame frame;
  auto pipe = std::make_unique<PipeChannel>();
  PipeChannel& channel = *pipe;
  frame.SetIO(std::move(pipe));

  // Nothing comes: every pump pauses (so 20 of them take 20 ms or more) and
  // no pause is longer than the pump's millisecond (the shortest of them,
  // whatever else the machine does, is well under 5 ms).
  double shortest = 1e9;
  const double all = MsFor(20, [&] {
    const auto start = Steady::now();
    EXPECT_EQ(frame.PumpOnce(), 0);
    shortest = std::min(shortest, MsSince(start));
  });
  EXPECT_GE(all, 20.0);
  EXPECT_LT(shortest, 5.0);

  // Input came after the channel was asked: the pause ends at once, so 200
  // pumps take less than the 200 ms of fixed sleeps.
  channel.Put();
  channel.HideInput();
  EXPECT_LT(MsFor(200, [&] { EXPECT_EQ(frame.PumpOnce(), 0); }), 100.0);
}

TEST(ChannelWait, UnderATestClockThePumpRunsOncePerMillisecond) {
  class CountingSink : public TransferProgressSink {
   public:
    void UpdateTransferStatus(TransferFrame&) override {}
    bool MessagesWaiting() override {
      ++pumps;
      return false;
    }
    int pumps = 0;
  };
  struct Installed {
    ManualClock clock;
    Installed() { Clock::Install(&clock); }
    ~Installed() { Clock::Install(nullptr); }
  } installed;
  TransferFrame frame;
  auto pipe = std::make_unique<PipeChannel>();
  pipe->Put();
  pipe->HideInput();  // readable at once, yet the test clock's sleep decides
  frame.SetIO(std::move(pipe));
  CountingSink sink;
  frame.SetProgressSink(&sink);
  EXPECT_TRUE(frame.WaitPumping(50));
  EXPECT_EQ(sink.pumps, 50);
  EXPECT_EQ(installed.clock.NowMs(), 50u);
}

// The serial and the TCP/IP channel wait on their own descriptors.
TEST(ChannelWait, SerialAndTcpChannelsEndAPauseWhenTheTerminalSends) {
  struct Case {
    const char* name;
    std::function<void(TerminalSimulator&, TransferFrame&)> open;
  };
  const Case cases[] = {
      {"serial",
       [](TerminalSimulator& simulator, TransferFrame& frame) {
         auto sio = std::make_unique<PollingSIO>();
         ASSERT_TRUE(sio->OpenDevice(simulator.OpenPseudoTerminal(), 115200, 'N', 8, 1));
         frame.SetIO(std::move(sio));
       }},
      {"TCP/IP",
       [](TerminalSimulator& simulator, TransferFrame& frame) {
         ASSERT_EQ(frame.OpenTcp("127.0.0.1", simulator.OpenTransferPort(), 1, false, "", ""), 0);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TerminalSimulator simulator(4);
    TransferFrameStandard frame;
    c.open(simulator, frame);
    ASSERT_NE(frame.GetIO(), nullptr);
    EXPECT_GE(frame.GetIO()->GetReadDescriptor(), 0);
    std::thread terminal([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      simulator.SendFrames({simulator.BuildRecord("PR", 0, "1\n")});
    });
    const auto start = Steady::now();
    frame.GetIO()->PaceWait(5000);
    EXPECT_LT(MsSince(start), 2500.0);
    terminal.join();
    EXPECT_GT(frame.GetIO()->GetInputAvailable(), 0u);
  }
}

}  // namespace
