// The transfer dialog without its window: the session over a recording view.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/TransferDialog.h"
#include "comm/TransferFrame.h"
#include "model/core/CurrentContext.h"
#include "model/core/DProject.h"
#include "support/ShellProjectFixture.h"
#include "terminal/setup/DJVPort.h"
#include "app/CommunicationParametersDialog.h"
#include "platform/Profile.h"
#include "support/TerminalSimulator.h"

namespace {

using namespace transferctl;

// What the session asked of its window.
struct RecordingView : TransferView {
  void ShowForm() override { ++shows; }
  void DrawBar(int percent) override { bars.push_back(percent); }
  // The password is left as the caller passed it; only the return value says whether the login
  // went on. With acceptLogin at its default of false, a test over TCP/IP has to switch it on
  // before a send can get past this point.
  bool AskTcpLogin(DProject&, bool, std::string& password) override {
    ++logins;
    return acceptLogin;
  }
  bool EditPortSettings(DJVPort&) override { return false; }
  bool TestProject(DProject&) override { return projectValid; }
  void PlaySystemSound() override { ++sounds; }
  void SetWaitCursor(bool) override {}
  // Keeps three states in one number: 0 while the dialog has not been ended, 1 for accepted and 2
  // for cancelled. A failed port must leave 2 here.
  void EndDialog(bool accepted) override { ended = accepted ? 1 : 2; }
  std::string DocumentTitle() override { return "Project1"; }
  bool IsDocumentModified() override { return modified; }
  void SetDocumentModified(bool m) override { modified = m; }
  void UpdateDocumentViews(int hint) override { hints.push_back(hint); }

  int shows = 0;
  std::vector<int> bars;
  int logins = 0;
  bool acceptLogin = false;
  bool projectValid = true;
  int sounds = 0;
  int ended = 0;
  bool modified = false;
  std::vector<int> hints;
};

// The project's roads as test functions: what they were given, and the
// dialog's state while they ran.
struct RoadLog {
  // Names in the order in which the roads and steps ran, so one comparison checks both what ran
  // and when. It grows over a whole test unless the test clears it.
  std::vector<std::string> calls;
  TransferOptionsRecord options;
  uint32_t baudRate = 0;
  // Written anew by each road from the form as it stands during the call, so after a send it tells
  // about the last road that ran and not about the steps around it.
  bool busyWhileRunning = false;
  bool result = true;
  std::string failure;  // the engine's reason when the road fails
  TransferSession* session = nullptr;
};
// The road functions have no object of their own, so their findings and their answers pass through
// this global. SetUp replaces it before each test, and Open points it at the current session.
RoadLog g_roads;

// Stands in for a send, receive or verify. It looks at the session while the session is inside the
// road, which is the one moment when Stop is enabled and is the default button, and Send and Exit
// are disabled. Then it gives the frame the outcome a test chose in g_roads.result.
bool Road(const char* name, TransferFrame& frame, const TransferOptionsRecord& options) {
  g_roads.calls.push_back(name);
  g_roads.options = options;
  if (TransferSession* s = g_roads.session)
    g_roads.busyWhileRunning = s->IsBusy() && IsTransferBusy() && s->Form().defaultButton == kStop &&
                               s->Form().Enabled(kStop) && !s->Form().Enabled(kSend) && !s->Form().Enabled(kExit);
  frame.SetStatus(g_roads.result ? TransferStatus::Ready : TransferStatus::Error);
  // The reason is set on failure alone. A text left in g_roads.failure therefore cannot reach the
  // frame during a later successful road, which the test of the engine's reason depends on.
  if (!g_roads.result) frame.SetErrorMessage(g_roads.failure);
  return g_roads.result;
}
// Steps always succeed and leave the frame's status alone, so a status or failure seen in a test
// comes from a road or from the session itself.
bool Step(const char* name) {
  g_roads.calls.push_back(name);
  return true;
}
const ProjectTransferRoads kTestRoads{
    [](DProject&, TransferFrame& f, const TransferOptionsRecord& o) { return Road("send", f, o); },
    [](DProject&, TransferFrame& f, const TransferOptionsRecord& o) { return Road("receive", f, o); },
    [](DProject&, TransferFrame& f, const TransferOptionsRecord& o) { return Road("verify", f, o); },
    [](DProject&, TransferFrame&) { return Step("TF"); },
    [](DProject&, TransferFrame&) { return Step("RU"); },
    [](DProject&, TransferFrame&, uint32_t baud) {
      // Kept apart from the call list, which holds just the name BS, so that a test can compare
      // the speed with the port's setting.
      g_roads.baudRate = baud;
      return Step("BS");
    },
};

// R710 V4 sends parts and blocks, loads drivers, sets the clock and
// negotiates its speed; R50 sends parts but no blocks and cannot send its
// project back; QOV 50 and the test terminal send whole projects only.
constexpr int kR710V4 = 27;
constexpr int kR50 = 9;
constexpr int kQOV50 = 5;
constexpr int kTestTerminal = testsupport::ProjectTestTerminal::kType;

// The transfer port is COM1, a pseudo-terminal whose other end nobody reads:
// the roads are test functions.
class TransferLogic : public testsupport::ShellProjectFixture {
 protected:
  // The option memory, the road log and the installed roads outlive a single test, so each one
  // starts here from a known state. The order matters for the tests that change the port or the
  // roads afterwards: they must do so before they open a session.
  void SetUp() override {
    ShellProjectFixture::SetUp();
    GetTransferOptionMemory() = TransferOptionMemory();
    g_roads = RoadLog();
    // The roads found here are kept for TearDown, so tests that run later in the same process do
    // not call these test functions.
    previousRoads = InstallProjectTransferRoads(kTestRoads);
    Profile::App().WriteProfileString("Serial ports", "COM1", line.OpenPseudoTerminal());
    Port().SetTCPIP(false);
    // The value picks the profile entry: 1 stands for COM1, which was just pointed at the
    // pseudo-terminal. The test of the failing port uses 2 and COM2 in the same way.
    Port().JVPort().SetValue(1);
    Port().Baudrate().Set(9600);
    SetSpeedSetManually(false);
  }
  void TearDown() override {
    // The session goes first because its end writes the test-on-send box into the option memory.
    // If the memory were reset before that, the box's value would leak into the next test.
    session.reset();
    InstallProjectTransferRoads(previousRoads);
    GetTransferOptionMemory() = TransferOptionMemory();
    ShellProjectFixture::TearDown();
  }
  DJVPort& Port() { return *dynamic_cast<DJVPort*>(root->GetPort()); }
  // Makes a project for the terminal and brings a session to the point where its buttons can be
  // used. That takes two calls: Open fills the form, and the first OnTimer opens the port. EXPECT
  // is used because ASSERT returns without a value, which a function with a reference result does
  // not allow.
  TransferSession& Open(int terminalType) {
    EXPECT_TRUE(root->CreateProjectFor(terminalType, DriverIdentity("test_drv", "TEST", "TEST-PLC"))) << terminalType;
    // The new session is built before the assignment destroys an old one. A test that opens
    // several in turn must reset the pointer itself if the two are not to overlap.
    session = std::make_unique<TransferSession>(*root, view);
    g_roads.session = session.get();
    EXPECT_TRUE(session->Open());
    EXPECT_TRUE(session->OnTimer());
    return *session;
  }
  TransferForm& Form() { return session->Form(); }

  TerminalSimulator line;
  RecordingView view;
  // Declared after the view it was given, so even without the reset in TearDown it would be
  // destroyed before the view.
  std::unique_ptr<TransferSession> session;
  ProjectTransferRoads previousRoads;
};

// A single ampersand is doubled and a pair that is already there stays. In "&&&" the first two
// count as a pair and the third is single, which gives four. Null comes back as an empty string,
// not as null.
TEST(TransferText, EscapeAmpersands) {
  struct Case {
    const char* text;
    const char* escaped;
  };
  const Case cases[] = {{"Tom & Jerry", "Tom && Jerry"}, {"&&", "&&"}, {"a&", "a&&"},
                        {"&&&", "&&&&"},                 {"", ""},     {nullptr, ""}};
  for (const Case& c : cases) EXPECT_STREQ(EscapeAmpersands(c.text), c.escaped) << (c.text ? c.text : "null");
}

TEST_F(TransferLogic, ControlsFollowTheTerminal) {
  struct Case {
    int terminal;
    bool partial;       // "Send complete project" can be cleared
    bool receive;       // Receive and Verify
    bool drivers;       // the download choice
    bool clock;
  };
  const Case cases[] = {
      {kTestTerminal, false, true, false, false},
      {kQOV50, false, true, false, false},
      {kR710V4, true, true, true, true},
      {kR50, true, false, true, false},
  };
  for (const Case& c : cases) {
    Open(c.terminal);
    const TransferForm& f = Form();
    EXPECT_EQ(f.caption, "Project Transfer");
    EXPECT_EQ(f.Enabled(kComplete), c.partial) << c.terminal;
    EXPECT_EQ(f.Check(kComplete), 1) << c.terminal;
    EXPECT_FALSE(f.Enabled(kAlarms));
    EXPECT_EQ(f.Check(kBlocksAll), 1);
    EXPECT_EQ(f.Enabled(kReceive), c.receive) << c.terminal;
    EXPECT_EQ(f.Enabled(kVerify), c.receive);
    EXPECT_EQ(f.Enabled(kDriverAutomatic), c.drivers) << c.terminal;
    // Choice gives the position in the list passed to it. A terminal that loads drivers starts at
    // 2, kDriverAutomatic, and the others stand at 0, kDriverNever.
    EXPECT_EQ(f.Choice({kDriverNever, kDriverAlways, kDriverAutomatic}), c.drivers ? 2 : 0) << c.terminal;
    EXPECT_EQ(f.Enabled(kSetClock), c.clock) << c.terminal;
    EXPECT_FALSE(f.Enabled(kStop));
    EXPECT_TRUE(f.Enabled(kSend));
    EXPECT_EQ(f.defaultButton, kExit);
    EXPECT_EQ(session->LastPercent(), 0);
    EXPECT_EQ(f.Text(kPercent), "0%");
    // Ends this session before the next turn replaces the project it was opened on.
    session.reset();
  }
}

TEST_F(TransferLogic, APartialSendChoosesItsParts) {
  Open(kR710V4);
  TransferForm& f = Form();
  // The test changes the box itself and then calls the handler, as a click would: the handler
  // reads the new state from the form. Setting the check alone would leave the parts and the block
  // choice as they were.
  f.checks[kComplete] = 0;
  session->OnCompleteClicked();
  for (int id : {kAlarms, kSymbols, kMessageLibrary, kTimeChannels, kSetup, kFunctionKeys, kLeds, kPasswords})
    EXPECT_EQ(f.Check(id), 0) << id;
  EXPECT_EQ(f.Choice({kBlocksNone, kBlocksAll, kBlocksFrom}), 0);
  EXPECT_TRUE(f.Enabled(kBlocksFrom));
  EXPECT_TRUE(f.Enabled(kSetup));
  // Typing the first block types the last too; either edit picks the range.
  session->OnFirstBlockChanged("12");
  EXPECT_EQ(f.Text(kLastBlock), "12");
  session->OnBlockEditFocused();
  EXPECT_EQ(f.Choice({kBlocksNone, kBlocksAll, kBlocksFrom}), 2);
  // Written straight into the form after the first block was copied here, so the range becomes 12
  // to 20. Without this line both ends would be 12.
  f.texts[kLastBlock] = "20";
  TransferOptionsRecord o = session->ReadOptions();
  EXPECT_EQ(o.complete, 0);
  EXPECT_EQ(o.blocks, 2);
  EXPECT_EQ(o.firstBlock, 12);
  EXPECT_EQ(o.lastBlock, 20);
  // Back to a complete send: every part again, the edits at 0.
  f.checks[kComplete] = 1;
  session->OnCompleteClicked();
  EXPECT_EQ(f.Text(kFirstBlock), "0");
  EXPECT_EQ(f.Text(kLastBlock), "0");
  EXPECT_EQ(f.Choice({kBlocksNone, kBlocksAll, kBlocksFrom}), 1);
  EXPECT_FALSE(f.Enabled(kBlocksFrom));
  EXPECT_EQ(f.Check(kSetup), 1);
}

// Clearing the complete box must still free the parts, but the block choice and both edits stay
// disabled on a terminal that takes no blocks.
TEST_F(TransferLogic, WithoutBlockTransferTheRangeIsNotOffered) {
  Open(kR50);
  Form().checks[kComplete] = 0;
  session->OnCompleteClicked();
  EXPECT_TRUE(Form().Enabled(kSetup));
  for (int id : {kBlocksNone, kBlocksAll, kBlocksFrom, kFirstBlock, kLastBlock}) EXPECT_FALSE(Form().Enabled(id)) << id;
}

TEST_F(TransferLogic, ARangeWithoutItsEndSendsNothing) {
  Open(kR710V4);
  Form().checks[kComplete] = 0;
  session->OnCompleteClicked();
  Form().SetChoice({kBlocksNone, kBlocksAll, kBlocksFrom}, 2);
  // Set without OnFirstBlockChanged, so the 3 is not copied to the last block and that edit really
  // stays empty.
  Form().texts[kFirstBlock] = "3";
  Form().texts[kLastBlock] = "";
  session->OnSend();
  // The send stops while reading the options, before any road or step. The form says partial while
  // the memory still holds the 1 from SetUp, so a stored option would show.
  EXPECT_TRUE(g_roads.calls.empty());
  EXPECT_EQ(view.sounds, 0);
  EXPECT_EQ(GetTransferOptionMemory().options.complete, 1);  // nothing stored
}

TEST_F(TransferLogic, SendStoresTheOptionsAndRunsBusy) {
  Open(kR710V4);
  Form().checks[kComplete] = 0;
  session->OnCompleteClicked();
  Form().checks[kSetup] = 1;
  // This box brings the TF and RU steps around the send. With it cleared, as in the next test,
  // neither of them runs.
  Form().checks[kAutoSwitch] = 1;
  Form().SetChoice({kBlocksNone, kBlocksAll, kBlocksFrom}, 2);
  Form().texts[kFirstBlock] = "3";
  Form().texts[kLastBlock] = "7";
  session->OnSend();
  // Must be an ASSERT, since the next lines index the first question and an empty list would make
  // that undefined.
  ASSERT_FALSE(prompt.asked.empty());
  EXPECT_EQ(prompt.asked[0].text, "Send project to terminal?");
  EXPECT_EQ(prompt.asked[0].caption, "Send");
  // Into transfer mode, the speed, the send, back to run mode.
  EXPECT_EQ(g_roads.calls, (std::vector<std::string>{"TF", "BS", "send", "RU"}));
  EXPECT_EQ(g_roads.baudRate, 9600u);
  EXPECT_TRUE(g_roads.busyWhileRunning);
  EXPECT_EQ(g_roads.options.complete, 0);
  EXPECT_EQ(g_roads.options.setup, 1);
  EXPECT_EQ(g_roads.options.blocks, 2);
  EXPECT_EQ(g_roads.options.firstBlock, 3);
  EXPECT_EQ(g_roads.options.lastBlock, 7);
  // Both the session's own flag and the global one must be down again after the road, or the form
  // would stay locked with Stop as its default button.
  EXPECT_FALSE(session->IsBusy());
  EXPECT_EQ(IsTransferBusy(), 0);
  EXPECT_TRUE(session->IsPortOpen());
  EXPECT_EQ(Form().caption, "Sending Project1");
  EXPECT_EQ(Form().Text(kStatus), "Ready");
  EXPECT_EQ(view.sounds, 1);
  // The memory must hold the same choices the road was given, so the next dialog can start from
  // them.
  const TransferOptionMemory& m = GetTransferOptionMemory();
  EXPECT_EQ(m.options.complete, 0);
  EXPECT_EQ(m.options.setup, 1);
  EXPECT_EQ(m.options.blocks, 2);
  EXPECT_EQ(m.options.lastBlock, 7);
}

// The two settings drop different steps: the cleared box removes TF and RU, and the manual speed
// removes BS. What remains is the send alone.
TEST_F(TransferLogic, ASpeedSetByHandIsNotSent) {
  Open(kR710V4);
  Form().checks[kAutoSwitch] = 0;
  SetSpeedSetManually(true);
  session->OnSend();
  EXPECT_EQ(g_roads.calls, (std::vector<std::string>{"send"}));
}

// Yes to the send, the given answer to the question about the project.
struct InvalidProjectPrompt : UserPrompt {
  explicit InvalidProjectPrompt(PromptAnswer a) : answer(a) { UserPrompt::Install(this); }
  ~InvalidProjectPrompt() override { UserPrompt::Install(nullptr); }
  // Tells the two questions apart by caption, so the send itself is always confirmed and the
  // test's answer decides only about the invalid project.
  PromptAnswer Ask(const PromptRequest& r) override {
    asked.push_back(r);
    return r.caption == "Project is not valid" ? answer : PromptAnswer::Yes;
  }
  PromptAnswer answer;
  std::vector<PromptRequest> asked;
};

TEST_F(TransferLogic, AnInvalidProjectIsSentOnlyWhenTheUserSaysSo) {
  Open(kTestTerminal);
  view.projectValid = false;
  for (PromptAnswer answer : {PromptAnswer::No, PromptAnswer::Yes}) {
    // The log lives through both turns. Without clearing it, the calls of one turn would be
    // counted in the next.
    g_roads.calls.clear();
    InvalidProjectPrompt asking(answer);
    session->OnSend();
    // The first question is the send itself and the second is about the project. Both must come
    // whatever the answer is, and its default is No, so a careless Enter sends nothing.
    ASSERT_EQ(asking.asked.size(), 2u);
    EXPECT_EQ(asking.asked[1].text, "The project is not valid. Do you still want to send it?");
    EXPECT_EQ(asking.asked[1].defaultAnswer, PromptAnswer::No);
    EXPECT_EQ(g_roads.calls.size(), answer == PromptAnswer::Yes ? 1u : 0u);
    EXPECT_FALSE(session->IsBusy());
  }
}

// The form is first set to a partial transfer, yet the road must get complete as 1 and blocks as
// 1, meaning all. A receive replaces the document's project, so the parts chosen for sending have
// no bearing on it.
TEST_F(TransferLogic, ReceiveTakesTheWholeProjectAndStoresNothing) {
  Open(kR710V4);
  Form().checks[kComplete] = 0;
  session->OnCompleteClicked();
  Form().checks[kTestOnSend] = 0;
  Form().checks[kAutoSwitch] = 0;
  session->OnReceive();
  EXPECT_EQ(prompt.asked[0].text, "Receive project from terminal?");
  // The speed step still runs because SetUp left the speed as not set by hand, while the cleared
  // automatic switch keeps TF and RU out.
  EXPECT_EQ(g_roads.calls, (std::vector<std::string>{"BS", "receive"}));
  EXPECT_EQ(g_roads.options.complete, 1);
  EXPECT_EQ(g_roads.options.blocks, 1);
  EXPECT_EQ(Form().Check(kComplete), 1);
  EXPECT_EQ(Form().caption, "Receive Project1");
  EXPECT_EQ(GetTransferOptionMemory().options.complete, 1);
  EXPECT_EQ(view.hints, (std::vector<int>{10, 4, 8}));
  // The received project is the document's now, not saved yet.
  EXPECT_TRUE(view.modified);
  // A failed receive leaves the flag alone.
  view.modified = false;
  g_roads.result = false;
  session->OnReceive();
  EXPECT_FALSE(view.modified);
  EXPECT_EQ(Form().Text(kStatus), "Transmission error");
  // The test-on-send box is stored when the dialog goes.
  session.reset();
  EXPECT_EQ(GetTransferOptionMemory().testOnSend, 0);
}

// Both starting values are tried, since a verify that always set the flag or always cleared it
// would pass with one of them.
TEST_F(TransferLogic, VerifyKeepsTheDocumentsFlag) {
  Open(kR710V4);
  for (bool modified : {false, true}) {
    view.modified = modified;
    prompt.asked.clear();
    session->OnVerify();
    EXPECT_EQ(view.modified, modified);
    EXPECT_EQ(Form().caption, "Verify Project1");
    // Equal: the verify log says so.
    ASSERT_FALSE(prompt.asked.empty());
    EXPECT_EQ(prompt.asked.back().text, "No differences found");
  }
  // A failed verify reports through a message too, with the status text in place of the result.
  // The failure reason is empty here, so no second line follows.
  g_roads.result = false;
  prompt.asked.clear();
  session->OnVerify();
  ASSERT_FALSE(prompt.asked.empty());
  EXPECT_EQ(prompt.asked.back().text, "Transmission error");
  EXPECT_EQ(prompt.asked.back().caption, "Verify Error");
}

TEST_F(TransferLogic, WithoutTheProjectsRoadsNothingIsOffered) {
  // Must come before Open, so the session finds no roads when it enables its buttons. TearDown
  // still puts back the roads that SetUp saved.
  InstallProjectTransferRoads({});
  Open(kR710V4);
  for (int id : {kSend, kReceive, kVerify}) EXPECT_FALSE(Form().Enabled(id)) << id;
  EXPECT_TRUE(Form().Enabled(kSettings));
  // Called directly although the button is disabled: the handler itself must also stop, and do so
  // before it asks the user anything.
  session->OnSend();
  EXPECT_TRUE(prompt.asked.empty());
}

TEST_F(TransferLogic, APortThatDoesNotOpenEndsTheDialog) {
  Profile::App().WriteProfileString("Serial ports", "COM2", "/nonexistent/jvq-line");
  Port().JVPort().SetValue(2);
  EXPECT_TRUE(root->CreateProjectFor(kTestTerminal, DriverIdentity("test_drv", "TEST", "TEST-PLC")));
  // Uses a session of its own because the helper expects OnTimer to succeed. Here Open still
  // returns true, and the port is first tried on the timer.
  TransferSession s(*root, view);
  ASSERT_TRUE(s.Open());
  EXPECT_FALSE(s.OnTimer());
  EXPECT_EQ(view.ended, 2);
  ASSERT_EQ(prompt.asked.size(), 1u);
  EXPECT_EQ(prompt.asked[0].text, "Failed to open port");
  EXPECT_EQ(prompt.asked[0].caption, "Port Error");
}

TEST_F(TransferLogic, StatusTextsCountsAndVersion) {
  Open(kR710V4);
  TransferFrame& frame = *session->Frame();
  struct Case {
    uint32_t done;
    const char* kb;
  };
  // Bytes are shown in units of 1024, rounded up: 2047 and 2048 both give 2, one byte more gives
  // 3, and 0 stays 0.
  for (const Case& c : {Case{2047, "2"}, Case{2048, "2"}, Case{2049, "3"}, Case{0, "0"}}) {
    frame.SetDoneBytes(c.done);
    session->UpdateStatus();
    EXPECT_EQ(Form().Text(kByteCount), c.kb) << c.done;
  }
  // The numbers differ on purpose of the checks below: a sorting status must show the display
  // number 14 and not the current block 12, and a driver load its own 40.
  frame.SetCurrentBlockNumber(12);
  frame.SetDisplayNumber(14);
  frame.SetItemText("PUMP");
  frame.SetDriverPercent(40);
  struct Status {
    int32_t status;
    const char* text;
  };
  const Status statuses[] = {{TransferStatus::Block, "Block 12"},
                             {TransferStatus::SortingBlock, "Sorting block 14"},
                             {TransferStatus::Symbols, "Symbols PUMP"},
                             {TransferStatus::DriverLoad, "Driver load 40 %"},
                             {TransferStatus::Aborted, "Transmission aborted"}};
  for (const Status& s : statuses) {
    frame.SetStatus(s.status);
    session->UpdateStatus();
    EXPECT_EQ(Form().Text(kStatus), s.text);
  }
  // "R50 " goes from the identity, once.
  frame.SetIdentityFields("R50 R50 V1.00", "2.1");
  session->UpdateStatus();
  EXPECT_EQ(Form().Text(kVersion), "2.1 R50 V1.00");
  frame.SetInfoText("paldor.drv");
  session->UpdateStatus();
  EXPECT_EQ(Form().Text(kInfo), "paldor.drv");
}

// A failed road shows the engine's reason under its status, and the next
// road starts without it; a failed login is the status, not its step.
TEST_F(TransferLogic, AFailureShowsTheEnginesReason) {
  Open(kR710V4);
  Form().checks[kTestOnSend] = 0;
  Form().checks[kAutoSwitch] = 0;
  prompt.answer = PromptAnswer::Yes;
  g_roads.result = false;
  g_roads.failure = "The driver library paldor carries generated driver images only; no driver was downloaded";
  session->OnSend();
  EXPECT_EQ(Form().Text(kStatus), "Transmission error");
  EXPECT_EQ(Form().Text(kInfo), g_roads.failure);
  prompt.asked.clear();
  session->OnVerify();
  ASSERT_FALSE(prompt.asked.empty());
  EXPECT_EQ(prompt.asked.back().text, "Transmission error\n" + g_roads.failure);
  // The failure text stays in the log, but Road no longer hands it to the frame. An empty info
  // line therefore proves that the session dropped the earlier reason.
  g_roads.result = true;
  session->OnSend();
  EXPECT_EQ(Form().Text(kStatus), "Ready");
  EXPECT_EQ(Form().Text(kInfo), "");

  // Nothing listens on the terminal's port.
  Port().SetTCPIP(true);
  DProject* project = GetCurrentProject();
  project->TCPIPAdress().Set("127.0.0.1");
  project->TCPIPTransferPort().Set(1);
  project->TCPIPQOVCtrlPort().Set(1);
  // The login has to be accepted, or the send would end there and never reach the connection that
  // is meant to fail.
  view.acceptLogin = true;
  prompt.asked.clear();
  // The earlier roads of this test are still in the log, so the count is compared with its value
  // before the send.
  const size_t calls = g_roads.calls.size();
  session->OnSend();
  EXPECT_EQ(g_roads.calls.size(), calls);
  EXPECT_EQ(Form().Text(kStatus), "Transmission error");
  ASSERT_FALSE(prompt.asked.empty());
  EXPECT_EQ(Form().Text(kInfo), prompt.asked.front().text);
}

TEST_F(TransferLogic, ProgressIsDrawnWhenItChanges) {
  Open(kTestTerminal);
  // Drops what was drawn while the session opened, so the list holds just the four calls below.
  view.bars.clear();
  session->DrawProgress(50, false);
  session->DrawProgress(50, false);
  session->DrawProgress(150, false);
  session->DrawProgress(100, true);
  // Four calls leave three bars: the second 50 changes nothing, 150 is cut to 100, and the last
  // 100 is drawn again because true forces it.
  EXPECT_EQ(view.bars, (std::vector<int>{50, 100, 100}));
  EXPECT_EQ(Form().Text(kPercent), "100%");
}

// The helper would create a project, so the session is made by hand. Open has to refuse without
// asking the user, and OnTimer is never reached.
TEST_F(TransferLogic, WithoutAProjectTheDialogEnds) {
  SetCurrentProject(nullptr);
  TransferSession s(*root, view);
  EXPECT_FALSE(s.Open());
  EXPECT_TRUE(prompt.asked.empty());
}

}  // namespace
