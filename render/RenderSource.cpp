#include "render/RenderSource.h"

namespace {
RenderSource* g_source = nullptr;
}  // namespace

void RenderSource::Install(RenderSource* source) { g_source = source; }
RenderSource* RenderSource::Installed() { return g_source; }

bool IsScreenReversed() { return g_source && g_source->IsScreenReversed(); }

int GetRenderScreenWidth() {
  int w = g_source ? g_source->GetScreenPixelWidth() : 1;
  return w > 0 ? w : 1;
}

int GetRenderScreenHeight() {
  int h = g_source ? g_source->GetScreenPixelHeight() : 1;
  return h > 0 ? h : 1;
}

int GetLibraryTableMaxTextLength(int tableNumber) {
  return g_source ? g_source->GetLibraryTableMaxTextLength(tableNumber) : 0;
}

bool GetDateTimeFormats(std::string& dateFormat, std::string& timeFormat) {
  return g_source && g_source->GetDateTimeFormats(dateFormat, timeFormat);
}
