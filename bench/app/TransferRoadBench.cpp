// The whole transfer road through the program: a project of many alarms is
// sent through the transfer dialog (offscreen; the project walk, the dialog's
// progress and message pump, the engine) to the terminal simulator over a
// pseudo-terminal, the same paced at 115200 baud, and loopback TCP/IP, and
// received back. Beside each figure the bare engine sends the very records
// the terminal kept (the same kinds, bodies and number) on the same channel
// in the same run, so that what the road adds per record shows; on the paced
// line the share of the line's stop-and-wait ceiling is reported too.

#include <benchmark/benchmark.h>

#include <QApplication>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/CommunicationParametersDialog.h"
#include "app/Document.h"
#include "app/ProgramSetup.h"
#include "app/TransferDialog.h"
#include "comm/SIO.h"
#include "comm/TransferFrame.h"
#include "model/contents/AlarmContainer.h"
#include "model/contents/Main.h"
#include "model/contents/ProjectAccess.h"
#include "model/core/DProject.h"
#include "platform/Profile.h"
#include "support/ModelTestState.h"
#include "support/ProjectTestHardware.h"
#include "support/QtTestApplication.h"
#include "support/TerminalSimulator.h"
#include "support/TestProfile.h"
#include "terminal/models/TerminalModel.h"
#include "terminal/setup/DJVPort.h"

namespace {

constexpr int kR700V4 = 23;
constexpr int kAlarms = 2000;
// 115200 baud, ten bits a byte.
constexpr double kLineBytesPerSecond = 11520.0;
constexpr size_t kAnswerBytes = 6;

double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The dialog as the user has it, but the TCP/IP login answered at once.
class BenchDialog : public TransferDialog {
 public:
  using TransferDialog::TransferDialog;
  bool AskTcpLogin(DProject&, bool, std::string& password) override {
    password = "secret";
    return true;
  }
};

// The program around the dialog: classes, profile, hardware, a document.
struct Program {
  Program() {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    uitest::EnsureApplication();
    EnsureScratchProfile();
    RegisterProgramTypes();
    InstallProjectTransferWalks();
    testsupport::ResetDataModelModes();
    DriverIdentity("test_drv", "TEST", "TEST-PLC").SaveAsDefault();
    root = std::make_unique<DMain>();
  }
  ~Program() {
    tmpl->CloseAllDocumentsWithoutAsking();
    tmpl.reset();
    root.reset();
  }
  DJVPort& Port() { return *dynamic_cast<DJVPort*>(root->GetPort()); }
  // A project of many alarms, each its own record.
  CJVWinDoc* NewDocument() {
    if (!root->CreateProjectFor(kR700V4, DriverIdentity("test_drv", "TEST", "TEST-PLC"))) return nullptr;
    CJVWinDoc* doc = tmpl->OpenDocumentFile(nullptr, true);
    if (!doc) return nullptr;
    DAlarmContainer* alarms = ProjectAccess::Find(doc->GetProject())->GetAlarmContainer();
    for (int i = 0; i < kAlarms; ++i) {
      DAlarm alarm;
      alarm.GroupName().Set("DEFAULT");
      alarm.IOActive().FromString("M" + std::to_string(100 + i));
      alarms->AppendAlarm(alarm);
    }
    doc->GetProject()->RecomputeSize();
    return doc;
  }

  testsupport::ProjectTestHardware hardware;
  testsupport::DefaultAnswerPrompt prompt;
  std::unique_ptr<DMain> root;
  std::unique_ptr<CJVDocTemplate> tmpl = std::make_unique<CJVDocTemplate>();
};

// The bare engine sends the records the terminal kept, each acknowledged
// before the next; seconds, negative when one was refused.
double BareSend(TransferFrame& frame, const std::vector<TerminalSimulator::KeptRecord>& records) {
  frame.Reset();
  frame.SetTimeout(4000);
  frame.SetMaxRetries(3);
  const auto start = std::chrono::steady_clock::now();
  for (const auto& r : records) {
    frame.BeginRecord(TransferFrame::GetKindFromName(r.kindName));
    frame.SetRecordNumber(r.number);
    if (!r.body.empty()) frame.WriteBytes(reinterpret_cast<const uint8_t*>(r.body.data()), r.body.size());
    if (!frame.EndRecord(0, false)) return -1;
  }
  return SecondsSince(start);
}

size_t WireBytes(const std::vector<TerminalSimulator::KeptRecord>& records, int header) {
  size_t n = 0;
  for (const auto& r : records) n += r.body.size() + static_cast<size_t>(header) + 3 + kAnswerBytes;
  return n;
}

// The seconds from the first to the last frame of a form that the terminal
// received: the record phase of a transfer without its connect, login and
// fixed waits (records on a send, the program's answers on a receive).
double PhaseSeconds(const std::vector<TerminalSimulator::Entry>& received, TerminalSimulator::Entry::Form form,
                    size_t& count) {
  const TerminalSimulator::Entry* first = nullptr;
  const TerminalSimulator::Entry* last = nullptr;
  count = 0;
  for (const auto& e : received) {
    if (e.form != form) continue;
    if (!first) first = &e;
    last = &e;
    ++count;
  }
  return first && count > 1 ? std::chrono::duration<double>(last->at - first->at).count() : 0;
}

enum class Channel { PseudoTerminal, PacedLine, Tcp };

void Road(benchmark::State& state, Channel channel) {
  Program program;
  CJVWinDoc* doc = program.NewDocument();
  if (!doc) return state.SkipWithError("no project");
  DProject* project = doc->GetProject();
  std::unique_ptr<TransferFrame> probe = project->GetTerminal()->CreateTransferFrame();
  TerminalSimulator simulator(probe->GetRecordNumberWidth());
  TerminalSimulator::ProjectTerminal identity;
  identity.name = project->GetTerminal()->GetFullName();
  simulator.PlayProjectTerminal(identity);
  const bool tcp = channel == Channel::Tcp;
  program.Port().SetTCPIP(tcp);
  program.Port().JVPort().SetValue(1);
  program.Port().Baudrate().Set(115200);
  SetSpeedSetManually(true);
  if (tcp) {
    TerminalSimulator::LoginConfig login;
    project->TCPIPAdress().Set("127.0.0.1");
    project->Uid().Set(login.userName);
    project->TCPIPQOVCtrlPort().Set(simulator.OpenControlPort(login));
    project->TCPIPTransferPort().Set(simulator.OpenTransferPort(false));
  } else {
    if (channel == Channel::PacedLine) simulator.SetLineRate(115200);
    Profile::App().WriteProfileString("Serial ports", "COM1", simulator.OpenPseudoTerminal());
  }
  for (auto _ : state) {
    BenchDialog dlg(*program.root, doc);
    if (!dlg.Start() || !dlg.Session().OnTimer()) return state.SkipWithError("the dialog did not start");
    using namespace transferctl;
    dlg.Session().Form().checks[kTestOnSend] = 0;
    dlg.Session().Form().checks[kAutoSwitch] = tcp ? 1 : 0;
    dlg.ShowForm();
    simulator.ClearReceived();
    auto start = std::chrono::steady_clock::now();
    dlg.Session().OnSend();
    const double send = SecondsSince(start);
    if (dlg.Session().Form().Text(kStatus) != "Ready") return state.SkipWithError("the send failed");
    size_t sentFrames = 0, answers = 0;
    const double sendPhase = PhaseSeconds(simulator.GetReceived(), TerminalSimulator::Entry::Form::Record, sentFrames);
    const std::vector<TerminalSimulator::KeptRecord> kept = simulator.GetKeptRecords();
    simulator.ClearReceived();
    start = std::chrono::steady_clock::now();
    dlg.Session().OnReceive();
    const double receive = SecondsSince(start);
    if (dlg.Session().Form().Text(kStatus) != "Ready") return state.SkipWithError("the receive failed");
    const double receivePhase = PhaseSeconds(simulator.GetReceived(), TerminalSimulator::Entry::Form::Answer, answers);

    // The bare engine on the same channel.
    double bare = 0;
    TransferFrameStandard frame;
    if (tcp) {
      if (frame.OpenTcp("127.0.0.1", static_cast<uint16_t>(project->TCPIPTransferPort().Get()),
                        static_cast<uint16_t>(project->TCPIPQOVCtrlPort().Get()), true, "operator", "secret") != 0)
        return state.SkipWithError("the bare engine cannot connect");
    } else {
      auto sio = std::make_unique<PollingSIO>();
      if (!sio->OpenDevice(Profile::App().GetProfileString("Serial ports", "COM1", ""), 115200, 'N', 8, 1))
        return state.SkipWithError("the bare engine cannot open the line");
      frame.SetIO(std::move(sio));
    }
    bare = BareSend(frame, kept);
    if (tcp) frame.CloseTcpSession();
    if (bare < 0) return state.SkipWithError("the bare engine's record was refused");

    const double records = static_cast<double>(kept.size());
    const double ceiling = WireBytes(kept, frame.GetHeaderLength()) / kLineBytesPerSecond;
    state.counters["records"] = records;
    state.counters["send_records_per_s"] = records / send;
    state.counters["receive_records_per_s"] = records / receive;
    state.counters["bare_records_per_s"] = records / bare;
    state.counters["send_us_per_record_beyond_bare"] = (send - bare) * 1e6 / records;
    // Without the connect, login and fixed waits of the dialog's road.
    if (sendPhase > 0) state.counters["send_phase_records_per_s"] = static_cast<double>(sentFrames) / sendPhase;
    if (receivePhase > 0) state.counters["receive_phase_records_per_s"] = static_cast<double>(answers) / receivePhase;
    if (channel == Channel::PacedLine) {
      state.counters["send_share_of_ceiling"] = ceiling / send;
      state.counters["bare_share_of_ceiling"] = ceiling / bare;
    }
    std::printf("%s: %zu records: send %.3f s (%.0f records/s), receive %.3f s (%.0f records/s); bare engine %.3f s "
                "(%.0f records/s); the road adds %.1f us a record to the send",
                tcp ? "loopback TCP/IP" : channel == Channel::PacedLine ? "paced line 115200" : "pseudo-terminal",
                kept.size(), send, records / send, receive, records / receive, bare, records / bare,
                (send - bare) * 1e6 / records);
    std::printf("; record phases (without connect, login and fixed waits): send %.3f s (%.0f records/s), receive "
                "%.3f s (%.0f records/s)",
                sendPhase, sendPhase > 0 ? static_cast<double>(sentFrames) / sendPhase : 0.0, receivePhase,
                receivePhase > 0 ? static_cast<double>(answers) / receivePhase : 0.0);
    if (channel == Channel::PacedLine)
      std::printf("; %.1f %% (bare %.1f %%) of the line's stop-and-wait ceiling of %.3f s", ceiling / send * 100,
                  ceiling / bare * 100, ceiling);
    std::printf("\n");
    std::fflush(stdout);
  }
}

void BM_RoadOverPseudoTerminal(benchmark::State& state) { Road(state, Channel::PseudoTerminal); }
BENCHMARK(BM_RoadOverPseudoTerminal)->Iterations(1)->Unit(benchmark::kSecond);
void BM_RoadOverLoopbackTcp(benchmark::State& state) { Road(state, Channel::Tcp); }
BENCHMARK(BM_RoadOverLoopbackTcp)->Iterations(1)->Unit(benchmark::kSecond);
void BM_RoadOverPacedLine(benchmark::State& state) { Road(state, Channel::PacedLine); }
BENCHMARK(BM_RoadOverPacedLine)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
