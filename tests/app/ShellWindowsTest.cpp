/*
 * Checks the three small windows beside the main frame: the progress dialog, the tip dialog with
 * its tips file, and the splash. Model code reports progress through free functions, which reach a
 * dialog only through the installed sink. Tips keep their place and their start-up choice in the
 * profile, and the splash measures its time on the installed clock. Sink, profile section, program
 * folder and clock outlive a single object, so the tests reset them or let scopes end before going
 * on.
 */
#include <gtest/gtest.h>

#include "support/QtTestApplication.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>

#include <filesystem>
#include <fstream>

#include "app/ProgressDialog.h"
#include "app/SplashDialog.h"
#include "app/TipDialog.h"
#include "model/core/Progress.h"
#include "platform/Clock.h"
#include "platform/FileException.h"
#include "platform/Profile.h"
#include "platform/ProgramFolders.h"
#include "support/TestProfile.h"
#include "ui/DialogTemplate.h"
#include "ui/PercentBar.h"

namespace fs = std::filesystem;

namespace {

using uitest::EnsureApplication;

// Creates the folder but never the file, so a name such as "none.txt" can stand for a file that is
// missing. The folder is shared and is not emptied between runs.
std::string Scratch(const std::string& name) {
  const char* tmp = std::getenv("JV_TEST_TMP");
  fs::path folder = fs::path(tmp ? tmp : "/tmp") / "shellwindows";
  fs::create_directories(folder);
  return (folder / name).string();
}

TEST(Progress, WithoutADialogTheOperationsDoNothing) {
  // A sink left installed would receive the calls below. Without one, true tells the caller to
  // carry on.
  ASSERT_EQ(ProgressSink::Installed(), nullptr);
  EXPECT_TRUE(SetProgressPosition(10));
  EXPECT_TRUE(AdvanceProgress(5));
  SetProgressText("x");
}

TEST(Progress, TheDialogShowsPercentagesAndCancelEndsTheOperation) {
  EnsureApplication();
  QWidget owner;
  owner.show();
  {
    // The constructor installs the dialog as the sink and disables the owner. The inner block
    // makes its destructor run before the checks that both are undone.
    ProgressDialog dlg(&owner);
    EXPECT_EQ(ProgressDialog::Current(), &dlg);
    EXPECT_FALSE(owner.isEnabled());
    EXPECT_FALSE(FindControl(dlg, 2)->isEnabled());
    dlg.EnableCancel(true);
    EXPECT_TRUE(FindControl(dlg, 2)->isEnabled());
    // Positions are scaled to this total: 1024 of 2048 shows as 50 percent.
    dlg.SetTotal(2048);
    SetProgressText("Reading...");
    EXPECT_EQ(dlg.windowTitle(), "Reading...");
    EXPECT_TRUE(SetProgressPosition(1024));
    EXPECT_EQ(dlg.Bar().GetPos(), 50u);
    EXPECT_TRUE(SetProgressPosition(2048));
    EXPECT_EQ(dlg.Bar().GetPos(), 100u);
    // The click does not interrupt anything itself; the running operation learns of it at its next
    // call. AdvanceProgress answers false, while SetProgressPosition throws, so callers meet
    // cancellation in two forms.
    static_cast<QAbstractButton*>(FindControl(dlg, 2))->click();
    EXPECT_FALSE(AdvanceProgress(1));
    EXPECT_THROW(SetProgressPosition(3000), FileException);
  }
  EXPECT_TRUE(owner.isEnabled());
  EXPECT_EQ(ProgressSink::Installed(), nullptr);
  EXPECT_EQ(ProgressDialog::Current(), nullptr);
}

class Tips : public testing::Test {
 protected:
  void SetUp() override {
    EnsureApplication();
    EnsureScratchProfile();
    // Without this a place or start-up choice kept by an earlier test would decide which tip comes
    // first.
    Profile::App().DeleteProfileSection("Tip");
    path = Scratch("tips.txt");
    // Only two lines here are tips: those led by a semicolon, a tab or a blank are passed over.
    // The unnamed stream closes at the end of the statement, so the text is on disk before a test
    // opens it.
    std::ofstream(path) << "; comment\nFirst tip\n\tindented\n second\nSecond tip\n";
  }
  std::string path;
};

// Outside the current folder, the tips are those of the install the program
// lies in, wherever that install was put.
TEST_F(Tips, TheInstalledTipsAreFoundFromTheProgramsFolder) {
  ASSERT_FALSE(fs::exists("tips.txt"));
  const fs::path prefix = Scratch("prefix");
  fs::create_directories(prefix / "bin");
  // Must come before Installed(), whose result depends on the program's folder. The override is
  // static, hence the reset at the end of the test.
  ProgramFolders::SetProgramDirForTesting(prefix / "bin");
  const fs::path data = ProgramFolders::Installed(ProgramFolders::DataRelative());
  fs::create_directories(data);
  std::ofstream((data / "tips.txt").string()) << "Installed tip\n";
  EXPECT_EQ(TipDialog::FindTipsFile(), (data / "tips.txt").string());
  ProgramFolders::SetProgramDirForTesting({});
}

TEST_F(Tips, ReadsTipLinesAndWrapsAtTheEnd) {
  TipFile file(path);
  ASSERT_TRUE(file.IsOpen());
  EXPECT_EQ(file.Tip(), "First tip\n");
  file.Next();
  EXPECT_EQ(file.Tip(), "Second tip\n");
  file.Next();
  EXPECT_EQ(file.Tip(), "First tip\n");
}

// The first object is never asked for Next, yet the second starts on the second tip: one TipFile's
// lifetime moves the kept place past the tip it read.
TEST_F(Tips, ThePlaceIsKeptAndAReplacedFileStartsAgain) {
  { TipFile file(path); }
  { TipFile file(path); EXPECT_EQ(file.Tip(), "Second tip\n"); }
  // Another time stamp: the place belongs to another file.
  Profile::App().WriteProfileString("Tip", "TimeStamp", "Mon Jan  1 00:00:00 2001");
  TipFile file(path);
  EXPECT_EQ(file.Tip(), "First tip\n");
}

TEST_F(Tips, AMissingFileShowsItsMessageAndAFileWithoutTipsStops) {
  TipFile missing(Scratch("none.txt"));
  EXPECT_FALSE(missing.IsOpen());
  EXPECT_EQ(missing.Tip(), "Tips file does not exist in the prescribed directory");
  const std::string empty = Scratch("empty.txt");
  // With no tip to find, wrapping at the end could go round forever; the search has to give up and
  // return an empty text.
  std::ofstream(empty) << "; nothing\n\n";
  TipFile none(empty);
  EXPECT_EQ(none.Tip(), "");
}

TEST_F(Tips, ClosingWithTheBoxOffStopsTipsAtStartUp) {
  EXPECT_TRUE(TipDialog::ShouldShowAtStartup());
  {
    TipDialog dlg(nullptr, path);
    EXPECT_TRUE(dlg.ShowAtStartup());
    static_cast<QCheckBox*>(FindControl(dlg, 61225))->setChecked(false);
    dlg.OnClose();
  }
  // The stored value is inverted: 1 means no tips at start-up. The default of 0 ensures that the 1
  // was really written.
  EXPECT_EQ(Profile::App().GetProfileInt("Tip", "StartUp", 0), 1);
  EXPECT_FALSE(TipDialog::ShouldShowAtStartup());
  TipDialog missing(nullptr, Scratch("none.txt"));
  EXPECT_FALSE(FindControl(missing, 61226)->isEnabled());
}

// The white area starts with the dialog's picture at its top-left corner;
// "Did you know..." stands right of it, on one line centred in the
// picture's height.
TEST_F(Tips, TheHeadingStandsRightOfThePictureAtTheAreasCorner) {
  TipDialog dlg(nullptr, path);
  QWidget* area = FindControl(dlg, 61224);
  auto* heading = qobject_cast<QLabel*>(FindControl(dlg, 61220));
  ASSERT_NE(area, nullptr);
  ASSERT_NE(heading, nullptr);
  // The picture is recognised by its pixmap, not by a control number.
  const QLabel* picture = nullptr;
  for (const QLabel* l : dlg.findChildren<QLabel*>())
    if (!l->pixmap().isNull()) picture = l;
  ASSERT_NE(picture, nullptr);
  // Mapped to the dialog's coordinates to compare with the area's geometry. The size is the
  // pixmap's, since a label may be larger than what it shows.
  const QRect shown(picture->mapTo(&dlg, QPoint(0, 0)), picture->pixmap().size());
  EXPECT_EQ(shown.topLeft(), area->geometry().topLeft());
  EXPECT_TRUE(area->geometry().contains(shown));
  const QImage image = picture->pixmap().toImage();
  // Counts pixels that are not white; more than an eighth of them must be, so a blank picture
  // fails.
  int drawn = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) drawn += image.pixelColor(x, y) != QColor(Qt::white);
  EXPECT_GT(drawn, image.width() * image.height() / 8);
  const QRect text = heading->geometry();
  EXPECT_GE(text.left(), shown.right() + 1);
  EXPECT_LE(std::abs(text.center().y() - shown.center().y()), 1);
  EXPECT_EQ(heading->text().toStdString(), "Did you know...");
  EXPECT_FALSE(heading->wordWrap());
}

TEST(Splash, TitleFontLegalLinesAndTimer) {
  EnsureApplication();
  // The width is the limit in the second case: height 20 needs 200 of the 201 pixels, 21 would
  // need 210. The first shows that the result need not be the largest height that fits, as 61
  // would measure 183 by 61.
  EXPECT_EQ(FitTitleFontHeight([](int h) { return QSize(h * 3, h); }, QSize(201, 64)), 60);
  EXPECT_EQ(FitTitleFontHeight([](int h) { return QSize(h * 10, h); }, QSize(201, 64)), 20);
  // Nothing fits down to 12: the font of height 10.
  EXPECT_EQ(FitTitleFontHeight([](int) { return QSize(1000, 1000); }, QSize(201, 64)), 10);
  std::string a, b;
  SplitLegalNotice("Copyright 2026 by Vornaks", a, b);
  EXPECT_EQ(a, "Copyright 2026");
  EXPECT_EQ(b, "Vornaks");
  // Without " by " the whole text is the first line, and the second is cleared although it still
  // held the earlier name.
  SplitLegalNotice("Copyright 2026", a, b);
  EXPECT_EQ(a, "Copyright 2026");
  EXPECT_EQ(b, "");

  // The program's own texts fit their boxes: a font's height is its
  // character cell's, and the version line of a four-part version ends
  // inside its box.
  {
    SplashDialog splash("Version 4.0.0.0", "Copyright 2026 by Vornaks");
    const QFontMetrics version(splash.VersionFont()), legal(splash.LegalFont());
    EXPECT_LE(version.height(), 21);
    EXPECT_LE(legal.height(), 13);
    EXPECT_LE(version.horizontalAdvance("Version 4.0.0.0"), SplashDialog::kVersionBox.width());
    EXPECT_LE(legal.horizontalAdvance("Copyright 2026"), SplashDialog::kLegalBox.width());
  }

  ManualClock clock;
  // Installed before the splash is made, so that its whole life is measured on this clock. The
  // clock is a local object and must be uninstalled before the test returns.
  Clock::Install(&clock);
  {
    SplashDialog splash("Version 1.0.0", "Copyright by Vornaks");
    splash.show();
    // The limit is exclusive: at exactly 3000 the splash stays, at 3001 the timer step hides it.
    clock.Advance(3000);
    splash.OnTimer();
    EXPECT_TRUE(splash.isVisible());
    clock.Advance(1);
    splash.OnTimer();
    EXPECT_FALSE(splash.isVisible());
    const std::string folder = fs::path(Scratch("x")).parent_path().string();
    // Removes the picture of an earlier run, so the header read below belongs to the one just
    // saved.
    fs::remove(folder + "/SETUP.BMP");
    ASSERT_TRUE(splash.SavePicture(folder));
    std::ifstream bmp(folder + "/SETUP.BMP", std::ios::binary);
    char header[30];
    bmp.read(header, 30);
    EXPECT_EQ(header[0], 'B');
    EXPECT_EQ(header[1], 'M');
    // The bit count follows 14 bytes of file header and 14 of the info header; 4 bits give a
    // picture of 16 colours.
    EXPECT_EQ(header[28], 4);  // bits per pixel
  }
  Clock::Install(nullptr);
}

}  // namespace
