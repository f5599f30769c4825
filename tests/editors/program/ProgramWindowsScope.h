#pragma once
// The program's windows registered for the length of a test, and the whole
// program run with them.

#include <gtest/gtest.h>

#include <QApplication>

#include <memory>

#include "app/Application.h"
#include "app/CDiaProjectSettings.h"
#include "app/MainFrame.h"
#include "app/ProgramWindows.h"
#include "support/ModelTestState.h"
#include "support/ProgramStart.h"
#include "support/RecordingPrompt.h"
#include "ui/DialogRegistry.h"
#include "ui/ToolWindows.h"

// Registers the program's windows for one test. The registry outlives the
// test: the dialog File > New runs goes again when it was not there before,
// so the tests after this one start the program without being asked for a
// terminal (the other dialogs stay, as other fixtures' registrations do).
class ProgramWindowsScope {
 public:
  ProgramWindowsScope() : hadNewProjectDialog_(HasDialog(CDiaProjectSettings::kTemplateId)) {
    RegisterProgramWindows();
  }
  ~ProgramWindowsScope() {
    if (!hadNewProjectDialog_) RegisterDialog(CDiaProjectSettings::kTemplateId, {});
  }
  ProgramWindowsScope(const ProgramWindowsScope&) = delete;
  ProgramWindowsScope& operator=(const ProgramWindowsScope&) = delete;

 private:
  bool hadNewProjectDialog_;
};

// The program of a test: started on a terminal type with a new project,
// its windows registered after that (File > New asks for the terminal once
// its dialog is there), and ended again. The fixtures run it in SetUp and
// TearDown.
class ProgramRun {
 protected:
  void StartProgramOn(int terminalType) {
    testsupport::StartProgram(app, terminalType);
    if (testing::Test::HasFatalFailure()) return;
    windows = std::make_unique<ProgramWindowsScope>();
    main = app.GetMainFrame();
    ASSERT_NE(main, nullptr);
  }
  void EndProgram() {
    windows.reset();
    while (AreToolWindowsSuspended()) ResumeToolWindows();
    app.GetDocTemplate().CloseAllDocumentsWithoutAsking();
    app.ExitInstance();
    testsupport::ResetDataModelModes();
  }
  // The events a command or a window change posted, handled.
  static void Settle() {
    for (int i = 0; i < 5; ++i) {
      QCoreApplication::sendPostedEvents();
      QApplication::processEvents();
    }
  }

  testsupport::RecordingPrompt prompt;
  CJVWinApp app;
  CMainFrame* main = nullptr;
  std::unique_ptr<ProgramWindowsScope> windows;
};
