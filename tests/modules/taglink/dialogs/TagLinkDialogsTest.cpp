// The module's own dialogs driven through their widgets, on an engine
// connected to the test tag server on loopback: login, servers, panel
// project and new project, the projects of a tag, the queued changes and
// the connection settings.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QHeaderView>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <thread>

#include "modules/taglink/JVQSBInterface.h"
#include "modules/taglink/ProjectDialogs.h"
#include "modules/taglink/QtTagLinkDialogs.h"
#include "modules/taglink/ServerDialogs.h"
#include "platform/Profile.h"
#include "support/ModalScript.h"
#include "support/QtTestApplication.h"
#include "support/RecordingPrompt.h"
#include "support/StepClock.h"
#include "support/TagServer.h"

namespace {

using namespace taglink;
using tagtest::TagServer;
using uitest::ModalScript;

// Collects one column's texts from top to bottom in the order the list holds its rows, so a
// comparison with an expected vector checks sorting, duplicates and the number of rows at once.
// Only top-level items are read.
std::vector<std::string> Column(const QTreeWidget& list, int column) {
  std::vector<std::string> out;
  for (int i = 0; i < list.topLevelItemCount(); ++i) out.push_back(list.topLevelItem(i)->text(column).toStdString());
  return out;
}

// The loop runs over columnCount(), so a list without columns gives an empty vector.
std::vector<std::string> Headers(const QTreeWidget& list) {
  std::vector<std::string> out;
  for (int i = 0; i < list.columnCount(); ++i) out.push_back(list.headerItem()->text(i).toStdString());
  return out;
}

// Compares the whole text, case included, and returns the first match or -1. Where a name can
// stand in several rows, pass a column whose texts differ: LINE1 may fill two rows that only the
// PLC type in column 2 tells apart.
int RowOf(const QTreeWidget& list, const std::string& text, int column = 0) {
  for (int i = 0; i < list.topLevelItemCount(); ++i)
    if (list.topLevelItem(i)->text(column).toStdString() == text) return i;
  return -1;
}

// A user's click on a row (with Ctrl it adds to or takes from the selection).
void ClickRow(QTreeWidget& list, int row, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  // Scrolling comes first because visualItemRect gives viewport coordinates, and a row outside the
  // visible area would yield a point the click cannot hit. The click goes to the viewport, since
  // that is the widget on which an item view takes mouse events.
  list.scrollToItem(list.topLevelItem(row));
  const QRect r = list.visualItemRect(list.topLevelItem(row));
  QTest::mouseClick(list.viewport(), Qt::LeftButton, mods, r.center());
}

// The buffer is first made as large as the row count, the most that can be selected.
// GetSelectedItems fills it and returns how many it wrote, and the second resize cuts the vector
// to that number.
std::vector<int> Selected(const FullRowListCtrl& list) {
  std::vector<int> rows(static_cast<size_t>(list.GetItemTotal()));
  rows.resize(static_cast<size_t>(list.GetSelectedItems(static_cast<int>(rows.size()), rows.data())));
  return rows;
}

// Finds a button by its control number, which the dialogs use as object name; 1 is OK and 2 is
// Cancel. The click is handled before Press returns, so a button that opens another modal dialog
// must be pressed inside ModalScript::Run. The assertion leaves only Press, not the calling test.
void Press(QWidget& dialog, int id) {
  auto* b = dialog.findChild<QAbstractButton*>(QString::number(id));
  ASSERT_NE(b, nullptr) << id;
  b->click();
}

// Gives each test a tag server with one user and two PLC types, and an engine whose worker is held
// by a step clock. Nothing is connected yet: a test first adds the projects it needs, then calls
// Connect, so that the engine reads them as it connects.
class DialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    uitest::EnsureApplication();
    server.AddUser("anna", "secret");
    plc = server.AddPlcType("PaldorH");
    otherPlc = server.AddPlcType("Kestrel");
    engine = std::make_unique<JVQSBInterface>();
    // Bounds each call to the server at two seconds; tests about waiting set their own value.
    engine->SetCallTimeout(2000);
    // From here the worker makes its passes when the test calls clock.Step(), so settings can be
    // changed between two passes without the worker acting on them halfway.
    clock.Hold(engine->WorkerThreadId());
  }
  void TearDown() override {
    // The worker is released before the engine is destroyed, so the engine's end does not meet a
    // thread still held by the clock. The server outlives both steps, being a member of the
    // fixture.
    clock.Release();
    engine.reset();
  }
  // The engine connected to a project of the server.
  void Connect(const std::string& project = "LINE1") {
    // All settings are in place before PutShouldBeConnected, because the single step that follows
    // makes the connection from them. The project need not exist on the server: one test connects
    // with no project added at all. Status bit 0x02 is the sign that the connection stands.
    engine->PutServerAddress(server.Address());
    engine->PutUserName("anna");
    engine->PutPassword("secret");
    engine->PutJVProjectName(project);
    engine->PutPLCId(plc);
    engine->PutShouldBeConnected(1);
    clock.Step();
    ASSERT_EQ(engine->TGR_GetStatus() & 0x02, 0x02);
  }
  // Takes the queued errors until none is left. A second call therefore returns only what was
  // reported since the first, and a test that needs the texts twice must keep the vector.
  std::vector<std::string> Errors() {
    std::vector<std::string> all;
    std::string text;
    while (engine->TGR_GetNextError(text)) all.push_back(text);
    return all;
  }
  // Builds a request with the same local and server name and audit set to 1. In the queued changes
  // dialog kind 1 appears as Add, 2 as Del and 3 as Upd. The projects keep the order given and
  // have a name only, no path.
  static std::unique_ptr<CTagRequest> Request(int kind, const std::string& name,
                                              const std::vector<std::string>& projects) {
    auto r = std::make_unique<CTagRequest>();
    r->kind = kind;
    r->localName = name;
    r->serverName = name;
    r->io = "D1";
    r->audit = 1;
    for (const std::string& p : projects) {
      auto e = std::make_unique<CServerProject>();
      e->projectName = p;
      r->projects.push_back(std::move(e));
    }
    return r;
  }
  static std::vector<std::string> ProjectsOf(const CTagRequest& r) {
    std::vector<std::string> out;
    for (const auto& p : r.projects) out.push_back(p->projectName);
    return out;
  }
  // Turns every queued request into its audit text under the engine's lock, as the worker shares
  // the queue. Comparing two such snapshots shows whether a dialog changed, added, removed or
  // reordered anything.
  std::vector<std::string> QueueTexts() {
    std::vector<std::string> out;
    std::lock_guard g(engine->GetLock());
    for (const auto& r : engine->Requests()) out.push_back(r->BuildAuditString());
    return out;
  }

  // Members are destroyed in reverse order, so the engine would go before the server and the clock
  // it works with, even if TearDown had not already reset it.
  StepClock clock;
  TagServer server;
  std::unique_ptr<JVQSBInterface> engine;
  int32_t plc = 0, otherPlc = 0;
};

// ------------------------------------------------------------ 401

TEST_F(DialogTest, LoginTakesBothTextsOnOkAndNothingOnCancel) {
  // OK accepts empty texts and keeps the blank inside "pa ss". In the last case both boxes are
  // filled and button 2 is pressed, yet both getters must return empty strings.
  struct {
    const char* user;
    const char* password;
    int button;
  } cases[] = {{"", "", 1}, {"bob", "pa ss", 1}, {"bob", "x", 2}};
  for (const auto& c : cases) {
    CDiaTagrelayLogin dlg;
    EXPECT_EQ(dlg.windowTitle(), "Login failed try again");
    auto* password = dlg.Control<QLineEdit>(CDiaTagrelayLogin::kPassword);
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(password->text().isEmpty());
    dlg.Control<QLineEdit>(CDiaTagrelayLogin::kUser)->setText(c.user);
    password->setText(c.password);
    Press(dlg, c.button);
    EXPECT_EQ(dlg.result(), c.button == 1 ? QDialog::Accepted : QDialog::Rejected);
    EXPECT_EQ(dlg.UserName(), c.button == 1 ? c.user : "");
    EXPECT_EQ(dlg.Password(), c.button == 1 ? c.password : "");
  }
}

TEST_F(DialogTest, ARefusedLoginAsksAgainAndCancelKeepsTheRefusal) {
  QtTagLinkDialogs dialogs;
  // The installed pointer refers to a local object, so the test has to install nullptr before it
  // ends; otherwise later tests would reach a destroyed object.
  TagLinkDialogs::Install(&dialogs);
  engine->PutUserName("anna");
  engine->PutPassword("wrong");
  const std::string address = server.Address();
  // The connection is opened by hand because LoginWithDialog only logs in. Nothing is stepped
  // here, so the worker takes no part.
  ASSERT_EQ(engine->OpenConnection(nullptr, address.c_str(), 14, "127.0.0.1", 10), 0);
  ModalScript script;
  // The answer is scripted before the call, since LoginWithDialog does not return while its dialog
  // is open. The stored password "wrong" is refused first, and that refusal brings up the dialog
  // that the script cancels.
  script.Then("Login failed try again", [](QWidget& w) { ModalScript::Later(w, 2); });
  const int refused = script.Run([&] { return engine->LoginWithDialog(); });
  EXPECT_TRUE(script.Done());
  // After a Cancel the call returns the refusal, not 0, so a caller cannot take the given-up login
  // for a success. The user name stays as it was.
  EXPECT_NE(refused, 0);
  EXPECT_EQ(engine->GetUserName(), "anna");
  // OK with the right texts logs in.
  script.Then("Login failed try again", [](QWidget& w) {
    w.findChild<QLineEdit*>("894")->setText("anna");
    w.findChild<QLineEdit*>("895")->setText("secret");
    ModalScript::Later(w, 1);
  });
  EXPECT_EQ(script.Run([&] { return engine->LoginWithDialog(); }), 0);
  EXPECT_TRUE(script.Done());
  TagLinkDialogs::Install(nullptr);
}

// ------------------------------------------------------------ 108

TEST_F(DialogTest, ServersFoundAreListedWithTheFirstChosen) {
  // The record, address and search window must be set before the dialog is built, because its
  // constructor does the search. The address and window are static settings of CQSBinterface, so
  // they are not tied to this engine and each test that searches sets its own.
  server.SetDiscoveryRecord("PLANT", "plant.local", "MAIN", {"MAIN", "TEST"});
  CQSBinterface::SetDiscoveryAddress("127.0.0.1:" + std::to_string(server.DiscoveryPort()));
  CQSBinterface::SetDiscoveryWindowMs(200);
  CDiaTagrelaySelectServer dlg(*engine);
  FullRowListCtrl& list = *dlg.List(CDiaTagrelaySelectServer::kServers);
  EXPECT_EQ(Headers(list), (std::vector<std::string>{"Server name", "Active database"}));
  EXPECT_EQ(Column(list, 0), (std::vector<std::string>{"PLANT"}));
  EXPECT_EQ(Column(list, 1), (std::vector<std::string>{"MAIN"}));
  EXPECT_EQ(list.GetSingleSelection(), 0);
  Press(dlg, 1);
  // The list shows the bare name PLANT; on its way into the engine it gets the default port,
  // giving PLANT:3294.
  EXPECT_EQ(engine->GetServerAddress(), "PLANT:3294");
  EXPECT_EQ(engine->GetDatabaseName(), "MAIN");
}

TEST_F(DialogTest, NoServerFoundIsToldAndOkKeepsTheAddress) {
  // No test server listens at this address, so the search runs out after the 50 ms window and
  // finds nothing.
  CQSBinterface::SetDiscoveryAddress("127.0.0.1:9");
  CQSBinterface::SetDiscoveryWindowMs(50);
  engine->PutServerAddress("old");
  engine->PutDatabaseName("DB");
  // The prompt has to exist before the dialog, as the message is already given during
  // construction. It records the question instead of opening a box that would block the test.
  testsupport::RecordingPrompt prompt;
  CDiaTagrelaySelectServer dlg(*engine);
  ASSERT_EQ(prompt.asked.size(), 1u);
  EXPECT_EQ(prompt.asked[0].text, "Could not find any servers on network.");
  EXPECT_EQ(prompt.asked[0].caption, "Tagrelay");
  EXPECT_EQ(dlg.List(CDiaTagrelaySelectServer::kServers)->topLevelItemCount(), 0);
  // OK with nothing selected still closes the dialog as accepted but writes neither address nor
  // database. The ":3294" seen below comes from PutServerAddress, which completed "old" with the
  // default port.
  Press(dlg, 1);
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(engine->GetServerAddress(), "old:3294");
  EXPECT_EQ(engine->GetDatabaseName(), "DB");
}

// ------------------------------------------------------------ 109 and 204

TEST_F(DialogTest, OneRowPerPlcTypeAndOkStoresThatRowsPlcId) {
  // A project has one row for each of its PLC types: LINE1 with two types gives two rows and LINE2
  // one, three in all.
  server.AddProject("LINE1", "c:\\projects\\line1", {plc, otherPlc});
  server.AddProject("LINE2", "c:\\projects\\line2", {plc});
  Connect();
  engine->PutServerAddress("host");
  engine->PutPLCId(otherPlc);
  CDiaTagrelaySelectDBAndProj dlg(*engine);
  FullRowListCtrl& list = *dlg.List(CDiaTagrelaySelectDBAndProj::kProjects);
  EXPECT_EQ(Headers(list), (std::vector<std::string>{"JV+ Project name", "JV+ Project location", "PLC Project name"}));
  EXPECT_EQ(Column(list, 0), (std::vector<std::string>{"LINE1", "LINE1", "LINE2"}));
  EXPECT_EQ(list.topLevelItem(0)->text(1).toStdString(), "\\\\HOST:3294\\C:\\PROJECTS\\LINE1");
  // The panel project with the engine's PLC type is chosen.
  const int chosen = list.GetSingleSelection();
  ASSERT_GE(chosen, 0);
  EXPECT_EQ(list.topLevelItem(chosen)->text(2).toStdString(), "KESTREL");
  // Column 0 holds LINE1 twice, so the row is looked up by PLC type. It is the row that was not
  // preselected: had OK stored the preselection, the engine would still hold otherPlc. The list
  // shows PALDORH in capitals, but the engine receives the server's spelling, PaldorH.
  const int paldor = RowOf(list, "PALDORH", 2);
  ClickRow(list, paldor);
  Press(dlg, 1);
  EXPECT_EQ(dlg.ChosenProjectName(), "LINE1");
  EXPECT_EQ(engine->GetJVProjectName(), "LINE1");
  EXPECT_EQ(engine->GetPLCId(), plc);
  EXPECT_EQ(engine->GetPLCProjectName(), "PaldorH");
}

TEST_F(DialogTest, OkWithoutARowStoresEmptyNamesAndPlcIdZero) {
  server.AddProject("LINE1", "c:\\l1", {plc});
  Connect();
  CDiaTagrelaySelectDBAndProj dlg(*engine);
  FullRowListCtrl& list = *dlg.List(CDiaTagrelaySelectDBAndProj::kProjects);
  // Takes away the row the dialog chose on opening. OK then overwrites the engine's values: the
  // PLC id that Connect had set goes to 0 and both names become empty.
  list.SelectOnly(-1);
  Press(dlg, 1);
  EXPECT_EQ(engine->GetJVProjectName(), "");
  EXPECT_EQ(engine->GetPLCProjectName(), "");
  EXPECT_EQ(engine->GetPLCId(), 0);
}

TEST_F(DialogTest, AnUnreadableServerLeavesTheListsEmptyWithoutColumns) {
  TagServer flat(false);  // no root: neither PLC types nor projects can be read
  flat.AddUser("anna", "secret");
  flat.AddPlcType("PaldorH");
  // The settings are made by hand because Connect always addresses the fixture's own server. Both
  // dialogs must then open on this connection without any data to show.
  engine->PutServerAddress(flat.Address());
  engine->PutUserName("anna");
  engine->PutPassword("secret");
  engine->PutShouldBeConnected(1);
  clock.Step();
  CDiaTagrelaySelectDBAndProj projects(*engine);
  EXPECT_EQ(projects.List(CDiaTagrelaySelectDBAndProj::kProjects)->topLevelItemCount(), 0);
  EXPECT_EQ(projects.List(CDiaTagrelaySelectDBAndProj::kProjects)->columnCount(), 0);
  CDiaNewProj create(*engine);
  EXPECT_EQ(create.Control<QComboBox>(CDiaNewProj::kPlcType)->count(), 0);
}

TEST_F(DialogTest, NewCreatesTheProjectAndSelectsIt) {
  server.AddProject("LINE1", "c:\\l1", {plc});
  Connect();
  CDiaTagrelaySelectDBAndProj dlg(*engine);
  FullRowListCtrl& list = *dlg.List(CDiaTagrelaySelectDBAndProj::kProjects);
  ModalScript script;
  // Control 204 is the project name, 205 its location, and 207 a check box that must be ticked
  // when the dialog opens. The whole click on New runs inside script.Run, as it returns only after
  // this inner dialog has closed.
  script.Then("Create New Project", [](QWidget& w) {
    EXPECT_TRUE(w.findChild<QCheckBox*>("207")->isChecked());
    w.findChild<QLineEdit*>("204")->setText("LINE9");
    w.findChild<QLineEdit*>("205")->setText("c:\\l9");
    ModalScript::Later(w, 1);
  });
  script.Run([&] { Press(dlg, CDiaTagrelaySelectDBAndProj::kNew); });
  EXPECT_TRUE(script.Done());
  // The list is filled a second time after the creation. Three columns show that the headings were
  // not added again, and the two rows that the old entry was not doubled.
  EXPECT_EQ(list.columnCount(), 3);
  EXPECT_EQ(Column(list, 0), (std::vector<std::string>{"LINE1", "LINE9"}));
  ASSERT_GE(list.GetSingleSelection(), 0);
  EXPECT_EQ(list.topLevelItem(list.GetSingleSelection())->text(0).toStdString(), "LINE9");
  // OK of the outer dialog has not been pressed: creating a project already makes it the engine's
  // project.
  EXPECT_EQ(engine->GetJVProjectName(), "LINE9");
  ASSERT_EQ(server.Tags("LINE9", plc).size(), 0u);
}

TEST_F(DialogTest, ARefusedNewProjectIsToldAndTheServersTextListed) {
  server.AddProject("LINE1", "c:\\l1", {plc});
  Connect();
  CDiaTagrelaySelectDBAndProj dlg(*engine);
  const std::vector<std::string> before = Column(*dlg.List(CDiaTagrelaySelectDBAndProj::kProjects), 0);
  // Armed after Connect and just before the click, so that the refusal meets the creation. The
  // user sees a general message, while the server's own text goes to the engine's error queue; the
  // test checks both places.
  server.FailNext(qsb::wire::kAddNodes, 77, "The name is in use");
  testsupport::RecordingPrompt prompt;
  ModalScript script;
  script.Then("Create New Project", [](QWidget& w) {
    w.findChild<QLineEdit*>("204")->setText("LINE1");
    ModalScript::Later(w, 1);
  });
  script.Run([&] { Press(dlg, CDiaTagrelaySelectDBAndProj::kNew); });
  ASSERT_EQ(prompt.asked.size(), 1u);
  EXPECT_EQ(prompt.asked[0].text, "Project could not be created.");
  EXPECT_EQ(prompt.asked[0].caption, "Tagrelay");
  EXPECT_EQ(Errors(), (std::vector<std::string>{"The name is in use"}));
  EXPECT_EQ(Column(*dlg.List(CDiaTagrelaySelectDBAndProj::kProjects), 0), before);
}

TEST_F(DialogTest, NewProjectPlcTypeChoiceAndItsId) {
  // No project was added to the server, so the two types in the box come from its list of PLC
  // types and not from the projects.
  Connect();
  // "kestrel" finds Kestrel regardless of case, and an empty name leaves the first item, also
  // Kestrel. In the third case PaldorH is preselected but "Unknown PLC" is typed over it: the
  // typed name is stored with PLC id 0, because no type on the server has that name.
  struct {
    const char* current;  // the engine's PLC project name
    const char* typed;    // "" keeps the preselected item
    const char* shown;
    bool known;
  } cases[] = {{"kestrel", "", "Kestrel", true}, {"", "", "Kestrel", true}, {"PaldorH", "Unknown PLC", "PaldorH", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.current);
    engine->PutPLCProjectName(c.current);
    CDiaNewProj dlg(*engine);
    auto* box = dlg.Control<QComboBox>(CDiaNewProj::kPlcType);
    EXPECT_EQ(box->count(), 2);
    EXPECT_EQ(box->itemText(0).toStdString(), "Kestrel");  // sorted
    EXPECT_EQ(box->currentText().toStdString(), c.shown);
    if (*c.typed) box->setEditText(c.typed);
    Press(dlg, 1);
    EXPECT_EQ(engine->GetPLCId(), c.known ? (std::string(c.shown) == "Kestrel" ? otherPlc : plc) : 0);
    EXPECT_EQ(engine->GetPLCProjectName(), *c.typed ? c.typed : c.shown);
  }
}

TEST_F(DialogTest, CancelOfTheProjectChoiceCancelsTheConnect) {
  server.AddProject("LINE1", "c:\\l1", {plc});
  QtTagLinkDialogs dialogs;
  TagLinkDialogs::Install(&dialogs);
  engine->PutUserName("anna");
  engine->PutPassword("secret");
  std::string address = server.Address(), user = "anna", password = "secret", project = "LINE1";
  ModalScript script;
  script.Then("Select project", [](QWidget& w) { ModalScript::Later(w, 2); });
  script.Run([&] { return engine->NewConnect(address, user, password, project); });
  EXPECT_TRUE(script.Done());
  // NewConnect takes its texts by reference and empties address and project when the choice is
  // cancelled, so the caller does not go on with values nobody confirmed.
  EXPECT_EQ(address, "");
  EXPECT_EQ(project, "");
  // Only the first connection, which offered the choice, was opened.
  EXPECT_EQ(server.CountCalls(qsb::wire::kOpen), 1);
  EXPECT_EQ(server.CountCalls(qsb::wire::kLogin), 1);
  TagLinkDialogs::Install(nullptr);
}

// ------------------------------------------------------------ 104

TEST_F(DialogTest, TagProjectsOfTheEnginesPlcTypeOnceWithThePanelProjectChosen) {
  // Four entries become two rows: OTHER is left out because it has only the other PLC type, and
  // the second LINE1 because the name is already listed. Its different path shows later which of
  // the two entries was kept.
  server.AddProject("LINE1", "c:\\l1", {plc});
  server.AddProject("LINE2", "c:\\l2", {plc, otherPlc});
  server.AddProject("OTHER", "c:\\o", {otherPlc});
  server.AddProject("LINE1", "c:\\l1b", {plc});  // the list comes round again
  Connect("LINE2");
  CTagRequest request;
  CDiaTagrelaySelectTagProject dlg(*engine, request);
  EXPECT_EQ(dlg.windowTitle(), "Select projects to add/delete tag in");
  FullRowListCtrl& list = *dlg.List(CDiaTagrelaySelectTagProject::kProjects);
  EXPECT_EQ(Headers(list), (std::vector<std::string>{"Project"}));
  EXPECT_EQ(Column(list, 0), (std::vector<std::string>{"LINE2", "LINE1"}));  // sorted descending
  // The request holds no project yet, so the selection of row 0 comes from the engine's panel
  // project LINE2. The Ctrl click then adds LINE1 instead of replacing it.
  EXPECT_EQ(Selected(list), (std::vector<int>{0}));
  ClickRow(list, 1, Qt::ControlModifier);
  Press(dlg, 1);
  EXPECT_EQ(ProjectsOf(request), (std::vector<std::string>{"LINE2", "LINE1"}));
  EXPECT_EQ(request.projects[1]->path, "c:\\l1");  // the first entry of the name

  // Without a selected row OK must add nothing to the request, not even the panel project the
  // dialog had preselected.
  CTagRequest none;
  CDiaTagrelaySelectTagProject empty(*engine, none);
  empty.List(CDiaTagrelaySelectTagProject::kProjects)->SelectOnly(-1);
  Press(empty, 1);
  EXPECT_TRUE(none.projects.empty());
}

// The projects of a tag are those the engine holds: the dialog opens at
// once even when the server has stopped answering, and the worker reads
// the list again afterwards.
TEST_F(DialogTest, TheProjectsOfATagAreListedWithoutWaitingForTheServer) {
  server.AddProject("LINE1", "c:\\l1", {plc});
  server.AddProject("LINE2", "c:\\l2", {plc});
  // Twenty seconds make a wait unmistakable: a dialog that asked the silent server would go far
  // beyond the three seconds allowed below.
  engine->SetCallTimeout(20000);
  Connect("LINE2");
  // Set after Connect, which needs answers to read the project list the engine then holds. The
  // cleared call record makes the later count of 0 speak for the dialog alone.
  server.SilenceNext(qsb::wire::kEnumerateSQL);
  server.ClearCalls();
  CTagRequest request;
  auto start = std::chrono::steady_clock::now();
  CDiaTagrelaySelectTagProject dlg(*engine, request);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(3000));
  EXPECT_EQ(Column(*dlg.List(CDiaTagrelaySelectTagProject::kProjects), 0),
            (std::vector<std::string>{"LINE2", "LINE1"}));
  EXPECT_EQ(server.CountCalls(qsb::wire::kEnumerateSQL), 0);
  dlg.reject();
  // The next pass of the worker reads them (and waits on the silent
  // server, not the dialog); the end of the connection ends that wait.
  std::thread pass([&] { clock.Step(); });
  while (server.CountCalls(qsb::wire::kEnumerateSQL) == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // Aborted only once the server has seen the call, so there is a wait to end. The thread is
  // joined before the test returns, because it uses the fixture's clock and a std::thread
  // destroyed while joinable ends the program.
  engine->AbortConnection();
  pass.join();
}

// ------------------------------------------------------------ the commit's progress

// Against a server that accepts and never answers, a commit keeps the
// program's events running: its progress comes up, and each way a user has
// of giving up the wait (Cancel, Escape, closing the window) ends it; the
// queued change stays as audit for a later commit.
TEST_F(DialogTest, ACommitKeepsTheProgramAnsweringAndEachWayOfCancellingEndsIt) {
  QtTagLinkDialogs dialogs;
  TagLinkDialogs::Install(&dialogs);
  // The worker runs freely in this test, because it has to reconnect on its own between the
  // rounds. Settings and queue are therefore touched while it is active.
  clock.Release();
  tagtest::SilentServer silent;
  engine->SetCallTimeout(8000);
  engine->PutServerAddress(silent.Address());
  engine->PutShouldBeConnected(1);
  while (silent.Accepted() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // This one change is queued before the first round and not again. Each round must find it still
  // there, so a cancelled commit may neither drop nor double it.
  ASSERT_EQ(engine->TGR_Tag(3, 5, "Level", "line.lvl", "line.level", "D7", "", 2), 1);
  const struct {
    const char* way;
    std::function<void(QWidget&)> cancel;
  } ways[] = {
      {"Cancel",
       [](QWidget& w) {
         // The button is found by its text, since the progress window is reached only as a plain
         // QWidget.
         for (auto* b : w.findChildren<QPushButton*>())
           if (b->text() == "Cancel") b->click();
       }},
      {"Escape", [](QWidget& w) { QTest::keyClick(&w, Qt::Key_Escape); }},
      {"closing the window", [](QWidget& w) { w.close(); }},
  };
  int round = 0;
  for (const auto& way : ways) {
    SCOPED_TRACE(way.way);
    // Each way of cancelling ends the connection; the worker connects again
    // on its own, and the next commit waits on that connection (one made
    // before the worker is back would end at once, queued as audit, with
    // no progress to cancel).
    QElapsedTimer reconnect;
    reconnect.start();
    // round counts the connections already used up by a cancel. The first round waits for 1
    // accepted connection, the second for 2 and the third for 3. The five-second limit turns a
    // worker that does not come back into a failure instead of an endless loop.
    while (silent.Accepted() <= round && reconnect.elapsed() < 5000)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_GT(silent.Accepted(), round) << "the worker connected again";
    ++round;
    // The longest time between two turns of the event loop.
    QElapsedTimer sinceTurn;
    qint64 longest = 0;
    QTimer turns;
    // The timer is due every 5 ms, and restart() returns the time since its last turn. If the
    // commit blocked the event loop for 700 ms, the next turn would come about 700 ms late and
    // longest would record it.
    QObject::connect(&turns, &QTimer::timeout, [&] { longest = std::max(longest, sinceTurn.restart()); });
    turns.start(5);
    bool shown = false;
    ModalScript script;
    script.Then("Tagrelay", [&](QWidget& w) {
      // The title alone would not tell the progress window from a message box with the caption
      // Tagrelay, so the object name is checked as well.
      shown = w.objectName() == "TagrelayCommit";
      // The cancel is posted, not made at once, so the script's handler has returned before the
      // window closes. With the window as context the call is dropped if the window is gone by
      // then.
      QTimer::singleShot(0, &w, [&w, &way] { way.cancel(w); });
    });
    QElapsedTimer took;
    took.start();
    sinceTurn.start();
    script.Run([&] { return engine->TGR_Commit(); });
    // Adds the stretch after the timer's last turn, which would otherwise go unmeasured if the
    // commit blocked just before returning.
    longest = std::max(longest, sinceTurn.elapsed());
    turns.stop();
    EXPECT_TRUE(shown);
    EXPECT_TRUE(script.Done());
    EXPECT_LT(longest, 1000);
    // Six seconds lie below the call time-out of eight, so a pass means that the cancel ended the
    // wait and not the time-out.
    EXPECT_LT(took.elapsed(), 6000);
    // The worker is running, so the queue is read under the lock. The guard ends with the round,
    // before the next one waits for the worker.
    std::lock_guard g(engine->GetLock());
    ASSERT_EQ(engine->Requests().size(), 1u);
    EXPECT_EQ(engine->Requests().front()->audit, 1);
  }
  TagLinkDialogs::Install(nullptr);
}

// ------------------------------------------------------------ 105

class QueuedChangesTest : public DialogTest {
 protected:
  // The base class comes first, as it creates the PLC type the projects refer to. The projects are
  // added before Connect because the dialog lists those the engine read while connecting.
  void SetUp() override {
    DialogTest::SetUp();
    for (const char* p : {"LINE1", "LINE2", "LINE3"}) server.AddProject(p, "c:\\x", {plc});
    Connect();
  }
  // Puts a request straight into the engine's queue, which allows kinds and duplicate names of the
  // test's choosing. The held clock keeps the worker from taking it before the dialog opens.
  void Queue(std::unique_ptr<CTagRequest> r) {
    std::lock_guard g(engine->GetLock());
    engine->MutableRequests().push_back(std::move(r));
  }
};

TEST_F(QueuedChangesTest, ColumnsActionsAndTheProjectsOfTheChosenTag) {
  Queue(Request(1, "add", {"LINE2"}));
  Queue(Request(3, "upd", {"LINE1"}));
  Queue(Request(2, "del", {"LINE3"}));
  // A kind outside 1 to 3 has no word of its own and is shown as its number, here "7".
  Queue(Request(7, "odd", {}));
  CDiaTagrelaySelectMultTagProject dlg(*engine);
  FullRowListCtrl& tags = *dlg.List(CDiaTagrelaySelectMultTagProject::kTags);
  FullRowListCtrl& projects = *dlg.List(CDiaTagrelaySelectMultTagProject::kProjects);
  EXPECT_EQ(Headers(tags),
            (std::vector<std::string>{"Action", "Local name", "Tagrelay name", "I/O", "Comment", "Data type"}));
  EXPECT_EQ(Column(tags, 0), (std::vector<std::string>{"Add", "Upd", "Del", "7"}));
  EXPECT_EQ(Column(projects, 0), (std::vector<std::string>{"LINE1", "LINE2", "LINE3"}));
  EXPECT_TRUE(Selected(tags).empty());
  // Each click replaces the project selection with that of the clicked tag. Row 1 is an update,
  // and nothing is selected for it although its request names LINE1. The last case returns to row
  // 0 and expects LINE2 again, so visiting other tags must not lose a tag's projects.
  struct {
    int tag;
    std::vector<int> shown;
  } cases[] = {{0, {1}}, {1, {}}, {2, {2}}, {0, {1}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tag);
    ClickRow(tags, c.tag);
    EXPECT_EQ(Selected(projects), c.shown);
  }
}

TEST_F(QueuedChangesTest, ChangedProjectsReachTheFirstRequestOfTheNameOnly) {
  // The two equal names are deliberate: the edit is made on row 0, and only queue[0] may change
  // while queue[1] keeps LINE1.
  Queue(Request(1, "speed", {"LINE1"}));
  Queue(Request(1, "speed", {"LINE1"}));
  Queue(Request(2, "other", {"LINE3"}));
  CDiaTagrelaySelectMultTagProject dlg(*engine);
  FullRowListCtrl& tags = *dlg.List(CDiaTagrelaySelectMultTagProject::kTags);
  FullRowListCtrl& projects = *dlg.List(CDiaTagrelaySelectMultTagProject::kProjects);
  ClickRow(tags, 0);
  // The plain click replaces LINE1 with LINE2 and the Ctrl click adds LINE3, so the first request
  // must end with exactly these two.
  ClickRow(projects, 1);
  ClickRow(projects, 2, Qt::ControlModifier);
  // Deselecting every project keeps the list just chosen.
  ClickRow(tags, 2);
  // LINE3 is the only project of "other", so this Ctrl click leaves the selection empty. The
  // request must still hold LINE3 after OK.
  ClickRow(projects, 2, Qt::ControlModifier);
  EXPECT_TRUE(Selected(projects).empty());
  Press(dlg, 1);
  std::lock_guard g(engine->GetLock());
  const auto& queue = engine->Requests();
  ASSERT_EQ(queue.size(), 3u);
  EXPECT_EQ(ProjectsOf(*queue[0]), (std::vector<std::string>{"LINE2", "LINE3"}));
  EXPECT_EQ(ProjectsOf(*queue[1]), (std::vector<std::string>{"LINE1"}));
  EXPECT_EQ(ProjectsOf(*queue[2]), (std::vector<std::string>{"LINE3"}));
  EXPECT_EQ(engine->GetCommitAuditRequested(), 1);
}

TEST_F(QueuedChangesTest, CancelLeavesTheQueueAndAnEmptyQueueCommitsNothing) {
  Queue(Request(1, "speed", {"LINE1"}));
  const std::vector<std::string> before = QueueTexts();
  {
    // The project selection is really changed before the cancel, so an unchanged queue shows that
    // edits stay in the dialog until OK.
    CDiaTagrelaySelectMultTagProject dlg(*engine);
    ClickRow(*dlg.List(CDiaTagrelaySelectMultTagProject::kTags), 0);
    ClickRow(*dlg.List(CDiaTagrelaySelectMultTagProject::kProjects), 2);
    dlg.reject();
  }
  EXPECT_EQ(QueueTexts(), before);
  EXPECT_EQ(engine->GetCommitAuditRequested(), 0);
  {
    // The braces end the lock before the next dialog is built, so it is not held while that dialog
    // works with the queue.
    std::lock_guard g(engine->GetLock());
    engine->MutableRequests().clear();
  }
  CDiaTagrelaySelectMultTagProject dlg(*engine);
  Press(dlg, 1);
  EXPECT_EQ(engine->GetCommitAuditRequested(), 0);
}

// ------------------------------------------------------------ 110

class ConfigurationTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    // The settings dialog reads its recent values from this profile, so it is filled before a test
    // opens one. Of the four servers two have a port other than 3294, and the empty one must not
    // become an item in the list.
    Profile profile("Tagrelay");
    const char* servers[] = {"host:3294", "host:3300", "host:7000", ""};
    for (int i = 0; i < 4; ++i) profile.WriteProfileString("Server name", std::to_string(i) + "Server", servers[i]);
    profile.WriteProfileString("Username", "0QSBUsername", "anna");
    profile.WriteProfileString("Username", "1QSBUsername", "");
    profile.WriteProfileString("JVProject", "JVProjectName", "LINE1");
    profile.WriteProfileString("PLCProject name", "PLCProject", "PaldorH");
    profile.WriteProfileInt("bLocalConnection", "bLocalConnection", 0);
  }
  static QComboBox* Server(CDiaTagrelayConfiguration& d) { return d.Control<QComboBox>(CDiaTagrelayConfiguration::kServer); }
};

TEST_F(ConfigurationTest, RecentServersShowShortAndGoBackAsTheyWere) {
  engine->PutPassword("secret");
  // The box shows the port as its distance from the default 3294, and nothing for the default
  // itself: 3300 is shown as host:6 and 7000 as host:3706. Going back adds it again, so the typed
  // other:1 is stored as other:3295.
  struct {
    const char* shown;
    const char* stored;
  } cases[] = {{"host", "host:3294"}, {"host:6", "host:3300"}, {"host:3706", "host:7000"}, {"other:1", "other:3295"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    CDiaTagrelayConfiguration dlg(*engine);
    std::vector<std::string> items;
    for (int i = 0; i < Server(dlg)->count(); ++i) items.push_back(Server(dlg)->itemText(i).toStdString());
    // The items are sorted as text, which puts host:3706 before host:6. Every round expects the
    // same list with "host" on top, although earlier rounds stored other servers: neither OK nor
    // StoreIntoEngine may reorder the recent servers.
    EXPECT_EQ(items, (std::vector<std::string>{"host", "host:3706", "host:6"}));
    EXPECT_EQ(Server(dlg)->currentText().toStdString(), "host");
    // The engine does hold a password here, but the box opens empty and does not reveal that one
    // is set.
    EXPECT_TRUE(dlg.Control<QLineEdit>(CDiaTagrelayConfiguration::kPassword)->text().isEmpty());
    auto* plcProject = dlg.Control<QLineEdit>(CDiaTagrelayConfiguration::kPlcProject);
    auto* panelProject = dlg.Control<QLineEdit>(CDiaTagrelayConfiguration::kPanelProject);
    EXPECT_TRUE(plcProject->isReadOnly() && panelProject->isReadOnly());
    EXPECT_EQ(plcProject->text().toStdString(), "PaldorH");
    EXPECT_EQ(panelProject->text().toStdString(), "LINE1");
    EXPECT_EQ(dlg.Control<QComboBox>(CDiaTagrelayConfiguration::kUser)->currentText().toStdString(), "anna");
    Server(dlg)->setEditText(c.shown);
    dlg.Control<QLineEdit>(CDiaTagrelayConfiguration::kPassword)->setText("typed");
    Press(dlg, 1);
    dlg.StoreIntoEngine();
    EXPECT_EQ(engine->GetServerAddress(), c.stored);
    EXPECT_EQ(engine->GetJVProjectName(), "LINE1");
    EXPECT_EQ(engine->GetPLCProjectName(), "PaldorH");
  }
  // The password never reaches the profile.
  Profile profile("Tagrelay");
  // The file is read as raw text and searched as a whole, so a password would be found under any
  // section or key. Both are looked for, the typed one and the one the engine had before.
  std::ifstream file(profile.GetPath());
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text.find("typed"), std::string::npos);
  EXPECT_EQ(text.find("secret"), std::string::npos);
}

// How the link is secured: the certificate the server's must be issued by,
// and a plain connection, which shows its warning while it is chosen; both
// come from the engine and go back to it on OK.
TEST_F(ConfigurationTest, ThePlainConnectionShowsItsWarningAndTheSecurityReachesTheEngine) {
  engine->PutServerCertificate("/etc/tagrelay/server.pem");
  CDiaTagrelayConfiguration dlg(*engine);
  // Needed for the checks below: isVisible() is false for a child of a window that is not shown,
  // so without it the warning would seem hidden in every state.
  dlg.show();
  auto* certificate = dlg.Control<QLineEdit>(CDiaTagrelayConfiguration::kCertificate);
  auto* plain = dlg.Control<QCheckBox>(CDiaTagrelayConfiguration::kPlain);
  auto* warning = dlg.Control<QWidget>(CDiaTagrelayConfiguration::kPlainWarning);
  EXPECT_EQ(certificate->text().toStdString(), "/etc/tagrelay/server.pem");
  EXPECT_FALSE(plain->isChecked());
  EXPECT_FALSE(warning->isVisible());
  plain->click();
  EXPECT_TRUE(warning->isVisible());
  certificate->setText(QString::fromStdString(server.CertificateFile()));
  Press(dlg, 1);
  dlg.StoreIntoEngine();
  EXPECT_EQ(engine->GetServerCertificate(), server.CertificateFile());
  EXPECT_EQ(engine->GetPlainConnection(), 1);
  // A second dialog must open with the box ticked and the warning up, which shows that the warning
  // follows the loaded state and not only a click. It is then unticked and rejected, and the
  // engine must keep the plain connection.
  CDiaTagrelayConfiguration again(*engine);
  again.show();
  EXPECT_TRUE(again.Control<QCheckBox>(CDiaTagrelayConfiguration::kPlain)->isChecked());
  EXPECT_TRUE(again.Control<QWidget>(CDiaTagrelayConfiguration::kPlainWarning)->isVisible());
  again.Control<QCheckBox>(CDiaTagrelayConfiguration::kPlain)->click();
  EXPECT_FALSE(again.Control<QWidget>(CDiaTagrelayConfiguration::kPlainWarning)->isVisible());
  again.reject();
  EXPECT_EQ(engine->GetPlainConnection(), 1);
}

// OK checks the certificate file the settings name and says which of
// missing, a folder or holding no certificate it is; the dialog stays open
// with the engine unchanged until the file names a certificate (or the box
// is empty).
TEST_F(ConfigurationTest, OkSaysWhatKeepsTheCertificateFileFromNamingACertificate) {
  const std::string folder = ::testing::TempDir() + "tagrelay-certificates";
  std::filesystem::create_directories(folder);
  const std::string text = folder + "/notes.pem";
  // The temporary stream is flushed and closed at the end of this statement, so the dialog finds
  // the complete file. Its text resembles a PEM header but contains no certificate.
  std::ofstream(text) << "-----BEGIN NOTHING-----\nnot a certificate\n";
  const std::string tail =
      "\nName a certificate file (PEM or DER), or leave the box empty to check the server against the system's "
      "certificate authorities.";
  // The first three cases are refused with a message that names the path, the last two are
  // accepted. An empty path is valid and means the system's certificate authorities.
  struct {
    std::string path;
    std::string told;  // empty: accepted
  } cases[] = {
      {folder + "/missing.pem", "The certificate file " + folder + "/missing.pem does not exist." + tail},
      {folder, "The certificate file " + folder + " is a folder, not a file." + tail},
      {text, "The certificate file " + text + " holds no certificate." + tail},
      {server.CertificateFile(), ""},
      {"", ""},
  };
  // A marker that differs from every case. If it is still there after a refusal, the engine was
  // not touched.
  engine->PutServerCertificate("/kept.pem");
  for (const auto& k : cases) {
    SCOPED_TRACE(k.path);
    testsupport::RecordingPrompt prompt;
    CDiaTagrelayConfiguration dlg(*engine);
    dlg.show();
    dlg.Control<QLineEdit>(CDiaTagrelayConfiguration::kCertificate)->setText(QString::fromStdString(k.path));
    Press(dlg, 1);
    if (k.told.empty()) {
      EXPECT_TRUE(prompt.asked.empty());
      EXPECT_EQ(dlg.result(), QDialog::Accepted);
      dlg.StoreIntoEngine();
      EXPECT_EQ(engine->GetServerCertificate(), k.path);
      // The accepted path replaced the marker, so it is put back for the next case.
      engine->PutServerCertificate("/kept.pem");
      continue;
    }
    EXPECT_EQ(prompt.Texts(), (std::vector<std::string>{k.told}));
    ASSERT_EQ(prompt.asked.size(), 1u);
    EXPECT_EQ(prompt.asked[0].caption, "Tagrelay");
    // OK was pressed but the dialog must still be open, so the user can correct the path without
    // typing the other settings again.
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_NE(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(engine->GetServerCertificate(), "/kept.pem");
  }
}

// A connect the server's certificate refuses names the server and the
// reason, and never says the server were offline.
TEST_F(ConfigurationTest, ACertificateRefusalDoesNotSayTheServerIsOffline) {
  // Only this server's certificate file is used. The connection goes to the fixture's server,
  // whose certificate was not issued by that one, so the check fails although the server is
  // running and reachable.
  TagServer stranger(true, tagtest::Security::UntrustedTls);
  QtTagLinkDialogs dialogs;
  TagLinkDialogs::Install(&dialogs);
  ModalScript script;
  script.Then("Tagrelay configuration", [&](QWidget& w) {
    w.findChild<QComboBox*>("1012")->setEditText(QString::fromStdString(server.Address()));
    w.findChild<QLineEdit*>("1014")->setText("secret");
    w.findChild<QLineEdit*>("1018")->setText(QString::fromStdString(stranger.CertificateFile()));
    ModalScript::Later(w, 1);
  });
  EXPECT_EQ(script.Run([&] { return engine->TGR_Configure(); }), 0);
  EXPECT_TRUE(script.Done());
  TagLinkDialogs::Install(nullptr);
  // Read after the run, and every text in the queue is checked, so a misleading message beside the
  // right one would fail the test too.
  const std::vector<std::string> errors = Errors();
  ASSERT_FALSE(errors.empty());
  for (const std::string& e : errors) {
    EXPECT_EQ(e.find("Check if server is online"), std::string::npos) << e;
    EXPECT_NE(e.find("The tag server " + server.Address() + " could not be verified"), std::string::npos) << e;
  }
  // The refusal comes before the first call: the server never gets an open request, and so no user
  // name or password either.
  EXPECT_EQ(server.CountCalls(qsb::wire::kOpen), 0);
}

// Configure as the user runs it: the settings typed into dialog 110 and
// OK, while the script answers whatever the connect then shows; the
// longest time the program's events waited, the progress window if one
// came up, and whether it stood under a wait cursor.
class ConfigureRunTest : public ConfigurationTest {
 protected:
  // What one run of Configure showed. The answer starts at -1, which differs from the 0 of a
  // failed and the 1 of a successful configure.
  struct Run {
    int answer = -1;
    qint64 took = 0, longestWait = 0;
    bool progress = false, waitCursor = false;
    std::vector<std::string> errors;
  };
  // cancelAfterMs >= 0: the progress window's Cancel is pressed that long
  // after it came up.
  Run Configure(const std::string& address, bool plain, int cancelAfterMs = -1,
                const std::function<void(ModalScript&)>& more = nullptr) {
    QtTagLinkDialogs dialogs;
    TagLinkDialogs::Install(&dialogs);
    Run run;
    QElapsedTimer sinceTurn, took;
    QTimer turns;
    // Measures the longest gap between two turns of the event loop, with the final stretch added
    // after the run. A connect that blocked the interface thread would show up here even if it
    // ended in time.
    QObject::connect(&turns, &QTimer::timeout, [&] { run.longestWait = std::max(run.longestWait, sinceTurn.restart()); });
    ModalScript script;
    // Controls 1012, 1014 and 1019 are the server, the password and the plain connection box. The
    // values are entered in the open dialog, so they take the same way through OK as a user's
    // would.
    script.Then("Tagrelay configuration", [&](QWidget& w) {
      w.findChild<QComboBox*>("1012")->setEditText(QString::fromStdString(address));
      w.findChild<QLineEdit*>("1014")->setText("secret");
      w.findChild<QCheckBox*>("1019")->setChecked(plain);
      ModalScript::Later(w, 1);
    });
    // Steps are answered in the order they were added, so dialogs that come before a possible
    // progress window are inserted here. script.Done() is not checked, because a quick connect
    // never shows that window and leaves its step unused.
    if (more) more(script);
    script.Then("Tagrelay", [&](QWidget& w) {
      run.progress = w.objectName() == "TagrelayConnect";
      // overrideCursor() returns null when no override is set, so the pointer is tested before its
      // shape is read.
      const QCursor* cursor = QApplication::overrideCursor();
      run.waitCursor = cursor && cursor->shape() == Qt::WaitCursor;
      if (cancelAfterMs < 0) return;
      // The window is the timer's context: if the connect ends before the delay is over, the
      // window goes and the callback with it, so w is not used after its end.
      QTimer::singleShot(cancelAfterMs, &w, [&w] {
        for (auto* b : w.findChildren<QPushButton*>())
          if (b->text() == "Cancel") b->click();
      });
    });
    turns.start(5);
    sinceTurn.start();
    took.start();
    run.answer = script.Run([&] { return engine->TGR_Configure(); });
    run.took = took.elapsed();
    run.longestWait = std::max(run.longestWait, sinceTurn.elapsed());
    turns.stop();
    TagLinkDialogs::Install(nullptr);
    run.errors = Errors();
    return run;
  }
};

// A server that keeps the connect waiting, in each way it can, over TLS
// and over plain: the program's events keep running, a progress window
// with Cancel comes up under a wait cursor, the whole wait ends within the
// call's time-out however many steps the connect has, and the failure is
// reported with its code and text (never as a success).
TEST_F(ConfigureRunTest, AServerThatKeepsTheConnectWaitingEndsItWithinTheTimeout) {
  constexpr int kTimeout = 2500;
  engine->SetCallTimeout(kTimeout);
  server.AddProject("LINE1", "c:\\l1", {plc});
  tagtest::SilentServer silent;
  TagServer plainServer(true, tagtest::Security::Plain);
  for (TagServer* s : {&server, &plainServer}) {
    s->AddUser("anna", "secret");
    s->AddProject("LINE1", "c:\\l1", {s->AddPlcType("PaldorH")});
  }
  using tagtest::AfterLogin;
  // 2500 * 2 / 5 gives 1000 ms for each answer. Every single one is within the limit, but three
  // together take 3000 ms and exceed it, so the connect fails only if the limit covers all steps
  // together and does not start anew for each.
  const int slow = kTimeout * 2 / 5;  // each answer within the time-out, not all of them
  const struct {
    const char* what;
    TagServer* at;  // none: the server that never answers
    AfterLogin after;
    int delayMs;
    bool plain;
  } cases[] = {
      {"silent over TLS", nullptr, AfterLogin::Answer, 0, false},
      {"silent over plain", nullptr, AfterLogin::Answer, 0, true},
      {"silent after the login over TLS", &server, AfterLogin::Silent, 0, false},
      {"silent after the login over plain", &plainServer, AfterLogin::Silent, 0, true},
      {"slow over TLS", &server, AfterLogin::Answer, slow, false},
      {"slow over plain", &plainServer, AfterLogin::Answer, slow, true},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    // The two servers keep their behaviour from one case to the next. The slow cases therefore set
    // AfterLogin::Answer explicitly, which ends the silence the earlier cases had switched on.
    if (k.at) {
      k.at->SetAfterLogin(k.after);
      k.at->SetAnswerDelay(k.delayMs);
    }
    const Run run = Configure(k.at ? k.at->Address() : silent.Address(), k.plain);
    std::cout << "[ measured ] " << k.what << ": longest wait of the events " << run.longestWait << " ms, "
              << run.took << " ms in all\n";
    EXPECT_EQ(run.answer, 0);
    EXPECT_LT(run.longestWait, 1000);
    // The limit is 5000 ms: the time-out of 2500 plus the same again for dialogs, handshake and a
    // busy machine.
    EXPECT_LT(run.took, kTimeout + 2500);
    EXPECT_TRUE(run.progress);
    EXPECT_TRUE(run.waitCursor);
    ASSERT_FALSE(run.errors.empty());
    // The last error is the one that tells how the connect ended; others may stand before it.
    const std::string& told = run.errors.back();
    const std::string address = k.at ? k.at->Address() : silent.Address();
    EXPECT_NE(told.find(address + " did not answer in time"), std::string::npos) << told;
    EXPECT_NE(told.find("(Tagrelay Server ErrorCode :130)"), std::string::npos) << told;
    EXPECT_EQ(engine->TGR_GetStatus() & 0x02, 0);
  }
  // Whatever is still sent to the servers after the loop is answered without delay again.
  server.SetAnswerDelay(0);
  plainServer.SetAnswerDelay(0);
}

// Cancel in the progress window ends the wait at once: the connect is
// given up, told as a Cancel, and not tried again behind the user's back.
TEST_F(ConfigureRunTest, CancelOfTheProgressEndsTheConnectAtOnce) {
  // The time-out lies far above the eight seconds allowed below, so only the Cancel pressed 50 ms
  // after the window appeared can explain an earlier end.
  engine->SetCallTimeout(20000);
  tagtest::SilentServer silent;
  const Run run = Configure(silent.Address(), false, 50);
  EXPECT_EQ(run.answer, 0);
  EXPECT_TRUE(run.progress);
  EXPECT_LT(run.took, 8000);
  EXPECT_EQ(run.errors, (std::vector<std::string>{"Cancel"}));
  EXPECT_EQ(silent.Accepted(), 1);
}

// Against a server that answers, the connect shows its project choice and
// links the engine: no progress window for steps that end at once.
TEST_F(ConfigureRunTest, AConnectThatIsAnsweredAtOnceLinksTheEngine) {
  server.AddProject("LINE1", "c:\\l1", {plc});
  tagtest::ServerTag speed;
  speed.name = "line.speed";
  speed.number = 100;
  speed.plcId = plc;
  server.AddTag("LINE1", speed);
  // The profile gives the PLC type by name only, so its id is set here for the project choice,
  // where the scripted OK takes the row already selected.
  engine->PutPLCId(plc);
  const Run run = Configure(server.Address(), false, -1, [](ModalScript& script) {
    script.Then("Select project", [](QWidget& w) { ModalScript::Later(w, 1); });
  });
  EXPECT_EQ(run.answer, 1);
  EXPECT_FALSE(run.progress);
  // The streamed text is evaluated only when the expectation fails, and then the vector has at
  // least one element, so front() is valid.
  EXPECT_TRUE(run.errors.empty()) << run.errors.front();
  // 0x0A combines the bits 0x02 and 0x08, and both must be set. Connect checks only the first, so
  // this asks for more than a standing connection.
  EXPECT_EQ(engine->TGR_GetStatus() & 0x0A, 0x0A);
  EXPECT_EQ(engine->GetJVProjectName(), "LINE1");
}

TEST_F(ConfigurationTest, LocalConnectionUsesTheComputersNameOnTheDefaultPort) {
  engine->PutServerAddress("previous");
  CDiaTagrelayConfiguration dlg(*engine);
  auto* local = dlg.Control<QCheckBox>(CDiaTagrelayConfiguration::kLocal);
  // Ticking the box fills in this computer's name and locks the server box and Browse, so no other
  // server can be chosen while it is ticked.
  local->click();
  const std::string name = CDiaTagrelayConfiguration::LocalComputerName();
  EXPECT_EQ(Server(dlg)->currentText().toStdString(), name);
  EXPECT_FALSE(Server(dlg)->isEnabled());
  EXPECT_FALSE(dlg.Control<QWidget>(CDiaTagrelayConfiguration::kBrowse)->isEnabled());
  Press(dlg, 1);
  dlg.StoreIntoEngine();
  EXPECT_EQ(engine->GetServerAddress(), name + ":3294");
  // The fixture wrote 0 to this entry, so the 1 comes from the dialog. The next dialog relies on
  // it to open with the box ticked.
  EXPECT_EQ(Profile("Tagrelay").GetProfileInt("bLocalConnection", "bLocalConnection", 0), 1);

  // Unchecked the box is empty, and OK keeps the previous address.
  CDiaTagrelayConfiguration again(*engine);
  auto* box = again.Control<QCheckBox>(CDiaTagrelayConfiguration::kLocal);
  EXPECT_TRUE(box->isChecked());
  box->click();
  EXPECT_TRUE(Server(again)->currentText().isEmpty());
  EXPECT_TRUE(Server(again)->isEnabled());
  Press(again, 1);
  again.StoreIntoEngine();
  // The empty box did not erase the address. What is kept is the one stored by the first dialog,
  // not "previous", which that dialog had replaced.
  EXPECT_EQ(engine->GetServerAddress(), name + ":3294");
}

TEST_F(ConfigurationTest, CancelLeavesTheEngineAndReportsCancel) {
  QtTagLinkDialogs dialogs;
  TagLinkDialogs::Install(&dialogs);
  engine->PutServerAddress("kept");
  engine->PutDatabaseName("DB");
  // Browse needs a server to find, so the discovery record and address are set before the script
  // runs. The scripted order is settings, Browse, OK in the server list, and back to the settings.
  server.SetDiscoveryRecord("PLANT", "plant.local", "MAIN", {"MAIN"});
  CQSBinterface::SetDiscoveryAddress("127.0.0.1:" + std::to_string(server.DiscoveryPort()));
  CQSBinterface::SetDiscoveryWindowMs(200);
  ModalScript script;
  script.Then("Tagrelay configuration", [](QWidget& w) { ModalScript::Later(w, CDiaTagrelayConfiguration::kBrowse); })
      .Then("Select Tagrelay Server", [](QWidget& w) { ModalScript::Later(w, 1); })
      .Then("Tagrelay configuration", [](QWidget& w) {
        // Once Browse has come back.
        QTimer::singleShot(50, &w, [&w] {
          // The chosen server appears in the short form, without the default port. Button 2 then
          // cancels the settings as a whole.
          EXPECT_EQ(w.findChild<QComboBox*>("1012")->currentText().toStdString(), "PLANT");
          ModalScript::Later(w, 2);
        });
      });
  EXPECT_EQ(script.Run([&] { return engine->TGR_Configure(); }), 0);
  EXPECT_TRUE(script.Done());
  // OK in the server list on its own stores address and database in its engine. After the outer
  // Cancel the engine must nevertheless hold "kept" and DB, so a server picked through Browse
  // counts only once the settings are confirmed.
  EXPECT_EQ(engine->GetServerAddress(), "kept:3294");
  EXPECT_EQ(engine->GetDatabaseName(), "DB");
  EXPECT_EQ(Errors(), (std::vector<std::string>{"Cancel"}));
  TagLinkDialogs::Install(nullptr);
}

}  // namespace
