// A project sent to, received from and verified against the terminal
// simulator over a pseudo-terminal and over loopback TCP/IP: what arrives is
// what was sent, a changed record shows in the verify log, a stop or a
// silent terminal leaves the project as it was.

#include <string>

#include "codec/setup/SetupCodecSupport.h"
#include "comm/TransferFrame.h"
#include "model/contents/AlarmContainer.h"
#include "model/contents/BlockContainer.h"
#include "model/contents/DocHeader.h"
#include "model/contents/KeyContainer.h"
#include "model/contents/LEDContainer.h"
#include "model/contents/ProjectAccess.h"
#include "model/core/ErrorText.h"
#include "model/project/ProjectFile.h"
#include "support/TerminalSimulator.h"
#include "support/TerminalSimulatorClock.h"
#include "terminal/setup/DPortSel.h"
#include "terminal/setup/DSetup.h"
#include "tests/model/project/ProjectFixture.h"

namespace projecttest {
namespace {

// A terminal that loads drivers and whose codec families are all built.
constexpr int kR600V4 = 17;

// Stops the transfer once the receive has begun.
class StopAtBlocks : public TransferProgressSink {
 public:
  void UpdateTransferStatus(TransferFrame& frame) override {
    if (frame.GetDirection() == 2 && frame.GetStatus() >= TransferStatus::ProjectInformation &&
        frame.GetStatus() < TransferStatus::TransmissionReady)
      frame.Abort();
  }
};

// The verify log's lines, for failure messages.
std::string LogText() {
  std::string text;
  VerifyLog* log = GetVerifyLog();
  for (int i = 0; log && i < log->GetCount(); ++i) {
    std::string objectText, message;
    DBase* object = nullptr;
    log->GetAt(i, objectText, message, object);
    text += objectText + ": " + message + "\n";
  }
  return text;
}

class ProjectTransferLine : public ProjectTest {
 protected:
  void SetUp() override {
    ProjectTest::SetUp();
    RegisterSetupCodecFamilies();
    Clock::Install(&fast);
    project = NewProject();
    ReplaceCurrentProject(project.get());
    ProjectAccess* access = ProjectAccess::Find(project.get());
    access->GetLEDContainer()->GetOrCreateLED(3)->IO().FromString("M3");
    access->GetKeyContainer()->GetOrCreateKey(2)->IO().FromString("M20");
    DAlarm alarm;
    alarm.GroupName().Set("DEFAULT");
    alarm.IOActive().FromString("M77");
    access->GetAlarmContainer()->AppendAlarm(alarm);
    // The controller on RS-422: its resource code in the record (1) is
    // another port's code, so the received selection must be converted.
    access->GetSetup()->GetPortSel()->SetPortForFunction(portfunction::kController, portcode::kRS422);
    project->Uid().Set("operator");
    project->TCPIPAdress().Set("127.0.0.1");
    project->RecomputeSize();
    terminal.name = project->GetTerminal()->GetFullName();
    simulator.PlayProjectTerminal(terminal);
  }
  void TearDown() override {
    ReplaceCurrentProject(nullptr);
    project.reset();
    ProjectTest::TearDown();
  }
  // The engine of the project's terminal on the pseudo-terminal.
  std::unique_ptr<TransferFrame> SerialFrame() {
    const std::string device = simulator.OpenPseudoTerminal();
    Profile::App().WriteProfileString("Serial ports", "COM3", device);
    std::unique_ptr<TransferFrame> frame = project->GetTerminal()->CreateTransferFrame();
    EXPECT_TRUE(frame->OpenSerial(2, 115200, 'N', 8, 1));
    project->PrepareTransfer(nullptr, *frame);
    frame->SetTimeout(1500);
    return frame;
  }
  std::string Bytes(DProject& p) { return ProjectFileBytes(p, ProjectFileKind::Binary); }
  // A project as the project settings make a new one: its members, bound
  // to the terminal and the test driver, the setup at the terminal's
  // defaults (its network services with it) and the driver's configuration
  // taken into the project.
  static std::unique_ptr<DProject> NewProject() {
    const DriverIdentity identity("test_drv", "TEST", "TEST-PLC");
    auto p = std::make_unique<DProject>(kR600V4, identity);
    EXPECT_TRUE(p->CreateMembers());
    ReplaceCurrentProject(p.get());
    p->SetHardware(kR600V4, identity);
    ProjectAccess::Find(p.get())->GetSetup()->Reset();
    p->GetServices()->LoadDriverConfig();
    return p;
  }

  AcceleratedClock fast{10};
  TerminalSimulator simulator{4};
  TerminalSimulator::ProjectTerminal terminal;
  std::unique_ptr<DProject> project;
  TransferOptions options;
};

TEST_F(ProjectTransferLine, SentProjectComesBackEqualAndVerifiesAgainstTheTerminal) {
  auto frame = SerialFrame();
  ASSERT_TRUE(project->TransferToTerminal(*frame, options)) << frame->GetStatus() << frame->GetErrorMessage();
  EXPECT_GT(simulator.GetKeptRecordCount(), 3u);

  // Received into a second project of the same hardware.
  std::unique_ptr<DProject> received = NewProject();
  DProject& other = *received;
  ReplaceCurrentProject(&other);
  // What the terminal keeps none of stays the receiving project's own.
  other.Uid().Set("somebody");
  other.LineWidth().Set(3);
  other.ColorScheme().Set("Night");
  auto* header = dynamic_cast<DDocHeader*>(other.GetMember(DProject::kDocHeader));
  ASSERT_NE(header, nullptr);
  header->m_DrawNo.Set("D-4711");
  ASSERT_TRUE(other.TransferFromTerminal(*frame, options)) << frame->GetStatus();
  EXPECT_EQ(frame->GetStatus(), TransferStatus::Ready);
  EXPECT_EQ(other.LineWidth().Get(), 3u);
  EXPECT_EQ(other.ColorScheme().Get(), "Night");
  EXPECT_EQ(header->m_DrawNo.Get(), "D-4711");
  other.LineWidth().Set(project->LineWidth().Get());
  other.ColorScheme().Set(project->ColorScheme().Get());
  header->m_DrawNo.Set("");
  ReplaceCurrentProject(project.get());
  StartVerifyLog();
  SetVerifyReporting(true);
  EXPECT_TRUE(project->CompareMembers(other)) << LogText();
  SetVerifyReporting(false);
  // The login is the receiving project's own.
  EXPECT_EQ(other.Uid().Get(), "somebody");

  // Verify against the same terminal: equal.
  StartVerifyLog();
  SetVerifyReporting(true);
  EXPECT_TRUE(project->VerifyWithTerminal(*frame, options));
  SetVerifyReporting(false);
  EXPECT_EQ(GetVerifyLog()->GetCount(), 0) << LogText();

  // One changed record: different, and the log names the object.
  ASSERT_TRUE(simulator.ReplaceInKeptRecords("M77", "M78"));
  StartVerifyLog();
  SetVerifyReporting(true);
  EXPECT_FALSE(project->VerifyWithTerminal(*frame, options));
  SetVerifyReporting(false);
  ASSERT_GT(GetVerifyLog()->GetCount(), 0);
  bool named = false;
  for (int i = 0; i < GetVerifyLog()->GetCount(); ++i) {
    std::string objectText, message;
    DBase* object = nullptr;
    GetVerifyLog()->GetAt(i, objectText, message, object);
    named = named || message.find("M78") != std::string::npos || message.find("M77") != std::string::npos;
  }
  EXPECT_TRUE(named);
  ClearVerifyLog();
}

TEST_F(ProjectTransferLine, StopDuringReceiveLeavesTheProjectAsItWas) {
  auto frame = SerialFrame();
  ASSERT_TRUE(project->TransferToTerminal(*frame, options));
  // The terminal now holds a project with another alarm.
  ASSERT_TRUE(simulator.ReplaceInKeptRecords("M77", "M79"));
  const std::string before = Bytes(*project);
  StopAtBlocks stop;
  frame->SetProgressSink(&stop);
  simulator.ClearReceived();
  EXPECT_FALSE(project->TransferFromTerminal(*frame, options));
  EXPECT_EQ(frame->GetStatus(), TransferStatus::Aborted);
  EXPECT_TRUE(Bytes(*project) == before);
  // The terminal was told the end of transmission.
  ASSERT_TRUE(simulator.WaitForReceived(1, 2000));
  bool eot = false;
  for (const auto& entry : simulator.GetReceived()) eot = eot || entry.kindName == "EOT";
  EXPECT_TRUE(eot);
}

TEST_F(ProjectTransferLine, SilentTerminalTimesOut) {
  TerminalSimulator quiet;  // a terminal that never answers
  quiet.QueueReplies(std::vector<TerminalSimulator::Reply>(64, TerminalSimulator::Reply::Silent));
  Profile::App().WriteProfileString("Serial ports", "COM4", quiet.OpenPseudoTerminal());
  std::unique_ptr<TransferFrame> frame = project->GetTerminal()->CreateTransferFrame();
  ASSERT_TRUE(frame->OpenSerial(3, 115200, 'N', 8, 1));
  project->PrepareTransfer(nullptr, *frame);
  frame->SetTimeout(200);
  const std::string before = Bytes(*project);
  EXPECT_FALSE(project->TransferFromTerminal(*frame, options));
  EXPECT_EQ(frame->GetStatus(), TransferStatus::TimeOut);
  EXPECT_TRUE(Bytes(*project) == before);
  EXPECT_FALSE(project->TransferToTerminal(*frame, options));
  EXPECT_EQ(frame->GetStatus(), TransferStatus::TimeOut);
}

TEST_F(ProjectTransferLine, SendAndReceiveOverTcpWithTheLoginAndACutFrame) {
  TerminalSimulator::LoginConfig login;
  const uint16_t control = simulator.OpenControlPort(login);
  const uint16_t transfer = simulator.OpenTransferPort(false);
  project->TCPIPTransferPort().Set(transfer);
  project->TCPIPQOVCtrlPort().Set(control);
  auto open = [&](TransferFrame& frame) {
    return frame.OpenTcp("127.0.0.1", transfer, control, true, login.userName, login.password);
  };
  std::unique_ptr<TransferFrame> frame = project->GetTerminal()->CreateTransferFrame();
  project->PrepareTransfer(nullptr, *frame);
  frame->SetTimeout(1500);
  ASSERT_EQ(open(*frame), 0);
  ASSERT_TRUE(project->TransferToTerminal(*frame, options)) << frame->GetStatus();
  EXPECT_TRUE(frame->CloseTcpSession());

  // The line cuts the third frame of the playback; the terminal repeats it.
  simulator.CutPlaybackFrame(2);
  std::unique_ptr<DProject> received = NewProject();
  DProject& other = *received;
  ReplaceCurrentProject(&other);
  other.PrepareTransfer(nullptr, *frame);
  frame->SetTimeout(1500);
  ASSERT_EQ(open(*frame), 0);
  ASSERT_TRUE(other.TransferFromTerminal(*frame, options)) << frame->GetStatus();
  EXPECT_TRUE(frame->CloseTcpSession());
  ReplaceCurrentProject(project.get());
  EXPECT_TRUE(project->CompareMembers(other));
  ASSERT_TRUE(simulator.WaitForLogins(4, 2000));
  const auto logins = simulator.GetLogins();
  EXPECT_EQ(logins[0].command, "SWITCH_TO_TR");
  EXPECT_EQ(logins[1].command, "SWITCH_TO_RUN");
}

}  // namespace
}  // namespace projecttest
