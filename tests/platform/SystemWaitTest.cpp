// The channels' wait: on the system clock it ends as soon as its descriptor
// turns readable and otherwise keeps its time; under a test clock it is the
// clock's own sleep. The bounds are generous: what matters is that a wait of
// seconds ends long before its time when input comes, and that one that must
// keep its time never ends early (a loop around it would spin).

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "platform/Clock.h"
#include "platform/SystemWait.h"

namespace {

using Steady = std::chrono::steady_clock;

double MsSince(Steady::time_point start) {
  return std::chrono::duration<double, std::milli>(Steady::now() - start).count();
}

struct Pipe {
  int read = -1;
  int write = -1;
  Pipe() {
    int fds[2];
    if (::pipe(fds) == 0) {
      read = fds[0];
      write = fds[1];
    }
  }
  ~Pipe() {
    if (read >= 0) ::close(read);
    CloseWrite();
  }
  void CloseWrite() {
    if (write >= 0) ::close(write);
    write = -1;
  }
  void Put() const { ASSERT_EQ(::write(write, "x", 1), 1); }
};

TEST(SystemWait, EndsAsSoonAsInputArrives) {
  ASSERT_TRUE(UsesSystemClock());
  Pipe pipe;
  ASSERT_GE(pipe.read, 0);
  std::thread writer([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    pipe.Put();
  });
  const auto start = Steady::now();
  EXPECT_TRUE(WaitReadableOrSleep(pipe.read, 5000));
  EXPECT_LT(MsSince(start), 2500.0);
  writer.join();
}

TEST(SystemWait, KeepsItsTimeWithoutInput) {
  struct Case {
    const char* name;
    bool hangUp;      // the writing end is closed: the descriptor only hangs up
    bool noDescriptor;
  };
  const Case cases[] = {
      {"nothing comes", false, false},
      {"the other end hung up", true, false},
      {"no descriptor", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Pipe pipe;
    ASSERT_GE(pipe.read, 0);
    if (c.hangUp) pipe.CloseWrite();
    const auto start = Steady::now();
    EXPECT_FALSE(WaitReadableOrSleep(c.noDescriptor ? -1 : pipe.read, 30));
    EXPECT_GE(MsSince(start), 30.0);
  }
}

TEST(SystemWait, UnderATestClockItIsTheClocksSleep) {
  struct Installed {
    ManualClock clock;
    Installed() { Clock::Install(&clock); }
    ~Installed() { Clock::Install(nullptr); }
  } installed;
  ManualClock& clock = installed.clock;
  Pipe pipe;
  pipe.Put();
  EXPECT_FALSE(UsesSystemClock());
  // Readable at once, yet the test clock's sleep decides: it moves on by the
  // whole wait.
  EXPECT_FALSE(WaitReadableOrSleep(pipe.read, 7));
  EXPECT_EQ(clock.NowMs(), 7u);
}

}  // namespace
