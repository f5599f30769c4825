#pragma once
// Starting the program inside a test: the application with a scratch
// profile, every class of the program, the build's driver libraries
// registered and no tip dialog, then a new project on a terminal type.
// For test programs built with JV_BUILD_REGISTRATION.

#include <gtest/gtest.h>

#include <QApplication>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/Application.h"
#include "app/ProgramSetup.h"
#include "drivers/host/DriverList.h"
#include "model/core/DProject.h"
#include "platform/Profile.h"
#include "support/ModelTestState.h"
#include "support/QtTestApplication.h"
#include "support/TestProfile.h"
#include "views/CViewBlockList.h"

namespace testsupport {

// A folder of the test's scratch folder, made when it is missing.
inline std::filesystem::path ScratchFolder(const std::string& name) {
  const char* tmp = std::getenv("JV_TEST_TMP");
  const std::filesystem::path folder = std::filesystem::path(tmp ? tmp : "/tmp") / name;
  std::filesystem::create_directories(folder);
  return folder;
}

// The program started with the build's drivers on a terminal of the type
// and a new project made (the caller registers the views it opens first).
inline void StartProgram(CJVWinApp& app, int terminalType) {
  uitest::EnsureApplication();
  EnsureScratchProfile();
  RegisterProgramTypes();
  RegisterBlockListView();
  ResetDataModelModes();
  setenv("JV_DRIVER_REGISTRATION", JV_BUILD_REGISTRATION, 1);
  ResetDriverList();
  Profile::App().WriteProfileInt("Tip", "StartUp", 1);
  TerminalListEntry terminal;
  ASSERT_TRUE(FindTerminalListEntryByType(terminalType, terminal));
  Profile::App().WriteProfileString("General", "Terminal", terminal.name);
  ASSERT_TRUE(app.InitInstance({}));
  app.CloseSplash();
  app.OnFileNew();
  QApplication::processEvents();
}

}  // namespace testsupport
