#pragma once
// The project the project benchmarks fill: every class registered, the
// project test hardware (the terminals by type and the in-memory test
// driver, bound as the tests bind it), a root, a project on the project test
// terminal with that driver, current for as long as it lives.

#include <memory>

#include "model/contents/Main.h"
#include "model/core/DProject.h"
#include "model/core/ObjectTypeTable.h"
#include "support/ProjectTestHardware.h"

struct BenchProject {
  BenchProject() {
    testsupport::RegisterProjectClasses();
    root = std::make_unique<DMain>();
    project = std::make_unique<DProject>(testsupport::ProjectTestTerminal::kType,
                                         DriverIdentity("test_drv", "TEST", "TEST-PLC"));
    project->CreateMembers();
    ReplaceCurrentProject(project.get());
  }
  // First member: the driver look-up must be in place before the project
  // asks for its driver, and stay until the project is gone.
  testsupport::ProjectTestHardware hardware;
  std::unique_ptr<DMain> root;
  std::unique_ptr<DProject> project;
};
