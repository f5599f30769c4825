#include <gtest/gtest.h>

#include "support/QtTestApplication.h"

#include <QApplication>
#include <QAbstractButton>
#include <QDialog>
#include <QLabel>
#include <QTimer>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QStyle>
#include <QKeyEvent>
#include <QPointer>
#include <QPrinterInfo>
#include <QScreen>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <fstream>

#include "app/Application.h"
#include "app/ChildFrame.h"
#include "app/Document.h"
#include "app/MainFrame.h"
#include "app/ProgramSetup.h"
#include "app/Commands.h"
#include "app/SplashDialog.h"
#include "ui/CFormViewGeneral.h"
#include "ui/CViewBlockEditor.h"
#include "ui/DialogTemplate.h"
#include "ui/FileDialogs.h"
#include "app/TransferDialog.h"
#include "drivers/host/DriverList.h"
#include "model/contents/DocHeader.h"
#include "model/core/DProject.h"
#include "model/project/ProjectFile.h"
#include "model/project/ProjectPrintout.h"
#include "model/contents/Main.h"
#include "platform/Profile.h"
#include "support/ModelTestState.h"
#include "support/PdfLayout.h"
#include "support/RecordingPrompt.h"
#include "support/TestProfile.h"
#include "ui/PrintSetupDialog.h"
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
    // The views' placements saved by an earlier run of the program (a view
    // closed at another size) would open the views at that size.
    Profile::App().DeleteProfileSection("Position");
    cwd = fs::current_path();
  }
  void TearDown() override {
    fs::current_path(cwd);
    testsupport::ResetDataModelModes();
  }
  // The program started with a new project open, its commands updated.
  static CMainFrame* StartWithANewProject(CJVWinApp& app) {
    if (!app.InitInstance({})) return nullptr;
    app.OnFileNew();
    QApplication::processEvents();
    app.GetMainFrame()->UpdateCommandStates();
    return app.GetMainFrame();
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
  // A new view opens at its own size, never as a bare title bar.
  auto* list = dynamic_cast<CViewBlockList*>(frame->GetView());
  ASSERT_NE(list, nullptr);
  EXPECT_FALSE(frame->isMinimized());
  EXPECT_GE(list->width(), list->TemplateSize().width());
  EXPECT_GE(list->height(), list->TemplateSize().height());
  // The next one cascades from it by a title bar's step.
  app.OnFileNew();
  QApplication::processEvents();
  CJVMdiChildWnd* second = GetActiveChildFrame();
  ASSERT_NE(second, nullptr);
  ASSERT_NE(second, frame);
  const int step = second->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, second);
  EXPECT_EQ(second->pos(), frame->pos() + QPoint(step, step));
  EXPECT_EQ(second->size(), frame->size());
  second->close();
  QApplication::processEvents();
  main->MdiArea().setActiveSubWindow(frame);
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
  CMainFrame* main = StartWithANewProject(app);
  ASSERT_NE(main, nullptr);
  QAction* cascade = main->Action(ID_WINDOW_CASCADE);
  ASSERT_NE(cascade, nullptr);
  ASSERT_TRUE(cascade->isEnabled());
  // The transfer starts before the documents close, so no idle tick that
  // falls into the event processing below may update the commands either.
  SetTransferBusy(1);
  EXPECT_FALSE(IdleWorkAllowed());
  app.GetDocTemplate().CloseAllDocumentsWithoutAsking();
  QApplication::processEvents();
  main->OnIdleUpdate();
  app.OnIdle(0);
  EXPECT_TRUE(cascade->isEnabled()) << "updated during the transfer";
  SetTransferBusy(0);
  EXPECT_TRUE(IdleWorkAllowed());
  main->OnIdleUpdate();
  EXPECT_FALSE(cascade->isEnabled());
  app.ExitInstance();
}

// A command no target takes (Undo, Select all in the block list) is only
// disabled, with its own prompt: "not part of this build" is for a command
// whose window is missing. Print Setup is the application's once its dialog
// is there.
TEST_F(Start, AnUnhandledCommandKeepsItsPromptAndPrintSetupIsEnabled) {
  CJVWinApp app;
  CMainFrame* main = StartWithANewProject(app);
  ASSERT_NE(main, nullptr);
  int unhandled = 0;
  for (int id : {int{ID_EDIT_UNDO}, int{ID_FILE_PRINT_SETUP}, 34011 /* Select all */}) {
    QAction* action = main->Action(id);
    if (!action) continue;
    bool handled = false;
    main->RouteUpdate(id, &handled);
    if (handled) continue;
    ++unhandled;
    EXPECT_FALSE(action->isEnabled()) << id;
    EXPECT_EQ(action->statusTip().toStdString(), CommandPrompt(id)) << id;
  }
  EXPECT_GT(unhandled, 0);
  QAction* setup = main->Action(ID_FILE_PRINT_SETUP);
  ASSERT_NE(setup, nullptr);
  RegisterDialog(CPrintSetupDialog::kTemplateId, {});
  main->UpdateCommandStates();
  EXPECT_FALSE(setup->isEnabled());
  EXPECT_EQ(setup->statusTip().toStdString(), kNotInThisBuild);
  {
    int runs = 0;
    ScopedDialog scripted(CPrintSetupDialog::kTemplateId, [&runs](DialogRequest&) {
      ++runs;
      return static_cast<int>(QDialog::Rejected);
    });
    main->UpdateCommandStates();
    EXPECT_TRUE(setup->isEnabled());
    EXPECT_EQ(setup->statusTip().toStdString(), CommandPrompt(ID_FILE_PRINT_SETUP));
    setup->trigger();
    EXPECT_EQ(runs, 1);
  }
  app.GetDocTemplate().CloseAllDocumentsWithoutAsking();
  app.ExitInstance();
}

// A disabled command says why where a user sees it: in its tool tip, which
// the menus show, and in the status bar while the mouse is on it. The File
// menu has no blank rows for recent files not yet there.
TEST_F(Start, ADisabledCommandTellsWhyAndTheFileMenuHasNoBlankRows) {
  CJVWinApp app;
  CMainFrame* main = StartWithANewProject(app);
  ASSERT_NE(main, nullptr);
  QAction* settings = main->Action(32836);
  ASSERT_NE(settings, nullptr);
  ASSERT_FALSE(settings->isEnabled());
  EXPECT_EQ(settings->toolTip().toStdString(), kNotInThisBuild);
  QMenu* file = nullptr;
  for (QAction* popup : main->menuBar()->actions())
    if (popup->text() == "&File") file = popup->menu();
  ASSERT_NE(file, nullptr);
  EXPECT_TRUE(file->toolTipsVisible());
  file->popup(QPoint(0, 0));
  QApplication::processEvents();
  const QPoint on = file->actionGeometry(settings).center();
  QMouseEvent move(QEvent::MouseMove, on, file->mapToGlobal(on), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(file, &move);
  EXPECT_EQ(main->statusBar()->currentMessage().toStdString(), kNotInThisBuild);
  file->hide();
  for (QAction* a : file->actions())
    if (!a->isSeparator() && a->isVisible()) { EXPECT_FALSE(a->text().isEmpty()) << a->objectName().toStdString(); }
  // Two separators never follow each other.
  bool lastSeparator = true;
  for (QAction* a : file->actions()) {
    if (!a->isVisible()) continue;
    EXPECT_FALSE(lastSeparator && a->isSeparator()) << "a blank row";
    lastSeparator = a->isSeparator();
  }
  // A command of a submenu lies in that submenu only, and a submenu of a
  // submenu inside its parent.
  std::function<void(QMenu*, const QString&, std::multimap<int, QString>&)> walk =
      [&](QMenu* menu, const QString& path, std::multimap<int, QString>& places) {
        for (QAction* a : menu->actions()) {
          if (a->menu()) walk(a->menu(), path + ">" + a->text(), places);
          else if (!a->isSeparator()) places.emplace(a->objectName().toInt(), path + ">" + a->text());
        }
      };
  std::multimap<int, QString> places;
  for (QAction* popup : main->menuBar()->actions())
    if (popup->menu()) walk(popup->menu(), popup->text(), places);
  const std::pair<int, const char*> submenuRows[] = {
      {33000, "&Setup>&Network>&TCP/IP Connections>Connection &1"},
      {33001, "&Setup>&Network>&TCP/IP Connections>Connection &2"},
      {34100, "&Setup>&Network>&Services..."},
      {34101, "&Setup>&Network>&Accounts..."},
      {34027, "&Transfer>&Update terminal drivers>from &Internet..."},
      {34032, "&Transfer>&Update terminal drivers>from &Disk..."},
  };
  for (const auto& [id, place] : submenuRows) {
    ASSERT_EQ(places.count(id), 1u) << id;
    EXPECT_EQ(places.find(id)->second.toStdString(), place);
  }
  app.GetDocTemplate().CloseAllDocumentsWithoutAsking();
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

// Save As of a new project starts in the folder of the project last opened
// or saved (by whatever road), before any in the user's documents folder,
// never in the program's working folder; Cancel leaves the project byte for
// byte as it was.
TEST_F(Start, SaveAsOfANewProjectStartsInTheLastProjectsFolderElseTheDocuments) {
  const fs::path documents = Folder("xdg-documents"), config = Folder("xdg-config"), working = Folder("working");
  const fs::path saved = Folder("saved-projects"), opened = Folder("opened-projects");
  std::ofstream(config / "user-dirs.dirs") << "XDG_DOCUMENTS_DIR=\"" << documents.string() << "\"\n";
  // The documents folder Qt reads from the user's XDG configuration.
  struct ConfigHome {
    explicit ConfigHome(const fs::path& folder) {
      if (const char* old = std::getenv("XDG_CONFIG_HOME")) before = old;
      setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    }
    ~ConfigHome() {
      if (before)
        setenv("XDG_CONFIG_HOME", before->c_str(), 1);
      else
        unsetenv("XDG_CONFIG_HOME");
    }
    std::optional<std::string> before;
  } configHome(config);
  Profile::App().DeleteProfileKey("Project directories", "ProjectDir");
  fs::current_path(working);
  fs::remove(saved / "plant.jva");
  CJVWinApp app;
  CMainFrame* main = StartWithANewProject(app);
  ASSERT_NE(main, nullptr);
  // Save As of the active document: the folder and the name its dialog
  // shows, the dialog answered with a path (empty: Cancel).
  auto saveAs = [&](const std::string& answer) {
    std::pair<std::string, std::string> shown;
    QTimer::singleShot(0, [&] {
      auto* dlg = dynamic_cast<CProjectFileDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dlg, nullptr);
      shown = {dlg->directory().absolutePath().toStdString(), dlg->GetNameText()};
      if (answer.empty()) return dlg->reject();
      dlg->SetNameText(answer);
      dlg->accept();
    });
    EXPECT_TRUE(main->RouteCommand(ID_FILE_SAVE_AS));
    QApplication::processEvents();
    return shown;
  };
  // File > New, its window the active one.
  auto newProject = [&] {
    app.OnFileNew();
    QApplication::processEvents();
    CJVWinDoc* made = app.GetDocTemplate().Documents().back().get();
    ASSERT_FALSE(made->Frames().empty());
    main->MdiArea().setActiveSubWindow(made->Frames().front());
    QApplication::processEvents();
  };
  auto newProjectShows = [&](const fs::path& folder) {
    SCOPED_TRACE(folder.string());
    CJVWinDoc* doc = GetActiveDocument();
    ASSERT_NE(doc, nullptr);
    ASSERT_TRUE(doc->GetPathName().empty()) << doc->GetPathName();
    const std::string before = ProjectFileBytes(*doc->GetProject(), ProjectFileKind::Binary);
    const auto shown = saveAs("");
    EXPECT_EQ(shown.first, folder.string());
    EXPECT_EQ(shown.second, doc->GetTitle() + ".jva");
    EXPECT_TRUE(doc->GetPathName().empty());
    EXPECT_EQ(ProjectFileBytes(*doc->GetProject(), ProjectFileKind::Binary), before);
  };

  newProjectShows(documents);
  saveAs((saved / "plant.jva").string());
  ASSERT_TRUE(fs::exists(saved / "plant.jva"));
  newProject();
  newProjectShows(saved);
  // Opened without a dialog, as from the command line.
  fs::copy_file(saved / "plant.jva", opened / "other.jva", fs::copy_options::overwrite_existing);
  ASSERT_TRUE(app.OpenDocument((opened / "other.jva").string()));
  newProject();
  newProjectShows(opened);

  app.GetDocTemplate().CloseAllDocumentsWithoutAsking();
  app.ExitInstance();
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

// About names the program, its version and its copyright beside the
// program's icon; closing it gives the keyboard back to the main window.
TEST_F(Start, AboutShowsTheProgramsTextsAndIcon) {
  CJVWinApp app;
  CMainFrame* main = StartWithANewProject(app);
  ASSERT_NE(main, nullptr);
  main->activateWindow();
  QApplication::processEvents();
  std::string caption, name, version, copyright;
  bool icon = false;
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    caption = dialog->windowTitle().toStdString();
    name = FindControlAs<QLabel>(*dialog, 749)->text().toStdString();
    version = FindControlAs<QLabel>(*dialog, 750)->text().toStdString();
    copyright = FindControlAs<QLabel>(*dialog, 748)->text().toStdString();
    for (QLabel* label : dialog->findChildren<QLabel*>())
      if (!label->pixmap().isNull() && label->isVisibleTo(dialog)) icon = true;
    FindControlAs<QAbstractButton>(*dialog, 1)->click();
  });
  app.OnAppAbout();
  EXPECT_EQ(caption, "About " + app.GetFileDescription());
  EXPECT_EQ(name, app.GetFileDescription());
  EXPECT_EQ(version, app.GetVersionText());
  EXPECT_EQ(copyright, app.GetLegalCopyright());
  EXPECT_TRUE(icon);
  QApplication::processEvents();
  EXPECT_EQ(QApplication::activeWindow(), main);
  app.GetDocTemplate().CloseAllDocumentsWithoutAsking();
  app.ExitInstance();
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
  {
    CJVWinApp app;
    EXPECT_FALSE(app.InitInstance({"-pt", QString::fromStdString(project), QString::fromStdString(pdf)}));
    EXPECT_EQ(app.GetSplash(), nullptr);
    EXPECT_FALSE(app.GetMainFrame()->isVisible());
    EXPECT_TRUE(fs::exists(pdf));
    EXPECT_GT(fs::file_size(pdf), 0u);
    EXPECT_EQ(app.ExitInstance(), 0);
  }
  {
    // The title block names the document, the terminal and the driver.
    InstallProjectPrintSource();
    InstallTitleBlockInfo();
    CJVWinApp app;
    EXPECT_FALSE(app.InitInstance({"-pt", QString::fromStdString(project), QString::fromStdString(pdf)}));
    SetTitleBlockInfoSource(nullptr);
    const std::vector<testprint::PdfPage> pages = testprint::ReadPdfWords(pdf);
    ASSERT_FALSE(pages.empty());
    const std::vector<testprint::PdfWord>& page = pages[0].words;
    CJVWinApp reader;
    ASSERT_TRUE(reader.InitInstance({}));
    CJVWinDoc* doc = reader.GetDocTemplate().OpenDocumentFile(&project, false);
    ASSERT_NE(doc, nullptr);
    std::string terminal, driver;
    ASSERT_TRUE(doc->GetProject()->GetHardwareDescription(terminal, driver));
    ASSERT_FALSE(terminal.empty());
    ASSERT_FALSE(driver.empty());
    // Each as far as its cell holds it.
    EXPECT_TRUE(testprint::ShowsWholeOrElided(page, "Project: " + fs::path(project).string()));
    EXPECT_TRUE(testprint::ShowsWholeOrElided(page, terminal)) << terminal;
    EXPECT_TRUE(testprint::ShowsWholeOrElided(page, driver)) << driver;
    reader.GetDocTemplate().CloseAllDocumentsWithoutAsking();
    reader.ExitInstance();
  }
  // A print command that prints nothing ends with a failure status: a file
  // that cannot be written, a printer that is not there, no printer at all.
  std::vector<QStringList> failing = {
      {"-pt", QString::fromStdString(project), QString::fromStdString((Folder("print") / "none" / "x.pdf").string())},
      {"-pt", QString::fromStdString(project), "No such printer"},
      {"-pt", QString::fromStdString((Folder("print") / "missing.jva").string()), QString::fromStdString(pdf)},
  };
  if (QPrinterInfo::defaultPrinter().isNull()) failing.push_back({"-p", QString::fromStdString(project)});
  for (const QStringList& args : failing) {
    CJVWinApp app;
    EXPECT_FALSE(app.InitInstance(args));
    EXPECT_NE(app.ExitInstance(), 0) << args.join(' ').toStdString();
  }
}

}  // namespace

#include <QLabel>
#include <QTest>

namespace {

TEST_F(Start, TheMainToolbarHasItsButtonsPromptsAndProjectLine) {
  CJVWinApp app;
  ASSERT_TRUE(app.InitInstance({}));
  CMainFrame* main = app.GetMainFrame();
  ASSERT_NE(main, nullptr);
  CToolBarEx* bar = main->MainToolBar();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->objectName(), "59392");
  const std::vector<uint32_t> expected = {57600, 57601, 57603, 0,     57635, 57634, 57637, 57643, 0,    57607,
                                          57664, 57669, 0,     0,     32843, 32822, 32788, 32787, 32785};
  ASSERT_EQ(bar->GetCount(), static_cast<int>(expected.size()));
  for (int i = 0; i < bar->GetCount(); ++i) EXPECT_EQ(bar->GetButtonInfo(i).id, expected[static_cast<size_t>(i)]);
  EXPECT_EQ(bar->GetButtonSize(), QSize(23, 22));
  ASSERT_NE(FindControl(*bar, 20015), nullptr);
  EXPECT_GE(FindControl(*bar, 20015)->x(), bar->CalcFixedLayout(false, true).width() + 10);

  // Holding Open shows its prompt; the frame's routing runs it on release.
  main->UpdateCommandStates();
  const QPoint open = bar->GetItemRect(1).center();
  ASSERT_FALSE(bar->GetButtonStyle(1) & kTbDisabled);
  QTest::mousePress(bar, Qt::LeftButton, {}, open);
  EXPECT_EQ(main->MessageText(), "Open a project");
  QTest::mouseMove(bar, QPoint(open.x(), 200));
  QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(open.x(), 200));
  EXPECT_EQ(main->MessageText(), "Ready");
  // Cut has nothing to cut without a document.
  EXPECT_TRUE(bar->GetButtonStyle(4) & kTbDisabled);
  // No tips with the option off.
  main->SetOption("ShowToolTips", 0);
  EXPECT_FALSE(CToolBarEx::TipsEnabled());
  main->SetOption("ShowToolTips", 1);
  EXPECT_TRUE(CToolBarEx::TipsEnabled());
}

// A new project draws the terminal's front around the screen as the main
// window's option stands: as the profile left it, and as Show Terminal last
// set it.
TEST_F(Start, ANewProjectShowsTheTerminalAroundAsTheMainWindowsOptionStands) {
  Profile::App().WriteProfileInt("General", "ShowTerminalAround", 0);
  CJVWinApp app;
  CMainFrame* main = StartWithANewProject(app);
  ASSERT_NE(main, nullptr);
  ASSERT_NE(GetCurrentProject(), nullptr);
  EXPECT_FALSE(GetCurrentProject()->ShowTerminalAround().Get());
  main->SetOption("ShowTerminalAround", 1);
  app.OnFileNew();
  QApplication::processEvents();
  ASSERT_NE(GetCurrentProject(), nullptr);
  EXPECT_TRUE(GetCurrentProject()->ShowTerminalAround().Get());
  main->SetOption("ShowTerminalAround", 0);
  EXPECT_FALSE(DProject().ShowTerminalAround().Get());
  app.GetDocTemplate().CloseAllDocumentsWithoutAsking();
  app.ExitInstance();
  Profile::App().DeleteProfileKey("General", "ShowTerminalAround");
}

}  // namespace

// A recent file that cannot be opened (gone, or not a project) leaves the
// list, and the list the next start reads no longer holds it; the others
// move up.
TEST_F(Start, ARecentFileThatFailsToOpenLeavesTheListForGood) {
  const fs::path folder = Folder("recent");
  const std::string gone = (folder / "gone.jva").string();
  const std::string damaged = (folder / "damaged.jvb").string();
  const std::string kept = (folder / "kept.jva").string();
  fs::remove(gone);
  std::ofstream(damaged, std::ios::binary) << "not a project at all";
  std::ofstream(kept) << "";
  const std::string entries[] = {gone, damaged, kept, ""};
  for (int i = 0; i < 4; ++i)
    Profile::App().WriteProfileString("Recent File List", "File" + std::to_string(i + 1), entries[i]);
  CJVWinApp app;
  ASSERT_TRUE(app.InitInstance({}));
  ASSERT_EQ(app.RecentFiles().size(), 3u);
  const struct {
    const char* what;
    std::vector<std::string> left;
  } steps[] = {{"gone", {damaged, kept}}, {"damaged", {kept}}};
  for (const auto& step : steps) {
    prompt.asked.clear();
    EXPECT_TRUE(app.OnCommand(ID_FILE_MRU_FIRST)) << step.what;
    EXPECT_EQ(prompt.asked.size(), 1u) << step.what;
    EXPECT_TRUE(app.GetDocTemplate().Documents().empty()) << step.what;
    EXPECT_EQ(std::vector<std::string>(app.RecentFiles().begin(), app.RecentFiles().end()), step.left) << step.what;
    for (size_t i = 0; i < 4; ++i)
      EXPECT_EQ(Profile::App().GetProfileString("Recent File List", "File" + std::to_string(i + 1)),
                i < step.left.size() ? step.left[i] : "")
          << step.what << " File" << i + 1;
  }
  app.ExitInstance();
}

namespace {
// A block editor of the document, as the editors derive from the base.
class PlainBlockEditor : public CViewBlockEditor {
 public:
  std::string GetPrintTitle() const override { return "Text Block 20 - Start"; }
};
}  // namespace

// A print job of a list view or a block editor prints the project: it is
// named after the document's title, at most 31 characters, whatever the
// view's caption says.
TEST_F(Start, APrintJobIsNamedAfterTheDocument) {
  CJVWinApp app;
  CMainFrame* main = StartWithANewProject(app);
  ASSERT_NE(main, nullptr);
  CJVWinDoc* doc = GetActiveDocument();
  ASSERT_NE(doc, nullptr);
  auto* list = dynamic_cast<CFormViewGeneral*>(GetActiveView());
  ASSERT_NE(list, nullptr);
  auto* editor = new PlainBlockEditor;
  auto* frame = new CJVMdiChildWnd(*doc, editor);
  main->MdiArea().addSubWindow(frame);
  frame->show();
  const struct {
    std::string title;
    std::string job;
  } cases[] = {{"Project1", "Project1"},
               {"a project with a rather long name.jva", "a project with a rather long na"}};
  for (const auto& c : cases) {
    doc->SetTitle(c.title);
    EXPECT_EQ(list->GetPrintJobName(), c.job) << c.title;
    EXPECT_EQ(editor->GetPrintJobName(), c.job) << c.title;
  }
  frame->close();
  app.GetDocTemplate().CloseAllDocumentsWithoutAsking();
  app.ExitInstance();
}
