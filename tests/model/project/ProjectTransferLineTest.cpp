// A project sent to, received from and verified against the terminal
// simulator over a pseudo-terminal and over loopback TCP/IP: what arrives is
// what was sent, a changed record shows in the verify log, a stop or a
// silent terminal leaves the project as it was.

#include <algorithm>
#include <string>
#include <vector>

#include "codec/setup/SetupCodecSupport.h"
#include "comm/TransferFrame.h"
#include "model/blocks/DGraphicBlock.h"
#include "model/blocks/graphic/CharacterFields.h"
#include "model/contents/AlarmContainer.h"
#include "model/contents/AlarmGroup.h"
#include "model/contents/AlarmGroupContainer.h"
#include "model/contents/BlockDiagramSettings.h"
#include "model/contents/BlockContainer.h"
#include "model/contents/DocHeader.h"
#include "model/contents/IONaming.h"
#include "model/contents/KeyContainer.h"
#include "model/contents/LEDContainer.h"
#include "model/contents/ProjectAccess.h"
#include "model/contents/TextStrip.h"
#include "model/core/ErrorText.h"
#include "model/project/ProjectFile.h"
#include "support/RecordingFrame.h"
#include "support/TerminalSimulator.h"
#include "support/TerminalSimulatorClock.h"
#include "terminal/setup/DPortSel.h"
#include "terminal/setup/DSetup.h"
#include "terminal/setup/network/DSetupNetServices.h"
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
  static std::unique_ptr<DProject> NewProject(int type = kR600V4) {
    const DriverIdentity identity("test_drv", "TEST", "TEST-PLC");
    auto p = std::make_unique<DProject>(type, identity);
    EXPECT_TRUE(p->CreateMembers());
    ReplaceCurrentProject(p.get());
    p->SetHardware(type, identity);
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
  EXPECT_TRUE(project->CompareMembers(other)) << VerifyLogText();
  SetVerifyReporting(false);
  // The login is the receiving project's own.
  EXPECT_EQ(other.Uid().Get(), "somebody");

  // Verify against the same terminal: equal.
  StartVerifyLog();
  SetVerifyReporting(true);
  EXPECT_TRUE(project->VerifyWithTerminal(*frame, options));
  SetVerifyReporting(false);
  EXPECT_EQ(GetVerifyLog()->GetCount(), 0) << VerifyLogText();

  // One changed record: different, and the log names the object.
  ASSERT_TRUE(simulator.ReplaceInKeptRecords("M77", "M78"));
  StartVerifyLog();
  SetVerifyReporting(true);
  EXPECT_FALSE(project->VerifyWithTerminal(*frame, options));
  SetVerifyReporting(false);
  ASSERT_GT(GetVerifyLog()->GetCount(), 0);
  DContainer::Position first;
  DBase* sentAlarm = ProjectAccess::Find(project.get())->GetAlarmContainer()->GetFirstChild(first);
  bool named = false;
  for (int i = 0; i < GetVerifyLog()->GetCount(); ++i) {
    std::string objectText, message;
    DBase* object = nullptr;
    GetVerifyLog()->GetAt(i, objectText, message, object);
    named = named || (object == sentAlarm && objectText.rfind("Alarm", 0) == 0 && message == "IOActive:[M77] != [M78]");
  }
  EXPECT_TRUE(named) << VerifyLogText();
  ClearVerifyLog();
}

// A verify compares the terminal's project with a copy of the open one and
// leaves the open one as it was, byte for byte, over the line and over
// TCP/IP: on a model of every family and on every model whose setup holds
// network services (a new project lists them in the reverse order of their
// type ids, which a comparison walks them in).
TEST_F(ProjectTransferLine, AVerifyLeavesTheProjectByteForByte) {
  std::vector<std::string> families;
  int withServices = 0, tried = 0;
  TerminalListEntry entry;
  for (int i = 0; GetTerminalListEntry(i, entry); ++i) {
    std::unique_ptr<DProject> open = NewProject(entry.typeNumber);
    TerminalModel* terminal = open->GetTerminal();
    if (!terminal || !terminal->GetDBlockCodec() || !terminal->SupportsTransferOptionA()) continue;
    DSetupNetServices* services = ProjectAccess::Find(open.get())->GetSetup()->GetNetServices();
    const bool listed = services && services->GetChildCount() > 1;
    const std::string family = terminal->GetFamilyName();
    const bool newFamily = std::find(families.begin(), families.end(), family) == families.end();
    if (!newFamily && !listed) continue;
    if (newFamily) families.push_back(family);
    if (listed) ++withServices;
    ++tried;
    SCOPED_TRACE(terminal->GetFullName());
    TerminalSimulator line{terminal->CreateTransferFrame()->GetRecordNumberWidth()};
    TerminalSimulator::ProjectTerminal player;
    player.name = terminal->GetFullName();
    line.PlayProjectTerminal(player);
    Profile::App().WriteProfileString("Serial ports", "COM3", line.OpenPseudoTerminal());
    TerminalSimulator::LoginConfig login;
    const uint16_t control = line.OpenControlPort(login);
    const uint16_t transfer = line.OpenTransferPort(false);
    for (const bool tcp : {false, true}) {
      SCOPED_TRACE(tcp ? "TCP/IP" : "serial");
      // A project of its own on each channel, as a new one lists it.
      if (tcp) {
        open = NewProject(entry.typeNumber);
        terminal = open->GetTerminal();
      }
      std::unique_ptr<TransferFrame> frame = terminal->CreateTransferFrame();
      auto connect = [&] {
        open->PrepareTransfer(nullptr, *frame);
        frame->SetTimeout(1500);
        return tcp ? frame->OpenTcp("127.0.0.1", transfer, control, true, login.userName, login.password) == 0
                   : frame->OpenSerial(2, 115200, 'N', 8, 1);
      };
      open->RecomputeSize();
      ASSERT_TRUE(connect());
      ASSERT_TRUE(open->TransferToTerminal(*frame, options)) << frame->GetErrorMessage();
      if (tcp) { EXPECT_TRUE(frame->CloseTcpSession()); }
      const std::string before = Bytes(*open);
      ASSERT_TRUE(connect());
      StartVerifyLog();
      SetVerifyReporting(true);
      open->VerifyWithTerminal(*frame, options);
      SetVerifyReporting(false);
      EXPECT_EQ(frame->GetStatus(), TransferStatus::Ready);
      if (tcp) { EXPECT_TRUE(frame->CloseTcpSession()); }
      EXPECT_TRUE(Bytes(*open) == before);
      ClearVerifyLog();
    }
    ReplaceCurrentProject(project.get());
  }
  EXPECT_GE(families.size(), 10u);
  EXPECT_GE(withServices, 3);
  EXPECT_GE(tried, 13);
}

// The port selection travels in the setup record as the terminal's resource
// codes and is converted back after every receive that carried it, on
// every terminal whose record holds it: received, it names the same ports
// and is sent again as it was.
TEST_F(ProjectTransferLine, EveryTerminalGetsItsPortSelectionBack) {
  for (const int type : {9, 10, 13, 36}) {
    std::unique_ptr<DProject> sent = NewProject(type);
    ASSERT_NE(sent->GetTerminal(), nullptr) << type;
    DPortSel* ports = ProjectAccess::Find(sent.get())->GetSetup()->GetPortSel();
    ASSERT_NE(ports, nullptr) << type;
    // Away from the default, which a receive that read nothing would keep.
    const int32_t other = ports->GetPort(portfunction::kController) == portcode::kRS422 ? portcode::kRS232 : portcode::kRS422;
    ASSERT_EQ(ports->SetPortForFunction(portfunction::kController, other), 1) << type;
    ASSERT_EQ(ports->GetPort(portfunction::kController), other) << type;
    sent->RecomputeSize();
    TerminalSimulator line{4};
    TerminalSimulator::ProjectTerminal player;
    player.name = sent->GetTerminal()->GetFullName();
    line.PlayProjectTerminal(player);
    const std::string device = line.OpenPseudoTerminal();
    Profile::App().WriteProfileString("Serial ports", "COM3", device);
    std::unique_ptr<TransferFrame> frame = sent->GetTerminal()->CreateTransferFrame();
    ASSERT_TRUE(frame->OpenSerial(2, 115200, 'N', 8, 1));
    sent->PrepareTransfer(nullptr, *frame);
    frame->SetTimeout(1500);
    ASSERT_TRUE(sent->TransferToTerminal(*frame, options)) << type << " " << frame->GetErrorMessage();
    std::unique_ptr<DProject> received = NewProject(type);
    ASSERT_TRUE(received->TransferFromTerminal(*frame, options)) << type << " " << frame->GetStatus();
    DPortSel* got = ProjectAccess::Find(received.get())->GetSetup()->GetPortSel();
    ASSERT_NE(got, nullptr) << type;
    EXPECT_FALSE(got->HoldsResourceCodes()) << type;
    for (int f = 1; f <= portfunction::kCount; ++f) EXPECT_EQ(got->GetPort(f), ports->GetPort(f)) << type << " " << f;
    // The whole setup record goes out again as it came.
    RecordingFrame first, again;
    ASSERT_TRUE(ProjectAccess::Find(sent.get())->GetSetup()->SendRecord(first)) << type;
    ASSERT_TRUE(ProjectAccess::Find(received.get())->GetSetup()->SendRecord(again)) << type;
    ASSERT_FALSE(first.GetRecords().empty());
    ASSERT_FALSE(again.GetRecords().empty());
    EXPECT_EQ(again.GetRecords().front().Fields(), first.GetRecords().front().Fields()) << type;
    ReplaceCurrentProject(project.get());
  }
}

// What the terminal stores nothing of stays the receiving project's own, and
// a received alarm banner names its group by the group's place in the list.
TEST_F(ProjectTransferLine, ReceiveKeepsWhatTheTerminalDoesNotStore) {
  ProjectAccess* access = ProjectAccess::Find(project.get());
  DAlarmGroupContainer* groups = access->GetAlarmGroupContainer();
  ASSERT_EQ(groups->GetChildCount(), 1);  // "DEFAULT"
  for (const char* name : {"PUMPS", "TANKS"}) {
    DAlarmGroup group;
    group.GroupName().Set(name);
    groups->AddGroup(group);
  }
  auto* plant = dynamic_cast<DGraphicBlock*>(access->GetBlockContainer()->GetOrCreateBlock(2, true));
  ASSERT_NE(plant, nullptr);
  plant->Name().FromString("PLANT");
  auto* banner = new DGrAlarmBanner;
  banner->m_GroupName.Set("TANKS");
  plant->AddTail(banner);
  project->RecomputeSize();
  auto frame = SerialFrame();
  ASSERT_TRUE(project->TransferToTerminal(*frame, options)) << frame->GetStatus() << frame->GetErrorMessage();

  std::unique_ptr<DProject> received = NewProject();
  DProject& other = *received;
  ProjectAccess* theirs = ProjectAccess::Find(&other);
  auto* own = dynamic_cast<DGraphicBlock*>(theirs->GetBlockContainer()->GetOrCreateBlock(2, true));
  ASSERT_NE(own, nullptr);
  // The block codec of this terminal carries no mail settings.
  ASSERT_FALSE(own->MailAttach().IsActive());
  own->MailAttach().Set("shift.csv");
  own->Name().FromString("OLD");
  dynamic_cast<DDocHeader*>(other.GetMember(DProject::kDocHeader))->m_DrawNo.Set("D-4711");
  auto* diagram = dynamic_cast<DBlockDiagramSettings*>(other.GetMember(DProject::kBlockDiagram));
  diagram->m_Block3DLook.Set(!diagram->m_Block3DLook.Get());
  const bool look = diagram->m_Block3DLook.Get();
  auto* strips = dynamic_cast<DTextStripContainer*>(other.GetMember(DProject::kTextStrips));
  strips->GetOrCreateStrip(1)->m_Text.Set("START");
  DIONaming lamp;
  lamp.SetAddress("M3");
  lamp.SetName("LAMP");
  dynamic_cast<DIONamingContainer*>(other.GetMember(DProject::kIONaming))->AppendNaming(lamp);
  other.Uid().Set("somebody");
  other.Pwd().Set("hidden");
  other.TCPIPTransferPort().Set(2001);
  ASSERT_TRUE(other.TransferFromTerminal(*frame, options)) << frame->GetStatus();

  auto* block = dynamic_cast<DGraphicBlock*>(theirs->GetBlockContainer()->FindBlock(2));
  ASSERT_NE(block, nullptr);
  // The names travel on this terminal: the block's is the terminal's.
  EXPECT_EQ(block->Name().ToString(), "PLANT");
  EXPECT_EQ(block->MailAttach().Get(), "shift.csv");
  ASSERT_EQ(theirs->GetAlarmGroupContainer()->GetChildCount(), 3);
  ASSERT_EQ(block->GetChildCount(), 1);
  auto* got = dynamic_cast<DGrAlarmBanner*>(block->FindChildByIndex(0));
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(got->m_GroupName.Get(), "TANKS");
  EXPECT_EQ(dynamic_cast<DDocHeader*>(other.GetMember(DProject::kDocHeader))->m_DrawNo.Get(), "D-4711");
  EXPECT_EQ(dynamic_cast<DBlockDiagramSettings*>(other.GetMember(DProject::kBlockDiagram))->m_Block3DLook.Get(), look);
  DTextStrip* strip = dynamic_cast<DTextStripContainer*>(other.GetMember(DProject::kTextStrips))->FindNumberedChild(1);
  ASSERT_NE(strip, nullptr);
  EXPECT_EQ(strip->m_Text.Get(), "START");
  auto* names = dynamic_cast<DIONamingContainer*>(other.GetMember(DProject::kIONaming));
  ASSERT_EQ(names->GetChildCount(), 1);
  EXPECT_EQ(names->GetChildAt(0)->GetName(), "LAMP");
  EXPECT_EQ(other.Uid().Get(), "somebody");
  EXPECT_EQ(other.Pwd().Get(), "hidden");
  EXPECT_EQ(other.TCPIPTransferPort().Get(), 2001u);
  ReplaceCurrentProject(project.get());
}

// A terminal of another type is refused, or taken on the user's word when
// only its version differs.
TEST_F(ProjectTransferLine, ForeignTerminalIsRefusedOrTakenOnTheUsersWord) {
  const std::string kAsk =
      "The connected terminal (4.00.01 R600 V3.10) doesn't match the selected terminaltype (R600 V4.00). "
      "Abort transfer?";
  const std::string kRefuse =
      "The connected terminal (4.00.01 R700 V4.00) doesn't match the selected terminaltype (R600 V4.00). "
      "Abort transfer!";
  const struct {
    const char* name;
    PromptAnswer answer;
    const std::string& question;
    PromptButtons buttons;
    bool sent;
  } cases[] = {
      {"R600 V3.10", PromptAnswer::No, kAsk, PromptButtons::YesNo, true},
      {"R600 V3.10", PromptAnswer::Yes, kAsk, PromptButtons::YesNo, false},
      {"R700 V4.00", PromptAnswer::Ok, kRefuse, PromptButtons::Ok, false},
  };
  auto frame = SerialFrame();
  for (const auto& c : cases) {
    terminal.name = c.name;
    simulator.PlayProjectTerminal(terminal);
    prompt.asked.clear();
    prompt.answer = c.answer;
    EXPECT_EQ(project->TransferToTerminal(*frame, options), c.sent) << c.name;
    EXPECT_EQ(frame->GetStatus(), c.sent ? TransferStatus::Ready : TransferStatus::Error) << c.name;
    ASSERT_EQ(prompt.asked.size(), 1u) << c.name;
    EXPECT_EQ(prompt.asked[0].text, c.question);
    EXPECT_EQ(prompt.asked[0].buttons, c.buttons);
  }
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
  // The engine reports its progress when its counts change or once a
  // second: the line cuts the frame after the project information, and the
  // terminal sends it again only 1500 ms later, so that the receive waits,
  // with the status past the project information, longer than a report
  // takes to come. (A receive on a fast line may otherwise end before any
  // report names a status of its own.)
  simulator.CutPlaybackFrame(1);
  EXPECT_FALSE(project->TransferFromTerminal(*frame, options));
  EXPECT_EQ(frame->GetStatus(), TransferStatus::Aborted);
  EXPECT_TRUE(Bytes(*project) == before);
  // The terminal was told the end of transmission: it may still be on its
  // way when the receive returns, so wait for each further frame.
  bool eot = false;
  for (size_t n = 1; !eot && simulator.WaitForReceived(n, 2000); ++n)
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
  // The cut frame was refused and came again whole.
  EXPECT_EQ(simulator.GetResends(), 1);
  ASSERT_TRUE(simulator.WaitForLogins(4, 2000));
  const auto logins = simulator.GetLogins();
  EXPECT_EQ(logins[0].command, "SWITCH_TO_TR");
  EXPECT_EQ(logins[1].command, "SWITCH_TO_RUN");
}

}  // namespace
}  // namespace projecttest
