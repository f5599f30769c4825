#pragma once
// A benchmark's figure beside the bare cost of the same work: the same amount
// of work done the plainest way the machine allows (the same bytes through a
// plain buffer, the same text split into lines and keys, the same names in a
// hash map), measured in the same run, once per iteration, outside the
// benchmark's own timing. A loaded machine slows both, so the distance between
// the code and what the machine gives stays readable whatever the load.
//
//   RunBesideBareCost(state, "objects", count, [&] { ...the work... },
//                     [&] { ...the bare work... });
//
// Every benchmark reports the same way, by both clocks, since the machine
// they run on is shared and loaded: the wall clock tells what a user waits
// for, the CPU time of the process (all its threads) what the work itself
// takes when others hold the processors.
//
//   "wall ms", "cpu ms"            one run of the work
//   "bare wall ms", "bare cpu ms"  one run of the bare work
//   "x bare wall", "x bare cpu"    how many times the bare cost the work takes
//   "<unit>/s wall", "<unit>/s cpu"  the work's rate (with a unit)
//   "load"                         the one-minute load average at the end
//
// Benchmarks that time their work themselves report through ReportRates,
// with the same counters (a prefix tells two figures of one benchmark
// apart). Where the process also runs the other end of the work (the
// terminal simulator of the transfers), "cpu" is the CPU time of the thread
// doing the work (ThreadCpuSeconds), which such a benchmark says.

#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <string_view>

// The CPU time the process has used so far, every thread counted.
inline double ProcessCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The CPU time of the calling thread so far.
inline double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

inline double WallSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The machine's one-minute load average; -1 when it cannot be read.
inline double LoadAverage() {
  double load[1] = {0};
  return ::getloadavg(load, 1) == 1 ? load[0] : -1;
}

// The time one stretch of work took by both clocks.
struct Spent {
  double wall = 0;
  double cpu = 0;
  Spent& operator+=(const Spent& other) {
    wall += other.wall;
    cpu += other.cpu;
    return *this;
  }
};

template <class Work>
Spent MeasureWithClocks(Work&& work) {
  const double cpu = ProcessCpuSeconds(), wall = WallSeconds();
  work();
  const double wallEnd = WallSeconds();
  return {wallEnd - wall, ProcessCpuSeconds() - cpu};
}

// What reading both clocks around nothing costs (the CPU clock is a system
// call): the median of many empty measurements, taken once.
inline const Spent& ClockCost() {
  static const Spent cost = [] {
    constexpr int kSamples = 301;
    double walls[kSamples], cpus[kSamples];
    for (int i = 0; i < kSamples; ++i) {
      const Spent s = MeasureWithClocks([] {});
      walls[i] = s.wall;
      cpus[i] = s.cpu;
    }
    auto median = [](double* v) {
      std::nth_element(v, v + kSamples / 2, v + kSamples);
      return v[kSamples / 2];
    };
    return Spent{median(walls), median(cpus)};
  }();
  return cost;
}

// The time of one run of the work by both clocks, the clocks' own cost
// taken off (so that work of a microsecond is not read as the clocks').
template <class Work>
Spent Measure(Work&& work) {
  const Spent& cost = ClockCost();
  const Spent s = MeasureWithClocks(work);
  return {std::max(0.0, s.wall - cost.wall), std::max(0.0, s.cpu - cost.cpu)};
}

// The counters of the header for `runs` runs of the work and of the bare work
// (bare left at zero when there is none), and `unitsPerRun` units of work in
// each run.
inline void ReportRates(benchmark::State& state, const std::string& unit, double unitsPerRun, long runs,
                        const Spent& work, const Spent& bare, const std::string& prefix = "") {
  if (runs <= 0) return;
  const double n = static_cast<double>(runs);
  auto& c = state.counters;
  c[prefix + "wall ms"] = work.wall * 1000.0 / n;
  c[prefix + "cpu ms"] = work.cpu * 1000.0 / n;
  if (bare.wall > 0 || bare.cpu > 0) {
    c[prefix + "bare wall ms"] = bare.wall * 1000.0 / n;
    c[prefix + "bare cpu ms"] = bare.cpu * 1000.0 / n;
  }
  if (bare.wall > 0) c[prefix + "x bare wall"] = work.wall / bare.wall;
  if (bare.cpu > 0) c[prefix + "x bare cpu"] = work.cpu / bare.cpu;
  if (!unit.empty() && unitsPerRun > 0) {
    if (work.wall > 0) c[prefix + unit + "/s wall"] = n * unitsPerRun / work.wall;
    if (work.cpu > 0) c[prefix + unit + "/s cpu"] = n * unitsPerRun / work.cpu;
  }
  c["load"] = LoadAverage();
}

// As below, with `prepare` run before each run of the work and
// `prepareBare` before each run of the bare work, outside every timing (a
// fresh object for work that changes it). A step that skips the benchmark
// with an error ends the loop at once: the timer is neither paused nor
// resumed after an error.
template <class Prepare, class Work, class PrepareBare, class Bare>
void RunBesideBareCost(benchmark::State& state, const std::string& unit, double unitsPerRun, Prepare&& prepare,
                       Work&& work, PrepareBare&& prepareBare, Bare&& bare) {
  Spent workSpent, bareSpent;
  long runs = 0;
  ClockCost();
  for (auto _ : state) {
    state.PauseTiming();
    prepare();
    if (state.error_occurred()) break;
    state.ResumeTiming();
    const Spent one = Measure(work);
    if (state.error_occurred()) break;
    state.PauseTiming();
    workSpent += one;
    prepareBare();
    if (state.error_occurred()) break;
    bareSpent += Measure(bare);
    ++runs;
    if (state.error_occurred()) break;
    state.ResumeTiming();
  }
  ReportRates(state, unit, unitsPerRun, runs, workSpent, bareSpent);
}

template <class Prepare, class Work, class Bare>
void RunBesideBareCost(benchmark::State& state, const std::string& unit, double unitsPerRun, Prepare&& prepare,
                       Work&& work, Bare&& bare) {
  RunBesideBareCost(state, unit, unitsPerRun, prepare, work, [] {}, bare);
}

template <class Work, class Bare>
void RunBesideBareCost(benchmark::State& state, const std::string& unit, double unitsPerRun, Work&& work,
                       Bare&& bare) {
  RunBesideBareCost(state, unit, unitsPerRun, [] {}, work, bare);
}

// The bare work of reading a text file: the text split into lines and each
// line into its key and value. Answers the number of keys.
inline size_t SplitLinesAndKeys(std::string_view text) {
  size_t keys = 0;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    const size_t equals = line.find('=');
    if (equals != std::string_view::npos) {
      benchmark::DoNotOptimize(line.substr(0, equals).data());
      benchmark::DoNotOptimize(line.substr(equals + 1).data());
      ++keys;
    }
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  }
  return keys;
}
