/*
 * Forwards project queries to one installed provider, held as a plain pointer that must outlive
 * its use, and answers with fixed defaults when there is none.
 */
#include "render/RenderSource.h"

namespace {
RenderSource* g_source = nullptr;
}  // namespace

void RenderSource::Install(RenderSource* source) { g_source = source; }
RenderSource* RenderSource::Installed() { return g_source; }

bool RenderScreenReversed() { return g_source && g_source->IsScreenReversed(); }

int RenderScreenWidth() {
  int w = g_source ? g_source->GetScreenPixelWidth() : 1;
  // Zero or negative sizes also become 1, so callers can divide by the result.
  return w > 0 ? w : 1;
}

int RenderScreenHeight() {
  int h = g_source ? g_source->GetScreenPixelHeight() : 1;
  return h > 0 ? h : 1;
}

int RenderLibraryTextLength(int tableNumber) {
  return g_source ? g_source->GetLibraryTableMaxTextLength(tableNumber) : 0;
}

bool RenderDateTimeFormats(std::string& dateFormat, std::string& timeFormat) {
  return g_source && g_source->GetDateTimeFormats(dateFormat, timeFormat);
}
