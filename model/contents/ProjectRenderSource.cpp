// What the terminal screen rendering reads of the current project.

#include "model/contents/ProjectAccess.h"
#include "model/contents/TextLibrary.h"
#include "model/core/DBase.h"
#include "render/RenderSource.h"

namespace {

// Holds no state: each call asks for the current project again, so a change of project shows
// without a new installation.
class ProjectRenderSource : public RenderSource {
 public:
  bool IsScreenReversed() override {
    // The project's Reverse attribute, found by its keyword among the
    // project's own properties.
    const DBase* project = GetCurrentProjectData();
    bool reversed = false;
    if (project)
      project->VisitProperties([&](Property& p, const PropertyWalkerEntry&) {
        // The search ends at the first property with this key; if that is not a BoolProperty, the
        // answer stays false.
        if (std::string_view(p.GetKey()) != "Reverse") return DBase::Visit::Next;
        if (auto* flag = dynamic_cast<BoolProperty*>(&p)) reversed = flag->Get();
        return DBase::Visit::Stop;
      });
    return reversed;
  }
  // The leading :: reaches the global function; without it the method would call itself without
  // end.
  int GetScreenPixelWidth() override { return ::GetScreenPixelWidth(); }
  int GetScreenPixelHeight() override { return ::GetScreenPixelHeight(); }
  int GetLibraryTableMaxTextLength(int tableNumber) override {
    // A negative number would turn into a very large table number in the unsigned cast below.
    if (tableNumber < 0) return 0;
    return static_cast<int>(::GetLibraryTableMaxTextLength(static_cast<uint32_t>(tableNumber)));
  }
  bool GetDateTimeFormats(std::string& dateFormat, std::string& timeFormat) override {
    ProjectAccess* access = GetCurrentProjectAccess();
    return access && access->GetClockFormats(dateFormat, timeFormat);
  }
};

}  // namespace

void InstallProjectRenderSource() {
  // The static object lasts until the program ends, so the installed pointer stays valid, and
  // repeated calls install the same object.
  static ProjectRenderSource source;
  RenderSource::Install(&source);
}
