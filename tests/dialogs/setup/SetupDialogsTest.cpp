// The library's registration and the commands that reach its dialogs.

#include <algorithm>

#include "app/DocumentCommands.h"
#include "app/Launchers.h"
#include "tests/dialogs/setup/SetupDialogFixture.h"

namespace {

using namespace setupdialogtest;

// Checks how dialog ids, document commands and launcher rows are tied together, not what the
// dialogs contain. The base fixture registers the dialogs, then the tests look ids up in the
// registry and make sure that given commands are absent from the list of those without a window.
// That list is read only after a project has been made.
class SetupDialogs : public SetupDialogTest {};

TEST_F(SetupDialogs, TheNetworkDialogsAreRegisteredAndTheirCommandsHaveAWindow) {
  const std::vector<int> registered = RegisteredDialogs();
  // binary_search relies on RegisteredDialogs returning ascending ids; in an unsorted list a
  // registered id could be missed.
  for (int id : {436, 437, 439, 440, 441, 442, 443, 444, 445, 462, 500, 501, 521, 523, 525})
    EXPECT_TRUE(std::binary_search(registered.begin(), registered.end(), id)) << id;
  ASSERT_NE(MakeProject(kR700V4), nullptr);
  const std::vector<int> missing = DocumentCommandsWithoutWindow();
  for (int id : {34100, 34101, 33000, 33001}) EXPECT_EQ(std::count(missing.begin(), missing.end(), id), 0) << id;
}

TEST_F(SetupDialogs, TheBlockAndDocumentDialogsAreRegisteredAndTheirCommandsHaveAWindow) {
  const std::vector<int> registered = RegisteredDialogs();
  for (int id : {123, 124, 183, 186, 263, 267, 333, 335, 336, 342, 349, 353, 359, 390, 391, 398, 422, 527, 534})
    EXPECT_TRUE(std::binary_search(registered.begin(), registered.end(), id)) << id;
  ASSERT_NE(MakeProject(kTestTerminal), nullptr);
  const std::vector<int> missing = DocumentCommandsWithoutWindow();
  for (int id : {32838, 32850, 32917, 34202}) EXPECT_EQ(std::count(missing.begin(), missing.end(), id), 0) << id;
}

TEST_F(SetupDialogs, TheTerminalSetupDialogsAreRegisteredAndTheirCommandsAndLaunchersHaveAWindow) {
  const std::vector<int> registered = RegisteredDialogs();
  for (int id : {102, 103, 104, 105, 108, 109, 110, 111, 112, 113, 273, 322, 325, 330, 400, 401, 408, 409, 414, 417, 514,
                 515, 533})
    EXPECT_TRUE(std::binary_search(registered.begin(), registered.end(), id)) << id;
  for (int terminal : {kR700V4, kR900V5, kTestTerminal}) {
    ASSERT_NE(MakeProject(terminal), nullptr);
    // Fetched again for each terminal, so a command that lacks its window on just one model is
    // reported with that terminal's number.
    const std::vector<int> missing = DocumentCommandsWithoutWindow();
    for (int id : {32768, 32769, 32770, 32771, 32772, 32773, 32774, 32775, 32776, 32777, 32778, 32779, 32863, 32877,
                   34015, 34018, 34019, 34020, 34021})
      EXPECT_EQ(std::count(missing.begin(), missing.end(), id), 0) << terminal << " " << id;
  }
  size_t count = 0;
  const LauncherRow* rows = LauncherRows(count);
  // Without rows the loop below would pass without checking anything.
  ASSERT_GT(count, 0u);
  // Project Settings is the program's own dialog, registered with it.
  for (size_t i = 0; i < count; ++i)
    if (rows[i].dialogId != 184) { EXPECT_TRUE(HasDialog(rows[i].dialogId)) << rows[i].name; }
}

TEST_F(SetupDialogs, ADialogOnAnObjectOpensNothingWithoutOne) {
  ASSERT_NE(MakeProject(kR700V4), nullptr);
  for (int id : {124, 335, 336, 342, 353, 390, 391, 440, 441, 442, 443, 445, 462, 500, 501, 521, 523, 525}) {
    // A fresh request carries neither text nor context, and a project is current, so the rejection
    // must come from the missing object. No click is queued, so a dialog that did open would wait
    // for a user.
    DialogRequest request;
    EXPECT_EQ(RunDialog(id, request), QDialog::Rejected) << id;
  }
}

}  // namespace
