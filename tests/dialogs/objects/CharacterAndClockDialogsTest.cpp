// The analog numeric, ASCII and clock dialogs: the adjustment radios of
// values they do not offer, the flags, the digital clock's Manoeuverable
// and AM/PM rules, and the analog clock's default size.

#include "GraphicDialogFixture.h"

#include "dialogs/objects/ClockDialogs.h"
#include "model/blocks/graphic/CharacterFields.h"
#include "model/blocks/graphic/Clocks.h"

namespace graphicdialogtest {
namespace {

using CharacterAndClockDialogs = GraphicDialogTest;

// The numeric field starts with adjustment 2 and the ASCII field with 1, for which their dialogs
// have no radio. Opening must not check a substitute; choosing 412 then stores 3 in both.
TEST_F(CharacterAndClockDialogs, AnAdjustmentWithoutARadioOpensWithNoneAndCenterStoresThree) {
  ASSERT_TRUE(Use(kR700V4));
  auto& numeric = Place(new DGrAnaNumeric);
  auto& ascii = Place(new DGrAscii);
  numeric.m_Adjust.SetValue(2);
  ascii.m_Adjust.SetValue(1);
  // Radio 412 is common to both dialogs, while the other radio checked has its own number in each:
  // 566 or 411.
  const struct {
    DGrObject* object;
    EnumProperty* adjust;
    int first;
  } rows[] = {{&numeric, &numeric.m_Adjust, 566}, {&ascii, &ascii.m_Adjust, 411}};
  for (const auto& r : rows) {
    EXPECT_EQ(EditWith(*r.object, 0, [&](QDialog& dlg) {
                EXPECT_FALSE(Checked(dlg, r.first));
                EXPECT_FALSE(Checked(dlg, 412));
                Click(dlg, 412);
                Click(dlg, 336);
                Click(dlg, 1);
              }),
              1)
        << r.first;
    EXPECT_EQ(r.adjust->GetValue(), 3) << r.first;
  }
  EXPECT_TRUE(numeric.m_Man.Get());
  EXPECT_TRUE(ascii.m_Man.Get());
  // Control numbers hold per dialog: 341 is the zero fill box here, while in the meter's dialog it
  // opens a calculator.
  EditWith(numeric, 0, [&](QDialog& dlg) {
    Click(dlg, 341);
    Click(dlg, 1);
  });
  EXPECT_TRUE(numeric.m_ZeroFill.Get());
}

// Box 347 is the date and 346 the time. With the date off, the time alone keeps 336 enabled; with
// both off, 336 is cleared and disabled. Switching the time on again enables 336 but does not
// bring its check back, so OK stores false.
TEST_F(CharacterAndClockDialogs, ManoeuverableNeedsTheDateOrTheTime) {
  ASSERT_TRUE(Use(kR700V4));
  auto& clock = Place(new DGrClockDigital);
  clock.m_Date.Set(true);
  clock.m_Time.Set(true);
  clock.m_Man.Set(true);
  // The flag has to be active on this terminal, or the enabled states below would prove nothing
  // about date and time.
  ASSERT_TRUE(clock.m_Man.IsActive());
  EXPECT_EQ(EditWith(clock, 0, [&](QDialog& dlg) {
              EXPECT_TRUE(Checked(dlg, 336));
              Click(dlg, 347);
              EXPECT_TRUE(Enabled(dlg, 336));
              Click(dlg, 346);
              EXPECT_FALSE(Checked(dlg, 336));
              EXPECT_FALSE(Enabled(dlg, 336));
              Click(dlg, 346);
              EXPECT_TRUE(Enabled(dlg, 336));
              EXPECT_FALSE(Checked(dlg, 336));
              Click(dlg, 1);
            }),
            1);
  EXPECT_FALSE(clock.m_Man.Get());
  EXPECT_FALSE(clock.m_Date.Get());
  EXPECT_TRUE(clock.m_Time.Get());
}

// The property decides on each model whether 555 and 197 are enabled, so the test needs no list of
// terminals with AM/PM.
TEST_F(CharacterAndClockDialogs, AmPmFollowsItsPropertyOnEveryTerminal) {
  for (int terminal : {kQov90_110, kR700V4, kR900V5}) {
    ASSERT_TRUE(Use(terminal));
    auto& clock = Place(new DGrClockDigital);
    EditWith(clock, 0, [&](QDialog& dlg) {
      EXPECT_EQ(Enabled(dlg, 555), clock.m_AMPM.IsActive()) << terminal;
      EXPECT_EQ(Enabled(dlg, 197), clock.m_AMPM.IsActive()) << terminal;
    });
  }
}

// The default size goes into the dialog's copy on opening: the copy is already 64 by 64 while the
// placed clock is still 20 wide. Only after OK does the clock have the new size.
TEST_F(CharacterAndClockDialogs, ANewAnalogClockIsSixtyFourSquareOnOpeningAndAfterOk) {
  ASSERT_TRUE(Use(kR700V4));
  auto& clock = Place(new DGrClockAnalog, 10, 10, 20, 20);
  EXPECT_EQ(EditWith(clock, 1, [&](QDialog& dlg) {
              // A cast to a reference throws std::bad_cast if another dialog was opened, so there
              // is no null to check.
              auto& typed = dynamic_cast<CDiaGrAnalogClock&>(dlg);
              EXPECT_EQ(typed.Copy().GetWidth(), 64);
              EXPECT_EQ(typed.Copy().GetHeight(), 64);
              EXPECT_EQ(clock.GetWidth(), 20);
              Click(dlg, 1);
            }),
            1);
  EXPECT_EQ(clock.GetWidth(), 64);
  EXPECT_EQ(clock.GetHeight(), 64);
}

}  // namespace
}  // namespace graphicdialogtest
