#include <gtest/gtest.h>

#include "support/QtTestApplication.h"

#include <QApplication>
#include <QMdiArea>
#include <QKeyEvent>
#include <QPointer>
#include <QScreen>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/Application.h"
#include "app/ChildFrame.h"
#include "app/Document.h"
#include "app/MainFrame.h"
#include "app/ProgramSetup.h"
#include "app/SplashDialog.h"
#include "app/TransferDialog.h"
#include "drivers/host/DriverList.h"
#include "model/contents/Main.h"
#include "platform/Profile.h"
#include "support/ModelTestState.h"
#include "support/RecordingPrompt.h"
#include "support/TestProfile.h"
#include "views/CViewBlockList.h"

namespace fs = std::filesystem;

namespace {

using uitest::EnsureApplication;

fs::path Folder(const std::string& name) {
  const char* tmp = std::getenv("JV_TEST_TMP");
  const fs::path folder = fs::path(tmp ? tmp : "/tmp") / name;
  fs::create_directories(folder);
  return folder;
}

// The start with the build's driver libraries registered, a scratch
// profile and no tip dialog.
class Start : public testing::Test {
 protected:
  void SetUp() override {
    EnsureApplication();
    EnsureScratchProfile();
    RegisterProgramTypes();
    RegisterBlockListView();
    testsupport::ResetDataModelModes();
    setenv("JV_DRIVER_REGISTRATION", JV_BUILD_REGISTRATION, 1);
    ResetDriverList();
    Profile::App().WriteProfileInt("Tip", "StartUp", 1);
    Profile::App().DeleteProfileKey("General", "ScreenSize");
    cwd = fs::current_path();
  }
  void TearDown() override {
    fs::current_path(cwd);
    testsupport::ResetDataModelModes();
  }
  fs::path cwd;
  testsupport::RecordingPrompt prompt;
};

TEST_F(Start, WithoutADriverTheMessageNamesTheRegistrationAndTheStartEnds) {
  const fs::path empty = Folder("nodrivers");
  const std::string registration = (empty / "SharedFiles.ini").string();
  std::ofstream(registration) << "[HMI Drivers]\nDir=" << (empty / "none").string() << "\n";
  setenv("JV_DRIVER_REGISTRATION", registration.c_str(), 1);
  ResetDriverList();
  CJVWinApp app;
  EXPECT_FALSE(app.InitInstance({}));
  ASSERT_EQ(prompt.asked.size(), 1u);
  EXPECT_EQ(prompt.asked[0].text.rfind("Can't find any HMI drivers.", 0), 0u);
  EXPECT_NE(prompt.asked[0].text.find(registration), std::string::npos);
  EXPECT_EQ(app.GetMainFrame(), nullptr);
}

TEST_F(Start, TheMainWindowOpensAProjectOnItsBlockList) {
  Profile::App().WriteProfileString("General", "R700_120z", "Yes");
  Profile::App().WriteProfileString("General", "R150_400", "yes");
  Profile::App().WriteProfileString("Project directories", "ProjectDir", Folder("projects").string());
  CJVWinApp app;
  ASSERT_TRUE(app.InitInstance({}));
  EXPECT_TRUE(app.AdmissionFlag(0));
  EXPECT_FALSE(app.AdmissionFlag(1));
  CMainFrame* main = app.GetMainFrame();
  ASSERT_NE(main, nullptr);
  EXPECT_TRUE(main->isVisible());
  EXPECT_NE(app.GetSplash(), nullptr);
  EXPECT_EQ(app.GetRoot()->GetProjectDirectory(), Folder("projects").string());
  app.OnFileNew();
  QApplication::processEvents();
  CJVMdiChildWnd* frame = GetActiveChildFrame();
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->GetViewKind(), kViewBlockList);
  EXPECT_NE(dynamic_cast<CViewBlockList*>(frame->GetView()), nullptr);
  EXPECT_EQ(frame->windowTitle().toStdString(), "Block List:Project1");
  main->UpdateCommandStates();
  main->AdjustMenu();
  // The block list keeps none of the editors' popups.
  for (int popup : kOptionalPopups) EXPECT_FALSE(main->IsPopupShown(popup)) << popup;
  EXPECT_TRUE(main->IsPopupShown(0));
  const QPixmap picture = main->grab();
  EXPECT_FALSE(picture.isNull());
  EXPECT_EQ(picture.size(), main->size());
  // Commands whose windows are missing say so.
  QAction* settings = main->Action(32836);
  ASSERT_NE(settings, nullptr);
  EXPECT_FALSE(settings->isEnabled());
  EXPECT_EQ(settings->statusTip().toStdString(), kNotInThisBuild);
  EXPECT_TRUE(main->Action(ID_FILE_SAVE)->isEnabled());
  // The driver update is reached from the menu, and refuses while a project
  // is open.
  prompt.asked.clear();
  for (int id : {ID_DRIVERS_FROM_INTERNET, ID_DRIVERS_FROM_DISK}) {
    ASSERT_NE(main->Action(id), nullptr);
    EXPECT_TRUE(main->Action(id)->isEnabled());
    main->Action(id)->trigger();
  }
  ASSERT_EQ(prompt.asked.size(), 2u);
  for (const PromptRequest& r : prompt.asked)
    EXPECT_EQ(r.text, "Please close all open projects before downloading drivers");
  // The splash goes at the first idle moment after its time.
  app.CloseSplash();
  EXPECT_EQ(app.GetSplash(), nullptr);
  app.GetDocTemplate().CloseAllDocumentsWithoutAsking();
  app.ExitInstance();
  EXPECT_FALSE(Profile::App().GetProfileString("Transfer communication", "Port").empty());
  EXPECT_EQ(Profile::App().GetProfileString("Transfer communication", "TransferProtocol"), "Protocol_Serial");
}

// The program's transfer dialog reaches the project's own send, receive and
// verify walks and its switch and speed records.
// A key or a click on the splash closes it from the application's event
// filter while Qt still delivers that event to the splash: the splash must
// outlive the event and go at the next turn of the event loop.
TEST_F(Start, AKeyOrAClickOnTheSplashClosesItAfterTheEvent) {
  for (QEvent::Type type : {QEvent::KeyPress, QEvent::MouseButtonPress}) {
    CJVWinApp app;
    ASSERT_TRUE(app.InitInstance({}));
    SplashCloser closer(app);
    qApp->installEventFilter(&closer);
    QPointer<SplashDialog> splash = app.GetSplash();
    ASSERT_NE(splash, nullptr);
    if (type == QEvent::KeyPress) {
      QKeyEvent key(QEvent::KeyPress, Qt::Key_N, Qt::ControlModifier);
      QApplication::sendEvent(splash, &key);
    } else {
      QMouseEvent click(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                        Qt::NoModifier);
      QApplication::sendEvent(splash, &click);
    }
    qApp->removeEventFilter(&closer);
    EXPECT_EQ(app.GetSplash(), nullptr);
    ASSERT_FALSE(splash.isNull()) << "deleted under its own event";
    EXPECT_FALSE(splash->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(splash.isNull());
    app.GetDocTemplate().CloseAllDocumentsWithoutAsking();
    app.ExitInstance();
  }
}

// While a transfer runs no idle update changes a command: not the
// application's step, not the main frame's timer.
TEST_F(Start, NoIdleWorkWhileATransferRuns) {
  CJVWinApp app;
  ASSERT_TRUE(app.InitInstance({}));
  CMainFrame* main = app.GetMainFrame();
  app.OnFileNew();
  QApplication::processEvents();
  main->UpdateCommandStates();
  QAction* cascade = main->Action(ID_WINDOW_CASCADE);
  ASSERT_NE(cascade, nullptr);
  ASSERT_TRUE(cascade->isEnabled());
  app.GetDocTemplate().CloseAllDocumentsWithoutAsking();
  QApplication::processEvents();
  SetTransferBusy(1);
  EXPECT_FALSE(IdleWorkAllowed());
  main->OnIdleUpdate();
  app.OnIdle(0);
  EXPECT_TRUE(cascade->isEnabled()) << "updated during the transfer";
  SetTransferBusy(0);
  EXPECT_TRUE(IdleWorkAllowed());
  main->OnIdleUpdate();
  EXPECT_FALSE(cascade->isEnabled());
  app.ExitInstance();
}

TEST_F(Start, TheTransferDialogTakesTheProjectsTransferWalks) {
  const ProjectTransferRoads previous = InstallProjectTransferRoads({});
  InstallProgramSeams();
  const ProjectTransferRoads& roads = GetProjectTransferRoads();
  EXPECT_NE(roads.send, nullptr);
  EXPECT_NE(roads.receive, nullptr);
  EXPECT_NE(roads.verify, nullptr);
  EXPECT_NE(roads.switchToTransfer, nullptr);
  EXPECT_NE(roads.switchToRun, nullptr);
  EXPECT_NE(roads.setSpeed, nullptr);
  InstallProjectTransferRoads(previous);
}

TEST_F(Start, TheSavedPlacementOnlyForTheSameScreen) {
  const QRect desk = QGuiApplication::primaryScreen()->geometry();
  Profile::App().WriteProfileString("General", "ScreenSize", ScreenSizeText(desk));
  Profile::App().WriteProfileString("General", "AppWindow", "10,20,410,320");
  Profile::App().WriteProfileInt("General", "Maximized", 0);
  {
    CJVWinApp app;
    ASSERT_TRUE(app.InitInstance({}));
    EXPECT_EQ(app.GetMainFrame()->geometry(), QRect(10, 20, 400, 300));
    app.GetMainFrame()->close();
    app.ExitInstance();
  }
  EXPECT_EQ(Profile::App().GetProfileString("General", "ScreenSize"),
            std::to_string(desk.x() + desk.width() + 1) + "," + std::to_string(desk.y() + desk.height() + 1));
}

// The profile keeps a desktop's edges past its last pixel plus one: 801,801
// for an 800 x 800 desktop; a placement saved so is used, one saved for
// another desktop is not.
TEST_F(Start, TheScreenSizeIsTheDesktopsEdgesPlusOne) {
  const QRect desk(0, 0, 800, 800);
  EXPECT_EQ(ScreenSizeText(desk), "801,801");
  EXPECT_EQ(ScreenSizeText(QRect(0, 0, 1024, 768)), "1025,769");
  Profile::App().WriteProfileString("General", "AppWindow", "10,20,410,320");
  const struct {
    const char* saved;
    bool usable;
  } cases[] = {{"801,801", true}, {"800,800", false}, {"1025,769", false}, {"", false}};
  for (const auto& c : cases) {
    Profile::App().WriteProfileString("General", "ScreenSize", c.saved);
    EXPECT_EQ(SavedPlacement::Read(desk).usable, c.usable) << c.saved;
  }
}

TEST_F(Start, SaveSplashAndSyncAlarmsOpenNothing) {
  fs::current_path(Folder("splash"));
  fs::remove("SETUP.BMP");
  {
    CJVWinApp app;
    ASSERT_TRUE(app.InitInstance({"-savesplash", "plant.jva"}));
    EXPECT_TRUE(fs::exists("SETUP.BMP"));
    EXPECT_TRUE(app.GetDocTemplate().Documents().empty());
    EXPECT_TRUE(prompt.asked.empty());
  }
  CJVWinApp app;
  ASSERT_TRUE(app.InitInstance({"-syncalarms"}));
  EXPECT_TRUE(app.IsSyncAlarms());
  EXPECT_TRUE(app.GetDocTemplate().Documents().empty());
}

TEST_F(Start, PrintToAPdfFilePrintsWithoutSplashAndEnds) {
  const std::string project = (Folder("print") / "plant.jva").string();
  const std::string pdf = (Folder("print") / "plant.pdf").string();
  fs::remove(pdf);
  {
    CJVWinApp app;
    ASSERT_TRUE(app.InitInstance({}));
    app.OnFileNew();
    CJVWinDoc* doc = GetActiveDocument();
    ASSERT_NE(doc, nullptr);
    ASSERT_TRUE(doc->DoSave(&project));
    app.GetDocTemplate().CloseAllDocumentsWithoutAsking();
    app.ExitInstance();
  }
  CJVWinApp app;
  EXPECT_FALSE(app.InitInstance({"-pt", QString::fromStdString(project), QString::fromStdString(pdf)}));
  EXPECT_EQ(app.GetSplash(), nullptr);
  EXPECT_FALSE(app.GetMainFrame()->isVisible());
  EXPECT_TRUE(fs::exists(pdf));
  EXPECT_GT(fs::file_size(pdf), 0u);
}

}  // namespace
