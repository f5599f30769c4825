#pragma once
// The program's windows registered for the length of a test.

#include "app/CDiaProjectSettings.h"
#include "app/ProgramWindows.h"
#include "ui/DialogRegistry.h"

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
