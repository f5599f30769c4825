// "Select PALDOR I/O Naming" and "Tagrelay errors" through their widgets,
// with the two modules registered in the test's own component file and the
// test tag server on loopback: the module's own dialogs are answered where
// they open, as a user answers them.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

#include <fstream>
#include <thread>

#include "drivers/host/dialogs/IONamingDialog.h"
#include "model/contents/IONaming.h"
#include "model/project/ProjectFile.h"
#include "modules/taglink/KeyText.h"
#include "platform/ComponentHost.h"
#include "support/ModalScript.h"
#include "support/QtTestApplication.h"
#include "support/RecordingPrompt.h"
#include "support/TagServer.h"
#include "tests/model/project/ProjectFixture.h"
#include "ui/DialogRegistry.h"

namespace {

using tagtest::ServerTag;
using tagtest::TagServer;
using uitest::ModalScript;
using D = IONamingDialog;
// The naming and error dialogs are worked through their widgets: a test finds a control by its
// number, clicks it, and then looks at what the project's tag link holds. Windows that open on top
// are answered by a ModalScript, whose steps are queued before Run starts the action that opens
// them. The fixture registers both component modules and fills a tag server with one user, one PLC
// type and the projects LINE1 and LINE2. A project gets its link directly through LinkTo, or
// through the configuration that AnswerConfiguration fills in.
constexpr char E = keytext::kEnd;

QRadioButton* Radio(QWidget& w, int id) { return w.findChild<QRadioButton*>(QString::number(id)); }
QWidget* Child(QWidget& w, int id) { return w.findChild<QWidget*>(QString::number(id)); }

void ClickRowWithText(QWidget& window, const char* listId, const std::string& text, int column) {
  auto* list = window.findChild<QTreeWidget*>(listId);
  // A failed assertion here leaves only this helper. The calling test goes on.
  ASSERT_NE(list, nullptr);
  for (int i = 0; i < list->topLevelItemCount(); ++i)
    if (list->topLevelItem(i)->text(column).toStdString() == text) {
      // The rectangle is in viewport coordinates, so the click goes to the viewport and not to the
      // tree widget itself.
      const QRect r = list->visualItemRect(list->topLevelItem(i));
      QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
      return;
    }
  ADD_FAILURE() << "no row " << text;
}

class IONamingTest : public projecttest::ProjectTest {
 protected:
  void SetUp() override {
    // Qt needs the application object before the first widget is made.
    uitest::EnsureApplication();
    ProjectTest::SetUp();
    ASSERT_EQ(RegisterComponentModule(JV_JVTGR_MODULE), S_OK);
    ASSERT_EQ(RegisterComponentModule(JV_JVION_MODULE), S_OK);
    RegisterTagLink();
    RegisterIONamingDialogs();
    server.AddUser("anna", "secret");
    // Comes before the projects, because they and Config() refer to the id returned here.
    plc = server.AddPlcType("PaldorH");
    server.AddProject("LINE1", "c:\\line1", {plc});
    server.AddProject("LINE2", "c:\\line2", {plc});
  }
  void TearDown() override {
    // The factory is static in DProject and would outlast this test if it stayed set.
    DProject::SetTagLinkFactory(nullptr);
    ProjectTest::TearDown();
  }
  // Neither this cast nor the one in Entries() is checked. They hold only while the project's
  // members really have these types, as set up by the registrations in SetUp.
  static DTagLink& Link(DProject& p) { return *static_cast<DTagLink*>(p.GetTagLink()); }
  static DIONamingContainer& Entries(DProject& p) {
    return *static_cast<DIONamingContainer*>(p.GetMember(DProject::kIONaming));
  }
  std::string Config(const std::string& project, int connected) const {
    // The first end mark is made a std::string, because a literal plus a char would move a pointer
    // instead of joining text. Each KEY=value pair ends with the mark, the last one included.
    return "USERNAME=anna" + std::string(1, E) + "SERVER=" + server.Address() + E + "JVPROJECT=" + project + E +
           "PLCID=" + std::to_string(plc) + E + "SHOULDBECONNECTED=" + std::to_string(connected) + E;
  }
  void LinkTo(DProject& p, const std::string& project) {
    // The object is configured before the link gets it. SHOULDBECONNECTED is 0 here, so the
    // configuration does not ask for a connection.
    ComPtr<IJVTagrelay> object = DTagLink::CreateTagServerObject();
    ASSERT_TRUE(object);
    BStr c(Config(project, 0));
    object->PutString(3, c.Get());
    Link(p).SetTagServer(object.Get());
  }
  static std::string ConfigKey(DProject& p, const char* key) {
    IJVTagrelay* server = Link(p).GetTagServer();
    if (!server) return "<none>";
    std::vector<std::string> strings = IONamingDialog::ReadConfigStrings(*server);
    return strings.empty() ? "" : keytext::GetKeyText(strings.front(), key);
  }
  std::string NameFile() {
    const std::string path = Scratch("names.asc");
    std::ofstream(path) << "VAR_GLOBAL\n  Level AT %MW5.100 : INT; (* level *)\nEND_VAR\n";
    return path;
  }
  // The module's configuration answered with the test server, then its
  // panel project chosen.
  void AnswerConfiguration(ModalScript& script, const std::string& project) {
    script.Then("Tagrelay configuration", [this](QWidget& w) {
      w.findChild<QComboBox*>("1012")->setEditText(QString::fromStdString(server.Address()));
      w.findChild<QComboBox*>("1013")->setEditText("anna");
      w.findChild<QLineEdit*>("1014")->setText("secret");
      ModalScript::Later(w, 1);
    });
    // The project name is captured by copy. The step runs after this function has returned, when a
    // string made from a literal for the call no longer exists.
    script.Then("Select project", [project](QWidget& w) {
      ClickRowWithText(w, "1017", project, 0);
      ModalScript::Later(w, 1);
    });
  }

  TagServer server;
  int32_t plc = 0;
};

TEST_F(IONamingTest, OpensOnTheLinksChoiceAndInternalDropsNameFileAndLink) {
  struct {
    bool nameFile;
    int checked;
  } cases[] = {{true, D::kNameFile}, {false, D::kTagSharing}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.checked);
    // Each case gets a fresh project, so the name file of the first cannot influence the second.
    DProject& p = NewProject();
    const std::string path = NameFile();
    if (c.nameFile)
      Link(p).OpenNameFile(path);
    else
      LinkTo(p, "LINE1");
    IONamingDialog dlg(Link(p), nullptr);
    dlg.InitDialog();
    EXPECT_EQ(dlg.windowTitle().toStdString(), "Select PALDOR I/O Naming");
    EXPECT_TRUE(Radio(dlg, c.checked)->isChecked());
    EXPECT_EQ(dlg.findChild<QLineEdit*>("1068")->text().toStdString(), c.nameFile ? path : "");
    // The path field and the Configure button exclude each other: each is enabled only for its own
    // choice.
    EXPECT_EQ(Child(dlg, D::kPath)->isEnabled(), c.nameFile);
    EXPECT_EQ(Child(dlg, D::kConfigure)->isEnabled(), !c.nameFile);
    Radio(dlg, D::kInternal)->click();
    EXPECT_FALSE(Child(dlg, D::kBrowse)->isEnabled());
    // Button 1 accepts the dialog. With the internal choice this takes both kinds of source off
    // the link, whichever one the case started with.
    dlg.findChild<QAbstractButton*>("1")->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_FALSE(Link(p).HasNameSource());
    EXPECT_FALSE(Link(p).IsTagServerConnected());
  }
}

TEST_F(IONamingTest, ANameFileChosenAndOkBecomesTheLinksSource) {
  DProject& p = NewProject();
  // Starts with a server link, so the test also shows that the chosen name file replaces it.
  LinkTo(p, "LINE1");
  const std::string path = NameFile();
  IONamingDialog dlg(Link(p), nullptr);
  dlg.InitDialog();
  Radio(dlg, D::kNameFile)->click();
  dlg.findChild<QLineEdit*>("1068")->setText(QString::fromStdString(path));
  dlg.findChild<QAbstractButton*>("1")->click();
  EXPECT_TRUE(Link(p).HasNameSource());
  EXPECT_EQ(Link(p).GetNameFile(), path);
  EXPECT_FALSE(Link(p).IsTagServerConnected());
}

TEST_F(IONamingTest, TheTagLinkForAProjectWithoutOneRunsTheConfigurationFirst) {
  DProject& p = NewProject();
  IONamingDialog dlg(Link(p), nullptr);
  dlg.InitDialog();
  Radio(dlg, D::kTagSharing)->click();
  ModalScript script;
  // The step must be queued before OK is clicked, since the configuration opens inside that click
  // and holds it until answered.
  script.Then("Tagrelay configuration", [](QWidget& w) { ModalScript::Later(w, 2); });
  script.Run([&] { dlg.findChild<QAbstractButton*>("1")->click(); });
  EXPECT_TRUE(script.Done());
  // Holds although the configuration was closed with 2 and the test gave this project no server
  // address. Being online is a separate question, see IsOnline() in the last test.
  EXPECT_TRUE(Link(p).IsTagServerConnected());
}

TEST_F(IONamingTest, ConfigureGivesTheLinkItsPreviousConnectionBack) {
  DProject& p = NewProject();
  LinkTo(p, "LINE1");
  IONamingDialog dlg(Link(p), nullptr);
  dlg.InitDialog();
  bool detached = false;
  ModalScript script;
  script.Then("Tagrelay configuration", [&](QWidget& w) {
    // Has to be read while the module's window is open. Once OnConfigure returns, the link has its
    // connection back and the detached state can no longer be seen.
    detached = !Link(p).IsTagServerConnected();
    ModalScript::Later(w, 2);
  });
  script.Run([&] { dlg.OnConfigure(); });
  EXPECT_TRUE(script.Done());
  EXPECT_TRUE(detached);
  EXPECT_EQ(ConfigKey(p, "JVPROJECT"), "LINE1");
  EXPECT_EQ(ConfigKey(p, "SERVER"), server.Address());
}

TEST_F(IONamingTest, AnotherPanelProjectDropsTheServersEntriesTheSameOneDoesNot) {
  struct {
    const char* chosen;
    bool dropped;
  } cases[] = {{"LINE2", true}, {"LINE1", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.chosen);
    DProject& p = NewProject();
    LinkTo(p, "LINE1");
    DIONaming entry;
    entry.SetAddress("D7");
    entry.SetName("old");
    // The Tagrelay name marks this as an entry from the server, the kind that a change of panel
    // project drops.
    entry.SetTagrelayName("old.tag");
    Entries(p).AppendNaming(entry);
    IONamingDialog dlg(Link(p), nullptr);
    dlg.InitDialog();
    ModalScript script;
    AnswerConfiguration(script, c.chosen);
    script.Run([&] { dlg.OnConfigure(); });
    EXPECT_TRUE(script.Done());
    // The new choice is looked for twice: first in the dialog's own strings, then, after OK, in
    // the link's server object.
    EXPECT_EQ(keytext::GetKeyText(dlg.ConfigStrings().at(0), "JVPROJECT"), c.chosen);
    dlg.findChild<QAbstractButton*>("1")->click();
    EXPECT_EQ(ConfigKey(p, "JVPROJECT"), c.chosen);
    // The entries are looked at after a poll. With LINE2 D7 is no longer found, which matches
    // dropped = true; with LINE1 the lookup still succeeds.
    Link(p).PollServer();
    std::string name;
    EXPECT_EQ(!Entries(p).FindNameByAddress("D7", name), c.dropped);
  }
}

TEST_F(IONamingTest, CancelLeavesTheProjectAsItWas) {
  DProject& p = NewProject();
  Link(p).OpenNameFile(NameFile());
  // Taken after the name file is opened and before the dialog exists, so the comparison covers
  // everything the dialog does up to Cancel.
  const std::string before = ProjectFileBytes(p, ProjectFileKind::Binary);
  testsupport::RecordingPrompt prompt;  // "discard the changes?" Yes
  IONamingDialog dlg(Link(p), nullptr);
  dlg.InitDialog();
  Radio(dlg, D::kTagSharing)->click();
  dlg.findChild<QAbstractButton*>("2")->click();
  EXPECT_EQ(dlg.result(), QDialog::Rejected);
  EXPECT_EQ(ProjectFileBytes(p, ProjectFileKind::Binary), before);
}

TEST_F(IONamingTest, WithoutAModuleItsChoiceIsDisabled) {
  DProject& p = NewProject();
  LinkTo(p, "LINE1");
  ASSERT_EQ(UnregisterComponentModule(JV_JVION_MODULE), S_OK);
  {
    // The dialog is built after the module has gone, and a new one is built below for the second
    // module. Each looks at what is registered at that time.
    IONamingDialog dlg(Link(p), nullptr);
    dlg.InitDialog();
    EXPECT_FALSE(Child(dlg, D::kNameFile)->isEnabled());
    EXPECT_TRUE(Child(dlg, D::kTagSharing)->isEnabled());
  }
  ASSERT_EQ(UnregisterComponentModule(JV_JVTGR_MODULE), S_OK);
  IONamingDialog dlg(Link(p), nullptr);
  dlg.InitDialog();
  EXPECT_FALSE(Child(dlg, D::kTagSharing)->isEnabled());
  EXPECT_FALSE(Child(dlg, D::kConfigure)->isEnabled());
  EXPECT_TRUE(Radio(dlg, D::kTagSharing)->isChecked()) << "the held link still shows as chosen";
}

TEST_F(IONamingTest, TheAlarmTagSynchronisationAnswersAndTouchesNothing) {
  DProject& p = NewProject();
  LinkTo(p, "LINE1");
  // The link's configuration is protected afresh at each save: the size
  // stands for the bytes.
  const size_t before = ProjectFileBytes(p, ProjectFileKind::Binary).size();
  struct {
    bool syncSwitch;
    int sync;
  } cases[] = {{false, 0}, {true, 1}};
  for (const auto& c : cases) {
    SetAlarmSyncSwitch(c.syncSwitch);
    EXPECT_EQ(CanImportTagAlarms(), 0);
    // The result follows the switch alone: true and false as argument give the same answer.
    EXPECT_EQ(AlarmTagSync(true), c.sync);
    EXPECT_EQ(AlarmTagSync(false), c.sync);
  }
  // The switch is not part of the project, so it is put back for later tests.
  SetAlarmSyncSwitch(false);
  EXPECT_EQ(ProjectFileBytes(p, ProjectFileKind::Binary).size(), before);
  EXPECT_EQ(Link(p).AlarmImportProjects().GetChildCount(), 0);
}

TEST_F(IONamingTest, ErrorsAreListedOneRowEach) {
  ComPtr<IJVTagrelay> object = DTagLink::CreateTagServerObject();
  ASSERT_TRUE(object);
  BStr text;
  // Each of these two calls leaves one error in the object, which makes two rows in the first
  // dialog.
  object->GetString(2, 0, text.Out());  // "No Projects in list"
  object->GetString(2, 0, text.Out());
  // Both rounds use the same object. The first dialog lists 2 errors and the second finds 0, so
  // showing the errors also takes them out of the object.
  for (size_t expected : {2u, 0u}) {
    CDiaTagrelayErrors dlg(object.Get(), nullptr);
    dlg.InitDialog();
    EXPECT_EQ(dlg.windowTitle().toStdString(), "Tagrelay errors");
    auto* list = dlg.findChild<QTreeWidget*>("712");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->columnCount(), 1);
    EXPECT_EQ(list->headerItem()->text(0).toStdString(), "Error text");
    ASSERT_EQ(static_cast<size_t>(list->topLevelItemCount()), expected);
    for (int i = 0; i < list->topLevelItemCount(); ++i)
      EXPECT_EQ(list->topLevelItem(i)->text(0).toStdString(), "No Projects in list");
  }
}

TEST_F(IONamingTest, ThePollShowsWaitingErrorsAndTheModulesIdsStayOutOfTheRegistry) {
  // Kept to the end of the test and compared again after a module window has run. The binary
  // search below relies on the ids being in ascending order.
  const std::vector<int> registered = RegisteredDialogs();
  for (int id : {D::kTemplateId, CDiaTagrelayErrors::kTemplateId})
    EXPECT_TRUE(std::binary_search(registered.begin(), registered.end(), id)) << id;
  DProject& p = NewProject();
  LinkTo(p, "LINE1");
  BStr text;
  Link(p).GetTagServer()->GetString(2, 0, text.Out());
  int shown = 0;
  {
    // Stands in for the error dialog while the scope lasts. A request counts only if it carries an
    // object, as the comparison adds 1 or 0.
    ScopedDialog errors(CDiaTagrelayErrors::kTemplateId, [&shown](DialogRequest& r) {
      shown += r.object != nullptr;
      return static_cast<int>(QDialog::Rejected);
    });
    Link(p).PollServer();
  }
  EXPECT_EQ(shown, 1);
  // The module's own dialogs have run (Configure above opens 110): none of
  // its template ids was registered.
  IONamingDialog dlg(Link(p), nullptr);
  dlg.InitDialog();
  ModalScript script;
  script.Then("Tagrelay configuration", [](QWidget& w) { ModalScript::Later(w, 2); });
  script.Run([&] { dlg.OnConfigure(); });
  EXPECT_EQ(RegisteredDialogs(), registered);
}

TEST_F(IONamingTest, ConfiguredSavedAndReopenedTheProjectConnectsAndHoldsTheServersTags) {
  ServerTag speed;
  speed.name = "line.speed";
  speed.localName = "line.speed";
  speed.device = "D";
  speed.number = 0x100;  // "D100" without a driver (base 16)
  speed.plcId = plc;
  server.AddTag("LINE1", speed);
  DProject& p = NewProject();
  IONamingDialog dlg(Link(p), nullptr);
  dlg.InitDialog();
  Radio(dlg, D::kTagSharing)->click();
  ModalScript script;
  AnswerConfiguration(script, "LINE1");
  script.Run([&] { dlg.findChild<QAbstractButton*>(QString::number(D::kConfigure))->click(); });
  ASSERT_TRUE(script.Done());
  dlg.findChild<QAbstractButton*>("1")->click();
  ASSERT_EQ(dlg.result(), QDialog::Accepted);
  // The bytes are taken first, because the next line deletes the project that p refers to.
  const std::string bytes = ProjectFileBytes(p, ProjectFileKind::Binary);
  root->DeleteAt(root->FindPosition(&p));

  std::unique_ptr<DProject> back = OpenProjectBytes(bytes, "line.jvq");
  ASSERT_TRUE(back);
  ASSERT_TRUE(Link(*back).IsTagServerConnected());
  // No steps are queued, so a window that opens while the project is polled is recorded as
  // unexpected and fails the check below.
  ModalScript none;
  std::string name;
  none.Run([&] {
    // Tags arrive over several polls. The loop ends as soon as D100 has a name and gives up after
    // 300 rounds with 10 ms of sleep each, about 3 seconds; the name check at the end then fails
    // instead of the test hanging.
    for (int i = 0; i < 300 && !Entries(*back).FindNameByAddress("D100", name); ++i) {
      Link(*back).PollServer();
      // Lets Qt deliver waiting events between polls, since no event loop runs while this code
      // loops.
      QApplication::processEvents();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  });
  EXPECT_TRUE(none.Unexpected().empty());
  EXPECT_TRUE(Link(*back).IsOnline());
  EXPECT_EQ(name, "line.speed");
}

}  // namespace
