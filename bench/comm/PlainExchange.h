#pragma once
// The channel alone, no engine: one frame written on the channel's own
// descriptor and its six-byte answer read as soon as the descriptor has it,
// the plainest stop-and-wait exchange the machine allows. What the transfer
// benchmarks measure their engine and road beside.

#include <poll.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>

#include "bench/BareCost.h"

// False when the descriptor takes no byte or no answer comes for 4 s.
inline bool PlainExchange(int fd, const uint8_t* frame, size_t size) {
  constexpr size_t kAnswerBytes = 6;
  size_t sent = 0;
  while (sent < size) {
    const ssize_t n = ::write(fd, frame + sent, size - sent);
    if (n > 0) {
      sent += static_cast<size_t>(n);
      continue;
    }
    pollfd entry{fd, POLLOUT, 0};
    if (::poll(&entry, 1, 4000) <= 0) return false;
  }
  uint8_t answer[64];
  size_t got = 0;
  while (got < kAnswerBytes) {
    pollfd entry{fd, POLLIN, 0};
    if (::poll(&entry, 1, 4000) <= 0) return false;
    const ssize_t n = ::read(fd, answer, sizeof answer);
    if (n > 0) got += static_cast<size_t>(n);
  }
  return true;
}

// The machine's one-minute load average, printed beside a line's figures:
// on a busy machine every hand-over through a pseudo-terminal waits for a
// processor, and the plain exchange with it.
inline double LoadAverageNow() { return LoadAverage(); }
