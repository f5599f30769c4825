// Grid settings (267): the program's grid, the refused spacing, only OK
// writing the profile, and Cancel restoring the running grid.

#include "dialogs/setup/GridSettingsDialog.h"
#include "platform/Profile.h"
#include "support/QtTestApplication.h"
#include "tests/dialogs/setup/SetupDialogFixture.h"

namespace {

using namespace setupdialogtest;
using D = CDiaGridSettings;

class GridSettings : public SetupDialogTest {
 protected:
  void SetUp() override {
    SetupDialogTest::SetUp();
    ASSERT_NE(MakeProject(kTestTerminal), nullptr);
    SnapGrid::Program().Set(0, 8, 0);
    Profile::App().DeleteProfileKey("GridSettings", "GridSpacing");
  }
  static std::string StoredSpacing() { return Profile::App().GetProfileString("GridSettings", "GridSpacing", "<none>"); }
};

TEST_F(GridSettings, AnOutOfRangeSpacingPassesWithTheGridOffAndKeepsTheOldOne) {
  SnapGrid::Program().Set(1, 10, 0);
  D dlg;
  ASSERT_TRUE(dlg.InitDialog());
  EXPECT_TRUE(Enabled(dlg, D::kSpacing));
  Type(dlg, D::kSpacing, "300");
  Click(dlg, D::kSnap);
  EXPECT_FALSE(Enabled(dlg, D::kSpacing));
  EXPECT_FALSE(Enabled(dlg, D::kInvisible));
  Click(dlg, 1);
  EXPECT_EQ(Accepted(dlg), QDialog::Accepted);
  EXPECT_TRUE(prompt.asked.empty());
  EXPECT_EQ(SnapGrid::Program().GetSnap(), 0);
  EXPECT_EQ(SnapGrid::Program().GetSpacing(), 10u);
  EXPECT_EQ(StoredSpacing(), "10");
}

TEST_F(GridSettings, ATooSmallSpacingIsRefusedAndCancelRestoresTheRunningGrid) {
  D dlg;
  uitest::ShowActive(dlg);
  ASSERT_TRUE(dlg.InitDialog());
  EXPECT_FALSE(Enabled(dlg, D::kSpacing));
  Click(dlg, D::kSnap);
  EXPECT_TRUE(Enabled(dlg, D::kSpacing));
  Type(dlg, D::kSpacing, "1");
  Click(dlg, 1);
  EXPECT_TRUE(dlg.isVisible());
  ASSERT_EQ(prompt.asked.size(), 1u);
  EXPECT_EQ(prompt.asked[0].text, "Value is too small or too large");
  EXPECT_EQ(prompt.asked[0].caption, "Entry is not valid");
  // The refused check has switched snapping on in the running grid ...
  EXPECT_EQ(SnapGrid::Program().GetSnap(), 1);
  Click(dlg, 2);
  // ... and Cancel puts it back; nothing reached the profile.
  EXPECT_EQ(SnapGrid::Program().GetSnap(), 0);
  EXPECT_EQ(SnapGrid::Program().GetSpacing(), 8u);
  EXPECT_EQ(StoredSpacing(), "<none>");
}

}  // namespace
