// The program's windows registration reaches the function key, time
// channel, message library and name list windows and their dialogs, and
// the menu commands that open them have a window.

#include <algorithm>

#include "app/DocumentCommands.h"
#include "app/ProgramWindows.h"
#include "tests/dialogs/setup/SetupDialogFixture.h"

namespace {

using namespace setupdialogtest;

class ProgramWindows : public SetupDialogTest {};

TEST_F(ProgramWindows, TheListWindowsAndTheirDialogsAreRegisteredAndTheirCommandsHaveAWindow) {
  RegisterProgramWindows();
  const std::vector<int> registered = RegisteredDialogs();
  for (int id : {376, 377, 411, 540}) EXPECT_TRUE(std::binary_search(registered.begin(), registered.end(), id)) << id;
  ASSERT_NE(MakeProject(kR700V4), nullptr);
  const std::vector<int> missing = DocumentCommandsWithoutWindow();
  // Function keys, time channels, message library, name list.
  for (int id : {32781, 32784, 32884, 34017}) EXPECT_EQ(std::count(missing.begin(), missing.end(), id), 0) << id;
}

}  // namespace
