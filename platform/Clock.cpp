/*
 * Keeps one process-wide clock, the system's own until another is installed, and offers a timed
 * wait on a descriptor. With another clock installed, that wait only calls the clock's SleepMs and
 * never looks at the descriptor.
 */
#include "platform/Clock.h"

#include <poll.h>

#include <cerrno>
#include <chrono>
#include <ctime>
#include <thread>

#include "platform/SystemWait.h"

namespace {

class SystemClock : public Clock {
 public:
  uint32_t NowMs() override {
    using namespace std::chrono;
    // The cast wraps after 2^32 ms, about 49.7 days, so intervals need unsigned 32-bit
    // subtraction: 5 - 4294967290 gives 11.
    return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
  }
  Date TodayUtc() override {
    // Every new data object stamps the date: convert only when the day changes.
    std::time_t t = std::time(nullptr);
    std::time_t day = t / 86400;
    if (day != cachedDay_) {
      std::tm tm {};
      gmtime_r(&t, &tm);
      cached_ = {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday};
      cachedDay_ = day;
    }
    return cached_;
  }
  LocalTime NowLocal() override {
    std::time_t t = std::time(nullptr);
    std::tm tm {};
    localtime_r(&t, &tm);
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, tm.tm_wday};
  }
  void SleepMs(uint32_t ms) override { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

 private:
  std::time_t cachedDay_ = -1;
  Date cached_{};
};

SystemClock g_system;
Clock* g_clock = &g_system;

}  // namespace

Clock& Clock::Get() { return *g_clock; }

void Clock::Install(Clock* clock) { g_clock = clock ? clock : &g_system; }

bool UsesSystemClock() { return g_clock == &g_system; }

bool WaitReadableOrSleep(int descriptor, uint32_t ms) {
  if (descriptor < 0 || !UsesSystemClock()) {
    Clock::Get().SleepMs(ms);
    return false;
  }
  using namespace std::chrono;
  // A fixed end keeps the total wait at ms however often a signal interrupts it and the loop
  // starts again.
  const auto end = steady_clock::now() + milliseconds(ms);
  for (;;) {
    const auto left = duration_cast<nanoseconds>(end - steady_clock::now());
    // With ms = 0 this answers false without polling the descriptor.
    if (left.count() <= 0) return false;
    const timespec wait{static_cast<time_t>(left.count() / 1000000000), static_cast<long>(left.count() % 1000000000)};
    pollfd entry{descriptor, POLLIN, 0};
    const int ready = ::ppoll(&entry, 1, &wait, nullptr);
    if (ready == 0) return false;
    if (ready < 0 && errno == EINTR) continue;
    // Input flagged together with a hang-up does not count: it waits out the time and answers
    // false, as does a ppoll error other than EINTR.
    if (ready > 0 && (entry.revents & POLLIN) && !(entry.revents & (POLLERR | POLLHUP | POLLNVAL))) return true;
    // A descriptor that hung up or failed is readable at once for ever; the
    // wait keeps its time instead.
    std::this_thread::sleep_until(end);
    return false;
  }
}
