/*
 * Gives the setup parts access to the current project's attributes and driver configuration, and
 * to default colours. The two colour queries are shared file-level pointers that stay null until
 * SetDefaultColorQueries installs them, and until then both lookups answer false.
 */
#include "terminal/setup/SetupProject.h"

#include "model/contents/ProjectAccess.h"
#include "model/core/DBase.h"

namespace {
DefaultColorQuery g_background = nullptr;
DefaultColorQuery g_foreground = nullptr;
}  // namespace

void SetDefaultColorQueries(DefaultColorQuery background, DefaultColorQuery foreground) {
  g_background = background;
  g_foreground = foreground;
}

bool QueryDefaultBackgroundColor(const DBase& object, Property& record) {
  return g_background && g_background(object, record);
}

bool QueryDefaultForegroundColor(const DBase& object, Property& record) {
  return g_foreground && g_foreground(object, record);
}

DBase* CurrentProjectObject() { return GetCurrentProjectData(); }

bool SetProjectAttribute(std::string_view key, const Property& value) {
  DBase* project = CurrentProjectObject();
  if (!project) return false;
  bool set = false;
  project->VisitProperties([&](Property& p, const PropertyWalkerEntry& e) {
    // Array elements are passed over, so only a plain property can match. The comparison is
    // case-sensitive, and the walk ends at the first match.
    if (e.arrayIndex >= 0 || key != p.GetKey()) return DBase::Visit::Next;
    p.Assign(value);
    set = true;
    return DBase::Visit::Stop;
  });
  return set;
}

DDriverConfig* CurrentDriverConfig() {
  ProjectAccess* access = GetCurrentProjectAccess();
  return access ? access->GetDriverConfig() : nullptr;
}
