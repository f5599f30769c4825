#include "comm/BaseIO.h"

#include "comm/TransferFrame.h"
#include "platform/Clock.h"
#include "platform/SystemWait.h"

int BaseIO::PollOwner() {
  if (!owner_ || GetInputAvailable() > 0) return 0;
  return owner_->PumpOnce();
}

void BaseIO::PaceWait(uint32_t ms) {
  paced_ = true;
  WaitReadableOrSleep(GetInputAvailable() > 0 ? -1 : GetReadDescriptor(), ms);
}

int BaseIO::PollThenPace(bool inputEnds) {
  Clock& clock = Clock::Get();
  const uint32_t before = clock.NowMs();
  paced_ = false;
  const int result = Poll();
  if (result < 0) return result;
  // Poll without a pump returns at once; the waiting loops still must not
  // spin the processor. A pump paced already (and may have ended its pause
  // early because input came): a second pause would only delay the input.
  if (paced_ || clock.NowMs() != before) return 0;
  if (inputEnds && GetInputAvailable() > 0) return 0;
  PaceWait(1);
  return 0;
}

int BaseIO::PollAndPace() { return PollThenPace(false); }

int BaseIO::PollForInput() { return PollThenPace(true); }
