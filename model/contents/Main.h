#pragma once
// The root of all project data. The application makes one DMain at start-up
// and keeps it for its whole life; it owns every open project as a child, in
// opening order, and points at one of them, the current project, through
// which nearly all code reaches the project it works on (the accessors of
// model/core/CurrentContext.h and model/contents/ProjectAccess.h). The first
// DMain installs itself as the program's current context.

#include <cstdint>
#include <memory>
#include <string>

#include "model/core/CurrentContext.h"
#include "model/core/DContainer.h"
#include "model/core/PrintOptions.h"

class DriverIdentity;
class ProjectAccess;

class DMain : public DContainer, public CurrentContext {
  JV_DECLARE_DATA_CLASS(DMain)

 public:
  // Makes a new default project (terminal type from the profile, default
  // driver); the project class registers it with the type table (type 11).
  // This one makes a project for a terminal type and a driver selection.
  using ProjectFactory = DBase* (*)(int terminalType, const DriverIdentity& driver);
  static void SetProjectFactory(ProjectFactory factory);

  DMain();
  ~DMain() override;

  int GetTypeId() const override { return 1; }
  DBase* CreateSameType() const override { return new DMain; }
  bool AcceptsChildType(int typeId) const override { return typeId == 11; }

  // A new default project becomes the current one and the last child; false
  // (nothing changed) when it did not come out valid.
  bool CreateProject();
  bool CreateProjectFor(int terminalType, const DriverIdentity& driver);

  // Makes the project (null allowed) current and answers the previous one. A
  // pointer that is no live project makes no project current.
  DProject* SetCurrent(DProject* project);
  ProjectAccess* GetCurrentAccess() const { return current_; }

  const std::string& GetProjectDirectory() const { return projectDirectory_; }
  void SetProjectDirectory(std::string dir) { projectDirectory_ = std::move(dir); }
  // The PC's transfer port settings (the DJVPort object, type 89); null when
  // that class is not in the class registry.
  DBase* GetPort() const { return port_.get(); }
  PrintOptions& GetPrintOptions() { return printOptions_; }
  int GetDraftMoveAndSize() const { return draftMoveAndSize_; }
  void SetDraftMoveAndSize(int on) { draftMoveAndSize_ = on; }

  // CurrentContext: everything answers for the current project.
  DMain* Main() override { return this; }
  DProject* Project() override;
  TerminalModel* Terminal() override;
  DPLCDriver* Driver() override;
  IONameSource* TagLink() override;
  TerminalModel* SwapProjectTerminal(TerminalModel* terminal) override;
  DefaultColorTable* ColorTable() override;

  // A project's access ends: it stops being current wherever it was.
  static void ProjectAccessEnded(ProjectAccess* access);

 private:
  bool AdoptNewProject(std::unique_ptr<DBase> project);

  std::string projectDirectory_;
  std::unique_ptr<DBase> port_;
  PrintOptions printOptions_;
  ProjectAccess* current_ = nullptr;
  int draftMoveAndSize_ = 1;
  bool installed_ = false;
  CurrentContext* previousContext_ = nullptr;
};

// Makes a project current in the program's context (the root object, or the
// fixed context of a tool or test) and answers the previous current project.
DProject* SetCurrentProject(DProject* project);
