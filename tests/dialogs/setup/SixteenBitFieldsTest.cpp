// The number fields of the setup dialogs whose property both project files
// keep in 16 bits, though the edit takes five digits: a number above 65535
// is refused on OK ("Value is too large") with the edit focused, and Cancel
// then leaves the project as it was; the largest number kept comes back
// from either file.

#include <functional>
#include <memory>

#include "dialogs/setup/DateTimeFormatDialog.h"
#include "dialogs/setup/DiskSettingsDialog.h"
#include "dialogs/setup/OptionDialogs.h"
#include "dialogs/setup/PasswordDialog.h"
#include "dialogs/setup/SignalRegisterDialogs.h"
#include "model/contents/Password.h"
#include "model/contents/ProjectAccess.h"
#include "model/project/ProjectFile.h"
#include "terminal/setup/DSetup.h"
#include "terminal/setup/DSetupAlarm.h"
#include "terminal/setup/DSetupClock.h"
#include "terminal/setup/DSetupPeripherals.h"
#include "tests/dialogs/setup/SetupDialogFixture.h"

namespace {

using namespace setupdialogtest;

constexpr int kR700V1 = 18;

// One edit under test. The dialog is built through a function, not stored, because it is bound to
// objects of the setup that exists only once the row's project has been made.
struct Field {
  const char* name;
  int terminal;
  std::function<std::unique_ptr<CDiaGeneral>(DSetup& setup)> make;
  int edit;
};

// The password row ignores the setup it is handed and takes the current password, which belongs to
// the project rather than to DSetup. The dialogs with two such fields have one row for each, so
// each edit is refused on its own.
const Field kFields[] = {
    {"login timeout", kR700V4, [](DSetup&) { return std::make_unique<CDiaPassword>(*GetCurrentPassword()); },
     CDiaPassword::kTimeout},
    {"key delay time", kR700V4, [](DSetup& s) { return std::make_unique<CDiaTerminalOptions>(*s.GetUI()); },
     CDiaTerminalOptions::kKeyDelay},
    {"alarm list length", kR700V4, [](DSetup& s) { return std::make_unique<CDiaAlarmSettings>(*s.GetAlarm()); },
     CDiaAlarmSettings::kListLength},
    {"summer time start hour", kR700V4,
     [](DSetup& s) { return std::make_unique<CDiaDateTimeFormat>(*s.GetClock()); }, CDiaDateTimeFormat::kStartHour},
    {"summer time end hour", kR700V4,
     [](DSetup& s) { return std::make_unique<CDiaDateTimeFormat>(*s.GetClock()); }, CDiaDateTimeFormat::kEndHour},
    {"disk size", kR700V1, [](DSetup& s) { return std::make_unique<CDiaDiskSettings>(*s.GetDisk()); },
     CDiaDiskSettings::kSize},
    {"disk separator", kR700V1, [](DSetup& s) { return std::make_unique<CDiaDiskSettings>(*s.GetDisk()); },
     CDiaDiskSettings::kSeparator},
};

class SixteenBitFields : public SetupDialogTest {};

// Each row makes its own project, so a number typed in one dialog cannot reach the next row. The
// order inside a row matters: the bytes are taken before the dialog exists, OK must be refused,
// and only then is Cancel compared with those bytes.
TEST_F(SixteenBitFields, ANumberBeyondSixteenBitsIsRefusedOnOk) {
  for (const Field& f : kFields) {
    SCOPED_TRACE(f.name);
    DProject* project = MakeProject(f.terminal);
    ASSERT_NE(project, nullptr);
    DSetup* setup = GetCurrentSetup();
    ASSERT_NE(setup, nullptr);
    const std::string before = ProjectFileBytes(*project, ProjectFileKind::Binary);
    std::unique_ptr<CDiaGeneral> dlg = f.make(*setup);
    ASSERT_TRUE(dlg->InitDialog());
    ASSERT_TRUE(Enabled(*dlg, f.edit));
    Type(*dlg, f.edit, "99999");
    // 99999 fits the five digits yet exceeds 65535. Seeing it whole in the edit proves that
    // nothing was cut while typing, so the refusal below comes from OK.
    ASSERT_EQ(Edit(*dlg, f.edit)->text(), "99999");
    // Messages from opening or typing are dropped, so the last one left is the answer to OK.
    prompt.asked.clear();
    Click(*dlg, 1);
    EXPECT_NE(Accepted(*dlg), QDialog::Accepted);
    ASSERT_FALSE(Asked().empty());
    EXPECT_EQ(Asked().back(), "Value is too large");
    EXPECT_EQ(dlg->focusWidget(), Edit(*dlg, f.edit));
    // The mark is cleared so that Cancel runs on a dialog that counts as unmodified.
    dlg->Tracker().SetModifiedBit(false);
    Click(*dlg, 2);
    // Compared inside EXPECT_TRUE, since EXPECT_EQ would print both binary files on a mismatch.
    EXPECT_TRUE(ProjectFileBytes(*project, ProjectFileKind::Binary) == before) << "the project changed";
  }
}

// The largest number the files keep is taken, and both files give it back.
TEST_F(SixteenBitFields, TheLargestLoginTimeoutComesBackFromEitherFile) {
  DProject* project = MakeProject(kR700V4);
  ASSERT_NE(project, nullptr);
  CDiaPassword dlg(*GetCurrentPassword());
  ASSERT_TRUE(dlg.InitDialog());
  Type(dlg, CDiaPassword::kTimeout, "65535");
  Click(dlg, 1);
  ASSERT_EQ(Accepted(dlg), QDialog::Accepted);
  // Checked in memory first, which separates a dialog that failed to store the number from a file
  // that failed to keep it.
  ASSERT_EQ(GetCurrentPassword()->TimeoutLimit().Get(), 65535u);
  for (ProjectFileKind kind : {ProjectFileKind::Binary, ProjectFileKind::ImportExport}) {
    std::unique_ptr<DProject> back = OpenProjectBytes(ProjectFileBytes(*project, kind), "p");
    ASSERT_NE(back, nullptr);
    auto* password = dynamic_cast<DPassword*>(back->GetMember(DProject::kPassword));
    ASSERT_NE(password, nullptr);
    EXPECT_EQ(password->TimeoutLimit().Get(), 65535u);
    // Makes the first project current again before back is destroyed at the end of this pass, and
    // before the next kind is written.
    ReplaceCurrentProject(project);
  }
}

}  // namespace
