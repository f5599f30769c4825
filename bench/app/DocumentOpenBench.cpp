// A project of 10,000 objects (7,050 graphic objects in 47 graphic blocks,
// 2,000 alarms, 950 keys) opened the way a user opens it: through the
// program's document open (offscreen), with its progress window, the first
// view and whatever the open runs after the reading, to the window settled.
// Once as an import/export text file written by an older version of the
// program, once as a binary project file. And the same project saved through
// the document (its progress window included) in either kind.
//
// Beside each open the bare cost of the same file: its bytes read from the
// file, a text file split into its lines and keys as well, and every object
// of the opened project made once more (each object's class making a new
// one); beside each save the saved bytes written to a file. Wall time and
// process CPU time are both given (the machine is shared), with the load
// average.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/Application.h"
#include "app/Document.h"
#include "app/MainFrame.h"
#include "app/ProgramSetup.h"
#include "app/ProgramWindows.h"
#include "bench/BareCost.h"
#include "drivers/host/DriverList.h"
#include "model/contents/AlarmContainer.h"
#include "model/contents/BlockContainer.h"
#include "model/contents/KeyContainer.h"
#include "model/contents/Main.h"
#include "model/contents/ProjectAccess.h"
#include "model/core/CurrentContext.h"
#include "model/core/DContainer.h"
#include "model/core/DProject.h"
#include "model/core/ObjectTypeTable.h"
#include "model/project/ProjectFile.h"
#include "platform/Profile.h"
#include "support/ProjectTestHardware.h"
#include "terminal/models/TerminalModel.h"

namespace {

constexpr int kColourTerminal = 36;  // a colour terminal with graphic blocks
constexpr int kBlocks = 47;
constexpr int kObjectsPerBlock = 150;
constexpr int kAlarms = 2000;
constexpr int kKeys = 950;
constexpr const char* kOlderVersion = "JVQ 0.9.0.0";

double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double LoadAverage() {
  double load[1] = {0};
  return ::getloadavg(load, 1) == 1 ? load[0] : -1;
}

void Settle() {
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteWhole(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Every object below a container, the containers included.
void CollectObjects(DBase& object, std::vector<DBase*>& out) {
  out.push_back(&object);
  if (auto* list = dynamic_cast<DContainer*>(&object))
    list->ForEachChild([&out](DBase& child) { CollectObjects(child, out); });
}

// The program started as its main starts it, with every driver of the
// build, and the two files of the project written.
struct Program {
  Program() {
    const std::string tmp = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp";
    folder = tmp + "/jvq-bench-open-" + std::to_string(getpid());
    std::string make = "mkdir -p '" + folder + "'";
    if (std::system(make.c_str()) != 0) std::abort();
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("JV_DRIVER_REGISTRATION", JV_BUILD_REGISTRATION, 0);
    setenv("JV_PROFILE_DIR", (folder + "/profile").c_str(), 1);
    static int argc = 1;
    static char name[] = "bench_document_open";
    static char* argv[] = {name, nullptr};
    qapp = std::make_unique<QApplication>(argc, argv);
    RegisterProgramTypes();
    InstallProgramSeams();
    RegisterProgramWindows();
    // Questions are answered with their defaults, never by a window.
    prompt = std::make_unique<testsupport::DefaultAnswerPrompt>();
    Profile::ResetApp();
    Profile::App().WriteProfileInt("Tip", "StartUp", 1);
    TerminalListEntry terminal;
    if (FindTerminalListEntryByType(kColourTerminal, terminal))
      Profile::App().WriteProfileString("General", "Terminal", terminal.name);
    ResetDriverList();
    app = std::make_unique<CJVWinApp>();
    if (!app->InitInstance({})) {
      std::fprintf(stderr, "the program did not start\n");
      std::abort();
    }
    app->CloseSplash();
    Settle();
    WriteFiles();
  }
  // The files go; the program's windows stay for the process's exit.
  void RemoveFiles() const {
    std::string clean = "rm -rf '" + folder + "'";
    if (std::system(clean.c_str()) != 0) std::fprintf(stderr, "%s left behind\n", folder.c_str());
  }

  // The graphic classes this build has that the terminal keeps.
  static std::vector<int> GraphicTypes() {
    std::vector<int> types;
    int count = 0;
    const ObjectTypeRow* rows = TypeTableRows(count);
    for (int i = 0; i < count; ++i) {
      const std::string cls = rows[i].className ? rows[i].className : "";
      if (cls.rfind("DGr", 0) != 0 || cls == "DGrGroup" || !TypeTableHasFactory(rows[i].typeId)) continue;
      std::unique_ptr<DBase> probe(TypeTableFindFactory(rows[i].typeId));
      if (probe && probe->IsSupported()) types.push_back(rows[i].typeId);
    }
    return types;
  }

  void Fill(DProject& project) {
    CurrentProjectScope current(&project);
    ProjectAccess* access = ProjectAccess::Find(&project);
    const std::vector<int> types = GraphicTypes();
    int made = 0;
    for (int b = 0; b < kBlocks; ++b) {
      auto* block = dynamic_cast<DContainer*>(
          access->GetBlockContainer()->GetOrCreateBlock(static_cast<uint32_t>(100 + b), true));
      for (int i = 0; block && i < kObjectsPerBlock && !types.empty(); ++i, ++made)
        if (DBase* object = TypeTableFindFactory(types[static_cast<size_t>(made) % types.size()]))
          block->AddTail(object);
    }
    for (int i = 0; i < kAlarms; ++i) {
      DAlarm alarm;
      alarm.GroupName().Set("DEFAULT");
      alarm.IOActive().FromString("M" + std::to_string(100 + i));
      access->GetAlarmContainer()->AppendAlarm(alarm);
    }
    for (int i = 0; i < kKeys; ++i) access->GetKeyContainer()->GetOrCreateKey(static_cast<uint32_t>(1 + i));
    project.RecomputeSize();
  }

  void WriteFiles() {
    GetCurrentMain()->CreateProject();
    CJVWinDoc* doc = app->GetDocTemplate().OpenDocumentFile(nullptr, true);
    if (!doc || !doc->GetProject()) std::abort();
    Fill(*doc->GetProject());
    // The text file as an older version of the program wrote it.
    std::string text = ProjectFileBytes(*doc->GetProject(), ProjectFileKind::ImportExport);
    const size_t key = text.find("ProductVersion=");
    if (key != std::string::npos) {
      const size_t value = key + std::string("ProductVersion=").size();
      text.replace(value, text.find('\n', value) - value, kOlderVersion);
    }
    textPath = folder + "/plant.jva";
    WriteWhole(textPath, text);
    binaryPath = folder + "/plant.jvb";
    WriteWhole(binaryPath, ProjectFileBytes(*doc->GetProject(), ProjectFileKind::Binary));
    app->GetDocTemplate().CloseAllDocumentsWithoutAsking();
    Settle();
  }

  std::unique_ptr<QApplication> qapp;
  std::unique_ptr<testsupport::DefaultAnswerPrompt> prompt;
  std::unique_ptr<CJVWinApp> app;
  std::string folder, textPath, binaryPath;
};

Program* g_program = nullptr;

Program& TheProgram() {
  if (!g_program) g_program = new Program;
  return *g_program;
}

void Open(benchmark::State& state, bool text) {
  Program& p = TheProgram();
  const std::string& path = text ? p.textPath : p.binaryPath;
  CJVDocTemplate& documents = p.app->GetDocTemplate();
  // The objects the open makes, as the open made them once.
  std::vector<DBase*> objects;
  if (!p.app->OpenDocument(path) || documents.Documents().empty()) {
    state.SkipWithError("the file does not open");
    return;
  }
  Settle();
  DProject* opened = documents.Documents().back()->GetProject();
  for (int m = 0; m < DProject::kMemberCount; ++m)
    if (DBase* member = opened->GetMember(static_cast<DProject::Member>(m))) CollectObjects(*member, objects);
  std::vector<std::unique_ptr<DBase>> prototypes;
  for (DBase* o : objects) prototypes.emplace_back(o->CreateSameType());
  documents.CloseAllDocumentsWithoutAsking();
  Settle();

  std::vector<std::unique_ptr<DBase>> made;
  made.reserve(prototypes.size());
  double cpu = 0, bareCpu = 0, wall = 0;
  bool failed = false;
  RunBesideBareCost(
      state, "objects", static_cast<double>(prototypes.size()),
      [&] {
        documents.CloseAllDocumentsWithoutAsking();
        Settle();
      },
      [&] {
        const auto start = std::chrono::steady_clock::now();
        const double c = CpuSeconds();
        if (!p.app->OpenDocument(path)) failed = true;
        Settle();
        cpu += CpuSeconds() - c;
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      },
      [&] { made.clear(); },
      [&] {
        const double c = CpuSeconds();
        const std::string bytes = ReadWhole(path);
        benchmark::DoNotOptimize(text ? SplitLinesAndKeys(bytes) : bytes.size());
        for (const auto& o : prototypes) made.emplace_back(o->CreateSameType());
        bareCpu += CpuSeconds() - c;
      });
  documents.CloseAllDocumentsWithoutAsking();
  Settle();
  if (failed) {
    state.SkipWithError("an open failed");
    return;
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["open ms"] = wall * 1000.0 / runs;
  state.counters["open cpu ms"] = cpu * 1000.0 / runs;
  state.counters["bare cpu ms"] = bareCpu * 1000.0 / runs;
  state.counters["x bare cpu"] = bareCpu > 0 ? cpu / bareCpu : 0;
  state.counters["bytes"] = static_cast<double>(ReadWhole(path).size());
  state.counters["load"] = LoadAverage();
}

void Save(benchmark::State& state, bool text) {
  Program& p = TheProgram();
  CJVDocTemplate& documents = p.app->GetDocTemplate();
  documents.CloseAllDocumentsWithoutAsking();
  if (!p.app->OpenDocument(p.textPath) || documents.Documents().empty()) {
    state.SkipWithError("the file does not open");
    return;
  }
  Settle();
  CJVWinDoc& doc = *documents.Documents().back();
  const std::string path = p.folder + (text ? "/saved.jva" : "/saved.jvb");
  const int kind = text ? kFileText : kFileBinary;
  std::string bytes;
  double cpu = 0, bareCpu = 0, wall = 0;
  bool failed = false;
  RunBesideBareCost(
      state, "", 0,
      [&] {
        const auto start = std::chrono::steady_clock::now();
        const double c = CpuSeconds();
        if (!doc.WriteFile(path, kind)) failed = true;
        Settle();
        cpu += CpuSeconds() - c;
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (bytes.empty()) bytes = ReadWhole(path);
      },
      [&] {
        const double c = CpuSeconds();
        WriteWhole(path + ".bare", bytes);
        bareCpu += CpuSeconds() - c;
      });
  documents.CloseAllDocumentsWithoutAsking();
  Settle();
  if (failed) {
    state.SkipWithError("a save failed");
    return;
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["save ms"] = wall * 1000.0 / runs;
  state.counters["save cpu ms"] = cpu * 1000.0 / runs;
  state.counters["bare cpu ms"] = bareCpu * 1000.0 / runs;
  state.counters["bytes"] = static_cast<double>(bytes.size());
  state.counters["load"] = LoadAverage();
}

}  // namespace

BENCHMARK_CAPTURE(Open, text, true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Open, binary, false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Save, text, true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Save, binary, false)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (g_program) {
    g_program->app->GetDocTemplate().CloseAllDocumentsWithoutAsking();
    g_program->app->ExitInstance();
    if (!std::getenv("JV_BENCH_KEEP")) g_program->RemoveFiles();
  }
  // The program's windows and the application object go with the process.
  std::fflush(nullptr);
  std::_Exit(0);
}
