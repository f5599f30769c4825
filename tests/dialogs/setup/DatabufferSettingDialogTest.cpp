// Databuffer Setting (183): the buffer size and the project's memory.

#include "dialogs/setup/DatabufferSettingDialog.h"
#include "model/contents/ProjectAccess.h"
#include "support/QtTestApplication.h"
#include "terminal/setup/DSetupDataBuffert.h"
#include "tests/dialogs/setup/SetupDialogFixture.h"

namespace {

using namespace setupdialogtest;
using D = CDiaDatabufferSetting;

// A terminal with a data buffer and 8000 bytes of project memory.
constexpr int kQOV12 = 3;

// Both tests build a project first, edit its buffer through the dialog and compare the stored size
// afterwards; control 1 is OK and 2 is Cancel.
class Databuffer : public SetupDialogTest {
 protected:
  // Looks the buffer up in the current setup, so MakeProject must have run before it is called.
  DSetupDataBuffert& Buffer() {
    DSetupDataBuffert* buffer = GetCurrentSetupDataBuffert();
    EXPECT_NE(buffer, nullptr);
    return *buffer;
  }
};

TEST_F(Databuffer, ASmallerSizeAsksNothing) {
  ASSERT_NE(MakeProject(kQOV12), nullptr);
  DSetupDataBuffert& buffer = Buffer();
  // Starting at 300 makes the later 200 a reduction, the case that is stored without a prompt.
  buffer.Size().Set(300);
  D dlg(buffer);
  ASSERT_TRUE(dlg.InitDialog());
  EXPECT_EQ(dlg.windowTitle(), "Databuffer Setting");
  EXPECT_TRUE(Enabled(dlg, D::kSize));
  EXPECT_EQ(Edit(dlg, D::kSize)->text(), "300");
  Type(dlg, D::kSize, "200");
  Click(dlg, 1);
  EXPECT_EQ(Accepted(dlg), QDialog::Accepted);
  EXPECT_TRUE(prompt.asked.empty());
  EXPECT_EQ(buffer.Size().Get(), 200u);
}

TEST_F(Databuffer, ASizeTheBufferCannotHoldKeepsTheDialogOnTheSize) {
  ASSERT_NE(MakeProject(kQOV12), nullptr);
  DSetupDataBuffert& buffer = Buffer();
  buffer.Size().Set(50);
  // A separate copy taken before the dialog exists, so Compare would reveal a change left by the
  // refused OK or by Cancel.
  DSetupDataBuffert before;
  before.CopyFrom(buffer);
  D dlg(buffer);
  // The dialog has to be shown, because the refusal is recognised by isVisible() still being true
  // after OK.
  uitest::ShowActive(dlg);
  ASSERT_TRUE(dlg.InitDialog());
  Type(dlg, D::kSize, "99999");
  Click(dlg, 1);
  EXPECT_TRUE(dlg.isVisible());
  ASSERT_EQ(prompt.asked.size(), 1u);
  EXPECT_EQ(prompt.asked[0].text, "Value is too large");
  EXPECT_EQ(dlg.focusWidget(), Edit(dlg, D::kSize));
  EXPECT_TRUE(before.Compare(buffer));
  Click(dlg, 2);
  EXPECT_TRUE(before.Compare(buffer));
}

}  // namespace
