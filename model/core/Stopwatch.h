#pragma once
// Millisecond stopwatch of the transfer engine and other waits. Time comes
// from the injectable clock, so tests drive it without sleeping.

#include <cstdint>

#include "platform/Clock.h"

class Stopwatch {
 public:
  Stopwatch() : start_(Clock::Get().NowMs()) {}
  void Restart() { start_ = Clock::Get().NowMs(); }
  // Milliseconds since the start (unsigned, wrapping like the tick count).
  uint32_t Elapsed() const { return Clock::Get().NowMs() - start_; }

 private:
  uint32_t start_;
};
