/*
 * Keeps one flag and one list of class names for the whole process, without locking.
 */
#include "model/core/PendingCodec.h"

#include "model/core/DBase.h"

namespace {
// Everything runs on the user-interface thread.
bool g_pending = false;
std::vector<std::string> g_skipped;
}  // namespace

void ClearCodecPendingMark() { g_pending = false; }
void MarkCodecPending() { g_pending = true; }
bool IsCodecPendingMarked() { return g_pending; }

void NoteSkippedSend(const std::string& className) {
  // The search keeps each name once, in the order of the first skip.
  for (const std::string& name : g_skipped)
    if (name == className) return;
  g_skipped.push_back(className);
}

std::vector<std::string> TakeSkippedSends() {
  std::vector<std::string> taken;
  taken.swap(g_skipped);
  return taken;
}

bool IsKeptOnTerminal(const DBase& object) {
  // Cleared first, since a mark left by an earlier ask would otherwise keep an unsupported object.
  ClearCodecPendingMark();
  return object.IsSupported() || IsCodecPendingMarked();
}
