#pragma once
// The one source of time for code that waits or stamps dates, so that tests
// can run on a clock of their own and never sleep.

#include <cstdint>

class Clock {
 public:
  struct Date {
    int year;
    int month;  // 1..12
    int day;    // 1..31
  };
  // A moment of the local calendar.
  struct LocalTime {
    int year;
    int month;    // 1..12
    int day;      // 1..31
    int hour;     // 0..23
    int minute;
    int second;
    int weekday;  // 0 Sunday .. 6 Saturday
  };
  virtual ~Clock() = default;
  // Milliseconds of a monotonic clock (wrapping like a 32-bit tick count).
  virtual uint32_t NowMs() = 0;
  // Today's date in UTC.
  virtual Date TodayUtc() = 0;
  // The local date and time (what the terminal's clock objects show).
  virtual LocalTime NowLocal() = 0;
  // Blocks for up to ms milliseconds (a test clock just advances).
  virtual void SleepMs(uint32_t ms) = 0;

  // The installed clock; the system clock unless a test installed another.
  static Clock& Get();
  // Installs a clock (null restores the system clock). Not owned.
  static void Install(Clock* clock);
};

// A clock that tests set and advance by hand.
class ManualClock : public Clock {
 public:
  uint32_t NowMs() override { return now_; }
  Date TodayUtc() override { return date_; }
  LocalTime NowLocal() override { return local_; }
  void SleepMs(uint32_t ms) override { now_ += ms; }
  void Advance(uint32_t ms) { now_ += ms; }
  void SetDate(Date d) { date_ = d; }
  void SetLocalTime(LocalTime t) { local_ = t; }

 private:
  uint32_t now_ = 0;
  Date date_{2026, 1, 1};
  LocalTime local_{2026, 1, 1, 0, 0, 0, 4};
};
