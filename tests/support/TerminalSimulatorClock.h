#pragma once
// A clock for tests against the terminal simulator: real time, running
// `factor` times faster. The engine's fixed pauses (500 ms before a connect,
// the 1000 ms of a line reset, the inter-character time-out) pass in a
// fraction of the time, while the simulator on its own thread still answers
// in real time. Safe to read from several threads.

#include <chrono>
#include <cstdint>
#include <thread>

#include "platform/Clock.h"

class AcceleratedClock : public Clock {
 public:
  explicit AcceleratedClock(uint32_t factor = 10) : factor_(factor), start_(std::chrono::steady_clock::now()) {}

  uint32_t NowMs() override {
    const auto elapsed = std::chrono::steady_clock::now() - start_;
    const auto us = std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count();
    return static_cast<uint32_t>(us * factor_ / 1000);
  }
  Date TodayUtc() override { return {2026, 1, 1}; }
  LocalTime NowLocal() override { return {2026, 1, 1, 0, 0, 0, 4}; }
  void SleepMs(uint32_t ms) override {
    std::this_thread::sleep_for(std::chrono::microseconds(static_cast<int64_t>(ms) * 1000 / factor_));
  }

 private:
  uint32_t factor_;
  std::chrono::steady_clock::time_point start_;
};

// Installs a clock for the lifetime of the object.
class ScopedClock {
 public:
  explicit ScopedClock(Clock& clock) { Clock::Install(&clock); }
  ~ScopedClock() { Clock::Install(nullptr); }
  ScopedClock(const ScopedClock&) = delete;
  ScopedClock& operator=(const ScopedClock&) = delete;
};
