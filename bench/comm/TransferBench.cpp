// Sends 10,000 records of 200 body bytes to the terminal simulator over a
// pseudo-terminal, each acknowledged before the next goes, on the system
// clock. Reports records per second (wall time, including the terminal's
// answers and the engine's 1 ms pump sleeps) and the engine's own processor
// time per record (thread CPU time of the sending thread), plus the time to
// build one record's frame on its own.

#include <benchmark/benchmark.h>
#include <time.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "comm/SIO.h"
#include "comm/TransferFrame.h"
#include "support/TerminalSimulator.h"

namespace {

constexpr int kRecords = 10000;
const std::string kBody(199, 'R');  // with its LF: 200 body bytes

double ThreadCpuSeconds() {
  timespec ts {};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

void BM_SendRecordsOverPseudoTerminal(benchmark::State& state) {
  for (auto _ : state) {
    TerminalSimulator simulator(4);
    const std::string device = simulator.OpenPseudoTerminal();
    TransferFrameStandard frame;
    auto sio = std::make_unique<PollingSIO>();
    if (!sio->OpenDevice(device, 115200, 'N', 8, 1)) {
      state.SkipWithError("cannot open the pseudo-terminal");
      return;
    }
    frame.SetIO(std::move(sio));
    frame.Reset();
    frame.SetTimeout(4000);
    frame.SetMaxRetries(3);

    const auto wallStart = std::chrono::steady_clock::now();
    const double cpuStart = ThreadCpuSeconds();
    frame.BeginRecord(RecordKind::TX);
    for (int i = 0; i < kRecords; ++i) {
      frame.WriteText(kBody);
      if (!frame.EndRecord(200, true)) {
        state.SkipWithError("a record was not acknowledged");
        return;
      }
    }
    const double cpu = ThreadCpuSeconds() - cpuStart;
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    state.counters["records_per_s"] = kRecords / wall;
    state.counters["engine_cpu_us_per_record"] = cpu * 1e6 / kRecords;
    state.counters["wall_us_per_record"] = wall * 1e6 / kRecords;
    std::printf("%d records of 200 bytes: %.0f records/s, engine CPU %.1f us/record, wall %.1f us/record\n",
                kRecords, kRecords / wall, cpu * 1e6 / kRecords, wall * 1e6 / kRecords);
  }
}
BENCHMARK(BM_SendRecordsOverPseudoTerminal)->Iterations(1)->Unit(benchmark::kSecond);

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
