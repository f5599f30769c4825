// Graph Editor (263): the editor program in the profile, written on OK only.

#include "dialogs/setup/GraphEditorDialog.h"
#include "platform/Profile.h"
#include "tests/dialogs/setup/SetupDialogFixture.h"

namespace {

using namespace setupdialogtest;
using G = CDiaGraphEditor;

// The test opens the dialog three times over one profile key: cancelled, accepted, then reopened
// to read the value back.
class GraphEditor : public SetupDialogTest {
 protected:
  static std::string Stored() { return Profile::App().GetProfileString(G::kSection, G::kKey, "<none>"); }
};

TEST_F(GraphEditor, ShowsTheDefaultAndWritesTheProfileOnOkOnly) {
  ASSERT_NE(MakeProject(kTestTerminal), nullptr);
  // With the key gone the dialog has to show its built-in default, whatever an earlier run stored.
  Profile::App().DeleteProfileKey(G::kSection, G::kKey);
  {
    G dlg;
    ASSERT_TRUE(dlg.InitDialog());
    EXPECT_EQ(dlg.windowTitle(), "Graph Editor");
    EXPECT_EQ(Edit(dlg, G::kFile)->text(), "PBRUSH.EXE");
    Type(dlg, G::kFile, "/usr/bin/paint");
    Click(dlg, 2);
    EXPECT_EQ(Stored(), "<none>");
  }
  {
    // Remembered instead of assumed false, so the later check holds whatever state MakeProject
    // leaves the project in.
    const bool modified = GetCurrentProject()->IsModified();
    G dlg;
    ASSERT_TRUE(dlg.InitDialog());
    Type(dlg, G::kFile, "/usr/bin/paint");
    Click(dlg, 1);
    EXPECT_EQ(Accepted(dlg), QDialog::Accepted);
    EXPECT_EQ(Stored(), "/usr/bin/paint");
    // The program's own setting: the project stays unmodified.
    EXPECT_EQ(GetCurrentProject()->IsModified(), modified);
  }
  // A new dialog object can know the path only from the profile.
  G dlg;
  ASSERT_TRUE(dlg.InitDialog());
  EXPECT_EQ(Edit(dlg, G::kFile)->text(), "/usr/bin/paint");
}

}  // namespace
