#include "model/core/PendingCodec.h"

#include "model/core/DBase.h"

namespace {
// Everything runs on the user-interface thread.
bool g_pending = false;
}  // namespace

void ClearCodecPendingMark() { g_pending = false; }
void MarkCodecPending() { g_pending = true; }
bool IsCodecPendingMarked() { return g_pending; }

bool IsKeptOnTerminal(const DBase& object) {
  ClearCodecPendingMark();
  return object.IsSupported() || IsCodecPendingMarked();
}
