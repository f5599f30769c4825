// Disk settings (349) on the current setup's disk: limits, digits, OK and
// Cancel.

#include "dialogs/setup/DiskSettingsDialog.h"
#include "model/contents/ProjectAccess.h"
#include "terminal/setup/DSetupPeripherals.h"
#include "tests/dialogs/setup/SetupDialogFixture.h"

namespace {

using namespace setupdialogtest;
using D = CDiaDiskSettings;

// A terminal with a disk setting.
constexpr int kR700V1 = 18;

// Adds nothing to the base fixture; each test makes its own project, because the disk is looked up
// in the current setup.
class DiskSettings : public SetupDialogTest {};

TEST_F(DiskSettings, LimitsAndDigitsThenOkStoresTheThreeValues) {
  ASSERT_NE(MakeProject(kR700V1), nullptr);
  DSetupDisk* disk = GetCurrentSetupDisk();
  ASSERT_NE(disk, nullptr);
  D dlg(*disk);
  ASSERT_TRUE(dlg.InitDialog());
  EXPECT_EQ(dlg.windowTitle(), "Disk settings");
  for (int id : {D::kSize, D::kExtension, D::kSeparator, D::kSizeLabel, D::kSeparatorLabel})
    EXPECT_TRUE(Enabled(dlg, id)) << id;
  struct Case {
    int id;
    int limit;
  };
  // The extension's limit of 3 is what cuts "csvx" to "csv" further down.
  for (const Case& c : {Case{D::kSize, 5}, Case{D::kExtension, 3}, Case{D::kSeparator, 5}})
    EXPECT_EQ(Edit(dlg, c.id)->maxLength(), c.limit) << c.id;
  // The numbers take digits only.
  Type(dlg, D::kSize, "12a34");
  // "12a34" has five characters and so fits the limit of 5; the lost letter is therefore due to
  // the digit filter, not to the length.
  EXPECT_EQ(Edit(dlg, D::kSize)->text(), "1234");
  Type(dlg, D::kExtension, "csvx");
  EXPECT_EQ(Edit(dlg, D::kExtension)->text(), "csv");
  Type(dlg, D::kSeparator, "59");
  Click(dlg, 1);
  EXPECT_EQ(Accepted(dlg), QDialog::Accepted);
  // The edits hold text, but the size and the separator are stored as numbers: "1234" becomes 1234
  // and "59" becomes 59.
  EXPECT_EQ(disk->Size().Get(), 1234u);
  EXPECT_EQ(disk->Extension().Get(), "csv");
  EXPECT_EQ(disk->Separator().Get(), 59u);
}

TEST_F(DiskSettings, CancelLeavesTheDisk) {
  ASSERT_NE(MakeProject(kR700V1), nullptr);
  DSetupDisk* disk = GetCurrentSetupDisk();
  ASSERT_NE(disk, nullptr);
  // A full copy rather than single values, so Compare covers the disk's other settings as well as
  // the two typed here.
  DSetupDisk before;
  before.CopyFrom(*disk);
  D dlg(*disk);
  ASSERT_TRUE(dlg.InitDialog());
  Type(dlg, D::kSize, "99");
  Type(dlg, D::kExtension, "abc");
  Click(dlg, 2);
  EXPECT_TRUE(before.Compare(*disk));
}

}  // namespace
