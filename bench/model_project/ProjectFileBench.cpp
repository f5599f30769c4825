// Opens and saves a synthetic project of 10,000 objects (graphic objects in
// graphic blocks, alarms, keys, symbols) as a binary project file and as an
// import/export text file, in memory (the file entry's bytes), on the
// project test terminal with the in-memory test driver. Beside each figure
// the bare cost of the same bytes: a save beside writing them to a file, an
// open beside reading them from one (a text file split into its lines and
// keys as well).

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "bench/BareCost.h"
#include "bench/model_project/BenchProject.h"

#include "model/contents/AlarmContainer.h"
#include "model/contents/BlockContainer.h"
#include "model/contents/KeyContainer.h"
#include "model/contents/Main.h"
#include "model/contents/ProjectAccess.h"
#include "model/contents/Symbol.h"
#include "model/contents/SymbolContainer.h"
#include "model/core/DProject.h"
#include "model/core/ObjectTypeTable.h"
#include "model/project/ProjectFile.h"
#include "support/ProjectTestHardware.h"

namespace {

constexpr int kGraphicObjects = 6000;
constexpr int kAlarms = 2000;
constexpr int kKeys = 1000;
constexpr int kSymbols = 1000;
constexpr int kObjectsPerBlock = 150;

struct World : BenchProject {
  World() {
    Fill();
    binary = ProjectFileBytes(*project, ProjectFileKind::Binary);
    text = ProjectFileBytes(*project, ProjectFileKind::ImportExport);
  }

  // The graphic classes this build has.
  static std::vector<int> GraphicTypes() {
    std::vector<int> types;
    int count = 0;
    const ObjectTypeRow* rows = TypeTableRows(count);
    for (int i = 0; i < count; ++i) {
      std::string cls = rows[i].className ? rows[i].className : "";
      if (cls.rfind("DGr", 0) == 0 && cls != "DGrGroup" && TypeTableHasFactory(rows[i].typeId))
        types.push_back(rows[i].typeId);
    }
    return types;
  }

  void Fill() {
    ProjectAccess* access = ProjectAccess::Find(project.get());
    std::vector<int> types = GraphicTypes();
    for (int i = 0; i < kGraphicObjects && !types.empty(); ++i) {
      auto* block = dynamic_cast<DContainer*>(
          access->GetBlockContainer()->GetOrCreateBlock(static_cast<uint32_t>(1 + i / kObjectsPerBlock), true));
      if (DBase* object = TypeTableFindFactory(types[static_cast<size_t>(i) % types.size()])) block->AddTail(object);
    }
    for (int i = 0; i < kAlarms; ++i) access->GetAlarmContainer()->AppendAlarm(DAlarm());
    for (int i = 0; i < kKeys; ++i) access->GetKeyContainer()->GetOrCreateKey(static_cast<uint32_t>(1 + i));
    for (int i = 0; i < kSymbols; ++i) {
      auto* symbol = new DSymbol;
      symbol->SetName("SYM" + std::to_string(i));
      access->GetSymbolContainer()->AddTail(symbol);
    }
    project->RecomputeSize();
  }

  std::string binary;
  std::string text;
};

World& TheWorld() {
  static World world;
  return world;
}

const std::string& Bytes(World& w, ProjectFileKind kind) {
  return kind == ProjectFileKind::Binary ? w.binary : w.text;
}

// The bytes written to and read back from a file of their own.
struct ScratchFile {
  ScratchFile() {
    char name[] = "/tmp/jvbench-project-XXXXXX";
    const int fd = mkstemp(name);
    if (fd >= 0) close(fd);
    path = name;
  }
  ~ScratchFile() { std::remove(path.c_str()); }
  void Write(const std::string& bytes) const {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  std::string Read() const {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::string path;
};

void Save(benchmark::State& state, ProjectFileKind kind) {
  World& w = TheWorld();
  ScratchFile file;
  RunBesideBareCost(
      state, "", 0, [&] { benchmark::DoNotOptimize(ProjectFileBytes(*w.project, kind)); },
      [&] { file.Write(Bytes(w, kind)); });
  state.counters["bytes"] = static_cast<double>(Bytes(w, kind).size());
}

void Open(benchmark::State& state, ProjectFileKind kind) {
  World& w = TheWorld();
  ScratchFile file;
  file.Write(Bytes(w, kind));
  // The bare open reads the file; a text file is split into its lines and
  // keys too, as any reader of it must.
  RunBesideBareCost(
      state, "", 0, [&] { benchmark::DoNotOptimize(OpenProjectBytes(Bytes(w, kind), "bench")); },
      [&] {
        const std::string bytes = file.Read();
        benchmark::DoNotOptimize(kind == ProjectFileKind::Binary ? bytes.size() : SplitLinesAndKeys(bytes));
      });
  state.counters["bytes"] = static_cast<double>(Bytes(w, kind).size());
}

}  // namespace

BENCHMARK_CAPTURE(Save, binary, ProjectFileKind::Binary)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Open, binary, ProjectFileKind::Binary)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Save, text, ProjectFileKind::ImportExport)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Open, text, ProjectFileKind::ImportExport)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
