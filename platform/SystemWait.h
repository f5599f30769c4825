#pragma once
// The waits of the transfer channels. Under the system clock a wait blocks on
// the channel's descriptor, so that it ends as soon as input comes; under a
// clock of a test it is that clock's own sleep (a test clock may advance
// instead of sleeping, and a descriptor would not move it on).

#include <cstdint>

// Whether the installed clock is the system's.
bool UsesSystemClock();
// Up to ms milliseconds, ending early when the descriptor turns readable
// (under the system clock and with a descriptor of 0 or more; true then).
// Otherwise, and when the descriptor reports a hang-up or an error instead
// of input, it is the installed clock's sleep of ms (false), so that a loop
// around it never spins.
bool WaitReadableOrSleep(int descriptor, uint32_t ms);
