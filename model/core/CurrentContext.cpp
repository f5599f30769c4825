/*
 * Holds the process-wide pointers to the context provider and the conversion pair, and the number
 * of the running project reading. The GetCurrent functions ask the installed provider and answer
 * null without one. The scope objects save the previous value when built and put it back when
 * destroyed, so nested ones must end in reverse order.
 */
#include "model/core/CurrentContext.h"

namespace {
CurrentContext* g_context = nullptr;
DPLCDriver* g_conversionDriver = nullptr;
TerminalModel* g_conversionTerminal = nullptr;
uint32_t g_projectReading = 0;
// Kept apart from the current number so that none is reused after a nested reading: 1, nested 2,
// back to 1, then the next reading gets 3.
uint32_t g_lastProjectReading = 0;
}  // namespace

void CurrentContext::Install(CurrentContext* context) { g_context = context; }
CurrentContext* CurrentContext::Installed() { return g_context; }

DMain* GetCurrentMain() { return g_context ? g_context->Main() : nullptr; }
DProject* GetCurrentProject() { return g_context ? g_context->Project() : nullptr; }
TerminalModel* GetCurrentTerminal() { return g_context ? g_context->Terminal() : nullptr; }
DPLCDriver* GetCurrentDriver() { return g_context ? g_context->Driver() : nullptr; }
IONameSource* GetCurrentTagLink() { return g_context ? g_context->TagLink() : nullptr; }
DefaultColorTable* GetCurrentColorTable() { return g_context ? g_context->ColorTable() : nullptr; }
DProject* ReplaceCurrentProject(DProject* project) { return g_context ? g_context->ReplaceProject(project) : nullptr; }

DPLCDriver* GetConversionDriver() { return g_conversionDriver; }
DPLCDriver* SetConversionDriver(DPLCDriver* driver) { return g_conversionDriver = driver; }
TerminalModel* GetConversionTerminal() { return g_conversionTerminal; }
TerminalModel* SetConversionTerminal(TerminalModel* terminal) { return g_conversionTerminal = terminal; }

uint32_t CurrentProjectReading() { return g_projectReading; }
ProjectReadingScope::ProjectReadingScope() : previous_(g_projectReading) {
  // Never 0, also once the count wraps.
  if (++g_lastProjectReading == 0) ++g_lastProjectReading;
  g_projectReading = g_lastProjectReading;
}
ProjectReadingScope::~ProjectReadingScope() { g_projectReading = previous_; }

FixedContext::FixedContext() : previous_(g_context) { g_context = this; }
FixedContext::~FixedContext() {
  // A provider installed over this one in the meantime stays in place.
  if (g_context == this) g_context = previous_;
}
