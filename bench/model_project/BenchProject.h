#pragma once
// The project the project benchmarks fill: every class registered, a root,
// a project on the project test terminal with the in-memory test driver,
// current for as long as it lives.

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
  std::unique_ptr<DMain> root;
  std::unique_ptr<DProject> project;
};
