/*
 * Hides and shows floating windows through one installed host and a list of attached ones, driven
 * by a nesting counter. SuspendToolWindows hides on the step from 0 to 1 and ResumeToolWindows
 * shows on the step back to 0; calls in between only count.
 */
#include "ui/ToolWindows.h"

#include <algorithm>
#include <vector>

namespace {
ToolWindowHost* g_host = nullptr;
// Borrowed pointers: a host must detach before it is destroyed, and must not attach or detach
// inside its hide or show call, which runs while this vector is iterated.
std::vector<ToolWindowHost*>& Attached() {
  static std::vector<ToolWindowHost*> hosts;
  return hosts;
}
int g_depth = 0;
}  // namespace

void ToolWindowHost::Install(ToolWindowHost* host) { g_host = host; }
ToolWindowHost* ToolWindowHost::Installed() { return g_host; }

void ToolWindowHost::Attach(ToolWindowHost* host) {
  if (host && std::find(Attached().begin(), Attached().end(), host) == Attached().end()) Attached().push_back(host);
}

void ToolWindowHost::Detach(ToolWindowHost* host) { std::erase(Attached(), host); }

void ToolWindowHost::HideAll() {
  if (g_host) g_host->HideAllToolWindows();
  for (ToolWindowHost* host : Attached()) host->HideAllToolWindows();
}

void ToolWindowHost::ShowActive() {
  if (g_host) g_host->ShowActiveToolWindows();
  for (ToolWindowHost* host : Attached()) host->ShowActiveToolWindows();
}

void SuspendToolWindows() {
  if (g_depth == 0) ToolWindowHost::HideAll();
  ++g_depth;
}

bool ResumeToolWindows() {
  if (g_depth == 0) return false;
  --g_depth;
  if (g_depth == 0) ToolWindowHost::ShowActive();
  return true;
}

bool AreToolWindowsSuspended() { return g_depth != 0; }
int ToolWindowSuspensionDepth() { return g_depth; }
