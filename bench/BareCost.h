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
// reports "<unit>/s" (the work, by the wall clock of its own runs), "bare
// <unit>/s", "bare ms" (one run of the bare work) and "x bare" (how many times
// the bare cost the work takes).

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <string_view>

// As below, with `prepare` run before each run of the work and
// `prepareBare` before each run of the bare work, outside every timing (a
// fresh object for work that changes it).
template <class Prepare, class Work, class PrepareBare, class Bare>
void RunBesideBareCost(benchmark::State& state, const std::string& unit, double unitsPerRun, Prepare&& prepare,
                       Work&& work, PrepareBare&& prepareBare, Bare&& bare) {
  using Clock = std::chrono::steady_clock;
  double workSeconds = 0, bareSeconds = 0;
  long runs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    prepare();
    state.ResumeTiming();
    const auto start = Clock::now();
    work();
    workSeconds += std::chrono::duration<double>(Clock::now() - start).count();
    state.PauseTiming();
    prepareBare();
    const auto bareStart = Clock::now();
    bare();
    bareSeconds += std::chrono::duration<double>(Clock::now() - bareStart).count();
    ++runs;
    state.ResumeTiming();
  }
  if (runs == 0) return;
  if (!unit.empty()) {
    state.counters[unit + "/s"] = static_cast<double>(runs) * unitsPerRun / workSeconds;
    if (bareSeconds > 0) state.counters["bare " + unit + "/s"] = unitsPerRun * static_cast<double>(runs) / bareSeconds;
  }
  state.counters["bare ms"] = bareSeconds * 1000.0 / static_cast<double>(runs);
  if (bareSeconds > 0) state.counters["x bare"] = workSeconds / bareSeconds;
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
