// A name file of 100,000 signals: opened and walked through in I/O order and
// in name order, and 100,000 look-ups of random names, through the name-file
// library and through the Vinta name source (which also checks the file's
// modification time and converts the texts between ANSI and OEM). Each
// beside the bare cost of the same work: the walks beside reading the file's
// bytes and visiting every signal of a sorted array of the same pairs, the
// look-ups beside the same names in a hash map.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <algorithm>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "bench/BareCost.h"

#include "modules/ionaming/VintaNameSource.h"
#include "modules/namefiles/NmVinta.h"
#include "modules/support/NameFileWriter.h"

namespace {

constexpr int kSignals = 100000;

std::string Name(int i) { return "SIGNAL" + std::to_string(1000000 + i).substr(1); }

// 25,000 signals on each of four devices.
struct NameFile {
  NameFile() {
    char dir[] = "/tmp/jvbench-XXXXXX";
    folder = mkdtemp(dir);
    path = folder + "/plant.nam";
    const char devices[] = "MDWR";
    std::vector<namefiletest::Signal> signals;
    signals.reserve(kSignals);
    for (int i = 0; i < kSignals; ++i)
      signals.push_back({std::string(1, devices[i % 4]) + std::to_string(i / 4), Name(i), ""});
    namefiletest::WriteNameFile(path, signals);
    std::mt19937 random(29);
    std::uniform_int_distribution<int> pick(0, kSignals - 1);
    for (int i = 0; i < kSignals; ++i) lookups.push_back(Name(pick(random)));
    for (const namefiletest::Signal& signal : signals) {
      byName.emplace(signal.name, signal.address);
      pairs.emplace_back(signal.address, signal.name);
    }
    std::sort(pairs.begin(), pairs.end());
  }
  ~NameFile() {
    std::remove(path.c_str());
    rmdir(folder.c_str());
  }
  std::string folder, path;
  std::vector<std::string> lookups;
  std::unordered_map<std::string, std::string> byName;
  std::vector<std::pair<std::string, std::string>> pairs;
};

// The same look-ups in a hash map of the same names.
int HashLookups(const NameFile& file) {
  int found = 0;
  for (const std::string& name : file.lookups) {
    auto it = file.byName.find(name);
    if (it != file.byName.end()) {
      benchmark::DoNotOptimize(it->second.data());
      ++found;
    }
  }
  return found;
}

// The file's bytes read, and every signal of a sorted array visited.
size_t ReadAndVisit(const NameFile& file) {
  std::ifstream in(file.path, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), {}};
  size_t n = 0;
  for (const auto& pair : file.pairs) {
    benchmark::DoNotOptimize(pair.second.data());
    ++n;
  }
  return n + bytes.size();
}

const NameFile& File() {
  static NameFile file;
  return file;
}

void Walk(benchmark::State& state, int (*first)(int, char*, char*), int (*next)(int, char*, char*)) {
  const NameFile& file = File();
  RunBesideBareCost(
      state, "signals", kSignals,
      [&] {
        int h = nmVintaOpen(file.path.c_str());
        char io[NM_VINTA_IO_SIZE], name[NM_VINTA_NAME_SIZE];
        int n = 0;
        for (int ok = first(h, io, name); ok; ok = next(h, io, name)) ++n;
        nmVintaClose(h);
        if (n != kSignals) state.SkipWithError("the walk missed signals");
        benchmark::DoNotOptimize(n);
      },
      [&] { benchmark::DoNotOptimize(ReadAndVisit(file)); });
}

void BM_OpenAndWalkInIOOrder(benchmark::State& state) { Walk(state, nmVintaIOFindFirst, nmVintaIOFindNext); }
void BM_OpenAndWalkInNameOrder(benchmark::State& state) { Walk(state, nmVintaNameFindFirst, nmVintaNameFindNext); }

void BM_RandomNameLookups(benchmark::State& state) {
  const NameFile& file = File();
  int h = nmVintaOpen(file.path.c_str());
  char io[NM_VINTA_IO_SIZE];
  RunBesideBareCost(
      state, "look-ups", kSignals,
      [&] {
        int found = 0;
        for (const std::string& name : file.lookups) found += nmVintaNameToIO(h, name.c_str(), io);
        if (found != kSignals) state.SkipWithError("a look-up failed");
      },
      [&] { benchmark::DoNotOptimize(HashLookups(file)); });
  nmVintaClose(h);
}

void BM_RandomNameLookupsThroughTheNameSource(benchmark::State& state) {
  const NameFile& file = File();
  ionaming::CVintaNameSource source(file.path);
  std::string io;
  RunBesideBareCost(
      state, "look-ups", kSignals,
      [&] {
        int found = 0;
        for (const std::string& name : file.lookups) found += source.NameToIO(name, io);
        if (found != kSignals) state.SkipWithError("a look-up failed");
      },
      [&] { benchmark::DoNotOptimize(HashLookups(file)); });
}

BENCHMARK(BM_OpenAndWalkInIOOrder)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenAndWalkInNameOrder)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RandomNameLookups)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RandomNameLookupsThroughTheNameSource)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
