// Sends 10,000 records of 200 body bytes to the terminal simulator, each
// acknowledged before the next goes, on the system clock: over a
// pseudo-terminal as fast as it goes, over the same paced at 115200 baud by
// the simulator, and over loopback TCP/IP. For each it reports records per
// second, the engine's wall time per record beyond the channel's own (as many
// frames written and their six-byte answers read by a bare poll loop on the
// channel's descriptor, no engine, in turn with the engine's) and the share
// of the channel's own rate that leaves, the share of a 115200-baud line's
// stop-and-wait ceiling the engine reaches (on the paced line as measured, so
// the simulated line's own delays count against it; unpaced, the ceiling with
// the overhead added), and the engine's rate by the wall clock and by its
// thread's processor time (the simulator's threads left out); plus the time
// to build records' frames on their own, beside copying the same bytes.

#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/BareCost.h"
#include "bench/comm/PlainExchange.h"
#include "comm/SIO.h"
#include "comm/TransferFrame.h"
#include "support/TerminalSimulator.h"

namespace {

constexpr int kRecords = 10000;
constexpr size_t kAnswerBytes = 6;
// 115200 baud, ten bits a byte.
constexpr double kLineBytesPerSecond = 11520.0;
const std::string kBody(199, 'R');  // with its LF: 200 body bytes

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

// The channel alone: each frame written on the channel's own descriptor, its
// answer read as soon as the descriptor has it. Seconds for `records`
// records, negative when the terminal stopped answering.
double ChannelSeconds(int fd, const std::vector<uint8_t>& frame, int records) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < records; ++i) {
    if (!PlainExchange(fd, frame.data(), frame.size())) return -1;
  }
  return SecondsSince(start);
}

// Seconds by the wall clock and of this thread's CPU time (the simulator's
// threads, the terminal's side, are not counted).
struct Totals {
  Spent engine;
  Spent bare;
};

// The records in blocks, each sent once by the engine (EndRecord) and once
// by the bare loop on the same channel, in turn, so that both see the same
// load of the machine. False when a record was not acknowledged.
bool SendRecords(TransferFrame& frame, Totals& totals) {
  constexpr int kBlock = 100;
  const std::vector<uint8_t> bareFrame = RecordFrame();
  const int fd = frame.GetIO()->GetReadDescriptor();
  if (fd < 0) return false;
  frame.Reset();
  frame.SetTimeout(4000);
  frame.SetMaxRetries(3);
  frame.BeginRecord(RecordKind::TX);
  for (int done = 0; done < kRecords; done += kBlock) {
    const double bareCpu = ThreadCpuSeconds();
    const double bare = ChannelSeconds(fd, bareFrame, kBlock);
    if (bare < 0) return false;
    totals.bare += Spent{bare, ThreadCpuSeconds() - bareCpu};
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = ThreadCpuSeconds();
    for (int i = 0; i < kBlock; ++i) {
      frame.WriteText(kBody);
      if (!frame.EndRecord(200, true)) return false;
    }
    totals.engine += Spent{SecondsSince(start), ThreadCpuSeconds() - cpuStart};
  }
  return true;
}

void Report(benchmark::State& state, const char* channel, bool paced, const Totals& totals) {
  const double engineUs = totals.engine.wall * 1e6 / kRecords;
  const double bareUs = totals.bare.wall * 1e6 / kRecords;
  const double overheadUs = engineUs - bareUs;
  // On a 115200-baud line the frame and its answer take this long; on an
  // unpaced channel the engine's overhead comes on top of it.
  const double lineUs = (static_cast<double>(RecordFrame().size()) + kAnswerBytes) / kLineBytesPerSecond * 1e6;
  const double share = paced ? lineUs / engineUs : lineUs / (lineUs + std::max(overheadUs, 0.0));
  // The engine's records beside the channel alone's, by the wall clock and
  // this thread's CPU time.
  ReportRates(state, "records", kRecords, 1, totals.engine, totals.bare);
  state.counters["engine us a record beyond channel"] = overheadUs;
  state.counters["share of 115200 ceiling"] = share;
  state.counters["share of channel alone"] = bareUs / engineUs;
  std::printf(
      "%s: %d records of 200 bytes: %.1f records/s (wall), %.1f records/s (this thread's CPU); channel alone %.1f "
      "us/record, engine %.1f us/record beyond it (%.2f %% of the channel's own rate); %.2f %% of a 115200-baud "
      "line's stop-and-wait ceiling of %.2f records/s; load average %.1f\n",
      channel, kRecords, 1e6 / engineUs, totals.engine.cpu > 0 ? kRecords / totals.engine.cpu : 0.0, bareUs,
      overheadUs, bareUs / engineUs * 100, share * 100, 1e6 / lineUs, LoadAverage());
  if (paced) {
    // The simulated line's own turn (two hops through the pseudo-terminal,
    // each through a worker thread of the system, and the PC's wake-up) is
    // beyond any program on it.
    state.counters["channel alone share of 115200 ceiling"] = lineUs / bareUs;
    std::printf("  the channel alone reaches %.2f %% of that ceiling (%.1f us a record of the simulated line's own "
                "turnaround)\n",
                lineUs / bareUs * 100, bareUs - lineUs);
  }
  std::fflush(stdout);
}

// The pseudo-terminal, paced by the simulator at `baud` (0: unpaced).
void SendOverPseudoTerminal(benchmark::State& state, uint32_t baud) {
  for (auto _ : state) {
    TerminalSimulator simulator(4);
    simulator.SetLineRate(baud);
    TransferFrameStandard frame;
    auto sio = std::make_unique<PollingSIO>();
    if (!sio->OpenDevice(simulator.OpenPseudoTerminal(), 115200, 'N', 8, 1))
      return state.SkipWithError("cannot open the pseudo-terminal");
    frame.SetIO(std::move(sio));
    Totals totals;
    if (!SendRecords(frame, totals)) return state.SkipWithError("a record was not acknowledged");
    Report(state, baud ? "pseudo-terminal paced at 115200 baud" : "pseudo-terminal", baud != 0, totals);
  }
}

void BM_SendRecordsOverPseudoTerminal(benchmark::State& state) { SendOverPseudoTerminal(state, 0); }
BENCHMARK(BM_SendRecordsOverPseudoTerminal)->Iterations(1)->Unit(benchmark::kSecond);

// About 3 minutes for the engine and as long again for the bare loop.
void BM_SendRecordsOverPacedLine(benchmark::State& state) { SendOverPseudoTerminal(state, 115200); }
BENCHMARK(BM_SendRecordsOverPacedLine)->Iterations(1)->Unit(benchmark::kSecond);

void BM_SendRecordsOverLoopbackTcp(benchmark::State& state) {
  for (auto _ : state) {
    TerminalSimulator simulator(4);
    TransferFrameStandard frame;
    if (frame.OpenTcp("127.0.0.1", simulator.OpenTransferPort(), 1, false, "", "") != 0)
      return state.SkipWithError("cannot connect");
    Totals totals;
    if (!SendRecords(frame, totals)) return state.SkipWithError("a record was not acknowledged");
    Report(state, "loopback TCP/IP", false, totals);
  }
}
BENCHMARK(BM_SendRecordsOverLoopbackTcp)->Iterations(1)->Unit(benchmark::kSecond);

// 1,000 records' frames built; beside them, the bare cost of the same bytes:
// as many copies of the frame's header and body into a buffer, with a sum of
// its bytes.
void BM_BuildRecord(benchmark::State& state) {
  constexpr int kBuilt = 1000;
  TransferFrameStandard frame;
  const std::vector<uint8_t> sample = RecordFrame();
  const size_t header = static_cast<size_t>(frame.GetHeaderLength());
  std::vector<uint8_t> plain;
  plain.reserve(sample.size());
  RunBesideBareCost(
      state, "records", kBuilt,
      [&] {
        for (int i = 0; i < kBuilt; ++i) {
          frame.BeginRecord(RecordKind::TX);
          frame.WriteText(kBody);
          frame.BuildFrame();
          benchmark::DoNotOptimize(frame.GetSendFrame());
        }
      },
      [&] {
        for (int i = 0; i < kBuilt; ++i) {
          plain.assign(sample.begin(), sample.begin() + static_cast<std::ptrdiff_t>(header));
          plain.insert(plain.end(), kBody.begin(), kBody.end());
          plain.push_back('\n');
          uint8_t sum = 0;
          for (uint8_t byte : plain) sum = static_cast<uint8_t>(sum + byte);
          plain.push_back(sum);
          benchmark::DoNotOptimize(plain.data());
        }
      });
}
BENCHMARK(BM_BuildRecord)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
