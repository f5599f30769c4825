// The driver update's progress window and the free functions that reach it.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QMetaObject>

#include "support/QtTestApplication.h"
#include "ui/DialogTemplate.h"
#include "ui/DownloadProgress.h"

namespace {

class DownloadProgress : public ::testing::Test {
 protected:
  // Qt needs its application object before the first widget is constructed. As a fixture member
  // the guard is there before a test body starts, and it goes only after the body's local windows
  // are destroyed.
  uitest::ApplicationGuard app;
};

TEST_F(DownloadProgress, WithoutAWindowTheHelpersDoNothing) {
  ASSERT_EQ(CDiaDownloadProgress::Current(), nullptr);
  SetDownloadProgressText("Downloading drivers");
  SetDownloadProgressDetail("Request sent");
  PumpDownloadProgress();
  EXPECT_FALSE(IsDownloadCancelled());
}

TEST_F(DownloadProgress, TheWindowDisablesTheActiveWindowWhileItIsOpen) {
  QWidget main;
  uitest::ShowActive(main);
  {
    // The inner scope ends the window's life while main still exists, so the checks after it see
    // the destructor's work: Current() back to null and main enabled again.
    CDiaDownloadProgress progress("Connecting to Internet");
    EXPECT_EQ(CDiaDownloadProgress::Current(), &progress);
    EXPECT_FALSE(main.isEnabled());
    EXPECT_EQ(progress.windowTitle(), "Connecting to Internet");
    ASSERT_NE(FindControl(progress, 1086), nullptr);
    EXPECT_TRUE(FindControlAs<QAbstractButton>(progress, 2)->isEnabled());
  }
  EXPECT_EQ(CDiaDownloadProgress::Current(), nullptr);
  EXPECT_TRUE(main.isEnabled());
}

TEST_F(DownloadProgress, TitleAndDetailLine) {
  CDiaDownloadProgress progress("Downloading drivers");
  auto* detail = FindControlAs<QLabel>(progress, 1086);
  ASSERT_NE(detail, nullptr);
  SetDownloadProgressText("Downloading driver drvA");
  EXPECT_EQ(progress.windowTitle(), "Downloading driver drvA");

  // The detail waits for the next pump.
  SetDownloadProgressDetail("Request sent");
  EXPECT_EQ(detail->text(), "");
  PumpDownloadProgress();
  EXPECT_EQ(detail->text(), "Request sent");

  // A detail equal to the one shown leaves the control alone.
  detail->setText("changed elsewhere");
  // The label was changed behind the window's back to make a rewrite visible: had this pump set
  // the text again, it would read "Request sent".
  SetDownloadProgressDetail("Request sent");
  PumpDownloadProgress();
  EXPECT_EQ(detail->text(), "changed elsewhere");
  SetDownloadProgressDetail("Response received");
  PumpDownloadProgress();
  EXPECT_EQ(detail->text(), "Response received");
}

TEST_F(DownloadProgress, ANestedPumpReturnsAtOnce) {
  CDiaDownloadProgress progress("Downloading drivers");
  int nested = -1;
  // A queued call runs only when events are processed, here inside the Pump() below, so the inner
  // call happens while the outer one is still running. nested then goes from -1 to 0; -1 would
  // mean that the lambda never ran, and 1 that the inner Pump() returned true.
  QMetaObject::invokeMethod(
      &progress, [&] { nested = progress.Pump() ? 1 : 0; }, Qt::QueuedConnection);
  EXPECT_TRUE(progress.Pump());
  EXPECT_EQ(nested, 0);
}

TEST_F(DownloadProgress, CancelSetsTheFlagAndTheWindowStays) {
  CDiaDownloadProgress progress("Downloading drivers");
  EXPECT_FALSE(IsDownloadCancelled());
  FindControlAs<QAbstractButton>(progress, 2)->click();
  EXPECT_TRUE(IsDownloadCancelled());
  EXPECT_TRUE(progress.isVisible());
  EXPECT_EQ(CDiaDownloadProgress::Current(), &progress);
}

}  // namespace
