// Sends 10,000 records of 200 body bytes to the terminal simulator, each
// acknowledged before the next goes, on the system clock: over a
// pseudo-terminal as fast as it goes, over the same paced at 115200 baud by
// the simulator, and over loopback TCP/IP. For each it reports records per
// second, the engine's wall time per record beyond the channel's own (the same
// frames written and their six-byte answers read by a bare poll loop on a
// descriptor of its own, no engine), the share of a 115200-baud line's
// stop-and-wait ceiling the engine reaches (on the paced line as measured;
// unpaced, the ceiling with the overhead added), and the engine's processor
// time per record; plus the time to build one record's frame on its own.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "comm/SIO.h"
#include "comm/TransferFrame.h"
#include "support/TerminalSimulator.h"

namespace {

constexpr int kRecords = 10000;
constexpr size_t kAnswerBytes = 6;
// 115200 baud, ten bits a byte.
constexpr double kLineBytesPerSecond = 11520.0;
const std::string kBody(199, 'R');  // with its LF: 200 body bytes

double ThreadCpuSeconds() {
  timespec ts {};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// One record's frame as the engine sends it.
std::vector<uint8_t> RecordFrame() {
  TransferFrameStandard frame;
  frame.BeginRecord(RecordKind::TX);
  frame.WriteText(kBody);
  frame.BuildFrame();
  return {frame.GetSendFrame(), frame.GetSendFrame() + frame.GetSendFrameLength()};
}

// A descriptor of the bench's own, closed with the scope.
struct Descriptor {
  int fd = -1;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
};

bool OpenRawDevice(const std::string& path, Descriptor& out) {
  out.fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (out.fd < 0) return false;
  termios tio {};
  if (::tcgetattr(out.fd, &tio) != 0) return false;
  ::cfmakeraw(&tio);
  return ::tcsetattr(out.fd, TCSANOW, &tio) == 0;
}

bool ConnectLoopback(uint16_t port, Descriptor& out) {
  out.fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (out.fd < 0) return false;
  sockaddr_in target {};
  target.sin_family = AF_INET;
  target.sin_port = htons(port);
  target.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return ::connect(out.fd, reinterpret_cast<const sockaddr*>(&target), sizeof target) == 0;
}

// The channel alone: each frame written, its answer read as soon as the
// descriptor has it. Seconds for all records, negative when the terminal
// stopped answering.
double ChannelSeconds(int fd) {
  const std::vector<uint8_t> frame = RecordFrame();
  uint8_t answer[64];
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kRecords; ++i) {
    size_t sent = 0;
    while (sent < frame.size()) {
      const ssize_t n = ::write(fd, frame.data() + sent, frame.size() - sent);
      if (n > 0) {
        sent += static_cast<size_t>(n);
        continue;
      }
      pollfd entry{fd, POLLOUT, 0};
      if (::poll(&entry, 1, 4000) <= 0) return -1;
    }
    size_t got = 0;
    while (got < kAnswerBytes) {
      pollfd entry{fd, POLLIN, 0};
      if (::poll(&entry, 1, 4000) <= 0) return -1;
      const ssize_t n = ::read(fd, answer, sizeof answer);
      if (n > 0) got += static_cast<size_t>(n);
    }
  }
  return SecondsSince(start);
}

// The engine: the records through EndRecord. Seconds for all records
// (negative when one was not acknowledged) and the sending thread's
// processor time.
double EngineSeconds(TransferFrame& frame, double& cpu) {
  frame.Reset();
  frame.SetTimeout(4000);
  frame.SetMaxRetries(3);
  const auto start = std::chrono::steady_clock::now();
  const double cpuStart = ThreadCpuSeconds();
  frame.BeginRecord(RecordKind::TX);
  for (int i = 0; i < kRecords; ++i) {
    frame.WriteText(kBody);
    if (!frame.EndRecord(200, true)) return -1;
  }
  cpu = ThreadCpuSeconds() - cpuStart;
  return SecondsSince(start);
}

void Report(benchmark::State& state, const char* channel, bool paced, double engine, double bare, double cpu) {
  const double overheadUs = (engine - bare) * 1e6 / kRecords;
  // On a 115200-baud line the frame and its answer take this long; on an
  // unpaced channel the engine's overhead comes on top of it.
  const double lineUs = (static_cast<double>(RecordFrame().size()) + kAnswerBytes) / kLineBytesPerSecond * 1e6;
  const double share =
      paced ? lineUs / (engine * 1e6 / kRecords) : lineUs / (lineUs + (overheadUs > 0 ? overheadUs : 0));
  state.counters["records_per_s"] = kRecords / engine;
  state.counters["engine_us_per_record_beyond_channel"] = overheadUs;
  state.counters["share_of_115200_ceiling"] = share;
  state.counters["engine_cpu_us_per_record"] = cpu * 1e6 / kRecords;
  std::printf(
      "%s: %d records of 200 bytes: %.0f records/s; channel alone %.1f us/record, engine %.1f us/record beyond it "
      "(%.2f %% of a 115200-baud line's ceiling of %.1f records/s); engine CPU %.1f us/record\n",
      channel, kRecords, kRecords / engine, bare * 1e6 / kRecords, overheadUs, share * 100, 1e6 / lineUs,
      cpu * 1e6 / kRecords);
  std::fflush(stdout);
}

// The pseudo-terminal, paced by the simulator at `baud` (0: unpaced).
void SendOverPseudoTerminal(benchmark::State& state, uint32_t baud) {
  for (auto _ : state) {
    double bare = 0;
    {
      TerminalSimulator simulator(4);
      simulator.SetLineRate(baud);
      Descriptor device;
      if (!OpenRawDevice(simulator.OpenPseudoTerminal(), device)) return state.SkipWithError("cannot open the device");
      bare = ChannelSeconds(device.fd);
    }
    TerminalSimulator simulator(4);
    simulator.SetLineRate(baud);
    TransferFrameStandard frame;
    auto sio = std::make_unique<PollingSIO>();
    if (!sio->OpenDevice(simulator.OpenPseudoTerminal(), 115200, 'N', 8, 1))
      return state.SkipWithError("cannot open the pseudo-terminal");
    frame.SetIO(std::move(sio));
    double cpu = 0;
    const double engine = EngineSeconds(frame, cpu);
    if (bare < 0 || engine < 0) return state.SkipWithError("a record was not acknowledged");
    Report(state, baud ? "pseudo-terminal paced at 115200 baud" : "pseudo-terminal", baud != 0, engine, bare, cpu);
  }
}

void BM_SendRecordsOverPseudoTerminal(benchmark::State& state) { SendOverPseudoTerminal(state, 0); }
BENCHMARK(BM_SendRecordsOverPseudoTerminal)->Iterations(1)->Unit(benchmark::kSecond);

// About 3 minutes for the channel alone and as long again for the engine.
void BM_SendRecordsOverPacedLine(benchmark::State& state) { SendOverPseudoTerminal(state, 115200); }
BENCHMARK(BM_SendRecordsOverPacedLine)->Iterations(1)->Unit(benchmark::kSecond);

void BM_SendRecordsOverLoopbackTcp(benchmark::State& state) {
  for (auto _ : state) {
    double bare = 0;
    {
      TerminalSimulator simulator(4);
      Descriptor socket;
      if (!ConnectLoopback(simulator.OpenTransferPort(), socket)) return state.SkipWithError("cannot connect");
      bare = ChannelSeconds(socket.fd);
    }
    TerminalSimulator simulator(4);
    TransferFrameStandard frame;
    if (frame.OpenTcp("127.0.0.1", simulator.OpenTransferPort(), 1, false, "", "") != 0)
      return state.SkipWithError("cannot connect");
    double cpu = 0;
    const double engine = EngineSeconds(frame, cpu);
    if (bare < 0 || engine < 0) return state.SkipWithError("a record was not acknowledged");
    Report(state, "loopback TCP/IP", false, engine, bare, cpu);
  }
}
BENCHMARK(BM_SendRecordsOverLoopbackTcp)->Iterations(1)->Unit(benchmark::kSecond);

void BM_BuildRecord(benchmark::State& state) {
  TransferFrameStandard frame;
  for (auto _ : state) {
    frame.BeginRecord(RecordKind::TX);
    frame.WriteText(kBody);
    frame.BuildFrame();
    benchmark::DoNotOptimize(frame.GetSendFrame());
  }
}
BENCHMARK(BM_BuildRecord);

}  // namespace

BENCHMARK_MAIN();
