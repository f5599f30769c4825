/*
 * Passes main-window commands to one installed function; without one, sending answers false.
 */
#include "ui/CommandTarget.h"

namespace {
MainWindowCommandSink g_sink = nullptr;
}  // namespace

void SetMainWindowCommandSink(MainWindowCommandSink sink) { g_sink = sink; }

bool SendMainWindowCommand(int id) { return g_sink && g_sink(id); }
