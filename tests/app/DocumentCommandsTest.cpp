// The document's commands and the setup launchers: the states of the
// commands over every terminal model of the list and the project test
// terminal, the commands whose windows are not in this build, the
// launchers through scripted dialogs, the project test and the external
// bitmap editor.

#include <gtest/gtest.h>

#include "support/ShellProjectFixture.h"

#include <QCoreApplication>
#include <QDialog>
#include <QThread>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "app/DocumentCommands.h"
#include "app/Launchers.h"
#include "drivers/host/dialogs/IONamingDialog.h"
#include "model/contents/BlockContainer.h"
#include "model/core/DProject.h"
#include "model/core/ErrorText.h"
#include "ui/CViewBlockEditor.h"
#include "platform/Profile.h"
#include "terminal/models/TerminalModel.h"
#include "terminal/setup/DPortSel.h"
#include "terminal/setup/DSetup.h"
#include "ui/DialogRegistry.h"

namespace fs = std::filesystem;

namespace {

using testsupport::ProjectTestTerminal;

const DriverIdentity kTestIdentity("test_drv", "TEST", "TEST-PLC");

// The commands the codec of one class enables.
struct CodecRule {
  int id;
  CodecGetter codec;
};
// A row says that the command is enabled exactly when the terminal hands out that codec. The first
// test checks the whole table against every model, so a command tied to one codec is covered by
// adding its row.
constexpr CodecRule kCodecRules[] = {
    {32768, CodecGetter::DSetupOnlineCodec},        {32769, CodecGetter::DSetupCountryCodec},
    {32770, CodecGetter::DSetupUICodec},            {32771, CodecGetter::DSetupIndexCodec},
    {32772, CodecGetter::DSetupSystemSignalsCodec}, {32773, CodecGetter::DSetupAlarmCodec},
    {32774, CodecGetter::DPLCPortCodec},            {32775, CodecGetter::DPTNPortCodec},
    {32776, CodecGetter::DSetupPrinterCodec},       {32779, CodecGetter::DSetupClockCodec},
    {32781, CodecGetter::DKeyCodec},                {32783, CodecGetter::DAlarmCodec},
    {32784, CodecGetter::DTimeChannelCodec},        {32828, CodecGetter::DSymbolCodec},
    {32837, CodecGetter::DSetupDataBuffertCodec},   {32854, CodecGetter::DSetupDiskCodec},
    {32862, CodecGetter::DAlarmGroupCodec},         {32863, CodecGetter::DPasswordCodec},
    {32877, CodecGetter::DSetupExpansionPortsCodec}, {32884, CodecGetter::TextLibraryTableCodec},
    {34015, CodecGetter::DSetupModemCodec},         {34100, CodecGetter::DSetupNetServicesCodec},
    {34101, CodecGetter::DSetupNetAccountCodec},
};

// An id that the document's commands do not know fails the test here, and the default state is
// returned so that the caller can go on.
CommandState StateOf(int id) {
  CommandState s;
  EXPECT_TRUE(DocumentCommandState(id, s)) << id;
  return s;
}

class DocumentCommands : public testsupport::ShellProjectFixture {
 protected:
  // The types of the terminal list and the project test terminal.
  static std::vector<int> Types() {
    // The test terminal is put in front by hand; the entries of the terminal list follow until an
    // index has none.
    std::vector<int> types{ProjectTestTerminal::kType};
    TerminalListEntry e;
    for (int i = 0; GetTerminalListEntry(i, e); ++i) types.push_back(e.typeNumber);
    return types;
  }
  DProject* MakeProject(int type) {
    // The type is added to the message, since the callers run through many models and a bare
    // failure would not tell which one.
    EXPECT_TRUE(root->CreateProjectFor(type, kTestIdentity)) << type;
    return GetCurrentProject();
  }
};

TEST_F(DocumentCommands, StatesFollowTheCodecsPanelsAndDriverOfEveryModel) {
  for (int type : Types()) {
    DProject* project = MakeProject(type);
    ASSERT_NE(project, nullptr);
    TerminalModel* t = project->GetTerminal();
    // Names the model in each failure of this round, as the checks below are the same for all of
    // them.
    SCOPED_TRACE(t->GetFullName());
    for (const CodecRule& rule : kCodecRules)
      EXPECT_EQ(StateOf(rule.id).enabled, t->GetCodec(rule.codec) != nullptr) << rule.id;
    EXPECT_EQ(StateOf(32782).enabled, t->GetLEDInfo() != nullptr);
    // The codec alone is not enough: a terminal that has it but supports loadable drivers keeps
    // the command disabled.
    EXPECT_EQ(StateOf(32777).enabled, t->GetDNetPortCodec() && !t->SupportsLoadableDrivers());
    // The submenu appears when one of three codecs is there, while the enabled state of 34100
    // follows the services codec alone. A terminal with only the account codec thus gets submenu 1
    // and a disabled 34100.
    const bool network = t->GetDSetupNetServicesCodec() || t->GetDSetupNetAccountCodec() || t->GetDSetupNetConnCodec();
    EXPECT_EQ(StateOf(34100).submenu, network ? 1 : 0);
    // Show Terminal: only with a front panel, checked by the attribute.
    project->ShowTerminalAround().Set(true);
    // The attribute is set to true beforehand, so on a model without a front panel the missing
    // check mark comes from the panel, not from the attribute.
    const CommandState show = StateOf(32924);
    EXPECT_EQ(show.enabled, t->GetFrontPanel() != nullptr);
    EXPECT_EQ(show.checked, t->GetFrontPanel() != nullptr);
    project->ShowTerminalAround().Set(false);
    EXPECT_FALSE(StateOf(32924).checked);
    // The driver's commands.
    EXPECT_TRUE(StateOf(34016).enabled);
    EXPECT_FALSE(StateOf(34033).enabled) << "the test driver has no help file";
    EXPECT_FALSE(StateOf(34025).enabled) << "the test driver has no Paldor name files";
    // Removes the project before the next model's turn, so that projects do not pile up over the
    // list. Neither project nor t may be used after this.
    root->DeleteAt(root->FindPosition(project));
  }
}

TEST_F(DocumentCommands, TheProjectTestTerminalHasNoNetworkMenu) {
  MakeProject(ProjectTestTerminal::kType);
  EXPECT_EQ(StateOf(34100).submenu, 0);
  EXPECT_FALSE(StateOf(34100).enabled);
  EXPECT_FALSE(StateOf(34101).enabled);
  // The counter-check: this terminal does enable other commands, so the disabled network commands
  // are not the result of a missing project.
  EXPECT_TRUE(StateOf(32768).enabled);
}

TEST_F(DocumentCommands, CommandsWhoseWindowIsMissingAreMarkedAndComeBackWithIt) {
  MakeProject(ProjectTestTerminal::kType);
  const std::vector<int> missing = DocumentCommandsWithoutWindow();
  // The list of commands without a window and the mark in a command's state must agree, since both
  // answer the same question.
  for (int id : missing) EXPECT_TRUE(StateOf(id).notInBuild) << id;
  // The commands that need no window of their own.
  for (int id : {32785, 32924, 34012, 34016, 34033})
    EXPECT_EQ(std::count(missing.begin(), missing.end(), id), 0) << id;
  // The rest of the test needs 32768 to start without its window; otherwise its return below would
  // prove nothing.
  ASSERT_NE(std::count(missing.begin(), missing.end(), 32768), 0);
  int runs = 0;
  {
    ScopedDialog online(102, [&runs](DialogRequest&) {
      ++runs;
      return static_cast<int>(QDialog::Accepted);
    });
    EXPECT_FALSE(StateOf(32768).notInBuild);
    // The list is asked for again because the registration changes the answer; the one fetched
    // above still holds 32768.
    const std::vector<int> now = DocumentCommandsWithoutWindow();
    EXPECT_EQ(std::count(now.begin(), now.end(), 32768), 0);
    EXPECT_TRUE(RunDocumentCommand(32768));
    EXPECT_EQ(runs, 1);
  }
  // True means that the id is one of the document's commands, not that a window opened. The run
  // count stays at 1, and ID_FILE_SAVE answers false because it belongs elsewhere.
  EXPECT_TRUE(RunDocumentCommand(32768)) << "a document command, though it opens nothing now";
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(RunDocumentCommand(ID_FILE_SAVE)) << "not one of the table's";
}

TEST_F(DocumentCommands, TheIONamingCommandHasItsWindowOnceTheDialogsAreRegistered) {
  MakeProject(ProjectTestTerminal::kType);
  RegisterIONamingDialogs();
  const std::vector<int> missing = DocumentCommandsWithoutWindow();
  EXPECT_EQ(std::count(missing.begin(), missing.end(), 34025), 0);
  EXPECT_TRUE(HasDialog(498));
  // An empty handler takes a dialog out again. The registry outlives the test, so without this the
  // naming dialogs would still be there for tests that run later.
  for (int id : {461, 498}) RegisterDialog(id, {});
  const std::vector<int> without = DocumentCommandsWithoutWindow();
  EXPECT_EQ(std::count(without.begin(), without.end(), 34025), 1);
}

TEST_F(DocumentCommands, LaunchersRunTheirDialogWithTheirArgument) {
  MakeProject(ProjectTestTerminal::kType);
  size_t count = 0;
  // The rows are walked as they are, so a launcher added to the table is tested without a change
  // here.
  const LauncherRow* rows = LauncherRows(count);
  for (size_t i = 0; i < count; ++i) {
    const LauncherRow& row = rows[i];
    SCOPED_TRACE(row.name);
    EXPECT_FALSE(Launch(row)) << "not in this build: opens nothing";
    // Starts at -1 because a row's argument may be 0, which an untouched 0 could not be told from.
    int seen = -1;
    void* object = nullptr;
    // Only the address matters: it must arrive in the request as the object given to Launch.
    int marker = 0;
    {
      // The inner block ends this registration before the refusing dialog is registered under the
      // same id.
      ScopedDialog scripted(row.dialogId, [&](DialogRequest& r) {
        seen = r.number;
        object = r.object;
        return static_cast<int>(QDialog::Accepted);
      });
      EXPECT_TRUE(Launch(row, &marker));
    }
    EXPECT_EQ(seen, row.argument);
    EXPECT_EQ(object, &marker);
    // Launch answers true for an accepted dialog only: a rejected one gives false just as a
    // missing one does.
    ScopedDialog refused(row.dialogId, [](DialogRequest&) { return static_cast<int>(QDialog::Rejected); });
    EXPECT_FALSE(Launch(row));
  }
  // The three ports of the controller communication dialog.
  for (const char* name : {"OpenControllerCommDialog", "OpenNetworkCommDialog", "OpenControllerCommDialogAlt"})
    EXPECT_EQ(FindLauncher(name)->dialogId, 112);
  // The three launchers open the same dialog 112 and differ in the argument, so a mix-up of 1 and
  // 2 would open it for the wrong port.
  EXPECT_EQ(FindLauncher("OpenNetworkCommDialog")->argument, 1);
  EXPECT_EQ(FindLauncher("OpenControllerCommDialogAlt")->argument, 2);
}

TEST_F(DocumentCommands, ShowTerminalAndToolTipsToggle) {
  DProject* project = MakeProject(ProjectTestTerminal::kType);
  project->ShowTerminalAround().Set(false);
  // Without a front panel the toggle does not run.
  if (!project->GetTerminal()->GetFrontPanel()) {
    // Runs the command although its state is disabled: the command has to check for the front
    // panel itself, as a caller may run it without asking for the state.
    RunDocumentCommand(32924);
    EXPECT_FALSE(project->ShowTerminalAround().Get());
  }
  // The present state is read rather than assumed, since the test is about it staying the same.
  const bool tips = StateOf(34012).checked;
  EXPECT_TRUE(StateOf(34012).enabled);
  RunDocumentCommand(34012);
  EXPECT_EQ(StateOf(34012).checked, tips) << "without a main frame there is no option to switch";
}

TEST_F(DocumentCommands, TheProjectTestReportsValidityAndKeepsQuietBeforeASend) {
  DProject* project = MakeProject(ProjectTestTerminal::kType);
  // The controller needs a port and the project its start block to be valid.
  dynamic_cast<DSetup*>(project->GetMember(DProject::kSetup))->GetPortSel()->PLCPort().SetValue(2);
  ASSERT_NE(dynamic_cast<DBlockContainer*>(project->GetMember(DProject::kBlocks))->GetOrCreateBlock(0, true), nullptr);
  // With true the result is shown, with false only returned. The one message of this call stays
  // the only one to the end, so the count remains 1 through the three calls that follow.
  EXPECT_TRUE(RunProjectTest(*project, true));
  ASSERT_EQ(prompt.asked.size(), 1u);
  EXPECT_EQ(prompt.asked[0].text, "Project is valid");
  EXPECT_EQ(prompt.asked[0].caption, "Test result");
  EXPECT_TRUE(RunProjectTest(*project, false));
  EXPECT_EQ(prompt.asked.size(), 1u) << "the test before a send shows nothing";
  // Port 2 made the setup valid and port 1 makes it invalid again; the start block stays, so the
  // port alone is the cause.
  dynamic_cast<DSetup*>(project->GetMember(DProject::kSetup))->GetPortSel()->PLCPort().SetValue(1);
  EXPECT_FALSE(RunProjectTest(*project, false));
  EXPECT_EQ(prompt.asked.size(), 1u);
  EXPECT_FALSE(RunProjectTest(*project, true));
  EXPECT_EQ(prompt.asked.size(), 1u) << "the errors go to the error list, not to a message";
}

class BitmapEditor : public DocumentCommands {
 protected:
  std::string Scratch(const std::string& name) {
    const char* tmp = std::getenv("JV_TEST_TMP");
    const fs::path folder = fs::path(tmp ? tmp : "/tmp") / "bitmapeditor";
    fs::create_directories(folder);
    return (folder / name).string();
  }
  // The editor is started detached: its file is the only sign that it ran.
  static bool WaitFor(const std::string& path) {
    // The steady clock does not jump when the system time is changed, so the limit stays 30
    // seconds. A missing file is looked for every 25 milliseconds.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!fs::exists(path) && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
    // Looks once more after the loop, so a file that appeared during the last pause still counts.
    return fs::exists(path);
  }
};

TEST_F(BitmapEditor, TheSettingIsAProgramWithArgumentsNeverAShellLine) {
  const std::string script = Scratch("editor.sh");
  const std::string out = Scratch("arguments.txt");
  const std::string injected = Scratch("injected");
  // Both files may be left from an earlier run. An old argument file would end the wait at once,
  // and an old marker would fail the last check.
  fs::remove(out);
  fs::remove(injected);
  // Written aside and renamed when complete, so that the file, once there,
  // holds every argument.
  std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do echo \"[$a]\"; done > '" << out << ".part'\nmv '" << out
                        << ".part' '" << out << "'\n";
  // A file written by a stream is not executable, and the script is started as a program.
  fs::permissions(script, fs::perms::owner_all);
  // The setting is split at blanks outside quotes, so the script and marker paths must not contain
  // blanks themselves.
  Profile::App().WriteProfileString("Settings", "GraphEditorFile",
                                    script + " picture.bmp \"two words\" ;touch " + injected);
  EXPECT_TRUE(RunBitmapEditor());
  ASSERT_TRUE(WaitFor(out));
  std::ifstream in(out);
  const std::string received((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Four arguments arrive, one per line: the quoted pair stays together without its quotes, and
  // ";touch" and the path are ordinary words.
  EXPECT_EQ(received, "[picture.bmp]\n[two words]\n[;touch]\n[" + injected + "]\n");
  // A shell would have taken the semicolon as the end of a command and run touch, which creates
  // this file.
  EXPECT_FALSE(fs::exists(injected));
  EXPECT_TRUE(prompt.asked.empty());
}

TEST_F(BitmapEditor, AProgramThatDoesNotStartIsReported) {
  // Three ways to fail: a bare program name that is not found, no setting at all, and a full path
  // to nothing, followed by an argument.
  for (const std::string& value : {std::string("PBRUSH.EXE"), std::string(""), Scratch("missing-editor") + " x"}) {
    // Cleared in each round, so that the expected single message belongs to the value being tried.
    prompt.asked.clear();
    Profile::App().WriteProfileString("Settings", "GraphEditorFile", value);
    // The empty value stands for a missing setting, so the key written just before is taken out
    // again.
    if (value.empty()) Profile::App().DeleteProfileKey("Settings", "GraphEditorFile");
    EXPECT_FALSE(RunBitmapEditor()) << value;
    ASSERT_EQ(prompt.asked.size(), 1u) << value;
    EXPECT_EQ(prompt.asked[0].text, "Failed to load program!");
    EXPECT_EQ(prompt.asked[0].caption, "Error");
    EXPECT_EQ(prompt.asked[0].icon, PromptIcon::Warning);
  }
}

}  // namespace

namespace {

// Takes the place of the log window for as long as it lives. The destructor installs null, not an
// earlier viewer, so two of them must not overlap in a test.
class RecordingLogViewer : public VerifyLogViewer {
 public:
  RecordingLogViewer() { VerifyLogViewer::Install(this); }
  ~RecordingLogViewer() override { VerifyLogViewer::Install(nullptr); }
  // Keeps the number of entries only, so nothing refers to the log after the call.
  void Show(const VerifyLog& log) override { shown.push_back(log.GetCount()); }
  std::vector<int> shown;
};

TEST_F(DocumentCommands, TheCurrentProjectIsComparedWithTheOtherOpenOnes) {
  RecordingLogViewer viewer;
  DProject* first = MakeProject(ProjectTestTerminal::kType);
  MakeProject(ProjectTestTerminal::kType);
  DProject* current = MakeProject(ProjectTestTerminal::kType);
  // Three projects made alike show no difference: the comparison answers false and no log is
  // shown.
  EXPECT_FALSE(CViewBlockEditor::CompareWithOtherProjects());
  EXPECT_TRUE(viewer.shown.empty());
  auto* blocks = dynamic_cast<DContainer*>(first->GetMember(DProject::kBlocks));
  // Gives the first project a block 7 that the current one lacks, which is the difference to be
  // found.
  auto* block = dynamic_cast<DBlockContainer*>(blocks)->GetOrCreateBlock(7, true);
  ASSERT_NE(block, nullptr);
  // The comparison starts from the current project, so the change to another one must not have
  // moved it.
  ASSERT_EQ(GetCurrentProject(), current);
  EXPECT_TRUE(CViewBlockEditor::CompareWithOtherProjects());
  // One log is shown although two other projects are open.
  ASSERT_EQ(viewer.shown.size(), 1u);
  EXPECT_GT(viewer.shown[0], 0);
  // Reporting must be off again afterwards, or later comparisons in the program would still be
  // collected.
  EXPECT_FALSE(IsVerifyReporting());
}

}  // namespace
