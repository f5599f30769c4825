/*
 * Passes progress calls on to one sink held in a process-wide pointer, and paces a window by the
 * clock.
 */
#include "model/core/Progress.h"

#include "platform/Clock.h"
#include "platform/FileException.h"

namespace {
ProgressSink* g_sink = nullptr;
}

void ProgressSink::Install(ProgressSink* sink) { g_sink = sink; }
ProgressSink* ProgressSink::Installed() { return g_sink; }

bool SetProgressPosition(size_t position) {
  if (!g_sink) return true;
  // Cancel is tested before the position is set, so a cancelled sink keeps its old position.
  if (g_sink->IsCancelled()) throw FileException(FileException::Cause::Cancelled, {}, "cancelled by the user");
  g_sink->SetPosition(position);
  return true;
}

bool AdvanceProgress(size_t delta) {
  if (!g_sink) return true;
  g_sink->SetPosition(g_sink->GetPosition() + delta);
  return !g_sink->IsCancelled();
}

void SetProgressText(const std::string& text) {
  if (g_sink) g_sink->SetText(text);
}

bool ProgressPace::Due() {
  // With last_ at 0xFFFFFFF0 and now at 0x10 the difference is 32, so an interval of 30 has
  // passed.
  const uint32_t now = Clock::Get().NowMs();
  // The clock wraps like a 32-bit tick count: the difference stays right.
  if (started_ && now - last_ < interval_) return false;
  started_ = true;
  last_ = now;
  return true;
}
