#pragma once
// A clock that holds one thread (a worker) in each of its pauses until the
// test lets it run one more pass; every other thread's pause is a short real
// sleep, so that a thread waiting for the worker still sees it move.

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/Clock.h"

class StepClock : public Clock {
 public:
  StepClock() { Clock::Install(this); }
  ~StepClock() override {
    {
      std::lock_guard lock(mutex_);
      released_ = true;
    }
    cv_.notify_all();
    Clock::Install(nullptr);
  }

  // The thread whose pauses are held (until then every pause is short).
  // Returns once that thread is parked in a pause: a pass it began before
  // being held would otherwise still run beside the test's first steps.
  void Hold(std::thread::id worker) {
    std::unique_lock lock(mutex_);
    held_ = worker;
    cv_.wait(lock, [&] { return parked_ || released_; });
  }
  // Waits until the held thread pauses, lets it run one pass and waits until
  // it pauses again.
  void Step() {
    std::unique_lock lock(mutex_);
    cv_.wait(lock, [&] { return parked_ || released_; });
    ++permits_;
    uint64_t before = passes_;
    cv_.notify_all();
    cv_.wait(lock, [&] { return (passes_ > before && parked_) || released_; });
  }
  // Every pause short from now on (before the held thread is joined).
  void Release() {
    {
      std::lock_guard lock(mutex_);
      released_ = true;
    }
    cv_.notify_all();
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) Step();
  }

  uint32_t NowMs() override { return now_; }
  Date TodayUtc() override { return {2026, 1, 1}; }
  LocalTime NowLocal() override { return {2026, 12, 17, 9, 30, 5, 4}; }
  void SleepMs(uint32_t ms) override {
    std::unique_lock lock(mutex_);
    now_ += ms;
    if (std::this_thread::get_id() != held_ || released_) {
      lock.unlock();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      return;
    }
    parked_ = true;
    cv_.notify_all();
    cv_.wait(lock, [&] { return permits_ > 0 || released_; });
    if (permits_ > 0) --permits_;
    parked_ = false;
    ++passes_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable cv_;
  std::thread::id held_;
  bool parked_ = false;
  bool released_ = false;
  int permits_ = 0;
  uint64_t passes_ = 0;
  uint32_t now_ = 0;
};
