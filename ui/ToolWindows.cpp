#include "ui/ToolWindows.h"

namespace {
ToolWindowHost* g_host = nullptr;
int g_depth = 0;
}  // namespace

void ToolWindowHost::Install(ToolWindowHost* host) { g_host = host; }
ToolWindowHost* ToolWindowHost::Installed() { return g_host; }

void SuspendToolWindows() {
  if (g_depth == 0 && g_host) g_host->HideAllToolWindows();
  ++g_depth;
}

bool ResumeToolWindows() {
  if (g_depth == 0) return false;
  --g_depth;
  if (g_depth == 0 && g_host) g_host->ShowActiveToolWindows();
  return true;
}

bool AreToolWindowsSuspended() { return g_depth != 0; }
int ToolWindowSuspensionDepth() { return g_depth; }
