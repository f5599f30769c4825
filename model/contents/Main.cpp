/*
 * Holds the root of the open projects and routes the program's context questions to the current
 * one. A new project is checked, made current, given its members and then added as a child. The
 * accessors go through current_ and answer null while it is null. ProjectAccessEnded clears that
 * pointer in each live root, so that it does not outlast the access it points at.
 */
#include "model/contents/Main.h"

#include <set>

#include "model/contents/ProjectAccess.h"
#include "model/core/ObjectTypeTable.h"
#include "platform/Archive.h"

namespace {

DMain::ProjectFactory g_projectFactory = nullptr;
DMain* g_root = nullptr;

std::set<DMain*>& LiveRoots() {
  // A function-local static is built on the first call, whatever the order in which the program's
  // globals are initialised.
  static std::set<DMain*> roots;
  return roots;
}

}  // namespace

JV_IMPLEMENT_DATA_CLASS(DMain)

void DMain::SetProjectFactory(ProjectFactory factory) { g_projectFactory = factory; }

namespace {

// The port class has no row in the object-type table: it is made through the
// class registry, where its library registers it by name.
std::unique_ptr<DBase> MakePort() {
  const ClassInfo* info = ClassRegistry::Find("DJVPort");
  if (!info || !info->create) return nullptr;
  std::unique_ptr<ArchiveObject> made(info->create());
  auto* port = dynamic_cast<DBase*>(made.get());
  // Ownership passes on only when the object is a DBase; otherwise `made` deletes it at the
  // return.
  if (port) made.release();
  return std::unique_ptr<DBase>(port);
}

}  // namespace

DMain::DMain() : port_(MakePort()) {
  printOptions_.Load();
  LiveRoots().insert(this);
  // Only the first root becomes the program's context; a further DMain (a
  // copy made with CreateSameType) is a plain object.
  if (!g_root) {
    g_root = this;
    installed_ = true;
    previousContext_ = CurrentContext::Installed();
    CurrentContext::Install(this);
  }
}

DMain::~DMain() {
  // The projects go first, while this object can still take their notices.
  DeleteAll();
  current_ = nullptr;
  LiveRoots().erase(this);
  if (installed_) {
    // The earlier context comes back only if this object is still the installed one. Clearing
    // g_root lets the next DMain that is made install itself.
    if (CurrentContext::Installed() == this) CurrentContext::Install(previousContext_);
    g_root = nullptr;
  }
}

void DMain::ProjectAccessEnded(ProjectAccess* access) {
  for (DMain* root : LiveRoots())
    if (root->current_ == access) root->current_ = nullptr;
}

bool DMain::AdoptNewProject(std::unique_ptr<DBase> project) {
  if (!project || !project->IsValidObject()) return false;
  auto* access = dynamic_cast<ProjectAccess*>(project.get());
  if (!access) return false;
  // Set before CreateMembers, so this root's accessors already answer for the new project while
  // its members are made.
  current_ = access;
  access->CreateMembers();
  AddTail(project.release());
  return true;
}

bool DMain::CreateProject() { return AdoptNewProject(std::unique_ptr<DBase>(TypeTableFindFactory(11))); }

bool DMain::CreateProjectFor(int terminalType, const DriverIdentity& driver) {
  if (!g_projectFactory) return false;
  return AdoptNewProject(std::unique_ptr<DBase>(g_projectFactory(terminalType, driver)));
}

DProject* DMain::SetCurrent(DProject* project) {
  // Read before current_ changes, because Project() answers through it.
  DProject* previous = Project();
  current_ = ProjectAccess::Find(project);
  return previous;
}

DProject* DMain::Project() { return current_ ? current_->GetProject() : nullptr; }
TerminalModel* DMain::Terminal() { return current_ ? current_->GetTerminal() : nullptr; }
DPLCDriver* DMain::Driver() { return current_ ? current_->GetDriver() : nullptr; }
IONameSource* DMain::TagLink() { return current_ ? current_->GetTagLink() : nullptr; }
DefaultColorTable* DMain::ColorTable() { return current_ ? current_->GetColorTable() : nullptr; }

TerminalModel* DMain::SwapProjectTerminal(TerminalModel* terminal) {
  return current_ ? current_->SwapTerminal(terminal) : nullptr;
}

DProject* SetCurrentProject(DProject* project) {
  CurrentContext* context = CurrentContext::Installed();
  // A DMain switches through SetCurrent, and a FixedContext has its project replaced directly.
  // With another kind of context, or none, nothing changes and the answer is null.
  if (auto* root = dynamic_cast<DMain*>(context)) return root->SetCurrent(project);
  if (auto* fixed = dynamic_cast<FixedContext*>(context)) {
    DProject* previous = fixed->Project();
    fixed->SetProject(project);
    return previous;
  }
  return nullptr;
}
