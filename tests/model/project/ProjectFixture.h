#pragma once
// The fixture of the project tests: every class registered, the terminal
// rendering and the block listing's picture installed, a root object
// as the current context, a manual clock, a recording prompt, the project
// test hardware, and the profile's default driver set to the test driver.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "model/contents/Main.h"
#include "model/core/DProject.h"
#include "model/core/ErrorText.h"
#include "model/core/ObjectTypeTable.h"
#include "model/core/SmallUtilities.h"
#include "model/project/BlockPicture.h"
#include "model/project/ProjectFile.h"
#include "platform/Clock.h"
#include "platform/FileException.h"
#include "platform/Profile.h"
#include "render/RenderRegistration.h"
#include "support/ModelTestState.h"
#include "support/ProjectTestHardware.h"
#include "support/RecordingPrompt.h"
#include "terminal/models/TerminalModel.h"

namespace projecttest {

class ProjectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Clock::Install(&clock);
    clock.SetDate({2026, 12, 17});
    testsupport::RegisterProjectClasses();
    RegisterTerminalRendering();
    InstallBlockPictureRenderer();
    testsupport::ResetDataModelModes();
    SetSizeTracking(true);
    Profile::App().DeleteProfileKey("General", "Terminal");
    DriverIdentity("test_drv", "TEST", "TEST-PLC").SaveAsDefault();
    root = std::make_unique<DMain>();
  }
  void TearDown() override {
    root.reset();
    testsupport::ResetDataModelModes();
    Clock::Install(nullptr);
  }

  // A new project of the root with its members, current.
  DProject& NewProject() {
    EXPECT_TRUE(root->CreateProject());
    return *static_cast<DProject*>(GetCurrentProject());
  }
  // A project on the project test terminal with its members, current (the
  // root's current project comes back when it ends).
  std::unique_ptr<DProject> TestTerminalProject() {
    auto p = std::make_unique<DProject>(testsupport::ProjectTestTerminal::kType,
                                        DriverIdentity("test_drv", "TEST", "TEST-PLC"));
    p->CreateMembers();
    ReplaceCurrentProject(p.get());
    return p;
  }
  static std::string Scratch(const std::string& name) {
    const char* dir = std::getenv("JV_TEST_TMP");
    std::string folder = std::string(dir ? dir : "/tmp") + "/project";
    std::string command = "mkdir -p '" + folder + "'";
    EXPECT_EQ(std::system(command.c_str()), 0);
    return folder + "/" + name;
  }

  ManualClock clock;
  testsupport::ProjectTestHardware hardware;
  testsupport::RecordingPrompt prompt;
  std::unique_ptr<DMain> root;
};

// The verify log's lines, for failure messages.
inline std::string VerifyLogText() {
  std::string text;
  VerifyLog* log = GetVerifyLog();
  for (int i = 0; log && i < log->GetCount(); ++i) {
    std::string objectText, message;
    DBase* object = nullptr;
    log->GetAt(i, objectText, message, object);
    text += objectText + ": " + message + "\n";
  }
  return text;
}

}  // namespace projecttest
