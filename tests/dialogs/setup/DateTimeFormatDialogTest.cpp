// Date / Time Format (110): the clock radios by driver, the copy controls,
// the two summer-time rule sets and their seeding, "+1", the format keys.

#include "dialogs/setup/DateTimeFormatDialog.h"
#include "model/contents/ProjectAccess.h"
#include "platform/Profile.h"
#include "support/TestDriver.h"
#include "terminal/setup/DSetupClock.h"
#include "tests/dialogs/setup/SetupDialogFixture.h"

namespace {

using namespace setupdialogtest;
using D = CDiaDateTimeFormat;

// Each test starts with a new project, its clock, and no stored summer-time rules. The tests drive
// the dialog by control id, then compare the clock and the profile with what was shown.
class DateTimeFormat : public SetupDialogTest {
 protected:
  void SetUp() override {
    SetupDialogTest::SetUp();
    // A rule set already in the profile is kept rather than replaced, so one left by an earlier
    // test would defeat the seeding checks.
    for (const char* s : {"EurSummerTime", "USSummerTime"}) Profile::App().DeleteProfileSection(s);
    ASSERT_NE(MakeProject(kR700V4), nullptr);
    clock = GetCurrentSetupClock();
    ASSERT_NE(clock, nullptr);
    // The tests rely on this terminal having a clock choice at all; a failed assertion in SetUp
    // keeps the test body from running.
    ASSERT_TRUE(clock->UseTermClock().IsActive());
  }
  // A context whose driver lets the controller keep the clock.
  std::unique_ptr<FixedContext> WithClockDriver() {
    // Copies the test driver's entry points and replaces the one query: functions 1 to 4 answer 1,
    // so 4 is supported, while 5 answers 0.
    LdEntryPoints e = test_driver::EntryPoints();
    e.IsFunctionSupported = [](int32_t, int16_t f) -> int16_t { return f >= 1 && f <= 4; };
    clockDriver = std::make_unique<DPLCDriver>(e, "test_drv");
    // The project and terminal are read before the new context is made and then handed to it, so
    // it carries the same two together with the new driver.
    DProject* project = GetCurrentProject();
    TerminalModel* terminal = GetCurrentTerminal();
    auto c = std::make_unique<FixedContext>();
    c->SetProject(project);
    c->SetTerminal(terminal);
    c->SetDriver(clockDriver.get());
    return c;
  }
  static bool Checked(const QWidget& dlg, int id) { return Button(dlg, id)->isChecked(); }
  DSetupClock* clock = nullptr;
  // Owns the driver that the context holds by plain pointer. As a fixture member it outlives a
  // context kept in a test's local variable.
  std::unique_ptr<DPLCDriver> clockDriver;
};

TEST_F(DateTimeFormat, WithoutFunction4TheTerminalClockIsForced) {
  // Starts from the opposite value, so the true found after OK must have been stored by the
  // dialog.
  clock->UseTermClock().Set(false);
  D dlg(*clock);
  ASSERT_TRUE(dlg.InitDialog());
  EXPECT_TRUE(Checked(dlg, D::kTerminal));
  EXPECT_FALSE(Checked(dlg, D::kController));
  EXPECT_FALSE(Enabled(dlg, D::kController));
  Click(dlg, 1);
  ASSERT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_TRUE(clock->UseTermClock().Get());  // the terminal's own clock
}

TEST_F(DateTimeFormat, TheControllerClockClearsAndDisablesTheCopy) {
  // Kept in a local for the whole test, so the context and its driver are still there when the
  // dialog is filled and when OK is pressed.
  auto context = WithClockDriver();
  clock->UseTermClock().Set(true);
  clock->DumpToDevice().Set(true);
  D dlg(*clock);
  ASSERT_TRUE(dlg.InitDialog());
  EXPECT_TRUE(Checked(dlg, D::kTerminal));
  EXPECT_TRUE(Enabled(dlg, D::kController));
  // Whether the copy applies is taken from the model instead of being assumed. It decides both the
  // expected state of the control and whether the stored value is checked at the end.
  const bool copyActive = clock->DumpToDevice().IsActive();
  EXPECT_EQ(Enabled(dlg, D::kDump), copyActive);
  Click(dlg, D::kController);
  EXPECT_FALSE(Checked(dlg, D::kDump));
  // Choosing the controller must grey the whole copy group, including the interval's label,
  // whatever copyActive was.
  for (int id : {D::kDump, D::kInterval, D::kIntervalLabel, D::kRegister}) {
    EXPECT_FALSE(Enabled(dlg, id)) << id;
  }
  Click(dlg, 1);
  ASSERT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_FALSE(clock->UseTermClock().Get());
  if (copyActive) {
    EXPECT_FALSE(clock->DumpToDevice().Get());
  }
}

TEST_F(DateTimeFormat, RuleSetsFillTheSummerTimeAndTheFirstOkSeedsBoth) {
  struct Case {
    int button;
    const char* order;
    const char* month;
    const char* endHour;
  };
  // Each pass presses a rule button and lets the dialog go without OK. Europe, for example, must
  // show Last Sunday in March and end hour 3, the US set First Sunday in April and end hour 2.
  for (const Case& c : {Case{D::kEurope, "Last", "March", "3"}, Case{D::kUS, "First", "April", "2"}}) {
    D dlg(*clock);
    ASSERT_TRUE(dlg.InitDialog());
    Click(dlg, c.button);
    EXPECT_EQ(Combo(dlg, D::kStartWDay)->currentText(), "Sunday");
    EXPECT_EQ(Combo(dlg, D::kStartOrder)->currentText(), c.order);
    EXPECT_EQ(Combo(dlg, D::kStartMonth)->currentText(), c.month);
    EXPECT_EQ(Combo(dlg, D::kEndMonth)->currentText(), "October");
    EXPECT_EQ(Edit(dlg, D::kEndHour)->text(), c.endHour);
    EXPECT_EQ(Edit(dlg, D::kStartAdjust)->text(), "+1");
    EXPECT_EQ(Edit(dlg, D::kEndAdjust)->text(), "-1");
  }
  // Filling the controls twice has written nothing: the section removed in SetUp still reads as
  // empty.
  EXPECT_EQ(Profile::App().GetProfileString("EurSummerTime", "StartWday"), "");
  {
    D dlg(*clock);
    ASSERT_TRUE(dlg.InitDialog());
    Click(dlg, D::kEurope);
    Click(dlg, 1);
    ASSERT_EQ(dlg.result(), QDialog::Accepted);
  }
  EXPECT_EQ(clock->StartMonth().ToString(), "March");
  EXPECT_DOUBLE_EQ(clock->StartAdjust().Get(), 1.0);
  // Only the Europe button was pressed, yet the one OK has written the US rules too.
  EXPECT_EQ(Profile::App().GetProfileString("EurSummerTime", "StartMonth"), "March");
  EXPECT_EQ(Profile::App().GetProfileString("USSummerTime", "StartOrderWDay"), "First");
  EXPECT_EQ(Profile::App().GetProfileString("USSummerTime", "EndHour"), "2");
  // A rule set that is there is never overwritten, and its values are used.
  Profile::App().DeleteProfileSection("USSummerTime");
  // Written in capitals to show that the month is matched without regard to case: "MAY" selects
  // the entry "May".
  Profile::App().WriteProfileString("EurSummerTime", "StartMonth", "MAY");
  // Matches no entry of the month list, so the combo is left with no selection, index -1.
  Profile::App().WriteProfileString("EurSummerTime", "EndMonth", "Brumaire");
  D dlg(*clock);
  ASSERT_TRUE(dlg.InitDialog());
  Click(dlg, D::kEurope);
  EXPECT_EQ(Combo(dlg, D::kStartMonth)->currentText(), "May");
  EXPECT_EQ(Combo(dlg, D::kEndMonth)->currentIndex(), -1);
  // Drops earlier prompts so that the list compared below holds only what this OK asks.
  prompt.asked.clear();
  Click(dlg, 1);
  EXPECT_NE(dlg.result(), QDialog::Accepted);  // no end month
  EXPECT_EQ(dlg.focusWidget(), Combo(dlg, D::kEndMonth));
  EXPECT_EQ(Asked(), (std::vector<std::string>{"Field must not be blank"}));
  // The US section was deleted above, and an OK that is refused does not seed it again.
  EXPECT_EQ(Profile::App().GetProfileString("USSummerTime", "StartWday"), "");
}

TEST_F(DateTimeFormat, SetDefaultFillsTheModelsDefaultsAndFormatsRefuseDigits) {
  clock->StartHour().Set(7);
  D dlg(*clock);
  ASSERT_TRUE(dlg.InitDialog());
  EXPECT_EQ(Edit(dlg, D::kStartHour)->text(), "7");
  Click(dlg, D::kSetDefault);
  // A reset clock supplies the expected default, so the test need not spell the number out.
  DSetupClock fresh;
  fresh.Reset();
  EXPECT_EQ(ToAnsi(Edit(dlg, D::kStartHour)->text()), fresh.StartHour().ToString());
  EXPECT_EQ(clock->StartHour().Get(), 7u);  // nothing stored before OK
  QComboBox* date = Combo(dlg, D::kDate);
  ASSERT_NE(date->lineEdit(), nullptr);
  EXPECT_EQ(date->count(), 5);
  date->lineEdit()->clear();
  // Real key events pass through the edit's filtering, one character at a time. The 1, the 2 and
  // the Q are dropped, which leaves "DD.MM.YY".
  QTest::keyClicks(date->lineEdit(), "DD1.MM2.YQY");
  EXPECT_EQ(date->currentText(), "DD.MM.YY");
}

}  // namespace
