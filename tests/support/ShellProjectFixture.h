#pragma once
// The fixture of the shell's document and view tests: the application, a
// scratch profile, every class of the program registered, the project test
// hardware with the test driver as the profile's default, a root object and
// a document template (documents without frames unless a main frame runs).

#include <gtest/gtest.h>

#include <memory>

#include "app/Document.h"
#include "app/ProgramSetup.h"
#include "model/contents/Main.h"
#include "platform/Profile.h"
#include "support/ModelTestState.h"
#include "support/ProjectTestHardware.h"
#include "support/QtTestApplication.h"
#include "support/RecordingPrompt.h"
#include "support/TestProfile.h"

namespace testsupport {

class ShellProjectFixture : public testing::Test {
 protected:
  void SetUp() override {
    uitest::EnsureApplication();
    EnsureScratchProfile();
    RegisterProgramTypes();
    ResetDataModelModes();
    Profile::App().DeleteProfileKey("General", "Terminal");
    DriverIdentity("test_drv", "TEST", "TEST-PLC").SaveAsDefault();
    root = std::make_unique<DMain>();
  }
  void TearDown() override {
    tmpl->CloseAllDocumentsWithoutAsking();
    tmpl.reset();
    root.reset();
    ResetDataModelModes();
  }

  ProjectTestHardware hardware;
  RecordingPrompt prompt;
  std::unique_ptr<DMain> root;
  std::unique_ptr<CJVDocTemplate> tmpl = std::make_unique<CJVDocTemplate>();
};

}  // namespace testsupport
