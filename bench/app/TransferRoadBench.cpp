// The whole transfer road through the program: a project of many alarms is
// sent through the transfer dialog (offscreen; the project walk, the dialog's
// progress and message pump, the engine) to the terminal simulator over a
// pseudo-terminal, the same paced at 115200 baud, and loopback TCP/IP, and
// received back. Beside each figure the bare engine sends the very records
// the terminal kept (the same kinds, bodies and number) and receives them
// back on the same channel in the same run, so that what the road adds per
// record shows.
//
// On the paced line each record is a frame one way and its six-byte answer
// the other, the next frame only after the answer: the line's stop-and-wait
// ceiling is those bytes at 11,520 bytes/s. The simulated terminal keeps the
// line's time by its own clock (it answers at the due time of the last byte,
// however late its thread turned to it); what the pseudo-terminal adds to
// every turn of the line stays: two hops through its driver, each handed to
// a worker thread of the system, and the PC's wake-up on the answer, all of
// which wait for a processor on a busy machine. A plain loop on the
// channel's descriptor, no engine, measures that line as it is in the same
// run; its share of the ceiling is what any program can reach on it, and
// the load average is printed beside it.
//
// Over TCP/IP with the login, the road waits 500 ms before each of its three
// connects (the control port, the transfer port, the control port again to
// switch back to run mode); those 1.5 s are printed beside what the road
// spent beyond its record phase, and the best whole-road rate they leave.

#include <benchmark/benchmark.h>

#include <QApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/CommunicationParametersDialog.h"
#include "bench/BareCost.h"
#include "app/Document.h"
#include "app/ProgramSetup.h"
#include "app/TransferDialog.h"
#include "bench/comm/PlainExchange.h"
#include "comm/CTCPTransfer.h"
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
    if (!r.body.empty() && !frame.WriteBytes(reinterpret_cast<const uint8_t*>(r.body.data()), r.body.size()))
      return -1;
    if (!frame.EndRecord(0, false)) return -1;
  }
  return SecondsSince(start);
}

// The bare engine receives the terminal's project: "JV", then every record
// answered until the end of transmission. False when one failed.
bool BareReceive(TransferFrame& frame) {
  frame.Reset();
  frame.SetTimeout(4000);
  frame.SetMaxRetries(3);
  frame.BeginRecord(RecordKind::JV);
  frame.BuildFrame();
  if (frame.SendRecord() != AnswerCode::Good) return false;
  for (;;) {
    if (frame.ReceiveAndAnswer() != AnswerCode::Good) return false;
    if (frame.GetReceivedKind() == RecordKind::EOT) return true;
  }
}

// A plain loop on the channel's descriptor, no engine: each record's frame
// written, its six-byte answer read as soon as the descriptor has it; the
// seconds, negative when the terminal stopped answering. What the simulated
// line itself gives a stop-and-wait exchange of these records.
double PlainLoop(int fd, const std::vector<TerminalSimulator::KeptRecord>& records,
                 const TerminalSimulator& simulator) {
  const auto start = std::chrono::steady_clock::now();
  for (const auto& r : records) {
    const std::string frame = simulator.BuildRecord(r.kindName, r.number, r.body);
    if (!PlainExchange(fd, reinterpret_cast<const uint8_t*>(frame.data()), frame.size())) return -1;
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

// On the paced line the terminal takes each frame when its last byte has
// crossed, so the time between two frames it took of one form is one turn
// of the line: a record and its answer on the wire, and every turnaround
// besides. `wireBytes(k)` is what the line carried in the turn that ends at
// the k-th of them. The median of those turnarounds (microseconds) is the
// cost of a typical turn, beside the mean that the whole time gives: a turn
// that waited for a processor on a busy machine moves the mean, not the
// median.
template <class WireBytes>
double MedianTurnaroundUs(const std::vector<TerminalSimulator::Entry>& received, TerminalSimulator::Entry::Form form,
                          WireBytes&& wireBytes) {
  std::vector<double> turns;
  const TerminalSimulator::Entry* previous = nullptr;
  size_t k = 0;
  for (const auto& e : received) {
    if (e.form != form) continue;
    if (previous) {
      const double wire = static_cast<double>(wireBytes(k, e)) / kLineBytesPerSecond;
      turns.push_back((std::chrono::duration<double>(e.at - previous->at).count() - wire) * 1e6);
    }
    previous = &e;
    ++k;
  }
  if (turns.empty()) return 0;
  std::nth_element(turns.begin(), turns.begin() + static_cast<std::ptrdiff_t>(turns.size() / 2), turns.end());
  return turns[turns.size() / 2];
}

// A send: the record that came and its answer.
double MedianSendTurnaroundUs(const TerminalSimulator& simulator) {
  return MedianTurnaroundUs(simulator.GetReceived(), TerminalSimulator::Entry::Form::Record,
                            [](size_t, const TerminalSimulator::Entry& e) { return e.frame.size() + kAnswerBytes; });
}

// A receive: the program's answer that came and the record before it, the
// k-th answer answering the (k-1)-th kept record (the 0th answers the
// project information); the turn that ends with the end of transmission is
// left out.
double MedianReceiveTurnaroundUs(const TerminalSimulator& simulator,
                                 const std::vector<TerminalSimulator::KeptRecord>& kept) {
  std::vector<TerminalSimulator::Entry> answers = simulator.GetReceived();
  if (answers.size() > 1) answers.pop_back();
  return MedianTurnaroundUs(answers, TerminalSimulator::Entry::Form::Answer,
                            [&](size_t k, const TerminalSimulator::Entry&) {
                              const auto& r = kept[std::min(k - 1, kept.size() - 1)];
                              return simulator.BuildRecord(r.kindName, r.number, r.body).size() + kAnswerBytes;
                            });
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
    // Every part timed by the wall clock and by this thread's CPU time (the
    // simulator's threads, the terminal's side, left out).
    double cpu = ThreadCpuSeconds();
    auto start = std::chrono::steady_clock::now();
    dlg.Session().OnSend();
    const double send = SecondsSince(start);
    const double sendCpu = ThreadCpuSeconds() - cpu;
    if (dlg.Session().Form().Text(kStatus) != "Ready") return state.SkipWithError("the send failed");
    size_t sentFrames = 0, answers = 0;
    const double sendPhase = PhaseSeconds(simulator.GetReceived(), TerminalSimulator::Entry::Form::Record, sentFrames);
    const double sendTurnUs = MedianSendTurnaroundUs(simulator);
    const std::vector<TerminalSimulator::KeptRecord> kept = simulator.GetKeptRecords();
    simulator.ClearReceived();
    cpu = ThreadCpuSeconds();
    start = std::chrono::steady_clock::now();
    dlg.Session().OnReceive();
    const double receive = SecondsSince(start);
    const double receiveCpu = ThreadCpuSeconds() - cpu;
    if (dlg.Session().Form().Text(kStatus) != "Ready") return state.SkipWithError("the receive failed");
    const double receivePhase = PhaseSeconds(simulator.GetReceived(), TerminalSimulator::Entry::Form::Answer, answers);
    const double receiveTurnUs = MedianReceiveTurnaroundUs(simulator, kept);

    // The bare engine on the same channel: the same records sent, then
    // received back; and the plain loop on the channel's descriptor.
    // The terminal's own frame variant, as the road has it.
    std::unique_ptr<TransferFrame> bareFrame = project->GetTerminal()->CreateTransferFrame();
    TransferFrame& frame = *bareFrame;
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
    simulator.ClearReceived();
    const double plain = PlainLoop(frame.GetIO()->GetReadDescriptor(), kept, simulator);
    if (plain < 0) return state.SkipWithError("the plain loop got no answer");
    const double plainTurnUs = MedianSendTurnaroundUs(simulator);
    simulator.ClearReceived();
    cpu = ThreadCpuSeconds();
    const double bare = BareSend(frame, kept);
    if (bare < 0) return state.SkipWithError("the bare engine's record was refused");
    const double bareCpu = ThreadCpuSeconds() - cpu;
    const double bareTurnUs = MedianSendTurnaroundUs(simulator);
    simulator.ClearReceived();
    cpu = ThreadCpuSeconds();
    start = std::chrono::steady_clock::now();
    if (!BareReceive(frame)) return state.SkipWithError("the bare engine's receive failed");
    const Spent bareReceiveSpent{SecondsSince(start), ThreadCpuSeconds() - cpu};
    size_t bareAnswers = 0;
    const double bareReceive =
        PhaseSeconds(simulator.GetReceived(), TerminalSimulator::Entry::Form::Answer, bareAnswers);
    const double bareReceiveTurnUs = MedianReceiveTurnaroundUs(simulator, kept);
    if (tcp) frame.CloseTcpSession();

    const double records = static_cast<double>(kept.size());
    const double ceiling = WireBytes(kept, frame.GetHeaderLength()) / kLineBytesPerSecond;
    const double sendRate = sendPhase > 0 ? static_cast<double>(sentFrames) / sendPhase : 0.0;
    const double receiveRate = receivePhase > 0 ? static_cast<double>(answers) / receivePhase : 0.0;
    const double bareReceiveRate = bareReceive > 0 ? static_cast<double>(bareAnswers) / bareReceive : 0.0;
    state.counters["records"] = records;
    // The road's send beside the bare engine's, its receive beside the bare
    // engine's, each by both clocks.
    ReportRates(state, "records", records, 1, Spent{send, sendCpu}, Spent{bare, bareCpu}, "send ");
    ReportRates(state, "records", records, 1, Spent{receive, receiveCpu}, bareReceiveSpent, "receive ");
    state.counters["plain loop records/s wall"] = records / plain;
    state.counters["send us a record beyond bare"] = (send - bare) * 1e6 / records;
    // Without the connect, login and fixed waits of the dialog's road, by
    // the simulator's clock (wall).
    if (sendRate > 0) state.counters["send phase records/s wall"] = sendRate;
    if (receiveRate > 0) state.counters["receive phase records/s wall"] = receiveRate;
    const char* name = tcp ? "loopback TCP/IP" : channel == Channel::PacedLine ? "paced line 115200" : "pseudo-terminal";
    std::printf("%s: %zu records (wall clock): send %.3f s (%.0f records/s), receive %.3f s (%.0f records/s); bare "
                "engine: send %.3f s (%.0f records/s), receive %.0f records/s; plain loop %.3f s (%.0f records/s); "
                "the road adds %.1f us a record to the send\n",
                name, kept.size(), send, records / send, receive, records / receive, bare, records / bare,
                bareReceiveRate, plain, records / plain, (send - bare) * 1e6 / records);
    std::printf("  this thread's CPU time: send %.3f s, receive %.3f s; bare engine: send %.3f s, receive %.3f s\n",
                sendCpu, receiveCpu, bareCpu, bareReceiveSpent.cpu);
    std::printf("  record phases (without connect, login and fixed waits): send %.3f s (%.0f records/s), receive "
                "%.3f s (%.0f records/s); load average %.1f\n",
                sendPhase, sendRate, receivePhase, receiveRate, LoadAverageNow());
    if (tcp) {
      // Three connects with the login, 500 ms before each.
      const double waits = 3 * CTCPTransfer::kConnectPauseMs / 1000.0;
      const double sendBeyond = send - sendPhase, receiveBeyond = receive - receivePhase;
      state.counters["send s beyond record phase"] = sendBeyond;
      state.counters["receive s beyond record phase"] = receiveBeyond;
      std::printf("  fixed waits of a logged-in road: %.3f s; spent beyond the record phase: send %.3f s, receive "
                  "%.3f s; with those waits %zu records at the record phase's rate allow at most %.0f records/s "
                  "(send) and %.0f records/s (receive) for the whole road\n",
                  waits, sendBeyond, receiveBeyond, kept.size(), sendRate > 0 ? records / (waits + records / sendRate) : 0.0,
                  receiveRate > 0 ? records / (waits + records / receiveRate) : 0.0);
    }
    if (channel == Channel::PacedLine) {
      state.counters["send share of ceiling"] = ceiling / send;
      state.counters["receive share of ceiling"] = ceiling / receive;
      state.counters["bare share of ceiling"] = ceiling / bare;
      state.counters["plain share of ceiling"] = ceiling / plain;
      state.counters["send share of plain loop"] = plain / send;
      state.counters["receive share of plain loop"] = plain / receive;
      const double turn = (plain - ceiling) * 1e6 / records;
      std::printf("  stop-and-wait ceiling of these records on 115200 baud: %.0f wire bytes = %.3f s (%.1f us a "
                  "record); the simulated line as the plain loop finds it: %.3f s, %.1f %% of the ceiling (%.1f us "
                  "a record of its own turnaround)\n",
                  WireBytes(kept, frame.GetHeaderLength()) * 1.0, ceiling, ceiling * 1e6 / records, plain,
                  ceiling / plain * 100, turn);
      // 98 % of the ceiling leaves this much a record for every turn of the
      // line: the PC's and the terminal's together, the line's own included.
      const double budget = ceiling * (1 / 0.98 - 1) * 1e6 / records;
      state.counters["turnaround budget us at 98"] = budget;
      state.counters["line turnaround us"] = turn;
      std::printf("  98 %% of the ceiling leaves %.1f us a record for all turnarounds together; the simulated line "
                  "alone takes %.1f us, so at most %.1f %% of the ceiling can be reached on it\n",
                  budget, turn, ceiling / plain * 100);
      std::printf("  share of the ceiling: send %.1f %%, receive %.1f %%, bare engine %.1f %%; share of the line as "
                  "it is (plain loop): send %.1f %%, receive %.1f %%, bare engine %.1f %%\n",
                  ceiling / send * 100, ceiling / receive * 100, ceiling / bare * 100, plain / send * 100,
                  plain / receive * 100, plain / bare * 100);
      // A typical turn, without the turns that waited for a processor.
      const double lineUs = ceiling * 1e6 / records;
      state.counters["send median turnaround us"] = sendTurnUs;
      state.counters["receive median turnaround us"] = receiveTurnUs;
      state.counters["bare median turnaround us"] = bareTurnUs;
      state.counters["bare receive median turnaround us"] = bareReceiveTurnUs;
      state.counters["plain median turnaround us"] = plainTurnUs;
      std::printf("  median turnaround a record: send %.1f us, receive %.1f us; bare engine: send %.1f us, receive "
                  "%.1f us; plain loop %.1f us (the road's send adds %.1f us to the line's own); at those a typical "
                  "turn reaches %.1f %% (send), %.1f %% (receive), %.1f %% (bare send), %.1f %% (bare receive) and "
                  "%.1f %% (plain loop) of the ceiling\n",
                  sendTurnUs, receiveTurnUs, bareTurnUs, bareReceiveTurnUs, plainTurnUs, sendTurnUs - plainTurnUs,
                  lineUs / (lineUs + sendTurnUs) * 100, lineUs / (lineUs + receiveTurnUs) * 100,
                  lineUs / (lineUs + bareTurnUs) * 100, lineUs / (lineUs + bareReceiveTurnUs) * 100,
                  lineUs / (lineUs + plainTurnUs) * 100);
    }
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
