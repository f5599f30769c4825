#include "comm/BaseIO.h"

#include "comm/TransferFrame.h"
#include "platform/Clock.h"

int BaseIO::PollOwner() {
  if (!owner_ || GetInputAvailable() > 0) return 0;
  return owner_->PumpOnce();
}

int BaseIO::PollAndPace() {
  Clock& clock = Clock::Get();
  const uint32_t before = clock.NowMs();
  const int result = Poll();
  if (result < 0) return result;
  // Poll without a pump returns at once; the waiting loops still must not
  // spin the processor.
  if (clock.NowMs() == before) clock.SleepMs(1);
  return 0;
}
